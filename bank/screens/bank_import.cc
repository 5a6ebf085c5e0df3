/*
 * Turns a bank's statement file into the header and payment items of a new statement, in two
 * stages joined by a text file of records, the import stack. ConvertBankStatementFile fills the
 * stack; FindNextStackDocument then picks a range of record numbers in it, and
 * BuildImportedDocument carries that range into the bank context's header and the items of
 * StatementEntry(). The record range stays in the header, so that MarkImportStackUsed can later
 * mark the same records as processed. The backup must be taken before the stack is rebuilt, and it
 * lasts until RestoreStackBackup puts the old state back or DropStackBackup gives it up. The load
 * mode and the error flag are shared through BankAccounts().Work.
 */
#include "bank/screens/bank_import.h"
#include "bank/core/statement_save.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bank/core/bank_settings.h"
#include "bank/core/exchange_differences.h"
#include "bank/core/payment_matching.h"
#include "bank/core/payment_orders.h"
#include "bank/core/posting_codes.h"
#include "codelists/core/code_list.h"
#include "records/bank/record_text.h"
#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/received_invoice.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

namespace fs = std::filesystem;
using codelists::Cut;

constexpr size_t kBankLineLimit = 1000;

std::string Title() { return std::string("Import bankovních transakcí"_kam); }
std::string K(std::string_view kam) { return std::string(kam); }

void Report(std::string_view text) { ReportHook(BoxedLineHook(Title()) + std::string(text)); }
void Warn(std::string_view text) { WarningHook(BoxedLineHook(Title()) + std::string(text)); }

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

fs::path Native(std::string_view name) { return fs::path(shell::NativePath(name)); }

// Replaces the extension, or adds one when the name has none. A dot counts only after the last
// slash: BANKY_IM.TXT with SRC gives BANKY_IM.SRC, while A.B\STACK keeps its folder and gives
// A.B\STACK.SRC.
std::string WithExtension(std::string_view name, std::string_view extension) {
  const std::string s(name);
  const size_t slash = s.find_last_of("\\/");
  const size_t dot = s.rfind('.');
  const std::string stem =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? s : s.substr(0, dot);
  return stem + "." + std::string(extension);
}

// The folder and the name are joined without a separator, so the folder text has to end with one.
// The source-name file and the copy of the bank's file are placed beside this backup.
std::string BackupStackName() { return shell::GetBankBackupFolder() + "BANKY_IM.TXT"; }
std::string SourceFileName() { return WithExtension(BackupStackName(), "SRC"); }

bool ReadBytes(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes go through the file layer: a link planted at one of these names is
// refused, never written through, renamed over or deleted.
bool WriteBytes(const fs::path& path, std::string_view bytes, bool append = false) {
  return (append ? platform::AppendFileContents(path.string(), bytes)
                 : platform::ReplaceFileContents(path.string(), bytes)) == platform::deNone;
}

bool CopyFile(const fs::path& from, const fs::path& to) {
  return platform::CopyFile(from.string(), to.string(), false) == platform::deNone;
}

// The name exists, as a file or as a link (which is never followed here).
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool RemoveFile(const fs::path& path) { return platform::DeleteFile(path.string()) == platform::deNone; }

// Renames; false when the target exists or either name is refused.
bool MoveFile(const fs::path& from, const fs::path& to) {
  return platform::RenameFile(from.string(), to.string()) == platform::deNone;
}

// Cuts a file back to size bytes.
void CutFile(const fs::path& path, uint64_t size) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(path.string(), false, true, h) != platform::deNone) return;
  platform::SetFileSize(h, size);
  platform::CloseFile(h);
}

// The file lies directly in the import folder of a bank account: the only
// places a name read from a file may lead the import to.
bool InSomeImportFolder(const fs::path& file) {
  // The account file may already be in use by the caller, so it is opened here only when closed,
  // and closed again only when this call opened it.
  const bool opened = !IsBankAccountFileOpen();
  if (opened) OpenBankAccountFile();
  recfile::TRecordFile* table = BankAccounts().File;
  bool inside = false;
  TBankAccountRecord r{};
  std::string key;
  int32_t number = 0;
  if (table != nullptr && recfile::ClearKeyPosition(table, 1))
    while (!inside && recfile::ReadNextByKey(table, reinterpret_cast<uint8_t*>(&r), 1, number, key))
      inside = !common::TrimText(r.ImportAdresar.view()).empty() && LiesDirectlyIn(file, ImportFolderOf(r));
  // The scan normally stops by running off the end of the index; the status that leaves behind
  // must not be taken for an error by the next file operation.
  recfile::ResetEngineStatus();
  if (opened) CloseBankAccountFile();
  return inside;
}

