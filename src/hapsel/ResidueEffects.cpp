#include "hapsel/ResidueEffects.h"

#include <iostream>
#include <iterator>
#include <utility>

#include "chem/CTab.h"
#include "model/ResBlk.h"
#include "score/AtomPositions.h"

ResidueEffects::ResidueEffects(AtomPositions& xyz, PDBrecList& records)
    : _xyz(xyz), _records(&records), _view(PlacementView::of(xyz)) {}

ResidueEffects::ResidueEffects(AtomPositions& xyz, const PlacementView& view,
                               std::ostringstream& messages, ResConn* table,
                               std::string tableText)
    : _xyz(xyz), _records(nullptr), _view(view), _messages(&messages), _table(table),
      _tableText(std::move(tableText)) {}

std::string ResidueEffects::takeMessages() {
  if (_messages->tellp() <= 0) return {};
  std::string text = _messages->str();
  _messages->str("");
  return text;
}

void ResidueEffects::later(std::function<void()> change) {
  if (_records != nullptr) {
    change();
    return;
  }
  _items.push_back({takeMessages(), std::move(change)});
}

void ResidueEffects::finish() {
  if (_records == nullptr) _lastText = takeMessages();
}

PDBrec* ResidueEffects::addHydrogen(ResBlk& blk, std::unique_ptr<PDBrec> h) {
  PDBrec* added = h.get();
  if (_records != nullptr) {
    const auto at = _records->insert(std::next(blk.insertPtr()), std::move(h));
    blk.insertPtr(at);
  } else {
    _hydrogens.push_back(std::move(h));
  }
  return added;
}

void ResidueEffects::put(PDBrec* r) {
  if (_records != nullptr)
    _xyz.put(r);
  else
    _puts.push_back(r);
}

void ResidueEffects::doNotAdjust(const PDBrec& r) {
  later([this, &r] { _xyz.doNotAdjust(r); });
}

void ResidueEffects::insertRot(const PDBrec& h, const PDBrec& c1, const PDBrec& c2,
                               const PDBrec& c3, bool doOHSH, bool doNH3, bool doMethyl) {
  if (_records != nullptr) {
    _xyz.insertRot(h, c1, c2, c3, doOHSH, doNH3, doMethyl);
    return;
  }
  // The reference atoms may be copies made for the call: handles on their
  // records are kept.
  later([this, h = &h, c1 = PDBrec(c1), c2 = PDBrec(c2), c3 = PDBrec(c3), doOHSH, doNH3,
         doMethyl] { _xyz.insertRot(*h, c1, c2, c3, doOHSH, doNH3, doMethyl); });
}

void ResidueEffects::insertFlip(PDBrec* h, const std::list<char>& codes) {
  later([this, h, codes] { _xyz.insertFlip(h, codes); });
}

std::list<char> ResidueEffects::insertFlip(const ResBlk& rblk) {
  if (_records != nullptr) return _xyz.insertFlip(rblk);
  // The members are taken now: the residue's index gains its new hydrogens
  // before the replay.
  std::list<char> codes;
  later([this, members = _xyz.flipMembers(rblk, codes)] { _xyz.insertFlipMembers(members); });
  return codes;
}

void ResidueEffects::manageMetals(const ResBlk& rblk) {
  later([this, &rblk] { _xyz.manageMetals(rblk); });
}

void ResidueEffects::setElement(PDBrec& r, const ElementInfo& e) {
  later([&r, &e] { r.elem(e); });
}

ResConn* ResidueEffects::findTable(CTab& dict, const std::string& name) {
  if (_records != nullptr) return dict.findTable(name);
  *_messages << _tableText;
  return _table;
}

void ResidueEffects::replay(PDBrecList& records, ResBlk& blk) {
  for (Item& item : _items) {
    if (!item.text.empty()) std::cerr << item.text;
    item.change();
  }
  if (!_lastText.empty()) std::cerr << _lastText << std::flush;
  for (PDBrec* r : _puts) _xyz.put(r);
  for (auto& h : _hydrogens) {
    const auto at = records.insert(std::next(blk.insertPtr()), std::move(h));
    blk.insertPtr(at);
  }
  _items.clear();
  _puts.clear();
  _hydrogens.clear();
}
