// The payments of issued invoices carried between stations (commands 80
// "Export úhrad" and 84 "Import úhrad"): a small record file UHRAD_OF of
// every paid invoice's number, variable symbol, total, paid amount and date
// of payment, packed by the station's archiver into a package in the
// transfer folder; the import unpacks a package into a fresh temporary
// folder and takes the paid amount and date over into each local invoice
// of the same variable symbol and total, and lists the invoices whose total
// differs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::bank {

inline constexpr uint16_t kPaymentRecordLength = 43;

#pragma pack(push, 1)
struct TPaymentRecord {
  uint8_t Link[4];     // 0: engine
  uint8_t Unused;      // 4: 0
  TStr<10> CISLOFA;    // 5: invoice number
  TStr<10> VARSYMB;    // 16: variable symbol
  TReal48 FAKTKCS;     // 27: invoiced amount
  TReal48 UHRADKCS;    // 33: paid amount
  lei32 DATUHRAD;      // 39: date of payment
};
#pragma pack(pop)
static_assert(sizeof(TPaymentRecord) == kPaymentRecordLength);
static_assert(offsetof(TPaymentRecord, CISLOFA) == 5);
static_assert(offsetof(TPaymentRecord, VARSYMB) == 16);
static_assert(offsetof(TPaymentRecord, FAKTKCS) == 27);
static_assert(offsetof(TPaymentRecord, UHRADKCS) == 33);
static_assert(offsetof(TPaymentRecord, DATUHRAD) == 39);

// Key 1: the variable symbol (10) and the total as RealKey (6), 16 in all;
// key 2: the invoice number (10); both with duplicates.
void PaymentsKey(std::string& result, const uint8_t* record, int keyNumber);
void PaymentsKeyDescriptors(recfile::TKeyDescriptors& keys);
// "Úhrady faktur" at `name` (temporary folder + "UHRAD_OF" by default).
void SetUpPaymentsFile(recfile::PRecordFile& file, std::string_view name);

// The folder the package goes to and comes from. The transfer devices and
// diskettes of the data exchange are not built yet: the default is the
// export and import folder.
extern THook<std::string()> PaymentsTransferFolderHook;

// The archiver (ProgAr with the words of ComAr, ComDeArc) run with an
// argument vector; false after a message when it is missing or fails.
bool PackPaymentsFile(std::string_view target);
bool UnpackPaymentsFile(std::string_view source, std::string& folder);

void ExportInvoicePayments();
void ImportInvoicePayments();

}  // namespace orb::bank
