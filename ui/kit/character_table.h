// The character table: the characters between two codes in a pick table of
// ten columns, one chosen with the cursor keys and Enter, or none with Esc.
// The entry of one character (a fill character, a drive or a document
// letter) offers it on F3.
#pragma once
#include <cstdint>

namespace orb::ui {

// Starts on the character given (or the first of the range) and answers
// true with the chosen character in it; false when the table was left
// without a choice (the character is then unchanged). An empty range
// (first above last) answers false at once.
bool CharacterTable(uint8_t first, uint8_t last, char& character);

}  // namespace orb::ui
