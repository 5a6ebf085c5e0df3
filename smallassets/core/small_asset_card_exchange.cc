/*
 * Turns small-asset cards into dBASE records and back in two layouts, and cuts lines of an old
 * text file into cards. Each export or import hands the exchange engine a pair of callbacks: one
 * defines the columns from a table, the other writes or reads a single record by column name. The
 * readers build on the record image they are given, clear its link, stamp the version, take the
 * next internal number from a shared counter and normalise the card before copying it back. That
 * counter must be started from the card file before an import runs. The text-line parser stands
 * apart and gets its number from the caller.
 */
#include "smallassets/core/small_asset_card_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

namespace {

// Year, month and day without separators, the eight characters that a dBASE date column holds.
constexpr std::string_view kDatePicture = "RRRRmmdd";

using C = TSmallAssetCard;

// Date 0 stands for no date and goes out as a blank field; ReadDate turns a blank back into 0, and
// a negative conversion result as well.
std::string DateField(int32_t d) { return d == 0 ? std::string() : common::DateToText(kDatePicture, d); }
int32_t ReadDate(std::string_view text) {
  return common::TrimText(text).empty()
             ? 0
             : std::max<int32_t>(0, common::TextToDate(kDatePicture, common::TrimText(text)));
}
double ReadNumber(std::string_view text) { return common::DecimalTextToReal(common::TrimText(text)); }
std::string Number(double v, int width, int decimals) { return common::RealToDecimalText(v, width, decimals); }

template <size_t N>
void PutText(TStr<N>& field, std::string_view text) {
  field = text.substr(0, std::min(text.size(), N));
}

// The trimmed text padded on the left with "0" to the width.
std::string ZeroPadded(std::string_view text, size_t width) {
  // "12" to width 5 gives "00012" and a blank text gives "00000"; a text longer than the width is
  // returned uncut, so a caller with a fixed width cuts it itself.
  std::string t = common::TrimText(text);
  if (t.size() < width) t.insert(0, width - t.size(), '0');
  return t;
}

struct TOwnColumn {
  const char* name;
  char type;
  uint8_t length, decimals;
};
// WriteOwnCardDbfRecord and ReadOwnCardDbfRecord address these columns by name, so a renamed
// column must change in all three places. Names have ten characters at most, the dBASE limit.
constexpr TOwnColumn kOwnColumns[] = {
    {"DMDRUH", 'C', 2, 0},      {"DMINVCIS", 'C', 8, 0},    {"DMNAZEV", 'C', 55, 0},    {"DMSKLPOL", 'C', 15, 0},
    {"DMUMISTEN1", 'C', 2, 0},  {"DMUMISTEN2", 'C', 3, 0},  {"DMUMISTEN3", 'C', 6, 0},  {"DMODPMISTO", 'C', 6, 0},
    {"DMMNOZSTVI", 'N', 13, 3}, {"DMJEDNCENA", 'N', 13, 2}, {"DMCELKCENA", 'N', 13, 2}, {"DMDZARAZEN", 'D', 8, 0},
    {"DMDZMENY", 'D', 8, 0},    {"DMDVYRAZEN", 'D', 8, 0},  {"DMSTREDISK", 'C', 5, 0},  {"DMPOSLPOHY", 'C', 2, 0},
    {"DMPOSLDOKL", 'C', 6, 0},  {"DMFAKTURA", 'C', 10, 0},  {"DMSTANICE", 'N', 2, 0},   {"DMPOCETDOK", 'N', 5, 0},
    {"DMOBDOBIOD", 'N', 5, 0},  {"DMOBDOBIDO", 'N', 5, 0},
};

struct TGeneralColumn {
  const char* name;
  char type;
  uint8_t length, decimals;
  // Null means that WriteGeneralCardDbfRecord either has a branch for the column or leaves it
  // blank, as with DATPOSLZ and DATZVYS.
  const char* constant;  // the text written when the card gives nothing
};
constexpr TGeneralColumn kGeneralColumns[] = {
    {"INVCTYP", 'C', 1, 0, nullptr},
    {"INVCDRUH", 'C', 3, 0, "000"},
    {"INVCISLO", 'C', 8, 0, nullptr},
    {"NAZEV", 'C', 35, 0, nullptr},
    {"SKPODDIL", 'C', 2, 0, "00"},
    {"SKPSPEC", 'C', 6, 0, "00.00"},
    {"ODPSKUP", 'C', 1, 0, "0"},
    {"MISTO1", 'C', 2, 0, nullptr},
    {"MISTO2", 'C', 3, 0, nullptr},
    {"MISTO3", 'C', 6, 0, nullptr},
    {"MISTO4", 'C', 1, 0, "0"},
    {"CICESA", 'C', 9, 0, "000000000"},
    {"DODAVAT", 'C', 9, 0, "000000000"},
    {"VYROBCE", 'C', 9, 0, "000000000"},
    {"VYRCISLO", 'C', 15, 0, "000000000000000"},
    {"ROKVYR", 'C', 4, 0, "   0"},
    {"ODPPRAC", 'C', 5, 0, nullptr},
    {"JEDNOTKA", 'C', 2, 0, "00"},
    {"DATZARAZ", 'D', 8, 0, nullptr},
    {"DATUCODP", 'D', 8, 0, nullptr},
    {"ZPUSNAB", 'C', 2, 0, "00"},
    {"JDVSTCEN", 'N', 13, 2, nullptr},
    {"JUVSTCEN", 'N', 13, 2, nullptr},
    {"MNOZSTVI", 'N', 13, 2, nullptr},
    {"CDVSTCEN", 'N', 13, 2, nullptr},
    {"CUVSTCEN", 'N', 13, 2, nullptr},
    {"DATVYRAZ", 'D', 8, 0, nullptr},
    {"DUVVYRAZ", 'C', 2, 0, "00"},
    {"VYSTCENA", 'N', 13, 2, "0"},
    {"DATPOSLZ", 'D', 8, 0, nullptr},
    {"DATZVYS", 'D', 8, 0, nullptr},
    {"ZVYSCENY", 'N', 13, 2, "0"},
    {"TDANODP", 'C', 1, 0, "0"},
    {"DODPSTOP", 'C', 1, 0, "A"},
    {"ROKYDODP", 'C', 2, 0, " 0"},
    {"ROKYZVDO", 'C', 2, 0, " 0"},
    {"DOBAODP", 'C', 4, 0, "0000"},
    {"PROCVYUZ", 'N', 13, 2, "100"},
    {"DODPKPR", 'N', 13, 2, nullptr},
    {"DODPOPR", 'N', 13, 2, "0"},
    {"DUCODP", 'C', 1, 0, "0"},
    {"UODPSTOP", 'C', 1, 0, "A"},
    {"ROKYUODP", 'C', 2, 0, " 0"},
    {"ROKYZVUO", 'C', 2, 0, " 0"},
    {"TYPPOLYN", 'C', 3, 0, "000"},
    {"JEDNZIV", 'C', 2, 0, "00"},
    {"UCZIVOTN", 'N', 13, 2, "0"},
    {"UCOPOTR", 'N', 13, 2, "0"},
    {"UODPKPR", 'N', 13, 2, nullptr},
    {"UODPOPR", 'N', 13, 2, "0"},
    {"DATODPIS", 'D', 8, 0, " 0"},
    {"DATZAUCT", 'D', 8, 0, nullptr},
    {"DATPOHYB", 'D', 8, 0, nullptr},
    {"ZAVOD", 'C', 2, 0, nullptr},
    {"STRED", 'C', 3, 0, nullptr},
    {"OJ2", 'C', 6, 0, "000000"},
    {"VYKON", 'C', 3, 0, "000"},
    {"STROJ", 'C', 4, 0, "0000"},
    {"ZAKAZKA", 'C', 8, 0, "00000000"},
    {"POZSTAJ", 'C', 5, 0, "00000"},
    {"DODPPREP", 'C', 1, 0, "N"},
    {"DOP_PROC", 'N', 13, 2, "0"},
    {"UODPPREP", 'C', 1, 0, "N"},
    {"UOP_PROC", 'N', 13, 2, "0"},
    {"TYPOFADD", 'C', 2, 0, "0 "},
};
// Other programs' files share this layout, so a column added or dropped by mistake stops the build
// here.
static_assert(std::size(kGeneralColumns) == 65);

// The general layout's kind: one character. The kind's digits stand
// right-aligned in it, so a one-digit kind comes back as it went out (its
// stored form begins with a blank, which the field would otherwise carry).
std::string GeneralKindText(const C& c) {
  // The stored kind " 3" goes out as "3". An empty kind goes out as a blank, which
  // ReadGeneralCardDbfRecord reads back as " 3".
  const std::string digits = common::TrimText(c.DMDRUH.view());
  return digits.empty() ? std::string(" ") : digits.substr(0, 1);
}

}  // namespace

