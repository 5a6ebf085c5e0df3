// The forms of the assets' code lists, shared by their units: the lists
// (asset_code_list_screens.cc), the land register's parcels
// (asset_land_parcel_screens.cc) and the classification code's check
// (asset_classification_check.cc).
#pragma once
#include <string_view>

#include "assets/core/asset_code_lists.h"
#include "codelists/screens/code_list_browse.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/record_form.h"

namespace orb::assets::code_list_form {

using Id = TAssetListId;

inline TAssetListState& L(Id id) { return AssetList(id); }
inline void Hint(ui::TEntryScreen& sc, std::string_view text) { codelists::ShowListFieldHint(sc, text); }

// The form's texts loaded from the current record.
void LoadTexts(Id id);
// A new record: zeroed, the next free code (the groups: the next free
// number text; the classification: none), update mode new.
void NewRecord(Id id);
// The list's form procedure.
ui::TFormProc FormProcOf(Id id);

}  // namespace orb::assets::code_list_form
