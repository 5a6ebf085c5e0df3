/*
 * Rebuilds the mikrosaldo from the invoice books and period files, then compares invoices with it.
 * The fill first lists and sorts the period files, clears the old entries, inserts those of
 * received and issued invoices, and then adds bank and document payments. Invoices must come
 * first, because a payment is inserted only when its invoice already has an entry. Checks and
 * index rebuilds close the run; the separate check run does that last stage alone. The steps share
 * the mikrosaldo's record buffers, the current accounting period, the engine status and one set of
 * counters whose Stop flag makes later walks return at once.
 */
#include "receivables/core/micro_saldo_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_payments.h"
#include "ledger/core/micro_saldo.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "records/bank/bank_documents.h"
#include "receivables/core/micro_saldo_update.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "base/progress.h"

namespace orb::receivables {

using ledger::MicroSaldo;
using ledger::MicroSaldoBytes;

namespace {

// The position in this table is the mode number. The same texts are written to the INI file and
// compared on reading, so after a rewording an already saved setting no longer matches and is read
// as mode 3.
constexpr std::string_view kModeNames[4] = {
    "bez úprav, pouze kontrola faktur"_kam,
    "opravit fakturu podle mikrosalda"_kam,
    "opravit mikrosaldo podle faktury"_kam,
    "opravit mikrosaldo nebo fakturu podle období"_kam,
};

// Digits kept, letters upper-cased without their diacritics, every other
// character a blank.
std::string Fold(std::string_view text) {
  // The two strings run in parallel: the letter found at position i of the first is replaced by
  // position i of the second. An insertion in one needs its partner at the same place in the
  // other, and each accented letter must take a single byte.
  static const std::string from = std::string("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽäöüÄÖÜ"_kam);
  static const std::string to = "ACDEEINORSTUUYZACDEEINORSTUUYZAOUAOU";
  std::string out;
  // One character comes out for each one read, so lengths are kept. "bez úprav, pouze" becomes
  // "BEZ UPRAV  POUZE" with two blanks, one for the comma; a text written without the comma
  // therefore does not compare equal.
  for (char c : text) {
    if (c >= '0' && c <= '9') out += c;
    else if (c >= 'a' && c <= 'z') out += char(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') out += c;
    else if (const size_t i = from.find(c); i != std::string::npos) out += to[i];
    else out += ' ';
  }
  return out;
}

std::string IniName() { return shell::GetIniFolder() + "ORB.INI"; }
const std::string kSection = "Mikrosaldo";
std::string ModeKey() { return std::string("Režim naplnění"_kam); }
std::string PeriodKey() { return std::string("Období"_kam); }

}  // namespace

// A mode above 3 gets the name of mode 3, which keeps the index inside the table.
std::string MicroSaldoModeName(uint8_t mode) { return std::string(kModeNames[mode <= 3 ? mode : 3]); }

// Case and diacritics do not matter, but blanks do: "Opravit fakturu podle mikrosalda" gives 1,
// while the same text with a blank added at the end gives 3.
uint8_t MicroSaldoModeFromText(std::string_view text) {
  const std::string folded = Fold(text);
  for (uint8_t m = 0; m < 4; ++m)
    if (Fold(kModeNames[m]) == folded) return m;
  return 3;
}

// The fallback for the mode is the name of mode 0, so a missing key is meant to give the harmless
// report-only mode, whereas an unrecognised text gives 3. Kind is left as the caller set it.
void LoadMicroSaldoFillSettings(TMicroSaldoFillSettings& s) {
  common::TIniFile ini;
  common::LoadIniFile(ini, IniName());
  s.Mode = MicroSaldoModeFromText(common::ReadIniValue(ini, kSection, ModeKey(), MicroSaldoModeName(0)));
  s.Period = common::ReadIniValue(ini, kSection, PeriodKey(), shell::Naming().UcetniObdobi);
  // A period has the form "MM-RR", five characters. Text of another length is replaced by the
  // current accounting period; the characters themselves are not examined.
  if (s.Period.size() != 5) s.Period = shell::Naming().UcetniObdobi;
}

void SaveMicroSaldoFillSettings(const TMicroSaldoFillSettings& s) {
  common::TIniFile ini;
  // The existing file is loaded before the two values are set, so that saving writes them back
  // together with the rest of the settings. Kind is not stored.
  common::LoadIniFile(ini, IniName());
  common::WriteIniValue(ini, kSection, ModeKey(), MicroSaldoModeName(s.Mode));
  common::WriteIniValue(ini, kSection, PeriodKey(), s.Period);
  common::SaveIniFile(ini);
}

// ---- Issued invoices ----

bool TTradeDocumentBooks::Open() {
  // False tells the caller that the pair was open before and is not its to close.
  if (pair_.Header != nullptr) return false;
  trade::OpenTradeDocumentRecordFiles(pair_.Header, pair_.Lines, shell::GetFileName(headerCode_),
                                      shell::GetFileName(lineCode_));
  return pair_.Header != nullptr;
}

void TTradeDocumentBooks::Close() {
  trade::CloseTradeDocumentFiles(pair_.Header, pair_.Lines);
  // pair_ refers to a pair owned elsewhere, so clearing it shows every user of that pair that it
  // is closed, and lets a later Open pass its null test.
  pair_ = trade::TTradeDocumentFilePair{};
}

// Built at the first call and kept for the life of the program. It works on the shared current
// pair of the trade documents, so files opened through that pair elsewhere count as open here too.
TTradeDocumentBooks& IssuedInvoiceBooks() {
  static TTradeDocumentBooks books{trade::CurrentTradeFiles(), trade::kFileFakturyH, trade::kFileFakturyR};
  return books;
}

// ---- Period files ----

std::string PeriodOfPeriodFileName(std::string_view name) {
  // Positions 3 to 6 are read below, so a shorter name cannot hold a period.
  if (name.size() < 7) return {};
  const std::string_view digits = name.substr(3, 4);
  for (char c : digits)
    if (c < '0' || c > '9') return {};
  const std::string month(digits.substr(0, 2));
  // Both sides are two digits, so comparing text orders them like numbers. With double entry
  // "UHR0324H" gives "03-24" and "UHR2024H" gives nothing. In the other mode "UHR0324H" gives
  // nothing and "UHR2024H" gives "01-24": whatever passes the lower limit of 19 is above 12 and
  // becomes month 01.
  if (common::IsDoubleEntry() ? month > "12" : month < "19") return {};
  return (month > "12" ? std::string("01") : month) + "-" + std::string(digits.substr(2, 2));
}

namespace {

// Closes and disposes both files of a pair, opened or not.
void ClosePair(recfile::PRecordFile& header, recfile::PRecordFile& lines) {
  // The pair may arrive straight from a failed open, so the status is cleared before the closing
  // calls.
  recfile::ResetEngineStatus();
  // Opening the header can fail before the line file is tried. Each file is therefore closed only
  // if it is open, but disposed whenever it was set up.
  for (recfile::PRecordFile* f : {&header, &lines}) {
    if (*f == nullptr) continue;
    if (!recfile::IsRecordFileClosed(*f)) recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
}

// The header and line files of a period file, by its kind, at its path.
void SetupPeriodFilePair(uint8_t kind, const std::string& path, recfile::PRecordFile& header,
                         recfile::PRecordFile& lines) {
  // Paths here carry no extension, so the last character is the file letter: "UHR0324H" becomes
  // "UHR0324R".
  std::string linePath = path;
  if (!linePath.empty()) linePath.back() = 'R';
  if (kind == kPeriodFileBank) {
    bank::SetupBankDocumentHeaderFile(header, path);
    bank::SetupBankDocumentLineFile(lines, linePath);
  } else {
    ledger::SetupDocumentHeaderFile(header, path);
    ledger::SetupDocumentLineFile(lines, linePath);
  }
}

}  // namespace

void FindPeriodFiles(std::vector<TPeriodFileItem>& items, std::string_view folder, uint8_t kind, uint8_t folderNumber,
                     uint32_t& records, bool& stop) {
  if (stop) return;
  const std::string prefix = kind == kPeriodFileBank ? "UHR" : "DOK";
  std::string base(folder);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  std::error_code ec;
  const std::filesystem::path native(platform::NativeFileName(base.empty() ? std::string(".") : base));
  std::vector<std::string> names;
  // With the error code passed, a folder that cannot be opened yields an empty range instead of an
  // exception, so an absent folder adds no files.
  for (const auto& e : std::filesystem::directory_iterator(native, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string file = common::KamUpCaseText(e.path().filename().string());
    // Exactly the pattern: three letters, four characters, "H.DAT".
    if (file.size() != 12 || file.compare(0, 3, prefix) != 0 || file.compare(7, 5, "H.DAT") != 0) continue;
    names.push_back(file.substr(0, 8));
  }
  // Directory order is unspecified; sorting by name makes the result repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string period = PeriodOfPeriodFileName(name);
    if (period.empty()) continue;
    // The scope lasts to the end of this pass of the loop, covering the setup, opening and closing
    // of the pair.
    const shell::TPeriodScope filePeriod(period);
    progress::SetLine3(std::string("Hledám soubor : "_kam) + name);
    // The sort key starts with the kind, 2 or 3, followed by the period code, so bank files come
    // before document files whichever folder they lie in.
    TPeriodFileItem item{name, base + name, kind, folderNumber,
                         std::string(1, char(kind)) + common::PeriodCodeText(period)};
    recfile::PRecordFile header = nullptr, lines = nullptr;
    SetupPeriodFilePair(kind, item.Path, header, lines);
    // The files are opened here just to count their records and to prove that both can be opened;
    // a pair that fails is left out of the list. The fill opens them again later.
    if (recfile::OpenRecordFile(header) && recfile::OpenRecordFile(lines)) {
      // One is taken off because records are walked from slot 1. The lower limit matters for an
      // empty file: 0 - 1 would turn into a huge unsigned total.
      records +=
          uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(kind == kPeriodFileBank ? lines : header) - 1, 0));
      items.push_back(item);
    }
    ClosePair(header, lines);
  }
}

// ---- The fill ----

namespace {

// Zeros count as empty, so an invoice number of "0" is not filled.
bool Filled(std::string_view s) { return !common::IsBlankOrZero(common::TrimText(s)); }

// The built entry's invoice has its own entries (key 1 from invoice + SuAu).
bool InvoiceHasMicroSaldo(const TMicroSaldoRecord& r) {
  recfile::TRecordFile* f = MicroSaldo().File;
  if (f == nullptr || !Filled(r.FAKTURA.view())) return false;
  // The 16 characters of invoice and account are padded with 11 zero bytes to the key length of
  // 27. The search returns the first key not below that, which may belong to another invoice, so
  // the prefix is compared as well.
  const std::string prefix = std::string(r.FAKTURA.s, 10) + std::string(r.SuAu.s, 6);
  std::string key = prefix + std::string(27 - prefix.size(), '\0');
  int32_t n = 0;
  const bool found = recfile::SearchKeyAtLeast(f, key, n, 1) && key.compare(0, prefix.size(), prefix) == 0;
  // A search without a hit is a normal answer here and must not leave its status for the next file
  // operation.
  recfile::ResetEngineStatus();
  return found;
}

// The entry in the first buffer inserted (copied into the second first).
uint8_t Insert(const TMicroSaldoRecord& r) {
  TMicroSaldoRecord& now = *MicroSaldo().Record;
  TMicroSaldoRecord& old = *MicroSaldo().Old;
  now = r;
  old = r;
  UpdateMicroSaldo(kMsInsert, old, now);
  // The action reported may differ from the insert asked for; callers test it before they mark an
  // invoice as having line entries.
  return LastMicroSaldoAction();
}

// Walks the live records of a file from slot 1; Esc stops the whole run,
// an unreadable record too when stopAll, else only this file.
template <typename Visit>
void WalkSlots(recfile::TRecordFile* f, uint16_t length, TMicroSaldoRunCounters& c, bool stopAll, Visit visit) {
  if (f == nullptr || c.Stop) return;
  // Each record is read into this buffer, so length must be the record length of the file. The
  // visitor gets a pointer into it and may change the image before writing it back.
  std::vector<uint8_t> image(length);
  const ledger::TSlotWalkEnd end = ledger::WalkRecordSlots(
      f, image.data(), [&c] { return ledger::StepAndAskStop(c.Progress, c.Total); },
      [&](uint8_t* record, int32_t n) {
        visit(record, n);
        return true;
      });
  if (end == ledger::swInterrupted || (end == ledger::swUnreadable && stopAll)) c.Stop = true;
}

void FillFromReceivedInvoice(uint8_t* image, int32_t number) {
  auto& h = *reinterpret_cast<invoices::TReceivedInvoiceHeader*>(image);
  TMicroSaldoRecord r;
  // A null line with number 0 builds the entry of the invoice as a whole; the loop below builds
  // one for each line.
  MakeMicroSaldoFromReceivedInvoice(h, nullptr, 0, r);
  Insert(r);
  // First byte set and second clear means that the invoice is kept without line entries. The other
  // combinations go on to the lines, and both bytes become 1 once a line entry is inserted.
  if (h.Reserved478[0] != 0 && h.Reserved478[1] == 0) return;
  invoices::TReceivedInvoiceFiles& files = invoices::ReceivedInvoiceFiles();
  bool changed = false;
  for (int line = 1; line <= invoices::ReceivedInvoiceLineCount(h); ++line) {
    invoices::TReceivedInvoiceLine l;
    int32_t at = 0;
    if (!recfile::FindKeyExact(files.Lines, invoices::ReceivedInvoiceLineKey(h.CISLOFA.view(), line), at, 1) ||
        !recfile::ReadRecordAt(files.Lines, reinterpret_cast<uint8_t*>(&l), at)) {
      // A line that cannot be found or read is passed over, and the status is cleared so that the
      // next line starts without its error.
      recfile::ResetEngineStatus();
      continue;
    }
    MakeMicroSaldoFromReceivedInvoice(h, &l, line, r);
    if (Insert(r) == kMsInsert) {
      h.Reserved478[0] = h.Reserved478[1] = 1;
      changed = true;
    }
  }
  // h lies over image, so the marks set above are already in the record. It is written once, after
  // the loop, and only if a line entry went in.
  if (changed) recfile::WriteRecordAt(files.Header, image, number);
  recfile::ResetEngineStatus();
}

std::string IssuedLineKey(std::string_view invoice, int line) {
  std::string n = std::to_string(line);
  if (n.size() < 2) n.insert(n.begin(), ' ');
  return common::RightAlignNumber(common::TrimText(invoice), 10) + n;
}

void FillFromIssuedInvoice(uint8_t* image, int32_t number) {
  trade::TTradeDocumentHeader& h = trade::HeaderOf(image);
  TMicroSaldoRecord r;
  MakeMicroSaldoFromIssuedInvoice(image, nullptr, 0, r);
  Insert(r);
  // Bytes 563 and 564 of the issued header play the same part as the two Reserved478 bytes of a
  // received one: 1 and 0 stop before the lines.
  if (image[563] != 0 && image[564] == 0) return;
  recfile::TRecordFile* lines = IssuedInvoiceBooks().Lines();
  if (lines == nullptr) return;
  bool changed = false;
  // The key has room for two digits, so lines beyond 99 cannot be looked up.
  for (int line = 1; line <= std::min<int>(h.POCRADK, 99); ++line) {
    invoices::TDocumentLine l;
    int32_t at = 0;
    if (!recfile::FindKeyExact(lines, IssuedLineKey(h.CISLOFA.view(), line), at, 1) ||
        !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), at)) {
      recfile::ResetEngineStatus();
      continue;
    }
    MakeMicroSaldoFromIssuedInvoice(image, &l, line, r);
    if (Insert(r) == kMsInsert) {
      image[563] = image[564] = 1;
      changed = true;
    }
  }
  if (changed) recfile::WriteRecordAt(IssuedInvoiceBooks().Header(), image, number);
  recfile::ResetEngineStatus();
}

