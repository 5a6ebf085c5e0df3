// The print of stock cards through a card form: the form's parameter
// "DruhPohybu" leaves out the card lines of other movement kinds, and the
// variables of the item's supplier come from the supplier whose IČ the item
// names.
#include "stock/screens/stock_print.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "partners/core/suppliers.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "print/screens/viewer_screen.h"
#include "records/partners/suppliers.h"
#include "stock/reports/print_variables.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {
namespace {

// Prints a stock card through a small form written for the test and reads the finished list back
// as one string. The first test goes that whole way with PrintCard; the second calls the variable
// resolvers directly, once ReadStockCardForPrint has loaded the card. Both ways share the state
// behind StockPrintState, which SetUp resets so that nothing carries over from one test to the
// next. The viewer gets a handler that does nothing, so a finished print only leaves its file.
class StockPrintTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    ResetStockPrintState();
    print::InitReportOutput();
    print::ViewerScreen().Show.Set([](std::string_view) {});
  }
  void TearDown() override {
    print::ResetReportOutput();
    TStockFilesTest::TearDown();
  }
  static void Move(int number, std::string_view kind, uint8_t type, double quantity, double value) {
    StoreOneLineDocument(number, kind, type, quantity, value, 0, 0, "12345678");
  }
  // Looks the card up by its main key to get its record number. The check is an EXPECT because an
  // ASSERT cannot stand in a function that returns a value.
  static int32_t CardRecord() {
    TStockItem item = Card();
    int32_t record = 0;
    EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&item), record));
    return record;
  }
  std::string PrintCard(const std::string& form) {
    const std::string forms = dir + "/forms";
    std::filesystem::create_directories(forms);
    // The temporary stream is destroyed at the end of this statement, so the form is flushed and
    // closed before the print reads it. Binary mode keeps the form's CR LF ends as written.
    std::ofstream(forms + "/SK_KARTY.F01", std::ios::binary) << form;
    const std::string out = dir + "/SK_KARTY.LST";
    print::TFormList list{{"SK_KARTY.F01"}};
    std::unique_ptr<print::IPrintModule> module = MakeStockCardPrint(Items());
    // The form path goes in without its extension; the form list holds the full name with F01.
    print::PrintWithForm(false, forms + "/SK_KARTY", list, out, *module, true, CardRecord(), false);
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(StockPrintTest, ACardFormWithAKindFilterPrintsOnlyThoseKinds) {
  AddCard();
  Move(1, "10", 1, 10, 100.00);
  Move(2, "15", 1, 5, 50.00);
  Move(3, "20", 2, 4, 40.00);
  const std::string printed = PrintCard(
      "Karta\r\n[PARAMETRY]\r\nDruhPohybu=10,20\r\n[ZAHLAVI]\r\nKarta @SKLPOL          filtr @FDP      \r\n"
      "[RADEK]\r\nDP @X  prijem @PRIJEM        vydej @VYDEJ        \r\n[KONEC]\r\n");
  EXPECT_THAT(printed, ::testing::HasSubstr("filtr 10,20"));
  EXPECT_THAT(printed, ::testing::HasSubstr("DP 10"));
  EXPECT_THAT(printed, ::testing::HasSubstr("DP 20"));
  // Kind 15 lies between 10 and 20, so a filter read as a range would let it through. Only reading
  // it as a list keeps it out.
  EXPECT_THAT(printed, ::testing::Not(::testing::HasSubstr("DP 15"))) << printed;
}

TEST_F(StockPrintTest, TheItemsSupplierByItsCompanyNumber) {
  ASSERT_TRUE(partners::OpenSupplierFile());
  partners::TSupplierRecord s{};
  s.CisDoda = "     7";
  s.IcoDoda = "12345678";
  s.DicDoda = "CZ12345678";
  s.NazDoda1 = "Zelezarstvi Novak";
  s.Adresa1 = "Dlouha 5";
  s.Adresa2 = "Brno";
  s.Psc = "60200";
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&s)));
  AddCard();
  Move(1, "10", 1, 10, 100.00);
  int32_t lines = 0;
  std::string text;
  // An item without a supplier: blanks in the fields' widths.
  ASSERT_TRUE(ReadStockCardForPrint(CardRecord(), lines));
  ASSERT_TRUE(ResolveStockCardVariable("@NAZEVDOD", 0, "", text));
  EXPECT_EQ(text, std::string(25, ' '));
  // The item names the supplier's IČ.
  StockPrintState().Item.ICO = "12345678";
  const struct {
    const char* name;
    const char* value;
  } cases[] = {{"@NAZEVDOD", "Zelezarstvi Novak"},
               {"@ULICE", "Dlouha 5"},
               {"@OBEC", "Brno"},
               {"@PSC", "60200"},
               {"@DIC", "CZ12345678"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ResolveStockCardVariable(c.name, 0, "", text)) << c.name;
    // The values come padded to their field widths, so they are trimmed before the comparison.
    EXPECT_EQ(common::TrimText(text), c.value) << c.name;
  }
  // On a card the line's own IČ comes first; a document's @ICO is the
  // supplier's.
  ASSERT_TRUE(ResolveStockCardVariable("@ICO", 1, "", text));
  // This number equals the IČ set in the item, so it does not tell which of the two was taken. The
  // next step gives the line a different one.
  EXPECT_EQ(text, "12345678");
  StockPrintState().Line.ICO = "87654321";
  ASSERT_TRUE(ResolveStockCardVariable("@ICO", 0, "", text));
  EXPECT_EQ(text, "87654321");
  ASSERT_TRUE(ResolveStockDocumentVariable("@ICO", 0, "", text));
  EXPECT_EQ(text, "12345678");
  partners::CloseSupplierFile();
}

}  // namespace
}  // namespace orb::stock::test
