// Runs a program as a child process and measures it from outside: wall time from
// fork to reaping, and the child's peak resident set size as the kernel reports it
// to wait4.
//
//     ChildRun r = runChild("/path/hapsel", {"-Trim", "in.pdb"}, "out.pdb", "err.txt");
//     if (r.ok()) std::printf("%.3f s, %ld KiB\n", r.wallSeconds, r.peakKiB);
//
// A child starts as a copy of its parent, and Linux carries the resident set it had
// before exec into its peak figure; the peak of a child is therefore never below
// the parent's own resident size at the time of the fork (see selfPeakKiB), which
// the caller should keep small.
#ifndef HAPSEL_BENCH_CHILD_PROCESS_H
#define HAPSEL_BENCH_CHILD_PROCESS_H

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

struct ChildRun {
  bool started = false;   // fork succeeded and the child was reaped
  int waitStatus = 0;     // as returned by wait4
  double wallSeconds = 0;
  long peakKiB = 0;       // ru_maxrss of the child

  bool exited() const { return started && WIFEXITED(waitStatus); }
  int exitCode() const { return exited() ? WEXITSTATUS(waitStatus) : -1; }
  bool signalled() const { return started && WIFSIGNALED(waitStatus); }
  int signal() const { return signalled() ? WTERMSIG(waitStatus) : 0; }
  bool ok() const { return exitCode() == 0; }
};

// Runs `program` with `args`, standard input from /dev/null and standard output and
// error into the named files (created or truncated).  A child that cannot exec the
// program exits with status 127.
inline ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath, const std::string& stderrPath) {
  // Everything the child needs is prepared before the fork: between fork and exec
  // it only opens, duplicates and execs.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  rusage usage{};
  pid_t reaped;
  do {
    reaped = wait4(pid, &run.waitStatus, 0, &usage);
  } while (reaped < 0 && errno == EINTR);
  const auto stop = std::chrono::steady_clock::now();
  if (reaped != pid) return run;
  run.started = true;
  run.wallSeconds = std::chrono::duration<double>(stop - start).count();
  run.peakKiB = usage.ru_maxrss;
  return run;
}

// Peak resident set size of this process so far, in KiB.
inline long selfPeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

#endif