// The source folder number is stored in the entry, 0 for the working and archive folders. A
// payment whose invoice and account have no entry is dropped, which is why this may run only after
// the invoices are filled.
void InsertPayment(TMicroSaldoRecord& r, uint8_t folder) {
  r.ZDROJ = int16_t(folder);
  if (InvoiceHasMicroSaldo(r)) Insert(r);
}

void FillFromBankFile(const TPeriodFileItem& item, TMicroSaldoRunCounters& c) {
  recfile::PRecordFile header = nullptr, lines = nullptr;
  SetupPeriodFilePair(item.Kind, item.Path, header, lines);
  if (recfile::OpenRecordFile(header) && recfile::OpenRecordFile(lines)) {
    progress::SetLine3(header->Description + " : " + shell::Naming().UcetniObdobi);
    // With stopAll false, an unreadable statement ends this file and the run goes on with the next
    // one. Document files are walked with true and end the whole run.
    WalkSlots(header, sizeof(bank::TBankDocumentHeader), c, false, [&](uint8_t* image, int32_t) {
      const auto& h = *reinterpret_cast<const bank::TBankDocumentHeader*>(image);
      for (int n = 1; n <= int(h.POCETVET.Get()); ++n) {
        bank::TBankDocumentLine l;
        int32_t at = 0;
        if (!recfile::FindKeyExact(lines, bank::BankLineKey(h.DOKLAD.view(), n), at, 1) ||
            !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), at)) {
          recfile::ResetEngineStatus();
          continue;
        }
        TMicroSaldoRecord r;
        if (!MakeMicroSaldoFromBankLine(h, l, n, r)) continue;
        InsertPayment(r, item.Folder);
        // A line can name a second invoice. Its number is put in place of the first in the local
        // copy, the entry is built again and marked 'b' after the build, so one line can give two
        // payments. The line in the file stays as it was.
        if (Filled(l.CISLOFAZAL.view())) {
          l.FAKTURA = l.CISLOFAZAL;
          MakeMicroSaldoFromBankLine(h, l, n, r);
          r.TYP = 'b';
          InsertPayment(r, item.Folder);
        }
      }
    });
  }
  ClosePair(header, lines);
}

