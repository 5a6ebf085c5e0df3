/*
 * Checks how musical notes become timer divisors and tick counts, and how the advancing clock then
 * works the queue off. Notes and raw tones land in one global queue, read through ToneState(),
 * whose first entry sits at index 1 and where divisor 0 means silence. That state outlives a test,
 * so the fixture resets it before and after. Playback needs InstallToneTimer() before the clock is
 * advanced.
 */
#include "ui/kit/tone_queue.h"

#include <gtest/gtest.h>

#include "ui/kit/kit_snapshot.h"

namespace orb::ui {
namespace {

class ToneQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetToneQueue(); }
  void TearDown() override { ResetToneQueue(); }
  testing::THeadlessScreen screen;
};

TEST_F(ToneQueueTest, ANoteBecomesADivisorAndTicks) {
  QueueMusicalNote(4, 10, 0, 1000);
  const TToneState& s = ToneState();
  ASSERT_EQ(s.count, 1);  // articulation 0: no silence queued
  EXPECT_EQ(s.queue[1].divisor, 1211);
  EXPECT_EQ(s.queue[1].ticks, 16);
  EXPECT_TRUE(s.playing);
  ResetToneQueue();
  QueueMusicalNote(4, 10, 10, 1000);  // all silent: no tone, one silence
  ASSERT_EQ(ToneState().count, 1);
  EXPECT_EQ(ToneState().queue[1].divisor, 0);
  EXPECT_EQ(ToneState().queue[1].ticks, 16);
  QueueMusicalNote(1, 1, 0, 100);
  EXPECT_EQ(ToneState().queue[2].divisor, 16287);  // 73.26 Hz
  QueueMusicalNote(9, 1, 0, 100);                  // octave 9 is octave 1 again
  EXPECT_EQ(ToneState().queue[3].divisor, 16287);
  QueueMusicalNote(4, 14, 0, 100);  // no such note
  // A rest still takes a place in the queue, with divisor 0, while note 14 adds nothing, so the
  // two calls together raise the count from 3 to 4.
  QueueMusicalNote(4, 13, 0, 100);  // a rest
  EXPECT_EQ(ToneState().count, 4);
  EXPECT_EQ(ToneState().queue[4].divisor, 0);
}

TEST_F(ToneQueueTest, TheQueueHoldsTwoHundredFiftySixTones) {
  for (int i = 0; i < 257; ++i) QueueTone(1000, 2);
  EXPECT_EQ(ToneState().count, 256);
  QueueTone(1000, 0);
  EXPECT_EQ(ToneState().count, 256);
}

TEST_F(ToneQueueTest, TheTuneTakesItsTimeOnTheClockAndStopsAtOnce) {
  InstallToneTimer();
  QueueTone(1193, 3);  // 1000 Hz, three ticks
  QueueTone(0, 2);
  EXPECT_TRUE(IsPlaying());
  screen.console.clock().Advance(56);  // the first tick starts the tone
  EXPECT_TRUE(IsPlaying());
  EXPECT_EQ(platform::SpeakerFrequency(), 1000);
  // Ticks come about every 54.9 ms, so 56 + 165 = 221 ms covers four of them: the first starts the
  // tone and the fourth, three ticks later, replaces it with the silence.
  screen.console.clock().Advance(3 * 55);
  EXPECT_TRUE(IsPlaying());
  EXPECT_EQ(platform::SpeakerFrequency(), 0);  // the silence
  screen.console.clock().Advance(2 * 55 + 5);
  EXPECT_FALSE(IsPlaying());
  EXPECT_EQ(ToneState().count, 0);

  QueueTone(1193, 50);
  screen.console.clock().Advance(200);
  EXPECT_TRUE(IsPlaying());
  EXPECT_NE(platform::SpeakerFrequency(), 0);
  StopTones();
  EXPECT_FALSE(IsPlaying());
  EXPECT_EQ(platform::SpeakerFrequency(), 0);
  EXPECT_TRUE(ToneState().removed);
}

TEST_F(ToneQueueTest, PlayTuneQueuesEveryNote) {
  // The note count stands low byte first at offsets 3 and 4. From offset 5 each note takes five
  // bytes: octave, note, articulation and a two-byte length, so 0xE8 0x03 is 1000.
  const uint8_t tune[] = {0, 0, 0, 2, 0, 4, 10, 0, 0xE8, 0x03, 4, 13, 0, 100, 0};
  PlayTune(tune);
  EXPECT_EQ(ToneState().count, 2);
  EXPECT_EQ(ToneState().queue[1].divisor, 1211);
  PlayTune(nullptr);
  EXPECT_EQ(ToneState().count, 2);
}

}  // namespace
}  // namespace orb::ui
