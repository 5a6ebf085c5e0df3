/*
 * Sends four calendar entries out to a DBF file and back in through the export and import
 * procedures held by the calendar table itself. The fixture starts the record engine in a
 * temporary folder and puts hooks in place of the dialog, the warnings and the report, so nothing
 * waits for a user. An outside reader checks the exported file's fields and rows. The import then
 * fills a second, empty table, whose record images must equal the first table's, and a repeated
 * import must leave them as they are.
 */
#include "exchange/screens/calendar_dbf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/exchange_util.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "ui/tools/calendar.h"
#include "common/ini_file.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;
using Image = std::vector<uint8_t>;

class CalendarDbfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    SetHaltThrows(true);
    ResetProgramHooks();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    ui::ResetCalendar();
    InitDbfExchange();
    ResetDbfSettings();
    ResetDbfCodePageState();
    // Has to agree with the cp1250 the test passes to the outside reader, or the Czech letters
    // would not compare. Set after the resets so that none of them can undo it.
    ExchangeCodePage() = common::cpWindows;
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::SetProgramDirectoryOverride(dir.path());
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([](std::string_view) {});
    // Answers the exchange dialog with yes. An import is switched to update mode, which the
    // repeated import at the end of the test relies on; an export keeps its settings.
    DbfExchangeDialogHook.Set([](TDbfExchangeSettings& s) {
      if (!s.isExport) s.importMode = imUpdate;
      return true;
    });
  }
  void TearDown() override {
    ui::ResetCalendar();
    // TearDown runs even when an ASSERT in SetUp has failed, so the engine may not be running
    // here.
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    InitDbfExchange();
    ResetDbfSettings();
    ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetProgramHooks();
    SetHaltThrows(false);
  }
  // Opens the calendar table under `name` in the test folder.
  recfile::TRecordFile* Open(const std::string& name) {
    ui::ResetCalendar();  // puts the calendar's hooks back to their defaults
    InstallCalendarDbf();
    // The name is captured by value because the hook outlives this call.
    ui::CalendarFileNameHook.Set([this, name] { return dir.path() + "/" + name; });
    ui::OpenCalendar();
    return ui::CalendarState().table;
  }
  // The ASSERT inside leaves only this helper; the test itself goes on and notices a lost entry by
  // its count of records.
  static void Add(recfile::TRecordFile* t, int day, int month, int year, std::string_view name, std::string_view note) {
    ui::TCalendarEntry e;
    ui::ClearCalendarEntry(e);
    ui::SetCalendarDate(e, day, month, year);
    e.Name = name;
    e.Note = note;
    ui::NormalizeCalendarEntry(e);
    ASSERT_TRUE(recfile::AddRecordWithKeys(t, reinterpret_cast<const uint8_t*>(&e)));
  }
  // Every record's data (without the record layer's prefix) in date order.
  static std::vector<Image> Records(recfile::TRecordFile* t) {
    std::vector<Image> out;
    // Without this the walk would go on from wherever an earlier one stopped.
    recfile::ClearKeyPosition(t, 1);
    Image r(t->RecordLength);
    std::string key;
    int32_t n = 0;
    while (recfile::ReadNextByKey(t, r.data(), 1, n, key)) out.emplace_back(r.begin() + 4, r.end());
    return out;
  }

  TTempDir dir;
  std::vector<std::string> warnings;
};

TEST_F(CalendarDbfTest, ExportThenImportIntoAnEmptyCalendarGivesTheSameEntries) {
  recfile::TRecordFile* src = Open("KALENDAR");
  // Added out of date order on purpose. Year 0 sorts before the real years, so the expected order
  // is 1.1., 24.12., 5.3.2026, 31.12.2050.
  Add(src, 24, 12, 0, "Štědrý den"_kam, "Dárky pod stromeček"_kam);
  Add(src, 5, 3, 2026, "Porada účetních"_kam, "");
  Add(src, 1, 1, 0, "Nový rok"_kam, "Uzávěrka roku: zkontrolovat saldokonto"_kam);
  Add(src, 31, 12, 2050, "Ž"_kam, "");
  const std::vector<Image> expected = Records(src);
  ASSERT_EQ(expected.size(), 4u);

  src->Procedure49(src);  // the table's export goes through the installed hook
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::string file = dir.path() + "/" + ui::kCalendarDbfName;

  // The file as python3-dbfread reads it: the five fields, in date order.
  std::string out = RunOracle("dbfread_dump.py", {file, "cp1250"});
  EXPECT_NE(out.find("F ROK N 4 0\nF MESIC N 2 0\nF DEN N 2 0\nF JMENO C 30 0\nF POZNAMKA C 50 0\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("R 0 ROK 0\nR 0 MESIC 1\nR 0 DEN 1\nR 0 JMENO Nový rok\n"
                     "R 0 POZNAMKA Uzávěrka roku: zkontrolovat saldokonto\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("R 1 ROK 0\nR 1 MESIC 12\nR 1 DEN 24\nR 1 JMENO Štědrý den\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 2 ROK 2026\nR 2 MESIC 3\nR 2 DEN 5\nR 2 JMENO Porada účetních\nR 2 POZNAMKA \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("R 3 ROK 2050\nR 3 MESIC 12\nR 3 DEN 31\nR 3 JMENO Ž\n"), std::string::npos) << out;
  // Rows count from 0, so a row 4 would be a fifth record.
  EXPECT_EQ(out.find("R 4 "), std::string::npos) << out;

  // From here on src is not used; expected holds copies of its records.
  recfile::TRecordFile* dst = Open("KALCIL");
  ASSERT_TRUE(Records(dst).empty());
  dst->Procedure48(dst);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Records(dst), expected);
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  // A second import in update mode changes nothing and adds nothing.
  dst->Procedure48(dst);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  EXPECT_EQ(Records(dst), expected);
}

}  // namespace
}  // namespace orb::exchange
