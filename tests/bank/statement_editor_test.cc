// The statement editor as the list starts it: a new statement typed from
// the header through one line matched by its variable symbol to an unpaid
// received invoice, saved with F2; the stored statement, the invoice's paid
// amount and the bank account read back.
#include "bank/screens/statement_editor.h"

#include <fstream>

#include "common/period_checks.h"
#include "ledger/core/accounting_documents.h"
#include "statement_fixture.h"
#include "ui/entry/entry_screen.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using ::testing::Not;

class StatementEditorTest : public TStatementTest {};

TEST_F(StatementEditorTest, ANewStatementPaysTheMatchedInvoiceOnSave) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");                                // the full bank code moves on: the account list
  L(kKeyEnter);                                       // the account chosen; on to the date
  Keys().Key(kKeyEnter);                              // the date kept: on to the lines
  Keys().Type("2024001").Key(kKeyEnter);              // the variable symbol offers the invoice
  L(kKeyEnter);                                       // chosen
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);  // invoice, date, account, side, text
  Keys().Key(kKeyEnter);                              // the amount accepts the line
  Keys().Key(kKeyEsc);                                // the next new line left: the line list
  L(KeyF(2));                                         // saved; a new statement starts
  Keys().Key(kKeyEsc);                                // leave: yes
  std::vector<std::string> hints;
  THookScope<void(std::string_view)> hint(StatusLineHook,
                                          [&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  // Each field hint goes to the message line of the bottom row while the
  // row above it keeps the screen's key hints.
  std::vector<std::pair<std::string, std::string>> rows;
  THookScope<void(std::string_view)> message(
      MessageLineHook, [&](std::string_view t) { rows.emplace_back(Row(24), KamenickyToUtf8(t)); });
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();

  ExpectFirstStatementPaying("2024001", 1000.0);
  auto shown = [&](std::string_view keys, std::string_view fieldHint) {
    for (const auto& [above, hint] : rows)
      if (above.find(keys) != std::string::npos && hint.substr(0, hint.find_last_not_of(' ') + 1) == fieldHint)
        return true;
    return false;
  };
  const std::string header = "F1-Pomoc F6-Import F7-Zůstatek F10-Kurz F11-Nastavení ESC-Konec";
  const std::string line = "F1-Pomoc F4-Přijaté FA F5-Vystavené FA F10-Předpisy ESC-Únik";
  for (const char* h : {"Číslo účtu u peněžního ústavu", "Směrový kód banky", "Datum výpisu"})
    EXPECT_TRUE(shown(header, h)) << h;
  for (const char* h : {"Variabilní symbol", "Číslo faktury", "Datum provedení úhrady", "Saldokontní účty",
                        "Strana účtu banky {1 = DAL}, {3 = MD}, změna hodnoty mezerníkem ...", "Popis účetní operace",
                        "Částka pro zaúčtování úhrady"})
    EXPECT_TRUE(shown(line, h)) << h;
  // The line list's keys stand on the bottom row, the row above is cleared.
  EXPECT_THAT(hints, ::testing::Contains(HasSubstr("[2:1]")));
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Chcete ukončit práci s bankovními doklady ?"));
}

// A symbol no unpaid document carries: the menu's first row opens the
// received-invoice list, Enter there takes the invoice under the cursor and
// the line pays it.
TEST_F(StatementEditorTest, TheReceivedInvoiceListOfTheMenuPaysThePickedInvoice) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);                       // the account chosen; on to the date
  Keys().Key(kKeyEnter);              // the date kept: on to the lines
  Keys().Type("777").Key(kKeyEnter);  // nothing unpaid under 777: the menu
  L(kKeyEnter);                       // 1. Seznam přijatých faktur
  L(kKeyEnter);                       // the invoice taken from the list
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Key(kKeyEsc);
  L(KeyF(2));
  Keys().Key(kKeyEsc);
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ExpectFirstStatementPaying("2024001", 1000.0);
}

TEST_F(StatementEditorTest, F7SetsTheOpeningBalanceOfTheStatement) {
  StatementEntry().LastAccount = "19-2000145399";
  StatementEntry().LastBankCode = "0100";
  Keys().Key(KeyF(7));
  Keys().Key(kKeyEnter);               // the date kept
  Keys().Type("7000").Key(kKeyEnter);  // the balance in the accounting currency
  Keys().Key(kKeyEsc);                 // leave: yes
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.SZUSTATEK), 7000.0);
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.ZUSTATEK), 7000.0);
}