void FillFromDocumentFile(const TPeriodFileItem& item, TMicroSaldoRunCounters& c) {
  recfile::PRecordFile header = nullptr, lines = nullptr;
  SetupPeriodFilePair(item.Kind, item.Path, header, lines);
  if (recfile::OpenRecordFile(header) && recfile::OpenRecordFile(lines)) {
    // The rows walked are the header file's records.
    progress::SetLine3(header->Description + " : " + shell::Naming().UcetniObdobi);
    WalkSlots(header, ledger::kDocumentHeaderLength, c, true, [&](uint8_t* image, int32_t) {
      const auto& row = ledger::AsDocumentHeader(image);
      TMicroSaldoRecord r;
      // The document's own payment comes first, built without a line. If the header gives no
      // entry, its lines are not looked at either.
      if (!MakeMicroSaldoFromDocumentLine(row, nullptr, 0, r)) return;
      InsertPayment(r, item.Folder);
      for (int n = 1; n <= int(row.POCETRADKU); ++n) {
        ledger::TAccountingDocumentLine l;
        int32_t at = 0;
        if (!recfile::FindKeyExact(lines, ledger::DocumentLineKey(row.CISLOVETY.view(), n), at, 1) ||
            !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), at)) {
          recfile::ResetEngineStatus();
          continue;
        }
        MakeMicroSaldoFromDocumentLine(row, &l, n, r);
        InsertPayment(r, item.Folder);
        // The second invoice number of a document line is handled as in bank lines, here with type
        // 'p'.
        if (Filled(l.RCISLOFAZA.view())) {
          l.RCISLOFA = l.RCISLOFAZA;
          MakeMicroSaldoFromDocumentLine(row, &l, n, r);
          r.TYP = 'p';
          InsertPayment(r, item.Folder);
        }
      }
    });
  }
  ClosePair(header, lines);
}

