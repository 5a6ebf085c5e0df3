// The accounting unit's home currency and country, the EU country list of
// VAT and Intrastat, the languages in which documents and the chart of
// accounts are printed, and program-wide values that modules read through
// procedures (the operator's name, the firm's identification number and free
// text fields, the separator between exported rows).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "common/dates.h"

namespace orb::common {

// The program-wide values of this unit. The program shell's reading of the
// global register (LoadGlobalRegisterSettings) replaces the defaults at
// start-up: UcetniMena_Znak, UcetniMena_Kod3, KodZemePuvodu_2 (FGlobal),
// KodyZemi_EU and KodyZemi_EU_Intrastat (EvropskaUnie), PridatDphBezOdpoctu
// (DPH), TxtPole1..3 and TxtData1..3 (Firma), Saldo_KurzoveRozdily_DatumOd
// (Ucetnictvi).
struct TFirmTextField {
  std::string label;  // 20 characters
  std::string value;  // 35 characters
};

struct TCurrencyState {
  TStr<3> homeCurrencyMark;    // "Kč "
  TStr<3> homeCurrencyCode;    // "CZK"
  TStr<2> homeCountryCode;     // the first two letters of the currency code
  std::string euCountries;     // at most 150 characters
  std::string intrastatCodes;  // at most 100: "EL=GR," pairs
  bool addNonDeductibleVat = true;
  TFirmTextField firmTextFields[3];
  TDayNumber rateDifferenceStart = 0;  // 1 January 2002
  std::string lineSeparator;           // a single line feed
  std::string tariffItemPicture;       // "9999-99-9999"
  uint8_t tariffItemWidth = 0;         // its length
  int listRowsBelowHeader = 0;         // the screen's rows minus 5
  // The places of four amounts of the document being edited (two pairs of
  // its VAT breakdown), registered by the invoice editors; null is none.
  const TReal48* registeredAmounts[4] = {nullptr, nullptr, nullptr, nullptr};
  TCurrencyState();
};
TCurrencyState& CurrencyState();

// The default EU country list: the member states, VAT-number prefixes ("EL"
// for Greece), each followed by ",".
extern const std::string_view kDefaultEuCountries;

// Start-up: the defaults above, the list rows below the header and the
// customs tariff field's width.
void InitCurrencyHelpers();

// The first two characters of the home currency mark.
std::string CurrencyPrefix();
// A code blank or zero becomes the home currency code; true when the code
// differs from the home currency code.
bool IsForeignCurrency(TStr<3>& code);
// The same test of a code that is not to be changed.
bool IsForeignCurrencyCode(std::string_view code);
// Blank or zero becomes the home country code; otherwise upper-cased and
// padded with a blank to 2.
void CountryCodeOrDefault(TStr<2>& code);
// Blank or zero becomes "0 "; otherwise upper-cased and padded to 2.
void TwoLetterCodeOrZero(TStr<2>& code);
// The statistics code of a VAT country code by the Intrastat list
// ("EL" -> "GR"), and back ("GR" -> "EL"); other codes stay.
std::string IntrastatCountryCode(std::string_view code);
std::string VatCountryCode(std::string_view code);
// False for the home country; otherwise the code, as a VAT country code,
// stands in the EU country list.
bool IsEuCountry(std::string_view code);

// Languages: 0 Czech, 1 German, 2 English, 3 Italian.
std::string_view DocumentLanguageCode(int language);  // "  ", "DE", "EN", "IT"
std::string_view DocumentLanguageName(int language);  // "česky", ...
// 3 when the chart-of-accounts language is not Czech, else 0.
int ChartLanguageExtraWidth();

// Values above 247 become 0.
void ClampRateListType(uint8_t& type);
// The amount when PridatDphBezOdpoctu is on, else 0.
double NonDeductibleVatIfOn(double amount);
// False only when all four registered amounts are zero (a place not
// registered counts as zero).
bool AnyRegisteredAmountNonZero();
// Trims each label and value and pads them to 20 and 35 characters.
void NormalizeFirmTextFields();
// The logged-in user's name, or "Anonym" when nobody is logged in.
std::string OperatorNameOrAnonym();
// The firm's identification number, 8 characters.
std::string FirmIdNumber();
// Increases the counter; the empty text when it was 0, else the line
// separator.
std::string SeparatorAfterFirst(uint32_t& counter);
// The list row count becomes the screen's row count minus 5.
void SetListRowsBelowHeader();

}  // namespace orb::common
