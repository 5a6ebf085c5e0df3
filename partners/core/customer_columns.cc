/*
 * Describes the customer report's columns in one table and answers the report generator's requests
 * about them. CustomerColumnSet is the way in: it allocates the work area, registers one callback
 * per column, fills the job and runs the generator, which calls back with a request code. Answer
 * picks a function by the column's kind; these read the shared customer buffer, test it against
 * the bound records and add to the accumulator of the current sum level. Some bounds exist twice,
 * in packed records for testing and in mirrors for the screen, and have to be copied between the
 * two.
 */
#include "partners/core/customer_columns.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/payment_forms.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/key_encoders.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "common/memory.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

using print::TColumnRequest;

// What a column shows and how it answers the generator.
enum TKind : uint8_t {
  kText,     // a stored text
  kCode,     // a byte or a word code
  kCount,    // the shown count of the current level
  kVatName,  // the name of the VAT subject type
  kPayText,  // the text of the payment form
  kDate,     // a day number
  kAbc,      // the ABC class letter
  kDays,     // A_DNYCELKM, an int32 without sums
  kReal,     // a 6-byte real with its sum
  // Computed from the record instead of being read at an offset; its two bounds are separate
  // members of the work area.
  kStillToPay,
  kCases,   // A_POCETFA, an int32 with its sum
  kChoice,  // an own-selection flag
};

// Value text of a code column.
enum TCodeText : uint8_t { ctRight, ctDecimal, ctPicture };

// The kind decides which members count. Width, digits and czech serve texts; word, byteKey,
// codeText and sumWidth serve codes; sum, average and the key members serve reals. The builder
// functions below set what a kind needs and leave the rest zero.
struct TColumn {
  TKind kind;
  std::string_view heading;
  std::string_view description;
  uint16_t offset = 0;
  uint8_t width = 0;         // text width; value width of a code
  bool digits = false;       // text condition by digits
  bool czech = false;        // text test by the Czech sort order
  bool word = false;         // a 16-bit code
  std::string_view picture;  // condition picture of a code, number picture of a real
  bool byteKey = false;      // code sorted by ByteKey (else WordKey)
  uint8_t codeText = ctRight;
  bool groups = false;      // request 6 groups
  uint8_t sumWidth = 0;     // width of the fill text of a code
  bool descending = false;  // real sorted by the descending number key
  uint8_t keyWidth = 0, keyDecimals = 0;
  bool average = false;  // the total line shows the average
  uint8_t sum = 0;       // the sum field of a real
};

constexpr TColumn Base(TKind kind, std::string_view h, std::string_view d) {
  TColumn c{};
  c.kind = kind;
  c.heading = h;
  c.description = d;
  return c;
}
// The offset points at the length byte of a length-prefixed text; w counts the characters behind
// it. The heading should be w + 1 characters long, because crText answers add one blank.
constexpr TColumn T(std::string_view h, std::string_view d, uint16_t off, uint8_t w, bool digits = false,
                    bool czech = false) {
  TColumn c = Base(kText, h, d);
  c.offset = off;
  c.width = w;
  c.digits = digits;
  c.czech = czech;
  c.groups = true;
  return c;
}
// sumWidth includes the blank behind the value: a code of width 3 has 4, one of width 5 has 6. A
// different number would shift the columns to its right on subtotal lines.
constexpr TColumn Code(std::string_view h, std::string_view d, uint16_t off, bool word, uint8_t w, uint8_t text,
                       std::string_view pic, bool byteKey, bool groups, uint8_t sumWidth) {
  TColumn c = Base(kCode, h, d);
  c.offset = off;
  c.word = word;
  c.width = w;
  c.codeText = text;
  c.picture = pic;
  c.byteKey = byteKey;
  c.groups = groups;
  c.sumWidth = sumWidth;
  return c;
}
constexpr TColumn D(std::string_view h, std::string_view d, uint16_t off) {
  TColumn c = Base(kDate, h, d);
  c.offset = off;
  c.groups = true;
  return c;
}
constexpr TColumn N(std::string_view h, std::string_view d, uint16_t off, std::string_view pic, uint8_t keyW,
                    uint8_t keyD, bool groups, bool average, uint8_t sum, TKind kind = kReal) {
  TColumn c = Base(kind, h, d);
  c.offset = off;
  c.picture = pic;
  // Giving a key width is what selects the descending sort: 15 and 2 list the largest amounts
  // first, while 0 and 0 leave the column to RealKey.
  c.descending = keyW != 0;
  c.keyWidth = keyW;
  c.keyDecimals = keyD;
  c.groups = groups;
  c.average = average;
  c.sum = sum;
  return c;
}
constexpr TColumn Other(TKind kind, std::string_view h, std::string_view d, uint16_t off = 0) {
  TColumn c = Base(kind, h, d);
  c.offset = off;
  c.groups = kind == kVatName || kind == kPayText || kind == kAbc || kind == kChoice;
  return c;
}
// The ten flags are consecutive bytes, so flag i lies i bytes behind the start of Vyber.
constexpr TColumn Choice(int i, std::string_view h, std::string_view d) {
  return Other(kChoice, h, d, uint16_t(offsetof(TCustomerRecord, Vyber) + i));
}

constexpr std::string_view kMoney = "####.###.###,&&";
constexpr std::string_view kMoney14 = "###.###.###,&&";

