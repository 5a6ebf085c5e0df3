// Zero-VAT types: the types offered in each VAT regime and the cycling of
// the type field, the texts of the four tables, the description window and
// forms, and the checks of a typed VAT rate against the rates in force.
#include "invoices/core/zero_vat.h"
#include "invoices/screens/zero_vat_screen.h"

#include <fstream>

#include "invoices_fixture.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class ZeroVatTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    Prepare({Setting("CZ", D(1, 1, 1995), 5, 22), Setting("CZ", D(1, 5, 2004), 5, 19)});
  }
  // The types the field steps through from type 0 until it is back at 0.
  static std::vector<int> Cycle(int step) {
    std::vector<int> seen;
    uint8_t type = 0;
    std::string text;
    do {
      ZeroVatTypeLabel(type, step, text);
      seen.push_back(type);
    } while (type != 0 && seen.size() < 30);
    return seen;
  }
};

TEST_F(ZeroVatTest, TheRegimeOfTheSelectedDateDecidesTheOfferedTypes) {
  // At start-up all fourteen are allowed.
  EXPECT_EQ(OfferedZeroVatTypes().size(), 14u);
  SelectVatRatesForDate(D(1, 4, 2004));
  SelectZeroVatTexts();
  EXPECT_EQ(Cycle(+1), (std::vector<int>{1, 3, 4, 5, 6, 0}));
  EXPECT_EQ(Cycle(-1), (std::vector<int>{6, 5, 4, 3, 1, 0}));
  SelectVatRatesForDate(D(1, 5, 2004));
  SelectZeroVatTexts();
  EXPECT_EQ(Cycle(+1), (std::vector<int>{1, 3, 11, 8, 12, 13, 9, 10, 7, 2, 4, 5, 6, 0}));
  // A type the old regime does not know steps into the offered ones.
  SelectVatRatesForDate(D(1, 4, 2004));
  SelectZeroVatTexts();
  uint8_t type = 11;
  std::string text;
  ZeroVatTypeLabel(type, +1, text);
  EXPECT_EQ(type, 0);
  // The label is cut to the field's width.
  ZeroVatTypeLabel(type, 0, text, 6);
  EXPECT_EQ(KamenickyToUtf8(text), "Není p");
}

