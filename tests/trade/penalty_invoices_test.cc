// Interest on late payment and the penalty invoices: the interest, the
// selection by conditions, the test of a mark in the penalty list, the line
// of a penalised invoice and the run that stores one penalty invoice per
// customer from the marked invoices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/dates.h"
#include "platform/file.h"
#include "print/core/print_choice.h"
#include "records/shell/folders.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "trade/books/penalty_invoices.h"
#include "trade/books/print_sections.h"
#include "trade/books/print_variables.h"
#include "trade/books/sales_document_print.h"
#include "trade/screens/receivable_reports_screen.h"
#include "document_run_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// Runs against the document files of the base fixture, with fixed installation defaults so that
// the expected amounts and due dates can be worked out by hand. The helpers prepare late-paid
// invoices, mark them, and read back both the source invoices and the penalty invoices made from
// them.
class PenaltyTest : public TDocumentRunTest {
 protected:
  void SetUp() override {
    TDocumentRunTest::SetUp();
    // The daily rate stands in for an invoice whose own rate is zero. The 14 days are added to the
    // day of the run to give a penalty invoice's due date: 20 May 2024 becomes 3 June.
    shell::InstallationRecord().PenaltyRatePerDay = 0.1;
    shell::InstallationRecord().PocDnuSplatPenalFak = 14;
  }
  // Invoice of `total` at `rate` % a day, due 15 March 2024, paid in full
  // `late` days after it.
  static TTradeDocumentHeader Paid(std::string_view number, double total, double rate, int late,
                                   std::string_view customer = "1", std::string_view ico = "11111111") {
    // The total is passed twice, as the amount invoiced and the amount paid. Dates are day
    // numbers, so the delay is simply added to the due date. Normalising comes last, because it
    // has to see the customer number and IČ set here.
    TTradeDocumentHeader h = Invoice(number, total, total);
    h.PENALEPR = rate;
    h.DATUHRAD = h.DENSPLAT + late;
    h.CISLODBE = customer;
    h.ICOODBER = ico;
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  // This toggles, so a second call for the same record would take the mark off again.
  void Mark(int32_t n) { recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection); }
  TTradeDocumentHeader Stored(std::string_view number) {
    TTradeDocumentHeader h{};
    // The number alone is enough to find the record, but it must be normalised first to match the
    // stored key. A failed read is reported without stopping the test, so the caller still gets a
    // header back.
    h.CISLOFA = number;
    NormalizeTradeDocumentHeader(h);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(header, HeaderBytes(h))) << number;
    recfile::ResetEngineStatus();
    return h;
  }
  // The stored penalty invoices in key order with their record numbers.
  std::vector<std::pair<int32_t, TTradeDocumentHeader>> Penalties() {
    std::vector<std::pair<int32_t, TTradeDocumentHeader>> out;
    TTradeDocumentHeader h{};
    std::string key;
    int32_t n = 0;
    // Clearing the position makes the walk start at the first key, whatever was read before. The
    // loop ends when no next record is found, and the status this leaves behind is reset
    // afterwards.
    recfile::ClearKeyPosition(header, 1);
    while (recfile::ReadNextByKey(header, HeaderBytes(h), 1, n, key))
      if (h.TYPFAKT == 1) out.emplace_back(n, h);
    recfile::ResetEngineStatus();
    return out;
  }
};

// Interest is amount x rate / 100 x days, with no interest for a payment on or before the due
// date. A zero rate falls back on the installation's 0.1 %: 1000 x 0.1 / 100 x 10 days is 10.00.
// Amounts are compared as whole cents, so binary fractions do not disturb the result.
TEST_F(PenaltyTest, InterestPerDayOfDelay) {
  const int32_t due = D(15, 3, 2024);
  const struct {
    int32_t later, earlier;
    double amount, rate;
    long long cents;
  } cases[] = {
      {due + 30, due, 1000, 0.05, 1500},  // 1000 x 0.05 / 100 x 30
      {due, due, 1000, 0.05, 0},          // paid on the due date
      {due - 3, due, 1000, 0.05, 0},      // paid early
      {due + 10, due, 1000, 0, 1000},     // the default 0.1 %
      {due + 1, due, 333.33, 0.05, 17},   // 0.1666... to hundredths
      {due + 3, due, 10.1, 0.05, 2},      // 0.01515
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::llround(PenaltyInterest(c.later, c.earlier, c.amount, c.rate) * 100), c.cents)
        << c.amount << " " << c.rate << " " << c.later - c.earlier;
}

