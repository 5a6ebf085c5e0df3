// The monthly passes over the general ledger, through the real record files:
// posting a sorted linking file (groups by key, replaced month turnovers,
// cancelling groups left out, a second posting changing nothing), zeroing
// before a posting, the carry into the next period (ordinary months and the
// opening period 14, nothing to carry, a next ledger held by another
// station), and the zeroing's write section against a second station in
// another process.
#include "ledger/core/ledger_balances.h"
#include "ledger/core/ledger_posting.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "records/ledger/general_ledger.h"
#include "link_fixture.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger::test {
namespace {

namespace fs = std::filesystem;

TLedgerRecord Blank(std::string_view account, uint8_t level = 1) {
  TLedgerRecord r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.PS_UCET = account;
  r.TYPMATSOUB = level;
  return r;
}

class LedgerPostingTest : public TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
    InitGeneralLedgerUnit();
    ProcessingStopped() = false;
  }
  void TearDown() override {
    CloseGeneralLedger();
    CloseLinkFile(file);
    ProcessingStopped() = false;
    ui::ResetWindows();
    ui::ResetProgressState();
    TLinkTest::TearDown();
  }
  // The month's linking file with the postings and their mirrors.
  void LinkFile(std::vector<TLinkRecord> postings) {
    ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
    for (TLinkRecord& r : postings) ASSERT_TRUE(AppendLinkRecordPair(file, r));
  }
  void Post(uint8_t level) {
    SetCurrentMonthType(level);
    ASSERT_TRUE(SortLinkFile(file));
    PostMonthlyTurnovers(file);
  }
  void Add(TLedgerRecord r) {
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  }
  // The postings of the mixed file: amounts off hundredths by 0.005,
  // credit-side records, quantities and pieces, three dimensions.
  std::vector<TLinkRecord> MixedPostings(int count) {
    std::mt19937 rng(97);
    std::vector<TLinkRecord> postings;
    const char* accounts[] = {"501100", "501200", "502000", "602000", "311000", "321000", "504000", "518000"};
    for (int i = 0; i < count; ++i) {
      TLinkRecord r = Posting(accounts[rng() % 8], accounts[rng() % 8], double(rng() % 2000000) / 100 + 0.005);
      Set(r.STREDISKO, std::to_string(rng() % 4));
      Set(r.VYKON, std::to_string(rng() % 3));
      Set(r.ZAKAZKA, std::to_string(rng() % 2));
      if (rng() % 5 == 0) {
        r.DAL = r.MD;
        r.MD = 0.0;
      }
      r.MNOZSTVI = double(rng() % 100) / 8;
      if (rng() % 3 == 0) r.KUSY = double(rng() % 9) / 4;
      postings.push_back(r);
    }
    return postings;
  }

  // Many records of few keys at level 1 and more at the result levels:
  // amounts whose sums round on the way, credit-side records, quantities,
  // accounts outside the result levels and deleted slots.
  void MixedLinkFile() {
    LinkFile(MixedPostings(400));
    for (int32_t n = 5; n < recfile::FileSizeInRecords(file); n += 37) {
      TLinkRecord r;
      ASSERT_TRUE(recfile::ReadRecordAt(file, LinkBytes(r), n));
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(file, LinkBytes(r), n));
    }
  }
  // An empty ledger of the period, open.
  void FreshLedger() {
    SetCurrentMonthType(1);
    CloseGeneralLedger();
    recfile::EraseRecordFileSet(shell::GetPeriodLedgerName());
    recfile::ResetEngineStatus();
    ASSERT_TRUE(OpenGeneralLedger());
  }
  // The live records of the open ledger by their key at their level.
  std::map<std::string, TLedgerRecord> Records(recfile::TRecordFile* f = nullptr) {
    if (f == nullptr) f = GeneralLedger().File;
    std::map<std::string, TLedgerRecord> out;
    const int32_t n = recfile::FileSizeInRecords(f);
    for (int32_t i = 1; i < n; ++i) {
      TLedgerRecord r;
      EXPECT_TRUE(recfile::ReadRecordAt(f, LedgerBytes(r), i));
      if (!recfile::IsPointerSet(&r)) out[BuildLedgerKey(r, r.TYPMATSOUB)] = r;
    }
    return out;
  }
  // Every record slot of the open ledger, in order, as bytes.
  std::vector<std::string> Slots() {
    std::vector<std::string> out;
    const int32_t n = recfile::FileSizeInRecords(GeneralLedger().File);
    for (int32_t i = 1; i < n; ++i) {
      TLedgerRecord r;
      EXPECT_TRUE(recfile::ReadRecordAt(GeneralLedger().File, LedgerBytes(r), i));
      out.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return out;
  }
  static void ExpectCoIsPsPlusMo(const TLedgerRecord& r) {
    EXPECT_EQ(r.CO_MADATI.ToDouble(), TReal48(r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble()).ToDouble());
    EXPECT_EQ(r.CO_DAL.ToDouble(), TReal48(r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble()).ToDouble());
  }
  static std::string FileBytes(const std::string& dosName) { return FileBytesAt(dosName); }

  ui::testing::THeadlessScreen screen;
};

