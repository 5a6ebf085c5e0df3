/*
 * Generates the closing and opening entries of the year end. A filtered walk over the ledger turns
 * each accepted account into a linking record and appends it as a pair. The result accounts are
 * walked first, because the sums gathered there give the profit or loss that is posted after the
 * balance-sheet walk. The opening step reads no ledger: it rewrites the carried-over closing
 * records in place. The steps share the run's ProcessingInterrupted flag, which ends the walks,
 * and they record their times in the run's list of steps.
 */
#include "closing/core/year_end.h"

#include <cstring>

#include "base/kamenicky.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/link_files.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The fields every generated closing and transfer record shares.
void StartRecord(ledger::TLinkRecord& r) {
  // Callers use one record for many accounts, so it is cleared first; otherwise values of the
  // previous account would stay in fields that are not set again.
  ledger::ClearLinkRecord(r);
  r.DATUM = common::WorkingDate();
  r.OBDOBI = common::PeriodNumber(common::PeriodSettings.ucetniObdobi);
  r.DENSPLAT = 0;
  r.KUSY = 0.0;
  r.MNOZSTVI = 0.0;
}

// Fills the text fields by their field numbers: 1 account, 2 counter account, 3 type, 4 document,
// 15 text. The amounts are left alone, so it may run before or after they are set.
void SetTexts(ledger::TLinkRecord& r, std::string_view account, std::string_view counter, std::string_view type,
              std::string_view document, std::string_view text) {
  ledger::SetLinkRecordField(r, 1, account);
  ledger::SetLinkRecordField(r, 2, counter);
  ledger::SetLinkRecordField(r, 3, type);
  ledger::SetLinkRecordField(r, 4, document);
  ledger::SetLinkRecordField(r, 15, text);
}

