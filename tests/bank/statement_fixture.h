// Set-up of the statement tests: the bank fixture with the period's bank
// documents open in the working folder, one bank account BANKA (0100 /
// 19-2000145399, SuAu 221000, balance 5 000.00, last document "0"), the
// received invoices of the period and a chart with the bank, supplier and
// customer accounts; the invoices are written in their own layout.
#pragma once
#include <map>

#include "bank/core/statement_entry.h"
#include "bank/core/statement_invoices.h"
#include "bank/core/statement_save.h"
#include "bank_fixture.h"
#include "codelists/core/chart_of_accounts.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "records/shell/install_record.h"
#include "records/trade/document_files.h"
#include "common/shell_values.h"

namespace orb::bank::test {

// Issued invoices of a test: the trade documents' issued-invoice pair
// FAKTURYH/FAKTURYR in the folder made the current pair, the invoices
// written into it.
struct TTestIssuedInvoices {
  void Serve(const std::string& folder) {
    trade::TTradeDocumentFilePair& pair = trade::CurrentTradeFiles();
    trade::OpenTradeDocumentRecordFiles(pair.Header, pair.Lines, folder + "/FAKTURYH", folder + "/FAKTURYR");
    ASSERT_NE(pair.Header, nullptr);
  }
  static void Stop() {
    if (trade::IssuedInvoiceFilesOpen()) trade::CloseIssuedInvoiceFiles();
  }
  void Add(std::string_view number, std::string_view symbol, double amount) {
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.VARSYMB = common::RightAlignNumber(symbol, 10);
    h.SUAUODBE = "311000";
    h.ICOODBER = "87654321";
    h.NAZODBE1 = "Odberatel a.s.";
    h.FAKTUKCS = amount;
    h.KODMENY = "CZK";
    trade::NormalizeTradeDocumentHeader(h);
    AddTo(trade::CurrentTradeFiles().Header, h);
  }
};
// The lines of a report file from the first one starting with `first` up
// to the one starting with `last` (to the end when empty), codes stripped,
// UTF-8.
inline std::vector<std::string> ReportLines(const std::string& dosName, std::string_view first,
                                            std::string_view last = {}) {
  const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(dosName));
  std::vector<std::string> out;
  bool in = false;
  for (std::string l : Lines(bytes)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    print::StripPrintCodes(l);
    const std::string u = KamenickyToUtf8(l);
    if (u.rfind(first, 0) == 0) in = true;
    if (in) out.push_back(u);
    if (in && !last.empty() && u.rfind(last, 0) == 0) break;
  }
  return out;
}

class TStatementTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    ResetStatementEntry();
    common::InsMSaldoHook.Set([this] { return microSaldo; });
    common::SetWorkingDate(common::DMYToDate(14, 3, 2024));
    codelists::OpenChartOfAccounts();
    for (const auto& [suau, name] : {std::pair{"221000", "Bankovní účty"}, std::pair{"321000", "Dodavatelé"},
                                     std::pair{"311000", "Odběratelé"}, std::pair{"548000", "Ostatní náklady"}}) {
      codelists::TAccountRecord a{};
      a.SuAu = suau;
      a.Name = Utf8ToKamenicky(name);
      codelists::NormalizeAccountRecord(a);
      AddTo(codelists::Chart().File, a);
    }
    ledger::OpenAccountLinks();
    // As the statement list opens them: with the table procedures of its list.
    ASSERT_TRUE(OpenBankDocumentFilesWith(dir.path(), InitBankDocumentHeaderFile, InitBankDocumentLineFile));
    OpenBankAccountFile();
    TBankAccountRecord r{};
    r.KodBanky = "0100";
    r.CisloUctu = "19-2000145399";
    r.NazevUctu = Utf8ToKamenicky("Běžný");
    r.NazevBanky = "KB Praha";
    r.SuAu = "221000";
    r.Zustatek = 5000.0;
    r.PosledniDoklad = "0";
    r.PosledniVypis = "0";
    NormalizeBankAccountRecord(r);
    AddTo(BankAccounts().File, r);
    const std::string base = dir.path() + "/";
    invoices::OpenReceivedInvoiceFiles(base + "DOFAKTUH", base + "DOFAKTUR");
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    codelists::CloseChartOfAccounts();
    ResetStatementEntry();
    common::InsMSaldoHook.Reset();
    TBankTest::TearDown();
  }
  static invoices::TReceivedInvoiceHeader ReceivedInvoice(std::string_view number, std::string_view symbol,
                                                          double amount) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = symbol;
    h.SUAUDODA = "321000";
    h.ICO = "12345678";
    h.NAZEDODA = "Dodavatel s.r.o.";
    h.FAKTKCS = amount;
    h.OBDOBI = "03-24";
    h.VERZE = 1;
    invoices::NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  void AddReceivedInvoice(std::string_view number, std::string_view symbol, double amount) {
    AddTo(invoices::ReceivedInvoiceFiles().Header, ReceivedInvoice(number, symbol, amount));
  }
  invoices::TReceivedInvoiceHeader StoredInvoice(std::string_view number) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    EXPECT_TRUE(recfile::ReadRecordByKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1))
        << number;
    return h;
  }
  TBankAccountRecord StoredAccount() {
    TBankAccountRecord a{};
    EXPECT_TRUE(FindBankAccount("0100", "19-2000145399", a));
    return a;
  }
  // A payment of a received invoice as the matching fills it.
  static TBankPaymentItem PaymentOf(std::string_view invoice, double amount, int32_t date) {
    TBankPaymentItem i;
    i.Kind = 1;
    i.Side = 1;
    i.InvoiceNumber = invoice;
    i.VariableSymbol = invoice;
    i.Account = "321000";
    i.PaymentDate = date;
    i.Amount = -amount;
    i.Text = "Dodavatel s.r.o.";
    NormalizePaymentItem(i);
    return i;
  }
  // A new statement of the account with the given items in memory.
  void NewStatement(const std::vector<TBankPaymentItem>& items) {
    StatementEntry().LastAccount = "19-2000145399";
    StatementEntry().LastBankCode = "0100";
    StartStatement(0);
    TBankContext& c = GetBankContext();
    TBankAccountRecord a = StoredAccount();
    SetStatementCurrencyFromAccount(a.SuAu.view(), c.Header);
    FillHeaderFromBankAccount(c.Header, a, false);
    StatementEntry().Items = items;
    RecomputeStatementTotals(c.Header);
  }
  TBankDocumentHeader StoredHeader(std::string_view doklad) {
    TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber(doklad, 6);
    EXPECT_TRUE(recfile::ReadRecordByKey(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), 1));
    return h;
  }
  bool StoredLine(std::string_view key, TBankDocumentLine& l) {
    l = TBankDocumentLine{};
    l.DOKLADPORADI = key;
    return recfile::ReadRecordByKey(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&l), 1);
  }
  // Statement 1 as the first save of one line paying the received invoice
  // with the amount stores it, with the invoice and the account behind it.
  void ExpectFirstStatementPaying(std::string_view invoice, double amount) {
    TBankDocumentHeader h = StoredHeader("1");
    EXPECT_EQ(h.DOKLAD.str(), "     1");
    EXPECT_DOUBLE_EQ(double(h.SZUSTATEK), 5000.0);
    EXPECT_DOUBLE_EQ(double(h.DEBET), -amount);
    EXPECT_DOUBLE_EQ(double(h.KREDIT), 0.0);
    EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 5000.0 - amount);
    EXPECT_EQ(h.POCETVET.Get(), 1);
    TBankDocumentLine l{};
    ASSERT_TRUE(StoredLine("     1  1", l));
    EXPECT_EQ(l.DRUHUHRADY, 1);
    EXPECT_EQ(l.STRANA, 1);
    EXPECT_EQ(l.TYPDAT, 1);
    EXPECT_DOUBLE_EQ(double(l.CASTKA), -amount);
    EXPECT_EQ(l.DATUHRADY.Get(), kDate);
    EXPECT_EQ(l.FAKTURA.str(), common::RightAlignNumber(invoice, 10));
    const invoices::TReceivedInvoiceHeader inv = StoredInvoice(invoice);
    EXPECT_DOUBLE_EQ(double(inv.UHRADKCS), amount);
    EXPECT_EQ(int32_t(inv.DATUHRAD), kDate);
    const TBankAccountRecord a = StoredAccount();
    EXPECT_EQ(a.PosledniDoklad.str(), "     1");
    EXPECT_EQ(a.DatumZustatku.Get(), kDate);
    EXPECT_DOUBLE_EQ(double(a.Zustatek), 5000.0 - amount);
  }
  void SetInstallation(uint8_t shell::TInstallationRecord::*field, uint8_t value) {
    shell::InstallationRecord().*field = value;
  }
  bool microSaldo = false;
  const int32_t kDate = common::DMYToDate(14, 3, 2024);
};

}  // namespace orb::bank::test
