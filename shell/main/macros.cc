/*
 * Records typed keys under a macro number, keeps them in a record file and later feeds them back
 * through the keyboard buffer. Everything works on one shared state: the image of the current
 * macro, the step and whether the module is idle, recording or playing. A number is selected while
 * idle, recording fills the image and its end writes it to the file; playback loads the image, and
 * the idle step then sends its keys. The file is open only inside the block that reads or writes
 * it.
 */
#include "shell/main/macros.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/kit/keyboard.h"

namespace orb::shell {

namespace {

void MacroKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TMacroRecord*>(record);
  result.clear();
  if (keyNumber == 1) result = recfile::LongKey(r.Number);
}

void DescribeMacroKeys(recfile::TKeyDescriptors& keys) { keys[1] = {4, 1, 0, 0}; }

// A record of a shorter, older file read into a cleared image.
bool ConvertMacroRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // Only an image whose first four bytes are all zero is converted; these are the Link bytes,
  // which StopMacroRecording clears before it adds a record.
  if (oldImage[0] | oldImage[1] | oldImage[2] | oldImage[3]) return false;
  std::memset(newImage, 0, sizeof(TMacroRecord));
  // The length comes in as the old size and goes out as 219. An old record of 119 bytes, for
  // example, fills the 19 bytes before Keys and 50 keys; the other 50 stay 0, which ends the macro
  // there.
  std::memcpy(newImage, oldImage, length < sizeof(TMacroRecord) ? length : sizeof(TMacroRecord));
  length = sizeof(TMacroRecord);
  return true;
}

// The macro file for one operation: set up and opened (501 when it cannot
// be), closed again by the destructor.
class TMacroFile {
 public:
  TMacroFile() {
    recfile::InitRecordFile(file_);
    file_->Name = MacroFileName();
    file_->Description = std::string("Makro příkazy"_kam);
    file_->RecordLength = sizeof(TMacroRecord);
    file_->IndexCount = 1;
    file_->CurrentKey = 1;
    file_->KeyBuilder = MacroKeyBuilder;
    file_->DescribeKeys = DescribeMacroKeys;
    file_->ConvertRecord = ConvertMacroRecord;
    if (!recfile::OpenRecordFile(file_)) Halt(501);
  }
  ~TMacroFile() {
    if (!recfile::IsRecordFileClosed(file_)) recfile::CloseRecordFile(file_);
    recfile::DisposeRecordFile(file_);
  }
  // The destructor disposes of file_, so a copy would dispose of the same file twice.
  TMacroFile(const TMacroFile&) = delete;
  TMacroFile& operator=(const TMacroFile&) = delete;
  recfile::TRecordFile* get() { return file_; }

 private:
  recfile::PRecordFile file_ = nullptr;
};

uint8_t* Image() { return reinterpret_cast<uint8_t*>(&MacroState().image); }

// The tunes of a recording: its start and its end, each five pairs of
// tones of 15 ms; every recorded key gets a click.
void PlayMacroTune(uint16_t high, uint16_t low) {
  for (int i = 0; i < 5; ++i) {
    platform::SoundFor(high, 15);
    platform::SoundFor(low, 15);
  }
}
void StartTune() { PlayMacroTune(440, 220); }
void StopTune() { PlayMacroTune(880, 440); }
void KeyClick() { platform::SoundFor(180, 10); }

int PlaybackLength() {
  const TMacroRecord& r = MacroState().image;
  int last = 0;
  for (int i = 0; i < kMacroSteps; ++i)
    if (r.Keys[i] != 0) last = i + 1;
  return last;
}

}  // namespace

TMacroState& MacroState() {
  static TMacroState s;
  return s;
}

void ResetMacros() { MacroState() = TMacroState{}; }

std::string MacroFileName() { return GetWorkingFolderBackslash() + "_MACRO" + StationSuffix(); }