// A mask names files of its folder only.
bool IsPlainMask(std::string_view mask) {
  // VYP*.TXT passes. A mask with a slash, a backslash, a colon or two dots in a row is refused,
  // and so is an empty one.
  return !mask.empty() && mask.find_first_of("\\/:") == std::string_view::npos &&
         mask.find("..") == std::string_view::npos;
}

std::string AccountText(std::string_view account, std::string_view bankCode) {
  return common::TrimText(account) + "/" + common::TrimText(bankCode);
}

// One line of the bank's file: bytes up to LF, CR ignored, at most 1000
// characters (the rest then counts as a further line). cut: the line read
// is the rest of a longer one (in: the previous line was cut there); an
// over-long line is reported once, however long it is.
bool ReadBankFileLine(const std::string& bytes, size_t& at, std::string& line, bool& cut) {
  // The caller must pass the same at and cut to each call, since they carry the position between
  // calls. A line of 2500 characters comes back as pieces of 1000, 1000 and 500: cut is true after
  // the first two and false after the last, and the warning appears with the first piece. A last
  // line without LF is still returned.
  if (at >= bytes.size()) return false;
  line.clear();
  const bool continues = cut;
  cut = false;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\n') {
      ++at;
      return true;
    }
    if (line.size() == kBankLineLimit) {
      if (!continues) Warn(K("Překročení délky řádku souboru: <"_kam) + std::to_string(kBankLineLimit) + ">.");
      cut = true;
      return true;
    }
    ++at;
    if (c != '\r') line += c;
  }
  return true;
}

// The stack without its processed records; false (the old stack back) when
// it cannot be rebuilt.
bool RebuildStack() {
  const std::string stack = GetBankImportFileName();
  const fs::path path = Native(stack), dollar = Native(WithExtension(stack, "$$$"));
  // A rebuild that never ended left the stack under its "$$$" name only.
  if (!Present(path) && Present(dollar)) MoveFile(dollar, path);
  if (Present(dollar)) RemoveFile(dollar);
  // The stack is moved aside rather than copied, so the old content survives until the new file is
  // written. When there is no stack yet, an empty "$$$" file stands in for it and the steps below
  // run unchanged, leaving an empty stack.
  if (!(Present(path) ? MoveFile(path, dollar) : WriteBytes(dollar, ""))) {
    ReportStackFileError(stack);
    return false;
  }
  std::string bytes, kept;
  bool ok = ReadBytes(dollar, bytes);
  size_t at = 0;
  std::string line;
  while (ok && at < bytes.size()) {
    const size_t end = bytes.find('\n', at);
    line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line longer than a stack record cannot be one and is dropped, as are the lines whose kind
    // is not in the list below. Dropping processed records shifts the numbers of those that
    // follow, so record numbers taken before a rebuild no longer hold after it.
    if (line.size() > kStackRecordLength) continue;
    line = StackRecordToText(line);
    const uint8_t kind = ClassifyStackRecord(line);
    if (kind == srHeader || kind == srItem || kind == srHeaderStopped || kind == srItemStopped) kept += line + "\r\n";
  }
  ok = ok && WriteBytes(path, kept);
  // On a failed read or write the partly written stack has to go first, because MoveFile refuses a
  // target that exists.
  if (!ok) {
    ReportStackFileError(stack);
    RemoveFile(path);
    MoveFile(dollar, path);
    return false;
  }
  RemoveFile(dollar);
  return true;
}

// The date variable of the line by its row's picture.
common::TDayNumber LineDate(std::string_view line, int section, const TImportDefinitionTable& t,
                            const TBankImportParameters& p) {
  const TImportRowDefinition* row = FindImportRow(t, section, "@DVYST");
  // Without a picture of its own the date is read as six digits, day first: 010524 is day 1, month
  // 5, year 24.
  const std::string picture = row != nullptr && !row->Picture.empty() ? row->Picture : std::string("ddmmrr");
  return common::TextToDate(picture, GetImportVariable(line, "@DVYST", section, t, p));
}

// The bank's file after the load: renamed (never over another file),
// deleted or kept. False, after the message, when that failed.
bool DisposeOfBankFile(const std::string& fileName, uint8_t mode) {
  const fs::path path = Native(fileName);
  if (mode == 1) {
    const fs::path target = Native(ProcessedFileName(fileName));
    if (!Present(target)) MoveFile(path, target);
    // The outcome is judged by what is on the disk, not by the result of the rename. If a
    // processed file of that name was already there, nothing was moved, the bank's file is still
    // present, and the warning follows.
    if (Present(target) && !Present(path)) return true;
    Warn(K("Soubor nelze přejmenovat:~"_kam) + fileName + "~" + ProcessedFileName(fileName));
    return false;
  }
  if (mode == 2) {
    if (RemoveFile(path)) return true;
    Warn(K("Soubor nelze vymazat:~"_kam) + fileName);
    return false;
  }
  // Any other mode leaves the bank's file in place and counts as success.
  return true;
}

