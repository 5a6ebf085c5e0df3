/*
 * Closes the current period and moves the program on to the next one. ClosePeriod asks, runs
 * ClosePeriodStep and reports, while other runs can call the step directly. The current period is
 * shared state that changes midway through the step: the calls before SetCurrentPeriod work on the
 * period being closed, the tests and deletions after it on the new one.
 */
#include "runs/period_closing.h"

#include <cstdint>

#include "assets/core/asset_periods.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/period_closing.h"
#include "common/periods.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_files.h"
#include "receivables/core/saldo_initial_state.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "runs/closing_marks.h"
#include "smallassets/core/small_asset_period.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

// Deletes every file of a linking-file kind of the current period,
// whatever its extension.
void DeleteLinkFileKind(uint8_t kind) {
  if (!shell::FolderExists(shell::GetPeriodDataFolder())) return;
  const std::string name = ledger::LinkFilePath(kind);
  // With an empty name the mask would be just ".*", hence the check.
  if (!name.empty()) shell::DeleteFilesByMask(name + ".*");
}

}  // namespace

std::string ClosePeriodQuestion() {
  const std::string p = Current();
  std::string t = BoxedLineHook(std::string("Uzavření účetního období "_kam) + common::PeriodWithCentury(p));
  const int m = common::PeriodMonth(p);
  if (m >= 12 && m <= 14) return t + std::string("Pokračovat v uzávěrce ?"_kam);
  // Closing month 5, for example, names 6 as the period that gets the opening state and 7 onwards
  // as those cancelled.
  const std::string next = common::NextPeriodToMonth14(p);
  const std::string after = common::NextPeriodToMonth14(next);
  t += std::string("~Program provede vytvoření počátečního stavu účetních souborů pro období [\x03"_kam) +
       common::PeriodWithCentury(next) + "\x03].~~";
  t += std::string("Účetní soubory pro období [\x03"_kam) + common::PeriodWithCentury(after) +
       std::string("\x03] a následující budou zrušeny (HK,SALDO,SPOJ).~~"_kam);
  return t;
}

bool ClosePeriod() {
  if (!WarningQuestionHook(ClosePeriodQuestion())) return false;
  if (!ClosePeriodStep(false)) return false;
  // Current() is read after the step, so the report names the new period.
  ReportHook(BoxedLineHook("Hotovo") + std::string(" Bylo provedeno převedení dat na období [\x01"_kam) +
             common::PeriodWithCentury(Current()) + "\x01]");
  return true;
}

bool ClosePeriodStep(bool stay) {
  // A copy, since Current() refers to the live setting, which moves on below.
  const std::string closed = Current();
  // This stays first so that a failed carry returns before the marks, the registers or the period
  // change. Period 13 skips the carry, as does a switched-off general ledger.
  if (!common::IsPeriod13() && Ins().InsHlavKniha && !ledger::CarryLedgerToNextPeriod()) return false;
  if (common::IsPeriod14()) BuildResultStatementsByLevel();
  if (Ins().InsSaldo) receivables::CreateNextSaldoInitialState();
  if (Ins().InsOznacVetyUcetUza) UpdateClosingMarks(false, stay);
  if (Ins().VystupniSoubor == 5) Ins().PoslUzaObdobi = closed;
  assets::CloseAssetPeriodFromLedger();
  smallassets::CloseSmallAssetPeriodOfLedger();
  SetCurrentPeriod(common::NextPeriodWithClosing(closed));
  // Closing 12 arrives here in 13 and drops its closing-result files; closing 13 arrives in 14 and
  // drops the closing-balance and period files.
  if (common::IsPeriod13()) {
    DeleteLinkFileKind(ledger::lfClosingResult);
  } else if (common::IsPeriod14()) {
    DeleteLinkFileKind(ledger::lfClosingBalance);
    DeleteLinkFileKind(ledger::lfPeriod);
  }
  return true;
}

}  // namespace orb::closing
