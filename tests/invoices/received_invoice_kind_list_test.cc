// The list of kinds of received invoices and its editor on the headless
// screen: a new kind whose sums do not agree is refused, then completed with
// the fill key and saved.
#include "invoices/screens/received_invoice_kind_list.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "codelists/core/code_list.h"
#include "invoices/core/received_changes.h"
#include "invoices/screens/invoices_init.h"
#include "invoices/screens/received_print.h"
#include "partners/core/suppliers.h"
#include "ui/lists/code_lookup.h"
#include "invoices/received_fixture.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "ui/entry/small_helpers.h"
#include "ui/tools/calculators.h"
#include "ui/lists/browse_loop.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class TKindListTest : public TReceivedTest {
 protected:
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::AfterMenuCommandHook.Reset();
    ui::ResetCalculators();
    ui::ResetSmallHelpers();
    TReceivedTest::TearDown();
  }
  std::vector<TReceivedInvoiceKind> Stored() {
    OpenReceivedInvoiceKindFile();
    std::vector<TReceivedInvoiceKind> out;
    recfile::TRecordFile* f = ReceivedInvoiceKindFile().File;
    recfile::ClearKeyPosition(f, 1);
    TReceivedInvoiceKind k{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&k), 1, n, key)) out.push_back(k);
    recfile::ResetEngineStatus();
    return out;
  }
};

TEST_F(TKindListTest, ANewKindIsRefusedUntilItsSumsAgree) {
  using namespace platform;
  InitInvoicesModule();
  EXPECT_TRUE(shell::ModuleEntryRegistered("BrowseReceivedInvoiceKinds"));
  EXPECT_TRUE(shell::FileSetRegistered("RK"));
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) {
    if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
  });
  L(KeyF(3));
  Keys().Key(kKeyEnter);  // 0: the next free code, 1
  Keys().Type("Najem kancelare").Key(kKeyEnter);
  for (int i = 2; i <= 14; ++i) Keys().Key(kKeyEnter);
  Keys().Type("1200").Key(kKeyEnter);  // 15: amount to pay
  for (int i = 16; i <= 18; ++i) Keys().Key(kKeyEnter);
  Keys().Type("1000").Key(kKeyEnter);  // 19: basic base, its VAT 190
  Keys().Key(KeyF(2));                 // 10.00 not covered: refused
  Keys().Key(kKeyEnter);               // from the amount to "DPH 00%"
  Keys().Key(kKeyGreyPlus);            // which takes the 10.00
  Keys().Key(KeyF(2));
  L(kKeyEsc);
  L(kKeyEsc);
  try {
    RunReceivedInvoiceKindsCommand();
  } catch (...) {
    ADD_FAILURE() << Screen();
  }
  ui::BrowseCommandHook.Reset();
  MessageLineHook.Reset();
  // The fill key left "DPH 00%" like Enter: on to the reduced base.
  const auto filled = std::find(hints.rbegin(), hints.rend(), "Částka bez nároku na odpočet DPH");
  ASSERT_NE(filled, hints.rend());
  ASSERT_NE(filled, hints.rbegin());
  EXPECT_EQ(*(filled - 1), "Základ daně");

  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens.back(), HasSubstr(" DPF NÁZEV DRUHU PŘIJATÉ FAKTURY    "));
  EXPECT_THAT(screens.back(), HasSubstr("   1 Najem kancelare"));
  ASSERT_EQ(warnings.size(), 1u) << Screen();
  EXPECT_THAT(warnings[0], HasSubstr("Nechci se hádat, ale není to správně ..."));
  EXPECT_THAT(warnings[0], HasSubstr("Součet hodnot DPH (základ DPH a DPH podle sazeb) musí být stejný"));
  const std::vector<TReceivedInvoiceKind> kinds = Stored();
  ASSERT_EQ(kinds.size(), 1u);
  const TReceivedInvoiceKind& k = kinds[0];
  EXPECT_EQ(k.Code.str(), "  1");
  EXPECT_EQ(k.Name.str(), "Najem kancelare               ");
  EXPECT_EQ(Cents(k.Amount), 120000);
  EXPECT_EQ(Cents(k.NoDeduction), 1000);
  EXPECT_EQ(Cents(k.BasicBase), 100000);
  EXPECT_EQ(Cents(k.BasicVat), 19000);
  // The access bytes of a new kind.
  std::string access;
  for (uint8_t b : k.Access) access += char('0' + b);
  EXPECT_EQ(access, "100100100000010111001000001111000000011100111111");
  // Found again by its code and by its name.
  EXPECT_EQ(LoadReceivedInvoiceKind("1"), "Najem kancelare               ");
  TReceivedInvoiceKind byName{};
  byName.Name = "Najem kancelare";
  NormalizeReceivedInvoiceKind(byName);
  EXPECT_TRUE(recfile::ReadRecordByKey(ReceivedInvoiceKindFile().File, reinterpret_cast<uint8_t*>(&byName), 2));
  EXPECT_EQ(byName.Code.str(), "  1");
}

