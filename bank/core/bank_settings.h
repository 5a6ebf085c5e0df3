// "Banka - nastavení provozu": how the bank-transaction import posts what it
// cannot match, the payment tolerance of the automatic matching and the
// import switches, kept in section "Banka" of the global register (and in
// memory from the start-up), and the station's option of taking the
// foreign-currency value from the invoice when paying (the dialog that edits
// them is bank_settings_dialog.h).
#pragma once
#include <string>

namespace orb::bank {

struct TBankSettingsWork {
  std::string ImportSuAu, ImportSuAuX;  // 6; blank shown as "0"
  std::string ImportFakt;               // 10
  double ToleranceUhradBanka = 0;       // 0 .. 9.99
  bool ImportNahled = true, ImportZaloha = true, ImportFiltr = true, ImportDatumHlava = true;
  bool ForeignValueFromInvoice = false;
};

// The values in memory.
TBankSettingsWork CurrentBankSettings();
// An account blank or zero becomes six blanks, any other is normalised.
std::string BankSettingsAccount(std::string_view account);
// Writes section "Banka" of the register and the values in memory.
void StoreBankSettings(const TBankSettingsWork& w);

// The station's option "Při úhradě převzít z faktury hodnotu cizí měny" as
// the statement entry reads it: byte 1360 of the installation record, kept
// in memory and saved with the record.
bool ForeignValueFromInvoice();
void SetForeignValueFromInvoice(bool on);

}  // namespace orb::bank
