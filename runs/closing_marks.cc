/*
 * Stamps or clears the closing marks on documents and then brings the period files into line with
 * the new state. UpdateClosingMarks serves both directions: it fills one work block with date,
 * flag and period bounds and hands it to the marking steps, which share its Stopped switch and its
 * count of changes. Many steps act on the current period, a global setting, so the code switches
 * it on purpose and has to leave it on the intended period at each exit. The two smaller commands
 * use the same block for stock movements alone.
 */
#include "runs/closing_marks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "assets/core/asset_periods.h"
#include "bank/core/bank_closing_sources.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "codelists/core/exchange_rates.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "invoices/core/received_closing_source.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/link_fields.h"
#include "platform/file.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "runs/period_closing.h"
#include "smallassets/core/small_asset_period.h"
#include "stock/core/stock_closing_marks.h"
#include "trade/books/issued_invoice_books.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
// Returns a reference to the live setting, so a caller that wants to come back to a period must
// copy the text before switching, as UpdateClosingMarks does.
const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }
bool DeleteDescendants() { return shell::GlobalSwitch("Ucetnictvi", "NulovatPotomky"); }

// Runs the step for each period of the table from the last position down to
// the first, each made current for the time of its step. A last position
// of 0 visits nothing; a first of 0 runs down to the year's first period.
template <typename F>
void VisitPositions(const ledger::TPeriodTable& table, int first, int last, F&& step) {
  if (last <= 0) return;
  // Positions count from 1, table entries from 0: first 0 and last 3 visit positions 3, 2, 1,
  // which are entries 2, 1, 0.
  for (int pos = last; pos >= std::max(first, 1); --pos) {
    shell::TPeriodScope scope(table[size_t(pos - 1)].Period.view());
    step();
  }
}

// The accounting documents of the current period: every header gets the
// work block's date and flag. A period whose documents are gone keeps
// nothing to mark; the log names it.
void MarkAccountingDocuments(TClosingMarksWork& w) {
  // VisitPositions does not end early, so after a stop the remaining periods are still visited and
  // each must be skipped here.
  if (w.Stopped || !common::IsOrdinaryPeriod()) return;
  if (!DocumentFileExists(ledger::kDocumentHeaderFileCode) || ledger::OpenAccountingDocumentFiles() != 0) {
    ledger::CloseAccountingDocumentFiles();
    WriteProgramLogLine(std::string("Příznak uzávěrky účetních dokladů nezměněn, doklady období nelze otevřít: "_kam) +
                        Current());
    return;
  }
  // The callback captures nothing, so the work block travels as the data pointer and is cast back
  // inside.
  common::ProcessAllRecords(ledger::DocumentWorkArea().HeaderFile, &w, w.Stopped, [](uint8_t* record, void* data) {
    auto& work = *static_cast<TClosingMarksWork*>(data);
    auto& h = *reinterpret_cast<ledger::TAccountingDocumentHeader*>(record);
    h.DATUZA = work.Date;
    h.CISUZA = work.Flag;
    ++work.Changed;
    return true;
  });
  ledger::CloseAccountingDocumentFiles();
}

}  // namespace

