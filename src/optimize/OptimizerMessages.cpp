#include "optimize/OptimizerMessages.h"

#include <iostream>

namespace {
thread_local std::ostream* messageStream = nullptr;  // each thread searches its own cliques
}

std::ostream& optimizerMessageStream() { return messageStream ? *messageStream : std::cerr; }

void setOptimizerMessageStream(std::ostream* os) { messageStream = os; }
