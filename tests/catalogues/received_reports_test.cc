// The received-invoice catalogue over the two received-invoice files: the
// computed values (remaining amount in the foreign currency and in euro,
// days overdue), the golden text of a report grouped by currency, the
// subtotal of a one-record group, the total's average, the line report and
// its exchange-rate slots, two reports of one generator run.
#include "catalogues/core/received_invoices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogues/core/column_kinds.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "invoices/core/received_invoice.h"
#include "print/core/header_form.h"
#include "print/core/report_gen.h"
#include "catalogues/catalogues_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"

namespace orb::catalogues {
namespace {

using invoices::TReceivedInvoiceHeader;
using invoices::TReceivedInvoiceLine;
using orb::testing::ReadWholeFile;

// The casts let the tests pass plain int literals without narrowing warnings at each call.
common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

// Header slots of the columns the reports below show.
enum : uint8_t {
  // These literals must match the slots that RegisterReceivedInvoiceHeaderColumns assigns. Report
  // definitions and CallColumn both take them.
  sInvoice = 2,
  sAmount = 5,
  sDays = 13,
  sRate = 31,
  sRemainingForeign = 33,
  sCount = 34,
  sRemainingEuro = 37,
  sCurrency = 38,
};
// Line slots.
enum : uint8_t { lInvoice = 2, lRate = 22, lSuAu = 23, lLineAmount = 29, lRateAgain = 32, lLineCost = 33 };

class ReceivedReportsTest : public testing::TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    // Days overdue of unpaid invoices are counted up to this date, so it is fixed and the expected
    // values do not depend on the day of the run.
    common::SetWorkingDate(D(20, 3, 2026));
    shell::GlobalSettings().Values["Ucetnictvi/Saldo_KurzoveRozdily"] = "0";
    BeginReceivedInvoiceCatalogue();
    print::ResetReportGenerator();
  }
  // Undoes SetUp in reverse, with the base fixture last. The setting and the working date are
  // global and would otherwise carry over to other tests.
  void TearDown() override {
    EndReceivedInvoiceCatalogue();
    shell::GlobalSettings().Values.erase("Ucetnictvi/Saldo_KurzoveRozdily");
    common::SetWorkingDate(0);
    TReportRunTest::TearDown();
  }

