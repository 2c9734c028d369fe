// Writes the prebuilt header index beside a het connection dictionary
// ("<dictionary>.index"), so that hapsel reads a small table at start-up instead
// of scanning the whole dictionary.  Run by the build right after the dictionary
// is generated; run it again by hand after editing a dictionary in place (an index
// that no longer matches its dictionary is ignored, and the dictionary scanned).
//
//   hapsel_index_het_dict DICTIONARY
#include <cstdio>

#include "chem/CTab.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DICTIONARY\n", argv[0]);
    return 2;
  }
  if (!CTab::writePrebuiltIndex(argv[1])) {
    std::fprintf(stderr, "%s: could not index %s into %s\n", argv[0], argv[1],
                 CTab::prebuiltIndexName(argv[1]).c_str());
    return 1;
  }
  return 0;
}
