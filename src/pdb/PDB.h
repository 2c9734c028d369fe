// PDB: the typed value of one PDB-format line.
//
// Reading a line:
//     PDB rec("ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N");
//     if (rec.type() == PDB::ATOM) { rec.atom.xyz[0] ...; rec.atom.residue.resName ...; }
//   The kind comes from the first columns (PDB::getType); the fields are read with the
//   kind's fixed-column format.  A line that does not fit its format, or whose kind is
//   not known, becomes an UNKNOWN record holding the line cut or padded to 80 columns
//   in rec.unknown.rawText, and is written back unchanged.
//
// Writing a record:
//     const char* text = rec.chars();   // no trailing blanks, never empty for a parsed line
//   The text lives in one buffer shared by all records and is replaced by the next call,
//   so copy it (or write it out) at once.
//
// Reading from a stream, record by record:
//     PDB rec;
//     while (readPDBrecord(in, rec)) { ... }   // true when the read consumed characters
//   or with the extraction operator, `while (in >> rec)`.  A line is at most 403
//   characters; of a longer line the first 403 characters become the record, the rest
//   of that line is discarded with one warning on standard error, and reading goes on
//   with the next line.  A carriage return before the line feed is treated as the end
//   of the line by every format, so CR LF files read like LF files.
//
// Making a record from scratch:
//     PDB h(PDB::ATOM);   // cleared record of that kind (ATOM gets occupancy 1.0)
//     std::strcpy(h.atom.name, " HA");   // stored without trailing blanks, as read
//
// Field conventions: text fields keep the leading blanks of their columns and lose
// their trailing blanks (a right-justified serial "    1" is stored as five characters).
// Atom serial numbers and residue numbers are Hybrid-36 text (see hybrid_36_c.h; decode
// `resSeq` with width 4 and `serial` with width 5); chain identifiers are two
// characters wide; atom-like records carry a free annotation in columns 82 to 91.
// Values too wide for their output columns are written as a field of `*`.
//
// Records are fixed-size values without heap storage; copies compare equal with
// byteCmp.  The USER sub-record versions (pdbrunInputVersion, pdbrunOutputVersion)
// and the line buffer of chars() are process-wide: the codec is single-threaded.
#ifndef HAPSEL_PDB_PDB_H
#define HAPSEL_PDB_PDB_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "pdb/pdb_sprntf.h"
#include "toolclasses/column_sscanf.h"

class PDB {
public:
  // Record kinds.  0 to 44 are the classic record names, 45 to 74 the sub-records of
  // USER lines written by a molecular-graphics extension.
  enum RecordType {
    UNKNOWN = 0, ANISOU, ATOM, AUTHOR, COMPND, CONECT, CRYST1, END, FORMUL, FTNOTE,
    HEADER, HELIX, HET, HETATM, JRNL, MASTER, MTRIX, OBSLTE, ORIGX, REMARK,
    REVDAT, SCALE, SEQRES, SHEET, SIGATM, SIGUIJ, SITE, SOURCE, SPRSDE, SSBOND,
    TER, TURN, TVECT, USER, MODEL, ENDMDL, EXPDTA, SYMDES, SYMOP, MTXDES,
    CMPDES, CMPONT, TRNSFM, AGRDES, AGGRGT,
    USER_PDBRUN, USER_EYEPOS, USER_ATPOS, USER_WINDOW, USER_FOCUS, USER_VIEWPORT,
    USER_BGCOLOR, USER_ANGLE, USER_DISTANCE, USER_FILE, USER_MARKNAME, USER_MARK,
    USER_CNAME, USER_COLOR, USER_RADIUS, USER_OBJECT, USER_ENDOBJ, USER_CHAIN,
    USER_GFX_BEGIN, USER_GFX_END, USER_GFX_COLOR, USER_GFX_NORMAL, USER_GFX_VERTEX,
    USER_GFX_FONT, USER_GFX_TEXTPOS, USER_GFX_LABEL, USER_GFX_MOVE, USER_GFX_DRAW,
    USER_GFX_MARKER, USER_GFX_POINT
  };
  static constexpr int NumRecordTypes = USER_GFX_POINT + 1;

  // Kinds of graphics primitive named on a USER GFX BEGIN line.
  enum class GfxType {
    UNKNOWN = 0, POINTS, MARKERS, LINES, LINE_STRIP, LINE_LOOP, TRIANGLES,
    TRIANGLE_STRIP, TRIANGLE_FAN, QUADS, QUAD_STRIP, POLYGON
  };

  // A residue reference: name, two-character chain, Hybrid-36 number, insertion code.
  struct Residue {
    char resName[5];
    char chainID[3];
    char resSeq[5];
    char iCode;
  };

