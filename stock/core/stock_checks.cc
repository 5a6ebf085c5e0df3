/*
 * Checks the stock files against each other and, in repair mode, rewrites them. CheckStockFiles
 * and RepairStockFiles run the same passes over headers, lines, items and movement order; mode 0
 * mainly reports, any other mode corrects. The passes share one errors flag, the options in
 * StockCheckRun and the protocol, which must be open for messages to be written. Their order
 * matters: headers settle the line numbers, lines add missing cards, the item pass replays the
 * movements of each card, and the order pass starts only while errors is still false. Repair works
 * between LockStockFiles and UnlockStockFiles.
 */
#include "stock/core/stock_checks.h"
#include "stock/core/stock_passes.h"

#include <cmath>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/closing_marks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/movement_kinds.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/trade/document_header.h"
#include "stock/core/movement_engine.h"
#include "stock/core/stock_check_records.h"
#include "trade/core/document_files.h"

namespace orb::stock {

using namespace checks;

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
recfile::TRecordFile* Items() { return StockItems().File; }

std::string Money(double v) { return common::FormatNumberPicture("#########,##", v); }
std::string Quantity(double v) { return common::FormatNumberPicture(common::QuantityPictureWidth(12), v); }
std::string Date(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }

// Handed to the report output as a callback without arguments, so it takes the title from the
// shared protocol state, which OpenCheckProtocol fills first.
void ProtocolPageHeader() {
  common::PrintPageHeaderNarrow("Zásoby"_kam, std::string("Období : ["_kam) + shell::Naming().UcetniObdobi + "]",
                                Protocol().Title);
}

// The first six characters of the line's key are the document number. On success number is the
// header's record number, which callers need to update it; a miss clears the engine status so that
// later reads start afresh.
bool ReadHeaderOf(const TStockMovementLine& l, TStockMovementHeader& h, int32_t& number) {
  h = TStockMovementHeader{};
  h.DOKLAD = HeaderNumberOfLine(l);
  const bool found = recfile::ReadRecordByMainKeyRef(Headers(), Bytes(h), number);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// The lines of a header's document in key 1 order: (record number, line).
std::vector<std::pair<int32_t, TStockMovementLine>> DocumentLines(recfile::TRecordFile* lines,
                                                                  std::string_view doklad) {
  std::vector<std::pair<int32_t, TStockMovementLine>> found;
  // A line key is the six-character document number and a two-character line number, so document
  // 000123 is searched from "000123 1". The walk ends when the first six characters change, or at
  // 99 lines, the most that two digits can number.
  std::string key = std::string(doklad) + " 1";
  int32_t n = 0;
  if (recfile::SearchKeyAtLeast(lines, key, n, 1)) {
    do {
      if (key.compare(0, 6, doklad.substr(0, 6)) != 0 || found.size() >= 99) break;
      TStockMovementLine l{};
      if (recfile::ReadRecordAt(lines, Bytes(l), n)) found.emplace_back(n, l);
    } while (recfile::NextKeyEntry(lines, key, n, 1));
  }
  recfile::ResetEngineStatus();
  return found;
}

double SettingReal(std::string_view key) {
  return common::TextToReal(common::TrimText(shell::GlobalText("Zasoby_Test", key)));
}

// The replay list of a card: the record numbers of its key-2 entries from
// update order 0 on.
std::vector<int32_t> CardLines(const TStockItem& item) {
  // The whole list is gathered before the replay starts, so line records rewritten during the
  // replay cannot disturb the walk through the key.
  std::vector<int32_t> list;
  std::string key = MovementOrderKey(item, 0);
  int32_t n = 0;
  if (recfile::SearchKeyAtLeast(Lines(), key, n, 2) && StockItemMatchesKey(item, key)) {
    do list.push_back(n);
    while (recfile::NextKeyEntry(Lines(), key, n, 2) && StockItemMatchesKey(item, key));
  }
  recfile::ResetEngineStatus();
  return list;
}

}  // namespace

// ---- Protocol ------------------------------------------------------------------

void OpenCheckProtocol(std::string_view title) {
  Protocol().Title = std::string(title);
  // The file name must be set before the output is opened. OpenReportOutput's result is negated: a
  // true result leaves Open false, after which WriteCheckLine drops its text and the passes still
  // run.
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  Protocol().Open = !print::OpenReportOutput(ProtocolPageHeader);
}

void CloseCheckProtocol(std::string_view title, bool errors, bool showProtocol) {
  // The name is copied before the output is closed, because the finished file is viewed or deleted
  // by name below. Without showProtocol, as in a batch repair, the file is left on disk and
  // nothing is shown.
  const std::string name = print::ReportOutput().ReportFileName;
  Protocol().Title.clear();
  if (Protocol().Open) print::CloseReportOutput();
  Protocol().Open = false;
  if (!showProtocol) return;
  if (errors) {
    recfile::ViewReportHook(name);
    return;
  }
  platform::DeleteFile(name);
  ReportHook(BoxedLineHook("Hotovo"_kam) + std::string(title) + std::string(" proběhla bez závad."_kam));
}

void WriteCheckLine(std::string_view text) {
  if (Protocol().Open) print::WriteReportLine(text);
}

void WriteItemError(const TStockItem& item, std::string_view text) {
  WriteCheckLine("");
  // The prefix takes 12 characters, which leaves 79 for the message; a longer one is cut.
  WriteCheckLine((std::string("[!] Chyba : "_kam) + std::string(text)).substr(0, 12 + 79));
  WriteCheckLine(std::string("Sklad : "_kam) + item.SKLAD.str() + ", " + std::string("Skladová položka ["_kam) +
                 item.SKLPOL.str() + "]" + " " + item.NAZEVPOL.str());
}

void WriteDocumentError(const TStockMovementHeader& header, std::string_view text) {
  WriteCheckLine("");
  WriteCheckLine(std::string("[!] Chyba : "_kam) + std::string(text));
  WriteCheckLine(std::string("Doklad ["_kam) + header.DOKLAD.str() + "]");
}

std::string FormatLineKey(std::string_view cisvety) {
  // Padding to 8 first keeps both substr calls in range for a short key. "000123 4" becomes
  // "000123/ 4".
  std::string s(cisvety);
  s.resize(8, ' ');
  return s.substr(0, 6) + "/" + s.substr(6, 2);
}

std::string QuantityPriceValue(double quantity, double price, double value) {
  return Quantity(quantity) + Money(price) + Money(value);
}

// ---- Settings --------------------------------------------------------------------

TStockCheckRun& StockCheckRun() {
  static TStockCheckRun r;
  return r;
}

TTransferTestSettings ReadTransferTestSettings() {
  TTransferTestSettings s;
  s.PriceTolerance = SettingReal("TestToleranceCeny");
  s.ValueTolerance = SettingReal("TestTolerance");
  s.Quantity = shell::GlobalSwitch("Zasoby_Test", "TestMnozstvi");
  s.Price = shell::GlobalSwitch("Zasoby_Test", "TestCena");
  s.Value = shell::GlobalSwitch("Zasoby_Test", "TestHodnota");
  s.Item = shell::GlobalSwitch("Zasoby_Test", "TestSklPol");
  s.Store = shell::GlobalSwitch("Zasoby_Test", "TestSklad");
  s.DocumentLink = shell::GlobalSwitch("Zasoby_Test", "TestDokladPrevod");
  s.MovementType = shell::GlobalSwitch("Zasoby_Test", "TestPohyb");
  s.Origin = shell::GlobalSwitch("Zasoby_Test", "TestPuvod");
  s.Period = shell::GlobalSwitch("Zasoby_Test", "TestObdobi");
  s.PurchaseKinds = common::TrimText(shell::GlobalText("Zasoby_Test", "TestDrPohNakup"));
  s.SaleKinds = common::TrimText(shell::GlobalText("Zasoby_Test", "TestDrPohProdej"));
  // An unset list becomes "00", so the kind tests in CheckExternalDocument get a written-out set
  // instead of an empty expression.
  if (s.PurchaseKinds.empty()) s.PurchaseKinds = "00";
  if (s.SaleKinds.empty()) s.SaleKinds = "00";
  return s;
}

// The default dialog agrees at once, so until a screen is attached a command runs with the options
// as they stand.
TStockCheckHooks::TStockCheckHooks() : OptionsDialog([](std::string_view, bool) { return true; }) {}

TStockCheckHooks& StockCheckHooks() {
  static TStockCheckHooks h;
  return h;
}

TCheckStackFiles& CheckStackFiles() {
  static TCheckStackFiles f;
  return f;
}

// This second pair of header and line files is opened before the first pass of a command and
// closed after the last one, apart from the files the passes walk through.
void OpenTransferStackFiles() { OpenTransferDocumentFiles(CheckStackFiles().Headers, CheckStackFiles().Lines); }
void CloseTransferStackFiles() { CloseTransferDocumentFiles(CheckStackFiles().Headers, CheckStackFiles().Lines); }

// ---- Commands --------------------------------------------------------------------

namespace {

// Asked by the check alone. The repair calls the order pass without it, and there each correction
// still tests its own switch.
bool OrderPassWanted() {
  return StockCheckRun().PeriodOrder || StockCheckRun().DateOrder || Ins().InsTestDtmZasHR != 0;
}

// Opens the order file pair of the codes when their header file exists.
bool OpenOrderFiles(uint8_t headerCode, uint8_t lineCode, recfile::PRecordFile& h, recfile::PRecordFile& l) {
  if (!closing::DocumentFileExists(headerCode)) return false;
  trade::OpenTradeDocumentFiles(h, l, shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  return h != nullptr && l != nullptr;
}

}  // namespace

void CheckStockFiles() {
  TStockCheckRun& run = StockCheckRun();
  run.Repair = false;
  const std::string title("Kontrola souborů zásob"_kam);
  if (!StockCheckHooks().OptionsDialog(title, false)) return;
  OpenCheckProtocol(title);
  bool errors = false;
  OpenTransferStackFiles();
  if (Ins().InsTestPohZas) CheckMovementHeaders(errors, 0, title);
  if (Ins().InsTestPorZas) CheckMovementLines(title, 0, errors);
  if (Ins().InsTestMatZas) CheckStockItemStates(title, 0, errors);
  // Last on purpose: the pass returns at once when an earlier one has set errors, since its
  // comparisons rely on headers and lines that fit together.
  if (OrderPassWanted()) CheckMovementOrder(title, 0, errors);
  CloseTransferStackFiles();
  CloseCheckProtocol(title, errors);
}

void RepairStockFiles(bool batch) {
  TStockCheckRun& run = StockCheckRun();
  run.Repair = true;
  const std::string title("Oprava souborů zásob"_kam);
  // Each way out of the repair must put Repair back to false, because the run state outlives the
  // command. A batch run skips the dialog.
  if (!batch && !StockCheckHooks().OptionsDialog(title, true)) {
    run.Repair = false;
    return;
  }
  // The lock comes before the protocol and before any change, so a refused lock ends the command
  // with the files as they were.
  if (!LockStockFiles(Lines(), Headers(), Items())) {
    run.Repair = false;
    return;
  }
  OpenCheckProtocol(title);
  bool errors = false;
  OpenTransferStackFiles();
  // Item numbers are put into their normal form first, because the line pass looks cards up by
  // number and would otherwise add a placeholder for a card that differs just in form.
  if (Ins().InsTestMatZas) RepairStockItemNumbers();
  // The header pass renumbers the lines and corrects the counts with which the line pass then
  // works. The item pass comes after both, so it also replays the cards that the line pass has
  // added.
  if (Ins().InsTestPohZas) CheckMovementHeaders(errors, 1, title);
  if (Ins().InsTestPorZas) CheckMovementLines(title, 1, errors);
  if (Ins().InsTestMatZas) CheckStockItemStates(title, 1, errors);
  CheckMovementOrder(title, 1, errors);
  // The order quantities of the items, while the orders keep their
  // reservations on the cards.
  if (Ins().PovinyObjedna && Ins().InsEvidObjedNaSklKarte) {
    // The row index is the kind passed to RepairOrderQuantities, where 0 fills the reservation and
    // customer-order fields and 1 the supplier-order field. Swapping the rows would store the sums
    // in the wrong fields.
    const uint8_t codes[2][2] = {{trade::kFileObjednH, trade::kFileObjednR},
                                 {trade::kFileObjedvH, trade::kFileObjedvR}};
    for (uint8_t kind = 0; kind < 2; ++kind) {
      recfile::PRecordFile h = nullptr, l = nullptr;
      if (!OpenOrderFiles(codes[kind][0], codes[kind][1], h, l)) continue;
      RepairOrderQuantities(kind, l);
      trade::CloseTradeDocumentFiles(h, l);
    }
  }
  CloseTransferStackFiles();
  UnlockStockFiles(Lines(), Headers(), Items());
  CloseCheckProtocol(title, errors, !batch);
  run.Repair = false;
}

// ---- Header pass -----------------------------------------------------------------

namespace {

// The external-document files of the header pass, each open only when its
// data file exists (a missing one is not made empty by the check). The
// titles stand also for a file that is not there: its invoices are then
// missing.
struct TExternalFiles {
  recfile::PRecordFile Received = nullptr;
  recfile::PRecordFile Trade[3] = {nullptr, nullptr, nullptr};  // issued invoices, delivery notes, sales
  std::string TradeTitle[3];
  std::string ReceivedTitle;
};

void OpenExternalFiles(TExternalFiles& f) {
  // The handle is set up even when the file does not exist, because its description supplies the
  // title; it is disposed again if the file is absent or cannot be opened. A missing file must end
  // as a null handle, which ReadExternalDocument and CloseExternalFiles test for.
  invoices::InitReceivedInvoiceHeaderFile(f.Received, shell::GetFileName(85));
  f.ReceivedTitle = f.Received->Description;
  if (!closing::DocumentFileExists(85) || !recfile::OpenRecordFile(f.Received)) recfile::DisposeRecordFile(f.Received);
  // Codes and titles run in step with TYP_EXTDOK - 1: index 0 issued invoices, 1 delivery notes, 2
  // sales. CheckExternalDocument relies on this order.
  const uint8_t codes[3] = {trade::kFileFakturyH, trade::kFileDodlistH, trade::kFileProdejH};
  const std::string_view titles[3] = {"Vystavené faktury"_kam, "Dodací listy"_kam, "Prodejní doklady"_kam};
  for (int k = 0; k < 3; ++k) {
    f.TradeTitle[k] = std::string(titles[k]);
    if (!closing::DocumentFileExists(codes[k])) continue;
    trade::InitTradeDocumentHeaderFile(f.Trade[k], shell::GetFileName(codes[k]));
    if (!recfile::OpenRecordFile(f.Trade[k])) recfile::DisposeRecordFile(f.Trade[k]);
  }
  recfile::ResetEngineStatus();
}

void CloseExternalFiles(TExternalFiles& f) {
  for (recfile::PRecordFile* file : {&f.Received, &f.Trade[0], &f.Trade[1], &f.Trade[2]}) {
    if (*file == nullptr) continue;
    recfile::CloseRecordFile(*file);
    recfile::DisposeRecordFile(*file);
  }
  recfile::ResetEngineStatus();
}

// The period and document number of an external document (a trade
// document header or a received invoice), read by its number; false when
// the file is not there or the document is missing.
template <typename THeader>
bool ReadExternalDocument(recfile::TRecordFile* file, std::string_view number, std::string& period,
                          std::string& document) {
  if (file == nullptr) return false;
  THeader h{};
  // The number is trimmed and right-aligned to 10 places to form the key, so the way it was typed
  // into the stock header does not matter. When false is returned, period and document keep what
  // the caller had in them.
  h.CISLOFA = common::RightAlignNumber(common::TrimText(number), 10);
  const bool found = recfile::ReadRecordByMainKey(file, Bytes(h));
  recfile::ResetEngineStatus();
  if (!found) return false;
  period = h.OBDOBI.str();
  document = common::TrimText(h.CISLOFA.view());
  return true;
}
// The header type cannot be deduced from the arguments, so these two names fix it. Both have the
// same signature, which lets CheckInvoiceOfHeader choose between them with one condition.
constexpr auto ReadTradeDocument = ReadExternalDocument<trade::TTradeDocumentHeader>;
constexpr auto ReadReceivedInvoice = ReadExternalDocument<invoices::TReceivedInvoiceHeader>;

// (18), (19) and (17) of a purchase or sale kind against its invoice file.
void CheckInvoiceOfHeader(const TStockMovementHeader& h, recfile::TRecordFile* file, const std::string& title,
                          bool received, bool& errors) {
  const std::string stockLine = std::string("    doklad zásob ["_kam) + h.DOKLAD.str() + "] ...";
  if (common::IsBlankOrZero(h.FAKTURA.view())) {
    errors = true;
    WriteCheckLine("");
    WriteCheckLine("[!] Chyba : (18) - chybí číslo faktury."_kam);
    WriteCheckLine("=== " + title);
    WriteCheckLine(stockLine);
    return;
  }
  std::string period, document;
  const bool found = received ? ReadReceivedInvoice(file, h.FAKTURA.view(), period, document)
                              : ReadTradeDocument(file, h.FAKTURA.view(), period, document);
  if (!found) {
    errors = true;
    WriteCheckLine("");
    WriteCheckLine("[!] Chyba : (19) - faktura nenalezena."_kam);
    WriteCheckLine("=== " + title + " : [" + common::TrimText(h.FAKTURA.view()) + "]");
    WriteCheckLine(stockLine);
    return;
  }
  if (period == h.OBDOBI.view()) return;
  errors = true;
  WriteCheckLine("");
  WriteCheckLine("[!] Chyba : (17) - předek a potomek musí mít shodné období."_kam);
  WriteCheckLine("=== " + title + " : [" + common::TrimText(h.FAKTURA.view()) + "]");
  WriteCheckLine(std::string("--- období v dokladu  ["_kam) + period + "], doklad [" + document + "] ...");
  WriteCheckLine(std::string("    období v zásobách ["_kam) + h.OBDOBI.str() + "], doklad [" + h.DOKLAD.str() +
                 "] ...");
}

void CheckExternalDocument(const TStockMovementHeader& h, const TExternalFiles& f, const TTransferTestSettings& s,
                           bool& errors) {
  if (h.TYP_EXTDOK >= 1 && h.TYP_EXTDOK <= 3) {
    const int k = h.TYP_EXTDOK - 1;
    std::string period, document;
    // For a document type 1 to 3 a missing external document is passed over in silence; just a
    // differing period is reported. Type 2, for example, reads Trade[1], the delivery notes.
    if (!ReadTradeDocument(f.Trade[k], h.FAKTURA.view(), period, document) || period == h.OBDOBI.view()) return;
    errors = true;
    WriteCheckLine("");
    WriteCheckLine("[!] Chyba : (17) - předek a potomek musí mít shodné období."_kam);
    WriteCheckLine("=== " + f.TradeTitle[k] + " : [" + common::TrimText(h.FAKTURA.view()) + "]");
    WriteCheckLine(std::string("--- předek  : období v dokladu  ["_kam) + period + "], doklad [" + document + "] ...");
    WriteCheckLine(std::string("    potomek : období v zásobách ["_kam) + h.OBDOBI.str() + "], doklad [" +
                   h.DOKLAD.str() + "] ...");
    return;
  }
  const std::string kind = common::TrimText(h.CISDRPOH.view());
  // Other headers are judged by their movement kind. Purchase is tested first, so a kind listed in
  // both sets is compared with the received invoices.
  if (codelists::AccountInSetExpression(kind, s.PurchaseKinds))
    CheckInvoiceOfHeader(h, f.Received, f.ReceivedTitle, true, errors);
  else if (codelists::AccountInSetExpression(kind, s.SaleKinds))
    CheckInvoiceOfHeader(h, f.Trade[0], f.TradeTitle[0], false, errors);
}

}  // namespace

bool RepairDocumentLineCount(TStockMovementHeader& header, bool& errors, int32_t number) {
  // The header as it was read is kept, because UpdateRecord takes the stored bytes together with
  // the new ones. The same pattern returns at the other updates below.
  const TStockMovementHeader asRead = header;
  const auto lines = DocumentLines(Lines(), header.DOKLAD.view());
  // A document without lines keeps its header with the count set to 0 and is reported; the header
  // is not deleted here.
  if (lines.empty()) {
    header.POCETPOLOZ = 0;
    recfile::UpdateRecord(Headers(), Bytes(asRead), Bytes(header), number);
    recfile::ResetEngineStatus();
    errors = true;
    WriteDocumentError(header, "(04) - chybí všechny řádky dokladu."_kam);
    return false;
  }
  if (header.POCETPOLOZ != lines.size()) {
    errors = true;
    WriteDocumentError(header, "] - nesouhlasí počet řádků ..."_kam);
    WriteCheckLine(std::string("Uvedený počet řádků  --- : ["_kam) + std::to_string(header.POCETPOLOZ) + "]");
    WriteCheckLine(std::string("Nalezený počet řádků === : ["_kam) + std::to_string(lines.size()) + "]");
    // Fits in a byte because DocumentLines stops at 99.
    header.POCETPOLOZ = uint8_t(lines.size());
    recfile::UpdateRecord(Headers(), Bytes(asRead), Bytes(header), number);
    recfile::ResetEngineStatus();
  }
  // Lines are renumbered from 1 in key order, so 1, 2, 4 become 1, 2, 3. Going upwards matters: a
  // new number is not above the line's old one, so it cannot meet a line still waiting to be
  // moved. Type, kind and date are taken from the header, even when the count was right.
  for (size_t k = 0; k < lines.size(); ++k) {
    const TStockMovementLine& old = lines[k].second;
    TStockMovementLine l = old;
    l.CISVETY = AppendTwoDigitNumber(header.DOKLAD.view(), uint8_t(k + 1));
    if (l.TYPPOHYBU != header.TYPPOHYBU) l.TYPPOHYBU = header.TYPPOHYBU;
    if (!(l.CISDRPOH == header.CISDRPOH)) l.CISDRPOH = header.CISDRPOH;
    if (l.DATPOHYB != header.DATPOHYB) l.DATPOHYB = header.DATPOHYB;
    recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), lines[k].first);
    recfile::ResetEngineStatus();
  }
  return true;
}

