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

class TReceivedChangesTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      said.push_back(PlainMessageText(t));
      return true;
    });
  }
  void TearDown() override {
    partners::CloseSupplierFile();
    TReceivedTest::TearDown();
  }
  std::vector<std::string> said;
};

TEST_F(TReceivedChangesTest, ALockedInvoiceKeepsItsPeriodWithOneWarning) {
  OpenTables();
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  TReceivedInvoiceHeader open = Invoice("1", 100), locked = Invoice("2", 100);
  locked.UZAV_DPH = 1;
  for (TReceivedInvoiceHeader* h : {&open, &locked}) {
    f->CurrentRecord = StoreHeader(*h);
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
  NormalizeReceivedInvoiceHeader(unknown);
  StoreHeader(known);
  StoreHeader(unknown);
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
  common::InsMSaldoHook.Set([] { return true; });
  std::vector<std::string> moved;
  UpdateReceivedInvoiceMicroSaldoHook.Set(
      [&](uint8_t action, const TReceivedInvoiceHeader* oldHeader, const TReceivedInvoiceHeader* newHeader,
          const TReceivedInvoiceLine* oldLine, const TReceivedInvoiceLine* newLine, int line) {
        moved.push_back(std::to_string(action) + " " + std::to_string(line) + " " + oldHeader->OBDOBI.str() + ">" +
                        newHeader->OBDOBI.str() + (oldLine != nullptr && newLine != nullptr ? " line" : ""));
      });
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  TReceivedInvoiceHeader h = Invoice("1", 300);
  h.VETYB141 = 3;  // line 3 is missing
  for (int k = 1; k <= 2; ++k) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), k);
    l.SUAUB = "518";
    l.KCS = 100.0;
    NormalizeReceivedInvoiceLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }
  f->CurrentRecord = StoreHeader(h);
  EXPECT_TRUE(ChangeInvoicePeriodTo(f, h, "04-06"));
  EXPECT_THAT(moved, ElementsAre("2 0 03-06>04-06", "2 1 03-06>04-06 line", "2 2 03-06>04-06 line"));
  EXPECT_THAT(said, ElementsAre("Záznam nebyl nalezen !"));
  UpdateReceivedInvoiceMicroSaldoHook.Reset();
  common::InsMSaldoHook.Reset();
}

}  // namespace
}  // namespace orb::invoices::test
