/*
 * Holds the state shared by the steps of one monthly run and answers their questions about
 * settings, file names and period status. ShowMonthlyStepTime takes a start time on the
 * RunClockSeconds scale, adds the end itself and files the row in the run state, passing it on to
 * the progress window while that stands. Switches are read from the installation record and the
 * global settings at each call, so nothing here caches them. A missing account-set definition
 * reaches the run as the ProcessingErrors flag.
 */
#include "closing/core/monthly_processing.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "closing/core/processing_state.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/reports/yearly_ledger.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
bool On(uint8_t v) { return v != 0; }

uint32_t Now() { return RunClockSeconds(); }

uint8_t S(uint8_t shell::TInstallationRecord::*field) { return Ins().*field; }

}  // namespace

// The local static is built at the first call, so the order in which units initialise their
// globals does not matter. A reference kept by a caller goes on seeing later changes, a reset
// included.
TMonthlyRunState& MonthlyRun() {
  static TMonthlyRunState s;
  return s;
}
// Drops the step rows together with the flags. WindowOpen turns false without closing a window, so
// CloseProcessingWindow has to come first while one stands.
void ResetMonthlyRun() { MonthlyRun() = TMonthlyRunState{}; }

const std::vector<TStatementLevel>& StatementLevels() {
  using R = shell::TInstallationRecord;
// The lambda captures nothing, so it converts to the plain function pointer Switch. It reads the
// installation record when called, not when the table is built.
#define ORB_LEVEL(type, title, field)        \
  TStatementLevel {                          \
    type, title, [] { return S(&R::field); } \
  }
  // Titles repeat (types 5, 10 and 11 share one), so a level is identified by its MonthType, not
  // by its title.
  static const std::vector<TStatementLevel> levels = {
      ORB_LEVEL(14, "Výsledovka - závody"_kam, InsVyslZavod),
      ORB_LEVEL(16, "Výsledovka - skupina středisek"_kam, InsVyslSkStred),
      ORB_LEVEL(2, "Výsledovka - středisko"_kam, InsVyslStred),
      ORB_LEVEL(15, "Výsledovka - OJ2"_kam, InsVyslOJ2),
      ORB_LEVEL(3, "Výsledovka - středisko + výkon"_kam, InsVyslStrVyk),
      ORB_LEVEL(4, "Výsledovka - za výkony"_kam, InsVyslVykon),
      ORB_LEVEL(5, "Výsledovka - za zakázky"_kam, InsVyslZakaz),
      ORB_LEVEL(6, "Výsledovka - za stroje"_kam, InsVyslStroj),
      ORB_LEVEL(7, "Výsledovka - za pozemky"_kam, InsVyslPozem),
      ORB_LEVEL(10, "Výsledovka - za zakázky"_kam, InsVyslStrZakaz),
      ORB_LEVEL(8, "Výsledovka - za stroje"_kam, InsVyslStrStroj),
      ORB_LEVEL(12, "Výsledovka - za pozemky"_kam, InsVyslStrPozem),
      ORB_LEVEL(11, "Výsledovka - za zakázky"_kam, InsVyslStrVykonZakaz),
      ORB_LEVEL(9, "Výsledovka - za stroje"_kam, InsVyslStrVykonStroj),
      ORB_LEVEL(13, "Výsledovka - za pozemky"_kam, InsVyslStrPozemVykon),
      ORB_LEVEL(17, "Výsledovka - úplný klíč"_kam, InsKomplKlic),
  };
#undef ORB_LEVEL
  return levels;
}

uint32_t RunClockSeconds() { return platform::TimeOfDayMs(platform::Clock().Now()) / 1000; }

// An empty function fills the signal, so it can be called without testing whether one was set.
TMonthlyProcessingHooks::TMonthlyProcessingHooks() : Signal([] {}) {}

TMonthlyProcessingHooks MonthlyProcessingHooks;

void ResetMonthlyProcessingHooks() { MonthlyProcessingHooks = TMonthlyProcessingHooks(); }

std::string FormatStepTime(uint32_t seconds) {
  // Each part is cut to two digits, so the text has eight characters: 3725 gives "01:02:05", and
  // 360000 (100 hours) wraps to "00:00:00".
  char b[16];
  std::snprintf(b, sizeof b, "%02u:%02u:%02u", unsigned(seconds / 3600 % 100), unsigned(seconds / 60 % 60),
                unsigned(seconds % 60));
  return b;
}

std::string ProcessingProtocolName() { return shell::GetListFolder() + "_P000100" + shell::GetPeriodListExt(); }

void ShowMonthlyStepTime(std::string_view title, uint32_t start) {
  MonthlyRun().Steps.push_back({std::string(title), start, Now()});
  if (MonthlyRun().WindowOpen) progress::ShowTotalTime(title, start, false);
}

std::string AutomaticPostingProtocolName() { return shell::GetListFolder() + "_P000001" + shell::GetPeriodListExt(); }

bool BalanceDayDifferencesActive() {
  if (!On(Ins().InsSaldo) || !shell::GlobalSwitch("Ucetnictvi", "Saldo_KurzoveRozdily")) return false;
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  if (common::PeriodMonth(p) != 12) return false;
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(shell::GlobalSettings().Saldo_KurzoveRozdily_DatumOd, d, m, y);
  // Both sides are year * 100 + month and the day is ignored. With a start date in March 2024
  // (202403), December 2023 (202312) fails and December 2024 (202412) passes.
  return common::YearOfPeriod(p) * 100 + 12 >= y * 100 + m;
}

std::string ClosedPeriodWarning() {
  return BoxedLineHook(std::string("Zpracovat data období"_kam)) + std::string("Období [\x02"_kam) +
         common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi) +
         std::string("\x02] je uzavřeno.~~\x01Musíte nejdříve provést zrušení uzávěrky.\x01"_kam);
}

// A true answer has already shown the warning, so a caller should ask once per attempt and not
// warn again.
bool IsPeriodClosedForProcessing() {
  if (!shell::GlobalSwitch("Ucetnictvi", "NulovatPotomky")) return false;
  platform::TDosError e{};
  if (!platform::FileExists(shell::GetPeriodLinkFileDataName(), e) ||
      !platform::FileExists(shell::GetPeriodClosingProtocolName(), e))
    return false;
  WarningHook(ClosedPeriodWarning());
  return true;
}

bool ProcessingWindowOpen() { return MonthlyRun().WindowOpen; }

void CloseProcessingWindow() {
  if (!MonthlyRun().WindowOpen) return;
  // The flag is cleared before the window is closed, so a repeated call does nothing.
  MonthlyRun().WindowOpen = false;
  progress::CloseRangeWindow();
}

bool ExclusiveProcessingAccess() {
  return shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat");
}

void ReportMissingAccountSets() {
  // The matcher's flag is read but not cleared here, so a second call would write the block again.
  if (!codelists::AccountSets().AccountSetDefinitionMissing) return;
  print::WriteReportLine("");
  print::WriteReportLine("[!] Chybí definice některých množin účtů, opravte číselník ... "_kam);
  ProcessingRun().ProcessingErrors = true;
}

}  // namespace orb::closing
