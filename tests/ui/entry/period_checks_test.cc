/*
 * Checks accounting periods written as "MM-YY", from completing a typed period and testing whether
 * it is closed to the field validators, dialogs and month lists built on those steps. Whether a
 * period is closed and whether closed data is protected are answered by hooks, and switches in
 * PeriodCheckState say which closings a check looks at. The current period in PeriodSettings
 * supplies the accounting year. Dialog tests queue their keys before the call, then look at the
 * returned value, the warnings collected by the fixture and the questions asked.
 */
#include "ui/entry/period_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ui/entry/entry_fixture.h"
#include "ui/entry/period_choice.h"
#include "ui/kit/kit_pick.h"
#include "common/periods.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyIns;
constexpr uint16_t kCtrlY = 0x1519;  // clears the field

// Fixes the clock at 15 May 2024, 9:30, and the current period at 05-24, so expected years, months
// and times in the tests are constants.
class PeriodChecksTest : public testing::EntryTest {
 protected:
  // The clock hook must be in place before InitDates, which sets up the dates from it. The current
  // period is assigned after InitPeriodSettings, as the initialization would otherwise replace it.
  void SetUp() override {
    EntryTest::SetUp();
    ResetPeriodChecks();
    SystemClockHook.Set([] { return TClockReading{2024, 5, 15, 9, 30, 0}; });
    InitDates();
    InitPeriodSettings();
    PeriodSettings.ucetniObdobi = "05-24";
    WarningHook.Set([this](std::string_view t) { warnings.push_back(std::string(t)); });
  }
  // The warning hook captures this fixture and must not outlive it. InitDates runs again once the
  // clock hook is gone, so that the fixed date does not stay behind for other tests.
  void TearDown() override {
    ResetPeriodChecks();
    ResetProgramHooks();
    InitPeriodSettings();
    SystemClockHook.Reset();
    InitDates();
    EntryTest::TearDown();
  }
  // A field as an entry screen hands it to its validation.
  static TEntryField Field(std::string text) {
    TEntryField f;
    f.picture = "99-99";
    f.text = std::move(text);
    return f;
  }
  // Makes the VAT closing test answer "closed" for one period. The period is captured by value
  // because the parameter is gone when the hook runs. A closed period is refused outright only
  // when protection is switched on as well.
  void CloseVat(std::string period) {
    PeriodCheckHooks().VatClosingTestA.Set([period](std::string_view p) { return p == period; });
  }
  // Texts as handed to the warning hook, still with their markup; PlainMessageText is applied
  // before searching them for words.
  std::vector<std::string> warnings;
};

// Status 0 accepts the period and 1 refuses its month. A blank year is filled in whole, while in a
// half-typed year the blank digit becomes 0 where it stands: "03- 4" gives 04 and "03-4 " gives
// 40. Months 13 and 14 need closingMonths, month 00 needs AllowBlankPeriod, and 15 is refused with
// either setting of closingMonths.
TEST_F(PeriodChecksTest, CompletePeriodYearFillsTheYearAndChecksTheMonth) {
  struct {
    const char* in;
    bool closingMonths, allowBlank;
    const char* out;
    uint8_t status;
  } cases[] = {
      {"03-  ", false, false, "03-24", 0},
      {"03- 4", false, false, "03-04", 0},
      {"03-4 ", false, false, "03-40", 0},
      {"12-23", false, false, "12-23", 0},
      {"13-24", false, false, "13-24", 1},
      {"13-24", true, false, "13-24", 0},
      {"14-24", true, false, "14-24", 0},
      {"15-24", true, false, "15-24", 1},
      {"15-24", false, false, "15-24", 1},
      {"00-24", false, false, "00-24", 1},
      {"00-24", false, true, "00-24", 0},
      {"00-  ", false, true, "00-00", 0},  // no month: the year is not taken from the date
  };
  for (const auto& c : cases) {
    // The switches are shared state read by the call, so both are set anew for each row.
    PeriodSettings.closingMonths = c.closingMonths;
    PeriodCheckState().AllowBlankPeriod = c.allowBlank;
    std::string p = c.in;
    EXPECT_EQ(CompletePeriodYear(p), c.status) << c.in;
    EXPECT_EQ(p, c.out) << c.in;
  }
}

