// The notice of payments to natural persons (command 304): for every tax
// office a letter "Věc : Oznámení uskutečněných úhrad fyzickým osobám."
// listing, per natural-person supplier, the payments of a date range when
// they together exceed a limit. The payments come from the received
// invoices of the current file and of the year's archive and from the
// accounting and cash documents of every period file of the working folder;
// they are collected into a sort work file, summed per supplier in a first
// pass and printed in a second. Received invoices whose supplier is not in
// the register go to the error protocol.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {
struct TReceivedInvoiceHeader;
}
namespace orb::ledger {
struct TAccountingDocumentHeader;
}

namespace orb::receivables {

#pragma pack(push, 1)
// One payment of the work file. The file is only appended to and read, so
// its first field starts at offset 0.
struct TPaymentNoticeItem {
  TStr<25> TaxOffice;   // 0: "FINURAD" of the supplier or of the document
  TStr<10> VarSymbol;   // 26
  TStr<8> Ico;          // 37
  TStr<16> Dic;         // 46
  TStr<25> Name1;       // 63
  TStr<25> Name2;       // 89
  TStr<25> Address1;    // 115
  TStr<25> Address2;    // 141
  TStr<5> PostCode;     // 167
  int32_t PaymentDate;  // 173: day number
  TStr<20> Reason;      // 177
  TReal48 Amount;       // 198
};
#pragma pack(pop)
static_assert(sizeof(TPaymentNoticeItem) == 204);
static_assert(offsetof(TPaymentNoticeItem, VarSymbol) == 26);
static_assert(offsetof(TPaymentNoticeItem, Ico) == 37);
static_assert(offsetof(TPaymentNoticeItem, Dic) == 46);
static_assert(offsetof(TPaymentNoticeItem, Name1) == 63);
static_assert(offsetof(TPaymentNoticeItem, Name2) == 89);
static_assert(offsetof(TPaymentNoticeItem, Address1) == 115);
static_assert(offsetof(TPaymentNoticeItem, Address2) == 141);
static_assert(offsetof(TPaymentNoticeItem, PostCode) == 167);
static_assert(offsetof(TPaymentNoticeItem, PaymentDate) == 173);
static_assert(offsetof(TPaymentNoticeItem, Reason) == 177);
static_assert(offsetof(TPaymentNoticeItem, Amount) == 198);

inline constexpr uint16_t kPaymentNoticeItemLength = 204;
inline constexpr uint8_t kPaymentNoticeListFileCode = 23;
inline constexpr uint8_t kPaymentNoticeCleanupFileCode = 108;

// The conditions of the notice, kept in the station's installation record
// (the payment-date range and the limit), so that the user finds the last
// ones again, also after the program's next start.
struct TPaymentNoticeConditions {
  int32_t DateFrom = 0;  // both inclusive
  int32_t DateTo = 0;
  double Limit = 0;  // the sum of a supplier must exceed it
};
TPaymentNoticeConditions PaymentNoticeConditions();
void StorePaymentNoticeConditions(const TPaymentNoticeConditions& c);

// The work of one run.
struct TPaymentNoticeWork {
  bool Cancelled = false;
  recfile::PRecordFile File = nullptr;
  int32_t QualifyingSuppliers = 0;
  uint16_t RecordCounter = 0;
  std::string LastSupplierKey;
  double SupplierSum = 0;    // first pass
  double SupplierTotal = 0;  // second pass
  uint16_t ItemsAdded = 0;
  bool ProtocolWritten = false;
  std::string LastTaxOffice;  // of the last heading printed
  bool NewSupplier = false;
  TPaymentNoticeItem Previous{};
  TPaymentNoticeItem Current{};
  int32_t SupplierItemCount = 0;
};

// The supplier key of an item: tax office + name line 1, both trimmed and
// padded with blanks to 25, so that an office typed in a supplier and in a
// document forms one group; a zero-filled item has the empty key.
std::string NoticeSupplierKey(const TPaymentNoticeItem& item);

// The item of a received invoice paid in the range to a natural-person
// supplier; false (and, for an unknown supplier, a protocol line) otherwise.
// The supplier file must be open.
bool MakeNoticeItemFromReceivedInvoice(TPaymentNoticeWork& w, const invoices::TReceivedInvoiceHeader& h,
                                       TPaymentNoticeItem& item);
// The item of an accounting document marked for the tax office and dated
// in the range; false otherwise.
bool MakeNoticeItemFromDocument(const ledger::TAccountingDocumentHeader& h, TPaymentNoticeItem& item);

// Fills the work file; true when it holds at least one record.
bool CollectNoticePayments(TPaymentNoticeWork& w);

// The notice by PaymentNoticeConditions(): the payments collected, the
// protocol of unknown suppliers shown when written, the letters summed per
// supplier and printed, the list shown (the dialog and command 304:
// payment_notice_screen.h).
void WritePaymentNotice();

}  // namespace orb::receivables