TEST_F(LedgerPostingTest, EachKeyOfTheSortedLinkingFileBecomesOneRecordOfItsLevel) {
  TLinkRecord centre = Posting("501100", "321000", 30.0);
  Set(centre.STREDISKO, "12");
  Set(centre.VYKON, "7");
  TLinkRecord q = Posting("501100", "311000", 0.0);
  q.DAL = 40.0;  // MD 0, DAL 40 on 501100; its mirror MD 40 on 311000
  q.MNOZSTVI = 2.5;
  LinkFile({Posting("501100", "311000", 60.0), q, Posting("501100", "311000", 40.0), centre});
  SetCurrentMonthType(1);
  ASSERT_TRUE(OpenGeneralLedger());
  // An opening state kept from before the posting.
  TLedgerRecord opened = Blank("501100");
  opened.PS_MADATI = 10.0;
  opened.PSR_DAL = 5.0;
  opened.MO_MADATI = 999.0;  // last posting's, replaced
  Add(opened);
  ASSERT_TRUE(ZeroMonthlyTurnovers());
  Post(1);
  Post(3);

  auto records = Records();
  ASSERT_EQ(records.size(), 5u);
  const TLedgerRecord& a = records.at("501100\x01");
  EXPECT_DOUBLE_EQ(a.MO_MADATI.ToDouble(), 130.0);
  EXPECT_DOUBLE_EQ(a.MO_DAL.ToDouble(), 40.0);
  EXPECT_DOUBLE_EQ(a.MO_MNOZS.ToDouble(), 2.5);
  EXPECT_DOUBLE_EQ(a.PS_MADATI.ToDouble(), 10.0);
  EXPECT_DOUBLE_EQ(a.PSR_DAL.ToDouble(), 5.0);
  EXPECT_DOUBLE_EQ(a.CO_MADATI.ToDouble(), 140.0);
  ExpectCoIsPsPlusMo(a);
  const TLedgerRecord& counter = records.at("311000\x01");
  EXPECT_DOUBLE_EQ(counter.MO_MADATI.ToDouble(), 40.0);
  EXPECT_DOUBLE_EQ(counter.MO_DAL.ToDouble(), 100.0);
  ExpectCoIsPsPlusMo(counter);
  EXPECT_DOUBLE_EQ(records.at("321000\x01").MO_DAL.ToDouble(), 30.0);
  // Level 3 takes the cost accounts only, by cost centre and performance;
  // the other parts are "0".
  const TLedgerRecord& c = records.at("   12   7501100\x03");
  EXPECT_EQ(c.TYPMATSOUB, 3);
  EXPECT_DOUBLE_EQ(c.MO_MADATI.ToDouble(), 30.0);
  EXPECT_EQ(c.XSTROJ.str(), "   0");
  const TLedgerRecord& none = records.at("    0   0501100\x03");
  EXPECT_DOUBLE_EQ(none.MO_MADATI.ToDouble(), 100.0);
  EXPECT_DOUBLE_EQ(none.MO_DAL.ToDouble(), 40.0);
  EXPECT_EQ(recfile::KeyCount(GeneralLedger().File, 3), 2);
  EXPECT_EQ(recfile::KeyCount(GeneralLedger().File, 1), 3);
  EXPECT_FALSE(ui::IsProgressWindowOnTop());
}

