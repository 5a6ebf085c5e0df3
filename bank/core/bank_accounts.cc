/*
 * Keeps the table of the firm's bank accounts: it opens and closes the file, normalises records,
 * builds their two keys, finds an account and makes the list and report texts. One state, reached
 * through BankAccounts(), holds the open file, two record buffers and the selection totals, and
 * the marking callbacks hung on the file by SetupBankAccountFile work on it. A lookup can succeed
 * only after OpenBankAccountFile. New, converted and looked-up records pass through
 * NormalizeBankAccountRecord, so that stored fields and search keys share one form.
 */
#include "bank/core/bank_accounts.h"

#include <fstream>

#include "records/bank/account_number.h"
#include "bank/core/bank_list_hooks.h"
#include "records/bank/record_text.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "ledger/core/account_links.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "common/page_header.h"
#include "common/num_picture.h"

namespace orb::bank {

namespace {

// The file callbacks get raw bytes; the cast needs an image that holds a whole TBankAccountRecord.
const TBankAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TBankAccountRecord*>(p); }

// Without a file, or with a current key other than 1, the order by name (2) applies.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 1 ? 1 : 2; }

// The index just past the last slash of either kind, so it is also the length of the folder part:
// 8 for "C:\BANK\OUT.TXT", 0 for a bare file name.
size_t FolderEnd(std::string_view name) {
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// A file text split: an empty folder takes the text's folder part, and the
// text keeps only its file part.
template <size_t N, size_t M>
void SplitFolder(TStr<N>& folder, TStr<M>& file) {
  const std::string text = common::TrimText(file.view());
  const size_t end = FolderEnd(text);
  // A folder entered in its own field wins: the folder part of the file text is then dropped. With
  // an empty folder field, "C:\BANK\OUT.TXT" gives the folder "C:\BANK\" and the file "OUT.TXT".
  if (common::TrimText(folder.view()).empty() && end > 0) folder = text.substr(0, end);
  file = text.substr(end);
}

// The balance comes from the shared Record buffer, which therefore has to hold the account being
// marked or unmarked. Unmarking subtracts the same balance again, so the sum follows the selection
// without rereading the file.
void OnBankAccountMarked(bool marked) {
  TBankAccountFileState& s = BankAccounts();
  const int sign = marked ? 1 : -1;
  s.Work.MarkCount += sign;
  s.Work.MarkSum += sign * double(s.Record.Zustatek);
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    BankListHooks().ShowFrameInfo(s.File,
                                  BankAccountSelectionText(s.Work.MarkCount, s.Work.MarkSum, s.Work.CurrencySymbol),
                                  s.Work.MarkCount > 0);
}

// Only the totals are reset here; the text on the list's frame is not redrawn.
void OnBankAccountSelectionCleared() {
  BankAccounts().Work.MarkCount = 0;
  BankAccounts().Work.MarkSum = 0;
}

}  // namespace

// Created at the first call and shared by every caller, so a change to its buffers is seen
// everywhere.
TBankAccountFileState& BankAccounts() {
  static TBankAccountFileState s;
  return s;
}

std::string& BankInternetBankingHost() {
  static std::string host = "localhost";
  return host;
}

// Runs on new, converted and searched records alike, so it has to accept an empty record. Fields
// that are already filled mostly keep their content and change only in form; the defaults go into
// empty ones.
void NormalizeBankAccountRecord(TBankAccountRecord& r) {
  // The default address and browser are set only as a pair: if either one is filled, neither is
  // touched.
  if (r.InternetAdresa.empty() && r.Prohlizec.empty() && r.SpustitProhlizec) {
    r.InternetAdresa = "https://" + BankInternetBankingHost() + "/installnew.html?run=login";
    r.Prohlizec = kDefaultBrowser;
  }
  // Code and number come first, because the IBAN below is built from their normalised forms.
  r.KodBanky = codelists::NormalizeBankCode(r.KodBanky.view());
  r.CisloUctu = codelists::FormatBankAccountNumber(r.CisloUctu.view());
  PadField(r.NazevUctu);
  PadField(r.NazevBanky);
  // An IBAN already present is kept. Without a bank code none can be built and "0" is stored; that
  // still counts as blank, so the next pass after a code is entered builds the IBAN.
  if (common::IsBlankOrZero(r.Iban.view())) {
    r.Iban = common::IsBlankOrZero(r.KodBanky.view())
                 ? std::string("0")
                 : codelists::BuildIban(r.KodBanky.view(), r.CisloUctu.view(), shell::GlobalSettings().KodZemePuvodu_2);
  }
  PadField(r.Iban);
  PadField(r.Bic);
  PadField(r.Pobocka);
  AccountField(r.SuAu);
  NumberOrZeroField(r.PosledniVypis);
  NumberOrZeroField(r.PosledniDoklad);
  PadField(r.CisloPobocky);
  PadField(r.CisloKlienta);
  PadField(r.NazevKlienta);
  PadField(r.PevnaCastKodu);
  TrimField(r.TabulkaKodu);
  TrimField(r.FormJednorazovy);
  TrimField(r.FormHromadny);
  TrimField(r.ExportSoubor);
  TrimField(r.ImportMaska);
  TrimField(r.ProgramZpracovani);
  // The file texts are trimmed before this, and the splitting leaves bare file names for the
  // length test below.
  SplitFolder(r.ExportAdresar, r.ExportSoubor);
  SplitFolder(r.ImportAdresar, r.ImportMaska);
  if (IsLongExportFileName(r.ExportSoubor.view())) r.CislovaniDavky = 1;
  // The folders stay as typed: on this system an upper-cased path names
  // another folder.
  if (r.FormHromadny.empty()) r.FormHromadny = "HRPRIKAZ.F01";
  if (r.FormJednorazovy.empty()) r.FormJednorazovy = "PRIKAZ.F01";
  // The kind becomes the last digit of the name, where DataLinkFormKind reads it back: kind 4
  // gives "BANKY_EI.F04". The remainder keeps it to one digit.
  if (r.Formular.empty()) r.Formular = "BANKY_EI.F0" + std::to_string(r.DruhFormulare % 10);
  // The average rate is the home balance divided by the foreign one, so 2500 against 100 gives 25.
  // A zero foreign balance gives 0 instead of a division by zero.
  r.PrumernyKurz = common::IsZeroAmount(double(r.ZustatekCM)) ? 0.0 : double(r.Zustatek) / double(r.ZustatekCM);
}

// Key 1 is the normalised number followed by the bank code, key 2 the account name with the bank
// name. Padding the names to 20 and 30 keeps the bank name at a fixed place in the key. An unknown
// key number gives an empty key.
void BuildBankAccountKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TBankAccountRecord& r = Rec(record);
  if (keyNumber == 1) result = NormalizeBankAccountNumber(r.CisloUctu.view()) + r.KodBanky.str();
  else if (keyNumber == 2)
    result = common::MakeSortKey(codelists::Pad(r.NazevUctu.view(), 20) + codelists::Pad(r.NazevBanky.view(), 30));
  else result.clear();
}

