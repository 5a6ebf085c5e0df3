/*
 * Checks the rules behind the saldokonto entry form, its list and its commands by calling the
 * functions directly, with no keys typed. Form edits, field protection, the confirm check and the
 * list lines work on a record in memory, while the overwrite warning and the recorded corrections
 * need files. Report texts are gathered in a vector, which the command tests read to see why
 * something was refused. The mark totals, the closed-period flag and the recompute setting live
 * outside the fixture object, so they have to be set or reset around the tests.
 */
#include "receivables/screens/saldo_browse.h"

#include <gtest/gtest.h>

#include "receivables/saldo_fixture.h"
#include "records/shell/global_settings.h"
#include "ui/entry/period_checks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

class SaldoBrowseTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    ResetSaldoMarkTotals();
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    // Clearing the shared flag here covers a test that ends before its own reset.
    common::PeriodCheckState().CurrentPeriodClosedByAccounting = false;
    ResetSaldoMarkTotals();
    TSaldoTest::TearDown();
  }
  // The setting is kept as text and stays in force until it is set again, so the form test sets it
  // for every case.
  static void SetRecompute(bool on) {
    shell::GlobalSettings().Values["Ucetnictvi/Saldo_PrepocitatMeny"] = on ? "1" : "0";
  }
  std::vector<std::string> reports;
};

// Typing into the form, one field after the other.
struct TEdit {
  int field;
  double value;
};

