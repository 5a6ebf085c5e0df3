// The form chooser "Zásobník formulářů": lists the forms of one mask, lets
// the user mark one or several, edit, copy, archive (subfolder "STK") and
// remove them (into subfolder "DEL" under a free number), or switch to a
// group of forms, and returns the chosen names. It remembers per mask the
// last used form and the last opened group in FORMULAR.INI.
//
// Editing, copying, moving and deleting forms first check the access right
// of the command that runs the chooser (PrintChoice().RightsCommand).
// Moves and deletes act on the one exact file of the list entry, never on a
// mask. F4 edits a form in the form text editor; copies and moves ask the
// new name in the dialog " Jméno souboru ".
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/core/form_file_names.h"
#include "print/core/form_interp.h"

namespace orb::print {

enum TChooserMode : uint8_t { cmEntry = 0, cmPrint = 1, cmCompute = 2, cmSettings = 3, cmAction = 4 };

struct TFormChooserItem {
  bool mark = false;
  bool highlight = false;  // the title began with "%"
  bool fixed = false;      // cannot be marked
  std::string fileName;    // upper case, at most 12
  std::string sortName;    // extension + name part
  std::string title;       // at most 80
  std::string groupMask;   // "@MASKA=" of line 2
  uint8_t kind = 1;        // 1 form, 0 separator above, 2 separator below
};
using TChooserListProc = std::function<void(std::vector<TFormChooserItem>&)>;

// The chooser. On success forms holds the chosen names, ChosenFormName the
// last, and in the modes "tisk" and "akce" FormVariantLetter its
// extension's first letter.
bool FormChooser(std::string_view mask, TFormList& forms, bool archive, TChooserMode mode,
                 const TChooserListProc& listProc);
void ShowMissingFormMessage();

// Line 1 and 2 of a form file as a chooser item (the marks of the title,
// the group mask); the separator items are added by the caller.
TFormChooserItem ParseChooserItem(std::string_view fileName, std::string_view line1, std::string_view line2,
                                  uint8_t& separator);
// The items of a mask, sorted (the list procedure runs before the sort).
std::vector<TFormChooserItem> ReadChooserItems(std::string_view folder, std::string_view pattern, TChooserMode mode,
                                               const TChooserListProc& listProc);
// The access right of the command for a form file: kind 0 deleting and
// moving (full access), 1 editing, 2 copying; refused with the report.
bool FormFileRightAllowed(int32_t command, int kind);
// A mask's folder (empty for none) and its file pattern, and a folder
// joined with a name.
void SplitFormMask(std::string_view mask, std::string& folder, std::string& pattern);
std::string JoinFormPath(const std::string& folder, std::string_view name);
// The dialog " Jméno souboru ": the original protected, the new name
// (picture "!!!!!!!!.!!!") edited; false for Esc or an empty name.
bool AskFileCopyName(std::string_view source, std::string& newName, std::string_view originalLabel,
                     std::string_view copyLabel);

bool IsProtectedFormName(std::string_view name);
bool IsUserFormName(std::string_view name);
// The free name in the DEL folder: "F" + two digits above the form's own.
std::string FindFreeFormNumber(std::string_view delFolder, std::string_view fileName, bool& free);

// The full name of FORMULAR.INI (the settings folder's).
std::string FormularIniName();

// PickFormHook and ShowMissingFormHook of the entry forms, the form
// folders of the forms, the copies and the register switches.
void InstallPrintForms();

}  // namespace orb::print
