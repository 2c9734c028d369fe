// The one source file that compiles gemmi's mmCIF writer (to_mmcif).  Debian's
// gemmi headers come without the bundled fast number formatter, so the writer
// formats its numbers with the standard snprintf.
#define USE_STD_SNPRINTF
#define GEMMI_WRITE_IMPLEMENTATION
#include "hapsel/PdbToMmcif.h"

#include <exception>

#include <gemmi/align.hpp>
#include <gemmi/pdb.hpp>
#include <gemmi/polyheur.hpp>
#include <gemmi/to_mmcif.hpp>

namespace cif = gemmi::cif;

namespace {

std::string valueOrEmpty(const std::string& v) { return cif::is_null(v) ? "" : cif::as_string(v); }

// The value of column a, or of column b where a is absent.
std::string either(const cif::Table::Row& row, int a, int b) {
  return valueOrEmpty(row.has(a) ? row[a] : row[b]);
}

// Reads the residue labels and atom ids of the converted atom sites.
void indexAtomSites(ConvertedPdb& out) {
  cif::Block& block = out.document.blocks.at(0);
  for (std::size_t i = 0; i < block.items.size(); ++i)
    if (block.items[i].has_prefix("_atom_site.")) out.atomSiteItem = i;
  out.hasAnisotrop = block.find_loop_item("_atom_site_anisotrop.id") != nullptr;
  cif::Table sites = block.find("_atom_site.",
                                {"id", "label_asym_id", "?label_entity_id", "?label_seq_id",
                                 "auth_asym_id", "auth_seq_id", "?pdbx_PDB_ins_code",
                                 "?auth_comp_id", "label_comp_id", "?auth_atom_id",
                                 "label_atom_id", "?label_alt_id", "?pdbx_PDB_model_num"});
  if (!sites.ok()) return;
  for (const cif::Table::Row row : sites) {
    const std::string residue = ConvertedPdb::residueKey(
        row.has(12) ? valueOrEmpty(row[12]) : "1", valueOrEmpty(row[4]), valueOrEmpty(row[5]),
        row.has(6) ? valueOrEmpty(row[6]) : "", either(row, 7, 8));
    ConvertedPdb::ResidueLabels labels{row[1], row.has(2) ? row[2] : "?", row.has(3) ? row[3] : "."};
    out.residues.emplace(residue, std::move(labels));
    out.atomIds.emplace(ConvertedPdb::atomKey(residue, either(row, 9, 10),
                                              row.has(11) ? valueOrEmpty(row[11]) : ""),
                        row[0]);
  }
  // The output replaces these rows: they are not kept meanwhile.
  cif::Item& item = block.items[out.atomSiteItem];
  if (item.type == cif::ItemType::Loop && item.has_prefix("_atom_site.")) {
    item.loop.values.clear();
    item.loop.values.shrink_to_fit();
  }
}

// True when the text has a CRYST1 record.
bool statesCell(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 6, "CRYST1") == 0) return true;
    at = text.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
  return false;
}

}  // namespace

std::string ConvertedPdb::residueKey(const std::string& model, const std::string& chain,
                                     const std::string& seq, const std::string& ins,
                                     const std::string& comp) {
  std::string key = model;
  for (const std::string* part : {&chain, &seq, &ins, &comp}) {
    key += '\x1f';
    key += *part;
  }
  return key;
}

std::string ConvertedPdb::atomKey(const std::string& residueKey, const std::string& atom,
                                  const std::string& alt) {
  return residueKey + '\x1f' + atom + '\x1f' + alt;
}

const ConvertedPdb::ResidueLabels* ConvertedPdb::residue(const std::string& key) const {
  const auto found = residues.find(key);
  return found == residues.end() ? nullptr : &found->second;
}

const std::string* ConvertedPdb::atomId(const std::string& key) const {
  const auto found = atomIds.find(key);
  return found == atomIds.end() ? nullptr : &found->second;
}

bool convertPdbToMmcif(const std::string& pdbText, ConvertedPdb& out, std::string& problem) {
  try {
    // Named by the HEADER id code, else as the output block of a PDB input is.
    gemmi::Structure st = gemmi::read_pdb_from_memory(pdbText.data(), pdbText.size(), "hapsel");
    // Entities, label chains and sequence positions, as gemmi convert sets them up.
    gemmi::setup_entities(st);
    gemmi::assign_label_seq_id(st, false);
    // Without a CRYST1 record the file states no cell: none is made up.
    gemmi::MmcifOutputGroups groups(true);
    if (!statesCell(pdbText)) groups.cell = groups.symmetry = false;
    out.document = gemmi::make_mmcif_document(st, groups);
  } catch (const std::exception& e) {
    std::string what = e.what();
    const std::size_t nl = what.find('\n');
    if (nl != std::string::npos) what.resize(nl);
    problem = what;
    return false;
  }
  if (out.document.blocks.empty()) {
    problem = "no data block";
    return false;
  }
  indexAtomSites(out);
  return true;
}
