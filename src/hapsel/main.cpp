// hapsel: adds hydrogens to a macromolecular model and orients its adjustable groups.
#include <iostream>

#include "hapsel/CommandLine.h"
#include "hapsel/RunDriver.h"

int main(int argc, char** argv) {
  const char* input = parseCommandLine(argc, argv);
  return processInputArgument(input, std::cout);
}
