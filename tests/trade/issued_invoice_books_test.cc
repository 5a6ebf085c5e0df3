// The issued invoices as the saldokonto, the closing, the accounting
// documents, the customer card and the partner analysis reach them, over one
// unit: two issued invoices (one in EUR at 25) and two received invoices,
// the customers of the issued ones in the register. Each hook with a kind
// answers both books; the writers change only the invoice they name.
#include "trade/books/issued_invoice_books.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "invoices/core/received_closing_source.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/documents/document_import.h"
#include "partners/core/customers.h"
#include "partners/core/partner_analysis.h"
#include "receivables/core/invoice_books.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/penny_rounding.h"
#include "receivables/screens/receivables_overview.h"
#include "receivables/micro_saldo_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "closing/core/period_closing.h"
#include "runs/closing_marks.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/books/issued_micro_saldo.h"
#include "trade/core/record_helpers.h"
#include "closing/core/daxo_import.h"
#include "partners/screens/customer_card.h"
#include "closing/core/monthly_processing.h"
#include "invoices/core/received_transfer.h"
#include "trade/books/revenue_posting_transfer.h"
#include "trade/screens/trade_init.h"

namespace orb::trade {
namespace {

using receivables::TSaldoRecord;
using receivables::test::Day;
using receivables::test::Entry;

TTradeDocumentHeader Issued(std::string_view number, std::string_view customer, std::string_view ico,
                            std::string_view period, double total, double paid) {
  TTradeDocumentHeader h{};
  h.CISLOFA = number;
  h.VARSYMB = std::string("9") + std::string(number);
  h.CISLODBE = customer;
  h.ICOODBER = ico;
  h.SUAUODBE = "311000";
  h.OBDOBI = period;
  h.DENODESL = Day(1, 3);
  h.DENPOVIN = Day(1, 3);
  h.DENSPLAT = Day(15, 3);
  h.FAKTUKCS = total;
  h.UHRADKCS = paid;
  h.KODMENY = "CZK";
  h.TEXTFAKT = "zbozi";
  return h;
}

class IssuedInvoiceBooksTest : public receivables::test::TMicroSaldoUpdateTest {
 protected:
  void SetUp() override {
    TMicroSaldoUpdateTest::SetUp();
    common::StringCacheState.loaded = true;
    // The mikrosaldo is not kept unless a test says so.
    common::InsMSaldoHook.Set([] { return false; });
    shell::InstallationRecord().InsMSaldo = 0;
    ResetTradeDocumentHookState();
    ResetIssuedInvoiceFileNotice();
    InstallIssuedInvoiceBooks();
    ProgramLogHook.Set([this](std::string_view t) { log.emplace_back(t); });

    TTradeDocumentHeader a = Issued("2024001", "1", "11111111", "03-24", 1210, 210);
    a.NAZODBE1 = "Odberatel A";
    a.ADRESA1 = "Hlavni 1";
    a.PSCPRIJ = "11000";
    a.ADRESA2 = "Praha";
    TTradeDocumentHeader b = Issued("2024002", "2", "22222222", "02-24", 2500, 0);
    b.NAZODBE1 = "Odberatel B";
    b.KODMENY = "EUR";
    b.KURZ = 25.0;
    b.SUMKROZDIL = 50.0;
    WriteIssued(kFileFakturyH, kFileFakturyR, {a, b});

    invoices::TReceivedInvoiceHeader r5 = receivables::test::ReceivedInvoice("2024005", "321000", 800.0, 300.0);
    r5.VARSYMB.Assign("5550005");
    r5.NAZEDODA.Assign("Dodavatel");
    r5.DENSPLAT = Day(20, 3);
    r5.DATLIKVI = Day(2, 3);
    r5.KODMENY.Assign("CZK");
    invoices::TReceivedInvoiceHeader r6 = receivables::test::ReceivedInvoice("2024006", "321000", 400.0);
    r6.OBDOBI.Assign("02-24");
    receivables::test::WriteReceivedInvoices({r5, r6}, {});

    partners::OpenCustomerFile();
    AddCustomer("1", "602111222", "603333444");
    AddCustomer("2", "", "");
    partners::CloseCustomerFile();
  }
  void TearDown() override {
    if (CurrentTradeFiles().Header != nullptr) CloseIssuedInvoiceFiles();
    partners::CloseCustomerFile();
    closing::ResetClosingMarkHooks();
    closing::ResetDaxoImportHooks();
    partners::IssuedInvoicesIcoHook.Reset();
    partners::PartnerAnalysisSourceHook.Reset();
    ProgramLogHook.Reset();
    TMicroSaldoUpdateTest::TearDown();
  }
  static void WriteIssued(uint8_t headerCode, uint8_t lineCode, std::vector<TTradeDocumentHeader> headers) {
    OpenIssuedInvoiceFiles(shell::GetFileName(headerCode), shell::GetFileName(lineCode));
    for (TTradeDocumentHeader& h : headers) {
      NormalizeTradeDocumentHeader(h);
      ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    }
    CloseIssuedInvoiceFiles();
  }
  static void AddCustomer(std::string_view number, std::string_view phone, std::string_view otherPhone) {
    partners::TCustomerRecord r{};
    r.CislOdbe = number;
    r.NazOdbe1 = "Zakaznik";
    r.STelefon = phone;
    r.OTelefon = otherPhone;
    partners::NormalizeCustomerRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&r)));
  }
  // The stored issued invoices by number (the pair opened for the read).
  static std::map<std::string, TTradeDocumentHeader> IssuedInvoices() {
    std::map<std::string, TTradeDocumentHeader> out;
    OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
    for (const char* n : {"2024001", "2024002"})
      if (const auto h = ReadIssuedInvoice(n)) out[n] = *h;
    CloseIssuedInvoiceFiles();
    return out;
  }
  static bool SameBytes(const TTradeDocumentHeader& a, const TTradeDocumentHeader& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  std::vector<std::string> log;
};

