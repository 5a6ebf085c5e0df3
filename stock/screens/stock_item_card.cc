/*
 * Shows a stock item on an entry screen, lets the user edit it and writes it back to the item
 * file. EditStockItemCard copies the caller's item into one shared card state, LoadValues spreads
 * the record into the variables the entry fields work on, and StoreValues gathers them back.
 * Around each field the pre-edit step takes a snapshot and the post-edit step compares against it,
 * recomputes the dependent values and reloads the screen. On confirmation the record is stamped,
 * checked for required fields and then added or updated. The group correction form runs on the
 * same state, so the two must not be open at the same time. The rest chooses between user forms
 * and built-in layouts.
 */
#include "stock/screens/stock_item_card.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/material_groups_screens.h"
#include "codelists/screens/units_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "codelists/screens/kind_tree.h"
#include "common/amounts.h"
#include "common/table_passes.h"
#include "records/codelists/kind_tree.h"
#include "records/stock/stock_measures.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "partners/core/price_list.h"
#include "partners/screens/countries_list.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"
#include "stock/core/card_variables.h"
#include "records/stock/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "stock/core/stock_card.h"
#include "stock/screens/posting_rules_screens.h"
#include "stock/screens/price_levels_dialog.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/record_form.h"
#include "stock/screens/stock_item_card_form.h"

