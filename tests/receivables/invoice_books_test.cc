// The received-invoice book behind the saldokonto's invoice hooks (the
// routines the start-up stores): the fill's invoice of a D entry and of a
// payment, the foreign-currency data, the listing's detail line and the
// penny rounding's remainder, each from the period's received invoices
// (opened for the call); an issued invoice goes on to its stand-in. And the
// balance-day difference kept in the invoice, with and without the
// mikrosaldo.
#include "receivables/core/invoice_books.h"

#include <gtest/gtest.h>

#include "receivables/micro_saldo_fixture.h"
#include "receivables/core/penny_rounding.h"
#include "receivables/screens/saldo_browse.h"
#include "common/report_hooks.h"
#include "common/group_totals.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

class InvoiceBooksTest : public TMicroSaldoUpdateTest {
 protected:
  void SetUp() override {
    TMicroSaldoUpdateTest::SetUp();
    common::StringCacheState.loaded = true;
    // A USD invoice of 2 500.00 at 25.00 of which 1 000.00 is paid.
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice("2024005", "321000", 2500.0, 1000.0);
    h.VARSYMB.Assign("5550001");
    h.NAZEDODA.Assign("Dodavatel s.r.o.");
    h.DENSPLAT = Day(31, 3);
    h.DATLIKVI = Day(2, 3);
    h.KODMENY.Assign("USD");
    h.KURZ = 25.0;
    h.SUMPREDPIS = 2500.0;
    h.SUM_UHRADA = 1000.0;
    WriteReceivedInvoices({h}, {});
  }
};

TEST_F(InvoiceBooksTest, TheReceivedBookAnswersForItsInvoicesAndAnIssuedOneIsNotThereWithoutItsFiles) {
  const auto d = FindSaldoInvoice('D', "2024005");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(common::TrimText(d->VarSymbol), "5550001");
  EXPECT_EQ(d->CompanyId, "12345678");
  EXPECT_EQ(d->Currency, "USD");
  EXPECT_DOUBLE_EQ(d->Rate, 25.0);
  EXPECT_EQ(d->DueDate, Day(31, 3));
  EXPECT_EQ(d->OtherDate, Day(2, 3));
  EXPECT_EQ(d->Text, "Dodavatel s.r.o.,material");
  EXPECT_FALSE(FindSaldoInvoice('D', "2024006").has_value());
  EXPECT_FALSE(FindSaldoInvoice('O', "2024005").has_value());
  // The pair was opened for each call only.
  EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());

  const auto detail = FindInvoiceBookDetail('D', "2024005");
  ASSERT_TRUE(detail.has_value());
  EXPECT_EQ(common::TrimText(detail->VarSymbol), "5550001");
  EXPECT_EQ(common::TrimText(detail->Text), "material");
  EXPECT_FALSE(FindInvoiceBookDetail('O', "2024005").has_value());

  const auto rest = FindPennyInvoiceRemainder('D', "2024005");
  ASSERT_TRUE(rest.has_value());
  EXPECT_DOUBLE_EQ(*rest, 1500.0);
  EXPECT_FALSE(FindPennyInvoiceRemainder('D', "2024006").has_value());

  // The foreign data: kind 2 directly, kind 0 by the supplier account
  // (set 23); an issued invoice's books are still closed.
  TInvoiceForeignData data{};
  TSaldoRecord entry = Entry("321000", "2024005", "41", 'B', 1000, 0);
  EXPECT_EQ(FindInvoiceForeignData(entry, data, 2), ilFoundReceived);
  EXPECT_DOUBLE_EQ(double(data.Rate), 25.0);
  EXPECT_EQ(data.Currency.str(), "USD");
  EXPECT_DOUBLE_EQ(double(data.Invoiced), 2500.0);
  EXPECT_DOUBLE_EQ(double(data.Remaining), 1500.0);
  EXPECT_EQ(FindInvoiceForeignData(entry, data, 0), ilFoundReceived);
  entry.FAKT.Assign("2024006");
  EXPECT_EQ(FindInvoiceForeignData(entry, data, 2), ilMissingReceived);
  EXPECT_EQ(FindInvoiceForeignData(entry, data, 1), ilBooksClosed);
  // A payment takes the invoice's currency and rate.
  const auto payment = FindPaymentInvoice(Entry("321000", "2024005", "41", 'B', 1000, 0));
  ASSERT_TRUE(payment.has_value());
  EXPECT_EQ(payment->Currency, "USD");
  EXPECT_DOUBLE_EQ(payment->Rate, 25.0);
}

