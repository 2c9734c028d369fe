// Reading hapsel's output back, its lines and its ATOM and HETATM records, for
// end-to-end tests.
#ifndef HAPSEL_TESTS_OUTPUTATOMS_H
#define HAPSEL_TESTS_OUTPUTATOMS_H

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "toolclasses/Point3d.h"

// One ATOM or HETATM line of the output.
struct OutAtom {
  std::string line;
  std::string name;  // as atom records store it: leading blanks kept, no trailing
  char alt;
  std::string resName;
  char chain;
  int resSeq;
  Point3d xyz;
  double occupancy;
  std::string annotation;
  bool hydrogen() const { return line.size() >= 78 && line.substr(76, 2) == " H"; }
  bool isNew() const { return annotation == "new"; }
};

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

inline std::vector<OutAtom> atomsOf(const std::string& pdb, bool firstModelOnly = true) {
  std::vector<OutAtom> out;
  std::istringstream in(pdb);
  std::string line;
  while (std::getline(in, line)) {
    if (firstModelOnly && line.rfind("ENDMDL", 0) == 0) break;
    if (line.rfind("ATOM  ", 0) != 0 && line.rfind("HETATM", 0) != 0) continue;
    line.resize(std::max<std::size_t>(line.size(), 80), ' ');
    OutAtom a;
    a.line = line;
    a.name = trimRight(line.substr(12, 4));
    a.alt = line[16];
    a.resName = line.substr(17, 3);
    a.chain = line[21];
    a.resSeq = std::stoi(line.substr(22, 4));
    a.xyz = Point3d(std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)),
                    std::stod(line.substr(46, 8)));
    a.occupancy = std::stod(line.substr(54, 6));
    a.annotation = line.size() > 81 ? trimRight(line.substr(81)) : "";
    out.push_back(a);
  }
  return out;
}

#endif