  static TReceivedInvoiceHeader Invoice(std::string_view number, std::string_view currency, double amount,
                                        double rate) {
    TReceivedInvoiceHeader h{};
    // The number is right-aligned to ten places, so invoice 2 sorts before invoice 10 as text.
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.OBDOBI = "03-26";
    h.KODMENY = currency;
    h.FAKTKCS = TReal48(amount);
    h.KURZ = TReal48(rate);
    // Due after the working date, so an invoice is not overdue unless a test changes this. All
    // fields not named here stay zero: nothing is paid and there is no euro coefficient.
    h.DENSPLAT = D(31, 3, 2026);
    return h;
  }
  void Store(TReceivedInvoiceHeader h, const std::vector<double>& lines = {}) {
    // The header carries the number of its lines in one byte, so the count must stay below 256. It
    // is set on the by-value copy, not on the caller's record.
    h.VETYB141 = uint8_t(lines.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      TReceivedInvoiceLine l{};
      // Line keys are built from the invoice number and a line number counted from one, so the
      // lines of an invoice follow each other in key order.
      l.CISRADKU = invoices::ReceivedInvoiceLineKey(h.CISLOFA.view(), int(i + 1));
      l.RCISLOFA = h.CISLOFA.view();
      l.SUAUB = "50" + std::to_string(i + 1);
      l.KCS = TReal48(lines[i]);
      ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
    // Clears the status left by the additions, so that the report run starts from a clean one.
    recfile::ResetEngineStatus();
  }
  // Both passes of one report kind with the definition; the report text.
  std::string Run(bool headers, const print::TReportDefinition& d) {
    // The columns and the job must be of the same report kind, hence the one flag for both.
    // Registration comes before Print, which looks up the definition's slots.
    headers ? RegisterReceivedInvoiceHeaderColumns() : RegisterReceivedInvoiceLineColumns();
    FillReceivedInvoiceJob(headers, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines);
    return Print(d);
  }
  // The text of a header column for one invoice in the header buffer.
  static std::string Value(uint8_t slot, const TReceivedInvoiceHeader& h) {
    // The columns read the catalogue's own header buffer, so a value can be checked without
    // storing a record or running a report.
    ReceivedCatalogueHeader() = h;
    return print::CallColumn(slot, print::crText);
  }
};

TEST_F(ReceivedReportsTest, ForeignAndEuroRemainingAndDaysOverdue) {
  RegisterReceivedInvoiceHeaderColumns();
  TReceivedInvoiceHeader h = Invoice("1", "EUR", 2500, 25);
  // The remainder is divided by the rate and then by this coefficient: 2500 / 25 = 100 in the
  // foreign currency, 100 / 2 = 50 in euro. With 500 paid it is 2000 / 25 = 80. A rate or
  // coefficient of zero gives 0.00, not a division by zero.
  h.KOEFEURO = TReal48(2.0);
  struct Case {
    const char* what;
    std::function<void(TReceivedInvoiceHeader&)> change;
    uint8_t slot;
    std::string expected;
  } cases[] = {
      {"remaining 2500 at rate 25", [](auto&) {}, sRemainingForeign, "        100.00 "},
      {"and at euro coefficient 2", [](auto&) {}, sRemainingEuro, "         50.00 "},
      {"part paid", [](auto& x) { x.UHRADKCS = TReal48(500.0); }, sRemainingForeign, "         80.00 "},
      {"rate 0: foreign", [](auto& x) { x.KURZ = TReal48(0.0); }, sRemainingForeign, "          0.00 "},
      {"rate 0: euro", [](auto& x) { x.KURZ = TReal48(0.0); }, sRemainingEuro, "          0.00 "},
      {"no euro coefficient", [](auto& x) { x.KOEFEURO = TReal48(0.0); }, sRemainingEuro, "          0.00 "},
      {"unpaid, due ten days before the working date", [](auto& x) { x.DENSPLAT = D(10, 3, 2026); }, sDays, "   10 "},
      {"not yet due", [](auto& x) { x.DENSPLAT = D(25, 3, 2026); }, sDays, "   -5 "},
      {"paid three days late",
       [](auto& x) {
         x.UHRADKCS = TReal48(2500.0);
         x.DENSPLAT = D(1, 3, 2026);
         // For a paid invoice the payment date replaces the working date: 4 March less 1 March
         // gives 3 days.
         x.DATUHRAD = D(4, 3, 2026);
       },
       sDays, "    3 "},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of h, so the changes do not add up and the cases can be
    // reordered.
    TReceivedInvoiceHeader x = h;
    c.change(x);
    EXPECT_EQ(Value(c.slot, x), c.expected) << c.what;
  }
}

TEST_F(ReceivedReportsTest, ALineCostInTheForeignCurrencyIsZeroAtRateZero) {
  RegisterReceivedInvoiceLineColumns();
  // The column draws on both buffers: the line's amount divided by the rate of its invoice header,
  // 300 / 25 = 12.
  ReceivedCatalogueLine().KCS = TReal48(300.0);
  ReceivedCatalogueHeader() = Invoice("1", "EUR", 300, 25);
  EXPECT_EQ(print::CallColumn(lLineCost, print::crText), "         12.00 ");
  ReceivedCatalogueHeader().KURZ = TReal48(0.0);
  EXPECT_EQ(print::CallColumn(lLineCost, print::crText), "          0.00 ");
}

// Three invoices grouped by their currency: the EUR group of two gets its
// subtotal with the mean rate, the USD group of one none, the total the
// mean rate over the three invoices and their count.
TEST_F(ReceivedReportsTest, AReportGroupedByTheCurrencyCode) {
  // Stored out of order on purpose of the check: only the sort by currency and then by number
  // brings the EUR invoices together ahead of USD.
  Store(Invoice("3", "USD", 400, 20));
  Store(Invoice("1", "EUR", 2500, 25));
  Store(Invoice("2", "EUR", 1000, 24));
  const std::string text =
      Run(true, Definition(kReceivedHeaderReportCode, {sInvoice, sCurrency, sAmount, sRate, sCount},
                           {sCurrency, sInvoice}, {sCurrency}));
  // The subtotal's mean is (25 + 24) / 2 = 24.5 and the total's (25 + 24 + 20) / 3 = 23, taken
  // over records and not over groups. The count column runs on through the report, while in a sum
  // line it shows the number of records summed.
  const std::string expected = std::string(
      "HLAVA   1\r\n"
      " H-FAKTURA KÓD  FAKTUR.ČÁSTKA  KURZ CIZ.MĚNY POČET \r\n"
      "         1 EUR        2500.00    25.00000000     1 \r\n"
      "         2 EUR        1000.00    24.00000000     2 \r\n"
      "-----------EUR#------ 3500.00 - p24.50000000 --- 2 \r\n"
      "         3 USD         400.00    20.00000000     1 \r\n"
      "===================== 3900.00 = p23.00000000 === 3 \r\n"
      "PATA\r\n"_kam);
  EXPECT_EQ(text, expected);
  ASSERT_EQ(viewed.size(), 1u);
}

TEST_F(ReceivedReportsTest, AOneRecordGroupGetsASubtotalOnlyWhenAsked) {
  Store(Invoice("1", "EUR", 100, 25));
  Store(Invoice("2", "USD", 200, 20));
  struct Case {
    const char* what;
    uint8_t single, totalsOnly;
    int subtotals;
  } cases[] = {{"neither", 0, 0, 0}, {"single-item subtotal", 1, 0, 2}, {"only sums", 0, 1, 2}};
  for (const Case& c : cases) {
    print::TReportDefinition d = Definition(kReceivedHeaderReportCode, {sCurrency, sAmount}, {sCurrency}, {sCurrency});
    d.Options.SingleSubtotal = c.single;
    d.TotalsOnly = c.totalsOnly;
    const std::string text = Run(true, d);
    int found = 0;
    // A subtotal is recognised by the mark of the currency column followed by the fill of the
    // amount column. The total line has neither, so it is not counted.
    for (size_t i = text.find("#---"); i != std::string::npos; i = text.find("#---", i + 1)) ++found;
    EXPECT_EQ(found, c.subtotals) << c.what << "\n" << text;
    EXPECT_NE(text.find("==== 300.00 "), std::string::npos) << c.what << "\n" << text;
  }
}

TEST_F(ReceivedReportsTest, TheTotalsAverageIsOverTheRecordsWhateverOtherNumericColumns) {
  Store(Invoice("1", "EUR", 100, 10));
  Store(Invoice("2", "EUR", 100, 20));
  Store(Invoice("3", "EUR", 100, 30));
  // The first list names its type so that the element type of the braced range can be deduced. The
  // mean must be (10 + 20 + 30) / 3 = 20 in each variant: the divisor is the number of records,
  // however many columns accumulate beside the rate.
  for (const std::vector<uint8_t>& contents :
       {std::vector<uint8_t>{sRate}, {sAmount, sRate, sRemainingForeign}, {sAmount, sDays, sRate, sCount}}) {
    const std::string text = Run(true, Definition(kReceivedHeaderReportCode, contents, {sInvoice}));
    EXPECT_NE(text.find("= p20.00000000 "), std::string::npos) << text;
  }
}

// A line report shows each line with its invoice's header fields; the
// exchange rate stands in slots 22 and 32 as one column.
TEST_F(ReceivedReportsTest, TheLineReportGivesALineForEachInvoiceLine) {
  Store(Invoice("7", "EUR", 600, 25), {100, 200, 300});
  Store(Invoice("8", "EUR", 50, 25), {50});
  const std::string text =
      Run(false, Definition(kReceivedLineReportCode, {lInvoice, lSuAu, lLineAmount, lRateAgain}, {lInvoice, lSuAu}));
  // The total adds the line amounts, 100 + 200 + 300 + 50 = 650, and the mean rate is over the
  // four lines, not the two invoices.
  const std::string expected = "HLAVA   1\r\n" +
                               std::string(" H-FAKTURA SUAUmd      ČÁSTKA MD  KURZ CIZ.MĚNY \r\n"_kam) +
                               "         7    501         100.00    25.00000000 \r\n"
                               "         7    502         200.00    25.00000000 \r\n"
                               "         7    503         300.00    25.00000000 \r\n"
                               "         8    501          50.00    25.00000000 \r\n"
                               "========================= 650.00 = p25.00000000 \r\n"
                               "PATA\r\n";
  EXPECT_EQ(text, expected);
  ReceivedCatalogueHeader().KURZ = TReal48(24.0);
  // One field stands in two slots and the map holds one slot per field, here the later. The loop
  // below checks that both slots still answer alike.
  EXPECT_EQ(CurrentCatalogue()->fieldSlotMap[31], lRateAgain);
  for (uint8_t request : {print::crHeading, print::crText, print::crSortKey})
    EXPECT_EQ(print::CallColumn(lRate, request), print::CallColumn(lRateAgain, request));
}

// The form's three header lines top every page, its two foot lines take the
// last two lines of each page of ten and follow the report's last line.
TEST_F(ReceivedReportsTest, TheFormFramesEveryPage) {
  // A line with "!" ends a section: header, then foot, and what follows the second is ignored.
  // Trailing blanks are dropped, and @ST becomes the page number, right-aligned in three places.
  print::testing::WriteWholeFile(Path("SESTAVA.F01"),
                                 "Ramec\r\nH1 @ST\r\nH2\r\nH3   \r\n!\r\nF1\r\nF2  \r\n!\r\nnot read\r\n");
  for (int i = 1; i <= 9; ++i) Store(Invoice(std::to_string(i), "EUR", 1, 1));
  print::TReportDefinition d = Definition(kReceivedHeaderReportCode, {sInvoice}, {sInvoice});
  // Ten lines are three of the form's header, one of column headings, four invoices and two of the
  // foot. Nine invoices therefore fall into pages of 4, 4 and 1.
  d.Options.MaxPageLines = 10;
  auto page = [](int number, int first, int last) {
    std::string p = "H1   " + std::to_string(number) + "\r\nH2\r\nH3\r\n H-FAKTURA \r\n";
    for (int i = first; i <= last; ++i) p += "         " + std::to_string(i) + " \r\n";
    return p;
  };
  // Stands between pages only; the last page ends with the foot.
  const std::string feed = "^15^14";
  EXPECT_EQ(Run(true, d), page(1, 1, 4) + "F1\r\nF2\r\n" + feed + page(2, 5, 8) + "F1\r\nF2\r\n" + feed +
                              page(3, 9, 9) + "===========\r\nF1\r\nF2\r\n");
}

// The generator's cycle prints two reports in one launcher call; the
// second starts from zero-filled group records.
TEST_F(ReceivedReportsTest, TwoReportsOfOneRunStartFromZeroedGroups) {
  Store(Invoice("1", "EUR", 100, 25));
  Store(Invoice("2", "EUR", 200, 25));
  RegisterReceivedInvoiceHeaderColumns();
  FillReceivedInvoiceJob(true, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines);
  print::ReportJob().OutputFileName = Path("REPORT.TXT");
  std::vector<std::string> reports;
  int lists = 0;
  // The hook is called before each report and once more after the last. From the second call on it
  // first saves the finished text, because the next report writes to the same file. Returning
  // false on the third call ends the cycle.
  print::ReportGenHooks().DefinitionList.Set([&](std::string_view title) {
    EXPECT_EQ(title, std::string(" Přijaté faktury "_kam));
    if (lists > 0) reports.push_back(ReadWholeFile(Path("REPORT.TXT")));
    if (++lists > 2) return false;
    print::ReportGen().CurrentDefinition =
        Definition(kReceivedHeaderReportCode, {sCurrency, sAmount, sCount}, {sCurrency}, {sCurrency});
    return true;
  });
  print::RunReportGenerator(kReceivedHeaderReportCode, " Přijaté faktury "_kam);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], reports[1]);
  // 100 + 200 over two records. Sums kept from the first report would show here as a larger amount
  // and count.
  EXPECT_NE(reports[1].find("EUR#------- 300.00 --- 2 "), std::string::npos) << reports[1];
}

}  // namespace
}  // namespace orb::catalogues
