// The screens of the stock movement kinds: the browse, the entry form with
// the pick list of the movement type and the table of field access, the
// list print, the field check of a kind number and the type check that the
// production module runs on the kinds it uses.
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/material_groups.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/set_fields.h"
#include "codelists/screens/stock_list_screens.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"

namespace orb::codelists {

namespace {

// The list screens and the record engine take records as raw bytes, so the typed record is viewed
// in place and not copied. A byte pointer from here stays valid only as long as the record itself.
uint8_t* Bytes(TMovementKindRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMovementKindRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMovementKindRecord*>(p); }

// The strings the entry fields edit while the record keeps fixed-width text. LoadForm fills them
// from the record and StoreForm writes them back, except typeText and mirrorName, which are
// derived and not stored from here.
struct TKindForm {
  std::string number, name, typeText, mirror, mirrorName, stores;
  uint8_t type = 0;
  bool exportMirror = false;
};
// Kept at file level because the entry screen built by BuildForm goes on editing these strings
// after BuildForm has returned. gSearch is separate so that a search does not overwrite the form's
// values.
TKindForm gForm, gSearch;
// The record's type when the current field was entered. The form's preEdit step sets it and
// CompleteMovementKindField compares with it to see whether the type has really changed.
uint8_t gTypeBefore = 0;

// Also installed as the table's PrepareForm step, which is why it has an unused first parameter.
// Only the value 1 of ExportPrev shows as yes; StoreForm later writes 1 or 0.
void LoadForm(void*, uint8_t* record) {
  const TMovementKindRecord& r = Rec(record);
  gForm.number = r.CisDrPoh.str();
  gForm.name = r.NazDrPoh.str();
  gForm.type = r.TypPohybu;
  gForm.typeText = MovementTypeText(r.TypPohybu);
  gForm.mirror = r.CisDrPohPr.str();
  gForm.mirrorName = r.NazDrPohPr.str();
  gForm.exportMirror = r.ExportPrev == 1;
  gForm.stores = r.Sklady.str();
}

// Each text is cut to the width of its record field: 2, 30, 2 and 35 characters. The mirror's name
// is left out because CompleteMovementKindField looks it up from the mirror's number.
void StoreForm() {
  TMovementKindRecord& r = MovementKindList().Record;
  r.CisDrPoh = Cut(gForm.number, 2);
  r.NazDrPoh = Cut(gForm.name, 30);
  r.TypPohybu = gForm.type;
  r.CisDrPohPr = Cut(gForm.mirror, 2);
  r.ExportPrev = gForm.exportMirror ? 1 : 0;
  r.Sklady = Cut(gForm.stores, 35);
}

// Indexed by field number, so the order must follow the Add calls in BuildForm. The empty entry 3
// belongs to the protected type text, which the user cannot enter.
constexpr std::string_view kHints[] = {"Číslo druhu pohybu [1..99]"_kam,
                                       "Název druhu pohybu"_kam,
                                       "Typ pohybu [0..4]"_kam,
                                       "",
                                       "Stiskem ENTER se dostanete do tabulky přístupu k položkám."_kam,
                                       "Převod : číslo zrcadlového druhu pohybu [1..99]"_kam,
                                       "Převod : název zrcadlového druhu pohybu"_kam,
                                       "Export převodek na jiný počítač"_kam,
                                       "Množina povolených skladů pro pohyb typu <převod>."_kam};

// Fields 5 to 8 are the mirror's number, its name, the export box and the set of stores. They are
// open only for a transfer kind. The test reads the record and not gForm, so StoreForm must have
// run before a change on the screen can count.
void ProtectTransferFields(ui::TEntryScreen& s) {
  const bool transfer = IsTransferKind(MovementKindList().Record);
  for (int n = 5; n <= 8; ++n) ui::SetFieldProtection(s, n, !transfer);
}

// After a field: the flags every kind has, the field's own step, then the
// type text, the mirror's name and the normalised record shown again.
void CompleteMovementKindField(ui::TEntryScreen& s) {
  TMovementKindRecord& r = MovementKindList().Record;
  const uint8_t cmd = ui::LastEntryCommand();
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  // Leaving without storing must not touch the record, so the screen is only redrawn.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) {
    ui::DrawEntryScreen(s);
    return;
  }
  // The steps below work on the record, so the typed values have to reach it first.
  StoreForm();
  // These two flags have fixed values for each kind and are set again after each kept field. The
  // access table shows their boxes as protected for the same reason.
  MovementKindFlag(r, mkHCisDrPoh) = 1;
  MovementKindFlag(r, mkHNazDrPoh) = 0;
  const int n = s.current != nullptr ? s.current->number : -1;
  if (n == 0) {
    r.CisDrPoh = common::RightAlignNumber(r.CisDrPoh.view(), 2);
  } else if (n == 2) {
    // Types outside 1 to 4 open the pick list. If 7 is typed and the list is left with Esc, 7
    // comes back and the next line turns it into 0; a typed 0 stays 0.
    if (r.TypPohybu == 0 || r.TypPohybu > 4) r.TypPohybu = PickMovementType(r.TypPohybu);
    if (r.TypPohybu > 4) r.TypPohybu = 0;
    // Default access replaces the flags only when the type differs from the one on entry. Passing
    // through the field with type 2 unchanged keeps the boxes set by hand; changing 2 to 3 resets
    // them.
    if (r.TypPohybu != gTypeBefore) SetDefaultFieldAccess(r, r.TypPohybu);
  } else if (n == 4 && cmd == 35) {
    EditFieldAccessTable();
    // Asked again after the table has been edited, because its flags belong to the same record. A
    // kind that is no transfer keeps neither a mirror number nor a mirror name.
    if (!IsTransferKind(r)) {
      r.CisDrPohPr = "";
      r.NazDrPohPr = "";
    }
  }
  // Runs after the type and the access flags have settled, since both may have changed in the
  // branches above.
  ProtectTransferFields(s);
  // The mirror's name follows its number after each kept field. It has to be set before LoadForm,
  // which copies it back to the screen.
  r.NazDrPohPr = Pad(LookupMovementKindName(r.CisDrPohPr.view()), 30);
  NormalizeMovementKindRecord(r);
  LoadForm(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

// A number held by another kind is refused: the list's index allows equal
// numbers, so the form keeps them apart.
bool ValidateKindNumber(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TMovementKindListState& s = MovementKindList();
  // The typed text is brought to the same two-character shape as the stored number, so that both
  // the comparison with Saved and the exact key search can match.
  const std::string number = common::RightAlignNumberOrZero(Cut(common::TrimText(field.text), 2), 2);
  // While an existing kind is being changed (update mode 1), its own number is accepted: kind 12
  // may keep 12, but a typed 13 is searched for. With no file there is nothing to compare with,
  // and the number passes.
  if (s.File == nullptr || (s.File->UpdateMode == 1 && number == s.Saved.CisDrPoh.str())) return true;
  int32_t found = 0;
  const bool taken = recfile::FindKeyExact(s.File, number, found, 1);
  // The search for a free number normally ends without a match. Its status is reset so that later
  // file work does not take it for an error.
  recfile::ResetEngineStatus();
  if (!taken) return true;
  code = 1;
  message = ui::FormatBoxedLine(s.File->Description) + std::string("Záznam s tímto číslem už existuje !"_kam) +
            std::string("~Klíč : [\x01"_kam) + number + "\x01]";
  return false;
}

// The Add calls number the fields from 0 to 8 in this order. kHints, ProtectTransferFields and
// CompleteMovementKindField use those numbers, so a field added or moved here must be changed
// there too.
void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 16, top, 62, bottom, " DP ", colours, 1);
  // Holds for the fields added until it is switched off below: the number, the name and the type
  // must be filled in.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "  Pohyb : ", 1, 1, "99", 1, 11, 2, 0, ValidateKindNumber, gForm.number);
  ui::AddStringField(*s, "-", 1, 13, std::string(30, 'X'), 1, 14, 30, 0, nullptr, gForm.name);
  // The one-digit picture lets 5 to 9 through as well; CompleteMovementKindField then offers the
  // pick list instead of refusing them.
  ui::AddByteField(*s, "    Typ : ", 2, 1, "9", 2, 11, 0, 0, 9, gForm.type);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "", 2, 13, std::string(30, 'X'), 2, 14, 30, 0, nullptr, gForm.typeText);
  // The type text is derived from the type, so it is shown but never entered.
  ui::SetFieldProtection(*s, s->last->number, true);
  const std::string rule = std::string(9, char(196));
  ui::AddActionField(
      *s,
      rule + char(16) + " " + char(17) + std::string(" Přístup k položkám dokladu "_kam) + std::string(5, char(196)), 3,
      1, "#", 3, 11, 1, 0);
  ui::AddStringField(*s, "  ZrcDp : ", 4, 1, "99", 4, 11, 2, 0, nullptr, gForm.mirror);
  ui::AddStringField(*s, "-", 4, 13, std::string(30, 'X'), 4, 14, 30, 0, nullptr, gForm.mirrorName);
  ui::AddYesNoField(*s, rule + std::string("[ ]-Export zrcadlového druhu pohybu"_kam), 5, 1, "!", 5, 11, 0,
                    gForm.exportMirror);
  ui::AddStringField(*s, " Sklady : ", 6, 1, std::string(35, 'X'), 6, 11, 35, 0, ValidateCodeSetField, gForm.stores);
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current == nullptr) return;
    // Taken before each field is edited, so the comparison after the field sees the type as it was
    // on entry.
    gTypeBefore = MovementKindList().Record.TypPohybu;
    if (sc.current->number < 9) ShowListFieldHint(sc, kHints[sc.current->number]);
  };
  s->postEdit = CompleteMovementKindField;
  table->Form = s;
  // The strings must be filled and the protection set from the current record before the first
  // drawing, or the form would show values of an earlier one.
  LoadForm(nullptr, Bytes(MovementKindList().Record));
  ProtectTransferFields(*s);
  ui::DrawEntryScreen(*s);
}

