// The VAT report file ("Sestavy DPH", !_DPH\DPH_<part><year>): while the
// processing fills a second-generation return it writes one row for every
// received invoice, issued-invoice header, zero-rate issued line and
// accounting or cash document that added an amount, holding the document's
// identification and, in amount n, what the document added to cell n of
// the return. 745-byte rows, no keys, read by record number. The reports
// behind the return read it: the check of the return, the items of one
// cell and the report generator's catalogue.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::vat {

inline constexpr uint16_t kVatReportRecordLength = 745;
inline constexpr int kVatReportAmounts = 97;  // 0..96; 1..95 are the return's cells

#pragma pack(push, 1)
struct TVatReportRecord {
  uint8_t Link[4];                     // 0: the engine's
  TStr<10> FAKTURA;                    // 4: invoice number, right-aligned
  TStr<6> DOKLAD;                      // 15: document number, right-aligned
  lei32 DATUM;                         // 22: date of the taxable supply
  TStr<5> OBDOBI;                      // 26: "MM-RR" the document was taken for
  TStr<30> POPIS;                      // 32: description (25), blank, source mark (4)
  uint8_t Reserved[100];               // 63
  TReal48 Amounts[kVatReportAmounts];  // 163: amount n at 163 + 6n
};
#pragma pack(pop)
static_assert(sizeof(TVatReportRecord) == kVatReportRecordLength);
static_assert(offsetof(TVatReportRecord, FAKTURA) == 4 && offsetof(TVatReportRecord, DOKLAD) == 15);
static_assert(offsetof(TVatReportRecord, DATUM) == 22 && offsetof(TVatReportRecord, OBDOBI) == 26);
static_assert(offsetof(TVatReportRecord, POPIS) == 32 && offsetof(TVatReportRecord, Reserved) == 63);
static_assert(offsetof(TVatReportRecord, Amounts) == 163);

// The invoice number right-aligned in 10, the document number in 6, the
// text padded with blanks to 30.
void NormalizeVatReportRecord(TVatReportRecord& r);
// The bounds of the column conditions: everything 0 and the lowest texts;
// ten "9", six "9", 31.12.3999, "12-49" (the last period two-digit years
// know), 30 characters 254 and 999999999.99.
void SetVatReportConditionMinimum(TVatReportRecord& r);
void SetVatReportConditionMaximum(TVatReportRecord& r);

// A stored row of another length: a deleted slot is skipped (false); a live
// one is zero-filled to 745, copied and normalised.
bool ConvertVatReportRow(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The file of the current period (its quarter for a quarterly payer) and
// the current row, one for the program.
struct TVatReportFile {
  recfile::PRecordFile File = nullptr;
  TVatReportRecord Row{};
};
TVatReportFile& VatReportFile();
bool IsVatReportFileOpen();

void SetupVatReportFile(recfile::PRecordFile& file);
// Creates the file empty and opens it; a failure ends the program with 501
// after the engine's message.
void OpenOrCreateVatReportFile();
// Opens the file (a missing one is created); a failure ends the program
// with 501.
void OpenVatReportFile();
void CloseVatReportFile();

void ClearVatReportRow(TVatReportRecord& r);
// Appends the row, normalised, when any of its amounts is not zero; the row
// is cleared in every case. False when the append failed (the engine has
// shown why).
bool WriteVatReportRow(TVatReportRecord& r);
// Every amount of the row rounded half up to hundredths in place, then
// added into the sum row.
void AddVatReportRow(TVatReportRecord& sum, TVatReportRecord& row);
// The sum of every live row of the open file ("Kontrola součtu na přiznání
// k DPH"); all zero when the file is not open. The rows of a file this
// program created and holds alone were summed as they were appended
// (AddVatReportRow in the order of the file): while the file holds just
// those rows, that sum is given without reading them again; in every other
// case the rows are read and summed.
void SumVatReportFile(TVatReportRecord& sum);
// The live rows of the period's file. A file that is not open is opened for
// the count and closed again; a missing one counts 0 and is not created.
int32_t GetVatReportCount();

}  // namespace orb::vat
