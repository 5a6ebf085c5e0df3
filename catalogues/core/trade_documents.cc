/*
 * Describes trade documents to the report generator, as one record per header or one per line. The
 * column table binds each column to a field of two shared record buffers or to a callback that
 * computes from them, and the record sums list the same figures in the order of the columns' sum
 * numbers. A run starts the catalogue, registers the slots for the chosen kind, fills the job with
 * pointers into the buffers and hands over to the generator. The catalogue must be started before
 * columns are registered or conditions reset, because both work on the current catalogue.
 */
#include "catalogues/core/trade_documents.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/currencies.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/exchange_rates.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "print/core/report_gen.h"
#include "records/codelists/normalisers.h"
#include "records/shell/global_settings.h"
#include "stock/core/item_number_texts.h"
#include "trade/core/computed_values.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::catalogues {

namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// The record being reported and the kind of report. In a header report the line member is not
// filled from a file, so whatever reads it there needs LineOnly or must stay out of the header
// slots.
struct TBuffers {
  TTradeDocumentHeader header{};
  TDocumentLine line{};
  bool headers = true;
};
// One static instance whose address never changes: the catalogue, the job and the column callbacks
// all reach into it, so it may be assigned anew but must not become a local or a heap object
// replaced during a run.
TBuffers gBuffers;
// Kept apart from the buffers, so that starting a catalogue does not drop the name lookup.
std::function<std::string(std::string_view)> gDealerNames;

// The column callbacks capture nothing and call H() and L() when they run, so they see the record
// that is in the buffers at that moment.
const TTradeDocumentHeader& H() { return gBuffers.header; }
const TDocumentLine& L() { return gBuffers.line; }

// Gives exactly 20 characters in every case: a longer name is cut, a shorter one padded, and
// without a registered lookup the column shows 20 blanks.
std::string DealerName() {
  std::string name = gDealerNames ? gDealerNames(H().CISDEALER.view()) : std::string();
  name.resize(20, ' ');
  return name;
}

constexpr std::string_view kAmountPicture = "###########.##";
constexpr std::string_view kRatePicture = "##.########";
constexpr std::string_view kExcisePicture = "#########.###";

// Turns a field name into its record, byte offset and width, so a changed record layout is
// followed by recompiling. The width is given for character fields; numbers, dates and times pass
// 0. The macros rely on the two record names in this scope and are undefined after the column
// table.
#define HDR(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TTradeDocumentHeader, f)), w }
#define LIN(f, w) \
  TFieldRef { rkLine, uint16_t(offsetof(TDocumentLine, f)), w }

// Amounts and averages start with the common amount picture; the other kinds keep what MakeColumn
// gave them. Number replaces the picture afterwards, so a column with its own picture must go
// through Number or Computed.
TColumnSpec Col(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                TFieldRef at = {}) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, at);
  if (kind == kcAmount || kind == kcAverage) c.picture = std::string(kAmountPicture);
  return c;
}

// The sum number is the 1-based place of the figure in TradeDocumentRecordSums: column 5 has sum 1
// and FAKTUKCS is the first value there. A figure moved in one place must be moved in the other.
// Sum 0 names no place in that list.
TColumnSpec Number(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                   TFieldRef at, uint8_t sum, std::string_view picture = kAmountPicture) {
  TColumnSpec c = Col(kind, field, heading, description, at);
  c.picture = std::string(picture);
  c.sum = sum;
  // The picture and its blank fill the heading: a shorter picture is
  // right-aligned under it.
  if (c.picture.size() + 1 < c.heading.size()) c.lead = uint8_t(c.heading.size() - 1 - c.picture.size());
  // The exchange rate shows the arithmetic: its heading has 15 characters and its picture 11, so
  // lead is 15 - 1 - 11 = 3, and 3 + 11 + 1 fill the heading. The test before it keeps the
  // unsigned subtraction from going below zero.
  return c;
}

// Passes an empty field reference, so the column has no stored field behind it, and the value
// comes from the callback each time it is asked for.
TColumnSpec Computed(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                     std::function<double()> value, uint8_t sum, std::string_view picture = kAmountPicture) {
  TColumnSpec c = Number(kind, field, heading, description, {}, sum, picture);
  c.computed = std::move(value);
  return c;
}

// A column whose value is a text made from the record (a part of a text, a
// name): its condition is a text range over that text unless condition is
// false.
TColumnSpec MadeText(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                     uint8_t width, std::function<std::string()> text, bool groups = true, bool condition = true) {
  // The field reference is there for its width; the text itself comes from the callback, not from
  // the start of the header.
  TColumnSpec c = Col(kind, field, heading, description, TFieldRef{rkHeader, 0, width});
  c.text = std::move(text);
  c.groupKey = groups;
  c.condition = condition;
  return c;
}

// Read from the settings at each call. The normaliser and the reset of the conditions both depend
// on it, so they must ask the same switch.
bool RegionAsNumber() { return shell::GlobalSwitch("FGlobal", "OblastJakoCislo"); }

// Puts a region into the form in which it is compared as text. As a number, "12" becomes "   12",
// so that text order agrees with numeric order: "    9" stands before "   12", while "9" would
// stand after "12". Otherwise the text is cut or padded to 5 characters on the right.
std::string RegionNormal(std::string_view text) {
  if (RegionAsNumber()) return common::RightAlignNumber(common::TrimText(std::string(text)), 5);
  std::string t(text.substr(0, 5));
  t.resize(5, ' ');
  return t;
}

std::string LineTariff(std::string_view text) {
  std::string t(text);
  return codelists::NormalizeTenDigitNumber(t);
}

// Line columns of the header report (ÚČT. MNOŽSTVÍ, SPOTŘEBNÍ DAŇ) read no
// line: they show 0 there rather than the line buffer's upper bounds.
double LineOnly(double value) { return gBuffers.headers ? 0.0 : value; }

std::string QuantityPicture14() { return common::QuantityPictureWidth(14); }

// A quantity shown through the quantity picture whose condition and sum
// lines keep the amount picture.
TColumnSpec QuantityShown(TColumnSpec c) {
  // The old picture has to be copied to the condition and the sum before the next statement
  // replaces it; in the other order all three would get the quantity picture.
  c.conditionPicture = c.sumPicture = c.picture;
  c.picture = QuantityPicture14();
  return c;
}