// Both sides are trimmed and aligned to ten characters, so a symbol stored with leading blanks
// equals the same digits typed without them.
bool SameSymbol(std::string_view a, std::string_view b) {
  return common::RightAlignNumber(common::TrimText(a), 10) == common::RightAlignNumber(common::TrimText(b), 10);
}

// Money out: the first received invoice of the symbol in key order whose
// remainder the amount pays within the tolerance.
bool MatchReceivedInvoice(TBankPaymentItem& item) {
  // With the invoice files closed there is simply no match, and the caller goes on to its other
  // sources. The item is changed only on a match, so a failed search leaves its default account
  // and text as they were.
  if (!invoices::AreReceivedInvoiceFilesOpen()) return false;
  recfile::TRecordFile* table = invoices::ReceivedInvoiceFiles().Header;
  const std::string prefix = common::RightAlignNumber(common::TrimText(item.VariableSymbol), 10);
  std::string key = prefix;
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(table, key, number, 2);
  bool matched = false;
  // The entries sharing the symbol lie next to each other in index 2, so the walk ends at the
  // first key with another beginning. An invoice whose balance does not fit is passed over: with
  // balances of 500 and 800 under one symbol, a payment of 800 takes the second.
  while (!matched && found && key.compare(0, prefix.size(), prefix) == 0) {
    invoices::TReceivedInvoiceHeader h{};
    if (recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&h), number) && SameSymbol(h.VARSYMB.view(), prefix) &&
        WithinPaymentTolerance(RoundedAmount(invoices::ReceivedInvoiceBalance(h)), item.Amount)) {
      item.Kind = 1;
      item.InvoiceNumber = h.CISLOFA.str();
      item.VariableSymbol = h.VARSYMB.str();
      item.Account = h.SUAUDODA.str();
      item.Text = Cut(h.NAZEDODA.view(), 20);
      matched = true;
    }
    if (!matched) found = recfile::NextKeyEntry(table, key, number, 2);
  }
  recfile::ResetEngineStatus();
  return matched;
}

// Money in: the issued invoice of the symbol when it is the only one.
bool MatchIssuedInvoice(TBankPaymentItem& item) {
  if (!trade::IssuedInvoiceFilesOpen()) return false;
  const std::string prefix = common::RightAlignNumber(common::TrimText(item.VariableSymbol), 10);
  int count = 0;
  TIssuedInvoiceImage first{};
  trade::ForEachIssuedInvoiceWithVariableSymbol(prefix, [&](const TIssuedInvoiceImage& image) {
    TIssuedInvoiceImage copy = image;
    // The image is copied because HeaderOf is used on a modifiable one; the symbol is compared
    // again before the invoice is counted.
    if (!SameSymbol(trade::HeaderOf(copy).VARSYMB.view(), prefix)) return;
    if (count++ == 0) first = image;
  });
  // Two invoices with the same symbol give no match, even if the amount fits just one of them.
  // This is stricter than the search for received invoices, which takes the first that fits.
  if (count != 1 || !WithinPaymentTolerance(trade::InvoiceRemainingAmount(trade::HeaderOf(first)), item.Amount))
    return false;
  trade::TTradeDocumentHeader& h = trade::HeaderOf(first);
  item.Kind = 2;
  item.InvoiceNumber = h.CISLOFA.str();
  item.VariableSymbol = h.VARSYMB.str();
  item.Account = h.SUAUODBE.str();
  item.Text = Cut(h.NAZODBE1.view(), 20);
  return true;
}

