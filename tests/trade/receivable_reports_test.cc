// The receivable reports over issued and received invoices: the summary
// record and its qualification, the unpaid-invoice report of both sides,
// the receivables and payables by partner, the offsetting letter with its
// closing text, and the debtors report with its options in ORB.INI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/report_hooks.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/books/receivable_reports.h"
#include "platform/console.h"
#include "trade/screens/receivable_reports_screen.h"
#include "ui/entry/entry_screen.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// Records and files hold Kamenický bytes while the literals in this source are UTF-8, so text with
// diacritics goes through here before it is stored.
std::string K(std::string_view utf8) { return Utf8ToKamenicky(utf8); }
std::string Fill(char c, size_t n) { return std::string(n, c); }
// Padded to n characters as the report counts them (Kamenický bytes).
std::string Pad(std::string_view utf8, size_t n) {
  // The conversion comes first because Kamenický has one byte per letter. "Zboží" is 7 bytes in
  // UTF-8 but 5 here, so Pad("Zboží", 14) adds 9 blanks; padding the UTF-8 text would add only 7
  // and shift each column after it.
  std::string s = Utf8ToKamenicky(utf8);
  // The maximum keeps a text longer than n whole, where a plain resize to n would cut it.
  s.resize(std::max(s.size(), n), ' ');
  return KamenickyToUtf8(s);
}

