// The speaker tone queue: notes turned into timer divisors and durations in
// timer ticks, queued, and played one by one by the tick routine.
//
// There is no timer interrupt and no speaker on Linux: the tick routine runs
// for the ticks that have passed on the program's clock whenever the queue is
// looked at (IsPlaying, ServiceToneTimer), and the speaker is the console's
// silent one, so a tune takes its time but makes no sound.
#pragma once
#include <cstdint>

namespace orb::ui {

inline constexpr int kToneQueueSize = 256;

struct TToneEntry {
  uint16_t divisor = 0;  // 0: silence
  uint16_t ticks = 0;    // duration in ticks minus one
};

struct TToneState {
  TToneEntry queue[kToneQueueSize + 1];  // numbered from 1
  bool playing = false;
  int count = 0;
  int current = 0;
  int ticksLeft = 0;
  bool removed = false;
  bool installed = false;
  uint64_t installMs = 0;
  uint64_t ticksRun = 0;
};
const TToneState& ToneState();

// A tune record: 5-byte head (the 16-bit note count at byte 3), then 5-byte
// notes: octave, note (1..12 semitones, 13 a rest), articulation (tenths of
// the note silent), duration (16-bit).
void PlayTune(const uint8_t* tune);
void QueueMusicalNote(uint8_t octave, uint8_t note, uint8_t articulation, uint16_t duration);
void QueueTone(uint16_t divisor, uint16_t ticks);
bool IsPlaying();
void InstallToneTimer();
void StopTones();
// Runs the tick routine for the ticks that have passed on the clock.
void ServiceToneTimer();
// One timer tick (the routine the timer would call).
void ToneTick();

void ResetToneQueue();

}  // namespace orb::ui
