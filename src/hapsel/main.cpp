// hapsel: adds hydrogens to a macromolecular model and orients its adjustable groups.
#include "hapsel/CommandLine.h"

int main(int argc, char** argv) {
  parseCommandLine(argc, argv);
  return 0;
}
