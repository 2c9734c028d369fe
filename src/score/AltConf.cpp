/*
 * Decides from alternate-location codes, chain and insertion code whether an atom counts and
 * whether two atoms may interact.
 */
#include "score/AltConf.h"

#include <cstring>

#include "model/PDBrec.h"

namespace {

bool sameChainAndInsertion(const PDBrec& a, const PDBrec& b) {
  return a.insCode() == b.insCode() && std::strcmp(a.chain(), b.chain()) == 0;
}

}  // namespace

bool visableAltConf(const PDBrec& a, bool onlyA) {
  return !onlyA || isPrimaryAltLoc(a.alt());
}

bool interactingConfs(const PDBrec& a, const PDBrec& b, bool onlyA) {
  // One non-primary atom rules the pair out, even across chains.
  if (onlyA && !(isPrimaryAltLoc(a.alt()) && isPrimaryAltLoc(b.alt()))) return false;
  // A blank code conflicts with none, so ' ' and 'B' interact when onlyA is off.
  return !diffAltLoc(a, b);
}

bool diffAltLoc(const PDBrec& a, const PDBrec& b) {
  const char ca = a.alt();
  const char cb = b.alt();
  // The codes first: most atoms have none.
  return ca != cb && !isBlankAltLoc(ca) && !isBlankAltLoc(cb) && sameChainAndInsertion(a, b);
}
