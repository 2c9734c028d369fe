#include "model/ResBlk.h"

#include <cctype>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>

#include "toolclasses/RunSettings.h"
#include "toolclasses/ThreadMessages.h"

namespace {

bool isAtomRecord(const PDBrec& r) { return r.isAtom(); }

// Records that describe an atom already in the block (standard deviations,
// anisotropic temperature factors): they follow their atom and stay in the
// residue, but are not atoms themselves.
bool isAtomAnnex(const PDBrec& r) {
  const PDB::RecordType t = r.type();
  return t == PDB::SIGATM || t == PDB::ANISOU || t == PDB::SIGUIJ;
}

// Whether r, met after the residue's first atom, still belongs to the residue.
bool continuesResidue(const PDBrec& r, const PDBrec& first) {
  return (isAtomRecord(r) || isAtomAnnex(r)) && sameres(r, first);
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Deuterium names of hydrogen-element atoms are indexed as the hydrogen names
// the plans use.  A D in the first column stands for the element unless the
// name continues with D or H and has a blank further on (a two-letter name of
// its own); a D in the second column after a non-H first column is the element
// letter of a name such as " D" or "1DZ".
void deuteriumToHydrogen(std::string& key) {
  auto at = [&key](std::size_t i) { return i < key.size() ? key[i] : '\0'; };
  // Beyond the end of the name counts as not blank.
  auto blankAt = [&key](std::size_t i) { return i < key.size() && key[i] == ' '; };

  if (at(0) == 'D') {
    if (at(1) == 'D' || at(1) == 'H') {
      if (!blankAt(2) && !blankAt(3)) key[0] = 'H';
    } else {
      key[0] = 'H';
    }
  } else if (at(0) == 'H') {
    // already a hydrogen name
  } else if (at(1) == 'D') {
    key[1] = 'H';
  }
}

// Residue-specific renamings, the first that applies.
void renameAlternativeNames(std::string& key, const char* resName) {
  if (std::strcmp(resName, "NH2") == 0 && (key == "1H" || key == "2H")) {
    key += 'N';  // amide hydrogens of an NH2 cap
  } else if (key == "2OXT") {
    key = " O";
  } else if (key == " NT") {
    key = " N";
  } else if (key.size() >= 4 && key[0] == ' ' && key[1] == 'A' &&
             (key[2] == 'D' || key[2] == 'E')) {
    // Ambiguous amide atom of an Asn (AD1, AD2) or Gln (AE1, AE2), whatever the
    // residue is called (ASX and GLX too): ending in 1 it is the oxygen, in 2 the
    // nitrogen.  Only heavy-atom names, which start with a blank, are meant:
    // heme and other het groups have hydrogens such as HAD1 that are no amide atoms.
    if (key[3] == '1') {
      key[1] = 'O';
    } else if (key[3] == '2') {
      key[1] = 'N';
    }
  }
}

// Two lines on standard error, naming the residues by their first records.
void warnChainBreak(const PDBrec& a, const PDBrec& b, const char* what) {
  auto code = [](char c) { return c == '\0' ? ' ' : c; };
  // In one piece: standard error writes every insertion at once.
  std::ostringstream text;
  text << "*WARNING*: Residues " << a.resname() << " " << a.resno() << code(a.insCode())
       << " and " << b.resname() << " " << b.resno() << code(b.insCode()) << " in chain "
       << a.chain() << what << "\n"
       << std::string(11, ' ') << " and will be treated as a chain break\n";
  threadMessages() << text.str() << std::flush;
}

}  // namespace

// ---------------------------------------------------------------------------
// Residue identity and atom keys

bool sameres(const PDBrec& a, const PDBrec& b) {
  if (std::strcmp(a.resname(), b.resname()) != 0 || a.insCode() != b.insCode() ||
      std::strcmp(a.chain(), b.chain()) != 0) {
    return false;
  }
  // The same number text is the same number; other texts are decoded.
  return std::strcmp(a.resSeq(), b.resSeq()) == 0 || a.resno() == b.resno();
}

std::string fixupAtomKey(const PDBrec& rec) {
  std::string key(rec.atomname(), std::strlen(rec.atomname()));
  if (key.size() > 4) key.resize(4);
  for (char& c : key) c = upper(c);
  if (rec.elem().atomicNumber() == 1) deuteriumToHydrogen(key);
  renameAlternativeNames(key, rec.resname());
  return key;
}

// ---------------------------------------------------------------------------
// Building a block

ResBlk::ResBlk(PDBrecList& records, PDBrecList::iterator& pos) : _insertPtr(pos) {
  // Records before the residue's first atom belong to this block's range only.
  while (pos != records.end() && !isAtomRecord(**pos)) {
    _insertPtr = pos;
    ++pos;
  }
  if (pos == records.end()) return;  // no atoms: _insertPtr is the last record

  _firstRec = **pos;
  index(pos->get());
  _insertPtr = pos;
  ++pos;

  while (pos != records.end()) {
    PDBrec& r = **pos;
    if (r.verbatimText()) {
      // An atom line that could not be read, kept as text: the residue goes on as
      // if it were absent, and new hydrogens still follow the residue's atoms.
      ++pos;
      continue;
    }
    if (!continuesResidue(r, _firstRec)) break;
    if (isAtomRecord(r)) index(&r);
    _insertPtr = pos;
    ++pos;
  }
}

const PDBrec* ResBlk::passOver(const PDBrecList& records, PDBrecList::const_iterator& pos) {
  while (pos != records.end() && !isAtomRecord(**pos)) ++pos;
  if (pos == records.end()) return nullptr;
  const PDBrec* first = pos->get();
  for (++pos; pos != records.end(); ++pos) {
    const PDBrec& r = **pos;
    if (!r.verbatimText() && !continuesResidue(r, *first)) break;
  }
  return first;
}

void ResBlk::index(PDBrec* rec) { add(fixupAtomKey(*rec), rec); }

void ResBlk::add(const std::string& key, PDBrec* rec) {
  // emplace on a multimap puts an equal key after the existing ones.
  _atomIndex.emplace(key, rec);
  const bool neighbours = !key.empty() && (key[0] == '-' || key[0] == '+');
  if (!neighbours && rec->elem().isHydrogen()) _ownHydrogens.push_back(rec);
}

void ResBlk::get(std::string_view key, std::list<PDBrec*>& out) const {
  auto [first, last] = _atomIndex.equal_range(key);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
}

bool ResBlk::contains(std::string_view key) const {
  return _atomIndex.find(key) != _atomIndex.end();
}

// ---------------------------------------------------------------------------
// Chain connectivity

bool isConnected(const ResBlk* a, const ResBlk* b) {
  if (a == nullptr || b == nullptr) return false;

  std::list<PDBrec*> carbons;
  std::list<PDBrec*> nitrogens;
  a->get(" C", carbons);
  b->get(" N", nitrogens);
  if (carbons.empty() || nitrogens.empty()) return false;

  const PDBrec& c = *carbons.front();
  const PDBrec& n = *nitrogens.front();
  if (std::strcmp(c.chain(), n.chain()) != 0) return false;

  // A peptide C-N bond is 1.33 angstrom; GapWidth sets how far from 1.4 a
  // distance may stray before the chain is taken to break.
  const double d = distance2(c.loc(), n.loc());
  const double lo = 1.4 - GapWidth;
  const double hi = 1.4 + GapWidth;
  if (d > lo && d < hi) return true;

  if (d > hi) {
    warnChainBreak(a->firstRec(), b->firstRec(), " appear unbonded ");
  } else if (d < lo) {
    warnChainBreak(a->firstRec(), b->firstRec(), " are too close together ");
  }
  return false;
}
