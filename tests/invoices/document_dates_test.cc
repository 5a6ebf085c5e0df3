// The date checks before a document is saved and the kind titles.
#include "invoices/core/document_dates.h"
#include "invoices/screens/document_dates_screen.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices_fixture.h"
#include "platform/keys.h"

namespace orb::invoices::test {
namespace {

// Plays the user for the date checks: a hook receives the warning question, splits it into heading
// and question, counts it and returns the prepared answer. The supply-date dialog is driven by
// queued keys instead. The kind titles are checked on two bare record files. The hook captures the
// fixture, so it must be taken off before the fixture goes.
class TDocumentDatesTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    // The warning question: the heading, "~" and the question.
    WarningQuestionHook.Set([this](std::string_view text) {
      const size_t mark = text.find('~');
      heading = text.substr(0, mark);
      // Without the mark, npos + 1 would wrap to 0 and the whole text would appear as the question
      // too, hence the separate case.
      question = mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);
      ++asked;
      return answer;
    });
  }
  void TearDown() override {
    WarningQuestionHook.Reset();
    TInvoicesTest::TearDown();
  }
  static std::string K(std::string_view s) { return std::string(s); }
  std::string heading, question;
  int asked = 0;
  // The default refuses, so a false result from the check shows that its question was really put.
  bool answer = false;
};

TEST_F(TDocumentDatesTest, TheQuestionsAndTheirTexts) {
  const std::string ok =
      K("~\x02"
        "Je to v pořádku ?\x02"_kam);
  // Row by row: issued before the supply date; period 00; supply date outside the period; issue
  // date outside it with the supply date inside; and the same dates with the check switched off,
  // where kind 3 still asks about the period.
  struct Case {
    const char* period;
    common::TDayNumber issue, duzp;
    bool check;
    int kind;
    std::string heading, question;
  } cases[] = {
      {"01-26", D(31, 1, 2026), D(1, 2, 2026), true, 0, K("Datum vystavení: 31.01.2026, DUZP: 01.02.2026"_kam),
       K("Datum vystavení dokladu je menší než datum uskutečnění zdanitelného plnění"_kam) + ok},
      {"00-26", D(5, 1, 2026), D(5, 1, 2026), true, 0, K("Neúčetní doklad"_kam),
       K("Faktura s \x02nulovým obdobím\x02 nepůjde do účetnictví ani do evidence daně z přidané hodnoty."_kam) + ok},
      {"01-26", D(5, 2, 2026), D(5, 2, 2026), true, 1, K("Období : [01-26]  Datum : [05.02.2026]"_kam),
       K("Datum uskutečnění zdanitelného plnění je mimo účetní období !"_kam) + ok},
      {"01-26", D(5, 2, 2026), D(5, 1, 2026), true, 2, K("Období : [01-26]  Datum : [05.02.2026]"_kam),
       K("Datum vystavení dokladu je mimo účetní období !"_kam) + ok},
      {"01-26", D(5, 2, 2026), D(5, 1, 2026), false, 3, K("Období : [01-26]  Datum : [05.02.2026]"_kam),
       K("Datum vystavení dokladu je mimo účetní období !"_kam) + ok},
  };
  for (const Case& c : cases) {
    asked = 0;
    EXPECT_FALSE(CheckDocumentDates(c.period, c.issue, c.duzp, c.check, c.kind)) << c.kind;
    // One question per call: in the first row the supply date is also outside 01-26, yet nothing
    // more is asked after the refusal.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(heading, c.heading);
    EXPECT_EQ(question, c.question);
  }
  // Nothing to ask: kind 4, dates in the period, the check switched off.
  asked = 0;
  // Both dates lie outside the period and the issue date precedes the supply date, yet kind 4 asks
  // nothing.
  EXPECT_TRUE(CheckDocumentDates("01-26", D(5, 2, 2026), D(1, 3, 2026), true, 4));
  EXPECT_TRUE(CheckDocumentDates("01-26", D(5, 1, 2026), D(5, 1, 2026), true, 0));
  // The dates of the first row above; the switch alone silences the question.
  EXPECT_TRUE(CheckDocumentDates("01-26", D(31, 1, 2026), D(1, 2, 2026), false, 0));
  EXPECT_EQ(asked, 0);
  // The same dates with a consenting user: the check passes although it had something to ask.
  answer = true;
  EXPECT_TRUE(CheckDocumentDates("01-26", D(31, 1, 2026), D(1, 2, 2026), true, 0));
}

TEST_F(TDocumentDatesTest, SupplyDatesDialog) {
  TTradeDocumentHeaderImage image{};
  trade::TTradeDocumentHeader& h = trade::HeaderOf(image);
  h.DENPOVIN = D(10, 3, 2026);
  // The keys are queued before the call because the dialog reads them while it runs; F2 saves.
  Keys().Type("15032026").Key(platform::kKeyEnter).Key(platform::KeyF(2));
  ASSERT_TRUE(AskTaxableSupplyDate(h));
  EXPECT_EQ(int32_t(h.DATUSKUT2), D(15, 3, 2026));
  // The typed date goes to DATUSKUT2; the date already in the header stays as it was.
  EXPECT_EQ(int32_t(h.DENPOVIN), D(10, 3, 2026));
  // The header was normalised (a blank delivery term becomes "000").
  EXPECT_EQ(h.DODACIPODM.view(), "000");
  // Esc keeps the stored date.
  Keys().Type("01012026").Key(platform::kKeyEsc);
  EXPECT_FALSE(AskTaxableSupplyDate(h));
  EXPECT_EQ(int32_t(h.DATUSKUT2), D(15, 3, 2026));
}

TEST_F(TDocumentDatesTest, KindTitles) {
  recfile::PRecordFile h = nullptr, l = nullptr;
  recfile::InitRecordFile(h);
  recfile::InitRecordFile(l);
  GetDocumentKindTitle(h, 3, l);
  EXPECT_EQ(h->Description, K("Dodací listy"_kam));
  EXPECT_EQ(l->Description, K("Dodací listy - řádky"_kam));
  // Kind 7 shares its header title with kind 3.
  GetDocumentKindTitle(h, 7, l);
  EXPECT_EQ(h->Description, K("Dodací listy"_kam));
  // A null header file and no line file: the call just has to return.
  GetDocumentKindTitle(nullptr, 0);
  recfile::DisposeRecordFile(h);
  recfile::DisposeRecordFile(l);
}

}  // namespace
}  // namespace orb::invoices::test
