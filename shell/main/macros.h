// Keyboard macros: keys typed while a recording runs are kept in the
// selected macro and played back later as if typed, one key per idle step
// with the macro delay between them. A recording starts with Scroll Lock on
// or Alt+Home and stops with Scroll Lock off or Alt+End. A text can be
// played through the same buffer (PlayKeyString: a phrase typed into a
// field).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

inline constexpr int kMacroCount = 10;
inline constexpr size_t kMacroMaxKeys = 500;
inline constexpr size_t kPlayKeyStringMax = 100;

struct TMacroState {
  int selected = 0;
  bool recording = false;
  bool replaying = false;
  std::vector<uint16_t> keys[kMacroCount];
  std::vector<uint16_t> replay;  // what is being played
  size_t replayNext = 0;
  uint64_t lastReplayMs = 0;
  bool scrollLockSeen = false;   // Scroll Lock as the idle loop last saw it
};
TMacroState& MacroState();
void ResetMacros();

void SelectMacro(int number);
bool MacroBusy();  // recording or replaying
void StartMacroRecording();
void StopMacroRecording();
// Adds a key to the recording (nothing when none runs or it is full).
void RecordMacroKey(uint16_t key);
// Plays a recorded macro; false when it is empty or a macro is busy.
bool PlayMacro(int number);
// At most kPlayKeyStringMax characters of the text played as typed keys;
// nothing while a macro is recorded or played.
void PlayKeyString(std::string_view text);
// The status text of a busy macro ("" when none is busy).
std::string MacroStatusText();
// One step of the idle loop: Scroll Lock starts or stops a recording; a
// replay puts its next key into the keyboard buffer once the macro delay
// has passed since the last one.
void MacroIdleStep();

}  // namespace orb::shell
