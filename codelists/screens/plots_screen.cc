/*
 * Shows the plots in a browse with an entry form and checks plot codes typed into other screens.
 * Data goes from the record held by PlotList() into the text buffer gForm, which the entry fields
 * edit, and back into the record after a field whose value was kept. The performance names take a
 * path of their own: they are looked up into the list state's Names, and LoadForm copies them from
 * there, so Names must be refreshed before LoadForm runs. The form buffers are file-wide, so they
 * serve one plot form at a time.
 */
#include "codelists/core/plots.h"

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/core/performances.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

// Reads the bytes in place without a copy, so the reference is good only as long as the buffer
// behind it.
const TPlotRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPlotRecord*>(p); }

}  // namespace

void ClearPlotBrowseFilter() {
  // Both limits go together: the plot limit here and the cost-centre filter that ShowPlotFieldHint
  // sets for a performance slot.
  PlotPerformanceLimit() = false;
  ClearCostCentreBrowseFilter();
}

// ---- The form -------------------------------------------------------------------

namespace {

// The texts behind the entry fields. centreName and names are for display: StoreForm does not
// write them to the record.
struct TPlotForm {
  std::string code, name, centre, centreName;
  std::string slots[kPlotPerformanceSlots];
  std::string names[kPlotPerformanceSlots];
};
// The search has its own buffer, so typing a search text leaves the form's texts alone.
TPlotForm gForm, gSearch;

// The names buffer from the record: the performance names of the slots.
void LookUpPlotNames(const TPlotRecord& r) {
  TPlotListState& s = PlotList();
  for (int i = 0; i < kPlotPerformanceSlots; ++i) {
    std::string name;
    // A slot gets an empty name when performances are off, when its code is blank or zero, or when
    // the code is not found.
    if (!PerformancesOn() || common::IsBlankOrZero(r.Vykon[i].view()) || !FindPerformanceName(r.Vykon[i].view(), name))
      name.clear();
    s.Names[i] = Pad(name, 20);
  }
}

// The centre's name is looked up on each call, but the slot names come from Names as they stand;
// whoever changes a slot has to update Names first.
void LoadForm(void*, uint8_t* record) {
  const TPlotRecord& r = Rec(record);
  gForm.code = r.CisPozem.str();
  gForm.name = r.NazPozem.str();
  gForm.centre = r.CisStred.str();
  if (!CostCentresOn() || !FindCostCentreName(r.CisStred.view(), gForm.centreName)) gForm.centreName.clear();
  for (int i = 0; i < kPlotPerformanceSlots; ++i) {
    gForm.slots[i] = r.Vykon[i].str();
    gForm.names[i] = PlotList().Names[i].str();
  }
}

// Texts are cut to the record's widths, then the whole record is normalised. The record can
// therefore differ from what was typed, which is why CompletePlotField loads the form again
// afterwards.
void StoreForm() {
  TPlotRecord& r = PlotList().Record;
  r.CisPozem = Cut(gForm.code, 5);
  r.NazPozem = Cut(gForm.name, 20);
  r.CisStred = Cut(gForm.centre, 5);
  for (int i = 0; i < kPlotPerformanceSlots; ++i) r.Vykon[i] = Cut(gForm.slots[i], 4);
  NormalizePlotRecord(r);
}

void ShowPlotFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // n counts the fields from 0 in the order BuildPlotEntryScreen adds them: 0 code, 1 name, 2 and
  // 3 the cost centre and its name, 4 the first performance slot.
  const int n = s.current->number - 1;
  std::string hint;
  if (n == 0) hint = std::string("Číslo"_kam);
  else if (n == 1) hint = std::string("Název"_kam);
  else if (n == 2 || n == 3) hint = CapitalizeFirst(GetDimensionCaption(3));
  else if (n >= 4 && n < 4 + kPlotPerformanceSlots) {
    hint = CapitalizeFirst(GetDimensionCaption(4));
    // The centre is taken from the record, not from gForm; CompletePlotField stores each kept
    // field, so a centre entered just before already counts here.
    SetCostCentreBrowseFilter(PlotList().Record.CisStred.view());
  }
  ShowFormFieldHint(s, hint);
}

void CompletePlotField(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  // When the value is not kept, the record stays as it was and the screen is only redrawn.
  if (FieldValueKept() && s.current != nullptr) {
    const int n = s.current->number - 1;
    StoreForm();
    if (n >= 4 && n < 4 + kPlotPerformanceSlots && PerformancesOn()) {
      // Ends the filter that ShowPlotFieldHint set for this slot.
      ClearCostCentreBrowseFilter();
      const int i = n - 4;
      std::string name;
      if (!FindPerformanceName(PlotList().Record.Vykon[i].view(), name)) name.clear();
      // Only the slot just left needs a new name: n = 6 is slot index 2, the third one. LoadForm
      // below carries it to the screen.
      PlotList().Names[i] = Pad(name, 20);
    }
    LoadForm(nullptr, PlotList().RecordBytes());
  }
  ui::DrawEntryScreen(s);
}

