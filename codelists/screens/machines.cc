/*
 * Keeps the machine code list: opens and closes its record file, browses, edits and prints it,
 * checks machine numbers typed in entry fields and exchanges records with DBF files. MachineList()
 * holds the state that these functions share, with Record as the working buffer and Saved as the
 * second buffer handed to the browse and the edit. SetupMachineFile attaches the key, print, mark
 * and DBF functions to the file. In a form, data goes from Record through LoadForm to gForm, and
 * through StoreForm back to Record. Lookups and name queries overwrite Record, so nothing should
 * be kept there across such a call.
 */
#include "codelists/screens/machines.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres.h"
#include "codelists/screens/performances.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ui/lists/record_form.h"
#include "common/report_hooks.h"
#include "ui/kit/status_line.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

// Records travel to and from the file functions as raw bytes, so the layout of TMachineRecord has
// to agree with the stored record and kMachineRecordLength.
uint8_t* Bytes(TMachineRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMachineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMachineRecord*>(p); }

// Order 1 is by number and order 2 by name; a null file or any key other than 1 counts as order 2.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 1 ? 1 : 2; }

bool CostCentresOn() { return shell::InstallationRecord().PovinyStred != 0; }
bool PerformancesOn() { return shell::InstallationRecord().PovinyVykon != 0; }
bool MachinesOn() { return shell::InstallationRecord().PovinyStroj != 0; }

// Attached to the file as its mark counter. The count is changed before it is shown, so the screen
// gets the new total.
void OnMachineMarked(bool marked) {
  TMachineListState& s = MachineList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}

void OnMachineSelectionReset() { MachineList().MarkCount = 0; }

}  // namespace

// Centres a caption between stars in exactly width characters; one that is too long is cut
// instead.
std::string StarCaption(int level, size_t width) {
  std::string c = " " + common::TrimText(CapitalizeFirst(GetDimensionCaption(level))) + " ";
  if (c.size() >= width) return c.substr(0, width);
  // An odd remainder goes to the right: a caption of 8 characters with its blanks, in width 25,
  // leaves 17 stars, 8 before it and 9 after.
  const size_t left = (width - c.size()) / 2;
  return std::string(left, '*') + c + std::string(width - c.size() - left, '*');
}

// The state is built on the first call and lives until the program ends, so pointers into it, such
// as the one to MarkCount given to the browse, stay valid.
TMachineListState& MachineList() {
  static TMachineListState s;
  return s;
}

// Describes the file but does not open it. The two keys are those BuildMachineKey makes, number as
// 1 and name as 2, and the list starts by name.
void SetupMachineFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(6));
  c.fileName = shell::GetFileName(kMachineFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kMachineRecordLength;
  c.keyBuilder = BuildMachineKey;
  c.describeKeys = DescribeMachineKeys;
  c.markCounter = OnMachineMarked;
  c.markCounterReset = OnMachineSelectionReset;
  c.printHeader = PrintMachineListHeader;
  c.printLine = PrintMachineListLine;
  c.convert = ConvertMachineRecord;
  c.dbfImport = ImportMachineDbf;
  c.dbfExport = ExportMachineDbf;
  c.accessCommand = kMachineAccessCommand;
  SetupCodeListFile(file, c);
}

