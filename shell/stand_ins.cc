// The stand-ins behind the service hooks of shell/services.h.
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/command_line.h"
#include "shell/plain_console.h"
#include "shell/program_log.h"
#include "shell/services.h"

namespace orb::shell {
namespace {

std::string K(std::string_view kam) { return std::string(kam); }

void NotAvailable(std::string_view service) { LogStandIn(service); }

void InitNetworkStandIn(uint8_t kind) {
  if (kind == nkNovell) {
    // This build has no Novell network layer; the MS-Net kind (/L) locks
    // byte ranges of the shared files.
    ReportHook(BoxedLineHook("Síťové prostředí"_kam) + K("Síť Novell není v této verzi programu k dispozici."_kam) +
               K("~ ~\x02Požadavek na prostředí : [\x03"_kam) + "Novell" + "\x03].");
    shell::WriteProgramLogLine(K("Síťové prostředí - síť Novell není v této verzi programu k dispozici"_kam));
    Halt(503);
  }
  NotAvailable("Spuštění správce záznamových souborů"_kam);
}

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

std::string DosErrorTextStandIn(int code) {
  std::string_view text;
  switch (code) {
    case 0: text = "Nedošlo k chybě"_kam; break;
    case 2: text = "Soubor nebyl nalezen"_kam; break;
    case 3: text = "Neplatný adresář"_kam; break;
    case 4: text = "Příliš mnoho otevřených souborů"_kam; break;
    case 5: text = "Přístup zakázán"_kam; break;
    case 8: text = "Nedostatek volné paměti"_kam; break;
    case 255: text = "Ukonceni programu: Ctrl_C, Ctrl_Break"; break;
    case 500: text = "Ukončení programu stiskem <Alt_X>"_kam; break;
    case 501: text = "Zakázaný přístup k souboru, který je nezbytný pro další funkci programu"_kam; break;
    case 502: text = "Ukazatel na proměnnou nemá přiřazenu volnou paměť"_kam; break;
    case 503: text = "Přístup odmítnut"_kam; break;
    case 504: text = "Neplatné vstupní heslo"_kam; break;
    case 600: text = "Ukončení programu"_kam; break;
    case 601: text = "Chybný parametr příkazového řádku"_kam; break;
    case 602: text = "Chybné číslo stanice"_kam; break;
    case 603: text = "Pracovní adresář nesmí byt kořenový"_kam; break;
    case 604: text = "Instalace programu"_kam; break;
    default: text = "Neznámá chyba"_kam;
  }
  return std::string(text.substr(0, 80)) + ".";
}

}  // namespace

void LogStandIn(std::string_view service) {
  shell::WriteProgramLogLine(std::string(service) +
                             K(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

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
THook<void(uint8_t)> InitNetworkOrHaltHook(InitNetworkStandIn);
THook<void()> EngineFlushAllHook([] {});
THook<void()> EngineDoneHook([] {});
THook<void()> OpenStationDiskFileHook([] { NotAvailable("Prostředí uživatele a kontrola disku"_kam); });
THook<void()> LoadGlobalRegisterSettingsHook([] { NotAvailable("Nastavení globálního registru"_kam); });
THook<void()> InitStationFileHook([] { NotAvailable("Aktualizace uživatelů v souboru stanic"_kam); });
THook<bool()> LoginStationHook([] {
  NotAvailable("Přihlášení stanice"_kam);
  return true;
});
THook<bool()> StationFileOpenHook([] { return false; });
THook<void()> LogoutStationHook([] {});
THook<void()> CloseStationFileHook([] {});
THook<void()> ClearInUseMarksHook([] {});
THook<void()> OpenUserMenuFileHook([] { NotAvailable("Historie akcí"_kam); });
THook<void()> OpenSelectionFileHook([] { NotAvailable("Seznam vybraných položek"_kam); });
THook<void()> CloseSessionFilesHook([] {});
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
THook<std::string(int)> DosErrorTextHook(DosErrorTextStandIn);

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
