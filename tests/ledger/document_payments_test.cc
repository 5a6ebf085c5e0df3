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
#include <functional>
#include <string>
#include <vector>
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
  // The mikrosaldo kept, its file open and the pair of document files open;
  // the saldokonto's builder in small makes the entry of line n on the
  // account 311000 for the invoice invoiceOf names, the line's kind of
  // invoice as its amount; each refresh of a balance is noted in calls with
  // the count of entries at that moment.
  void StartMicroSaldo(
      std::function<std::string(const TAccountingDocumentHeader&, const TAccountingDocumentLine&)> invoiceOf) {
    kept = shell::InstallationRecord();
    shell::InstallationRecord().InsMSaldo = 1;
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???");
    common::StringCacheState.loading = false;
    ResetMicroSaldoState();
    OpenMicroSaldoFile();
    MakeMicroSaldoFromDocumentLine.Set([invoiceOf](const uint8_t* header, const uint8_t* line, int n, uint8_t* record) {
      TMicroSaldoRecord r;
      InitMicroSaldoRecord(r);
      r.DRUH = mskSaldo;
      r.TYP = 'U';
      r.SuAu.Assign("311000");
      r.FAKTURA.Assign(invoiceOf(AsDocumentHeader(header), AsDocumentLine(line)));
      r.KLIC.Assign(AsDocumentHeader(header).CISLOVETY.view());
      r.RADEK = n;
      r.MD = double(AsDocumentLine(line).RDRUHFAKTURY);
      NormalizeMicroSaldoRecord(r);
      std::memcpy(record, MicroSaldoBytes(r), sizeof r);
      return true;
    });
    DocumentInvoices.RefreshInvoiceBalance.Set([this](std::string_view account, std::string_view number) {
      calls.push_back("refresh " + common::TrimText(account) + " " + common::TrimText(number) + " " +
                      std::to_string(MicroSaldoRecordCount()));
      return true;
    });
    OpenPair();
  }
  void EndMicroSaldo() {
    CloseMicroSaldoFile();
    ResetSaldoServices();
    shell::InstallationRecord() = kept;
  }
  shell::TInstallationRecord kept;
  std::vector<std::string> calls;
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
  // Valued to the hundredth, half up: 40.05 x 25.137 = 1006.73685 and
  // 33.33 x 24.615 = 820.41795 (Python's decimal).
  h.HODNMENY2 = 40.05;
  h.KURZMENY1 = 25.137;
  EXPECT_DOUBLE_EQ(HeaderPaidAmount(h), 1006.74);
  h.HODNMENY2 = 33.33;
  h.KURZMENY1 = 24.615;
  EXPECT_DOUBLE_EQ(HeaderPaidAmount(h), 820.42);
}

// With the mikrosaldo kept, saving adds the entries of the paying line and
// of the header (line 0) to the mikrosaldo file and refreshes the invoice;
// deleting removes them.
TEST_F(DocumentPaymentFillTest, MikrosaldoEntriesAreAddedOnSaveAndRemovedOnDelete) {
  // The saldokonto's builder in small: the entry of line n on the invoice's
  // account, its kind of invoice as the amount.
  StartMicroSaldo([](const TAccountingDocumentHeader&, const TAccountingDocumentLine&) { return "2024007"; });
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Lines = new TDocumentLines{};
  w.Header = Header(0, "1", 500.0, 0, 0);
  FillHeaderFromMatch(w.Header, *w.Lines, Match(2, 500.0));
  (*w.Lines)[0].RDRUHFAKTURY = 2;
  (*w.Lines)[0].RCISLOFA = "   2024007";
  ASSERT_TRUE(WriteDocument(w, 1, false));
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh 311000 2024007 1", "refresh 311000 2024007 2"}));
  const std::vector<TMicroSaldoRecord> entries = MicroSaldoEntriesOfInvoice("2024007", "311000", MicroSaldo().File, 10);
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
  EndMicroSaldo();
}

// A line paying an invoice together with its advance writes the advance's
// own entry: built for the advance invoice, of type "p" with the text
// "Úhrada zálohy:" and the advance's number, its balance refreshed; the
// delete takes both entries back.
TEST_F(DocumentPaymentFillTest, AnAdvancePaidWithTheInvoiceGetsItsOwnMikrosaldoEntry) {
  StartMicroSaldo([](const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l) {
    return common::TrimText(l.RCISLOFA.view()).empty() ? h.CISLOFA.str() : l.RCISLOFA.str();
  });
  TDocumentWorkArea& w = DocumentWorkArea();
  w.Lines = new TDocumentLines{};
  w.Header = Header(0, "1", 500.0, 0, 0);
  TPaymentMatch m = Match(2, 500.0);
  m.advanceNumber = "2024001";
  FillHeaderFromMatch(w.Header, *w.Lines, m);
  ASSERT_TRUE(WriteDocument(w, 1, false));
  // Line 1's entry, then its advance's (the header's own entry follows).
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
            (std::vector<std::string>{"refresh 311000 2024007 1", "refresh 311000 2024001 2"}));
  const std::vector<TMicroSaldoRecord> advance = MicroSaldoEntriesOfInvoice("2024001", "311000", MicroSaldo().File, 10);
  ASSERT_EQ(advance.size(), 1u);
  EXPECT_EQ(advance[0].TYP, 'p');
  EXPECT_EQ(common::TrimText(advance[0].TEXT.view()), std::string("Úhrada zálohy:2024001"_kam));
  EXPECT_EQ(advance[0].RADEK.Get(), 1);
  EXPECT_EQ(MicroSaldoEntriesOfInvoice("2024007", "311000", MicroSaldo().File, 10).size(), 1u);
  calls.clear();
  TAccountingDocumentHeader stored = Headers().at(0);
  int32_t number = 0;
  ASSERT_TRUE(recfile::ReadRecordByKeyRef(w.HeaderFile, Bytes(stored), 3, number));
  ASSERT_TRUE(DeleteAccountingDocument(w.HeaderFile, Bytes(stored), number));
  EXPECT_EQ(MicroSaldoRecordCount(), 0);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "refresh 311000 2024001 0"), calls.end())
      << ::testing::PrintToString(calls);
  EndMicroSaldo();
}

}  // namespace
}  // namespace orb::ledger::test
