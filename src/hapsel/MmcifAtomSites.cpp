#include "hapsel/MmcifAtomSites.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <set>

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>

#include "hapsel/Tally.h"
#include "pdb/hybrid_36_c.h"
#include "toolclasses/RunSettings.h"

namespace cif = gemmi::cif;

namespace {

constexpr const char* AtomSitePrefix = "_atom_site.";

// The residue numbers four Hybrid-36 columns hold.
constexpr long MinPdbResNo = -999;
// Four columns hold plain decimals up to 9999, then 2 * 26 * 36^3 = 2426112 values that start with
// an upper- or lower-case letter: 9999 + 2426112 = 2436111.
constexpr long MaxPdbResNo = 2436111;

// Indexed by SiteColumn, so the order must be that of the enumerators; the assertion below checks
// only the number of entries, not their order.
const char* const columnNames[] = {
    "group_PDB",      "id",           "type_symbol",     "label_atom_id",
    "label_alt_id",   "label_comp_id", "label_asym_id",  "label_entity_id",
    "label_seq_id",   "pdbx_PDB_ins_code", "Cartn_x",   "Cartn_y",
    "Cartn_z",        "occupancy",    "B_iso_or_equiv",  "pdbx_formal_charge",
    "auth_seq_id",    "auth_comp_id", "auth_asym_id",    "auth_atom_id",
    "pdbx_PDB_model_num"};
static_assert(sizeof columnNames / sizeof columnNames[0] == static_cast<int>(SiteColumn::Count));

// What an absent column reads as: the CIF mark for an unknown value, so is_null treats both cases
// alike. It is static because cell returns a reference to it.
const std::string& nullValue() {
  static const std::string q = "?";
  return q;
}

bool fitsPdbNumber(long n) { return n >= MinPdbResNo && n <= MaxPdbResNo; }

// The atom name as the PDB columns 13-16 hold it: names of one-letter elements
// shorter than four characters start in column 14.
std::string paddedAtomName(const std::string& name, const std::string& element) {
  if (name.size() >= 4) return name;
  // The element decides between names that look the same: CA with element CA (calcium) stays "CA",
  // while CA with element C (an alpha carbon) becomes " CA".
  const bool twoLetterElement =
      element.size() == 2 && name.size() >= 2 &&
      std::toupper(static_cast<unsigned char>(name[0])) == std::toupper(static_cast<unsigned char>(element[0])) &&
      std::toupper(static_cast<unsigned char>(name[1])) == std::toupper(static_cast<unsigned char>(element[1]));
  return twoLetterElement ? name : " " + name;
}

// Copies text into a field of width columns, left- or right-justified with blanks.
void putLeft(char* field, const std::string& text, std::size_t width) {
  // Text longer than the field loses its end, and no terminating null is written; putRight does
  // the same.
  const std::size_t n = std::min(text.size(), width);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', width - n);
}
void putRight(char* field, const std::string& text, std::size_t width) {
  const std::size_t n = std::min(text.size(), width);
  std::memset(field, ' ', width - n);
  std::memcpy(field + width - n, text.data(), n);
}

// Stores the first width characters of columns in a record field, without
// trailing blanks.
void putField(char* field, const char* columns, std::size_t width) {
  // The field needs room for width + 1 characters, because the null goes after the text. Columns
  // may end early with a null or fill the whole width without one.
  std::size_t n = 0;
  while (n < width && columns[n] != '\0') ++n;
  while (n > 0 && columns[n - 1] == ' ') --n;
  std::memcpy(field, columns, n);
  field[n] = '\0';
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can have, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Takes the leading number and ignores what follows it, so "12A" gives 12; text with no number at
// its start, such as "?", gives the fallback.
long parseLong(const std::string& s, long fallback) {
  if (s.empty()) return fallback;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() ? fallback : v;
}

}  // namespace

const char* siteColumnName(SiteColumn c) { return columnNames[static_cast<int>(c)]; }

// Returns false with a one-line message in problem when the text is malformed, has no usable atom
// sites, or has more long chain names than there are codes.
bool MmcifAtomSites::parse(const std::string& text, const std::string& sourceName,
                           std::string& problem) {
  try {
    doc_ = cif::read_memory(text.data(), text.size(), sourceName.c_str());
  } catch (const std::exception& e) {
    std::string what = e.what();
    // Only the first line of the parser's message is kept.
    const std::size_t nl = what.find('\n');
    if (nl != std::string::npos) what.resize(nl);
    problem = "malformed mmCIF: " + what;
    return false;
  }

  bool found = false;
  // The search ends at the first block holding an _atom_site item; atom sites in later blocks are
  // not read.
  for (std::size_t b = 0; b < doc_.blocks.size() && !found; ++b) {
    auto& items = doc_.blocks[b].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      cif::Item& item = items[i];
      if (!item.has_prefix(AtomSitePrefix)) continue;
      found = true;
      // The position of the table in the document is remembered, and an empty loop is left there
      // whichever way the table was written.
      blockIndex_ = b;
      itemIndex_ = i;
      if (item.type == cif::ItemType::Loop) {
        tags_ = std::move(item.loop.tags);
        values_ = std::move(item.loop.values);
        item.loop.tags.clear();
        item.loop.values.clear();
      } else {
        // A single atom written as tag-value pairs.
        for (std::size_t j = i; j < items.size(); ++j) {
          if (items[j].type != cif::ItemType::Pair || !items[j].has_prefix(AtomSitePrefix))
            continue;
          // The pairs become a table of one row. Erasing an item only marks it as erased, so the
          // indices of the other items stay valid; item i itself is skipped because it is replaced
          // by the empty loop below.
          tags_.push_back(items[j].pair[0]);
          values_.push_back(items[j].pair[1]);
          if (j != i) items[j].erase();
        }
        item = cif::Item(cif::LoopArg{});
      }
      break;
    }
  }
  if (!found || tags_.empty() || values_.empty()) {
    problem = "no atom sites (_atom_site) in the mmCIF data";
    return false;
  }

