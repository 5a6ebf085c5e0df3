// What the record layer's lock retries show and hear while they wait: the
// tone of each wait step, the share of the allowed time on the bottom screen
// row, a key pressed meanwhile, and the plain key read while the questions
// are asked.
#pragma once
#include <cstdint>

namespace orb::ui {

// Stores the routines below into the record layer's lock-retry hooks.
void InstallLockRetryFeedback();

// The tone of one wait step: the speaker sounds for ms milliseconds, which
// pass (the console's speaker is silent).
void LockRetryTone(int hz, int ms);
// The first cells of the bottom screen row take the attribute.
void PaintLockRetryRow(int cells, uint8_t attribute);
// A key pressed while waiting: it is taken off the keyboard, so that it
// does not answer the question it asks for.
bool LockRetryKeyPressed();
// true: the entry screens read keys plainly (no idle work) until false puts
// their reader back.
void LockRetryPlainKeyReader(bool plain);

}  // namespace orb::ui
