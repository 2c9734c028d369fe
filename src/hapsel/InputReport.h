// InputReport: the warnings of a pass about what its input holds.
//
// Atom lines that cannot be read as atoms are kept in the output as the text they
// were and reported one by one, the first MaxListedLines of them, then counted in
// one closing line.  An input without any atom record (empty, blank, binary, or
// text such as a header alone) is reported once: its output is the summary line
// and whatever other records it had, and the run still succeeds.
//
// The model loop reads a file once per model; only the first pass reports, since
// every later one reads the same lines again.
#ifndef HAPSEL_HAPSEL_INPUTREPORT_H
#define HAPSEL_HAPSEL_INPUTREPORT_H

#include <string>

class InputReport {
public:
  static constexpr int MaxListedLines = 10;

  // Nothing is written unless `warn` is on.
  explicit InputReport(bool warn) : _warn(warn) {}

  // An ATOM or HETATM line was read as an atom.
  void atomRecord() { ++_atoms; }
  // An ATOM or HETATM line could not be read as an atom: one warning naming the
  // line and the problem, for the first MaxListedLines such lines.
  void unreadableAtomLine(long lineNumber, const std::string& problem);
  // At the end of the input: the count of unreadable lines when more were found
  // than listed, and the warning of an input without atoms.  `name` is the input
  // file's name, or null for standard input or a string.
  void finish(const char* name) const;

  int atomRecords() const { return _atoms; }
  int unreadableLines() const { return _unreadable; }

private:
  bool _warn;
  int _atoms = 0;
  int _unreadable = 0;
};

#endif
