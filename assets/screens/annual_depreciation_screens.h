// The screens of the annual depreciation archive "Roční odpisy": the list
// with its lines and headings by the two orders, the search, the edit form
// with the accounting and tax values, the marks, the print, and menu
// command 245.
#pragma once
#include <string>

#include "records/assets/annual_depreciation.h"

namespace orb::assets {

// The list line and heading by order 1 (inventory number first) or 2 (year
// first): the tax figures and the residual tax price.
std::string AnnualDepreciationLine(const TAnnualDepreciation& r, int order);
std::string AnnualDepreciationHeading(int order);

// The procedures of the archive's control record that draw or print
// (stored once at start-up).
void StoreAnnualDepreciationProcs();

// The list " Roční odpisy " (false when a record was chosen in select mode).
bool BrowseAnnualDepreciation(bool selectMode);

// Command 245: the archive opened, browsed and closed.
void AnnualDepreciationCommand();

}  // namespace orb::assets
