// The account sets: a new file holds the 32 default sets byte for byte in
// the variant of the current year; a set missing at a load comes back with
// its default; empty definitions are asked about once per set while the
// check stays on; the text cache fills through the account-set hooks; the
// account kinds over the default sets; the services the start-up stores.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/account_sets_dbf.h"
#include "codelists/account_sets_fixture.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_ops.h"

namespace orb::codelists::test {
namespace {

struct TExpectedSet {
  int number;
  const char* name;  // UTF-8
  std::vector<const char*> before2002, from2002;
};

// The default sets as the chart of accounts has them, in UTF-8.
const std::vector<TExpectedSet> kExpected = {
    {1, "Rozvahové účty", {"0..4"}, {"0..4"}},
    {2,
     "Aktívní účty ",
     {"01..06,097,11..13,15,21,222,25,26,31,335,35,373,", "375,378,381,382,385,386,388,5,"},
     {"01..06,097,11..13,21,221,-2218,25,26,31,335,", "35,371,3730..3734,374,375,377,378,381,382,385,",
      "386,388,4810..4814,5"}},
    {3,
     "Pasívní účty",
     {"07..08,090..096,098,19,23,24,29,32,331,333,346,", "347,36,374,377,379,383,384,387,389,391,41,42,",
      "45..47,49,6,"},
     {"07..08,090..096,098,19,23,24,29,32,331,333,346,", "347,36,372,3735..3739,376,379,383,384,387,389,",
      "391,41,42,45..47,4815..4819,49,6,"}},
    {4, "Aktivní i pasívní účty", {"221,336,341,342,343,345,371,395,398,43"}, {"2218,336,341,342,343,345,395,398,43"}},
    {5, "Naturální účty", {"8,9,"}, {"8,9,"}},
    {6, "Provozní výsledek", {"50..55,60..65,697,597,"}, {"50..55,60..65,697,597,"}},
    {7, "Finanční výsledek", {"56,57,66,67,698,598,"}, {"56,57,66,67,698,598,"}},
    {8, "Mimořádný výsledek", {"58,68,"}, {"58,68,"}},
    {9, "Výnosy", {"6"}, {"6"}},
    {10, "Výnosy nedaňové", {"6??9,-699,654,659,674,679,684,689,"}, {"6??9,-699,654,659,674,679,684,689,"}},
    {11, "Náklady", {"5"}, {"5"}},
    {12,
     "Náklady nedaňové",
     {"5??9,-599,513,523,525,528,543,545,554,559,574,", "579,584,589,"},
     {"5??9,-599,513,523,525,528,543,545,554,559,", "574,579,584,589,"}},
    {13,
     "Saldokonto",
     {"04,05,066,067,24,111,119,131,139,31..33,", "341,342,345..379,38,391,398,47,"},
     {"04,05,066,067,111,119,131,139,24,259,31..33,", "341,342,345..379,38,391,398,47,481,"}},
    {14, "Saldokonto, zákaz součtování", {"311,"}, {"311,"}},
    {15, "Pokladna, peníze na cestě", {"211,261,"}, {"211,261,"}},
    {16, "Bankovní účty, úvěry", {"22,231,46"}, {"22,231,46"}},
    {17, "Nedokončená výroba - výpočet", {"5,6111,61311,61313,61331,61341,"}, {"5,6111,61311,61313,61331,61341,"}},
    {18, "Rozbory realizace", {"504,541,542,601,613?20,604,641,642"}, {"504,541,542,601,613?20,604,641,642"}},
    {19, "Spotřeba PHM", {"999150"}, {"999150"}},
    {20, "Podrozvahové účty", {"75..78"}, {"75..78"}},
    {21,
     "Mikrosaldo",
     {"311,315,321,325,335,341,342,345,378,379,479"},
     {"311,315,321,325,335,341,342,345,378,379,479"}},
    {22, "Režie a nedokončená výroba", {"121,5,6,9"}, {"121,5,6,9"}},
    {23, "Odběratelé", {"311,315,324,335,35,378"}, {"311,315,324,335,35,378"}},
    {24, "Dodavatelé", {"23,249,314,321,325,333,336,34,36,379,46,47"}, {"23,249,314,321,325,333,336,34,36,379,46,47"}},
    {25, "Náklady na materiál", {"50"}, {"50"}},
    {26, "Náklady na mzdy", {"52"}, {"52"}},
    {27, "Režijní náklady", {"5999??"}, {"5999??"}},
    {28, "Vnitropodnikové účetnictví", {"599, 699"}, {"599, 699"}},
    {29, "Vnitřní zúčtování", {"395"}, {"395"}},
    {30, "Opravné položky k pohledávkám", {"391"}, {"391"}},
    {31, "Daň z přidané hodnoty", {"343"}, {"343"}},
    {32, "Saldokonto - cizí měna", {"31..33,345..379,38,391,398,47,481,"}, {"31..33,345..379,38,391,398,47,481,"}},
};

// The 262 bytes of a set as they lie in the file: link word and reserved
// byte zero, the number little-endian at 5, then five strings of a length
// byte and 50 characters, zero behind the text.
std::string ExpectedImage(const TExpectedSet& e, bool newChart) {
  std::string image(262, '\0');
  image[5] = char(e.number & 0xFF);
  image[6] = char(e.number >> 8);
  auto put = [&](size_t at, const std::string& utf8) {
    const std::string kam = Utf8ToKamenicky(utf8);
    image[at] = char(kam.size());
    std::memcpy(&image[at + 1], kam.data(), kam.size());
  };
  put(7, e.name);
  const auto& parts = newChart ? e.from2002 : e.before2002;
  for (size_t i = 0; i < parts.size(); ++i) put(58 + 51 * i, parts[i]);
  return image;
}

std::string ImageOf(const TAccountSetRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

class AccountSets_ : public TAccountSetsTest {};

TEST_F(AccountSets_, NewFileFrom2002HoldsTheDefaultSetsByteForByte) {
  ASSERT_EQ(kExpected.size(), 32u);
  EXPECT_TRUE(IsNewChartYear());
  OpenAccountSets();
  LoadAccountSets(true);
  EXPECT_EQ(recfile::UsedRecordCount(AccountSets().File), 32);
  for (const TExpectedSet& e : kExpected) EXPECT_EQ(ImageOf(Stored(e.number)), ExpectedImage(e, true)) << e.number;
  CloseAccountSets();
  // The data file itself holds every image behind its slot's link word.
  const std::string dat = shell::test::ReadFile(dir / "CIS_KONT.DAT");
  for (const TExpectedSet& e : kExpected)
    EXPECT_NE(dat.find(ExpectedImage(e, true).substr(4)), std::string::npos) << e.number;
  EXPECT_EQ(Utf8ToKamenicky(kExpected[1].name), std::string("Aktívní účty "_kam));
}

// The user's right to the menu command 424 governs the list (right 2: the
// form only shows a set).
TEST_F(AccountSets_, TheListTakesTheRightOfItsMenuCommand) {
  OpenAccountSets();
  EXPECT_EQ(AccountSets().File->AccessArea, 424);
  CloseAccountSets();
}

TEST_F(AccountSets_, AYearBefore2002GetsTheOtherVariantAndKeepsItLater) {
  SetPeriod("06-01");
  EXPECT_FALSE(IsNewChartYear());
  OpenAccountSets();
  LoadAccountSets(true);
  for (const TExpectedSet& e : kExpected) EXPECT_EQ(ImageOf(Stored(e.number)), ExpectedImage(e, false)) << e.number;
  CloseAccountSets();
  // A set created earlier keeps its stored text when the year changes.
  SetPeriod("01-02");
  OpenAccountSets();
  LoadAccountSets(true);
  EXPECT_EQ(ImageOf(Stored(2)), ExpectedImage(kExpected[1], false));
}

TEST_F(AccountSets_, JoinedDefinitionsSkipEmptyPartsAndDoubleNoComma) {
  TAccountSetRecord r{};
  r.Definition[0] = "343";
  r.Definition[1] = "345";
  EXPECT_EQ(JoinAccountSetDefinition(r), "343,345");
  r.Definition[0] = " 343, ";
  r.Definition[2] = "  ";
  r.Definition[3] = "347";
  EXPECT_EQ(JoinAccountSetDefinition(r), "343,345,347");
  FillDefaultAccountSet(r, 3);
  EXPECT_EQ(JoinAccountSetDefinition(r),
            "07..08,090..096,098,19,23,24,29,32,331,333,346,347,36,372,3735..3739,376,379,383,384,387,389,"
            "391,41,42,45..47,4815..4819,49,6,");
  FillDefaultAccountSet(r, 33);
  EXPECT_EQ(r.Number.Get(), 33);
  EXPECT_TRUE(r.Name.empty());
  EXPECT_EQ(JoinAccountSetDefinition(r), "");
}

TEST_F(AccountSets_, AMissingSetIsRecreatedWithItsDefault) {
  OpenAccountSets();
  LoadAccountSets(true);
  TAccountSetRecord r = Stored(13);
  int32_t number = 0;
  ASSERT_TRUE(recfile::ReadRecordByKeyRef(AccountSets().File, reinterpret_cast<uint8_t*>(&r), 1, number));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(AccountSets().File, reinterpret_cast<uint8_t*>(&r), number));
  EXPECT_EQ(recfile::UsedRecordCount(AccountSets().File), 31);
  LoadAccountSets(true);
  EXPECT_EQ(recfile::UsedRecordCount(AccountSets().File), 32);
  EXPECT_EQ(ImageOf(Stored(13)), ExpectedImage(kExpected[12], true));
}

// Empties the definitions of the given sets in the open file.
void EmptyDefinitions(std::initializer_list<int> sets) {
  for (int n : sets) {
    TAccountSetRecord r{};
    r.Number = int16_t(n);
    int32_t number = 0;
    ASSERT_TRUE(recfile::ReadRecordByKeyRef(AccountSets().File, reinterpret_cast<uint8_t*>(&r), 1, number));
    TAccountSetRecord blank = r;
    for (auto& part : blank.Definition) part = std::string(50, ' ');
    ASSERT_TRUE(recfile::UpdateRecord(AccountSets().File, reinterpret_cast<uint8_t*>(&r),
                                      reinterpret_cast<uint8_t*>(&blank), number));
  }
}

TEST_F(AccountSets_, EmptyDefinitionsAreAskedOncePerSetWhileTheCheckStaysOn) {
  OpenAccountSets();
  LoadAccountSets(true);
  EmptyDefinitions({5, 7, 9});
  // Without the check nothing is asked.
  LoadAccountSets(true);
  EXPECT_TRUE(AskedQuestions().empty());
  EXPECT_FALSE(AccountSets().AccountSetDefinitionMissing);
  // "Ano" goes on to the next empty set, "Ne" silences the rest.
  AccountSets().CheckAccountSetDefinitions = true;
  ScriptAnswers({true, false});
  LoadAccountSets(true);
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_EQ(PendingAnswers(), 0u);
  const std::string first = PlainMessageText(AskedQuestions()[0]);
  EXPECT_NE(first.find("Naturální účty"), std::string::npos) << first;
  EXPECT_NE(first.find("Chybí definice množiny účtů [5]."), std::string::npos) << first;
  EXPECT_NE(first.find("Pokračovat v kontrole dalších množin?"), std::string::npos) << first;
  EXPECT_NE(AskedQuestions()[0].find("[\x01"
                                     "5\x01]."),
            std::string::npos);
  EXPECT_NE(PlainMessageText(AskedQuestions()[1]).find("[7]"), std::string::npos);
  EXPECT_FALSE(AccountSets().CheckAccountSetDefinitions);
  EXPECT_TRUE(AccountSets().AccountSetDefinitionMissing);
}

TEST_F(AccountSets_, TheTextCacheFillsThroughTheHooksOnFirstUse) {
  EXPECT_EQ(common::GetCachedString(11), "5");
  EXPECT_EQ(common::GetCachedString(28), "599, 699");
  EXPECT_EQ(common::GetCachedString(2),
            "01..06,097,11..13,21,221,-2218,25,26,31,335,35,371,3730..3734,374,375,377,378,381,382,385,"
            "386,388,4810..4814,5");
  // The file was opened for the load and closed again.
  EXPECT_EQ(AccountSets().File, nullptr);
  EXPECT_TRUE(shell::test::Exists(dir / "CIS_KONT.DAT"));
  // After an edit the next load reads the new texts.
  common::CloseStringCache();
  OpenAccountSets();
  EmptyDefinitions({11});
  CloseAccountSets();
  EXPECT_EQ(common::GetCachedString(11), "");
  EXPECT_FALSE(IsCostAccount("501000"));
  // A load while the file is held open (the settings command's list) leaves
  // it open with the list's record buffer untouched.
  common::CloseStringCache();
  OpenAccountSets();
  AccountSets().Record.Number = 7;
  EXPECT_EQ(common::GetCachedString(9), "6");
  ASSERT_NE(AccountSets().File, nullptr);
  EXPECT_EQ(AccountSets().File->Magic, recfile::RecordFileOpenMagic);
  EXPECT_EQ(AccountSets().Record.Number.Get(), 7);
}

TEST_F(AccountSets_, AccountKindsOverTheDefaultSets) {
  EXPECT_TRUE(IsCostAccount("501100"));
  EXPECT_TRUE(IsAssetAccount("501100"));
  EXPECT_TRUE(IsProfitLossAccount("501100"));
  EXPECT_TRUE(IsOperatingResultAccount("501100"));
  EXPECT_TRUE(IsMaterialCostAccount("501100"));
  EXPECT_TRUE(IsWorkInProgressAccount("501100"));
  EXPECT_FALSE(IsBalanceSheetAccount("501100"));
  EXPECT_FALSE(IsNonTaxCostAccount("501100"));
  EXPECT_EQ(KamenickyToUtf8(AccountKindText("501100")), "nákladový, výsledkový, aktivní, provozní HV, výpočet NV, ");
  // 343100 is in sets 4 and 31, in neither 2 nor 3.
  EXPECT_TRUE(AccountInKindSet("343100", 4));
  EXPECT_TRUE(IsVatAccount("343100"));
  EXPECT_FALSE(AccountInKindSet("343100", 2));
  EXPECT_FALSE(AccountInKindSet("343100", 3));
  EXPECT_TRUE(IsBothSidesAccount("343100"));
  EXPECT_EQ(KamenickyToUtf8(AccountKindText("343100")), "rozvahový, obojetný, ");
  EXPECT_TRUE(IsLiabilityAccount("602000"));  // a revenue
  EXPECT_TRUE(IsRevenueAccount("602000"));
  EXPECT_TRUE(IsNonTaxRevenueAccount("601900"));
  EXPECT_FALSE(IsNonTaxRevenueAccount("699900"));
  EXPECT_TRUE(IsNonTaxCostAccount("513000"));
  EXPECT_TRUE(IsCashAccount("211000"));
  EXPECT_TRUE(IsBankAccount("221000"));
  EXPECT_TRUE(IsOffBalanceAccount("770000"));
  EXPECT_TRUE(IsNaturalAccount("800000"));
  EXPECT_TRUE(IsOverheadCostAccount("599912"));
  EXPECT_TRUE(IsInternalAccountingAccount("699000"));
  // Customers are set 23 and suppliers set 24.
  EXPECT_TRUE(IsCustomerAccount("311000"));
  EXPECT_FALSE(IsSupplierAccount("311000"));
  EXPECT_TRUE(IsSupplierAccount("321000"));
  EXPECT_FALSE(IsCustomerAccount("321000"));
  for (int n : {0, 33, -1}) {
    EXPECT_FALSE(AccountInKindSet("501100", n)) << n;
    EXPECT_EQ(GetAccountSetText(n), "") << n;
  }
}

TEST_F(AccountSets_, AnEmptySetMatchesNoAccountAndTheCheckSaysWhichItIs) {
  OpenAccountSets();
  LoadAccountSets(true);
  EmptyDefinitions({19});
  CloseAccountSets();
  EXPECT_FALSE(AccountInKindSet("999150", 19));
  EXPECT_TRUE(CheckAccountInKindSet("311100", 23));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(CheckAccountInKindSet("501100", 23));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Účet 501100 není možno použít."), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Můžete použít jiný účet v rozsahu : \n[311,315,324,335,35,378]."), std::string::npos)
      << warnings[0];
}

