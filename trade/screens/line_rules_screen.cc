// The line rules of the entry screen: after a line field was left the line
// is filled from its price-list or stock item, its quantity taken from a
// secondary unit, checked against the minimum stock and its price against
// the margins; F8 clears the current line and Ctrl+F3 inserts one.
#include <array>
#include <cmath>

#include "base/kamenicky.h"
#include "records/stock/stock_files.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "partners/core/price_list.h"
#include "partners/screens/packaging.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "trade/core/header_rules.h"
#include "trade/core/line_rules.h"
#include "trade/core/record_helpers.h"
#include "trade/core/screen_definition.h"
#include "trade/core/stock_movements.h"
#include "trade/core/stock_services.h"
#include "trade/screens/document_entry_screen.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/entry_loop.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

enum : uint8_t { kCmdEnter = 25, kCmdClearLine = 44, kCmdInsertLine = 54 };

TTradeDocumentHeader& H() { return TradeStoreImages().Current; }
TDocumentLine* Lines() { return TradeDocumentLineBuffer().Lines.get(); }

// Does nothing for a variable the current screen layout does not show, so the rules can protect a
// field without first asking whether it is there.
void ProtectLineField(ui::TEntryScreen& s, int line, uint8_t variable, bool protect) {
  const uint8_t column = TradeEntryState().Map.Field[variable];
  if (column == kNotOnScreen) return;
  ui::ChangeFieldProtection(s, LineFieldNumber(line, column), protect);
}

// Looks up the line's stock item by store and item number, both brought to the stored key form
// first. With the stock files closed, item stays as the caller passed it; otherwise it is cleared
// before the read, so nothing of an earlier item survives a failed one.
bool ReadLineItem(const TDocumentLine& l, TStockItem& item) {
  if (!stock::StockFilesOpen()) return false;
  item = TStockItem{};
  item.SKLAD = common::RightAlignNumberOrZero(l.SKLAD.view(), 5);
  item.SKLPOL = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  stock::NormalizeStockItemRecord(item);
  return stock::ReadStockItem(item);
}

// What the line rules keep between the fields of one document: the store
// the stock-item and barcode searches look in, and the lines whose store
// was already repeated from the line above.
struct TLineRuleState {
  // Kept right-aligned to five characters, because TradeLineTagAction compares it as text with the
  // line's store in that same form.
  std::string WorkStore = "    0";
  // Indexed by line minus one. A mark stays until ResetTradeLineRules, so a store the user blanks
  // after the repeat is not filled in a second time.
  std::array<bool, invoices::kMaxDocumentLines> StoreRepeated{};
};
TLineRuleState& RuleState() {
  static TLineRuleState state;
  return state;
}

// Gives the screen-wide field number, or -1 when the layout has no such column.
int FieldOfLine(int line, uint8_t variable) {
  const uint8_t column = TradeEntryState().Map.Field[variable];
  return column == kNotOnScreen ? -1 : LineFieldNumber(line, column);
}

// Characters written over the screen where they stand, keeping the colours.
void WritePlain(int column, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    platform::TCell c = platform::GetCell(column + int(i), row);
    c.ch = uint8_t(text[i]);
    platform::PutCell(column + int(i), row, c);
  }
}

// Before the quantity of a stock line of a new document: the item's stock,
// reserved and free quantities on the bottom row.
void ShowLineStockQuantities(const TDocumentLine& l) {
  TStockItem item{};
  if (l.MATERIAL == 0 || !ReadLineItem(l, item)) return;
  const std::string picture = common::QuantityPrintPicture(10);
  const auto q = [&picture](double v) { return common::FormatRealByPicture(picture, picture, v); };
  // The free quantity is derived here: 12 in stock with 5 reserved shows 12, R: 5 and V: 7.
  const double stock = item.AKTUMNOZS, reserved = item.REZERVACE;
  const int row = platform::ScreenRows();
  WritePlain(44, row, q(stock));
  WritePlain(55, row, "R:" + q(reserved));
  WritePlain(69, row, "V:" + q(stock - reserved));
}

