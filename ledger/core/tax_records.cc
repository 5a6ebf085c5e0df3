/*
 * Gathers bank lines, cash documents and zero-total invoices of a date and number range into a
 * temporary keyed file, then hands over to ProcessTaxJournalEntries for the cash journal or the
 * cards. The state is shared through TaxWork, so the calls go in order: AllocTaxJournalWork,
 * OpenTaxJournalFiles, RunTaxJournal, CloseTaxJournalFiles, FreeTaxJournalWork. The source files
 * come from built-in openers or from an access installed for that kind, and flags remember what
 * the run itself opened. The image helpers read and write single fields of raw records by offset.
 */
#include "ledger/core/tax_records.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/micro_saldo.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/bank/bank_document_files.h"
#include "records/invoices/received_invoice_files.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "records/trade/document_files.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "base/progress.h"
#include "common/document_services.h"
#include "common/record_access.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

// The one owner of the run's state; an empty pointer means that no run is allocated.
std::unique_ptr<TTaxJournalWork>& WorkSlot() {
  static std::unique_ptr<TTaxJournalWork> work;
  return work;
}

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string SourceName(uint8_t kind) {
  switch (kind) {
    case tsReceivedInvoices: return std::string("Přijaté faktury"_kam);
    case tsReceivedArchive: return std::string("Archiv přijatých faktur"_kam);
    case tsIssuedInvoices: return std::string("Vystavené faktury"_kam);
    case tsIssuedArchive: return std::string("Archiv vystavených faktur"_kam);
    case tsBankDocuments: return std::string("Bankovní doklady"_kam);
    case tsSuppliers: return std::string("Dodavatelé"_kam);
    case tsCustomers: return std::string("Odběratelé"_kam);
    default: return std::string("Bankovní účty"_kam);
  }
}

// Whether a record's date and number lie in the run's ranges.
bool InRanges(int32_t date, const std::string& number) {
  // Both ends of each range belong to it. The numbers are compared as text, which is number order
  // only between forms of equal width.
  const TTaxJournalWork& w = TaxWork();
  return date >= Ins().ReportDateFrom.Get() && date <= Ins().ReportDateTo.Get() && number >= w.numberFrom &&
         number <= w.numberTo;
}

// Walks a header file by record number: the progress counter steps for
// every slot, the user's break is remembered, the collection runs on.
template <typename Visit>
void CollectFrom(recfile::TRecordFile* file, uint8_t* image, Visit visit) {
  TTaxJournalWork& w = TaxWork();
  // A source without a file adds nothing and is no error.
  if (file == nullptr) return;
  WalkRecordSlots(
      file, image,
      [&w] {
        progress::Step(w.counter, w.total);
        return false;
      },
      [&](const uint8_t* record, int32_t) {
        visit(record);
        // The flag is only set here, for the later steps to look at; the remaining slots are still
        // visited.
        if (progress::Interrupted()) w.abort = true;
        return true;
      });
  recfile::ResetEngineStatus();
}

void AddEntry(TTaxJournalEntry& e) { recfile::AddRecordWithKeys(TaxWork().entryFile, EntryBytes(e)); }

std::string Pad3(int i) { return common::RightAlignNumber(std::to_string(i), 3); }

// The two invoice collectors share this: one entry without money.
void AddInvoiceEntry(const uint8_t* h, size_t doklad, size_t date, size_t text, size_t varSymb, size_t number,
                     size_t partner, uint8_t kind) {
  TTaxJournalEntry e{};
  // The entry starts zeroed, so its amount stays zero; NoMoney marks it as one that carries none.
  e.NoMoney = 1;
  e.Header.SUAU = "999999";
  e.Header.DOKLAD = ImageText(h, doklad, 6);
  e.Header.DATZUST = ImageLong(h, date);
  e.Line.DATUHRADY = ImageLong(h, date);
  e.Header.NAZEVUCTU = ImageText(h, text, 20);
  e.Line.TEXTUHR = ImageText(h, text, 20);
  e.Line.DOKLADPORADI = ImageText(h, doklad, 6) + "999";
  e.Line.DRUH = kind;
  e.Line.VARSYMBOL = ImageText(h, varSymb, 10);
  e.Line.FAKTURA = ImageText(h, number, 10);
  e.Line.SUAU = ImageText(h, partner, 6);
  // The received invoices come with kind 1 and get side 1, the issued ones with kind 2 and get
  // side 0.
  e.Line.STRANA = kind == 1 ? 1 : 0;
  AddEntry(e);
}

}  // namespace

