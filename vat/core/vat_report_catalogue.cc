/*
 * Supplies the report generator with the columns of the VAT report file and the bounds that filter
 * its rows. The generator calls each registered column with a request code, and the column answers
 * from the one shared row buffer, the shared bounds or the group block of a slot. Columns 1 to 5
 * hold text and drive the grouping; the columns after them each show one amount cell. A run opens
 * the file first, fills the job from it, runs the generator, and only then frees the generator and
 * closes the file.
 */
#include "vat/core/vat_report_catalogue.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/num_picture.h"
#include "common/periods.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"

namespace orb::vat {

namespace {

// Ties a printed column to its place in the row: cell is the index into the Amounts of the record,
// the bounds and the group block alike. Column numbers and cell numbers differ, so neither may be
// used for the other.
struct TAmountColumn {
  std::string_view heading;
  std::string_view description;
  int cell;
};

// Columns 6 to 86 in their order (370B and 370C stand before 360A).
constexpr TAmountColumn kAmountColumns[] = {
    {"ZÁKLAD DPH-210B "_kam, "210B", 1},  {"DPH VÝSTUP-210C "_kam, "210C", 2},  {"ZÁKLAD DPH-215B "_kam, "215B", 3},
    {"DPH VÝSTUP-215C "_kam, "215C", 4},  {"ZÁKLAD DPH-220B "_kam, "220B", 5},  {"DPH VÝSTUP-220C "_kam, "220C", 6},
    {"ZÁKLAD DPH-225B "_kam, "225B", 7},  {"DPH VÝSTUP-225C "_kam, "225C", 8},  {"ZÁKLAD DPH-230B "_kam, "230B", 9},
    {"DPH VÝSTUP-230C "_kam, "230C", 10}, {"ZÁKLAD DPH-235B "_kam, "235B", 11}, {"DPH VÝSTUP-235C "_kam, "235C", 12},
    {"ZÁKLAD DPH-240B "_kam, "240B", 13}, {"DPH VÝSTUP-240C "_kam, "240C", 14}, {"ZÁKLAD DPH-245B "_kam, "245B", 15},
    {"DPH VÝSTUP-245C "_kam, "245C", 16}, {"ZÁKLAD DPH-250B "_kam, "250B", 17}, {"DPH VÝSTUP-250C "_kam, "250C", 18},
    {"ZÁKLAD DPH-255B "_kam, "255B", 19}, {"DPH VÝSTUP-255C "_kam, "255C", 20}, {"ZÁKLAD DPH-260B "_kam, "260B", 21},
    {"DPH VÝSTUP-260C "_kam, "260C", 22}, {"ZÁKLAD DPH-265B "_kam, "265B", 23}, {"DPH VÝSTUP-265C "_kam, "265C", 24},
    {"ZÁKLAD DPH-270B "_kam, "270B", 25}, {"DPH VÝSTUP-270C "_kam, "270C", 26}, {"ZÁKLAD DPH-275B "_kam, "275B", 27},
    {"DPH VÝSTUP-275C "_kam, "275C", 28}, {"ZÁKLAD DPH-310A "_kam, "310A", 29}, {" DPH VSTUP-310B "_kam, "310B", 30},
    {"DPH VSTUPk-310C "_kam, "310C", 31}, {"ZÁKLAD DPH-315A "_kam, "315A", 32}, {" DPH VSTUP-315B "_kam, "315B", 33},
    {"DPH VSTUPk-315C "_kam, "315C", 34}, {"ZÁKLAD DPH-320A "_kam, "320A", 35}, {" DPH VSTUP-320B "_kam, "320B", 36},
    {"DPH VSTUPk-320C "_kam, "320C", 37}, {"ZÁKLAD DPH-325A "_kam, "325A", 38}, {" DPH VSTUP-325B "_kam, "325B", 39},
    {"DPH VSTUPk-325C "_kam, "325C", 40}, {"ZÁKLAD DPH-330A "_kam, "330A", 41}, {" DPH VSTUP-330B "_kam, "330B", 42},
    {"DPH VSTUPk-330C "_kam, "330C", 43}, {"ZÁKLAD DPH-335A "_kam, "335A", 44}, {" DPH VSTUP-335B "_kam, "335B", 45},
    {"DPH VSTUPk-335C "_kam, "335C", 46}, {"ZÁKLAD DPH-340A "_kam, "340A", 47}, {" DPH VSTUP-340B "_kam, "340B", 48},
    {"DPH VSTUPk-340C "_kam, "340C", 49}, {"ZÁKLAD DPH-345A "_kam, "345A", 50}, {" DPH VSTUP-345B "_kam, "345B", 51},
    {"DPH VSTUPk-345C "_kam, "345C", 52}, {"ZÁKLAD DPH-350A "_kam, "350A", 53}, {" DPH VSTUP-350B "_kam, "350B", 54},
    {"DPH VSTUPk-350C "_kam, "350C", 55}, {"ZÁKLAD DPH-355A "_kam, "355A", 56}, {" DPH VSTUP-355B "_kam, "355B", 57},
    {"DPH VSTUPk-355C "_kam, "355C", 58}, {" DPH VSTUP-370B "_kam, "370B", 65}, {"DPH VSTUPk-370C "_kam, "370C", 66},
    {"ZÁKLAD DPH-360A "_kam, "360A", 59}, {" DPH VSTUP-360B "_kam, "360B", 60}, {"DPH VSTUPk-360C "_kam, "360C", 61},
    {"ZÁKLAD DPH-365A "_kam, "365A", 62}, {" DPH VSTUP-365B "_kam, "365B", 63}, {"DPH VSTUPk-365C "_kam, "365C", 64},
    {"  ZBOŽÍ EU-410C "_kam, "410C", 69}, {" RPROST.EU-420C "_kam, "420C", 70}, {" NPROST.EU-425C "_kam, "425C", 71},
    {" VÝVOZ ZBO-430C "_kam, "430C", 72}, {" OSV.S NÁR-440C "_kam, "440C", 73}, {" SUMA PLNĚ-510C "_kam, "510C", 76},
    {" NEZAPOČIT-520C "_kam, "520C", 77}, {"BEZ NÁROKU-530C "_kam, "530C", 78}, {" NEZAPOČIT-540C "_kam, "540C", 79},
    {" ÚPRAVA OD-570C "_kam, "570C", 84}, {" VYROVNÁNÍ-580C "_kam, "580C", 85}, {" VRÁCENÍ D-600C "_kam, "600C", 86},
    {"VYPOŘÁDÁNÍ-710C "_kam, "710C", 87}, {"PROSTŘ.POŘ-810C "_kam, "810C", 94}, {"PROSTŘ.DOD-815C "_kam, "815C", 95},
};
// A column's place in the table is its number less 6, so an added or dropped entry shifts all the
// columns after it. The check catches only a wrong count, not a wrong order.
static_assert(sizeof kAmountColumns / sizeof kAmountColumns[0] == kVatReportColumns - 5);

// The picture is 15 characters wide; with the blank that AmountColumn adds, a value fills the 16
// characters of the amount headings.
constexpr std::string_view kAmountPicture = "####.###.###,&&";

TVatReportRecord& Row() { return VatReportFile().Row; }

// Views the raw bytes of a slot's accumulator as a group block. This holds only while the job's
// AccumulatorSize is the size of TVatGroupSums, as FillVatReportJob sets it.
TVatGroupSums& Block(uint8_t slot) {
  return *reinterpret_cast<TVatGroupSums*>(print::ReportGen().LevelAccumulators[slot].get());
}

std::string Amount(double x) { return common::FormatNumberPicture(kAmountPicture, x); }

std::string DateText(int32_t date) { return common::DateToText(common::LongDatePicture(), date); }

// Both ends are inclusive and the comparison goes character by character, so numbers compare
// rightly only when aligned to one width: "9" stands above "10" until both are right-aligned.
bool Between(const std::string& from, const std::string& value, const std::string& to) {
  return from <= value && value <= to;
}

TVatReportConditions& C() { return VatReportConditions(); }

// How a text column prints its group's label in a sum line: through the
// sum format and its mark after, plainly with the mark after (the date),
// between two marks (the period).
enum TLabelStyle : uint8_t { lsFormatted, lsPlain, lsMarked };

// A text column: its value (also its group key), the text it prints, its
// sort key, its condition and the test of a row against it.
struct TTextColumn {
  // The views are returned as new strings on request. The length of heading also serves as the
  // column's width in sum lines.
  std::string_view heading, description;
  std::string (*value)(const TVatReportRecord& r);
  std::string (*text)(const TVatReportRecord& r);
  // Kept apart from value because the printed form need not sort in the right order: the date
  // sorts by its number and the period by its code text.
  std::string (*sortKey)(const TVatReportRecord& r);
  void (*addCondition)(TVatReportConditions& c);
  bool (*passes)(const TVatReportRecord& r, TVatReportConditions& c);
  TLabelStyle style;
};

std::string Faktura(const TVatReportRecord& r) { return r.FAKTURA.str(); }
std::string Doklad(const TVatReportRecord& r) { return r.DOKLAD.str(); }
std::string Datum(const TVatReportRecord& r) { return DateText(r.DATUM); }
std::string Obdobi(const TVatReportRecord& r) { return r.OBDOBI.str(); }
std::string Popis(const TVatReportRecord& r) { return r.POPIS.str(); }
// Adds the blank that parts a column from the next; a six-digit document number becomes 7
// characters, as wide as its heading "DOKLAD ". In a sum line the mark character takes the place
// of this blank.
template <std::string (*F)(const TVatReportRecord&)>
std::string Trailing(const TVatReportRecord& r) {
  return F(r) + " ";
}

// The order is fixed by the slots: slot n reads entry n - 1, and the same slot picks the group
// block in AccumulateVatReportRow.
const TTextColumn kTextColumns[5] = {
    {"   FAKTURA ", "Faktura", Faktura, Trailing<Faktura>, Faktura,
     [](TVatReportConditions& c) { print::AddDigitsRangeCondition("Faktura", c.fakturaFrom, c.fakturaTo, 10); },
     [](const TVatReportRecord& r, TVatReportConditions& c) { return Between(c.fakturaFrom, Faktura(r), c.fakturaTo); },
     lsFormatted},
    {"DOKLAD ", "Doklad", Doklad, Trailing<Doklad>, Doklad,
     [](TVatReportConditions& c) { print::AddDigitsRangeCondition("Doklad", c.dokladFrom, c.dokladTo, 6); },
     [](const TVatReportRecord& r, TVatReportConditions& c) { return Between(c.dokladFrom, Doklad(r), c.dokladTo); },
     lsFormatted},
    {"DAT.PLNĚNÍ "_kam, "Datum plnění"_kam, Datum, Trailing<Datum>,
     [](const TVatReportRecord& r) { return recfile::LongKey(r.DATUM); },
     [](TVatReportConditions& c) { print::AddDateRangeCondition("Datum plnění"_kam, c.dateFrom, c.dateTo); },
     [](const TVatReportRecord& r, TVatReportConditions& c) { return c.dateFrom <= r.DATUM && r.DATUM <= c.dateTo; },
     lsPlain},
    {"OBDOBÍ "_kam, "Období"_kam, Obdobi, [](const TVatReportRecord& r) { return " " + Obdobi(r) + " "; },
     [](const TVatReportRecord& r) { return common::PeriodCodeText(r.OBDOBI.view()); },
     [](TVatReportConditions& c) { print::AddPeriodRangeCondition(c.periodFrom, c.periodTo); },
     [](const TVatReportRecord& r, TVatReportConditions& c) {
       // All three periods are turned into code text before comparing, the same form the sort key
       // uses, so the range follows the sorting order. The period bounds are therefore left alone
       // by NormalizeVatReportConditions.
       return Between(common::PeriodCodeText(c.periodFrom), common::PeriodCodeText(r.OBDOBI.view()),
                      common::PeriodCodeText(c.periodTo));
     },
     lsMarked},
    {"POPIS                   SOUBOR ", "Popis + typ zdroje dat", Popis, Trailing<Popis>, Popis,
     [](TVatReportConditions& c) { print::AddTextRangeCondition("Popis", c.popisFrom, c.popisTo, 30); },
     [](const TVatReportRecord& r, TVatReportConditions& c) { return Between(c.popisFrom, Popis(r), c.popisTo); },
     lsFormatted},
};

std::string TextColumn(uint8_t slot, uint8_t request) {
  const TTextColumn& column = kTextColumns[slot - 1];
  const TVatReportRecord& r = Row();
  switch (request) {
    case print::crText: return column.text(r);
    case print::crHeading: return std::string(column.heading);
    case print::crDescription: return std::string(column.description);
    case print::crAddCondition: column.addCondition(C()); return {};
    // The bounds are brought to the stored width before every test, since the text comparison
    // depends on it. Repeating this on bounds already at their width leaves the texts cut or
    // padded to 30 as they are.
    case print::crTestCondition: NormalizeVatReportConditions(); return column.passes(r, C()) ? "A" : "N";
    case print::crSortKey: return column.sortKey(r);
    // The group key is the bare value, without the blanks of the printed text.
    case print::crGroupStep: AccumulateVatReportRow(slot, column.value(r)); return {};
    case print::crAccumulate: return "A";
    case print::crSumText: {
      // Only the column whose group is being closed shows a label; the other text columns are
      // filled to their heading's width so that the amounts stay under their headings.
      if (print::ReportGen().CurrentSumLevel != slot)
        return std::string(column.heading.size(), print::GetColumnFillChar());
      const std::string label = Block(slot).Label.str();
      const char mark = print::GetColumnMarkChar();
      switch (column.style) {
        case lsFormatted: return print::FormatColumnSum(label) + mark;
        case lsPlain: return label + mark;
        default: return mark + label + mark;
      }
    }
    default: return {};
  }
}

std::string AmountColumn(const TAmountColumn& column, uint8_t request) {
  TVatReportRecord& r = Row();
  TVatReportConditions& c = C();
  const int i = column.cell;
  switch (request) {
    case print::crText: return Amount(r.Amounts[i]) + " ";
    case print::crHeading: return std::string(column.heading);
    case print::crDescription: return std::string(column.description);
    case print::crAddCondition:
      print::AddNumberRangeCondition(column.description, c.from.Amounts[i], c.to.Amounts[i], "##########.##");
      return {};
    case print::crTestCondition: {
      // Bound and value are both widened from the same 6-byte real, which a double holds exactly,
      // so a row equal to a bound passes.
      const double v = r.Amounts[i];
      return double(c.from.Amounts[i]) <= v && v <= double(c.to.Amounts[i]) ? "A" : "N";
    }
    case print::crSortKey: return recfile::RealKey(r.Amounts[i]);
    case print::crAccumulate: {
      // The block is that of the current sum level, not of this column: amount columns have no
      // group of their own. Here just the one cell is added, while AccumulateVatReportRow adds the
      // whole row.
      TVatGroupSums& b = Block(print::ReportGen().CurrentSumLevel);
      b.Amounts[i] = double(b.Amounts[i]) + double(r.Amounts[i]);
      ++b.Count1;
      return "N";
    }
    case print::crSumText:
      return print::FormatColumnSum(Amount(Block(print::ReportGen().CurrentSumLevel).Amounts[i])) + " ";
    default: return {};
  }
}

}  // namespace

// The result is not the column number shifted by a constant: column 63 gives 58, column 64 gives
// 65 (370B) and column 66 goes back to 59 (360A). Zero marks a column without an amount, such as
// the text columns 1 to 5.
int VatReportColumnCell(int column) {
  if (column < 6 || column > kVatReportColumns) return 0;
  return kAmountColumns[column - 6].cell;
}

// One set for the whole program, created on first use; the dialog conditions and the row tests
// work on this same object.
TVatReportConditions& VatReportConditions() {
  static TVatReportConditions c;
  return c;
}

void ResetVatReportConditions() {
  TVatReportConditions& c = C();
  SetVatReportConditionMinimum(c.from);
  SetVatReportConditionMaximum(c.to);
  // The text columns and the date test the separate members, not the records, so the extremes are
  // copied out here. The amount columns use c.from and c.to directly.
  c.fakturaFrom = c.from.FAKTURA.str();
  c.fakturaTo = c.to.FAKTURA.str();
  c.dokladFrom = c.from.DOKLAD.str();
  c.dokladTo = c.to.DOKLAD.str();
  c.dateFrom = c.from.DATUM;
  c.dateTo = c.to.DATUM;
  c.periodFrom = c.from.OBDOBI.str();
  c.periodTo = c.to.OBDOBI.str();
  c.popisFrom = c.from.POPIS.str();
  c.popisTo = c.to.POPIS.str();
  NormalizeVatReportConditions();
}

void NormalizeVatReportConditions() {
  TVatReportConditions& c = C();
  c.fakturaFrom = common::RightAlignNumber(c.fakturaFrom, 10);
  c.fakturaTo = common::RightAlignNumber(c.fakturaTo, 10);
  c.dokladFrom = common::RightAlignNumber(c.dokladFrom, 6);
  c.dokladTo = common::RightAlignNumber(c.dokladTo, 6);
  // A row's description is 30 characters long, its source mark included; a shorter bound gets
  // blanks and a longer one is cut.
  c.popisFrom.resize(30, ' ');
  c.popisTo.resize(30, ' ');
}

// Keeps a running group per slot and prints it when the key changes. With keys A, A, B the first
// row starts a block with Count1 = 1, the second raises it to 2 and Further to 1, and the third
// prints the sum of A if wanted and starts B at 1. Rows must come sorted by the key, or one key
// makes several groups.
void AccumulateVatReportRow(uint8_t slot, std::string_view key) {
  // Has to precede any WriteSumLine, because the columns take the label and the sums from the
  // block of this level.
  print::ReportGen().CurrentSumLevel = slot;
  TVatGroupSums& b = Block(slot);
  const TVatReportRecord& r = Row();
  // Cut to the 35 characters Label can hold, as otherwise a longer key would never equal the
  // stored label.
  std::string label(key.substr(0, std::min<size_t>(key.size(), 35)));
  // At the end there is no new row to add: the last group is printed if wanted, and the zeroed
  // count keeps a second call from printing it again.
  if (print::EndOfData()) {
    if (b.Count1 > 0 && print::GroupSubtotalWanted(b.Count1)) print::WriteSumLine();
    b.Count1 = 0;
    return;
  }
  if (b.Count1 > 0 && b.Label.view() == label && print::AcceptGroupKey(label)) {
    for (int i = 0; i < kVatReportAmounts; ++i) b.Amounts[i] = double(b.Amounts[i]) + double(r.Amounts[i]);
    ++b.Count1;
    ++b.Count2;
    ++b.Further;
    return;
  }
  // On the first record there is no finished group of this run, whatever the block holds. A group
  // whose subtotal is not wanted is dropped without a line, and the new one still starts.
  if (print::ReportJob().RecordsDone != 1 && b.Count1 > 0 && print::GroupSubtotalWanted(b.Count1))
    print::WriteSumLine();
  b.Label = label;
  b.Further = 0;
  b.Count1 = 1;
  b.Count2 = 1;
  // Overwrites the sums of the old group with the row's amounts, so the block needs no clearing
  // beforehand.
  std::memcpy(b.Amounts, r.Amounts, sizeof b.Amounts);
}

void RegisterVatReportColumns() {
  print::TReportGenState& g = print::ReportGen();
  for (uint8_t slot = 1; slot <= 5; ++slot)
    g.Columns[slot] = [slot](uint8_t request) { return TextColumn(slot, request); };
  for (int k = 6; k <= kVatReportColumns; ++k) {
    const TAmountColumn& column = kAmountColumns[k - 6];
    // The captured reference points to an entry of the constant table, which lives as long as the
    // program, so the procedure may outlive this loop.
    g.Columns[size_t(k)] = [&column](uint8_t request) { return AmountColumn(column, request); };
  }
}

// Needs the report file open, since the job takes its File. The columns are registered after the
// generator is reset, and the bounds stay empty until the generator calls SetExtremeLimitsProc.
void FillVatReportJob() {
  VatReportConditions() = TVatReportConditions{};
  print::ResetReportGenerator();
  RegisterVatReportColumns();
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = 295;
  job.OutputFileName = shell::GetListFolder() + "DPH_GENS" + shell::GetPeriodListExt();
  job.MainFile = VatReportFile().File;
  // The same buffer that the columns read through Row(), so each record the generator reads is at
  // once the one they print.
  job.MainRecord = reinterpret_cast<uint8_t*>(&VatReportFile().Row);
  job.AccumulatorSize = sizeof(TVatGroupSums);
  job.SetExtremeLimitsProc = ResetVatReportConditions;
}

void PrintVatGeneratedReports() {
  OpenVatReportFile();
  FillVatReportJob();
  print::RunReportGenerator(kVatReportSourceCode, std::string(" Daň z přidané hodnoty "_kam));
  print::FreeReportGenerator();
  CloseVatReportFile();
}

}  // namespace orb::vat
