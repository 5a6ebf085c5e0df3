/*
 * Runs a modal dialog that edits five one-byte switches directly in the shared installation
 * record. One table drives it all: it supplies the fields, their hints, the snapshot taken on
 * entry and the restore on cancel. While the dialog runs, its hooks refresh the message line and
 * open the list of rates. Confirming saves the installation files and publishes the settings.
 */
#include "vat/screens/vat_settings_dialog.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "invoices/screens/vat_settings_list.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"

namespace orb::vat {

namespace {

constexpr uint8_t kRatesButton = 100;

// The pointer to member lets the constant table name a byte of the record without holding a
// record; the dialog binds it to the live one.
struct TVatSwitch {
  uint8_t shell::TInstallationRecord::*byte;
  std::string_view prompt;
  std::string_view hint;
  int row;
};

// The payer switch stands on the free row under the tax period.
const TVatSwitch kSwitches[] = {
    {&shell::TInstallationRecord::CtvrtletniZO, "Čtvrtletní zdaňovací období"_kam,
     "Čtvrtletní zdaňovací období DPH"_kam, 2},
    {&shell::TInstallationRecord::PlatceSpotDane, "Plátce DPH"_kam, "Účetní jednotka je plátcem DPH"_kam, 3},
    {&shell::TInstallationRecord::InsVypisDoklad, "Výpis čísla dokladu"_kam,
     "Výpis čísla dokladu v daňových sestavách DPH "_kam, 4},
    {&shell::TInstallationRecord::InsRozbor0DPH, "Rozbor nulové sazby DPH    "_kam,
     "Rozbor nulové sazby v daňových sestavách DPH pro uskutečněná plnění"_kam, 5},
    {&shell::TInstallationRecord::InsOmezeniVyberu, "Omezení výběru: subjekty podle zemí, doklady podle subjektů"_kam,
     "Omezení výběru typů subjektů podle zemí, dokladů podle subjektů od : "_kam, 6},
};
// Index into kSwitches of the row whose hint ends with a date, so it must change if the rows are
// reordered.
constexpr int kCountrySwitch = 4;
constexpr int kSwitchCount = int(sizeof kSwitches / sizeof kSwitches[0]);

}  // namespace

// The field number doubles as the table index, so fields must be added in table order. Field 4
// gets its hint plus the date; 5 or -1 falls outside the table and gets the Enter text.
std::string VatSettingsDialogHint(int field) {
  std::string hint = field >= 0 && field < kSwitchCount ? std::string(kSwitches[field].hint)
                                                        : std::string("<ENTER> ... potvrzení výběru"_kam);
  // The EU entry date of the global register (1 May 2004 without an entry).
  if (field == kCountrySwitch)
    hint += common::DateToText(common::LongDatePicture(), common::PeriodSettings.euEntryDate);
  if (hint.size() > 96) hint.resize(96);
  return hint;
}

bool EditVatSettingsDialog() {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  uint8_t before[kSwitchCount];
  // Taken before any field can write to the record, since cancel has no other source for the old
  // values.
  for (int i = 0; i < kSwitchCount; ++i) before[i] = ins.*kSwitches[i].byte;
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Uložit"_kam, 1);
  ui::AddButton(bar, count, "Upravit", 2);
  ui::AddButton(bar, count, "Účtování a sazby"_kam, kRatesButton);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  auto setup = [&ins](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (const TVatSwitch& w : kSwitches) {
      uint8_t* byte = &(ins.*w.byte);
      ui::AddCustomField(
          s, w.prompt, w.row, 7, "XXX", w.row, 3, 0, 1,
          [byte](void*, int, int step, std::string& text) {
            // A nonzero step in either direction toggles: 0 becomes 1, and any other value becomes
            // 0. Step 0 only renders the box.
            if (step != 0) *byte = *byte != 0 ? 0 : 1;
            text = ui::CheckBoxText(*byte != 0);
          },
          byte);
    }
    s.preEdit = [](ui::TEntryScreen& sc) {
      ui::DrawEntryScreen(sc);
      MessageLineHook(VatSettingsDialogHint(sc.current != nullptr ? sc.current->number : -1));
    };
    // "Účtování a sazby" opens the list of the settings by date; the dialog
    // goes on when the list is left.
    ui::DialogState().DialogButtonHook = [](ui::TEntryScreen& sc, uint8_t command, int&) {
      // Other buttons pass through untouched and are left to the dialog itself.
      if (command != kRatesButton) return;
      invoices::RunVatSettingsCommand();
      ui::DrawEntryScreen(sc);
    };
    column = 5;
    row = 6;
  };
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 68, 10, "Nastavení DPH"_kam);
  MessageLineHook("");
  // Only the five switch bytes are put back here; the snapshot does not cover what was done in the
  // list of rates.
  if (!confirmed) {
    // Cancel keeps nothing: the switches are as they were before the dialog.
    for (int i = 0; i < kSwitchCount; ++i) ins.*kSwitches[i].byte = before[i];
    return false;
  }
  shell::SaveInstallationFiles();
  shell::PublishInstallationSettings();
  ui::LastEntryCommand() = 0;
  return true;
}

}  // namespace orb::vat
