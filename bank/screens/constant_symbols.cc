/*
 * Keeps the code list of constant symbols: its record format and two keys, the browse list, the
 * entry form, search, printing, DBF exchange and the lookup used by other entry fields. One shared
 * state holds the open file, the current record and the mark count, and the callbacks reach it
 * through ConstantSymbols(). Symbols are brought to one right-aligned form before they are stored
 * in the record or searched for, because key 1 is the symbol text itself. Order 1 is by symbol and
 * order 2 by name, and rows, headings and search follow it.
 */
#include "bank/screens/constant_symbols.h"

#include "bank/screens/record_search.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using partners::RecordAt;
using partners::RecordBytes;

const TConstantSymbolRecord& Rec(const uint8_t* p) { return RecordAt<TConstantSymbolRecord>(p); }

// A null file or a key number other than 2 counts as order 1, by symbol.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

// Keeps the shared count in step with the marks, one up or one down, and shows it in the list's
// frame.
void OnSymbolMarked(bool marked) {
  TConstantSymbolState& s = ConstantSymbols();
  s.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(s.File, common::BracketedCountText(s.MarkCount), s.MarkCount > 0);
}
void OnSymbolSelectionCleared() { ConstantSymbols().MarkCount = 0; }

bool SymbolContainsSearchText(const uint8_t* record) { return RecordContainsSearchText(record, kConstantSymbolLength); }

// The heading is chosen by the file's current order, as PrintSymbolLine chooses its columns, so
// the two agree.
void PrintSymbolHeader() {
  common::PrintPageHeader("Konstantní symboly"_kam, "", "", 70);
  common::WriteReportTitleLine(ConstantSymbolListHeader(CurrentOrder(ConstantSymbols().File)));
}

bool PrintSymbolLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(ConstantSymbolListRow(Rec(record), CurrentOrder(file)));
  return true;
}

// The import and the export both use this layout. The names must match those in ReadSymbolFromDbf
// and WriteSymbolToDbf, and the widths 4 and 20 those of the record.
void DefineSymbolDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISKSYMB", 'N', 4, 0);
  dbf.DbfAddField("NAZKSYMB", 'C', 20, 0);
}

// Blanks around the number are trimmed first and normalising aligns it again, so a DBF value "8"
// is stored as "   8" and agrees with key 1.
void ReadSymbolFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TConstantSymbolRecord*>(record);
  r.Symbol = Cut(common::TrimText(dbf.DbfGetFieldText("CISKSYMB")), 4);
  r.Name = Cut(dbf.DbfGetFieldText("NAZKSYMB"), 20);
  NormalizeConstantSymbol(r);
}

void WriteSymbolToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  dbf.DbfSetFieldText("CISKSYMB", Rec(record).Symbol.view());
  dbf.DbfSetFieldText("NAZKSYMB", Rec(record).Name.view());
}

// The form's variables.
std::string gSymbol, gName, gSearchSymbol, gSearchName;

void LoadForm(void*, uint8_t* record) {
  gSymbol = Rec(record).Symbol.str();
  gName = Rec(record).Name.str();
}

// Takes the typed values into the shared record, normalises them and loads them back, so that the
// form shows what the record holds: "8" turns into "   8". After a cancel or a leave without
// storing, the record stays untouched and the form is just redrawn.
void CompleteSymbolField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    TConstantSymbolRecord& r = ConstantSymbols().Record;
    r.Symbol = Cut(gSymbol, 4);
    r.Name = Cut(gName, 20);
    NormalizeConstantSymbol(r);
    LoadForm(nullptr, RecordBytes(r));
  }
  ui::DrawEntryScreen(s);
}

// Field 0 is the symbol, the first one added in OpenSymbolForm; the hint for the name serves
// otherwise.
void ShowSymbolHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(s.current->number == 0 ? std::string("Číslo konstantního symbolu"_kam) : std::string("Název "_kam));
}

// A form already attached to the table is kept, so a second call does nothing. The required
// setting is a shared default: it is switched on for these two fields and off again so that fields
// added later don't inherit it.
void OpenSymbolForm(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 25, 10, 56, 13, " KS ", colours, 1);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "Číslo"_kam, 1, 2, "9999", 1, 9, 4, 0, nullptr, gSymbol);
  ui::AddStringField(*s, "Název"_kam, 2, 2, std::string(20, 'X'), 2, 9, 20, 0, nullptr, gName);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowSymbolHint;
  s->postEdit = CompleteSymbolField;
  table->Form = s;
  LoadForm(nullptr, RecordBytes(ConstantSymbols().Record));
  ui::DrawEntryScreen(*s);
}

