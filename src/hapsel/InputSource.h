// InputSource: where a run's structure comes from and in which format.
//
// The format is told by the content, never by the file name: a gzip stream starts
// with the gzip magic bytes (1f 8b) and is uncompressed first; a text whose first
// line that is neither blank nor a comment begins with "data_" is PDBx/mmCIF;
// anything else is PDB text.  Standard input is told apart the same way.
//
//     InputSource source;
//     if (!openInputSource("1abc.cif.gz", source)) return 1;  // error already written
//     if (source.format == InputFormat::Mmcif) ... source.text ...
//
// A plain (uncompressed) PDB file is left on disk (inMemory false), so that each
// model's pass reads it again as before; every other input is held in text.
#ifndef HAPSEL_HAPSEL_INPUTSOURCE_H
#define HAPSEL_HAPSEL_INPUTSOURCE_H

#include <string>

enum class InputFormat { Pdb, Mmcif };

struct InputSource {
  const char* name = nullptr;  // the file name; null for standard input
  InputFormat format = InputFormat::Pdb;
  bool gzipped = false;
  bool inMemory = false;  // the whole (uncompressed) input is in text
  std::string text;

  // The name used in error messages: the quoted file name or "standard input".
  std::string describe() const;
};

// Reads (or, for a plain PDB file, only looks at the start of) the input named by
// argument, null meaning standard input.  On failure writes one line naming the
// input and the problem to standard error and returns false.
bool openInputSource(const char* argument, InputSource& source);

// Writes the one error line about an input that cannot be used.
void reportInputError(const InputSource& source, const std::string& problem);

// True when text, read as a whole input, is mmCIF.
bool looksLikeMmcif(const char* text, std::size_t size);

#endif