// Status 4 needs three things together: the VAT test says the period is closed, CheckVatClosing is
// on, and the protection hook answers true. The steps below take away one at a time.
TEST_F(PeriodChecksTest, ClosedPeriodsAreRefusedOnlyUnderProtection) {
  CloseVat("05-24");
  std::string p = "05-24";
  PeriodCheckState().CheckVatClosing = true;
  EXPECT_EQ(CompletePeriodYear(p), 0);  // protection off: it passes
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  EXPECT_EQ(CompletePeriodYear(p), 4);
  PeriodCheckState().CheckVatClosing = false;
  EXPECT_EQ(CompletePeriodYear(p), 0);  // the check was not asked for
  p = "06-24";
  PeriodCheckState().CheckVatClosing = true;
  EXPECT_EQ(CompletePeriodYear(p), 0);
}

// The result reads the other way round from the name: true means the period is refused, false that
// work may go on.
TEST_F(PeriodChecksTest, CheckPeriodOpenWarnsOrAsks) {
  CloseVat("05-24");
  // Protected: refused with the warning.
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  EXPECT_TRUE(CheckPeriodOpenVat("05-24"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], ClosedPeriodMessage(1, "05-24", true));
  EXPECT_NE(PlainMessageText(warnings[0]).find("Období [05-2024] je již uzavřeno."), std::string::npos);
  EXPECT_NE(PlainMessageText(warnings[0]).find("Použijte jiné období."), std::string::npos);
  EXPECT_FALSE(CheckPeriodOpenVat("06-24"));

  // Unprotected: asked; refused only on No.
  PeriodCheckHooks().InsOznacVetyDphUza.Reset();
  // The answers are used in order: Yes lets the first call through, No makes the second one
  // refuse.
  ScriptAnswers({true, false});
  EXPECT_FALSE(CheckPeriodOpenVat("05-24"));
  // The question asks for a taller box through this variable. A scripted answer is taken without
  // drawing a box, so the value is still there to be seen.
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 1);
  EXPECT_TRUE(CheckPeriodOpenVat("05-24"));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  const std::string q = PlainMessageText(AskedQuestions()[0]);
  EXPECT_NE(q.find("Uzávěrka DPH"), std::string::npos) << q;
  EXPECT_NE(q.find("Ochrana dat je vypnuta.\nZasahujete do uzavřeného období.\nOpravdu chcete pokračovat?"),
            std::string::npos)
      << q;
  // Still the one warning from the protected call; the unprotected calls asked instead.
  EXPECT_EQ(warnings.size(), 1u);
}