// Fixture with the working date fixed at 10.04.2024, both pairs of invoice files open and hooks
// that catch warnings and the name of the viewed report. A test adds invoices, adjusts the shared
// conditions, calls Run or PrintDebtorsReport and then reads the report back through Lines or
// LinesAfter.
class ReceivableReportsTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    // Read before the date is changed, as TearDown puts this value back.
    keptDate = common::WorkingDate();
    common::SetWorkingDate(D(10, 4, 2024));
    common::AmountPictureSettings.insTypMasky = 1;
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    // Only the file name is kept; Lines opens the file later, so the report must still be on disk
    // when a test reads it.
    recfile::ViewReportHook.Set([this](std::string_view f) { viewed = std::string(f); });
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    common::WriteReportTitleLineHook.Set([](std::string_view t) { print::WriteReportTitleLine(t); });
    OpenPair();
    invoices::OpenReceivedInvoiceFiles(dir.path() + "/DOFAKTUH", dir.path() + "/DOFAKTUR");
    // The conditions are shared by the whole program, so they start from their defaults and values
    // set by an earlier test cannot leak in. The period then spans the whole of 2024, which takes
    // in the 03-24 of the received invoices.
    UnpaidInvoiceConditions() = TUnpaidInvoiceConditions{};
    UnpaidInvoiceConditions().PeriodFrom = "01-24";
    UnpaidInvoiceConditions().PeriodTo = "12-24";
  }
  void TearDown() override {
    // The received files are closed only when they are open, so the teardown also works after a
    // SetUp that stopped before opening them.
    if (invoices::ReceivedInvoiceFiles().Header != nullptr) invoices::CloseReceivedInvoiceFiles();
    recfile::ViewReportHook.Reset();
    common::WriteReportLineHook.Reset();
    common::WriteReportTitleLineHook.Reset();
    common::ResetAmountPictureSettings();
    common::SetWorkingDate(keptDate);
    UnpaidInvoiceConditions() = TUnpaidInvoiceConditions{};
    // Run has already freed the work area and the debtors tests do not allocate one through it, so
    // this call must cope with there being none.
    FreeReceivablesWork();
    TTradeTest::TearDown();
  }
  // Name and town are stored in separate fields, and the reports join them as "Alfa, Praha". The
  // header is normalized last, once all its fields are filled.
  static TTradeDocumentHeader Issued(std::string_view number, std::string_view customer, std::string_view ico,
                                     std::string_view name, double total, double paid, int32_t due,
                                     std::string_view text = "Zbozi") {
    TTradeDocumentHeader h = Invoice(number, total, paid);
    h.CISLODBE = customer;
    h.ICOODBER = ico;
    h.NAZODBE1 = K(name);
    h.ADRESA2 = "Praha";
    h.DENSPLAT = due;
    h.TEXTFAKT = K(text);
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  // The counterpart of Issued without a customer number or a town, so its partner prints as plain
  // "Gama". The number doubles as the variable symbol, which is why both columns of a report line
  // show the same digits.
  static invoices::TReceivedInvoiceHeader Received(std::string_view number, std::string_view ico, std::string_view name,
                                                   double total, double paid, int32_t due,
                                                   std::string_view text = "Material") {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.OBDOBI = "03-24";
    h.ICO = ico;
    h.NAZEDODA = K(name);
    h.FAKTKCS = total;
    h.UHRADKCS = paid;
    h.DENVYSTA = D(1, 3, 2024);
    h.DENSPLAT = due;
    h.TEXTFAKT = K(text);
    h.VERZE = 1;
    invoices::NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  // A failed ASSERT in a helper leaves only the helper, so the test itself goes on and fails again
  // later on its report.
  void Add(const TTradeDocumentHeader& h) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  }
  // The header is taken by value because the record call gets a pointer to writable bytes; the
  // caller's header stays as it was.
  void Add(invoices::TReceivedInvoiceHeader h) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  }
  // The conditions are copied from the shared ones at this moment, so a test has to change
  // UnpaidInvoiceConditions() before it calls Run. The outcome is held in a local because the work
  // area, and w with it, is gone after the release.
  TReceivablesOutcome Run(uint8_t side, uint8_t kind) {
    AllocReceivablesWork();
    TReceivablesWork& w = ReceivablesWork();
    w.Side = side;
    w.Kind = kind;
    w.Conditions = UnpaidInvoiceConditions();
    const TReceivablesOutcome o = PrintReceivablesReport(w);
    FreeReceivablesWork();
    return o;
  }
  // The viewed report's lines, print codes stripped, in UTF-8.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(platform::NativeFileName(viewed), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // The file is read in binary, so the CR of each CR LF pair is still at the end of the line
      // and has to go before the trailing blanks can be cut.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Print codes are removed while the line still has the bytes of the file; the conversion to
      // UTF-8 comes last.
      print::StripPrintCodes(line);
      while (!line.empty() && (line.back() == '\f' || line.back() == ' ')) line.pop_back();
      lines.push_back(KamenickyToUtf8(line));
    }
    return lines;
  }
  // The lines after the first one starting with `start`, trailing blanks
  // cut.
  std::vector<std::string> LinesAfter(std::string_view start, size_t count) const {
    const std::vector<std::string> all = Lines();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind(start, 0) == 0)
        return std::vector<std::string>(all.begin() + long(i) + 1,
                                        all.begin() + long(std::min(all.size(), i + 1 + count)));
    return {};
  }
  // Lines cuts trailing blanks, so an expected line must lose its own before the two are compared.
  static std::string Cut(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The caught warnings joined into one text, shown when a report does not come out as Done and
  // searched by the test that expects a message.
  std::string Said() const {
    std::string s;
    for (const auto& t : said) s += t + "\n";
    return s;
  }
  common::TDayNumber keptDate = 0;
  // Warnings pile up here for the whole test, whereas viewed holds just the last report and is
  // overwritten by the next one.
  std::vector<std::string> said;
  std::string viewed;
};

// ---- Summary record and qualification ----

TEST_F(ReceivableReportsTest, SummaryRecordOfAnIssuedInvoice) {
  TTradeDocumentHeader h = Issued("2024000001", "1", "123", "Alfa", 1000.004, 0, D(1, 3, 2024));
  const TReceivableSortRecord r = IssuedSortRecord(h);
  EXPECT_EQ(r.STRANA, '0');
  // The IČ is filled with zeros from the left to 8 digits, so an empty one becomes eight zeros, as
  // the received invoice below shows.
  EXPECT_EQ(r.ICO.str(), "00000123");
  EXPECT_EQ(r.NAZEV.str(), Pad("Alfa, Praha", 50));
  // Scaling by 1000 makes the third decimal visible: an amount left at 1000.004 would give
  // 1000004, so this demands one rounded to 1000.00.
  EXPECT_EQ(std::llround(double(r.ZBYVA) * 1000), 1000000);
  const TReceivableSortRecord s = ReceivedSortRecord(Received("5000000001", "", "Dodavatel", 50, 0, D(1, 3, 2024)));
  EXPECT_EQ(s.STRANA, '1');
  EXPECT_EQ(s.CISLODBE.str(), "     0");
  EXPECT_EQ(s.ICO.str(), "00000000");
}