// The stock-item fill after SKLPOL (or the barcode) was left.
void StockItemFill(ui::TEntryScreen& s, TDocumentLine& l, int line, bool barcode) {
  TTradeDocumentHeader& h = H();
  const TTradeEntryState& st = TradeEntryState();
  // The header can name a stock item of its own. If that item also turns up among the lines, the
  // number just entered is set back to 0 and the fill ends before anything is read from the stock.
  if (!common::IsBlankOrZero(h.SKLPOLKALK.view()) &&
      HeaderStockItemInLines(h.SKLADPREVO.view(), h.SKLPOLKALK.view(), invoices::kMaxDocumentLines)) {
    ui::LastEntryCommand() = 0;
    l.SKLPOLOZ = "0";
    return;
  }
  // The quantity offered to the line starts from the screen's default; only a barcode that carries
  // a quantity replaces it further down.
  double q = TradeScreenDefinition().DefaultQuantity;
  TStockItem item{};
  bool found = false;
  if (barcode) {
    if (common::IsBlankOrZero(l.EAN13.view())) {
      l.SKLPOLOZ = "0";
      l.SKLAD = "0";
    } else if ((found = stock::FindStockItemByBarcode(l.EAN13.view(), RuleState().WorkStore, item))) {
      l.SKLPOLOZ = item.SKLPOL.view();
      // After a barcode confirmed with Enter the cursor goes straight to the quantity. That field
      // is flagged as changed because the quantity rules run only for a changed field, and they
      // have to run even when the user accepts the offered quantity untouched.
      if (ui::LastEntryCommand() == kCmdEnter) {
        const int quantity = FieldOfLine(line, tvMnozS);
        if (quantity >= 0 && quantity < s.fieldCount) {
          s.current = ui::FieldByNumber(s, quantity);
          s.current->flags |= ui::effChanged;
        }
        ui::LastEntryCommand() = 0;
        ui::EntryBeep();
      }
      // Barcodes of classes 2 and 3 hold the quantity within the code, so it takes the place of
      // the default one.
      const int kind = EanMeasureClass(l.EAN13.view());
      if (kind == 2 || kind == 3) q = EanEmbeddedQuantity(l.EAN13.view());
    }
  } else {
    found = !common::IsBlankOrZero(l.SKLPOLOZ.view()) && ReadLineItem(l, item);
    // An item picked from the list of the field's check may lie in another
    // store than the line's: the line takes the store of the item found.
    TStockItem checked{};
    // The item last seen by the field's check counts only when its normalised number equals the
    // line's. Without that comparison an item left there from another line could change this
    // line's store.
    if (!found && !common::IsBlankOrZero(l.SKLPOLOZ.view()) && TradeStockFieldChecks().CheckedItem(checked) &&
        NormalizeStockItemNumber(checked.SKLPOL.view()) == NormalizeStockItemNumber(l.SKLPOLOZ.view())) {
      l.SKLAD = common::RightAlignNumberOrZero(common::TrimText(checked.SKLAD.view()), 5);
      found = ReadLineItem(l, item);
    }
  }
  // The item's own notice is shown before the duplicate test, so it appears even for an item that
  // is then refused as already entered.
  if (found && !common::TrimText(item.UPOZORNENI.view()).empty()) {
    WarningHook(BoxedLineHook("Upozornění"_kam) + std::string("Položka : "_kam) + "\x01" +
                common::TrimText(item.SKLPOL.view()) + "-" + common::TrimText(item.NAZEVPOL.view()) + "\x01\x02~~" +
                common::TrimText(item.UPOZORNENI.view()));
    ui::LastEntryCommand() = 0;
  }
  l.SKLPOLOZ = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  // A line takes its goods from one source: a price-list number already on the line wins over the
  // stock item. MATERIAL 0 marks the line as having no stock item, which makes the later stock
  // checks pass it by, and the store is opened for editing again.
  if (!found || !common::IsBlankOrZero(l.CISLOPOL.view())) {
    l.MATERIAL = 0;
    l.SKLAD = "0";
    ProtectLineField(s, line, tvSklad, false);
    return;
  }
  // The same item of the same store may stand in one line only. The current line is passed along
  // so that the search can tell it from the others.
  if (DuplicateStockItemInLines(item.SKLAD.view(), item.SKLPOL.view(), line, invoices::kMaxDocumentLines)) {
    ui::LastEntryCommand() = 0;
    l.SKLPOLOZ = "0";
    l.SKLAD = "0";
    return;
  }
  // The store is protected after the fill because together with the item number it identifies the
  // stock item. The forced locks then also close the text, unit and price that came from that
  // item, as far as the installation uses locks.
  FillLineFromStockItem(l, item, h, st.ModuleCode, st.NewDocument, q, invoices::AfterEuAccession());
  ProtectLineField(s, line, tvSklad, true);
  ApplyLineEditLocks(s, true);
}