// The lengths must agree with BuildBankAccountKey: 50 is the 20 + 30 characters of the two names
// in key 2.
void DescribeBankAccountKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {20, 0, 0, 0};
  keys[2] = {50, 1, 0, 0};
}

// When the copy fails, the new image is not normalised and the failure is passed on.
bool ConvertBankAccountRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kBankAccountLength)) return false;
  NormalizeBankAccountRecord(*reinterpret_cast<TBankAccountRecord*>(newImage));
  return true;
}

// This callback gets no file, so the order that picks the column titles is taken from the shared
// one.
void PrintBankAccountHeader() {
  common::PrintPageHeader("PENĚŽNÍ ÚSTAVY"_kam, "", "", 132);
  common::WriteReportTitleLine(BankAccountListHeader(CurrentOrder(BankAccounts().File)));
}

bool PrintBankAccountLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(BankAccountListRow(Rec(record), CurrentOrder(file)));
  return true;
}

// The columns line up under BankAccountListHeader only if the names are padded, as
// NormalizeBankAccountRecord leaves them. Widths changed here must be changed there too.
std::string BankAccountListRow(const TBankAccountRecord& r, int order) {
  const std::string number = r.CisloUctu.str() + "/" + r.KodBanky.str();
  const std::string rest = r.NazevBanky.str() + " " + r.Pobocka.str();
  if (order == 1) return " " + number + "  " + r.NazevUctu.str() + " " + rest;
  return " " + r.NazevUctu.str() + " " + number + "  " + rest;
}

