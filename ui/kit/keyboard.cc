/*
 * Turns key words, with the scan code in the high byte and the character in the low byte, into
 * Czech characters, and reports shift states, repeat settings and the key sound. TranslateKey is
 * the centre: it applies the Y/Z swap, returns early if the console backend already delivers
 * layout characters, and otherwise uses the layout table or reads a second key after a dead key.
 * The settings sit in one state object that the setters change and ResetKeyboard replaces whole.
 * Shift states are not kept there; each query reads the platform's flags word afresh.
 */
#include "ui/kit/keyboard.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace orb::ui {

namespace {

struct TKeyboardState {
  uint8_t layout = 0;
  bool yzSwap = false;
  bool extendedKeys = true;
  std::function<uint16_t()> deadKeyReader;
  TTypematicState typematic;
  bool hooksInstalled = false;
  bool exitChained = false;
  bool keySound = false;
};

// Built on the first call, so a setter run while another unit's statics are initialised already
// finds it.
TKeyboardState& S() {
  static TKeyboardState s;
  return s;
}

// Czech layout, scan codes 2..12, 26, 27, 39, 40, 51..53 (UTF-8 here, made
// Kamenický at compile time; 0 where a scan code has no character).
struct TLayoutKey {
  uint8_t scan;
  std::string_view plain, shifted;
};
constexpr TLayoutKey kLayout[] = {
    {2, "+"_kam, "1"}, {3, "ě"_kam, "2"},  {4, "š"_kam, "3"}, {5, "č"_kam, "4"},   {6, "ř"_kam, "5"},
    {7, "ž"_kam, "6"}, {8, "ý"_kam, "7"},  {9, "á"_kam, "8"}, {10, "í"_kam, "9"},  {11, "é"_kam, "0"},
    {12, "=", "%"},    {26, "ú"_kam, "/"}, {27, ")", "("},    {39, "ů"_kam, "\""}, {40, "§"_kam, "!"},
    {51, ",", "?"},    {52, ".", ":"},     {53, "-", "_"},
};

// The From and To strings pair up by position: "e" is at index 1 and so is its accented form. This
// works because each Kamenický letter is one byte.
constexpr std::string_view kAcuteFrom = "aeiouyAEIOUY";
constexpr std::string_view kAcuteTo = "áéíóúýÁÉÍÓÚÝ"_kam;
// The last letter, u, pairs with a ring and not a caron, so the caron dead key also types that
// letter.
constexpr std::string_view kCaronFrom = "cdenrstzuCDENRSTZU";
constexpr std::string_view kCaronTo = "čďěňřšťžůČĎĚŇŘŠŤŽŮ"_kam;

// Kamenický letter to Latin 2 (the letters of the layout only).
uint8_t ToLatin2(uint8_t k) {
  // Position in this string selects the byte in the table below: the first letter becomes 0xD8. A
  // byte not found here, such as an ASCII digit, is returned unchanged.
  constexpr std::string_view from = "ěščřžýáíéúů§ďňťóĚŠČŘŽÝÁÍÉÚŮĎŇŤÓ"_kam;
  constexpr uint8_t to[] = {0xD8, 0xE7, 0x9F, 0xFD, 0xA7, 0xEC, 0xA0, 0xA1, 0x82, 0xA3, 0x85,
                            0xF5, 0xD4, 0xE5, 0x9C, 0xA2, 0xB7, 0xE6, 0xAC, 0xFC, 0xA6, 0xED,
                            0xB5, 0xD6, 0x90, 0xE9, 0xDE, 0xD2, 0xD5, 0x9B, 0xE0};
  // Stops the build if a letter is added to one list and not to the other, which would otherwise
  // read past the table.
  static_assert(from.size() == sizeof(to));
  for (size_t i = 0; i < from.size(); ++i)
    if (uint8_t(from[i]) == k) return to[i];
  return k;
}

// Scan code and character change together: 0x1559 (scan 0x15, "Y") becomes 0x2C5A (scan 0x2C,
// "Z"). Only the plain and shifted letters are listed, so control and extended combinations pass
// as they are.
uint16_t SwapYZ(uint16_t key) {
  if (!S().yzSwap) return key;
  switch (key) {
    case 0x1559: return 0x2C5A;
    case 0x2C5A: return 0x1559;
    case 0x1579: return 0x2C7A;
    case 0x2C7A: return 0x1579;
    default: return key;
  }
}

uint8_t InMode(uint8_t kam) { return S().layout == 2 ? ToLatin2(kam) : kam; }

uint16_t ReadDeadNext() {
  if (S().deadKeyReader) return S().deadKeyReader();
  return platform::ReadKeyWord();
}

}  // namespace

void SetKeyboardLayoutMode(uint8_t mode) { S().layout = mode; }
uint8_t KeyboardLayoutMode() { return S().layout; }
void SetYZSwap(bool on) { S().yzSwap = on; }
bool YZSwap() { return S().yzSwap; }
void SetExtendedKeys(bool on) { S().extendedKeys = on; }
bool ExtendedKeys() { return S().extendedKeys; }
// An empty function brings back the console's own key read.
void SetDeadKeyReader(std::function<uint16_t()> reader) { S().deadKeyReader = std::move(reader); }

