// The cash sales (PRODEJ_H/PRODEJ_R) as the cash flow of the receivables
// module reads them: opened and closed around its cash-sale pass.
#pragma once

namespace orb::trade {

// Stores the open, close and the two tables into the cash flow's hooks.
void InstallCashSaleBooks();

}  // namespace orb::trade
