// Small vocabularies documents, partner records and reports share: the
// seven payment forms with the rounding that applies to each and the panel
// that shows them beside a payment-form field; tax identification numbers
// (DIČ) with their country prefixes and the old Czech form "XXX-..."; the
// partner-country scope mask; the empty-file report; the station and
// operator column of document lists.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::codelists {

inline constexpr int kPaymentForms = 7;  // 0 ... 6

// 15 characters; empty above 6.
std::string PaymentFormText(int form);
// The rounding of the form: forms 1, 4, 5 and 6 by ZaokrouhleniHS, the
// others by ZaokrouhleniPP (installation record).
std::string RoundingText(int form);
// The 18-character text of a rounding setting, "???" for another value.
std::string RoundingSettingText(uint8_t value);

// The panel " Forma úhrady + zaokrouhlení " beside a payment-form field.
void PickPaymentFormAndRounding(int selected);
void MarkPaymentForm(int selected);
void ClosePaymentFormPanel();
bool PaymentFormPanelOpen();
// The custom-field procedure of a payment-form field: direction 1 the next
// form (6 wraps to 0), -1 the previous one (0 wraps to 6); the text is the
// form's. After the entry commands 23 and 24 the panel mark follows.
void PaymentFormFieldStep(uint8_t& form, int direction, std::string& text);

// The EU country codes, in this order.
std::string_view EuCountryCodes();
std::string CountryPrefixOfTaxId(std::string_view taxId);  // 2, empty when none
bool HasCountryPrefix(std::string_view taxId);             // an EU prefix
// An EU prefix other than the home country code (the currency settings').
bool IsForeignEuTaxId(std::string_view taxId, std::string_view homeCountry);
bool IsForeignEuTaxId(std::string_view taxId);
std::string StripCountryPrefix(std::string_view taxId);                            // 10
std::string TaxOfficeCodeOfTaxId(std::string_view taxId);                          // 3
std::string TaxIdInCountryForm(std::string_view country, std::string_view taxId);  // 16
void ConvertOldTaxId(std::string& taxId, std::string& taxOfficeCode, bool convert);
// Kind 0, 1 or 3 of an old-form DIČ for the home country; the country is
// written only where the rule gives one.
void ClassifyOldTaxId(std::string_view taxId, std::string_view homeCountry, std::string& country, uint8_t& kind);

// The one-time conversion of the old Czech DIČ "XXX-..." in a file: after
// the warning question, every live record goes through convert (record,
// true); a record it changed is rewritten. A report tells how many.
using TTaxIdConvertProc = std::function<void(uint8_t* record, bool convert)>;
void ConvertTaxIdsInFile(const TTaxIdConvertProc& convert, recfile::TRecordFile* table);

// The partner-country scope mask: 127 (all seven items), then with a code
// and the scope switch on 7 for the home country, 24 for another EU
// country, 96 for any other.
uint8_t PartnerCountryScope(std::string_view countryCode, std::string_view homeCountry, bool scopeSwitch);

// True when the table holds no live record, after a report that says so.
bool ReportEmptyFile(recfile::TRecordFile* table);

// The station in two characters and a blank, then with passwords the
// operator in six and a blank.
std::string FormatStationAndPassword(uint8_t station, int32_t operatorNumber, bool passwords);
std::string StationAndPasswordHeader(bool passwords);

}  // namespace orb::codelists
