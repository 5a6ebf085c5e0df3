// The revenue-posting form of issued invoices headless: a new invoice typed
// through the header and line screens, "+" filling the rest of the amount,
// the save and the stored header read back, then "Tisk dokladu" writing
// TRZBY_OF; and the form's rules one by one (line protection, the read-only
// and the locked invoice, the header field actions, the fill key, the
// selection of unposted invoices).
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "print/core/viewer.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "revenue_fixture.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_store.h"
#include "trade/screens/revenue_posting_screen.h"
#include "trade/screens/revenue_posting_documents.h"
#include "trade/screens/unposted_selection.h"
#include "common/dates.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/text_modes.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;
using namespace platform;

class TRevenuePostingTest : public test::TRevenueTest {
 protected:
  void SetUp() override {
    TRevenueTest::SetUp();
    OpenChart({{"311000", "Odběratelé"}, {"602000", "Tržby z prodeje služeb"}, {"648000", "Zaokrouhlení"}});
    OpenPair();
  }
  void TearDown() override {
    DisposeIssuedInvoicePostingForm();
    TRevenueTest::TearDown();
  }
  // A value typed anew into the current field, then Enter.
  void Enter(std::string_view text = {}) {
    if (!text.empty()) Keys().Key(0x1519).Type(text);
    Keys().Key(kKeyEnter);
  }
};

TEST_F(TRevenuePostingTest, NewInvoiceThroughBothScreensIsStoredPostedAndPrinted) {
  // Header: number, variable symbol, document, total, rounding, text,
  // customer account, name (from the chart), dates, both VAT groups.
  Enter("2401001");
  Enter("2401001");
  Enter("1001");
  Enter("1210");
  Enter();
  Enter("Sluzby");
  Enter("311");
  Enter();
  Enter();
  Enter();
  Enter();
  Enter();
  Enter("1000");  // the basic-rate VAT is computed from the base
  Enter("210");   // and corrected by hand; Enter on the last field goes to the lines
  // Lines 1 and 2: stock item, account, pieces, quantity, amount.
  for (const char* amount : {"600", "300"}) {
    Enter();
    Enter("602");
    Enter();
    Enter();
    Enter(amount);
  }
  Enter();
  Enter("602");
  Enter();
  Enter();
  Keys().Key(kKeyGreyPlus);  // line 3 takes the rest: 1210 - 900 - 210
  Keys().Key(KeyF(2));       // saved; a fresh new invoice
  Keys().Key(kKeyEsc);       // "Chcete opravdu ukončit účtování tržeb?" - yes
  SetUpIssuedInvoicePostingForm();
  EXPECT_FALSE(PostIssuedInvoice(false));
  EXPECT_THAT(questions, ::testing::ElementsAre("Chcete opravdu ukončit účtování tržeb?"));
  DisposeIssuedInvoicePostingForm();

  const TTradeDocumentHeader h = Stored("2401001");
  EXPECT_EQ(h.TYPFAKT, 2);
  EXPECT_EQ(h.LIKVI143, 1);
  EXPECT_EQ(h.POCRADK, 3);
  EXPECT_EQ(h.DOKLA143.str(), "401001");  // characters 5 to 10 of the number
  EXPECT_EQ(h.SUAUODBE.str(), "311000");
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(h.NAZODBE1.view())), "Odběratelé");
  EXPECT_DOUBLE_EQ(double(h.FAKTUKCS), 1210.0);
  EXPECT_DOUBLE_EQ(double(h.ZAKL23PR), 1000.0);
  EXPECT_DOUBLE_EQ(double(h.DPH_23PR), 210.0);
  TDocumentLine lines[99]{};
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, h, lines));
  EXPECT_DOUBLE_EQ(double(lines[0].KCS), 600.0);
  EXPECT_DOUBLE_EQ(double(lines[1].KCS), 300.0);
  EXPECT_DOUBLE_EQ(double(lines[2].KCS), 100.0);
  EXPECT_EQ(lines[2].SUAU.str(), "602000");

  // "Tisk dokladu": the summary of this one invoice.
  const std::string report = PrintRevenueDocuments();
  EXPECT_THAT(report, HasSubstr("401001    2401001 Sluzby               15.03.2024 Odběratelé"));
  EXPECT_THAT(report, HasSubstr(" Celkem : 1 faktur "));
}

