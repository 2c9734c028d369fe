/*
 * Reports a failed check and ends the process, never returning.
 */
#include "score/InternalCheck.h"

#include <cstdio>
#include <cstdlib>

void internalCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "hapsel: %s:%d: internal consistency check failed: %s\n", file, line,
               condition);
  // Comes before abort, which need not flush open streams.
  std::fflush(stderr);
  std::abort();
}