// ---- Sources ---------------------------------------------------------------------

namespace {

// Indexed by the source kind. A slot whose open is empty leaves that kind to the built-in opening
// and closing.
std::array<TTaxSourceAccess, 8>& SourceAccess() {
  static std::array<TTaxSourceAccess, 8> access;
  return access;
}

bool IsReceivedSource(uint8_t kind) { return kind == tsReceivedInvoices || kind == tsReceivedArchive; }

// The received invoices, current or archive, as the current pair of tables.
bool OpenReceivedSource(uint8_t kind, TTaxSourceFiles& files) {
  const bool archive = kind == tsReceivedArchive;
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(archive ? invoices::kReceivedInvoiceYearHeaderFileCode
                                                                : invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(archive ? invoices::kReceivedInvoiceYearLineFileCode
                                                                : invoices::kReceivedInvoiceLineFileCode));
  // The pointers are taken from the shared pair only after the opening. Either one being null
  // counts as failure, as a header is of no use without its lines.
  files.header = invoices::ReceivedInvoiceFiles().Header;
  files.lines = invoices::ReceivedInvoiceFiles().Lines;
  return files.header != nullptr && files.lines != nullptr;
}

bool IsIssuedSource(uint8_t kind) { return kind == tsIssuedInvoices || kind == tsIssuedArchive; }

// The issued invoices, current or archive, as the current trade pair.
bool OpenIssuedSource(uint8_t kind, TTaxSourceFiles& files) {
  const bool archive = kind == tsIssuedArchive;
  // A reference, so the opening fills the shared trade pair itself, and files only borrows its
  // pointers.
  trade::TTradeDocumentFilePair& pair = trade::CurrentTradeFiles();
  trade::OpenTradeDocumentRecordFiles(pair.Header, pair.Lines,
                                      shell::GetFileName(archive ? trade::kFileFaktArchiveH : trade::kFileFakturyH),
                                      shell::GetFileName(archive ? trade::kFileFaktArchiveR : trade::kFileFakturyR));
  files.header = pair.Header;
  files.lines = pair.Lines;
  return files.header != nullptr && files.lines != nullptr;
}

// The period's bank statements of the working folder.
bool OpenBankSource(TTaxSourceFiles& files) {
  if (!bank::OpenBankDocumentFiles()) return false;
  files.header = bank::GetBankContext().HeaderFile;
  files.lines = bank::GetBankContext().LineFile;
  return true;
}

}  // namespace

bool OpenTaxRecordSource(uint8_t kind, TTaxSourceFiles& files) {
  files = {};
  // An installed access goes before the built-in opening and its answer is final: when it fails,
  // nothing else is tried. A kind with neither is logged and refused, with both pointers left null
  // by the reset above.
  if (kind < SourceAccess().size() && SourceAccess()[kind].open) return SourceAccess()[kind].open(files);
  if (IsReceivedSource(kind)) return OpenReceivedSource(kind, files);
  if (IsIssuedSource(kind)) return OpenIssuedSource(kind, files);
  if (kind == tsBankDocuments) return OpenBankSource(files);
  shell::LogStandIn(std::string("Daňová evidence: soubory ["_kam) + SourceName(kind) + "]");
  return false;
}

