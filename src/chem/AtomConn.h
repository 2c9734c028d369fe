// An atom and the names of the atoms it refers to.
//
// In the het connection dictionary the connections are the atom's bonded
// neighbours as its connection line lists them; in a hydrogen placement plan
// they are the heavy atom the hydrogen is bonded to followed by the reference
// atoms of the placement geometry.
#ifndef HAPSEL_CHEM_ATOMCONN_H
#define HAPSEL_CHEM_ATOMCONN_H

#include <string>
#include <vector>

class AtomConn {
public:
  // An atom without connections.  order is the number of the atom's connection
  // line within its residue's dictionary entry (0 for the built-in plans).
  explicit AtomConn(std::string name, int order = 0) : _name(std::move(name)), _order(order) {}
  AtomConn(std::string name, int order, std::vector<std::string> connections)
      : _name(std::move(name)), _order(order), _conn(std::move(connections)) {}
  virtual ~AtomConn() = default;

  AtomConn(const AtomConn&) = default;
  AtomConn& operator=(const AtomConn&) = default;
  AtomConn(AtomConn&&) = default;
  AtomConn& operator=(AtomConn&&) = default;

  // The atom name as atom records store it (leading blanks kept).
  const std::string& name() const { return _name; }
  int order() const { return _order; }

  // Appends a connection at the end of the list.
  void addConn(const std::string& c) { _conn.push_back(c); }
  // The number of connections.
  int num() const { return static_cast<int>(_conn.size()); }
  // The i-th connection (from 0); the empty name when i is out of range.
  const std::string& conn(int i) const;
  const std::vector<std::string>& connections() const { return _conn; }
  // Drops every connection from position n on; a negative n changes nothing.
  void limitConnections(int n);

private:
  std::string _name;
  int _order = 0;
  std::vector<std::string> _conn;
};

#endif
