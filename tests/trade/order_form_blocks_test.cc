// The register of order-form pads issued to workers: the stored record, its
// keys, the look-up of an order number's pad and CISOBJED.DBF read by
// python3-dbfread.
#include "trade/core/order_form_blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "codelists/dimension_lists_fixture.h"
#include "exchange/core/dbf_file.h"
#include "invoices/screens/received_invoice_form.h"
#include "recfile/open_close.h"
#include "records/shell/file_names.h"
#include "trade/screens/order_form_blocks_screen.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// Keeps the register open around each test body. The base fixture is set up first and torn down
// last, so the register is opened and closed while the trade files' environment still exists.
class OrderFormBlocksTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    OpenOrderFormBlockFile();
  }
  void TearDown() override {
    CloseOrderFormBlockFile();
    TTradeTest::TearDown();
  }
  // Normalises after the fields are assigned, so the record carries its numbers in the padded form
  // in which the keys compare, whatever way the test typed them.
  static TOrderFormBlockRecord Pad(std::string_view from, std::string_view to, std::string_view worker,
                                   std::string_view name) {
    TOrderFormBlockRecord r{};
    r.CISOBJED = from;
    r.CISOBJEDDO = to;
    r.CISPRAC = worker;
    r.NAZPRAC = name;
    NormalizeOrderFormBlock(r);
    return r;
  }
  static bool Add(const TOrderFormBlockRecord& r) {
    // The result is taken before the engine status is reset. A refused duplicate is an expected
    // outcome here, and its status must not carry over into the next file operation.
    const bool ok = recfile::AddRecordWithKeys(OrderFormBlocks().File, reinterpret_cast<const uint8_t*>(&r));
    recfile::ResetEngineStatus();
    return ok;
  }
};

TEST(OrderFormBlockRecord, NumbersAreStoredRightAlignedWithoutLeadingZeros) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"123", "       123"}, {"0000000123", "       123"}, {"  123 ", "       123"}, {"9999999999", "9999999999"}};
  // The record field and the look-up key must come out identical for the same typed text,
  // otherwise a number typed with zeros or blanks would miss its pad. The worker number follows
  // the same rule in a width of six: "0042" becomes four blanks and 42.
  for (const Case& c : cases) {
    TOrderFormBlockRecord r{};
    r.CISOBJED = c.typed;
    r.CISOBJEDDO = c.typed;
    r.CISPRAC = "0042";
    r.NAZPRAC = "Novak";
    NormalizeOrderFormBlock(r);
    EXPECT_EQ(r.CISOBJED.str(), c.stored) << c.typed;
    EXPECT_EQ(r.CISOBJEDDO.str(), c.stored) << c.typed;
    EXPECT_EQ(OrderNumberKey(c.typed), c.stored) << c.typed;
    EXPECT_EQ(r.CISPRAC.str(), "    42");
    EXPECT_EQ(r.NAZPRAC.str(), "Novak               ");
  }
  // The stored bytes: the first number at 55 as a length byte 10 and the text.
  TOrderFormBlockRecord r{};
  r.CISOBJED = "123";
  NormalizeOrderFormBlock(r);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(b[55], 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 56), 10), "       123");
}

// Three pads leave gaps between them, so the cases probe both ends of a range, its middle, the
// gaps and the numbers outside all pads. Right alignment makes text order agree with numeric
// order: 999 sorts before 1000, although "9" is greater than "1".
TEST_F(OrderFormBlocksTest, APadsFirstNumberIsUniqueAndANumberFindsItsPad) {
  ASSERT_TRUE(Add(Pad("100", "199", "5", "Novak")));
  ASSERT_TRUE(Add(Pad("300", "399", "6", "Novak")));  // the same name twice is allowed
  ASSERT_TRUE(Add(Pad("1000", "1099", "7", "Svoboda")));
  // "0100" normalises to the key of "100", so the record is refused although its last number,
  // worker and name all differ.
  EXPECT_FALSE(Add(Pad("0100", "150", "8", "Dvorak")));  // first number 100 again

  struct Case {
    const char* number;
    bool found;
    const char* worker;
  } cases[] = {{"100", true, "     5"}, {"150", true, "     5"},  {"0000000199", true, "     5"},
               {"200", false, ""},      {"299", false, ""},       {"300", true, "     6"},
               {"999", false, ""},      {"1050", true, "     7"}, {"5000", false, ""},
               {"99", false, ""}};
  for (const Case& c : cases) {
    TOrderFormBlockRecord block{};
    EXPECT_EQ(FindOrderFormBlock(c.number, block), c.found) << c.number;
    if (c.found) {
      EXPECT_EQ(block.CISPRAC.str(), c.worker) << c.number;
    }
  }
}

