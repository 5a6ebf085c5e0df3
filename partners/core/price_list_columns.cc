// The report over the invoicing price list: 21 columns, 17 of record fields
// and 4 of computed prices, with their conditions, sort keys, groups and
// group lines (a numeric column's group line shows the average per record).
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "partners/core/price_list.h"
#include "partners/core/price_list_columns.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/key_encoders.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

// The heading also sets the printed width of a column: in the numeric rows it is one character
// longer than the picture, which leaves room for the blank that NumberText adds.
struct TColumn {
  std::string_view heading, description;
  bool numeric;
  int width;  // text columns: the stored width
  std::string_view picture;
  int sum;        // numeric columns: the index of the group sum
  bool digits;    // text columns: a digit-range condition
  bool computed;  // numeric columns: the bounds are the work area's
};

// The row order is the catalogue number minus one, and the switches in RawFieldText and
// NormalBound and the 7 to 15 range in PriceListColumnValue depend on it. The sum index must match
// the order filled by PriceListRecordValues: column 10 has index 3, so it reads values[3], the
// total surcharge.
const TColumn kColumns[kPriceListColumns] = {
    {"Č.POL. "_kam, "Číslo materiálu nebo služeb"_kam, false, 6, "", 0, true, false},
    {"NÁZEV POLOŽKY CENÍKU FAKTURACE      "_kam, "Název položky ceníku"_kam, false, 35, "", 0, false, false},
    {"POPIS POLOŽKY CENÍKU FAKTURACE      "_kam, "Popis položky ceníku"_kam, false, 76, "", 0, false, false},
    {"SKLADOVÁ POLOŽ. "_kam, "Číslo skladové položky"_kam, false, 15, "", 0, false, false},
    {"C.SAZEBNÍK "_kam, "Položka celního sazebníku,JKV"_kam, false, 10, "", 0, false, false},
    {"JEDN ", "Měrná jednotka - MJ"_kam, false, 4, "", 0, false, false},
    {" ZÁKLADNÍ CENA "_kam, "Základní cena"_kam, true, 0, "###########.##", 0, false, false},
    {"PŘIRÁŽ % "_kam, "Přirážka k zákl. ceně v [%]"_kam, true, 0, "#####.##", 1, false, false},
    {"PŘIRÁ KČ "_kam, "Přirážka k zákl. ceně v [Kč]"_kam, true, 0, "#####.##", 2, false, false},
    {"CELK.PŘIR Kč"_kam, "Celková přirážka k ceně"_kam, true, 0, "########.##", 3, false, true},
    {" PRODEJNÍ CENA "_kam, "Prodejní cena bez DPH"_kam, true, 0, "###########.##", 4, false, true},
    {"     CENA sDPH "_kam, "Prodejní cena včetně DPH"_kam, true, 0, "###########.##", 5, false, true},
    {"DPH% ", "Procento daně - DPH"_kam, true, 0, "####", 6, false, false},
    {"   DPH v Kč "_kam, "Částka daně - DPH"_kam, true, 0, "########.##", 7, false, true},
    {"SPOTŘE.DAŇ "_kam, "Spotřební daň (Kč  / MJ)"_kam, true, 0, "#######.##", 8, false, false},
    {" POZ ", "Pozemek, zakázka"_kam, false, 4, "", 0, true, false},
    {"STRJ ", "Stroj", false, 4, "", 0, true, false},
    {"VYKO ", "Výkon - činnost"_kam, false, 4, "", 0, true, false},
    {"POZEM ", "Pozemek stáj"_kam, false, 5, "", 0, true, false},
    {"STŘED "_kam, "Závod, středisko"_kam, false, 5, "", 0, true, false},
    {"ÚČET   "_kam, "Účet tržeb"_kam, false, 6, "", 0, true, false},
};

// Holds only the address of the caller's work area and does not own it. It is null before
// PreparePriceListReport and after FinishPriceListReport, so code that reads it checks for null.
TPriceListReportArea*& Area() {
  static TPriceListReportArea* a = nullptr;
  return a;
}

// Views the job's raw record bytes as a price list record, so MainRecord must be set before a
// column is asked for a value.
const TPriceListRecord& Work() { return *reinterpret_cast<const TPriceListRecord*>(print::ReportJob().MainRecord); }

std::string RawFieldText(const TPriceListRecord& r, int column) {
  switch (column) {
    case 1: return r.CisCenik.str();
    case 2: return r.NazCenik.str();
    case 3: return r.Specifikac.str();
    case 4: return r.SklPolozka.str();
    case 5: return r.CelniSazeb.str();
    case 6: return r.Jednotka.str();
    case 16: return r.CisZakaz.str();
    case 17: return r.CisStroj.str();
    case 18: return r.CisVykon.str();
    case 19: return r.CisPozem.str();
    case 20: return r.CisStred.str();
    case 21: return r.UcetTrzeb.str();
    default: return std::string();
  }
}

