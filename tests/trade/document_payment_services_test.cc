// Payments of accounting and cash documents on stored invoices: a cash
// document pays a received invoice from its header and an issued invoice
// from a line; saving adds the paid amount, editing takes the old payment
// back first and deleting restores the invoice. The invoices are written
// in their own layouts and their paid sums read back from the files.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_payments.h"
#include "ledger/screens/document_payments_screen.h"
#include "ledger/core/document_save.h"
#include "ledger/core/document_services.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/screens/document_payment_services.h"
#include "trade/trade_fixture.h"
#include "common/periods.h"

namespace orb::trade::test {
namespace {

using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;

class DocumentPaymentsTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    shell::Naming().UcetniObdobi = "03-24";
    ledger::ResetDocumentWorkArea();
    ledger::ResetDocumentServices();
    ledger::ResetDocumentInvoices();
    InitDocumentPaymentServices();
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/FAKTPRIH", dir.path() + "/FAKTPRIR");
    OpenPair();
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
    ledger::DocumentWorkArea().Lines = new ledger::TDocumentLines{};
  }
  void TearDown() override {
    ledger::CloseAccountingDocumentFiles();
    ledger::ResetDocumentWorkArea();
    ledger::ResetDocumentServices();
    ledger::ResetDocumentInvoices();
    invoices::CloseReceivedInvoiceFiles();
    common::PeriodSettings = common::TPeriodSettings{};
    TTradeTest::TearDown();
  }

  void AddReceived(std::string_view number, double total) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.FAKTKCS = total;
    h.SUAUDODA = "321000";
    h.NAZEDODA = "Dodavatel s.r.o.";
    h.ADRESA1 = "Dlouhá 5"_kam;
    h.ADRESA2 = "Brno";
    h.PSC = "60200";
    h.ICO = "12345678";
    invoices::NormalizeReceivedInvoiceHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  }
  invoices::TReceivedInvoiceHeader Received(std::string_view number) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    EXPECT_TRUE(recfile::ReadRecordByMainKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    recfile::ResetEngineStatus();
    return h;
  }
  TTradeDocumentHeader Issued(std::string_view number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = number;
    EXPECT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Header, HeaderBytes(h)));
    recfile::ResetEngineStatus();
    return h;
  }
  // A new cash document of 10 April 2024 on the cash account.
  static void NewDocument() {
    ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
    w.Header = TAccountingDocumentHeader{};
    w.Header.DOKLAD = "     1";
    w.Header.SUAUR = "211000";
    w.Header.DATVYST = D(10, 4, 2024);
    w.Header.UCETOBDOBI = "03-24";
    for (TAccountingDocumentLine& l : *w.Lines) l = TAccountingDocumentLine{};
  }
  // The stored header of the document and its record number.
  static TAccountingDocumentHeader Stored(int32_t& number) {
    ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
    TAccountingDocumentHeader h = w.Header;
    EXPECT_TRUE(recfile::ReadRecordByKeyRef(w.HeaderFile, ledger::Bytes(h), 3, number));
    recfile::ResetEngineStatus();
    return h;
  }
  static void MatchReturns(const ledger::TPaymentMatch& m) {
    ledger::DocumentServices.MatchPaymentToInvoice.Set(
        [m](std::string_view, ledger::TPaymentMatch& out, bool, int32_t) {
          out = m;
          return true;
        });
  }
};

