// The column kinds of the catalogue framework over a small record of one
// field of each kind: value, heading and sum-line texts of equal width, the
// conditions after the reset and after normalisation, the sort keys, and the
// reset bounds.
#include "catalogues/core/column_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "common/dates.h"
#include "common/periods.h"
#include "print/core/report_gen.h"
#include "recfile/key_encoders.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "stock/core/item_number_texts.h"

namespace orb::catalogues {
namespace {

#pragma pack(push, 1)
// Packed to one byte because the columns find their fields by offsetof and read them straight from
// the buffer. A TStr of n characters takes n + 1 bytes: Number fills bytes 4 to 14, so Period
// starts at 15.
struct TRecord {
  uint8_t Link[4];
  TStr<10> Number;  // 4: digits
  TStr<5> Period;   // 15
  int32_t Date;     // 21
  TReal48 Amount;   // 25
  uint8_t Kind;     // 31
  uint8_t Flag;     // 32
  TStr<6> Name;     // 33: free text
  uint16_t Word;    // 40
  int32_t Long;     // 42
  int32_t Time;     // 46
  uint8_t Letter;   // 50
  TStr<15> Item;    // 51: stock item number
};
#pragma pack(pop)

// SetUp pushes its column specs in this same order, so a field number is also the index into the
// catalogue's bounds, as in bounds[fAmount]. A new field needs its spec at the matching position.
// The first test also loops from fNumber to fKindName and relies on the order.
enum : uint8_t {
  fNumber,
  fPeriod,
  fDate,
  fAmount,
  fAverage,
  fKind,
  fFlag,
  fName,
  fCount,
  fKindName,
  fWord,
  fLong,
  fTime,
  fLetter,
  fItem,
  fPerUnit,
};

// The length of the heading sets the width of the column: value and sum-line texts must come out
// exactly as long. The width argument is the text capacity for the string fields and 0 for the
// fixed-size ones.
TColumnSpec Spec(TColumnKind kind, uint8_t field, std::string heading, uint16_t offset, uint8_t width) {
  TColumnSpec c;
  c.kind = kind;
  c.field = field;
  c.heading = std::move(heading);
  c.description = "Popis " + std::to_string(field);
  c.at = {rkHeader, offset, width};
  // Figures do not open groups unless a spec turns the flag back on afterwards, as fPerUnit does.
  if (kind == kcAmount || kind == kcAverage || kind == kcCount) c.groupKey = false;
  return c;
}

class ColumnKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working year is what the reset period bounds are built from, so it is pinned to 1998
    // here.
    common::SetWorkingDate(common::DMYToDate(15, 6, 1998));
    std::vector<TColumnSpec> c;
    c.push_back(Spec(kcDigits, fNumber, " NUMBER    ", offsetof(TRecord, Number), 10));
    c.push_back(Spec(kcPeriod, fPeriod, "PERIOD ", offsetof(TRecord, Period), 5));
    c.push_back(Spec(kcDate, fDate, "DATE     ", offsetof(TRecord, Date), 0));
    // The heading given here is replaced two lines below. The width of 15 is the 14 characters of
    // the picture and one trailing blank.
    TColumnSpec amount = Spec(kcAmount, fAmount, "         AMOUNT ", offsetof(TRecord, Amount), 0);
    amount.picture = "###########.##";
    amount.heading = "         AMOUNT";  // 15
    // Sums are numbered from one: sum 1 is the first value the accumulation callback delivers, sum
    // 2 the second.
    amount.sum = 1;
    c.push_back(amount);
    TColumnSpec average = Spec(kcAverage, fAverage, "  AVG RATE      ", offsetof(TRecord, Amount), 0);
    average.picture = "##.########";
    // Three leading blanks, the 11 characters of the picture and one trailing blank make up the 15
    // of the heading.
    average.lead = 3;
    average.heading = "  AVERAGE RATE ";  // 15
    average.sum = 2;
    c.push_back(average);
    c.push_back(Spec(kcByte, fKind, "T ", offsetof(TRecord, Kind), 0));
    c.push_back(Spec(kcChoice, fFlag, "P ", offsetof(TRecord, Flag), 0));
    c.push_back(Spec(kcText, fName, "NAME   ", offsetof(TRecord, Name), 6));
    // A count has no field in the record, hence offset and width 0. Without a condition it answers
    // "A" to every condition request.
    TColumnSpec count = Spec(kcCount, fCount, "COUNT ", 0, 0);
    count.condition = false;
    c.push_back(count);
    TColumnSpec kindName = Spec(kcName, fKindName, "KIND NAME  ", 0, 0);
    kindName.condition = false;
    // The text is computed from r at the moment of the request, so a test can change Kind without
    // registering the columns again.
    kindName.text = [this] { return std::string(r.Kind == 1 ? "one" : "other"); };
    c.push_back(kindName);
    TColumnSpec word = Spec(kcWord, fWord, "WORD  ", offsetof(TRecord, Word), 0);
    word.numberWidth = 5;
    c.push_back(word);
    TColumnSpec longNumber = Spec(kcLong, fLong, "LONG      ", offsetof(TRecord, Long), 0);
    longNumber.numberWidth = 9;
    c.push_back(longNumber);
    TColumnSpec time = Spec(kcTime, fTime, "TIME     ", offsetof(TRecord, Time), 0);
    // The picture comes from a callback, not from a fixed string. Its 8 characters and the
    // trailing blank give the heading's 9.
    time.timePicture = [] { return std::string("hh:mm:ss"); };
    c.push_back(time);
    c.push_back(Spec(kcLetter, fLetter, "L ", offsetof(TRecord, Letter), 0));
    c.push_back(Spec(kcStockItem, fItem, "ITEM   ", offsetof(TRecord, Item), 15));
    // The same amount field as fAmount, but used as a grouping key. Spec switched groupKey off for
    // this kind, so it is set again here, and no sum number is given: the column answers the
    // accumulation without adding anything.
    TColumnSpec perUnit = Spec(kcAmount, fPerUnit, " PER UNIT     ", offsetof(TRecord, Amount), 0);
    perUnit.picture = "#########.###";
    perUnit.groupKey = true;
    perUnit.groupsByKey = true;
    c.push_back(perUnit);
    // The catalogue keeps working on the address of r, so later changes to the record are seen at
    // once and the fixture must outlive the catalogue. All specs point at rkHeader, which is why
    // the second buffer may be null.
    BeginCatalogue(
        std::move(c), 2,
        [this](std::vector<double>& s) {
          s = {double(r.Amount), double(r.Amount)};
        },
        reinterpret_cast<uint8_t*>(&r), nullptr);
    print::ResetReportGenerator();
    // Registration fills fieldSlotMap, through which Ask finds the slot of a field. It comes after
    // the generator's reset and needs the catalogue begun above.
    RegisterColumns({fNumber, fPeriod, fDate, fAmount, fAverage, fKind, fFlag, fName, fCount, fKindName, fWord, fLong,
                     fTime, fLetter, fItem, fPerUnit});
    print::ReportGen().CurrentDefinition = print::NewReportDefinition(5, 1);
    // Three different characters let the expected texts show which rule produced them: a
    // subtotal's fill, the total's fill or the mark of a column's own group.
    print::ReportGen().CurrentDefinition.Options.SubtotalFill = '-';
    print::ReportGen().CurrentDefinition.Options.TotalFill = '=';
    print::ReportGen().CurrentDefinition.Options.MarkChar = '#';
    // The size must be set before the allocation below. It covers a group record with the two sums
    // declared to BeginCatalogue.
    print::ReportJob().AccumulatorSize = uint16_t(GroupRecordSize(2));
    print::AllocateAccumulators();
    r = TRecord{};
    r.Number = "7";
    r.Period = "12-98";
    r.Date = common::DMYToDate(3, 2, 1999);
    r.Amount = TReal48(1234.5);
    r.Kind = 1;
    r.Flag = 1;
    r.Name = "Ab";
    r.Word = 42;
    r.Long = -5;
    // 3723 seconds are 1 * 3600 + 2 * 60 + 3, shown as 01:02:03.
    r.Time = 3723;
    r.Letter = 'H';
    r.Item = "123456";
  }
  // The installation record and the stock module flag are global, so they are put back here even
  // for tests that never changed them. Otherwise the mask set by SixDigitItems would reach the
  // next test.
  void TearDown() override {
    print::FreeReportGenerator();
    EndCatalogue();
    shell::ResetInstallationState();
    stock::StockModuleInUse() = false;
  }
  // Stock item numbers of six digits completed on the right with "0".
  static void SixDigitItems() {
    // The mask takes effect only through ApplyStockItemNumberMask, so the three fields are filled
    // first. With them "12" is stored as "120000".
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.MaskaSklPol = "999999";
    ins.DoplnitZPrava = 1;
    ins.StockItemFillChar = '0';
    stock::ApplyStockItemNumberMask(ins);
    stock::StockModuleInUse() = true;
  }
  // A change of the record or the bounds, and the condition's answer after
  // the normalisation.
  struct TConditionCase {
    const char* what;
    std::function<void()> set;
    uint8_t field;
    std::string expected;
  };
  // The cases are cumulative: each set() changes the shared record or bounds, and later cases keep
  // what earlier ones left. Reordering them can change the answers. NormaliseBounds runs before
  // every question, so it must also accept bounds it has already normalised.
  static void ExpectConditions(const std::vector<TConditionCase>& cases) {
    for (const TConditionCase& c : cases) {
      c.set();
      NormaliseBounds();
      EXPECT_EQ(Ask(c.field, print::crTestCondition), c.expected) << c.what;
    }
  }
  // Requests go through the generator's column call, as in a report run, not to the column kind
  // directly. The answer is a text for every request, with "A" or "N" for a condition.
  static std::string Ask(uint8_t field, uint8_t request) {
    return print::CallColumn(CurrentCatalogue()->fieldSlotMap[field], request);
  }
  TRecord r{};
};

