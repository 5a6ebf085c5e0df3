#include "internet/screens/internet_menu.h"

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "internet/core/http_client.h"
#include "internet/core/web_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "records/shell/user_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/programs.h"

namespace orb::internet {
namespace {

enum : uint32_t { kClock = 1, kVatId = 2, kFirm = 3, kRates = 4, kVersion = 5 };

void BuildMenu(ui::TMenu& m) {
  ui::InitMenu(m, 20, 6, false, true);
  m.root.title = " Internetové služby "_kam;
  m.root.helpRow = platform::ScreenRows() - 1;
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  m.colors = c;
  ui::AddMenuItem(m, "1. Nastavit datum a čas počítače"_kam, 1, 1, kClock);
  ui::AddMenuItem(m, "3. Zkontrolovat plátce DPH"_kam, 3, 1, kVatId);
  ui::AddMenuItem(m, "4. Oveřit firmu podle IČa"_kam, 4, 1, kFirm);
  ui::AddMenuItem(m, "5. Kurzový lístek podle ČNB"_kam, 5, 1, kRates);
  ui::AddMenuItem(m, "6. Dotaz na novou verzi programu <ORBANEX>"_kam, 6, 1, kVersion);
}

// One text field in a small dialog with "Start", "Podmínky", "Zpět".
bool OneFieldDialog(std::string& value, std::string_view picture, int width, std::string_view title) {
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "", 2, 3, picture, 2, 3, width, 0, nullptr, value);
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  return ui::RunDialog(nullptr, setup, bar, 36, 6, title);
}

TElapsedDisplay& Elapsed() {
  static TElapsedDisplay e;
  return e;
}

}  // namespace

bool EditVatIdDialog(std::string& taxId) { return OneFieldDialog(taxId, "AA9999999999", 12, " DIČ "_kam); }
bool EditFirmIdDialog(std::string& firmId) { return OneFieldDialog(firmId, "99999999", 8, " IČ "_kam); }

void CheckVatIdWithDialog(std::string_view taxId) {
  std::string id(taxId.substr(0, std::min<size_t>(taxId.size(), 12)));
  if (id.empty()) {
    id = shell::UserRecord().Dic.str().substr(0, 12);
    if (!EditVatIdDialog(id)) return;
  }
  CheckVatIdOnline(id);
}

void LookUpFirmByIdWithDialog(std::string_view firmId) {
  std::string id(firmId);
  if (id.empty()) {
    id = shell::UserRecord().Ico.str();
    if (!EditFirmIdDialog(id)) return;
  }
  LookUpFirmById(common::TrimText(id));
}

void StartElapsed(TElapsedDisplay& d, int clockRow, int markColumn, int markRow) {
  d.running = true;
  d.startMs = platform::Clock().MonotonicMs();
  d.shown = -1;
  d.box = ui::CurrentWindow();
  d.clockRow = clockRow;
  d.markColumn = markColumn;
  d.markRow = markRow;
  TickElapsed(d);
}

void TickElapsed(TElapsedDisplay& d) {
  if (!d.running) return;
  const int32_t seconds = int32_t((platform::Clock().MonotonicMs() - d.startMs) / 1000);
  if (seconds == d.shown) return;
  const ui::TWindowArea saved = ui::CurrentWindow();
  ui::SetCurrentWindow(d.box);
  ui::WriteInWindow(1, d.clockRow, common::TimeToText("[mm:ss]", seconds), ui::TextAttr());
  for (int i = std::max(d.shown, 0); i < seconds; ++i)
    ui::WriteInWindow(d.markColumn + i, d.markRow, ">", ui::TextAttr());
  ui::SetCurrentWindow(saved);
  d.shown = seconds;
  platform::UpdateConsole();
}

void StartElapsedTimeDisplay() { StartElapsed(Elapsed(), 4, 4, 3); }

void StopElapsedTimeDisplay() { Elapsed().running = false; }

void ElapsedTimeTick() { TickElapsed(Elapsed()); }

bool OpenWebPageInBrowser(std::string_view address) {
  if (ui::FindProgram("xdg-open").empty()) return false;
  return ui::RunProgram({"xdg-open", std::string(address)}) == 0;
}

void ShowInternetServicesMenu() {
  ui::TMenu m;
  BuildMenu(m);
  for (;;) {
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) return;
    if (chosen == 0) continue;
    LoadWebSettings();
    switch (chosen) {
      case kClock: SetClockFromTimeServer(); break;
      case kVatId: CheckVatIdWithDialog(""); break;
      case kFirm: LookUpFirmByIdWithDialog(""); break;
      case kRates: DownloadExchangeRateList(); break;
      case kVersion: CheckForNewVersion(); break;
      default: break;
    }
    ui::SetMenuPosition(m, chosen);
  }
}

}  // namespace orb::internet
