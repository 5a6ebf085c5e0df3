/*
 * Browses, edits and searches the cost centres, checks a cost-centre field of another form, and
 * limits the performance list to one centre. The form works on gForm: LoadForm fills it from the
 * record buffer, and StoreForm writes it back and normalises the record. Browse, search, field
 * check and limit share the one Record buffer in CostCentreList(), so its contents must not be
 * expected to survive a call to another of them. The limit is switched on when the linked
 * performance field is entered and has to be taken off when it is left.
 */
#include "codelists/core/cost_centres.h"

#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/core/performances.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

// Reads the bytes in place without copying, so the pointer must lead to a whole record and the
// reference lasts only as long as that buffer.
const TCostCentreRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCostCentreRecord*>(p); }

}  // namespace

// Limits the performance browse to what the given centre allows. The centre is read into the
// shared Record, and the browse filter then asks FilterAllowedPerformances about each record
// number. If cost centres are off, their list is closed or the code is not found, the function
// returns before touching the filter, so the browse stays as it was.
void SetCostCentreBrowseFilter(std::string_view code) {
  if (!CostCentresOn()) return;
  TCostCentreListState& s = CostCentreList();
  if (!IsCostCentreListOpen()) return;
  s.Record.CisStred = common::RightAlignNumberOrZero(Cut(code, 5), 5);
  int32_t number = 0;
  if (!recfile::ReadRecordByMainKeyRef(s.File, s.RecordBytes(), number)) {
    // An unknown centre is an ordinary case here, so the failed read must not leave its error in
    // the engine status for the next operation.
    recfile::ResetEngineStatus();
    return;
  }
  s.File->CurrentRecord = number;
  ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t record, const std::string&) {
    return FilterAllowedPerformances(record);
  });
  CostCentreLimit().Limited = true;
  ui::BrowseLoopState.BrowseStartStandard = false;
}

// Undoes the three settings of SetCostCentreBrowseFilter. It can also be called when no limit was
// set, as it simply restores the standard state.
void ClearCostCentreBrowseFilter() {
  CostCentreLimit().Limited = false;
  ui::UseStandardBrowseFilter();
  ui::BrowseLoopState.BrowseStartStandard = true;
}

// Adds four fields in a fixed order: centre, its name, performance, its name. The hint and leave
// functions below know the centre as field 2 and the performance as field 4, so a form must add
// exactly one field before this call. The name fields are for display and stay protected; a code
// field is protected when its list is switched off.
void AddLinkedDimensionFields(ui::TEntryScreen& s, TLinkedDimensionFields& f, int centreNameWidth) {
  ui::AddStringField(s, DimensionPromptOfWidth(3, 12), 2, 1, "99999", 2, 15, 5, 17, ValidateCostCentreCode, f.centre);
  // s.last is the field just added, so the protection has to follow its own AddStringField
  // directly.
  if (!CostCentresOn()) ui::SetFieldProtection(s, s.last->number, true);
  ui::AddStringField(s, "", 2, 1, std::string(35, 'X'), 2, 23, centreNameWidth, 2, nullptr, f.centreName);
  ui::SetFieldProtection(s, s.last->number, true);
  ui::AddStringField(s, DimensionPromptOfWidth(4, 12), 3, 1, "9999", 3, 15, 4, 18, ValidateLinkedPerformanceCode,
                     f.performance);
  if (!PerformancesOn()) ui::SetFieldProtection(s, s.last->number, true);
  ui::AddStringField(s, "", 3, 1, std::string(20, 'X'), 3, 23, 20, 2, nullptr, f.performanceName);
  ui::SetFieldProtection(s, s.last->number, true);
}

// Asking for the hint of field 4 has a side effect: it sets the limit from the centre typed so
// far. LeaveLinkedDimensionField must therefore follow, or later browses would stay limited. Other
// fields get an empty text.
std::string LinkedDimensionFieldHint(int field, std::string_view centre) {
  if (field == 2) return CapitalizeFirst(GetDimensionCaption(3));
  if (field == 4) {
    SetCostCentreBrowseFilter(centre);
    return CapitalizeFirst(GetDimensionCaption(4));
  }
  return std::string();
}

void LeaveLinkedDimensionField(int field) {
  if (field == 4 && PerformancesOn()) ClearCostCentreBrowseFilter();
}

// ---- The form -------------------------------------------------------------------

namespace {

// The record as editable text. The entry fields are built on the members of gForm, which is why it
// lives outside any function. gSearch is separate so that typing a search does not overwrite the
// form.
struct TCostCentreForm {
  std::string code, name;
  std::string slots[kAllowedPerformanceSlots];
};
TCostCentreForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TCostCentreRecord& r = Rec(record);
  gForm.code = r.CisStred.str();
  gForm.name = r.NazStred.str();
  for (int i = 0; i < kAllowedPerformanceSlots; ++i) gForm.slots[i] = r.Vykon[i].str();
}

// Cuts each text to the width of its record field, then normalises the whole record. The buffer
// may therefore differ from what was typed until LoadForm is run again.
void StoreForm() {
  TCostCentreRecord& r = CostCentreList().Record;
  r.CisStred = Cut(gForm.code, 5);
  r.NazStred = Cut(gForm.name, 35);
  for (int i = 0; i < kAllowedPerformanceSlots; ++i) r.Vykon[i] = Cut(gForm.slots[i], 4);
  NormalizeCostCentreRecord(r);
}

void ShowCostCentreFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // Fields count from 1 in the order they were added, so n is 0 for the number, 1 for the name and
  // 2 or more for an allowed performance.
  const int n = s.current->number - 1;
  std::string hint = n == 0   ? std::string("Číslo"_kam)
                     : n == 1 ? std::string("Název"_kam)
                              : std::string("Povolený "_kam) + GetDimensionCaption(4);
  ShowFormFieldHint(s, hint);
}

