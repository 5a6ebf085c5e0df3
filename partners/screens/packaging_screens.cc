// The packaging on screen: the list " Seznam druhů obalů " with the form
// " Typ obalu " below it, and the dialog " Obaly " over the packages of a
// document line.
#include <algorithm>
#include <functional>

#include "base/kamenicky.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "partners/screens/packaging.h"
#include "partners/screens/stock_item_checks.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/price_list_screens.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TPackagingRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TPackagingRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPackagingRecord*>(p); }

// Buffers behind the entry fields of the form and of the search window. They are apart from the
// record, which changes only when StoreForm takes them over.
struct TPackagingForm {
  std::string item, store, stockItem, itemName, name, search;
  TReal48 quantity{};
};
TPackagingForm gForm;

// Makes the given record the current one and fills the buffers from it. When it is already the
// shared record, the copy is left out.
void LoadForm(void*, uint8_t* record) {
  TPackagingState& s = Packaging();
  if (record != Bytes(s.Record)) s.Record = Rec(record);
  TPackagingRecord& r = s.Record;
  // The name must be found before the buffers are filled, because the look-up may reset the
  // record's store and stock item to zero.
  s.ItemName = PackagingItemName(r);
  gForm.item = r.CisCenik.str();
  gForm.store = r.Sklad.str();
  gForm.stockItem = r.SklPol.str();
  gForm.itemName = s.ItemName;
  gForm.name = r.NazObalu.str();
  gForm.quantity = r.Mnozstvi;
}

// Takes the buffers into the record and settles which of the two kinds of item it belongs to, as a
// price-list number and a stock item exclude each other. The flag tells that the stock item field
// was the one just left.
void StoreForm(bool stockItemLeft) {
  TPackagingRecord& r = Packaging().Record;
  // The old stock item is saved before the assignment below, as the later test needs it to notice
  // a change.
  const std::string oldStock = r.SklPol.str();
  r.CisCenik = Cut(gForm.item, 6);
  r.Sklad = Cut(gForm.store, 5);
  r.SklPol = Cut(gForm.stockItem, 15);
  r.NazObalu = Cut(gForm.name, 30);
  r.Mnozstvi = gForm.quantity;
  if (stockItemLeft && r.SklPol.str() != oldStock) {
    // A newly typed stock item wins over an existing price-list number. Without this line the test
    // further down would still find the number and set the new stock item to zero.
    r.CisCenik = "0";
    TStockItemInfo info;
    std::string store;
    // The store found by the field's check comes first, then the one in the stock item's data; if
    // neither gives one, the typed store stays.
    if (CheckedPartnerStockItemStore(store)) r.Sklad = Cut(store, 5);
    else if (ReadStockItem(r.Sklad.view(), r.SklPol.view(), info) && !info.store.empty()) r.Sklad = Cut(info.store, 5);
  }
  if (!common::IsBlankOrZero(r.CisCenik.view())) {
    r.Sklad = "0";
    r.SklPol = "0";
  } else if (!common::IsBlankOrZero(r.SklPol.view())) {
    r.CisCenik = "0";
  }
  NormalizePackagingRecord(r);
  // Reloading shows the normalised codes and the name that now belongs to them.
  LoadForm(nullptr, Bytes(r));
}

int gStockItemField = -1;

void BuildForm(recfile::TRecordFile* table, int top, int bottom, const ui::TDialogColors& colours, int left,
               int right) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, top, right, bottom, " Typ obalu ", colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetWrapMode(*s, 1);
  // The default holds for fields added from here on; it is switched off again after the last one
  // so that it does not reach other forms.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Ceník  "_kam, 1, 1, "999999", 2, 2, 6, 0, PickPriceListItem, gForm.item);
  ui::AddStringField(*s, " Sklad ", 1, 10, "99999", 2, 11, 5, 0, codelists::ValidateWarehouseCode, gForm.store);
  ui::AddStringField(
      *s, " Položka "_kam, 1, 18, std::string(size_t(StockItemKeyLength()), 'X'), 2, 19, StockItemKeyLength(), 0,
      [](ui::TEntryField& field, uint8_t& code, std::string& message) {
        // The store buffer is read when the check runs, not when the form is built.
        return CheckPartnerStockItem(field, code, message, gForm.store);
      },
      gForm.stockItem);
  // The number must be taken right after the field is added, since last moves on with the next
  // one.
  gStockItemField = s->last->number;
  ui::AddStringField(*s, " Název položky "_kam, 1, 36, std::string(32, 'X'), 2, 37, 32, 0, nullptr, gForm.itemName);
  // The name is display only; LoadForm derives it from the codes.
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddRealField(*s, " Množství v obalu : "_kam, 4, 1, "##,###,###.##", 4, 22, 0, 0, 0, 2, gForm.quantity);
  ui::AddStringField(*s, " Název obalu      : "_kam, 5, 1, std::string(30, 'X'), 5, 22, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  s->postEdit = [](ui::TEntryScreen& sc) {
    // Found out before the field is completed, so that StoreForm knows whether a changed stock
    // item may replace the price-list number.
    const bool stock = sc.current != nullptr && sc.current->number == gStockItemField;
    codelists::CompleteListField(sc, [stock] { StoreForm(stock); });
  };
  table->Form = s;
  LoadForm(nullptr, Bytes(Packaging().Record));
  ui::DrawEntryScreen(*s);
}

}  // namespace

