// The asset cards' list and form, shared by their units: the cards
// (asset_card_screens.cc) and the card view with its history
// (asset_card_view.cc).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/core/asset_state.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::assets::card_form {

inline TAssetStateFiles& S() { return AssetState(); }
inline TAssetCard& Card() { return S().Current; }
inline uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
inline const TAssetCard& CardAt(const uint8_t* r) { return *reinterpret_cast<const TAssetCard*>(r); }

inline std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

// The module's part of the hint line while Ctrl is held: Ctrl+F7 and what it does.
std::string CtrlF7Hint(std::string_view text);
// The cards' list: the order's menu (F7), the search form and key by the order.
void SortMenu(recfile::TRecordFile* table);
void SearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table);
void SearchKey(std::string& key, int, recfile::TRecordFile* table);
// The box telling where a new card is made (the list is empty).
void EmptyStateNotice();

}  // namespace orb::assets::card_form
