// The currency list CIS_MENY of the program folder ("Měny"): every foreign
// currency of the firm with its numeric code, name, quantity, end of
// validity and, for a currency replaced by another one, the target code and
// the conversion coefficient. Besides the list the euro conversion of the
// twelve legacy currencies of the euro area: the legacy test, the decision
// whether a document of a period is converted and its result texts. The
// browse, form and field check are in codelists/currencies/currencies_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/codelists/currencies.h"

namespace orb::codelists {

// The result of ConvertCurrencyCode.
enum TConversionResult : uint8_t {
  crConverted = 0,
  crNotConverted = 1,
  crStillValid = 2,
  crMissingCurrency = 3,
  crMissingTarget = 4,
  crMissingValidTo = 5,
  crMissingCoefficient = 6,
  crListClosed = 7,
};

struct TCurrencyListState {
  recfile::PRecordFile File = nullptr;
  TCurrencyRecord* Record = nullptr;  // the record being edited; the work buffer of the lookups
  TCurrencyRecord* Saved = nullptr;   // its image before editing
  int32_t MarkCount = 0;
};
TCurrencyListState& CurrencyList();

void SetupCurrencyFile(recfile::PRecordFile& file);
// The program folder's CIS_MENY.
std::string CurrencyFileName();

// Allocates the two buffers and opens the list (run-time error 501 when it
// cannot); CloseCurrencies frees them and closes the file.
void OpenCurrencies();
void CloseCurrencies();
bool IsCurrencyListOpen();

// The quantity and coefficient of a code taken as it is (the first three
// characters, neither upper-cased nor padded); false and zeros when it is
// missing or the list is closed.
bool FindCurrency(std::string_view code, double& quantity, double& coefficient);
bool IsEuroLegacyCurrency(std::string_view code);
// Whether a document of the period ("MM-RR") in that currency is converted,
// and to which target with which coefficient.
TConversionResult ConvertCurrencyCode(std::string_view code, double& coefficient, std::string& target,
                                      std::string_view period);
std::string CurrencyConversionText(int result);
// The first three characters; a blank or zero code becomes "0"; blank-padded to 3.
std::string NormalizeCurrencyCode(std::string_view code);

std::string FormatCurrencyListLine(const TCurrencyRecord& r, int order);
std::string CurrencyListHeaderText(int order);
void CycleCurrencyOrder(recfile::TRecordFile* file);
void PrintCurrencyListHeader();
bool PrintCurrencyListLine(recfile::TRecordFile* file, const uint8_t* record);
// The browser's frame counter: " Vybráno : " + count + " vět" + ending.
std::string CurrencyMarkCountText(int32_t count);

}  // namespace orb::codelists