// Fills the context's header from the bank account and then from the stack record; the record's
// values are assigned last and so win over the account's. It returns false when the account is
// unknown or the user declines to go on. In both cases the header may already be partly changed or
// belong to no document, so the caller must drop the import.
bool UpdateHeaderFromStack(const TStackHeader& sh, int32_t first, int32_t last, double derivedOld,
                           const TBankImportParameters& p) {
  TBankContext& c = GetBankContext();
  TBankDocumentHeader& h = c.Header;
  TBankAccountRecord account{};
  if (!FindBankAccount(sh.BankCode, sh.Account, account)) {
    WarningHook(BoxedLineHook(std::string("Bankovní operace"_kam)) + std::string("Záznam nebyl nalezen !"_kam) + "\n" +
                std::string("Peněžní ústavy"_kam) + ": " + AccountText(sh.Account, sh.BankCode));
    return false;
  }
  SetStatementCurrencyFromAccount(account.SuAu.view(), h);
  FillHeaderFromBankAccount(h, account, false);
  const double accountBalance = double(account.Zustatek);
  double old = sh.OldBalance;
  if (!p.ContinuityOff) {
    auto row = [](std::string_view label, std::string value) { return std::string(label) + " " + value + "\n"; };
    // A different date of the old balance brings a warning but does not stop the import; a record
    // without that date is not compared.
    if (sh.OldBalanceDate != 0 && sh.OldBalanceDate != account.DatumZustatku.Get())
      WarningHook(BoxedLineHook(std::string("Datum starého zůstatku"_kam)) +
                  row("      Importovaný soubor :"_kam, common::DateToText("dd.mm.rrrr", sh.OldBalanceDate)) +
                  row("Číselník bankovních účtů :"_kam, common::DateToText("dd.mm.rrrr", account.DatumZustatku.Get())) +
                  std::string("Porušení návaznosti pořadí zaúčtování !"_kam));
    // A bank file that gives no old balance leaves zero here, and the balance worked out by
    // BuildImportedDocument takes its place.
    if (common::IsZeroAmount(old)) old = derivedOld;
    // One hundredth of difference is tolerated, and the tiny addition absorbs the inexactness of
    // binary fractions. With 1000.00 in the account, an old balance of 1000.01 passes and 1000.02
    // brings the question.
    if (std::fabs(RoundedAmount(old - accountBalance)) > 0.01 + 1e-9) {
      WarningHook(BoxedLineHook(std::string("Starý zůstatek"_kam)) +
                  row("      Importovaný soubor :"_kam, common::RealToDecimalText(old, 15, 2)) +
                  row("Číselník bankovních účtů :"_kam, common::RealToDecimalText(accountBalance, 15, 2)));
      if (!QuestionHook(BoxedLineHook(Title()) + std::string("Porušení návaznosti pořadí zaúčtování !~"_kam) +
                        std::string("Chcete přesto pokračovat v importu ?"_kam))) {
        // Declining the import also undoes the load: the earlier stack and the bank's file come
        // back, provided the backup is switched on.
        RestoreStackBackup();
        return false;
      }
    }
  }
  // The stack of the bank folder; its folder does not fit the field.
  h.IMPFNAME = Cut(shell::FileNamePart(GetBankImportFileName()), 35);
  // These are record numbers counted from 1, the header record being the first. They are valid for
  // the stack as it stands now and are used again when the saved statement marks its records.
  h.IMPSTARTRE = first;
  h.IMPSTOPREC = last;
  h.UCETBANKY = Cut(codelists::FormatBankAccountNumber(sh.Account), 16);
  h.KODBANKY = codelists::NormalizeBankCode(sh.BankCode);
  h.DATZUST = sh.StatementDate;
  if (sh.StatementNumber != 0) h.PORADOVECI = common::RightAlignNumber(std::to_string(sh.StatementNumber), 4);
  h.ZUSTATEK = sh.NewBalance;
  h.DEBET = sh.DebitTurnover;
  h.KREDIT = sh.CreditTurnover;
  if (sh.OldBalanceDate != 0) h.SDATZUST = sh.OldBalanceDate;
  // With the continuity check off, the balance from the file is ignored and the account's own
  // balance becomes the old balance.
  h.SZUSTATEK = p.ContinuityOff ? accountBalance : old;
  // The header record is not counted: records 5 to 8 are one header and three items, and 8 - 5 =
  // 3.
  h.POCETVET = uint16_t(last - first);
  h.DATUZA = 0;
  h.CISUZA = 0;
  return true;
}

// Adds one item to the statement, starting from defaults that a match may replace. The context's
// header must be filled beforehand, because the date and the account's code page are taken from
// it.
void AddItemFromStack(const TStackItem& si, int32_t record) {
  TBankContext& c = GetBankContext();
  const TBankSettingsWork settings = CurrentBankSettings();
  TBankPaymentItem item;
  item.Amount = si.Amount;
  item.PaymentDate = settings.ImportDatumHlava ? c.Header.DATZUST.Get() : si.DueDate;
  item.VariableSymbol = common::RightAlignNumber(common::TrimText(si.VariableSymbol), 10);
  item.InvoiceNumber = settings.ImportFakt;
  // Codes 1 and 5 are money out and are sought among received invoices; codes 2 and 4 are money in
  // and are sought among issued ones. With any other code no default account is set and no invoice
  // is sought, but payment orders and posting codes are still tried.
  const bool out = si.PostingCode == 1 || si.PostingCode == 5;
  const bool in = si.PostingCode == 2 || si.PostingCode == 4;
  if (out) item.Account = settings.ImportSuAuX;
  if (in) item.Account = settings.ImportSuAu;
  item.Kind = 0;
  TBankAccountRecord account{};
  // An account that is not found is treated as using the Kamenicky code page, which leaves the
  // text unconverted.
  const uint8_t codePage = FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account)
                               ? account.Kodovani
                               : uint8_t(common::cpKamenicky);
  item.Text = codePage == common::cpLatin2 || codePage == common::cpWindows
                  ? common::ConvertForFileOutput(si.Text, codePage, false)
                  : si.Text;
  bool matched = false;
  if (out) {
    item.Side = 1;
    matched = MatchReceivedInvoice(item);
  } else if (in) {
    item.Side = 0;
    matched = MatchIssuedInvoice(item);
  }
  // The sources are tried from the most specific to the most general: an invoice, then a payment
  // order, then a posting code. The first one that answers ends the search.
  if (!matched && !FillItemFromPaymentOrder(item)) FillItemFromPostingCode(item);
  // Taken after the matching, so that it holds the account finally chosen and not the default; a
  // copy made earlier would differ from it.
  item.StoredAccount = item.Account;
  item.ImportRecord = record;
  NormalizePaymentItem(item);
  StatementEntry().Items.push_back(item);
}

}  // namespace

