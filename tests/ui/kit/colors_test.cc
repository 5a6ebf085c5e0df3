/*
 * Compares the colour tables as hex text and drives the palette editor and colour chooser with
 * queued keys on a headless screen. The fill functions copy a scheme's row into an array, while
 * setting a main scheme or starting up changes the shared colour sets. Colour registers and the
 * display type are shared as well, so the tests set what they rely on. A replaceable key reader
 * lets a test look at the screen at the moment a dialog waits for a key.
 */
#include "ui/kit/colors.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/text_modes.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace orb::platform;

// Two digits per byte with single spaces between, so byte i starts at character 3 * i; the tests
// use this to cut out parts of a row.
template <size_t N>
std::string Hex(const std::array<uint8_t, N>& a) {
  std::string s;
  // Two hex digits and the terminating zero fit with a byte to spare.
  char b[4];
  for (uint8_t v : a) {
    std::snprintf(b, sizeof b, "%02X", v);
    if (!s.empty()) s += ' ';
    s += b;
  }
  return s;
}

class ColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorSets();
    ResetWindows();
    ResetTextModes();
  }
  void TearDown() override {
    ResetColorSets();
    ResetWindows();
    ResetTextModes();
  }
  testing::THeadlessScreen screen;
};

// The first bytes of each scheme's rows, as the colour tables give them.
TEST_F(ColorsTest, TheNineSchemesFillTheSetsWithTheirRows) {
  struct Case {
    TColorScheme scheme;
    const char* dialog;  // bytes 0..5 and 36..38
    const char* browse;
    const char* menu;
    const char* progress;
  } cases[] = {
      {0, "87 83 30 8F E0 8F|8C 74 30", "F8 8F 1F 30 3E 8B 8E 8C 36 87 38 8F 3F 8A 3A 80 80",
       "87 80 87 8B 1B 8E 1E 8A 1A 0F 87 08", "87 80 87 8E 8F 8B 8B 82 87 8A 7F 8D"},
      {1, "87 83 30 8F E0 8F|8C 74 30", "F8 8F 1F 2F 2E 8B 8E 8C 26 87 28 8F 2A 70 07 80 80",
       "87 80 87 8B 30 8E 3E 8A 30 0F 87 08", "87 80 87 8E 8F 8B 8B 82 87 8A 7F 8D"},
      {2, "70 7F F0 7E 2F 7F|7C 24 1F", "F4 7F 1F 20 2E 70 7E 74 24 78 28 71 21 7B 2B 78 78",
       "78 7F 7E 70 20 74 24 71 21 0F 78 08", "7F 70 70 70 71 7E 7F 72 70 74 20 7D"},
      {3, "70 7F F0 7E 3F 7F|7C 24 1F", "F4 7F 1F 30 3E 70 7E 74 34 78 38 71 31 7B 3B 78 78",
       "78 7F 7E 70 30 74 34 71 31 0F 78 08", "7F 70 70 70 71 7E 7F 72 70 74 30 7D"},
      {4, "13 1F F0 1E F0 1F|1C 74 30", "1E 1F 9A 0B 0E 1B 1E 14 04 17 07 1A 0A 1B 0B 17 13",
       "10 13 1A 1B 9F 1E 9E 1E 9B 0F 17 08", "13 10 17 1E 1F 1B 1B 12 13 1A 70 1D"},
      {5, "13 1F F0 1E F0 1F|1C 74 30", "1E 1F 9A 0B 0E 1B 1E 14 04 17 07 1A 0A 1B 0B 17 13",
       "10 13 17 1B 30 1E 3E 1A 0A 0F 17 08", "13 10 17 1E 1F 1B 1B 12 13 1A 70 1D"},
      {6, "30 3F F0 3F 1E 3F|3C 74 1F", "F0 3F B0 0F 0E 30 3E 34 0C 38 07 3A 0A 31 0B 83 38",
       "30 3F 3F 30 0F 34 0C 31 1B 0F 38 08", "3B 30 30 30 3F 3E 3B 38 30 31 70 3D"},
      {7, "30 3F F0 3F 1E 3F|3C 74 1F", "F0 3F B0 0F 0E 30 3E 34 0C 38 07 3A 0A 31 0B 83 38",
       "38 3B 3B 30 1E 3E 1E 31 1B 0F 38 08", "3B 30 30 30 3F 3E 3B 38 30 31 70 3D"},
      {8, "70 F0 70 70 F0 70|70 70 70", "F0 70 70 07 0F 70 70 70 70 70 07 70 07 70 07 70 70",
       "70 70 0F 70 0F 7F 0F 0F 7F 07 70 08", "7F 70 70 70 70 70 70 70 70 70 80 70"},
  };
  for (const auto& c : cases) {
    TDialogColors d;
    TBrowseColors b;
    TMenuColors m;
    TProgressColors p;
    // A copy, because the fill functions may change the scheme number they are given. The last
    // check of the loop shows that they leave a valid one alone.
    TColorScheme s = c.scheme;
    FillDialogColors(s, d);
    FillBrowseColors(s, b);
    FillMenuColors(s, m);
    FillProgressColors(s, p);
    std::string h = Hex(d);
    // Six bytes take 6 * 3 - 1 = 17 characters and the last three take 8, which gives the
    // shortened form in the table.
    EXPECT_EQ(h.substr(0, 17) + "|" + h.substr(h.size() - 8), c.dialog) << int(c.scheme);
    EXPECT_EQ(Hex(b), c.browse) << int(c.scheme);
    EXPECT_EQ(Hex(m), c.menu) << int(c.scheme);
    EXPECT_EQ(Hex(p), c.progress) << int(c.scheme);
    EXPECT_EQ(s, c.scheme);
  }
}

