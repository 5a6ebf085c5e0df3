// Filling a document from the invoice the payment matcher found: a home
// header paying an invoice with its advance moves both numbers into line 1,
// a currency document leaves its amounts to the rate, and a line refuses a
// foreign-currency invoice.
#include "ledger/core/document_payments.h"
#include "ledger/core/document_save.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/documents_fixture.h"

#include <algorithm>
#include <utility>

namespace orb::ledger::test {
namespace {

TPaymentMatch Match(uint8_t kind, double toPay, double rate = 0) {
  TPaymentMatch m;
  m.kind = kind;
  m.variableSymbol = "2024007";
  m.invoiceNumber = "2024007";
  m.account = "311000";
  m.toPay = toPay;
  m.rate = rate;
  m.currencyAmount = rate != 0 ? 40.0 : 0.0;
  m.partnerName = "Odberatel";
  return m;
}

class DocumentPaymentFillTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    ResetDocumentInvoices();
    OpenAccountLinks();
    TAccountLink r{};
    r.TYP_SUAU = 0;
    r.SUAU = "221100";
    r.KODMENY = "EUR";
    NormalizeAccountLink(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GetAccountLinks().File, reinterpret_cast<uint8_t*>(&r)));
  }
  void TearDown() override {
    ResetDocumentInvoices();
    TDocumentsTest::TearDown();
  }
};

TEST_F(DocumentPaymentFillTest, HeaderWithAnAdvanceAndACurrencyDocument) {
  TAccountingDocumentHeader h = Header(1, "1", 0, 0, 0);
  h.ZAKL_DPH_5 = 10.0;
  h.DATUSKUTZP = h.DATVYST;
  TDocumentLines lines{};
  lines[3].CASTKA = 5.0;
  TPaymentMatch m = Match(2, 500.0);
  m.advanceNumber = "2024001";
  FillHeaderFromMatch(h, lines, m);
  EXPECT_DOUBLE_EQ(double(h.KC_MADATI), 500.0);
  EXPECT_DOUBLE_EQ(double(lines[0].CASTKA), 500.0);
  EXPECT_DOUBLE_EQ(double(lines[3].CASTKA), 0.0);  // the other lines are cleared
  EXPECT_EQ(Text(lines[0].RCISLOFA), "   2024007");
  EXPECT_EQ(Text(lines[0].RCISLOFAZA), "   2024001");
  EXPECT_EQ(Text(lines[0].RVARSYMBOL), "   2024007");
  EXPECT_TRUE(common::IsBlankOrZero(h.CISLOFA.view()));
  EXPECT_TRUE(common::IsBlankOrZero(h.CISLOFAZAL.view()));
  EXPECT_EQ(h.DRUHFAKTURY, 2);
  EXPECT_EQ(h.DATUSKUTZP, 0);  // no VAT data in a payment
  EXPECT_DOUBLE_EQ(double(h.ZAKL_DPH_5), 0.0);
  EXPECT_EQ(common::TrimText(h.JMENO.view()), "Odberatel");  // no invoice book: the matcher's name

  // A currency document: the amounts wait for the rate; the invoice's
  // currency amount of a received invoice is negated.
  TAccountingDocumentHeader f = Header(2, "2", 0, 0, 0);
  f.SUAUR = "221100";
  FillHeaderFromMatch(f, lines, Match(1, -1000.0, 25.0));
  EXPECT_EQ(f.CIZIMENA, 1);
  EXPECT_DOUBLE_EQ(double(f.KC_DAL), 0.0);
  EXPECT_DOUBLE_EQ(double(f.KURZMENY1), 25.0);
  EXPECT_DOUBLE_EQ(double(f.HODNMENY1), -40.0);
}

