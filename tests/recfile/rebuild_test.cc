// Rebuilding a table: compaction, rejected duplicates and B.ERR, the save
// copy of an interrupted rebuild (a killed child), failures and their undo,
// the repair of a damaged record-length field.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "rebuild_fixture.h"

namespace orb::recfile::testing {
namespace {

using Rebuild = RebuildTest;

TEST_F(Rebuild, CompactsTheLiveRecordsAndDropsTheFreeChain) {
  WriteDataFile(
      "SMALL.DAT", kSmallLength,
      {SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC"), SmallRecord("DDDD"), SmallRecord("EEEE")},
      {2, 4});
  PRecordFile& t = Slot();
  DescribeSmall(t);
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;
  EXPECT_EQ(FileBytes("SMALL.DAT").size(), 84u);
  const TDataFileHeader h = HeaderOf("SMALL.DAT");
  EXPECT_EQ(h.firstFree.Get(), -1);
  EXPECT_EQ(h.freeCount.Get(), 0);
  EXPECT_EQ(h.highest.Get(), 3);
  EXPECT_EQ(h.indexCount.Get(), 1);
  EXPECT_EQ(h.changed, 0);
  EXPECT_FALSE(Exists("SMALL.SAV"));
  EXPECT_FALSE(Exists("SMALL.ERR"));
  EXPECT_TRUE(AskedQuestions().empty());

  ASSERT_TRUE(OpenRecordFile(t));
  const TTableSnapshot s = Snapshot(t);
  ASSERT_EQ(s.records.size(), 3u);
  EXPECT_EQ(s.records[0], (std::pair<int32_t, std::string>{1, SmallRecord("AAAA")}));
  EXPECT_EQ(s.records[1], (std::pair<int32_t, std::string>{2, SmallRecord("CCCC")}));
  EXPECT_EQ(s.records[2], (std::pair<int32_t, std::string>{3, SmallRecord("EEEE")}));
  ASSERT_EQ(s.indexes.size(), 1u);
  EXPECT_EQ(s.indexes[0], (std::vector<std::pair<std::string, int32_t>>{{"AAAA", 1}, {"CCCC", 2}, {"EEEE", 3}}));
  ExpectTreesSound(t);
}

TEST_F(Rebuild, ADuplicateUniqueKeyGoesToTheLogWithItsBytes) {
  const std::string second = SmallRecord("KEY1", kSmallLength, 'b');
  WriteDataFile("SMALL.DAT", kSmallLength, {SmallRecord("KEY1", kSmallLength, 'a'), second});
  PRecordFile& t = Slot();
  DescribeSmall(t);
  std::vector<std::string> viewed;
  ViewReportHook.Set([&](std::string_view f) { viewed.emplace_back(f); });
  ScriptAnswers({true});
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;

  const std::string expected =
      "Key:<KEY1> KeyNr: 1 Ref: 2 not added\r\nData record deleted - Dump follows\r\n" + second + "\r\n\r\n";
  EXPECT_EQ(FileBytes("SMALL.ERR"), expected);
  struct stat st {};
  ASSERT_EQ(stat(Path("SMALL.ERR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the log holds raw records";

  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_EQ(AskedQuestions()[0], BoxedLineHook(t->Description) + Kam("Při rekonstrukci souboru [") + t->Name +
                                     Kam("] byly vyřazeny vadné věty. ~~\x03"
                                         "Chcete vědět jaké ?"));
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_TRUE(Contains(viewed[0], "SMALL.ERR"));

  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(UsedRecordCount(t), 1);
  EXPECT_EQ(LiveRecords(t), std::vector<std::string>{SmallRecord("KEY1", kSmallLength, 'a')});
  EXPECT_EQ(KeyCount(t, 1), 1);
}

// A record rejected by index 3 loses its entries of indexes 1 and 2.
TEST_F(Rebuild, ARecordRejectedByALaterIndexLosesItsEarlierKeys) {
  WriteDataFile("PARTNERS.DAT", kPartnerLength,
                {Partner("P1", "Alfa", "PRAHA"), Partner("P2", "Beta", "PRAHA"), Partner("P3", "Gama", "BRNO")});
  PRecordFile& t = Slot();
  DescribePartners(t);
  ScriptAnswers({false});
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;
  EXPECT_TRUE(Contains(FileBytes("PARTNERS.ERR"), "Key:<PRAHA> KeyNr: 3 Ref: 2 not added\r\n"));
  ASSERT_TRUE(OpenRecordFile(t));
  const TTableSnapshot s = Snapshot(t);
  ASSERT_EQ(s.indexes.size(), 3u);
  EXPECT_EQ(s.indexes[0].size(), 2u);
  for (auto& e : s.indexes[0]) EXPECT_NE(e.second, 2);
  for (auto& e : s.indexes[1]) EXPECT_NE(e.second, 2);
  EXPECT_EQ(s.indexes[2].size(), 2u);
  EXPECT_EQ(UsedRecordCount(t), 2);
  ExpectTreesSound(t);
}

TEST_F(Rebuild, ATableWithoutIndexesSkipsTheIndexPass) {
  WriteDataFile("PLAIN.DAT", kSmallLength, {SmallRecord("A"), SmallRecord("B")}, {1});
  PRecordFile& t = Slot();
  DescribeSmall(t, "PLAIN");
  t->IndexCount = 0;
  std::vector<std::string> lines;
  int windows = 0;
  RebuildProgressHooks.Open.Set([&](std::string_view) { ++windows; });
  RebuildProgressHooks.SetLine.Set([&](int line, std::string_view text) {
    if (line == 2) lines.emplace_back(text);
  });
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(lines, std::vector<std::string>{Kam("Kontrola datového souboru")});
  EXPECT_FALSE(Exists("PLAIN.IX"));
  EXPECT_EQ(FileBytes("PLAIN.DAT").size(), 2u * kSmallLength);
}

// What stops the program before anything is touched.
TEST_F(Rebuild, RefusesAnOpenTableAndAMissingConversion) {
  {
    PRecordFile& t = Slot();
    DescribeSmall(t, "OPEN");
    ASSERT_TRUE(OpenRecordFile(t));
    EXPECT_EQ(HaltOf([&] { RebuildRecordFile(t); }), 503);
    ASSERT_FALSE(warnings.empty());
    EXPECT_TRUE(Contains(warnings.back(), Kam("Soubor je otevřen.")));
  }
  {
    WriteDataFile("OLD.DAT", 100, {SmallRecord("A", 100)});
    const std::string before = FileBytes("OLD.DAT");
    PRecordFile& t = Slot();
    DescribeSmall(t, "OLD");
    t->RecordLength = 120;
    EXPECT_EQ(HaltOf([&] { RebuildRecordFile(t); }), 503);
    EXPECT_TRUE(Contains(warnings.back(), Kam("Chybí procedura pro rozšíření věty !")));
    EXPECT_EQ(FileBytes("OLD.DAT"), before);
    EXPECT_FALSE(Exists("OLD.SAV"));
  }
}

// The progress procedure stops the pass: the old data file comes back
// byte for byte and no save copy stays.
TEST_F(Rebuild, AnInterruptedPassIsUndone) {
  WriteDataFile("SMALL.DAT", kSmallLength, {SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC")}, {2});
  const std::string before = FileBytes("SMALL.DAT");
  PRecordFile& t = Slot();
  DescribeSmall(t);
  platform::TManualClock clock;
  platform::TClockScope scope(clock);
  RebuildProgressHooks.Show.Set([&](int32_t count, int32_t) {
    if (count == 2) SetEngineError(9908);
  });
  // Every progress step redraws.
  RebuildProgressHooks.SetLine.Set([&](int, std::string_view) { clock.Advance(1000); });
  const int code = HaltOf([&] { RebuildRecordFile(t); });
  EXPECT_EQ(code, 503);
  EXPECT_EQ(FileBytes("SMALL.DAT"), before);
  EXPECT_FALSE(Exists("SMALL.SAV"));
  EXPECT_FALSE(Exists("SMALL.IX"));
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(Contains(warnings.front(), "10460"));
  EXPECT_TRUE(Contains(warnings.back(), Kam("Soubory není možno obnovit.")));
  EXPECT_FALSE(Engine.RebuildProgressHook);
}

// The child is killed in the middle of the data pass (after the data file
// became B.SAV); the next open takes the rebuild up from B.SAV.
TEST_F(Rebuild, AKilledRebuildResumesFromTheSaveCopy) {
  std::vector<std::string> records;
  for (int i = 0; i < 40; ++i) records.push_back(SmallRecord(std::to_string(1000 + i)));
  WriteDataFile("SMALL.DAT", kSmallLength, records);
  PRecordFile& t = Slot();
  DescribeSmall(t);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::TManualClock clock;
    platform::SetClock(&clock);
    RebuildProgressHooks.SetLine.Set([&](int, std::string_view) { clock.Advance(1000); });
    RebuildProgressHooks.Show.Set([&](int32_t count, int32_t) {
      if (count == 20) raise(SIGKILL);
    });
    clock.Advance(1000);
    RebuildRecordFile(t);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_TRUE(Exists("SMALL.SAV"));

  ScriptAnswers({true, true});
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(AskedQuestions().size(), 2u);
  EXPECT_TRUE(Contains(AskedQuestions().back(), Kam("našel jsem soubor *.SAV")));
  EXPECT_FALSE(Exists("SMALL.SAV"));
  EXPECT_EQ(LiveRecords(t), records);
  EXPECT_EQ(KeyCount(t, 1), 40);
}

// Only B.SAV is left (killed right after the rename): the open creates an
// empty table, and the header check takes the records back from B.SAV.
TEST_F(Rebuild, ASaveCopyAloneIsTakenUpAtOpen) {
  const std::vector<std::string> records{SmallRecord("AAAA"), SmallRecord("BBBB")};
  WriteDataFile("SMALL.DAT", kSmallLength, records);
  ASSERT_EQ(rename(Path("SMALL.DAT").c_str(), Path("SMALL.SAV").c_str()), 0);
  PRecordFile& t = Slot();
  DescribeSmall(t);
  ScriptAnswers({true});
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(AskedQuestions().size(), 1u);
  EXPECT_EQ(LiveRecords(t), records);
  EXPECT_FALSE(Exists("SMALL.SAV"));
}

// A station stopped while it created the table leaves a data file shorter
// than its information record (no record was ever written to it), with or
// without an index file: the next open creates the table anew instead of
// ending the program, and the table takes records as any other.
TEST_F(Rebuild, ADataFileWithoutItsInformationRecordIsCreatedAnewAtOpen) {
  struct Case {
    size_t bytes;
    bool index;
  } cases[] = {{0, false}, {0, true}, {20, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + (c.index ? " bytes, an index file" : " bytes"));
    std::ofstream(Path("SMALL.DAT"), std::ios::binary | std::ios::trunc) << std::string(c.bytes, '\x01');
    if (c.index) std::ofstream(Path("SMALL.IX"), std::ios::binary | std::ios::trunc) << std::string(512, '\0');
    PRecordFile& t = Slot();
    DescribeSmall(t);
    ScriptAnswers({true, true});
    bool opened = false;
    ASSERT_EQ(HaltOf([&] { opened = OpenRecordFile(t); }), 0);
    ASSERT_TRUE(opened) << EngineStatus().error;
    EXPECT_TRUE(LiveRecords(t).empty());
    Add(t, SmallRecord("AAAA"));
    ASSERT_TRUE(CloseRecordFile(t));
    ASSERT_TRUE(OpenRecordFile(t));
    EXPECT_EQ(LiveRecords(t), std::vector<std::string>{SmallRecord("AAAA")});
    EXPECT_EQ(KeyCount(t, 1), 1);
    ASSERT_TRUE(CloseRecordFile(t));
    std::filesystem::remove(Path("SMALL.DAT"));
    std::filesystem::remove(Path("SMALL.IX"));
  }
}

// A file system on which the save copy cannot be deleted.
class KeepSaveCopy : public platform::TFileSystem {
 public:
  int Unlink(const char* path) override {
    const std::string p(path);
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".SAV") == 0) return -EACCES;
    return platform::TFileSystem::Unlink(path);
  }
};

TEST_F(Rebuild, ASaveCopyThatCannotBeDeletedFailsThePassAndIsNeverRestored) {
  WriteDataFile("SMALL.DAT", kSmallLength, {SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC")}, {2});
  PRecordFile& t = Slot();
  DescribeSmall(t);
  {
    KeepSaveCopy fs;
    platform::TFileSystemScope scope(fs);
    EXPECT_EQ(HaltOf([&] { RebuildRecordFile(t); }), 503);
  }
  ASSERT_TRUE(Exists("SMALL.SAV"));
  // The new data file is finished; a change in it stands for the current
  // data that must not be replaced by the older copy.
  ASSERT_EQ(FileBytes("SMALL.DAT").size(), 3u * kSmallLength);
  PatchFile("SMALL.DAT", 2 * kSmallLength + 8, "NEW");
  ScriptAnswers({true});
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;
  EXPECT_FALSE(Exists("SMALL.SAV"));
  std::string changed = SmallRecord("CCCC");
  changed.replace(8, 3, "NEW");
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(LiveRecords(t), (std::vector<std::string>{SmallRecord("AAAA"), changed}));
}

// A damaged record-length field is set back to the declared length before
// the records are read, so the rebuild keeps every record.
TEST_F(Rebuild, ADamagedRecordLengthFieldIsRepairedFirst) {
  const std::vector<std::string> records{SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC")};
  for (int32_t damaged : {0, 22, 1000, 70000, -5}) {
    SCOPED_TRACE(damaged);
    WriteDataFile("SMALL.DAT", kSmallLength, records);
    PatchFile("SMALL.DAT", 12, Le32(damaged));
    PRecordFile& t = Slot();
    DescribeSmall(t);
    RebuildRecordFile(t);
    ASSERT_TRUE(EngineStatus().ok) << EngineStatus().error;
    ASSERT_TRUE(OpenRecordFile(t));
    EXPECT_EQ(LiveRecords(t), records);
    ASSERT_TRUE(CloseRecordFile(t));
  }
}

// Through the open: a length field that reads as another plausible length
// while the file is a whole number of declared records.
TEST_F(Rebuild, ADamagedRecordLengthFieldIsFoundByTheOpen) {
  const std::vector<std::string> records{SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC")};
  PRecordFile& t = Slot();
  DescribeSmall(t);
  ASSERT_TRUE(OpenRecordFile(t));
  for (auto r : records) Add(t, r);
  ASSERT_TRUE(CloseRecordFile(t));
  PatchFile("SMALL.DAT", 12, Le32(25));
  ScriptAnswers({true});
  ASSERT_TRUE(OpenRecordFile(t));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_TRUE(Contains(AskedQuestions()[0], Kam("Chybná úvodní věta. ")));
  EXPECT_EQ(LiveRecords(t), records);
}

bool FailingConversion(const uint8_t*, uint8_t*, uint16_t&) {
  SetEngineError(9908);
  return false;
}

// A failing conversion undoes the data pass (the old file comes back); a
// failing key builder stops the index pass and leaves the table marked for
// a rebuild at its next open.
TEST_F(Rebuild, FailuresOfTheTablesProcedures) {
  {
    WriteDataFile("CONV.DAT", 100, {SmallRecord("AAAA", 100)});
    const std::string before = FileBytes("CONV.DAT");
    PRecordFile& t = Slot();
    DescribeSmall(t, "CONV");
    t->RecordLength = 120;
    t->ConvertRecord = FailingConversion;
    EXPECT_EQ(HaltOf([&] { RebuildRecordFile(t); }), 503);
    EXPECT_TRUE(Contains(warnings.front(), "10475"));
    EXPECT_EQ(FileBytes("CONV.DAT"), before);
    EXPECT_FALSE(Exists("CONV.SAV"));
  }
  {
    warnings.clear();
    WriteDataFile("PARTNERS.DAT", kPartnerLength, {Partner("P1", "Alfa", "PRAHA"), Partner("P2", "Beta")});
    PRecordFile& t = Slot();
    DescribePartners(t);
    gFailKeyAt = 2;
    EXPECT_EQ(HaltOf([&] { RebuildRecordFile(t); }), 503);
    EXPECT_TRUE(Contains(warnings.front(), "10470"));
    EXPECT_FALSE(Exists("PARTNERS.SAV"));
    EXPECT_EQ(HeaderOf("PARTNERS.DAT").changed, 1) << "the next open rebuilds again";
    gFailKeyAt = 0;
    ScriptAnswers({true});
    ASSERT_TRUE(OpenRecordFile(t));
    EXPECT_EQ(UsedRecordCount(t), 2);
    EXPECT_EQ(KeyCount(t, 2), 2);
  }
}

// A clock that moves 300 ms at every look, so that every step redraws.
class SteppingClock : public platform::TManualClock {
 public:
  uint64_t MonotonicMs() override {
    Advance(300);
    return platform::TManualClock::MonotonicMs();
  }
};

TEST_F(Rebuild, ProgressLinesAndTheDurationReport) {
  WriteDataFile("SMALL.DAT", kSmallLength, {SmallRecord("AAAA"), SmallRecord("BBBB"), SmallRecord("CCCC")});
  PRecordFile& t = Slot();
  DescribeSmall(t);
  SteppingClock clock;
  platform::TClockScope scope(clock);
  std::vector<std::string> lines;
  std::vector<std::pair<int32_t, int32_t>> shown;
  RebuildProgressHooks.SetLine.Set(
      [&](int line, std::string_view text) { lines.push_back(std::to_string(line) + ":" + std::string(text)); });
  RebuildProgressHooks.Show.Set([&](int32_t count, int32_t total) { shown.emplace_back(count, total); });
  RebuildState.ShowRebuildTime = true;
  RebuildRecordFile(t);
  ASSERT_TRUE(EngineStatus().ok);
  const std::vector<std::string> want{
      "1:" + Path("SMALL.DAT"),
      "2:" + Kam("Kontrola datového souboru"),
      "3:" + Kam("Záznam: [1]"),
      "3:" + Kam("Záznam: [2]"),
      "3:" + Kam("Záznam: [3]"),
      "1:" + Path("SMALL.IX"),
      "2:" + Kam("Vytvoření indexového souboru"),
      "3:" + Kam("Klíč: [1]."),
      "3:" + Kam("Klíč: [1]."),
      "3:" + Kam("Klíč: [1]."),
  };
  EXPECT_EQ(lines, want);
  EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}, {3, 3}, {1, 3}, {2, 3}, {3, 3}}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind(Kam("Doba trvání rekostrukce dat : "), 0), 0u);
  EXPECT_TRUE(reports[0].size() > 10 && reports[0].substr(reports[0].size() - 8) == "[ms] ...");
}

TEST(StoredLength, Judgement) {
  struct Case {
    int64_t stored;
    int32_t declared;
    int64_t size, highest;
    TStoredLengthKind kind;
  } cases[] = {
      {120, 120, 1320, 10, slSame},   {100, 120, 1100, 10, slOlder},  // an older layout
      {100, 120, 1030, 9, slNeither},                                 // a multiple of neither
      {25, 21, 84, 3, slDamaged},                                     // whole declared records only
      {0, 21, 84, 3, slDamaged},      {42, 21, 84, 3, slDamaged},     // both fit; the highest number says 21
      {42, 21, 84, 1, slOlder},                                       // both fit; the highest number says 42
      {-3, 21, 85, 3, slNeither},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeStoredLength(c.stored, c.declared, c.size, c.highest), c.kind)
        << c.stored << " " << c.declared << " " << c.size;
  }
}

}  // namespace
}  // namespace orb::recfile::testing