// Builds the whole table for both kinds of report; the slot lists choose from it later. The
// entries stand in the order of their field numbers, 0 to 139 without a gap, and the reset looks
// up columns and bounds by these numbers, so a new column belongs at the end. Captions and
// quantity pictures are fetched while the table is built, so each start of the catalogue picks up
// the current settings.
std::vector<TColumnSpec> TradeDocumentColumns() {
  std::vector<TColumnSpec> c;
  auto text = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcText, field, heading, description, at));
  };
  auto digits = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcDigits, field, heading, description, at));
  };
  auto date = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcDate, field, heading, description, at));
  };
  // Bytes, words and longs: right-aligned in their width, with the picture
  // of their condition editor.
  auto whole = [&](TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                   TFieldRef at, uint8_t width, std::string_view picture, bool groups) {
    TColumnSpec b = Col(kind, field, heading, description, at);
    b.numberWidth = width;
    b.picture = std::string(picture);
    b.groupKey = groups;
    c.push_back(b);
    // The pointer leads into the vector and holds only until the next push_back, which may move
    // the elements. Callers use it in the same statement, as columns 55 and 116 do.
    return &c.back();
  };
  auto byteCol = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at, uint8_t width,
                     std::string_view picture,
                     bool groups) { return whole(kcByte, field, heading, description, at, width, picture, groups); };
  // The dates of creation and change show through the long date picture,
  // the times through the time picture of the settings.
  auto longDate = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    TColumnSpec d = Col(kcDate, field, heading, description, at);
    // The picture is stored as a function, not as text, so it is asked for when a date is shown.
    d.timePicture = common::LongDatePicture;
    c.push_back(d);
  };
  auto timeCol = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcTime, field, heading, description, at));
  };
  // The period is the column with number 0, so 0 is a real field number here and cannot stand for
  // "no column".
  c.push_back(Col(kcPeriod, 0, "OBDOBÍ "_kam, "Účetní období"_kam, HDR(OBDOBI, 5)));
  digits(1, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(), HDR(STRED, 5));
  // The code and its blank, whatever the length of the caption.
  c.back().width = 6;
  digits(2, "   FAKTURA "_kam, "Číslo faktury"_kam, HDR(CISLOFA, 10));
  digits(3, "VAR.SYMBOL "_kam, "Variabilní symbol"_kam, HDR(VARSYMB, 10));
  digits(4, "DOKLAD "_kam, "Číslo dokladu"_kam, HDR(DOKLA143, 6));
  c.push_back(Number(kcAmount, 5, "HODNOTA CELKEM "_kam, "Celková částka včetně DPH"_kam, HDR(FAKTUKCS, 0), 1));
  c.push_back(Number(kcAmount, 6, "FAKTURA bezDPH "_kam, "Celková částka bez DPH"_kam, HDR(SUMATRZEB, 0), 2));
  c.push_back(Number(kcAmount, 7, " ZÁKLAD 0% DPH "_kam, "Základ pro 0% DPH"_kam, HDR(ZAKL00PR, 0), 3));
  c.push_back(Number(kcAmount, 8, "ZÁKLAD SS% DPH "_kam, "Základ DPH - snížená sazba"_kam, HDR(ZAKL05PR, 0), 4));
  c.push_back(Number(kcAmount, 9, "ZÁKLAD ZS% DPH "_kam, "Základ DPH - základní sazba"_kam, HDR(ZAKL23PR, 0), 5));
  c.push_back(Number(kcAmount, 10, "DPH-SNÍŽ.SAZBA "_kam, "DPH - snížená sazba"_kam, HDR(DPH_05PR, 0), 6));
  c.push_back(Number(kcAmount, 11, "DPH-ZÁKL.SAZBA "_kam, "DPH - základní sazba"_kam, HDR(DPH_23PR, 0), 7));
  c.push_back(Number(kcAmount, 12, "HALÉŘ "_kam, "Haléřové vyrovnání"_kam, HDR(ROZDILFAKT, 0), 8, "##.##"));
  {
    // The paid amount comes from the payments; its bounds lie where the
    // header keeps UHRADKCS.
    TColumnSpec paid = Computed(
        kcAmount, 13, "  UHRAZ.ČÁSTKA "_kam, "Uhrazená částka"_kam, [] { return trade::InvoicePaidAmount(H()); }, 9);
    c.push_back(paid);
  }
  c.push_back(Computed(
      kcAmount, 14, "  ZBÝVÁ ÚHRADA "_kam, "Zbývá zaplatit"_kam, [] { return trade::RemainingToPayValue(H()); }, 10));
  // A rate is an average column, since adding percentages of several documents would give no
  // meaningful figure, while the interest amount in the next column is a plain amount. The two
  // have separate sums, 11 and 12.
  c.push_back(Computed(
      kcAverage, 15, " ÚROK% "_kam, "Úrok z prodlení [%]"_kam, [] { return trade::PenaltyInterestRate(H()); }, 11,
      "##.###"));
  // The interest runs to the working date of the program, not to the system clock.
  // TradeDocumentRecordSums passes the same date, so rows and totals agree.
  c.push_back(Computed(
      kcAmount, 16, " ÚROK V KČ "_kam, "Úrok z prodlení [Kč]"_kam,
      [] { return trade::PenaltyInterestAmount(H(), common::WorkingDate()); }, 12, "#######.##"));
  date(17, "SPLATOST "_kam, "Datum splatnosti"_kam, HDR(DENSPLAT, 0));
  date(18, "UPOMÍNKA "_kam, "Datum poslední upomínky "_kam, HDR(DATUPOMI, 0));
  date(19, "DEN VYST "_kam, "Datum vystavení"_kam, HDR(DENODESL, 0));
  date(20, "DEN USKU "_kam, "Datum uskutečnění ZP"_kam, HDR(DENPOVIN, 0));
  date(21, "DEN UHRA "_kam, "Datum úhrady"_kam, HDR(DATUHRAD, 0));
  c.push_back(Computed(kcAverage, 22, "PŘEKR "_kam, "Počet dnů překr.splatn."_kam, TradeOverdueDaysValue, 13, "#####"));
  digits(23, "K.S. "_kam, "Konstantní symbol"_kam, HDR(KONSTSYM, 4));
  text(24, "DR.DOD "_kam, "Druh dodávky"_kam, HDR(DRUHDODA, 6));
  text(25, "OBJEDNÁVKA ČÍSLO   "_kam, "Číslo objednávky"_kam, HDR(CISOBJ, 18));
  text(26, "TEXT FAKTURY         "_kam, "Text faktury"_kam, HDR(TEXTFAKT, 20));
  c.push_back(Number(kcAverage, 27, " KURZ CIZ.MĚNY "_kam, "Kurz měny "_kam, HDR(KURZ, 0), 14, kRatePicture));
  c.push_back(Computed(
      kcAmount, 28, "ČÁSTKA CIZÍ MN "_kam, "Částka v cizí měně"_kam, [] { return trade::SalesCurrencyAmountA(H()); },
      15));
  text(29, "KÓD "_kam, "Kód měny"_kam, HDR(KODMENY, 3));
  c.push_back(Computed(
      kcAmount, 30, "ZBÝVÁ UHRA.CM "_kam, "Zbývá k úhradě v ciz. měně"_kam,
      [] { return trade::RemainingInCurrency(H()); }, 17, "##########.##"));
  digits(31, "Č.ODB. "_kam, "Číslo odběratele"_kam, HDR(CISLODBE, 6));
  text(32, "NÁZEV ODBĚRATELE - 1      "_kam, "1. název odběratele "_kam, HDR(NAZODBE1, 25));
  text(33, "NÁZEV ODBĚRATELE - 2      "_kam, "2. název odběratele "_kam, HDR(NAZODBE2, 25));
  text(34, "ULICE                     "_kam, "Ulice sídla odběratele"_kam, HDR(ADRESA1, 25));
  text(35, "OBEC                      "_kam, "Obec sídla odběratele"_kam, HDR(ADRESA2, 25));
  digits(36, "P.S.Č "_kam, "Poštovní směr. číslo"_kam, HDR(PSCPRIJ, 5));
  text(37, "SuAuOd "_kam, "SUAU odběratele"_kam, HDR(SUAUODBE, 6));
  {
    TColumnSpec ico = Col(kcDigits, 38, " IČ.ODB. "_kam, "IČ odběratele"_kam, HDR(ICOODBER, 8));
    // Bounds typed by the user are filled with zeros to 8 digits, "123456" to "00123456", because
    // the numbers are compared as text. The reset sets its bounds in the same 8-digit form.
    ico.normaliser = [](std::string_view t) { return common::ZeroPadNumber(t, 8); };
    c.push_back(ico);
  }
  text(39, "DIČ ODBĚRATELE - "_kam, "Dič odběratele"_kam, HDR(DICODBER, 16));
  byteCol(40, "TYP "_kam, "Typ odběratele"_kam, HDR(TYPODBER, 0), 3, "999", true);
  whole(kcWord, 41, "SKUPN "_kam, "Skupina odběratele"_kam, HDR(KODMISTA, 0), 5, "99999", false);
  whole(kcWord, 42, "TRASA "_kam, "Trasa "_kam, HDR(TRASA, 0), 5, "99999", true);
  {
    TColumnSpec region = Col(kcText, 43, "OBLAST "_kam, "Oblast"_kam, HDR(OBLAST, 5));
    // The user's bounds pass through the same form as the default ones set by the reset, so both
    // follow the region switch.
    region.normaliser = RegionNormal;
    c.push_back(region);
  }
  {
    TColumnSpec rabat =
        Number(kcAverage, 44, "RABAT "_kam, "Přirážka - sleva odb."_kam, HDR(PRIRAZKA, 0), 21, "###.##");
    // Set by hand to let the report group by discount although the column is a numeric average.
    rabat.groupKey = true;
    c.push_back(rabat);
  }
  text(45, "ČÍSLO ÚČTU ODBĚR "_kam, "Číslo účtu banky odběr."_kam, HDR(UCTB_ODB, 16));
  text(46, "KÓDo "_kam, "Kód banky odběratele"_kam, HDR(KODB_ODB, 4));
  text(47, "PŘÍJEMCE 1           "_kam, "Příjemce 1"_kam, HDR(PRIJEMC1, 20));
  text(48, "PŘÍJEMCE 2           "_kam, "Příjemce 2"_kam, HDR(PRIJEMC2, 20));
  text(49, "KONEČNÝ PŘÍJEMCE 1   "_kam, "Konečný příjemce 1"_kam, HDR(KONPRIJ1, 20));
  text(50, "KONEČNÝ PŘÍJEMCE 2   "_kam, "Konečný příjemce 2"_kam, HDR(KONPRIJ2, 20));
  text(51, "FAKTURU VYSTAVIL     "_kam, "Fakturu vystavil"_kam, HDR(VYSTAVIL, 20));
  text(52, "ZPŮSOB DOPRAVY            "_kam, "Způsob dopravy"_kam, HDR(ZPUSDOPR, 25));
  text(53, "DŮVOD ZKRÁCENÍ SP "_kam, "Důvod zkrácení splatnosti"_kam, HDR(DUVODZKR, 17));
  text(54, "JEDNOTKA VYSKLADNĚNÍ      "_kam, "Jednotka vyskladnění "_kam, HDR(JEDVYSKL, 25));
  // The form number can be printed but is not offered as a condition.
  byteCol(55, "FRM "_kam, "Formulář tisku"_kam, HDR(FORMULAR, 0), 3, "999", false)->condition = false;
  text(56, "ČÍSLO ÚČTU DODAV "_kam, "Číslo účtu banky dodav"_kam, HDR(UCTBANKY, 16));
  text(57, "KÓDd "_kam, "Kód banky dodavatele"_kam, HDR(KODBANKY, 4));
  c.push_back(Computed(
      kcAmount, 58, "    POŽADAVEK  "_kam, "Požadavek na výrobu 1"_kam, [] { return trade::ProductionDemand(H()); }, 22,
      "#########.###"));
  byteCol(59, "CNK "_kam, "Číslo ceníku"_kam, HDR(CISLCENIKU, 0), 3, "999", false);
  {
    TColumnSpec form = Col(kcLetter, 60, "F "_kam, "Forma úhrady"_kam);
    // The letter goes through uint8_t first, because a plain char above 127 may be negative and
    // would then widen to a negative number.
    form.whole = [] { return int32_t(uint8_t(trade::PaymentFormLetter(H()))); };
    c.push_back(form);
  }
  {
    // Tested, sorted and grouped by the stored number, shown through the
    // item-number mask.
    TColumnSpec item =
        Col(kcStockItem, 61, stock::StockItemNumberHeader() + " ", "Skladová položka číslo"_kam, LIN(SKLPOLOZ, 15));
    // Brings typed bounds into the stored form of the item number; the comparison is made on that
    // form and not on the masked text.
    item.normaliser = [](std::string_view t) { return trade::NormalizeStockItemNumber(t); };
    c.push_back(item);
  }
  digits(62, " CENÍK "_kam, "Položka ceníku fakturace"_kam, LIN(CISLOPOL, 6));
  digits(63, "M.S. "_kam, "Materiálová  skupina"_kam, LIN(MATSKUP, 2));
  digits(64, "SKLAD "_kam, "Sklad"_kam, LIN(SKLAD, 5));
  text(65, "TEXT ŘÁDKU                          "_kam, "Text řádku"_kam, LIN(TEXRADKU, 35));
  text(66, "JEDN "_kam, "Jednotka"_kam, LIN(JEDNOTKA, 4));
  {
    // Ten digits of the 12-character field.
    TColumnSpec tariff = Col(kcText, 67, "C.SAZEBNÍK "_kam, "Celní sazebník"_kam, LIN(JKPOV, 10));
    // Typed bounds are brought to the ten-digit form, to match the ten characters that the field
    // reference takes.
    tariff.normaliser = LineTariff;
    c.push_back(tariff);
  }
  c.push_back(Number(kcAverage, 68, " NÁKUP.CENA/mj "_kam, "Nákupní cena / MJ"_kam, LIN(NAKUPCEN, 0), 27));
  c.push_back(Computed(
      kcAmount, 69, " NÁKUP.HODNOTA "_kam, "Nákupní hodnota"_kam, [] { return trade::LinePurchaseValue(L()); }, 28));
  c.push_back(Number(kcAverage, 70, "ZÁKLAD.CENA/mj "_kam, "Základní cena / MJ"_kam, LIN(JEDNCENA, 0), 29));
  c.push_back(Number(kcAverage, 71, "PŘIRÁŽKA[%]/mj "_kam, "Přirážka  [%] / MJ"_kam, LIN(OPRIRAZKA, 0), 30));
  c.push_back(Number(kcAverage, 72, "PŘIRÁŽKA Kč/mj "_kam, "Přirážka [Kč] / MJ"_kam, LIN(KCPRIRAZKY, 0), 31));
  {
    // The unit price of a group is its revenue over its quantity.
    TColumnSpec price = Number(kcAverage, 73, "PRODEJ.CENA/mj "_kam, "Prodejní cena / MJ"_kam, LIN(UPRJCENA, 0), 32);
    // Sums 37 and 39 are FAKTMNOZ and KCS in the record sums. With 10 pieces for 100 and 30 pieces
    // for 240 the group shows 340 / 40 = 8.5, where a plain average of the prices 10 and 8 would
    // show 9. A group whose quantity is zero shows 0 instead of dividing.
    price.sumValue = [](uint8_t slot) {
      const double quantity = GroupSum(slot, 37).ToDouble();
      return common::IsZeroReal(quantity) ? 0.0 : GroupSum(slot, 39).ToDouble() / quantity;
    };
    c.push_back(price);
  }
  // The margin per unit and the percentage are averages, the total margin is an amount. Each has
  // its own place in the sums, 33 to 35, filled by the same trade functions that the rows call.
  c.push_back(Computed(
      kcAverage, 74, " MARŽE ZA JEDN "_kam, "Obchodní marže / MJ"_kam, [] { return trade::LineMarginPerUnit(L()); },
      33));
  c.push_back(Computed(
      kcAverage, 75, "     [%] MARŽE "_kam, "Obchodní marže v [%] "_kam, [] { return trade::LineMarginPercent(L()); },
      34));
  c.push_back(Computed(
      kcAmount, 76, "  MARŽE CELKEM "_kam, "Obchodní marže celkem"_kam, [] { return trade::LineMarginTotal(L()); },
      35));
  c.push_back(Number(kcAmount, 77, "    KUSY "_kam, "Kusy"_kam, LIN(KUSY, 0), 36, "########"));
  // The stored quantity uses the 14-wide quantity picture throughout, for rows, conditions and
  // sums; the columns wrapped in QuantityShown use it for the rows alone.
  c.push_back(Number(kcAmount, 78, "      MNOŽSTVÍ "_kam, "Množství"_kam, LIN(FAKTMNOZ, 0), 37, QuantityPicture14()));
  c.push_back(Number(kcAmount, 79, "      TRŽBY KČ "_kam, "Prodejní cena * množství"_kam, LIN(KCS, 0), 39));
  c.push_back(Number(kcAmount, 80, "DPH% "_kam, "DPH - %"_kam, LIN(PROCDANE, 0), 40, "####"));
  c.push_back(Number(kcAmount, 81, "       DPH KČ "_kam, "DPH - Kč"_kam, LIN(KCSDANE, 0), 41, "##########.##"));
  c.push_back(Computed(
      kcAmount, 82, "     CELKEM KČ "_kam, "Tržby + DPH"_kam, [] { return trade::LineTotalWithVat(L()); }, 42));
  c.push_back(
      Number(kcAmount, 83, " DODANÉ MNOŽST "_kam, "Dodané množství"_kam, LIN(POZADMNO, 0), 43, QuantityPicture14()));
  {
    // Excise per unit groups by its figure: 1.5 and 1.50 are one group.
    TColumnSpec perUnit =
        Number(kcAmount, 84, " SPOTŘ.DAŇ/MJ "_kam, "Spotřební daň v Kč / MJ"_kam, LIN(SPOTRDAN, 0), 0, kExcisePicture);
    perUnit.groupKey = true;
    perUnit.groupsByKey = true;
    c.push_back(perUnit);
  }
  digits(85, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(), LIN(ZAVSTRED, 5));
  digits(86, codelists::GetPerformanceShortCaption(), codelists::GetPerformanceCaption(), LIN(VYKON, 4));
  digits(87, codelists::GetMachineShortCaption(), codelists::GetMachineCaption(), LIN(STROJ, 4));
  digits(88, codelists::GetPlotShortCaption(), codelists::GetPlotCaption(), LIN(POZSTAJ, 5));
  digits(89, codelists::GetOrderShortCaption(), codelists::GetOrderCaption(), LIN(ZAKAZKA, 4));
  digits(90, "JA "_kam, "Jakost"_kam, LIN(JAKOST, 2));
  digits(91, "O "_kam, "Odbytova cesta"_kam, LIN(ODBCESTA, 1));
  text(92, "SuAu-B "_kam, "Účet tržeb"_kam, LIN(SUAU, 6));
  {
    // Has neither a field nor a callback here, and no condition, because a number of records
    // exists only for a group.
    TColumnSpec count = Col(kcCount, 93, "POČET "_kam, "Počet položek v součtu"_kam);
    count.condition = false;
    c.push_back(count);
  }
  c.push_back(Computed(
      kcAmount, 94, "   ZBÝVA DODAT "_kam, "Zbývá dodat"_kam, [] { return trade::LineQuantityToDeliver(L()); }, 46));
  // QuantityShown has to wrap the finished column, since it copies the amount picture that
  // Computed has put there.
  c.push_back(QuantityShown(Computed(
      kcAmount, 95, "VÝROBA MNOŽST. "_kam, "Výrobní spotřeba - množství"_kam,
      [] { return trade::LineProductionQuantity(H(), L()); }, 50)));
  c.push_back(Computed(
      kcAmount, 96, " VÝROBA ČÁSTKA "_kam, "Výrobní spotřeba - hodnota"_kam,
      [] { return trade::LineProductionValue(H(), L()); }, 51));
  // Columns 97, 98 and 99 show the same field in widths of 35, 50 and 76. The two shorter ones are
  // made texts, so that their conditions test the shortened text; column 99 is bound to the field
  // itself.
  c.push_back(MadeText(kcText, 97, "DOPLŇUJÍCÍ TEXT 35                  "_kam, "Doplňující text řádku 35zn"_kam, 35,
                       [] { return L().DOPLUDAJ.str().substr(0, 35); }));
  c.push_back(MadeText(kcText, 98, "DOPLŇUJÍCÍ TEXT 50                                 "_kam,
                       "Doplňující text řádku 50zn"_kam, 50, [] { return L().DOPLUDAJ.str().substr(0, 50); }));
  text(99, "DOPLŇUJÍCÍ TEXT 76                                                           "_kam,
       "Doplňující text řádku 76zn"_kam, LIN(DOPLUDAJ, 76));
  c.push_back(Number(kcAverage, 100, "CENA S DPH/mj  "_kam, "Cena s DPH / MJ"_kam, LIN(JEDCENADPH, 0), 52));
  c.push_back(Number(kcAverage, 101, "  P. KOEF.EURO "_kam, "Přepočítací koeficient EURO"_kam, HDR(KOEFEURO, 0), 19,
                     kRatePicture));
  {
    // Its bounds are its own pair and no reset touches them.
    TColumnSpec euro = Computed(
        kcAmount, 102, " HODNOTA  EURO "_kam, "Hodnota v EURO"_kam, [] { return double(H().HODNEURO); }, 20);
    c.push_back(euro);
  }
  c.push_back(Computed(
      kcAmount, 103, "ZBÝVÁ UH.EURO "_kam, "Zbývá k úhradě EURO"_kam, [] { return trade::RemainingInEuro(H()); }, 18,
      "##########.##"));
  text(104, "OBEC PŘÍJEMCE             "_kam, "Obec příjemce"_kam, HDR(OBECKPRIJ, 25));
  digits(105, "P.S.Č "_kam, "PSČ příjemce"_kam, HDR(PSCK, 5));
  digits(106, "DEALER "_kam, "Číslo dealera"_kam, HDR(CISDEALER, 6));
  // This column and the next one also appear among the header slots, which is why both go through
  // LineOnly; TradeDocumentRecordSums guards the same two figures.
  c.push_back(Computed(
      kcAmount, 107, "SPOTŘEBNÍ DAŇ "_kam, "Spotřební daň * množství"_kam,
      [] { return LineOnly(trade::LineExciseTotal(L())); }, 45, "#########.###"));
  c.push_back(Computed(
      kcAmount, 108, " ÚČT. MNOŽSTVÍ "_kam, "Účtované množství"_kam, [] { return LineOnly(L().MNOZSTVI); }, 38,
      QuantityPicture14()));
  // Needs both records, the header and the line, so it belongs to the line report only.
  c.push_back(Computed(
      kcAmount, 109, " TRŽBY CIZÍ MN "_kam, "Tržby v cizí měně"_kam,
      [] { return trade::SalesCurrencyAmountC(H(), L()); }, 16));
  c.push_back(MadeText(kcText, 110, "JMÉNO DEALERA        "_kam, "Jméno delaera"_kam, 20, DealerName));
  c.push_back(Computed(
      kcAmount, 111, "    HMOTNOST "_kam, "Hmotnost"_kam, [] { return trade::LineItemWeight(L()); }, 23,
      "#######.####"));
  c.push_back(Computed(
      kcAmount, 112, "HMOTNOST*MNOŽST "_kam, "Hmotnost * množství"_kam, [] { return trade::LineWeightTotal(L()); }, 24,
      "##########.####"));
  c.push_back(Computed(
      kcAmount, 113, "         OBJEM "_kam, "Objem"_kam, [] { return trade::LineItemVolume(L()); }, 25,
      "#######.####"));
  c.push_back(Computed(
      kcAmount, 114, "     OBJEM*MNOŽST "_kam, "Objem * množství"_kam, [] { return trade::LineVolumeTotal(L()); }, 26,
      "##########.####"));
  byteCol(115, "ST "_kam, "Stanice"_kam, HDR(PUVOD, 0), 2, "99999", true);
  // The year has no field of its own. It is taken from the accounting period by the callback,
  // which is set through the returned pointer before another column is added.
  whole(kcWord, 116, " ROK "_kam, "Rok z účetního období"_kam, {}, 4, "9999", true)->whole = TradeDocumentYear;
  digits(117, "DOKLZA "_kam, "Číslo dokladu zásob"_kam, HDR(DOKLAD_ZAS, 6));
  whole(kcLong, 118, "SPLATNOST "_kam, "Počet dní splatnosti"_kam, HDR(SMLUVSPLAT, 0), 9, "#########", false);
  digits(119, "   NABÍDKA "_kam, "Číslo interní nabídky"_kam, HDR(CISNABIDKY, 10));
  digits(120, "OBJEDNÁVKA "_kam, "Číslo interní objednávky"_kam, HDR(CISOBJEDNA, 10));
  digits(121, "DODACÍ LST "_kam, "Číslo dodacího listu"_kam, HDR(CISDODLIST, 10));
  digits(122, "   POTOMEK "_kam, "Číslo přímého potomka"_kam, HDR(CISPOTOMKA, 10));
  byteCol(123, "TPP "_kam, "Typ přímého potomka"_kam, HDR(TYPPOTOMKA, 0), 3, "999", false);
  longDate(124, "DEN POŘIZE "_kam, "Datum pořízení"_kam, HDR(DATVZNIKU, 0));
  timeCol(125, "ČAS POŘI "_kam, "Čas pořízení"_kam, HDR(CASVZNIKU, 0));
  longDate(126, "DEN OPRAVY "_kam, "Datum opravy"_kam, HDR(DATOPRAVY, 0));
  timeCol(127, "CAS OPRA "_kam, "Čas opravy"_kam, HDR(CASOPRAVY, 0));
  text(128, "KONTAKT                        "_kam, "Kontaktní osoba"_kam, HDR(KONTAKT, 30));
  c.push_back(QuantityShown(
      Number(kcAmount, 129, " STORNO MNOŽST "_kam, "Storno množství - objednávka"_kam, LIN(STORNO_MNO, 0), 47)));
  c.push_back(Computed(
      kcAmount, 130, " STORNO HODNOT "_kam, "Storno hodnota - objednávka"_kam,
      [] { return trade::LineCancelledValue(L()); }, 48));
  c.push_back(QuantityShown(Computed(
      kcAmount, 131, " AKTUAL.MNOŽST "_kam, "Aktuální množství - skladová karta"_kam,
      [] { return trade::LineStockQuantity(L()); }, 49)));
  {
    // Country codes are letters: the condition takes them in digit
    // positions, but they compare as texts padded with blanks.
    TColumnSpec country = Col(kcDigits, 132, "ZP "_kam, "Kód země původu"_kam, LIN(KOD_ZEMEP, 2));
    // Cuts or pads a bound to exactly two characters, "C" to "C ", so that it compares by position
    // with the two-character field.
    country.normaliser = [](std::string_view t) {
      std::string padded(t.substr(0, 2));
      padded.resize(2, ' ');
      return padded;
    };
    c.push_back(country);
  }
  {
    // Shown and sorted by the line's EAN or its stock item's; tested and
    // grouped by the line's own.
    TColumnSpec ean = Col(kcDigits, 133, "EAN13         "_kam, "EAN13"_kam, LIN(EAN13, 13));
    // Only the shown text is replaced; the field reference stays on the line's EAN and keeps
    // serving the condition and the grouping.
    ean.shown = [] { return trade::LineEanText(L()); };
    c.push_back(ean);
  }
  text(134, "POLE1                     "_kam, "Pole1"_kam, HDR(POLE1, 25));
  text(135, "POLE2                     "_kam, "Pole2"_kam, HDR(POLE2, 25));
  text(136, "POLE3                     "_kam, "Pole3"_kam, HDR(POLE3, 25));
  text(137, "POLE4                     "_kam, "Pole4"_kam, HDR(POLE4, 25));
  text(138, "POLE5                     "_kam, "Pole5"_kam, HDR(POLE5, 25));
  text(139, "POLE6                     "_kam, "Pole6"_kam, HDR(POLE6, 25));
  return c;
}

