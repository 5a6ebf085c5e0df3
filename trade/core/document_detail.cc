/*
 * Builds the text rows and colour bytes of the detail area shown for one trade document.
 * DetailAreaRows asks DetailContentRows for numbered rows: six header rows, one heading row, then
 * content rows chosen by document kind and view. DetailRowAttributes afterwards colours a finished
 * row by its class and position. Nothing is written to the record files; rows read what they need
 * through the files in TDetailSources, and the helpers reset the engine status after a lookup so
 * that a missing record does not look like an error later. Columns are counted in bytes, and the
 * heading, filled and empty rows of a view must keep the same column layout.
 */
#include "trade/core/document_detail.h"

#include <algorithm>
#include <memory>

#include "records/stock/stock_files.h"
#include "base/kamenicky.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/text_lines.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_item.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

const std::string& Bar() {
  static const std::string bar("│"_kam);
  return bar;
}

// Cuts or pads on the right to exactly width bytes; width must not be negative, because it is
// converted to size_t.
std::string Fit(std::string_view text, int width) {
  std::string s(text.substr(0, std::min<size_t>(text.size(), size_t(width))));
  s.resize(size_t(width), ' ');
  return s;
}

// Pads on the left, so "5" at width 2 gives " 5". A longer text is first cut at its end, which
// keeps the subtraction from going below zero.
std::string Right(std::string_view text, int width) {
  const std::string s(text.substr(0, std::min<size_t>(text.size(), size_t(width))));
  return std::string(size_t(width) - s.size(), ' ') + s;
}

std::string Trim(std::string_view t) { return common::TrimText(t); }

std::string Num(const char* picture, double v) { return common::FormatRealByPicture(picture, picture, v); }

// Day 0 stands for no date and gives blanks as long as the picture, so the columns after it do not
// move.
std::string LongDate(int32_t d) {
  const std::string p = common::LongDatePicture();
  return d == 0 ? std::string(p.size(), ' ') : common::DateToText(p, d);
}

std::string ShortDate(int32_t d) {
  const std::string p = common::ShortDatePicture();
  return d == 0 ? std::string(p.size(), ' ') : common::DateToText(p, d);
}

// Zero and negative times both print as five blanks.
std::string Time(int32_t t) { return t <= 0 ? std::string(5, ' ') : Fit(common::TimeToText("hh:mm", t), 5); }

std::string Amount(double v) { return common::FormatAmountForPrint(v); }

// Takes rows 1 to 6; the default branch is row 6. The padding goes in before the last two blanks
// of each row, which widens the row without moving the columns to its left.
std::string HeaderRow(int row, const TTradeDocumentHeader& h, const std::string& pad) {
  switch (row) {
    case 1:
      return "  Doklad " + h.DOKLA143.str() + "  " + "Obj.: " + h.CISOBJ.str() + "  " +
             std::string(" Datum uskutečnění :     "_kam) + LongDate(h.DENPOVIN) + pad + "  ";
    case 2:
      return std::string("  Měna "_kam) + h.KODMENY.str() + "       Kurz " + Num("##.########", h.KURZ.ToDouble()) +
             std::string("           Datum vystavení   :     "_kam) + LongDate(h.DENODESL) + pad + "  ";
    case 3:
      return std::string("  Odběratel "_kam) + Right(std::to_string(h.TYPODBER), 2) + "   " + h.NAZODBE1.str() +
             "  Datum splatnosti  :     " + LongDate(h.DENSPLAT) + pad + "  ";
    case 4:
      return std::string("  Číslo "_kam) + h.CISLODBE.str() + "   " + h.NAZODBE2.str() +
             std::string("  Datum úhrady      :     "_kam) + LongDate(h.DATUHRAD) + pad + "  ";
    case 5:
      return "  SuAu  " + Fit(h.SUAUODBE.view(), 6) + "   " + Fit(h.ADRESA1.view(), 20) +
             std::string("  Předpis celkem    :"_kam) + Amount(InvoicedAmount(h)) + pad + "  ";
    default:
      return std::string("  PSČ    "_kam) + Fit(h.PSCPRIJ.view(), 5) + "   " + h.ADRESA2.str() +
             std::string("  Úhrada celkem     :"_kam) + Amount(InvoicePaidAmount(h)) + pad + "  ";
  }
}

std::string InvoiceHeading(bool withCurrency, const std::string& pad) {
  return std::string("  Ř│Text položky                       │  Množství│m.j.│   Cena/jed│         "_kam) +
         (withCurrency ? common::CurrencyPrefix() : std::string()) + " " + pad;
}