void CheckMovementHeaders(bool& errors, uint8_t mode, std::string_view title) {
  progress::Open(title);
  progress::SetLine1("Hlavičky dokladů pohybu zásob"_kam);
  const TTransferTestSettings s = ReadTransferTestSettings();
  TExternalFiles ext;
  // The external files serve the period comparison of the check; a repair does not read them, so
  // they stay closed.
  if (mode == 0) OpenExternalFiles(ext);
  TTransferStatistics stats{};
  ForEachLiveRecord<TStockMovementHeader>(Headers(), [&](TStockMovementHeader& h, int32_t n) {
    // In repair the header goes to RepairDocumentLineCount and the tests below are skipped. They
    // belong to the check alone.
    if (mode != 0) {
      RepairDocumentLineCount(h, errors, n);
      return true;
    }
    if (s.Period) CheckExternalDocument(h, ext, s, errors);
    for (int j = 1; j <= h.POCETPOLOZ; ++j) {
      TStockMovementLine l{};
      l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(j));
      if (!recfile::ReadRecordByMainKey(Lines(), Bytes(l))) {
        recfile::ResetEngineStatus();
        errors = true;
        WriteCheckLine("");
        WriteCheckLine("[!] Chyba : (05) - chybí řádek dokladu."_kam);
        WriteCheckLine(std::string("Doklad ["_kam) + FormatLineKey(l.CISVETY.view()));
        continue;
      }
      if (!Ins().InsTestPohZas_Prev) continue;
      // A copy goes into the pair test, so whatever that does with it leaves h and the bound of
      // this loop alone.
      TStockMovementHeader header = h, counterpart{};
      TStockMovementLine counterpartLine{};
      CheckTransferPair(j == 1 && !Ins().InsTestMatZas_Prev, errors, stats, counterpart, header, counterpartLine, l);
    }
    return true;
  });
  if (mode == 0) {
    CloseExternalFiles(ext);
    WriteTransferStatistics(stats);
  }
  progress::Close();
}

