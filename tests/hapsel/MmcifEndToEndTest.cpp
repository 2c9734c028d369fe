// End-to-end tests of PDBx/mmCIF input and output and of gzip input: the same
// structure given in either format gets the same hydrogens and change report, the
// mmCIF output keeps the input document, long identifiers stay distinct, and bad
// input is one error line with nothing on standard output.
//
// The mmCIF copies of the bundled PDB files are written at test time by the gemmi
// program (gemmi convert), as a user would make them.
#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>
#include <gemmi/to_cif.hpp>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "RunBinary.h"

namespace cif = gemmi::cif;
namespace fs = std::filesystem;

namespace {


// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// program run can read it. Binary mode keeps gzip bytes and line ends as given.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Compresses in a single call: the buffer is made large enough beforehand, so one deflate with
// Z_FINISH takes the whole text and no output loop is needed.
std::string gzipped(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // zlib wrapper.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound comes after the initialization because its bound depends on the stream's
  // settings. The zero bytes are filler that the resize below cuts off.
  std::string out(deflateBound(&z, text.size()) + 64, '\0');
  // zlib's input pointer is not const by default, though deflate only reads through it; hence the
  // const_cast.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // total_out is the number of bytes really produced. It is read while the stream is still alive,
  // before deflateEnd.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The mmCIF copy of a bundled PDB file, written by gemmi convert.
std::string mmcifCopy(const char* pdbName) {
  return mmcifCopyOfText(readWholeFile(testDataFile(pdbName)));
}

// The mmCIF copy of 1ubq with its atom-site loop edited.
template <typename Edit>
std::string edited1ubq(Edit edit) {
  // The loop handed to the edit belongs to this document, so changes are made in place and are
  // written out below. The edit must leave a whole number of rows, that is a value count divisible
  // by the loop's width.
  cif::Document doc = cif::read_string(mmcifCopy("1ubq.pdb"));
  edit(*doc.blocks.at(0).find_loop("_atom_site.id").get_loop());
  std::ostringstream os;
  cif::write_cif_to_stream(os, doc, cif::Style::Pdbx);
  return os.str();
}

// A hydrogen as both formats tell it.
using Hydrogen = std::tuple<std::string, std::string, std::string, std::string, char, long,
                            long, long, long>;

long milli(double v) { return std::lround(v * 1000); }

// Strips blanks only, not tabs or carriage returns. For "  A " the first and last non-blank are
// both at index 2, which gives substr(2, 1), "A"; an all-blank field gives "".
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// What both readers reduce an output to. The vectors keep output order, so comparing two of them
// checks order as well as content.
struct Parsed {
  std::vector<Hydrogen> hydrogens;
  std::vector<std::string> report;
};

// Reads fixed columns and puts them in the form fromMmcif gives, so that the results can be
// compared with ==.
Parsed fromPdb(const std::string& text) {
  Parsed p;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (l.rfind("USER  MOD", 0) == 0) p.report.push_back(l);
    // The element sits at offsets 76 and 77, so a shorter line cannot be told to be a hydrogen;
    // skipping it also keeps the substr calls below within the line.
    if ((l.rfind("ATOM", 0) != 0 && l.rfind("HETATM", 0) != 0) || l.size() < 78) continue;
    if (l.substr(76, 2) != " H") continue;
    // Number and insertion code are taken as one five-column field: "  52A" gives "52A" and "  52
    // " gives "52", matching the joined value in fromMmcif. The chain field is two columns wide,
    // and a blank alternate location becomes '.'.
    p.hydrogens.emplace_back(trim(l.substr(20, 2)), trim(l.substr(22, 5)), trim(l.substr(17, 3)),
                             trim(l.substr(12, 4)), l[16] == ' ' ? '.' : l[16],
                             milli(std::stod(l.substr(30, 8))), milli(std::stod(l.substr(38, 8))),
                             milli(std::stod(l.substr(46, 8))), milli(std::stod(l.substr(54, 6))));
  }
  return p;
}

// The counterpart of fromPdb for an mmCIF document; it reads the first block only.
Parsed fromMmcif(const std::string& text) {
  Parsed p;
  cif::Document doc = cif::read_string(text);
  cif::Block& b = doc.blocks.at(0);
  // The "?" marks the insertion code column as optional. If another of these columns is missing,
  // gemmi returns an empty table and no hydrogens are read.
  for (auto row : b.find("_atom_site.", {"type_symbol", "auth_asym_id", "auth_seq_id",
                                         "?pdbx_PDB_ins_code", "label_comp_id", "label_atom_id",
                                         "label_alt_id", "Cartn_x", "Cartn_y", "Cartn_z",
                                         "occupancy"})) {
    if (row[0] != "H") continue;
    // An absent column and the null values "." and "?" all mean no insertion code, so nothing is
    // appended to the residue number.
    const std::string ins = row.has(3) && !cif::is_null(row[3]) ? cif::as_string(row[3]) : "";
    // as_string turns a null value into an empty string, which is mapped to '.' below, the same
    // mark fromPdb uses for a blank column.
    const std::string alt = cif::as_string(row[6]);
    // str() removes CIF quoting. Names with a prime, as in nucleic acids, may be quoted in the
    // file, and the raw value would then differ from the PDB column.
    p.hydrogens.emplace_back(row.str(1), row.str(2) + ins, row.str(4), row.str(5),
                             alt.empty() ? '.' : alt[0], milli(cif::as_number(row[7])),
                             milli(cif::as_number(row[8])), milli(cif::as_number(row[9])),
                             milli(cif::as_number(row[10])));
  }
  // Report lines contain blanks and so are quoted in CIF; as_string gives back the plain text that
  // can be compared with the USER  MOD lines.
  for (const std::string& line : b.find_values("_hapsel_report.line"))
    p.report.push_back(cif::as_string(line));
  return p;
}

// Counts atom-site rows by their id column; the result is 0 when the block has no such column.
int atomSiteCount(const std::string& text) {
  cif::Document doc = cif::read_string(text);
  return static_cast<int>(doc.blocks.at(0).find_values("_atom_site.id").length());
}

// ---- the same structure from either format -----------------------------------------------

struct SameCase {
  const char* file;
  const char* option;  // "" for none
};

class SameFromBothFormats : public testing::TestWithParam<SameCase> {};

// Runs the program twice with equal options, once on the bundled PDB file and once on its mmCIF
// copy, then compares the two parsed outputs.
TEST_P(SameFromBothFormats, HydrogensAndChangeReportAgree) {
  const SameCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string cifPath = dir.file("copy.cif");
  writeFile(cifPath, mmcifCopy(c.file));
  std::vector<std::string> pdbArgs{"-Quiet"}, cifArgs{"-Quiet"};
  // An empty option is left out altogether; pushed as it is, it would reach the program as an
  // empty argument.
  if (*c.option) {
    pdbArgs.push_back(c.option);
    cifArgs.push_back(c.option);
  }
  pdbArgs.push_back(testDataFile(c.file));
  cifArgs.push_back(cifPath);
  const RunResult fromPdbRun = runHapsel(pdbArgs);
  const RunResult fromCifRun = runHapsel(cifArgs);
  // The exit statuses need only agree with each other; a value of 0 is not required here.
  ASSERT_EQ(fromCifRun.status, fromPdbRun.status) << fromCifRun.err;
  const Parsed a = fromPdb(fromPdbRun.out);
  const Parsed b = fromMmcif(fromCifRun.out);
  // Two empty lists would also be equal, so a minimum size is required before the comparison says
  // anything. The report check below has the same purpose.
  ASSERT_GT(a.hydrogens.size(), 100u);
  EXPECT_EQ(b.hydrogens, a.hydrogens);
  ASSERT_FALSE(a.report.empty());
  EXPECT_EQ(b.report, a.report);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, SameFromBothFormats,
    testing::Values(SameCase{"1ubq.pdb", ""}, SameCase{"1ubq.pdb", "-FLIP"},
                    SameCase{"1ejg.pdb", ""}, SameCase{"1ejg.pdb", "-FLIP"},
                    SameCase{"2jo4.pdb", ""}, SameCase{"2jo4.pdb", "-FLIP"},
                    SameCase{"3mht.pdb", ""}, SameCase{"3mht.pdb", "-FLIP"}),
    [](const testing::TestParamInfo<SameCase>& info) {
      // The file's four-character code, with "Flip" added when an option is given: "1ubq" and
      // "1ubqFlip". This keeps the names unique, as each file appears twice.
      std::string n = std::string(info.param.file).substr(0, 4) + (*info.param.option ? "Flip" : "");
      return n;
    });

// ---- what the mmCIF output keeps ---------------------------------------------------------

TEST(MmcifOutput, KeepsEveryCategoryAndAddsTheHydrogens) {
  TemporaryDirectory dir;
  const std::string input = mmcifCopy("3mht.pdb");
  writeFile(dir.file("in.cif"), input);
  // No format option is given, so this also checks that mmCIF input leads to mmCIF output.
  const RunResult r = runHapsel({"-Quiet", dir.file("in.cif")});
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document in = cif::read_string(input);
  cif::Document out = cif::read_string(r.out);
  ASSERT_EQ(out.blocks.size(), 1u);
  EXPECT_EQ(out.blocks[0].name, in.blocks[0].name);
  const std::vector<std::string> before = in.blocks[0].get_mmcif_category_names();
  const std::vector<std::string> after = out.blocks[0].get_mmcif_category_names();
  // Makes sure the loop below has categories to look for. The names end in a dot, hence
  // "_hapsel_report." with one.
  ASSERT_GT(before.size(), 5u);
  for (const std::string& category : before)
    EXPECT_NE(std::find(after.begin(), after.end(), category), after.end()) << category;
  EXPECT_NE(std::find(after.begin(), after.end(), "_hapsel_report."), after.end());

  const Parsed p = fromMmcif(r.out);
  // The first report line carries the totals. at() throws on an empty report, which fails the test
  // instead of reading past the end.
  const std::string& summary = p.report.at(0);
  // Skips the four characters of "add=" and lets stoi stop at the first non-digit, so a text such
  // as "add=1234, " yields 1234.
  const int added = std::stoi(summary.substr(summary.find("add=") + 4));
  EXPECT_GT(added, 1000);
  // Ties the reported count to the rows really written: a lost input atom, or a hydrogen missing
  // from the total, breaks the equality.
  EXPECT_EQ(atomSiteCount(r.out), atomSiteCount(input) + added);
  // Atom ids are renumbered 1..N in output order.
  cif::Column ids = out.blocks[0].find_values("_atom_site.id");
  for (int i = 0; i < ids.length(); ++i) ASSERT_EQ(cif::as_int(ids[i]), i + 1);
}

// The count of anisotropic displacement rows; each must name an atom of its element.
int anisotropRowsOfTheirAtoms(cif::Block& b) {
  // Atom ids are mapped to elements first, so that each displacement row can be looked up whatever
  // the order of the two categories.
  std::map<std::string, std::string> elementOf;
  for (auto row : b.find("_atom_site.", {"id", "type_symbol"})) elementOf[row[0]] = row[1];
  int rows = 0;
  for (auto row : b.find("_atom_site_anisotrop.", {"id", "type_symbol"})) {
    ++rows;
    // These are non-fatal expectations, so the count is complete even after a mismatch. An unknown
    // id fails twice: it is not in the map, and the lookup on the following line gives an empty
    // element.
    EXPECT_TRUE(elementOf.count(row[0])) << row[0];
    EXPECT_EQ(elementOf[row[0]], row[1]) << row[0];
  }
  return rows;
}

// 1ejg carries anisotropic displacements, named by atom id: after hydrogens are
// added (ids renumbered) or removed, each still names an atom of its element.
class AnisotropFollowsAtoms : public testing::TestWithParam<const char*> {};

// A displacement row left with its old id after renumbering would in many places name an atom of
// another element, and that is what the shared helper detects.
TEST_P(AnisotropFollowsAtoms, EachRowNamesAnAtomOfItsElement) {
  TemporaryDirectory dir;
  const std::string input = mmcifCopy("1ejg.pdb");
  writeFile(dir.file("in.cif"), input);
  const RunResult r = runHapsel({"-Quiet", GetParam(), dir.file("in.cif")});
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document out = cif::read_string(r.out);
  cif::Block& b = out.blocks.at(0);
  const int rows = anisotropRowsOfTheirAtoms(b);
  cif::Document in = cif::read_string(input);
  // Displacement rows of non-hydrogen atoms in the input. The comparison adds up as 0 or 1 for
  // each row.
  int heavy = 0;
  for (auto row : in.blocks.at(0).find("_atom_site_anisotrop.", {"type_symbol"}))
    heavy += row[0] != "H";
  ASSERT_GT(heavy, 300);
  // A lower bound, not an equality: rows of input hydrogens may stay or go with their atoms, but
  // no heavy atom may lose its row.
  EXPECT_GE(rows, heavy);
}

INSTANTIATE_TEST_SUITE_P(Runs, AnisotropFollowsAtoms, testing::Values("-NOFLIP", "-Trim"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Skips the leading dash, which a test name may not contain: "-Trim"
                           // becomes "Trim".
                           return std::string(info.param + 1);
                         });

// Both runs read the same PDB file, so any difference comes from the output format. The hydrogens
// and report lines must also be in the same order.
TEST(MmcifOutput, PdbInputWithCifOutWritesTheSameHydrogens) {
  const RunResult pdb = runHapsel({"-Quiet", testDataFile("1ubq.pdb")});
  const RunResult cifOut = runHapsel({"-Quiet", "-CIFout", testDataFile("1ubq.pdb")});
  ASSERT_EQ(cifOut.status, 0) << cifOut.err;
  EXPECT_EQ(fromMmcif(cifOut.out).hydrogens, fromPdb(pdb.out).hydrogens);
  EXPECT_EQ(fromMmcif(cifOut.out).report, fromPdb(pdb.out).report);
}

// ---- -CIFout of PDB input keeps the other records --------------------------------------

// An atom as a PDB output line or an mmCIF atom-site row tells it: group, name,
// alternate location, residue name, chain, number, insertion code, coordinates
// (milli-A), occupancy and B (hundredths), element, model.
using AtomRow = std::tuple<std::string, std::string, std::string, std::string, std::string,
                           std::string, std::string, long, long, long, long, long, std::string,
                           std::string>;

long centi(double v) { return std::lround(v * 100); }

// Unlike fromPdb, this takes every atom, not just hydrogens, and keeps number and insertion code
// apart, as the mmCIF columns do.
std::vector<AtomRow> atomRowsOfPdb(const std::string& text) {
  std::vector<AtomRow> rows;
  std::istringstream in(text);
  // Atoms before a MODEL record, or in a file without one, count as model 1. Each MODEL line then
  // sets the number for the atoms that follow it.
  std::string l, model = "1";
  while (std::getline(in, l)) {
    if (l.rfind("MODEL ", 0) == 0) model = trim(l.substr(6));
    if (l.rfind("ATOM  ", 0) != 0 && l.rfind("HETATM", 0) != 0) continue;
    // Pads short lines so that the element columns can be read, as blanks if need be. A line
    // longer than 80 characters is not cut.
    l.resize(std::max<std::size_t>(l.size(), 80), ' ');
    rows.emplace_back(trim(l.substr(0, 6)), trim(l.substr(12, 4)), trim(l.substr(16, 1)),
                      trim(l.substr(17, 3)), trim(l.substr(20, 2)), trim(l.substr(22, 4)),
                      trim(l.substr(26, 1)), milli(std::stod(l.substr(30, 8))),
                      milli(std::stod(l.substr(38, 8))), milli(std::stod(l.substr(46, 8))),
                      centi(std::stod(l.substr(54, 6))), centi(std::stod(l.substr(60, 6))),
                      trim(l.substr(76, 2)), model);
  }
  return rows;
}

std::vector<AtomRow> atomRowsOfMmcif(cif::Block& b) {
  std::vector<AtomRow> rows;
  // Null values become "", which is what a blank PDB column gives after trimming.
  auto text = [](const std::string& v) { return cif::is_null(v) ? "" : cif::as_string(v); };
  // No column is optional here. Should one be missing, the table is empty and the comparison with
  // a non-empty list of PDB atoms fails.
  for (auto row : b.find("_atom_site.", {"group_PDB", "auth_atom_id", "label_alt_id",
                                         "auth_comp_id", "auth_asym_id", "auth_seq_id",
                                         "pdbx_PDB_ins_code", "Cartn_x", "Cartn_y", "Cartn_z",
                                         "occupancy", "B_iso_or_equiv", "type_symbol",
                                         "pdbx_PDB_model_num"}))
    rows.emplace_back(row[0], text(row[1]), text(row[2]), text(row[3]), text(row[4]),
                      text(row[5]), text(row[6]), milli(cif::as_number(row[7])),
                      milli(cif::as_number(row[8])), milli(cif::as_number(row[9])),
                      centi(cif::as_number(row[10])), centi(cif::as_number(row[11])), row[12],
                      row[13]);
  return rows;
}

// The names gemmi returns end in a dot, so the category must be passed with it: "_cell.", not
// "_cell".
bool hasCategory(cif::Block& b, const std::string& category) {
  const std::vector<std::string> names = b.get_mmcif_category_names();
  return std::find(names.begin(), names.end(), category) != names.end();
}

struct CifOutCase {
  const char* file;
  const char* option;
  std::vector<std::string> categories;  // besides _cell and the space group
};

class CifOutOfPdbInput : public testing::TestWithParam<CifOutCase> {};

// The PDB run is the reference for atoms, hydrogens and report; the converted categories are
// checked by their presence alone.
TEST_P(CifOutOfPdbInput, KeepsTheConvertedRecordsAndThePdbRunsAtoms) {
  const CifOutCase& c = GetParam();
  const RunResult pdb = runHapsel({"-Quiet", c.option, testDataFile(c.file)});
  const RunResult cifOut = runHapsel({"-Quiet", c.option, "-CIFout", testDataFile(c.file)});
  ASSERT_EQ(cifOut.status, 0) << cifOut.err;
  // The program can succeed and still warn that the records were not converted, so a zero status
  // does not rule this out.
  EXPECT_EQ(cifOut.err.find("cannot be converted"), std::string::npos) << cifOut.err;
  cif::Document doc = cif::read_string(cifOut.out);
  ASSERT_EQ(doc.blocks.size(), 1u);
  cif::Block& b = doc.blocks[0];
  EXPECT_TRUE(hasCategory(b, "_cell."));
  // The space group may be written under either category, and one of them is enough.
  EXPECT_TRUE(hasCategory(b, "_symmetry.") || hasCategory(b, "_space_group."));
  for (const std::string& category : c.categories) EXPECT_TRUE(hasCategory(b, category)) << category;

  // The atoms, input and new, are those of the PDB run, in its order.
  const std::vector<AtomRow> expected = atomRowsOfPdb(pdb.out);
  ASSERT_GT(expected.size(), 1000u);
  // Compares every field of every atom and their order, so an atom that is moved, dropped or given
  // another occupancy fails the test.
  EXPECT_EQ(atomRowsOfMmcif(b), expected);
  EXPECT_EQ(fromMmcif(cifOut.out).hydrogens, fromPdb(pdb.out).hydrogens);
  EXPECT_EQ(fromMmcif(cifOut.out).report, fromPdb(pdb.out).report);
  cif::Column ids = b.find_values("_atom_site.id");
  for (int i = 0; i < ids.length(); ++i) ASSERT_EQ(cif::as_int(ids[i]), i + 1);

  // Every atom's label chain and entity are those the converted categories list.
  std::set<std::string> asyms, entities;
  // The ids are collected in sets before the atom loop, which then needs one lookup per atom for
  // each kind.
  for (const std::string& v : b.find_values("_struct_asym.id")) asyms.insert(v);
  for (const std::string& v : b.find_values("_entity.id")) entities.insert(v);
  for (auto row : b.find("_atom_site.", {"label_asym_id", "label_entity_id"})) {
    // ASSERT stops at the first atom without a listed chain; thousands of atoms could otherwise
    // repeat the same failure.
    ASSERT_TRUE(asyms.count(row[0])) << row[0];
    ASSERT_TRUE(entities.count(row[1])) << row[1];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CifOutOfPdbInput,
    testing::Values(CifOutCase{"1ubq.pdb", "-NOFLIP", {"_entity_poly_seq.", "_struct_conf."}},
                    CifOutCase{"3hsy.pdb", "-FLIP", {"_struct_conn.", "_entity."}},
                    CifOutCase{"2jo4.pdb", "-NOFLIP", {"_struct_asym."}}),
    [](const testing::TestParamInfo<CifOutCase>& info) {
      // The four-character code alone is unique here because each file has just one case.
      return std::string(info.param.file).substr(0, 4);
    });

// The anisotropic displacements of the ANISOU records follow the renumbered ids.
TEST(PdbInputCifOut, AnisotropicDisplacementsNameTheirAtoms) {
  const RunResult pdb = runHapsel({"-Quiet", testDataFile("1ejg.pdb")});
  const RunResult r = runHapsel({"-Quiet", "-CIFout", testDataFile("1ejg.pdb")});
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document out = cif::read_string(r.out);
  cif::Block& b = out.blocks.at(0);
  const int rows = anisotropRowsOfTheirAtoms(b);
  int anisou = 0;
  std::istringstream lines(pdb.out);
  // Counts the records at the start of a line in the PDB run's output; the comparison adds 1 for a
  // match and 0 otherwise.
  for (std::string l; std::getline(lines, l);) anisou += l.rfind("ANISOU", 0) == 0;
  ASSERT_GT(anisou, 300);
  // One row is expected for each ANISOU record. The helper has already checked that the rows point
  // to atoms of the right element.
  EXPECT_EQ(rows, anisou);
}

// A PDB file without a CRYST1 record states no cell, and its document gets none.
TEST(PdbInputCifOut, NoCellIsMadeUpWithoutACryst1Record) {
  std::istringstream in(readWholeFile(testDataFile("1ubq.pdb")));
  std::string text;
  // Rebuilds the file line by line without its CRYST1 record. The result is piped in, so no
  // temporary file is needed.
  for (std::string l; std::getline(in, l);)
    if (l.rfind("CRYST1", 0) != 0) text += l + "\n";
  const RunResult r = runHapsel({"-Quiet", "-CIFout", "-"}, text);
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document doc = cif::read_string(r.out);
  cif::Block& b = doc.blocks.at(0);
  EXPECT_FALSE(hasCategory(b, "_cell."));
  // CRYST1 also holds the space group, so that category must be absent too.
  EXPECT_FALSE(hasCategory(b, "_symmetry."));
  // These categories show that the remaining records were converted; without them, a failed
  // conversion would pass the two checks above.
  EXPECT_TRUE(hasCategory(b, "_entity."));
  EXPECT_TRUE(hasCategory(b, "_struct_conf."));
}

// Records gemmi cannot convert (here a charge written "1x"): one warning, and
// the atoms and the report as before.
TEST(PdbInputCifOut, UnconvertibleRecordsLeaveTheAtomsAndOneWarning) {
  std::string text = readWholeFile(testDataFile("1ubq.pdb"));
  // Searching with the newline in front finds "ATOM  " at the start of a line only; adding 1 steps
  // over the newline to the record itself.
  const std::size_t atom = text.find("\nATOM  ") + 1;
  const std::size_t end = text.find('\n', atom);
  std::string line = text.substr(atom, end - atom);
  // Sets the length to exactly 78, by padding or cutting, so that the two characters added next
  // fall in columns 79 and 80, the charge field.
  line.resize(78, ' ');
  text.replace(atom, end - atom, line + "1x");
  TemporaryDirectory dir;
  writeFile(dir.file("in.pdb"), text);
  // The altered file is also run with PDB output, which gives the atoms and report that the mmCIF
  // output must match.
  const RunResult pdb = runHapsel({"-Quiet", dir.file("in.pdb")});
  const RunResult r = runHapsel({"-Quiet", "-CIFout", dir.file("in.pdb")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream err(r.err);
  int warnings = 0;
  for (std::string l; std::getline(err, l);)
    if (l.find("cannot be converted to mmCIF") != std::string::npos) {
      ++warnings;
      // The warning must quote the input path, so that a user with several files can tell which
      // one it concerns.
      EXPECT_NE(l.find("\"" + dir.file("in.pdb") + "\""), std::string::npos) << l;
    }
  EXPECT_EQ(warnings, 1) << r.err;
  cif::Document doc = cif::read_string(r.out);
  cif::Block& b = doc.blocks.at(0);
  // The cell is missing although the file has its CRYST1 record: when the conversion fails, its
  // categories are left out, and the atoms and report are still written.
  EXPECT_FALSE(hasCategory(b, "_cell."));
  EXPECT_EQ(atomRowsOfMmcif(b), atomRowsOfPdb(pdb.out));
  EXPECT_EQ(fromMmcif(r.out).report, fromPdb(pdb.out).report);
}

// The way back: mmCIF input written as PDB must give the same hydrogens and report as the PDB file
// itself. The other records are not compared.
TEST(MmcifOutput, PdbOutOfMmcifInputIsThePdbRun) {
  TemporaryDirectory dir;
  writeFile(dir.file("in.cif"), mmcifCopy("1ubq.pdb"));
  const RunResult pdb = runHapsel({"-Quiet", testDataFile("1ubq.pdb")});
  const RunResult pdbOut = runHapsel({"-Quiet", "-PDBout", dir.file("in.cif")});
  ASSERT_EQ(pdbOut.status, 0) << pdbOut.err;
  EXPECT_EQ(fromPdb(pdbOut.out).hydrogens, fromPdb(pdb.out).hydrogens);
  EXPECT_EQ(fromPdb(pdbOut.out).report, fromPdb(pdb.out).report);
}

// ---- identifiers the PDB record cannot hold -------------------------------------------------

// Copies of 1ubq's protein chain, far apart, each a chain with a name of three or
// more characters: the first two are "AAA" and "AAB".
std::string copiesWithLongChainNames(int copies) {
  // The number of copies is captured by value. The edit runs inside this call, before edited1ubq
  // writes the document.
  return edited1ubq([copies](cif::Loop& sites) {
    const int id = sites.find_tag("_atom_site.id");
    const int x = sites.find_tag("_atom_site.Cartn_x");
    const int comp = sites.find_tag("_atom_site.label_comp_id");
    // Both chain columns get the new name. find_tag gives -1 for an absent tag, which equals no
    // column number and so changes nothing.
    const int chainTags[] = {sites.find_tag("_atom_site.auth_asym_id"),
                             sites.find_tag("_atom_site.label_asym_id")};
    // The new table is gathered apart from the old one, because each copy is made from the
    // original rows.
    std::vector<std::string> values;
    int serial = 0;
    for (int i = 0; i < copies; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "C%03d", i);
      // Copy 0 is "AAA", copy 1 is "AAB", copy 2 is "C002", and with 160 copies the last is
      // "C159".
      const std::string chain = i == 0 ? "AAA" : i == 1 ? "AAB" : name;
      for (std::size_t row = 0; row < sites.length(); ++row) {
        // Waters are left out, so each copy holds the protein chain alone.
        if (sites.val(row, comp) == "HOH") continue;
        for (std::size_t col = 0; col < sites.width(); ++col) {
          std::string v = sites.val(row, col);
          // The serial number runs on across the copies, which keeps atom ids unique in the whole
          // table.
          if (static_cast<int>(col) == id) v = std::to_string(++serial);
          // Moves copy i by 60 A times i along x, so copy 2 lies 120 A from the original. The
          // copies must not touch, or contacts between them could change their hydrogens.
          if (static_cast<int>(col) == x) v = std::to_string(cif::as_number(v) + 60.0 * i);
          for (int t : chainTags)
            if (static_cast<int>(col) == t) v = chain;
          values.push_back(std::move(v));
        }
      }
    }
    // Replaces the table only after the last read of it. Values are stored row by row, in the same
    // column order as before.
    sites.values = std::move(values);
  });
}

TEST(LongIdentifiers, ChangeReportNamesChainsInFull) {
  TemporaryDirectory dir;
  writeFile(dir.file("two.cif"), copiesWithLongChainNames(2));
  const RunResult r = runHapsel({"-Quiet", "-FLIP", dir.file("two.cif")});
  ASSERT_EQ(r.status, 0) << r.err;
  const Parsed p = fromMmcif(r.out);
  int aaa = 0, aab = 0;
  for (const std::string& line : p.report) {
    // The name is looked for together with the two blanks after it, so a chain cut short in the
    // report would not be counted.
    if (line.find("AAA  ") != std::string::npos) ++aaa;
    if (line.find("AAB  ") != std::string::npos) ++aab;
  }
  // More than five lines are required first; otherwise two chains missing from the report would
  // agree at zero.
  EXPECT_GT(aaa, 5);
  EXPECT_EQ(aab, aaa);
  // Both chains get their own hydrogens.
  std::map<std::string, int> perChain;
  // Element 0 of the tuple is the chain name. Chains merged into one would leave a single entry
  // here, and the size check below would fail.
  for (const Hydrogen& h : p.hydrogens) ++perChain[std::get<0>(h)];
  ASSERT_EQ(perChain.size(), 2u);
  // The copies have the same geometry, so they must receive the same number of hydrogens.
  EXPECT_EQ(perChain["AAA"], perChain["AAB"]);
}

TEST(LongIdentifiers, MoreThan99999AtomsKeepEveryChainDistinct) {
  TemporaryDirectory dir;
  constexpr int Copies = 160;  // 602 atoms each: 96,320 input atoms, over 99,999 with H
  const std::string input = copiesWithLongChainNames(Copies);
  writeFile(dir.file("big.cif"), input);
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", dir.file("big.cif")});
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document out = cif::read_string(r.out);
  cif::Block& b = out.blocks.at(0);
  std::map<std::string, int> atoms, hydrogens;
  for (auto row : b.find("_atom_site.", {"auth_asym_id", "type_symbol"})) {
    ++atoms[row.str(0)];
    if (row[1] == "H") ++hydrogens[row.str(0)];
  }
  // Fewer names than copies would mean that chains were merged or their names shortened.
  EXPECT_EQ(atoms.size(), static_cast<std::size_t>(Copies));
  ASSERT_GT(static_cast<long>(b.find_values("_atom_site.id").length()), 99999L);
  // The copies are identical, so each chain must have as many hydrogens as the first; a chain that
  // took over part of another would stand out.
  for (const auto& [chain, n] : hydrogens) EXPECT_EQ(n, hydrogens.begin()->second) << chain;
  // A chain without hydrogens has no entry in this map, so the loop above cannot notice it; the
  // number of entries does.
  EXPECT_EQ(hydrogens.size(), static_cast<std::size_t>(Copies));
}

// 1ubq with its residue numbers shifted by offset.
std::string renumbered(long offset) {
  return edited1ubq([offset](cif::Loop& sites) {
    const int seq = sites.find_tag("_atom_site.auth_seq_id");
    for (std::size_t row = 0; row < sites.length(); ++row) {
      // Loop values are stored row by row in one vector: with 20 columns, column 15 of row 2 is at
      // 2 * 20 + 15 = 55. The reference lets the value be changed in place.
      std::string& v = sites.values[row * sites.width() + static_cast<std::size_t>(seq)];
      // Every atom row is shifted, waters included: with an offset of 3000000, residue 1 becomes
      // 3000001. Numbers keep their spacing, so neighbours in sequence remain neighbours.
      v = std::to_string(std::stol(v) + offset);
    }
  });
}

// Numbered from 3,000,001 (beyond what four Hybrid-36 columns hold) the protein
// gets the hydrogens it gets numbered from 1,000,001 (which they hold): no
// N-terminus either way; the numbers stay whole, in the output and the report.
TEST(LongIdentifiers, ResidueNumbersBeyondHybrid36StayWhole) {
  TemporaryDirectory dir;
  writeFile(dir.file("far.cif"), renumbered(3000000));
  writeFile(dir.file("near.cif"), renumbered(1000000));
  const RunResult far = runHapsel({"-Quiet", "-FLIP", dir.file("far.cif")});
  const RunResult near = runHapsel({"-Quiet", "-FLIP", dir.file("near.cif")});
  ASSERT_EQ(far.status, 0) << far.err;
  const Parsed a = fromMmcif(far.out), b = fromMmcif(near.out);
  // The sizes must agree before the loop below, which uses one index for both lists.
  ASSERT_EQ(a.hydrogens.size(), b.hydrogens.size());
  // Matching hydrogens differ only by the difference of the offsets, 3000000 - 1000000 = 2000000:
  // residue 3000007 on one side is 1000007 on the other.
  for (std::size_t i = 0; i < a.hydrogens.size(); ++i)
    EXPECT_EQ(std::stol(std::get<1>(a.hydrogens[i])), std::stol(std::get<1>(b.hydrogens[i])) + 2000000);
  ASSERT_EQ(a.report.size(), b.report.size());
  bool named = false;
  // Residue 7 of the original is a threonine; its report line must show the shifted number with
  // all seven digits.
  for (const std::string& line : a.report) named |= line.find(" A3000007 THR OG1") != std::string::npos;
  EXPECT_TRUE(named);

  // The same file cannot be written as PDB. The run must fail with an empty output, not a partial
  // one, and name the first number that does not fit.
  const RunResult pdb = runHapsel({"-Quiet", "-PDBout", dir.file("far.cif")});
  EXPECT_EQ(pdb.status, 1);
  EXPECT_EQ(pdb.out, "");
  EXPECT_NE(pdb.err.find("residue number \"3000001\""), std::string::npos) << pdb.err;
}

// Water renamed with a five-character component id keeps its name in full.
TEST(LongIdentifiers, FiveCharacterComponentIdsAreKept) {
  const std::string input = edited1ubq([](cif::Loop& sites) {
    // Both name columns are changed so that they agree. A column the document does not have is
    // skipped, since its index would be negative.
    for (const char* tag : {"_atom_site.label_comp_id", "_atom_site.auth_comp_id"}) {
      const int col = sites.find_tag(tag);
      if (col < 0) continue;
      for (std::size_t row = 0; row < sites.length(); ++row) {
        std::string& v = sites.values[row * sites.width() + static_cast<std::size_t>(col)];
        if (v == "HOH") v = "WAT01";
      }
    }
  });
  TemporaryDirectory dir;
  writeFile(dir.file("w.cif"), input);
  const RunResult r = runHapsel({"-Quiet", dir.file("w.cif")});
  ASSERT_EQ(r.status, 0) << r.err;
  cif::Document out = cif::read_string(r.out);
  int renamed = 0;
  for (auto row : out.blocks.at(0).find("_atom_site.", {"label_comp_id"})) renamed += row[0] == "WAT01";
  EXPECT_EQ(renamed, 58);  // the 58 waters of 1ubq
  // A PDB record has three columns for the residue name, so five characters cannot be written; the
  // error has to quote the name in full.
  const RunResult pdb = runHapsel({"-Quiet", "-PDBout", dir.file("w.cif")});
  EXPECT_EQ(pdb.status, 1);
  EXPECT_EQ(pdb.out, "");
  EXPECT_NE(pdb.err.find("residue name \"WAT01\""), std::string::npos) << pdb.err;
}

TEST(LongIdentifiers, PdbOutIsAnErrorNamingTheFirstLongChain) {
  TemporaryDirectory dir;
  writeFile(dir.file("two.cif"), copiesWithLongChainNames(2));
  const RunResult r = runHapsel({"-Quiet", "-PDBout", dir.file("two.cif")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // "AAB" does not fit either, but the message must name the first chain. The newline count then
  // makes sure that it is the only line.
  EXPECT_NE(r.err.find("\"AAA\""), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// ---- gzip and content detection ------------------------------------------------------------

struct GzipCase {
  const char* name;
  bool mmcif;
  bool fromStdin;
  const char* fileName;  // what the input is called: the name says nothing
};

class GzipInput : public testing::TestWithParam<GzipCase> {};

// The same content is run twice, plain and compressed, and the plain run supplies the expected
// output.
TEST_P(GzipInput, RunsLikeThePlainInput) {
  const GzipCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string plain = c.mmcif ? mmcifCopy("1ubq.pdb") : readWholeFile(testDataFile("1ubq.pdb"));
  // Saved without an extension, so the format of the reference input can only be told from its
  // content.
  writeFile(dir.file("plain"), plain);
  const RunResult expected = runHapsel({"-Quiet", dir.file("plain")});
  ASSERT_EQ(expected.status, 0);
  RunResult r;
  if (c.fromStdin) {
    // A case read from standard input writes no compressed file, which is why its fileName is
    // empty.
    r = runHapsel({"-Quiet", "-"}, gzipped(plain));
  } else {
    writeFile(dir.file(c.fileName), gzipped(plain));
    r = runHapsel({"-Quiet", dir.file(c.fileName)});
  }
  ASSERT_EQ(r.status, 0) << r.err;
  // The outputs must match byte for byte although the inputs have different names, so nothing in
  // the output may depend on the input's name.
  EXPECT_EQ(r.out, expected.out);
}

// "CifFileOddName" puts compressed mmCIF under a plain .pdb name: neither the compression nor the
// format may be taken from the extension.
INSTANTIATE_TEST_SUITE_P(
    Formats, GzipInput,
    testing::Values(GzipCase{"PdbFile", false, false, "x.pdb.gz"},
                    GzipCase{"EntFile", false, false, "x.ent.gz"},
                    GzipCase{"PdbStdin", false, true, ""},
                    GzipCase{"CifFile", true, false, "x.cif.gz"},
                    GzipCase{"CifFileOddName", true, false, "x.pdb"},
                    GzipCase{"CifStdin", true, true, ""}),
    [](const testing::TestParamInfo<GzipCase>& info) { return std::string(info.param.name); });

TEST(ContentDetection, MmcifOnStandardInputAndUnderAPdbName) {
  TemporaryDirectory dir;
  const std::string text = mmcifCopy("1ubq.pdb");
  writeFile(dir.file("looks.pdb"), text);
  const RunResult named = runHapsel({"-Quiet", dir.file("looks.pdb")});
  const RunResult piped = runHapsel({"-Quiet", "-"}, text);
  ASSERT_EQ(named.status, 0) << named.err;
  // rfind with position 0 tests the start only. Output that begins with "data_" is mmCIF, so the
  // content overruled the .pdb name.
  EXPECT_EQ(named.out.rfind("data_", 0), 0u);
  EXPECT_EQ(piped.out, named.out);
}

// ---- bad input -----------------------------------------------------------------------------

struct BadCase {
  // Serves twice: as the test's name and as the key by which badInput chooses the content.
  const char* name;
  const char* problem;  // a word the error line carries
};

std::string badInput(const std::string& which) {
  // The quote before the 1 is not closed on its line, which is a CIF syntax error. The next case
  // is valid CIF but has no atom-site category.
  if (which == "MalformedMmcif") return "data_x\nloop_\n_atom_site.id\n_atom_site.Cartn_x\n'1 2\n";
  if (which == "NoAtomSites") return "data_x\n_cell.length_a 10\n_cell.length_b 10\n";
  // Half of a valid stream: the gzip header is intact, so the input is recognized as gzip, but the
  // data stops early and the trailer is missing.
  const std::string packed = gzipped(mmcifCopy("1ubq.pdb"));
  return packed.substr(0, packed.size() / 2);  // TruncatedGzip
}

class BadStructureInput : public testing::TestWithParam<BadCase> {};

// Runs each bad input from a file and from standard input. Both must fail without output, and the
// message names the path in one case and "standard input" in the other.
TEST_P(BadStructureInput, OneErrorLineNamingTheFileAndNothingOnOutput) {
  TemporaryDirectory dir;
  const std::string path = dir.file("bad.cif");
  writeFile(path, badInput(GetParam().name));
  const RunResult r = runHapsel({"-Quiet", path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().problem), std::string::npos) << r.err;

  const RunResult piped = runHapsel({"-Quiet", "-"}, badInput(GetParam().name));
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.out, "");
  EXPECT_NE(piped.err.find("standard input"), std::string::npos) << piped.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStructureInput,
                         testing::Values(BadCase{"MalformedMmcif", "malformed mmCIF"},
                                         BadCase{"NoAtomSites", "no atom sites"},
                                         BadCase{"TruncatedGzip", "truncated gzip"}),
                         [](const testing::TestParamInfo<BadCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// ---- installation --------------------------------------------------------------------------

// An installed program finds its dictionary and README beside its own bin
// directory, whatever prefix it was installed to: it does not read the build's.
TEST(Installation, InstalledProgramUsesItsOwnDataDirectory) {
  TemporaryDirectory prefix;
  // The paths are put in single quotes so that the shell takes each as one word, and the install
  // listing is discarded.
  const std::string command = std::string("cmake --install '") + HAPSEL_BUILD_DIR +
                              "' --prefix '" + prefix.path() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string installed = prefix.file("bin/hapsel");
  const std::string dataDir = prefix.file("share/hapsel");
  ASSERT_TRUE(fs::exists(installed));
  ASSERT_TRUE(fs::exists(dataDir + "/hapsel_wwPDB_het_dict.txt"));

  // The results go to a second directory, which keeps the installed tree as the install step left
  // it.
  TemporaryDirectory work;
  const std::string out = work.file("out.pdb"), err = work.file("err.txt");
  // Run without -Quiet, because the lines checked below, with the dictionary and README paths, are
  // read from its error output.
  const std::string run = "'" + installed + "' '" + testDataFile("1hpv.pdb") + "' > '" + out +
                          "' 2> '" + err + "'";
  ASSERT_EQ(std::system(run.c_str()), 0) << readWholeFile(err);
  const std::string report = readWholeFile(err);
  EXPECT_NE(report.find("Database of HETATM connections: \"" + dataDir +
                        "/hapsel_wwPDB_het_dict.txt\""),
            std::string::npos)
      << report;
  // The build's data directory may not be mentioned at all; finding the installed path alone would
  // not show that the other one was left unused.
  EXPECT_EQ(report.find(HAPSEL_BUILD_DATADIR), std::string::npos) << report;
  EXPECT_NE(report.find("For more information see " + dataDir + "/README.md"), std::string::npos);
  // The program from the build tree must write the same structure. It runs with -Quiet and the
  // installed one without, so the option may not affect standard output.
  const RunResult built = runHapsel({"-Quiet", testDataFile("1hpv.pdb")});
  EXPECT_EQ(readWholeFile(out), built.out);
}

}  // namespace
