#include "receivables/core/micro_saldo_update.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"

#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/document_currency.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/micro_saldo_fixture.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// A cash document (row 31, document 9 of 20.3.) of an amount on the DAL side.
ledger::TAccountingDocumentHeader CashDocument(double dal) {
  ledger::TAccountingDocumentHeader row{};
  row.DOKLAD.Assign("9");
  row.CISLOVETY.Assign("    31");
  row.DATVYST = Day(20, 3);
  row.SUAUR.Assign("211000");
  row.KC_DAL = dal;
  row.TEXTPLATBY.Assign("pokladna");
  return row;
}

TEST_F(TMicroSaldoUpdateTest, UpdateAppliesTheKeyThreeRule) {
  struct TCase {
    const char* name;
    bool stored;  // an entry of the source exists already (MD 100)
    uint8_t action;
    const char* oldSuau;
    const char* newSuau;
    double newMd;
    uint8_t expected;  // LastMicroSaldoAction
    size_t count;      // entries afterwards
    double md;         // MD of the entry left (when one is left)
  };
  const TCase cases[] = {
      {"insert", false, kMsInsert, "311000", "311000", 100, kMsInsert, 1, 100},
      {"insert over an existing entry updates it", true, kMsInsert, "311000", "311000", 150, kMsUpdate, 1, 150},
      {"insert outside set 21", false, kMsInsert, "311000", "501000", 100, kMsNone, 0, 0},
      {"update leaving set 21 deletes", true, kMsUpdate, "311000", "501000", 100, kMsDelete, 0, 0},
      {"update moving into set 21 inserts", false, kMsUpdate, "501000", "311000", 80, kMsInsert, 1, 80},
      {"update outside set 21 on both sides", false, kMsUpdate, "501000", "502000", 80, kMsNone, 0, 0},
      {"update without a stored entry inserts", false, kMsUpdate, "311000", "311000", 70, kMsInsert, 1, 70},
      {"update of identical bytes writes nothing", true, kMsUpdate, "311000", "311000", 100, kMsNone, 1, 100},
      {"delete", true, kMsDelete, "311000", "311000", 0, kMsDelete, 0, 0},
      {"delete without a stored entry", false, kMsDelete, "311000", "311000", 0, kMsNone, 0, 0},
      {"action 0", true, kMsNone, "311000", "311000", 500, kMsNone, 1, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ledger::CloseMicroSaldoFile();
    platform::TDosError err = platform::deNone;
    platform::DeleteFile(ledger::GetMikrosaldoFileName() + ".DAT");
    platform::DeleteFile(ledger::GetMikrosaldoFileName() + ".IDX");
    (void)err;
    AddEntries({});
    if (c.stored) AddEntries({Ms("2024001", "311000", 'B', 100, 0, "55")});
    ASSERT_EQ(Entries().size(), c.stored ? 1u : 0u);
    TMicroSaldoRecord old = Ms("2024001", c.oldSuau, 'B', 100, 0, "55");
    TMicroSaldoRecord now = Ms("2024001", c.newSuau, 'B', c.newMd, 0, "55");
    UpdateMicroSaldo(c.action, old, now);
    EXPECT_EQ(LastMicroSaldoAction(), c.expected);
    const std::vector<TMicroSaldoRecord> left = Entries();
    ASSERT_EQ(left.size(), c.count);
    if (c.count == 1) {
      EXPECT_DOUBLE_EQ(double(left[0].MD), c.md);
    }
  }
}

TEST_F(TMicroSaldoUpdateTest, NothingHappensWhileTheFileIsNotOpen) {
  LastMicroSaldoAction() = kMsUpdate;
  TMicroSaldoRecord old = Ms("1", "311000", 'B', 1, 0), now = old;
  UpdateMicroSaldo(kMsInsert, old, now);
  EXPECT_EQ(LastMicroSaldoAction(), kMsUpdate);
  bank::TBankDocumentHeader h{};
  bank::TBankDocumentLine l{};
  EXPECT_FALSE(MakeMicroSaldoFromBankLine(h, l, 1, now));
}

TEST_F(TMicroSaldoUpdateTest, BuildersOfTheSources) {
  ledger::OpenMicroSaldoFile();
  TMicroSaldoRecord r;

  // Received invoices: the line books against RCISLOFA, else the credit
  // note's STORNOFA, else the invoice itself.
  invoices::TReceivedInvoiceHeader h = ReceivedInvoice("2024001", "321000", 1210);
  invoices::NormalizeReceivedInvoiceHeader(h);
  struct TLineCase {
    const char* storno;
    const char* refersTo;
    const char* invoice;
  } lineCases[] = {{"", "", "   2024001"}, {"2023099", "", "   2023099"}, {"2023099", "2023050", "   2023050"}};
  for (const TLineCase& c : lineCases) {
    SCOPED_TRACE(c.invoice);
    h.STORNOFA.Assign(c.storno);
    const invoices::TReceivedInvoiceLine l = ReceivedLine("2024001", 1, "321000", 200, c.refersTo);
    MakeMicroSaldoFromReceivedInvoice(h, &l, 1, r);
    EXPECT_EQ(r.FAKTURA.str(), c.invoice);
    EXPECT_EQ(r.KLIC.str(), "   2024001");
    EXPECT_DOUBLE_EQ(double(r.MD), 200);
    EXPECT_EQ(r.TEXT.str().substr(0, 8), "material");
    EXPECT_EQ(r.RADEK.Get(), 1);
  }
  h.STORNOFA.Assign("");
  MakeMicroSaldoFromReceivedInvoice(h, nullptr, 0, r);
  EXPECT_EQ(r.TYP, 'D');
  EXPECT_EQ(r.DRUH.Get(), 0);
  EXPECT_DOUBLE_EQ(double(r.DAL), 1210);
  EXPECT_EQ(r.SuAu.str(), "321000");
  EXPECT_EQ(r.DATUM.Get(), Day(1, 3));
  const std::string key3 = ledger::MicroSaldoKey(r, 3);
  EXPECT_EQ(key3.size(), 25u);
  EXPECT_EQ(key3.substr(0, 13), std::string("D") + std::string(2, '\0') + "   2024001");

  // A debit bank line stored with a negative amount gives a positive MD.
  bank::TBankDocumentHeader bh{};
  bh.DOKLAD.Assign("7");
  bh.DATZUST = Day(15, 3);
  bh.NAZEVUCTU.Assign(" Běžný "_kam);
  bh.NAZEVBANKY.Assign("Banka");
  bank::TBankDocumentLine bl{};
  bl.SUAU.Assign("321000");
  bl.FAKTURA.Assign("2024001");
  bl.DATUHRADY = Day(16, 3);
  bl.CASTKA = -500.00;
  bl.STRANA = 1;
  ASSERT_TRUE(MakeMicroSaldoFromBankLine(bh, bl, 2, r));
  EXPECT_DOUBLE_EQ(double(r.MD), 500.00);
  EXPECT_DOUBLE_EQ(double(r.DAL), 0);
  EXPECT_EQ(r.TYP, 'B');
  EXPECT_EQ(r.KLIC.str(), "         7");
  EXPECT_EQ(r.OBDOBI.str(), "03-24");
  EXPECT_EQ(common::TrimText(r.TEXT.view()), std::string("Běžný Banka"_kam));
  bl.STRANA = 0;
  bl.CASTKA = 300;
  ASSERT_TRUE(MakeMicroSaldoFromBankLine(bh, bl, 2, r));
  EXPECT_DOUBLE_EQ(double(r.DAL), 300);

  // Only sub-row 1 of an accounting row takes the exchange difference (a
  // gain of 12.50 on a DAL row of a foreign invoice books on MD: EUR 40.00
  // of an invoice at 25, 1000.00, paid out at the document's 24.6875,
  // 987.50).
  ledger::TAccountingDocumentHeader row = CashDocument(1000);
  row.KURZMENY1 = 25.0;
  row.KURZMENY2 = 25.5;
  row.HODNMENY2 = 40.0;
  row.KURZMENY3 = 24.6875;
  row.MENADAL = 40.0;
  row.CISLOFA.Assign("2024001");
  ledger::TAccountingDocumentLine sub{};
  sub.SUAUS.Assign("321000");
  sub.CASTKA = 1000;
  ASSERT_TRUE(MakeMicroSaldoFromDocumentLine(row, &sub, 1, r));
  EXPECT_DOUBLE_EQ(double(r.MD), 1012.50);
  EXPECT_DOUBLE_EQ(double(r.DAL), 0);
  EXPECT_EQ(r.TYP, 'P');
  EXPECT_EQ(r.KLIC.str(), "        31");
  ASSERT_TRUE(MakeMicroSaldoFromDocumentLine(row, &sub, 2, r));
  EXPECT_DOUBLE_EQ(double(r.MD), 1000);
  row.SUAUR.Assign("395000");
  ASSERT_TRUE(MakeMicroSaldoFromDocumentLine(row, nullptr, 0, r));
  EXPECT_EQ(r.TYP, 'U');
  EXPECT_DOUBLE_EQ(double(r.DAL), 1000);
  EXPECT_EQ(r.SuAu.str(), "395000");
}

TEST_F(TMicroSaldoUpdateTest, ReceivedInvoiceSaveKeepsTheHistoryAndTheHeaderInStep) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000)}, {});
  ledger::OpenMicroSaldoFile();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  invoices::TReceivedInvoiceHeader h = ReceivedInvoice("2024001", "321000", 1000);
  invoices::NormalizeReceivedInvoiceHeader(h);
  invoices::UpdateReceivedInvoiceMicroSaldo(kMsInsert, nullptr, &h, nullptr, nullptr, 0);
  EXPECT_EQ(LastMicroSaldoAction(), kMsInsert);
  // A payment through the mikrosaldo's update, as the documents make it.
  TMicroSaldoRecord pay = Ms("2024001", "321000", 'U', 400, 0, "31", Day(12, 3));
  TMicroSaldoRecord none;
  ledger::ClearMicroSaldoRecord(none);
  ledger::UpdateMicroSaldo(kMsInsert, none, pay);
  ASSERT_EQ(LastMicroSaldoAction(), kMsInsert);
  ASSERT_TRUE(invoices::RefreshReceivedInvoicePayment("2024001", "321000"));
  invoices::CloseReceivedInvoiceFiles();
  const auto stored = ReceivedInvoices();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_DOUBLE_EQ(double(stored[0].SUMPREDPIS), 1000);
  EXPECT_DOUBLE_EQ(double(stored[0].SUM_UHRADA), 400);
  EXPECT_DOUBLE_EQ(double(stored[0].UHRADKCS), 400);
  const int32_t paidOn = stored[0].DATUHRAD;
  EXPECT_EQ(paidOn, Day(12, 3));
}