  // ATOM, HETATM and SIGATM use xyz, occupancy and tempFactor; ANISOU and SIGUIJ use
  // u (U11, U22, U33, U12, U13, U23).  All five share the naming fields, so code that
  // looks at atom names or residues reads `atom` for any atom-like kind.
  struct Atom {
    char serial[6];
    char name[5];
    char altLoc;
    Residue residue;
    double xyz[3];
    double occupancy;
    double tempFactor;
    int32_t u[6];
    char segID[5];
    char element[3];
    char charge[3];
    // Columns 67-72, which the layout leaves to the writer of the file (footnote
    // numbers of older entries): kept as read, blank for atoms made from scratch.
    char columns67to72[7];
    char annotation[11];
  };

  struct Unknown { char rawText[81]; };
  // AUTHOR, COMPND, JRNL, SOURCE, EXPDTA.  The continuation number fills columns
  // 8-10, right-justified (ten or more continuation lines reach column 9).
  struct Text { int32_t continuation; char text[61]; char tail[11]; };
  struct Conect { char serial[6]; char partners[10][6]; char tail[11]; };
  struct Cryst1 {
    double a, b, c, alpha, beta, gamma;
    char spaceGroup[12];
    int32_t z;
    bool zMissing;  // the Z columns were blank on input and are written blank again
    char tail[11];
  };
  // END, ENDMDL.
  struct End { char tail[11]; };
  struct Formul {
    int32_t componentNumber;
    char hetID[5];
    int32_t continuation;
    char exclude;
    char formula[52];
    char tail[11];
  };
  // FTNOTE, REMARK, SYMDES, MTXDES, CMPDES, AGRDES.  A number of 0 is written as
  // blank columns unless the input spelled it out (REMARK   0 of re-refined entries).
  struct Note { int32_t number; bool zeroShown; char text[60]; char tail[11]; };
  struct Header {
    char classification[41];
    char depositionDate[10];
    char column62;
    char idCode[5];
    char tail[11];
  };
  struct Helix {
    int32_t serialNumber;
    char helixID[4];
    Residue first, last;
    int32_t helixClass;
    char comment[31];
    char tail[11];
  };
  struct Het { Residue residue; int32_t numberOfAtoms; char text[41]; char tail[11]; };
  struct Master { int32_t counts[12]; char tail[11]; };
  struct Mtrix {
    int32_t rowNumber, serialNumber;
    double m[3], v;
    int32_t given;
    char tail[11];
  };
  // OBSLTE, SPRSDE.
  struct Obslte {
    int32_t continuation;
    char date[10];
    char idCode[5];
    char codes[8][5];
    char tail[11];
  };
  // ORIGX, SCALE.
  struct Origx { int32_t rowNumber; double o[3], t; char tail[11]; };
  struct Revdat {
    int32_t modificationNumber, continuation;
    char date[10];
    char modificationID[8];
    char modificationType;
    char records[32];
    char tail[11];
  };
  struct Seqres {
    int32_t serialNumber;
    char chainID[3];
    int32_t numberOfResidues;
    char residueNames[13][5];
    char tail[11];
  };
  struct Sheet {
    int32_t strand;
    char sheetID[4];
    int32_t numberOfStrands;
    Residue first, last;
    int32_t sense;
    char currentAtom[5];
    Residue current;
    char previousAtom[5];
    Residue previous;
    char tail[11];
  };
  struct Site {
    int32_t sequenceNumber;
    char siteID[4];
    int32_t numberOfResidues;
    Residue residues[4];
    char tail[11];
  };
  struct Ssbond { int32_t serialNumber; Residue residues[2]; char comment[31]; char tail[11]; };
  struct Ter { char serial[6]; Residue residue; char tail[11]; };
  struct Turn {
    int32_t sequenceNumber;
    char turnID[4];
    Residue first, last;
    char comment[31];
    char tail[11];
  };
  struct Tvect { int32_t serialNumber; double t[3]; char comment[31]; char tail[11]; };
  // USER: columns 5-6 subtype, columns 7-101 text.
  struct User { char subtype[3]; char text[96]; };
  struct Model { int32_t serial; char tail[11]; };
  struct Symop {
    int32_t rowNumber, serialNumber;
    double m[3], t;
    char tail[11];
  };
  struct Cmpont { int32_t sequenceNumber; Residue residues[2]; char tail[11]; };
  struct Trnsfm { int32_t numbers[3]; char tail[11]; };
  struct Aggrgt { int32_t numbers[16]; char tail[11]; };

