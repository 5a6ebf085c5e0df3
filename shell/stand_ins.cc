// The stand-ins behind the service hooks of shell/services.h.
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/error_texts.h"
#include "recfile/file_block.h"
#include "shell/command_line.h"
#include "shell/plain_console.h"
#include "shell/program_log.h"
#include "shell/services.h"

namespace orb::shell {
namespace {

std::string K(std::string_view kam) { return std::string(kam); }

void NotAvailable(std::string_view service) { LogStandIn(service); }

// Each name takes six characters, Local with a trailing space, so the bracketed field keeps one
// width; a kind above 2 gives an empty string.
std::string NetworkKindName(uint8_t kind) {
  switch (kind) {
    case 0: return "Local ";
    case 1: return "Novell";
    case 2: return "Ms-Net";
    default: return {};
  }
}

// Starts the record-file engine for the network kind, as the Win32 build
// does (128 page buffers). This build has no Novell layer: kind 1 fails and
// the MS-Net kind (/L) locks byte ranges of the shared files.
void InitNetworkOrHalt(uint8_t kind) {
  recfile::ResetEngineStatus();
  // Only a result above zero counts as a started engine; zero and negative results both go on to
  // the message and the halt.
  if (recfile::EngineInit(kind, 128) > 0) return;
  MessageGlobals.MessageBoxHeightStep = 1;
  ReportHook(BoxedLineHook("Síťové prostředí"_kam) + recfile::EngineErrorLine(true) + "~" +
             K(" ~\x02Požadavek na prostředí : [\x03"_kam) + NetworkKindName(kind) + "\x03].");
  shell::WriteProgramLogLine(recfile::EngineErrorLine(false));
  // Comes last because Halt does not return: under RunProgram it throws ProgramHalt, and the exit
  // chain runs with 503, the code a failed station login also ends with.
  Halt(503);
}

// Returns instead of looping, so RunProgram goes straight on to Halt(0) and the program ends
// normally. A batch run logs the name of its action file without running it; an interactive one
// also tells the user on the console.
void MainLoopStandIn() {
  const TStartOptions& o = StartOptions();
  if (o.BatchMode) {
    NotAvailable(K("Dávkové zpracování souboru ["_kam) + o.BatchActionFile + "]");
  } else {
    PlainLineEnd();
    PlainWriteLn(pcYellow, "Hlavní nabídka programu zatím není k dispozici."_kam);
    NotAvailable("Hlavní nabídka programu"_kam);
  }
  shell::WriteProgramLogLine(K("*** Nebylo zálohováno ! "_kam) + K("(dotaz na zálohu dat nebyl položen)"_kam));
}

}  // namespace

// The note goes through WriteProgramLogLine, so it is lost without a sign when the log cannot be
// opened.
void LogStandIn(std::string_view service) {
  shell::WriteProgramLogLine(std::string(service) +
                             K(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

// SetInstallationLoaded is not called here, so unless something else calls it ExitHandler skips
// both save hooks at the end.
THook<void()> LoadInstallationFilesHook(
    [] { NotAvailable("Načtení instalačního záznamu a záznamu uživatele (platí výchozí hodnoty)"_kam); });
THook<void()> SaveInstallationFilesHook([] {});
THook<void()> ApplyInstallationRecordHook([] { NotAvailable("Použití nastavení instalace"_kam); });
THook<void()> SmallAssetsConfigCheckHook([] { NotAvailable("Kontrola konfigurace drobného majetku"_kam); });
THook<void()> LoadDesktopThemesHook([] { NotAvailable("Načtení barevných témat pracovní plochy"_kam); });
THook<void()> SaveDesktopThemesHook([] {});
THook<void(uint16_t)> CreateAccessRightsTableHook(
    [](uint16_t) { NotAvailable("Tabulka přístupových práv k akcím"_kam); });
THook<void()> FreeAccessRightsTableHook([] {});
THook<void(uint8_t)> InitNetworkOrHaltHook(InitNetworkOrHalt);
THook<void()> EngineFlushAllHook([] { recfile::EngineFlushAll(); });
// ExitHandler calls this from whatever point the start reached, so the engine may not have been
// started; the status is reset in either case.
THook<void()> EngineDoneHook([] {
  if (recfile::EngineStarted()) recfile::EngineDone();
  recfile::ResetEngineStatus();
});
THook<void()> OpenStationDiskFileHook([] { NotAvailable("Prostředí uživatele a kontrola disku"_kam); });
THook<void()> LoadGlobalRegisterSettingsHook([] { NotAvailable("Nastavení globálního registru"_kam); });
THook<void()> InitStationFileHook([] { NotAvailable("Aktualizace uživatelů v souboru stanic"_kam); });
// SetUpEnvironment asks this only for a network start and halts with 503 on false, so true lets
// the start go on.
THook<bool()> LoginStationHook([] {
  NotAvailable("Přihlášení stanice"_kam);
  return true;
});
// False makes ExitHandler skip the in-use marks, the station logout and the closing of the station
// file.
THook<bool()> StationFileOpenHook([] { return false; });
THook<void()> LogoutStationHook([] {});
THook<void()> CloseStationFileHook([] {});
THook<void()> ClearInUseMarksHook([] {});
THook<void()> OpenUserMenuFileHook([] { NotAvailable("Historie akcí"_kam); });
THook<void()> OpenSelectionFileHook([] { NotAvailable("Seznam vybraných položek"_kam); });
THook<void()> CloseSessionFilesHook([] {});
// Batch and interactive starts both need true here, because SetUpEnvironment halts with 504 on
// false.
THook<bool()> UserLoginHook([] {
  NotAvailable("Přihlášení uživatele (pracuje operátor Anonym)"_kam);
  return true;
});
THook<void()> StartDiaryHook([] {});
THook<void(const std::string&, std::string_view)> OpenDeskTextFileHook(
    [](const std::string& name, std::string_view title) {
      NotAvailable(std::string(title) + " [" + name + "]");
    });
THook<void()> MainLoopHook(MainLoopStandIn);
THook<bool()> DeleteListFilesAtExitHook([] { return false; });
THook<std::string(int)> DosErrorTextHook([](int code) { return recfile::DosErrorText(code); });

// Each hook defined above is listed, so a new one must be added here or its replacement outlives
// the reset. ResetStartupState does not touch these hooks, so replacements set before RunProgram
// stay in force.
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
