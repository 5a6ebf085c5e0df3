// The header check at open: structure conversion of an older layout, the
// size checks of a changed record length, index counts and key layouts,
// the optional rebuild, and what stops the program.
#include <unistd.h>

#include "rebuild_fixture.h"
#include "recfile/lock_retries.h"
#include "recfile/shared_access.h"

namespace orb::recfile::testing {
namespace {

using HeaderCheck = RebuildTest;

// Records of 100 bytes grow to 120: the first 100 bytes are kept, the new
// field is filled with '+'.
bool Grow100To120(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (GetLE32(oldImage) != 0) return false;
  std::memcpy(newImage, oldImage, length);
  std::memset(newImage + 100, '+', 20);
  return true;
}

std::string Grown(const std::string& old) { return old + std::string(20, '+'); }

class Conversion : public HeaderCheck {
 protected:
  // An older table: 10 records of 100 bytes, no index file yet.
  std::vector<std::string> WriteOldTable(std::string_view name) {
    std::vector<std::string> records;
    for (int i = 0; i < 10; ++i) records.push_back(SmallRecord(std::to_string(10 + i), 100, char('a' + i)));
    WriteDataFile(std::string(name) + ".DAT", 100, records);
    return records;
  }
  void DescribeNew(PRecordFile& t, std::string_view name) {
    DescribeSmall(t, name);
    t->RecordLength = 120;
    t->ConvertRecord = Grow100To120;
  }
};

TEST_F(Conversion, AnOlderLayoutIsConvertedAfterOneQuestionPerRun) {
  const std::vector<std::string> old = WriteOldTable("FIRST");
  WriteOldTable("SECOND");
  ASSERT_EQ(FileBytes("FIRST.DAT").size(), 1100u);
  PRecordFile& first = Slot();
  DescribeNew(first, "FIRST");
  ScriptAnswers({true});
  ASSERT_TRUE(OpenRecordFile(first));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  const std::string& q = AskedQuestions()[0];
  EXPECT_TRUE(Contains(q, Kam("Tato verze programu vyžaduje upravenou strukturu souboru.")));
  EXPECT_TRUE(Contains(q, Kam("\x02Provést automatickou konverzi dat ?\x02")));
  EXPECT_TRUE(Contains(q, "FIRST.IX")) << "the caption names the index file";
  EXPECT_EQ(FileBytes("FIRST.DAT").size(), 1320u);
  EXPECT_EQ(StoredRecordLength(first), 120);
  EXPECT_EQ(first->StoredLength, 0);
  std::vector<std::string> expected;
  for (const std::string& r : old) expected.push_back(Grown(r));
  EXPECT_EQ(LiveRecords(first), expected);
  EXPECT_EQ(KeyCount(first, 1), 10);

  PRecordFile& second = Slot();
  DescribeNew(second, "SECOND");
  ASSERT_TRUE(OpenRecordFile(second));
  EXPECT_EQ(AskedQuestions().size(), 1u) << "the second table is converted without asking";
  EXPECT_EQ(FileBytes("SECOND.DAT").size(), 1320u);
  EXPECT_EQ(UsedRecordCount(second), 10);
}

TEST_F(Conversion, ARefusedConversionStopsAndLeavesTheFiles) {
  WriteOldTable("FIRST");
  const std::string before = FileBytes("FIRST.DAT");
  PRecordFile& t = Slot();
  DescribeNew(t, "FIRST");
  ScriptAnswers({false});
  EXPECT_EQ(HaltOf([&] { OpenRecordFile(t); }), 503);
  EXPECT_EQ(FileBytes("FIRST.DAT"), before);
  EXPECT_NE(t->Magic, RecordFileOpenMagic);
}

// 1,030 bytes: a whole number of neither length. It is reported and logged;
// the table is never worked with in the stored length: its whole records
// are converted and the cut tail is dropped.
TEST_F(Conversion, AFileOfNeitherLengthIsReportedAndConverted) {
  const std::vector<std::string> old = WriteOldTable("FIRST");
  ASSERT_EQ(truncate(Path("FIRST.DAT").c_str(), 1030), 0);
  PRecordFile& t = Slot();
  DescribeNew(t, "FIRST");
  ScriptAnswers({true});
  ASSERT_TRUE(OpenRecordFile(t));
  ASSERT_FALSE(warnings.empty());
  const std::string text = Kam("Délka souboru není celistvým násobkem věty, soubor je poškozen !");
  EXPECT_TRUE(Contains(warnings[0], text));
  bool logged = false;
  for (const std::string& l : logLines) logged = logged || (Contains(l, t->Description + ", ") && Contains(l, text));
  EXPECT_TRUE(logged);
  std::vector<std::string> expected;
  for (size_t i = 0; i < 9; ++i) expected.push_back(Grown(old[i]));
  EXPECT_EQ(LiveRecords(t), expected);
}

TEST_F(HeaderCheck, WithEqualLengthsTheFileSizeIsNotExamined) {
  PRecordFile& t = Slot();
  DescribeSmall(t);
  ASSERT_TRUE(OpenRecordFile(t));
  Add(t, SmallRecord("AAAA"));
  ASSERT_TRUE(CloseRecordFile(t));
  std::ofstream(Path("SMALL.DAT"), std::ios::binary | std::ios::app) << "tail";
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(AskedQuestions().empty());
}

// A complete index with fewer entries than live records: the question
// shows both counts and the index; No leaves the table as it is, Yes
// rebuilds it.
TEST_F(HeaderCheck, AnIndexCountThatDiffersOffersARebuild) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    PRecordFile& t = Slot();
    DescribeSmall(t, answer ? "YES" : "NO");
    ASSERT_TRUE(OpenRecordFile(t));
    Add(t, SmallRecord("AAAA"));
    Add(t, SmallRecord("BBBB"));
    ASSERT_TRUE(DeleteKeyEntry(t, "BBBB", 2, 1));
    ASSERT_TRUE(CloseRecordFile(t));
    const size_t asked = AskedQuestions().size();
    ScriptAnswers({answer});
    ASSERT_TRUE(OpenRecordFile(t));
    ASSERT_EQ(AskedQuestions().size(), asked + 1);
    const std::string& q = AskedQuestions().back();
    EXPECT_TRUE(Contains(q,
                         "Data  = [\x01"
                         "2\x01]~"));
    EXPECT_TRUE(Contains(q,
                         "Index = [\x01"
                         "1\x01]~"));
    EXPECT_TRUE(Contains(q, Kam("Klíč  = [\x01"
                                "1\x01]. ~")));
    EXPECT_TRUE(Contains(q, "Zkusit rekonstrukci dat?"));
    EXPECT_EQ(KeyCount(t, 1), answer ? 2 : 1);
    EXPECT_EQ(UsedRecordCount(t), 2);
  }
}