void CloseTaxRecordSource(uint8_t kind) {
  // The access installed at this moment decides how the source is closed, so it must not be
  // exchanged while the source is open. One that has an open but no close closes nothing, and the
  // built-in closing is not tried either.
  if (kind < SourceAccess().size() && SourceAccess()[kind].open) {
    if (SourceAccess()[kind].close) SourceAccess()[kind].close();
    return;
  }
  if (IsReceivedSource(kind)) return invoices::CloseReceivedInvoiceFiles();
  if (IsIssuedSource(kind)) return trade::CloseIssuedInvoiceFiles();
  if (kind == tsBankDocuments) return bank::CloseBankDocumentFiles();
}

TTaxRecordSourceHooks::TTaxRecordSourceHooks()
    : IssuedInvoicePart([](const uint8_t* h, int kind) {
        TIssuedInvoicePart p;
        // Kinds 0 and 1 pick the two VAT amounts and any other kind the rounding; only kind 2 gets
        // a text.
        p.amount = ImageReal(h, kind == 0   ? taxsrc::kTradeVatReduced
                                : kind == 1 ? taxsrc::kTradeVatBasic
                                            : taxsrc::kTradeRounding);
        p.text = kind == 2 ? std::string("Zaokrouhlení       "_kam) : std::string();
        return p;
      }) {}

TTaxRecordSourceHooks& TaxRecordSources() {
  static TTaxRecordSourceHooks hooks;
  return hooks;
}

void SetTaxRecordSource(uint8_t kind, TTaxSourceAccess access) {
  // A kind past the table is ignored. An access with an empty open returns the kind to its
  // built-in files.
  if (kind < SourceAccess().size()) SourceAccess()[kind] = std::move(access);
}

void ResetTaxRecordSources() {
  TTaxRecordSourceHooks& h = TaxRecordSources();
  h.IssuedInvoicePart.Reset();
  SourceAccess() = {};
}

std::string ImageText(const uint8_t* image, size_t offset, size_t width) {
  // The field is a length byte followed by its characters. The length is capped by the width, so a
  // byte of 200 in a field of 6 gives 6 characters and the neighbouring fields are not read.
  const size_t n = std::min<size_t>(image[offset], width);
  return std::string(reinterpret_cast<const char*>(image + offset + 1), n);
}

void PutImageText(uint8_t* image, size_t offset, size_t width, std::string_view text) {
  // Longer text is cut: "ABCDEFGH" in a width of 6 is stored as length 6 and "ABCDEF". After
  // shorter text the rest of the field keeps its old bytes, which ImageText does not return.
  const size_t n = std::min(text.size(), width);
  image[offset] = uint8_t(n);
  std::memcpy(image + offset + 1, text.data(), n);
}

double ImageReal(const uint8_t* image, size_t offset) {
  TReal48 r;
  // Copied rather than cast, because a field may start at any offset of the image.
  std::memcpy(&r, image + offset, sizeof r);
  return r.ToDouble();
}

void PutImageReal(uint8_t* image, size_t offset, double value) {
  const TReal48 r(value);
  std::memcpy(image + offset, &r, sizeof r);
}

int32_t ImageLong(const uint8_t* image, size_t offset) { return GetLEI32(image + offset); }

// ---- Work files ------------------------------------------------------------------

void BuildTaxJournalEntryKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  // Key 1 is the only one; for another number the result stays empty.
  if (keyNumber != 1) return;
  const auto& e = *reinterpret_cast<const TTaxJournalEntry*>(record);
  // Orders the entries by payment date, then document, then line within it. The padding keeps each
  // part at a fixed place, so a short document number does not pull the line number forward. The
  // total length has to agree with kTaxEntryKeyLength.
  result = recfile::LongKey(e.Line.DATUHRADY.Get()) + PadRight(e.Header.DOKLAD.view(), 6) +
           PadRight(e.Line.DOKLADPORADI.view(), 9);
}

void BuildTaxCardKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  if (keyNumber != 1) return;
  const auto& c = *reinterpret_cast<const TTaxCardRecord*>(record);
  // 6 + 6 + 10 = 22 characters, which kTaxCardKeyLength has to match; a change of one part needs
  // both.
  result = PadRight(c.Account.view(), 6) + PadRight(c.Document.view(), 6) + PadRight(c.Reference.view(), 10);
}

