// The report generator in the program: its hooks point at the shell's
// folders, station, firm and clock, and the settings commands 691 and 692
// open the export and import lists of the report definitions.
#include "base/kamenicky.h"
#include "print/screens/report_cond_screen.h"
#include "print/screens/report_gen_init.h"
#include "print/screens/report_def_list.h"
#include "print/core/report_gen.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/settings/settings_commands.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "common/dates.h"

namespace orb::print {

namespace {

// The exchange folder of the installation record (PathExImpoSestav), kept
// there after the dialog.
void RunExchangeCommand(bool exporting) {
  auto& field = shell::InstallationRecord().PathExImpoSestav;
  std::string folder = common::TrimText(field.view());
  if (exporting) ExportReportDefinitions(folder);
  else ImportReportDefinitions(folder);
  field = folder;
}

}  // namespace

void InitReportGenerator() {
  StoreConditionsScreen();
  TReportGenHooks& h = ReportGenHooks();
  h.DefinitionList.Set([](std::string_view title) {
    return ReportDefinitionList(title, ReportGen().ReportSourceCode,
                                common::TrimText(shell::InstallationRecord().PathExImpoSestav.view()));
  });
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command == 691 || command == 692) {
      RunExchangeCommand(command == 691);
      return true;
    }
    return previous(command);
  });
}

}  // namespace orb::print
