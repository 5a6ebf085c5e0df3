// The country list CIS_ZEME: two-letter code, statistical number, Czech
// and English names, currency, EU membership and the distance-selling
// limit; its fill with the EU member states from a built-in table, the
// import of CIS_ZEME.TXT, the lookups, the list with its card and the
// entry-field checks other modules take by address.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/countries.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"

namespace orb::partners {

using TCountryFileState = TListState<TCountryRecord>;
TCountryFileState& CountryFile();

void NormalizeCountryRecord(TCountryRecord& r);
void BuildCountryKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeCountryKeys(recfile::TKeyDescriptors& keys);
bool ConvertCountryRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupCountryFile(recfile::PRecordFile& file);

// Opens CIS_ZEME (501 when it cannot be); a list without any code offers
// the EU fill.
void OpenCountryFile();
void CloseCountryFile();
bool IsCountryFileOpen();
void NewCountryRecord();

std::string GetCountryName(std::string_view code);            // 25
std::string GetCountryCodeByNumber(std::string_view number);  // 2

// "Doplnit země EU": after the warning question, the 25 member states of
// the built-in table written over or added; number A up to the working date
// 30.06.2005, number B after it.
void FillEuCountries(recfile::TRecordFile* file);
// "Import v TXT tvaru": lines "number|code|name" of CIS_ZEME.TXT update the
// name and number of a known code or add the country.
void ImportCountriesTxt(recfile::TRecordFile* file);
// One line of the import into the open list; false when its code lies
// outside from..to.
bool ImportCountryLine(std::string_view line, std::string_view from, std::string_view to);

// The list's order: the file's current key (1..4), else 1.
int CountryListOrder(const recfile::TRecordFile* file);
std::string CountryListRow(const TCountryRecord& r, int order);
std::string CountryListHeader(int order);
// The list print: a page header "Země" for 70 columns and the heading of the
// current order, then one line per country with its row text.
void PrintCountryHeader();
bool PrintCountryLine(recfile::TRecordFile* file, const uint8_t* record);

}  // namespace orb::partners
