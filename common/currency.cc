/*
 * Answers currency, country and document-language questions, largely from one shared state that
 * callers reach through CurrencyState. Blank codes fall back to a default, and country codes pass
 * through a list of pairs that maps between VAT and Intrastat spelling before the EU test.
 * InitCurrencyHelpers replaces the whole state, so settings made before it are lost.
 */
#include "common/currency.h"

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

TCurrencyState g_state;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string PaddedTo(std::string s, size_t width) {
  // Cutting first keeps the unsigned subtraction below from wrapping.
  if (s.size() > width) s.resize(width);
  s.append(width - s.size(), ' ');
  return s;
}

void UpperPadded(TStr<2>& code) {
  std::string s(code.view());
  for (char& c : s) c = AsciiUpper(c);
  code = PaddedTo(s, 2);
}

}  // namespace

// The 27 member states. The list once held GB and lacked SI and HR.
const std::string_view kDefaultEuCountries =
    "AT,BE,DK,FI,FR,DE,EL,IE,IT,LU,NL,PT,ES,SE,CZ,EE,CY,HU,LV,LT,MT,PL,SI,SK,RO,BG,HR,";

TCurrencyState::TCurrencyState()
    : homeCurrencyMark("Kč "_kam),
      homeCurrencyCode("CZK"),
      homeCountryCode("CZ"),
      euCountries(kDefaultEuCountries),
      intrastatCodes("EL=GR,"),
      rateDifferenceStart(DMYToDate(1, 1, 2002)),
      lineSeparator("\n"),
      tariffItemPicture("9999-99-9999") {}

TCurrencyState& CurrencyState() { return g_state; }

void InitCurrencyHelpers() {
  g_state = TCurrencyState{};
  // Both derived values must follow the reset, which would wipe them; the default picture
  // 9999-99-9999 gives a width of 12.
  SetListRowsBelowHeader();
  g_state.tariffItemWidth = uint8_t(g_state.tariffItemPicture.size());
}

std::string CurrencyPrefix() { return std::string(g_state.homeCurrencyMark.view().substr(0, 2)); }

bool IsForeignCurrency(TStr<3>& code) {
  // A blank code is filled in for the caller too, and then counts as the home currency.
  if (IsBlankOrZero(code.view())) code = g_state.homeCurrencyCode;
  return code.view() != g_state.homeCurrencyCode.view();
}

bool IsForeignCurrencyCode(std::string_view code) {
  TStr<3> c(code);
  return IsForeignCurrency(c);
}

void CountryCodeOrDefault(TStr<2>& code) {
  if (IsBlankOrZero(code.view())) {
    code = g_state.homeCountryCode;
    return;
  }
  UpperPadded(code);
}

void TwoLetterCodeOrZero(TStr<2>& code) {
  if (IsBlankOrZero(code.view())) {
    code = "0 ";
    return;
  }
  UpperPadded(code);
}

std::string IntrastatCountryCode(std::string_view code) {
  if (code.empty()) return {};
  const std::string& list = g_state.intrastatCodes;
  // With the pair EL=GR, the code EL is found at 0 and the two letters from 0 + 2 + 1 are GR; an
  // unlisted code comes back unchanged.
  size_t p = list.find(std::string(code) + "=");
  if (p == std::string::npos) return std::string(code);
  return list.substr(p + code.size() + 1, 2);
}

std::string VatCountryCode(std::string_view code) {
  if (code.empty()) return {};
  const std::string& list = g_state.intrastatCodes;
  // The reverse lookup: GR matches "=GR" at 2, and the two letters before it are EL. A match below
  // 2 leaves no room for them.
  size_t p = list.find("=" + std::string(code));
  if (p == std::string::npos || p < 2) return std::string(code);
  return list.substr(p - 2, 2);
}

bool IsEuCountry(std::string_view code) {
  // The home country does not count as an EU country here, though the default list contains CZ.
  if (code == g_state.homeCountryCode.view()) return false;
  std::string vat = VatCountryCode(code);
  // The list holds VAT codes, so GR is looked up as EL. An empty search text would match at once,
  // hence the check.
  return !vat.empty() && g_state.euCountries.find(vat) != std::string::npos;
}

std::string_view DocumentLanguageCode(int language) {
  switch (language) {
    case 0: return "  ";
    case 1: return "DE";
    case 2: return "EN";
    case 3: return "IT";
    default: return {};
  }
}

std::string_view DocumentLanguageName(int language) {
  switch (language) {
    case 0: return "česky"_kam;
    case 1: return "německy"_kam;
    case 2: return "anglicky";
    case 3: return "italsky";
    default: return {};
  }
}

int ChartLanguageExtraWidth() { return ChartLanguageHook() != 0 ? 3 : 0; }

void ClampRateListType(uint8_t& type) {
  if (type > 247) type = 0;
}

double NonDeductibleVatIfOn(double amount) { return g_state.addNonDeductibleVat ? amount : 0.0; }

bool AnyRegisteredAmountNonZero() {
  for (const TReal48* a : g_state.registeredAmounts)
    if (a && !IsZeroAmount(a->ToDouble())) return true;
  return false;
}

void NormalizeFirmTextFields() {
  for (auto& f : g_state.firmTextFields) {
    f.label = PaddedTo(TrimText(f.label), 20);
    f.value = PaddedTo(TrimText(f.value), 35);
  }
}

std::string OperatorNameOrAnonym() {
  TLoggedInUserView u = LoggedInUserHook();
  if (!u.loggedIn) return "Anonym";
  return u.name.substr(0, 25);
}

std::string FirmIdNumber() { return FirmIdentificationNumberHook().substr(0, 8); }

// The counter has to start at 0: that call returns an empty text and leaves 1, and the following
// calls return the separator.
std::string SeparatorAfterFirst(uint32_t& counter) { return counter++ == 0 ? std::string() : g_state.lineSeparator; }

void SetListRowsBelowHeader() { g_state.listRowsBelowHeader = ScreenSizeHook().rows - 5; }

}  // namespace orb::common
