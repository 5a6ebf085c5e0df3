// The kinds of received invoices CIS_UCDF ("Druhy přijatých faktur"): the
// 2692-byte template a new received invoice takes its payment data, texts,
// VAT split, up to 50 allocation rows and the access of each invoice field
// from, and its keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {

#pragma pack(push, 1)
struct TReceivedInvoiceKindRow {
  TStr<5> CostCentre;    // 0
  TStr<4> Performance;   // 6
  TStr<4> Order;         // 11
  TStr<4> Machine;       // 16
  TStr<5> Plot;          // 21
  TStr<6> Oj2;           // 27
  TStr<6> DebitAccount;  // 34
  TReal48 Value;         // 41: an amount, or a per cent when the kind's amount is zero
};

struct TReceivedInvoiceKind {
  uint8_t Link[4];        // 0
  uint8_t Unused;         // 4
  TStr<3> Code;           // 5: key 1
  TStr<30> Name;          // 9: key 2
  TStr<16> OwnAccount;    // 40
  TStr<4> OwnBankCode;    // 57
  TStr<1> PaymentForm;    // 62
  TStr<10> VarSymbol;     // 64
  TStr<4> ConstSymbol;    // 75
  TStr<16> Account;       // 80
  TStr<4> BankCode;       // 97
  TStr<16> SpecSymbol;    // 102
  TStr<20> Text;          // 119
  TStr<6> CreditAccount;  // 140
  uint8_t VatClass;       // 147
  TStr<3> Currency;       // 148
  uint8_t PostOnEntry;    // 152
  TStr<6> Reserved153;    // 153
  TReal48 Amount;         // 160
  TReal48 NoDeduction;    // 166
  TReal48 ReducedBase;    // 172
  TReal48 BasicBase;      // 178
  TReal48 ReducedVat;     // 184
  TReal48 BasicVat;       // 190
  uint8_t DeductionType;  // 196
  uint8_t Reserved197[97];
  uint8_t Access[48];                // 294: one byte per invoice field
  TReceivedInvoiceKindRow Rows[50];  // 342
};
#pragma pack(pop)
static_assert(sizeof(TReceivedInvoiceKindRow) == 47);
static_assert(offsetof(TReceivedInvoiceKindRow, Oj2) == 27);
static_assert(offsetof(TReceivedInvoiceKindRow, DebitAccount) == 34);
static_assert(offsetof(TReceivedInvoiceKindRow, Value) == 41);
static_assert(sizeof(TReceivedInvoiceKind) == 2692);
static_assert(offsetof(TReceivedInvoiceKind, Name) == 9);
static_assert(offsetof(TReceivedInvoiceKind, OwnAccount) == 40);
static_assert(offsetof(TReceivedInvoiceKind, PaymentForm) == 62);
static_assert(offsetof(TReceivedInvoiceKind, Account) == 80);
static_assert(offsetof(TReceivedInvoiceKind, SpecSymbol) == 102);
static_assert(offsetof(TReceivedInvoiceKind, CreditAccount) == 140);
static_assert(offsetof(TReceivedInvoiceKind, VatClass) == 147);
static_assert(offsetof(TReceivedInvoiceKind, Amount) == 160);
static_assert(offsetof(TReceivedInvoiceKind, DeductionType) == 196);
static_assert(offsetof(TReceivedInvoiceKind, Access) == 294);
static_assert(offsetof(TReceivedInvoiceKind, Rows) == 342);

inline constexpr uint16_t kReceivedInvoiceKindLength = 2692;
inline constexpr uint8_t kReceivedInvoiceKindFileCode = 87;
inline constexpr size_t kKindAccessFirst = 294;
// The access byte of the field at its record offset (294..341).
inline uint8_t& KindAccess(TReceivedInvoiceKind& k, size_t offset) { return k.Access[offset - kKindAccessFirst]; }

void BuildReceivedInvoiceKindKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeReceivedInvoiceKindKeys(recfile::TKeyDescriptors& keys);

}  // namespace orb::invoices
