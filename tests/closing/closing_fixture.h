// Set-up of the closing tests: the transfer fixture's working folder and
// installation, with the account sets of a small chart (1 balance sheet
// "0..4", 2 assets "0..2,31", 3 liabilities "32..4", 9 revenues "6", 11 costs
// "5", 20 off-balance "75"), the year-closing accounts 701 (opening), 702
// (closing), 710 (profit and loss) and 431 (result), the documents 13 and
// 14 (right-aligned, as the settings keep them), the closing hooks of the
// period processing installed, and helpers that write a period's ledger and
// read its records and files.
#pragma once
#include <map>
#include <set>

#include "base/kamenicky.h"
#include "closing/core/closing_marks.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/merged_link_files.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/period_closing.h"
#include "closing/core/year_end.h"
#include "runs/closing_marks.h"
#include "runs/period_closing.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "platform/clock.h"
#include "run_clock.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "transfer_fixture.h"
#include "common/report_hooks.h"
#include "ui/entry/period_checks.h"
#include "base/progress.h"
#include "ui/entry/progress.h"
#include "shell/main/dispatcher.h"
#include <filesystem>

namespace orb::closing::test {

// One level-1 ledger record: the year's opening state, the months before
// and the month itself, each MD and DAL.
struct TLedgerRow {
  std::string Account;
  double PsrMd = 0, PsrDal = 0, PsMd = 0, PsDal = 0, MoMd = 0, MoDal = 0;
};

// A linking record as the tests compare it.
struct TLinkRow {
  std::string Account, Counter, Type, Document;
  double Md = 0, Dal = 0;
  std::string Text;
  bool operator==(const TLinkRow&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const TLinkRow& r) {
  return os << r.Account << "/" << r.Counter << " " << r.Type << " " << r.Document << " MD " << r.Md << " DAL " << r.Dal
            << " '" << r.Text << "'";
}

class TClosingTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ledger::CloseAccountingDocumentFiles();
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    print::ResetReportOutput();
    ResetMonthlyRun();
    ResetMonthlyProcessingHooks();
    ResetClosingMarkHooks();
    CarrySaldoThroughBridgeHook.Reset();
    SelectMergePeriodsHook.Reset();
    platform::SetClock(&clock_);
    common::SystemClockHook.Set([] { return common::TClockReading{2025, 1, 31, 4, 10, 0}; });
    common::SetWorkingDate(common::DMYToDate(31, 1, 2025));
    StoreAccountSets();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.InsHlavKniha = 1;
    ins.InsPocatUcRozvazny = "701000";
    ins.InsKonecUcRozvazny = "702000";
    ins.InsUcetZiskuAZtrat = "710000";
    ins.InsUcHospodaVysled = "431000";
    ins.InsDokladPro13Mesc = "    13";
    ins.InsDokladPro14Mesc = "    14";
    ins.VystupniSoubor = 1;
    InitClosingUnit();
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
  }
  void TearDown() override {
    ledger::CloseGeneralLedger();
    ledger::ProcessingStopped() = false;
    progress::Interrupted() = false;
    ResetMonthlyProcessingHooks();
    ResetClosingMarkHooks();
    CarrySaldoThroughBridgeHook.Reset();
    SelectMergePeriodsHook.Reset();
    ui::ResetPeriodChecks();
    ResetMonthlyRun();
    common::WriteReportLineHook.Reset();
    platform::SetClock(nullptr);
    common::SystemClockHook.Reset();
    TTransferTest::TearDown();
  }

  static void StoreAccountSets() {
    common::ResetStringCache();
    common::StringCacheState.loading = true;
    for (auto [n, text] : std::initializer_list<std::pair<int, const char*>>{
             {1, "0..4"}, {2, "0..2,31"}, {3, "32..4"}, {9, "6"}, {11, "5"}, {15, "211"}, {20, "75"}})
      common::StoreCachedString(n, text);
    common::StringCacheState.loading = false;
    common::StringCacheState.loaded = true;
  }
  // The period's level-1 ledger made anew of the rows.
  static void WriteLedger(std::string_view period, const std::vector<TLedgerRow>& rows) {
    shell::TPeriodScope scope(period);
    recfile::EraseRecordFileSet(shell::GetPeriodLedgerName());
    ASSERT_TRUE(ledger::OpenGeneralLedger());
    for (const TLedgerRow& row : rows) {
      ledger::TLedgerRecord r{};
      r.PS_UCET = row.Account;
      r.TYPMATSOUB = 1;
      r.PSR_MADATI = row.PsrMd;
      r.PSR_DAL = row.PsrDal;
      r.PS_MADATI = row.PsMd;
      r.PS_DAL = row.PsDal;
      r.MO_MADATI = row.MoMd;
      r.MO_DAL = row.MoDal;
      ledger::NormalizeLedgerKey(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(r)));
    }
    ledger::CloseGeneralLedger();
  }
  // The period's live ledger records of a level by account.
  static std::map<std::string, ledger::TLedgerRecord> LedgerOf(std::string_view period, int level = 1) {
    shell::TPeriodScope scope(period);
    std::map<std::string, ledger::TLedgerRecord> out;
    if (!shell::FileExists(shell::GetPeriodLedgerName() + ".DAT")) return out;
    EXPECT_TRUE(ledger::OpenGeneralLedger());
    recfile::TRecordFile* f = ledger::GeneralLedger().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLedgerRecord r;
      if (recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) && !recfile::IsPointerSet(&r) && r.TYPMATSOUB == level)
        out[r.PS_UCET.str()] = r;
    }
    ledger::CloseGeneralLedger();
    return out;
  }
  static TLinkRow Row(const TLinkRecord& r) {
    return {FieldText(r.SUAU_R),
            FieldText(r.SUAU_S),
            FieldText(r.TYP),
            FieldText(r.DOKLAD),
            r.MD.ToDouble(),
            r.DAL.ToDouble(),
            KamenickyToUtf8(std::string(ledger::FieldView(r.TEXT)))};
  }
  // The live records of a linking file of a period, in record order.
  static std::vector<TLinkRow> LinkRows(std::string_view period, uint8_t kind) {
    shell::TPeriodScope scope(period);
    std::vector<TLinkRow> out;
    const std::string name = ledger::LinkFilePath(kind);
    if (name.empty() || !shell::FileExists(name + ".DAT")) return out;
    recfile::PRecordFile f = nullptr;
    EXPECT_TRUE(ledger::OpenLinkFile(f, kind));
    for (int32_t n = 1; f != nullptr && n < recfile::FileSizeInRecords(f); ++n) {
      TLinkRecord r;
      if (recfile::ReadRecordAt(f, ledger::LinkBytes(r), n) && !recfile::IsPointerSet(&r)) out.push_back(Row(r));
    }
    ledger::CloseLinkFile(f);
    return out;
  }
  // Every file under the working folder, with its path below it.
  std::set<std::string> Listing() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      out.insert(std::filesystem::relative(e.path(), dir.path()).string());
    return out;
  }
  // A UTF-8 text cut or padded to the width of a Kamenický field.
  static std::string Padded(std::string_view text, size_t width) {
    std::string t = Utf8ToKamenicky(text);
    t.resize(width, ' ');
    return KamenickyToUtf8(t);
  }

  TSecondsClock clock_{3600 * 9};
};

}  // namespace orb::closing::test
