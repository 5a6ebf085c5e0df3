// The linking files on disk: the names of the kinds and where they lie,
// the refusal of an over-long name, case-insensitive names, the appends of
// a posting and its mirror with numbering and the unit filter, and the sort
// of the one index under a month type (rebuilt only when its first entry
// differs), over 10,000 generated records against std::sort, and the keys
// of appends deferred to one sorted insertion at the end.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "link_fixture.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "platform/keys.h"
#include "records/shell/command_line.h"

namespace orb::ledger::test {
namespace {

namespace fs = std::filesystem;

class LinkFilesTest : public TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
  }
  void TearDown() override {
    CloseLinkFile(file);
    ui::ResetWindows();
    ui::ResetProgressState();
    TLinkTest::TearDown();
  }
  // Every file below the working folder, relative, in order.
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir.path()).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  TLinkRecord Read(int32_t n) {
    TLinkRecord r{};
    EXPECT_TRUE(recfile::ReadRecordAt(file, LinkBytes(r), n)) << n;
    return r;
  }
  std::vector<std::string> Keys() {
    std::vector<std::string> out;
    for (auto& [k, n] : IndexEntries()) out.push_back(k);
    return out;
  }
  ui::testing::THeadlessScreen screen;
};

TEST_F(LinkFilesTest, EachKindNamesItsFileInItsFolder) {
  const std::string p = dir.path();
  const std::pair<uint8_t, std::string> names[] = {{0, p + "\\DATA0324\\SPOJ0324"},
                                                   {1, p + "\\DATA0324\\ZAS_0324"},
                                                   {3, p + "\\DATA0324\\SP_V0324"},
                                                   {4, p + "\\DATA0324\\SP_R0324"},
                                                   {5, ""},
                                                   {6, p + "\\DATA__24\\SPOJ__24"},
                                                   {7, p + "\\DATA0324\\PSMS0324"},
                                                   {8, p + "\\DATA0324\\MAJ_0324"},
                                                   {9, p + "\\DATA0324\\DKP_0324"},
                                                   {10, p + "\\DATA0324\\SP#S0324"},
                                                   {11, p + "\\DATA____\\SPOJ____"},
                                                   {12, ""},
                                                   {255, ""}};
  for (auto& [kind, name] : names) EXPECT_EQ(LinkFilePath(kind), name) << int(kind);
  EXPECT_EQ(LinkFilePath(2), shell::GetTempFolder() + "ZA_SP_" + shell::StationSuffix());
}

TEST_F(LinkFilesTest, TheKindsOpenTheirFilesWithOneIndexOrNone) {
  for (uint8_t kind : {0, 6, 10, 11, 3}) {
    ASSERT_TRUE(OpenLinkFile(file, kind)) << int(kind);
    EXPECT_EQ(file->RecordLength, 225);
    EXPECT_EQ(file->Description, std::string("Účetnictví - spojovací soubor"_kam));
    EXPECT_EQ(file->IndexCount, kind == 3 ? 0 : 1);
    if (kind != 3) {
      EXPECT_EQ(recfile::KeyLength(file, 1), 55);
      EXPECT_TRUE(recfile::KeyAllowsDuplicates(file, 1));
    }
    CloseLinkFile(file);
    EXPECT_EQ(file, nullptr);
  }
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"DATA0324/SP#S0324.DAT", "DATA0324/SP#S0324.IX", "DATA0324/SPOJ0324.DAT",
                                      "DATA0324/SPOJ0324.IX", "DATA0324/SP_V0324.DAT", "DATA__24/SPOJ__24.DAT",
                                      "DATA__24/SPOJ__24.IX", "DATA____/SPOJ____.DAT", "DATA____/SPOJ____.IX"}));
  // A kind without a name opens nothing and leaves no control block.
  EXPECT_FALSE(OpenLinkFile(file, 5));
  EXPECT_EQ(file, nullptr);
  EXPECT_FALSE(CreateAndOpenLinkFile(file, 12));
  EXPECT_EQ(file, nullptr);
}

