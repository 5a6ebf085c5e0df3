// Whole import runs in the test's working folder: the bank's file of the
// import folder converted into the stack and turned into statements, the
// disposal of the file and the undo of a load, the rejection of a file of
// another account, the continuity check, the matching of the movements,
// names read from files kept inside their folders, and delimited files in
// other code pages written by python's csv module and iconv.
#include "bank_import_fixture.h"

#include "closing/core/link_export_paths.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

namespace fs = std::filesystem;

// Runs the import from the bank's file to the saved statement. Import opens a new statement and
// loads the file of the import folder into the stack, a file of fixed-length records; the next
// unprocessed header there, with its items, becomes the statement in GetBankContext and
// StatementEntry. SaveStatement marks those records with "*" and drops the backup of the load,
// while EndStatementImport without a save puts the stack and the bank's file back. Tests steer the
// dialogs through the inherited answer and read what was shown from warnings, questions and
// reports, so loops clear what they check again.
class BankImportTest : public TBankImportTest {};

// One statement of two movements: a payment of the received invoice
// 2024001 and a credit.
std::vector<std::string> OneStatement(int number = 7) {
  // The figures agree with each other: 5000 - 1000 + 300 = 4300. The opening 5000 is also the
  // balance of the account, so the continuity check has nothing to ask about.
  return {TBankImportTest::HeaderLine(TBankImportTest::Own(), 5000, 4300, -1000, 300, number, "140324"),
          TBankImportTest::ItemLine(TBankImportTest::Own(), 1000, "1", "0002024001", "0815 Platba"),
          TBankImportTest::ItemLine(TBankImportTest::Own(), 300, "2", "0000000777", "Prijem")};
}

