// PDBrec: the program's handle on one line of the structure.
//
// A PDBrec is a reference-counted handle on one record body: the parsed PDB
// record, the atom type (element, radii, flags) guessed for it, a validity flag,
// an integer mark and a few record flag bits.  Copying a handle shares the body,
// so the record list, the residue blocks, the atom position index and every
// adjustable group see the same atom: a hydrogen turned by a mover is written
// out where the mover left it.
//
//     PDBrec a(PDB("ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67"));
//     PDBrec b = a;                      // same body, count 2
//     b.loc(Point3d(1, 2, 3));           // a.loc() is now (1, 2, 3) too
//
//     PDBrec h;                          // empty body of its own, not valid
//     a.clone(h);                        // h gets a's record and element, state reset
//
// Each body is one allocation (record, element handle, state and count together),
// since a pass creates one for every input line.
//
// The field accessors read and write the atom part of the record (the `atom`
// member of PDB); they are meaningful for the atom-like kinds (ATOM, HETATM,
// SIGATM, ANISOU, SIGUIJ) only.  Text setters store at most the field's width;
// names are kept as the reader stores them: leading blanks kept, no trailing
// blanks.
#ifndef HAPSEL_MODEL_PDBREC_H
#define HAPSEL_MODEL_PDBREC_H

#include <cstdint>
#include <iosfwd>
#include <atomic>
#include <list>
#include <memory>
#include <string>

#include "chem/ElementInfo.h"
#include "model/FullResidueId.h"
#include "pdb/PDB.h"
#include "toolclasses/Point3d.h"

class PDBrec {
public:
  // Record flag bits (flags()).  The atom-type flags (metal, donor, acceptor, ...)
  // belong to the element, not here.
  enum : int {
    NAME_MODIFIED = 2,    // ambiguous amide name renamed and marked on input
    NEGATIVE_CHARGE = 4,  // negatively charged atom
    POSITIVE_CHARGE = 8,  // positively charged atom
    STANDARDIZED = 16,    // hydrogen moved to its standard bond length and counted
    ADDED = 32            // hydrogen built by this pass and counted as added
  };

  // A new body: an empty UNKNOWN record, the unknown element (atomic number 0,
  // "?", radii 0), mark 0, not valid, no flags.  clone() fills it.
  PDBrec();
  // A new, valid body holding a copy of the record.  Atom records (ATOM, HETATM)
  // get the ambiguous-amide-name fix-up (marked in the annotation, flag
  // NAME_MODIFIED), the element guessed from atom and residue name, and the
  // charge flags of the basic charge rule; SIGATM, ANISOU and SIGUIJ get the same
  // fix-up and element but no charge flags.
  explicit PDBrec(const PDB& record);

  // Copies share the body.
  PDBrec(const PDBrec& other);
  PDBrec& operator=(const PDBrec& other);
  ~PDBrec();

  // Copies this body's record and element into dest's body (dest keeps its own
  // body, shared with whatever other handles it has).  Unless keepState is true,
  // dest's mark becomes 0, its flags 0 and it becomes valid.
  void clone(PDBrec& dest, bool keepState = false) const;
  void clone(PDBrec* dest, bool keepState = false) const { clone(*dest, keepState); }

  // Number of handles sharing this body; whether two handles share one body.
  int useCount() const { return _body->count.load(std::memory_order_relaxed); }
  bool sameBody(const PDBrec& other) const { return _body == other._body; }
  // The shared body's identity: equal for exactly the handles sameBody pairs.
  const void* bodyId() const { return _body; }

  // --- the whole record -------------------------------------------------------
  const PDB& record() const { return _body->record; }
  PDB& record() { return _body->record; }
  PDB::RecordType type() const { return _body->record.type(); }
  // Sets the record kind (PDB::type: any kind but UNKNOWN clears the record).
  void type(PDB::RecordType t) { _body->record.type(t); }
  bool isAtomLike() const { return _body->record.isAtomLike(); }
  // ATOM or HETATM.
  bool isAtom() const { return type() == PDB::ATOM || type() == PDB::HETATM; }

  // --- atom fields ------------------------------------------------------------
  const char* serial() const { return atom().serial; }  // Hybrid-36 text, 5 columns
  void serial(const char* s);
  // The serial number decoded from Hybrid-36 (0 when it does not decode).
  int atomno() const;

  const char* atomname() const { return atom().name; }
  void atomname(const char* name);

  char alt() const { return atom().altLoc; }
  void alt(char c) { atom().altLoc = c; }

  const char* resname() const { return atom().residue.resName; }
  void resname(const char* name);
  const char* chain() const { return atom().residue.chainID; }  // two characters
  void chain(const char* id);
  const char* resSeq() const { return atom().residue.resSeq; }  // Hybrid-36 text
  void resSeq(const char* text);
  // The residue number decoded from resSeq (Hybrid-36, width 4); 0 when the
  // text does not decode.
  int resno() const;
  char insCode() const { return atom().residue.iCode; }
  void insCode(char c) { atom().residue.iCode = c; }

