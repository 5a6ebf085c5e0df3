/*
 * Keeps the list of movement kinds: browsing, searching, printing and editing them, and setting
 * each kind's access flags. A record read into the table's buffer is copied by LoadForm to the
 * text form, and StoreForm takes the typed values back, normalises them and reloads the form. The
 * access screen and the type picker work on that same buffer, so the form's values must be stored
 * before either is used. Other forms come in through the lookup, which offers the same list and
 * form. The kinds file has to be open for all of this except the command at the end, which opens
 * and closes it itself.
 */
#include "smallassets/screens/movement_kind_screens.h"

#include "smallassets/screens/card_register_screens.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/card_register_screens.h"
#include "codelists/core/dimension_texts.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::smallassets {

namespace {

auto& T() { return SmallAssetMovementKinds(); }
TSmallAssetMovementKind& Kind() { return T().Record; }
const TSmallAssetMovementKind& Rec(const uint8_t* r) { return *reinterpret_cast<const TSmallAssetMovementKind*>(r); }

// Editable copies of the record's fields, which the form's entry fields are bound to. typeText is
// derived from the type in LoadForm and is not stored back.
struct TForm {
  std::string code, name, typeText, postAs;
  uint8_t type = 0;
};
// The search box has its own copy, so typing a search text does not disturb the values behind the
// open form.
TForm gForm, gSearch;
// Type held when the cursor entered the type field. It lets CompleteKindType tell a real change
// from merely passing through the field.
uint8_t gTypeBefore = 0;

// Reads from the record it is given, not from the shared buffer. The unused first parameter is
// there because the function also serves as the table's PrepareForm.
void LoadForm(void*, uint8_t* record) {
  const TSmallAssetMovementKind& k = Rec(record);
  gForm.code = k.Code.str();
  gForm.name = k.Name.str();
  gForm.type = k.Type;
  gForm.typeText = SmallAssetMovementTypeText(k.Type);
  gForm.postAs = k.PostAs.str();
}

// Moves the form into the record buffer, with texts cut to the record's widths. The reload at the
// end shows the user the normalised values instead of what was typed.
void StoreForm() {
  TSmallAssetMovementKind& k = Kind();
  k.Code = codelists::Cut(gForm.code, 2);
  k.Name = codelists::Cut(gForm.name, 35);
  k.Type = gForm.type;
  k.PostAs = codelists::Cut(gForm.postAs, 2);
  // These two flags are put back to fixed values at every store, whatever the access screen or the
  // type's defaults have set in them.
  KindFlag(k, 47) = faFull;
  KindFlag(k, 48) = faReadOnly;
  NormaliseSmallAssetMovementKind(k);
  LoadForm(nullptr, T().Bytes());
}

// Clears the whole record first, so that no name, type or flag of the kind shown before is carried
// into the new one. It then proposes the next free two-character code.
void NewRecord() {
  Kind() = TSmallAssetMovementKind{};
  Kind().Code = NextFreeCode(T().File, 2);
  LoadForm(nullptr, T().Bytes());
}

// Indexed by field number 0 to 5. Entry 3 is empty because that field is the protected type text.
constexpr std::string_view kHints[] = {"Číslo druhu pohybu [01..99]"_kam,
                                       "Název druhu pohybu"_kam,
                                       "Typ pohybu",
                                       "",
                                       "Účtovat jako druhu pohybu [01..99]"_kam,
                                       "Povolení nebo zakázání přístupu k položkám karty"_kam};

// Field numbers follow the order of the Add calls, from 0: code, name, type, type text, posting
// kind, access button. The hints, the protection and the tests in both edit hooks use these
// numbers, so a field inserted here shifts them all.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 8, top, 72, bottom, " DP ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // The default applies to the fields added after it. It is switched off again before the access
  // button, which holds no value to fill in.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Číslo druhu pohybu "_kam, 1, 1, "99", 1, 22, 2, 0, nullptr, gForm.code);
  ui::AddStringField(*s, "", 1, 27, std::string(35, 'X'), 1, 27, 35, 0, nullptr, gForm.name);
  ui::AddByteField(*s, " Typ druhu pohybu    ", 2, 1, "9", 2, 23, 0, 0, 255, gForm.type);
  ui::AddStringField(*s, "", 2, 27, std::string(30, 'X'), 2, 27, 30, 0, nullptr, gForm.typeText);
  ui::AddStringField(*s, " Účtovat jako DP    "_kam, 3, 1, "99", 3, 22, 2, 0, nullptr, gForm.postAs);
  ui::SetDefaultRequired(false);
  ui::AddActionField(*s, "[Přístup k položkám dokladu    ]"_kam, 4, 1, "#", 4, 23, 1, 0);
  ui::SetFieldProtection(*s, 3, true);
  s->preEdit = [](ui::TEntryScreen& sc) {
    const int n = sc.current != nullptr ? sc.current->number : -1;
    if (n == 2) gTypeBefore = gForm.type;
    if (n >= 0 && n < 6) codelists::ShowListFieldHint(sc, kHints[n]);
  };
  // CompleteListField comes first with StoreForm, since the steps below work on the record buffer
  // and not on the form's texts.
  s->postEdit = [](ui::TEntryScreen& sc) {
    const int n = sc.current != nullptr ? sc.current->number : -1;
    codelists::CompleteListField(sc, StoreForm);
    if (n == 5 && ui::LastEntryCommand() == 35) SmallAssetKindAccessScreen();
    // The picker may have replaced the type in the record, so the form is reloaded and drawn again
    // to bring the type number and its text into step.
    if (n == 2) {
      CompleteKindType(gTypeBefore);
      LoadForm(nullptr, T().Bytes());
      ui::DrawEntryScreen(sc);
    }
  };
  table->Form = s;
  LoadForm(nullptr, T().Bytes());
  ui::DrawEntryScreen(*s);
}

