/*
 * Moves trade documents between the working pair of header and line files and the exchange tables.
 * A header file code picks an entry of a fixed table, and TradeDocumentExchangeKind turns it into
 * a descriptor of callbacks that the exchange engine works from for export, import and browsing.
 * On export the engine calls back into CopyTradeDocumentToExchange, which rebuilds the descriptor
 * from the file-level exportingHeaderCode, so that code has to stay set for the whole run. The
 * dispatcher entries and the export hook look up the current line file, and the imports also the
 * header file, only when they are called.
 */
#include "trade/screens/trade_exchange.h"

#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/text_lines.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/screens/document_exchange_run.h"
#include "common/shell_values.h"
#include "records/invoices/document_line.h"
#include "ledger/core/micro_saldo.h"
#include "trade/core/document_store.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_dbf.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/screens/document_lists.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::trade {

namespace {

using H = TTradeDocumentHeader;
using L = invoices::TDocumentLine;
// The reference lies over the raw buffer without a copy, so a write through it changes the buffer,
// which must hold a whole header record.
H& DocHeader(uint8_t* r) { return *reinterpret_cast<H*>(r); }
const H& DocHeader(const uint8_t* r) { return *reinterpret_cast<const H*>(r); }
L& DocLine(uint8_t* r) { return *reinterpret_cast<L*>(r); }
const L& DocLine(const uint8_t* r) { return *reinterpret_cast<const L*>(r); }

// Pads with blanks or cuts to exactly n characters: with n 4, "AB" becomes "AB  " and "ABCDE"
// becomes "ABCD".
std::string Fit(std::string_view s, size_t n) {
  std::string t(s);
  t.resize(n, ' ');
  return t;
}

// The kind of the export in progress, for the copy of each document.
uint8_t exportingHeaderCode = 0;

constexpr std::string_view kSection = "VystaveneFaktury";

// A switch of the register that is on unless the register says otherwise.
bool SwitchOnByDefault(std::string_view key) {
  // A missing or blank entry counts as on, so the register can switch the behaviour off only with
  // a text that GlobalSwitch reads as off.
  return common::TrimText(shell::GlobalText(kSection, key)).empty() || shell::GlobalSwitch(kSection, key);
}

// Set up, not opened: the browse needs the layout without the working pair.
struct TSetUpOnly {
  recfile::PRecordFile headers = nullptr, lines = nullptr;
  explicit TSetUpOnly(const TTradeExchangeKind& k) {
    InitTradeDocumentHeaderFile(headers, shell::GetFileName(k.headerCode));
    invoices::InitIssuedInvoiceLineFile(lines, shell::GetFileName(k.lineCode));
  }
  ~TSetUpOnly() {
    recfile::DisposeRecordFile(headers);
    recfile::DisposeRecordFile(lines);
  }
};

}  // namespace

// An unlisted code gives an all-zero kind, and its headerCode 0 is what export and import test
// before they touch a file.
TTradeExchangeKind TradeExchangeKindOf(uint8_t headerCode) {
  switch (headerCode) {
    case kFileFakturyH: return {kFileFakturyH, kFileFakturyR, 4, 4};
    case kFileObjednH: return {kFileObjednH, kFileObjednR, 7, 7};
    // The issued orders travel on the issued orders' own device kind both ways.
    case kFileObjedvH: return {kFileObjedvH, kFileObjedvR, 8, 8};
    case kFileProdejH: return {kFileProdejH, kFileProdejR, 6, 6};
    case kFileDodlistH: return {kFileDodlistH, kFileDodlistR, 5, 5};
    default: return {};
  }
}

uint8_t TradeExchangeHeaderCodeOfList(uint8_t listCode) {
  switch (listCode) {
    case 4: return kFileFakturyH;
    case 14: return kFileDodlistH;
    case 18: return kFileObjednH;
    case 22: return kFileObjedvH;
    case 26: return kFileProdejH;
    default: return 0;
  }
}