namespace {

template <int Length>
void DescribeOneKey(recfile::TKeyDescriptors& keys) {
  keys[1].length = Length;
  // Entries with the same date, document and line must be able to stand side by side, so equal
  // keys are allowed.
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

void SetupSortFile(recfile::PRecordFile& file, std::string_view name, uint16_t length, recfile::TKeyBuilderProc keys,
                   recfile::TDescribeKeysProc describe) {
  // The descriptor is created first and then filled. The key builder casts the raw record to its
  // own type, so length and keys must belong to the same record type.
  recfile::InitRecordFile(file);
  file->Description = std::string("Třídění"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = 1;
  file->RecordLength = length;
  file->Temporary = 1;
  file->Shared = 0;
  file->KeyBuilder = keys;
  file->DescribeKeys = describe;
}

}  // namespace

std::string TaxJournalEntryFileName() {
  std::string name = shell::GetSortWorkFileName();
  // The entry file and the card file both start from the sort work name, and this letter keeps
  // them apart: "SORT0001" becomes "SORTB001". A name under four characters is left as it is.
  if (name.size() >= 4) name[name.size() - 4] = 'B';
  return name;
}

void SetupTaxJournalEntryFile(recfile::PRecordFile& file) {
  SetupSortFile(file, TaxJournalEntryFileName(), sizeof(TTaxJournalEntry), BuildTaxJournalEntryKey,
                DescribeOneKey<kTaxEntryKeyLength>);
}

void SetupTaxCardFile(recfile::PRecordFile& file) {
  SetupSortFile(file, shell::GetSortWorkFileName(), sizeof(TTaxCardRecord), BuildTaxCardKey,
                DescribeOneKey<kTaxCardKeyLength>);
}

// ---- Text files ------------------------------------------------------------------

bool TTaxTextFile::Create(std::string_view fileName) {
  // Closes the file of an earlier Create first, since its handle would be lost below. After a
  // failure the handle is -1, so WriteLine refuses and Close does nothing.
  Close();
  name = std::string(fileName);
  position = 0;
  if (print::CreateOutputTextFile(handle, name)) return true;
  handle = -1;
  return false;
}

bool TTaxTextFile::WriteLine(std::string_view text) {
  if (handle < 0) return false;
  const std::string bytes = std::string(text) + "\r\n";
  size_t done = 0;
  const platform::TDosError e = platform::WriteAt(handle, position, bytes.data(), bytes.size(), done);
  // Moves on by what was really written, also when the write fell short.
  position += done;
  // A short write without an error code is a failure too; it is reported as 29, there being no
  // code of its own.
  if (e != 0 || done != bytes.size()) {
    common::SmallDialogSources().reportFileError("Výstup sestav"_kam, name, e != 0 ? e : platform::TDosError(29));
    return false;
  }
  return true;
}

void TTaxTextFile::Close() {
  if (handle >= 0) platform::CloseFile(handle);
  handle = -1;
}

// ---- Work state ------------------------------------------------------------------

TTaxJournalWork& TaxWork() {
  // Ends the program with 502 when the state is used before AllocTaxJournalWork or after
  // FreeTaxJournalWork, so callers need not test the reference.
  if (!WorkSlot()) Halt(502);
  return *WorkSlot();
}

bool TaxWorkAllocated() { return WorkSlot() != nullptr; }

void AllocTaxJournalWork() {
  // A state still allocated is destroyed and replaced, and references taken from TaxWork before
  // are no longer valid.
  WorkSlot() = std::make_unique<TTaxJournalWork>();
  WorkSlot()->firstPart = 1;
}

void FreeTaxJournalWork() { WorkSlot().reset(); }

TTaxSessionSettings& TaxSessionSettings() {
  static TTaxSessionSettings s;
  return s;
}

// ---- Files of the run ------------------------------------------------------------

namespace {

// True only for what this run opened. A mikrosaldo or chart that was open before keeps false and
// stays open afterwards.
struct TOpenedTaxFiles {
  bool chart = false, cache = false, issued = false, received = false, documents = false, bank = false, ledger = false,
       microSaldo = false;
};
TOpenedTaxFiles& Opened() {
  static TOpenedTaxFiles o;
  return o;
}

void CloseOpened() {
  TOpenedTaxFiles& o = Opened();
  TTaxJournalWork& w = TaxWork();
  if (o.microSaldo) CloseMicroSaldoFile();
  if (o.chart) codelists::CloseChartOfAccounts();
  if (o.cache) common::CloseStringCache();
  if (o.issued) CloseTaxRecordSource(tsIssuedInvoices);
  if (o.received) CloseTaxRecordSource(tsReceivedInvoices);
  if (o.bank) CloseTaxRecordSource(tsBankDocuments);
  if (o.documents) CloseAccountingDocumentFiles();
  if (o.ledger) CloseGeneralLedger();
  // These pointers lead into files that have just been closed. With the flags cleared as well, a
  // second call closes nothing.
  w.issued = w.received = w.bank = {};
  o = {};
}

bool RefuseRun(std::string_view what) {
  // Closes what was opened so far before the warning is shown. The result is false in every case,
  // so that the caller can return it directly.
  CloseOpened();
  WarningHook(std::string("Nelze otevřít soubory : "_kam) + std::string(what) +
              std::string(". Zpracování daňové evidence bylo ukončeno."_kam));
  return false;
}

}  // namespace

bool OpenTaxJournalFiles() {
  TTaxJournalWork& w = TaxWork();
  TOpenedTaxFiles& o = Opened();
  o = {};
  if (!IsMicroSaldoOpen()) {
    OpenMicroSaldoFile();
    o.microSaldo = true;
  }
  if (!codelists::IsChartOpen()) {
    codelists::OpenChartOfAccounts();
    o.chart = true;
  }
  common::OpenStringCache();
  o.cache = true;
  // From here each flag is set only after its opening succeeded, so a refusal closes the sources
  // before the failing one.
  if (!OpenTaxRecordSource(tsIssuedInvoices, w.issued)) return RefuseRun(SourceName(tsIssuedInvoices));
  o.issued = true;
  if (!OpenTaxRecordSource(tsReceivedInvoices, w.received)) return RefuseRun(SourceName(tsReceivedInvoices));
  o.received = true;
  if (OpenAccountingDocumentFiles() != 0) {
    // A failed opening may still leave the document work area allocated; the flag then makes
    // CloseOpened release it.
    o.documents = IsDocumentWorkAreaAllocated();
    return RefuseRun("Účetní doklady"_kam);
  }
  o.documents = true;
  if (!OpenTaxRecordSource(tsBankDocuments, w.bank)) return RefuseRun(SourceName(tsBankDocuments));
  o.bank = true;
  if (!OpenGeneralLedger()) return RefuseRun("Hlavní kniha"_kam);
  o.ledger = true;
  w.errorWritten = false;
  // A protocol that cannot be created does not stop the run. The two heading lines bypass
  // WriteTaxProtocolLine, so errorWritten stays false and a protocol holding only them is not
  // shown at the end.
  if (w.protocol.Create(shell::GetErrorProtocolName())) {
    w.protocol.WriteLine("Chyby výpisu"_kam);
    w.protocol.WriteLine("------------");
  }
  return true;
}

void CloseTaxJournalFiles() {
  TTaxJournalWork& w = TaxWork();
  // Read before Close, which resets the handle; the viewer then gets a file that is already
  // closed.
  const bool show = w.protocol.IsOpen() && w.errorWritten;
  const std::string name = w.protocol.name;
  w.protocol.Close();
  if (show) print::ViewReport(name);
  CloseOpened();
}

bool WriteTaxProtocolLine(std::string_view text) {
  TTaxJournalWork& w = TaxWork();
  w.errorWritten = true;
  return w.protocol.WriteLine(text);
}

// ---- Collection ------------------------------------------------------------------

void CollectBankStatementLines() {
  TTaxJournalWork& w = TaxWork();
  progress::SetLine3("Banka");
  std::array<uint8_t, taxsrc::kBankHeaderLength> h{};
  CollectFrom(w.bank.header, h.data(), [&](const uint8_t* header) {
    const TTaxEntryHeader& bh = *reinterpret_cast<const TTaxEntryHeader*>(header);
    // Returning from the visit skips this statement only, and the walk goes on with the next slot.
    if (!codelists::IsBankAccount(bh.SUAU.view()) || !InRanges(bh.DATZUST.Get(), bh.DOKLAD.str())) return;
    for (int i = 1; i <= int(bh.POCETVET.Get()); ++i) {
      TTaxJournalEntry e{};
      // The line's key: the document number and the line number in three characters. The read that
      // follows finds the line by it and fills the rest of e.Line; a line not found is skipped and
      // the next number is tried.
      e.Line.DOKLADPORADI = bh.DOKLAD.str() + Pad3(i);
      if (!recfile::ReadRecordByMainKeyOrReport(w.bank.lines, reinterpret_cast<uint8_t*>(&e.Line))) continue;
      // Only the leading part of the bank header that TTaxEntryHeader covers is taken over.
      std::memcpy(&e.Header, header, sizeof e.Header);
      e.FromBank = 1;
      AddEntry(e);
    }
  });
}

void CollectCashDocuments() {
  progress::SetLine3("Pokladna");
  TDocumentWorkArea& area = DocumentWorkArea();
  TAccountingDocumentHeader h{};
  // The walk reads each slot straight into h, so the visit uses h and leaves its argument unnamed.
  CollectFrom(area.HeaderFile, Bytes(h), [&](const uint8_t*) {
    if (!codelists::IsCashAccount(h.SUAUR.view()) || !InRanges(h.DATVYST.Get(), h.DOKLAD.str())) return;
    for (int i = 1; i <= int(h.POCETRADKU); ++i) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), i);
      if (!recfile::ReadRecordByMainKeyOrReport(area.LineFile, Bytes(l))) continue;
      TTaxJournalEntry e{};
      e.Header.POCETVET = h.POCETRADKU;
      e.Header.SUAU = h.SUAUR.view();
      e.Header.DOKLAD = h.DOKLAD.view();
      e.Header.DATZUST = h.DATVYST.Get();
      e.Header.DEBET = h.KC_MADATI;
      e.Header.KREDIT = h.KC_DAL;
      e.Header.NAZEVUCTU = h.TEXTSUAUR.view();
      e.Line.DOKLADPORADI = h.DOKLAD.str() + Pad3(i);
      e.Line.DRUH = h.DRUHFAKTURY;
      e.Line.VARSYMBOL = h.VARSYMBOL.view();
      e.Line.TEXTUHR = h.TEXTPLATBY.view().substr(0, 20);
      e.Line.FAKTURA = h.CISLOFA.view();
      // A line with its own variable symbol pays its own invoice. Kind, number and symbol are then
      // replaced together, so that they do not mix two invoices.
      if (!common::IsBlankOrZero(l.RVARSYMBOL.view())) {
        e.Line.DRUH = l.RDRUHFAKTURY;
        e.Line.FAKTURA = l.RCISLOFA.view();
        e.Line.VARSYMBOL = l.RVARSYMBOL.view();
      }
      e.Line.SUAU = l.SUAUS.view();
      e.Line.DATUHRADY = h.DATVYST.Get();
      // A document with nothing on its MD side is an expense: a line of 500.00 is stored as
      // -500.00 on side 1. Otherwise the line keeps its sign and goes to side 0.
      if (common::IsZeroAmount(h.KC_MADATI.ToDouble())) {
        e.Line.CASTKA = -l.CASTKA.ToDouble();
        e.Line.STRANA = 1;
      } else {
        e.Line.CASTKA = l.CASTKA;
        e.Line.STRANA = 0;
      }
      AddEntry(e);
    }
  });
}

