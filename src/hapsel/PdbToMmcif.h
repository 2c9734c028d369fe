// The mmCIF document of a PDB-format input, for mmCIF output (-CIFout).
//
// gemmi's PDB reader and mmCIF writer turn what the PDB records say (cell and
// space group, entities and sequences, secondary structure, links and
// disulfides, experiment and refinement, ...) into the categories of one block.
// The mmCIF output then replaces that block's atom sites with the atoms after
// the pass, as it does for mmCIF input.  The atom sites of the converted
// document tell the output which chain, entity and sequence position (the label
// identifiers) each residue has, and the atom id each input atom had, which the
// anisotropic displacements name.
//
//     ConvertedPdb converted;
//     std::string problem;
//     if (!convertPdbToMmcif(pdbText, converted, problem)) ...   // write atoms only
//     const ConvertedPdb::ResidueLabels* labels =
//         converted.residue(ConvertedPdb::residueKey(model, chain, seq, ins, comp));
#ifndef HAPSEL_HAPSEL_PDBTOMMCIF_H
#define HAPSEL_HAPSEL_PDBTOMMCIF_H

#include <string>
#include <unordered_map>

#include <gemmi/cifdoc.hpp>

struct ConvertedPdb {
  struct ResidueLabels {
    std::string asym, entity, seq;  // label_asym_id, label_entity_id, label_seq_id
  };

  gemmi::cif::Document document;  // one block
  std::size_t atomSiteItem = 0;   // where the atom-site loop stands in the block's items
  bool hasAnisotrop = false;      // the block has _atom_site_anisotrop rows named by atom id

  // A residue by model number and author identifiers (insertion code "" when none).
  static std::string residueKey(const std::string& model, const std::string& chain,
                                const std::string& seq, const std::string& ins,
                                const std::string& comp);
  // An atom of a residue by its name and alternate location ("" when none).
  static std::string atomKey(const std::string& residueKey, const std::string& atom,
                             const std::string& alt);

  // Null when the converted atom sites have no such residue.
  const ResidueLabels* residue(const std::string& key) const;
  // The atom's id in the converted atom sites, null when there is no such atom.
  const std::string* atomId(const std::string& key) const;

  std::unordered_map<std::string, ResidueLabels> residues;
  std::unordered_map<std::string, std::string> atomIds;
};

// Converts the PDB text; on failure sets problem (one line) and returns false.
bool convertPdbToMmcif(const std::string& pdbText, ConvertedPdb& out, std::string& problem);

#endif
