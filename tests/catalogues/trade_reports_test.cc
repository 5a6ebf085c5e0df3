// The trade-document catalogue over an issued-invoice file pair: the two
// lists' slot orders and report codes, a header report with subtotals per
// customer, a line report grouped by store and item, the computed columns
// and the condition bounds after the reset.
#include "catalogues/core/trade_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "stock/core/item_number_texts.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "records/stock/stock_files.h"
#include "trade/core/stock_services.h"

namespace orb::catalogues {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// Takes plain ints so that the tests can write dates without casts. The result is a day number
// that counts single days, which lets a test step back from a date by subtraction: D(20, 3, 2005)
// - 10 is the 10th of March 2005.
common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

// Header slots.
enum : uint8_t {
  // A slot is the position of a column within the header list, and it matches the first number of
  // the column's row in kColumnTable. It is neither the slot of the line list nor the field index
  // that the condition bounds use: the customer is slot 32 here, slot 13 in the line list and
  // field 31 in the bounds.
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
  // This column both opens groups and is averaged on the sum lines, as its row in kColumnTable
  // says, so it can stand among the group columns of a definition as well as among the amounts.
  hRabat = 45,
  hCount = 59,
  hPayment = 61,
  hEuroCoefficient = 63,
  hEuro = 64,
  // The next two columns are figured from a document line. A header report has no line to read, so
  // there they show zeros.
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
  // Positions within the line list, matching the second number of a row in kColumnTable. The two
  // lists agree on the first five slots and then part: the due date is slot 18 among the headers
  // and slot 6 here.
  lInvoice = 3,
  lCustomer = 13,
  lItem = 40,
  lTariff = 46,
  lStore = 43,
  lPrice = 52,
  lMarginTotal = 54,
  lQuantity = 57,
  lRevenue = 58,
  lExcisePerUnit = 63,
  lCount = 74,
  lProduction = 76,
  lWeightTotal = 92,
  lCancelled = 109,
  lStockQuantity = 111,
  lCountry = 112,
  lEan = 113,
};

// Keeps one pair of issued-invoice files per test. Store fills the files, Run prints a definition
// over them as one text, and Lines cuts that text into rows to be checked by index. Tests of
// single columns skip the files: they call AskColumnsOf, or begin a catalogue themselves, and
// write straight into the catalogue's current header and line records, which the columns read.
class TradeReportsTest : public testing::TReportRunTest {
 protected:
  // The working date is fixed because results hang on it: a due date of 10.3.2005 is 10 days
  // overdue on 20.3.2005, and the reset period bounds span the months of 2005. A change of this
  // date changes the expected overdue days, interest and periods further down.
  void SetUp() override {
    TReportRunTest::SetUp();
    common::SetWorkingDate(D(20, 3, 2005));
    trade::OpenIssuedInvoiceFiles(Path("FAKTURYH"), Path("FAKTURYR"));
    print::ResetReportGenerator();
  }
  // Undoes what the tests leave in shared state, and runs even when an ASSERT has ended the test
  // body early. The catalogue ends before the invoice files close, since its job was filled with
  // those files. The captions, the quantity decimals, the region setting and the item mask are
  // each changed by some test and would otherwise reach the next one.
  void TearDown() override {
    EndTradeDocumentCatalogue();
    codelists::FreeDimensionTexts();
    common::ResetAmountPictureSettings();
    trade::CloseIssuedInvoiceFiles();
    shell::GlobalSettings().Values.erase("FGlobal/OblastJakoCislo");
    common::SetWorkingDate(0);
    // The stock files are opened by the EAN test and not by SetUp, so they are closed here under a
    // check.
    if (stock::StockFilesOpen()) {
      stock::CloseMovementLines();
      stock::CloseMovementHeaders();
      stock::CloseStockItemFile();
    }
    shell::ResetInstallationState();
    TReportRunTest::TearDown();
  }