// The order of the AddStringField calls fixes the field numbers that the two hooks calculate with.
// A field inserted before the slots shifts them, and the tests on n must follow.
void BuildPlotEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours,
                          bool paneMode) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + GetPlotCaption() + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, DimensionPromptOfWidth(7, 12), 1, 1, "99999", 1, 15, 5, 1, nullptr, gForm.code);
  // s->last is the field just added, so protection has to be set before the next field is added.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 1, 1, std::string(20, 'X'), 1, 24, 20, 2, nullptr, gForm.name);
  // The plot's cost centre stays editable even while cost centres are off.
  ui::AddStringField(*s, DimensionPromptOfWidth(3, 12), 2, 1, "99999", 2, 15, 5, 1, ValidateCostCentreCode,
                     gForm.centre);
  ui::AddStringField(*s, "", 2, 1, std::string(35, 'X'), 2, 24, 20, 2, nullptr, gForm.centreName);
  ui::SetFieldProtection(*s, s->last->number, true);
  const std::string prompt = DimensionPromptOfWidth(4, 8);
  for (int i = 0; i < kPlotPerformanceSlots; ++i) {
    std::string number = std::to_string(i + 1);
    // Slot numbers are brought to two characters so that the prompts line up: 1 becomes \" 1\", 10
    // stays.
    if (number.size() < 2) number.insert(0, 1, ' ');
    ui::AddStringField(*s, number + "." + prompt + " ", i + 3, 2, "9999", i + 3, 16, 4, 1,
                       ValidateLinkedPerformanceCode, gForm.slots[i]);
  }
  // The names are added in a second loop so that the slots keep consecutive numbers; mixed into
  // the first loop they would break the slot index n - 4.
  for (int i = 0; i < kPlotPerformanceSlots; ++i) {
    ui::AddStringField(*s, "", i + 3, 2, std::string(20, 'X'), i + 3, 24, 20, 0, nullptr, gForm.names[i]);
    ui::SetFieldProtection(*s, s->last->number, true);
  }
  // The default is not tied to a screen, so it is set back before other fields are built.
  ui::SetDefaultRequired(false);
  PromptWidth = 12;
  s->preEdit = ShowPlotFieldHint;
  s->postEdit = CompletePlotField;
  table->Form = s;
  // Fills the buffers before the first drawing.
  LoadForm(nullptr, PlotList().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenPlotForm(recfile::TRecordFile* table, bool paneMode) {
  // A table that already has its form keeps it.
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The pane grows upwards from the fixed bottom row 22: height 3 puts the top at 16 - 3 = 13,
    // and a height above 8 counts as 0.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildPlotEntryScreen(table, 17, 16 - int(table->WindowHeight), 63, 22, ui::ColorSets().FormColors, true);
  } else {
    BuildPlotEntryScreen(table, 17, 9, 63, 22, ui::ColorSets().DialogColors, false);
  }
}

void ReadPlotForList(int32_t number) {
  TPlotListState& s = PlotList();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] {
    // The names must come first, because LoadForm copies them from the list state.
    LookUpPlotNames(s.Record);
    LoadForm(nullptr, s.RecordBytes());
  });
}

void BuildPlotSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Both record buffers are emptied so that nothing of the last plot shown gets into the search
  // key.
  PlotList().Record = TPlotRecord{};
  PlotList().Saved = TPlotRecord{};
  gSearch = TPlotForm{};
  if (DimensionListOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(20, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "99999", 2, 11, 5, 0, nullptr, gSearch.code);
}

void BuildPlotSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TPlotListState& s = PlotList();
  s.Record.NazPozem = Cut(gSearch.name, 20);
  s.Record.CisPozem = Cut(gSearch.code, 5);
  NormalizePlotRecord(s.Record);  // the record buffer only
  key.clear();
  // which selects the buffer: 0 the current record, which has just received the typed texts,
  // otherwise the saved one.
  BuildPlotKey(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), DimensionListOrder(table));
  // In name order the key is replaced by the trimmed text in upper case, without the padding of a
  // full-width name.
  if (DimensionListOrder(table) == 2) key = common::KamUpCaseText(common::TrimText(gSearch.name));
}

}  // namespace

bool BrowsePlotList(recfile::TRecordFile* file, bool selectMode) {
  TPlotListState& s = PlotList();
  // A list that is not open shows nothing, yet the result is true.
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TPlotForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenPlotForm;
  b.left = 17, b.top = 3, b.right = 63, b.bottom = 15;
  // Any order other than 1 uses layout 2, for the rows and for the heading alike, so the columns
  // stay under their titles.
  b.rowText = [](const uint8_t* r, int order) { return FormatPlotRow(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return PlotHeading(order == 1 ? 1 : 2); };
  b.currentRecord = ReadPlotForList;
  b.searchForm = BuildPlotSearchField;
  b.searchKey = BuildPlotSearchKey;
  b.newRecord = ClearPlotRecord;
  b.sort = TogglePlotOrder;
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  return BrowseCodeList(file, selectMode, b, s.SavedBytes(), s.RecordBytes());
}

uint8_t EditPlotRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TPlotListState& s = PlotList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearPlotRecord, OpenPlotForm, s.SavedBytes(),
                            s.RecordBytes());
}

bool ValidatePlotCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (DimensionCheckSkipped(shell::InstallationRecord().PovinyPozem)) return true;
  // Stands before the list's file is taken below and lives to the end of the function, so it
  // covers the whole lookup.
  const TListOpenForCheck open(IsPlotListOpen, OpenPlotList, ClosePlotList);
  TPlotListState& s = PlotList();
  TDimensionLookup l;
  l.file = s.File;
  l.record = s.RecordBytes();
  l.setKey = SetPlotLookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) { text = Rec(record).CisPozem.str(); };
  l.pick = [](recfile::TRecordFile* list, bool select) { return BrowsePlotList(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) {
    return EditPlotRecord(list, dialog, existing);
  };
  return LookupDimensionCode(l, field, code, message);
}

void RunPlotListCommand() { BrowsePlotList(PlotList().File, false); }

}  // namespace orb::codelists
