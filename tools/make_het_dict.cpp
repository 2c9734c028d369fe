// hapsel_make_het_dict: writes the het connection dictionary from the CCP4 monomer
// library and, optionally, a wwPDB chemical component dictionary (components.cif).
//
//   hapsel_make_het_dict [--monomers DIR] [--components FILE] --output FILE
//
// The output is written to a temporary file beside the target and renamed, so an
// interrupted run never leaves a truncated dictionary behind.  Files that cannot be
// read are reported and skipped; the exit status is 1 only when nothing usable was
// read or the output cannot be written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "hetdict/HetDictBuild.h"

namespace {

void usage() {
  std::cerr << "usage: hapsel_make_het_dict [--monomers DIR] [--components FILE] "
               "--output FILE\n";
}

void printSummary(const hetdict::HetDictBuild& build, const std::string& output) {
  const hetdict::BuildReport& r = build.report();
  std::cout << "hapsel_make_het_dict: wrote " << build.size() << " components to " << output
            << " (" << r.filesRead << " files read, " << r.completedAminoAcids
            << " amino acids completed to the free molecule";
  if (r.replacedByCcd > 0)
    std::cout << ", " << r.replacedByCcd << " library components replaced by the CCD";
  std::cout << ")\n";
  for (const auto& [reason, n] : r.skipped)
    std::cout << "  left out " << n << " components: " << reason << "\n";
  for (const std::string& s : r.recovered)
    std::cout << "  read leniently: " << s << "\n";
  std::cout << "  files that could not be read: " << r.unreadable.size() << "\n";
  for (const std::string& s : r.unreadable)
    std::cout << "    " << s << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> libraries, dictionaries;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--monomers" && hasValue)
      libraries.push_back(argv[++i]);
    else if (a == "--components" && hasValue)
      dictionaries.push_back(argv[++i]);
    else if ((a == "--output" || a == "-o") && hasValue)
      output = argv[++i];
    else {
      usage();
      return 2;
    }
  }
  if (output.empty() || (libraries.empty() && dictionaries.empty())) {
    usage();
    return 2;
  }

  hetdict::HetDictBuild build;
  for (const std::string& dir : libraries)
    build.addMonomerLibrary(dir);
  for (const std::string& file : dictionaries)
    build.addComponentDictionary(file);
  if (build.size() == 0) {
    printSummary(build, output);
    std::cerr << "hapsel_make_het_dict: no components read, nothing written\n";
    return 1;
  }

  std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    build.write(out);
    out.close();
    if (!out) {
      std::cerr << "hapsel_make_het_dict: cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::cerr << "hapsel_make_het_dict: cannot rename " << temp << " to " << output << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  printSummary(build, output);
  return 0;
}