TEST_F(ColumnKindsTest, ValueHeadingAndSumTextsHaveTheHeadingsWidth) {
  NormaliseBounds();
  // Level 0 is the report total, so the sum texts use the '=' fill. A level equal to a slot number
  // means the group of that column.
  print::ReportGen().CurrentSumLevel = 0;
  for (uint8_t f = fNumber; f <= fKindName; ++f) Ask(f, print::crAccumulate);
  // In a total with a figure the leading blanks become fill except the last one: the seven blanks
  // before 1234.50 turn into six '=' and a blank, and the trailing blank stays. Columns without a
  // sum are filled over their whole width.
  struct Case {
    uint8_t field;
    std::string value, total;
  } cases[] = {
      {fNumber, "         7 ", "==========="},
      {fPeriod, " 12-98 ", "======="},
      {fDate, "03.02.99 ", "========="},
      {fAmount, "       1234.50 ", "====== 1234.50 "},
      {fAverage, "   1234.50000000 ", "= p1234.50000000 "},
      {fKind, "1 ", "=="},
      {fFlag, "A ", "=="},
      {fName, "Ab     ", "======="},
      {fCount, "    1 ", "=== 1 "},
      {fKindName, "one        ", "==========="},
  };
  print::ReportJob().RecordsTotal = 1;
  for (const Case& c : cases) {
    const std::string heading = Ask(c.field, print::crHeading);
    const std::string value = Ask(c.field, print::crText), total = Ask(c.field, print::crSumText);
    EXPECT_EQ(value.size(), heading.size()) << int(c.field) << " [" << value << "]";
    EXPECT_EQ(total.size(), heading.size()) << int(c.field) << " [" << total << "]";
    // 1234.5 has more whole digits than the picture ##.######## can hold, so for the average only
    // the width is checked here. Its texts are checked with 25.5 in the next test.
    if (c.field != fAverage) {
      EXPECT_EQ(value, c.value) << int(c.field);
      EXPECT_EQ(total, c.total) << int(c.field);
    }
  }
}