// The fill's and the statement's invoice of an entry, both books, and the
// payment's invoice of a foreign-currency customer account.
TEST_F(IssuedInvoiceBooksTest, SaldoInvoiceOfAnEntryFromEitherBook) {
  struct TCase {
    char kind;
    const char* invoice;
    bool found;
    const char* varSymbol = "";
    const char* ico = "";
    const char* currency = "";
    double rate = 0;
    int32_t due = 0, other = 0;
    const char* text = "";
  };
  const TCase cases[] = {
      {'O', "2024001", true, "92024001", "11111111", "CZK", 0, Day(15, 3), Day(1, 3),
       "Odberatel A,Hlavni 1,11000 Praha,zbozi"},
      {'O', "2024002", true, "92024002", "22222222", "EUR", 25, Day(15, 3), Day(1, 3), "Odberatel B,,00000 ,zbozi"},
      {'D', "2024005", true, "5550005", "12345678", "CZK", 0, Day(20, 3), Day(2, 3), "Dodavatel,material"},
      {.kind = 'O', .invoice = "2024009", .found = false},
      {.kind = 'D', .invoice = "2024001", .found = false},  // an issued number is no received invoice
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + c.invoice);
    const auto d = receivables::FindSaldoInvoice(c.kind, c.invoice);
    ASSERT_EQ(d.has_value(), c.found);
    if (!c.found) continue;
    EXPECT_EQ(common::TrimText(d->VarSymbol), c.varSymbol);
    EXPECT_EQ(d->CompanyId, c.ico);
    EXPECT_EQ(common::TrimText(d->Currency), c.currency);
    EXPECT_DOUBLE_EQ(d->Rate, c.rate);
    EXPECT_EQ(d->DueDate, c.due);
    EXPECT_EQ(d->OtherDate, c.other);
    EXPECT_EQ(d->Text, c.text);
  }
  // Opened for each call only.
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
  EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());

  // A bank payment on the customer account (set 24) finds the EUR invoice;
  // the CZK one is no foreign-currency invoice.
  const auto payment = receivables::FindPaymentInvoice(Entry("311000", "2024002", "B1", 'B', 0, 1000));
  ASSERT_TRUE(payment.has_value());
  EXPECT_EQ(payment->Currency, "EUR");
  EXPECT_DOUBLE_EQ(payment->Rate, 25.0);
  EXPECT_FALSE(receivables::FindPaymentInvoice(Entry("311000", "2024001", "B1", 'B', 0, 100)).has_value());
}

