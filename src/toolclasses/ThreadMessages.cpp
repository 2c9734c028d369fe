/*
 * Keeps a per-thread stack of message streams, each capture holding the pointer it replaced.
 */
#include "toolclasses/ThreadMessages.h"

#include <iostream>

namespace {

thread_local std::ostream* captured = nullptr;

}  // namespace

std::ostream& threadMessages() { return captured ? *captured : std::cerr; }

ThreadMessageCapture::ThreadMessageCapture(std::ostream& to) : _previous(captured) {
  captured = &to;
}

// Captures must end newest first, on the thread that made them.
ThreadMessageCapture::~ThreadMessageCapture() { captured = _previous; }
