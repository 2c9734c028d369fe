/*
 * Gathers the atoms of the passes as one flat array of cell strings, row after row, and puts it
 * into a gemmi document as the _atom_site loop. The column layout is settled once at the start and
 * shared by the rows, so a cell lies at its row's start plus the column's position. Ids count on
 * across models, and a map from old to new ids, filled while atoms are added, is applied to the
 * anisotropic loop when the document is written. PDB text has to be converted before atoms are
 * added, because it supplies their labels and switches the id map on. Writing moves the cells out,
 * so it comes last and once.
 */
#include "hapsel/MmcifOutput.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>
#include <sstream>

#include <gemmi/cifdoc.hpp>
#include <gemmi/numb.hpp>
#include <gemmi/to_cif.hpp>

#include "hapsel/MmcifAtomSites.h"
#include "hapsel/PdbToMmcif.h"

namespace cif = gemmi::cif;

namespace {

constexpr const char* ReportTag = "_hapsel_report.line";
// Two blanks, because the record name USER is padded to the six columns of a PDB record name.
constexpr const char* UserModPrefix = "USER  MOD";
constexpr const char* AnisotropIdTag = "_atom_site_anisotrop.id";

// The columns that describe the atom itself rather than its residue: every
// output has them, whether the input gave them or not.
bool atomLevel(SiteColumn c) {
  switch (c) {
    case SiteColumn::Id: case SiteColumn::TypeSymbol: case SiteColumn::X: case SiteColumn::Y:
    case SiteColumn::Z: case SiteColumn::Occupancy: case SiteColumn::BIso:
      return true;
    default:
      // Atom names, alternate location and charge land here as well: with mmCIF input they are
      // written only if the input has the column.
      return false;
  }
}

// The atom-site rows of a large structure take some hundred megabytes, touched
// once each: backing them by huge pages saves most of the page faults.
void adviseHugePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t HugePage = 2u << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // The start is rounded up and the end down, so only whole huge pages inside the buffer are
  // named. A buffer from 3 MiB to 9 MiB gives 4 to 8 MiB.
  const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(HugePage - 1);
  // A buffer without one whole huge page is skipped; the unsigned difference could otherwise wrap.
  // The call is a hint, so its result is not needed.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::string trimmed(const char* s) {
  std::string t = s;
  const std::size_t first = t.find_first_not_of(' ');
  // Empty or all blank: substr would throw on a start of npos.
  if (first == std::string::npos) return {};
  const std::size_t last = t.find_last_not_of(' ');
  return t.substr(first, last - first + 1);
}

std::string orNull(std::string s, const char* null = "?") {
  // The null mark stays outside quote(), since a quoted question mark is text in CIF and not an
  // unknown value.
  return s.empty() ? std::string(null) : cif::quote(std::move(s));
}

// A number with a fixed count of decimals, as printf's %.Nf writes it for the
// values of a structure (the formatting cost matters on large structures).
std::string fixed(double v, int decimals) {
  // Indexed by decimals, which must therefore be 0 to 4.
  static const double scale[] = {1, 10, 100, 1000, 10000};
  const double scaled = v * scale[decimals];
  // Written as a negated test so that NaN takes this branch too, along with infinities. Below 9e15
  // a double still holds every integer exactly and llround cannot overflow.
  if (!(std::fabs(scaled) < 9e15)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
  }
  long long n = std::llround(scaled);
  // The sign is taken after rounding, so -0.0004 with three decimals comes out as 0.000 without a
  // minus.
  const bool negative = n < 0;
  if (negative) n = -n;
  char digits[32];
  int len = 0;
  // Digits are produced last one first and reversed at the end: -1.5 with three decimals is n =
  // 1500, collected as 0, 0, 5, point, 1, minus, and read backwards as -1.500.
  for (int d = 0; d < decimals; ++d) {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (decimals > 0) digits[len++] = '.';
  // Runs at least once, so a value below one keeps its leading zero (0.25, not .25).
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (negative) digits[len++] = '-';
  std::string out(static_cast<std::size_t>(len), ' ');
  for (int i = 0; i < len; ++i) out[static_cast<std::size_t>(i)] = digits[len - 1 - i];
  return out;
}

std::string altText(char alt) {
  return alt == ' ' || alt == '\0' ? std::string(".") : cif::quote(std::string(1, alt));
}

// The formal charge of a record's charge columns ("1+", " -", "2-").
std::string chargeText(const char* label) {
  const std::string t = trimmed(label);
  if (t.empty()) return "0";
  // A sign without a digit counts as one: " -" gives -1 and "2-" gives -2.
  int magnitude = 1;
  for (char c : t)
    if (c >= '1' && c <= '9') magnitude = c - '0';
  const bool negative = t.find('-') != std::string::npos;
  return std::to_string(negative ? -magnitude : magnitude);
}

std::string elementSymbol(const PDBrec& r) {
  std::string e = trimmed(r.elementLabel());
  // The record's element columns come first; the name of its assigned element is used only when
  // they are blank.
  if (e.empty()) e = trimmed(r.elem().name().c_str());
  return e.empty() ? std::string("?") : e;
}

}  // namespace