// Both limits are strict. A delay of 10 days does not pass a limit of 10, while 11 does; interest
// of 1000 x 0.05 / 100 x 30 = 15.00 does not pass a minimum of 15.
TEST_F(PenaltyTest, SelectionByConditions) {
  const struct {
    const char* what;
    TTradeDocumentHeader h;
    int32_t days;
    double minimum;
    bool selected;
  } cases[] = {
      {"paid on the due date", Paid("1", 1000, 0.05, 0), 0, 0, false},
      {"paid 30 days late", Paid("1", 1000, 0.05, 30), 0, 0, true},
      {"days past due 10, paid 10 days late", Paid("1", 1000, 0.05, 10), 10, 0, false},
      {"days past due 10, paid 11 days late", Paid("1", 1000, 0.05, 11), 10, 0, true},
      {"interest equal to the minimum", Paid("1", 1000, 0.05, 30), 0, 15, false},
      {"unpaid", Invoice("1", 1000, 500), 0, 0, false},
  };
  for (auto c : cases) {
    TUnpaidInvoiceConditions cond;
    cond.DaysPastDue = c.days;
    cond.MinimumPenalty = c.minimum;
    // The half-paid invoice gets a payment date 30 days late, so the balance still open is what
    // excludes it, not a missing delay.
    if (std::string_view(c.what) == "unpaid") c.h.DATUHRAD = c.h.DENSPLAT + 30;
    EXPECT_EQ(PenaltyCandidateFilter(c.h, cond), c.selected) << c.what;
  }
  TTradeDocumentHeader penalised = Paid("1", 1000, 0.05, 30);
  // A penalty date already present excludes the invoice even under the default conditions, so the
  // same delay is not charged twice.
  penalised.DENPENAL = D(1, 5, 2024);
  EXPECT_FALSE(PenaltyCandidateFilter(penalised, TUnpaidInvoiceConditions{}));
}

// A message and a refusal are separate results. A penalty invoice may be marked, for printing, yet
// still draws a message, while the other messages come with a refusal. One day late on 1000 at
// 0.05 % gives 0.50, which is below the 1.00 needed.
TEST_F(PenaltyTest, MarkInThePenaltyList) {
  TTradeDocumentHeader penalised = Paid("1", 1000, 0.05, 30);
  penalised.DENPENAL = D(1, 5, 2024);
  penalised.CISPENFA = "2024000099";
  TTradeDocumentHeader penaltyInvoice = Paid("2", 1000, 0.05, 30);
  penaltyInvoice.TYPFAKT = 1;
  const struct {
    const char* what;
    TTradeDocumentHeader h;
    bool refused;
    const char* message;
  } cases[] = {
      {"unpaid", Invoice("1", 1000, 999), true, "Faktura není ještě uhrazena !"},
      {"penalised before", penalised, true, "K této faktuře už byla vystavena penalizační faktura číslo"},
      {"interest below 1.00", Paid("1", 1000, 0.05, 1), true,
       "Hodnota vytvořené penalizační faktury by byla menší než 1.00"},
      {"overpaid and late", Paid("1", 1000, 0.05, 30), false, ""},
      {"a penalty invoice", penaltyInvoice, false,
       "Penalizační fakturu nelze penalizovat, bude vybrána pouze pro tisk"},
  };
  for (const auto& c : cases) {
    const TPenaltyMarkCheck check = CheckPenaltyMark(c.h);
    EXPECT_EQ(check.Refused, c.refused) << c.what;
    const std::string text = PlainMessageText(check.Message);
    // An empty expected text means that nothing at all may be shown. Otherwise the message must
    // hold both the general sentence and the particular reason.
    if (*c.message == 0) EXPECT_TRUE(text.empty()) << c.what << ": " << text;
    else {
      EXPECT_THAT(text, HasSubstr("Není splněna podmínka pro penalizaci")) << c.what;
      EXPECT_THAT(text, HasSubstr(c.message)) << c.what;
    }
  }
  // The message also names the earlier penalty invoice, so the user can look it up.
  EXPECT_THAT(PlainMessageText(CheckPenaltyMark(penalised).Message), HasSubstr("2024000099"));
}