// A file object may exist without being open, so the magic value is tested as well as the pointer.
bool IsMachineListOpen() {
  const TMachineListState& s = MachineList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Calling it again while the list is open changes nothing, so the buffers keep their contents
// then.
void OpenMachineList() {
  TMachineListState& s = MachineList();
  if (IsMachineListOpen()) return;
  // An object left over from a file that is not open is disposed of first, since SetupMachineFile
  // prepares the pointer anew.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TMachineRecord{};
  s.Saved = TMachineRecord{};
  SetupMachineFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  // Runs after the file is open, because the import works on that file; the setup function goes
  // along as an argument.
  if (shell::UsesYearlyCompanyCodeLists()) ImportFromPreviousYear(s.File, SetupMachineFile);
}

// Does nothing when there is no file object. An open file is closed before its object is disposed
// of, and both buffers are blanked.
void CloseMachineList() {
  TMachineListState& s = MachineList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TMachineRecord{};
  s.Saved = TMachineRecord{};
}

// Returns 20 characters in each case: the padded name, or blanks when the file is not allocated or
// the number is not found. The search goes through the shared Record and replaces its contents.
std::string GetMachineName(std::string_view number) {
  TMachineListState& s = MachineList();
  std::string result(20, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TMachineRecord{};
  s.Record.CisStroj = common::RightAlignNumberOrZero(Cut(number, 4), 4);
  // A number that is not found is an ordinary outcome here, so the engine status is reset and the
  // miss does not pass for an error later.
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.NazStroj.view(), 20);
  else recfile::ResetEngineStatus();
  return result;
}

// Gives an empty record with its three codes at "0" rather than blank, and takes the file out of
// any update mode.
void ClearMachineRecord() {
  TMachineListState& s = MachineList();
  s.Record = TMachineRecord{};
  s.Record.CisStroj = "0";
  s.Record.CisStred = "0";
  s.Record.CisVykon = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Prepares a search by number. The caller's buffer starts as a cleared record, so that nothing of
// an earlier machine remains beside the new number.
void SetMachineLookupKey(std::string_view value, uint8_t* record) {
  ClearMachineRecord();
  auto& r = *reinterpret_cast<TMachineRecord*>(record);
  // ClearMachineRecord works on the shared buffer; any other buffer needs a copy of the result.
  // The number is set afterwards and so lands in the buffer the caller passed.
  if (record != Bytes(MachineList().Record)) r = MachineList().Record;
  r.CisStroj = common::RightAlignNumberOrZero(value, 4);
}

std::string MachineLookupKeyText(const uint8_t* record) { return Rec(record).CisStroj.str(); }

// The columns match MachineListHeaderText. In order 1 the name starts after 2 + 4 + 3 = 9
// characters, the same place as in the heading, so the two have to change together.
std::string FormatMachineListLine(const TMachineRecord& r, int order) {
  if (order == 1) return "  " + r.CisStroj.str() + "   " + Pad(r.NazStroj.view(), 20);
  return " " + Pad(r.NazStroj.view(), 20) + "   " + r.CisStroj.str();
}

std::string MachineListHeaderText(int order) {
  if (order == 1) return std::string(" ČÍSLO   NÁZEV"_kam);
  return std::string(" NÁZEV                 ČÍSLO"_kam);
}

// Key 1 becomes 2, and any other value becomes 1.
void ToggleMachineOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text is rebuilt from the record in the buffer after the switch, so that it belongs to
  // the new order and still points at the same machine.
  BuildMachineKey(file->CurrentKeyText, Bytes(MachineList().Record), file->CurrentKey);
}

// The widths follow the printed line: 25 + 7 + 27 + 19 = 78 characters precede the last caption. A
// line has 25 for the machine and 48 for a five-character cost centre with its name, then 5
// blanks, so the performance starts after 78 too.
void PrintDimensionListHeader(std::string_view title, int level) {
  common::PrintPageHeaderWide(title, "", "");
  common::WriteReportLine(StarCaption(level, 25) + std::string(7, ' ') + StarCaption(3, 27) + std::string(19, ' ') +
                          StarCaption(4, 25));
}

// Each part is added only when the installation uses that dimension and the code has a name. A
// centre part takes 5 blanks, the code, 3 for the dash and 35 for the name.
std::string LinkedNamesColumns(std::string_view centre, std::string_view performance) {
  std::string columns, name;
  if (CostCentresOn() && FindCostCentreName(centre, name))
    columns += std::string(5, ' ') + std::string(centre) + " - " + Pad(name, 35);
  if (PerformancesOn() && FindPerformanceName(performance, name))
    columns += std::string(5, ' ') + std::string(performance) + " - " + Pad(name, 20);
  return columns;
}

void PrintMachineListHeader() {
  const recfile::TRecordFile* file = MachineList().File;
  PrintDimensionListHeader(file != nullptr ? file->Description : std::string(), 6);
}

// The number and name change places with the current order but fill 4 + 1 + 20 = 25 characters
// either way, which keeps the linked columns in place.
bool PrintMachineListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  std::string line = CurrentOrder(file) == 1 ? r.CisStroj.str() + " " + Pad(r.NazStroj.view(), 20)
                                             : Pad(r.NazStroj.view(), 20) + " " + r.CisStroj.str();
  common::WriteReportLine(line + LinkedNamesColumns(r.CisStred.str(), r.CisVykon.str()));
  return true;
}

// ---- The form -------------------------------------------------------------------

