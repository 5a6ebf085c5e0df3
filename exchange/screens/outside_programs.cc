#include "exchange/screens/outside_programs.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/error_texts.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/programs.h"

#include <unistd.h>

namespace orb::exchange {

bool ClearScreenForCommand = true;

namespace {

constexpr size_t kMaxCommandLength = 127;
int lastResult = 0;

std::string ResultText(int result) {
  switch (result) {
    case 1: return std::string("Chyba provádení príkazu."_kam);
    case -1:
    case -4: return std::string("Nedostatek paměti pro spuštění programu."_kam);
    case -2:
    case -3: return std::string("Chyba při volání externího programu."_kam);
    case -5: return std::string("Nelze otevřít odkládací soubor pro uložení obsahu paměti."_kam);
    default: return recfile::DosErrorText(result);
  }
}

// What the door keeps while a program runs: the whole screen, the cursor
// and the current folder.
struct TSavedSession {
  platform::TScreenBuffer screen;
  platform::TCursorState cursor;
  std::string folder;
};

TSavedSession SaveSession() {
  TSavedSession s;
  s.screen = platform::RealScreen();
  s.cursor = platform::GetCursorState();
  s.folder = platform::CurrentFolder("");
  return s;
}

void RestoreSession(const TSavedSession& s) {
  // The folder first: the screen may be redrawn from files of the folder.
  if (!s.folder.empty() && platform::CurrentFolder("") != s.folder && chdir(s.folder.c_str()) != 0)
    WriteProgramLogLine("Nelze obnovit aktuální adresář "_kam);
  ui::PutBackScreen(s.screen);
  platform::RestoreCursorState(s.cursor);
  platform::UpdateConsole();
}

}  // namespace

int LastCommandResult() { return lastResult; }

std::string CommandFailureText(std::string_view commandLine, int result) {
  return ui::FormatBoxedLine("Externí program vrátil chybu"_kam) + std::string(commandLine) + "~~\x03" +
         ResultText(result);
}

void RunExternalCommand(std::string_view commandLine, int /*reserved*/) {
  const std::string command(commandLine.substr(0, kMaxCommandLength));
  const TSavedSession saved = SaveSession();
  platform::SetCursorShape(platform::csNormal);
  if (ClearScreenForCommand) {
    platform::FillRect(1, 1, platform::ScreenColumns(), platform::ScreenRows(), ' ', 0x07);
    platform::GotoXYAbs(1, 1);
    platform::UpdateConsole();
  }
  // An empty command is the user's shell; otherwise the words run as they
  // are, never through an interpreter.
  const int result = ui::RunViaShell(command, true);
  lastResult = result;
  if (result > 0) {
    const int row = platform::ScreenRows();
    platform::FillRect(1, row, platform::ScreenColumns(), row, ' ', 0x07);
    platform::FastWrite(1, row, "Program ukoncen chybou [\x10" + std::to_string(result) + "\x11], stiskni cokoliv ...",
                        0x0F);
    platform::UpdateConsole();
    platform::ReadKeyWord();
  }
  RestoreSession(saved);
  if (result != 0) {
    MessageGlobals.MessageBoxHeightStep = 1;
    WarningHook(CommandFailureText(command, result));
  }
}

void RunCommandLine(std::string_view commandLine) { RunExternalCommand(commandLine.substr(0, kMaxCommandLength)); }

// The user's shell runs until the user leaves it: the terminal says how.
void RunDosShell() {
  ui::ProgramsState.HandOverNotice = std::string("Příkazy operačního systému. Návrat do programu příkazem exit."_kam);
  RunExternalCommand("");
  ui::ProgramsState.HandOverNotice.clear();
}

std::string ProgramPathWord(std::string_view file) {
  const std::string name = platform::NativeFileName(file);
  return "\"" + (name.front() == '/' ? name : platform::CurrentFolder() + "/" + name) + "\"";
}

void RunFileAsProgram(std::string_view file, std::string_view arguments) {
  std::string command = ProgramPathWord(file);
  if (!arguments.empty()) command += " " + std::string(arguments);
  RunCommandLine(command);
}

}  // namespace orb::exchange