TEST_F(TRevenuePostingTest, LineProtectionFollowsTheTypeAndTheLineCount) {
  SetUpIssuedInvoicePostingForm();
  TRevenuePostingForm& f = *RevenuePostingForm();
  auto isProtected = [&f](int line, int column) {
    return (ui::FieldByNumber(f.Lines, PostingLineFieldNumber(line, column))->options & ui::efoProtected) != 0;
  };
  TTradeDocumentHeader& h = HeaderOf(f.Doc.Header);
  h.TYPFAKT = 0;
  h.POCRADK = 3;
  SetPostingFieldProtection(f);
  for (int c = 0; c < kPostingLineColumns; ++c) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(isProtected(4, c));
  }
  EXPECT_FALSE(isProtected(3, rpAccount));
  EXPECT_FALSE(isProtected(3, rpAmount));
  EXPECT_TRUE(isProtected(3, rpCentre));  // cost centres are not kept here
  h.TYPFAKT = 2;
  SetPostingFieldProtection(f);
  EXPECT_FALSE(isProtected(99, rpAccount));
  EXPECT_FALSE(isProtected(99, rpStockItem));
  // A stock invoice keeps its stock items and its number.
  h.TYPFAKT = 0;
  h.SKLADOVAFA = 1;
  SetPostingFieldProtection(f);
  EXPECT_TRUE(isProtected(1, rpStockItem));
  EXPECT_TRUE((ui::FieldByNumber(f.Header, 0)->options & ui::efoProtected) != 0);
}

TEST_F(TRevenuePostingTest, HeaderFieldActions) {
  SetUpIssuedInvoicePostingForm();
  TRevenuePostingForm& f = *RevenuePostingForm();
  TTradeDocumentHeader& h = HeaderOf(f.Doc.Header);
  shell::InstallationRecord().PocetDniSplatnostiFakt = 14;
  f.H.Issued = test::D(1, 3, 2024);
  PostingHeaderFieldDone(f, 9, true);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(15, 3, 2024));
  invoices::SelectVatRatesForDocument(test::D(1, 3, 2024), 0);
  h.ZAKL05PR = 1000.0;
  PostingHeaderFieldDone(f, 11, true);
  EXPECT_DOUBLE_EQ(double(h.DPH_05PR), invoices::ComputeVatForRateKind(1000.0, 0));
  EXPECT_GT(double(h.DPH_05PR), 0.0);
  f.H.Customer = "311000";
  PostingHeaderFieldDone(f, 7, true);
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(h.NAZODBE1.view())), "Odběratelé");
  f.H.Number = "77";
  PostingHeaderFieldDone(f, 0, true);
  EXPECT_EQ(h.CISLOFA.str(), "        77");
}

