/*
 * Holds the hydrogen placement plans of the amino acids, nucleotides, caps, heme and water, and
 * serves them by residue or group name. Constant record arrays, each closed by a record with a
 * null element key, are the source: LayoutTable() hands them to insertStdResH(), which builds one
 * StdResH per name and turns each record into a plan through addPlan(). The first call of
 * HydPlanTbl() builds and fills the one shared table; later calls return the same object, which
 * get() searches by exact name. Filling reads the standard element table, which builds itself on
 * first use, so no set-up call has to come first. ResXtraInfo() publishes the StdResXtraInfo table
 * through the same kind of lazily set pointer.
 */
#include "chem/StdResH.h"

#include "chem/ElementInfo.h"
#include "chem/StdResXtraInfo.h"

// Null until the first HydPlanTbl() call. It is set before the entries are inserted, so a non-null
// value does not yet mean a filled table; the reference returned by HydPlanTbl() does.
HydrogenPlanTable* StdResH::TheHydPlanTbl = nullptr;

// Turns one record into a plan. The placement type decides how many of c1 to c4 are kept: four for
// type 1, three for types 2 to 5, two for type 6 and one for type 7. The connections are added in
// the order c1 to c4, so the heavy atom that carries the hydrogen comes first, as it does in the
// plans of ResConn::planHplacement(). Calling it again with the same hydrogen name adds a further
// plan and replaces nothing, which the arrays rely on for spelling variants.
void StdResH::addPlan(int type, const char* elementKey, const char* hName, const char* c1,
                      const char* c2, const char* c3, const char* c4, double distance,
                      double angle1, double angle2, int flags) {
  // A std::string must not be built from a null pointer, so null names become empty strings here
  // and in the connections below.
  AtomConn atom(hName ? hName : "");
  // The heavy atom is kept for every type, because even a type 7 plan, which is never placed, has
  // to say which atom the hydrogen belongs to.
  atom.addConn(c1 ? c1 : "");
  // First reference atom. Type 6, the straight-on case, stops after this one: it needs the line
  // from the reference through the heavy atom and no dihedral. Type 7 skips it, so the empty c2 to
  // c4 strings of the water records never become connections.
  if (type >= 1 && type <= 6) atom.addConn(c2 ? c2 : "");
  // Second reference atom: the other neighbour for types 2, 4 and 5, or the atom that fixes the
  // dihedral for type 3. For example, the LYS record for HZ1 ends up with the connections NZ, CE,
  // CD.
  if (type >= 1 && type <= 5) atom.addConn(c3 ? c3 : "");
  // A tertiary hydrogen points away from three neighbours, so type 1 alone takes a third
  // reference. The THR record for HB gives CB, CA, OG1, CG2; a type 2 record leaves its empty c4
  // out of the list.
  if (type == 1) atom.addConn(c4 ? c4 : "");
  // The built-in keys are all in the element table; an unknown key would leave
  // the hydrogen untyped rather than drop the plan.
  const ElementInfo* e = ElementInfo::StdElemTbl().element(elementKey ? elementKey : "");
  // The records hold double literals and the plan takes floats: 109.5 and 126.5 convert exactly,
  // while 1.1 is rounded to the nearest float. The element is passed as a handle copied from the
  // table entry, or as the unknown type when the lookup gave null. Plans are appended, so their
  // order is that of the array.
  _plans.emplace_back(type, e ? *e : ElementInfo(), atom, static_cast<float>(distance),
                      static_cast<float>(angle1), static_cast<float>(angle2), flags);
}

// Gives access to the shared table and builds it on first use. LayoutTable(), and whatever it
// calls, must not call this function, because entering the initialisation of a local static again
// from within itself is undefined behaviour.
const HydrogenPlanTable& StdResH::HydPlanTbl() {
  // Never destroyed: plans are referred to until the process ends.  Filled
  // once, by the first caller, while callers on other threads wait.
  static HydrogenPlanTable* const table = [] {
    // The member pointer is assigned first because the next two statements work through it. The
    // table is allocated with new and has no matching delete, which keeps it usable by code that
    // runs during static destruction.
    TheHydPlanTbl = new HydrogenPlanTable();
    // Runs inside the initialiser, so the guard of the static covers the filling as well as the
    // allocation. Moving this call out of the lambda would let another thread receive a table that
    // is still empty or half filled.
    TheHydPlanTbl->LayoutTable();
    // The lambda's result initialises the local static, so the static and the member pointer name
    // the same object from here on.
    return TheHydPlanTbl;
  }();
  // The reference is const, so callers cannot insert entries through it. That matters because
  // inserting a name a second time destroys the StdResH that an earlier get() returned.
  return *table;
}

// Null until ResXtraInfo() is first called. It points at an object that StdResXtraInfo::table()
// provides, so nothing here owns or deletes it.
const StdResXtraInfo* StdResH::TheResXtraInfo = nullptr;

// Gives the StdResXtraInfo table. Unlike HydPlanTbl() it creates and fills nothing itself; it
// remembers the address of the object that table() returns.
const StdResXtraInfo& StdResH::ResXtraInfo() {
  // The assignments run from right to left: the address goes into the member pointer first, and
  // the value of that assignment initialises the local static. Because this is the initialiser of
  // a static, the member is written once, even when several threads make the first call together.
  static const StdResXtraInfo* const table = TheResXtraInfo = &StdResXtraInfo::table();
  return *table;
}

// Builds the entry for one name from a terminated record array. The entry is completed before it
// goes into the table, so a failure while adding plans leaves the table unchanged. The exceptions
// string is handed on without being parsed or checked here. A null args gives an entry with no
// plans, which get() still finds.
void HydrogenPlanTable::insertStdResH(const std::string& name, const std::string& exceptions,
                                      const addPlan_args* args) {
  // Each call makes its own StdResH, even when several names share one array. The entries "U" and
  // "URA" therefore hold equal plans in separate objects, and changing one would not affect the
  // other.
  auto entry = std::make_unique<StdResH>(name, exceptions);
  // The null elementKey ends the loop, not the type 0 or the null names of the closing record. For
  // amidePlans the first record has the key "Hpol" and is added; the second has a null key and
  // stops the loop. An array without such a closing record would be read past its end, and a
  // record given a null key in the middle would silently cut off those after it.
  for (const addPlan_args* p = args; p && p->elementKey; ++p) {
    // The fields are passed in the order of addPlan()'s parameters. Six neighbouring arguments are
    // C strings and three are numbers, so the compiler would not notice two of them swapped.
    entry->addPlan(p->type, p->elementKey, p->hName, p->c1, p->c2, p->c3, p->c4, p->distance,
                   p->angle1, p->angle2, p->flags);
  }
  // Inserting a name that is already present replaces the old entry and destroys it, so pointers
  // obtained for it earlier from get() become invalid. This is the opposite of
  // StandardElementTable::insert(), where the first entry stays. Ownership of the new entry passes
  // to the table in both cases.
  auto [it, inserted] = _entries.insert_or_assign(name, std::move(entry));
  (void)it;
  // A replaced name keeps its first position and is not listed twice, so _order holds one name per
  // entry, in order of first insertion.
  if (inserted) _order.push_back(name);
}

// Finds an entry by its exact key: case and leading blanks count, so "  U" and "U" are different
// keys and "DT" without its leading blank finds nothing. The table keeps ownership of the result.
const StdResH* HydrogenPlanTable::get(std::string_view name) const {
  // The string_view is compared with the stored keys directly, without building a temporary
  // std::string for the search.
  auto it = _entries.find(name);
  // Null means that the name has no entry. An entry that exists but holds no plans gives a
  // non-null pointer, so callers can tell the two apart.
  return it == _entries.end() ? nullptr : it->second.get();
}