TEST_F(BankImportTest, AFileBecomesAStatementAndItsRecordsAreProcessedBySaving) {
  // The movement carries the symbol as "0002024001"; the leading zeros must not prevent the match
  // with this invoice.
  AddReceivedInvoice("2024001", "2024001", 1000.0);
  shell::GlobalSettings().ImportSuAu = "311000";   // the counter-account of credits
  shell::GlobalSettings().ImportSuAuX = "548000";  // and of debits
  WriteBankFile("VYPIS.GPC", OneStatement());
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // The file is renamed; the stack holds the header and the two items.
  EXPECT_FALSE(fs::exists(importFolder / "VYPIS.GPC"));
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPZ"));
  // Each head is the first three characters of a record, "074" for a header and "075" for an item.
  EXPECT_EQ(StackHeads(), "074 075 075 ");
  const TBankDocumentHeader& h = GetBankContext().Header;
  // Stack records are numbered from 1 and the range includes both ends: header 1, items 2 and 3.
  EXPECT_EQ(h.IMPSTARTRE.Get(), 1);
  EXPECT_EQ(h.IMPSTOPREC.Get(), 3);
  EXPECT_TRUE(IsImportedStatement(h));
  // The number "007" of the file is stored right-aligned to four characters.
  EXPECT_EQ(h.PORADOVECI.str(), "   7");
  EXPECT_EQ(h.DATZUST.Get(), kDate);
  EXPECT_DOUBLE_EQ(double(h.SZUSTATEK), 5000.0);
  EXPECT_DOUBLE_EQ(double(h.ZUSTATEK), 4300.0);
  const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Kind, 1);  // the received invoice
  EXPECT_EQ(items[0].Side, 1);
  EXPECT_EQ(items[0].InvoiceNumber, common::RightAlignNumber("2024001", 10));
  EXPECT_EQ(items[0].Account, "321000");
  // The file holds the amount without a sign; posting code "1" makes it a debit, which is negative
  // here.
  EXPECT_DOUBLE_EQ(items[0].Amount, -1000.0);
  EXPECT_EQ(items[0].PaymentDate, kDate);
  // The number of the item's record in the stack, not its index among the items.
  EXPECT_EQ(items[0].ImportRecord, 2);
  EXPECT_EQ(items[1].Kind, 0);  // no issued invoice of 777
  EXPECT_EQ(items[1].Side, 0);
  EXPECT_EQ(items[1].Account, "311000");
  EXPECT_DOUBLE_EQ(items[1].Amount, 300.0);
  EXPECT_EQ(common::TrimText(items[1].Text), "Prijem");
  EXPECT_EQ(items[1].ImportRecord, 3);
  // The backup of the load, and the name of the bank's file in it.
  EXPECT_TRUE(fs::exists(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.SRC")));

  // Saving ends the chance of an undo: the records are marked as used, and both backup files go.
  ASSERT_TRUE(SaveStatement());
  EXPECT_EQ(StackHeads(), "*74 *75 *75 ");
  EXPECT_FALSE(fs::exists(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.SRC")));
  EXPECT_FALSE(fs::exists(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.TXT")));
  EXPECT_DOUBLE_EQ(double(StoredInvoice("2024001").UHRADKCS), 1000.0);
  // Nothing is left: the next import finds no file and no document.
  EXPECT_FALSE(Import());
  // With no new file to load the stack is not rebuilt, so the processed records stay in it.
  EXPECT_EQ(StackHeads(), "*74 *75 *75 ");
}

TEST_F(BankImportTest, TwoHeadersOfOneAccountAreTwoDocumentsImportedOneAfterTheOther) {
  std::vector<std::string> lines = OneStatement(7);
  // Opens with the 4300 on which the first statement closes, so the two documents follow on from
  // each other.
  lines.push_back(HeaderLine(Own(), 4300, 4200, -100, 0, 8, "150324"));
  lines.push_back(ItemLine(Own(), 100, "1", "0000000555", "Poplatek"));
  WriteBankFile("VYPIS.GPC", lines);
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // The first document ends before the next header, which is record 4.
  EXPECT_EQ(GetBankContext().Header.IMPSTOPREC.Get(), 3);
  ASSERT_TRUE(SaveStatement());
  // The second document comes from the stack; the folder is not read again.
  WriteBankFile("DALSI.GPC", OneStatement(9));
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  const TBankDocumentHeader& h = GetBankContext().Header;
  // Numbering goes on through the whole stack, past the three records already processed.
  EXPECT_EQ(h.IMPSTARTRE.Get(), 4);
  EXPECT_EQ(h.IMPSTOPREC.Get(), 5);
  EXPECT_EQ(h.PORADOVECI.str(), "   8");
  EXPECT_DOUBLE_EQ(double(h.SZUSTATEK), 4300.0);
  ASSERT_EQ(StatementEntry().Items.size(), 1u);
  // Still under its own name: while the stack holds an unprocessed document, no bank file is
  // loaded.
  EXPECT_TRUE(fs::exists(importFolder / "DALSI.GPC"));
  ASSERT_TRUE(SaveStatement());
  EXPECT_EQ(StackHeads(), "*74 *75 *75 *74 *75 ");
}

TEST_F(BankImportTest, AHeaderWithoutItemsIsMarkedProcessedAndSkipped) {
  WriteBankFile("VYPIS.GPC",
                {HeaderLine(Own(), 5000, 5000, 0, 0, 6, "130324"), HeaderLine(Own(), 5000, 4900, -100, 0, 7, "140324"),
                 ItemLine(Own(), 100, "1", "0000000555", "Poplatek")});
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // Record 1, the header of statement 6 without movements, was passed over; it already carries its
  // "*" before any save, so the next import will not stop at it.
  EXPECT_EQ(GetBankContext().Header.IMPSTARTRE.Get(), 2);
  EXPECT_EQ(StackHeads(), "*74 074 075 ");
}

TEST_F(BankImportTest, AStatementNumberZeroKeepsTheProposedNumber) {
  WriteBankFile("VYPIS.GPC", OneStatement(0));
  // Import would open the statement and fill it in one call. The steps are separate here so that
  // the proposed number can be read between them.
  NewStatement({});
  const std::string proposed = GetBankContext().Header.PORADOVECI.str();
  ASSERT_TRUE(ImportStatement()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(GetBankContext().Header.PORADOVECI.str(), proposed);
}

TEST_F(BankImportTest, AFileOfAnotherAccountIsRejectedWholeAndNothingIsDisposedOf) {
  // An earlier processed record that a rebuild would drop.
  const std::string old = "*74" + std::string(196, ' ') + "!\r\n";
  std::ofstream(StackPath(), std::ios::binary) << old;
  const std::string other = "0000000001111111";
  const std::vector<std::string> lines = {HeaderLine(other, 0, 100, 0, 100, 1, "140324"),
                                          ItemLine(other, 100, "2", "1", "x")};
  // Both settings matter, because a rejected load leaves the stack in a different state with the
  // backup than without it.
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup);
    Switch("ImportZaloha", backup);
    WriteBankFile("CIZI.GPC", lines);
    const std::string before = ReadFile(importFolder / "CIZI.GPC");
    warnings.clear();
    reports.clear();
    EXPECT_FALSE(Import());
    // The file is unchanged and keeps its name, so it can be imported later under the right
    // account.
    EXPECT_EQ(ReadFile(importFolder / "CIZI.GPC"), before);
    EXPECT_FALSE(fs::exists(importFolder / "CIZI.GPZ"));
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings[0], HasSubstr("Odmítnuto 100% záznamů - nesouhlasí čísla účtů."));
    EXPECT_THAT(warnings[0], HasSubstr("Nelze importovat."));
    ASSERT_FALSE(reports.empty());
    EXPECT_THAT(reports[0], HasSubstr("K účtu není přiřazen správný formulář nebo jsou v souboru data jiného účtu."));
    EXPECT_TRUE(StatementEntry().Items.empty());
    // With the backup the stack is put back byte for byte; without it the
    // rebuild has only dropped the processed record.
    EXPECT_EQ(ReadFile(StackPath()), backup ? old : "");
  }
  // The delete mode deletes nothing either.
  WriteForm(kGpcForm + "[Imp_Parametry]\r\nImpSoubor=Vymazat\r\n");
  // The loop has left the backup switched off, so nothing could have put a deleted file back: its
  // presence shows that it was never deleted.
  EXPECT_FALSE(Import());
  EXPECT_TRUE(fs::exists(importFolder / "CIZI.GPC"));
}

TEST_F(BankImportTest, AnOldBalanceOffByMoreThanACentAsksAndNoUndoesTheLoad) {
  struct TCase {
    double old;
    bool asked;
  } cases[] = {{5000.01, false}, {5000.02, true}};
  // The account stands at 5000. A difference of 0.01 is let through, 0.02 brings the question.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.old);
    // Every case starts without a stack, so that its absence at the end is the result of the undo.
    fs::remove(StackPath());
    questions.clear();
    std::vector<std::string> lines = OneStatement();
    lines[0] = HeaderLine(Own(), c.old, 4300, -1000, 300, 7, "140324");
    WriteBankFile("VYPIS.GPC", lines);
    answer = false;
    // Answering no makes the import fail; without a question it succeeds.
    EXPECT_EQ(Import(), !c.asked);
    EXPECT_EQ(!questions.empty(), c.asked);
    if (!c.asked) {
      EndStatementImport();  // the editor left without saving
    } else {
      EXPECT_THAT(questions.back(), HasSubstr("Chcete přesto pokračovat v importu ?"));
      EXPECT_THAT(warnings.back(), HasSubstr("Starý zůstatek"));
    }
    // Either way the load is undone: the stack is gone and the file is back.
    EXPECT_FALSE(fs::exists(StackPath()));
    EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPC"));
    EXPECT_FALSE(fs::exists(importFolder / "VYPIS.GPZ"));
  }
}

TEST_F(BankImportTest, WithTheCheckOffTheAccountsBalanceIsTheOpeningBalance) {
  // A second "[Imp_Parametry]" section at the end of the form adds to the first one, so the GPC
  // layout and the record structure stay in force.
  WriteForm(kGpcForm + "[Imp_Parametry]\r\nKontrolaNavaznosti=Ne\r\n");
  std::vector<std::string> lines = OneStatement();
  // The opening 1234 is far from the account's 5000 and would bring the question if the check were
  // on.
  lines[0] = HeaderLine(Own(), 1234, 4300, -1000, 300, 7, "140324");
  WriteBankFile("VYPIS.GPC", lines);
  ASSERT_TRUE(Import());
  EXPECT_TRUE(questions.empty());
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.SZUSTATEK), 5000.0);
}

