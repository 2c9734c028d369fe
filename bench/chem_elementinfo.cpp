// The per-atom work of reading a structure: the amide-name fix-up, the guess of
// the atom type from its name and the charge flags from residue attributes.
#include <cstring>

#include "chem/ElementInfo.h"
#include "chem/StdResXtraInfo.h"
#include "timing.h"

namespace {

struct Atom {
  const char* name;
  const char* resName;
};

// A mix of protein, nucleic acid, heme, water and metal atoms, none of which
// draws a warning.
const Atom kAtoms[] = {
    {" N", "ALA"},   {" CA", "ALA"},  {" C", "ALA"},   {" O", "ALA"},   {" CB", "ALA"},
    {" NZ", "LYS"},  {"HG21", "THR"}, {" OD1", "ASP"}, {" OXT", "GLY"}, {" NE2", "HIS"},
    {" P", "  A"},   {" OP1", " DA"}, {" N1", "  G"},  {" FE", "HEM"},  {"FE", "HEM"},
    {" O", "HOH"},   {"ZN", " ZN"},   {"HG", " HG"},   {"1HB", "SER"},  {" SD", "MET"},
};
constexpr int kCount = sizeof(kAtoms) / sizeof(kAtoms[0]);

}  // namespace

int main() {
  const StandardElementTable& table = ElementInfo::StdElemTbl();
  StdResXtraInfo::table();

  timeIt("lookupPDBatom (20 atoms)", 200000, [&] {
    int sum = 0;
    for (const Atom& a : kAtoms) sum += table.lookupPDBatom(a.name, a.resName)->atomicNumber();
    keep(sum);
  });
  timeIt("basicChargeState (20 atoms)", 200000, [&] {
    int sum = 0;
    for (const Atom& a : kAtoms) sum += basicChargeState(a.name, a.resName, 8, 4, nullptr);
    keep(sum);
  });
  timeIt("fixupAmbigAtomName (20 atoms)", 200000, [&] {
    int sum = 0;
    char name[5];
    char note[11];
    for (const Atom& a : kAtoms) {
      std::strncpy(name, a.name, 4);
      name[4] = '\0';
      sum += fixupAmbigAtomName(name, a.resName, note);
    }
    keep(sum);
  });
  timeIt("copy an ElementInfo handle (20 atoms)", 200000, [&] {
    const ElementInfo& n = *table.element("N");
    int sum = 0;
    for (int i = 0; i < kCount; ++i) {
      ElementInfo copy(n);
      sum += copy.atomicNumber();
    }
    keep(sum);
  });
  return 0;
}
