// The IČ fill of the saldokonto: entries without IČ of a supplier or
// customer account and invoice take the IČ of the first source in record
// order, with the protocol's lines; other accounts are neither filled nor
// used as sources.
#include "receivables/core/saldo_company_ids.h"
#include "saldo_fixture.h"
#include "common/date_text.h"

namespace orb::receivables::test {
namespace {

class SaldoCompanyIdsTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    shell::EnsurePeriodDataFolder();
    common::ResetDateTextSettings();
  }
  static TSaldoRecord WithId(TSaldoRecord r, std::string_view id) {
    r.ICO.Assign(id);
    return r;
  }
};

TEST_F(SaldoCompanyIdsTest, PaymentsTakeTheInvoicesIdWithProtocolLines) {
  const int32_t date = common::DMYToDate(15, 3, 2024);
  WriteSaldoFile(PeriodSaldo(), {
                                    WithId(Entry("321", "77", "1", 'D', 0, 500, date), "12345678"),
                                    Entry("321", "77", "2", 'B', 300, 0, date),
                                    WithId(Entry("321", "77", "3", 'D', 0, 10, date), "87654321"),
                                    Entry("321", "77", "4", 'P', 200, 0, date),
                                    // A cost account: never a source nor filled.
                                    WithId(Entry("501", "77", "5", 'U', 1, 0, date), "11111111"),
                                    Entry("501", "77", "6", 'U', 0, 1, date),
                                    // A source whose IČ is zero changes nothing.
                                    WithId(Entry("311", "88", "7", 'O', 9, 0, date), "00000000"),
                                    Entry("311", "88", "8", 'B', 0, 9, date),
                                });
  std::vector<std::string> protocol;
  ASSERT_TRUE(OpenSaldo());
  FillSaldoCompanyIds([&](std::string_view line) { protocol.push_back(PlainMessageText(line)); });
  CloseSaldo();

  const std::string rule = "──────────────────────────────────────────────────────";
  const std::vector<std::string> golden = {
      "",
      "*** [Doplnění IČ do saldokonta - banka, pokladna] ***",
      "T       IČ   SUAU    FAKTURA DOKLAD      DATUM  OBDOBÍ",
      rule,
      "B 12345678 321000         77      2 15.03.2024   03-24",
      "P 12345678 321000         77      4 15.03.2024   03-24",
      rule,
      "",
  };
  EXPECT_EQ(protocol, golden);
  // In key 1 order: the customer pair with a zero source, the supplier's
  // invoice with its two sources and two payments, the cost account.
  std::vector<std::string> ids;
  for (const TSaldoRecord& r : ReadSaldoFile(PeriodSaldo())) ids.push_back(r.ICO.str());
  EXPECT_EQ(ids, (std::vector<std::string>{"00000000", "00000000", "12345678", "12345678", "87654321", "12345678",
                                           "11111111", "00000000"}));
}

}  // namespace
}  // namespace orb::receivables::test