// Does nothing when the form is already open. In pane mode it takes rows 17 to 22, directly below
// the list that ends at row 16; otherwise it stands as a dialog at rows 13 to 18.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, 17, 22, ui::ColorSets().FormColors);
  else BuildForm(table, 13, 18, ui::ColorSets().DialogColors);
}

// Clears the record and aligns the code to two characters, so the key is built from the code alone
// and in the form in which codes are compared.
void SetLookupKey(std::string_view value, uint8_t* record) {
  auto& k = *reinterpret_cast<TSmallAssetMovementKind*>(record);
  k = TSmallAssetMovementKind{};
  k.Code = common::RightAlignNumber(codelists::Cut(value, 2), 2);
}

bool PrintLine(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(SmallAssetMovementKindRow(record, codelists::ListOrder(table)));
  return true;
}

// The old image goes to Saved before the flags change, because UpdateRecord is given both the old
// and the new record.
bool ResetOne(recfile::TRecordFile* table, uint8_t* record) {
  T().Saved = Rec(record);
  auto& k = *reinterpret_cast<TSmallAssetMovementKind*>(record);
  DefaultKindAccess(k);
  return recfile::UpdateRecord(table, T().SavedBytes(), record, table->CurrentRecord);
}

// The text of a flag on the access screen: a check box for full access and
// read only, three dots for hidden.
std::string FlagText(uint8_t v) {
  if (v == faHidden) return std::string(3, char(183)) + " ";
  return ui::CheckBoxText(v == faFull);
}

// Called both to draw a switch and to change it: step 0 only produces the text, another step
// changes the flag first. The field number leads to the flag through KindAccessScreenOffset.
void FlagField(void* variable, int fieldNumber, int step, std::string& text) {
  auto& k = *static_cast<TSmallAssetMovementKind*>(variable);
  uint8_t& v = KindFlag(k, KindAccessScreenOffset(fieldNumber));
  if (step != 0) {
    // A flag that is not full becomes full, and a full one becomes read only. A hidden flag
    // therefore goes to full, then read only, then full again; switching never brings hidden back.
    v = v == faFull ? faReadOnly : faFull;
    // The inventory number's switch sets every flag at once.
    if (fieldNumber == 7)
      for (uint8_t& f : k.Access) f = v;
  }
  text = FlagText(v);
}

}  // namespace

