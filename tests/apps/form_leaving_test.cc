// Leaving the entry forms in the real program, headless, one table of forms:
// each opens on a new record from its list (menu command, then F3). Esc on
// the untouched form leaves it without a question; a field changed and
// left with Enter, then Esc, asks the form's question, and "Ano" leaves.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "list_records.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "stock/core/card_variables.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

constexpr const char* kRecordQuestion = "Chcete opravdu ukončit pořízení záznamu bez uložení na disk?";

// A form of the table: the list it opens from (menu command and records),
// the text typed into its first field and the keys that store it (ending
// on a field whose Esc looks nothing up), and the question its description
// gives for leaving it changed.
struct TFormRow {
  const char* name;
  uint32_t command;
  std::function<void()> records;
  const char* typed;
  std::vector<uint16_t> store;
  const char* question;
};

const TFormRow kForms[] = {
    {"CustomerCard", 412, AddCustomers, "7", {kKeyEnter}, kRecordQuestion},
    // The number, then past the account to the DIČ.
    {"SupplierCard", 411, AddSuppliers, "7", {kKeyEnter, kKeyEnter}, kRecordQuestion},
    {"StockItemCard", 125, AddStockItems, "1", {kKeyEnter}, kRecordQuestion},
    {"ReceivedInvoice", 3, AddReceivedInvoices, "99", {kKeyEnter}, "Ukončit pořizování přijaté faktury ?"},
    {"ReceivedInvoiceKind", 427, AddReceivedInvoiceKinds, "7", {kKeyEnter}, kRecordQuestion},
};

class FormLeavingTest : public TListProgramTest {
 protected:
  // The questions asked while the form opened from its list with F3 and
  // left with Esc, after the keys typed there.
  std::vector<std::string> Leave(const TFormRow& row, bool changed) {
    std::vector<std::string> questions;
    const int code = Run([&] {
      row.records();
      RecordQuestions(questions);
      Press({KeyF(3)});
      if (changed) {
        PressText(row.typed);
        for (uint16_t k : row.store) Press({k});
      }
      // Esc leaves the form, Esc the list.
      Press({kKeyEsc, kKeyEsc});
      shell::CommandDispatcher(row.command);
      EXPECT_EQ(con.Pending(), 0u) << ScreenText();
    });
    EXPECT_EQ(code, 0);
    return questions;
  }
};

// A form of the table, left untouched (false) or changed (true).
class FormLeavingTableTest : public FormLeavingTest,
                             public ::testing::WithParamInterface<std::tuple<TFormRow, bool>> {};

TEST_P(FormLeavingTableTest, EscAsksOnlyWhenTheNewRecordChanged) {
  const auto& [row, changed] = GetParam();
  const std::vector<std::string> asked = Leave(row, changed);
  if (!changed) {
    for (const std::string& q : asked) ADD_FAILURE() << "question: " << q;
    return;
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(row.question), std::string::npos) << asked[0];
}

INSTANTIATE_TEST_SUITE_P(Forms, FormLeavingTableTest,
                         ::testing::Combine(::testing::ValuesIn(kForms), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TFormRow, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Changed" : "Untouched");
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