std::string HeadingRow(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t view, const TDetailSources& s) {
  const std::string& pad = s.Padding;
  // Both alternatives are 14 characters long, so the stock document number of the extended view
  // starts in the same column whether or not stock is linked.
  const std::string stock = s.StockLinked ? std::string("Doklad zásob: "_kam) : std::string(14, ' ');
  if (view == dvExtended)
    return "  " + stock + "    " + h.DOKLAD_ZAS.str() + " " + std::string("Středisko : "_kam) + h.STRED.str() + "  " +
           "Dealer : " + h.CISDEALER.str() + "  " + std::string(17, ' ') + pad;
  if (view == dvHistory) return Fit("  Historie ", 80 + int(pad.size()));
  if (kind == dkFaktura) {
    if (view == dvLinesPosting) {
      // Dimensions 3 to 7 head the first five columns of the posting view. LineRow fills them in
      // the order ZAVSTRED, VYKON, ZAKAZKA, STROJ, POZSTAJ, so a change of order is needed in both
      // places.
      std::string t = "  ";
      for (int n = 3; n <= 7; ++n) t += codelists::GetDimensionShortHeading(n) + Bar();
      return t + std::string("Skl.položka│JT│O│  SuAu│  Kusy│Množství│        "_kam) + common::CurrencyPrefix() + " " +
             pad;
    }
    // The heading of the last column also carries the amount still to be paid, so the total is
    // visible without adding up the entries below.
    if (view == dvMicroSaldo)
      return std::string("     Datum│Doklad│T│Období│     Předpis│      Úhrada│   Zbývá :"_kam) +
             Amount(InvoiceRemainingAmount(h)) + pad + "  ";
    std::string t = InvoiceHeading(true, pad);
    // The stock document is laid over the heading from offset 19, past the words of the text
    // column, without shifting the columns behind it. The resize comes first because replace
    // throws when the offset lies beyond the end of the string.
    if (view == dvLinesStockItem && s.StockLinked) {
      const std::string over = std::string("Doklad zásob: "_kam) + h.DOKLAD_ZAS.str();
      if (t.size() < 19 + over.size()) t.resize(19 + over.size(), ' ');
      t.replace(19, over.size(), over);
    }
    return t;
  }
  if (kind == dkPrijataObjednavka || kind == dkVystavenaObjednavka)
    return std::string("  POLOŽKA         NÁZEV                  OBJEDNÁNO       DODÁNO        ZBÝVÁ    "_kam) + pad;
  return InvoiceHeading(true, pad);
}

// The three line layouts of views 0, 1 and 2.
std::string LineRow(int k, const TDocumentLine& l, uint8_t view, const std::string& pad) {
  const std::string nr = Right(std::to_string(k), 2);
  // Quantity, unit, unit price and amount are the same in the text and stock item views; only the
  // posting view has its own columns.
  auto fromQuantity = [&] {
    return Bar() + Num("#######.##", l.FAKTMNOZ.ToDouble()) + Bar() + Fit(Trim(l.JEDNOTKA.view()), 4) + Bar() +
           Num("########.##", l.UPRJCENA.ToDouble()) + Bar() + Num("########.##", l.KCS.ToDouble()) + pad + " ";
  };
  if (view == dvLinesPosting)
    return "  " + l.ZAVSTRED.str() + Bar() + l.VYKON.str() + Bar() + l.ZAKAZKA.str() + Bar() + l.STROJ.str() + Bar() +
           l.POZSTAJ.str() + Bar() + common::ZeroFillRight(Trim(l.SKLPOLOZ.view()), 11).substr(0, 11) + Bar() +
           l.JAKOST.str() + Bar() + l.ODBCESTA.str() + Bar() + l.SUAU.str() + Bar() + Num("######", l.KUSY.ToDouble()) +
           Bar() + Num("########", l.MNOZSTVI.ToDouble()) + Bar() + Num("#######.##", l.KCS.ToDouble()) + pad + " ";
  if (view == dvLinesStockItem)
    return " " + nr + Bar() + Fit(Trim(l.SKLPOLOZ.view()), 15) + " " + Fit(l.TEXRADKU.view(), 19) + fromQuantity();
  // At most 30 characters of the text are shown, followed by one blank and then byte 250 up to
  // width 35. A text of 10 characters thus gets 1 blank and 24 fill bytes, and the fill leads the
  // eye to the quantity column.
  std::string text = Trim(l.TEXRADKU.view().substr(0, std::min<size_t>(l.TEXRADKU.size(), 30))) + " ";
  text.resize(35, char(250));
  return " " + nr + Bar() + text + fromQuantity();
}

