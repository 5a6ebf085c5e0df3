// The stack lists on a headless screen: the account list with its counts
// and refusals, stopping, releasing and clearing, the documents of one
// account with their selection and marks, the view of a missing stack; and
// the whole road of a user from the statement editor's F6 through the line
// list and F2 to the processed stack records.
#include "bank/screens/statement_editor.h"
#include "bank_import_fixture.h"
#include "ui/entry/entry_screen.h"

namespace orb::bank::test {
namespace {

namespace fs = std::filesystem;
using platform::KeyCtrlF;
using platform::KeyF;
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEsc;

class ImportStackListsTest : public TBankImportTest {
 protected:
  void SetUp() override {
    TBankImportTest::SetUp();
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
    StatusLineHook.Set([this](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  }
  // A stack record from a line of the GPC form's layout.
  static std::string Record(std::string line, char mark, const std::string& bankCode) {
    line.resize(199, ' ');
    line[0] = mark;
    line.replace(IsHeader(line) ? 114 : 128, 4, bankCode);
    return line + "!\r\n";
  }
  static bool IsHeader(const std::string& line) { return line.substr(1, 2) == "74"; }
  // Account 0100/19-2000145399: a processed document, a free one; account
  // 0300/1111111 (not in the bank accounts): a free one.
  void WriteStack(char ownFirst = '*', char ownSecond = '0') {
    const std::string other = "0000000001111111";
    std::ofstream(StackPath(), std::ios::binary)
        << Record(HeaderLine(Own(), 5000, 4900, -100, 0, 1, "130324"), ownFirst, "0100")
        << Record(ItemLine(Own(), 100, "1", "0000000555", "Poplatek"), ownFirst, "0100")
        << Record(HeaderLine(Own(), 4900, 4800, -100, 0, 2, "140324"), ownSecond, "0100")
        << Record(ItemLine(Own(), 100, "1", "0000000556", "Poplatek"), ownSecond, "0100")
        << Record(HeaderLine(other, 0, 10, 0, 10, 1, "140324"), '0', "0300")
        << Record(ItemLine(other, 10, "2", "0000000001", "Cizi"), '0', "0300");
  }
  // A bank file of the account with the given number of statements, each
  // paying 100.00 of its own received invoice; the editor starts on the
  // account.
  void WriteStatements(int count) {
    std::vector<std::string> lines;
    double balance = 5000;
    for (int n = 1; n <= count; ++n) {
      const std::string invoice = "202400" + std::to_string(n);
      AddReceivedInvoice(invoice, invoice, 100.0);
      lines.push_back(HeaderLine(Own(), balance, balance - 100, -100, 0, n, std::to_string(12 + n) + "0324"));
      lines.push_back(ItemLine(Own(), 100, "1", "000" + invoice, "Platba"));
      balance -= 100;
    }
    WriteBankFile("VYPIS.GPC", lines);
    StatementEntry().LastAccount = "19-2000145399";
    StatementEntry().LastBankCode = "0100";
  }
  bool HintShown(const std::string& text) const {
    for (const std::string& h : hints)
      if (h.find(text) != std::string::npos) return true;
    return false;
  }
  TImportStackFile stack;
  std::vector<std::string> hints;
};

TEST_F(ImportStackListsTest, TheAccountListCountsTheDocumentsOfEachAccount) {
  WriteStack('*', '*');
  std::vector<std::string> records;
  ASSERT_TRUE(ReadStackRecords(GetBankImportFileName(), records));
  const std::vector<TStackAccountSummary> accounts = CollectStackAccounts(records);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].Mark, "*");
  EXPECT_EQ(accounts[0].Documents, 2);
  EXPECT_EQ(accounts[0].Processed, 2);
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(accounts[0].Name)), "Běžný");
  EXPECT_EQ(accounts[1].Mark, " ");
  EXPECT_FALSE(accounts[1].Known);
  EXPECT_EQ(KamenickyToUtf8(accounts[1].Name), "Není v číselníku ...");

  // The processed account cannot be chosen, nor the unknown one.
  ASSERT_TRUE(OpenStackFile(stack, GetBankImportFileName()));
  std::string code = "0100", account = "19-2000145399";
  Keys().Key(kKeyEnter).Key(kKeyDown).Key(kKeyEnter).Key(kKeyEsc);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 2);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Účet : <0000192000145399/0100>"));
  EXPECT_THAT(warnings[0], HasSubstr("Účet nemá žádné volné pohyby."));
  EXPECT_THAT(warnings[1], HasSubstr("Účet není v číselníku peněžních ústavů."));
  EXPECT_TRUE(HintShown("Enter-OK F4-Pohyby F5-Stop F8-Zruš ESC-Únik"));
}

