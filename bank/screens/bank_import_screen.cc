/*
 * Brings a bank's file into the statement being edited by way of the import stack. ImportStatement
 * checks the context's header and hands over to PrepareBankImport, which reads the account's form,
 * asks FindBankStatementFile for a source, converts a new file into the stack and builds the
 * statement from the next document found there. The source is either the stack itself, with the
 * conversion skipped, or a file. A failed conversion puts the stack's backup back, and so does
 * EndStatementImport.
 */
#include "bank/screens/bank_import_screen.h"

#include <filesystem>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"
#include "bank/core/bank_export.h"
#include "bank/screens/bank_import.h"
#include "bank/screens/bank_import_parameters.h"
#include "bank/core/bank_settings.h"
#include "bank/screens/import_stack_lists.h"
#include "bank/core/statement_entry.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "platform/file.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "shell/users/station_file.h"
#include "ui/kit/programs.h"

namespace orb::bank {

namespace {

namespace fs = std::filesystem;
using codelists::Cut;

std::string Title() { return std::string("Import bankovních transakcí"_kam); }
std::string K(std::string_view kam) { return std::string(kam); }

void Report(std::string_view text) { ReportHook(BoxedLineHook(Title()) + std::string(text)); }
void Warn(std::string_view text) { WarningHook(BoxedLineHook(Title()) + std::string(text)); }
// At user level 0 an empty search is explained in a box; at other levels the import just ends.
bool Beginner() { return shell::UserLevelHook() == 0; }

fs::path Native(std::string_view name) { return fs::path(shell::NativePath(name)); }

bool CopyFile(const fs::path& from, const fs::path& to) {
  return platform::CopyFile(from.string(), to.string(), false) == platform::deNone;
}

bool RemoveFile(const fs::path& path) { return platform::DeleteFile(path.string()) == platform::deNone; }

std::string AccountText(std::string_view account, std::string_view bankCode) {
  return common::TrimText(account) + "/" + common::TrimText(bankCode);
}

}  // namespace

bool ImportStatement() {
  TBankContext& c = GetBankContext();
  if (!CheckImportPreconditions(c.Header, StatementEntry().Items.size())) return false;
  return PrepareBankImport(EditorImportStack());
}

void EndStatementImport() {
  // The stack is closed first, so that the editor does not hold it open while the backup is put
  // back.
  CloseStackFile(EditorImportStack());
  RestoreStackBackup();
}

bool PrepareBankImport(TImportStackFile& stack) {
  TBankContext& c = GetBankContext();
  TBankAccountWork& work = BankAccounts().Work;
  work.ImportError = false;
  TBankImportParameters parameters;
  TImportDefinitionTable table;
  TBankAccountRecord account{};
  FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account);
  WaitBoxHook(K("Načítání parametrů pro import ..."_kam));
  const bool read = ReadBankImportParameters(common::TrimText(account.Formular.view()), parameters, work);
  if (read) ReadImportRowDefinitions(common::TrimText(account.Formular.view()), "[Imp_Typ", table);
  CloseWindowHook();
  if (!read) return false;
  // Working copies: the search and the stack lists may change them to another account. The header
  // takes them over further down, so a cancelled preview leaves its account unchanged.
  std::string code = c.Header.KODBANKY.str(), number = c.Header.UCETBANKY.str();
  TStatementFileSearch search = FindBankStatementFile(code, number);
  if (search.FileName.empty()) {
    if (!search.StopQuietly && Beginner()) Report(K("Žádné soubory k zpracování."_kam));
    return false;
  }
  if (search.NewFile) c.WholeFileImport = false;
  if (!search.UseStack) {
    WaitBoxHook(K("Převádím strukturu"_kam));
    const bool converted = ConvertBankStatementFile(search.FileName, account, parameters, table);
    CloseWindowHook();
    if (!converted) {
      RestoreStackBackup();
      return false;
    }
    if (CurrentBankSettings().ImportNahled) {
      CloseStackFile(stack);
      if (!OpenStackFile(stack, GetBankImportFileName())) return false;
      const uint8_t chosen = PreviewImportStack(stack, code, number);
      // 0 goes on, 2 gives up the converted lines by restoring the backup, and other answers stop
      // without a restore here.
      if (chosen == 2) RestoreStackBackup();
      if (chosen != 0) return false;
    }
  }
  c.Header.KODBANKY = Cut(code, 4);
  c.Header.UCETBANKY = Cut(number, 16);
  CloseStackFile(stack);
  if (!OpenStackFile(stack, GetBankImportFileName())) {
    ReportStackFileError(GetBankImportFileName());
    return false;
  }
  int32_t first = 0, last = 0;
  uint8_t found = FindNextStackDocument(stack, code, number, first, last);
  // 1 means no document for this account. The summary list may then name another account, which
  // goes into the header before the second and last search.
  if (found == 1 && SummarizeImportStack(stack, code, number) == 0) {
    c.Header.KODBANKY = Cut(code, 4);
    c.Header.UCETBANKY = Cut(number, 16);
    found = FindNextStackDocument(stack, code, number, first, last);
  }
  if (found == 2) return false;
  if (found == 1) {
    if (Beginner())
      Report(K("Bankovní účet : <"_kam) + AccountText(number, code) + ">\n" +
             K("Nebyl nalezen žádný doklad pro zpracování"_kam));
    return false;
  }
  if (!BuildImportedDocument(stack, first, last, parameters)) return false;
  RecomputeStatementTotals(c.Header);
  return true;
}