// Posting in key order as the file is read writes the ledger byte for byte
// as sorting the index and posting through it does, at level 1, the result
// levels 2 and 3 (accounts outside them have no key there) and the full key
// 17: many records of one key, amounts whose sums round on the way, deleted
// slots, quantities; with the groups held in memory and, over the limit of
// groups, with the records sorted.
TEST_F(LedgerPostingTest, PostingInKeyOrderAsReadWritesTheLedgerThePostingOfTheSortedIndexWrites) {
  MixedLinkFile();
  const uint8_t levels[] = {1, 2, 3, 17};
  // 0: in memory, 1: the sorted index, 2: more keys than groups held.
  std::vector<std::string> ways[3];
  const size_t limit = PostingGroupLimit();
  for (int way = 0; way < 3; ++way) {
    PostingGroupLimit() = way == 2 ? 5 : limit;
    FreshLedger();
    for (uint8_t level : levels) {
      if (way != 1) {
        SetCurrentMonthType(level);
        ASSERT_TRUE(PostMonthlyTurnoversInKeyOrder(file));
      } else {
        Post(level);
      }
    }
    ways[way] = Slots();
  }
  PostingGroupLimit() = limit;
  EXPECT_GT(ways[0].size(), 40u);
  EXPECT_EQ(ways[0], ways[1]);
  EXPECT_EQ(ways[2], ways[1]);
}

// A run of levels reads the linking file once for all of them and writes
// the ledger byte for byte as the levels posted one after the other through
// the sorted index: for sets of levels, posted in the run's order or not,
// with levels that fit the groups held beside levels over the limit (then
// sorted as read), a level posted twice and one outside the run.
TEST_F(LedgerPostingTest, ARunOfLevelsReadOnceWritesTheLedgerOfTheLevelsPostedOneByOne) {
  MixedLinkFile();
  struct TCase {
    std::vector<uint8_t> run, posted;
    size_t limit;
  };
  const size_t limit = PostingGroupLimit();
  const TCase cases[] = {
      {{1, 2, 3, 17}, {1, 2, 3, 17}, limit},
      {{1, 2, 3, 17}, {1, 2, 3, 17}, 10},  // level 1 fits, the others do not
      {{1, 2, 3, 17}, {1, 2, 3, 17}, 5},   // none fits
      {{2, 17}, {2, 17}, limit},
      {{1, 3}, {1, 2, 3, 1}, limit},  // 2 outside the run, 1 posted twice
      {{17, 2, 1}, {1, 2, 17}, limit},
      {{1}, {1}, limit},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.run.begin(), c.run.end())) + " limit " +
                 std::to_string(c.limit));
    FreshLedger();
    for (uint8_t level : c.posted) Post(level);
    const std::vector<std::string> oneByOne = Slots();
    if (c.limit == 10) {
      EXPECT_LE(recfile::KeyCount(GeneralLedger().File, 1), 10);
      EXPECT_GT(recfile::KeyCount(GeneralLedger().File, 17), 10);
    }
    PostingGroupLimit() = c.limit;
    FreshLedger();
    {
      const TLevelPostingRun run(file, c.run);
      for (uint8_t level : c.posted) {
        SetCurrentMonthType(level);
        ASSERT_TRUE(PostMonthlyTurnoversInKeyOrder(file));
      }
    }
    PostingGroupLimit() = limit;
    EXPECT_GE(oneByOne.size(), 8u);
    EXPECT_EQ(Slots(), oneByOne);
  }
}

