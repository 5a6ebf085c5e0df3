#include "shell/main/macros.h"

#include "base/kamenicky.h"
#include "platform/console.h"
#include "records/shell/install_record.h"

namespace orb::shell {

namespace {
constexpr uint16_t kScrollLock = 0x10;
}

TMacroState& MacroState() {
  static TMacroState s;
  return s;
}

void ResetMacros() { MacroState() = TMacroState{}; }

void SelectMacro(int number) {
  if (number >= 0 && number < kMacroCount) MacroState().selected = number;
}

bool MacroBusy() { return MacroState().recording || MacroState().replaying; }

void StartMacroRecording() {
  TMacroState& s = MacroState();
  if (MacroBusy()) return;
  s.keys[s.selected].clear();
  s.recording = true;
}

void StopMacroRecording() { MacroState().recording = false; }

void RecordMacroKey(uint16_t key) {
  TMacroState& s = MacroState();
  if (!s.recording || key == 0) return;
  std::vector<uint16_t>& k = s.keys[s.selected];
  if (k.size() < kMacroMaxKeys) k.push_back(key);
}

namespace {
void StartReplay(std::vector<uint16_t> keys) {
  TMacroState& s = MacroState();
  s.replay = std::move(keys);
  s.replayNext = 0;
  s.replaying = !s.replay.empty();
  s.lastReplayMs = 0;
}
}  // namespace

bool PlayMacro(int number) {
  TMacroState& s = MacroState();
  if (MacroBusy() || number < 0 || number >= kMacroCount || s.keys[number].empty()) return false;
  StartReplay(s.keys[number]);
  return true;
}

void PlayKeyString(std::string_view text) {
  if (MacroBusy()) return;
  std::vector<uint16_t> keys;
  for (size_t i = 0; i < text.size() && i < kPlayKeyStringMax; ++i) keys.push_back(uint8_t(text[i]));
  StartReplay(std::move(keys));
}

std::string MacroStatusText() {
  const TMacroState& s = MacroState();
  if (s.recording)
    return std::string("Záznam makra "_kam) + std::to_string(s.selected) + std::string(" - kláves: "_kam) +
           std::to_string(s.keys[s.selected].size()) + std::string(" (konec Alt+End)"_kam);
  if (s.replaying)
    return std::string("Přehrávání makra - zbývá kláves: "_kam) + std::to_string(s.replay.size() - s.replayNext);
  return std::string();
}

void MacroIdleStep() {
  TMacroState& s = MacroState();
  const bool scroll = (platform::KeyboardFlags() & kScrollLock) != 0;
  const bool changed = scroll != s.scrollLockSeen;
  s.scrollLockSeen = scroll;
  if (s.recording) {
    if (changed && !scroll) StopMacroRecording();
    return;
  }
  if (s.replaying) {
    const uint64_t now = platform::ConsoleMillis();
    const uint64_t delay = uint16_t(InstallationRecord().ZpozdeniMakro);
    if (s.lastReplayMs != 0 && now - s.lastReplayMs < delay) return;
    if (!platform::StuffKey(s.replay[s.replayNext])) return;  // buffer full: next step
    s.lastReplayMs = now == 0 ? 1 : now;
    if (++s.replayNext >= s.replay.size()) {
      s.replaying = false;
      s.replay.clear();
    }
    return;
  }
  if (changed && scroll) StartMacroRecording();
}

}  // namespace orb::shell
