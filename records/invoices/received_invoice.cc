/*
 * Works out what a received invoice owes and builds the index keys of its header and line records.
 * The amounts feed the keys: the balance decides whether an invoice counts as unpaid, and three of
 * the header keys stay empty for a settled one. The builders read the raw stored bytes as a packed
 * record, and the descriptors give key lengths that must agree with what the builders produce.
 * Nothing here changes a record.
 */
#include "records/invoices/received_invoice.h"

#include <algorithm>
#include <string>

#include "recfile/key_encoders.h"
#include "records/invoices/key_text.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

const TReceivedInvoiceHeader& Header(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(p); }

}  // namespace

// ---- Derived amounts ----------------------------------------------------------

double ReceivedInvoicePrescribedAmount(const TReceivedInvoiceHeader& h) {
  // With the hook on, the stored total is the answer; with it off the sum is made here, e.g. 1000
  // and a KURZROZD of 5 give 1005.
  if (common::InsMSaldoHook()) return double(h.SUMPREDPIS);
  return double(h.FAKTKCS) + double(h.KURZROZD);
}

double ReceivedInvoicePaidAmount(const TReceivedInvoiceHeader& h) {
  return common::InsMSaldoHook() ? double(h.SUM_UHRADA) : double(h.UHRADKCS);
}

double ReceivedInvoiceBalance(const TReceivedInvoiceHeader& h) {
  return ReceivedInvoicePrescribedAmount(h) - ReceivedInvoicePaidAmount(h);
}

bool IsReceivedInvoiceUnpaid(const TReceivedInvoiceHeader& h) {
  // An overpaid invoice counts as unpaid too: 1000 prescribed and 1200 paid leave -200, which is
  // not zero.
  return !common::IsZeroAmount(ReceivedInvoiceBalance(h));
}

int ReceivedInvoiceLineCount(const TReceivedInvoiceHeader& h) {
  return std::min<int>(h.VETYB141, kMaxReceivedInvoiceLines);
}

// ---- Keys -----------------------------------------------------------------------

void BuildReceivedInvoiceKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TReceivedInvoiceHeader& h = Header(record);
  // Appended to other keys, the number keeps invoices with an equal date or name apart and in a
  // fixed order.
  const std::string number = PaddedKeyText(h.CISLOFA.view(), 10);
  const auto sortKey20 = [](std::string_view text) { return common::MakeSortKey(PaddedKeyText(text, 20)); };
  result.clear();
  switch (keyNumber) {
    case 1: result = number; break;
    case 2: result = h.VARSYMB.str(); break;
    case 3: result = sortKey20(h.TEXTFAKT.view()) + number; break;
    case 4: result = sortKey20(h.NAZEDODA.view()) + number; break;
    case 5: result = recfile::LongKey(h.DENSPLAT) + number; break;
    case 6:
      // An empty result means no entry, so an invoice leaves keys 6, 11 and 12 once its balance is
      // zero.
      if (IsReceivedInvoiceUnpaid(h)) result = recfile::LongKey(h.DENSPLAT) + number;
      break;
    case 7: result = recfile::RealKey(h.FAKTKCS); break;
    case 8: result = common::PeriodCodeText(h.OBDOBI.view()) + number; break;
    case 9: result = h.DOKLA141.str(); break;
    case 10: result = h.ICO.str() + number; break;
    case 11:
      if (IsReceivedInvoiceUnpaid(h)) result = h.ICO.str() + number;
      break;
    case 12:
      if (IsReceivedInvoiceUnpaid(h)) result = number;
      break;
    case 13: result = h.SUAUDODA.str() + number; break;
    default: break;
  }
  if (result.size() > size_t(recfile::kMaxKeyText)) result.resize(recfile::kMaxKeyText);
}

void ReceivedInvoiceKeyDescriptors(recfile::TKeyDescriptors& keys) {
  // The first value is the key length, e.g. 30 = 20 of sort text + 10 of number. The third is 0
  // for just the keys that the builder leaves empty for a settled invoice.
  keys[1] = {10, 0, 1, 0};
  keys[2] = {10, 1, 1, 0};
  keys[3] = {30, 1, 1, 0};
  keys[4] = {30, 1, 1, 0};
  keys[5] = {14, 1, 1, 0};
  keys[6] = {14, 1, 0, 0};
  keys[7] = {6, 1, 1, 0};
  keys[8] = {12, 1, 1, 0};
  keys[9] = {6, 1, 1, 0};
  keys[10] = {18, 1, 1, 0};
  keys[11] = {18, 1, 0, 0};
  keys[12] = {10, 1, 0, 0};
  keys[13] = {16, 1, 1, 0};
}

void BuildReceivedInvoiceLineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& l = *reinterpret_cast<const TReceivedInvoiceLine*>(record);
  result.clear();
  // The stored length byte may be shorter: the key always has 12 characters.
  if (keyNumber == 1) result = PaddedKeyText(l.CISRADKU.view(), 12);
}

void ReceivedInvoiceLineKeyDescriptors(recfile::TKeyDescriptors& keys) { keys[1] = {12, 0, 1, 0}; }

std::string ReceivedInvoiceLineKey(std::string_view invoiceNumber, int line) {
  return common::MakeCodeWithSuffix(common::TrimText(invoiceNumber), line);
}

}  // namespace orb::invoices
