// Glyphs of the cell bytes: which character a byte shows in each glyph set
// of the screen code pages, and back (for typed characters).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace orb::platform {

// The character a cell byte shows (the PC's glyphs below 0x20 and at 0x7F).
char32_t GlyphOf(TGlyphSet g, uint8_t b);
// The byte that shows a character in a glyph set; -1 when the set lacks it.
// Only printable characters (0x20 and above) are looked up.
int ByteOfGlyph(TGlyphSet g, char32_t c);

// A row of cell bytes as UTF-8 text.
std::string CellBytesToUtf8(TGlyphSet g, std::string_view bytes);

}  // namespace orb::platform