  // USER sub-records of the graphics extension.
  struct UserPdbrun { int32_t version; };
  // EYEPOS, ATPOS, GFX NORMAL, GFX VERTEX, GFX TEXTPOS, GFX MOVE, GFX DRAW,
  // GFX MARKER, GFX POINT.
  struct UserPoint { double xyz[3]; };
  struct UserWindow { double w[6]; };
  // FOCUS, RADIUS.
  struct UserValue { double value; };
  struct UserViewport { double v[4]; };
  struct UserBgcolor { double rgb[3]; };
  // `lead` is the leading number of the version-5 layout.
  struct UserAngle { int32_t lead; int32_t atoms[4]; double angle; };
  struct UserDistance { int32_t lead; int32_t atoms[2]; double distance; };
  // Version 6 reads model and a name of 56 characters, version 5 a name of 61.
  struct UserFile { int32_t model; char name[62]; };
  // MARKNAME, MARK.
  struct UserMark { char text[58]; };
  // CNAME, COLOR, GFX COLOR.
  struct UserColor { double rgb[3]; char name[39]; };
  // OBJECT, ENDOBJ (model number only in version 5).
  struct UserObject { int32_t model; };
  struct UserChain { int32_t first, second; };
  struct UserGfxBegin { GfxType primitive; char primitiveName[33]; };
  struct UserGfxFont { int32_t size; char name[54]; };
  // Version 5 carries a position before the text.
  struct UserGfxLabel { double xyz[3]; char text[57]; };

  // The kind decides which member is in use.
  RecordType _type;
  union {
    Unknown unknown;
    Atom atom;               // ATOM HETATM SIGATM ANISOU SIGUIJ
    Text text;               // AUTHOR COMPND JRNL SOURCE EXPDTA
    Conect conect;
    Cryst1 cryst1;
    End end;                 // END ENDMDL
    Formul formul;
    Note note;               // FTNOTE REMARK SYMDES MTXDES CMPDES AGRDES
    Header header;
    Helix helix;
    Het het;
    Master master;
    Mtrix mtrix;
    Obslte obslte;           // OBSLTE SPRSDE
    Origx origx;             // ORIGX SCALE
    Revdat revdat;
    Seqres seqres;
    Sheet sheet;
    Site site;
    Ssbond ssbond;
    Ter ter;
    Turn turn;
    Tvect tvect;
    User user;
    Model model;
    Symop symop;
    Cmpont cmpont;
    Trnsfm trnsfm;
    Aggrgt aggrgt;
    UserPdbrun userPdbrun;
    UserPoint userPoint;
    UserWindow userWindow;
    UserValue userValue;     // FOCUS RADIUS
    UserViewport userViewport;
    UserBgcolor userBgcolor;
    UserAngle userAngle;
    UserDistance userDistance;
    UserFile userFile;
    UserMark userMark;       // MARKNAME MARK
    UserColor userColor;     // CNAME COLOR GFX_COLOR
    UserObject userObject;   // OBJECT ENDOBJ
    UserChain userChain;
    UserGfxBegin userGfxBegin;
    UserGfxFont userGfxFont;
    UserGfxLabel userGfxLabel;
  };

  // An UNKNOWN record with every byte zero.
  PDB();
  // A cleared record of the given kind (as type(RecordType)).
  explicit PDB(RecordType t);
  // Parses one line (up to its first NUL, CR or LF for the formats).
  explicit PDB(const char* line);
  // Copies are byte-for-byte, so byteCmp sees two copies as identical.
  PDB(const PDB& other);
  PDB& operator=(const PDB& other);

  RecordType type() const { return _type; }
  // Sets the kind.  For UNKNOWN only the kind changes and the raw text becomes empty;
  // for any other kind the whole record is cleared first, and ATOM then gets
  // occupancy 1.0.
  void type(RecordType t);
  // Clears the whole record (kind and every field) to zero.
  void initialize_everything();
  // Makes this an UNKNOWN record holding the line as text (cut or padded to 80
  // columns), as for a line that does not fit its kind's format.
  void keepAsText(const char* line) { becomeUnknown(line); }

  // ATOM, HETATM, SIGATM, ANISOU or SIGUIJ: the kinds that use the `atom` member.
  bool isAtomLike() const { return isAtomLike(_type); }
  static bool isAtomLike(RecordType t) {
    return t == ATOM || t == HETATM || t == SIGATM || t == ANISOU || t == SIGUIJ;
  }

  // The record as one line of text without trailing whitespace (at least one
  // character unless the kind has no layout in the output version).  The text lives
  // in storage shared by all records and is replaced by the next call.
  const char* chars() const;
  // The same line written into buf, which has room for LineSize characters, for
  // the records whose line depends on nothing but themselves: every kind but the
  // USER sub-records, whose layout follows the output version.  Those give false
  // and leave buf alone.  Unlike chars(), safe to call from several threads.
  static constexpr std::size_t LineSize = 512;
  bool charsInto(char* buf) const;

