/*
 * Sums the profit and loss accounts of one ledger level and prints the result, checking the lower
 * levels against the company. TestResultStatementLevel walks the level's index, writes the result
 * line and keeps the totals of level 1 in gCompany. Level 1 therefore has to run before the other
 * levels of the same ledger, and ResetResultCheck clears what an earlier run left there.
 */
#include "ledger/reports/result_check.h"

#include <cmath>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/reports/result_statement_levels.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

struct TCompanyResult {
  double md = 0, dal = 0;
};
TCompanyResult gCompany;

std::string Amount13(double x) { return common::RealToDecimalText(x, 13, 2); }

}  // namespace

void ResultCheckLevelLabel(int level, std::string& text) {
  switch (level) {
    case 1: text = "za podnik ................."; break;
    case 2: text = "za střediska .............."_kam; break;
    case 3: text = "za střediska a výkony ....."_kam; break;
    case 4: text = "za výkony ................."_kam; break;
    default: break;
  }
}

void ResetResultCheck() { gCompany = TCompanyResult{}; }

void TestResultStatementLevel(int level) {
  std::string label;
  ResultCheckLevelLabel(level, label);
  TGeneralLedgerUnit& u = GeneralLedger();
  double md = 0, dal = 0;
  {
    TReportProgress progress(std::string("Test výsledovky ["_kam) + common::PeriodSettings.ucetniObdobi + "]", "",
                             label);
    // A negative key count would turn into a huge unsigned total, so it is raised to 0 before the
    // cast.
    progress.total = uint32_t(std::max(recfile::KeyCount(u.File, level), 0));
    TLedgerRecord r{};
    ForEachByKey(u.File, level, LedgerBytes(r), [&](const std::string&) {
      progress.Step();
      if (codelists::IsProfitLossAccount(r.PS_UCET.view())) {
        md += r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble();
        dal += r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble();
      }
      return true;
    });
  }
  print::WriteReportText(std::string("Výsledek "_kam) + label + Amount13(dal - md));
  if (level == 1) {
    print::WriteReportLine(" ****");
    gCompany.md = md;
    gCompany.dal = dal;
  } else {
    // Both terms are debit minus credit, while the printed result is credit minus debit. With 100
    // debit and 150 credit for the company and 100 and 140 for the level, the results are 50 and
    // 40 and the difference is -40 + 50 = 10: a positive figure means the level shows less profit
    // than the company.
    const double difference = (md - dal) - (gCompany.md - gCompany.dal);
    // Sums of six-byte reals carry a few millionths of error: a cent is
    // still a cent.
    if (std::fabs(difference) <= 0.01 + 1e-6) print::WriteReportLine(" [OK] ... ");
    else print::WriteReportLine(std::string(" ! rozdíl - >"_kam) + Amount13(difference));
  }
  print::WriteReportLine(std::string(80, '-'));
}

}  // namespace orb::ledger
