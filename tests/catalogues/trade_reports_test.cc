// The trade-document catalogue over an issued-invoice file pair: the two
// lists' slot orders and report codes, a header report with subtotals per
// customer, a line report grouped by store and item, the computed columns
// and the condition bounds after the reset.
#include "catalogues/core/trade_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/column_kinds.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"

namespace orb::catalogues {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

// Header slots.
enum : uint8_t {
  hInvoice = 3,
  hTotal = 6,
  hVatBase = 10,
  hVat = 12,
  hRate = 16,
  hInterest = 17,
  hOverdue = 23,
  hKurz = 28,
  hForeign = 29,
  hCustomer = 32,
  hIco = 39,
  hRegion = 44,
  hRabat = 45,
  hCount = 59,
  hPayment = 61,
  hEuroCoefficient = 63,
  hEuro = 64,
  hExcise = 69,
  hBilled = 70,
  hDealerName = 71,
  hYear = 73,
};
// Line slots.
enum : uint8_t {
  lInvoice = 3,
  lItem = 40,
  lStore = 43,
  lPrice = 52,
  lMarginTotal = 54,
  lQuantity = 57,
  lRevenue = 58,
  lExcisePerUnit = 63,
  lCount = 74,
  lWeightTotal = 92,
  lEan = 113,
};

class TradeReportsTest : public testing::TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    common::SetWorkingDate(D(20, 3, 2005));
    trade::OpenIssuedInvoiceFiles(Path("FAKTURYH"), Path("FAKTURYR"));
    print::ResetReportGenerator();
  }
  void TearDown() override {
    EndTradeDocumentCatalogue();
    trade::CloseIssuedInvoiceFiles();
    shell::GlobalSettings().Values.erase("FGlobal/OblastJakoCislo");
    common::SetWorkingDate(0);
    TReportRunTest::TearDown();
  }

  static TTradeDocumentHeader Invoice(std::string_view number, std::string_view customer, double total) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.OBDOBI = "03-05";
    h.CISLODBE = customer;
    h.FAKTUKCS = TReal48(total);
    return h;
  }
  struct TLine {
    std::string store, item;
    double quantity, price, purchase;
  };
  void Store(TTradeDocumentHeader h, const std::vector<TLine>& lines = {}) {
    h.POCRADK = uint8_t(lines.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      TDocumentLine l{};
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), int(i + 1));
      l.RCISLOFA = h.CISLOFA.view();
      l.SKLAD = lines[i].store;
      l.SKLPOLOZ = lines[i].item;
      l.FAKTMNOZ = TReal48(lines[i].quantity);
      l.UPRJCENA = TReal48(lines[i].price);
      l.KCS = TReal48(lines[i].quantity * lines[i].price);
      l.NAKUPCEN = TReal48(lines[i].purchase);
      ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
  }
  std::string Run(bool headers, const print::TReportDefinition& d, const std::function<void()>& conditions = {}) {
    BeginTradeDocumentCatalogue(headers);
    headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
    FillTradeDocumentJob(headers, 0, trade::CurrentTradeFiles().Header, trade::CurrentTradeFiles().Lines);
    return Print(d, conditions);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
      out.push_back(text.substr(from, end - from));
    return out;
  }
};

TEST_F(TradeReportsTest, TheTwoListsOfferTheirColumnsInTheirSlots) {
  const std::vector<uint8_t>& header = TradeDocumentHeaderSlots();
  const std::vector<uint8_t>& line = TradeDocumentLineSlots();
  EXPECT_EQ(header.size(), 91u);
  EXPECT_EQ(line.size(), 119u);
  int both = 0;
  for (uint8_t f : header) both += std::count(line.begin(), line.end(), f) > 0;
  EXPECT_EQ(both, 70);
  struct Case {
    const char* heading;
    uint8_t headerSlot, lineSlot;
  } cases[] = {{"OBDOBÍ ", 1, 1}, {"DEN USKU ", 21, 8}, {"Č.ODB. ", 32, 13}, {" KURZ CIZ.MĚNY ", 28, 88}};
  for (const Case& c : cases) {
    BeginTradeDocumentCatalogue(true);
    RegisterTradeDocumentHeaderColumns();
    EXPECT_EQ(print::CallColumn(c.headerSlot, print::crHeading), Utf8ToKamenicky(c.heading)) << c.heading;
    BeginTradeDocumentCatalogue(false);
    RegisterTradeDocumentLineColumns();
    EXPECT_EQ(print::CallColumn(c.lineSlot, print::crHeading), Utf8ToKamenicky(c.heading)) << c.heading;
  }
}

