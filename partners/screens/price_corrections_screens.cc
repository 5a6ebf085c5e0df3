// The price corrections on screen: the list in five orders with the form
// below it, the scope protection of the form's fields, the customer price
// that sets the correction Kč, and the refused save without a customer.
#include <algorithm>
#include <functional>

#include "base/kamenicky.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "partners/core/price_corrections.h"
#include "partners/screens/stock_item_checks.h"
#include "partners/core/price_list.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/price_list_screens.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

// The list and file functions take records as plain bytes. This is a view, not a copy, so what
// they write lands in the record itself.
uint8_t* Bytes(TPriceCorrectionRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
// The reverse view: p must point to a complete correction record that stays valid while the
// reference is used.
const TPriceCorrectionRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPriceCorrectionRecord*>(p); }

// The variables behind the form's fields. LoadForm fills them from the work record and the display
// values, the fields edit them, and StoreForm writes the editable ones back.
struct TCorrectionForm {
  std::string item, store, stockItem, customer, alias, note, itemName, customerName;
  int32_t group = 0;
  bool change = true;
  // base and base2 both show the base price, one in each price column. The item's percent, amount
  // and selling price are display values that StoreForm does not write back.
  TReal48 percent{}, amount{}, customerPrice{}, base{}, base2{}, itemPercent{}, itemAmount{}, selling{};
  // Entry-screen number of each field by its form index, 0 to 17. Protection, the check before
  // saving and FormIndex address the fields through it, so the indexes must match the marks in
  // BuildForm.
  int field[18] = {};
  std::string search;
};
// The fields are bound to the members of this one object, so it must not move while a form is
// open. BrowsePriceCorrections saves and restores its content for nested use.
TCorrectionForm gForm;

// Makes the given record the work record and refreshes the form variables from it. It overwrites
// typed text, so entered values must pass through StoreForm first.
void LoadForm(void*, uint8_t* record) {
  TPriceCorrectionState& s = PriceCorrections();
  // Callers often pass the work record itself, in which case there is nothing to copy. Any other
  // record has to be copied before the display values are worked out.
  if (record != Bytes(s.Record)) s.Record = Rec(record);
  // Takes no record argument and therefore relies on the state's Record. It must run before the
  // display values below are read.
  LoadPriceCorrectionDisplay();
  const TPriceCorrectionRecord& r = s.Record;
  const TPriceCorrectionDisplay& d = s.Display;
  TCorrectionForm& f = gForm;
  f.item = r.CisPol.str();
  f.store = r.Sklad.str();
  f.stockItem = r.SklPol.str();
  f.customer = r.CisOdber.str();
  f.alias = r.AliasSklPo.str();
  f.note = r.Poznamka.str();
  f.group = r.CenSkZas;
  f.change = r.UpravCenu != 0;
  f.percent = r.Prirazka;
  f.amount = r.CKorekce;
  f.itemName = d.itemName;
  f.customerName = d.customerName;
  f.base = d.basePrice;
  f.base2 = d.basePrice;
  f.customerPrice = d.customerPrice;
  f.itemPercent = d.surchargePercent;
  f.itemAmount = d.surchargeAmount;
  f.selling = d.sellingPrice;
}

