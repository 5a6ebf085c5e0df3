// The whole user path of a cash payment: command 96 opens the cash
// documents on an empty file, the new document's variable symbol finds the
// received invoice through the bank's matcher (as the module's start-up
// stores it), F2 saves it, and the invoice's paid amount and date are read
// back from the received-invoice file. The matcher also finds the invoice of
// a line's symbol.
#include <gtest/gtest.h>

#include "bank/screens/payment_matching_screen.h"
#include "bank/core/statement_invoices.h"
#include "codelists/core/chart_of_accounts.h"
#include "invoices/core/received_invoice.h"
#include "ledger/screens/accounting_documents_init.h"
#include "ledger/screens/document_editor.h"
#include "ledger/core/document_payments.h"
#include "ledger/screens/document_payments_screen.h"
#include "ledger/core/document_services.h"
#include "ledger/documents_fixture.h"
#include "platform/keys.h"
#include "shell/main/dispatcher.h"
#include "trade/screens/document_payment_services.h"
#include "common/number_text.h"

namespace orb::ledger::test {
namespace {

constexpr uint16_t kClear = 0x19;
constexpr uint16_t kEnter = 0x0D;

class CashPaymentPath : public TDocumentEntryTest {
 protected:
  void SetUp() override {
    TDocumentEntryTest::SetUp();
    ResetDocumentServices();
    ResetDocumentInvoices();
    trade::InitDocumentPaymentServices();
    shell::InstallationRecord().ZakazKontrolyUctovani = 0;
    shell::InstallationRecord().InsMSaldo = 0;
    shell::InstallationRecord().SuAuR_UD_P = "211000";
    workingDate = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/FAKTPRIH", dir.path() + "/FAKTPRIR");
  }
  void TearDown() override {
    invoices::CloseReceivedInvoiceFiles();
    FreeDocumentEditor();
    ResetDocumentServices();
    ResetDocumentInvoices();
    common::SetWorkingDate(workingDate);
    TDocumentEntryTest::TearDown();
  }
  // Accounts 211000 and 321000 and the received invoice 2024001 of
  // 1000.00 on 321000.
  void AddAccountsAndInvoice() {
    RegisterChartSets();
    codelists::OpenChartOfAccounts();
    for (const char* suau : {"211000", "321000"}) {
      codelists::TAccountRecord r{};
      r.SuAu = suau;
      r.Name = "Ucet";
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&r)));
    }
    codelists::CloseChartOfAccounts();
    invoices::TReceivedInvoiceHeader inv{};
    inv.CISLOFA = "   2024001";
    inv.VARSYMB = "   2024001";
    inv.FAKTKCS = 1000.0;
    inv.SUAUDODA = "321000";
    inv.NAZEDODA = "Dodavatel";
    invoices::NormalizeReceivedInvoiceHeader(inv);
    ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&inv)));
  }
  invoices::TReceivedInvoiceHeader Invoice() {
    invoices::TReceivedInvoiceHeader back{};
    back.CISLOFA = "   2024001";
    EXPECT_TRUE(
        recfile::ReadRecordByMainKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&back)));
    return back;
  }
  // The accounts and the invoice; a new document of 15.3.2024 paying out
  // 1000.00 in the work area. Returns its lines.
  TDocumentLines& PayingDocument() {
    AddAccountsAndInvoice();
    OpenPair();
    TDocumentWorkArea& w = DocumentWorkArea();
    if (w.Lines == nullptr) w.Lines = new TDocumentLines{};
    w.Header = TAccountingDocumentHeader{};
    w.Header.DATVYST = common::DMYToDate(15, 3, 2024);
    w.Header.KC_DAL = 1000.0;
    return *w.Lines;
  }
  int32_t workingDate = 0;
};

