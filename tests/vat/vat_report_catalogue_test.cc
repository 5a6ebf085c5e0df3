// The report generator's catalogue over the VAT report file: an amount
// condition selects the rows of its closed range, typed bounds are compared
// right-aligned like the stored numbers, a report grouped by the text shows
// the group's label in its column and fill characters in the others, and
// the menu item 295 counts the rows of the period's file without making one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/file.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "print/core/viewer.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/vat/vat_report.h"
#include "shell/main/menu_tree.h"
#include "vat/core/vat_report_catalogue.h"
#include "vat/vat_fixture.h"
#include "print/report_folders.h"

namespace orb::vat::test {
namespace {

class VatReportCatalogueTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    ::orb::print::testing::UseReportFolders(dir.path());
    print::ViewerScreen().Show.Set([](std::string_view) {});
    print::GeneratorAllocateWork();
  }
  void TearDown() override {
    print::EraseSortFile();
    print::DisposeConditionsScreen();
    print::GeneratorFreeWork();
    print::FreeReportGenerator();
    print::ResetReportGenHooks();
    print::ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    CloseVatReportFile();
    TVatTest::TearDown();
  }
  // Rows of the period's file: invoice number, text and R210B.
  static void Rows(std::initializer_list<std::tuple<const char*, const char*, double>> rows) {
    OpenOrCreateVatReportFile();
    TVatReportRecord& row = VatReportFile().Row;
    for (const auto& [number, text, base] : rows) {
      ClearVatReportRow(row);
      row.FAKTURA = number;
      row.POPIS = text;
      row.OBDOBI = "03-05";
      row.Amounts[1] = base;
      ASSERT_TRUE(WriteVatReportRow(row));
    }
  }
  static print::TReportDefinition Definition(std::initializer_list<uint8_t> contents, uint8_t condition,
                                             uint8_t group) {
    print::TReportDefinition d = print::NewReportDefinition(kVatReportSourceCode, 1);
    size_t i = 0;
    for (uint8_t c : contents) d.Lists[print::rlContents][i++] = c;
    d.Lists[print::rlConditions][0] = condition;
    if (group != 0) {
      d.Lists[print::rlSortKey][0] = group;
      d.Lists[print::rlRunningSums][0] = group;
    }
    print::SetReportListCounts(d);
    return d;
  }
  // The job over the open file with the definition, its bounds reset.
  static void Selected(const print::TReportDefinition& d) {
    FillVatReportJob();
    print::ReportGen().CurrentDefinition = d;
    print::ReportJob().SetExtremeLimitsProc();
  }
  static int32_t Sorted() {
    if (!print::SortReportData()) return 0;
    const int32_t n = recfile::UsedRecordCount(print::ReportGen().SortFile);
    print::EraseSortFile();
    return n;
  }
};

TEST_F(VatReportCatalogueTest, AnAmountConditionSelectsItsClosedRange) {
  Rows({{"1", "a", 50}, {"2", "b", 100}, {"3", "c", 150}, {"4", "d", 200}, {"5", "e", 200.01}});
  Selected(Definition({1, 6}, 6, 0));
  TVatReportConditions& c = VatReportConditions();
  c.from.Amounts[1] = 100;
  c.to.Amounts[1] = 200;
  EXPECT_EQ(Sorted(), 3);
  // An invoice number typed as "3" is compared right-aligned in 10.
  Selected(Definition({1, 6}, 1, 0));
  c.fakturaFrom = "2";
  c.fakturaTo = "3";
  EXPECT_EQ(Sorted(), 2);
  // The widest period condition takes every period two-digit years know.
  Selected(Definition({1, 4}, 4, 0));
  TVatReportRecord& row = VatReportFile().Row;
  for (const char* period : {"01-00", "03-26", "12-49"}) {
    row.OBDOBI = period;
    EXPECT_EQ(print::CallColumn(4, print::crTestCondition), "A") << period;
  }
  EXPECT_EQ(VatReportColumnCell(64), 65);  // 370B stands before 360A
  EXPECT_EQ(VatReportColumnCell(66), 59);
  EXPECT_EQ(VatReportColumnCell(86), 95);
  EXPECT_EQ(print::CallColumn(6, print::crHeading).size(), 16u);
}

TEST_F(VatReportCatalogueTest, AGroupSumShowsTheLabelInTheTextColumnOnly) {
  Rows({{"1", "Prodej", 100}, {"2", "Prodej", 200}, {"3", "Zbozi", 50}});
  print::TReportDefinition d = Definition({1, 5, 6}, 0, 5);
  d.Options.SingleSubtotal = 0;
  Selected(d);
  ASSERT_TRUE(print::SortReportData());
  print::PrintReportData();
  std::ifstream in(Native(print::ReportJob().OutputFileName), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const char fill = char(d.Options.SubtotalFill), mark = char(d.Options.MarkChar);
  // The invoice column filled, the text's label with its mark, the sum.
  const std::string sum = std::string(11, fill) + "Prodej" + std::string(24, ' ') + mark;
  EXPECT_NE(text.find(sum), std::string::npos) << text;
  EXPECT_NE(text.find("300,--"), std::string::npos) << text;
}

TEST_F(VatReportCatalogueTest, TheMenuItemCountsThePeriodsRowsWithoutMakingAFile) {
  EXPECT_EQ(shell::VatReportCountHook(), 0);
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(shell::GetVatDataFileName() + ".DAT", e));
  Rows({{"1", "a", 50}, {"2", "b", 100}});
  CloseVatReportFile();
  EXPECT_EQ(shell::VatReportCountHook(), 2);
  SetPeriod("04-05");
  EXPECT_EQ(shell::VatReportCountHook(), 0);
}

}  // namespace
}  // namespace orb::vat::test