// The hook builds the marker name from the current period, so the check has to put the period in
// question there for the call and restore the old one afterwards.
TEST_F(PeriodChecksTest, AccountingClosingIsAMarkerFile) {
  // The process number in the folder name keeps test runs at the same time apart.
  auto dir = std::filesystem::temp_directory_path() / ("uz_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "UZ0424.DIR");  // a folder does not count
  // The file is in lower case with its own extension, while the pattern is "UZ0324.*": the search
  // ignores case and accepts another extension.
  std::ofstream(dir / "uz0324.flg") << "x";
  const std::string base = dir.string() + "/";
  std::vector<std::string> askedFor;
  PeriodCheckHooks().AccountingClosingMarkerName.Set([&] {
    askedFor.push_back(PeriodSettings.ucetniObdobi);
    std::string p = PeriodSettings.ucetniObdobi;
    return base + "UZ" + p.substr(0, 2) + p.substr(3, 2) + ".*";
  });
  EXPECT_TRUE(IsClosedByAccounting("03-24"));
  EXPECT_FALSE(IsClosedByAccounting("04-24"));
  // Shows that the hook saw the period being asked about, not the current 05-24.
  EXPECT_EQ(askedFor, (std::vector<std::string>{"03-24", "04-24"}));
  EXPECT_EQ(PeriodSettings.ucetniObdobi, "05-24");  // put back

  PeriodCheckHooks().InsOznacVetyUcetUza.Set([] { return true; });
  EXPECT_TRUE(CheckPeriodOpen("03-24"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(PlainMessageText(warnings[0]).find("Účetní uzávěrka"), std::string::npos);

  // ResetDataProtectionState works out both flags for the current period, so the period must be
  // changed first. No VAT test is installed, hence the second flag stays false.
  PeriodSettings.ucetniObdobi = "03-24";
  ResetDataProtectionState();
  EXPECT_TRUE(PeriodCheckState().CurrentPeriodClosedByAccounting);
  EXPECT_FALSE(PeriodCheckState().CurrentPeriodClosedByVat);
  std::filesystem::remove_all(dir);
}

// The check at a save reads the marker as it stands now: a period closed
// since the document was begun is refused under protection, asked about
// without it; one the user knew closed at the start is not asked again
// without protection and still refused with it.
TEST_F(PeriodChecksTest, TheSaveCheckReadsTheClosingAsItStandsNow) {
  auto dir = std::filesystem::temp_directory_path() / ("uzs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string marker = (dir / "UZA_0524.TXT").string();
  // This hook gives the same full name whatever the period, so the presence of one file decides
  // the state.
  PeriodCheckHooks().AccountingClosingMarkerName.Set([&] { return marker; });
  struct {
    bool closedNow, closedAtStart, isProtected, answer;
    // Expected result: true means the save is stopped. For a period closed since the start and
    // unprotected, the answer decides: Yes gives false, No gives true, with one question in both
    // cases.
    bool refused;
    size_t warnings, questions;
  } cases[] = {
      {false, false, true, true, false, 0, 0}, {false, true, true, true, false, 0, 0},
      {true, false, true, true, true, 1, 0},   {true, true, true, true, true, 1, 0},
      {true, false, false, true, false, 0, 1}, {true, false, false, false, true, 0, 1},
      {true, true, false, false, false, 0, 0}, {false, false, false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    // Removed first, so that a marker made for an earlier row does not close the period in this
    // one.
    std::filesystem::remove(marker);
    if (c.closedNow) std::ofstream(marker) << "x";
    const bool isProtected = c.isProtected;
    PeriodCheckHooks().InsOznacVetyUcetUza.Set([isProtected] { return isProtected; });
    warnings.clear();
    if (c.questions) ScriptAnswers({c.answer});
    // Taken after the answers are scripted and compared as a difference, so questions from earlier
    // rows do not count.
    const size_t asked = AskedQuestions().size();
    const std::string at = std::to_string(&c - cases);
    EXPECT_EQ(CheckPeriodOpenAtSave("05-24", c.closedAtStart), c.refused) << at;
    ASSERT_EQ(warnings.size(), c.warnings) << at;
    if (c.warnings) {
      // The first argument picks the closing, 0 for accounting and 1 for VAT; the last picks the
      // refusal text (true) or the question (false).
      EXPECT_EQ(warnings[0], ClosedPeriodMessage(0, "05-24", true)) << at;
    }
    ASSERT_EQ(AskedQuestions().size() - asked, c.questions) << at;
    if (c.questions) {
      EXPECT_EQ(AskedQuestions().back(), ClosedPeriodMessage(0, "05-24", false)) << at;
    }
  }
  std::filesystem::remove_all(dir);
}

// Protection alone refuses nothing: without a hook naming a marker there is no closing to find.
TEST_F(PeriodChecksTest, NoMarkerNameMeansNothingIsClosed) {
  PeriodCheckHooks().InsOznacVetyUcetUza.Set([] { return true; });
  EXPECT_FALSE(IsClosedByAccounting("05-24"));
  EXPECT_FALSE(CheckPeriodOpen("05-24"));
  EXPECT_TRUE(warnings.empty());
}

// 04-24 is closed for VAT and protected, yet the plain validator and the one for accounting
// closing accept it. A period with month 00 is rewritten to "00-00" by the variants that allow it,
// even when a year was typed.
TEST_F(PeriodChecksTest, FieldValidationVariants) {
  CloseVat("04-24");
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  struct {
    TFieldValidateProc proc;
    const char* in;
    bool ok;
    // The code is set on success too, 4 or 10 in these rows, so it must not be read as an error
    // without the returned verdict.
    uint8_t code;
    const char* text;
    const char* message;  // plain, "" none
  } cases[] = {
      {ValidatePeriod, "03-  ", true, 4, "03-24", ""},
      {ValidatePeriod, "15-24", false, 4, "15-24", "Měsíc [15] je mimo povolený rozsah [1..12].\n"},
      {ValidatePeriod, "04-24", true, 4, "04-24", ""},
      {ValidatePeriodNotClosed, "04-24", false, 4, "04-24", "Období [04-2024] je již uzavřeno."},
      {ValidatePeriodNotClosedAcc, "04-24", true, 4, "04-24", ""},
      {ValidatePeriodOrZero, "0 -  ", true, 10, "00-00", ""},
      {ValidatePeriodOrZero, "00-24", true, 10, "00-00", ""},
      {ValidatePeriodOrBlank, "  -  ", true, 10, "00-00", ""},
      {ValidatePeriodOrZeroNotClosed, "04-24", false, 4, "04-24", "Použijte jiné období."},
  };
  for (const auto& c : cases) {
    TEntryField f = Field(c.in);
    uint8_t code = 0;
    std::string message;
    EXPECT_EQ(c.proc(f, code, message), c.ok) << c.in;
    EXPECT_EQ(code, c.code) << c.in;
    EXPECT_EQ(f.text, c.text) << c.in;
    if (*c.message) {
      EXPECT_NE(PlainMessageText(message).find(c.message), std::string::npos) << PlainMessageText(message);
    }
    // Every variant puts the switches back.
    EXPECT_FALSE(PeriodCheckState().CheckAccountingClosing || PeriodCheckState().CheckVatClosing ||
                 PeriodCheckState().AllowBlankPeriod || PeriodCheckState().AllowZeroMonth);
  }
}

TEST_F(PeriodChecksTest, AnEmptyPeriodOpensThePicker) {
  int opened = 0;
  bool vatFilesOpen = false;
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  // These two hooks must enclose the picker. The flag is checked inside the picker and again after
  // Esc, so a cancelled choice has to close the files too.
  PeriodCheckHooks().VatClosingOpenA.Set([&] { vatFilesOpen = true; });
  PeriodCheckHooks().VatClosingCloseA.Set([&] { vatFilesOpen = false; });
  // The picker's answer is read by reference, so the second validation gets the new value. 0
  // stands for Esc.
  int16_t answer = 0;
  PeriodPickerHook.Set([&] {
    ++opened;
    EXPECT_TRUE(vatFilesOpen);
    return answer;
  });
  TEntryField f = Field("00-00");
  uint8_t code = 0;
  std::string message;
  EXPECT_FALSE(ValidatePeriod(f, code, message));  // Esc in the picker
  // Code 10 goes with a silent refusal: the field error display shows no warning for it.
  EXPECT_EQ(code, 10);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(vatFilesOpen);
  // A period number is (year - 1900) * 100 + month, so 12406 is month 6 of 2024 and the field
  // receives "06-24".
  answer = 12406;
  EXPECT_TRUE(ValidatePeriod(f, code, message));
  EXPECT_EQ(f.text, "06-24");
  EXPECT_EQ(opened, 2);
}

TEST_F(PeriodChecksTest, PickerUsesTheChecks) {
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  CloseVat("04-24");
  PeriodSettings.ucetniObdobi = "05-24";
  EXPECT_EQ(CurrentPeriodNumber(), 12405);
  // 04-24 is closed and protected, but CheckVatClosing is off here. 12413 fails on its month, as
  // closing months are not enabled.
  EXPECT_TRUE(IsPeriodNumberUsable(12404));  // the closing checks are off outside a validation
  EXPECT_FALSE(IsPeriodNumberUsable(12413));
}

// The year comes from the current period, 05-24. Blank or out-of-year ends are moved to its
// limits, 01-24 and 14-24; a last period before the first is raised to the first.
TEST_F(PeriodChecksTest, NormalizePeriodRangeKeepsTheAccountingYear) {
  struct {
    const char *first, *last, *wantFirst, *wantLast;
  } cases[] = {
      {"03-24", "02-24", "03-24", "03-24"},  // last before first
      {"  -  ", "00-00", "01-24", "14-24"},  // blanks
      {"05-23", "03-25", "01-24", "14-24"},  // outside the year
      {"02-24", "11-24", "02-24", "11-24"},
  };
  for (const auto& c : cases) {
    TPeriodRange r{0, c.first, c.last};
    NormalizePeriodRange(r);
    EXPECT_EQ(r.first, c.wantFirst) << c.first << " " << c.last;
    EXPECT_EQ(r.last, c.wantLast) << c.first << " " << c.last;
  }
}

TEST_F(PeriodChecksTest, PeriodDialogRangeFollowsTheFirstPeriod) {
  // A full field moves on by itself.
  struct {
    // The second period takes the year of the first: after 11-23, a typed 12-24 ends as 12-23. A
    // typed 02-24 would become 02-23, which lies before the first, so it ends as 11-23.
    const char *typedFirst, *typedSecond, *second;
  } cases[] = {{"1123", "0224", "11-23"}, {"1123", "1224", "12-23"}, {"0324", "0524", "05-24"}};
  for (const auto& c : cases) {
    std::string first = "  -  ", second = "  -  ";
    Keys().Type(c.typedFirst).Type(c.typedSecond).Key(KeyF(2));
    EXPECT_TRUE(AskPeriodDialog(first, second, ValidatePeriod, "!Období"));
    // Typed digits turn into the stored form by putting the dash after the month: "1123" gives
    // "11-23".
    EXPECT_EQ(first, std::string(c.typedFirst).insert(2, "-"));
    EXPECT_EQ(second, c.second) << c.typedFirst << " " << c.typedSecond;
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

// The typed text reaches the caller's string on F2; Esc leaves it untouched, although the field
// was already full.
TEST_F(PeriodChecksTest, PeriodDialogEscKeepsTheValues) {
  std::string p = "05-24";
  Keys().Type("0624").Key(kKeyEsc);
  EXPECT_FALSE(AskPeriodWithCheck(p, "Zadejte období"));
  EXPECT_EQ(p, "05-24");
  Keys().Type("0624").Key(KeyF(2));
  EXPECT_TRUE(AskPeriodWithCheck(p, "Zadejte období"));
  EXPECT_EQ(p, "06-24");
}

TEST_F(PeriodChecksTest, PeriodDialogRefusesAClosedPeriodAndStaysInTheField) {
  CloseVat("04-24");
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  std::string p = "05-24";
  // The fourth digit of 0424 completes the field and sets off the validation, which refuses it.
  // The cursor stays, so Ctrl-Y clears that same field for 0624. Had the focus moved on, these
  // keys would land elsewhere.
  Keys().Type("0424").Key(kCtrlY).Type("0624").Key(KeyF(2));
  std::vector<uint8_t> codes;
  // Records the codes in place of the error display. It refers to a local vector and is therefore
  // removed at the end of the test.
  EntryErrorHook.Set([&](TEntryScreen&, uint8_t code, std::string_view) { codes.push_back(code); });
  EXPECT_TRUE(AskPeriodNotClosed(p, "Období"));
  EXPECT_EQ(p, "06-24");
  EXPECT_EQ(codes, std::vector<uint8_t>{4});
  EntryErrorHook.Reset();
}

// No administrator hook is installed, so the system date and time are not offered even though all
// four arguments are true, and neither setter may run.
TEST_F(PeriodChecksTest, TimeDataWithoutAdministratorLeavesTheSystemClock) {
  int systemCalls = 0;
  PeriodCheckHooks().SetSystemTime.Set([&](TTimeOfDay) {
    ++systemCalls;
    return true;
  });
  PeriodCheckHooks().SetSystemDate.Set([&](TDayNumber) {
    ++systemCalls;
    return true;
  });
  TDayNumber storedDate = 0;
  PeriodCheckHooks().StoreTimeData.Set([&](TDayNumber d, TTimeOfDay) { storedDate = d; });
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  // 0624 fills the period and moves on to the working date, where Ctrl-Y clears the preset before
  // the eight digits are typed.
  Keys().Type("0624").Key(kCtrlY).Type("03062024").Key(KeyF(2));
  AskTimeData(true, true, true, true);
  EXPECT_EQ(systemCalls, 0);
  // Only the period and the working date were offered for editing.
  for (const auto& h : hints) EXPECT_EQ(h.find("Systém"), std::string::npos) << h;
  // The loop above would pass with no hints at all, so the list must be shown to hold something.
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.front(), "Účetní období ve formátu  [MM-RR] ");
  EXPECT_EQ(PeriodSettings.ucetniObdobi, "06-24");
  EXPECT_EQ(WorkingDate(), DMYToDate(3, 6, 2024));
  EXPECT_EQ(storedDate, DMYToDate(3, 6, 2024));
  EXPECT_FALSE(PeriodCheckState().UzavreneObdobi);
  EXPECT_FALSE(PeriodSettings.closingMonths);
}

// The bottom row as the message line leaves it each time the focus moves: the
// field's format on a field, an empty line on a button.
TEST_F(PeriodChecksTest, TimeDataMessageLineFollowsTheFocus) {
  PeriodCheckHooks().UserIsAdministrator.Set([] { return true; });
  std::vector<std::string> lines;
  // Installing this hook takes the place of the normal output, so it writes the line itself before
  // reading row 25 back.
  MessageLineHook.Set([&](std::string_view t) {
    WriteMessageLine(t);
    std::string row = Row(25, 1, 80);
    // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the whole row
    // is erased and "" is recorded.
    row.erase(row.find_last_not_of(' ') + 1);
    lines.push_back(row);
  });
  Keys()
      .Key(platform::kKeyDown)
      .Key(platform::kKeyDown)
      .Key(platform::kKeyDown)
      .Key(platform::kKeyDown)
      .Key(platform::kKeyTab)
      .Key(platform::kKeyTab)
      .Key(platform::kKeyUp)
      .Key(kKeyEsc);
  AskTimeData(true, true, true, true);
  // Eight lines: one when the dialog opens and one for each of the seven moves. The closing Esc
  // adds none.
  const std::vector<std::string> expected = {
      "Účetní období ve formátu  [MM-RR]",
      "Účetní datum ve formátu [dd.mm.rr]",
      "Systémové datum ve formátu [dd.mm.rr]",
      "Systémový čas ve formátu [hh:mm:ss]",
      "",                                     // Down: OK
      "",                                     // Tab: Nastavení
      "",                                     // Tab: Zpět
      "Systémový čas ve formátu [hh:mm:ss]",  // Up: back to the last field
  };
  EXPECT_EQ(lines, expected);
}

// A setter that returns false stands for a system that refuses the change. This brings one warning
// but does not hold back the working date, which is stored independently of the system clock.
TEST_F(PeriodChecksTest, TimeDataRefusedBySystemSaysSoAndKeepsTheWorkingDate) {
  PeriodCheckHooks().UserIsAdministrator.Set([] { return true; });
  std::vector<TTimeOfDay> times;
  PeriodCheckHooks().SetSystemTime.Set([&](TTimeOfDay t) {
    times.push_back(t);
    return false;
  });
  // Enter leaves the period as it is and goes to the working date. The time is not edited, so the
  // setter receives the 9:30:00 of the fixed clock.
  Keys().Key(kKeyEnter).Key(kCtrlY).Type("03062024").Key(KeyF(2));
  AskTimeData(true, true, false, true);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0], HMSToTime(9, 30, 0));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(PlainMessageText(warnings[0]).find("Systém změnu nepovolil"), std::string::npos);
  EXPECT_EQ(WorkingDate(), DMYToDate(3, 6, 2024));
}

TEST_F(PeriodChecksTest, ChooseMonthsWithPlusMinusAndInsert) {
  // Entries are indexed by month number, 1 to 14. A locked month is passed over by "+".
  PeriodCheckState().MonthChoices[13].locked = 1;
  Keys().Key('+').Key(kKeyEnter);
  EXPECT_TRUE(ChooseMonths());
  for (int m = 1; m <= 14; ++m) EXPECT_EQ(PeriodCheckState().MonthChoices[size_t(m)].selected, m == 13 ? 0 : 1) << m;

  // Minus clears; Enter with nothing selected does not end; Ins toggles
  // the month under the cursor (05, the current one) and moves on.
  Keys().Key('-').Key(kKeyEnter).Key(kKeyIns).Key(kKeyIns).Key(kKeyEnter);
  EXPECT_TRUE(ChooseMonths());
  for (int m = 1; m <= 14; ++m)
    EXPECT_EQ(PeriodCheckState().MonthChoices[size_t(m)].selected, (m == 5 || m == 6) ? 1 : 0) << m;
  // No key is left over, so the first Enter was read and ignored because nothing was selected.
  EXPECT_EQ(Keys().Pending(), 0u);

  Keys().Key(kKeyEsc);
  EXPECT_FALSE(ChooseMonths());
  EXPECT_EQ(WindowCount(), 0);

  // A month kept out of "+" stays as it was; Ins still takes it.
  PeriodCheckState().MonthChoices = {};
  // Unlike locked, this flag holds the month back from "+" alone.
  PeriodCheckState().MonthChoices[14].keptOutOfAll = 1;
  Keys().Key('+').Key(kKeyEnter);
  EXPECT_TRUE(ChooseMonths());
  for (int m = 1; m <= 14; ++m) EXPECT_EQ(PeriodCheckState().MonthChoices[size_t(m)].selected, m == 14 ? 0 : 1) << m;
}

// With every month locked the list still waits for the user; nothing can be
// taken, Esc leaves it.
TEST_F(PeriodChecksTest, ChooseMonthsStandsWithEveryMonthLocked) {
  for (TMonthChoice& c : PeriodCheckState().MonthChoices) c.locked = 1;
  Keys().Key(kKeyIns).Key('+').Key(platform::kKeyDown).Key(kKeyEsc);
  EXPECT_FALSE(ChooseMonths());
  EXPECT_EQ(Keys().Pending(), 0u);
  // Month 5 is selected because the list preselects the current period when it opens, even if
  // locked; neither Ins nor "+" changed anything.
  for (int m = 1; m <= 14; ++m) EXPECT_EQ(PeriodCheckState().MonthChoices[size_t(m)].selected, m == 5 ? 1 : 0) << m;
  EXPECT_EQ(WindowCount(), 0);
}

// The periods of a fiscal year across two calendar years, in their order,
// each under its own year; the current one is selected and under the cursor.
TEST_F(PeriodChecksTest, PeriodEntriesShowEachItsOwnYearInTheirOrder) {
  PeriodSettings.ucetniObdobi = "08-24";
  std::vector<TPeriodChoiceEntry> entries;
  // Adding 100 and dropping the first digit gives two-digit months: 107 becomes "07".
  for (int m = 7; m <= 12; ++m) entries.push_back({std::to_string(100 + m).substr(1) + "-24"});
  for (int m = 1; m <= 6; ++m) entries.push_back({std::to_string(100 + m).substr(1) + "-25"});
  entries.push_back({"13-25"});
  entries.push_back({"14-25"});
  entries[3].locked = 1;  // 10-24: no data
  std::vector<std::string> rows;
  // Copies the 14 list rows at the first key read, before any key has changed the list.
  SetPickKeyReader([&] {
    if (rows.empty())
      for (int r = 5; r <= 18; ++r) rows.push_back(Row(r, 34, 11));
    return platform::ReadKeyWord();
  });
  // Down to 09-24, Ins takes it and moves on, past the locked 10-24, to
  // 11-24, which the second Ins takes.
  Keys().Key(platform::kKeyDown).Key(kKeyIns).Key(kKeyIns).Key(kKeyEnter);
  EXPECT_TRUE(ChoosePeriodEntries(entries));
  // The reader refers to the local rows, so it is removed before they go out of scope.
  SetPickKeyReader(nullptr);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0], "  07-2024  ");
  EXPECT_EQ(rows[1], "► 08-2024 √");
  EXPECT_EQ(rows[6], "  01-2025  ");
  EXPECT_EQ(rows[13], "  14-2025  ");
  std::vector<int> selected;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].selected) selected.push_back(int(i));
  // Index 1 is the preselected 08-24; 2 and 4 are the periods taken with Ins, with the locked
  // index 3 between them.
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 4}));
  PeriodSettings.ucetniObdobi = "05-24";
}

