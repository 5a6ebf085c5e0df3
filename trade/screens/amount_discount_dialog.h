// The dialog "Sleva podle částky": the discount table by document amount,
// ten rows of a lowest amount and its discount percentage.
#pragma once
#include "records/shell/install_record.h"

namespace orb::trade {

// Edits the ten rows; they are written back only when the dialog is
// confirmed (any button but "Zpět"), which the answer tells.
bool AmountDiscountDialog(shell::TAmountDiscountRow (&table)[10]);

// The command entry of the discount table (the dispatcher saves the
// installation files after it).
void InstallAmountDiscountDialog();

}  // namespace orb::trade
