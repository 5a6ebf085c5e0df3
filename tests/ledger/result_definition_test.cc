// The definitions of the yearly statements: the 597-byte record as INI_KNIH
// stores it, key 1 (saving the same level, variant, kind and plan flag
// again overwrites), the defaults and heading placeholders, the checks of
// the shared export names, and the whole road of a user from the menu
// through the definition's short form to the statement in the viewer.
#include "ledger/reports/result_definition.h"

#include <cstring>
#include <gmock/gmock.h>

#include "ledger/screens/ledger_module.h"
#include "ledger/result_statement_fixture.h"
#include "ledger/screens/result_definition_screen.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/reports/yearly_ledger.h"
#include "print/core/viewer.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger::test {
namespace {

using ::testing::HasSubstr;

class ResultDefinitionTest : public TResultStatementTest {
 protected:
  void TearDown() override {
    CloseStatementDefinitions(file);
    ResetDefinitionDialogs();
    TResultStatementTest::TearDown();
  }
  static TStatementDefinition Definition(int level, int kind, int plan = 0) {
    TStatementDefinition d;
    ApplyDefinitionDefaults(d);
    d.Level = uint8_t(level);
    d.Kind = uint8_t(kind);
    d.PlanFlag = uint8_t(plan);
    RefreshDefinitionDefaults(d);
    return d;
  }
  // The year's ledger holding one record with one month.
  void YearlyLedgerOf(uint8_t level, std::string_view account, int month, double md, double dal) {
    recfile::PRecordFile yearly = nullptr;
    ASSERT_TRUE(OpenAnnualLedgerFile(yearly, shell::GetYearLedgerName(), "Roční hlavní kniha"));
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Level = level;
    r.SuAu = account;
    r.Slot[month].MD = md;
    r.Slot[month].DAL = dal;
    NormalizeAnnualLedgerRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(yearly, reinterpret_cast<uint8_t*>(&r)));
    CloseAnnualLedgerFile(yearly);
  }
  recfile::PRecordFile file = nullptr;
};

TEST_F(ResultDefinitionTest, TheStoredRecordHasItsFieldsAtTheirOffsets) {
  ASSERT_TRUE(OpenStatementDefinitions(file));
  EXPECT_EQ(file->Name, shell::GetWorkingFolder() + "INI_KNIH");
  TStatementDefinition d = Definition(2, 10);
  d.Month = 3;
  d.Comparison = 1;
  d.ExportFlag = 1;
  d.ChartTotal = 1;
  ASSERT_TRUE(LoadOrSaveDefinition(file, d, true));
  EXPECT_EQ(recfile::StoredRecordLength(file), 597);
  TStatementDefinition back{};
  ASSERT_TRUE(recfile::ReadRecordAt(file, DefinitionBytes(back), 1));
  const auto* b = reinterpret_cast<const uint8_t*>(&back);
  EXPECT_EQ(b[5], 2);   // level
  EXPECT_EQ(b[6], 1);   // variant
  EXPECT_EQ(b[7], 3);   // month
  EXPECT_EQ(b[9], 10);  // output kind
  EXPECT_EQ(b[10], 1);  // comparison
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 12), b[11]), std::string("Měsíční výpis"_kam));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 336), b[335]), "\\EXP");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 404), b[403]), "ES020110");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 413), b[412]), "TXT");
  EXPECT_EQ(b[416], 1);                                                         // export flag
  EXPECT_EQ(b[495], 2);                                                         // text size
  const uint8_t switches[] = {1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};  // 496 .. 511
  for (size_t i = 0; i < std::size(switches); ++i) EXPECT_EQ(b[496 + i], switches[i]) << 496 + i;
  EXPECT_EQ(b[515], 2);  // output code
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 517), b[516]),
            GetLevelCaption(2) + std::string(" - Měsíční výpis"_kam));
}

TEST_F(ResultDefinitionTest, KeyOneHoldsOneDefinitionPerLevelKindAndPlan) {
  ASSERT_TRUE(OpenStatementDefinitions(file));
  EXPECT_EQ(StatementDefinitionKey(Definition(3, 7, 1), 1), std::string("\x03\x01\x07\x01", 4));
  TStatementDefinition first = Definition(3, 7);
  first.Name = "Prvni";
  ASSERT_TRUE(LoadOrSaveDefinition(file, first, true));
  TStatementDefinition second = Definition(3, 7);
  second.Name = "Druha";
  second.Heading3 = "jiny";
  ASSERT_TRUE(LoadOrSaveDefinition(file, second, true));
  TStatementDefinition plan = Definition(3, 7, 1);
  plan.Name = "Plan";
  ASSERT_TRUE(LoadOrSaveDefinition(file, plan, true));
  // The month of kind 10 is not part of the key.
  TStatementDefinition march = Definition(3, 10), may = Definition(3, 10);
  march.Month = 3;
  may.Month = 5;
  ASSERT_TRUE(LoadOrSaveDefinition(file, march, true));
  ASSERT_TRUE(LoadOrSaveDefinition(file, may, true));
  const std::vector<TStatementDefinition> all = ReadStoredDefinitions(file);
  ASSERT_EQ(all.size(), 3u);  // in the order of their names (key 2)
  EXPECT_EQ(all[0].Name.str(), "Druha");
  EXPECT_EQ(all[1].Name.str(), "Plan");
  EXPECT_EQ(all[2].Month, 5);
  // Loading fills a fresh definition of the same key.
  TStatementDefinition load = Definition(3, 7);
  ASSERT_TRUE(LoadOrSaveDefinition(file, load, false));
  EXPECT_EQ(load.Heading3.str(), "jiny");
  TStatementDefinition none = Definition(4, 7);
  EXPECT_FALSE(LoadOrSaveDefinition(file, none, false));
  // The list window grows with the definitions up to its limit.
  EXPECT_EQ(StoredListWindowHeight(0), 4);
  EXPECT_EQ(StoredListWindowHeight(5), 7);
  EXPECT_EQ(StoredListWindowHeight(100), kStoredListMaxRows + 2);
}

