// The stand-ins behind the service hooks of records/shell/services.h.
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/error_texts.h"
#include "recfile/file_block.h"
#include "recfile/marks.h"
#include "recfile/record_file.h"
#include "recfile/user_env.h"
#include "records/shell/command_line.h"
#include "records/shell/plain_console.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"

namespace orb::shell {
namespace {

// Gives the Kamenický literals a std::string, because a string_view cannot be joined to another
// string with +.
std::string K(std::string_view kam) { return std::string(kam); }

void NotAvailable(std::string_view service) { LogStandIn(service); }

// Starts the record-file engine for the network kind of the command line
// (the record layer's network start: 128 page buffers; this build has no
// Novell layer, so kind 1 ends the program with 503 after its report).
void StartNetwork(uint8_t kind) {
  // The call below passes only zeros, so the kind has to stand in RecordLayer before it runs; with
  // the two lines swapped the engine would start for whatever kind was there before.
  recfile::RecordLayer.NetworkKind = kind;
  recfile::InitNetworkOrHalt(0, 0);
}

// Closes, each only when open, the selection file and the user-environment
// file (the history of actions is not built yet).
void CloseSessionFiles() {
  // Only the selection file is tested here; CloseStationDiskFile is called whether or not the
  // user-environment file was opened.
  if (recfile::SelectionState.SelectionOpen) recfile::CloseSelectionFile();
  recfile::CloseStationDiskFile();
}

// Returns at once instead of looping, so the caller goes straight on to its exit steps. Batch mode
// prints nothing on the console and only logs the action file's name; otherwise the user also gets
// one yellow line.
void MainLoopStandIn() {
  const TStartOptions& o = StartOptions();
  if (o.BatchMode) {
    NotAvailable(K("Dávkové zpracování souboru ["_kam) + o.BatchActionFile + "]");
  } else {
    PlainLineEnd();
    PlainWriteLn(pcYellow, "Hlavní nabídka programu zatím není k dispozici."_kam);
    NotAvailable("Hlavní nabídka programu"_kam);
  }
  // Written in both modes, so a log shows that the question about a data backup was not asked.
  shell::WriteProgramLogLine(K("*** Nebylo zálohováno ! "_kam) + K("(dotaz na zálohu dat nebyl položen)"_kam));
}

}  // namespace

// Goes through WriteProgramLogLine, which opens and closes the log for the one line, so a service
// may report at any stage of the start-up. The same service reported twice in a row is written
// once and then counted; another line in between makes it appear again.
void LogStandIn(std::string_view service) {
  shell::WriteProgramLogLine(std::string(service) + K(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

// The defaults from here on do nothing until the hook is called, so building these objects at
// program start writes no log line. A TStandIn tag carries the hook's own name and a subsystem
// name; a renamed hook needs its tag text changed by hand.
THook<void()> LoadInstallationFilesHook(
    [] { NotAvailable("Načtení instalačního záznamu a záznamu uživatele (platí výchozí hodnoty)"_kam); },
    TStandIn{"LoadInstallationFilesHook", "shell"});
// Empty and silent, unlike the load above: a save through this default leaves no line in the log.
THook<void()> SaveInstallationFilesHook([] {}, TStandIn{"SaveInstallationFilesHook", "shell"});
THook<void()> ApplyInstallationRecordHook([] { NotAvailable("Použití nastavení instalace"_kam); },
                                          TStandIn{"ApplyInstallationRecordHook", "shell"});
THook<void()> SmallAssetsConfigCheckHook([] { NotAvailable("Kontrola konfigurace drobného majetku"_kam); },
                                         TStandIn{"SmallAssetsConfigCheckHook", "smallassets"});
THook<void()> LoadDesktopThemesHook([] { NotAvailable("Načtení barevných témat pracovní plochy"_kam); },
                                    TStandIn{"LoadDesktopThemesHook", "shell"});
THook<void()> SaveDesktopThemesHook([] {}, TStandIn{"SaveDesktopThemesHook", "shell"});
// The highest command number is ignored and no table is built, which is why the matching free hook
// below has nothing to release.
THook<void(uint16_t)> CreateAccessRightsTableHook(
    [](uint16_t) { NotAvailable("Tabulka přístupových práv k akcím"_kam); },
    TStandIn{"CreateAccessRightsTableHook", "shell"});
THook<void()> FreeAccessRightsTableHook([] {});
THook<void(uint8_t)> InitNetworkOrHaltHook(StartNetwork);
THook<void()> EngineFlushAllHook([] { recfile::EngineFlushAll(); });
// EngineDone runs only for a started engine, so an exit before the network step passes through
// here too. The status is reset in either case.
THook<void()> EngineDoneHook([] {
  if (recfile::EngineStarted()) recfile::EngineDone();
  recfile::ResetEngineStatus();
});
THook<void()> OpenStationDiskFileHook(recfile::OpenStationDiskFile);
THook<void()> LoadGlobalRegisterSettingsHook([] { NotAvailable("Nastavení globálního registru"_kam); },
                                             TStandIn{"LoadGlobalRegisterSettingsHook", "shell"});
THook<void()> InitStationFileHook([] { NotAvailable("Aktualizace uživatelů v souboru stanic"_kam); },
                                  TStandIn{"InitStationFileHook", "shell"});
// Answers true so that the caller takes the login as done, although no station file is touched.
THook<bool()> LoginStationHook(
    [] {
      NotAvailable("Přihlášení stanice"_kam);
      return true;
    },
    TStandIn{"LoginStationHook", "shell"});
// False agrees with the login default, which opens nothing; logout, close and the clearing of
// in-use marks are empty for the same reason. A routine that really opens the station file has to
// replace these together.
THook<bool()> StationFileOpenHook([] { return false; });
THook<void()> LogoutStationHook([] {});
THook<void()> CloseStationFileHook([] {});
THook<void()> ClearInUseMarksHook([] {});
THook<void()> OpenUserMenuFileHook([] { NotAvailable("Historie akcí"_kam); },
                                   TStandIn{"OpenUserMenuFileHook", "servicetools"});
THook<void()> OpenSelectionFileHook(recfile::OpenSelectionFile);
THook<void()> CloseSessionFilesHook(CloseSessionFiles);
// Must answer true, since false ends the program with 504.
THook<bool()> UserLoginHook(
    [] {
      NotAvailable("Přihlášení uživatele (pracuje operátor Anonym)"_kam);
      return true;
    },
    TStandIn{"UserLoginHook", "shell"});
THook<void()> StartDiaryHook([] {}, TStandIn{"StartDiaryHook", "servicetools"});
// The title comes first and the file name in brackets: title "Zprávy" with file "A.TXT" is logged
// as "Zprávy [A.TXT] - neprovedeno: ...".
THook<void(const std::string&, std::string_view)> OpenDeskTextFileHook(
    [](const std::string& name, std::string_view title) { NotAvailable(std::string(title) + " [" + name + "]"); },
    TStandIn{"OpenDeskTextFileHook", "shell"});
THook<void()> MainLoopHook(MainLoopStandIn, TStandIn{"MainLoopHook", "shell"});
// False keeps the list files at exit, so nothing is deleted without a setting that asks for it.
THook<bool()> DeleteListFilesAtExitHook([] { return false; }, TStandIn{"DeleteListFilesAtExitHook", "shell"});
THook<std::string(int)> DosErrorTextHook([](int code) { return recfile::DosErrorText(code); });

// The list is kept by hand: a hook added to services.h needs its line here, or a routine stored in
// it survives the reset. Only the hooks change; an engine already started or a file already open
// stays so. The hooks of the user record and of the program log are not touched.
void ResetServices() {
  LoadInstallationFilesHook.Reset();
  SaveInstallationFilesHook.Reset();
  ApplyInstallationRecordHook.Reset();
  SmallAssetsConfigCheckHook.Reset();
  LoadDesktopThemesHook.Reset();
  SaveDesktopThemesHook.Reset();
  CreateAccessRightsTableHook.Reset();
  FreeAccessRightsTableHook.Reset();
  InitNetworkOrHaltHook.Reset();
  EngineFlushAllHook.Reset();
  EngineDoneHook.Reset();
  OpenStationDiskFileHook.Reset();
  LoadGlobalRegisterSettingsHook.Reset();
  InitStationFileHook.Reset();
  LoginStationHook.Reset();
  StationFileOpenHook.Reset();
  LogoutStationHook.Reset();
  CloseStationFileHook.Reset();
  ClearInUseMarksHook.Reset();
  OpenUserMenuFileHook.Reset();
  OpenSelectionFileHook.Reset();
  CloseSessionFilesHook.Reset();
  UserLoginHook.Reset();
  StartDiaryHook.Reset();
  OpenDeskTextFileHook.Reset();
  MainLoopHook.Reset();
  DeleteListFilesAtExitHook.Reset();
  DosErrorTextHook.Reset();
}

}  // namespace orb::shell
