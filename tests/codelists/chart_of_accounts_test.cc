// The chart of accounts and the synthetic accounts: stored records and
// their file names, name lookups by width, the tree labels, the field
// checks (kind filter, synthetic part), the text, DBF and SQL exchanges
// (python3-dbfread and sqlite3 as outside readers), the foreign chart, the
// account side of the expressions, and the chart's list on the screen from
// a new account to its print.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "records/codelists/account_kinds.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/screens/synthetic_accounts_screen.h"
#include "codelists_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/lists/code_lookup.h"
#include "common/group_totals.h"
#include "common/record_access.h"

namespace orb::codelists::test {
namespace {

// Normalises the record the way a stored one looks, so tests can write short numbers: "311"
// becomes "311000", filled with zeros on the right, and the name is padded with blanks to 120
// characters. Without this step a key would not match what the lookups by full number search for.
TAccountRecord Account(std::string_view suau, std::string_view name) {
  TAccountRecord r{};
  r.SuAu = suau;
  r.Name = name;
  NormalizeAccountRecord(r);
  return r;
}

// The code is filled with blanks here, not with zeros as an account number is: "31" becomes "31"
// and four blanks. That keeps 50, 501 and 5011 apart as a group, a synthetic account and a finer
// part of it.
TSyntheticAccountRecord Synthetic(std::string_view code, std::string_view name) {
  TSyntheticAccountRecord r{};
  r.Code = code;
  r.Name = name;
  NormalizeSyntheticRecord(r);
  return r;
}

// Reads the records through key 1 from its start until the read fails, which is also how an empty
// file ends at once with an empty result. The record is passed as raw bytes without a size, so R
// must be the record type of the file that f stands for.
template <typename R>
std::vector<R> InKeyOrder(recfile::TRecordFile* f) {
  std::vector<R> out;
  recfile::ClearKeyPosition(f, 1);
  R r{};
  int32_t n = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
  // The loop always ends on a failed read; the status is reset so that the next engine call of the
  // test does not start with that failure.
  recfile::ResetEngineStatus();
  return out;
}

// Reads in binary mode, since the tests compare line ends and code page bytes exactly. A file that
// cannot be opened gives an empty string, so a missing export shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fixture shared by the tests of both lists. It replaces the account-set hooks with a small fixed
// choice of sets, so the expected kinds do not depend on a file of set definitions, and it offers
// helpers that fill the open lists and answer the exchange dialog.
class ChartTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    // Set 23 (customers) holds 311 and 315; the others are empty.
    common::ResetStringCache();
    // The sets reach the string cache through these two hooks. The load ignores its argument and
    // stores three texts: 23 for the kind filter, 2 and 3 for the account side. Under them 501000
    // falls into set 2 through "5" and 602000 into set 3 through "6".
    common::AccountSetHooks.Open.Set([] { return true; });
    common::AccountSetHooks.Load.Set([](bool) {
      common::StoreCachedString(23, "311,315");
      common::StoreCachedString(2, "0..2,5");
      common::StoreCachedString(3, "4,6");
    });
  }
  // Both lists are closed before the base class takes its own set-up down. The language mode is
  // switched off here as well as in the test that uses it, because a failed ASSERT leaves a test
  // early and the mode would otherwise carry over to the next one.
  void TearDown() override {
    ClearAccountBrowseFilter();
    CloseChartOfAccounts();
    CloseSyntheticAccounts();
    common::ResetStringCache();
    common::ResetAccountSetHooks();
    common::DocumentLanguageHook.Reset();
    shell::Naming().ForeignLanguageMode = false;
    TCodeListTest::TearDown();
  }
  // The list must be open, as its file handle is used directly. The record type picks the file:
  // this overload writes to the chart, the next one to the synthetic list. A failed ASSERT ends
  // just this helper, so the calling test still runs on to its own checks.
  void Add(const TAccountRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(Chart().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  void Add(const TSyntheticAccountRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(SyntheticList().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  void OpenBoth() {
    OpenChartOfAccounts();
    OpenSyntheticAccounts();
  }
  // The text exchange dialog answers with this file of the working folder.
  void ExchangeFile(const std::string& name, const std::string& from = "", const std::string& to = "") {
    // The three values are captured by copy because the hook is called after this function has
    // returned. It stays set for later exchanges until another call replaces it. Empty limits
    // leave the range open, as the export to X.TXT below shows.
    exchange::DbfExchangeDialogHook.Set([name, from, to](exchange::TDbfExchangeSettings& s) {
      s.fileName = name;
      s.from = from;
      s.to = to;
      return true;
    });
  }
  // Uses EXPECT, so a tool that fails is reported with its error output while the test goes on
  // with whatever was printed.
  std::string Tool(const std::vector<std::string>& argv, const std::string& input = "") {
    const orb::testing::TToolResult r = orb::testing::RunTool(argv, input);
    EXPECT_TRUE(r.started) << argv[0];
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

// Follows one record of each kind into its file and back, then checks which file names the yearly
// switch leads to.
TEST_F(ChartTest, RecordsAreStoredNormalisedInTheirFilesByTheYearSwitch) {
  OpenBoth();
  EXPECT_EQ(shell::FileNamePart(Chart().File->Name), "UCET");
  EXPECT_EQ(shell::FileNamePart(SyntheticList().File->Name), "UCETX");
  // These lengths are the layout of the data files. A change to a record type that alters them
  // would no longer fit files already written.
  EXPECT_EQ(Chart().File->RecordLength, 133);
  EXPECT_EQ(SyntheticList().File->RecordLength, 83);
  Add(Account("311", "Odběratelé"_kam));
  Add(Synthetic("31", "Pohledávky"_kam));
  const auto accounts = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].SuAu.str(), "311000");
  EXPECT_EQ(accounts[0].Name.size(), 120u);
  const auto synthetic = InKeyOrder<TSyntheticAccountRecord>(SyntheticList().File);
  ASSERT_EQ(synthetic.size(), 1u);
  EXPECT_EQ(synthetic[0].Code.str(), "31    ");
  EXPECT_EQ(synthetic[0].Name.size(), 60u);
  // The name is looked up as passed: 311 is not 311000.
  EXPECT_EQ(GetAccountName("311"), std::string(120, ' '));
  EXPECT_EQ(common::TrimText(GetAccountName("311000")), std::string("Odběratelé"_kam));
  CloseChartOfAccounts();
  CloseSyntheticAccounts();
  EXPECT_EQ(GetAccountName("311000"), std::string(120, ' '));  // not allocated

  // Yearly account lists from RocniUctyOd on.
  shell::Naming().RocniUcty = true;
  // The period is month and year. With yearly lists from 2024, "03-23" still lies before the
  // switch and keeps the common UCET, while "03-24" gives UC24 and, for the synthetic list, UC24X.
  shell::Naming().RocniUctyOd = 2024;
  shell::Naming().UcetniObdobi = "03-23";
  EXPECT_EQ(shell::FileNamePart(shell::GetChartOfAccountsName()), "UCET");
  shell::Naming().UcetniObdobi = "03-24";
  answer = false;  // no import from the previous year
  OpenBoth();
  EXPECT_EQ(shell::FileNamePart(Chart().File->Name), "UC24");
  EXPECT_EQ(shell::FileNamePart(SyntheticList().File->Name), "UC24X");
}

// Names are looked up by the leading digits of an account, and the tree labels are derived from
// which codes follow in the list.
TEST_F(ChartTest, NamesByWidthAndTheTreeLabelsOfTheSyntheticList) {
  OpenBoth();
  Add(Account("501100", std::string("Materiál dílna"_kam)));
  for (auto [code, name] :
       std::vector<std::pair<std::string, std::string>>{{"5", std::string("Náklady"_kam)},
                                                        {"50", std::string("Spotřebované nákupy"_kam)},
                                                        {"501", std::string("Spotřeba materiálu"_kam)},
                                                        {"502", std::string("Spotřeba energie"_kam)},
                                                        {"5011", std::string("Dílna"_kam)},
                                                        {"51", std::string("Služby"_kam)},
                                                        {"6", std::string("Výnosy"_kam)}})
    Add(Synthetic(code, name));
  // For 501100 the width picks the leading part: 2 gives 50, 3 gives 501, 4 gives 5011. Width 0
  // acts as 1. Width 5 would be 50110, which is not entered, so the name is empty. From 6 on the
  // name comes from the chart itself, also for a width beyond the number.
  const std::vector<std::pair<int, std::string>> widths = {{0, std::string("Náklady"_kam)},
                                                           {1, std::string("Náklady"_kam)},
                                                           {2, std::string("Spotřebované nákupy"_kam)},
                                                           {3, std::string("Spotřeba materiálu"_kam)},
                                                           {4, std::string("Dílna"_kam)},
                                                           {5, ""},
                                                           {6, std::string("Materiál dílna"_kam)},
                                                           {9, std::string("Materiál dílna"_kam)}};
  for (const auto& [d, name] : widths)
    EXPECT_EQ(common::TrimText(GetAccountNameWidth("501100", uint8_t(d))), name) << d;

  // The line-drawing characters ├─, └─ and │ as bytes of the program's code page; the labels are
  // compared before any conversion to UTF-8.
  const std::string tee = "\xC3\xC4", corner = "\xC0\xC4", bar = "\xB3";
  const std::vector<std::pair<std::string, std::string>> labels = {
      {"5", " (5)-"},
      {"50", "  " + tee + "(50)-"},                   // 51 follows under 5
      {"501", "  " + bar + "  " + tee + "(501)-"},    // 502 follows under 50
      {"5011", "  " + bar + "  " + tee + "(5011)-"},  // 502 follows, a code of three characters
      {"502", "  " + bar + "  " + corner + "(502)-"},
      {"51", "  " + corner + "(51)-"},
      {"6", " (6)-"}};
  for (const auto& [code, label] : labels) EXPECT_EQ(SyntheticTreeLabelInList(code), label) << code;
  // The edge case: a class, a group and a synthetic account, each the last.
  EXPECT_EQ(SyntheticTreeLabel("5", false), " (5)-");
  // With false the entry counts as the last on its level and gets the corner, although 51 is in
  // the list and the lookup above gave 50 a branching line. The bar of the level above 501 is
  // drawn all the same.
  EXPECT_EQ(SyntheticTreeLabel("50", false), "  " + corner + "(50)-");
  EXPECT_EQ(SyntheticTreeLabel("501", false), "  " + bar + "  " + corner + "(501)-");
  // The label takes 20 columns and the name starts right behind it, so 20 and the six letters of
  // the name make the 26 characters compared.
  EXPECT_EQ(FormatSyntheticListLine(Synthetic("6", "Výnosy"_kam), 1).substr(0, 26),
            Pad(" (6)-", 20) + std::string("Výnosy"_kam));
}

// The tree as the list draws it: each row's branch from the entry after it.
TEST_F(ChartTest, TheSyntheticListDrawsItsTree) {
  // Group 60 is left out on purpose: 602 and 604 must still be drawn on the third level, 602 with
  // a branch because 604 follows and 604 with a corner as the last one.
  OpenBoth();
  // Synthetic accounts entered without their groups branch on as long as
  // another one follows.
  for (auto [code, name] : std::vector<std::pair<std::string, std::string>>{{"5", "Naklady"},
                                                                            {"50", "Nakupy"},
                                                                            {"501", "Material"},
                                                                            {"502", "Energie"},
                                                                            {"51", "Sluzby"},
                                                                            {"6", "Vynosy"},
                                                                            {"602", "Trzby"},
                                                                            {"604", "Zbozi"}})
    Add(Synthetic(code, name));
  std::string shot;
  // Takes the picture while the list is on the screen; after the command returns it would be gone.
  // Each call overwrites the one before, so the last state of the list is checked.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    shot = Screen();
    return true;
  });
  L(platform::kKeyEsc);
  RunSyntheticAccountsCommand();
  ui::BrowseCommandHook.Reset();
  for (const char* row :
       {" (5)-", "  ├─(50)-", "  │  ├─(501)-", "  │  └─(502)-", "  └─(51)-", " (6)-", "  │  ├─(602)-", "  │  └─(604)-"})
    EXPECT_NE(shot.find(row), std::string::npos) << row << "\n" << shot;
}

// The filter by kind works at two places, in the rows of the browse and in the check of a typed
// account. The second half covers the check that looks at the first three digits alone.
TEST_F(ChartTest, TheKindFilterRefusesOtherAccountsAndTheSyntheticCheckTakesThePickedPart) {
  OpenBoth();
  Add(Account("311100", "Odběratelé tuzemsko"_kam));
  Add(Account("321000", "Dodavatelé"_kam));
  Add(Synthetic("395", "Vnitřní zúčtování"_kam));
  std::vector<std::string> offered;
  // The answer 2 sends the user back to the field, so an account missing from the chart is
  // refused. The texts are collected to tell a refusal by the kind filter, which asks nothing,
  // from one by the lookup.
  ui::ListOrNewCodeHook.Set([&](std::string_view t) {
    offered.push_back(PlainMessageText(t));
    return uint8_t(2);
  });
  ui::TEntryField field;
  field.flags = ui::effValueDiffers;
  uint8_t code = 0;
  std::string message;
  SetAccountBrowseFilter(23, "SuAu - odběratelé"_kam);
  EXPECT_EQ(Chart().FilterKind, 23);
  EXPECT_EQ(Chart().BrowseTitle, std::string("SuAu - odběratelé"_kam));
  // The browse shows the customers only, in both orders, under the filter's title.
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(platform::KeyF(7));
  L(platform::kKeyEsc);
  BrowseChartOfAccounts(Chart().File, false);
  ui::BrowseCommandHook.Reset();
  // Stops the test here if fewer than two pictures were taken, as the loop below indexes both of
  // them. The second must show the order by name, recognised by its TEXT heading.
  ASSERT_GE(screens.size(), 2u);
  for (const std::string& screen : {screens[0], screens[1]}) {
    EXPECT_THAT(screen, HasSubstr(" SuAu - odběratelé "));
    EXPECT_THAT(screen, HasSubstr("311100"));
    EXPECT_THAT(screen, Not(HasSubstr("321000")));
  }
  EXPECT_THAT(screens[1], HasSubstr(" TEXT"));
  // The filter's title belongs to the browse; the file's own description must be unchanged after
  // it.
  EXPECT_EQ(Chart().File->Description, std::string("Účtová osnova"_kam));
  field.text = "321";
  warnings.clear();
  EXPECT_FALSE(ValidateAccountCode(field, code, message));
  EXPECT_EQ(code, 10);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("311,315"));
  EXPECT_TRUE(offered.empty());  // refused before any lookup
  // "3111" is completed to 311100, which begins with 311 from the set and is in the chart, so both
  // checks pass.
  field.text = "3111";
  code = 0;
  EXPECT_TRUE(ValidateAccountCode(field, code, message));
  field.text = "315";  // in the set, not in the chart: the list is offered
  EXPECT_FALSE(ValidateAccountCode(field, code, message));
  EXPECT_EQ(offered.size(), 1u);
  ClearAccountBrowseFilter();
  EXPECT_EQ(Chart().FilterKind, 0);
  EXPECT_EQ(Chart().BrowseTitle, std::string("Účtová osnova"_kam));
  // The same 321 that was refused above now passes as 321000, since without the filter being in
  // the chart is enough.
  field.text = "321";
  EXPECT_TRUE(ValidateAccountCode(field, code, message));

  // 399100: 399 is missing, the list is offered and 395 picked.
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(3); });
  L(platform::kKeyEnter);
  field.text = "399100";
  EXPECT_TRUE(ValidateSyntheticAccountCode(field, code, message));
  // The picked code replaces the first three digits and the rest of the typed number stays: 399100
  // with 395 picked gives 395100.
  EXPECT_EQ(field.text, "395100");
  // With the code-list check switched off every value passes.
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  // The lookup hook still answers 3 at this point, so the unchanged text also shows that no code
  // was picked from the list.
  field.text = "777000";
  EXPECT_TRUE(ValidateSyntheticAccountCode(field, code, message));
  EXPECT_EQ(field.text, "777000");
}