TEST_F(ColumnKindsTest, AnAverageShowsItsValueInItsPictureBehindThreeBlanks) {
  r.Amount = TReal48(25.5);
  print::ReportGen().CurrentSumLevel = 0;
  Ask(fAverage, print::crAccumulate);
  // The total's mean is the sum divided by this count: 25.5 / 1.
  print::ReportJob().RecordsTotal = 1;
  EXPECT_EQ(Ask(fAverage, print::crText), "   25.50000000 ");
  EXPECT_EQ(Ask(fAverage, print::crSumText), "= p25.50000000 ");
}

TEST_F(ColumnKindsTest, OwnGroupSumTextsShowTheKeyAndTheMark) {
  print::ReportJob().RecordsDone = 1;
  NormaliseBounds();
  // The group step stores each column's current key in its group record. The sum texts below read
  // the keys from there, so it has to run first.
  for (uint8_t f : {fNumber, fPeriod, fDate, fKind, fFlag, fName}) Ask(f, print::crGroupStep);
  auto own = [](uint8_t f) {
    print::ReportGen().CurrentSumLevel = CurrentCatalogue()->fieldSlotMap[f];
    return Ask(f, print::crSumText);
  };
  // The value has nine blanks before the 7: eight become fill, one stays, and the mark takes the
  // place of the trailing blank.
  EXPECT_EQ(own(fNumber), "-------- 7#");
  // The period is the one column here with a single blank on either side, and both become marks.
  EXPECT_EQ(own(fPeriod), "#12-98#");
  EXPECT_EQ(own(fDate), "03.02.99#");
  EXPECT_EQ(own(fKind), "1#");
  EXPECT_EQ(own(fFlag), "A#");
  EXPECT_EQ(own(fName), "Ab    #");
  // Another column's group: the fill over the width.
  print::ReportGen().CurrentSumLevel = CurrentCatalogue()->fieldSlotMap[fNumber];
  EXPECT_EQ(Ask(fName, print::crSumText), "-------");
  EXPECT_EQ(Ask(fKindName, print::crSumText), "-----------");
}