#undef HDR
#undef LIN

// The current record's figures in the order of the group record's sums.
void TradeDocumentRecordSums(std::vector<double>& s) {
  const TTradeDocumentHeader& h = H();
  const TDocumentLine& l = L();
  // The order is the contract with the sum numbers of the columns, and with the numbers 37 and 39
  // used by the unit price. Too many values would not compile, but missing ones would silently
  // become zeros at the end, so a new figure needs its place, its column's sum number and the
  // constant changed together. The single 0.0 stands in place 44, which no column uses; without it
  // excise would slide from 45 to 44 and every later total would show its neighbour's figure.
  const double values[kTradeDocumentSums] = {
      h.FAKTUKCS,
      h.SUMATRZEB,
      h.ZAKL00PR,
      h.ZAKL05PR,
      h.ZAKL23PR,
      h.DPH_05PR,
      h.DPH_23PR,
      h.ROZDILFAKT,
      trade::InvoicePaidAmount(h),
      trade::RemainingToPayValue(h),
      trade::PenaltyInterestRate(h),
      trade::PenaltyInterestAmount(h, common::WorkingDate()),
      TradeOverdueDaysValue(),
      h.KURZ,
      trade::SalesCurrencyAmountA(h),
      trade::SalesCurrencyAmountC(h, l),
      trade::RemainingInCurrency(h),
      trade::RemainingInEuro(h),
      h.KOEFEURO,
      h.HODNEURO,
      h.PRIRAZKA,
      trade::ProductionDemand(h),
      trade::LineItemWeight(l),
      trade::LineWeightTotal(l),
      trade::LineItemVolume(l),
      trade::LineVolumeTotal(l),
      l.NAKUPCEN,
      trade::LinePurchaseValue(l),
      l.JEDNCENA,
      l.OPRIRAZKA,
      l.KCPRIRAZKY,
      l.UPRJCENA,
      trade::LineMarginPerUnit(l),
      trade::LineMarginPercent(l),
      trade::LineMarginTotal(l),
      l.KUSY,
      l.FAKTMNOZ,
      LineOnly(l.MNOZSTVI),
      l.KCS,
      l.PROCDANE,
      l.KCSDANE,
      trade::LineTotalWithVat(l),
      l.POZADMNO,
      0.0,
      LineOnly(trade::LineExciseTotal(l)),
      trade::LineQuantityToDeliver(l),
      l.STORNO_MNO,
      trade::LineCancelledValue(l),
      trade::LineStockQuantity(l),
      trade::LineProductionQuantity(h, l),
      trade::LineProductionValue(h, l),
      l.JEDCENADPH,
  };
  // Replaces the whole content of the vector, so nothing from the previous record is left in it.
  s.assign(std::begin(values), std::end(values));
}