// The posting-rule forms of the asset modules open the chart for their run:
// an account missing from the chart is then refused, an empty one passes,
// and the lists are closed again unless they were open before.
TEST_F(ChartTest, ARuleFormsAccountIsCheckedAgainstTheChartItsScopeOpens) {
  ASSERT_FALSE(IsChartOpen());
  std::vector<std::string> offered;
  ui::ListOrNewCodeHook.Set([&](std::string_view t) {
    offered.push_back(PlainMessageText(t));
    return uint8_t(2);  // back to the field
  });
  {
    // The scope object opens both lists when it is built and gives them back at the closing brace,
    // so the account must be added and the fields checked inside this block, and the closed state
    // can be tested only after it.
    const TChartOpenScope scope;
    ASSERT_TRUE(IsChartOpen());
    EXPECT_TRUE(IsSyntheticListOpen());
    Add(Account("311100", "Odběratelé tuzemsko"_kam));
    ui::TEntryField field;
    field.flags = ui::effValueDiffers;
    uint8_t code = 0;
    std::string message;
    field.text = "311100";
    EXPECT_TRUE(ValidateAccountCodeIfGiven(field, code, message));
    // A well-formed number that is not in the chart: the lookup asks once, the answer 2 refuses
    // the field, and the count proves that 311100 before it asked nothing.
    field.text = "123456";
    EXPECT_FALSE(ValidateAccountCodeIfGiven(field, code, message));
    EXPECT_EQ(offered.size(), 1u);
    field.text = "";
    EXPECT_TRUE(ValidateAccountCodeIfGiven(field, code, message));
  }
  // The hook refers to the local list of texts and must not outlive it.
  ui::ListOrNewCodeHook.Reset();
  EXPECT_FALSE(IsChartOpen());
  EXPECT_FALSE(IsSyntheticListOpen());
  OpenBoth();
  { const TChartOpenScope scope; }
  EXPECT_TRUE(IsChartOpen()) << "a chart open before stays open";
  EXPECT_TRUE(IsSyntheticListOpen());
}

