/*
 * Checks the text side of entry fields: fitting a value into a picture and taking it out again,
 * judging a finished text, and moving values between a field's text and its variable. The
 * validators return a verdict and fill in a code and a message, while the converters work in
 * either direction by a flag. Separators and the date picker come from the shared PictureState,
 * which some tests change, so the fixture resets it around each test. Fields are built by hand as
 * TEntryField records, without a screen.
 */
#include "ui/entry/field_pictures.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {
using namespace orb::common;
namespace {

class FieldPicturesTest : public ::testing::Test {
 protected:
  // The character sets are prepared last, so neither reset can undo them before a test uses the
  // picture classes.
  void SetUp() override {
    ResetPictureState();
    ResetEntryState();
    InitPictureCharSets();
  }
  // Tests leave changed separators and a picker hook that refers to a local variable in
  // PictureState; without this reset both would reach beyond their test.
  void TearDown() override { ResetPictureState(); }
};

// In "##,###.##" the digits of 1234.5 are laid leftwards from the point and its decimals
// rightwards, with missing decimals filled by 0: " 1,234.50". A thousands separator with no digit
// to its left becomes a blank, as 12 shows.
TEST_F(FieldPicturesTest, NumbersGoIntoPicturesFromThePoint) {
  struct Case {
    const char* picture;
    const char* value;
    // A picture with a decimal point is treated as a number even with options 0. "#####" has no
    // point, so there the option decides between number, left-filled text and right-filled text.
    uint16_t options;
    const char* want;
  } cases[] = {
      {"##,###.##", "1234.5", 0, " 1,234.50"},
      {"##,###.##", "12", 0, "    12.00"},
      {"##,###.##", ".5", 0, "     0.50"},        // a blank left of the point becomes 0
      {"$$$$9.99", "5", 0, "   $5.00"},           // the sign stands left of the digits
      {"$$$$9.99", "-5", 0, "  -$5.00"},          // minus left of the currency sign
      {"##,###.##", "-12", 0, "   -12.00"},       // minus left of the digits
      {"###.##", " 12.50", 0, " 12.50"},          // already formatted: taken out first
      {"#####", "42", efoNumeric, "   42"},       // option 0x8000 formats as a number
      {"#####", "42", 0, "42   "},                // a text fills from the left
      {"#####", "42", efoNumbersRight, "   42"},  // ... or from the right
      {"!!!-99", "ab12", 0, "AB1-2 "},            // case by letter, literals stay
      {"dd\x01mm", "1203", 0, "12.03"},           // literal byte 1 shows "."
      {"ccc###", "12", efoNumeric, "  $ 12"},     // currency run from its right end
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatByPicture(c.picture, c.value, c.options, true), c.want) << c.picture << " / " << c.value;
}

// Merging removes the picture's literals, thousands separators and currency sign but keeps the
// decimal point and leading blanks: the 9 characters " 1,234.50" become the 8 of " 1234.50".
TEST_F(FieldPicturesTest, MergeTakesTheValueOutOfItsPicture) {
  EXPECT_EQ(MergePictureText("##,###.##", " 1,234.50"), " 1234.50");
  EXPECT_EQ(MergePictureText("$$$$9.99", "   $5.00"), "   5.00");
  EXPECT_EQ(MergePictureText("999-99", "123-45"), "12345");
  EXPECT_EQ(MergePictureText("999-99", "123-4"), "123-4");  // another length: unchanged
  // The separators apply to the shown text alone. The picture is still written with "," and ".",
  // and the value goes in and comes back with "." as its decimal point.
  PictureState().DecimalChar = ',';
  PictureState().ThousandsChar = '.';
  EXPECT_EQ(FormatByPicture("##,###.##", "1234.5", 0, true), " 1.234,50");
  EXPECT_EQ(MergePictureText("##,###.##", " 1.234,50"), " 1234.50");
}

// Normalizing trims blanks and makes sure a digit stands on both sides of a point; a blank text
// counts as 0.
TEST_F(FieldPicturesTest, NumberTextHelpers) {
  struct Case {
    const char* in;
    const char* normalized;
  } cases[] = {{"  ", "0"}, {"12.", "12.0"}, {".5", "0.5"}, {"-.5", "-0.5"}, {" 7 ", "7"}};
  for (const auto& c : cases) {
    std::string t = c.in;
    NormalizeNumberText(t);
    EXPECT_EQ(t, c.normalized) << c.in;
  }
  // Stripping also removes the surrounding blanks, and it drops the point itself once no decimals
  // are left, as "12.000" shows.
  std::string t = "  1.500 ";
  StripTrailingZeros(t);
  EXPECT_EQ(t, "1.5");
  t = "12.000";
  StripTrailingZeros(t);
  EXPECT_EQ(t, "12");
  int width = 0, decimals = 0;
  // The width counts the 9 picture characters less the thousands separator, so 8 with the point
  // included. The picture has its own 2 decimals, so the 4 passed in is not used.
  PictureNumberGeometry("##,###.##", width, decimals, 4);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(decimals, 2);
  // Without a point the passed decimals apply and widen the number: 8 + 3 = 11.
  PictureNumberGeometry("########", width, decimals, 3);
  EXPECT_EQ(width, 11);
  EXPECT_EQ(decimals, 3);
}

TEST_F(FieldPicturesTest, CharacterClassesAndCase) {
  // The character is passed by reference: a fitting letter may come back in another case, so the
  // tests check both the verdict and the character.
  char c = 'a';
  EXPECT_TRUE(CharFitsPicture('!', c, true));
  EXPECT_EQ(c, 'A');
  // In the Kamenicky encoding an accented letter is one byte, which is why element 0 is the whole
  // letter.
  c = char("č"_kam[0]);
  EXPECT_TRUE(CharFitsPicture('A', c, true));
  EXPECT_EQ(c, "Č"_kam[0]);
  c = char("Ř"_kam[0]);
  ApplyPictureCase('l', c);
  EXPECT_EQ(c, "ř"_kam[0]);
  c = '5';
  EXPECT_FALSE(CharFitsPicture('A', c, true));
  c = 'x';
  EXPECT_FALSE(CharFitsPicture('9', c, true));
  c = 'n';
  EXPECT_TRUE(CharFitsPicture('Y', c, true));  // upper-cased to N
  c = 'p';
  EXPECT_TRUE(CharFitsPicture('t', c, false));
  // Positions count from 1, which leaves 0 free to mean that nothing is wrong. The "3" under the
  // first "A" is the fourth character, literal included.
  EXPECT_EQ(FirstInvalidPosition("99-AA", "12-3B"), 4);
  EXPECT_EQ(FirstInvalidPosition("99-AA", "12-CB"), 0);
}

// Code 7 reports a blank in an "r" position, code 8 a group filled in part. The "u" positions form
// one group even when other positions separate them, so "ab  cd" fills "uu..uu" completely.
TEST_F(FieldPicturesTest, FillMaskRules) {
  TEntryField f;
  f.picture = "XXXXXX";
  uint8_t code = 0;
  std::string msg;
  struct Case {
    const char* mask;
    const char* text;
    bool ok;
    uint8_t code;
  } cases[] = {
      {"rr....", "ab    ", true, 0},  {"rr....", "a     ", false, 7},  // no blank in an "r" position
      {"ppp...", "      ", true, 0},                                   // a "p" run left empty
      {"ppp...", "abc   ", true, 0},                                   // ... or filled wholly
      {"ppp...", "ab    ", false, 8}, {"uu..uu", "ab  cd", true, 0},   // all "u" positions filled
      {"uu..uu", "ab    ", false, 8},                                  // some filled, some not
      {"uu..uu", "  xy  ", true, 0},                                   // unmarked positions are free
  };
  for (const auto& c : cases) {
    f.text = c.text;
    // Cleared for each row, so that a code left by the row before cannot pass for this one's
    // result.
    code = 0;
    EXPECT_EQ(CheckFillMask(c.mask, f, code, msg), c.ok) << c.mask << " / " << c.text;
    EXPECT_EQ(code, c.code) << c.mask << " / " << c.text;
  }
  f.text = "a     ";
  CheckFillMask("rr....", f, code, msg);
  EXPECT_EQ(msg, "Zadání nesmí obsahovat mezery."_kam);
}

// A field record as the adders make it, without a screen.
TEntryField DateField(int32_t& var, int32_t minimum, int32_t maximum, uint16_t options = 0) {
  TEntryField f;
  // Byte 1 is a literal shown as ".", giving eight-character texts such as "28.02.26". A hex
  // escape swallows following hex digits; "m" and "r" are not hex digits, so the string needs no
  // splitting here.
  f.picture = "dd\x01mm\x01rr";
  // The field keeps the address, so the caller's variable must outlive it.
  f.variable = &var;
  f.minLong = minimum;
  f.maxLong = maximum;
  f.options = options;
  return f;
}

TEST_F(FieldPicturesTest, DateFieldsRefuseImpossibleDatesEvenWithoutBounds) {
  int32_t var = 0;
  // Both bounds 0 mean no range check; the calendar check still applies, so 29.02. passes for 2024
  // while 31.02. fails with code 4.
  TEntryField f = DateField(var, 0, 0);
  struct Case {
    const char* text;
    bool ok;
    uint8_t code;
    const char* message;
  } cases[] = {
      {"31.02.26", false, 4, "Chybné datum."},
      {"32.01.26", false, 4, "Chybné datum."},
      {"28.02.26", true, 0, ""},
      {"29.02.24", true, 0, ""},
      {"0 .  .  ", true, 0, ""},  // the empty date loaded from the variable
      {"        ", true, 0, ""},  // cleared, no picker installed
  };
  for (const auto& c : cases) {
    f.text = c.text;
    uint8_t code = 0;
    std::string msg;
    EXPECT_EQ(ValidateDateField(f, code, msg), c.ok) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(msg, Utf8ToKamenicky(c.message)) << c.text;
  }
}

TEST_F(FieldPicturesTest, DateBoundsRequiredAndPicker) {
  int32_t var = 0;
  const TDayNumber lo = DMYToDate(1, 1, 2026), hi = DMYToDate(31, 12, 2026);
  TEntryField f = DateField(var, lo, hi);
  uint8_t code = 0;
  std::string msg;
  // A year before the lower bound: a real date outside the range gets code 5, not the 4 of an
  // impossible one.
  f.text = "15.06.25";
  EXPECT_FALSE(ValidateDateField(f, code, msg));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(msg, std::string("Datum je mimo povolený rozsah."_kam) + "~Od [\x03" + DateToText("dD.MM.RRRR", lo) +
                     "\x03] do [\x03" + DateToText("dD.MM.RRRR", hi) + "\x03] ");
  // The literal is split after \x03 because the escape would otherwise take the digits of "31"
  // into itself.
  EXPECT_NE(msg.find("2026\x03] do [\x03"
                     "31.12.2026"),
            std::string::npos);
  f.text = "15.06.26";
  EXPECT_TRUE(ValidateDateField(f, code, msg));

  // The same empty text passes without efoRequired. Here it gets code 4 like an impossible date,
  // and the message tells the two apart.
  TEntryField req = DateField(var, 0, 0, efoRequired);
  req.text = "0 .  .  ";
  EXPECT_FALSE(ValidateDateField(req, code, msg));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(msg, "Datum je povinné, musíte jej vyplnit."_kam);

  // A cleared field asks the picker; 0 refuses silently, a day is written in.
  TDayNumber pick = 0;
  // The hook reads pick by reference, so assigning pick below changes the next answer.
  PictureState().DatePickerHook = [&] { return pick; };
  f.text = "        ";
  EXPECT_FALSE(ValidateDateField(f, code, msg));
  // msg still held the text about the required date, so this also shows that the validator clears
  // it.
  EXPECT_TRUE(msg.empty());
  pick = DMYToDate(3, 4, 2026);
  EXPECT_TRUE(ValidateDateField(f, code, msg));
  EXPECT_EQ(f.text, "03.04.26");
}

TEST_F(FieldPicturesTest, ConversionsBothWays) {
  // Integer: loaded through the picture, stored from the text; bad text gives 0.
  int32_t n = 1234;
  TEntryField fi;
  fi.picture = "######";
  fi.options = efoNumbersRight;
  fi.variable = &n;
  // The flag gives the direction: false loads the variable into the text, true stores the text
  // into the variable.
  ConvertLongIntField(fi, false);
  EXPECT_EQ(fi.text, "  1234");
  fi.text = "   -77";
  ConvertLongIntField(fi, true);
  EXPECT_EQ(n, -77);
  fi.text = "  1x  ";
  ConvertLongIntField(fi, true);
  EXPECT_EQ(n, 0);

  // Real: picture decimals, thousands separators, decimal character.
  TReal48 r(1234.5);
  TEntryField fr;
  fr.picture = "##,###.##";
  fr.options = efoNumbersRight;
  fr.variable = &r;
  ConvertRealField(fr, false);
  EXPECT_EQ(fr.text, " 1,234.50");
  fr.text = "   -12.25";
  ConvertRealField(fr, true);
  EXPECT_DOUBLE_EQ(r.ToDouble(), -12.25);
  // No point in the picture: the field's decimals, trailing zeros dropped.
  TEntryField fd;
  fd.picture = "########";
  fd.decimals = 3;
  fd.variable = &r;
  // Three decimals would give "1.500"; the trailing zeros go, and without efoNumbersRight the
  // result stands at the left of the 8 positions.
  r = 1.5;
  ConvertRealField(fd, false);
  EXPECT_EQ(fd.text, "1.5     ");

  // Date: day 0 shows a leading "0"; a text stores its day number.
  int32_t d = 0;
  TEntryField fdate = DateField(d, 0, 0);
  ConvertDateField(fdate, false);
  EXPECT_EQ(fdate.text[0], '0');
  fdate.text = "24.12.26";
  ConvertDateField(fdate, true);
  EXPECT_EQ(d, DMYToDate(24, 12, 2026));
  ConvertDateField(fdate, false);
  EXPECT_EQ(fdate.text, "24.12.26");

  // Picture string: literals only on the screen.
  std::string v = "12345";
  TEntryField fp;
  fp.picture = "999-99";
  fp.variable = &v;
  ConvertPictureStringField(fp, false);
  EXPECT_EQ(fp.text, "123-45");
  // Both the literal "-" and the trailing blank are dropped on the way to the variable.
  fp.text = "987-6 ";
  ConvertPictureStringField(fp, true);
  EXPECT_EQ(v, "9876");

  // Yes/no.
  bool yes = true;
  TEntryField fy;
  fy.picture = "Y";
  fy.variable = &yes;
  ConvertYesNoField(fy, false);
  EXPECT_EQ(fy.text, "A");
  fy.text = "N";
  ConvertYesNoField(fy, true);
  EXPECT_FALSE(yes);
}

TEST_F(FieldPicturesTest, ValidatorMessages) {
  uint8_t code = 0;
  std::string msg;
  TEntryField fc;
  fc.picture = "X";
  // For a character field the numeric bounds hold character codes.
  fc.minLong = 'A';
  fc.maxLong = 'F';
  fc.text = "G";
  EXPECT_FALSE(ValidateCharField(fc, code, msg));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(msg, "Povoleny pouze znaky od [A] do [F] !");
  fc.text = "C";
  EXPECT_TRUE(ValidateCharField(fc, code, msg));

  TEntryField fy;
  fy.picture = "Y";
  fy.text = "X";
  EXPECT_FALSE(ValidateYesNoField(fy, code, msg));
  EXPECT_EQ(msg, "Platí pouze A nebo N [Ano/Ne]!"_kam);

  TEntryField fi;
  fi.picture = "#####";
  fi.minLong = 1;
  fi.maxLong = 100;
  // A minus between digits is a format error, code 4, and is reported before any range question;
  // 101 below is well formed and gets code 5.
  fi.text = "  1-2";
  EXPECT_FALSE(ValidateIntegerField(fi, code, msg));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(msg, "Chyba formátu čísla."_kam);
  fi.text = "  101";
  EXPECT_FALSE(ValidateIntegerField(fi, code, msg));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(msg, "Hodnota mimo rozsah."_kam);
  // An empty text counts as 0, so the lower bound must admit 0. The validator also writes the 0
  // back into the text.
  fi.minLong = 0;
  fi.text = "     ";  // empty is 0, in the field too
  EXPECT_TRUE(ValidateIntegerField(fi, code, msg));
  EXPECT_EQ(fi.text, "0    ");

  int32_t t = 0;
  TEntryField ft;
  ft.picture = "hh:mm:ss";
  ft.variable = &t;
  ft.text = "25:00:00";
  EXPECT_FALSE(ValidateTimeField(ft, code, msg));
  EXPECT_EQ(msg, "Chybný čas."_kam);
  ft.text = "  :  :  ";
  EXPECT_TRUE(ValidateTimeField(ft, code, msg));
  // Time bounds are seconds since midnight: 28800 to 57600, while 17:00:00 is 61200.
  ft.minLong = 8 * 3600;
  ft.maxLong = 16 * 3600;
  ft.text = "17:00:00";
  EXPECT_FALSE(ValidateTimeField(ft, code, msg));
  EXPECT_EQ(msg, "Čas je mimo povolený rozsah."_kam);
}

}  // namespace
}  // namespace orb::ui
