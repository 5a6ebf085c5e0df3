// Set-up of the result-statement tests: the ledger-report fixture with a
// builder of ledger records at any level.
#pragma once
#include "ledger/core/ledger_balances.h"
#include "ledger/ledger_reports_fixture.h"
#include "recfile/record_ops.h"

namespace orb::ledger::test {

class TResultStatementTest : public TLedgerReportsTest {
 protected:
  // A record of the period's ledger (opened on first use).
  void Add(uint8_t level, std::string_view account, std::string_view centre, double moMd, double moDal,
           double psrMd = 0, double psrDal = 0, std::string_view order = "") {
    if (GeneralLedger().File == nullptr) {
      ASSERT_TRUE(OpenGeneralLedger());
    }
    TLedgerRecord r{};
    r.PS_UCET = account;
    r.TYPMATSOUB = level;
    r.XZAVSTRED = centre;
    r.XZAKAZ = order;
    r.MO_MADATI = moMd;
    r.MO_DAL = moDal;
    r.PSR_MADATI = psrMd;
    r.PSR_DAL = psrDal;
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  }
};

}  // namespace orb::ledger::test