TEST_F(LinkFilesTest, FilesCopiedInLowerCaseAreFoundUnderTheirNames) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  TLinkRecord r = Posting("311000", "602000", 100.0);
  ASSERT_TRUE(AppendLinkRecordPair(file, r));
  CloseLinkFile(file);
  fs::rename(dir / "DATA0324/SPOJ0324.DAT", dir / "DATA0324/spoj0324.dat");
  fs::rename(dir / "DATA0324/SPOJ0324.IX", dir / "DATA0324/Spoj0324.ix");
  ASSERT_TRUE(OpenLinkFile(file, lfPeriod));
  EXPECT_EQ(recfile::UsedRecordCount(file), 2);
  EXPECT_EQ(Keys().size(), 2u);
  CloseLinkFile(file);
  EXPECT_EQ(Files(), (std::vector<std::string>{"DATA0324/Spoj0324.ix", "DATA0324/spoj0324.dat"}));
}

TEST_F(LinkFilesTest, ALongNameIsKeptWholeNeverCut) {
  // The working folder + "\DATA0324\SPOJ0324" (18 characters) is 67, then
  // 150: the file is made under its whole name, in the unit's folder.
  for (size_t total : {67u, 150u}) {
    SCOPED_TRACE(total);
    const std::string work = dir.path() + "/" + std::string(total - 18 - dir.path().size() - 1, 'w');
    fs::create_directories(work);
    shell::SetProgramDirectoryOverride(work);
    warnings.clear();
    const std::string name = LinkFilePath(lfPeriod);
    EXPECT_EQ(name, work + "\\DATA0324\\SPOJ0324");
    ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
    CloseLinkFile(file);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(fs::exists(work + "/DATA0324/SPOJ0324.DAT"));
  }
}

TEST_F(LinkFilesTest, APairIsTheRecordAndItsMirror) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  TLinkRecord r = Posting("311000", "602000", 1210.0);
  Set(r.TYP, "xA+");
  r.CM_MADATI = 50.0;
  r.CM_KOD = "EUR";
  Set(r.FAKTURA, "2400000123");
  ASSERT_TRUE(AppendLinkRecordPair(file, r));
  EXPECT_EQ(Get(r.TYP), "xA-");  // the buffer holds the mirror
  const TLinkRecord a = Read(1), b = Read(2);
  EXPECT_EQ(Get(a.TYP), "xA+");
  EXPECT_EQ(Get(b.TYP), "xA-");
  EXPECT_EQ(Get(a.SUAU_R), "311000");
  EXPECT_EQ(Get(a.SUAU_S), "602000");
  EXPECT_EQ(Get(b.SUAU_R), "602000");
  EXPECT_EQ(Get(b.SUAU_S), "311000");
  EXPECT_EQ(a.MD, TReal48(1210.0));
  EXPECT_EQ(a.DAL, TReal48(0.0));
  EXPECT_EQ(b.MD, TReal48(0.0));
  EXPECT_EQ(b.DAL, TReal48(1210.0));
  EXPECT_EQ(a.CM_MADATI, TReal48(50.0));
  EXPECT_EQ(b.CM_DAL, TReal48(50.0));
  EXPECT_EQ(b.CM_MADATI, TReal48(0.0));
  // Both normalised alike.
  EXPECT_EQ(Get(a.InvoiceShort), "   123");
  EXPECT_EQ(Get(b.InvoiceShort), "   123");
  EXPECT_EQ(b.CM_KOD.str(), "EUR");
  EXPECT_EQ(int32_t(a.RecordNo), 0);  // numbering is off
  // Appended under the current month type 1: each under its own account.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"311000\x01", "602000\x01"}));
}

TEST_F(LinkFilesTest, NumberingStoresEachRecordsOwnNumber) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfSaldoCorrections));
  LinkFiles().Numbering = true;
  TLinkRecord r = Posting("311000", "602000", 10.0);
  ASSERT_TRUE(AppendLinkRecordPair(file, r));
  r = Posting("321000", "501000", 5.0);
  ASSERT_TRUE(AppendLinkRecord(file, r));
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(int32_t(Read(n).RecordNo), n);
}

