/*
 * Keeps the code list of performances: file setup, lookup by code, printing, DBF exchange, the
 * browse and form, and the check of a performance code in an entry field. One static state,
 * reached through PerformanceList(), holds the file, the Record and Saved buffers and the count of
 * marked rows. SetupPerformanceFile registers the callbacks through which printing, marking and
 * exchange reach this code. On screen, LoadForm copies Record into gForm and
 * CompletePerformanceField writes it back. Lookups read into the same Record, so a caller must not
 * expect its contents to survive them.
 */
#include "codelists/screens/performances.h"

#include <cstdio>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "shell/users/access_rights.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

const TPerformanceRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPerformanceRecord*>(p); }
// Reduces the file's key to the two known orders: 1 is by number, anything else, a null file
// included, counts as 2, by name.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 1 ? 1 : 2; }

// Called for each change of a mark; it keeps the running count and shows it straight away.
void OnPerformanceMarked(bool marked) {
  TPerformanceListState& s = PerformanceList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnPerformanceSelectionReset() { PerformanceList().MarkCount = 0; }

}  // namespace

// The state is created on the first call and is the same object for all callers, so references and
// pointers to its members stay valid until the program ends.
TPerformanceListState& PerformanceList() {
  static TPerformanceListState s;
  return s;
}

// Describes the list to the common setup: two keys, starting in order 2, by name, with captions
// taken from dimension 4. The callbacks must match the record layout and length given here.
void SetupPerformanceFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(4));
  c.fileName = shell::GetFileName(kPerformanceFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kPerformanceRecordLength;
  c.keyBuilder = BuildPerformanceKey;
  c.describeKeys = DescribePerformanceKeys;
  c.markCounter = OnPerformanceMarked;
  c.markCounterReset = OnPerformanceSelectionReset;
  c.printHeader = PrintPerformanceListHeader;
  c.printLine = PrintPerformanceListLine;
  c.convert = ConvertPerformanceRecord;
  c.dbfImport = ImportPerformanceDbf;
  c.dbfExport = ExportPerformanceDbf;
  c.accessCommand = kPerformanceAccessCommand;
  SetupCodeListFile(file, c);
}

void OpenPerformanceList() { OpenDimensionList(PerformanceList(), SetupPerformanceFile); }
void ClosePerformanceList() { CloseDimensionList(PerformanceList()); }
bool IsPerformanceListOpen() { return IsListFileOpen(PerformanceList().File); }

// Looks the code up after right-aligning it to four places, so "12" finds "  12". The name is
// always 20 characters wide, blanks when the list is closed or the code is not found. The search
// goes through the shared Record and replaces what was in it.
bool FindPerformanceName(std::string_view code, std::string& name) {
  TPerformanceListState& s = PerformanceList();
  name.assign(20, ' ');
  if (!IsPerformanceListOpen()) return false;
  s.Record = TPerformanceRecord{};
  s.Record.CisVykon = common::RightAlignNumberOrZero(Cut(code, 4), 4);
  if (!ReadListRecordByCode(s.File, s.RecordBytes())) return false;
  name = Pad(s.Record.NazVykon.view(), 20);
  return true;
}

// The result of the search can be ignored, because a failed one leaves 20 blanks in the name.
std::string GetPerformanceName(std::string_view code) {
  std::string name;
  FindPerformanceName(code, name);
  return name;
}

// Prepares an empty record for a new entry. The update mode is reset only if a file exists, so the
// call also works before the list is opened.
void ClearPerformanceRecord() {
  TPerformanceListState& s = PerformanceList();
  s.Record = TPerformanceRecord{};
  s.Record.CisVykon = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void SetPerformanceLookupKey(std::string_view value, uint8_t* record) {
  ClearPerformanceRecord();
  auto& r = *reinterpret_cast<TPerformanceRecord*>(record);
  // The clearing above touches only the shared Record. When the caller passes another buffer, the
  // cleared record is copied there first, so no old fields remain beside the new code.
  if (record != PerformanceList().RecordBytes()) r = PerformanceList().Record;
  r.CisVykon = common::RightAlignNumberOrZero(value, 4);
}

std::string FormatPerformanceRow(const TPerformanceRecord& r, int order) {
  if (order == 1) return "  " + Pad(r.CisVykon.view(), 4) + "  " + Pad(r.NazVykon.view(), 20);
  return " " + Pad(r.NazVykon.view(), 20) + "    " + Pad(r.CisVykon.view(), 4);
}

// In the name order the heading fits FormatPerformanceRow: 6 characters and 18 blanks put the
// number caption on columns 25 to 29, ending with the four digits on 26 to 29. Change both
// together.
std::string PerformanceHeading(int order) {
  if (order == 1) return std::string(" ČÍSLO  NÁZEV"_kam);
  return std::string(" NÁZEV"_kam) + std::string(18, ' ') + std::string("ČÍSLO"_kam);
}

// Any key other than 1 switches to 1. The key text is rebuilt from the current record, since text
// made for the other order would not match the new index.
void TogglePerformanceOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  BuildPerformanceKey(file->CurrentKeyText, PerformanceList().RecordBytes(), file->CurrentKey);
}