// ---- Line pass -------------------------------------------------------------------

void CheckMovementLines(std::string_view title, uint8_t mode, bool& errors) {
  progress::Open(title);
  progress::SetLine1("Řádky dokladů pohybu zásob"_kam);
  ForEachLiveRecord<TStockMovementLine>(Lines(), [&](TStockMovementLine& l, int32_t n) {
    const std::string key = FormatLineKey(l.CISVETY.view());
    TStockMovementHeader h{};
    int32_t hn = 0;
    if (ReadHeaderOf(l, h, hn)) {
      // A negative price is reported by the check and left alone by the repair, since no correct
      // price can be derived from the header.
      if (double(l.CENA) < 0 && mode == 0) {
        errors = true;
        WriteDocumentError(h, "(12) - záporná cena."_kam);
        WriteCheckLine(std::string("Druh pohybu : "_kam) + l.CISDRPOH.str());
        WriteCheckLine("──────────── Množství ────── Cena ─── Hodnota ───"_kam);
        WriteCheckLine(" Pohyb : " + QuantityPriceValue(l.MNOZS, l.CENA, l.HODNOTA) + Money(l.VEDLNAKL));
        WriteCheckLine(Rule(49));
        WriteCheckLine("Doklad : " + key);
      }
      if (h.TYP_EXTDOK != l.TYP_EXTDOK) {
        if (mode == 0) {
          errors = true;
          WriteDocumentError(h, "(13) - rozdílné typy dokladů."_kam);
          WriteCheckLine(std::string(" === hlavička dokladu : "_kam) +
                         (h.TYP_EXTDOK == 0 ? std::string("zásoby"_kam) : MovementOriginText(h.TYP_EXTDOK)));
          WriteCheckLine(std::string(" ===    řádek dokladu : "_kam) + MovementOriginText(l.TYP_EXTDOK) + " [" +
                         l.RAD_EXTDOK.str() + "]");
        } else {
          const TStockMovementLine old = l;
          // The header decides: the repair copies its type to the line and does not set errors for
          // it.
          l.TYP_EXTDOK = h.TYP_EXTDOK;
          recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), n);
          recfile::ResetEngineStatus();
        }
      }
      // A line number such as " 4" converts to 4, since atoi skips the leading blank; a blank
      // number gives 0 and so stays within any count.
      const int lineNumber = std::atoi(LineNumberOfLine(l).c_str());
      if (lineNumber > h.POCETPOLOZ) {
        errors = true;
        if (mode == 0) {
          WriteCheckLine("");
          WriteCheckLine(std::string("Řádek nepatří žádné hlavičce dokladu : "_kam) + key);
        } else {
          const TStockMovementHeader oldH = h;
          h.POCETPOLOZ = uint8_t(lineNumber);
          recfile::UpdateRecord(Headers(), Bytes(oldH), Bytes(h), hn);
          recfile::ResetEngineStatus();
          // A fresh copy is needed, because the type correction above may already have stored a
          // changed line, and the old bytes must match what is in the file now.
          const TStockMovementLine old = l;
          l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), h.POCETPOLOZ);
          recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), n);
          recfile::ResetEngineStatus();
        }
      }
    } else {
      errors = true;
      if (mode == 0) {
        WriteCheckLine("");
        WriteCheckLine(std::string("Řádek nepatří žádné hlavičce dokladu : "_kam) + key);
      } else if (Ins().ObnovitDokladZas) {
        WriteCheckLine("");
        WriteCheckLine(std::string("Obnovení dokladu : "_kam) + key);
        // The header is rebuilt from what the line carries: number, type, date and kind. The
        // period is the current one, and invoice, partner and delivery get fixed fillers. The
        // count starts at 1; a later line of the same document then finds this header and raises
        // the count if its own number is higher.
        TStockMovementHeader nh{};
        nh.DOKLAD = HeaderNumberOfLine(l);
        nh.TYPPOHYBU = l.TYPPOHYBU;
        nh.DATPOHYB = l.DATPOHYB;
        nh.CISDRPOH = l.CISDRPOH;
        nh.ZPRACOVANO = 1;
        nh.POCETPOLOZ = 1;
        nh.OBDOBI = shell::Naming().UcetniObdobi;
        nh.FAKTURA = "9999999999";
        nh.PARTNER = "0";
        nh.DODAVKA = "0";
        NormalizeMovementHeader(nh);
        recfile::AddRecordWithKeys(Headers(), Bytes(nh));
        recfile::ResetEngineStatus();
      } else {
        // Without ObnovitDokladZas a line that has no header is deleted. The callback returns here
        // because a deleted line must not go on to bring a missing card back.
        if (recfile::DeleteRecordWithKeys(Lines(), Bytes(l), n)) {
          WriteCheckLine("");
          WriteCheckLine(std::string("Zrušení ztraceného řádku :"_kam) + key);
        }
        recfile::ResetEngineStatus();
        return true;
      }
    }
    // The item of the line.
    TStockItem item{};
    item.SKLAD = l.SKLAD;
    item.SKLPOL = l.SKLPOL;
    const bool found = recfile::ReadRecordByMainKey(Items(), Bytes(item));
    recfile::ResetEngineStatus();
    // A card of another station is reported in both modes and not repaired, because either the
    // line or the card could be the wrong one.
    if (found && item.STANICE != l.STANICE) {
      errors = true;
      WriteCheckLine(std::string("[!] Chyba v dokladu číslo: ["_kam) + HeaderNumberOfLine(l) +
                     std::string("], řádek ["_kam) + LineNumberOfLine(l) + "].");
      WriteCheckLine(std::string("Doklad byl pořízen na stanici: ["_kam) + std::to_string(l.STANICE) + "].");
      WriteCheckLine(std::string("V řádku dokladu byla použita skladová položka: ["_kam) + l.SKLAD.str() + "/" +
                     l.SKLPOL.str() + "],");
      WriteCheckLine(std::string("která náleží stanici číslo: ["_kam) + std::to_string(item.STANICE) + "].");
      WriteCheckLine("=== Zákaz použití cizí skladové položky ==="_kam);
      WriteCheckLine("");
    } else if (!found) {
      errors = true;
      const std::string what = "[" + l.SKLAD.str() + "/" + l.SKLPOL.str() + "] nebyla v MS nalezena ...";
      if (mode == 0) {
        WriteCheckLine("");
        WriteCheckLine(std::string("Skladová položka "_kam) + what);
      } else {
        WriteCheckLine("");
        WriteCheckLine(std::string("Obnovení skladové položky "_kam) + what);
        // The placeholder carries the key of the missing card, so further lines with the same key
        // find it instead of adding another. It also takes the line's station, so the station test
        // above holds for lines of that station. The figures start at zero and are filled by the
        // item pass when that runs.
        TStockItem placeholder{};
        placeholder.SKLAD = l.SKLAD;
        placeholder.SKLPOL = l.SKLPOL;
        placeholder.MATSKUP = "99";
        placeholder.CISMERJED = "99";
        placeholder.NAZEVPOL = "???";
        placeholder.STANICE = l.STANICE;
        NormalizeStockItemRecord(placeholder);
        recfile::AddRecordWithKeys(Items(), Bytes(placeholder));
        recfile::ResetEngineStatus();
      }
    }
    return true;
  });
  progress::Close();
}