// The raw address of a buffer, the form in which the generator fills records and in which the
// offsets of the field references are applied.
uint8_t* HeaderBytes() { return reinterpret_cast<uint8_t*>(&gBuffers.header); }
uint8_t* LineBytes() { return reinterpret_cast<uint8_t*>(&gBuffers.line); }

}  // namespace

// Finds the report code, title and file for a module. For module 11 the line report gets code 11,
// the title " Dod.listy - řádky " and the file kFileDodlistR; an unlisted module keeps the preset
// row, with 13 for headers and 14 for lines. Header and line codes follow no common rule (12 and
// 11, but 9 and 10), so they must be looked up and not calculated.
TTradeReportSource TradeDocumentReportSource(bool headers, uint8_t moduleCode) {
  struct TRow {
    uint8_t module, headerCode, lineCode;
    const char* headerTitle;
    const char* lineTitle;
    uint8_t headerFile, lineFile;
  };
  // The strings are static because the rows keep pointers to their characters. They must be
  // defined before the rows, and adding a pair in the middle shifts the indexes used there.
  static const std::string titles[] = {
      std::string(" Dod.listy - hlavičky "_kam),
      std::string(" Dod.listy - řádky "_kam),
      std::string("Přijaté objednávky - hlavičky "_kam),
      std::string("Přijaté objednávky - řádky "_kam),
      std::string("Vystavené objednávky - hlavičky "_kam),
      std::string("Vystavené objednávky - řádky "_kam),
      std::string(" Prodejna - hlavičky "_kam),
      std::string(" Prodejna - řádky "_kam),
      std::string(" Nabídka - hlavičky "_kam),
      std::string(" Nabídka - řádky "_kam),
      std::string(" Kalkulace - hlavičky "_kam),
      std::string(" Kalkulace - řádky "_kam),
      std::string(" Faktury - hlavičky "_kam),
      std::string(" Faktury - řádky "_kam),
  };
  static const TRow rows[] = {
      {11, 12, 11, titles[0].c_str(), titles[1].c_str(), trade::kFileDodlistH, trade::kFileDodlistR},
      {15, 9, 10, titles[2].c_str(), titles[3].c_str(), trade::kFileObjednH, trade::kFileObjednR},
      {19, 23, 24, titles[4].c_str(), titles[5].c_str(), trade::kFileObjedvH, trade::kFileObjedvR},
      {23, 17, 18, titles[6].c_str(), titles[7].c_str(), trade::kFileProdejH, trade::kFileProdejR},
      {28, 20, 19, titles[8].c_str(), titles[9].c_str(), trade::kFileNabidkH, trade::kFileNabidkR},
      {29, 22, 21, titles[10].c_str(), titles[11].c_str(), trade::kFileKalkulH, trade::kFileKalkulR},
  };
  // Every other code (the invoices, penalty documents, the archives and the
  // second cash-sale list) reports under the invoice codes.
  TRow row{0, 13, 14, titles[12].c_str(), titles[13].c_str(), trade::kFileFakturyH, trade::kFileFakturyR};
  // Each listed module code occurs once, so the order of the rows does not matter.
  for (const TRow& r : rows)
    if (r.module == moduleCode) row = r;
  return headers ? TTradeReportSource{row.headerCode, row.headerTitle, row.headerFile}
                 : TTradeReportSource{row.lineCode, row.lineTitle, row.lineFile};
}