void PrintPerformanceListHeader() {
  const recfile::TRecordFile* file = PerformanceList().File;
  common::PrintPageHeaderNarrow(file != nullptr ? file->Description : std::string(), "", "");
}

// Prints one row with the columns in the order of the current key, with narrower gaps than on
// screen. It returns true for every record.
bool PrintPerformanceListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  if (CurrentOrder(file) == 1)
    common::WriteReportLine(" " + Pad(r.CisVykon.view(), 4) + " " + Pad(r.NazVykon.view(), 20));
  else common::WriteReportLine("   " + Pad(r.NazVykon.view(), 20) + " " + Pad(r.CisVykon.view(), 4));
  return true;
}

// ---- The form -------------------------------------------------------------------

namespace {

// The values the entry fields work on: both texts, and the coefficient in the same number type as
// in the record.
struct TPerformanceForm {
  std::string code, name;
  TReal48 koef{};
};
// The search has its own copy, so typing a search text does not disturb the record shown in the
// form.
TPerformanceForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  gForm.code = r.CisVykon.str();
  gForm.name = r.NazVykon.str();
  gForm.koef = r.Koef;
}

void ShowPerformanceFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number - 1;
  ShowFormFieldHint(s, n == 0 ? std::string("Číslo"_kam) : n == 1 ? std::string("Název"_kam) : std::string());
}

// Runs after a field is left. Only a kept value reaches the record, while the screen is redrawn in
// either case.
void CompletePerformanceField(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  if (FieldValueKept() && s.current != nullptr) {
    TPerformanceRecord& r = PerformanceList().Record;
    const int n = s.current->number - 1;
    // The code left in the form is a code: "   0" when empty.
    if (n == 0) gForm.code = common::RightAlignNumberOrZero(gForm.code, 4);
    if (n == 1) gForm.name = Pad(gForm.name, 20);
    // All three values are stored whichever field was left; the other two still hold what was
    // loaded or entered before.
    r.CisVykon = Cut(gForm.code, 4);
    r.NazVykon = Cut(gForm.name, 20);
    r.Koef = gForm.koef;
  }
  ui::DrawEntryScreen(s);
}

void BuildPerformanceEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                                 const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + GetPerformanceCaption() + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Číslo : "_kam, 1, 2, "9999", 1, 12, 4, 1, nullptr, gForm.code);
  // In the separate dialog the number, the field just added, is protected; in the pane it can be
  // typed.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, " Název : "_kam, 2, 2, std::string(20, 'X'), 2, 12, 20, 2, nullptr, gForm.name);
  ui::AddRealField(*s, " Koef. : ", 3, 2, common::AmountEntryPicture(), 3, 12, 0, 0, 0, 2, gForm.koef);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowPerformanceFieldHint;
  s->postEdit = CompletePerformanceField;
  // OpenPerformanceForm looks at this pointer and does nothing while it is set, so a second form
  // is not opened over the first.
  table->Form = s;
  LoadForm(nullptr, PerformanceList().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenPerformanceForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The height moves the top edge of the pane: 4 gives row 14. A height above 8 is set to 0,
    // which gives row 18, while the bottom stays at row 21.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildPerformanceEntryScreen(table, 22, 18 - int(table->WindowHeight), 58, 21, ui::ColorSets().FormColors, true);
  } else {
    BuildPerformanceEntryScreen(table, 22, 9, 58, 12, ui::ColorSets().DialogColors, false);
  }
}

// Passes the form loading along as a callback, so that the pane can show the record read into the
// shared buffer.
void ReadPerformanceForList(int32_t number) {
  TPerformanceListState& s = PerformanceList();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] { LoadForm(nullptr, s.RecordBytes()); });
}

void BuildPerformanceSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Both record buffers are emptied, as the search key may be built from either of them.
  PerformanceList().Record = TPerformanceRecord{};
  PerformanceList().Saved = TPerformanceRecord{};
  gSearch = TPerformanceForm{};
  if (CurrentOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(20, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "9999", 2, 11, 4, 0, nullptr, gSearch.code);
}

// The typed texts go into Record, and both buffers are normalised before the key is built from the
// one that which selects.
void BuildPerformanceSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TPerformanceListState& s = PerformanceList();
  s.Record.NazVykon = Cut(gSearch.name, 20);
  s.Record.CisVykon = Cut(gSearch.code, 4);
  NormalizePerformanceRecord(s.Record);
  NormalizePerformanceRecord(s.Saved);
  key.clear();
  BuildPerformanceKey(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), CurrentOrder(table));
  // For names the padded key is replaced by one from the trimmed text, so that the beginning of a
  // name is enough to search by.
  if (CurrentOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.name));
}

}  // namespace

