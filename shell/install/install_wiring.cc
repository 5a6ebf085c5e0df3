#include "shell/install/install_wiring.h"

#include <string>

#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/settings/apply_settings.h"
#include "records/shell/services.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "ui/entry/period_checks.h"
#include "recfile/record_file.h"
#include "ui/kit/main_panels.h"
#include "ui/tools/calendar.h"

namespace orb::shell {

void LoadInstallationFiles(bool apply) {
  ReadInstallationFiles();
  if (apply) ApplyInstallationRecord(InstallationRecord());
  SetInstallationLoaded(true);
}

void InstallSettingsServices() {
  LoadInstallationFilesHook.Set([] { LoadInstallationFiles(false); });
  SaveInstallationFilesHook.Set(SaveInstallationFiles);
  ApplyInstallationRecordHook.Set([] { ApplyInstallationRecord(); });
  // The time-data dialog's period, working date and time belong to the
  // installation record: kept there and saved at once, so that the next
  // applying of the settings and the next start keep them.
  common::PeriodCheckHooks().StoreTimeData.Set([](common::TDayNumber workingDate, common::TTimeOfDay time) {
    TInstallationRecord& r = InstallationRecord();
    r.UcetniObdobi = common::PeriodSettings.ucetniObdobi;
    r.TimeData385 = workingDate;
    r.TimeData389 = time;
    SaveInstallationFiles();
  });
  // The VAT protection of closed periods is a setting of the station.
  common::PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return InstallationRecord().InsOznacVetyDphUza != 0; });
  // The level of the user at this station (0 beginner .. 3 expert) is a
  // setting of the station; the logged-in user is the operator of the login.
  UserLevelHook.Set([] { return int(InstallationRecord().UserLevel); });
  common::LoggedInUserHook.Set([] {
    const std::string name = common::TrimText(LoginValues().CurrentUserName);
    return common::TLoggedInUserView{!name.empty(), name.substr(0, 25), int8_t(InstallationRecord().UserLevel)};
  });
  LoadDesktopThemesHook.Set([] { LoadDesktopThemes(DesktopFileName()); });
  SaveDesktopThemesHook.Set([] { SaveDesktopThemes(DesktopFileName()); });
  LoadGlobalRegisterSettingsHook.Set(LoadGlobalRegisterSettings);
  DeleteListFilesAtExitHook.Set([] { return InstallationRecord().InsMazatSestavy != 0; });
  common::AccountingModeFlagHook.Set([] { return UserRecord().DanovaEvidence != 0; });
  common::InsMSaldoHook.Set([] { return InstallationRecord().InsMSaldo != 0; });
  common::FirmIdentificationNumberHook.Set([] {
    std::string ico = UserRecord().Ico.str();
    ico.resize(8, ' ');
    return ico;
  });
  // The foreign language of the reports (the register's InsJazykTyp) is the
  // document language and the language of the companion chart of accounts.
  common::DocumentLanguageHook.Set([] { return Naming().ForeignLanguageCode; });
  common::ChartLanguageHook.Set([] { return Naming().ForeignLanguageCode; });
  common::FirmNameLinesHook.Set([] {
    return common::TFirmNameLines{UserRecord().Nazev1.str(), UserRecord().Nazev2.str()};
  });
  ui::TMainScreenSources& m = ui::MainScreenSources();
  m.desktopFillChar.Set([] { return uint8_t(GetDesktopFillChar()); });
  m.desktopFillColor.Set(GetDesktopFillColor);
  m.desktopThemeKind.Set(GetDesktopThemeKind);
  m.noteFrameKind.Set([] { return SelectedTheme().Okraje_Listek; });
  // The user panel: the unit and its user number from the user record, the
  // logged-in operator's name (never the code, which is the password).
  m.userPanel.Set([] {
    const TUserRecord& u = UserRecord();
    return ui::TUserPanelData{u.Nazev1.str(), common::TrimText(u.UzivDaxo.str()), LoginValues().CurrentUserName};
  });
  m.operatorLoggedIn.Set([] { return !common::TrimText(LoginValues().CurrentUserName).empty(); });
  // A monochrome display (/M) gets the desktop without the theme's pattern.
  m.plainDesktop.Set([] { return StartOptions().Monochrome; });
  m.noteSheetFileName.Set([] { return GetFileName(1); });
  // The information panel (F11) puts the calendar panel low; the user
  // panel then shrinks to one bar.
  m.calendarPanelLow.Set([] { return ui::CalendarState().settings.CalendarPanelLow; });
  m.stationTableOpen.Set(StationFileOpen);
  m.networkKind.Set([] { return recfile::RecordLayer.NetworkKind; });
  // The emblem window of the start and the end; a batch run shows none, nor
  // does a screen too small for its 69 x 16 cells (a terminal may have any
  // size).
  m.bannerSwitch.Set([] { return InstallationRecord().InsReklama != 0; });
  m.bannerSuppressed.Set(
      [] { return StartOptions().BatchMode || platform::ScreenColumns() < 69 || platform::ScreenRows() < 16; });
  // The system date and time may be changed by the administrator only.
  common::PeriodCheckHooks().UserIsAdministrator.Set([] { return LoginValues().IsAdministrator; });
  // The idle loop and the waits for other stations poll the station file
  // once a network check interval (whole clock ticks of 55 ms).
  NetworkPollingIntervalHook.Set([] { return AppliedSettings().netCheckTicks * 55; });
}

}  // namespace orb::shell
