// The checks of an issued invoice's revenue posting: the customer account,
// the account and required dimensions of the lines with an amount, the
// amounts of lines brought from the trade documents, the header balance,
// the field to return to and what the buffers keep.
#include <gtest/gtest.h>

#include <functional>

#include "revenue_fixture.h"
#include "records/shell/global_settings.h"
#include "trade/books/revenue_posting_checks.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;

// Tests whether an invoice is judged fit for posting and whether a refusal names the right place.
// Doc makes an invoice that passes; a test then changes it or the installation record and calls
// CheckIssuedInvoicePosting, which returns the verdict with line, field and message. That check
// also writes into the document it is given, so the table makes a new one for each case.
// CheckIssuedInvoiceBeforePosting gives the same kind of verdict and shows the message as a
// warning.
class TRevenueChecksTest : public test::TRevenueTest {
 protected:
  // An invoice of 1210.00: lines of 600 and 400 on 602000, VAT 210.
  static invoices::TOpenTradeDocument Doc() {
    invoices::TOpenTradeDocument d;
    TTradeDocumentHeader& h = HeaderOf(d.Header);
    h.CISLOFA = " 240100001";
    h.SUAUODBE = "311000";
    // The total equals lines plus VAT, 600 + 400 + 210; a case that changes one amount must make
    // up for it elsewhere or it upsets the balance.
    h.FAKTUKCS = 1210.0;
    h.DPH_23PR = 210.0;
    h.POCRADK = 2;
    for (int i = 0; i < 2; ++i) {
      d.Lines[size_t(i)].SUAU = "602000";
      d.Lines[size_t(i)].ZAVSTRED = "10";
      d.Lines[size_t(i)].VYKON = "1";
    }
    d.Lines[0].KCS = 600.0;
    d.Lines[1].KCS = 400.0;
    return d;
  }
};

