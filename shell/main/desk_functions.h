// Desk functions of the main screen: screen dumps to a text file, the desk
// text files (the note sheet, notes, the station's messages, information)
// in the outside editor of the settings or the built-in one, the screen
// capture key, the Ctrl and Alt hint lines with the Alt help window, and the
// actions of the main menu's exit codes 14..27.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "platform/keys.h"

namespace orb::shell {

// Writes the screen rectangle (1-based, corners inclusive) to a text file,
// one line per row with box-drawing characters as plain ASCII, then two
// empty lines; appends unless rewrite is set (and rewrites when appending
// fails), never through a symbolic link. Answers 0 or the DOS error of the
// open or the write.
int DumpScreenArea(std::string file, int left, int top, int right, int bottom, bool rewrite);
int DumpScreenToFile(const std::string& file);  // the whole screen, appended
// A screen row as DumpScreenArea writes it.
std::string DumpRowText(int left, int right, int row);

// Alt+grave and Ctrl+PrtSc: the screen appended to ORB.SCR (or, with the
// picture switch, saved as a picture).
void CaptureScreen();
// The picture of the screen (/G). Default: logs that no picture was saved.
extern THook<void(std::string_view name, uint8_t mode)> SaveScreenPictureHook;

// Opens a text file for editing: the outside editor of PathExterniEditor
// with the file as its argument when it is found, else the built-in editor
// in a window from column 3, row 4 to the screen width and height minus 3
// titled " title ". F2 saves; Esc leaves, asking first when the text changed.
void OpenDeskTextFile(std::string file, std::string title);
// The built-in text editor on a file in a framed window (left, top) ..
// (right, bottom) titled " " + title + " ".
void EditTextFileInWindow(const std::string& file, const std::string& title, int left, int top, int right, int bottom);
// The largest text the built-in editor takes.
inline constexpr size_t kDeskTextMax = 65000;

// Hint lines while Ctrl or Alt is held, and the Alt help window; the current
// screen's own hints come from these hooks (default: none).
extern THook<std::string()> ScreenCtrlHintsHook;
extern THook<std::string()> ScreenAltHintsHook;
std::string CtrlHintText();
std::string AltHintText();
// The idle step: shows or takes down the hint lines and the help window as
// Ctrl and Alt are held or released. CloseHintWindows takes down what shows.
void HintIdleStep();
void CloseHintWindows();
// A terminal never tells a held Ctrl or Alt alone: Shift+F1 shows the Alt
// hint line and the " Alt + klávesa " window, Shift+F2 the Ctrl hint line,
// each until the next key.
constexpr uint16_t kKeyAltHints = platform::KeyShiftF(1), kKeyCtrlHints = platform::KeyShiftF(2);
void ShowHeldKeyHints(bool alt);
// Whether the hints stand shown on their key (they go with the next key).
bool HeldKeyHintsPinned();

// Main-menu exit codes 14..27 (the caller rebuilds the menu afterwards).
void MainMenuExitAction(uint8_t exitCode);
bool InfoPanelShown();
// Key hints of the main menu (with the calendar panel's keys when it shows).
std::string MainMenuHintText();

// Services of other subsystems the exit codes call. Each default gives the
// not-available notice of its module.
extern THook<void()> BrowseHistoryHook;          // history of actions (Tab, Shift/Ctrl+Esc)
extern THook<void()> ShowDiaryHook;              // Alt+D
extern THook<void()> GlobalRegisterBrowserHook;  // Alt+W
// Alt+R: the allowed classes and subject kinds of the code lists filled with
// every value; true when done (the key then reports "Vypnuto omezení
// výběru..."). Default: logs that nothing was changed, false.
extern THook<bool()> ClearSelectionLimitsHook;

// Registers the desk text files as module entries (820, 826, 829).
void RegisterDeskEntries();
void ResetDeskFunctions();

}  // namespace orb::shell
