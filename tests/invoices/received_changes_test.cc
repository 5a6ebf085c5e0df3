// Changes of marked received invoices: the period of a locked invoice, the
// deduction type before and after 2001, the supplier data from the register,
// the question before a paid invoice is taken for the bank, and the unpaid
// orders of the list falling back to the number order.
#include "invoices/core/received_changes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"
#include "invoices/screens/received_module.h"
#include "invoices/core/received_invoice_payment.h"
#include "partners/core/suppliers.h"
#include "common/shell_values.h"

namespace orb::invoices::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tests store received invoices in the record file, run one change on them and then check the
// result in two places: the record read back from the file, or the structure in memory, and the
// messages the change raised. Warnings and questions go through hooks into one shared list as
// plain text, so their order and number can be compared, and each question is answered yes. Tables
// have to be opened before a header is stored or read back.
class TReceivedChangesTest : public TReceivedTest {
 protected:
  // The base set-up runs first and the hooks are set after it. Both capture this object, so a
  // message raised by a test lands in its own list.
  void SetUp() override {
    TReceivedTest::SetUp();
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      said.push_back(PlainMessageText(t));
      return true;
    });
  }
  // The supplier file is closed before the base fixture is taken down, also after tests that never
  // opened it.
  void TearDown() override {
    partners::CloseSupplierFile();
    TReceivedTest::TearDown();
  }
  std::vector<std::string> said;
};

// The second invoice is locked by UZAV_DPH = 1. Both start in 03-06; the open one ends in 04-06,
// while the locked one stays and adds the single message.
TEST_F(TReceivedChangesTest, ALockedInvoiceKeepsItsPeriodWithOneWarning) {
  OpenTables();
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  TReceivedInvoiceHeader open = Invoice("1", 100), locked = Invoice("2", 100);
  locked.UZAV_DPH = 1;
  for (TReceivedInvoiceHeader* h : {&open, &locked}) {
    // StoreHeader returns the record's position, which must be made current before the period of
    // that record is changed.
    f->CurrentRecord = StoreHeader(*h);
    // True comes back for the locked invoice too, so the result doesn't tell whether the period
    // moved; the stored record does.
    EXPECT_TRUE(ChangeInvoicePeriodTo(f, *h, "04-06"));
  }
  TReceivedInvoiceHeader h;
  ASSERT_TRUE(ReadStored("1", h));
  EXPECT_EQ(h.OBDOBI.str(), "04-06");
  ASSERT_TRUE(ReadStored("2", h));
  EXPECT_EQ(h.OBDOBI.str(), "03-06");
  EXPECT_THAT(said, ElementsAre("Zákaz změny období\nFaktura číslo : 2\nFaktura je uzavřena daňovou nebo účetní "
                                "uzávěrkou."));
}

// Refusal 0 lets the move go ahead. December 2000 gives 2, January 2001 gives 0, and the same
// January with CISUZ141 = 3 gives 1.
TEST_F(TReceivedChangesTest, TheDeductionTypeMovesOnlyFromJanuary2001) {
  const struct {
    const char* period;
    uint8_t monthly;
    int refusal;
  } cases[] = {{"12-00", 0, 2}, {"01-01", 0, 0}, {"01-01", 3, 1}};
  for (const auto& c : cases) {
    TReceivedInvoiceHeader h = Invoice("1", 100);
    h.OBDOBI = c.period;
    h.CISUZ141 = c.monthly;
    EXPECT_EQ(ClaimMoveRefusal(h), c.refusal) << c.period;
  }
  TReceivedInvoiceHeader h = Invoice("1", 119);
  h.NAROKDPH = 2;
  h.ZAKL2DPH = 100.0;
  h.CAST2DPH = 19.0;
  h.ZDPH_ZS_1 = 10.0;
  // The move adds to what the target already holds: base 10.00 + 100.00 = 110.00, or 11000 in
  // cents, and tax 19.00 becomes 1900. The source pair ends at zero.
  MoveCoefficientSetToFullClaim(h);
  EXPECT_EQ(h.NAROKDPH, 0);
  EXPECT_EQ(Cents(h.ZDPH_ZS_1), 11000);
  EXPECT_EQ(Cents(h.HDPH_ZS_1), 1900);
  EXPECT_EQ(Cents(h.ZAKL2DPH), 0);
  EXPECT_EQ(Cents(h.CAST2DPH), 0);
}

