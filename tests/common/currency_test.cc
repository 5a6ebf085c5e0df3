/*
 * Checks the small helpers for currency codes, country codes, document languages, rates and firm
 * data. Their inputs come from two shared places, the fields of CurrencyState() and replaceable
 * hooks, and a test changes one of these and then calls the helper again to see the effect.
 * Several helpers rewrite their argument in place, so both the answer and the changed argument are
 * checked.
 */
#include "common/currency.h"

#include <gtest/gtest.h>

#include <set>

#include "base/kamenicky.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

// Hooks and state outlive a test, so both are put back before and after each one.
class Currency : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellValueHooks();
    InitCurrencyHelpers();
  }
  void TearDown() override {
    ResetShellValueHooks();
    InitCurrencyHelpers();
  }
};

// IsForeignCurrency also fills in its argument: a code of only blanks and zeros, such as "0 0",
// becomes CZK and counts as home currency. The comparison minds case, so "czk" is foreign and
// stays as written.
TEST_F(Currency, HomeCurrency) {
  EXPECT_EQ(KamenickyToUtf8(CurrencyPrefix()), "Kč");
  struct Case {
    const char* in;
    const char* out;
    bool foreign;
  };
  const Case cases[] = {
      {"", "CZK", false},    {"   ", "CZK", false}, {"000", "CZK", false}, {"0 0", "CZK", false},
      {"CZK", "CZK", false}, {"EUR", "EUR", true},  {"czk", "czk", true},
  };
  for (const auto& c : cases) {
    TStr<3> code(c.in);
    EXPECT_EQ(IsForeignCurrency(code), c.foreign) << c.in;
    EXPECT_EQ(code.view(), c.out) << c.in;
  }
}

TEST_F(Currency, CountryCodes) {
  struct Case {
    const char* in;
    const char* orDefault;
    const char* orZero;
  };
  const Case cases[] = {
      {"sk", "SK", "SK"}, {"", "CZ", "0 "},  {"  ", "CZ", "0 "},
      {"00", "CZ", "0 "}, {"a", "A ", "A "}, {"De", "DE", "DE"},
  };
  for (const auto& c : cases) {
    // Two copies are needed because both helpers overwrite their argument. They upper-case it and
    // pad it to two characters ("a" gives "A "), and differ only for blank or zero codes.
    TStr<2> a(c.in), b(c.in);
    CountryCodeOrDefault(a);
    TwoLetterCodeOrZero(b);
    EXPECT_EQ(a.view(), c.orDefault) << c.in;
    EXPECT_EQ(b.view(), c.orZero) << c.in;
  }
}

TEST_F(Currency, IntrastatAndVatCountryCodes) {
  EXPECT_EQ(IntrastatCountryCode("EL"), "GR");
  EXPECT_EQ(VatCountryCode("GR"), "EL");
  for (const char* other : {"DE", "GB", "CZ"}) {
    EXPECT_EQ(IntrastatCountryCode(other), other);
    EXPECT_EQ(VatCountryCode(other), other);
  }
  // Each entry is the VAT code, '=', the Intrastat code and a comma. IntrastatCountryCode looks up
  // the left side and VatCountryCode the right, so XI=GB turns XI into GB and GB back into XI.
  CurrencyState().intrastatCodes = "EL=GR,XI=GB,";
  EXPECT_EQ(IntrastatCountryCode("XI"), "GB");
  EXPECT_EQ(VatCountryCode("GB"), "XI");
  EXPECT_EQ(VatCountryCode("GR"), "EL");
}

TEST_F(Currency, EuCountries) {
  struct Case {
    const char* code;
    bool eu;
  };
  const Case cases[] = {
      {"CZ", false},  // the home country
      {"GR", true},   // becomes EL, which is in the list
      {"EL", true},  {"SK", true},  {"SI", true},  {"HR", true}, {"DE", true},
      {"GB", false}, {"CH", false}, {"NO", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEuCountry(c.code), c.eu) << c.code;

  // The default list holds exactly the 27 member states, each once.
  std::set<std::string> states;
  std::string_view list = kDefaultEuCountries;
  // Each entry takes three characters, two letters and a comma.
  for (size_t p = 0; p < list.size(); p += 3) {
    ASSERT_EQ(list[p + 2], ',');
    states.insert(std::string(list.substr(p, 2)));
  }
  // The set swallows duplicates, so this length check is what proves that no state is listed
  // twice.
  EXPECT_EQ(list.size(), 27u * 3);
  const std::set<std::string> members = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL",
                                         "ES", "FI", "FR", "HR", "HU", "IE", "IT", "LT", "LU",
                                         "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
  EXPECT_EQ(states, members);

  // The home country never counts as an EU country, although the list contains it. Changing the
  // home to SK therefore swaps the answers for CZ and SK.
  CurrencyState().homeCountryCode = "SK";
  EXPECT_TRUE(IsEuCountry("CZ"));
  EXPECT_FALSE(IsEuCountry("SK"));
}

TEST_F(Currency, Languages) {
  const char* codes[] = {"  ", "DE", "EN", "IT"};
  const char* names[] = {"česky", "německy", "anglicky", "italsky"};
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(DocumentLanguageCode(l), codes[l]);
    EXPECT_EQ(KamenickyToUtf8(DocumentLanguageName(l)), names[l]);
  }
  // Numbers outside 0 to 3 give an empty text, unlike language 0, whose code is two blanks.
  EXPECT_EQ(DocumentLanguageCode(4), "");
  EXPECT_EQ(DocumentLanguageName(-1), "");
  EXPECT_EQ(ChartLanguageExtraWidth(), 0);
  ChartLanguageHook.Set([] { return uint8_t(2); });
  EXPECT_EQ(ChartLanguageExtraWidth(), 3);
}

