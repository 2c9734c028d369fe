#include "chem/ElementInfo.h"

#include <array>
#include <cstring>
#include <iostream>
#include <string>

#include "chem/StdResXtraInfo.h"
#include "toolclasses/ThreadMessages.h"

// ---------------------------------------------------------------------------
// ElementInfo handle

namespace {

// The representation shared by every default-constructed handle; permanent.
ElementInfo::ElementInfoRep* unknownRep() {
  static ElementInfo::ElementInfoRep* const rep = new ElementInfo::ElementInfoRep{
      1, 0, "?", "unknown", 0.0f, 0.0f, 0.0f, "magenta", 0, true};
  return rep;
}

}  // namespace

ElementInfo::ElementInfo() : _rep(unknownRep()) {}

ElementInfo::ElementInfo(int atomicNumber, std::string name, std::string fullName,
                         float explicitHRadius, float implicitHRadius,
                         float covalentRadius, std::string color, int flags)
    : _rep(new ElementInfoRep{1, atomicNumber, std::move(name), std::move(fullName),
                              explicitHRadius, implicitHRadius, covalentRadius,
                              std::move(color), flags}) {}

ElementInfo::ElementInfo(const ElementInfo& other) : _rep(other._rep) {
  if (!_rep->permanent) _rep->count.fetch_add(1, std::memory_order_relaxed);
}

ElementInfo& ElementInfo::operator=(const ElementInfo& other) {
  // First, so that self-assignment keeps the representation.
  if (!other._rep->permanent) other._rep->count.fetch_add(1, std::memory_order_relaxed);
  release();
  _rep = other._rep;
  return *this;
}

ElementInfo::~ElementInfo() { release(); }