TEST_F(TRevenuePostingTest, PlotFillsAndLocksTheCostCentreUntilItIsCleared) {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.PovinyPozem = 1;
  ir.PovinyStred = 1;
  codelists::OpenPlotList();
  codelists::TPlotRecord plot{};
  plot.CisPozem = "5";
  plot.CisStred = "12";
  codelists::NormalizePlotRecord(plot);
  codelists::test::AddTo(codelists::PlotList().File, plot);
  SetUpIssuedInvoicePostingForm();
  TRevenuePostingForm& f = *RevenuePostingForm();
  SetPostingFieldProtection(f);
  auto centreProtected = [&f] {
    return (ui::FieldByNumber(f.Lines, PostingLineFieldNumber(1, rpCentre))->options & ui::efoProtected) != 0;
  };
  EXPECT_FALSE(centreProtected());
  f.L[0].Codes[rpPlot] = "5";
  PostingLineFieldDone(f, 1, rpPlot, true);
  EXPECT_EQ(f.Doc.Lines[0].POZSTAJ.str(), "    5");
  EXPECT_EQ(common::TrimText(f.Doc.Lines[0].ZAVSTRED.view()), "12");
  EXPECT_TRUE(centreProtected());
  f.L[0].Codes[rpPlot] = "";
  PostingLineFieldDone(f, 1, rpPlot, true);
  EXPECT_FALSE(centreProtected());
  // With the links between the codes switched off nothing is locked.
  ir.ZakazVazbyMeziCisel = 1;
  f.L[0].Codes[rpPlot] = "5";
  PostingLineFieldDone(f, 1, rpPlot, true);
  EXPECT_FALSE(centreProtected());
  codelists::ClosePlotList();
}

TEST_F(TRevenuePostingTest, InternalInvoicesEditTheWorkplaceAndActionOfTheLines) {
  SetUpIssuedInvoicePostingForm();
  TRevenuePostingForm& f = *RevenuePostingForm();
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(0x1519).Type("7").Key(kKeyEnter).Key(0x1519).Type("12").Key(KeyF(2));
  shell::StartOptions().InternalInvoices = true;
  InternalInvoiceLines(f);
  EXPECT_EQ(int32_t(f.Doc.Lines[0].PRACOVISTE), 7);
  EXPECT_EQ(int32_t(f.Doc.Lines[0].AKCE), 12);
  // Switched off, the view does not open (no key is read).
  shell::StartOptions().InternalInvoices = false;
  InternalInvoiceLines(f);
  shell::ResetStartOptions();
}

TEST_F(TRevenuePostingTest, FillKeyTakesTheRestOrTheFieldAbove) {
  SetUpIssuedInvoicePostingForm();
  TRevenuePostingForm& f = *RevenuePostingForm();
  TTradeDocumentHeader& h = HeaderOf(f.Doc.Header);
  h.FAKTUKCS = 1210.0;
  h.DPH_23PR = 210.0;
  f.Doc.Lines[0].KCS = 600.0;
  f.Doc.Lines[1].KCS = 300.0;
  f.Doc.Lines[0].SUAU = "602000";
  LoadPostingTexts(f);
  PostingFillKey(f, 3, rpAmount);
  EXPECT_DOUBLE_EQ(double(f.Doc.Lines[2].KCS), 100.0);
  PostingFillKey(f, 2, rpAccount);
  EXPECT_EQ(f.Doc.Lines[1].SUAU.str(), "602000");
  PostingFillKey(f, 1, rpAccount);  // nothing above line 1
  EXPECT_EQ(f.Doc.Lines[0].SUAU.str(), "602000");
}

TEST_F(TRevenuePostingTest, CorrectionOfAStoredInvoiceEndsAfterItsSave) {
  TTradeDocumentHeader h = Invoice("9", 100.0, 0);
  h.ROK = 2024;
  h.SUAUODBE = "311000";
  h.POCRADK = 1;
  codelists::test::AddTo(CurrentTradeFiles().Header, h);
  TDocumentLine l{};
  l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), 1);
  l.SUAU = "602000";
  l.KCS = 100.0;
  codelists::test::AddTo(CurrentTradeFiles().Lines, l);
  SetUpIssuedInvoicePostingForm();
  HeaderOf(RevenuePostingForm()->Doc.Header) = h;
  Keys().Key(KeyF(2));  // the lines are loaded and balance the total
  EXPECT_TRUE(PostIssuedInvoice(true));
  const TTradeDocumentHeader stored = Stored("9");
  EXPECT_EQ(stored.LIKVI143, 1);
  EXPECT_EQ(stored.TYPFAKT, 0);  // a correction keeps the type
  EXPECT_EQ(stored.DOKLA143.str(), "     9");
  EXPECT_EQ(int32_t(stored.DATOPRAVY), int32_t(common::TodayDate()));
  EXPECT_EQ(stored.POCRADK, 1);
}

