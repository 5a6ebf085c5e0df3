// The posting documents of received invoices: the conditions after the
// dialog, the summary lines of an invoice and its separate document.
#include "invoices/screens/received_posting_documents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"
#include "platform/keys.h"
#include "base/progress.h"
#include "recfile/rebuild.h"
#include "records/shell/paths.h"

#include <fstream>
#include <iterator>

namespace orb::invoices::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class TPostingDocumentsTest : public TReceivedTest {
 protected:
  void TearDown() override {
    ResetPostingDocumentConditions();
    TReceivedTest::TearDown();
  }
  static TReceivedInvoiceLine Line(std::string_view account, double amount) {
    TReceivedInvoiceLine l{};
    l.SUAUB = account;
    l.KCS = amount;
    return l;
  }
  static TReceivedInvoiceHeader Posted() {
    TReceivedInvoiceHeader h = Invoice("12", 1190);
    h.DOKLA141 = "   401";
    h.TEXTFAKT = "Oprava strechy a okapu";
    h.SUAUDODA = "321000";
    h.NAZEDODA = "Stavby Novak a syn";
    h.DATLIKVI = D(22, 3, 2006);
    return h;
  }
};

TEST_F(TPostingDocumentsTest, TheConditionsAreNormalisedAfterTheDialog) {
  const struct {
    int32_t from, to;
    const char *numberFrom, *numberTo;
    int32_t wantTo;
    const char *wantFrom, *wantNumberTo;
  } cases[] = {
      {D(1, 3, 2006), D(31, 3, 2006), "1000", "1999", D(31, 3, 2006), "  1000", "  1999"},
      {D(10, 3, 2006), D(1, 3, 2006), "", "", D(10, 3, 2006), "     0", "999999"},
      {0, D(1, 3, 2006), "500", "20", 0, "   500", "   500"},
      {D(10, 3, 2006), 0, "1", "2", 0, "     1", "     2"},
  };
  for (const auto& c : cases) {
    TPostingDateRange d{c.from, c.to};
    TPostingDocumentConditions k;
    k.NumberFrom = c.numberFrom;
    k.NumberTo = c.numberTo;
    NormalizePostingDocumentConditions(d, k);
    EXPECT_EQ(d.To, c.wantTo) << c.numberFrom;
    EXPECT_EQ(k.NumberFrom, c.wantFrom);
    EXPECT_EQ(k.NumberTo, c.wantNumberTo);
  }
  EXPECT_EQ(KamenickyToUtf8(PostingDocumentTypeText(0)), "Souhrnný doklad     ");
  EXPECT_EQ(KamenickyToUtf8(PostingDocumentTypeText(1)), "Samostatné doklady  ");
}

TEST_F(TPostingDocumentsTest, TheDialogShowsItsGroupsAndTheHintOfEachField) {
  using namespace platform;
  // Each field's hint on the message line, with the screen as it stands.
  std::vector<std::string> hints, screens;
  MessageLineHook.Set([&](std::string_view t) {
    hints.push_back(KamenickyToUtf8(t));
    screens.push_back(Screen());
  });
  // The dialog starts on its first button: up to the type, the number
  // "to", then the date "to".
  Keys().Keys({kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyEsc});
  EXPECT_FALSE(BuildPostingDocumentsDialog(CostDocumentConditions(), false));
  std::vector<std::string> shown;
  for (const std::string& h : hints)
    if (!h.empty() && (shown.empty() || shown.back() != h)) shown.push_back(h);
  EXPECT_THAT(shown, ElementsAre("Typ dokladu - změna klávesou mezerník", "Číslo dokladu zaúčtování faktury"));
  EXPECT_EQ(hints.back(), "");  // cleared when the dialog closes
  ASSERT_FALSE(screens.empty());
  for (const char* caption : {" Datum zaúčtování ", " čísla dokladu ", " Typ výpisu "})
    EXPECT_THAT(screens[0], HasSubstr(caption)) << screens[0];
  // Each caption stands on the top line of its group's frame, above the
  // group's fields.
  EXPECT_THAT(screens[0], HasSubstr("┌──────── Datum zaúčtování ─────────┐"));

  // With invoices marked the ranges are hidden, and so are their groups.
  hints.clear();
  screens.clear();
  Keys().Keys({kKeyUp, kKeyEsc});
  EXPECT_FALSE(BuildPostingDocumentsDialog(CostDocumentConditions(), true));
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(hints, Contains("Typ dokladu - změna klávesou mezerník"));
  EXPECT_THAT(screens[0], HasSubstr(" Typ výpisu "));
  EXPECT_THAT(screens[0], Not(HasSubstr(" Datum zaúčtování ")));
  MessageLineHook.Reset();
}