  // The number is padded on the left to ten characters, the width of the stored key, so that
  // invoices 3, 17 and 200 sort by value. The customer is kept as given. Fields not named here
  // stay zero or empty, and the period 03-05 lies in the year of the working date, so the reset
  // bounds let the invoice through.
  static TTradeDocumentHeader Invoice(std::string_view number, std::string_view customer, double total) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.OBDOBI = "03-05";
    h.CISLODBE = customer;
    h.FAKTUKCS = TReal48(total);
    return h;
  }
  // Filled by position in braces: store, item, quantity, price, purchase price. The excise stands
  // last with a default, so most tests can leave it out.
  struct TLine {
    std::string store, item;
    double quantity, price, purchase;
    double excisePerUnit = 0;
  };
  // Takes the header by value because it writes the line count into it; the count is one byte, so
  // a document here can have at most 255 lines. Header and lines go to the current trade files,
  // which SetUp has opened.
  void Store(TTradeDocumentHeader h, const std::vector<TLine>& lines = {}) {
    h.POCRADK = uint8_t(lines.size());
    // A failed ASSERT leaves Store but not the test that called it, so a failure here may be
    // followed by further failures in the checks of the report.
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      TDocumentLine l{};
      // The key joins the invoice number with the line's place counted from 1, which keeps the
      // lines of one document together and in the order given. The number is also stored on the
      // line itself.
      l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), int(i + 1));
      l.RCISLOFA = h.CISLOFA.view();
      l.SKLAD = lines[i].store;
      l.SKLPOLOZ = lines[i].item;
      l.FAKTMNOZ = TReal48(lines[i].quantity);
      l.UPRJCENA = TReal48(lines[i].price);
      // The line's value is worked out here and not by the catalogue: 3 pieces at 12.50 are stored
      // as 37.50, and the revenue column reads this stored figure.
      l.KCS = TReal48(lines[i].quantity * lines[i].price);
      l.NAKUPCEN = TReal48(lines[i].purchase);
      l.SPOTRDAN = TReal48(lines[i].excisePerUnit);
      ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
  }
  // Builds the catalogue anew on each call, so bounds or columns of an earlier run do not carry
  // over. The conditions callback is handed to Print, after the catalogue has been begun, so it
  // may change the bounds. The module code must fit the report code of the definition: 0 goes with
  // 13 and 14, while a line report with code 11 needs module 11.
  std::string Run(bool headers, const print::TReportDefinition& d, const std::function<void()>& conditions = {},
                  uint8_t moduleCode = 0) {
    BeginTradeDocumentCatalogue(headers);
    // Registration follows the begin and must be of the same list, as slot 32 is the customer in
    // one list and another column in the other.
    headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
    FillTradeDocumentJob(headers, moduleCode, trade::CurrentTradeFiles().Header, trade::CurrentTradeFiles().Lines);
    return Print(d, conditions);
  }
  // The catalogue of a list with its columns registered and the group
  // records of a definition allocated, for asking single columns.
  static void AskColumnsOf(bool headers) {
    // Stands in for the part of a report run that the sum columns depend on. No job is filled
    // here, so the record size that FillTradeDocumentJob would set is given by hand, and it has to
    // be set before the accumulators are allocated from it. The fill and mark characters are those
    // that subtotal lines show.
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
    // Under this mask item B shows as B00000. The mask takes effect when it is applied, not when
    // it is stored, and TearDown drops it with the rest of the installation state.
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.MaskaSklPol = "XXXXXX";
    stock::ApplyStockItemNumberMask(ins);
  }
  // Cuts at each CR LF and leaves the ends out. Text behind the last CR LF is dropped, and an
  // empty text gives no lines. In a printed report the first two lines stand ahead of the rows and
  // the last two are the total and a closing line, which is why tests read rows from index 2.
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
  // Counts the fields that occur in both lists. In kColumnTable 21 header columns have no line
  // slot and 49 line columns have no header slot, so 91 - 21 and 119 - 49 both give 70, and there
  // are 140 different fields in all.
  int both = 0;
  for (uint8_t f : header) both += std::count(line.begin(), line.end(), f) > 0;
  EXPECT_EQ(both, 70);
  struct Case {
    const char* heading;
    // The same column under its slot in each list; the exchange rate, for one, is slot 28 among
    // the headers and slot 88 among the lines.
    uint8_t headerSlot, lineSlot;
  } cases[] = {{"OBDOBÍ ", 1, 1}, {"DEN USKU ", 21, 8}, {"Č.ODB. ", 32, 13}, {" KURZ CIZ.MĚNY ", 28, 88}};
  // The catalogue is begun and registered separately for each list, since CallColumn answers for
  // whichever list was registered last.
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
    // Module codes without codes of their own, here 0, 13 and 24, fall back to 13 and 14. The
    // header code is not regularly the lower of the two: module 11 has 12 for headers and 11 for
    // lines, module 15 has 9 and 10.
    uint8_t module, header, line;
  } cases[] = {{11, 12, 11}, {15, 9, 10}, {19, 23, 24}, {23, 17, 18}, {28, 20, 19},
               {29, 22, 21}, {0, 13, 14}, {13, 13, 14}, {24, 13, 14}};
  for (const Case& c : cases) {
    EXPECT_EQ(TradeDocumentReportSource(true, c.module).reportCode, c.header) << int(c.module);
    EXPECT_EQ(TradeDocumentReportSource(false, c.module).reportCode, c.line) << int(c.module);
  }
  EXPECT_EQ(TradeDocumentReportSource(true, 19).title, Utf8ToKamenicky("Vystavené objednávky - hlavičky "));
  // The action number depends on the list alone and the size of the group record on neither list
  // nor module, so each of the six combinations must give the same answers.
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
  // Gives each invoice its own VAT, rabat and rate, so a sum that took up the wrong field would
  // show a different figure.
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
  // The slot lists are, in order, the columns printed, the sort and the groups. Sorting by
  // customer first is what brings invoice 4 next to 1 and 2; without it customer 100 would fall
  // into two groups.
  print::TReportDefinition d =
      Definition(13, {hCustomer, hInvoice, hTotal, hVat, hRabat, hKurz, hCount}, {hCustomer, hInvoice}, {hCustomer});
  // Expected are two lines ahead of the rows, three rows of customer 100, their subtotal at index
  // 5, the row of customer 200, the total at index 7 and a closing line: nine in all.
  const std::vector<std::string> lines = Lines(Run(true, d));
  // Customer 100: 1573.00, VAT 273.00, rabat (10 + 20 + 0) / 3, rate
  // (25 + 24 + 26) / 3; customer 200 has one row and so no subtotal.
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[5].find(" 100#"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 1573.00 "), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 273.00 "), std::string::npos) << lines[5];
  // The mean of the rabat, 30 / 3, stands right behind the VAT and without the p that marks other
  // averages, such as the rate in the next check.
  EXPECT_NE(lines[5].find(" 273.00  10.00"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find("p25.00000000"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" 3 "), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6].substr(0, 7), "   200 ");
  // The total: 1633.50 and 283.50; the mean rate over four rows 18.75.
  EXPECT_NE(lines[7].find(" 1633.50 "), std::string::npos) << lines[7];
  EXPECT_NE(lines[7].find(" 283.50 "), std::string::npos) << lines[7];
  // Invoice 3 has the rate 0 and still counts as a row: (25 + 24 + 0 + 26) / 4 = 18.75. Leaving
  // zeros out would give 25.
  EXPECT_NE(lines[7].find("p18.75000000"), std::string::npos) << lines[7];
  // With subtotals of single rows the customer of one row gets one too; the
  // first row never closes an empty group before it.
  d.Options.SingleSubtotal = 1;
  // One line more than before, the subtotal of customer 200 at index 7. Index 2 must still be the
  // row of invoice 1; a group closed ahead of the first row would push it down.
  const std::vector<std::string> single = Lines(Run(true, d));
  ASSERT_EQ(single.size(), 10u) << ::testing::PrintToString(single);
  EXPECT_NE(single[7].find(" 200#"), std::string::npos) << single[7];
  EXPECT_NE(single[2].find("      1 "), std::string::npos) << single[2];
}

TEST_F(TradeReportsTest, ALineReportGroupedByStoreAndItem) {
  // Set before the report runs, because the expected text holds the item numbers in their masked
  // form.
  SixCharacterItems();
  // The first two lines share store and item but differ in price, so the subtotal's price tells
  // its method: 51.00 / 4 = 12.75, where a plain mean of 12.50 and 13.50 would be 13.00. The third
  // line has quantity 0 and tries the division by zero.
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
  // Tests whether the line begins with store 1 right-aligned in five characters and a blank. The
  // subtotal of an item starts with fill and that of a store carries the mark, so neither is
  // counted as a row.
  for (const std::string& l : lines) rows += l.rfind("    1 ", 0) == 0;
  EXPECT_EQ(rows, 3) << joined;
  EXPECT_NE(joined.find(" 51.00 "), std::string::npos) << joined;
  EXPECT_NE(joined.find(" 11.00 "), std::string::npos) << joined;
  EXPECT_NE(joined.find("12.75"), std::string::npos) << joined;
  // Item B's group of quantity 0 has the price 0.00; the subtotal shows the
  // item through the mask as its rows do.
  EXPECT_NE(joined.find("    1 B00000 "), std::string::npos) << joined;
  // Six fill characters cover the store column, then come the item with its mark and four amounts
  // of fifteen characters. The p before the last figure shows that the price is derived and not
  // summed.
  EXPECT_NE(joined.find("------B00000#--------- 0.00 --------- 0.00 --------- 0.00 -------- p0.00 "), std::string::npos)
      << joined;
}

TEST_F(TradeReportsTest, ComputedColumns) {
  BeginTradeDocumentCatalogue(true);
  RegisterTradeDocumentHeaderColumns();
  // A reference to the record that the columns read, so each assignment below takes effect at the
  // next CallColumn, with no file and no report run between.
  TTradeDocumentHeader& h = TradeCatalogueHeader();
  auto text = [](uint8_t slot) { return common::TrimText(print::CallColumn(slot, print::crText)); };
  h = Invoice("1", "100", 1331.00);
  // The foreign amount comes from this sum and not from the invoice total: 1210.00 / 24.2 = 50.00,
  // whereas 1331.00 / 24.2 would be 55.00.
  h.SUMATRZEB = TReal48(1210.00);
  h.KURZ = TReal48(24.2);
  EXPECT_EQ(text(hForeign), "50.00");
  h = Invoice("1", "100", 1000.00);
  h.DENSPLAT = D(10, 3, 2005);
  // The rate is in per cent for each day overdue: 1000.00 × 0.05 / 100 × 10 days = 5.00.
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
  // Takes the test's function out again, so that later columns do not look up names through it.
  SetTradeDealerNames({});
  // Line columns in a header report read no line.
  ResetTradeDocumentConditions();
  EXPECT_EQ(text(hExcise), "0.000");
  EXPECT_EQ(text(hBilled).find_first_not_of("0.,"), std::string::npos) << text(hBilled);
  BeginTradeDocumentCatalogue(false);
  RegisterTradeDocumentLineColumns();
  // The line has a quantity but names no item, so there is no unit weight to multiply and the
  // product stays 0.0000.
  TradeCatalogueLine().FAKTMNOZ = TReal48(3.0);
  EXPECT_EQ(common::TrimText(print::CallColumn(lWeightTotal, print::crText)), "0.0000");
}