TEST_F(TRevenuePostingTest, TransferredInvoiceOpensReadOnlyAndItsSaveOnlyBeeps) {
  TTradeDocumentHeader h = Invoice("5", 100.0, 0);
  h.ROK = 2024;
  h.SUAUODBE = "311000";
  h.DATUZ143 = test::D(31, 3, 2024);
  h.CISUZ143 = 255;
  codelists::test::AddTo(CurrentTradeFiles().Header, h);
  SetUpIssuedInvoicePostingForm();
  HeaderOf(RevenuePostingForm()->Doc.Header) = h;
  Keys().Type("9");     // refused: the screens are read-only
  Keys().Key(KeyF(2));  // only a beep
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PostIssuedInvoice(true));
  const TTradeDocumentHeader stored = Stored("5");
  EXPECT_EQ(std::memcmp(&stored, &h, sizeof h), 0);
}

TEST_F(TRevenuePostingTest, FailedCheckReturnsToTheReportedLineField) {
  SetUpIssuedInvoicePostingForm();
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  // Only the total and the customer account: the lines do not balance it.
  Enter("2401002");
  Enter("2401002");
  Enter("1002");
  Enter("500");
  Enter();
  Enter();
  Enter("311");
  Keys().Key(KeyF(2));                          // refused with the difference; the cursor goes to line 1's amount
  Keys().Key(0x1519).Type("500").Key(KeyF(2));  // refused: no account; the cursor goes there
  Keys().Key(0x1519).Type("602").Key(KeyF(2));  // saved
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PostIssuedInvoice(false));
  WarningHook.Reset();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Rozdíl mezi součtem za řádky a hlavičkou dokladu je [500.00]."));
  EXPECT_THAT(warnings[1], HasSubstr("Chybí ÚČET !"));
  EXPECT_DOUBLE_EQ(double(Stored("2401002").FAKTUKCS), 500.0);
}

TEST_F(TRevenuePostingTest, TheVatHeadingFramesBothColumnsToTheWindowEdge) {
  SetUpIssuedInvoicePostingForm();
  // The form's rows 5 and 6 (code page bytes) as the question on leaving
  // the form finds them.
  std::string heading, under;
  QuestionHook.Set([&](std::string_view) {
    heading = ReadScreenText(1, 5, 80);
    under = ReadScreenText(1, 6, 80);
    return true;
  });
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PostIssuedInvoice(false));
  QuestionHook.Reset();
  ASSERT_EQ(heading.size(), 80u);
  ASSERT_EQ(under.size(), 80u);
  // Form column c is screen column c + 1; the window's frame is column 80.
  const std::string line("─"_kam), corner("┌"_kam), tee("┬"_kam), bar("│"_kam);
  EXPECT_EQ(heading.substr(28, 1), corner) << Row(5);
  EXPECT_EQ(heading.substr(54, 1), tee) << Row(5);
  EXPECT_EQ(heading.substr(78, 1), line) << Row(5);
  EXPECT_EQ(under.substr(28, 1), bar) << Row(6);
  EXPECT_EQ(under.substr(54, 1), bar) << Row(6);
}

