/*
 * Maps small codes to fixed display texts, steps entry fields through the permitted codes, and
 * computes amounts from the raw bytes of a received-invoice header. The permitted sets live in one
 * shared state: the Allow procedures replace the payer set, and both cycling functions hand their
 * own set to Cycle. The invoice amounts depend on InsMSaldoHook, asked at each call, except in
 * ReceivedInvoicePaidAdjusted, which reads the same three fields in either case.
 */
#include "common/enum_names.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

TEnumNamesState g_state;

constexpr std::string_view kVatPayerKindNames[] = {
    "tuzemský plátce  "_kam, "tuzemský neplátce"_kam, "tuzems.celní úřad"_kam, "EU osoba registr "_kam,
    "EU osoba neregist"_kam, "zahr. os. povinná"_kam, "zahr. os. ostatní"_kam,
};

constexpr std::string_view kTaxDocumentKindNames[] = {
    "běžný doklad    "_kam, "zjednodušený    "_kam, "daňový dobropis "_kam,
    "daňový vrubopis "_kam, "oprava základu  "_kam, "doklad o použití"_kam,
    "opravný daňový  "_kam, "vrácená daň     "_kam, "úprava odpočtu  "_kam,
};

// The allowed kinds among 0..last, ascending.
std::vector<uint8_t> AllowedKinds(const std::bitset<256>& set, uint8_t last) {
  std::vector<uint8_t> kinds;
  // k is wider than last, so the loop would end even with last = 255.
  for (unsigned k = 0; k <= last; ++k)
    if (set.test(k)) kinds.push_back(uint8_t(k));
  return kinds;
}

// Steps through the list of allowed kinds, not by number. With 0, 1, 2 and 6 allowed, +1 turns 2
// into 6 and 6 into 0. A 4 is treated as the first entry, so +1 turns it into 1 and direction 0
// into 0.
void Cycle(const std::bitset<256>& set, uint8_t last, uint8_t& value, int direction) {
  std::vector<uint8_t> kinds = AllowedKinds(set, last);
  if (kinds.empty()) return;
  size_t i = 0;
  while (i < kinds.size() && kinds[i] != value) ++i;
  if (i == kinds.size()) i = 0;
  // The backward step adds the size before subtracting 1, because i is unsigned and would wrap
  // below 0.
  if (direction == 1) i = (i + 1) % kinds.size();
  else if (direction == -1) i = (i + kinds.size() - 1) % kinds.size();
  value = kinds[i];
}

double RealAt(const uint8_t* header, size_t offset) {
  TReal48 r;
  std::memcpy(r.b.data(), header + offset, 6);
  return r.ToDouble();
}

int32_t LongAt(const uint8_t* header, size_t offset) {
  // Low byte first, at any alignment; each byte is widened before the shift so that the top one
  // cannot overflow an int.
  uint32_t v = uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 | uint32_t(header[offset + 2]) << 16 |
               uint32_t(header[offset + 3]) << 24;
  return int32_t(v);
}

}  // namespace

TEnumNamesState::TEnumNamesState() {
  for (unsigned k = 0; k <= 6; ++k) allowedVatPayerKinds.set(k);
}

TEnumNamesState& EnumNamesState() { return g_state; }
void ResetEnumNamesState() { g_state = TEnumNamesState{}; }

std::string_view TaxBaseName(uint8_t value) {
  if (value == 0) return "bez daně"_kam;
  if (value == 1) return "  s daní"_kam;
  return "????????";
}

// The bound must match the last index of the name table; a greater kind gives an empty name.
std::string_view VatPayerKindName(uint8_t kind) { return kind <= 6 ? kVatPayerKindNames[kind] : std::string_view(); }

std::string_view TaxDocumentKindName(uint8_t kind) {
  if (kind <= 8) return kTaxDocumentKindNames[kind];
  if (kind == 100) return "není daň. doklad"_kam;
  return {};
}

char TaxDocumentKindLetter(uint8_t kind) {
  static constexpr char kLetters[] = " ZDVOPXRU";
  if (kind <= 8) return kLetters[kind];
  if (kind == 100) return 'N';
  return '?';
}

std::string_view UserLevelName(int level) {
  switch (level) {
    case 0: return "začátečník"_kam;
    case 1: return "pokročilý"_kam;
    case 2: return "dealer";
    case 3: return "expert";
    default: return {};
  }
}