// Imports with and without fixed columns and exports back, with the range of the dialog applied on
// both ways.
TEST_F(ChartTest, TextImportsAddOrReplaceAndTheExportWritesAccountBlankName) {
  OpenBoth();
  Add(Account("501000", "Stará"));
  // The number takes the first six columns, the name starts in the eighth. The lines cover a short
  // number, an account already stored, an empty line, a number without a name and one above the
  // upper limit of 899999.
  Write("UCET.TXT", std::string("311    Pokladna\r\n501000 Materiál\r\n\r\n602\r\n900000 Mimo rozsah\r\n"_kam));
  ExchangeFile("UCET.TXT", "000000", "899999");
  exchange::ExchangeCodePage() = common::cpKamenicky;
  std::vector<std::string> echoed;
  MessageLineHook.Set([&](std::string_view t) { echoed.push_back(KamenickyToUtf8(t)); });
  ImportAccountsText(Chart().File);
  MessageLineHook.Reset();
  // The echo comes before the range is applied: 900000 is shown here but is not among the stored
  // accounts below. The empty line leaves no echo.
  EXPECT_EQ(echoed,
            (std::vector<std::string>{"000311 * Pokladna", "501000 * Materiál", "000602 * ", "900000 * Mimo rozsah"}));
  auto accounts = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(accounts.size(), 3u);
  // An imported number is filled with zeros on the left, unlike a typed one: 311 in the text
  // becomes 000311, not 311000.
  EXPECT_EQ(accounts[0].SuAu.str(), "000311");
  EXPECT_EQ(common::TrimText(accounts[0].Name.view()), "Pokladna");
  EXPECT_EQ(accounts[1].SuAu.str(), "000602");
  EXPECT_EQ(accounts[1].Name.str(), std::string(120, ' '));
  // The account present before the import is there once, with its name replaced.
  EXPECT_EQ(accounts[2].SuAu.str(), "501000");
  EXPECT_EQ(common::TrimText(accounts[2].Name.view()), std::string("Materiál"_kam));

  // The export in Windows-1250, within its range.
  ExchangeFile("OUT.TXT", "500000", "599999");
  exchange::ExchangeCodePage() = common::cpWindows;
  CloseChartOfAccounts();
  OpenChartOfAccounts();
  ExportAccountsText(Chart().File);
  // Number, one blank and the name in its full width: "Materiál" has 8 characters, so 112 blanks
  // make up the 120. Accounts 000311 and 000602 lie below the range from 500000 and are left out.
  const std::string expected = "501000 " + std::string("Materi\xE1l") + std::string(112, ' ') + "\r\n";
  EXPECT_EQ(ReadFile(dir / "OUT.TXT"), expected);

  // Free format: "501 name" and a line of "501" alone.
  Write("UCETX.TXT", "  501 Spotreba\r\n501\r\n");
  ExchangeFile("UCETX.TXT");
  exchange::ExchangeCodePage() = common::cpKamenicky;
  ImportSyntheticAccountsText(SyntheticList().File);
  const auto synthetic = InKeyOrder<TSyntheticAccountRecord>(SyntheticList().File);
  ASSERT_EQ(synthetic.size(), 2u);
  // The line of "501" alone is split before its last character, so it is stored as code 50 with
  // the name "1", while the line with a blank in it is parted at that blank. Two different keys
  // result, and the second line does not overwrite the first.
  EXPECT_EQ(synthetic[0].Code.str(), "50    ");
  EXPECT_EQ(common::TrimText(synthetic[0].Name.view()), "1");
  EXPECT_EQ(synthetic[1].Code.str(), "501   ");
  EXPECT_EQ(common::TrimText(synthetic[1].Name.view()), "Spotreba");
  ExchangeFile("X.TXT");
  ExportSyntheticAccountsText(SyntheticList().File);
  EXPECT_EQ(ReadFile(dir / "X.TXT"),
            "50     1" + std::string(59, ' ') + "\r\n501    Spotreba" + std::string(52, ' ') + "\r\n");
}