// The import of accounting documents: its files opened around it (and only
// those it opened closed again), and each imported line's payment written
// into the payment history, the header's own entry with line 1.
TEST_F(TMicroSaldoUpdateTest, AnImportedDocumentLineWritesItsPayments) {
  WriteReceivedInvoices({ReceivedInvoice("2024001", "321000", 1000)}, {});
  const shell::TInstallationRecord kept = shell::InstallationRecord();
  shell::InstallationRecord().InsMSaldo = 1;
  ASSERT_TRUE(OpenImportPaymentFiles());
  EXPECT_TRUE(ledger::IsMicroSaldoOpen());
  EXPECT_TRUE(invoices::AreReceivedInvoiceFilesOpen());
  const ledger::TAccountingDocumentHeader h = CashDocument(400);
  ledger::TAccountingDocumentLine l{};
  l.RADEKCISLO.Assign("    3101");
  l.SUAUS.Assign("321000");
  l.RDRUHFAKTURY = 1;
  l.RCISLOFA.Assign("   2024001");
  l.CASTKA = 400;
  ledger::TAccountingDocumentLine noNumber = l;
  noNumber.RADEKCISLO.Assign("    31  ");
  EXPECT_FALSE(RecordImportedDocumentPayments(reinterpret_cast<const uint8_t*>(&h),
                                              reinterpret_cast<const uint8_t*>(&noNumber)));
  EXPECT_TRUE(
      RecordImportedDocumentPayments(reinterpret_cast<const uint8_t*>(&h), reinterpret_cast<const uint8_t*>(&l)));
  const std::vector<TMicroSaldoRecord> entries = Entries();
  ASSERT_EQ(entries.size(), 1u) << "the header pays no invoice of its own (DRUHFAKTURY 0)";
  EXPECT_EQ(common::TrimText(entries[0].FAKTURA.view()), "2024001");
  EXPECT_EQ(int32_t(entries[0].RADEK), 1);
  EXPECT_DOUBLE_EQ(double(entries[0].MD), 400);
  CloseImportPaymentFiles();
  EXPECT_FALSE(ledger::IsMicroSaldoOpen());
  EXPECT_FALSE(invoices::AreReceivedInvoiceFilesOpen());
  // Files open before the import stay open after it.
  ledger::OpenMicroSaldoFile();
  ASSERT_TRUE(OpenImportPaymentFiles());
  CloseImportPaymentFiles();
  EXPECT_TRUE(ledger::IsMicroSaldoOpen());
  shell::InstallationRecord() = kept;
}

