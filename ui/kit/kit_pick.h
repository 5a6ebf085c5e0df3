// The screen kit's pick list: items given by a line procedure, shown in a
// framed window in one or more columns, one chosen with the cursor keys, a
// typed letter, Enter, or left with Esc or one of the commands bound in the
// pick-list key table (PickListKeyTable, ui/kit/key_tables.h).
//
// Pick-list colours (11 bytes, TPickColors):
//   0 item, 1 frame, 2 title, 3 the marks that more items lie above or below,
//   4 the cursor's item, 5 colour 1 in item texts and alternate items,
//   6 the same in the cursor's item, 7 items that cannot be chosen,
//   8 colour 2 in item texts, 9 the same in the cursor's item,
//   10 the brackets of the item marked current.
// Item texts are Kamenický and drawn through ScreenCodePage; byte 1 and
// byte 2 in them switch to colour 1 and colour 2 (the same byte returns).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"

namespace orb::ui {

struct TPickItem {
  std::string text;
  bool current = false;    // drawn with brackets
  bool alternate = false;  // drawn in the alternate colour
  bool selectable = true;  // skipped by the cursor, cannot be chosen
};
using TPickLineProc = std::function<TPickItem(int index)>;  // index 1..items

struct TPickList {
  // The window, outer corners (the frame included when framed).
  int left = 1, top = 1, right = 20, bottom = 10;
  bool framed = true;
  std::string title;  // Kamenický, centred in the top frame
  TPickColors colors{};
  int items = 0;
  int columns = 1;  // items per row
  TPickLineProc line;
  // In: the item to start on and the first row shown; out: the last ones.
  int choice = 1;
  int firstRow = 1;
  // Out: the command that ended the list: pkSelect (Enter), pkQuit (Esc) or
  // a bound command (21..39, and any a caller binds).
  uint8_t command = 0;
  uint16_t lastKey = 0;
  // Told the item under the cursor when the list starts and each time the
  // cursor moves to another item, before the items are drawn (a caller
  // shows what belongs to the highlighted item beside the list).
  std::function<void(int choice)> moved;
};

// Runs the pick list in its own window (erased at the end). False when the
// window cannot be made or there are no items. A list whose items cannot be
// chosen at all ends at once with pkQuit.
bool RunPickList(TPickList& p);
// The processing-state windows of the asset registers: a window of the
// pick colours from column 13, row 3 to column 68, row 22 under the title,
// the two heading rows, the key hints, and the list below them (rows 6 to
// 21, unframed). Answers whether a row was chosen with Enter; the window is
// erased afterwards.
bool RunStateWindowPickList(TPickList& p, std::string_view title, std::string_view heading1, std::string_view heading2,
                            std::string_view hints);
// The pick list whose own key read is waiting (the innermost while lists
// stand in one another), nullptr while none is: before a list's first key,
// while its help or its caller's screen stands over it.
const TPickList* PickListReadingKey();
// The kit's key reader of the pick lists (the console's key read by default;
// the shell sets its idle reader).
void SetPickKeyReader(std::function<uint16_t()> reader);
// F1 while a pick list runs; the list is drawn again when it returns.
extern THelpKeyHook PickHelpHook;
// The description form the pick list open on the screen names for the help
// key (at most 12 characters; empty: none). The zero-VAT type list sets it.
std::string& HelpFormName();
// The pick-list component's settings a nested list (the help viewer's topic
// list) may change: the key table, the key reader and the help hook.
struct TPickListComponent {
  TKeyTable keys;
  std::function<uint16_t()> reader;
  THelpKeyHook::Fn help;
};
TPickListComponent SavePickListComponent();
void RestorePickListComponent(const TPickListComponent& saved);
// The kit's own reader and no help hook, for a list shown from the help.
void UseStandardPickListComponent();
// Draws the items only (for callers that keep the window): the inner area of
// the current window.
void DrawPickItems(const TPickList& p);

}  // namespace orb::ui
