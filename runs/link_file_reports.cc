#include "runs/link_file_reports.h"

#include "closing/core/report_link_files.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "runs/monthly_processing.h"

namespace orb::closing {
namespace {

constexpr uint8_t kAccountCardsMonthType = 22;

}  // namespace

bool RunLinkFileReport(bool full) {
  bool ok = false;
  const bool built = BuildReportLinkFile(ledger::lfPeriod, [&] {
    ledger::SetCurrentMonthType(kAccountCardsMonthType);
    ok = BuildLinkFile(full);
  });
  ledger::SetCurrentMonthType(1);
  return built && ok;
}

bool PrintLinkAccountCards() { return RunLinkFileReport(false); }

}  // namespace orb::closing
