/*
 * Loads character sets into an emulated character generator and keeps its earlier contents in a
 * file. One shared state holds the generator and the save details, so SaveScreenFont has to run
 * before LoadScreenFont if RestoreScreenFont is to bring back the earlier set. Between the steps a
 * font travels packed, height rows per glyph without gaps, while a generator slot is 32 rows.
 */
#include "ui/kit/fonts.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/file.h"

namespace orb::ui {

namespace {

TFontState& S() {
  static TFontState s;
  return s;
}

// Bytes per character of the current text mode, as the video BIOS reports
// them for the VGA's 400 and 480 scan lines.
uint8_t ModeHeight() {
  int rows = platform::ScreenRows();
  if (rows <= 30) return 16;
  if (rows <= 34) return 14;
  return 8;
}

}  // namespace

TFontState& FontState() { return S(); }

THook<std::string()> FontFileNameHook{[] { return std::string("OLD_FONT.TMP"); }};

const TFontTable& BuiltInFont(int kind) {
  static const TFontTable blank{};
  (void)kind;
  return blank;
}

void GetFontInfo(uint8_t& height, uint8_t& memoryCode, bool& colourText) {
  height = ModeHeight();
  memoryCode = 3;  // 256 KB
  uint8_t mode = platform::CurrentVideoMode();
  colourText = mode == 1 || mode == 3;
  S().fontBlock = platform::CurrentDisplay() == 3 ? 4 : 0;
}

std::vector<uint8_t> PackFont(const TFontTable& source, uint8_t height) {
  // The glyph is cut out of its 16-row cell, not scaled: height 8 starts at row 5, so glyph 1
  // takes source bytes 20 to 27. A height above 16 would read past the last glyph, so it must be
  // ruled out before the call.
  int first = height == 8 ? 5 : height == 14 ? 2 : 1;  // 1-based rows
  std::vector<uint8_t> packed;
  packed.reserve(size_t(height) * 256);
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < height; ++r) packed.push_back(source[size_t(g * 16 + first - 1 + r)]);
  return packed;
}

void LoadFontIntoAdapter(uint8_t height, const std::vector<uint8_t>& packed) {
  auto& s = S();
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 32; ++r) {
      size_t i = size_t(g * height + r);
      // Zeroing the unused rows keeps remains of a taller font out of the slot.
      s.generator[size_t(g * 32 + r)] = (r < height && i < packed.size()) ? packed[i] : 0;
    }
  s.loadedHeight = height;
}

void ReadAdapterFont(bool /*colourText*/, uint8_t height, TFontTable& buffer) {
  buffer.fill(0);
  size_t n = 0;
  // Rows are packed by height, not by 16: at height 8 the set fills the first 2048 bytes and the
  // rest stays zero.
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < height && n < buffer.size(); ++r) buffer[n++] = S().generator[size_t(g * 32 + r)];
}

void LoadScreenFont(int kind) {
  uint8_t a = platform::CurrentDisplay();
  if (a != 3 && a != 4) return;
  uint8_t h, mem;
  bool colour;
  GetFontInfo(h, mem, colour);
  if (h != 8 && h != 14 && h != 16) return;
  TFontTable source{};
  if (kind >= 0 && kind <= 2) source = BuiltInFont(kind);
  LoadFontIntoAdapter(h, PackFont(source, h));
}

bool WriteFontFile(const std::string& name, const TFontTable& buffer) {
  // Through the file layer: a new file takes the old one's place, never
  // written through a symbolic link.
  return platform::ReplaceFileContents(
             name, std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size())) == platform::deNone;
}

bool ReadFontFile(const std::string& name, TFontTable& buffer) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  // A file shorter than 4096 bytes fails, but may already have overwritten part of buffer.
  bool ok = std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size();
  return std::fclose(f) == 0 && ok;
}

void SaveScreenFont() {
  auto& s = S();
  uint8_t h;
  GetFontInfo(h, s.memoryCode, s.colourText);
  s.savedHeight = h;
  TFontTable buf;
  ReadAdapterFont(s.colourText, h, buf);
  s.saved = WriteFontFile(FontFileNameHook(), buf);
}

void RestoreScreenFont() {
  auto& s = S();
  if (!s.saved) return;
  TFontTable buf;
  if (!ReadFontFile(FontFileNameHook(), buf)) return;
  // The file already holds packed rows, so PackFont is skipped and the saved height is used,
  // whatever the mode is now.
  std::vector<uint8_t> packed(buf.begin(), buf.end());
  LoadFontIntoAdapter(s.savedHeight, packed);
}

void ResetScreenFontState() {
  S() = TFontState{};
  FontFileNameHook.Reset();
}

}  // namespace orb::ui
