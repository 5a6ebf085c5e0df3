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

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "partners/list_state.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TCountryRecord {
  uint8_t Link[4];    // 0
  uint8_t Reserved;   // 4
  TStr<3> Cislo;      // 5: three digits, leading zeros
  TStr<30> Nazev1;    // 9: Czech name
  TStr<3> Mena;       // 40: currency, upper case
  TStr<2> Kod;        // 44: two letters; "0 " or "00" when none
  uint8_t Eu;         // 47
  TReal48 Limit;      // 48: EUR
  TStr<30> Nazev2;    // 54: English name
};
#pragma pack(pop)
static_assert(sizeof(TCountryRecord) == 85);
static_assert(offsetof(TCountryRecord, Cislo) == 5);
static_assert(offsetof(TCountryRecord, Nazev1) == 9);
static_assert(offsetof(TCountryRecord, Mena) == 40);
static_assert(offsetof(TCountryRecord, Kod) == 44);
static_assert(offsetof(TCountryRecord, Eu) == 47);
static_assert(offsetof(TCountryRecord, Limit) == 48);
static_assert(offsetof(TCountryRecord, Nazev2) == 54);

inline constexpr uint16_t kCountryRecordLength = 85;
inline constexpr uint8_t kCountryFileCode = 94;
inline constexpr uint16_t kCountryAccessCommand = 417;
inline constexpr int kEuCountryRows = 25;

using TCountryFileState = TListState<TCountryRecord>;
TCountryFileState& CountryFile();

// Whether CIS_ZEME.TXT is taken in unattended (from the temporary folder in
// the Windows code page, without the window): the flag the internet update
// of the Intrastat code lists sets. Default: off.
extern THook<bool()> UnattendedCountryImportHook;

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

std::string GetCountryName(std::string_view code);             // 25
std::string GetCountryCodeByNumber(std::string_view number);   // 2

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

std::string CountryListRow(const TCountryRecord& r, int order);
std::string CountryListHeader(int order);
// The list print: a page header "Země" for 70 columns and the heading of the
// current order, then one line per country with its row text.
void PrintCountryHeader();
bool PrintCountryLine(recfile::TRecordFile* file, const uint8_t* record);

// The list, its card and the entry-field checks.
bool BrowseCountries(recfile::TRecordFile* file, bool selectMode);
uint8_t EditCountryRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool PickCountry(ui::TEntryField& field, uint8_t& code, std::string& message);
bool PickCountryByNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 417: the currencies and the list open, the browse, both closed.
void RunCountriesCommand();

}  // namespace orb::partners
