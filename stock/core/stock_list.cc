/*
 * Builds the text of the stock item list: the line of an item, the matching column heads and the
 * titles, laid out by the sort key in use. KeyPart and KeyHead are a pair that must change
 * together, since a line and its head share widths column by column. One shared TStockListState
 * holds the filter, the totals of the marked items and the analysis period; the filter test, the
 * marking and the titles read or change it. The remaining functions guard the list: whether an
 * item may be used or deleted, and whether a chosen sort key has anything to show.
 */
#include "stock/core/stock_list.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/stock/stock_measures.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/sale_prices.h"

namespace orb::stock {

namespace {

std::string S(std::string_view kam) { return std::string(kam); }

std::string Money(double v) { return common::FormatNumberPicture("#########,##", v); }

// The picture is 11 columns wide whatever the setting: 2 decimals give 8 places, the comma and 2
// places, 4 decimals give 6, the comma and 4. The clamp keeps at least one decimal, so the comma
// is never left bare.
std::string Quantity(double v) {
  const int decimals = std::clamp<int>(shell::InstallationRecord().PocetMistMnozstvi, 1, 4);
  return common::FormatNumberPicture(std::string(size_t(10 - decimals), '#') + "," + std::string(size_t(decimals), '#'),
                                     v);
}

// Nine places stand before the comma. 1e9 would need ten, and -1e8 needs nine plus one for the
// sign, hence the uneven limits.
std::string Measure(double v) {
  if (v >= 1e9 || v <= -1e8) return "          ???";
  return common::FormatNumberPicture("#########,####", v);
}

// Cuts as well as pads, so the result has exactly the given width and the columns after it stay in
// place.
std::string PadTo(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

// Never narrower than the head of the column and never cut: the width is the larger of the masked
// number and the head.
std::string ItemText(const TStockItem& i) {
  std::string t = StockItemNumberMaskedText(i.SKLPOL.view());
  return PadTo(t, std::max<size_t>(t.size(), StockItemHeader().size()));
}
std::string Store(const TStockItem& i) { return " " + PadTo(i.SKLAD.view(), 5) + " "; }
std::string Name(const TStockItem& i) {
  return PadTo(StockItemNameCut(i.NAZEVPOL.view(), StockItemNameWidth()), size_t(StockItemNameWidth()));
}
std::string Note(const TStockItem& i) {
  return PadTo(StockItemNameCut(i.POZNAMKA.view(), StockItemNameWidth()), size_t(StockItemNameWidth()));
}
// Takes the width from the text of an empty item, so the head follows the same widening rule as
// the lines.
std::string ItemHead() { return PadTo(StockItemHeader(), ItemText(TStockItem{}).size()); }
std::string NameHead() { return PadTo(StockItemNameHeader(StockItemNameWidth()), size_t(StockItemNameWidth())); }

// The same station and store tests as ProtectForeignStockItem, but silent, because the list asks
// for each line it draws.
bool StationRefused(const TStockItem& item) {
  if (item.STANICE != shell::InstallationRecord().InsStanice) return true;
  return !codelists::AccountInSetExpression(common::TrimText(item.SKLAD.view()),
                                            shell::LoginValues().AllowedWarehouses);
}

// The columns of the sort key come first, so the list reads in the order it is sorted by. Each
// layout needs its counterpart in KeyHead.
std::string KeyPart(const TStockItem& i, int key) {
  switch (key) {
    case 2:
    case 5: return Store(i) + ItemText(i) + " " + Name(i);
    case 3:
    case 6: return Name(i) + Store(i) + ItemText(i);
    case 8: return Note(i) + Store(i) + ItemText(i);
    case 7: return i.EAN13.str() + Store(i) + ItemText(i);
    case 9: return " " + PadTo(i.ICO.view(), 8) + " " + ItemText(i) + Store(i) + Name(i);
    case 10:
      return " " + PadTo(i.ICO.view(), 8) + " " + Quantity(StockItemOrderQuantity(i)) + " " + ItemText(i) + Store(i) +
             Name(i);
    case 11: return PadTo(i.CISDRUHX.view(), 15) + " " + ItemText(i) + Store(i) + Name(i);
    case 12: return " " + PadTo(i.KOD_PLU.view(), 4) + Store(i) + ItemText(i) + " " + Name(i);
    case 13: return " " + PadTo(i.CELNISAZEB.view(), 12) + " " + ItemText(i) + Store(i) + Name(i);
    default: break;
  }
  // Analysis keys: the class letter, the measure sorted by, then for some keys two accompanying
  // sums. Keys 15 and 16 show the same three figures with the first two exchanged.
  if (key >= 15 && key <= 29) {
    std::string measure;
    const std::string sums = "###.###.###,##";
    if (key == 15) {
      measure = Measure(StockAnalysisMeasure15(i)) + common::FormatNumberPicture(sums, StockAnalysisMeasure16(i)) +
                common::FormatNumberPicture(sums, i.SUMPRODEH);
    } else if (key == 16) {
      measure = Measure(StockAnalysisMeasure16(i)) + common::FormatNumberPicture(sums, StockAnalysisMeasure15(i)) +
                common::FormatNumberPicture(sums, i.SUMPRODEH);
    } else if (key == 29) {
      measure = Measure(i.PODILPROD) + common::FormatNumberPicture(sums, StockAnalysisMeasure16(i)) +
                common::FormatNumberPicture(sums, i.SUMPRODEH);
    } else {
      measure = Measure(StockAnalysisMeasure(key, i));
    }
    // A class of 0 means none is set; it becomes a blank so that no zero byte gets into the line.
    return std::string(1, i.TRIDA == 0 ? ' ' : i.TRIDA) + measure + " " + Name(i) + Store(i) + ItemText(i);
  }
  // The other keys, such as 1 and 4, start with the item number.
  return ItemText(i) + Store(i) + Name(i);
}

std::string KeyHead(int key) {
  switch (key) {
    case 2:
    case 5: return S(" SKLAD "_kam) + ItemHead() + " " + NameHead();
    case 3:
    case 6: return NameHead() + S(" SKLAD "_kam) + ItemHead();
    case 8: return PadTo(StockItemNoteHeader(), size_t(StockItemNameWidth())) + S(" SKLAD "_kam) + ItemHead();
    // The EAN stands in the first column with no blank before it, so the head loses its leading
    // blank.
    case 7: return S(" EAN 13        SKLAD "_kam).substr(1) + ItemHead();
    case 9: return S("  IČ      "_kam) + ItemHead() + S(" SKLAD "_kam) + NameHead();
    // Cut to 22 columns: 10 for the ICO with its blanks, 11 for the quantity and 1 blank after it.
    case 10: return S("  IČ       OBJEDNAT [Mj] "_kam).substr(0, 22) + ItemHead() + S(" SKLAD "_kam) + NameHead();
    case 11: return PadTo(S("DRUH ZÁSOB"_kam), 16) + ItemHead() + S(" SKLAD "_kam) + NameHead();
    case 12: return S("  PLU SKLAD "_kam) + ItemHead() + " " + NameHead();
    case 13: return PadTo(S(" C.SAZEBNÍK "_kam), 14) + ItemHead() + S(" SKLAD "_kam) + NameHead();
    default: break;
  }
  if (key == 15)
    return S(" T     [%] MARŽE  HODNOTA MARŽE  PRODEJ CELKEM "_kam) + NameHead() + S(" SKLAD "_kam) + ItemHead();
  if (key == 16)
    return S(" T HODNOTA MARŽE      [%] MARŽE  PRODEJ CELKEM "_kam) + NameHead() + S(" SKLAD "_kam) + ItemHead();
  if (key >= 17 && key <= 29) {
    // The measures with a head of their own; the others under the common one.
    std::string head;
    switch (key) {
      case 17: head = S(" T PR.ZÁSOBA[Mj] "_kam); break;
      case 23: head = S(" T P.OBRÁTEK[Mj] "_kam); break;
      case 24: head = S(" T DO.OBRATU[Mj] "_kam); break;
      case 25: head = S(" T VÁZANOST [Mj] "_kam); break;
      case 26: head = PadTo(S(" T EFEKTIVN ["_kam) + common::CurrencyPrefix() + "]", 17); break;
      default: head = PadTo(S(" T MÍRA"_kam), 17); break;
    }
    // The leading blank goes because StockListHeader adds one for the mark column. The 16 columns
    // left cover the class letter, the 14 of the measure and a blank.
    return head.substr(1) + NameHead() + S(" SKLAD "_kam) + ItemHead();
  }
  return ItemHead() + S(" SKLAD "_kam) + NameHead();
}

}  // namespace

// One instance for the whole program, made at the first call; callers get a reference and change
// it directly.
TStockListState& StockListState() {
  static TStockListState s;
  return s;
}
void ResetStockListState() { StockListState() = TStockListState{}; }

// False when no analysis has been made (date 0), and also when it was made for another year than
// the current accounting period's.
bool StockAnalysisOfCurrentYear() {
  const TStockListState& s = StockListState();
  return s.AnalysisDate != 0 && s.AnalysisYear == common::PeriodYearText(common::PeriodSettings.ucetniObdobi);
}

// Any setting other than 2 falls back to the short line, so callers need to tell only two types
// apart.
int StockListLineType() { return shell::InstallationRecord().InsTypRadkuProhlZasob == 2 ? 2 : 1; }

// The first column is the state of the item: byte 255 for one refused to this station or user, '!'
// for a set CHYBAAKTU, otherwise a blank. Refusal wins when both hold. The numbers after the key
// part depend on the line type and must match StockListHeader.
std::string StockListLine(const TStockItem& i, int key) {
  char first = ' ';
  if (StationRefused(i)) first = char(255);
  else if (i.CHYBAAKTU != 0) first = '!';
  std::string line = std::string(1, first) + KeyPart(i, key);
  const std::string station = common::RightAlignNumber(std::to_string(i.STANICE), 2);
  if (StockListLineType() == 2) {
    line += Quantity(i.AKTUMNOZS) + Money(i.UPRJEDCENA) + Money(i.CENA_S_DPH) + Money(StockItemFreeQuantity(i)) +
            Money(i.REZERVACE) + Money(StockItemOrderQuantity(i)) + " " + station;
  } else {
    line += Quantity(i.AKTUMNOZS) + Money(i.AKTUCENA) + Money(i.AKTUHODNOT) + " " + station;
  }
  return line;
}

std::string StockListHeader(int key) {
  const std::string numbers = StockListLineType() == 2
                                  ? S("   MNOŽSTVÍ PRODEJ.CENA  CENA S DPH       VOLNÉ   REZERVACE    OBJEDNAT S"_kam)
                                  : S("   MNOŽSTVÍ     CENA/MJ     HODNOTA St"_kam);
  return " " + KeyHead(key) + numbers;
}

// Marked items take precedence over what the sort key would say. Without marks, keys 4 to 6 are
// announced as items with a non-zero balance, an analysis key shows its period, and other keys
// give an empty text.
std::string StockListTitleText(int key) {
  const TStockListState& s = StockListState();
  if (s.MarkedCount > 0) {
    std::string t = S(" Výběr "_kam) + common::RightAlignNumber(std::to_string(s.MarkedCount), 7) + " za " +
                    common::FormatNumberPicture("###########.##", s.MarkedValue) + " " +
                    shell::GlobalSettings().UcetniMena_Znak + " ";
    return t.substr(0, 50);
  }
  if (key >= 4 && key <= 6) return S(" Seznam položek s nenulovým zůstatkem "_kam);
  if (IsStockAnalysisKey(key)) {
    // Both end days count: from the 1st to the 31st is 31 - 1 + 1 = 31 days.
    const int32_t days = s.AnalysedTo - s.AnalysedFrom + 1;
    return S(" Od ") + common::DateToText("dd.mm.rr", s.AnalysedFrom) + " do " +
           common::DateToText("dd.mm.rr", s.AnalysedTo) + " => " + std::to_string(days) + S(" dnů "_kam);
  }
  return "";
}

std::string StockListTitle() {
  std::string title = S(" Stav zásob "_kam);
  const uint8_t station = shell::InstallationRecord().InsStanice;
  if (station != 0) title += ("- stanice [" + std::to_string(station) + "] ").substr(0, 20);
  return title;
}

// True means the item must not be used, and message then says why; false leaves message empty. The
// caller shows the text, only the question for station 99 is asked here. The allowed stores are
// tested for items of the own station.
bool ProtectForeignStockItem(const TStockItem& item, std::string& message) {
  const uint8_t station = shell::InstallationRecord().InsStanice;
  const std::string store = common::TrimText(item.SKLAD.view());
  const std::string number = common::TrimText(StockItemNumberText(item.SKLPOL.view()));
  message.clear();
  if (item.STANICE == station) {
    const std::string& allowed = shell::LoginValues().AllowedWarehouses;
    if (codelists::AccountInSetExpression(store, allowed)) return false;
    message = BoxedLineHook(S("Přístup ke skladu ["_kam) + store + S("] je zakázán."_kam)) +
              S("Přístup povolen pro sklady : ["_kam) + common::TrimText(allowed) + "]~~" +
              S("Použijte, prosím, jinou skladovou položku."_kam);
    return true;
  }
  // Items of station 99 await export, so the user may still insist: a yes lets the item through, a
  // no refuses it.
  if (item.STANICE == 99) {
    if (WarningQuestionHook(BoxedLineHook(S("Cizí skladová položka"_kam)) + S("Skladová položka číslo ["_kam) + store +
                            "/" + number + "] " + S("je připravena pro export na jiné stanice.~"_kam) +
                            S("Chcete ji skutečně upravit (zrušit)?"_kam)))
      return false;
    message = S("Zákaz použití cizí skladové položky"_kam);
    return true;
  }
  message = BoxedLineHook(S("Zákaz použití položky jiné stanice"_kam)) + S("Skladová položka ["_kam) + store + "/" +
            number + "] " + S("patří stanici ["_kam) + std::to_string(item.STANICE) + "].~" +
            S("V nastavení zásob je nastavena stanice ["_kam) + std::to_string(station) + "].~" +
            S("Použijte jinou skladovou položku."_kam);
  return true;
}

// True lets the delete go on; a refusal is reported here, so the caller only has to stop. Recorded
// movements always block. A remaining balance blocks only while PocatecniStav is 0; with another
// value an item without movements may go despite its balance.
bool CheckStockItemDelete(const uint8_t* record) {
  const TStockItem& i = ItemOf(record);
  std::string reason;
  if (i.POCETDOKL > 0) {
    reason = S("V souboru pohybů má položka ["_kam) + std::to_string(i.POCETDOKL) + "]" + S(" záznamů."_kam);
  } else if (shell::InstallationRecord().PocatecniStav == 0 && !common::IsZeroReal(i.AKTUMNOZS)) {
    reason =
        S("Položka má zůstatek : "_kam) + common::TrimText(common::FormatNumberPicture("#########.##", i.AKTUMNOZS));
  } else {
    return true;
  }
  WarningHook(BoxedLineHook(S("Zrušení zakázáno !"_kam)) + S("Položku ["_kam) + common::TrimText(i.SKLAD.view()) + "/" +
              common::TrimText(StockItemNumberText(i.SKLPOL.view())) + S("] nelze zrušit.~"_kam) + reason);
  return false;
}

// The store filter, when on, decides alone and the text filter is not looked at. It passes every
// item if no store is set or InsFiltrSklad is 0. Otherwise the text is sought anywhere in the
// listed fields, regardless of case, and one hit is enough.
bool StockListFilterTest(const TStockItem& i) {
  const TStockListState& s = StockListState();
  if (s.StoreFilterOn) {
    if (common::TrimText(s.StoreFilterWarehouse).empty() || shell::InstallationRecord().InsFiltrSklad == 0) return true;
    return common::TrimText(i.SKLAD.view()) == common::TrimText(s.StoreFilterWarehouse);
  }
  const std::string filter = common::KamUpCaseText(common::TrimText(s.FilterText));
  if (filter.empty()) return true;
  // Fields are searched in their stored form, so an item number is matched without the mask the
  // list shows it with.
  const std::string_view fields[] = {i.SKLAD.view(),      i.MATSKUP.view(),    i.SKLPOL.view(),     i.CISMERJED.view(),
                                     i.NAZEVPOL.view(),   i.UCTSKUP.view(),    i.CELNISAZEB.view(), i.INVENTCISL.view(),
                                     i.UMISTENI.view(),   i.INDEX.view(),      i.POZNAMKA.view(),   i.EAN13.view(),
                                     i.ICO.view(),        i.CISDRUHX.view(),   i.W_CISDRUHX.view(), i.CISMJBAL.view(),
                                     i.CISVMJ.view(),     i.POPISPOLOZ.view(), i.KOD_ZEME.view(),   i.UPOZORNENI.view(),
                                     i.KOD_ZEME_P.view(), i.SARZE.view()};
  for (std::string_view f : fields)
    if (common::KamUpCaseText(f).find(filter) != std::string::npos) return true;
  return false;
}

// Keeps running totals only and does not check whether the item was marked already.
// CalculatorValue and CalculatorGrossValue must hold this item's figures before the call, and the
// same ones when it is unmarked, or the sums drift. Marking 100 and 250 gives 2 and 350; unmarking
// the 100 leaves 1 and 250.
void MarkStockItem(const TStockItem& i, bool marked) {
  TStockListState& s = StockListState();
  const double sign = marked ? 1 : -1;
  s.MarkedCount += marked ? 1 : -1;
  s.MarkedValue += sign * double(i.AKTUHODNOT);
  s.MarkedCalculatorValue += sign * s.CalculatorValue;
  s.MarkedCalculatorGrossValue += sign * s.CalculatorGrossValue;
  // With the last mark gone the sums are set to exactly 0, which drops any rounding remainder and
  // stops the count from going negative.
  if (s.MarkedCount <= 0) {
    s.MarkedCount = 0;
    s.MarkedValue = s.MarkedCalculatorValue = s.MarkedCalculatorGrossValue = 0;
  }
}

// Clears the totals of the marks; the filter and the analysis period in the same state stay.
void ClearStockItemMarks() {
  TStockListState& s = StockListState();
  s.MarkedCount = 0;
  s.MarkedValue = 0;
  s.MarkedCalculatorValue = 0;
  s.MarkedCalculatorGrossValue = 0;
}

// Returns the key to sort by: the one asked for, or 1 when its index holds no entries. Only the
// keys listed here are counted; others, such as 9 and 11, come back unchecked, as does any key
// when there is no file.
int CheckStockListSort(recfile::TRecordFile* file, int key) {
  const bool mayBeEmpty = (key >= 4 && key <= 8) || key == 10 || key == 12 || key == 13 || (key >= 15 && key <= 29);
  if (!mayBeEmpty || file == nullptr) return key;
  if (recfile::KeyCount(file, key) > 0) return key;
  // Clears the engine status before the message, so the outcome of the count is not taken for an
  // error of a later operation.
  recfile::ResetEngineStatus();
  ReportHook(BoxedLineHook(S("Změna třídění"_kam)) + S("Vybraný klíč třídění s filtrem neobsahuje žádné údaje.~"_kam) +
             S("Bude nastaveno třídění podle skladové položky."_kam));
  return 1;
}

// Takes the store from the current stock record, so the file must be positioned on the wanted item
// first. A blank or zero store switches the filter off, and a closed file leaves it as it was.
void ApplyStoreFilter() {
  TStockListState& s = StockListState();
  if (!StockItemFileIsOpen()) return;
  const std::string store = common::TrimText(StockItems().Current.SKLAD.view());
  if (common::IsBlankOrZero(store)) {
    s.StoreFilterOn = false;
    s.StoreFilterWarehouse.clear();
  } else {
    s.StoreFilterOn = true;
    s.StoreFilterWarehouse = store;
  }
}

}  // namespace orb::stock
