// What the lock retries of the record layer show and hear on the screen: a
// wait step sounds its half second and paints its share of the allowed time
// on the bottom row; a key pressed meanwhile asks whether to end, with the
// entry screens reading keys plainly while the question is shown.
#include "ui/entry/lock_feedback.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/engine_status.h"
#include "recfile/lock_retries.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {
namespace {

class LockFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitConsole(&con, 80, 25);
    ResetProgramHooks();
    ResetEntryState();
    recfile::ResetLockRetries();
    InstallLockRetryFeedback();
    recfile::LockRetryHooks.RandomStep.Set([](uint32_t) { return uint32_t(384); });
  }
  void TearDown() override {
    recfile::ResetLockRetries();
    ResetEntryState();
    ResetProgramHooks();
    recfile::ResetEngineStatus();
    platform::ResetConsole();
  }
  bool Retry() {
    recfile::SetEngineError(10330);  // write lock refused
    return recfile::RetryAfterLockFailureSteps(&table);
  }
  platform::THeadlessConsole con{80, 25};
  recfile::TRecordFile table{};
};

TEST_F(LockFeedbackTest, AStepSoundsHalfASecondAndPaintsItsShareOfTheBottomRow) {
  const uint64_t before = con.slept();
  ASSERT_TRUE(Retry());
  EXPECT_GE(con.slept() - before, 500u);
  EXPECT_EQ(platform::SpeakerFrequency(), 0) << "the speaker is off after the tone";
  // 384 of 768 ms: half of the 80 cells.
  EXPECT_EQ(platform::GetCell(1, 25).attr, 0xF1);
  EXPECT_EQ(platform::GetCell(40, 25).attr, 0xF1);
  EXPECT_NE(platform::GetCell(41, 25).attr, 0xF1);
  EXPECT_NE(platform::GetCell(1, 24).attr, 0xF1);
  ASSERT_TRUE(Retry());
  EXPECT_EQ(platform::GetCell(80, 25).attr, 0xF1);
  // The time is up: the whole row turns 0x0E before the question.
  ScriptAnswers({true});
  ASSERT_TRUE(Retry());
  EXPECT_EQ(platform::GetCell(1, 25).attr, 0x0E);
  EXPECT_EQ(platform::GetCell(80, 25).attr, 0x0E);
}

TEST_F(LockFeedbackTest, AKeyPressedWhileWaitingAsksOnceAndIsNotTakenAsTheAnswer) {
  std::function<uint16_t()> idle = [] { return uint16_t('i'); };
  SetEntryKeyReader(idle);
  bool plainWhileAsked = false;
  WarningQuestionHook.Set([&](std::string_view text) {
    EXPECT_NE(std::string(text).find("Přístup k souboru zakázán."_kam), std::string::npos);
    auto* reader = EntryState().keyReader.target<uint16_t (*)()>();
    plainWhileAsked = reader != nullptr && *reader == &platform::ReadKeyWord;
    return false;  // go on waiting
  });
  con.Key('a');
  ASSERT_TRUE(Retry());
  EXPECT_TRUE(plainWhileAsked);
  EXPECT_FALSE(platform::KeyPressed()) << "the key that asked is not left to answer";
  EXPECT_EQ(EntryState().keyReader(), 'i') << "the entry screens read through their reader again";
  // Without a key no question.
  WarningQuestionHook.Set([](std::string_view) {
    ADD_FAILURE() << "asked without a key";
    return false;
  });
  ASSERT_TRUE(Retry());
}

}  // namespace
}  // namespace orb::ui
