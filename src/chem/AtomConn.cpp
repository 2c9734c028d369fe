/*
 * Bounds-checked lookup and truncation of an atom's connection list; out-of-range arguments are
 * harmless no-ops.
 */
#include "chem/AtomConn.h"

const std::string& AtomConn::conn(int i) const {
  static const std::string noName;
  if (i < 0 || i >= num()) return noName;
  return _conn[static_cast<std::size_t>(i)];
}

void AtomConn::limitConnections(int n) {
  if (n >= 0 && n < num()) _conn.resize(static_cast<std::size_t>(n));
}