// One table runs against both the issued and the received rule, so the two sides cannot drift
// apart. With days other than 0 an invoice qualifies when its due day is at most the reference day
// minus the days: 10 needs ref - 10 or earlier, -5 allows up to ref + 5. An overpayment counts by
// its size: 100 - 150 gives 50, which is over the limit of 10.
TEST_F(ReceivableReportsTest, QualificationOfAnInvoice) {
  const int32_t ref = D(10, 4, 2024);
  const struct {
    const char* what;
    int32_t days;
    double total, paid, limit;
    int32_t due;
    const char *from, *to;
    bool qualifies;
  } cases[] = {
      {"days 0 takes an invoice not yet due", 0, 100, 0, 0, ref + 30, "01-24", "12-24", true},
      {"an overpaid invoice by its absolute value", 0, 100, 150, 10, ref, "01-24", "12-24", true},
      {"the remaining amount must exceed the limit", 0, 100, 90, 10, ref, "01-24", "12-24", false},
      {"period od after do selects nothing", 0, 100, 0, 0, ref, "05-24", "03-24", false},
      {"period outside the range", 0, 100, 0, 0, ref, "04-24", "12-24", false},
      {"days 10: due 10 days before the reference date", 10, 100, 0, 0, ref - 10, "01-24", "12-24", true},
      {"days 10: due 9 days before", 10, 100, 0, 0, ref - 9, "01-24", "12-24", false},
      {"days -5: due 5 days after", -5, 100, 0, 0, ref + 5, "01-24", "12-24", true},
      {"days -5: due 6 days after", -5, 100, 0, 0, ref + 6, "01-24", "12-24", false},
  };
  for (const auto& c : cases) {
    TUnpaidInvoiceConditions cond;
    cond.DaysPastDue = c.days;
    cond.ReferenceDate = ref;
    cond.RemainingLimit = c.limit;
    cond.PeriodFrom = c.from;
    cond.PeriodTo = c.to;
    EXPECT_EQ(IssuedInvoiceQualifies(Issued("1", "1", "1", "A", c.total, c.paid, c.due), cond), c.qualifies) << c.what;
    EXPECT_EQ(ReceivedInvoiceQualifies(Received("1", "1", "A", c.total, c.paid, c.due), cond), c.qualifies) << c.what;
  }
}

// ---- Unpaid invoices of both sides (301) ----

// Three partners: Alfa with an issued and a received invoice, Beta with an
// issued one partly paid, Gama with a received one.
class BothSidesTest : public ReceivableReportsTest {
 protected:
  // Alfa's two invoices meet in one partner block although the received one has no customer number
  // and no town in its name; what they share is the IČ 11111111.
  void SetUp() override {
    ReceivableReportsTest::SetUp();
    Add(Issued("2024000001", "1", "11111111", "Alfa", 1000, 0, D(1, 3, 2024), "Zboží"));
    Add(Issued("2024000002", "2", "22222222", "Beta", 500, 200, D(20, 3, 2024), "Služby"));
    Add(Received("5000000001", "11111111", "Alfa", 300, 0, D(5, 3, 2024)));
    Add(Received("5000000002", "33333333", "Gama", 250, 0, D(1, 4, 2024), "Oprava"));
  }
};

