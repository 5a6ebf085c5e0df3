/*
 * Shows, edits, searches and prints the location-3 records and checks a location-3 code typed in
 * another form. The screens work on the table's one current record: LoadForm copies it into the
 * form's texts, and StoreForm cuts and normalises the texts back into it. Location3Picker wires
 * the form, the rows and the search into the shared list browse, and LookupLocation3 hands that
 * same browse and the edit form to the shared code check. The table must be open before it is
 * browsed, which Location3Command sees to.
 */
#include "smallassets/screens/location3_screens.h"

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "records/codelists/code_list.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_tables.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::smallassets {

namespace {

auto& T() { return SmallAssetLocations3(); }

// The texts being typed, kept apart from the record: gForm belongs to the record form and gSearch
// to the search window, so a search does not write into the form's texts.
struct TForm {
  std::string code, name;
};
TForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const auto& r = *reinterpret_cast<const TLocationRecord*>(record);
  gForm.code = r.Code.str();
  gForm.name = r.Name.str();
}

void Normalise(TLocationRecord& r) {
  assets::NormalizeCodeListRecord(reinterpret_cast<uint8_t*>(&r), kLocation3Layout);
}

// Cuts the texts to the record's widths (6 and 30), normalises them and loads the result back, so
// the form shows the stored shape and not what was typed.
void StoreForm() {
  TLocationRecord& r = T().Record;
  r.Code = codelists::Cut(gForm.code, 6);
  r.Name = codelists::Cut(gForm.name, 30);
  Normalise(r);
  LoadForm(nullptr, T().Bytes());
}

// Starts an empty record with the next free code proposed; the form is loaded last, so that this
// code stands in it.
void NewRecord() {
  T().Record = TLocationRecord{};
  T().Record.Code = NextFreeCode(T().File, 6);
  if (T().File != nullptr) T().File->UpdateMode = 0;
  LoadForm(nullptr, T().Bytes());
}

constexpr std::string_view kHints[] = {"Číselný kód umístění [1..999999]"_kam, "Název umístění"_kam};

void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 10, top, 70, bottom, " Umístění 3 "_kam, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // Required is a default for the fields added after it, so it is switched off again once both
  // fields stand.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Umístění 3 : "_kam, 1, 1, "999999", 1, 15, 6, 0, nullptr, gForm.code);
  ui::AddStringField(*s, " Název      : "_kam, 2, 1, std::string(30, 'X'), 2, 15, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  s->preEdit = [](ui::TEntryScreen& sc) {
    // The field number is the index into kHints, hence the bound of 2.
    if (sc.current != nullptr && sc.current->number < 2) codelists::ShowListFieldHint(sc, kHints[sc.current->number]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { codelists::CompleteListField(sc, StoreForm); };
  table->Form = s;
  LoadForm(nullptr, T().Bytes());
  ui::DrawEntryScreen(*s);
}

// Builds the form once; one that stands already is kept. In pane mode it takes rows 19 to 22, just
// below the list that ends at row 18.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, 19, 22, ui::ColorSets().FormColors);
  else BuildForm(table, 13, 16, ui::ColorSets().DialogColors);
}

// Makes a key record of a typed code, blank but for the code right-aligned to six places: "12"
// becomes four spaces and "12".
void SetLookupKey(std::string_view value, uint8_t* record) {
  auto& r = *reinterpret_cast<TLocationRecord*>(record);
  r = TLocationRecord{};
  r.Code = common::RightAlignNumber(codelists::Cut(value, 6), 6);
}

bool PrintLine(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(Location3Row(record, codelists::ListOrder(table)));
  return true;
}

}  // namespace

std::string Location3Row(const uint8_t* record, int order) {
  const auto& r = *reinterpret_cast<const TLocationRecord*>(record);
  std::string name = r.Name.str();
  name.resize(30, ' ');
  return order == 2 ? " " + name + "  " + r.Code.str() : " " + r.Code.str() + "  " + name;
}

std::string Location3Heading(int order) {
  return std::string(order == 2 ? " NÁZEV                            ČÍSLO"_kam : "  ČÍSLO  NÁZEV"_kam);
}

bool Location3Picker(recfile::TRecordFile* file, bool selectMode) {
  // A browse that does not start counts as left without a choice, hence true.
  if (!codelists::StartListBrowse(file, LoadForm, T().MarkCount)) return true;
  gForm = TForm{};
  file->ListPageHeader = [] {
    codelists::PrintListHeader(" Umístění 3 "_kam, 70, Location3Heading(codelists::ListOrder(T().File)));
  };
  file->ListPrintRecord = PrintLine;
  codelists::TListBrowse b;
  b.form = OpenForm;
  b.left = 10, b.top = 3, b.right = 79, b.bottom = 18;  // the form stands below
  b.rowText = Location3Row;
  b.heading = Location3Heading;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(T().File, T().Bytes(), number,
                                     [](ui::TEntryScreen&) { LoadForm(nullptr, T().Bytes()); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both records and the search texts are emptied first, so the field not asked for in this
    // order brings nothing from an earlier search into the key.
    T().Record = TLocationRecord{};
    T().Saved = TLocationRecord{};
    gSearch = TForm{};
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, " Číslo umístění : "_kam, 2, 2, "999999", 2, 20, 6, 0, nullptr, gSearch.code);
    else
      ui::AddStringField(screen, " Název umístění : "_kam, 2, 2, std::string(30, 'X'), 2, 20, 30, 0, nullptr,
                         gSearch.name);
  };
  // The key is built in Record for which 0 and in Saved otherwise, after the same normalising that
  // StoreForm does, so that typed and stored texts compare alike.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TLocationRecord& r = which == 0 ? T().Record : T().Saved;
    r.Code = codelists::Cut(gSearch.code, 6);
    r.Name = codelists::Cut(gSearch.name, 30);
    Normalise(r);
    assets::BuildCodeListKey(kLocation3Layout, key, reinterpret_cast<const uint8_t*>(&r), codelists::ListOrder(table));
  };
  b.newRecord = NewRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, T().Bytes()); };
  b.markCount = &T().MarkCount;
  b.frameText = common::BracketedCountText;
  return codelists::BrowseCodeList(file, selectMode, b, T().SavedBytes(), T().Bytes());
}

uint8_t EditLocation3Record(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewRecord, OpenForm, T().SavedBytes(), T().Bytes());
}

bool LookupLocation3(ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = T().File;
  l.record = T().Bytes();
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return reinterpret_cast<const TLocationRecord*>(record)->Code.str(); };
  l.browse = Location3Picker;
  l.edit = EditLocation3Record;
  return codelists::ValidateListCode(field, code, message, l);
}

void Location3Command() {
  OpenLocation3();
  Location3Picker(T().File, false);
  CloseLocation3();
}

}  // namespace orb::smallassets