// The delay becomes the quantity and one day's interest the unit price: 1000 x 0.05 / 100 = 0.50 a
// day, times 30 days, gives 15.00. The line keeps the number of the penalised invoice, and its
// additional text states the amount and both dates; 30 days after 15 March is 14 April.
TEST_F(PenaltyTest, LineOfAPenalisedInvoice) {
  shell::InstallationRecord().SuAuPenale = "644000";
  TTradeDocumentHeader h = Paid("2024000001", 1000, 0.05, 30);
  invoices::TDocumentLine line{};
  BuildPenaltyLine(h, line);
  EXPECT_EQ(std::llround(double(line.FAKTMNOZ)), 30);
  EXPECT_EQ(std::llround(double(line.UPRJCENA) * 100), 50);
  EXPECT_EQ(std::llround(double(line.JEDNCENA) * 100), 50);
  EXPECT_EQ(std::llround(double(line.KCS) * 100), 1500);
  EXPECT_EQ(line.PRIZNAK, 3);
  EXPECT_EQ(line.JEDNOTKA.str(), Utf8ToKamenicky("dnů "));
  EXPECT_EQ(line.TEXRADKU.str(), Utf8ToKamenicky("0.050% - úrok z prodlení "));
  EXPECT_EQ(common::TrimText(line.PENALIFA.view()), "2024000001");
  EXPECT_EQ(line.SUAU.str(), "644000");
  EXPECT_EQ(KamenickyToUtf8(line.DOPLUDAJ.view()),
            "k faktuře č.2024000001 za 1000.00 splatné 15.03.2024 uhrazené 14.04.2024");
}

TEST_F(PenaltyTest, RunStoresOnePenaltyInvoicePerCustomerAndMarksOnlyThem) {
  using namespace platform;
  const int32_t a = Add(Paid("2024000001", 1000, 0.05, 30));
  const int32_t b = Add(Paid("2024000002", 200, 0.05, 10));
  const int32_t c = Add(Paid("2024000003", 500, 0.05, 8, "2", "22222222"));
  // Customer 1 owes 15.00 and 1.00, customer 2 owes 500 x 0.05 / 100 x 8 = 2.00, so three marks
  // must give two penalty invoices.
  for (int32_t n : {a, b, c}) Mark(n);
  // A single key is queued for both invoices: the dialog confirms the first number and the second
  // invoice is stored without another question.
  Keys().Key(KeyF(2));  // the number dialog of the first penalty invoice
  ASSERT_EQ(CreatePenaltyInvoices(header), 2) << Said() << Screen();
  const auto penalties = Penalties();
  ASSERT_EQ(penalties.size(), 2u);
  for (const auto& [n, p] : penalties) {
    EXPECT_EQ(p.KONSTSYM.str(), "  58");
    EXPECT_EQ(p.TEXTFAKT.str().substr(0, 19), Utf8ToKamenicky("Úrok z prodlení    "));
    EXPECT_EQ(p.PENFACIS.str(), p.CISLOFA.str());
    EXPECT_EQ(common::TrimText(p.ZPUSDOPR.view()), Utf8ToKamenicky("Poštou"));
    EXPECT_EQ(int(p.DENSPLAT), D(20, 5, 2024) + 14);
    EXPECT_TRUE(recfile::IsRecordMarked(recfile::SelectionState.Selection, n));
  }
  // With both new invoices marked, a count of two proves that the marks of the three source
  // invoices are gone. The selection is then ready for printing the new documents.
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 2);
  // Customer 1's invoice: two lines, 15.00 + 1.00.
  const TTradeDocumentHeader& first = penalties[0].second;
  EXPECT_EQ(first.POCRADK, 2);
  EXPECT_EQ(std::llround(double(first.FAKTUKCS) * 100), 1600);
  // Each source invoice is tied to its penalty invoice by number and date. These fields are what
  // later keeps it from being penalised again.
  const TTradeDocumentHeader penalisedA = Stored("2024000001");
  EXPECT_EQ(penalisedA.CISPENFA.str(), first.CISLOFA.str());
  EXPECT_EQ(int(penalisedA.DENPENAL), D(20, 5, 2024));
  EXPECT_EQ(Stored("2024000003").CISPENFA.str(), penalties[1].second.CISLOFA.str());
}

