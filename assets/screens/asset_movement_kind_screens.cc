/*
 * Movement kinds and posting rules of assets are browsed, edited, searched, filtered, marked and
 * printed here. Each list has one form, bound to file-wide variables: a record is loaded into
 * them, and after a field that was not cancelled they are stored back, normalised and loaded
 * again, so the screen shows the record as it now stands. The flags of the access screen are
 * changed directly in the current kind record. The lists have to be open before they are browsed;
 * the two command functions open them, browse and close them again. StoreAssetMovementKindProcs
 * hands the filter, mark and print procedures to the lists.
 */
#include "assets/screens/asset_movement_kind_screens.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/screens/asset_form_fields.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

namespace {

// The kinds' frame text of the marked kinds: the count as it is, without
// padding.
std::string KindMarkText(int32_t count) {
  // The letter completes the Czech plural: 1 gives "věta", 2 to 4 give "věty", and 0 or 5 and more
  // give "vět" with a space in place of the letter.
  const char ending = count == 1 ? 'a' : (count >= 2 && count <= 4 ? 'y' : ' ');
  return std::string(" Vybráno : "_kam) + std::to_string(count) + std::string(" vět"_kam) + ending;
}

constexpr TAssetListId kKinds = TAssetListId::MovementKinds;
constexpr TAssetListId kRules = TAssetListId::PostingRules;

TAssetListState& Kinds() { return AssetList(kKinds); }
TAssetListState& Rules() { return AssetList(kRules); }
TAssetMovementKind& Kind() { return AssetMovementKindRecord(); }
TAssetPostingRule& Rule() { return AssetPostingRuleRecord(); }
// Only views the bytes as a kind, without a copy or a check, so the pointer has to lead to a whole
// kind record that outlives the reference.
const TAssetMovementKind& KindAt(const uint8_t* r) { return *reinterpret_cast<const TAssetMovementKind*>(r); }
const TAssetPostingRule& RuleAt(const uint8_t* r) { return *reinterpret_cast<const TAssetPostingRule*>(r); }

// ---- Kinds: the form ------------------------------------------------------------

struct TKindForm {
  // The type's name is derived from the type when loading and is never stored back.
  std::string number, name, typeText, postAs;
  uint8_t type = 0;
};
// The entry fields are bound to these members and the form stays attached to the table after its
// builder returns, so the variables must be file-wide. The search has its own set and so leaves
// the form's values alone.
TKindForm gKindForm, gKindSearch;
// The type as it was on entering a field, set by the form's preEdit and compared in
// CompleteKindField.
uint8_t gTypeBefore = 0;

// Has the shape of the table's PrepareForm procedure, hence the unused first argument. It reads
// the record it is handed, which need not be the current one.
void LoadKindForm(void*, uint8_t* record) {
  const TAssetMovementKind& k = KindAt(record);
  gKindForm.number = k.Number.str();
  gKindForm.name = k.Name.str();
  gKindForm.type = k.Type;
  gKindForm.typeText = AssetMovementTypeName(k.Type);
  gKindForm.postAs = k.PostAs.str();
}

// Always writes into the current kind record, cutting the texts to the widths of their fields
// there. The access flags are not part of the form and stay untouched.
void StoreKindForm() {
  TAssetMovementKind& k = Kind();
  k.Number = Cut(gKindForm.number, 2);
  k.Name = Cut(gKindForm.name, 35);
  k.Type = gKindForm.type;
  k.PostAs = Cut(gKindForm.postAs, 2);
}

// Indexed by the field number; the empty entry belongs to field 3, the protected name of the type.
constexpr std::string_view kKindHints[] = {"Číslo druhu pohybu [01..99]"_kam,
                                           "Název druhu pohybu"_kam,
                                           "Typ pohybu"_kam,
                                           "",
                                           "Účtovat jako druhu pohybu [01..99]"_kam,
                                           "Povolení nebo zakázání přístupu k položkám karty"_kam};

// After a field: the flags every kind has, a missing type picked, the type's
// defaults when the type changed, the access screen from the button, then
// the normal form shown again.
void CompleteKindField(ui::TEntryScreen& s) {
  // A cancelled field is only redrawn: the form's variables do not reach the record.
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  // The typed values must be in the record before the type is compared, because the comparison and
  // everything after it work on the record.
  StoreKindForm();
  TAssetMovementKind& k = Kind();
  NormalizeAssetMovementKind(k);
  const int n = s.current != nullptr ? s.current->number : -1;
  // An unchanged type has to be told apart, as setting the defaults replaces access flags the user
  // may have adjusted by hand.
  bool typeChanged = k.Type != gTypeBefore;
  // A type of 0 or above the last one opens the pick list. The change is then forced to true
  // because the comparison above was made before the pick: from 0 to a picked 3 it would still say
  // unchanged.
  if (n == 2 && (k.Type == 0 || k.Type > kLastMovementType)) {
    k.Type = PickAssetMovementType(k.Type);
    typeChanged = true;
  }
  if (n == 2 && typeChanged) SetDefaultFieldAccess(k);
  // Field 5 is the button. The access screen edits the same record that was stored above, so the
  // form's values and the flags stay together.
  if (n == 5 && cmd == 35) EditKindFieldAccess();
  // Normalised a second time since the pick, the defaults or the access screen may have altered
  // the record after the first pass.
  NormalizeAssetMovementKind(k);
  LoadKindForm(nullptr, reinterpret_cast<uint8_t*>(&k));
  ui::DrawEntryScreen(s);
}

// The order of the Add calls gives the fields their numbers 0 to 5, on which kKindHints and
// CompleteKindField rely. SetDefaultRequired acts on the fields added after it, which is why it is
// switched around the name of the type and the button.
void BuildKindForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 8, top, 72, bottom, " DP ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Číslo druhu pohybu "_kam, 1, 1, "99", 1, 22, 2, 0, nullptr, gKindForm.number);
  ui::AddStringField(*s, "", 1, 25, std::string(35, 'X'), 1, 26, 35, 0, nullptr, gKindForm.name);
  ui::AddByteField(*s, " Typ druhu pohybu    ", 2, 1, "#", 2, 22, 0, 0, 255, gKindForm.type);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "", 2, 25, std::string(30, 'X'), 2, 26, 30, 0, nullptr, gKindForm.typeText);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Účtovat jako DP    "_kam, 3, 1, "99", 3, 22, 2, 0, nullptr, gKindForm.postAs);
  ui::SetDefaultRequired(false);
  ui::AddActionField(*s, std::string(17, char(254)) + char(16) + std::string("[Přístup k položkám dokladu    ]"_kam), 4,
                     1, "#", 4, 53, 1, 0);
  s->preEdit = [](ui::TEntryScreen& e) {
    if (e.current == nullptr) return;
    // Taken from the record, not from the form variable, since the record still holds the type
    // from before the edit.
    gTypeBefore = Kind().Type;
    if (e.current->number < 6) codelists::ShowListFieldHint(e, kKindHints[e.current->number]);
  };
  s->postEdit = CompleteKindField;
  table->Form = s;
  LoadKindForm(nullptr, Kinds().Current());
  ui::DrawEntryScreen(*s);
}

