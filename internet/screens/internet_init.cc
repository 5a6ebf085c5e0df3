#include "internet/screens/internet_init.h"

#include "base/stand_ins.h"
#include "internet/core/http_client.h"
#include "internet/core/web_services.h"
#include "internet/core/zip_reader.h"
#include "internet/screens/internet_menu.h"
#include "internet/screens/intrastat_download.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "vat/core/intrastat_online.h"

namespace orb::internet {

void InitInternetModule() {
  shell::RegisterModuleEntry("ShowInternetServicesMenu", [](const shell::TCommandCall&) { ShowInternetServicesMenu(); });
  vat::UpdateIntrastatCodeListsOnline.Set(UpdateIntrastatCodeListsOnline);
  ServiceFrameHooks().StartElapsedTimeDisplay.Set(StartElapsedTimeDisplay);
  ServiceFrameHooks().StopElapsedTimeDisplay.Set(StopElapsedTimeDisplay);
  ServiceFrameHooks().OpenWebPage.Set(OpenWebPageInBrowser);
  RequestTickHook.Set(ElapsedTimeTick);
  ZipPollKeyHook.Set(PollPressedKey);
}

void RegisterInternetModule() { shell::AddModuleInit(shell::isModules, "internet services", InitInternetModule); }

}  // namespace orb::internet
