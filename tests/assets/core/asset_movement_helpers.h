// The kinds and documents the tests over the asset movements build: a kind
// of a type with its default access flags, and a new document of a kind
// whose after image is a card.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "recfile/record_ops.h"

namespace orb::assets::test {

inline void AddMovementKind(std::string_view number, uint8_t type) {
  TAssetMovementKind k{};
  k.Version = kMovementKindVersion;
  k.Number = number;
  k.Name = "Druh";
  k.Type = type;
  NormalizeAssetMovementKind(k);
  SetDefaultFieldAccess(k);
  ASSERT_TRUE(recfile::AddRecordWithKeys(AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)));
}

inline TAssetMovement MovementDocument(std::string_view kind, std::string_view number, const TAssetCard& after) {
  TAssetMovement m{};
  ClearAssetMovement(m);
  m.Kind = kind;
  m.Number = number;
  m.Type = AssetMovementKindType(kind);
  BlockOfCard(after, m.After);
  NormalizeAssetMovement(m, m.After);
  return m;
}

}  // namespace orb::assets::test