TEST_F(ImportStackListsTest, AnAccountWithAFreeDocumentIsChosen) {
  WriteStack();
  ASSERT_TRUE(OpenStackFile(stack, GetBankImportFileName()));
  std::string code, account = "x";
  Keys().Key(kKeyEnter);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 0);
  EXPECT_EQ(code, "0100");
  EXPECT_EQ(account, Own());
  // An import without an account of its own chooses one in the list too.
  code.clear();
  account.clear();
  Keys().Key(kKeyEnter);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 0) << Screen();
  EXPECT_EQ(code, "0100");
  EXPECT_EQ(account, Own());
  // Viewing the stack chooses nothing: Enter on an account stays in the list.
  Keys().Key(kKeyEnter).Key(kKeyEsc);
  ShowImportStack(stack);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  // Nothing free at all: nothing is shown.
  WriteStack('*', '*');
  MarkStackRange(GetBankImportFileName(), 5, 6, '!');
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 1);
}

TEST_F(ImportStackListsTest, AStoppedAccountIsNotImportedAndTheListOpensAgain) {
  WriteStack('0', '0');
  ASSERT_TRUE(OpenStackFile(stack, GetBankImportFileName()));
  std::string code = "0100", account = "19-2000145399";
  Keys().Key(KeyF(5)).Key(kKeyEsc);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 2);
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Zakázat zpracování všech záznamů účtu ?"));
  EXPECT_EQ(StackHeads(), "!74 !75 !74 !75 074 075 ");
  // The import of the account finds nothing and shows the list; Esc ends it.
  hints.clear();
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(Import());
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_TRUE(HintShown("Enter-OK F4-Pohyby"));
  EXPECT_TRUE(fs::is_empty(importFolder));
  // Released with Ctrl+F5, its first document is imported again.
  Keys().Key(KeyCtrlF(5)).Key(kKeyEsc);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 2);
  EXPECT_EQ(StackHeads(), "074 075 074 075 074 075 ");
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(GetBankContext().Header.IMPSTARTRE.Get(), 1);
}

TEST_F(ImportStackListsTest, ClearingTheStackDeletesItAndTheNextImportLoadsTheFolder) {
  WriteStack();
  ASSERT_TRUE(OpenStackFile(stack, GetBankImportFileName()));
  std::string code, account;
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  EXPECT_EQ(SummarizeImportStack(stack, code, account), 2);
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Chcete opravdu odstranit celý obsah zásobníku importovaných vět?"));
  EXPECT_FALSE(fs::exists(StackPath()));
  WriteBankFile("VYPIS.GPC", {HeaderLine(Own(), 5000, 4900, -100, 0, 3, "140324"),
                              ItemLine(Own(), 100, "1", "0000000557", "Poplatek")});
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(StackHeads(), "074 075 ");
}

TEST_F(ImportStackListsTest, TheDocumentsOfAnAccountAreSelectedAndMarked) {
  WriteStack('0', '0');
  ASSERT_TRUE(OpenStackFile(stack, GetBankImportFileName()));
  std::vector<std::string> records;
  ASSERT_TRUE(ReadStackRecords(GetBankImportFileName(), records));
  const std::vector<TStackDocumentEntry> docs = CollectStackDocuments(records, "0100", "19-2000145399");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[1].First, 3);
  EXPECT_EQ(docs[1].Last, 4);
  EXPECT_DOUBLE_EQ(docs[1].Header.OldBalance, 4900.0);

  // The second document selected (Enter on the first moves down and back
  // selects it; "*" turns both), marked processed with F8.
  int32_t processed = -1, stopped = -1;
  Keys().Key(kKeyEnter).Key('*').Key(KeyF(8)).Key(kKeyEsc);
  BrowseStackAccountMovements(stack, "0100", "19-2000145399", processed, stopped);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_EQ(StackHeads(), "074 075 *74 *75 074 075 ");
  EXPECT_EQ(processed, 1);
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(HintShown("F4-Řádky F5-Stop F8-Zruš Enter-Vyber <+>-Všechno <->-Nic <*>-Otoč ESC-Únik"));
  // Nothing selected: the document under the cursor is stopped.
  Keys().Key(KeyF(5)).Key(kKeyEsc);
  BrowseStackAccountMovements(stack, "0100", "19-2000145399", processed, stopped);
  EXPECT_EQ(StackHeads(), "!74 !75 *74 *75 074 075 ");
  EXPECT_EQ(stopped, 1);
  // The account's marks from the account list: F8 marks all, Ctrl+F8 clears.
  EXPECT_TRUE(MarkStackAccountRecords(stack, "0100", "0000192000145399", '*'));
  EXPECT_EQ(StackHeads(), "*74 *75 *74 *75 074 075 ");
  EXPECT_TRUE(MarkStackAccountRecords(stack, "0100", "19-2000145399", '0'));
  EXPECT_EQ(StackHeads(), "074 075 074 075 074 075 ");
}

TEST_F(ImportStackListsTest, AMissingStackHasNoDataToShow) {
  ViewImportStackFromModule();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Soubor  : BANKY_IM.TXT"));
  EXPECT_THAT(warnings[0], HasSubstr("V zásobníku banky nejsou data (2)."));
}