std::string ProcessedFileName(std::string_view name) {
  // The last character is replaced, not added: VYPIS.TXT becomes VYPIS.TXZ. An empty name stays
  // empty.
  std::string s(name);
  if (!s.empty()) s.back() = 'Z';
  return s;
}

bool CheckImportPreconditions(const TBankDocumentHeader& h, size_t lineCount) {
  TBankAccountRecord a{};
  const std::string account = h.UCETBANKY.str(), code = h.KODBANKY.str();
  std::string reason;
  // The reasons are tested in order and the first that applies is the one shown; the later tests
  // rely on the account record found by the first.
  if (!FindBankAccount(code, account, a)) reason = K("Účet není v číselníku"_kam);
  else if (!a.Prenos) reason = K("Účet nemá povolenou komunikaci s bankou"_kam);
  else if (common::TrimText(a.ImportAdresar.view()).empty())
    reason = K("Účet nemá nastaven [adresář] pro import dat"_kam);
  else if (common::TrimText(a.ImportMaska.view()).empty()) reason = K("Účet nemá nastaven [soubor] pro import dat"_kam);
  if (!reason.empty()) {
    ShowCannotImport(reason, account, code);
    return false;
  }
  if (lineCount > 0) {
    WarningHook(BoxedLineHook(std::string("Upozornění"_kam)) +
                std::string("Doklad pro import dat musí být prázdný. Musí mít nulový počet řádků. "_kam) + "\n" +
                std::string("Rozpracovaný doklad nelze dalším importem poškodit."_kam));
    return false;
  }
  return true;
}

void BackupStackBeforeLoad(std::string_view bankFile, uint8_t mode) {
  if (!CurrentBankSettings().ImportZaloha) return;
  const fs::path stack = Native(GetBankImportFileName()), backup = Native(BackupStackName());
  // An empty backup file stands for "there was no stack", and RestoreStackBackup then deletes the
  // stack instead of replacing it.
  if (Present(stack)) CopyFile(stack, backup);
  else WriteBytes(backup, "");
  // The name is noted because the restore runs later without knowing which file was loaded. A file
  // that will be deleted (mode 2) must also be copied now; a renamed one can be renamed back.
  WriteBytes(Native(SourceFileName()), std::string(bankFile) + "\r\n");
  if (mode == 2) CopyFile(Native(bankFile), backup.parent_path() / Native(bankFile).filename());
}

namespace {

// The bank's file named in the "SRC" file (read and deleted); empty when
// there is none. A name outside every import folder is refused.
std::string TakeSourceFileName(bool& confined) {
  const fs::path src = Native(SourceFileName());
  std::string bytes;
  confined = false;
  std::error_code ec;
  if (!ReadBytes(src, bytes)) return "";
  // The note is deleted as soon as it has been read, so it serves one restore, even if the name in
  // it is then refused.
  RemoveFile(src);
  const std::string name = common::TrimText(bytes.substr(0, bytes.find_first_of("\r\n")));
  if (name.empty()) return "";
  confined = InSomeImportFolder(Native(name));
  if (!confined) {
    Warn(K("Soubor mimo adresář pro import dat nebude obnoven:~"_kam) + name);
    // The refused name is returned with confined false, so the caller has to test both before it
    // touches the file.
    return name;
  }
  // If the path cannot be resolved the result is empty, which the caller takes as nothing to
  // restore.
  return fs::weakly_canonical(Native(name), ec).string();
}

}  // namespace