bool BrowsePerformanceList(recfile::TRecordFile* file, bool selectMode) {
  TPerformanceListState& s = PerformanceList();
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TPerformanceForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenPerformanceForm;
  b.left = 22, b.top = 4, b.right = 58, b.bottom = 17;
  // Rows and heading reduce the order in the same way, so the captions stand over their own
  // columns.
  b.rowText = [](const uint8_t* r, int order) { return FormatPerformanceRow(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return PerformanceHeading(order == 1 ? 1 : 2); };
  b.currentRecord = ReadPerformanceForList;
  b.searchForm = BuildPerformanceSearchField;
  b.searchKey = BuildPerformanceSearchKey;
  b.newRecord = ClearPerformanceRecord;
  b.sort = TogglePerformanceOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, s.SavedBytes(), s.RecordBytes());
}

uint8_t EditPerformanceRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TPerformanceListState& s = PerformanceList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearPerformanceRecord, OpenPerformanceForm, s.SavedBytes(),
                            s.RecordBytes());
}

// Checks in two stages: the code must first pass the common lookup, then be allowed for the
// current cost centre. The second stage applies only when limiting is on, the setting is not zero
// and the code is neither blank nor zero.
bool ValidateLinkedPerformanceCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const uint8_t on = shell::InstallationRecord().PovinyVykon;
  if (DimensionCheckSkipped(on)) return true;
  TPerformanceListState& s = PerformanceList();
  TDimensionLookup l;
  l.file = s.File;
  l.record = s.RecordBytes();
  l.setKey = SetPerformanceLookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) { text = Rec(record).CisVykon.str(); };
  l.pick = [](recfile::TRecordFile* list, bool select) { return BrowsePerformanceList(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) {
    return EditPerformanceRecord(list, dialog, existing);
  };
  if (!LookupDimensionCode(l, field, code, message)) return false;
  const std::string value = common::TrimText(field.text);
  if (!CostCentreLimit().Limited || on == 0 || common::IsBlankOrZero(value)) return true;
  if (CostCentreAllowsPerformance(value)) return true;
  // The centre named in the question is the one in the cost-centre list's Record, so that record
  // has to be the centre of the entry being checked.
  const TCostCentreRecord& centre = CostCentreList().Record;
  // Only a user with full access to the cost centres is offered to add the performance; others get
  // the message directly.
  if (shell::GetAccessRight(kCostCentreAccessCommand) == shell::atFullAccess) {
    const std::string performance = common::RightAlignNumberOrZero(Cut(value, 4), 4);
    std::string performanceName;
    FindPerformanceName(performance, performanceName);
    const std::string question = BoxedLineHook("Dotaz") + GetDimensionCaption(4) + " [" + performance + "] " +
                                 std::string("není u položky "_kam) + GetDimensionCaption(3) + " [" +
                                 centre.CisStred.str() + "] povolen.~" + std::string("Zařadit "_kam) +
                                 GetDimensionCaption(4) + " [" + performance + " " + common::TrimText(performanceName) +
                                 "]~~" + std::string("k položce "_kam) + GetDimensionCaption(3) + " [" +
                                 centre.CisStred.str() + " " + common::TrimText(centre.NazStred.view()) + "]?";
    if (QuestionHook(question)) AddAllowedPerformance(performance);
    // The permission is asked again instead of trusting the answer, so a refusal, or an addition
    // that had no effect, ends in the message below.
    if (CostCentreAllowsPerformance(performance)) return true;
  }
  code = 4;
  message = CapitalizeFirst(GetDimensionCaption(4)) + std::string(" není pro položku "_kam) + GetDimensionCaption(3) +
            " povolen.";
  return false;
}

// Gives five decimals, padded on the left to ten characters: 1.5 becomes "   1.50000". Values up
// to 9999.99999 fit in that width.
std::string FormatCoefficient(double value) {
  char b[32];
  std::snprintf(b, sizeof b, "%10.5f", value);
  return b;
}

void DefinePerformanceDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
  dbf.DbfAddField("NAZVYKON", 'C', 20, 0);
  // The text carries the five decimals; the field's decimal count stays 0,
  // since readers take it as the high byte of a character field's length.
  dbf.DbfAddField("KOEF", 'C', 10, 0);
}

// The coefficient is read as text up to the first character that is not part of a number; empty
// text gives 0. Normalising comes last, when all fields are filled.
void ReadPerformanceFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TPerformanceRecord*>(record);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  r.NazVykon = Cut(dbf.DbfGetFieldText("NAZVYKON"), 20);
  r.Koef = std::strtod(common::TrimText(dbf.DbfGetFieldText("KOEF")).c_str(), nullptr);
  NormalizePerformanceRecord(r);
}

void WritePerformanceToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
  dbf.DbfSetFieldText("NAZVYKON", r.NazVykon.view());
  // The same ten-character form that the KOEF field is defined for is written here, so definition,
  // writing and reading have to change together.
  dbf.DbfSetFieldText("KOEF", FormatCoefficient(r.Koef.ToDouble()));
}

void ImportPerformanceDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "VYKON.DBF", GetDimensionPlural(4), "9999", ReadPerformanceFromDbf);
}

void ExportPerformanceDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "VYKON.DBF", GetDimensionPlural(4), "9999", DefinePerformanceDbfFields,
                        WritePerformanceToDbf);
}

// Opens the browse for maintenance, not for choosing, so its result is not used.
void RunPerformanceListCommand() { BrowsePerformanceList(PerformanceList().File, false); }

}  // namespace orb::codelists
