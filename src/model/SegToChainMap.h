// The mapping of segment identifiers to chain identifiers (-SEGIDmap).
//
// Some programs write one chain per segment and leave the chain column blank;
// the map gives such atoms their chain back.  It is installed from a text of
// comma-separated pairs, "segment,chain,segment,chain,...", is shared by every
// record of the run, and is never cleared once installed (several -SEGIDmap
// options add to one map).
//
// Keys are four characters: the first four characters of the segment text,
// upper-cased, with '_' standing for a blank and missing characters blank
// ("a_b" gives "A B ").  A chain token gives its first character, upper-cased
// ('_' or an empty token give a blank).
#ifndef HAPSEL_MODEL_SEGTOCHAINMAP_H
#define HAPSEL_MODEL_SEGTOCHAINMAP_H

#include <iosfwd>
#include <map>
#include <string>

class SegToChainMap {
public:
  // Adds the pairs of a mapping text (at most its first 500 characters are read;
  // runs of commas count as one separator).  A key already present keeps its
  // first chain.  A segment token without a chain token ends the scan.  Returns
  // the number of pairs read, duplicates included; mapping is switched on when
  // that number is not 0.  A null or empty text installs nothing and gives 0.
  static int install(const char* text);

  // The map key of a segment identifier.
  static std::string formatKey(const char* segment);

  // Whether a mapping with at least one pair has been installed.
  static bool active() { return _MappingSEGIDtoChains; }

  // The chain character mapped to a segment, or a blank when it is not mapped.
  static char chainFor(const char* segment);

  // Writes, when mapping is on, one line per entry in key order:
  //   prefix segID "KEY" to chainID "C"
  static void dump(std::ostream& os, const char* prefix);

  // Forgets every pair and switches mapping off.  The program never does this;
  // tests that install several maps in one process do.
  static void clear();

  static const std::map<std::string, char>& entries() { return _SEGtoChainMap; }

private:
  static std::map<std::string, char> _SEGtoChainMap;
  static bool _MappingSEGIDtoChains;
};

#endif