// The look-up must work from a screen that has not opened the register, and must leave it closed
// again. 150 lies within 100..199 and yields the worker; 250 lies past the pad's end and yields
// none.
TEST_F(OrderFormBlocksTest, TheReceivedInvoiceFormFindsTheWorkerWithTheRegisterClosed) {
  ASSERT_TRUE(Add(Pad("100", "199", "5", "Novak")));
  CloseOrderFormBlockFile();
  InstallOrderFormBlocks();
  std::string worker, name;
  EXPECT_TRUE(invoices::OrderFormBlockWorkerHook("       150", worker, name));
  EXPECT_EQ(worker, "     5");
  EXPECT_EQ(name, "Novak               ");
  EXPECT_FALSE(invoices::OrderFormBlockWorkerHook("       250", worker, name));
  EXPECT_FALSE(IsOrderFormBlockFileOpen());  // opened for the look-up only
  // The hook is global, so it is emptied before other tests run. The register is then reopened
  // because TearDown closes it.
  invoices::OrderFormBlockWorkerHook.Reset();
  OpenOrderFormBlockFile();
}

// Order 1 puts the number range first and order 2 the name. The padding blanks of the stored
// numbers are dropped, so the range reads 100..199.
TEST_F(OrderFormBlocksTest, ListRowsOfBothOrders) {
  const TOrderFormBlockRecord r = Pad("100", "199", "5", "Novak");
  EXPECT_EQ(OrderFormBlockRow(r, 1), " 100..199               Novak               ");
  EXPECT_EQ(OrderFormBlockRow(r, 2), " Novak                100..199               ");
}

TEST_F(OrderFormBlocksTest, DbfFieldsAndDatesReadByDbfreadAndImportedBack) {
  TOrderFormBlockRecord a = Pad("100", "199", "5", "Novák"_kam);
  // The second pad gets no dates; its zero date fields must reach the DBF as empty dates, which
  // dbfread reports as None.
  a.DATVYDANI = D(1, 3, 2024);
  a.DATVRACENI = D(31, 12, 2024);
  ASSERT_TRUE(Add(a));
  ASSERT_TRUE(Add(Pad("2000", "2999", "42", "Svoboda")));
  // The name is stored in Kamenicky, so the code page has to be chosen before the export for the
  // accented letter in Novák to be read back correctly.
  exchange::ExchangeCodePage() = common::cpWindows;
  ExportOrderFormBlocksDbf(OrderFormBlocks().File);
  const std::string dump = codelists::test::DbfDump(dir / "CISOBJED.DBF");
  EXPECT_THAT(dump, HasSubstr("F CISOBJED N 10 0\nF CISOBJEDDO N 10 0\nF CISPRAC N 6 0\nF NAZPRAC C 20 0\n"
                              "F DATVYDANI D 8 0\nF DATVRACENI D 8 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 CISOBJED 100\nR 0 CISOBJEDDO 199\nR 0 CISPRAC 5\nR 0 NAZPRAC Novák\n"
                              "R 0 DATVYDANI 2024-03-01\nR 0 DATVRACENI 2024-12-31\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISOBJED 2000\nR 1 CISOBJEDDO 2999\nR 1 CISPRAC 42\nR 1 NAZPRAC Svoboda\n"
                              "R 1 DATVYDANI None\nR 1 DATVRACENI None\n"));
  codelists::test::ExpectRoundTrip<TOrderFormBlockRecord>(
      OrderFormBlocks().File, ExportOrderFormBlocksDbf, ImportOrderFormBlocksDbf, OpenOrderFormBlockFile,
      CloseOrderFormBlockFile, shell::GetFileName(kOrderFormBlockFileCode));
}

TEST(OrderFormBlockRecord, AnOlderRecordTakesItsNumbersFromTheEarlierLayout) {
  uint8_t old[40] = {};
  old[5] = 3;
  std::memcpy(old + 6, "012", 3);
  old[12] = 3;
  std::memcpy(old + 13, "099", 3);
  uint8_t converted[77];
  // The length goes in as the size of the old record, 40, and comes back as the size of the new
  // one, 77. Each old number is a length byte followed by its text, and "012" is realigned to
  // eight blanks and 12.
  uint16_t length = sizeof old;
  ASSERT_TRUE(ConvertOrderFormBlock(old, converted, length));
  EXPECT_EQ(length, 77);
  const TOrderFormBlockRecord& r = *reinterpret_cast<const TOrderFormBlockRecord*>(converted);
  EXPECT_EQ(r.CISOBJED.str(), "        12");
  EXPECT_EQ(r.CISOBJEDDO.str(), "        99");
  old[0] = 1;  // a deleted record is not converted
  EXPECT_FALSE(ConvertOrderFormBlock(old, converted, length));
}

}  // namespace
}  // namespace orb::trade::test