// Slots 1..77 in stored order, over the fields of the customer record.
#define AT(f) uint16_t(offsetof(TCustomerRecord, f))
// The position identifies a column: index i becomes generator column i + 1 and owns mirrors[i].
// Inserting a row in the middle renumbers all the columns behind it.
constexpr std::array<TColumn, kCustomerColumnCount> kColumns = {
    T("ČÍSLO  "_kam, "Číslo odběratele "_kam, AT(CislOdbe), 6, true),
    T("NÁZEV ODBĚRATELE 1        "_kam, "Název odběratele 1"_kam, AT(NazOdbe1), 25),
    T("NÁZEV ODBĚRATELE 2        "_kam, "Název odběratele 2"_kam, AT(NazOdbe2), 25),
    T("ULICE                     "_kam, "Ulice odběratele "_kam, AT(Adresa1), 25),
    T("OBEC                      "_kam, "Obec odběratele "_kam, AT(Adresa2), 25),
    T("IČ       "_kam, "IČ"_kam, AT(IcoOdber), 8),
    T("SUAU   "_kam, "SuAu"_kam, AT(SuAuOdbe), 6),
    T("PSČ   "_kam, "PSČ"_kam, AT(Psc), 5),
    T("KódB "_kam, "Kód banky"_kam, AT(KodBanky), 4),
    T("ÚČET BANKY      "_kam, "Účet banky"_kam, AT(UcetBa), 16),
    N("DNŮ SPL "_kam, "Smluvní počet dnů splatnosti"_kam, AT(SmlSplat), "####.##", 0, 0, true, true, csDueDays),
    N("%PENÁLE "_kam, "Smluvní penále"_kam, AT(Penale), "###.###", 0, 0, false, true, csPenalty),
    Code("FRM "_kam, "Číslo formuláře pro tisk FA "_kam, AT(Formular), false, 3, ctRight, "999", false, false, 4),
    N("%PŘIRA "_kam, "Přirážka-sleva v % odběratele"_kam, AT(Prirazka), "###.##", 0, 0, false, true, csSurcharge),
    T("DAŇOVÉ IDENT.ČÍS "_kam, "Daňové identifikační číslo "_kam, AT(DicOdber), 16),
    T("OBLAST "_kam, "Kód území odběratele - OBLAST"_kam, AT(Oblast), 5),
    T("KONEČNÝ PŘÍJEMCE 1    "_kam, "Konečný příjemce faktury 1"_kam, AT(KonPrij1), 20),
    T("KONEČNÝ PŘÍJEMCE 2    "_kam, "Konečný příjemce faktury 2"_kam, AT(KonPrij2), 20),
    T("PŘÍJEMCE 1            "_kam, "Příjemce faktury 1"_kam, AT(Prijemc1), 20),
    T("PŘÍJEMCE 2            "_kam, "Příjemce faktury  2"_kam, AT(Prijemc2), 20),
    T("STATUTÁRNÍ ZÁSTUPCE FIRMY "_kam, "Jméno statutárního zástupce"_kam, AT(SZastupce), 25),
    T("TEL.STATUT.ZÁST "_kam, "Telef. statutárního zástupce"_kam, AT(STelefon), 15),
    T("OBCHODNÍ ZÁSTUPCE FIRMY   "_kam, "Jméno obchodního zástupce"_kam, AT(OZastupce), 25),
    T("TEL.OBCHOD.ZÁST "_kam, "Telef. obchodního zástupce"_kam, AT(OTelefon), 15),
    T("ČÍSLO TELEFAXU  "_kam, "Telefax"_kam, AT(Fax), 15),
    Code("SKUP. "_kam, "Skupina odběratele"_kam, AT(Skupina), true, 5, ctRight, "99999", false, false, 6),
    Code("TYP "_kam, "Typ odběratele"_kam, AT(TypOdber), false, 3, ctRight, "999", false, false, 4),
    Code("CEN "_kam, "Číslo ceníku zásob"_kam, AT(CislCeniku), false, 3, ctRight, "999", false, false, 4),
    Other(kCount, "POČET "_kam, "Počet položek v součtu"_kam),
    T("TEXT1                     ", "Pomocné pole 1"_kam, AT(Pole[0]), 25, false, true),
    T("TEXT2                     ", "Pomocné pole 2"_kam, AT(Pole[1]), 25, false, true),
    T("TEXT3                     ", "Pomocné pole 3"_kam, AT(Pole[2]), 25, false, true),
    T("TEXT4                     ", "Pomocné pole 4"_kam, AT(Pole[3]), 25, false, true),
    T("TEXT5                     ", "Pomocné pole 5"_kam, AT(Pole[4]), 25, false, true),
    T("TEXT6                     ", "Pomocné pole 6"_kam, AT(Pole[5]), 25, false, true),
    T("EMAIL                                    ", "EMail", AT(Email), 40, false, true),
    T("WWW STRÁNKY                              "_kam, "WWW stránky"_kam, AT(Www), 40, false, true),
    T("DEALER ", "Číslo dealera"_kam, AT(Dealer), 6, true),
    T("KZ ", "Kód země"_kam, AT(Zeme), 2),
    Code("T ", "Typ subjektu pro DPH", AT(Typ), false, 0, ctDecimal, "9", true, true, 2),
    Other(kVatName, "POPIS SUBJEKTU    ", "Popis subjektu pro DPH", AT(Typ)),
    Code("TRASA ", "Trasa", AT(Trasa), true, 0, ctPicture, "99999", false, true, 6),
    Code("F ", "Forma úhrady - kód"_kam, AT(FormaUhr), false, 0, ctDecimal, "9", true, true, 2),
    Other(kPayText, "FORMA ÚHRADY      "_kam, "Forma úhrady - text"_kam, AT(FormaUhr)),
    T("DRUH            ", "Druh subjektu", AT(CisDruhX), 15),
    D("DAT.EVIDEN ", "Datum založení karty odběratele"_kam, AT(DatumOtev)),
    D("DAT.ZRUŠEN "_kam, "Datum zrušení karty odběratele"_kam, AT(DatumUzav)),
    Other(kAbc, "T ", "A-Třída odběratele z analýzy"_kam, AT(Abc)),
    D("DAT.ZAČATE "_kam, "A-Počátek sledovaného období"_kam, AT(APocatObd)),
    D("DAT.KONEC  ", "A-Konec sledovaného období"_kam, AT(AKonecObd)),
    Other(kDays, "PO-DNŮ "_kam, "A-Počet dnů sledovaného období"_kam, AT(ADnyCelkm)),
    N("PLNĚNÍ SKL.CENY "_kam, "A-Plnění v skladových cenách"_kam, AT(ANakupH), kMoney, 15, 2, false, false,
      csStockPrices),
    N("NUL.NÁKUPN.CENA "_kam, "A-Plnění s nulovou sklad.cenou"_kam, AT(AProdejH0), kMoney, 15, 2, false, false,
      csZeroStockPrice),
    N("PLNĚNÍ PRO.CENY "_kam, "A-Plnění v prodejních cenách"_kam, AT(AProdejH), kMoney, 15, 2, false, false,
      csSalePrices),
    N(" HODNOTA MARŽE "_kam, "A-Hodnota obchodní marže"_kam, AT(AMarzeH), kMoney14, 15, 2, false, false, csMargin),
    N("[%]MARŽE "_kam, "A-Hodnota obchodní marže v [%]"_kam, AT(AMarzeP), "#####,##", 10, 4, true, true,
      csMarginPercent),
    N("[%]PODÍLU "_kam, "A-Podíl[%] z celkového obratu"_kam, AT(APodilP), "####,####", 10, 4, false, false, csShare),
    N("CELKOVÁ HODNOTA "_kam, "A-Fakturovaná hodnota vč.DPH"_kam, AT(AFaktura), kMoney, 15, 2, false, false,
      csInvoiced),
    N("CELKEM UHRAZENO "_kam, "A-Uhrazená hodnota vč.DPH"_kam, AT(AUhrada), kMoney, 15, 2, false, false, csPaid),
    N("CELKEM ZBÝVÁ UH "_kam, "A-Zbývá k úhradě vč.DPH"_kam, 0, kMoney, 15, 2, false, false, csStillToPay, kStillToPay),
    D("PRV.PLNĚNÍ "_kam, "A-Datum první dodávky"_kam, AT(DatPoprve)),
    D("POS.PLNĚNÍ "_kam, "A-Datum poslední dodávky"_kam, AT(DatNaposle)),
    N("PRŮM.SPLAT "_kam, "A-Průměrná splatnost"_kam, AT(PrumSplatn), "#######,&&", 0, 0, false, false, csPaymentTime),
    N("ÚVĚR.SPLAT "_kam, "A-Úvěr z úhrad po splatnosti"_kam, AT(Uver), "#######,&&", 0, 0, true, true, csCredit),
    N("LIMIT ÚVĚRU FA. "_kam, "Max. hodnota neuhrazených FA"_kam, AT(LimitFaktu), kMoney, 0, 0, true, true,
      csCreditLimit),
    Other(kCases, "SUMA DOKL ", "A-Počet obchodních případů-FA"_kam, AT(APocetFa)),
    N("PRŮMĚR.HODNOTA "_kam, "A-Průměrná hodnota případu-FA"_kam, AT(APrumerFa), kMoney14, 0, 0, false, true,
      csCaseValue),
    Choice(0, "0 ", "Vlastní výběr 0"_kam),
    Choice(1, "1 ", "Vlastní výběr 1"_kam),
    Choice(2, "2 ", "Vlastní výběr 2"_kam),
    Choice(3, "3 ", "Vlastní výběr 3"_kam),
    Choice(4, "4 ", "Vlastní výběr 4"_kam),
    Choice(5, "5 ", "Vlastní výběr 5"_kam),
    Choice(6, "6 ", "Vlastní výběr 6"_kam),
    Choice(7, "7 ", "Vlastní výběr 7"_kam),
    Choice(8, "8 ", "Vlastní výběr 8"_kam),
    Choice(9, "9 ", "Vlastní výběr 9"_kam),
};
#undef AT

