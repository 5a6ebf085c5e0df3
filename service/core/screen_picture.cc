/*
 * Draws the cells of a text screen as 8-bit grey pixels, puts a TIF header built in memory in
 * front of them, and reads the text file that names the folder for such pictures. PictureImage
 * turns the attribute of a cell into its final form first and then its two halves into pixel
 * values, so both steps need the same mode. WriteScreenPicture joins header and image into one
 * string and hands it over in a single call. Header and image share the size constants, and a
 * change of one of these changes both.
 */
#include "service/core/screen_picture.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "print/core/variables_text_io.h"

namespace orb::service {

namespace {

// Low byte first, as the mark "II" at the start of the header announces. The caller sees to it
// that both bytes lie inside the string.
void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

constexpr uint8_t kMode1Levels[16] = {1, 61, 181, 136, 46, 61, 181, 151, 61, 181, 181, 226, 226, 226, 226, 226};

}  // namespace

std::string TifHeader() {
  // The zero fill matters: the bytes between the directory, the resolution values and the pixels
  // are not written again.
  std::string h(size_t(kTifHeaderSize), '\0');
  h[0] = 'I';
  h[1] = 'I';
  Put16(h, 2, 42);
  Put32(h, 4, 8);
  struct TEntry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;
  constexpr uint32_t kXResolution = 174, kYResolution = 182;
  // TIF wants the entries in ascending order of their tags, so a new one goes to its place by
  // number, not to the end.
  const TEntry entries[] = {
      {256, kShort, 1, kPictureWidth},   // image width
      {257, kShort, 1, kPictureHeight},  // image length
      {258, kShort, 1, 8},               // bits per sample
      {259, kShort, 1, 1},               // no compression
      {262, kShort, 1, 1},               // 0 is black
      {273, kLong, 1, kTifHeaderSize},   // the one strip's offset
      {277, kShort, 1, 1},               // samples per pixel
      {278, kShort, 1, kPictureHeight},  // rows per strip
      {279, kLong, 1, kPictureWidth * kPictureHeight},
      {282, kRational, 1, kXResolution},
      {283, kRational, 1, kYResolution},
      {296, kShort, 1, 2},  // inches
  };
  size_t at = 8;
  Put16(h, at, uint16_t(std::size(entries)));
  at += 2;
  for (const TEntry& e : entries) {
    Put16(h, at, e.tag);
    Put16(h, at + 2, e.type);
    Put32(h, at + 4, e.count);
    if (e.type == kShort) Put16(h, at + 8, uint16_t(e.value));
    else Put32(h, at + 8, e.value);
    at += 12;
  }
  // With 12 entries this is offset 8 + 2 + 12 x 12 = 154. The directory thus ends at 158, before
  // the resolution values at 174; more entries must not reach them.
  Put32(h, at, 0);  // no further image
  // A rational is a numerator and a denominator, here 72 / 1, eight bytes for each direction.
  for (uint32_t r : {kXResolution, kYResolution}) {
    Put32(h, r, 72);
    Put32(h, r + 4, 1);
  }
  return h;
}

uint8_t PictureAttribute(uint8_t attribute, uint8_t mode) {
  if (mode != 2) return attribute;
  if (attribute <= 0x0F) return 0x0F;
  if (attribute == 0x87) return 0x80;
  return 0xF0;
}

uint8_t PicturePixel(uint8_t colour, uint8_t mode) {
  colour &= 0x0F;
  // The formula stays within a byte: colour 7 gives 106, colour 15 gives 226.
  return mode == 1 ? kMode1Levels[colour] : uint8_t(colour * 15 + 1);
}

std::string PictureImage(const std::vector<TPictureCell>& cells, const TPictureFont& font, uint8_t mode) {
  std::string image(size_t(kPictureWidth) * kPictureHeight, '\0');
  for (int row = 0; row < kPictureRows; ++row)
    for (int column = 0; column < kPictureColumns; ++column) {
      const size_t index = size_t(row) * kPictureColumns + size_t(column);
      const TPictureCell cell = index < cells.size() ? cells[index] : TPictureCell{};
      // The whole upper half is the background colour, so bit 7 selects a bright background and
      // not blinking.
      const uint8_t attr = PictureAttribute(cell.attr, mode);
      const char on = char(PicturePixel(attr & 0x0F, mode)), off = char(PicturePixel(attr >> 4, mode));
      for (int line = 0; line < 16; ++line) {
        const uint8_t bits = font[size_t(cell.ch) * 16 + size_t(line)];
        const size_t at = (size_t(row) * 16 + size_t(line)) * kPictureWidth + size_t(column) * 8;
        for (int bit = 0; bit < 8; ++bit) image[at + size_t(bit)] = (bits & (0x80 >> bit)) ? on : off;
      }
    }
  return image;
}

bool WriteScreenPicture(std::string_view fileName, const std::vector<TPictureCell>& cells, const TPictureFont& font,
                        uint8_t mode) {
  const platform::TDosError e = platform::ReplaceFileContents(fileName, TifHeader() + PictureImage(cells, font, mode));
  if (e != platform::deNone) {
    exchange::ReportFileError("Grafická obrazovka"_kam, fileName, int(e));
    return false;
  }
  ReportHook(BoxedLineHook("Hotovo") + "\x01" + std::string(fileName) + " ~" +
             std::string("Obrazovka byla uložena do souboru."_kam));
  return true;
}

std::string BitmapInfName() { return "BITMAP.INF"; }

int ReadBitmapInf(TBitmapInf& inf) {
  // Cleared first, so after a failed read the folder is empty and not ".".
  inf = TBitmapInf{};
  if (const int err = print::ReadTextFileLines(BitmapInfName(), inf.lines); err != 0) return err;
  for (std::string& line : inf.lines)
    if (line.empty()) line = " ";
  // Without a blank the whole line is the folder. An empty first line has become one blank above,
  // gives an empty name here and ends as ".".
  if (!inf.lines.empty()) inf.folder = inf.lines[0].substr(0, inf.lines[0].find(' '));
  // A folder written with its closing backslash gets no second one; none
  // written is the current folder.
  while (inf.folder.size() > 1 && (inf.folder.back() == '\\' || inf.folder.back() == '/')) inf.folder.pop_back();
  if (inf.folder.empty()) inf.folder = ".";
  return 0;
}

std::string PictureFileName(std::string_view folder, std::string_view baseName, int slot) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", slot);
  return std::string(folder) + "\\" + std::string(baseName) + digits + ".TIF";
}

}  // namespace orb::service