// A form already attached to the table is kept, so repeated calls do not build a second one. In
// the pane the top row depends on the table; the dialog has fixed rows.
void OpenKindForm(recfile::TRecordFile* table, bool pane) {
  if (table->Form != nullptr) return;
  if (pane) BuildKindForm(table, codelists::PaneFormTop(table, 17), 23, ui::ColorSets().FormColors);
  else BuildKindForm(table, 10, 16, ui::ColorSets().DialogColors);
}

// The form is reloaded after the record is cleared, otherwise it would still show the previous
// kind. The name of the type is then blanked and stays empty until a field is completed.
void NewKindRecord() {
  NewAssetMovementKind();
  if (Kinds().File != nullptr) Kinds().File->UpdateMode = 0;
  LoadKindForm(nullptr, Kinds().Current());
  gKindForm.typeText.clear();
}

// Sets the loader itself because the lookup of an entry field can come here without
// BrowseAssetMovementKinds having run before.
uint8_t EditKindRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  file->PrepareForm = LoadKindForm;
  return ui::EditRecordForm(file, separateWindow, existing, NewKindRecord, OpenKindForm, Kinds().Saved.data(),
                            Kinds().Current());
}

// ---- Kinds: the access screen ----------------------------------------------------

struct TAccessBox {
  // The caption is copied into a string, as some captions are temporaries built from the dimension
  // texts and a view of them would dangle.
  TAccessBox(std::string_view c, int o, bool s) : caption(c), offset(o), shownOnly(s) {}
  std::string caption;
  // The flag's byte position within the kind record; it has to follow the layout of
  // TAssetMovementKind.
  int offset;
  bool shownOnly;
};

// The value procedure of a box: step 0 only asks for the text, any other step changes the flag
// first. The flag's offset is recovered from its address, so the variable has to lie in the
// current kind record; the box "Doklad" comes in as base + 49 and toggles offset 49. The text is
// formed from the flag after the change.
void AccessBoxValue(void* variable, int, int step, std::string& text) {
  auto* flag = static_cast<uint8_t*>(variable);
  if (step != 0) {
    const int offset = int(flag - reinterpret_cast<uint8_t*>(&Kind()));
    ToggleKindFlag(Kind(), offset);
  }
  text = FieldAccessText(*flag);
}

std::string Dim(int level, int width) { return codelists::GetDimensionColumn(level, width); }

