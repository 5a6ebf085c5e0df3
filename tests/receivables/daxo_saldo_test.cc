// The saldokonto of the DAXO ledger import: the open items of the matrix
// file take the place of the period's saldokonto, carried-over entries with
// the type of their account's set.
#include "receivables/core/daxo_saldo.h"

#include <cstring>
#include <fstream>

#include "closing/core/daxo_import.h"
#include "saldo_fixture.h"
#include "common/dates.h"

namespace orb::receivables::test {
namespace {

class DaxoSaldoTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    closing::ResetDaxoImportHooks();
    InstallDaxoSaldoImport();
  }
  void TearDown() override {
    closing::ResetDaxoImportHooks();
    TSaldoTest::TearDown();
  }
};

TEST_F(DaxoSaldoTest, OpenItemsReplaceThePeriodSaldokonto) {
  TSaldoRecord old{};
  old.SuAu = "311000";
  old.OBDOBI = "03-24";
  old.TYP = 'X';
  WriteSaldoFile(PeriodSaldo(), {old, old});
  std::vector<closing::TDaxoOpenItem> items(1);
  items[0].Account = "321000";
  items[0].Invoice = "0000004711";
  items[0].Document = "    17";
  items[0].Type = 'O';
  items[0].Text = "Odberatel";
  items[0].Date = common::DMYToDate(5, 3, 2024);
  items[0].Md = 121;
  items[0].Dal = 5;
  ASSERT_TRUE(closing::DaxoImportHooks.ReplaceSaldo(items));
  const std::vector<TSaldoRecord> saldo = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(saldo.size(), 1u);
  EXPECT_EQ(saldo[0].Prenos, 1);
  EXPECT_EQ(saldo[0].SuAu.str(), "321000");
  EXPECT_EQ(saldo[0].OBDOBI.str(), "03-24");
  EXPECT_EQ(saldo[0].TYP, 'O');
  EXPECT_EQ(int32_t(saldo[0].DATUM), common::DMYToDate(5, 3, 2024));
  EXPECT_DOUBLE_EQ(saldo[0].MD.ToDouble(), 121);
  EXPECT_DOUBLE_EQ(saldo[0].DAL.ToDouble(), 5);
  EXPECT_EQ(common::TrimText(saldo[0].TEXT.view()), "Odberatel");
}

}  // namespace
}  // namespace orb::receivables::test