// Draws only the column bars, so that the table runs on to the bottom of the area below the last
// line.
std::string EmptyLineRow(uint8_t view, const std::string& pad) {
  if (view == dvLinesPosting)
    return std::string("       │    │    │    │     │           │  │ │      │      │        │          "_kam) + pad +
           " ";
  return std::string("   │                                   │          │    │           │           "_kam) + pad + " ";
}

// Finds line k by its main key, the document number with k as suffix. The record is cleared first,
// so the key is the only thing set in it before the read. Returns false without a line file or
// when the read fails.
bool ReadLine(recfile::TRecordFile* lines, const TTradeDocumentHeader& h, int k, TDocumentLine& l) {
  if (lines == nullptr) return false;
  l = TDocumentLine{};
  l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), k);
  const bool ok = recfile::ReadRecordByMainKey(lines, reinterpret_cast<uint8_t*>(&l));
  recfile::ResetEngineStatus();
  return ok;
}

void RoundingLine(const TTradeDocumentHeader& h, TDocumentLine& l) {
  // AddRoundingLine works on an open document, so one scratch document is created at the first
  // call and kept for the following ones. Only ROZDILFAKT is copied into it from the header. Being
  // static, it is shared by all calls and must not be used from two threads at once.
  static std::unique_ptr<invoices::TOpenTradeDocument> doc = std::make_unique<invoices::TOpenTradeDocument>();
  doc->H().ROZDILFAKT = h.ROZDILFAKT;
  invoices::AddRoundingLine(*doc, l);
}

// Shows stored lines first, then the computed VAT and rounding rows, then empty rows. With 3
// lines, both VAT amounts and a rounding difference, rows 4, 5 and 6 are reduced VAT, basic VAT
// and rounding, and row 7 is empty. A stored line that cannot be read also gives an empty row.
std::string InvoiceViewRow(const TTradeDocumentHeader& h, int k, uint8_t view, const TDetailSources& s, bool vatRows) {
  const int lines = h.POCRADK;
  const int extra = vatRows ? DetailExtraRows(h) : 0;
  TDocumentLine l{};
  bool built = false;
  if (k <= lines) {
    built = ReadLine(s.Lines, h, k, l);
  } else if (k <= lines + extra) {
    const int d = k - lines;
    // Rounding is tested first because it takes the last extra row. With basic VAT and rounding
    // only, extra is 2: d = 1 fails the reduced test and falls through to basic VAT, and d = 2 is
    // the rounding.
    if (d == extra && h.ROZDILFAKT.ToDouble() != 0) RoundingLine(h, l);
    else if (d == 1 && !common::IsZeroAmount(h.DPH_05PR.ToDouble())) FillReducedVatLine(h, l);
    else FillBasicVatLine(h, l);
    built = true;
  }
  if (!built) return EmptyLineRow(view, s.Padding);
  RecomputeTradeDocumentLine(l);
  return LineRow(k, l, view, s.Padding);
}

std::string OrderViewRow(const TTradeDocumentHeader& h, int k, const TDetailSources& s) {
  TDocumentLine l{};
  if (k > h.POCRADK || !ReadLine(s.Lines, h, k, l)) return Fit("", 80) + s.Padding;
  // Still open is ordered less delivered less cancelled: 10 ordered, 4 delivered and 1 cancelled
  // leave 5.
  const double open = l.FAKTMNOZ.ToDouble() - l.POZADMNO.ToDouble() - l.STORNO_MNO.ToDouble();
  char mark = ' ';
  // The stock item is looked up only when stock is linked, its files are open, the line names an
  // item and CISLOPOL is blank. An exclamation mark means the open quantity exceeds AKTUMNOZS, for
  // example 5 against 3; an item that is not found leaves the mark blank. The mark is printed at
  // both ends of the row.
  if (s.StockLinked && stock::StockFilesOpen() && !common::IsBlankOrZero(l.SKLPOLOZ.view()) &&
      common::IsBlankOrZero(l.CISLOPOL.view())) {
    TStockItem item{};
    item.SKLAD = l.SKLAD;
    item.SKLPOL = l.SKLPOLOZ;
    stock::NormalizeStockItemRecord(item);
    if (stock::ReadStockItem(item) && open > item.AKTUMNOZS.ToDouble()) mark = '!';
    recfile::ResetEngineStatus();
  }
  return " " + std::string(1, mark) + Fit(l.SKLPOLOZ.view(), 15) + " " + Fit(l.TEXRADKU.view(), 22) +
         common::FormatQuantity(l.FAKTMNOZ.ToDouble()) + " " + common::FormatQuantity(l.POZADMNO.ToDouble()) + " " +
         common::FormatQuantity(open) + s.Padding + mark + " ";
}