// The group records start zero-filled, their keys empty: a first record
// whose group value is empty joins that record (its three counters become
// 1), so its group is one of more than one record and gets its subtotal
// when the next key arrives; a first record with a key starts its group, and
// a group of one record gets no line.
TEST_F(ColumnKindsTest, AFirstRecordWithAnEmptyKeyJoinsTheZeroFilledGroup) {
  const uint8_t slot = CurrentCatalogue()->fieldSlotMap[fName];
  struct TCase {
    const char* first;
    int subtotals;  // when the second record's key arrives
    int32_t repeat;
  } cases[] = {{"", 1, 1}, {"Ab", 0, 0}};
  // With this option on, a group of one record would get its line too and the two cases could not
  // be told apart.
  print::ReportGen().CurrentDefinition.Options.SingleSubtotal = 0;
  for (const TCase& c : cases) {
    // Each case needs fresh zero-filled group records, as at the start of a report. Keys left by
    // the previous case would hide the empty-key effect.
    print::FreeAccumulators();
    print::AllocateAccumulators();
    int subtotals = 0;
    // Counts the sum lines the group step asks for instead of printing them.
    print::ReportJob().SumLineProc = [&] { ++subtotals; };
    r.Name = c.first;
    print::ReportJob().RecordsDone = 1;
    Ask(fName, print::crGroupStep);
    EXPECT_EQ(GroupRecord(slot).RecordCount, 1) << c.first;
    EXPECT_EQ(GroupRecord(slot).ItemCount, 1) << c.first;
    // The other two counters are 1 in both cases, so this one tells them apart: 1 when the record
    // joined an existing group, 0 when it opened its own.
    EXPECT_EQ(GroupRecord(slot).RepeatCount, c.repeat) << c.first;
    r.Name = "Cd";
    print::ReportJob().RecordsDone = 2;
    Ask(fName, print::crGroupStep);
    EXPECT_EQ(subtotals, c.subtotals) << c.first;
    EXPECT_EQ(GroupKeyOf(slot), "Cd");
  }
  // The callback refers to a local of the loop above, which no longer exists, so it must not stay
  // installed.
  print::ReportJob().SumLineProc = nullptr;
}