MmcifOutput& pendingMmcifOutput() {
  static MmcifOutput output;
  return output;
}

MmcifOutput::MmcifOutput() = default;
// Defined here, where ConvertedPdb is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
MmcifOutput::~MmcifOutput() = default;

void MmcifOutput::start(MmcifAtomSites* input) {
  started_ = true;
  input_ = input;
  converted_.reset();
  column_.assign(static_cast<int>(SiteColumn::Count), -1);
  if (input_) {
    keepIdMap_ = input_->block().find_loop_item(AnisotropIdTag) != nullptr &&
                 input_->column(SiteColumn::Id) >= 0;
    // The input's columns come first and in their own order, so addAtom can copy an input row
    // across by index.
    tags_ = input_->tags();
    // About as many hydrogens as heavy atoms are added.
    values_.reserve(2 * input_->rowCount() * (tags_.size() + 2));
    // Has to follow the reserve and come before the cells are first written, as the advice is
    // meant for pages not yet touched.
    adviseHugePages(values_.data(), values_.capacity() * sizeof(std::string));
  }
  appended_.assign(static_cast<int>(SiteColumn::Count), false);
  for (int c = 0; c < static_cast<int>(SiteColumn::Count); ++c) {
    const SiteColumn col = static_cast<SiteColumn>(c);
    const int have = input_ ? input_->column(col) : -1;
    if (have >= 0) {
      column_[c] = have;
    } else if (input_ && !atomLevel(col)) {
      // A residue label the input does not give is left out of the output too.
      column_[c] = -1;
    } else {
      appended_[c] = input_ != nullptr;
      // The position is read before the tag is added. An input of 18 columns without occupancy and
      // B factor gets them at 18 and 19, and rows become 20 cells wide.
      column_[c] = static_cast<int>(tags_.size());
      tags_.push_back(std::string("_atom_site.") + siteColumnName(static_cast<SiteColumn>(c)));
    }
  }
}

void MmcifOutput::convertPdbText(const std::string& pdbText, const std::string& inputName) {
  auto converted = std::make_unique<ConvertedPdb>();
  std::string problem;
  // The result is kept only on success. After a failure converted_ stays null, so addAtom uses the
  // plain PDB identifiers and write builds a fresh document.
  if (!convertPdbToMmcif(pdbText, *converted, problem)) {
    std::cerr << "hapsel: warning: the records of " << inputName
              << " cannot be converted to mmCIF (" << problem
              << "); only the atoms and the report are written" << std::endl;
    return;
  }
  converted_ = std::move(converted);
  keepIdMap_ = converted_->hasAnisotrop;
}

void MmcifOutput::addSummary(const std::string& pdbLines) {
  std::istringstream lines(pdbLines);
  std::string line;
  // Lines that do not begin with the prefix, empty ones included, are dropped.
  while (std::getline(lines, line))
    if (line.compare(0, std::strlen(UserModPrefix), UserModPrefix) == 0) report_.push_back(line);
}

