// The revenue posting documents of issued invoices: the summary entry and
// the separate document of one invoice as text lines, the VAT and rounding
// lines, the fifteen zeros of a missing stock item, and the report file
// TRZBY_OF of marked invoices with its closing count.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "recfile/marks.h"
#include "revenue_fixture.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_store.h"
#include "trade/screens/revenue_posting_documents.h"
#include "common/shell_values.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;
using namespace platform;

std::string U(std::string_view k) { return KamenickyToUtf8(k); }
std::vector<std::string> U(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(U(l));
  return out;
}
std::string Sp(int n) { return std::string(size_t(n), ' '); }

class TRevenueDocumentsTest : public test::TRevenueTest {
 protected:
  void SetUp() override {
    TRevenueTest::SetUp();
    // Only the cost centre is a dimension in use.
    codelists::TDimensionTexts& t = codelists::GetDimensionTexts();
    for (int n = 0; n < codelists::kDimensionLevels; ++n) t[size_t(n)].Used = 0;
    t[3].Used = 1;
    t[3].ShortHeading = Utf8ToKamenicky("Středisko");
    OpenChart({{"602000", "Tržby z prodeje služeb"}, {"648000", "Zaokrouhlení"}});
    // The VAT settings store their 2004 accounts into the chart.
    invoices::OpenVatSettingsFile();
  }
  // Invoice 2401001 of 1210.00: lines of 600 and 400 on 602000 in cost
  // centre 10, the basic-rate base 1000 with VAT 210.
  static invoices::TOpenTradeDocument Doc() {
    invoices::TOpenTradeDocument d;
    TTradeDocumentHeader& h = HeaderOf(d.Header) = Invoice("2401001", 1210.0, 0);
    h.DOKLA143 = "401001";
    h.TEXTFAKT = "Sluzby";
    h.SUAUODBE = "311000";
    h.ZAKL23PR = 1000.0;
    h.DPH_23PR = 210.0;
    h.POCRADK = 2;
    NormalizeTradeDocumentHeader(h);
    for (int i = 0; i < 2; ++i) {
      d.Lines[size_t(i)].SUAU = "602000";
      d.Lines[size_t(i)].ZAVSTRED = "   10";
    }
    d.Lines[0].KCS = 600.0;
    d.Lines[1].KCS = 400.0;
    return d;
  }
};

// The fields part of a line: cost centre, stock item, pieces, quantity,
// account, amount; then the name part of 75 - 10 (the heading "Středisko ")
// columns.
std::string LineText(std::string_view centre, std::string_view quantity, std::string_view account,
                     std::string_view amount, std::string_view name) {
  std::string fields = std::string(centre) + " 000000000000000     0 " + std::string(quantity) + " " +
                       std::string(account) + " " + std::string(amount) + " ";
  int width = 0;  // characters, not UTF-8 bytes
  for (char c : name) width += (uint8_t(c) & 0xC0) != 0x80;
  return fields + " " + std::string(name) + Sp(65 - width);
}

TEST_F(TRevenueDocumentsTest, SummaryEntryOfOneInvoice) {
  invoices::TOpenTradeDocument d = Doc();
  const std::vector<std::string> expected = {
      "\x01"
      "DOKLAD    FAKTURA POPIS                DAT.SPLATN ODBĚRATEL                   SUAU              MD"
      "\x02",
      "401001    2401001 Sluzby               15.03.2024 Odberatel                 311000         1210,00",
      "\x01"
      "Středisko   SKLAD. POLOŽKA  KUSY   MNOŽSTVÍ   SUAU             DAL "
      "\x02",
      LineText("   10", "      0,00", "602000", "         600,00", "Tržby z prodeje služeb"),
      LineText("   10", "      0,00", "602000", "         400,00", "Tržby z prodeje služeb"),
      LineText("    0", "      1,00", "343019", "         210,00", "Dan z přidané hodnoty - 19 % - běžný měsíc"),
      "",
  };
  EXPECT_EQ(U(RevenueSummaryLines(d)), expected);
}

