// The entry form of the asset movement documents, shared by its units: the
// form (asset_movement_screens.cc), the field protection by the movement kind
// (asset_movement_protection.cc) and the list (asset_movement_list.cc).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/core/asset_config.h"
#include "assets/core/asset_movements.h"
#include "recfile/file_block.h"

namespace orb::assets::movement_form {

inline TAssetMovementFiles& M() { return AssetMovements(); }
inline TAssetMovement& Doc() { return M().Current; }
inline uint8_t* Bytes(TAssetMovement& m) { return reinterpret_cast<uint8_t*>(&m); }
inline uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
inline const TAssetMovement& DocAt(const uint8_t* r) { return *reinterpret_cast<const TAssetMovement*>(r); }

inline std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

inline bool Suppressed() { return AssetPeriodSettings().SuppressAccountingDepreciation == ynYes; }

inline constexpr int kDimensionLevels[6] = {3, 4, 6, 8, 5, 7};  // fields 46 .. 51

// Whether the document is entered as a copy of another (F5 of the list): a
// copy keeps the inventory number of its model without the checks.
extern bool gCopying;

// The form's variables loaded from a document (LoadForm: the record handed
// by the list).
void LoadFormFrom(const TAssetMovement& m);
void LoadForm(void*, uint8_t* record);
// The save: the checks, the posting rule, the application to the card.
bool SaveDocument(recfile::TRecordFile* table);
// The form in the list's pane or as a dialog.
void OpenMovementForm(recfile::TRecordFile* table, bool pane);
// A new document: cleared, with the form loaded.
void PrepareNewMovement();

}  // namespace orb::assets::movement_form