TEST_F(LinkFilesTest, TheUnitFilterZeroesTheDimensionsTheStructureDoesNotUse) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  auto dims = [](TLinkRecord& r) {
    Set(r.VYKON, "11");
    Set(r.STREDISKO, "12345");
    Set(r.ZAKAZKA, "22");
    Set(r.STROJ, "33");
    Set(r.POZEMEK, "44");
    Set(r.OJ2, "55");
  };
  shell::InstallationRecord().PovinyStred = 1;
  shell::InstallationRecord().PovinyOJ2 = 1;
  auto& values = shell::GlobalSettings().Values;
  values["Ucetnictvi/FiltrPodnikovychJednotek"] = "1";
  TLinkRecord r = Posting("602000", "311000", 1.0);
  dims(r);
  ASSERT_TRUE(AppendLinkRecord(file, r));
  values["Ucetnictvi/FiltrPodnikovychJednotek"] = "0";
  r = Posting("602000", "311000", 1.0);
  dims(r);
  ASSERT_TRUE(AppendLinkRecord(file, r));
  const TLinkRecord on = Read(1), off = Read(2);
  EXPECT_EQ(Get(on.VYKON) + Get(on.STREDISKO) + Get(on.ZAKAZKA) + Get(on.STROJ) + Get(on.POZEMEK) + Get(on.OJ2),
            "   0"
            "12345"
            "   0"
            "   0"
            "    0"
            "    55");
  EXPECT_EQ(Get(off.VYKON) + Get(off.STREDISKO) + Get(off.ZAKAZKA) + Get(off.STROJ) + Get(off.POZEMEK) + Get(off.OJ2),
            "  11"
            "12345"
            "  22"
            "  33"
            "   44"
            "    55");
}

TEST_F(LinkFilesTest, ASortRebuildsOnlyWhenTheFirstEntryIsKeyedOtherwise) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  // An empty file always needs a sort, and sorting it leaves an empty index.
  EXPECT_TRUE(LinkFileNeedsSort(file));
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_TRUE(Keys().empty());

  TLinkRecord r = Posting("602000", "311000", 100.0);
  Set(r.ZAKAZKA, "22");
  ASSERT_TRUE(AppendLinkRecordPair(file, r));  // 602000 and 311000 under type 1
  EXPECT_FALSE(LinkFileNeedsSort(file));
  EXPECT_TRUE(SortLinkFile(file));

  // A new month type always rebuilds: under type 5 only the revenue account
  // with its order has a key.
  SetCurrentMonthType(5);
  EXPECT_TRUE(LinkFileNeedsSort(file));
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"  22602000\x05"}));
  EXPECT_FALSE(LinkFileNeedsSort(file));

  SetCurrentMonthType(1);
  EXPECT_TRUE(LinkFileNeedsSort(file));
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"311000\x01", "602000\x01"}));

  // The installation switch rebuilds every time; a stale index entry (the
  // first one still right) shows that the rebuild happened.
  ASSERT_TRUE(recfile::AddKeyEntry(file, "999999\x01", 1, 1));
  EXPECT_FALSE(LinkFileNeedsSort(file));
  shell::InstallationRecord().InsTriditKarty = 1;
  EXPECT_TRUE(LinkFileNeedsSort(file));
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"311000\x01", "602000\x01"}));
}

TEST_F(LinkFilesTest, WithExclusiveProcessingTheSortRunsInAWriteSection) {
  shell::GlobalSettings().Values["SitoveProstredi/Net_VyhradniPristupPriZpracovaniDat"] = "1";
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  TLinkRecord r = Posting("602000", "311000", 1.0);
  ASSERT_TRUE(AppendLinkRecordPair(file, r));
  SetCurrentMonthType(32);
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_EQ(file->WriteNesting, 0);  // the section is closed again
  EXPECT_EQ(Keys(), (std::vector<std::string>{"311000602000\x20", "602000311000\x20"}));
}

TEST_F(LinkFilesTest, DeletedRecordsStayOutOfASortedIndex) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  for (const char* a : {"311000", "321000", "602000"}) {
    TLinkRecord r = Posting(a, "000000", 1.0);
    ASSERT_TRUE(AppendLinkRecord(file, r));
  }
  TLinkRecord r = Read(2);
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(file, LinkBytes(r), 2));
  SetCurrentMonthType(32);
  ASSERT_TRUE(SortLinkFile(file));
  EXPECT_EQ(IndexEntries(),
            (std::vector<std::pair<std::string, int32_t>>{{"311000000000\x20", 1}, {"602000000000\x20", 3}}));
}