void CollectReceivedAdvanceInvoices() {
  using namespace taxsrc;
  TTaxJournalWork& w = TaxWork();
  progress::SetLine3("Přijaté faktury - zálohy"_kam);
  std::array<uint8_t, kRecvHeaderLength> h{};
  CollectFrom(w.received.header, h.data(), [&](const uint8_t* r) {
    // An invoice with a total other than zero is passed over, as is one outside the date and
    // number ranges.
    if (!common::IsZeroAmount(ImageReal(r, kRecvTotal)) ||
        !InRanges(ImageLong(r, kRecvDate), ImageText(r, kRecvDoklad, 6)))
      return;
    AddInvoiceEntry(r, kRecvDoklad, kRecvDate, kRecvText, kRecvVarSymb, kRecvNumber, kRecvSupplier, 1);
  });
}

void CollectIssuedAdvanceInvoices() {
  using namespace taxsrc;
  TTaxJournalWork& w = TaxWork();
  progress::SetLine3("Vystavené faktury - zálohy"_kam);
  std::array<uint8_t, kTradeHeaderLength> h{};
  CollectFrom(w.issued.header, h.data(), [&](const uint8_t* r) {
    // The same test as for the received invoices, on the trade header's offsets.
    if (!common::IsZeroAmount(ImageReal(r, kTradeTotal)) ||
        !InRanges(ImageLong(r, kTradeDate), ImageText(r, kTradeDoklad, 6)))
      return;
    AddInvoiceEntry(r, kTradeDoklad, kTradeDate, kTradeText, kTradeVarSymb, kTradeNumber, kTradeCustomer, 2);
  });
}

