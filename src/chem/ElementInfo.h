// Atom types: chemical elements and a few refined types (aromatic carbon, polar
// hydrogen, ...) with the radii and flags that contact scoring, bonding and
// hydrogen placement need; the built-in table of them; and the rules that guess
// the type of a PDB atom from its four-character name and its residue name.
#ifndef HAPSEL_CHEM_ELEMENTINFO_H
#define HAPSEL_CHEM_ELEMENTINFO_H

#include <atomic>
#include <map>
#include <string>
#include <string_view>

class StandardElementTable;

// A handle on shared, reference-counted atom-type properties.  Copies share one
// representation; the representation is released with its last handle.  The
// entries of the standard table live for the whole run, so a handle copied from
// a table entry always stays valid; their representations (and that of the
// unknown type) are permanent and not counted, so that threads copying handles
// of one common type (carbon, say) do not contend for one counter.
class ElementInfo {
public:
  // Atom-type flag bits.
  enum : int {
    METALLIC = 1,           // metal ion
    DONOR_H = 2,            // polar hydrogen that can donate a hydrogen bond
    ACCEPTOR = 4,           // hydrogen-bond acceptor
    OMNIDIRECTIONAL_H = 8,  // hydrogen whose direction is free (as on water)
    IGNORE = 16             // atom left out of contacts
  };

  // The unknown atom type of a record not yet typed: atomic number 0, key "?",
  // name "unknown", all radii 0, colour "magenta", no flags.
  ElementInfo();
  ElementInfo(int atomicNumber, std::string name, std::string fullName,
              float explicitHRadius, float implicitHRadius, float covalentRadius,
              std::string color, int flags);
  ElementInfo(const ElementInfo& other);
  ElementInfo& operator=(const ElementInfo& other);
  virtual ~ElementInfo();

  int atomicNumber() const { return _rep->atomicNumber; }
  // The type's key in the table, e.g. "Car".
  const std::string& name() const { return _rep->name; }
  // The name printed in warnings, e.g. "carbon(aromatic)".
  const std::string& fullName() const { return _rep->fullName; }
  // Van der Waals radius for models with explicit hydrogens: the radius used
  // in scoring and bump checks.
  float explicitHRadius() const { return _rep->explicitHRadius; }
  // Van der Waals radius for united-atom models (hydrogens implicit).
  float implicitHRadius() const { return _rep->implicitHRadius; }
  float covalentRadius() const { return _rep->covalentRadius; }
  const std::string& color() const { return _rep->color; }
  int flags() const { return _rep->flags; }

  bool hasFlag(int bits) const { return (_rep->flags & bits) != 0; }
  bool isHydrogen() const { return _rep->atomicNumber == 1; }
  bool isMetallic() const { return hasFlag(METALLIC); }
  bool isDonorH() const { return hasFlag(DONOR_H); }
  bool isAcceptor() const { return hasFlag(ACCEPTOR); }
  bool isOmnidirectionalH() const { return hasFlag(OMNIDIRECTIONAL_H); }
  bool isIgnored() const { return hasFlag(IGNORE); }

  // Number of handles sharing this representation (not kept for a permanent one).
  int shareCount() const { return _rep->count.load(std::memory_order_relaxed); }
  // True when both handles share one representation.
  bool sameRep(const ElementInfo& other) const { return _rep == other._rep; }

  // The process-wide standard table, built and filled on first use and kept
  // until the process ends.
  static StandardElementTable& StdElemTbl();

  struct ElementInfoRep {
    // Atoms of groups oriented at the same time on different threads change
    // type (an amide N turning acceptor), copying shared handles.
    std::atomic<int> count = 1;
    int atomicNumber = 0;
    std::string name;
    std::string fullName;
    float explicitHRadius = 0.0f;
    float implicitHRadius = 0.0f;
    float covalentRadius = 0.0f;
    std::string color;
    int flags = 0;
    bool permanent = false;  // never released, and its handles are not counted
  };

private:
  friend class StandardElementTable;
  void release();
  ElementInfoRep* _rep;
};

// A table of atom types that can guess the type of a PDB atom.
class ElementTable {
public:
  virtual ~ElementTable();
  // The type guessed for a PDB atom name (four characters, blanks kept) in a
  // residue, or null when none is known.
  virtual const ElementInfo* lookupPDBatom(std::string_view atomName,
                                           std::string_view resName) const = 0;
  virtual int size() const { return 0; }
};

// The built-in table of 111 atom types.  Lookups hand out pointers to the
// table's entries; callers copy them into their own handles.
class StandardElementTable : public ElementTable {
public:
  // An empty table; LayoutTable() fills it.  ElementInfo::StdElemTbl() gives
  // the filled process-wide instance.
  StandardElementTable() = default;
  ~StandardElementTable() override;

  // Guesses the type from the atom name and residue name; warns (on the calling
  // thread's threadMessages(): standard error unless captured) when the guess is
  // doubtful or the name is not recognised.
  const ElementInfo* lookupPDBatom(std::string_view atomName,
                                   std::string_view resName) const override;
  int size() const override { return static_cast<int>(_table.size()); }

  // Adds one entry (unless the key is already present: the first entry stays)
  // and updates the largest radii.
  void insert(int atomicNumber, const std::string& key, const std::string& fullName,
              float explicitHRadius, float implicitHRadius, float covalentRadius,
              const std::string& color, int flags);
  // Inserts the built-in entries.
  void LayoutTable();
  // Makes the entries' representations permanent: for a table that is never
  // destroyed.
  void makeEntriesPermanent();

  // The entry with exactly this key (case matters), or null.
  const ElementInfo* element(std::string_view key) const;

  float maxExplicitHRadius() const { return _maxExplicitHRadius; }
  float maxImplicitHRadius() const { return _maxImplicitHRadius; }
  float maxCovalentRadius() const { return _maxCovalentRadius; }

private:
  std::map<std::string, ElementInfo, std::less<>> _table;
  float _maxExplicitHRadius = 0.0f;
  float _maxImplicitHRadius = 0.0f;
  float _maxCovalentRadius = 0.0f;
};

// The key of the type guessed for a PDB atom, and whether the guess is doubtful
// enough to warn about.  The element table looks this key up.
struct ElementGuess {
  const char* key;
  bool warn;
};
ElementGuess guessElementKey(std::string_view atomName, std::string_view resName);

// Renames an ambiguous amide atom of Asn or Gln in place (AD1 -> OD1, AD2 -> ND2,
// AE1 -> OE1, AE2 -> NE2; lower case likewise).  When it renames, it writes a
// three-character note ("A>O", "A>N", "a>o" or "a>n", NUL-ended) to note and
// returns true; otherwise it returns false and changes nothing.  Null arguments
// give false.
bool fixupAmbigAtomName(char* atomName, const char* resName, char* note);

// The formal-charge flags of an atom: positiveFlag for metals, the basic atoms
// of Lys and Arg and the chain-start amine, negativeFlag for the acidic atoms of
// Asp, Glu, heme, the chain-end carboxylate and nucleic-acid phosphates, else 0.
// Names are matched exactly as stored in atom records (leading blanks kept,
// trailing blanks removed).  Null names give 0 (unless the element is a metal);
// element may be null.
int basicChargeState(const char* atomName, const char* resName, int positiveFlag,
                     int negativeFlag, const ElementInfo* element);

#endif