// A run begun over the new, empty linking file gathers the groups from the
// appends and its postings read nothing, writing the ledger byte for byte
// as the levels posted one after the other through the sorted index; where
// the file does not hold exactly the appended records (one from before the
// run, one rewritten, deleted, deleted with its slot taken again, or added
// past the appends) or a level is over the limit of groups, the run reads
// the file and writes the same. With the rounding to hundredths on and off,
// and levels that take only some accounts (2, 3 and 17).
TEST_F(LedgerPostingTest, ARunBegunOverTheEmptyFileTakesTheGroupsOfTheAppendsWhereTheFileHoldsJustThem) {
  const std::vector<TLinkRecord> postings = MixedPostings(300);
  auto rewrite = [&](int32_t n, auto&& change) {
    TLinkRecord r;
    ASSERT_TRUE(recfile::ReadRecordAt(file, LinkBytes(r), n));
    change(r);
    ASSERT_TRUE(recfile::WriteRecordAt(file, LinkBytes(r), n));
  };
  auto erase = [&](int32_t n) {
    TLinkRecord r;
    ASSERT_TRUE(recfile::ReadRecordAt(file, LinkBytes(r), n));
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(file, LinkBytes(r), n));
  };
  auto append = [&](TLinkRecord r) { ASSERT_TRUE(AppendLinkRecord(file, r)); };
  struct TCase {
    const char* name;
    bool reads;  // the run must read the file
    size_t limit = 0;
    bool before = false;  // a record appended before the run
    std::function<void()> after;
  };
  const TCase cases[] = {
      {"appends only", false, 0, false, nullptr},
      {"over the limit at the levels 2, 3, 17", false, 10, false, nullptr},
      {"over the limit everywhere", true, 5, false, nullptr},
      {"a record before the run", true, 0, true, nullptr},
      {"a record rewritten", true, 0, false, [&] { rewrite(17, [](TLinkRecord& r) { r.MD = 1234.56; }); }},
      {"a record deleted", true, 0, false, [&] { erase(40); }},
      {"a slot deleted and taken again", true, 0, false,
       [&] {
         erase(40);
         append(Posting("501100", "311000", 77.0));
       }},
      {"a record added past the appends", true, 0, false,
       [&] {
         TLinkRecord r = Posting("502000", "311000", 5.5);
         NormalizeLinkRecord(r);
         ASSERT_TRUE(recfile::AddRecordWithKeys(file, LinkBytes(r)));
       }},
  };
  // The reads of the file: the sort's window of each.
  int reads = 0;
  const auto setLine = progress::Hooks().SetLine.Get();
  progress::Hooks().SetLine.Set([&](int line, std::string_view text) {
    if (line == 2 && text.starts_with(std::string("Třídění vět"_kam))) ++reads;
    setLine(line, text);
  });
  const std::vector<uint8_t> levels = {1, 2, 3, 17};
  const size_t limit = PostingGroupLimit();
  for (const bool rounding : {true, false}) {
    common::AmountSettings.normalizaceDat = rounding;
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rounding ? ", rounding on" : ", rounding off"));
      CloseLinkFile(file);
      ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
      ASSERT_EQ(recfile::FileSizeInRecords(file), 1);
      PostingGroupLimit() = c.limit != 0 ? c.limit : limit;
      std::vector<std::string> inRun;
      {
        std::optional<TLevelPostingRun> run;
        if (!c.before) run.emplace(file, levels);
        for (TLinkRecord r : postings) {
          ASSERT_TRUE(AppendLinkRecordPair(file, r));
          if (!run) run.emplace(file, levels);
        }
        if (c.after) c.after();
        FreshLedger();
        reads = 0;
        for (uint8_t level : levels) {
          SetCurrentMonthType(level);
          ASSERT_TRUE(PostMonthlyTurnoversInKeyOrder(file));
        }
        // The levels over the limit read the file sorted, one read each.
        const int sorted = c.limit == 10 ? 3 : c.limit == 5 ? 4 : 0;
        EXPECT_EQ(reads, (c.reads ? 1 : 0) + sorted);
        inRun = Slots();
      }
      PostingGroupLimit() = limit;
      FreshLedger();
      for (uint8_t level : levels) Post(level);
      EXPECT_GT(inRun.size(), 40u);
      EXPECT_EQ(inRun, Slots());
    }
  }
  progress::Hooks().SetLine.Set(setLine);
  common::AmountSettings.normalizaceDat = true;
}

