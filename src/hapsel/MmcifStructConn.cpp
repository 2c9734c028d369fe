/*
 * Turns the rows of a struct_conn table into covalent links between named atoms. One loop keeps
 * the covalent and disulfide rows as entries and notes which pairs of component and atom name they
 * mention. A single scan of the atom sites then gives those pairs their elements, and a second
 * loop has the atom sites name both ends of each entry and adds the links in table order. The scan
 * has to stand between the two loops, since naming an atom takes its element.
 */
#include "hapsel/MmcifStructConn.h"

#include <map>
#include <string>
#include <utility>

#include <gemmi/cifdoc.hpp>
#include <gemmi/util.hpp>

#include "hapsel/MmcifAtomSites.h"

namespace cif = gemmi::cif;

namespace {

// The kind of bond a struct_conn entry states.
enum class ConnKind { Covalent, Disulfide, Other };

ConnKind connKind(const std::string& typeId) {
  const std::string t = gemmi::to_lower(cif::as_string(typeId));
  if (t == "disulf") return ConnKind::Disulfide;
  // A subtype counts only with its underscore at the very start: covale_base is Covalent, while
  // covalent passes neither test and becomes Other.
  if (t == "covale" || t.rfind("covale_", 0) == 0) return ConnKind::Covalent;
  return ConnKind::Other;
}

// The value of the first of the columns the table has and gives a value in; an
// empty text when none does.
std::string firstGiven(const cif::Table::Row& row, std::initializer_list<int> positions) {
  for (int at : positions)
    if (at >= 0 && row.has(at) && !cif::is_null(row[at])) return cif::as_string(row[at]);
  return {};
}

// A blank stands for no code, and only the first character of a longer text counts: AB gives A.
char codeOf(const std::string& text) { return text.empty() ? ' ' : text[0]; }

// The struct_conn columns that name one partner atom.
struct PartnerColumns {
  // Positions in the tag list that structConnLinks gives to find(), so the field order must match
  // its two brace lists.
  int authAsym, labelAsym, authComp, labelComp, authSeq, labelSeq, insCode, authAtom, labelAtom,
      alt;
};

struct PartnerName {
  std::string chain, comp, seq, atom;
  char iCode, alt;
};

// Each part falls back from its author column to its label column separately, so one row may give
// an author chain with a label number.
PartnerName partnerName(const cif::Table::Row& row, const PartnerColumns& c) {
  PartnerName p;
  p.chain = firstGiven(row, {c.authAsym, c.labelAsym});
  p.comp = firstGiven(row, {c.authComp, c.labelComp});
  p.seq = firstGiven(row, {c.authSeq, c.labelSeq});
  p.atom = firstGiven(row, {c.authAtom, c.labelAtom});
  p.iCode = codeOf(firstGiven(row, {c.insCode}));
  p.alt = codeOf(firstGiven(row, {c.alt}));
  return p;
}

// The element of each (component, atom name) the links name, from the first
// atom site that has it: the padding of the atom name depends on it.
using ElementKey = std::pair<std::string, std::string>;

void findElements(const MmcifAtomSites& sites, std::map<ElementKey, std::string>& elements) {
  const auto col = [&](SiteColumn a, SiteColumn b) {
    return sites.column(a) >= 0 ? sites.column(a) : sites.column(b);
  };
  const int comp = col(SiteColumn::AuthComp, SiteColumn::LabelComp);
  const int atom = col(SiteColumn::AuthAtom, SiteColumn::LabelAtom);
  const int type = sites.column(SiteColumn::TypeSymbol);
  if (comp < 0 || atom < 0 || type < 0) return;
  // Counts the pairs still without an element, so that the scan ends once the last is found
  // instead of reading every row.
  std::size_t missing = elements.size();
  for (std::size_t r = 0; r < sites.rowCount() && missing > 0; ++r) {
    auto found = elements.find({cif::as_string(sites.value(r, static_cast<std::size_t>(comp))),
                                cif::as_string(sites.value(r, static_cast<std::size_t>(atom)))});
    if (found == elements.end() || !found->second.empty()) continue;
    found->second = cif::as_string(sites.value(r, static_cast<std::size_t>(type)));
    --missing;
  }
}

}  // namespace

CovalentLinks structConnLinks(const MmcifAtomSites& sites) {
  CovalentLinks links;
  cif::Block& block = const_cast<cif::Block&>(sites.block());  // find() is not const
  // A leading question mark makes a tag optional, so only conn_type_id is required. A tag's place
  // in this list, counted from 0, is its position in a row.
  cif::Table table = block.find("_struct_conn.",
                                {"conn_type_id",
                                 "?ptnr1_auth_asym_id", "?ptnr1_label_asym_id",
                                 "?ptnr1_auth_comp_id", "?ptnr1_label_comp_id",
                                 "?ptnr1_auth_seq_id", "?ptnr1_label_seq_id",
                                 "?pdbx_ptnr1_PDB_ins_code", "?pdbx_ptnr1_auth_atom_id",
                                 "?ptnr1_label_atom_id", "?pdbx_ptnr1_label_alt_id",
                                 "?ptnr2_auth_asym_id", "?ptnr2_label_asym_id",
                                 "?ptnr2_auth_comp_id", "?ptnr2_label_comp_id",
                                 "?ptnr2_auth_seq_id", "?ptnr2_label_seq_id",
                                 "?pdbx_ptnr2_PDB_ins_code", "?pdbx_ptnr2_auth_atom_id",
                                 "?ptnr2_label_atom_id", "?pdbx_ptnr2_label_alt_id"});
  if (!table.ok()) return links;
  const PartnerColumns partners[2] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                      {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}};

  struct Entry {
    PartnerName ends[2];
    bool disulfide;
  };
  std::vector<Entry> entries;
  std::map<ElementKey, std::string> elements;
  for (const cif::Table::Row row : table) {
    const ConnKind kind = connKind(row[0]);
    if (kind == ConnKind::Other) continue;
    Entry e{{partnerName(row, partners[0]), partnerName(row, partners[1])},
            kind == ConnKind::Disulfide};
    // Both ends become SG whatever atoms the row names. This comes before the pairs are collected,
    // or the element would be looked up under the row's own atom name.
    if (e.disulfide)
      for (PartnerName& p : e.ends) p.atom = "SG";
    for (const PartnerName& p : e.ends) elements.emplace(ElementKey{p.comp, p.atom}, "");
    entries.push_back(std::move(e));
  }
  findElements(sites, elements);

  for (const Entry& e : entries) {
    CovalentLink link;
    link.disulfide = e.disulfide;
    for (int k = 0; k < 2; ++k) {
      const PartnerName& p = e.ends[k];
      // The first loop entered this pair, so the lookup adds no key; its element is empty if the
      // scan found none.
      link.ends[k] = sites.linkedAtomName(p.chain, p.comp, p.seq, p.iCode, p.atom, p.alt,
                                          elements[{p.comp, p.atom}]);
    }
    // A link needs both ends, so an entry with one unnamed atom is dropped whole.
    if (link.ends[0].atomName.empty() || link.ends[1].atomName.empty()) continue;
    links.add(link);
  }
  return links;
}
