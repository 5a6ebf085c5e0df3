/*
 * Provides the browse, the entry form and the field check for performances, on top of the list
 * functions of the core header. The list state from PerformanceList() is shared with those
 * functions: its Record feeds the form through LoadForm, and CompletePerformanceField writes the
 * form back. The browse and the edit command set PrepareForm first and then pass the callbacks to
 * the common routines. The field check opens the lists it needs before looking anything up, and
 * may end by adding the performance to the cost centre's permitted ones.
 */
#include "codelists/core/performances.h"

#include <cstdio>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/performances_screen.h"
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

}  // namespace

// ---- The form -------------------------------------------------------------------

namespace {

// Working copy of one record for the entry fields; editing changes this copy, and the record
// follows when a field is completed.
struct TPerformanceForm {
  std::string code, name;
  TReal48 koef{};
};
TPerformanceForm gForm, gSearch;

// Takes its values from the bytes passed in, so it serves as the PrepareForm callback as well as
// for direct calls. The first argument is not used.
void LoadForm(void*, uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  gForm.code = r.CisVykon.str();
  gForm.name = r.NazVykon.str();
  gForm.koef = r.Koef;
}

void ShowPerformanceFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // Field numbers start at 1, the tests below at 0. The third field, the coefficient, gets an
  // empty hint.
  const int n = s.current->number - 1;
  ShowFormFieldHint(s, n == 0 ? std::string("Číslo"_kam) : n == 1 ? std::string("Název"_kam) : std::string());
}

void CompletePerformanceField(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  if (FieldValueKept() && s.current != nullptr) {
    TPerformanceRecord& r = PerformanceList().Record;
    const int n = s.current->number - 1;
    // The code left in the form is a code: "   0" when empty.
    if (n == 0) gForm.code = common::RightAlignNumberOrZero(gForm.code, 4);
    if (n == 1) gForm.name = Pad(gForm.name, 20);
    r.CisVykon = Cut(gForm.code, 4);
    r.NazVykon = Cut(gForm.name, 20);
    r.Koef = gForm.koef;
  }
  // The redraw stands outside the condition, so the fields are also repainted after a value that
  // was not kept.
  ui::DrawEntryScreen(s);
}

void BuildPerformanceEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                                 const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + GetPerformanceCaption() + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Číslo : "_kam, 1, 2, "9999", 1, 12, 4, 1, nullptr, gForm.code);
  // The protection is applied through the last added field, so this line has to follow directly
  // after the number field.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, " Název : "_kam, 2, 2, std::string(20, 'X'), 2, 12, 20, 2, nullptr, gForm.name);
  ui::AddRealField(*s, " Koef. : ", 3, 2, common::AmountEntryPicture(), 3, 12, 0, 0, 0, 2, gForm.koef);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowPerformanceFieldHint;
  s->postEdit = CompletePerformanceField;
  table->Form = s;
  // Loading has to wait until now: the fields show gForm, and drawing below would otherwise
  // present the values of an earlier record.
  LoadForm(nullptr, PerformanceList().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenPerformanceForm(recfile::TRecordFile* table, bool paneMode) {
  // A form already open is kept, so repeated calls from the browse neither rebuild it nor lose it.
  if (table->Form != nullptr) return;
  if (paneMode) {
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    // The top edge rises with the window height, from row 18 at height 0 to row 10 at height 8;
    // the bottom row is fixed.
    BuildPerformanceEntryScreen(table, 22, 18 - int(table->WindowHeight), 58, 21, ui::ColorSets().FormColors, true);
  } else {
    BuildPerformanceEntryScreen(table, 22, 9, 58, 12, ui::ColorSets().DialogColors, false);
  }
}

void ReadPerformanceForList(int32_t number) {
  TPerformanceListState& s = PerformanceList();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] { LoadForm(nullptr, s.RecordBytes()); });
}

// Offers one field only, name or number, to suit the current order. The text not offered stays
// empty in gSearch.
void BuildPerformanceSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  PerformanceList().Record = TPerformanceRecord{};
  PerformanceList().Saved = TPerformanceRecord{};
  gSearch = TPerformanceForm{};
  if (DimensionListOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(20, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "9999", 2, 11, 4, 0, nullptr, gSearch.code);
}

