// The general ledger as the source of a statement fill: the ledger of a named
// period walked in the order of one level's key with every amount of the
// record, the plan file as source 2, and a period without a ledger opening
// nothing and creating no file.
#include "ledger/reports/statement_ledger_source.h"

#include <filesystem>

#include "records/ledger/general_ledger.h"
#include "link_fixture.h"
#include "print/core/statement_methods.h"
#include "records/shell/folders.h"

namespace orb::ledger::test {
namespace {

namespace fs = std::filesystem;

TLedgerRecord Record(std::string_view account, uint8_t level, double md, double dal) {
  TLedgerRecord r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.PS_UCET = account;
  r.TYPMATSOUB = level;
  r.PSR_MADATI = md;
  r.PS_DAL = dal;
  r.MO_MADATI = 2 * md;
  r.MO_DAL = 3 * dal;
  r.PS_KUSY = 4;
  r.MO_MNOZS = 5;
  if (level == 2) r.XZAVSTRED = "12";
  NormalizeLedgerKey(r);
  return r;
}

class StatementLedgerSourceTest : public TLinkTest {
 protected:
  void TearDown() override {
    CloseGeneralLedger();
    TLinkTest::TearDown();
  }
  // Writes the records into the ledger (or plan) of the period and closes it.
  void Write(const std::string& period, bool plan, std::vector<TLedgerRecord> records) {
    SetPeriod(period);
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(OpenGeneralLedgerIn(f, plan ? shell::GetPeriodPlanName() : shell::GetPeriodLedgerName()));
    for (TLedgerRecord& r : records) ASSERT_TRUE(recfile::AddRecordWithKeys(f, LedgerBytes(r)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  size_t FileCount() {
    size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it)
      n += it->is_regular_file() ? 1 : 0;
    return n;
  }
};

TEST_F(StatementLedgerSourceTest, WalksOneLevelOfTheNamedPeriodInKeyOrder) {
  Write("02-24", false,
        {Record("602000", 1, 0, 600), Record("211000", 1, 100, 0), Record("501000", 2, 50, 0),
         Record("311000", 1, 70, 20)});
  SetPeriod("03-24");  // the statement may read another period than the current one
  auto source = MakeStatementLedgerSource();
  ASSERT_TRUE(source->Open("02-24", 1, 1));
  std::vector<std::string> accounts;
  print::TStatementLedgerRecord r;
  while (source->Next(r)) {
    accounts.push_back(r.account);
    EXPECT_EQ(r.key, r.account + '\x01');
    if (r.account == "311000") {
      EXPECT_DOUBLE_EQ(r.psrMaDati, 70);
      EXPECT_DOUBLE_EQ(r.psDal, 20);
      EXPECT_DOUBLE_EQ(r.moMaDati, 140);
      EXPECT_DOUBLE_EQ(r.moDal, 60);
      EXPECT_DOUBLE_EQ(r.coMaDati, 140);
      EXPECT_DOUBLE_EQ(r.coDal, 80);
      EXPECT_DOUBLE_EQ(r.psKusy, 4);
      EXPECT_DOUBLE_EQ(r.moMnozs, 5);
    }
  }
  EXPECT_EQ(accounts, (std::vector<std::string>{"211000", "311000", "602000"}));
  source->Close();
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");

  // Level 2 holds only the cost-centre record, its key led by the centre.
  ASSERT_TRUE(source->Open("02-24", 1, 2));
  ASSERT_TRUE(source->Next(r));
  EXPECT_EQ(r.account, "501000");
  EXPECT_EQ(print::LevelKeyPart(2, r.key), "   12");
  EXPECT_FALSE(source->Next(r));
}

TEST_F(StatementLedgerSourceTest, ThePlanIsSourceTwoAndAMissingPeriodOpensNothing) {
  Write("01-24", true, {Record("501000", 1, 1200, 0)});
  const size_t files = FileCount();
  auto source = MakeStatementLedgerSource();
  EXPECT_FALSE(source->Open("01-24", 1, 1));  // no ledger of January, only its plan
  EXPECT_FALSE(source->Open("05-24", 2, 1));
  EXPECT_FALSE(source->Open("01-24", 2, 18));
  EXPECT_EQ(FileCount(), files);
  print::TStatementLedgerRecord r;
  EXPECT_FALSE(source->Next(r));
  ASSERT_TRUE(source->Open("01-24", 2, 1));
  ASSERT_TRUE(source->Next(r));
  EXPECT_EQ(r.account, "501000");
  EXPECT_DOUBLE_EQ(r.psrMaDati, 1200);
}

}  // namespace
}  // namespace orb::ledger::test