// The set-up callbacks hold the kind by value, but the two file pointers are stored as given, so
// the files must outlive the descriptor.
exchange::TDocumentExchangeKind TradeDocumentExchangeKind(uint8_t headerCode, recfile::TRecordFile* headers,
                                                          recfile::TRecordFile* lines, bool forExport) {
  const TTradeExchangeKind t = TradeExchangeKindOf(headerCode);
  exchange::TDocumentExchangeKind k;
  k.headers = headers;
  k.lines = lines;
  // The exchange tables are laid out by the same routines as the working files and differ only in
  // their folder, so a layout change there reaches both sides.
  k.setupHeaders = [t](recfile::PRecordFile& f) {
    InitTradeDocumentHeaderFile(f, exchange::InExchangeFolder(shell::GetFileName(t.headerCode)));
  };
  k.setupLines = [t](recfile::PRecordFile& f) {
    invoices::InitIssuedInvoiceLineFile(f, exchange::InExchangeFolder(shell::GetFileName(t.lineCode)));
  };
  k.setupTexts = [t](recfile::PRecordFile& f) {
    codelists::SetupTextLineFile(f, exchange::InExchangeFolder(TextLineFileName(shell::GetFileName(t.headerCode))));
  };
  k.deviceKind = forExport ? t.exportDevice : t.importDevice;
  k.copyDocument = CopyTradeDocumentToExchange;
  k.lineCount = [](const uint8_t* h) { return DocumentLineCount(DocHeader(h)); };
  k.lineKey = [](const uint8_t* h, int32_t n) { return DocumentLineKey(DocHeader(h), n); };
  // The line key is stored twice and both fields must change together: "123456789012" goes whole
  // into CISRADKU and its last eight characters, "56789012", into ShortLineKey.
  k.setLineKey = [](uint8_t* l, std::string_view key) {
    const std::string full = Fit(key, 12);
    DocLine(l).CISRADKU = full;
    DocLine(l).ShortLineKey = full.substr(4, 8);
  };
  k.lineBelongs = [](const uint8_t* h, const uint8_t* l) { return LineBelongsToDocument(DocHeader(h), DocLine(l)); };
  // The short number is the tail of the aligned one: "1234" becomes six blanks and "1234" in
  // CISLOFA, and two blanks and "1234" in CISLOFA6.
  k.setHeaderNumber = [](uint8_t* h, std::string_view number) {
    const std::string n = common::RightAlignNumber(number, 10);
    DocHeader(h).CISLOFA = n;
    DocHeader(h).CISLOFA6 = n.substr(4, 6);
  };
  k.renumber = shell::InstallationRecord().PrecislovatFakt != 0;
  k.headerKeyNo = 1;
  // The heading is spaced for the columns of IssuedInvoiceExchangeRow, 10, 10, 20, 17 and 16 wide
  // with a blank between them; change the two together.
  k.rowHeading = std::string("   FAKTURA VAR.SYMBOL TEXT FAKTURY         ODBĚRATEL                   ČÁSTKA"_kam);
  k.rowText = IssuedInvoiceExchangeRow;
  return k;
}

std::string IssuedInvoiceExchangeRow(const uint8_t* header) {
  const H& h = DocHeader(header);
  return common::RightAlignNumber(common::TrimText(h.CISLOFA.view()), 10) + " " + Fit(h.VARSYMB.view(), 10) + " " +
         Fit(h.TEXTFAKT.view(), 20) + " " + Fit(h.NAZODBE1.view().substr(0, 17), 17) + " " +
         common::RealToDecimalText(h.FAKTUKCS.ToDouble(), 16, 2);
}

