// The month's books of a fresh unit through the real program, headless:
// the program's start-up with every module of orb_32, a VAT payer in period
// 03-24 with an empty saldokonto opening state; a received invoice of
// 1 210.00 (base 1 000.00 at the basic rate, VAT 210.00), the bank
// statement that pays it, a cash document with VAT and an accounting
// document, each stored in its module's files; then command 314 through the
// dispatcher. The month's linking file holds the postings of the four
// sources, the general ledger their month turnovers (written down from the
// pair tables: each line's amount on the line's account and on the
// document's account on the other side), and the saldokonto the invoice
// with its payment, settled. A second run gives the same ledger.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "apps/month_books_util.h"
#include "apps/program_fixture.h"
#include "records/ledger/general_ledger.h"
#include "bank/core/bank_documents.h"
#include "bank/screens/bank_module.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "records/receivables/saldo_files.h"
#include "records/receivables/saldo_record.h"
#include "shell/main/menu_tree.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb {
namespace {

using ::testing::ElementsAre;
using testing::LiveRecords;
using testing::ProcessMonth;
using testing::RecordMessages;
using testing::StartVatPayerMonth;
using testing::StoreBankStatement;
using testing::StoreDocuments;
using testing::StoreReceivedInvoice;

long long Cents(double x) { return std::llround(x * 100); }

// Account → month turnovers "MD/DAL" in hundredths, level 1 of the ledger.
std::map<std::string, std::string> MonthTurnovers() {
  std::map<std::string, std::string> out;
  EXPECT_TRUE(ledger::OpenGeneralLedger());
  for (const ledger::TLedgerRecord& r : LiveRecords<ledger::TLedgerRecord>(ledger::GeneralLedger().File)) {
    if (r.TYPMATSOUB != 1 || (double(r.MO_MADATI) == 0 && double(r.MO_DAL) == 0)) continue;
    out[common::TrimText(r.PS_UCET.view())] =
        std::to_string(Cents(r.MO_MADATI)) + "/" + std::to_string(Cents(r.MO_DAL));
  }
  ledger::CloseGeneralLedger();
  return out;
}

class MonthlyBooksTest : public testing::TProgramTest {
 protected:
  // The main menu that each command's end built again, which the main loop
  // (not run here) frees.
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
};

TEST_F(MonthlyBooksTest, TheMonthsRunPostsEverySourceIntoTheGeneralLedger) {
  bool ran = false;
  std::set<char> sources;
  std::map<std::string, std::string> first, second;
  std::vector<std::string> invoiceEntries;
  long long invoiceBalance = -1;
  std::string messages;
  int runsFinished = 0;
  bool errorMark = true;
  const int code = Run([&] {
    ran = true;
    StartVatPayerMonth();
    StoreReceivedInvoice();
    StoreBankStatement();
    StoreDocuments();
    RecordMessages(messages);  // the boxes and questions of the run, shown on a failure

    auto process = [&] { ProcessMonth(con, runsFinished); };
    process();
    first = MonthTurnovers();
    platform::TDosError e{};
    errorMark = platform::FileExists(shell::GetPeriodErrorsName(), e);

    // The month's linking file: the type letters of its postings.
    recfile::PRecordFile link = nullptr;
    ASSERT_TRUE(ledger::OpenLinkFile(link, ledger::lfPeriod));
    for (const ledger::TLinkRecord& r : LiveRecords<ledger::TLinkRecord>(link)) sources.insert(r.TYP[0]);
    ledger::CloseLinkFile(link);

    // The saldokonto of the period: the invoice's entries on 321000.
    ASSERT_TRUE(receivables::OpenSaldo());
    invoiceBalance = 0;
    for (const receivables::TSaldoRecord& s : LiveRecords<receivables::TSaldoRecord>(receivables::SaldoFiles().File)) {
      if (common::TrimText(s.SuAu.view()) != "321000" || common::TrimText(s.FAKT.view()) != "2024001") continue;
      invoiceEntries.push_back(std::string(1, s.TYP) + " " + std::to_string(Cents(s.MD)) + "/" +
                               std::to_string(Cents(s.DAL)));
      invoiceBalance += Cents(s.MD) - Cents(s.DAL);
    }
    receivables::CloseSaldo();

    process();
    second = MonthTurnovers();
  });
  EXPECT_EQ(code, 0) << messages;
  ASSERT_TRUE(ran);
  EXPECT_EQ(runsFinished, 2) << messages;
  EXPECT_FALSE(errorMark) << "the run found errors";
  // The letters of a fresh installation: D received invoices, B bank,
  // P cash, U accounting documents.
  EXPECT_THAT(sources, ElementsAre('B', 'D', 'P', 'U'));
  const std::map<std::string, std::string> want = {
      {"211000", "0/60500"},        // cash paid out
      {"221000", "300000/121000"},  // the accounting document in, the invoice paid out
      {"321000", "121000/121000"},  // the invoice and its payment
      {"343000", "31500/0"},        // VAT of the invoice and of the cash document
      {"501000", "150000/0"},       // the invoice's base and the cash document's purchase
      {"602000", "0/300000"},       // the accounting document's revenue
  };
  EXPECT_EQ(first, want);
  EXPECT_EQ(second, want);
  // The invoice's charge (its lines together) and its payment, settled.
  EXPECT_THAT(invoiceEntries, ::testing::UnorderedElementsAre("D 0/121000", "B 121000/0"));
  EXPECT_EQ(invoiceBalance, 0);
}

}  // namespace
}  // namespace orb