// The foreign-currency data, the penny rounding's remainder, the listing's
// detail line and the monthly transfer's currency of an invoice.
TEST_F(IssuedInvoiceBooksTest, AmountsAndDetailsOfAnInvoice) {
  receivables::TInvoiceForeignData data{};
  EXPECT_EQ(receivables::FindInvoiceForeignData(Entry("311000", "2024002", "1", 'O', 2500, 0), data, 1),
            receivables::ilFoundIssued);
  EXPECT_DOUBLE_EQ(double(data.Rate), 25.0);
  EXPECT_EQ(data.Currency.str(), "EUR");
  EXPECT_DOUBLE_EQ(double(data.Invoiced), 2550.0);  // the total and its exchange difference
  EXPECT_DOUBLE_EQ(double(data.Invoiced2), 2550.0);
  EXPECT_DOUBLE_EQ(double(data.Remaining), 2550.0);
  EXPECT_EQ(receivables::FindInvoiceForeignData(Entry("311000", "2024009", "1", 'O', 1, 0), data, 1),
            receivables::ilMissingIssued);
  EXPECT_EQ(receivables::FindInvoiceForeignData(Entry("311000", "2024001", "1", 'O', 1, 0), data, 1),
            receivables::ilNotForeign);

  struct TRest {
    char type;
    const char* invoice;
    std::optional<double> rest;
  };
  for (const TRest& c : {TRest{'O', "2024001", 1000.0}, TRest{'O', "2024002", 2550.0}, TRest{'D', "2024005", 500.0},
                         TRest{'O', "2024009", std::nullopt}, TRest{'D', "2024009", std::nullopt}}) {
    SCOPED_TRACE(std::string(1, c.type) + c.invoice);
    EXPECT_EQ(receivables::FindPennyInvoiceRemainder(c.type, c.invoice), c.rest);
  }

  const auto a = receivables::FindInvoiceBookDetail('O', "2024001");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(common::TrimText(a->VarSymbol), "92024001");
  EXPECT_EQ(common::TrimText(a->Text), "zbozi");
  EXPECT_EQ(common::TrimText(a->Phone), "602111222");
  EXPECT_EQ(common::TrimText(a->OtherPhone), "603333444");
  const auto b = receivables::FindInvoiceBookDetail('O', "2024002");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(common::TrimText(b->Phone), "");
  EXPECT_FALSE(receivables::FindInvoiceBookDetail('O', "2024009").has_value());
  EXPECT_FALSE(partners::IsCustomerFileOpen());

  std::string currency, period;
  EXPECT_TRUE(FindTransferInvoiceCurrency("2024002", 2, currency, period));
  EXPECT_EQ(currency, "EUR");
  EXPECT_EQ(period, "02-24");
  EXPECT_FALSE(FindTransferInvoiceCurrency("2024009", 2, currency, period));
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
  // Kind 1 looks in the received invoices' book only, kind 2 in the issued
  // one only.
  EXPECT_TRUE(FindTransferInvoiceCurrency("2024005", 1, currency, period));
  EXPECT_FALSE(FindTransferInvoiceCurrency("2024005", 2, currency, period));
  EXPECT_FALSE(FindTransferInvoiceCurrency("2024002", 1, currency, period));
}

