#include "exchange/screens/exchange_init.h"

#include "base/stand_ins.h"
#include "exchange/screens/calendar_dbf.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/screens/dbf_settings_dialog.h"
#include "exchange/core/user_dbf.h"
#include "shell/startup/startup.h"

namespace orb::exchange {

void RegisterDbfExchangeModule() {
  DeclareBuiltModule("exchange");
  shell::AddModuleInit(shell::isServices, "dbf-exchange", [] {
    InitDbfExchange();
    DbfExchangeDialogHook.Set(RunDbfExchangeDialog);
    InstallUserRecordDbf();
    InstallCalendarDbf();
  });
}

}  // namespace orb::exchange
