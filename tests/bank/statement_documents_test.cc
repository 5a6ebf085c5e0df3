// The statement editor's reach into the accounting documents and the
// posting codes: the posting key of a profit-and-loss line, the new
// document's pre-fill from a line, the posting code made from a line.
#include "bank/screens/statement_documents.h"

#include "bank/core/posting_codes.h"
#include "ledger/screens/document_editor.h"
#include "statement_fixture.h"
#include "common/group_totals.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyEsc;

class StatementDocumentsTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    common::StringCacheState.loading = true;
    common::StoreCachedString(11, "5?????");
    common::StringCacheState.loading = false;
  }
  void TearDown() override {
    common::ResetStringCache();
    shell::InstallationRecord().PovinyStred = 0;
    TStatementTest::TearDown();
  }
  static TBankPaymentItem CostLine() {
    TBankPaymentItem i;
    i.Side = 1;
    i.VariableSymbol = "880011";
    i.InvoiceNumber = "0";
    i.Account = "548000";
    i.PaymentDate = common::DMYToDate(14, 3, 2024);
    i.Amount = -150.0;
    i.SecondAmount = -6.0;
    i.Text = "Poplatek za vedení";
    i.CostCentre = "12";
    NormalizePaymentItem(i);
    return i;
  }
};

TEST_F(StatementDocumentsTest, AProfitAndLossLineAsksItsMandatoryDimensions) {
  TBankDocumentHeader& h = GetBankContext().Header;
  h.SUAU = "221000";
  // Without a mandatory dimension nothing is asked.
  TBankPaymentItem item = CostLine();
  EXPECT_TRUE(EditLinePostingKey(item, h, false));
  shell::InstallationRecord().PovinyStred = 1;
  // Not a profit-and-loss account: nothing asked either.
  TBankPaymentItem supplier = CostLine();
  supplier.Account = "321000";
  EXPECT_TRUE(EditLinePostingKey(supplier, h, false));
  EXPECT_EQ(Keys().Pending(), 0u);
  // Cancelled: the line keeps what it has and is refused.
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(EditLinePostingKey(item, h, false));
  EXPECT_EQ(item.CostCentre, CostLine().CostCentre);
  // Confirmed: the key pre-filled from the line comes back normalised.
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditLinePostingKey(item, h, false));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(item.CostCentre, "   12");
  EXPECT_EQ(item.Performance, "   0");
  // An existing line asks the parts even when none is mandatory.
  shell::InstallationRecord().PovinyStred = 0;
  Keys().Key(KeyF(2));
  EXPECT_TRUE(EditLinePostingKey(item, h, false));
  EXPECT_EQ(Keys().Pending(), 1u) << "nothing asked for a new line";
  EXPECT_TRUE(EditLinePostingKey(item, h, true));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(item.CostCentre, "   12");
}

TEST_F(StatementDocumentsTest, TheNewDocumentOfALineIsFilledFromTheStatement) {
  TBankDocumentHeader h{};
  h.DOKLAD = "    17";
  h.DATZUST = common::DMYToDate(15, 3, 2024);
  ledger::TDocumentWorkArea w;
  ledger::TDocumentLines lines{};
  w.Lines = &lines;
  TBankPaymentItem item = CostLine();
  item.Account = "311000";
  item.InvoiceNumber = "2024007";
  FillDocumentFromBankLine(w, h, item);
  EXPECT_EQ(w.Header.DOKLAD.str(), "    17");
  EXPECT_EQ(int32_t(w.Header.DATVYST), common::DMYToDate(15, 3, 2024));
  EXPECT_EQ(w.Header.CISLOFA.str(), "   2024007");
  EXPECT_EQ(int32_t(w.Header.DATSPLAT), common::DMYToDate(14, 3, 2024));
  EXPECT_EQ(common::TrimText(w.Header.TEXTPLATBY.view()), "Banka");
  EXPECT_EQ(w.Header.SUAUR.str(), "311000");
  // Side 1 (paid out) goes to DAL, positive.
  EXPECT_DOUBLE_EQ(double(w.Header.KC_DAL), 150.0);
  EXPECT_DOUBLE_EQ(double(w.Header.KC_MADATI), 0.0);
  EXPECT_EQ(common::TrimText(lines[0].TEXTRADKU.view()), "Poplatek za vedení");
  // A foreign statement's line gives its home-currency (second) amount;
  // side 0 goes to MD.
  h.CIZIMENA = 1;
  item.Side = 0;
  item.Amount = 6.0;
  item.SecondAmount = 150.0;
  FillDocumentFromBankLine(w, h, item);
  EXPECT_DOUBLE_EQ(double(w.Header.KC_MADATI), 150.0);
  EXPECT_DOUBLE_EQ(double(w.Header.KC_DAL), 0.0);
}

TEST_F(StatementDocumentsTest, ALineOfAnImportedStatementBecomesANewPostingCode) {
  Keys().Key(KeyF(2));  // the prepared form saved as it is
  EXPECT_EQ(SaveLinePostingPattern(CostLine()), 0);
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  EXPECT_FALSE(IsBankPostingCodeFileOpen());
  OpenBankPostingCodeFile();
  const std::vector<TBankPostingCodeRecord> codes = InKeyOrder<TBankPostingCodeRecord>(PostingCodes().File, 1);
  CloseBankPostingCodeFile();
  ASSERT_EQ(codes.size(), 1u);
  const TBankPostingCodeRecord& c = codes[0];
  EXPECT_EQ(common::TrimText(c.Nazev.view()), "Poplatek za vedení");
  EXPECT_EQ(common::TrimText(c.TextUhrady.view()), "Poplatek za vedení");
  EXPECT_EQ(common::TrimText(c.VarSymbol.view()), "880011");
  EXPECT_EQ(c.SuAu.str(), "548000");
  EXPECT_DOUBLE_EQ(double(c.Castka), -150.0);
}

}  // namespace
}  // namespace orb::bank::test
