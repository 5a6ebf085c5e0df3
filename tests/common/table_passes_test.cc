// Numbered tables: next numbers, free ranges and their sizes; passes that
// rewrite records; the open-files test.
#include "common/table_passes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/numbered_table_fixture.h"

namespace orb::common {
namespace {

using namespace orb::common::numbered_tables;

using TablePassesTest = NumberedTableTest;

TEST_F(TablePassesTest, NextNumbersOfAnEmptyAndAFilledTable) {
  // Without records the numbering starts at 1, and the text form is right-aligned in six
  // characters: five blanks and the digit.
  EXPECT_EQ(NextNumberAfterLastKey(t, 2), 1);
  EXPECT_EQ(NextLongNumber(t, 2), 1);
  std::string text;
  NextFreeNumber(t, 1, text);
  EXPECT_EQ(text, "     1");
  AddDocs({5, 999, 12});
  // The records were added as 5, 999, 12, yet the result is 1000: it follows the highest key, not
  // the last record added or the first gap.
  EXPECT_EQ(NextNumberAfterLastKey(t, 2), 1000);
  NextFreeNumberText(text, t);
  EXPECT_EQ(text, "  1000");
}

TEST_F(TablePassesTest, FreeRangesAndTheirSizes) {
  AddDocs({1, 2, 3, 7, 8, 20});
  const std::vector<TFreeRange> r = FreeNumberRanges(t, 1);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, 4);
  EXPECT_EQ(r[0].last, 6);
  EXPECT_EQ(r[1].first, 9);
  EXPECT_EQ(r[1].last, 19);
  EXPECT_EQ(r[2].first, 21);
  EXPECT_EQ(r[2].last, 999999);
  // The size counts both ends of a range: 4 to 6 gives 3, the taken number 7 gives 0, and 21 to
  // 999999 gives 999979.
  EXPECT_EQ(FreeNumberRangeSize(t, "4", 1), 3);
  EXPECT_EQ(FreeNumberRangeSize(t, "7", 1), 0);
  EXPECT_EQ(FreeNumberRangeSize(t, "21", 1), 999979);

  // An interrupted walk offers nothing.
  ProgressHooks.Interrupted.Set([] { return true; });
  EXPECT_TRUE(FreeNumberRanges(t, 1).empty());
}

TEST_F(TablePassesTest, PassesRewriteOnlyWhatTheProcedureChanged) {
  AddDocs({1, 2, 3, 4});
  std::string gone(kDocLength, '\0');
  ASSERT_TRUE(ReadRecordAt(t, Img(gone), 3));
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(gone), 3));
  std::vector<int> seen;
  bool stop = false;
  // The callback works on the record's bytes, with the number at offset 10 and a four-character
  // text at offset 14. Its return value tells the pass whether the record was changed, so 2 and 4
  // carry the new text afterwards and 1 keeps its blanks.
  ProcessAllRecords(t, nullptr, stop, [&](uint8_t* r, void*) {
    int32_t v = 0;
    std::memcpy(&v, r + 10, 4);
    seen.push_back(v);
    if (v % 2 == 0) std::memcpy(r + 14, "SUDE", 4);
    return v % 2 == 0;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4})) << "deleted records are skipped";
  std::string buf(kDocLength, '\0');
  ASSERT_TRUE(ReadRecordAt(t, Img(buf), 4));
  EXPECT_EQ(buf.substr(14, 4), "SUDE");
  ASSERT_TRUE(ReadRecordAt(t, Img(buf), 1));
  EXPECT_EQ(buf.substr(14, 4), "    ");

  std::vector<std::string> keys = {RightAlignNumber("2", 6), RightAlignNumber("77", 6), RightAlignNumber("1", 6)};
  // The pass asks for keys by a position counted from 1, hence i - 1 below. Key 77 has no record,
  // but record 1 comes after it in the list and is still rewritten, so a missing key does not end
  // the pass.
  ProcessRecordsByKeys(
      t, &keys, Img(buf), nullptr,
      [](uint8_t* r, void*) {
        std::memcpy(r + 14, "KLIC", 4);
        return true;
      },
      [](void* d) { return int32_t(static_cast<std::vector<std::string>*>(d)->size()); },
      [](int32_t i, void* d) { return (*static_cast<std::vector<std::string>*>(d))[size_t(i - 1)]; });
  ASSERT_TRUE(ReadRecordAt(t, Img(buf), 1));
  EXPECT_EQ(buf.substr(14, 4), "KLIC");
  ASSERT_TRUE(ReadRecordAt(t, Img(buf), 2));
  EXPECT_EQ(buf.substr(14, 4), "KLIC");

  // A pass that was stopped before does nothing.
  stop = true;
  int calls = 0;
  ProcessAllRecords(t, nullptr, stop, [&](uint8_t*, void*) { return ++calls, false; });
  EXPECT_EQ(calls, 0);
}

TEST(OpenFileTest, TestFileNames) {
  // The number is padded on the left with $ to four characters.
  EXPECT_EQ(OpenFileTestName(7), "$$$7.DAT");
  EXPECT_EQ(OpenFileTestName(42), "$$42.DAT");
  EXPECT_EQ(OpenFileTestName(255), "$255.DAT");
}

TEST_F(TablePassesTest, OpenFileTestStopsAtTheLimitAndCleansUpOnlyItsOwnFiles) {
  // A file of the same name in the base folder is never touched.
  const std::string base = Path("base");
  std::filesystem::create_directory(base);
  { std::ofstream(base + "/$$$1.DAT") << "data"; }
  OpenFileTestBaseHook.Set([base] { return base; });

  // In a child process with a low descriptor limit, so the test stops at it.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit lim;
    getrlimit(RLIMIT_NOFILE, &lim);
    // Only the soft limit is lowered, and only in the child, so the parent's own run further down
    // is not held to 40 descriptors.
    lim.rlim_cur = 40;
    setrlimit(RLIMIT_NOFILE, &lim);
    ScriptAnswers({true});
    const int n = CheckOpenFileLimit();
    // An exit status carries eight bits, so a count from 1 to 39 arrives whole and anything else
    // becomes 0, which the parent rejects. _exit also skips the destructors and exit handlers of
    // the child's copy of the test program.
    _exit(n > 0 && n < 40 ? n : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_GT(WEXITSTATUS(status), 0) << "stopped at the descriptor limit";

  ScriptAnswers({true});
  const int opened = CheckOpenFileLimit();
  EXPECT_GT(opened, 0);
  EXPECT_NE(reports.back().find(std::string("otevřít maximálně : [\x01"_kam) + std::to_string(opened) + "\x01]"),
            std::string::npos);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(base)) left.push_back(e.path().filename().string());
  // The earlier file shares its name pattern with the files the test opens, so a clean-up by
  // pattern would have removed it too.
  EXPECT_EQ(left, (std::vector<std::string>{"$$$1.DAT"}));
  EXPECT_EQ(FileBytes("base/$$$1.DAT"), "data");

  ScriptAnswers({false});
  EXPECT_EQ(CheckOpenFileLimit(), 0);
  OpenFileTestBaseHook.Reset();
}

}  // namespace
}  // namespace orb::common