// A user who may only look at the lists (right 2, as the synthetic list's
// own right gives) imports no text into either: the refusal names the
// action, the exchange dialog is not shown and the files stay as they were.
TEST_F(ChartTest, ATextImportNeedsTheRightOfANewRecord) {
  OpenBoth();
  Add(Account("501000", "Stará"));
  Write("UCET.TXT", "311    Pokladna\r\n501000 Nova\r\n");
  Write("UCETX.TXT", "501 Spotreba\r\n");
  bool asked = false;
  // The hook both notes the call and answers true, so an import that got past the access check
  // would show in the flag and also change the files checked below.
  exchange::DbfExchangeDialogHook.Set([&asked](exchange::TDbfExchangeSettings&) { return asked = true; });
  std::vector<std::string> reports;
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
  // Every area asked about is answered with the read-only level, so the outcome does not depend on
  // which right either list carries.
  common::BrowseAccessHooks.Level.Set([](uint16_t) -> uint8_t { return common::kAccessReadOnly; });
  ImportAccountsText(Chart().File);
  ImportSyntheticAccountsText(SyntheticList().File);
  common::ResetRecordAccess();
  ReportHook.Reset();
  EXPECT_FALSE(asked);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Import dat"), std::string::npos) << reports[0];
  const auto accounts = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(common::TrimText(accounts[0].Name.view()), "Stará");
  EXPECT_TRUE(InKeyOrder<TSyntheticAccountRecord>(SyntheticList().File).empty());
  // The exports only read: they still run.
  ExchangeFile("OUT.TXT");
  // Set again because the reset after the imports took the hook away. The dialog is now answered
  // by the helper, which no longer touches the flag.
  common::BrowseAccessHooks.Level.Set([](uint16_t) -> uint8_t { return common::kAccessReadOnly; });
  ExportAccountsText(Chart().File);
  common::ResetRecordAccess();
  EXPECT_NE(ReadFile(dir / "OUT.TXT").find("501000"), std::string::npos);
}