// Fills the line after its price-list number was left. The price-list file is opened here only if
// it was closed, and only then closed again, so a caller that already has it open keeps it. A
// number that is not found leaves the line's other fields as they were.
void PriceListFill(ui::TEntryScreen& s, TDocumentLine& l, int line) {
  // The line's extras keep the price-list item last entered in their first
  // seven bytes (a text of six).
  TStr<6>* work = TradeDocumentLineBuffer().Work
                      ? reinterpret_cast<TStr<6>*>(TradeDocumentLineBuffer().Work[size_t(line - 1)].bytes)
                      : nullptr;
  if (!common::IsBlankOrZero(l.CISLOPOL.view())) {
    const bool opened = !partners::IsPriceListFileOpen();
    if (opened) partners::OpenPriceListFile();
    if (partners::ReadPriceListItem(common::RightAlignNumberOrZero(l.CISLOPOL.view(), 6)))
      FillLineFromPriceListItem(l, partners::PriceList().Record, H(), invoices::AfterEuAccession());
    if (opened) partners::ClosePriceListFile();
  } else if (work != nullptr && !common::IsBlankOrZero(work->view())) {
    // Reached when the number is now empty but the line had one before: the stock item and store
    // are then cleared along with it. A line that never had a price-list number keeps its stock
    // item.
    l.SKLPOLOZ = "0";
    l.SKLAD = "0";
  }
  // Has to follow the branch above, which still needs the previous number to tell a cleared field
  // from one that was empty all along.
  if (work != nullptr) *work = l.CISLOPOL.view();
  // A price-list number closes the stock item and store fields, and clearing it opens them.
  // TradeLineTagAction does the reverse for a stock item, so the two sources cannot both be typed
  // in.
  if (StockItemNumberSettings().StockKept) {
    const bool filled = !common::IsBlankOrZero(l.CISLOPOL.view());
    ProtectLineField(s, line, tvSklPol, filled);
    ProtectLineField(s, line, tvSklad, filled);
    ui::ComputeNavigation(s);
  }
}

// Runs after the quantity was left. The packaging dialog comes before the stock checks because it
// may replace the quantity, and the checks have to judge the quantity that will stand in the line.
void QuantityRules(TDocumentLine& l, int line) {
  l.VMJMNOZS = SecondaryFromQuantity(l);
  if (shell::InstallationRecord().PovinyObaly != 0 &&
      (!common::IsBlankOrZero(l.CISLOPOL.view()) || !common::IsBlankOrZero(l.SKLPOLOZ.view())))
    EditLinePackaging(l);
  if (!StockItemNumberSettings().StockKept || !stock::StockFilesOpen()) return;
  // A line refused by the test also withdraws the key that left the field, and the remaining
  // checks are skipped.
  if (!TestCurrentTradeDocumentLine(uint8_t(line))) {
    ui::LastEntryCommand() = 0;
    return;
  }
  const TTradeEntryState& st = TradeEntryState();
  // The minimum-stock and reservation checks concern only stock lines of a new document whose
  // module writes off stock.
  if (!StockWriteOffApplies(st.ModuleCode) || l.MATERIAL == 0 || !st.NewDocument) return;
  TStockItem item{};
  if (!ReadLineItem(l, item)) return;
  if (shell::InstallationRecord().Stock1773 != 0) {
    const std::string warning = MinimumStockWarning(item, l.FAKTMNOZ);
    if (!warning.empty()) WarningHook(warning);
  }
  const double reserved = item.REZERVACE, free = double(item.AKTUMNOZS) - reserved;
  // Asked only when part of the stock is reserved. With 12 in stock and 5 reserved, 7 are free: a
  // quantity of 9 brings up the question, and the answer no cuts it to 7.
  if (reserved > 0 && double(l.FAKTMNOZ) > free) {
    const std::string question = ReservationQuestion(item, reserved, free);
    if (!QuestionHook(question)) l.FAKTMNOZ = free;
  }
}

// The base price that gives the typed sale price with the line's
// surcharges (the arithmetic derives the sale price from it).
void BasePriceFromSalePrice(TDocumentLine& l) {
  // Undoes the percentage and the fixed surcharge. A sale price of 115 with 10 % and a fixed 5
  // gives (115 - 5) / 1.1 = 100. A discount of 100 % makes the factor zero, and the base price is
  // then set to 0 instead of dividing by it.
  const double factor = 1 + double(l.OPRIRAZKA) / 100;
  l.JEDNCENA = std::fabs(factor) < 0.00001 ? 0.0 : (double(l.UPRJCENA) - double(l.KCPRIRAZKY)) / factor;
}

