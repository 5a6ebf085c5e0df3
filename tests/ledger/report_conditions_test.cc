// The dimension conditions of the reports and their file PODM_VYP.INI: the
// parts each month type involves, the file round trip per section, a bad
// set expression in a hand-edited file, and the dialog over the file
// (confirmed, cancelled); the account-expression check and the report
// dialogs over the installation record.
#include "ledger/reports/report_conditions.h"

#include <fstream>
#include <sstream>

#include "base/program_hooks.h"
#include "codelists/core/global_register.h"
#include "records/shell/global_settings.h"
#include "ledger/documents_fixture.h"
#include "ledger/screens/report_conditions_dialog.h"
#include "records/ledger/link_record.h"
#include "ledger/screens/report_conditions_dialogs.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/shell/file_names.h"
#include "common/shell_values.h"
#include "records/shell/folders.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/status_line.h"

namespace orb::ledger::test {
namespace {

using platform::KeyF;
using ::testing::ElementsAre;

// Collects the lines of the program log and offers the conditions file as raw text, so that a test
// can compare what is on disk with what the functions return.
class ReportConditionsTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    ProgramLogHook.Set([this](std::string_view t) { log.emplace_back(t); });
    // The month type is a global setting that the tests change freely; the value found here is put
    // back in TearDown.
    savedType = CurrentMonthType();
  }
  void TearDown() override {
    SetCurrentMonthType(savedType);
    ProgramLogHook.Reset();
    TDocumentsTest::TearDown();
  }
  static std::string IniPath() { return shell::GetFileName(114); }
  static std::string ReadIni() {
    // Opened as binary so that the line ends show as the program wrote them. A file that does not
    // exist reads as an empty string.
    std::ifstream in(platform::NativeFileName(IniPath()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteIni(const std::string& text) {
    // Replaces the whole file. Nothing is translated, so the text must bring its own "\r\n".
    std::ofstream(platform::NativeFileName(IniPath()), std::ios::binary) << text;
  }
  std::vector<std::string> log;
  uint8_t savedType = 1;
};

TEST_F(ReportConditionsTest, MonthTypesInvolveTheirParts) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.PovinyStred = 1;
  ins.PovinyZakaz = 1;
  struct TCase {
    uint8_t type;
    // Empty braces in the table mean that the month type involves none of the parts. Type 13, for
    // example, has centre, performance and plot.
    TKeyFlags flags;  // plant, group, centre, performance, order, machine, plot, OJ2
  } cases[] = {
      {22, {true, false, true, false, true, false, false, false}},
      {1, {}},
      {17, {}},
      {24, {}},
      {2, {false, false, true, false, false, false, false, false}},
      {3, {false, false, true, true, false, false, false, false}},
      {11, {false, false, true, true, true, false, false, false}},
      {13, {false, false, true, true, false, false, true, false}},
      {14, {true, false, false, false, false, false, false, false}},
      {15, {false, false, false, false, false, false, false, true}},
      {16, {false, true, false, false, false, false, false, false}},
      {8, {false, false, true, false, false, true, false, false}},
  };
  for (const TCase& c : cases) {
    SetCurrentMonthType(c.type);
    TKeyFlags flags;
    // Set to true beforehand, so that a flag the function failed to clear would show up.
    flags.fill(true);
    LoadReportKeyFlags(flags);
    EXPECT_EQ(flags, c.flags) << "month type " << int(c.type);
  }
}

TEST_F(ReportConditionsTest, SectionsRoundTripThroughTheFileAndStaySeparate) {
  SetCurrentMonthType(22);
  TKeyFlags flags{};
  flags[kpCostCentre] = flags[kpOrder] = true;
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  // Bounds are held padded to the width of the part, but written and read back without the blanks:
  // "  120" becomes Stred_Od=120 and returns as "120".
  from.part[kpCostCentre] = "  120";
  to.part[kpCostCentre] = "  130";
  TKeyConditionSets sets;
  sets.part[kpOrder] = "1..5,-3";
  sets.documents = "100..200";
  sets.invoices = "0..999999";
  sets.pageBreakOnCostCentre = true;
  {
    // The block ends the life of this ini object, so the values checked further down can only come
    // from the file.
    common::TIniFile ini;
    common::LoadIniFile(ini, IniPath());
    SaveKeyConditions(ini, "KartyUctu022", from, to, 0, flags, sets);
    TKeyConditionSets other;
    other.documents = "7";
    other.invoices = "8";
    // A second section in the same file with other sets, to show that neither section overwrites
    // or leaks into the other.
    SaveKeyConditions(ini, "Denik22", LowestKeyRange(), HighestKeyRange(), 0, flags, other);
    common::SaveIniFile(ini);
  }
  const std::string text = ReadIni();
  EXPECT_THAT(text, HasSubstr("[KartyUctu022]\r\nStred_Od=120\r\nStred_Do=130\r\nfZavStred=\r\nZakaz_Od=0\r\n"));
  EXPECT_THAT(text, HasSubstr("SkStred_NP=ANO\r\nStred_NP=ANO\r\n")) << "the flag goes to both keys";

  TKeyRange f2, t2;
  TKeyConditionSets s2, s3;
  common::TIniFile ini;
  common::LoadIniFile(ini, IniPath());
  LoadKeyConditions(ini, "KartyUctu022", f2, t2, 0, flags, s2);
  EXPECT_EQ(f2.part[kpCostCentre], "120");
  EXPECT_EQ(t2.part[kpCostCentre], "130");
  EXPECT_EQ(s2.part[kpOrder], "1..5,-3");
  EXPECT_EQ(s2.documents, "100..200");
  EXPECT_TRUE(s2.pageBreakOnCostCentre);
  LoadKeyConditions(ini, "Denik22", f2, t2, 0, flags, s3);
  EXPECT_EQ(s3.documents, "7");
  EXPECT_EQ(s3.invoices, "8");
  // Sets that can be read leave no line in the log; the next test shows the opposite.
  EXPECT_TRUE(log.empty());
}

TEST_F(ReportConditionsTest, ABadSetInAChangedFileFallsBackToTheDefaultWithALogLine) {
  SetCurrentMonthType(22);
  // Two unusable sets and a good one: 9..1 runs backwards and "1 2" lacks a separator, while 5..6
  // is in order and must survive beside them.
  WriteIni("[KartyUctu022]\r\nfZavStred=9..1\r\nfDoklad=1 2\r\nfFaktura=5..6\r\n");
  TKeyFlags flags{};
  flags[kpCostCentre] = true;
  TKeyRange from, to;
  TKeyConditionSets sets;
  common::TIniFile ini;
  common::LoadIniFile(ini, IniPath());
  LoadKeyConditions(ini, "KartyUctu022", from, to, 0, flags, sets);
  // Each bad set is replaced on its own by the full range of its field: five digits for the
  // centre, six for the documents.
  EXPECT_EQ(sets.part[kpCostCentre], "0..99999");
  EXPECT_EQ(sets.documents, "0..999999");
  EXPECT_EQ(sets.invoices, "5..6");
  // One line for each replaced set, naming the key and the text that was refused, so the user can
  // find the place in the file.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], HasSubstr("[KartyUctu022] fZavStred = 9..1"));
  EXPECT_THAT(log[1], HasSubstr("fDoklad = 1 2"));
}

TEST_F(ReportConditionsTest, TheDialogCompletesTheRangesAndWritesThemBack) {
  SetCurrentMonthType(22);
  shell::InstallationRecord().PovinyStred = 1;
  // A range of 7 to an empty upper bound, as a user left it in the file.
  WriteIni("[KartyUctu022]\r\nStred_Od=7\r\nStred_Do=\r\n");
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  TKeyConditionSets sets;
  // F2 confirms the dialog without a change to any field, so what comes out is only the completion
  // of the ranges.
  Keys().Key(KeyF(2));
  // The name passed is only the stem: the month type is added as two digits, "KartyUctu0" with
  // type 22 giving the section [KartyUctu022].
  ASSERT_TRUE(EditReportKeyConditions("KartyUctu0", from, to, 0, sets));
  // The lower bound is right-aligned to the width of the centre, and the empty upper bound becomes
  // the highest value. In the file the same bound is again written without blanks.
  EXPECT_EQ(from.part[kpCostCentre], "    7");
  EXPECT_EQ(to.part[kpCostCentre], "99999");
  EXPECT_EQ(to.part[kpPerformance], "9999") << "parts the month type leaves out span everything";
  EXPECT_THAT(ReadIni(), HasSubstr("Stred_Od=7\r\nStred_Do=99999\r\n"));

  // Esc leaves the caller's records and the file as they were.
  const std::string before = ReadIni();
  TKeyRange kept = from;
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditReportKeyConditions("KartyUctu0", from, to, 0, sets));
  EXPECT_EQ(from.part, kept.part);
  EXPECT_EQ(ReadIni(), before);
}

TEST_F(ReportConditionsTest, AccountExpressionsAreCheckedAsAccounts) {
  // A list, ranges and the wildcard "?" are accepted. A blank between numbers, a range running
  // backwards and a letter are not.
  struct TCase {
    const char* text;
    bool ok;
  } cases[] = {{"1..3,611", true}, {"0..9", true},  {"6??9", true}, {"343,345", true},
               {"1 2", false},     {"9..1", false}, {"5a", false}};
  for (const TCase& c : cases) {
    ui::TEntryField f;
    f.text = c.text;
    // Starts at a value that is neither result, so the check must set it both ways: 10 for a good
    // expression, 4 for a bad one.
    uint8_t code = 0;
    std::string message;
    EXPECT_EQ(ValidateAccountSetField(f, code, message), c.ok) << c.text;
    EXPECT_EQ(code, c.ok ? 10 : 4) << c.text;
    EXPECT_EQ(message, c.ok ? "" : std::string("Chyba v zadání množiny účtů"_kam)) << c.text;
  }
}

TEST_F(ReportConditionsTest, ReportDialogsStoreTheirAccountsAndTellHowTheyWereLeft) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.UctyKartyADenik = "";
  ins.UctyHlavniKniha = "5..6";
  // Each dialog uses up the keys queued just before it: F2 confirms, Esc cancels.
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditJournalReportConditions());
  EXPECT_EQ(ins.UctyKartyADenik.str(), "0..9") << "an empty field is stored as every account";
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditAccountCardConditions());
  Keys().Key(KeyF(2));
  // This dialog answers with a kind of result and not with true or false, because besides
  // cancelling it can be left by "Tisk" or "Export".
  EXPECT_EQ(EditLedgerReportConditions(), rdPrint);
  EXPECT_EQ(ins.UctyHlavniKniha.str(), "5..6");
}

