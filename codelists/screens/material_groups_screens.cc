// The screens of the material groups: the browse, the entry form whose
// account is checked against the chart of accounts and shown with its
// name, the list print and the field check of a group number.
#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/material_groups_screens.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"

namespace orb::codelists {

namespace {

// The file and form functions take records as bytes; these two casts are the way in and out.
uint8_t* Bytes(TMaterialGroupRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMaterialGroupRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMaterialGroupRecord*>(p); }

// Texts behind the entry fields. The account's name is looked up for display and does not go into
// the group record.
struct TGroupForm {
  std::string number, name, account, accountName;
};
// These outlive the functions that build the screens, as the entry fields go on using the strings
// while a form is attached.
TGroupForm gForm, gSearch;

// The account's name comes from the chart's record buffer, which the
// lookup loads.
void LookUpAccount(std::string_view account) {
  // This replaces the record in the chart's buffer, so a caller still using that record has to
  // finish with it first.
  GetAccountName(account);
  gForm.accountName = Chart().Record.Name.str();
}

// Serves as the file's PrepareForm as well as a plain helper, so the first parameter is not used.
void LoadForm(void*, uint8_t* record) {
  const TMaterialGroupRecord& r = Rec(record);
  gForm.number = r.CisMaSku.str();
  gForm.name = r.NazMaSku.str();
  gForm.account = r.SuAu.str();
  LookUpAccount(r.SuAu.view());
}

// Takes the form into the shared Record, normalizes it and loads it back, so that the form shows
// the stored shape of the number and the name of the account just entered.
void StoreForm() {
  TMaterialGroupRecord& r = MaterialGroupList().Record;
  r.CisMaSku = Cut(gForm.number, 2);
  r.NazMaSku = Cut(gForm.name, 30);
  // Trimming comes before the cut, so the blanks it removes do not use up any of the six
  // characters.
  r.SuAu = Cut(common::TrimText(gForm.account), 6);
  NormalizeMaterialGroupRecord(r);
  LoadForm(nullptr, Bytes(r));
}

// Indexed by field number: group number, name, account. The order must stay that of the fields in
// BuildForm.
constexpr std::string_view kHints[] = {"Číslo materiálové skupiny v rozsahu [01..99]"_kam,
                                       "Název materiálové skupiny"_kam, "Účet"_kam};

void BuildForm(recfile::TRecordFile* table, int left, int top, int right, int bottom,
               const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, top, right, bottom, " MS ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // Applies to the fields added until it is switched off below, so later screens do not inherit
  // it.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "  Číslo MS : "_kam, 1, 1, "99", 1, 15, 2, 0, nullptr, gForm.number);
  ui::AddStringField(*s, "", 1, 1, std::string(30, 'X'), 1, 20, 30, 0, nullptr, gForm.name);
  ui::AddStringField(*s, "  Účet : "_kam, 2, 1, "999999", 2, 11, 6, 0, ValidateAccountCode, gForm.account);
  // The name may hold 60 characters but 35 are shown, as the pane from 12 to 68 is 57 columns wide
  // and the field starts at 20.
  ui::AddStringField(*s, "", 2, 1, std::string(60, 'X'), 2, 20, 35, 0, nullptr, gForm.accountName);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::SetDefaultRequired(false);
  s->preEdit = [](ui::TEntryScreen& sc) {
    // Field 3, the protected account name, has no entry in kHints; the test keeps the index inside
    // the array.
    if (sc.current != nullptr && sc.current->number < 3) ShowListFieldHint(sc, kHints[sc.current->number]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) { CompleteListField(sc, StoreForm); };
  table->Form = s;
  // Fills the strings before the first drawing, so the form does not appear with the values of an
  // earlier record.
  LoadForm(nullptr, Bytes(MaterialGroupList().Record));
  ui::DrawEntryScreen(*s);
}

// Builds the form once; while one is attached to the table, a further call changes nothing.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  // The pane is placed from row 19, the one after the last row of the list, which ends at 18.
  if (paneMode) BuildForm(table, 12, PaneFormTop(table, 19), 68, 22, ui::ColorSets().FormColors);
  else BuildForm(table, 10, 13, 70, 16, ui::ColorSets().DialogColors);
}

// Clearing proposes a free number, but the last line replaces it with the value being looked up.
void SetLookupKey(std::string_view value, uint8_t* record) {
  ClearMaterialGroupRecord();
  auto& r = *reinterpret_cast<TMaterialGroupRecord*>(record);
  // The clearing is done in the shared record, so another buffer is given a copy before its number
  // is set.
  if (record != Bytes(MaterialGroupList().Record)) r = MaterialGroupList().Record;
  r.CisMaSku = common::RightAlignNumber(Cut(value, 2), 2);
}

}  // namespace

// Prepares a new group with a number already proposed, rather than a blank one.
void ClearMaterialGroupRecord() {
  TMaterialGroupListState& s = MaterialGroupList();
  s.Record = TMaterialGroupRecord{};
  // The starting value, which stays as the proposal when the list is not open and no free number
  // can be sought in it.
  std::string next = "1";
  if (IsMaterialGroupListOpen()) common::NextFreeNumberText(next, s.File);
  s.Record.CisMaSku = common::RightAlignNumber(Cut(next, 2), 2);
  if (s.File != nullptr) s.File->UpdateMode = 0;
  // Called for its effect on the chart's record buffer, from which the form takes the account's
  // name; the result is not used.
  GetAccountName("");
}

// Returns true without browsing when StartListBrowse refuses the file. MarkCount is passed both
// there and to the browse, so they work on one counter.
bool BrowseMaterialGroups(recfile::TRecordFile* file, bool selectMode) {
  TMaterialGroupListState& s = MaterialGroupList();
  if (!StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  gForm = TGroupForm{};
  TListBrowse b;
  b.form = OpenForm;
  b.left = 12, b.top = 3, b.right = 68, b.bottom = 18;
  // Any order but 2 is shown as order 1, by number, and the heading follows the same rule.
  b.rowText = [](const uint8_t* r, int order) { return FormatMaterialGroupListLine(Rec(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return MaterialGroupListHeaderText(order == 2 ? 2 : 1); };
  b.currentRecord = [](int32_t number) {
    // After the record is read, the form strings are renewed from it. The lambda captures nothing,
    // so it goes through MaterialGroupList() instead of s.
    ReadListRecordForForm(MaterialGroupList().File, Bytes(MaterialGroupList().Record), number,
                          [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(MaterialGroupList().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both buffers are blanked because the search key may be built from either of them.
    MaterialGroupList().Record = TMaterialGroupRecord{};
    MaterialGroupList().Saved = TMaterialGroupRecord{};
    gSearch = TGroupForm{};
    if (ListOrder(table) == 1)
      ui::AddStringField(screen, "Číslo : "_kam, 2, 3, "99", 2, 11, 2, 0, nullptr, gSearch.number);
    else ui::AddStringField(screen, "Název : "_kam, 2, 3, std::string(30, 'X'), 2, 11, 30, 0, nullptr, gSearch.name);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TMaterialGroupListState& st = MaterialGroupList();
    st.Record.CisMaSku = Cut(gSearch.number, 2);
    st.Record.NazMaSku = Cut(gSearch.name, 30);
    // Both records are normalized before the key is built, so that a typed number has the same
    // form as the stored ones it is compared with.
    NormalizeMaterialGroupRecord(st.Record);
    NormalizeMaterialGroupRecord(st.Saved);
    BuildMaterialGroupKey(key, Bytes(which == 0 ? st.Record : st.Saved), ListOrder(table));
  };
  b.newRecord = ClearMaterialGroupRecord;
  // The current record goes along with the table, as the new order needs a key made from it.
  b.sort = [](recfile::TRecordFile* table) { ToggleListOrder(table, Bytes(MaterialGroupList().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = MaterialGroupMarkFrameText;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

// Expects a file that is not null. New records come from ClearMaterialGroupRecord, so they start
// with the proposed number.
uint8_t EditMaterialGroupRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TMaterialGroupListState& s = MaterialGroupList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearMaterialGroupRecord, OpenForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

// Gathers what the common check needs: the file, the buffer, and the functions that set the key,
// give the number back, browse and edit.
bool ValidateMaterialGroupCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TListLookup l;
  // Taken afresh for each check, so a list that was closed and opened again is used through its
  // present file object.
  l.file = MaterialGroupList().File;
  l.record = Bytes(MaterialGroupList().Record);
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return Rec(record).CisMaSku.str(); };
  l.browse = BrowseMaterialGroups;
  l.edit = EditMaterialGroupRecord;
  return ValidateListCode(field, code, message, l);
}

// Browses with select mode off, so there is no choice to report and the result is ignored.
void RunMaterialGroupListCommand() { BrowseMaterialGroups(MaterialGroupList().File, false); }

}  // namespace orb::codelists
