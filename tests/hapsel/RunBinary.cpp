/*
 * Launches the tested program with fork and execv and gathers its exit state and output into a
 * RunResult. Both runHapsel overloads end in runChild, which connects the child's standard streams
 * to scratch files, or to a pipe or a caller's path when RunStreams asks for it, and reads the
 * scratch files back once the child has ended. The other functions supply test files: bundled
 * data, self-removing directories, and a gemmi conversion done inside such a directory.
 */
#include "RunBinary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// One write may take only part of the data, so the loop resumes at the first unsent byte; an error
// drops the rest silently.
void writeAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
}

std::string temporaryFile(const std::string& content) {
  char name[] = "/tmp/hapsel-test-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0)
    return {};
  writeAll(fd, content);
  close(fd);
  return name;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string testDataFile(const char* name) { return std::string(HAPSEL_TEST_DATA) + "/" + name; }

TemporaryDirectory::TemporaryDirectory() {
  char name[] = "/tmp/hapsel-dir-XXXXXX";
  const char* made = mkdtemp(name);
  _path = made ? made : "";
}

TemporaryDirectory::~TemporaryDirectory() {
  // With an error_code, remove_all reports a failed removal there instead of throwing a filesystem
  // error out of the destructor.
  std::error_code ec;
  if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

std::string TemporaryDirectory::write(const std::string& name, const std::string& text) const {
  const std::string path = file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string mmcifCopyOfText(const std::string& pdbText) {
  const TemporaryDirectory dir;
  const std::string in = dir.write("copy.pdb", pdbText), out = dir.file("copy.cif");
  const std::string command = "gemmi convert '" + in + "' '" + out + "'";
  return std::system(command.c_str()) == 0 ? readWholeFile(out) : "";
}

namespace {

RunResult runChild(const std::vector<std::string>& args, const RunStreams& streams,
                   const std::string& workDir, unsigned timeLimitSeconds) {
  RunResult result;
  const std::string inPath = temporaryFile(streams.stdinIsPipe ? "" : streams.stdinText);
  const bool captureOut = streams.stdoutPath.empty();
  const std::string outPath = captureOut ? temporaryFile("") : streams.stdoutPath;
  const std::string errPath = temporaryFile("");
  int pipeFds[2] = {-1, -1};
  if (streams.stdinIsPipe && pipe(pipeFds) != 0)
    return result;

  // argv will hold pointers into these strings, so the vector must be complete before they are
  // taken and must outlive execv.
  std::vector<std::string> argvText;
  argvText.push_back(HAPSEL_BINARY);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int in = streams.stdinIsPipe ? pipeFds[0] : open(inPath.c_str(), O_RDONLY);
    // While the child held its own write end open, it would never see end of file on standard
    // input.
    if (streams.stdinIsPipe)
      close(pipeFds[1]);
    // There is no O_CREAT: a stdoutPath given by the caller must already exist.
    int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0)
      _exit(126);
    if (timeLimitSeconds > 0)
      alarm(timeLimitSeconds);  // the pending alarm survives exec and ends the run
    execv(HAPSEL_BINARY, argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  std::thread feeder;
  if (streams.stdinIsPipe) {
    close(pipeFds[0]);
    // A child that stops reading early closes the pipe: the write then fails
    // instead of ending this process.
    std::signal(SIGPIPE, SIG_IGN);
    // A text larger than the pipe's buffer blocks the writer until the child reads, so a thread
    // feeds it while this one waits. It borrows streams, hence the join before returning.
    feeder = std::thread([fd = pipeFds[1], &streams] {
      writeAll(fd, streams.stdinText);
      close(fd);
    });
  }
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid) {
    if (WIFEXITED(wstatus))
      result.status = WEXITSTATUS(wstatus);
    result.crashed = WIFSIGNALED(wstatus);
    result.timedOut = WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGALRM;
  }
  if (feeder.joinable())
    feeder.join();
  // Only a scratch file is read back and deleted; a caller's stdoutPath is left in place.
  if (captureOut) {
    result.out = readWholeFile(outPath);
    unlink(outPath.c_str());
  }
  result.err = readWholeFile(errPath);
  unlink(inPath.c_str());
  unlink(errPath.c_str());
  return result;
}

}  // namespace

RunResult runHapsel(const std::vector<std::string>& args, const std::string& stdinText,
                    const std::string& workDir, unsigned timeLimitSeconds) {
  RunStreams streams;
  streams.stdinText = stdinText;
  return runChild(args, streams, workDir, timeLimitSeconds);
}

RunResult runHapsel(const std::vector<std::string>& args, const RunStreams& streams) {
  return runChild(args, streams, "", 0);
}