std::string BankAccountListHeader(int order) {
  if (order == 1)
    return std::string("       ČÍSLO ÚČTU/ KÓD  NÁZEV ÚČTU           NÁZEV BANKY                    POBOČKA"_kam);
  return std::string(" NÁZEV ÚČTU                 ČÍSLO ÚČTU/ KÓD  NÁZEV BANKY                    POBOČKA"_kam);
}

// The count is filled with blanks on the right to four places, so 3 gives "3   účty". The noun
// follows Czech plurals: one form for 1, another for 2 to 4, and a third for the rest, including 0
// and 22.
std::string BankAccountSelectionText(int32_t count, double sum, std::string_view symbol) {
  std::string n = std::to_string(count);
  if (n.size() < 4) n.append(4 - n.size(), ' ');
  const std::string word = count == 1                 ? std::string("účet"_kam)
                           : count >= 2 && count <= 4 ? std::string("účty"_kam)
                                                      : std::string("účtů"_kam);
  return std::string(" Výběr :"_kam) + n + word + " za" + common::FormatRealByPicture("###,###,###.##", "", sum) + " " +
         std::string(symbol);
}

std::string BankAccountTotalText(double sum, std::string_view symbol) {
  return "[Celkem :" + common::FormatRealByPicture("###,###,###.##", "", sum) + " " + std::string(symbol) + "]";
}

// The list starts in order 2, by name. The callbacks are stored in the file object and run later,
// from the list, the report and the conversion.
void SetupBankAccountFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Peněžní ústavy"_kam);
  c.fileName = shell::GetFileName(kBankAccountFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kBankAccountLength;
  c.keyBuilder = BuildBankAccountKey;
  c.describeKeys = DescribeBankAccountKeys;
  c.markCounter = OnBankAccountMarked;
  c.markCounterReset = OnBankAccountSelectionCleared;
  c.printHeader = PrintBankAccountHeader;
  c.printLine = PrintBankAccountLine;
  c.convert = ConvertBankAccountRecord;
  c.accessCommand = kBankAccountCommand;
  codelists::SetupCodeListFile(file, c);
}