TEST_F(BankImportTest, AnOldBalanceDateOtherThanTheAccountsIsWarnedAbout) {
  std::vector<std::string> lines = OneStatement();
  // Column 40 is the date of the old balance, which HeaderLine leaves blank. A blank date brings
  // no warning, so the other tests are not disturbed by it.
  Put(lines[0], 40, "130324");
  WriteBankFile("VYPIS.GPC", lines);
  ASSERT_TRUE(Import());
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.front(), HasSubstr("Datum starého zůstatku"));
  EXPECT_THAT(warnings.front(), HasSubstr("13.03.2024"));
  EXPECT_THAT(warnings.front(), HasSubstr("Porušení návaznosti pořadí zaúčtování !"));
  EXPECT_TRUE(questions.empty());  // the balance continues: no question
  // The warning does not reject the date: the statement takes it from the file.
  EXPECT_EQ(GetBankContext().Header.SDATZUST.Get(), common::DMYToDate(13, 3, 2024));
}

TEST_F(BankImportTest, AZeroOldBalanceIsDerivedFromTheFirstMovement) {
  std::vector<std::string> lines = OneStatement();
  // The closing 4000 with the payment of 1000 taken back gives 5000, the balance of the account,
  // so a zero in the file raises no question. The credit is removed below to leave that single
  // payment.
  lines[0] = HeaderLine(Own(), 0, 4000, -1000, 0, 7, "140324");
  lines.pop_back();
  WriteBankFile("VYPIS.GPC", lines);
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(questions.empty());
  EXPECT_DOUBLE_EQ(double(GetBankContext().Header.SZUSTATEK), 5000.0);
}

TEST_F(BankImportTest, TheDeleteModeDeletesTheFileAndTheUndoPutsItBack) {
  WriteForm(kGpcForm + "[Imp_Parametry]\r\nImpSoubor=vymazat\r\n");
  WriteBankFile("VYPIS.GPC", OneStatement());
  // Taken before the import, because the delete mode leaves no renamed copy to compare with.
  const std::string bytes = ReadFile(importFolder / "VYPIS.GPC");
  ASSERT_TRUE(Import());
  EXPECT_FALSE(fs::exists(importFolder / "VYPIS.GPC"));
  // Leaving without a save must bring back even a deleted file, byte for byte.
  EndStatementImport();
  EXPECT_EQ(ReadFile(importFolder / "VYPIS.GPC"), bytes);
  EXPECT_FALSE(fs::exists(StackPath()));
  // Kept: the file stays, its records enter the stack once.
  WriteForm(kGpcForm + "[Imp_Parametry]\r\nImpSoubor=Ponechat\r\n");
  ASSERT_TRUE(Import());
  // The mode "Ponechat" neither renames nor deletes the file.
  EXPECT_EQ(ReadFile(importFolder / "VYPIS.GPC"), bytes);
}