TEST_F(TRevenueDocumentsTest, VatAndRoundingLinesFollowTheBasesAndTheRounding) {
  invoices::TOpenTradeDocument d = Doc();
  TTradeDocumentHeader& h = HeaderOf(d.Header);
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  // No reduced base: no reduced-rate VAT line; the rounding adds its line.
  h.ROZDILFAKT = 0.4;
  std::vector<std::string> lines = U(RevenueVatAndRoundingLines(d, 0, true));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], HasSubstr("Dan z přidané hodnoty - 19 %"));
  EXPECT_THAT(lines[0], HasSubstr("343019"));
  EXPECT_THAT(lines[1], HasSubstr("648000"));
  EXPECT_THAT(lines[1], HasSubstr("0,40"));
  EXPECT_EQ(lines[2], "");
  // Name first: the name part leads.
  EXPECT_EQ(lines[0].rfind("Dan z přidané hodnoty", 0), 0u);
  h.ZAKL05PR = 100.0;
  h.DPH_05PR = 5.0;
  h.ROZDILFAKT = 0.0;
  lines = U(RevenueVatAndRoundingLines(d, 0, false));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], HasSubstr("343005"));
  EXPECT_THAT(lines[1], HasSubstr("343019"));
}

TEST_F(TRevenueDocumentsTest, SeparateDocumentOfOneInvoice) {
  common::FirmNameLinesHook.Set([] { return common::TFirmNameLines{"Firma", ""}; });
  invoices::TOpenTradeDocument d = Doc();
  const std::vector<std::string> lines = U(RevenuePostingDocumentLines(d));
  const std::string rule = U(std::string(132, '\xC4'));
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[1], rule);
  EXPECT_EQ(lines[3], Sp(48) +
                          "\x01"
                          "Ú Č T O V Ý   P Ř E D P I S - tržby"
                          "\x02");
  EXPECT_EQ(lines[5], "Podnik : Firma" + Sp(76) + " Doklad : 401001");
  EXPECT_EQ(lines[8], "   2401001 Sluzby               15.03.2024 Odberatel                 311000         1210,00");
  EXPECT_EQ(lines[11].rfind("Tržby z prodeje služeb", 0), 0u);
  EXPECT_EQ(lines.back(), " Datum zaúčtování : 01.03.2024");
  common::FirmNameLinesHook.Reset();
  // An invoice without lines prints nothing.
  HeaderOf(d.Header).POCRADK = 0;
  EXPECT_TRUE(RevenuePostingDocumentLines(d).empty());
}

TEST_F(TRevenueDocumentsTest, MarkedInvoicesArePrintedWhateverTheRanges) {
  OpenPair();
  invoices::TOpenTradeDocument d = Doc();
  for (const char* number : {"2401001", "2401002", "2401003"}) {
    TTradeDocumentHeader h = HeaderOf(d.Header);
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.DOKLA143 = common::RightAlignNumber(std::string(number).substr(1), 6);
    h.POCRADK = 0;
    NormalizeTradeDocumentHeader(h);
    codelists::test::AddTo(CurrentTradeFiles().Header, h);
  }
  // Marks on the first and the third; a range that holds neither.
  for (int32_t n : {1, 3}) recfile::ToggleRecordMark(CurrentTradeFiles().Header, n, recfile::SelectionState.Selection);
  invoices::RevenueDocumentConditions().NumberFrom = "999990";
  invoices::RevenueDocumentConditions().NumberTo = "999999";
  const std::string report = PrintRevenueDocuments();
  EXPECT_THAT(report, HasSubstr("2401001"));
  EXPECT_THAT(report, ::testing::Not(HasSubstr("2401002")));
  EXPECT_THAT(report, HasSubstr("2401003"));
  EXPECT_THAT(report, HasSubstr(" Celkem : 2 faktur "));
}

}  // namespace
}  // namespace orb::trade
