// Orders and the stock cards: an issued order filled with the items of its
// supplier that propose a quantity, and the list of the orders that still
// have a quantity of an item to deliver.
#include "trade/core/order_filling.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/dates.h"
#include "print/core/report_output.h"
#include "stock_files_fixture.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TTradeDocumentHeader;

// Checks two ways in which orders and stock cards meet. FillOrderFromStock reads the cards of one
// supplier and writes the proposed quantities into an array of order lines, while FindOrders goes
// the other way and searches the stored orders for one item. The filling tests need only the stock
// files, and the open order tests also open the order files and read back the text list that
// FindOrders wrote. Both groups close the trade files before the base fixture closes the stock.
class OrderFillingTest : public TStockFilesTest {
 protected:
  void TearDown() override {
    if (trade::CurrentTradeFiles().Header != nullptr) trade::CloseIssuedInvoiceFiles();
    TStockFilesTest::TearDown();
  }
  // A card of store 1 bought from the supplier: the minimum, the stock and
  // the units in a package decide the proposed quantity.
  void AddSupplierItem(const char* item, const char* ico, double minimum, double stock, double package) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = item;
    r.NAZEVPOL = item;
    r.ICO = ico;
    r.MINIMUM = minimum;
    r.AKTUMNOZS = stock;
    r.AKTUCENA = 12.50;
    r.KUSUNABALI = package;
    // A package size of 0 means no package, and the quantity is then proposed without rounding.
    r.SAZBADPH = 21;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  static std::vector<TDocumentLine> Lines() {
    // The order is filled through a bare pointer that carries no length, so the array has the full
    // kMaxDocumentLines entries. The first three hold old texts that show which lines were
    // overwritten.
    std::vector<TDocumentLine> lines(invoices::kMaxDocumentLines);
    lines[0].TEXRADKU = "stary 1";
    lines[1].TEXRADKU = "stary 2";
    lines[2].TEXRADKU = "stary 3";
    return lines;
  }
};

TEST_F(OrderFillingTest, TheOrderTakesTheProposedQuantitiesOfItsSupplier) {
  // B1 is stored before A1 on purpose: the order must come out sorted by item number, not in the
  // order the cards were added.
  AddSupplierItem("B1", "12345678", 3, 0, 0);   // 3 to order, no package
  AddSupplierItem("A1", "12345678", 10, 4, 5);  // 6 to order: two packages of 5
  AddSupplierItem("C1", "12345678", 0, 4, 0);   // nothing to order
  AddSupplierItem("D1", "87654321", 10, 0, 0);  // another supplier
  TTradeDocumentHeader h{};
  std::vector<TDocumentLine> lines = Lines();
  ASSERT_TRUE(trade::FillOrderFromStock("12345678", h, lines.data()));
  EXPECT_EQ(common::TrimText(lines[0].TEXRADKU.view()), "A1");
  // The shortage is 10 - 4 = 6, and packages of 5 are not split, so it is rounded up to 10.
  EXPECT_NEAR(double(lines[0].FAKTMNOZ), 10, 1e-9);
  EXPECT_EQ(common::TrimText(lines[1].TEXRADKU.view()), "B1");
  EXPECT_NEAR(double(lines[1].FAKTMNOZ), 3, 1e-9);
  for (const TDocumentLine& l : {lines[0], lines[1]}) {
    // The card's current price goes into both the unit price and the purchase price of the line,
    // and its VAT rate into PROCDANE.
    EXPECT_NEAR(double(l.JEDNCENA), 12.50, 1e-9);
    EXPECT_NEAR(double(l.NAKUPCEN), 12.50, 1e-9);
    EXPECT_NEAR(double(l.PROCDANE), 21, 1e-9);
    EXPECT_EQ(int(l.MATERIAL), 1);
  }
  // The third line was not filled and keeps its text.
  EXPECT_EQ(common::TrimText(lines[2].TEXRADKU.view()), "stary 3");
  EXPECT_TRUE(common::IsBlankOrZero(lines[2].SKLPOLOZ.view()));
}

TEST_F(OrderFillingTest, NothingToFillLeavesTheOrderAsItWas) {
  // The supplier exists but its only item has a minimum of 0 and 4 in stock, so nothing is
  // proposed. This drives the third case; the first two stop at the supplier number itself, zero
  // or empty.
  AddSupplierItem("C1", "12345678", 0, 4, 0);
  struct TCase {
    const char* ico;
    const char* message;
  } cases[] = {{"00000000", "Nulové IČ."}, {"", "Nulové IČ."}, {"12345678", "Naplnění objednávky nelze provést."}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ico);
    // The fixture collects warnings across the whole test, so they are cleared to count those of
    // this case alone.
    warnings.clear();
    TTradeDocumentHeader h{};
    std::vector<TDocumentLine> lines = Lines();
    EXPECT_FALSE(trade::FillOrderFromStock(c.ico, h, lines.data()));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
    // The old texts must survive a failed filling, so lines may not be cleared before it is known
    // that there is something to put in.
    EXPECT_EQ(common::TrimText(lines[0].TEXRADKU.view()), "stary 1");
    EXPECT_EQ(common::TrimText(lines[1].TEXRADKU.view()), "stary 2");
  }
}

