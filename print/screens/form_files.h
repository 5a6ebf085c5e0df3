// The form file manager: every file of one mask (for an "F??" mask the form
// in all its variants), chosen with Enter, copied (F5), edited (F4) and
// deleted (F8) on the exact file. The names stay inside the mask's folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::print {

struct TFormFileHooks {
  THook<uint16_t()> Key;
  // The copy dialog: proposes a new name for the original; false for Esc.
  THook<bool(std::string_view original, std::string& newName)> CopyName;
  // Edits a text file (the full name) in the built-in or the outside editor.
  THook<void(const std::string& fullName)> EditFile;
  // The command whose access right governs editing, copying and deleting.
  int32_t rightsCommand = 0;
  TFormFileHooks();
};
TFormFileHooks& FormFileHooks();
void ResetFormFileHooks();

// The files of the mask in list order: sorted by name, for an "F??" mask
// grouped by variant letter (the mask's own letter first, then FUSHDEIWXYZ).
std::vector<std::string> ListFormFiles(std::string_view mask);

// The manager; name is made current and on return holds the current entry.
// True only after Enter. Editable switches F4 and F5 on.
bool ManageFormFiles(std::string_view mask, std::string_view title, std::string& name, bool editable);
// The preview colour of a file line (0 the preview's own colour): 8 a line
// with "^28" but no "***", 9 with "--- ", 10 "=== ", 11 "*** ", 12 "[!]";
// the last rule that matches wins.
int PreviewLineColour(std::string_view line);
// The two-digit number of the chosen file's extension; 0 after Esc or when
// the characters are no number.
int PickForm(std::string_view mask, std::string_view title);

// The command "Formuláře": every file of the forms folder, the current one
// kept in SelFileFrm; its own access right governs the changes.
inline constexpr int32_t kManageFormsCommand = 818;
void ManageFormsFolder();

// Installs the manager as the settings' choice of a form or printer file
// and as the command "Formuláře".
void InstallFormFiles();

}  // namespace orb::print