TEST_F(ColumnKindsTest, ConditionsCompareByTheirKind) {
  // Period "1198..0299" expects "N" because the record still holds 10-98 from the case before it;
  // the next case moves it to 01-99 and gets "A" with the same bounds.
  TColumnBounds* b = CurrentCatalogue()->bounds.data();
  ExpectConditions({
      // Digit texts compare right-aligned: 7 lies within 5..12.
      {"digits 5..12, value 7", [&] { b[fNumber].textFrom = "5", b[fNumber].textTo = "12", r.Number = "7"; }, fNumber,
       "A"},
      {"digits 5..12, value 007", [&] { r.Number = "007"; }, fNumber, "A"},
      {"digits 5..12, value 13", [&] { r.Number = "13"; }, fNumber, "N"},
      {"digits 5..12, value 4", [&] { r.Number = "4"; }, fNumber, "N"},
      // Periods compare in time order across the year.
      {"period 11-98..02-99, 12-98", [&] { b[fPeriod].textFrom = "11-98", b[fPeriod].textTo = "02-99"; }, fPeriod, "A"},
      {"period 11-98..02-99, 01-99", [&] { r.Period = "01-99"; }, fPeriod, "A"},
      {"period 11-98..02-99, 03-99", [&] { r.Period = "03-99"; }, fPeriod, "N"},
      {"period 11-98..02-99, 10-98", [&] { r.Period = "10-98"; }, fPeriod, "N"},
      {"period as the screen keeps it, 1198..0299", [&] { b[fPeriod].textFrom = "1198", b[fPeriod].textTo = "0299"; },
       fPeriod, "N"},
      {"period as the screen keeps it, 01-99", [&] { r.Period = "01-99"; }, fPeriod, "A"},
      {"byte 1..1, kind 1", [&] { b[fKind].byteFrom = 1, b[fKind].byteTo = 1; }, fKind, "A"},
      {"byte 1..1, kind 2", [&] { r.Kind = 2; }, fKind, "N"},
      {"choice A, flag set", [&] { b[fFlag].choice = true; }, fFlag, "A"},
      {"choice A, flag clear", [&] { r.Flag = 0; }, fFlag, "N"},
      {"count: no condition", [] {}, fCount, "A"},
  });
}

TEST_F(ColumnKindsTest, ResetBoundsPassTheirKindsRangeOnly) {
  // The reset also writes the upper bounds into the record buffer, overwriting the values from
  // SetUp. Each case below therefore sets the field it asks about.
  ResetBounds();
  EXPECT_EQ(FieldText(reinterpret_cast<uint8_t*>(&r), {rkHeader, offsetof(TRecord, Number), 10}), "9999999999");
  // Copied first because EXPECT_EQ takes references, which cannot be bound to an unaligned member
  // of a packed record.
  const int32_t date = r.Date;
  EXPECT_EQ(date, kDateUpperBound);
  const TColumnBounds& amount = CurrentCatalogue()->bounds[fAmount];
  const uint8_t upper[6] = {0x9E, 0xF6, 0xFF, 0x27, 0x6B, 0x6E};
  // Comparing the six stored bytes checks the exact bound, where a comparison as double could pass
  // after a conversion.
  EXPECT_EQ(std::memcmp(&amount.realTo, upper, 6), 0);
  // Periods as the conditions screen's picture "99-99" keeps them.
  EXPECT_EQ(CurrentCatalogue()->bounds[fPeriod].textFrom, "0198");
  // The bounds span the twelve months of the working year. Below, 07-98 passes and 01-99 does not,
  // although as plain text "01-99" would sort before "12-98".
  EXPECT_EQ(CurrentCatalogue()->bounds[fPeriod].textTo, "1298");
  ExpectConditions({
      {"digits: any number", [&] { r.Number = "123"; }, fNumber, "A"},
      {"digits: an empty field", [&] { r.Number = ""; }, fNumber, "A"},
      {"free text: a capital text", [&] { r.Name = "ZZ"; }, fName, "A"},
      {"free text: above the run of Z", [&] { r.Name = "Zb"; }, fName, "N"},
      {"period of the working year", [&] { r.Period = "07-98"; }, fPeriod, "A"},
      {"period of another year", [&] { r.Period = "01-99"; }, fPeriod, "N"},
      {"a date", [&] { r.Date = common::DMYToDate(1, 1, 2030); }, fDate, "A"},
      {"an amount", [&] { r.Amount = TReal48(999999999.0); }, fAmount, "A"},
      {"a negative amount", [&] { r.Amount = TReal48(-0.01); }, fAmount, "N"},
  });
}