TEST_F(ReportConditionsTest, TheOptionDialogChangesTheLedgerSettingsWhenConfirmed) {
  using namespace platform;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsTextHK = 0;
  ins.VysledekHK = 0;
  // From the account field to "Další podmínky" (behind "Tisk" and "Export"),
  // the first option switched on, "OK": back in the conditions, which Esc
  // leaves without a report; the option stays changed.
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  L(kKeySpace).L(KeyF(2)).L(kKeyEsc);
  EXPECT_EQ(EditLedgerReportConditions(), rdCancelled);
  // The option window stores its settings when it is itself confirmed. The Esc on the conditions
  // behind it comes too late to take them back.
  EXPECT_EQ(ins.InsTextHK, 1);
  EXPECT_EQ(ins.VysledekHK, 0);
  // Cancelled, the option dialog changes nothing; "Tisk" then prints.
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  // The space would switch the option from 1 back to 0; Esc drops that change, and F2 then
  // confirms the conditions.
  L(kKeySpace).L(kKeyEsc).L(KeyF(2));
  EXPECT_EQ(EditLedgerReportConditions(), rdPrint);
  EXPECT_EQ(ins.InsTextHK, 1);
}

TEST_F(ReportConditionsTest, NormalisationKeepsTheOptionPairsAndRangesConsistent) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The first pair: with InsHK_XXXXXX off, InsHK_Texty cannot stay on and is cleared.
  ins.InsHK_XXXXXX = 0;
  ins.InsHK_Texty = 1;
  // The second pair: with both off, the report switch is turned on, so that one of the two
  // remains.
  ins.InsSumSA_Line = 0;
  ins.ReportSwitches1535[0] = 0;
  ins.VyberFakt_Od10 = "";
  ins.VyberFakt_Do10 = "";
  ins.InsSA_IcoOd = "123";
  ins.InsSA_IcoDo = "45";
  NormalizeReportConditions();
  EXPECT_EQ(ins.InsHK_Texty, 0);
  EXPECT_EQ(ins.ReportSwitches1535[0], 1);
  // Empty invoice bounds open up to the full range, each in ten characters: the lower is 0 behind
  // blanks, the upper ten nines.
  EXPECT_EQ(ins.VyberFakt_Od10.str(), "         0");
  EXPECT_EQ(ins.VyberFakt_Do10.str(), "9999999999");
  EXPECT_EQ(ins.InsSA_IcoOd.str(), "00000123");
  // Both bounds are first filled with zeros to eight digits, so 45 becomes 00000045; that is below
  // 00000123 and is raised to it.
  EXPECT_EQ(ins.InsSA_IcoDo.str(), "00000123") << "an upper bound below the lower takes the lower";
}

