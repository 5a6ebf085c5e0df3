// What the received invoices take from the bank once its module is started:
// the constant symbol of the entry form checked against the bank's list and
// named, the own bank account looked up in the bank accounts (offered from
// their list when it is not there), and F9 of the payment-order mode, which
// turns the marked invoices into payment orders and stamps their date.
#include "bank/core/bank_accounts.h"
#include "bank/screens/bank_init.h"
#include "bank/screens/constant_symbols.h"
#include "bank/core/payment_orders.h"
#include "bank_fixture.h"
#include "invoices/core/received_invoice.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/screens/received_module.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/code_lookup.h"

namespace orb::bank::test {
namespace {

using namespace platform;

class ReceivedInvoiceBankTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(5, 3, 2024));
    InitBankModule();
    OpenConstantSymbolFile();
    TConstantSymbolRecord k{};
    k.Symbol = "308";
    k.Name = "Služby"_kam;
    NormalizeConstantSymbol(k);
    AddTo(ConstantSymbols().File, k);
    CloseConstantSymbolFile();
    OpenBankAccountFile();
    TBankAccountRecord a{};
    a.KodBanky = "0800";
    a.CisloUctu = "19-2000145399";
    a.NazevUctu = "Běžný"_kam;
    a.SuAu = "221000";
    NormalizeBankAccountRecord(a);
    AddTo(BankAccounts().File, a);
    CloseBankAccountFile();
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    invoices::ReceivedModuleHooks() = invoices::TReceivedModuleHooks{};
    invoices::ReceivedFormBankHooks() = invoices::TReceivedFormBankHooks{};
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    common::SetWorkingDate(0);
    TBankTest::TearDown();
  }
  // The check of field 4 of the form on a symbol typed into it.
  bool CheckSymbol(std::string symbol) {
    ui::TEntryScreen s;
    ui::InitEntryScreen(s);
    ui::AddStringField(s, "", 1, 1, "9999", 1, 1, 4, 0, nullptr, symbol);
    s.last->text = symbol;  // as typed
    s.last->flags |= ui::effValueDiffers;
    uint8_t code = 0;
    std::string message;
    return invoices::ReceivedFormBankHooks().ValidateConstantSymbol(*s.last, code, message);
  }
};

TEST_F(ReceivedInvoiceBankTest, TheConstantSymbolIsCheckedAndNamed) {
  EXPECT_EQ(common::TrimText(invoices::ReceivedFormBankHooks().ConstantSymbolName(" 308")), std::string("Služby"_kam));
  EXPECT_EQ(common::TrimText(invoices::ReceivedFormBankHooks().ConstantSymbolName("9999")), "");
  EXPECT_TRUE(CheckSymbol("308"));
  // A symbol the list does not hold: the question "list or new code",
  // answered with neither, refuses it.
  std::vector<std::string> asked;
  ui::ListOrNewCodeHook.Set([&](std::string_view text) {
    asked.push_back(KamenickyToUtf8(text));
    return uint8_t(0);
  });
  EXPECT_FALSE(CheckSymbol("777"));
  ui::ListOrNewCodeHook.Reset();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_THAT(asked[0], HasSubstr("[777]"));
  EXPECT_FALSE(IsConstantSymbolFileOpen());
}

TEST_F(ReceivedInvoiceBankTest, TheOwnBankAccountIsLookedUpOrOfferedFromTheList) {
  invoices::TReceivedInvoiceHeader h{};
  h.UCETVRUB = "19-2000145399";
  h.KODVRUB = "0800";
  invoices::NormalizeReceivedInvoiceHeader(h);
  std::string name;
  EXPECT_TRUE(invoices::LookUpOwnBankAccount(h, name));
  EXPECT_EQ(common::TrimText(name), std::string("Běžný"_kam));
  // Not among the accounts: the list is offered; Enter takes its account.
  h.UCETVRUB = "111";
  invoices::NormalizeReceivedInvoiceHeader(h);
  L(kKeyEnter);
  EXPECT_TRUE(invoices::LookUpOwnBankAccount(h, name)) << Screen();
  EXPECT_EQ(common::TrimText(h.UCETVRUB.view()), "19-2000145399");
  EXPECT_EQ(common::TrimText(name), std::string("Běžný"_kam));
  // Esc in the list: not found, the account stays as typed.
  h.UCETVRUB = "111";
  invoices::NormalizeReceivedInvoiceHeader(h);
  L(kKeyEsc);
  EXPECT_FALSE(invoices::LookUpOwnBankAccount(h, name)) << Screen();
  EXPECT_EQ(common::TrimText(h.UCETVRUB.view()), "111");
  EXPECT_FALSE(IsBankAccountFileOpen());
}

TEST_F(ReceivedInvoiceBankTest, F9MakesPaymentOrdersOfTheMarkedInvoicesAndStampsThem) {
  // With the editing of orders on, the rows go into PRIKAZY and its list
  // opens on them (left with Esc).
  shell::InstallationRecord().InsEditacePrikazu = 1;
  invoices::OpenReceivedInvoiceFiles(dir.path() + "/FAKTPRIH", dir.path() + "/FAKTPRIR");
  recfile::TRecordFile* table = invoices::ReceivedInvoiceFiles().Header;
  int32_t marked = 0;
  for (const char* number : {"2024001", "2024002"}) {
    invoices::TReceivedInvoiceHeader inv{};
    inv.CISLOFA = number;
    inv.VARSYMB = number;
    inv.FAKTKCS = 1210.0;
    inv.UCTBANKY = "1234567";
    inv.KODBANKY = "0100";
    inv.UCETVRUB = "19-2000145399";
    inv.KODVRUB = "0800";
    inv.NAZEDODA = "Dodavatel";
    inv.FORMAUHR = "P";
    invoices::NormalizeReceivedInvoiceHeader(inv);
    ASSERT_TRUE(recfile::AddRecordWithKeys(table, reinterpret_cast<uint8_t*>(&inv)));
    if (marked == 0) marked = table->CurrentRecord;
  }
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
  recfile::ToggleRecordMark(table, marked, recfile::SelectionState.Selection);
  L(kKeyEsc);
  invoices::ReceivedModuleHooks().MakePaymentOrders(table, false);
  OpenPaymentOrderFiles();
  std::vector<std::string> invoices;
  TPaymentOrderRecord r{};
  std::string key;
  int32_t n = 0;
  recfile::ClearKeyPosition(GetPaymentOrderFile(), 1);
  while (recfile::ReadNextByKey(GetPaymentOrderFile(), reinterpret_cast<uint8_t*>(&r), 1, n, key)) {
    invoices.push_back(common::TrimText(r.CISFAKT.view()));
    EXPECT_EQ(r.SOUBOR, 1);
    EXPECT_DOUBLE_EQ(double(r.CASTKA), 1210.0);
  }
  recfile::ResetEngineStatus();
  ClosePaymentOrderFiles();
  EXPECT_EQ(invoices, std::vector<std::string>{"2024001"}) << Screen();
  for (const char* number : {"2024001", "2024002"}) {
    invoices::TReceivedInvoiceHeader back{};
    back.CISLOFA = common::RightAlignNumber(number, 10);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(table, reinterpret_cast<uint8_t*>(&back)));
    EXPECT_EQ(int32_t(back.DATPRIKA), std::string(number) == "2024001" ? common::DMYToDate(5, 3, 2024) : 0) << number;
  }
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
}

}  // namespace
}  // namespace orb::bank::test