// The callback reloads the form variables from the shared record, since the form shows those and
// not the record.
void ReadSymbolForList(int32_t number) {
  TConstantSymbolState& s = ConstantSymbols();
  codelists::ReadListRecordForForm(s.File, RecordBytes(s.Record), number,
                                   [](ui::TEntryScreen&) { LoadForm(nullptr, RecordBytes(ConstantSymbols().Record)); });
}

// Both texts are cleared so that nothing from an earlier search remains, then one field is
// offered, to suit the current order.
void BuildSymbolSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearchSymbol.clear();
  gSearchName.clear();
  if (CurrentOrder(table) == 1)
    ui::AddStringField(screen, "Číslo KS : "_kam, 2, 3, "9999", 2, 14, 4, 0, nullptr, gSearchSymbol);
  else ui::AddStringField(screen, "Název KS : "_kam, 2, 3, std::string(20, 'X'), 2, 14, 20, 0, nullptr, gSearchName);
}

// The search text must go through the same steps as the stored key. By name it is trimmed and
// turned into a sort key, without padding to the full 20 characters; by number, "8" is normalised
// to "   8" before the key is built.
void BuildSymbolSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (CurrentOrder(table) == 2) {
    key = common::MakeSortKey(common::TrimText(gSearchName));
    return;
  }
  TConstantSymbolRecord r{};
  r.Symbol = Cut(gSearchSymbol, 4);
  NormalizeConstantSymbol(r);
  BuildConstantSymbolKey(key, RecordBytes(r), 1);
}

// The key number is switched first, because the key text is then built for the new order from the
// current record. Left as it was, the text would still belong to the old order.
void SwitchSymbolOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = CurrentOrder(file) == 1 ? 2 : 1;
  BuildConstantSymbolKey(file->CurrentKeyText, RecordBytes(ConstantSymbols().Record), file->CurrentKey);
}

}  // namespace

// One instance for the whole program, created at the first call. Callbacks that get no context of
// their own depend on it.
TConstantSymbolState& ConstantSymbols() {
  static TConstantSymbolState s;
  return s;
}

// The one form in which symbols are stored and compared: right-aligned, so "8" becomes "   8",
// with the name padded to its width. Code that fills a record for a lookup has to call this, or
// key 1 will not match.
void NormalizeConstantSymbol(TConstantSymbolRecord& r) {
  r.Unused = 0;
  RightAlignField(r.Symbol);
  PadField(r.Name);
}

// Key 1 is the symbol as it stands in the record, so it relies on normalised records. Key 2 is a
// sort key made from the name, and other key numbers give an empty text.
void BuildConstantSymbolKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TConstantSymbolRecord& r = Rec(record);
  if (keyNumber == 1) result = r.Symbol.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.Name.view());
  else result.clear();
}

void DescribeConstantSymbolKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {4, 0, 0, 0};
  keys[2] = {20, 1, 0, 0};
}

// A refused copy returns false before normalising, so the new image is changed further only after
// a successful copy.
bool ConvertConstantSymbolRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kConstantSymbolLength)) return false;
  NormalizeConstantSymbol(*reinterpret_cast<TConstantSymbolRecord*>(newImage));
  return true;
}

// The key count, the key builder and the key descriptions must agree: a third key would need a
// change in each of them.
void SetupConstantSymbolFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Konstantní symboly"_kam);
  c.fileName = shell::GetFileName(kConstantSymbolFileCode);
  c.keyCount = 2;
  c.recordLength = kConstantSymbolLength;
  c.keyBuilder = BuildConstantSymbolKey;
  c.describeKeys = DescribeConstantSymbolKeys;
  c.markCounter = OnSymbolMarked;
  c.markCounterReset = OnSymbolSelectionCleared;
  c.printHeader = PrintSymbolHeader;
  c.printLine = PrintSymbolLine;
  c.convert = ConvertConstantSymbolRecord;
  c.rowFilter = SymbolContainsSearchText;
  c.dbfImport = ImportConstantSymbolsDbf;
  c.dbfExport = ExportConstantSymbolsDbf;
  c.accessCommand = kConstantSymbolCommand;
  codelists::SetupCodeListFile(file, c);
}

void OpenConstantSymbolFile() { partners::OpenListFile(ConstantSymbols(), SetupConstantSymbolFile); }
void CloseConstantSymbolFile() { partners::CloseListFile(ConstantSymbols()); }
bool IsConstantSymbolFileOpen() { return partners::IsListFileOpen(ConstantSymbols()); }

