// Set-up of the ledger-report tests: the document fixture (headless console,
// a working folder, period 03-24) with the account sets at their defaults
// in the text cache, the report output writing real files, and builders of
// ledger records and linking-file bookings. The report's lines come back as
// UTF-8 with the print tags removed; the five lines of each page header are
// dropped, because they carry the date, the time and the firm.
#pragma once
#include <string>
#include <vector>

#include "base/tool_run.h"
#include "codelists/core/account_sets.h"
#include "ledger/documents_fixture.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "common/report_hooks.h"
#include "common/group_totals.h"

namespace orb::ledger::test {

// The 32 account sets at their defaults, as the text cache holds them.
inline void LoadDefaultAccountSetCache() {
  common::ResetStringCache();
  common::StringCacheState.loading = true;
  for (int n = 1; n <= 32; ++n) {
    codelists::TAccountSetRecord r;
    codelists::FillDefaultAccountSet(r, n);
    common::StoreCachedString(n, codelists::JoinAccountSetDefinition(r));
  }
  common::StringCacheState.loading = false;
  common::StringCacheState.loaded = true;
}

// The lines of a report file, tags stripped, as UTF-8; with dropHeaders the
// page headers (the five lines at the start of each page) are left out.
inline std::vector<std::string> ReportFileLines(const std::string& dosName, bool dropHeaders) {
  const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(dosName));
  std::vector<std::string> lines;
  size_t at = 0;
  int skip = dropHeaders ? 5 : 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 2;
    const bool pageEnd = line.find("^15") != std::string::npos;
    print::StripPrintCodes(line);
    if (skip > 0) --skip;
    else lines.push_back(KamenickyToUtf8(line));
    if (pageEnd && dropHeaders) skip = 5;
  }
  return lines;
}

class TLedgerReportsTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    LoadDefaultAccountSetCache();
    print::InitReportOutput();
    ProcessingStopped() = false;
    ResetLinkFiles();
    InitGeneralLedgerUnit();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.UctyHlavniKniha = "0..9";
    ins.UctyKartyADenik = "0..9";
  }
  void TearDown() override {
    CloseGeneralLedger();
    CloseLinkFile(link);
    print::ResetReportOutput();
    print::ResetViewer();
    common::ResetReportHooks();
    common::ResetStringCache();
    ProcessingStopped() = false;
    SetCurrentMonthType(1);
    TDocumentsTest::TearDown();
  }

  // A level-1 ledger record of the period's ledger (opened on first use).
  void AddLedger(std::string_view account, double psrMd, double psrDal, double moMd, double moDal, double psMd = 0,
                 double psDal = 0) {
    if (GeneralLedger().File == nullptr) {
      ASSERT_TRUE(OpenGeneralLedger());
    }
    TLedgerRecord r{};
    r.PS_UCET = account;
    r.TYPMATSOUB = 1;
    r.PSR_MADATI = psrMd;
    r.PSR_DAL = psrDal;
    r.MO_MADATI = moMd;
    r.MO_DAL = moDal;
    r.PS_MADATI = psMd;
    r.PS_DAL = psDal;
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  }

  // A booking of the month's linking file (created on first use).
  void AddBooking(std::string_view account, std::string_view counter, double md, double dal,
                  std::string_view doklad = "1", std::string_view text = "", std::string_view centre = "",
                  std::string_view period = "03-24") {
    if (link == nullptr) {
      ASSERT_TRUE(CreateAndOpenLinkFile(link, lfPeriod));
    }
    TLinkRecord r;
    ClearLinkRecord(r);
    SetLinkRecordField(r, 1, account);
    SetLinkRecordField(r, 2, counter);
    SetLinkRecordField(r, 3, "DA+");
    SetLinkRecordField(r, 4, common::RightAlignNumber(doklad, 6));
    SetLinkRecordField(r, 15, text);
    if (!centre.empty()) SetLinkRecordField(r, 10, common::RightAlignNumber(centre, 5));
    r.MD = md;
    r.DAL = dal;
    r.DATUM = common::DMYToDate(15, 3, 2024);
    r.OBDOBI = uint16_t(common::PeriodNumber(period));
    ASSERT_TRUE(AppendLinkRecord(link, r));
  }
  // The linking file sorted for a report's month type.
  void SortFor(uint8_t monthType) {
    SetCurrentMonthType(monthType);
    ASSERT_TRUE(SortLinkFile(link));
  }

  // Opens a report file of the working folder with the header procedure.
  void OpenReport(print::TProc header = print::EmptyProcedure) {
    print::ReportOutput().ReportFileName = shell::GetWorkingFolder() + "REPORT.LST";
    withHeader = header != print::EmptyProcedure;
    ASSERT_FALSE(print::OpenReportOutput(header));
  }
  std::vector<std::string> CloseAndRead() {
    const std::string name = print::ReportOutput().ReportFileName;
    print::CloseReportOutput();
    return ReportFileLines(name, withHeader);
  }

  recfile::PRecordFile link = nullptr;
  bool withHeader = true;
};

// An amount as the printed-amount picture "####.###.###,##" shows it.
inline std::string A(std::string_view text) { return std::string(15 - text.size(), ' ') + std::string(text); }

}  // namespace orb::ledger::test