// Rows 1 to 5 are fixed; from row 6 on the six text blocks follow one another. The fifth row
// raises its class through cls, so it is coloured like a heading.
std::string ExtendedRow(const TTradeDocumentHeader& h, int k, const TDetailSources& s, uint8_t& cls) {
  const std::string& pad = s.Padding;
  switch (k) {
    case 1:
      return std::string("  Nabídka     : "_kam) + h.CISNABIDKY.str() + " " + h.POLE1.str() + " " + h.POLE5.str() +
             pad + "  ";
    case 2:
      return std::string("  Objednávka  : "_kam) + h.CISOBJEDNA.str() + " " + h.POLE2.str() + " " + h.POLE6.str() +
             pad + "  ";
    case 3:
      return std::string("  Dodací list : "_kam) + h.CISDODLIST.str() + " " + h.POLE3.str() + " " +
             std::string("Pořízeno : "_kam) + ShortDate(h.DATVZNIKU) + " " + Time(h.CASVZNIKU) + " " + pad + " ";
    case 4:
      return "  Potomek (x) : " + h.CISPOTOMKA.str() + " " + h.POLE4.str() + " " +
             "Opraveno : " + ShortDate(h.DATOPRAVY) + " " + Time(h.CASOPRAVY) + " " + pad + " ";
    case 5:
      cls = 2;
      return "  Potomek typ :" + Right(Trim(SuccessorKindName(h.TYPPOTOMKA)), 11) + " Kontakt : " + h.KONTAKT.str() +
             std::string(13, ' ') + pad;
    default: break;
  }
  // t is the position within the joined blocks, reduced by the length of each block passed; empty
  // blocks are skipped. With counts 2, 0 and 3, row 8 starts at t = 3, drops to 1 after block 1
  // and so shows the first line of block 3.
  int t = k - 5;
  for (int b = 1; b <= 6; ++b) {
    const int count = h.POCRADTX[b - 1];
    if (t > 0 && count > 0) {
      if (t <= count) {
        const std::string text = s.TextLines == nullptr
                                     ? std::string()
                                     : codelists::GetTextLine(s.TextLines, uint8_t(b), h.CISLOFA.view(), uint16_t(t));
        // Only the first line of a block carries the block's digit; DetailRowAttributes gives that
        // column its own colour.
        const char marker = t == 1 ? char('0' + b) : ' ';
        return std::string(1, marker) + " " + Fit(text, 77) + " ";
      }
      t -= count;
    }
  }
  return Fit("", 80) + pad;
}

// The walk over the history records of key 2 (the document number alone).
struct THistoryWalk {
  // Once false it stays false for the remaining rows, until a walk starts again at row 1.
  bool Going = false;
  // The key of the document shown; an entry with a different key ends the walk.
  std::string Key;
};

// Row 1 positions the file and each later row moves one entry on, so rows must be asked for in
// rising order from 1 with the same walk. The position itself is held by the record file, not by
// THistoryWalk, so nothing else may move along key 2 of that file in between.
std::string HistoryRow(const TTradeDocumentHeader& h, int k, const TDetailSources& s, THistoryWalk& w) {
  const int width = 80 + int(s.Padding.size());
  recfile::TRecordFile* f = s.TextLines;
  if (f == nullptr) return Fit("", width);
  codelists::TTextLineRecord r{};
  int32_t number = 0;
  std::string key;
  if (k == 1) {
    r.Druh = 1;
    codelists::SetTextLineOwner(reinterpret_cast<uint8_t*>(&r), h.CISLOFA.view());
    codelists::BuildTextLineKey(w.Key, reinterpret_cast<const uint8_t*>(&r), 2);
    key = w.Key;
    // The search also accepts a greater key, so the comparison is what tells a document without
    // history from the next document's entries.
    w.Going = recfile::SearchKeyAtLeast(f, key, number, 2) && key == w.Key;
  } else if (w.Going) {
    w.Going = recfile::NextKeyEntry(f, key, number, 2) && key == w.Key;
  }
  if (w.Going) w.Going = recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), number);
  recfile::ResetEngineStatus();
  return w.Going ? Fit(r.Text.view(), width) : Fit("", width);
}