// Each export is read by an outside program, then the chart is erased and built again from its DBF
// file alone.
TEST_F(ChartTest, DbfFilesOfBothListsRoundTripThroughDbfread) {
  OpenBoth();
  Add(Account("311000", "Odběratelé"_kam));
  // A name that fills all 120 characters shows whether the field is cut or shifted at its full
  // width.
  Add(Account("501100", std::string(120, 'N')));
  Add(Synthetic("31", "Pohledávky"_kam));
  ExportAccountsDbf(Chart().File);
  ExportSyntheticAccountsDbf(SyntheticList().File);
  const std::string dump = std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py";
  const std::string chart = Tool({"/usr/bin/python3", dump, dir / "UCET.DBF", "cp852"});
  EXPECT_THAT(chart, HasSubstr("F CISUCET C 6 0\nF NAZUCET C 120 0\n"));
  EXPECT_THAT(chart, HasSubstr("R 0 CISUCET 311000\nR 0 NAZUCET Odběratelé\n"));
  EXPECT_THAT(chart, HasSubstr("R 1 NAZUCET " + std::string(120, 'N') + "\n"));
  const std::string synthetic = Tool({"/usr/bin/python3", dump, dir / "UCETX.DBF", "cp852"});
  EXPECT_THAT(synthetic, HasSubstr("F CISUCET C 6 0\nF NAZUCET C 60 0\n"));
  EXPECT_THAT(synthetic, HasSubstr("R 0 CISUCET 31\nR 0 NAZUCET Pohledávky\n"));

  const auto before = InKeyOrder<TAccountRecord>(Chart().File);
  // The chart must be closed before its files are erased; opening it again creates an empty one,
  // so every record found afterwards comes from the import.
  CloseChartOfAccounts();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "UCET"));
  OpenChartOfAccounts();
  ImportAccountsDbf(Chart().File);
  const auto after = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(after.size(), before.size());
  // Compares whole records, including the bytes outside number and name, so a difference in
  // padding also counts.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TAccountRecord)), 0);
}

