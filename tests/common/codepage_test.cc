/*
 * Checks the conversions between Kamenický text and the ASCII, Latin 2 and Windows code pages, the
 * tables behind them, and the keys that put Czech text in alphabetical order. Kamenický is the
 * form in the middle: output turns it into another page and reading turns it back. Some
 * conversions take the page as an argument, while the screen and printer ones take only the text
 * and rely on the shared CodePageSettings(), so a test sets the page before calling them. The sort
 * key tests touch no settings and use no fixture.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

// Takes ints because a constant such as 0xA6 in a list of char would be a narrowing error where
// char is signed. Zero bytes are kept, which a plain C literal would cut off.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(x);
  return s;
}

std::string AllBelow0x80() {
  std::string s;
  for (int b = 0; b < 0x80; ++b) s += char(b);
  return s;
}

// The settings are global, so they are reset before each test for a known start and after it so
// that no changed page leaks into the next one.
class CodePages : public ::testing::Test {
 protected:
  void SetUp() override { ResetCodePageSettings(); }
  void TearDown() override { ResetCodePageSettings(); }
};

const std::string kHorse(std::string("Žluťoučký kůň"_kam));
// The same words in code page 852 and 1250.
const std::string kHorseLatin2 = Bytes({0xA6, 'l', 'u', 0x9C, 'o', 'u', 0x9F, 'k', 0xEC, ' ', 'k', 0x85, 0xE5});
const std::string kHorseWindows = Bytes({0x8E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD, ' ', 'k', 0xF9, 0xF2});

// A table is aligned to the top of the code range: its first entry stands for code 256 minus its
// length. The two entries of "xy" therefore cover 0xFE and 0xFF, and 0xFD passes through. An empty
// table changes nothing, and table numbers 0 and 8 leave the text as it is.
TEST_F(CodePages, ConvertByTableMapsOnlyTheTopCodes) {
  const std::string text = Bytes({'A', 0x7F, 0xFD, 0xFE, 0xFF});
  EXPECT_EQ(ConvertByTable(text, "xy"), Bytes({'A', 0x7F, 0xFD, 'x', 'y'}));
  EXPECT_EQ(ConvertByTable(text, ""), text);
  EXPECT_EQ(ConvertByTable("", CodeTable(3)), "");
  EXPECT_EQ(ConvertCodePage(text, 0), text);
  EXPECT_EQ(ConvertCodePage(text, 8), text);
  EXPECT_TRUE(CodeTable(0).empty());
  // With exactly 128 entries the first one stands for 0x80; one entry fewer would shift the whole
  // table by a code.
  for (int n = 1; n <= kCodeTableCount; ++n) EXPECT_EQ(CodeTable(n).size(), 128u) << n;
}

TEST_F(CodePages, NoConversionTouchesCodesBelow0x80) {
  const std::string low = AllBelow0x80();
  for (int n = 1; n <= kCodeTableCount; ++n) EXPECT_EQ(ConvertCodePage(low, n), low) << "table " << n;
  for (TCodePage cp = 0; cp < 4; ++cp) {
    EXPECT_EQ(ConvertToCodePage(cp, low), low);
    EXPECT_EQ(ConvertForFileOutput(low, cp, true), low);
    EXPECT_EQ(ConvertForFileOutput(low, cp, false), low);
    CodePageSettings().screen = cp;
    CodePageSettings().printer = cp;
    EXPECT_EQ(ScreenCodePage(low), low);
    EXPECT_EQ(ScreenTextToKamenicky(low), low);
    EXPECT_EQ(ConvertForPrinter(low), low);
    // ScreenTextToPlain gets only the empty text here, since it does replace some low codes: 0x10,
    // 0x11 and 0x7F.
    EXPECT_EQ(ScreenCodePage(""), "");
    EXPECT_EQ(ScreenTextToPlain(""), "");
  }
}

TEST_F(CodePages, OutputByCodePage) {
  struct Case {
    TCodePage cp;
    std::string out;
  };
  const Case cases[] = {
      {cpAscii, "Zlutoucky kun"}, {cpKamenicky, kHorse}, {cpLatin2, kHorseLatin2},
      {cpWindows, kHorseWindows}, {7, kHorse},  // no such code page: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.cp));
    EXPECT_EQ(ConvertToCodePage(c.cp, kHorse), c.out);
    // The last argument gives the direction: true converts from Kamenický to the page, false from
    // the page to Kamenický.
    EXPECT_EQ(ConvertForFileOutput(kHorse, c.cp, true), c.out);
    CodePageSettings().screen = c.cp;
    EXPECT_EQ(ScreenCodePage(kHorse), c.out);
    CodePageSettings().printer = c.cp;
    EXPECT_EQ(ConvertForPrinter(kHorse), c.out);
  }
}

// Only Latin 2 and Windows are converted on reading. For the ASCII and Kamenický pages the bytes
// come back untouched, whatever they hold.
TEST_F(CodePages, ReadingFilesAndTypedText) {
  EXPECT_EQ(ConvertForFileOutput(kHorseLatin2, cpLatin2, false), kHorse);
  EXPECT_EQ(ConvertForFileOutput(kHorseWindows, cpWindows, false), kHorse);
  EXPECT_EQ(ConvertForFileOutput(kHorseWindows, cpAscii, false), kHorseWindows);
  EXPECT_EQ(ConvertForFileOutput(kHorseWindows, cpKamenicky, false), kHorseWindows);
  // Typed text: only a Latin 2 screen converts it back.
  for (TCodePage cp : {cpAscii, cpKamenicky, cpWindows}) {
    CodePageSettings().screen = cp;
    EXPECT_EQ(ScreenTextToKamenicky(kHorseWindows), kHorseWindows) << int(cp);
  }
  CodePageSettings().screen = cpLatin2;
  EXPECT_EQ(ScreenTextToKamenicky(kHorseLatin2), kHorse);
}

TEST_F(CodePages, WindowsNamesComeInWithTheirOwnLetters) {
  // Ĺ ĺ Ŕ ŕ Ô ô Ö ö in code page 1250: each is a Kamenický letter as well.
  const std::string win = Bytes({0xC5, 0xE5, 0xC0, 0xE0, 0xD4, 0xF4, 0xD6, 0xF6});
  EXPECT_EQ(ConvertForFileOutput(win, cpWindows, false), "ĹĺŔŕÔôÖö"_kam);
  // These letters exist in both code pages as well as in Kamenický, so a trip out and back must
  // lose nothing.
  const std::string name(std::string("Ľubomír Ôsvald, Kôň, Ĺľbovce, Šŕdky, Öhlinger"_kam));
  const std::string out = ConvertToCodePage(cpWindows, name);
  EXPECT_EQ(ConvertForFileOutput(out, cpWindows, false), name);
  EXPECT_EQ(ConvertForFileOutput(ConvertToCodePage(cpLatin2, name), cpLatin2, false), name);
}

TEST_F(CodePages, TablesKeepTheirListedIrregularities) {
  struct Case {
    int table, code, out;
  };
  const Case cases[] = {
      {1, 0xAD, 'S'},  {1, 0xAC, 0xAC}, {1, 0xB0, 0xB0}, {1, 0xFF, 0xFF},  // only letters and "§"
      {2, 0xAA, 'a'},  {2, 0xEE, 'i'},  {2, 0xCF, '$'},  {2, 0xF0, '~'},  {3, 0xFB, 0x0D}, {3, 0xAC, '4'},
      {3, 0xE0, 'a'},  {3, 0xFF, 0x20}, {4, 0xF8, '-'},  {4, 0x9E, 'X'},  {4, 0xEE, 'i'},  {5, 0x9F, 0x9F},
      {5, 0xAE, '<'},  {5, 0xAF, '>'},  {5, 0xB5, ')'},  {5, 0xD0, 'o'},  {5, 0xE5, 0xE5}, {5, 0xF9, '.'},
      {5, 0xFE, 'o'},  {6, 0xAC, ' '},  {6, 0xB3, '|'},  {6, 0xC4, '-'},  {6, 0xCD, '='},  {6, 0xC5, '+'},
      {6, 0xDB, '|'},  {6, 0xE0, ' '},  {6, 0xFF, ' '},  {7, 0x84, ' '},  {7, 0x93, '"'},  {7, 0x96, '-'},
      {7, 0x8A, 0x9B}, {7, 0xFE, 't'},
  };
  // Entry 0 belongs to code 0x80, so {1, 0xAD, 'S'} reads entry 0x2D of table 1. Without the cast
  // to uint8_t an entry such as 0xAC would compare as a negative number where char is signed.
  for (const auto& c : cases)
    EXPECT_EQ(uint8_t(CodeTable(c.table)[c.code - 0x80]), c.out) << "table " << c.table << " code " << c.code;
  for (int code = 0xE0; code <= 0xFF; ++code) EXPECT_EQ(CodeTable(6)[code - 0x80], ' ');
  // Whole ranges that a table must map to themselves: 0x80 to 0x9F in table 5 and 0xAE to 0xFF in
  // table 1.
  for (int code = 0x80; code <= 0x9F; ++code) EXPECT_EQ(uint8_t(CodeTable(5)[code - 0x80]), code);
  for (int code = 0xAE; code <= 0xFF; ++code) EXPECT_EQ(uint8_t(CodeTable(1)[code - 0x80]), code);
  EXPECT_EQ(AsciiLetter(char(0x9E)), 'R');
  EXPECT_EQ(AsciiLetter('q'), 'q');
}

// The fixed replacements win over the screen page: 0xB5 gives ']' even on a Latin 2 screen, where
// that code is a letter. Of the codes left over, 0xBA and 0xC9 change to 0xB3 and 0xDA on a
// Kamenický screen only.
TEST_F(CodePages, ScreenTextToPlain) {
  // The fixed replacements, then the rest by the screen code page.
  const std::string screen = Bytes({0x10, 0x11, 0x7F, 0xC6, 0xB5, 0xD0, 0xFB, 0xB0, 0xB1, 0xB2, 0xBA, 0xC9, 0xA2, 'x'});
  struct Case {
    TCodePage cp;
    std::string out;
  };
  const Case cases[] = {
      {cpAscii, Bytes({'>', '<', '*', '[', ']', 'X', '/', ' ', ' ', ' ', 0xBA, 0xC9, 0xA2, 'x'})},
      {cpKamenicky, Bytes({'>', '<', '*', '[', ']', 'X', '/', ' ', ' ', ' ', 0xB3, 0xDA, 0xA2, 'x'})},
      {cpLatin2, Bytes({'>', '<', '*', '[', ']', 'X', '/', ' ', ' ', ' ', 0xBA, 0xC9, 0xA2, 'x'})},
      {cpWindows, Bytes({'>', '<', '*', '[', ']', 'X', '/', ' ', ' ', ' ', 0xBA, 0xC9, 0xA2, 'x'})},
  };
  for (const auto& c : cases) {
    CodePageSettings().screen = c.cp;
    EXPECT_EQ(ScreenTextToPlain(screen), c.out) << int(c.cp);
  }
  // A Latin 2 screen gives its letters back as Kamenický ones.
  CodePageSettings().screen = cpLatin2;
  // None of the Latin 2 codes in this text is among the fixed replacements, so every letter
  // survives.
  EXPECT_EQ(ScreenTextToPlain(kHorseLatin2), kHorse);
}

TEST_F(CodePages, NamesAndKeywords) {
  EXPECT_EQ(CodePageName(0), "ASCII");
  EXPECT_EQ(CodePageName(1), "Kamenický"_kam);
  EXPECT_EQ(CodePageName(2), "Latin 2");
  EXPECT_EQ(CodePageName(3), "Windows");
  EXPECT_EQ(CodePageName(4), "???");
  for (TCodePage cp = 0; cp < 4; ++cp) EXPECT_EQ(CodePageByName(CodePageName(cp)), cp);
  // A name must match exactly, including case and trailing blanks; otherwise the answer is cpNone.
  EXPECT_EQ(CodePageByName("latin 2"), cpNone);
  EXPECT_EQ(CodePageByName("Latin 2 "), cpNone);
  EXPECT_EQ(CodePageByName(""), cpNone);
  struct Case {
    const char* text;
    TCodePage cp;
  };
  // Keywords are looser than names: case is ignored and three letters are enough, so "kam" gives
  // 1. "WI" is too short and " KAM" starts with a blank, and both fall back to 0 rather than
  // cpNone.
  const Case cases[] = {{"latin", 2},   {"", 0},   {"KAMENICKY", 1}, {"kam", 1},
                        {"Win1250", 3}, {"WI", 0}, {"ASCII", 0},     {" KAM", 0}};
  for (const auto& c : cases) EXPECT_EQ(CodePageFromKeyword(c.text), c.cp) << c.text;
}

TEST_F(CodePages, SettingsResetToKamenicky) {
  // Both settings are first moved off their defaults, so that the reset has something to undo.
  CodePageSettings().screen = cpLatin2;
  CodePageSettings().printer = cpWindows;
  ResetCodePageSettings();
  EXPECT_EQ(CodePageSettings().screen, cpKamenicky);
  EXPECT_EQ(CodePageSettings().printer, cpKamenicky);
  EXPECT_EQ(ScreenCodePage(kHorse), kHorse);
}

// Sort keys ----------------------------------------------------------------

std::string Key(std::string_view t) { return MakeSortKey(t); }

TEST(SortKey, CzechAlphabeticalOrder) {
  // In the order the keys must give (each strictly before the next).
  const std::vector<std::string> ordered = {
      "",      " ",       "0",      "007",    "9",      "Adam",    "Azor",   "Ábel",   "Bára",  "Cyril", "Čeněk",
      "Dan",   "Ďáblice", "Ema",    "Emil",   "Éra",    "Ěrov",    "Filip",  "Gustav", "Hana",  "Hz",    "Chata",
      "Chyba", "Ivan",    "Íla",    "Jan",    "Karel",  "Lada",    "Ĺaba",   "Ľubo",   "Marek", "Nora",  "Ňadra",
      "Ota",   "Óda",     "Öhlin",  "Ôsvald", "Pavel",  "Quido",   "Radek",  "Řehoř",  "Ŕaba",  "Sára",  "Šárka",
      "Tomáš", "Ťapka",   "Urban",  "Úl",     "Ůlek",   "Überall", "Václav", "Walter", "Xaver", "Yvona", "Ýbl",
      "Zora",  "Žofie",   "Žofie,", "Žofie.", "Žofie-", "Žofie!",  "Žofie^", "Žofie■"};
  std::vector<std::string> kam;
  for (const auto& s : ordered) kam.push_back(Utf8ToKamenicky(s));
  // Comparing neighbours is enough, because a strict order carries over from pair to pair. ""
  // comes before " " since the blank adds a key byte of 0 and the shorter key is smaller.
  for (size_t i = 0; i + 1 < kam.size(); ++i)
    EXPECT_LT(Key(kam[i]), Key(kam[i + 1])) << ordered[i] << " < " << ordered[i + 1];
  // And a shuffled copy sorts back into that order.
  std::vector<std::string> shuffled = kam;
  std::mt19937 rng(7);
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  std::stable_sort(shuffled.begin(), shuffled.end(),
                   [](const std::string& a, const std::string& b) { return Key(a) < Key(b); });
  // Holds only because all the keys differ; with two equal keys the result would depend on the
  // shuffle.
  EXPECT_EQ(shuffled, kam);
}

TEST(SortKey, LeadingChIsOneLetterBetweenHAndI) {
  const std::string k = Key("chata");
  EXPECT_EQ(k, Key("Chata"));
  EXPECT_EQ(k, Key("CHATA"));
  EXPECT_EQ(k, Key("cHata"));
  EXPECT_EQ(k.size(), 5u);
  // The leading pair gives the single weight 0x18, then a, t, a follow, and a zero byte at the end
  // keeps the key as long as the text.
  EXPECT_EQ(k, Bytes({0x18, 0x0B, 0x2E, 0x0B, 0x00}));
  // H weighs 0x17, so whatever follows it the key stays below the 0x18 of CH.
  for (const char* h : {"H", "Hz", "Hzzzzz", "Hýždě"}) EXPECT_LT(Key(Utf8ToKamenicky(h)), k) << h;
  for (const char* i : {"I", "Iaaaa", "ia"}) EXPECT_GT(Key(i), k) << i;
  EXPECT_EQ(Key("ch"), Bytes({0x18, 0x00}));
  // Only a leading CH: inside the text c and h stay two letters.
  EXPECT_EQ(Key("ach"), Bytes({0x0B, 0x0E, 0x17}));
  // As two letters, the c (0x0E) is compared with the d and comes first; a single CH weight here
  // would put "ach" after "ad".
  EXPECT_LT(Key("ach"), Key("ad"));
  EXPECT_EQ(Key("c"), Bytes({0x0E}));
  EXPECT_EQ(Key(""), "");
}

// Each byte by itself takes its weight (bytes below the table as they are),
// and of the bytes before an h only c and C make the one letter CH.
TEST(SortKey, EveryByteTakesItsWeightAndOnlyCMakesCh) {
  const std::string_view table = CollationTable();
  // The counter is an int so that it can pass 255 and end the loop.
  for (int c = 0; c < 256; ++c) {
    const char expected = c < 0x20 ? char(c) : table[size_t(c - 0x20)];
    EXPECT_EQ(Key(std::string(1, char(c))), std::string(1, expected)) << c;
    // The 'i' is the counter-check: even after a c it must not be joined into one letter.
    for (const char h : {'h', 'H', 'i'}) {
      const bool ch = (c == 'c' || c == 'C') && h != 'i';
      const std::string pair = {char(c), h};
      const std::string plain = {expected, table[size_t(uint8_t(h) - 0x20)]};
      EXPECT_EQ(Key(pair), ch ? Bytes({0x18, 0x00}) : plain) << c << h;
    }
  }
}

// Texts of every length up to a few rounds of four, each byte mapped alike
// wherever it stands.
TEST(SortKey, EveryLengthMapsEachByteAlike) {
  const std::string_view table = CollationTable();
  std::string text;
  for (size_t n = 0; n < 13; ++n) {
    std::string expected;
    for (size_t i = 0; i < n; ++i) expected += table[size_t(uint8_t(text[i]) - 0x20)];
    EXPECT_EQ(Key(text), expected) << n;
    // Appended after the check, so round n tests a text of n bytes: 0xA0, 0xA7, 0xAE and so on.
    // All codes lie above 0x20, which keeps the table index valid, and no c or h occurs to form a
    // CH.
    text += char(0xA0 + 7 * n % 0x5F);
  }
}

TEST(SortKey, CaseAndUmlautAFoldTogether) {
  EXPECT_EQ(Key("ŽLUŤOUČKÝ KŮŇ"_kam), Key("žluťoučký kůň"_kam));
  EXPECT_EQ(Key("Ábel"_kam), Key("Äbel"_kam));
  EXPECT_EQ(Key("ábel"_kam), Key("Äbel"_kam));
  EXPECT_NE(Key("Abel"), Key("Ábel"_kam));
  // Control codes keep their own value; unlisted codes weigh as a blank.
  EXPECT_EQ(Key(Bytes({0x01, 0x1F, 0xB0, 0xFF, 0xEC, 0xFE})), Bytes({0x01, 0x1F, 0, 0, 0x18, 0x63}));
  const std::string_view table = CollationTable();
  // The table covers 0x20 to 0xFF, which is 224 codes. This must stop the test on failure, because
  // the loop below indexes the table.
  ASSERT_EQ(table.size(), 224u);
  // Every ASCII character and every Kamenický letter has a weight, except the
  // blank-like ones.
  for (int c = 0x20; c <= 0xAB; ++c) {
    bool blankLike = c == ' ' || c == '_' || c == '`' || c == '|' || c == '~' || c == 0x7F;
    EXPECT_EQ(table[c - 0x20] == 0, blankLike) << c;
  }
}

}  // namespace
}  // namespace orb::common
