/*
 * Checks how a table of 256 glyphs of 16 rows is cut to 8, 14 or 16 lines, and how the screen font
 * is saved, replaced and restored. The fixture points the file name hook at a temporary file, so
 * saving and restoring meet there and in the shared font state, which is reset around each test.
 */
#include "ui/kit/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/kit/kit_snapshot.h"

namespace orb::ui {
namespace {

namespace fs = std::filesystem;

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenFontState();
    file = fs::temp_directory_path() / ("orb_font_" + std::to_string(::getpid()) + ".TMP");
    FontFileNameHook.Set([this] { return file.string(); });
  }
  void TearDown() override {
    // Removing a missing file is no error here, so tests that save nothing end cleanly too.
    fs::remove(file);
    ResetScreenFontState();
  }
  fs::path file;
  testing::THeadlessScreen screen;
};

TFontTable Numbered() {
  TFontTable t;
  for (size_t g = 0; g < 256; ++g)
    for (size_t r = 0; r < 16; ++r) t[g * 16 + r] = uint8_t(r + 1);  // row number, 1-based
  return t;
}

TEST_F(FontsTest, EightLineModesKeepRowsFiveToTwelve) {
  // The middle rows are kept: with 8 lines (16 - 8) / 2 = 4 rows go at the top, so row 5 comes
  // first; with 14 lines one row goes at each end.
  auto p8 = PackFont(Numbered(), 8);
  ASSERT_EQ(p8.size(), 8u * 256u);
  EXPECT_EQ(p8[0], 5);
  EXPECT_EQ(p8[7], 12);
  EXPECT_EQ(p8[8], 5);  // the next glyph
  auto p14 = PackFont(Numbered(), 14);
  EXPECT_EQ(p14[0], 2);
  EXPECT_EQ(p14[13], 15);
  auto p16 = PackFont(Numbered(), 16);
  EXPECT_EQ(p16[15], 16);
}

TEST_F(FontsTest, AFileSavedInAFourteenLineModeLoadsBackWithHeightFourteen) {
  platform::SetScreenSize(80, 34);  // 14 lines a character
  LoadFontIntoAdapter(14, PackFont(Numbered(), 14));
  SaveScreenFont();
  ASSERT_TRUE(FontState().saved);
  EXPECT_EQ(FontState().savedHeight, 14);
  ASSERT_EQ(fs::file_size(file), 4096u);
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[14 * 256 - 1], 15);
  EXPECT_EQ(bytes[14 * 256], 0);  // zeros after 14 x 256 glyph bytes
  EXPECT_EQ(bytes[4095], 0);
  platform::SetScreenSize(80, 25);
  LoadScreenFont(0);  // the program's font (16 lines)
  EXPECT_EQ(FontState().loadedHeight, 16);
  RestoreScreenFont();
  EXPECT_EQ(FontState().loadedHeight, 14);
  // A glyph takes 32 bytes in the generator whatever its height, so glyph 1 starts at 32.
  EXPECT_EQ(FontState().generator[32 + 13], 15);  // glyph 1, row 14
  EXPECT_TRUE(fs::exists(file));                  // the file is kept
}

TEST_F(FontsTest, OtherAdaptersAndFailedSavesLeaveTheFontAsItIs) {
  platform::SetCurrentDisplay(1);
  LoadScreenFont(1);
  EXPECT_EQ(FontState().loadedHeight, 0);
  platform::SetCurrentDisplay(3);
  FontFileNameHook.Set([] { return std::string("/nonexistent-dir/FONT.TMP"); });
  SaveScreenFont();
  EXPECT_FALSE(FontState().saved);
  RestoreScreenFont();  // nothing saved: nothing happens
  EXPECT_EQ(FontState().loadedHeight, 0);
}

}  // namespace
}  // namespace orb::ui
