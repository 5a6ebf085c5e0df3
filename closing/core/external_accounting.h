// The external-accounting closing: a firm whose books are kept by an outside
// program writes the received and issued invoices, bank statements and
// accounting documents of the current period into an export file
// (closing/core/external_accounting_output.h), marks every document written as
// closed, and a monthly closing moves the program to the next period. An
// extraordinary closing writes, between monthly closings, only what is not
// closed yet; both can be cancelled, which clears the marks again.
//
// The four sources reach the run through TClosingSource: the accounting
// documents are read here, the invoices and bank statements by their
// modules, which store their sources at start-up. The run and its commands
// are runs/external_closing.h.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "closing/core/external_accounting_output.h"
#include "recfile/record_file.h"

namespace orb::closing {

enum TExternalClosingMode : uint8_t {
  ecmExtraordinary = 0,
  ecmMonthly = 1,
  ecmCancelExtraordinary = 2,
  ecmCancelMonthly = 3
};
inline constexpr uint8_t kMonthlyClosingMark = 255;

// One header of a source as the run sees it; the run changes the marks
// and the source writes them back when the visit answers true.
struct TClosingDocument {
  std::string Period;  // invoices: the invoice's period
  std::string Number;  // the invoice or document number the protocol lists
  int32_t LineCount = 0;
  uint8_t Mark = 0;
  int32_t MarkDate = 0;
  bool HasPaymentDate = false;  // invoices with a payment date
  uint8_t PaymentMark = 0;
  int32_t PaymentMarkDate = 0;
};
// The items of the document (its lines read; a missing line is reported by
// the source and passed over).
using TClosingItemsProc = std::function<std::vector<TClosingItem>()>;
using TClosingVisit = std::function<bool(TClosingDocument& doc, const TClosingItemsProc& items)>;

struct TClosingSource {
  std::function<bool()> Open;
  std::function<void()> Close;
  std::function<int32_t()> LiveCount;
  // Every live header in main-key order.
  std::function<void(const TClosingVisit& visit)> Walk;
  int32_t ClearedDate = 0;  // -1 on invoices, 0 on bank statements and documents
};
struct TExternalClosingSources {
  TClosingSource Received, Issued, Bank, Documents;
  TExternalClosingSources();
};
extern TExternalClosingSources ExternalClosingSources;
// The live headers of a table in main-key order: visit gets each image and
// answers true when it changed it; the header is rewritten then.
void WalkHeadersByMainKey(recfile::TRecordFile* table, const std::function<bool(uint8_t* image)>& visit);
// A source over its header table: Read gives the document of a header
// image, Items its items; after a visit that changed the marks, Write puts
// them into the image, which is rewritten.
struct TClosingSourceLayout {
  std::function<TClosingDocument(const uint8_t* header)> Read;
  std::function<std::vector<TClosingItem>(const uint8_t* header)> Items;
  std::function<void(const TClosingDocument& doc, uint8_t* header)> Write;
};
void WalkClosingSource(recfile::TRecordFile* table, const TClosingVisit& visit, const TClosingSourceLayout& layout);
// The document of an invoice header of either invoice layout (both name
// the period OBDOBI, the number CISLOFA, the payment date DATUHRAD and the
// payment mark CISUZ147 / DATUZ147 alike), with its lines and closing mark.
template <class THeader>
TClosingDocument InvoiceClosingDocument(const THeader& h, int lines, uint8_t mark, int32_t markDate) {
  TClosingDocument doc;
  doc.Period = h.OBDOBI.str();
  doc.Number = h.CISLOFA.str();
  doc.Number.erase(0, doc.Number.find_first_not_of(' '));
  doc.LineCount = lines;
  doc.Mark = mark;
  doc.MarkDate = markDate;
  doc.HasPaymentDate = h.DATUHRAD > 0;
  doc.PaymentMark = h.CISUZ147;
  doc.PaymentMarkDate = h.DATUZ147;
  return doc;
}
template <class THeader>
void StoreInvoicePaymentMark(const TClosingDocument& doc, THeader& h) {
  h.CISUZ147 = doc.PaymentMark;
  h.DATUZ147 = doc.PaymentMarkDate;
}
// The Write of an invoice source: the closing mark and its date go into the
// header's own fields (Mark, MarkDate), the payment mark follows.
template <class THeader, auto Mark, auto MarkDate>
std::function<void(const TClosingDocument& doc, uint8_t* header)> InvoiceMarkWriter() {
  return [](const TClosingDocument& doc, uint8_t* image) {
    THeader& h = *reinterpret_cast<THeader*>(image);
    h.*Mark = doc.Mark;
    // The header is packed: the date is copied, never stored through an
    // int32_t that may not be aligned.
    const int32_t date = doc.MarkDate;
    std::memcpy(&(h.*MarkDate), &date, sizeof date);
    StoreInvoicePaymentMark(doc, h);
  };
}
// The dimensions and workplace of an invoice line (both invoice line
// layouts name them ZAVSTRED, ZAKAZKA, STROJ, VYKON, POZSTAJ, PRACOVISTE).
template <class TLine>
void PutClosingItemDimensions(TClosingItem& i, const TLine& l) {
  i.CostCentre = l.ZAVSTRED.str();
  i.Order = l.ZAKAZKA.str();
  i.Machine = l.STROJ.str();
  i.Performance = l.VYKON.str();
  i.Plot = l.POZSTAJ.str();
  i.HasWorkplace = true;
  i.Workplace = l.PRACOVISTE;
}
// A line read by the main key its image holds; a missing one is shown as
// "Záznam nebyl nalezen !" and answers false.
bool ReadClosingLine(recfile::TRecordFile* lines, uint8_t* image);
// The items of a header's lines 1 ... count: each line's image gets its key
// from setKey(line, j), is read by it and handed to itemOf; a missing line
// is shown and passed over.
template <class TLine, class SetKey, class ItemOf>
std::vector<TClosingItem> ReadClosingItems(recfile::TRecordFile* lines, int count, SetKey setKey, ItemOf itemOf) {
  std::vector<TClosingItem> out;
  for (int j = 1; j <= count; ++j) {
    TLine l{};
    setKey(l, j);
    if (!ReadClosingLine(lines, reinterpret_cast<uint8_t*>(&l))) continue;
    out.push_back(itemOf(l));
  }
  return out;
}
void ResetExternalClosingSources();

// The closing-mark rule for one document: whether its items are written;
// mark and date changed in place; changed tells whether to write it back.
struct TClosingRuleResult {
  bool write = false, changed = false;
  bool found = false;  // something is left to close (the nothing-left flag goes false)
  bool cancelled = false;
};
TClosingRuleResult ApplyClosingMarkRule(uint8_t mode, uint8_t closing, uint8_t& mark, int32_t& date,
                                        int32_t workingDate, int32_t clearedDate, bool bank);
// The payment mark; true when it changed.
bool ApplyPaymentMarkRule(uint8_t mode, uint8_t closing, uint8_t& mark, int32_t& date, int32_t workingDate,
                          int32_t clearedDate);

// The output settings of the installation for a run.
TExternalOutputSettings ExternalOutputSettings(uint8_t mode);
// The installation's output folder as a Linux path (empty when it leads
// outside its drive's folder).
std::string ExternalOutputFolder();

}  // namespace orb::closing
