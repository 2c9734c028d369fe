// MmcifOutput: the mmCIF document written at the end of a run with mmCIF output.
//
// For mmCIF input the input document is written back with two changes: the
// atom-site loop of the input block holds the atoms after the pass (every model,
// in pass order, atom ids renumbered 1..N), and the block gains a loop
// _hapsel_report.line with the summary line and every USER  MOD line of the
// change report, in the order a PDB output would carry them.  Every other
// category is written as it was read.  For PDB input (-CIFout) a new document of
// one block is made from the records.
//
//     MmcifOutput& output = pendingMmcifOutput();
//     output.start(&sites);                 // or start(nullptr) for PDB input
//     output.addSummary(summaryText);       // once per pass, then
//     output.addPass(records, modelNumber);
//     output.write(std::cout);
//
// Anisotropic displacements (_atom_site_anisotrop) follow the renumbering of
// their atoms; those of removed atoms are dropped with them.
//
// An input atom keeps every column of its row; only what the pass changed (name,
// conformation code, coordinates, occupancy) and its id are rewritten.  A new
// hydrogen takes its residue's identifier columns from the residue's first row,
// type_symbol H and the occupancy and conformation code the pass gave it.
#ifndef HAPSEL_HAPSEL_MMCIFOUTPUT_H
#define HAPSEL_HAPSEL_MMCIFOUTPUT_H

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/PDBrec.h"

class MmcifAtomSites;
namespace gemmi { namespace cif { struct Block; } }

class MmcifOutput {
public:
  void start(MmcifAtomSites* input);
  bool started() const { return started_; }
  // Adds every line of a block of PDB-format USER lines to the report.
  void addSummary(const std::string& pdbLines);
  // Adds the pass's atoms and the USER  MOD lines among its records.
  void addPass(const PDBrecList& records, int modelNumber);
  void write(std::ostream& out);

private:
  void addAtom(const PDBrec& r, int modelNumber);
  void renumberAnisotrop(gemmi::cif::Block& block) const;

  bool started_ = false;
  MmcifAtomSites* input_ = nullptr;
  std::vector<std::string> tags_;
  std::vector<int> column_;     // output position of each SiteColumn, -1 when left out
  std::vector<bool> appended_;  // the column is not in the input: input rows get it here
  std::vector<std::string> values_;
  std::vector<std::string> report_;
  std::string blockName_ = "hapsel";
  long nextId_ = 1;
  bool keepIdMap_ = false;  // the input has anisotropic displacements to renumber
  std::unordered_map<std::string, std::string> newIdOf_;  // input atom id -> output id
};

// The run's one pending mmCIF output.
MmcifOutput& pendingMmcifOutput();

#endif