// A book that is not open counts as 0 steps.
uint32_t SlotsLessOne(recfile::TRecordFile* f) {
  return f == nullptr ? 0 : uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(f) - 1, 0));
}

bool OpenProtocol(const std::string& name) {
  // The name must be set before the output is opened. The opening call reports failure as true, so
  // the result is turned round: true here means that the protocol can be written.
  print::ReportOutput().ReportFileName = name;
  return !print::OpenReportOutput(print::EmptyProcedure);
}

// In each book the index rebuild follows the check, so that it reads the invoices after the
// check's corrections.
void RunChecks(TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s, bool rebuild) {
  CheckReceivedInvoicePayments(c, s);
  if (rebuild) RebuildUnpaidIndexReceived(c);
  CheckIssuedInvoicePayments(c, s);
  if (rebuild) RebuildUnpaidIndexIssued(c);
}

}  // namespace

std::string MicroSaldoProtocolName() { return shell::GetListFolder() + "MSALDO_X" + shell::GetPeriodListExt(); }

// The result records what this call itself opened. Hand the same value to CloseInvoiceBooks, so
// that books already open before the call stay open for their user.
TOpenedBooks OpenInvoiceBooks() {
  TOpenedBooks o;
  if (!invoices::AreReceivedInvoiceFilesOpen()) {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    o.received = true;
  }
  if (IssuedInvoiceBooks().Header() == nullptr) o.issued = IssuedInvoiceBooks().Open();
  return o;
}