// ---- Order pass ------------------------------------------------------------------

namespace {

void WriteDateEntry(const TStockItem& item, const TStockMovementHeader& h, const TStockMovementLine& l, bool repaired) {
  WriteItemError(item, repaired ? "(20) + datum pohybu v řádku byla nastaven podle hlavičky dokladu."_kam
                                : "(20) - datum pohybu v řádku je jiný než v hlavičce dokladu."_kam);
  WriteCheckLine("\xC4\xC4 Doklad \xC4\xC4 Datum pohybu \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
  WriteCheckLine("   " + h.DOKLAD.str() + "    " + Date(h.DATPOHYB) + std::string(" <--- hlavička"_kam));
  WriteCheckLine("   ... " + LineNumberOfLine(l) + "    " + Date(l.DATPOHYB) + std::string(" <=== řádek"_kam));
  WriteCheckLine(Rule(40));
  if (repaired) WriteCheckLine("OPRAVENO ...");
  WriteCheckLine("");
}

}  // namespace

void CheckMovementOrder(std::string_view title, uint8_t mode, bool& errors) {
  // Any finding of an earlier pass stops this one, also a finding that was repaired on the way.
  if (errors) return;
  // NextKeyEntry continues from the current key position, so that position must be cleared to
  // start at the first card. If this fails, the pass counts as failed.
  if (!recfile::ClearKeyPosition(Items(), 2)) {
    recfile::ResetEngineStatus();
    errors = true;
    return;
  }
  const bool repair = mode != 0;
  const TStockCheckRun& run = StockCheckRun();
  progress::Open(title);
  progress::SetLine1("Klesající datum nebo období"_kam);
  // Kept at 1 or more, so an empty file does not give the progress display a total of zero.
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::KeyCount(Items(), 2), 1));
  uint32_t counter = 0;
  std::string itemKey;
  int32_t itemNumber = 0;
  while (recfile::NextKeyEntry(Items(), itemKey, itemNumber, 2)) {
    progress::Step(counter, total);
    if (progress::Interrupted()) {
      // A broken-off walk counts as an error, so the command does not end with the message that
      // nothing was found.
      errors = true;
      break;
    }
    TStockItem item{};
    // A card with no applied movements has no sequence to compare.
    if (!recfile::ReadRecordAt(Items(), Bytes(item), itemNumber) || item.POCETDOKL <= 0) continue;
    TStockMovementLine previous{};
    TStockMovementHeader previousHeader{}, header{};
    bool havePrevious = false;
    for (int32_t i = 1; i <= item.POCETDOKL; ++i) {
      int32_t n = 0;
      // Update orders may have gaps. A missing or unreadable line is skipped, and the next one is
      // compared with the last line that could be read.
      if (!recfile::FindKeyExact(Lines(), MovementOrderKey(item, i), n, 2)) {
        recfile::ResetEngineStatus();
        continue;
      }
      TStockMovementLine l{};
      if (!recfile::ReadRecordAt(Lines(), Bytes(l), n)) {
        recfile::ResetEngineStatus();
        continue;
      }
      int32_t hn = 0;
      // The header is read anew just when the document changes. Consecutive lines of one document
      // keep the header in memory, with any period corrected on this walk, and fetch its record
      // number again for a possible update.
      if (!havePrevious || HeaderNumberOfLine(l) != HeaderNumberOfLine(previous)) {
        if (!ReadHeaderOf(l, header, hn)) {
          // Without a header neither period nor date can be judged, so the whole pass ends here,
          // not just this card.
          errors = true;
          progress::Close();
          return;
        }
      } else {
        hn = 0;
        TStockMovementHeader again{};
        ReadHeaderOf(l, again, hn);
      }
      if (havePrevious && run.PeriodOrder &&
          common::PeriodCodeText(previousHeader.OBDOBI.view()) > common::PeriodCodeText(header.OBDOBI.view())) {
        if (!repair) {
          errors = true;
          WriteItemError(item, "(10) - klesající období."_kam);
          WriteCheckLine("── Doklad ── Období ──────────────"_kam);
          WriteCheckLine("   " + previousHeader.DOKLAD.str() + "    " + previousHeader.OBDOBI.str());
          WriteCheckLine("   " + header.DOKLAD.str() + "    " + header.OBDOBI.str() + " <=== [*]");
          WriteCheckLine(Rule(34));
          WriteCheckLine("*** Následující pohyb má nižší hodnotu období. *** "_kam);
          WriteCheckLine("");
        } else {
          const TStockMovementHeader old = header;
          // The period of the previous movement is carried forward. Because the corrected header
          // becomes previousHeader below, periods 3, 5, 4, 4 of four documents end as 3, 5, 5, 5.
          // The header belongs to the whole document, so the change also shows on other cards that
          // it moves.
          header.OBDOBI = previousHeader.OBDOBI;
          recfile::UpdateRecord(Headers(), Bytes(old), Bytes(header), hn);
          recfile::ResetEngineStatus();
        }
      }
      // Runs before the date-order test, so that one already compares the date taken from the
      // header.
      if (Ins().InsTestDtmZasHR && header.DATPOHYB != l.DATPOHYB) {
        if (!repair) {
          errors = true;
          WriteDateEntry(item, header, l, false);
        } else {
          const TStockMovementLine old = l;
          l.DATPOHYB = header.DATPOHYB;
          recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), n);
          recfile::ResetEngineStatus();
          WriteDateEntry(item, header, l, true);
        }
      }
      if (havePrevious && run.DateOrder && l.DATPOHYB < previous.DATPOHYB) {
        if (!repair) {
          errors = true;
          WriteItemError(item, "(11) - klesající datum pohybu."_kam);
          WriteCheckLine(
              "\xC4\xC4 Doklad \xC4\xC4\xC4 Datum pohybu \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
          WriteCheckLine("   " + FormatLineKey(previous.CISVETY.view()) + "   " + Date(previous.DATPOHYB));
          WriteCheckLine("   " + FormatLineKey(l.CISVETY.view()) + "   " + Date(l.DATPOHYB) + " <=== [*]");
          WriteCheckLine(Rule(41));
          WriteCheckLine("*** Následující pohyb má menší datum pohybu. *** "_kam);
          WriteCheckLine("");
        } else {
          const TStockMovementLine old = l;
          // Only the line takes the earlier movement's date; the header keeps its own. The raised
          // date is the measure for the next line, so days 10, 12, 11, 11 become 10, 12, 12, 12.
          l.DATPOHYB = previous.DATPOHYB;
          recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), n);
          recfile::ResetEngineStatus();
        }
      }
      // Stored after the corrections, which lets one walk put the whole sequence in order.
      previous = l;
      previousHeader = header;
      havePrevious = true;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