void RestoreStackBackup() {
  if (!CurrentBankSettings().ImportZaloha) return;
  const fs::path stack = Native(GetBankImportFileName()), backup = Native(BackupStackName());
  std::error_code ec;
  if (!Present(backup)) return;
  if (fs::file_size(backup, ec) > 0) {
    // The present stack is removed first because MoveFile does not replace an existing file. The
    // move also uses up the backup, so a second restore finds none and returns early.
    RemoveFile(stack);
    if (!MoveFile(backup, stack)) ReportStackFileError(GetBankImportFileName());
  } else {
    RemoveFile(backup);
    RemoveFile(stack);
  }
  bool confined = false;
  const std::string name = TakeSourceFileName(confined);
  if (name.empty() || !confined) return;
  const fs::path file = Native(name), processed = Native(ProcessedFileName(name));
  const fs::path copy = backup.parent_path() / file.filename();
  // The bank's file is brought back by renaming its processed form or, failing that, from the copy
  // made before deletion. Both steps are skipped when a file of that name is already there, so a
  // newer one is not overwritten.
  if (!Present(file) && Present(processed)) MoveFile(processed, file);
  if (!Present(file) && Present(copy)) CopyFile(copy, file);
  RemoveFile(copy);
}

void DropStackBackup() {
  // Ends the possibility of undoing the load: the saved stack, the noted name and any copy of the
  // bank's file are all deleted.
  if (!CurrentBankSettings().ImportZaloha) return;
  const fs::path backup = Native(BackupStackName());
  RemoveFile(backup);
  const fs::path src = Native(SourceFileName());
  std::string bytes;
  if (!ReadBytes(src, bytes)) return;
  RemoveFile(src);
  const std::string name = common::TrimText(bytes.substr(0, bytes.find_first_of("\r\n")));
  // Only the copy in the backup folder goes; the name's folder is not used.
  if (!name.empty()) RemoveFile(backup.parent_path() / Native(name).filename());
}

bool ConvertBankStatementFile(std::string& fileName, const TBankAccountRecord& account, const TBankImportParameters& p,
                              const TImportDefinitionTable& table) {
  TBankAccountWork& work = BankAccounts().Work;
  // The backup comes before the rebuild, so that it holds the stack as it was, including the
  // processed records the rebuild removes.
  BackupStackBeforeLoad(fileName, work.AfterLoadMode);
  if (!RebuildStack()) return false;
  const std::string stack = GetBankImportFileName();
  std::error_code ec;
  // When the chosen file is the stack itself there is nothing to convert; reading it on would
  // append its records to it a second time.
  if (fs::equivalent(Native(fileName), Native(stack), ec)) return !work.ImportError;
  std::string bytes;
  if (!ReadBytes(Native(fileName), bytes)) {
    ReportStackFileError(fileName);
    return false;
  }
  TStackConversion c;
  c.Parameters = &p;
  c.Table = &table;
  c.Work = &work;
  c.BankCode = account.KodBanky.str();
  c.FormName = common::TrimText(account.Formular.view());
  c.FileName = fileName;
  size_t at = 0;
  std::string line, previousAccount;
  common::TDayNumber previousDate = -1;
  bool cut = false;
  // Line numbers count the lines of the file: the rest of a cut line keeps
  // the number of its line.
  for (bool wasCut = false; !work.ImportError && ReadBankFileLine(bytes, at, line, cut); wasCut = cut) {
    // The number is raised only when the previous piece did not end in a cut: a line read in three
    // pieces has one number, and the line after it gets the next.
    if (!wasCut) ++c.LineNumber;
    const int section = IdentifyImportLine(line, table, p);
    // Lines that no section of the definition recognises are skipped without a message.
    if (section < 0) continue;
    bool ok = true;
    // In this structure a single line supplies both header and item data. A header record is
    // written when the date or the own account differs from the previous line: lines dated the
    // 1st, 1st and 2nd for one account give header, item, item, header, item.
    if (p.RecordStructure == 1) {
      const common::TDayNumber date = LineDate(line, section, table, p);
      const std::string own = GetImportVariable(line, "@CUPK", section, table, p);
      if (date != previousDate || own != previousAccount) ok = WriteStackHeaderRecord(c, line, section);
      previousDate = date;
      previousAccount = own;
      ok = ok && WriteStackItemRecord(c, line, section);
    } else if (table.Sections[size_t(section)][0].Section == "[Imp_TypHlavicka]") {
      ok = WriteStackHeaderRecord(c, line, section);
    } else {
      ok = WriteStackItemRecord(c, line, section);
    }
    if (!ok) return false;
  }
  if (work.ImportError) return false;
  // Every record of another account: nothing enters the stack and the
  // bank's file stays where it is.
  if (c.Written > 0 && c.Unknown == c.Written) {
    ShowCannotImport(K("Odmítnuto 100% záznamů - nesouhlasí čísla účtů"_kam), account.CisloUctu.view(),
                     account.KodBanky.view());
    Report(K("Účet     : <"_kam) + AccountText(account.CisloUctu.view(), account.KodBanky.view()) + ">\n" +
           K("Formulář : <"_kam) + c.FormName + ">\n" + K("Soubor   : <"_kam) + fileName + ">\n" +
           K("K účtu není přiřazen správný formulář "_kam) + K("nebo jsou v souboru data jiného účtu."_kam));
    work.ImportError = true;
    fileName.clear();
    return false;
  }
  const fs::path stackPath = Native(stack);
  // The length before the append is kept so that the new records can be cut off again if the write
  // stops halfway or the bank's file cannot be dealt with. The append comes after all lines are
  // converted, so a line that fails above adds nothing here.
  const uintmax_t before = fs::file_size(stackPath, ec);
  if (ec || !WriteBytes(stackPath, c.Output, true)) {
    ReportStackFileError(stack);
    CutFile(stackPath, ec ? 0 : before);
    return false;
  }
  // A file that cannot be renamed or deleted would enter the stack again
  // with the next import: its records are taken out and the run fails.
  if (!DisposeOfBankFile(fileName, work.AfterLoadMode)) {
    CutFile(stackPath, before);
    return false;
  }
  return true;
}