// The own account is looked up among the bank accounts and the supplier's
// bank details among the suppliers, each with its list for choosing; the
// chosen entry's account and bank code go into the kind.
TEST_F(TKindListTest, TheBankDetailsAreLookedUpWithTheListsForChoosing) {
  using namespace platform;
  InitInvoicesModule();
  partners::OpenSupplierFile();
  partners::InitNewSupplierRecord();
  partners::TSupplierRecord& sup = partners::SupplierFile().Record;
  sup.UcetBa = "1234567";
  sup.KodBanky = "0800";
  sup.SpecSymb = "77";
  sup.NazDoda1 = "Dodavatel s.r.o.";
  partners::NormalizeSupplierRecord(sup);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&sup)));
  partners::CloseSupplierFile();
  FindOwnBankAccountNameHook.Set([](std::string_view code, std::string_view account, std::string& name) {
    name = "Bezny";
    return common::TrimText(code) == "0100" && common::TrimText(account) == "19-2000145399";
  });
  int picks = 0;
  PickPayingBankAccountHook.Set([&](std::string& code, std::string& account) {
    ++picks;
    code = "0100";
    account = "19-2000145399";
    return true;
  });
  std::vector<std::string> asked;
  ui::ListOrNewCodeHook.Set([&](std::string_view text) {
    asked.push_back(KamenickyToUtf8(text));
    return uint8_t(3);
  });
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) {
    if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
  });
  L(KeyF(3));
  Keys().Key(kKeyEnter);                 // 0
  Keys().Type("Sluzby").Key(kKeyEnter);  // 1
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // 2, 3
  Keys().Type("111").Key(kKeyEnter);     // 4: not an own account, one chosen
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // 5, 6
  Keys().Type("999").Key(kKeyEnter);     // 7: no supplier's, the list
  L(kKeyEnter);                          // the supplier chosen
  Keys().Key(kKeyEnter).Key(kKeyEnter);  // 8, 9: the supplier's, found
  Keys().Key(KeyF(2));
  L(kKeyEsc);
  L(kKeyEsc);
  RunReceivedInvoiceKindsCommand();
  ui::ListOrNewCodeHook.Reset();
  PickPayingBankAccountHook.Reset();
  FindOwnBankAccountNameHook.Reset();
  EXPECT_EQ(picks, 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_THAT(asked[0], HasSubstr("Bankovní účet"));
  const std::vector<TReceivedInvoiceKind> kinds = Stored();
  MessageLineHook.Reset();
  ASSERT_EQ(kinds.size(), 1u) << ::testing::PrintToString(hints) << ::testing::PrintToString(warnings);
  EXPECT_EQ(common::TrimText(kinds[0].OwnAccount.view()), "19-2000145399");
  EXPECT_EQ(common::TrimText(kinds[0].OwnBankCode.view()), "0100");
  EXPECT_EQ(common::TrimText(kinds[0].Account.view()), "1234567");
  EXPECT_EQ(common::TrimText(kinds[0].BankCode.view()), "0800");
  EXPECT_EQ(common::TrimText(kinds[0].SpecSymbol.view()), "77");
}

// The text filter of the list looks for its text anywhere in the record.
TEST_F(TKindListTest, TheTextFilterSearchesTheWholeRecord) {
  OpenReceivedInvoiceKindFile();
  const recfile::TRecordTestProc test = ReceivedInvoiceKindFile().File->MarkTest;
  ASSERT_NE(test, nullptr);
  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  k.Name = "Najem kancelare";
  k.Rows[7].DebitAccount = "518300";
  NormalizeReceivedInvoiceKind(k);
  std::string search;
  codelists::BrowseSearchTextHook.Set([&] { return search; });
  for (const auto& [text, found] : {std::pair{"KANCEL", true}, std::pair{"518300", true}, std::pair{"SKLAD", false}}) {
    search = text;
    EXPECT_EQ(test(reinterpret_cast<const uint8_t*>(&k)), found) << text;
  }
  codelists::BrowseSearchTextHook.Reset();
}

}  // namespace
}  // namespace orb::invoices::test