// The exchange difference kept in an invoice: set by the balance-day
// posting without the mikrosaldo, reset when the R entry goes; the other
// invoice's bytes stay as they were, and a number the issued book does not
// hold goes to the received one.
TEST_F(IssuedInvoiceBooksTest, ExchangeDifferenceWritersChangeOnlyTheNamedInvoice) {
  const auto before = IssuedInvoices();
  closing::TSaldoEntry e;
  e.SUAU = "311000";
  e.TYP = 'R';
  e.FAKT = "2024001";
  e.MD = 30;
  receivables::KeepBalanceDayInvoice(e, 30);
  auto after = IssuedInvoices();
  EXPECT_DOUBLE_EQ(double(after["2024001"].SUMKROZDIL), 30.0);
  EXPECT_TRUE(SameBytes(after["2024002"], before.at("2024002")));

  receivables::ResetInvoiceExchangeDifference(Entry("311000", "2024002", "K1", 'R', 50, 0));
  after = IssuedInvoices();
  EXPECT_DOUBLE_EQ(double(after["2024002"].SUMKROZDIL), 0.0);
  EXPECT_DOUBLE_EQ(double(after["2024001"].SUMKROZDIL), 30.0);

  // The received invoice of the supplier account, with the opposite sign.
  e.SUAU = "321000";
  e.FAKT = "2024005";
  receivables::KeepBalanceDayInvoice(e, 12.5);
  const auto received = ReceivedInvoices();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_DOUBLE_EQ(double(received[0].KURZROZD), -12.5);
  EXPECT_DOUBLE_EQ(double(received[1].KURZROZD), 0.0);
  EXPECT_EQ(IssuedInvoices()["2024001"].SUMKROZDIL.ToDouble(), 30.0);
}

// The closing marks of both books: exactly the invoices of the range,
// counted; cancelling clears them.
TEST_F(IssuedInvoiceBooksTest, ClosingMarksTheInvoicesOfThePeriodAndCancellingClearsThem) {
  closing::TClosingMarksWork w;
  w.First = w.Last = common::PeriodNumber("03-24");
  w.Date = Day(31, 3);
  w.Flag = closing::kClosedFlag;
  MarkIssuedInvoices(w);
  EXPECT_EQ(w.Changed, 1);
  invoices::MarkReceivedInvoices(w);
  EXPECT_EQ(w.Changed, 2);
  auto issued = IssuedInvoices();
  EXPECT_EQ(issued["2024001"].CISUZ143, 255);
  EXPECT_EQ(int32_t(issued["2024001"].DATUZ143), Day(31, 3));
  EXPECT_EQ(issued["2024002"].CISUZ143, 0);
  auto received = ReceivedInvoices();
  EXPECT_EQ(received[0].CISUZ141, 255);
  EXPECT_EQ(int32_t(received[0].DATUZ141), Day(31, 3));
  EXPECT_EQ(received[1].CISUZ141, 0);

  closing::TClosingMarksWork cancel;
  cancel.First = common::PeriodNumber("02-24");
  cancel.Last = common::PeriodNumber("03-24");
  MarkIssuedInvoices(cancel);
  invoices::MarkReceivedInvoices(cancel);
  EXPECT_EQ(cancel.Changed, 4);
  issued = IssuedInvoices();
  received = ReceivedInvoices();
  EXPECT_EQ(issued["2024001"].CISUZ143, 0);
  EXPECT_EQ(int32_t(issued["2024001"].DATUZ143), 0);
  EXPECT_EQ(received[0].CISUZ141, 0);
  EXPECT_EQ(int32_t(received[0].DATUZ141), 0);
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
}

// The closing run over both books: cancelling the closing of 03-24 clears
// the invoices of the range in either book, and the closing of 02-24 that
// follows marks the invoices of 02-24 with the working date.
TEST_F(IssuedInvoiceBooksTest, TheCancellingRunClearsBothBooksAndTheClosingBeforeMarksThem) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.UctovatDofa = ins.UctovatOdFa = 1;
  ins.InsOznacVetyUcetUza = 1;
  ins.InsHlavKniha = ins.InsSaldo = 0;
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "0";
  closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = r.last = "03-24";
    return true;
  });
  closing::TClosingMarksWork before;
  before.First = common::PeriodNumber("02-24");
  before.Last = common::PeriodNumber("03-24");
  before.Date = Day(1, 3);
  before.Flag = closing::kClosedFlag;
  MarkIssuedInvoices(before);
  invoices::MarkReceivedInvoices(before);
  ASSERT_EQ(before.Changed, 4);
  closing::SetCurrentPeriod("04-24");

  ASSERT_TRUE(closing::UpdateClosingMarks(true, false));
  const int32_t today = int32_t(common::WorkingDate());
  auto issued = IssuedInvoices();
  EXPECT_EQ(std::pair(int(issued["2024001"].CISUZ143), int32_t(issued["2024001"].DATUZ143)), std::pair(0, 0));
  EXPECT_EQ(std::pair(int(issued["2024002"].CISUZ143), int32_t(issued["2024002"].DATUZ143)), std::pair(255, today));
  const auto received = ReceivedInvoices();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(std::pair(int(received[0].CISUZ141), int32_t(received[0].DATUZ141)), std::pair(0, 0));
  EXPECT_EQ(std::pair(int(received[1].CISUZ141), int32_t(received[1].DATUZ141)), std::pair(255, today));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  shell::GlobalSettings().Values.erase("Ucetnictvi/NulovatPotomky");
}