bool UpdateClosingMarks(bool cancel, bool stayInPeriod) {
  const std::string remembered = Current();
  MonthlyRun().ProcessingInterrupted = false;
  TClosingMarksWork w;
  common::TPeriodRange range;
  range.first = range.last = remembered;
  ledger::TPeriodTable table;
  ledger::ListPeriodsForMerge(table);
  int firstPos = 0, lastPos = 0;
  if (cancel) {
    if (!ClosingMarkHooks.AskRange("Zrušení uzávěrky"_kam, range)) return false;
    SetCurrentPeriod(range.first);
    if (DeleteDescendants() && !common::IsPeriod14()) {
      const std::string p = Current();
      const std::string question =
          BoxedLineHook("Zrušení uzávěrky"_kam) + "[" + common::FiscalYearText(p) + "]~" +
          std::string("~Program provede obnovení počátečního stavu účetních souborů za [\x03"_kam) + p + "\x03].~~" +
          std::string(
              "\x01Účetní soubory všech následujících měsíců budou zrušeny (HK,SALDO,SPOJ), neúčetní "
              "opravy ponechány.\x01"_kam) +
          "~~\x03" + std::string("Pokračovat?"_kam) + "\x03";
      // No document or file has been touched yet, so a refusal only has to put the period back.
      if (!WarningQuestionHook(question)) {
        SetCurrentPeriod(remembered);
        return false;
      }
    }
    firstPos = ledger::FindPeriodInList(table, range.first);
    lastPos = ledger::FindPeriodInList(table, range.last);
  } else {
    // Only closing fills date and flag; a cancel leaves the block's defaults, which the marking
    // steps then write over the old marks.
    w.Date = common::WorkingDate();
    w.Flag = kClosedFlag;
    firstPos = lastPos = ledger::FindPeriodInList(table, remembered);
  }
  w.First = common::PeriodNumber(range.first);
  w.Last = common::PeriodNumber(range.last);

  if (common::IsOrdinaryPeriod()) {
    if (BalanceDayDifferencesActive()) {
      VisitPositions(table, firstPos, lastPos, [&] {
        common::TDayNumber mark = 0;
        // This return ends the step for one period only; the loop goes on with the next.
        if (!common::IsOrdinaryPeriod() || !codelists::ReadRateListMarkRecord(mark)) return;
        codelists::WriteClosingToRateLists(mark, cancel ? 0 : common::WorkingDate());
        if (cancel) receivables::ZeroBalanceDayDifferencesOfPeriod();
      });
    }
    // Stopped is shared: once one marking sets it, the later ones do not start.
    if (Ins().UctovatDofa && !w.Stopped) invoices::MarkReceivedInvoices(w);
    if (Ins().UctovatOdFa && !w.Stopped) trade::MarkIssuedInvoices(w);
    if (Ins().UctovatUcetDokl) VisitPositions(table, firstPos, lastPos, [&] { MarkAccountingDocuments(w); });
    if (Ins().UctovatBanka) {
      VisitPositions(table, firstPos, lastPos, [&] {
        if (!w.Stopped && common::IsOrdinaryPeriod()) bank::MarkBankDocuments(w);
      });
    }
    if (Ins().UctovatSklady && !w.Stopped) stock::MarkStockMovementHeaders(w);
    // The two asset registers take part in a cancel only; closing leaves them alone.
    if (cancel && Ins().UctovatMajetek) assets::CancelAssetClosingFromLedger(w.First);
    if (cancel && Ins().UctovatDKP && !smallassets::CancelSmallAssetClosingOfLedger())
      WriteProgramLogLine(
          "Zrušení uzávěrky drobného majetku neprovedeno: následující období drobného majetku je uzavřeno"_kam);
  }

  SetCurrentPeriod(range.first);
  if (cancel) {
    DeletePeriodFiles(w);
    // Cancelling 04 to 06 makes 03 the last closed period.
    Ins().PoslUzaObdobi = common::PreviousPeriodToMonth14(range.first);
    if (DeleteDescendants() && !common::IsPeriod14()) DeleteLaterPeriodFiles(w);
    if (!stayInPeriod) {
      // The period before the range is closed again: its closing builds the
      // opening state of the range's first period and leaves that current.
      SetCurrentPeriod(common::PreviousPeriodWithClosing(range.first));
      // If the closing fails, the switch is made here, so both outcomes end on the range's first
      // period.
      if (!ClosePeriodStep(true)) SetCurrentPeriod(range.first);
    } else {
      SetCurrentPeriod(remembered);
    }
    ReportClearedFlags(w.Changed, "uzávěrky"_kam);
    return true;
  }
  WriteClosingProtocol();
  if (!stayInPeriod) {
    // Read before the switch below, after which the test would answer for the next period.
    const bool was14 = common::IsPeriod14();
    SetCurrentPeriod(common::NextPeriodWithClosing(Current()));
    // The protocol's name follows the current period, hence the switch first. A leftover protocol
    // of the next period would block entry into it.
    platform::DeleteFile(shell::GetPeriodClosingProtocolName());
    if (DeleteDescendants() && !was14) DeleteLaterPeriodFiles(w);
  }
  // The move to the next period was only for the deletions; closing ends on the period it started
  // from.
  SetCurrentPeriod(remembered);
  return true;
}

void ClearClosingFlag() {
  common::TPeriodRange range;
  range.first = range.last = Current();
  if (!ClosingMarkHooks.AskRange("Zrušit příznak uzávěrky"_kam, range)) return;
  TClosingMarksWork w;
  w.First = common::PeriodNumber(range.first);
  w.Last = common::PeriodNumber(range.last);
  // Only the stock movement headers are cleared; period files and the last closed period stay as
  // they are.
  stock::MarkStockMovementHeaders(w);
  ReportClearedFlags(w.Changed, "uzávěrky"_kam);
}

void ClearExportFlag(bool set) {
  TClosingMarksWork w;
  // Date 0 clears the export date; only clearing reports its count.
  w.Date = set ? common::WorkingDate() : 0;
  stock::SetStockMovementExportDates(w, set);
  if (!set) ReportClearedFlags(w.Changed, "exportu"_kam);
}

}  // namespace orb::closing
