/*
 * Runs outside programs by argument vector and waits for them, with screen, mouse, keyboard hooks
 * and tone timer put aside meanwhile. Command text passes through SplitCommandWords; RunProgram
 * then resolves the first word with FindProgram, calls the before hook, spawns, waits and calls
 * the after hook. BeforeOutsideProgram and AfterOutsideProgram share one static record with a
 * nesting counter, so their calls must come in pairs. ProgramsState brings in the input file, the
 * notice and the exit command, and takes out the exit code.
 */
#include "ui/kit/programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "base/halt.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/mouse.h"
#include "ui/kit/text_modes.h"
#include "ui/kit/tone_queue.h"

extern char** environ;

namespace orb::ui {
namespace {

std::string NativeName(std::string_view dosName) { return platform::NativeFileName(dosName); }

// A folder may carry the execute bit too, so the regular-file test is needed besides access().
// stat() follows links, so a link to a program counts.
bool Runnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool FileExists(std::string_view name) {
  struct stat st;
  return stat(NativeName(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// DOS names of programs: the name as given, then without its ".EXE", in
// lower case too (programs on Linux carry no extension).
std::vector<std::string> NameVariants(std::string_view program) {
  std::vector<std::string> names{std::string(program)};
  std::string bare(program);
  // A name that is nothing but ".EXE" keeps its text, since stripping it would leave an empty
  // name.
  if (bare.size() > 4) {
    std::string ext = bare.substr(bare.size() - 4);
    for (char& c : ext) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (ext == ".EXE" || ext == ".COM" || ext == ".BAT") bare.resize(bare.size() - 4);
  }
  if (bare != names[0]) names.push_back(bare);
  std::string lower = bare;
  // The order matters because callers take the first runnable variant: "DBVIEW.EXE" gives
  // "DBVIEW.EXE", "DBVIEW", "dbview", while "ls" gives just "ls". Lower case is applied to the
  // whole text, a folder part included.
  for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower != bare) names.push_back(lower);
  return names;
}

// What BeforeOutsideProgram found, for AfterOutsideProgram. Nested runs
// (a program started while one runs cannot happen, but the exit command
// may run from a halt inside the hooks) save and restore only once.
struct TOutsideSaved {
  // Number of open BeforeOutsideProgram calls; the other fields hold a saved state while it is
  // above zero.
  int depth = 0;
  platform::TScreenBuffer screen;
  platform::TCursorState cursor;
  TColorTable colours{};
  bool toneTimer = false;
  bool mouseEvents = false;
  bool mouseVisible = false;
  bool keyboardHooks = false;
};

TOutsideSaved& Saved() {
  static TOutsideSaved s;
  return s;
}

}  // namespace

void BeforeOutsideProgram() {
  TOutsideSaved& s = Saved();
  // A nested call must not save again: it would overwrite the user's screen with the state already
  // handed over.
  if (s.depth++ > 0) return;
  s.screen = platform::RealScreen();
  s.cursor = platform::GetCursorState();
  SaveColorTable(s.colours);
  // This flag and the mouse and keyboard ones are read before the matching stop call, so they
  // record the state to return to.
  s.toneTimer = ToneState().installed;
  if (s.toneTimer) StopTones();
  s.mouseVisible = MouseState().visible;
  s.mouseEvents = MouseState().eventsInstalled;
  HideMouse();
  DisableMouseEvents();
  s.keyboardHooks = KeyboardHooksInstalled();
  if (s.keyboardHooks) RestoreKeyboardHooks();
  platform::HandOverConsole();
}

void AfterOutsideProgram() {
  TOutsideSaved& s = Saved();
  // A call without a matching before is ignored. Otherwise the count drops, and the call that
  // brings it to zero restores.
  if (s.depth == 0 || --s.depth > 0) return;
  platform::TakeBackConsole();
  // The mode is set again only when the screen was in it: a screen that
  // follows the terminal's size takes it at the next wait, as after any
  // resize.
  int columns = 0, rows = 0;
  RequestedScreenSize(columns, rows);
  if (!ScreenFollowsDevice() && columns == s.screen.columns && rows == s.screen.rows) SetTextMode(CurrentTextMode());
  // Colours, cells and cursor follow the mode change, so whatever the reinitialisation did to them
  // is overwritten.
  LoadColorTable(s.colours);
  PutBackScreen(s.screen);
  platform::RestoreCursorState(s.cursor);
  if (s.keyboardHooks) InstallKeyboardHooks();
  if (s.mouseEvents) EnableMouseEvents();
  if (s.mouseVisible) ShowMouse();
  if (s.toneTimer) InstallToneTimer();
  s.screen = platform::TScreenBuffer{};
  platform::UpdateConsole();
}

void PutBackScreen(const platform::TScreenBuffer& saved) {
  platform::TScreenBuffer& real = platform::RealScreen();
  if (real.columns == saved.columns && real.rows == saved.rows) {
    real.cells = saved.cells;
  } else {
    // Copies the overlap from the top left corner, 1-based: an 80x25 copy put into a 94x30 screen
    // fills columns 1..80 of rows 1..25 and leaves the other cells as they are.
    for (int r = 1; r <= std::min(real.rows, saved.rows); ++r)
      for (int c = 1; c <= std::min(real.columns, saved.columns); ++c) real.At(c, r) = saved.At(c, r);
  }
}

void InstallOutsideProgramHooks() {
  BeforeOutsideProgramHook.Set(BeforeOutsideProgram);
  AfterOutsideProgramHook.Set(AfterOutsideProgram);
}

THook<std::string()> OutsideProgramFolderHook{[] { return std::string(); }};
THook<void()> BeforeOutsideProgramHook{[] {}};
THook<void()> AfterOutsideProgramHook{[] {}};
THook<bool(std::string_view, std::string&)> PickFileHook{[](std::string_view, std::string&) { return false; },
                                                         TStandIn{"PickFileHook", "servicetools"}};
THook<std::string()> ExternalScreenSaverSettingHook{[] { return std::string(); }};

TProgramsState ProgramsState;

void ResetProgramsState() {
  // The link flag outlives the reset because the exit procedure stays registered; clearing it
  // would make the next SetExitCommand register RunExitCommand a second time.
  const bool linked = ProgramsState.ExitProcLinked;
  ProgramsState = TProgramsState{};
  ProgramsState.ExitProcLinked = linked;
  OutsideProgramFolderHook.Reset();
  BeforeOutsideProgramHook.Reset();
  AfterOutsideProgramHook.Reset();
  PickFileHook.Reset();
  ExternalScreenSaverSettingHook.Reset();
}

// Quotes toggle and are dropped, so view "my file.txt" gives two words and a"b c"d gives the one
// word ab cd. There is no escape for a quote, an unclosed one runs to the end, and a tab is an
// ordinary character.
std::vector<std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      // A quote opens a word even with nothing inside, so "" yields an empty argument.
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string FindProgram(std::string_view program) {
  if (program.empty()) return {};
  // A name with a folder is tried in that place alone; PATH and the outside-programs folder are
  // not searched.
  if (program.find_first_of("\\/") != std::string_view::npos) {
    for (const std::string& name : NameVariants(program)) {
      const std::string p = NativeName(name);
      if (Runnable(p)) return p;
    }
    return {};
  }
  const char* path = std::getenv("PATH");
  // The built-in list stands in for an unset PATH; one that is set but empty gives no folders.
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  const std::vector<std::string> names = NameVariants(program);
  while (true) {
    const size_t c = rest.find(':');
    // Without a further colon c is npos and substr takes the whole rest, so the last folder is
    // tried before the loop ends.
    const std::string_view dir = rest.substr(0, c);
    if (!dir.empty() && dir[0] == '/') {  // never the current folder
      for (const std::string& name : names) {
        const std::string candidate = std::string(dir) + "/" + name;
        if (Runnable(candidate)) return candidate;
      }
    }
    if (c == std::string_view::npos) break;
    rest.remove_prefix(c + 1);
  }
  std::string folder = OutsideProgramFolderHook();
  if (!folder.empty()) {
    // The join uses a DOS separator because NativeName converts the whole path afterwards.
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    for (const std::string& name : names) {
      const std::string candidate = NativeName(folder + name);
      if (Runnable(candidate)) return candidate;
    }
  }
  return {};
}

uint16_t RunProgram(const std::vector<std::string>& argv) {
  // Cleared first, so a failed start never leaves the code of an earlier program.
  ProgramsState.LastExitCode = -1;
  if (argv.empty()) return platform::deFileNotFound;
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) return platform::deFileNotFound;
  // posix_spawn wants writable char pointers, hence the copy. cargs points into these strings, so
  // args must stay unchanged until the spawn; the closing null ends the vector.
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  cargs.reserve(args.size() + 1);
  for (std::string& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  // Called after the lookup, so a missing program does not disturb the screen. From here on there
  // is no return before the after hook, which keeps the nesting count balanced.
  BeforeOutsideProgramHook();
  if (!ProgramsState.HandOverNotice.empty()) {
    platform::WriteHandedOverLine(ProgramsState.HandOverNotice);
    ProgramsState.HandOverNotice.clear();
  }
  // While the program has the terminal, Ctrl+C and Ctrl+\ are its own: this
  // process ignores them while it waits (as a shell does), the program gets
  // their default action back.
  struct sigaction ignore {
  }, keptInt{}, keptQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Set before the spawn, so there is no moment when Ctrl+C could end this process while the
  // program runs.
  sigaction(SIGINT, &ignore, &keptInt);
  sigaction(SIGQUIT, &ignore, &keptQuit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  // An ignored signal stays ignored across exec; without this list the program could not be
  // stopped with Ctrl+C.
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (!ProgramsState.InputFile.empty())
    posix_spawn_file_actions_addopen(&files, 0, ProgramsState.InputFile.c_str(), O_RDONLY, 0);
  pid_t pid = 0;
  // Takes the resolved path and does no search of its own, while the program sees argv[0] as the
  // caller gave it. The error comes back as the result, not in errno.
  const int err = posix_spawn(&pid, program.c_str(), &files, &attr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  int status = 0;
  if (err == 0) {
    platform::BeforeBlocking();
    // A signal handled during the wait interrupts waitpid, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) break;
    }
  }
  sigaction(SIGINT, &keptInt, nullptr);
  sigaction(SIGQUIT, &keptQuit, nullptr);
  AfterOutsideProgramHook();
  if (err != 0) return platform::DosErrorFromErrno(err);
  // A program ended by a signal gets 128 plus its number, as in shells: signal 15 gives 143. The
  // result is still deNone, since it tells about the start alone.
  if (WIFEXITED(status)) ProgramsState.LastExitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) ProgramsState.LastExitCode = 128 + WTERMSIG(status);
  return platform::deNone;
}

uint16_t RunViaShell(std::string_view command, bool viaShell) {
  std::vector<std::string> argv = SplitCommandWords(command);
  if (argv.empty()) {
    if (!viaShell) return platform::deFileNotFound;
    const char* shell = std::getenv("SHELL");
    // SHELL is used when it holds an absolute path, otherwise /bin/sh.
    argv.push_back(shell != nullptr && shell[0] == '/' ? shell : "/bin/sh");
  }
  return RunProgram(argv);
}

void SetExitCommand(std::vector<std::string> argv) {
  ProgramsState.ExitCommand = std::move(argv);
  // A later call replaces the command but must not register the exit procedure again.
  if (!ProgramsState.ExitProcLinked) {
    ProgramsState.ExitProcLinked = true;
    AddExitProc(RunExitCommand);
  }
}

void RunExitCommand() {
  if (ProgramsState.ExitCommand.empty()) return;
  // The command is taken out before it runs, so a repeated call during or after the run finds
  // nothing to do.
  const std::vector<std::string> argv = std::move(ProgramsState.ExitCommand);
  ProgramsState.ExitCommand.clear();
  RunProgram(argv);
}

// True means the host was found; whether the script ran well has to be read from LastExitCode.
bool RunWindowsScript(std::string_view script) {
  const std::string host = FindProgram("WSCRIPT.EXE");
  if (host.empty()) return false;
  RunProgram({host, std::string(script), "//Nologo"});
  return true;
}

bool ViewDbfFile(std::string_view mask) {
  // Looked up first, so the user is not asked for a file that nothing could show.
  const std::string viewer = FindProgram("DBVIEW.EXE");
  if (viewer.empty()) return false;
  std::string file;
  if (!PickFileHook(mask, file) || !FileExists(file)) return false;
  return RunProgram({viewer, NativeName(file)}) == platform::deNone;
}

// A true result means the saver started, whatever its exit code.
bool RunScreenSaver() {
  const std::vector<std::string> argv = SplitCommandWords(ExternalScreenSaverSettingHook());
  if (argv.empty()) return false;
  return RunProgram(argv) == platform::deNone;
}

}  // namespace orb::ui
