/*
 * Runs a caller's fill function against a freshly created linking file while the error protocol is
 * open as the report output. The protocol is opened first and closed last, so findings from every
 * step between land in it. The shared ProcessingErrors flag then decides whether it is shown or
 * deleted.
 */
#include "closing/core/report_link_files.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"

namespace orb::closing {
namespace {

bool Exclusive() { return ExclusiveProcessingAccess(); }

}  // namespace

bool BuildReportLinkFile(uint8_t kind, const std::function<void()>& fill) {
  TProcessingRunFlags& run = ProcessingRun();
  // Set beforehand so that a linking file that cannot be created counts as an error; cleared only
  // just before fill, whose findings then decide.
  run.ProcessingErrors = true;
  const std::string protocol = shell::GetErrorProtocolName();
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = protocol;
  if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
  ledger::TLinkFilesState& lf = ledger::LinkFiles();
  bool built = false;
  if (ledger::CreateAndOpenLinkFile(lf.File, kind)) {
    if (Exclusive()) {
      recfile::BeginRecordFileWrite(lf.File);
      if (!recfile::EngineStatus().ok) {
        ledger::CloseLinkFile(lf.File);
        print::CloseReportOutput();
        return false;
      }
    }
    run.ProcessingErrors = false;
    fill();
    if (Exclusive() && lf.File->WriteNesting > 0) recfile::EndRecordFileWrite(lf.File);
    ledger::CloseLinkFile(lf.File);
    built = true;
  }
  ReportMissingAccountSets();
  print::CloseReportOutput();
  if (run.ProcessingErrors) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);
  return built;
}

void DeleteSalesAnalysisFile(uint8_t kind) {
  const std::string name = ledger::LinkFilePath(kind);
  // Without this check an empty path would give the bare names ".DAT" and ".IX".
  if (name.empty()) return;
  platform::DeleteFile(name + ".DAT");
  platform::DeleteFile(name + ".IX");
}

}  // namespace orb::closing
