// The exchange dialog of the dBASE exchanges: the proposal of
// EditDbfExchangeSettings on an entry screen, which the start-up stores in
// DbfExchangeDialogHook.
#pragma once

#include "exchange/core/dbf_settings.h"

namespace orb::exchange {

// The exchange dialog on an entry screen: the key range (when the exchange
// has a key picture), the file names, the folder, the code page (stepped
// with the space bar, in effect at once) and the export type or import
// mode; buttons "Export"/"Import", "Nastavení" and "Zpět". The program's
// start-up stores it in DbfExchangeDialogHook.
bool RunDbfExchangeDialog(TDbfExchangeSettings& settings);

}  // namespace orb::exchange
