// The VAT returns on the screen: which generation a command serves, the
// list of returns of command 291 (columns, marks and their sums in the
// frame, search and sort), the return screen laid out by the screen form
// SCR_PDPH.F01 / SCR_DPH2.F01 with the derived rows recomputed after every
// field, the settings dialog on the form "SCR^PDPH" / "SCR^DPH2", the print
// through PRN-PDPH / PRN-DPH2 and the payment orders for the tax liability.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// 2 the second generation (the VAT regime of the current period), 1 the
// first (the register's "Dph2001" mode), 0 neither.
uint32_t VatReturnFormForCurrentPeriod();

// The list over the open file of the generation; false when it did not
// open (the settings dialog of an empty file was not saved).
bool BrowseVatReturns(TVatGeneration g);
inline bool BrowseVatReturnsPdph() { return BrowseVatReturns(TVatGeneration::Pdph); }
inline bool BrowseVatReturnsDph2() { return BrowseVatReturns(TVatGeneration::Dph2); }

// The settings dialog; true when it was saved.
bool EditVatReturnSettings(TVatGeneration g);
// Before a command works on an empty return file whose settings were never
// saved: the settings dialog; false when it was left without saving.
bool EnsureVatReturnSettings(TVatGeneration g);

// The list's print: the marked returns, or the current one when none is.
void PrintVatReturns(TVatGeneration g);
// "Příkazy k úhradě": payment orders for the marked returns.
void RunVatPaymentOrders(TVatGeneration g);
// Its work while the bank's files are open: the check of every marked
// return, then an order for each, then the bank's list of orders.
void RunVatPaymentOrdersWork(TVatGeneration g);

// The list's texts: the header line and a row of layout 1 (period first)
// or 2 (note first), and the frame text of the marks.
std::string VatReturnListHeading(int layout);
std::string VatReturnListRow(TVatGeneration g, const uint8_t* record, int layout);
std::string VatReturnListFrameText(int32_t count, double input, double output);

// The items behind a cell of a second-generation return (F10 on the
// return screen), printed while the current period is the return's.
extern THook<void(int cell, std::string_view period)> PrintVatCellItemsHook;

// The screen form and the settings form in use ("" until one is chosen).
std::string& VatReturnFormName(TVatGeneration g);
std::string& VatSettingsFormName(TVatGeneration g);

}  // namespace orb::vat
