// The access of the received-invoice form's fields and the kinds' sums.
#include "invoices/screens/received_invoice_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"
#include "invoices/screens/received_invoice_kind_list.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class TReceivedAccessTest : public TReceivedTest {};

std::string States(const TReceivedInvoiceFieldStates& s) {
  std::string t;
  for (uint8_t v : s) t += char('0' + v);
  return t;
}

TEST_F(TReceivedAccessTest, KindBytesOverridesAndClosings) {
  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  TReceivedInvoiceHeader h = Invoice("1", 100.0);
  // Fields 0..49 of a new kind: the bytes of the kind, the euro coefficient
  // protected, the claim kind editable; the VAT period has no field of its
  // own with the home currency CZK.
  EXPECT_EQ(States(ReceivedInvoiceFieldStates(k, h)), "00100100000010111001000001111100000000111001111112");
  // Hidden amount to pay: shown protected once there is an amount in currency.
  KindAccess(k, 324) = faHidden;
  EXPECT_EQ(ReceivedInvoiceFieldStates(k, h)[30], faHidden);
  h.HODMENY = 10.0;
  EXPECT_EQ(ReceivedInvoiceFieldStates(k, h)[30], faProtected);
  h.HODMENY = 0.0;

  struct Case {
    uint8_t vatClass, declared;
    const char* fields33to37;
  };
  for (const Case c :
       {Case{3, 0, "10101"}, Case{0, 0, "11111"}, Case{8, 0, "11111"}, Case{1, 1, "01010"}, Case{1, 0, "00001"}}) {
    h.TYPFAKT = c.vatClass;
    h.PRIZNATDPH = c.declared;
    KindAccess(k, 326) = faProtected;  // not taxable: the declaration opens it
    const TReceivedInvoiceFieldStates s = ReceivedInvoiceFieldStates(k, h);
    std::string got;
    for (int f = 33; f <= 37; ++f) got += char('0' + s[size_t(f)]);
    EXPECT_EQ(got, c.fields33to37) << int(c.vatClass);
  }
  // The invoice's own class decides, also without a kind (class 0 there).
  k.VatClass = 0;
  h.TYPFAKT = 1;
  h.PRIZNATDPH = 0;
  EXPECT_EQ(ReceivedInvoiceFieldStates(k, h)[33], faEditable);
  h.TYPFAKT = 1;

  // After the monthly processing: the SuAu and the amount are fixed, the
  // variable symbol and the hand-over dates stay open.
  InitReceivedInvoiceKind(k);
  SetFullItemAccess(k);
  h.DATUZ141 = D(31, 3, 2006);
  const TReceivedInvoiceFieldStates closed = ReceivedInvoiceFieldStates(k, h);
  for (int f : {0, 1, 13, 17, 21, 26, 30, 32, 35, 48}) EXPECT_EQ(closed[size_t(f)], faProtected) << f;
  for (int f : {3, 9, 20, 22, 31, 41, 45}) EXPECT_EQ(closed[size_t(f)], faEditable) << f;
}

TEST_F(TReceivedAccessTest, AccessScreenStepsAndTiesRelatedFields) {
  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  SetFullItemAccess(k);
  // Screen field 0 (invoice number) only toggles; 9 (name) steps in a ring.
  StepKindAccess(k, 0, 1);
  EXPECT_EQ(KindAccess(k, 295), faProtected);
  StepKindAccess(k, 0, 1);
  EXPECT_EQ(KindAccess(k, 295), faEditable);
  StepKindAccess(k, 9, 1);
  StepKindAccess(k, 9, 1);
  EXPECT_EQ(KindAccess(k, 304), faHidden);
  StepKindAccess(k, 9, -1);
  EXPECT_EQ(KindAccess(k, 304), faProtected);
  // The supplier's account carries the bank details, name, IČ, DIČ, SuAu.
  StepKindAccess(k, 6, 1);
  for (int b : {301, 302, 303, 304, 305, 306, 308}) EXPECT_EQ(KindAccess(k, size_t(b)), faProtected) << b;
  // The rate date carries currency, rate, amount and the euro coefficient
  // (screen field 28 is the coefficient, byte 294).
  StepKindAccess(k, 25, 1);
  for (int b : {320, 321, 322, 323, 294}) EXPECT_EQ(KindAccess(k, size_t(b)), faProtected) << b;
  EXPECT_EQ(KindAccessByteOfScreenField(28), 294);
  EXPECT_EQ(KindAccessByteOfScreenField(29), 323);
  // By the form's meaning: not taxable (byte 326, screen field 32) ties the
  // four VAT bytes; the payment date (331, screen 37) both payments.
  StepKindAccess(k, 32, 1);
  for (int b : {326, 327, 328, 329, 330}) EXPECT_EQ(KindAccess(k, size_t(b)), faProtected) << b;
  StepKindAccess(k, 37, 1);
  EXPECT_EQ(KindAccess(k, 332), KindAccess(k, 331));
  EXPECT_EQ(KindAccess(k, 333), KindAccess(k, 331));
}