TEST_F(LinkFilesTest, AnInterruptedSortStopsAndTheNextOneStartsAgain) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  for (const char* a : {"311000", "321000", "602000"}) {
    TLinkRecord r = Posting(a, "000000", 1.0);
    ASSERT_TRUE(AppendLinkRecord(file, r));
  }
  SetCurrentMonthType(32);
  std::vector<std::string> asked;
  WarningQuestionHook.Set([&](std::string_view q) {
    asked.push_back(PlainMessageText(q));
    return true;
  });
  // The window opens with the keyboard flushed; the key comes with the
  // first engine call under the open window (every call asks the retry
  // decision, here without any lock to wait for), and time passes so that
  // the next progress update sees it.
  bool pressed = false;
  recfile::RetryAfterLockFailureHook.Set([&](recfile::TRecordFile*) {
    if (!pressed && ui::IsProgressWindowOnTop()) {
      pressed = true;
      screen.console.Key(platform::kKeyEsc);
      screen.console.clock().Advance(200);
    }
    return false;
  });
  EXPECT_FALSE(SortLinkFile(file));
  ASSERT_EQ(asked.size(), 1u) << asked[0];
  EXPECT_NE(asked[0].find("Chcete p"), std::string::npos) << asked[0];
  EXPECT_LT(Keys().size(), 3u);  // stopped part-way
  recfile::RetryAfterLockFailureHook.Reset();
  WarningQuestionHook.Reset();
  EXPECT_TRUE(SortLinkFile(file));
  EXPECT_EQ(Keys().size(), 3u);
}

// The keys of types 1 and 22 built here from the generated fields, as the
// key table states them: pieces joined, then cut to 55.
std::string OracleKey(const TLinkRecord& r, int type) {
  auto f = [](const char* p, size_t n) { return std::string(p, n); };
  std::string k;
  if (type == 1) return f(r.SUAU_R, 6) + "\x01";
  const uint32_t d = uint32_t(int32_t(r.DATUM)) ^ 0x80000000u;
  k = f(r.SUAU_R, 6) + f(r.DOKLAD, 6) + f(r.FAKTURA, 10) +
      std::string{char(d >> 24), char(d >> 16), char(d >> 8), char(d)} + f(r.SUAU_S, 6) + f(r.STREDISKO, 5) +
      f(r.VYKON, 4) + f(r.STROJ, 4) + f(r.POZEMEK, 5) + f(r.ZAKAZKA, 4) +
      char(std::toupper(static_cast<unsigned char>(r.TYP[0]))) + (r.MD.IsZero() ? '\0' : '\1') + char(22);
  return k.substr(0, 55);
}

TEST_F(LinkFilesTest, TenThousandRecordsSortLikeStdSortOverTheSameKeys) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  std::mt19937 rng(4711);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const char* accounts[] = {"311000", "321000", "602000", "501100", "221000", "211000", "604000"};
  const char* types = "NnBbUuAa";
  std::vector<TLinkRecord> written;
  for (int i = 0; i < 10000; ++i) {
    TLinkRecord r;
    ClearLinkRecord(r);
    Set(r.SUAU_R, accounts[pick(7)]);
    Set(r.SUAU_S, accounts[pick(7)]);
    r.TYP[0] = types[pick(8)];
    r.TYP[1] = 'M';
    r.TYP[2] = '+';
    Set(r.DOKLAD, std::to_string(pick(40)));
    Set(r.FAKTURA, std::to_string(pick(5) * 1000 + pick(3)));
    r.DATUM = 45000 + pick(30) - 15;
    Set(r.STREDISKO, std::to_string(pick(3)));
    Set(r.ZAKAZKA, std::to_string(pick(4)));
    if (pick(2)) r.MD = double(pick(1000));
    else r.DAL = double(pick(1000));
    r.OBDOBI = 12403;
    ASSERT_TRUE(AppendLinkRecord(file, r));  // the stored, normalised form
    written.push_back(r);
  }
  for (int type : {1, 22}) {
    SetCurrentMonthType(uint8_t(type));
    ASSERT_TRUE(SortLinkFile(file)) << type;
    std::vector<std::pair<std::string, int32_t>> oracle;
    for (size_t i = 0; i < written.size(); ++i) oracle.emplace_back(OracleKey(written[i], type), int32_t(i + 1));
    std::sort(oracle.begin(), oracle.end());
    const auto entries = IndexEntries();
    ASSERT_EQ(entries.size(), oracle.size()) << type;
    // The keys in the same order; equal keys may come in any order of
    // record numbers, so those are compared as sets per key.
    std::vector<std::string> want, got;
    for (auto& e : oracle) want.push_back(e.first);
    for (auto& e : entries) got.push_back(e.first);
    EXPECT_EQ(got, want) << type;
    auto sortedEntries = entries;
    std::sort(sortedEntries.begin(), sortedEntries.end());
    EXPECT_EQ(sortedEntries, oracle) << type;
  }
}

