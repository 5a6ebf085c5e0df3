// Payment orders from invoices: the sign of issued documents, the amount
// ranges of the print and export runs, and the check against rows an
// invoice already has.
#include <cmath>

#include "bank/screens/payment_order_invoices.h"
#include "bank_fixture.h"
#include "records/shell/install_record.h"
#include "recfile/record_ops.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::bank::test {
namespace {

// Builds payment order rows from invoices and checks their amounts, how they are divided into
// runs, and when a reused invoice raises a question. Issued makes a row from an issued document,
// and Amounts reduces a run to plain numbers that compare exactly. SetUp fixes the working date at
// 5.3.2024 and opens the order files that the reuse test writes to; TearDown clears that date
// again.
class PaymentOrderInvoicesTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(5, 3, 2024));
    shell::InstallationRecord().InsEditacePrikazu = 1;
    OpenPaymentOrderFiles();
  }
  void TearDown() override {
    common::SetWorkingDate(0);
    TBankTest::TearDown();
  }
  // The one amount goes into both Total and Remaining, so CASTKA and CASTKAF agree for these rows.
  // A negative amount makes the document a credit note.
  static TPaymentOrderRecord Issued(double remaining, const char* number = "2024001") {
    TIssuedDocumentSource d;
    d.Number = number;
    d.Total = remaining;
    d.Remaining = remaining;
    d.NameLines[0] = "Odběratel"_kam;
    d.NameLines[2] = "Dlouhá 5"_kam;
    d.NameLines[3] = "Praha";
    TPaymentOrderRecord r;
    PaymentOrderFromTradeDocument(d, r);
    return r;
  }
  static std::vector<double> Amounts(const std::vector<TPaymentOrderRecord>& rows) {
    std::vector<double> out;
    // The vectors are compared with exact equality, so each amount is rounded to two decimals
    // first; 1000.01 then equals the literal in the test.
    for (const TPaymentOrderRecord& r : rows) out.push_back(std::round(double(r.CASTKA) * 100) / 100);
    return out;
  }
};

TEST_F(PaymentOrderInvoicesTest, ACreditNoteGivesAPositiveRowAndAnIssuedInvoiceNone) {
  const TPaymentOrderRecord credit = Issued(-500);
  EXPECT_EQ(credit.SOUBOR, 2);
  EXPECT_EQ(double(credit.CASTKA), 500);
  EXPECT_EQ(double(credit.CASTKAF), 500);
  // The empty NameLines[1] leaves no stray comma. The joined text has 26 characters, and 14 blanks
  // fill the field to 40.
  EXPECT_EQ(KamenickyToUtf8(credit.SUBJPLATBY.str()), "Odběratel, Dlouhá 5, Praha" + std::string(14, ' '));
  for (bool forExport : {false, true}) {
    const auto runs = InvoicePaymentOrderRuns({credit, Issued(500)}, forExport, false, 1000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Amounts(runs[0]), std::vector<double>{500}) << forExport;
  }
}

TEST_F(PaymentOrderInvoicesTest, TheRunsSplitByAmountAndTheExportLeavesOutZero) {
  const std::vector<TPaymentOrderRecord> rows = {Issued(-1000), Issued(-1000.01), Issued(0)};
  const auto split = InvoicePaymentOrderRuns(rows, false, true, 1000);
  ASSERT_EQ(split.size(), 2u);
  // The limit itself still belongs to the first run: 1000 stays there with 0, and 1000.01 starts
  // the second.
  EXPECT_EQ(Amounts(split[0]), (std::vector<double>{1000, 0}));
  EXPECT_EQ(Amounts(split[1]), std::vector<double>{1000.01});
  // Without the split the limit of 1000 has no effect, and 1000.01 keeps its place between the
  // other two.
  const auto print = InvoicePaymentOrderRuns(rows, false, false, 1000);
  EXPECT_EQ(Amounts(print[0]), (std::vector<double>{1000, 1000.01, 0}));
  const auto exported = InvoicePaymentOrderRuns(rows, true, false, 1000);
  EXPECT_EQ(Amounts(exported[0]), (std::vector<double>{1000, 1000.01}));
}

TEST_F(PaymentOrderInvoicesTest, AnInvoiceWithAnUnprocessedRowBringsTheQuestion) {
  TPaymentOrderRecord existing = Issued(-300, "777");
  existing.INTDOKLAD = 1;
  AddTo(PaymentOrderContext().File, existing);
  answer = false;
  EXPECT_FALSE(CheckInvoicesAlreadyUsed({Issued(-300, "777")}, PaymentOrderContext().File));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("byla již použita pro vytvoření příkazu k úhradě."));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete je opakovaně použít ?"));
  // The prepared answer is still no, so true here means that invoice 778 raised no question.
  EXPECT_TRUE(CheckInvoicesAlreadyUsed({Issued(-300, "778")}, PaymentOrderContext().File));

  // Once the row went to the bank the invoice is free again.
  TPaymentOrderRecord sent = existing;
  sent.DATZPRAC = common::DMYToDate(4, 3, 2024);
  int32_t number = 0;
  // The lookup gives the record number and reads the stored row into existing, which UpdateRecord
  // takes as the old image beside the new one.
  ASSERT_TRUE(FindPaymentOrderByInternalNumber(1, number, existing));
  ASSERT_TRUE(recfile::UpdateRecord(PaymentOrderContext().File, reinterpret_cast<const uint8_t*>(&existing),
                                    reinterpret_cast<const uint8_t*>(&sent), number));
  questions.clear();
  EXPECT_TRUE(CheckInvoicesAlreadyUsed({Issued(-300, "777")}, PaymentOrderContext().File));
  EXPECT_TRUE(questions.empty());
}

TEST_F(PaymentOrderInvoicesTest, AReceivedInvoicePaysItsRemainingAmount) {
  invoices::TReceivedInvoiceHeader h{};
  h.CISLOFA = "4711";
  h.FAKTKCS = 1210.0;
  h.UHRADKCS = 210.0;
  h.UCETVRUB = "2000145399";
  h.KODVRUB = "0100";
  h.UCTBANKY = "1234567";
  h.KODBANKY = "0800";
  h.NAZEDODA = "Dodavatel";
  h.SPECSYMB = "55";
  TPaymentOrderRecord r;
  PaymentOrderFromReceivedInvoice(h, r);
  EXPECT_EQ(r.SOUBOR, 1);
  // CASTKA is what remains to be paid, 1210 - 210 = 1000, while CASTKAF keeps the full invoice
  // amount.
  EXPECT_EQ(double(r.CASTKA), 1000);
  EXPECT_EQ(double(r.CASTKAF), 1210);
  EXPECT_EQ(common::TrimText(r.SPECSYMB.view()), "55");
  EXPECT_EQ(common::TrimText(r.SUBJPLATBY.view()), "Dodavatel");
}

}  // namespace
}  // namespace orb::bank::test