namespace {

// Text copies of the record's fields for the entry screen. The two linked names are for display
// and are not stored in the machine record.
struct TMachineForm {
  std::string number, name, costCentre, costCentreName, performance, performanceName;
};
// The entry fields are bound to these strings and the screen stays in use after the function that
// builds it returns, so they cannot be locals.
TMachineForm gForm, gSearch;

void LookUpNames(const TMachineRecord& r) {
  LookUpLinkedNames(r.CisStred.view(), r.CisVykon.view(), gForm.costCentreName, gForm.performanceName, 35);
}

// Also set as the file's PrepareForm, hence the first parameter that is not used. The linked names
// are looked up again, so they follow the codes in the record.
void LoadForm(void*, uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  gForm.number = r.CisStroj.str();
  gForm.name = r.NazStroj.str();
  gForm.costCentre = r.CisStred.str();
  gForm.performance = r.CisVykon.str();
  LookUpNames(r);
}

// Writes the four editable values into the shared Record, each cut to its field width, and
// normalizes them last, when all are in place.
void StoreForm() {
  TMachineRecord& r = MachineList().Record;
  r.CisStroj = Cut(gForm.number, 4);
  r.NazStroj = Cut(gForm.name, 20);
  r.CisStred = Cut(gForm.costCentre, 5);
  r.CisVykon = Cut(gForm.performance, 4);
  NormalizeMachineRecord(r);
}

// Runs before a field is edited. Fields 2 and 3, the centre's code and name, share one hint, and
// so do 4 and 5; the numbers come from the order in which BuildMachineEntryScreen adds the fields.
void ShowMachineFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;  // fields are numbered from 0
  std::string hint;
  if (n == 0) hint = std::string("Číslo"_kam);
  else if (n == 1) hint = std::string("Název"_kam);
  else if (n == 2 || n == 3) hint = CapitalizeFirst(GetDimensionCaption(3));
  else hint = CapitalizeFirst(GetDimensionCaption(4));
  MessageLineHook(hint);
  // A highlight colour of 0 means none is set, and the inverted prompt colour serves instead.
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

// Runs after a field is edited and first takes back the highlight that ShowMachineFieldHint set.
void CompleteMachineField(ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  // On cancel or on leaving without storing, Record keeps its old values. Otherwise the form is
  // stored and loaded back, which shows the normalized codes and the names that belong to them.
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm();
    LoadForm(nullptr, Bytes(MachineList().Record));
  }
  ui::DrawEntryScreen(s);
}

// PromptWidth is a shared variable, so it is set right before each prompt is requested.
std::string DimensionPromptOf(int level) {
  PromptWidth = 12;
  return GetDimensionPrompt(level);
}

void BuildMachineEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                             const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + GetMachineCaption() + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // A default for the fields added from here on; it is switched off again below so that it does
  // not carry over to other screens.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, DimensionPromptOf(6), 1, 1, "9999", 1, 15, 4, 1, nullptr, gForm.number);
  // The number can be typed in the pane but is protected in the dialog. The call relies on s->last
  // being the field just added.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 1, 1, std::string(20, 'X'), 1, 23, 20, 2, nullptr, gForm.name);
  ui::AddStringField(*s, DimensionPromptOf(3), 2, 1, "99999", 2, 15, 5, 17, ValidateCostCentreCode, gForm.costCentre);
  if (!CostCentresOn()) ui::SetFieldProtection(*s, s->last->number, true);
  // The picture holds the 35 characters that LookUpNames asks for, but 20 columns are shown: the
  // window from 18 to 62 has 45, too few for 35 starting at column 23.
  ui::AddStringField(*s, "", 2, 1, std::string(35, 'X'), 2, 23, 20, 2, nullptr, gForm.costCentreName);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, DimensionPromptOf(4), 3, 1, "9999", 3, 15, 4, 18, ValidateLinkedPerformanceCode,
                     gForm.performance);
  if (!PerformancesOn()) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 3, 1, std::string(20, 'X'), 3, 23, 20, 2, nullptr, gForm.performanceName);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowMachineFieldHint;
  s->postEdit = CompleteMachineField;
  table->Form = s;
  // The strings are filled before the first drawing, so the form opens with the values of the
  // current record.
  LoadForm(nullptr, Bytes(MachineList().Record));
  ui::DrawEntryScreen(*s);
}

// At the start of the browse the form below the list; for a record added
// from a lookup, a dialog.
void OpenMachineForm(recfile::TRecordFile* table, bool paneMode) {
  // A form that is already attached to the table is kept.
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The form's top is 18 less the window height: 3 gives 15 and 8 gives 10. A height above 8 is
    // set to 0, which puts the top at 18.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildMachineEntryScreen(table, 18, 18 - int(table->WindowHeight), 62, 22, ui::ColorSets().FormColors, true);
  } else {
    BuildMachineEntryScreen(table, 18, 9, 62, 13, ui::ColorSets().DialogColors, false);
  }
}

// As the browse moves to a record, it is read into Record and the callback refreshes the form
// strings from it.
void ReadMachineForList(int32_t number) {
  TMachineListState& s = MachineList();
  ReadListRecordForForm(s.File, Bytes(s.Record), number,
                        [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(MachineList().Record)); });
}

// Offers one field, for the name or the number according to the current order. Both buffers and
// the search strings are blanked first, so an earlier search leaves nothing behind.
void BuildMachineSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  MachineList().Record = TMachineRecord{};
  MachineList().Saved = TMachineRecord{};
  gSearch = TMachineForm{};
  if (CurrentOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, "!" + std::string(19, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "9999", 2, 11, 4, 0, nullptr, gSearch.number);
}

