// Where the network optimiser writes its reports.
//
// The optimiser's progress lines and its reports of inconsistent tables go to
// the message stream of the clique search (standard error in a run), so that
// they share the stream's formatting with the search's own lines.  The
// optimiser points this at the atom position index's stream when it takes up a
// network; until then it is standard error.
#ifndef HAPSEL_OPTIMIZE_OPTIMIZERMESSAGES_H
#define HAPSEL_OPTIMIZE_OPTIMIZERMESSAGES_H

#include <iosfwd>

std::ostream& optimizerMessageStream();
// Null restores standard error.
void setOptimizerMessageStream(std::ostream* os);

#endif