// Also converted to int32 for the columns of days and cases, where it fits below 2147483647.
constexpr double kRealMaximum = 999999999;
constexpr int32_t kDateMaximum = 876581;  // 31.12.3999

// The variables the conditions screen edits where a bound cannot be bound
// in place (texts, and the unaligned words, day numbers and flags of the
// packed records); they are copied to and from the bound records.
struct TMirror {
  std::string textFrom, textTo;
  int32_t longFrom = 0, longTo = 0;
  uint16_t wordFrom = 0, wordTo = 0;
  bool flag = false;
};

// The area pointer is null outside a run. The mirrors are kept here and not in the work area,
// because that block is raw zeroed memory and TMirror contains std::string members, which need
// construction.
struct TCatalogue {
  TCustomerWorkArea* area = nullptr;
  std::array<TMirror, kCustomerColumnCount> mirrors;
};
TCatalogue& Cat() {
  static TCatalogue c;
  return c;
}

uint8_t* Buffer() { return RecordBytes(CustomerFile().Record); }
// This and UpperBytes dereference the work area without a test, so they may be called only between
// AllocateCustomerWorkArea and FreeCustomerWorkArea.
uint8_t* LowerBytes() { return RecordBytes(Cat().area->Lower); }
uint8_t* UpperBytes() { return RecordBytes(Cat().area->Upper); }

