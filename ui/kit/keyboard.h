// Keyboard: the program's Czech layout on top of a US layout (with the dead
// keys for acute and caron), the Y/Z swap, the Shift, Ctrl, Alt and Scroll
// Lock states and the repeat rate.
//
// On a terminal the system's layout already gives the Czech characters (the
// terminal decoder turns them into the screen code page's bytes), so
// TranslateKey only swaps Y and Z there, as the Win32 build does; keys that
// come as the BIOS gives them (the headless console) go through the layout.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::ui {

// 0 off, 1 Czech layout giving Kamenický, 2 the same giving Latin 2.
void SetKeyboardLayoutMode(uint8_t mode);
uint8_t KeyboardLayoutMode();
void SetYZSwap(bool on);
bool YZSwap();
void SetExtendedKeys(bool on);
bool ExtendedKeys();

uint16_t TranslateKey(uint16_t key);
// The reader of the key after a dead key (the console's key read by default).
void SetDeadKeyReader(std::function<uint16_t()> reader);

uint16_t GetKeyboardFlags();
void SetKeyboardFlags(uint16_t flags);
bool AltPressed();
bool CtrlPressed();
bool LeftShiftPressed();
bool RightShiftPressed();
bool ShiftPressed();
bool ScrollLockOn();
void SetScrollLock(bool on);

// rate -3..5, delay -1..2; outside the ranges nothing happens. Repeat rate
// and delay are the terminal's: nothing is changed, the values are only
// kept, the codes a keyboard controller would get and the repeat speed and
// delay step a system setting would get (speed by rate 0, 32, 64, 96, 128,
// 16, 160, 208, 255; delay step 0..3).
void SetTypematicRate(int rate, int delay);
struct TTypematicState {
  bool set = false;
  uint8_t rateCode = 0, delayCode = 0;
  uint8_t repeatSpeed = 0, repeatDelay = 0;
};
TTypematicState LastTypematic();

// The key sound: while on, each key the program's key reader takes clicks
// the speaker (a tone switched on and off at once; the speaker layer keeps
// the state and makes no sound on Linux).
inline constexpr uint16_t kKeyClickHz = 1000;
void SetKeySound(bool on);
bool KeySound();
void KeyClick();
// Start-up of the unit: the hooks are marked installed and an exit procedure
// gives them back. There are no interrupt vectors on Linux: the console's
// decoder delivers the extended key combinations itself.
void InitKeyboardUnit();
void InstallKeyboardHooks();
void RestoreKeyboardHooks();
bool KeyboardHooksInstalled();
// Puts a key into the type-ahead buffer; a full buffer drops it.
bool StuffKey(uint16_t key);
void RepairKeyboardBuffer();
bool IsEnhancedKeyboard();
bool HasEnhancedKeyboardBios();

void ResetKeyboard();

}  // namespace orb::ui