// MD falls under the heading for amounts invoiced and DAL under the one for payments; the text
// takes the column whose heading shows the remaining amount.
std::string MicroSaldoRow(const ledger::TMicroSaldoRecord& e, const std::string& pad) {
  return "  " + ShortDate(e.DATUM) + Bar() + e.DOKLAD.str() + Bar() + std::string(1, e.TYP) + Bar() + " " +
         e.OBDOBI.str() + Bar() + Num("#########.##", e.MD.ToDouble()) + Bar() + Num("#########.##", e.DAL.ToDouble()) +
         Bar() + Fit(e.TEXT.view(), 25) + pad + "  ";
}

}  // namespace

// Uses the same tests as InvoiceViewRow, and the two must stay in step or rows would be missing or
// wrongly labelled. No reduced VAT, basic VAT of 210 and a rounding of 0.40 give 2. A document
// without lines gets no extra rows, whatever its amounts.
int DetailExtraRows(const TTradeDocumentHeader& h) {
  if (h.POCRADK == 0) return 0;
  return (common::IsZeroAmount(h.DPH_05PR.ToDouble()) ? 0 : 1) + (common::IsZeroAmount(h.DPH_23PR.ToDouble()) ? 0 : 1) +
         (h.ROZDILFAKT.ToDouble() != 0 ? 1 : 0);
}

namespace {

// Lays the tax out as an ordinary line: the base is the unit price, the rate as a fraction is the
// quantity, and the amount is copied from the header instead of being multiplied here. A base of
// 1000 at 21 % shows quantity 0.21 and, from the header, 210.
void FillVatLine(const TTradeDocumentHeader& h, TDocumentLine& l, bool reduced) {
  l = TDocumentLine{};
  const invoices::TCurrentVatSetting& v = invoices::CurrentVatSetting();
  l.JEDNOTKA = "x";
  l.UPRJCENA = reduced ? h.ZAKL05PR : h.ZAKL23PR;
  const double rate = (reduced ? invoices::GetReducedVatRate() : invoices::GetBasicVatRate()) / 100.0;
  l.FAKTMNOZ = rate;
  l.MNOZSTVI = rate;
  // The posting account comes from the VAT settings; when VYVOZ is set it stays blank, as the line
  // was cleared above.
  if (h.VYVOZ == 0) l.SUAU = reduced ? v.OutputReduced : v.OutputBasic;
  l.KCS = reduced ? h.DPH_05PR : h.DPH_23PR;
  l.TEXRADKU = Fit(std::string("Daň z přidané hodnoty "_kam) +
                       (reduced ? invoices::FormatReducedVatRate() : invoices::FormatBasicVatRate()),
                   35);
}

}  // namespace

void FillReducedVatLine(const TTradeDocumentHeader& h, TDocumentLine& line) { FillVatLine(h, line, true); }
void FillBasicVatLine(const TTradeDocumentHeader& h, TDocumentLine& line) { FillVatLine(h, line, false); }

// Builds rows 1 to count in order, which the history view depends on. A count of zero or less
// gives an empty list.
std::vector<TDetailRow> DetailContentRows(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t moduleCode,
                                          uint8_t view, int count, const TDetailSources& s) {
  (void)moduleCode;
  std::vector<TDetailRow> rows;
  std::vector<ledger::TMicroSaldoRecord> entries;
  // All entries are fetched in one call, limited to the rows below the heading. The test count > 7
  // also keeps count - 7 from turning into a huge size_t.
  if (kind == dkFaktura && view == dvMicroSaldo && s.MicroSaldo != nullptr && count > 7)
    entries = ledger::MicroSaldoEntriesOfInvoice(h.CISLOFA.view(), h.SUAUODBE.view(), s.MicroSaldo, size_t(count - 7));
  recfile::ResetEngineStatus();
  // One walk serves the whole call and is carried from row to row.
  THistoryWalk history;
  for (int row = 1; row <= count; ++row) {
    TDetailRow r;
    if (row <= 6) {
      r.Class = row == 1 ? 2 : 1;
      r.Text = HeaderRow(row, h, s.Padding);
    } else if (row == 7) {
      r.Class = view == dvExtended || view == dvHistory ? 2 : 3;
      r.Text = HeadingRow(h, kind, view, s);
    } else {
      const int k = row - 7;
      if (view == dvExtended) {
        r.Text = ExtendedRow(h, k, s, r.Class);
      } else if (view == dvHistory) {
        r.Text = HistoryRow(h, k, s, history);
      } else if (kind == dkFaktura && view == dvMicroSaldo) {
        r.Text =
            size_t(k) <= entries.size()
                ? MicroSaldoRow(entries[size_t(k - 1)], s.Padding)
                : std::string("          │      │ │      │            │            │                          "_kam) +
                      s.Padding + " ";
      } else if (kind == dkFaktura) {
        r.Text = InvoiceViewRow(h, k, view, s, true);
      } else if (kind == dkPrijataObjednavka || kind == dkVystavenaObjednavka) {
        r.Text = OrderViewRow(h, k, s);
      } else {
        // The remaining kinds use the text layout whatever line view is chosen, get no VAT or
        // rounding rows, and show plain blanks after the last line.
        r.Text = k <= h.POCRADK ? InvoiceViewRow(h, k, dvLinesText, s, false) : Fit("", 80) + s.Padding;
      }
    }
    rows.push_back(r);
  }
  return rows;
}