void CollectTaxJournalEntries() {
  // The order fixes only the adding and the progress texts; key 1 of the entry file sorts the
  // entries by date and document.
  CollectBankStatementLines();
  CollectCashDocuments();
  CollectReceivedAdvanceInvoices();
  CollectIssuedAdvanceInvoices();
}

// ---- The driver ------------------------------------------------------------------

void RunTaxJournal() {
  TTaxJournalWork& w = TaxWork();
  SetupTaxJournalEntryFile(w.entryFile);
  // The pointer is cleared on failure, so that nothing later takes the file for an open one.
  if (!common::OpenBrowserFile(w.entryFile)) {
    w.entryFile = nullptr;
    return;
  }
  const bool journal = w.mode == tmCashJournal;
  bool outputOpen = true;
  // Only the cash journal has this output. When it cannot be opened, the collection is skipped but
  // the work file below is still closed and deleted.
  if (journal) outputOpen = OpenCashJournalOutput();
  if (outputOpen) {
    const std::string title = journal ? std::string("Peněžní deník"_kam) : std::string("Karty deníku"_kam);
    w.totals.Clear();
    w.incomeTotal = w.expenseTotal = 0;
    recfile::ResetEngineStatus();
    w.abort = false;
    // A missing file or a negative size counts as 0, so the conversion to unsigned cannot turn it
    // into a huge total.
    auto count = [](recfile::TRecordFile* f) { return f != nullptr ? std::max(recfile::FileSizeInRecords(f), 0) : 0; };
    // The sum of the four header files that the collectors walk, matching the one step that
    // CollectFrom makes for each slot.
    w.total =
        uint32_t(count(w.issued.header) + count(w.received.header) +
                 count(IsDocumentWorkAreaAllocated() ? DocumentWorkArea().HeaderFile : nullptr) + count(w.bank.header));
    w.counter = 0;
    progress::Open(title);
    CollectTaxJournalEntries();
    progress::Close();
    progress::Open(title);
    ProcessTaxJournalEntries();
    progress::Close();
    if (journal) FinishCashJournalOutput();
  }
  // The name is copied while the file object still exists; the mask then deletes every file of
  // that name, whatever its extension.
  const std::string name = w.entryFile->Name;
  common::CloseBrowserFile(w.entryFile);
  w.entryFile = nullptr;
  shell::DeleteFilesByMask(name + ".*");
}

// The spreadsheet script of the tax-record card totals is written and not run: the script host is a
// Windows program.
const TStandInNote kRunWindowsScriptStandIn{TStandIn{"RunWindowsScript", "win32"}};

}  // namespace orb::ledger
