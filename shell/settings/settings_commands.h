// The settings commands (496..804 of the settings menus): switches inverted
// in place, choices among a few values, short entries edited on the line of
// the menu item, form files, folders and the small settings dialogs.
//
// SettingsCommand answers whether it knew the number. Each switch and choice
// changes exactly its byte of the installation record; the switches of
// ToggleSetting re-enable the menu commands, apply the record and save it at
// once, the plain inversions are kept until the normal end of the program
// saves the record, and a few inversions save at once.
//
// The settings that name outside programs (the screen saver 517 and the
// external editor 783; the archiver settings 628) are changed only by a user
// with the administrator right (or after the administrator password); the
// programs they name are always started with an argument vector
// (shell/outside_programs.h), never through a shell.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/kit/kit_menu.h"

namespace orb::shell {

// What an entry-line editor edits: the field of the installation record at
// offset, in place, with its picture and the range it must keep to (the
// validation's range, InstallVariableBounds, wherever the field has one).
enum TSettingEditorKind : uint8_t {
  sekByte,       // EditByteSetting
  sekWord,       // EditWordSetting
  sekNumeric,    // EditNumericSetting (six-byte real)
  sekDate,       // EditDateSetting (day number)
  sekText,       // EditTextSetting (TStr of length `length`)
  sekCharacter,  // EditCharacterSetting (one byte between min and max)
};
struct TSettingEdit {
  uint16_t command = 0;
  TSettingEditorKind kind = sekByte;
  uint16_t offset = 0;  // of the field in the installation record
  std::string picture;
  double min = 0, max = 0;
  uint8_t length = 0;  // sekText: the TStr's capacity
};
// The entry-line editor. True when the edit was confirmed; the value is then
// in the record. Default: EntryLineEditor.
extern THook<bool(const TSettingEdit& edit)> EditSettingHook;
// One field in a small window in the middle of the screen, titled with the
// command number; Esc keeps the value. Out-of-range values cannot be
// confirmed. A character goes to EditCharacterSettingHook.
bool EntryLineEditor(const TSettingEdit& edit);
// The same on the line of the item in the menu given (nullptr: the box).
bool EntryLineEditor(ui::TMenu* menu, const TSettingEdit& edit);
// The entry of one character (sekCharacter) on the line of the command's
// item in the main menu, with the character table on F3 (EditCharacterSetting,
// shell/settings/settings_dialogs.h): ceConfirmed after it saved the installation
// files, ceFromTable for a character kept in memory until the normal end,
// ceLeft when nothing was taken.
extern THook<uint8_t(const TSettingEdit& edit)> EditCharacterSettingHook;

// The choice of a form file of the forms folder (ManageFormFiles, mode 1):
// mask, current name -> chosen name. Default: stand-in, nothing chosen.
extern THook<bool(std::string_view mask, std::string& name)> ChooseFormFileHook;

// A dialog or action of another unit that a settings command opens, by
// command number (506..510, 515, 518, 520, 523, 524, 628, 667, 689, 691,
// 692, 706, 754, 758..760, 773, 775, 782, 401, 402, 424, ...). Default: the
// stand-in's log line. True when the dialog took a value.
extern THook<bool(uint16_t command)> SettingsDialogHook;

// The entry point of the settings commands.
bool SettingsCommand(uint16_t command);

// Inverts a switch byte, re-enables the menu commands, applies and saves the
// installation record.
void ToggleSetting(uint8_t& flag);
// Re-renders the setting values shown beside the menu items.
void RefreshMenuValues();
// Command 766: the speaker sounds the signal tone of the settings, VyskaT
// hertz for DelkaT milliseconds.
void SoundSignalSample();

// Command 759: the login of another user; on success the menu is redrawn,
// the user-environment file reopened and a named user (not the
// administrator) becomes the issuer "Vystavil".
void ChangeCurrentUser();

// True when the current user may change a setting that names an outside
// program: the administrator, or anyone after the administrator password.
// A refusal is shown.
bool MayChangeOutsideProgramSetting();

// Stores SettingsCommand into the dispatcher's settings fallback.
void RegisterSettingsCommands();

// The printer commands of the dispatcher: 501 the page length, 502 the
// output choice (applied only when confirmed), 503 the output settings.
bool PrinterSettingsCommand(uint16_t command);

// Everything of the settings shell at once, for the start-up: the settings
// commands and dialogs, the printer commands, the unit selection (777), the
// phrase book (806 and "TypePhrase"), the new-version commands (485, 486),
// the print outputs' names and the printer names file.
void RegisterSettingsShell();

}  // namespace orb::shell