// The new penalty invoice printed through the unit's form PRN_PENA.F01: the
// head, its one line (30 days of 0,50) and the total at the page's foot.
TEST_F(PenaltyTest, ThePenaltyInvoicePrintsThroughItsForm) {
  using namespace platform;
  // One marked invoice gives a penalty invoice with a single line, which keeps the expected page
  // easy to work out.
  Mark(Add(Paid("2024000001", 1000, 0.05, 30)));
  Keys().Key(KeyF(2));
  ASSERT_EQ(CreatePenaltyInvoices(header), 1) << Said();
  const auto penalties = Penalties();
  ASSERT_EQ(penalties.size(), 1u);
  const TTradeDocumentHeader& p = penalties[0].second;

  const std::vector<std::string> form = {
      "Penalizacni faktura",
      "@TEXFAK              c. @CISFA",
      "Splatnost @DATSPLAT  KS @KSM",
      "!",
      " @CPOL       @TEXTFA                       @MNOZS    @CELK",
      "!",
      "Celkem @FACELKEM",
      "!",
      "!",
      "!",
      "!",
      "; parameters",
      "'dd.mm.rrrr'",
      "'#####,###'",
      "'###.###,&&'",
      "'###.###.###,&&'",
      "'Prevodem'",
      "'Slozenkou'",
      "'Inkasem'",
      "'Dobropis'",
      "'Hotove'",
      "'Dobirka'",
  };
  std::string text;
  // The form is written to disk as a text file with CR LF line ends, in the order of the list
  // above, since the layout and the parameters are told apart by their position.
  for (const std::string& l : form) text += l + "\r\n";
  std::filesystem::create_directories(platform::NativeFileName(shell::GetFormsFolder()));
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + "PRN_PENA.F01", text), platform::deNone);
  // The form is chosen by name from the installation record, so the name here must be that of the
  // file just written.
  shell::InstallationRecord().InsFrmTiskPena = "PRN_PENA.F01";
  shell::InstallationRecord().PocetMistMnozstvi = 2;  // quantities as parameter 2 writes them
  std::vector<std::string> printed;
  ResetTradePrintData();
  // Both callbacks write into the local list, so they have to be removed before it goes out of
  // scope. A page change is recorded as an entry of its own and would show up as an extra line in
  // the comparison.
  SalesPrintOutput().Line.Set([&printed](const std::string& l) { printed.push_back(KamenickyToUtf8(l)); });
  SalesPrintOutput().NewPage.Set([&printed] { printed.push_back("<page>"); });
  print::PrintCopies() = 1;
  // The print data are reset and the run begun before the document is printed, so nothing from an
  // earlier print gets into this one. The document is then addressed by its record number in the
  // header file.
  BeginSalesPrintRun();
  const bool ok = PrintOneSalesDocument(1, header, CurrentTradeFiles().Lines, penalties[0].first);
  // The output is detached and the print data released before the result is asserted, because a
  // failed assertion leaves the test at once and would skip the clean-up.
  SalesPrintOutput().Line.Reset();
  SalesPrintOutput().NewPage.Reset();
  FreePrintSection();
  ResetTradePrintData();
  ASSERT_TRUE(ok) << Said();

  // 65 lines: the head (2), the line, blank lines, the foot on the last.
  std::vector<std::string> expected(65, " ");
  expected[0] = "         FAKTURA     c. " + KamenickyToUtf8(common::TrimText(p.CISLOFA.view()));
  expected[1] = "Splatnost 03.06.2024 KS   58";  // the date runs one past its name
  expected[2] = " 1.          0.050% - úrok z prodlení         30,000      15,--";
  expected[64] = "Celkem          15,--";
  ASSERT_EQ(printed.size(), expected.size()) << ::testing::PrintToString(printed);
  for (size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
}