TEST_F(ResultDefinitionTest, DefaultsAndPlaceholdersOfTheHeadings) {
  struct {
    int kind, month, comparison;
    const char* heading2;
  } cases[] = {
      {1, 0, 0, "ZA OBDOBÍ [2024] "},
      {5, 0, 0, "ZA OBDOBÍ [2/2-2024] "},
      {8, 0, 2, "ZA OBDOBÍ [3Q-2024] - porovnání s plánem"},
      {10, 3, 1, "ZA OBDOBÍ [03-2024] - porovnání se skutečností minulého roku"},
  };
  for (const auto& c : cases) {
    TStatementDefinition d = Definition(1, c.kind);
    d.Month = uint8_t(c.month);
    d.Comparison = uint8_t(c.comparison);
    FillHeadingPlaceholders(d);
    EXPECT_EQ(KamenickyToUtf8(d.Heading2.str()), c.heading2) << c.kind;
    EXPECT_EQ(d.Heading3.str(), OutputKindText(c.kind));
  }
  TStatementDefinition typed = Definition(1, 1);
  typed.Heading1 = "Bez zástupců @OBDOBI@OBDOBI"_kam;
  FillHeadingPlaceholders(typed);
  EXPECT_EQ(KamenickyToUtf8(typed.Heading1.str()), "Bez zástupců 2024@OBDOBI") << "only the first occurrence";
  EXPECT_EQ(KamenickyToUtf8(Definition(1, 1).Heading1.str()),
            "VÝSLEDEK HOSPODAŘENÍ - " + KamenickyToUtf8(GetLevelCaption(1)));
}

TEST_F(ResultDefinitionTest, SharedExportNamesAreCheckedWhereverTheyEnter) {
  struct {
    const char* name;
    bool safe;
  } names[] = {{"ES010101", true}, {"A_B-9", true}, {"", false},     {"..", false}, {"A.B", false},
               {"a1", false},      {"X/Y", false},  {"X\\Y", false}, {"A B", false}};
  for (const auto& n : names) EXPECT_EQ(IsSafeExportName(n.name), n.safe) << n.name;
  struct {
    const char* folder;
    bool safe;
  } folders[] = {{"\\EXP", true}, {"C:\\DATA\\EXP", true}, {"\\EXP\\..\\..\\ETC", false},
                 {"..", false},   {"EXP/../X", false},     {"\\EXP..\\A", true}};
  for (const auto& f : folders) EXPECT_EQ(IsSafeExportFolder(f.folder), f.safe) << f.folder;

  // A stored definition with a name another station wrote is loaded with
  // that name cleared; the default takes its place.
  ASSERT_TRUE(OpenStatementDefinitions(file));
  TStatementDefinition bad = Definition(1, 2);
  bad.ExportName = "..";
  bad.ExportFolder = "\\..\\ETC";
  bad.ExportExt = "S H";
  ASSERT_TRUE(LoadOrSaveDefinition(file, bad, true));
  TStatementDefinition load = Definition(1, 2);
  ASSERT_TRUE(LoadOrSaveDefinition(file, load, false));
  EXPECT_EQ(load.ExportName.str(), "");
  EXPECT_EQ(load.ExportFolder.str(), "");
  EXPECT_EQ(load.ExportExt.str(), "");
  RefreshDefinitionDefaults(load);
  EXPECT_EQ(load.ExportName.str(), "ES010102");
  EXPECT_EQ(load.ExportFolder.str(), "\\EXP");
}