// A header another station rewrote after this pass read it keeps the other
// station's contents, is not counted and is named in the log.
TEST_F(IssuedInvoiceBooksTest, ARecordChangedByAnotherStationIsLeftAndReported) {
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  bool stop = false;
  const int32_t rewritten = common::RewriteRecords(
      CurrentTradeFiles().Header, stop,
      [](uint8_t* record) {
        TTradeDocumentHeader& h = *reinterpret_cast<TTradeDocumentHeader*>(record);
        if (common::TrimText(h.CISLOFA.view()) == "2024001") {
          // The other station's change of the same record meanwhile (its
          // rewrite is the same call as through a file of its own).
          recfile::TRecordFile* other = CurrentTradeFiles().Header;
          TTradeDocumentHeader theirs = h;
          int32_t at = 0;
          EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(other, HeaderBytes(theirs), at));
          TTradeDocumentHeader changed = theirs;
          changed.FAKTUKCS = 300.0;
          EXPECT_TRUE(recfile::UpdateRecord(other, HeaderBytes(theirs), HeaderBytes(changed), at));
        }
        h.ICOODBER = "99999999";
        return true;
      },
      [](const uint8_t* record) {
        return "faktura " + common::TrimText(reinterpret_cast<const TTradeDocumentHeader*>(record)->CISLOFA.view());
      });
  CloseIssuedInvoiceFiles();
  EXPECT_EQ(rewritten, 1);
  EXPECT_TRUE(recfile::EngineStatus().ok);
  auto issued = IssuedInvoices();
  EXPECT_DOUBLE_EQ(double(issued["2024001"].FAKTUKCS), 300.0);
  EXPECT_EQ(issued["2024001"].ICOODBER.str(), "11111111");
  EXPECT_EQ(issued["2024002"].ICOODBER.str(), "99999999");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("faktura 2024001"), std::string::npos) << log.back();
}

// The monthly run's progress total counts the headers of both books; a unit
// without issued invoices counts none of them and gets no file.
TEST_F(IssuedInvoiceBooksTest, MonthlyRunCountsTheInvoicesOfBothBooks) {
  EXPECT_EQ(IssuedInvoiceHeaderCount(), 2u);
  EXPECT_EQ(invoices::ReceivedInvoiceHeaderCount(), 2u);
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
  for (const char* ext : {".DAT", ".IX", ".DIA"})
    std::remove(platform::NativeFileName(shell::GetFileName(kFileFakturyH) + ext).c_str());
  EXPECT_EQ(IssuedInvoiceHeaderCount(), 0u);
  EXPECT_FALSE(shell::FileExists(shell::GetFileName(kFileFakturyH) + ".DAT"));
}

// A customer's changed IČ goes into that customer's issued invoices only.
TEST_F(IssuedInvoiceBooksTest, ChangedCustomerIcoIsWrittenIntoItsInvoices) {
  EXPECT_EQ(partners::IssuedInvoicesIcoHook("33333333", "1"), 1);
  auto issued = IssuedInvoices();
  EXPECT_EQ(issued["2024001"].ICOODBER.str(), "33333333");
  EXPECT_EQ(issued["2024002"].ICOODBER.str(), "22222222");
  EXPECT_EQ(WriteIssuedInvoicesIco("44444444", "7"), 0);
}