  Point3d loc() const {
    const double* p = atom().xyz;
    return Point3d(p[0], p[1], p[2]);
  }
  void loc(const Point3d& p);
  double x() const { return atom().xyz[0]; }
  double y() const { return atom().xyz[1]; }
  double z() const { return atom().xyz[2]; }

  double occupancy() const { return atom().occupancy; }
  void occupancy(double v) { atom().occupancy = v; }
  double tempFactor() const { return atom().tempFactor; }
  void tempFactor(double v) { atom().tempFactor = v; }

  // Columns 67-72: free text of the file's writer, kept on records read from it.
  const char* columns67to72() const { return atom().columns67to72; }
  void columns67to72(const char* s);
  const char* segidLabel() const { return atom().segID; }
  void segidLabel(const char* s);
  const char* elementLabel() const { return atom().element; }  // columns 77-78
  void elementLabel(const char* s);
  const char* chargeLabel() const { return atom().charge; }    // columns 79-80
  void chargeLabel(const char* s);
  const char* annotation() const { return atom().annotation; } // columns 82-91
  void annotation(const char* s);

  // --- atom type and state ----------------------------------------------------
  const ElementInfo& elem() const { return _body->element; }
  void elem(const ElementInfo& e) { _body->element = e; }

  int mark() const { return _body->mark; }
  void mark(int m) { _body->mark = m; }
  bool valid() const { return _body->valid; }
  void valid(bool v) { _body->valid = v; }
  int flags() const { return _body->flags; }
  void flags(int f) { _body->flags = f; }
  bool hasFlag(int bits) const { return (_body->flags & bits) != 0; }

  // The line exactly as read, for a line kept as text because it could not be
  // read as its kind (an atom line with a damaged field); null for every other
  // record.  The output writes it in place of the formatted record.
  const std::string* verbatimText() const { return _body->verbatim.get(); }
  void verbatimText(std::string text) {
    _body->verbatim = std::make_unique<std::string>(std::move(text));
  }
  // The index of the residue's full identifiers (FullResidueId.h) for a record
  // read from mmCIF, -1 otherwise.  clone() passes it on, so a new hydrogen
  // belongs to its heavy atom's residue.
  int fullId() const { return _body->fullId; }
  void fullId(int index) { _body->fullId = index; }
  // The full identifiers when they do not fit the PDB record, else null: atom
  // keys then name the residue in full.
  const FullResidueId* wideResidue() const;

  // --- derived tests and names ------------------------------------------------
  // A water: the residue name, cut or padded to three characters, is HOH, DOD,
  // H2O, D2O, WAT, TIP, SOL or MTO, all in upper or all in lower case.
  bool isWater() const;
  // The 15-character atom key used in notes and warnings: chain (2), residue
  // number (%4d, wider only when needed), insertion code, residue name (3),
  // atom name (4), alternate location.  A residue whose identifiers do not fit
  // the PDB record is named in full (FullResidueId::key).
  std::string recName() const;

  // --- segment-to-chain map (-SEGIDmap), shared by all records ------------------
  // Adds the "seg,chain,seg,chain..." pairs of a mapping text; returns how many
  // were read.  See SegToChainMap.h.
  static int InstallMapOfSEGIDstoChains(const char* text);
  // The four-character map key of a segment identifier.
  static std::string FormatSegToChainKey(const char* segment);
  // Replaces this record's chain by the one mapped from its segment (a blank
  // chain when the segment is not mapped); nothing when no map is installed.
  void MapSEGIDtoChain();
  // One line per map entry, each beginning with prefix; nothing when no map is
  // installed.
  static void DumpSEGIDtoChainMap(std::ostream& os, const char* prefix);

private:
  struct Body {
    PDB record;
    ElementInfo element;
    int32_t mark = 0;
    bool valid = false;
    int32_t flags = 0;
    int32_t fullId = -1;
    // Handles are copied on several threads at once when far-apart groups are
    // prepared in parallel, all sharing the bodies of the atoms around them.
    std::atomic<int> count{1};
    std::unique_ptr<std::string> verbatim;  // rarely set: see verbatimText()

    Body();
    explicit Body(const PDB& r) : record(r), element(unknownElement()) {}
  };

  // A shared handle on the unknown element, so that typing a record costs no
  // allocation of its own.
  static const ElementInfo& unknownElement();

  const PDB::Atom& atom() const { return _body->record.atom; }
  PDB::Atom& atom() { return _body->record.atom; }
  void release();
  void typeFromNames(bool chargeFlags);

  Body* _body;
};

// The pass's record list: one owned handle per line, in file order.  Residue
// blocks, the position index and movers keep further handles or plain pointers
// into it; records are never erased while those live, only marked invalid.
using PDBrecList = std::list<std::unique_ptr<PDBrec>>;

#endif
