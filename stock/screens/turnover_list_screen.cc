/*
 * Asks for the conditions of the stock turnover list and starts its printing. The dialog fills one
 * TTurnoverSelection from the defaults and from the choices remembered for the kind of list, lets
 * the user edit it in place and hands it to the print only when accepted. The choice fields go
 * through the toggle and text functions of the stock core, so the values allowed for a kind are
 * decided there and not here.
 */
#include "stock/screens/turnover_list_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "records/shell/install_record.h"
#include "stock/core/item_number_texts.h"
#include "stock/screens/stock_reports_screen.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/status_line.h"

namespace orb::stock {

namespace {

// A choice field 20 wide that shows the text of its value and steps it.
void AddChoice(ui::TEntryScreen& s, std::string_view prompt, int row, uint8_t& value,
               std::function<uint8_t(uint8_t, bool)> step, std::function<std::string(uint8_t)> text) {
  // The field calls the lambda both to show and to change the value: direction 0 only refreshes
  // the text, a positive one steps forward, a negative one back. The step and text functions are
  // captured by value because the field is used after AddChoice has returned.
  ui::AddCustomField(
      s, prompt, row, 7, std::string(20, 'X'), row, 23, 0, 1,
      [step, text](void* v, int, int direction, std::string& shown) {
        auto* b = static_cast<uint8_t*>(v);
        if (direction != 0) *b = step(*b, direction > 0);
        shown = text(*b);
      },
      &value);
}

}  // namespace

// Whatever the caller had in s is discarded at once, so after a false result s holds no usable
// conditions.
bool TurnoverSelectionDialog(TTurnoverSelection& s, uint8_t kind) {
  s = TTurnoverSelection{};
  ShowStockSelectionHint();
  s.Kind = kind;
  s.Title = TurnoverTitle(kind);
  TTurnoverMemory& memory = TurnoverMemory();
  // The memory is indexed by the kind and is used for kinds 0 and 1 only; the same guard protects
  // the writing back below.
  if (kind <= 1) {
    s.Selection = memory.Selection[kind];
    s.SortBy = memory.SortBy[kind];
  }
  FillTurnoverDefaults(s);
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  auto setup = [&s, kind, mask](ui::TEntryScreen& screen, void*, int&, int&) {
    ui::AddStringField(screen, "Období :"_kam, 2, 14, "99-99", 2, 24, 5, 0, ui::ValidatePeriodField, s.PeriodFrom);
    ui::AddStringField(screen, "až"_kam, 2, 30, "99-99", 2, 33, 5, 0, ui::ValidatePeriodField, s.PeriodTo);
    // Field 1 is the end of the period, the second field added; for kind 1 it can be seen but not
    // edited.
    if (kind == 1) ui::SetFieldProtection(screen, 1, true);
    ui::AddStringField(screen, "Sklad :", 3, 15, "99999", 3, 24, 5, 0, nullptr, s.StoreFrom);
    ui::AddStringField(screen, "až"_kam, 3, 30, "99999", 3, 33, 5, 0, nullptr, s.StoreTo);
    ui::AddStringField(screen, "Materiál. skupina :"_kam, 4, 3, "99", 4, 27, 2, 0, nullptr, s.GroupFrom);
    ui::AddStringField(screen, "až"_kam, 4, 30, "99", 4, 33, 2, 0, nullptr, s.GroupTo);
    ui::AddStringField(screen, "SuAu :", 5, 16, "999999", 5, 23, 6, 0, nullptr, s.SuAuFrom);
    ui::AddStringField(screen, "až"_kam, 5, 30, "999999", 5, 33, 6, 0, nullptr, s.SuAuTo);
    ui::AddPictureStringField(screen, "Sklad. položka od :"_kam, 7, 3, mask, 7, 23, int(mask.size()), 0, nullptr,
                              s.ItemFrom);
    ui::AddPictureStringField(screen, "do :", 8, 18, mask, 8, 23, int(mask.size()), 0, nullptr, s.ItemTo);
    AddChoice(
        screen, "Výběr položek :"_kam, 10, s.Selection,
        [kind](uint8_t v, bool forward) { return ToggleTurnoverSelection(kind, v, forward); },
        [kind](uint8_t v) { return TurnoverSelectionText(kind, v); });
    AddChoice(screen, "Třídění podle :"_kam, 11, s.SortBy, ToggleTurnoverSort, TurnoverSortText);
    ui::SetPostEditProc(screen, [&s](ui::TEntryScreen& sc) {
      TurnoverSelectionPostEdit(s);
      ui::ClearMessageLine();
      ui::DrawEntryScreen(sc);
    });
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 47, 16, s.Title);
  // Stored before the result is tested, so the last choices are remembered even when the dialog is
  // cancelled.
  if (kind <= 1) {
    memory.Selection[kind] = s.Selection;
    memory.SortBy[kind] = s.SortBy;
  }
  if (!accepted) return false;
  // Applied once more to the final values, so the print gets them adjusted in the same way as
  // after each edit.
  TurnoverSelectionPostEdit(s);
  return true;
}

void StockTurnoverList(uint8_t kind) {
  TTurnoverSelection s;
  if (!TurnoverSelectionDialog(s, kind)) return;
  PrintStockTurnoverList(s);
}

}  // namespace orb::stock
