/*
 * Stores an issued invoice together with its posting fields. SaveTradeDocument gets no document as
 * an argument: the header, its previous state and the lines are handed over through the global
 * store images and the shared line buffer, and the current module code is switched for the length
 * of the call. After a successful save the header is copied back from those images into the
 * caller's document.
 */
#include "trade/core/revenue_posting.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/revenue_posting_checks.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

using invoices::kMaxDocumentLines;

const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }

}  // namespace

void ReloadDocumentLines(invoices::TOpenTradeDocument& doc, recfile::TRecordFile* lineFile) {
  ReadTradeDocumentLines(lineFile, HeaderOf(doc.Header), doc.Lines.data());
}

void PrepareIssuedInvoiceForStore(TTradeDocumentHeader& h, bool existing) {
  const shell::TInstallationRecord& ir = Ir();
  if (existing) {
    h.DATOPRAVY = common::TodayDate();
    h.CASOPRAVY = common::CurrentTime();
  } else {
    h.DATVZNIKU = common::TodayDate();
    h.CASVZNIKU = common::CurrentTime();
    if (ir.AutUctovatVystFakt != 0) {
      h.LIKVI143 = 1;
      h.DATVY143 = common::WorkingDate();
    }
  }
  if (ir.RozdilneCislovaniFF == 0) {
    // The result is the tail of the number right-aligned in ten: 1234567890 gives 567890.
    const std::string number = common::RightAlignNumber(common::TrimText(h.CISLOFA.view()), 10);
    h.DOKLA143 = number.substr(4, 6);
  }
}

bool SaveIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, bool existing, const TTradeDocumentHeader& old) {
  WaitBoxHook(std::string("Ukládám doklad na disk "_kam));
  TTradeDocumentHeader& h = HeaderOf(doc.Header);
  // Must come before PrepareIssuedInvoiceForStore, which may set the flag to 1 for a new invoice;
  // in the other order the amount of the first line would overwrite that.
  h.LIKVI143 = PostingAmountCarried(double(doc.Lines[0].KCS)) ? 1 : 0;
  PrepareIssuedInvoiceForStore(h, existing);
  // Remembers whether the buffer belongs to this call. One that was already allocated is
  // overwritten with this document's lines but is not freed here.
  const bool allocated = !TradeDocumentLineBuffer().Allocated;
  if (allocated) AllocateTradeDocumentLines();
  for (int i = 0; i < kMaxDocumentLines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  const uint8_t keptModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = kModuleRevenuePosting;
  TradeStoreImages().Current = h;
  // A new invoice has no earlier state, so its own header serves as the old image too.
  TradeStoreImages().Old = existing ? old : h;
  const bool stored = SaveTradeDocument(existing ? 2 : 1, false);
  CurrentTradeModuleCode() = keptModule;
  if (stored) {
    h = TradeStoreImages().Current;
    if (existing && common::TrimText(old.SUAUODBE.view()) != common::TrimText(h.SUAUODBE.view()) &&
        InvoicePaidAmount(old) != 0)
      WarningHook(BoxedLineHook(std::string("Změna Suau odběratele"_kam)) +
                  std::string("Nezapomeňte opravit související doklady úhrad."_kam));
  }
  if (allocated) FreeTradeDocumentLines();
  CloseWindowHook();
  return stored;
}

}  // namespace orb::trade