  for (int c = 0; c < static_cast<int>(SiteColumn::Count); ++c) {
    // -1 marks a column the file lacks. Tags are compared in lower case, as CIF tags are
    // case-insensitive.
    col_[c] = -1;
    const std::string wanted = gemmi::to_lower(std::string(AtomSitePrefix) + columnNames[c]);
    for (std::size_t t = 0; t < tags_.size(); ++t)
      if (gemmi::to_lower(tags_[t]) == wanted) col_[c] = static_cast<int>(t);
  }
  // Coordinates are indispensable, but either atom name column will do, since text falls back from
  // one to the other.
  if (column(SiteColumn::X) < 0 || column(SiteColumn::Y) < 0 || column(SiteColumn::Z) < 0 ||
      (column(SiteColumn::AuthAtom) < 0 && column(SiteColumn::LabelAtom) < 0)) {
    problem = "no atom sites (_atom_site coordinates and atom names) in the mmCIF data";
    return false;
  }

  const std::size_t rows = values_.size() / tags_.size();
  for (std::size_t r = 0; r < rows; ++r) {
    // Rows without a model number belong to model 1, so a file without that column has a single
    // model.
    const int number = cif::is_null(cell(r, SiteColumn::Model))
                           ? 1
                           : static_cast<int>(parseLong(cell(r, SiteColumn::Model), 1));
    // Models are kept in order of first appearance, and rows of one model are gathered in file
    // order even when other models' rows lie between them.
    int m = findModel(number);
    if (m < 0) {
      models_.push_back(Model{number, {}});
      m = modelCount() - 1;
    }
    models_[m].rows.push_back(r);
  }
  // Has to follow the column search, because it reads chain names and residue numbers through
  // col_.
  if (!assignStandIns()) {
    problem = "more chains with names of three or more characters than can be told apart";
    return false;
  }
  return true;
}

int MmcifAtomSites::findModel(int number) const {
  for (int m = 0; m < modelCount(); ++m)
    if (models_[m].number == number) return m;
  return -1;
}

// Gives the raw CIF value, quotes included; callers pass it through as_string or as_number, or
// test it with is_null.
const std::string& MmcifAtomSites::cell(std::size_t row, SiteColumn c) const {
  const int col = column(c);
  return col < 0 ? nullValue() : value(row, static_cast<std::size_t>(col));
}

// Uses column a unless its value is null: auth_seq_id "?" with label_seq_id "5" gives "5". When
// both are null the result is empty.
std::string MmcifAtomSites::text(std::size_t row, SiteColumn a, SiteColumn fallback) const {
  const std::string& v = cell(row, a);
  return cif::as_string(cif::is_null(v) ? cell(row, fallback) : v);
}

