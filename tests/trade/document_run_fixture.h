// Set-up of the tests of the document runs over marked issued invoices
// (penalty invoices, reminders, inventory letters): the working date 20 May
// 2024 in period 05-24, progress windows that read no keys (the script's
// keys are the dialogs'), the current pair open with the document store.
#pragma once
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/dates.h"
#include "recfile/record_ops.h"
#include "trade/core/document_store.h"
#include "trade/books/receivable_reports.h"
#include "trade_fixture.h"

namespace orb::trade::test {

class TDocumentRunTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    keptDate = common::WorkingDate();
    common::SetWorkingDate(D(20, 5, 2024));
    common::PeriodSettings.ucetniObdobi = "05-24";
    keptProgress = progress::Hooks();
    progress::Hooks() = progress::THooks{};
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    header = OpenPair();
    TradeDocumentStoreInit();
  }
  void TearDown() override {
    progress::Hooks() = keptProgress;
    common::SetWorkingDate(keptDate);
    UnpaidInvoiceConditions() = TUnpaidInvoiceConditions{};
    TTradeTest::TearDown();
  }
  // The header added with its keys; its record number.
  int32_t Add(const TTradeDocumentHeader& h) {
    EXPECT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindRecordByKey(header, HeaderBytes(h), n, 1));
    recfile::ResetEngineStatus();
    return n;
  }
  std::string Said() const {
    std::string s;
    for (const auto& t : said) s += t + "\n";
    return s;
  }
  common::TDayNumber keptDate = 0;
  progress::THooks keptProgress;
  recfile::TRecordFile* header = nullptr;
  std::vector<std::string> said, reports;
};

}  // namespace orb::trade::test
