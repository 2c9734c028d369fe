// Runs the built hapsel executable as a child process and collects what it wrote.
#ifndef HAPSEL_TESTS_RUNBINARY_H
#define HAPSEL_TESTS_RUNBINARY_H

#include <string>
#include <vector>

struct RunResult {
  int status = -1;       // exit status, or -1 when the process did not exit normally
  bool crashed = false;  // ended by a signal
  bool timedOut = false; // ended because it ran past its time limit
  std::string out;       // standard output
  std::string err;       // standard error
};

// Runs HAPSEL_BINARY with the arguments, feeding stdinText on standard input, in
// the directory workDir (the current one when empty).  With a time limit, a run
// still going after that many seconds is ended (a hang shows as timedOut).
RunResult runHapsel(const std::vector<std::string>& args, const std::string& stdinText = "",
                    const std::string& workDir = "", unsigned timeLimitSeconds = 0);

// How a run's standard streams are connected, for the tests that need more than
// a file on standard input and a captured standard output.
struct RunStreams {
  std::string stdinText;
  bool stdinIsPipe = false;  // feed stdinText through a pipe, which cannot seek
  std::string stdoutPath;    // write standard output there (e.g. /dev/full); result.out stays empty
};
RunResult runHapsel(const std::vector<std::string>& args, const RunStreams& streams);

// The full path of a bundled test structure.
std::string testDataFile(const char* name);

// The whole content of a file.
std::string readWholeFile(const std::string& path);

// A fresh empty directory under the system's temporary directory, removed with
// everything in it when the object goes out of scope (also after a failed
// assertion has ended the test early).
class TemporaryDirectory {
public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return _path; }
  std::string file(const std::string& name) const { return _path + "/" + name; }
  // Writes text to the named file of the directory and returns the file's path.
  std::string write(const std::string& name, const std::string& text) const;

private:
  std::string _path;
};

// The mmCIF copy of a PDB text, written by the gemmi program (gemmi convert) as a
// user would make it; empty when the conversion fails.
std::string mmcifCopyOfText(const std::string& pdbText);

#endif