// The fill from the invoice books with the stored routine: a carried-over
// D entry takes the received invoice's symbol, IČ, dates and text.
TEST_F(InvoiceBooksTest, TheFillCompletesACarriedOverEntryFromItsReceivedInvoice) {
  THookScope<void(std::string_view)> protocol(common::WriteReportLineHook, [](std::string_view) {});
  TSaldoRecord carried = Entry("321000", "2024005", "41", 'D', 0, 2500);
  carried.Prenos = 1;
  WriteSaldoFile(PeriodSaldo(), {carried});
  ASSERT_TRUE(OpenSaldo());
  EXPECT_TRUE(FillSaldoFromInvoices());
  CloseSaldo();
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(common::TrimText(got[0].VARSYMBOL.view()), "5550001");
  EXPECT_EQ(got[0].ICO.str(), "12345678");
  EXPECT_EQ(got[0].DATUM.Get(), Day(31, 3));
  EXPECT_EQ(got[0].DATUM_EVID.Get(), Day(2, 3));
  EXPECT_EQ(common::TrimText(got[0].TEXT.view()), "Dodavatel s.r.o.,material");
  EXPECT_EQ(got[0].Corrected, 1);
  EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());
}

TEST_F(InvoiceBooksTest, ABalanceDayDifferenceIsKeptInTheReceivedInvoice) {
  closing::TSaldoEntry e;
  e.SUAU = "321000";
  e.TYP = 'R';
  e.OBDOBI = "03-24";
  e.DOKLAD = "999";
  e.DATUM = Day(31, 3);
  e.DATUM_EVID = Day(31, 3);
  e.DAL = 120.0;
  e.FAKT = "2024005";
  e.TEXT = "Kurzové rozdíly";
  // With the mikrosaldo: an "R" entry, the invoice refreshed from it.
  ledger::OpenMicroSaldoFile();
  KeepBalanceDayInvoice(e, e.MD - e.DAL);
  const std::vector<TMicroSaldoRecord> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].TYP, 'R');
  EXPECT_EQ(entries[0].FAKTURA.str(), "   2024005");
  EXPECT_DOUBLE_EQ(double(entries[0].DAL), 120.0);
  EXPECT_DOUBLE_EQ(double(ReceivedInvoices()[0].SUMPREDPIS), 120.0);
  ledger::CloseMicroSaldoFile();
  // Without it: the exchange difference of the invoice, sign turned.
  common::InsMSaldoHook.Set([] { return false; });
  KeepBalanceDayInvoice(e, e.MD - e.DAL);
  EXPECT_DOUBLE_EQ(double(ReceivedInvoices()[0].KURZROZD), 120.0);
  // The R entry removed again: the invoice's difference goes back to 0.
  ResetInvoiceExchangeDifference(Entry("321000", "2024005", "999", 'R', 0, 120));
  EXPECT_DOUBLE_EQ(double(ReceivedInvoices()[0].KURZROZD), 0.0);
  // An invoice in neither book: nothing changes, and the log names it.
  std::vector<std::string> log;
  ProgramLogHook.Set([&log](std::string_view t) { log.emplace_back(t); });
  ResetInvoiceExchangeDifference(Entry("321000", "2024099", "999", 'R', 0, 120));
  ProgramLogHook.Reset();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "Nulování kurzového rozdílu faktury - neprovedeno: faktura 2024099 není mezi vystavenými ani "
            "přijatými fakturami"_kam);
}

}  // namespace
}  // namespace orb::receivables
