// Internal consistency checks that stay on in every build (unlike assert, which
// release builds compile out).  A failed check is a programming error: it reports
// the condition, the source file and the line on standard error and aborts.
#ifndef HAPSEL_SCORE_INTERNALCHECK_H
#define HAPSEL_SCORE_INTERNALCHECK_H

[[noreturn]] void internalCheckFailed(const char* condition, const char* file, int line);

#define HAPSEL_CHECK(condition) \
  ((condition) ? (void)0 : internalCheckFailed(#condition, __FILE__, __LINE__))

#endif