TEST_F(ColumnKindsTest, SortKeysFollowTheKind) {
  NormaliseBounds();
  // Right-aligned to the ten places of the field, so that text order is number order and 7 sorts
  // before 12.
  EXPECT_EQ(Ask(fNumber, print::crSortKey), "         7");
  EXPECT_EQ(Ask(fPeriod, print::crSortKey), common::PeriodCodeText("12-98"));
  EXPECT_EQ(Ask(fDate, print::crSortKey), recfile::LongKey(r.Date));
  EXPECT_EQ(Ask(fAmount, print::crSortKey), recfile::RealKey(r.Amount));
  EXPECT_EQ(Ask(fKind, print::crSortKey), recfile::ByteKey(1));
  EXPECT_EQ(Ask(fFlag, print::crSortKey), "A");
  // Every record gives the same key, so sorting by the count leaves the order to the other keys.
  EXPECT_EQ(Ask(fCount, print::crSortKey), "X");
  EXPECT_EQ(Ask(fKindName, print::crSortKey), "one");
}

// A plain TEST without the catalogue fixture: the formatting reads the definition and the sum
// level from the generator's state, so setting these is enough.
TEST(ColumnSumFormat, FiveBlanksBeforeAnAmountBecomeFourFillCharacters) {
  print::ReportGen().CurrentDefinition = print::NewReportDefinition(5, 1);
  print::ReportGen().CurrentDefinition.Options.TotalFill = '.';
  print::ReportGen().CurrentSumLevel = 0;
  EXPECT_EQ(print::FormatColumnSum("     123.45"), ".... 123.45");
}

TEST_F(ColumnKindsTest, WordLongTimeLetterAndStockItemTexts) {
  SixDigitItems();
  print::ReportJob().RecordsDone = 1;
  NormaliseBounds();
  // fPerUnit belongs here although it is of the amount kind, because it groups by its key and has
  // no sum.
  const uint8_t fields[] = {fWord, fLong, fTime, fLetter, fItem, fPerUnit};
  for (uint8_t f : fields) Ask(f, print::crGroupStep);
  struct Case {
    uint8_t field;
    std::string value, ownGroup, otherGroup;
  } cases[] = {
      {fWord, "   42 ", "-- 42#", "------"},          {fLong, "       -5 ", "------ -5#", "----------"},
      {fTime, "01:02:03 ", "01:02:03#", "---------"}, {fLetter, "H ", "H#", "- "},
      {fItem, "123456 ", "123456#", "-------"},       {fPerUnit, "     1234.500 ", "---- 1234.500#", "--------------"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.field, print::crText), c.value) << int(c.field);
    print::ReportGen().CurrentSumLevel = CurrentCatalogue()->fieldSlotMap[c.field];
    EXPECT_EQ(Ask(c.field, print::crSumText), c.ownGroup) << int(c.field);
    print::ReportGen().CurrentSumLevel = CurrentCatalogue()->fieldSlotMap[fNumber];
    // Another group's line is all fill here, except for the letter, which keeps its trailing
    // blank: "- ".
    EXPECT_EQ(Ask(c.field, print::crSumText), c.otherGroup) << int(c.field);
  }
  // None of them adds to a sum: they answer the accumulation with "A".
  print::ReportGen().CurrentSumLevel = 0;
  for (uint8_t f : fields) EXPECT_EQ(Ask(f, print::crAccumulate), "A") << int(f);
}