TEST_F(TradeReportsTest, ConditionBoundsAfterTheReset) {
  // Stores invoices 17, 3 and 200. Compared as unpadded text, 17 would come before 5 and fail the
  // bounds from 5 to 120; right-aligned, 3 is below them, 17 within and 200 above.
  for (int d = 1; d <= 3; ++d) Store(Invoice(d == 1 ? "17" : d == 2 ? "3" : "200", "100", 1));
  auto invoices = [&](const std::function<void()>& conditions, uint8_t slot) {
    // The slot under test serves both as the sort and as the condition. The loop after it skips
    // the two leading lines and the two closing ones and keeps the bare invoice numbers.
    const std::vector<std::string> lines = Lines(Run(true, Definition(13, {hInvoice}, {slot}, {}, {slot}), conditions));
    std::vector<std::string> numbers;
    for (size_t i = 2; i + 2 < lines.size(); ++i) numbers.push_back(common::TrimText(lines[i]));
    return numbers;
  };
  // Can only be set inside the callback: Run begins a new catalogue, and the bounds wanted are
  // those of that one. The index into the bounds is the field, so the invoice number in slot 3 has
  // its bounds at 2.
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
  // The order matters: the reset first lays down the default bounds, and the normalising then
  // brings them and the current record into the form in which they are compared.
  ResetTradeDocumentConditions();
  NormaliseTradeDocumentConditions();
  const TCatalogue& cat = *CurrentCatalogue();
  // Period bounds are held without the dash, month before year, and are taken from the year of the
  // working date: 0105 to 1205 for 2005.
  EXPECT_EQ(cat.bounds[0].textFrom, "0105");
  EXPECT_EQ(cat.bounds[0].textTo, "1205");
  EXPECT_EQ(cat.bounds[17].dateTo, 876581);
  EXPECT_EQ(cat.bounds[116].wordFrom, 1990);
  EXPECT_EQ(cat.bounds[116].wordTo, 2990);
  EXPECT_EQ(cat.bounds[60].letterFrom, 'A');
  EXPECT_EQ(cat.bounds[60].letterTo, 'Z');
  // The upper bound of the euro value is 0 after the reset, so untouched conditions on that column
  // pass just the documents whose euro value is zero.
  EXPECT_EQ(cat.bounds[102].realTo.ToDouble(), 0.0);
  TradeCatalogueHeader().ICOODBER = "123";
  // The normalising also rewrites the record being tested, padding the number with zeros to eight
  // digits, so that 123 and 00000123 count as equal.
  NormaliseTradeDocumentConditions();
  EXPECT_EQ(TradeCatalogueHeader().ICOODBER.str(), "00000123");
  // Regions as texts or as numbers.
  for (const char* on : {"0", "1"}) {
    // Written before the catalogue is begun, so that the begin, the registration and the reset all
    // run under the new setting.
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
    // As texts 12 sorts before 3, as numbers 3 sorts before 12, so the comparison of the two keys
    // must turn round with the setting.
    EXPECT_EQ(keys[0] < keys[1], std::string(on) == "0") << on;
  }
}

TEST_F(TradeReportsTest, ExcisePerUnitGroupsByItsFigure) {
  BeginTradeDocumentCatalogue(false);
  RegisterTradeDocumentLineColumns();
  // Uses the shown text as the key. The column has three decimals, so 1.505 stays apart from
  // 1.500; at two decimals the pair could fall together.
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
      prefixes.push_back(
          print::ReportDefinitionKey(TradeDocumentReportSource(headers, module).reportCode, 1).substr(0, 2));
  // std::unique drops equal neighbours and no others, so without the sort a repeated prefix
  // further along would go unnoticed. It returns the end when nothing was dropped, and the size
  // compared afterwards is therefore the full fourteen.
  std::sort(prefixes.begin(), prefixes.end());
  EXPECT_EQ(std::unique(prefixes.begin(), prefixes.end()), prefixes.end()) << ::testing::PrintToString(prefixes);
  EXPECT_EQ(prefixes.size(), TradeDocumentReportCodes().size());
}

// Three invoices of one customer and one of another: the subtotal of the
// customer of three shows the means of the rate, the euro coefficient, the
// penalty percentage and the days overdue over its rows.
TEST_F(TradeReportsTest, AHeaderSubtotalAveragesRatesPercentagesAndDaysOverdue) {
  // The last argument is the number of days overdue, turned into a due date counted back from the
  // working date set in SetUp, so the column must show the very number passed in.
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
  // Again three rows and a subtotal of customer 100, then the row of customer 200 and the total,
  // at indexes 5 and 7.
  const std::vector<std::string> lines = Lines(
      Run(true, Definition(13, {hCustomer, hEuroCoefficient, hRate, hOverdue}, {hCustomer, hInvoice}, {hCustomer})));
  // Customer 100: (30.5 + 30 + 31) / 3 = 30.5, (0.05 + 0.10 + 0.15) / 3 =
  // 0.1, (10 + 20 + 30) / 3 = 20; all four: 30.125, 0.125, 25.
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  // Seven characters for the customer with its mark, fifteen for the coefficient, seven for the
  // percentage and six for the days. Fill takes up what the figures leave, so the whole line is
  // compared and not just the numbers.
  EXPECT_EQ(lines[5], "-- 100#- p30.50000000  0.100 - p20 ") << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[7], "======== p30.12500000  0.125 = p25 ") << ::testing::PrintToString(lines);
}

TEST_F(TradeReportsTest, AnAverageOverNoRowsIsZero) {
  AskColumnsOf(true);
  // Level 0 is the total line, whose averages divide by the job's count of records. With that
  // count at 0 the division has to be bypassed and the figure shown as zero, still in the full
  // width of its column.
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
  // Report code 11 belongs to line reports of module 11, so the module is passed to Run along with
  // it.
  const std::vector<std::string> lines =
      Lines(Run(false, Definition(11, {lInvoice, lCustomer, lStore}, {lInvoice, lStore}), {}, 11));
  // Two lines ahead, one row for each of the three document lines, the total and a closing line.
  // Invoice 6 would make it eight if a document without lines gave a row.
  ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[2], "         5    100     1 ");
  EXPECT_EQ(lines[3], "         5    100     2 ");
  EXPECT_EQ(lines[4], "         5    100     3 ");
}

