/*
 * Walks the issued invoices in the order of key 1 and marks those whose LIKVI143 is 0. The
 * position of the file is saved before the pass and put back after it, so the list over the same
 * file stays where it was.
 */
#include "trade/screens/unposted_selection.h"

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
#include "trade/core/document_header.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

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
    // Toggling a marked record would unmark it, so only unmarked ones are toggled and counted.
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
  if (stopped) {
    // An interrupt resets the whole selection, including marks made before this pass, and 0 is
    // returned.
    recfile::ResetSelection(recfile::SelectionState.Selection, header);
    WarningHook(std::string("Akce byla přerušena uživatelem"_kam));
    return 0;
  }
  // This message also appears when every matching invoice was already marked.
  if (marked == 0) recfile::ShowNoRecordFound(std::string("Zaúčtování vystavených faktur"_kam));
  return marked;
}

}  // namespace orb::trade
