/*
 * Fills the bank's service hooks with lambdas that work on the current trade header file. Invoices
 * cross the boundary as raw byte images, which are viewed here as trade headers. The reading and
 * writing hooks give up when no header file is open, and they clear the engine status after a
 * failed read or update.
 */
#include "trade/core/bank_invoice_services.h"

#include <cstring>

#include "bank/core/statement_invoices.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

// Fetched anew on each call, so hooks set once at start-up follow whichever header file is
// current.
recfile::TRecordFile* Headers() { return CurrentTradeFiles().Header; }

// A view without a copy: the reference is good only while the image lives.
const TTradeDocumentHeader& AsHeader(const bank::TIssuedInvoiceImage& image) {
  return *reinterpret_cast<const TTradeDocumentHeader*>(image.data());
}

}  // namespace

void InitBankInvoiceServices() {
  bank::TIssuedInvoiceServices& s = bank::IssuedInvoiceServices();
  s.FilesOpen.Set([] { return Headers() != nullptr; });
  s.ForEachWithVariableSymbol.Set(
      [](std::string_view prefix, const std::function<void(const bank::TIssuedInvoiceImage&)>& visit) {
        // Walks key 2 from the first entry at or after the prefix and stops at the first key that
        // no longer begins with it: "12" takes "12" and "1299" and ends at "13". An empty prefix
        // matches every entry.
        recfile::TRecordFile* f = Headers();
        if (f == nullptr) return;
        std::vector<bank::TIssuedInvoiceImage> found;
        std::string key(prefix);
        int32_t number = 0;
        bool ok = recfile::SearchKeyAtLeast(f, key, number, 2);
        while (ok && key.compare(0, prefix.size(), prefix) == 0) {
          bank::TIssuedInvoiceImage image{};
          if (recfile::ReadRecordAt(f, image.data(), number)) found.push_back(image);
          ok = recfile::NextKeyEntry(f, key, number, 2);
        }
        // The visits start only after the walk has ended, so a visitor that reads or updates this
        // file cannot disturb the walk's key position.
        recfile::ResetEngineStatus();
        for (const auto& image : found) visit(image);
      });
  s.Find.Set([](std::string_view number, bank::TIssuedInvoiceImage& image, int32_t& record) {
    recfile::TRecordFile* f = Headers();
    if (f == nullptr) return false;
    image.fill(0);
    TTradeDocumentHeader h{};
    // The cut to ten characters comes before the trim, so leading blanks count towards the ten.
    h.CISLOFA = common::RightAlignNumber(common::TrimText(number.substr(0, std::min<size_t>(number.size(), 10))), 10);
    record = 0;
    if (!recfile::ReadRecordByMainKeyRef(f, HeaderBytes(h), record)) {
      recfile::ResetEngineStatus();
      return false;
    }
    std::memcpy(image.data(), &h, sizeof h);
    return true;
  });
  s.Update.Set([](const bank::TIssuedInvoiceImage& old, bank::TIssuedInvoiceImage& now, int32_t record) {
    recfile::TRecordFile* f = Headers();
    if (f == nullptr) return false;
    // Normalizes the caller's own image in place, so it stays changed even when the update fails.
    NormalizeTradeDocumentHeader(*reinterpret_cast<TTradeDocumentHeader*>(now.data()));
    if (recfile::UpdateRecord(f, old.data(), now.data(), record)) return true;
    recfile::ResetEngineStatus();
    return false;
  });
  s.Remaining.Set([](const bank::TIssuedInvoiceImage& image) { return InvoiceRemainingAmount(AsHeader(image)); });
  s.Paid.Set([](const bank::TIssuedInvoiceImage& image) { return InvoicePaidAmount(AsHeader(image)); });
  s.SetSettledMark.Set([](double amount, std::string_view number, int32_t date, bool set) {
    SetIssuedInvoiceSettledMark(amount, number, date, set);
  });
  s.RefreshBalance.Set(
      [](std::string_view number, std::string_view account) { return GetIssuedInvoiceBalance(number, account); });
}

}  // namespace orb::trade
