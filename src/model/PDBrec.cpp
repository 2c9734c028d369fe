#include "model/PDBrec.h"

#include <cstdio>
#include <cstring>
#include <ostream>

#include "model/SegToChainMap.h"
#include "pdb/hybrid_36_c.h"

namespace {

// Copies at most width characters of text into a field of width + 1 characters
// and ends it with a NUL.  A null text empties the field.
void copyField(char* field, std::size_t width, const char* text) {
  std::size_t n = 0;
  if (text != nullptr) {
    while (n < width && text[n] != '\0') ++n;
    std::memcpy(field, text, n);
  }
  std::memset(field + n, '\0', width + 1 - n);
}

// Decodes a Hybrid-36 number as stored (its own length); 0 when it does not
// decode, which is also what hy36decode leaves in the result.
int decodeHybrid36(unsigned width, const char* text) {
  int value = 0;
  hy36decode(width, text, static_cast<unsigned>(std::strlen(text)), &value);
  return value;
}

// Character fields read past the end of a line hold blanks; a record made from
// scratch may hold NUL there.  Names print NUL as a blank.
char printable(char c) { return c == '\0' ? ' ' : c; }

}  // namespace

// ---------------------------------------------------------------------------
// Handle and body

PDBrec::Body::Body() : record(), element(unknownElement()) {}

const ElementInfo& PDBrec::unknownElement() {
  static const ElementInfo unknown;
  return unknown;
}

PDBrec::PDBrec() : _body(new Body()) {}

PDBrec::PDBrec(const PDB& record) : _body(new Body(record)) {
  const PDB::RecordType t = record.type();
  if (t == PDB::ATOM || t == PDB::HETATM) {
    typeFromNames(true);
  } else if (t == PDB::SIGATM || t == PDB::ANISOU || t == PDB::SIGUIJ) {
    typeFromNames(false);
  }
  _body->mark = 0;
  _body->valid = true;
}

PDBrec::PDBrec(const PDBrec& other) : _body(other._body) {
  _body->count.fetch_add(1, std::memory_order_relaxed);
}

PDBrec& PDBrec::operator=(const PDBrec& other) {
  Body* shared = other._body;
  shared->count.fetch_add(1, std::memory_order_relaxed);  // first: self-assignment is safe
  release();
  _body = shared;
  return *this;
}

PDBrec::~PDBrec() { release(); }

void PDBrec::release() {
  if (_body->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _body;
  _body = nullptr;
}

void PDBrec::clone(PDBrec& dest, bool keepState) const {
  if (dest._body == _body) {  // cloning a body into itself only resets the state
    if (!keepState) {
      _body->mark = 0;
      _body->flags = 0;
      _body->valid = true;
    }
    return;
  }
  dest._body->record = _body->record;
  dest._body->element = _body->element;
  dest._body->verbatim =
      _body->verbatim ? std::make_unique<std::string>(*_body->verbatim) : nullptr;
  dest._body->fullId = _body->fullId;
  if (!keepState) {
    dest._body->mark = 0;
    dest._body->flags = 0;
    dest._body->valid = true;
  }
}

// Ambiguous amide names of Asn and Gln (" AD1" and the like) are renamed to
// the oxygen or nitrogen they most probably are, and the renaming is marked in
// the annotation columns so that the output shows it.  The atom type is then
// guessed from the (fixed) atom name and the residue name.
void PDBrec::typeFromNames(bool chargeFlags) {
  PDB::Atom& a = atom();
  if (fixupAmbigAtomName(a.name, a.residue.resName, a.annotation)) {
    _body->flags |= NAME_MODIFIED;
  }
  const ElementInfo* e =
      ElementInfo::StdElemTbl().lookupPDBatom(a.name, a.residue.resName);
  if (e != nullptr) _body->element = *e;
  if (chargeFlags) {
    _body->flags |= basicChargeState(a.name, a.residue.resName, POSITIVE_CHARGE,
                                     NEGATIVE_CHARGE, &_body->element);
  }
}

// ---------------------------------------------------------------------------
// Fields

void PDBrec::serial(const char* s) { copyField(atom().serial, 5, s); }
int PDBrec::atomno() const { return decodeHybrid36(5, atom().serial); }
void PDBrec::atomname(const char* name) { copyField(atom().name, 4, name); }
void PDBrec::resname(const char* name) { copyField(atom().residue.resName, 4, name); }
void PDBrec::chain(const char* id) { copyField(atom().residue.chainID, 2, id); }
void PDBrec::resSeq(const char* text) { copyField(atom().residue.resSeq, 4, text); }
int PDBrec::resno() const { return decodeHybrid36(4, atom().residue.resSeq); }
void PDBrec::columns67to72(const char* s) { copyField(atom().columns67to72, 6, s); }
void PDBrec::segidLabel(const char* s) { copyField(atom().segID, 4, s); }
void PDBrec::elementLabel(const char* s) { copyField(atom().element, 2, s); }
void PDBrec::chargeLabel(const char* s) { copyField(atom().charge, 2, s); }
void PDBrec::annotation(const char* s) { copyField(atom().annotation, 10, s); }

void PDBrec::loc(const Point3d& p) {
  double* xyz = atom().xyz;
  xyz[0] = p.x();
  xyz[1] = p.y();
  xyz[2] = p.z();
}

// ---------------------------------------------------------------------------
// Derived tests and names

bool PDBrec::isWater() const {
  // The first three columns of the residue name, blanks for a shorter one.
  static constexpr const char* WaterNames[] = {"HOH", "DOD", "H2O", "D2O", "WAT", "TIP",
                                               "SOL", "MTO", "hoh", "dod", "h2o", "d2o",
                                               "wat", "tip", "sol", "mto"};
  const char* name = resname();
  char key[3] = {' ', ' ', ' '};
  for (int i = 0; i < 3 && name[i] != '\0'; ++i) key[i] = name[i];
  for (const char* w : WaterNames)
    if (w[0] == key[0] && w[1] == key[1] && w[2] == key[2]) return true;
  return false;
}

const FullResidueId* PDBrec::wideResidue() const {
  if (_body->fullId < 0) return nullptr;
  const FullResidueId* id = FullResidueIds::find(_body->fullId);
  return id != nullptr && !id->fitsPdb ? id : nullptr;
}

std::string PDBrec::recName() const {
  if (const FullResidueId* wide = wideResidue()) return wide->key(insCode(), atomname(), alt());
  char buf[48];
  std::snprintf(buf, sizeof buf, "%-2.2s%4d%c%-3.3s%-4.4s%c", chain(), resno(),
                printable(insCode()), resname(), atomname(), printable(alt()));
  return buf;
}

// ---------------------------------------------------------------------------
// Segment-to-chain map

int PDBrec::InstallMapOfSEGIDstoChains(const char* text) {
  return SegToChainMap::install(text);
}

std::string PDBrec::FormatSegToChainKey(const char* segment) {
  return SegToChainMap::formatKey(segment);
}

// The mapped chain goes in the second of the two chain columns (the classic
// one-character chain column); the first becomes blank.
void PDBrec::MapSEGIDtoChain() {
  if (!SegToChainMap::active()) return;
  char id[3] = {' ', SegToChainMap::chainFor(segidLabel()), '\0'};
  chain(id);
}

void PDBrec::DumpSEGIDtoChainMap(std::ostream& os, const char* prefix) {
  SegToChainMap::dump(os, prefix);
}
