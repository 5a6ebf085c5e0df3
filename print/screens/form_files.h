// The form file manager: every file of one mask (for an "F??" mask the form
// in all its variants), chosen with Enter, copied (F5), edited (F4) and
// deleted (F8) on the exact file. The names stay inside the mask's folder.
// Copying asks for the new name in the dialog " Jméno souboru "
// ("    Originál : ", "       Kopie : ").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

struct TFormFileState {
  // The command whose access right governs editing, copying and deleting.
  int32_t rightsCommand = 0;
};
TFormFileState& FormFileState();
void ResetFormFileState();

// Edits a text file (the full name) in the built-in editor, or in the
// outside editor of the installation's PathExterniEditor.
void EditFormFile(const std::string& fullName);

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