std::string PrinterOutputName(int output) {
  if (output >= 1 && output <= 3)
    return (WindowsPrinterHook(output) ? "WIN" : "LPT") + std::string(1, char('0' + output));
  if (output == 4) return "SOUBOR";
  return {};
}

// Sets all 256 values, yet cycling still offers only 0 to 6, as CycleVatPayerKind passes 6 as its
// limit.
void AllowAllVatPayerKinds() { g_state.allowedVatPayerKinds.set(); }

void AllowStandardVatPayerKinds() {
  g_state.allowedVatPayerKinds.reset();
  for (unsigned k = 0; k <= 6; ++k) g_state.allowedVatPayerKinds.set(k);
}

void AllowDomesticVatPayerKinds() {
  g_state.allowedVatPayerKinds.reset();
  for (unsigned k : {0u, 1u, 2u, 6u}) g_state.allowedVatPayerKinds.set(k);
}

std::string_view CycleVatPayerKind(uint8_t& value, int direction) {
  Cycle(g_state.allowedVatPayerKinds, 6, value, direction);
  return VatPayerKindName(value);
}

std::string_view CycleTaxDocumentKind(uint8_t& value, int direction) {
  Cycle(g_state.AllowedTaxDocumentKinds, 8, value, direction);
  return TaxDocumentKindName(value);
}

double ReceivedInvoiceInvoiced(const uint8_t* h) {
  using namespace received_invoice;
  if (InsMSaldoHook()) return RealAt(h, kMsInvoiced);
  return RealAt(h, kInvoiced) + RealAt(h, kFurtherAmount);
}

double ReceivedInvoicePaid(const uint8_t* h) {
  using namespace received_invoice;
  return InsMSaldoHook() ? RealAt(h, kMsPaid) : RealAt(h, kPaid);
}

double ReceivedInvoiceRemaining(const uint8_t* h) {
  using namespace received_invoice;
  if (InsMSaldoHook()) return RealAt(h, kMsInvoiced) - RealAt(h, kMsPaid);
  return RealAt(h, kInvoiced) + RealAt(h, kFurtherAmount) - RealAt(h, kPaid);
}

bool ReceivedInvoiceVatCovered(const uint8_t* h) {
  using namespace received_invoice;
  // Magnitudes are compared so that negative invoices work too: -300 paid covers a VAT of -210.
  return std::fabs(ReceivedInvoicePaid(h)) >= std::fabs(RealAt(h, kVat1) + RealAt(h, kVat2));
}

double ReceivedInvoicePaidAdjusted(const uint8_t* h) {
  using namespace received_invoice;
  return RealAt(h, kInvoiced) - RealAt(h, kMsInvoiced) + RealAt(h, kMsPaid);
}

int32_t ReceivedInvoiceOverdueDays(const uint8_t* h) {
  using namespace received_invoice;
  int32_t due = LongAt(h, kDueDate);
  // An overpaid invoice has a negative remainder and so counts as settled. With due day 1000, an
  // open invoice on working day 1010 gives 10, and one paid on day 995 gives -5.
  if (ReceivedInvoiceRemaining(h) > 0) return WorkingDate() - due;
  return LongAt(h, kPaymentDate) - due;
}

bool IsDoubleEntry() { return !AccountingModeFlagHook(); }

bool AnyDimensionInUse() {
  for (int i = 0; i < 6; ++i)
    if (DimensionSwitchHook(i)) return true;
  return false;
}

int8_t CurrentUserLevel() { return LoggedInUserHook().level; }

void FitWindowToScreen(TWindowRect& w) {
  TScreenSize s = ScreenSizeHook();
  w.right = uint8_t(s.columns);
  w.left = 1;
  // The bottom is corrected before the height is tested: on 25 rows, top 10 and bottom 25 first
  // become 10 and 12, a difference below 4, so the window ends up at 2 and 5.
  if (w.bottom >= s.rows) w.bottom = uint8_t(s.rows / 2);
  if (int(w.bottom) - int(w.top) < 4) {
    w.top = 2;
    w.bottom = 5;
  }
}

void NormalizeTransferDrive(char& drive) {
  if (drive != 'A' && drive != 'B') drive = 'A';
}

}  // namespace orb::common