std::string GetText(const uint8_t* r, const TColumn& c) {
  // The stored length is capped at the column width, so an overlong length byte cannot pull in
  // bytes of the next field.
  const uint8_t n = std::min(r[c.offset], c.width);
  return std::string(reinterpret_cast<const char*>(r + c.offset + 1), n);
}
void SetText(uint8_t* r, const TColumn& c, std::string_view t) {
  const size_t n = std::min<size_t>(t.size(), c.width);
  r[c.offset] = uint8_t(n);
  // The tail behind the text is zeroed, so equal texts give equal bytes whatever the field held
  // before. A text longer than the column is cut.
  std::memset(r + c.offset + 1, 0, c.width);
  std::memcpy(r + c.offset + 1, t.data(), n);
}
// Copies bytes instead of casting the pointer, because a field of the packed record may lie at an
// address that is not aligned for its type.
template <class V>
V Get(const uint8_t* r, uint16_t offset) {
  V v;
  std::memcpy(&v, r + offset, sizeof v);
  return v;
}
template <class V>
void Set(uint8_t* r, uint16_t offset, V v) {
  std::memcpy(r + offset, &v, sizeof v);
}
TReal48& RealAt(uint8_t* r, uint16_t offset) { return *reinterpret_cast<TReal48*>(r + offset); }

uint32_t CodeOf(const uint8_t* r, const TColumn& c) { return c.word ? Get<uint16_t>(r, c.offset) : r[c.offset]; }

double RealOf(const uint8_t* r, const TColumn& c) {
  // This kind carries offset 0 in the table, which is no field of its own, so it has to be caught
  // before the read below.
  if (c.kind == kStillToPay) return CustomerRecordStillToPay(RecordAt<TCustomerRecord>(r));
  return Get<TReal48>(r, c.offset).ToDouble();
}