// A unit without issued invoices: nothing found, no file made, one line in
// the log however many entries ask.
TEST_F(IssuedInvoiceBooksTest, WithoutTheIssuedInvoiceFilesNothingIsFoundAndTheLogSaysSoOnce) {
  for (const char* ext : {".DAT", ".IX", ".DIA"})
    std::remove(platform::NativeFileName(shell::GetFileName(kFileFakturyH) + ext).c_str());
  log.clear();
  EXPECT_FALSE(receivables::FindSaldoInvoice('O', "2024001").has_value());
  EXPECT_FALSE(receivables::FindPennyInvoiceRemainder('O', "2024001").has_value());
  receivables::TInvoiceForeignData data{};
  EXPECT_EQ(receivables::FindInvoiceForeignData(Entry("311000", "2024002", "1", 'O', 1, 0), data, 1),
            receivables::ilBooksClosed);
  closing::TClosingMarksWork w;
  MarkIssuedInvoices(w);
  EXPECT_EQ(w.Changed, 0);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(shell::FileExists(shell::GetFileName(kFileFakturyH) + ".DAT"));
  // The received book still answers.
  EXPECT_TRUE(receivables::FindSaldoInvoice('D', "2024005").has_value());
}

// The partner analysis over the trade documents: invoices and their
// archive, delivery notes and cash sales, each customer's invoiced and paid
// values and delivery notes.
// The receivables overview reads the issued invoices slot by slot: a
// deleted invoice keeps its bytes in its slot but is not visited.
TEST_F(IssuedInvoiceBooksTest, TheOverviewPassesOverADeletedInvoice) {
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  TTradeDocumentHeader gone = Issued("2024003", "1", "11111111", "03-24", 999, 0);
  NormalizeTradeDocumentHeader(gone);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(gone)));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(f, HeaderBytes(gone), recfile::FileSizeInRecords(f) - 1));
  std::vector<double> remaining;
  int skipped = 0;
  EXPECT_TRUE(receivables::VisitOverviewIssuedInvoices([&](const receivables::TOverviewInvoice* i) {
    if (i == nullptr) ++skipped;
    else remaining.push_back(i->remaining);
    return true;
  }));
  CloseIssuedInvoiceFiles();
  // 1210 - 210 and 2500 + 50 (its sum difference) of the two live invoices;
  // the deleted 999 not.
  EXPECT_EQ(remaining, (std::vector<double>{1000, 2550}));
  EXPECT_EQ(skipped, 1);
}

TEST_F(IssuedInvoiceBooksTest, PartnerAnalysisReadsTheTradeDocuments) {
  TTradeDocumentHeader archived = Issued("2023050", "1", "11111111", "12-23", 90, 90);
  archived.DENPOVIN = Day(5, 1);
  WriteIssued(kFileFaktArchiveH, kFileFaktArchiveR, {archived});
  TTradeDocumentHeader cash = Issued("3001", "1", "11111111", "03-24", 100, 0);
  WriteIssued(kFileProdejH, kFileProdejR, {cash});
  TTradeDocumentHeader invoiced = Issued("4001", "2", "22222222", "03-24", 700, 0);
  invoiced.DENXPORT = Day(10, 3);
  TTradeDocumentHeader open = Issued("4002", "2", "22222222", "03-24", 300, 0);
  WriteIssued(kFileDodlistH, kFileDodlistR, {invoiced, open});

  common::SetWorkingDate(Day(15, 6));
  ::mkdir(platform::NativeFileName(shell::GetListFolder()).c_str(), 0777);
  const partners::TPartnerAnalysisScreen kept = partners::PartnerAnalysisScreen();
  partners::TPartnerAnalysisScreen& u = partners::PartnerAnalysisScreen();
  u.Dialog = [](partners::TPartnerAnalysisSettings& st) {
    partners::ResetPartnerAnalysis(st);
    st.from = Day(1, 1);
    st.to = Day(31, 12);
    for (bool& b : st.sources) b = true;
    partners::SavePartnerAnalysisSettings(st);
    return true;
  };
  u.WaitForKey = [] {};
  partners::OpenCustomerFile();
  ScriptAnswers({false});  // no report generator over the results
  const partners::TPartnerAnalysisResult result = partners::RunPartnerAnalysis();
  EXPECT_FALSE(result.error);
  EXPECT_FALSE(result.stopped);
  struct TExpected {
    const char* customer;
    double invoiced, paid;
    int32_t cases;
    double notes, notesInvoiced;
    int32_t notesOpen;
  };
  for (const TExpected& e :
       {TExpected{"1", 1210 + 90 + 100, 210 + 90 + 100, 3, 0, 0, 0}, TExpected{"2", 2500, 0, 1, 1000, 700, 1}}) {
    SCOPED_TRACE(e.customer);
    ASSERT_TRUE(partners::FindCustomerByNumber(e.customer));
    const partners::TCustomerRecord& c = partners::CustomerFile().Record;
    EXPECT_DOUBLE_EQ(double(c.AFaktura), e.invoiced);
    EXPECT_DOUBLE_EQ(double(c.AUhrada), e.paid);
    EXPECT_EQ(int32_t(c.APocetFa), e.cases);
    EXPECT_DOUBLE_EQ(double(c.ADlVysta), e.notes);
    EXPECT_DOUBLE_EQ(double(c.ADlFaktu), e.notesInvoiced);
    EXPECT_EQ(int32_t(c.ADlNFakt), e.notesOpen);
  }
  partners::CloseCustomerFile();
  partners::PartnerAnalysisScreen() = kept;
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
}

