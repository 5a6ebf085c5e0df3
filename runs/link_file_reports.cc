/*
 * Builds linking files for reports by passing the filling step as a lambda to BuildReportLinkFile.
 * The month type is shared ledger state, so each run sets it inside the lambda and puts it back to
 * 1 afterwards, whether or not the build succeeded. The result is true only when both the build
 * and the filling succeeded.
 */
#include "runs/link_file_reports.h"

#include "base/kamenicky.h"
#include "base/progress.h"
#include "closing/core/report_link_files.h"
#include "common/periods.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "runs/monthly_processing.h"
#include "stock/core/stock_posting.h"
#include "trade/books/revenue_posting_transfer.h"

namespace orb::closing {
namespace {

constexpr uint8_t kAccountCardsMonthType = 22;
constexpr uint8_t kSalesAnalysisMonthType = 23;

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

bool AnalyseSales(uint8_t kind) {
  bool ok = false;
  const bool built = BuildReportLinkFile(kind, [&] {
    ledger::SetCurrentMonthType(kSalesAnalysisMonthType);
    ok = stock::PostStockMovementsInRun();
    progress::Open("Analýza prodeje"_kam);
    progress::SetLine1("Spojovací soubor"_kam);
    progress::SetLine2(common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi));
    // Invoices are skipped once the stock posting has failed, though the window still opens and
    // closes.
    if (ok) ok = trade::TransferIssuedInvoices();
    if (progress::OnTop()) progress::Close();
  });
  ledger::SetCurrentMonthType(1);
  return built && ok;
}

}  // namespace orb::closing