namespace orb::stock {

using namespace card_form;

namespace {

// ---- The card's variables ------------------------------------------------------

}  // namespace

namespace card_form {

// The single state behind the card. The entry fields are given references to its members and the
// field procedures reach it without a parameter, so it has to outlive the entry screen.
TCardState& Card() {
  static TCardState state;
  return state;
}

}  // namespace card_form

namespace {
// The value entered last in the calculator field the installation record
// remembers (gKalkPole): kept for the program run.
double& RememberedCalculatorValue() {
  // Starts at 0, is read when a card opens and written when one closes, and then only if the
  // calculator field is one of 149 to 155.
  static double value = 0;
  return value;
}

// The record as raw bytes, so that the offsets from StockCardRecordField can address its fields.
uint8_t* RecordBytes(TStockItem& i) { return reinterpret_cast<uint8_t*>(&i); }

// The derived texts: warehouse, keeper, material group, the units' names.
void FillNames(TCardState& c) {
  // The slots of values.text have the same numbers as the card fields; LoadValues moves them into
  // the field variables, so a change of a code shows after FillNames and then LoadValues.
  std::string* t = c.values.text;
  const TStockItem& i = c.item;
  t[2] = codelists::GetWarehouseName(i.SKLAD.view());
  // The keeper is taken from the warehouse list's current record; with the list closed it stays
  // empty.
  t[3] = codelists::IsWarehouseListOpen() ? codelists::WarehouseList().Record.Skladnik.str() : std::string();
  t[5] = codelists::GetMaterialGroupName(i.MATSKUP.view());
  const struct {
    std::string_view unit;
    int first;
  } kUnits[] = {{i.CISMERJED.view(), 8}, {i.CISMJBAL.view(), 112}, {i.CISVMJ.view(), 123}};
  for (const auto& u : kUnits) {
    // Without an open unit list the name is empty, and so are the six texts of the unit.
    const std::string name = codelists::IsUnitListOpen() ? codelists::GetUnitName(u.unit) : std::string();
    const bool main = u.first == 8;
    // The main unit: 8 .. 10 three characters, 11 .. 13 ten; the package and
    // secondary units: ten characters first, then three.
    for (int k = 0; k < 3; ++k) {
      t[u.first + k] = common::TrimText(name).substr(0, main ? 3 : 10);
      t[u.first + 3 + k] = common::TrimText(name).substr(0, main ? 10 : 3);
    }
  }
  for (int k = 0; k < 3; ++k) t[84 + k].clear();
}

// Spreads the record and the computed values into the field variables. It overwrites what was
// typed, so StoreValues has to run first wherever typed input must survive.
void LoadValues(TCardState& c) {
  for (int n = 1; n <= kStockCardFieldCount; ++n) {
    const TStockCardFieldPlace p = StockCardRecordField(n);
    const uint8_t* at = RecordBytes(c.item) + p.offset;
    switch (p.kind) {
      case sfText:
        // Texts lie in the record as a length byte followed by the characters. The length is
        // capped at the field size less one: a field of 6 bytes gives at most 5 characters,
        // whatever its length byte says.
        c.texts[n] = std::string(reinterpret_cast<const char*>(at + 1), std::min<size_t>(at[0], p.size - 1));
        break;
      case sfLong:
      case sfDate:
      case sfTime: std::memcpy(&c.longs[n], at, 4); break;
      case sfWord: std::memcpy(&c.words[n], at, 2); break;
      case sfFlag: c.flags[n] = at[0] != 0; break;
      case sfChar: c.chars[n] = char(at[0]); break;
      default: break;
    }
  }
  for (int n = 0; n < 232; ++n) {
    c.shown[n] = c.values.number[n];
    // Only numbers without a place in the record take a derived text; a record field keeps the
    // value read above.
    if (StockCardRecordField(n).kind == sfNone && !c.values.text[n].empty()) c.texts[n] = c.values.text[n];
  }
  // Fields 107 and 108 are shown as dates but computed among the real numbers, so they are
  // converted for the date fields.
  for (int n : {107, 108}) c.longs[n] = int32_t(c.values.number[n]);
}

// The reverse of LoadValues. Real fields of the record are missing here because RealOf lets their
// entry fields work directly on the record.
void StoreValues(TCardState& c) {
  for (int n = 1; n <= kStockCardFieldCount; ++n) {
    const TStockCardFieldPlace p = StockCardRecordField(n);
    uint8_t* at = RecordBytes(c.item) + p.offset;
    switch (p.kind) {
      case sfText: {
        const std::string& v = c.texts[n];
        const size_t length = std::min<size_t>(v.size(), p.size - 1);
        at[0] = uint8_t(length);
        // Bytes behind the new length keep their old content, so two records with equal texts can
        // still differ byte by byte; CardChanged therefore compares normalised copies.
        std::memcpy(at + 1, v.data(), length);
        break;
      }
      case sfLong:
      case sfDate:
      case sfTime: std::memcpy(at, &c.longs[n], 4); break;
      case sfWord: std::memcpy(at, &c.words[n], 2); break;
      case sfFlag: at[0] = c.flags[n] ? 1 : 0; break;
      case sfChar: at[0] = uint8_t(c.chars[n]); break;
      default: break;
    }
  }
  // Of the numbers outside the record only these are taken back: 149 to 155, 158 to 167 and 178 to
  // 187. The other shown numbers are results and are left as computed.
  for (int n = 149; n <= 155; ++n) c.values.number[n] = c.shown[n];
  for (int l = 1; l <= 10; ++l) {
    c.values.number[157 + l] = c.shown[157 + l];
    c.values.number[177 + l] = c.shown[177 + l];
  }
}

// ---- The fields -------------------------------------------------------------------

enum TUiKind : uint8_t {
  // A card number without a field; AddCardField adds nothing for it.
  ukNone,
  ukText,
  // A code of the kind or category tree, whose picture is replaced by the tree's own mask when
  // there is one.
  ukTreeCode,
  ukPictureText,
  ukReal,
  ukLong,
  ukWord,
  ukDate,
  ukTime,
  ukCheck,
  ukChar,
  ukZeroVat,
  ukAction,
  ukByte
};
// How a card number looks as an entry field: its picture, the width, whether it is for display
// alone, and the decimals of a real number.
struct TFieldUi {
  TUiKind kind = ukNone;
  std::string picture;
  int width = 0;
  bool display = false;
  uint8_t decimals = 0;
};

// Seven digits and three decimals. Fields 16 and 19 append one more # to the price picture and so
// show three decimals instead of two.
const std::string kQuantity = "#######.###";
const std::string kPrice = "#######.##";
const std::string kValue = "#########.##";

std::string ItemNumberPicture() {
  // The mask of the installation record wins; without one the picture is as many X as the item
  // number is long.
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  return mask.empty() ? std::string(size_t(StockItemNumberLength()), 'X') : mask;
}

// Maps a card number to its field. A new number needs a case here, otherwise it falls to the
// default and does not appear on the card.
TFieldUi UiOf(int n) {
  // A width of 0 means as wide as the picture. Field 5 differs: its picture has 30 characters, its
  // width is 29.
  auto text = [](char c, int count, int width = 0, bool display = false) {
    return TFieldUi{ukText, std::string(size_t(count), c), width != 0 ? width : count, display, 0};
  };
  auto real = [](std::string picture, bool display = false) {
    const size_t dot = picture.find('.');
    // Counts the places behind the point, leaving out a closing percent sign: "#######.###" gives
    // 11 - 7 - 1 = 3, "####.##%" gives 8 - 4 - 1 - 1 = 2, and "##%" without a point gives 0.
    const uint8_t decimals =
        dot == std::string::npos ? 0 : uint8_t(picture.size() - dot - 1 - (picture.back() == '%' ? 1 : 0));
    // Taken before the picture is moved into the result, because the size of a moved-from string
    // cannot be relied on.
    const int width = int(picture.size());
    return TFieldUi{ukReal, std::move(picture), width, display, decimals};
  };
  auto kind = [](TUiKind k, std::string picture, bool display = false) {
    const int width = int(picture.size());
    return TFieldUi{k, std::move(picture), width, display, 0};
  };
  switch (n) {
    case 1: return text('9', 5);
    case 2:
    case 3: return text('X', 25, 0, true);
    case 4: return text('9', 2);
    case 5: return text('X', 30, 29, true);
    case 6: return kind(ukText, ItemNumberPicture());
    case 7:
    case 111:
    case 122: return text('9', 2);
    case 8:
    case 9:
    case 10: return text('X', 3, 0, true);
    case 11:
    case 12:
    case 13: return text('X', 10, 0, true);
    case 112:
    case 113:
    case 114:
    case 123:
    case 124:
    case 125: return text('X', 10, 0, true);
    case 115:
    case 116:
    case 117:
    case 126:
    case 127:
    case 128: return text('X', 3, 0, true);
    case 14: return text('X', 35);
    case 15: return real(kQuantity);
    case 16: return real(kPrice + "#");
    case 17: return real(kValue);
    case 18: return real(kQuantity, true);
    case 19: return real(kPrice + "#", true);
    case 20: return real(kValue, true);
    case 21:
    case 23:
    case 24:
    case 26:
    case 67: return real(kPrice);
    case 22: return real("####.##");
    case 25: return real("####.##%", true);
    case 27: return kind(ukAction, "C");
    case 28: return text('9', 6);
    case 29:
    case 33: return real("##%");
    case 30:
    case 31: return real("##%", true);
    case 32: return kind(ukZeroVat, std::string(13, 'X'));
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 64:
    case 78:
    case 119:
    case 130:
    case 131: return real(kQuantity);
    case 132:
    case 133: return real(kQuantity, true);
    case 40: return text('9', 12);
    case 41: return text('9', 8);
    case 42: return text('X', 10);
    case 43:
    case 48:
    case 52:
    case 76:
    case 77: return kind(ukLong, "######");
    case 44:
    case 68:
    case 70:
    case 72:
    case 95: return kind(ukDate, "dd.mm.rrrr");
    case 45: return text('X', 20);
    case 46: return text('9', 2);
    case 47: return real("######.###");
    case 49:
    case 50:
    case 53:
    case 63:
    case 75:
    case 91:
    case 92:
    case 93:
    case 118:
    case 156:
    case 157:
    case 188:
    case 213: return kind(ukCheck, "XXX");
    case 51: return text('X', 35);
    case 54:
    case 89: return kind(ukDate, "dd.mm.rrrr", true);
    case 55:
    case 79:
    case 80: return kind(ukLong, "######", true);
    case 56: return kind(ukPictureText, "9999-99-9999");
    case 57: return text('9', 13);
    case 58:
    case 59:
    case 74: return real("#######.####");
    case 60:
    case 61: return kind(ukTreeCode, std::string(15, 'X'));
    case 62: return text('9', 8);
    case 65: return text('X', 12);
    case 66: return text('X', 20);
    case 69:
    case 71:
    case 73: return kind(ukTime, "hh:mm");
    case 81:
    case 82:
    case 83: return text('X', 30);
    case 84:
    case 85:
    case 86: return text('X', 30, 0, true);
    case 87: return kind(ukLong, "######");
    case 88: return kind(ukChar, "X");
    case 90: return kind(ukLong, "#####");
    case 94: return kind(ukWord, "#####");
    case 107:
    case 108: return kind(ukDate, "dd.mm.rrrr", true);
    case 120:
    case 121: return real(kValue, true);
    case 129: return real("#####.####");
    case 134:
    case 229: return text('X', 80, 78);
    case 149:
    case 150:
    case 151:
    case 152:
    case 153: return real(kQuantity);
    case 154:
    case 155: return real(kValue);
    case 214:
    case 217:
    case 222:
    case 224: return real(kQuantity);
    case 215:
    case 218: return real(kPrice);
    case 216:
    case 219:
    case 223:
    case 225: return real(kValue);
    case 220: return text('9', 4);
    case 221: return kind(ukByte, "##");
    case 226: return real("#######.##", true);
    case 227: return text('9', 3);
    case 228: return text('!', 2);
    case 230:
    case 231: return real("###########.##");
    default:
      // Display amounts given by range. Numbers 107 and 108 lie between the first two ranges and
      // are handled above as dates.
      if ((n >= 96 && n <= 106) || (n >= 109 && n <= 110) || (n >= 135 && n <= 148)) return real(kValue, true);
      return {};
  }
}

void CheckBoxText(void* variable, int, int step, std::string& text) {
  bool& b = *static_cast<bool*>(variable);
  // A step of 0 asks for the text alone; any other step, in either direction, flips the box.
  if (step != 0) b = !b;
  text = ui::CheckBoxText(b);
}

void ZeroVatText(void* variable, int, int step, std::string& text) {
  // The 13 matches the picture of field 32, which is 13 characters wide.
  text = partners::ZeroVatTypeText(*static_cast<uint8_t*>(variable), step, 13);
}

}  // namespace

namespace card_form {

// Gives the place where a real number lives: in the record itself when the number has a real field
// there, otherwise in the shown values. Typing into a field of the first sort changes c.item at
// once, without StoreValues.
TReal48& RealOf(TCardState& c, int n) {
  const TStockCardFieldPlace p = StockCardRecordField(n);
  if (p.kind == sfReal) return *reinterpret_cast<TReal48*>(RecordBytes(c.item) + p.offset);
  return c.shown[n];
}

}  // namespace card_form

namespace {

// The check of a code field whose list the card opens for the check alone
// when no command has it open.
template <bool (*IsOpen)(), void (*Open)(), void (*Close)(), bool (*Check)(ui::TEntryField&, uint8_t&, std::string&)>
bool WithListOpen(ui::TEntryField& f, uint8_t& code, std::string& message) {
  // The guard lives until the return, so the check runs with the list open. The list functions are
  // template arguments, which lets an instantiation serve as a field check without stored data.
  const codelists::TListOpenForCheck open(IsOpen, Open, Close);
  return Check(f, code, message);
}

// The code fields checked against their lists, and the two VAT rates.
ui::TFieldValidateProc CheckOf(int n) {
  // Gives the check that belongs to a card number, or null when the field takes its input
  // unchecked.
  switch (n) {
    case 1: return codelists::ValidateWarehouseCode;
    case 4:
      return WithListOpen<codelists::IsMaterialGroupListOpen, codelists::OpenMaterialGroups,
                          codelists::CloseMaterialGroups, codelists::ValidateMaterialGroupCode>;
    case 7:
    case 111:
    case 122:
      return WithListOpen<codelists::IsUnitListOpen, codelists::OpenUnitList, codelists::CloseUnitList,
                          codelists::ValidateUnitCode>;
    case 28:
      return WithListOpen<StockSalesPostingGroupsOpen, OpenStockSalesPostingGroups, CloseStockSalesPostingGroups,
                          ValidateStockSalesPostingGroupCode>;
    case 46: return codelists::ValidateRegionCode;
    case 227: return partners::PickCountryByNumber;
    case 228: return partners::PickCountry;
    case 29:
    case 33:
      // A refused rate is told by the rates in force (error 1: the screen
      // shows the text).
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        const double rate = common::NumberTextValue(f.text);
        // A zero rate passes without a look at the rates in force; for another rate the check also
        // fills the message shown on refusal.
        if (common::IsZeroReal(rate) || partners::CheckWorkingDateVatRate(rate, message)) return true;
        code = 1;
        return false;
      };
    default: return nullptr;
  }
}
}  // namespace