// A link planted at the export's name, also one leading nowhere, is never
// written through: the export reports the file and leaves the link.
TEST_F(ChartTest, ALinkAtTheSqlExportsNameIsLeftUntouched) {
  OpenChartOfAccounts();
  Add(Account("311000", "Odběratelé"_kam));
  const std::string path = shell::NativePath(SqlExportFolder() + "UCET.SQL");
  // The folder has to exist before a link can be placed in it, as no export has run yet in this
  // test.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string victim = path + ".victim", nowhere = path + ".nowhere";
  std::ofstream(victim, std::ios::binary) << "someone else's";
  // Once with a target that exists and must keep its content, once with a missing one that must
  // not be created by opening the link for writing.
  for (const std::string& target : {victim, nowhere}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, path);
    int32_t count = 0;
    ExportAccountsSql(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    // Removes the link itself, not its target. It must be gone before the second round, because
    // creating a link under a name in use fails.
    std::filesystem::remove(path);
  }
  EXPECT_EQ(ReadFile(victim), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(ChartTest, TheSqlExportEscapesItsValuesAndLoadsIntoSqlite) {
  OpenChartOfAccounts();
  Add(Account("311000", "Odběratelé"_kam));
  // This name has an apostrophe, which must be doubled, a control character, which must be
  // dropped, and Czech letters, which must come out in Windows-1250.
  Add(Account("395000", "O'Brien's \x01účet"_kam));
  Add(Account("501", "'); DROP TABLE UCTOVA_OSNOVA; --"));
  int32_t count = 0;
  // The number of written accounts comes back through the argument; the result is false here
  // although three were written, so it cannot be read as a sign of success.
  EXPECT_FALSE(ExportAccountsSql(count));
  EXPECT_EQ(count, 3);
  const std::string path = shell::NativePath(SqlExportFolder() + "UCET.SQL");
  const std::string sql = ReadFile(path);
  // The names appear without the blanks that fill them in the record. In the third value the
  // opening quote and the doubled one stand side by side, which keeps the rest of the text inside
  // the literal. One literal is split before "et" because the letter e would be read as part of
  // the hexadecimal escape.
  const std::string expected =
      "INSERT INTO\r\n  UCTOVA_OSNOVA (CISLO_SUAU, TEXT_SUAU)\r\n  VALUES ('311000','Odb\xECratel\xE9');\r\n\r\n"
      "INSERT INTO\r\n  UCTOVA_OSNOVA (CISLO_SUAU, TEXT_SUAU)\r\n  VALUES ('395000','O''Brien''s \xFA\xE8"
      "et');\r\n\r\n"
      "INSERT INTO\r\n  UCTOVA_OSNOVA (CISLO_SUAU, TEXT_SUAU)\r\n"
      "  VALUES ('501000','''); DROP TABLE UCTOVA_OSNOVA; --');\r\n\r\n"
      "COMMIT WORK;\r\n";
  EXPECT_EQ(sql, expected);
  // sqlite3 reads the statements without the last line.
  const std::string body = sql.substr(0, sql.size() - std::string("COMMIT WORK;\r\n").size());
  // The names are read back as hexadecimal digits, so the comparison does not depend on how the
  // tool prints bytes that are not UTF-8.
  const std::string out = Tool({"/usr/bin/sqlite3", ":memory:"},
                               "CREATE TABLE UCTOVA_OSNOVA (CISLO_SUAU TEXT, TEXT_SUAU TEXT);\n" + body +
                                   "\nSELECT CISLO_SUAU || '|' || hex(TEXT_SUAU) FROM UCTOVA_OSNOVA ORDER BY 1;\n");
  auto hex = [](std::string_view s) {
    std::string h;
    char b[3];
    // The characters are taken as unsigned: a negative char would be widened to FFFFFFEC and cut
    // by the buffer to "FF" instead of "EC".
    for (unsigned char c : s) {
      std::snprintf(b, sizeof b, "%02X", c);
      h += b;
    }
    return h;
  };
  EXPECT_EQ(out, "311000|" + hex("Odb\xECratel\xE9") + "\n395000|" +
                     hex("O'Brien's \xFA\xE8"
                         "et") +
                     "\n501000|" + hex("'); DROP TABLE UCTOVA_OSNOVA; --") + "\n");
  // A batch folder stays inside the SQL folder.
  const std::string base = SqlExportFolder();
  // A path that climbs up or names a drive is ignored and the base folder stands. The third value
  // is accepted as a subfolder: its leading backslash is dropped and one remains at the end.
  SqlExportFolderSetting = "..\\..\\etc";
  EXPECT_EQ(SqlExportFolder(), base);
  SqlExportFolderSetting = "C:\\TEMP";
  EXPECT_EQ(SqlExportFolder(), base);
  SqlExportFolderSetting = "\\dnes\\";
  EXPECT_EQ(SqlExportFolder(), base + "dnes\\");
  // The setting is global and would move the exports of later tests.
  SqlExportFolderSetting.clear();
}

// The side is 1 for the asset set, 2 for the liability set and 0 for neither: 211000 lies in 0..2,
// 501000 in 5, 602000 in 6, and 701000 in none of the texts the fixture stores.
TEST_F(ChartTest, AccountSideFollowsTheAssetAndLiabilitySets) {
  EXPECT_EQ(AccountSide("211000"), 1);
  EXPECT_EQ(AccountSide("501000"), 1);
  EXPECT_EQ(AccountSide("602000"), 2);
  EXPECT_EQ(AccountSide("701000"), 0);
}

TEST_F(ChartTest, TheListAddsAnAccountNamedByItsSyntheticPartAndPrintsIt) {
  using namespace platform;
  OpenBoth();
  Add(Synthetic("311", "Odběratelé"_kam));
  Add(Account("211000", "Pokladna"));
  std::vector<std::string> printed, viewed, screens;
  // Stands in for opening a report. The header procedure may be null and is called here, so its
  // lines are collected through the line hook together with the rows.
  ui::ListReportHooks.Open.Set([](std::string_view, recfile::TPlainProc header) {
    if (header) header();
    return true;
  });
  ui::ListReportHooks.View.Set([&](std::string_view name) { viewed.emplace_back(name); });
  common::WriteReportLineHook.Set([&](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));
  // The keys for the form are lined up before the command starts, because it returns only after
  // the list has been left. Their order must follow the fields: number, name, save, then leaving
  // the next empty form.
  Keys().Type("311").Key(kKeyEnter);
  Keys().Key(kKeyEnter);  // the name proposed from 311
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(KeyF(9));
  L(kKeyEsc);
  RunChartOfAccountsCommand();
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr(" Účtová osnova "));
  // The first picture is taken before the new account exists, so it shows the one stored at the
  // start.
  EXPECT_THAT(screens[0], HasSubstr(" 211000 Pokladna"));
  const auto accounts = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1].SuAu.str(), "311000");
  EXPECT_EQ(common::TrimText(accounts[1].Name.view()), std::string("Odběratelé"_kam));
  bool line = false;
  // The row is searched for among all printed lines, since headings are collected in the same list
  // and its position is not fixed.
  for (const std::string& l : printed) line = line || l.find("311000 Odběratelé") != std::string::npos;
  EXPECT_TRUE(line) << ::testing::PrintToString(printed);
  EXPECT_EQ(viewed.size(), 1u);
}