// The order is the order on the screen, not that of the offsets. Captions repeat ("Účetní cena"
// stands for offsets 95 and 96), so only the offset identifies a flag. The list is built anew on
// each call, which lets the dimension captions follow the current texts. Boxes marked true are
// protected from editing.
std::vector<TAccessBox> AccessBoxes() {
  return {{"Období"_kam, 45, false},
          {"Uzávěrka"_kam, 46, false},
          {"DP", 47, true},
          {"Název pohybu"_kam, 48, true},
          {"Doklad", 49, false},
          {"Datum", 50, false},
          {"Faktura", 51, false},
          {"Typ majetku"_kam, 98, false},
          {"Inventární číslo"_kam, 52, false},
          {"S K P", 53, false},
          {"CZ-CC", 110, false},
          {"Odpisová skupina"_kam, 54, false},
          {"Název"_kam, 55, false},
          {"Datum pořízení"_kam, 94, false},
          {"Datum zařazení"_kam, 61, false},
          {"Účetní cena"_kam, 95, false},
          {"Daňová cena"_kam, 62, false},
          {"Proc.navýšení odpisu"_kam, 111, false},
          {"Způsob nabytí"_kam, 63, false},
          {"Datum zvýšení"_kam, 65, false},
          {"Změna ceny o"_kam, 97, false},
          {"Účetní cena"_kam, 96, false},
          {"Daňová cena"_kam, 66, false},
          {"Datum vyřazení"_kam, 67, false},
          {"Důvod vyřazení"_kam, 68, false},
          {"Cena vyřazení"_kam, 69, false},
          {"Typ odpisu", 70, false},
          {"Přeruš/"_kam, 71, false},
          {"Zastav", 102, false},
          {"Harmonogram", 72, false},
          {"Roky odpisu", 73, false},
          {"K poč.roku"_kam, 74, false},
          {"Měsíční odpis"_kam, 75, false},
          {"Zůstat.cena"_kam, 76, true},
          {"Typ odpisu", 77, false},
          {"Počet měsíců"_kam, 93, false},
          {"Přeruš/"_kam, 78, false},
          {"Zastav", 103, false},
          {"Roky odpisu", 79, false},
          {"K poč.roku"_kam, 80, false},
          {"Měsíční odpis"_kam, 81, false},
          {"Zůstat.cena"_kam, 82, true},
          {Dim(1, 2) + Dim(3, 3), 83, false},
          {Pad(codelists::CapitalizeFirst(Dim(8, 6)), 10) + "  ", 84, false},
          {Dim(4, 5), 85, false},
          {Dim(6, 5), 86, false},
          {Dim(5, 7) + std::string(9, ' '), 87, false},
          {Dim(7, 7) + std::string(9, ' '), 88, false},
          {"Umístění"_kam, 56, false},
          {"Odpovědný prac."_kam, 59, false},
          {"Výrobce/Dodavatel"_kam, 60, false},
          {"Rok výroby"_kam, 57, false},
          {"Výr.číslo"_kam, 58, false},
          {"Pořízení"_kam, 89, false},
          {"Odpisu", 90, false},
          {"Zaúčtování"_kam, 91, false},
          {"Poznámky"_kam, 92, false},
          {"Stav", 104, false},
          {"Korekce stavu", 106, false},
          {"Oprávky"_kam, 105, false},
          {"Korekce oprávek"_kam, 107, false}};
}

}  // namespace

// Three states share one box: dots for hidden, a ticked box for full access, an unticked one for
// anything else, shown as read only in the key hints.
std::string FieldAccessText(uint8_t flag) {
  if (flag == faHidden) return std::string("···"_kam);
  return ui::CheckBoxText(flag == faFull);
}

// Works straight on the flags of the current kind record, so there is nothing to store at the end
// and leaving with Esc does not take changes back. CompleteKindField normalises the record and
// redraws the form afterwards.
void EditKindFieldAccess() {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(1, 2, 80, 23, false, true, true, colours[0], colours[1], colours[2], "");
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  // The boxes flow in rows of captions with their boxes below them.
  int row = 1, column = 2;
  auto* base = reinterpret_cast<uint8_t*>(&Kind());
  for (const TAccessBox& b : AccessBoxes()) {
    // A dimension without a text would leave its box without a caption, so it gets a question
    // mark.
    const std::string caption = common::TrimText(b.caption).empty() ? std::string("?") : b.caption;
    // At least 3 columns, the width of the "XXX" box, plus a gap of one: "DP" takes max(2, 3) + 1
    // = 4 columns.
    const int width = std::max<int>(int(caption.size()), 3) + 1;
    // With a width of 4, column 74 still fits (78), while column 75 gives 79 and wraps. A wrap
    // moves two rows down, one for the captions and one for the boxes below them.
    if (column + width > 78) {
      row += 2;
      column = 2;
    }
    // Each box is bound to its byte in the record, which AccessBoxValue turns back into an offset.
    ui::AddCustomField(s, caption, row, column, "XXX", row + 1, column, 0, 1, AccessBoxValue, base + b.offset);
    if (b.shownOnly) ui::SetFieldProtection(s, s.last->number, true);
    column += width;
  }
  ui::ShowKeyHints(std::string("    ") + ui::CheckBoxText(true) + std::string(" Plný přístup  "_kam) +
                   ui::CheckBoxText(false) + std::string(" Pouze čtení  "_kam) + std::string("···"_kam) +
                   std::string(" Zákaz zobrazení"_kam));
  ui::WriteMessageLine(std::string("Změna přístupu mezerníkem ..."_kam));
  ui::DrawEntryScreen(s);
  int start = 0;
  // The editing is entered again at the field it stopped on until command 38 or cancel comes, so
  // other commands do not close the screen.
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    start = s.currentNumber;
    if (cmd == 38 || cmd == ui::ecCancel) break;
  }
  // Clears the ending command so that it is not left standing for the form underneath.
  ui::LastEntryCommand() = 0;
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
}

