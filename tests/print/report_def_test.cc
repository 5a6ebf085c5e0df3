// Report definitions: the 1030-byte record and its keys, the upgrade of a
// 1020-byte file, numbering, export and import between two program folders,
// and two stations sharing GENER_S.
#include "print/core/report_def.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "print/screens/report_def_list.h"
#include "print/core/report_gen.h"
#include "print_util.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/header_check.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/rebuild.h"

namespace orb::print {
namespace {

using testing::PrintFixture;

// Exercises report definitions on real record files in the test's temporary folder, from the byte
// layout of one record up to two processes sharing a file. The fixture starts the record engine
// afresh for each test, and the tests open definition files through the pointers a and b, which
// the teardown closes. Definitions are mostly built without a number, get one when added, and are
// read back from the file to compare keys, marks and contents.
class ReportDefTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    // A halt now arrives as a ProgramHalt exception that a test can catch, instead of ending the
    // test process.
    SetHaltThrows(true);
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    recfile::ResetRebuildHooks();
    recfile::InstallRebuildServices();
    ResetReportGenHooks();
  }
  void TearDown() override {
    // This also passes pointers that a test never opened or has already closed, so the close must
    // accept a null pointer.
    for (recfile::PRecordFile* t : {&a, &b}) CloseReportDefinitionFile(*t);
    ResetReportGenHooks();
    PrintFixture::TearDown();
  }
  // Collects the records in file order, not key order. Data records start at 1, and the file size
  // counts record 0 too, hence the "less than". A link other than zero marks a deleted record,
  // which is left out.
  std::vector<TReportDefinition> Live(recfile::TRecordFile* t) {
    std::vector<TReportDefinition> out;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(t); ++n) {
      TReportDefinition d;
      EXPECT_TRUE(recfile::ReadRecordAt(t, reinterpret_cast<uint8_t*>(&d), n));
      if (GetLE32(d.Link) == 0) out.push_back(d);
    }
    return out;
  }
  // The number 0 is a placeholder: AddReportDefinition writes the next free number into the key. A
  // test that needs a certain number sets Key itself and adds the record with AddRecordWithKeys.
  TReportDefinition Named(uint8_t code, const std::string& name, bool marked) {
    TReportDefinition d = NewReportDefinition(code, 0);
    d.Name = name;
    d.Lists[rlContents][0] = 1;
    d.ExportMark = marked;
    return d;
  }
  std::string Folder(const std::string& name) {
    const std::string f = Path(name);
    std::filesystem::create_directories(f);
    return f;
  }
  recfile::PRecordFile a = nullptr, b = nullptr;
};

TEST_F(ReportDefTest, DefaultsOfANewDefinitionAtTheirOffsets) {
  TReportDefinition d = NewReportDefinition(7, 12);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&d);
  // The key is a string with its length byte at offset 4, then the source code right-aligned in 2
  // characters and the number in 3, so 7 and 12 give " 7 12".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 5), 5), " 7 12");
  EXPECT_EQ(p[4], 5);
  const uint8_t options[] = {'-', '=', '#', 0, 1, 132, 1, 1, 1, 0, 0, 65, 0, 0};
  EXPECT_EQ(std::memcmp(p + 962, options, sizeof options), 0);
  EXPECT_EQ(DefinitionSourceCode(d), 7);
  EXPECT_EQ(DefinitionNumber(d), 12);
  d.Name = "Faktury podle odběratelů"_kam;
  std::string key;
  ReportDefinitionKeyBuilder(key, p, 1);
  EXPECT_EQ(key, " 7 12");
  ReportDefinitionKeyBuilder(key, p, 2);
  // The second key is the source code and the first 20 characters of the name, so two names that
  // differ only later get the same key.
  EXPECT_EQ(key, " 7" + std::string("Faktury podle odběra"_kam));
  EXPECT_EQ(ReportDataSourceName(8), std::string("Došlé Fa řádky"_kam));
  EXPECT_EQ(ReportDataSourceName(35), std::string("Sestavy DPH"_kam));
  EXPECT_EQ(ReportDataSourceName(20), "?");
}