// The account list picked from an account field of another form, with the
// synthetic list not opened by that form and still empty: F3 adds the
// account, its missing synthetic part is added on the spot (the chart's
// right applies to it), and the synthetic list is closed again after.
TEST_F(ChartTest, AnAccountIsAddedFromAPickListOfAnotherFormWithItsSyntheticPart) {
  using namespace platform;
  OpenChartOfAccounts();
  Add(Account("343019", "DPH"));
  ASSERT_FALSE(IsSyntheticListOpen());
  answer = true;  // "Chcete pořizovat nové záznamy?"
  L(KeyF(3));
  // The form for the missing synthetic part opens on top of the account form, so its keys stand
  // between the account number and the account name. A change in the order of fields in either
  // form shifts all keys after it.
  Keys().Type("501000").Key(kKeyEnter);  // the synthetic list is empty: a new record is offered
  Keys().Key(kKeyEnter).Type("Spotreba materialu").Key(KeyF(2));  // " Třída - skupina " with 501
  Keys().Key(kKeyEnter);                                          // the name proposed from 501
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  // Clears messages of the set-up, so that the loop after the browse judges its own messages
  // alone.
  warnings.clear();
  BrowseChartOfAccounts(Chart().File, true);
  for (const std::string& w : warnings) EXPECT_THAT(w, Not(HasSubstr("Přístup zakázán"))) << w;
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete pořizovat nové záznamy?"));
  EXPECT_FALSE(IsSyntheticListOpen());
  const auto accounts = InKeyOrder<TAccountRecord>(Chart().File);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1].SuAu.str(), "501000");
  EXPECT_EQ(common::TrimText(accounts[1].Name.view()), "Spotreba materialu");
  // The browse closed the list again, so it is opened here to read what was added: 501, the first
  // three digits of 501000, filled with blanks.
  OpenSyntheticAccounts();
  const auto synthetic = InKeyOrder<TSyntheticAccountRecord>(SyntheticList().File);
  ASSERT_EQ(synthetic.size(), 1u);
  EXPECT_EQ(synthetic[0].Code.str(), "501   ");
}

