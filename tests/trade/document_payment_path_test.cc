// The whole user path of a cash payment: command 96 opens the cash
// documents on an empty file, the new document's variable symbol finds the
// received invoice, F2 saves it, and the invoice's paid amount and date are
// read back from the received-invoice file.
#include <gtest/gtest.h>

#include "codelists/chart_of_accounts.h"
#include "invoices/received_invoice.h"
#include "ledger/accounting_documents_init.h"
#include "ledger/document_editor.h"
#include "ledger/document_payments.h"
#include "ledger/document_services.h"
#include "ledger/documents_fixture.h"
#include "platform/keys.h"
#include "shell/main/dispatcher.h"
#include "trade/document_payment_services.h"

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
    workingDate = ui::WorkingDate();
    ui::SetWorkingDate(ui::DMYToDate(15, 3, 2024));
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/FAKTPRIH", dir.path() + "/FAKTPRIR");
  }
  void TearDown() override {
    invoices::CloseReceivedInvoiceFiles();
    FreeDocumentEditor();
    ResetDocumentServices();
    ResetDocumentInvoices();
    ui::SetWorkingDate(workingDate);
    TDocumentEntryTest::TearDown();
  }
  int32_t workingDate = 0;
};

TEST_F(CashPaymentPath, Command96NewCashDocumentPaysAReceivedInvoice) {
  InitAccountingDocumentsModule();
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
  // The bank's matcher finds the invoice of the typed symbol.
  std::string symbol;
  DocumentServices.MatchPaymentToInvoice.Set([&](std::string_view s, TPaymentMatch& m, bool, int32_t) {
    symbol = ui::TrimText(s);
    if (symbol != "2024001") return false;
    m.kind = 1;
    m.variableSymbol = "2024001";
    m.invoiceNumber = "2024001";
    m.account = "321000";
    m.toPay = -1000.0;
    m.partnerName = "Dodavatel";
    return true;
  });
  // Number, evidence number and date as proposed; the variable symbol
  // typed; F2 saves; Esc leaves the next document and the list.
  Keys().Pause(1).Key(kEnter).Key(kEnter).Key(kEnter);
  Keys().Key(kClear).Type("2024001").Key(kEnter);
  Keys().Key(platform::KeyF(2));
  Keys().Key(platform::kKeyEsc);
  L(platform::kKeyEsc);
  try {
    shell::CommandDispatcher(96);
  } catch (...) {
    ADD_FAILURE() << Screen();
  }
  EXPECT_EQ(symbol, "2024001");
  invoices::TReceivedInvoiceHeader back{};
  back.CISLOFA = "   2024001";
  ASSERT_TRUE(recfile::ReadRecordByMainKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&back)));
  EXPECT_DOUBLE_EQ(double(back.UHRADKCS), 1000.0) << Screen();
  OpenPair();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 1u) << Screen();
  EXPECT_DOUBLE_EQ(double(hs[0].KC_DAL), 1000.0);
  EXPECT_EQ(hs[0].DRUHFAKTURY, 1);
  EXPECT_EQ(int32_t(back.DATUHRAD), int32_t(hs[0].DATSPLAT));
  EXPECT_EQ(ui::TrimText(hs[0].TEXTPLATBY.view()), std::string("Úhrada faktury 2024001."_kam));
}

}  // namespace
}  // namespace orb::ledger::test
