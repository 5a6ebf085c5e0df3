/*
 * Notes become pairs of divisor and tick count in one shared state, and ToneTick steps through
 * them in order, switching the speaker at each change. InstallToneTimer must come first:
 * ServiceToneTimer does nothing until it has set the clock's starting point. StopTones empties the
 * queue and ends the servicing until the next install.
 */
#include "ui/kit/tone_queue.h"

#include <cmath>

#include "base/halt.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace orb::ui {

namespace {

constexpr double kTimerHz = 1193180.0;
constexpr double kTicksPerDurationUnit = 0.016551347;

struct TUnit {
  TToneState s;
  bool exitChained = false;
};

TUnit& U() {
  static TUnit u;
  return u;
}

uint16_t Round16(double v) { return uint16_t(std::lround(v)); }

void SpeakerOff() { platform::NoSound(); }

}  // namespace

const TToneState& ToneState() { return U().s; }

void QueueTone(uint16_t divisor, uint16_t ticks) {
  auto& s = U().s;
  // The zero check also guards the ticks - 1 below, which would wrap to 65535.
  if (s.count >= kToneQueueSize || ticks == 0) return;
  // Ticks missed while idle are used up here; otherwise the new tune would be charged for them and
  // skip its first notes.
  if (!s.playing) ServiceToneTimer();  // a new tune starts from now
  ++s.count;
  s.queue[s.count] = TToneEntry{divisor, uint16_t(ticks - 1)};
  s.playing = true;
}

void QueueMusicalNote(uint8_t octave, uint8_t note, uint8_t articulation, uint16_t duration) {
  if (note >= 1 && note <= 12) {
    double f = 73.2598 * std::pow(2.0, (octave - 1) % 8) * std::pow(2.0, (note - 1) / 12.0);
    uint16_t divisor = Round16(kTimerHz / f);
    // Duration 180 with articulation 1 sounds for 180 * 0.9 * 0.01655 = 2.68, so 3 ticks; its
    // silence of 0.3 rounds to 0 and QueueTone drops it.
    QueueTone(divisor, Round16(duration * (10 - articulation) / 10.0 * kTicksPerDurationUnit));
    QueueTone(0, Round16(duration * articulation / 10.0 * kTicksPerDurationUnit));
  } else if (note == 13) {
    QueueTone(0, Round16(duration * kTicksPerDurationUnit));
  }
}

void PlayTune(const uint8_t* tune) {
  if (!tune) return;
  int n = tune[3] | (tune[4] << 8);
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = tune + 5 + 5 * i;
    QueueMusicalNote(p[0], p[1], p[2], uint16_t(p[3] | (p[4] << 8)));
  }
}

void ToneTick() {
  auto& s = U().s;
  if (!s.playing) return;
  if (s.ticksLeft > 0) {
    --s.ticksLeft;
    return;
  }
  ++s.current;
  // Played slots are not reused before the last tone ends, so 256 is the limit for a whole run.
  if (s.current > s.count) {
    SpeakerOff();
    s.current = 0;
    s.playing = false;
    s.count = 0;
    return;
  }
  const TToneEntry& e = s.queue[s.current];
  s.ticksLeft = e.ticks;
  if (e.divisor == 0) SpeakerOff();
  else platform::Sound(uint16_t(std::lround(kTimerHz / e.divisor)));
}

void ServiceToneTimer() {
  auto& s = U().s;
  if (!s.installed) return;
  uint64_t now = platform::Clock().MonotonicMs();
  uint64_t due = uint64_t(double(now - s.installMs) * kTimerHz / 65536000.0);
  while (s.ticksRun < due) {
    ++s.ticksRun;
    ToneTick();
  }
}

bool IsPlaying() {
  ServiceToneTimer();
  return U().s.playing;
}

void InstallToneTimer() {
  auto& s = U().s;
  s.removed = false;
  s.installed = true;
  s.installMs = platform::Clock().MonotonicMs();
  s.ticksRun = 0;
  // ResetToneQueue keeps this flag, so a later install does not add a second exit procedure.
  if (!U().exitChained) {
    U().exitChained = true;
    AddExitProc([] { StopTones(); });
  }
}

void StopTones() {
  auto& s = U().s;
  if (!s.installed) return;
  s.installed = false;
  SpeakerOff();
  s.removed = true;
  s.playing = false;
  s.count = 0;
  s.current = 0;
  s.ticksLeft = 0;
}

void ResetToneQueue() {
  bool chained = U().exitChained;
  U() = TUnit{};
  U().exitChained = chained;
}

}  // namespace orb::ui