// The stored text of a record-field column, in the column's width.
std::string FieldText(const TPriceListRecord& r, int column) {
  // Cutting and then padding gives values of one fixed width, which lets tests, sort keys and
  // group keys compare character by character.
  return Pad(Cut(RawFieldText(r, column), size_t(kColumns[column - 1].width)), size_t(kColumns[column - 1].width));
}

// The text of a record-field column in its heading's width.
std::string ColumnText(const TPriceListRecord& r, int column) {
  // Column 3 stores 76 characters under a 36-character heading, so printing cuts it to 36, while
  // its test and sort key still use all 76.
  const size_t width = kColumns[column - 1].heading.size();
  return Pad(Cut(FieldText(r, column) + " ", width), width);
}

// The stored form of a bound of a text column.
std::string NormalBound(int column, std::string_view text) {
  TPriceListRecord r{};
  switch (column) {
    // Trimming comes before the cut, so leading blanks in the typed text do not use up the six
    // places.
    case 1: return common::RightAlignNumberOrZero(Cut(common::TrimText(text), 6), 6);
    case 2: return Pad(Cut(text, 35), 35);
    case 3: return Pad(Cut(text, 76), 76);
    case 4: return Pad(Cut(text, 15), 15);
    case 5:
      // The bound goes through the record's own normaliser on an otherwise empty record, so it
      // gets the form that normaliser gives the field.
      r.CelniSazeb = Cut(text, 12);
      NormalizePriceListRecord(r);
      return r.CelniSazeb.str();
    case 6: return Pad(Cut(text, 4), 4);
    case 16:
    case 17:
    case 18: return common::RightAlignNumberOrZero(Cut(common::TrimText(text), 4), 4);
    case 19:
    case 20: return common::RightAlignNumberOrZero(Cut(common::TrimText(text), 5), 5);
    case 21:
      // An empty account is replaced by "0" first, so the normaliser gets a digit to work on.
      return codelists::NormalizeAccount(common::TrimText(text).empty() ? std::string("0") : common::TrimText(text));
    default: return std::string(text);
  }
}

// Dereferences the slot's block without a check, so callers test LevelAccumulators for null first.
// Slot 0 holds the report total, and the columns use slots from 1 up.
TPriceListGroupTotals& Group(uint8_t slot) {
  return *reinterpret_cast<TPriceListGroupTotals*>(print::ReportGen().LevelAccumulators[slot].get());
}

// With add false the sums are overwritten, so opening a group needs no separate clearing.
void SetRecordValues(TPriceListGroupTotals& g, const double values[9], bool add) {
  for (int i = 0; i < 9; ++i) g.Sums[i] = add ? g.Sums[i] + values[i] : values[i];
}

// Handles one record for a grouping column in three ways: at the end of data it closes the last
// group, on an equal key it adds the record, and otherwise it closes the old group and opens a new
// one. The answer is an empty string on each path, since the work is done in the slot's group
// record.
std::string GroupStep(int column, uint8_t slot) {
  if (print::ReportGen().LevelAccumulators[slot] == nullptr) return std::string();
  TPriceListGroupTotals& g = Group(slot);
  // The key is limited to 35 characters, the size of the Key field. In column 3, texts that differ
  // only after the 35th character therefore fall into one group.
  const std::string value = Cut(FieldText(Work(), column) + " ", 35);
  double values[9];
  PriceListRecordValues(Work(), values);
  const print::TReportJob& job = print::ReportJob();
  // Returns before any counting, so the values read above are not added a second time when the
  // data has run out.
  if (print::EndOfData()) {
    if (g.Records > 0 && print::GroupSubtotalWanted(g.Records)) {
      // The sum line is built by asking the columns for crSumText, and they find the group to
      // print through CurrentSumLevel. It goes back to 0, the total level, afterwards.
      print::ReportGen().CurrentSumLevel = slot;
      print::WriteSumLine();
      print::ReportGen().CurrentSumLevel = 0;
    }
    return std::string();
  }
  // AcceptGroupKey is asked only when the key already matches. If it refuses, the record starts a
  // new group despite the equal key.
  if (g.Records > 0 && g.Key.view() == value && print::AcceptGroupKey(value)) {
    SetRecordValues(g, values, true);
    ++g.Records;
    ++g.Records2;
    ++g.Added;
    return std::string();
  }
  // The old group must be written before the assignments below, because the sum line reads its
  // key, sums and count from this same record.
  if (job.RecordsDone > 1 && g.Records > 0 && print::GroupSubtotalWanted(g.Records)) {
    print::ReportGen().CurrentSumLevel = slot;
    print::WriteSumLine();
    print::ReportGen().CurrentSumLevel = 0;
  }
  // Added counts only the records after the first: a group of three ends with Records 3 and Added
  // 2.
  g.Added = 0;
  g.Key = value;
  g.SortKey = Cut(print::BuildSortKey(), 68);
  g.Records = 1;
  g.Records2 = 1;
  SetRecordValues(g, values, false);
  return std::string();
}

