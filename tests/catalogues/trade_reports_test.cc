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
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/stock_services.h"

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
  hType = 41,
  hGroup = 42,
  hRoute = 43,
  hRegion = 44,
  hRabat = 45,
  hCount = 59,
  hPayment = 61,
  hEuroCoefficient = 63,
  hEuro = 64,
  hExcise = 69,
  hBilled = 70,
  hDealerName = 71,
  hStation = 72,
  hYear = 73,
  hDaysDue = 75,
  hCreated = 81,
  hCreatedAt = 82,
  hIssued = 20,
  hPeriod = 1,
};
// Line slots.
enum : uint8_t {
  lInvoice = 3,
  lCustomer = 13,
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
    trade::ResetStockServices();
    shell::ResetInstallationState();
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
    double excisePerUnit = 0;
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
      l.SPOTRDAN = TReal48(lines[i].excisePerUnit);
      ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
  }
  std::string Run(bool headers, const print::TReportDefinition& d, const std::function<void()>& conditions = {},
                  uint8_t moduleCode = 0) {
    BeginTradeDocumentCatalogue(headers);
    headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
    FillTradeDocumentJob(headers, moduleCode, trade::CurrentTradeFiles().Header, trade::CurrentTradeFiles().Lines);
    return Print(d, conditions);
  }
  // The catalogue of a list with its columns registered and the group
  // records of a definition allocated, for asking single columns.
  static void AskColumnsOf(bool headers) {
    BeginTradeDocumentCatalogue(headers);
    headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
    print::ReportGen().CurrentDefinition = Definition(headers ? 13 : 14, {});
    print::ReportGen().CurrentDefinition.Options.SubtotalFill = '-';
    print::ReportGen().CurrentDefinition.Options.MarkChar = '#';
    print::ReportJob().AccumulatorSize = kTradeDocumentGroupRecordSize;
    print::AllocateAccumulators();
  }
  // Stock item numbers shown through a mask of six characters.
  static void SixCharacterItems() {
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.MaskaSklPol = "XXXXXX";
    stock::ApplyStockItemNumberMask(ins);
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
  SixCharacterItems();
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
  // Item B's group of quantity 0 has the price 0.00; the subtotal shows the
  // item through the mask as its rows do.
  EXPECT_NE(joined.find("    1 B00000 "), std::string::npos) << joined;
  EXPECT_NE(joined.find("------B00000#--------- 0.00 --------- 0.00 --------- 0.00 -------- p0.00 "), std::string::npos)
      << joined;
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
  EXPECT_EQ(cat.bounds[116].wordFrom, 1990);
  EXPECT_EQ(cat.bounds[116].wordTo, 2990);
  EXPECT_EQ(cat.bounds[60].letterFrom, 'A');
  EXPECT_EQ(cat.bounds[60].letterTo, 'Z');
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

TEST_F(TradeReportsTest, ADefinitionOfOneKindIsOfferedForThatKindOnly) {
  // The definition list of a source shows the definitions whose keys begin
  // with its report code: fourteen sources, fourteen distinct prefixes.
  std::vector<std::string> prefixes;
  for (uint8_t module : {11, 15, 19, 23, 28, 29, 0})
    for (bool headers : {true, false})
      prefixes.push_back(print::ReportDefinitionKey(TradeDocumentReportSource(headers, module).reportCode, 1).substr(0, 2));
  std::sort(prefixes.begin(), prefixes.end());
  EXPECT_EQ(std::unique(prefixes.begin(), prefixes.end()), prefixes.end()) << ::testing::PrintToString(prefixes);
  EXPECT_EQ(prefixes.size(), TradeDocumentReportCodes().size());
}

// Three invoices of one customer and one of another: the subtotal of the
// customer of three shows the means of the rate, the euro coefficient, the
// penalty percentage and the days overdue over its rows.
TEST_F(TradeReportsTest, AHeaderSubtotalAveragesRatesPercentagesAndDaysOverdue) {
  auto invoice = [](std::string_view number, std::string_view customer, double coefficient, double percent,
                    int overdue) {
    TTradeDocumentHeader h = Invoice(number, customer, 100.00);
    h.KOEFEURO = TReal48(coefficient);
    h.PENALEPR = TReal48(percent);
    h.DENSPLAT = D(20, 3, 2005) - overdue;
    return h;
  };
  Store(invoice("1", "100", 30.5, 0.05, 10));
  Store(invoice("2", "100", 30.0, 0.10, 20));
  Store(invoice("3", "200", 29.0, 0.20, 40));
  Store(invoice("4", "100", 31.0, 0.15, 30));
  const std::vector<std::string> lines = Lines(
      Run(true, Definition(13, {hCustomer, hEuroCoefficient, hRate, hOverdue}, {hCustomer, hInvoice}, {hCustomer})));
  // Customer 100: (30.5 + 30 + 31) / 3 = 30.5, (0.05 + 0.10 + 0.15) / 3 =
  // 0.1, (10 + 20 + 30) / 3 = 20; all four: 30.125, 0.125, 25.
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[5], "-- 100#- p30.50000000  0.100 - p20 ") << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[7], "======== p30.12500000  0.125 = p25 ") << ::testing::PrintToString(lines);
}