// The statement date must be given: a date typed away to nothing keeps the
// cursor in the header instead of going on to the lines with no date.
TEST_F(StatementEditorTest, AnEmptiedStatementDateKeepsTheCursorInTheHeader) {
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);                     // the account chosen; on to the date
  Keys().Type("0").Key(kKeyEnter);  // no date: refused, the date stays current
  Keys().Key(kKeyEsc);              // leave: yes
  std::vector<std::string> hints;
  THookScope<void(std::string_view)> hint(StatusLineHook,
                                          [&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_THAT(hints, Not(::testing::Contains(HasSubstr("Hlavička")))) << "the line editor was reached";
}

TEST_F(StatementEditorTest, CtrlF6WithoutAStackReportsThatItHoldsNothing) {
  Keys().Key(platform::KeyCtrlF(6));
  Keys().Key(kKeyEsc);  // leave: yes
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_FALSE(reports.empty());
  EXPECT_THAT(reports.back(), HasSubstr("Import bankovních transakcí"));
  EXPECT_THAT(reports.back(), HasSubstr("V zásobníku banky nejsou žádné údaje."));
}

TEST_F(StatementEditorTest, PlusCopiesTheFieldsThatRepeatFromTheLineBefore) {
  TBankPaymentItem before = PaymentOf("2024001", 100.0, kDate);
  before.Side = 1;
  StatementEntry().Items = {before};
  TBankPaymentItem item;
  for (int field = 0; field <= 7; ++field) CopyFieldFromPreviousLine(field, item, 1);
  EXPECT_EQ(item.InvoiceNumber, before.InvoiceNumber);
  EXPECT_EQ(item.PaymentDate, kDate);
  EXPECT_EQ(item.Account, "321000");
  EXPECT_EQ(item.Side, 1);
  EXPECT_EQ(item.Text, before.Text);
  EXPECT_TRUE(item.VariableSymbol.empty());  // symbol, kind and amount are not copied
  EXPECT_EQ(item.Kind, 0);
  EXPECT_DOUBLE_EQ(item.Amount, 0.0);
  TBankPaymentItem first;
  CopyFieldFromPreviousLine(4, first, 0);  // no line before the cursor
  EXPECT_TRUE(first.Account.empty());
}

class StoredStatementEditorTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    AddReceivedInvoice("2024001", "2024001", 1000.0);
    NewStatement({PaymentOf("2024001", 1000.0, kDate)});
    ASSERT_TRUE(SaveStatement());
    GetBankContext().Header = StoredHeader("1");
  }
};

TEST_F(StoredStatementEditorTest, SavingAnEditedStatementEndsTheEditor) {
  Keys().Key(KeyF(4));  // from the header to the line list
  Keys().Key(KeyF(2));  // saved: the editor ends without a question
  BankStatementEditor(1);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_TRUE(questions.empty());
  ExpectFirstStatementPaying("2024001", 1000.0);
}

// F3 of the line list opens the period's accounting documents (the pair
// opened for it and closed again): in a period without documents the
// editor of the first one; Esc there asks and returns to the list.
TEST_F(StoredStatementEditorTest, F3OfTheLineListOpensTheAccountingDocuments) {
  Keys().Key(KeyF(4));  // from the header to the line list
  L(KeyF(3));           // the documents: the first one's editor
  Keys().Key(kKeyEsc);  // left (the question answered yes)
  Keys().Key(KeyF(2));  // saved: the editor ends
  BankStatementEditor(1);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_THAT(questions, ::testing::Contains(HasSubstr("Ukončit zpracování dokladů ?")));
  EXPECT_FALSE(ledger::IsDocumentWorkAreaAllocated());
  ExpectFirstStatementPaying("2024001", 1000.0);
}

TEST_F(StoredStatementEditorTest, AStatementLockedByTheClosingIsShownButNotSaved) {
  TBankDocumentHeader h = StoredHeader("1");
  TBankDocumentHeader locked = h;
  locked.DATUZA = kDate;
  int32_t record = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));
  ASSERT_TRUE(recfile::UpdateRecord(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h),
                                    reinterpret_cast<uint8_t*>(&locked), record));
  GetBankContext().Header = locked;
  Keys().Key(KeyF(4));
  L(KeyF(2));           // refused
  L(kKeyEsc);           // back to the header
  Keys().Key(kKeyEsc);  // leave: yes
  BankStatementEditor(1);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Doklad je blokován účetní uzávěrkou.");
  ExpectFirstStatementPaying("2024001", 1000.0);
}

// The period closed (by another station) while the statement stands in the
// editor: the save reads the closing again and, under the protection, is
// refused with the closed period's message; the editor stays on the
// statement and the stored one is as it was.
TEST_F(StoredStatementEditorTest, AStatementOfAClosedPeriodIsNotSaved) {
  const std::string marker = dir / "UZA_0324.TXT";
  THookScope<std::string()> name(common::PeriodCheckHooks().AccountingClosingMarkerName, [&] { return marker; });
  THookScope<bool()> protection(common::PeriodCheckHooks().InsOznacVetyUcetUza, [] { return true; });
  std::ofstream(marker) << "x";
  Keys().Key(KeyF(4));  // from the header to the line list
  L(KeyF(2));           // refused: the editor stays
  L(kKeyEsc);           // back to the header
  Keys().Key(kKeyEsc);  // leave: yes
  BankStatementEditor(1);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Období [03-2024] je již uzavřeno."));
  EXPECT_THAT(warnings.back(), HasSubstr("Použijte jiné období."));
  ExpectFirstStatementPaying("2024001", 1000.0);
}