// The groups a run gathers from the appends over many accounts, some of
// odd bytes (blanks, a zero byte, a byte above 127, all six bytes zero), give
// the ledger of the levels posted one by one through the sorted index: with
// every level held, with level 1 going over the limit of groups after its
// accounts were met (their records then leave it), and with every level
// over it.
TEST_F(LedgerPostingTest, ARunOverManyAccountsTakesTheirGroupsAsTheSortedPostingDoes) {
  std::mt19937 rng(3);
  const std::string odd[] = {"      ",
                             std::string("31\0"
                                         "000",
                                         6),
                             std::string("5011\xff"
                                         "0",
                                         6),
                             std::string(6, '\0')};
  std::vector<TLinkRecord> postings;
  for (int i = 0; i < 3000; ++i) {
    const std::string account = rng() % 10 == 0 ? odd[rng() % 4] : std::to_string(500000 + 997 * (rng() % 500));
    TLinkRecord r = Posting(account, std::to_string(311000 + rng() % 40), double(rng() % 100000) / 100);
    Set(r.STREDISKO, std::to_string(rng() % 3));
    if (rng() % 4 == 0) {
      r.DAL = r.MD;
      r.MD = 0.0;
    }
    postings.push_back(r);
  }
  const std::vector<uint8_t> levels = {1, 2, 17};
  const size_t limit = PostingGroupLimit();
  for (const size_t groups : {limit, size_t(300), size_t(20)}) {
    SCOPED_TRACE(groups);
    CloseLinkFile(file);
    ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
    PostingGroupLimit() = groups;
    std::vector<std::string> inRun;
    {
      const TLevelPostingRun run(file, levels);
      for (TLinkRecord r : postings) ASSERT_TRUE(AppendLinkRecordPair(file, r));
      FreshLedger();
      for (uint8_t level : levels) {
        SetCurrentMonthType(level);
        ASSERT_TRUE(PostMonthlyTurnoversInKeyOrder(file));
      }
      inRun = Slots();
    }
    PostingGroupLimit() = limit;
    FreshLedger();
    for (uint8_t level : levels) Post(level);
    EXPECT_GT(recfile::KeyCount(GeneralLedger().File, 1), 300);
    EXPECT_EQ(inRun, Slots());
  }
}

TEST_F(LedgerPostingTest, AGroupThatCancelsOutIsNotWrittenWhateverItsQuantities) {
  TLinkRecord plus = Posting("501200", "311000", 25.0);
  plus.MNOZSTVI = 3.0;
  plus.KUSY = 1.0;
  LinkFile({plus, Posting("501200", "311000", -25.0), Posting("501300", "311000", 0.004)});
  ASSERT_TRUE(OpenGeneralLedger());
  Post(1);
  EXPECT_TRUE(Records().empty()) << "0/0 and amounts within 0.0095 of zero";
}

TEST_F(LedgerPostingTest, PostingTheSameFileTwiceGivesTheSameLedgerAsOnce) {
  TLinkRecord centre = Posting("501100", "321000", 30.0);
  Set(centre.STREDISKO, "12");
  LinkFile({Posting("501100", "311000", 100.0), Posting("311000", "501100", 40.0), centre});
  ASSERT_TRUE(OpenGeneralLedger());
  Post(1);
  Post(2);
  const auto once = Slots();
  ASSERT_EQ(once.size(), 5u);
  Post(1);
  Post(2);
  EXPECT_EQ(Slots(), once);
  const TLedgerRecord a = Records().at("501100\x01");
  EXPECT_DOUBLE_EQ(a.MO_MADATI.ToDouble(), 130.0);
  EXPECT_DOUBLE_EQ(a.MO_DAL.ToDouble(), 40.0);
}

TEST_F(LedgerPostingTest, AStopFlagLeavesTheLedgerAsItIs) {
  LinkFile({Posting("501100", "311000", 100.0)});
  ASSERT_TRUE(OpenGeneralLedger());
  ProcessingStopped() = true;
  Post(1);
  EXPECT_TRUE(Records().empty());
}