// The day column counts from the due date to 10.04.2024: 01.03 gives 40 and 20.03 gives 21. Each
// partner's balance is receivables less payables, so Alfa has 1000 - 300 = 700 and Gama -250.
// Together with Beta's 300 they make the 750 of the closing difference.
TEST_F(BothSidesTest, UnpaidInvoicesByPartnerGoldenText) {
  ASSERT_EQ(Run(rsBoth, rkUnpaid), TReceivablesOutcome::Done) << Said();
  const std::string customer = "=========================== 11111111 ========== Celkem za odběratele ";
  // The run of = signs gets shorter as the amount gets longer, so the columns stay in place: 24
  // signs with " 1.000,00 " and 26 signs with " 300,00 " both take 34 characters.
  const std::vector<std::string> expected = {
      Pad("Alfa, Praha", 27) + " 11111111 2024000001 2024000001 01.03.24   40 " + Pad("Zboží", 14) +
          "       1.000,00           0,00       1.000,00",
      customer + Fill('=', 24) + " 1.000,00 " + Fill('=', 9) + " 0,00 " + Fill('=', 5) + " 1.000,00",
      "",
      Pad("Alfa", 27) + " 11111111 5000000001 5000000001 05.03.24   36 " + Pad("Material", 14) +
          "         300,00           0,00         300,00",
      "=========================== 11111111 ========== Celkem za dodavatele " + Fill('=', 26) + " 300,00 " +
          Fill('=', 9) + " 0,00 " + Fill('=', 7) + " 300,00",
      Fill(' ', 69) + "Celkem za subjekt {pohledávka (+) závazek (-)} :         700,00",
      "",
      Pad("Beta, Praha", 27) + " 22222222 2024000002 2024000002 20.03.24   21 " + Pad("Služby", 14) +
          "         500,00         200,00         300,00",
      "=========================== 22222222 ========== Celkem za odběratele " + Fill('=', 26) + " 500,00 " +
          Fill('=', 7) + " 200,00 " + Fill('=', 7) + " 300,00",
      Fill(' ', 69) + "Celkem za subjekt {pohledávka (+) závazek (-)} :         300,00",
      "",
      Pad("Gama", 27) + " 33333333 5000000002 5000000002 01.04.24    9 " + Pad("Oprava", 14) +
          "         250,00           0,00         250,00",
      "=========================== 33333333 ========== Celkem za dodavatele " + Fill('=', 26) + " 250,00 " +
          Fill('=', 9) + " 0,00 " + Fill('=', 7) + " 250,00",
      Fill(' ', 69) + "Celkem za subjekt {pohledávka (+) závazek (-)} :        -250,00",
      "",
      Fill('#', 132),
      Fill(' ', 55) + "Pohledávky (vystavené faktury) :       1.500,00         200,00       1.300,00",
      Fill(' ', 55) + "     Závazky (přijaté faktury) :         550,00           0,00         550,00",
      Fill(' ', 55) + "    Rozdíl (vystavené-přijaté) :         950,00         200,00         750,00",
  };
  std::vector<std::string> got = LinesAfter("PARTNER", expected.size());
  for (std::string& l : got) l = Cut(l);
  std::vector<std::string> want;
  for (const std::string& l : expected) want.push_back(Cut(l));
  EXPECT_EQ(got, want);
  // The test sets no reference date; the 10.04.2024 printed here is the working date from SetUp.
  EXPECT_THAT(Lines(),
              testing::Contains(HasSubstr("0 dnů po době splatnosti ke dni 10.04.2024, zbývá uhradit částku > 0,00")));
}

// The four amounts are the remaining receivable, the remaining payable, their difference and the
// smaller of the two, which can be offset. Alfa has 1000, 300, 700 and 300; Beta owes 500 - 200 =
// 300 and has nothing to offset.
TEST_F(BothSidesTest, ReceivablesAndPayablesOneLinePerPartner) {
  ASSERT_EQ(Run(rsBoth, rkReceivablesPayables), TReceivablesOutcome::Done) << Said();
  const std::vector<std::string> want = {
      Pad("Alfa", 50) + " 11111111       1.000,00         300,00         700,00         300,00 ____________",
      Pad("Beta, Praha", 50) + " 22222222         300,00           0,00         300,00           0,00 ____________",
      Pad("Gama", 50) + " 33333333           0,00         250,00        -250,00           0,00 ____________",
      Fill('#', 132),
      "Celkem za výpis :" + Fill(' ', 42) + "       1.300,00         550,00         750,00         300,00",
  };
  EXPECT_EQ(LinesAfter("PARTNER", want.size()), want);
}