// Looks for an unprocessed header of the account that is directly followed by items. For a header
// at index 0 with items at 1 and 2 it gives first = 1 and last = 3, since record numbers count
// from 1. When the result is 1 or 2, both numbers are 0.
uint8_t FindNextStackDocument(TImportStackFile& stack, std::string_view bankCode, std::string_view account,
                              int32_t& first, int32_t& last) {
  first = last = 0;
  std::vector<std::string> records;
  if (!ReadStackRecords(stack.Name, records)) {
    ReportStackFileError(stack.Name);
    return 2;
  }
  const int32_t count = int32_t(records.size());
  int32_t n = 0;
  while (n < count) {
    const std::string& r = records[size_t(n)];
    if (ClassifyStackRecord(r) != srHeader) {
      ++n;
      continue;
    }
    const TStackHeader h = ParseStackHeaderRecord(r);
    if (!SameStackAccount(h.BankCode, h.Account, bankCode, account)) {
      ++n;
      continue;
    }
    int32_t j = n + 1, lastItem = 0;
    while (j < count && ClassifyStackRecord(records[size_t(j)]) == srItem) lastItem = ++j;
    const bool endedByHeader = j < count && ClassifyStackRecord(records[size_t(j)]) == srHeader;
    if (lastItem > 0) {
      first = n + 1;
      last = lastItem;
      return 0;
    }
    // A header without items is marked processed.
    if (!MarkStackRange(stack.Name, n + 1, n + 1, '*')) return 2;
    if (!endedByHeader) return 1;
    n = j;
  }
  return 1;
}

bool BuildImportedDocument(TImportStackFile& stack, int32_t first, int32_t last, const TBankImportParameters& p) {
  std::vector<std::string> records;
  if (!ReadStackRecords(stack.Name, records)) {
    ReportStackFileError(stack.Name);
    return false;
  }
  // Gives a record by its number counted from 1, and an empty text outside the stack, so that
  // looking one past the last record is harmless.
  auto record = [&](int32_t n) -> std::string {
    return n >= 1 && n <= int32_t(records.size()) ? records[size_t(n - 1)] : std::string();
  };
  // A stand-by old balance for a header that has none: the new balance less the first item's
  // amount. A new balance of 1500.00 and an item of 200.00 give 1300.00. It stays 0 when the
  // continuity check is off or the new balance is zero.
  double derived = 0;
  if (!p.ContinuityOff && ClassifyStackRecord(record(first)) == srHeader) {
    const TStackHeader h = ParseStackHeaderRecord(record(first));
    if (common::IsZeroAmount(h.OldBalance) && !common::IsZeroAmount(h.NewBalance) &&
        ClassifyStackRecord(record(first + 1)) == srItem)
      derived = RoundedAmount(h.NewBalance - ParseStackItemRecord(record(first + 1)).Amount);
  }
  StatementEntry().Items.clear();
  // The header record comes first in the range, and the items depend on it, as they read the date
  // and account it puts into the context. Records of other kinds in the range are skipped. A
  // refused header empties the item list and ends the import.
  for (int32_t n = first; n <= last; ++n) {
    const std::string r = record(n);
    const uint8_t kind = ClassifyStackRecord(r);
    if (kind == srHeader) {
      if (!UpdateHeaderFromStack(ParseStackHeaderRecord(r), first, last, derived, p)) {
        StatementEntry().Items.clear();
        return false;
      }
    } else if (kind == srItem) {
      AddItemFromStack(ParseStackItemRecord(r), n);
    }
  }
  return true;
}

TImportStackFile& EditorImportStack() {
  // One object for the whole run of the program, created at the first call, so each caller works
  // with the same open stack.
  static TImportStackFile stack;
  return stack;
}

