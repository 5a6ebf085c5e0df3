/*
 * Carries out the period commands by passing the work to the period-processing and card-file
 * routines. The state window reads the list of periods once, shows it as a pick list and, after a
 * confirmed choice, stores a new current period in the shared configuration. Recalculation and the
 * rebuild of the card file are separate steps, and only the first depends on the user's answer.
 */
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
  const std::vector<std::string> periods = SmallAssetProcessingPeriods();
  const std::string current = shell::Naming().UcetniObdobi;
  int at = 1;
  // Rows count from 1, so a match at index 2 opens the window on row 3. If the accounting period
  // is not in the list, row 1 stays selected.
  for (size_t i = 0; i < periods.size(); ++i)
    if (periods[i] == current) at = int(i) + 1;
  ui::TPickList p;
  p.items = int(periods.size());
  p.choice = at;
  p.firstRow = at;
  p.line = [&](int row) {
    ui::TPickItem item;
    bool closed = false;
    item.text = SmallAssetProcessingStateRow(periods[size_t(row - 1)], closed);
    return item;
  };
  if (ui::RunStateWindowPickList(p, " Stav zpracování "_kam, "   Účetní  Zpracování            Uzávěrka       "_kam,
                                 "   období  datum      čas        datum      čas "_kam,
                                 "\x01"
                                 "ESC\x02-Zpět  \x01"
                                 "ENTER\x02-Nastavení aktuálního období"_kam)) {
    // The new period is worked out from the whole list, not from the highlighted row. An empty
    // result leaves the configuration unchanged and unsaved.
    const std::string next = SmallAssetPeriodAfterLastClosed(periods);
    if (!next.empty()) {
      SmallAssetConfig().Period = common::PeriodNumber(next);
      SaveSmallAssetConfig();
    }
  }
}

void CloseSmallAssetPeriodCommand() { CloseSmallAssetPeriod(false); }

void CancelSmallAssetClosingCommand() {
  TSmallAssetClosingCount count;
  CancelSmallAssetClosingFlag(1, false, count);
}

void RecalculateFromPeriodCommand() {
  // Answering no skips only the recalculation; the card file is still rebuilt if it opens.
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
