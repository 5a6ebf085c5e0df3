/*
 * Lets the user browse, search, edit and pick orders, and checks an order number typed into a
 * field elsewhere. Everything works on the one list state returned by OrderList(): the browse and
 * the edit command pass its Record and Saved buffers to the common list routines, along with
 * callbacks defined here. LoadForm copies a record into the strings of gForm, which the entry
 * fields edit, and leaving a field carries them back through StoreForm. Both entry points set
 * PrepareForm to LoadForm before they start. Searching has its own strings in gSearch and builds
 * its key for the sort order the file has at that moment.
 */
#include "codelists/core/orders.h"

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

const TOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TOrderRecord*>(p); }

}  // namespace

void SelectOrderSortOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  const int chosen = ChooseFromMenu(
      22, 8, std::string(" Klíč třídění "_kam),
      {std::string("1. Číslo zakázky"_kam), std::string("2. Název zakázky"_kam), std::string("3. Popis zakázky"_kam)},
      OrderListOrder(file));
  if (chosen == 0) return;
  file->CurrentKey = uint16_t(chosen);
  // The key text belongs to one index, so it is rebuilt from the current record as soon as the
  // index changes; the old text would be compared against keys of another kind.
  BuildOrderKey(file->CurrentKeyText, OrderList().RecordBytes(), file->CurrentKey);
}

// ---- The form -------------------------------------------------------------------

namespace {

// Holds the editable text of one order. The linked part carries the centre and performance codes
// together with their looked-up names, which StoreForm does not write back.
struct TOrderForm {
  std::string number, name, description;
  TLinkedDimensionFields linked;
};
TOrderForm gForm, gSearch;

// Fills gForm from the given record bytes; the first argument is ignored. The names of the centre
// and performance are not taken from the order, they are looked up from its two codes on each
// load.
void LoadForm(void*, uint8_t* record) {
  const TOrderRecord& r = Rec(record);
  gForm.number = r.CisZakaz.str();
  gForm.name = r.NazZakaz.str();
  gForm.description = r.PopZakaz.str();
  gForm.linked.centre = r.CisStred.str();
  gForm.linked.performance = r.CisVykon.str();
  LookUpLinkedNames(r.CisStred.view(), r.CisVykon.view(), gForm.linked.centreName, gForm.linked.performanceName, 35);
}

// Copies the form back into the shared Record, cutting each text to the width of its record field,
// then normalises the record. Whatever normalising changes is not yet in gForm, so the caller
// loads the form again.
void StoreForm() {
  TOrderRecord& r = OrderList().Record;
  r.CisZakaz = Cut(gForm.number, 4);
  r.NazZakaz = Cut(gForm.name, 20);
  r.PopZakaz = Cut(gForm.description, 80);
  r.CisStred = Cut(gForm.linked.centre, 5);
  r.CisVykon = Cut(gForm.linked.performance, 4);
  NormalizeOrderRecord(r);
}

void ShowOrderFieldHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number - 1;
  ShowFormFieldHint(s, n == 0   ? std::string("Číslo"_kam)
                       : n == 1 ? std::string("Název"_kam)
                                : LinkedDimensionFieldHint(n, gForm.linked.centre));
}

// Runs after a field is left. If the value was not kept, the record stays as it is and only the
// hint is ended and the screen redrawn.
void CompleteOrderField(ui::TEntryScreen& s) {
  EndFormFieldHint(s);
  if (FieldValueKept()) {
    if (s.current != nullptr) LeaveLinkedDimensionField(s.current->number - 1);
    StoreForm();
    // Loading back what was just stored shows the cut and normalised values, and refreshes the
    // linked names after a changed code.
    LoadForm(nullptr, OrderList().RecordBytes());
    // The performance check reads the centre from the cost-centre list.
    CostCentreList().Record.CisStred = OrderList().Record.CisStred;
  }
  ui::DrawEntryScreen(s);
}

void BuildOrderEntryScreen(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                           const ui::TDialogColors& colours, bool paneMode) {
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " " + CapitalizeFirst(GetDimensionCaption(5)) + " ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, DimensionPromptOfWidth(5, 12), 1, 1, "9999", 1, 15, 4, 1, nullptr, gForm.number);
  // The number was added last, so it is the field protected here. This applies to the separate
  // dialog only; in the pane it stays open to entry.
  if (!paneMode) ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, "", 1, 1, std::string(20, 'X'), 1, 23, 20, 1, nullptr, gForm.name);
  AddLinkedDimensionFields(*s, gForm.linked, 20);
  ui::SetDefaultRequired(false);
  // The description holds 80 characters but the field is 58 wide. It comes after the required
  // default is switched off, so it may stay empty.
  ui::AddStringField(*s, "... P o p i s ...", 3, 44, std::string(80, 'X'), 4, 2, 58, 0, nullptr, gForm.description);
  s->preEdit = ShowOrderFieldHint;
  s->postEdit = CompleteOrderField;
  table->Form = s;
  // The fields are already tied to gForm, so loading the current record now gives the first
  // drawing its values.
  LoadForm(nullptr, OrderList().RecordBytes());
  ui::DrawEntryScreen(*s);
}

void OpenOrderForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) {
    // The pane's top row is 18 less the window height: a height of 3 starts it at row 15. A height
    // above 8 counts as 0 and is stored back in the table, which puts the top at row 18.
    if (table->WindowHeight > 8) table->WindowHeight = 0;
    BuildOrderEntryScreen(table, 9, 18 - int(table->WindowHeight), 70, 22, ui::ColorSets().FormColors, true);
  } else {
    BuildOrderEntryScreen(table, 9, 9, 70, 13, ui::ColorSets().DialogColors, false);
  }
}

void ReadOrderForList(int32_t number) {
  TOrderListState& s = OrderList();
  ReadListRecordForForm(s.File, s.RecordBytes(), number, [&s] { LoadForm(nullptr, s.RecordBytes()); });
}

void BuildOrderSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Both buffers and the search strings are emptied first, so that nothing from the last record or
  // an earlier search gets into the new key.
  OrderList().Record = TOrderRecord{};
  OrderList().Saved = TOrderRecord{};
  gSearch = TOrderForm{};
  const int order = OrderListOrder(table);
  if (order == 3)
    ui::AddStringField(screen, "Popis : ", 2, 3, std::string(80, 'X'), 2, 11, 45, 0, nullptr, gSearch.description);
  else if (order == 2)
    ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(20, 'X'), 2, 11, 20, 0, nullptr, gSearch.name);
  else ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "9999", 2, 11, 4, 0, nullptr, gSearch.number);
}

// Puts the typed search texts into Record and builds the key from Record when which is 0,
// otherwise from Saved. Numbers are right-aligned to four places as in stored records, so "7" is
// searched as "   7".
void BuildOrderSearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TOrderListState& s = OrderList();
  s.Record.NazZakaz = Cut(gSearch.name, 20);
  s.Record.CisZakaz = Cut(gSearch.number, 4);
  s.Record.PopZakaz = Cut(gSearch.description, 80);
  // Either buffer may be the source of the key, so both are brought to the full field widths.
  for (TOrderRecord* r : {&s.Record, &s.Saved}) {
    r->NazZakaz = Pad(r->NazZakaz.view(), 20);
    r->PopZakaz = Pad(r->PopZakaz.view(), 80);
    r->CisZakaz = common::RightAlignNumberOrZero(r->CisZakaz.view(), 4);
  }
  key.clear();
  BuildOrderKey(key, which == 0 ? s.RecordBytes() : s.SavedBytes(), OrderListOrder(table));
  // Texts are searched by their beginning: the padding is not part of it.
  if (OrderListOrder(table) == 2) key = common::KamUpCaseText(common::TrimText(gSearch.name));
  // The text is cut to 45 characters, the width of the search field, before trimming: of a
  // 60-character text only the first 45 take part.
  if (OrderListOrder(table) == 3) key = common::KamUpCaseText(common::TrimText(Cut(gSearch.description, 45)));
}

}  // namespace

// Returns true at once when the file is not open, before any state is changed.
bool BrowseOrderList(recfile::TRecordFile* file, bool selectMode) {
  TOrderListState& s = OrderList();
  if (!IsListFileOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TOrderForm{};
  s.MarkCount = 0;
  TListBrowse b;
  b.form = OpenOrderForm;
  b.left = 9, b.top = 4, b.right = 70, b.bottom = 17;
  // An order outside 1 to 3 falls back to 1, here and in the heading, so rows and heading keep the
  // same layout.
  b.rowText = [](const uint8_t* r, int order) { return FormatOrderRow(Rec(r), order >= 1 && order <= 3 ? order : 1); };
  b.heading = [](int order) { return OrderHeading(order >= 1 && order <= 3 ? order : 1); };
  b.currentRecord = ReadOrderForList;
  b.searchForm = BuildOrderSearchField;
  b.searchKey = BuildOrderSearchKey;
  b.newRecord = ClearOrderRecord;
  b.sort = SelectOrderSortOrder;
  b.markCount = &s.MarkCount;
  b.frameText = SelectedRecordsText;
  return BrowseCodeList(file, selectMode, b, s.SavedBytes(), s.RecordBytes());
}

uint8_t EditOrderRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TOrderListState& s = OrderList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearOrderRecord, OpenOrderForm, s.SavedBytes(),
                            s.RecordBytes());
}

// Accepts the field at once when the installation setting says to skip the check. Otherwise the
// common lookup decides, using the callbacks to build the key, read the code back, and offer the
// list or the form.
bool ValidateOrderCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (DimensionCheckSkipped(shell::InstallationRecord().PovinyZakaz)) return true;
  // This must come before s.File is read below, because the lookup gets the file pointer as it
  // stands after opening. The object lives until the function returns, so it covers the whole
  // lookup.
  const TListOpenForCheck open(IsOrderListOpen, OpenOrderList, CloseOrderList);
  TOrderListState& s = OrderList();
  TDimensionLookup l;
  l.file = s.File;
  l.record = s.RecordBytes();
  l.setKey = SetOrderLookupKey;
  l.keyText = [](std::string& text, const uint8_t* record) { text = Rec(record).CisZakaz.str(); };
  l.pick = [](recfile::TRecordFile* list, bool select) { return BrowseOrderList(list, select); };
  l.edit = [](recfile::TRecordFile* list, bool dialog, bool existing) {
    return EditOrderRecord(list, dialog, existing);
  };
  return LookupDimensionCode(l, field, code, message);
}

void RunOrderListCommand() { BrowseOrderList(OrderList().File, false); }

}  // namespace orb::codelists
