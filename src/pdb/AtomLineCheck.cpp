#include "pdb/AtomLineCheck.h"

#include <cstring>
#include <string_view>

#include "toolclasses/column_sscanf.h"

namespace {

// A numeric field of an atom line: name, first column (1-based), width and the
// reader's conversion of that width.
struct AtomField {
  const char* name;
  std::size_t column;
  std::size_t width;
  const char* conversion;
  bool mayBeBlank;  // a blank occupancy or B-factor reads as a value of its own
};

constexpr AtomField NumericFields[] = {
    {"x coordinate", 31, 8, "%8f", false}, {"y coordinate", 39, 8, "%8f", false},
    {"z coordinate", 47, 8, "%8f", false}, {"occupancy", 55, 6, "%6f", true},
    {"B-factor", 61, 6, "%6f", true},
};

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool isBlank(std::string_view text) {
  for (char c : text)
    if (!isWhite(c))
      return false;
  return true;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string_view::npos ? std::string()
                                         : std::string(text.substr(first, last - first + 1));
}

// The number in one field that is not a finite number, or an empty text.  A field
// the line does not reach is left to the reader's defaults.
std::string fieldProblem(const AtomField& f, std::string_view line) {
  if (line.size() < f.column)
    return {};
  const std::string_view field = line.substr(f.column - 1, f.width);
  if (isBlank(field))
    return {};  // a blank coordinate is a layout problem
  char text[16];  // wider than any field
  field.copy(text, field.size());
  text[field.size()] = '\0';
  double value = 0.0;
  if (column_sscanf(text, f.conversion, &value) < 0)
    return "the " + std::string(f.name) + " \"" + trimmed(field) + "\" is not a finite number";
  return {};
}

}  // namespace

std::string atomLineLayoutProblem(const char* line, std::size_t length) {
  const std::string_view text(line, length);
  // Every atom line of a file comes here, so the characters are looked for with
  // memchr.  A NUL or a carriage return ends the line for the reader wherever it
  // stands; a tab at the end of the line, after the last field, moves nothing.
  const void* nul = std::memchr(line, '\0', length);
  const void* cr = std::memchr(line, '\r', length);
  if (nul || cr) {
    const char* first = static_cast<const char*>(!cr || (nul && nul < cr) ? nul : cr);
    return (*first == '\0' ? "a NUL byte in column " : "a carriage return in column ") +
           std::to_string(first - line + 1);
  }
  if (const void* tab = std::memchr(line, '\t', length)) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(tab) - line);
    if (!isBlank(text.substr(at)))
      return "a tab character in column " + std::to_string(at + 1);
  }
  if (length < AtomLineMinLength)
    return "the line ends at column " + std::to_string(length) +
           ", before the z coordinate ends at column " + std::to_string(AtomLineMinLength);
  for (const AtomField& f : NumericFields)
    if (!f.mayBeBlank && isBlank(text.substr(f.column - 1, f.width)))
      return "the " + std::string(f.name) + " is blank";
  return {};
}

std::string atomLineProblem(const char* line, std::size_t length) {
  std::string problem = atomLineLayoutProblem(line, length);
  if (!problem.empty())
    return problem;
  const std::string_view text(line, length);
  for (const AtomField& f : NumericFields) {
    problem = fieldProblem(f, text);
    if (!problem.empty())
      return problem;
  }
  return {};
}