TEST_F(ColumnKindsTest, WordLongTimeLetterAndStockItemConditions) {
  SixDigitItems();
  // The mask must be applied before the reset, since the item's upper bound, "999999", is derived
  // from it.
  ResetBounds();
  // The reset's upper bounds reach the record buffer.
  const uint16_t word = r.Word;
  const int32_t longNumber = r.Long, time = r.Time;
  EXPECT_EQ(word, 65535);
  EXPECT_EQ(longNumber, kLongUpperBound);
  EXPECT_EQ(time, kTimeUpperBound);
  EXPECT_EQ(r.Letter, 'Z');
  EXPECT_EQ(r.Item.str(), "999999");
  TColumnBounds* b = CurrentCatalogue()->bounds.data();
  // Item bounds are completed like the values: 12..13 becomes 120000..130000, so 125 (125000) lies
  // inside and 131 (131000) above. A small h fails because its code is higher than that of 'Z'.
  ExpectConditions({
      {"word 0..65535, 65535", [&] { r.Word = 65535; }, fWord, "A"},
      {"word 10..100, 42", [&] { b[fWord].wordFrom = 10, b[fWord].wordTo = 100, r.Word = 42; }, fWord, "A"},
      {"word 10..100, 101", [&] { r.Word = 101; }, fWord, "N"},
      // Longs compare signed: a negative number lies below the reset's 0.
      {"long after the reset, -5", [&] { r.Long = -5; }, fLong, "N"},
      {"long after the reset, 999999999", [&] { r.Long = 999999999; }, fLong, "A"},
      {"long -10..-1, -5", [&] { b[fLong].longFrom = -10, b[fLong].longTo = -1, r.Long = -5; }, fLong, "A"},
      {"time after the reset, 23:59:59", [&] { r.Time = 86399; }, fTime, "A"},
      {"time 08:00..12:00, 07:59:59", [&] { b[fTime].timeFrom = 28800, b[fTime].timeTo = 43200, r.Time = 28799; },
       fTime, "N"},
      {"letter after the reset, H", [&] { r.Letter = 'H'; }, fLetter, "A"},
      {"letter after the reset, none", [&] { r.Letter = 0; }, fLetter, "N"},
      {"letter after the reset, small h", [&] { r.Letter = 'h'; }, fLetter, "N"},
      {"letter D..H, I", [&] { b[fLetter].letterFrom = 'D', b[fLetter].letterTo = 'H', r.Letter = 'I'; }, fLetter, "N"},
      // Item numbers compare in their stored form: "12" is "120000".
      {"item after the reset, 123456", [&] { r.Item = "123456"; }, fItem, "A"},
      {"item 12..13, 12", [&] { b[fItem].textFrom = "12", b[fItem].textTo = "13", r.Item = "12"; }, fItem, "A"},
      {"item 12..13, 125", [&] { r.Item = "125"; }, fItem, "A"},
      {"item 12..13, 131", [&] { r.Item = "131"; }, fItem, "N"},
  });
  // A mask with letter positions: the reset's upper bound lies above every
  // letter of them.
  shell::InstallationRecord().MaskaSklPol = "XX9999";
  // Both steps are needed after a change of mask. With a bound of nines kept from the old mask,
  // "AB1234" would be rejected, since 'A' sorts after '9'.
  stock::ApplyStockItemNumberMask();
  ResetBounds();
  ExpectConditions({{"item after the reset, AB1234", [&] { r.Item = "AB1234"; }, fItem, "A"}});
}

TEST_F(ColumnKindsTest, WordLongTimeLetterAndStockItemSortKeys) {
  SixDigitItems();
  r.Item = "12";
  NormaliseBounds();
  EXPECT_EQ(Ask(fWord, print::crSortKey), recfile::WordKey(42));
  EXPECT_EQ(Ask(fLong, print::crSortKey), recfile::LongKey(-5));
  // Keys compare as strings, so the encoding has to place negative numbers first. Raw two's
  // complement bytes would put -5 after 3.
  EXPECT_LT(Ask(fLong, print::crSortKey), recfile::LongKey(3));
  EXPECT_EQ(Ask(fTime, print::crSortKey), recfile::LongKey(3723));
  EXPECT_EQ(Ask(fLetter, print::crSortKey), "H");
  EXPECT_EQ(Ask(fItem, print::crSortKey), "120000");
  // A figure groups by its key: equal values are one group however written.
  auto groupKey = [&](double value) {
    r.Amount = TReal48(value);
    return Ask(fPerUnit, print::crSortKey);
  };
  EXPECT_EQ(groupKey(1.5), groupKey(1.50));
  // The two differ in the third decimal, which this column's picture still shows, so they must not
  // fall into one group.
  EXPECT_NE(groupKey(1.5), groupKey(1.505));
}

}  // namespace
}  // namespace orb::catalogues
