// The reports behind a second-generation return, over the VAT report file:
// the protocol DPH_PROT compares every cell fed by documents with what the
// report rows give for it, the item list DPH_POLO lists the rows behind one
// cell. Both are text reports in the list folder named with the current
// period's list extension and shown in the viewer.
#pragma once
#include <string>

#include "records/vat/vat_report.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// The name of a cell of the second generation ("R210B"), "???" for a
// number the generation has no name for.
std::string VatCellName(int cell);

// One line of the protocol for a cell that differs, empty when the return
// and the reports agree within the amount tolerance.
std::string VatCheckProtocolLine(int cell, double returnValue, double reportValue);
// The protocol of a return against the sums of the report rows; the viewer
// opens when a cell differs. The number of lines written.
int PrintVatReturnCheckProtocol(const TVatReportRecord& reportValues, const TVatReturnDph2& r);
// The items of one cell from the current period's report file; nothing
// for a cell no document feeds.
void PrintVatCellItems(int cell);

}  // namespace orb::vat
