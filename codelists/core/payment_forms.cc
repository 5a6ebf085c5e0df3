/*
 * Turns stored codes into display text and takes Czech and EU tax numbers apart, working almost
 * entirely on plain values and strings. The prefix functions build on each other:
 * CountryPrefixOfTaxId cuts two characters, HasCountryPrefix checks them against EuCountryCodes,
 * and IsForeignEuTaxId compares them with a home country. The old dashed form has its own path, in
 * which ConvertOldTaxId takes the office number out before the tax number is rewritten. Only the
 * rounding choice and the one-argument IsForeignEuTaxId read shared program settings.
 */
#include "codelists/core/payment_forms.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/currency.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

// Indexed directly by the form number, so the order is part of the stored data's meaning. Shorter
// texts carry trailing blanks to keep all seven equally wide.
constexpr std::string_view kPaymentFormTexts[kPaymentForms] = {
    "Převodní příkaz"_kam, "Složenka       "_kam, "Inkasní příkaz "_kam, "Dobropis       "_kam,
    "V hotovosti    "_kam, "Na dobírku     "_kam, "Srážkou ze mzdy"_kam,
};

constexpr std::string_view kRoundingTexts[] = {"- na setiny       "_kam, "- na celé         "_kam,
                                               "- na desetiny     "_kam, "- na padesátníky  "_kam};

bool IsDigitOrDash(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Cuts before it pads: with a longer text, n - s.size() would wrap around to a huge unsigned
// count.
std::string Padded(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  s.append(n - s.size(), ' ');
  return s;
}

// Unlike Padded, a text longer than n is kept whole, so a wide number shifts what follows instead
// of losing digits.
std::string RightAligned(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), ' ');
  return s;
}

// Steps through the list three characters at a time, two letters and a comma, so a match cannot
// straddle two entries. A code that is not exactly two characters long never matches.
bool IsEuCode(std::string_view code) {
  const std::string_view list = EuCountryCodes();
  for (size_t at = 0; at + 2 <= list.size(); at += 3)
    if (list.substr(at, 2) == code) return true;
  return false;
}

}  // namespace

std::string PaymentFormText(int form) {
  if (form < 0 || form >= kPaymentForms) return "";
  return std::string(kPaymentFormTexts[form]);
}

std::string RoundingSettingText(uint8_t value) {
  return value < std::size(kRoundingTexts) ? std::string(kRoundingTexts[value]) : std::string("???");
}

std::string RoundingText(int form) {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  // A form outside 0 to 6 is not refused here; it takes the ZaokrouhleniPP setting like forms 0, 2
  // and 3.
  const bool cash = form == 1 || form == 4 || form == 5 || form == 6;
  return RoundingSettingText(cash ? r.ZaokrouhleniHS : r.ZaokrouhleniPP);
}

std::string_view EuCountryCodes() {
  return "AT,BE,DK,FI,FR,DE,EL,IE,IT,LU,NL,PT,ES,SE,GB,CZ,EE,CY,HU,LV,LT,MT,PL,SK,RO,BG,";
}

// Rejects only digits and dashes in the first two places: "CZ12345678" gives "CZ", "123-456" gives
// an empty text. Other characters pass, and HasCountryPrefix then decides by the list.
std::string CountryPrefixOfTaxId(std::string_view taxId) {
  if (taxId.size() < 2 || IsDigitOrDash(taxId[0]) || IsDigitOrDash(taxId[1])) return "";
  return std::string(taxId.substr(0, 2));
}

bool HasCountryPrefix(std::string_view taxId) {
  const std::string prefix = CountryPrefixOfTaxId(taxId);
  return !prefix.empty() && IsEuCode(prefix);
}

bool IsForeignEuTaxId(std::string_view taxId, std::string_view homeCountry) {
  return HasCountryPrefix(taxId) && CountryPrefixOfTaxId(taxId) != homeCountry;
}

bool IsForeignEuTaxId(std::string_view taxId) {
  return IsForeignEuTaxId(taxId, common::CurrencyState().homeCountryCode.view());
}

std::string StripCountryPrefix(std::string_view taxId) {
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string_view rest = taxId;
  // One capital letter in either of the first two places is enough to drop both, so "CZ12345678"
  // becomes "12345678".
  if ((rest.size() > 0 && letter(rest[0])) || (rest.size() > 1 && letter(rest[1])))
    rest.remove_prefix(std::min<size_t>(2, rest.size()));
  std::string t = common::TrimText(rest);
  if (t.size() > 10) t.resize(10);
  return t;
}

std::string TaxOfficeCodeOfTaxId(std::string_view taxId) {
  if (taxId.size() >= 4 && taxId[3] == '-') return std::string(taxId.substr(0, 3));
  return "";
}

std::string TaxIdInCountryForm(std::string_view country, std::string_view taxId) {
  // Everything up to the first dash is replaced by the country: "CZ" with "123-4567890" gives
  // "CZ4567890" padded to 16. A number without a dash comes back unchanged and unpadded.
  const size_t dash = taxId.find('-');
  if (dash == std::string_view::npos) return std::string(taxId);
  return Padded(std::string(country) + std::string(taxId.substr(dash + 1)), 16);
}

void ConvertOldTaxId(std::string& taxId, std::string& taxOfficeCode, bool convert) {
  // The office number must be read before taxId is rewritten, because the rewriting drops it.
  // Unless the fourth character is a dash, both strings stay as they were.
  const std::string office = TaxOfficeCodeOfTaxId(taxId);
  if (!convert || office.empty()) return;
  taxOfficeCode = office;
  taxId = TaxIdInCountryForm("CZ", taxId);
}

void ClassifyOldTaxId(std::string_view taxId, std::string_view homeCountry, std::string& country, uint8_t& kind) {
  const size_t dash = taxId.find('-');
  // The dash position counted from 1, or 0 without a dash: "123-4567890" gives 4. A number without
  // a dash therefore falls under p < 8 and gets kind 1.
  const size_t p = dash == std::string_view::npos ? 0 : dash + 1;
  if (homeCountry == "CZ") {
    if (p == 4) {
      kind = 0;
    } else if (p < 8) {
      kind = 1;
    } else {
      kind = 3;
      country = "SK";
    }
  } else if (p == 4) {
    kind = 3;
    country = "CZ";
  } else {
    kind = p < 8 ? 1 : 0;
  }
}

uint8_t PartnerCountryScope(std::string_view countryCode, std::string_view homeCountry, bool scopeSwitch) {
  if (countryCode.empty() || !scopeSwitch) return 127;
  // Tested before the EU list, since a home country such as CZ is in that list too. The masks 7,
  // 24 and 96 share no bit and together make 127.
  if (countryCode == homeCountry) return 7;
  if (IsEuCode(countryCode)) return 24;
  return 96;
}

bool ReportEmptyFile(recfile::TRecordFile* table) {
  if (recfile::HasRecords(table)) return false;
  ReportHook(BoxedLineHook(table != nullptr ? table->Description : std::string()) +
             std::string("Soubor neobsahuje žádné záznamy ..."_kam));
  return true;
}

std::string FormatStationAndPassword(uint8_t station, int32_t operatorNumber, bool passwords) {
  // Station 3 with operator 12 gives " 3     12 ", ten characters, the same width as the header
  // "ST  HESLO ".
  std::string text = RightAligned(std::to_string(station), 2) + " ";
  if (passwords) text += RightAligned(std::to_string(operatorNumber), 6) + " ";
  if (text.size() > 70) text.resize(70);
  return text;
}

std::string StationAndPasswordHeader(bool passwords) { return passwords ? "ST  HESLO " : "ST "; }

}  // namespace orb::codelists