TEST_F(ColorsTest, SchemesZeroAndOneDifferOnlyWhereTheTablesSay) {
  TColorScheme s0 = 0, s1 = 1;
  TDialogColors d0, d1;
  TBrowseColors b0, b1;
  FillDialogColors(s0, d0);
  FillDialogColors(s1, d1);
  FillBrowseColors(s0, b0);
  FillBrowseColors(s1, b1);
  std::vector<size_t> dd, bd;
  for (size_t i = 0; i < d0.size(); ++i)
    if (d0[i] != d1[i]) dd.push_back(i);
  for (size_t i = 0; i < b0.size(); ++i)
    if (b0[i] != b1[i]) bd.push_back(i);
  // Positions 20 and 31 lie outside the bytes that the scheme table above compares, so this is
  // where a mix-up of the two dialog rows would show.
  EXPECT_EQ(dd, (std::vector<size_t>{20, 31}));
  EXPECT_EQ(bd, (std::vector<size_t>{3, 4, 8, 10, 12, 13, 14}));
  // Viewer, editor and head-line rows.
  TColorScheme v = 6;
  FillViewerColors(v);
  EXPECT_EQ(Hex(ColorSets().ViewerColors), "30 3E 70 3F 30 3F 3F 37 31 38 3E 36 4F");
  TColorScheme e = 8;
  FillEditorColors(e);
  EXPECT_EQ(Hex(ColorSets().EditorColors), "F0 70 70 0F 70 70 70 70 70");
  THeadLineColors h1, h2, h3;
  TColorScheme hs = 5;
  FillHeadLineColors(hs, h1, h2, h3);
  EXPECT_EQ(Hex(h1), "17 70 13 1B");
  EXPECT_EQ(Hex(h2), "70 71 13 1B");
  // The third head-line set is expected to equal the second.
  EXPECT_EQ(h3, h2);
}

TEST_F(ColorsTest, SchemesAboveEightBecomeZeroInTheCallersVariable) {
  // The first number past the valid range and the largest the byte-sized type can hold.
  for (TColorScheme bad : {TColorScheme(9), TColorScheme(255)}) {
    TColorScheme s = bad;
    TDialogColors d, d0;
    FillDialogColors(s, d);
    EXPECT_EQ(s, 0);
    TColorScheme z = 0;
    FillDialogColors(z, d0);
    EXPECT_EQ(d, d0);
    // Set again because the fill above has already turned the variable into 0.
    s = bad;
    SetMainColorScheme(s);
    EXPECT_EQ(s, 0);
    TMenuColors m;
    // This row equals that of scheme 8, whereas the dialog colours for the same number fall back
    // to scheme 0.
    FillMenuColors(bad, m);  // no clamp: the black-and-white row
    EXPECT_EQ(Hex(m), "70 70 0F 70 0F 7F 0F 0F 7F 07 70 08");
  }
  EXPECT_EQ(ColorSchemeName(9), "");
  EXPECT_EQ(ColorSchemeName(0), std::string("Tmavě šedá  A"_kam));
  EXPECT_EQ(ColorSchemeName(8), std::string("Černobílá"_kam));
}