// Writes the form into the work record and loads it back. justLeft is the form index of the field
// being left: 3 (stock item) may also change the store, 14 (customer price) may change the
// correction amount, and other values just store.
void StoreForm(int justLeft) {
  TPriceCorrectionState& s = PriceCorrections();
  TPriceCorrectionRecord& r = s.Record;
  const TCorrectionForm& f = gForm;
  r.CisPol = Cut(f.item, 6);
  r.Sklad = Cut(f.store, 5);
  // Kept before the overwrite, to tell below whether the stock item was really changed.
  const std::string oldStock = r.SklPol.str();
  r.SklPol = Cut(f.stockItem, 15);
  r.CisOdber = Cut(f.customer, 6);
  r.AliasSklPo = Cut(f.alias, 20);
  r.Poznamka = Cut(f.note, 35);
  // The price group is held within 0 to 99, the same range as its entry field.
  r.CenSkZas = std::clamp<int32_t>(f.group, 0, 99);
  r.UpravCenu = f.change ? 1 : 0;
  r.Prirazka = f.percent;
  r.CKorekce = f.amount;
  // Leaving the stock item without a change keeps the store the user has typed.
  if (justLeft == 3 && r.SklPol.str() != oldStock) {
    // The store of the item the field's check found, else of the item in
    // the correction's store.
    std::string store;
    TStockItemInfo info;
    // The item found by the field's check has priority, since it may have been picked from another
    // store. If neither source gives a store, the typed one stays.
    if (CheckedPartnerStockItemStore(store)) r.Sklad = Cut(store, 5);
    else if (ReadStockItem(r.Sklad.view(), r.SklPol.view(), info) && !info.store.empty()) r.Sklad = Cut(info.store, 5);
  }
  // The customer price is not stored in the record. A new price is turned into the correction
  // amount that yields it from the base price and the percent; passing through the field with an
  // equal value leaves the amount alone.
  if (justLeft == 14 && f.customerPrice.ToDouble() != s.Display.customerPrice)
    r.CKorekce = CorrectionAmountFor(f.customerPrice, s.Display.basePrice, r.Prirazka);
  // Normalising comes after the last change, and the reload then shows the codes as they are
  // stored together with the prices that follow from them.
  NormalizePriceCorrectionRecord(r);
  LoadForm(nullptr, Bytes(r));
}

// Takes the protection from the work record, so it has to follow StoreForm or LoadForm. Navigation
// is computed last because it depends on which fields can be entered.
void ApplyProtection(ui::TEntryScreen& s) {
  const TPriceCorrectionProtection p = PriceCorrectionProtection(PriceCorrections().Record);
  ui::SetFieldProtection(s, gForm.field[0], p.item);
  ui::SetFieldProtection(s, gForm.field[1], p.priceGroup);
  ui::SetFieldProtection(s, gForm.field[2], p.storeAndStockItem);
  ui::SetFieldProtection(s, gForm.field[3], p.storeAndStockItem);
  // Correction percent, correction amount and customer price are opened or closed together.
  for (int n : {10, 12, 14}) ui::SetFieldProtection(s, gForm.field[n], p.amounts);
  // The flag for changing the price and the alias share one rule.
  for (int n : {7, 16}) ui::SetFieldProtection(s, gForm.field[n], p.changeFlagAndAlias);
  ui::ComputeNavigation(s);
}

// Translates the current field into its form index. The result is -1 when there is no current
// field or its number was not marked.
int FormIndex(const ui::TEntryScreen& s) {
  if (s.current == nullptr) return -1;
  for (int i = 0; i < 18; ++i)
    if (gForm.field[i] == s.current->number) return i;
  return -1;
}

