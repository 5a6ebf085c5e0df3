// The report columns of the price list: the 21 headings, values and sort
// keys, the condition bounds and their stored form, the groups with their
// first-35-character keys, and group lines that show the average.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "partners/core/price_list.h"
#include "partners/core/price_list_columns.h"
#include "partners_fixture.h"
#include "print/core/report_gen.h"
#include "recfile/key_encoders.h"

namespace orb::partners::test {
namespace {

class PriceListColumnsTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    PreparePriceListReport(area, nullptr);
    print::AllocateAccumulators();
  }
  void TearDown() override {
    print::FreeAccumulators();
    FinishPriceListReport();
    TPartnersTest::TearDown();
  }
  void Use(std::string_view number, std::string_view unit, double base, std::string_view description = "") {
    TPriceListRecord& r = PriceList().Record;
    r = TPriceListRecord{};
    r.CisCenik = number;
    r.Jednotka = unit;
    r.JednCena = base;
    r.OdbytovaPr = 10;
    r.ProcentoDa = 21;
    r.Specifikac = description;
    r.UcetTrzeb = "604";
    NormalizePriceListRecord(r);
  }
  TPriceListReportArea area;
};

TEST_F(PriceListColumnsTest, HeadingsValuesAndSortKeys) {
  std::string headings;
  for (int slot = 1; slot <= kPriceListColumns; ++slot) headings += print::CallColumn(uint8_t(slot), print::crHeading);
  EXPECT_EQ(headings, std::string("Č.POL. NÁZEV POLOŽKY CENÍKU FAKTURACE      POPIS POLOŽKY CENÍKU FAKTURACE      "
                                  "SKLADOVÁ POLOŽ. C.SAZEBNÍK JEDN  ZÁKLADNÍ CENA PŘIRÁŽ % PŘIRÁ KČ CELK.PŘIR Kč"
                                  " PRODEJNÍ CENA      CENA sDPH DPH%    DPH v Kč SPOTŘE.DAŇ  POZ STRJ VYKO POZEM "
                                  "STŘED ÚČET   "_kam));
  Use("7", "ks", 100);
  EXPECT_EQ(print::CallColumn(1, print::crText), "     7 ");
  EXPECT_EQ(print::CallColumn(7, print::crText), "        100.00 ");
  EXPECT_EQ(print::CallColumn(11, print::crText), "        110.00 ");
  EXPECT_EQ(print::CallColumn(12, print::crText), "        133.10 ");
  EXPECT_EQ(print::CallColumn(14, print::crText), "      23.10 ");
  EXPECT_EQ(print::CallColumn(21, print::crText), "604000 ");
  EXPECT_EQ(print::CallColumn(1, print::crAccumulate), "A");
  EXPECT_EQ(print::CallColumn(2, print::crDescription), std::string("Název položky ceníku"_kam));
  EXPECT_EQ(print::CallColumn(11, print::crSortKey), recfile::RealKey(110.0));
  for (int slot = 1; slot <= kPriceListColumns; ++slot) {
    EXPECT_EQ(print::CallColumn(uint8_t(slot), print::crText).size(),
              print::CallColumn(uint8_t(slot), print::crHeading).size())
        << slot;
  }
}

TEST_F(PriceListColumnsTest, ConditionsInTheirStoredForm) {
  Use("7", "ks", 100);
  for (int slot = 1; slot <= kPriceListColumns; ++slot)
    EXPECT_EQ(print::CallColumn(uint8_t(slot), print::crTestCondition), "A") << slot;
  EXPECT_EQ(area.Upper[2], std::string(35, char(254)));
  // An account bound of "5" stands for 500000, below and above alike.
  area.Lower[21] = "5";
  EXPECT_EQ(print::CallColumn(21, print::crTestCondition), "A");
  area.Upper[21] = "5";
  EXPECT_EQ(print::CallColumn(21, print::crTestCondition), "N");
  NormalizePriceListConditions(area);
  EXPECT_EQ(area.Lower[21], "500000");
  EXPECT_EQ(area.Upper[21], "500000");
  area.LowerReal[11] = 110.01;
  EXPECT_EQ(print::CallColumn(11, print::crTestCondition), "N");
  area.Lower[1] = "8";
  EXPECT_EQ(print::CallColumn(1, print::crTestCondition), "N");
}

TEST_F(PriceListColumnsTest, GroupsAndTheAverageOfTheirRecords) {
  std::vector<std::string> lines;
  print::ReportJob().SumLineProc = [&] {
    lines.push_back(std::to_string(print::ReportGen().CurrentSumLevel) + ":" + print::CallColumn(7, print::crSumText));
  };
  print::TReportJob& job = print::ReportJob();
  const std::string shared(35, 'a');
  struct TRow {
    const char* unit;
    double base;
    std::string description;
  };
  const TRow rows[] = {{"ks", 100, shared + "x"}, {"ks", 200, shared + "y"}, {"m", 50, "b"}};
  for (const TRow& row : rows) {
    Use("1", row.unit, row.base, row.description);
    ++job.RecordsDone;
    print::ReportGen().CurrentSumLevel = 0;
    print::CallColumn(7, print::crAccumulate);
    print::CallColumn(6, print::crGroupStep);
    print::CallColumn(3, print::crGroupStep);
  }
  // The unit group "ks" closed with its two records: their average.
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 2), "6:");
  EXPECT_THAT(lines[0], HasSubstr("150.00"));
  // The descriptions share their first 35 characters: one group of two.
  const auto& description = *reinterpret_cast<TPriceListGroupTotals*>(print::ReportGen().LevelAccumulators[3].get());
  EXPECT_EQ(description.Records, 1);  // the third record opened a new one
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 2), "3:");
  EXPECT_THAT(lines[1], HasSubstr("150.00"));
  // The total: the sum over the records the job reported.
  print::ReportGen().CurrentSumLevel = 0;
  EXPECT_THAT(print::CallColumn(7, print::crSumText), HasSubstr("116.67"));
  // A text column's group line carries its key only on its own level.
  print::ReportGen().CurrentSumLevel = 6;
  EXPECT_THAT(print::CallColumn(6, print::crSumText), HasSubstr("m"));
  EXPECT_EQ(print::CallColumn(1, print::crSumText).size(), 7u);
}

}  // namespace
}  // namespace orb::partners::test
