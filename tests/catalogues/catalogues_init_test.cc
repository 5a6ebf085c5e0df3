// The catalogues' start-up: the received-invoice print forms of output
// kinds 4 and 5 run the header or the line report over the marked
// invoices; another module's form keeps the generator's notice; the
// definition exchange offers the two received-invoice sources.
#include "catalogues/screens/catalogues_init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogues/core/column_kinds.h"
#include "catalogues/core/received_invoices.h"
#include "print/core/print_choice.h"
#include "print/core/report_gen.h"
#include "catalogues/catalogues_fixture.h"
#include "print/screens/report_def_list.h"

namespace orb::catalogues {
namespace {

class CataloguesInitTest : public testing::TCataloguesTest {
 protected:
  void SetUp() override {
    TCataloguesTest::SetUp();
    print::ClearReportCatalogues();
    InitCatalogues();
    print::TReportGenHooks& h = print::ReportGenHooks();
    // The definition list: what the running catalogue offers, then leave.
    h.DefinitionList.Set([this](std::string_view title) {
      listed.push_back({print::ReportGen().ReportSourceCode, print::ReportJob().AccessActionNumber,
                        print::ReportGenHooks().MarkedRecords(), std::string(title)});
      return false;
    });
  }
  void TearDown() override {
    print::ResetPrintChoiceState();
    print::ClearReportCatalogues();
    EndCatalogue();
    TCataloguesTest::TearDown();
  }
  struct TListed {
    uint8_t code;
    uint16_t command;
    std::vector<int32_t> marks;
    std::string title;
  };
  std::vector<TListed> listed;
};

TEST_F(CataloguesInitTest, ReceivedInvoiceFormsRunTheirReportAndOtherFormsGetTheNotice) {
  ASSERT_TRUE(RunFormReportGenerator(print::okGenHeaders, "/data/FRM/prn-dofa.f02"));
  ASSERT_TRUE(print::ReportGeneratorHook(print::okGenLines, "PRN-DOFA.F01"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].code, kReceivedHeaderReportCode);
  EXPECT_EQ(listed[0].command, kReceivedHeaderCommand);
  EXPECT_EQ(listed[0].title, std::string(" Přijaté faktury "_kam));
  EXPECT_EQ(listed[1].code, kReceivedLineReportCode);
  EXPECT_EQ(listed[1].command, kReceivedLineCommand);
  EXPECT_EQ(CurrentCatalogue(), nullptr) << "the work area lives for one launcher call";

  EXPECT_FALSE(print::ReportGeneratorHook(print::okGenHeaders, "PRN-BANK.F01"));
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), std::string("Generátor sestav není v této verzi programu k dispozici."_kam));
}

TEST_F(CataloguesInitTest, TheGeneratorTakesTheMarksOfTheRunningCatalogue) {
  EXPECT_TRUE(print::ReportGenHooks().MarkedRecords().empty()) << "no catalogue runs";
  RunReceivedInvoiceReport(true, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines,
                           [] { return std::vector<int32_t>{4, 2}; });
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].marks, (std::vector<int32_t>{4, 2}));
}

TEST_F(CataloguesInitTest, TheExchangeOffersBothReceivedInvoiceSources) {
  const std::vector<print::TReportCatalogue>& c = print::ReportCatalogues();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].name, std::string("Došlé Fa hlavičky"_kam));
  EXPECT_EQ(c[1].name, std::string("Došlé Fa řádky"_kam));
  print::ResetReportGenerator();
  c[1].registerColumns();
  // A new definition measures its columns over the buffers' upper bounds.
  EXPECT_EQ(print::CallColumn(2, print::crSortKey), "9999999999");
  EXPECT_EQ(print::CallColumn(45, print::crHeading), "P ");
  EXPECT_EQ(print::CallColumn(46, print::crHeading), "");
  print::FreeReportGenerator();
}

}  // namespace
}  // namespace orb::catalogues