TEST_F(LinkFilesTest, TheSecondLinkingFileIsErased) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfSaldoCorrections));
  CloseLinkFile(file);
  ASSERT_EQ(Files().size(), 2u);
  EXPECT_TRUE(DeleteSecondLinkFile());
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(DeleteSecondLinkFile());  // nothing left to erase
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

// Records appended while their keys are deferred end with the index the
// appends would have given them, duplicates in record order; a file with
// free slots takes its keys at once.
TEST_F(LinkFilesTest, DeferredKeysLeaveTheIndexAsTheAppendsWould) {
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  SetCurrentMonthType(32);
  std::mt19937 rng(5);
  auto append = [&](int count) {
    for (int i = 0; i < count; ++i) {
      TLinkRecord r = Posting(std::to_string(311000 + int(rng() % 40)), std::to_string(602000 + int(rng() % 3)), 1.0);
      ASSERT_TRUE(AppendLinkRecord(file, r));
    }
  };
  append(50);  // keyed at once, before the deferral
  std::mt19937 kept = rng;
  {
    TDeferredLinkKeys deferred(file);
    append(3000);
    EXPECT_EQ(Keys().size(), 50u);  // not yet
    EXPECT_TRUE(deferred.Finish());
  }
  const auto deferredEntries = IndexEntries();
  EXPECT_EQ(deferredEntries.size(), 3050u);

  // The same records appended with their keys.
  CloseLinkFile(file);
  ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
  rng.seed(5);
  append(50);
  ASSERT_EQ(rng, kept);
  append(3000);
  EXPECT_EQ(IndexEntries(), deferredEntries);

  // A deleted record leaves a free slot: the next appends are keyed at once.
  TLinkRecord r = Read(7);
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(file, LinkBytes(r), 7));
  {
    TDeferredLinkKeys deferred(file);
    append(2);
    EXPECT_EQ(Keys().size(), 3051u);
  }
  EXPECT_EQ(Keys().size(), 3051u);
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

// A record that reached the file another way than AppendLinkRecord has
// no key taken: the deferral then reads the records back for theirs, and
// the index is still the one the appends give.
TEST_F(LinkFilesTest, DeferredKeysOfRecordsAddedAnotherWayAreReadBack) {
  std::vector<std::pair<std::string, int32_t>> entries;
  auto fill = [&](bool deferring) {
    std::mt19937 rng(11);
    auto append = [&](int count) {
      for (int i = 0; i < count; ++i) {
        TLinkRecord r = Posting(std::to_string(311000 + int(rng() % 40)), "602000", 1.0);
        ASSERT_TRUE(AppendLinkRecord(file, r));
      }
    };
    ASSERT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
    SetCurrentMonthType(32);
    std::unique_ptr<TDeferredLinkKeys> deferred;
    if (deferring) deferred = std::make_unique<TDeferredLinkKeys>(file);
    append(200);
    TLinkRecord other = Posting("343100", "602000", 2.0);
    NormalizeLinkRecord(other);
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, LinkBytes(other)));
    append(200);
    if (deferred) {
      EXPECT_TRUE(deferred->Finish());
    }
    entries = IndexEntries();
    CloseLinkFile(file);
  };
  fill(true);
  const auto deferred = entries;
  EXPECT_EQ(deferred.size(), 401u);
  fill(false);
  EXPECT_EQ(deferred, entries);
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

