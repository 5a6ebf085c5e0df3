/*
 * Runs one VAT-return command over a range of periods, either processing the returns or cancelling
 * their marks, and reports the result. ProcessVatReturn first makes sure the settings exist, then
 * has the default range edited in the dialog of AskVatProcessingRange and hands it to
 * RunVatProcessing. Leaving the settings or the dialog ends the command before anything is
 * processed.
 */
#include "vat/screens/vat_processing_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "platform/console.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "vat/core/vat_return_settings.h"
#include "vat/screens/vat_return_screens.h"

namespace orb::vat {

bool AskVatProcessingRange(TVatGeneration g, uint8_t mode, TVatProcessingRange& range) {
  const bool withCheck = g == TVatGeneration::Dph2 && mode == 0;
  const bool fixed = common::IsEuEntryYear(common::PeriodSettings.ucetniObdobi);
  // The dialog edits a copy, so leaving it without OK keeps the caller's range as it was.
  TVatProcessingRange v = range;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Za období :"_kam, 2, 3, "99-99", 2, 15, 5, 0, ui::ValidatePeriodField, v.from);
    ui::AddStringField(s, "až"_kam, 2, 22, "99-99", 2, 25, 5, 0, ui::ValidatePeriodField, v.to);
    // When IsEuEntryYear holds for the accounting period, both bounds stay as preset and are shown
    // for information.
    ui::SetFieldProtection(s, 0, fixed);
    ui::SetFieldProtection(s, 1, fixed);
    column = 3;
    row = 4;
    if (withCheck) ui::AddCheckBoxField(s, "Kontrola přiznání na sestavy"_kam, column, row, v.check);
    // Normalizing may change either bound, whichever was typed, so both period fields are redrawn.
    s.postEdit = [&v](ui::TEntryScreen& sc) {
      NormalizeVatProcessingRange(v);
      ui::RedrawField(sc, 0);
      ui::RedrawField(sc, 1);
    };
    row += 1;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  const int width = g == TVatGeneration::Pdph ? 40 : 42;
  const int height = withCheck ? 9 : 7;
  if (!ui::RunDialog(nullptr, setup, bar, width, height, VatProcessingTitle(mode))) return false;
  NormalizeVatProcessingRange(v);
  range = v;
  return true;
}

void ProcessVatReturn(TVatGeneration g, uint8_t mode) {
  if (!EnsureVatReturnSettings(g)) return;
  TVatProcessingRange range = DefaultVatProcessingRange();
  if (!AskVatProcessingRange(g, mode, range)) return;
  const TVatProcessingOutcome outcome = RunVatProcessing(g, mode, range);
  // The annual settlement ends with the bell.
  const TVatReturnSettings* s = CurrentVatReturnSettings();
  if (mode == 0 && s != nullptr && s->SoucetPriz) platform::ConsoleBell();
  ReportHook(BoxedLineHook("Přiznání k DPH"_kam) + VatProcessingResultText(g, mode, range, outcome));
}

}  // namespace orb::vat
