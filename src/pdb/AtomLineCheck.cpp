#include "pdb/AtomLineCheck.h"

#include <cstring>
#include <string_view>

#include "toolclasses/column_sscanf.h"

namespace {

// A numeric field of an atom line: name, first column (1-based) and width.
struct AtomField {
  const char* name;
  std::size_t column;
  int width;
  bool mayBeBlank;  // a blank occupancy or B-factor reads as a value of its own
};

constexpr AtomField NumericFields[] = {
    {"x coordinate", 31, 8, false}, {"y coordinate", 39, 8, false},
    {"z coordinate", 47, 8, false}, {"occupancy", 55, 6, true},
    {"B-factor", 61, 6, true},
};

bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \r\t\v\f") == std::string_view::npos;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string_view::npos ? std::string()
                                         : std::string(text.substr(first, last - first + 1));
}

// The problem of one numeric field, or an empty text.  A field the line does not
// reach is left to the reader's defaults (the coordinates always are reached).
std::string fieldProblem(const AtomField& f, std::string_view line) {
  if (line.size() < f.column)
    return {};
  const std::string field(line.substr(f.column - 1, static_cast<std::size_t>(f.width)));
  if (isBlank(field))
    return f.mayBeBlank ? std::string() : "the " + std::string(f.name) + " is blank";
  const std::string format = "%" + std::to_string(f.width) + "f";
  double value = 0.0;
  if (column_sscanf(field.c_str(), format.c_str(), &value) < 0)
    return "the " + std::string(f.name) + " \"" + trimmed(field) + "\" is not a finite number";
  return {};
}

}  // namespace

std::string atomLineProblem(const char* line, std::size_t length) {
  const std::string_view text(line, length);
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos)
    return "a NUL byte in column " + std::to_string(nul + 1);
  // A tab at the end of the line, after the last field, moves nothing.
  const std::size_t tab = text.find('\t');
  if (tab != std::string_view::npos && !isBlank(text.substr(tab)))
    return "a tab character in column " + std::to_string(tab + 1);
  if (length < AtomLineMinLength)
    return "the line ends at column " + std::to_string(length) +
           ", before the z coordinate ends at column " + std::to_string(AtomLineMinLength);
  for (const AtomField& f : NumericFields) {
    std::string problem = fieldProblem(f, text);
    if (!problem.empty())
      return problem;
  }
  return {};
}
