// What building the hydrogens of one residue changes beyond the residue itself:
// the record list, the atom index (grid entries, movers, metal points) and the
// atom types that the checks of other residues read.
//
// A walk over the residues in order applies each change at once.  A walk that
// builds many residues at the same time keeps the changes of each residue, with
// the messages written between them, and applies them afterwards, residue by
// residue in walk order (replay): every change then happens in the order, and
// with the messages around it, of a walk in order.
#ifndef HAPSEL_HAPSEL_RESIDUEEFFECTS_H
#define HAPSEL_HAPSEL_RESIDUEEFFECTS_H

#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hapsel/PlacementChecks.h"
#include "hapsel/RecordList.h"
#include "model/PDBrec.h"

class AtomPositions;
class CTab;
class ElementInfo;
class ResBlk;
class ResConn;

class ResidueEffects {
public:
  // Changes applied at once: new hydrogens go into `records`.
  ResidueEffects(AtomPositions& xyz, PDBrecList& records);
  // Changes kept for replay.  The checks see `view`; the residue's messages are
  // written to `messages` (and taken from it) while it is built.  The residue's
  // het dictionary entry has been looked up already (`table`), and what the
  // lookup wrote (`tableText`) is written where the residue asks for the entry.
  ResidueEffects(AtomPositions& xyz, const PlacementView& view, std::ostringstream& messages,
                 ResConn* table, std::string tableText);

  const PlacementView& placement() const { return _view; }
  // The index as it stands, for what the residue reads of its own atoms.
  const AtomPositions& index() const { return _xyz; }
  // Takes the residue's last messages once it is built.
  void finish();

  // The new hydrogen h goes after the residue's records; returns it.
  PDBrec* addHydrogen(ResBlk& blk, std::unique_ptr<PDBrec> h);
  void put(PDBrec* r);
  void doNotAdjust(const PDBrec& r);
  void insertRot(const PDBrec& h, const PDBrec& c1, const PDBrec& c2, const PDBrec& c3,
                 bool doOHSH, bool doNH3, bool doMethyl);
  void insertFlip(PDBrec* h, const std::list<char>& codes);
  std::list<char> insertFlip(const ResBlk& rblk);
  void manageMetals(const ResBlk& rblk);
  // An atom type the checks of other residues read.
  void setElement(PDBrec& r, const ElementInfo& e);
  // The residue's entry in the het dictionary.
  ResConn* findTable(CTab& dict, const std::string& name);

  // Applies the kept changes and writes the kept messages to standard error, in
  // order, and puts the new hydrogens after the residue's records.
  void replay(PDBrecList& records, ResBlk& blk);

private:
  // A kept change, after the messages written before it.
  struct Item {
    std::string text;
    std::function<void()> change;
  };
  void later(std::function<void()> change);
  std::string takeMessages();

  AtomPositions& _xyz;
  PDBrecList* _records;  // null while changes are kept
  PlacementView _view;
  std::ostringstream* _messages = nullptr;
  ResConn* _table = nullptr;
  std::string _tableText;
  std::vector<Item> _items;
  std::string _lastText;  // written after the last change
  // New grid entries, in order: nothing else the residue changes reads the grid.
  std::vector<PDBrec*> _puts;
  std::vector<std::unique_ptr<PDBrec>> _hydrogens;
};

#endif