// Esc in the number dialog ends the run with nothing stored. The source invoice keeps its mark and
// has no penalty date, so the user can start the run again with the same selection.
TEST_F(PenaltyTest, LeavingTheNumberDialogChangesNothingAndKeepsTheMarks) {
  using namespace platform;
  const int32_t a = Add(Paid("2024000001", 1000, 0.05, 30));
  Mark(a);
  Keys().Key(kKeyEsc);
  EXPECT_EQ(CreatePenaltyInvoices(header), 0);
  EXPECT_TRUE(Penalties().empty());
  EXPECT_TRUE(recfile::IsRecordMarked(recfile::SelectionState.Selection, a));
  EXPECT_EQ(int(Stored("2024000001").DENPENAL), 0);
}

// Invoices naming neither a customer number nor an IČ belong to no known
// customer: each gets a penalty invoice of its own, addressed as it is.
TEST_F(PenaltyTest, InvoicesWithoutCustomerNumberAndIcoGetAPenaltyInvoiceEach) {
  using namespace platform;
  TTradeDocumentHeader a = Paid("2024000001", 1000, 0.05, 30, "", "");
  a.NAZODBE1 = "Alfa";
  // A number of 0 and an IČ made up of zeros count as missing, just like the empty fields of the
  // first invoice. Were they taken as real values, such invoices could be grouped as one
  // customer's.
  TTradeDocumentHeader b = Paid("2024000002", 200, 0.05, 10, "0", "00000000");
  b.NAZODBE1 = "Beta";
  Mark(Add(a));
  Mark(Add(b));
  // These two share a real customer and are there to show that grouping still works beside the
  // others: four marks, three penalty invoices.
  Mark(Add(Paid("2024000003", 500, 0.05, 8, "2", "22222222")));
  Mark(Add(Paid("2024000004", 500, 0.05, 8, "2", "22222222")));
  Keys().Key(KeyF(2));
  ASSERT_EQ(CreatePenaltyInvoices(header), 3) << Said();
  const auto penalties = Penalties();
  ASSERT_EQ(penalties.size(), 3u);
  std::vector<std::string> names;
  std::vector<int> lines;
  for (const auto& [n, p] : penalties) {
    names.push_back(common::TrimText(p.NAZODBE1.view()));
    lines.push_back(p.POCRADK);
  }
  // The order of the results is left open. What matters is that Alfa and Beta have one line each
  // and customer 2 has two.
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("Alfa", "Beta", ::testing::_));
  EXPECT_THAT(lines, ::testing::UnorderedElementsAre(1, 1, 2));
  // Two separate numbers confirm that the invoices without a customer were not joined into one
  // document.
  EXPECT_NE(Stored("2024000001").CISPENFA.str(), Stored("2024000002").CISPENFA.str());
}

// A penalty invoice holds at most 99 lines, so with 100 invoices of one customer the last goes to
// a second document. Each brings 100 x 0.05 / 100 x 30 = 1.50, enough to pass the 1.00 minimum by
// itself.
TEST_F(PenaltyTest, TheHundredthInvoiceOfACustomerStartsASecondPenaltyInvoice) {
  using namespace platform;
  for (int i = 1; i <= 100; ++i) Mark(Add(Paid(std::to_string(2024000000 + i), 100, 0.05, 30)));
  Keys().Key(KeyF(2));
  ASSERT_EQ(CreatePenaltyInvoices(header), 2) << Said();
  const auto penalties = Penalties();
  ASSERT_EQ(penalties.size(), 2u);
  // The penalty invoices are listed in key order, so the full one, which was numbered first, comes
  // before the one holding the remaining line.
  EXPECT_EQ(penalties[0].second.POCRADK, 99);
  EXPECT_EQ(penalties[1].second.POCRADK, 1);
}

}  // namespace
}  // namespace orb::trade::test
