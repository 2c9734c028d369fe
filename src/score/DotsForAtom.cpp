/*
 * Keeps a subset of an atom's dots as three views that must agree: a flag per dot, a running
 * count, and an index list that may lag behind the flags. Changes go to the flags and count at
 * once, and the list is either fixed on the spot or marked stale for indsOfDotsOn to rebuild. The
 * sphere manager must be set before setAtom, which sizes the flags that the other operations
 * index.
 */
#include "score/DotsForAtom.h"

#include "score/DotSph.h"
#include "score/InternalCheck.h"

void DotsForAtom::setDotSphereManager(DotSphManager* dotBucket) {
  HAPSEL_CHECK(dotSphereManager_ == nullptr);
  dotSphereManager_ = dotBucket;
}

void DotsForAtom::setAtom(const AtomDescr& atom) {
  HAPSEL_CHECK(dotSphereManager_ != nullptr);
  atom_ = atom;
  sphere_ = &dotSphereManager_->fetch(atom.getVdwRad());
  numDots_ = sphere_->count();
  dotsOn_.assign(numDots_, 0);
  numDotsOn_ = 0;
  indsOfDotsOn_.clear();
  indsUpToDate_ = true;
}

void DotsForAtom::setDot(int i, bool on) {
  if (i < 0 || i >= numDots_) return;
  const char flag = on ? 1 : 0;
  // Without this early return, turning on a dot that is already on would count it twice.
  if (dotsOn_[i] == flag) return;
  dotsOn_[i] = flag;
  numDotsOn_ += on ? 1 : -1;
  indsUpToDate_ = false;
}

void DotsForAtom::turnOnAllDots() {
  dotsOn_.assign(numDots_, 1);
  numDotsOn_ = numDots_;
  indsUpToDate_ = false;
}

void DotsForAtom::turnOffAllDots() {
  dotsOn_.assign(numDots_, 0);
  numDotsOn_ = 0;
  indsOfDotsOn_.clear();
  indsUpToDate_ = true;
}

void DotsForAtom::findContained(const std::vector<AtomDescr>& atoms) {
  HAPSEL_CHECK(sphere_ != nullptr);
  turnOffAllDots();
  const Point3d& centre = atom_.getLoc();
  for (int d = 0; d < numDots_; ++d) {
    const Point3d dot = centre + (*sphere_)[d];
    for (const AtomDescr& other : atoms) {
      const Point3d v = dot - other.getLoc();
      const double distSq = v.x() * v.x() + v.y() * v.y() + v.z() * v.z();
      if (distSq < other.getVdwRadSq()) {
        dotsOn_[d] = 1;
        ++numDotsOn_;
        // One containing atom is enough; going on would count a dot inside two atoms twice.
        break;
      }
    }
  }
  indsUpToDate_ = false;
}

void DotsForAtom::intersect(const DotsForAtom& other, DotsForAtom& intersection) const {
  HAPSEL_CHECK(numDots_ == other.numDots_ && numDots_ == intersection.numDots_);
  // The result must be a separate object from both operands, since this clears it before they are
  // read.
  intersection.turnOffAllDots();
  // A linear merge of the two ascending index lists.
  const std::vector<int>& mine = indsOfDotsOn();
  const std::vector<int>& theirs = other.indsOfDotsOn();
  std::size_t a = 0;
  std::size_t b = 0;
  // For example, {1,4,7} and {4,5,7} skip 1, keep 4, skip 5 and keep 7, giving a count of 2.
  while (a < mine.size() && b < theirs.size()) {
    if (mine[a] < theirs[b]) {
      ++a;
    } else if (theirs[b] < mine[a]) {
      ++b;
    } else {
      intersection.dotsOn_[mine[a]] = 1;
      intersection.indsOfDotsOn_.push_back(mine[a]);
      ++intersection.numDotsOn_;
      ++a;
      ++b;
    }
  }
  // The indices were appended in ascending order, so the list is current.
  intersection.indsUpToDate_ = true;
}

void DotsForAtom::subtractDotsOn(const DotsForAtom& other) {
  HAPSEL_CHECK(numDots_ == other.numDots_);
  // The loop changes flags but not the list it walks, so subtracting a set from itself empties it.
  for (int d : other.indsOfDotsOn()) {
    if (dotsOn_[d] != 0) {
      dotsOn_[d] = 0;
      --numDotsOn_;
      indsUpToDate_ = false;
    }
  }
}

const std::vector<int>& DotsForAtom::indsOfDotsOn() const {
  // This may rewrite the list despite const, so a reference returned earlier shows the new
  // contents.
  if (!indsUpToDate_) updateIndsOfDotsOn();
  return indsOfDotsOn_;
}

void DotsForAtom::updateIndsOfDotsOn() const {
  indsOfDotsOn_.clear();
  for (int d = 0; d < numDots_; ++d)
    if (dotsOn_[d] != 0) indsOfDotsOn_.push_back(d);
  indsUpToDate_ = true;
}
