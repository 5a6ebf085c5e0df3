/*
 * Decides, after one failed engine call, whether the caller should repeat it; the repeating itself
 * is left to the caller. The time used up is kept in the table's RetryElapsed, so it adds up over
 * successive calls until the limit, where a question takes the place of the wait. Screen, sound
 * and keyboard are reached through replaceable hooks.
 */
#include "recfile/lock_retries.h"

#include <random>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/record_file.h"

namespace orb::recfile {
namespace {

constexpr int kTableHalt = 503;
constexpr int32_t kAccessRefused = 8100;

std::minstd_rand& Generator() {
  static std::minstd_rand gen(std::random_device{}());
  return gen;
}

// Must not return: RetryAfterLockFailureSteps ends in this call without a value of its own.
[[noreturn]] void EndProgram() {
  SetEngineError(kAccessRefused);
  WriteProgramLogLine(EngineErrorLine(false));
  Halt(kTableHalt);
}

std::string Caption(TRecordFile* table) {
  const TRecordFileView view = table->View();
  return RecordFileCaption(&view, "DAT");
}

}  // namespace

TLockRetrySettings LockRetrySettings;

TLockRetryHooks::TLockRetryHooks()
    : Tone([](int, int ms) { platform::Clock().SleepMs(uint32_t(ms)); }, TStandIn{"LockRetryHooks.Tone", "ui"}),
      RandomStep([](uint32_t max) {
        // A distribution from 1 to 0 would be undefined, so a max of 0 gives 1 too.
        if (max <= 1) return uint32_t(1);
        return std::uniform_int_distribution<uint32_t>(1, max)(Generator());
      }) {}

TLockRetryHooks LockRetryHooks;

void ResetLockRetries() {
  LockRetrySettings = TLockRetrySettings{};
  LockRetryHooks.Tone.Reset();
  LockRetryHooks.PaintBottomRow.Reset();
  LockRetryHooks.ScreenColumns.Reset();
  LockRetryHooks.KeyPressed.Reset();
  LockRetryHooks.PlainKeyReader.Reset();
  LockRetryHooks.GiveUpTimeSlice.Reset();
  LockRetryHooks.RandomStep.Reset();
}

bool RetryAfterLockFailureSteps(TRecordFile* table) {
  if (EngineStatus().ok || table == nullptr) return false;
  const int cls = EngineErrorClass();
  if (cls == ecNotFound) return false;
  if (cls != ecLocked) {
    const TRecordFileView view = table->View();
    ReportRecordFileError(&view);
    return false;
  }
  const uint32_t limit = LockRetrySettings.RetryTime;
  auto& h = LockRetryHooks;
  // A limit of 0 goes straight to the question, which also keeps the division below from a zero
  // divisor.
  if (table->RetryElapsed < limit) {
    uint32_t d = h.RandomStep(LockRetrySettings.RecoveryDelay);
    if (d < 1) d = 1;
    // The last step is cut to end on the limit: with 768 allowed and 740 used, a step of 50
    // becomes 28.
    if (table->RetryElapsed + d > limit) d = limit - table->RetryElapsed;
    // d is only counted; the default tone pauses 500 ms whatever d is.
    h.Tone(440, 500);
    table->RetryElapsed += d;
    h.PaintBottomRow(int(uint64_t(table->RetryElapsed) * uint64_t(h.ScreenColumns()) / limit), 0xF1);
    h.GiveUpTimeSlice();
    if (h.KeyPressed()) {
      h.PlainKeyReader(true);
      MessageGlobals.MessageBoxHeightStep = 1;
      // Whatever the question does to the engine status, the caller gets the lock error back.
      const TEngineStatus kept = EngineStatus();
      std::string text = Caption(table);
      text += "~Přístup k souboru zakázán.~~"_kam;
      text += "\x01Ukončit práci s programem?\x01"_kam;
      if (WarningQuestionHook(text)) EndProgram();
      EngineStatus() = kept;
      h.PlainKeyReader(false);
    }
    return true;
  }
  h.PaintBottomRow(h.ScreenColumns(), 0x0E);
  MessageGlobals.MessageBoxHeightStep = 2;
  h.PlainKeyReader(true);
  const TEngineStatus kept = EngineStatus();
  std::string text = Caption(table);
  text += "~Příliš mnoho pokusů o přístup k souboru.~"_kam;
  text += "~Soubor je nedostupný nebo je uzamčen.~~"_kam;
  text += "\x01Opakovat akci?\x01"_kam;
  if (QuestionHook(text)) {
    EngineStatus() = kept;
    // Without this the next lock failure would ask again at once.
    table->RetryElapsed = 0;
    h.PlainKeyReader(false);
    return true;
  }
  EndProgram();
}

}  // namespace orb::recfile
