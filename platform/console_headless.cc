/*
 * Plays a script of keys, mouse reports, size changes, pauses and calls as a console backend. The
 * script methods append entries and return the object for chaining; Poll takes entries from the
 * front and turns them into events. Pauses advance the object's own clock, which is installed as
 * the program's clock while the object lives.
 */
#include "platform/console_headless.h"

#include <cstdio>

#include "base/halt.h"
#include "platform/keys.h"

namespace orb::platform {

THeadlessConsole::THeadlessConsole(int columns, int rows) : columns_(columns), rows_(rows) {
  savedClock_ = &Clock();
  SetClock(&clock_);
}

THeadlessConsole::~THeadlessConsole() {
  // A clock that someone else installed in the meantime stays in place.
  if (&Clock() == &clock_) SetClock(savedClock_);
}

THeadlessConsole& THeadlessConsole::Key(uint16_t key, uint16_t flags) {
  TEntry e{TEntry::kKey};
  e.key = key;
  e.flags = flags;
  script_.push_back(e);
  return *this;
}

THeadlessConsole& THeadlessConsole::Keys(std::initializer_list<uint16_t> keys) {
  for (uint16_t k : keys) Key(k);
  return *this;
}

THeadlessConsole& THeadlessConsole::Type(std::string_view bytes) {
  // Scan code in the high byte, character in the low one: 0x1E and 0x61 give 0x1E61.
  for (unsigned char b : bytes) Key(uint16_t(ScanCodeOfChar(b) << 8 | b));
  return *this;
}

THeadlessConsole& THeadlessConsole::Pause(uint32_t ms) {
  TEntry e{TEntry::kPause};
  e.ms = ms;
  script_.push_back(e);
  return *this;
}

THeadlessConsole& THeadlessConsole::Mouse(uint8_t buttons, int column, int row) {
  TEntry e{TEntry::kMouse};
  e.buttons = buttons;
  e.column = column;
  e.row = row;
  script_.push_back(e);
  mouse_ = true;
  return *this;
}

THeadlessConsole& THeadlessConsole::Resize(int columns, int rows) {
  TEntry e{TEntry::kResize};
  e.column = columns;
  e.row = rows;
  script_.push_back(e);
  return *this;
}

THeadlessConsole& THeadlessConsole::Call(std::function<void()> f) {
  TEntry e{TEntry::kCall};
  e.call = std::move(f);
  script_.push_back(std::move(e));
  return *this;
}

void THeadlessConsole::RanOut(const char* why) {
  std::fprintf(stderr, "headless console: %s\n", why);
  Halt(kKeyScriptRanOut);
}

bool THeadlessConsole::Poll(TConsoleEvent& ev, int waitMs) {
  // Pauses and calls yield no event, so a waiting Poll works through them until it reaches one
  // that does.
  while (!script_.empty() && (script_.front().kind == TEntry::kPause || script_.front().kind == TEntry::kCall)) {
    if (script_.front().kind == TEntry::kCall) {
      // The call runs when the program waits for its next input; a look for
      // input in passing (a check for Esc while it draws) comes too early,
      // unless the program does nothing else for a long while.
      if (waitMs == 0 && ++emptyPolls_ < kCallPollLimit) return false;
      emptyPolls_ = 0;
      // Taken off first: the call may add to the script.
      std::function<void()> call = std::move(script_.front().call);
      script_.pop_front();
      call();
      continue;
    }
    // The program looks for input while the user waits: the time passes.
    clock_.Advance(script_.front().ms);
    script_.pop_front();
    emptyPolls_ = 0;
    // A look in passing finds nothing during the pause; the entry after it comes with a later
    // Poll.
    if (waitMs == 0) return false;
  }
  if (script_.empty()) {
    // Checked before RanOut, so that a script with closed input can end without halting the
    // program.
    if (inputClosed_) return false;
    if (waitMs > 0) RanOut("the key script ran out while the program waits for a key");
    // Counts fruitless polls in a row, which stops a program that polls forever without waiting.
    if (++emptyPolls_ > kIdlePollLimit) RanOut("the key script ran out while the program polls for keys");
    return false;
  }
  emptyPolls_ = 0;
  TEntry e = script_.front();
  script_.pop_front();
  ev = TConsoleEvent{};
  switch (e.kind) {
    case TEntry::kKey:
      ev.kind = TConsoleEvent::kKey;
      ev.key = e.key;
      ev.shiftFlags = e.flags;
      break;
    case TEntry::kMouse:
      ev.kind = TConsoleEvent::kMouse;
      ev.buttons = e.buttons;
      ev.column = e.column;
      ev.row = e.row;
      break;
    case TEntry::kResize:
      // Stored before the event goes out, since the console asks for the device's size while
      // taking it in.
      columns_ = e.column;
      rows_ = e.row;
      ev.kind = TConsoleEvent::kResize;
      break;
    default: break;
  }
  return true;
}

}  // namespace orb::platform
