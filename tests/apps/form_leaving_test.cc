// Leaving the entry forms in the real program, headless, one table of forms:
// each opens from its list (menu command, then F3 for a new record, F4 or
// the list's own key for an existing one). Esc on the untouched form leaves
// it without a question; a field changed and left with Enter, then Esc, asks
// the form's question, and "Ano" leaves; so does a change typed into the
// field still being edited when Esc leaves the form from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/core/asset_movement_kinds.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/synthetic_accounts.h"
#include "form_records_extra.h"
#include "list_records.h"
#include "partners/core/price_list.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "stock/core/card_variables.h"
#include "trade/core/screen_definition.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

constexpr const char* kRecordQuestion = "Chcete opravdu ukončit pořízení záznamu bez uložení na disk?";

constexpr const char* kNewRecordsOffer = "Chcete pořizovat nové záznamy?";
// The small-asset movements offer the recount of the cards when their list
// closes: refused, it is no question of the form.
constexpr const char* kSmallAssetUpdate = "Chcete provést aktualizaci drobného majetku?";

// The trade documents' entry screen (the unit's own definition in its
// forms folder, one for every kind): number and customer, issue and due
// dates; a line's text and value.
void WriteTradeDocumentScreens() {
  std::string text = "Doklad\r\n[FORMULAR_H]\r\n";
  text += "Doklad @CISFA     Odběratel @CODBE\r\nVystaveno @DATVYSTA  Splatno @DATSPLAT\r\n"_kam;
  text += "[FORMULAR_R]\r\n@TEXTFA                    Hodnota @CELK\r\n";
  for (std::string_view name : trade::DefaultTradeScreenDefinitionNames())
    EXPECT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + std::string(name), text), platform::deNone);
}

// A form of the table: the list it opens from (menu command and records;
// a list left empty offers new records when it opens and the form opens on
// the offer), the text typed into its first field and the keys that store
// it (ending on a field whose Esc looks nothing up), and the question its
// description gives for leaving it changed; the program's edition (its
// start switch, nullptr: the full one), the keys that open the form on the
// list (empty: F3, or F4 on the first record of the edited forms), and
// whether the command opens a menu first (Enter takes its first list, Esc
// leaves it after the list).
struct TFormRow {
  const char* name;
  uint32_t command;
  std::function<void()> records;
  const char* typed;
  std::vector<uint16_t> store;
  const char* question;
  bool empty;
  const char* edition = nullptr;
  std::vector<uint16_t> open = {};
  bool menu = false;
};

constexpr bool kEmpty = true;

// The synthetic account 501 that the chart's new accounts are checked against.
void AddSyntheticAccount() {
  codelists::OpenSyntheticAccounts();
  codelists::TSyntheticAccountRecord r{};
  r.Code = "501";
  r.Name = "Spotřeba materiálu"_kam;
  EXPECT_TRUE(recfile::AddRecordWithKeys(codelists::SyntheticList().File, Bytes(r)));
  codelists::CloseSyntheticAccounts();
}

// The asset movement kind 1 that the posting rules are checked against.
void AddAssetMovementKind() {
  assets::OpenAssetMovementKinds();
  assets::NewAssetMovementKind();
  assets::TAssetMovementKind& k = assets::AssetMovementKindRecord();
  k.Name = "Zařazení"_kam;
  k.Type = 1;
  EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), Bytes(k)));
  assets::CloseAssetMovementKinds();
}

// The price-list item 1 that a packaging kind is made for.
void AddPriceListItem() {
  partners::OpenPriceListFile();
  partners::NewPriceListRecord();
  partners::TPriceListRecord& r = partners::PriceList().Record;
  r.CisCenik = "1";
  r.NazCenik = "Servis";
  partners::NormalizePriceListRecord(r);
  EXPECT_TRUE(recfile::AddRecordWithKeys(partners::PriceList().File, Bytes(r)));
  partners::ClosePriceListFile();
}

