// The main loop: the menu bar with its pull-downs, the status line and the
// hot keys of the main screen; each chosen command goes to CommandDispatcher.
// RegisterMainLoop stores MainLoop in MainLoopHook at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

void MainLoop();
// Puts the main loop's routines into the shell's hooks (a module init).
void InstallMainLoop();
void RegisterMainLoop();

// Marks the menu for rebuilding and disposes of it; RefreshMainMenu rebuilds
// it (panels, menu, enabling, rights, position) when it is marked.
void RedrawMainMenu();
void RefreshMainMenu();
// Draws the main screen whole at the screen's size as it stands: the panels,
// the menu bar (once the menu is built), the title mark and the status line.
void DrawMainScreenWhole();

// The key reading of the main screen: while no key comes it keeps the status
// line, macros, hint lines, the screen saver, end requests and the messages
// of other stations going; a key that is a global hot key (Alt+X, printers,
// batch files, the diacritics switch, the screen capture) or a desk hot key
// is served and the wait goes on; any other key is returned.
uint16_t MainIdleLoop();
// The status line's step of the idle loop: the clock once a period (or the
// running macro's line, or the memory line).
void StatusLineIdleStep();
// The key of a browse list waiting for its command (the browser's reader
// from the end of the start-up on): the key-reading procedure in force, and
// in the main idle loop the list alone gets the refresh key (Ctrl+X) when
// another station marked or released a record in use; F1 stays the list's.
uint16_t ReadBrowseKey();
// The key of the viewer (its key hook, stored at start-up): the key-reading
// procedure in force, which leaves row 1 (the viewer's ruler) and F1 (its
// help) to the viewer. Before the end of the start-up the keyboard is read.
uint16_t ReadViewerKey();
// The reduced key reading inside desk functions and dialogs of the main
// screen: only the global hot keys, macros and end requests.
uint16_t ReadKeyWithHotKeys();
// One key: an end request first; Alt+Home and Alt+End start and stop a macro
// recording (0); Esc with Shift or Ctrl held becomes FF00h; a key is
// recorded while a recording runs.
uint16_t ReadKeyFiltered();

// Which reading the key readers of the menus, entry screens, pick lists,
// the text editor and the palette editor use.
enum TKeyReading : uint8_t { krMainIdle, krHotKeys, krEndRequest };
void SetIdleHook(TKeyReading reading);
TKeyReading CurrentKeyReading();
// The reduced reading for the life of a desk function, so desk functions
// never nest.
class TDeskFunctionScope {
 public:
  TDeskFunctionScope();
  ~TDeskFunctionScope();
  TDeskFunctionScope(const TDeskFunctionScope&) = delete;
  TDeskFunctionScope& operator=(const TDeskFunctionScope&) = delete;

 private:
  TKeyReading saved_;
};

// An end request of another station: the question with a five-second count
// on screen; yes or no answer, or the count's end closes the program with 0.
void AskEndRequest();
uint16_t EndRequestCountdown();
std::string EndCountdownText(int secondsLeft);
bool HandleGlobalHotKey(uint16_t key);
bool HandleDeskHotKey(uint16_t key);
// Alt+C: a date picked in the calendar typed as "ddmmrr".
void TypePickedDate();
// The Alt+H switch: the waits for a key give the processor up. The waits of
// this build always sleep in the system; the switch is kept for the question.
bool IdleTimeSliceRelease();
// The command number whose access right a hot key needs (0: none).
uint16_t HotKeyCommand(uint16_t key);

// The configured text mode (InsVideoMode) when the current one differs:
// switched to, the screen cleared, the normal cursor.
void ApplyConfiguredTextMode();
// After a change of resolution: the main screen in the configured mode and
// the question whether it suits; no sets mode 1 and applies it again.
void ConfirmScreenMode();

// Logs the chosen menu command; true when it must not run.
bool LogMenuCommand(uint16_t command);
void ReportAccessDenied();
// A command started from elsewhere than the main menu (the user menu) is
// refused as the menu refuses its item: the user's access type 255, or an
// item denied or disabled in the current menu. Shows the refusal; true when
// the command must not run.
bool RefuseMenuCommand(uint16_t command);
// Row 1: date, period and time (a busy macro's status instead).
void ShowStatusLine();
// The program's title without blanks around it (the edition's name in a
// one-module edition). Row 2 shows it with its mark: ShowProgramTitleMark.
std::string ProgramTitleText();
// The computer's and the user's names for the status line of the login
// ("Název počítače : [...]  Uživatel [...]."); "" when the host gives none.
std::string HostNamesText();
void ShowHostNames();

// The batch file a hot key would run ("ALT_F2.BAT"); runs nothing.
extern THook<void(const std::string& batchFile)> RunBatchFileHook;
// The register key Alt_X/DotazPredUkoncenim: Alt+X asks before it ends.
// Default: the register value ("1" asks); asks when the register was not read.
extern THook<bool()> DotazPredUkoncenimHook;
// The batch mode: runs the action file of the command line in place of the
// menu; its result code becomes the program's exit code. Default: logs that
// the file was not run, code 9.
extern THook<int(const std::string& file)> BatchActionRunHook;
// The data backup offered at the end (groups 0, 4 and 5); true when it was
// made. Default: the not-available notice of the service tools, false.
extern THook<bool()> DataBackupHook;
// What follows every command of the main menu (the VAT setting of the
// current period is selected there). Default: nothing.
extern THook<void()> AfterMenuCommandHook;

// Every menu command started is counted in the user menu under its
// description (the submenu's title, ", " and the item's text); the service
// tools store the count. Default: nothing is counted.
extern THook<void(uint16_t command, const std::string& description)> RecordMenuItemUseHook;
// The timed diary check, asked by the main idle loop at most once in five
// seconds while nothing suppresses it; the diary stores it. Default: nothing.
extern THook<void()> TimedDiaryCheckHook;
// Set while a screen is open during which the timed diary check must not
// run (the diary's own lists and calendar, the workers list, the user
// menu); a screen keeps the previous value and puts it back.
bool& DiaryCheckSuppressed();
// The description a command's use is counted under ("" when the menu has
// no item of the command).
std::string MenuItemUseDescription(uint16_t command);

void ResetMainLoop();

}  // namespace orb::shell