// The switches change the flags in the kind buffer at once, so leaving with Esc keeps them there.
// Nothing is written to the file here; that is left to the saving of the kind form.
void SmallAssetKindAccessScreen() {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(1, 9, 80, 23, true, true, true, colours[0], colours[1], colours[2], "");
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  // Drawn before the fields, whose prompts stand over the lines.
  DrawSmallAssetSeparators(colours, 3, true);
  ui::TEntryScreen sc;
  ui::PrepareDialogEntryScreen(sc, colours, w->Inner());
  // The switches carry their own brackets.
  sc.leftDelimiter = 0;
  sc.rightDelimiter = 0;
  struct TPlace {
    std::string_view prompt;
    int promptRow, promptColumn, row, column;
  };
  // Built as a named string because TPlace keeps only a view of its prompt, and the text must live
  // as long as the table below.
  const std::string cost = " " + codelists::Cut(codelists::GetDimensionCaption(1), 5) + "/" +
                           codelists::Cut(codelists::GetDimensionCaption(3), 6) + "  :       ";
  // The position in this table is the field number handed to FlagField. Entry 7, the inventory
  // number, is the switch that sets all flags, so moving an entry makes the switches act on other
  // flags.
  const TPlace places[kKindAccessFlagCount] = {{"Období"_kam, 1, 3, 2, 3},
                                               {"Uzávěrka"_kam, 1, 10, 2, 10},
                                               {"DP", 1, 20, 2, 19},
                                               {"Název pohybu"_kam, 1, 25, 2, 26},
                                               {"Doklad", 1, 53, 2, 53},
                                               {"Datum", 1, 61, 2, 61},
                                               {"Faktura", 1, 70, 2, 70},
                                               {" Inventární číslo :    "_kam, 4, 2, 4, 25},
                                               {" Název dr.majetku :    "_kam, 5, 2, 5, 25},
                                               {" Druh :   ", 7, 2, 7, 11},
                                               {" Množství         :    "_kam, 8, 2, 8, 25},
                                               {" Jednotková cena  :    "_kam, 9, 2, 9, 25},
                                               {" Celková cena     :    "_kam, 10, 2, 10, 25},
                                               {" Skladová položka :    "_kam, 11, 2, 11, 25},
                                               {" Odpověd.osoba :       "_kam, 7, 34, 7, 55},
                                               {" Umístění 1    :       "_kam, 8, 34, 8, 55},
                                               {" Umístění 2    :       "_kam, 9, 34, 9, 55},
                                               {" Umístění 3    :       "_kam, 10, 34, 10, 55},
                                               {cost, 11, 34, 11, 55},
                                               {" Poznámka      :       "_kam, 12, 34, 12, 55},
                                               {" Datum zařazení   :    "_kam, 13, 2, 13, 25},
                                               {" Změny :      "_kam, 13, 34, 13, 47},
                                               {" Vyřazení :   "_kam, 13, 56, 13, 69}};
  for (const TPlace& p : places)
    ui::AddCustomField(sc, p.prompt, p.promptRow, p.promptColumn, "XXXX", p.row, p.column, 0, 1, FlagField, &Kind());
  // The movement kind and its name show their flags but cannot be switched by themselves.
  ui::SetFieldProtection(sc, 2, true);
  ui::SetFieldProtection(sc, 3, true);
  sc.preEdit = [](ui::TEntryScreen&) {
    // Each sample shows as the screen shows its value.
    ui::ShowKeyHints("\x01" + FlagText(faFull) + "\x02" + std::string(" Plný přístup "_kam) + "\x01" +
                     FlagText(faReadOnly) + "\x02" + std::string("Pouze čtení "_kam) + "\x01" + FlagText(faHidden) +
                     "\x02" + std::string("Zákaz zobrazení"_kam));
    MessageLineHook("Změna přístupu mezerníkem ..."_kam);
  };
  // The whole screen is drawn again after each field, because the inventory number's switch may
  // have changed all the others.
  sc.postEdit = [](ui::TEntryScreen& e) { ui::DrawEntryScreen(e); };
  ui::TEntryCommand c = 0;
  // Only commands 64 (Esc) and 38 end the screen; after another command the editing starts again.
  do c = ui::EditEntryScreen(sc, 1, false);
  while (c != 64 && c != 38);
  ui::DisposeEntryScreen(sc);
  ui::DisposeWindow(w);
  // Clears the command that closed this screen, so the kind form below does not take it for its
  // own.
  ui::LastEntryCommand() = 0;
  MessageLineHook("");
}

// The name is padded or cut to exactly 35 characters to keep the columns after it in line. Order 2
// puts the name first, and the heading below has to follow the same two layouts.
std::string SmallAssetMovementKindRow(const uint8_t* record, int order) {
  const TSmallAssetMovementKind& k = Rec(record);
  std::string name = k.Name.str();
  name.resize(35, ' ');
  if (order == 2) return " " + name + "   " + k.Code.str() + "            " + k.PostAs.str();
  return "    " + k.Code.str() + "  " + name + "           " + k.PostAs.str();
}

std::string SmallAssetMovementKindHeading(int order) {
  return std::string(order == 2 ? " NÁZEV DRUHU POHYBU                 ČÍSLO  ÚČTOVAT JAKO"_kam
                                : " ČÍSLO  NÁZEV DRUH POHYBU                   ÚČTOVAT JAKO"_kam);
}

