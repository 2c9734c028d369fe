// Dot-sphere generation, cache lookup and the walk over a sphere's dots that
// the contact score repeats for every atom.
#include <cstdio>

#include "score/DotSph.h"
#include "timing.h"

int main() {
  const float density = 16.0f;
  const float radii[] = {1.0f, 1.17f, 1.55f, 1.65f, 1.75f, 1.8f};

  for (float r : radii) {
    char label[64];
    std::snprintf(label, sizeof label, "build sphere r=%.2f (%d dots)", r,
                  DotSph(r, density).count());
    timeIt(label, 2000, [&] {
      DotSph s(r, density);
      keep(s.count());
    });
  }

  DotSphManager cache(density);
  for (float r : radii) cache.fetch(r);
  timeIt("fetch cached sphere (6 radii, all hits)", 200000, [&] {
    for (float r : radii) keep(cache.fetch(r).count());
  });

  // Placing the dots of one sphere on an atom centre, as scoring does.
  const DotSph& s = cache.fetch(1.75f);
  const Point3d centre(12.5, -3.25, 40.0);
  timeIt("place 566 dots on an atom", 200000, [&] {
    Point3d sum;
    for (int i = 0; i < s.count(); ++i) sum += centre + s[i];
    keep(sum);
  });
  return 0;
}
