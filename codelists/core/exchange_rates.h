// The eight exchange-rate lists of the program folder: 0 the main list
// KURZLIST, 1..5 one per document type (bound by the Typ_Kurzu settings),
// 6 the balance-sheet days KURZLI_X and 7 Intrastat KURZLI_I. Each holds
// dated rates per currency; the lookup gives the rate that applies on a
// date, the conversion applies the euro conversion of legacy currencies and
// the balance-day revaluation, and the period closing stamps lock dates into
// the balance-day rates. The browse, form and the lists' menu are in
// codelists/currencies/exchange_rates_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "common/dates.h"
#include "records/codelists/exchange_rates.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

// The number of a rate list.
using TRateListKind = uint8_t;
inline constexpr TRateListKind kMainRateList = 0;
inline constexpr TRateListKind kBalanceDayRateList = 6;
inline constexpr TRateListKind kIntrastatRateList = 7;
inline constexpr int kRateListCount = 8;
inline constexpr std::string_view kBalanceDayMarkerCode = "---";

// The document types whose setting picks a list (Typ_Kurzu).
enum TRateDocumentType : uint8_t {
  rdReceivedInvoices = 0,
  rdIssuedInvoices = 1,
  rdBank = 2,
  rdCash = 3,
  rdAccountingDocuments = 4,
};

struct TExchangeRateState {
  recfile::PRecordFile Files[kRateListCount] = {};
  TRateListKind Current = 0;
  TExchangeRateRecord* Record = nullptr;  // shared by the open lists
  TExchangeRateRecord* Saved = nullptr;
  bool ReadOnly = false;
  int32_t MarkCount = 0;
};
TExchangeRateState& ExchangeRates();

std::string RateListFileStem(int kind);  // KURZLIST, KURZLI_1, ..., KURZLI_X, KURZLI_I
std::string RateListFileName(int kind);  // in the program folder
std::string RateListName(int kind);
std::string RateListTitle(int kind);
// The list a document type uses; a setting outside 0..5 reads as 0 (logged).
TRateListKind RateListOfDocumentType(TRateDocumentType type);
bool IsRateListUsed(int kind);

void NormalizeExchangeRateRecord(TExchangeRateRecord& r);
bool ConvertExchangeRateRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeExchangeRateKeys(recfile::TKeyDescriptors& keys);
void BuildExchangeRateKey(std::string& result, const uint8_t* record, int keyNumber);
void SetupExchangeRateFile(recfile::PRecordFile& file, int kind);

void OpenExchangeRateList(TRateListKind kind);
void CloseExchangeRateList(TRateListKind kind);
bool IsRateListOpen(int kind);
void OpenUsedRateLists();
void CloseAllRateLists();
bool IsBalanceDayListOpen();

// The rate of the code in the list that applies on the date; 0 when none.
double FindExchangeRate(TRateListKind kind, std::string_view code, common::TDayNumber date);
// The rate of the code in list 6 dated exactly on the day; 0 when none.
double GetBalanceDayRate(std::string_view code, common::TDayNumber date);
// Converts a document line or header of the document's period.
void ConvertCurrencyAmount(std::string& code, double& rate, double& foreignAmount, double& homeAmount,
                           std::string_view period);

// A document's remaining home amount in its currency: 0 at a zero rate;
// with the balance-day differences on ("Saldo_KurzoveRozdily"), divided by
// the rate of the currency that has replaced the document's since, when one
// has (the document's own rate otherwise).
double RemainingInDocumentCurrency(double remaining, double rate, std::string_view code, std::string_view period);

bool IsBalanceDayPeriod(std::string_view period);
// The balance-day rates apply: the processing keeps the saldokonto
// (InsSaldo, "J. Saldokonto"), the balance-day switch is on and the
// current period is a balance-day period.
bool IsBalanceDayProcessing();
bool ReadRateListMarkRecord(common::TDayNumber& markerDate);
void WriteClosingToRateLists(common::TDayNumber date, common::TDayNumber lockDate);

std::string RateColumnsText(std::string_view code);
std::string RateColumnsHeader();
std::string TrimRateDecimals(std::string_view text);

std::string FormatExchangeRateListLine(const TExchangeRateRecord& r, int order);
std::string ExchangeRateListHeaderText(int order);
void PrintExchangeRateListHeader();
bool PrintExchangeRateListLine(recfile::TRecordFile* file, const uint8_t* record);

// The DBF exchange of the current list (KURZLIST.DBF ... KURZLI_I.DBF).
std::string ExchangeRateDbfName(int kind);
void DefineExchangeRateDbfFields(exchange::TDbfFile& dbf);
void WriteExchangeRateToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadExchangeRateFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
// The import into the balance-day list asks the administrator's password
// through BalanceDayImportPasswordHook, which the screens store with the
// shell's question; until they do, that import is refused.
extern THook<bool()> BalanceDayImportPasswordHook;
void ImportExchangeRateDbf(recfile::TRecordFile* file);
void ExportExchangeRateDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
