// The optimiser takes its networks from the clique's score hypergraph; the
// instantiation here makes sure the two keep agreeing on the query interface.
#include "optimize/GraphToHoldScores.h"
#include "optimize/NodeAndEdgeManager.h"

template void NodeAndEdgeManager::InitializeNetwork<GraphToHoldScores>(GraphToHoldScores&);