// Every report code with a flag that is true for headers. The pairs repeat those in
// TradeDocumentReportSource, so a document kind added there has to be added here as well.
const std::vector<TTradeReportCode>& TradeDocumentReportCodes() {
  static const std::vector<TTradeReportCode> codes = {{12, true},  {11, false}, {9, true},   {10, false}, {23, true},
                                                      {24, false}, {17, true},  {18, false}, {20, true},  {19, false},
                                                      {22, true},  {21, false}, {13, true},  {14, false}};
  return codes;
}

trade::TTradeDocumentHeader& TradeCatalogueHeader() { return gBuffers.header; }
invoices::TDocumentLine& TradeCatalogueLine() { return gBuffers.line; }

// The columns of the header report. Apart from 107 and 108, which show 0 there, no column that
// reads a line may be listed, because no line is loaded. The list is not sorted by field number
// and goes to RegisterColumns as it stands.
const std::vector<uint8_t>& TradeDocumentHeaderSlots() {
  static const std::vector<uint8_t> slots = [] {
    std::vector<uint8_t> s;
    for (uint8_t f = 0; f <= 57; ++f) s.push_back(f);
    for (uint8_t f : {93,  58,  60,  59,  101, 102, 103, 104, 105, 106, 107, 108, 110, 115, 116, 117, 118,
                      119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 134, 135, 136, 137, 138, 139})
      s.push_back(f);
    return s;
  }();
  return slots;
}