TEST_F(ColorsTest, PickColoursDeriveFromTheMenuColours) {
  TColorScheme s = 2;
  SetMainColorScheme(s);
  // These are bytes of the menu row for scheme 2 in another order: the leading 70 is the fourth
  // byte there, and the 78 and 7F after it are the first two.
  EXPECT_EQ(Hex(ColorSets().PickColors), "70 78 7F 7E 20 74 24 78 71 21 7F");
}

TEST_F(ColorsTest, StartUpGivesDefaultsAndBaseValuesForTheAdapter) {
  SetCurrentDisplay(3);
  InitColorSchemes();
  const auto& c = ColorSets();
  // The menu row of scheme 2, while the document lines below use the browse row shared by schemes
  // 6 and 7. Start-up thus gives different parts different schemes.
  EXPECT_EQ(Hex(c.MenuColors), "78 7F 7E 70 20 74 24 71 21 0F 78 08");
  EXPECT_EQ(c.MessageColors, c.DialogColors);
  EXPECT_EQ(Hex(c.DocLineColors), "F0 3F B0 0F 0E 30 3E 34 0C 38 07 3A 0A 31 0B 83 38");
  EXPECT_EQ(c.DialogColorsC[0], 0x13);  // scheme 4
  EXPECT_EQ(c.DialogColorsE[0], 0x87);  // scheme 0
  EXPECT_EQ(Hex(c.StatusColors), "F0 1F 10 E0 01 0B 0E 74 70 74 7E 78 07");
  EXPECT_EQ(Hex(c.HintColors), "78 74 70 7E");
  EXPECT_EQ(Hex(c.PickColors), "30 3F 3F 3F 0F 3E 0E 31 3F 0F 3F");  // the base value wins
  EXPECT_EQ(Hex(c.HeadLineColors1), "00 00 00 00");
  EXPECT_EQ(c.ExtraColor2, 0x4E);
  EXPECT_FALSE(MapColorsOn());

  // Clears the first start-up's values, so that what follows comes from the start-up for display 1
  // alone.
  ResetColorSets();
  SetCurrentDisplay(1);
  InitColorSchemes();
  EXPECT_EQ(Hex(ColorSets().HeadLineColors2), "70 70 70 70");
  EXPECT_EQ(Hex(ColorSets().FormColors), Hex(ColorSets().DialogColorsB));
  EXPECT_EQ(ColorSets().FormColors[0], 0x70);
  EXPECT_EQ(Hex(ColorSets().HintColors), "70 70 70 70");
}

TEST_F(ColorsTest, FrameColoursSwapInTheSunkenStyleAndEntryColoursFollowTheSwitch) {
  TColorScheme s = 2;
  SetMainColorScheme(s);
  EXPECT_EQ(GetFrameLightColor(), 0x78);
  EXPECT_EQ(GetFrameShadowColor(), 0x7F);
  EXPECT_EQ(GetFrameTitleColor(), 0x71);
  // Swaps the light and shadow colours, 0x78 and 0x7F, which turns a raised frame into a sunken
  // one.
  ColorSets().SunkenWindows = true;
  EXPECT_EQ(GetFrameLightColor(), 0x7F);
  EXPECT_EQ(GetFrameShadowColor(), 0x78);
  TEntryColors e = EntryColorsFromDialog(ColorSets().DialogColors);
  EXPECT_EQ(e.field, 0x7F);
  ColorSets().DistinguishedFields = true;
  // Called again because the colours are returned by value: a set fetched earlier does not follow
  // the switch. The field colour goes from 0x7F to 0x8F.
  e = EntryColorsFromDialog(ColorSets().DialogColors);
  EXPECT_EQ(e.field, 0x8F);
  EXPECT_EQ(e.prompt, 0x70);
  EXPECT_EQ(e.button, 0x8F);
}