void ElementInfo::release() {
  if (_rep->permanent) return;
  if (_rep->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _rep;
}

StandardElementTable& ElementInfo::StdElemTbl() {
  // Never destroyed: handles copied from its entries may outlive static objects.
  static StandardElementTable* const table = [] {
    auto* t = new StandardElementTable();
    t->LayoutTable();
    t->makeEntriesPermanent();
    return t;
  }();
  return *table;
}

ElementTable::~ElementTable() = default;

// ---------------------------------------------------------------------------
// The standard table

StandardElementTable::~StandardElementTable() = default;

void StandardElementTable::insert(int atomicNumber, const std::string& key,
                                  const std::string& fullName, float explicitHRadius,
                                  float implicitHRadius, float covalentRadius,
                                  const std::string& color, int flags) {
  if (_table.find(key) != _table.end()) return;  // the first entry of a key stays
  _table.emplace(key, ElementInfo(atomicNumber, key, fullName, explicitHRadius,
                                  implicitHRadius, covalentRadius, color, flags));
  if (explicitHRadius > _maxExplicitHRadius) _maxExplicitHRadius = explicitHRadius;
  if (implicitHRadius > _maxImplicitHRadius) _maxImplicitHRadius = implicitHRadius;
  if (covalentRadius > _maxCovalentRadius) _maxCovalentRadius = covalentRadius;
}

void StandardElementTable::makeEntriesPermanent() {
  for (auto& [key, e] : _table) e._rep->permanent = true;
}

namespace {

struct ElementRow {
  int atomicNumber;
  const char* key;
  const char* fullName;
  float explicitHRadius;  // van der Waals radius with explicit hydrogens
  float implicitHRadius;  // united-atom radius
  float covalentRadius;
  const char* color;
  int flags;
};

// The atom types, in the order they are entered.  The pseudo-types come first,
// then the hydrogen types of hydrogen building, the common organic elements with
// their refined types (aromatic carbon, carbonyl carbon, acceptor nitrogen), the
// halogens, the metals met in protein structures and the rest of the elements.
// Some full names carry old spellings that appear in messages as they are.
const ElementRow kElementRows[] = {
    {  0, "?", "unknown", 1.0f, 0.0f, 0.0f, "magenta", 0},
    {  0, "ignore", "ignore", 0.0f, 0.0f, 0.0f, "magenta", ElementInfo::IGNORE},
    {  1, "H", "hydrogen", 1.17f, 0.0f, 0.3f, "grey", 0},
    {  1, "Har", "hydrogen(aromatic)", 1.0f, 0.0f, 0.3f, "grey", 0},
    {  1, "Hpol", "hydrogen(polar)", 1.0f, 0.0f, 0.3f, "grey", ElementInfo::DONOR_H},
    {  1, "Ha+p", "hydrogen(aromatic&polar)", 1.0f, 0.0f, 0.3f, "grey", ElementInfo::DONOR_H},
    {  1, "HOd", "hydrogen(omnidirectional)", 1.0f, 0.0f, 0.3f, "grey", ElementInfo::DONOR_H | ElementInfo::OMNIDIRECTIONAL_H},
    {  6, "C", "carbon", 1.75f, 1.9f, 0.77f, "white", 0},
    {  6, "Car", "carbon(aromatic)", 1.75f, 1.9f, 0.77f, "white", ElementInfo::ACCEPTOR},
    {  6, "C=O", "carbon(carbonyl)", 1.65f, 1.8f, 0.77f, "white", 0},
    {  7, "N", "nitrogen", 1.55f, 1.7f, 0.7f, "sky", 0},
    {  7, "Nacc", "nitrogen(acceptor)", 1.55f, 1.7f, 0.7f, "sky", ElementInfo::ACCEPTOR},
    {  8, "O", "oxygen", 1.4f, 1.5f, 0.66f, "red", ElementInfo::ACCEPTOR},
    { 15, "P", "phosphorus", 1.8f, 1.8f, 1.1f, "pink", 0},
    { 16, "S", "sulfur", 1.8f, 1.9f, 1.04f, "yellow", ElementInfo::ACCEPTOR},
    { 33, "As", "arsnic", 2.0f, 2.1f, 1.21f, "grey", 0},
    { 34, "Se", "selenium", 1.9f, 2.0f, 1.17f, "green", 0},
    {  9, "F", "fluorine", 1.3f, 1.3f, 0.58f, "green", ElementInfo::ACCEPTOR},
    { 17, "Cl", "chlorine", 1.77f, 1.77f, 0.99f, "green", ElementInfo::ACCEPTOR},
    { 35, "Br", "bromine", 1.95f, 1.95f, 1.14f, "brown", ElementInfo::ACCEPTOR},
    { 53, "I", "iodine", 2.1f, 2.1f, 1.33f, "brown", ElementInfo::ACCEPTOR},
    {  3, "Li", "lithium", 0.6f, 0.6f, 1.34f, "grey", ElementInfo::METALLIC},
    { 11, "Na", "sodium", 0.95f, 0.95f, 1.69f, "grey", ElementInfo::METALLIC},
    { 13, "Al", "aluminum", 0.5f, 0.5f, 1.24f, "grey", ElementInfo::METALLIC},
    { 19, "K", "potassium", 1.33f, 1.33f, 2.07f, "grey", ElementInfo::METALLIC},
    { 12, "Mg", "magnesium", 0.65f, 0.65f, 1.39f, "grey", ElementInfo::METALLIC},
    { 20, "Ca", "calcium", 0.99f, 0.99f, 1.73f, "grey", ElementInfo::METALLIC},
    { 25, "Mn", "manganese", 0.8f, 0.8f, 1.54f, "grey", ElementInfo::METALLIC},
    { 26, "Fe", "iron", 0.74f, 0.74f, 1.48f, "grey", ElementInfo::METALLIC},
    { 27, "Co", "cobolt", 0.7f, 0.7f, 1.44f, "blue", ElementInfo::METALLIC},
    { 28, "Ni", "nickel", 0.66f, 0.66f, 1.4f, "grey", ElementInfo::METALLIC},
    { 29, "Cu", "copper", 0.72f, 0.72f, 1.46f, "orange", ElementInfo::METALLIC},
    { 30, "Zn", "zinc", 0.71f, 0.71f, 1.45f, "grey", ElementInfo::METALLIC},
    { 37, "Rb", "rubidium", 1.48f, 1.48f, 2.22f, "grey", ElementInfo::METALLIC},
    { 38, "Sr", "strontium", 1.1f, 1.1f, 1.84f, "grey", ElementInfo::METALLIC},
    { 42, "Mo", "molybdenum", 0.93f, 0.93f, 1.67f, "grey", ElementInfo::METALLIC},
    { 47, "Ag", "silver", 1.26f, 1.26f, 2.0f, "white", ElementInfo::METALLIC},
    { 48, "Cd", "cadmium", 0.91f, 0.91f, 1.65f, "grey", ElementInfo::METALLIC},
    { 49, "In", "indium", 0.81f, 0.81f, 1.55f, "grey", ElementInfo::METALLIC},
    { 55, "Cs", "cesium", 1.69f, 1.69f, 2.43f, "grey", ElementInfo::METALLIC},
    { 56, "Ba", "barium", 1.29f, 1.29f, 2.03f, "grey", ElementInfo::METALLIC},
    { 79, "Au", "gold", 1.1f, 1.1f, 1.84f, "gold", ElementInfo::METALLIC},
    { 80, "Hg", "mercury", 1.0f, 1.0f, 1.74f, "grey", ElementInfo::METALLIC},
    { 81, "Tl", "thallium", 1.44f, 1.44f, 2.18f, "grey", ElementInfo::METALLIC},
    { 82, "Pb", "lead", 0.84f, 0.84f, 1.58f, "grey", ElementInfo::METALLIC},
    { 23, "V", "vanadium", 0.79f, 0.79f, 1.53f, "grey", ElementInfo::METALLIC},
    { 24, "Cr", "chromium", 0.73f, 0.73f, 1.47f, "grey", ElementInfo::METALLIC},
    { 52, "Te", "tellurium", 0.97f, 0.97f, 1.71f, "grey", ElementInfo::METALLIC},
    { 62, "Sm", "samarium", 1.08f, 1.08f, 1.82f, "grey", ElementInfo::METALLIC},
    { 64, "Gd", "gadolinium", 1.05f, 1.05f, 1.79f, "grey", ElementInfo::METALLIC},
    { 70, "Yb", "ytterbium", 1.14f, 1.14f, 1.88f, "grey", ElementInfo::METALLIC},
    { 74, "W", "tungsten", 0.66f, 0.66f, 1.4f, "grey", ElementInfo::METALLIC},
    { 78, "Pt", "platinum", 0.63f, 0.63f, 1.37f, "grey", ElementInfo::METALLIC},
    { 92, "U", "unanium", 1.03f, 1.03f, 1.77f, "grey", ElementInfo::METALLIC},
    {  2, "He", "helium", 1.6f, 1.6f, 0.0f, "sky", 0},
    {  4, "Be", "beryllium", 0.31f, 0.31f, 0.9f, "grey", ElementInfo::METALLIC},
    {  5, "B", "boron", 0.2f, 0.2f, 0.86f, "grey", 0},
    { 10, "Ne", "neon", 1.6f, 1.6f, 0.0f, "pink", 0},
    { 14, "Si", "silicon", 2.1f, 2.1f, 1.17f, "grey", ElementInfo::METALLIC},
    { 18, "Ar", "argon", 1.89f, 1.89f, 0.0f, "orange", 0},
    { 21, "Sc", "scandium", 0.68f, 0.68f, 0.44f, "grey", ElementInfo::METALLIC},
    { 22, "Ti", "titanium", 0.75f, 0.75f, 1.49f, "grey", ElementInfo::METALLIC},
    { 31, "Ga", "gallium", 0.53f, 0.53f, 1.27f, "grey", ElementInfo::METALLIC},
    { 32, "Ge", "germanium", 0.6f, 0.6f, 1.34f, "grey", ElementInfo::METALLIC},
    { 36, "Kr", "krypton", 2.01f, 2.01f, 1.15f, "greentint", 0},
    { 39, "Y", "yttrium", 0.9f, 0.9f, 1.64f, "grey", ElementInfo::METALLIC},
    { 40, "Zr", "zirconium", 0.77f, 0.77f, 1.51f, "grey", ElementInfo::METALLIC},
    { 50, "Sn", "tin", 0.71f, 0.71f, 1.45f, "grey", ElementInfo::METALLIC},
    { 51, "Sb", "antimony", 2.2f, 2.2f, 1.41f, "grey", ElementInfo::METALLIC},
    { 54, "Xe", "xenon", 2.18f, 2.18f, 1.28f, "magenta", 0},
    { 57, "La", "lanthanum", 1.03f, 1.03f, 1.77f, "grey", ElementInfo::METALLIC},
    { 58, "Ce", "cerium", 0.87f, 0.87f, 1.61f, "grey", ElementInfo::METALLIC},
    { 87, "Fr", "francium", 1.94f, 1.94f, 2.68f, "grey", ElementInfo::METALLIC},
    { 88, "Ra", "radium", 1.62f, 1.62f, 2.36f, "grey", ElementInfo::METALLIC},
    { 90, "Th", "thorium", 1.08f, 1.08f, 1.82f, "grey", ElementInfo::METALLIC},
    { 41, "Nb", "niobium", 0.86f, 0.86f, 1.4f, "grey", ElementInfo::METALLIC},
    { 43, "Tc", "technetium", 0.71f, 0.71f, 1.25f, "grey", ElementInfo::METALLIC},
    { 44, "Ru", "ruthenium", 0.82f, 0.82f, 1.36f, "grey", ElementInfo::METALLIC},
    { 45, "Rh", "rhodium", 0.76f, 1.76f, 1.3f, "grey", ElementInfo::METALLIC},
    { 46, "Pd", "palladium", 1.05f, 1.05f, 1.59f, "grey", ElementInfo::METALLIC},
    { 59, "Pr", "praseodymium", 1.11f, 1.11f, 1.65f, "grey", ElementInfo::METALLIC},
    { 60, "Nd", "neodymium", 1.1f, 1.1f, 1.64f, "grey", ElementInfo::METALLIC},
    { 61, "Pm", "promethium", 1.15f, 1.15f, 1.89f, "grey", ElementInfo::METALLIC},
    { 63, "Eu", "europium", 1.31f, 1.31f, 1.85f, "grey", ElementInfo::METALLIC},
    { 65, "Tb", "terbium", 1.05f, 1.05f, 1.59f, "grey", ElementInfo::METALLIC},
    { 66, "Dy", "dysprosium", 1.05f, 1.05f, 1.59f, "grey", ElementInfo::METALLIC},
    { 67, "Ho", "holmium", 1.04f, 1.04f, 1.58f, "grey", ElementInfo::METALLIC},
    { 68, "Er", "erbium", 1.03f, 1.03f, 1.57f, "grey", ElementInfo::METALLIC},
    { 69, "Tm", "thulium", 1.02f, 1.02f, 1.56f, "grey", ElementInfo::METALLIC},
    { 71, "Lu", "lutetium", 1.02f, 1.02f, 1.56f, "grey", ElementInfo::METALLIC},
    { 72, "Hf", "hafnium", 0.85f, 0.85f, 1.46f, "grey", ElementInfo::METALLIC},
    { 73, "Ta", "tantalum", 0.86f, 0.86f, 1.4f, "grey", ElementInfo::METALLIC},
    { 75, "Re", "rhenium", 0.77f, 0.77f, 1.31f, "grey", ElementInfo::METALLIC},
    { 76, "Os", "osmium", 0.78f, 0.78f, 1.32f, "grey", ElementInfo::METALLIC},
    { 77, "Ir", "iridium", 0.8f, 0.8f, 1.34f, "grey", ElementInfo::METALLIC},
    { 83, "Bi", "bismuth", 1.17f, 1.17f, 1.71f, "grey", ElementInfo::METALLIC},
    { 84, "Po", "polonium", 0.99f, 0.99f, 1.53f, "grey", ElementInfo::METALLIC},
    { 85, "At", "astatine", 0.91f, 0.91f, 1.45f, "grey", ElementInfo::METALLIC},
    { 86, "Rn", "radon", 2.5f, 2.5f, 1.25f, "pinktint", 0},
    { 89, "Ac", "actinium", 1.3f, 1.3f, 2.0f, "grey", ElementInfo::METALLIC},
    { 91, "Pa", "protoactinium", 1.1f, 1.1f, 1.85f, "grey", ElementInfo::METALLIC},
    { 93, "Np", "neptunium", 1.0f, 1.0f, 1.72f, "grey", ElementInfo::METALLIC},
    { 94, "Pu", "plutonium", 1.0f, 1.0f, 1.67f, "grey", ElementInfo::METALLIC},
    { 95, "Am", "americium", 1.0f, 1.0f, 1.63f, "grey", ElementInfo::METALLIC},
    { 96, "Cm", "curium", 1.0f, 1.0f, 1.6f, "grey", ElementInfo::METALLIC},
    { 97, "Bk", "berkelium", 1.0f, 1.0f, 1.58f, "grey", ElementInfo::METALLIC},
    { 98, "Cf", "californium", 1.0f, 1.0f, 1.57f, "grey", ElementInfo::METALLIC},
    { 99, "Es", "einsteinium", 1.0f, 1.0f, 1.56f, "grey", ElementInfo::METALLIC},
    {100, "Fm", "fermium", 1.0f, 1.0f, 1.55f, "grey", ElementInfo::METALLIC},
    {101, "Md", "mendelevium", 1.0f, 1.0f, 1.55f, "grey", ElementInfo::METALLIC},
    {102, "No", "nobelium", 1.0f, 1.0f, 1.55f, "grey", ElementInfo::METALLIC},
};

}  // namespace

void StandardElementTable::LayoutTable() {
  for (const ElementRow& r : kElementRows)
    insert(r.atomicNumber, r.key, r.fullName, r.explicitHRadius, r.implicitHRadius,
           r.covalentRadius, r.color, r.flags);
}

const ElementInfo* StandardElementTable::element(std::string_view key) const {
  auto it = _table.find(key);
  return it == _table.end() ? nullptr : &it->second;
}

const ElementInfo* StandardElementTable::lookupPDBatom(std::string_view atomName,
                                                       std::string_view resName) const {
  const ElementGuess guess = guessElementKey(atomName, resName);
  const ElementInfo* e = element(guess.key);
  // Each warning goes out in one piece: standard error writes every insertion
  // at once.
  if (e == nullptr) {
    threadMessages() << ("WARNING: atom " + std::string(atomName) + " from " +
                         std::string(resName) + " not recognized or unknown\n")
                     << std::flush;
  } else if (guess.warn) {
    threadMessages() << ("WARNING: atom " + std::string(atomName) + " from " +
                         std::string(resName) + " will be treated as " + e->fullName() + "\n")
                     << std::flush;
  }
  return e;
}

// ---------------------------------------------------------------------------
// Guessing the element of a PDB atom name
//
// PDB atom names are four columns wide.  The element symbol is right-justified
// in the first two: a one-letter element leaves column 13 blank (" CA " is an
// alpha carbon), a two-letter element fills it ("CA  " is calcium).  Hydrogen
// names of four characters use column 13 for a digit ("1HG2") or, against the
// rule, for the H itself ("HG21"), which is why names starting with H, C, N, O,
// P or S default to that element with a warning.

namespace {

struct KeyGuess {
  const char* key = nullptr;  // null: no entry, use the fallback rule
  bool warn = false;
};

struct TwoLetterSymbol {
  const char pair[3];  // c1 c2, upper case
  const char* key;
  bool warn;
};

// Two-letter names recognised when column 13 holds a letter.  Pairs with a
// warning are old or irregular names mapped to the element they most likely
// mean (an "AC"-style name is a left-shifted atom name of a one-letter element).
const TwoLetterSymbol kTwoLetterSymbols[] = {
    {"AG", "Ag", false}, {"AL", "Al", false}, {"AM", "Am", false}, {"AR", "Ar", false},
    {"AS", "As", false}, {"AT", "At", false}, {"AU", "Au", false},
    {"AC", "C", true},   {"AH", "H", true},   {"AN", "N", true},   {"AO", "O", true},
    {"AP", "P", true},
    {"BA", "Ba", false}, {"BE", "Be", false}, {"BI", "Bi", false}, {"BK", "Bk", false},
    {"BR", "Br", false},
    {"CA", "Ca", false}, {"CD", "Cd", false}, {"CE", "Ce", false}, {"CF", "Cf", false},
    {"CL", "Cl", false}, {"CM", "Cm", false}, {"CR", "Cr", false}, {"CS", "Cs", false},
    {"CU", "Cu", false},
    {"CH", "H", true},   {"CN", "N", true},   {"CO", "Co", true},  {"CP", "P", true},
    {"DY", "Dy", false},
    {"DC", "C", true},   {"DN", "N", true},   {"DO", "O", true},   {"DP", "P", true},
    {"ER", "Er", false}, {"ES", "Es", false}, {"EU", "Eu", false},
    {"EC", "C", true},   {"EH", "H", true},   {"EN", "N", true},   {"EO", "O", true},
    {"EP", "P", true},
    {"FE", "Fe", false}, {"FM", "Fm", false}, {"FR", "Fr", false},
    {"FC", "C", true},   {"FH", "H", true},   {"FN", "N", true},   {"FO", "O", true},
    {"FP", "P", true},
    {"GA", "Ga", false}, {"GD", "Gd", false}, {"GE", "Ge", false},
    {"GC", "C", true},   {"GH", "H", true},   {"GN", "N", true},   {"GO", "O", true},
    {"GP", "P", true},
    // HF, HG and HO depend on the residue; see metalOrHydrogen().
    {"HD", "H", false},  {"HH", "H", false},  {"HE", "H", false},  {"HS", "H", false},
    {"IN", "In", false}, {"IR", "Ir", false},
    {"KR", "Kr", false},
    {"LA", "La", false}, {"LI", "Li", false}, {"LU", "Lu", false},
    {"MD", "Md", false}, {"MG", "Mg", false}, {"MN", "Mn", false}, {"MO", "Mo", false},
    {"NI", "Ni", false},
    {"NA", "Na", true},  {"NB", "Nb", true},  {"NC", "C", true},   {"ND", "Nd", true},
    {"NE", "Ne", true},  {"NH", "H", true},   {"NN", "N", true},   {"NO", "O", true},
    {"NP", "P", true},   {"NS", "S", true},
    {"OS", "Os", false},
    {"PM", "Pm", false}, {"PO", "Po", false}, {"PR", "Pr", false}, {"PT", "Pt", false},
    {"PU", "Pu", false},
    {"PA", "Pa", true},  {"PB", "Pb", true},  {"PD", "Pd", true},
    {"RA", "Ra", false}, {"RB", "Rb", false}, {"RE", "Re", false}, {"RH", "Rh", false},
    {"RN", "Rn", false}, {"RU", "Ru", false},
    {"SC", "Sc", false}, {"SI", "Si", false}, {"SM", "Sm", false}, {"SN", "Sn", false},
    {"SR", "Sr", false},
    {"SB", "Sb", true},  {"SE", "Se", true},
    {"TA", "Ta", false}, {"TB", "Tb", false}, {"TC", "Tc", false}, {"TE", "Te", false},
    {"TH", "Th", false}, {"TI", "Ti", false}, {"TL", "Tl", false}, {"TM", "Tm", false},
    {"XE", "Xe", false},
    {"YB", "Yb", false},
    {"ZN", "Zn", false}, {"ZR", "Zr", false},
};

struct RowDefault {
  char c1;
  const char* key;  // null: the fallback rule
  bool warn;
};

// The first letters that start a two-letter symbol, with the guess for a pair
// that is not listed above.
const RowDefault kRowDefaults[] = {
    {'A', nullptr, false}, {'B', nullptr, false}, {'C', "C", true},
    {'D', "H", true},      {'E', nullptr, false}, {'F', nullptr, false},
    {'G', nullptr, false}, {'H', "H", true},      {'I', nullptr, false},
    {'K', nullptr, false}, {'L', nullptr, false}, {'M', nullptr, false},
    {'N', "N", true},      {'O', "O", true},      {'P', "P", true},
    {'R', nullptr, false}, {'S', "S", true},      {'T', nullptr, false},
    {'X', nullptr, false}, {'Y', nullptr, false}, {'Z', nullptr, false},
};

// Index of an upper-case letter, or -1.
int letterIndex(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' : -1; }

// The two-letter symbols and row defaults, indexed by letter, built once.
struct SymbolGrid {
  bool rowKnown[26] = {};
  KeyGuess rowDefault[26];
  KeyGuess pair[26][26];

  SymbolGrid() {
    for (const RowDefault& d : kRowDefaults) {
      const int i = letterIndex(d.c1);
      rowKnown[i] = true;
      rowDefault[i] = KeyGuess{d.key, d.warn};
    }
    for (const TwoLetterSymbol& s : kTwoLetterSymbols)
      pair[letterIndex(s.pair[0])][letterIndex(s.pair[1])] = KeyGuess{s.key, s.warn};
  }
};

const SymbolGrid& symbolGrid() {
  static const SymbolGrid grid;
  return grid;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Column 13 characters after which column 14 alone names the element.
bool isOneLetterPrefix(char c) {
  return c == ' ' || (c >= '0' && c <= '9') || c == '"' || c == '\'' || c == '*' ||
         c == '+' || c == '-' || c == '_' || c == '`';
}

// Residues in which an HF, HG or HO atom is a metal (hafnium, mercury, holmium)
// rather than a hydrogen.  The residue name is matched as ":" + the name padded
// or cut to three characters + ":".
const char* const kHafniumResidues = ":PHF:HF3:HF5:";
const char* const kMercuryResidues =
    ": HG:HG2:HGB:HGC:HGI:MAC:MBO:MMC:PHG:PMB:AAS:AMS:BE7:CMH:EMC:EMT:";
const char* const kHolmiumResidues = ": HO:HO3:";

bool residueInList(std::string_view resName, const char* list) {
  char key[6] = {':', ' ', ' ', ' ', ':', '\0'};
  for (std::size_t i = 0; i < 3 && i < resName.size(); ++i) key[1 + i] = resName[i];
  return std::strstr(list, key) != nullptr;
}

// HF, HG, HO: the metal in the residues that hold it, else a hydrogen; never
// warned about.  Returns a null key for any other pair.
KeyGuess metalOrHydrogen(char c2, std::string_view resName) {
  const char* metal = nullptr;
  const char* list = nullptr;
  switch (c2) {
    case 'F': metal = "Hf"; list = kHafniumResidues; break;
    case 'G': metal = "Hg"; list = kMercuryResidues; break;
    case 'O': metal = "Ho"; list = kHolmiumResidues; break;
    default: return KeyGuess{};
  }
  return KeyGuess{residueInList(resName, list) ? metal : "H", false};
}

// The last resort, decided by columns 14 and 15; always warned about.
ElementGuess fallbackGuess(char c2, char c3) {
  const char* key = "C";
  switch (c2) {
    case 'A':
      key = c3 == 'G' ? "Ag" : c3 == 'L' ? "Al" : c3 == 'S' ? "As" : c3 == 'U' ? "Au" : "C";
      break;
    case 'D':
    case 'H': key = "H"; break;
    case 'F': key = c3 == 'E' ? "Fe" : "C"; break;
    case 'G': key = c3 == 'D' ? "Gd" : "C"; break;
    case 'I': key = "I"; break;
    case 'K': key = "K"; break;
    case 'L': key = c3 == 'I' ? "Li" : "C"; break;
    case 'M': key = c3 == 'G' ? "Mg" : c3 == 'N' ? "Mn" : c3 == 'O' ? "Mo" : "C"; break;
    case 'N': key = "N"; break;
    case 'O': key = "O"; break;
    case 'P': key = "P"; break;
    case 'S': key = "S"; break;
    case 'U': key = "U"; break;
    case 'V': key = "V"; break;
    case 'W': key = "W"; break;
    case 'Z': key = c3 == 'N' ? "Zn" : "C"; break;
    default: key = "C"; break;
  }
  return ElementGuess{key, true};
}

// Column 13 is blank (or a digit or punctuation): column 14 names the element.
ElementGuess oneLetterGuess(char c2, char c3, char c4) {
  switch (c2) {
    case 'B': return {"B", false};
    case 'C': return {"C", false};
    case 'F': return {"F", false};
    case 'H': return {"H", false};
    case 'I': return {"I", false};
    case 'K': return {"K", false};
    case 'N': return {"N", false};
    case 'O': return {"O", false};
    case 'P': return {"P", false};
    case 'S': return {"S", false};
    case 'U': return {"U", false};
    case 'V': return {"V", false};
    case 'W': return {"W", false};
    case 'Y': return {"Y", false};
    case 'D': return {"H", false};  // deuterium
    case 'A':
      // Old names of the ambiguous amide atoms of Asn and Gln: AD1/AE1 are
      // the oxygens, AD2/AE2 the nitrogens.
      if (c4 == '1') return {"O", true};
      if (c4 == '2') return {"N", true};
      break;
    default: break;
  }
  return fallbackGuess(c2, c3);
}

}  // namespace

ElementGuess guessElementKey(std::string_view atomName, std::string_view resName) {
  char c[4];
  for (std::size_t i = 0; i < 4; ++i)
    c[i] = i < atomName.size() ? upperAscii(atomName[i]) : '\0';

  if (isOneLetterPrefix(c[0])) return oneLetterGuess(c[1], c[2], c[3]);

  const int row = letterIndex(c[0]);
  if (row < 0) return fallbackGuess(c[1], c[2]);
  const SymbolGrid& grid = symbolGrid();
  if (!grid.rowKnown[row]) return fallbackGuess(c[1], c[2]);

  if (c[0] == 'H') {
    const KeyGuess mh = metalOrHydrogen(c[1], resName);
    if (mh.key) return ElementGuess{mh.key, mh.warn};
  }
  const int col = letterIndex(c[1]);
  if (col >= 0 && grid.pair[row][col].key)
    return ElementGuess{grid.pair[row][col].key, grid.pair[row][col].warn};
  const KeyGuess& dflt = grid.rowDefault[row];
  if (dflt.key) return ElementGuess{dflt.key, dflt.warn};
  return fallbackGuess(c[1], c[2]);
}

// ---------------------------------------------------------------------------
// Ambiguous amide names

bool fixupAmbigAtomName(char* atomName, const char* resName, char* note) {
  if (atomName == nullptr || resName == nullptr || note == nullptr) return false;
  // Empty names would match any list as substrings; they name no amide atom.
  if (resName[0] == '\0' || atomName[0] == '\0') return false;
  if (std::strstr(":ASN:asn:GLN:gln:", resName) == nullptr) return false;
  if (std::strstr(": AD1: ad1: AD2: ad2: AE1: ae1: AE2: ae2:", atomName) == nullptr)
    return false;
  const std::size_t len = std::strlen(atomName);
  if (len < 2) return false;
  const char last = atomName[len - 1];
  const char* newNote = nullptr;
  if (atomName[1] == 'A') {
    if (last == '1') { atomName[1] = 'O'; newNote = "A>O"; }
    else if (last == '2') { atomName[1] = 'N'; newNote = "A>N"; }
  } else if (atomName[1] == 'a') {
    if (last == '1') { atomName[1] = 'o'; newNote = "a>o"; }
    else if (last == '2') { atomName[1] = 'n'; newNote = "a>n"; }
  }
  if (newNote == nullptr) return false;
  std::memcpy(note, newNote, 4);  // three characters and the terminating NUL
  return true;
}

// ---------------------------------------------------------------------------
// Formal charge

namespace {

int chargeFlags(int attributes, int positiveFlag, int negativeFlag) {
  int result = 0;
  if (attributes & StdResXtraInfo::NEGATIVE_ATOM) result |= negativeFlag;
  if (attributes & StdResXtraInfo::POSITIVE_ATOM) result |= positiveFlag;
  return result;
}

}  // namespace

int basicChargeState(const char* atomName, const char* resName, int positiveFlag,
                     int negativeFlag, const ElementInfo* element) {
  if (element != nullptr && element->isMetallic()) return positiveFlag;  // metal ions
  if (atomName == nullptr || resName == nullptr) return 0;

  const StdResXtraInfo& info = StdResXtraInfo::table();
  // Side-chain charges of the charged residues (Asp, Glu, Lys, Arg, heme).
  if (info.isA(resName, "ChargedResidue")) {
    const int flags = chargeFlags(info.getInfo(resName, atomName), positiveFlag, negativeFlag);
    if (flags != 0) return flags;
  }
  // The chain-end amine and carboxylate of amino acids.
  if (info.isA(resName, "AminoAcid"))
    return chargeFlags(info.getInfo("AminoAcid", atomName), positiveFlag, negativeFlag);
  // The phosphate of nucleotides.
  if (info.isA(resName, "NucleicAcid"))
    return chargeFlags(info.getInfo("NucleicAcid", atomName), positiveFlag, negativeFlag);
  return 0;
}