// Pads but never cuts: 42 in width 4 gives two blanks and "42", while 12345 in width 4 keeps all
// five digits and widens the line.
std::string RightAligned(int64_t value, size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string Fill(size_t n) { return std::string(n, print::GetColumnFillChar()); }

std::string PadText(std::string t, size_t n) {
  t.resize(std::max(t.size(), n), ' ');
  return t;
}

uint8_t CurrentLevel() { return print::ReportGen().CurrentSumLevel; }

// The sum-line text of a grouping column: its group key and the marker at
// its own level, else the fill.
std::string GroupSumText(uint8_t slot, size_t fillWidth) {
  // The slot number doubles as the sum level. AccumulateCustomerGroup sets the level to the slot
  // of the column whose group is closing, so on that subtotal line only this column shows its key
  // and the others print the fill.
  if (CurrentLevel() == slot)
    return print::FormatColumnSum(CustomerGroupTotals(slot).GroupKey.view()) + print::GetColumnMarkChar();
  return Fill(fillWidth);
}

// The result is also the group key of a code column. Code 7 gives two blanks and "7" with ctRight
// in width 3, but just "7" with ctDecimal.
std::string CodeText(const uint8_t* r, const TColumn& c) {
  const uint32_t code = CodeOf(r, c);
  switch (c.codeText) {
    case ctDecimal: return std::to_string(code);
    case ctPicture: return common::FormatIntegerPicture("#####", int32_t(code));
    default: return RightAligned(code, c.width);
  }
}

std::string DateText(int32_t day) { return common::DateToText(common::LongDatePicture(), day); }

// The record's values for the sums of a group.
void RecordSums(const uint8_t* r, double (&sums)[kCustomerGroupSums]) {
  // Each column writes at its own sum index; two columns sharing an index would leave only the
  // later value. The number of cases is an integer and is kept apart in Cases.
  for (const TColumn& c : kColumns)
    if (c.kind == kReal || c.kind == kStillToPay) sums[c.sum] = RealOf(r, c);
}

// Request 8 of a real column at the current level.
std::string RealSumText(const TColumn& c) {
  TCustomerGroupTotals& g = CustomerGroupTotals(CurrentLevel());
  const double sum = g.Sums[c.sum].ToDouble();
  if (!c.average) return print::FormatColumnSum(common::FormatNumberPicture(c.picture, sum)) + " ";
  // At level 0 the counter is no record count, since crAccumulate raises it once per summing
  // column: 10 records with 3 such columns would give 30. The number of records done replaces it
  // before the division.
  if (CurrentLevel() == 0) g.RecordCount = print::ReportJob().RecordsDone;
  // A level without records shows 0 instead of dividing by zero.
  const double average = g.RecordCount != 0 ? sum / g.RecordCount : 0;
  return print::FormatColumnValueP(common::FormatNumberPicture(c.picture, average));
}

// What a column procedure works with: the work area, its bound
// variables, its slot and the record buffer.
struct TContext {
  TCustomerWorkArea& area;
  TMirror& mirror;
  uint8_t slot;
  const uint8_t* record;
};
// Needs an allocated work area. The record pointer refers to the live buffer, so each request sees
// the record the generator has loaded at that moment.
TContext Context(int i) {
  TCustomerWorkArea& a = *Cat().area;
  return {a, Cat().mirrors[size_t(i)], a.SlotMap[i], Buffer()};
}

std::string AnswerText(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  auto [a, m, slot, r] = Context(i);
  switch (request) {
    case print::crText: return PadText(GetText(r, c), c.width) + " ";
    case print::crAddCondition:
      if (c.digits) print::AddDigitsRangeCondition(c.description, m.textFrom, m.textTo, c.width);
      else print::AddTextRangeCondition(c.description, m.textFrom, m.textTo, c.width);
      return unchanged;
    case print::crTestCondition: {
      // The test uses the bound records, not the mirrors, so the bounds take effect in the form
      // NormaliseCustomerConditions gave them.
      const std::string v = GetText(r, c), from = GetText(LowerBytes(), c), to = GetText(UpperBytes(), c);
      if (c.czech) return print::TextInRange(from, v, to);
      // Both ends belong to the range. std::string compares bytes as unsigned, so an open upper
      // bound of characters 254 sorts above accented Kamenický letters too.
      return from <= v && v <= to ? "A" : "N";
    }
    case print::crSortKey: return GetText(r, c);
    case print::crGroupStep: AccumulateCustomerGroup(slot, GetText(r, c)); return unchanged;
    // Columns with nothing to add answer "A" here; those that add to the accumulator themselves
    // answer "N".
    case print::crAccumulate: return "A";
    case print::crSumText: return GroupSumText(slot, size_t(c.width) + 1);
    default: return unchanged;
  }
}

std::string AnswerCode(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  auto [a, m, slot, r] = Context(i);
  switch (request) {
    case print::crText: return CodeText(r, c) + " ";
    case print::crAddCondition:
      // A word can lie at an odd address in the packed record, so its bounds are edited in the
      // mirror. A single byte has no such limit and is edited in the record directly.
      if (c.word) print::AddWordRangeCondition(c.description, m.wordFrom, m.wordTo, c.picture);
      else print::AddByteRangeCondition(c.description, LowerBytes()[c.offset], UpperBytes()[c.offset], c.picture);
      return unchanged;
    case print::crTestCondition: {
      const uint32_t v = CodeOf(r, c);
      return CodeOf(LowerBytes(), c) <= v && v <= CodeOf(UpperBytes(), c) ? "A" : "N";
    }
    case print::crSortKey:
      return c.byteKey ? recfile::ByteKey(uint8_t(CodeOf(r, c))) : recfile::WordKey(uint16_t(CodeOf(r, c)));
    case print::crGroupStep:
      // A code column without groups ignores this request, and on subtotal lines it prints only
      // the fill.
      if (c.groups) AccumulateCustomerGroup(slot, CodeText(r, c));
      return unchanged;
    case print::crAccumulate: return "A";
    case print::crSumText: return c.groups ? GroupSumText(slot, c.sumWidth) : Fill(c.sumWidth);
    default: return unchanged;
  }
}

std::string AnswerDate(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  TMirror& m = Cat().mirrors[size_t(i)];
  const uint8_t slot = Cat().area->SlotMap[i];
  const int32_t day = Get<int32_t>(Buffer(), c.offset);
  switch (request) {
    case print::crText: return DateText(day) + " ";
    case print::crAddCondition: print::AddDateRangeCondition(c.description, m.longFrom, m.longTo); return unchanged;
    case print::crTestCondition:
      return Get<int32_t>(LowerBytes(), c.offset) <= day && day <= Get<int32_t>(UpperBytes(), c.offset) ? "A" : "N";
    // Sorts by the day number, so the order is chronological whatever picture the dates are
    // printed in. Groups, in contrast, are compared by the printed date.
    case print::crSortKey: return recfile::LongKey(day);
    case print::crGroupStep: AccumulateCustomerGroup(slot, DateText(day)); return unchanged;
    case print::crAccumulate: return "A";
    case print::crSumText:
      if (CurrentLevel() == slot) return CustomerGroupTotals(slot).GroupKey.str() + print::GetColumnMarkChar();
      return Fill(common::LongDatePicture().size() + 1);
    default: return unchanged;
  }
}

std::string AnswerReal(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  TCustomerWorkArea& a = *Cat().area;
  const uint8_t slot = a.SlotMap[i];
  const double v = RealOf(Buffer(), c);
  const bool still = c.kind == kStillToPay;
  // These are references on purpose: AddNumberRangeCondition receives the bounds in place, so an
  // edit reaches the test below without a mirror. The computed column has no field in the bound
  // records and uses the work area's own pair.
  TReal48& from = still ? a.StillToPayFrom : RealAt(LowerBytes(), c.offset);
  TReal48& to = still ? a.StillToPayTo : RealAt(UpperBytes(), c.offset);
  switch (request) {
    case print::crText: return common::FormatNumberPicture(c.picture, v) + " ";
    case print::crAddCondition: print::AddNumberRangeCondition(c.description, from, to, c.picture); return unchanged;
    case print::crTestCondition: return from.ToDouble() <= v && v <= to.ToDouble() ? "A" : "N";
    case print::crSortKey: return c.descending ? NumberSortKey(v, c.keyWidth, c.keyDecimals) : recfile::RealKey(v);
    case print::crGroupStep:
      if (c.groups) {
        // Grouping goes by the printed text, so values that look alike share a group: with
        // "####.##", 14.001 and 14.004 both print as 14.00.
        std::string key = common::FormatNumberPicture(c.picture, v);
        AccumulateCustomerGroup(slot, key);
      }
      return unchanged;
    case print::crAccumulate: {
      TCustomerGroupTotals& g = CustomerGroupTotals(CurrentLevel());
      g.Sums[c.sum] = TReal48(g.Sums[c.sum].ToDouble() + v);
      ++g.RecordCount;
      return "N";
    }
    case print::crSumText: return RealSumText(c);
    default: return unchanged;
  }
}

// The int32 columns: the days of the analysed period (no sums) and the
// number of cases (summed).
std::string AnswerLong(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  TMirror& m = Cat().mirrors[size_t(i)];
  const int32_t v = Get<int32_t>(Buffer(), c.offset);
  const bool cases = c.kind == kCases;
  // Together with the blank added to the text, 9 and 6 fill the headings of 10 and 7 characters.
  // The sum answers below have to keep the same totals.
  const size_t width = cases ? 9 : 6;
  switch (request) {
    case print::crText: return RightAligned(v, width) + " ";
    case print::crAddCondition:
      print::AddLongIntRangeCondition(c.description, m.longFrom, m.longTo, cases ? "#######" : "######");
      return unchanged;
    case print::crTestCondition:
      return Get<int32_t>(LowerBytes(), c.offset) <= v && v <= Get<int32_t>(UpperBytes(), c.offset) ? "A" : "N";
    case print::crSortKey: return recfile::LongKey(v);
    case print::crAccumulate: {
      if (!cases) return "A";
      TCustomerGroupTotals& g = CustomerGroupTotals(CurrentLevel());
      g.Cases += v;
      ++g.RecordCount;
      return "N";
    }
    case print::crSumText:
      if (!cases) return Fill(7);
      return print::FormatColumnSum(RightAligned(CustomerGroupTotals(CurrentLevel()).Cases, 9)) + " ";
    default: return unchanged;
  }
}

std::string AnswerOther(int i, const TColumn& c, uint8_t request, const std::string& unchanged) {
  auto [a, m, slot, r] = Context(i);
  switch (c.kind) {
    case kCount: {
      TCustomerGroupTotals& g = CustomerGroupTotals(CurrentLevel());
      switch (request) {
        // One blank, four places and one blank make 6 characters, the same as the five places and
        // one blank of the sum line and as the heading.
        case print::crText: return " " + RightAligned(g.ShownCount, 4) + " ";
        case print::crTestCondition: return "A";
        // A constant key: choosing this column for sorting leaves all records equal, since the
        // count is a property of the level and not of a customer.
        case print::crSortKey: return "X";
        case print::crAccumulate: ++g.ShownCount; return "N";
        case print::crSumText: return print::FormatColumnSum(RightAligned(g.ShownCount, 5)) + " ";
        default: return unchanged;
      }
    }
    case kVatName:
    case kPayText: {
      const bool vat = c.kind == kVatName;
      const std::string text =
          vat ? std::string(common::VatPayerKindName(r[c.offset])) : codelists::PaymentFormText(r[c.offset]);
      const size_t width = vat ? 17 : 15;
      switch (request) {
        case print::crText: return PadText(text, width) + " ";
        case print::crTestCondition: return "A";
        // The VAT subject type sorts by its name, the payment form by its code, so payment forms
        // follow their numbers and not the alphabet.
        case print::crSortKey: return vat ? text : recfile::ByteKey(r[c.offset]);
        case print::crGroupStep: AccumulateCustomerGroup(slot, text); return unchanged;
        case print::crAccumulate: return "A";
        case print::crSumText: return Fill(width + 1);
        default: return unchanged;
      }
    }
    case kAbc: {
      const char letter = char(r[c.offset]);
      switch (request) {
        case print::crText: return std::string(1, letter) + " ";
        case print::crAddCondition:
          // A single byte has no alignment to respect, so the screen can edit the letters inside
          // the bound records and this column needs no mirror.
          print::AddCharRangeCondition(c.description, reinterpret_cast<char&>(LowerBytes()[c.offset]),
                                       reinterpret_cast<char&>(UpperBytes()[c.offset]));
          return unchanged;
        case print::crTestCondition:
          // Compared as unsigned bytes; plain char may be signed, and a value above 127 would then
          // fall below the blank.
          return LowerBytes()[c.offset] <= uint8_t(letter) && uint8_t(letter) <= UpperBytes()[c.offset] ? "A" : "N";
        case print::crSortKey: return std::string(1, letter);
        case print::crGroupStep: AccumulateCustomerGroup(slot, std::string(1, letter)); return unchanged;
        case print::crAccumulate: return "A";
        case print::crSumText:
          if (CurrentLevel() == slot) return CustomerGroupTotals(slot).GroupKey.str() + print::GetColumnMarkChar();
          return Fill(1) + " ";
        default: return unchanged;
      }
    }
    case kChoice: {
      const std::string letter = r[c.offset] != 0 ? "A" : "N";
      switch (request) {
        case print::crText: return letter + " ";
        case print::crAddCondition: print::AddChoiceCondition(c.description, m.flag); return unchanged;
        // A flag is one wanted state and not a range, so only the lower record is consulted.
        case print::crTestCondition: return (r[c.offset] != 0) == (LowerBytes()[c.offset] != 0) ? "A" : "N";
        case print::crSortKey: return letter;
        case print::crGroupStep: AccumulateCustomerGroup(slot, letter); return unchanged;
        case print::crAccumulate: return "A";
        case print::crSumText:
          if (CurrentLevel() == slot) return CustomerGroupTotals(slot).GroupKey.str() + print::GetColumnMarkChar();
          return Fill(2);
        default: return unchanged;
      }
    }
    default: return unchanged;
  }
}

// Heading and description come straight from the table and are served alike for every kind. The
// remaining requests go by kind, because each kind reads its field and its bounds differently.
std::string Answer(int i, uint8_t request, const std::string& unchanged) {
  const TColumn& c = kColumns[size_t(i)];
  if (request == print::crHeading) return std::string(c.heading);
  if (request == print::crDescription) return std::string(c.description);
  switch (c.kind) {
    case kText: return AnswerText(i, c, request, unchanged);
    case kCode: return AnswerCode(i, c, request, unchanged);
    case kDate: return AnswerDate(i, c, request, unchanged);
    case kReal:
    case kStillToPay: return AnswerReal(i, c, request, unchanged);
    case kDays:
    case kCases: return AnswerLong(i, c, request, unchanged);
    default: return AnswerOther(i, c, request, unchanged);
  }
}

// The bounds the screen edits, to and from the bound records.
void MirrorsToRecords() {
  uint8_t* lo = LowerBytes();
  uint8_t* hi = UpperBytes();
  for (size_t i = 0; i < kColumns.size(); ++i) {
    const TColumn& c = kColumns[i];
    TMirror& m = Cat().mirrors[i];
    switch (c.kind) {
      case kText:
        SetText(lo, c, m.textFrom);
        SetText(hi, c, m.textTo);
        break;
      case kCode:
        // Byte codes are left out deliberately: the screen edits them in the records, where a copy
        // from a mirror nobody filled would overwrite the entered bound. The same holds for the
        // reals and the ABC letter in the default branch.
        if (c.word) {
          Set<uint16_t>(lo, c.offset, m.wordFrom);
          Set<uint16_t>(hi, c.offset, m.wordTo);
        }
        break;
      case kDate:
      case kDays:
      case kCases:
        Set<int32_t>(lo, c.offset, m.longFrom);
        Set<int32_t>(hi, c.offset, m.longTo);
        break;
      case kChoice: lo[c.offset] = m.flag ? 1 : 0; break;
      default: break;
    }
  }
}

// The opposite copy. It has to follow every change made to the bound records, or the screen would
// show old bounds and the next MirrorsToRecords would write them back.
void RecordsToMirrors() {
  const uint8_t* lo = LowerBytes();
  const uint8_t* hi = UpperBytes();
  for (size_t i = 0; i < kColumns.size(); ++i) {
    const TColumn& c = kColumns[i];
    TMirror& m = Cat().mirrors[i];
    switch (c.kind) {
      case kText:
        m.textFrom = GetText(lo, c);
        m.textTo = GetText(hi, c);
        break;
      case kCode:
        if (c.word) {
          m.wordFrom = Get<uint16_t>(lo, c.offset);
          m.wordTo = Get<uint16_t>(hi, c.offset);
        }
        break;
      case kDate:
      case kDays:
      case kCases:
        m.longFrom = Get<int32_t>(lo, c.offset);
        m.longTo = Get<int32_t>(hi, c.offset);
        break;
      case kChoice: m.flag = lo[c.offset] != 0; break;
      default: break;
    }
  }
}

// With replace the record opens a group and its values take the place of the previous group's;
// otherwise they are added. Amounts 100 and 50 in one group leave first 100 and then 150.
void AddRecordSums(TCustomerGroupTotals& g, const uint8_t* r, bool replace) {
  double sums[kCustomerGroupSums] = {};
  RecordSums(r, sums);
  for (int k = 0; k < kCustomerGroupSums; ++k) g.Sums[k] = TReal48(replace ? sums[k] : g.Sums[k].ToDouble() + sums[k]);
  const int32_t cases = RecordAt<TCustomerRecord>(r).APocetFa;
  g.Cases = replace ? cases : g.Cases + cases;
}

}  // namespace

