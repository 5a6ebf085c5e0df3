// Lock retries: the counted wait steps, the progress on the bottom row, the
// questions and the end of the program, under a fake clock.
#include "recfile/lock_retries.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "recfile/record_layer_fixture.h"
#include "recfile/shared_access.h"

namespace orb::recfile::testing {
namespace {

class LockRetries : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    platform::SetClock(&clock);
    LockRetryHooks.PaintBottomRow.Set([this](int cells, uint8_t attr) { paints.emplace_back(cells, attr); });
    LockRetryHooks.Tone.Set([this](int hz, int ms) {
      EXPECT_EQ(hz, 440);
      clock.SleepMs(uint32_t(ms));
    });
    LockRetryHooks.RandomStep.Set([this](uint32_t max) {
      EXPECT_EQ(max, LockRetrySettings.RecoveryDelay);
      return step;
    });
    table = &Slot();
    DescribePartners(*table, "LOCKED");
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    RecordLayerTest::TearDown();
  }
  bool Retry() {
    SetEngineError(10330);  // write lock refused
    return RetryAfterLockFailure(*table);
  }

  platform::TManualClock clock;
  std::vector<std::pair<int, uint8_t>> paints;
  uint32_t step = 64;
  PRecordFile* table = nullptr;
};

TEST_F(LockRetries, StepsCountUpToTheRetryTimeThenTheQuestionComes) {
  struct TCase {
    uint32_t step;
    std::vector<uint32_t> elapsed;  // after each step
  };
  const TCase cases[] = {
      {64, {64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 768}},
      {300, {300, 600, 768}},
      {1, {}},  // checked by length only
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.step);
    step = c.step;
    (*table)->RetryElapsed = 0;
    clock.ClearSleeps();
    paints.clear();
    std::vector<uint32_t> seen;
    while ((*table)->RetryElapsed < LockRetrySettings.RetryTime) {
      ASSERT_TRUE(Retry());
      seen.push_back((*table)->RetryElapsed);
      ASSERT_LE(seen.back(), 768u);
      ASSERT_EQ(paints.back(), std::make_pair(int(seen.back() * 80 / 768), uint8_t(0xF1)));
    }
    if (!c.elapsed.empty()) {
      EXPECT_EQ(seen, c.elapsed);
    } else {
      EXPECT_EQ(seen.size(), 768u);
    }
    EXPECT_EQ(clock.TotalSleptMs(), 500u * seen.size()) << "each step is a tone of half a second";
    EXPECT_TRUE(AskedQuestions().empty());
    // The next failure asks; yes starts a fresh count.
    ScriptAnswers({true});
    EXPECT_TRUE(Retry());
    ASSERT_EQ(AskedQuestions().size(), 1u);
    EXPECT_NE(AskedQuestions()[0].find(std::string("\x01Opakovat akci?\x01"_kam)), std::string::npos);
    EXPECT_NE(AskedQuestions()[0].find(std::string("~Příliš mnoho pokusů o přístup k souboru.~"_kam)),
              std::string::npos);
    EXPECT_EQ(paints.back(), std::make_pair(80, uint8_t(0x0E)));
    EXPECT_EQ((*table)->RetryElapsed, 0u);
    ResetProgramHooks();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ProgramLogHook.Set([this](std::string_view t) { logLines.emplace_back(t); });
  }
}

TEST_F(LockRetries, NoEndsTheProgramWith503AfterLoggingError8100) {
  (*table)->RetryElapsed = 768;
  ScriptAnswers({false});
  try {
    Retry();
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("8100"), std::string::npos);
}

TEST_F(LockRetries, AKeyPressedWhileWaitingAsksWhetherToEnd) {
  LockRetryHooks.KeyPressed.Set([] { return true; });
  std::vector<bool> plain;
  LockRetryHooks.PlainKeyReader.Set([&](bool on) { plain.push_back(on); });
  ScriptAnswers({false});
  EXPECT_TRUE(Retry()) << "no: the waiting goes on";
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("~Přístup k souboru zakázán.~~"_kam)), std::string::npos);
  EXPECT_EQ(plain, (std::vector<bool>{true, false}));
  ScriptAnswers({true});
  EXPECT_THROW(Retry(), ProgramHalt);
}