TEST_F(TradeReportsTest, AnAverageOverNoRowsIsZero) {
  AskColumnsOf(true);
  print::ReportGen().CurrentSumLevel = 0;
  print::ReportJob().RecordsTotal = 0;
  EXPECT_EQ(common::TrimText(print::CallColumn(hRabat, print::crSumText)), "p0.00");
  EXPECT_EQ(print::CallColumn(hKurz, print::crSumText), "== p0.00000000 ");
}

// A line report over a delivery note of three lines: a row per line, each
// with the document's columns; the document without lines has none.
TEST_F(TradeReportsTest, ALineReportRepeatsTheDocumentOnEveryLine) {
  Store(Invoice("5", "100", 0), {{"1", "A", 1, 1, 0}, {"2", "B", 1, 1, 0}, {"3", "C", 1, 1, 0}});
  Store(Invoice("6", "200", 0), {});
  const std::vector<std::string> lines =
      Lines(Run(false, Definition(11, {lInvoice, lCustomer, lStore}, {lInvoice, lStore}), {}, 11));
  ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[2], "         5    100     1 ");
  EXPECT_EQ(lines[3], "         5    100     2 ");
  EXPECT_EQ(lines[4], "         5    100     3 ");
}

// The conditions of the reset and of entered bounds over three invoices
// that differ in every conditioned column; each case names the column it
// conditions and sorts by, and the invoices the report then lists.
TEST_F(TradeReportsTest, ConditionsSelectAndSortTheirDocuments) {
  auto invoice = [](std::string_view number, std::string_view region, std::string_view ico, std::string_view period,
                    uint8_t paymentForm, double euro, common::TDayNumber issued) {
    TTradeDocumentHeader h = Invoice(number, "100", 1);
    h.OBLAST = region;
    h.ICOODBER = ico;
    h.OBDOBI = period;
    h.FORMAUHR = paymentForm;
    h.HODNEURO = TReal48(euro);
    h.DENODESL = issued;
    return h;
  };
  Store(invoice("17", "12", "123", "03-05", 4, 0, D(1, 3, 2005)));
  Store(invoice("3", "3", "00000123", "12-04", 0, 0, common::kLastDayNumber));
  Store(invoice("200", "5", "124", "01-89", 9, 5, D(2, 3, 2005)));
  auto bounds = [](uint8_t field) -> TColumnBounds& { return CurrentCatalogue()->bounds[field]; };
  struct Case {
    const char* what;
    uint8_t slot;
    std::function<void()> conditions;
    std::vector<std::string> invoices;
    const char* regionAsNumber = "0";
  } cases[] = {
      {"invoice 5 to 120, right-aligned", hInvoice, [&] { bounds(2).textFrom = "5", bounds(2).textTo = "120"; },
       {"17"}},
      {"IČ 123 is 00000123", hIco, [&] { bounds(38).textFrom = "123", bounds(38).textTo = "123"; }, {"3", "17"}},
      {"euro value untouched: 0 only", hEuro, {}, {"3", "17"}},
      {"period: the working date's year", hPeriod, {}, {"17"}},
      {"issue date up to 31.12.3999", hIssued, {}, {"17", "200", "3"}},
      {"year 1990 to 2990", hYear, {}, {"3", "17"}},
      {"payment form A to Z", hPayment, {}, {"17", "3"}},
      {"payment form I to Z", hPayment, [&] { bounds(60).letterFrom = 'I'; }, {"3"}},
      {"regions as texts", hRegion, {}, {"17", "3", "200"}},
      {"regions as numbers", hRegion, {}, {"3", "200", "17"}, "1"},
  };
  for (const Case& c : cases) {
    shell::GlobalSettings().Values["FGlobal/OblastJakoCislo"] = c.regionAsNumber;
    const std::vector<std::string> lines =
        Lines(Run(true, Definition(13, {hInvoice}, {c.slot, hInvoice}, {}, {c.slot}), c.conditions));
    std::vector<std::string> numbers;
    for (size_t i = 2; i + 2 < lines.size(); ++i) numbers.push_back(common::TrimText(lines[i]));
    EXPECT_EQ(numbers, c.invoices) << c.what << ": " << ::testing::PrintToString(lines);
  }
}