// Sends a changed copy first and stamps the working header only when that succeeded, so a document
// that failed to copy keeps its old export date.
bool CopyTradeDocumentToExchange(uint8_t* header, int32_t number, exchange::TExchangeTables& x) {
  // The header to stamp is looked up in the current trade files, not in the pointers given to
  // ExportTradeDocuments, so both must mean the same pair.
  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  const exchange::TDocumentExchangeKind k =
      TradeDocumentExchangeKind(exportingHeaderCode, pair.Header, pair.Lines, true);
  // Three images are kept apart: the header as read, the copy that is sent and the stamped one.
  // The fields cleared in the sent copy therefore never reach the working file.
  const H kept = DocHeader(header);
  H sent = kept;
  if (SwitchOnByDefault("Import_NulovatDatumExportu")) sent.DENXPORT = 0;
  if (SwitchOnByDefault("Import_NulovatOdpisZasob")) sent.SKLADOVAFA = 0;
  sent.ID = shell::UserRecord().CisloInstalace;
  if (!exchange::CopyDocumentToExchange(k, reinterpret_cast<const uint8_t*>(&sent), x)) return false;
  H stamped = kept;
  stamped.DENXPORT = common::WorkingDate();
  // The update gets the header as it was read beside the new image, so kept must stay unchanged up
  // to here.
  const bool ok = recfile::UpdateRecord(pair.Header, reinterpret_cast<const uint8_t*>(&kept),
                                        reinterpret_cast<const uint8_t*>(&stamped), number);
  // The engine status is cleared after a failed update too; the failure then reaches the caller
  // only through the return value.
  recfile::ResetEngineStatus();
  std::memcpy(header, &stamped, sizeof stamped);
  return ok;
}

int32_t MarkIssuedInvoicesInRange(recfile::TRecordFile* headers, std::string_view from, std::string_view to) {
  // Both ends and the keys are compared as text of ten characters. Right alignment makes that
  // order numeric, since a blank sorts before a digit: 5 comes before 12, which unaligned text
  // would reverse.
  const std::string low = common::RightAlignNumber(common::TrimText(from), 10);
  const std::string high = common::RightAlignNumber(common::TrimText(to), 10);
  int32_t marked = 0, number = 0;
  std::string key;
  recfile::ClearKeyPosition(headers, 1);
  while (recfile::NextKeyEntry(headers, key, number, 1)) {
    const std::string k = Fit(key, 10).substr(0, 10);
    if (k < low) continue;
    // The keys come in ascending order, so the first one above the upper end finishes the walk.
    if (k > high) break;
    // Esc stops the walk; what was marked so far stays marked.
    if (recfile::ProgressHooks.Interrupted()) break;
    // Toggling would take an existing mark away, so marked records are passed over and not
    // counted. A result of 0 can thus also mean that the whole range was marked before.
    if (!recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) {
      recfile::ToggleRecordMark(headers, number, recfile::SelectionState.Selection);
      ++marked;
    }
  }
  recfile::ResetEngineStatus();
  return marked;
}

bool ChooseIssuedInvoicesForExport(recfile::TRecordFile* headers) {
  std::string from = "1", to = "9999999999";
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  // The fields edit from and to in place through the captured references; the preset ends cover 1
  // to 9999999999.
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "     Číslo faktury od :"_kam, 2, 2, "XXXXXXXXXX", 2, 26, 10, 0, nullptr, from);
    ui::AddStringField(s, " do :", 2, 37, "XXXXXXXXXX", 2, 43, 10, 0, nullptr, to);
    column = 2;
    row = 4;
  };
  MessageLineHook("Podmínky výběru pro export faktur ..."_kam);
  const bool ok = ui::RunDialog(nullptr, setup, bar, 58, 7, " Výběr pro export "_kam);
  MessageLineHook("");
  if (!ok) return false;
  if (MarkIssuedInvoicesInRange(headers, from, to) > 0) return true;
  WarningHook(BoxedLineHook("Export faktur") +
              std::string("Nebyl nalezen ani jeden záznam splňující zadané podmínky."_kam));
  return false;
}