TEST_F(LedgerPostingTest, ZeroingKeepsOpeningStatesAndDeletesTheRest) {
  ASSERT_TRUE(OpenGeneralLedger());
  TLedgerRecord month = Blank("501100");
  month.MO_MADATI = 7.0;
  TLedgerRecord kept = Blank("321000");
  kept.PSR_DAL = 5.0;
  kept.MO_DAL = 3.0;
  kept.MO_MNOZS = 2.0;
  kept.MO_KUSY = 1.0;
  TLedgerRecord before = Blank("311000");
  before.PS_MADATI = 12.0;
  before.MO_MADATI = 4.0;
  for (const TLedgerRecord& r : {month, kept, before}) Add(r);
  ASSERT_TRUE(ZeroMonthlyTurnovers());
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  const TLedgerRecord& k = records.at("321000\x01");
  EXPECT_DOUBLE_EQ(k.PSR_DAL.ToDouble(), 5.0);
  for (const TReal48* x : {&k.MO_MADATI, &k.MO_DAL, &k.MO_MNOZS, &k.MO_KUSY, &k.CO_DAL}) EXPECT_TRUE(x->IsZero());
  const TLedgerRecord& b = records.at("311000\x01");
  EXPECT_DOUBLE_EQ(b.CO_MADATI.ToDouble(), 12.0);
  EXPECT_TRUE(b.MO_MADATI.IsZero());
  EXPECT_EQ(recfile::KeyCount(GeneralLedger().File, 1), 2) << "the deleted records left the index";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LedgerPostingTest, AnEmptyLedgerNeedsNoZeroing) {
  ASSERT_TRUE(OpenGeneralLedger());
  EXPECT_TRUE(ZeroMonthlyTurnovers());
  CloseGeneralLedger();
  EXPECT_FALSE(ZeroMonthlyTurnovers()) << "no ledger open";
}

class LedgerCarryTest : public LedgerPostingTest {
 protected:
  // The ledger of a period with the records, closed again.
  void LedgerOf(const std::string& period, std::vector<TLedgerRecord> records) {
    SetPeriod(period);
    ASSERT_TRUE(OpenGeneralLedger());
    for (const TLedgerRecord& r : records) Add(r);
    CloseGeneralLedger();
  }
  std::map<std::string, TLedgerRecord> RecordsOf(const std::string& period) {
    const std::string saved = common::PeriodSettings.ucetniObdobi;
    SetPeriod(period);
    std::map<std::string, TLedgerRecord> out;
    if (OpenGeneralLedger()) out = Records();
    CloseGeneralLedger();
    SetPeriod(saved);
    return out;
  }
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir.path()).string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(LedgerCarryTest, AnOrdinaryMonthAddsItsTurnoversToTheOpeningStateOfTheNext) {
  TLedgerRecord r = Blank("501100");
  r.PSR_DAL = 7.0;
  r.PS_MADATI = 10.0;
  r.PS_DAL = 1.0;
  r.MO_MADATI = 5.004;
  r.MO_DAL = 2.0;
  r.PS_MNOZS = 1.0;
  r.MO_MNOZS = 2.5;
  r.MO_KUSY = 4.0;
  LedgerOf("03-24", {r});
  const std::string march = FileBytes(shell::GetPeriodLedgerName() + ".DAT");
  ASSERT_TRUE(CarryLedgerToNextPeriod());
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
  EXPECT_EQ(FileBytes(shell::GetPeriodLedgerName() + ".DAT"), march) << "the closed period is not changed";

  auto april = RecordsOf("04-24");
  ASSERT_EQ(april.size(), 1u);
  const TLedgerRecord& a = april.at("501100\x01");
  EXPECT_DOUBLE_EQ(a.PS_MADATI.ToDouble(), 15.0);
  EXPECT_DOUBLE_EQ(a.PS_DAL.ToDouble(), 3.0);
  EXPECT_DOUBLE_EQ(a.PSR_DAL.ToDouble(), 7.0);
  EXPECT_DOUBLE_EQ(a.PS_MNOZS.ToDouble(), 3.5);
  EXPECT_DOUBLE_EQ(a.PS_KUSY.ToDouble(), 4.0);
  for (const TReal48* x : {&a.MO_MADATI, &a.MO_DAL, &a.MO_MNOZS, &a.MO_KUSY}) EXPECT_TRUE(x->IsZero());
  ExpectCoIsPsPlusMo(a);
  for (const std::string& f : Files()) EXPECT_EQ(f.find('~'), std::string::npos) << f;
}