// Returns the type it was given when the list is left without a choice, or when the last command
// was already a cancel and no list is shown. A caller can therefore get an out-of-range type back.
uint8_t PickAssetMovementType(uint8_t type) {
  const uint8_t last = ui::LastEntryCommand();
  if (last == ui::ecCancel || last == ui::ecLeaveNoStore) return type;
  ui::TPickList p;
  // One row for each type and two more for the top and bottom edge; the list grows with
  // kLastMovementType.
  p.left = 24, p.top = 5, p.right = 24 + 30, p.bottom = 5 + kLastMovementType + 1;
  p.title = " Typ pohybu ";
  p.colors = ui::ColorSets().PickColors;
  p.items = kLastMovementType;
  p.line = [type](int i) {
    ui::TPickItem item;
    item.text = "  " + common::RightAlignNumber(std::to_string(i), 2) + ". " + AssetMovementTypeName(uint8_t(i));
    item.current = i == type;
    return item;
  };
  // The list needs a valid starting row, so a type outside 1 .. kLastMovementType starts on the
  // first.
  p.choice = type >= 1 && type <= kLastMovementType ? type : 1;
  if (ui::RunPickList(p) && p.command == ui::pkSelect) return uint8_t(p.choice);
  // The key that left the list must not remain as the last command, which CompleteKindField and
  // the form's loop work with.
  ui::LastEntryCommand() = 0;
  return type;
}

// Serves both the browse and the print. Either order is 55 characters long with the posting kind
// in the last two: 4+2+2+35+10+2 by number and 1+35+3+2+12+2 by name. A change of widths has to be
// matched in MovementKindHeading.
std::string MovementKindLine(const TAssetMovementKind& k, int order) {
  const std::string number = Pad(k.Number.view(), 2), name = Pad(k.Name.view(), 35), post = Pad(k.PostAs.view(), 2);
  if (order == 2) return " " + name + "   " + number + std::string(12, ' ') + post;
  return "    " + number + "  " + name + std::string(10, ' ') + post;
}

std::string MovementKindHeading(int order) {
  if (order == 2) return std::string(" NÁZEV DRUHU POHYBU                 ČÍSLO  ÚČTOVAT JAKO"_kam);
  return std::string(" ČÍSLO  NÁZEV DRUHU POHYBU                 ÚČTOVAT JAKO"_kam);
}

// Returns true when the browse cannot be started, otherwise the result of BrowseCodeList.
bool BrowseAssetMovementKinds(bool selectMode) {
  TAssetListState& s = Kinds();
  if (!codelists::StartListBrowse(s.File, LoadKindForm, s.MarkCount)) return true;
  // Assigning a blank value keeps the addresses of the members, so fields bound to them remain
  // valid.
  gKindForm = TKindForm{};
  codelists::TListBrowse b;
  b.form = OpenKindForm;
  b.left = 8, b.top = 3, b.right = 72, b.bottom = 16;
  b.rowText = [](const uint8_t* r, int order) { return MovementKindLine(KindAt(r), order); };
  b.heading = MovementKindHeading;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(Kinds().File, Kinds().Current(), number,
                                     [](ui::TEntryScreen&) { LoadKindForm(nullptr, Kinds().Current()); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both buffers are cleared because the search keys are built in them, and leftovers of the
    // last record would get into the keys.
    std::fill(Kinds().Record.begin(), Kinds().Record.end(), 0);
    std::fill(Kinds().Saved.begin(), Kinds().Saved.end(), 0);
    gKindSearch = TKindForm{};
    // The one field offered follows the list's order; the other stays empty.
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, " Číslo DP : "_kam, 2, 2, "99", 2, 14, 2, 0, nullptr, gKindSearch.number);
    else
      ui::AddStringField(screen, " Název DP : "_kam, 2, 2, std::string(35, 'X'), 2, 14, 35, 0, nullptr,
                         gKindSearch.name);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    // The two keys are prepared in separate buffers, the first in the current record and the other
    // in the saved copy.
    uint8_t* target = which == 0 ? Kinds().Current() : Kinds().Saved.data();
    auto* k = reinterpret_cast<TAssetMovementKind*>(target);
    k->Number = Cut(gKindSearch.number, 2);
    k->Name = Cut(gKindSearch.name, 35);
    // The typed text must take the form of stored records before the key is built, or the key
    // would not compare with theirs.
    NormalizeAssetMovementKind(*k);
    table->KeyBuilder(key, target, table->CurrentKey);
  };
  b.newRecord = NewKindRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, Kinds().Current()); };
  b.markCount = &s.MarkCount;
  b.frameText = KindMarkText;
  return codelists::BrowseCodeList(s.File, selectMode, b, s.Saved.data(), s.Current());
}

// The lookup works in the current kind record and clears it for the key, so whatever kind was
// there is lost.
bool ValidateAssetMovementKind(ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = Kinds().File;
  l.record = Kinds().Current();
  l.setKey = [](std::string_view value, uint8_t* record) {
    std::memset(record, 0, kMovementKindLength);
    // Numbers are stored right-aligned in two characters: a typed "5" is looked up as " 5".
    reinterpret_cast<TAssetMovementKind*>(record)->Number =
        common::RightAlignNumber(Cut(common::TrimText(value), 2), 2);
  };
  l.keyText = [](const uint8_t* record) { return KindAt(record).Number.str(); };
  l.browse = [](recfile::TRecordFile*, bool selectMode) { return BrowseAssetMovementKinds(selectMode); };
  l.edit = EditKindRecord;
  return codelists::ValidateListCode(field, code, message, l);
}

void AssetMovementKindsCommand() {
  OpenAssetMovementKinds();
  BrowseAssetMovementKinds(false);
  CloseAssetMovementKinds();
}

// ---- Posting rules ---------------------------------------------------------------

