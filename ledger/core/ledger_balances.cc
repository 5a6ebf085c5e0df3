/*
 * Opens the current period's ledger and reduces a record's opening, earlier and monthly turnovers
 * to a closing balance, whose side the account's kind decides.
 */
#include "ledger/core/ledger_balances.h"

#include "records/codelists/account_kinds.h"
#include "records/shell/folders.h"
#include "common/amounts.h"

namespace orb::ledger {

namespace {

double Rounded(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

}  // namespace

bool OpenGeneralLedger() {
  TGeneralLedgerUnit& u = GeneralLedger();
  if (!OpenGeneralLedgerIn(u.File, shell::GetPeriodLedgerName())) return false;
  // Reached only after a successful open; a failed one leaves the record buffers as they were.
  ResetLedgerRecord();
  return true;
}

void ComputeAccountBalance(const TLedgerRecord& r, double& md, double& dal) {
  const double sumMd = Rounded(double(r.PSR_MADATI) + double(r.PS_MADATI) + double(r.MO_MADATI));
  const double sumDal = Rounded(double(r.PSR_DAL) + double(r.PS_DAL) + double(r.MO_DAL));
  SplitBalanceBySide(r.PS_UCET.view(), sumMd, sumDal, md, dal);
  // Subtracting rounded sums can leave a binary remainder, as 0.3 - 0.1 does, hence the second
  // rounding.
  md = Rounded(md);
  dal = Rounded(dal);
}

void SplitBalanceBySide(std::string_view account, double md, double dal, double& balanceMd, double& balanceDal) {
  if (codelists::IsAssetAccount(account)) {
    // MD 100 and DAL 130 give -30 here, not 30 on DAL.
    balanceMd = md - dal;
    balanceDal = 0;
  } else if (codelists::IsLiabilityAccount(account)) {
    balanceMd = 0;
    balanceDal = dal - md;
  } else {
    balanceMd = md;
    balanceDal = dal;
    NetBalance(balanceMd, balanceDal);
  }
}

}  // namespace orb::ledger