TCustomerWorkArea* CustomerWorkArea() { return Cat().area; }

void AllocateCustomerWorkArea() {
  // Frees an earlier area first, so a repeated call does not lose the old block.
  FreeCustomerWorkArea();
  common::GetMemOrHalt(Cat().area, sizeof(TCustomerWorkArea));
  std::memset(static_cast<void*>(Cat().area), 0, sizeof(TCustomerWorkArea));
  // The mirrors lie outside the zeroed block and need their own reset, or the bounds of the
  // previous run would still be in them.
  Cat().mirrors = {};
}

void FreeCustomerWorkArea() {
  if (Cat().area != nullptr) common::DisposeBlock(Cat().area, sizeof(TCustomerWorkArea));
  // The null marks that no run is active and lets this function be called again without freeing
  // the block twice.
  Cat().area = nullptr;
}

// The generator holds the accumulators as plain memory. The cast fits because
// FillCustomerReportJob passes the size of this type as AccumulatorSize; the level is not checked
// and must have a block.
TCustomerGroupTotals& CustomerGroupTotals(uint8_t level) {
  return *reinterpret_cast<TCustomerGroupTotals*>(print::ReportGen().LevelAccumulators[level].get());
}

double CustomerStillToPay() {
  if (!IsCustomerFileOpen()) return 0;
  return CustomerRecordStillToPay(CustomerFile().Record);
}