TEST_F(TRevenueChecksTest, TableOfFailuresAndPasses) {
  struct Case {
    const char* what;
    uint8_t module = kModuleRevenuePosting;
    std::function<void(invoices::TOpenTradeDocument&, shell::TInstallationRecord&)> change;
    bool existing = false;
    // A failure at 0 belongs to the header, from 1 up to an invoice line.
    int line = -1;  // -1 passes
    int field = 0;
    const char* message = "";
  };
  const Case cases[] = {
      {"a balanced invoice passes", kModuleRevenuePosting, [](auto&, auto&) {}},
      {"module 5 without customer account", kModuleRevenuePosting,
       [](auto& d, auto&) {
         HeaderOf(d.Header).SUAUODBE = "";
         d.Lines[0].SUAU = "";  // never looked at
       },
       false, 0, -1, "Údaj <SuAu> odběratele je povinný !"},
      {"module 0 without customer account passes while invoices are not posted when issued", kModuleIssuedInvoices,
       [](auto& d, auto&) { HeaderOf(d.Header).SUAUODBE = "0"; }},
      {"module 0 without customer account with posting when issued", kModuleIssuedInvoices,
       [](auto& d, auto& ir) {
         HeaderOf(d.Header).SUAUODBE = "";
         // With this switch on, module 0 asks for the customer account as module 5 does.
         ir.AutUctovatVystFakt = 1;
       },
       false, 0, -1, "odběratele je povinný"},
      {"line 2 without account", kModuleRevenuePosting, [](auto& d, auto&) { d.Lines[1].SUAU = ""; }, false, 2,
       12 + rpAccount, "Chybí ÚČET !"},
      {"revenue line without cost centre, centre required", kModuleRevenuePosting,
       [](auto& d, auto& ir) {
         ir.PovinyStred = 1;
         d.Lines[1].ZAVSTRED = "";
       },
       false, 2, 12 + rpCentre, "Chybí"},
      {"revenue line without cost centre, centre not required", kModuleRevenuePosting,
       [](auto& d, auto&) { d.Lines[1].ZAVSTRED = ""; }},
      {"revenue line without performance, performance required", kModuleRevenuePosting,
       [](auto& d, auto& ir) {
         ir.PovinyVykon = 1;
         // A code of "0" counts as missing, like an empty one.
         d.Lines[0].VYKON = "0";
       },
       false, 1, rpPerformance, "Chybí"},
      {"balance-sheet line without cost centre", kModuleRevenuePosting,
       [](auto& d, auto& ir) {
         ir.PovinyStred = 1;
         // 324000 lies outside the profit and loss classes 5 and 6, so the required centre is not
         // asked for.
         d.Lines[1].SUAU = "324000";
         d.Lines[1].ZAVSTRED = "";
       }},
      {"checks off pass a line without cost centre", kModuleRevenuePosting,
       [](auto& d, auto& ir) {
         ir.PovinyStred = 1;
         ir.ZakazKontrolyUctovani = 1;
         d.Lines[1].ZAVSTRED = "";
         d.Lines[1].SUAU = "";
       }},
      {"total 1210.50 against lines 1000 + VAT 210", kModuleRevenuePosting,
       [](auto& d, auto&) { HeaderOf(d.Header).FAKTUKCS = 1210.5; }, false, 0, rpAmount,
       "Rozdíl mezi součtem za řádky a hlavičkou dokladu je [0.50]."},
      {"rounding difference closes the balance", kModuleRevenuePosting,
       [](auto& d, auto&) {
         HeaderOf(d.Header).FAKTUKCS = 1210.5;
         // The rounding difference counts with the lines: 1000 + 210 + 0.50 = 1210.50.
         HeaderOf(d.Header).ROZDILFAKT = 0.5;
       }},
      {"a line from the trade documents without its amount", kModuleRevenuePosting,
       [](auto& d, auto&) {
         d.Lines[1].KCS = 0.0;
         d.Lines[0].KCS = 1000.0;
       },
       true, 2, 12 + rpAmount, "Chybí zaúčtovávaná částka."},
      {"the same line of an invoice entered for posting", kModuleRevenuePosting,
       [](auto& d, auto&) {
         d.Lines[1].KCS = 0.0;
         d.Lines[0].KCS = 1000.0;
         // Only TYPFAKT differs from the case above, and it turns the failure into a pass.
         HeaderOf(d.Header).TYPFAKT = 2;
       },
       true},
      {"cash sales pass", kModuleCashSales, [](auto& d, auto&) { HeaderOf(d.Header).FAKTUKCS = 5.0; }},
      {"offers pass", kModuleOffers, [](auto& d, auto&) { HeaderOf(d.Header).SUAUODBE = ""; }},
      {"costing passes", kModuleCosting, [](auto& d, auto&) { d.Lines[0].SUAU = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases change the shared installation record; without the reset a centre required by one
    // would stay required in the next.
    shell::ResetInstallationState();
    invoices::TOpenTradeDocument d = Doc();
    c.change(d, shell::InstallationRecord());
    const TRevenuePostingCheck r = CheckIssuedInvoicePosting(d, c.module, true, c.existing);
    EXPECT_EQ(r.ok, c.line < 0);
    // A passing case has no place or message to compare.
    if (c.line < 0) continue;
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.field, c.field);
    EXPECT_THAT(PlainMessageText(r.message), HasSubstr(c.message));
  }
}

TEST_F(TRevenueChecksTest, PostedMarkAndAlignedCodesStayWhateverTheAnswer) {
  invoices::TOpenTradeDocument d = Doc();
  d.Lines[0].ZAKAZKA = "7";
  d.Lines[0].ZAVSTRED = "12";
  d.Lines[1].SUAU = "";  // fails at line 2
  EXPECT_FALSE(CheckIssuedInvoicePosting(d, kModuleRevenuePosting, true, false).ok);
  EXPECT_EQ(HeaderOf(d.Header).LIKVI143, 1);
  EXPECT_EQ(d.Lines[0].ZAKAZKA.str(), "   7");
  EXPECT_EQ(d.Lines[0].ZAVSTRED.str(), "   12");

  // A first line without an amount clears the mark.
  invoices::TOpenTradeDocument empty = Doc();
  // Starting from a set mark proves that the check clears it, not merely that it was never set.
  HeaderOf(empty.Header).LIKVI143 = 1;
  empty.Lines[0].KCS = 0.0;
  empty.Lines[1].KCS = 1000.0;
  EXPECT_TRUE(CheckIssuedInvoicePosting(empty, kModuleRevenuePosting, true, false).ok);
  EXPECT_EQ(HeaderOf(empty.Header).LIKVI143, 0);

  // With the checks off the mark is left as it was.
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  HeaderOf(empty.Header).LIKVI143 = 1;
  EXPECT_TRUE(CheckIssuedInvoicePosting(empty, kModuleRevenuePosting, true, false).ok);
  EXPECT_EQ(HeaderOf(empty.Header).LIKVI143, 1);
}

TEST_F(TRevenueChecksTest, ZeroRevenueRuleOfTheRegister) {
  // 0.004 counts as no amount unless NulovaTrzba_RadkuFa is 1.
  invoices::TOpenTradeDocument d = Doc();
  HeaderOf(d.Header).FAKTUKCS = 1210.0;
  // The third line is checked although POCRADK is 2. It has no account, which matters only once
  // its amount counts as one.
  d.Lines[2].KCS = 0.004;
  d.Lines[2].SUAU = "";
  EXPECT_TRUE(CheckIssuedInvoicePosting(d, kModuleRevenuePosting, true, false).ok);
  shell::GlobalSettings().Values["FGlobal/NulovaTrzba_RadkuFa"] = "1";
  const TRevenuePostingCheck r = CheckIssuedInvoicePosting(d, kModuleRevenuePosting, true, false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 3);
}

TEST_F(TRevenueChecksTest, FailureIsShownAsDocumentCannotBeSaved) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  invoices::TOpenTradeDocument d = Doc();
  // This call has no module argument; the module is set in the document itself.
  d.ModuleCode = kModuleRevenuePosting;
  d.Lines[1].SUAU = "";
  int field = 0, line = 0;
  EXPECT_FALSE(CheckIssuedInvoiceBeforePosting(d, field, true, line));
  // Line and field come back through the arguments, so the caller knows where to return.
  EXPECT_EQ(line, 2);
  EXPECT_EQ(field, 12 + rpAccount);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad nelze uložit"));
  WarningHook.Reset();
}

}  // namespace
}  // namespace orb::trade
