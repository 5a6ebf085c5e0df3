/*
 * Stores the posting of one issued invoice and marks the invoices whose posting flag LIKVI143 is
 * still 0. The store works through shared state: the lines, the current and old header images and
 * the module code are set before SaveTradeDocument runs, and the stored header is copied back from
 * the current image. The marking walk leaves its result in the shared selection and puts the
 * header file's position back as it was.
 */
#include "trade/screens/revenue_posting.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/screens/document_files.h"
#include "trade/screens/document_store.h"
#include "trade/screens/record_helpers.h"
#include "trade/screens/revenue_posting_checks.h"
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

// A changed invoice gets only its correction stamp, a new one its creation stamp. Automatic
// posting sets the flag for new invoices alone and dates it with the working date, not today's
// date.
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
  // Without separate numbering the document number follows the invoice number: its last six of ten
  // characters, so 2024000123 gives 000123. This also replaces the number of an existing invoice.
  if (ir.RozdilneCislovaniFF == 0) {
    const std::string number = common::RightAlignNumber(common::TrimText(h.CISLOFA.view()), 10);
    h.DOKLA143 = number.substr(4, 6);
  }
}

bool SaveIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, bool existing, const TTradeDocumentHeader& old) {
  WaitBoxHook(std::string("Ukládám doklad na disk "_kam));
  TTradeDocumentHeader& h = HeaderOf(doc.Header);
  // Must precede the preparation, which may raise the flag to 1 for a new invoice; set afterwards,
  // this line would undo that.
  h.LIKVI143 = PostingAmountCarried(double(doc.Lines[0].KCS)) ? 1 : 0;
  PrepareIssuedInvoiceForStore(h, existing);
  // Remembers whether this call allocated the shared buffer, so that a buffer the caller already
  // holds is not freed at the end.
  const bool allocated = !TradeDocumentLineBuffer().Allocated;
  if (allocated) AllocateTradeDocumentLines();
  // Copies the full array, not just the used lines, so nothing from an earlier document stays in
  // the buffer.
  for (int i = 0; i < kMaxDocumentLines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  const uint8_t keptModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = kModuleRevenuePosting;
  TradeStoreImages().Current = h;
  // A new invoice has no earlier state, so both images start equal.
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

int32_t SelectUnpostedIssuedInvoices(recfile::TRecordFile* header) {
  if (header == nullptr) return 0;
  const int32_t keptRecord = header->CurrentRecord;
  const std::string keptKey = header->CurrentKeyText;
  const int keptIndex = header->CurrentKey;
  progress::Open(std::string("Hledám vyhovující fakturu"_kam));
  const uint32_t total = uint32_t(recfile::FileSizeInRecords(header));
  uint32_t done = 0;
  int32_t marked = 0;
  bool stopped = false;
  std::string key;
  int32_t number = 0;
  TTradeDocumentHeader h{};
  recfile::ClearKeyPosition(header, 1);
  while (recfile::ReadNextByKey(header, HeaderBytes(h), 1, number, key)) {
    platform::FastWrite(48, 6, "\x10" + key + "\x11", 0x70);
    progress::Show(++done, total);
    // The mark is a toggle: without this test an invoice marked beforehand would lose its mark.
    // Such invoices are not counted either.
    if (h.LIKVI143 == 0 && !recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) {
      recfile::ToggleRecordMark(header, number, recfile::SelectionState.Selection);
      ++marked;
    }
    if (progress::AskInterruptOnKey()) {
      stopped = true;
      break;
    }
  }
  recfile::ResetEngineStatus();
  header->CurrentRecord = keptRecord;
  header->CurrentKeyText = keptKey;
  header->CurrentKey = keptIndex;
  progress::Close();
  // An interrupted walk resets the selection, so a partial set of marks is not taken for the
  // complete one.
  if (stopped) {
    recfile::ResetSelection(recfile::SelectionState.Selection, header);
    WarningHook(std::string("Akce byla přerušena uživatelem"_kam));
    return 0;
  }
  if (marked == 0) recfile::ShowNoRecordFound(std::string("Zaúčtování vystavených faktur"_kam));
  return marked;
}

}  // namespace orb::trade