void OpenPackagingForm(recfile::TRecordFile* table, bool paneMode) {
  // A form already attached to the table is kept, so repeated calls do no harm to it.
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, codelists::PaneFormTop(table, 22) - 6, 22, ui::ColorSets().FormColors, 5, 75);
  else BuildForm(table, 9, 15, ui::ColorSets().DialogColors, 17, 63);
}

bool BrowsePackagingTypes(recfile::TRecordFile* file, bool selectMode) {
  TPackagingState& s = Packaging();
  if (!codelists::StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  // The buffers are shared by every use of this form, so their content is put aside here and
  // restored after the list ends.
  const TPackagingForm kept = gForm;
  gForm = TPackagingForm{};
  codelists::TListBrowse b;
  b.form = OpenPackagingForm;
  b.left = 5, b.top = 3, b.right = 75, b.bottom = 15;
  b.rowText = [](const uint8_t* p, int) {
    // The name look-up may zero the store and stock item, so it works on a copy and the row is
    // built from the untouched record.
    TPackagingRecord r = Rec(p);
    const std::string name = PackagingItemName(r);
    return PackagingListRow(Rec(p), name);
  };
  b.heading = [](int) { return PackagingListHeader(); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(Packaging().File, Bytes(Packaging().Record), number,
                                     [](ui::TEntryScreen&) { LoadForm(nullptr, Bytes(Packaging().Record)); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    gForm.search.clear();
    ui::AddStringField(screen, "Položka ceníku : "_kam, 2, 3, "999999", 2, 20, 6, 0, nullptr, gForm.search);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile*) {
    // The item number opens the key, so the typed text is aligned to the same 6 characters before
    // the search.
    key = common::RightAlignNumberOrZero(Cut(common::TrimText(gForm.search), 6), 6);
  };
  b.newRecord = NewPackagingRecord;
  b.sort = [](recfile::TRecordFile* table) { table->CurrentKey = 1; };
  b.markCount = &s.MarkCount;
  b.frameText = MarkedRecordsFrameText;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
  gForm = kept;
  return result;
}

namespace {

std::string Quantity(double x) { return common::FormatRealByPicture("##,###,###.##", "", x); }

// Summed from the rows on each call, because the user may have changed the numbers since the split
// set Total.
double TotalQuantity() {
  const TPackagingState& s = Packaging();
  double total = 0;
  for (int i = 0; i < s.RowCount; ++i) total += s.Rows[i].Packages * s.Rows[i].PerPackage;
  return total;
}

// The totals of the dialog on its top and bottom inner rows, with the
// lines of 61 "─" between them and the pick list.
void ShowTotals(int innerRows, uint8_t attr) {
  const TPackagingState& s = Packaging();
  std::string top(" Výpis druhů balení "_kam);
  if (s.Requested != 0) top += std::string(6, ' ') + std::string("Požadované množství :"_kam) + Quantity(s.Requested);
  // 61 is the inner width of the dialog, whose frame stands in columns 9 and 71.
  const std::string line(61, char(196));
  ui::WriteInWindow(1, 1, Pad(top, 61), attr);
  ui::WriteInWindow(1, 2, line, attr);
  ui::WriteInWindow(1, innerRows - 1, line, attr);
  ui::WriteInWindow(1, innerRows,
                    Pad(std::string(" Celkové množství :"_kam) + std::string(28, ' ') + Quantity(TotalQuantity()), 61),
                    attr);
}

// The pick list counts its items from 1, the table from 0. A record that cannot be read gives an
// empty row.
std::string RowText(int index) {
  const TPackagingRow& row = Packaging().Rows[index - 1];
  TPackagingRecord r{};
  if (!recfile::ReadRecordAt(Packaging().File, Bytes(r), row.Slot)) {
    recfile::ResetEngineStatus();
    return std::string();
  }
  return " " + Pad(Cut(r.NazObalu.view(), 20), 20) + " " + Quantity(row.PerPackage) + " x" +
         common::FormatRealByPicture("########", "", row.Packages) + " =" + Quantity(row.PerPackage * row.Packages);
}

// Enter over the number column: the number of packages typed anew.
void EditPackages(TPackagingRow& row, int column, int screenRow, const ui::TDialogColors& colours) {
  ui::ShowKeyHints(
      std::string("\x01 <┘\x02-Vstup, zápis údaje  \x01"
                  "ESC\x02-Únik beze změny údaje"_kam));
  ui::TWindow* w = ui::MakeWindow(column, screenRow, column + 9, screenRow, false, false, true, colours[0], colours[1],
                                  colours[2], "");
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  // The field edits a copy, so leaving it without storing keeps the row's number.
  TReal48 packages = TReal48::FromDouble(row.Packages);
  ui::AddRealField(s, "", 1, 1, "99999999", 1, 1, 0, 0, 99999999, 0, packages);
  const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) row.Packages = packages;
  ui::LastEntryCommand() = 0;
  // The entry screen was prepared on the window's inner area, so it goes first.
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
}

}  // namespace

// Shows the loaded rows and lets the user change their package numbers until F2 accepts or Esc
// leaves. It needs LoadItemPackaging to have filled the table before, and the file still open for
// the names.
double EditPackagingQuantities(std::string_view title) {
  TPackagingState& s = Packaging();
  if (s.RowCount == 0) return 0;
  // At most 15 rows show at once and the dialog grows around row 10. With 7 rows, h is 3 and odd
  // 1: the window spans rows 7 to 19 and the list rows 10 to 16.
  const int v = std::min<int>(s.RowCount, 15), h = v / 2, odd = v % 2;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  const std::string caption = " " + common::TrimText(Cut(title, 25)) + " ";
  ui::TWindow* outer =
      ui::MakeWindow(9, 10 - h, 71, h + odd + 15, true, true, true, colours[0], colours[1], colours[2], caption);
  if (outer == nullptr) return 0;
  ui::DisplayWindow(outer);
  // This comes to v + 4: the list plus two rows above it and two below for totals and lines; 7
  // rows give 11.
  const int innerRows = h + odd + 15 - (10 - h) - 1;
  double result = 0;
  // Kept outside the loop, so the list made anew in each pass opens with the cursor where it was.
  int choice = 1, firstRow = 1;
  for (;;) {
    // Drawn in every pass, since an edit may have changed the total.
    ShowTotals(innerRows, colours[0]);
    std::string hints =
        std::string("\x01<─┘\x02"_kam) +
        (s.Rows[choice - 1].Packages != 0 ? std::string("-Oprava údaje "_kam) : std::string("-Nový údaj    "_kam)) +
        std::string(
            "\x01"
            "F2\x02-Zápis do dokladu \x01v^\x02-Výběr balení "_kam);
    if (s.RowCount > 1)
      hints += std::string(
          "\x01"
          "ESC\x02-Únik "_kam);
    ui::ShowKeyHints(hints);
    ui::TPickList p;
    p.left = 10, p.top = 10 - h + 3, p.right = 70, p.bottom = h + odd + 12;
    p.framed = false;
    p.title = "Obaly";
    p.colors = ui::ColorSets().PickColors;
    p.items = s.RowCount;
    p.line = [](int i) {
      ui::TPickItem item;
      item.text = RowText(i);
      return item;
    };
    p.choice = choice;
    p.firstRow = firstRow;
    if (!ui::RunPickList(p)) break;
    choice = p.choice;
    firstRow = p.firstRow;
    if (p.command == ui::pkSelect) {
      // The entry window opens over the chosen row: with the list's top at 10, choice 5 and first
      // row 3 it stands on row 12.
      EditPackages(s.Rows[choice - 1], 10 + 36, p.top + (choice - firstRow), colours);
      continue;
    }
    if (p.command == 22) {  // F2: into the document
      result = TotalQuantity();
      break;
    }
    if (p.command == ui::pkQuit) break;
  }
  // Edits go straight into the shared rows, so Total follows them on every way out of the loop;
  // only the returned value, 0 unless F2 was pressed, tells the caller about acceptance.
  s.Total = TotalQuantity();
  ui::DisposeWindow(outer);
  return result;
}

}  // namespace orb::partners