namespace card_form {

void InitCardScreen(ui::TEntryScreen& s) {
  ui::InitEntryScreen(s);
  ui::UseDefaultEditErrorProc(s);
}

// Adds the field of a card number at its places; numbers without a field on
// the card add nothing.
void AddCardField(ui::TEntryScreen& s, int n, std::string_view prompt, int promptRow, int promptColumn, int fieldRow,
                  int fieldColumn) {
  TCardState& c = Card();
  TFieldUi ui = UiOf(n);
  if (ui.kind == ukNone) return;
  if (ui.kind == ukTreeCode) {
    // Field 60 follows the mask of the stock kinds, field 61 that of the categories. With no mask
    // set the 15 X of UiOf remain.
    const std::string mask = codelists::TreeKindMask(n == 60 ? codelists::tkStockKinds : codelists::tkCategories);
    if (!mask.empty()) ui.picture = codelists::MaskToPicture(mask);
  }
  // This default applies to the fields added after it, so it is set before the field is made and
  // cleared at the end; left set, it would protect the next fields as well.
  ui::SetDefaultProtected(ui.display);
  switch (ui.kind) {
    case ukText:
      // The item number is the item's key: a blank one would be stored as
      // the zero item, so it must be filled.
      ui::SetDefaultRequired(n == 6);
      ui::AddStringField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, ui.width, 0, CheckOf(n),
                         c.texts[n]);
      ui::SetDefaultRequired(false);
      break;
    case ukTreeCode:
    case ukPictureText:
      ui::AddPictureStringField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 15, 0, nullptr,
                                c.texts[n]);
      break;
    case ukReal:
      ui::AddRealField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 0, ui.decimals,
                       RealOf(c, n));
      // AddRealField is called without a check, so the check is attached to the field just added.
      // Among the real fields this concerns 29 and 33.
      if (CheckOf(n) && s.last != nullptr) s.last->validate = CheckOf(n);
      break;
    case ukLong:
      ui::AddLongIntField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 999999,
                          c.longs[n]);
      break;
    case ukWord:
      ui::AddWordField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 65535, c.words[n]);
      break;
    case ukDate:
      ui::AddDateField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 0x7FFFFFFF,
                       c.longs[n]);
      break;
    case ukTime:
      ui::AddTimeField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 86399, c.longs[n]);
      break;
    case ukCheck:
      // The field gets the flag's address and CheckBoxText, which both changes the flag and gives
      // its text.
      ui::AddCustomField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 1, CheckBoxText,
                         &c.flags[n]);
      break;
    case ukChar:
      ui::AddCharField(s, prompt, promptRow, promptColumn, "!", fieldRow, fieldColumn, 0, ' ', 'Z', c.chars[n]);
      break;
    case ukZeroVat:
      // Edited in place in the record, as is the byte field below, without a variable of its own
      // in the card state.
      ui::AddCustomField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 1, ZeroVatText,
                         &c.item.PRIZNAKPLN);
      break;
    case ukByte:
      ui::AddByteField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 0, 0, 99,
                       c.item.CENSKUPZAS);
      break;
    case ukAction:
      ui::AddActionField(s, prompt, promptRow, promptColumn, ui.picture, fieldRow, fieldColumn, 1, 0);
      break;
    case ukNone: break;
  }
  ui::SetDefaultProtected(false);
  // The tag ties the field to its card number. FieldOfNumber and the pre-edit and post-edit steps
  // know a field by this tag, not by its position on the screen.
  if (s.last != nullptr) s.last->tag = uint16_t(n);
}

}  // namespace card_form

