// The report "Prodej zásob": for a range of months of the current year the
// stock value and the sale value of the movement lines that carry a sale
// price, with the margin, by period, by store and period, or by customer
// (ordered by customer number, margin value, margin percentage, stock value
// or sale value). The list file is SK_ROZB1 with the period's list
// extension in the list folder.
#pragma once
#include <cstdint>
#include <string>

namespace orb::stock {

// The variant of a form identifier ("ProdejPodleObdobi" 0 ..
// "ProdejPodleOdberatelu_HodnotaProdej" 6, compared without case); -1 for
// another identifier.
int StockSalesReportVariant(std::string_view identifier);
// The list file's name.
std::string StockSalesReportName();
// Writes the report of the variant over the open movement lines and
// headers for the months of the current year and shows it; false (after
// "Chyba při vytváření sestavy.", the file deleted) when the walk failed.
bool WriteStockSalesReport(uint8_t variant, int monthFrom, int monthTo);

}  // namespace orb::stock