TEST_F(LedgerCarryTest, TheOpeningPeriodBecomesTheYearsOpeningState) {
  TLedgerRecord r = Blank("501100");
  r.PSR_MADATI = 99.0;
  r.PS_MADATI = 10.0;
  r.PS_DAL = 1.0;
  r.MO_MADATI = 250.0;
  r.MO_DAL = 0.5;
  r.PS_MNOZS = 1.0;
  r.PS_KUSY = 2.0;
  r.MO_MNOZS = 6.0;
  LedgerOf("14-23", {r});
  ASSERT_TRUE(CarryLedgerToNextPeriod());
  auto january = RecordsOf("01-24");
  ASSERT_EQ(january.size(), 1u);
  const TLedgerRecord& j = january.at("501100\x01");
  EXPECT_DOUBLE_EQ(j.PSR_MADATI.ToDouble(), 250.0);
  EXPECT_DOUBLE_EQ(j.PSR_DAL.ToDouble(), 0.5);
  for (const TReal48* x : {&j.PS_MADATI, &j.PS_DAL, &j.CO_MADATI, &j.CO_DAL, &j.PS_MNOZS, &j.PS_KUSY, &j.MO_MADATI,
                           &j.MO_DAL, &j.MO_MNOZS, &j.MO_KUSY})
    EXPECT_TRUE(x->IsZero());
}

TEST_F(LedgerCarryTest, WithoutALedgerInTheClosedPeriodNothingChanges) {
  TLedgerRecord r = Blank("501100");
  r.PS_MADATI = 3.0;
  LedgerOf("04-24", {r});
  const std::string april = FileBytes(shell::GetPeriodLedgerName() + ".DAT");
  SetPeriod("03-24");
  const auto before = Files();
  EXPECT_TRUE(CarryLedgerToNextPeriod());
  EXPECT_EQ(Files(), before);
  SetPeriod("04-24");
  EXPECT_EQ(FileBytes(shell::GetPeriodLedgerName() + ".DAT"), april);
}

TEST_F(LedgerCarryTest, ANextLedgerHeldByAnotherStationIsNotReplacedAndTheCarryFails) {
  TLedgerRecord r = Blank("501100");
  r.MO_MADATI = 5.0;
  LedgerOf("03-24", {r});
  TLedgerRecord old = Blank("311000");
  old.PS_MADATI = 1.0;
  LedgerOf("04-24", {old});
  const std::string april = FileBytes(shell::GetPeriodLedgerName() + ".DAT");
  // Another station works in the next period's ledger.
  recfile::PRecordFile other = nullptr;
  ASSERT_TRUE(OpenGeneralLedgerIn(other, shell::GetPeriodLedgerName()));
  SetPeriod("03-24");
  EXPECT_FALSE(CarryLedgerToNextPeriod());
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  recfile::CloseRecordFile(other);
  recfile::DisposeRecordFile(other);
  recfile::ResetEngineStatus();
  SetPeriod("04-24");
  EXPECT_EQ(FileBytes(shell::GetPeriodLedgerName() + ".DAT"), april);
  for (const std::string& f : Files()) EXPECT_EQ(f.find('~'), std::string::npos) << f;
  // Once it is free, the carry goes through.
  SetPeriod("03-24");
  EXPECT_TRUE(CarryLedgerToNextPeriod());
  auto records = RecordsOf("04-24");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records.at("501100\x01").PS_MADATI.ToDouble(), 5.0);
}

TEST_F(LedgerCarryTest, ACopyThatFailsIsReportedAndLeavesTheNextLedgerAsItWas) {
  LedgerOf("03-24", {Blank("501100")});
  TLedgerRecord old = Blank("311000");
  old.PS_MADATI = 1.0;
  LedgerOf("04-24", {old});
  const std::string april = FileBytes(shell::GetPeriodLedgerName() + ".DAT");
  SetPeriod("03-24");
  fs::remove(dir / "DATA0324/KNIH0324.IX");  // the closed ledger lost its index
  EXPECT_FALSE(CarryLedgerToNextPeriod());
  SetPeriod("04-24");
  EXPECT_EQ(FileBytes(shell::GetPeriodLedgerName() + ".DAT"), april);
  for (const std::string& f : Files()) EXPECT_EQ(f.find('~'), std::string::npos) << f;
}