// The screen as the hints change: the window framed and titled below the
// top status line; a CZK account shows neither the rate nor the IČ of an
// offsetting statement; the header keeps its values while the lines are
// edited after the invoice was picked, and in the line list.
TEST_F(StatementEditorTest, TheHeaderStaysFramedAndFilledWhileTheLinesAreEdited) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Type("2024001").Key(kKeyEnter);
  L(kKeyEnter);
  for (int i = 0; i < 6; ++i) Keys().Key(kKeyEnter);
  Keys().Key(kKeyEsc);  // the line list
  Keys().Key(kKeyEsc);  // the header
  Keys().Key(kKeyEsc);  // leave: yes
  // The screen at each key read, by the hint rows at its bottom.
  std::vector<std::pair<std::string, std::string>> shots;
  ui::SetEntryKeyReader([&] {
    shots.emplace_back(Row(24) + Row(25), Screen());
    return platform::ReadKeyWord();
  });
  THookScope<void(std::string_view)> hint(
      StatusLineHook, [&](std::string_view t) { shots.emplace_back(KamenickyToUtf8(t), Screen()); });
  BankStatementEditor(0);
  ui::SetEntryKeyReader(nullptr);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  auto shot = [&](std::string_view hintText) {
    for (const auto& [h, screen] : shots)
      if (h.find(hintText) != std::string::npos) return screen;
    return std::string();
  };
  const std::string header = shot("F6-Import");
  EXPECT_THAT(header, HasSubstr("\n╔════════════════════════════════ Výpis banky ══════"));
  EXPECT_EQ(header.substr(0, 1), " ") << "row 1 is left to the status line";
  EXPECT_THAT(header, Not(HasSubstr("Kurz : ")));  // the rate field is hidden
  EXPECT_THAT(header, Not(HasSubstr("IČ")));
  const std::string lines = shot("F4-Přijaté FA");
  ASSERT_FALSE(lines.empty());
  for (const std::string& screen : {lines, shot("Nový řádek")}) {
    EXPECT_THAT(screen, HasSubstr("║ Účet   :[   19-2000145399][0100[CZK]")) << screen;
    EXPECT_THAT(screen, HasSubstr("║ Název  :[KB Praha")) << screen;
    EXPECT_THAT(screen, Not(HasSubstr("Kurz : ")));
  }
  EXPECT_THAT(shot("Nový řádek"), HasSubstr("Konečný zůstatek   :[      4,000.00]"));
}

// Every key of the line editor is read with the header rows on the screen:
// drawing the line (wider than the window with its delimiters, so the line
// screen scrolls sideways) never blanks the rows above it.
TEST_F(StatementEditorTest, TheLineEditorNeverBlanksTheHeaderRows) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Type("2024001").Key(kKeyEnter);
  L(kKeyEnter);
  for (int i = 0; i < 6; ++i) Keys().Key(kKeyEnter);
  Keys().Key(kKeyEsc);  // the line list
  Keys().Key(kKeyEsc);  // the header
  Keys().Key(kKeyEsc);  // leave: yes
  std::vector<std::string> atKeys;
  ui::SetEntryKeyReader([&] {
    atKeys.push_back(Screen());
    return platform::ReadKeyWord();
  });
  BankStatementEditor(0);
  ui::SetEntryKeyReader(nullptr);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  int inLines = 0;
  for (const std::string& screen : atKeys) {
    if (screen.find("2024001") == std::string::npos || screen.find("Var.Symbol") == std::string::npos) continue;
    ++inLines;
    EXPECT_THAT(screen, HasSubstr("║ Účet   :[   19-2000145399][0100[CZK]")) << screen;
    EXPECT_THAT(screen, HasSubstr("║ Datum  :[")) << screen;
  }
  EXPECT_GE(inLines, 5);
}

// F2 on the new line offered after the last one, left as it came: that
// line is no line of the statement, no line check warns, the statement is
// saved with its one line.
TEST_F(StatementEditorTest, F2OnTheUntouchedNewLineSavesTheLinesBeforeIt) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  Keys().Type("19-2000145399").Key(kKeyEnter);
  Keys().Type("0100");
  L(kKeyEnter);
  Keys().Key(kKeyEnter);
  Keys().Type("2024001").Key(kKeyEnter);
  L(kKeyEnter);
  for (int i = 0; i < 6; ++i) Keys().Key(kKeyEnter);  // the line accepted
  L(KeyF(2));                                         // on the next, empty line
  Keys().Key(kKeyEsc);                                // leave: yes
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> warning(WarningHook,
                                             [&](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  ExpectFirstStatementPaying("2024001", 1000.0);
}

}  // namespace
}  // namespace orb::bank::test
