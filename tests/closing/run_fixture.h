// Set-up of the monthly-run tests: the transfer fixture with three
// accounting documents of 03-24 stored through the document files (the run
// opens them itself), the ledger and a level switched on, an injected clock
// of one second a reading from 10:00:00, and readers of the run's protocol,
// the ledger's records and the period's error mark.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "closing/core/monthly_processing.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "records/shell/folders.h"
#include "run_clock.h"
#include "transfer_fixture.h"
#include "common/report_hooks.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::closing::test {

class MonthlyProcessingTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    // The run's progress in its window, as the screen's start-up stores it
    // (Esc there stops the run).
    ui::InstallProgressHooks();
    ResetMonthlyRun();
    ResetMonthlyProcessingHooks();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.UctovatUcetDokl = 1;
    ins.InsHlavKniha = 1;
    ins.InsVyslStred = 1;
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    platform::SetClock(&clock_);
    // Three documents in the pair; the run opens the files itself.
    TAccountingDocumentHeader d1 = Doc(1, "101", "221000", 1000, 0);
    Store(d1, {DocLine(d1, 1, "518000", 600), DocLine(d1, 2, "518000", 400)});
    TAccountingDocumentHeader d2 = Doc(2, "102", "211000", 0, 500);
    Store(d2, {DocLine(d2, 1, "501000", 500, "")});
    TAccountingDocumentHeader d4 = Doc(4, "104", "395000", 0, 300);
    TAccountingDocumentLine l4 = DocLine(d4, 1, "604000", 300, "Tržba");
    l4.ZAVSTRED = "120";
    Store(d4, {l4});
    ledger::CloseAccountingDocumentFiles();
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    print::ResetReportOutput();
    // The run's checks ask for the period's saldokonto opening state.
    WriteEmptySaldoInitialState("03-24");
  }
  void TearDown() override {
    ledger::CloseGeneralLedger();
    ledger::ProcessingStopped() = false;
    progress::Interrupted() = false;
    ResetMonthlyProcessingHooks();
    ResetMonthlyRun();
    common::WriteReportLineHook.Reset();
    platform::SetClock(nullptr);
    TTransferTest::TearDown();
  }
  std::vector<std::string> RunProtocol() {
    print::ReportOutput().ReportFileName = ProcessingProtocolName();
    return Protocol();
  }
  std::vector<ledger::TLedgerRecord> Ledger() {
    EXPECT_TRUE(ledger::OpenGeneralLedger());
    std::vector<ledger::TLedgerRecord> out;
    recfile::TRecordFile* f = ledger::GeneralLedger().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLedgerRecord r;
      if (recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) && r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 &&
          r.Link[3] == 0)
        out.push_back(r);
    }
    ledger::CloseGeneralLedger();
    return out;
  }
  std::multiset<std::string> LedgerImages() {
    std::multiset<std::string> out;
    for (const ledger::TLedgerRecord& r : Ledger())
      out.insert(std::string(reinterpret_cast<const char*>(&r), sizeof r));
    return out;
  }
  static bool ErrorMarkExists() {
    platform::TDosError e{};
    return platform::FileExists(shell::GetPeriodErrorsName(), e);
  }
  TSecondsClock clock_{3600 * 10};  // 10:00:00, one second a reading
};

}  // namespace orb::closing::test
