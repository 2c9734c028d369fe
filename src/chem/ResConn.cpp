#include "chem/ResConn.h"

#include <algorithm>
#include <iostream>

#include "chem/ElementInfo.h"
#include "toolclasses/ThreadMessages.h"

namespace {

// Atomic numbers the plan rules ask about.
constexpr int Hydrogen = 1;
constexpr int Carbon = 6;
constexpr int Nitrogen = 7;
constexpr int Oxygen = 8;
constexpr int Sulfur = 16;

// The atom type guessed from an atom name, as for an atom record of the residue.
const ElementInfo* elementOf(const std::string& name, const std::string& resName) {
  return ElementInfo::StdElemTbl().lookupPDBatom(name, resName);
}

bool hasAtomicNumber(const ElementInfo* e, int z) { return e && e->atomicNumber() == z; }

const ElementInfo& tableElement(const char* key) {
  static const ElementInfo unknown;
  const ElementInfo* e = ElementInfo::StdElemTbl().element(key);
  return e ? *e : unknown;
}

// Geometry and flags chosen for one hydrogen.
struct PlanShape {
  int type = 7;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
  int flags = POLAR_NH;
};

void reportUnresolved(const std::string& hName) {
  threadMessages() << "ERROR ResConn::connect(" << hName << "): unresolved" << std::endl;
}

}  // namespace

bool ResConn::insert(AtomConn atom) {
  std::string name = atom.name();
  if (_atoms.count(name))
    return false;
  _atoms.emplace(name, std::make_unique<AtomConn>(std::move(atom)));
  return true;
}

const AtomConn* ResConn::get(const std::string& atomName) const {
  auto it = _atoms.find(atomName);
  return it == _atoms.end() ? nullptr : it->second.get();
}

std::vector<atomPlacementPlan> ResConn::genHplans(const std::string& resName) const {
  std::vector<atomPlacementPlan> plans;
  for (const auto& [name, atom] : _atoms)
    if (std::unique_ptr<atomPlacementPlan> p = planHplacement(name, resName))
      plans.push_back(*p);
  // Each plan goes in front of the ones before it: descending name order.
  std::reverse(plans.begin(), plans.end());
  return plans;
}

std::unique_ptr<atomPlacementPlan> ResConn::planHplacement(const std::string& hName,
                                                           const std::string& resName) const {
  // H and the heavy atom X it is bonded to (H's first connection).
  const ElementInfo* hElement = elementOf(hName, resName);
  if (!hasAtomicNumber(hElement, Hydrogen))
    return nullptr;
  const AtomConn* h = get(hName);
  if (!h || h->num() < 1)
    return nullptr;
  const AtomConn* x = get(h->conn(0));
  if (!x || x->num() < 1)
    return nullptr;

  // X's heavy neighbours R, in line order, and H's rank among X's hydrogens
  // (0 when X's line does not list H).
  std::vector<std::string> heavy;
  int hCount = 0, rank = 0;
  for (const std::string& c : x->connections()) {
    if (hasAtomicNumber(elementOf(c, resName), Hydrogen)) {
      ++hCount;
      if (c == hName)
        rank = hCount;
    } else {
      heavy.push_back(c);
    }
  }
  const int k = static_cast<int>(heavy.size());
  const int n = x->num();

  // Polar heavy atoms carry shorter bonds to hydrogen.
  const ElementInfo* xElement = elementOf(x->name(), resName);
  const int xz = xElement ? xElement->atomicNumber() : 0;
  const bool polar = xz == Nitrogen || xz == Oxygen || xz == Sulfur;
  const float distance = (xz == Nitrogen || xz == Oxygen) ? 1.0f : xz == Sulfur ? 1.3f : 1.1f;

  std::vector<std::string> refs;
  refs.push_back(x->name());
  refs.insert(refs.end(), heavy.begin(), heavy.end());

  PlanShape s;
  if (k == 3) {
    s.type = 1;  // tertiary CH: opposite its three heavy neighbours
  } else if (k == 2) {
    if (n == 4) {  // sp3 CH2/NH2: one hydrogen on each side of the X plane
      s.type = 2;
      s.angle1 = rank == 1 ? 126.5f : -126.5f;
    } else if (n == 3) {
      s.type = 4;  // planar (aromatic) CH/NH on the bisector
    } else {
      reportUnresolved(hName);
      return nullptr;
    }
  } else if (k >= 4) {
    reportUnresolved(hName);
    return nullptr;
  } else if (k == 1) {
    // Y is X's only heavy neighbour; Z, the first heavy neighbour of Y other than X,
    // fixes the dihedral about X-Y.
    const std::string& yName = heavy[0];
    const AtomConn* y = get(yName);
    std::string z;
    bool zFound = false;
    if (y && y->num() > 0) {
      for (const std::string& c : y->connections()) {
        if (c != x->name() && !hasAtomicNumber(elementOf(c, resName), Hydrogen)) {
          z = c;
          zFound = true;
          break;
        }
      }
    }
    if (zFound) {
      refs.push_back(z);
      if (n == 4) {  // methyl or NH3+: staggered at 180, 60, -60
        s.type = 3;
        s.angle1 = 109.5f;
        s.angle2 = rank == 1 ? 180.0f : rank == 2 ? 60.0f : -60.0f;
        if (hasAtomicNumber(elementOf(yName, resName), Sulfur))
          s.flags = POLAR_NH | ROT_OH;
        else if (xz == Nitrogen)
          s.flags = POLAR_NH | ROT_CH3 | NH3;
        else
          s.flags = POLAR_NH | ROT_CH3;
      } else if (n == 3) {  // sp2 CH2/NH2: in the plane, cis and trans to Z
        s.type = 3;
        s.angle1 = 120.0f;
        s.angle2 = rank == 1 ? 0.0f : 180.0f;
      } else if (n == 2 && xz == Carbon) {
        s.type = 6;  // alkyne-like CH: straight on from Y-X
      } else if (n == 2) {  // hydroxyl, thiol or two-connected N: one rotatable H anti to Z
        s.type = 3;
        s.angle1 = 109.5f;
        s.angle2 = 180.0f;
        s.flags = polar ? (POLAR_NH | OH_LIKE | ROT_OH) : POLAR_NH;
      }
    }
  }
  // k == 0, no Z, or an unusual count: type 7, recognised but never placed.

  ElementInfo element = *hElement;
  if (s.type == 4)
    element = tableElement(polar ? "Ha+p" : "Har");
  else if (polar)
    element = tableElement("Hpol");

  AtomConn atom(hName, h->order(), std::move(refs));
  return std::make_unique<atomPlacementPlan>(s.type, element, atom, distance, s.angle1,
                                             s.angle2, s.flags);
}