// A key layout the program no longer declares leads to the conversion.
TEST_F(HeaderCheck, AChangedKeyLayoutIsConverted) {
  struct Case {
    const char* name;
    TKeyDescriptor stored;
  } cases[] = {
      {"LONGER", {3, 0, 1, 0}},  // key length 3 on disk, 4 declared
      {"DUPS", {4, 1, 1, 0}},    // duplicates on disk, unique declared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKeyDescriptors d{};
    d[1] = c.stored;
    ASSERT_TRUE(EngineCreateFileBlock(Path(c.name), kSmallLength, 1, d));
    PRecordFile& t = Slot();
    DescribeSmall(t, c.name);
    ScriptAnswers({true});
    ASSERT_TRUE(OpenRecordFile(t));
    EXPECT_EQ(KeyLength(t, 1), 4);
    EXPECT_FALSE(KeyAllowsDuplicates(t, 1));
    EXPECT_EQ(PendingAnswers(), 0u);
    RecordLayer.AskBeforeRebuild = true;
  }
  EXPECT_TRUE(Contains(AskedQuestions()[0], Kam("Tato verze programu vyžaduje upravenou strukturu souboru.")));
}

// Another station holds the table (the exclusive-access test says so): no
// conversion, the table is opened again as it was and the program stops.
TEST_F(Conversion, AnotherStationBlocksTheConversion) {
  WriteOldTable("FIRST");
  const std::string before = FileBytes("FIRST.DAT");
  int asked = 0;
  ExclusiveAccessHook.Set([&](TRecordFile*) {
    ++asked;
    return false;
  });
  PRecordFile& t = Slot();
  DescribeNew(t, "FIRST");
  ScriptAnswers({true});
  EXPECT_EQ(HaltOf([&] { OpenRecordFile(t); }), 503);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FileBytes("FIRST.DAT"), before);
  EXPECT_FALSE(Exists("FIRST.SAV"));
  EXPECT_TRUE(OpenFileBlockList().empty()) << "nothing stays open";
}