std::string NumberText(int column, double value) {
  return common::FormatRealByPicture(kColumns[column - 1].picture, "", value) + " ";
}

// The generator reaches a column only through this function. The request selects the answer, and
// the numeric flag then decides between a price value and a stored text.
std::string AnswerColumn(int column, uint8_t slot, uint8_t request) {
  const TColumn& c = kColumns[column - 1];
  TPriceListReportArea* area = Area();
  switch (request) {
    case print::crText:
      return c.numeric ? NumberText(column, PriceListColumnValue(Work(), column)) : ColumnText(Work(), column);
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crAddCondition:
      if (area == nullptr) return std::string();
      if (!c.numeric && c.digits)
        print::AddDigitsRangeCondition(c.description, area->Lower[column], area->Upper[column], c.width);
      else if (!c.numeric)
        print::AddTextRangeCondition(c.description, area->Lower[column], area->Upper[column], c.width);
      else print::AddNumberRangeCondition(c.description, area->LowerReal[column], area->UpperReal[column], c.picture);
      return std::string();
    case print::crTestCondition: {
      // Without a work area there are no bounds, so the record passes.
      if (area == nullptr) return "A";
      bool in;
      if (c.numeric) {
        // Both ends belong to the range.
        const double v = PriceListColumnValue(Work(), column);
        in = area->LowerReal[column].ToDouble() <= v && v <= area->UpperReal[column].ToDouble();
      } else {
        // Bounds are normalised here as well, so a test also works on bounds typed after the last
        // NormalizePriceListConditions. As plain text "7" sorts after "10", but right-aligned to
        // six places it sorts before it.
        const std::string v = FieldText(Work(), column);
        in = NormalBound(column, area->Lower[column]) <= v && v <= NormalBound(column, area->Upper[column]);
      }
      return in ? "A" : "N";
    }
    case print::crSortKey:
      return c.numeric ? recfile::RealKey(PriceListColumnValue(Work(), column)) : FieldText(Work(), column);
    case print::crGroupStep: return c.numeric ? std::string() : GroupStep(column, slot);
    case print::crAccumulate:
      if (!c.numeric) return "A";
      // Only the total in slot 0 is summed here, one column at a time. The group slots get all
      // nine values at once in GroupStep, so adding to them here would count a record twice.
      if (print::ReportGen().LevelAccumulators[0] != nullptr)
        Group(0).Sums[c.sum] += PriceListColumnValue(Work(), column);
      return "N";
    case print::crSumText: {
      const uint8_t level = print::ReportGen().CurrentSumLevel;
      if (!c.numeric) {
        // The key appears only in the line of the column's own group, in all but the last place,
        // which takes the mark character. In other sum lines, the total included, the column shows
        // fill.
        if (level == slot && print::ReportGen().LevelAccumulators[slot] != nullptr)
          return print::FormatColumnSum(Pad(Cut(Group(slot).Key.view(), c.heading.size() - 1), c.heading.size() - 1)) +
                 print::GetColumnMarkChar();
        return std::string(c.heading.size(), print::GetColumnFillChar());
      }
      // Blanks of the heading's width keep the following columns aligned.
      if (print::ReportGen().LevelAccumulators[level] == nullptr) return std::string(c.heading.size(), ' ');
      const TPriceListGroupTotals& g = Group(level);
      // The total level counts the records the job reported.
      const int32_t count = level == 0 ? print::ReportJob().RecordsDone : g.Records;
      // Base prices 100, 200 and 300 give a sum of 600 and print 200. A count of zero gives 0
      // instead of a division by zero.
      const double average = count > 0 ? g.Sums[c.sum] / count : 0;
      return print::FormatColumnValueP(common::FormatRealByPicture(c.picture, "", average));
    }
    default: return std::string();
  }
}

}  // namespace

