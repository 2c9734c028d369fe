// MmcifOutput: the mmCIF document written at the end of a run with mmCIF output.
//
// For mmCIF input the input document is written back with two changes: the
// atom-site loop of the input block holds the atoms after the pass (every model,
// in pass order, atom ids renumbered 1..N), and the block gains a loop
// _hapsel_report.line with the summary line and every USER  MOD line of the
// change report, in the order a PDB output would carry them.  Every other
// category is written as it was read.  For PDB input (-CIFout) the document is
// the one gemmi converts the PDB text to (cell, symmetry, entities, links and
// every other record it understands), with the atom sites after the pass in the
// same way; the residues take the converted label identifiers (chain, entity,
// sequence position).  When the text cannot be converted, a document of one
// block holds the atom sites and the report only.
//
//     MmcifOutput& output = pendingMmcifOutput();
//     output.start(&sites);                 // or start(nullptr) for PDB input,
//     output.convertPdbText(text, name);    //   then its records converted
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
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/PDBrec.h"

class MmcifAtomSites;
struct ConvertedPdb;
namespace gemmi { namespace cif { struct Block; } }

class MmcifOutput {
public:
  MmcifOutput();
  ~MmcifOutput();

  void start(MmcifAtomSites* input);
  // For PDB input: converts the text's records to the output document.  When
  // gemmi cannot, writes one warning naming the input and keeps to the atoms
  // and the report.
  void convertPdbText(const std::string& pdbText, const std::string& inputName);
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
  std::unique_ptr<ConvertedPdb> converted_;  // PDB input's records, converted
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