TEST_F(TradeReportsTest, EachKindReportsUnderItsOwnCodes) {
  struct Case {
    uint8_t module, header, line;
  } cases[] = {{11, 12, 11}, {15, 9, 10}, {19, 23, 24}, {23, 17, 18}, {28, 20, 19}, {29, 22, 21},
               {0, 13, 14},  {13, 13, 14}, {24, 13, 14}};
  for (const Case& c : cases) {
    EXPECT_EQ(TradeDocumentReportSource(true, c.module).reportCode, c.header) << int(c.module);
    EXPECT_EQ(TradeDocumentReportSource(false, c.module).reportCode, c.line) << int(c.module);
  }
  EXPECT_EQ(TradeDocumentReportSource(true, 19).title, Utf8ToKamenicky("Vystavené objednávky - hlavičky "));
  for (bool headers : {true, false}) {
    for (uint8_t module : {11, 29, 0}) {
      BeginTradeDocumentCatalogue(headers);
      FillTradeDocumentJob(headers, module, trade::CurrentTradeFiles().Header, trade::CurrentTradeFiles().Lines);
      EXPECT_EQ(print::ReportJob().AccessActionNumber, headers ? 67 : 68);
      EXPECT_EQ(print::ReportJob().AccumulatorSize, 429);
    }
  }
}

// Four invoices of two customers, a subtotal per customer: the sums of the
// amounts and the means of RABAT and KURZ CIZ.MĚNY over the customer's rows.
TEST_F(TradeReportsTest, AHeaderReportWithASubtotalPerCustomer) {
  auto invoice = [](std::string_view number, std::string_view customer, double total, double vat, double rabat,
                    double rate) {
    TTradeDocumentHeader h = Invoice(number, customer, total);
    h.DPH_23PR = TReal48(vat);
    h.PRIRAZKA = TReal48(rabat);
    h.KURZ = TReal48(rate);
    return h;
  };
  Store(invoice("1", "100", 121.00, 21.00, 10, 25));
  Store(invoice("2", "100", 242.00, 42.00, 20, 24));
  Store(invoice("3", "200", 60.50, 10.50, 5, 0));
  Store(invoice("4", "100", 1210.00, 210.00, 0, 26));
  print::TReportDefinition d =
      Definition(13, {hCustomer, hInvoice, hTotal, hVat, hRabat, hKurz, hCount}, {hCustomer, hInvoice}, {hCustomer});
  const std::vector<std::string> lines = Lines(Run(true, d));
  // Customer 100: 1573.00, VAT 273.00, rabat (10 + 20 + 0) / 3, rate
  // (25 + 24 + 26) / 3; customer 200 has one row and so no subtotal.
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[5].find(" 100#"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 1573.00 "), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 273.00 "), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 273.00  10.00"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find("p25.00000000"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 3 "), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6].substr(0, 7), "   200 ");
  // The total: 1633.50 and 283.50; the mean rate over four rows 18.75.
  EXPECT_NE(lines[7].find(" 1633.50 "), std::string::npos) << lines[7];
  EXPECT_NE(lines[7].find(" 283.50 "), std::string::npos) << lines[7];
  EXPECT_NE(lines[7].find("p18.75000000"), std::string::npos) << lines[7];
  // With subtotals of single rows the customer of one row gets one too; the
  // first row never closes an empty group before it.
  d.Options.SingleSubtotal = 1;
  const std::vector<std::string> single = Lines(Run(true, d));
  ASSERT_EQ(single.size(), 10u) << ::testing::PrintToString(single);
  EXPECT_NE(single[7].find(" 200#"), std::string::npos) << single[7];
  EXPECT_NE(single[2].find("      1 "), std::string::npos) << single[2];
}

TEST_F(TradeReportsTest, ALineReportGroupedByStoreAndItem) {
  Store(Invoice("5", "100", 0), {{"1", "A", 3, 12.50, 10}, {"1", "A", 1, 13.50, 10}, {"1", "B", 0, 9, 0}});
  Store(Invoice("6", "100", 0), {});
  print::TReportDefinition d =
      Definition(14, {lStore, lItem, lQuantity, lRevenue, lMarginTotal, lPrice}, {lStore, lItem}, {lStore, lItem});
  d.Options.SingleSubtotal = 1;
  const std::vector<std::string> lines = Lines(Run(false, d));
  // Three rows of the three lines (none of the document without lines),
  // item A: 4 pieces, 51.00, margin 2.50 × 3 + 3.50; price 51.00 / 4.
  ASSERT_GE(lines.size(), 6u) << ::testing::PrintToString(lines);
  const std::string joined = ::testing::PrintToString(lines);
  int rows = 0;
  for (const std::string& l : lines) rows += l.rfind("    1 ", 0) == 0;
  EXPECT_EQ(rows, 3) << joined;
  EXPECT_NE(joined.find(" 51.00 "), std::string::npos) << joined;
  EXPECT_NE(joined.find(" 11.00 "), std::string::npos) << joined;
  EXPECT_NE(joined.find("12.75"), std::string::npos) << joined;
  // Item B's group of quantity 0 has the price 0.00.
  EXPECT_NE(joined.find("B--------- 0.00 --------- 0.00 --------- 0.00 -------- p0.00 "), std::string::npos) << joined;
}

