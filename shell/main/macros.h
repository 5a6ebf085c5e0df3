// Keyboard macros: a screen that allows macros announces its macro number
// when it opens (SelectMacroNumber); keys typed while a recording runs are
// kept under that number, up to 100, in the station's macro file (working
// folder, "_MACRO" + station) and played back later as if typed, one key
// per idle step with the macro delay between them. A recording starts with
// Scroll Lock on or Alt+Home and stops with Scroll Lock off or Alt+End. A
// text can be played through the same steps (PlayKeyString: a phrase typed
// into a field).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::shell {

inline constexpr int kMacroSteps = 100;
inline constexpr size_t kPlayKeyStringMax = 100;

enum TMacroStateKind : uint8_t { msIdle = 0, msRecording = 1, msPlaying = 2 };

#pragma pack(push, 1)
struct TMacroRecord {
  uint8_t Link[4];             // 0
  uint8_t Reserved[11];        // 4
  int32_t Number;              // 15
  uint16_t Keys[kMacroSteps];  // 19: key codes of steps 1 .. 100; 0 ends
};
#pragma pack(pop)
static_assert(sizeof(TMacroRecord) == 219);
static_assert(offsetof(TMacroRecord, Number) == 15);
static_assert(offsetof(TMacroRecord, Keys) == 19);

struct TMacroState {
  TMacroStateKind state = msIdle;
  int step = 1;            // 1 .. 100
  TMacroRecord image{};    // the macro of the current screen's number
  bool statusText = true;  // PlayKeyString switches the status text off
  uint64_t lastReplayMs = 0;
  bool scrollLockSeen = false;  // Scroll Lock as the idle loop last saw it
};
TMacroState& MacroState();
// InitMacros: idle, step 1 (and the image cleared).
void ResetMacros();

// The station's macro file name.
std::string MacroFileName();

// When nothing is recorded or played: the image cleared with the number
// (0: the screen has no macro).
void SelectMacroNumber(int32_t number);
inline void SelectMacro(int32_t number) { SelectMacroNumber(number); }
bool IsMacroRecording();
bool MacroBusy();  // recording or playing back
inline bool IsMacroBusy() { return MacroBusy(); }
uint8_t GetMacroState();
// Without a macro number only Scroll Lock is switched off; otherwise the
// keys of the image are cleared and the recording starts.
void StartMacroRecording();
// The recording ends and the image replaces the stored macro of its number.
void StopMacroRecording();
// Adds a key to the recording; the 100th ends it.
void RecordMacroKey(uint16_t key);
// Plays the stored macro of the current number (a number given is selected
// first); a macro never recorded gives the report "Makro [n] není
// definováno". False when nothing starts.
bool PlayMacro();
bool PlayMacro(int32_t number);
// Starts the playback of the image (false when its first key is 0).
bool StartMacroPlayback();
// Stops a playback (idle, step 1).
void BreakMacroReplay();
// The next key of a playback into the keyboard buffer; false when none.
bool ReplayNextMacroKey();
// At most 100 characters of the text played as typed keys; nothing while a
// macro is recorded or played.
void PlayKeyString(std::string_view text);
// The status-line text of a busy macro ("" when idle).
std::string MacroStatusText();
// One step of the idle loop: Scroll Lock starts or stops a recording; a
// playback puts its next key into the keyboard buffer once the macro delay
// has passed since the last one.
void MacroIdleStep();

}  // namespace orb::shell
