// User entry forms: a text file that draws a record's form, with "@"
// identifiers where the fields go and sections that make fields read-only,
// required or ordered. LoadUserEntryForm reads it into an entry screen (the
// module adds a field for each variable named in the drawing);
// EditWithUserForm is the editor around it.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"
#include "common/string_hash.h"

namespace orb::ui {
using namespace orb::common;

using TVariableSet = std::bitset<256>;

struct TUserFormProcs {
  std::function<void(TStringHashTable& table)> fillVariables;
  std::function<void(TEntryScreen& s, int& row, int& column, int variable)> addField;
  std::function<void(TStringHashTable& table)> fillLabels;
  std::function<void(std::string& text, int label)> labelText;
};

// Colours of a form drawing, taken from the dialog colour set of the scheme.
struct TFormDrawColors {
  uint8_t text = 0x70, brackets = 0x71, frame = 0x70, doubleLine = 0x78, block = 0x7F;
  uint8_t markup[8] = {0x74, 0x71, 0x72, 0x73, 0x75, 0x76, 0x7E, 0x7F};
};
TFormDrawColors FormDrawColorsOfScheme(TColorScheme scheme);
// Draws one line of the drawing at (1, row) of the output screen.
void DrawFormLine(std::string_view text, int row, const TFormDrawColors& colours);

bool LoadUserEntryForm(TColorScheme scheme, std::string_view fileName, bool reportMissing, int extraRows,
                       std::string_view directory, uint16_t& formNumber, TEntryScreen& s, TVariableSet& readOnly,
                       TVariableSet& required, const TVariableSet& forbidden, TVariableSet& used,
                       const TUserFormProcs& procs);
// The order list of the last load (field numbers, 255 none).
std::vector<uint8_t>& UserFormOrder();
void ApplyFieldOrder(TEntryScreen& s);

// The chooser of form files (the printing tools' PickFormAndPrint): true
// with the chosen name. Default: nothing is chosen, the log says so.
extern THook<bool(std::string_view mask, std::string& name)> PickFormHook;
// The notice that form files belong in the forms folder. Default: a warning.
extern THook<void()> ShowMissingFormHook;

bool EditWithUserForm(std::string& formName, std::string_view defaultMask, std::string_view directory,
                      TEntryScreenProc preEdit, TEntryScreenProc postEdit, TVariableSet& used,
                      const TVariableSet& forbidden, const TUserFormProcs& procs, TColorScheme scheme = 0,
                      std::string_view buttonText = "Opravit", std::string_view title = " Oprava ");

}  // namespace orb::ui
