/*
 * Builds one linking file out of many monthly ones, either for chosen periods of a year or for a
 * range that may span several years. Both commands ask the user first, then hold a TMergeRun while
 * the target is open and, inside it, switch the current period, copy its records with
 * CopyCurrentPeriod and show timed lines. The source is found through the current period, so that
 * must be set before each copy; the TMergeRun destructor puts the old one back. An interruption
 * travels through ProcessingInterrupted, which ends both the copying and the period loops.
 */
#include "closing/core/merged_link_files.h"

#include <optional>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "closing/core/year_end.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/periods.h"
#include "common/period_checks.h"
#include "base/progress.h"

namespace orb::closing {
namespace {

constexpr uint8_t kAccountCardOrder = 22;

const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

// The answer is for the current period, so the caller has to switch to the wanted period first.
bool PeriodLinkDataExists() { return shell::FileExists(shell::GetPeriodLinkFileDataName()); }

// One merge: the run flags cleared, the target made anew (held in a write
// section when the register asks for exclusive processing) and, at the
// end, the period that was current before made current again.
class TMergeRun {
 public:
  TMergeRun(std::string kept, uint8_t kind) : kept_(std::move(kept)) {
    MonthlyRun().ProcessingInterrupted = false;
    MonthlyRun().Steps.clear();
    start_ = RunClockSeconds();
    CloseProcessingWindow();
    progress::OpenRangeWindow();
    MonthlyRun().WindowOpen = true;
    // Set before the target is created, because the merged file is keyed in the order of this
    // month type.
    ledger::SetCurrentMonthType(kAccountCardOrder);
    // The constructor cannot return a failure; callers recognise one by a null Target(). The
    // destructor runs even then and restores the period and the month type.
    if (!ledger::CreateAndOpenLinkFile(target_, kind)) return;
    section_.emplace(target_, shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat"));
    if (section_->ok()) return;
    section_.reset();
    ledger::CloseLinkFile(target_);
  }
  ~TMergeRun() {
    // The write section works on the target, so it must end before the file is closed.
    section_.reset();
    ledger::CloseLinkFile(target_);
    SetCurrentPeriod(kept_);
    ledger::SetCurrentMonthType(1);
  }
  recfile::TRecordFile* Target() const { return target_; }
  uint32_t Start() const { return start_; }
  // A copy would close the target and restore the period a second time.
  TMergeRun(const TMergeRun&) = delete;
  TMergeRun& operator=(const TMergeRun&) = delete;

 private:
  std::string kept_;
  uint32_t start_ = 0;
  recfile::PRecordFile target_ = nullptr;
  std::optional<TClosingWriteSection> section_;
};

// The current period's accounting linking file into the target.
void CopyCurrentPeriod(recfile::TRecordFile* target) {
  // A period without data is passed over without a message, so gaps in a range do not stop the
  // merge.
  if (!PeriodLinkDataExists()) return;
  recfile::PRecordFile source = nullptr;
  if (!ledger::OpenLinkFile(source, ledger::lfPeriod)) return;
  CopyLinkFile(source, target);
  ledger::CloseLinkFile(source);
  // Sets the account-card order again once the source is closed, so that the next period is
  // appended in the same order.
  ledger::SetCurrentMonthType(kAccountCardOrder);
}

// A row of the window " Průběh zpracování dat ": the step with its start,
// end and duration.
void ShowMergeStep(std::string_view title, uint32_t start) {
  ShowRunStepTime(title, start);
  if (MonthlyRun().WindowOpen) progress::ShowTotalTime(title, start, false);
}

// The end of the merge in its window: the interruption and the total time.
// The window stays until a key (the command's entry waits and closes it).
void ShowMergeTimes(uint32_t start) {
  if (!MonthlyRun().WindowOpen) return;
  if (MonthlyRun().ProcessingInterrupted)
    progress::ShowTotalTime("Zpracování přerušeno ..."_kam, RunClockSeconds(), false);
  progress::ShowTotalTime("", start, true);
}

}  // namespace

THook<bool(ledger::TPeriodTable&, const TPeriodDataFlags&)> SelectMergePeriodsHook([](ledger::TPeriodTable&,
                                                                                      const TPeriodDataFlags&) {
  return false;
});

void CopyLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target) {
  // Once the flag is set, further calls do nothing until a new TMergeRun clears it.
  if (MonthlyRun().ProcessingInterrupted || source == nullptr || target == nullptr) return;
  progress::Open("Roční spojovací soubor"_kam);
  progress::SetLine2("Doplnění měsíčního souboru"_kam);
  progress::SetLine3(Current());
  // The shared record buffer of the linking files serves for both reading and appending, so its
  // earlier content is lost.
  ledger::TLinkRecord& r = ledger::LinkFiles().Record;
  ForEachLiveRecord(source, ledger::LinkBytes(r), [&](int32_t) {
    ledger::AppendLinkRecord(target, r);
    // Tested after the append, so the record in hand is still written. Returning false ends the
    // walk, and the progress window is closed in either case.
    if (!progress::Interrupted()) return true;
    MonthlyRun().ProcessingInterrupted = true;
    return false;
  });
  progress::Close();
}

void MergeLinkFilesIntoYear() {
  // A copy and not a reference, because Current() refers to the setting that the merge itself
  // changes.
  const std::string kept = Current();
  ledger::TPeriodTable table;
  ledger::ListPeriodsForMerge(table);
  TPeriodDataFlags data{};
  for (size_t i = 0; i < table.size(); ++i) {
    shell::TPeriodScope scope(table[i].Period.view());
    // Goes by the period that the scope has just made current. The table must not hold more than
    // kFiscalYearPeriods entries, the size of the array.
    data[i] = PeriodLinkDataExists();
  }
  // Nothing has been changed up to here; the old yearly file is replaced only after both the
  // selection and the question are confirmed.
  if (!SelectMergePeriodsHook(table, data)) return;
  if (!QuestionHook(BoxedLineHook("Roční výpisy"_kam) +
                    std::string("Provést sloučení měsíčních spojovacích souborů do ročního souboru za vybraná "
                                "období ?"_kam)))
    return;
  uint32_t start = 0;
  {
    // The inner block destroys the run before the total is shown, so the target is closed and the
    // period restored by then, and the time includes the closing.
    TMergeRun run(kept, ledger::lfYear);
    if (run.Target() == nullptr) return;
    start = run.Start();
    for (size_t i = 0; i < table.size() && !MonthlyRun().ProcessingInterrupted; ++i) {
      if (!table[i].Selected) continue;
      SetCurrentPeriod(table[i].Period.view());
      const uint32_t step = RunClockSeconds();
      CopyCurrentPeriod(run.Target());
      ShowMergeStep(std::string("Načtení dat : "_kam) + common::PeriodWithCentury(Current()), step);
    }
  }
  ShowMergeTimes(start);
}

void MergeLinkFilesMultiYear() {
  const std::string kept = Current();
  common::TPeriodRange range;
  // The dialog starts with the current period at both ends.
  range.first = range.last = kept;
  if (!ClosingMarkHooks.AskRange("Víceleté výpisy"_kam, range)) return;
  if (!QuestionHook(BoxedLineHook("Víceleté výpisy"_kam) +
                    std::string("Provést sloučení měsíčních spojovacích souborů do souboru za více let?"_kam)))
    return;
  uint32_t start = 0;
  {
    TMergeRun run(kept, ledger::lfAllYears);
    if (run.Target() == nullptr) return;
    start = run.Start();
    SetCurrentPeriod(range.first);
    const std::string last = common::PeriodCodeText(range.last);
    uint32_t step = RunClockSeconds();
    bool pending = false;  // periods read since the last year's line
    // The period codes are compared as text and the last period is included. A range whose first
    // period lies after its last copies nothing.
    while (!MonthlyRun().ProcessingInterrupted && common::PeriodCodeText(Current()) <= last) {
      CopyCurrentPeriod(run.Target());
      pending = true;
      // Kept before the step to the next period, because the line is written only once the year
      // has changed and must name the year just finished.
      const std::string year = common::PeriodYearText(Current());
      SetCurrentPeriod(common::NextPeriodToMonth14(Current()));
      if (common::PeriodYearText(Current()) != year) {
        ShowMergeStep(std::string("Načtení dat : "_kam) + year, step);
        // Restarts the clock, so that each line shows the time of its own year only.
        step = RunClockSeconds();
        pending = false;
      }
    }
    // The range's last year ends inside the year: its line too.
    if (pending && !MonthlyRun().ProcessingInterrupted)
      ShowMergeStep(std::string("Načtení dat : "_kam) + common::PeriodYearText(range.last), step);
  }
  ShowMergeTimes(start);
}

}  // namespace orb::closing
