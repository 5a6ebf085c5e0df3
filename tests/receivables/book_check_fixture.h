// Set-up of the book-check tests: the saldokonto set-up with the internal
// settlement set 29 (395), the asset side 311 and 315 and the liability
// side 321, general ledgers written directly for any period, and the report
// output captured in a file of the test folder and read back as UTF-8
// lines.
#pragma once
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "records/ledger/general_ledger.h"
#include "print/core/report_output.h"
#include "receivables/core/saldo_checks.h"
#include "saldo_fixture.h"

namespace orb::receivables::test {

// A level-1 ledger record: month turnovers, the year's turnovers before the
// month (PS) and the year's opening state (PSR).
inline ledger::TLedgerRecord Ledger(std::string_view account, double moMd, double moDal, double psMd = 0,
                                    double psDal = 0, double psrMd = 0, double psrDal = 0) {
  ledger::TLedgerRecord r{};
  r.PS_UCET = account;
  r.MO_MADATI = moMd;
  r.MO_DAL = moDal;
  r.PS_MADATI = psMd;
  r.PS_DAL = psDal;
  r.PSR_MADATI = psrMd;
  r.PSR_DAL = psrDal;
  r.TYPMATSOUB = 1;
  return r;
}

class TBookCheckTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    shell::EnsurePeriodDataFolder();
    ledger::InitGeneralLedgerUnit();
    print::ResetReportOutput();
    ResetSaldoChecks();
    const char* sets[][2] = {{"2", "311???,315???"}, {"3", "321???"}, {"29", "395???"}};
    common::StringCacheState.loading = true;
    for (auto& s : sets) common::StoreCachedString(std::stoi(s[0]), s[1]);
    common::StringCacheState.loading = false;
  }
  void TearDown() override {
    print::ResetReportOutput();
    ledger::CloseGeneralLedger();
    ResetSaldoChecks();
    TSaldoTest::TearDown();
  }

  // The period's general ledger made anew with the records.
  static void WriteLedger(std::string_view period, std::vector<ledger::TLedgerRecord> records) {
    TCurrentPeriodScope scope(period);
    shell::EnsurePeriodDataFolder();
    recfile::PRecordFile f = nullptr;
    recfile::EraseRecordFileSet(shell::GetPeriodLedgerName());
    ASSERT_TRUE(ledger::OpenGeneralLedgerIn(f, shell::GetPeriodLedgerName()));
    for (ledger::TLedgerRecord& r : records) {
      ledger::NormalizeLedgerKey(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, ledger::LedgerBytes(r)));
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  std::string ReportName() const { return dir.path() + "/CHECK.TXT"; }
  void BeginReport() {
    print::ReportOutput().ReportFileName = ReportName();
    ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  }
  // The report's lines as UTF-8 (the emphasis tags kept).
  std::vector<std::string> EndReport() {
    print::CloseReportOutput();
    return FileLines(ReportName());
  }
  static std::vector<std::string> FileLines(const std::string& name) {
    const std::string text = KamenickyToUtf8(FileBytes(name));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  template <typename F>
  std::vector<std::string> Report(F check) {
    BeginReport();
    check();
    return EndReport();
  }
};

}  // namespace orb::receivables::test