// Two stations in two processes on one network unit.
class LedgerStationsTest : public LedgerPostingTest {
 protected:
  void SetUp() override {
    LedgerPostingTest::SetUp();
    recfile::EngineDone();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkDosRegions, 64), 8);
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    shell::GlobalSettings().Values["SitoveProstredi/Net_VyhradniPristupPriZpracovaniDat"] = "1";
  }
};

bool WaitFor(int fd, char expected) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 60000) != 1) return false;
  char c = 0;
  return read(fd, &c, 1) == 1 && c == expected;
}

TEST_F(LedgerStationsTest, WhileOneStationZeroesTheOtherCannotRewriteALedgerRecord) {
  recfile::PRecordFile mine = nullptr;
  ASSERT_TRUE(OpenGeneralLedgerIn(mine, shell::GetPeriodLedgerName()));
  ASSERT_TRUE(mine->Shared);
  TLedgerRecord kept = Blank("321000");
  kept.PSR_DAL = 5.0;
  kept.MO_DAL = 3.0;
  NormalizeLedgerKey(kept);
  TLedgerRecord month = Blank("501100");
  month.MO_MADATI = 7.0;
  NormalizeLedgerKey(month);
  ASSERT_TRUE(recfile::AddRecordWithKeys(mine, LedgerBytes(kept)));
  ASSERT_TRUE(recfile::AddRecordWithKeys(mine, LedgerBytes(month)));
  ASSERT_TRUE(recfile::FlushRecordFile(mine));

  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The zeroing station: it stops inside its write section until the
    // other station has tried its rewrite.
    bool paused = false;
    recfile::RetryAfterLockFailureHook.Set([&](recfile::TRecordFile* t) {
      if (!paused && t == GeneralLedger().File && t->WriteNesting > 0) {
        paused = true;
        if (write(toParent[1], "A", 1) != 1 || !WaitFor(toChild[0], 'B')) _exit(4);
      }
      return false;
    });
    if (!OpenGeneralLedger()) _exit(2);
    const bool ok = ZeroMonthlyTurnovers();
    CloseGeneralLedger();
    _exit(ok && paused ? 0 : 3);
  }
  ASSERT_TRUE(WaitFor(toParent[0], 'A'));
  int attempts = 0;
  recfile::RetryAfterLockFailureHook.Set([&](recfile::TRecordFile*) {
    ++attempts;
    return false;  // the user gives up waiting
  });
  TLedgerRecord changed = kept;
  changed.MO_DAL = 9.0;
  NormalizeLedgerKey(changed);
  EXPECT_FALSE(recfile::UpdateRecord(mine, LedgerBytes(kept), LedgerBytes(changed), 1));
  EXPECT_EQ(recfile::EngineErrorClass(), recfile::ecLocked);
  EXPECT_GE(attempts, 1);
  recfile::ResetEngineStatus();
  ASSERT_EQ(write(toChild[1], "B", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  recfile::RetryAfterLockFailureHook.Reset();

  // The zeroing is whole: the opening state kept with MO cleared, the month
  // record gone; the stale image is refused, a fresh one is written.
  auto records = Records(mine);
  ASSERT_EQ(records.size(), 1u);
  const TLedgerRecord& k = records.at("321000\x01");
  EXPECT_DOUBLE_EQ(k.PSR_DAL.ToDouble(), 5.0);
  EXPECT_TRUE(k.MO_DAL.IsZero());
  EXPECT_TRUE(k.CO_DAL.IsZero());
  EXPECT_FALSE(recfile::UpdateRecord(mine, LedgerBytes(kept), LedgerBytes(changed), 1));
  EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
  recfile::ResetEngineStatus();
  TLedgerRecord fresh = k;
  fresh.MO_DAL = 9.0;
  NormalizeLedgerKey(fresh);
  EXPECT_TRUE(recfile::UpdateRecord(mine, LedgerBytes(k), LedgerBytes(fresh), 1));
  recfile::CloseRecordFile(mine);
  recfile::DisposeRecordFile(mine);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

}  // namespace
}  // namespace orb::ledger::test