// Stand-ins for long chain names use two characters that no chain of the file is
// named by, in order of first appearance.
bool MmcifAtomSites::assignStandIns() {
  std::set<std::string> shortNames;
  std::vector<std::string> longNames;
  std::set<std::string> seenLong;
  const std::size_t rows = values_.size() / tags_.size();
  for (std::size_t r = 0; r < rows; ++r) {
    // A one-character name is stored as its two columns, so chain A is " A" and does not use up
    // the code "AA".
    const std::string chain = text(r, SiteColumn::AuthAsym, SiteColumn::LabelAsym);
    if (chain.size() <= 2)
      shortNames.insert(chain.size() == 1 ? " " + chain : chain);
    else if (seenLong.insert(chain).second)
      longNames.push_back(chain);
  }
  // Stand-ins for residue numbers beyond Hybrid-36 are the top numbers it holds,
  // in order of first appearance, so that they keep their order and stay above
  // every N-terminal number.
  std::vector<std::pair<std::string, long>> farNumbers;
  for (std::size_t r = 0; r < rows; ++r) {
    const long seq = parseLong(text(r, SiteColumn::AuthSeq, SiteColumn::LabelSeq), 0);
    if (fitsPdbNumber(seq)) continue;
    std::pair<std::string, long> key{text(r, SiteColumn::AuthAsym, SiteColumn::LabelAsym), seq};
    if (numberAlias_.try_emplace(key, 0).second) farNumbers.push_back(std::move(key));
  }
  // With two far numbers the count starts at 2436109, and they get 2436110 and 2436111.
  long standIn = MaxPdbResNo - static_cast<long>(farNumbers.size());
  for (const auto& key : farNumbers) numberAlias_[key] = ++standIn;

  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t n = sizeof alphabet - 1;
  std::size_t next = 0;
  // The 62 characters give 3844 codes: 0 is "AA", 1 is "AB", 62 is "BA". next never goes back, so
  // no two long names share a code, and a code some chain already has is skipped. code is left
  // empty only when the codes run out.
  for (const std::string& name : longNames) {
    std::string code;
    while (next < n * n) {
      code = {alphabet[next / n], alphabet[next % n]};
      ++next;
      if (!shortNames.count(code)) break;
      code.clear();
    }
    if (code.empty()) return false;
    chainAlias_[name] = code;
  }
  return true;
}

// Gives the two chain columns. For a longer name, at throws unless parse assigned a code, so a
// name from elsewhere has to be looked up in chainAlias_ first, as linkedAtomName does.
std::string MmcifAtomSites::chainStandIn(const std::string& chain) const {
  if (chain.empty()) return "  ";
  if (chain.size() == 1) return std::string(1, ' ') + chain[0];
  if (chain.size() == 2) return chain;
  return chainAlias_.at(chain);
}

// The columns that name a residue: a new run of rows starts a new residue entry.
const SiteColumn residueNaming[] = {SiteColumn::AuthAsym, SiteColumn::LabelAsym,
                                    SiteColumn::AuthComp, SiteColumn::LabelComp,
                                    SiteColumn::AuthSeq,  SiteColumn::LabelSeq,
                                    SiteColumn::InsCode,  SiteColumn::Model};

// Compares raw cells, author and label names both, so rows that share their author names but
// differ in a label start a new residue.
bool MmcifAtomSites::sameResidue(std::size_t a, std::size_t b) const {
  for (SiteColumn c : residueNaming)
    if (cell(a, c) != cell(b, c)) return false;
  return true;
}

// The fields as the PDB reader stores the columns of an atom line (text kept
// with its leading blanks, trailing blanks dropped), so that the pass sees the
// same record from either format.
void MmcifAtomSites::putNames(PDB::Atom& a, const std::string& chain, const std::string& comp,
                              const char* resSeq, char iCode, const std::string& name, char alt,
                              const std::string& element) const {
  // Scratch space for one field at a time; it is not null-terminated, and putField stops at the
  // width it is given.
  char columns[8];
  putLeft(columns, paddedAtomName(name, element), 4);
  putField(a.name, columns, 4);
  a.altLoc = alt;
  putRight(columns, comp.size() > 3 ? comp.substr(0, 3) : comp, 3);
  putField(a.residue.resName, columns, 3);
  putField(a.residue.chainID, chainStandIn(chain).c_str(), 2);
  putField(a.residue.resSeq, resSeq, 4);
  a.residue.iCode = iCode;
  putRight(columns, element.size() > 2 ? element.substr(0, 2) : element, 2);
  putField(a.element, columns, 2);
  // A longer residue name replaces the three columns stored above with its first four characters:
  // A1XYZ becomes "A1XY". resName therefore needs room for five characters.
  if (comp.size() > 3) {
    std::strncpy(a.residue.resName, comp.c_str(), 4);
    a.residue.resName[4] = '\0';
  }
}

