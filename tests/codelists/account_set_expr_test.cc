// Account-set expressions: the account and the code reading of a value,
// the item matcher's side letters and method numbers, the syntax check with
// its error position and length, the entry check of code sets and the
// parser of small number ranges.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/screens/set_fields.h"

namespace orb::codelists {
namespace {

// Drives the set-expression functions with tables of texts and values and compares match results,
// error codes, positions and message texts. The fixture gathers warnings as plain text, so a test
// can check both a function's result and whether it complained. Matching is tested first, one item
// and whole expressions, then the syntax check, then the entry checks that turn a syntax error
// into a marked message. Number ranges and comma normalization stand apart and use neither
// warnings nor messages.
class AccountSetExpr : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks are shared by the whole program, so they go back to their defaults before this test
    // installs its own.
    ResetProgramHooks();
    // The lambda holds this fixture's address. The reset in TearDown must stay, or a later warning
    // would write into a destroyed object.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  }
  void TearDown() override { ResetProgramHooks(); }
  std::vector<std::string> warnings;
};

TEST_F(AccountSetExpr, AccountAndCodeReadings) {
  struct TCase {
    std::string expression, value;
    bool account;  // the reading
    bool expected;
  };
  const std::vector<TCase> cases = {
      {"343,345", "343100", true, true},
      {"343,345", "345999", true, true},
      {"343,345", "344000", true, false},
      {"5??9,-599", "599000", true, false},
      {"5??9,-599", "501900", true, true},
      {"-599", "501900", true, false},
      {"311A", "311100", true, true},
      {"311P,$2", "311100", true, true},
      {"5..6", "699999", true, true},
      {"5..6", "700000", true, false},
      {"311..312", "312999", true, true},
      {"311..312", "313000", true, false},
      {"6??9", "601900", true, true},
      {"6??9", "601800", true, false},
      // Set 28's blank after the comma: items are trimmed.
      {"599, 699", "699100", true, true},
      // An item of blanks only is an empty mask and matches every account.
      {"343, ,345", "100000", true, true},
      // An empty expression matches no account.
      {"", "343100", true, false},
      {",,", "343100", true, false},
      {"343", "343100", false, false},
      {"343", "343", false, true},
      {"5..12", "7", false, true},
      {"5..12", "13", false, false},
      {"1..10,-5", "5", false, false},
      {"1..10,-5", "6", false, true},
      {"?2", "12", false, true},
      {"?2", "13", false, false},
      {"-5", "5", false, false},
      {"", "123", false, true},
      {"  ", "123", false, true},
  };
  for (const TCase& c : cases) {
    const bool got =
        c.account ? AccountMatchesSet(c.value, c.expression) : AccountInSetExpression(c.value, c.expression);
    EXPECT_EQ(got, c.expected) << (c.account ? "account" : "code") << " reading of '" << c.expression << "' for "
                               << c.value;
  }
  // None of the table's expressions may warn, not even the ones with empty or blank items.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AccountSetExpr, ItemMatcherGivesSignSideAndMethod) {
  // The outputs start at 9, a value no check expects, so one the matcher left unwritten would show
  // up.
  uint8_t exclusion = 9, kind = 9, number = 9;
  // Blanks around the item and a lower-case side letter are accepted; the minus sets exclusion but
  // the item still reports a match. Leaving the value out is up to the caller.
  EXPECT_TRUE(MatchAccountItem("311100", " -311a ", exclusion, kind, number));
  EXPECT_EQ(exclusion, 1);
  EXPECT_EQ(kind, akDebit);
  // The same variables are reused, so exclusion has to be written back to 0 for an item without a
  // minus.
  EXPECT_TRUE(MatchAccountItem("311100", "311P", exclusion, kind, number));
  EXPECT_EQ(exclusion, 0);
  EXPECT_EQ(kind, akCredit);
  // The mask is the part before the dollar sign: 31 matches the start of 311100 and 12 is returned
  // as the method number.
  EXPECT_TRUE(MatchAccountItem("311100", "31$12", exclusion, kind, number));
  EXPECT_EQ(kind, akMethod);
  EXPECT_EQ(number, 12);
  EXPECT_FALSE(MatchAccountItem("501000", "311", exclusion, kind, number));
  // The kind is rewritten on a failed match too; otherwise akMethod from the call before would
  // remain.
  EXPECT_EQ(kind, akPlain);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AccountSetExpr, RangeTooLongForAnAccountWarnsAndMatchesNothing) {
  uint8_t exclusion = 0, kind = 0, number = 0;
  EXPECT_FALSE(MatchAccountItem("123456", "1234567..8", exclusion, kind, number));
  EXPECT_FALSE(MatchAccountItem("123456", "1..2345678901234", exclusion, kind, number));
  // Must be an ASSERT, because the next checks index warnings[0].
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Chyba v zadání výrazu"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("1234567..8"), std::string::npos) << warnings[0];
  // A long upper bound keeps its first six characters.
  EXPECT_TRUE(MatchAccountItem("123456", "1..12345678", exclusion, kind, number));
  EXPECT_FALSE(MatchAccountItem("123457", "1..12345678", exclusion, kind, number));
}

// Positions count from 1 over the whole text, not within the item: in "12,123456" the wrong item
// starts at 4 and is 6 long. The limit bounds the number after a dollar sign, so with limit 5
// "$2,311" passes and "$7" is refused at the 7. The zeroFill flag changes how range bounds
// compare: "5..50" is a bad range with it and valid without it.
TEST_F(AccountSetExpr, SyntaxCheckResultsWithPositionAndLength) {
  struct TCase {
    std::string text, minimum, maximum;
    int limit;
    std::string extra;
    bool zeroFill;
    uint8_t code;
    int position, length;  // checked when code is not 0
  };
  // Characters accepted beyond digits, commas, minus and range dots. With "?" alone, the A of
  // "311A" is a bad character at position 4.
  const std::string allExtras = "?$AP";
  const std::vector<TCase> cases = {
      {"5..50", "0", "999999", 0, "", true, scBadRange, 4, 2},
      {"5..50", "0", "99999", 0, "", false, scOk, 0, 0},
      {"1 2", "0", "999999", 0, "", true, scMisplaced, 3, 1},
      {"343,,345", "0", "999999", 0, "", true, scOk, 0, 0},
      {",343,", "0", "999999", 0, "", true, scOk, 0, 0},
      {"", "0", "999999", 0, "", true, scOk, 0, 0},
      {std::string(250, '1'), "0", "999999", 0, "", true, scTooLong, 0, 0},
      {std::string(249, ','), "0", "999999", 0, "", true, scOk, 0, 0},
      {"34x", "0", "999999", 0, "", true, scBadCharacter, 3, 1},
      {"3-4", "0", "999999", 0, "", true, scMisplaced, 2, 1},
      {"..5", "0", "999999", 0, "", true, scMisplaced, 1, 1},
      {"1.2", "0", "999999", 0, "", true, scMisplaced, 3, 1},
      {"1..2..3", "0", "999999", 0, "", true, scMisplaced, 5, 1},
      {"5..4", "0", "999999", 0, "", true, scBadRange, 4, 1},
      {"1000000", "0", "999999", 0, "", true, scOutOfBounds, 1, 7},
      {"12,123456", "0", "99999", 0, "", false, scOutOfBounds, 4, 6},
      {"50", "100", "999", 0, "", false, scOutOfBounds, 1, 2},
      {"5??9,-599", "0", "999999", 0, "?", true, scOk, 0, 0},
      {"5??9", "0", "999999", 0, "", true, scBadCharacter, 2, 1},
      {"311A,312P", "0", "999999", 0, allExtras, true, scOk, 0, 0},
      {"311A", "0", "999999", 0, "?", true, scBadCharacter, 4, 1},
      {"A311", "0", "999999", 0, allExtras, true, scMisplaced, 1, 1},
      {"$2,311", "0", "999999", 5, allExtras, true, scOk, 0, 0},
      {"$ 2", "0", "999999", 5, allExtras, true, scBadRange, 2, 0},
      {"$7", "0", "999999", 5, allExtras, true, scBadRange, 2, 1},
      {"311$3,312", "0", "999999", 5, allExtras, true, scOk, 0, 0},
      {"31,$2", "0", "999999", 5, allExtras, true, scMisplaced, 4, 1},
      {"-599,- 5", "0", "999999", 0, "", true, scMisplaced, 8, 1},
      {"0..4", "0", "999999", 0, "?", true, scOk, 0, 0},
  };
  for (const TCase& c : cases) {
    std::string text = c.text;
    // Starting at -1 makes an error that sets no position fail the comparison below.
    int position = -1, length = -1;
    const uint8_t code =
        MatchesSetCondition(text, c.minimum, c.maximum, c.limit, position, length, c.extra, c.zeroFill);
    EXPECT_EQ(code, c.code) << "'" << c.text << "'";
    EXPECT_EQ(text, c.text) << "the text is given back unchanged";
    // A text that is too long has no single wrong spot, so its zeros in the table are not
    // compared.
    if (c.code != scOk && c.code != scTooLong) {
      EXPECT_EQ(position, c.position) << "'" << c.text << "'";
      EXPECT_EQ(length, c.length) << "'" << c.text << "'";
    }
  }
}

TEST_F(AccountSetExpr, DefaultSetTextsPassTheAccountCheck) {
  std::string message;
  for (const char* t : {"01..06,097,11..13,21,221,-2218,25,26,31,335,", "5??9,-599,513,523,525,528,543,545,554,559,",
                        "504,541,542,601,613?20,604,641,642", "5999??", "599, 699", "75..78", ""})
    EXPECT_TRUE(CheckAccountSetText(t, message)) << t << ": " << PlainMessageText(message);
  EXPECT_FALSE(CheckAccountSetText("311,x12", message));
  // The wrong part stands between two \x03 characters. The literal is split after the escapes
  // because a hex escape takes in all hex digits that follow: "\x0312" would be read as one
  // character.
  EXPECT_EQ(message, std::string("Chyba v zadání množiny~~"_kam) +
                         "\x01"
                         "311,\x03x\x03"
                         "12");
}

// The text is changed in place only when empty or blank: it becomes the full range for the given
// number of digits, 4 giving 0..9999. A filled text comes back as typed.
TEST_F(AccountSetExpr, CodeSetCheckFillsAnEmptyFieldAndMarksTheWrongPart) {
  std::string text = "   ";
  std::string message;
  EXPECT_TRUE(CheckSetText(text, 4, message));
  EXPECT_EQ(text, "0..9999");
  text = "";
  EXPECT_TRUE(CheckSetText(text, 5, message));
  EXPECT_EQ(text, "0..99999");
  text = "1..5,7,10..20";
  EXPECT_TRUE(CheckSetText(text, 5, message));
  EXPECT_EQ(text, "1..5,7,10..20");
  text = "1..5,123456";
  EXPECT_FALSE(CheckSetText(text, 5, message));
  EXPECT_EQ(message, std::string("Chyba v zadání množiny~~"_kam) +
                         "\x01"
                         "1..5,\x03"
                         "123456\x03");
  // For a descending range the mark falls on the upper bound alone.
  text = "9..3";
  EXPECT_FALSE(CheckSetText(text, 5, message));
  EXPECT_EQ(message, std::string("Chyba v zadání množiny~~"_kam) +
                         "\x01"
                         "9..\x03"
                         "3\x03");
}

TEST_F(AccountSetExpr, CodeSetFieldTakesItsWidth) {
  ui::TEntryField f;
  f.width = 4;
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateCodeSetField(f, code, message));
  EXPECT_EQ(f.text, "0..9999");
  // Width 0 falls back to six digits, hence 0..999999.
  f.width = 0;
  f.text = " ";
  EXPECT_TRUE(ValidateCodeSetField(f, code, message));
  EXPECT_EQ(f.text, "0..999999");
  f.text = "1,,2..3";
  EXPECT_TRUE(ValidateCodeSetField(f, code, message));
  f.text = "1 2";
  EXPECT_FALSE(ValidateCodeSetField(f, code, message));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(message, std::string("Chyba v zadání množiny~~"_kam) +
                         "\x01"
                         "1 \x03"
                         "2\x03");
}

