// The run driver: one complete pass over one model (read, trim or build, orient,
// report, write), and the model loop that runs a pass per model of a file.
//
// Standard output carries only the structure: PDB-format lines, or one mmCIF
// document when the input is mmCIF or -CIFout asks for it.  Progress reports go to standard
// error when Verbose is on; warnings and errors are written regardless.
#ifndef HAPSEL_HAPSEL_RUNDRIVER_H
#define HAPSEL_HAPSEL_RUNDRIVER_H

#include <iosfwd>

#include "hapsel/OutputRecords.h"
#include "hapsel/RecordList.h"

class InputReport;
class PassStages;

// The exit status of the run: 0, or 1 when some clique search ended without a
// positive result, when -Model named a model the input lacks, when the input
// file could not be read, when the dictionary named by -DB or the orientation file
// could not be opened, or when the output could not be written.
extern int ReturnCodeGlobal;

// Which MODEL block a pass keeps, and what reading the input learned about models.
// With -Model the block is chosen by its number (ModelToProcess); without it, by its
// place in the file, so models are processed in file order whatever their numbers.
struct ModelSelection {
  int ordinal = 1;              // without -Model: keep the ordinal-th MODEL block
  bool sawModel = false;        // the input holds at least one MODEL record
  bool foundModel = false;      // a MODEL block was kept
  bool anotherFollows = false;  // a MODEL record follows the kept block
};
extern ModelSelection ModelPass;

// Runs the passes for the input argument returned by parseCommandLine (a file name,
// the PDB text with -STRING, or null for standard input) and returns the exit status.
// The format (PDB or mmCIF, gzip or not) is told by the content.  A named PDB file
// is read once per model; PDB text on standard input or a string gives one pass;
// mmCIF input gives a pass per model.  A failed write to `out` (checked after each
// pass and after the final flush) is reported and ends the run with status 1.
int processInputArgument(const char* argument, std::ostream& out);

// One complete pass.  The name is used only in the report; null means standard
// input or a string.
void processPDBfile(std::istream& in, const char* name, std::ostream& out);

// The pass over records already read: trims or builds and orients, then writes
// the summary lines (and, on the way, inserts the change report into records).
// With `release`, and on more than one thread, the pass's dictionary, dot
// spheres and atom index are let go there, while the caller goes on.
class PassRelease;
void processRecords(PDBrecList& records, std::ostream& out, PassRelease* release = nullptr);

// Reads records until the stream yields no more lines, keeping those outside any
// MODEL block and those of the wanted model; drops CONECT records with -NOCon and
// MASTER records always; maps segment identifiers to chains when asked.  An atom
// line that cannot be read as an atom is kept as its text; `report` hears of it
// and of every atom record read (kept or not).
void inputRecords(std::istream& in, PDBrecList& records, InputReport& report);
// The same without reports.
void inputRecords(std::istream& in, PDBrecList& records);

// Removes every hydrogen (by element) with its ANISOU, SIGATM and SIGUIJ records.
void dropHydrogens(PDBrecList& records);

// Counts the hydrogens present, registers every atom in the pass's index and sets
// the insertion point of the change report: the first ATOM, HETATM or MODEL record,
// else the first record (the end of an empty list).
void scanAndGroupRecords(PDBrecList& records, PassStages& stages,
                         RecordPosition& insertionPoint);


// The reports of a pass, written to the given stream (the driver passes standard
// error when Verbose is on).
void reportPassStart(std::ostream& os, const char* name);
void reportSettings(std::ostream& os);
void reportCounts(std::ostream& os);
void reportClosing(std::ostream& os);

// The summary lines written ahead of the records.
void writeSummaryLines(std::ostream& out);
void writeTrimSummaryLine(std::ostream& out);

#endif