TEST_F(TReceivedChangesTest, SupplierDataComeOnlyFromSuppliersInTheRegister) {
  partners::OpenSupplierFile();
  partners::InitNewSupplierRecord();
  partners::TSupplierRecord& s = partners::SupplierFile().Record;
  s.SuAuDoda = "321";
  s.IcoDoda = "87654321";
  s.UcetBa = "1234567";
  s.KodBanky = "0800";
  s.SpecSymb = "0";
  s.NazDoda1 = "Novy nazev";
  s.Adresa2 = "Brno";
  partners::NormalizeSupplierRecord(s);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&s)));
  OpenTables();
  TReceivedInvoiceHeader known = Invoice("1", 100), unknown = Invoice("2", 100);
  unknown.UCTBANKY = "999999";
  // Normalised again after the account was altered, because this copy is later compared with the
  // stored record byte for byte.
  NormalizeReceivedInvoiceHeader(unknown);
  StoreHeader(known);
  StoreHeader(unknown);
  // The count returned covers the invoices that were filled, here 1 of the 2 stored.
  EXPECT_EQ(FillSupplierData(ReceivedInvoiceFiles().Header, false), 1);
  TReceivedInvoiceHeader h;
  ASSERT_TRUE(ReadStored("1", h));
  EXPECT_EQ(common::TrimText(h.NAZEDODA.view()), "Novy nazev");
  EXPECT_EQ(h.ICO.str(), "87654321");
  EXPECT_EQ(common::TrimText(h.ADRESA2.view()), "Brno");
  TReceivedInvoiceHeader u;
  ASSERT_TRUE(ReadStored("2", u));
  EXPECT_EQ(std::memcmp(&u, &unknown, sizeof u), 0);
}

TEST_F(TReceivedChangesTest, APaidInvoiceIsTakenForTheBankOnlyAfterTheQuestion) {
  TReceivedInvoiceHeader h = Invoice("1", 100);
  EXPECT_TRUE(AcceptInvoiceForPayment(h));
  EXPECT_TRUE(said.empty());
  // Paying 100 on an invoice of 100 triggers the question; the result stays true because the hook
  // answers yes.
  h.UHRADKCS = 100.0;
  EXPECT_TRUE(AcceptInvoiceForPayment(h));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], HasSubstr("Chcete fakturu znovu převzít k provedení úhrady (přeplatku) ?"));
}

TEST_F(TReceivedChangesTest, AnUnpaidOrderWithNothingUnpaidFallsBackToTheNumberOrder) {
  OpenTables();
  TReceivedInvoiceHeader paid = Invoice("1", 100);
  paid.UHRADKCS = 100.0;
  NormalizeReceivedInvoiceHeader(paid);
  StoreHeader(paid);
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  // Both orders, 11 and 12, must fall back to key 1. The list is emptied in each round so that one
  // message per order can be proved.
  for (uint16_t key : {11, 12}) {
    said.clear();
    f->CurrentKey = key;
    CheckUnpaidOrder(f);
    EXPECT_EQ(f->CurrentKey, 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_THAT(said[0], HasSubstr("V souboru nejsou žádné neuhrazené faktury."));
  }
  // With an unpaid invoice the order stays.
  StoreHeader(Invoice("2", 100));
  said.clear();
  f->CurrentKey = 12;
  CheckUnpaidOrder(f);
  EXPECT_EQ(f->CurrentKey, 12);
  EXPECT_TRUE(said.empty());
}

// With the mikrosaldo kept, a period change moves the entries of the header
// and of every line; a missing line is reported and passed over.
TEST_F(TReceivedChangesTest, APeriodChangeMovesTheMikrosaldoOfTheHeaderAndEveryLine) {
  OpenTables();
  // This hook switches the mikrosaldo on and has to be reset at the end of the test.
  common::InsMSaldoHook.Set([] { return true; });
  MicroSaldoAccounts();
  ledger::OpenMicroSaldoFile();
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  TReceivedInvoiceHeader h = Invoice("1", 300);
  // The header claims three lines but the loop below stores two, of 100 and 200, which together
  // make its 300.
  h.VETYB141 = 3;  // line 3 is missing
  // The header's own entry is made with no line and line number 0; the loop then passes each line
  // with its number.
  UpdateReceivedInvoiceMicroSaldo(1, nullptr, &h, nullptr, nullptr, 0);
  for (int k = 1; k <= 2; ++k) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), k);
    l.SUAUB = "518";
    l.KCS = 100.0 * k;
    NormalizeReceivedInvoiceLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    UpdateReceivedInvoiceMicroSaldo(1, &h, &h, nullptr, &l, k);
  }
  ASSERT_THAT(MicroSaldoEntries(),
              ElementsAre("1 321000 03-06 0 30000", "1 518000 03-06 10000 0", "1 518000 03-06 20000 0"));
  f->CurrentRecord = StoreHeader(h);
  // The missing third line doesn't make the change fail: it still returns true and leaves one
  // message.
  EXPECT_TRUE(ChangeInvoicePeriodTo(f, h, "04-06"));
  // The entries of the header and of both lines moved, none added.
  EXPECT_THAT(MicroSaldoEntries(),
              ElementsAre("1 321000 04-06 0 30000", "1 518000 04-06 10000 0", "1 518000 04-06 20000 0"));
  EXPECT_THAT(said, ElementsAre("Záznam nebyl nalezen !"));
  common::InsMSaldoHook.Reset();
}

}  // namespace
}  // namespace orb::invoices::test