namespace {

// ---- The field procedures ------------------------------------------------------

ui::TEntryField* FieldOfNumber(ui::TEntryScreen& s, int n) {
  // Null when the layout or user form in use does not place this number, so callers have to test
  // the result.
  const int f = ui::FindFieldByTag(s, uint16_t(n));
  return f < 0 ? nullptr : ui::FieldByNumber(s, f);
}

// The protections of the item (the file's entry-form hook): warehouse,
// material group and item number of an item with movements, the calculator
// fields without a divisor, the region of origin for foreign goods.
void AdjustStockItemForm(ui::TEntryScreen& s) {
  TCardState& c = Card();
  for (int n : kStockCardGuardedFields)
    if (ui::TEntryField* f = FieldOfNumber(s, n))
      ui::ChangeFieldProtection(s, f->number, IsStockCardFieldProtected(c.item, n, c.settings));
  // Done once after all protections are set, since the navigation has to match the fields as they
  // now stand.
  ui::ComputeNavigation(s);
}

// The zero-VAT supply kind shows only while VAT rate 1 is zero.
void ShowZeroVatKind(ui::TEntryScreen& s) {
  if (ui::TEntryField* f = FieldOfNumber(s, 32))
    ui::SetFieldHidden(s, f->number, !common::IsZeroReal(Card().item.SAZBADPH));
}

// Judges the text on the screen, not the value: spaces, zeros, separators and the percent sign
// count as blank. "0.00%" is blank, "10" is not because of its 1, and an empty text is blank too.
bool IsBlankShown(const ui::TEntryField& f) {
  for (char ch : f.text)
    if (ch != ' ' && ch != '0' && ch != '.' && ch != ',' && ch != '%') return false;
  return true;
}

// The first required field (in number order) that is on the card and blank
// stops the confirmation; so does a web-shop item without a category.
bool CheckStockCardRequired(ui::TEntryScreen& s) {
  // Reports a missing value by clearing the last command, which takes back the confirmation. The
  // post-edit step relies on that and not on the returned value.
  TCardState& c = Card();
  auto stopAt = [&](ui::TEntryField* f, std::string_view title, std::string_view text) {
    // The cursor is moved to the faulty field, so the user can fill it at once; field and number
    // must be changed together.
    s.current = f;
    s.currentNumber = f->number;
    WarningHook(BoxedLineHook(title) + std::string(text));
    ui::LastEntryCommand() = 0;
    return false;
  };
  for (int n = 0; n <= 232; ++n) {
    // The item number (6), the item's key, is always required: a blank one
    // would be stored as the zero item.
    if (n != 6 && !c.required.test(size_t(n))) continue;
    ui::TEntryField* f = FieldOfNumber(s, n);
    // A required number that the layout does not place is passed over, as the user could not fill
    // it there.
    if (f == nullptr || !IsBlankShown(*f)) continue;
    return stopAt(f, "Povinné vyplnění pole"_kam, StockCardVariableDescription(n));
  }
  if (StockCardLacksWebCategory(c.item)) {
    ui::TEntryField* f = FieldOfNumber(s, 61);
    // When the category is not on this layout the warning stops at the current field; with no
    // current field either, it is shown without moving the cursor.
    if (f == nullptr) f = s.current;
    if (f != nullptr) return stopAt(f, "Povinné vyplnění kategorie"_kam, "Chybí kategorie zboží"_kam);
    WarningHook(BoxedLineHook("Povinné vyplnění kategorie"_kam) + std::string("Chybí kategorie zboží"_kam));
    ui::LastEntryCommand() = 0;
    return false;
  }
  return true;
}

// The names come first because LoadValues copies them into the field variables. The caller must
// have stored typed input already, or it is replaced by the record's values.
void RedrawCard(ui::TEntryScreen& s) {
  TCardState& c = Card();
  FillNames(c);
  LoadValues(c);
  ShowZeroVatKind(s);
  ui::DrawEntryScreen(s);
}

}  // namespace

void StockCardPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TCardState& c = Card();
  const int n = s.current->tag;
  // The typed values go into the record first, so that the snapshot below describes the card
  // exactly as it is when the field is entered.
  StoreValues(c);
  c.atFieldStart = c.item;
  // Copies the seven values 149 to 155; the end, 156, is not included. They lie outside the
  // record, so the record snapshot does not cover them.
  std::copy(c.shown + 149, c.shown + 156, c.calculatorAtFieldStart);
  c.shownAtFieldStart = n >= 0 && n < 232 ? double(c.shown[n]) : 0;
  MessageLineHook(StockCardVariableDescription(n));
  if (n == 27) {
    // The dialog's own leaving command is not the card's.
    const uint8_t command = ui::LastEntryCommand();
    StoreValues(c);
    // The dialog works on the record and the computed values, so both are brought up to date
    // before it and the whole card is redrawn after it.
    StockCardPriceHooks().EditPriceLevels(c.item, c.values);
    ui::LastEntryCommand() = command;
    RedrawCard(s);
  }
  // The zero-VAT supply kinds beside their field while it is current; the
  // field steps through them.
  if (n == 32) partners::PickZeroVatType(c.item.PRIZNAKPLN);
  // The ban of a user form takes effect when the field is entered. The index is masked because the
  // set is tested before the range: a tag of 300 would test 44 and then be rejected by n < 256.
  if (c.editBan.test(size_t(n & 0xFF)) && n < 256) ui::ChangeFieldProtection(s, s.current->number, true);
}

