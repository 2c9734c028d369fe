// The command line: options, their abbreviations and values, and the informational
// texts (help, version, change history, reference).
//
// Options are matched case-insensitively against a fixed table, in table order; a
// keyword may be abbreviated down to its minimum length, and an option that takes a
// number reads it right after the matched letters (-PEN2, -PENalty2, -PENal.5).
// That number must be complete (-DENSity1,5 and -DENSitynan are not) and inside
// the option's range (-RADius0 to -RADius3, ...); anything else is reported on one
// line naming the argument, the value, the option and the range, and ends the
// process with status 1.  Every option sets one or more of the process-wide run
// settings.
#ifndef HAPSEL_HAPSEL_COMMANDLINE_H
#define HAPSEL_HAPSEL_COMMANDLINE_H

#include <iosfwd>

// Applies the arguments to the run settings, left to right, and returns the input
// argument: a file name, the PDB text itself when -STRING is on, or null when the
// argument was a lone "-" (standard input).  Never returns when it shows the help,
// the version, the change history or the reference, nor on a fatal option error
// (those end the process with status 1).  The het dictionary path is chosen first,
// so -DB and -OLDpdb override it.
const char* parseCommandLine(int argc, char** argv);

// Chooses the start-up het dictionary path: a file of the default name in the
// current directory, else the environment variable HAPSEL_HET_DICT when set and not
// empty, else the compiled-in path.
void establishHetDictionaryFileName();

// Writes the help (short or extended form) to standard error and ends the process
// with status 1.
[[noreturn]] void hapselHelp(bool extended);

// Writes the change history to standard error and ends the process with status 1.
[[noreturn]] void hapselChanges();

// The texts themselves, for writing to any stream.  The help shows the current
// values of the settings it lists.
void writeHelp(std::ostream& os, bool extended);
void writeChanges(std::ostream& os);
void writeReference(std::ostream& os);

#endif