// The access screen: Space on the invoice number (which cannot be hidden)
// toggles it, on the name steps it on, F2 keeps the bytes, Esc drops them.
TEST_F(TReceivedAccessTest, TheAccessScreenStepsTheFieldUnderTheCursor) {
  using namespace platform;
  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  SetFullItemAccess(k);
  ui::DialogState().DialogStartField = 0;
  Keys().Key(kKeySpace).Key(kKeySpace).Key(kKeySpace).Key(KeyF(2));
  ASSERT_TRUE(EditReceivedInvoiceKindAccess(k)) << Screen();
  EXPECT_EQ(KindAccess(k, 295), faProtected);
  ui::DialogState().DialogStartField = 9;
  Keys().Key(kKeySpace).Key(kKeySpace).Key(KeyF(2));
  ASSERT_TRUE(EditReceivedInvoiceKindAccess(k)) << Screen();
  EXPECT_EQ(KindAccess(k, 304), faHidden);
  ui::DialogState().DialogStartField = 9;
  Keys().Key(kKeySpace).Key(kKeyEsc);
  EXPECT_FALSE(EditReceivedInvoiceKindAccess(k));
  EXPECT_EQ(KindAccess(k, 304), faHidden);
  ui::DialogState().DialogStartField = -1;
}

// The access screen has the form's section captions; " DPH " takes its
// colour from the access of the VAT class.
TEST_F(TReceivedAccessTest, TheAccessScreenDrawsTheFormsCaptionsWithTheVatClassAccess) {
  using namespace platform;
  ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  const ui::TDialogColors saved = colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(0x40 + i);
  colours[0] = 0x1E;
  const uint8_t frame = colours[0];
  struct {
    uint8_t access;
    uint8_t want;
  } cases[] = {{faEditable, frame},
               {faProtected, ui::EntryColorsFromDialog(colours).protectedPrompt},
               {faHidden, uint8_t(((frame >> 4) & 0x07) * 17)}};
  for (const auto& c : cases) {
    TReceivedInvoiceKind k;
    InitReceivedInvoiceKind(k);
    SetFullItemAccess(k);
    KindAccess(k, 325) = c.access;
    std::string rows;
    int dphAttr = -1;
    MessageLineHook.Set([&](std::string_view) {
      if (dphAttr >= 0) return;
      for (int y = 1; y <= 25; ++y) {
        std::string row;
        for (int x = 1; x <= 80; ++x) row += char(GetCell(x, y).ch);
        rows += row + "\n";
        const size_t at = row.find(" DPH ");
        if (at != std::string::npos) dphAttr = GetCell(int(at) + 2, y).attr;
      }
    });
    Keys().Key(kKeyEsc);
    EXPECT_FALSE(EditReceivedInvoiceKindAccess(k));
    MessageLineHook.Reset();
    for (std::string_view caption :
         {" D o d a v a t e l "_kam, " O d b ě r a t e l "_kam, " Cizí měna "_kam, " Úhrada faktury "_kam})
      EXPECT_THAT(rows, HasSubstr(std::string(caption))) << KamenickyToUtf8(caption);
    EXPECT_EQ(dphAttr, c.want) << int(c.access);
  }
  colours = saved;
}

