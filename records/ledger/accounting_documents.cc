/*
 * Does the key, number and amount work for one accounting document held in memory as a header and
 * its array of lines, and looks up the names of its data files. The amount routines change just
 * the structures passed in; the caller stores them. An amount sits on the MD or the DAL side, and
 * the home amounts decide which one is written. For a currency document ComputeDocumentHomeAmounts
 * runs while the home fields still hold the entered values, and SwapDocumentCurrencyAmounts then
 * puts both sets in their places.
 */
#include "records/ledger/accounting_documents.h"

#include <utility>

#include "common/amounts.h"
#include "common/number_text.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::ledger {

void DescribeDocumentHeaderKeys(recfile::TKeyDescriptors& keys) {
  constexpr uint8_t lengths[kDocumentHeaderKeys] = {6, 12, 6, 10, 20, 26, 12, 16};
  // Descriptors count from 1 and the table from 0, hence k - 1. Index 3 alone gets 0 in the second
  // field.
  for (int k = 1; k <= kDocumentHeaderKeys; ++k) keys[k] = {lengths[k - 1], uint8_t(k == 3 ? 0 : 1), 0, 0};
}

void DescribeDocumentLineKeys(recfile::TKeyDescriptors& keys) { keys[1] = {8, 0, 1, 0}; }

std::string DocumentLineKey(std::string_view internalNumber, int line) {
  return common::MakeCodeWithSuffix6(internalNumber, line);
}

void CompleteInvoiceNumbers(TStr<10>& number, TStr<6>& shortNumber) {
  // Both blank, as most documents come: the alignments of an empty text.
  static const std::string blankShort = common::RightAlignNumber("", 6), blank = common::RightAlignNumber("", 10);
  if (common::TrimmedView(number.view()).empty() && common::TrimmedView(shortNumber.view()).empty()) {
    shortNumber = blankShort;
    number = blank;
    return;
  }
  if (common::TrimText(number.view()).empty()) {
    shortNumber = common::RightAlignNumber(common::TrimText(shortNumber.view()), 6);
    number = common::RightAlignNumber(common::TrimText(shortNumber.view()), 10);
  } else {
    // The alignment comes first: it brings the number to ten columns, so that substr(4) cuts off
    // the last six, as 2024561234 gives 561234.
    number = common::RightAlignNumber(common::TrimText(number.view()), 10);
    shortNumber = common::RightAlignNumber(common::TrimText(number.view().substr(4)), 6);
  }
}

// MD wins when both sides hold an amount. The currency fields are not looked at.
uint8_t DocumentSide(const TAccountingDocumentHeader& h) {
  if (!common::IsZeroAmount(h.KC_MADATI)) return 0;
  if (!common::IsZeroAmount(h.KC_DAL)) return 1;
  return 2;
}

bool HasDocumentCurrency(const TAccountingDocumentHeader& h) { return h.CIZIMENA != 0; }

// A currency document with the document rate 1 counts as a home one, so the two readers below
// return 0 for it.
bool IsForeignCurrencyDocument(const TAccountingDocumentHeader& h) {
  return h.CIZIMENA != 0 && !(h.KURZMENY3 == TReal48(1.0));
}

double GetDocumentForeignAmountMd(const TAccountingDocumentHeader& h) {
  return IsForeignCurrencyDocument(h) ? double(h.MENAMD) : 0.0;
}

double GetDocumentForeignAmountDal(const TAccountingDocumentHeader& h) {
  return IsForeignCurrencyDocument(h) ? double(h.MENADAL) : 0.0;
}

double GetDocumentAmount(const TAccountingDocumentHeader& h) {
  return common::IsZeroAmount(h.KC_MADATI) ? double(h.KC_DAL) : double(h.KC_MADATI);
}

// The side comes from the amount already there; a header with neither side set stays unchanged.
void StoreDocumentAmount(double amount, TAccountingDocumentHeader& h) {
  const uint8_t side = DocumentSide(h);
  if (side == 1) h.KC_DAL = amount;
  else if (side == 0) h.KC_MADATI = amount;
}

double GetDocumentForeignAmount(const TAccountingDocumentHeader& h) {
  return common::IsZeroAmount(h.MENAMD) ? double(h.MENADAL) : double(h.MENAMD);
}

// The side is taken from the home amounts, so this also works while both currency fields are still
// zero.
void StoreDocumentForeignAmount(double amount, TAccountingDocumentHeader& h) {
  const uint8_t side = DocumentSide(h);
  if (side == 1) h.MENADAL = amount;
  else if (side == 0) h.MENAMD = amount;
}

// A second call restores the first state.
void SwapDocumentCurrencyAmounts(TAccountingDocumentHeader& h, TDocumentLines& lines) {
  if (!h.CIZIMENA) return;
  std::swap(h.KC_MADATI, h.MENAMD);
  std::swap(h.KC_DAL, h.MENADAL);
  for (TAccountingDocumentLine& l : lines) std::swap(l.CASTKA, l.HODNMENY);
}

void ComputeDocumentHomeAmounts(TAccountingDocumentHeader& h, TDocumentLines& lines) {
  if (!h.CIZIMENA) return;
  const double rate = h.KURZMENY3;
  h.TRETIKURZ = double(h.KURZMENY3) - double(h.KURZMENY2) != 0.0 ? 1 : 0;
  auto times = [rate](const TReal48& x) {
    double v = rate * double(x);
    common::RoundToHundredths(v);
    return v;
  };
  const double md = times(h.KC_MADATI);
  const double dal = times(h.KC_DAL);
  h.MENAMD = md;
  h.MENADAL = dal;
  double sum = 0;
  int last = -1;
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    const double v = times(lines[size_t(i)].CASTKA);
    lines[size_t(i)].HODNMENY = v;
    sum += v;
    // Remembers the last line in use, so that the correction does not land on an empty one.
    if (!common::IsZeroAmount(lines[size_t(i)].CASTKA)) last = i;
  }
  // At rate 24.335 a header of 10.00 gives 243.35, but lines of 3.33, 3.33 and 3.34 give 81.04 +
  // 81.04 + 81.28 = 243.36, so the last becomes 81.27. The whole difference goes there, so the
  // entered lines must already add up to the header.
  double difference = (common::IsZeroAmount(md) ? dal : md) - sum;
  common::RoundToHundredths(difference);
  if (!common::IsZeroAmount(difference) && last >= 0) {
    double v = double(lines[size_t(last)].HODNMENY) + difference;
    common::RoundToHundredths(v);
    lines[size_t(last)].HODNMENY = v;
  }
}

std::string DocumentFileBareName(uint8_t code) {
  const std::string name = shell::GetFileName(code);
  // The folder goes first, so that a dot in a folder name cannot cut the result short.
  const size_t slash = name.find_last_of("\\/");
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = bare.find('.');
  if (dot != std::string::npos) bare.resize(dot);
  return bare;
}

namespace {

std::string InFolder(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + std::string(name);
}

}  // namespace

bool DocumentFileExists(uint8_t code) {
  const std::string bare = DocumentFileBareName(code) + ".DAT";
  return shell::FileExists(InFolder(shell::GetWorkingFolder(), bare)) ||
         shell::FileExists(InFolder(shell::GetArchiveFolder(), bare));
}

}  // namespace orb::ledger
