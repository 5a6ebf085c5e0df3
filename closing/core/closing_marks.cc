/*
 * Writes the text file that marks a period as closed and deletes the accounting files of one
 * period or of the periods after it. The current period is the shared state: file names and the
 * protocol text come from it, and the deletion of later periods moves it forward step by step. A
 * caller that still needs its period must therefore save it first.
 */
#include "closing/core/closing_marks.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/period_closing.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/link_fields.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "common/document_services.h"
#include "common/table_passes.h"
#include "common/period_checks.h"

namespace orb::closing {
namespace {

const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }
bool DeleteDescendants() { return shell::GlobalSwitch("Ucetnictvi", "NulovatPotomky"); }

bool Exists(const std::string& name) {
  platform::TDosError e{};
  return !name.empty() && platform::FileExists(name, e);
}

void EraseSet(const std::string& name) {
  if (!name.empty()) recfile::EraseRecordFileSet(name);
}

}  // namespace

bool TClosingMarksWork::InRange(std::string_view period) const {
  const int16_t n = common::PeriodNumber(period);
  return n >= First && n <= Last;
}

TClosingMarkHooks ClosingMarkHooks;
void ResetClosingMarkHooks() { ClosingMarkHooks = TClosingMarkHooks(); }

std::string ClosingProtocolText() {
  const std::string& p = Current();
  std::string t =
      common::DateToText("dd.mm.rr", common::WorkingDate()) + "  " + common::CurrentTimeText("hh:mm:ss") + "\r\n";
  t += p.substr(0, 5) + "\r\n\r\n";
  t += std::string("Tento soubor blokuje pořizování dat do již uzavřeného období."_kam) + "\r\n";
  return t;
}

bool WriteClosingProtocol() {
  const std::string name = shell::GetPeriodClosingProtocolName();
  // This starting value is what the error box reports when the period folder cannot be made and no
  // write is tried.
  platform::TDosError e = platform::dePathNotFound;
  if (shell::EnsurePeriodDataFolder()) e = platform::ReplaceFileContents(name, ClosingProtocolText());
  if (e == 0) return true;
  common::SmallDialogSources().reportFileError("Zrušení uzávěrky"_kam, name, int(e));
  return false;
}

std::string AccountingClosingMarkerName() {
  // The period checks ask for the station's period, which file names follow
  // only inside a scope.
  shell::TPeriodScope scope(Current());
  return shell::GetPeriodClosingProtocolName();
}

void DeletePeriodFiles(const TClosingMarksWork& work) {
  // A period that never had a folder has no files; asking for the names
  // would make its folders.
  if (!Exists(shell::GetPeriodDataFolder())) {
    platform::DeleteFile(shell::GetNumberedProtocolName(100));
    return;
  }
  EraseSet(shell::GetPeriodLedgerName());
  if (Exists(shell::GetPeriodBackupFolder())) EraseSet(shell::GetPeriodSaldoCopyName());
  EraseSet(shell::GetPeriodSaldoName());
  EraseSet(shell::GetPeriodLinkFileName());
  // An ordinary period outside the range keeps its closing protocol and so stays blocked for
  // entry, although its data files are deleted.
  if (work.InRange(Current()) || !common::IsOrdinaryPeriod())
    platform::DeleteFile(shell::GetPeriodClosingProtocolName());
  platform::DeleteFile(shell::GetNumberedProtocolName(100));
}

void DeleteLaterPeriodFiles(const TClosingMarksWork& work) {
  if (!DeleteDescendants()) return;
  while (!common::IsPeriod14()) {
    // The period advances before the deletion, so the starting period keeps its files. Started at
    // 13, the loop deletes those of 14 and stops; started at 14, it does nothing.
    SetCurrentPeriod(common::NextPeriodWithClosing(Current()));
    DeletePeriodFiles(work);
  }
}

void ReportClearedFlags(int32_t counter, std::string_view name) {
  // A pass that changed no record stays silent.
  if (counter <= 0) return;
  ReportHook(BoxedLineHook("Hotovo") + std::string("Zrušení příznaku "_kam) + std::string(name) +
             std::string(" provedeno pro [\x01"_kam) + std::to_string(counter) + std::string("\x01] vět."_kam));
}

}  // namespace orb::closing