uint16_t TranslateKey(uint16_t key) {
  // The swap comes before the backend test, so it works even where the system's layout supplies
  // the characters.
  key = SwapYZ(key);
  auto* backend = platform::ConsoleBackend();
  if (backend && backend->DeliversLayoutCharacters()) return key;  // the system's layout did it
  if (S().layout == 0) return key;
  uint8_t scan = uint8_t(key >> 8);
  // These ranges cover the scan codes of kLayout, whatever the low byte holds; a scan code added
  // to the table needs its range here too.
  bool mapped = (key >= 0x0200 && key <= 0x0CFF) || (key >= 0x1A00 && key <= 0x1BFF) ||
                (key >= 0x2700 && key <= 0x28FF) || (key >= 0x3300 && key <= 0x35FF);
  if (mapped) {
    for (const auto& k : kLayout)
      if (k.scan == scan) {
        // The incoming character is ignored and Shift decides: 0x0332 without Shift gives the
        // Czech letter of scan code 3, with Shift the digit 2. The scan code stays in the high
        // byte.
        std::string_view t = ShiftPressed() ? k.shifted : k.plain;
        return uint16_t(scan << 8 | InMode(uint8_t(t[0])));
      }
    return uint16_t(scan << 8);
  }
  // Scan code 13 is the dead key: "+" starts a caron, "=" an acute. With another character the key
  // passes unchanged.
  if (scan == 13) {
    uint8_t ch = uint8_t(key & 0xFF);
    bool caron = ch == '+';
    if (!caron && ch != '=') return key;
    // A 30 ms tone tells the typist that an accent is pending, higher for the caron than for the
    // acute.
    platform::Sound(caron ? 1250 : 1150);
    platform::Delay(30);
    platform::NoSound();
    // The second key gets the swap but not the layout table, so the letter is looked up as the US
    // layout gives it.
    uint16_t next = SwapYZ(ReadDeadNext());
    std::string_view from = caron ? kCaronFrom : kAcuteFrom;
    std::string_view to = caron ? kCaronTo : kAcuteTo;
    size_t i = from.find(char(next & 0xFF));
    // A second key that cannot take the accent, or an extended key with low byte 0, is already
    // consumed; the whole pair then yields 0.
    if ((next & 0xFF) == 0 || i == std::string_view::npos) return 0;
    return uint16_t((next & 0xFF00) | InMode(uint8_t(to[i])));
  }
  return key;
}

uint16_t GetKeyboardFlags() { return platform::KeyboardFlags(); }
void SetKeyboardFlags(uint16_t flags) { platform::SetKeyboardFlagsWord(flags); }
bool AltPressed() { return GetKeyboardFlags() & 0x08; }
bool CtrlPressed() { return GetKeyboardFlags() & 0x04; }
bool LeftShiftPressed() { return GetKeyboardFlags() & 0x02; }
bool RightShiftPressed() { return GetKeyboardFlags() & 0x01; }
bool ShiftPressed() { return GetKeyboardFlags() & 0x03; }
bool ScrollLockOn() { return GetKeyboardFlags() & 0x10; }
void SetScrollLock(bool on) {
  // Reads the whole word first so that only bit 0x10 changes and the other states survive.
  uint16_t f = GetKeyboardFlags();
  SetKeyboardFlags(on ? uint16_t(f | 0x10) : uint16_t(f & ~0x10));
}

void SetTypematicRate(int rate, int delay) {
  // Keeps the indexes below inside their tables: rate + 3 runs 0..8 and delay + 1 runs 0..3. Rate
  // 0 with delay 0 stores rate code 0x0A, delay code 0x20, speed 96 and delay step 1.
  if (rate < -3 || rate > 5 || delay < -1 || delay > 2) return;
  static const uint8_t rates[] = {0x14, 0x10, 0x0D, 0x0A, 0x08, 0x04, 0x02, 0x01, 0x00};
  static const uint8_t delays[] = {0x00, 0x20, 0x40, 0x60};
  static const uint8_t speeds[] = {0, 32, 64, 96, 128, 16, 160, 208, 255};
  S().typematic = TTypematicState{true, rates[rate + 3], delays[delay + 1], speeds[rate + 3], uint8_t(delay + 1)};
}
TTypematicState LastTypematic() { return S().typematic; }

void InitKeyboardUnit() {
  RepairKeyboardBuffer();
  InstallKeyboardHooks();
  // Repeated start-up calls add the exit procedure once; ResetKeyboard clears this flag along with
  // the rest.
  if (!S().exitChained) {
    S().exitChained = true;
    AddExitProc([] { RestoreKeyboardHooks(); });
  }
}
void InstallKeyboardHooks() { S().hooksInstalled = true; }
void RestoreKeyboardHooks() { S().hooksInstalled = false; }
bool KeyboardHooksInstalled() { return S().hooksInstalled; }
bool StuffKey(uint16_t key) { return platform::StuffKey(key); }
void RepairKeyboardBuffer() {}
bool IsEnhancedKeyboard() { return true; }
bool HasEnhancedKeyboardBios() { return true; }

void SetKeySound(bool on) { S().keySound = on; }
bool KeySound() { return S().keySound; }

void KeyClick() {
  if (!S().keySound) return;
  platform::Sound(kKeyClickHz);
  platform::NoSound();
}

// Also drops the dead key reader and the kept repeat values; the platform's flags word is not
// touched.
void ResetKeyboard() { S() = TKeyboardState{}; }

}  // namespace orb::ui