TEST_F(ResultDefinitionTest, FromTheMenuThroughTheShortFormToTheViewer) {
  YearlyLedgerOf(1, "602000", 2, 0, 1234);
  shell::ClearModuleEntries();
  InitLedgerModule();
  int shown = 0;
  print::ViewerHooks().ViewerKey.Set([this, &shown] {
    // The closing "press any key", then the period menu of the next run is
    // left with Esc.
    if (shown++ == 0) {
      Keys().Key(platform::kKeyEnter);
      Keys().Key(platform::kKeyEsc);
    }
    return platform::kKeyEsc;
  });
  Keys().Key(platform::kKeyEnter);  // "Výpis za celý rok"
  Keys().Key(platform::kKeyDown);
  Keys().Key(platform::kKeyDown);
  Keys().Key(platform::kKeyEnter);  // the third kind: by quarters
  Keys().Key(platform::kKeyEnter);  // "Tisk" of the short form
  shell::CommandDispatcher(355);
  EXPECT_EQ(shown, 1);
  const std::string report =
      KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(shell::GetFileName(49))));
  EXPECT_THAT(report, HasSubstr("VÝSLEDEK HOSPODAŘENÍ - "));
  EXPECT_THAT(report, HasSubstr("Celý rok, výpis po čtvrtletích, součtový"));
  EXPECT_THAT(report, HasSubstr("          1234"));
  EXPECT_THAT(report, HasSubstr("II-Q"));
}

TEST_F(ResultDefinitionTest, AStoredDefinitionThatShowsItsParametersOpensTheFullForm) {
  ASSERT_TRUE(OpenStatementDefinitions(file));
  TStatementDefinition stored = Definition(1, 1);
  stored.ShowParameters = 1;
  stored.Heading3 = "Můj nadpis"_kam;
  ASSERT_TRUE(LoadOrSaveDefinition(file, stored, true));
  TStatementDefinition d;
  ApplyDefinitionDefaults(d);
  Keys().Key(platform::kKeyEnter);  // "Výpis za celý rok"
  Keys().Key(platform::kKeyEnter);  // kind 1
  Keys().Key(platform::KeyF(2));    // the full form confirmed
  ASSERT_TRUE(EditStatementDefinition(d, 1, file, 0));
  EXPECT_EQ(d.Kind, 1);
  EXPECT_EQ(KamenickyToUtf8(d.Heading3.str()), "Můj nadpis");
  EXPECT_EQ(d.ShowParameters, 1);
}

TEST_F(ResultDefinitionTest, TheStoredListRunsDeletesAndTellsWhenItIsEmpty) {
  YearlyLedgerOf(1, "501000", 8, 10, 0);
  ASSERT_TRUE(OpenStatementDefinitions(file));
  TStatementDefinition stored = Definition(1, 2);
  stored.Name = "Moje sestava";
  ASSERT_TRUE(LoadOrSaveDefinition(file, stored, true));
  CloseStatementDefinitions(file);
  std::vector<std::string> reports;
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  shell::ClearModuleEntries();
  InitLedgerModule();
  int shown = 0;
  print::ViewerHooks().ViewerKey.Set([this, &shown] {
    // After the statement the list comes back at once: its entry is
    // deleted (F8), which empties the list and ends the command.
    if (shown++ == 0) Keys().Key(platform::KeyF(8));
    return platform::kKeyEsc;
  });
  Keys().Key(platform::kKeyEnter);  // the stored statement
  Keys().Key(platform::kKeyEnter);  // "Tisk" of its short form
  shell::CommandDispatcher(375);
  EXPECT_EQ(shown, 1);
  const std::string report =
      KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(shell::GetFileName(49))));
  EXPECT_THAT(report, HasSubstr("I/VII")) << "the stored kind 2 ran";
  ASSERT_TRUE(OpenStatementDefinitions(file));
  EXPECT_TRUE(ReadStoredDefinitions(file).empty());
  CloseStatementDefinitions(file);
  EXPECT_TRUE(reports.empty());
  // An empty list says how a statement gets into it.
  shell::CommandDispatcher(375);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("V souboru není uložena žádná výsledovka."));
  EXPECT_THAT(reports[0], HasSubstr("<Ulož nastavení>"));
}

}  // namespace
// Both forms show their own key hints: F2 and Ctrl+Enter save, Esc leaves.
// The hint row is read while the form waits: at a (same-size) resize of the
// device.
TEST_F(ResultDefinitionTest, TheFormsTellThatF2Saves) {
  ASSERT_TRUE(OpenStatementDefinitions(file));
  std::vector<std::string> hints;
  struct TResizeHookOff {
    ~TResizeHookOff() { platform::SetConsoleResizeHook(nullptr); }
  } resizeHookOff;
  platform::SetConsoleResizeHook([&hints](int, int) {
    hints.push_back(
        platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, platform::ScreenRows() - 1, 80)));
    return true;
  });
  TStatementDefinition d;
  ApplyDefinitionDefaults(d);
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter);  // kind 1 of the whole year
  // The short form, "Nastavení" to the full form, Esc back, Esc out.
  Keys().Resize(80, 25);
  L(platform::kKeyTab).L(platform::kKeyEnter);
  Keys().Resize(80, 25);
  L(platform::kKeyEsc).L(platform::kKeyEsc);
  EXPECT_FALSE(EditStatementDefinition(d, 1, file, 0));
  ASSERT_EQ(hints.size(), 2u);
  for (const std::string& h : hints) EXPECT_THAT(h, HasSubstr("F2, Ctrl+Enter-Ulož ESC-Únik")) << h;
}

}  // namespace orb::ledger::test
