/*
 * Converts accounting document headers and lines between their in-memory records and DBF columns,
 * and checks an imported document before it is taken. Two field tables drive it: the column
 * definitions, the writing, the reading and the checks all walk the same entries, and an entry's
 * position is also the index of its reading. An import reads the header with a
 * TDocumentDbfReadings, passes the same object to DocumentDbfFaults, which adds the lines it
 * reads, and then takes the lines from it through TakeDocumentLineDbf. What the object holds is
 * used after comparing the file and record it was filled from, so a mismatch costs a second read
 * and not a wrong value. The key functions at the end tie a line to its header through the first
 * six characters of the line key.
 */
#include "ledger/core/documents_dbf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/code_list.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

using TDocumentDbfField = exchange::TRecordColumn;
using enum exchange::TRecordColumnKind;

// Each entry gives the column's name, dBASE type, width and decimals, then the member's offset and
// its kind in the record. Type and kind are independent: DOKLAD is a numeric column but text in
// the record. Names stay within the ten characters a dBASE field name can have. Inserting or
// moving an entry changes the DBF layout and shifts the positions the checks use, which are
// derived from this table.
constexpr TDocumentDbfField kHeaderFields[] = {
    {"TYPUNIVDOK", 'N', 2, 0, offsetof(TAccountingDocumentHeader, TYPUNIVDOK), Byte},
    {"POCETRADKU", 'N', 3, 0, offsetof(TAccountingDocumentHeader, POCETRADKU), Byte},
    {"DATPORIZ", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATPORIZ), Date},
    {"DATUZA", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUZA), Date},
    {"CISUZA", 'N', 3, 0, offsetof(TAccountingDocumentHeader, CISUZA), Byte},
    {"DATUMEXPOR", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUMEXPOR), Date},
    {"CISLOVETY", 'N', 6, 0, offsetof(TAccountingDocumentHeader, CISLOVETY), Text},
    {"DOKLAD", 'N', 6, 0, offsetof(TAccountingDocumentHeader, DOKLAD), Text},
    {"EVIDOKLAD", 'N', 10, 0, offsetof(TAccountingDocumentHeader, EVIDOKLAD), Text},
    {"DATVYST", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATVYST), Date},
    {"VARSYMBOL", 'N', 10, 0, offsetof(TAccountingDocumentHeader, VARSYMBOL), Text},
    {"CISLOFA", 'N', 10, 0, offsetof(TAccountingDocumentHeader, CISLOFA), Text},
    {"CISLOFAZAL", 'N', 10, 0, offsetof(TAccountingDocumentHeader, CISLOFAZAL), Text},
    {"DATSPLAT", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATSPLAT), Date},
    {"TEXTPLATBY", 'C', 30, 0, offsetof(TAccountingDocumentHeader, TEXTPLATBY), Text},
    {"SUAUR", 'C', 6, 0, offsetof(TAccountingDocumentHeader, SUAUR), Text},
    {"TEXTSUAUR", 'C', 20, 0, offsetof(TAccountingDocumentHeader, TEXTSUAUR), Text},
    {"KC_MADATI", 'N', 14, 2, offsetof(TAccountingDocumentHeader, KC_MADATI), Real},
    {"KC_DAL", 'N', 14, 2, offsetof(TAccountingDocumentHeader, KC_DAL), Real},
    {"CISUCETX1", 'C', 6, 0, offsetof(TAccountingDocumentHeader, CISUCETX1), Text},
    {"CISUCETX2", 'C', 6, 0, offsetof(TAccountingDocumentHeader, CISUCETX2), Text},
    {"MENAMD", 'N', 14, 2, offsetof(TAccountingDocumentHeader, MENAMD), Real},
    {"MENADAL", 'N', 14, 2, offsetof(TAccountingDocumentHeader, MENADAL), Real},
    {"HLASENIFU", 'L', 1, 0, offsetof(TAccountingDocumentHeader, HLASENIFU), Bool},
    {"ICO_RODNE", 'C', 10, 0, offsetof(TAccountingDocumentHeader, ICO_RODNE), Text},
    {"JMENO", 'C', 22, 0, offsetof(TAccountingDocumentHeader, JMENO), Text},
    {"ADRESA", 'C', 40, 0, offsetof(TAccountingDocumentHeader, ADRESA), Text},
    {"FINURAD", 'C', 20, 0, offsetof(TAccountingDocumentHeader, FINURAD), Text},
    {"ICO", 'C', 8, 0, offsetof(TAccountingDocumentHeader, ICO), Text},
    {"ZAKL_DPH_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_0), Real},
    {"ZAKL_DPH_5", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_5), Real},
    {"ZAKL_DPH_2", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_2), Real},
    {"DPH_5", 'N', 14, 2, offsetof(TAccountingDocumentHeader, DPH_5), Real},
    {"DPH_23", 'N', 14, 2, offsetof(TAccountingDocumentHeader, DPH_23), Real},
    {"PRIZNAKPLN", 'N', 3, 0, offsetof(TAccountingDocumentHeader, PRIZNAKPLN), Byte},
    {"SUBJEKT", 'N', 6, 0, offsetof(TAccountingDocumentHeader, SUBJEKT), Text},
    {"UCETOBDOBI", 'C', 5, 0, offsetof(TAccountingDocumentHeader, UCETOBDOBI), Text},
    {"UZAVERKADP", 'L', 1, 0, offsetof(TAccountingDocumentHeader, UZAVERKADP), Bool},
    {"DATUSKUTZP", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUSKUTZP), Date},
    {"DIC", 'C', 16, 0, offsetof(TAccountingDocumentHeader, DIC), Text},
    {"AUTGENER_U", 'L', 1, 0, offsetof(TAccountingDocumentHeader, AUTGENER_U), Bool},
    {"PUVOD", 'N', 3, 0, offsetof(TAccountingDocumentHeader, PUVOD), Byte},
    {"OPERATOR", 'N', 9, 0, offsetof(TAccountingDocumentHeader, OPERATOR), Long},
    {"STREDISKO", 'N', 5, 0, offsetof(TAccountingDocumentHeader, STREDISKO), Text},
    {"KODMENY", 'C', 3, 0, offsetof(TAccountingDocumentHeader, KODMENY), Text},
    {"KURZMENY3", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY3), Real},
    {"KURZMENY1", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY1), Real},
    {"HODNMENY1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HODNMENY1), Real},
    {"KRSUAUZISK", 'C', 6, 0, offsetof(TAccountingDocumentHeader, KRSUAUZISK), Text},
    {"KRSUAUZTRA", 'C', 6, 0, offsetof(TAccountingDocumentHeader, KRSUAUZTRA), Text},
    {"KRSTRED", 'N', 5, 0, offsetof(TAccountingDocumentHeader, KRSTRED), Text},
    {"KRVYKON", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRVYKON), Text},
    {"CIZIMENA", 'L', 1, 0, offsetof(TAccountingDocumentHeader, CIZIMENA), Bool},
    {"TRETIKURZ", 'L', 1, 0, offsetof(TAccountingDocumentHeader, TRETIKURZ), Bool},
    {"KURZMENY2", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY2), Real},
    {"HODNMENY2", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HODNMENY2), Real},
    {"KRZAKAZKA", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRZAKAZKA), Text},
    {"KRSTROJ", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRSTROJ), Text},
    {"KRPOZEMSTA", 'N', 5, 0, offsetof(TAccountingDocumentHeader, KRPOZEMSTA), Text},
    {"KROJ2", 'N', 6, 0, offsetof(TAccountingDocumentHeader, KROJ2), Text},
    {"TYPVSTDPH", 'N', 1, 0, offsetof(TAccountingDocumentHeader, TYPVSTDPH), Byte},
    {"ZDPH_SS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_SS_0), Real},
    {"ZDPH_ZS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_ZS_0), Real},
    {"HDPH_SS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_SS_0), Real},
    {"HDPH_ZS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_ZS_0), Real},
    {"ZDPH_SS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_SS_1), Real},
    {"ZDPH_ZS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_ZS_1), Real},
    {"HDPH_SS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_SS_1), Real},
    {"HDPH_ZS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_ZS_1), Real},
};
// RADEKCISLO is eight wide: six characters of the header's number and two of the line number, as
// BuildExchangeLineKey joins them. There is no Byte column here, so the quick check of a line has
// an empty byte list.
constexpr TDocumentDbfField kLineFields[] = {
    {"RADEKCISLO", 'C', 8, 0, offsetof(TAccountingDocumentLine, RADEKCISLO), Text},
    {"ZAKAZKA", 'N', 4, 0, offsetof(TAccountingDocumentLine, ZAKAZKA), Text},
    {"STROJ", 'N', 4, 0, offsetof(TAccountingDocumentLine, STROJ), Text},
    {"VYKON", 'N', 4, 0, offsetof(TAccountingDocumentLine, VYKON), Text},
    {"POZEMSTAJ", 'N', 5, 0, offsetof(TAccountingDocumentLine, POZEMSTAJ), Text},
    {"ZAVSTRED", 'N', 5, 0, offsetof(TAccountingDocumentLine, ZAVSTRED), Text},
    {"SKLPOLOZKA", 'C', 15, 0, offsetof(TAccountingDocumentLine, SKLPOLOZKA), Text},
    {"JAKOST", 'N', 2, 0, offsetof(TAccountingDocumentLine, JAKOST), Text},
    {"ODBYTCESTA", 'N', 1, 0, offsetof(TAccountingDocumentLine, ODBYTCESTA), Text},
    {"SUAUS", 'C', 6, 0, offsetof(TAccountingDocumentLine, SUAUS), Text},
    {"KUSY", 'N', 14, 2, offsetof(TAccountingDocumentLine, KUSY), Real},
    {"MNOZSTVI", 'N', 14, 2, offsetof(TAccountingDocumentLine, MNOZSTVI), Real},
    {"CASTKA", 'N', 14, 2, offsetof(TAccountingDocumentLine, CASTKA), Real},
    {"PRACOVISTE", 'N', 6, 0, offsetof(TAccountingDocumentLine, PRACOVISTE), Long},
    {"AKCE", 'N', 6, 0, offsetof(TAccountingDocumentLine, AKCE), Long},
    {"OJ2", 'N', 6, 0, offsetof(TAccountingDocumentLine, OJ2), Text},
    {"RCISLOFA", 'N', 10, 0, offsetof(TAccountingDocumentLine, RCISLOFA), Text},
    {"RCISLOFAZA", 'N', 10, 0, offsetof(TAccountingDocumentLine, RCISLOFAZA), Text},
    {"TEXTRADKU", 'C', 35, 0, offsetof(TAccountingDocumentLine, TEXTRADKU), Text},
    {"HODNMENY", 'N', 14, 2, offsetof(TAccountingDocumentLine, HODNMENY), Real},
};

// The field names in table order: the key of each DBF's column table.
const auto kHeaderNames = exchange::RecordColumnNames(kHeaderFields);
const auto kLineNames = exchange::RecordColumnNames(kLineFields);

// One of the two field lists with its names.
struct TFieldList {
  const TDocumentDbfField* fields;
  size_t count;
  std::span<const std::string_view> names;

  // Gives the position in the table, or count when the name is missing. That value is one past the
  // last reading, so a name looked up for use as an index must exist in the table.
  size_t IndexOf(std::string_view name) const {
    for (size_t i = 0; i < count; ++i)
      if (names[i] == name) return i;
    return count;
  }
};
// The order of these definitions matters: globals initialised at run time are set up from top to
// bottom within a source file. The lists refer to the name tables above them, and the column
// positions below search the lists.
const TFieldList kHeaderList{kHeaderFields, std::size(kHeaderFields), kHeaderNames};
const TFieldList kLineList{kLineFields, std::size(kLineFields), kLineNames};
// Positions of the columns DocumentDbfFaults takes straight from the readings: 1 for the line
// count, 17 and 18 for the two sides, 12 for the line's amount. A column renamed in its table must
// be renamed here too.
const size_t kLineCountColumn = kHeaderList.IndexOf("POCETRADKU");
const size_t kDebitColumn = kHeaderList.IndexOf("KC_MADATI");
const size_t kCreditColumn = kHeaderList.IndexOf("KC_DAL");
const size_t kAmountColumn = kLineList.IndexOf("CASTKA");

// Shared by writing and reading, so that a date comes back in the form it was written; its eight
// characters fill the width of the D columns.
constexpr std::string_view kDatePicture = "RRRRmmdd";
// The amount columns are 14 wide with two decimals, which leaves 14 - 1 - 2 = 11 digits before the
// point. The largest value that fits is 99999999999.99, just under this limit.
constexpr double kAmountLimit = 1e11;
// Half of the last decimal place: sums of two-decimal amounts carry small binary rounding errors
// that must pass, while a real difference of 0.01 must not.
constexpr double kBalanceTolerance = 0.005;

void WriteFields(exchange::TDbfFile& dbf, const uint8_t* record, const TDocumentDbfField* fields, size_t count) {
  exchange::WriteRecordColumns(dbf, std::span(fields, count), record, kDatePicture);
}

// When readings is given it must have room for list.count entries; entry i then describes how
// column i of the table read. The names serve as the key to the DBF's column table and must be
// those of the same list.
void ReadFields(exchange::TDbfFile& dbf, uint8_t* record, const TFieldList& list,
                exchange::TColumnReading* readings = nullptr) {
  exchange::ReadRecordColumns(dbf, std::span(list.fields, list.count), record, kDatePicture, list.names, readings);
}

// Text columns that must hold digits. The first five belong to the header table, SUAUS to the line
// table; other text columns are taken as they are.
constexpr std::string_view kAccountFields[] = {"SUAUR", "CISUCETX1", "CISUCETX2", "KRSUAUZISK", "KRSUAUZTRA", "SUAUS"};

constexpr bool IsAccountField(std::string_view name) {
  return std::find(std::begin(kAccountFields), std::end(kAccountFields), name) != std::end(kAccountFields);
}

// The fields of a list that have a rule, in list order: the account fields
// of the texts and every number and date, flags none. Worked out once per
// list.
template <size_t N>
std::vector<size_t> CheckedFields(const TDocumentDbfField (&fields)[N]) {
  // Holds positions in the table, not the entries themselves, because the same number finds the
  // field, its reading and its DBF column.
  std::vector<size_t> checked;
  for (size_t i = 0; i < N; ++i)
    if (fields[i].kind != Bool && (fields[i].kind != Text || IsAccountField(fields[i].name))) checked.push_back(i);
  return checked;
}
const auto kHeaderChecked = CheckedFields(kHeaderFields);
const auto kLineChecked = CheckedFields(kLineFields);

// The checks of a record's fields at a glance, kind by kind without a
// branch per field: every fault FieldFaults names fails one of them (a
// field's form, a text's digits; a byte beyond 0..255; an amount beyond the
// limit), so a record that passes them all, nearly every one, has none. Each
// field is looked at once, by the check of its kind, and the fields of each
// kind are known when the program is built: the checks of a record come out
// as one run of loads, without a loop.
enum class TQuick : uint8_t { None, Formed, Byte, Real };

// Must give a check to each field that CheckedFields selects. A field with a rule that came out as
// None here would let TQuickChecks pass the record, and FieldFaults would return before reaching
// that rule.
constexpr TQuick QuickCheckOf(const TDocumentDbfField& f) {
  if (f.kind == Bool || (f.kind == Text && !IsAccountField(f.name))) return TQuick::None;
  if (f.kind == Byte) return TQuick::Byte;
  if (f.kind == Real) return TQuick::Real;
  return TQuick::Formed;
}

// Counted separately because the length of the array in QuickFields has to be known before it can
// be filled.
template <const auto& kFields, TQuick kCheck>
constexpr size_t QuickCount() {
  size_t n = 0;
  for (const TDocumentDbfField& f : kFields) n += QuickCheckOf(f) == kCheck;
  return n;
}

// Collects the table positions of the fields with one check, in table order. For the header's Byte
// columns the list starts 0, 1, 4, for TYPUNIVDOK, POCETRADKU and CISUZA.
template <const auto& kFields, TQuick kCheck>
constexpr auto QuickFields() {
  std::array<uint8_t, QuickCount<kFields, kCheck>()> fields{};
  size_t at = 0;
  for (size_t i = 0; i < std::size(kFields); ++i)
    if (QuickCheckOf(kFields[i]) == kCheck) fields[at++] = uint8_t(i);
  return fields;
}

template <const auto& kFields>
struct TQuickChecks {
  // The positions are kept as uint8_t, whose highest value is 255, so a table of 256 entries is
  // the largest that can be indexed.
  static_assert(std::size(kFields) <= 256);
  static constexpr auto kFormed = QuickFields<kFields, TQuick::Formed>();
  static constexpr auto kBytes = QuickFields<kFields, TQuick::Byte>();
  static constexpr auto kReals = QuickFields<kFields, TQuick::Real>();

  static bool Sound(const exchange::TColumnReading* r) {
    // The index sequences exist for their types alone: they let the overload below expand F, B and
    // R into one expression per array element.
    return Sound(r, std::make_index_sequence<kFormed.size()>(), std::make_index_sequence<kBytes.size()>(),
                 std::make_index_sequence<kReals.size()>());
  }
  template <size_t... F, size_t... B, size_t... R>
  static bool Sound(const exchange::TColumnReading* r, std::index_sequence<F...>, std::index_sequence<B...>,
                    std::index_sequence<R...>) {
    // The single & evaluates each operand without a jump, where && would branch at each field. The
    // leading 1u also gives an empty list a result, so the line table, which has no Byte column,
    // passes the byte part with formed at 1 and highest at 0.
    const unsigned formed = (1u & ... & unsigned(r[kFormed[F]].wellFormed & r[kFormed[F]].digits)) &
                            (1u & ... & unsigned(r[kBytes[B]].wellFormed)) &
                            (1u & ... & unsigned(r[kReals[R]].wellFormed));
    // The bytes and the amounts by their largest (a NaN, which no limit
    // refuses, leaves it as it was).
    uint64_t highest = 0;
    ((highest = std::max(highest, uint64_t(r[kBytes[B]].whole))), ...);
    double largest = 0;
    ((largest = std::max(largest, std::fabs(r[kReals[R]].real))), ...);
    // The conversion to unsigned turns a negative byte value into a huge one, -1 into
    // 18446744073709551615, so the one comparison with 255 refuses both ends of the range.
    return formed != 0 && highest <= 255 && largest <= kAmountLimit;
  }
};

// The faults of the current record of one DBF, named by its fields (after
// "<line>. " for a line, 0 for the header): as its fields read when the
// record was read (readings, one per field); the record's fields are read
// again only for the text of a fault.
template <const auto& kFields>
void FieldFaults(const exchange::TDbfFile& dbf, const TFieldList& list, const std::vector<size_t>& checked,
                 const exchange::TColumnReading* readings, int32_t line, std::vector<std::string>& out) {
  // Passing proves that there is no fault, but failing does not prove one: the quick check also
  // wants the digits flag of date and Long columns, which the loop below does not ask for. The
  // loop decides, and may well add nothing.
  if (TQuickChecks<kFields>::Sound(readings)) return;
  for (const size_t i : checked) {
    const TDocumentDbfField& f = list.fields[i];
    const exchange::TColumnReading& r = readings[i];
    bool bad = false;
    switch (f.kind) {
      // The text fields in checked are the account fields, so the digits rule does not touch
      // names, addresses and other free text.
      case Text: bad = !r.digits; break;
      case Byte: bad = !r.wellFormed || r.whole < 0 || r.whole > 255; break;
      case Long: bad = !r.wellFormed; break;
      // Agrees with the quick check on the limit itself: exactly 1E11 is accepted, anything above
      // it in either direction is a fault.
      case Real: bad = !r.wellFormed || std::fabs(r.real) > kAmountLimit; break;
      case Date: bad = !r.wellFormed; break;
      default: break;
    }
    if (bad) {
      std::string owned;
      // The text comes from the DBF's current record, so the file must still stand on the record
      // the readings describe. The view may point into owned, which therefore has to live until
      // the message is built.
      const std::string_view text = dbf.DbfFieldView(dbf.DbfColumns(list.names)[i], owned);
      const std::string where = line == 0 ? std::string() : std::to_string(line) + ". ";
      // An account 12A in the third line gives "3. SUAUS [12A]"; the same fault in a header field
      // has no number in front.
      out.push_back(where + f.name + " [" + std::string(common::TrimmedView(text)) + "]");
    }
  }
}

}  // namespace

std::string DocumentHeaderDbfName() { return DocumentFileBareName(kDocumentHeaderFileCode) + ".DBF"; }
std::string DocumentLineDbfName() { return DocumentFileBareName(kDocumentLineFileCode) + ".DBF"; }

void DefineDocumentHeaderDbfFields(exchange::TDbfFile& dbf) { exchange::DefineRecordColumns(dbf, kHeaderFields); }
void DefineDocumentLineDbfFields(exchange::TDbfFile& dbf) { exchange::DefineRecordColumns(dbf, kLineFields); }

void WriteDocumentHeaderDbf(exchange::TDbfFile& dbf, const TAccountingDocumentHeader& h) {
  WriteFields(dbf, reinterpret_cast<const uint8_t*>(&h), kHeaderFields, std::size(kHeaderFields));
}
void WriteDocumentLineDbf(exchange::TDbfFile& dbf, const TAccountingDocumentLine& l) {
  WriteFields(dbf, reinterpret_cast<const uint8_t*>(&l), kLineFields, std::size(kLineFields));
}
void ReadDocumentHeaderDbf(exchange::TDbfFile& dbf, TAccountingDocumentHeader& h, TDocumentDbfReadings* readings) {
  if (readings == nullptr) return ReadFields(dbf, Bytes(h), kHeaderList);
  // One entry per column of the table, which ReadFields fills by position; DocumentDbfFaults
  // compares this size before it trusts the readings.
  readings->header.resize(kHeaderList.count);
  ReadFields(dbf, Bytes(h), kHeaderList, readings->header.data());
  // The file and record number are noted after the read, so that the check can tell whether these
  // readings describe the record it is asked about. They keep what the DBF held, even if the
  // caller normalises h afterwards.
  readings->headerDbf = &dbf;
  readings->headerRecord = dbf.CurrentRecord();
}
void ReadDocumentLineDbf(exchange::TDbfFile& dbf, TAccountingDocumentLine& l) { ReadFields(dbf, Bytes(l), kLineList); }

void TakeDocumentLineDbf(exchange::TDbfFile& dbf, TAccountingDocumentLine& l, const TDocumentDbfReadings& readings) {
  // Record numbers count from 1 while firstLine counts from 0: with firstLine 10, the document's
  // first line is current record 11 and gives position 0. The signed 64-bit difference lets a
  // record before firstLine come out negative and be refused below.
  const int64_t at = int64_t(dbf.CurrentRecord()) - 1 - readings.firstLine;
  // Lines can be missing here, since the check stops before them when the header has a fault and
  // stops among them at the end of the file or a read error. Such a line is read from the DBF
  // instead. A line that is held is copied whole, so the caller may change l without altering the
  // readings.
  if (readings.linesDbf == &dbf && at >= 0 && at < int64_t(readings.lines.size()))
    std::memcpy(Bytes(l), &readings.lines[size_t(at)], sizeof l);
  else ReadDocumentLineDbf(dbf, l);
}

// Works in three stages: the header's fields, then the lines, then the balance between them. Each
// later stage depends on the earlier one being sound, so a document with a faulty header reports
// its header faults alone.
std::vector<std::string> DocumentDbfFaults(exchange::TDbfFile& headerDbf, exchange::TDbfFile* linesDbf,
                                           int32_t firstLine, int32_t lines, TDocumentDbfReadings* readings) {
  std::vector<std::string> out;
  // The header's readings as its read gave them, or read here into a
  // scratch record.
  std::vector<exchange::TColumnReading> own;
  const exchange::TColumnReading* header = nullptr;
  // The file, the record and the number of columns must agree; otherwise the readings may still
  // describe another document, and the header is read again.
  if (readings && readings->headerDbf == &headerDbf && readings->headerRecord == headerDbf.CurrentRecord() &&
      readings->header.size() == kHeaderList.count) {
    header = readings->header.data();
  } else {
    TAccountingDocumentHeader scratch;
    // Cleared first because a field without a column in the DBF is left as it stands by the read.
    std::memset(Bytes(scratch), 0, sizeof scratch);
    own.resize(kHeaderList.count);
    ReadFields(headerDbf, Bytes(scratch), kHeaderList, own.data());
    header = own.data();
  }
  FieldFaults<kHeaderFields>(headerDbf, kHeaderList, kHeaderChecked, header, 0, out);
  // The byte check lets a count up to 255 through, so a count of 120 is well formed as a field and
  // is refused here.
  const long count = header[kLineCountColumn].whole;
  if (count > kMaxDocumentLines) out.push_back("POCETRADKU > 99 [" + std::to_string(count) + "]");
  const double md = header[kDebitColumn].real;
  const double dal = header[kCreditColumn].real;
  // A document carries its amount on one side. This is also what allows the balance below to add
  // the two, as one of them is zero by then.
  if (!common::IsZeroAmount(md) && !common::IsZeroAmount(dal)) out.push_back("KC_MADATI + KC_DAL");
  if (readings) {
    // Done before the early return below, so that the lines of the document checked previously are
    // dropped even when none are read for this one.
    readings->linesDbf = linesDbf;
    readings->firstLine = firstLine;
    readings->lines.clear();
  }
  if (linesDbf == nullptr || !out.empty()) return out;
  double sum = 0;
  // Kept from call to call: the check runs once per document.
  static thread_local std::vector<exchange::TColumnReading> lineReadings(kLineList.count);
  TAccountingDocumentLine scratch;
  for (int32_t i = 0; i < lines; ++i) {
    // One seek is enough, because a document's lines follow each other in the file and each
    // DbfReadNext moves on by one record.
    if (i == 0) linesDbf->DbfSeek(firstLine);
    if (linesDbf->DbfAtEnd()) break;
    linesDbf->DbfReadNext();
    if (linesDbf->DbfTakeError() != 0) break;
    // Read where the import takes it from, without a copy.
    TAccountingDocumentLine& read = readings ? readings->lines.emplace_back() : scratch;
    std::memset(Bytes(read), 0, sizeof read);
    ReadFields(*linesDbf, Bytes(read), kLineList, lineReadings.data());
    // Lines are numbered from 1 because 0 tells FieldFaults that the record is the header.
    FieldFaults<kLineFields>(*linesDbf, kLineList, kLineChecked, lineReadings.data(), i + 1, out);
    sum += lineReadings[kAmountColumn].real;
  }
  // Compared only when the fields are sound, since an unreadable amount would add a second,
  // misleading fault. A header of 100.00 with lines of 60.00 and 39.99 differs by 0.01 and is
  // refused. Lines not reached because the loop ended early are missing from the sum and can show
  // up here as a difference.
  if (out.empty() && std::fabs(md + dal - sum) > kBalanceTolerance)
    out.push_back("KC_MADATI + KC_DAL - CASTKA [" + common::TrimText(common::RealToDecimalText(md + dal - sum, 14, 2)) +
                  "]");
  return out;
}

int32_t GetDocumentLineCount(const TAccountingDocumentHeader& h) { return h.POCETRADKU; }

// The padding keeps the line number in columns 7 and 8 whatever the length of CISLOVETY: "1234"
// gets two blanks before it. LineBelongsToHeader relies on the same six columns.
std::string BuildExchangeLineKey(const TAccountingDocumentHeader& h, int32_t line) {
  return codelists::Pad(h.CISLOVETY.view(), 6) + common::IntToText2(line);
}

void SetImportedHeaderNumber(std::string_view number, TAccountingDocumentHeader& h) {
  h.CISLOVETY = codelists::Cut(number, 6);
}
// Eight characters take the whole key, the six of the header's number and the two of the line
// number.
void SetImportedLineNumber(std::string_view key, TAccountingDocumentLine& l) { l.RADEKCISLO = codelists::Cut(key, 8); }

bool LineBelongsToHeader(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l) {
  // CISLOVETY filled with blanks to six against the first six of RADEKCISLO
  // filled likewise, compared in place: the import asks it of every line.
  if constexpr (std::endian::native == std::endian::little) {
    // Six bytes of each in a word, the bytes past a text's length blanks.
    auto six = [](const char* text, size_t length) {
      // Copies six bytes whatever the text's length, so both fields need at least six bytes of
      // storage; the word starts at zero to keep its two upper bytes equal in the comparison.
      uint64_t word = 0;
      std::memcpy(&word, text, 6);
      // A bit mask over the bytes in use: length 4 gives 0xFFFFFFFF, and the other two bytes
      // become blanks. An empty text gives 0 and so six blanks. Lengths from 6 take the fixed
      // mask, as RADEKCISLO can hold 8 characters and a shift by 64 bits is undefined.
      const uint64_t kept = length >= 6 ? 0xFFFFFFFFFFFFu : (uint64_t(1) << (8 * length)) - 1;
      return (word & kept) | (0x202020202020u & ~kept);
    };
    return six(h.CISLOVETY.s, h.CISLOVETY.size()) == six(l.RADEKCISLO.s, l.RADEKCISLO.size());
  }
  // The same comparison character by character, for machines where the first byte of a text is not
  // the lowest of the word and the masks above would not fit.
  const std::string_view number = h.CISLOVETY.view(), key = l.RADEKCISLO.view();
  for (size_t i = 0; i < 6; ++i)
    if ((i < number.size() ? number[i] : ' ') != (i < key.size() ? key[i] : ' ')) return false;
  return true;
}

}  // namespace orb::ledger
