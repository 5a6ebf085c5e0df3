// The vocabulary of the VAT return's user-editable forms, the screen forms
// SCR_PDPH.F01 / SCR_DPH2.F01, the settings forms "SCR^PDPH" / "SCR^DPH2"
// and the print forms PRN-PDPH / PRN-DPH2: which name stands for which
// value of the return or of its settings (field numbers and text words of
// each generation), the value each name prints, the cell classes, the
// type and subject-kind names, the defaults of a new return and the copy
// of the taxpayer data between the return and the settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/string_hash.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// A value of a print-form variable by the form's picture, else by the
// variable's own picture (dates: the long date picture).
std::string FormPictureAmount(double v, std::string_view picture, std::string_view fallback);
std::string FormPictureWhole(int v, std::string_view picture, std::string_view fallback);
std::string FormPictureText(std::string_view text, std::string_view picture);
std::string FormPictureDate(int32_t day, std::string_view picture);

struct TVatReturnSettings;

// The field numbers of the names that are not cells.
namespace pdph {
inline constexpr int kFirstRate = 63, kLastRate = 78, kNote = 80, kType = 81, kOrder = 82, kPeriod = 83, kYear = 84,
                     kEu = 85, kFirstDate = 86, kNone = 92, kDic = 93, kAddress = 101, kZs = 107, kSp = 108,
                     kOdch = 109, kVa = 110, kVn = 111, kFirstPayment = 112, kLastPayment = 122;
}
namespace dph2 {
inline constexpr int kRate = 98, kNote = 100, kType = 101, kSubject = 102, kOrder = 103, kPeriod = 104, kYear = 105,
                     kFirstDate = 106, kNone = 112, kDic = 113, kXDic = 114, kDicZastup = 115, kFinUrad = 116,
                     kAddress = 123, kZs = 138, kSp = 139, kOdch = 140, kKoefZ = 141, kVa = 142, kVn = 143,
                     kFirstPayment = 144, kLastPayment = 154;
}

// The names of a generation's forms with their numbers, and its text words.
const std::vector<std::pair<std::string, int>>& VatFormNames(TVatGeneration g);
const std::vector<std::pair<std::string, int>>& VatFormTextWords(TVatGeneration g);
// The tables as the form loader and the print resolver look them up (upper
// case, one-byte values); false when a table cannot be built.
bool BuildVatFormNameTable(common::TStringHashTable& table, TVatGeneration g);
bool BuildVatFormTextTable(common::TStringHashTable& table, TVatGeneration g);
// The number of a name (upper case), -1 when the generation has none.
int VatFormNameNumber(TVatGeneration g, std::string_view name);
int VatFormTextWordNumber(TVatGeneration g, std::string_view word);

// Cell classes of the second generation (cell numbers 0..).
bool IsFourDecimalCell(int cell);
bool IsComputedCell(int cell);
bool IsDocumentCell(int cell);
// The first generation's computed cells for the screen (8, 18, 37..39,
// 56..59) and its four-decimal cell (38, R360A).
bool IsSumCellPdph(int cell);

std::string VatSubjectTypeName(uint8_t type);
// The step of a choice field: +1 the next value (after the last 0), -1 the
// previous (before 0 the last), 0 stays.
uint8_t StepChoice(uint8_t value, int select, uint8_t last);
// "Čvrtletí" for a quarterly payer, "   Měsíc" otherwise.
std::string VatReturnPeriodKindText();
// The settings' mark of a condition: gVyberAno or gVyberNe.
std::string CheckMarkText(const TVatReturnSettings& s, bool condition);

// The value a print-form variable (with its leading mark) prints for the
// return: false when the name is neither a field name nor a text word of
// the generation. An empty picture takes the default of the name.
bool VatPrintValue(TVatGeneration g, const uint8_t* record, const TVatReturnSettings& s, std::string_view name,
                   std::string_view picture, std::string& value);

// A new return: zeroed, order 1, processed on the working date, the period
// of the current period (its quarter for a quarterly payer) and its year,
// the taxpayer data of the settings, the note "Přiznání k DPH za RRRR-PP";
// the second generation also takes the subject type and the address, and
// for a period other than 0 the advance coefficient into R550B.
void InitVatReturnPdph(TVatReturnPdph& r, TVatReturnSettings& s);
void InitVatReturnDph2(TVatReturnDph2& r, TVatReturnSettings& s);
// The taxpayer data from the settings into the return and back, each text
// cut to its target.
void CopyTaxpayerToRecordPdph(TVatReturnPdph& r, const TVatReturnSettings& s);
void CopyTaxpayerFromRecordPdph(const TVatReturnPdph& r, TVatReturnSettings& s);
void LoadTaxpayerDefaults(TVatReturnDph2& r, const TVatReturnSettings& s);
void SaveTaxpayerDefaults(const TVatReturnDph2& r, TVatReturnSettings& s);

// The input tax, output tax, excess deduction and liability of a return.
struct TVatReturnTotals {
  double input = 0, output = 0, excess = 0, liability = 0;
};
TVatReturnTotals VatReturnTotals(TVatGeneration g, const uint8_t* record);
// The last day of a return's period: its month, or the last month of its
// quarter for a quarterly payer, in its year.
int32_t VatReturnPeriodEndDate(int year, uint8_t period, bool quarterly);

}  // namespace orb::vat
