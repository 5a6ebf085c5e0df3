// The screens of the warehouses: the browse with its row filter, the entry
// form with the store's cost centre and its name, the list print and the
// check of a warehouse field against the list and the user's permitted
// warehouses.
#include "base/kamenicky.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/stock_list_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "records/shell/install_record.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"

namespace orb::codelists {

namespace {

// The shared list and form routines take a record as plain bytes, so Bytes and Rec convert between
// the two views. Nothing is copied or checked: the pointer given to Rec has to address a whole
// TWarehouseRecord.
uint8_t* Bytes(TWarehouseRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TWarehouseRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TWarehouseRecord*>(p); }

bool CostCentresOn() { return shell::InstallationRecord().PovinyStred != 0; }

struct TWarehouseForm {
  std::string number, name, costCentre, costCentreName, keeper;
  bool import = false, central = false;
};
// The entry fields are created on these texts and StoreForm reads them back, so they live outside
// the functions that build the screens. There is one set for the form and one for the search.
TWarehouseForm gForm, gSearch;

// The cost centre's name comes from the cost-centre list's record buffer,
// which the lookup loads.
void LookUpCostCentre(std::string_view centre) {
  GetCostCentreName(centre);
  gForm.costCentreName = Cut(CostCentreList().Record.NazStred.view(), 25);
}

// Fills gForm from a record; the first parameter is unused and only fits the callback's signature.
// The cost centre's name is no part of the warehouse record, so it is looked up again on each
// load. A flag counts as yes only when it is exactly 1.
void LoadForm(void*, uint8_t* record) {
  const TWarehouseRecord& r = Rec(record);
  gForm.number = r.CisSklad.str();
  gForm.name = r.NazSklad.str();
  gForm.costCentre = r.CisStred.str();
  gForm.keeper = r.Skladnik.str();
  gForm.import = r.ImportSkl == 1;
  gForm.central = r.CentraSkl == 1;
  LookUpCostCentre(r.CisStred.view());
}

// Takes the edited texts into the list's current record, cut to the widths of the form's fields.
// The record is normalized and then loaded back, so gForm holds what the record holds and the cost
// centre's name follows a changed number.
void StoreForm() {
  TWarehouseRecord& r = WarehouseList().Record;
  r.CisSklad = Cut(gForm.number, 5);
  r.NazSklad = Cut(gForm.name, 25);
  r.CisStred = Cut(gForm.costCentre, 5);
  r.Skladnik = Cut(gForm.keeper, 25);
  r.ImportSkl = gForm.import ? 1 : 0;
  r.CentraSkl = gForm.central ? 1 : 0;
  NormalizeWarehouseRecord(r);
  LoadForm(nullptr, Bytes(r));
}

// The cases are field numbers in the order BuildForm adds the fields, from 0, so a field added or
// moved there shifts them here. Number 3, the protected name of the cost centre, has no hint.
std::string FieldHint(int n) {
  switch (n) {
    case 0: return std::string("Číslo skladu v rozsahu [1..99999]"_kam);
    case 1: return std::string("Název skladu"_kam);
    case 2: return common::TrimText(GetDimensionCaption(3)) + std::string(", kam je sklad zařazen"_kam);
    case 4: return std::string("Povolení k importu dokladů meziskladových převodů"_kam);
    case 5: return std::string("Osoba zodpovědná za sklad"_kam);
    case 6: return std::string("Diktuje prodejní hodnoty pro položky se stejným číslem skladu"_kam);
    default: return std::string();
  }
}

// Builds the entry form and hangs it on the table. The order of the fields matters twice:
// FieldHint goes by their numbers, and the required default is switched off after the cost centre,
// ahead of the fields added later.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 10, top, 70, bottom, " Sklad ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "     Sklad : ", 1, 1, "99999", 1, 15, 5, 0, nullptr, gForm.number);
  ui::AddStringField(*s, "  Název : "_kam, 1, 22, std::string(25, 'X'), 1, 33, 25, 0, nullptr, gForm.name);
  // The caption is a variable text, so it is cut and padded to 10 characters; with " : " it takes
  // 13, as the label of the warehouse number above it does.
  ui::AddStringField(*s, Pad(Cut(GetDimensionCaption(3), 10), 10) + " : ", 2, 1, "99999", 2, 15, 5, 0,
                     ValidateCostCentreCode, gForm.costCentre);
  // With cost centres off the field is protected, not left out, which keeps the numbers of the
  // later fields the same.
  if (!CostCentresOn()) ui::SetFieldProtection(*s, s->last->number, true);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "  Název : "_kam, 2, 22, std::string(25, 'X'), 2, 33, 25, 0, nullptr, gForm.costCentreName);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddYesNoField(*s, std::string("   ") + char(251) + "Import : ", 3, 1, "!", 3, 15, 0, gForm.import);
  ui::AddStringField(*s, " Skladník : "_kam, 3, 20, std::string(25, 'X'), 3, 33, 25, 0, nullptr, gForm.keeper);
  ui::AddYesNoField(*s, std::string(" ") + char(254) + std::string("Centrála : "_kam), 4, 1, "!", 4, 15, 0,
                    gForm.central);
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current != nullptr) ShowListFieldHint(sc, FieldHint(sc.current->number));
  };
  s->postEdit = [](ui::TEntryScreen& sc) { CompleteListField(sc, StoreForm); };
  table->Form = s;
  // The texts are loaded before the screen is drawn, so the first drawing shows the current
  // record.
  LoadForm(nullptr, Bytes(WarehouseList().Record));
  ui::DrawEntryScreen(*s);
}