// Runs when a field is left: finds out whether it was changed, lets StockCardAfterField recompute,
// and refreshes the screen. On a confirming command it also prepares the record for storing.
void StockCardPostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TCardState& c = Card();
  const int n = s.current->tag;
  StoreValues(c);
  // A byte comparison with the snapshot from the pre-edit step, which covers the fields inside the
  // record. The two tests after it add the numbers kept outside.
  bool changed = std::memcmp(&c.atFieldStart, &c.item, sizeof(c.item)) != 0;
  if (n >= 149 && n <= 155)
    changed = changed || !common::RealsEqual(double(c.calculatorAtFieldStart[n - 149]), c.values.number[n]);
  // For these numbers the single value saved on entering the field is enough, because one field is
  // left at a time.
  if ((n >= 158 && n <= 167) || (n >= 178 && n <= 187)) changed = changed || c.shownAtFieldStart != c.values.number[n];
  StockCardAfterField(c.item, c.values, n, changed, c.settings);
  if (n == 32) partners::ReleaseZeroVatType();
  // Field 228 is the country, on which the protection of the region of origin depends.
  if (n == 228) AdjustStockItemForm(s);
  const uint8_t command = ui::LastEntryCommand();
  // After the plus and minus commands the names and values are refreshed, but the tree codes are
  // not normalised and the screen is not redrawn here.
  if (command != ui::ecPlus && command != ui::ecMinus) {
    c.item.CISDRUHX = codelists::NormalizeTreeCode(c.item.CISDRUHX.view());
    c.item.W_CISDRUHX = codelists::NormalizeTreeCode(c.item.W_CISDRUHX.view());
    c.values.priceAtLastRedraw = c.item.UPRJEDCENA;
    RedrawCard(s);
  } else {
    FillNames(c);
    LoadValues(c);
  }
  // These are the two commands on which EditStockItemCard stores the card.
  if (command == 38 || command == 48) {
    ComputeStockCardValues(c.item, c.values);
    StampConfirmedStockCard(c.item, c.mode == scmEdit, common::TodayDate(), common::CurrentTime(), StockItems().File);
    // Brings the computed values and the stamp into the field variables. StoreValues runs again
    // before the record is written and would otherwise put the old values over the stamp.
    LoadValues(c);
    // Last, because it may clear the command; the card then stays open instead of being stored.
    CheckStockCardRequired(s);
  }
}

namespace {

ui::TUserFormProcs StockCardFormProcs() {
  ui::TUserFormProcs procs;
  // The tables are emptied before they are filled, so nothing of an earlier form remains in them.
  procs.fillVariables = [](common::TStringHashTable& t) {
    common::HashTableFree(t);
    RegisterStockCardFieldVariables(t);
  };
  // The form gives a single place for a field, so prompt and field share it and the prompt is
  // empty.
  procs.addField = [](ui::TEntryScreen& s, int& row, int& column, int n) {
    AddCardField(s, n, "", row, column, row, column);
  };
  procs.fillLabels = [](common::TStringHashTable& t) {
    common::HashTableFree(t);
    RegisterStockCardTextVariables(t);
  };
  // Label 5 is the currency prefix; the other labels get an empty text.
  procs.labelText = [](std::string& text, int label) { text = label == 5 ? common::CurrencyPrefix() : std::string(); };
  return procs;
}

// The card's entry screen: the user form of the choice, or the built-in
// layout it names or of the card type.
void BuildCard(ui::TEntryScreen& s) {
  TCardState& c = Card();
  TStockCardFormChoice& choice = StockCardFormChoice();
  ui::TVariableSet readOnly, required, forbidden, used;
  // This value stands for no number given; LoadUserEntryForm may replace it with the number of a
  // built-in layout.
  uint16_t formNumber = 0xFFFF;
  c.userForm = ui::LoadUserEntryForm(0, choice.formName, false, 0, shell::GetFormsFolder(), formNumber, s, readOnly,
                                     required, forbidden, used, StockCardFormProcs());
  // Bans and required fields come from a user form alone; a built-in layout starts with empty
  // sets.
  c.editBan = c.userForm ? readOnly : TStockCardFieldSet{};
  c.required = c.userForm ? required : TStockCardFieldSet{};
  if (c.userForm) return;
  int layout = choice.cardType > 4 ? 0 : choice.cardType;
  // A number from the form file outranks the card type, and one above 3 falls back to 0: number 2
  // gives layout 2, number 7 gives layout 0. Without a number, card type 4 passes the line above
  // and becomes 0 below.
  if (formNumber != 0xFFFF) layout = formNumber <= 3 ? formNumber : 0;
  c.layout = layout > 3 ? 0 : layout;
  BuildLayout(s, c.layout);
}

// The card's record against the one it was shown with, both normalised: the
// recomputations that leaving a field runs change no byte of an untouched
// record.
bool CardChanged(const TCardState& c) {
  // Copies are normalised, so asking whether the card changed does not alter the card itself.
  TStockItem shown = c.asRead, now = c.item;
  NormalizeStockItemRecord(shown);
  NormalizeStockItemRecord(now);
  return std::memcmp(&shown, &now, sizeof(TStockItem)) != 0;
}

// Adds a new item or updates an existing one. On false the caller keeps the card open with the
// typed values.
bool StoreCard(TCardState& c) {
  recfile::TRecordFile* items = StockItems().File;
  NormalizeStockItemRecord(c.item);
  if (c.mode == scmNew) return recfile::AddRecordWithKeys(items, RecordBytes(c.item));
  // The lookup uses the record as it was when the card opened, because the warehouse or item
  // number may have been changed since and the new key would not find the stored record.
  TStockItem stored = c.asRead;
  int32_t number = 0;
  if (!recfile::ReadRecordByMainKeyRefOrReport(items, RecordBytes(stored), number)) return false;
  return recfile::UpdateRecord(items, RecordBytes(c.asRead), RecordBytes(c.item), number);
}

}  // namespace

