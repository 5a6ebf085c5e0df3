// What the accounting and cash documents take from the invoices once the
// module is started: the VAT rates valid on a document's date from the VAT
// settings (and the installation record's copy of the setting in use), the
// date checks, the dialog "Přijatá plnění" behind F11, and the one VAT-payer
// switch of the installation (set in the dialog "Nastavení DPH" of the VAT
// reporting) that the received invoices and the documents both read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/document_vat_services.h"
#include "invoices/screens/received_supplies_dialog.h"
#include "invoices/invoices_fixture.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_vat.h"
#include "invoices/core/received_supplies.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/screens/document_editor.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_services.h"
#include "ledger/documents/document_vat.h"
#include "ledger/screens/document_services_screen.h"
#include "platform/keys.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"

namespace orb::invoices::test {
namespace {

using namespace platform;

class DocumentVatServicesTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    shell::InstallationRecord().PlatceSpotDane = 1;
    ReceivedSuppliesState().AfterEuAccession = true;
    InitReceivedSuppliesUnit();
    // The dialogs of the tests run at the rates of 2013 and later.
    UseRates(15, 21);
    ledger::ResetDocumentServices();
    InstallDocumentSuppliesDialog();
  }
  void TearDown() override {
    ledger::ResetDocumentServices();
    WarningQuestionHook.Reset();
    ui::DialogState().DialogStartField = -1;
    ReceivedSuppliesState() = TReceivedSuppliesState{};
    CurrentVatSetting() = TCurrentVatSetting{};
    TInvoicesTest::TearDown();
  }
  // F11 of a new cash document opens "Přijatá plnění"; the keypad's "+" on
  // the basic base of the full claim fills it, F2 saves into the header.
  ledger::TAccountingDocumentHeader CashDocumentVatTable() {
    ledger::DocumentMode() = 1;
    ledger::TAccountingDocumentHeader h{};
    h.KC_DAL = 121;
    h.DATUSKUTZP = D(15, 3, 2006);
    ui::DialogState().DialogStartField = 9;
    Keys().Key(kKeyGreyPlus).Key(KeyF(2));
    ledger::EditDocumentVatTable(h, false);
    ui::DialogState().DialogStartField = -1;
    return h;
  }
  // The payer switch of the installation turned over.
  static void TogglePayerSwitch() {
    uint8_t& payer = shell::InstallationRecord().PlatceSpotDane;
    payer = payer != 0 ? 0 : 1;
  }
  // DPH_NAST with the Czech rates of 2004, 2013 and 2024.
  void PrepareCzechRates() {
    Prepare({Setting("CZ", D(1, 5, 2004), 5, 19), Setting("CZ", D(1, 1, 2013), 15, 21),
             Setting("CZ", D(1, 1, 2024), 12, 21)});
  }
};

