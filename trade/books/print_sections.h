// The special sections of trade-document forms: a summary list printed in
// place of the document itself, one item at a time - the lines summed by
// goods code ("C_SAZEBNIK"), by goods code and country ("C_SAZEBNIKZEME"),
// by account with the VAT and rounding postings ("SOUCTY_SUAU"), the
// customer's unpaid overdue invoices ("NEUHRAZENEFA") and a check listing of
// the lines with their margins ("KONTROLNI_OPIS").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::trade {

enum TPrintSectionKind : uint8_t {
  pskNone = 0,
  pskTariff = 1,
  pskTariffCountry = 2,
  pskAccounts = 3,
  pskUnpaid = 4,
  pskCheckListing = 5,
  pskOther = 6,
};
TPrintSectionKind PrintSectionKind();
// The kind of a section name (upper case, 20 characters), pskOther for any
// other name.
TPrintSectionKind SectionKindOfName(std::string_view name);

// Frees the previous section and builds the named one: false with
// "Neznamý identifikátor" for another name. items: the item count.
bool OpenPrintSection(std::string_view name, int32_t& items);
// The text of a variable for item n of the open section (-1 nothing).
bool ResolveSectionVariable(std::string_view name, int32_t item, std::string_view picture, std::string& value);
// Closes what the section opened, puts the saved header back and frees it.
void FreePrintSection();

// The module code of the list the print runs from (the unpaid invoices
// serve codes 0, 11 and 15; delivery notes and received orders read the
// issued invoices' file instead).
uint8_t& PrintModuleCode();

}  // namespace orb::trade
