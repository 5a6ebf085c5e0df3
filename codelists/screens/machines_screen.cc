/*
 * Runs the machine list on screen: the browse with its form pane, the dialog for single records
 * and the check of a machine number in an entry field. BrowseMachineList and EditMachineRecord set
 * up callbacks and leave the loop to the common list code, which calls back to open the form, read
 * records and build search keys. Values pass between the shared MachineList().Record and the
 * strings in gForm, by LoadForm one way and StoreForm the other. The browse needs an open file,
 * while ValidateMachineCode arranges for that itself.
 */
#include "codelists/core/machines.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/performances.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/performances_screen.h"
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

// These casts let the typed record pass through interfaces that take plain bytes; the buffer has
// to hold a whole TMachineRecord.
uint8_t* Bytes(TMachineRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMachineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMachineRecord*>(p); }

}  // namespace

// ---- The form -------------------------------------------------------------------

namespace {

// The form's working texts, all as strings so that entry fields can edit them; costCentreName and
// performanceName are looked up, not stored.
struct TMachineForm {
  std::string number, name, costCentre, costCentreName, performance, performanceName;
};
// Separate sets for the form and the search, so typing a search text does not disturb the values
// shown in the form pane.
TMachineForm gForm, gSearch;

void LookUpNames(const TMachineRecord& r) {
  LookUpLinkedNames(r.CisStred.view(), r.CisVykon.view(), gForm.costCentreName, gForm.performanceName, 35);
}

// Copies the record to the form strings without drawing; callers that need the screen refreshed
// draw it afterwards.
void LoadForm(void*, uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  gForm.number = r.CisStroj.str();
  gForm.name = r.NazStroj.str();
  gForm.costCentre = r.CisStred.str();
  gForm.performance = r.CisVykon.str();
  LookUpNames(r);
}

// Reads gForm, not the screen, and leaves the looked-up names out. The limits 4, 20, 5 and 4 are
// the widths of the entry fields.
void StoreForm() {
  TMachineRecord& r = MachineList().Record;
  r.CisStroj = Cut(gForm.number, 4);
  r.NazStroj = Cut(gForm.name, 20);
  r.CisStred = Cut(gForm.costCentre, 5);
  r.CisVykon = Cut(gForm.performance, 4);
  NormalizeMachineRecord(r);
}

// Does nothing without a current field. The order of tests follows the field numbers: 0 number, 1
// name, 2 and 3 cost centre, the rest performance.
void ShowMachineFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;  // fields are numbered from 0
  std::string hint;
  if (n == 0) hint = std::string("Číslo"_kam);
  else if (n == 1) hint = std::string("Název"_kam);
  else if (n == 2 || n == 3) hint = CapitalizeFirst(GetDimensionCaption(3));
  else hint = CapitalizeFirst(GetDimensionCaption(4));
  MessageLineHook(hint);
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  // The changed prompt stays until CompleteMachineField puts promptColor back, so the two
  // functions belong together as preEdit and postEdit.
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

void CompleteMachineField(ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  // Storing is skipped for these two commands, which leaves the record as it was before the field
  // was edited.
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    StoreForm();
    // Loading back what was just stored shows a changed code in normalized form, together with its
    // new name.
    LoadForm(nullptr, Bytes(MachineList().Record));
  }
  ui::DrawEntryScreen(s);
}

// Sets the common width of 12 first; with the brackets and column 15 for the codes, the three
// prompts line up.
std::string DimensionPromptOf(int level) {
  PromptWidth = 12;
  return GetDimensionPrompt(level);
}

// Field numbers follow the order of the AddStringField calls. ShowMachineFieldHint depends on
// them, so a field inserted here shifts the hints.
void BuildMachineEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                             const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + GetMachineCaption() + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, DimensionPromptOf(6), 1, 1, "9999", 1, 15, 4, 1, nullptr, gForm.number);
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 1, 1, std::string(20, 'X'), 1, 23, 20, 2, nullptr, gForm.name);
  ui::AddStringField(*s, DimensionPromptOf(3), 2, 1, "99999", 2, 15, 5, 17, ValidateCostCentreCode, gForm.costCentre);
  // When the installation does not use cost centres, the code stays visible but cannot be changed;
  // the performance field below works the same way.
  if (!CostCentresOn()) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 2, 1, std::string(35, 'X'), 2, 23, 20, 2, nullptr, gForm.costCentreName);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, DimensionPromptOf(4), 3, 1, "9999", 3, 15, 4, 18, ValidateLinkedPerformanceCode,
                     gForm.performance);
  if (!PerformancesOn()) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 3, 1, std::string(20, 'X'), 3, 23, 20, 2, nullptr, gForm.performanceName);
  ui::SetFieldProtection(*s, s->last->number, true);
  // Put back because the default applies to fields added later, on whatever screen.
  ui::SetDefaultRequired(false);
  s->preEdit = ShowMachineFieldHint;
  s->postEdit = CompleteMachineField;
  // Attaching the screen makes OpenMachineForm return early next time, so the form is built once.
  table->Form = s;
  LoadForm(nullptr, Bytes(MachineList().Record));
  ui::DrawEntryScreen(*s);
}