// The conditions of the reset and of entered bounds over three invoices
// that differ in every conditioned column; each case names the column it
// conditions and sorts by, and the invoices the report then lists.
TEST_F(TradeReportsTest, ConditionsSelectAndSortTheirDocuments) {
  // The three invoices are chosen to part at the edges: a year of 1989 just under the bound of
  // 1990, a number with and without its leading zeros, the last day number as an issue date, and a
  // form of payment, 9, that shows no letter.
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
  // Indexed by field and not by slot: invoice 2, IČ 38, form of payment 60, each one less than the
  // column's header slot in these cases. The catalogue is looked up on each call because every Run
  // begins a new one.
  auto bounds = [](uint8_t field) -> TColumnBounds& { return CurrentCatalogue()->bounds[field]; };
  struct Case {
    const char* what;
    uint8_t slot;
    // Left empty, it means the bounds of the reset stay as they are, and the case then checks
    // those defaults.
    std::function<void()> conditions;
    std::vector<std::string> invoices;
    // Last and with a default, so that cases which do not concern regions can leave it out.
    const char* regionAsNumber = "0";
  } cases[] = {
      {"invoice 5 to 120, right-aligned",
       hInvoice,
       [&] { bounds(2).textFrom = "5", bounds(2).textTo = "120"; },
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
    // Set for each case before Run begins its catalogue; the default also puts the setting back to
    // texts after a case that used numbers.
    shell::GlobalSettings().Values["FGlobal/OblastJakoCislo"] = c.regionAsNumber;
    // Sorted by the column under test and then by invoice, so that ties have a fixed order: both
    // invoices with euro value 0 are listed as 3, 17.
    const std::vector<std::string> lines =
        Lines(Run(true, Definition(13, {hInvoice}, {c.slot, hInvoice}, {}, {c.slot}), c.conditions));
    std::vector<std::string> numbers;
    for (size_t i = 2; i + 2 < lines.size(); ++i) numbers.push_back(common::TrimText(lines[i]));
    EXPECT_EQ(numbers, c.invoices) << c.what << ": " << ::testing::PrintToString(lines);
  }
}

TEST_F(TradeReportsTest, WholeNumbersTimesAndLettersInTheirWidths) {
  AskColumnsOf(true);
  // The record is written after AskColumnsOf has begun the catalogue, and each column is then
  // asked for the same record.
  TTradeDocumentHeader& h = TradeCatalogueHeader();
  h = Invoice("1", "100", 0);
  h.TYPODBER = 7;
  // The largest value of a 16-bit word. It must appear as 65535 and not as -1, and it fills the
  // five digits of its column exactly.
  h.KODMISTA = 65535;
  h.TRASA = 12;
  // The days due are a signed number, so a negative value keeps its sign.
  h.SMLUVSPLAT = -3;
  h.PUVOD = 5;
  // No letter belongs to this value, so the form of payment shows a blank, unlike the value 4,
  // which shows H.
  h.FORMAUHR = 9;
  h.DATVZNIKU = D(1, 3, 2005);
  // Seconds since midnight: 3723 = 1 × 3600 + 2 × 60 + 3, shown as 01:02:03.
  h.CASVZNIKU = 3723;
  struct Case {
    uint8_t slot;
    std::string text;
  } cases[] = {
      {hType, "  7 "},  {hGroup, "65535 "}, {hRoute, "   12 "},        {hDaysDue, "       -3 "},  {hStation, " 5 "},
      {hYear, "2005 "}, {hPayment, "  "},   {hCreated, "01.03.2005 "}, {hCreatedAt, "01:02:03 "},
  };
  for (const Case& c : cases) EXPECT_EQ(print::CallColumn(c.slot, print::crText), c.text) << int(c.slot);
}

// Documents grouped by their route: the subtotal of a route shows it, the
// routes' other columns and the days due (which open no group) the fill.
TEST_F(TradeReportsTest, ARouteSubtotalShowsTheRoute) {
  for (const char* number : {"1", "2", "3"}) {
    TTradeDocumentHeader h = Invoice(number, "100", 10);
    // Route 3 gets one invoice and route 12 two. As numbers route 3 comes first; as texts 12 would
    // lead and the subtotals would change places.
    h.TRASA = number[0] == '3' ? 3 : 12;
    // The same for all three invoices, so a column that summed by mistake would show 14 or 28 in
    // the subtotals instead of fill.
    h.SMLUVSPLAT = 14;
    Store(h);
  }
  print::TReportDefinition d = Definition(13, {hRoute, hDaysDue, hTotal}, {hRoute, hInvoice}, {hRoute});
  // Needed for route 3, whose single row would otherwise get no subtotal.
  d.Options.SingleSubtotal = 1;
  const std::vector<std::string> lines = Lines(Run(true, d));
  ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
  // Six characters of route with the mark, ten of fill for the days due, then fifteen for the
  // amount; the run of dashes spans the last two columns.
  EXPECT_EQ(lines[3], "--- 3#------------------ 10.00 ") << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[6], "-- 12#------------------ 20.00 ") << ::testing::PrintToString(lines);
}

TEST_F(TradeReportsTest, ExcisePerUnitSubtotalsByItsFigure) {
  // The first two lines have the same excise and form one group of two rows, the third a group of
  // its own. The subtotals therefore stand at indexes 4 and 6.
  Store(Invoice("5", "100", 0), {{"1", "A", 1, 1, 0, 1.5}, {"1", "A", 2, 1, 0, 1.50}, {"1", "A", 4, 1, 0, 1.505}});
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
  // The stock files of the year; the line's item with its code follows.
  stock::OpenStockItemFile();
  // TearDown finds the stock files open and closes them, so this test does not close them itself.
  stock::OpenMovementHeaders();
  stock::OpenMovementLines();
  AskColumnsOf(false);
  TDocumentLine l{};
  l.SKLAD = "1";
  l.SKLPOLOZ = "A";
  ResetTradeDocumentConditions();
  TradeCatalogueLine() = l;
  // Field 133 is the EAN, shown in slot 113. The bounds let through just the item's code, so the
  // condition can tell whether it looks at the item's code or at the line's empty one.
  CurrentCatalogue()->bounds[133].textFrom = "8594000000019";
  CurrentCatalogue()->bounds[133].textTo = "8594000000019";
  NormaliseTradeDocumentConditions();
  // The line's item under the store and number as the line keeps them.
  stock::TStockItem item{};
  // Copied from the catalogue's record after the normalising and not from l, so the item is stored
  // under the very store and number by which the line looks it up.
  item.SKLAD = TradeCatalogueLine().SKLAD;
  item.SKLPOL = TradeCatalogueLine().SKLPOLOZ;
  item.EAN13 = "8594000000019";
  ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<const uint8_t*>(&item)));
  EXPECT_EQ(print::CallColumn(lEan, print::crText), "8594000000019 ");
  // The sort key follows the code shown, the item's, while the condition and the group key below
  // go by the line's own.
  EXPECT_EQ(print::CallColumn(lEan, print::crSortKey), "8594000000019");
  EXPECT_EQ(print::CallColumn(lEan, print::crTestCondition), "N");
  // Counts one record as done before the group step, after which GroupKeyOf gives the key that the
  // column has kept.
  print::ReportJob().RecordsDone = 1;
  print::CallColumn(lEan, print::crGroupStep);
  EXPECT_EQ(common::TrimText(GroupKeyOf(lEan)), "");
}

// VÝROBA MNOŽST., STORNO MNOŽST and AKTUAL.MNOŽST show their quantity
// through the quantity picture; their conditions and sum lines keep two
// decimals. The tariff's condition takes its ten digits.
TEST_F(TradeReportsTest, QuantitiesShownInTheQuantityPictureAndSummedInTwoDecimals) {
  // Set before AskColumnsOf registers the columns, so that they take up three decimals.
  common::AmountPictureSettings.pocetMistMnozstvi = 3;
  std::vector<std::string> pictures;
  // Catches the fields the columns would add to the conditions screen, so their pictures can be
  // read without a screen.
  print::ConditionsScreenHooks().Add = [&pictures](const print::TConditionField& f) { pictures.push_back(f.picture); };
  AskColumnsOf(false);
  // A third decimal that is not zero separates the two pictures: the cell must show 1.234 and the
  // sum 1.23.
  TradeCatalogueLine().STORNO_MNO = TReal48(1.234);
  const struct {
    uint8_t slot;
    const char* shown;
    const char* summed;
    const char* condition;
  } cases[] = {
      {lProduction, "0.000", "0.00", "###########.##"},
      {lCancelled, "1.234", "1.23", "###########.##"},
      {lStockQuantity, "0.000", "0.00", "###########.##"},
      {lQuantity, "0.000", "0.000", "##########.###"},
      {lTariff, "", "", "XXXXXXXXXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.slot));
    // An empty expected text marks a column checked for its condition picture alone, here the
    // tariff.
    if (*c.shown != '\0') {
      const std::string text = print::CallColumn(c.slot, print::crText);
      EXPECT_EQ(text.size(), 15u);
      EXPECT_EQ(common::TrimText(text), c.shown);
      // At level 0 the value is added to the total and the sum text is read back from it.
      print::ReportGen().CurrentSumLevel = 0;
      print::CallColumn(c.slot, print::crAccumulate);
      const std::string sum = print::CallColumn(c.slot, print::crSumText);
      EXPECT_EQ(sum.size(), 15u);
      // Compares the end of the cell, the figure and its closing blank, because what stands before
      // it is fill. The check after it looks for a 4 behind 1.23, which would mean the third
      // decimal came through.
      EXPECT_EQ(sum.substr(sum.size() - std::strlen(c.summed) - 1), std::string(c.summed) + " ") << sum;
      EXPECT_EQ(sum.find(std::string(c.summed) + "4"), std::string::npos) << sum;
    }
    pictures.clear();
    print::CallColumn(c.slot, print::crAddCondition);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], c.condition);
  }
  // The function set above refers to a vector local to this test, so it must not stay in the hooks
  // once the test has returned.
  print::ConditionsScreenHooks() = print::TConditionsScreenHooks{};
}

