// Command key tables: key sequences of one or two keys mapped to command
// bytes. Every interactive unit reads its keys through one.
//
// The table is a byte array of a fixed capacity holding entries one after
// another, ended by a 0 byte. An entry is: length (key bytes + 1), the key
// bytes (a character key is its code, an extended key a 0 byte and its scan
// code), the command (0: a disabled entry, whose key bytes are 255).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/hooks.h"

namespace orb::ui {

// The help key (F1) of a kit component: the program's help procedure with
// four words it does not use. The default shows no help.
using THelpKeyHook = THook<void(uint16_t, uint16_t, uint16_t, uint16_t)>;

struct TKeyTable {
  std::vector<uint8_t> bytes;  // size() is the capacity
  explicit TKeyTable(size_t capacity = 256) : bytes(capacity, 0) {}
};

using TKeyReader = std::function<uint16_t()>;

// Reads keys until they match an entry: the entry's command; 1 for a typed
// character (one key byte 32..255 other than 127) that matches nothing; 0 for
// anything else. A key word of 0 is the key bytes 0 0 (a table may bind it;
// the record browser ends on it). lastKey is the last key read.
uint8_t ReadCommand(const TKeyTable& table, const TKeyReader& reader, uint16_t& lastKey);
// 0 no entry starts with these bytes, 1 they agree with an entry over the
// shorter length without being it, 2 exact (command and entry position set).
int MatchKeySequence(const TKeyTable& table, const uint8_t* keys, int count, uint8_t& command, size_t& entryPos);
bool BindCommandKey(TKeyTable& table, size_t capacity, uint8_t command, int keyCount, uint16_t firstKey,
                    uint16_t secondKey);
void KeysOfCommand(const TKeyTable& table, uint8_t command, int& keyCount, uint16_t& firstKey, uint16_t& secondKey);
// Upper-cased; "A".."_" become their control codes.
uint8_t CtrlKeyOf(uint8_t ch);
// The switch that passes a second key through CtrlKeyOf (on).
void SetSecondKeyControl(bool on);
bool SecondKeyControl();

// The screen kit's pick-list and menu tables, with the kit's own navigation
// commands (see ui/kit/kit_pick.h and ui/kit/kit_menu.h), and the program's start-up
// bindings into them.
TKeyTable& PickListKeyTable();
TKeyTable& MenuKeyTable();
void BindPickListKeys();
// The menu's exit code 28: the screen took a new size and is drawn anew
// (the main loop's idle step gives the pseudo key).
inline constexpr uint16_t kKeyScreenResized = 0xFE00;
void BindMenuKeys();
// Puts the kit's tables and the switch back to load time.
void ResetKeyTables();

// The kit's own commands in its pick lists (1 is a typed character).
enum : uint8_t {
  pkSelect = 2,
  pkQuit = 3,
  pkUp = 4,
  pkDown = 5,
  pkPgUp = 6,
  pkPgDn = 7,
  pkHome = 8,
  pkEnd = 9,
  pkLeft = 10,
  pkRight = 11,
  pkMouse = 12,
};
// The kit's own commands in its menus (1 is a typed character: a hot key).
enum : uint8_t {
  mkSelect = 2,
  mkQuit = 3,
  mkUp = 4,
  mkDown = 5,
  mkLeft = 6,
  mkRight = 7,
  mkHome = 8,
  mkEnd = 9,
  mkPgUp = 10,
  mkPgDn = 11,
};

}  // namespace orb::ui