TStockItemCardPlace StockItemCardPlaceBesideList(int rowOffset, int rows) {
  TStockItemCardPlace p;
  p.top = 13;
  const int moved = 13 - rowOffset;
  // Shifts the card against the list, but only while its top stays between row 5 and rows - 4.
  // With 25 rows an offset of 3 gives top 10; an offset of 10 would give 3, so the top stays at
  // 13. The bottom is row 23 in both cases.
  if (rowOffset != 0 && moved >= 5 && moved <= rows - 4) p.top = moved;
  p.bottom = rows - 2;
  return p;
}

TStockItemCardPlace StockItemCardPlace(bool listShown, int rowOffset, int rows) {
  return listShown ? StockItemCardPlaceBesideList(rowOffset, rows) : TStockItemCardPlace{};
}

TStockCardFormChoice& StockCardFormChoice() {
  static TStockCardFormChoice choice;
  return choice;
}

bool SetStockCardFormName(std::string_view name) {
  const std::string n = common::TrimText(name);
  std::string upper = n;
  for (char& ch : upper) ch = char(std::toupper(uint8_t(ch)));
  // The name must be 12 characters long, SCR_ZASK.F and two letters, digits or underscores, in
  // upper or lower case. "scr_zask.f01" is accepted and kept as typed; "SCR_ZASK.F1" has 11
  // characters and is refused, and the earlier choice stays.
  if (upper.size() != 12 || upper.compare(0, 10, "SCR_ZASK.F") != 0) return false;
  for (size_t k = 10; k < 12; ++k)
    if (!std::isalnum(uint8_t(upper[k])) && upper[k] != '_') return false;
  StockCardFormChoice().formName = n;
  return true;
}

// The command with which an action field ends the card's entry screen.
constexpr uint8_t kActionCommand = 35;