TEST_F(TReceivedAccessTest, KindsAndTheirSumCheck) {
  EXPECT_EQ(KamenickyToUtf8(VatDifferenceMessage()),
            "Rozdíl mezi vypočítanou částkou DPH a uvedenou částkou je větší než [\x02"
            "1.00\x01] !");
  // A kind code that is not stored leaves an empty kind and a blank name.
  OpenReceivedInvoiceKindFile();
  EXPECT_EQ(LoadReceivedInvoiceKind("7"), std::string(30, ' '));
  EXPECT_EQ(CurrentReceivedInvoiceKind().Code.str(), "  7");

  TReceivedInvoiceKind k;
  InitReceivedInvoiceKind(k);
  k.Amount = 1190.0;
  k.BasicBase = 1000.0;
  k.BasicVat = 190.0;
  EXPECT_TRUE(CheckReceivedInvoiceKindSums(k).ok);
  struct Case {
    const char* what;
    void (*breakIt)(TReceivedInvoiceKind& k);
    int field;
    const char* message;
  };
  const Case cases[] = {
      {"basic vat",
       [](TReceivedInvoiceKind& k) {
         k.BasicVat = 191.5;
         k.Amount = 1191.5;
       },
       kfKindBasicVat, "Rozdíl mezi vypočítanou částkou DPH"},
      {"reduced vat",
       [](TReceivedInvoiceKind& k) {
         k.ReducedBase = 100.0;
         k.Amount = 1290.0;
       },
       kfKindReducedVat, "Rozdíl mezi vypočítanou částkou DPH"},
      {"remainder", [](TReceivedInvoiceKind& k) { k.Amount = 1200.0; }, kfKindAmount,
       "musí být stejný jako fakturovaná částka"},
      {"rows in amount mode",
       [](TReceivedInvoiceKind& k) {
         k.PostOnEntry = 1;
         k.Rows[0].Value = 900.0;
       },
       kfKindFirstRow + 6, "roven fakturované částce snížené o DPH"},
      {"per cent",
       [](TReceivedInvoiceKind& k) {
         k.Amount = 0.0;
         k.BasicBase = 0.0;
         k.BasicVat = 0.0;
         k.PostOnEntry = 1;
         k.Rows[0].Value = 50.0;
         k.Rows[1].Value = 49.0;
       },
       kfKindFirstRow + 7 + 6,
       "musí být  [\x02"
       "100\x01%] !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TReceivedInvoiceKind broken = k;
    c.breakIt(broken);
    warnings.clear();
    int field = -1;
    EXPECT_FALSE(CheckReceivedInvoiceKindSumsOrWarn(broken, field));
    EXPECT_EQ(field, c.field);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("Nechci se hádat, ale není to správně ..."));
    EXPECT_THAT(KamenickyToUtf8(CheckReceivedInvoiceKindSums(broken).message), HasSubstr(c.message));
  }
  // Per-cent rows of 50 and 50 add up.
  TReceivedInvoiceKind shares;
  InitReceivedInvoiceKind(shares);
  shares.PostOnEntry = 1;
  shares.Rows[0].Value = 50.0;
  shares.Rows[1].Value = 50.0;
  EXPECT_TRUE(CheckReceivedInvoiceKindSums(shares).ok);

  // The fill key on the basic base with 121.00 left at 21 % gives 100.00;
  // 121.00 entered as basic VAT alone splits by the coefficient 0.1736 into
  // 99.99 and 21.01.
  UseRates(10, 21);
  TReceivedInvoiceKind f;
  InitReceivedInvoiceKind(f);
  f.Amount = 121.0;
  ASSERT_TRUE(FillKindVatField(f, kfKindBasicBase));
  EXPECT_EQ(Cents(f.BasicBase), 10000);
  AfterKindAmountChanged(f, kfKindBasicBase);
  EXPECT_EQ(Cents(f.BasicVat), 2100);
  TReceivedInvoiceKind g;
  InitReceivedInvoiceKind(g);
  g.BasicVat = 121.0;
  AfterKindAmountChanged(g, kfKindBasicVat);
  EXPECT_EQ(Cents(g.BasicBase), 9999);
  EXPECT_EQ(Cents(g.BasicVat), 2101);
  // Class 0 puts the whole amount into "DPH 00%".
  f.VatClass = 0;
  ApplyKindClassAmounts(f, true);
  EXPECT_DOUBLE_EQ(double(f.NoDeduction), 121.0);
  EXPECT_DOUBLE_EQ(double(f.BasicBase), 0.0);
  EXPECT_DOUBLE_EQ(double(f.BasicVat), 0.0);
}

}  // namespace
}  // namespace orb::invoices::test
