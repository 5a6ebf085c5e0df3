/*
 * Asks for the posting key of an automatic posting, remembers it per caller in an INI file, and
 * edits two groups of switches of the installation record. One table of key parts drives loading,
 * saving and the key dialog, so the three agree on which parts exist and under which names they
 * are kept. Each dialog edits local copies, and the caller's key or the installation record is
 * changed after confirmation. The installation record is shared state: its mandatory switches
 * decide which key parts and which plan boxes are offered.
 */
#include "ledger/screens/result_statement_settings.h"

#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "ledger/core/ledger_report_run.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/message_boxes.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// One part of the key: its mandatory switch, dimension level, width, field
// column, check and the INI key it is remembered under.
struct TKeyPartField {
  // Pointers to members let one loop read the switch of the shared record and the matching string
  // of any key object, here and in part.
  uint8_t shell::TInstallationRecord::*mandatory;
  int dimension;
  int width;
  int column;
  ui::TFieldValidateProc validate;
  const char* iniKey;
  std::string TPostingKey::*part;
};

// The order of the rows is the order on screen. Column plus width is 24 in every row (19 + 5, 20 +
// 4, 18 + 6), so the fields end at the same right edge. Changing an iniKey makes values stored
// under the old name unreachable, and that part then loads as "0".
const TKeyPartField kKeyFields[] = {
    {&shell::TInstallationRecord::PovinyStred, 3, 5, 19, codelists::ValidateCostCentreCode, "Stred",
     &TPostingKey::stred},
    {&shell::TInstallationRecord::PovinyVykon, 4, 4, 20, codelists::ValidateLinkedPerformanceCode, "Vykon",
     &TPostingKey::vykon},
    {&shell::TInstallationRecord::PovinyZakaz, 5, 4, 20, codelists::ValidateOrderCode, "Zakaz", &TPostingKey::zakaz},
    {&shell::TInstallationRecord::PovinyStroj, 6, 4, 20, codelists::ValidateMachineCode, "Stroj", &TPostingKey::stroj},
    {&shell::TInstallationRecord::PovinyPozem, 7, 5, 19, codelists::ValidatePlotCode, "Pozem", &TPostingKey::pozem},
    {&shell::TInstallationRecord::PovinyOJ2, 8, 6, 18, codelists::ValidateOj2Code, "OJ2", &TPostingKey::oj2},
};

bool Mandatory(const TKeyPartField& f) { return Ins().*f.mandatory != 0; }

}  // namespace

// Names shorter than eight characters are kept whole; "LEDGERPOST" becomes "LEDGERPO.INI". Callers
// whose names agree in the first eight characters share one file and are told apart by their
// section.
std::string PostingKeyFileName(std::string_view fileName) {
  return shell::GetIniFolder() + std::string(fileName.substr(0, 8)) + ".INI";
}

void LoadPostingKey(std::string_view section, std::string_view fileName, TPostingKey& key) {
  common::TIniFile ini;
  common::LoadIniFile(ini, PostingKeyFileName(fileName));
  // A part with no stored value starts as "0", so a first run gives a complete key rather than
  // leftovers of the caller's.
  for (const TKeyPartField& f : kKeyFields) key.*f.part = common::ReadIniValue(ini, section, f.iniKey, "0");
  NormalizePostingKey(key);
}

void SavePostingKey(std::string_view section, std::string_view fileName, const TPostingKey& given) {
  TPostingKey key = given;
  NormalizePostingKey(key);
  common::TIniFile ini;
  // The existing file is read first because other sections may live in it; saving a fresh object
  // would write this section alone.
  common::LoadIniFile(ini, PostingKeyFileName(fileName));
  for (const TKeyPartField& f : kKeyFields)
    common::WriteIniValue(ini, section, f.iniKey, common::TrimText(key.*f.part));
  common::SaveIniFile(ini);
}

