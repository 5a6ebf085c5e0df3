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
#include "exchange/core/import_marks.h"
#include "exchange/core/serial_driver.h"
#include "exchange/screens/file_picker.h"
#include "exchange/screens/file_tools.h"
#include "exchange/screens/outside_programs.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/startup/startup.h"
#include "ui/kit/programs.h"
#include "ui/lists/browse_loop.h"

namespace orb::exchange {

void InstallFileUtilities() {
  common::SmallDialogSources().reportFileError.Set(ReportFileError);
  common::PeriodCheckHooks().FileMaskHasMatch.Set(FileMaskHasMatch);
  recfile::ClearReadOnlyAttributeHook.Set(ClearReadOnlyAttribute);
  common::ClearReadOnlyAttributeHook.Set(ClearReadOnlyAttribute);
  shell::EditFileAttributesHook.Set([](const std::string&) { return EditFileAttributes(); });
  // The picker starts on the file the caller names (the name without its
  // folder), e.g. the current theme file of "Načti".
  ui::PickFileHook.Set([](std::string_view mask, std::string& name) {
    const std::string initial = shell::FileNamePart(name);
    return PickFile(mask, name, initial);
  });
  // A target on removable media is asked for and tested; the engine itself
  // reports the errors of a fixed folder.
  PrepareTargetDiskHook.Set([](std::string_view path) {
    return !IsOnRemovableMedium(path) || PrepareTargetDisk(path, true, "Export dat", 0);
  });
}

// A batch file of the data folder (EXEC.BAT, ALT_Fn.BAT) runs through the
// door as a program of its own when it exists; nothing reads its lines.
void RunBatchFile(const std::string& file) {
  platform::TDosError err = platform::deNone;
  if (!platform::FileExists(file, err)) return;
  RunFileAsProgram(file);
}

void InstallOutsidePrograms() {
  shell::RunBatchFileHook.Set(RunBatchFile);
  shell::RegisterModuleEntry("RunDosShell", [](const shell::TCommandCall&) { RunDosShell(); });
  shell::RegisterModuleEntry("RunExecBat", [](const shell::TCommandCall&) { RunBatchFile("EXEC.BAT"); });
}

// The serial driver fills the port interface; the customer display is the
// port the start-up opens.
void InstallSerialPorts() {
  InstallSerialDriver();
  common::SmallDialogSources().customerDisplayPort.Set(shell::CustomerDisplayPort);
}

void RegisterDbfExchangeModule() {
  DeclareBuiltModule("exchange");
  shell::AddModuleInit(shell::isServices, "dbf-exchange", [] {
    InitDbfExchange();
    DbfExchangeDialogHook.Set(RunDbfExchangeDialog);
    // An import started from a browse list marks what it stores as the
    // list's new selection.
    ImportFromBrowseListHook.Set([](recfile::TRecordFile*) { return ui::BrowseLoopState.InBrowseLoop; });
    InstallUserRecordDbf();
    InstallCalendarDbf();
  });
  shell::AddModuleInit(shell::isServices, "file utilities", InstallFileUtilities);
  shell::AddModuleInit(shell::isServices, "outside programs", InstallOutsidePrograms);
  shell::AddModuleInit(shell::isServices, "serial driver", InstallSerialPorts);
}

}  // namespace orb::exchange