// The user's road: a new statement, F6, the imported line in the line list,
// F2, and the stack's records processed.
TEST_F(ImportStackListsTest, TheEditorImportsAStatementAndSavingMarksItsRecords) {
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  WriteBankFile("VYPIS.GPC", {HeaderLine(Own(), 5000, 4000, -1000, 0, 1, "140324"),
                              ItemLine(Own(), 1000, "1", "0002024001", "0815 Platba")});
  StatementEntry().LastAccount = "19-2000145399";
  StatementEntry().LastBankCode = "0100";
  Keys().Key(KeyF(6));  // the import on the empty statement: the line list
  L(KeyF(2));           // saved; a new statement starts
  Keys().Key(kKeyEsc);  // leave: yes
  std::vector<std::string> hintRows;
  ui::SetEntryKeyReader([&] {
    hintRows.push_back(Row(24));
    return platform::ReadKeyWord();
  });
  BankStatementEditor(0);
  ui::SetEntryKeyReader(nullptr);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_FALSE(hintRows.empty());
  EXPECT_THAT(hintRows.front(), HasSubstr("F6-Import"));
  ExpectFirstStatementPaying("2024001", 1000.0);
  TBankDocumentHeader h = StoredHeader("1");
  EXPECT_EQ(h.IMPSTARTRE.Get(), 1);
  EXPECT_EQ(h.IMPSTOPREC.Get(), 2);
  EXPECT_EQ(StackHeads(), "*74 *75 ");
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPZ"));
}

// Ctrl+F2 in the line list of an imported statement: confirmed, the
// statement is saved and every further document of the file is imported
// and saved by itself; the run ends when the stack has no free document.
TEST_F(ImportStackListsTest, CtrlF2SavesTheWholeFileOfTheImport) {
  WriteStatements(2);
  std::vector<std::string> asked;
  QuestionHook.Set([&](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return true;
  });
  Keys().Key(KeyF(6));  // the first document: the line list
  L(KeyCtrlF(2));       // the whole file: yes; both saved by themselves
  Keys().Key(kKeyEsc);  // leave: yes
  BankStatementEditor(0);
  QuestionHook.Reset();
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  // The import of a third document finds no free one: the run ends there.
  ASSERT_EQ(asked.size(), 3u) << ::testing::PrintToString(asked);
  EXPECT_THAT(asked[0], HasSubstr("Import bankovních transakcí - celý soubor"));
  EXPECT_THAT(asked[0], HasSubstr("Po uložení tohoto dokladu bude proveden hromadný import všech dalších dokladů."));
  EXPECT_THAT(asked[0], HasSubstr("Uložit a pokračovat v importu?"));
  EXPECT_THAT(asked[1], HasSubstr("Žádné další soubory k zpracování."));
  EXPECT_THAT(asked[2], HasSubstr("Chcete ukončit práci s bankovními doklady ?"));
  EXPECT_EQ(StoredHeader("1").IMPSTARTRE.Get(), 1);
  EXPECT_EQ(StoredHeader("2").IMPSTARTRE.Get(), 3);
  EXPECT_EQ(StackHeads(), "*74 *75 *74 *75 ");
}

// A key of the user while the whole-file import loads the next document:
// that document's save asks whether to go on; No ends the run after it.
TEST_F(ImportStackListsTest, AKeyDuringTheWholeFileImportAsksBeforeTheNextSave) {
  WriteStatements(3);
  std::vector<std::string> asked;
  QuestionHook.Set([&](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return asked.size() != 2;
  });
  bool pressed = false;
  WaitBoxHook.Set([&](std::string_view) {
    // The user's key arrives while the second document is loaded.
    if (asked.size() == 1 && !pressed) pressed = platform::KeyPressed();
  });
  Keys().Key(KeyF(6));
  L(KeyCtrlF(2));
  Keys().Key(kKeyDown);
  Keys().Key(kKeyEsc);
  BankStatementEditor(0);
  QuestionHook.Reset();
  WaitBoxHook.Reset();
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_EQ(asked.size(), 3u) << ::testing::PrintToString(asked);
  EXPECT_THAT(asked[0], HasSubstr("Import bankovních transakcí - celý soubor"));
  EXPECT_THAT(asked[1], HasSubstr("Import bankovních transakcí - přerušen"));
  EXPECT_THAT(asked[1], HasSubstr("Pokračovat v importu dalšího dokladu?"));
  EXPECT_THAT(asked[2], HasSubstr("Chcete ukončit práci s bankovními doklady ?"));
  EXPECT_EQ(StackHeads(), "*74 *75 *74 *75 074 075 ");
}

// Left without saving, the editor undoes the load.
TEST_F(ImportStackListsTest, LeavingTheEditorUndoesAnUnsavedImport) {
  WriteBankFile("VYPIS.GPC", {HeaderLine(Own(), 5000, 4900, -100, 0, 1, "140324"),
                              ItemLine(Own(), 100, "1", "0000000555", "Poplatek")});
  StatementEntry().LastAccount = "19-2000145399";
  StatementEntry().LastBankCode = "0100";
  Keys().Key(KeyF(6));
  L(kKeyEsc);           // from the line list to the header
  Keys().Key(kKeyEsc);  // leave: yes
  BankStatementEditor(0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPC"));
  EXPECT_FALSE(fs::exists(StackPath()));
}

}  // namespace
}  // namespace orb::bank::test
