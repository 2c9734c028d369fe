/*
 * Counts atom lines that could not be read, warning about the early ones as they arrive; finish
 * closes with a total and a no-atoms warning, so it belongs after the last line of input.
 */
#include "hapsel/InputReport.h"

#include <iostream>

#include "toolclasses/RunSettings.h"

namespace {

std::string inputDescription(const char* name) {
  if (name)
    return "input file \"" + std::string(name) + "\"";
  return StringInput ? "input string" : "standard input";
}

}  // namespace

void InputReport::unreadableAtomLine(long lineNumber, const std::string& problem) {
  // Counted even with warnings off, so unreadableLines still gives the full number.
  ++_unreadable;
  if (_warn && _unreadable <= MaxListedLines)
    std::cerr << "WARNING: input line " << lineNumber << " is not a readable atom record: "
              << problem << "; the line is kept as text and no atom is made of it" << std::endl;
}

void InputReport::finish(const char* name) const {
  if (!_warn)
    return;
  // With exactly 10 unreadable lines each was already listed and no total follows; with 12, the
  // total says 12.
  if (_unreadable > MaxListedLines)
    std::cerr << "WARNING: " << _unreadable
              << " atom lines in all are not readable atom records and were kept as text"
              << " (the first " << MaxListedLines << " are listed above)" << std::endl;
  if (_atoms == 0)
    std::cerr << "WARNING: " << inputDescription(name) << " holds no atom records" << std::endl;
}
