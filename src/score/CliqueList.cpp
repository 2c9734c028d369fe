#include "score/CliqueList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "score/Mover.h"

void mpSeqSort(std::list<Mover*>& movers) { movers.reverse(); }

void CliqueList::sortSingletonsByDescr() { mpSeqSort(_singletons); }

namespace {

// The mark written after a score: '!' when that orientation clashes badly.
char clashMark(bool badBump) { return badBump ? '!' : ' '; }
const char* clashSuffix(bool badBump) { return badBump ? "!" : ""; }

// Writes the names of a list of movers after a heading, four on the first line
// and five on each later line (indented by two blanks).
void describeMovers(std::ostream& os, const std::list<Mover*>& movers) {
  int j = 0;
  for (const Mover* m : movers) {
    if (j % 5 == 4) os << std::endl << "  ";
    os << ":" << m->_descr;
    ++j;
  }
  os << std::endl;
}

}  // namespace

char CliqueList::flipCategory(const Mover& m) {
  if (m._flipMaxBadBump[0] && m._flipMaxBadBump[1]) return 'C';
  if (std::fabs(m._flipMaxScore[0] - m._flipMaxScore[1]) <= 0.5) return 'X';
  if (m.flipState() != 0) return 'F';
  return 'K';
}

std::string CliqueList::formatMover(const char* prefix, Mover& m) {
  // The description and orientation text stay well under the record's width;
  // the buffer leaves room for any double in %g forms.
  char line[512];
  const std::string orient = m.describeOrientation();
  const char mark = clashMark(m._bestHasBadBump);
  if (m.type() == 0) {
    // Methyl and NH3+ rotors: also the score of the staggered 180 degree start.
    std::snprintf(line, sizeof line, "%s%s:%s:sc=%8.3g%c  (180deg=%.3g%s)", prefix,
                  m._descr.c_str(), orient.c_str(), m._bestScore, mark, m._initScore,
                  clashSuffix(m._initHasBadBump));
  } else if (!m.canFlip()) {
    std::snprintf(line, sizeof line, "%s%s:%s:sc=%8.3g%c", prefix, m._descr.c_str(),
                  orient.c_str(), m._bestScore, mark);
  } else {
    // Flips: the best scores seen with the side chain as found (o) and flipped (f).
    std::snprintf(line, sizeof line, "%s%s:%s:sc=%8.3g%c %c(o=%.2g%s,f=%.2g%s)", prefix,
                  m._descr.c_str(), orient.c_str(), m._bestScore, mark, flipCategory(m),
                  m._flipMaxScore[0], clashSuffix(m._flipMaxBadBump[0]), m._flipMaxScore[1],
                  clashSuffix(m._flipMaxBadBump[1]));
  }
  return line;
}

void CliqueList::formatClique(std::vector<std::string>& notes, int i) const {
  if (i < 0 || i >= numCliques()) return;
  std::list<Mover*> members = _cliques[i];
  // list::sort is a stable merge sort; std::string compares byte by byte with a
  // prefix first.
  members.sort([](const Mover* a, const Mover* b) { return a->_descr < b->_descr; });
  int j = 0;
  for (Mover* m : members) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "USER  MOD Set%2d.%d:", i + 1, ++j);
    notes.push_back(formatMover(prefix, *m));
  }
}

void CliqueList::formatSingles(std::vector<std::string>& notes) const {
  for (Mover* m : _singletons) notes.push_back(formatMover("USER  MOD Single :", *m));
}

void CliqueList::describe(std::ostream& os) const {
  os << " Singles(size " << _singletons.size() << ")";
  describeMovers(os, _singletons);
  int k = 0;
  for (const auto& c : _cliques) {
    os << " Set " << ++k << " (size " << c.size() << ")";
    describeMovers(os, c);
  }
}