TStatementFileSearch FindBankStatementFile(std::string& bankCode, std::string& account) {
  TStatementFileSearch s;
  // A load whose statement was not saved is undone first, so the search sees the stack without it.
  RestoreStackBackup();
  const std::string stackName = GetBankImportFileName();
  std::error_code ec;
  if (fs::exists(Native(stackName), ec)) {
    TImportStackFile stack;
    if (OpenStackFile(stack, stackName)) {
      int32_t first = 0, last = 0;
      // 0: the stack's document (found, or an account chosen in the list),
      // 2: stop, 1: a new file is looked for.
      uint8_t outcome = FindNextStackDocument(stack, bankCode, account, first, last);
      if (outcome == 1) {
        // Stays set when an account is then chosen in the list: UseStack and NewFile are both
        // true, and the caller skips the conversion but clears WholeFileImport.
        s.NewFile = true;
        outcome = SummarizeImportStack(stack, bankCode, account);
      }
      if (outcome != 1) {
        s.UseStack = outcome == 0;
        s.StopQuietly = outcome == 2;
        if (s.UseStack) s.FileName = stackName;
        return s;
      }
    }
  }
  s.NewFile = true;
  TBankAccountRecord a{};
  if (!FindBankAccount(bankCode, account, a)) return s;
  const std::string folderText = shell::ExpandPath(common::TrimText(a.ImportAdresar.view()));
  const fs::path folder = ImportFolderOf(a);
  const std::string mask = common::TrimText(a.ImportMaska.view());
  // The files of the folder: one is taken, of more the user picks one.
  auto pick = [&]() -> bool {
    if (!a.Prenos) return false;
    const std::vector<fs::path> files = FilesMatching(folder, mask);
    if (files.size() == 1) {
      s.FileName = files[0].string();
      return true;
    }
    if (files.empty()) return false;
    std::string chosen;
    if (!ui::PickFileHook(folderText + mask, chosen)) return false;
    // Just the file name of the choice is used, joined to the account's folder, so a pick made
    // elsewhere counts if a file of that name stands in the folder.
    const fs::path path = folder / Native(chosen).filename();
    if (!LiesDirectlyIn(path, folder) || !fs::is_regular_file(path, ec)) return false;
    s.FileName = path.string();
    return true;
  };
  if (pick()) return s;
  // Reached also when the user leaves the file picker without a choice.
  if (!QuestionHook(BoxedLineHook(Title()) + K("Adresář : "_kam) + folderText + "\n" + K("Soubor  : "_kam) + mask +
                    "\n" + K("Žádné další soubory k zpracování."_kam) + "\n" +
                    K("Zkusit kopírování souboru z diskety ?"_kam))) {
    // The user has already answered, so the caller adds no message of its own.
    s.StopQuietly = true;
    return s;
  }
  // The transfer folder stands for the diskette.
  const std::string transfer = BankTransferFolder();
  const std::vector<fs::path> offered =
      transfer.empty() ? std::vector<fs::path>{} : FilesMatching(Native(transfer), mask);
  if (offered.empty()) {
    Report(K("Adresář : "_kam) + transfer + "\n" + K("Soubor nenalezen."_kam));
    s.StopQuietly = true;
    return s;
  }
  // A folder that cannot be created shows up as a failed copy below.
  fs::create_directories(folder, ec);
  int copied = 0;
  std::string lastTarget;
  for (const fs::path& from : offered) {
    const fs::path to = folder / from.filename();
    const fs::path processed = Native(ProcessedFileName(to.string()));
    if (fs::exists(to, ec)) {
      if (!QuestionHook(BoxedLineHook(Title()) + K("Soubor stejného jména na disku už existuje. ~"_kam) +
                        K("~Chcete přesto znovu provést jeho zkopírování ?"_kam)))
        continue;
    } else if (fs::exists(processed, ec)) {
      if (!QuestionHook(BoxedLineHook(Title()) + K("Zpracovaný soubor na disku už existuje. ~"_kam) +
                        K("~Chcete jej nahradit nezpracovaným souborem?"_kam)))
        continue;
      // Removing the processed copy keeps the folder from holding the same file both as new and as
      // processed.
      RemoveFile(processed);
    }
    // One failed copy ends the search with no file name; files copied before it stay in the
    // folder.
    if (!CopyFile(from, to)) {
      Warn(K("Soubor nelze zkopírovat"_kam) + "\n" + K("Odkud : "_kam) + from.string() + "\n" + K("Kam   : "_kam) +
           to.string());
      s.StopQuietly = true;
      return s;
    }
    ++copied;
    lastTarget = to.string();
  }
  // Of three files offered with one declined, two are copied and the picker below decides. A
  // single copy is taken at once, and none at all ends the search quietly.
  if (copied < 2) {
    s.FileName = lastTarget;
    if (lastTarget.empty()) s.StopQuietly = true;
    return s;
  }
  pick();
  return s;
}

}  // namespace orb::bank