TEST_F(BankImportTest, AFileThatCannotBeRenamedFailsTheRunAndEntersNothing) {
  WriteBankFile("VYPIS.GPC", OneStatement());
  // Takes the name that the processed file would get. The import must not overwrite it, since it
  // holds an earlier file of the bank.
  WriteBankFile("VYPIS.GPZ", {"an older processed file"});
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup);
    Switch("ImportZaloha", backup);
    warnings.clear();
    EXPECT_FALSE(Import());
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings.back(), HasSubstr("Soubor nelze přejmenovat"));
    EXPECT_THAT(warnings.back(), HasSubstr("VYPIS.GPC"));
    EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPC"));
    EXPECT_EQ(ReadFile(importFolder / "VYPIS.GPZ"), "an older processed file\r\n");
    // The records must not enter the stack while the file keeps its name, or the next import would
    // load them a second time.
    EXPECT_EQ(StackHeads(), "");
  }
}

TEST_F(BankImportTest, ANameInTheSourceFileOutsideTheImportFoldersIsRefused) {
  const fs::path outside = fs::path(dir.path()) / "JINDE";
  fs::create_directories(outside);
  std::ofstream(outside / "X.GPZ") << "processed elsewhere";
  std::ofstream(StackPath(), std::ios::binary) << "";
  std::ofstream(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.TXT"), std::ios::binary) << "";
  // The "SRC" file names the bank's file as it was called before the load; the restore looks for
  // its "GPZ" form and renames that back.
  std::ofstream(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.SRC"), std::ios::binary)
      << (outside / "X.GPC").string() << "\r\n";
  RestoreStackBackup();
  // Both checks are needed: the processed file has not moved, and nothing has appeared under the
  // old name.
  EXPECT_TRUE(fs::exists(outside / "X.GPZ"));
  EXPECT_FALSE(fs::exists(outside / "X.GPC"));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr((outside / "X.GPC").string()));
  // A name inside the folder is renamed back.
  std::ofstream(importFolder / "Y.GPZ") << "processed here";
  std::ofstream(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.TXT"), std::ios::binary) << "";
  // This path goes through "sub" and back by "..", yet leads into the import folder, so it has to
  // be accepted.
  std::ofstream(shell::NativePath(shell::GetBankBackupFolder() + "BANKY_IM.SRC"), std::ios::binary)
      << (importFolder / "sub" / ".." / "Y.GPC").string() << "\r\n";
  RestoreStackBackup();
  EXPECT_TRUE(fs::exists(importFolder / "Y.GPC"));
}

// A link planted at any file the import writes, renames or deletes (the
// stack, its rebuild name, the backup of the load, the "SRC" file, the
// processed name) is left as it is, and so is what it points at; one that
// leads nowhere makes no file there.
TEST_F(BankImportTest, LinksPlantedAtTheImportsFilesAreLeftUntouched) {
  const fs::path outside = fs::path(dir.path()) / "JINDE";
  fs::create_directories(outside);
  const std::string stack = GetBankImportFileName();
  const std::string backup = shell::GetBankBackupFolder();
  // A link can only be created in a folder that exists, and no load has run yet to provide this
  // one.
  fs::create_directories(shell::NativePath(backup));
  const std::vector<fs::path> names = {
      StackPath(),
      fs::path(shell::NativePath(stack)).replace_extension(".$$$"),
      shell::NativePath(backup + "BANKY_IM.TXT"),
      shell::NativePath(backup + "BANKY_IM.SRC"),
      importFolder / "VYPIS.GPZ",
  };
  // Each name is tried with a link to an existing file and with a link to a missing one.
  for (const fs::path& name : names)
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(name.string() + (dangling ? " dangling" : ""));
      // Clears the stack of the round before; creating a link fails where a file already stands.
      fs::remove(StackPath());
      const fs::path target = outside / (dangling ? "NOWHERE" : "VICTIM");
      if (!dangling) std::ofstream(target, std::ios::binary) << "not the program's";
      WriteBankFile("VYPIS.GPC", OneStatement());
      fs::create_symlink(target, name);
      // The result is left open, as an import may refuse to go on at a link. Only the link and its
      // target count, also after the undo below.
      Import();
      EndStatementImport();
      // Looks at the link itself. A plain test for existence would follow it and say nothing about
      // a link that leads nowhere.
      EXPECT_TRUE(fs::is_symlink(name));
      EXPECT_EQ(fs::read_symlink(name), target);
      if (dangling) EXPECT_FALSE(fs::exists(target));
      else EXPECT_EQ(ReadFile(target), "not the program's");
      // Removes the link and not its target, which goes separately.
      fs::remove(name);
      fs::remove(target);
      // A completed load may have left this name behind, and it would block the renaming in the
      // next round.
      fs::remove(importFolder / "VYPIS.GPZ");
    }
}

// A bank file that is itself a link may lead out of the import folder: it
// is refused with a line in the program log, and nothing is imported.
TEST_F(BankImportTest, ABankFileThatIsALinkIsRefusedWithALogLine) {
  const fs::path outside = fs::path(dir.path()) / "JINDE";
  fs::create_directories(outside);
  // The content is a valid header of the right account, so only the link can be the reason for the
  // refusal.
  std::ofstream(outside / "CIZI.GPC", std::ios::binary) << OneStatement()[0] << "\r\n";
  fs::create_symlink(outside / "CIZI.GPC", importFolder / "VYPIS.GPC");
  std::vector<std::string> logged;
  // The hook stays set as long as this object lives, so it must be created before the import and
  // ends with the test.
  THookScope<void(std::string_view)> log(ProgramLogHook, [&](std::string_view t) { logged.emplace_back(t); });
  EXPECT_FALSE(Import());
  EXPECT_EQ(StackHeads(), "");
  EXPECT_TRUE(fs::is_symlink(importFolder / "VYPIS.GPC"));
  ASSERT_FALSE(logged.empty());
  // Log lines come in the Kamenický encoding and are converted before the comparison with accented
  // text; the file name below is plain ASCII and needs none.
  EXPECT_THAT(KamenickyToUtf8(logged.back()), HasSubstr("Symbolický odkaz"));
  EXPECT_THAT(logged.back(), HasSubstr("VYPIS.GPC"));
}

TEST_F(BankImportTest, AMaskWithAFolderFindsNoFile) {
  fs::create_directories(fs::path(dir.path()) / "JINDE");
  // A line of the right account: if the mask did reach this folder, the import would have
  // something to load.
  std::ofstream(fs::path(dir.path()) / "JINDE" / "A.GPC") << HeaderLine(Own(), 5000, 5000, 0, 0, 1, "140324");
  // Stored directly and not through ChangeAccount, which normalises the record first, so the mask
  // reaches the file exactly as given here.
  TBankAccountRecord a = StoredAccount();
  a.ImportMaska = "..\\JINDE\\*.GPC";  // as a record of another program might hold it
  int32_t record = 0;
  TBankAccountRecord probe = StoredAccount();
  // Looks the account up by its key to learn its record number, which the update needs together
  // with the old content.
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(BankAccounts().File, reinterpret_cast<uint8_t*>(&probe), record));
  TBankAccountRecord stored = probe;
  ASSERT_TRUE(recfile::UpdateRecord(BankAccounts().File, reinterpret_cast<uint8_t*>(&stored),
                                    reinterpret_cast<uint8_t*>(&a), record));
  answer = false;  // no copy from the transfer folder
  EXPECT_FALSE(Import());
  EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "JINDE" / "A.GPC"));
  EXPECT_FALSE(fs::exists(StackPath()));
}