// The rounding changes its argument in place, so this works on a copy and returns it; with
// rounding switched off the value comes back unchanged.
double RoundedIfOn(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

// One walk over ledger index 1: each level-1 record the filter takes gets
// its closing pair in the file. Stops when the user interrupts.
template <typename Filter>
void CloseAccounts(recfile::TRecordFile* ledgerFile, recfile::TRecordFile* out, std::string_view title,
                   std::string_view counter, std::string_view text, Filter&& take) {
  progress::Open(title);
  progress::SetLine3(common::PeriodSettings.ucetniObdobi);
  // A negative key count is raised to 0 before the cast, since as an unsigned total it would
  // become a huge number.
  const uint32_t total = uint32_t(std::max(recfile::KeyCount(ledgerFile, 1), 0));
  uint32_t counterSteps = 0;
  ledger::TLedgerRecord lr;
  ledger::TLinkRecord r;
  std::string key;
  int32_t number = 0;
  // The month type is shared state, not an argument of the append, so it is set before the first
  // pair is written.
  ledger::SetCurrentMonthType(1);
  if (recfile::ClearKeyPosition(ledgerFile, 1)) {
    // The flag is tested before each read. A walk started after an interruption therefore takes no
    // account at all.
    while (!MonthlyRun().ProcessingInterrupted &&
           recfile::ReadNextByKey(ledgerFile, ledger::LedgerBytes(lr), 1, number, key)) {
      if (take(lr)) {
        BuildClosingRecord(lr, counter, text, r);
        ledger::AppendLinkRecordPair(out, r);
      }
      progress::Step(counterSteps, total);
      if (progress::Interrupted()) MonthlyRun().ProcessingInterrupted = true;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

}  // namespace

// The end time is taken at the call, so call it right after the step; the caller keeps the start.
void ShowRunStepTime(std::string_view title, uint32_t start) {
  MonthlyRun().Steps.push_back({std::string(title), start, RunClockSeconds()});
}

// Works on a copy of the ledger record with the month turnovers set to zero, so the caller's
// record keeps them. The balance then goes to the other side: a debit balance of 500 gives MD 0
// and DAL 500, a credit balance of 500 gives MD 500 and DAL 0. An account with no balance gives a
// record with zero on both sides.
void BuildClosingRecord(const ledger::TLedgerRecord& account, std::string_view counterAccount, std::string_view text,
                        ledger::TLinkRecord& r) {
  StartRecord(r);
  ledger::TLedgerRecord atStart = account;
  atStart.MO_MADATI = 0.0;
  atStart.MO_DAL = 0.0;
  double md = 0, dal = 0;
  ledger::ComputeAccountBalance(atStart, md, dal);
  if (!common::IsZeroAmount(md)) {
    r.MD = 0.0;
    r.DAL = md;
  } else {
    r.MD = dal;
    r.DAL = 0.0;
  }
  SetTexts(r, account.PS_UCET.view(), counterAccount, "UZ+", Ins().InsDokladPro13Mesc.view(), text);
}

// Runs the two closings in a fixed order under one open ledger. The filter of the first walk also
// adds up both sides of the accepted accounts, and the second part needs these sums for the profit
// or loss. When the write section of the first file is not obtained, endStep skips the second part
// as well, without turning the result to false.
bool CloseResultAccounts() {
  uint32_t start = RunClockSeconds();
  MonthlyRun().ProcessingInterrupted = false;
  bool ok = true;
  if (ledger::OpenGeneralLedger()) {
    recfile::TRecordFile* lf = ledger::GeneralLedger().File;
    double sumMd = 0, sumDal = 0;
    recfile::PRecordFile out = nullptr;
    bool endStep = false;
    if (ledger::CreateAndOpenLinkFile(out, ledger::lfClosingResult)) {
      TClosingWriteSection section(out, recfile::IsRecordFileShared(out));
      if (section.ok()) {
        CloseAccounts(lf, out, "Uzavření výsledkových účtů"_kam, Ins().InsUcetZiskuAZtrat.view(),
                      "Uzavření výsledkových účtů - zaúčtováno programem."_kam, [&](const ledger::TLedgerRecord& r) {
                        if (!codelists::IsProfitLossAccount(r.PS_UCET.view())) return false;
                        // Each amount is rounded before it is added, so the total is a sum of
                        // rounded amounts and not a rounded sum.
                        sumMd += RoundedIfOn(r.PS_MADATI.ToDouble());
                        sumDal += RoundedIfOn(r.PS_DAL.ToDouble());
                        return true;
                      });
      } else {
        endStep = true;
      }
    } else {
      ok = false;
    }
    ledger::CloseLinkFile(out);
    ShowRunStepTime("Uzavření výsledkových účtů"_kam, start);
    // The clock is restarted so that the second row shows the balance-sheet part alone.
    start = RunClockSeconds();
    if (!endStep && ledger::CreateAndOpenLinkFile(out, ledger::lfClosingBalance)) {
      TClosingWriteSection section(out, recfile::IsRecordFileShared(out));
      if (section.ok()) {
        CloseAccounts(lf, out, "Uzavření rozvahových účtů"_kam, Ins().InsKonecUcRozvazny.view(),
                      "Uzavření rozvahových účtů - zaúčtováno programem."_kam, [](const ledger::TLedgerRecord& r) {
                        return codelists::IsBalanceSheetAccount(r.PS_UCET.view()) ||
                               codelists::IsOffBalanceAccount(r.PS_UCET.view());
                      });
        // The credit sum less the debit sum: above zero is a profit, below zero a loss. Credits of
        // 900 and debits of 600 give 300, posted as MD 300 on the profit-and-loss account; the
        // reverse gives -300, posted as DAL 300. A zero difference posts nothing.
        const double d = RoundedIfOn(sumDal - sumMd);
        if (!common::IsZeroAmount(d)) {
          ledger::TLinkRecord t;
          StartRecord(t);
          t.MD = d > 0 ? d : 0.0;
          t.DAL = d > 0 ? 0.0 : -d;
          SetTexts(t, Ins().InsUcetZiskuAZtrat.view(), Ins().InsKonecUcRozvazny.view(), "UZ+",
                   Ins().InsDokladPro13Mesc.view(), "Uzavření účtu zisků a ztrát - zaúčtováno programem."_kam);
          ledger::AppendLinkRecordPair(out, t);
        }
      }
      ledger::CloseLinkFile(out);
    } else if (!endStep) {
      ok = false;
    }
  }
  ledger::CloseGeneralLedger();
  ShowRunStepTime("Uzavření rozvahových účtů"_kam, start);
  return ok;
}

// The carry-over must come first, because the records it supplies are turned in place: a second
// pass over records already turned would swap their sides back. When it fails, the step ends
// before the progress window is opened.
bool OpenBalanceSheetAccounts() {
  const uint32_t start = RunClockSeconds();
  ProcessingRun().ProcessingErrors = false;
  if (!CarryOverThroughBridge()) return false;
  progress::Open("Otevření rozvahových účtů"_kam);
  progress::SetLine3(common::PeriodSettings.ucetniObdobi);
  recfile::PRecordFile f = nullptr;
  if (ledger::OpenLinkFile(f, ledger::lfClosingBalance)) {
    const std::string closingAccount(Ins().InsKonecUcRozvazny.view()), openingAccount(Ins().InsPocatUcRozvazny.view());
    const std::string profitLoss(Ins().InsUcetZiskuAZtrat.view()), result(Ins().InsUcHospodaVysled.view());
    // Applied to the account and to the counter account, as either field can hold the closing or
    // the profit-and-loss account. Other accounts pass through unchanged.
    auto replace = [&](std::string a) {
      if (a == closingAccount) a = openingAccount;
      if (a == profitLoss) a = result;
      return a;
    };
    ledger::TLinkRecord r;
    ForEachLiveRecord(f, ledger::LinkBytes(r), [&](int32_t i) {
      // Both accounts are copied into strings before SetTexts writes to the same fields; views
      // into the record would change while being used.
      const std::string account = replace(std::string(ledger::FieldView(r.SUAU_R)));
      const std::string counter = replace(std::string(ledger::FieldView(r.SUAU_S)));
      // Both amounts are saved before either field is overwritten. A record with MD 0 and DAL 500
      // becomes MD 500 and DAL 0; one with MD 300 and DAL 0 becomes MD 0 and DAL 300.
      const TReal48 md = r.MD, dal = r.DAL;
      if (common::IsZeroAmount(dal)) {
        r.DAL = md;
        r.MD = 0.0;
      } else {
        r.MD = dal;
        r.DAL = 0.0;
      }
      SetTexts(r, account, counter, "OT+", Ins().InsDokladPro14Mesc.view(),
               "Otevření rozvahových účtů - zaúčtováno programem."_kam);
      // A failed write marks the run as interrupted, but the walk still goes on to the remaining
      // records; only an interruption by the user ends it here.
      if (!recfile::WriteRecordAt(f, ledger::LinkBytes(r), i)) {
        recfile::ResetEngineStatus();
        MonthlyRun().ProcessingInterrupted = true;
      }
      if (!progress::Interrupted()) return true;
      MonthlyRun().ProcessingInterrupted = true;
      return false;
    });
    ledger::CloseLinkFile(f);
  }
  progress::Close();
  ShowRunStepTime("Otevření rozvahových účtů"_kam, start);
  return true;
}

}  // namespace orb::closing