// An older file of 1020-byte records, each byte placed by hand: every list
// and the option and count bytes land at their new offsets.
TEST_F(ReportDefTest, A1020ByteFileIsUpgradedOnFirstUse) {
  std::string old(1020, '\0');
  auto put = [&](size_t at, std::string_view bytes) { old.replace(at, bytes.size(), bytes); };
  put(4, std::string("\x05") + " 5  3");
  put(10, std::string("\x06") + "Stará ");
  old[61] = 1;
  // Each list gets its own range of values, 1 to 40 for the first and 161 to 200 for the fifth,
  // none of them zero, so a list copied to the wrong place or left out shows up in the comparison.
  for (int l = 0; l < 5; ++l)
    for (int i = 0; i < 90; ++i) old[size_t(62 + l * 90 + i)] = char(l * 40 + i % 40 + 1);
  for (int i = 0; i < 13; ++i) old[size_t(512 + i)] = char(100 + i);
  for (int i = 0; i < 6; ++i) old[size_t(1014 + i)] = char(200 + i);
  std::string deleted = old;
  const std::string name = Path("GENER_S");
  // The old file is made with no key descriptors, so the key search at the end can only succeed on
  // an index built by the upgrade.
  ASSERT_TRUE(recfile::EngineCreateFileBlock(name, 1020, 0, recfile::TKeyDescriptors{}));
  recfile::TFileBlock* fb = nullptr;
  ASSERT_TRUE(recfile::EngineOpenFileBlock(fb, name, false, false, false, false));
  int32_t n = 0;
  ASSERT_NE(recfile::EngineAddRecord(fb, n, old.data()), 0);
  ASSERT_NE(recfile::EngineAddRecord(fb, n, deleted.data()), 0);
  // n holds the number of the second record, so the copy is deleted and the first stays live.
  ASSERT_TRUE(recfile::EngineDeleteRecord(fb, n));
  ASSERT_TRUE(recfile::EngineCloseFileBlock(fb));

  // The answers have to be queued before the open, because the conversion runs inside it.
  ScriptAnswers({true, true});
  ASSERT_TRUE(OpenReportDefinitionFile(a, dir.path(), kDefinitionFileName, 0));
  EXPECT_EQ(recfile::StoredRecordLength(a), 1030);
  const std::vector<TReportDefinition> live = Live(a);
  ASSERT_EQ(live.size(), 1u) << "the deleted record is not converted";
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&live[0]);
  EXPECT_EQ(std::memcmp(p, old.data(), 62), 0) << "link, key, name and flag stay";
  // Each list grows from 90 to 180 entries, so list 2 moves from 62 + 2 * 90 = 242 to 62 + 2 * 180
  // = 422. The option bytes follow the fifth list, at 62 + 5 * 180 = 962.
  const size_t lists[] = {62, 242, 422, 602, 782};
  for (int l = 0; l < 5; ++l) {
    EXPECT_EQ(std::memcmp(p + lists[l], old.data() + 62 + l * 90, 90), 0) << "list " << l;
    for (int i = 90; i < 180; ++i) EXPECT_EQ(p[lists[l] + size_t(i)], 0) << "list " << l << " entry " << i;
  }
  EXPECT_EQ(std::memcmp(p + 962, old.data() + 512, 13), 0);
  EXPECT_EQ(p[975], 0);
  EXPECT_EQ(std::memcmp(p + 1024, old.data() + 1014, 6), 0);
  for (int i = 976; i < 1024; ++i) EXPECT_EQ(p[i], 0);
  // The keys are built anew.
  int32_t found = 0;
  EXPECT_TRUE(recfile::FindKeyExact(a, " 5  3", found, 1));
}

