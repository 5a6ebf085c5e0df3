/*
 * Runs the period-processing commands of the asset module and draws the table of processing and
 * closing stamps month by month. The table is computed rather than stored: a line number becomes a
 * period counted from a January ten years back, and the stamps are looked up for that period.
 * Confirming the table can rewrite the module's configured period.
 */
#include "assets/screens/asset_processing_screens.h"

#include <cstdio>
#include <string>

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_posting.h"
#include "assets/core/asset_state.h"
#include "assets/core/asset_year_opening.h"
#include "base/kamenicky.h"
#include "closing/core/closing_marks.h"
#include "closing/core/link_export.h"
#include "closing/core/period_closing.h"
#include "common/periods.h"
#include "platform/console.h"
#include "records/shell/folders.h"
#include "shell/main/menu_tree.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::assets {

namespace {

constexpr int kStateLines = 240;

// With a current period in 2005 this gives "01-95"; the remainder keeps the year at two digits
// across a century.
std::string FirstStatePeriod() {
  const int year = common::YearOfPeriod(shell::Naming().UcetniObdobi) - 10;
  char text[16];
  std::snprintf(text, sizeof text, "01-%02d", year % 100);
  return text;
}

}  // namespace

std::string AssetProcessingStatePeriod(int line) { return common::AddMonthsToPeriod(FirstStatePeriod(), line - 1); }

std::string AssetProcessingStateLine(int line) {
  const std::string p = AssetProcessingStatePeriod(line);
  return "  " + common::PeriodWithCentury(p) + "  " + AssetUpdateStampOf(p) + "   " + AssetClosingStampOf(p);
}

void ShowAssetProcessingState() {
  const std::string current = shell::Naming().UcetniObdobi;
  const int currentYear = common::YearOfPeriod(current);
  std::string remembered;
  ui::TPickList p;
  p.items = kStateLines;
  // The list opens with January of the current year at the top.
  p.firstRow = 121;
  // For a current period in March the cursor starts on 121 + 3 - 1 = 123.
  p.choice = 121 + common::PeriodMonth(current) - 1;
  p.line = [&](int row) {
    ui::TPickItem item;
    const std::string period = AssetProcessingStatePeriod(row);
    item.text = AssetProcessingStateLine(row);
    // Written as a side effect of building lines and read after the list returns; it stays empty
    // when no line built had a closing stamp, and the configuration is then left alone.
    if (AssetClosingStampOf(period) != kBlankStampPicture) remembered = period;
    item.alternate = common::YearOfPeriod(period) != currentYear;
    return item;
  };
  if (ui::RunStateWindowPickList(p, " Stav zpracování "_kam, "   Účetní  Zpracování            Uzávěrka       "_kam,
                                 "   období  datum      čas        datum      čas "_kam,
                                 "\x01"
                                 "ESC\x02-Zpět \x01"
                                 "ENTER\x02-Nastavení aktuálního období"_kam) &&
      !remembered.empty()) {
    AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(common::NextPeriod(remembered, 12)));
    WriteAssetConfiguration();
  }
}

bool AssetProcessingCommand(uint16_t command) {
  switch (command) {
    case 216: CloseAssetPeriod(false); break;
    case 217: {
      TClosingStamp stamp{};
      CancelAssetClosingFlag(1, false, stamp);
      break;
    }
    case 218: ShowAssetProcessingState(); break;
    case 219: OpenNewAssetYear(); break;
    case 228:
    case 229:
    case 230:
      // The export runs only after the processing reports success; commands 228 to 230 add 0 to 2
      // to the export number.
      if (AssetDataProcessing(false, true, false, false))
        closing::ExportLinkFiles(closing::lxsFixedAssets * 3 + (command - 228));
      break;
    case 244: RecalculateAssetsFromPeriod(); break;
    default: return false;
  }
  // Reached after each handled command, even one that was declined.
  shell::EnableMenuCommands();
  return true;
}

void StoreAssetProcessingHooks() {
  AskAssetPeriodHook.Set(
      [](std::string& period, std::string_view title) { return ui::AskPeriodWithCheck(period, title); });
}

}  // namespace orb::assets