TEST_F(TradeReportsTest, WholeNumbersTimesAndLettersInTheirWidths) {
  AskColumnsOf(true);
  TTradeDocumentHeader& h = TradeCatalogueHeader();
  h = Invoice("1", "100", 0);
  h.TYPODBER = 7;
  h.KODMISTA = 65535;
  h.TRASA = 12;
  h.SMLUVSPLAT = -3;
  h.PUVOD = 5;
  h.FORMAUHR = 9;
  h.DATVZNIKU = D(1, 3, 2005);
  h.CASVZNIKU = 3723;
  struct Case {
    uint8_t slot;
    std::string text;
  } cases[] = {
      {hType, "  7 "},       {hGroup, "65535 "},      {hRoute, "   12 "},
      {hDaysDue, "       -3 "}, {hStation, " 5 "},   {hYear, "2005 "},
      {hPayment, "  "},      {hCreated, "01.03.2005 "}, {hCreatedAt, "01:02:03 "},
  };
  for (const Case& c : cases) EXPECT_EQ(print::CallColumn(c.slot, print::crText), c.text) << int(c.slot);
}

// Documents grouped by their route: the subtotal of a route shows it, the
// routes' other columns and the days due (which open no group) the fill.
TEST_F(TradeReportsTest, ARouteSubtotalShowsTheRoute) {
  for (const char* number : {"1", "2", "3"}) {
    TTradeDocumentHeader h = Invoice(number, "100", 10);
    h.TRASA = number[0] == '3' ? 3 : 12;
    h.SMLUVSPLAT = 14;
    Store(h);
  }
  print::TReportDefinition d = Definition(13, {hRoute, hDaysDue, hTotal}, {hRoute, hInvoice}, {hRoute});
  d.Options.SingleSubtotal = 1;
  const std::vector<std::string> lines = Lines(Run(true, d));
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[3], "--- 3#------------------ 10.00 ") << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[6], "-- 12#------------------ 20.00 ") << ::testing::PrintToString(lines);
}

TEST_F(TradeReportsTest, ExcisePerUnitSubtotalsByItsFigure) {
  Store(Invoice("5", "100", 0),
        {{"1", "A", 1, 1, 0, 1.5}, {"1", "A", 2, 1, 0, 1.50}, {"1", "A", 4, 1, 0, 1.505}});
  print::TReportDefinition d = Definition(14, {lExcisePerUnit, lQuantity}, {lExcisePerUnit}, {lExcisePerUnit});
  d.Options.SingleSubtotal = 1;
  const std::vector<std::string> lines = Lines(Run(false, d));
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[4].find("1.500#"), std::string::npos) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[6].find("1.505#"), std::string::npos) << ::testing::PrintToString(lines);
}

// A line without an EAN of its own shows its stock item's, but is tested
// and grouped by its own empty one.
TEST_F(TradeReportsTest, ALineWithoutAnEanShowsItsItemsButKeepsItsOwn) {
  trade::StockServices().FilesOpen.Set([] { return true; });
  trade::StockServices().ReadItem.Set([](stock::TStockItem& item) {
    item.EAN13 = "8594000000019";
    return true;
  });
  AskColumnsOf(false);
  TDocumentLine l{};
  l.SKLAD = "1";
  l.SKLPOLOZ = "A";
  ResetTradeDocumentConditions();
  TradeCatalogueLine() = l;
  CurrentCatalogue()->bounds[133].textFrom = "8594000000019";
  CurrentCatalogue()->bounds[133].textTo = "8594000000019";
  NormaliseTradeDocumentConditions();
  EXPECT_EQ(print::CallColumn(lEan, print::crText), "8594000000019 ");
  EXPECT_EQ(print::CallColumn(lEan, print::crSortKey), "8594000000019");
  EXPECT_EQ(print::CallColumn(lEan, print::crTestCondition), "N");
  print::ReportJob().RecordsDone = 1;
  print::CallColumn(lEan, print::crGroupStep);
  EXPECT_EQ(common::TrimText(GroupKeyOf(lEan)), "");
}

}  // namespace
}  // namespace orb::catalogues
