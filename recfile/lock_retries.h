// Lock retries of the record layer: after an engine call that met a lock
// (error class 2) the layer waits a little, sounds a tone, shows on the
// bottom screen row how much of the allowed time has passed, and retries,
// until the time allowed for one operation has passed; then it asks whether
// to go on trying or to end the program.
#pragma once
#include <cstdint>

#include "base/hooks.h"

namespace orb::recfile {

struct TRecordFile;

struct TLockRetrySettings {
  uint16_t RetryTime = 768;     // ms one operation may wait before the question
  uint16_t RecoveryDelay = 64;  // upper bound of one counted wait step, ms
};
extern TLockRetrySettings LockRetrySettings;

// The screen, the speaker and the keyboard as the retry loop uses them; the
// screen layer fills them at its start. Defaults: the tone only takes its
// time (through the platform clock), nothing is painted, no key is pressed.
struct TLockRetryHooks {
  THook<void(int hz, int ms)> Tone;
  THook<void(int cells, uint8_t attribute)> PaintBottomRow{[](int, uint8_t) {},
                                                           TStandIn{"LockRetryHooks.PaintBottomRow", "ui"}};
  THook<int()> ScreenColumns{[] { return 80; }};
  THook<bool()> KeyPressed{[] { return false; }, TStandIn{"LockRetryHooks.KeyPressed", "ui"}};
  // true: the entry screens' key reader is replaced by the plain key read
  // (no idle work while a question is shown); false puts it back.
  THook<void(bool plain)> PlainKeyReader{[](bool) {}};
  THook<void()> GiveUpTimeSlice{[] {}};
  // A whole number from 1 to max (the counted length of one step).
  THook<uint32_t(uint32_t max)> RandomStep;
  TLockRetryHooks();
};
extern TLockRetryHooks LockRetryHooks;

// The retry decision after an engine call: true means that the caller calls
// the engine again. A "not found" answers false quietly; any error that is
// not a lock error is reported and answers false; a lock error waits one
// step (or asks, when the operation's time has passed). Ending the program
// logs error 8100 and halts with 503.
bool RetryAfterLockFailureSteps(TRecordFile* table);

// Puts the settings and the hooks back to their defaults (tests).
void ResetLockRetries();

}  // namespace orb::recfile