void PriceListRecordValues(const TPriceListRecord& r, double values[9]) {
  values[0] = r.JednCena;
  values[1] = r.OdbytovaPr;
  values[2] = r.KcPrirazky;
  values[3] = PriceListTotalSurcharge(r);
  values[4] = PriceListSellingPrice(r);
  values[5] = PriceListPriceWithVat(r);
  values[6] = r.ProcentoDa;
  values[7] = PriceListVatAmount(r);
  values[8] = r.SpotrebniD;
}

// The guard is needed because text columns carry sum index 0 in the table and would otherwise
// return the base price.
double PriceListColumnValue(const TPriceListRecord& r, int column) {
  if (column < 7 || column > 15) return 0;
  double values[9];
  PriceListRecordValues(r, values);
  return values[kColumns[column - 1].sum];
}

// Opens the ranges to their defaults. The real bounds are set for text columns too, where they are
// not read.
void ResetPriceListConditions(TPriceListReportArea& a) {
  for (int column = 1; column <= kPriceListColumns; ++column) {
    const TColumn& c = kColumns[column - 1];
    a.LowerReal[column] = 0;
    a.UpperReal[column] = 999999999.99;
    if (c.numeric) continue;
    if (c.digits) {
      a.Lower[column] = "0";
      // The count of nines follows the width: "999999" for column 1, "9999" for column 16.
      a.Upper[column] = std::string(size_t(c.width), '9');
    } else if (column == 5) {
      a.Lower[column].clear();
      a.Upper[column] = "9999999999";
    } else {
      a.Lower[column].clear();
      // std::string compares characters as unsigned, so 254 sorts above letters, accented ones
      // included.
      a.Upper[column] = std::string(size_t(c.width), char(254));
    }
  }
}

// Rewrites the text bounds in place in their stored form; the real bounds need no such step.
void NormalizePriceListConditions(TPriceListReportArea& a) {
  for (int column = 1; column <= kPriceListColumns; ++column) {
    if (kColumns[column - 1].numeric) continue;
    a.Lower[column] = NormalBound(column, a.Lower[column]);
    a.Upper[column] = NormalBound(column, a.Upper[column]);
  }
}

void RegisterPriceListColumns(TPriceListReportArea& a) {
  for (int column = 1; column <= kPriceListColumns; ++column) {
    const uint8_t slot = uint8_t(column);
    a.Slots[column] = slot;
    // Column and slot are captured by value because the generator calls the function after the
    // loop has ended. The area is not captured; AnswerColumn finds it through Area().
    print::ReportGen().Columns[slot] = [column, slot](uint8_t request) { return AnswerColumn(column, slot, request); };
  }
}

TPriceListReportArea* PriceListReportArea() { return Area(); }

// Keeps the address of the area, so the area must live until FinishPriceListReport. The generator
// is reset before the columns are registered and the job is filled.
void PreparePriceListReport(TPriceListReportArea& area, recfile::TRecordFile* file) {
  Area() = &area;
  print::ResetReportGenerator();
  RegisterPriceListColumns(area);
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kPriceListAccessCommand;
  std::string stem = shell::GetFileName(kPriceListFileCode);
  // The folder is removed before the search for the dot, so a dot in a folder name cannot cut the
  // stem: A.B\NAME.EXT gives NAME.
  const size_t slash = stem.find_last_of("\\/");
  if (slash != std::string::npos) stem = stem.substr(slash + 1);
  const size_t dot = stem.find('.');
  if (dot != std::string::npos) stem.resize(dot);
  job.OutputFileName = shell::GetListFolder() + stem + shell::GetPeriodListExt();
  job.MainFile = file;
  // Work() reads this same buffer, so a column sees whichever record was last loaded into it.
  job.MainRecord = reinterpret_cast<uint8_t*>(&PriceList().Record);
  // Group() casts the accumulator blocks to this type, so the size has to follow the struct.
  job.AccumulatorSize = sizeof(TPriceListGroupTotals);
  job.SetExtremeLimitsProc = [] {
    if (Area() != nullptr) ResetPriceListConditions(*Area());
  };
  job.PrepareRecordProc = nullptr;
  ResetPriceListConditions(area);
}

// The pointer is cleared so that later calls do not reach an area its owner has already destroyed.
void FinishPriceListReport() {
  print::FreeReportGenerator();
  Area() = nullptr;
}

void RunPriceListReport(recfile::TRecordFile* file) {
  // The area is released at the end of the function, after FinishPriceListReport has dropped the
  // pointer to it.
  auto area = std::make_unique<TPriceListReportArea>();
  PreparePriceListReport(*area, file);
  print::RunReportGenerator(4, " Ceník fakturace "_kam);
  FinishPriceListReport();
}

}  // namespace orb::partners