TEST_F(BankImportTest, TheTransferFolderStandsForTheDiskette) {
  const fs::path transfer = fs::path(dir.path()) / "DISKETA";
  fs::create_directories(transfer);
  // The settings name diskette drive B, which DISKY.INI maps to the folder.
  shell::InstallationRecord().CopyDataDrive = 'B';
  // The map of drives is shared by the whole program, so it is emptied before the test sets its
  // own folder and again at the end.
  closing::ResetTransferDrives();
  closing::TransferDrives().Roots['B'] = transfer.string();
  closing::TransferDrives().Loaded = true;
  EXPECT_EQ(BankTransferFolder(), transfer.string());
  std::string bytes;
  for (const std::string& l : OneStatement()) bytes += l + "\r\n";
  std::ofstream(transfer / "VYPIS.GPC", std::ios::binary) << bytes;
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // The import folder is empty, so the user is asked first; the yes copies the file there.
  EXPECT_THAT(questions.front(), HasSubstr("Zkusit kopírování souboru z diskety ?"));
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPZ"));
  // Only the copy in the import folder is renamed as processed; the file on the "diskette" keeps
  // its name.
  EXPECT_TRUE(fs::exists(transfer / "VYPIS.GPC"));
  closing::ResetTransferDrives();
}

TEST_F(BankImportTest, MovementsAreMatchedToInvoicesWithinTheTolerance) {
  AddReceivedInvoice("100", "777", 500.0);   // first in key order, but another amount
  AddReceivedInvoice("200", "777", 1000.0);  // taken
  AddReceivedInvoice("300", "777", 1000.0);
  AddIssued("400", "888", 250.0);
  // With two issued invoices of equal symbol and amount the credit is left unmatched, whereas of
  // the two equal received invoices the first in key order is taken.
  AddIssued("401", "888", 250.0);  // a second issued invoice of the symbol
  // The movement below brings 999.99, one hundredth less than the invoice.
  AddIssued("500", "999", 1000.0);
  struct TCase {
    double tolerance;
    bool matched;
  } cases[] = {{0.0, false}, {0.01, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.tolerance);
    fs::remove(StackPath());
    shell::GlobalSettings().ToleranceUhradBanka = c.tolerance;
    WriteBankFile(
        "VYPIS.GPC",
        {HeaderLine(Own(), 5000, 5250, -1000, 1250, 7, "140324"), ItemLine(Own(), 1000, "1", "0000000777", "Nakup"),
         ItemLine(Own(), 250, "2", "0000000888", "Prijem"), ItemLine(Own(), 999.99, "2", "0000000999", "Prijem")});
    ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
    const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].InvoiceNumber, common::RightAlignNumber("200", 10));
    // No match in either round: the amount fits exactly, so the tolerance cannot settle which of
    // the two invoices is meant.
    EXPECT_EQ(items[1].Kind, 0);
    EXPECT_EQ(items[2].Kind, c.matched ? 2 : 0);
    if (c.matched) {
      EXPECT_EQ(items[2].InvoiceNumber, common::RightAlignNumber("500", 10));
      EXPECT_EQ(items[2].Account, "311000");
      // A matched movement takes its text from the invoice in place of the bank's "Prijem".
      EXPECT_EQ(common::TrimText(items[2].Text), "Odberatel a.s.");
    }
    EndStatementImport();  // the load undone: the file is back
  }
}