namespace {

// The plans of each entry, in build order.  Atom names keep their leading
// blanks as in atom records; "- C" and "+ N" name atoms of the preceding and
// following residue.  Each record: placement type, hydrogen atom type, hydrogen
// name, the heavy atom and up to three reference atoms, bond length, the two
// angle parameters, flags.  Plans without a naming-convention bit serve every
// convention.

// "amide": The backbone amide hydrogen: in the peptide plane on the outer side of
// CA-N-C(-1), a little nearer CA than the bisector.
const HydrogenPlanTable::addPlan_args amidePlans[] = {
    {5, "Hpol", " H", " N", " CA", "- C", "", 1, 0, 0.48, POLAR_NH},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "break-amide": The first residue after a chain break, with neutral termini: one
// hydrogen on N, anti to C.
const HydrogenPlanTable::addPlan_args breakAmidePlans[] = {
    {3, "Hpol", " H", " N", " CA", " C", "", 1, 109.5, 180, NEW_NAME | ROT_CH3 | NH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "nt-amide": The NH3+ at the start of a chain, staggered about N-CA.
const HydrogenPlanTable::addPlan_args ntAmidePlans[] = {
    {3, "Hpol", " HT3", " N", " CA", " C", "", 1, 109.5, 60, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HT2", " N", " CA", " C", "", 1, 109.5, -60, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HT1", " N", " CA", " C", "", 1, 109.5, 180, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " H3", " N", " CA", " C", "", 1, 109.5, 60, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " H2", " N", " CA", " C", "", 1, 109.5, -60, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " H1", " N", " CA", " C", "", 1, 109.5, 180, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "3H", " N", " CA", " C", "", 1, 109.5, 60, OLD_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "2H", " N", " CA", " C", "", 1, 109.5, -60, OLD_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "1H", " N", " CA", " C", "", 1, 109.5, 180, OLD_NAME | ROT_CH3 | NH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "nt-pro": The NH2+ of a proline that starts a chain: one hydrogen each side
// of the ring plane.
const HydrogenPlanTable::addPlan_args ntProPlans[] = {
    {2, "Hpol", " HT2", " N", " CD", " CA", "", 1, 126.5, 0, XPLOR_NAME | POLAR_NH},
    {2, "Hpol", " HT1", " N", " CD", " CA", "", 1, -126.5, 0, XPLOR_NAME | POLAR_NH},
    {2, "Hpol", " H3", " N", " CD", " CA", "", 1, 126.5, 0, NEW_NAME | POLAR_NH},
    {2, "Hpol", " H2", " N", " CD", " CA", "", 1, -126.5, 0, NEW_NAME | POLAR_NH},
    {2, "Hpol", "2H", " N", " CD", " CA", "", 1, 126.5, 0, OLD_NAME | POLAR_NH},
    {2, "Hpol", "1H", " N", " CD", " CA", "", 1, -126.5, 0, OLD_NAME | POLAR_NH},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "alpha": The alpha hydrogen; backbone-only models use the variants for
// models with and without CB.
const HydrogenPlanTable::addPlan_args alphaPlans[] = {
    {1, "H", " HA", " CA", " N", " C", " CB", 1.1, 0, 0, ALPHA_H},
    {1, "H", " HA", " CA", " N", " C", " CB", 1.1, 0, 0, ALPHA_H | BB_CB},
    {2, "H", " HA", " CA", " N", " C", "", 1.1, -126.5, 0, BB_NOCB},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ribose phosphate backbone": Sugar and terminal hydroxyl hydrogens of
// nucleotides, for the primed (') and the older starred (*) atom names.  H2'
// is placed with O2' on ribose, the H2'/H2'' pair without it on deoxyribose.
const HydrogenPlanTable::addPlan_args ribosePhosphatePlans[] = {
    {3, "Hpol", "HO5'", " O5'", " C5'", " C4'", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH | END_OH},
    {3, "Hpol", "HO3'", " O3'", " C3'", " C4'", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH | END_OH},
    {3, "Hpol", "HO2'", " O2'", " C2'", " C3'", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH},
    {3, "Hpol", "HO5'", " O5*", " C5*", " C4*", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH | END_OH},
    {3, "Hpol", "HO3'", " O3*", " C3*", " C4*", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH | END_OH},
    {3, "Hpol", "HO2'", " O2*", " C2*", " C3*", "", 1, 109.5, 180, NEW_NAME | OH_LIKE | ROT_OH},
    {1, "H", " H2'", " C2'", " C3'", " C1'", " O2'", 1.1, 0, 0, NEW_NAME | RNA_H2},
    {2, "H", "H2''", " C2'", " C3'", " C1'", "", 1.1, 126.5, 0, NEW_NAME | DNA_H2},
    {2, "H", " H2'", " C2'", " C3'", " C1'", "", 1.1, -126.5, 0, NEW_NAME | DNA_H2},
    {1, "H", " H2'", " C2*", " C3*", " C1*", " O2*", 1.1, 0, 0, NEW_NAME | RNA_H2},
    {2, "H", "H2''", " C2*", " C3*", " C1*", "", 1.1, 126.5, 0, NEW_NAME | DNA_H2},
    {2, "H", " H2'", " C2*", " C3*", " C1*", "", 1.1, -126.5, 0, NEW_NAME | DNA_H2},
    {1, "H", " H3'", " C3'", " C4'", " C2'", " O3'", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H4'", " C4'", " C5'", " C3'", " O4'", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H3'", " C3*", " C4*", " C2*", " O3*", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H4'", " C4*", " C5*", " C3*", " O4*", 1.1, 0, 0, NEW_NAME},
    {2, "H", "H5''", " C5'", " C4'", " O5'", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " H5'", " C5'", " C4'", " O5'", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "H5''", " C5*", " C4*", " O5*", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " H5'", " C5*", " C4*", " O5*", "", 1.1, -126.5, 0, NEW_NAME},
    {3, "Hpol", "2HO*", " O2*", " C2*", " C3*", "", 1, 109.5, 180, OLD_NAME | XPLOR_NAME | OH_LIKE | ROT_OH},
    {1, "H", " H2*", " C2*", " C3*", " C1*", " O2*", 1.1, 0, 0, OLD_NAME | XPLOR_NAME | RNA_H2},
    {2, "H", "2H2*", " C2*", " C3*", " C1*", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME | DNA_H2},
    {2, "H", "1H2*", " C2*", " C3*", " C1*", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME | DNA_H2},
    {1, "H", " H3*", " C3*", " C4*", " C2*", " O3*", 1.1, 0, 0, OLD_NAME | XPLOR_NAME},
    {1, "H", " H4*", " C4*", " C5*", " C3*", " O4*", 1.1, 0, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2H5*", " C5*", " C4*", " O5*", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1H5*", " C5*", " C4*", " O5*", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {3, "Hpol", " H5T", " O5'", " C5'", " C4'", "", 1, 109.5, 180, OLD_NAME | XPLOR_NAME | OH_LIKE | ROT_OH | END_OH},
    {3, "Hpol", " H3T", " O3'", " C3'", " C4'", "", 1, 109.5, 180, OLD_NAME | XPLOR_NAME | OH_LIKE | ROT_OH | END_OH},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "LYS"
const HydrogenPlanTable::addPlan_args LYSPlans[] = {
    {3, "Hpol", " HZ3", " NZ", " CE", " CD", "", 1, 109.5, 60, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HZ2", " NZ", " CE", " CD", "", 1, 109.5, -60, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HZ1", " NZ", " CE", " CD", "", 1, 109.5, 180, XPLOR_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HZ3", " NZ", " CE", " CD", "", 1, 109.5, 60, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HZ2", " NZ", " CE", " CD", "", 1, 109.5, -60, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", " HZ1", " NZ", " CE", " CD", "", 1, 109.5, 180, NEW_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "3HZ", " NZ", " CE", " CD", "", 1, 109.5, 60, OLD_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "2HZ", " NZ", " CE", " CD", "", 1, 109.5, -60, OLD_NAME | ROT_CH3 | NH3},
    {3, "Hpol", "1HZ", " NZ", " CE", " CD", "", 1, 109.5, 180, OLD_NAME | ROT_CH3 | NH3},
    {2, "H", " HE3", " CE", " CD", " NZ", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HE2", " CE", " CD", " NZ", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HD3", " CD", " CG", " CE", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HD2", " CD", " CG", " CE", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HE", " CE", " CD", " NZ", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HE", " CE", " CD", " NZ", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HD", " CD", " CG", " CE", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HD", " CD", " CG", " CE", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "GLY"
const HydrogenPlanTable::addPlan_args GLYPlans[] = {
    {2, "H", " HA3", " CA", " N", " C", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HA2", " CA", " N", " C", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HA", " CA", " N", " C", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HA", " CA", " N", " C", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "GLU"
const HydrogenPlanTable::addPlan_args GLUPlans[] = {
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "THR"
const HydrogenPlanTable::addPlan_args THRPlans[] = {
    {3, "H", "HG23", " CG2", " CB", " CA", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HG22", " CG2", " CB", " CA", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HG21", " CG2", " CB", " CA", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "3HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HG2", " CG2", " CB", " CA", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "Hpol", " HG1", " OG1", " CB", " CA", "", 1, 109.5, 180, OH_LIKE | ROT_OH},
    {1, "H", " HB", " CB", " CA", " OG1", " CG2", 1.1, 0, 0, 0},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ALA"
const HydrogenPlanTable::addPlan_args ALAPlans[] = {
    {3, "H", " HB3", " CB", " CA", " N", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " HB2", " CB", " CA", " N", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " HB1", " CB", " CA", " N", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "3HB", " CB", " CA", " N", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HB", " CB", " CA", " N", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HB", " CB", " CA", " N", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "PHE"
const HydrogenPlanTable::addPlan_args PHEPlans[] = {
    {4, "Har", " HZ", " CZ", " CE1", " CE2", "", 1.1, 0, 0, 0},
    {4, "Har", " HE2", " CE2", " CZ", " CD2", "", 1.1, 0, 0, 0},
    {4, "Har", " HE1", " CE1", " CD1", " CZ", "", 1.1, 0, 0, 0},
    {4, "Har", " HD2", " CD2", " CE2", " CG", "", 1.1, 0, 0, 0},
    {4, "Har", " HD1", " CD1", " CG", " CE1", "", 1.1, 0, 0, 0},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ARG"
const HydrogenPlanTable::addPlan_args ARGPlans[] = {
    {3, "Hpol", "HH22", " NH2", " CZ", " NE", "", 1, 120, 180, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HH21", " NH2", " CZ", " NE", "", 1, 120, 0, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HH12", " NH1", " CZ", " NE", "", 1, 120, 180, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HH11", " NH1", " CZ", " NE", "", 1, 120, 0, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HH22", " NH2", " CZ", " NE", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", "HH21", " NH2", " CZ", " NE", "", 1, 120, 0, NEW_NAME | POLAR_NH},
    {3, "Hpol", "HH12", " NH1", " CZ", " NE", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", "HH11", " NH1", " CZ", " NE", "", 1, 120, 0, NEW_NAME | POLAR_NH},
    {3, "Hpol", "2HH2", " NH2", " CZ", " NE", "", 1, 120, 180, OLD_NAME | POLAR_NH},
    {3, "Hpol", "1HH2", " NH2", " CZ", " NE", "", 1, 120, 0, OLD_NAME | POLAR_NH},
    {3, "Hpol", "2HH1", " NH1", " CZ", " NE", "", 1, 120, 180, OLD_NAME | POLAR_NH},
    {3, "Hpol", "1HH1", " NH1", " CZ", " NE", "", 1, 120, 0, OLD_NAME | POLAR_NH},
    {4, "Hpol", " HE", " NE", " CD", " CZ", "", 1, 0, 0, 0},
    {2, "H", " HD3", " CD", " CG", " NE", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HD2", " CD", " CG", " NE", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HD", " CD", " CG", " NE", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HD", " CD", " CG", " NE", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "HIS"
const HydrogenPlanTable::addPlan_args HISPlans[] = {
    {4, "Ha+p", " HE2", " NE2", " CE1", " CD2", "", 1, 0, 0, POLAR_NH | HIS_NH},
    {4, "Har", " HE1", " CE1", " ND1", " NE2", "", 1.1, 0, 0, 0},
    {4, "Har", " HD2", " CD2", " NE2", " CG", "", 1.1, 0, 0, 0},
    {4, "Ha+p", " HD1", " ND1", " CG", " CE1", "", 1, 0, 0, POLAR_NH | HIS_NH},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "MET"
const HydrogenPlanTable::addPlan_args METPlans[] = {
    {3, "H", " HE3", " CE", " SD", " CG", "", 1.1, 109.5, 60, NEW_NAME | ROT_OH},
    {3, "H", " HE2", " CE", " SD", " CG", "", 1.1, 109.5, -60, NEW_NAME | ROT_OH},
    {3, "H", " HE1", " CE", " SD", " CG", "", 1.1, 109.5, 180, NEW_NAME | ROT_OH},
    {2, "H", " HG3", " CG", " CB", " SD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " SD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {3, "H", "3HE", " CE", " SD", " CG", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_OH},
    {3, "H", "2HE", " CE", " SD", " CG", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_OH},
    {3, "H", "1HE", " CE", " SD", " CG", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_OH},
    {2, "H", "2HG", " CG", " CB", " SD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " SD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ASP"
const HydrogenPlanTable::addPlan_args ASPPlans[] = {
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "SER"
const HydrogenPlanTable::addPlan_args SERPlans[] = {
    {3, "Hpol", " HG", " OG", " CB", " CA", "", 1, 109.5, 180, OH_LIKE | ROT_OH},
    {2, "H", " HB3", " CB", " CA", " OG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " OG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " OG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " OG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ASN"
const HydrogenPlanTable::addPlan_args ASNPlans[] = {
    {3, "Hpol", "HD22", " ND2", " CG", " OD1", "", 1, 120, 0, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HD21", " ND2", " CG", " OD1", "", 1, 120, 180, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HD22", " ND2", " CG", " OD1", "", 1, 120, 0, NEW_NAME | POLAR_NH},
    {3, "Hpol", "HD21", " ND2", " CG", " OD1", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", "2HD2", " ND2", " CG", " OD1", "", 1, 120, 0, OLD_NAME | POLAR_NH},
    {3, "Hpol", "1HD2", " ND2", " CG", " OD1", "", 1, 120, 180, OLD_NAME | POLAR_NH},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "TYR"
const HydrogenPlanTable::addPlan_args TYRPlans[] = {
    {3, "Hpol", " HH", " OH", " CZ", " CE1", "", 1, 109.5, 180, OH_LIKE | ROT_OH},
    {4, "Har", " HE2", " CE2", " CZ", " CD2", "", 1.1, 0, 0, 0},
    {4, "Har", " HE1", " CE1", " CD1", " CZ", "", 1.1, 0, 0, 0},
    {4, "Har", " HD2", " CD2", " CE2", " CG", "", 1.1, 0, 0, 0},
    {4, "Har", " HD1", " CD1", " CG", " CE1", "", 1.1, 0, 0, 0},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "CYS"
const HydrogenPlanTable::addPlan_args CYSPlans[] = {
    {3, "Hpol", " HG", " SG", " CB", " CA", "", 1.3, 109.5, 180, OH_LIKE | ROT_OH},
    {2, "H", " HB3", " CB", " CA", " SG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " SG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " SG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " SG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "GLN"
const HydrogenPlanTable::addPlan_args GLNPlans[] = {
    {3, "Hpol", "HE22", " NE2", " CD", " OE1", "", 1, 120, 0, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HE21", " NE2", " CD", " OE1", "", 1, 120, 180, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "HE22", " NE2", " CD", " OE1", "", 1, 120, 0, NEW_NAME | POLAR_NH},
    {3, "Hpol", "HE21", " NE2", " CD", " OE1", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", "2HE2", " NE2", " CD", " OE1", "", 1, 120, 0, OLD_NAME | POLAR_NH},
    {3, "Hpol", "1HE2", " NE2", " CD", " OE1", "", 1, 120, 180, OLD_NAME | POLAR_NH},
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "LEU"
const HydrogenPlanTable::addPlan_args LEUPlans[] = {
    {3, "H", "HD23", " CD2", " CG", " CB", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HD22", " CD2", " CG", " CB", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HD21", " CD2", " CG", " CB", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HD13", " CD1", " CG", " CB", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HD12", " CD1", " CG", " CB", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HD11", " CD1", " CG", " CB", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "3HD2", " CD2", " CG", " CB", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HD2", " CD2", " CG", " CB", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HD2", " CD2", " CG", " CB", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HD1", " CD1", " CG", " CB", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HD1", " CD1", " CG", " CB", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HD1", " CD1", " CG", " CB", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {1, "H", " HG", " CG", " CB", " CD1", " CD2", 1.1, 0, 0, 0},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "PRO"
const HydrogenPlanTable::addPlan_args PROPlans[] = {
    {2, "H", " HD3", " CD", " CG", " N", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HD2", " CD", " CG", " N", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HD", " CD", " CG", " N", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HD", " CD", " CG", " N", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "VAL"
const HydrogenPlanTable::addPlan_args VALPlans[] = {
    {3, "H", "HG23", " CG2", " CB", " CA", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HG22", " CG2", " CB", " CA", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HG21", " CG2", " CB", " CA", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HG13", " CG1", " CB", " CA", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HG12", " CG1", " CB", " CA", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HG11", " CG1", " CB", " CA", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "3HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HG2", " CG2", " CB", " CA", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HG1", " CG1", " CB", " CA", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HG1", " CG1", " CB", " CA", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HG1", " CG1", " CB", " CA", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {1, "H", " HB", " CB", " CA", " CG1", " CG2", 1.1, 0, 0, 0},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ILE"
const HydrogenPlanTable::addPlan_args ILEPlans[] = {
    {3, "H", "HD13", " CD1", " CG1", " CB", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HD12", " CD1", " CG1", " CB", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HD11", " CD1", " CG1", " CB", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HG23", " CG2", " CB", " CA", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HG22", " CG2", " CB", " CA", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HG21", " CG2", " CB", " CA", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {2, "H", "HG13", " CG1", " CB", " CD1", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", "HG12", " CG1", " CB", " CD1", "", 1.1, -126.5, 0, NEW_NAME},
    {3, "H", "3HD1", " CD1", " CG1", " CB", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HD1", " CD1", " CG1", " CB", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HD1", " CD1", " CG1", " CB", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HG2", " CG2", " CB", " CA", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HG2", " CG2", " CB", " CA", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {2, "H", "2HG1", " CG1", " CB", " CD1", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG1", " CG1", " CB", " CD1", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {1, "H", " HB", " CB", " CA", " CG1", " CG2", 1.1, 0, 0, 0},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "TRP"
const HydrogenPlanTable::addPlan_args TRPPlans[] = {
    {4, "Har", " HH2", " CH2", " CZ3", " CZ2", "", 1.1, 0, 0, 0},
    {4, "Har", " HZ3", " CZ3", " CE3", " CH2", "", 1.1, 0, 0, 0},
    {4, "Har", " HZ2", " CZ2", " CH2", " CE2", "", 1.1, 0, 0, 0},
    {4, "Har", " HE3", " CE3", " CD2", " CZ3", "", 1.1, 0, 0, 0},
    {4, "Ha+p", " HE1", " NE1", " CE2", " CD1", "", 1, 0, 0, 0},
    {4, "Har", " HD1", " CD1", " NE1", " CG", "", 1.1, 0, 0, 0},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "  U", "U", "URA"
const HydrogenPlanTable::addPlan_args uracilPlans[] = {
    {4, "Har", " H6", " C6", " C5", " N1", "", 1.1, 0, 0, 0},
    {4, "Har", " H5", " C5", " C4", " C6", "", 1.1, 0, 0, 0},
    {4, "Ha+p", " H3", " N3", " C4", " C2", "", 1, 0, 0, POLAR_NH},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "  T", "T", "THY": Thymine; its methyl carbon appears as C5M, C5A or C7.
const HydrogenPlanTable::addPlan_args thyminePlans[] = {
    {4, "Har", " H6", " C6", " C5", " N1", "", 1.1, 0, 0, 0},
    {3, "H", "3H5M", " C5M", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5M", " C5M", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5M", " C5M", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {7, "H", " H53", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H52", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H51", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {3, "H", "3H5A", " C5A", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5A", " C5A", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5A", " C5A", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3H5A", " C7", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5A", " C7", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5A", " C7", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {7, "H", " H53", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H52", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H51", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {3, "H", " H73", " C5M", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C5M", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C5M", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", " H73", " C5A", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C5A", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C5A", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", " H73", " C7", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C7", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C7", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {4, "Ha+p", " H3", " N3", " C4", " C2", "", 1, 0, 0, POLAR_NH},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, OLD_NAME | XPLOR_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "  A", "A", " DA"
const HydrogenPlanTable::addPlan_args adeninePlans[] = {
    {4, "Har", " H2", " C2", " N1", " N3", "", 1.1, 0, 0, 0},
    {3, "Hpol", "2H6", " N6", " C6", " C5", "", 1, -120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "1H6", " N6", " C6", " C5", "", 1, 120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {7, "Hpol", " H62", " N6", "", "", "", 1, 0, 0, POLAR_NH},
    {7, "Hpol", " H61", " N6", "", "", "", 1, 0, 0, POLAR_NH},
    {3, "Hpol", " H62", " N6", " C6", " C5", "", 1, -120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", " H61", " N6", " C6", " C5", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {4, "Har", " H8", " C8", " N7", " N9", "", 1.1, 0, 0, 0},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ADE"
const HydrogenPlanTable::addPlan_args ADEPlans[] = {
    {3, "Hpol", " H62", " N6", " C6", " C5", "", 1, -120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", " H61", " N6", " C6", " C5", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, NEW_NAME},
    {4, "Har", " H2", " C2", " N1", " N3", "", 1.1, 0, 0, 0},
    {3, "Hpol", "2H6", " N6", " C6", " C5", "", 1, -120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "1H6", " N6", " C6", " C5", "", 1, 120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {7, "Hpol", " H62", " N6", "", "", "", 1, 0, 0, POLAR_NH},
    {7, "Hpol", " H61", " N6", "", "", "", 1, 0, 0, POLAR_NH},
    {4, "Har", " H8", " C8", " N7", " N9", "", 1.1, 0, 0, 0},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, XPLOR_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "  C", "C", "CYT", " DC"
const HydrogenPlanTable::addPlan_args cytosinePlans[] = {
    {4, "Har", " H6", " C6", " C5", " N1", "", 1.1, 0, 0, 0},
    {4, "Har", " H5", " C5", " C4", " C6", "", 1.1, 0, 0, 0},
    {3, "Hpol", "2H4", " N4", " C4", " N3", "", 1, -120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "1H4", " N4", " C4", " N3", "", 1, 120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {7, "Hpol", " H42", " N4", "", "", "", 1, 0, 0, POLAR_NH},
    {7, "Hpol", " H41", " N4", "", "", "", 1, 0, 0, POLAR_NH},
    {3, "Hpol", " H42", " N4", " C4", " N3", "", 1, -120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", " H41", " N4", " C4", " N3", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "  G", "G", " DG"
const HydrogenPlanTable::addPlan_args guaninePlans[] = {
    {3, "Hpol", "2H2", " N2", " C2", " N1", "", 1, -120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "1H2", " N2", " C2", " N1", "", 1, 120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {7, "Hpol", " H22", " N2", "", "", "", 1, 0, 0, POLAR_NH},
    {7, "Hpol", " H21", " N2", "", "", "", 1, 0, 0, POLAR_NH},
    {3, "Hpol", " H22", " N2", " C2", " N1", "", 1, -120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", " H21", " N2", " C2", " N1", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {4, "Ha+p", " H1", " N1", " C6", " C2", "", 1, 0, 0, POLAR_NH},
    {4, "Har", " H8", " C8", " N7", " N9", "", 1.1, 0, 0, 0},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "GUA"
const HydrogenPlanTable::addPlan_args GUAPlans[] = {
    {3, "Hpol", "2H2", " N2", " C2", " N1", "", 1, -120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {3, "Hpol", "1H2", " N2", " C2", " N1", "", 1, 120, 180, OLD_NAME | XPLOR_NAME | POLAR_NH},
    {7, "Hpol", " H22", " N2", "", "", "", 1, 0, 0, POLAR_NH},
    {3, "Hpol", " H21", " N2", " C2", " N1", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {4, "Ha+p", " H1", " N1", " C6", " C2", "", 1, 0, 0, POLAR_NH},
    {4, "Har", " H8", " C8", " N7", " N9", "", 1.1, 0, 0, 0},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N9", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N9", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// " DT"
const HydrogenPlanTable::addPlan_args deoxyThyminePlans[] = {
    {4, "Har", " H6", " C6", " C5", " N1", "", 1.1, 0, 0, 0},
    {3, "H", "3H5M", " C5M", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5M", " C5M", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5M", " C5M", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {7, "H", " H53", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H52", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H51", " C5M", "", "", "", 1.1, 0, 0, ROT_CH3},
    {3, "H", "3H5A", " C5A", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5A", " C5A", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5A", " C5A", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3H5A", " C7", " C5", " C4", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H5A", " C7", " C5", " C4", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H5A", " C7", " C5", " C4", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {7, "H", " H53", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H52", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {7, "H", " H51", " C5A", "", "", "", 1.1, 0, 0, ROT_CH3},
    {3, "H", " H73", " C5M", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C5M", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C5M", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", " H73", " C5A", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C5A", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C5A", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", " H73", " C7", " C5", " C4", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H72", " C7", " C5", " C4", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H71", " C7", " C5", " C4", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {4, "Ha+p", " H3", " N3", " C4", " C2", "", 1, 0, 0, POLAR_NH},
    {1, "H", " H1*", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, OLD_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, XPLOR_NAME},
    {1, "H", " H1'", " C1*", " O4*", " C2*", " N1", 1.1, 0, 0, NEW_NAME},
    {1, "H", " H1'", " C1'", " O4'", " C2'", " N1", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "AIB"
const HydrogenPlanTable::addPlan_args AIBPlans[] = {
    {3, "H", "3HB2", " CB2", " CA", " N", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HB2", " CB2", " CA", " N", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HB2", " CB2", " CA", " N", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HB1", " CB1", " CA", " N", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HB1", " CB1", " CA", " N", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HB1", " CB1", " CA", " N", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "HB23", " CB2", " CA", " N", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HB22", " CB2", " CA", " N", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HB21", " CB2", " CA", " N", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HB13", " CB1", " CA", " N", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HB12", " CB1", " CA", " N", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HB11", " CB1", " CA", " N", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ABU"
const HydrogenPlanTable::addPlan_args ABUPlans[] = {
    {3, "H", " HE2", " CG", " CB", " CA", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HG", " CG", " CB", " CA", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HG", " CG", " CB", " CA", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {3, "H", " HE2", " CG", " CB", " CA", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " HG2", " CG", " CB", " CA", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " HG1", " CG", " CB", " CA", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB1", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ACE"
const HydrogenPlanTable::addPlan_args ACEPlans[] = {
    {3, "H", "3H", " CH3", " C", " O", "", 1.1, 109.5, 0, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H", " CH3", " C", " O", "", 1.1, 109.5, -120, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H", " CH3", " C", " O", "", 1.1, 109.5, 120, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", " H3", " CH3", " C", " O", "", 1.1, 109.5, 0, NEW_NAME | ROT_CH3},
    {3, "H", " H2", " CH3", " C", " O", "", 1.1, 109.5, -120, NEW_NAME | ROT_CH3},
    {3, "H", " H1", " CH3", " C", " O", "", 1.1, 109.5, 120, NEW_NAME | ROT_CH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "ASX"
const HydrogenPlanTable::addPlan_args ASXPlans[] = {
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB1", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "GLX"
const HydrogenPlanTable::addPlan_args GLXPlans[] = {
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG1", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB1", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "MSE"
const HydrogenPlanTable::addPlan_args MSEPlans[] = {
    {3, "H", "3HE", " CE", "SED", " CG", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HE", " CE", "SED", " CG", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HE", " CE", "SED", " CG", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {2, "H", "2HG", " CG", " CB", "SED", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", "SED", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {3, "H", " HE3", " CE", "SED", " CG", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " HE2", " CE", "SED", " CG", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " HE1", " CE", "SED", " CG", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", " HE3", " CE", "SE", " CG", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " HE2", " CE", "SE", " CG", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " HE1", " CE", "SE", " CG", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {2, "H", " HG3", " CG", " CB", "SED", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", "SED", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HG3", " CG", " CB", "SE", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", "SE", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "PCA"
const HydrogenPlanTable::addPlan_args PCAPlans[] = {
    {2, "H", "2HG", " CG", " CB", " CD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HG", " CG", " CB", " CD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HB", " CB", " CA", " CG", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HB", " CB", " CA", " CG", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", " HG3", " CG", " CB", " CD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HG2", " CG", " CB", " CD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", " HB3", " CB", " CA", " CG", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", " HB2", " CB", " CA", " CG", "", 1.1, -126.5, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "NH2"
const HydrogenPlanTable::addPlan_args NH2Plans[] = {
    {3, "Hpol", " H2", " N", "- C", "- O", "", 1, 120, 0, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", " HN1", " N", "- C", "- O", "", 1, 120, 180, XPLOR_NAME | POLAR_NH},
    {3, "Hpol", " H2", " N", "- C", "- O", "", 1, 120, 0, NEW_NAME | POLAR_NH},
    {3, "Hpol", " HN1", " N", "- C", "- O", "", 1, 120, 180, NEW_NAME | POLAR_NH},
    {3, "Hpol", "2HN", " N", "- C", "- O", "", 1, 120, 0, OLD_NAME | POLAR_NH},
    {3, "Hpol", "1HN", " N", "- C", "- O", "", 1, 120, 180, OLD_NAME | POLAR_NH},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "NME"
const HydrogenPlanTable::addPlan_args NMEPlans[] = {
    {3, "H", "3H", " CH3", " N", "- C", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2H", " CH3", " N", "- C", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1H", " CH3", " N", "- C", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {4, "Hpol", "2HN", " N", " CH3", "- C", "", 1, 0, 0.02, OLD_NAME | XPLOR_NAME},
    {3, "H", " H3", " CH3", " N", "- C", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", " H2", " CH3", " N", "- C", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", " H1", " CH3", " N", "- C", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {4, "Hpol", " HN2", " N", " CH3", "- C", "", 1, 0, 0.02, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "FOR"
const HydrogenPlanTable::addPlan_args FORPlans[] = {
    {4, "H", "2H", " C", " O", "+ N", "", 1.1, 0, 0, OLD_NAME | XPLOR_NAME},
    {4, "H", "1H", " C", " O", "+ N", "", 1.1, 0, 0, OLD_NAME | XPLOR_NAME},
    {4, "H", " H2", " C", " O", "+ N", "", 1.1, 0, 0, NEW_NAME},
    {4, "H", " H1", " C", " O", "+ N", "", 1.1, 0, 0, NEW_NAME},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "HEM"
const HydrogenPlanTable::addPlan_args HEMPlans[] = {
    {2, "H", "2HAD", " CAD", " C3D", " CBD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HAD", " CAD", " C3D", " CBD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HBD", " CBD", " CAD", " CGD", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HBD", " CBD", " CAD", " CGD", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HAA", " CAA", " C2A", " CBA", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HAA", " CAA", " C2A", " CBA", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "2HBA", " CBA", " CAA", " CGA", "", 1.1, -126.5, 0, OLD_NAME | XPLOR_NAME},
    {2, "H", "1HBA", " CBA", " CAA", " CGA", "", 1.1, 126.5, 0, OLD_NAME | XPLOR_NAME},
    {3, "H", "2HBC", " CBC", " CAC", " C3C", "", 1.1, 120, 0, OLD_NAME | XPLOR_NAME},
    {3, "H", "1HBC", " CBC", " CAC", " C3C", "", 1.1, 120, 180, OLD_NAME | XPLOR_NAME},
    {4, "H", " HAC", " CAC", " CBC", " C3C", "", 1.1, 0, 0, 0},
    {3, "H", "2HBB", " CBB", " CAB", " C3B", "", 1.1, 120, 0, OLD_NAME | XPLOR_NAME},
    {3, "H", "1HBB", " CBB", " CAB", " C3B", "", 1.1, 120, 180, OLD_NAME | XPLOR_NAME},
    {4, "H", " HAB", " CAB", " CBB", " C3B", "", 1.1, 0, 0, 0},
    {3, "H", "3HMD", " CMD", " C2D", " C1D", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HMD", " CMD", " C2D", " C1D", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HMD", " CMD", " C2D", " C1D", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HMC", " CMC", " C2C", " C1C", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HMC", " CMC", " C2C", " C1C", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HMC", " CMC", " C2C", " C1C", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HMB", " CMB", " C2B", " C1B", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HMB", " CMB", " C2B", " C1B", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HMB", " CMB", " C2B", " C1B", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "3HMA", " CMA", " C3A", " C4A", "", 1.1, 109.5, -60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "2HMA", " CMA", " C3A", " C4A", "", 1.1, 109.5, 60, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {3, "H", "1HMA", " CMA", " C3A", " C4A", "", 1.1, 109.5, 180, OLD_NAME | XPLOR_NAME | ROT_CH3},
    {4, "Har", " HHD", " CHD", " C1D", " C4C", "", 1.1, 0, 0, NEW_NAME},
    {4, "Har", " HHC", " CHC", " C1C", " C4B", "", 1.1, 0, 0, NEW_NAME},
    {4, "Har", " HHB", " CHB", " C1B", " C4A", "", 1.1, 0, 0, NEW_NAME},
    {4, "Har", " HHA", " CHA", " C1A", " C4D", "", 1.1, 0, 0, NEW_NAME},
    {2, "H", "HAD2", " CAD", " C3D", " CBD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "HAD1", " CAD", " C3D", " CBD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", "HBD2", " CBD", " CAD", " CGD", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "HBD1", " CBD", " CAD", " CGD", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", "HAA2", " CAA", " C2A", " CBA", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "HAA1", " CAA", " C2A", " CBA", "", 1.1, 126.5, 0, NEW_NAME},
    {2, "H", "HBA2", " CBA", " CAA", " CGA", "", 1.1, -126.5, 0, NEW_NAME},
    {2, "H", "HBA1", " CBA", " CAA", " CGA", "", 1.1, 126.5, 0, NEW_NAME},
    {3, "H", "HBC2", " CBC", " CAC", " C3C", "", 1.1, 120, 0, NEW_NAME},
    {3, "H", "HBC1", " CBC", " CAC", " C3C", "", 1.1, 120, 180, NEW_NAME},
    {3, "H", "HBB2", " CBB", " CAB", " C3B", "", 1.1, 120, 0, NEW_NAME},
    {3, "H", "HBB1", " CBB", " CAB", " C3B", "", 1.1, 120, 180, NEW_NAME},
    {3, "H", "HMD3", " CMD", " C2D", " C1D", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HMD2", " CMD", " C2D", " C1D", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HMD1", " CMD", " C2D", " C1D", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HMC3", " CMC", " C2C", " C1C", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HMC2", " CMC", " C2C", " C1C", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HMC1", " CMC", " C2C", " C1C", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HMB3", " CMB", " C2B", " C1B", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HMB2", " CMB", " C2B", " C1B", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HMB1", " CMB", " C2B", " C1B", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {3, "H", "HMA3", " CMA", " C3A", " C4A", "", 1.1, 109.5, -60, NEW_NAME | ROT_CH3},
    {3, "H", "HMA2", " CMA", " C3A", " C4A", "", 1.1, 109.5, 60, NEW_NAME | ROT_CH3},
    {3, "H", "HMA1", " CMA", " C3A", " C4A", "", 1.1, 109.5, 180, NEW_NAME | ROT_CH3},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

// "HOH": Water hydrogens are recognised on the oxygen but never placed here.
const HydrogenPlanTable::addPlan_args HOHPlans[] = {
    {7, "Hpol", " H2", " OD2", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H1", " OD2", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H2", " OH2", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H1", " OH2", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H2", " OW", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H1", " OW", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H2", " O", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", " H1", " O", "", "", "", 1, 0, 0, NEW_NAME | OH_LIKE},
    {7, "Hpol", "2H", " OD2", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "1H", " OD2", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "2H", " OH2", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "1H", " OH2", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "2H", " OW", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "1H", " OW", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "2H", " O", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {7, "Hpol", "1H", " O", "", "", "", 1, 0, 0, OLD_NAME | XPLOR_NAME | OH_LIKE},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0}};

}  // namespace

// Fills the table with 57 entries under distinct names, in an order that _order preserves. Running
// it again on a filled table would add no names but would replace every entry, and so invalidate
// pointers handed out before. A new residue needs a terminated array above and a line here; if its
// name is already in use, the later line wins.
void HydrogenPlanTable::LayoutTable() {
  // Generic groups: the backbone amide hydrogen (not on proline), the amine at
  // the start of a chain or after a break, the alpha hydrogen (not on glycine,
  // which has its own pair), and the ribose-phosphate backbone.
  insertStdResH("amide", "PRO", amidePlans);
  // The single hydrogen is called H, as in the amide entry, but the plan differs: this one is type
  // 3, with its dihedral of 180 measured against C of the same residue. The amide plan instead
  // needs C of the preceding residue, which is not available after a break.
  insertStdResH("break-amide", "PRO", breakAmidePlans);
  // Nine records cover three positions in three naming conventions. The position at dihedral 60,
  // for example, is HT3 under XPLOR_NAME, H3 under NEW_NAME and 3H under OLD_NAME. A change to the
  // geometry of one position therefore has to be made in three records.
  insertStdResH("nt-amide", "PRO", ntAmidePlans);
  // Proline's N already has two heavy neighbours in its own residue, CD and CA, so there is room
  // for two hydrogens and no rotation about N-CA. That is why the records are type 2 with angles
  // of 126.5 and -126.5 and carry POLAR_NH instead of the ROT_CH3 and NH3 flags of nt-amide.
  insertStdResH("nt-pro", "", ntProPlans);
  // All three records name HA on CA and differ in flags and geometry. With CB present the hydrogen
  // is placed opposite N, C and CB (type 1). The BB_NOCB record has no CB to refer to, so it uses
  // type 2 with N and C alone and takes the side from the sign of -126.5.
  insertStdResH("alpha", "GLY", alphaPlans);
  // H2' appears four times, for two sugar types and two spellings of the heavy atoms. The RNA_H2
  // records are type 1 because O2' is the third neighbour of C2'; the DNA_H2 records are type 2
  // because C2' then carries a pair of hydrogens. Under NEW_NAME the hydrogen names use primes
  // even where the heavy atoms are spelled with stars. H1' is not in this group: its reference
  // atoms include a nitrogen of the base, so the base entries carry it.
  insertStdResH("ribose phosphate backbone", "", ribosePhosphatePlans);

  // XPLOR_NAME and NEW_NAME spell the hydrogens on NZ alike, HZ1 to HZ3, yet each convention has
  // its own records; in the CH2 groups one record serves OLD_NAME and XPLOR_NAME together. In
  // those pairs the old 1HB and the new HB2 share the angle -126.5, and 2HB and HB3 share 126.5,
  // so the digits are shifted by one between the conventions.
  insertStdResH("LYS", "", LYSPlans);
  // CA carries two hydrogens and has no CB, so both are type 2 with N and C as references. HA2
  // gets -126.5, the same angle and references as the BB_NOCB record of the alpha entry, from
  // which GLY is excepted.
  insertStdResH("GLY", "", GLYPlans);
  // Holds plans for the two CH2 groups, CG and CB. The carboxylate has none, so this entry
  // describes the charged form of the side chain.
  insertStdResH("GLU", "", GLUPlans);
  // Combines three geometries: a methyl on CG2, a rotatable hydroxyl on OG1 and a tertiary
  // hydrogen on CB. HG1 and HB carry no convention bit because their names are the same in all of
  // them, while the methyl names need separate records.
  insertStdResH("THR", "", THRPlans);
  // CB is a methyl here, not a CH2 as in LYS or SER, so HB1 to HB3 are type 3 with the dihedral
  // measured against N. The names HB2 and HB3 also occur in those other entries with type 2, which
  // is why a hydrogen name means nothing without its residue.
  insertStdResH("ALA", "", ALAPlans);
  // The five ring hydrogens lie on the bisector of their two ring neighbours (type 4) and use the
  // aromatic type "Har". Their names do not vary between conventions, so each has one record with
  // no flags; the pair on CB needs four records.
  insertStdResH("PHE", "", PHEPlans);
  // NH1 and NH2 are planar, so their hydrogens are type 3 with a bond angle of 120 and a dihedral
  // of 0 or 180 against NE. In both groups the hydrogen ending in 1 under NEW_NAME is the one at
  // 0, on the same side as NE. HE has two heavy neighbours, CD and CZ, and therefore uses type 4.
  insertStdResH("ARG", "", ARGPlans);
  // Plans exist for both ring nitrogens, HD1 on ND1 and HE2 on NE2. The entry does not decide
  // which of them is present; HIS_NH marks the two so that they can be told from the ring
  // hydrogens on carbon, HE1 and HD2.
  insertStdResH("HIS", "", HISPlans);
  // The methyl on CE carries ROT_OH instead of the ROT_CH3 used for ALA or LEU, because its
  // neighbour SD is sulfur. ResConn::planHplacement() chooses the rotation flag by the same rule
  // when it derives a methyl plan from connections.
  insertStdResH("MET", "", METPlans);
  // Only the CB pair is planned; OD1 and OD2 get no hydrogen, so the side chain is treated as a
  // carboxylate, as in the GLU entry.
  insertStdResH("ASP", "", ASPPlans);
  // HG is one rotatable hydroxyl hydrogen whose starting dihedral is 180 against CA. The pair on
  // CB uses OG as its second reference, where LYS or GLU would use CG.
  insertStdResH("SER", "", SERPlans);
  // The dihedral is measured against OD1: HD21 at 180 lies opposite the oxygen and HD22 at 0 on
  // the same side. The numbering runs the other way from ARG, where the hydrogen ending in 1 is at
  // 0, so the angles cannot be copied between the two.
  insertStdResH("ASN", "", ASNPlans);
  // HH starts at a dihedral of 180 against CE1, which puts it in the plane of the ring, though
  // ROT_OH marks it as rotatable. The ring has one hydrogen fewer than PHE, since CZ carries the
  // oxygen.
  insertStdResH("TYR", "", TYRPlans);
  // The thiol hydrogen has the same angles and flags as the hydroxyl of SER but a bond length of
  // 1.3 instead of 1, the value that planHplacement() also uses on sulfur.
  insertStdResH("CYS", "", CYSPlans);
  // The amide is arranged as in ASN, one atom further out: HE21 at 180 and HE22 at 0 against OE1.
  // CG is an additional CH2 group, so there are two pairs of type 2 hydrogens in each convention.
  insertStdResH("GLN", "", GLNPlans);
  // Both methyls hang on CG, so their dihedrals are measured against CB. HG is the tertiary
  // hydrogen between the branches and takes all three neighbours of CG, namely CB, CD1 and CD2, as
  // references.
  insertStdResH("LEU", "", LEUPlans);
  // There are three CH2 groups and no hydrogen on N. CD is bonded to N across the ring, so its
  // hydrogens use CG and N as references. When proline starts a chain, the hydrogens on its
  // nitrogen come from the nt-pro entry.
  insertStdResH("PRO", "", PROPlans);
  // The branch is at CB, so the methyls on CG1 and CG2 measure their dihedrals against CA and HB
  // is the tertiary hydrogen. CB has no CH2 pair, unlike most of the side chains listed here.
  insertStdResH("VAL", "", VALPlans);
  // CG1 is a CH2 group here and a methyl in VAL, so 1HG1 and 2HG1 are type 2 in this entry and
  // type 3 in that one. The methyl further out on CD1 takes its dihedral against CB, and the one
  // on CG2 against CA.
  insertStdResH("ILE", "", ILEPlans);
  // The hydrogen on NE1 is placed like the ring hydrogens on carbon, on the bisector of its
  // neighbours, but with the type "Ha+p" and a length of 1 instead of 1.1. CE2 and CD2 join the
  // two rings and carry no hydrogen.
  insertStdResH("TRP", "", TRPPlans);

  // Nucleotide bases under their one-letter names (right-justified and not)
  // and their three-letter names.
  insertStdResH("  U", "", uracilPlans);
  // An entry is needed for each spelling because get() neither trims nor pads. H1' is listed with
  // the base because its third reference is the ring nitrogen that holds the sugar: N1 here and in
  // thymine and cytosine, N9 in adenine and guanine.
  insertStdResH("U", "", uracilPlans);
  // The four H1 records pair a convention with a spelling of the sugar atoms. OLD_NAME has the
  // starred name on starred atoms and XPLOR_NAME the primed name on primed atoms; NEW_NAME uses
  // the primed hydrogen name with either spelling, which takes two records.
  insertStdResH("URA", "", uracilPlans);
  // Each spelling of the methyl carbon needs its own records because a plan names its heavy atom
  // exactly. H71, for example, is listed three times under NEW_NAME, on C5M, C5A and C7, with the
  // same angles each time.
  insertStdResH("  T", "", thyminePlans);
  // H51 to H53 on C5M and C5A are type 7 records: the names are recognised as methyl hydrogens,
  // but no position is worked out for them. The placed versions on the same carbons are called H71
  // to H73, or 1H5M and 1H5A with their fellows.
  insertStdResH("T", "", thyminePlans);
  // H6 and H3 lie on ring bisectors. C5 carries the methyl instead of a hydrogen, so there is no
  // H5 record like that of uracil and cytosine.
  insertStdResH("THY", "", thyminePlans);
  // The amino hydrogens on N6 share a dihedral of 180 against C5 and are set apart by the sign of
  // the bond angle, 120 for H61 and -120 for H62. ASN does the reverse: it keeps 120 and changes
  // the dihedral.
  insertStdResH("  A", "", adeninePlans);
  // H61 and H62 occur twice: as type 7 without a convention bit, recognised but not placed, and as
  // type 3 under NEW_NAME. In this array the type 7 records come first, so a search that stops at
  // the first match on name alone would find the plan without a geometry.
  insertStdResH("A", "", adeninePlans);
  // ADEPlans holds the same twelve records as adeninePlans in another order. Since plans keep the
  // order of the array, the placed H61 and H62 come ahead of their type 7 versions here, and after
  // them in the entries "A" and " DA".
  insertStdResH("ADE", "", ADEPlans);
  // The amino group sits on N4 and takes its dihedral against N3, with 120 for H41 and -120 for
  // H42. H5 and H6 are ring hydrogens on neighbouring carbons and have the same references as in
  // uracil.
  insertStdResH("  C", "", cytosinePlans);
  // As in adenine, H41 and H42 have type 7 records beside their placed NEW_NAME versions, so both
  // the type and the flags are needed to tell the two kinds apart.
  insertStdResH("C", "", cytosinePlans);
  // The ring nitrogen N3 has no hydrogen in this entry, whereas uracil and thymine have H3 on it.
  // In cytosine N3 serves as a reference atom only.
  insertStdResH("CYT", "", cytosinePlans);
  // Guanine has a polar hydrogen on the ring nitrogen N1, placed between C6 and C2, as well as the
  // amino group on N2. The single ring hydrogen on carbon is H8; C2 has none because it holds the
  // amino group, unlike in adenine.
  insertStdResH("  G", "", guaninePlans);
  // The amino dihedral is measured against N1, so H21 and H22 at bond angles of 120 and -120 lie
  // in the plane of the ring, on either side of N2.
  insertStdResH("G", "", guaninePlans);
  insertStdResH("GUA", "", GUAPlans);
  // Thymine has an array of its own under this name. It differs from thyminePlans in one flag: the
  // starred H1 record serves OLD_NAME here and both OLD_NAME and XPLOR_NAME there. Using one array
  // for both would change which convention finds that record.
  insertStdResH(" DT", "", deoxyThyminePlans);
  // The leading blank is part of the key. The deoxy form can share the array of the ribose form
  // because the base and H1' are the same in both; the hydrogens on C2', where they differ, are in
  // the ribose phosphate entry under the RNA_H2 and DNA_H2 flags.
  insertStdResH(" DA", "", adeninePlans);
  // Shares its array with "C" and "CYT", so an edit to cytosinePlans reaches four entries at once.
  insertStdResH(" DC", "", cytosinePlans);
  // Shares guaninePlans with "  G" and "G" but not with "GUA", which has an array of its own; a
  // change meant for every guanine has to be made in both.
  insertStdResH(" DG", "", guaninePlans);

  // Modified residues, caps, heme and water.
  insertStdResH("AIB", "", AIBPlans);
  // The CH2 pair on CB is called HB1 and HB2 under NEW_NAME, not HB2 and HB3 as in the common
  // amino acids. HB2 therefore has the angle 126.5 here but -126.5 in an entry such as GLU, and
  // the rows cannot be copied across.
  insertStdResH("ABU", "", ABUPlans);
  // The methyl dihedrals are measured against the oxygen and are 120, -120 and 0, so H3 lies on
  // the same side as O. The usual set of 180, 60 and -60 keeps the same spacing of 120 degrees but
  // starts from another position.
  insertStdResH("ACE", "", ACEPlans);
  // Lists the CB pair alone and gives no hydrogens to the atoms beyond CG. Under NEW_NAME the pair
  // is HB1 and HB2, so HB2 is at 126.5, the side that the ASP and ASN entries call HB3.
  insertStdResH("ASX", "", ASXPlans);
  // Covers the two CH2 groups that GLU and GLN have in common and plans nothing on the atoms
  // beyond CD. The NEW_NAME digits are 1 and 2, as in ASX, and not 2 and 3.
  insertStdResH("GLX", "", GLXPlans);
  // The selenium atom is accepted as "SED" or "SE", names that start in the first column without a
  // leading blank. Under NEW_NAME the records that refer to it are doubled for this; the CB pair
  // does not refer to it and is listed once. The methyl is flagged ROT_CH3 although MET uses
  // ROT_OH, in line with planHplacement(), which tests for sulfur alone.
  insertStdResH("MSE", "", MSEPlans);
  // The geometry matches GLU record for record: CG with CB and CD, CB with CA and CG. The array
  // differs in order, with the older names ahead of the NEW_NAME ones.
  insertStdResH("PCA", "", PCAPlans);
  // The cap has one heavy atom of its own in these plans, so both references, C and O, are taken
  // from the preceding residue through the "- " prefix. Without that residue the geometry cannot
  // be fixed. Against its O, H2 is at 0 and HN1 at 180.
  insertStdResH("NH2", "", NH2Plans);
  // The methyl dihedral on CH3 is measured through N to C of the preceding residue, and the
  // hydrogen on N uses CH3 and that same C as its two neighbours. Both groups therefore depend on
  // the residue before the cap.
  insertStdResH("NME", "", NMEPlans);
  // The one carbon has two heavy neighbours, its own O and the N of the following residue, written
  // with the "+ " prefix. This makes FOR the entry that looks forward along the chain, while
  // amide, NH2 and NME look back.
  insertStdResH("FOR", "", FORPlans);
  // The signs run opposite to the amino acid entries: in the CH2 groups the hydrogen numbered 1
  // gets 126.5 and number 2 gets -126.5, and in the methyls number 2 is at 60 and number 3 at -60.
  // The vinyl ends CBB and CBC use type 3 with a bond angle of 120 and dihedrals of 0 and 180, and
  // HAB and HAC sit on bisectors. The four bridge hydrogens HHA to HHD have NEW_NAME records only.
  insertStdResH("HEM", "", HEMPlans);
  // Sixteen type 7 records combine four oxygen names (O, OW, OH2 and OD2) with two hydrogens and
  // two spellings. For type 7 addPlan() stores the oxygen as the one connection, so these plans
  // say which oxygen a hydrogen belongs to and that it is OH_LIKE, but carry no reference atoms
  // from which a direction could be worked out.
  insertStdResH("HOH", "", HOHPlans);
}