TEST_F(ReportConditionsTest, TheSaldoDialogKeepsItsInvertedFlagAndNormalisesTheRanges) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The dialog shows this flag the other way round and turns it again when storing. Confirmed
  // untouched, it must come out as it went in; turning it only once would flip it with each use.
  ins.InsInpSumSaldo = 1;
  ins.UctySaldo = "";
  ins.SaldoDruh_Vy = 2;
  ins.InsSA_IcoOd = "77";
  ins.InsSA_IcoDo = "";
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditSaldoReportConditions(1));
  // Taken from the argument of the call, which is 1 here.
  EXPECT_EQ(ins.InsSaldoPodleICO, 1);
  EXPECT_EQ(ins.InsInpSumSaldo, 1) << "stored back inverted as it was";
  EXPECT_EQ(ins.UctySaldo.str(), "0..9");
  EXPECT_EQ(ins.SaldoDruh_Vy, 2);
  EXPECT_EQ(ins.InsSA_IcoOd.str(), "00000077");
  // An empty upper bound means no limit and becomes the highest number. It does not take the lower
  // bound, as one that is filled in but too small does.
  EXPECT_EQ(ins.InsSA_IcoDo.str(), "99999999");
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditSaldoReportConditions(0));
}

TEST_F(ReportConditionsTest, MonthlyCheckSettingsGoToTheRegisterOnlyWhenSaved) {
  shell::GlobalSettings().Saldo_ToleranceKurzMeny = 12.5;
  auto stored = [](std::string_view key) {
    codelists::OpenGlobalRegister();
    const std::string v =
        codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 0, "Ucetnictvi", key, "<none>", "");
    codelists::CloseGlobalRegister();
    return v;
  };
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditMonthlyCheckSettings());
  // The tolerance is already set in memory, but a cancelled dialog must not carry it into the
  // register.
  EXPECT_EQ(stored("Saldo_ToleranceKurzMeny"), "<none>");
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditMonthlyCheckSettings());
  // Stored as text with two decimals and a point: 12.5 becomes "12.50".
  EXPECT_EQ(stored("Saldo_ToleranceKurzMeny"), "12.50");
  EXPECT_THAT(stored("Saldo_PrepocitatMeny"), ::testing::AnyOf("0", "1"));
}

}  // namespace
// A foreign document language puts the chart-language check box above the
// accounts and makes the dialogs taller (the cards' options wider); the
// journal suspends the language. The box switches the foreign-language
// naming for the report; a cancelled dialog leaves the switch as it was.
TEST_F(ReportConditionsTest, AForeignDocumentLanguageOffersItsChartInTheDialogs) {
  using namespace platform;
  struct TShown {
    std::string title;
    int width, height;
    std::string screen;
  };
  std::vector<TShown> shown;
  // Notes each titled window and then opens it as usual. The screen is taken before the window is
  // drawn, so an entry shows what lay beneath: the one for the options holds the conditions
  // dialog.
  const THookScope windows(ui::TitledWindowHook, [&](ui::TWindow*& w, const ui::TDialogColors& c, int left, int top,
                                                     int right, int bottom, std::string_view title, bool header) {
    // Both edges belong to the window, hence the + 1 in width and height.
    shown.push_back({std::string(title), right - left + 1, bottom - top + 1, Screen()});
    ui::OpenTitledWindow(w, c, left, top, right, bottom, title, header);
  });
  auto sizes = [&shown] {
    std::vector<std::pair<int, int>> out;
    for (const TShown& s : shown) out.emplace_back(s.width, s.height);
    return out;
  };
  // Switches the foreign naming off even when an ASSERT leaves the test early, so that later tests
  // do not inherit it.
  struct TNamingOff {
    ~TNamingOff() { shell::Naming().ForeignLanguageMode = false; }
  } namingOff;
  shell::Naming().ForeignLanguageMode = false;
  // Without a language: "Tisk" at once.
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditAccountCardConditions());
  ASSERT_EQ(shown.size(), 1u);
  // The size of the card dialog without a foreign language is the measure for the dialogs that
  // follow.
  const auto [width, height] = sizes()[0];
  shown.clear();

  // From here to the end of the test the document language is a foreign one.
  const THookScope german(common::DocumentLanguageHook, [] { return uint8_t(1); });
  // The box ticked, over the account field and "Tisk" to "Další podmínky":
  // the option window opens over the conditions; both dialogs are left with Esc.
  Keys().Key(kKeySpace).Key(kKeyTab).Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  L(kKeyEsc).L(kKeyEsc);
  EXPECT_FALSE(EditAccountCardConditions());
  ASSERT_EQ(shown.size(), 2u);
  // The box adds three rows and leaves the width alone.
  EXPECT_EQ(sizes()[0], std::make_pair(width, height + 3));
  const std::string conditions = shown[1].screen;
  EXPECT_NE(conditions.find("Účtová osnova : německy"), std::string::npos) << conditions;
  // Found earlier in the screen text means higher up on the screen: the box stands above the
  // accounts.
  EXPECT_LT(conditions.find("Účtová osnova : německy"), conditions.find("Účty")) << conditions;
  EXPECT_EQ(shown[1].width - width, 51 - 70) << "the cards' options 51 wide, the conditions 70";
  EXPECT_FALSE(shell::Naming().ForeignLanguageMode) << "cancelled, the switch stays off";
  shown.clear();

  Keys().Key(kKeySpace).Key(KeyF(2));
  EXPECT_EQ(EditLedgerReportConditions(), rdPrint);
  EXPECT_TRUE(shell::Naming().ForeignLanguageMode) << "the report reads the chart of the language";
  // Put back by hand, so that the journal below starts with the switch off and any change would be
  // its own.
  shell::Naming().ForeignLanguageMode = false;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(sizes()[0], std::make_pair(width, height + 3));
  shown.clear();

  // The journal: no box, the first field is the accounts.
  Keys().Key(kKeySpace).Key(KeyF(2));
  EXPECT_TRUE(EditJournalReportConditions());
  EXPECT_FALSE(shell::Naming().ForeignLanguageMode);
  ASSERT_EQ(shown.size(), 1u);
  // The journal keeps the plain height although the language is still set.
  EXPECT_EQ(sizes()[0], std::make_pair(width, height));
  shown.clear();

  // The saldokonto: the box below the invoice range (accounts, "Vypsat",
  // the range), the dialog three rows taller.
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyTab).Key(kKeyTab).Key(kKeySpace).Key(KeyF(2));
  EXPECT_TRUE(EditSaldoReportConditions(0));
  EXPECT_TRUE(shell::Naming().ForeignLanguageMode);
  shell::Naming().ForeignLanguageMode = false;
  ASSERT_EQ(shown.size(), 1u);
  // That is height + 7: the dialog is four rows taller than the one for the cards (10 in place of
  // 6), and the box adds its three. Only the height is compared.
  EXPECT_EQ(sizes()[0].second, height - 6 + 10 + 3);
}

}  // namespace orb::ledger::test
