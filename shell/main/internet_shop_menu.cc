// The web-shop pull-down of command 189: the shop's update, its code lists
// (the goods list as the stock-items browser and the goods categories as the
// kinds tree, both in web-shop mode), the data export and its settings. The
// update, the makers' list and the settings are not offered yet (disabled).
#include <algorithm>
#include <string>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "shell/main/dispatcher.h"
#include "common/record_access.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"

namespace orb::shell {

namespace {

constexpr uint32_t kShopUpdate = 952, kShopGoods = 954, kShopCategories = 955, kShopMakers = 956, kShopSettings = 957,
                   kShopExport = 958;

void BuildShopMenu(ui::TMenu& m) {
  ui::InitMenu(m, 20, 6, false, true);
  m.root.title = std::string(" Internetový obchod "_kam) + "/Beta\\ ";
  m.root.helpRow = platform::ScreenRows() - 1;
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  m.colors = c;
  ui::AddMenuItem(m, std::string("1") + ". Aktualizace EShopu       ", 1, 1, kShopUpdate).enabled = false;
  ui::AddMenuItem(m, std::string("2") + std::string(". Číselníky "_kam), 2, 1, 953);
  ui::OpenSubMenu(m, 25, 8, 0, " EShopu ");
  ui::AddMenuItem(m, std::string("1. Seznam zboží      "_kam), 1, 1, kShopGoods);
  ui::AddMenuItem(m, std::string("2. Kategorie zboží   "_kam), 2, 1, kShopCategories);
  ui::AddMenuItem(m, std::string("3. Výrobci zboží     "_kam), 3, 1, kShopMakers).enabled = false;
  ui::CloseSubMenu(m);
  ui::AddMenuItem(m, std::string("3") + ". Export dat", 3, 1, kShopExport);
  ui::AddMenuItem(m, std::string("4") + std::string(". Nastavení "_kam), 4, 1, kShopSettings).enabled = false;
}

}  // namespace

void InternetShopMenu() {
  ui::TMenu m;
  BuildShopMenu(m);
  for (;;) {
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) return;  // Esc; the main menu's own keys do nothing here
    if (chosen == 0) continue;
    const ui::TMenuItem* item = ui::FindMenuItem(m, chosen);
    if (item == nullptr || !item->enabled) {
      common::ReportAccessDenied();
      continue;
    }
    switch (chosen) {
      case kShopGoods: RunCommandStep(189, "StockItemsBrowser", "eshop", "CL,WH,ST,MG,UL,SG,CA,SA W", 14); break;
      case kShopCategories: RunCommandStep(189, "BrowseKindTree", "eshop", "", 5); break;
      case kShopExport: RunCommandStep(189, "WebShopExport", "", "", 19); break;
      default: break;
    }
  }
}

}  // namespace orb::shell
