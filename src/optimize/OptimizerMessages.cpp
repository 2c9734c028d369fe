#include "optimize/OptimizerMessages.h"

#include <iostream>

namespace {
std::ostream* messageStream = nullptr;
}

std::ostream& optimizerMessageStream() { return messageStream ? *messageStream : std::cerr; }

void setOptimizerMessageStream(std::ostream* os) { messageStream = os; }