TEST_F(BothSidesTest, OffsetRangeListsOnlyPartnersWithinIt) {
  // Alfa can offset 300 and stays, while Beta and Gama have 0 and drop out. They leave the totals
  // as well, so the receivables end at 1.000,00 and not 1.300,00.
  UnpaidInvoiceConditions().OffsetFrom = 100;
  ASSERT_EQ(Run(rsBoth, rkReceivablesPayables), TReceivablesOutcome::Done);
  const std::vector<std::string> got = LinesAfter("PARTNER", 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_THAT(got[0], testing::StartsWith("Alfa "));
  EXPECT_EQ(got[1], Fill('#', 132));
  EXPECT_EQ(got[2],
            "Celkem za výpis :" + Fill(' ', 42) + "       1.000,00         300,00         700,00         300,00");
}

TEST_F(ReceivableReportsTest, OneSideTotalsAndNothingFound) {
  Add(Issued("2024000001", "1", "11111111", "Alfa", 1000, 0, D(1, 3, 2024)));
  Add(Issued("2024000002", "1", "11111111", "Alfa", 200, 50, D(2, 3, 2024)));
  ASSERT_EQ(Run(rsCustomers, rkUnpaid), TReceivablesOutcome::Done);
  const std::vector<std::string> got = LinesAfter("ODBĚRATEL", 6);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_THAT(got[0], testing::StartsWith("Alfa, Praha                 11111111"));
  // The second invoice of the same customer leaves the name column blank, 27 characters wide, but
  // repeats the IČ.
  EXPECT_THAT(got[1], testing::StartsWith(Fill(' ', 27) + " 11111111"));
  EXPECT_EQ(got[2], Fill('=', 93) + " 1.200,00 ======== 50,00 ===== 1.150,00");
  EXPECT_EQ(got[5], "Celkem : [   2] faktur" + Fill(' ', 65) + "       1.200,00          50,00       1.150,00");
  // Period od after do: the message and no report.
  viewed.clear();
  UnpaidInvoiceConditions().PeriodFrom = "05-24";
  UnpaidInvoiceConditions().PeriodTo = "03-24";
  EXPECT_EQ(Run(rsCustomers, rkUnpaid), TReceivablesOutcome::NothingFound);
  EXPECT_THAT(Said(), HasSubstr("Nenašel jsem vyhovující doklad !"));
  // The first report had filled this name and it was cleared before the second Run, so an empty
  // value proves that no report was opened.
  EXPECT_TRUE(viewed.empty());
}

// ---- Offsetting letter (303) ----

class OffsettingTest : public ReceivableReportsTest {
 protected:
  // Alfa owes 100 + 250 + 650 = 1000 and is owed 120 + 180 = 300, so 300 can be offset. Beta has
  // no payables and the last customer has no IČ, so neither may get a letter.
  void SetUp() override {
    ReceivableReportsTest::SetUp();
    Add(Issued("2024000001", "1", "11111111", "Alfa", 100, 0, D(1, 3, 2024), "A"));
    Add(Issued("2024000002", "1", "11111111", "Alfa", 250, 0, D(1, 3, 2024), "B"));
    Add(Issued("2024000003", "1", "11111111", "Alfa", 650, 0, D(1, 3, 2024), "C"));
    Add(Issued("2024000004", "2", "22222222", "Beta", 400, 0, D(1, 3, 2024), "D"));
    Add(Issued("2024000005", "3", "", "Bez ICO", 400, 0, D(1, 3, 2024), "E"));
    Add(Received("7000000001", "11111111", "Alfa", 120, 0, D(5, 3, 2024), "R1"));
    Add(Received("7000000002", "11111111", "Alfa", 180, 0, D(5, 3, 2024), "R2"));
  }
  std::string ClosingFile() const { return shell::GetFormsFolder() + "!ZAPOCET.F01"; }
};

// The 300 is dealt out in invoice order: 100 takes all of its amount, 250 takes the remaining 200
// and the 650 gets nothing, so it is not listed. The sums cover the listed invoices only, hence
// 350 and not 1000.
TEST_F(OffsettingTest, LetterOffsetsTheSmallerSideAndEndsWithTheClosingText) {
  ASSERT_EQ(Run(rsBoth, rkOffsetting), TReceivablesOutcome::Done) << Said();
  const std::string titles =
      "VAR.SYMBOL    FAKTURA TEXT FAKTURY      FAKTUROVÁNO       UHRAZENO          ZBÝVÁ        ZÁPOČET";
  const std::vector<std::string> want = {
      titles,
      "2024000001 2024000001 " + Pad("A", 14) + "         100,00           0,00         100,00         100,00",
      "2024000002 2024000002 " + Pad("B", 14) + "         250,00           0,00         250,00         200,00",
      Fill('-', 96),
      Fill(' ', 36) + "         350,00           0,00         350,00         300,00",
      "Vaše faktury :",
      titles,
      "7000000001 7000000001 " + Pad("R1", 14) + "         120,00           0,00         120,00         120,00",
      "7000000002 7000000002 " + Pad("R2", 14) + "         180,00           0,00         180,00         180,00",
      Fill('-', 96),
      Fill(' ', 36) + "         300,00           0,00         300,00         300,00",
      "",
      "Máte-li proti vzájemnému zápočtu věcné námitky, sdělte nám je neprodleně",
      "(písemnou formou s uvedením výhrad u konkrétních položek). Potvrzenou kopii",
      "zašlete obratem zpět. Pokud neobdržíme odsouhlasení do 14dnů, budeme návrh",
      "na zápočet budeme považovat za odsouhlasený.",
      "",
      "",
      "           Vyřizuje :",
      "",
  };
  EXPECT_EQ(LinesAfter("Naše faktury :", want.size()), want);
  const std::vector<std::string> all = Lines();
  EXPECT_THAT(all, testing::Contains(HasSubstr("Věc : Vzájemný zápočet pohledávek a závazků")));
  EXPECT_THAT(all, testing::Contains(HasSubstr("Částka pro vzájemný zápočet : 300,00")));
  EXPECT_THAT(all, testing::Contains(HasSubstr("Datum splatnosti zápočtu : 10.04.2024")));
  // Beta has no payables and the invoice without IČ is never collected.
  for (const std::string& l : all) {
    EXPECT_THAT(l, testing::Not(HasSubstr("2024000004")));
    EXPECT_THAT(l, testing::Not(HasSubstr("2024000005")));
    EXPECT_THAT(l, testing::Not(HasSubstr("Závěr textu")));
  }
}

TEST_F(OffsettingTest, AllInvoicesListedWithAZeroShareWhenAsked) {
  // Now the 650 is listed with a share of 0, and the sum of remaining amounts grows to 1.000,00
  // while the offset stays at 300.
  UnpaidInvoiceConditions().ListAllOffsetInvoices = true;
  ASSERT_EQ(Run(rsBoth, rkOffsetting), TReceivablesOutcome::Done);
  const std::vector<std::string> got = LinesAfter("Naše faktury :", 6);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[3],
            "2024000003 2024000003 " + Pad("C", 14) + "         650,00           0,00         650,00           0,00");
  EXPECT_EQ(got[4], Fill('-', 96));
  EXPECT_EQ(got[5], Fill(' ', 36) + "       1.000,00           0,00       1.000,00         300,00");
}

