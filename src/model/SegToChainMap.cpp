#include "model/SegToChainMap.h"

#include <cctype>
#include <ostream>
#include <string_view>
#include <vector>

std::map<std::string, char> SegToChainMap::_SEGtoChainMap;
bool SegToChainMap::_MappingSEGIDtoChains = false;

namespace {

constexpr std::size_t MaxMappingTextLength = 500;

// '_' stands for a blank in segment and chain tokens (blanks would split the
// shell argument); everything else is compared in upper case.
char keyChar(char c) {
  return c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The comma-separated tokens of a mapping text.  Runs of commas are one
// separator, so no token is empty except a leading one ("" before a first comma
// is skipped too: nothing precedes it).
std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ',') ++pos;
    if (pos >= text.size()) break;
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    tokens.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return tokens;
}

}  // namespace

std::string SegToChainMap::formatKey(const char* segment) {
  std::string key(4, ' ');
  if (segment == nullptr) return key;
  for (int i = 0; i < 4 && segment[i] != '\0'; ++i) key[i] = keyChar(segment[i]);
  return key;
}

int SegToChainMap::install(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  std::string_view view(text);
  if (view.size() > MaxMappingTextLength) view = view.substr(0, MaxMappingTextLength);

  const std::vector<std::string_view> tokens = splitAtCommas(view);
  int count = 0;
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
    const std::string key = formatKey(std::string(tokens[i]).c_str());
    const char chain = tokens[i + 1].empty() ? ' ' : keyChar(tokens[i + 1][0]);
    _SEGtoChainMap.emplace(key, chain);  // the first pair for a key wins
    ++count;
  }
  if (count != 0) _MappingSEGIDtoChains = true;
  return count;
}

char SegToChainMap::chainFor(const char* segment) {
  const auto it = _SEGtoChainMap.find(formatKey(segment));
  return it == _SEGtoChainMap.end() ? ' ' : it->second;
}

void SegToChainMap::dump(std::ostream& os, const char* prefix) {
  if (!_MappingSEGIDtoChains) return;
  for (const auto& [key, chain] : _SEGtoChainMap) {
    os << (prefix ? prefix : "") << "segID \"" << key << "\" to chainID \"" << chain << "\"\n";
  }
}

void SegToChainMap::clear() {
  _SEGtoChainMap.clear();
  _MappingSEGIDtoChains = false;
}
