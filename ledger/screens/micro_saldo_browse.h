// The screens of the mikrosaldo: the browse " Mikrosaldo " with its five
// sort orders, its list and print lines, the entry form " Záznam
// mikrosalda ", the zeroing dialog on F11 and the settings dialog
// "Nastavení mikrosalda".
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ledger/core/micro_saldo.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The list line and the column header of a sort order (1 ... 5).
std::string MicroSaldoListLine(const TMicroSaldoRecord& r, int order);
std::string MicroSaldoColumnHeader(int order);
// The sort menu's item (1 ... 4) for a key and back; 0 for none.
int MicroSaldoSortKeyOfItem(int item);

// The save checks of the entry form: the field to go back to (0 SuAu, 3
// the invoice) with the warning, or -1.
int CheckMicroSaldoEntry(const TMicroSaldoRecord& r, std::string& message);

// The new-entry hook: the invoice screens install one that fills their
// invoice's data; SuAu and the invoice are then protected.
extern std::function<void(TMicroSaldoRecord& r)> MicroSaldoNewEntryHook;
void ResetMicroSaldoNewEntryHook();

// The browse of the open file (nothing when none is open).
bool BrowseMicroSaldo(bool selectMode = false);
// The browse restricted to the entries of one invoice and account (key 1),
// a new entry prepared by newEntry; the file's key and range come back
// afterwards. Nothing while the mikrosaldo is not kept or not open.
void BrowseInvoiceMicroSaldo(std::string_view invoice, std::string_view suAu,
                             const std::function<void(TMicroSaldoRecord& r)>& newEntry);
// The zeroing dialog: asks, zeroes and reports the count removed.
void RunMicroSaldoZeroing();
// Commands 400 and 403: the file (current or opening state) browsed with
// the chart of accounts open; only while the mikrosaldo is kept.
void BrowseMicroSaldoCommand(bool openingState);
// Command 407.
bool EditMicroSaldoSettings();

// Start-up: the file sets "MS" (_MSALDO) and "MSO" (PSMSALDO) and the
// entries of commands 400, 403 and 407.
void InitMicroSaldoUnit();

}  // namespace orb::ledger
