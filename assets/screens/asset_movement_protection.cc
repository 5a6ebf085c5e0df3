// The fields of an asset movement document protected by its movement kind.
#include "assets/screens/asset_movement_screens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_movement_kinds.h"
#include "assets/core/depreciation.h"
#include "codelists/core/dimension_texts.h"
#include "assets/screens/asset_movement_form.h"

namespace orb::assets {

using namespace movement_form;

namespace {

// ---- Protection ----------------------------------------------------------------------

const TAssetMovementKind* KindOf(const TAssetMovement& m, TAssetMovementKind& buffer) {
  // Null stands for a kind number without a record; MovementFieldProtected accepts it.
  if (!ReadAssetMovementKind(m.Kind.view())) return nullptr;
  // Copied to the caller's buffer, so a later read of another kind does not change the result.
  buffer = AssetMovementKindRecord();
  return &buffer;
}

}  // namespace

// True means protected. The tests go from strongest to weakest: fields that are always closed,
// conditions of the card and dimensions, then the access flags of the kind.
bool MovementFieldProtected(int n, const TAssetMovementKind* k, const TAssetMovement& m) {
  const TAssetCard a = CardOfBlock(m.After);
  if (n == 3 || n == 10 || n == 13 || n == 29 || n == 38 || n == 0 || n == 1) return true;
  if (n == 36 || n == 45 || n == 57 || n == 58 || n == 59) return true;
  const bool s = Suppressed();
  // Decided by the card's accounting type and Suppressed() alone; the kind has no say.
  if (n == 32) return !(a.MATYPUCTO == amByPlan && !s);
  // For tmSpecial the field goes on to its flag in the switch below.
  if (n == 39 && a.MATYPDANO != tmSpecial) return true;
  // Six dimension fields: n = 47 gives index 1 and flag 85. A dimension not in use is closed even
  // without a kind.
  if (n >= 46 && n <= 51) {
    const int flags[6] = {83, 85, 86, 84, 87, 88};
    if (!codelists::IsDimensionUsed(kDimensionLevels[n - 46])) return true;
    return k != nullptr && !KindFieldFull(*k, flags[n - 46]);
  }
  if (k == nullptr) return false;
  // Anything less than full access protects. Stands after the null test because it dereferences k.
  auto flag = [k](int offset) { return !KindFieldFull(*k, offset); };
  // Flag offset by field number, for example 7 gives 98; -1 marks fields without a flag.
  static constexpr int kHead[15] = {45, 46, 47, 48, 49, 50, 51, 98, 52, 53, -1, 110, 54, -1, 55};
  if (n >= 0 && n <= 14) return kHead[n] >= 0 && flag(kHead[n]);
  const int kind = AssetMovementKindValue(m.Kind.view());
  switch (n) {
    case 15: return flag(94) || s;
    case 16: return flag(61);
    case 17: return flag(95) || s;
    case 18: return flag(62);
    case 19: return flag(111);
    case 20: return flag(63);
    case 21: return flag(65);
    case 22: return flag(97);
    case 23: return flag(96) || s;
    case 24: return flag(66);
    case 25: return flag(67);
    case 26: return flag(68);
    case 27: return flag(69);
    case 28: return flag(70) || s;
    case 30: return flag(71) || s;
    case 31: return flag(102) || s;
    case 33: return flag(73) || s;
    // Kinds 1 to 9 keep this field open whatever the flag or Suppressed() says.
    case 34: return (flag(74) || s) && !(kind >= 1 && kind <= 9);
    case 35: return flag(75) || s;
    case 37: return flag(77);
    case 39: return flag(93);
    case 40: return flag(78);
    case 41: return flag(103);
    case 42: return flag(79);
    case 43: return flag(80);
    case 44: return flag(81);
    case 52: return flag(56);
    case 53: return flag(59);
    case 54: return flag(60);
    case 55: return flag(57);
    case 56: return flag(58);
    case 60: return flag(92);
    case 61: return flag(104);
    case 62: return flag(106);
    case 63: return flag(105);
    case 64: return flag(107);
    case 65: return flag(108);
    case 66: return flag(109);
    default: return false;
  }
}

// Also copies the kind's type into the document; without a kind record the type stays as it was.
void ApplyKindProtection(ui::TEntryScreen& screen, TAssetMovement& m) {
  TAssetMovementKind buffer{};
  const TAssetMovementKind* k = KindOf(m, buffer);
  if (k != nullptr) m.Type = k->Type;
  // Stops at the shorter of the screen and the 67 numbered fields, 0 to 66.
  for (int n = 0; n < int(screen.fieldCount) && n < 67; ++n)
    ui::SetFieldProtection(screen, n, MovementFieldProtected(n, k, m));
}

}  // namespace orb::assets