TEST_F(DocumentPaymentFillTest, LineRefusesAForeignInvoiceAndTakesAHomeOne) {
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> w(WarningHook, [&](std::string_view t) { warnings.emplace_back(t); });
  TAccountingDocumentLine l{};
  l.TEXTRADKU = "kept";
  EXPECT_FALSE(FillLineFromMatch(l, Match(1, -300.0, 25.0)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Číslo faktury v řádku dokladu lze použít pouze pro tuzemské doklady."_kam));
  EXPECT_EQ(Text(l.TEXTRADKU).substr(0, 4), "kept");

  ASSERT_TRUE(FillLineFromMatch(l, Match(1, -300.0)));
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 300.0);
  EXPECT_EQ(l.RDRUHFAKTURY, 1);
  EXPECT_EQ(Text(l.SUAUS), "311000");
  EXPECT_EQ(common::TrimText(l.TEXTRADKU.view()), "Odberatel");

  // The paid amount of a header: the home side, or the paid currency
  // amount at the invoice's rate.
  TAccountingDocumentHeader h = Header(1, "1", 0, 1000.0, 0);
  h.DRUHFAKTURY = 1;
  EXPECT_DOUBLE_EQ(HeaderPaidAmount(h), 1000.0);
  h.KURZMENY1 = 25.0;
  h.HODNMENY2 = 40.0;
  h.KC_DAL = 990.0;
  EXPECT_DOUBLE_EQ(HeaderPaidAmount(h), 1000.0);
}

// With the mikrosaldo kept, saving adds the entries of the paying line and
// of the header (line 0) to the mikrosaldo file and refreshes the invoice;
// deleting removes them.
TEST_F(DocumentPaymentFillTest, MikrosaldoEntriesAreAddedOnSaveAndRemovedOnDelete) {
  const shell::TInstallationRecord kept = shell::InstallationRecord();
  shell::InstallationRecord().InsMSaldo = 1;
  common::StringCacheState.loading = true;
  common::StoreCachedString(21, "311???");
  common::StringCacheState.loading = false;
  ResetMicroSaldoState();
  OpenMicroSaldoFile();
  std::vector<std::string> calls;
  // The saldokonto's builder in small: the entry of line n on the invoice's
  // account, its kind of invoice as the amount.
  MakeMicroSaldoFromDocumentLine.Set([](const uint8_t* header, const uint8_t* line, int n, uint8_t* record) {
    TMicroSaldoRecord r;
    InitMicroSaldoRecord(r);
    r.DRUH = mskSaldo;
    r.TYP = 'U';
    r.SuAu.Assign("311000");
    r.FAKTURA.Assign("2024007");
    r.KLIC.Assign(AsDocumentHeader(header).CISLOVETY.view());
    r.RADEK = n;
    r.MD = double(AsDocumentLine(line).RDRUHFAKTURY);
    std::memcpy(record, MicroSaldoBytes(r), sizeof r);
    return true;
  });
  DocumentInvoices.RefreshInvoiceBalance.Set([&](std::string_view account, std::string_view number) {
    calls.push_back("refresh " + common::TrimText(account) + " " + common::TrimText(number) + " " +
                    std::to_string(MicroSaldoRecordCount()));
    return true;
  });
  OpenPair();
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Lines = new TDocumentLines{};
  w.Header = Header(0, "1", 500.0, 0, 0);
  FillHeaderFromMatch(w.Header, *w.Lines, Match(2, 500.0));
  (*w.Lines)[0].RDRUHFAKTURY = 2;
  (*w.Lines)[0].RCISLOFA = "   2024007";
  ASSERT_TRUE(WriteDocument(w, 1, false));
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh 311000 2024007 1", "refresh 311000 2024007 2"}));
  const std::vector<TMicroSaldoRecord> entries =
      MicroSaldoEntriesOfInvoice("2024007", "311000", MicroSaldo().File, 10);
  ASSERT_EQ(entries.size(), 2u);
  std::vector<std::pair<int32_t, double>> lines;
  for (const TMicroSaldoRecord& e : entries) lines.emplace_back(e.RADEK.Get(), double(e.MD));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::pair<int32_t, double>>{{0, 0.0}, {1, 2.0}}));
  calls.clear();
  TAccountingDocumentHeader stored = Headers().at(0);
  int32_t number = 0;
  ASSERT_TRUE(recfile::ReadRecordByKeyRef(w.HeaderFile, Bytes(stored), 3, number));
  ASSERT_TRUE(DeleteAccountingDocument(w.HeaderFile, Bytes(stored), number));
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh 311000 2024007 1", "refresh 311000 2024007 0"}));
  EXPECT_EQ(MicroSaldoRecordCount(), 0);
  EXPECT_TRUE(Headers().empty());
  CloseMicroSaldoFile();
  ResetSaldoServices();
  shell::InstallationRecord() = kept;
}

}  // namespace
}  // namespace orb::ledger::test
