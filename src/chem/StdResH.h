// The built-in hydrogen placement plans of standard residues.
//
// One table of entries keyed by name: the amino acids, nucleotides, a few
// modified residues, caps, heme and water, plus generic groups that apply to
// whole classes of residues ("amide", "break-amide", "nt-amide", "nt-pro",
// "alpha" and "ribose phosphate backbone").  An entry's plans are kept in the
// order in which hydrogens are built and listed.
#ifndef HAPSEL_CHEM_STDRESH_H
#define HAPSEL_CHEM_STDRESH_H

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chem/atomPlacementPlan.h"

class HydrogenPlanTable;
class StdResXtraInfo;

// One entry of the plan table: a residue name or a generic group name, the
// residue names to which a generic group does not apply, and the plans.
class StdResH {
public:
  StdResH(std::string name, std::string exceptions)
      : _name(std::move(name)), _exceptions(std::move(exceptions)) {}

  const std::string& name() const { return _name; }
  // Residue names for which a generic group does not apply ("PRO" for the
  // backbone amide groups, "GLY" for the alpha hydrogen; empty otherwise).
  const std::string& exceptions() const { return _exceptions; }
  // True when the exceptions text contains resName.
  bool exclude(std::string_view resName) const {
    return _exceptions.find(resName) != std::string::npos;
  }

  // The plans in build order.
  const std::vector<atomPlacementPlan>& plans() const { return _plans; }

  // Appends a plan for hydrogen hName with the atom type elementKey of the
  // standard element table.  c1 is the heavy atom the hydrogen is bonded to;
  // c2 is kept for types 1 to 6, c3 for types 1 to 5 and c4 for type 1 only.
  // Distance and angles are stored in single precision.
  void addPlan(int type, const char* elementKey, const char* hName, const char* c1,
               const char* c2, const char* c3, const char* c4, double distance,
               double angle1, double angle2, int flags);

  // The process-wide plan table, built and filled on first use and kept for the
  // rest of the run.
  static const HydrogenPlanTable& HydPlanTbl();
  static HydrogenPlanTable* TheHydPlanTbl;

  // The process-wide residue attribute table, kept in TheResXtraInfo from the
  // first call on.
  static const StdResXtraInfo& ResXtraInfo();
  static const StdResXtraInfo* TheResXtraInfo;

private:
  std::string _name;
  std::string _exceptions;
  std::vector<atomPlacementPlan> _plans;
};

// The plan table: entries by exact name.
class HydrogenPlanTable {
public:
  // One plan of a built-in entry; an array of them ends with a record whose
  // elementKey is null.
  struct addPlan_args {
    int type;
    const char* elementKey;
    const char* hName;
    const char* c1;
    const char* c2;
    const char* c3;
    const char* c4;
    double distance;
    double angle1;
    double angle2;
    int flags;
  };

  // An empty table; StdResH::HydPlanTbl() gives the filled process-wide one.
  HydrogenPlanTable() = default;
  HydrogenPlanTable(const HydrogenPlanTable&) = delete;
  HydrogenPlanTable& operator=(const HydrogenPlanTable&) = delete;

  // Creates the entry name (replacing an entry of that name) and adds one plan
  // per record of args, in order.
  void insertStdResH(const std::string& name, const std::string& exceptions,
                     const addPlan_args* args);
  // Fills the table with the built-in entries.
  void LayoutTable();

  // The entry with exactly this name (case matters), or null.
  const StdResH* get(std::string_view name) const;
  int size() const { return static_cast<int>(_entries.size()); }
  // The entry names in the order the entries were created.
  const std::vector<std::string>& names() const { return _order; }

private:
  std::map<std::string, std::unique_ptr<StdResH>, std::less<>> _entries;
  std::vector<std::string> _order;
};

#endif