// The form has six rows: below the list from row 15, alone in a window
// tall enough for them.
void OpenForm(recfile::TRecordFile* table, bool paneMode) {
  // A form that is already open is kept, so calling this again is harmless to the screen and to
  // its fields.
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, PaneFormTop(table, 15), 22, ui::ColorSets().FormColors);
  else BuildForm(table, 10, 17, ui::ColorSets().DialogColors);
}

// Prepares a record for a search by number. The clearing always works on the list's own buffer, so
// the result is copied when the caller passed another record. The number goes in last because
// clearing has just put the next free one there.
void SetLookupKey(std::string_view value, uint8_t* record) {
  ClearMovementKindRecord();
  auto& r = *reinterpret_cast<TMovementKindRecord*>(record);
  if (record != Bytes(MovementKindList().Record)) r = MovementKindList().Record;
  r.CisDrPoh = common::RightAlignNumberOrZero(Cut(value, 2), 2);
}

// ---- The access table -------------------------------------------------------

struct TAccessBox {
  std::string caption;
  TMovementKindFlag flag;
  // Such a box is drawn but protected; the table uses it for the two flags that
  // CompleteMovementKindField keeps fixed.
  bool shownOnly;
};

// Serves both drawing and changing: step 0 only returns the box text, any other step flips the
// flag first. A value other than 1 counts as off, so a flag holding 7 shows as off and flips to 1.
// The variable must point to a single flag byte.
void CheckBoxValue(void* variable, int, int step, std::string& text) {
  auto* flag = static_cast<uint8_t*>(variable);
  if (step != 0) *flag = *flag == 1 ? 0 : 1;
  text = ui::CheckBoxText(*flag == 1);
}