TEST_F(DocumentPaymentsTest, HeaderPaysAReceivedInvoiceEditingAndDeletingTakeItBack) {
  AddReceived("   2024001", 1000.0);
  ledger::TPaymentMatch m;
  m.kind = 1;
  m.variableSymbol = "2024001";
  m.invoiceNumber = "2024001";
  m.account = "321000";
  m.toPay = -1000.0;
  m.partnerName = "Dodavatel";
  MatchReturns(m);
  NewDocument();
  ledger::PayDocumentInvoiceFromHeader();
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  EXPECT_DOUBLE_EQ(double(w.Header.KC_DAL), 1000.0);
  EXPECT_DOUBLE_EQ(double(w.Header.KC_MADATI), 0.0);
  EXPECT_EQ(w.Header.DRUHFAKTURY, 1);
  EXPECT_DOUBLE_EQ(double((*w.Lines)[0].CASTKA), 1000.0);
  EXPECT_EQ((*w.Lines)[0].SUAUS.str(), "321000");
  EXPECT_EQ(common::TrimText(w.Header.TEXTPLATBY.view()), std::string("Úhrada faktury 2024001."_kam));
  // The partner comes from the received invoice itself.
  EXPECT_EQ(common::TrimText(w.Header.JMENO.view()), "Dodavatel s.r.o.");
  EXPECT_EQ(common::TrimText(w.Header.ADRESA.view()), std::string("Dlouhá 5, Brno, 60200"_kam));
  EXPECT_EQ(common::TrimText(w.Header.SUBJEKT.view()), "0");
  EXPECT_EQ(w.Header.DATSPLAT, D(10, 4, 2024));

  ASSERT_TRUE(ledger::WriteDocument(w, 1, false));
  EXPECT_DOUBLE_EQ(double(Received("   2024001").UHRADKCS), 1000.0);
  EXPECT_EQ(int32_t(Received("   2024001").DATUHRAD), D(10, 4, 2024));

  // Editing to 600: the old payment goes back before the new one is added.
  int32_t number = 0;
  ledger::RememberDocumentAsRead(w, Stored(number));
  w.Header = w.Saved;
  w.Header.KC_DAL = 600.0;
  (*w.Lines)[0].CASTKA = 600.0;
  ASSERT_TRUE(ledger::WriteDocument(w, 1, true));
  EXPECT_DOUBLE_EQ(double(Received("   2024001").UHRADKCS), 600.0);

  // Deleting restores the invoice; a header take-back keeps its date.
  TAccountingDocumentHeader stored = Stored(number);
  ASSERT_TRUE(ledger::DeleteAccountingDocument(w.HeaderFile, ledger::Bytes(stored), number));
  EXPECT_DOUBLE_EQ(double(Received("   2024001").UHRADKCS), 0.0);
  EXPECT_EQ(int32_t(Received("   2024001").DATUHRAD), D(10, 4, 2024));
  EXPECT_EQ(recfile::UsedRecordCount(w.HeaderFile), 0);
  EXPECT_EQ(recfile::UsedRecordCount(w.LineFile), 0);
}

TEST_F(DocumentPaymentsTest, LinePaysAnIssuedInvoiceAndItsTakeBackClearsTheDate) {
  TTradeDocumentHeader inv = Invoice("   2024050", 500.0, 0.0);
  inv.SUAUODBE = "311000";
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(inv)));
  ledger::TPaymentMatch m;
  m.kind = 2;
  m.variableSymbol = "2024050";
  m.invoiceNumber = "2024050";
  m.account = "311000";
  m.toPay = 500.0;
  m.partnerName = "Odberatel";
  MatchReturns(m);
  NewDocument();
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  w.Header.KC_MADATI = 500.0;
  w.Header.DATSPLAT = D(12, 4, 2024);
  ledger::PayDocumentInvoiceFromLine(1, false);
  const TAccountingDocumentLine& l = (*w.Lines)[0];
  EXPECT_EQ(l.RDRUHFAKTURY, 2);
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 500.0);
  EXPECT_EQ(common::TrimText(l.TEXTRADKU.view()), "Odberatel");

  ASSERT_TRUE(ledger::WriteDocument(w, 1, false));
  EXPECT_DOUBLE_EQ(double(Issued("   2024050").UHRADKCS), 500.0);
  EXPECT_EQ(int32_t(Issued("   2024050").DATUHRAD), D(12, 4, 2024));
  int32_t number = 0;
  TAccountingDocumentHeader stored = Stored(number);
  EXPECT_EQ(stored.FAKTVRADKU, 1);
  ASSERT_TRUE(ledger::DeleteAccountingDocument(w.HeaderFile, ledger::Bytes(stored), number));
  EXPECT_DOUBLE_EQ(double(Issued("   2024050").UHRADKCS), 0.0);
  EXPECT_EQ(int32_t(Issued("   2024050").DATUHRAD), 0);
}

TEST_F(DocumentPaymentsTest, AMissingInvoiceIsReportedAndTheDocumentStillDeleted) {
  NewDocument();
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  w.Header.DRUHFAKTURY = 1;
  w.Header.CISLOFA = "   9999999";
  w.Header.KC_DAL = 100.0;
  (*w.Lines)[0].SUAUS = "321000";
  (*w.Lines)[0].CASTKA = 100.0;
  ASSERT_TRUE(ledger::WriteDocument(w, 1, false));
  int32_t number = 0;
  TAccountingDocumentHeader stored = Stored(number);
  EXPECT_TRUE(ledger::DeleteAccountingDocument(w.HeaderFile, ledger::Bytes(stored), number));
  EXPECT_EQ(recfile::UsedRecordCount(w.HeaderFile), 0);
}