const std::vector<uint8_t>& TradeDocumentLineSlots() {
  // Document totals such as 5 to 16 are left out: a document of three lines gives three records,
  // and its total would be added three times. The order departs from the field numbers in places,
  // 76 before 75 and 21, 22 after 92, and a column's place here should not be taken for its
  // number.
  static const std::vector<uint8_t> slots = {
      0,   1,   2,   3,   4,   17,  19,  20,  23,  24,  25,  26,  31,  32,  33,  34,  35,  36,  37,  38,
      39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  61,
      62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  76,  75,  77,  78,  79,  80,  81,
      82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  21,  22,  93,  94,  95,  96,  97,  98,  99,
      100, 104, 105, 106, 107, 108, 29,  27,  109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
      121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139};
  return slots;
}

void BeginTradeDocumentCatalogue(bool headers) {
  // Clears what an earlier report left in the records, including upper bounds written there by a
  // reset. The flag must be set after this line, as the assignment puts it back to true.
  gBuffers = TBuffers{};
  gBuffers.headers = headers;
  BeginCatalogue(TradeDocumentColumns(), kTradeDocumentSums, TradeDocumentRecordSums, HeaderBytes(), LineBytes());
  // The catalogue can be fetched only after BeginCatalogue has set it up; the settings below
  // belong to this run and have to be made again for each one.
  TCatalogue& cat = *CurrentCatalogue();
  cat.datePicture = "dd.mm.rr";
  cat.averageOverAtLeastOne = true;
}