// A file object may exist without being open, so both the pointer and its open mark are tested.
bool IsBankAccountFileOpen() {
  const TBankAccountFileState& s = BankAccounts();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenBankAccountFile() {
  TBankAccountFileState& s = BankAccounts();
  // An already open file is left as it is, and the buffers and selection totals keep their
  // content.
  if (IsBankAccountFileOpen()) return;
  // An object left over without an open file is disposed of before a new one is set up in its
  // place.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TBankAccountRecord{};
  s.Saved = TBankAccountRecord{};
  s.Work = TBankAccountWork{};
  // Has to follow the reset of Work, which would clear the symbol.
  s.Work.CurrencySymbol = shell::GlobalSettings().UcetniMena_Znak;
  SetupBankAccountFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(501);
}

void CloseBankAccountFile() {
  TBankAccountFileState& s = BankAccounts();
  if (s.File != nullptr) {
    // An object that was set up but is not open is only disposed of, not closed.
    if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
    recfile::DisposeRecordFile(s.File);
  }
  s.Record = TBankAccountRecord{};
  s.Saved = TBankAccountRecord{};
  s.Work = TBankAccountWork{};
}

void InitNewBankAccountRecord() {
  TBankAccountFileState& s = BankAccounts();
  s.Record = TBankAccountRecord{};
  s.Record.PosledniDoklad = "0";
  s.Record.PosledniVypis = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
  NormalizeBankAccountRecord(s.Record);
  // Copied after the normalisation, so both buffers start equal, defaults included.
  s.Saved = s.Record;
}

// The caller's buffer is overwritten at once. When nothing is found it holds the normalised code
// and number with the defaults, not its earlier content.
bool FindBankAccount(std::string_view bankCode, std::string_view account, TBankAccountRecord& record) {
  record = TBankAccountRecord{};
  record.KodBanky = codelists::Cut(bankCode, 4);
  record.CisloUctu = codelists::Cut(account, 16);
  // The search values must take the same form as the stored ones, or key 1 would not match.
  NormalizeBankAccountRecord(record);
  if (!IsBankAccountFileOpen()) return false;
  int32_t number = 0;
  if (recfile::ReadRecordByKeyRef(BankAccounts().File, reinterpret_cast<uint8_t*>(&record), 1, number)) return true;
  // A miss leaves an engine status behind; it is cleared so that later file work does not meet it.
  recfile::ResetEngineStatus();
  return false;
}

uint8_t DataLinkFormKind(std::string_view formName) {
  const std::string name = common::TrimText(formName);
  // back() may not be called on an empty text, so a blank name returns kind 0 here.
  if (name.empty()) return 0;
  const char last = name.back();
  return last >= '0' && last <= '4' ? uint8_t(last - '0') : 0;
}

void ApplyDataLinkFormKind(TBankAccountRecord& r, bool newAccount, bool stepped) {
  r.DruhFormulare = DataLinkFormKind(r.Formular.view());
  // The kind is stored even when the field was only stepped over; just the limits entered by the
  // user are spared then.
  if (stepped || r.DruhFormulare < 2) return;
  r.MaxVetSkupiny = 999;
  r.IntervalOd = 1;
  r.IntervalDo = 999;
  if (r.DruhFormulare == 4 && newAccount) r.Kodovani = uint8_t(common::cpWindows);
}

// Called on leaving its own field. A cleared flag changes nothing, so both flags may be off
// together.
void LeaveOffsettingFlag(TBankAccountRecord& r) {
  if (r.Zapocet) r.Prenos = 0;
}
void LeaveTransferFlag(TBankAccountRecord& r) {
  if (r.Prenos) r.Zapocet = 0;
}

void LoadBankAccountCurrency(const TBankAccountRecord& r, TBankAccountWork& w) {
  const std::string home = shell::GlobalSettings().UcetniMena_Kod3;
  const ledger::TAccountCurrency c = ledger::LookupAccountCurrency(r.SuAu.view());
  // Both branches set the same fields, so nothing of the previous account stays in the work
  // record. The symbol below is the accounting currency's in either case, even if Currency is
  // foreign.
  if (c.foreign) {
    w.LinkedAccount = c.controlling;
    w.Currency = c.currency;
    w.ForeignCode = c.currency;
  } else {
    w.LinkedAccount.clear();
    w.ForeignCode.clear();
    w.Currency = home;
  }
  w.CurrencySymbol = shell::GlobalSettings().UcetniMena_Znak;
}

double TotalBankAccountBalance(recfile::TRecordFile* file) {
  double sum = 0;
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return sum;
  // Slot by slot, so that the list's positions in its indexes stay.
  const int32_t slots = recfile::FileSizeInRecords(file);
  // A local buffer is read into, so the shared Record keeps the account it holds.
  TBankAccountRecord r{};
  // Slots run from 1 to slots - 1. Deleted slots and failed reads add nothing, and the status such
  // reads leave is cleared after the loop.
  for (int32_t n = 1; n < slots; ++n)
    if (recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), n) && !codelists::IsDeletedSlot(r.Link))
      sum += double(r.Zustatek);
  recfile::ResetEngineStatus();
  return sum;
}

std::string GetBankImportFileName() { return shell::GetBankFolder() + "BANKY_IM.TXT"; }

// The folder and everything from the first dot on do not count: "PRIKAZY1.TXT" has 8 characters
// and is not long, "PRIKAZY12.TXT" has 9 and is.
bool IsLongExportFileName(std::string_view fileName) {
  std::string_view name = fileName.substr(FolderEnd(fileName));
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return name.size() > 8;
}

std::string ReadBankFormTitle(std::string_view formName) {
  const std::string path = shell::GetFormsFolder() + common::TrimText(formName);
  std::ifstream in(shell::NativePath(path), std::ios::binary);
  std::string line;
  // An entirely empty file is reported like a missing one, while an empty first line is a valid,
  // empty title.
  if (!in || !std::getline(in, line)) {
    common::SmallDialogSources().reportFileError("Import bankovních transakcí"_kam, path, 2);
    return {};
  }
  // The stream is binary, so the carriage return of a CR LF line end is still there and would
  // become part of the title.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return codelists::Cut(line, 35);
}

}  // namespace orb::bank