TEST_F(TMicroSaldoUpdateTest, ZeroingOfAPeriodsExchangeDifferences) {
  TMicroSaldoRecord other = Ms("2", "311000", 'R', 0, 5);
  other.OBDOBI.Assign("02-24");
  AddEntries({Ms("1", "311000", 'R', 3, 0), Ms("2", "311000", 'R', 0, 4), other, Ms("1", "311000", 'O', 100, 0)});
  bool stopped = false;
  ZeroMicroSaldoExchangeDifferences("03-24", stopped);
  const auto left = Entries();
  ASSERT_EQ(left.size(), 2u);
  for (const auto& r : left) EXPECT_TRUE(r.TYP == 'O' || r.OBDOBI.str() == "02-24") << r.TYP;
}

// The routine the start-up stores for a document sub-row: the documents'
// exchange record of the row (its side, kind and difference); a row that
// pays no foreign invoice (without the payment's rate) has none, though its
// amounts would give one.
TEST_F(TMicroSaldoUpdateTest, ADocumentSubRowTakesTheDocumentsExchangeRecord) {
  // EUR 40.00 of an invoice at 25 (1000.00) paid out, valued at the
  // document's 25.3125 (1012.50): a loss of 12.50.
  ledger::TAccountingDocumentHeader row{};
  row.KC_DAL = 1000;
  row.KURZMENY1 = 25.0;
  row.HODNMENY2 = 40.0;
  row.KURZMENY3 = 25.3125;
  row.MENADAL = 40.0;
  ledger::TAccountingDocumentLine sub{};
  const TMicroSaldoExchangeDifference none = DocumentLineMicroSaldoDifference(row, sub);
  EXPECT_EQ(none.Result, 0);
  EXPECT_DOUBLE_EQ(none.Amount, 0);
  row.KURZMENY2 = 25.5;
  const TMicroSaldoExchangeDifference d = DocumentLineMicroSaldoDifference(row, sub);
  EXPECT_EQ(d.Side, 1);  // a DAL row: its sub-row books on MD
  EXPECT_EQ(d.Result, 2);
  EXPECT_DOUBLE_EQ(d.Amount, 12.5);
}

}  // namespace
}  // namespace orb::receivables
