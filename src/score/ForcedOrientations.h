// The orientation file (-FIX): the user's fixed or limited orientations of named
// adjustable groups.
//
// Each line names one group by its registry key between colons, blanks
// included, as the change report prints it, after a mode letter and, for some
// modes, a number:
//
//     O: A  45 THR OG1 :     keep the hydroxyl where it is
//     F: A  51 ASN     :     flip the amide
//     F 4: A  68 HIS     :   His orientation 4 ("FLIP no HD1")
//     F: A  68 HIS     :     keep the ring flipped, let the protonation vary
//     R -60: A  23 MET CE  : turn the methyl to -60 degrees
//     # a comment
//
// O keeps a group in its input orientation (a His keeps its ring unflipped but
// its protonation is still chosen), F flips an Asn or Gln or picks a His
// orientation (0 or no number: any flipped one), R turns a rotating group to a
// dihedral angle.  The file is applied by AtomPositions::forceOrientations once
// the movers are finalized; each applied line adds one note to the change report.
#ifndef HAPSEL_SCORE_FORCEDORIENTATIONS_H
#define HAPSEL_SCORE_FORCEDORIENTATIONS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AtomPositions;

// The longest line the orientation file may hold, in characters (line end not
// counted); a longer line is reported and skipped.
constexpr std::size_t MaxOrientationLineLength = 199;

// One line of the orientation file, as read.
struct OrientationRequest {
  enum Mode : char {
    NONE = 0,        // no mode letter before the key
    ORIGINAL = 'O',  // keep the input orientation
    FLIP = 'F',      // flip, or choose a His orientation
    ROTATE = 'R'     // turn to a dihedral angle
  };

  Mode mode = NONE;
  int number = 0;      // F: the His orientation asked for, counted from 1 (0: none)
  double angle = 0.0;  // R: the dihedral angle in degrees, as written
  std::string key;     // the group's registry key, exactly as written
  std::string text;    // the line from its start to the end of the key
};

// Reads one line (without its line end).  Empty lines, comment lines ("#" first,
// or a "#" before the number or key), lines without a colon and lines with an
// empty key yield nothing.  The first O, F or R (either case) sets the mode; in
// modes F and R the first sign or digit after it starts the number (a decimal
// integer for F, a real for R; 0 when none can be read); the key is the text after
// the next colon, up to another colon or the end of the line.
std::optional<OrientationRequest> parseOrientationLine(std::string_view line);

// Applies one request to the mover registered under its key: fixes it (the
// optimiser leaves it alone), limits its orientations, or reports on the index's
// message stream why it cannot.  Appends the note of an applied request.
// Returns 1 when the request fixed the group in an orientation of the user's
// choice (F or R), else 0.
int applyOrientationRequest(const OrientationRequest& req, AtomPositions& xyz,
                            std::vector<std::string>& notes);

#endif