TEST_F(AccountSetExpr, NumberRangesAsBytes) {
  std::vector<std::tuple<int, int, int, int, int>> calls;
  auto record = [&](int a, int b, uint8_t low, uint8_t high, uint8_t exclusion) {
    calls.emplace_back(a, b, low, high, exclusion);
  };
  // The first two arguments reach the callback unchanged. A single number arrives as a range with
  // equal ends, and both hexadecimal spellings are read: 1fh gives 31 and 0x9 gives 9.
  EXPECT_TRUE(ForEachNumberRange(7, 8, " 1..3,-5,1fh,0x9,255 ", record));
  const std::vector<std::tuple<int, int, int, int, int>> expected = {
      {7, 8, 1, 3, 0}, {7, 8, 5, 5, 1}, {7, 8, 31, 31, 0}, {7, 8, 9, 9, 0}, {7, 8, 255, 255, 0}};
  EXPECT_EQ(calls, expected);
  calls.clear();
  EXPECT_TRUE(ForEachNumberRange(0, 0, "   ", record));
  EXPECT_TRUE(calls.empty());
  // 300 is no byte: refused, not wrapped to 44; the walk stops there.
  EXPECT_FALSE(ForEachNumberRange(0, 0, "1,300,2", record));
  // The range before the error has already been reported when false comes back, so a caller cannot
  // take failure to mean that nothing was called.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<2>(calls[0]), 1);
  uint8_t low = 0, high = 0, exclusion = 0;
  EXPECT_FALSE(ParseNumberRange("x", low, high, exclusion));
  // The minus applies to the range as a whole; the bounds themselves stay positive.
  EXPECT_TRUE(ParseNumberRange("-10..20", low, high, exclusion));
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 20);
  EXPECT_EQ(exclusion, 1);
}

// A comma already present is not doubled, so normalizing twice gives the same text, and an empty
// text becomes one comma, not two.
TEST_F(AccountSetExpr, NormalizedSetTextHasCommasAtBothEnds) {
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"343", ",343,"}, {",343", ",343,"}, {"343,", ",343,"}, {",343,", ",343,"}, {"", ","}}) {
    std::string t = in;
    NormalizeAccountSetText(t);
    EXPECT_EQ(t, out) << in;
  }
}

}  // namespace
}  // namespace orb::codelists
