// The connection table of one residue from the het connection dictionary: every
// atom with the names of the atoms bonded to it (hydrogens included), as its
// connection line lists them.  From the bond graph alone it derives a placement
// plan for each hydrogen: the heavy atom X the hydrogen sits on, X's other heavy
// neighbours and X's total number of bonds decide the geometry (methyl, NH3+,
// hydroxyl, thiol, sp2 or sp3 CH2/NH2, aromatic CH/NH, tertiary CH, ...).
#ifndef HAPSEL_CHEM_RESCONN_H
#define HAPSEL_CHEM_RESCONN_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chem/AtomConn.h"
#include "chem/atomPlacementPlan.h"

class ResConn {
public:
  ResConn() = default;
  virtual ~ResConn() = default;
  ResConn(const ResConn&) = delete;
  ResConn& operator=(const ResConn&) = delete;

  // Adds an atom unless one of that name is present already (the first stays).
  // Returns whether it was added.
  bool insert(AtomConn atom);

  // The atom of that name (as atom records store it, leading blanks kept), or null.
  const AtomConn* get(const std::string& atomName) const;

  // Every atom, in ascending byte order of the names.
  const std::map<std::string, std::unique_ptr<AtomConn>>& atoms() const { return _atoms; }
  std::size_t size() const { return _atoms.size(); }

  // Plans for every hydrogen of the residue that can be planned, in descending order
  // of hydrogen names.  resName is the residue name given to the element guesses.
  std::vector<atomPlacementPlan> genHplans(const std::string& resName) const;

  // The plan of one hydrogen, or null when hName is not a hydrogen of this table or
  // cannot be planned.  A heavy atom whose neighbours leave the geometry undecided
  // is reported on standard error ("ERROR ResConn::connect(...): unresolved").
  std::unique_ptr<atomPlacementPlan> planHplacement(const std::string& hName,
                                                    const std::string& resName) const;

private:
  std::map<std::string, std::unique_ptr<AtomConn>> _atoms;
};

#endif