const TFormRow kForms[] = {
    {"CustomerCard", 412, AddCustomers, "7", {kKeyEnter}, kRecordQuestion, false},
    // The number, then past the account to the DIČ.
    {"SupplierCard", 411, AddSuppliers, "7", {kKeyEnter, kKeyEnter}, kRecordQuestion, false},
    {"StockItemCard", 125, AddStockItems, "1", {kKeyEnter}, kRecordQuestion, false},
    {"ReceivedInvoice", 3, AddReceivedInvoices, "99", {kKeyEnter}, "Ukončit pořizování přijaté faktury ?", false},
    {"ReceivedInvoiceKind", 427, AddReceivedInvoiceKinds, "7", {kKeyEnter}, kRecordQuestion, false},
    {"SyntheticAccount", 423, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    // An account whose synthetic part is in the synthetic accounts.
    {"ChartOfAccounts", 425, AddSyntheticAccount, "501", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"CostCentre", 433, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Performance", 434, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Machine", 435, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Plot", 436, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Order", 437, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Oj2Unit", 438, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Currency", 415, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Warehouse", 156, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"MaterialGroup", 157, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Unit", 158, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"StockMovementKind", 159, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"PostalCode", 413, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"ConstantSymbol", 414, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Country", 417, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    // An account number that passes the check sum.
    {"BankAccount", 441, [] {}, "19", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"BankPostingCode", 428, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Plant", 432, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Worker", 439, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"PackagingType", 420, AddPriceListItem, "1", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"PriceCorrection", 419, AddPriceListItem, "1", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"PriceList", 418, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetMovement", 192, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetClassification", 232, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetLocation", 236, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetAcquisition", 237, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetDisposal", 238, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetPlan", 239, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetPostingRule", 234, AddAssetMovementKind, "1", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"AssetMovementKind", 233, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetMovement", 249, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetMovementKind", 277, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetPostingRule", 278, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetLocation1", 279, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetLocation2", 280, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"SmallAssetLocation3", 281, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"StockMovementDocument", 126, AddMovementDocuments, "10", {kKeyEnter}, "V dokladu byly zjištěny změny.", false},
    {"OrderFormBlock", 440, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"StockSalesPostingGroup", 163, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"KindTree", 160, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"IssuedInvoice", 58, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Calculation", 25, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"Offer", 26, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"ReceivedOrder", 29, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"IssuedOrder", 39, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"DeliveryNote", 49, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"CashSale", 101, WriteTradeDocumentScreens, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    // A rule of the movement kind 10 of the stock records (which hold a rule
    // of each of their kinds).
    {"StockPostingRule", 162, AddMovementKinds, "10", {kKeyEnter}, kRecordQuestion, false},
    // The space bar steps the link's type on.
    {"AccountLink", 429, [] {}, " ", {kKeyEnter}, kRecordQuestion, kEmpty},
    // The main rate list of the menu; the rate's date typed over.
    {"ExchangeRate", 416, [] {}, "02", {kKeyEnter}, kRecordQuestion, kEmpty, nullptr, {}, true},
    {"TaxDepreciationGroup", 235, AllowTaxGroupEdits, "0011", {kKeyEnter}, kRecordQuestion, kEmpty, "/MAJ"},
    {"IntrastatRegion", 942, [] {}, "7", {kKeyEnter}, kRecordQuestion, kEmpty},
    {"IntrastatUnit", 943, [] {}, "KGM", {kKeyEnter}, kRecordQuestion, kEmpty},
    // The parameters of the new row taken as proposed.
    {"PaymentOrderRow", 123, [] {}, "1", {kKeyEnter}, kRecordQuestion, kEmpty, nullptr, {kKeyEnter}},
};

// The lists with records, their first record edited (F4).
// clang-format off
const TFormRow kEditedForms[] = {
    {"CustomerCard", 412, AddCustomers, "7", {kKeyEnter}, kRecordQuestion, false},
    {"SupplierCard", 411, AddSuppliers, "7", {kKeyEnter, kKeyEnter}, kRecordQuestion, false},
    {"StockItemCard", 125, AddStockItems, "2", {kKeyEnter}, kRecordQuestion, false},
    {"ReceivedInvoice", 3, AddReceivedInvoices, "99", {kKeyEnter}, "Ukončit pořizování přijaté faktury ?", false},
    {"ReceivedInvoiceKind", 427, AddReceivedInvoiceKinds, "7", {kKeyEnter}, kRecordQuestion, false},
    {"StockMovementDocument", 126, AddMovementDocuments, "10", {kKeyEnter}, "V dokladu byly zjištěny změny.", false},
    {"StockPostingRule", 162, AddMovementKinds, "50", {kKeyEnter}, kRecordQuestion, false},
    {"AccountLink", 429, AddAccountLinks, " ", {kKeyEnter}, kRecordQuestion, false},
    {"ExchangeRate", 416, AddExchangeRates, "02", {kKeyEnter}, kRecordQuestion, false, nullptr, {}, true},
    {"TaxDepreciationGroup", 235, AddTaxDepreciationGroups, "0011", {kKeyEnter}, kRecordQuestion, false, "/MAJ"},
    // The asset's type.
    {"AssetCard", 191, AddAssetCards, "1", {kKeyEnter}, kRecordQuestion, false, "/MAJ"},
    {"SmallAssetCard", 248, AddSmallAssetCards, "7", {kKeyEnter}, kRecordQuestion, false, "/DKP"},
    // The cost posting of the first invoice (F5 in the posting list), on its
    // document number, and on the amount of its first line (PgDn).
    {"InvoiceCostPosting", 13, AddReceivedInvoices, "7", {kKeyEnter}, kRecordQuestion, false, nullptr,
     {platform::kKeyHome, KeyF(5)}},
    {"InvoiceCostLine", 13, AddReceivedInvoices, "7", {kKeyEnter}, kRecordQuestion, false, nullptr,
     {platform::kKeyHome, KeyF(5), platform::kKeyPgDn}},
    // A posting with its line stored.
    {"InvoiceCostsPosted", 13, AddPostedReceivedInvoices, "7", {kKeyEnter}, kRecordQuestion, false, nullptr,
     {platform::kKeyHome, KeyF(5)}},
};
// clang-format on

// What the form was given before Esc: nothing, a change stored by the keys
// that leave its field, or a change still in the field being edited.
enum TChange { kUntouched, kStored, kTyped };

class FormLeavingTest : public TListProgramTest {
 protected:
  // The questions asked while the form opened from its list with F3 (or
  // with F4 on the list's first record, existing) and left with Esc, after
  // the keys typed there (and the keys that store them, unless the change
  // stays in the field being edited).
  std::vector<std::string> Leave(const TFormRow& row, TChange change, bool existing = false) {
    std::vector<std::string> questions;
    if (row.edition) extraArgs.push_back(row.edition);
    const int code = Run([&] {
      row.records();
      RecordQuestions(questions);
      // An empty list's offer of new records is taken once, when the list
      // opens, and refused when the form left it empty again.
      int offers = 0;
      QuestionHook.Set([&questions, &offers](std::string_view t) {
        std::string text = PlainMessageText(t);
        if (text.find(kNewRecordsOffer) != std::string::npos) return offers++ == 0;
        if (text.find(kSmallAssetUpdate) != std::string::npos) return false;
        questions.push_back(std::move(text));
        return true;
      });
      if (row.menu) Press({kKeyEnter});
      if (!row.open.empty()) {
        for (uint16_t k : row.open) Press({k});
      } else if (existing) {
        Press({platform::kKeyHome, KeyF(4)});
      } else if (!row.empty) {
        Press({KeyF(3)});
      }
      if (change != kUntouched) PressText(row.typed);
      if (change == kStored)
        for (uint16_t k : row.store) Press({k});
      // Esc leaves the form, Esc the list (an empty one closes on the
      // refused offer).
      Press({kKeyEsc});
      if (!row.empty) Press({kKeyEsc});
      if (row.menu) Press({kKeyEsc});
      shell::CommandDispatcher(row.command);
      EXPECT_EQ(con.Pending(), 0u) << ScreenText();
    });
    EXPECT_EQ(code, 0);
    return questions;
  }
};

// A form of the table on a new record (and, for a list with records, on
// its first one), left untouched, changed, or with the change still typed
// in its field.
struct TFormCase {
  TFormRow row;
  TChange change;
  bool existing;
};

void PrintTo(const TFormCase& c, std::ostream* os) { *os << c.row.name; }

const char* ChangeName(TChange change) {
  switch (change) {
    case kUntouched: return "Untouched";
    case kStored: return "Changed";
    case kTyped: return "TypedInField";
  }
  return "";
}

std::vector<TFormCase> FormCases() {
  std::vector<TFormCase> cases;
  for (const TFormRow& row : kForms)
    for (TChange change : {kUntouched, kStored, kTyped}) cases.push_back({row, change, false});
  for (const TFormRow& row : kEditedForms)
    for (TChange change : {kUntouched, kStored, kTyped}) cases.push_back({row, change, true});
  return cases;
}

class FormLeavingTableTest : public FormLeavingTest, public ::testing::WithParamInterface<TFormCase> {};

TEST_P(FormLeavingTableTest, EscAsksOnlyWhenTheRecordChanged) {
  const TFormCase& c = GetParam();
  const std::vector<std::string> asked = Leave(c.row, c.change, c.existing);
  if (c.change == kUntouched) {
    for (const std::string& q : asked) ADD_FAILURE() << "question: " << q;
    return;
  }
  std::string all;
  for (const std::string& q : asked) all += q + "\n";
  ASSERT_EQ(asked.size(), 1u) << all;
  EXPECT_NE(asked[0].find(c.row.question), std::string::npos) << asked[0];
}

INSTANTIATE_TEST_SUITE_P(Forms, FormLeavingTableTest, ::testing::ValuesIn(FormCases()),
                         [](const ::testing::TestParamInfo<TFormCase>& info) {
                           return std::string(info.param.row.name) + (info.param.existing ? "Existing" : "New") +
                                  ChangeName(info.param.change);
                         });

// The zero-VAT supply kinds of the stock item card (field 32, shown while
// the VAT rate is 0) stand beside their field while it is current and go
// when it is left; the card, changed there, then asks before Esc leaves it.
TEST_F(FormLeavingTest, TheCardsZeroVatKindsShowWhileTheirFieldIsCurrent) {
  std::string onField, afterField;
  std::vector<std::string> questions;
  const int code = Run([&] {
    AddStockItems();
    RecordQuestions(questions);
    const std::string kindField = stock::StockCardVariableDescription(32);
    const std::string priceLevels = stock::StockCardVariableDescription(27);
    bool passed = false, left = false;
    // Each field of the card names itself on the message line before it is
    // edited: Enter up to the kinds' field (past the price levels), the
    // space bar there to the next kind, Enter; Esc on the field after it.
    MessageLineHook.Set([&](std::string_view text) {
      if (text.empty() || left) return;
      if (text == priceLevels) {
        // The price levels' dialog opens on its action field: Esc closes it,
        // Enter goes on from the action.
        Press({kKeyEsc, kKeyEnter});
      } else if (text == kindField) {
        // Seen when the field waits for its key.
        con.Call([&] { onField = ScreenText(); });
        passed = true;
        Press({platform::kKeySpace, kKeyEnter});
      } else if (passed) {
        con.Call([&] { afterField = ScreenText(); });
        Press({kKeyEsc, kKeyEsc});
        left = true;
      } else {
        Press({kKeyEnter});
      }
    });
    Press({platform::kKeyHome, KeyF(4)});
    shell::CommandDispatcher(125);
    MessageLineHook.Reset();
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(onField.find(" Typ pro nulové DPH "), std::string::npos) << onField;
  EXPECT_EQ(afterField.find(" Typ pro nulové DPH "), std::string::npos) << afterField;
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(kRecordQuestion), std::string::npos) << questions[0];
}

}  // namespace
}  // namespace orb::testing
