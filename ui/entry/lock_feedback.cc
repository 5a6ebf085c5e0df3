/*
 * Gives the record layer's lock waits a sound, a coloured bottom row and a keyboard check on this
 * console. InstallLockRetryFeedback only stores the routines in the hooks; they run when the
 * record layer calls them. Swapped-out key readers sit in one shared stack.
 */
#include "ui/entry/lock_feedback.h"

#include <functional>
#include <vector>

#include "platform/console.h"
#include "recfile/lock_retries.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {
namespace {

// The readers put aside by the questions (a question inside a question
// keeps its own).
std::vector<std::function<uint16_t()>>& SavedReaders() {
  static std::vector<std::function<uint16_t()>> saved;
  return saved;
}

}  // namespace

void LockRetryTone(int hz, int ms) { platform::SoundFor(uint16_t(hz), uint32_t(ms > 0 ? ms : 0)); }

void PaintLockRetryRow(int cells, uint8_t attribute) {
  const int columns = platform::ScreenColumns();
  if (cells > columns) cells = columns;
  if (cells > 0) platform::ChangeAttribute(cells, 1, platform::ScreenRows(), attribute);
}

bool LockRetryKeyPressed() {
  if (!platform::KeyPressed()) return false;
  platform::ReadKeyWord();
  return true;
}

// Calls nest as a stack: each true saves the reader then in place, even a plain one, and each
// false restores the newest; a false with none saved changes nothing.
void LockRetryPlainKeyReader(bool plain) {
  auto& saved = SavedReaders();
  if (plain) {
    saved.push_back(EntryState().keyReader);
    SetEntryKeyReader(platform::ReadKeyWord);
  } else if (!saved.empty()) {
    SetEntryKeyReader(std::move(saved.back()));
    saved.pop_back();
  }
}

void InstallLockRetryFeedback() {
  recfile::TLockRetryHooks& h = recfile::LockRetryHooks;
  h.Tone.Set(LockRetryTone);
  h.PaintBottomRow.Set(PaintLockRetryRow);
  h.ScreenColumns.Set(platform::ScreenColumns);
  h.KeyPressed.Set(LockRetryKeyPressed);
  h.PlainKeyReader.Set(LockRetryPlainKeyReader);
}

}  // namespace orb::ui
