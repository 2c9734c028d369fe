// The fixed-column reader of the record layouts: the column reader of the toolkit,
// with the occupancy conversion R (a field past the end of the line reads as 1.0).
#include "pdb/PDB.h"

int PDB::vsscanf(const char* line, const char* format, const ScanDest* dests, std::size_t count) {
  return column_vsscanf(line, format, dests, count, true);
}