LinkedAtomName MmcifAtomSites::linkedAtomName(const std::string& chain, const std::string& comp,
                                              const std::string& seqText, char iCode,
                                              const std::string& name, char alt,
                                              const std::string& element) const {
  const long seq = parseLong(seqText, 0);
  long pdbSeq = seq;
  if (!fitsPdbNumber(seq)) {
    const auto alias = numberAlias_.find({chain, seq});
    if (alias == numberAlias_.end()) return {};  // no atom site has this residue
    pdbSeq = alias->second;
  }
  if (chain.size() > 2 && !chainAlias_.count(chain)) return {};
  char resSeq[8];
  hy36encode(4, static_cast<int>(pdbSeq), resSeq);
  PDB rec(PDB::ATOM);
  putNames(rec.atom, chain, comp, resSeq, iCode, name, alt, upper(element));
  // Named as CovalentLinks names the atoms of LINK records.
  const PDB::Atom& a = rec.atom;
  LinkedAtomName linked;
  linked.atomName = a.name;
  std::string padded = a.residue.resName;
  // putNames right-justifies the residue name; the blanks in front are dropped here, so " ZN"
  // becomes "ZN".
  const std::size_t from = padded.find_first_not_of(' ');
  linked.resName = from == std::string::npos ? std::string() : padded.substr(from);
  linked.chainID = a.residue.chainID;
  // putField dropped trailing blanks, which leaves a blank chain name empty; this restores both
  // columns.
  linked.chainID.resize(2, ' ');
  std::string number = a.residue.resSeq;
  const std::size_t digits = number.find_first_not_of(' ');
  linked.resSeq = digits == std::string::npos ? std::string() : number.substr(digits);
  linked.iCode = iCode;
  linked.altLoc = alt;
  return linked;
}

// model is an index into models_, not the model number of the file. The records are appended to
// the list, and the bookkeeping for rowOf starts afresh, so rowOf answers only for the latest
// call.
void MmcifAtomSites::makeRecords(int model, PDBrecList& records) {
  made_.clear();
  madeRows_.clear();
  cursor_ = 0;
  made_.reserve(models_[model].rows.size());
  madeRows_.reserve(models_[model].rows.size());
  int currentEntry = -1;
  std::size_t previous = 0;
  std::string chain, comp, seqText, name;
  for (const std::size_t r : models_[model].rows) {
    chain = text(r, SiteColumn::AuthAsym, SiteColumn::LabelAsym);
    comp = text(r, SiteColumn::AuthComp, SiteColumn::LabelComp);
    seqText = text(r, SiteColumn::AuthSeq, SiteColumn::LabelSeq);
    const long seq = parseLong(seqText, 0);
    const std::string& ins = cell(r, SiteColumn::InsCode);
    const char iCode = cif::is_null(ins) ? ' ' : cif::as_string(ins).c_str()[0];
    name = text(r, SiteColumn::AuthAtom, SiteColumn::LabelAtom);
    const std::string element = upper(cif::as_string(cell(r, SiteColumn::TypeSymbol)));
    const std::string& altText = cell(r, SiteColumn::LabelAlt);
    const char alt = cif::is_null(altText) ? ' ' : cif::as_string(altText).c_str()[0];

    // One full-identifier entry per run of rows of one residue.
    if (currentEntry < 0 || !sameResidue(previous, r)) {
      FullResidueId id;
      id.chain = chain;
      id.resName = comp;
      id.resNo = seq;
      id.fitsPdb = chain.size() <= 2 && comp.size() <= 3 && fitsPdbNumber(seq);
      currentEntry = FullResidueIds::add(std::move(id));
      ResidueLabels labels;
      for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = cell(r, residueLabelColumns[k]);
      // Labels are stored under the entry number that add returned, so the vector grows as far as
      // that number requires.
      if (residueLabels_.size() <= static_cast<std::size_t>(currentEntry))
        residueLabels_.resize(static_cast<std::size_t>(currentEntry) + 1);
      residueLabels_[static_cast<std::size_t>(currentEntry)] = std::move(labels);
    }
    previous = r;

    // parse gave every number that does not fit an alias under this same chain and number, so at
    // finds it.
    const long pdbSeq = fitsPdbNumber(seq) ? seq : numberAlias_.at({chain, seq});
    char serial[8], resSeq[8];
    const long atomId = parseLong(cif::as_string(cell(r, SiteColumn::Id)), 0);
    hy36encode(5, static_cast<int>(atomId), serial);
    hy36encode(4, static_cast<int>(pdbSeq), resSeq);
    const int charge = static_cast<int>(parseLong(cif::as_string(cell(r, SiteColumn::Charge)), 0));
    // The PDB form puts the digit before the sign: 2 becomes "2+" and -1 becomes "1-". Zero and
    // charges of two digits leave the field blank.
    char chargeText[4] = "  ";
    if (charge != 0 && std::abs(charge) < 10) {
      chargeText[0] = static_cast<char>('0' + std::abs(charge));
      chargeText[1] = charge > 0 ? '+' : '-';
    }
    const bool het = cif::as_string(cell(r, SiteColumn::Group)) == "HETATM";

    PDB rec(het ? PDB::HETATM : PDB::ATOM);
    PDB::Atom& a = rec.atom;
    putField(a.serial, serial, 5);
    putNames(a, chain, comp, resSeq, iCode, name, alt, element);
    putField(a.charge, chargeText, 2);
    // as_number ignores a standard uncertainty in parentheses, so "1.234(5)" reads as 1.234. Null
    // values take the default given: 0 here, but 1 for the occupancy.
    rec.atom.xyz[0] = cif::as_number(cell(r, SiteColumn::X), 0.0);
    rec.atom.xyz[1] = cif::as_number(cell(r, SiteColumn::Y), 0.0);
    rec.atom.xyz[2] = cif::as_number(cell(r, SiteColumn::Z), 0.0);
    rec.atom.occupancy = cif::as_number(cell(r, SiteColumn::Occupancy), 1.0);
    rec.atom.tempFactor = cif::as_number(cell(r, SiteColumn::BIso), 0.0);
    auto made = std::make_unique<PDBrec>(rec);
    made->fullId(currentEntry);
    if (made->hasFlag(PDBrec::NAME_MODIFIED)) ++Tally._ambigNamesMarked;
    // The pointer has to be taken before the record is moved into the list, which then owns it.
    // made_ and madeRows_ grow together, so one index serves both.
    made_.push_back(made.get());
    madeRows_.push_back(static_cast<int>(r));
    records.push_back(std::move(made));
  }
}

