// Payment orders: one row per payment the firm's bank is to make, in the
// file PRIKAZY (settled rows in the archive PRIKAZYA) or, with the station's
// setting InsEditacePrikazu off, in the station's sort work file; the row's
// thirteen indexes, its normalisation and check before every write, its
// PRIKAZY.DBF exchange, the module's work block, and the small operations
// through which the bank statements and the VAT payment find and update
// rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::bank {

inline constexpr uint16_t kPaymentOrderLength = 281;
inline constexpr int kPaymentOrderKeys = 13;

#pragma pack(push, 1)
struct TPaymentOrderRecord {
  uint8_t Link[4];        // 0: engine
  lei32 INTDOKLAD;        // 4: internal number
  uint8_t SOUBOR;         // 8: 0 typed in, 1 received, 2 issued invoice, 3 wages, 4 VAT, 5.. other
  uint8_t EXPORTDAT;      // 9
  TReal48 CASTKAN;        // 10: remaining ("Zbývá") or proposed
  TReal48 CASTKA;         // 16: to pay
  lei32 DATUHR;           // 22: paid; 0 unpaid
  lei32 DATSPLAT;         // 26: due date
  lei32 DATVYST;          // 30
  lei32 DATZPRAC;         // 34: printed or exported; 0 not processed
  TStr<6> DOKLAD;         // 38
  TStr<16> CISUCTUV;      // 45: payer account
  TStr<4> KODBANKYV;      // 62
  TStr<16> UCETBANKY;     // 67: recipient account
  TStr<4> KODBANKY;       // 84
  TStr<10> VARSYMB;       // 89
  TStr<4> KONSTSYMB;      // 100
  TStr<10> SPECSYMB;      // 105
  TStr<40> SUBJPLATBY;    // 116
  TStr<40> TEXTPLATBY;    // 157
  TStr<6> CISFAKT6;       // 198
  uint8_t Reserved205[4]; // 205
  TStr<6> SUAU;           // 209
  TStr<5> ZAVSTRED;       // 216
  TStr<4> VYKON;          // 222
  TStr<4> ZAKAZ;          // 227
  uint8_t Reserved232[6]; // 232
  TStr<4> STROJ;          // 238
  TStr<5> POZEM;          // 243
  TStr<6> OJ2;            // 249
  TReal48 CASTKAF;        // 256: amount of the source invoice
  lei32 ARCDATUM;         // 262
  lei32 ARCDOKLAD;        // 266: archive batch; 0 never archived
  TStr<10> CISFAKT;       // 270
};
#pragma pack(pop)
static_assert(sizeof(TPaymentOrderRecord) == kPaymentOrderLength);
static_assert(offsetof(TPaymentOrderRecord, DOKLAD) == 38);
static_assert(offsetof(TPaymentOrderRecord, CISUCTUV) == 45);
static_assert(offsetof(TPaymentOrderRecord, KODBANKY) == 84);
static_assert(offsetof(TPaymentOrderRecord, SUBJPLATBY) == 116);
static_assert(offsetof(TPaymentOrderRecord, CISFAKT6) == 198);
static_assert(offsetof(TPaymentOrderRecord, SUAU) == 209);
static_assert(offsetof(TPaymentOrderRecord, STROJ) == 238);
static_assert(offsetof(TPaymentOrderRecord, CASTKAF) == 256);
static_assert(offsetof(TPaymentOrderRecord, ARCDOKLAD) == 266);
static_assert(offsetof(TPaymentOrderRecord, CISFAKT) == 270);

// The module's work block while its files are open. The form texts of the
// print and the state of the export join it with those.
struct TPaymentOrderContext {
  uint8_t ShownFile = 0;             // 0 PRIKAZY, 1 PRIKAZYA
  bool SwitchFileRequest = false;
  bool RemainingFieldAccess = false;
  int32_t ArchiveBatch = 0;
  bool EditorShown = false;
  recfile::PRecordFile SecondFile = nullptr;
  recfile::PRecordFile File = nullptr;
  uint8_t InvoiceRowsTarget = 0;     // 0 the work file, 1 the payment-order file
  std::string DocumentFrom, DocumentTo;  // 6
  bool IncludeProcessed = false;
  bool Changed = false;
  int32_t ReturnRecord = 0;
  uint8_t PrintKind = 0;
  bool MarkNewRow = false;
  int32_t LastMarked = 0;            // the row marked last in the list
  TPaymentOrderRecord Saved{};
  TPaymentOrderRecord Current{};
  double SelectionSum = 0;
  // The parameters of the list: the document number of new rows, the
  // payment date and the issue date.
  std::string DocumentNumber;        // 6
  int32_t PaymentDate = 0, IssueDate = 0;
};

void InitPaymentOrderUnit();
// Opens the current file (501 when it cannot be opened).
void OpenPaymentOrderFiles();
void ClosePaymentOrderFiles();
// The list's payment and issue dates, kept from one open to the next while
// the program runs, forgotten (a new unit, tests).
void ForgetPaymentOrderParameters();
bool PaymentOrdersOpen();
// The open context (502 when the module is closed).
TPaymentOrderContext& PaymentOrderContext();
void OpenPaymentOrderFile(recfile::PRecordFile& file, bool archive);
void ClosePaymentOrderFile(recfile::PRecordFile& file);
void SetupPaymentOrderFile(recfile::PRecordFile& file, bool archive);
// The name of the file: PRIKAZY or PRIKAZYA in the working folder, or the
// station's sort work file while InsEditacePrikazu is off.
std::string PaymentOrderFileName(bool archive);
recfile::TRecordFile* GetPaymentOrderFile();

void NormalizePaymentOrderRecord(TPaymentOrderRecord& r);
// False, after the warning "Příkaz k úhradě nelze uložit", with the number
// of the row-editor field to go to.
bool CheckPaymentOrder(const TPaymentOrderRecord& r, int& field);
// The message and field of the first failing test; empty when the row may
// be saved.
std::string PaymentOrderFault(const TPaymentOrderRecord& r, int& field);

void BuildPaymentOrderKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePaymentOrderKeys(recfile::TKeyDescriptors& keys);
bool ConvertPaymentOrderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

bool FindPaymentOrder(TPaymentOrderRecord& record);
bool FindPaymentOrderByInternalNumber(int32_t internalNumber, int32_t& number, TPaymentOrderRecord& record);
void SetPaymentOrderPaidDate(int32_t internalNumber, int32_t date);
void MarkPaymentOrdersChanged();
// The highest DOKLAD of the file plus 1 (1 for an empty file), in 6.
std::string NextPaymentOrderDocumentNumber(recfile::TRecordFile* file);
// The last internal number of the file plus 1 (1 for an empty file).
int32_t NextPaymentOrderInternalNumber(recfile::TRecordFile* file);

// PRIKAZY.DBF (or PRIKAZYA.DBF): 30 fields, range over index 5.
void ExportPaymentOrdersDbf(recfile::TRecordFile* file);
void ImportPaymentOrdersDbf(recfile::TRecordFile* file);

}  // namespace orb::bank