void EndTradeDocumentCatalogue() { EndCatalogue(); }

void RegisterTradeDocumentHeaderColumns() { RegisterColumns(TradeDocumentHeaderSlots()); }
void RegisterTradeDocumentLineColumns() { RegisterColumns(TradeDocumentLineSlots()); }

// Puts the conditions back to their widest bounds: the general reset first, then the columns for
// which its result does not fit. The generator calls it through the job, and it needs a current
// catalogue.
void ResetTradeDocumentConditions() {
  // HODNOTA EURO keeps its bounds over the reset (0 and 0 at the launch).
  TCatalogue& cat = *CurrentCatalogue();
  // Taken as a copy, because ResetBounds overwrites the bounds in place.
  const TColumnBounds euro = cat.bounds[102];
  ResetBounds();
  cat.bounds[102] = euro;
  // Read once, so that the lower and the upper bound cannot come from different settings. The
  // numeric bounds are right-aligned like the output of RegionNormal: "    0" to "99999".
  const bool regionNumber = RegionAsNumber();
  cat.bounds[43].textFrom = regionNumber ? "    0" : "";
  cat.bounds[43].textTo = regionNumber ? "99999" : "ZZZZZ";
  // Eight digits each, the form that the column's normaliser gives to typed bounds.
  cat.bounds[38].textFrom = "00000000";
  cat.bounds[38].textTo = "99999999";
  // The country of origin is bound as a text.
  cat.bounds[132].textFrom.clear();
  cat.bounds[132].textTo = "ZZ";
  // The upper bound is also written to the line buffer, from which the definition dialog measures
  // the column.
  SetFieldText(LineBytes(), cat.columns[132].at, cat.bounds[132].textTo);
  // The firm's own bank account and code are digits.
  for (uint8_t field : {56, 57}) cat.bounds[field].textTo = std::string(cat.columns[field].at.width, '9');
  // The contact person and the unit bound by the highest character, above
  // every accented letter and small letter.
  for (uint8_t field : {128, 66}) {
    const TColumnSpec& c = cat.columns[field];
    cat.bounds[field].textTo = std::string(c.at.width, '\xFE');
    // The column's own reference chooses the buffer, because the contact person is in the header
    // and the unit in the line.
    SetFieldText(cat.records[c.at.record], c.at, cat.bounds[field].textTo);
  }
  for (uint8_t field : {40, 59, 123}) {
    // The full range of a byte, so no stored value is shut out by the default bounds.
    cat.bounds[field].byteFrom = 0;
    cat.bounds[field].byteTo = 255;
  }
  // Only the upper bound is set here; the column has no condition, and its lower bound stays as
  // the general reset left it.
  cat.bounds[55].byteTo = 255;
  cat.bounds[115].byteFrom = 0;
  // The station column is two digits wide, so its upper bound is 99 and not the 255 of the other
  // byte columns.
  cat.bounds[115].byteTo = 99;
  // The year is held in the word bounds, since 1990 does not fit into a byte.
  cat.bounds[116].wordFrom = 1990;
  cat.bounds[116].wordTo = 2990;
  // The upper bounds in the buffers measure the columns in the definition
  // dialog; the region is the one text whose bound depends on a switch.
  SetFieldText(HeaderBytes(), cat.columns[43].at, cat.bounds[43].textTo);
}

