/*
 * Connects the currency and rate lists to the program: the start-up runs InitCurrencyModule, which
 * stores the exchange-rate hooks and gives the dispatcher an open and close pair for each table
 * set and two commands by name.
 */
#include "codelists/currencies/currencies_init.h"

#include "codelists/core/currencies.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::codelists {

void InitCurrencyModule() {
  StoreExchangeRateHooks();
  shell::RegisterFileSet(
      "CUR",
      [](const shell::TFileSetRef&) {
        // OpenCurrencies returns no result that is looked at, so the set reports success as soon
        // as the call comes back.
        OpenCurrencies();
        return true;
      },
      [](const shell::TFileSetRef&) { CloseCurrencies(); });
  shell::RegisterFileSet(
      "XR",
      [](const shell::TFileSetRef&) {
        OpenUsedRateLists();
        return true;
      },
      [](const shell::TFileSetRef&) { CloseAllRateLists(); });
  shell::RegisterModuleEntry("BrowseCurrencies", [](const shell::TCommandCall&) { RunCurrencyListCommand(); });
  shell::RegisterModuleEntry("ExchangeRateListMenu", [](const shell::TCommandCall&) { ExchangeRateListMenu(); });
}

void RegisterCurrencyModule() { shell::AddModuleInit(shell::isModules, "currencies", InitCurrencyModule); }

}  // namespace orb::codelists