// The form has four rows: the window is one row taller than the three
// rows the dialog's place would give it.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  // A form already hanging on the table is kept, so a repeated call builds no second one.
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, PaneFormTop(table, 17), 22, ui::ColorSets().FormColors);
  else BuildForm(table, 11, 16, ui::ColorSets().DialogColors);
}

// Prepares a record for a search by number: everything is cleared first and the number set last,
// or the clearing would wipe it. A buffer other than the list's own gets a copy of the list's
// record before its key is set.
void SetLookupKey(std::string_view value, uint8_t* record) {
  ClearWarehouseRecord();
  auto& r = *reinterpret_cast<TWarehouseRecord*>(record);
  if (record != Bytes(WarehouseList().Record)) r = WarehouseList().Record;
  r.CisSklad = common::RightAlignNumber(Cut(value, 5), 5);
}

}  // namespace

// Sets up the shared code-list browse for warehouses. The callbacks capture nothing and reach
// their data through WarehouseList(), gForm and gSearch. When StartListBrowse declines, the answer
// is true and the form's texts stay untouched.
bool BrowseWarehouses(recfile::TRecordFile* file, bool selectMode) {
  TWarehouseListState& s = WarehouseList();
  if (!StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  gForm = TWarehouseForm{};
  TListBrowse b;
  b.form = OpenForm;
  b.left = 10, b.top = 3, b.right = 70, b.bottom = 16;
  // An order other than 1 is shown as layout 2; the heading below maps it the same way, so the
  // columns match.
  b.rowText = [](const uint8_t* r, int order) { return FormatWarehouseListLine(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return WarehouseListHeaderText(order == 1 ? 1 : 2); };
  b.currentRecord = [](int32_t number) {
    ReadListRecordForForm(WarehouseList().File, Bytes(WarehouseList().Record), number,
                          [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(WarehouseList().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both records and the search texts are emptied first, so nothing from an earlier search gets
    // into the keys. Only the field of the current order is then offered.
    WarehouseList().Record = TWarehouseRecord{};
    WarehouseList().Saved = TWarehouseRecord{};
    gSearch = TWarehouseForm{};
    if (ListOrder(table) == 1)
      ui::AddStringField(screen, "Číslo skladu : "_kam, 2, 3, "99999", 2, 18, 5, 0, nullptr, gSearch.number);
    else
      ui::AddStringField(screen, "Název skladu : "_kam, 2, 3, std::string(25, 'X'), 2, 18, 25, 0, nullptr,
                         gSearch.name);
  };
  // Builds one of two keys: 0 takes Record with the typed text, any other value takes Saved, which
  // the search form left empty. Both are normalized before their key is built.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TWarehouseListState& st = WarehouseList();
    st.Record.CisSklad = Cut(gSearch.number, 5);
    st.Record.NazSklad = Cut(gSearch.name, 25);
    NormalizeWarehouseRecord(st.Record);
    NormalizeWarehouseRecord(st.Saved);
    BuildWarehouseKey(key, Bytes(which == 0 ? st.Record : st.Saved), ListOrder(table));
  };
  b.newRecord = ClearWarehouseRecord;
  b.sort = [](recfile::TRecordFile* table) { ToggleListOrder(table, Bytes(WarehouseList().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = WarehouseMarkFrameText;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditWarehouseRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TWarehouseListState& s = WarehouseList();
  // Set here as well because the edit can start without the browse, as through the lookup in
  // ValidateWarehouseCode.
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearWarehouseRecord, OpenForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

bool ValidateWarehouseCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // The open states are noted before anything is opened, so that only the lists opened here are
  // closed at the end and a caller's open list stays open.
  const bool storesOpen = IsWarehouseListOpen(), centresOpen = IsCostCentreListOpen();
  if (!storesOpen) OpenWarehouses();
  // The lookup can open the browse or the edit, whose LoadForm reads the cost centre's name from
  // this list.
  if (!centresOpen) OpenCostCentres();
  TListLookup l;
  l.file = WarehouseList().File;
  l.record = Bytes(WarehouseList().Record);
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return Rec(record).CisSklad.str(); };
  l.browse = BrowseWarehouses;
  l.edit = EditWarehouseRecord;
  bool ok = ValidateListCode(field, code, message, l);
  // Permission is checked only after the lookup succeeded and only for a changed value, so an
  // unchanged number passes without this check. A refusal just sets the result; the closing below
  // still runs.
  if (ok && (field.flags & ui::effValueDiffers) != 0 && !CheckPermittedWarehouse(field.text, message)) {
    code = kWarehouseRefusedError;
    ok = false;
  }
  if (!centresOpen) CloseCostCentres();
  if (!storesOpen) CloseWarehouses();
  return ok;
}

void RunWarehouseListCommand() { BrowseWarehouses(WarehouseList().File, false); }

}  // namespace orb::codelists