void MmcifOutput::addAtom(const PDBrec& r, int modelNumber) {
  const std::size_t width = tags_.size();
  const std::size_t base = values_.size();
  // Every cell starts as unknown, so a column nothing sets below still holds a valid value.
  values_.resize(base + width, std::string(1, '?'));
  std::string* row = values_.data() + base;
  auto set = [&](SiteColumn c, std::string v) {
    // Values for a column left out of the output are silently dropped, so callers need not test
    // for it.
    const int at = column_[static_cast<int>(c)];
    if (at >= 0) row[at] = std::move(v);
  };
  const int inputRow = input_ ? input_->rowOf(&r) : -1;
  const std::string name = trimmed(r.atomname());

  if (inputRow >= 0) {
    // An input atom: its row as read, with what the pass changed.
    for (std::size_t c = 0; c < input_->width(); ++c)
      row[c] = input_->takeValue(static_cast<std::size_t>(inputRow), c);
    // Reads the cell as it now stands in the row, in CIF spelling with any quotes. The reference
    // points into the row, so setting that column changes what it shows.
    auto original = [&](SiteColumn c) -> const std::string& {
      static const std::string missing = "?";
      const int at = column_[static_cast<int>(c)];
      return at < 0 ? missing : row[static_cast<std::size_t>(at)];
    };
    // The author name is compared when present, otherwise the label name. as_string removes
    // quotes, so a quoted O5' equals the record's O5' and the cell stays as read.
    const bool haveAuthName = input_->column(SiteColumn::AuthAtom) >= 0;
    if (cif::as_string(original(haveAuthName ? SiteColumn::AuthAtom : SiteColumn::LabelAtom)) != name) {
      set(SiteColumn::LabelAtom, orNull(name));
      set(SiteColumn::AuthAtom, orNull(name));
    }
    const std::string& altOriginal = original(SiteColumn::LabelAlt);
    // Both CIF null marks count as a blank code, so an atom without an alternate location is not
    // rewritten.
    const char altBefore = cif::is_null(altOriginal) ? ' ' : cif::as_string(altOriginal).c_str()[0];
    const char altNow = r.alt() == '\0' ? ' ' : r.alt();
    if (altBefore != altNow) set(SiteColumn::LabelAlt, altText(altNow));
    const SiteColumn xyz[] = {SiteColumn::X, SiteColumn::Y, SiteColumn::Z};
    // Values are compared as numbers, not text: 12.5 in the input equals 12.500 and keeps its
    // spelling, while a moved coordinate is written with three decimals.
    const double now[] = {r.x(), r.y(), r.z()};
    for (int k = 0; k < 3; ++k)
      if (cif::as_number(original(xyz[k]), 0.0) != now[k]) set(xyz[k], fixed(now[k], 3));
    // An appended column is filled regardless, because its "?" reads as 1.0 here and a full
    // occupancy would otherwise stay unknown.
    if (appended_[static_cast<int>(SiteColumn::Occupancy)] ||
        cif::as_number(original(SiteColumn::Occupancy), 1.0) != r.occupancy())
      set(SiteColumn::Occupancy, fixed(r.occupancy(), 2));
    // B factor and element are filled in only for a new column; an existing cell stays as read.
    if (appended_[static_cast<int>(SiteColumn::BIso)]) set(SiteColumn::BIso, fixed(r.tempFactor(), 2));
    if (appended_[static_cast<int>(SiteColumn::TypeSymbol)]) set(SiteColumn::TypeSymbol, elementSymbol(r));
  } else {
    if (input_ != nullptr && r.fullId() >= 0) {
      for (SiteColumn c : residueLabelColumns)
        if (input_->column(c) >= 0) set(c, input_->residueLabel(r.fullId(), c));
    } else {
      // Identifiers from the PDB record.
      set(SiteColumn::Group, r.type() == PDB::HETATM ? "HETATM" : "ATOM");
      const std::string chain = trimmed(r.chain());
      const std::string comp = trimmed(r.resname());
      set(SiteColumn::LabelComp, orNull(comp));
      set(SiteColumn::AuthComp, orNull(comp));
      set(SiteColumn::LabelAsym, orNull(chain));
      set(SiteColumn::AuthAsym, orNull(chain));
      set(SiteColumn::LabelSeq, ".");
      set(SiteColumn::AuthSeq, std::to_string(r.resno()));
      const char ins = r.insCode();
      set(SiteColumn::InsCode, ins == ' ' || ins == '\0' ? std::string("?") : cif::quote(std::string(1, ins)));
      set(SiteColumn::Model, std::to_string(modelNumber));
      if (converted_) {
        // The converted document's chain, entity and sequence position of the
        // residue, and the id its anisotropic displacements name the atom by.
        const std::string residue = ConvertedPdb::residueKey(
            std::to_string(modelNumber), chain, std::to_string(r.resno()),
            ins == ' ' || ins == '\0' ? std::string() : std::string(1, ins), comp);
        // When the residue is not found, the labels set above from the PDB record remain.
        if (const ConvertedPdb::ResidueLabels* labels = converted_->residue(residue)) {
          set(SiteColumn::LabelAsym, labels->asym);
          set(SiteColumn::LabelEntity, labels->entity);
          set(SiteColumn::LabelSeq, labels->seq);
        }
        const char alt = r.alt();
        const std::string* inputId = converted_->atomId(ConvertedPdb::atomKey(
            residue, name, alt == ' ' || alt == '\0' ? std::string() : std::string(1, alt)));
        // nextId_ has not advanced yet, so this is the id the row receives below.
        if (inputId && keepIdMap_) newIdOf_.emplace(*inputId, std::to_string(nextId_));
      }
    }
    set(SiteColumn::TypeSymbol, elementSymbol(r));
    set(SiteColumn::LabelAtom, orNull(name));
    set(SiteColumn::AuthAtom, orNull(name));
    set(SiteColumn::LabelAlt, altText(r.alt()));
    set(SiteColumn::X, fixed(r.x(), 3));
    set(SiteColumn::Y, fixed(r.y(), 3));
    set(SiteColumn::Z, fixed(r.z(), 3));
    set(SiteColumn::Occupancy, fixed(r.occupancy(), 2));
    set(SiteColumn::BIso, fixed(r.tempFactor(), 2));
    set(SiteColumn::Charge, chargeText(r.chargeLabel()));
  }
  std::string id = std::to_string(nextId_++);
  // The old id must be read from the row before the new one overwrites it. keepIdMap_ is set for
  // mmCIF input only if that input has an id column, so the position is valid.
  if (inputRow >= 0 && keepIdMap_) {
    const int at = column_[static_cast<int>(SiteColumn::Id)];
    newIdOf_.emplace(row[at], id);
  }
  set(SiteColumn::Id, std::move(id));
}