void SelectMacroNumber(int32_t number) {
  TMacroState& s = MacroState();
  // While busy the call changes nothing, so a screen opened by a replayed key cannot clear the
  // image being played.
  if (s.state != msIdle) return;
  s.image = TMacroRecord{};
  s.image.Number = number;
}

bool IsMacroRecording() { return MacroState().state == msRecording; }
bool MacroBusy() { return MacroState().state != msIdle; }
uint8_t GetMacroState() { return MacroState().state; }

void StartMacroRecording() {
  TMacroState& s = MacroState();
  if (s.state == msRecording) return;
  // Scroll Lock goes off together with scrollLockSeen; left on, it would look like a new change to
  // the next idle step and ask for a recording again. A playback in progress goes on.
  if (s.image.Number == 0 || s.state != msIdle) {
    if (ui::ScrollLockOn()) ui::SetScrollLock(false);
    s.scrollLockSeen = false;
    return;
  }
  std::memset(s.image.Keys, 0, sizeof s.image.Keys);
  s.state = msRecording;
  s.step = 1;
  s.statusText = true;
  StartTune();
  // The lock is lit for a start by key too, so that switching it off is the change that ends the
  // recording.
  if (!ui::ScrollLockOn()) ui::SetScrollLock(true);
  s.scrollLockSeen = true;
}

void StopMacroRecording() {
  TMacroState& s = MacroState();
  if (s.state != msRecording) return;
  s.state = msIdle;
  s.step = 1;
  StopTune();
  {
    TMacroFile file;
    TMacroRecord old{};
    // Deleting repeats until it fails, so several records under one number all go. A recording
    // without keys also replaces the stored macro, and PlayMacro then reports it as undefined.
    old.Number = s.image.Number;
    while (recfile::DeleteRecordByKey(file.get(), reinterpret_cast<uint8_t*>(&old), 1)) old.Number = s.image.Number;
    // The delete that ended the loop failed; its status is cleared before the add.
    recfile::ResetEngineStatus();
    std::memset(s.image.Link, 0, sizeof s.image.Link);
    recfile::AddRecordWithKeys(file.get(), Image());
  }
  if (ui::ScrollLockOn()) ui::SetScrollLock(false);
  s.scrollLockSeen = false;
}

void RecordMacroKey(uint16_t key) {
  TMacroState& s = MacroState();
  // Key 0 is dropped because a 0 in Keys marks the end of the macro.
  if (s.state != msRecording || key == 0) return;
  s.image.Keys[s.step - 1] = key;
  // Steps count from 1: step 100 fills Keys[99] and ends the recording at once, so step never
  // passes 100.
  if (s.step >= kMacroSteps) {
    StopMacroRecording();
    return;
  }
  ++s.step;
  KeyClick();
}

// Does not check the state itself; PlayMacro and PlayKeyString make sure it is idle first. An
// empty image leaves the state as it was.
bool StartMacroPlayback() {
  TMacroState& s = MacroState();
  if (s.image.Keys[0] != 0) {
    s.state = msPlaying;
    s.step = 1;
    // 0 means no key sent yet, so the first one goes out without the delay.
    s.lastReplayMs = 0;
    return true;
  }
  const std::string n = std::to_string(s.image.Number);
  ReportHook(BoxedLineHook("Makro [" + n + std::string("] není definováno"_kam)) +
             std::string("Start záznamu : [\x01ScrollLock nebo Alt_Home\x01]~"_kam) +
             std::string("\x03... provést požadované akce ...\x03~"_kam) +
             std::string("Ukončení záznamu : [\x01ScrollLock nebo Alt_End\x01]"_kam));
  return false;
}

