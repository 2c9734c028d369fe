/*
 * Writes one generated structure of some 40000 records through outputRecords and checks that the
 * thread count changes neither the text, the warnings nor what happens when the stream fails. The
 * fixture parses the text and alters some records before each test, then write() runs one output
 * and returns its stderr text and stream state. Single-threaded output is the reference for the
 * other counts.
 */
#include "hapsel/OutputRecords.h"

#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "hapsel/OutputChecks.h"
#include "hapsel/RunDriver.h"
#include "toolclasses/Point3d.h"

namespace {

// A structure large enough to be formatted on threads: atom lines with a line
// kept as read now and then, USER records (one of which changes the layout of
// the USER records after it), records dropped from the output, and one
// coordinate too wide for its columns.
std::string largeStructure(int atoms) {
  std::string text = "HEADER    LARGE\nUSER  MOD first note\n";
  char line[128];
  for (int i = 1; i <= atoms; ++i) {
    if (i % 5000 == 0) text += "ATOM  garbled line kept as it was read\n";
    if (i == 9000) text += "USER  PDBRUN   5.0\nUSER  MOD a later note\n";
    const double x = (i % 1000) * 0.731;
    // The remainders keep the numbers inside their columns: x peaks at 999 * 0.731 = 730.269, and
    // the residue number wraps to 0 at 10000.
    std::snprintf(line, sizeof line,
                  "ATOM  %5d  CA  GLY A%4d    %8.3f%8.3f%8.3f  1.00 %5.2f           C\n",
                  i % 100000, i % 10000, x, (i % 97) * 0.5, (i % 89) * -0.25, (i % 50) * 1.0);
    text += line;
  }
  return text + "END\n";
}

struct Written {
  std::string out, err;
  bool ok;
};

Written write(const PDBrecList& records, int threads, std::ostream& out) {
  // Each run starts from reset checks, so that the warnings of two runs can be compared.
  resetOutputChecks();
  testing::internal::CaptureStderr();
  outputRecords(out, records, threads);
  Written w;
  w.err = testing::internal::GetCapturedStderr();
  w.ok = static_cast<bool>(out);
  return w;
}

class OutputRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::istringstream in(largeStructure(40000));
    inputRecords(in, records);
    int k = 0;
    for (auto& r : records) {
      if (++k % 777 == 0) r->valid(false);
      // 17000 is not a multiple of 777, so this record stays valid; 10000.5 with three decimals
      // takes nine characters, one more than its columns hold.
      if (k == 17000) r->loc(Point3d(10000.5, 0.0, 0.0));
    }
  }
  PDBrecList records;
};

TEST_F(OutputRecordsTest, AnyThreadCountWritesTheSameLines) {
  std::ostringstream one;
  const Written w1 = write(records, 1, one);
  ASSERT_TRUE(w1.ok);
  // The reference must contain the special cases, or the equalities below would prove little.
  EXPECT_NE(one.str().find("ATOM  garbled line kept as it was read\n"), std::string::npos);
  EXPECT_NE(w1.err.find("outside the PDB columns"), std::string::npos);
  for (int threads : {2, 4, 16}) {
    std::ostringstream many;
    const Written w = write(records, threads, many);
    EXPECT_TRUE(w.ok) << threads;
    EXPECT_EQ(many.str(), one.str()) << threads << " threads";
    EXPECT_EQ(w.err, w1.err) << threads << " threads";
  }
}

// Takes `room` characters, then fails every write.
class FullDisk : public std::streambuf {
public:
  explicit FullDisk(std::size_t room) : _room(room) {}
  const std::string& kept() const { return _kept; }

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()) || _kept.size() >= _room)
      return traits_type::eof();
    _kept += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // _kept never outgrows _room, so the subtraction cannot wrap; a count below n makes the
    // ostream set badbit.
    const std::size_t take = std::min(_room - _kept.size(), static_cast<std::size_t>(n));
    _kept.append(s, take);
    return static_cast<std::streamsize>(take);
  }

private:
  std::size_t _room;
  std::string _kept;
};

TEST_F(OutputRecordsTest, AFailedWriteStopsTheOutputOnAnyThreadCount) {
  for (int threads : {1, 4}) {
    FullDisk disk(500000);
    std::ostream out(&disk);
    const Written w = write(records, threads, out);
    EXPECT_FALSE(w.ok) << threads;
    EXPECT_EQ(disk.kept().size(), 500000u) << threads;
    std::ostringstream whole;
    write(records, 1, whole);
    // What was kept must be an exact prefix, with no later text written ahead of its turn.
    EXPECT_EQ(disk.kept(), whole.str().substr(0, 500000)) << threads;
  }
}

}  // namespace
