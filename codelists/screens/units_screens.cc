// The screens of the units of measure: the browse, the entry form with the
// check of the Intrastat code, the list print and the field check of a
// unit number.
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/stock_list_screens.h"
#include "codelists/screens/units_screens.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"

namespace orb::codelists {

namespace {

uint8_t* Bytes(TUnitRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TUnitRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TUnitRecord*>(p); }

struct TUnitForm {
  std::string number, name, intrastat;
};
// The entry fields are tied to these strings and not to the record; gSearch keeps a search from
// overwriting the text in the form.
TUnitForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TUnitRecord& r = Rec(record);
  gForm.number = r.CisMerJed.str();
  gForm.name = r.NazMerJed.str();
  gForm.intrastat = r.ICisMerJed.str();
}

// Cuts the texts to the record's widths of 2, 10 and 3 characters, normalizes the record and loads
// it back, so the form shows the stored values.
void StoreForm() {
  TUnitRecord& r = UnitList().Record;
  r.CisMerJed = Cut(gForm.number, 2);
  r.NazMerJed = Cut(gForm.name, 10);
  r.ICisMerJed = Cut(gForm.intrastat, 3);
  NormalizeUnitRecord(r);
  LoadForm(nullptr, Bytes(r));
}

// Indexed by the field number, which counts from 0, so the order must match the order in which
// BuildForm adds its fields.
constexpr std::string_view kHints[] = {"Číselný kód měrné jednotky [1..99]"_kam, "Název měrné jednotky"_kam,
                                       "Alfabetický kód měrné jednotky [AAA] pro Intrastat"_kam};

void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 27, top, 53, bottom, " MJ ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "  MJ : ", 1, 1, "99", 1, 8, 2, 0, nullptr, gForm.number);
  ui::AddStringField(*s, "", 1, 1, std::string(10, 'X'), 1, 14, 10, 0, nullptr, gForm.name);
  // This is the one field with a check of its own: the code is verified against the Intrastat
  // units when it is entered.
  ui::AddStringField(*s, " Kód : "_kam, 2, 1, "!!!", 2, 8, 3, 0, ValidateIntrastatUnitCode, gForm.intrastat);
  ui::SetDefaultRequired(false);
  s->preEdit = [](ui::TEntryScreen& sc) {
    // The limit of 3 is the number of hints; a field added to the form needs a hint and a higher
    // limit.
    if (sc.current != nullptr && sc.current->number < 3) ShowListFieldHint(sc, kHints[sc.current->number]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { CompleteListField(sc, StoreForm); };
  table->Form = s;
  LoadForm(nullptr, Bytes(UnitList().Record));
  ui::DrawEntryScreen(*s);
}

// Keeps a form that already exists. In pane mode the top row depends on the table and the bottom
// is row 21; otherwise the form is a dialog in rows 9 to 11.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, PaneFormTop(table, 19), 21, ui::ColorSets().FormColors);
  else BuildForm(table, 9, 11, ui::ColorSets().DialogColors);
}

// Prepares a record that holds just the number to look up. The list's own record is cleared first,
// and a different buffer then gets a copy of it, so no old name or Intrastat code remains in
// either.
void SetLookupKey(std::string_view value, uint8_t* record) {
  ClearUnitRecord();
  auto& r = *reinterpret_cast<TUnitRecord*>(record);
  if (record != Bytes(UnitList().Record)) r = UnitList().Record;
  r.CisMerJed = common::RightAlignNumber(Cut(value, 2), 2);
}

}  // namespace

// Returns true without showing anything when StartListBrowse refuses the file.
bool BrowseUnitList(recfile::TRecordFile* file, bool selectMode) {
  TUnitListState& s = UnitList();
  if (!StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  gForm = TUnitForm{};
  TListBrowse b;
  b.form = OpenForm;
  b.left = 27, b.top = 2, b.right = 53, b.bottom = 18;
  b.rowText = [](const uint8_t* r, int order) { return FormatUnitListLine(Rec(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return UnitListHeaderText(order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    ReadListRecordForForm(UnitList().File, Bytes(UnitList().Record), number,
                          [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(UnitList().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both buffers are blanked because searchKey builds its key from one or the other.
    UnitList().Record = TUnitRecord{};
    UnitList().Saved = TUnitRecord{};
    gSearch = TUnitForm{};
    if (ListOrder(table) == 1)
      ui::AddStringField(screen, "Číslo MS : "_kam, 2, 3, "99", 2, 14, 2, 0, nullptr, gSearch.number);
    else ui::AddStringField(screen, "Název MS : "_kam, 2, 3, std::string(10, 'X'), 2, 14, 10, 0, nullptr, gSearch.name);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TUnitListState& st = UnitList();
    st.Record.CisMerJed = Cut(gSearch.number, 2);
    st.Record.NazMerJed = Cut(gSearch.name, 10);
    NormalizeUnitRecord(st.Record);
    NormalizeUnitRecord(st.Saved);
    // For which = 0 the key comes from the typed text, otherwise from Saved, which was blanked
    // when the search form was set up. Both records are normalized first, so the key has the same
    // form as those in the index.
    BuildUnitKey(key, Bytes(which == 0 ? st.Record : st.Saved), ListOrder(table));
  };
  b.newRecord = ClearUnitRecord;
  b.sort = [](recfile::TRecordFile* table) { ToggleListOrder(table, Bytes(UnitList().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditUnitRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TUnitListState& s = UnitList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearUnitRecord, OpenForm, Bytes(s.Saved), Bytes(s.Record));
}

// Describes the unit list to the common check: where the file and record are, how a typed number
// becomes a key, and which browse and form to offer. The list's shared record is the lookup
// buffer, so its earlier contents are lost.
bool ValidateUnitCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TListLookup l;
  l.file = UnitList().File;
  l.record = Bytes(UnitList().Record);
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return Rec(record).CisMerJed.str(); };
  l.browse = BrowseUnitList;
  l.edit = EditUnitRecord;
  return ValidateListCode(field, code, message, l);
}

// The list has to be open beforehand, as the command does not open it.
void RunUnitListCommand() { BrowseUnitList(UnitList().File, false); }

}  // namespace orb::codelists
