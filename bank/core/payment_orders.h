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
#include "records/bank/payment_orders.h"

namespace orb::bank {

// The module's work block while its files are open. The form texts of the
// print and the state of the export join it with those.
struct TPaymentOrderContext {
  uint8_t ShownFile = 0;  // 0 PRIKAZY, 1 PRIKAZYA
  bool SwitchFileRequest = false;
  bool RemainingFieldAccess = false;
  int32_t ArchiveBatch = 0;
  bool EditorShown = false;
  recfile::PRecordFile SecondFile = nullptr;
  recfile::PRecordFile File = nullptr;
  uint8_t InvoiceRowsTarget = 0;         // 0 the work file, 1 the payment-order file
  std::string DocumentFrom, DocumentTo;  // 6
  bool IncludeProcessed = false;
  bool Changed = false;
  int32_t ReturnRecord = 0;
  uint8_t PrintKind = 0;
  bool MarkNewRow = false;
  int32_t LastMarked = 0;  // the row marked last in the list
  TPaymentOrderRecord Saved{};
  TPaymentOrderRecord Current{};
  double SelectionSum = 0;
  // The parameters of the list: the document number of new rows, the
  // payment date and the issue date.
  std::string DocumentNumber;  // 6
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
// The list's frame: " Vybráno : " + count + " za " + sum + " Kč ".
std::string PaymentOrderSelectionText(int32_t count, double sum);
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