// Adds the eighteen fields in form order and hangs the finished screen on the table. The marks
// count from 0 to 17 without a gap, and the numbers used in StoreForm and ApplyProtection refer to
// them.
void BuildForm(recfile::TRecordFile* table, int left, int top, int right, int bottom,
               const ui::TDialogColors& colours) {
  TCorrectionForm& f = gForm;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, top, right, bottom, " Cenové korekce "_kam, colours, 1);
  ui::SetWrapMode(*s, 1);
  // Reads the number of the field added last, so it belongs directly after the Add call.
  const auto mark = [&](int n) { f.field[n] = s->last->number; };
  // For the fields that just show a value: marked like the others, then protected from entry.
  const auto display = [&](int n) {
    mark(n);
    ui::SetFieldProtection(*s, s->last->number, true);
  };
  // A default for the fields added after it. It is switched off again before the alias and the
  // note, which may stay empty.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "Ceník"_kam, 1, 3, "999999", 2, 2, 6, 0, PickPriceListItem, f.item);
  mark(0);
  ui::AddLongIntField(*s, "CS", 1, 9, "99", 2, 9, 0, 0, 99, f.group);
  mark(1);
  ui::AddStringField(*s, "Sklad", 1, 12, "99999", 2, 12, 5, 0, codelists::ValidateWarehouseCode, f.store);
  mark(2);
  // The picture also sets the length of the field, so a different stock number layout changes both
  // together.
  const std::string stockPicture = StockItemColumnPicture();
  ui::AddPictureStringField(
      *s, "Položka"_kam, 1, 18, stockPicture, 2, 18, int(stockPicture.size()), 0,
      [](ui::TEntryField& field, uint8_t& code, std::string& message) {
        // The check gets the store from the form's variable at the moment of checking, so a store
        // typed just before is taken into account.
        return CheckPartnerStockItem(field, code, message, gForm.store);
      },
      f.stockItem);
  mark(3);
  ui::AddStringField(*s, "Název položky"_kam, 1, 35, std::string(32, 'X'), 2, 35, 32, 0, nullptr, f.itemName);
  display(4);
  // The customer is checked against the customers, whose list is offered
  // for a number they do not hold.
  ui::AddStringField(*s, " Číslo odběratele : "_kam, 4, 1, "999999", 4, 22, 6, 0, PickCustomerByNumber, f.customer);
  mark(5);
  ui::AddStringField(*s, "", 4, 31, std::string(38, 'X'), 4, 31, 38, 0, nullptr, f.customerName);
  display(6);
  ui::AddYesNoField(*s, " Upravit cenu ... : ", 5, 1, "!", 5, 22, 0, f.change);
  mark(7);
  ui::AddRealField(*s, " Základní cena .. : "_kam, 6, 1, "##,###,###.##", 6, 22, 0, 0, 0, 2, f.base);
  display(8);
  ui::AddRealField(*s, "", 6, 38, "##,###,###.##", 6, 38, 0, 0, 0, 2, f.base2);
  display(9);
  ui::AddRealField(*s, " Korekce [%] .... : ", 7, 1, "####,###.###%", 7, 22, 0, 0, 0, 3, f.percent);
  mark(10);
  ui::AddRealField(*s, "", 7, 38, "##,###,###.##", 7, 38, 0, 0, 0, 2, f.itemPercent);
  display(11);
  ui::AddRealField(*s, " Korekce [Kč] ... : "_kam, 8, 1, "##,###,###.##", 8, 22, 0, 0, 0, 2, f.amount);
  mark(12);
  ui::AddRealField(*s, "", 8, 38, "##,###,###.##", 8, 38, 0, 0, 0, 2, f.itemAmount);
  display(13);
  ui::AddRealField(*s, " Prodejní cena .. : "_kam, 9, 1, "##,###,###.##", 9, 22, 0, 0, 0, 2, f.customerPrice);
  mark(14);
  ui::AddRealField(*s, "", 9, 38, "##,###,###.##", 9, 38, 0, 0, 0, 2, f.selling);
  display(15);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Alias položka .. : "_kam, 10, 1, std::string(20, 'X'), 10, 22, 20, 0, nullptr, f.alias);
  mark(16);
  ui::AddStringField(*s, " Poznámka ....... : "_kam, 11, 1, std::string(35, 'X'), 11, 22, 35, 0, nullptr, f.note);
  mark(17);
  // Order matters: the index is taken while the left field is still current, storing updates the
  // record, protection follows from the record, and the redraw shows the result.
  s->postEdit = [](ui::TEntryScreen& sc) {
    const int n = FormIndex(sc);
    codelists::CompleteListField(sc, [n] { StoreForm(n); });
    ApplyProtection(sc);
    ui::DrawEntryScreen(sc);
  };
  table->Form = s;
  // Fills the variables from the work record before the first drawing; otherwise the form would
  // appear with the values left in gForm.
  LoadForm(nullptr, Bytes(PriceCorrections().Record));
  ApplyProtection(*s);
  ui::DrawEntryScreen(*s);
}

