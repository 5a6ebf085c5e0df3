// Numbered tables: next numbers, typed numbers against the series, free
// ranges; passes that rewrite records; the open-files test.
#include "ui/lists/table_passes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>

#include "recfile/key_encoders.h"
#include "recfile/record_layer_fixture.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace orb::recfile;
using namespace orb::recfile::testing;

constexpr int kDocLength = 30;

// bytes 4..9 the document number as text (index 1, right-aligned, 6),
// bytes 10..13 the same number as a 32-bit value (index 2, LongKey),
// bytes 14..29 a note.
void DocKeys(std::string& result, const uint8_t* r, int key) {
  const char* c = reinterpret_cast<const char*>(r);
  int32_t v = 0;
  std::memcpy(&v, c + 10, 4);
  if (key == 1) result = RightAlignNumber(std::string(c + 4, 6), 6);
  else if (key == 2) result = LongKey(v);
  else result.clear();
}
void DocDescriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  d[1] = {6, 0, 1, 0};
  d[2] = {4, 0, 1, 0};
}

std::string Doc(int number, std::string_view note = "") {
  std::string r(kDocLength, '\0');
  std::string n = RightAlignNumber(std::to_string(number), 6);
  r.replace(4, 6, n);
  int32_t v = number;
  std::memcpy(r.data() + 10, &v, 4);
  std::string f(note.substr(0, 16));
  f.resize(16, ' ');
  r.replace(14, 16, f);
  return r;
}

class TablePassesTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetTablePasses();
    LastEntryCommand() = 0;
    InitRecordFile(t);
    owned.push_back(&t);
    t->Name = Path("DOKLADY");
    t->Description = "Doklady";
    t->RecordLength = kDocLength;
    t->IndexCount = 2;
    t->KeyBuilder = DocKeys;
    t->DescribeKeys = DocDescriptors;
    ASSERT_TRUE(OpenRecordFile(t));
  }
  void TearDown() override {
    ResetTablePasses();
    RecordLayerTest::TearDown();
  }
  void AddDocs(std::initializer_list<int> numbers) {
    for (int n : numbers) Add(t, Doc(n));
  }
  PRecordFile t = nullptr;
};

TEST_F(TablePassesTest, NextNumbersOfAnEmptyAndAFilledTable) {
  EXPECT_EQ(NextNumberAfterLastKey(t, 2), 1);
  EXPECT_EQ(NextLongNumber(t, 2), 1);
  std::string text;
  NextFreeNumber(t, 1, text);
  EXPECT_EQ(text, "     1");
  AddDocs({5, 999, 12});
  EXPECT_EQ(NextNumberAfterLastKey(t, 2), 1000);
  NextFreeNumberText(text, t);
  EXPECT_EQ(text, "  1000");
}

TEST_F(TablePassesTest, NumberInSeriesMovesToTheFirstFreeNumber) {
  AddDocs({1, 2, 3, 7});
  struct Case {
    const char* asked;
    bool fromPrevious;
    const char* expected;
  };
  const Case cases[] = {
      {"2", true, "     4"},  {"5", true, "     4"}, {"5", false, "     5"},
      {"7", true, "     8"},  {"20", true, "     8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + (c.fromPrevious ? " from previous" : ""));
    TablePasses.SeriesFromPrevious = c.fromPrevious;
    std::string text = c.asked;
    CheckNumberInSeries(1, text, nullptr, t);
    EXPECT_EQ(text, c.expected);
  }
  // A new series is offered for a number more than one above the last one.
  TablePasses.SeriesAskNew = true;
  ScriptAnswers({true});
  std::string text = "50";
  CheckNumberInSeries(1, text, nullptr, t);
  EXPECT_EQ(text, "    50");
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("Stará řada : \x02" "7\x02~"_kam)), std::string::npos);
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
  EXPECT_EQ(FreeNumberRangeSize(t, "4", 1), 3);
  EXPECT_EQ(FreeNumberRangeSize(t, "7", 1), 0);
  EXPECT_EQ(FreeNumberRangeSize(t, "21", 1), 999979);

  // An interrupted walk offers nothing.
  ProgressHooks.Interrupted.Set([] { return true; });
  EXPECT_TRUE(FreeNumberRanges(t, 1).empty());
  std::string text = "x";
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "");
}

TEST_F(TablePassesTest, FreeNumbersPickListGivesTheFirstNumberOfTheChosenRange) {
  testing::THeadlessScreen screen;
  ResetWindows();
  AddDocs({1, 2, 3, 7, 8, 20});
  std::string text;
  screen.console.Key(platform::kKeyDown).Key(platform::kKeyEnter);
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "     9");
  screen.console.Key(platform::kKeyEsc);
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(WindowCount(), 0);
  // A taken number on save: the overview is offered and its choice taken.
  std::string taken = Doc(2);
  ScriptAnswers({true});
  screen.console.Key(platform::kKeyEnter);
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(taken), nullptr, 1, text));
  EXPECT_EQ(text, "     4");
  ResetWindows();
}

TEST_F(TablePassesTest, TypedNumbersOnSave) {
  AddDocs({1, 2, 3});
  std::string text;
  std::string fresh = Doc(9);
  t->UpdateMode = 0;
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(fresh), nullptr, 1, text));
  EXPECT_EQ(text, "     9");

  // The record's own unchanged number is not a duplicate.
  std::string own = Doc(2);
  t->UpdateMode = 1;
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(own), Img(own), 1, text));
  EXPECT_TRUE(AskedQuestions().empty());

  // Another record's number: the user refuses the overview.
  t->UpdateMode = 0;
  LastEntryCommand() = 38;
  ScriptAnswers({false});
  EXPECT_FALSE(CheckNewRecordNumber(t, Img(own), nullptr, 1, text));
  EXPECT_EQ(LastEntryCommand(), 0);
  EXPECT_NE(AskedQuestions().back().find(
                std::string("Záznam s tímto číslem už v souboru existuje, musíte použít jiné číslo."_kam)),
            std::string::npos);
}

TEST_F(TablePassesTest, EmptyOrZeroNumberIsRefusedUnlessLeaving) {
  struct Case {
    const char* text;
    uint8_t command;
    bool refused;
  };
  const Case cases[] = {{"  ", 25, true}, {" 0 ", 25, true}, {"10", 25, false}, {"", 64, false}, {"0", 66, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    warnings.clear();
    LastEntryCommand() = c.command;
    CheckNumberNotEmpty(c.text);
    EXPECT_EQ(warnings.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(LastEntryCommand(), c.refused ? 0 : c.command);
  }
}

TEST_F(TablePassesTest, PassesRewriteOnlyWhatTheProcedureChanged) {
  AddDocs({1, 2, 3, 4});
  std::string gone(kDocLength, '\0');
  ASSERT_TRUE(ReadRecordAt(t, Img(gone), 3));
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(gone), 3));
  std::vector<int> seen;
  bool stop = false;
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
    lim.rlim_cur = 40;
    setrlimit(RLIMIT_NOFILE, &lim);
    ScriptAnswers({true});
    const int n = CheckOpenFileLimit();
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
  EXPECT_EQ(left, (std::vector<std::string>{"$$$1.DAT"}));
  EXPECT_EQ(FileBytes("base/$$$1.DAT"), "data");

  ScriptAnswers({false});
  EXPECT_EQ(CheckOpenFileLimit(), 0);
  OpenFileTestBaseHook.Reset();
}

}  // namespace
}  // namespace orb::ui
