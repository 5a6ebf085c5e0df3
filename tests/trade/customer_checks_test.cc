// The customer checks of a trade document's entry: the credit limit, the
// overdue debts, the delivery notes against the issued invoices, the trade
// ban and the exclusion.
#include <gtest/gtest.h>

#include "document_entry_fixture.h"

namespace orb::trade {
namespace {

using namespace platform;

class TCustomerCheckTest : public TDocumentEntryTest {
 protected:
  // The customer with the credit check on, IČ 12345678, limit 10 000.
  static partners::TCustomerRecord Customer(double limit) {
    partners::TCustomerRecord c{};
    c.NazOdbe1 = "Alfa s.r.o.";
    c.IcoOdber = "12345678";
    c.LimitOn = 1;
    c.LimitFaktu = limit;
    return c;
  }
  void AddInvoice(recfile::TRecordFile* f, std::string_view number, double total, double paid,
                  std::string_view ico = "12345678") {
    TTradeDocumentHeader h = Invoice(number, total, paid);
    h.ICOODBER = ico;
    NormalizeTradeDocumentHeader(h);
    codelists::test::AddTo(f, h);
  }
  std::string Warning() const { return warnings.empty() ? std::string() : warnings.back(); }
};

TEST_F(TCustomerCheckTest, CreditLimitCases) {
  recfile::TRecordFile* f = OpenPair();
  AddInvoice(f, "1", 5000.0, 0.0);
  AddInvoice(f, "2", 6000.0, 2000.0);  // 4000 remaining
  AddInvoice(f, "3", 100.0, 300.0);    // overpaid: not counted
  AddInvoice(f, "4", 7000.0, 0.0, "87654321");
  common::SetWorkingDate(test::D(1, 3, 2024));  // nothing overdue
  answer = false;                               // no list of the unpaid invoices

  struct TCase {
    const char* what;
    double limit, document;
    bool stop;
    const char* text;
  };
  const TCase cases[] = {
      {"unpaid 9 000 and 1 500 over 10 000", 10000.0, 1500.0, true, "Nad limit    : 500.00 Kč."},
      {"unpaid 9 000 and 1 000 reach the limit", 10000.0, 1000.0, false, ""},
      {"a zero limit stops every document", 0.0, 1.0, true, "Nelze poskytovat plnění na fakturu nebo dodací list."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    EXPECT_EQ(CheckCustomerCreditLimit(Customer(c.limit), 0, c.document), c.stop);
    EXPECT_EQ(LastUnpaidInvoiceScan().Count, 2);
    EXPECT_DOUBLE_EQ(LastUnpaidInvoiceScan().Unpaid, 9000.0);
    if (c.stop) {
      EXPECT_NE(Warning().find(c.text), std::string::npos) << Warning();
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
  // The exceeded limit with its figures, and the offer of the list.
  warnings.clear();
  questions.clear();
  CheckCustomerCreditLimit(Customer(10000.0), 0, 1500.0);
  EXPECT_EQ(Warning(),
            "Překročení limitu\nOdběratel    : Alfa s.r.o.\nLimit úvěru  : 10,000.00 Kč.\n\nNeuhrazeno   : 2 "
            "faktur(y).\nDluží celkem : 9,000.00 Kč.\n\nTento doklad : 1,500.00 Kč.\n\nNad limit    : 500.00 Kč.");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Chcete vidět seznam neuhrazených faktur?"), std::string::npos);

  // Orders the firm issues are not checked.
  warnings.clear();
  EXPECT_FALSE(CheckCustomerCreditLimit(Customer(0.0), 19, 1.0));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TCustomerCheckTest, OverdueDebtsAgainstTheThreshold) {
  recfile::TRecordFile* f = OpenPair();
  AddInvoice(f, "1", 5000.0, 0.0);  // due 15.03.2024
  common::SetWorkingDate(test::D(1, 4, 2024));
  partners::TCustomerRecord c = Customer(100000.0);
  auto& ins = shell::InstallationRecord();
  ins.OverdueTotal = 0.0;
  EXPECT_FALSE(CheckCustomerCreditLimit(c, 0, 10.0));
  EXPECT_DOUBLE_EQ(LastUnpaidInvoiceScan().Overdue, 5000.0);
  EXPECT_TRUE(warnings.empty());
  ins.OverdueTotal = 4000.0;
  ScriptAnswers({false});
  WarningQuestionHook.Reset();
  EXPECT_TRUE(CheckCustomerCreditLimit(c, 0, 10.0));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Po splatnosti : 5,000.00 Kč."), std::string::npos);
  ins.OverdueTotal = 5000.0;  // not above it
  EXPECT_FALSE(CheckCustomerCreditLimit(c, 0, 10.0));
}

TEST_F(TCustomerCheckTest, ADeliveryNoteIsCheckedAgainstTheIssuedInvoices) {
  // The issued invoices in FAKTURYH of the unit; the current pair is the
  // delivery notes, with a large unpaid note of the same customer.
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  AddInvoice(CurrentTradeFiles().Header, "1", 9000.0, 0.0);
  CloseIssuedInvoiceFiles();
  recfile::TRecordFile* notes = nullptr;
  OpenIssuedInvoiceFiles(dir.path() + "/DODLISTH", dir.path() + "/DODLISTR");
  notes = CurrentTradeFiles().Header;
  AddInvoice(notes, "7", 50000.0, 0.0);
  common::SetWorkingDate(test::D(1, 3, 2024));
  answer = false;
  EXPECT_TRUE(CheckCustomerCreditLimit(Customer(10000.0), 11, 1500.0));
  EXPECT_EQ(LastUnpaidInvoiceScan().Count, 1);
  EXPECT_DOUBLE_EQ(LastUnpaidInvoiceScan().Unpaid, 9000.0);
  EXPECT_EQ(CurrentTradeFiles().Header, notes);  // the current file is back
  EXPECT_FALSE(CheckCustomerCreditLimit(Customer(10000.0), 11, 1000.0));
}

TEST_F(TCustomerCheckTest, IssuedInvoicesThatCannotBeOpenedStopTheSave) {
  recfile::TRecordFile* notes = nullptr;
  OpenIssuedInvoiceFiles(dir.path() + "/DODLISTH", dir.path() + "/DODLISTR");
  notes = CurrentTradeFiles().Header;
  // Without an invoice file there is nothing unpaid, and no file is made.
  const std::string data = shell::NativePath(shell::GetFileName(kFileFakturyH) + ".DAT");
  EXPECT_FALSE(CheckCustomerCreditLimit(Customer(10000.0), 11, 1.0));
  EXPECT_FALSE(std::filesystem::exists(data));
  // Something that is no record file stands at the invoices' name.
  std::filesystem::create_directories(data);
  EXPECT_TRUE(CheckCustomerCreditLimit(Customer(10000.0), 11, 1.0));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Vystavené faktury"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("FAKTURYH.DAT"), std::string::npos) << warnings[0];
  EXPECT_EQ(LastUnpaidInvoiceScan().Count, 0);
  EXPECT_EQ(CurrentTradeFiles().Header, notes);
  EXPECT_TRUE(recfile::EngineStatus().ok);
}

TEST_F(TCustomerCheckTest, TradeBanAndExclusion) {
  partners::TCustomerRecord c = Customer(0.0);
  EXPECT_FALSE(CheckCustomerTradeBan(c));
  c.StopObch = 1;
  EXPECT_TRUE(CheckCustomerTradeBan(c));
  EXPECT_EQ(Warning(),
            "Zákaz poskytování plnění\nOdběratel   : Alfa s.r.o.\n\nTyp omezení : Zákaz obchodování\n\nTomuto "
            "odběrateli nelze poskytovat plnění.");
  c.StopEvid = 1;
  EXPECT_TRUE(CheckCustomerTradeBan(c));
  EXPECT_NE(Warning().find("Typ omezení : Odběratel vyřazen z evidence"), std::string::npos);
  // A customer without IČ gives no scan, only the partners' warning.
  warnings.clear();
  c.IcoOdber = "";
  EXPECT_FALSE(CheckCustomerCreditLimit(c, 0, 1.0));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Má nulové <IČ>"), std::string::npos);
}

}  // namespace
}  // namespace orb::trade