// ---- Item numbers and order quantities ---------------------------------------------

bool IsBlankOrDigits(std::string_view text, size_t n) {
  if (text.empty() || text.size() < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (text[k] != ' ' && (text[k] < '0' || text[k] > '9')) return false;
  return true;
}

void RepairStockItemNumbers() {
  if (!Ins().InsTestMatZas) return;
  progress::Open("Oprava souborů zásob"_kam);
  progress::SetLine1("Oprava čísla položky  stav "_kam);
  ForEachLiveRecord<TStockItem>(Items(), [&](TStockItem& item, int32_t n) {
    const TStockItem old = item;
    item.SKLPOL = NormalizeStockItemNumber(item.SKLPOL.view());
    // Cards already in the normal form are not written again.
    if (!(item.SKLPOL == old.SKLPOL)) recfile::UpdateRecord(Items(), Bytes(old), Bytes(item), n);
    recfile::ResetEngineStatus();
    return true;
  });
  // The lines must go through the same normal form as the cards, or they would no longer find
  // them. This step depends on its own switch, InsTestPorZas.
  if (Ins().InsTestPorZas) {
    progress::SetLine1("Oprava čísla položky  pohyby "_kam);
    ForEachLiveRecord<TStockMovementLine>(Lines(), [&](TStockMovementLine& l, int32_t n) {
      // The eight characters are the document number and the line number. A line with other
      // characters there, or with no item number, cannot be tied to a document or a card and is
      // deleted.
      if (!IsBlankOrDigits(l.CISVETY.view(), 8) || common::IsBlankOrZero(l.SKLPOL.view())) {
        recfile::DeleteRecordWithKeys(Lines(), Bytes(l), n);
      } else {
        const TStockMovementLine old = l;
        l.SKLPOL = NormalizeStockItemNumber(l.SKLPOL.view());
        if (!(l.SKLPOL == old.SKLPOL)) recfile::UpdateRecord(Lines(), Bytes(old), Bytes(l), n);
      }
      recfile::ResetEngineStatus();
      return true;
    });
  }
  if (Ins().InsTestPohZas) {
    progress::SetLine1("Oprava čísla položky hlavičky"_kam);
    ForEachLiveRecord<TStockMovementHeader>(Headers(), [&](TStockMovementHeader& h, int32_t n) {
      if (!IsBlankOrDigits(h.DOKLAD.view(), 6)) recfile::DeleteRecordWithKeys(Headers(), Bytes(h), n);
      recfile::ResetEngineStatus();
      return true;
    });
  }
  progress::Close();
}

void RepairOrderQuantities(uint8_t kind, recfile::TRecordFile* orderLines) {
  progress::Open("Oprava souborů zásob"_kam);
  progress::SetLine1(kind == 0 ? "Oprava rezervace položky"_kam : "Oprava objednaného množství"_kam);
  ForEachLiveRecord<TStockItem>(Items(), [&](TStockItem& item, int32_t n) {
    double sumA = 0, sumB = 0;
    const std::string itemKey = item.SKLAD.str() + item.SKLPOL.str();
    std::string key = itemKey;
    int32_t ln = 0;
    // Key 2 of the order lines begins with store and item number, so the search starts at the
    // first line of this item and stops when the prefix changes.
    if (recfile::SearchKeyAtLeast(orderLines, key, ln, 2)) {
      do {
        if (key.compare(0, itemKey.size(), itemKey) != 0) break;
        invoices::TDocumentLine l{};
        // In a do-while loop continue jumps to the condition, so an unreadable line still moves on
        // to the next key entry.
        if (!recfile::ReadRecordAt(orderLines, Bytes(l), ln)) continue;
        // What remains open on a line is counted just when positive, so an overfilled line does
        // not reduce the others. FAKTMNOZ 10, POZADMNO 4 and STORNO_MNO 1 leave 5; a second line
        // of 3 less 5 gives -2 and is ignored, so sumA is 5.
        const double a = double(l.FAKTMNOZ) - double(l.POZADMNO) - double(l.STORNO_MNO);
        const double b = double(l.REZERVACE) - double(l.POZADMNO) - double(l.STORNO_MNO);
        if (a > 0) sumA += a;
        if (b > 0) sumB += b;
      } while (recfile::NextKeyEntry(orderLines, key, ln, 2));
    }
    recfile::ResetEngineStatus();
    // Cards with no open order lines get zeros here, which clears quantities left from earlier
    // orders.
    if (kind == 0) {
      item.REZERVACE = sumB;
      item.OBJE_ODBER = sumA;
    } else {
      item.OBJE_DODAV = sumA;
    }
    recfile::WriteRecordAt(Items(), Bytes(item), n);
    recfile::ResetEngineStatus();
    return true;
  });
  progress::Close();
}

// ---- Item pass -------------------------------------------------------------------

void ResetStockCardToOpening(TStockItem& item) {
  // An opening value of zero beside a real quantity is derived first: quantity 4 at price 2.50
  // gives 10.00. Otherwise the replay would start from goods without value.
  if (!common::IsZeroReal(item.POCMNOZS) && common::IsZeroAmount(item.POCHODNOTA)) {
    double value = double(item.POCMNOZS) * double(item.POCCENA);
    common::RoundToHundredths(value);
    item.POCHODNOTA = value;
  }
  item.AKTUCENA = item.POCCENA;
  item.AKTUMNOZS = item.POCMNOZS;
  item.AKTUMNOZSP = item.POCMNOZSP;
  item.AKTUMNOZSV = item.POCMNOZSV;
  item.AKTUHODNOT = item.POCHODNOTA;
  // The replay counts the applied movements again from zero; ReplayStockCard compares that count
  // with the stored one.
  item.POCETDOKL = 0;
}

void WriteRefusedUpdate(const TStockItem& item, const TStockMovementLine& line, double quantity,
                        std::string_view balanceText) {
  WriteItemError(item, "(03) - riziko vzniku záporného stavu."_kam);
  WriteCheckLine(std::string("Druh pohybu : "_kam) + line.CISDRPOH.str());
  WriteCheckLine("──────────── Množství ────── Cena ─── Hodnota ───"_kam);
  WriteCheckLine("  Stav : " + QuantityPriceValue(item.AKTUMNOZS, item.AKTUCENA, item.AKTUHODNOT));
  WriteCheckLine(" Pohyb : " + QuantityPriceValue(line.MNOZS, line.CENA, line.HODNOTA) + Money(line.VEDLNAKL));
  WriteCheckLine(Rule(49));
  WriteCheckLine("Doklad : " + FormatLineKey(line.CISVETY.view()));
  // The quantity is the one UpdateStockItem handed back with its refusal, shown with six decimals
  // so that a very small negative balance can still be seen.
  WriteCheckLine(std::string(balanceText) + common::RealToDecimalText(quantity, 12, 6));
}

EReplayStep ApplyCardLine(recfile::TRecordFile* lines, int32_t number, TStockItem& item, TStockMovementLine& line,
                          TStockMovementLine& asRead, const TEngineSettings& settings, std::string_view balanceText,
                          bool& errors, double& quantity) {
  if (!recfile::ReadRecordAt(lines, Bytes(line), number)) {
    recfile::ResetEngineStatus();
    return rsUnreadable;
  }
  // Two pictures are taken before the update: the line, whose stored bytes UpdateRecord needs, and
  // the card, which the refusal message must show as it stood before this movement.
  asRead = line;
  const TStockItem before = item;
  if (UpdateStockItem(item, line, quantity, settings)) return rsApplied;
  // After a refusal the item may no longer match either picture, so the caller has to put its
  // stored card back.
  errors = true;
  WriteRefusedUpdate(before, asRead, quantity, balanceText);
  return rsRefused;
}

void ReplayStockCard(int32_t number, TStockItem& item, bool& errors, uint8_t mode) {
  recfile::ResetEngineStatus();
  // The card as read serves three purposes: old bytes for the update, the figure to compare with
  // in a check, and the state to return to when the replay fails.
  const TStockItem stored = item;
  ResetStockCardToOpening(item);
  const std::vector<int32_t> list = CardLines(item);
  // With no entries there is nothing to replay: the opening state becomes the current one and the
  // count is 0.
  if (list.empty()) {
    recfile::UpdateRecord(Items(), Bytes(stored), Bytes(item), number);
    recfile::ResetEngineStatus();
    return;
  }
  const TEngineSettings settings = CurrentEngineSettings();
  const bool pairs = mode == 0 && Ins().InsTestMatZas_Prev;
  bool ok = true;
  const std::string balance("Kartu nelze aktualizovat - zůstatek : "_kam);
  for (int32_t n : list) {
    TStockMovementLine line{}, asRead{};
    double quantity = 0;
    const EReplayStep step = ApplyCardLine(Lines(), n, item, line, asRead, settings, balance, errors, quantity);
    // An unreadable line is left out and the replay goes on, so its effect is absent from the
    // result.
    if (step == rsUnreadable) continue;
    if (step == rsRefused) {
      ok = false;
      break;
    }
    if (pairs) {
      TStockMovementHeader counterpartHeader{}, header{};
      TStockMovementLine counterpartLine{};
      // These statistics are dropped after each line; the totals that get printed are those of the
      // header pass.
      TTransferStatistics own{};
      CheckTransferPair(!Ins().InsTestPohZas_Prev, errors, own, counterpartHeader, header, counterpartLine, line);
    }
    // The update may have changed values in the line itself, so the repair stores it against its
    // bytes as read. A check leaves the line in the file as it is.
    if (mode != 0 && !recfile::UpdateRecord(Lines(), Bytes(asRead), Bytes(line), n)) {
      // A line that cannot be rewritten ends the card: it stays as read.
      recfile::ResetEngineStatus();
      errors = true;
      ok = false;
      // The item already contains this movement here, so the message works on a copy that takes
      // the line's values, and the item itself is not touched.
      TStockItem before = item;
      CopyLineValuesToStockItem(before, line);
      WriteRefusedUpdate(before, asRead, quantity, balance);
      break;
    }
  }
  // One refused or unwritable line gives up the whole card: the stored record is written back and
  // handed to the caller, so no half-replayed state remains on it.
  if (!ok) {
    recfile::WriteRecordAt(Items(), Bytes(stored), number);
    recfile::ResetEngineStatus();
    item = stored;
    WriteCheckLine("[!] Nelze opravit kartu [!]");
    return;
  }
  if (mode != 0) {
    // A complete replay is what clears the card's error mark, and it is stored together with the
    // new current state.
    item.CHYBAAKTU = 0;
    recfile::UpdateRecord(Items(), Bytes(stored), Bytes(item), number);
    recfile::ResetEngineStatus();
    return;
  }
  // Exact comparison is possible because both sides are held in the same stored number type. Any
  // difference in quantity, price or value gives one (01) message with both states.
  if (double(item.AKTUMNOZS) != double(stored.AKTUMNOZS) || double(item.AKTUCENA) != double(stored.AKTUCENA) ||
      double(item.AKTUHODNOT) != double(stored.AKTUHODNOT)) {
    errors = true;
    WriteItemError(stored, "(01) - chybný aktuální stav."_kam);
    WriteCheckLine("──── Stav : ─── Množství ────── Cena ─── Hodnota ───"_kam);
    WriteCheckLine(std::string("Na kartě  : "_kam) +
                   QuantityPriceValue(stored.AKTUMNOZS, stored.AKTUCENA, stored.AKTUHODNOT));
    WriteCheckLine(std::string("Z dokladů : "_kam) +
                   QuantityPriceValue(item.AKTUMNOZS, item.AKTUCENA, item.AKTUHODNOT));
    WriteCheckLine(Rule(52));
  }
  // Tested separately, so a card whose amounts agree can still be reported for its count, and one
  // card can get both messages.
  if (item.POCETDOKL != stored.POCETDOKL) {
    errors = true;
    WriteItemError(stored, "(02) - chybný počet dokladů aktualizace."_kam);
  }
  // In a check the replayed figures served the comparison alone, so the caller gets its card back
  // as it was read.
  item = stored;
}

void CheckStockItemStates(std::string_view title, uint8_t mode, bool& errors) {
  progress::Open(title);
  progress::SetLine1("Skladové položky"_kam);
  ForEachLiveRecord<TStockItem>(Items(), [&](TStockItem& item, int32_t n) {
    // The card's count and name are shown before the replay, since a card with many movements
    // takes longest.
    progress::SetLine2(std::to_string(item.POCETDOKL) + ": " + item.NAZEVPOL.str());
    ReplayStockCard(n, item, errors, mode);
    return true;
  });
  progress::Close();
}

}  // namespace orb::stock