namespace {

// The names are derived for display; StoreRuleForm does not write them to the record.
struct TRuleForm {
  std::string kind, kindName, skpFrom, skpTo, debit, credit;
  std::string names[6];  // type from, type to, SKP from, SKP to, posting type
  uint8_t typeFrom = 0, typeTo = 0, postingType = 0, order = 0;
  uint8_t debitSign = 0, creditSign = 0;
};
TRuleForm gRuleForm;
std::string gRuleFilterKind;

// A type above 3 gives an empty name instead of reading past the table.
std::string AssetTypeName(uint8_t t) {
  static constexpr std::string_view kNames[4] = {"Dlouhodobý hmotný majetek"_kam, "Dlouhodobý nehmotný majetek"_kam,
                                                 "Drobný dlouhodobý majetek - odpisovaný"_kam, "Jiný majetek"_kam};
  return t < 4 ? std::string(kNames[t]) : std::string();
}

// Reads the current rule record, not the form variables, so the form must have been stored before.
// The cut to 45 matches the width of the fields made by AddRuleNames.
void RefreshPostingRuleNames() {
  const TAssetPostingRule& r = Rule();
  gRuleForm.kindName = Cut(common::TrimText(AssetMovementKindName(r.CISMDRPO.view())), 45);
  gRuleForm.names[0] = Cut(AssetTypeName(r.TYPMAOD), 45);
  gRuleForm.names[1] = Cut(AssetTypeName(r.TYPMADO), 45);
  gRuleForm.names[2] = Cut(common::TrimText(ClassificationName(r.CISSKPOD.view(), "", "", 3)), 45);
  gRuleForm.names[3] = Cut(common::TrimText(ClassificationName(r.CISSKPDO.view(), "", "", 3)), 45);
  gRuleForm.names[4] = Cut(common::TrimText(PostingTypeName(r.TYPUCTOVAN)), 45);
}

void LoadRuleForm(void*, uint8_t* record) {
  const TAssetPostingRule& r = RuleAt(record);
  gRuleForm.kind = r.CISMDRPO.str();
  gRuleForm.skpFrom = common::TrimText(r.CISSKPOD.view());
  gRuleForm.skpTo = common::TrimText(r.CISSKPDO.view());
  gRuleForm.debit = r.SUAUMD.str();
  gRuleForm.credit = r.SUAUDAL.str();
  gRuleForm.typeFrom = r.TYPMAOD;
  gRuleForm.typeTo = r.TYPMADO;
  gRuleForm.postingType = r.TYPUCTOVAN;
  gRuleForm.order = r.PORADI;
  gRuleForm.debitSign = r.ZNMD;
  gRuleForm.creditSign = r.ZNDAL;
  // The names are looked up from the current rule, so for a record in another buffer they would
  // belong to a different rule.
  if (record == Rules().Current()) RefreshPostingRuleNames();
}

void StoreRuleForm() {
  TAssetPostingRule& r = Rule();
  r.CISMDRPO = Cut(gRuleForm.kind, 2);
  r.CISSKPOD = Cut(gRuleForm.skpFrom, 6);
  r.CISSKPDO = Cut(gRuleForm.skpTo, 6);
  r.SUAUMD = Cut(gRuleForm.debit, 6);
  r.SUAUDAL = Cut(gRuleForm.credit, 6);
  r.TYPMAOD = gRuleForm.typeFrom;
  r.TYPMADO = gRuleForm.typeTo;
  r.TYPUCTOVAN = gRuleForm.postingType;
  r.PORADI = gRuleForm.order;
  r.ZNMD = gRuleForm.debitSign;
  r.ZNDAL = gRuleForm.creditSign;
}

// Only 1 means minus; every other value shows as plus. A step turns 0 into 1, 1 into 0, and any
// other value into 1.
void SignValue(void* variable, int, int step, std::string& text) {
  auto* sign = static_cast<uint8_t*>(variable);
  if (step != 0) *sign = *sign == 1 ? 0 : 1;
  text = *sign == 1 ? "-" : "+";
}

// Indexed by the number of the edited field, 0 to 10, in the order BuildRuleForm adds them.
constexpr std::string_view kRuleHints[] = {"Druh pohybu [1..99]",
                                           "Typ majetku \"od\"",
                                           "Typ majetku \"do\"",
                                           "Standardní klasifikace produktů \"od\""_kam,
                                           "Standardní klasifikace produktů \"do\""_kam,
                                           "Znak účtování pro MD - změna mezerníkem"_kam,
                                           "Účet MD "_kam,
                                           "Znak účtování pro DAL - změna mezerníkem"_kam,
                                           "Účet DAL"_kam,
                                           "Účtovaná položka "_kam,
                                           "Pořadí zaúčtování položek <1..99>"_kam};

// Narrower than the range 0 .. 9 given to the field: just one digit from 0 to 3 passes, matching
// the names in AssetTypeName. An empty field is refused.
bool ValidateAssetType(ui::TEntryField& field, uint8_t&, std::string&) {
  const std::string t = common::TrimText(field.text);
  return t.size() == 1 && t[0] >= '0' && t[0] <= '3';
}

// An empty or too high value opens the pick list. A picked 7 is written into the field as " 7",
// and leaving the list refuses the field.
bool ValidatePostingTypeField(ui::TEntryField& field, uint8_t&, std::string&) {
  const int v = std::atoi(common::TrimText(field.text).c_str());
  if (!common::TrimText(field.text).empty() && v >= 0 && v <= kLastPostingType) return true;
  uint8_t type = 0;
  if (!PickPostingType(type)) return false;
  field.text = common::RightAlignNumber(std::to_string(type), 2);
  return true;
}

void CompleteRuleField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  // Store, normalise, load is a fixed order: loading first would overwrite the typed values, and
  // the names are looked up from the normalised record.
  StoreRuleForm();
  NormalizeAssetPostingRule(Rule());
  LoadRuleForm(nullptr, Rules().Current());
  ui::DrawEntryScreen(s);
}