// Runs after the sale price was typed. The base price is brought into line first, so the margin
// checks see a line whose prices agree with each other.
void PriceRules(TDocumentLine& l) {
  BasePriceFromSalePrice(l);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const TTradeEntryState& st = TradeEntryState();
  // Only an existing document is held to this rule. The limit 0.005 treats a price that would
  // round to 0.00 as zero.
  if (H().SKLADOVAFA != 0 && ins.ZakazOpravyDZ != 0 && !st.NewDocument && std::fabs(double(l.UPRJCENA)) < 0.005) {
    WarningHook(BoxedLineHook("Chyba"_kam) + std::string("Cena za jednotku nesmí být nulová !"_kam));
    ui::LastEntryCommand() = 0;
    return;
  }
  if (!StockItemNumberSettings().StockKept) return;
  // An empty warning means the margin is in order. Otherwise the user may insist on the price; the
  // answer no sets it to 0 and derives the base price anew, so the refused price does not live on
  // in it.
  const auto check = [&l](const TMarginCheck& c) {
    if (c.Warning.empty()) return;
    WarningHook(c.Warning);
    if (!QuestionHook(c.Question)) {
      ui::LastEntryCommand() = 0;
      l.UPRJCENA = 0.0;
      BasePriceFromSalePrice(l);
    }
  };
  if (ins.InsTestMinMarze != 0) check(MinimumMarginCheck(l, ins.InsMinMarze));
  // A price of zero is not checked against the maximum. That is also the state after a refused
  // minimum check, so one price does not bring up two refusals in a row.
  if (ins.InsTestMaxMarze != 0 && double(l.UPRJCENA) != 0) check(MaximumMarginCheck(l, ins.TradeLineLimit));
}

}  // namespace

// Returns false and leaves the line untouched when the item has no packaging or the dialog ends
// with a quantity of practically zero. Otherwise the line takes the quantity from the dialog and a
// summary of the packaging, cut to 76 characters.
bool EditLinePackaging(TDocumentLine& l) {
  if (partners::LoadItemPackaging(l.CISLOPOL.view(), l.SKLAD.view(), l.SKLPOLOZ.view()) == 0) return false;
  partners::SetPackagingQuantities(double(l.FAKTMNOZ));
  const double quantity = partners::EditPackagingQuantities(l.TEXRADKU.view());
  if (std::fabs(quantity) < 0.00001) return false;
  l.FAKTMNOZ = quantity;
  l.DOPLUDAJ = partners::FormatPackagingSummary().substr(0, 76);
  return true;
}

// Returns true only when the key was carried out here. False covers other keys, a missing line
// buffer and an insertion that was not possible, and in those cases the display is not recomputed.
bool TradeLineCommand(ui::TEntryScreen& s, uint8_t exit) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr || (exit != kCmdClearLine && exit != kCmdInsertLine)) return false;
  const TTradeDocumentHeader& h = H();
  // Either of these header marks closes the lines to both clearing and inserting.
  if (h.CISUZ143 != 0 || h.UZAV_DPH != 0) return false;
  const int line = TradeEntryState().CurrentLine;
  if (exit == kCmdClearLine) {
    ClearTradeDocumentLine(lines, line);
  } else if (!InsertTradeDocumentLine(lines, line)) {
    return false;
  }
  ui::LastEntryCommand() = 0;
  RecomputeDocumentDisplay(s);
  return true;
}

// The state outlives a single document, so without this reset the next one would start with the
// previous one's search store and its marks of repeated stores.
void ResetTradeLineRules() { RuleState() = TLineRuleState{}; }

// Sets the edit locks of the current line, and equally lifts those that neither force nor the
// screen definition asks for. Installations without stock keeping have none.
void ApplyLineEditLocks(ui::TEntryScreen& s, bool force) {
  if (!StockItemNumberSettings().StockKept) return;
  const TTradeEntryState& st = TradeEntryState();
  const bool barcodeScreen = st.Map.Field[tvCaroVyKod] != kNotOnScreen;
  // Which setting decides depends on the layout: on a screen with a barcode column, user level 3
  // is exempt; on other screens the locks apply only when BlokovaniPristupu is set.
  if (barcodeScreen ? shell::InstallationRecord().UserLevel == 3 : shell::InstallationRecord().BlokovaniPristupu == 0)
    return;
  const TTradeScreenDefinition& d = TradeScreenDefinition();
  const int line = st.CurrentLine;
  ProtectLineField(s, line, tvTextFa, force || d.LockLineText);
  ProtectLineField(s, line, tvMj, force || d.LockUnit);
  // The price has one reason more than the other fields: documents with TYPDOKLDPH 1 keep it
  // locked even without force.
  ProtectLineField(s, line, tvCena, force || H().TYPDOKLDPH == 1 || d.LockPrice);
  ProtectLineField(s, line, tvCnasDph, force || d.LockPriceWithVat);
  ui::ComputeNavigation(s);
}