// The accounting documents: the received invoice of a number, the balance
// of an issued invoice refreshed from the mikrosaldo, and the invoice files
// held open around an import of documents.
TEST_F(IssuedInvoiceBooksTest, AccountingDocumentsReachBothBooks) {
  ledger::TInvoicePayment paid;
  EXPECT_TRUE(invoices::FindReceivedInvoicePayment("2024005", paid));
  EXPECT_DOUBLE_EQ(paid.paid, 300.0);
  EXPECT_FALSE(invoices::FindReceivedInvoicePayment("2024009", paid));

  common::InsMSaldoHook.Set([] { return true; });
  shell::InstallationRecord().InsMSaldo = 1;
  InstallIssuedInvoiceMicroSaldo();
  AddEntries({receivables::test::Ms("   2024001", "311000", 'O', 1210, 0),
              receivables::test::Ms("   2024001", "311000", 'B', 0, 500, "B1")});
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  EXPECT_TRUE(RefreshIssuedInvoiceBalance("311000", "2024001"));
  EXPECT_FALSE(RefreshIssuedInvoiceBalance("311000", "2024009"));
  CloseIssuedInvoiceFiles();
  const auto issued = IssuedInvoices();
  EXPECT_DOUBLE_EQ(double(issued.at("2024001").SUM_UHRADA), 500.0);
  EXPECT_DOUBLE_EQ(double(issued.at("2024001").SUMPREDPIS), 1210.0);
  EXPECT_DOUBLE_EQ(InvoiceRemainingAmount(issued.at("2024001")), 710.0);

  ledger::CloseMicroSaldoFile();
  bool imported = false;
  ledger::ImportWithPaymentFiles([&](const ledger::TImportedLineRecorder& record) {
    imported = true;
    EXPECT_TRUE(record) << "the lines' payments are recorded while the mikrosaldo is kept";
    EXPECT_NE(CurrentTradeFiles().Header, nullptr);
    EXPECT_TRUE(invoices::AreReceivedInvoiceFilesOpen());
    EXPECT_TRUE(ledger::IsMicroSaldoOpen());
  });
  EXPECT_TRUE(imported);
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
  EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());
  EXPECT_FALSE(ledger::IsMicroSaldoOpen());

  // Without the mikrosaldo the import runs with none of them opened.
  shell::InstallationRecord().InsMSaldo = 0;
  ledger::ImportWithPaymentFiles([&](const ledger::TImportedLineRecorder& record) {
    EXPECT_FALSE(record);
    EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
    EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());
    EXPECT_FALSE(ledger::IsMicroSaldoOpen());
  });
}

}  // namespace
}  // namespace orb::trade
