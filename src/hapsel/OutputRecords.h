// Writing the record list of a pass as PDB lines.
//
// Every valid record goes out in list order, one line each: a line kept as text
// as it was read is written as it stands, any other record formatted afresh.  On
// large structures, formatting the atom lines takes a good part of the run, so it
// is shared among threads: they format blocks of consecutive records a little
// ahead of the writer, which writes the blocks in list order and formats the USER
// sub-records itself, as their layout depends on the records before them.  The
// output is the same for any number of threads.
#ifndef HAPSEL_HAPSEL_OUTPUTRECORDS_H
#define HAPSEL_HAPSEL_OUTPUTRECORDS_H

#include <iosfwd>

#include "model/PDBrec.h"

// Writes every valid record in list order, formatting on up to `threads` threads;
// stops at the first failed write.  Warns once per run of a coordinate too wide
// for the atom record's columns.
void outputRecords(std::ostream& out, const PDBrecList& records, int threads);
// The same on the run's thread count.
void outputRecords(std::ostream& out, const PDBrecList& records);

#endif