// Returned by reference so that the readers can take a number and advance the counter in one step.
int32_t& SmallAssetImportCounter() {
  static int32_t counter = 1;
  return counter;
}

// Scans from record 1 to the last; with a highest number of 41 the counter starts at 42, and with
// no file at 1. Records that cannot be read, or whose four link bytes are not all zero, do not
// count. The readers write zeros into that link. The status is reset so that a failed read does
// not linger into the import.
void StartSmallAssetImportCounter(recfile::TRecordFile* cards) {
  int32_t highest = 0;
  if (cards != nullptr) {
    TSmallAssetCard c{};
    const int32_t n = recfile::FileSizeInRecords(cards) - 1;
    for (int32_t i = 1; i <= n; ++i) {
      if (!recfile::ReadRecordAt(cards, reinterpret_cast<uint8_t*>(&c), i)) continue;
      if (c.Link[0] == 0 && c.Link[1] == 0 && c.Link[2] == 0 && c.Link[3] == 0)
        highest = std::max(highest, int32_t(c.DMINTCIS));  // a copy: the packed field is not aligned
    }
    recfile::ResetEngineStatus();
  }
  SmallAssetImportCounter() = highest + 1;
}

void DefineOwnCardDbfFields(exchange::TDbfFile& dbf) {
  for (const TOwnColumn& c : kOwnColumns) dbf.DbfAddField(c.name, c.type, c.length, c.decimals);
}

void WriteOwnCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  C c;
  std::memcpy(&c, record, sizeof c);
  dbf.DbfSetFieldText("DMDRUH", c.DMDRUH.view());
  dbf.DbfSetFieldText("DMINVCIS", c.DMINVCIS.view());
  dbf.DbfSetFieldText("DMNAZEV", c.DMNAZEV.view());
  dbf.DbfSetFieldText("DMSKLPOL", c.DMSKLPOL.view());
  dbf.DbfSetFieldText("DMUMISTEN1", c.DMUMISTEN1.view());
  dbf.DbfSetFieldText("DMUMISTEN2", c.DMUMISTEN2.view());
  dbf.DbfSetFieldText("DMUMISTEN3", c.DMUMISTEN3.view());
  dbf.DbfSetFieldText("DMODPMISTO", c.DMODPMISTO.view());
  // Width and decimals repeat those in kOwnColumns; a change there must be made here too.
  dbf.DbfSetFieldText("DMMNOZSTVI", Number(double(c.DMMNOZSTVI), 13, 3));
  dbf.DbfSetFieldText("DMJEDNCENA", Number(double(c.DMJEDNCENA), 13, 2));
  dbf.DbfSetFieldText("DMCELKCENA", Number(double(c.DMCELKCENA), 13, 2));
  dbf.DbfSetFieldText("DMDZARAZEN", DateField(c.DMDZARAZEN));
  dbf.DbfSetFieldText("DMDZMENY", DateField(c.DMDZMENY));
  dbf.DbfSetFieldText("DMDVYRAZEN", DateField(c.DMDVYRAZEN));
  dbf.DbfSetFieldText("DMSTREDISK", c.DMSTREDISK.view());
  dbf.DbfSetFieldText("DMPOSLPOHY", c.DMPOSLPOHY.view());
  dbf.DbfSetFieldText("DMPOSLDOKL", c.DMPOSLDOKL.view());
  dbf.DbfSetFieldText("DMFAKTURA", c.DMFAKTURA.view());
  dbf.DbfSetFieldText("DMSTANICE", Number(c.DMSTANICE, 2, 0));
  dbf.DbfSetFieldText("DMPOCETDOK", Number(c.DMPOCETDOK, 5, 0));
  dbf.DbfSetFieldText("DMOBDOBIOD", Number(c.DMOBDOBIOD, 5, 0));
  dbf.DbfSetFieldText("DMOBDOBIDO", Number(c.DMOBDOBIDO, 5, 0));
}

void ReadOwnCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record) {
  C c;
  // The record's present content comes first and the columns then overwrite it, so whatever no
  // column covers is kept.
  std::memcpy(&c, record, sizeof c);
  std::memset(c.Link, 0, sizeof c.Link);
  c.Version = kSmallAssetCardVersion;
  auto t = [&](const char* name) { return dbf.DbfGetFieldText(name); };
  PutText(c.DMDRUH, t("DMDRUH"));
  PutText(c.DMINVCIS, t("DMINVCIS"));
  PutText(c.DMNAZEV, t("DMNAZEV"));
  PutText(c.DMSKLPOL, t("DMSKLPOL"));
  PutText(c.DMUMISTEN1, t("DMUMISTEN1"));
  PutText(c.DMUMISTEN2, t("DMUMISTEN2"));
  PutText(c.DMUMISTEN3, t("DMUMISTEN3"));
  PutText(c.DMODPMISTO, t("DMODPMISTO"));
  c.DMMNOZSTVI = TReal48(ReadNumber(t("DMMNOZSTVI")));
  c.DMJEDNCENA = TReal48(ReadNumber(t("DMJEDNCENA")));
  c.DMCELKCENA = TReal48(ReadNumber(t("DMCELKCENA")));
  c.DMDZARAZEN = ReadDate(t("DMDZARAZEN"));
  c.DMDZMENY = ReadDate(t("DMDZMENY"));
  c.DMDVYRAZEN = ReadDate(t("DMDVYRAZEN"));
  PutText(c.DMSTREDISK, t("DMSTREDISK"));
  PutText(c.DMPOSLPOHY, t("DMPOSLPOHY"));
  PutText(c.DMPOSLDOKL, t("DMPOSLDOKL"));
  PutText(c.DMFAKTURA, t("DMFAKTURA"));
  // The value is bounded to the range of the field before the cast, because converting an
  // out-of-range double to an integer is undefined in C++.
  c.DMSTANICE = uint8_t(common::BoundedNumber(ReadNumber(t("DMSTANICE")), 0, UINT8_MAX));
  c.DMPOCETDOK = int32_t(common::BoundedNumber(ReadNumber(t("DMPOCETDOK")), INT32_MIN, INT32_MAX));
  c.DMOBDOBIOD = int16_t(common::BoundedNumber(ReadNumber(t("DMOBDOBIOD")), INT16_MIN, INT16_MAX));
  c.DMOBDOBIDO = int16_t(common::BoundedNumber(ReadNumber(t("DMOBDOBIDO")), INT16_MIN, INT16_MAX));
  c.DMINTCIS = SmallAssetImportCounter()++;
  NormaliseSmallAssetCard(c);
  std::memcpy(record, &c, sizeof c);
}

void DefineGeneralCardDbfFields(exchange::TDbfFile& dbf) {
  for (const TGeneralColumn& c : kGeneralColumns) dbf.DbfAddField(c.name, c.type, c.length, c.decimals);
}

void WriteGeneralCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  C c;
  std::memcpy(&c, record, sizeof c);
  // Five added blanks keep both cuts below inside the text even for an empty centre, where
  // substr(2, 3) would otherwise throw. "12345" gives ZAVOD "12" and STRED "345"; an empty centre
  // gives "00" and "000".
  const std::string centre = c.DMSTREDISK.str() + std::string(5, ' ');
  const std::string person = ZeroPadded(c.DMODPMISTO.view(), 5).substr(0, 5);
  const double unit = double(c.DMJEDNCENA), total = double(c.DMCELKCENA);
  for (const TGeneralColumn& col : kGeneralColumns) {
    const std::string_view n = col.name;
    std::string v = col.constant != nullptr ? col.constant : "";
    // The branches go by column name, and a column without one keeps its constant. The last branch
    // is reached only by N columns not named above it and gives the constant the numeric form:
    // "100" for PROCVYUZ becomes 100.00 in a width of 13.
    if (n == "INVCTYP") v = GeneralKindText(c);
    else if (n == "INVCISLO") v = ZeroPadded(c.DMINVCIS.view(), 8);
    else if (n == "NAZEV") v = c.DMNAZEV.str().substr(0, std::min<size_t>(35, c.DMNAZEV.size()));
    else if (n == "MISTO1") v = ZeroPadded(c.DMUMISTEN1.view(), 2);
    else if (n == "MISTO2") v = ZeroPadded(c.DMUMISTEN2.view(), 3);
    else if (n == "MISTO3") v = ZeroPadded(c.DMUMISTEN3.view(), 6);
    else if (n == "ODPPRAC") v = person;
    else if (n == "DATZARAZ" || n == "DATUCODP") v = DateField(c.DMDZARAZEN);
    else if (n == "JDVSTCEN" || n == "JUVSTCEN") v = Number(unit, 13, 2);
    else if (n == "MNOZSTVI") v = Number(double(c.DMMNOZSTVI), 13, 2);
    else if (n == "CDVSTCEN" || n == "CUVSTCEN" || n == "DODPKPR" || n == "UODPKPR") v = Number(total, 13, 2);
    else if (n == "DATVYRAZ") v = DateField(c.DMDVYRAZEN);
    else if (n == "DATZAUCT" || n == "DATPOHYB") v = DateField(c.DMDZMENY);
    else if (n == "ZAVOD") v = ZeroPadded(centre.substr(0, 2), 2);
    else if (n == "STRED") v = ZeroPadded(centre.substr(2, 3), 3);
    else if (col.type == 'N') v = Number(ReadNumber(v), 13, 2);
    dbf.DbfSetFieldText(col.name, v);
  }
}

void ReadGeneralCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record) {
  // The general layout has no column for the invoice, the last movement and its document, or the
  // station, so these keep what the record already held.
  C c;
  std::memcpy(&c, record, sizeof c);
  std::memset(c.Link, 0, sizeof c.Link);
  c.Version = kSmallAssetCardVersion;
  auto t = [&](const char* name) { return dbf.DbfGetFieldText(name); };
  // Read ahead of the other columns because it decides both the closing period here and the
  // quantity further down.
  const int32_t disposal = ReadDate(t("DATVYRAZ"));
  if (disposal == 0) {
    c.DMOBDOBIDO = kSmallAssetHeldPeriod;
  } else {
    int16_t d = 0, m = 0, y = 0;
    common::DateToDMY(disposal, d, m, y);
    char period[16];
    // The period text is month and two-digit year: a disposal on 15 March 2024 gives "03-24",
    // which PeriodNumber turns into the stored number.
    std::snprintf(period, sizeof period, "%02d-%02d", int(m), int(y % 100));
    c.DMOBDOBIDO = common::PeriodNumber(period);
  }
  const std::string kind = common::TrimText(t("INVCTYP"));
  PutText(c.DMDRUH, common::IsBlankOrZero(kind) ? std::string(" 3") : kind);
  PutText(c.DMINVCIS, t("INVCISLO"));
  PutText(c.DMNAZEV, t("NAZEV"));
  PutText(c.DMSKLPOL, t("CICESA"));
  PutText(c.DMUMISTEN1, t("MISTO1"));
  PutText(c.DMUMISTEN2, t("MISTO2"));
  PutText(c.DMUMISTEN3, t("MISTO3"));
  PutText(c.DMODPMISTO, t("ODPPRAC"));
  // Joins the two parts that the writer split: "12" and "345" become "12345".
  PutText(c.DMSTREDISK, common::TrimText(t("ZAVOD")) + common::TrimText(t("STRED")));
  c.DMMNOZSTVI = TReal48(ReadNumber(t("MNOZSTVI")));
  // JVSTCENA and CVSTCENA are not among the columns defined above but are tried first; JDVSTCEN
  // and CDVSTCEN are used when these read as zero. A file written by this code therefore gives its
  // prices through the second pair.
  double unit = ReadNumber(t("JVSTCENA"));
  if (common::IsZeroRealAlt(unit)) unit = ReadNumber(t("JDVSTCEN"));
  double total = ReadNumber(t("CVSTCENA"));
  if (common::IsZeroRealAlt(total)) total = ReadNumber(t("CDVSTCEN"));
  c.DMJEDNCENA = TReal48(unit);
  c.DMCELKCENA = TReal48(total);
  c.DMDZARAZEN = ReadDate(t("DATZARAZ"));
  c.DMDZMENY = ReadDate(t("DATPOHYB"));
  c.DMDVYRAZEN = disposal;
  // Must follow the reading of both quantity and disposal date. A card with a disposal date gets
  // quantity 0 whatever MNOZSTVI says; a card without one whose quantity is zero gets the working
  // date as its disposal date.
  if (disposal != 0) c.DMMNOZSTVI = TReal48(0.0);
  else if (common::IsZeroRealAlt(double(c.DMMNOZSTVI))) c.DMDVYRAZEN = common::WorkingDate();
  if (common::TrimText(c.DMSTREDISK.view()).empty()) c.DMSTREDISK = "00000";
  c.DMINTCIS = SmallAssetImportCounter()++;
  NormaliseSmallAssetCard(c);
  std::memcpy(record, &c, sizeof c);
}

std::string OwnCardDbfName() {
  std::string name = SmallAssetStateTableName();
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // The dot stays, so a card file "KARTY.DAT" gives "KARTY.DBF"; a name shorter than three
  // characters gives just "DBF".
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  return name + "DBF";
}

