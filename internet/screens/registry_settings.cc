/*
 * Asks for consent, applies the network registry settings and shows their protocol in the viewer,
 * then offers to end the program. A refusal, a false result or a rejected write leaves early, so
 * the offer to end comes only after the settings went through.
 */
#include "internet/screens/registry_settings.h"

#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "internet/core/network_registry.h"
#include "platform/key_store.h"
#include "print/core/viewer.h"

namespace orb::internet {

namespace {

const TStandInNote kRestartWindowsStandIn{TStandIn{"RestartWindows", "win32"}};

std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

}  // namespace

// Only writes a log line and reports false, so a caller must not count on the system going down.
bool RestartWindows() {
  WriteProgramLogLine("RestartWindows - neprovedeno: restart systému zde není k dispozici"_kam);
  return false;
}

void ShowRegistrySettings() {
  const std::string ask = std::string(
      "Program provede nastavení některých položek registru systému \x01WINDOWS\x01 pro stabilnější "
      "práci v síťovém prostředí.~~\x03Pokračovat v akci?\x03"_kam);
  if (!QuestionHook(Boxed("Registr WINDOWS", ask))) return;
  try {
    // False ends the command without showing a protocol; the viewer opens only after success or an
    // exception.
    if (!ApplyNetworkRegistrySettings(true)) return;
  } catch (const platform::ERegistryException& e) {
    // A refused write stops the settings at that value; the protocol written
    // so far is shown.
    WarningHook(std::string("Zápis do registru byl odmítnut ("_kam) + e.what() + ").");
    print::ViewReport(NetworkRegistryProtocolName());
    return;
  }
  print::ViewReport(NetworkRegistryProtocolName());
  const std::string restart = std::string(
      "Aby byly změny systémem načteny, je nutno program \x01Orbanex\x01 ukončit a restartovat systém "
      "\x01WINDOWS\x01.~~\x03"
      "Chcete Orbanex ukončit restartovat PC?\x03"_kam);
  if (!QuestionHook(Boxed("Změna registru systému WINDOWS"_kam, restart))) return;
  RestartWindows();
  // The result of RestartWindows is not consulted: accepting the question ends the program with
  // code 0 either way.
  Halt(0);
}

}  // namespace orb::internet
