// The report "Prodej zásob" over a unit's movement files: the lines with a
// sale price of the chosen months, by period, by store and period with the
// store subtotals, and by customer in the order of the margin, where equal
// margins of two customers are both listed.
#include "stock/reports/sales_report.h"

#include <fstream>

#include "common/periods.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "print/core/report_output.h"
#include "platform/file.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class SalesReportTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    print::ResetReportOutput();
  }
  void TearDown() override {
    print::ResetReportOutput();
    TStockFilesTest::TearDown();
  }
  // A document of the period with one line of the store, the customer, the
  // stock value, the quantity and the sale price.
  void Sale(int number, std::string_view period, std::string_view store, std::string_view customer, double value,
            double quantity, double price) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(number);
    h.OBDOBI = period;
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    TStockMovementLine l = Line(number, 2, quantity, value);
    l.SKLAD = store;
    l.CISPARTNER = customer;
    l.REALIZCENA = price;
    NormalizeMovementLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l)));
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::ifstream in(platform::NativeFileName(StockSalesReportName()), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      print::StripPrintCodes(line);
      rows.push_back(KamenickyToUtf8(line));
    }
    return rows;
  }
};

TEST_F(SalesReportTest, ByPeriodOnlyTheChosenMonthsAndLinesWithASalePrice) {
  Sale(1, "02-24", "1", "1", 10, 1, 20);
  Sale(2, "03-24", "1", "1", 10, 1, 20);
  Sale(3, "03-24", "1", "2", 5, 2, 4);
  Sale(4, "05-24", "1", "1", 10, 1, 0);  // no sale price
  Sale(5, "06-24", "1", "1", 10, 1, 20);
  ASSERT_TRUE(WriteStockSalesReport(0, 3, 5));
  const auto rows = Rows();
  std::vector<std::string> found;
  for (const auto& r : rows)
    if (r.rfind("2024-", 0) == 0 || r.rfind("CELKEM", 0) == 0) found.push_back(r);
  ASSERT_EQ(found.size(), 2u);
  // Stock 15.00, sale 28.00, margin 13.00 (whole amounts print "--").
  EXPECT_EQ(found[0].substr(0, 9), "2024-03  ");
  EXPECT_NE(found[0].find("15,--             28,--             13,--"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("15,--             28,--             13,--"), std::string::npos) << found[1];
}

TEST_F(SalesReportTest, ByStoreAndPeriodEachStoreEndsWithItsSubtotal) {
  Sale(1, "03-24", "1", "1", 10, 1, 20);
  Sale(2, "04-24", "1", "1", 10, 1, 30);
  Sale(3, "03-24", "2", "1", 5, 1, 6);
  ASSERT_TRUE(WriteStockSalesReport(1, 1, 12));
  const auto rows = Rows();
  std::vector<std::string> keys;
  for (const auto& r : rows)
    if (r.size() > 15 && (r.rfind("CELKEM", 0) == 0 || (r.rfind("    ", 0) == 0 && r[4] != ' ')))
      keys.push_back(r.substr(0, 15));
  EXPECT_EQ(keys, (std::vector<std::string>{"    1   2024-03", "    1   2024-04", "    1 => CELKEM", "    2   2024-03",
                                            "    2 => CELKEM", "CELKEM         "}))
      << ::testing::PrintToString(rows);
  // An empty line between the stores.
  const auto subtotal =
      std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("    1 => CELKEM", 0) == 0; });
  ASSERT_NE(subtotal, rows.end());
  EXPECT_EQ(*(subtotal + 1), "");
}

TEST_F(SalesReportTest, ByMarginTheGreatestFirstAndEqualMarginsAreAllListed) {
  Sale(1, "03-24", "1", "1", 10, 1, 20);  // margin 10
  Sale(2, "03-24", "1", "2", 10, 1, 50);  // margin 40
  Sale(3, "03-24", "1", "3", 20, 1, 30);  // margin 10
  ASSERT_TRUE(WriteStockSalesReport(3, 1, 12));
  const auto rows = Rows();
  std::vector<std::string> customers;
  for (const auto& r : rows)
    if (r.rfind("     ", 0) == 0 && r.find(',') != std::string::npos)
      customers.push_back(common::TrimText(r.substr(0, 9)));
  EXPECT_EQ(customers, (std::vector<std::string>{"2", "1", "3"})) << ::testing::PrintToString(rows);
  // The total holds all three.
  const auto total =
      std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("CELKEM", 0) == 0; });
  ASSERT_NE(total, rows.end());
  EXPECT_NE(total->find("40,--            100,--             60,--"), std::string::npos) << *total;
  EXPECT_EQ(StockSalesReportVariant("prodejpodleodberatelu_hodnotamarze"), 3);
  EXPECT_EQ(StockSalesReportVariant("Jiny"), -1);
}

// The customer rows name the customer of the number, not the supplier of
// the same number: the report opens the customer file itself.
TEST_F(SalesReportTest, ByCustomerEachCustomerIsNamedFromTheCustomerFile) {
  ASSERT_TRUE(partners::OpenSupplierFile());
  partners::TSupplierRecord supplier{};
  supplier.CisDoda = "1";
  supplier.NazDoda1 = "Dodavatel Jedna";
  partners::NormalizeSupplierRecord(supplier);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&supplier)));
  ASSERT_TRUE(partners::OpenCustomerFile());
  partners::TCustomerRecord customer{};
  customer.CislOdbe = "1";
  customer.NazOdbe1 = "Odberatel Jedna";
  customer.Adresa1 = "Dlouha 1";
  customer.Adresa2 = "Brno";
  partners::NormalizeCustomerRecord(customer);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&customer)));
  partners::CloseCustomerFile();
  Sale(1, "03-24", "1", "1", 10, 1, 20);
  ASSERT_TRUE(WriteStockSalesReport(2, 1, 12));
  partners::CloseSupplierFile();
  const auto rows = Rows();
  const auto named =
      std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("     1    ", 0) == 0; });
  ASSERT_NE(named, rows.end()) << ::testing::PrintToString(rows);
  EXPECT_EQ(named->substr(0, 41), "     1    Odberatel Jedna, Dlouha 1, Brno") << *named;
  for (const std::string& r : rows) EXPECT_EQ(r.find("Dodavatel"), std::string::npos) << r;
  EXPECT_FALSE(partners::IsCustomerFileOpen()) << "the run closes the file it opened";
}

}  // namespace
}  // namespace orb::stock::test