TEST_F(ColorsTest, PaletteEditorMarkersAndComponentEditing) {
  // Blue starts at 55, below the limit of 63, so Right has room to raise it; red starts at 0 and
  // tests the lower limit.
  SetColorRegister(0, 0, 7, 55);  // colour 0 selects register 0
  // Up starts editing with blue; Right adds one; Down on blue leaves editing;
  // the next editing starts with red.
  screen.console.Keys({kKeyUp, kKeyRight, kKeyDown, kKeyEnter, kKeyLeft, kKeyTab, kKeyEsc});
  EditPalette(2, 3);
  uint8_t r, g, b;
  // Read after the editor has closed: the 56 shows that Esc does not take back a change already
  // made.
  GetColorRegister(0, r, g, b);
  EXPECT_EQ(b, 56);
  EXPECT_EQ(r, 0);  // Left at 0 changes nothing
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(ColorsTest, PaletteEditorBarsShowTheValues) {
  // The values sit at the edges between bar positions. The expected places fit (value + 1) / 8 as
  // a zero-based index: 7 gives 1, 55 and 62 give 7, and 63 gives 8.
  SetColorRegister(0, 0, 7, 63);
  SetColorRegister(1, 55, 62, 8);
  screen.console.Keys({kKeyEsc});
  // Look at the screen while the editor waits: a key reader that snapshots.
  std::vector<std::string> bars;
  // Runs once per key read and adds three bars, the red, green and blue rows. Each is 11
  // characters wide: two brackets and nine positions.
  SetPaletteKeyReader([&] {
    for (int i = 0; i < 3; ++i) bars.push_back(ReadScreenText(3 + 1 + 15 - 1, 2 + 1 + 3 + i - 1, 11));
    return ReadKeyWord();
  });
  EditPalette(2, 3);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], "[\xFE--------]");  // 0: first dash
  EXPECT_EQ(bars[1], "[-\xFE-------]");  // 7: second
  EXPECT_EQ(bars[2], "[--------\xFE]");  // 63: ninth
  bars.clear();
  screen.console.Keys({kKeyRight, kKeyEsc});
  EditPalette(2, 3);
  // Right and Esc mean two reads and six bars. Index 3 is the first bar after the move to colour
  // 1.
  ASSERT_EQ(bars.size(), 6u);
  EXPECT_EQ(bars[3], "[-------\xFE-]");  // 55: eighth
  EXPECT_EQ(bars[4], "[-------\xFE-]");  // 62: eighth
  // The reader refers to the local list, so it must be gone before the test returns.
  SetPaletteKeyReader(nullptr);
}

TEST_F(ColorsTest, ChooserGivesBackTheStartOnEscAndMarksTheStartingCell) {
  uint8_t attr = 0x1E;
  screen.console.Keys({kKeyRight, kKeyDown, kKeyEsc});
  EXPECT_FALSE(ChooseColor(10, 2, attr));
  EXPECT_EQ(attr, 0x1E);
  attr = 0x1E;
  uint8_t seen = 0;
  SetPaletteKeyReader([&] {
    // Overwritten at each read, so the value checked was taken before Enter, when the cursor had
    // already moved away. The '#' therefore marks the start and not the cursor.
    seen = GetCell(10 + 1 + 14 + 1, 2 + 1 + 1).ch;  // the starting cell (f 14, b 1)
    return ReadKeyWord();
  });
  screen.console.Keys({kKeyRight, kKeyDown, kKeyEnter});
  EXPECT_TRUE(ChooseColor(10, 2, attr));
  // Right raises the foreground from 14 to 15 and Down the background from 1 to 2, so 0x1E becomes
  // 0x2F.
  EXPECT_EQ(attr, 0x2F);
  EXPECT_EQ(seen, '#');
  SetPaletteKeyReader(nullptr);
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(ColorsTest, StandardPaletteOnlyOnPaletteAdapters) {
  // Values that differ from the standard ones, so it is visible whether the restore wrote to the
  // register: display 1 leaves them, display 3 replaces them.
  SetColorRegister(0x38, 1, 2, 3);
  SetCurrentDisplay(1);
  RestoreStandardPalette();
  uint8_t r, g, b;
  GetColorRegister(0x38, r, g, b);
  EXPECT_EQ(r, 1);
  SetCurrentDisplay(3);
  RestoreStandardPalette();
  GetColorRegister(0x38, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{19, 19, 19}));
  GetColorRegister(0x14, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{42, 21, 0}));
}

}  // namespace
}  // namespace orb::ui