TEST_F(ZeroVatTest, TextsByType) {
  struct TCase {
    int type;
    const char *text52, *text41, *text22, *text20, *label;
  };
  const TCase cases[] = {
      {0, "není předmětem daně z přidané hodnoty", "Není předmětem daně z přidané hodnoty", "není předmětem daně PH",
       "není předmětem daně", "Není předměte"},
      {8, "dodání zboží do jiného členského státu", "EU: dodání zboží", "EU:dodání zboží", "EU:dodání zboží",
       "EU:zboží"},
      {13, "třístranný obchod, dodavatel je prodávajícím", "EU: třístranný obchod,prodávající osoba",
       "EU:3sO prodávající", "EU:3sO prodávající", "EU:3sO prodav"},
      {14, "", "", "", "", ""},
      {100, "", "", "základní sazba", "základní sazba", ""},
      {101, "", "", "snížená sazba", "snížená sazba", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string t52 = GetNotSubjectToVatText(c.type);
    EXPECT_EQ(t52.size(), 52u);
    EXPECT_EQ(common::TrimText(KamenickyToUtf8(t52)), c.text52);
    const std::string t41 = ZeroVatTypeShortText(c.type);
    EXPECT_EQ(common::TrimText(KamenickyToUtf8(t41)), c.text41);
    EXPECT_EQ(common::TrimText(KamenickyToUtf8(GetZeroVatReasonText(c.type, 0))), c.text22);
    EXPECT_EQ(KamenickyToUtf8(ZeroVatTypeText20(c.type)), c.text20);
    EXPECT_EQ(KamenickyToUtf8(ZeroVatTypeLabelText(c.type)), c.label);
  }
  EXPECT_EQ(ZeroVatTypeShortText(20), std::string(41, ' '));
  EXPECT_EQ(GetZeroVatReasonText(20, 0), std::string(22, ' '));
  // A line with a rate: the reduced or the basic text by the rate (the
  // current reduced rate is the limit while the installation sets none).
  SelectVatRatesForDate(D(1, 5, 2004));
  EXPECT_EQ(KamenickyToUtf8(GetZeroVatReasonText(3, 5)), "snížená sazba");
  EXPECT_EQ(KamenickyToUtf8(GetZeroVatReasonText(3, 19)), "základní sazba");
  VatSettings().ReducedRateLimit = 10;
  EXPECT_EQ(KamenickyToUtf8(GetZeroVatReasonText(3, 9)), "snížená sazba");
  // The old regime's texts.
  EXPECT_EQ(KamenickyToUtf8(GetVatExemptKindText(4)), "vývoz zboží");
  EXPECT_EQ(GetVatExemptKindText(8), "");
}

TEST_F(ZeroVatTest, TheDescriptionWindowFollowsTheField) {
  SelectVatRatesForDate(D(1, 4, 2004));
  SelectZeroVatTexts();
  EXPECT_EQ(PickZeroVatType(3), 0);
  ASSERT_NE(ZeroVatWindowState().Window, nullptr);
  EXPECT_EQ(ZeroVatWindowState().DescriptionForm, "DPH_TEXT.F03");
  const std::string s = Screen();
  EXPECT_THAT(s, HasSubstr(" Typ pro nulové DPH "));
  EXPECT_THAT(s, HasSubstr(" F1-Popis "));
  // The six types of the old regime, one a row in the offered order.
  EXPECT_THAT(Row(5), HasSubstr(" Není předmětem daně z přidané hodnoty"));
  EXPECT_THAT(Row(7), HasSubstr(" Plnění nepodléhá dani"));
  EXPECT_THAT(Row(10), HasSubstr(" Přeprava a služby vázané vývoz a dovoz"));
  EXPECT_THAT(Row(11), HasSubstr("F1-Popis"));
  uint8_t type = 3;
  std::string text;
  ZeroVatTypeLabel(type, +1, text);
  EXPECT_EQ(ZeroVatWindowState().DescriptionForm, "DPH_TEXT.F04");
  ReleaseZeroVatTypeTexts();
  EXPECT_EQ(ZeroVatWindowState().Window, nullptr);
  EXPECT_EQ(ZeroVatWindowState().DescriptionForm, "");
  EXPECT_THAT(Screen(), ::testing::Not(HasSubstr("Typ pro nulové DPH")));
}

TEST_F(ZeroVatTest, TheDescriptionFormOrTheTypesOwnText) {
  ShowZeroVatTypeDescription(8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(common::TrimText(reports[0]), "dodání zboží do jiného členského státu");
  const std::string forms = shell::GetFormsFolder();
  std::ofstream(shell::NativePath(forms + "DPH_TEXT.F08"), std::ios::binary) << "Dodani zbozi\r\nosobe s DIC\r\n";
  ShowZeroVatTypeDescription(8);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_THAT(reports[1], HasSubstr("Dodani zbozi"));
  EXPECT_THAT(reports[1], HasSubstr("osobe s DIC"));
}

TEST_F(ZeroVatTest, ALineRateIsKeptOrReplaced) {
  SelectVatRatesForDate(D(1, 5, 2004));
  struct TCase {
    double rate;
    bool kept;
    double after;
  };
  const TCase cases[] = {
      {19.5, true, 19.5}, {19, true, 19},  {5, true, 5},    {0, true, 0},
      {0.5, true, 0.5},   {10, false, 19}, {22, false, 19}, {3, false, 5},
  };
  for (const TCase& c : cases) {
    double r = c.rate;
    EXPECT_EQ(NormalizeLineVatRate(r), c.kept) << c.rate;
    EXPECT_EQ(r, c.after) << c.rate;
  }
}

TEST_F(ZeroVatTest, ATypedRateNotInForceIsReportedAndReplaced) {
  SelectVatRatesForDate(D(1, 5, 2004));
  TReal48 rate(22.0);
  ui::LastEntryCommand() = 38;
  EXPECT_FALSE(CheckVatRateAllowed(rate));
  EXPECT_EQ(double(rate), 19);
  EXPECT_EQ(ui::LastEntryCommand(), 0);  // the field stays
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Sazby DPH platné od 01.05.2004"));
  EXPECT_THAT(warnings[0], HasSubstr("Povolené hodnoty: 0%, 5%, 19%."));
  // The rates in force, zero, and leaving without validation pass quietly.
  for (double ok : {19.0, 5.0, 0.0}) {
    TReal48 r(ok);
    EXPECT_TRUE(CheckVatRateAllowed(r));
  }
  ui::LastEntryCommand() = ui::ecCancel;
  TReal48 r(22.0);
  EXPECT_TRUE(CheckVatRateAllowed(r));
  EXPECT_EQ(double(r), 22);
  EXPECT_EQ(warnings.size(), 1u);
  // 19.5 is warned about but stays (integer part 19).
  ui::LastEntryCommand() = 38;
  TReal48 half(19.5);
  EXPECT_TRUE(CheckVatRateAllowed(half));
  EXPECT_EQ(double(half), 19.5);
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace orb::invoices::test