// Adds the order files to the stock fixture, together with the card of A1, which is the item the
// orders are searched for.
class OpenOrdersTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    // The order files are opened by the function for issued invoices, just under other names.
    // CurrentTradeFiles then refers to the orders, and AddOrder writes there.
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileObjednH), shell::GetFileName(trade::kFileObjednR));
    AddCard(5, 50);
  }
  void TearDown() override {
    trade::CloseIssuedInvoiceFiles();
    TStockFilesTest::TearDown();
  }
  // A received order with one line of A1: ordered, delivered, cancelled.
  static void AddOrder(int number, double ordered, double delivered, double cancelled, const char* item = "A1") {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(std::to_string(number), 10);
    h.VARSYMB = h.CISLOFA;
    h.DENODESL = common::DMYToDate(1, 3, 2024);
    h.NAZODBE1 = "Odberatel";
    h.POCRADK = 1;
    // The header is normalized before it is added, as its keys are built from the fields in their
    // stored form.
    trade::NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Header, trade::HeaderBytes(h)));
    TDocumentLine l{};
    l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), 1);
    // This card is never stored. It only brings the store and item number into their normalized
    // form, so that the order line matches the real card.
    TStockItem card{};
    card.SKLAD = "1";
    card.SKLPOL = item;
    NormalizeStockItemRecord(card);
    l.SKLAD = card.SKLAD;
    l.SKLPOLOZ = card.SKLPOL;
    l.FAKTMNOZ = ordered;
    l.POZADMNO = delivered;
    l.STORNO_MNO = cancelled;
    ASSERT_TRUE(recfile::AddRecordWithKeys(trade::CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }
  static std::string List() {
    std::string name = trade::OrdersListFileName();
    // The list name may contain backslashes, which a POSIX system would take as part of the file
    // name.
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string out, line;
    std::istringstream text(ss.str());
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Print codes and the carriage return are removed first, then the text is converted from the
      // Kamenicky code to UTF-8, so that it can be compared with the literals in this source.
      print::StripPrintCodes(line);
      out += KamenickyToUtf8(line) + "\n";
    }
    return out;
  }
};

TEST_F(OpenOrdersTest, OnlyLinesWithSomethingLeftAreListedAndTotalled) {
  // What is left is ordered less delivered less cancelled: 10 - 4 = 6 for the first order and 5 -
  // 3 - 2 = 0 for the second. The third comes to 8 - 9 = -1, which must neither be listed nor
  // lower the total.
  AddOrder(1, 10, 4, 0);   // 6 left
  AddOrder(2, 5, 3, 2);    // delivered and cancelled make the whole quantity
  AddOrder(3, 8, 9, 0);    // delivered more than ordered: nothing left
  AddOrder(4, 2.5, 0, 0);  // 2.5 left
  // An open order for another item, which must not be counted.
  AddOrder(5, 7, 0, 0, "B1");
  // Returns the number of lines listed, here orders 1 and 4, whose 6 + 2.5 make the total of 8.50.
  EXPECT_EQ(trade::FindOrders(Card(), 0, false), 2);
  const std::string stars(80, '*'), dashes(80, '-'), equals(80, '=');
  const std::string item = trade::FormatStockItemNumberByMask(Card().SKLPOL.view());
  // The whole text is compared, so column widths, rules and spacing are checked along with the
  // figures.
  EXPECT_EQ(List(),
            "Přijaté objednávky - zbývá dodat ...\n"
            "Skladová položka : [" +
                item + "] Hrebiky\n" + stars + "\n" +
                "Objednávka   VarSymbol     Datum Subjekt                     Množství\n" + dashes + "\n" +
                "         1          1 01.03.2024 Odberatel" + std::string(25, ' ') + "6,00\n" +
                "         4          4 01.03.2024 Odberatel" + std::string(25, ' ') + "2,50\n" + equals + "\n" +
                std::string(50, ' ') + "Celkem : " + "        8,50\n");
}

TEST_F(OpenOrdersTest, NoOpenOrderDeletesTheListAndSaysSo) {
  // The only order is fully covered by 3 delivered and 2 cancelled, so the search finds the item
  // but nothing to deliver.
  AddOrder(2, 5, 3, 2);
  EXPECT_EQ(trade::FindOrders(Card(), 0, false), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("K položce neexistuje žádná nevykrytá objednávka."), std::string::npos) << warnings[0];
  // No list file may remain, since an empty one could be taken for a result.
  EXPECT_FALSE(shell::FileExists(trade::OrdersListFileName()));
}

}  // namespace
}  // namespace orb::stock::test