TEST_F(ReportDefTest, ARecordOfAnyOtherLengthStopsTheProgram) {
  uint8_t in[1030] = {}, out[1030] = {};
  // 1000 is neither the old length of 1020 nor the current 1030.
  uint16_t length = 1000;
  try {
    ConvertReportDefinition(in, out, length);
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
  // Must be an ASSERT: back() on an empty vector is undefined.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Chybná délka věty - soubor je poškozen - nelze opravit !"_kam), std::string::npos);
  EXPECT_NE(warnings.back().find("SOUBOR - GENER_S.DAT"), std::string::npos);
}

TEST_F(ReportDefTest, NumbersFollowTheHighestOfTheSourceUpTo999) {
  ASSERT_TRUE(OpenReportDefinitionFile(a, dir.path(), kDefinitionFileName, 0));
  EXPECT_EQ(NextFreeDefinitionNumber(a, 5), 1);
  TReportDefinition d = Named(5, "A", false);
  ASSERT_TRUE(AddReportDefinition(a, d));
  TReportDefinition other = Named(6, "B", false);
  // Source 6 gets the number 40 to show that sources are numbered apart: 5 goes on with 2 while 6
  // goes on with 41.
  other.Key = ReportDefinitionKey(6, 40);
  ASSERT_TRUE(recfile::AddRecordWithKeys(a, reinterpret_cast<uint8_t*>(&other)));
  EXPECT_EQ(NextFreeDefinitionNumber(a, 5), 2);
  EXPECT_EQ(NextFreeDefinitionNumber(a, 6), 41);
  TReportDefinition last = Named(5, "C", false);
  last.Key = ReportDefinitionKey(5, 999);
  ASSERT_TRUE(recfile::AddRecordWithKeys(a, reinterpret_cast<uint8_t*>(&last)));
  // 0 means that no number is left. Gaps are not filled: 2 to 998 are unused here, yet the highest
  // number is 999 and the next add is refused.
  EXPECT_EQ(NextFreeDefinitionNumber(a, 5), 0);
  TReportDefinition refused = Named(5, "D", false);
  EXPECT_FALSE(AddReportDefinition(a, refused));
  EXPECT_NE(warnings.back().find("999"), std::string::npos);
}

TEST_F(ReportDefTest, ExportAndImportRenumberWithoutClashing) {
  const std::string first = Folder("first"), second = Folder("second"), exchange = Folder("exchange");
  ASSERT_TRUE(OpenReportDefinitionFile(a, first, kDefinitionFileName, 0));
  for (auto [name, marked] : {std::pair{"one", true}, {"two", false}, {"three", true}}) {
    TReportDefinition d = Named(5, name, marked);
    ASSERT_TRUE(AddReportDefinition(a, d));
  }
  // The exchange is given folder names and not open files, so the file is closed first and opened
  // again to look at the result.
  CloseReportDefinitionFile(a);
  ASSERT_TRUE(OpenReportDefinitionFile(b, second, kDefinitionFileName, 0));
  for (const char* name : {"kept1", "kept2"}) {
    TReportDefinition d = Named(5, name, false);
    ASSERT_TRUE(AddReportDefinition(b, d));
  }
  CloseReportDefinitionFile(b);

  EXPECT_EQ(ExchangeReportDefinitions(first, exchange, true), 2);
  ASSERT_TRUE(OpenReportDefinitionFile(a, first, kDefinitionFileName, 0));
  for (const TReportDefinition& d : Live(a)) EXPECT_EQ(d.ExportMark, 0) << "marks cleared at the source";
  CloseReportDefinitionFile(a);
  ASSERT_TRUE(OpenReportDefinitionFile(a, exchange, kExchangeFileName, 0));
  std::vector<TReportDefinition> sx = Live(a);
  ASSERT_EQ(sx.size(), 2u);
  // "one" and "three" had the numbers 1 and 3 in the first folder; the exchange file numbers them
  // anew, without the gap left by the unmarked "two".
  EXPECT_EQ(sx[0].Key.str(), " 5  1");
  EXPECT_EQ(sx[1].Key.str(), " 5  2");
  // An import takes marked definitions only, just as the export did, so they are marked here as a
  // user would choose them.
  MarkAllDefinitions(a, true);
  CloseReportDefinitionFile(a);

  EXPECT_EQ(ExchangeReportDefinitions(second, exchange, false), 2);
  ASSERT_TRUE(OpenReportDefinitionFile(b, second, kDefinitionFileName, 0));
  std::vector<std::string> keys;
  for (const TReportDefinition& d : Live(b)) keys.push_back(d.Key.str() + ":" + std::string(d.Name.view()));
  // The second folder already holds 1 and 2, so the imported ones continue with 3 and 4 and
  // nothing is overwritten.
  EXPECT_EQ(keys, (std::vector<std::string>{" 5  1:kept1", " 5  2:kept2", " 5  3:one", " 5  4:three"}));
  CloseReportDefinitionFile(b);

  // Nothing marked: the warning, nothing moved.
  EXPECT_EQ(ExchangeReportDefinitions(second, exchange, false), 0);
  EXPECT_NE(warnings.back().find("Nebyla vybrána žádná sestava !"_kam), std::string::npos);
}

// Two stations: two processes with GENER_S open at once in the program
// folder, each adding a definition the other then finds.
TEST_F(ReportDefTest, TwoStationsSeeEachOthersNewDefinition) {
  // The engine is started again with region locking before the fork, so both processes inherit the
  // same shared mode.
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(recfile::nkDosRegions, 64), 8);
  recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  auto signal = [](int fd) { return write(fd, "x", 1) == 1; };
  // Blocks until the other process writes its byte; the two pipes make the steps alternate without
  // any sleeping.
  auto wait = [](int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    // An exception must not leave this block, or the child would unwind into its copy of the test
    // runner. It reports through its exit code instead, 2 to 6 naming the step that failed.
    try {
      recfile::PRecordFile t = nullptr;
      if (!OpenReportDefinitionFile(t, dir.path(), kDefinitionFileName, 0)) _exit(2);
      TReportDefinition d = Named(5, "first station", false);
      // The flush comes before the signal, so the record is out of this process when the other one
      // starts to look for it.
      if (!AddReportDefinition(t, d) || !recfile::FlushRecordFile(t)) _exit(3);
      signal(toParent[1]);
      wait(toChild[0]);
      int32_t n = 0;
      // The file has been open here since before the second record was added, so finding it shows
      // that the child sees the other process's change and not just its own state.
      if (!recfile::FindKeyExact(t, " 5  2", n, 1)) code = 4;
      else if (NextFreeDefinitionNumber(t, 5) != 3) code = 5;
      CloseReportDefinitionFile(t);
    } catch (...) {
      code = 6;
    }
    _exit(code);
  }
  ASSERT_TRUE(wait(toParent[0]));
  ASSERT_TRUE(OpenReportDefinitionFile(a, dir.path(), kDefinitionFileName, 0));
  EXPECT_TRUE(a->Shared);
  int32_t n = 0;
  EXPECT_TRUE(recfile::FindKeyExact(a, " 5  1", n, 1));
  TReportDefinition e = Named(5, "second station", false);
  ASSERT_TRUE(AddReportDefinition(a, e));
  ASSERT_TRUE(recfile::FlushRecordFile(a));
  // The number 2 shows that the add took account of the child's definition.
  EXPECT_EQ(e.Key.str(), " 5  2");
  signal(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Live(a).size(), 2u);
}

}  // namespace
}  // namespace orb::print
