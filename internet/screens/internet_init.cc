#include "internet/screens/internet_init.h"

#include "base/stand_ins.h"
#include "internet/core/http_client.h"
#include "internet/core/web_shop.h"
#include "internet/core/web_services.h"
#include "internet/core/zip_reader.h"
#include "internet/screens/internet_menu.h"
#include "internet/screens/intrastat_download.h"
#include "internet/screens/registry_settings.h"
#include "internet/screens/web_shop_export.h"
#include "records/shell/global_settings.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "vat/core/intrastat_online.h"

namespace orb::internet {

void InitInternetModule() {
  shell::RegisterModuleEntry("ShowInternetServicesMenu",
                             [](const shell::TCommandCall&) { ShowInternetServicesMenu(); });
  shell::RegisterModuleEntry("ShowRegistrySettings", [](const shell::TCommandCall&) { ShowRegistrySettings(); });
  vat::UpdateIntrastatCodeListsOnline.Set(UpdateIntrastatCodeListsOnline);
  ServiceFrameHooks().StartElapsedTimeDisplay.Set(StartElapsedTimeDisplay);
  ServiceFrameHooks().StopElapsedTimeDisplay.Set(StopElapsedTimeDisplay);
  ServiceFrameHooks().OpenWebPage.Set(OpenWebPageInBrowser);
  RequestTickHook.Set(ElapsedTimeTick);
  shell::RegisterModuleEntry("WebShopExport", [](const shell::TCommandCall&) { ExportToWebShop(); });
  RegisterShopSqlWriters();
  shell::LoadShopLanguageRowHook.Set(LoadShopLanguage);
  // Rows the register gave before this module was set up.
  for (int i = 0; i < 3; ++i)
    if (!shell::GlobalSettings().ShopLanguageRows[i].empty())
      LoadShopLanguage(shell::GlobalSettings().ShopLanguageRows[i], i + 1);
}

void RegisterInternetModule() {
  DeclareBuiltModule("internet");
  shell::AddModuleInit(shell::isModules, "internet services", InitInternetModule);
}

}  // namespace orb::internet
