#include "model/CovalentLinks.h"

#include <cstring>
#include <string_view>

#include "model/PDBrec.h"
#include "pdb/PDB.h"

namespace {

std::string_view trimmed(std::string_view s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  const std::size_t to = s.find_last_not_of(' ');
  return s.substr(from, to - from + 1);
}

std::string_view trailingTrimmed(std::string_view s) {
  const std::size_t to = s.find_last_not_of(' ');
  return to == std::string_view::npos ? std::string_view{} : s.substr(0, to + 1);
}

char codeOrBlank(char c) { return c == '\0' ? ' ' : c; }

// Columns [from, from + width) of a line counted from 0; what lies beyond the
// end of the line reads as blanks.
std::string_view columns(std::string_view line, std::size_t from, std::size_t width) {
  if (from >= line.size()) return {};
  return line.substr(from, width);
}

char column(std::string_view line, std::size_t at) { return at < line.size() ? line[at] : ' '; }

// One atom of a LINK record, from the column where its atom name starts
// (atom name 4, alternate location 1, residue name 3, chain 2, number 4,
// insertion code 1).
LinkedAtomName linkEnd(std::string_view line, std::size_t from) {
  LinkedAtomName a;
  a.atomName = std::string(trailingTrimmed(columns(line, from, 4)));
  a.altLoc = codeOrBlank(column(line, from + 4));
  a.resName = std::string(trimmed(columns(line, from + 5, 3)));
  std::string chain(columns(line, from + 8, 2));
  chain.resize(2, ' ');
  a.chainID = chain;
  a.resSeq = std::string(trimmed(columns(line, from + 10, 4)));
  a.iCode = codeOrBlank(column(line, from + 14));
  return a;
}

LinkedAtomName cysteineSG(const PDB::Residue& res) {
  LinkedAtomName a;
  a.resName = std::string(trimmed(res.resName));
  std::string chain(res.chainID);
  chain.resize(2, ' ');
  a.chainID = chain;
  a.resSeq = std::string(trimmed(res.resSeq));
  a.iCode = codeOrBlank(res.iCode);
  a.atomName = " SG";
  return a;
}

std::string twoColumns(const char* s) {
  std::string out(s);
  out.resize(2, ' ');
  return out;
}

}  // namespace

bool LinkedAtomName::namesResidueOf(const PDBrec& r) const {
  return codeOrBlank(r.insCode()) == iCode && trimmed(r.resSeq()) == resSeq &&
         twoColumns(r.chain()) == chainID && trimmed(r.resname()) == resName;
}

bool LinkedAtomName::names(const PDBrec& r) const {
  if (trailingTrimmed(r.atomname()) != atomName) return false;
  if (altLoc != ' ' && codeOrBlank(r.alt()) != altLoc) return false;
  return namesResidueOf(r);
}

bool CovalentLinks::readRecord(const PDB& rec) {
  if (rec.type() == PDB::SSBOND) {
    CovalentLink link;
    link.ends[0] = cysteineSG(rec.ssbond.residues[0]);
    link.ends[1] = cysteineSG(rec.ssbond.residues[1]);
    link.disulfide = true;
    add(link);
    return true;
  }
  // LINK is read from the text kept for a kind the codec does not parse.
  if (rec.type() != PDB::UNKNOWN) return false;
  const std::string_view line(rec.unknown.rawText);
  if (line.substr(0, 6) != "LINK  ") return false;
  CovalentLink link;
  link.ends[0] = linkEnd(line, 12);
  link.ends[1] = linkEnd(line, 42);
  if (link.ends[0].atomName.empty() || link.ends[1].atomName.empty()) return false;
  add(link);
  return true;
}