TEST_F(AccountSets_, StartUpStoresTheServicesOfTheLowerLayers) {
  // The account kinds and set expressions the statement engine calls.
  EXPECT_TRUE(IsAssetAccount("501100"));
  EXPECT_FALSE(IsLiabilityAccount("501100"));
  EXPECT_TRUE(IsLiabilityAccount("602000"));
  EXPECT_TRUE(AccountMatchesSet("343100", "343,345"));
  uint8_t exclusion = 0, kind = 0, method = 0;
  EXPECT_TRUE(MatchAccountItem("311100", "-311$4", exclusion, kind, method));
  EXPECT_EQ(exclusion, 1);
  EXPECT_EQ(kind, akMethod);
  EXPECT_EQ(method, 4);
  std::string text = "5..50";
  int position = 0, length = 0;
  EXPECT_EQ(MatchesSetCondition(text, "0", "999999", 0, position, length, "?", true), scBadRange);
  EXPECT_TRUE(shell::ModuleEntryRegistered("BrowseAccountSets"));
  // The users' warehouse field: the set check of the code lists.
  std::string set = "";
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(shell::CheckSetTextHook(set, 5, code, message));
  EXPECT_EQ(set, "0..99999");
  set = "1..5,9x";
  EXPECT_FALSE(shell::CheckSetTextHook(set, 5, code, message));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(PlainMessageText(message), "Chyba v zadání množiny\n\n1..5,9x");
  // Other settings dialogs still reach the hook stored before.
  int before = 0;
  shell::SettingsDialogHook.Set([&](uint16_t) {
    ++before;
    return false;
  });
  InitAccountSetServices();
  EXPECT_FALSE(shell::SettingsDialogHook(515));
  EXPECT_EQ(before, 1);
}

