// The store of an issued invoice keeps its mikrosaldo entry in step: the
// invoice's own entry added, changed with its total and removed with it;
// the invoice's balance is refreshed from its entries.
#include <gtest/gtest.h>

#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "trade/books/issued_micro_saldo.h"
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
    StartIssuedMicroSaldo();
  }
  void TearDown() override {
    StopIssuedMicroSaldo();
    TTradeTest::TearDown();
  }
  static std::vector<ledger::TMicroSaldoRecord> Entries() { return MicroSaldoEntries(); }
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

// An issued invoice is prescribed on the debit side and paid on the credit
// side: the refresh takes the prescription, the payments and the date of the
// last payment from the entries, not the other way round.
TEST_F(IssuedMicroSaldoTest, TheBalanceOfAnInvoiceComesFromItsEntries) {
  shell::InstallationRecord().InsMSaldo = 1;
  recfile::TRecordFile* file = OpenPair();
  TTradeDocumentHeader h = Invoice("2024010", 1000, 0);
  h.SUAUODBE = "311000";
  NormalizeTradeDocumentHeader(h);
  ASSERT_TRUE(recfile::SaveRecord(file, HeaderBytes(h)));
  UpdateIssuedInvoiceMicroSaldo(&h, nullptr, nullptr, nullptr, 0, 1);
  for (const auto& [amount, date] : {std::pair{250.0, D(5, 3, 2024)}, std::pair{150.0, D(10, 3, 2024)}}) {
    ledger::TMicroSaldoRecord payment;
    ledger::InitMicroSaldoRecord(payment);
    payment.DRUH = ledger::mskSaldo;
    payment.FAKTURA.Assign("2024010");
    payment.SuAu.Assign("311000");
    payment.DAL = amount;
    payment.DATUM = date;
    payment.TYP = 'B';
    ledger::NormalizeMicroSaldoRecord(payment);
    ASSERT_TRUE(recfile::SaveRecord(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(payment)));
  }
  recfile::ResetEngineStatus();
  ASSERT_TRUE(receivables::GetIssuedInvoiceBalance("2024010", "311000"));
  TTradeDocumentHeader stored{};
  stored.CISLOFA = h.CISLOFA;
  ASSERT_TRUE(recfile::ReadRecordByKey(file, HeaderBytes(stored), 1));
  EXPECT_DOUBLE_EQ(double(stored.SUMPREDPIS), 1000);
  EXPECT_DOUBLE_EQ(double(stored.SUM_UHRADA), 400);
  EXPECT_EQ(int32_t(stored.DATUHRAD), D(10, 3, 2024));
  EXPECT_DOUBLE_EQ(InvoiceRemainingAmount(stored), 600);
  CloseIssuedInvoiceFiles();
}

}  // namespace
}  // namespace orb::trade::test
