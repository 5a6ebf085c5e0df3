// The detail area under the trade-document lists: the lines of an invoice
// followed by its VAT and rounding rows, the order line that asks more than
// the stock holds, the text blocks of the extended view and the costing
// documents that start with the heading row.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "codelists/core/text_lines.h"
#include "common/number_text.h"
#include "invoices/core/vat_settings.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_detail.h"
#include "trade/core/stock_services.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using invoices::TDocumentLine;

// Splits a row at the column bar, which is converted to the code page of the row text so that the
// bytes match. Empty fields are kept and the rest after the last bar is added, so five bars give
// six fields and a row without a bar gives one.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> out;
  const std::string bar("│"_kam);
  size_t from = 0;
  for (size_t at; (at = row.find(bar, from)) != std::string::npos; from = at + bar.size())
    out.push_back(row.substr(from, at - from));
  out.push_back(row.substr(from));
  return out;
}

class DetailTest : public TTradeTest {
 protected:
  // The rates 5 and 19 come back in the VAT rows as the quantities 0.05 and 0.19. OpenPair hands
  // back the header file, whose text lines Rows passes on.
  void SetUp() override {
    TTradeTest::SetUp();
    invoices::CurrentVatSetting().ReducedRate = 5;
    invoices::CurrentVatSetting().BasicRate = 19;
    header = OpenPair();
  }
  // The VAT setting is reached by reference and outlives the test, so it goes back to its default
  // before the base class cleans up.
  void TearDown() override {
    invoices::CurrentVatSetting() = invoices::TCurrentVatSetting{};
    TTradeTest::TearDown();
  }
  void AddLine(const TTradeDocumentHeader& h, int n, std::string_view text, double quantity, double price) {
    TDocumentLine l{};
    // The line's code is the document number with n as its suffix, so two lines of one document
    // need different values of n.
    l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), n);
    l.TEXRADKU = text;
    l.JEDNOTKA = "ks";
    l.FAKTMNOZ = quantity;
    l.MNOZSTVI = quantity;
    l.UPRJCENA = price;
    l.KCS = quantity * price;
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
  }
  // The invoice of three lines with VAT at both rates.
  TTradeDocumentHeader ThreeLineInvoice() {
    TTradeDocumentHeader h = Invoice("2024001", 374.49, 0);
    h.POCRADK = 3;
    h.ZAKL05PR = 199.80;
    h.DPH_05PR = 9.99;
    h.ZAKL23PR = 138.40;
    h.DPH_23PR = 26.30;
    AddLine(h, 1, "Hrebiky", 10, 19.98);
    AddLine(h, 2, "Sroubky", 4, 20.00);
    AddLine(h, 3, "Matice", 2, 29.20);
    return h;
  }
  std::vector<TDetailRow> Rows(const TTradeDocumentHeader& h, TTradeDocumentKind kind, uint8_t view, int count) {
    // The first view row is at index 7 of the result, so view row v sits at index 6 + v and count
    // has to include the seven rows before it: 7 + 6 reaches view row 6.
    TDetailSources s;
    s.Lines = CurrentTradeFiles().Lines;
    s.TextLines = header->TextLines;
    s.StockLinked = stockLinked;
    return DetailContentRows(h, kind, 0, view, count, s);
  }
  recfile::TRecordFile* header = nullptr;
  bool stockLinked = false;
};

TEST_F(DetailTest, InvoiceLinesAreFollowedByTheVatRowsAndTheRounding) {
  TTradeDocumentHeader h = ThreeLineInvoice();
  EXPECT_EQ(DetailExtraRows(h), 2);
  std::vector<TDetailRow> rows = Rows(h, dkFaktura, dvLinesText, 7 + 6);
  EXPECT_NE(rows[7].Text.find("Hrebiky"), std::string::npos);
  // View rows 4 and 5: the reduced and the basic VAT row.
  const struct {
    int row;
    const char *quantity, *price, *value;
  } vat[] = {{4, "      0.05", "     199.80", "       9.99"}, {5, "      0.19", "     138.40", "      26.30"}};
  for (const auto& v : vat) {
    const std::vector<std::string> f = Fields(rows[size_t(6 + v.row)].Text);
    ASSERT_GE(f.size(), 6u) << v.row;
    // The insert puts a blank before the digit, so view row 4 is expected as two blanks and the 4.
    EXPECT_EQ(f[0], " " + std::to_string(v.row).insert(0, 1, ' '));
    EXPECT_EQ(f[1].substr(0, 22), std::string("Daň z přidané hodnoty "_kam));
    EXPECT_EQ(f[2], v.quantity);
    EXPECT_EQ(f[3], "x   ");
    EXPECT_EQ(f[4], v.price);
    EXPECT_EQ(f[5].substr(0, 11), v.value);
  }
  // View row 6 is empty; with a rounding difference it is the rounding row.
  EXPECT_EQ(Fields(rows[12].Text)[1], std::string(35, ' '));
  h.ROZDILFAKT = 0.01;
  EXPECT_EQ(DetailExtraRows(h), 3);
  rows = Rows(h, dkFaktura, dvLinesText, 13);
  EXPECT_EQ(Fields(rows[12].Text)[1].substr(0, 12), std::string("Zaokrouhlení"_kam));
  EXPECT_EQ(Fields(rows[12].Text)[5].substr(0, 11), "       0.01");
  // Only the basic VAT and a rounding: the basic row, then the rounding row.
  h.DPH_05PR = 0.0;
  // With the reduced VAT at zero the remaining rows close up: the basic row moves from index 11 to
  // 10 and the rounding from 12 to 11, so a count of 12 reaches both.
  rows = Rows(h, dkFaktura, dvLinesText, 12);
  EXPECT_EQ(Fields(rows[10].Text)[2], "      0.19");
  EXPECT_EQ(Fields(rows[11].Text)[1].substr(0, 12), std::string("Zaokrouhlení"_kam));
  // No lines: no VAT rows, whatever the amounts.
  h.POCRADK = 0;
  // The basic VAT and the rounding difference are still set here, so the zero line count alone
  // suppresses the rows.
  EXPECT_EQ(DetailExtraRows(h), 0);
  rows = Rows(h, dkFaktura, dvLinesText, 9);
  EXPECT_EQ(Fields(rows[7].Text)[1], std::string(35, ' '));
}