// A write section whose lock is refused asks at once; "Ano" tries the lock
// again for as long as the user says yes, so that the change it was opened
// for goes through once the other station lets go. "Ne" ends the program.
TEST_F(LockRetries, AWriteSectionAsksAgainWhileTheUserSaysYes) {
  RestartEngine(nkDosRegions);
  PRecordFile& t = Slot();
  OpenSharedPartners(t, "SHARED");
  PRecordFile& other = Slot();
  OpenSharedPartners(other, "SHARED");
  ASSERT_TRUE(IsRecordFileShared(t));
  ASSERT_TRUE(EngineLockFileWrite(other->Block)) << "the other station holds the lock";
  int asked = 0;
  QuestionHook.Set([&](std::string_view text) {
    ++asked;
    EXPECT_NE(text.find(std::string("\x01Opakovat akci?\x01"_kam)), std::string_view::npos);
    EXPECT_EQ(t->WriteNesting, 0);
    if (asked == 2) {
      EXPECT_TRUE(EngineUnlockFile(other->Block)) << "the lock comes free";
    }
    return true;
  });
  int tones = 0;
  LockRetryHooks.Tone.Set([&](int, int) { ++tones; });
  std::string rec = Partner("P1", "Novák");
  EXPECT_TRUE(AddRecordWithKeys(t, Img(rec))) << EngineStatus().error;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(t->WriteNesting, 0);
  EXPECT_EQ(tones, 0) << "no waiting steps: the question comes at once";
  EXPECT_TRUE(warnings.empty());
  ASSERT_TRUE(EngineLockFileRead(other->Block));
  EXPECT_EQ(EngineKeyCount(other->Block, 1), 1) << "the other station sees the record";
  ASSERT_TRUE(EngineUnlockFile(other->Block));

  // Yes, then No: error 8100 in the log and the end of the program.
  ASSERT_TRUE(EngineLockFileWrite(other->Block));
  std::vector<bool> answers = {true, false};
  asked = 0;
  QuestionHook.Set([&](std::string_view) { return answers[size_t(asked++)]; });
  rec = Partner("P2", "Dvořák");
  try {
    AddRecordWithKeys(t, Img(rec));
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
  EXPECT_EQ(asked, 2);
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("8100"), std::string::npos);
  EXPECT_EQ(t->WriteNesting, 0);
  // The end of the program may have closed every table already.
  if (EngineFileBlockIsOpen(other->Block)) {
    EXPECT_TRUE(EngineUnlockFile(other->Block));
  }
}

// A write lock that fails for another reason than a lock held elsewhere
// (a read error while the table is brought up to date) is reported once and
// not tried again; the write it was taken for fails.
TEST_F(LockRetries, AWriteLockFailingOtherwiseIsReportedOnce) {
  RestartEngine(nkDosRegions);
  PRecordFile& t = Slot();
  OpenSharedPartners(t, "SHARED");
  ASSERT_TRUE(IsRecordFileShared(t));
  int tries = 0;
  LockTableWriteHook.Set([&](TRecordFile*) {
    ++tries;
    SetEngineError(10075);
    return false;
  });
  std::string rec = Partner("P1", "Novák");
  EXPECT_FALSE(AddRecordWithKeys(t, Img(rec)));
  EXPECT_EQ(EngineStatus().error, 10075);
  EXPECT_EQ(tries, 1);
  EXPECT_TRUE(AskedQuestions().empty());
  ASSERT_EQ(warnings.size(), 1u) << "the failure is shown";
  EXPECT_NE(warnings[0].find("10075"), std::string::npos);
  EXPECT_EQ(t->WriteNesting, 0);
  LockTableWriteHook.Reset();
}

TEST_F(LockRetries, OtherErrorsAreNotRetried) {
  SetEngineError(10200);  // not found
  EXPECT_FALSE(RetryAfterLockFailure(*table));
  EXPECT_TRUE(warnings.empty());
  SetEngineError(10010);  // damage
  EXPECT_FALSE(RetryAfterLockFailure(*table));
  EXPECT_EQ(warnings.size(), 1u);
  ResetEngineStatus();
  EXPECT_FALSE(RetryAfterLockFailure(*table));
  EXPECT_EQ(clock.TotalSleptMs(), 0u);
}

}  // namespace
}  // namespace orb::recfile::testing