void CloseInvoiceBooks(const TOpenedBooks& o) {
  if (o.received) invoices::CloseReceivedInvoiceFiles();
  if (o.issued) IssuedInvoiceBooks().Close();
}

namespace {

// The payment history and the invoice books held open around an import of
// accounting documents.
struct TImportPaymentFiles {
  bool microSaldo = false;
  TOpenedBooks books;
};
// There is one state for the whole program, so opening and closing must come in pairs. A second
// opening in between would find the files open and overwrite the marks that say they have to be
// closed.
TImportPaymentFiles& ImportPaymentFiles() {
  static TImportPaymentFiles f;
  return f;
}

}  // namespace

bool OpenImportPaymentFiles() {
  TImportPaymentFiles& f = ImportPaymentFiles();
  f.microSaldo = !ledger::IsMicroSaldoOpen();
  if (f.microSaldo) ledger::OpenMicroSaldoFile();
  f.books = OpenInvoiceBooks();
  return true;
}

void CloseImportPaymentFiles() {
  TImportPaymentFiles& f = ImportPaymentFiles();
  CloseInvoiceBooks(f.books);
  if (f.microSaldo) ledger::CloseMicroSaldoFile();
  // The cleared marks make a repeated close do nothing.
  f = TImportPaymentFiles{};
}

