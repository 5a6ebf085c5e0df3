// The screen kit's multi-line (memo) editor: edits a text buffer of a fixed
// size in a screen area. The text runs up to the first byte 26 (Ctrl+Z) and
// the rest of the buffer is filled with 26, so it holds at most size - 1
// characters; lines end with CR LF. Lines longer than the area scroll
// sideways (no word wrap).
//
// Keys come through the editor key table (MemoKeyTable): cursor keys, Home,
// End, PgUp, PgDn, Ctrl+PgUp/PgDn (start and end of the text), Backspace,
// Del, Enter, Ins (insert state), Ctrl+Y (delete the line), Tab (blanks to
// the next multiple of 8). Esc (command 20) and F2 (command 21) end the
// edit, and so does any command from 20 up that a caller binds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "ui/kit/key_tables.h"

namespace orb::ui {

enum : uint8_t {
  meLeft = 2, meRight, meUp, meDown, meHome, meEnd, mePgUp, mePgDn, meBackspace, meDelete, meEnter,
  meInsert, meTextStart, meTextEnd, meDeleteLine, meTab,
  meEscape = 20, meSave = 21,
};

TKeyTable& MemoKeyTable();
void SetMemoKeyReader(std::function<uint16_t()> reader);
// The insert state the text editors share with the kit's cursor shape.
bool InsertState();
void SetInsertState(bool on);

// Edits the text of buffer[0..size) in the area (1-based screen cells,
// corners inclusive) in colour attr; typed characters are taken as the
// screen code page gives them and stored as Kamenický. Returns the command
// that ended the edit. The buffer holds the edited text afterwards.
uint8_t EditMemo(char* buffer, size_t size, int left, int top, int right, int bottom, uint8_t attr);

}  // namespace orb::ui