// The boxes of one row: each caption with its box below it, one column
// apart; a box without a caption stands under the caption before it.
void AddAccessRow(ui::TEntryScreen& s, int row, const std::vector<TAccessBox>& boxes) {
  // The boxes are bound straight to the flags of the list's record, so each change takes effect at
  // once and there is no copy to give back.
  TMovementKindRecord& r = MovementKindList().Record;
  int column = 2, last = 2;
  for (const TAccessBox& b : boxes) {
    // With "Sklad" at column 2 the next box goes to 2 + 5 + 1 = 8. A caption shorter than the box
    // counts as 3, so after "N" at 51 the next one stands at 55, and the box without a caption
    // after that at 55 + 4 = 59.
    const int at = b.caption.empty() ? last + 4 : column;
    ui::AddCustomField(s, b.caption, row, at, "XXX", row + 1, at, 0, 1, CheckBoxValue, &MovementKindFlag(r, b.flag));
    if (b.shownOnly) ui::SetFieldProtection(s, s.last->number, true);
    last = at;
    if (!b.caption.empty()) column = at + std::max<int>(int(b.caption.size()), 3) + 1;
  }
}

// The heading is trimmed so that the columns close up. If nothing is left of it, AddAccessRow
// treats the box as one without a caption and puts it 4 columns after the previous box.
std::string Dim(int level, int width) { return common::TrimText(GetDimensionColumn(level, width)); }

}  // namespace

