#include "assets/screens/asset_movement_screens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_entry.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_form_fields.h"
#include "assets/screens/asset_movement_kind_screens.h"
#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/group_totals.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/table_passes.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"
#include "assets/screens/asset_movement_form.h"

namespace orb::assets {

using namespace movement_form;

namespace {

// ---- Protection ----------------------------------------------------------------------

const TAssetMovementKind* KindOf(const TAssetMovement& m, TAssetMovementKind& buffer) {
  if (!ReadAssetMovementKind(m.Kind.view())) return nullptr;
  buffer = AssetMovementKindRecord();
  return &buffer;
}

}  // namespace

bool MovementFieldProtected(int n, const TAssetMovementKind* k, const TAssetMovement& m) {
  const TAssetCard a = CardOfBlock(m.After);
  if (n == 3 || n == 10 || n == 13 || n == 29 || n == 38 || n == 0 || n == 1) return true;
  if (n == 36 || n == 45 || n == 57 || n == 58 || n == 59) return true;
  const bool s = Suppressed();
  if (n == 32) return !(a.MATYPUCTO == amByPlan && !s);
  if (n == 39 && a.MATYPDANO != tmSpecial) return true;
  if (n >= 46 && n <= 51) {
    const int flags[6] = {83, 85, 86, 84, 87, 88};
    if (!codelists::IsDimensionUsed(kDimensionLevels[n - 46])) return true;
    return k != nullptr && !KindFieldFull(*k, flags[n - 46]);
  }
  if (k == nullptr) return false;
  auto flag = [k](int offset) { return !KindFieldFull(*k, offset); };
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

void ApplyKindProtection(ui::TEntryScreen& screen, TAssetMovement& m) {
  TAssetMovementKind buffer{};
  const TAssetMovementKind* k = KindOf(m, buffer);
  if (k != nullptr) m.Type = k->Type;
  for (int n = 0; n < int(screen.fieldCount) && n < 67; ++n)
    ui::SetFieldProtection(screen, n, MovementFieldProtected(n, k, m));
}

}  // namespace orb::assets