TEST_F(OffsettingTest, SortingByAmountOffsetsTheSmallestFirst) {
  // The invoice of 20 is added last but has to come first. The shares are then 20 and 100, and the
  // 250 gets 300 - 20 - 100 = 180 instead of the 200 it gets in number order.
  Add(Issued("2024000006", "1", "11111111", "Alfa", 20, 0, D(1, 3, 2024), "F"));
  UnpaidInvoiceConditions().SortByAmount = true;
  ASSERT_EQ(Run(rsBoth, rkOffsetting), TReceivablesOutcome::Done);
  const std::vector<std::string> got = LinesAfter("Naše faktury :", 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_THAT(got[1], testing::StartsWith("2024000006"));
  EXPECT_THAT(got[2], testing::StartsWith("2024000001"));
  EXPECT_THAT(got[3], testing::EndsWith("         180,00"));
}

TEST_F(OffsettingTest, MissingClosingTextIsCreatedWithItsFifteenLines) {
  ASSERT_EQ(Run(rsBoth, rkOffsetting), TReceivablesOutcome::Done);
  std::ifstream in(platform::NativeFileName(ClosingFile()), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // In binary reading even a blank line still holds its CR, so an empty string means a bare LF.
    // The assertion also has to precede back(), which must not be called on an empty string.
    ASSERT_FALSE(l.empty()) << "lines end in CR LF";
    EXPECT_EQ(l.back(), '\r');
    l.pop_back();
    lines.push_back(KamenickyToUtf8(l));
  }
  const std::vector<std::string> want = {
      "01. Závěr textu pro vzájemný zápočet",
      ";[Konec] odstranění středníku na začátku řádku způsobí zákaz výpisu paty.",
      ";───────────────────────────────────────────────────────────────────────────",
      "",
      "Máte-li proti vzájemnému zápočtu věcné námitky, sdělte nám je neprodleně",
      "(písemnou formou s uvedením výhrad u konkrétních položek). Potvrzenou kopii",
      "zašlete obratem zpět. Pokud neobdržíme odsouhlasení do 14dnů, budeme návrh",
      "na zápočet budeme považovat za odsouhlasený.",
      "",
      "",
      "           Vyřizuje : ",
      "",
      "[Konec]",
      "; program čte řádky pouze po znak středník, který označuje komentář",
      "; až po příkaz [Konec]",
  };
  EXPECT_EQ(lines, want);
}

TEST_F(OffsettingTest, ClosingTextOfTheUserNeverPrintsItsFirstLine) {
  // Written before the run, so the report finds this file and does not create the default text.
  // Each line tries one rule: the first is skipped, text after a semicolon is cut and nothing
  // after [Konec] is read.
  platform::ReplaceFileContents(ClosingFile(), K("Text na prvním řádku\r\nDěkujeme ; poznámka\r\n;jen komentář\r\n"
                                                 "[Konec]\r\nZa koncem\r\n"));
  ASSERT_EQ(Run(rsBoth, rkOffsetting), TReceivablesOutcome::Done);
  const std::vector<std::string> all = Lines();
  // This matches a whole line, so it fails if the remark after the semicolon is still there.
  EXPECT_THAT(all, testing::Contains("Děkujeme"));
  for (const std::string& l : all) {
    EXPECT_THAT(l, testing::Not(HasSubstr("prvním")));
    EXPECT_THAT(l, testing::Not(HasSubstr("komentář")));
    EXPECT_THAT(l, testing::Not(HasSubstr("Za koncem")));
  }
}

// ---- Debtors report (65) ----

TEST_F(ReceivableReportsTest, DebtorsAreOverdueCustomersWithinTheRange) {
  // Due yesterday is overdue, due today is not, so Alfa counts 300 - 100 = 200 without the 500.
  // Beta's invoices leave 50 and -50, together 0, and Beta does not appear. Gama with 900 is
  // expected ahead of Alfa although it was stored last.
  const int32_t today = D(10, 4, 2024);
  Add(Issued("2024000001", "1", "11111111", "Alfa", 300, 100, today - 1));
  Add(Issued("2024000002", "1", "11111111", "Alfa", 500, 0, today));
  Add(Issued("2024000003", "2", "22222222", "Beta", 50, 0, D(1, 3, 2024)));
  Add(Issued("2024000004", "2", "22222222", "Beta", 50, 100, D(2, 3, 2024)));
  Add(Issued("2024000005", "3", "33333333", "Gama", 900, 0, D(2, 3, 2024)));
  TDebtorsOptions o;
  o.ItemList = false;
  ASSERT_EQ(PrintDebtorsReport(o), TReceivablesOutcome::Done) << Said();
  const std::string titles =
      " ODBĚRATEL" + Fill(' ', 42) + "IČ         FAKTUROVÁNO       UHRAZENO ZBÝVÁ K ÚHRADĚ POZNÁMKA";
  const std::vector<std::string> want = {
      " " + Pad("Gama, Praha", 50) + " 33333333         900,00           0,00         900,00",
      " " + Pad("Alfa, Praha", 50) + " 11111111         300,00         100,00         200,00",
      Fill('-', 132),
      Fill(' ', 60) + "       1.200,00         100,00       1.100,00",
  };
  EXPECT_EQ(LinesAfter(Cut(titles), want.size()), want);
}

TEST_F(ReceivableReportsTest, DebtorsItemListShowsEachOverdueInvoice) {
  Add(Issued("2024000001", "1", "11111111", "Alfa", 300, 100, D(31, 3, 2024), "Faktura"));
  TDebtorsOptions o;
  ASSERT_EQ(PrintDebtorsReport(o), TReceivablesOutcome::Done);
  const std::vector<std::string> got = LinesAfter(" ODBĚRATEL", 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], " " + Pad("Alfa, Praha", 50) + " 11111111         300,00         100,00         200,00 ==");
  // The ten days run from 31.03 to 10.04. The two lines between the customer and this item are not
  // checked.
  EXPECT_EQ(got[3], Fill(' ', 10) + "2024000001 2024000001 31.03.24  10 " + Pad("Faktura", 18) +
                        "         300,00         100,00         200,00");
}