// The invoice services reach the issued invoices whatever kind the current
// pair holds: over open delivery notes a payment is written on the invoice,
// the partner read from it, and the delivery notes are current again after.
TEST_F(DocumentPaymentsTest, IssuedInvoiceServicesOverAPairOfAnotherKind) {
  ASSERT_EQ(shell::GetFileName(kFileFakturyH), shell::GetWorkingFolder() + "FAKTURYH");
  TTradeDocumentHeader inv = Invoice("   2024060", 700.0, 0.0);
  inv.NAZODBE1 = "Faktura s.r.o.";
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(inv)));
  TTradeDocumentHeader note = Invoice("   2024060", 50.0, 0.0);
  note.NAZODBE1 = "Dodaci list";
  CloseIssuedInvoiceFiles();
  OpenTradeDocumentFiles(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dir.path() + "/DODLISTH",
                         dir.path() + "/DODLISTR");
  recfile::TRecordFile* notes = CurrentTradeFiles().Header;
  ASSERT_TRUE(recfile::AddRecordWithKeys(notes, HeaderBytes(note)));

  ledger::TInvoicePaymentChange change;
  change.paid = 300.0;
  EXPECT_TRUE(ApplyIssuedInvoiceDocumentPayment("2024060", change));
  ledger::TDocumentPartner partner;
  EXPECT_TRUE(ledger::ReadInvoicePartner(2, "2024060", partner));
  EXPECT_EQ(common::TrimText(partner.name), "Faktura s.r.o.");
  ASSERT_EQ(CurrentTradeFiles().Header, notes);
  EXPECT_DOUBLE_EQ(double(Issued("   2024060").UHRADKCS), 0.0);
  CloseIssuedInvoiceFiles();
  OpenPair();
  EXPECT_DOUBLE_EQ(double(Issued("   2024060").UHRADKCS), 300.0);
}

// The settled mark of an issued advance set and cleared by an accounting
// document while delivery notes are the current pair: the mark is written
// on the invoice, the notes stay current, and the mikrosaldo hears of the
// change only when it is kept (and not of an amount that is no total).
TEST_F(DocumentPaymentsTest, SettledMarkOfAnIssuedAdvanceOverAPairOfAnotherKind) {
  TTradeDocumentHeader advance = Invoice("   2024070", 500.0, 0.0);
  advance.OBDOBI = "00-00";
  NormalizeTradeDocumentHeader(advance);
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(advance)));
  CloseIssuedInvoiceFiles();
  OpenTradeDocumentFiles(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, dir.path() + "/DODLISTH",
                         dir.path() + "/DODLISTR");
  recfile::TRecordFile* notes = CurrentTradeFiles().Header;
  std::vector<std::pair<uint8_t, uint8_t>> changes;  // AKTZALOHA before, after
  ledger::DocumentInvoices.IssuedSettledMarkChanged.Set(
      [&changes](const TTradeDocumentHeader& old, const TTradeDocumentHeader& now) {
        changes.push_back({old.AKTZALOHA, now.AKTZALOHA});
      });
  shell::InstallationRecord().InsMSaldo = 1;
  ledger::SetIssuedSettledMark(499.99, "2024070", D(5, 3, 2024), true);
  EXPECT_TRUE(changes.empty());
  ledger::SetIssuedSettledMark(500.0, "2024070", D(5, 3, 2024), true);
  ASSERT_EQ(CurrentTradeFiles().Header, notes);
  EXPECT_EQ(changes, (std::vector<std::pair<uint8_t, uint8_t>>{{0, 1}}));
  shell::InstallationRecord().InsMSaldo = 0;
  ledger::SetIssuedSettledMark(500.0, "2024070", D(5, 3, 2024), false);
  EXPECT_EQ(changes.size(), 1u);
  ASSERT_EQ(CurrentTradeFiles().Header, notes);
  CloseIssuedInvoiceFiles();
  OpenPair();
  const TTradeDocumentHeader h = Issued("   2024070");
  EXPECT_EQ(h.AKTZALOHA, 0);
  EXPECT_EQ(h.OBDOBI.str(), "00-00");
  EXPECT_EQ(int32_t(h.DATUSKUT2), 0);
}

}  // namespace
}  // namespace orb::trade::test