void RegisterCustomerColumns() {
  TCustomerWorkArea& a = *Cat().area;
  for (int i = 0; i < kCustomerColumnCount; ++i) {
    // Slots start at 1, which keeps level 0 free for the totals that belong to no grouping column.
    a.SlotMap[i] = uint8_t(i + 1);
    // Captures the index alone. The work area is looked up again at each call, so the callback
    // holds no pointer that could outlive it.
    print::ReportGen().Columns[size_t(i) + 1] = [i](uint8_t request) {
      // Requests a column does not serve leave the text as it is (empty).
      return Answer(i, request, std::string());
    };
  }
}

void ResetCustomerConditions() {
  TCustomerWorkArea& a = *Cat().area;
  // The empty record supplies the lower bounds: zero for numbers, days and codes. The loop then
  // sets mostly the upper ends.
  a.Lower = TCustomerRecord{};
  a.Upper = TCustomerRecord{};
  uint8_t* lo = LowerBytes();
  uint8_t* hi = UpperBytes();
  for (const TColumn& c : kColumns) {
    switch (c.kind) {
      case kText:
        SetText(lo, c, "");
        SetText(hi, c, std::string(c.width, char(254)));
        break;
      case kCode:
        if (c.word) Set<uint16_t>(hi, c.offset, 65535);
        else hi[c.offset] = 255;
        break;
      case kReal: RealAt(hi, c.offset) = TReal48(kRealMaximum); break;
      case kDate: Set<int32_t>(hi, c.offset, kDateMaximum); break;
      case kDays:
      case kCases: Set<int32_t>(hi, c.offset, int32_t(kRealMaximum)); break;
      case kAbc:
        // The range starts at the blank and not at 'A', so customers whose class letter is a blank
        // pass as well.
        lo[c.offset] = ' ';
        hi[c.offset] = 'Z';
        break;
      case kChoice:
        lo[c.offset] = 0;
        hi[c.offset] = 1;
        break;
      default: break;
    }
  }
  // Must come after the loop, which has just given this column the general text bounds of empty
  // and characters 254.
  a.Lower.CislOdbe = "0";
  a.Upper.CislOdbe = "999999";
  a.StillToPayFrom = TReal48(0.0);
  a.StillToPayTo = TReal48(kRealMaximum);
  // Comes after the last change to the text bounds, so the screen starts from "0" and "999999" for
  // the customer number and not from the loop's values.
  RecordsToMirrors();
  // This overwrites the shared customer buffer; whoever needs the current customer afterwards has
  // to read it again.
  if (IsCustomerFileOpen()) CustomerFile().Record = a.Upper;
}

