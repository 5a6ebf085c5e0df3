// The store of an issued invoice keeps its mikrosaldo entry in step: the
// invoice's own entry added, changed with its total and removed with it.
#include <gtest/gtest.h>

#include "ledger/core/micro_saldo.h"
#include "receivables/screens/micro_saldo_update.h"
#include "recfile/record_ops.h"
#include "trade/screens/document_store.h"
#include "trade/screens/issued_micro_saldo.h"
#include "trade_fixture.h"
#include "common/group_totals.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::trade::test {
namespace {

class IssuedMicroSaldoTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    ledger::ResetMicroSaldoState();
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???");
    common::StringCacheState.loading = false;
    common::InsMSaldoHook.Set([] { return true; });
    InstallIssuedInvoiceMicroSaldo();
    receivables::GetIssuedInvoiceBalanceHook.Set([](std::string_view, std::string_view) { return false; });
    ledger::OpenMicroSaldoFile();
  }
  void TearDown() override {
    ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    UpdateIssuedInvoiceMicroSaldo.Reset();
    receivables::GetIssuedInvoiceBalanceHook.Reset();
    common::InsMSaldoHook.Reset();
    TTradeTest::TearDown();
  }
  static std::vector<ledger::TMicroSaldoRecord> Entries() {
    std::vector<ledger::TMicroSaldoRecord> out;
    recfile::TRecordFile* f = ledger::MicroSaldo().File;
    std::string key;
    int32_t n = 0;
    if (f != nullptr && recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        ledger::TMicroSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, ledger::MicroSaldoBytes(r), n));
        out.push_back(r);
      }
    recfile::ResetEngineStatus();
    return out;
  }
};

TEST_F(IssuedMicroSaldoTest, TheInvoicesOwnEntryFollowsItsStore) {
  TTradeDocumentHeader h = Invoice("2024010", 1210, 0);
  h.SUAUODBE = "311000";
  NormalizeTradeDocumentHeader(h);
  TIssuedMicroSaldoChange c = UpdateIssuedInvoiceMicroSaldo(&h, nullptr, nullptr, nullptr, 0, 1);
  EXPECT_TRUE(c.Changed);
  EXPECT_EQ(c.NewInvoice, "   2024010");
  EXPECT_EQ(c.NewAccount, "311000");
  std::vector<ledger::TMicroSaldoRecord> e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(double(e[0].MD), 1210);
  // A changed total rewrites the entry; the delete removes it.
  TTradeDocumentHeader changed = h;
  changed.FAKTUKCS = 1500.0;
  UpdateIssuedInvoiceMicroSaldo(&changed, nullptr, &h, nullptr, 0, 2);
  e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(double(e[0].MD), 1500);
  c = UpdateIssuedInvoiceMicroSaldo(nullptr, nullptr, &changed, nullptr, 0, 3);
  EXPECT_TRUE(c.Changed);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace orb::trade::test