// Builds the key from Record when which is 0 and from Saved otherwise. In name order the result is
// then replaced by a sort key of the typed text, so typing "SOU" searches by three characters, not
// by twenty.
void BuildMachineSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TMachineListState& s = MachineList();
  s.Record.NazStroj = Cut(gSearch.name, 20);
  s.Record.CisStroj = Cut(gSearch.number, 4);
  for (TMachineRecord* r : {&s.Record, &s.Saved}) {
    r->NazStroj = Pad(r->NazStroj.view(), 20);
    r->CisStroj = common::RightAlignNumberOrZero(r->CisStroj.view(), 4);
  }
  key.clear();
  BuildMachineKey(key, Bytes(which == 0 ? s.Record : s.Saved), CurrentOrder(table));
  // The name is searched by its beginning: the padding is not part of it.
  if (CurrentOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.name));
}

}  // namespace

// Returns true at once when the file is missing or not open, the same result as when nothing was
// chosen.
bool BrowseMachineList(recfile::TRecordFile* file, bool selectMode) {
  TMachineListState& s = MachineList();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  gForm = TMachineForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenMachineForm;
  // The list ends at row 17, just above the form's top of 18 for a window height of 0.
  b.left = 18, b.top = 5, b.right = 62, b.bottom = 17;
  b.rowText = [](const uint8_t* r, int order) { return FormatMachineListLine(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return MachineListHeaderText(order == 1 ? 1 : 2); };
  b.currentRecord = ReadMachineForList;
  b.searchForm = BuildMachineSearchField;
  b.searchKey = BuildMachineSearchKey;
  b.newRecord = ClearMachineRecord;
  b.sort = ToggleMachineOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

// The file must not be null, as its PrepareForm is set without a test. ClearMachineRecord serves
// for a new record and OpenMachineForm for the form.
uint8_t EditMachineRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TMachineListState& s = MachineList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearMachineRecord, OpenMachineForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

bool ValidateMachineCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // The check is dropped only when both hold: the setting is not 0 and machines are switched off.
  // With machines on, or with the setting at 0, the number is still looked up.
  if (shell::InstallationRecord().ZakazKontrolyUctovani != 0 && !MachinesOn()) return true;
  // An empty field that need not be filled is accepted as it is.
  if ((field.options & ui::efoRequired) == 0 && common::TrimText(field.text).empty()) return true;
  TMachineListState& s = MachineList();
  // Needs the list to be open already. The callbacks let the lookup set the key, read the number
  // back, show the list for a choice, or edit a record.
  return ui::LookupCodeValue(
      s.File, Bytes(s.Record), SetMachineLookupKey,
      [](std::string& text, const uint8_t* record) { text = MachineLookupKeyText(record); },
      [](recfile::TRecordFile* list, bool select) { return BrowseMachineList(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditMachineRecord(list, dialog, existing); },
      field, code, message);
}

// Gives an empty text for an index outside 0 to 3. The names are the same as in the three
// functions below and have to stay so.
std::string MachineDbfFieldName(int n) {
  static constexpr std::string_view kNames[4] = {"CISSTROJ", "NAZSTROJ", "CISSTRED", "CISVYKON"};
  return n >= 0 && n < 4 ? std::string(kNames[n]) : std::string();
}

// The widths equal those of the record, 4, 20, 5 and 4, so exported values fit without being cut.
void DefineMachineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISSTROJ", 'N', 4, 0);
  dbf.DbfAddField("NAZSTROJ", 'C', 20, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
}

// DBF texts may be aligned differently from stored ones, so the record is normalized once all four
// fields are in.
void ReadMachineFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TMachineRecord*>(record);
  r.CisStroj = Cut(dbf.DbfGetFieldText("CISSTROJ"), 4);
  r.NazStroj = Cut(dbf.DbfGetFieldText("NAZSTROJ"), 20);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  NormalizeMachineRecord(r);
}

void WriteMachineToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISSTROJ", r.CisStroj.view());
  dbf.DbfSetFieldText("NAZSTROJ", r.NazStroj.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
}

// Reads the same STROJ.DBF that ExportMachineDbf writes, so an exported list can be brought back
// in.
void ImportMachineDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "STROJ.DBF", GetDimensionPlural(6), "9999", ReadMachineFromDbf);
}

void ExportMachineDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "STROJ.DBF", GetDimensionPlural(6), "9999", DefineMachineDbfFields, WriteMachineToDbf);
}

// The result is dropped because nothing is chosen with select mode off. If the list is not open,
// the browse returns at once.
void RunMachineListCommand() { BrowseMachineList(MachineList().File, false); }

}  // namespace orb::codelists
