// MmcifAtomSites: the atom sites of an mmCIF document, as records for the pass.
//
// The document is parsed with gemmi's CIF reader.  The input block is the first
// block that holds _atom_site; its atom-site rows are taken out of the block (the
// block keeps its place, so the output puts the updated loop back there) and
// turned, one model at a time, into ATOM and HETATM records.
//
//     MmcifAtomSites sites;
//     std::string problem;
//     if (!sites.parse(text, problem)) ...      // malformed, or no atom sites
//     for (int m = 0; m < sites.modelCount(); ++m) {
//       PDBrecList records;
//       sites.makeRecords(m, records);          // each record knows its row
//     }
//
// Names that fit the PDB record are stored as the PDB reader stores them (a
// one-character chain in the second chain column, atom names padded the PDB way),
// so a structure runs the same from either format.  A chain name of three or more
// characters gets a two-character stand-in no real chain of the file uses, a
// residue number beyond Hybrid-36 a stand-in number, and a component id is kept to
// four characters; the full names stay in FullResidueIds for keys and output.
#ifndef HAPSEL_HAPSEL_MMCIFATOMSITES_H
#define HAPSEL_HAPSEL_MMCIFATOMSITES_H

#include <array>
#include <map>
#include <string>
#include <vector>

#include <gemmi/cifdoc.hpp>

#include "model/CovalentLinks.h"
#include "model/PDBrec.h"

// The atom-site columns the pass reads or writes.
enum class SiteColumn {
  Group, Id, TypeSymbol, LabelAtom, LabelAlt, LabelComp, LabelAsym, LabelEntity, LabelSeq,
  InsCode, X, Y, Z, Occupancy, BIso, Charge, AuthSeq, AuthComp, AuthAsym, AuthAtom, Model,
  Count
};

// The columns a new hydrogen takes from its residue.
inline constexpr std::array<SiteColumn, 10> residueLabelColumns = {
    SiteColumn::Group,    SiteColumn::LabelComp, SiteColumn::LabelAsym, SiteColumn::LabelEntity,
    SiteColumn::LabelSeq, SiteColumn::InsCode,   SiteColumn::AuthSeq,   SiteColumn::AuthComp,
    SiteColumn::AuthAsym, SiteColumn::Model};

// The tag of a column without the category ("Cartn_x").
const char* siteColumnName(SiteColumn c);

class MmcifAtomSites {
public:
  // Parses the document and finds its atom sites; on failure sets problem (one
  // line) and returns false.
  bool parse(const std::string& text, const std::string& sourceName, std::string& problem);

  // The parsed document, with the atom-site rows taken out of the input block.
  // Readers of other categories (covalent links, for instance) look here.
  gemmi::cif::Document& document() { return doc_; }
  gemmi::cif::Block& block() { return doc_.blocks[blockIndex_]; }
  const gemmi::cif::Block& block() const { return doc_.blocks[blockIndex_]; }
  // Where the atom-site loop stood in the block's items.
  std::size_t atomSiteItem() const { return itemIndex_; }

  const std::vector<std::string>& tags() const { return tags_; }
  std::size_t width() const { return tags_.size(); }
  const std::string& value(std::size_t row, std::size_t col) const {
    return values_[row * tags_.size() + col];
  }
  // Hands a value over to the output (each input row is written once).
  std::string takeValue(std::size_t row, std::size_t col) {
    return std::move(values_[row * tags_.size() + col]);
  }
  std::size_t rowCount() const { return values_.size() / tags_.size(); }
  // Frees the atom-site rows once the output has taken what it needs.
  void releaseRows() {
    values_.clear();
    values_.shrink_to_fit();
  }
  // The column position of a known column, -1 when the input lacks it.
  int column(SiteColumn c) const { return col_[static_cast<int>(c)]; }

  // Models in order of first appearance, by model number.
  int modelCount() const { return static_cast<int>(models_.size()); }
  int modelNumber(int m) const { return models_[m].number; }
  // The ordinal of the model with this number, -1 when there is none.
  int findModel(int number) const;

  // Appends the model's atoms to records, in file order.
  void makeRecords(int model, PDBrecList& records);
  // The input row of a record made by makeRecords, -1 for any other record.
  // Asked for the records of the list in order, once each.
  int rowOf(const PDBrec* rec) const;

  // A residue label (one of residueLabelColumns) of a residue entry, as read
  // from the residue's first row; "?" when the input lacks the column.
  const std::string& residueLabel(int fullId, SiteColumn c) const;

  // An atom named by its mmCIF identifiers (author chain, component, author
  // residue number, insertion code, atom name, alternate location, element), as
  // makeRecords names the atom's record; a link end that names nothing when no
  // atom site has such a residue.
  LinkedAtomName linkedAtomName(const std::string& chain, const std::string& comp,
                                const std::string& seqText, char iCode, const std::string& name,
                                char alt, const std::string& element) const;

  // The first identifier the PDB record cannot hold, as a message naming it, or
  // an empty text when every identifier fits.
  std::string firstIdentifierBeyondPdb() const;

private:
  struct Model {
    int number;
    std::vector<std::size_t> rows;
  };

  using ResidueLabels = std::array<std::string, residueLabelColumns.size()>;

  const std::string& cell(std::size_t row, SiteColumn c) const;
  void putNames(PDB::Atom& a, const std::string& chain, const std::string& comp,
                const char* resSeq, char iCode, const std::string& name, char alt,
                const std::string& element) const;
  bool sameResidue(std::size_t a, std::size_t b) const;
  std::string text(std::size_t row, SiteColumn a, SiteColumn fallback) const;
  // False when the long chain names outnumber the two-character stand-ins.
  bool assignStandIns();
  std::string chainStandIn(const std::string& chain) const;

  gemmi::cif::Document doc_;
  std::size_t blockIndex_ = 0;
  std::size_t itemIndex_ = 0;
  std::vector<std::string> tags_;
  std::vector<std::string> values_;
  int col_[static_cast<int>(SiteColumn::Count)];
  std::vector<Model> models_;
  std::map<std::string, std::string> chainAlias_;  // long chain name -> stand-in
  std::map<std::pair<std::string, long>, long> numberAlias_;
  std::vector<const PDBrec*> made_;  // the records of the current model, in order
  std::vector<int> madeRows_;
  mutable std::size_t cursor_ = 0;
  std::vector<ResidueLabels> residueLabels_;  // by residue entry
};

#endif
