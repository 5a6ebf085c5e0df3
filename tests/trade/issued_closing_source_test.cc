// The issued invoices as a source of the external-accounting closing: one
// item per document line, the VAT at a rate and the rounding only when
// their amounts are not zero, and the closing mark stored in the header.
#include "trade/books/issued_closing_source.h"
#include "trade/books/issued_invoice_books.h"

#include <fstream>
#include <iterator>

#include "base/program_hooks.h"
#include "closing/core/daxo_import.h"
#include "runs/external_closing.h"
#include "closing/external_closing_setup.h"
#include "closing/core/link_export_paths.h"
#include "records/invoices/document_line.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade_fixture.h"
#include "codelists/dimension_lists_fixture.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade::test {
namespace {

using codelists::test::AddTo;

// Store writes an invoice and closes the pair, Run performs a whole closing and returns the
// exported text, and the tests count items in that text or read the header back.
class IssuedClosingSourceTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    // The period is kept in two places, and both are set to the same month.
    shell::Naming().UcetniObdobi = "03-24";
    closing::test::SetUpExternalClosing(dir.path(), "EXPORT.TXT", D(31, 3, 2024));
    InstallIssuedClosingSource();
  }
  void TearDown() override {
    closing::test::TearDownExternalClosing();
    TTradeTest::TearDown();
  }
  void Store(TTradeDocumentHeader h, int lines) {
    recfile::TRecordFile* f = OpenPair();
    h.POCRADK = uint8_t(lines);
    h.SUAUODBE = "311000";
    h.DOKLA143 = "    21";
    AddTo(f, h);
    for (int j = 1; j <= lines; ++j) {
      invoices::TDocumentLine l{};
      // The line's key joins the invoice number with its order, which ties it to the header.
      l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), j);
      l.SUAU = "604000";
      // Amounts differ by line, 100 and 200 for two lines, so an item can be told from its
      // neighbour.
      l.KCS = 100.0 * j;
      l.KUSY = 1.0;
      AddTo(CurrentTradeFiles().Lines, l);
    }
    CloseIssuedInvoiceFiles();
  }
  // Counts matches directly after a line feed; one at the very start of the text is not counted.
  static int Count(const std::string& text, std::string_view start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
      if (at > 0 && text[at - 1] == '\n') ++n;
    return n;
  }
  std::string Run() {
    ScriptAnswers({false});
    EXPECT_TRUE(closing::ExternalClosing(closing::ecmExtraordinary)) << closing::LastExternalClosing().Error;
    // Binary mode keeps the CR LF pairs that the tests search for.
    std::ifstream in(closing::LastExternalClosing().TextFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(IssuedClosingSourceTest, OneItemPerLineWithoutVatOrRounding) {
  Store(Invoice("2024001", 300, 0), 2);
  const std::string text = Run();
  EXPECT_EQ(Count(text, "143,"), 2) << text;
  // The second line's 200.00 is exported in hundredths, as 20000.
  EXPECT_NE(text.find("\r\n1,0,0,0,604000,1,0,20000\r\n"), std::string::npos) << text;
  recfile::TRecordFile* f = OpenPair();
  TTradeDocumentHeader h{};
  // The key is padded on the left to ten characters, as it is stored.
  h.CISLOFA = "   2024001";
  ASSERT_TRUE(recfile::ReadRecordByMainKey(f, HeaderBytes(h)));
  EXPECT_EQ(int(h.CISUZ143), 1);
  EXPECT_EQ(int32_t(h.DATUZ143), D(31, 3, 2024));
}

// The total of 121 is the line's 100 plus 21 VAT, so nothing is left to round and the two items
// are the line and the VAT.
TEST_F(IssuedClosingSourceTest, VatAndRoundingAreItemsOfTheirOwn) {
  TTradeDocumentHeader h = Invoice("2024002", 121, 0);
  h.DPH_23PR = 21.0;
  Store(h, 1);
  EXPECT_EQ(Count(Run(), "143,"), 2);
}

// The zero-padded number finds invoice 4711 although it has no lines. Account and number must both
// match; otherwise the text is empty.
TEST_F(IssuedClosingSourceTest, DaxoOpenItemTakesTheTextOfItsInvoice) {
  TTradeDocumentHeader h = Invoice("4711", 121, 0);
  h.ADRESA1 = "Hlavni 1";
  h.ADRESA2 = "Praha";
  h.TEXTFAKT = "Zbozi";
  Store(h, 0);
  EXPECT_EQ(IssuedInvoiceText("311000", "0000004711"), "Odberatel, Hlavni 1, Praha, Zbozi");
  EXPECT_EQ(IssuedInvoiceText("312000", "0000004711"), "");
  EXPECT_EQ(IssuedInvoiceText("311000", "0000004712"), "");
}

}  // namespace
}  // namespace orb::trade::test