void MarkImportStackUsed(const TBankDocumentHeader& h) {
  // A statement that was not imported has no first record number, and there is nothing to mark.
  if (h.IMPSTARTRE.Get() <= 0) return;
  // The editor's stack is closed before its file is changed under the same name.
  CloseStackFile(EditorImportStack());
  // The stack is the bank folder's; the name in the header only says the
  // statement came from it.
  const std::string stack = GetBankImportFileName();
  // The names are compared without folder or letter case. A statement that came from another stack
  // must not mark records here, as its numbers would point to someone else's documents.
  if (shell::UpperAscii(shell::FileNamePart(h.IMPFNAME.view())) != shell::UpperAscii(shell::FileNamePart(stack)))
    return;
  MarkStackRange(stack, h.IMPSTARTRE.Get(), h.IMPSTOPREC.Get(), '*');
  DropStackBackup();
}

bool FillItemFromPaymentOrder(TBankPaymentItem& item) {
  if (!Ins().InsEditacePrikazu || !PaymentOrdersOpen()) return false;
  recfile::TRecordFile* file = GetPaymentOrderFile();
  if (file == nullptr) return false;
  TPaymentOrderRecord r{};
  r.VARSYMB = Cut(item.VariableSymbol, 10);
  r.DATSPLAT = item.PaymentDate;
  // A setting decides whether orders are compared with the item's amount or with its opposite: a
  // payment of -250 looks for an order of 250 when the setting is off.
  r.CASTKA = Ins().InsBankaTxtStrany ? item.Amount : -item.Amount;
  // The search key is built from the record's fields, so they must have the normalised form of the
  // stored records or an existing order would be missed.
  NormalizePaymentOrderRecord(r);
  const bool found = recfile::ReadRecordByKey(file, reinterpret_cast<uint8_t*>(&r), 6);
  recfile::ResetEngineStatus();
  // An order with DATUHR already filled in, or with DATZPRAC still empty, is not used, and the
  // item goes on to the posting codes.
  if (!found || r.DATUHR.Get() != 0 || r.DATZPRAC.Get() == 0) return false;
  FillItemFromOrderRecord(r, item);
  return true;
}

bool FillItemFromPostingCode(TBankPaymentItem& item) {
  if (!IsBankPostingCodeFileOpen()) return false;
  recfile::TRecordFile* file = PostingCodes().File;
  auto find = [&](double amount, std::string_view symbol, TBankPostingCodeRecord& r) {
    r = TBankPostingCodeRecord{};
    r.TextUhrady = Cut(item.Text, 20);
    r.VarSymbol = Cut(symbol, 10);
    r.Castka = amount;
    NormalizeBankPostingCode(r);
    const bool found = recfile::ReadRecordByKey(file, reinterpret_cast<uint8_t*>(&r), 3);
    recfile::ResetEngineStatus();
    return found;
  };
  TBankPostingCodeRecord r{};
  // Three searches, from narrow to wide, all with the item's text: the exact amount and symbol,
  // then the symbol with amount 0, then symbol 0 with amount 0. A code stored with zeros thus
  // serves as a general rule for its text, and a more exact one takes precedence.
  if (!find(item.Amount, item.VariableSymbol, r) && !find(0, item.VariableSymbol, r) && !find(0, "         0", r))
    return false;
  item.InvoiceNumber = r.Faktura.str();
  FillItemPostingFromCode(r, item);
  if (common::TrimText(item.Text).empty()) item.Text = Cut(codelists::GetAccountName(item.Account), 20);
  return true;
}

// The import folder of an account as a native, normalised path.
fs::path ImportFolderOf(const TBankAccountRecord& a) {
  std::error_code ec;
  const fs::path folder = Native(shell::ExpandPath(common::TrimText(a.ImportAdresar.view())));
  // This form also works for a folder that does not exist yet. LiesDirectlyIn compares against it,
  // so both sides must be resolved in the same way.
  const fs::path canonical = fs::weakly_canonical(folder, ec);
  return ec ? folder.lexically_normal() : canonical;
}

// True when the file lies directly in the folder (no other folder, no link
// out of it).
bool LiesDirectlyIn(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  // Resolving the path first means that links and ".." are followed before the comparison: a file
  // reached through a link is judged by where it really lies.
  fs::path f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  fs::path dir = folder;
  // A folder written with a closing slash has an empty last part, and without this step it would
  // never equal a file's parent folder.
  if (dir.filename().empty()) dir = dir.parent_path();
  return f.parent_path() == dir;
}

std::vector<fs::path> FilesMatching(const fs::path& folder, std::string_view mask) {
  std::vector<fs::path> out;
  if (!IsPlainMask(mask)) return out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list rather than an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!shell::MaskMatches(mask, e.path().filename().string())) continue;
    std::error_code linkEc;
    // A bank file that is a link may lead out of the import folder: refused.
    if (e.is_symlink(linkEc)) platform::SymbolicLinkRefusedHook(e.path().string());
    else if (e.is_regular_file(ec)) out.push_back(e.path());
  }
  // The order in which a folder lists its files is not defined, so sorting makes the result the
  // same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace orb::bank