TEST_F(DetailTest, OrderLineAskingMoreThanTheStockHoldsIsMarked) {
  TTradeDocumentHeader h = Invoice("2024002", 0, 0);
  h.POCRADK = 1;
  TDocumentLine l{};
  l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), 1);
  l.SKLPOLOZ = "100";
  l.SKLAD = "1";
  // Even with 4 and 1 taken off, the 10 asked leave 5, one more than the 4 in stock.
  l.FAKTMNOZ = 10.0;
  l.POZADMNO = 4.0;
  l.STORNO_MNO = 1.0;
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
  OpenStockFiles();
  TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "100";
  item.AKTUMNOZS = 4.0;
  AddStockItem(item);
  // Builds the rows afresh at each call, so a change of stockLinked takes effect without touching
  // the stored line or the stock item.
  const auto row = [&] { return Rows(h, dkPrijataObjednavka, dvLinesText, 8)[7].Text; };
  stockLinked = true;
  EXPECT_EQ(row().substr(0, 2), " !");
  EXPECT_EQ(row().substr(row().size() - 2), "! ");
  stockLinked = false;
  EXPECT_EQ(row().substr(0, 2), "  ");
  EXPECT_EQ(row().substr(row().size() - 2), "  ");
}

TEST_F(DetailTest, ExtendedViewShowsTheTextBlocksWithTheirMarker) {
  TTradeDocumentHeader h = Invoice("2024003", 0, 0);
  // Index 1 counts the lines of text block 2, so it has to agree with the 2 and the 3 given to
  // AddTextBlock.
  h.POCRADTX[1] = 3;
  ASSERT_TRUE(AddTextBlock(header->TextLines, h.CISLOFA.view(), 2, 3));
  const std::vector<TDetailRow> rows = Rows(h, dkFaktura, dvExtended, 7 + 9);
  EXPECT_EQ(rows[11].Class, 2);  // view row 5
  // The block's number stands on its first line; the following lines have a blank in its place.
  EXPECT_EQ(rows[12].Text.substr(0, 9), "2 Radek 1");
  EXPECT_EQ(rows[13].Text.substr(0, 9), "  Radek 2");
  EXPECT_EQ(rows[14].Text.substr(0, 9), "  Radek 3");
  EXPECT_EQ(rows[15].Text, std::string(80, ' '));
  // The marker column is highlighted from detail row 13 on.
  EXPECT_EQ(DetailRowAttributes(rows[12], 13, dkFaktura, dvExtended)[0], 138);
  EXPECT_EQ(DetailRowAttributes(rows[11], 12, dkFaktura, dvExtended)[0], 120);
}

TEST_F(DetailTest, CostingAreaStartsWithTheHeadingAndHasNoHighlights) {
  const TTradeDocumentHeader h = Invoice("2024004", 0, 0);
  TDetailSources s;
  s.Lines = CurrentTradeFiles().Lines;
  const std::vector<TDetailRow> rows = DetailAreaRows(h, dkKalkulace, 29, dvLinesText, 4, s);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Class, 3);
  EXPECT_NE(rows[0].Text.find("Text položky"_kam), std::string::npos);
  const std::vector<uint8_t> a = DetailRowAttributes(rows[0], 1, dkKalkulace, dvLinesText);
  // Column 12 is compared with the same column of an invoice below: 112 here against 127 there,
  // the difference being the highlight.
  EXPECT_EQ(a[12], 112);
  // An invoice's first row has its highlighted columns.
  const std::vector<TDetailRow> invoice = DetailAreaRows(h, dkFaktura, 0, dvLinesText, 2, s);
  EXPECT_EQ(DetailRowAttributes(invoice[0], 1, dkFaktura, dvLinesText)[12], 127);
  EXPECT_EQ(DetailRowAttributes(invoice[1], 2, dkFaktura, dvLinesText)[2], 131);
}

TEST_F(DetailTest, ViewMenuOffersTheLineViewsOnlyToTheInvoiceLists) {
  using V = std::vector<uint8_t>;
  // Code 0 is offered six views. Code 11 loses views 1 and 2 in both cases, and the flag decides
  // whether view 3 is offered.
  EXPECT_EQ(DetailViewsOffered(0, true), (V{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(DetailViewsOffered(11, false), (V{0, 4, 5}));
  EXPECT_EQ(DetailViewsOffered(11, true), (V{0, 3, 4, 5}));
}

}  // namespace
}  // namespace orb::trade::test