void EditFieldAccessTable() {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(3, 5, 78, 16, false, true, true, colours[0], colours[1], colours[2], "");
  // Without a window the table is skipped and the flags stay as they are.
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  ui::DrawFrame(3, 5, 78, 10, ui::kSingleFrame, colours[1], colours[2], " Hlavička dokladu pohybu "_kam);
  ui::DrawFrame(3, 11, 78, 16, ui::kSingleFrame, colours[1], colours[2], " Řádek dokladu "_kam);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  // The check boxes draw their own brackets: no field delimiters beside
  // them, which would double them and stand on the frame.
  ui::SetFieldDelimiters(s, 0, 0, colours[11], colours[12]);
  // Rows 2 and 4 lie in the upper frame and hold the flags of the document's header; rows 8 and 10
  // lie in the lower frame and hold those of its lines. Each box takes the row below its caption,
  // so the caption rows are two apart.
  AddAccessRow(s, 2,
               {{std::string("Období"_kam), mkHObdobi, false},
                {std::string("Uzávěrka"_kam), mkHDatUza, false},
                {"DP", mkHCisDrPoh, true},
                {std::string("Název pohybu"_kam), mkHNazDrPoh, true},
                {"Doklad", mkHDoklad, false},
                {"Datum", mkHDatPohyb, false},
                {"Faktura", mkHFaktura, false},
                {"Dodavatel", mkHPartner, false}});
  AddAccessRow(s, 4,
               {{std::string("Číslo dodávky"_kam), mkHDodavka, false},
                {"Evid.doklad", mkHEvDokla, false},
                {std::string("Převod"_kam), mkHPrevod, false},
                {"Hodnota celkem", mkHSumCena, false},
                {std::string("  Vedl. náklady"_kam), mkHSumVedlN, false}});
  AddAccessRow(s, 8,
               {{"Sklad", mkRSklad, false},
                {std::string("Položka"_kam), mkRSklPol, false},
                {std::string("Množství"_kam), mkRMnozS, false},
                {"Cena/MJ", mkRCena, false},
                {"Hodnota", mkRHodnota, false},
                {std::string("Vedl.nákl"_kam), mkRVedlNakl, false},
                {"N", mkRBlokace, false},
                {std::string("Převod skladu"_kam), mkRNSklad, false},
                {"", mkRNSklPol, false}});
  AddAccessRow(s, 10,
               {{std::string(" Text položky "_kam), mkRNazevPol, false},
                {Dim(3, 9), mkRZavStred, false},
                {Dim(4, 5), mkRVykon, false},
                {Dim(5, 7), mkRZakazka, false},
                {Dim(6, 5), mkRStroj, false},
                {Dim(7, 7), mkRPozem, false},
                {Dim(8, 6), mkROj2, false},
                {"...", mkROj2X, false}});
  ui::ShowKeyHints(std::string("\x01"
                               "F2\x02-Ulož \x01Mezerník\x02-změna \x01"
                               "ESC\x02-Únik  "_kam) +
                   ui::CheckBoxText(true) + std::string(" Vstup povolen "_kam) + ui::CheckBoxText(false) +
                   std::string("Vstup zakázán"_kam));
  ui::DrawEntryScreen(s);
  int start = 0;
  // Any other command that ends the editing starts it again at the field where it stopped, so only
  // command 38 and the cancel command close the table.
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    start = s.currentNumber;
    if (cmd == 38 || cmd == ui::ecCancel) break;
  }
  // The table runs inside the entry form. The command that closed it is cleared, or the form could
  // take it as its own and close too.
  ui::LastEntryCommand() = 0;
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
}