TEST_F(BankImportTest, AnUnknownPostingCodeStopsTheConversionAndTheLoadIsUndone) {
  std::vector<std::string> lines = OneStatement();
  // The form has no section of posting codes, so the defaults 1, 2, 4 and 5 apply and 9 is none of
  // them.
  lines[1] = ItemLine(Own(), 1000, "9", "0002024001", "Platba");
  WriteBankFile("VYPIS.GPC", lines);
  EXPECT_FALSE(Import());
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.front(), HasSubstr("Neznámý kód účtování  : <9>"));
  // The bad line is found during the conversion, and the bank's file is available under its own
  // name for another try.
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPC"));
  EXPECT_FALSE(fs::exists(StackPath()));
}

TEST_F(BankImportTest, AnOverlongLineIsReportedAndReadOnAsAFurtherLine) {
  std::vector<std::string> lines = OneStatement();
  // Three full pieces of 1000 characters and a rest of "075", which looks like the start of an
  // item line.
  lines.insert(lines.begin() + 1, std::string(3000, 'x') + "075");
  WriteBankFile("VYPIS.GPC", lines);
  // The rest "075" is read as a line of its own: an item without an amount,
  // refused under the number of the file's line it stands on.
  EXPECT_FALSE(Import());
  // One warning for the length and one for the rest; the pieces of "x" match no section and are
  // passed over.
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0], HasSubstr("Překročení délky řádku souboru: <1000>."));
  EXPECT_THAT(warnings[1], HasSubstr("Chybná částka <@POLKC=> na řádku 2 souboru"));
  EXPECT_EQ(StackHeads(), "");
  // Another line of 3000 characters that no section reads: one warning for
  // it, however many times 1000 characters it holds, and the import goes on.
  lines[1] = std::string(3000, 'x');
  WriteBankFile("VYPIS.GPC", lines);
  warnings.clear();
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0], HasSubstr("Překročení délky řádku souboru: <1000>."));
  // The long line added no record, and the lines around it were all taken.
  EXPECT_EQ(StackHeads(), "074 075 075 ");
}