TEST_F(TradeReportsTest, ComputedColumns) {
  BeginTradeDocumentCatalogue(true);
  RegisterTradeDocumentHeaderColumns();
  TTradeDocumentHeader& h = TradeCatalogueHeader();
  auto text = [](uint8_t slot) { return common::TrimText(print::CallColumn(slot, print::crText)); };
  h = Invoice("1", "100", 1331.00);
  h.SUMATRZEB = TReal48(1210.00);
  h.KURZ = TReal48(24.2);
  EXPECT_EQ(text(hForeign), "50.00");
  h = Invoice("1", "100", 1000.00);
  h.DENSPLAT = D(10, 3, 2005);
  h.PENALEPR = TReal48(0.05);
  EXPECT_EQ(text(hOverdue), "10");
  EXPECT_EQ(text(hInterest), "5.00");
  h.FORMAUHR = 4;
  EXPECT_EQ(text(hPayment), "H");
  EXPECT_EQ(text(hYear), "2005");
  // The dealer's name from the workers' names; blanks for an unknown one.
  SetTradeDealerNames([](std::string_view number) { return number == "7" ? std::string("Novak") : std::string(); });
  h.CISDEALER = "7";
  EXPECT_EQ(print::CallColumn(hDealerName, print::crText), "Novak" + std::string(16, ' '));
  h.CISDEALER = "8";
  EXPECT_EQ(print::CallColumn(hDealerName, print::crText), std::string(21, ' '));
  SetTradeDealerNames({});
  // Line columns in a header report read no line.
  ResetTradeDocumentConditions();
  EXPECT_EQ(text(hExcise), "0.000");
  EXPECT_EQ(text(hBilled).find_first_not_of("0.,"), std::string::npos) << text(hBilled);
  BeginTradeDocumentCatalogue(false);
  RegisterTradeDocumentLineColumns();
  TradeCatalogueLine().FAKTMNOZ = TReal48(3.0);
  EXPECT_EQ(common::TrimText(print::CallColumn(lWeightTotal, print::crText)), "0.0000");
}

TEST_F(TradeReportsTest, ConditionBoundsAfterTheReset) {
  for (int d = 1; d <= 3; ++d) Store(Invoice(d == 1 ? "17" : d == 2 ? "3" : "200", "100", 1));
  auto invoices = [&](const std::function<void()>& conditions, uint8_t slot) {
    const std::vector<std::string> lines = Lines(Run(true, Definition(13, {hInvoice}, {slot}, {}, {slot}), conditions));
    std::vector<std::string> numbers;
    for (size_t i = 2; i + 2 < lines.size(); ++i) numbers.push_back(common::TrimText(lines[i]));
    return numbers;
  };
  TColumnBounds* b = nullptr;
  EXPECT_EQ(invoices(
                [&] {
                  b = &CurrentCatalogue()->bounds[2];
                  b->textFrom = "5";
                  b->textTo = "120";
                },
                hInvoice),
            (std::vector<std::string>{"17"}));
  // The reset bounds.
  BeginTradeDocumentCatalogue(true);
  ResetTradeDocumentConditions();
  NormaliseTradeDocumentConditions();
  const TCatalogue& cat = *CurrentCatalogue();
  EXPECT_EQ(cat.bounds[0].textFrom, "0105");
  EXPECT_EQ(cat.bounds[0].textTo, "1205");
  EXPECT_EQ(cat.bounds[17].dateTo, 876581);
  EXPECT_EQ(cat.bounds[116].textFrom, "1990");
  EXPECT_EQ(cat.bounds[116].textTo, "2990");
  EXPECT_EQ(cat.bounds[60].textFrom, "A");
  EXPECT_EQ(cat.bounds[60].textTo, "Z");
  EXPECT_EQ(cat.bounds[102].realTo.ToDouble(), 0.0);
  TradeCatalogueHeader().ICOODBER = "123";
  NormaliseTradeDocumentConditions();
  EXPECT_EQ(TradeCatalogueHeader().ICOODBER.str(), "00000123");
  // Regions as texts or as numbers.
  for (const char* on : {"0", "1"}) {
    shell::GlobalSettings().Values["FGlobal/OblastJakoCislo"] = on;
    BeginTradeDocumentCatalogue(true);
    RegisterTradeDocumentHeaderColumns();
    ResetTradeDocumentConditions();
    std::vector<std::string> keys;
    for (const char* region : {"12", "3"}) {
      TradeCatalogueHeader().OBLAST = region;
      NormaliseTradeDocumentConditions();
      keys.push_back(print::CallColumn(hRegion, print::crSortKey));
    }
    EXPECT_EQ(keys[0] < keys[1], std::string(on) == "0") << on;
  }
}

TEST_F(TradeReportsTest, ExcisePerUnitGroupsByItsFigure) {
  BeginTradeDocumentCatalogue(false);
  RegisterTradeDocumentLineColumns();
  auto key = [](double excise) {
    TradeCatalogueLine().SPOTRDAN = TReal48(excise);
    return print::CallColumn(lExcisePerUnit, print::crText);
  };
  EXPECT_EQ(key(1.5), key(1.50));
  EXPECT_NE(key(1.5), key(1.505));
}

}  // namespace
}  // namespace orb::catalogues