// Gives "?" for a column not among residueLabelColumns and for an entry number that has no labels.
const std::string& MmcifAtomSites::residueLabel(int fullId, SiteColumn c) const {
  for (std::size_t k = 0; k < residueLabelColumns.size(); ++k)
    if (residueLabelColumns[k] == c && fullId >= 0 &&
        static_cast<std::size_t>(fullId) < residueLabels_.size())
      return residueLabels_[static_cast<std::size_t>(fullId)][k];
  return nullValue();
}

// The output asks in list order, and the pass keeps the input records in the
// order they were made: new records are only inserted between them, and only
// trimming erases any (it adds none).  So the answer is at the cursor, or, when
// trimming, a little further on.
int MmcifAtomSites::rowOf(const PDBrec* rec) const {
  // A match moves the cursor on, so asking twice for the same record does not give its row twice.
  // A record added by the pass matches nothing and leaves the cursor where it is.
  if (cursor_ < made_.size() && made_[cursor_] == rec) return madeRows_[cursor_++];
  if (!RemoveHydrogens) return -1;
  // Passes over erased records: with the cursor at 3 and records 3 and 4 trimmed, asking for
  // record 5 returns its row and sets the cursor to 6. A failed search leaves the cursor
  // unchanged.
  for (std::size_t k = cursor_; k < made_.size(); ++k) {
    if (made_[k] == rec) {
      cursor_ = k + 1;
      return madeRows_[k];
    }
  }
  return -1;
}

// Goes through the rows of all models in file order, testing chain, residue name and number in
// turn, and describes the first that does not fit; an empty result means that all do.
std::string MmcifAtomSites::firstIdentifierBeyondPdb() const {
  const std::size_t rows = values_.size() / tags_.size();
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string chain = text(r, SiteColumn::AuthAsym, SiteColumn::LabelAsym);
    if (chain.size() > 2) return "chain name \"" + chain + "\"";
    const std::string comp = text(r, SiteColumn::AuthComp, SiteColumn::LabelComp);
    if (comp.size() > 3) return "residue name \"" + comp + "\"";
    const std::string seq = text(r, SiteColumn::AuthSeq, SiteColumn::LabelSeq);
    if (!fitsPdbNumber(parseLong(seq, 0))) return "residue number \"" + seq + "\"";
  }
  return {};
}