// Two stations of a network unit on one table, in one process: the other
// station saves a new record while this one opens the table and checks its
// header. The save lands after the open read the information record (it
// takes the free slot at the head of the chain the open saw), or after the
// check counted the live records and before it counted the keys. Either is
// no damage: the table opens without a question (a rebuild could not be
// made while the other station has the table open, and the program would
// stop).
// The check takes the key descriptors, then counts the live records: the
// first read after the descriptors is that count.
bool gKeysDescribed = false;
void SmallDescriptorsNoted(TKeyDescriptors& d) {
  SmallDescriptors(d);
  gKeysDescribed = true;
}

class SharedHeaderCheck : public HeaderCheck {
 protected:
  void SetUp() override {
    HeaderCheck::SetUp();
    RestartEngine(nkDosRegions);
    // A lock held by the checking station refuses the other one at once.
    Engine.LockAttempts = 1;
    Engine.LockWaitTime = 1;
    Engine.RecoveryDelay = 1;
    gKeysDescribed = false;
    QuestionHook.Set([this](std::string_view t) {
      questions.emplace_back(t);
      return true;
    });
  }
  void TearDown() override {
    RetryAfterLockFailureHook.Reset();
    HeaderCheck::TearDown();
  }
  // The other station's save of one new record: its write lock, then the
  // record with its keys. False when the lock was refused.
  static bool OtherStationSaves(TRecordFile* other, std::string_view code) {
    if (!EngineLockFileWrite(other->Block)) {
      ResetEngineStatus();
      return false;
    }
    std::string r = SmallRecord(code);
    return AddRecordWithKeys(other, Img(r));
  }
  std::vector<std::string> questions;
};

TEST_F(SharedHeaderCheck, AnotherStationsSaveWhileTheTableIsCheckedIsNoDamage) {
  enum TMoment { AfterTheOpen, BetweenTheCounts };
  for (const TMoment moment : {AfterTheOpen, BetweenTheCounts}) {
    SCOPED_TRACE(moment == AfterTheOpen ? "after the open" : "between the counts");
    const std::string name = moment == AfterTheOpen ? "SHAREDA" : "SHAREDB";
    PRecordFile& other = Slot();
    DescribeSmall(other, name);
    other->Shared = 1;
    ASSERT_TRUE(OpenRecordFile(other));
    int32_t second = 0;
    for (const char* code : {"A1", "A2", "A3", "A4"}) {
      const int32_t n = Add(other, SmallRecord(code));
      if (std::string_view(code) == "A2") second = n;
    }
    std::string gone = SmallRecord("A2");
    ASSERT_TRUE(DeleteRecordWithKeys(other, Img(gone), second));
    ASSERT_EQ(other->Block->keys[0].firstFree, second) << "a free slot heads the chain";

    PRecordFile& here = Slot();
    DescribeSmall(here, name);
    here->Shared = 1;
    here->DescribeKeys = SmallDescriptorsNoted;
    bool saved = false;
    HeaderCheckHook.Set([&](TRecordFile* t) {
      if (moment == AfterTheOpen) saved = OtherStationSaves(other, "B1");
      gKeysDescribed = false;
      return CheckHeaderRecord(t);
    });
    RetryAfterLockFailureHook.Set([&](TRecordFile* t) {
      // The first read after the records were counted.
      if (moment == BetweenTheCounts && t == here && gKeysDescribed) {
        gKeysDescribed = false;
        saved = OtherStationSaves(other, "B1");
      }
      return RetryAfterLockFailureSteps(t);
    });
    EXPECT_EQ(HaltOf([&] { OpenRecordFile(here); }), 0);
    HeaderCheckHook.Reset();
    RetryAfterLockFailureHook.Reset();
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(here->Magic, RecordFileOpenMagic);
    // The save came about before the check (the slot taken), or waits for
    // it and comes about now.
    if (!saved) {
      ASSERT_TRUE(OtherStationSaves(other, "B1"));
    }
    EXPECT_EQ(UsedRecordCount(here), 4);
    EXPECT_EQ(KeyCount(here, 1), 4);
    questions.clear();
    warnings.clear();
  }
}

}  // namespace
}  // namespace orb::recfile::testing