// Brings the bounds to the form in which they are compared, using the columns' normalisers, as the
// counterpart of the reset in the job.
void NormaliseTradeDocumentConditions() { NormaliseBounds(); }

// Tells the generator which files to read, where to put the records and which procedures to call.
// The job keeps addresses inside the buffers, and its callbacks need the catalogue, so both must
// outlive the run.
void FillTradeDocumentJob(bool headers, uint8_t moduleCode, recfile::TRecordFile* headerFile,
                          recfile::TRecordFile* lineFile) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = headers ? kTradeHeaderCommand : kTradeLineCommand;
  job.OutputFileName = CatalogueOutputFileName(TradeDocumentReportSource(headers, moduleCode).fileCode);
  job.MainFile = headerFile;
  job.MainRecord = HeaderBytes();
  // A header report leaves the line members of the job untouched; RunTradeDocumentReport resets
  // the generator before this call.
  if (!headers) {
    job.LineFile = lineFile;
    job.LineRecord = LineBytes();
    // A pointer and not a value: the count changes with each header that is read into the buffer.
    job.LineCount = &gBuffers.header.POCRADK;
    job.LineCountWidth = 0;
    // The key is taken from the header when the procedure is called, so a header has to be in the
    // buffer before its lines are looked for.
    job.DocumentKeyProc = [] { return gBuffers.header.CISLOFA.str(); };
    // The lines are read by the key their store wrote them under.
    job.LineKeyProc = [](int order) { return trade::TradeDocumentLineKey(gBuffers.header.CISLOFA.view(), order); };
    // Points to the line number inside the line buffer, together with its capacity, so that a
    // reader of the field knows how far it extends.
    job.LineKeyField = reinterpret_cast<uint8_t*>(&gBuffers.line.CISRADKU);
    job.LineKeyCapacity = uint8_t(gBuffers.line.CISRADKU.capacity());
  }
  job.AccumulatorSize = kTradeDocumentGroupRecordSize;
  // The two procedures take no arguments and find their data through the current catalogue and the
  // shared buffers.
  job.SetExtremeLimitsProc = ResetTradeDocumentConditions;
  job.PrepareRecordProc = NormaliseTradeDocumentConditions;
}

// Runs one report from start to finish. The order counts: code lists first, then the catalogue,
// the reset generator, the columns, the job and the run, and afterwards everything is released in
// the opposite direction.
void RunTradeDocumentReport(bool headers, uint8_t moduleCode, recfile::TRecordFile* headerFile,
                            recfile::TRecordFile* lineFile, std::function<std::vector<int32_t>()> marks) {
  // The state is noted before anything is opened, so that only lists opened here are closed at the
  // end; a list that the caller had open stays open.
  const bool currenciesOpen = codelists::IsCurrencyListOpen();
  const bool ratesOpen = codelists::IsRateListOpen(codelists::kBalanceDayRateList);
  if (!currenciesOpen) codelists::OpenCurrencies();
  if (!ratesOpen) codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
  BeginTradeDocumentCatalogue(headers);
  // Has to follow the start of the catalogue, since the marks are stored in the current one. The
  // function is moved, so marks is not to be used after this.
  CurrentCatalogue()->markedRecords = std::move(marks);
  print::ResetReportGenerator();
  // Empties the column table of the generator, so that no pointer to a column of an earlier
  // catalogue remains before the new ones are registered.
  for (auto& slot : print::ReportGen().Columns) slot = nullptr;
  headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
  const TTradeReportSource source = TradeDocumentReportSource(headers, moduleCode);
  // The job is filled after the reset of the generator and before the run, with the module code
  // that also chose the title and the report code.
  FillTradeDocumentJob(headers, moduleCode, headerFile, lineFile);
  print::RunReportGenerator(source.reportCode, source.title);
  // The generator is released while the catalogue still exists, because the registered columns and
  // the job procedures refer to it.
  print::FreeReportGenerator();
  EndTradeDocumentCatalogue();
  if (!ratesOpen) codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  if (!currenciesOpen) codelists::CloseCurrencies();
}

// Replaces any lookup set earlier. An empty function is allowed and makes DealerName return
// blanks.
void SetTradeDealerNames(std::function<std::string(std::string_view)> names) { gDealerNames = std::move(names); }

// The days as a double, the type that computed columns and sums work with; column 22 and sum 13
// both call this, so a row and its group use the same figure.
double TradeOverdueDaysValue() { return double(trade::InvoiceOverdueDays(H())); }

// Reads the period of the header in the buffer, so the result changes with every record.
int32_t TradeDocumentYear() { return common::YearOfPeriod(H().OBDOBI.view()); }

}  // namespace orb::catalogues
