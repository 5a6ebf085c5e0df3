// The statement editor as the list starts it: a new statement typed from
// the header through one line matched by its variable symbol to an unpaid
// received invoice, saved with F2; the stored statement, the invoice's paid
// amount and the bank account read back.
#include "bank/statement_editor.h"
#include "statement_fixture.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class StatementEditorTest : public TStatementTest {};

TEST_F(StatementEditorTest, ANewStatementPaysTheMatchedInvoiceOnSave) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");      // the full bank code moves on: the account list
  L(kKeyEnter);             // the account chosen; on to the date
  Keys().Key(kKeyEnter);    // the date kept: on to the lines
  Keys().Type("2024001").Key(kKeyEnter);  // the variable symbol offers the invoice
  L(kKeyEnter);                           // chosen
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);  // invoice, date, account, side, text
  Keys().Key(kKeyEnter);  // the amount accepts the line
  Keys().Key(kKeyEsc);    // the next new line left: the line list
  L(KeyF(2));             // saved; a new statement starts
  Keys().Key(kKeyEsc);    // leave: yes
  std::vector<std::string> hints;
  THookScope<void(std::string_view)> hint(StatusLineHook, [&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();

  ExpectFirstStatementPaying("2024001", 1000.0);
  // The header, the line editor, the line list with its one line, the next
  // statement's header.
  ASSERT_GE(hints.size(), 4u);
  EXPECT_THAT(hints.front(), HasSubstr("F6-Import"));
  EXPECT_THAT(hints, ::testing::Contains(HasSubstr("F4-Přijaté FA F5-Vystavené FA F10-Předpisy")));
  EXPECT_THAT(hints, ::testing::Contains(HasSubstr("[2:1]")));
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Chcete ukončit práci s bankovními doklady ?"));
}

}  // namespace
}  // namespace orb::bank::test