TEST_F(ReceivableReportsTest, DebtorsOptionsAreWrittenBackIntoOrbIni) {
  // The file starts with a foreign section only, so loading must give the default range, and
  // saving must keep that section and its key unchanged beside the new one.
  platform::ReplaceFileContents(DebtorsIniFileName(), K("[Jiné]\r\nKlíč=Hodnota\r\n"));
  TDebtorsOptions o;
  LoadDebtorsOptions(o);
  EXPECT_TRUE(o.ItemList);
  EXPECT_DOUBLE_EQ(o.RemainingFrom, 1.00);
  EXPECT_DOUBLE_EQ(o.RemainingTo, 999999999.99);
  o.ItemList = false;
  o.RemainingFrom = 10;
  SaveDebtorsOptions(o);
  std::ifstream in(platform::NativeFileName(DebtorsIniFileName()), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = KamenickyToUtf8(ss.str());
  EXPECT_THAT(text, HasSubstr("[Jiné]\r\nKlíč=Hodnota\r\n"));
  EXPECT_THAT(text, HasSubstr("[Dlužníci]\r\n"));
  EXPECT_THAT(text, HasSubstr("Výpis položek=NE\r\n"));
  // A fresh object is loaded, so the NO for the item list and the 10 can only have come from the
  // file.
  TDebtorsOptions back;
  LoadDebtorsOptions(back);
  EXPECT_FALSE(back.ItemList);
  EXPECT_DOUBLE_EQ(back.RemainingFrom, 10);
  EXPECT_DOUBLE_EQ(back.RemainingTo, 999999999.99);
}

// The debtors dialog frames its kind and its amount range in their boxes
// and shows "F2-Uložení ESC-Únik" while a field is edited.
TEST_F(ReceivableReportsTest, TheDebtorsDialogFramesItsGroupsAndShowsItsKeys) {
  std::vector<std::string> screen;
  // The reader is first called when the dialog is drawn and waits for a key, which is the moment
  // to copy the screen. Later calls find the copy filled and leave it alone.
  ui::SetEntryKeyReader([&] {
    if (screen.empty())
      for (int row = 1; row <= platform::ScreenRows(); ++row) screen.push_back(Row(row));
    return platform::ReadKeyWord();
  });
  // The key is queued before the dialog opens, because the dialog call does not return until it
  // has read one.
  Keys().Key(platform::kKeyEsc);
  TDebtorsOptions o;
  EXPECT_FALSE(DebtorsOptionsDialog(o));
  // The reader refers to the local screen vector, so it is removed before any assertion can leave
  // the test early.
  ui::SetEntryKeyReader(nullptr);
  std::string all;
  for (const std::string& row : screen) all += row + "\n";
  auto rowWith = [&](const std::string& text) {
    for (size_t n = 0; n < screen.size(); ++n)
      if (screen[n].find(text) != std::string::npos) return int(n);
    // A missing text gives -1. As kind and amount are known to be rows of the screen, the
    // comparisons below also fail when the text they look for is absent.
    return -1;
  };
  const int kind = rowWith("─ Typ výpisu ─"), amount = rowWith("─ Celková výše pohledávky ─");
  ASSERT_GE(kind, 0) << all;
  ASSERT_GT(amount, kind) << all;
  // Each box holds its fields.
  EXPECT_LT(kind, rowWith("Položkový - výpis jednotlivých faktur")) << all;
  EXPECT_LT(amount, rowWith(" Od : ")) << all;
  EXPECT_LT(rowWith(" Od : "), rowWith(" do : ")) << all;
  EXPECT_NE(all.find("F2-Uložení ESC-Únik"), std::string::npos) << all;
  EXPECT_EQ(all.find("Ctrl+Enter"), std::string::npos) << all;
}

}  // namespace
}  // namespace orb::trade::test
