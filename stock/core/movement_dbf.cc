/*
 * Carries stock movement documents between the record files and a pair of DBF files, one for
 * headers and one for lines. Two column tables describe the record layouts and drive definition,
 * writing and reading alike. The statistics export writes the documents first and, while doing so,
 * marks the items and partners they name, so that those can follow in files of their own. The
 * import goes the other way in stages: DBF into work files, tests on the work files, then booking
 * document by document into the stock. A document that cannot be booked to its last line is taken
 * back, and the run goes on with the next one. The movement files must be open before any of this
 * starts, and the import needs the item file open too.
 */
#include "stock/core/movement_dbf.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/movement_kinds.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "partners/core/suppliers.h"
#include "partners/core/suppliers_dbf.h"
#include "recfile/marks.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"
#include "stock/core/stock_item_dbf.h"
#include "stock/core/document_stock.h"

namespace orb::stock {

namespace {

using exchange::TRecordColumn;
using K = exchange::TRecordColumnKind;

// The field name serves both as the DBF column name and as the source of the offset, so renaming a
// record field here also renames the column in the exchanged files.
#define H(name, type, width, dec, kind) \
  { #name, type, width, dec, offsetof(TStockMovementHeader, name), kind }
#define L(name, type, width, dec, kind) \
  { #name, type, width, dec, offsetof(TStockMovementLine, name), kind }
// For columns with no field in the record. The offset 0 is a mere filler; the writer has to set
// such a column by name, as WriteMovementLineToDbf does for SKLDSKLPOL and MATSKUP.
#define X(name, type, width, dec) \
  { #name, type, width, dec, 0, K::Own }

// The kind tells how the bytes at the offset are turned into text and back, so it has to agree
// with the field's type in TStockMovementHeader; nothing here checks that.
constexpr TRecordColumn kHeaderColumns[] = {
    H(OBDOBI, 'C', 5, 0, K::Text),
    H(DATUZA, 'D', 8, 0, K::Date),
    H(CISDRPOH, 'N', 2, 0, K::TrimmedText),
    H(DOKLAD, 'N', 6, 0, K::TrimmedText),
    H(EV_DOKLAD, 'N', 6, 0, K::TrimmedText),
    H(DATPOHYB, 'D', 8, 0, K::Date),
    H(FAKTURA, 'N', 10, 0, K::TrimmedText),
    H(PARTNER, 'N', 6, 0, K::TrimmedText),
    H(DODAVKA, 'C', 15, 0, K::Text),
    H(SUMCENA, 'N', 14, 2, K::Real),
    H(SUMVEDLNAK, 'N', 14, 2, K::Real),
    H(K_DOKLADU, 'N', 6, 0, K::TrimmedText),
    H(TYPPOHYBU, 'N', 3, 0, K::Byte),
    H(TYP_EXTDOK, 'N', 3, 0, K::Byte),
    H(POCETPOLOZ, 'N', 3, 0, K::Byte),
    H(ZPRACOVANO, 'L', 1, 0, K::Bool),
    H(CISDRPOHPR, 'N', 2, 0, K::TrimmedText),
    H(DOKLADPREV, 'N', 6, 0, K::TrimmedText),
    H(DATUMEXPOR, 'D', 8, 0, K::Date),
    H(SKLAD, 'N', 5, 0, K::Long),
    H(OLDSTANICE, 'N', 3, 0, K::Byte),
    H(PUVOD, 'N', 3, 0, K::Byte),
    H(OPERATOR, 'N', 9, 0, K::Long),
    H(POCETRADKU, 'N', 9, 0, K::Long),
    H(STANICE, 'N', 3, 0, K::Byte),
};
// The constant also bounds the index in MovementHeaderColumnName, so a column added to the table
// needs the constant raised with it.
static_assert(std::size(kHeaderColumns) == kMovementHeaderDbfColumns);

// DOKLAD and PORADI have fields in the record, but on export their values are replaced by the
// parts of CISVETY. The fields OLDMNOZSP and OLDMNOZSV have no column, so they do not travel
// through the DBF file.
constexpr TRecordColumn kLineColumns[] = {
    L(CISVETY, 'C', 8, 0, K::Text),
    L(DOKLAD, 'N', 6, 0, K::TrimmedText),
    L(PORADI, 'N', 3, 0, K::Long),
    L(TYPPOHYBU, 'N', 3, 0, K::Byte),
    L(CISDRPOH, 'N', 2, 0, K::TrimmedText),
    L(SKLAD, 'N', 5, 0, K::TrimmedText),
    L(SKLPOL, 'C', 15, 0, K::Text),
    X(SKLDSKLPOL, 'C', 20, 0),
    L(MNOZS, 'N', 14, 3, K::Real),
    L(CENA, 'N', 14, 2, K::Real),
    L(HODNOTA, 'N', 14, 2, K::Real),
    L(VEDLNAKL, 'N', 14, 2, K::Real),
    L(CISZAVSTRE, 'N', 5, 0, K::TrimmedText),
    L(CISVYKON, 'N', 4, 0, K::TrimmedText),
    L(CISPOZEM, 'N', 5, 0, K::TrimmedText),
    L(CISZAKAZ, 'N', 4, 0, K::TrimmedText),
    L(CISSTROJ, 'N', 4, 0, K::TrimmedText),
    L(OJ2, 'N', 6, 0, K::TrimmedText),
    L(NSKLAD, 'N', 5, 0, K::TrimmedText),
    L(NSKLPOL, 'C', 15, 0, K::Text),
    L(OLDCENA, 'N', 14, 2, K::Real),
    L(OLDMNOZS, 'N', 14, 3, K::Real),
    L(OLDHODNOTA, 'N', 14, 2, K::Real),
    L(OLDDATPOHY, 'D', 8, 0, K::Date),
    L(OLDPORADIA, 'N', 9, 0, K::Long),
    L(PORADIAKT, 'N', 9, 0, K::Long),
    L(RAD_EXTDOK, 'C', 12, 0, K::Text),
    L(BLOKACEVN, 'L', 1, 0, K::Bool),
    L(ZPRACOVANO, 'L', 1, 0, K::Bool),
    L(DATPOHYB, 'D', 8, 0, K::Date),
    L(MNOZSVYDAN, 'N', 14, 3, K::Real),
    L(DATPOSLSPO, 'D', 8, 0, K::Date),
    L(TYP_EXTDOK, 'N', 3, 0, K::Byte),
    X(MATSKUP, 'N', 2, 0),
    L(STANICE, 'N', 3, 0, K::Byte),
    L(EAN13, 'C', 13, 0, K::Text),
    L(ICO, 'C', 8, 0, K::Text),
    L(REALIZCENA, 'N', 14, 2, K::Real),
    L(CISPARTNER, 'C', 6, 0, K::Text),
    L(TYPPARTNER, 'N', 1, 0, K::Byte),
};
static_assert(std::size(kLineColumns) == kMovementLineDbfColumns);

#undef H
#undef L
#undef X

// The line procedure's own numbering of the names.
constexpr std::array<const char*, 40> kLineNames = {
    "CISVETY",    "TYPPOHYBU", "CISDRPOH",   "SKLAD",    "SKLPOL",     "SKLDSKLPOL", "MNOZS",      "CENA",
    "HODNOTA",    "VEDLNAKL",  "CISZAVSTRE", "CISVYKON", "CISPOZEM",   "CISZAKAZ",   "CISSTROJ",   "OJ2",
    "NSKLAD",     "NSKLPOL",   "OLDCENA",    "OLDMNOZS", "OLDHODNOTA", "OLDDATPOHY", "OLDPORADIA", "PORADIAKT",
    "RAD_EXTDOK", "BLOKACEVN", "ZPRACOVANO", "DATPOHYB", "MNOZSVYDAN", "DATPOSLSPO", "TYP_EXTDOK", "DOKLAD",
    "PORADI",     "MATSKUP",   "EAN13",      "ICO",      "REALIZCENA", "CISPARTNER", "TYPPARTNER", "STANICE",
};

std::string Padded(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string MovementHeaderColumnName(int index) {
  return index >= 0 && index < kMovementHeaderDbfColumns ? kHeaderColumns[index].name : "";
}
// The index follows kLineNames, not kLineColumns: index 1 is TYPPOHYBU here but DOKLAD in the
// column table. An index from one must not be used in the other.
std::string MovementLineColumnName(int index) {
  return index >= 0 && index < kMovementLineDbfColumns ? kLineNames[size_t(index)] : "";
}

void DefineMovementHeaderColumns(exchange::TDbfFile& dbf) { exchange::DefineRecordColumns(dbf, kHeaderColumns); }
void DefineMovementLineColumns(exchange::TDbfFile& dbf) { exchange::DefineRecordColumns(dbf, kLineColumns); }

namespace {

// While a statistics export runs, the writers mark the partner of each
// header and the stock item of each line for the files written after the
// documents.
bool g_statisticsMarks = false;

// Adds the header's partner to the marks that the statistics export later writes out. A blank or
// zero partner number is passed over, as is the whole step when the partner file or its work file
// is missing.
void MarkPartnerOfHeader(const TStockMovementHeader& h) {
  recfile::TRecordFile* partners = partners::SupplierFile().File;
  recfile::PRecordFile& marks = partners::SupplierWorkFile();
  if (partners == nullptr || marks == nullptr || common::IsBlankOrZero(h.PARTNER.view())) return;
  int32_t number = 0;
  // Marking is a toggle, hence the test first: without it, a second document of the same partner
  // would take the mark away again. The number is right-aligned to 6 characters to match the key.
  if (recfile::FindKeyExact(partners, common::RightAlignNumber(common::TrimText(h.PARTNER.view()), 6), number, 1) &&
      !recfile::IsRecordMarked(marks, number))
    recfile::ToggleRecordMark(partners, number, marks);
  // A partner that is not found is no error of the export, so the status left by the search is
  // cleared before the engine goes on.
  recfile::ResetEngineStatus();
}

}  // namespace

void WriteMovementHeaderToDbf(exchange::TDbfFile& dbf, const TStockMovementHeader& h) {
  if (g_statisticsMarks) MarkPartnerOfHeader(h);
  // Normalising changes the header and the caller's record is constant, so it is done on a copy;
  // the DBF file gets the normalised form and the stored record stays as it was.
  TStockMovementHeader copy = h;
  NormalizeMovementHeader(copy);
  WriteStockRecordColumns(dbf, kHeaderColumns, reinterpret_cast<const uint8_t*>(&copy));
}

// The table fills the columns that have a field; the lines below then set the columns that are
// derived from the key or have no field. They must come second, because DOKLAD and PORADI are
// overwritten.
void WriteMovementLineToDbf(exchange::TDbfFile& dbf, const TStockMovementLine& l) {
  WriteStockRecordColumns(dbf, kLineColumns, reinterpret_cast<const uint8_t*>(&l));
  // The document and the order always come from the line key.
  const std::string key = Padded(l.CISVETY.view(), 8);
  dbf.DbfSetFieldText("DOKLAD", common::RightAlignNumber(common::TrimText(key.substr(0, 6)), 6));
  dbf.DbfSetFieldText("PORADI", " " + key.substr(6, 2));
  // Store "12" is padded to "00012" and followed by the item number, which fills the 20 characters
  // of SKLDSKLPOL when the item takes its full 15. The same text then identifies the item to be
  // marked.
  const std::string storeAndItem = common::ZeroPadNumber(common::TrimText(l.SKLAD.view()), 5) + l.SKLPOL.str();
  dbf.DbfSetFieldText("SKLDSKLPOL", storeAndItem);
  dbf.DbfSetFieldText("MATSKUP", "");
  if (g_statisticsMarks) MarkStockItemForExport(storeAndItem);
}

// The record is emptied first, so a field without a column does not keep a value from the record
// read before. The name list is built at the first call and reused.
void ReadMovementHeaderFromDbf(const exchange::TDbfFile& dbf, TStockMovementHeader& h) {
  h = TStockMovementHeader{};
  static const auto names = exchange::RecordColumnNames(kHeaderColumns);
  exchange::ReadRecordColumns(dbf, kHeaderColumns, reinterpret_cast<uint8_t*>(&h), exchange::kDbfDatePicture, names);
  NormalizeMovementHeader(h);
}

void ReadMovementLineFromDbf(const exchange::TDbfFile& dbf, TStockMovementLine& l) {
  l = TStockMovementLine{};
  static const auto names = exchange::RecordColumnNames(kLineColumns);
  exchange::ReadRecordColumns(dbf, kLineColumns, reinterpret_cast<uint8_t*>(&l), exchange::kDbfDatePicture, names);
  // The key is the right-aligned document number and the line number; a
  // program that writes its texts without their leading blanks gives it
  // shorter, and it is aligned back.
  const std::string key = common::TrimText(l.CISVETY.view());
  if (key.size() < 8) l.CISVETY = std::string(8 - key.size(), ' ') + key;
  NormalizeMovementLine(l);
}

// The count comes from POCETPOLOZ, not POCETRADKU; together with DocumentLineKey it decides which
// lines are looked up for a header.
int32_t DocumentLineCount(const TStockMovementHeader& h) { return h.POCETPOLOZ; }

// Document number in six characters, then the line number in two: the layout of CISVETY.
std::string DocumentLineKey(const TStockMovementHeader& h, int32_t n) {
  return Padded(h.DOKLAD.view(), 6) + common::IntToText2(n);
}

// Both sides are padded before comparing, so a number stored shorter than its field still matches
// the first six characters of the line key.
bool LineBelongsToDocument(const TStockMovementHeader& h, const TStockMovementLine& l) {
  return Padded(h.DOKLAD.view(), 6) == Padded(l.CISVETY.view(), 8).substr(0, 6);
}

namespace {

// The exchange engine hands records over as raw bytes. The cast checks nothing, so the pointer
// must lead to a whole record of this type.
const TStockMovementHeader& HeaderAt(const uint8_t* r) { return *reinterpret_cast<const TStockMovementHeader*>(r); }
const TStockMovementLine& LineAt(const uint8_t* r) { return *reinterpret_cast<const TStockMovementLine*>(r); }

void DocumentKeyText(const uint8_t* r, std::string& text) { text = Padded(HeaderAt(r).DOKLAD.view(), 6); }

// Every header in document order with its lines; the caption is the
// folder in the statement-export mode.
void ExportDocuments(recfile::TRecordFile* headers, recfile::TRecordFile* lines, std::string_view caption,
                     std::string_view picture) {
  std::string headerName(kMovementHeaderDbfName), lineName(kMovementLineDbfName);
  // A header's lines are found by key, not by scanning the line file: the last two callbacks give
  // the number of lines and the key of line n.
  exchange::ExportRecordsToDbf(
      headers, lines, 1, 1, 1, headerName, lineName, caption, picture, DocumentKeyText, DefineMovementHeaderColumns,
      DefineMovementLineColumns,
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteMovementHeaderToDbf(d, HeaderAt(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteMovementLineToDbf(d, LineAt(r)); },
      [](const uint8_t* h) { return DocumentLineCount(HeaderAt(h)); },
      [](std::string& key, const uint8_t* h, int32_t n) { key = DocumentLineKey(HeaderAt(h), n); });
}

// The engine exports every record when nothing is marked; a series whose
// documents name no item (or no partner) gets the file with no rows.
template <typename F>
void ExportMarkedRecords(recfile::PRecordFile& marks, const std::string& folder, std::string_view name,
                         const exchange::TDbfDefineFieldsProc& define, F&& run) {
  // With marks present they become the engine's selection and run exports those records. The
  // selection stays set afterwards, so the caller has to clear it before closing the marks file.
  if (recfile::SelectedRecordCount(marks) > 0) {
    recfile::SelectionState.Selection = marks;
    run();
    return;
  }
  // Nothing is marked, so running the engine would export the entire file. A DBF file with its
  // columns and no rows is made here instead.
  exchange::TDbfFile dbf(folder + std::string(name));
  define(dbf);
  dbf.DbfCreate();
  // The error is taken before DbfDone and, if there was none, once more after it, so the first
  // failure is the one reported and a failure while closing is not lost.
  int32_t e = dbf.DbfTakeError();
  dbf.DbfDone();
  if (e == 0) e = dbf.DbfTakeError();
  if (e != 0) exchange::ReportExchangeError("Export souboru"_kam, name, folder, e);
}

}  // namespace

void ExportStockDocumentsDbf() {
  recfile::TRecordFile* headers = MovementHeaders().File;
  recfile::TRecordFile* lines = MovementLines().File;
  if (headers == nullptr || lines == nullptr) return;
  ExportDocuments(headers, lines, "dokladu", "999999");
}

// Writes documents, items, partners and the unit's own record in that order. The order matters,
// since the marks for items and partners arise while the documents are written. Most of the rest
// saves shared engine state and puts it back.
void ExportStockStatisticsDbf() {
  recfile::TRecordFile* headers = MovementHeaders().File;
  recfile::TRecordFile* lines = MovementLines().File;
  if (headers == nullptr || lines == nullptr) return;
  // The documents' list keeps the movement files open; the items and the
  // partners are opened for the export when they are not.
  const bool itemsOpened = !StockItemFileIsOpen();
  if (itemsOpened) OpenStockItemFile();
  recfile::TRecordFile* items = StockItems().File;
  if (items == nullptr) return;
  // True when this call opened the file itself, so a partner file that was open beforehand is left
  // open at the end.
  const bool partnersOpened = !partners::IsSupplierFileOpen() && partners::OpenSupplierFile();
  recfile::TRecordFile* suppliers = partners::SupplierFile().File;
  const std::string folder = shell::GetStatementDataFolder();
  // 1. The remembered selection; the selections of items and partners.
  recfile::PRecordFile remembered = recfile::SelectionState.Selection;
  OpenStockCardsExportFile();
  partners::CreateSupplierWorkFile();
  // Marks are set here by the program, so the files' AfterMark procedures are taken out for the
  // time being and put back when the marks are no longer needed.
  recfile::TAfterMarkProc itemsAfterMark = items->AfterMark;
  recfile::TAfterMarkProc suppliersAfterMark = suppliers != nullptr ? suppliers->AfterMark : nullptr;
  items->AfterMark = nullptr;
  if (suppliers != nullptr) suppliers->AfterMark = nullptr;
  exchange::BeginExportSummary();
  // Switched on just for the documents: WriteMovementHeaderToDbf and WriteMovementLineToDbf also
  // serve the plain export, which must leave no marks.
  g_statisticsMarks = true;
  // 2. Every document into the statement folder in its code table.
  const bool savedMode = exchange::DbfExchange().DbfReportGeneratorMode;
  exchange::DbfExchange().DbfReportGeneratorMode = true;
  // The exchange keeps a pointer to this local variable, so the former reference has to be put
  // back before the function returns.
  common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
  common::TCodePage* savedPage = exchange::DbfCodePageState().reference;
  exchange::SetDbfCodePageReference(&codePage);
  // With no selection the engine takes every document, whatever the user had marked in the list;
  // that selection is kept in remembered.
  recfile::SelectionState.Selection = nullptr;
  ExportDocuments(headers, lines, folder, "");
  g_statisticsMarks = false;
  // The steps that follow run only when the one before ended as done, so a cancelled or failed
  // export does not go on to the next file.
  bool ok = exchange::DbfExchangeStatus() == exchange::kExchangeDone;
  // 3. The marked stock items.
  if (ok) {
    TStockMeasureMarkerOff marker;
    ExportMarkedRecords(StockCardsExportFile(), folder, kStockItemDbfName, DefineStockItemColumns, [&] {
      exchange::ExportToDbfEx(
          items, 2, 2, kStockItemDbfName, folder, "", DefineStockItemColumns,
          [](exchange::TDbfFile& d, const uint8_t* r) {
            WriteStockItemToDbf(d, *reinterpret_cast<const TStockItem*>(r));
          },
          nullptr);
    });
    ok = exchange::DbfExchangeStatus() == exchange::kExchangeDone;
  }
  // The selection may still point to the marks file that is closed on the next line, so it is
  // dropped first.
  recfile::SelectionState.Selection = nullptr;
  CloseStockCardsExportFile();
  items->AfterMark = itemsAfterMark;
  // 4. The marked partners, the last file of the series with its report.
  if (ok && suppliers != nullptr) {
    exchange::MarkExportSummaryDue();
    ExportMarkedRecords(partners::SupplierWorkFile(), folder, partners::kSupplierDbfName,
                        partners::DefineSupplierDbfFields, [&] {
                          exchange::ExportToDbf(suppliers, 1, partners::kSupplierDbfName, folder, "",
                                                partners::DefineSupplierDbfFields, partners::WriteSupplierToDbf);
                        });
  }
  // Same order as for the items: the selection goes before the work file it may point to.
  recfile::SelectionState.Selection = nullptr;
  partners::DropSupplierWorkFile();
  if (suppliers != nullptr) suppliers->AfterMark = suppliersAfterMark;
  exchange::EndExportSummary();
  exchange::DbfExchange().DbfReportGeneratorMode = savedMode;
  exchange::SetDbfCodePageReference(savedPage);
  if (partnersOpened) partners::CloseSupplierFile();
  if (itemsOpened) CloseStockItemFile();
  // 5. The unit's identity; the remembered selection again.
  shell::ExportUserRecordDbf();
  recfile::SelectionState.Selection = remembered;
}

// Reads the DBF pair into the record files it is given. ImportStockMovements passes its work
// files, so that the contents can be tested before the stock is touched.
void ImportStockDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  std::string headerName(kMovementHeaderDbfName), lineName(kMovementLineDbfName);
  exchange::ImportRecordsFromDbf(
      headers, lines, 1, 1, headerName, lineName, "dokladu", "999999", DocumentKeyText,
      [](exchange::TDbfFile& d, uint8_t* r) {
        ReadMovementHeaderFromDbf(d, *reinterpret_cast<TStockMovementHeader*>(r));
      },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadMovementLineFromDbf(d, *reinterpret_cast<TStockMovementLine*>(r)); },
      [](const uint8_t* h) { return DocumentLineCount(HeaderAt(h)); },
      [](std::string& key, const uint8_t* h, int32_t n) { key = DocumentLineKey(HeaderAt(h), n); },
      [](bool& ok, uint8_t* h, std::string_view number) {
        // Puts a document number into the header's key field in stored form: "123" becomes "
        // 123".
        reinterpret_cast<TStockMovementHeader*>(h)->DOKLAD = common::RightAlignNumber(number.substr(0, 6), 6);
        ok = true;
      },
      [](std::string_view key, uint8_t* l, bool& ok) {
        // Counterpart for lines: the key made by DocumentLineKey goes into CISVETY, cut to its 8
        // characters.
        reinterpret_cast<TStockMovementLine*>(l)->CISVETY = key.substr(0, std::min<size_t>(key.size(), 8));
        ok = true;
      },
      [](const uint8_t* h, const uint8_t* l, bool& ok) { ok = LineBelongsToDocument(HeaderAt(h), LineAt(l)); }, nullptr,
      DefineMovementHeaderColumns, DefineMovementLineColumns);
}

std::string MovementImportProtocolName() { return shell::GetListFolder() + "IMPORZAS" + shell::GetPeriodListExt(); }

// ---- The import of stock movements ------------------------------------------------

namespace {

constexpr std::string_view kTitle = "Import pohybů zásob"_kam;

void ProtocolPageHeader() { common::PrintPageHeaderNarrow("Import pohybů zásob,"_kam, "protokol zpracování."_kam, ""); }

std::string Kam(std::string_view text) { return std::string(text); }

// State shared by the stages of one import. The two work files are created by OpenWorkFiles and
// erased by CloseWorkFiles; headers, lines and items are borrowed from the open stock files and
// are not closed here. The error and cancelled flags are kept apart because a cancelled run shows
// no protocol, while one with errors in the tests or the booking does.
struct TImportRun {
  bool asNew = false;
  bool error = false;
  bool cancelled = false;
  // Used by the import as new: the number for the next document, as trimmed text. BookDocuments
  // moves it on after each number it assigns.
  std::string nextNumber;
  recfile::PRecordFile workHeaders = nullptr;
  recfile::PRecordFile workLines = nullptr;
  recfile::TRecordFile* headers = nullptr;
  recfile::TRecordFile* lines = nullptr;
  recfile::TRecordFile* items = nullptr;
  // Counts of documents, not of lines; BookLines counts its lines in a variable of its own.
  int booked = 0, failed = 0;
};

// Notes the fault and lets the walk go on, so one run lists the faults of the whole import. The
// error flag then keeps the booking from starting.
void ProtocolError(TImportRun& run, std::string_view where, std::string_view message) {
  print::WriteReportLine("[!] Chyba [!]");
  print::WriteReportLine(std::string("    ") + std::string(where));
  print::WriteReportLine("    *** " + std::string(message) + " ***");
  print::WriteReportLine("");
  run.error = true;
}

std::string HeaderPlace(const TStockMovementHeader& h) { return "Doklad [" + h.DOKLAD.str() + "] :"; }
// Takes document and line number from the key, because DOKLAD and PORADI in the record need not
// agree with it.
std::string LinePlace(const TStockMovementLine& l) {
  const std::string key = Padded(l.CISVETY.view(), 8);
  return "Doklad [" + key.substr(0, 6) + std::string("], řádek ["_kam) + key.substr(6, 2) + "] :";
}

// Walks the live records of a work file; false from visit stops. A read
// error sets the run's error.
template <typename R, typename F>
void WalkWorkFile(TImportRun& run, recfile::TRecordFile* file, std::string_view title, F&& visit) {
  progress::Open(title);
  const int32_t count = recfile::FileSizeInRecords(file);
  uint32_t done = 0;
  // Record 0 is passed over: with a count of 4, records 1, 2 and 3 are read. A cancelled run ends
  // the loop here, and a walk started after it visits nothing.
  for (int32_t n = 1; n < count && !run.cancelled; ++n) {
    progress::Step(done, uint32_t(count > 1 ? count - 1 : 0));
    if (progress::Interrupted()) {
      run.cancelled = true;
      break;
    }
    R r{};
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), n)) {
      run.error = true;
      break;
    }
    // Four zero bytes in Link denote a live record; anything else there means the place belongs to
    // a deleted one.
    if (std::memcmp(r.Link, "\0\0\0\0", 4) != 0) continue;
    visit(r);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

// Looks for documents that must not be booked a second time. In the plain import the document's
// own number must be free in the movement file; in the import as new it gets another number
// anyway, so the search goes by its origin instead.
void TestHeaders(TImportRun& run) {
  WalkWorkFile<TStockMovementHeader>(run, run.workHeaders, "Test hlaviček dokladů"_kam, [&](TStockMovementHeader& h) {
    int32_t n = 0;
    std::string key;
    if (!run.asNew) {
      BuildMovementHeaderKey(key, reinterpret_cast<const uint8_t*>(&h), 1);
      if (recfile::FindKeyExact(run.headers, key, n, 1))
        ProtocolError(run, HeaderPlace(h), "Doklad v souboru pohybů již existuje"_kam);
    } else {
      // The probe is given the FAKTURA and TYP_EXTDOK that BookDocuments stores for a document
      // imported as new, and is normalised as that header is. The two places must be changed
      // together, or repeated imports are no longer found.
      TStockMovementHeader probe = h;
      probe.FAKTURA = common::TrimText(h.DOKLAD.view());
      probe.TYP_EXTDOK = 7;
      NormalizeMovementHeader(probe);
      BuildMovementHeaderKey(key, reinterpret_cast<const uint8_t*>(&probe), 8);
      if (recfile::FindKeyExact(run.headers, key, n, 8))
        ProtocolError(run, HeaderPlace(h), "Doklad už byl jednou importován"_kam);
    }
    // A key that is not found is the good outcome here, so the status of the search is cleared.
    recfile::ResetEngineStatus();
  });
}

// The tests do not exclude one another, so a line may appear in the protocol several times, once
// for each fault.
void TestLines(TImportRun& run) {
  WalkWorkFile<TStockMovementLine>(run, run.workLines, "Test řádků dokladů"_kam, [&](TStockMovementLine& l) {
    const std::string place = LinePlace(l);
    // The import as new accepts a zero price or value, because BookLines fills them from the item,
    // but it needs a quantity to work out the value. The plain import takes price and value as
    // they come, so both must be there.
    if (run.asNew) {
      if (common::IsZeroReal(double(l.MNOZS))) ProtocolError(run, place, "Nulové množství"_kam);
    } else {
      if (common::IsZeroAmount(double(l.CENA))) ProtocolError(run, place, "Nulová cena"_kam);
      if (common::IsZeroAmount(double(l.HODNOTA))) ProtocolError(run, place, "Nulová hodnota"_kam);
    }
    if (common::IsBlankOrZero(l.CISDRPOH.view())) ProtocolError(run, place, "Nulový druh pohybu"_kam);
    if (l.TYPPOHYBU < 1 || l.TYPPOHYBU > 3)
      ProtocolError(run, place,
                    "Typ pohybu [" + std::to_string(l.TYPPOHYBU) +
                        std::string("] je mimo povolený rozsah: <1-příjem, 2-výdej, 3-změna ceny>"_kam));
    TStockItem item{};
    int32_t n = 0;
    // The item must exist before booking: the import creates no stock items, and BookLines gives
    // up on a line whose item it cannot find.
    if (!FindStockItemOfLine(run.items, item, l, n))
      ProtocolError(run, place,
                    std::string("Skladová položka ["_kam) + l.SKLAD.str() + "/" + l.SKLPOL.str() + "] nebyla nalezena");
    recfile::ResetEngineStatus();
  });
}

std::string Quantity(double q) {
  return common::RealToDecimalText(q, 12, shell::InstallationRecord().PocetMistMnozstvi);
}
// RealToDecimalText gives a decimal point; the protocol shows a comma.
std::string Amount(double v) {
  std::string t = common::RealToDecimalText(v, 12, 2);
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

// Prints the item's state and the refused movement one above the other. The movement's value
// includes VEDLNAKL, and quantity is the balance that UpdateStockItem reported when it refused the
// line.
void ProtocolRefusedLine(const TStockMovementHeader& h, const TStockMovementLine& l, const TStockItem& item,
                         double quantity) {
  print::WriteReportLine("Sklad <" + l.SKLAD.str() + std::string(">, položka <"_kam) + l.SKLPOL.str() + "> " +
                         item.NAZEVPOL.str());
  print::WriteReportLine("──────────── Množství ────── Cena ─── Hodnota ───"_kam);
  print::WriteReportLine("  Stav : " + Quantity(item.AKTUMNOZS) + Amount(item.AKTUCENA) + Amount(item.AKTUHODNOT));
  print::WriteReportLine(" Pohyb : " + Quantity(l.MNOZS) + Amount(l.CENA) +
                         Amount(double(l.HODNOTA) + double(l.VEDLNAKL)));
  std::string rule;
  for (int i = 0; i < 49; ++i) rule += "─"_kam;
  print::WriteReportLine(rule);
  print::WriteReportLine("Doklad : " + h.DOKLAD.str());
  print::WriteReportLine("Druh pohybu : [" + l.CISDRPOH.str() + "]");
  print::WriteReportLine("Typ pohybu  : [" + std::to_string(l.TYPPOHYBU) + "] " +
                         codelists::MovementTypeText(l.TYPPOHYBU));
  print::WriteReportLine(std::string("=== Kartu nelze aktualizovat, vznikl by zůstatek "_kam) +
                         common::RealToDecimalText(quantity, 9, 2));
}

// Books the lines of H (the work copy W); false at the first line that
// cannot be booked, with `booked` the lines stored before it.
bool BookLines(TImportRun& run, const TStockMovementHeader& w, const TStockMovementHeader& h, int& booked,
               double& sum) {
  // For each line the item is updated first and the line stored after it. Lines are looked up by
  // key from 1 to POCETPOLOZ, so a gap in the numbering ends the booking of the document.
  for (int n = 1; n <= h.POCETPOLOZ; ++n) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(Padded(w.DOKLAD.view(), 6), uint8_t(n));
    int32_t number = 0;
    if (!recfile::ReadRecordByKeyRef(run.workLines, reinterpret_cast<uint8_t*>(&l), 1, number)) return false;
    TStockItem item{};
    if (!FindStockItemOfLine(run.items, item, l, number)) return false;
    // Kept as it stands in the file: the update needs the former record beside the new one, and it
    // is what is put back if the line cannot be stored.
    const TStockItem old = item;
    l.ZPRACOVANO = 1;
    l.STANICE = shell::InstallationRecord().InsStanice;
    l.CISVETY = AppendTwoDigitNumber(Padded(h.DOKLAD.view(), 6), uint8_t(n));
    // What the DBF file brought as the earlier state is cleared before UpdateStockItem receives
    // the line.
    l.OLDCENA = 0.0;
    l.OLDMNOZS = 0.0;
    l.OLDMNOZSP = 0.0;
    l.OLDMNOZSV = 0.0;
    l.OLDHODNOTA = 0.0;
    l.OLDDATPOHY = 0;
    l.OLDPORADIA = 0;
    // One of the two being zero is enough to replace both, so a given price is lost when the value
    // is missing. Quantity 2.5 at a current price of 12.30 gives the value 30.75.
    if (run.asNew && (common::IsZeroAmount(double(l.CENA)) || common::IsZeroAmount(double(l.HODNOTA)))) {
      l.CENA = double(item.AKTUCENA);
      double value = double(l.MNOZS) * double(item.AKTUCENA);
      common::RoundToHundredths(value);
      l.HODNOTA = value;
    }
    // Adds the value without VEDLNAKL; BookDocuments compares this sum with SUMCENA.
    sum += double(l.HODNOTA);
    double quantity = 0;
    // This changes the item in memory only, so a refused line leaves the item file as it was and
    // nothing has to be put back for it.
    if (!UpdateStockItem(item, l, quantity)) {
      run.error = true;
      ProtocolRefusedLine(h, l, item, quantity);
      return false;
    }
    if (!recfile::UpdateRecord(run.items, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&item),
                               number))
      return false;
    if (run.asNew) l.TYP_EXTDOK = 7;
    l.DOKLAD = h.DOKLAD;
    NormalizeMovementLine(l);
    if (!recfile::AddRecordWithKeys(run.lines, reinterpret_cast<uint8_t*>(&l))) {
      // The item already holds the line's effect: put it back.
      recfile::UpdateRecord(run.items, reinterpret_cast<const uint8_t*>(&item), reinterpret_cast<const uint8_t*>(&old),
                            number);
      return false;
    }
    // Counted once both item and line are stored. Taking the document back relies on this number,
    // so it must not be raised earlier.
    ++booked;
  }
  return true;
}

// Stores the header, then books its lines, and takes both back if a line fails. A failed document
// does not end the run, but a header that cannot be stored does; documents booked before that
// stay.
void BookDocuments(TImportRun& run) {
  const int32_t total = recfile::KeyCount(run.workHeaders, 1);
  progress::Open("Aktualizace stavu zásob"_kam);
  uint32_t done = 0;
  std::string key;
  int32_t workNumber = 0;
  // The record numbers are collected in document order before any booking, so new numbers are
  // given out in the order of the old ones.
  recfile::ClearKeyPosition(run.workHeaders, 1);
  std::vector<int32_t> order;
  while (recfile::NextKeyEntry(run.workHeaders, key, workNumber, 1)) order.push_back(workNumber);
  recfile::ResetEngineStatus();
  for (int32_t wn : order) {
    progress::Step(done, uint32_t(total));
    TStockMovementHeader w{};
    if (!recfile::ReadRecordAt(run.workHeaders, reinterpret_cast<uint8_t*>(&w), wn)) continue;
    // w keeps the number the lines have in the work file, while h is the header to be stored;
    // BookLines needs both.
    TStockMovementHeader h = w;
    h.ZPRACOVANO = 1;
    if (run.asNew) {
      h.TYP_EXTDOK = 7;
      h.DOKLAD = common::RightAlignNumber(run.nextNumber, 6);
      int32_t n = 0;
      // ChangeNumberSeries is called when the intended number is already taken. The next number is
      // derived from the header afterwards, so it follows on from whatever number the document
      // ended up with.
      if (recfile::FindKeyExact(run.headers, h.DOKLAD.view(), n, 1)) ChangeNumberSeries(h);
      recfile::ResetEngineStatus();
      run.nextNumber = common::TrimText(h.DOKLAD.view());
      common::IncrementNumberText(run.nextNumber);
      // The old number lives on in EV_DOKLAD and FAKTURA; by the latter, TestHeaders recognises a
      // document imported before.
      h.EV_DOKLAD = w.DOKLAD;
      h.FAKTURA = common::TrimText(w.DOKLAD.view());
    }
    NormalizeMovementHeader(h);
    if (!recfile::AddRecordWithKeys(run.headers, reinterpret_cast<uint8_t*>(&h))) {
      run.error = true;
      break;
    }
    print::WriteReportLine(h.DOKLAD.str() + " " + w.DOKLAD.str());
    int booked = 0;
    double sum = 0;
    if (BookLines(run, w, h, booked, sum)) {
      ++run.booked;
      // Prices filled in from the items can make the lines' total differ from the SUMCENA that
      // came with the file, so the stored header is corrected. It is found again by key because
      // the update needs its record number.
      if (run.asNew && !common::AmountsEqual(sum, double(h.SUMCENA))) {
        TStockMovementHeader updated = h;
        updated.SUMCENA = sum;
        int32_t n = 0;
        if (recfile::FindKeyExact(run.headers, h.DOKLAD.view(), n, 1))
          recfile::UpdateRecord(run.headers, reinterpret_cast<const uint8_t*>(&h),
                                reinterpret_cast<const uint8_t*>(&updated), n);
        recfile::ResetEngineStatus();
      }
      continue;
    }
    // Take the document back whole: its booked lines, then its header.
    run.error = true;
    ++run.failed;
    recfile::ResetEngineStatus();
    const uint8_t lineCount = h.POCETPOLOZ;
    TStockMovementHeader partial = h;
    partial.POCETPOLOZ = uint8_t(booked);
    double quantity = 0;
    const bool undone = booked == 0 || DeleteMovementDocumentLines(partial, run.items, run.lines, quantity);
    recfile::ResetEngineStatus();
    int32_t n = 0;
    if (undone && recfile::FindKeyExact(run.headers, h.DOKLAD.view(), n, 1)) {
      h.POCETPOLOZ = lineCount;
      // The deletion is given the header as it now stands in the file, read afresh, not the copy
      // in memory.
      TStockMovementHeader stored{};
      if (recfile::ReadRecordAt(run.headers, reinterpret_cast<uint8_t*>(&stored), n) &&
          recfile::DeleteRecordWithKeys(run.headers, reinterpret_cast<uint8_t*>(&stored), n))
        continue;
    }
    recfile::ResetEngineStatus();
    // Reached when the lines could not be undone or the header not deleted; otherwise the loop has
    // already gone on to the next document.
    WarningHook(BoxedLineHook(Kam(kTitle)) + std::string("Nelze zrušit hlavičku dokladu [\x01"_kam) + h.DOKLAD.str() +
                "\x01]");
  }
  progress::Close();
}

// There is no false result for the caller to handle: a failure goes to Halt(501).
bool OpenWorkFiles(TImportRun& run) {
  InitMovementHeaderFile(run.workHeaders, shell::GetFileName(30));
  InitMovementLineFile(run.workLines, shell::GetFileName(29));
  // The record layer has shown why a work file cannot be made.
  if (!recfile::CreateAndOpenRecordFile(run.workHeaders) || !recfile::CreateAndOpenRecordFile(run.workLines)) Halt(501);
  return true;
}

void CloseWorkFiles(TImportRun& run) {
  if (run.workLines != nullptr) recfile::CloseAndEraseRecordFile(run.workLines);
  if (run.workHeaders != nullptr) recfile::CloseAndEraseRecordFile(run.workHeaders);
}

void DeleteWorkFiles() {
  exchange::DeleteFilesByMask(shell::GetExportImportFolder() + "SK$???" + shell::Naming().UcetniObdobi.substr(3, 2) +
                              ".*");
}

}  // namespace

// The stock is untouched until the DBF files are in the work files and the tests have passed. From
// there each stage looks at error and cancelled before it starts, while closing the work files and
// the protocol is done in every case.
TMovementImportResult ImportStockMovements(bool asNew) {
  TImportRun run;
  run.asNew = asNew;
  run.headers = MovementHeaders().File;
  run.lines = MovementLines().File;
  run.items = StockItems().File;
  TMovementImportResult result;
  if (run.headers == nullptr || run.lines == nullptr || run.items == nullptr) return result;
  bool showProtocol = true;
  const std::string protocol = MovementImportProtocolName();
  print::ReportOutput().ReportFileName = protocol;
  const bool protocolOpen = !print::OpenReportOutput(ProtocolPageHeader);
  // Clears away what an earlier run may have left under these names before new work files are
  // made.
  DeleteWorkFiles();
  OpenWorkFiles(run);
  {
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    const uint8_t kept = ins.dbx_Message;
    // The setting and the report hook are silenced for this block alone, and both are back before
    // the first warning of the import itself can appear.
    ins.dbx_Message = 0;
    // The engine's summary of the work files says nothing to the user: the
    // protocol of the booking does.
    THookScope<void(std::string_view)> quiet(ReportHook, [](std::string_view) {});
    ImportStockDocumentsDbf(run.workHeaders, run.workLines);
    ins.dbx_Message = kept;
  }
  if (exchange::DbfExchangeStatus() != exchange::kExchangeDone) {
    // An import from DBF that did not finish has written no test results, so the protocol is not
    // shown to the user.
    showProtocol = false;
    run.cancelled = exchange::DbfExchangeStatus() == exchange::kExchangeCancelled;
    run.error = exchange::DbfExchangeStatus() == exchange::kExchangeFailed;
  } else {
    TestHeaders(run);
    TestLines(run);
    if (asNew && !run.error && !run.cancelled) {
      // A number is proposed once the tests have passed, so a run that is refused does not ask for
      // one.
      TStockMovementHeader h{};
      AssignStockDocumentNumber(h);
      run.nextNumber = common::TrimText(h.DOKLAD.view());
      std::string number = run.nextNumber, delivery;
      if (StockDocumentNumberDialogHook("Import z DBF souboru"_kam, number, delivery)) {
        h.DOKLAD = common::RightAlignNumber(number, 6);
        // The number confirmed in the dialog may differ from the one proposed, so the run's next
        // number is taken from the header after this call.
        ChangeNumberSeries(h);
        run.nextNumber = common::TrimText(h.DOKLAD.view());
      } else {
        run.cancelled = true;
      }
    }
    if (!run.error && !run.cancelled) {
      // The lock covers the booking as a whole, so all documents of the run are stored under one
      // lock; the files are flushed after it is released.
      if (LockStockFiles(run.lines, run.headers, run.items)) {
        BookDocuments(run);
        UnlockStockFiles(run.lines, run.headers, run.items);
        FlushStockFiles();
      } else {
        WarningHook(BoxedLineHook("Nelze uzamknout soubory"_kam) +
                    std::string("Chyba při importu zásob, ~akce byla kompletně stornována."_kam));
        run.error = true;
      }
      // Done even if some documents failed, because those booked have used up their numbers. With
      // "1206" as the next number, 1205 is registered as the last one.
      if (asNew && run.booked > 0) {
        // The last number used is the one before the next; the series'
        // evidence number stays as it is.
        TStockMovementHeader last{};
        long v = 0;
        if (exchange::ParseWholeText(run.nextNumber, v) && v > 1)
          last.DOKLAD = common::RightAlignNumber(std::to_string(v - 1), 6);
        std::string first, second;
        if (StockSeriesAccess().Read(first, second)) last.EV_DOKLAD = common::TrimText(second);
        RegisterStockDocumentNumber(last);
      }
    }
  }
  // The work files are closed before the deletion by mask, which picks up whatever remains of
  // them.
  CloseWorkFiles(run);
  DeleteWorkFiles();
  // The protocol file has to be closed before it is opened for viewing further down.
  if (protocolOpen) print::CloseReportOutput();
  if (run.error) WarningHook(BoxedLineHook(Kam(kTitle)) + std::string("Ukončeno z důvodu chyby zpracování ..."_kam));
  result.Error = run.error;
  result.Cancelled = run.cancelled;
  result.Booked = run.booked;
  result.Failed = run.failed;
  if (!run.cancelled && showProtocol) {
    result.ProtocolShown = true;
    recfile::ViewReportHook(protocol);
  }
  return result;
}

// Imports the documents under their own numbers. Exclusive access is asked for file by file and
// the command ends without a message of its own at the first refusal; the lock is then held for
// the whole import, tests included.
void ImportStockMovementsCommand() {
  recfile::TRecordFile* files[3] = {MovementLines().File, MovementHeaders().File, StockItems().File};
  for (recfile::TRecordFile* f : files)
    if (f == nullptr || !recfile::ExclusiveAccessHook(f)) return;
  if (!LockStockFiles(files[0], files[1], files[2])) {
    WarningHook(BoxedLineHook("Nelze uzamknout soubory"_kam) +
                std::string("Chyba při importu zásob, ~akce byla kompletně stornována."_kam));
    return;
  }
  ImportStockMovements(false);
  UnlockStockFiles(files[0], files[1], files[2]);
}

// Here the files are locked for the booking alone, inside ImportStockMovements, so reading and
// testing run without a lock.
void ImportStockMovementsAsNew() { ImportStockMovements(true); }

}  // namespace orb::stock