void NormaliseCustomerConditions() {
  TCustomerWorkArea& a = *Cat().area;
  // The entered bounds are still in the mirrors at this point, and the normaliser works on the
  // records, so they are moved over first.
  MirrorsToRecords();
  NormalizeCustomerRecord(CustomerFile().Record);
  // A text bound left at its extreme (empty below, characters 254 above)
  // stays there: the normaliser would turn an empty country into the home
  // country, or the characters 254 of an IČ or a bank account into digits,
  // and the unedited condition would then refuse customers.
  std::array<bool, kCustomerColumnCount> lowOpen{}, highOpen{};
  // Has to be recorded before the normaliser runs; afterwards a changed extreme could not be told
  // from a bound the user typed.
  for (size_t i = 0; i < kColumns.size(); ++i) {
    const TColumn& c = kColumns[i];
    if (c.kind != kText) continue;
    lowOpen[i] = GetText(LowerBytes(), c).empty();
    highOpen[i] = GetText(UpperBytes(), c) == std::string(c.width, char(254));
  }
  NormalizeCustomerRecord(a.Lower);
  NormalizeCustomerRecord(a.Upper);
  for (size_t i = 0; i < kColumns.size(); ++i) {
    if (lowOpen[i]) SetText(LowerBytes(), kColumns[i], "");
    if (highOpen[i]) SetText(UpperBytes(), kColumns[i], std::string(kColumns[i].width, char(254)));
  }
  // Carries the normalised bounds back to the screen's variables. Otherwise the next call would
  // begin by copying the old entries over them.
  RecordsToMirrors();
}

// The group step of one column. Keys 60, 60, 70 run like this: the first record opens a group, the
// second is added to it, and the third prints the subtotal of 60, if it is wanted, and opens the
// group of 70.
void AccumulateCustomerGroup(uint8_t slot, std::string_view key) {
  // Both the stored and the compared key are cut to 35 characters, so texts from a 40-character
  // column that differ only behind that point fall into one group.
  const std::string k(key.substr(0, 35));
  const std::string sortKey = print::BuildSortKey().substr(0, print::kSortKeyLength);
  // Set before any sum line is written, because the columns' sum answers read the current level to
  // find their accumulator.
  print::ReportGen().CurrentSumLevel = slot;
  TCustomerGroupTotals& g = CustomerGroupTotals(slot);
  // FurtherCount counts the records behind the first, so adding 1 gives the size of the group. A
  // slot that has no open group has RecordCount 0 and prints nothing.
  const bool wanted = g.RecordCount > 0 && print::GroupSubtotalWanted(g.FurtherCount + 1);
  if (print::EndOfData()) {
    // The last group closes at the end of the data; nothing opens after it.
    if (wanted) print::WriteSumLine();
    // Marks the slot as closed, so another step at the end of the data does not print the same
    // subtotal again.
    g.RecordCount = 0;
    return;
  }
  const uint8_t* r = Buffer();
  // The count is tested along with the key: a first record with an empty key would otherwise match
  // the empty key of a slot not opened yet.
  if (g.RecordCount > 0 && g.GroupKey.view() == k) {
    AddRecordSums(g, r, false);
    ++g.RecordCount;
    ++g.ShownCount;
    ++g.FurtherCount;
    return;
  }
  // Written before the assignments below, while the totals still describe the finished group.
  if (print::ReportJob().RecordsDone > 1 && wanted) print::WriteSumLine();
  g.FurtherCount = 0;
  g.GroupKey = k;
  g.GroupSortKey = sortKey;
  g.RecordCount = 1;
  g.ShownCount = 1;
  AddRecordSums(g, r, true);
}

std::string CustomerReportFileName() {
  return shell::GetListFolder() + shell::FileNamePart(shell::GetFileName(kCustomerFileCode)) +
         shell::GetPeriodListExt();
}

void FillCustomerReportJob() {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kCustomerAccessCommand;
  job.OutputFileName = CustomerReportFileName();
  job.MainFile = CustomerFile().File;
  // The same buffer that the column functions read through Buffer(), so a record the generator
  // loads there is at once the one they answer for.
  job.MainRecord = Buffer();
  job.AccumulatorSize = sizeof(TCustomerGroupTotals);
  // This procedure and the next one work on the bound records, so the work area has to exist
  // whenever the generator calls them.
  job.SetExtremeLimitsProc = ResetCustomerConditions;
  job.PrepareRecordProc = NormaliseCustomerConditions;
}

void CustomerColumnSet() {
  // The area comes first because registering writes SlotMap into it, and it is freed last because
  // the callbacks use it for as long as the generator runs.
  AllocateCustomerWorkArea();
  print::ResetReportGenerator();
  // Empties all the generator's column places, also those beyond this table, so no callback of
  // another report can be called during this run.
  for (auto& c : print::ReportGen().Columns) c = nullptr;
  RegisterCustomerColumns();
  FillCustomerReportJob();
  print::RunReportGenerator(kCustomerReportCode, " Odběratelé "_kam);
  print::FreeReportGenerator();
  FreeCustomerWorkArea();
}

}  // namespace orb::partners