// The document's cost centre is six characters wide on detail and sum
// lines whatever the length of the caption that heads it.
TEST_F(TradeReportsTest, TheDocumentCostCentreKeepsItsWidthUnderALongCaption) {
  // The caption is changed before the columns are registered. Nine letters stand over a cell of
  // five characters and a blank, so a width taken from the heading would come out as ten.
  codelists::GetDimensionTexts()[3].ShortHeading = "Stredisko";
  AskColumnsOf(true);
  const uint8_t slot = 2;
  ASSERT_EQ(print::CallColumn(slot, print::crHeading), "Stredisko ");
  TradeCatalogueHeader().STRED = "   12";
  EXPECT_EQ(print::CallColumn(slot, print::crText), "   12 ");
  print::ReportGen().CurrentSumLevel = 0;
  EXPECT_EQ(print::CallColumn(slot, print::crSumText), "======");
  // When a column opens a group, the group step leaves its slot in CurrentSumLevel, so the next
  // sum text is that of a subtotal and not of the total.
  print::CallColumn(slot, print::crGroupStep);
  ASSERT_EQ(print::ReportGen().CurrentSumLevel, slot);
  EXPECT_EQ(print::CallColumn(slot, print::crSumText).size(), 6u);
}

// The country of origin is a code of letters: after the reset every line
// passes, whatever its country, and bounds entered select by the letters.
TEST_F(TradeReportsTest, TheCountryOfOriginIsBoundAsAText) {
  AskColumnsOf(false);
  ResetTradeDocumentConditions();
  // Field 132, shown in slot 112. The reference stays good because no new catalogue is begun in
  // this test; the bounds set below work through it.
  TColumnBounds& b = CurrentCatalogue()->bounds[132];
  EXPECT_EQ(b.textFrom, "");
  EXPECT_EQ(b.textTo, "ZZ");
  // Puts the country into the current line, normalises bounds and record as a report does, and
  // returns the column's verdict, A for pass and N for not.
  auto passes = [](const char* country) {
    TradeCatalogueLine().KOD_ZEMEP = country;
    NormaliseTradeDocumentConditions();
    return print::CallColumn(lCountry, print::crTestCondition);
  };
  // Blanks and 0 sort before the letters and so lie between the empty lower bound and ZZ.
  for (const char* country : {"CZ", "DE", "  ", "0"}) EXPECT_EQ(passes(country), "A") << country;
  b.textFrom = "CZ";
  b.textTo = "DE";
  EXPECT_EQ(passes("DE"), "A");
  EXPECT_EQ(passes("SK"), "N");
  // The normalising leaves the country as it was, although it does rewrite other fields, such as
  // the IČ of the header.
  EXPECT_EQ(TradeCatalogueLine().KOD_ZEMEP.str(), "SK");
}

