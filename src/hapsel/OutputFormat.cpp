/*
 * Holds the output choice, which follows the input until set.
 */
#include "hapsel/OutputFormat.h"

OutputChoice RequestedOutput = OutputChoice::FollowInput;