// Key 5 shows only corrections of a price group: with none, the list falls
// back to key 1.
bool AnyPriceGroupCorrection(recfile::TRecordFile* file) {
  std::string key;
  int32_t number = 0;
  // One entry is enough for the answer, so the search stops after the first. If the key cannot be
  // positioned, the answer is false.
  const bool any = recfile::ClearKeyPosition(file, 5) && recfile::NextKeyEntry(file, key, number, 5);
  // Finding nothing is an expected outcome here, so the engine status is cleared before later file
  // calls.
  recfile::ResetEngineStatus();
  return any;
}

// The select-by-filter command: the customer set asked in " Filtr pro
// výběr ", then every correction of a customer in that set is marked.
void SelectCorrectionsByCustomer(recfile::TRecordFile* file) {
  // The starting text spans the whole range of six-digit customer numbers, so confirming it
  // unchanged asks for that full range.
  std::string filter = "0..999999";
  // The field edits the local filter through this reference, which is valid because the dialog
  // ends before the function does.
  auto setup = [&filter](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Odběratel : "_kam, 2, 3, std::string(30, 'X'), 2, 15, 30, 0, nullptr, filter);
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  // Leaving with Back ends the command before any record is marked.
  if (!ui::RunDialog(nullptr, setup, bar, 50, 7, " Filtr pro výběr "_kam)) return;
  // A separate buffer is handed to the pass, so the state's work record is not given up to it.
  TPriceCorrectionRecord buffer{};
  // The customer number of each tested record is matched against the text as the dialog left it.
  ui::SelectRecordsByFilter(file, Bytes(buffer),
                            [&filter](const uint8_t* r) { return CustomerInFilter(filter, Rec(r).CisOdber.view()); });
}

}  // namespace

// Opens the form once: a table that already has one keeps it. In pane mode the form is placed
// across the lower part of the screen, with the top worked out from PaneFormTop; otherwise it is a
// smaller dialog in dialog colours.
void OpenPriceCorrectionForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, 5, codelists::PaneFormTop(table, 22) - 9, 75, 22, ui::ColorSets().FormColors);
  else BuildForm(table, 17, 9, 63, 18, ui::ColorSets().DialogColors);
}

// F2 saves only a correction that names its customer; the form stays on
// the customer's field.
bool CheckCorrectionBeforeSave(recfile::TRecordFile* table) {
  // Returning false refuses the save, and FormCurrentField then names the customer's field as the
  // one to continue in.
  TPriceCorrectionState& s = PriceCorrections();
  // The hook is shared by other tables too, and their saves must pass unhindered.
  if (table != s.File) return true;
  if (PriceCorrectionSaveAllowed(s.Record)) return true;
  // The table wants the entry-screen number, not the form index, hence the way through
  // gForm.field.
  table->FormCurrentField = int16_t(gForm.field[5]);
  return false;
}

