// Alternate conformations: which atoms are seen, and which pairs of atoms can
// touch each other.
//
// An alternate-location code is primary when it is blank, 'A' or 'a'.  Atoms of
// two different non-blank conformations of one residue position are never in
// the model at the same time, so they do not interact.
#ifndef HAPSEL_SCORE_ALTCONF_H
#define HAPSEL_SCORE_ALTCONF_H

class PDBrec;

// A record built from nothing holds NUL in the field; it counts as blank.
inline bool isBlankAltLoc(char c) { return c == ' ' || c == '\0'; }
inline bool isPrimaryAltLoc(char c) { return isBlankAltLoc(c) || c == 'A' || c == 'a'; }

// True when the atom is of a primary conformation, or when all conformations
// are wanted (onlyA off).
bool visableAltConf(const PDBrec& a, bool onlyA);

// Whether two atoms can touch.  With onlyA on, atoms of non-primary
// conformations touch nothing.  Otherwise false only for atoms of the same chain
// and insertion code that carry two different non-blank codes.
bool interactingConfs(const PDBrec& a, const PDBrec& b, bool onlyA);

// True exactly when the atoms share chain and insertion code and carry two
// different non-blank alternate-location codes.
bool diffAltLoc(const PDBrec& a, const PDBrec& b);

#endif