// Builds the key from Record when which is 0, otherwise from Saved, after both have been
// normalised like stored records.
void BuildPerformanceSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TPerformanceListState& s = PerformanceList();
  s.Record.NazVykon = Cut(gSearch.name, 20);
  s.Record.CisVykon = Cut(gSearch.code, 4);
  NormalizePerformanceRecord(s.Record);
  NormalizePerformanceRecord(s.Saved);
  key.clear();
  BuildPerformanceKey(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), DimensionListOrder(table));
  // The name key is made again from the trimmed text, because trailing blanks would keep a partial
  // name from matching longer ones.
  if (DimensionListOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearch.name));
}

}  // namespace

// A file that is not open ends the browse with true before the form or the count is touched.
// Otherwise the form starts empty and the marks are counted from zero.
bool BrowsePerformanceList(recfile::TRecordFile* file, bool selectMode) {
  TPerformanceListState& s = PerformanceList();
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TPerformanceForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenPerformanceForm;
  b.left = 22, b.top = 4, b.right = 58, b.bottom = 17;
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

// The same form serves new and existing records; ClearPerformanceRecord is passed along to prepare
// an empty one.
uint8_t EditPerformanceRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TPerformanceListState& s = PerformanceList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearPerformanceRecord, OpenPerformanceForm, s.SavedBytes(),
                            s.RecordBytes());
}

// Returns true when the code may stay in the field. On refusal by the cost centre it sets code to
// 4 and fills the message; when the lookup itself refuses, both are left as the lookup set them.
bool ValidateLinkedPerformanceCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const uint8_t on = shell::InstallationRecord().PovinyVykon;
  if (DimensionCheckSkipped(on)) return true;
  // Both lists are opened before any pointer is taken from the state, since l.file copies the file
  // pointer. The two objects last until the function returns, because the permission test and the
  // question after the lookup still need the centres.
  const TListOpenForCheck open(IsPerformanceListOpen, OpenPerformanceList, ClosePerformanceList);
  const TListOpenForCheck centres(IsCostCentreListOpen, OpenCostCentres, CloseCostCentres);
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
  // The text is taken after the lookup has accepted the field, so the permission test works on the
  // value that is going to stay.
  const std::string value = common::TrimText(field.text);
  // Without a limit, with the setting at zero, or with a blank or zero code there is nothing to
  // compare with the centre, and the field passes.
  if (!CostCentreLimit().Limited || on == 0 || common::IsBlankOrZero(value)) return true;
  if (CostCentreAllowsPerformance(value)) return true;
  const TCostCentreRecord& centre = CostCentreList().Record;
  if (shell::GetAccessRight(kCostCentreAccessCommand) == shell::atFullAccess) {
    const std::string performance = common::RightAlignNumberOrZero(Cut(value, 4), 4);
    std::string performanceName;
    // This reads the performance into the shared Record again. The cost-centre record referred to
    // above belongs to another list and is not replaced by it.
    FindPerformanceName(performance, performanceName);
    const std::string question = BoxedLineHook("Dotaz") + GetDimensionCaption(4) + " [" + performance + "] " +
                                 std::string("není u položky "_kam) + GetDimensionCaption(3) + " [" +
                                 centre.CisStred.str() + "] povolen.~" + std::string("Zařadit "_kam) +
                                 GetDimensionCaption(4) + " [" + performance + " " + common::TrimText(performanceName) +
                                 "]~~" + std::string("k položce "_kam) + GetDimensionCaption(3) + " [" +
                                 centre.CisStred.str() + " " + common::TrimText(centre.NazStred.view()) + "]?";
    if (QuestionHook(question)) AddAllowedPerformance(performance);
    // Only a repeated test lets the field pass, so answering no leads on to the refusal below.
    if (CostCentreAllowsPerformance(performance)) return true;
  }
  code = 4;
  message = CapitalizeFirst(GetDimensionCaption(4)) + std::string(" není pro položku "_kam) + GetDimensionCaption(3) +
            " povolen.";
  return false;
}

void RunPerformanceListCommand() { BrowsePerformanceList(PerformanceList().File, false); }

}  // namespace orb::codelists
