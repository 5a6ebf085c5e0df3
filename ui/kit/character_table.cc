/*
 * Lets the user pick one character out of a code range, shown as a centred pick list ten cells
 * wide. The list numbers its items from 1, so CharacterTable turns codes into item numbers on the
 * way in and back into a code once RunPickList reports a selection.
 */
#include "ui/kit/character_table.h"

#include <algorithm>
#include <string>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/status_line.h"

namespace orb::ui {

namespace {
constexpr int kColumns = 10;
constexpr int kCellWidth = 3;
}  // namespace

bool CharacterTable(uint8_t first, uint8_t last, char& character) {
  if (first > last) return false;
  const int count = int(last) - int(first) + 1;
  // Rounds up so that a part-filled last row counts: 26 characters give (26 + 9) / 10 = 3 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  const int height = std::min(rows, std::max(1, platform::ScreenRows() - 8));
  int left = 0, top = 0, right = 0, bottom = 0;
  CenterBox(kColumns * kCellWidth + 2, height + 2, left, top, right, bottom);
  TPickList p;
  p.left = left;
  p.top = top;
  p.right = left + kColumns * kCellWidth + 1;
  p.bottom = top + height + 1;
  p.title = std::string(" Tabulka znaků "_kam);
  p.colors = ColorSets().PickColors;
  p.items = count;
  p.columns = kColumns;
  const uint8_t current = uint8_t(character);
  // A character outside the range starts on item 1; in the range 'A' to 'Z', 'C' starts on item 3.
  p.choice = current >= first && current <= last ? int(current) - int(first) + 1 : 1;
  p.line = [first](int i) {
    TPickItem item;
    char c = char(uint8_t(int(first) + i - 1));
    // Bytes 1..3 switch the colours of a pick-list text; they are shown as
    // blanks and can still be chosen.
    if (uint8_t(c) >= 1 && uint8_t(c) <= 3) c = ' ';
    item.text = std::string(" ") + c + " ";
    return item;
  };
  if (!RunPickList(p) || p.command != pkSelect) return false;
  if (p.choice < 1 || p.choice > count) return false;
  character = char(uint8_t(int(first) + p.choice - 1));
  return true;
}

}  // namespace orb::ui
