// Mover creation while hydrogens are built.
//
// The residue walk offers every hydrogen of a rotatable group and every
// flippable residue here.  Each adjustable group gets one mover in the registry,
// under a text key that names its residue, heavy atom (rotating groups only) and
// alternate conformation; the change report and the orientation file refer to
// groups by that key.  The hydrogens of one methyl, built one at a time, gather
// in one mover; a residue with alternate conformations gets one flip mover per
// conformation code.

#include <cstdio>
#include <memory>
#include <ostream>

#include "model/ResBlk.h"
#include "score/AtomPositions.h"
#include "score/FlipMemo.h"
#include "score/RotDonor.h"
#include "score/RotMethyl.h"

namespace {

// A record built from nothing holds NUL in its one-character fields; keys show
// it as a blank, as the residue names of notes do.
char keyChar(char c) { return c == '\0' ? ' ' : c; }

std::string formatKey(const char* format, const char* chain, auto residueNumber, char iCode,
                      const char* resName, const char* atomName, char altLoc) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, format, chain, residueNumber, keyChar(iCode),
                              resName, atomName, keyChar(altLoc));
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

std::string AtomPositions::rotKey(const PDBrec& hydrogen, const PDBrec& heavyAtom) {
  if (const FullResidueId* wide = hydrogen.wideResidue())
    return wide->key(hydrogen.insCode(), heavyAtom.atomname(), hydrogen.alt());
  return formatKey("%-2.2s%4s%c%-3.3s%-4.4s%c", hydrogen.chain(), hydrogen.resSeq(),
                   hydrogen.insCode(), hydrogen.resname(), heavyAtom.atomname(),
                   hydrogen.alt());
}

std::string AtomPositions::flipKey(const PDBrec& a, char altCode) {
  if (const FullResidueId* wide = a.wideResidue()) return wide->key(a.insCode(), "", altCode);
  return formatKey("%-2.2s%4d%c%-3.3s%-4.4s%c", a.chain(), a.resno(), a.insCode(),
                   a.resname(), "", altCode);
}

// --- rotating groups -----------------------------------------------------------------------

void AtomPositions::insertRot(const PDBrec& hydrogen, const PDBrec& c1, const PDBrec& c2,
                              const PDBrec& c3, bool doOHSH, bool doNH3, bool doMethyl) {
  if (!visableAltConf(hydrogen, _onlyA) || !visableAltConf(c1, _onlyA) ||
      !visableAltConf(c2, _onlyA))
    return;

  const std::string key = rotKey(hydrogen, c1);
  // The first hydrogen of a group fixes the starting angle of its mover.
  const double angle = dihedral(hydrogen.loc(), c1.loc(), c2.loc(), c3.loc());

  Mover* m = findMover(key);
  if (m == nullptr) {
    std::unique_ptr<Mover> created;
    switch (c1.elem().atomicNumber()) {
      case 6:  // methyl carbon
        if (!doMethyl) return;
        created = std::make_unique<RotMethyl>(c1.loc(), c2.loc(), angle, c1);
        break;
      case 7:  // NH3+ nitrogen
        if (!doNH3) return;
        created = std::make_unique<RotMethyl>(c1.loc(), c2.loc(), angle, c1);
        break;
      default:  // the oxygen or sulphur of a hydroxyl or thiol
        if (!c1.elem().isAcceptor()) {
          messageStream() << "*error* insertRot(heavy atom(" << c1.recName()
                          << ") not Carbon and not ACCEPTOR)\n";
          return;
        }
        if (!doOHSH) return;
        created = std::make_unique<RotDonor>(c1.loc(), c2.loc(), angle, c1);
        break;
    }
    m = created.get();
    registerMover(key, std::move(created));
  }

  switch (const int type = m->type()) {
    case 0:
      if (doNH3 || doMethyl) static_cast<RotMethyl*>(m)->insertHatom(hydrogen);
      break;
    case 1:
      if (doOHSH) static_cast<RotDonor*>(m)->insertHatom(hydrogen);
      break;
    default:
      messageStream() << "*error* insertRot(hr, " << type << ")\n";
      break;
  }
}

// --- flips ---------------------------------------------------------------------------------

namespace {

// Whether atom a belongs to the flip of conformation code: atoms without a code
// belong to every conformation.
bool inConformation(const PDBrec& a, char code) {
  return isBlankAltLoc(a.alt()) || a.alt() == code;
}

}  // namespace

void AtomPositions::registerMover(const std::string& key, std::unique_ptr<Mover> m) {
  // Only called when the key holds no mover: an empty entry is simply filled.
  moverTable()[key] = m.release();
}

Mover* AtomPositions::flipMover(const PDBrec& a, char code, bool setDescr) {
  const std::string key = flipKey(a, code);
  if (Mover* m = findMover(key)) return m;
  auto flip = std::make_unique<FlipMemo>(a.resname(), _useXplorNames, _useOldNames, _bbModel);
  _flipsRegistered.store(true, std::memory_order_relaxed);
  if (setDescr) flip->_descr = key;
  Mover* m = flip.get();
  registerMover(key, std::move(flip));
  return m;
}

std::list<char> AtomPositions::insertFlip(const ResBlk& rblk) {
  std::list<char> codes;
  FlipMemo::altCodes(rblk, _useXplorNames, _useOldNames, _bbModel, codes);
  for (const char code : codes) {
    for (const auto& [name, atom] : rblk) {
      // The neighbouring residues' atoms indexed for hydrogen plans.
      if (!name.empty() && (name[0] == '-' || name[0] == '+')) continue;
      if (!visableAltConf(*atom, _onlyA) || !inConformation(*atom, code)) continue;
      Mover* m = flipMover(*atom, code, true);
      if (const int type = m->type(); type != 2) {
        messageStream() << "*error* insertFlip(rblk, " << type << ")\n";
        return {};
      }
      static_cast<FlipMemo*>(m)->insertAtom(atom);
    }
  }
  return codes;
}

void AtomPositions::insertFlip(PDBrec* hydrogen, const std::list<char>& altCodes) {
  if (!visableAltConf(*hydrogen, _onlyA)) return;
  for (const char code : altCodes) {
    if (!inConformation(*hydrogen, code)) continue;
    // The key of a flip first made here is given to it when the movers are
    // finalized.
    Mover* m = flipMover(*hydrogen, code, false);
    if (const int type = m->type(); type != 2) {
      messageStream() << "*error* insertFlip(hr, " << type << ")\n";
      return;
    }
    static_cast<FlipMemo*>(m)->insertAtom(hydrogen);
  }
}
