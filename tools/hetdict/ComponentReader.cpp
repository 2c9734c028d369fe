#include "hetdict/ComponentReader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>

#include <gemmi/cif.hpp>

namespace cif = gemmi::cif;

namespace hetdict {
namespace {

// Texts larger than this (a whole chemical component dictionary rather than one
// library file) are parsed one data block at a time to bound memory.
constexpr size_t LargeText = 32u << 20;

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos)
    return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// Whether a line starting at text[pos] opens a data block ("data_" in any case).
bool isDataLine(const std::string& text, size_t pos) {
  static const char kw[] = "data_";
  if (text.size() - pos < 5)
    return false;
  for (size_t i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != kw[i])
      return false;
  return true;
}

// Offsets of the lines that open data blocks.  A line that starts with ';' opens or
// closes a text field, inside which nothing opens a block.
std::vector<size_t> dataBlockStarts(const std::string& text) {
  std::vector<size_t> starts;
  bool inTextField = false;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == ';')
      inTextField = !inTextField;
    else if (!inTextField && isDataLine(text, pos))
      starts.push_back(pos);
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos)
      break;
    pos = nl + 1;
  }
  return starts;
}

bool parse(const char* data, size_t size, const std::string& name,
           std::vector<cif::Block>& blocks, std::string& error) {
  try {
    cif::Document doc = cif::read_memory(data, size, name.c_str());
    for (cif::Block& b : doc.blocks)
      blocks.push_back(std::move(b));
    return true;
  } catch (const std::exception& e) {
    error = firstLine(e.what());
    return false;
  }
}

// The component id a row belongs to: its comp_id column when there is one, else the
// block's own component (its _chem_comp.id, or the block name less "comp_").
std::string blockComponentId(cif::Block& block) {
  if (const std::string* id = block.find_value("_chem_comp.id"))
    if (!cif::is_null(*id))
      return trimmed(cif::as_string(*id));
  std::string name = block.name;
  if (name.rfind("comp_", 0) == 0)
    name = name.substr(5);
  return name;
}

class ComponentCollector {
public:
  void addBlock(cif::Block& block) {
    collectGroups(block);
    collectAtoms(block);
    collectBonds(block);
  }

  std::vector<ChemComponent> take() {
    std::vector<ChemComponent> out;
    for (ChemComponent& c : components_) {
      if (c.atoms.empty())
        continue;
      auto g = groups_.find(c.id);
      if (g != groups_.end())
        c.group = g->second;
      out.push_back(std::move(c));
    }
    return out;
  }

private:
  ChemComponent& component(const std::string& id) {
    auto it = index_.find(id);
    if (it != index_.end())
      return components_[it->second];
    index_[id] = components_.size();
    components_.push_back(ChemComponent{id, {}, {}, {}});
    return components_.back();
  }

  std::string rowComponent(cif::Table::Row& row, int col, const std::string& fallback) {
    if (row.has2(col))
      return trimmed(row.str(col));
    return fallback;
  }

  void collectGroups(cif::Block& block) {
    cif::Table t = block.find("_chem_comp.", {"id", "?group", "?type"});
    for (auto row : t) {
      if (!row.has2(0))
        continue;
      std::string group;
      if (row.has2(1))
        group = trimmed(row.str(1));
      else if (row.has2(2))
        group = trimmed(row.str(2));
      groups_.emplace(trimmed(row.str(0)), group);
    }
  }

  void collectAtoms(cif::Block& block) {
    cif::Table t = block.find("_chem_comp_atom.", {"atom_id", "?type_symbol", "?comp_id"});
    if (!t.ok())
      return;
    const std::string own = blockComponentId(block);
    for (auto row : t) {
      if (!row.has2(0))
        continue;
      ChemComponent& c = component(rowComponent(row, 2, own));
      std::string name = trimmed(row.str(0));
      if (name.empty() || c.atomIndex(name) >= 0)
        continue;  // a repeated atom keeps its first definition
      std::string element = row.has2(1) ? upper(trimmed(row.str(1))) : std::string();
      c.atoms.push_back(CompAtom{name, element});
    }
  }

  void collectBonds(cif::Block& block) {
    cif::Table t = block.find("_chem_comp_bond.", {"atom_id_1", "atom_id_2", "?comp_id"});
    if (!t.ok())
      return;
    const std::string own = blockComponentId(block);
    for (auto row : t) {
      if (!row.has2(0) || !row.has2(1))
        continue;
      ChemComponent& c = component(rowComponent(row, 2, own));
      c.bonds.emplace_back(trimmed(row.str(0)), trimmed(row.str(1)));
    }
  }

  std::vector<ChemComponent> components_;
  std::map<std::string, size_t> index_;
  std::map<std::string, std::string> groups_;
};

// Parses the text one data block at a time and hands each block to the collector as
// soon as it is parsed, so that a large dictionary is never held as one document.
// Returns the number of blocks the grammar rejected; sets `parsed` to the number of
// blocks accepted.
size_t collectBlockByBlock(const std::string& text, const std::string& sourceName,
                           const std::vector<size_t>& starts, ComponentCollector& collector,
                           size_t& parsed) {
  size_t bad = 0;
  parsed = 0;
  std::string ignored;
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::vector<cif::Block> blocks;
    if (!parse(text.data() + starts[i], end - starts[i], sourceName, blocks, ignored)) {
      ++bad;
      continue;
    }
    for (cif::Block& b : blocks)
      collector.addBlock(b);
    parsed += blocks.size();
  }
  return bad;
}

}  // namespace

ReadResult readComponentText(const std::string& text, const std::string& sourceName) {
  ReadResult result;
  try {
    ComponentCollector collector;
    if (text.size() > LargeText) {
      // A whole chemical component dictionary: read block by block from the start.
      std::vector<size_t> starts = dataBlockStarts(text);
      size_t parsed = 0;
      size_t bad = collectBlockByBlock(text, sourceName, starts, collector, parsed);
      if (parsed == 0) {
        result.error = "no readable data block";
        return result;
      }
      if (bad > 0)
        result.note = std::to_string(bad) + " of " + std::to_string(starts.size()) +
                      " data blocks unreadable";
      result.components = collector.take();
      result.ok = true;
      return result;
    }
    std::vector<cif::Block> blocks;
    std::string error;
    if (parse(text.data(), text.size(), sourceName, blocks, error)) {
      for (cif::Block& b : blocks)
        collector.addBlock(b);
    } else {
      std::vector<size_t> starts = dataBlockStarts(text);
      std::string ignored;
      if (!starts.empty() && starts[0] > 0 &&
          parse(text.data() + starts[0], text.size() - starts[0], sourceName, blocks,
                ignored)) {
        result.note = "read from its first data_ line (" + error + ")";
        for (cif::Block& b : blocks)
          collector.addBlock(b);
      } else {
        // Block by block: keep every block the grammar accepts.
        size_t parsed = 0;
        size_t bad = collectBlockByBlock(text, sourceName, starts, collector, parsed);
        if (parsed == 0) {
          result.error = error;
          return result;
        }
        result.note = "read block by block, " + std::to_string(bad) + " of " +
                      std::to_string(starts.size()) + " data blocks unreadable (" + error +
                      ")";
      }
    }
    result.components = collector.take();
  } catch (const std::exception& e) {
    result.error = firstLine(e.what());
    result.components.clear();
    return result;
  }
  result.ok = true;
  return result;
}

ReadResult readComponentFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReadResult r;
    r.error = "could not open";
    return r;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return readComponentText(ss.str(), path);
}

}  // namespace hetdict
