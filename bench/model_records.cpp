// Reading a structure into atom records and walking it residue by residue:
// one record handle per line (parse, type guess, charge flags) and the residue
// blocks with their peptide-bond tests.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/PDBrec.h"
#include "model/ResBlk.h"
#include "timing.h"

namespace {

std::vector<PDB> readRecords(const std::string& path) {
  std::ifstream in(path);
  std::vector<PDB> recs;
  PDB rec;
  while (readPDBrecord(in, rec)) recs.push_back(rec);
  return recs;
}

}  // namespace

int main() {
  const std::vector<PDB> parsed = readRecords(std::string(HAPSEL_TEST_DATA) + "/3mht.pdb");
  std::printf("3mht: %zu lines\n", parsed.size());
  std::cerr.setstate(std::ios::failbit);  // element-guess warnings are not timed output

  timeIt("PDBrec from each parsed line", 50, [&] {
    PDBrecList records;
    for (const PDB& p : parsed) records.push_back(std::make_unique<PDBrec>(p));
    keep(records.size());
  });

  PDBrecList records;
  for (const PDB& p : parsed) records.push_back(std::make_unique<PDBrec>(p));
  timeIt("copy and drop a handle on each record", 200, [&] {
    int sum = 0;
    for (const auto& r : records) {
      PDBrec h(*r);
      sum += h.useCount();
    }
    keep(sum);
  });
  timeIt("residue blocks and peptide-bond tests", 50, [&] {
    std::unique_ptr<ResBlk> prev;
    int bonds = 0;
    for (auto pos = records.begin(); pos != records.end();) {
      auto next = std::make_unique<ResBlk>(records, pos);
      if (isConnected(prev.get(), next.get())) ++bonds;
      prev = std::move(next);
    }
    keep(bonds);
  });
  return 0;
}