// Prepares the current line before a field is edited; the tag tells which field it is.
// TradeLineTagAction is its counterpart after the field was left and relies on the store
// remembered here.
void TradeLinePreEditAction(ui::TEntryScreen& s, uint16_t tag) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr) return;
  const TTradeEntryState& st = TradeEntryState();
  const int line = st.CurrentLine;
  TDocumentLine& l = lines[line - 1];
  const bool stock = StockItemNumberSettings().StockKept;
  TLineRuleState& rs = RuleState();
  switch (tag) {
    case 87:
    case 92:
      if (stock) {
        rs.WorkStore = common::RightAlignNumberOrZero(common::TrimText(l.SKLAD.view()), 5);
        // The checks of the field look in the line's store; the item list
        // is filtered by it.
        TradeStockFieldChecks().WorkStore(rs.WorkStore, tag == 92);
      }
      break;
    case 91:
      // The store is copied from the line above only into a blank one, never on the first line,
      // and once for each line. The redraw is needed because the value changes behind the screen's
      // back.
      if (shell::InstallationRecord().InsOpakujSklad != 0 && line > 1 && common::IsBlankOrZero(l.SKLAD.view()) &&
          !rs.StoreRepeated[size_t(line - 1)]) {
        l.SKLAD = lines[line - 2].SKLAD;
        rs.StoreRepeated[size_t(line - 1)] = true;
        RedrawTradeDocumentScreen(s);
      }
      break;
    case 106:
      if (stock && st.NewDocument) ShowLineStockQuantities(l);
      break;
    default: break;
  }
}

// Applies the rules of the field just left. Most of them run only for a changed value, so walking
// through a finished line does not overwrite prices or quantities adjusted by hand.
void TradeLineTagAction(ui::TEntryScreen& s, uint16_t tag, bool changed) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr) return;
  const int line = TradeEntryState().CurrentLine;
  TDocumentLine& l = lines[line - 1];
  const bool stock = StockItemNumberSettings().StockKept;
  switch (tag) {
    case 87:
    case 92:
      // The fill is also repeated when the item number is unchanged but the line's store differs
      // from the remembered one, since the same number in another store is another stock item.
      if (stock &&
          (changed || common::RightAlignNumberOrZero(common::TrimText(l.SKLAD.view()), 5) != RuleState().WorkStore))
        StockItemFill(s, l, line, tag == 87);
      if (stock) ProtectLineField(s, line, tvCpol, !common::IsBlankOrZero(l.SKLPOLOZ.view()));
      break;
    case 88:
      if (changed) {
        // The four values pass through local doubles, which the derivation can alter, and are then
        // written back to the record's fields together.
        double base = l.JEDNCENA, percent = l.OPRIRAZKA, amount = l.KCPRIRAZKY, price = l.UPRJCENA;
        invoices::DerivePriceWithoutVat(base, percent, amount, price, l.JEDCENADPH, l.PROCDANE);
        l.JEDNCENA = base;
        l.OPRIRAZKA = percent;
        l.KCPRIRAZKY = amount;
        l.UPRJCENA = price;
      }
      break;
    case 108:
      if (changed && stock && l.MATERIAL != 0) {
        TStockItem item{};
        if (ReadLineItem(l, item)) {
          // Only a warning: the quantity stays as typed and the key that left the field keeps its
          // effect.
          const std::string warning = ReservationLimitWarning(l, item, stock::StockItemFreeQuantity(item));
          if (!warning.empty()) WarningHook(warning);
        }
      }
      break;
    case 90:
      if (changed) PriceListFill(s, l, line);
      break;
    case 91:
      if (stock) {
        ProtectLineField(s, line, tvCpol, !common::IsBlankOrZero(l.SKLPOLOZ.view()));
        RuleState().WorkStore = common::RightAlignNumberOrZero(common::TrimText(l.SKLAD.view()), 5);
        // Remembered only when the user really changed the store, not when the cursor merely
        // passed through the field.
        if (changed) LastStoreUsed() = common::RightAlignNumberOrZero(l.SKLAD.view(), 5);
      }
      break;
    case 103:
    case 104:
    case 105:
      // A change in any of the three secondary-unit fields recalculates the main quantity;
      // QuantityRules goes the opposite way when the main quantity is typed.
      if (changed) l.FAKTMNOZ = QuantityFromSecondaryUnit(l);
      break;
    case 106:
      if (changed) QuantityRules(l, line);
      break;
    case 110:
      if (changed) PriceRules(l);
      break;
    default: break;
  }
}

}  // namespace orb::trade