// A line's variable symbol offers the unpaid invoice of that symbol; Enter
// takes it into the line, and the stored line's payment is added to the
// invoice's paid amount (the mikrosaldo off) and taken back on deletion.
TEST_F(CashPaymentPath, ALineSymbolFindsTheReceivedInvoiceThroughTheBankMatcher) {
  TDocumentLines& lines = PayingDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  lines[0].RVARSYMBOL = "2024001";
  Keys().Pause(1).Key(kEnter);
  PayDocumentInvoiceFromLine(1, false);
  const TAccountingDocumentLine& l = lines[0];
  EXPECT_EQ(common::TrimText(l.RCISLOFA.view()), "2024001") << Screen();
  EXPECT_EQ(l.RDRUHFAKTURY, 1);
  EXPECT_EQ(l.SUAUS.view(), "321000");
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 1000.0);
  EXPECT_EQ(common::TrimText(l.TEXTRADKU.view()), "Dodavatel");
  ApplyDocumentLinePayment(w.Header, l, 1, true);
  invoices::TReceivedInvoiceHeader paid = Invoice();
  EXPECT_DOUBLE_EQ(double(paid.UHRADKCS), 1000.0);
  // Paid in full: the symbol finds no unpaid invoice any more; the menu
  // that says so is left with Esc.
  lines[1].RVARSYMBOL = "2024001";
  Keys().Pause(1).Key(platform::kKeyEsc);
  PayDocumentInvoiceFromLine(2, false);
  EXPECT_TRUE(common::IsBlankOrZero(lines[1].RCISLOFA.view())) << Screen();
  ApplyDocumentLinePayment(w.Header, l, 1, false);
  EXPECT_DOUBLE_EQ(double(Invoice().UHRADKCS), 0.0);
  // No symbol ("Nabídka faktur"): the menu of the invoice lists; the list of
  // the received invoices gives its invoice (Enter on it).
  Keys().Pause(1).Key(kEnter).Pause(1).Key(kEnter);
  PayDocumentInvoiceFromLine(3, false);
  EXPECT_EQ(common::TrimText(lines[2].RCISLOFA.view()), "2024001") << Screen();
  EXPECT_DOUBLE_EQ(double(lines[2].CASTKA), 1000.0);
}

// F7 in a line: the dialog "Řádek číslo" takes the symbol typed, and its
// button "Hledej VS" finds the invoice of that symbol (the offer taken with
// Enter) and fills the line.
TEST_F(CashPaymentPath, TheLineDialogsSearchButtonFindsTheInvoiceOfTheSymbolTyped) {
  TDocumentLines& lines = PayingDocument();
  // The dialog starts on its first button ("Hledej VS", the line having no
  // symbol yet): Shift+Tab to the symbol, typed, Tab back to the button.
  Keys().Key(platform::kKeyShiftTab).Key(kClear).Type("2024001").Key(platform::kKeyTab).Key(kEnter);
  Keys().Pause(1).Key(kEnter);
  PayDocumentInvoiceFromLine(1, true);
  EXPECT_EQ(common::TrimText(lines[0].RCISLOFA.view()), "2024001") << Screen();
  EXPECT_EQ(lines[0].SUAUS.view(), "321000");
  EXPECT_DOUBLE_EQ(double(lines[0].CASTKA), 1000.0);
}

TEST_F(CashPaymentPath, Command96NewCashDocumentPaysAReceivedInvoice) {
  InitAccountingDocumentsModule();
  AddAccountsAndInvoice();
  // Number, evidence number and date as proposed; the variable symbol
  // typed, the bank's matcher offers its invoice and Enter takes it; F2
  // saves; Esc leaves the next document and the list.
  Keys().Pause(1).Key(kEnter).Key(kEnter).Key(kEnter);
  Keys().Key(kClear).Type("2024001").Key(kEnter);
  Keys().Pause(1).Key(kEnter);
  Keys().Pause(1).Key(platform::KeyF(2));
  Keys().Key(platform::kKeyEsc);
  L(platform::kKeyEsc);
  try {
    shell::CommandDispatcher(96);
  } catch (...) {
    ADD_FAILURE() << Screen();
  }
  const invoices::TReceivedInvoiceHeader back = Invoice();
  EXPECT_DOUBLE_EQ(double(back.UHRADKCS), 1000.0) << Screen();
  OpenPair();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 1u) << Screen();
  EXPECT_DOUBLE_EQ(double(hs[0].KC_DAL), 1000.0);
  EXPECT_EQ(hs[0].DRUHFAKTURY, 1);
  EXPECT_EQ(int32_t(back.DATUHRAD), int32_t(hs[0].DATSPLAT));
  EXPECT_EQ(common::TrimText(hs[0].TEXTPLATBY.view()), std::string("Úhrada faktury 2024001."_kam));
}

}  // namespace
}  // namespace orb::ledger::test
