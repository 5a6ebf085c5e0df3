// The text screen saved as a picture: an uncompressed 640 x 400 TIF of
// 8-bit pixels, each text row 16 pixel rows, each character the 8 x 16
// glyph of the screen font (bit 7 of a glyph byte the leftmost pixel), a
// set bit in the attribute's foreground colour, a clear one in its
// background colour. The 494-byte header is the program's own (no template
// file is read); the picture is written whole or not at all.
//
// Pixel values by picture mode: 0 the colour c as c x 15 + 1; 1 a table of
// grey levels; 2 black and white, the attribute replaced first (up to 0Fh
// becomes 0Fh, 87h becomes 80h, every other F0h), then as mode 0.
//
// BITMAP.INF of the current folder names the pictures' folder (its first
// line up to the first blank, a description may follow) and describes one
// picture slot on each further line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::service {

inline constexpr int kTifHeaderSize = 494;
inline constexpr int kPictureColumns = 80, kPictureRows = 25;
inline constexpr int kPictureWidth = 640, kPictureHeight = 400;

struct TPictureCell {
  uint8_t ch = ' ';
  uint8_t attr = 0;
};
using TPictureFont = std::array<uint8_t, 4096>;  // 256 glyphs x 16 rows

std::string TifHeader();
uint8_t PictureAttribute(uint8_t attribute, uint8_t mode);
uint8_t PicturePixel(uint8_t colour, uint8_t mode);
// The 256000 image bytes of 25 x 80 cells (row by row; missing cells blank
// in black).
std::string PictureImage(const std::vector<TPictureCell>& cells, const TPictureFont& font, uint8_t mode);
// Writes header and image; on an error the file-error box "Grafická
// obrazovka" and false, no file left. Success is reported in the box
// "Hotovo".
bool WriteScreenPicture(std::string_view fileName, const std::vector<TPictureCell>& cells, const TPictureFont& font,
                        uint8_t mode);

struct TBitmapInf {
  std::vector<std::string> lines;  // empty lines as one blank
  std::string folder;              // the first line up to its first blank
};
std::string BitmapInfName();  // "BITMAP.INF"
// Answers the DOS error, 0 when read.
int ReadBitmapInf(TBitmapInf& inf);
// folder + "\" + base + the slot in four digits + ".TIF".
std::string PictureFileName(std::string_view folder, std::string_view baseName, int slot);

}  // namespace orb::service
