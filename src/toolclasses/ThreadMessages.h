// Messages of work that may run on several threads at once.
//
// Code that can run on a worker thread writes its warnings to threadMessages()
// instead of standard error.  Unless the calling thread has put a
// ThreadMessageCapture in force, that is standard error; with one, the text goes
// to the capture's stream, so that the work of many threads can be reported
// afterwards in the order a run on one thread would have reported it.
#ifndef HAPSEL_TOOLCLASSES_THREADMESSAGES_H
#define HAPSEL_TOOLCLASSES_THREADMESSAGES_H

#include <iosfwd>

// The calling thread's destination for messages: standard error, or the stream
// of the innermost ThreadMessageCapture of this thread.
std::ostream& threadMessages();

class ThreadMessageCapture {
public:
  explicit ThreadMessageCapture(std::ostream& to);
  ~ThreadMessageCapture();
  ThreadMessageCapture(const ThreadMessageCapture&) = delete;
  ThreadMessageCapture& operator=(const ThreadMessageCapture&) = delete;

private:
  std::ostream* _previous;
};

#endif