// Every column of both lists as the column tables give it: its slot in
// each list, heading, description, the width of its value, the stored field
// it shows, whether it opens groups, whether it sums and its condition
// editor.
enum TSource : uint8_t {
  // The order carries meaning: the two line sources stand last, and the code tells a line field
  // from a header field by comparing with kLineText. A new header source has to go before that
  // one.
  kComputed,
  kHeaderText,
  kHeaderReal,
  kHeaderDay,
  kHeaderTime,
  kHeaderByte,
  kHeaderWord,
  kHeaderLong,
  kHeaderPeriod,
  kLineText,
  kLineReal,
};
struct TColumnRow {
  // A slot of 0 means that the list does not offer the column. The field is its number across both
  // lists, the index used for the catalogue's bounds and for fieldSlotMap.
  uint8_t headerSlot, lineSlot, field;
  const char* heading;      // null: a caption of the settings
  const char* description;  // null: a caption of the settings
  TSource source;
  // The distance in bytes from the start of the header or line record, and 0 for a computed
  // column. A change in the layout of either record has to be followed here.
  uint16_t offset;
  // A column that groups sets the sum level to its slot at a group step; one that sums takes part
  // in the sum lines. Rabat does both, and some, such as the customer's group, do neither.
  bool groups, sums;
  // The condition editor's picture; "" none, "@..." a kind of its own.
  const char* condition;
};
// The first 91 rows follow the header slots, with the line slot beside them where there is one;
// the 49 after them are found among the lines alone. Field numbers run from 0 to 139, each used
// once, but not in the order of the rows.
const TColumnRow kColumnTable[] = {
    {1, 1, 0, "OBDOBÍ ", "Účetní období", kHeaderPeriod, 516, true, false, "@period"},
    {2, 2, 1, nullptr, nullptr, kHeaderText, 566, true, false, "99999"},
    {3, 3, 2, "   FAKTURA ", "Číslo faktury", kHeaderText, 838, true, false, "9999999999"},
    {4, 4, 3, "VAR.SYMBOL ", "Variabilní symbol", kHeaderText, 849, true, false, "9999999999"},
    {5, 5, 4, "DOKLAD ", "Číslo dokladu", kHeaderText, 505, true, false, "999999"},
    {6, 0, 5, "HODNOTA CELKEM ", "Celková částka včetně DPH", kHeaderReal, 20, false, true, "###########.##"},
    {7, 0, 6, "FAKTURA bezDPH ", "Celková částka bez DPH", kHeaderReal, 537, false, true, "###########.##"},
    {8, 0, 7, " ZÁKLAD 0% DPH ", "Základ pro 0% DPH", kHeaderReal, 543, false, true, "###########.##"},
    {9, 0, 8, "ZÁKLAD SS% DPH ", "Základ DPH - snížená sazba", kHeaderReal, 451, false, true, "###########.##"},
    {10, 0, 9, "ZÁKLAD ZS% DPH ", "Základ DPH - základní sazba", kHeaderReal, 457, false, true, "###########.##"},
    {11, 0, 10, "DPH-SNÍŽ.SAZBA ", "DPH - snížená sazba", kHeaderReal, 549, false, true, "###########.##"},
    {12, 0, 11, "DPH-ZÁKL.SAZBA ", "DPH - základní sazba", kHeaderReal, 555, false, true, "###########.##"},
    {13, 0, 12, "HALÉŘ ", "Haléřové vyrovnání", kHeaderReal, 1203, false, true, "##.##"},
    {14, 0, 13, "  UHRAZ.ČÁSTKA ", "Uhrazená částka", kComputed, 0, false, true, "###########.##"},
    {15, 0, 14, "  ZBÝVÁ ÚHRADA ", "Zbývá zaplatit", kComputed, 0, false, true, "###########.##"},
    {16, 0, 15, " ÚROK% ", "Úrok z prodlení [%]", kComputed, 0, false, true, "##.###"},
    {17, 0, 16, " ÚROK V KČ ", "Úrok z prodlení [Kč]", kComputed, 0, false, true, "#######.##"},
    {18, 6, 17, "SPLATOST ", "Datum splatnosti", kHeaderDay, 411, true, false, "@date"},
    {19, 0, 18, "UPOMÍNKA ", "Datum poslední upomínky ", kHeaderDay, 512, true, false, "@date"},
    {20, 7, 19, "DEN VYST ", "Datum vystavení", kHeaderDay, 415, true, false, "@date"},
    {21, 8, 20, "DEN USKU ", "Datum uskutečnění ZP", kHeaderDay, 419, true, false, "@date"},
    {22, 72, 21, "DEN UHRA ", "Datum úhrady", kHeaderDay, 494, true, false, "@date"},
    {23, 73, 22, "PŘEKR ", "Počet dnů překr.splatn.", kComputed, 0, false, true, "#####"},
    {24, 9, 23, "K.S. ", "Konstantní symbol", kHeaderText, 33, true, false, "9999"},
    {25, 10, 24, "DR.DOD ", "Druh dodávky", kHeaderText, 26, true, false, "XXXXXX"},
    {26, 11, 25, "OBJEDNÁVKA ČÍSLO   ", "Číslo objednávky", kHeaderText, 38, true, false, "XXXXXXXXXXXXXXXXXX"},
    {27, 12, 26, "TEXT FAKTURY         ", "Text faktury", kHeaderText, 57, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {28, 88, 27, " KURZ CIZ.MĚNY ", "Kurz měny ", kHeaderReal, 439, false, true, "##.########"},
    {29, 0, 28, "ČÁSTKA CIZÍ MN ", "Částka v cizí měně", kComputed, 0, false, true, "###########.##"},
    {30, 87, 29, "KÓD ", "Kód měny", kHeaderText, 463, true, false, "XXX"},
    {31, 0, 30, "ZBÝVÁ UHRA.CM ", "Zbývá k úhradě v ciz. měně", kComputed, 0, false, true, "##########.##"},
    {32, 13, 31, "Č.ODB. ", "Číslo odběratele", kHeaderText, 129, true, false, "999999"},
    {33, 14, 32, "NÁZEV ODBĚRATELE - 1      ", "1. název odběratele ", kHeaderText, 136, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {34, 15, 33, "NÁZEV ODBĚRATELE - 2      ", "2. název odběratele ", kHeaderText, 162, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {35, 16, 34, "ULICE                     ", "Ulice sídla odběratele", kHeaderText, 188, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {36, 17, 35, "OBEC                      ", "Obec sídla odběratele", kHeaderText, 214, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {37, 18, 36, "P.S.Č ", "Poštovní směr. číslo", kHeaderText, 333, true, false, "99999"},
    {38, 19, 37, "SuAuOd ", "SUAU odběratele", kHeaderText, 122, true, false, "XXXXXX"},
    {39, 20, 38, " IČ.ODB. ", "IČ odběratele", kHeaderText, 240, true, false, "99999999"},
    {40, 21, 39, "DIČ ODBĚRATELE - ", "Dič odběratele", kHeaderText, 101, true, false, "XXXXXXXXXXXXXXXX"},
    {41, 22, 40, "TYP ", "Typ odběratele", kHeaderByte, 565, true, false, "999"},
    {42, 23, 41, "SKUPN ", "Skupina odběratele", kHeaderWord, 99, false, false, "99999"},
    {43, 24, 42, "TRASA ", "Trasa ", kHeaderWord, 427, true, false, "99999"},
    {44, 25, 43, "OBLAST ", "Oblast", kHeaderText, 445, true, false, "XXXXX"},
    {45, 26, 44, "RABAT ", "Přirážka - sleva odb.", kHeaderReal, 523, true, true, "###.##"},
    {46, 27, 45, "ČÍSLO ÚČTU ODBĚR ", "Číslo účtu banky odběr.", kHeaderText, 602, true, false, "XXXXXXXXXXXXXXXX"},
    {47, 28, 46, "KÓDo ", "Kód banky odběratele", kHeaderText, 619, true, false, "XXXX"},
    {48, 29, 47, "PŘÍJEMCE 1           ", "Příjemce 1", kHeaderText, 291, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {49, 30, 48, "PŘÍJEMCE 2           ", "Příjemce 2", kHeaderText, 312, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {50, 31, 49, "KONEČNÝ PŘÍJEMCE 1   ", "Konečný příjemce 1", kHeaderText, 249, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {51, 32, 50, "KONEČNÝ PŘÍJEMCE 2   ", "Konečný příjemce 2", kHeaderText, 270, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {52, 33, 51, "FAKTURU VYSTAVIL     ", "Fakturu vystavil", kHeaderText, 78, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {53, 34, 52, "ZPŮSOB DOPRAVY            ", "Způsob dopravy", kHeaderText, 339, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {54, 35, 53, "DŮVOD ZKRÁCENÍ SP ", "Důvod zkrácení splatnosti", kHeaderText, 365, true, false, "XXXXXXXXXXXXXXXXX"},
    {55, 36, 54, "JEDNOTKA VYSKLADNĚNÍ      ", "Jednotka vyskladnění ", kHeaderText, 383, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {56, 37, 55, "FRM ", "Formulář tisku", kHeaderByte, 498, false, false, ""},
    {57, 38, 56, "ČÍSLO ÚČTU DODAV ", "Číslo účtu banky dodav", kHeaderText, 477, true, false, "XXXXXXXXXXXXXXXX"},
    {58, 39, 57, "KÓDd ", "Kód banky dodavatele", kHeaderText, 472, true, false, "XXXX"},
    {59, 74, 93, "POČET ", "Počet položek v součtu", kComputed, 0, false, true, ""},
    {60, 0, 58, "    POŽADAVEK  ", "Požadavek na výrobu 1", kComputed, 0, false, true, "#########.###"},
    {61, 0, 60, "F ", "Forma úhrady", kComputed, 0, true, false, "@letter"},
    {62, 0, 59, "CNK ", "Číslo ceníku", kHeaderByte, 574, false, false, "999"},
    {63, 0, 101, "  P. KOEF.EURO ", "Přepočítací koeficient EURO", kHeaderReal, 889, false, true, "##.########"},
    {64, 0, 102, " HODNOTA  EURO ", "Hodnota v EURO", kHeaderReal, 895, false, true, "###########.##"},
    {65, 0, 103, "ZBÝVÁ UH.EURO ", "Zbývá k úhradě EURO", kComputed, 0, false, true, "##########.##"},
    {66, 82, 104, "OBEC PŘÍJEMCE             ", "Obec příjemce", kHeaderText, 901, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {67, 83, 105, "P.S.Č ", "PSČ příjemce", kHeaderText, 927, true, false, "99999"},
    {68, 84, 106, "DEALER ", "Číslo dealera", kHeaderText, 638, true, false, "999999"},
    {69, 85, 107, "SPOTŘEBNÍ DAŇ ", "Spotřební daň * množství", kComputed, 0, false, true, "#########.###"},
    {70, 86, 108, " ÚČT. MNOŽSTVÍ ", "Účtované množství", kLineReal, 308, false, true, "@qty"},
    {71, 90, 110, "JMÉNO DEALERA        ", "Jméno delaera", kComputed, 0, true, false, "XXXXXXXXXXXXXXXXXXXX"},
    {72, 95, 115, "ST ", "Stanice", kHeaderByte, 651, true, false, "99999"},
    {73, 96, 116, " ROK ", "Rok z účetního období", kComputed, 0, true, false, "9999"},
    {74, 97, 117, "DOKLZA ", "Číslo dokladu zásob", kHeaderText, 991, true, false, "999999"},
    {75, 98, 118, "SPLATNOST ", "Počet dní splatnosti", kHeaderLong, 998, false, false, "#########"},
    {76, 99, 119, "   NABÍDKA ", "Číslo interní nabídky", kHeaderText, 1002, true, false, "9999999999"},
    {77, 100, 120, "OBJEDNÁVKA ", "Číslo interní objednávky", kHeaderText, 1013, true, false, "9999999999"},
    {78, 101, 121, "DODACÍ LST ", "Číslo dodacího listu", kHeaderText, 1024, true, false, "9999999999"},
    {79, 102, 122, "   POTOMEK ", "Číslo přímého potomka", kHeaderText, 1035, true, false, "9999999999"},
    {80, 103, 123, "TPP ", "Typ přímého potomka", kHeaderByte, 1046, false, false, "999"},
    {81, 104, 124, "DEN POŘIZE ", "Datum pořízení", kHeaderDay, 1047, true, false, "@date"},
    {82, 105, 125, "ČAS POŘI ", "Čas pořízení", kHeaderTime, 1051, true, false, "@time"},
    {83, 106, 126, "DEN OPRAVY ", "Datum opravy", kHeaderDay, 1055, true, false, "@date"},
    {84, 107, 127, "CAS OPRA ", "Čas opravy", kHeaderTime, 1059, true, false, "@time"},
    {85, 108, 128, "KONTAKT                        ", "Kontaktní osoba", kHeaderText, 1063, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {86, 114, 134, "POLE1                     ", "Pole1", kHeaderText, 682, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {87, 115, 135, "POLE2                     ", "Pole2", kHeaderText, 708, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {88, 116, 136, "POLE3                     ", "Pole3", kHeaderText, 734, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {89, 117, 137, "POLE4                     ", "Pole4", kHeaderText, 760, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {90, 118, 138, "POLE5                     ", "Pole5", kHeaderText, 786, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {91, 119, 139, "POLE6                     ", "Pole6", kHeaderText, 812, true, false, "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {0, 40, 61, nullptr, "Skladová položka číslo", kComputed, 0, true, false, "@stock"},
    {0, 41, 62, " CENÍK ", "Položka ceníku fakturace", kLineText, 13, true, false, "999999"},
    {0, 42, 63, "M.S. ", "Materiálová  skupina", kLineText, 290, true, false, "99"},
    {0, 43, 64, "SKLAD ", "Sklad", kLineText, 284, true, false, "99999"},
    {0, 44, 65, "TEXT ŘÁDKU                          ", "Text řádku", kLineText, 33, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {0, 45, 66, "JEDN ", "Jednotka", kLineText, 146, true, false, "XXXX"},
    {0, 46, 67, "C.SAZEBNÍK ", "Celní sazebník", kLineText, 20, true, false, "XXXXXXXXXX"},
    {0, 47, 68, " NÁKUP.CENA/mj ", "Nákupní cena / MJ", kLineReal, 252, false, true, "###########.##"},
    {0, 48, 69, " NÁKUP.HODNOTA ", "Nákupní hodnota", kComputed, 0, false, true, "###########.##"},
    {0, 49, 70, "ZÁKLAD.CENA/mj ", "Základní cena / MJ", kLineReal, 155, false, true, "###########.##"},
    {0, 50, 71, "PŘIRÁŽKA[%]/mj ", "Přirážka  [%] / MJ", kLineReal, 161, false, true, "###########.##"},
    {0, 51, 72, "PŘIRÁŽKA Kč/mj ", "Přirážka [Kč] / MJ", kLineReal, 272, false, true, "###########.##"},
    {0, 52, 73, "PRODEJ.CENA/mj ", "Prodejní cena / MJ", kLineReal, 278, false, true, "###########.##"},
    {0, 53, 74, " MARŽE ZA JEDN ", "Obchodní marže / MJ", kComputed, 0, false, true, "###########.##"},
    {0, 54, 76, "  MARŽE CELKEM ", "Obchodní marže celkem", kComputed, 0, false, true, "###########.##"},
    {0, 55, 75, "     [%] MARŽE ", "Obchodní marže v [%] ", kComputed, 0, false, true, "###########.##"},
    {0, 56, 77, "    KUSY ", "Kusy", kLineReal, 228, false, true, "########"},
    {0, 57, 78, "      MNOŽSTVÍ ", "Množství", kLineReal, 234, false, true, "@qty"},
    {0, 58, 79, "      TRŽBY KČ ", "Prodejní cena * množství", kLineReal, 240, false, true, "###########.##"},
    {0, 59, 80, "DPH% ", "DPH - %", kLineReal, 167, false, true, "####"},
    {0, 60, 81, "       DPH KČ ", "DPH - Kč", kLineReal, 246, false, true, "##########.##"},
    {0, 61, 82, "     CELKEM KČ ", "Tržby + DPH", kComputed, 0, false, true, "###########.##"},
    {0, 62, 83, " DODANÉ MNOŽST ", "Dodané množství", kLineReal, 259, false, true, "@qty"},
    {0, 63, 84, " SPOTŘ.DAŇ/MJ ", "Spotřební daň v Kč / MJ", kLineReal, 265, true, false, "#########.###"},
    {0, 64, 85, nullptr, nullptr, kLineText, 194, true, false, "99999"},
    {0, 65, 86, nullptr, nullptr, kLineText, 183, true, false, "9999"},
    {0, 66, 87, nullptr, nullptr, kLineText, 178, true, false, "9999"},
    {0, 67, 88, nullptr, nullptr, kLineText, 188, true, false, "99999"},
    {0, 68, 89, nullptr, nullptr, kLineText, 173, true, false, "9999"},
    {0, 69, 90, "JA ", "Jakost", kLineText, 216, true, false, "99"},
    {0, 70, 91, "O ", "Odbytova cesta", kLineText, 219, true, false, "9"},
    {0, 71, 92, "SuAu-B ", "Účet tržeb", kLineText, 221, true, false, "XXXXXX"},
    {0, 75, 94, "   ZBÝVA DODAT ", "Zbývá dodat", kComputed, 0, false, true, "###########.##"},
    {0, 76, 95, "VÝROBA MNOŽST. ", "Výrobní spotřeba - množství", kComputed, 0, false, true, "###########.##"},
    {0, 77, 96, " VÝROBA ČÁSTKA ", "Výrobní spotřeba - hodnota", kComputed, 0, false, true, "###########.##"},
    {0, 78, 97, "DOPLŇUJÍCÍ TEXT 35                  ", "Doplňující text řádku 35zn", kComputed, 0, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {0, 79, 98, "DOPLŇUJÍCÍ TEXT 50                                 ", "Doplňující text řádku 50zn", kComputed, 0, true,
     false, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {0, 80, 99, "DOPLŇUJÍCÍ TEXT 76                                                           ",
     "Doplňující text řádku 76zn", kLineText, 69, true, false,
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    {0, 81, 100, "CENA S DPH/mj  ", "Cena s DPH / MJ", kLineReal, 293, false, true, "###########.##"},
    {0, 89, 109, " TRŽBY CIZÍ MN ", "Tržby v cizí měně", kComputed, 0, false, true, "###########.##"},
    {0, 91, 111, "    HMOTNOST ", "Hmotnost", kComputed, 0, false, true, "#######.####"},
    {0, 92, 112, "HMOTNOST*MNOŽST ", "Hmotnost * množství", kComputed, 0, false, true, "##########.####"},
    {0, 93, 113, "         OBJEM ", "Objem", kComputed, 0, false, true, "#######.####"},
    {0, 94, 114, "     OBJEM*MNOŽST ", "Objem * množství", kComputed, 0, false, true, "##########.####"},
    {0, 109, 129, " STORNO MNOŽST ", "Storno množství - objednávka", kLineReal, 408, false, true, "###########.##"},
    {0, 110, 130, " STORNO HODNOT ", "Storno hodnota - objednávka", kComputed, 0, false, true, "###########.##"},
    {0, 111, 131, " AKTUAL.MNOŽST ", "Aktuální množství - skladová karta", kComputed, 0, false, true, "###########.##"},
    {0, 112, 132, "ZP ", "Kód země původu", kLineText, 305, true, false, "99"},
    {0, 113, 133, "EAN13         ", "EAN13", kLineText, 382, true, false, "9999999999999"},
};

// A value put at the stored field of a cleared record, and a part of the
// column's text that shows it.
std::string PutMarker(TSource source, uint16_t offset) {
  uint8_t* h = reinterpret_cast<uint8_t*>(&TradeCatalogueHeader());
  uint8_t* l = reinterpret_cast<uint8_t*>(&TradeCatalogueLine());
  // Picks the record by the source, then steps to the field. Writing by offset and not by member
  // name is what checks that the column reads the very place the table names.
  uint8_t* at = (source >= kLineText ? l : h) + offset;
  // Copies bytes because the fields lie at odd offsets such as 411, where a write through a typed
  // pointer could be misaligned.
  auto put = [at](const auto& v) { std::memcpy(at, &v, sizeof v); };
  switch (source) {
    case kHeaderText:
    // A stored text starts with a byte for its length, so this is a text of one character.
    case kLineText: at[0] = 1, at[1] = '7'; return "7";
    case kHeaderReal:
    case kLineReal: put(TReal48(12.0)); return "12";
    // Stops before the year, since some date columns have room for two digits of it and others for
    // four.
    case kHeaderDay: put(int32_t(D(1, 3, 2005))); return "01.03.";
    case kHeaderTime: put(int32_t(3723)); return "01:02";
    case kHeaderByte: at[0] = 7; return "7";
    case kHeaderWord: put(uint16_t(7)); return "7";
    case kHeaderLong: put(int32_t(7)); return "7";
    case kHeaderPeriod:
      // The length byte 5 and five characters, copied without the closing zero. The literal is in
      // two parts because a hex escape takes in all hex digits that follow, and 03 would become
      // part of it.
      std::memcpy(at,
                  "\x05"
                  "03-05",
                  6);
      return "03-05";
    // There is no single stored field to fill, so the empty text returned tells the caller to skip
    // the check of the cell's content.
    case kComputed: break;
  }
  return {};
}

TEST_F(TradeReportsTest, EveryColumnOfBothListsAsTheTablesGiveIt) {
  // Keyed by field, not slot. Each row of the table whose heading is null needs an entry here, as
  // the lookup below is used without a further check. The description of field 61 is left empty
  // because the table gives it.
  const std::map<int, std::pair<std::string, std::string>> captions = {
      {1, {codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption()}},
      {85, {codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption()}},
      {86, {codelists::GetPerformanceShortCaption(), codelists::GetPerformanceCaption()}},
      {87, {codelists::GetMachineShortCaption(), codelists::GetMachineCaption()}},
      {88, {codelists::GetPlotShortCaption(), codelists::GetPlotCaption()}},
      {89, {codelists::GetOrderShortCaption(), codelists::GetOrderCaption()}},
      {61, {stock::StockItemNumberHeader() + " ", ""}},
  };
  std::vector<print::TConditionField> conditions;
  // Keeps whole condition fields and not just their pictures, as some rows are checked by kind.
  // The vector is local, so the hooks are put back at the end of the test.
  print::ConditionsScreenHooks().Add = [&conditions](const print::TConditionField& f) { conditions.push_back(f); };
  for (bool headers : {true, false}) {
    AskColumnsOf(headers);
    int offered = 0;
    for (const TColumnRow& c : kColumnTable) {
      const uint8_t slot = headers ? c.headerSlot : c.lineSlot;
      // Not offered in this list, so not counted either; the count at the end must come to 91 or
      // 119 and would show a row missing from the table.
      if (slot == 0) continue;
      ++offered;
      SCOPED_TRACE(std::string(headers ? "header" : "line") + " slot " + std::to_string(slot));
      const auto caption = captions.find(c.field);
      const std::string heading = c.heading ? Utf8ToKamenicky(c.heading) : caption->second.first;
      EXPECT_EQ(print::CallColumn(slot, print::crHeading), heading);
      EXPECT_EQ(print::CallColumn(slot, print::crDescription),
                c.description ? Utf8ToKamenicky(c.description) : caption->second.second);
      EXPECT_EQ(CurrentCatalogue()->fieldSlotMap[c.field], slot);
      // Both records are cleared for every column, so the marker found in the cell cannot come
      // from the column before.
      TradeCatalogueHeader() = TTradeDocumentHeader{};
      TradeCatalogueLine() = TDocumentLine{};
      const std::string shown = PutMarker(c.source, c.offset);
      const std::string text = print::CallColumn(slot, print::crText);
      // The cost centre of the document: its code and a blank.
      EXPECT_EQ(text.size(), c.field == 1 ? 6 : heading.size()) << text;
      // A header report reads no line.
      if (!shown.empty() && (c.source < kLineText || !headers)) {
        EXPECT_NE(text.find(shown), std::string::npos) << text;
      }
      // Set back to 0 each time, as the step changes it just for columns that open groups and an
      // earlier column's slot would otherwise remain.
      print::ReportGen().CurrentSumLevel = 0;
      print::CallColumn(slot, print::crGroupStep);
      EXPECT_EQ(print::ReportGen().CurrentSumLevel, c.groups ? slot : 0);
      print::ReportGen().CurrentSumLevel = 0;
      // The letters read the other way round from a condition: N comes from a column that sums and
      // A from one that does not.
      EXPECT_EQ(print::CallColumn(slot, print::crAccumulate), c.sums ? "N" : "A");
      conditions.clear();
      print::CallColumn(slot, print::crAddCondition);
      const std::string condition = c.condition;
      if (condition.empty()) {
        EXPECT_TRUE(conditions.empty());
        continue;
      }
      ASSERT_EQ(conditions.size(), 1u);
      const print::TConditionField& f = conditions[0];
      // The names with @ stand for editors checked by kind, or for pictures that are fixed or
      // depend on the settings. Other rows are compared by picture: number fields after the same
      // normalising that the conditions screen's pictures have gone through, texts as they stand.
      if (condition == "@date") EXPECT_EQ(f.kind, print::ckDate);
      else if (condition == "@time") EXPECT_EQ(f.kind, print::ckTime);
      else if (condition == "@letter") EXPECT_EQ(f.kind, print::ckChar);
      else if (condition == "@period") EXPECT_EQ(f.picture, "99-99");
      else if (condition == "@stock") EXPECT_EQ(f.kind, print::ckPictureText);
      else if (condition == "@qty") EXPECT_EQ(f.picture, common::QuantityPictureWidth(14));
      else if (f.kind == print::ckNumber) EXPECT_EQ(f.picture, print::NormaliseNumberPicture(condition));
      else EXPECT_EQ(f.picture, condition);
    }
    EXPECT_EQ(offered, headers ? 91 : 119);
  }
  print::ConditionsScreenHooks() = print::TConditionsScreenHooks{};
}

}  // namespace
}  // namespace orb::catalogues