// With a document language set, the form asks for a second name, and saving writes it under the
// same number to a chart of that language beside the usual one.
TEST_F(ChartTest, WithADocumentLanguageEachSavedRecordIsMirroredIntoTheForeignChart) {
  using namespace platform;
  OpenBoth();
  Add(Account("211000", "Pokladna"));
  Add(Synthetic("604", "Trzby za zbozi"));
  common::DocumentLanguageHook.Set([] { return uint8_t(1); });
  L(KeyF(3));
  Keys().Type("604").Key(kKeyEnter);
  Keys().Key(kKeyEnter);  // the name proposed from 604
  Keys().Type("Warenerloese").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  RunChartOfAccountsCommand();
  // The browse must have released the foreign chart, since the test opens the same file itself
  // further down.
  EXPECT_EQ(Chart().Foreign, nullptr);  // closed after the browse
  ASSERT_TRUE(Has("UCET_!DE.DAT"));
  // This mode and code make the set-up of the account file choose the foreign chart. They are set
  // after the command has run, so the entry above worked with the usual chart and the language
  // hook alone.
  shell::Naming().ForeignLanguageMode = true;
  shell::Naming().ForeignLanguageCode = 1;
  recfile::PRecordFile foreign = nullptr;
  SetupAccountFile(foreign);
  ASSERT_TRUE(recfile::OpenRecordFile(foreign));
  EXPECT_THAT(foreign->Description, HasSubstr(std::string("[německy]"_kam)));
  // The records are read before the file is closed. The test owns this handle, so it both closes
  // and disposes of it.
  const auto mirrored = InKeyOrder<TAccountRecord>(foreign);
  recfile::CloseRecordFile(foreign);
  recfile::DisposeRecordFile(foreign);
  shell::Naming().ForeignLanguageMode = false;
  // Account 211000 was written straight to the file, not saved through the form, and so has no
  // foreign counterpart.
  ASSERT_EQ(mirrored.size(), 1u);  // only the saved account
  EXPECT_EQ(mirrored[0].SuAu.str(), "604000");
  EXPECT_EQ(common::TrimText(mirrored[0].Name.view()), "Warenerloese");
  // The usual chart keeps the name proposed from 604; the foreign text has not replaced it.
  EXPECT_EQ(common::TrimText(GetAccountName("604000")), std::string("Trzby za zbozi"));
}

}  // namespace
}  // namespace orb::codelists::test