TEST_F(Currency, SmallValues) {
  for (auto [in, out] : {std::pair{255, 0}, {248, 0}, {247, 247}, {5, 5}, {0, 0}}) {
    uint8_t t = uint8_t(in);
    // 247 is the highest value kept; from 248 up the type becomes 0.
    ClampRateListType(t);
    EXPECT_EQ(t, out) << in;
  }
  EXPECT_EQ(NonDeductibleVatIfOn(12.5), 12.5);
  CurrencyState().addNonDeductibleVat = false;
  EXPECT_EQ(NonDeductibleVatIfOn(12.5), 0.0);

  // The caller owns the counter. Each call raises it, and only the call that finds it at 0 returns
  // no separator.
  uint32_t counter = 0;
  EXPECT_EQ(SeparatorAfterFirst(counter), "");
  EXPECT_EQ(SeparatorAfterFirst(counter), "\n");
  EXPECT_EQ(SeparatorAfterFirst(counter), "\n");
  EXPECT_EQ(counter, 3u);

  EXPECT_EQ(CurrencyState().tariffItemWidth, 12);
  EXPECT_EQ(CurrencyState().rateDifferenceStart, DMYToDate(1, 1, 2002));
  EXPECT_EQ(CurrencyState().listRowsBelowHeader, 20);
  ScreenSizeHook.Set([] { return TScreenSize{94, 60}; });
  // The row count is a stored value, so it must be set again after the screen size changes: 60
  // rows give 55.
  SetListRowsBelowHeader();
  EXPECT_EQ(CurrencyState().listRowsBelowHeader, 55);
}

TEST_F(Currency, RegisteredAmounts) {
  EXPECT_FALSE(AnyRegisteredAmountNonZero());  // nothing registered
  TReal48 a[4] = {TReal48(0.0), TReal48(0.009), TReal48(-0.0095), TReal48(0.0)};
  // The state holds addresses, not copies, which is why the later change of a[3] is seen without
  // registering it again.
  for (int i = 0; i < 4; ++i) CurrencyState().registeredAmounts[i] = &a[i];
  EXPECT_FALSE(AnyRegisteredAmountNonZero());  // all zero within the amount tolerance
  a[3] = -0.02;
  EXPECT_TRUE(AnyRegisteredAmountNonZero());
}

TEST_F(Currency, FirmFieldsOperatorAndIdNumber) {
  auto& f = CurrencyState().firmTextFields;
  f[0] = {"  Sklad ", std::string(" hlavní  "_kam)};
  f[1] = {std::string(25, 'x'), ""};
  // Trims both ends, then pads or cuts labels to 20 and values to 35 characters. "hlavní" has 6
  // Kamenický bytes and so gets 29 blanks; the 25 x's lose 5.
  NormalizeFirmTextFields();
  EXPECT_EQ(f[0].label, "Sklad" + std::string(15, ' '));
  EXPECT_EQ(f[0].value, std::string("hlavní"_kam) + std::string(29, ' '));
  EXPECT_EQ(f[1].label, std::string(20, 'x'));
  EXPECT_EQ(f[2].value, std::string(35, ' '));

  EXPECT_EQ(OperatorNameOrAnonym(), "Anonym");
  LoggedInUserHook.Set([] { return TLoggedInUserView{true, "Novák", 1}; });
  EXPECT_EQ(OperatorNameOrAnonym(), "Novák");
  // Without a hook the number is eight blanks, not an empty text.
  EXPECT_EQ(FirmIdNumber(), "        ");
  FirmIdentificationNumberHook.Set([] { return std::string("12345678"); });
  EXPECT_EQ(FirmIdNumber(), "12345678");
}

}  // namespace
}  // namespace orb::common
