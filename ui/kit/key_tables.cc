/*
 * Turns keystrokes into command numbers through byte tables. An entry is a length, the key bytes
 * and a command, and a zero length ends the table; the length counts the key bytes plus the
 * command, so '+' bound to command 30 is stored as 2, 43, 30. BindCommandKey edits such a table,
 * and ReadCommand collects keys until MatchKeySequence finds a command or rules one out. The
 * pick-list and menu tables are filled with standard keys on first access, and the two Bind
 * functions for them add further commands.
 */
#include "ui/kit/key_tables.h"

#include <cctype>

#include "platform/keys.h"

namespace orb::ui {

using namespace orb::platform;

namespace {

struct TKeyTablesState {
  bool secondKeyControl = true;
  TKeyTable pick{400};
  TKeyTable menu{400};
  bool built = false;
};

TKeyTablesState& S() {
  static TKeyTablesState s;
  return s;
}

// A key with a zero low byte has its code in the high byte and is stored as two bytes, 0 and the
// code: 4400h becomes 0, 44h. Other keys keep the low byte alone. out needs room for two bytes.
int KeyBytes(uint16_t key, uint8_t* out) {
  if ((key & 0xFF) == 0) {
    out[0] = 0;
    out[1] = uint8_t(key >> 8);
    return 2;
  }
  out[0] = uint8_t(key & 0xFF);
  return 1;
}

void BuildKitTables() {
  auto& s = S();
  if (s.built) return;
  // Set before binding, so the standard keys go in once and later changes to the tables are not
  // overwritten on the next access.
  s.built = true;
  auto bind = [](TKeyTable& t, uint8_t cmd, uint16_t key) { BindCommandKey(t, t.bytes.size(), cmd, 1, key, 0); };
  TKeyTable& p = s.pick;
  bind(p, pkSelect, kKeyEnter);
  bind(p, pkQuit, kKeyEsc);
  bind(p, pkUp, kKeyUp);
  bind(p, pkDown, kKeyDown);
  bind(p, pkPgUp, kKeyPgUp);
  bind(p, pkPgDn, kKeyPgDn);
  bind(p, pkHome, kKeyHome);
  bind(p, pkEnd, kKeyEnd);
  // A command may have several keys. KeysOfCommand reports the first entry it meets, here the
  // plain Home key.
  bind(p, pkHome, kKeyCtrlPgUp);
  bind(p, pkEnd, kKeyCtrlPgDn);
  bind(p, pkLeft, kKeyLeft);
  bind(p, pkRight, kKeyRight);
  bind(p, pkMouse, kKeyMousePseudo);
  TKeyTable& m = s.menu;
  bind(m, mkSelect, kKeyEnter);
  bind(m, mkSelect, kKeySpace);
  bind(m, mkQuit, kKeyEsc);
  bind(m, mkUp, kKeyUp);
  bind(m, mkDown, kKeyDown);
  bind(m, mkLeft, kKeyLeft);
  bind(m, mkRight, kKeyRight);
  bind(m, mkHome, kKeyHome);
  bind(m, mkEnd, kKeyEnd);
  bind(m, mkPgUp, kKeyPgUp);
  bind(m, mkPgDn, kKeyPgDn);
}

}  // namespace

uint8_t CtrlKeyOf(uint8_t ch) {
  uint8_t up = uint8_t(std::toupper(ch));
  if (ch >= 0x80) up = ch;  // the kit upper-cases letters of the code page elsewhere
  // For example 'k' becomes 'K', 75, and then 11, the code of Ctrl-K. Digits and other characters
  // outside this range come back unchanged.
  if (up >= 'A' && up <= '_') return uint8_t(up - 64);
  return up;
}

void SetSecondKeyControl(bool on) { S().secondKeyControl = on; }
bool SecondKeyControl() { return S().secondKeyControl; }

// Returns 2 for an exact match, with command and entryPos set, 1 when one sequence is the
// beginning of the other, with only entryPos set, and 0 for no match. The first agreeing entry
// decides. Entries with command 0 are disabled and are stepped over.
int MatchKeySequence(const TKeyTable& table, const uint8_t* keys, int count, uint8_t& command, size_t& entryPos) {
  const auto& b = table.bytes;
  size_t pos = 0;
  while (pos < b.size() && b[pos] != 0) {
    int len = b[pos];
    int n = len - 1;
    size_t cmdPos = pos + size_t(len);
    if (cmdPos >= b.size()) break;
    uint8_t cmd = b[cmdPos];
    if (cmd != 0) {
      int m = n < count ? n : count;
      bool agree = true;
      for (int i = 0; i < m; ++i)
        if (b[pos + 1 + size_t(i)] != keys[i]) {
          agree = false;
          break;
        }
      if (agree) {
        if (n == count) {
          command = cmd;
          entryPos = pos;
          return 2;
        }
        entryPos = pos;
        return 1;
      }
    }
    pos = cmdPos + 1;
  }
  return 0;
}

uint8_t ReadCommand(const TKeyTable& table, const TKeyReader& reader, uint16_t& lastKey) {
  uint8_t keys[8];
  int n = 0;
  for (;;) {
    uint16_t k = reader();
    lastKey = k;
    // One key adds at most two bytes, so stopping above 6 keeps the writes within the eight bytes
    // of keys.
    if (n > 6) return 0;
    if ((k & 0xFF) == 0) {
      keys[n++] = 0;
      keys[n++] = uint8_t(k >> 8);
    } else {
      uint8_t ch = uint8_t(k & 0xFF);
      // From the second key on, K and Ctrl-K count as the same key. While this is on, a two-key
      // binding has to be stored with the control code of its second key, because the plain letter
      // would not match.
      if (n > 0 && S().secondKeyControl) ch = CtrlKeyOf(ch);
      keys[n++] = ch;
    }
    uint8_t cmd = 0;
    size_t pos = 0;
    int m = MatchKeySequence(table, keys, n, cmd, pos);
    if (m == 2) return cmd;
    // An unbound printable character gives 1 and the caller finds it in lastKey; other unmatched
    // input gives 0.
    if (m == 0) return (n == 1 && keys[0] >= 32 && keys[0] != 127) ? 1 : 0;
  }
}

bool BindCommandKey(TKeyTable& table, size_t capacity, uint8_t command, int keyCount, uint16_t firstKey,
                    uint16_t secondKey) {
  if (keyCount != 1 && keyCount != 2) return false;
  if (capacity > table.bytes.size()) capacity = table.bytes.size();
  uint8_t keys[4];
  int n = KeyBytes(firstKey, keys);
  if (keyCount == 2) n += KeyBytes(secondKey, keys + n);
  uint8_t cmd = 0;
  size_t pos = 0;
  auto& b = table.bytes;
  int m = MatchKeySequence(table, keys, n, cmd, pos);
  if (m == 2) {
    // Unbinding keeps the entry's bytes in place, because the entries after it are found by adding
    // up lengths. Its space can be reused by a sequence of equal length.
    if (command == 0)
      for (int i = 0; i < n; ++i) b[pos + 1 + size_t(i)] = 255;
    b[pos + size_t(n) + 1] = command;
    return true;
  }
  // If '+' is bound alone, the pair '+', '-' is refused, and the other way round: the shorter
  // sequence would fire before the longer one could be completed.
  if (m == 1) return false;
  if (command == 0) return true;  // nothing to unbind
  // Reuse a disabled entry of the same length, else append.
  size_t p = 0;
  while (p < capacity && b[p] != 0) {
    int len = b[p];
    size_t cmdPos = p + size_t(len);
    if (cmdPos >= capacity) return false;
    if (b[cmdPos] == 0 && len - 1 == n) {
      for (int i = 0; i < n; ++i) b[p + 1 + size_t(i)] = keys[i];
      b[cmdPos] = command;
      return true;
    }
    p = cmdPos + 1;
  }
  size_t need = size_t(n) + 2;  // length, keys, command
  // The extra byte is for the closing zero, without which a scan would run on into whatever
  // follows.
  if (p + need + 1 > capacity) return false;
  b[p] = uint8_t(n + 1);
  for (int i = 0; i < n; ++i) b[p + 1 + size_t(i)] = keys[i];
  b[p + size_t(n) + 1] = command;
  b[p + need] = 0;
  return true;
}

void KeysOfCommand(const TKeyTable& table, uint8_t command, int& keyCount, uint16_t& firstKey, uint16_t& secondKey) {
  keyCount = 0;
  firstKey = secondKey = 0;
  const auto& b = table.bytes;
  size_t pos = 0;
  while (pos < b.size() && b[pos] != 0) {
    int len = b[pos];
    size_t cmdPos = pos + size_t(len);
    if (cmdPos >= b.size()) return;
    if (b[cmdPos] == command) {
      size_t i = pos + 1;
      uint16_t* out[2] = {&firstKey, &secondKey};
      while (i < cmdPos && keyCount < 2) {
        // Joins the two stored bytes again: 0, 44h gives 4400h.
        if (b[i] == 0 && i + 1 < cmdPos) {
          *out[keyCount++] = uint16_t(b[i + 1] << 8);
          i += 2;
        } else {
          *out[keyCount++] = b[i];
          i += 1;
        }
      }
      return;
    }
    pos = cmdPos + 1;
  }
}

TKeyTable& PickListKeyTable() {
  BuildKitTables();
  return S().pick;
}
TKeyTable& MenuKeyTable() {
  BuildKitTables();
  return S().menu;
}

// These keys stop arriving as plain characters: after this call ReadCommand gives 33 for a space,
// not 1.
void BindPickListKeys() {
  TKeyTable& t = PickListKeyTable();
  auto bind = [&](uint8_t cmd, uint16_t key) { BindCommandKey(t, t.bytes.size(), cmd, 1, key, 0); };
  bind(21, KeyF(10));
  // F2 to F9 give 22 to 29, so F5 is command 25.
  for (int f = 2; f <= 9; ++f) bind(uint8_t(20 + f), KeyF(f));
  bind(30, '+');
  bind(31, '-');
  bind(32, kKeyIns);
  bind(33, ' ');
  bind(34, kKeyTab);
  bind(35, kKeyCtrlEnter);
  bind(36, '*');
  bind(37, KeyCtrlF(2));
  bind(38, KeyCtrlF(5));
  bind(39, KeyCtrlF(8));
}

// Command numbers belong to their own table: 21 is F12 here but F10 in the pick list.
void BindMenuKeys() {
  TKeyTable& t = MenuKeyTable();
  auto bind = [&](uint8_t cmd, uint16_t key) { BindCommandKey(t, t.bytes.size(), cmd, 1, key, 0); };
  bind(14, AltKeyOf('o'));
  bind(15, AltKeyOf('u'));
  bind(16, KeyCtrlF(10));
  bind(17, kKeyTab);
  bind(18, kKeyMousePseudo);
  bind(19, AltKeyOf('d'));
  bind(20, KeyF(11));
  bind(21, KeyF(12));
  bind(22, '+');
  bind(23, '-');
  bind(24, '*');
  bind(25, AltKeyOf('w'));
  bind(26, KeyF(9));
  bind(27, KeyF(10));
  bind(28, kKeyScreenResized);
}

// Also drops the added bindings; the next access restores just the standard keys, so
// BindPickListKeys and BindMenuKeys must be called again.
void ResetKeyTables() { S() = TKeyTablesState{}; }

}  // namespace orb::ui