TEST_F(DocumentVatServicesTest, ADocumentTakesTheRatesValidOnItsDate) {
  PrepareCzechRates();
  struct Case {
    common::TDayNumber date;
    double reduced, basic;
    common::TDayNumber validFrom;
    double taxReduced, taxBasic;  // of a base of 1000.00
  } cases[] = {
      {D(15, 3, 2024), 12, 21, D(1, 1, 2024), 120.00, 210.00},
      {D(31, 12, 2023), 15, 21, D(1, 1, 2013), 150.00, 210.00},
      {D(15, 6, 2012), 5, 19, D(1, 5, 2004), 50.00, 190.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(common::DateToText("dd.mm.rrrr", c.date));
    const ledger::TVatRateSelection r = ledger::SelectDocumentVatRates(c.date);
    EXPECT_EQ(r.reduced, c.reduced);
    EXPECT_EQ(r.basic, c.basic);
    EXPECT_TRUE(r.newRegime);
    EXPECT_EQ(GetBasicVatRate(), c.basic);
    EXPECT_DOUBLE_EQ(ledger::DocumentVatForRateKind(1000.0, 0), c.taxReduced);
    EXPECT_DOUBLE_EQ(ledger::DocumentVatForRateKind(1000.0, 1), c.taxBasic);
    // The installation record holds the setting in use (bytes 226..244).
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    EXPECT_EQ(int32_t(ins.VatValidFrom), int32_t(c.validFrom));
    EXPECT_EQ(double(ins.VatReducedRate), c.reduced);
    EXPECT_EQ(double(ins.VatStandardRate), c.basic);
    EXPECT_EQ(ins.VatRoundingFlags[0], 1);
    EXPECT_FALSE(IsVatSettingsFileOpen());
  }
  // Before the EU accession the old regime's zero-VAT texts apply.
  EXPECT_FALSE(ledger::SelectDocumentVatRates(D(30, 4, 2004)).newRegime);
}

// A tax typed into the editor's VAT field over an empty base is a gross
// amount: 1210 at 21 % by the coefficient 0.1736, the tax 210.056 rounded by
// the VAT rounding setting, the base what is left to hundredths.
TEST_F(DocumentVatServicesTest, TheEditorSplitsAGrossTaxByTheVatRounding) {
  struct Case {
    uint8_t unit;  // hundredths, tenths, whole crowns; half up
    double tax, base;
  } cases[] = {{0, 210.06, 999.94}, {1, 210.10, 999.90}, {2, 210.00, 1000.00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.unit));
    CurrentVatSetting().RoundingOn = true;
    CurrentVatSetting().RoundingUnit = c.unit;
    CurrentVatSetting().RoundingDirection = common::rmHalfUp;
    const ledger::TVatSplit s = ledger::SplitGrossVat(1210, 21);
    EXPECT_DOUBLE_EQ(s.coefficient, 0.1736);
    EXPECT_DOUBLE_EQ(s.tax, c.tax);
    EXPECT_DOUBLE_EQ(s.base, c.base);
    // Field 18 of an output document: the basic tax of group K.
    ledger::TAccountingDocumentHeader h{};
    h.KC_MADATI = 1210.0;
    const ledger::TVatFieldBinding b = ledger::SelectVatAmountFields(h, 2);
    h.DPH_23 = 1210.0;
    ledger::ApplyVatFieldEdit(h, b, 18, 12, 21);
    EXPECT_NEAR(double(h.DPH_23), c.tax, 1e-6);  // a 6-byte real
    EXPECT_NEAR(double(h.ZAKL_DPH_2), c.base, 1e-6);
  }
}

TEST_F(DocumentVatServicesTest, TheDatesOfADocumentAreCheckedAgainstThePeriod) {
  std::vector<std::string> asked;
  WarningQuestionHook.Set([&](std::string_view text) {
    asked.push_back(KamenickyToUtf8(text.substr(text.find('~') + 1)));
    return false;
  });
  // A taxable supply outside the period, an issue date before it.
  EXPECT_FALSE(ledger::CheckAccountingDocumentDates("03-24", D(20, 4, 2024), D(15, 4, 2024)));
  EXPECT_FALSE(ledger::CheckAccountingDocumentDates("01-24", D(31, 1, 2024), D(1, 2, 2024)));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_THAT(asked[0], ::testing::HasSubstr("mimo účetní období"));
  EXPECT_THAT(asked[1], ::testing::HasSubstr("Datum vystavení dokladu je menší než"));
  // In order, or without a taxable-supply date: no question.
  EXPECT_TRUE(ledger::CheckAccountingDocumentDates("03-24", D(15, 3, 2024), D(15, 3, 2024)));
  EXPECT_TRUE(ledger::CheckAccountingDocumentDates("03-24", D(15, 3, 2024), 0));
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(DocumentVatServicesTest, TheVatTableMapsTheDocumentGroupsToTheClaimGroups) {
  ledger::TReceivedSuppliesWork w;
  w.mode = 2;
  w.locked = true;
  w.declare = 1;
  w.documentType = 2;
  w.inputVatType = 1;
  w.amount = 500;
  w.zeroBase = 7;
  for (int i = 0; i < 4; ++i) {
    w.groupK[i] = 10 + i;
    w.group1[i] = 20 + i;
    w.group0[i] = 30 + i;
  }
  const TReceivedSuppliesData d = SuppliesDataFromDocument(w);
  EXPECT_EQ(d.SubjectProtected, 2);
  EXPECT_EQ(d.ReadOnly, 1);
  EXPECT_EQ(d.Country.view(), "0 ");
  EXPECT_EQ(d.VatClass, 1);
  EXPECT_EQ(d.DocumentKind, 2);
  EXPECT_DOUBLE_EQ(double(d.Total), 500);
  EXPECT_DOUBLE_EQ(double(d.NonTaxable), 7);
  // The document: reduced base, reduced tax, basic base, basic tax.
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaReducedBase]), 20);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaReducedVat]), 21);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicBase]), 22);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicVat]), 23);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsNoClaim][gaBasicBase]), 32);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsCoefficient][gaReducedVat]), 11);
  ledger::TReceivedSuppliesWork back;
  SuppliesDataToDocument(d, back);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.groupK[i], w.groupK[i]);
    EXPECT_EQ(back.group1[i], w.group1[i]);
    EXPECT_EQ(back.group0[i], w.group0[i]);
  }
  EXPECT_EQ(back.inputVatType, 1);
  EXPECT_EQ(back.amount, 500);
}