// With the file open, the next free number by key 1 is offered; with it closed, the symbol stays
// blank. Normalising comes last so that the offered number is aligned too.
void InitNewConstantSymbolRecord() {
  TConstantSymbolState& s = ConstantSymbols();
  s.Record = TConstantSymbolRecord{};
  if (IsConstantSymbolFileOpen()) {
    s.Record.Symbol = Cut(exchange::NextFreeNumber(s.File, 1), 4);
    s.File->UpdateMode = 0;
  }
  NormalizeConstantSymbol(s.Record);
}

// A symbol not found gives 20 blanks, the width of a name, so columns built from the result keep
// their place. A hit is read from the shared Record, so a caller must not count on its earlier
// contents.
std::string GetConstantSymbolName(std::string_view symbol) {
  const bool found = partners::LookUpIntoBuffer(ConstantSymbols(), 1, [&](TConstantSymbolRecord& r) {
    r.Symbol = Cut(symbol, 4);
    NormalizeConstantSymbol(r);
  });
  return found ? ConstantSymbols().Record.Name.str() : std::string(20, ' ');
}

// The first callback empties the record before setting the symbol, so no name from an earlier
// record is left while the code is looked up. The others turn a record into field text and open
// the list or the form.
bool ValidateConstantSymbol(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TConstantSymbolState& s = ConstantSymbols();
  return ui::LookupCodeValue(
      s.File, RecordBytes(s.Record),
      [](std::string_view value, uint8_t* record) {
        auto& r = *reinterpret_cast<TConstantSymbolRecord*>(record);
        r = TConstantSymbolRecord{};
        r.Symbol = Cut(value, 4);
        NormalizeConstantSymbol(r);
      },
      [](std::string& text, const uint8_t* record) { text = Rec(record).Symbol.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseConstantSymbols(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditConstantSymbol(list, dialog, existing); },
      field, code, message);
}

void ImportConstantSymbolsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "KSYMB.DBF", "KS", "9999", ReadSymbolFromDbf, DefineSymbolDbfFields);
}

void ExportConstantSymbolsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "KSYMB.DBF", "KS", "9999", DefineSymbolDbfFields, WriteSymbolToDbf);
}

// Both orders give rows of equal width: two blanks, then 4 and 20 characters in either order with
// a blank between, 27 in all. ConstantSymbolListHeader sets its titles to the same columns, "KS"
// over the last two places of the symbol.
std::string ConstantSymbolListRow(const TConstantSymbolRecord& r, int order) {
  if (order == 2) return "  " + r.Name.str() + " " + r.Symbol.str();
  return "  " + r.Symbol.str() + " " + r.Name.str();
}

std::string ConstantSymbolListHeader(int order) {
  if (order == 2) return std::string("  NÁZEV SYMBOLU          KS "_kam);
  return std::string("    KS NÁZEV SYMBOLU        "_kam);
}

// A file that is null or not open returns true at once, without a list. The mark count starts at
// zero in each run.
bool BrowseConstantSymbols(recfile::TRecordFile* file, bool selectMode) {
  TConstantSymbolState& s = ConstantSymbols();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenSymbolForm;
  b.left = 24, b.top = 3, b.right = 57, b.bottom = 20;
  b.rowText = [](const uint8_t* r, int order) { return ConstantSymbolListRow(Rec(r), order); };
  b.heading = [](int order) { return ConstantSymbolListHeader(order); };
  b.currentRecord = ReadSymbolForList;
  b.searchForm = BuildSymbolSearchField;
  b.searchKey = BuildSymbolSearchKey;
  b.newRecord = InitNewConstantSymbolRecord;
  b.sort = SwitchSymbolOrder;
  // The same counter that OnSymbolMarked changes; it lies in the static state, so the pointer
  // stays valid.
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  return codelists::BrowseCodeList(file, selectMode, b, RecordBytes(s.Saved), RecordBytes(s.Record));
}

// The file must not be null, as it is used here without a check. Saved and Record are the same
// buffers the browse list works with.
uint8_t EditConstantSymbol(recfile::TRecordFile* file, bool dialog, bool existing) {
  TConstantSymbolState& s = ConstantSymbols();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, InitNewConstantSymbolRecord, OpenSymbolForm, RecordBytes(s.Saved),
                            RecordBytes(s.Record));
}

void RunConstantSymbolsCommand() { BrowseConstantSymbols(ConstantSymbols().File, false); }

}  // namespace orb::bank