// Edits a working copy and assigns it to key at the very end, so a cancelled dialog leaves the
// caller's key as it was. With useGiven the key comes from the caller and the INI file is neither
// read nor written.
bool EditPostingKey(std::string_view section, std::string_view fileName, bool useGiven, TPostingKey& key,
                    bool allParts) {
  auto asked = [allParts](const TKeyPartField& f) { return allParts || Mandatory(f); };
  int count = 0;
  for (const TKeyPartField& f : kKeyFields) count += asked(f) ? 1 : 0;
  // Leaves before the file is touched and before the key is normalized. With allParts the count is
  // 6, so this exit is not taken.
  if (count == 0) return true;
  TPostingKey work = key;
  if (!useGiven) LoadPostingKey(section, fileName, work);
  NormalizePostingKey(work);
  auto setup = [&work, &asked](ui::TEntryScreen& s, void*, int& column, int& row) {
    const int savedWidth = codelists::PromptWidth;
    // PromptWidth is a global that other prompts depend on; it is set to 15 for the prompts built
    // here and put back below. A return added between the two would leave it changed.
    codelists::PromptWidth = 15;
    row = 2;
    for (const TKeyPartField& f : kKeyFields) {
      if (!asked(f)) continue;
      // The picture is one 9 per position, so a width of 5 gives "99999". Skipped parts take no
      // row, which keeps the asked ones on consecutive lines.
      ui::AddStringField(s, codelists::GetDimensionPrompt(f.dimension), row, 1, std::string(size_t(f.width), '9'), row,
                         f.column, f.width, 0, f.validate, work.*f.part);
      ++row;
    }
    codelists::PromptWidth = savedWidth;
    column = 1;
    // Normalizing changes the texts behind the fields, so the screen is redrawn to show the values
    // that will be used.
    s.postEdit = [&work](ui::TEntryScreen& sc) {
      NormalizePostingKey(work);
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  for (;;) {
    // The height follows the number of asked parts: two parts give 7 rows, all six give 11. After
    // a warning the loop comes back here with work intact, so the user goes on from what was
    // typed.
    if (!ui::RunDialog(nullptr, setup, bar, 42, count + 5, " Zaúčtování "_kam)) return false;
    NormalizePostingKey(work);
    // A performance that is missing is named first, then a cost centre.
    int missing = 0;
    // The test looks at the mandatory switch, not at what was asked: with allParts an optional
    // part may stay blank or zero. These two parts are the ones checked for being filled; the
    // other four pass with zero.
    if (Ins().PovinyStred && common::IsBlankOrZero(work.stred)) missing = 3;
    if (Ins().PovinyVykon && common::IsBlankOrZero(work.vykon)) missing = 4;
    if (missing == 0) break;
    ui::ShowWarning(codelists::GetDimensionCaption(missing) + " " + std::string("Vyplnění údaje je povinné."_kam));
  }
  if (!useGiven) SavePostingKey(section, fileName, work);
  key = work;
  return true;
}

// The record's byte switches are copied to bool locals for the check boxes and turned back into 0
// or 1 after confirmation. Going back returns before the first assignment.
void EditListingConditions() {
  TChartScope chart(true);
  shell::TInstallationRecord& ins = Ins();
  std::string account = ins.InsSuAuUkonceniZakaz.str();
  bool byDocument = ins.InsUkonceniDokladem != 0;
  bool sets = ins.InsPodmVyslMnoziny != 0, charts = ins.InsExpDatProGrafy != 0;
  const std::string order = codelists::GetDimensionCaption(5);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 2;
    row = 2;
    ui::AddCheckBoxField(s, std::string("Ukončování dokladem ["_kam) + order + "]", column, row, byDocument);
    const std::string prompt = std::string("Naturální účet pro ukončení ["_kam) + order + "]";
    // The prompt stands on row and the field on the line below it, so the step of 3 passes both
    // and leaves one blank line. The check boxes move row on by themselves.
    ui::AddStringField(s, prompt, row, column, "999999", row + 1, column, 6, 0, codelists::ValidateAccountCode,
                       account);
    row += 3;
    ui::AddCheckBoxField(s, "Množinové zadávání podmínek výpisu"_kam, column, row, sets);
    ui::AddCheckBoxField(s, "Export dat pro grafické zpracování"_kam, column, row, charts);
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 12, "Podmínky výpisu"_kam)) return;
  ins.InsSuAuUkonceniZakaz = account.empty() ? std::string() : common::TrimText(account);
  ins.InsUkonceniDokladem = byDocument ? 1 : 0;
  ins.InsPodmVyslMnoziny = sets ? 1 : 0;
  ins.InsExpDatProGrafy = charts ? 1 : 0;
}

void EditAnnualPlanSettings() {
  TChartScope chart(true);
  shell::TInstallationRecord& ins = Ins();
  // Pairs the switch that makes a dimension mandatory with the flag that turns its plan on. The
  // first decides whether the box is shown, the second is what the box edits.
  struct TPlanSwitch {
    uint8_t shell::TInstallationRecord::*mandatory;
    uint8_t shell::TInstallationRecord::*plan;
    int dimension;
  };
  const TPlanSwitch switches[] = {
      {&shell::TInstallationRecord::PovinyStred, &shell::TInstallationRecord::InsPlanStred, 3},
      {&shell::TInstallationRecord::PovinyVykon, &shell::TInstallationRecord::InsPlanVykon, 4},
      {&shell::TInstallationRecord::PovinyZakaz, &shell::TInstallationRecord::InsPlanZakaz, 5},
      {&shell::TInstallationRecord::PovinyStroj, &shell::TInstallationRecord::InsPlanStroj, 6},
      {&shell::TInstallationRecord::PovinyPozem, &shell::TInstallationRecord::InsPlanPozem, 7},
      {&shell::TInstallationRecord::PovinyOJ2, &shell::TInstallationRecord::InsPlanOJ2, 8},
  };
  bool company = true;
  bool values[6];
  int defined = 0;
  for (int i = 0; i < 6; ++i) {
    values[i] = ins.*switches[i].plan != 0;
    if (codelists::GetDimensionTexts()[size_t(switches[i].dimension)].Used) ++defined;
  }
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 2;
    row = 2;
    ui::AddCheckBoxField(s, "Plán za podnik"_kam, column, row, company);
    // Locks the box just added, found through s.last, so this must stay directly behind it. The
    // company plan is shown ticked and its value is not stored.
    ui::SetFieldProtection(s, s.last->number, true);
    for (int i = 0; i < 6; ++i)
      if (ins.*switches[i].mandatory)
        ui::AddCheckBoxField(s, std::string("Plán za "_kam) + codelists::GetDimensionPlural(switches[i].dimension),
                             column, row, values[i]);
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 7 + defined, "Editace plánu"_kam)) return;
  // Uses the same condition as the setup, so a plan flag whose box was not shown keeps its stored
  // value.
  for (int i = 0; i < 6; ++i)
    if (ins.*switches[i].mandatory) ins.*switches[i].plan = values[i] ? 1 : 0;
}

}  // namespace orb::ledger
