#include "smallassets/screens/small_asset_period_screens.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "records/shell/folders.h"
#include "recfile/header_check.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_tables.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::smallassets {

void SmallAssetProcessingState() {
  const ui::TColorSets& colors = ui::ColorSets();
  ui::TWindow* w = ui::MakeWindow(13, 3, 68, 22, true, true, true, colors.PickColors[0], colors.PickColors[1],
                                  colors.PickColors[2], " Stav zpracování "_kam);
  if (!w || !ui::DisplayWindow(w)) {
    ui::DisposeWindow(w);
    return;
  }
  ui::WriteInWindow(1, 1, "   Účetní  Zpracování            Uzávěrka       "_kam, colors.PickColors[0]);
  ui::WriteInWindow(1, 2, "   období  datum      čas        datum      čas "_kam, colors.PickColors[0]);
  ui::ShowKeyHints(
      "\x01"
      "ESC\x02-Zpět  \x01"
      "ENTER\x02-Nastavení aktuálního období"_kam);
  const std::vector<std::string> periods = SmallAssetProcessingPeriods();
  const std::string current = shell::Naming().UcetniObdobi;
  int at = 1;
  for (size_t i = 0; i < periods.size(); ++i)
    if (periods[i] == current) at = int(i) + 1;
  ui::TPickList p;
  p.left = 14;
  p.top = 6;
  p.right = 67;
  p.bottom = 21;
  p.framed = false;
  p.colors = colors.PickColors;
  p.items = int(periods.size());
  p.choice = at;
  p.firstRow = at;
  p.line = [&](int row) {
    ui::TPickItem item;
    bool closed = false;
    item.text = SmallAssetProcessingStateRow(periods[size_t(row - 1)], closed);
    return item;
  };
  if (ui::RunPickList(p) && p.command == ui::pkSelect) {
    const std::string next = SmallAssetPeriodAfterLastClosed(periods);
    if (!next.empty()) {
      SmallAssetConfig().Period = common::PeriodNumber(next);
      SaveSmallAssetConfig();
    }
  }
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
}

void CloseSmallAssetPeriodCommand() { CloseSmallAssetPeriod(false); }

void CancelSmallAssetClosingCommand() {
  TSmallAssetClosingCount count;
  CancelSmallAssetClosingFlag(1, false, count);
}

void RecalculateFromPeriodCommand() {
  if (QuestionHook(std::string("Provést i přepočet stavu ?"_kam))) RecalculateSmallAssetsFromPeriod();
  if (!OpenSmallAssetCards(false, true, false)) return;
  recfile::RebuildOpenTable(SmallAssetCards().File);
  CloseSmallAssetCards();
}

void InstallSmallAssetPeriodScreens() {
  SmallAssetPeriodHooks().AskPeriod.Set(
      [](std::string& period, std::string_view title) { return ui::AskPeriodWithCheck(period, title); });
}

}  // namespace orb::smallassets