// The keys of the appends gathered by key write the index byte for byte as
// the sorted runs the keys went to otherwise (the limit of 0 distinct keys
// sends every key there): under the accounts' order of few keys, an order
// of many keys and one that keeps some records out (no key), with the keys
// held to the end or spilled to the temporary file part of the way, past
// the limit of keys or of blocks (once or many times, a key's records
// counted out and handed on in many pieces), and with more distinct keys
// than a two-byte key index tells apart.
TEST_F(LinkFilesTest, DeferredKeysGatheredByKeyWriteTheIndexBytesOfTheSortedRuns) {
  const size_t limit = DeferredLinkKeyLimit(), blockLimit = DeferredLinkBlockLimit();
  auto fill = [&](uint8_t type, size_t keyLimit, size_t blocks, int records = 1500, bool distinct = false) {
    DeferredLinkKeyLimit() = keyLimit;
    DeferredLinkBlockLimit() = blocks;
    recfile::EraseRecordFileSet(LinkFilePath(lfPeriod));
    recfile::ResetEngineStatus();
    EXPECT_TRUE(CreateAndOpenLinkFile(file, lfPeriod));
    SetCurrentMonthType(type);
    std::mt19937 rng(31);
    auto append = [&](int count) {
      for (int i = 0; i < count; ++i) {
        // Accounts of odd bytes too: blanks, a zero byte, a byte above 127.
        const std::string odd[] = {"      ",
                                   std::string("31\0"
                                               "000",
                                               6),
                                   std::string("3110\xff"
                                               "0",
                                               6),
                                   "602000"};
        const std::string account = rng() % 9 == 0 ? odd[rng() % 4] : std::to_string(311000 + rng() % 60);
        TLinkRecord r = Posting(account, std::to_string(602000 + int(rng() % 3)), double(rng() % 1000) / 4);
        Set(r.DOKLAD, std::to_string(distinct ? i : int(rng() % 50)));
        Set(r.FAKTURA, std::to_string(rng() % 7));
        r.DATUM = int32_t(45000 + rng() % 30);
        EXPECT_TRUE(AppendLinkRecord(file, r));
      }
    };
    append(20);  // keyed at once
    {
      TDeferredLinkKeys deferred(file);
      append(records);
      EXPECT_TRUE(deferred.Finish());
    }
    const auto entries = IndexEntries();
    const std::string name = file->Name;
    CloseLinkFile(file);
    DeferredLinkKeyLimit() = limit;
    DeferredLinkBlockLimit() = blockLimit;
    return std::make_pair(entries, FileBytesAt(name + ".IX") + FileBytesAt(name + ".DAT"));
  };
  for (const uint8_t type : {1, 22, 20}) {
    const auto runs = fill(type, 0, blockLimit);
    EXPECT_GT(runs.first.size(), 20u) << int(type);
    EXPECT_GT(runs.second.size(), 1500u * kLinkRecordLength) << int(type);
    const std::pair<size_t, size_t> limits[] = {{limit, blockLimit}, {7, blockLimit}, {400, blockLimit},
                                                {limit, 1},          {limit, 40},     {7, 3}};
    for (const auto& [keyLimit, blocks] : limits) {
      SCOPED_TRACE(std::to_string(type) + " limit " + std::to_string(keyLimit) + " blocks " + std::to_string(blocks));
      const auto gathered = fill(type, keyLimit, blocks);
      EXPECT_EQ(gathered.first, runs.first);
      EXPECT_TRUE(gathered.second == runs.second);
    }
  }
  // 66,000 records of as many keys.
  const auto runs = fill(22, 0, blockLimit, 66000, true);
  EXPECT_EQ(runs.first.size(), 66020u);
  const auto gathered = fill(22, limit, blockLimit, 66000, true);
  EXPECT_TRUE(gathered.first == runs.first);
  EXPECT_TRUE(gathered.second == runs.second);
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger {
namespace {

constexpr TLinkStretch kSomeReads[] = {{4, 4}, {12, 12}, {36, 55}, {172, 10}, {198, 23}};

// A constant list's own copies carry the bytes a stretch-by-stretch copy
// carries, and put back only the stretches, every other byte of the record
// left as it was.
TEST(LinkReads, TheFixedCopiesCarryAndPutBackOnlyTheStretches) {
  const TLinkReads reads = LinkReadsOf<kSomeReads>();
  ASSERT_NE(reads.carry, nullptr);
  ASSERT_EQ(reads.stretches.size(), std::size(kSomeReads));
  char record[kLinkRecordLength];
  for (size_t i = 0; i < sizeof record; ++i) record[i] = char(i * 13 + 5);
  std::string want;
  for (const TLinkStretch& s : kSomeReads) want.append(record + s.at, s.length);
  std::string carried(want.size(), '\0');
  reads.carry(carried.data(), record);
  EXPECT_EQ(carried, want);
  char back[kLinkRecordLength];
  std::memset(back, '#', sizeof back);
  reads.restore(back, carried.data());
  for (size_t i = 0; i < sizeof back; ++i) {
    bool inside = false;
    for (const TLinkStretch& s : kSomeReads) inside = inside || (i >= s.at && i < size_t(s.at) + s.length);
    EXPECT_EQ(back[i], inside ? record[i] : '#') << "byte " << i;
  }
}

}  // namespace
}  // namespace orb::ledger
