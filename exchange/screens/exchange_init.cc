#include "exchange/screens/exchange_init.h"

#include "base/stand_ins.h"
#include "exchange/screens/calendar_dbf.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/screens/dbf_settings_dialog.h"
#include "exchange/core/user_dbf.h"
#include "common/document_services.h"
#include "common/ini_file.h"
#include "common/period_checks.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/file_picker.h"
#include "exchange/screens/file_tools.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "shell/startup/startup.h"
#include "ui/kit/programs.h"

namespace orb::exchange {

void InstallFileUtilities() {
  common::SmallDialogSources().reportFileError.Set(ReportFileError);
  common::PeriodCheckHooks().FileMaskHasMatch.Set(FileMaskHasMatch);
  recfile::ClearReadOnlyAttributeHook.Set(ClearReadOnlyAttribute);
  common::ClearReadOnlyAttributeHook.Set(ClearReadOnlyAttribute);
  shell::EditFileAttributesHook.Set([](const std::string&) { return EditFileAttributes(); });
  ui::PickFileHook.Set([](std::string_view mask, std::string& name) { return PickFile(mask, name); });
  // A target on removable media is asked for and tested; the engine itself
  // reports the errors of a fixed folder.
  PrepareTargetDiskHook.Set([](std::string_view path) {
    return !IsOnRemovableMedium(path) || PrepareTargetDisk(path, true, "Export dat", 0);
  });
}

void RegisterDbfExchangeModule() {
  DeclareBuiltModule("exchange");
  shell::AddModuleInit(shell::isServices, "dbf-exchange", [] {
    InitDbfExchange();
    DbfExchangeDialogHook.Set(RunDbfExchangeDialog);
    InstallUserRecordDbf();
    InstallCalendarDbf();
  });
  shell::AddModuleInit(shell::isServices, "file utilities", InstallFileUtilities);
}

}  // namespace orb::exchange