std::vector<TDetailRow> DetailAreaRows(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t moduleCode,
                                       uint8_t view, int n, const TDetailSources& s) {
  if (n <= 0) return {};
  // A dkKalkulace document is shown without the six header rows. They are still built and then
  // dropped: for n = 10, 16 rows are made and rows 7 to 16 returned. The check for n <= 0 above
  // matters here, since fewer than six built rows would make the erase run past the end.
  const int skip = kind == dkKalkulace ? 6 : 0;
  std::vector<TDetailRow> rows = DetailContentRows(h, kind, moduleCode, view, n + skip, s);
  rows.erase(rows.begin(), rows.begin() + skip);
  return rows;
}

// Returns one attribute for each byte of the text. The class sets the base colour, and column
// ranges are then painted over it.
std::vector<uint8_t> DetailRowAttributes(const TDetailRow& row, int areaRow, TTradeDocumentKind kind, uint8_t view) {
  const uint8_t base = row.Class == 2 ? 120 : row.Class == 3 ? 112 : 135;
  std::vector<uint8_t> a(row.Text.size(), base);
  // Columns count from 1 and both ends are included; the part beyond the end of the text is
  // ignored, so short rows need no check of their own.
  auto paint = [&a](int from, int to, uint8_t attr) {
    for (int c = from; c <= to && c <= int(a.size()); ++c) a[size_t(c - 1)] = attr;
  };
  if (kind != dkKalkulace) {
    if (areaRow == 1) {
      // Column 10 is where the document number begins, after the nine characters of its label in
      // HeaderRow.
      paint(10, 16, 127);
      paint(23, 44, 126);
    } else if (areaRow >= 2 && areaRow <= 6) {
      paint(2, 15, 131);
      paint(45, 62, 131);
    }
  }
  // With the header rows shown, area row 13 is the first row of the text blocks (7 rows above the
  // content plus 5 fixed ones), and column 1 holds the block digit.
  if (view == dvExtended && areaRow >= 13 && areaRow <= 50) paint(1, 1, 138);
  return a;
}

// The text view comes first and is always present, so the list is never empty. The stock item and
// posting views are offered for module codes 0, 5 and 6 only.
std::vector<uint8_t> DetailViewsOffered(uint8_t moduleCode, bool microSaldoKept) {
  std::vector<uint8_t> v{dvLinesText};
  if (moduleCode == 0 || moduleCode == 5 || moduleCode == 6) {
    v.push_back(dvLinesStockItem);
    v.push_back(dvLinesPosting);
  }
  if (microSaldoKept) v.push_back(dvMicroSaldo);
  v.push_back(dvExtended);
  v.push_back(dvHistory);
  return v;
}

std::string DetailViewName(uint8_t view) {
  switch (view) {
    case dvLinesText: return std::string(". Řádky - text"_kam);
    case dvLinesStockItem: return std::string(". Řádky - skladová položka"_kam);
    case dvLinesPosting: return std::string(". Řádky - zaúčtování "_kam);
    case dvMicroSaldo: return std::string(". Mikrosaldo (předpisy, úhrady)"_kam);
    case dvExtended: return std::string(". Rozšířený"_kam);
    // The history name also serves any view number not listed above.
    default: return std::string(". Historie (přehled změn)"_kam);
  }
}

}  // namespace orb::trade