void ExportSmallAssetCardsDbf() {
  // The definer and the writer must belong to the same layout, since the writer sets by name the
  // columns that the definer added.
  exchange::ExportToDbf(SmallAssetCards().File, 1, OwnCardDbfName(), "drobného majetku"_kam, "99999999",
                        DefineOwnCardDbfFields, WriteOwnCardDbfRecord);
}

void ImportSmallAssetCardsDbf() {
  // Has to come before the import, because the reader takes a number from the counter for each
  // record it converts.
  StartSmallAssetImportCounter(SmallAssetCards().File);
  // The reader comes before the definer here, the reverse of the order of the callbacks in
  // ExportToDbf.
  exchange::ImportFromDbf(SmallAssetCards().File, 1, OwnCardDbfName(), "drobného majetku"_kam, "99999999",
                          ReadOwnCardDbfRecord, DefineOwnCardDbfFields);
}

void ExportSmallAssetCardsGeneral() {
  exchange::ExportToDbf(SmallAssetCards().File, 1, kGeneralCardDbfName, "drobného majetku"_kam, "99999999",
                        DefineGeneralCardDbfFields, WriteGeneralCardDbfRecord);
}

void ImportSmallAssetCardsGeneral() {
  StartSmallAssetImportCounter(SmallAssetCards().File);
  exchange::ImportFromDbf(SmallAssetCards().File, 1, kGeneralCardDbfName, "drobného majetku"_kam, "99999999",
                          ReadGeneralCardDbfRecord, DefineGeneralCardDbfFields);
}

TOldStateLine ParseOldSmallAssetLine(std::string_view line, int32_t internalNumber) {
  if (line.size() > 510) line = line.substr(0, 510);
  // Both positions are inclusive and count from 1. A range past the end gives an empty text and
  // one that runs over it is shortened: in a line of 60 characters, at(58, 69) gives the last
  // three. Short lines thus yield blank fields instead of an exception.
  auto at = [&](size_t from, size_t to) -> std::string {
    if (from > line.size()) return {};
    return std::string(line.substr(from - 1, std::min(to, line.size()) - from + 1));
  };
  auto digits = [](std::string s) {
    // Blanks inside a number go too, so "1 250" is read as 1250.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  TOldStateLine out;
  C& c = out.card;
  c.Version = kSmallAssetCardVersion;
  c.DMOBDOBIDO = kSmallAssetHeldPeriod;
  PutText(c.DMDRUH, at(5, 5));
  PutText(c.DMINVCIS, at(36, 40));
  PutText(c.DMNAZEV, at(58, 69));
  PutText(c.DMSKLPOL, at(20, 34));
  PutText(c.DMODPMISTO, at(14, 18));
  // Position 9 between the two parts of the centre is left out, which gives five characters from a
  // full line.
  PutText(c.DMSTREDISK, at(7, 8) + at(10, 12));
  c.DMUMISTEN1 = " 0";
  c.DMUMISTEN2 = "  0";
  c.DMUMISTEN3 = "     0";
  const double quantity = common::DecimalTextToReal(digits(at(89, 94)));
  // The price has two implied decimals: "0000012550" is 125.50, and with a quantity of 3 the total
  // becomes 376.50.
  const double unit = common::DecimalTextToReal(digits(at(78, 87))) / 100.0;
  c.DMMNOZSTVI = TReal48(quantity);
  c.DMJEDNCENA = TReal48(unit);
  c.DMCELKCENA = TReal48(unit * quantity);
  auto date = [](const std::string& s) {
    // A date cut short by the end of the line, or one with a negative conversion result, counts as
    // no date.
    return s.size() < 6 ? 0 : std::max<int32_t>(0, common::TextToDate("rrmmdd", s));
  };
  c.DMDZARAZEN = date(at(71, 76));
  c.DMDZMENY = date(at(122, 127));
  c.DMDVYRAZEN = 0;
  // The number is the caller's; SmallAssetImportCounter is neither read nor advanced here.
  c.DMINTCIS = internalNumber;
  NormaliseSmallAssetCard(c);
  // Taken from the same positions as the card's DMODPMISTO, so the card and the workers' list
  // refer to one person.
  out.workerNumber = common::RightAlignNumber(at(14, 18), 6);
  out.workerName = at(42, 56);
  return out;
}

}  // namespace orb::smallassets