TEST_F(DocumentVatServicesTest, OnePayerSwitchIsReadByInvoicesAndDocuments) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
  shell::InstallationRecord().PlatceSpotDane = 0;
  TogglePayerSwitch();
  EXPECT_TRUE(shell::UnitIsVatPayer());
  EXPECT_TRUE(ledger::UnitIsVatPayer());
  // The received invoice keeps its VAT class.
  TReceivedInvoiceHeader invoice{};
  invoice.TYPFAKT = 1;
  invoice.FAKTKCS = 121.0;
  ApplyReceivedSupplyClass(invoice);
  EXPECT_EQ(invoice.TYPFAKT, 1);
  // The cash document is a payer's: input VAT type 1, the VAT in group 1.
  ledger::TAccountingDocumentHeader h = CashDocumentVatTable();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(h.TYPVSTDPH, 1) << Screen();
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 100.00);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 21.00);

  // Switched off: both are non-payers.
  TogglePayerSwitch();
  EXPECT_FALSE(shell::UnitIsVatPayer());
  EXPECT_FALSE(ledger::UnitIsVatPayer());
  ApplyReceivedSupplyClass(invoice);
  EXPECT_EQ(invoice.TYPFAKT, 0);
  h = CashDocumentVatTable();
  EXPECT_EQ(h.TYPVSTDPH, 0);
  EXPECT_DOUBLE_EQ(double(h.ZDPH_ZS_1), 0);
  EXPECT_DOUBLE_EQ(double(h.HDPH_ZS_1), 0);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  WarningHook.Reset();
}

TEST_F(DocumentVatServicesTest, VatFieldsBindTheGroupOfTheSideAndSplitAGrossTax) {
  // Both rates at 21 %.
  UseRates(21, 21);
  using namespace ledger;
  TAccountingDocumentHeader h{};
  h.KC_DAL = 1210;
  h.TYPODPOCTU = 1;
  EXPECT_EQ(SelectVatAmountFields(h, 1).field[0], &h.ZDPH_SS_0);
  EXPECT_EQ(SelectVatAmountFields(h, 0).field[3], &h.HDPH_ZS_1);
  h.KC_DAL = 0;
  h.KC_MADATI = 1210;
  EXPECT_EQ(SelectVatAmountFields(h, 1).field[0], &h.ZAKL_DPH_5);

  struct Case {
    int field;
    double base, tax;  // typed
    double wantBase, wantTax;
  } cases[] = {
      {16, 0, 1210, 999.94, 210.06},  // a tax over an empty base is gross at 21 %
      {15, 1000, 0, 1000, 210},       // a base gives its tax
      {16, 500, 80, 500, 80},         // a tax over a base stays
  };
  for (const Case& c : cases) {
    TAccountingDocumentHeader d{};
    d.KC_MADATI = 1210;
    d.DATUSKUTZP = common::DMYToDate(15, 3, 2024);
    const TVatFieldBinding b = SelectVatAmountFields(d, 0);
    *b.field[0] = c.base;
    *b.field[1] = c.tax;
    ApplyVatFieldEdit(d, b, c.field, 21, 21);
    EXPECT_NEAR(double(*b.field[0]), c.wantBase, 1e-6) << c.field;
    EXPECT_NEAR(double(*b.field[1]), c.wantTax, 1e-6) << c.field;
  }
  // The grey + takes the difference: a base its share, a tax all of it.
  TAccountingDocumentHeader d{};
  d.KC_MADATI = 1210;
  d.DATUSKUTZP = common::DMYToDate(15, 3, 2024);
  const TVatFieldBinding b = SelectVatAmountFields(d, 0);
  ASSERT_TRUE(TakeVatDifference(d, b, 17, 12, 21));
  EXPECT_DOUBLE_EQ(double(d.ZAKL_DPH_2), 1000);
  EXPECT_FALSE(TakeVatDifference(d, b, 17, 12, 21));  // the field holds a value
  ASSERT_TRUE(TakeVatDifference(d, b, 18, 12, 21));
  EXPECT_DOUBLE_EQ(double(d.DPH_23), 210);
  EXPECT_FALSE(TakeVatDifference(d, b, 19, 12, 21));  // nothing left
}

}  // namespace
}  // namespace orb::invoices::test
