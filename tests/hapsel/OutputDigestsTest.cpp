// Whole outputs of the corpus structures under the main option sets, compared with
// the digests recorded in tests/data/output_digests.txt: any change of any byte of
// any output shows up here, named by file and options.  After a change that is
// meant to alter outputs, regenerate the table with tools/record_output_digests.sh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"
#include "Sha256.h"

namespace {

struct RecordedOutput {
  std::string file;
  std::vector<std::string> options;
  std::string digest;
};

// The rows of the table: the first word is the file, the last the digest, the
// words between them the options.
std::vector<RecordedOutput> recordedOutputs() {
  std::vector<RecordedOutput> rows;
  std::ifstream in(testDataFile("output_digests.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
      w.push_back(word);
    if (w.size() < 2)
      continue;
    rows.push_back({w.front(), std::vector<std::string>(w.begin() + 1, w.end() - 1), w.back()});
  }
  return rows;
}

std::string optionText(const RecordedOutput& r) {
  std::string text;
  for (const std::string& o : r.options) {
    if (!text.empty())
      text += ' ';
    text += o;
  }
  return text.empty() ? "(default)" : text;
}

void PrintTo(const RecordedOutput& r, std::ostream* os) { *os << r.file << " " << optionText(r); }

class OutputDigests : public testing::TestWithParam<RecordedOutput> {};

TEST_P(OutputDigests, StandardOutputIsUnchanged) {
  const RecordedOutput& r = GetParam();
  const TemporaryDirectory dir;  // no dictionary of the cwd
  std::vector<std::string> args = r.options;
  args.push_back(testDataFile(r.file.c_str()));
  const RunResult run = runHapsel(args, "", dir.path());
  ASSERT_FALSE(run.crashed) << r.file << " " << optionText(r);
  EXPECT_EQ(sha256Hex(run.out), r.digest)
      << "the output of " << r.file << " with " << optionText(r) << " differs from the recorded one";
}

std::string caseName(const testing::TestParamInfo<RecordedOutput>& info) {
  std::string name = info.param.file.substr(0, info.param.file.find('.'));
  for (const std::string& o : info.param.options) {
    name += '_';
    name.append(o, 1);
  }
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, OutputDigests, testing::ValuesIn(recordedOutputs()), caseName);

TEST(Sha256, MatchesKnownDigests) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding spills over the first; and many blocks.
  EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256Hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

}  // namespace