bool ExportTradeDocuments(uint8_t headerCode, recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  if (TradeExchangeKindOf(headerCode).headerCode == 0 || headers == nullptr || lines == nullptr) return false;
  // The order of the tests matters: the range dialog appears only for issued invoices with nothing
  // marked, and backing out of it ends the export. The other kinds go on to the engine without a
  // question.
  if (headerCode == kFileFakturyH && recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0 &&
      !ChooseIssuedInvoicesForExport(headers))
    return false;
  // The engine's callback carries no header code, so it is left here for
  // CopyTradeDocumentToExchange and must be set before the export starts.
  exportingHeaderCode = headerCode;
  const bool ok = exchange::ExportDocuments(TradeDocumentExchangeKind(headerCode, headers, lines, true));
  exportingHeaderCode = 0;
  return ok;
}

bool ImportTradeDocuments(uint8_t headerCode, recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  if (TradeExchangeKindOf(headerCode).headerCode == 0 || headers == nullptr || lines == nullptr) return false;
  exchange::TDocumentExchangeKind k = TradeDocumentExchangeKind(headerCode, headers, lines, false);
  k.command = headerCode;
  // Imported issued invoices keep the mikrosaldo up to date as stored ones
  // do, when it is kept: its file is open for the run, every stored invoice
  // and line enters it and every replaced one leaves it.
  const bool microSaldo = headerCode == kFileFakturyH && common::InsMSaldoHook();
  // Only a file opened here is closed after the import; one that was already open stays open for
  // its user.
  const bool opened = microSaldo && !ledger::IsMicroSaldoOpen();
  if (opened) ledger::OpenMicroSaldoFile();
  if (microSaldo)
    k.afterImport = [](int kind, const uint8_t* h, const uint8_t* l, int32_t n) {
      const auto* header = reinterpret_cast<const TTradeDocumentHeader*>(h);
      const auto* line = reinterpret_cast<const invoices::TDocumentLine*>(l);
      // Kind 3 hands the document over as the old one, with nulls in the new places; every other
      // kind hands it over as the new one, with nulls in the old places.
      const bool gone = kind == 3;
      UpdateIssuedInvoiceMicroSaldo(gone ? nullptr : header, gone ? nullptr : line, gone ? header : nullptr,
                                    gone ? line : nullptr, n, uint8_t(kind));
    };
  const bool ok = exchange::ImportDocuments(k);
  if (opened) ledger::CloseMicroSaldoFile();
  return ok;
}

void BrowseIssuedInvoiceExchange() {
  const TTradeExchangeKind t = TradeExchangeKindOf(kFileFakturyH);
  // The descriptor holds plain pointers into this object, so it has to live until the browse
  // returns.
  TSetUpOnly tables(t);
  exchange::BrowseExchangeDiskette(TradeDocumentExchangeKind(t.headerCode, tables.headers, tables.lines, false));
}

void RegisterTradeDocumentExchange() {
  const struct {
    const char* entry;
    uint8_t code;
  } imports[] = {{"ImportIssuedInvoices", kFileFakturyH},
                 {"ImportReceivedOrders", kFileObjednH},
                 {"ImportIssuedOrders", kFileObjedvH},
                 {"ImportDeliveryNotes", kFileDodlistH},
                 {"ImportCashSales", kFileProdejH}};
  for (const auto& i : imports) {
    // The lambda keeps its own copy of the code, because the local table is gone by the time a
    // command runs.
    const uint8_t code = i.code;
    shell::RegisterModuleEntry(i.entry, [code](const shell::TCommandCall&) {
      ImportTradeDocuments(code, CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
    });
  }
  shell::RegisterModuleEntry("BrowseIssuedInvoiceExchange",
                             [](const shell::TCommandCall&) { BrowseIssuedInvoiceExchange(); });
  ExportMarkedIssuedInvoicesHook.Set(
      [](recfile::TRecordFile* header) { ExportTradeDocuments(kFileFakturyH, header, CurrentTradeFiles().Lines); });
}

}  // namespace orb::trade