// F2 is pressed without editing, so the bounds 0 and 20 are brought to 1 and 14 by the dialog
// itself.
TEST_F(PeriodChecksTest, MonthRangeIsKeptInsideOneToFourteen) {
  PeriodCheckState().Mesic_Od = 0;
  PeriodCheckState().Mesic_Do = 20;
  Keys().Key(KeyF(2));
  EXPECT_TRUE(AskMonthRange("Rozsah"));
  EXPECT_EQ(PeriodCheckState().Mesic_Od, 1);
  EXPECT_EQ(PeriodCheckState().Mesic_Do, 14);
}

TEST_F(PeriodChecksTest, EditPeriodRangeOfTheYear) {
  TPeriodRange r;
  Keys().Key(KeyF(2));
  // Kind 2 presets the whole accounting year, closing months included, and the kind is kept in the
  // range.
  EXPECT_TRUE(EditPeriodRange("Rozsah", r, 2));
  EXPECT_EQ(r.first, "01-24");
  EXPECT_EQ(r.last, "14-24");
  EXPECT_EQ(r.kind, 2);
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(EditPeriodRange("Rozsah", r, 0));
  // Esc returns false but does not restore the range: it held 01-24 before the call and now has
  // the preset of kind 0, the current period. Callers must go by the result.
  EXPECT_EQ(r.first, "05-24");
}

}  // namespace
}  // namespace orb::ui