// Runs the list with its form. The form variables, two hooks and the list description are set up
// for this browse, and the result of BrowseCodeList is passed on.
bool BrowsePriceCorrections(recfile::TRecordFile* file, bool selectMode) {
  TPriceCorrectionState& s = PriceCorrections();
  // When the start of the list is refused, nothing has been changed yet and the function returns
  // true at once.
  if (!codelists::StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  // A list can be opened while a form of the same kind is in use. Its variables are put aside here
  // and put back after the browse.
  const TCorrectionForm kept = gForm;
  gForm = TCorrectionForm{};
  // Starting in an order that has no entries would show an empty list, so key 1 is used instead.
  if (file->CurrentKey == 5 && !AnyPriceGroupCorrection(file)) file->CurrentKey = 1;
  codelists::TListBrowse b;
  b.form = OpenPriceCorrectionForm;
  b.left = 5, b.top = 3, b.right = 75, b.bottom = 12;
  // The row and the heading both ask for the current key at each call, so they follow when the
  // user changes the order.
  b.rowText = [](const uint8_t* r, int) { return PriceCorrectionRow(Rec(r), PriceCorrections().File->CurrentKey); };
  b.heading = [](int) { return PriceCorrectionHeader(PriceCorrections().File->CurrentKey); };
  // Moving to another row reads its record into the work record, then refreshes the form and the
  // protection, since the scope of the new correction may open other fields.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(PriceCorrections().File, Bytes(PriceCorrections().Record), number,
                                     [](ui::TEntryScreen& sc) {
                                       LoadForm(nullptr, Bytes(PriceCorrections().Record));
                                       ApplyProtection(sc);
                                     });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // One text serves the search of each order, so the value from an earlier search is removed
    // first.
    gForm.search.clear();
    switch (table->CurrentKey) {
      case 2:
        ui::AddStringField(screen, "Skladová položka : "_kam, 2, 3, std::string(15, 'X'), 2, 22, 15, 0, nullptr,
                           gForm.search);
        break;
      case 3: ui::AddStringField(screen, "Sklad : ", 2, 3, "99999", 2, 11, 5, 0, nullptr, gForm.search); break;
      case 4:
        ui::AddStringField(screen, "Číslo odběratele : "_kam, 2, 3, "999999", 2, 22, 6, 0, nullptr, gForm.search);
        break;
      // The price group order offers no search field, and searchKey gives an empty key for it.
      case 5: break;
      default:
        ui::AddStringField(screen, "Položka ceníku : "_kam, 2, 3, "999999", 2, 20, 6, 0, nullptr, gForm.search);
        break;
    }
  };
  // The key must have the form the numbers have in the index: the typed text is trimmed, cut and
  // right-aligned to 5 characters for a store and 6 for a customer or price list item. Stock items
  // have their own key function.
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    switch (table->CurrentKey) {
      case 2: key = StockItemKeyText(gForm.search); break;
      case 3: key = common::RightAlignNumberOrZero(Cut(common::TrimText(gForm.search), 5), 5); break;
      case 5: key.clear(); break;
      default: key = common::RightAlignNumberOrZero(Cut(common::TrimText(gForm.search), 6), 6); break;
    }
  };
  b.newRecord = NewPriceCorrectionRecord;
  b.sort = [](recfile::TRecordFile* table) {
    codelists::ChooseListOrder(table, Bytes(PriceCorrections().Record),
                               {std::string("1. Položka ceníku fakturace  "_kam),
                                std::string("2. Číslo skladové položky"_kam), std::string("3. Číslo skladu"_kam),
                                std::string("4. Číslo odběratele"_kam), std::string("5. Cenová skupina {CS > 0}"_kam)},
                               {1, 2, 3, 4, 6});
  };
  b.markCount = &s.MarkCount;
  b.frameText = MarkedRecordsFrameText;
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckCorrectionBeforeSave);
  // Read before the new hook is set, so that the new one can pass commands on to the one that was
  // there before.
  const auto outer = ui::BrowseCommandHook.Get();
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, [outer](recfile::TRecordFile* f) {
    // The earlier hook goes first, and a command it has dealt with is not looked at again.
    if (!outer(f)) return false;
    // Command 42 on this list starts the selection by customer. Other commands and other tables go
    // on with true.
    if (f != PriceCorrections().File || f->BrowseCommand != 42) return true;
    SelectCorrectionsByCustomer(f);
    // The command is cleared and false returned, which marks it as done.
    f->BrowseCommand = 0;
    return false;
  });
  const bool result = codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
  // Restored after the browse has ended, when its form no longer edits these variables.
  gForm = kept;
  return result;
}

}  // namespace orb::partners
