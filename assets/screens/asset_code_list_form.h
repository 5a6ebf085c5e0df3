// The forms of the assets' code lists, shared by their units: the lists
// (asset_code_list_screens.cc), the land register's parcels
// (asset_land_parcel_screens.cc) and the classification code's check
// (asset_classification_check.cc).
#pragma once
#include <string_view>

#include "assets/core/asset_code_lists.h"
#include "codelists/screens/code_list_browse.h"
#include "recfile/record_file.h"
#include "records/shell/install_record.h"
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

// A user below level 2 only looks at the groups: while the list is browsed
// or a group field is checked against it, its access is read only, so no
// new group is offered.
class TGroupsLookOnly {
 public:
  explicit TGroupsLookOnly(Id id)
      : file_(id == Id::TaxGroups && shell::InstallationRecord().UserLevel < 2 ? L(id).File : nullptr) {
    if (file_ == nullptr) return;
    kept_ = file_->AccessArea;
    file_->AccessArea = uint16_t(int16_t(-3));
  }
  ~TGroupsLookOnly() {
    if (file_ != nullptr) file_->AccessArea = kept_;
  }
  TGroupsLookOnly(const TGroupsLookOnly&) = delete;
  TGroupsLookOnly& operator=(const TGroupsLookOnly&) = delete;

 private:
  recfile::TRecordFile* file_;
  uint16_t kept_ = 0;
};

}  // namespace orb::assets::code_list_form