// Returns a type from 1 to 8 when one is chosen, otherwise the value it was given, even if that
// lies outside the range.
uint8_t SmallAssetMovementTypePicker(uint8_t current) {
  // A field left with Esc keeps its type without the list.
  if (ui::LastEntryCommand() == 64) return current;
  std::vector<std::string> items;
  // The items start with type 1, so the number of the chosen item is the type itself.
  for (int t = 1; t <= 8; ++t) {
    std::string n = std::to_string(t);
    items.push_back("  " + std::string(2 - n.size(), ' ') + n + ". " + SmallAssetMovementTypeText(uint8_t(t)));
  }
  // A current type outside 1 to 8 has no item of its own, so the cursor starts on the first.
  const int chosen =
      codelists::ChooseFromMenu(20, 8, " Typ pohybu DKP ", items, current >= 1 && current <= 8 ? current : 1);
  if (chosen > 0) return uint8_t(chosen);
  ui::LastEntryCommand() = 0;  // Esc in the list: the form stays on the field
  return current;
}

// With 2 before and 12 typed, the picker opens; choosing 3 then loads the defaults of type 3.
// Choosing 2 again leaves the flags as they were, so hand-made settings survive when the type
// stays the same.
void CompleteKindType(uint8_t typeBefore) {
  TSmallAssetMovementKind& k = Kind();
  if (k.Type == 0 || k.Type > 8) k.Type = SmallAssetMovementTypePicker(k.Type);
  if (k.Type != typeBefore) DefaultKindAccess(k);
}

bool SmallAssetMovementKindList(recfile::TRecordFile* file, bool selectMode) {
  // When the browse cannot be started, the answer is true and no list is shown.
  if (!codelists::StartListBrowse(file, LoadForm, T().MarkCount)) return true;
  gForm = TForm{};
  file->ListPageHeader = [] {
    codelists::PrintListHeader("Druhy pohybu", 70, SmallAssetMovementKindHeading(codelists::ListOrder(T().File)));
  };
  file->ListPrintRecord = PrintLine;
  // Hooks the access reset into the list's command; ForEachSelectedRecord then passes it the
  // marked kinds.
  file->Procedure50 = ResetSelectedKindAccess;
  file->Caption50.clear();
  codelists::TListBrowse b;
  b.form = OpenForm;
  b.left = 8, b.top = 3, b.right = 79, b.bottom = 16;  // the form stands below
  b.rowText = SmallAssetMovementKindRow;
  b.heading = SmallAssetMovementKindHeading;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(T().File, T().Bytes(), number,
                                     [](ui::TEntryScreen&) { LoadForm(nullptr, T().Bytes()); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both buffers are emptied because searchKey builds its keys from either of them, and remains
    // of an earlier record would end up in the key.
    Kind() = TSmallAssetMovementKind{};
    T().Saved = TSmallAssetMovementKind{};
    gSearch = TForm{};
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, " Číslo DP : "_kam, 2, 4, "99", 2, 16, 2, 0, nullptr, gSearch.code);
    else
      ui::AddStringField(screen, " Název DP : "_kam, 2, 4, std::string(35, 'X'), 2, 16, 35, 0, nullptr, gSearch.name);
  };
  // Record serves for which 0 and Saved for the other value. Both receive the same search text and
  // are normalised as stored records are, so that the keys compare.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TSmallAssetMovementKind& k = which == 0 ? T().Record : T().Saved;
    k.Code = codelists::Cut(gSearch.code, 2);
    k.Name = codelists::Cut(gSearch.name, 35);
    NormaliseSmallAssetMovementKind(k);
    BuildSmallAssetMovementKindKey(key, reinterpret_cast<const uint8_t*>(&k), codelists::ListOrder(table));
  };
  b.newRecord = NewRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, T().Bytes()); };
  b.markCount = &T().MarkCount;
  b.frameText = SmallAssetMovementKindMarkText;
  return codelists::BrowseCodeList(file, selectMode, b, T().SavedBytes(), T().Bytes());
}

// Sets PrepareForm itself, since a lookup can open the form without the list having run before.
uint8_t EditSmallAssetMovementKind(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewRecord, OpenForm, T().SavedBytes(), T().Bytes());
}

// Gathers what the general code check needs to know about this list: how to build the key, read
// the code, show the list and edit a kind. The check itself is done by ValidateListCode.
bool LookupSmallAssetMovementKind(ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = T().File;
  l.record = T().Bytes();
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return Rec(record).Code.str(); };
  l.browse = SmallAssetMovementKindList;
  l.edit = EditSmallAssetMovementKind;
  return codelists::ValidateListCode(field, code, message, l);
}

void ResetSelectedKindAccess(recfile::TRecordFile* file) {
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, " Oprava ", file, T().Bytes(), ResetOne);
}

void MovementKindsCommand() {
  OpenSmallAssetMovementKinds();
  SmallAssetMovementKindList(T().File, false);
  CloseSmallAssetMovementKinds();
}

}  // namespace orb::smallassets