void MmcifOutput::addPass(const PDBrecList& records, int modelNumber) {
  for (const auto& r : records) {
    // Skipped records take no id and never enter the id map, which is what later drops their
    // displacements.
    if (!r->valid()) continue;
    if (r->isAtom()) {
      addAtom(*r, modelNumber);
    } else if (r->type() == PDB::HEADER && blockName_ == "hapsel") {
      // The first HEADER with an id code names the block; later ones no longer find the default
      // name.
      const std::string code = trimmed(r->record().header.idCode);
      if (!code.empty()) blockName_ = code;
    } else if (r->type() != PDB::ATOM && r->type() != PDB::HETATM) {
      const char* text = r->record().chars();
      if (std::strncmp(text, UserModPrefix, std::strlen(UserModPrefix)) == 0) report_.push_back(text);
    }
  }
}

void MmcifOutput::write(std::ostream& out) {
  cif::Document fresh;
  cif::Block* block = nullptr;
  cif::Document* doc = nullptr;
  std::size_t sitesItem = 0;
  if (input_) {
    doc = &input_->document();
    block = &input_->block();
    sitesItem = input_->atomSiteItem();
  } else if (converted_) {
    doc = &converted_->document;
    block = &doc->blocks.at(0);
    block->name = blockName_;
    sitesItem = converted_->atomSiteItem;
    // Without an atom-site item at the noted position, an empty loop is appended to take the rows.
    if (sitesItem >= block->items.size() || !block->items[sitesItem].has_prefix("_atom_site.")) {
      sitesItem = block->items.size();
      block->items.emplace_back(cif::LoopArg{});
    }
  } else {
    fresh.blocks.emplace_back(blockName_);
    doc = &fresh;
    block = &fresh.blocks.back();
    block->items.emplace_back(cif::LoopArg{});
  }
  // Taken after the appends above, since adding an item may move the others; it must not be used
  // once the report is pushed.
  cif::Item& sites = block->items[sitesItem];
  sites = cif::Item(cif::LoopArg{});
  sites.loop.tags = tags_;
  sites.loop.values = std::move(values_);

  // Anisotropic displacements name their atoms by id: they follow the
  // renumbering, and those of removed atoms go with them.
  if (keepIdMap_) renumberAnisotrop(*block);

  // A report from an earlier run is replaced by this run's.
  for (cif::Item& item : block->items)
    if (item.has_prefix("_hapsel_report.")) item.erase();
  // Added to the block only when it has lines, because a CIF loop needs at least one value.
  cif::Item report(cif::LoopArg{});
  report.loop.tags.push_back(ReportTag);
  for (const std::string& line : report_) report.loop.values.push_back(cif::quote(line));
  if (!report.loop.values.empty()) block->items.push_back(std::move(report));

  // One write of the whole text: standard output is slow for many small writes.
  std::ostringstream text;
  cif::write_cif_to_stream(text, *doc, cif::Style::Pdbx);
  const std::string whole = std::move(text).str();
  out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
}

void MmcifOutput::renumberAnisotrop(gemmi::cif::Block& block) const {
  cif::Item* item = nullptr;
  for (cif::Item& candidate : block.items)
    if (candidate.type == cif::ItemType::Loop && candidate.has_prefix("_atom_site_anisotrop."))
      item = &candidate;
  if (item == nullptr) return;  // a single row written as pairs is left as it is
  cif::Loop& loop = item->loop;
  const int idColumn = loop.find_tag(AnisotropIdTag);
  if (idColumn < 0) return;
  const std::size_t width = loop.width();
  std::vector<std::string> kept;
  kept.reserve(loop.values.size());
  for (std::size_t row = 0; row < loop.length(); ++row) {
    // Ids are matched as text, exactly as spelled in the atom-site rows. A row without a match
    // belongs to an atom that was not written, such as one of a model left out of the run.
    auto found = newIdOf_.find(loop.values[row * width + static_cast<std::size_t>(idColumn)]);
    if (found == newIdOf_.end()) continue;
    for (std::size_t c = 0; c < width; ++c)
      kept.push_back(static_cast<int>(c) == idColumn ? found->second
                                                     : std::move(loop.values[row * width + c]));
  }
  // Replaced only after the loop, which reads its row count and cells from the old values.
  loop.values = std::move(kept);
  if (loop.values.empty()) item->erase();
}
