// The screen as a TIF picture: the file's size, the picture as libtiff's
// tiffinfo and python's tifffile read it, the pixel values of the three
// modes, the slot chosen from BITMAP.INF and its file name, and the errors.
#include "service/core/screen_picture.h"

#include <gtest/gtest.h>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "platform/keys.h"
#include "service/screens/screen_picture_screen.h"
#include "service/service_fixture.h"
#include "ui/kit/fonts.h"
#include "ui/kit/kit_pick.h"

namespace orb::service::test {
namespace {

// A font whose glyph 'A' has its top row set, the rest clear; every other
// glyph blank.
TPictureFont TopRowFont() {
  TPictureFont f{};
  f[size_t('A') * 16] = 0xFF;
  return f;
}

std::string FixturePath(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  return std::string(src) + "/tests/service/fixtures/" + name;
}

TEST(ScreenPicturePixels, TheModesGiveTheirValues) {
  struct TCase {
    uint8_t mode, colour, pixel;
  };
  const TCase cases[] = {
      {0, 0, 1},   {0, 1, 16},   {0, 7, 106},  {0, 15, 226}, {1, 0, 1},    {1, 1, 61},  {1, 5, 61},
      {1, 8, 61},  {1, 2, 181},  {1, 6, 181},  {1, 9, 181},  {1, 10, 181}, {1, 3, 136}, {1, 4, 46},
      {1, 7, 151}, {1, 11, 226}, {1, 15, 226}, {2, 0, 1},    {2, 15, 226},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PicturePixel(c.colour, c.mode), c.pixel) << int(c.mode) << "/" << int(c.colour);
  struct TAttr {
    uint8_t in, out;
  };
  for (const TAttr a : {TAttr{0x00, 0x0F}, TAttr{0x07, 0x0F}, TAttr{0x0F, 0x0F}, TAttr{0x87, 0x80}, TAttr{0x17, 0xF0},
                        TAttr{0x10, 0xF0}, TAttr{0x70, 0xF0}})
    EXPECT_EQ(PictureAttribute(a.in, 2), a.out) << int(a.in);
  EXPECT_EQ(PictureAttribute(0x17, 0), 0x17);
  EXPECT_EQ(PictureFileName("C:\\OBR", "ORB_", 1), "C:\\OBR\\ORB_0001.TIF");
  EXPECT_EQ(PictureFileName("C:\\OBR", "ORB_", 12), "C:\\OBR\\ORB_0012.TIF");
}

class ScreenPictureTest : public ServiceTest {};

// Row 1 of the screen in light grey on blue, "A" in its first cell; mode 2
// draws it black on white.
TEST_F(ScreenPictureTest, TheFileIsAWholeTifThatTheOraclesReadAs640By400Of8Bits) {
  std::vector<TPictureCell> cells(80 * 25, TPictureCell{' ', 0x07});
  for (int c = 0; c < 80; ++c) cells[size_t(c)] = {' ', 0x17};
  cells[0].ch = 'A';
  const std::string name = (dir / "OBR.TIF").string();
  ASSERT_TRUE(WriteScreenPicture(name, cells, TopRowFont(), 2));
  EXPECT_EQ(fs::file_size(name), 494u + 256000u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Obrazovka byla uložena do souboru."), std::string::npos);

  const orb::testing::TToolResult info = orb::testing::RunTool({"tiffinfo", name}, "");
  ASSERT_TRUE(info.started) << "tiffinfo (libtiff-tools) is missing";
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Image Width: 640 Image Length: 400"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Bits/Sample: 8"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Compression Scheme: None"), std::string::npos) << info.out;

  // The glyph's set row: black; everything else of the text row: white.
  auto pixels = [&](int r0, int r1, int c0, int c1) {
    const orb::testing::TToolResult r =
        orb::testing::RunTool({"/usr/bin/python3", FixturePath("tif_pixels.py"), name, std::to_string(r0),
                               std::to_string(r1), std::to_string(c0), std::to_string(c1)},
                              "");
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  EXPECT_EQ(pixels(0, 1, 0, 8), "400 640\nuint8\n1\n");
  EXPECT_EQ(pixels(1, 16, 0, 640), "400 640\nuint8\n226\n");
  EXPECT_EQ(pixels(0, 1, 8, 640), "400 640\nuint8\n226\n");
  // Row 2 on: grey on black becomes white on black in mode 2.
  EXPECT_EQ(pixels(16, 400, 0, 640), "400 640\nuint8\n1\n");
}

TEST_F(ScreenPictureTest, TheFirstSlotOfBitmapInfGivesItsFileAndTheScreenIsDrawnWithTheScreenFont) {
  fs::create_directories(dir / "OBR");
  Write(dir / "BITMAP.INF",
        Utf8ToKamenicky((dir / "OBR").string() + " Obrazovky pro příručku\r\nHlavní nabídka\r\n\r\nFaktury\r\n"));
  platform::RealScreen().cells[0] = {'A', 0x70};
  ui::FontState().generator.fill(0);
  ui::FontState().generator[size_t('A') * 32] = 0x80;
  std::vector<std::string> list;
  ui::SetPickKeyReader([&] {
    for (int r = 4; r <= 21; ++r) list.push_back(ScreenRow(r));
    return platform::ReadKeyWord();
  });
  Keys().Key(kKeyEnter);  // the list starts on the first slot
  SaveScreenAsPicture("ORB_", 0);
  ui::SetPickKeyReader(nullptr);
  std::string shown;
  for (const std::string& r : list) shown += r + "\n";
  EXPECT_NE(shown.find(" Obrazovky "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 1. Hlavní nabídka"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 3. Faktury"), std::string::npos) << shown;
  const std::string bytes = Bytes((dir / "OBR" / "ORB_0001.TIF").string());
  ASSERT_EQ(bytes.size(), 494u + 256000u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("II*\0", 4));
  // Mode 0: black on light grey, the glyph's one set pixel black.
  EXPECT_EQ(uint8_t(bytes[494]), 1);
  EXPECT_EQ(uint8_t(bytes[495]), 7 * 15 + 1);
}

TEST_F(ScreenPictureTest, AMissingBitmapInfOrAFolderThatCannotTakeThePictureIsReported) {
  SaveScreenAsPicture("ORB_", 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("BitMap"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("BITMAP.INF"), std::string::npos) << warnings[0];
  warnings.clear();
  std::vector<TPictureCell> cells(80 * 25);
  const std::string name = (dir / "CHYBI" / "ORB_0001.TIF").string();
  EXPECT_FALSE(WriteScreenPicture(name, cells, TPictureFont{}, 0));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Grafická obrazovka"), std::string::npos) << warnings[0];
  EXPECT_FALSE(fs::exists(name));
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace orb::service::test