TEST_F(SaldoBrowseTest, EntryFormNetsTheSidesAndComputesTheMissingAmount) {
  struct Case {
    const char* name;
    bool recompute;
    std::vector<TEdit> edits;
    double md, dal, foreignMd, foreignDal;
  };
  // The sides are netted onto the larger one: 100 against 30 leaves 70. With the switch on, rate
  // times foreign amount gives the home amount, 25.5 x 10 = 255, and a home amount typed
  // afterwards changes the foreign one, 300 / 25.5 = 11.76 after rounding. With it off, MD stays
  // 0.
  const Case cases[] = {
      {"MD 100 then DAL 30", false, {{sffMd, 100}, {sffDal, 30}}, 70, 0, 0, 0},
      {"DAL 100 then MD 30", false, {{sffDal, 100}, {sffMd, 30}}, 0, 70, 0, 0},
      {"rate then foreign MD", true, {{sffRate, 25.5}, {sffForeignMd, 10}}, 255, 0, 10, 0},
      {"then MD 300", true, {{sffRate, 25.5}, {sffForeignMd, 10}, {sffMd, 300}}, 300, 0, 11.76, 0},
      {"foreign DAL then rate", true, {{sffForeignDal, 4}, {sffRate, 25.5}}, 0, 102, 0, 4},
      {"switch off", false, {{sffRate, 25.5}, {sffForeignMd, 10}}, 0, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SetRecompute(c.recompute);
    TSaldoRecord r = Entry("315000", "1", "1", 'O', 0, 0);
    r.CM_KOD.Assign("USD");
    for (const TEdit& e : c.edits) {
      // The value goes into the record first, because ApplySaldoFieldEdit is told only which field
      // changed. Each call builds on the result of the one before, so the order of the edits
      // matters.
      switch (e.field) {
        case sffMd: r.MD = e.value; break;
        case sffDal: r.DAL = e.value; break;
        case sffForeignMd: r.CM_MADATI = e.value; break;
        case sffForeignDal: r.CM_DAL = e.value; break;
        case sffRate: r.CM_KURZ = e.value; break;
      }
      ApplySaldoFieldEdit(r, e.field, true);
    }
    EXPECT_DOUBLE_EQ(Md(r), c.md) << c.name;
    EXPECT_DOUBLE_EQ(Dal(r), c.dal) << c.name;
    // The tolerance is far finer than a cent: an unrounded 11.7647 would not pass.
    EXPECT_NEAR(double(r.CM_MADATI), c.foreignMd, 1e-9) << c.name;
    EXPECT_NEAR(double(r.CM_DAL), c.foreignDal, 1e-9) << c.name;
  }
}

TEST_F(SaldoBrowseTest, FieldProtectionFollowsTheKindAndTheEntry) {
  // A turnover of the month in the corrections list: every field protected.
  TSaldoRecord monthly = Entry("315000", "1", "1", 'B', 100, 0);
  monthly.CM_KOD.Assign("USD");
  monthly.CM_KURZ = 25;
  for (bool p : SaldoFieldProtection(monthly, sfkCorrections)) EXPECT_TRUE(p);

  // The same entry carried over: editable but for the carried-over flag, the
  // DAL side of the foreign amount (an MD entry) and the shown fields.
  TSaldoRecord carried = monthly;
  // The carried-over flag is the only difference from the record above, so it alone opens the
  // fields.
  carried.Prenos = 1;
  const TSaldoProtection p = SaldoFieldProtection(carried, sfkCorrections);
  EXPECT_FALSE(p[sffAccount]);
  EXPECT_FALSE(p[sffMd]);
  EXPECT_FALSE(p[sffRate]);
  EXPECT_FALSE(p[sffCurrency]);
  EXPECT_FALSE(p[sffForeignMd]);
  EXPECT_TRUE(p[sffForeignDal]);
  EXPECT_TRUE(p[sffCarried]);
  EXPECT_TRUE(p[sffAccountName]);
  // In the monthly data the carried-over flag itself can be edited.
  EXPECT_FALSE(SaldoFieldProtection(carried, sfkMonthlyData)[sffCarried]);

  // Home currency on an account outside the foreign set.
  TSaldoRecord home = Entry("311000", "1", "1", 'O', 100, 0);
  NormalizeSaldoRecord(home);
  const TSaldoProtection h = SaldoFieldProtection(home, sfkMonthlyData);
  EXPECT_TRUE(h[sffRate]);
  EXPECT_TRUE(h[sffCurrency]);
  EXPECT_TRUE(h[sffForeignMd]);
  EXPECT_FALSE(h[sffMd]);
}

TEST_F(SaldoBrowseTest, ConfirmChecksInTheirOrder) {
  struct Case {
    const char* account;
    const char* invoice;
    const char* document;
    double md;
    int field;
    const char* message;
  };
  // Each row spoils one field and leaves the later ones valid. An empty account is reported as
  // empty, not as one outside the saldokonto, so the emptiness check comes first. -1 with an empty
  // message means that the entry passes.
  const Case cases[] = {
      {"", "1", "1", 5, sffAccount, "Údaj [SuAu] nesmí být nulový."},
      {"501000", "1", "1", 5, sffAccount, "Účet [501000] nusí být saldokontní."},
      {"311000", "", "1", 5, sffInvoice, "Údaj [Faktura] nesmí být nulový."},
      {"311000", "1", "", 5, sffDocument, "Údaj [Doklad] nesmí být nulový."},
      {"311000", "1", "1", 0, sffMd, "Údaj [MD-DAL] nesmí být nulový."},
      {"311000", "1", "1", 5, -1, ""},
  };
  for (const Case& c : cases) {
    TSaldoRecord r = Entry(c.account, c.invoice, c.document, 'O', c.md, 0);
    std::string message;
    EXPECT_EQ(CheckSaldoEntry(r, message), c.field) << c.account;
    EXPECT_EQ(PlainMessageText(message), c.message) << c.account;
  }
}

TEST_F(SaldoBrowseTest, RunningTotalsOfTheMarkedEntries) {
  const TSaldoRecord a = Entry("311000", "1", "1", 'O', 100, 0), b = Entry("311000", "2", "1", 'O', 50, 0),
                     c = Entry("311000", "3", "1", 'B', 0, 30);
  CountSaldoMark(a, true);
  CountSaldoMark(b, true);
  CountSaldoMark(c, true);
  EXPECT_EQ(SaldoMarkTotalsText(), "  3x         150.00MD         30.00DAL ");
  // Unmarking takes the 50 off again: 150 - 50 = 100 on MD, with DAL unchanged.
  CountSaldoMark(b, false);
  EXPECT_EQ(SaldoMarkTotals().Count, 2);
  EXPECT_DOUBLE_EQ(SaldoMarkTotals().Md, 100);
  EXPECT_DOUBLE_EQ(SaldoMarkTotals().Dal, 30);
}

TEST_F(SaldoBrowseTest, ListLineByKeyAndMark) {
  TSaldoRecord r = Entry("311000", "2024001", "77", 'O', 1500, 0, common::DMYToDate(15, 3, 2024));
  r.TEXT.Assign("dodavka");
  r.ICO.Assign("12345678");
  NormalizeSaldoRecord(r);
  const std::string tail = "O 15.03.24      1,500.00          0.00 dodavka";
  // 26 is the width of the part whose order depends on the key: account, invoice, document and the
  // flag character. Key 4 puts the company number and a space in front, 9 more, hence 35 below.
  EXPECT_EQ(SaldoListLine(r, 1).substr(0, 26 + tail.size()), "311000    2024001     77 \xff" + tail);
  EXPECT_EQ(SaldoListLine(r, 2).substr(0, 26), "   2024001 311000     77 \xff");
  EXPECT_EQ(SaldoListLine(r, 4).substr(0, 35), "12345678 311000    2024001     77 \xff");
  EXPECT_EQ(SaldoListLine(r, 7).substr(0, 5), "CZK 3");
  // With key 3 the flag character leads the line. The flags are then added one by one without
  // clearing the earlier ones, which shows their precedence: Correction over Corrected over
  // Prenos.
  EXPECT_EQ(SaldoListLine(r, 3).substr(0, 2), "\xffO");
  r.Prenos = 1;
  EXPECT_EQ(SaldoListLine(r, 3)[0], ' ');
  r.Corrected = 1;
  EXPECT_EQ(SaldoListLine(r, 3)[0], '*');
  r.Correction = 1;
  EXPECT_EQ(SaldoListLine(r, 3)[0], '\xfe');
  EXPECT_EQ(SaldoColumnHeader(2).substr(0, 28), "    FAKTURA   SUAU DOKLAD T ");
  EXPECT_EQ(SaldoColumnHeader(1).size(), 132u);
}

TEST_F(SaldoBrowseTest, CommandsByKind) {
  const TSaldoRecord monthly = Entry("311000", "1", "1", 'B', 100, 0);
  TSaldoRecord carried = monthly;
  carried.Prenos = 1;

  // The balance-day differences are read-only.
  EXPECT_FALSE(SaldoCommandAllowed(sfkExchangeDiffs, 36, carried));
  EXPECT_TRUE(SaldoCommandAllowed(sfkExchangeDiffs, 41, carried));
  // The allowed command added no report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Nelze upravovat záznamy kurzových rozdílů."), std::string::npos);

  // The corrections list: a turnover of the month is refused, a new entry not.
  EXPECT_FALSE(SaldoCommandAllowed(sfkCorrections, 40, monthly));
  EXPECT_NE(reports.back().find("Nelze upravovat záznamy z aktuálního období."), std::string::npos);
  EXPECT_TRUE(SaldoCommandAllowed(sfkCorrections, 35, monthly));
  EXPECT_TRUE(SaldoCommandAllowed(sfkCorrections, 36, carried));
  // ... and nothing while the period is closed.
  common::PeriodCheckState().CurrentPeriodClosedByAccounting = true;
  // The closed period also stops command 35, which was allowed just before.
  EXPECT_FALSE(SaldoCommandAllowed(sfkCorrections, 35, carried));
  EXPECT_NE(reports.back().find("Období [03-2024] je uzavřeno."), std::string::npos) << reports.back();
  common::PeriodCheckState().CurrentPeriodClosedByAccounting = false;

  // A save records the correction in the correction file when the image
  // changed: a changed entry as the unedited one negated and the saved one
  // (replacements), a new entry as an addition.
  TSaldoRecord changed = carried;
  changed.MD = 90;
  OpenCorrectionFile();
  RecordSavedSaldoCorrection(carried, carried, false);
  EXPECT_TRUE(StoredCorrections().empty());
  // The first call stores the 100 negated and the 90; the second, for a new entry, stores just the
  // 90 and not the unedited image. That makes three.
  RecordSavedSaldoCorrection(carried, changed, false);
  RecordSavedSaldoCorrection(carried, changed, true);
  const auto corrections = StoredCorrections();
  ASSERT_EQ(corrections.size(), 3u);
  EXPECT_EQ(corrections[0].kind, 2);
  EXPECT_DOUBLE_EQ(Md(corrections[0].entry), -Md(carried));
  EXPECT_EQ(corrections[1].kind, 2);
  EXPECT_DOUBLE_EQ(Md(corrections[1].entry), 90);
  EXPECT_EQ(corrections[2].kind, 1);
  EXPECT_DOUBLE_EQ(Md(corrections[2].entry), 90);
}

TEST_F(SaldoBrowseTest, OverwriteWarningOncePerOpenWhenTheInitialStateExists) {
  WriteSaldoFile(PeriodSaldo(), {Entry("311000", "1", "1", 'O', 100, 0)});
  // The file has no entries: that it exists is enough for the warning.
  WriteSaldoFile(InitialState(), {});
  for (int open = 0; open < 2; ++open) {
    ASSERT_TRUE(OpenSaldo());
    // The warning does not block the command. Two commands in each of two openings give two
    // reports, not four, because opening the saldokonto again makes the warning due once more.
    EXPECT_TRUE(SaldoCommandAllowed(sfkMonthlyData, 36, Entry("311000", "1", "1", 'O', 100, 0)));
    EXPECT_TRUE(SaldoCommandAllowed(sfkMonthlyData, 35, Entry("311000", "1", "1", 'O', 100, 0)));
    CloseSaldo();
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("který je právě otevřen bude zpracováním přepsán."), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Saldokonto-Neúčetní opravy"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace orb::receivables
