// Building the het connection dictionary from chemical component sources.
//
// Sources are added in order of rising precedence: first the CCP4 monomer library
// (a directory tree of one-component CIF files), then any wwPDB chemical component
// dictionary file, whose definition of a component replaces the library's.  Within
// the library a component defined by several files (backup copies such as T_save.cif)
// is taken from the file named after it, else from the first in path order.  Entries
// are written in byte order of their ids, so the same input gives the same bytes.
#ifndef HAPSEL_TOOLS_HETDICT_HETDICTBUILD_H
#define HAPSEL_TOOLS_HETDICT_HETDICTBUILD_H

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "hetdict/ChemComponent.h"

namespace hetdict {

struct BuildReport {
  std::vector<std::string> unreadable;  // "path: reason" for every file not read
  std::vector<std::string> recovered;   // "path: how" for files read leniently
  std::map<std::string, int> skipped;   // reason -> number of components left out
  int filesRead = 0;
  int completedAminoAcids = 0;
  int replacedByCcd = 0;                // library components replaced by a CCD file
};

class HetDictBuild {
public:
  // Reads every *.cif file below the directory; completes amino acids to the free
  // molecule.  Returns false when the directory cannot be listed.
  bool addMonomerLibrary(const std::string& dir);

  // Reads one wwPDB chemical component dictionary file; its components take
  // precedence over those already present.  Returns false when the file is unreadable.
  bool addComponentDictionary(const std::string& path);

  // Adds one component from a source of the given rank (higher wins; equal ranks
  // keep the earlier definition).  Components that do not fit the fixed columns are
  // counted in the report and left out.
  void add(ChemComponent comp, int rank);

  void write(std::ostream& out) const;

  size_t size() const { return components_.size(); }
  const ChemComponent* find(const std::string& id) const;
  const BuildReport& report() const { return report_; }

  // Ranks of the sources.
  static constexpr int LibraryOtherFile = 0;  // e.g. a backup copy
  static constexpr int LibraryOwnFile = 1;    // the file named after the component
  static constexpr int ComponentDictionary = 2;

private:
  struct Ranked {
    ChemComponent comp;
    int rank;
  };
  std::map<std::string, Ranked> components_;
  BuildReport report_;
};

}  // namespace hetdict

#endif
