// The covalent links an mmCIF document states in its struct_conn category.
//
//     MmcifAtomSites sites;  ... sites.parse(text, name, problem) ...
//     const CovalentLinks links = structConnLinks(sites);
//
// A covalent connection (conn_type_id covale and its kinds covale_base,
// covale_sugar, covale_phosphate) links its two partner atoms as a LINK record
// does; a disulfide (disulf) bonds the two cysteine SG atoms as an SSBOND record
// does.  Metal coordination (metalc), hydrogen bonds and the other kinds are not
// covalent links.  The partners are named as the atom-site records are (author
// chain, number and atom names where the document gives them), so the links find
// the records the pass works on.
#ifndef HAPSEL_HAPSEL_MMCIFSTRUCTCONN_H
#define HAPSEL_HAPSEL_MMCIFSTRUCTCONN_H

#include "model/CovalentLinks.h"

class MmcifAtomSites;

// Reads the links of the input block; call before the atom-site rows are released.
CovalentLinks structConnLinks(const MmcifAtomSites& sites);

#endif