// The terminal grows from 80x25 to 94x40 while the header is edited: the
// form is drawn whole at the new size at once, its frame to the row above
// the hint rows and every row of the lines (each line's fields down to the
// new bottom), the header and the VAT heading as they were.
TEST_F(TRevenuePostingTest, ANewScreenSizeDrawsTheWholeFormAtThatSize) {
  ui::InheritDeviceSize();
  platform::SetConsoleResizeHook(ui::TakeDeviceResize);
  SetUpIssuedInvoicePostingForm();
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> colours;
  QuestionHook.Set([&](std::string_view) {
    for (int row = 1; row <= ScreenRows(); ++row) {
      rows.push_back(ReadScreenText(1, row, ScreenColumns()));
      colours.emplace_back();
      for (int c = 1; c <= ScreenColumns(); ++c) colours.back().push_back(GetCell(c, row).attr);
    }
    return true;
  });
  Keys().Resize(94, 40).Key(kKeyEsc);
  EXPECT_FALSE(PostIssuedInvoice(false));
  QuestionHook.Reset();
  platform::SetConsoleResizeHook(nullptr);
  ui::ResetTextModes();
  ASSERT_EQ(rows.size(), 40u);
  const std::string top = rows[1], bottom = rows[38];
  EXPECT_EQ(top.substr(0, 1), std::string("╔"_kam));
  EXPECT_EQ(top.substr(79, 1), std::string("╗"_kam));
  EXPECT_EQ(bottom.substr(0, 1), std::string("╚"_kam));
  EXPECT_EQ(bottom.substr(79, 1), std::string("╝"_kam));
  EXPECT_EQ(bottom.substr(40, 1), std::string("═"_kam));
  for (int row = 3; row <= 38; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(rows[size_t(row - 1)].substr(0, 1), std::string("║"_kam));
    EXPECT_EQ(rows[size_t(row - 1)].substr(79, 1), std::string("║"_kam));
  }
  EXPECT_EQ(rows[4].substr(28, 1), std::string("┌"_kam));
  // Each line's row below the old bottom (row 23) to the new one looks as
  // the rows of the lines above do: its fields in their colours at their
  // columns.
  EXPECT_NE(rows[22].find("0      0.00       0.00"), std::string::npos);
  for (int row = 24; row <= 38; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(colours[size_t(row - 1)], colours[22]);
    EXPECT_EQ(rows[size_t(row - 1)], rows[22]);
  }
}

// A new unit may have no customer account yet: an empty account field lets
// the cursor on (and back), and the save asks for the account there.
TEST_F(TRevenuePostingTest, AnEmptyCustomerAccountDoesNotHoldTheCursor) {
  SetUpIssuedInvoicePostingForm();
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  Enter("2401003");
  Enter("2401003");
  Enter("1003");
  Enter("500");
  Enter();
  Enter("Sluzby");
  Enter();                                             // the customer account left empty
  Keys().Key(kKeyUp);                                  // up from the name to the text
  Keys().Key(0x1519).Type("Opravene").Key(kKeyEnter);  // the invoice text
  Enter();
  Keys().Type("Zakaznik").Key(kKeyEnter);  // the customer name
  Keys().Key(KeyF(2));                     // refused: the account is missing
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(PostIssuedInvoice(false));
  WarningHook.Reset();
  const TRevenuePostingForm& f = *RevenuePostingForm();
  EXPECT_EQ(common::TrimText(f.H.Text), "Opravene") << Screen();
  EXPECT_EQ(common::TrimText(f.H.CustomerName), "Zakaznik");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("odběratele je povinný !"));
}

TEST_F(TRevenuePostingTest, SelectionOfUnpostedInvoices) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  TTradeDocumentHeader posted = Invoice("1", 100.0, 0);
  posted.LIKVI143 = 1;
  codelists::test::AddTo(CurrentTradeFiles().Header, posted);
  EXPECT_EQ(SelectUnpostedIssuedInvoices(CurrentTradeFiles().Header), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Zaúčtování vystavených faktur"));
  codelists::test::AddTo(CurrentTradeFiles().Header, Invoice("2", 100.0, 0));
  codelists::test::AddTo(CurrentTradeFiles().Header, Invoice("3", 100.0, 0));
  EXPECT_EQ(SelectUnpostedIssuedInvoices(CurrentTradeFiles().Header), 2);
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 2);
  WarningHook.Reset();
}

}  // namespace
}  // namespace orb::trade