void ClearMovementKindRecord() {
  TMovementKindListState& s = MovementKindList();
  s.Record = TMovementKindRecord{};
  // Used when the list is closed and no free number can be looked for.
  std::string next = "1";
  if (IsMovementKindListOpen()) common::NextFreeNumberText(next, s.File);
  s.Record.CisDrPoh = common::RightAlignNumberOrZero(Cut(common::TrimText(next), 2), 2);
  // Marks the record as new, so ValidateKindNumber does not let a taken number pass as the
  // record's own.
  if (s.File != nullptr) s.File->UpdateMode = 0;
  gForm.typeText.clear();
}

uint8_t PickMovementType(uint8_t type) {
  // When the user is already leaving the form, no list may open in the way.
  const uint8_t last = ui::LastEntryCommand();
  if (last == ui::ecCancel || last == ui::ecLeaveNoStore) return type;
  ui::TPickList p;
  p.left = 30, p.top = 9, p.right = 30 + 38, p.bottom = 14;
  p.title = " Typ pohybu ";
  p.colors = ui::ColorSets().PickColors;
  p.items = 4;
  p.line = [type](int i) {
    ui::TPickItem item;
    item.text = "  " + std::to_string(i) + ". " + common::TrimText(MovementTypeText(uint8_t(i)));
    item.current = i == type;
    return item;
  };
  // The bar starts on the current type, or on the first line when the type is outside 1 to 4.
  p.choice = type >= 1 && type <= 4 ? type : 1;
  if (ui::RunPickList(p) && p.command == ui::pkSelect) return uint8_t(p.choice);
  // Esc in the list means only that no type was picked; left in place, the command could cancel
  // the form as well.
  ui::LastEntryCommand() = 0;
  return type;
}

// Only warns and returns nothing, so the caller goes on with the kind it has. A kind of the
// required type that names a mirror gets the transfer text; one of another type gets the text with
// both types.
void CheckMovementKindType(std::string_view number, uint8_t requiredType, std::string_view title) {
  const std::string name = GetMovementKindName(number);
  if (common::TrimText(name).empty()) return;
  // The type and the mirror are read from the list's buffer, which relies on the name lookup above
  // having read the kind into it. The lookup therefore has to come first.
  const TMovementKindRecord& r = MovementKindList().Record;
  const bool hasMirror = !common::IsBlankOrZero(r.CisDrPohPr.view());
  if (r.TypPohybu == requiredType && !hasMirror) return;
  std::string text = ui::FormatBoxedLine(title) + "\x03" + "Pohyb [" + "\x01" + r.CisDrPoh.str() + "\x01" + "]-" +
                     common::TrimText(name) + "\x03" + "~~";
  if (r.TypPohybu == requiredType) text += std::string("Použitý druh pohybu je určen pro převody."_kam) + "~";
  else
    text += std::string("Požadovaný typ pohybu: <"_kam) + "\x02" + common::TrimText(MovementTypeText(requiredType)) +
            "\x02" + ">~" + std::string("Použitý typ pohybu   : <"_kam) + "\x02" +
            common::TrimText(MovementTypeText(r.TypPohybu)) + "\x02" + ">~";
  text += "~\x01" + std::string("Vyberte jiný druh pohybu"_kam);
  WarningHook(text);
  ui::LastEntryCommand() = 0;
}