TEST_F(TPostingDocumentsTest, TheSummaryListsEachLineUnderTheInvoicePart) {
  const TReceivedInvoiceHeader h = Posted();
  // No dimension levels in use; the accounts are not in a chart.
  const std::vector<std::string> lines = CostSummaryLines(h, {Line("518100", 600), Line("518200", 400)});
  std::vector<std::string> utf;
  for (const std::string& l : lines) utf.push_back(KamenickyToUtf8(l));
  std::string rule;
  for (int i = 0; i < 132; ++i) rule += "─";
  EXPECT_THAT(utf, ElementsAre("   401         12 Oprava strechy  321000        1.190,00 518100          600,00 ",
                               std::string(57, ' ') + "518200          400,00 ", rule));
  EXPECT_TRUE(CostSummaryLines(h, {}).empty());
}

TEST_F(TPostingDocumentsTest, TheSeparateDocumentShowsDotsForAnUnknownAccount) {
  const TReceivedInvoiceHeader h = Posted();
  const std::vector<std::string> lines = CostPostingDocumentLines(h, {Line("518100", 1000)});
  std::vector<std::string> utf;
  for (const std::string& l : lines) utf.push_back(KamenickyToUtf8(l));
  ASSERT_EQ(utf.size(), 14u);
  EXPECT_EQ(utf[3], std::string(20, ' ') + "\x01Ú Č T O V Ý   P Ř E D P I S - náklady\x02");
  EXPECT_EQ(utf[8], "        12 Oprava strechy a ok 29.03.2006 Stavby Novak a  321000        1.190,00");
  EXPECT_EQ(utf[11], std::string(57, '.') + " 518100        1.000,00");
  EXPECT_EQ(utf[13], " Datum zaúčtování : 22.03.2006");
}

// The walk of the document numbers keeps to the range, counts an invoice
// without lines in the summary total, and ends on Esc.
TEST_F(TPostingDocumentsTest, TheWalkKeepsToTheNumberRangeAndEndsOnEsc) {
  OpenTables();
  for (const char* doc : {"  1500", "  2000"}) {
    TReceivedInvoiceHeader h = Posted();
    h.CISLOFA = std::string(doc).substr(2);
    h.DOKLA141 = doc;
    StoreHeader(h);
  }
  std::string viewed;
  recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed = name; });
  auto run = [this, &viewed]() {
    viewed.clear();
    CostDocumentConditions().NumberFrom = "1000";
    CostDocumentConditions().NumberTo = "1999";
    CostDocumentConditions().Type = 0;
    Keys().Keys({platform::kKeyEnter});
    PrintReceivedInvoicePostingDocuments(ReceivedInvoiceFiles().Header);
    std::ifstream in(shell::NativePath(viewed), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_THAT(run(), HasSubstr("Celkem : 1 faktur "));
  progress::Hooks().AskInterruptOnKey.Set([] { return true; });
  EXPECT_THAT(run(), HasSubstr("Celkem : 0 faktur "));
  progress::Hooks().AskInterruptOnKey.Reset();
  recfile::ViewReportHook.Reset();
}

}  // namespace
}  // namespace orb::invoices::test