// Returns true when the item was stored. The caller's item is changed in that case only; leaving
// or viewing the card keeps it as it was. The stock item file must be open.
bool EditStockItemCard(TStockItemCardMode mode, TStockItem& item, const TStockItemCardPlace& place) {
  if (!StockItemFileIsOpen()) return false;
  TCardState& c = Card();
  // Clears everything an earlier card or group correction left in the shared state; the values set
  // below depend on this clean start.
  c = TCardState{};
  c.mode = mode;
  c.item = item;
  // Kept unchanged while the card is open: it serves both to detect changes and to find the stored
  // record again.
  c.asRead = item;
  c.settings = CurrentStockCardSettings();
  c.values.calculatorField = shell::InstallationRecord().gKalkPole;
  c.values.calculatorValue = RememberedCalculatorValue();
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(1, place.top, 80, place.bottom, true, true, true, colours[0], colours[1], colours[2],
                                  " Skladová položka "_kam);
  if (w == nullptr || !ui::DisplayWindow(w)) ui::OutOfMemoryHalt();
  ui::TEntryScreen s;
  InitCardScreen(s);
  ui::ApplyEntryColors(s, colours);
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetFieldDelimiters(s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(false);
  BuildCard(s);
  s.preEdit = StockCardPreEdit;
  s.postEdit = StockCardPostEdit;
  s.afterDraw = DrawLayoutFrames;
  // The shown record: names, the card values, the protections.
  ComputeStockCardCalculator(c.item, c.values);
  FillNames(c);
  LoadValues(c);
  ShowZeroVatKind(s);
  AdjustStockItemForm(s);
  int start = 0;
  // The cursor starts on the remembered calculator field when the layout has it, otherwise at 0.
  if (ui::TEntryField* f = FieldOfNumber(s, c.values.calculatorField)) start = f->number;
  ui::DrawEntryScreen(s);
  bool stored = false;
  // Edits until the card is viewed, left or stored; after a refused leave or a failed store the
  // loop goes on at the current field.
  for (;;) {
    const uint8_t command = ui::EditEntryScreen(s, start, mode == scmView);
    if (mode == scmView || command == ui::ecLeaveNoStore) break;
    if (command == ui::ecCancel || command == ui::ecDone) {
      // A card changed since it was shown is left only when the user says
      // so; an untouched one goes at once.
      StoreValues(c);
      // A change typed into the field being left counts too, even if the record does not show it
      // yet.
      if ((!CardChanged(c) && !s.leftWithTypedChange) || ui::ConfirmDiscardRecordEdit(StockItems().File)) break;
      start = s.current != nullptr ? s.current->number : 0;
      continue;
    }
    if (command == kActionCommand && s.current != nullptr) {
      // Enter on the price-levels action (its dialog done): the card goes on
      // with the next field it can edit.
      const ui::TEntryField* f = s.current->next;
      while (f != nullptr && (f->options & ui::efoProtected) != 0) f = f->next;
      start = f != nullptr ? f->number : s.current->number;
      continue;
    }
    if (command != 38 && command != 48) continue;
    StoreValues(c);
    if (StoreCard(c)) {
      stored = true;
      break;
    }
    // Clears the engine's status so the failure does not carry over into the next file operation.
    recfile::ResetEngineStatus();
    start = s.current != nullptr ? s.current->number : 0;
  }
  // Another field number would not be a calculator field, so the remembered one is kept.
  if (c.values.calculatorField >= 149 && c.values.calculatorField <= 155) {
    shell::InstallationRecord().gKalkPole = c.values.calculatorField;
    RememberedCalculatorValue() = c.values.calculatorValue;
  }
  // The pre-edit step may have opened the list of supply kinds; it is released here however the
  // card was left.
  partners::ReleaseZeroVatType();
  ui::DisposeEntryScreen(s);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  MessageLineHook("");
  if (stored) item = c.item;
  return stored;
}

// Lets the user fill a pattern item on a user form for a correction of many items. On confirmation
// the pattern gets the values and placed the set of fields used on the form; on cancel both stay
// as they were.
bool EditStockGroupCorrectionForm(TStockItem& pattern, TStockCardFieldSet& placed) {
  TCardState& c = Card();
  c = TCardState{};
  c.mode = scmEdit;
  c.item = pattern;
  c.asRead = pattern;
  c.settings = CurrentStockCardSettings();
  c.userForm = true;
  FillNames(c);
  LoadValues(c);
  TStockCardFieldSet forbidden, used;
  // These numbers are passed to the form as forbidden, so the set has to be filled before the form
  // is opened.
  SetGroupCorrectionForbiddenFields(forbidden);
  std::string form = "SCR_ZAOK.F01";
  const bool confirmed = ui::EditWithUserForm(
      form, "SCR_ZAOK.F??", shell::GetFormsFolder(),
      [](ui::TEntryScreen& s) {
        if (s.current == nullptr) return;
        StoreValues(Card());
        Card().atFieldStart = Card().item;
        MessageLineHook(StockCardVariableDescription(s.current->tag));
      },
      [](ui::TEntryScreen& s) {
        if (s.current == nullptr) return;
        TCardState& k = Card();
        StoreValues(k);
        const bool changed = std::memcmp(&k.atFieldStart, &k.item, sizeof(k.item)) != 0;
        // Recomputes with default settings, not with the current ones the card uses.
        StockCardAfterField(k.item, k.values, s.current->tag, changed, TStockCardSettings{});
        LoadValues(k);
      },
      used, forbidden, StockCardFormProcs());
  MessageLineHook("");
  if (!confirmed) return false;
  StoreValues(c);
  pattern = c.item;
  placed = used;
  return true;
}

// The order is that of the default form files, whose PRGFORM numbers run from 0 to 3; a title's
// position is therefore its number.
std::vector<std::string> StockCardFormTitles() {
  return {std::string(". Standard - kompletní karta "_kam), std::string(". Prodej zásob"_kam),
          std::string(". Tvorba cen"_kam), std::string(". Analýza pohybu zásob"_kam)};
}

bool WriteDefaultStockCardForms() {
  const std::string folder = shell::NativePath(shell::GetFormsFolder());
  std::error_code ec;
  // With the error code a folder that cannot be read does not throw; the loop then finds no file
  // and the writing below decides the result.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    for (char& ch : name) ch = char(std::toupper(uint8_t(ch)));
    if (name.size() == 12 && name.compare(0, 10, "SCR_ZASK.F") == 0) return true;
  }
  const std::string_view kTitles[4] = {". Standard - kompletní skladová karta "_kam, ". Prodej zásob"_kam,
                                       ". Tvorba cen"_kam, ". Analýza pohybu zásob"_kam};
  std::string dir = shell::GetFormsFolder();
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  for (int k = 1; k <= 4; ++k) {
    std::string title = std::to_string(k) + std::string(kTitles[k - 1]);
    // Pads the title to 40 bytes but does not cut a longer one.
    title.resize(std::max<size_t>(title.size(), 40), ' ');
    // The form names a built-in layout by its number, one less than in the file name: for k = 2
    // the file is SCR_ZASK.F02, its title begins with "2. Prodej zásob" and it holds @PRGFORM=1.
    const std::vector<std::string> lines = {
        title + "PRG", "@PRGFORM=" + std::to_string(k - 1),
        std::string("; Proměnná <PRGFORM=X> určuje, že bude použit formulář <X> z programu, "_kam),
        std::string("; obsah formulář není definován souborem ..."_kam), "! - Konec souboru -"};
    if (!common::WriteTextFileLines(dir + "SCR_ZASK.F0" + std::to_string(k), lines)) return false;
  }
  return true;
}

void ChooseBuiltInStockCardForm(uint8_t cardType) {
  TStockCardFormChoice& choice = StockCardFormChoice();
  // Drops the form file chosen earlier, so that the card type decides; a type above 3 becomes 0.
  choice.formName.clear();
  choice.cardType = cardType > 3 ? 0 : cardType;
}

bool ChooseStockCardForm() {
  // The default forms are written first, so the list offers something to pick even in a folder
  // without forms.
  if (!WriteDefaultStockCardForms()) return false;
  std::string dir = shell::GetFormsFolder();
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  std::string chosen = StockCardFormChoice().formName;
  // Leaving the list keeps the earlier choice; a picked name still has to pass the check of
  // SetStockCardFormName.
  if (!ui::PickFormHook(dir + "SCR_ZASK.F??", chosen) || chosen.empty()) return false;
  return SetStockCardFormName(chosen);
}

}  // namespace orb::stock
