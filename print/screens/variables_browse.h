// The screens of the variables files: the shared browse of a file with its
// entry form, the selection of a variable for a reference and the entry
// form on one variable, and the menu commands 675 (distribution file) and
// 430 (user file).
#pragma once
#include <string>
#include <string_view>

#include "print/core/variables_file.h"
#include "recfile/record_file.h"

namespace orb::print {

// The list line and the column header by the current key (1 key, 2
// description, 3 value).
std::string VariableListLine(const TVariableRecord& r, int key);
std::string VariableColumnHeader(int key);
// " Vybráno : " + the count padded to 4 + " vět" and a blank; empty while
// the count is not above 0.
std::string VariableSelectionText(int32_t count);

// The browse of a file at columns 2..78, rows 3..20: the browse result, 0
// when a record was chosen in select mode (then in VariablesFiles().Edited).
int BrowseVariables(recfile::TRecordFile* file, bool selectMode);
// Menu commands 675 (which 0) and 430 (which 1): opens the files first when
// openAndClose, browses the chosen file, closes them again.
void EditVariablesFile(int which, bool openAndClose);
// A reference picked from the distribution file (kind 0, "&" + key) or the
// user file (kind 1, "@&" + key), the browse positioned at the start name;
// empty when nothing was chosen.
std::string PickVariableReference(int kind, std::string_view startName);
// The entry form on the variable with the key (a new one when missing); the
// prefix and the key when a new record was saved, else empty.
std::string EditVariableByKey(int kind, std::string_view name);

// Whether the key field of the entry form is protected: in the
// foreign-language mode for every user level but the highest (expert, 3).
bool VariableKeyFieldProtected(bool foreignLanguageMode, int userLevel);

// Stores the search text of the browse's text filter into VariablesSources().
void InstallVariablesScreens();

}  // namespace orb::print