TEST_F(AccountSets_, DbfExportReadByDbfreadAndImportedBack) {
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  OpenAccountSets();
  LoadAccountSets(true);
  // The exchange files in Windows-1250, as python3-dbfread reads them.
  exchange::ExchangeCodePage() = common::cpWindows;
  exchange::TBatchDbfParams batch;
  batch.Folder = dir.path();
  batch.ShowSummary = false;
  exchange::DbfExchange().BatchDbfParams = &batch;
  ExportAccountSetDbf(AccountSets().File);
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const char* source = orb::test_folders::SourceDir();
  const orb::testing::TToolResult r =
      orb::testing::RunTool({"/usr/bin/python3", std::string(source) + "/tests/exchange/fixtures/dbfread_dump.py",
                             dir / "MNOZ_UCT.DBF", "cp1250"},
                            "");
  ASSERT_TRUE(r.started) << "python3 is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line :
       {"F CISUCKONT N 5 0\n", "F NAZUCKONT C 50 0\n", "F DATUCKONT4 C 50 0\n",
        "R 0 CISUCKONT 1\nR 0 NAZUCKONT Rozvahové účty\nR 0 DATUCKONT1 0..4\n", "R 27 CISUCKONT 28\n",
        "R 27 DATUCKONT1 599, 699\n", "R 1 DATUCKONT3 386,388,4810..4814,5\n", "R 31 CISUCKONT 32\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
  EXPECT_EQ(r.out.find("R 32 "), std::string::npos);
  // The import puts an emptied set back as the file has it.
  EmptyDefinitions({28});
  batch.ImportMode = exchange::imUpdate;
  ImportAccountSetDbf(AccountSets().File);
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  exchange::DbfExchange().BatchDbfParams = nullptr;
  EXPECT_EQ(recfile::UsedRecordCount(AccountSets().File), 32);
  // The imported parts carry their blanks: the empty ones count as parts.
  EXPECT_EQ(JoinAccountSetDefinition(Stored(28)), "599, 699,");
  EXPECT_EQ(common::TrimText(Stored(28).Name.view()), std::string("Vnitropodnikové účetnictví"_kam));
  exchange::ResetDbfCodePageState();
}

}  // namespace
}  // namespace orb::codelists::test
