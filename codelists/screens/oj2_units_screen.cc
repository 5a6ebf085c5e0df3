/*
 * Shows the OJ2 units in a browse, edits a unit in a form and checks a number typed into a field
 * of another screen. All three work on the record buffers of Oj2List(), and the form's fields edit
 * the strings of gForm. After a field whose value is kept, StoreForm writes the strings to the
 * record and LoadForm reads them back, so the screen shows the normalised values. The browse and
 * the edit install LoadForm in the file before any form opens. The check needs the list open
 * before it takes the file from it.
 */
#include "codelists/core/oj2_units.h"

#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/machines.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

const TOj2Record& Rec(const uint8_t* p) { return *reinterpret_cast<const TOj2Record*>(p); }

}  // namespace

// ---- The form -------------------------------------------------------------------

namespace {

struct TOj2Form {
  std::string number, name;
  TLinkedDimensionFields linked;
};
TOj2Form gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TOj2Record& r = Rec(record);
  gForm.number = r.CisOj2.str();
  gForm.name = r.NazOj2.str();
  gForm.linked.centre = r.CisStred.str();
  gForm.linked.performance = r.CisVykon.str();
  // The unit stores only the numbers of its cost centre and performance; their names are looked up
  // on each load, so they follow the linked lists.
  LookUpLinkedNames(r.CisStred.view(), r.CisVykon.view(), gForm.linked.centreName, gForm.linked.performanceName, 35);
}

// Cuts the texts to the record's widths of 6, 30, 5 and 4 characters. Normalising comes last so
// that it works on the new values.
void StoreForm() {
  TOj2Record& r = Oj2List().Record;
  r.CisOj2 = Cut(gForm.number, 6);
  r.NazOj2 = Cut(gForm.name, 30);
  r.CisStred = Cut(gForm.linked.centre, 5);
  r.CisVykon = Cut(gForm.linked.performance, 4);
  NormalizeOj2Record(r);
}

void ShowOj2FieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number - 1;
  ShowFormFieldHint(s, n == 0   ? std::string("Číslo"_kam)
                       : n == 1 ? std::string("Název"_kam)
                                : LinkedDimensionFieldHint(n, gForm.linked.centre));
}

void CompleteOj2Field(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  // If the value is not kept, the record stays untouched and the screen is only drawn again.
  if (FieldValueKept()) {
    if (s.current != nullptr) LeaveLinkedDimensionField(s.current->number - 1);
    StoreForm();
    // Reads the record back because storing may have cut or normalised the texts and the linked
    // names may have changed.
    LoadForm(nullptr, Oj2List().RecordBytes());
  }
  ui::DrawEntryScreen(s);
}

void BuildOj2EntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                         const ui::TDialogColors& colours) {
  // The title and the number's prompt come from the caption of dimension level 8, so they change
  // with the configured name.
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + CapitalizeFirst(GetDimensionCaption(8)) + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, DimensionPromptOfWidth(8, 12), 1, 1, "999999", 1, 15, 6, 0, nullptr, gForm.number);
  ui::AddStringField(*s, "", 1, 1, std::string(30, 'X'), 1, 23, 30, 0, nullptr, gForm.name);
  AddLinkedDimensionFields(*s, gForm.linked, 30);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowOj2FieldHint;
  s->postEdit = CompleteOj2Field;
  // From here on OpenOj2Form sees the form as open and does not build a second one.
  table->Form = s;
  LoadForm(nullptr, Oj2List().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenOj2Form(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The height moves the form's top up from row 18 while the bottom stays at 22: height 3 gives
    // row 15. A height above 8 is reset to 0 in the table itself, which gives row 18.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildOj2EntryScreen(table, 13, 18 - int(table->WindowHeight), 67, 22, ui::ColorSets().FormColors);
  } else {
    BuildOj2EntryScreen(table, 13, 9, 67, 13, ui::ColorSets().DialogColors);
  }
}

void ReadOj2ForList(int32_t number) {
  TOj2ListState& s = Oj2List();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] { LoadForm(nullptr, s.RecordBytes()); });
}

void BuildOj2SearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  Oj2List().Record = TOj2Record{};
  Oj2List().Saved = TOj2Record{};
  gSearch = TOj2Form{};
  // Order 2 searches by name, any other by number. The text not asked for stays empty from the
  // reset above.
  if (DimensionListOrder(table) == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(30, 'X'), 2, 13, 30, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "999999", 2, 11, 6, 0, nullptr, gSearch.number);
}

void BuildOj2SearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TOj2ListState& s = Oj2List();
  s.Record.NazOj2 = Cut(gSearch.name, 30);
  s.Record.CisOj2 = Cut(gSearch.number, 6);
  // Both records get the padded name and the aligned number, so either one can give a key of the
  // index's shape.
  for (TOj2Record* r : {&s.Record, &s.Saved}) {
    r->NazOj2 = Pad(r->NazOj2.view(), 30);
    r->CisOj2 = common::RightAlignNumberOrZero(r->CisOj2.view(), 6);
  }
  key.clear();
  BuildOj2Key(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), DimensionListOrder(table));
  // In name order the key is only the typed text, upper-cased and without padding: "sto" gives
  // "STO" and not a name filled up to 30 characters. It replaces the key built above.
  if (DimensionListOrder(table) == 2) key = common::KamUpCaseText(common::TrimText(gSearch.name));
}

}  // namespace

bool BrowseOj2List(recfile::TRecordFile* file, bool selectMode) {
  TOj2ListState& s = Oj2List();
  // A closed file ends the browse at once with true, before any shared state is changed.
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TOj2Form{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenOj2Form;
  b.left = 13, b.top = 5, b.right = 67, b.bottom = 17;
  b.rowText = [](const uint8_t* r, int order) { return FormatOj2Row(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return Oj2Heading(order == 1 ? 1 : 2); };
  b.currentRecord = ReadOj2ForList;
  b.searchForm = BuildOj2SearchField;
  b.searchKey = BuildOj2SearchKey;
  b.newRecord = ClearOj2Record;
  b.sort = ToggleOj2Order;
  b.markCount = &s.MarkCount;
  b.frameText = SelectedRecordsText;
  return BrowseCodeList(file, selectMode, b, s.SavedBytes(), s.RecordBytes());
}

uint8_t EditOj2Record(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TOj2ListState& s = Oj2List();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearOj2Record, OpenOj2Form, s.SavedBytes(),
                            s.RecordBytes());
}

bool ValidateOj2Code(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Depends on the installation's setting for this dimension. When the check is skipped, any text
  // passes and the list is not even opened.
  if (DimensionCheckSkipped(shell::InstallationRecord().PovinyOJ2)) return true;
  // Must precede the use of s.File and last until the lookup returns, because picking and editing
  // work on the open list.
  const TListOpenForCheck open(IsOj2ListOpen, OpenOj2List, CloseOj2List);
  TOj2ListState& s = Oj2List();
  TDimensionLookup l;
  l.file = s.File;
  l.record = s.RecordBytes();
  l.setKey = SetOj2LookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) { text = Rec(record).CisOj2.str(); };
  l.pick = [](recfile::TRecordFile* list, bool select) { return BrowseOj2List(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditOj2Record(list, dialog, existing); };
  return LookupDimensionCode(l, field, code, message);
}

void RunOj2ListCommand() { BrowseOj2List(Oj2List().File, false); }

}  // namespace orb::codelists