bool BrowseMovementKinds(recfile::TRecordFile* file, bool selectMode) {
  TMovementKindListState& s = MovementKindList();
  if (!StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  // Values left from an earlier form must not appear before the first record has been read.
  gForm = TKindForm{};
  TListBrowse b;
  b.form = OpenForm;
  b.left = 16, b.top = 2, b.right = 62, b.bottom = 14;
  // Order 2 is the one by name; any other order is shown as the one by number, so the row and the
  // heading always agree.
  b.rowText = [](const uint8_t* r, int order) { return FormatMovementKindListLine(Rec(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return MovementKindListHeaderText(order == 2 ? 2 : 1); };
  // Moving to another record may switch between a transfer and another kind, so the protection is
  // set again along with the form's values.
  b.currentRecord = [](int32_t number) {
    ReadListRecordForForm(MovementKindList().File, Bytes(MovementKindList().Record), number, [](ui::TEntryScreen& sc) {
      LoadForm(nullptr, Bytes(MovementKindList().Record));
      ProtectTransferFields(sc);
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Both buffers are emptied because searchKey builds keys from both. Only the field of the
    // current order is asked for, and the other search text stays empty.
    MovementKindList().Record = TMovementKindRecord{};
    MovementKindList().Saved = TMovementKindRecord{};
    gSearch = TKindForm{};
    if (ListOrder(table) == 1)
      ui::AddStringField(screen, "Číslo DP : "_kam, 2, 3, "99", 2, 14, 2, 0, nullptr, gSearch.number);
    else ui::AddStringField(screen, "Název DP : "_kam, 2, 3, std::string(30, 'X'), 2, 14, 30, 0, nullptr, gSearch.name);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TMovementKindListState& st = MovementKindList();
    st.Record.CisDrPoh = Cut(gSearch.number, 2);
    st.Record.NazDrPoh = Cut(gSearch.name, 30);
    NormalizeMovementKindRecord(st.Record);
    NormalizeMovementKindRecord(st.Saved);
    // With which 0 the key comes from the typed search text, otherwise from the emptied Saved
    // record. Both are normalised first so that the keys have the shape of those in the index.
    BuildMovementKindKey(key, Bytes(which == 0 ? st.Record : st.Saved), ListOrder(table));
  };
  b.newRecord = ClearMovementKindRecord;
  b.sort = [](recfile::TRecordFile* table) { ToggleListOrder(table, Bytes(MovementKindList().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = MaterialGroupMarkFrameText;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditMovementKindRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TMovementKindListState& s = MovementKindList();
  // Set here too, because a record can be edited without a browse having run first.
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, separateWindow, existing, ClearMovementKindRecord, OpenForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

bool ValidateMovementKindCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Must come before File is read below, as the list may be closed until then. It has to live
  // until the check returns, since the browse and the edit called from the check use the open
  // list.
  const TListOpenForCheck open(IsMovementKindListOpen, OpenMovementKinds, CloseMovementKinds);
  TListLookup l;
  l.file = MovementKindList().File;
  l.record = Bytes(MovementKindList().Record);
  l.setKey = SetLookupKey;
  l.keyText = [](const uint8_t* record) { return Rec(record).CisDrPoh.str(); };
  l.browse = BrowseMovementKinds;
  l.edit = EditMovementKindRecord;
  return ValidateListCode(field, code, message, l);
}

void RunMovementKindListCommand() { BrowseMovementKinds(MovementKindList().File, false); }

}  // namespace orb::codelists
