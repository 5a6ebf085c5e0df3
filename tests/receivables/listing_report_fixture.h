// A saldokonto listing written into a report file of the list folder, with
// the listing's page header and the period saldokonto open.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "receivables/saldo_fixture.h"
#include "receivables/core/saldo_listing.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "common/report_hooks.h"

namespace orb::receivables::test {

// The saldokonto set-up with the report output ready and no listing current.
class TListingReportTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    print::ResetReportOutput();
    print::InitReportOutput();
    CurrentSaldoListing() = nullptr;
  }
  void TearDown() override {
    print::ResetReportOutput();
    common::ResetReportHooks();
    CurrentSaldoListing() = nullptr;
    TSaldoTest::TearDown();
  }
  static int32_t D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
};

inline void BeginListingReport(TSaldoListing& l, const std::string& fileName) {
  SetSaldoListingFieldPresence(l.conditions);
  SetSaldoListingLineLayout(l.conditions);
  l.reportFile = shell::GetListFolder() + fileName;
  print::ReportOutput().ReportFileName = l.reportFile;
  CurrentSaldoListing() = &l;
  EXPECT_FALSE(print::OpenReportOutput(SaldoListingPageHeader));
  EXPECT_TRUE(OpenSaldo());
}

// Closes the saldokonto and the report: the lines of the report.
inline std::vector<std::string> EndListingReport(const TSaldoListing& l) {
  EXPECT_FALSE(l.failed);
  CloseSaldo();
  print::CloseReportOutput();
  return ReportFileLines(l.reportFile);
}

}  // namespace orb::receivables::test