// The names beside the fields, shown only (after the edited fields, so that
// those keep their numbers).
void AddRuleNames(ui::TEntryScreen& s) {
  // Each name stands on the row of its field: the kind on 1, the asset types on 2 and 3, the SKP
  // limits on 4 and 5, the posting type on 8. The rows of the accounts and of the posting order
  // have none.
  const int rows[6] = {1, 2, 3, 4, 5, 8};
  std::string* texts[6] = {&gRuleForm.kindName, &gRuleForm.names[0], &gRuleForm.names[1],
                           &gRuleForm.names[2], &gRuleForm.names[3], &gRuleForm.names[4]};
  for (int i = 0; i < 6; ++i) {
    ui::AddStringField(s, "", rows[i], 27, std::string(45, 'X'), rows[i], 27, 45, 0, nullptr, *texts[i]);
    ui::SetFieldProtection(s, s.last->number, true);
  }
}

// The eleven edited fields come first and take the numbers 0 to 10, on which the hints depend; the
// save check also moves the form to a field by its number. A new edited field therefore needs its
// hint in the same place.
void BuildRuleForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 2, top, 78, bottom, " Předpis "_kam, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::AddStringField(*s, " Druh pohybu    ", 1, 1, "99", 1, 18, 2, 0, ValidateAssetMovementKind, gRuleForm.kind);
  ui::AddByteField(*s, " Typ majetku (od)", 2, 1, "#", 2, 19, 0, 0, 9, gRuleForm.typeFrom);
  s->last->validate = ValidateAssetType;
  ui::AddByteField(*s, " Typ majetku (do)", 3, 1, "#", 3, 19, 0, 0, 9, gRuleForm.typeTo);
  s->last->validate = ValidateAssetType;
  // The dashes belong to the picture only; the variable holds up to six characters.
  ui::AddPictureStringField(*s, " SKP (od)  ", 4, 1, "99-99-99", 4, 13, 6, 0, nullptr, gRuleForm.skpFrom);
  ui::AddPictureStringField(*s, " SKP (do)  ", 5, 1, "99-99-99", 5, 13, 6, 0, nullptr, gRuleForm.skpTo);
  ui::AddCustomField(*s, "", 6, 1, "X", 6, 2, 0, 1, SignValue, &gRuleForm.debitSign);
  ui::AddStringField(*s, " Má dáti "_kam, 6, 4, "999999", 6, 14, 6, 0, codelists::ValidateAccountCodeIfGiven,
                     gRuleForm.debit);
  ui::AddCustomField(*s, "", 7, 1, "X", 7, 2, 0, 1, SignValue, &gRuleForm.creditSign);
  ui::AddStringField(*s, " Dal     ", 7, 4, "999999", 7, 14, 6, 0, codelists::ValidateAccountCodeIfGiven,
                     gRuleForm.credit);
  ui::AddByteField(*s, " Typ účtování "_kam, 8, 1, "##", 8, 16, 0, 0, 255, gRuleForm.postingType);
  s->last->validate = ValidatePostingTypeField;
  ui::AddByteField(*s, " Pořadí         "_kam, 9, 1, "##", 9, 18, 0, 0, 99, gRuleForm.order);
  AddRuleNames(*s);
  s->preEdit = [](ui::TEntryScreen& e) {
    if (e.current != nullptr && e.current->number < 11) codelists::ShowListFieldHint(e, kRuleHints[e.current->number]);
  };
  s->postEdit = CompleteRuleField;
  table->Form = s;
  LoadRuleForm(nullptr, Rules().Current());
  ui::DrawEntryScreen(*s);
}

void OpenRuleForm(recfile::TRecordFile* table, bool pane) {
  if (table->Form != nullptr) return;
  if (pane) BuildRuleForm(table, codelists::PaneFormTop(table, 14), 24, ui::ColorSets().FormColors);
  else BuildRuleForm(table, 8, 18, ui::ColorSets().DialogColors);
}

// The record is set up before the load, so that the form and the names show the new rule and not
// the one viewed last.
void NewRuleRecord() {
  NewAssetPostingRule(Rule());
  if (Rules().File != nullptr) Rules().File->UpdateMode = 0;
  LoadRuleForm(nullptr, Rules().Current());
}

// The save check: a failing rule keeps the form on the named field.
bool CheckRuleBeforeSave(recfile::TRecordFile* table) {
  // The hook is shared by all record forms. While the rules are browsed, the check of the kind
  // field can open the kinds and save one of them, and that save must pass.
  if (table != Rules().File) return true;
  int field = 0;
  const std::string message = ValidateAssetPostingRule(Rule(), field);
  if (message.empty()) return true;
  WarningHook(message);
  // Sends the form back to the field reported by the validation.
  table->FormCurrentField = uint16_t(field);
  return false;
}

