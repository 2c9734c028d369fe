// The record codec on typical lines: parsing, writing, and reading a stream of them.
#include <sstream>
#include <string>

#include "pdb/PDB.h"
#include "timing.h"

namespace {

const char* const kLines[] = {
    "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N",
    "ATOM      2  CA  MET A   1      26.266  25.413   2.842  1.00 10.38           C",
    "ATOM      3  C   MET A   1      26.913  26.639   3.531  1.00  9.62           C",
    "HETATM  661  O   HOH A 101      16.203  41.202  20.185  1.00 33.65           O",
    "ANISOU    1  N   ALA A   1     1404   1285   1227   -150    -10    -64       N",
    "REMARK   2 RESOLUTION. 1.80 ANGSTROMS.",
    "CONECT  413  412  414 1202",
    "TER     603      GLY A  76",
};
// Taken from the array, 8 at present; the labels below spell out 8 and 8000 and must be changed by
// hand if a line is added.
constexpr int kCount = sizeof(kLines) / sizeof(kLines[0]);

}  // namespace

int main() {
  timeIt("parse 8 lines", 200000, [] {
    int sum = 0;
    // Summing the types gives keep() a value that depends on each parse, so none can be optimised
    // away.
    for (const char* l : kLines) sum += static_cast<int>(PDB(l).type());
    keep(sum);
  });

  PDB records[kCount];
  // Parsed before the timer starts, so the next figure covers chars() alone.
  for (int i = 0; i < kCount; ++i) records[i] = PDB(kLines[i]);
  timeIt("write 8 records", 200000, [&] {
    int sum = 0;
    for (const PDB& r : records) sum += r.chars()[0];
    keep(sum);
  });

  std::string text;
  for (int rep = 0; rep < 1000; ++rep)
    for (const char* l : kLines) text += std::string(l) + "\n";
  timeIt("read a stream of 8000 lines", 50, [&] {
    // The stream is rebuilt per repetition because reading exhausts it; copying the text is
    // therefore part of the time.
    std::istringstream in(text);
    PDB rec;
    int n = 0;
    while (readPDBrecord(in, rec)) ++n;
    keep(n);
  });
  return 0;
}
