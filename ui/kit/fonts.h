// Screen fonts: the program's own character sets loaded into the video
// adapter's character generator, the adapter's set saved to a file at the
// start and loaded back at the end.
//
// On Linux the character generator is emulated (256 glyphs of 32 rows, as in
// plane 2 of the VGA): every step works on it with the same results, and the
// terminal shows its own font. The bitmaps of the three built-in fonts are
// not part of this build (the terminal's font shows the Czech letters): they
// are blank here.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/hooks.h"

namespace orb::ui {

using TFontTable = std::array<uint8_t, 4096>;  // 256 glyphs x 16 rows

struct TFontState {
  uint8_t savedHeight = 0;
  bool saved = false;
  uint8_t memoryCode = 0;
  bool colourText = false;
  uint8_t fontBlock = 0;
  std::array<uint8_t, 256 * 32> generator{};  // the emulated character generator
  uint8_t loadedHeight = 0;                   // height of the last load
};
TFontState& FontState();

// The name of the file that keeps the adapter's own set.
extern THook<std::string()> FontFileNameHook;

// The built-in fonts (kind 0..2 for fonts 1..3).
const TFontTable& BuiltInFont(int kind);

void LoadScreenFont(int kind);
void SaveScreenFont();
void RestoreScreenFont();
void ResetScreenFontState();

// Steps.
void GetFontInfo(uint8_t& height, uint8_t& memoryCode, bool& colourText);
// Rows of each glyph kept for a height: 5..12 for 8, 2..15 for 14, 1..16 for 16.
std::vector<uint8_t> PackFont(const TFontTable& source, uint8_t height);
void ReadAdapterFont(bool colourText, uint8_t height, TFontTable& buffer);
void LoadFontIntoAdapter(uint8_t height, const std::vector<uint8_t>& packed);
bool WriteFontFile(const std::string& name, const TFontTable& buffer);
bool ReadFontFile(const std::string& name, TFontTable& buffer);

}  // namespace orb::ui