// Marks, filter and print of both tables.
void KindMarked(bool marked) {
  // Called once for each record marked or unmarked, so the count is right only if KindMarksReset
  // runs whenever the marks are dropped as a whole.
  Kinds().MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(Kinds().File, KindMarkText(Kinds().MarkCount), Kinds().MarkCount > 0);
}
void KindMarksReset() { Kinds().MarkCount = 0; }
// A kind passes when the browse text is found in its number, name or posting kind; the type is not
// searched.
bool KindFilter(const uint8_t* record) {
  const TAssetMovementKind& k = KindAt(record);
  return codelists::TextsHaveBrowseText({k.Number.view(), k.Name.view(), k.PostAs.view()});
}
void KindPrintHeader() {
  codelists::PrintListHeader("DRUHY POHYBU", 80, MovementKindHeading(codelists::ListOrder(Kinds().File)));
}
bool KindPrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  // Prints the same line as the browse shows, in the list's current order, so the columns agree
  // with the heading printed above.
  common::WriteReportLine(MovementKindLine(KindAt(record), codelists::ListOrder(file)));
  return true;
}

void RuleMarked(bool marked) {
  Rules().MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(Rules().File, common::BracketedCountText(Rules().MarkCount), Rules().MarkCount > 0);
}
void RuleMarksReset() { Rules().MarkCount = 0; }
bool RuleFilter(const uint8_t* record) {
  // The rule's own test decides here, given the text typed in the browse.
  return AssetPostingRuleHasText(RuleAt(record), codelists::BrowseSearchTextHook());
}
void RulePrintHeader() {
  codelists::PrintListHeader("*** ÚČTOVÝ PŘEDPIS PRO MAJETEK ***"_kam, 100, PostingRuleHeading());
}
bool RulePrintLine(recfile::TRecordFile*, const uint8_t* record) {
  common::WriteReportLine(PostingRuleLine(RuleAt(record)));
  return true;
}

}  // namespace

// Posting types start at 0 and the rows at 1, so type 5 is row 6 and reads "05". A type above the
// last one starts on row 1. The argument changes only after a choice.
bool PickPostingType(uint8_t& type) {
  ui::TPickList p;
  p.left = 12, p.top = 3, p.right = 12 + 58, p.bottom = 22;
  p.title = std::string(" Výběr "_kam);
  p.colors = ui::ColorSets().PickColors;
  p.items = kLastPostingType + 1;
  // Captures the type by value, so the mark of the current row stays with the type the list was
  // opened for.
  p.line = [type](int i) {
    ui::TPickItem item;
    item.text = "  " + common::ZeroPadNumber(std::to_string(i - 1), 2) + ". " + PostingTypeName(uint8_t(i - 1));
    item.current = i - 1 == type;
    return item;
  };
  p.choice = type <= kLastPostingType ? type + 1 : 1;
  if (ui::RunPickList(p) && p.command == ui::pkSelect) {
    type = uint8_t(p.choice - 1);
    return true;
  }
  return false;
}

// The remainder by 10 holds each asset type to one character, and the SKP is padded to six before
// formatting, so that the columns stay under PostingRuleHeading even for short values.
std::string PostingRuleLine(const TAssetPostingRule& r) {
  const std::string order = common::FormatRealByPicture("##", "", double(r.PORADI));
  return " " + Pad(r.CISMDRPO.view(), 2) + "     " + std::string(1, char('0' + r.TYPMAOD % 10)) + "     " +
         std::string(1, char('0' + r.TYPMADO % 10)) + "  " + FormatSkpCode(Pad(r.CISSKPOD.view(), 6)) + "  " +
         FormatSkpCode(Pad(r.CISSKPDO.view(), 6)) + " " + (r.ZNMD == 1 ? "-" : "+") + Pad(r.SUAUMD.view(), 6) + " " +
         (r.ZNDAL == 1 ? "-" : "+") + Pad(r.SUAUDAL.view(), 6) + "   " + order + "  " + PostingTypeName(r.TYPUCTOVAN);
}

std::string PostingRuleHeading() {
  return std::string(" DP TYPOD TYPDO  S K P OD  S K P DO      MD     DAL  POŘ. ÚČTUJE SE                "_kam);
}