// A kept value makes the round trip through the record, so the form shows its normalised shape.
// After Esc the record is left alone and only the screen is redrawn.
void CompleteCostCentreField(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  if (FieldValueKept()) {
    StoreForm();
    LoadForm(nullptr, CostCentreList().RecordBytes());
  }
  ui::DrawEntryScreen(s);
}

void BuildCostCentreEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                                const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + CapitalizeFirst(GetDimensionCaption(3)) + " ", colours, 1);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "Číslo :"_kam, 1, 2, "99999", 1, 10, 5, 1, nullptr, gForm.code);
  // In the separate dialog the number is shown but cannot be changed; only the pane below the list
  // lets it be typed.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "Název :"_kam, 2, 2, std::string(35, 'X'), 2, 10, 35, 2, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  // The slots stand nine to a row, five columns apart. Slot 8 is at row 3, column 42; slot 9
  // starts row 4 at column 2.
  for (int i = 0; i < kAllowedPerformanceSlots; ++i) {
    ui::AddStringField(*s, "", 3 + i / 9, 2 + 5 * (i % 9), "9999", 3 + i / 9, 2 + 5 * (i % 9), 4, 0,
                       ValidateLinkedPerformanceCode, gForm.slots[i]);
    if (!PerformancesOn()) ui::SetFieldProtection(*s, s->last->number, true);
  }
  s->preEdit = ShowCostCentreFieldHint;
  s->postEdit = CompleteCostCentreField;
  table->Form = s;
  LoadForm(nullptr, CostCentreList().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenCostCentreForm(recfile::TRecordFile* table, bool paneMode) {
  // A form already open is kept, so calling this again does not build a second screen over it.
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The height moves the top edge up from row 17: a height of 8 gives row 9. A larger one is
    // dropped to 0, which puts the form just below the list, whose bottom is row 16.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildCostCentreEntryScreen(table, 16, 17 - int(table->WindowHeight), 64, 22, ui::ColorSets().FormColors, true);
  } else {
    BuildCostCentreEntryScreen(table, 5, 7, 65, 20, ui::ColorSets().DialogColors, false);
  }
}

void ReadCostCentreForList(int32_t number) {
  TCostCentreListState& s = CostCentreList();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] { LoadForm(nullptr, s.RecordBytes()); });
}

void BuildCostCentreSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  CostCentreList().Record = TCostCentreRecord{};
  CostCentreList().Saved = TCostCentreRecord{};
  gSearch = TCostCentreForm{};
  if (DimensionListOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(35, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "99999", 2, 11, 5, 0, nullptr, gSearch.code);
}

// Builds one end of the search key: which 0 takes Record, any other value takes Saved. Both
// buffers get padded names and right-aligned codes first, because the key has to match the form in
// which records are stored.
void BuildCostCentreSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TCostCentreListState& s = CostCentreList();
  s.Record.NazStred = Cut(gSearch.name, 35);
  s.Record.CisStred = Cut(gSearch.code, 5);
  for (TCostCentreRecord* r : {&s.Record, &s.Saved}) {
    r->NazStred = Pad(r->NazStred.view(), 35);
    r->CisStred = common::RightAlignNumberOrZero(r->CisStred.view(), 5);
  }
  key.clear();
  BuildCostCentreKey(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), DimensionListOrder(table));
  // The name is searched by its beginning: the padding is not part of it.
  if (DimensionListOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.name));
}

}  // namespace

bool BrowseCostCentres(recfile::TRecordFile* file, bool selectMode) {
  TCostCentreListState& s = CostCentreList();
  // With the list closed there is nothing to browse; the call returns true without opening
  // anything.
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TCostCentreForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenCostCentreForm;
  b.left = 16, b.top = 4, b.right = 64, b.bottom = 16;
  // The rows and headings know two orders only, so any order other than 1 is shown as order 2.
  b.rowText = [](const uint8_t* r, int order) { return FormatCostCentreRow(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return CostCentreHeading(order == 1 ? 1 : 2); };
  b.currentRecord = ReadCostCentreForList;
  b.searchForm = BuildCostCentreSearchField;
  b.searchKey = BuildCostCentreSearchKey;
  b.newRecord = ClearCostCentreRecord;
  b.sort = ToggleCostCentreOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, s.SavedBytes(), s.RecordBytes());
}

uint8_t EditCostCentreRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TCostCentreListState& s = CostCentreList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearCostCentreRecord, OpenCostCentreForm, s.SavedBytes(),
                            s.RecordBytes());
}

bool ValidateCostCentreCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (DimensionCheckSkipped(shell::InstallationRecord().PovinyStred)) return true;
  // This must come before the file pointer is taken from s, since opening may be what sets it. The
  // object closes the list again on return, after the lookup has finished, and leaves alone a list
  // that was already open.
  const TListOpenForCheck open(IsCostCentreListOpen, OpenCostCentres, CloseCostCentres);
  TCostCentreListState& s = CostCentreList();
  TDimensionLookup l;
  l.file = s.File;
  l.record = s.RecordBytes();
  l.setKey = SetCostCentreLookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) { text = Rec(record).CisStred.str(); };
  l.pick = [](recfile::TRecordFile* list, bool select) { return BrowseCostCentres(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) {
    return EditCostCentreRecord(list, dialog, existing);
  };
  return LookupDimensionCode(l, field, code, message);
}

void RunCostCentreListCommand() { BrowseCostCentres(CostCentreList().File, false); }

}  // namespace orb::codelists