// At the start of the browse the form below the list; for a record added
// from a lookup, a dialog.
void OpenMachineForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    // Heights up to 8 are kept and raise the top of the form, 5 giving 13; a larger one falls back
    // to 0 and a top of 18.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildMachineEntryScreen(table, 18, 18 - int(table->WindowHeight), 62, 22, ui::ColorSets().FormColors, true);
  } else {
    BuildMachineEntryScreen(table, 18, 9, 62, 13, ui::ColorSets().DialogColors, false);
  }
}

// The callback captures nothing and therefore fetches the shared record again through
// MachineList().
void ReadMachineForList(int32_t number) {
  TMachineListState& s = MachineList();
  ReadListRecordForForm(s.File, Bytes(s.Record), number,
                        [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(MachineList().Record)); });
}

// The field offered depends on the order at this moment, and BuildMachineSearchKey asks for the
// order again when it makes the key.
void BuildMachineSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  MachineList().Record = TMachineRecord{};
  MachineList().Saved = TMachineRecord{};
  gSearch = TMachineForm{};
  if (DimensionListOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, "!" + std::string(19, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "9999", 2, 11, 4, 0, nullptr, gSearch.number);
}

void BuildMachineSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TMachineListState& s = MachineList();
  s.Record.NazStroj = Cut(gSearch.name, 20);
  s.Record.CisStroj = Cut(gSearch.number, 4);
  // Both buffers get the padded name and aligned number, because either may be the source of the
  // key.
  for (TMachineRecord* r : {&s.Record, &s.Saved}) {
    r->NazStroj = Pad(r->NazStroj.view(), 20);
    r->CisStroj = common::RightAlignNumberOrZero(r->CisStroj.view(), 4);
  }
  key.clear();
  // In number order this key is final. In name order it is replaced below, and which then makes no
  // difference.
  BuildMachineKey(key, Bytes(which == 0 ? s.Record : s.Saved), DimensionListOrder(table));
  // The name is searched by its beginning: the padding is not part of it.
  if (DimensionListOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.name));
}

}  // namespace

// The form strings and the mark count are cleared before the loop starts, so each browse begins
// with no marks counted.
bool BrowseMachineList(recfile::TRecordFile* file, bool selectMode) {
  TMachineListState& s = MachineList();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  gForm = TMachineForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenMachineForm;
  b.left = 18, b.top = 5, b.right = 62, b.bottom = 17;
  // Any order but 1 is treated as order 2, here and in the heading, so rows and heading agree.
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

// Returns the result of EditRecordForm unchanged. PrepareForm is set here too, as an edit may
// start without a browse before it.
uint8_t EditMachineRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TMachineListState& s = MachineList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearMachineRecord, OpenMachineForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

// Two cases are accepted without touching the file: checking switched off while machines are not
// used, and an optional field left blank. Whatever remains is looked up in the list.
bool ValidateMachineCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (shell::InstallationRecord().ZakazKontrolyUctovani != 0 && !MachinesOn()) return true;
  // An empty field that need not be filled is accepted as it is.
  if ((field.options & ui::efoRequired) == 0 && common::TrimText(field.text).empty()) return true;
  // The object is named so that it lasts until the function returns, which covers the lookup. It
  // has to come before s.File is read, since opening the list sets that pointer.
  const TListOpenForCheck open(IsMachineListOpen, OpenMachineList, CloseMachineList);
  TMachineListState& s = MachineList();
  return ui::LookupCodeValue(
      s.File, Bytes(s.Record), SetMachineLookupKey,
      [](std::string& text, const uint8_t* record) { text = MachineLookupKeyText(record); },
      [](recfile::TRecordFile* list, bool select) { return BrowseMachineList(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditMachineRecord(list, dialog, existing); },
      field, code, message);
}

// Select mode is off, so the browse's result carries no choice and is ignored.
void RunMachineListCommand() { BrowseMachineList(MachineList().File, false); }

}  // namespace orb::codelists