bool RecordImportedDocumentPayments(const uint8_t* header, const uint8_t* line) {
  if (header == nullptr || line == nullptr) return false;
  const ledger::TAccountingDocumentHeader& h = ledger::AsDocumentHeader(header);
  const ledger::TAccountingDocumentLine& l = ledger::AsDocumentLine(line);
  // The line number is the last two characters, blank-padded: a key ending in " 3" gives 3, one
  // ending in "12" gives 12. A key shorter than two characters is read whole.
  const std::string key = l.RADEKCISLO.str();
  const int n = int(common::TextToWord(common::TrimText(key.substr(key.size() >= 2 ? key.size() - 2 : 0))));
  if (n < 1) return false;
  ledger::ApplyDocumentLinePayment(h, l, n, true);
  // The header's payment goes with its first line, on the account of that
  // line, as a save of the document writes it.
  if (n == 1) ledger::ApplyDocumentHeaderPayment(h, true, l.SUAUS.view());
  return true;
}

TMicroSaldoRunCounters RunMicroSaldoFill(const TMicroSaldoFillSettings& s, const std::string& protocolName) {
  TMicroSaldoRunCounters c;
  if (MicroSaldo().File == nullptr) return c;
  // The loop over the period files sets the current period directly, so the value is kept here and
  // put back after the loop.
  const std::string keptPeriod = shell::Naming().UcetniObdobi;
  shell::TPeriodScope period(keptPeriod);
  // Cleared first, or an interruption left from an earlier run would count for this one.
  progress::Interrupted() = false;
  progress::Open("Naplnění mikrosalda"_kam);
  // Every file of the run is opened exactly at the path given: a table's
  // alternative folders are not searched (the archive and the data folders
  // are walked on their own).
  const bool keptSearch = recfile::RecordLayer.SearchDirectories;
  recfile::RecordLayer.SearchDirectories = false;
  std::vector<TPeriodFileItem> items;
  // All files are found before anything is cleared, which also gives the progress total. Folder
  // number 0 stands for both the working folder and the archive.
  for (uint8_t kind : {kPeriodFileBank, kPeriodFileDocuments}) {
    FindPeriodFiles(items, shell::GetWorkingFolder(), kind, 0, c.Total, c.Stop);
    FindPeriodFiles(items, shell::GetArchiveFolder(), kind, 0, c.Total, c.Stop);
    for (uint8_t n = 1; n <= 9; ++n)
      FindPeriodFiles(items, shell::GetMikrosaldoDataFolder(n), kind, n, c.Total, c.Stop);
  }
  // Files with equal keys keep the order in which they were found: working folder, archive, then
  // data folders 1 to 9.
  std::stable_sort(items.begin(), items.end(),
                   [](const TPeriodFileItem& a, const TPeriodFileItem& b) { return a.SortKey < b.SortKey; });
  // Clearing has to precede the first insert. A run stopped after this point leaves the mikrosaldo
  // partly filled, and another fill is needed to complete it.
  ledger::ZeroMicroSaldo(c.Stop);
  TransferMicroSaldoExchangeDifferences(c.Stop);

  const TOpenedBooks books = OpenInvoiceBooks();
  recfile::TRecordFile* received = invoices::ReceivedInvoiceFiles().Header;
  recfile::TRecordFile* issued = IssuedInvoiceBooks().Header();
  // Each invoice is passed three times: in the fill, the check and the index rebuild. Books of 101
  // and 51 slots add 3 * (100 + 50) = 450 steps to those of the period files.
  c.Total += 3 * (SlotsLessOne(received) + SlotsLessOne(issued));
  if (!c.Stop) {
    progress::SetLine3(received->Description);
    WalkSlots(received, invoices::kReceivedInvoiceHeaderLength, c, true, FillFromReceivedInvoice);
  }
  if (!c.Stop && issued != nullptr) {
    progress::SetLine3(issued->Description);
    WalkSlots(issued, invoices::kTradeDocumentHeaderLength, c, true, FillFromIssuedInvoice);
  }
  for (const TPeriodFileItem& item : items) {
    if (c.Stop) break;
    const std::string p = PeriodOfPeriodFileName(item.Name);
    if (p.empty()) continue;
    // While a file is read, the current period is the file's own.
    shell::Naming().UcetniObdobi = p;
    if (item.Kind == kPeriodFileBank) FillFromBankFile(item, c);
    else FillFromDocumentFile(item, c);
  }
  shell::Naming().UcetniObdobi = keptPeriod;
  recfile::RecordLayer.SearchDirectories = keptSearch;

  // If the protocol cannot be opened, the checks and both index rebuilds are skipped; the entries
  // already filled remain.
  if (OpenProtocol(protocolName)) {
    RunChecks(c, s, true);
    print::CloseReportOutput();
  }
  progress::Close();
  CloseInvoiceBooks(books);
  // The mikrosaldo was open before the run and stays open, so its entries are flushed here rather
  // than by a close.
  recfile::FlushRecordFile(MicroSaldo().File);
  return c;
}

TMicroSaldoRunCounters RunMicroSaldoCheck(const TMicroSaldoFillSettings& s, const std::string& protocolName) {
  TMicroSaldoRunCounters c;
  if (MicroSaldo().File == nullptr) return c;
  progress::Interrupted() = false;
  progress::Open("Kontrola mikrosalda"_kam);
  const TOpenedBooks books = OpenInvoiceBooks();
  c.Total = SlotsLessOne(invoices::ReceivedInvoiceFiles().Header) + SlotsLessOne(IssuedInvoiceBooks().Header());
  // Modes other than 0 add an index rebuild after each check, a second pass over the same
  // invoices: 150 steps become 300.
  if (s.Mode != 0) c.Total *= 2;
  if (OpenProtocol(protocolName)) {
    RunChecks(c, s, s.Mode != 0);
    print::CloseReportOutput();
  }
  progress::Close();
  CloseInvoiceBooks(books);
  return c;
}

}  // namespace orb::receivables