namespace {

// The rule list, whole or (with a kind number) only the rules of that kind,
// looked at without changes.
bool BrowseRules(bool selectMode, std::string_view onlyKind, std::string_view skp) {
  // An empty kind gives the whole list with its changing commands; otherwise the list's file is
  // narrowed for the duration of the call and put back afterwards.
  TAssetListState& s = Rules();
  if (!codelists::StartListBrowse(s.File, LoadRuleForm, s.MarkCount)) return true;
  gRuleForm = TRuleForm{};
  codelists::TListBrowse b;
  b.form = OpenRuleForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 13;
  b.rowText = [](const uint8_t* r, int) { return PostingRuleLine(RuleAt(r)); };
  b.heading = [](int) { return PostingRuleHeading(); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(Rules().File, Rules().Current(), number,
                                     [](ui::TEntryScreen&) { LoadRuleForm(nullptr, Rules().Current()); });
  };
  // The filter edits a kind number and shows the rules from it on.
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    // The search starts from empty buffers and an empty kind, not from the values of the last
    // search.
    std::fill(Rules().Record.begin(), Rules().Record.end(), 0);
    std::fill(Rules().Saved.begin(), Rules().Saved.end(), 0);
    gRuleFilterKind.clear();
    ui::AddStringField(screen, " Druh pohybu : ", 2, 2, "99", 2, 17, 2, 0, nullptr, gRuleFilterKind);
  };
  // The kind is right-aligned as in the stored rules, "5" becoming " 5". In order 2 the typed kind
  // is not used and the key is empty.
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    const std::string kind = common::RightAlignNumber(Cut(gRuleFilterKind, 2), 2);
    key = table->CurrentKey == 2 ? std::string() : kind;
  };
  b.newRecord = NewRuleRecord;
  b.sort = [](recfile::TRecordFile* table) {
    // Goes round the three orders: 1 to 2, 2 to 3, 3 to 1. The key text is then built again from
    // the current rule, since the text of the old order means nothing in the new one.
    table->CurrentKey = uint16_t(table->CurrentKey % 3 + 1);
    table->KeyBuilder(table->CurrentKeyText, Rules().Current(), table->CurrentKey);
  };
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  // The check holds until the function returns, for the whole list and for one kind alike.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckRuleBeforeSave);
  if (onlyKind.empty()) return codelists::BrowseCodeList(s.File, selectMode, b, s.Saved.data(), s.Current());

  // One kind's rules: key 1 from the kind and the SKP on, within the kind,
  // looked at only; the list's title and position come back afterwards.
  recfile::TRecordFile* file = s.File;
  const std::string kind = common::RightAlignNumber(Cut(onlyKind, 2), 2);
  // The file object is shared with whoever opened the list, so everything changed below is
  // remembered first.
  const std::string keptDescription = file->Description, keptKeyText = file->CurrentKeyText;
  const std::string keptLow = file->LowKey, keptHigh = file->HighKey;
  const uint16_t keptKey = file->CurrentKey;
  const int32_t keptRecord = file->CurrentRecord;
  file->Description = std::string("Účtový předpis"_kam);
  file->CurrentKey = 1;
  // Equal limits confine the browse to one kind. For kind "5" and SKP "112233" both limits are "
  // 5" and the start text is " 500112233".
  file->LowKey = kind;
  file->HighKey = kind;
  file->CurrentKeyText = kind + "00" + std::string(Cut(skp, 6));
  // The changing commands do nothing; the others reach the hook the list
  // was opened under.
  const auto outer = ui::BrowseCommandHook.Get();
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, [outer](recfile::TRecordFile* t) {
    switch (t->BrowseCommand) {
      case 32:
      case 35:
      case 36:
      case 37:
      // The command is zeroed as well as refused, so it does not stay in the table.
      case 40: t->BrowseCommand = 0; return false;
      default: return outer(t);
    }
  });
  // The key line offers just what still works here: sorting, printing and leaving.
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(ui::BrowseHintHook, [](recfile::TRecordFile*, bool) {
    ui::ShowKeyHints(AssetKeyHint("F7", "-Třídění "_kam) + AssetKeyHint("F9", "-Tisk ") +
                     AssetKeyHint("ESC", "-Únik"_kam));
  });
  const bool left = codelists::BrowseCodeList(file, false, b, s.Saved.data(), s.Current());
  // Put back only after the browse has ended, because it uses these values throughout. The hooks
  // return by themselves when their scopes end.
  file->Description = keptDescription;
  file->CurrentKey = keptKey;
  file->LowKey = keptLow;
  file->HighKey = keptHigh;
  file->CurrentKeyText = keptKeyText;
  file->CurrentRecord = keptRecord;
  return left;
}

}  // namespace

bool BrowseAssetPostingRules(bool selectMode) { return BrowseRules(selectMode, {}, {}); }

// The kind has to be given for the view to be limited; an empty one opens the whole list.
bool BrowseKindPostingRules(std::string_view kind, std::string_view skp) { return BrowseRules(false, kind, skp); }

void AssetPostingRulesCommand() {
  // The kinds and the classification are opened as well because the form shows names from them
  // beside the rule's codes. They are closed in the reverse order.
  OpenAssetPostingRules();
  OpenAssetMovementKinds();
  OpenAssetList(TAssetListId::Classification);
  {
    // The rules' accounts are checked against the chart of accounts.
    const codelists::TChartOpenScope chart;
    // The inner block makes the chart's scope end before the lists are closed.
    BrowseAssetPostingRules(false);
  }
  CloseAssetList(TAssetListId::Classification);
  CloseAssetMovementKinds();
  CloseAssetPostingRules();
}

// Only fills the procedure tables of the two lists, without opening anything. The kinds also get
// an F11 procedure that resets the field access; the rules get none here.
void StoreAssetMovementKindProcs() {
  TAssetListProcs& k = AssetListProcs(kKinds);
  k.rowFilter = KindFilter;
  k.printHeader = KindPrintHeader;
  k.printLine = KindPrintLine;
  k.mark = KindMarked;
  k.markReset = KindMarksReset;
  k.f11 = ResetKindFieldAccess;
  TAssetListProcs& r = AssetListProcs(kRules);
  r.rowFilter = RuleFilter;
  r.printHeader = RulePrintHeader;
  r.printLine = RulePrintLine;
  r.mark = RuleMarked;
  r.markReset = RuleMarksReset;
}

}  // namespace orb::assets