bool PlayMacro() {
  TMacroState& s = MacroState();
  if (s.state != msIdle) return false;
  const int32_t number = s.image.Number;
  {
    TMacroFile file;
    TMacroRecord r{};
    r.Number = number;
    if (recfile::ReadRecordByKey(file.get(), reinterpret_cast<uint8_t*>(&r), 1)) {
      s.image = r;
    } else {
      recfile::ResetEngineStatus();
      // The image may still hold the text of PlayKeyString or an earlier macro; without clearing,
      // that would be played under this number.
      s.image = TMacroRecord{};
    }
    s.image.Number = number;
  }
  s.statusText = true;
  return StartMacroPlayback();
}

bool PlayMacro(int32_t number) {
  SelectMacroNumber(number);
  // A selection refused while busy leaves the old number, which shows here. If the busy macro has
  // the same number, the state check in PlayMacro refuses it.
  if (MacroState().image.Number != number) return false;
  return PlayMacro();
}

void BreakMacroReplay() {
  TMacroState& s = MacroState();
  if (s.state != msPlaying) return;
  s.state = msIdle;
  s.step = 1;
}

bool ReplayNextMacroKey() {
  TMacroState& s = MacroState();
  if (s.state != msPlaying) return false;
  const uint16_t key = s.step <= kMacroSteps ? s.image.Keys[s.step - 1] : 0;
  if (key == 0) {
    BreakMacroReplay();
    return false;
  }
  if (!platform::StuffKey(key)) return false;  // the buffer is full: the same step next time
  // The playback ends with its last key, so the screen that reads it may
  // announce its own macro number at once.
  if (s.step >= kMacroSteps || s.image.Keys[s.step] == 0) {
    s.state = msIdle;
    s.step = 1;
  } else {
    ++s.step;
  }
  return true;
}

void PlayKeyString(std::string_view text) {
  TMacroState& s = MacroState();
  if (s.state != msIdle) return;
  const int32_t number = s.image.Number;
  s.image = TMacroRecord{};
  s.image.Number = number;
  // The cast keeps a character above 127 positive: byte E1h becomes 00E1h, where a signed char
  // would give FFE1h.
  for (size_t i = 0; i < text.size() && i < kPlayKeyStringMax; ++i) s.image.Keys[i] = uint8_t(text[i]);
  s.statusText = false;
  StartMacroPlayback();
}

std::string MacroStatusText() {
  const TMacroState& s = MacroState();
  if (s.state == msIdle || !s.statusText) return std::string();
  std::string t = "<ScrollLock> makro : [" + std::to_string(s.image.Number) + "] ";
  t += s.state == msRecording ? std::string("záznam, "_kam) : std::string("provádění, "_kam);
  t += "krok : [" + std::to_string(s.step) + "] ";
  if (s.state == msRecording) t += std::string("max. ") + std::to_string(kMacroSteps) + std::string(" kroků ... "_kam);
  else t += " z [" + std::to_string(PlaybackLength() + 1) + std::string("] kroků ..."_kam);
  return t;
}

void MacroIdleStep() {
  TMacroState& s = MacroState();
  const bool scroll = ui::ScrollLockOn();
  const bool changed = scroll != s.scrollLockSeen;
  // Noted before the branches, so one change of the lock acts once; a change during playback is
  // used up without effect.
  s.scrollLockSeen = scroll;
  if (s.state == msRecording) {
    if (changed && !scroll) StopMacroRecording();
    return;
  }
  if (s.state == msPlaying) {
    const uint64_t now = platform::ConsoleMillis();
    const uint64_t delay = uint16_t(InstallationRecord().ZpozdeniMakro);
    // With a delay of 200 and the last key at 1000, a step at 1150 waits and one at 1200 sends.
    if (s.lastReplayMs != 0 && now - s.lastReplayMs < delay) return;
    // A clock value of 0 is kept as 1, since 0 stands for no key sent. When the buffer was full
    // the time stays, and the next step tries again.
    if (ReplayNextMacroKey()) s.lastReplayMs = now == 0 ? 1 : now;
    return;
  }
  if (changed && scroll) StartMacroRecording();
}

}  // namespace orb::shell