TEST_F(BankImportTest, ThePreviewAfterTheConversionChoosesTheAccountOrUndoesTheLoad) {
  Switch("ImportNahled", true);
  std::vector<std::string> hints;
  THookScope<void(std::string_view)> hint(StatusLineHook,
                                          [&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  WriteBankFile("VYPIS.GPC", OneStatement());
  // The key is queued before the import because the preview reads it while Import is running.
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(Import());
  // An empty queue shows that the preview really opened and took the key.
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_FALSE(hints.empty());
  EXPECT_THAT(hints.back(), HasSubstr("Enter-OK"));
  EXPECT_TRUE(fs::exists(importFolder / "VYPIS.GPC"));
  EXPECT_FALSE(fs::exists(StackPath()));
  // The undo after Esc has put the file back, so the same file serves the second run.
  Keys().Key(platform::kKeyEnter);
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(StatementEntry().Items.size(), 2u);
}

TEST_F(BankImportTest, UnmatchedMovementsTakeAPaymentOrderOrABankPostingCode) {
  SetInstallation(&shell::TInstallationRecord::InsEditacePrikazu, 1);
  OpenPaymentOrderFiles();
  TPaymentOrderRecord order{};
  order.INTDOKLAD = 12;
  order.VARSYMB = common::RightAlignNumber("4711", 10);
  order.DATSPLAT = kDate;
  // Symbol, amount and due date all agree with the first movement, and no invoice is entered for
  // it.
  order.CASTKA = 250.0;
  order.DATZPRAC = common::DMYToDate(10, 3, 2024);
  order.SUAU = "321000";
  order.CISFAKT = common::RightAlignNumber("88", 10);
  order.SUBJPLATBY = "Dodavatel s.r.o.";
  NormalizePaymentOrderRecord(order);
  AddTo(GetPaymentOrderFile(), order);
  OpenBankPostingCodeFile();
  TBankPostingCodeRecord code{};
  code.Kod = "POPL";
  code.TextUhrady = "Poplatek";
  // The second movement carries the symbol 555, not this one; its text "Poplatek" is what agrees
  // with the code.
  code.VarSymbol = "0";
  code.SuAu = "548000";
  code.Stredisko = "12";
  NormalizeBankPostingCode(code);
  AddTo(PostingCodes().File, code);
  WriteBankFile("VYPIS.GPC",
                {HeaderLine(Own(), 5000, 4650, -350, 0, 7, "140324"), ItemLine(Own(), 250, "1", "0000004711", "Platba"),
                 ItemLine(Own(), 100, "1", "0000000555", "Poplatek")});
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Kind, 4);
  // Number, invoice and account of the item all come from the payment order, since the bank's line
  // has none of them.
  EXPECT_EQ(items[0].OrderNumber, 12);
  EXPECT_EQ(items[0].InvoiceNumber, common::RightAlignNumber("88", 10));
  EXPECT_EQ(items[0].Account, "321000");
  EXPECT_DOUBLE_EQ(items[0].Amount, -250.0);
  // A posting code is no document: the kind stays 0, and only the account and the cost centre are
  // filled in.
  EXPECT_EQ(items[1].Kind, 0);
  EXPECT_EQ(items[1].Account, "548000");
  // Compared with the record after its normalisation, because the stored form of the value may
  // differ from the "12" entered above.
  EXPECT_EQ(items[1].CostCentre, code.Stredisko.str());
}

TEST_F(BankImportTest, AStackLeftUnderItsRebuildNameIsTakenBackByTheNextLoad) {
  std::string records;
  for (const std::string& l :
       {HeaderLine(Own(), 5000, 4900, -100, 0, 5, "130324"), ItemLine(Own(), 100, "1", "0000000555", "Poplatek")}) {
    // Rebuilds what the conversion stores: the bank's line widened to 199 characters, with the
    // bank code right behind its last column. That is offset 114 for a header, whose line has 114
    // characters, and 128 for an item; the third character, 4 or 5, tells them apart.
    std::string r = l;
    r.resize(199, ' ');
    r.replace(r[2] == '4' ? 114 : 128, 4, "0100");
    records += r + "!\r\n";
  }
  std::ofstream(shell::NativePath(shell::GetBankFolder() + "BANKY_IM.$$$"), std::ios::binary) << records;
  WriteBankFile("VYPIS.GPC", OneStatement());
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // The recovered records come first and the new file's are added behind them; none of the old
  // ones is lost.
  EXPECT_EQ(StackHeads(), "074 075 074 075 075 ");
  // The older document is therefore the first to be imported, before statement 7 of the new file.
  EXPECT_EQ(GetBankContext().Header.PORADOVECI.str(), "   5");
  EXPECT_FALSE(fs::exists(shell::NativePath(shell::GetBankFolder() + "BANKY_IM.$$$")));
}

TEST_F(BankImportTest, FixedLinesCarryingTheStatementDateGetAHeaderPerDate) {
  // There is no header section here. The columns that the GPC form reads as the due date are
  // declared as the statement date, so each line says which statement it belongs to.
  WriteForm(
      "[Imp_Parametry]\r\nStruktZaznamu=Radky\r\n!KonecSekce\r\n"
      "[Imp_TypPohyb]\r\n'075'=P,3,1\r\n@CUPK=P,16,4\r\n@POLKC=P,12,49\r\n@KODUCTO=P,1,61\r\n"
      "@VSPK=P,10,62\r\n@DVYST=P,6,123,'ddmmrr'\r\n@DUDAJ=P,20,98\r\n!KonecSekce\r\n");
  std::vector<std::string> lines = {ItemLine(Own(), 100, "1", "1", "Prvni"), ItemLine(Own(), 200, "2", "2", "Druhy"),
                                    ItemLine(Own(), 300, "1", "3", "Treti")};
  // Only the third line changes its date, which starts a second statement.
  Put(lines[2], 123, "150324");
  WriteBankFile("VYPIS.GPC", lines);
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // The "074" records do not come from the file: one is made where the date changes.
  EXPECT_EQ(StackHeads(), "074 075 075 074 075 ");
  const std::vector<std::string> records = StackRecords();
  // Offset 108 is column 109, where a header holds its date.
  EXPECT_EQ(records[0].substr(108, 6), "140324");
  EXPECT_EQ(records[3].substr(108, 6), "150324");
  EXPECT_EQ(GetBankContext().Header.DATZUST.Get(), kDate);
  // The import takes one document at a time; the item of 15 March stays in the stack.
  EXPECT_EQ(StatementEntry().Items.size(), 2u);
}

// Structure 1: every line of a delimited file carries the statement data.
class DelimitedImportTest : public TBankImportTest {
 protected:
  void SetUp() override {
    TBankImportTest::SetUp();
    // Replaces the GPC form. No record structure is given, so the default 1 applies, and the later
    // separator ',' overrides the earlier one. In "@CUPK=V,,2" the length is left out and 2 is the
    // field's number; the start value 0 makes "CZ" field 1.
    WriteForm(
        "[Imp_Parametry]\r\n"
        "PocatekVariabFormatu=0\r\n"
        "OddelovacProm=';'\r\n"  // cut at the ";": the apostrophe
        "[Imp_Parametry]\r\n"
        "OddelovacProm=','\r\n"
        "!KonecSekce\r\n"
        "[Imp_TypPohyb]\r\n"
        "'CZ'=V,2,1\r\n"
        "@CUPK=V,,2\r\n"
        "@DVYST=V,,3,'dd.mm.rrrr'\r\n"
        "@POLKC=V,,4\r\n"
        "@VSPK=V,,5\r\n"
        "@DUDAJ=V,,6\r\n"
        "!KonecSekce\r\n");
  }
  // The file as python's csv module writes it, converted by the tool.
  void WriteCsv(const std::string& rows, const std::vector<std::string>& converter) {
    // Fields are given with "|" between them. The added empty field ends every line with a
    // separator, without which the last real field would not be found. The csv module puts quotes
    // round "-1.000,00" because of its comma.
    const std::string program =
        "import csv,sys\n"
        "w=csv.writer(sys.stdout,lineterminator='\\r\\n')\n"
        "for line in sys.stdin.read().splitlines():\n"
        "  w.writerow(line.split('|')+[''])\n";
    const std::string csv = Python(program, rows);
    const orb::testing::TToolResult r = orb::testing::RunTool(converter, csv);
    ASSERT_TRUE(r.started) << converter[0];
    ASSERT_EQ(r.status, 0) << r.err;
    std::ofstream(importFolder / "VYPIS.GPC", std::ios::binary) << r.out;
  }
  static std::vector<std::string> Iconv(const std::string& codePage) {
    return {"/usr/bin/iconv", "-f", "UTF-8", "-t", codePage};
  }
};

TEST_F(DelimitedImportTest, DatesAndAccountsOfTheLinesMakeTheirHeaders) {
  WriteCsv(
      "CZ|19-2000145399|14.03.2024|-1.000,00|1|Platba\n"
      "CZ|19-2000145399|14.03.2024|200,00|2|Prijem\n"
      "XX|ignored\n"
      "CZ|19-2000145399|15.03.2024|-50,00|3|Poplatek\n"
      "CZ|1111111|15.03.2024|-50,00|3|Cizi\n",
      Iconv("UTF-8"));
  ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
  // A new header is made when the date or the account changes: two items of the 14th, one of the
  // 15th, then one of the other account. The "XX" line matches no section and leaves no record.
  EXPECT_EQ(StackHeads(), "074 075 075 074 075 074 075 ");
  const std::vector<std::string> records = StackRecords();
  EXPECT_EQ(records[0].substr(108, 6), "140324");
  EXPECT_EQ(records[3].substr(108, 6), "150324");
  // The foreign account is stored too, padded with zeros to 16 digits. The file is not rejected,
  // since other lines do belong to the account.
  EXPECT_EQ(records[5].substr(3, 16), "0000000001111111");
  // Twelve digits of hundredths and the posting code: 200,00 is "000000020000", followed by "2".
  // The form declares no code, so the sign of the amount decides between debit and credit.
  EXPECT_EQ(records[2].substr(48, 13), "0000000200002");
  ASSERT_EQ(StatementEntry().Items.size(), 2u);
  // In "-1.000,00" the dot separates thousands and the comma the decimals.
  EXPECT_DOUBLE_EQ(StatementEntry().Items[0].Amount, -1000.0);
}

TEST_F(DelimitedImportTest, ItemTextsAreConvertedFromTheAccountsCodePage) {
  struct TCase {
    std::vector<std::string> converter;
    uint8_t codePage;
  } cases[] = {{Iconv("CP852"), common::cpLatin2},
               {Iconv("CP1250"), common::cpWindows},
               {{"/usr/bin/recode", "UTF-8..KEYBCS2"}, common::cpKamenicky}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.converter.back());
    // Every round must load its own file and not find records of the round before.
    fs::remove(StackPath());
    // The same text arrives in different bytes each time; only this setting of the account tells
    // the import how to read them.
    ChangeAccount([&](TBankAccountRecord& a) { a.Kodovani = c.codePage; });
    WriteCsv("CZ|19-2000145399|14.03.2024|-1,00|1|Úhrada Žluťoučký\n", c.converter);
    ASSERT_TRUE(Import()) << ::testing::PrintToString(warnings);
    ASSERT_EQ(StatementEntry().Items.size(), 1u);
    // The text has 16 characters and is filled with four blanks to the 20 of the item's field.
    EXPECT_EQ(KamenickyToUtf8(StatementEntry().Items[0].Text), "Úhrada Žluťoučký    ");
    EndStatementImport();  // the load undone: the file is back
  }
}

}  // namespace
}  // namespace orb::bank::test
