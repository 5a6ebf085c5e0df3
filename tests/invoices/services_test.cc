// The small services the invoices call by their own names: periods,
// currency codes, document numbers and line keys in their long and short
// forms, and the question about an invoice that exists already.
#include "invoices/core/services.h"

#include "invoices_fixture.h"

namespace orb::invoices::test {
namespace {

class ServicesTest : public TInvoicesTest {};

TEST_F(ServicesTest, PeriodsAndCurrencyCodes) {
  EXPECT_LT(ComparePeriods("12-99", "01-00"), 0);  // 1999 before 2000
  EXPECT_EQ(ComparePeriods("05-24", "05-24"), 0);
  EXPECT_GT(ComparePeriods("13-24", "12-24"), 0);
  EXPECT_EQ(FormatPeriodMMRR(3, 2024), "03-24");
  EXPECT_EQ(PreviousPeriodTo14("01-25"), "14-24");
  std::string code;
  EXPECT_FALSE(IsForeignCurrencyCode(code));
  EXPECT_EQ(code, "CZK");
  code = "EUR";
  EXPECT_TRUE(IsForeignCurrencyCode(code));
}

TEST_F(ServicesTest, DocumentNumbersAndLineKeys) {
  struct TCase {
    const char *longIn, *shortIn, *longOut, *shortOut;
  };
  const TCase cases[] = {
      {"", "123", "       123", "   123"},
      {"", "", "         0", "     0"},
      {"2024000123", "", "2024000123", "000123"},
      {"  12345678", "x", "  12345678", "345678"},
  };
  for (const TCase& c : cases) {
    std::string l = c.longIn, s = c.shortIn;
    CompleteAccountCode(l, s);
    EXPECT_EQ(l, c.longOut) << c.longIn << "|" << c.shortIn;
    EXPECT_EQ(s, c.shortOut) << c.longIn << "|" << c.shortIn;
  }
  EXPECT_EQ(NormalizeOldLineKey("  4711 3"), "      4711 3");
  std::string key12, key8 = "  4711 3";
  ConvertAccountCode(key12, key8);
  EXPECT_EQ(key12, "      4711 3");
  key12 = "2024004711 7";
  ConvertAccountCode(key12, key8);
  EXPECT_EQ(key8, "004711 7");
}

TEST_F(ServicesTest, AnExistingInvoiceAsksWhetherToGoOn) {
  answer = false;
  EXPECT_FALSE(InvoiceExistsQuestion("20240001"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], ::testing::HasSubstr("Faktura [202400] už existuje, proto nebude převzata."));
  EXPECT_THAT(questions[0], ::testing::HasSubstr("Chcete ještě pokračovat ve zpracování ?"));
}

}  // namespace
}  // namespace orb::invoices::test