  // The kind of a line, from its first columns (USER sub-records from column 7).
  static RecordType getType(const char* line);
  // Whether the line is a USER record, whose reading follows the USER PDBRUN
  // version of the lines before it (and, for a PDBRUN line, sets it): such lines
  // must be parsed in file order, on one thread.
  static bool isUserLine(const char* line);
  // Primitive kind named by a GFX BEGIN text (case-insensitive, leading blanks
  // ignored); UNKNOWN when it names none.
  static GfxType getGfxType(const char* name);
  static const char* gfxChars(GfxType t);

  // 0 when the two records are identical in kind and every stored byte.
  static int byteCmp(const PDB& a, const PDB& b);

  // Fixed-column reader over one line (format language in toolclasses/column_sscanf.h,
  // plus R: as f, but a field that starts past the end of the line reads as 1.0).
  // Destinations are char arrays for c and s, int32_t* for d, double* for f and R.
  // Returns the number of conversions that found text, or -1 on a mismatch.
  template <typename... Dest>
  static int sscanf(const char* line, const char* format, Dest*... dests) {
    const ScanDest d[] = {ScanDest(dests)..., ScanDest()};
    return vsscanf(line, format, d, sizeof...(Dest));
  }
  // Fixed-width writer (see pdb_sprntf.h).  Values: int for d, D and c, double for f,
  // const char* for s.  Returns the number of characters written; the output ends
  // with a NUL.  The buffer must hold the whole line (no layout here exceeds 101
  // characters); snprintf bounds the output to a buffer size.
  template <typename... Val>
  static int sprintf(char* buffer, const char* format, const Val&... values) {
    const PrintArg a[] = {PrintArg(values)..., PrintArg()};
    return vsnprintf(buffer, SIZE_MAX, format, a, sizeof...(Val));
  }
  template <typename... Val>
  static int snprintf(char* buffer, std::size_t size, const char* format, const Val&... values) {
    const PrintArg a[] = {PrintArg(values)..., PrintArg()};
    return vsnprintf(buffer, size, format, a, sizeof...(Val));
  }
  static int vsscanf(const char* line, const char* format, const ScanDest* dests, std::size_t count);
  static int vsnprintf(char* buffer, std::size_t size, const char* format,
                       const PrintArg* values, std::size_t count);

  // Format versions of the USER sub-records: input set by reading a USER PDBRUN line,
  // output by writing one.  Both start at 6.
  static int pdbrunInputVersion;
  static int pdbrunOutputVersion;

  // Longest line kept from a stream (characters before the line feed).
  static constexpr std::size_t MaxLineLength = 403;

private:
  void parse(const char* line);
  int readFields(const char* line);
  void becomeUnknown(const char* line);
};

// Reads one line (at most PDB::MaxLineLength characters, the line feed consumed and
// not stored) and, when any character was consumed, parses it into `rec`.  Returns
// whether characters were consumed; at the end of the input `rec` is left unchanged.
// Of a longer line the first 403 characters are kept, the rest of that line is
// discarded, a warning naming the line number goes to standard error, and the stream
// stays usable for the following lines.
bool readPDBrecord(std::istream& in, PDB& rec);

// An ATOM or HETATM line that cannot be read as an atom (see AtomLineCheck.h): the
// line as read, without its line feed and a carriage return before it, NUL bytes
// kept, and what could not be read.  `problem` is empty for any other line.
struct UnreadableAtomLine {
  std::string text;
  std::string problem;
};
// As above; an ATOM or HETATM line that cannot be read as an atom becomes an
// UNKNOWN record, and `unreadable` (when given) receives its text and problem.
bool readPDBrecord(std::istream& in, PDB& rec, UnreadableAtomLine* unreadable);

// One line as the readers above take it from the stream: at most PDB::MaxLineLength
// characters (NUL bytes kept), followed by a NUL; `length` leaves out the line feed
// and a carriage return before it.  `cut` marks a longer line, whose first
// characters are kept.
struct PDBLine {
  char text[PDB::MaxLineLength + 1];
  std::size_t length = 0;
  long number = 0;  // counted from 1 on each stream
  bool cut = false;
};
// The reading half of readPDBrecord: takes the next line from the stream and
// counts it; returns false, leaving `line` unchanged, when no character is left.
// A cut line is not reported here (see warnCutLine).
bool readPDBline(std::istream& in, PDBLine& line);
// The warning readPDBrecord writes for a cut line; nothing for any other.
void warnCutLine(std::ostream& os, const PDBLine& line);
// The parsing half of readPDBrecord: makes `rec` of the line, as readPDBrecord
// does.  It touches nothing but its arguments, so lines may be parsed on several
// threads at once.
void parsePDBline(const PDBLine& line, PDB& rec, UnreadableAtomLine* unreadable);

// The same as an extraction; the stream fails once the input is exhausted.
std::istream& operator>>(std::istream& in, PDB& rec);
// Number of lines read from this stream by the two readers above.
long pdbLinesRead(std::istream& in);

#endif
