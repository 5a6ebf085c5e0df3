// The cash document editor with the invoices' VAT settings: the VAT fields
// of a document of March 2024 are labelled with the rates of 2024 (12 % and
// 21 %), those of a document of 2012 with the rates of the setting valid
// then, from the VAT settings file.
#include <gtest/gtest.h>

#include "invoices/core/vat_settings.h"
#include "ledger/documents/document_vat.h"
#include "ledger/screens/document_editor.h"
#include "ledger/documents_fixture.h"
#include "recfile/open_close.h"
#include "common/dates.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger::test {
namespace {

class CashDocumentVatPath : public TDocumentEntryTest {
 protected:
  void SetUp() override {
    TDocumentEntryTest::SetUp();
    invoices::ResetVatSettings();
    common::PeriodSettings.euEntryDate = common::DMYToDate(1, 5, 2004);
    workingDate = common::WorkingDate();
    // DPH_NAST with the Czech rates of 2004, 2013 and 2024.
    recfile::PRecordFile f = nullptr;
    invoices::InitVatSettingsFile(f);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    struct TRates {
      int year, month;
      double reduced, basic;
    };
    for (const TRates& r : {TRates{2004, 5, 5, 19}, TRates{2013, 1, 15, 21}, TRates{2024, 1, 12, 21}}) {
      invoices::TVatSettingsRecord s{};
      s.Country = "CZ";
      s.ValidFrom = common::DMYToDate(1, int16_t(r.month), int16_t(r.year));
      s.ReducedRate = r.reduced;
      s.BasicRate = r.basic;
      s.RoundingOn = 1;
      s.RoundingDirection = 1;
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&s)));
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  void TearDown() override {
    FreeDocumentEditor();
    ResetInvoiceServices();
    invoices::ResetVatSettings();
    invoices::CurrentVatSetting() = invoices::TCurrentVatSetting{};
    common::SetWorkingDate(workingDate);
    TDocumentEntryTest::TearDown();
  }
  // The prompts of the four VAT fields of a new document of that date.
  std::vector<std::string> VatPrompts(common::TDayNumber date) {
    common::SetWorkingDate(date);
    FreeDocumentEditor();
    AllocDocumentEditor();
    std::vector<std::string> out;
    for (int n = 15; n <= 18; ++n) {
      const ui::TEntryField* f = ui::FieldByNumber(*static_cast<ui::TEntryScreen*>(DocumentWorkArea().HeaderScreen), n);
      out.push_back(f != nullptr ? KamenickyToUtf8(f->prompt) : std::string("?"));
    }
    return out;
  }
  int32_t workingDate = 0;
};

TEST_F(CashDocumentVatPath, TheVatFieldsCarryTheRatesOfTheDocumentsDate) {
  OpenPair();
  EXPECT_EQ(VatPrompts(common::DMYToDate(15, 3, 2024)),
            (std::vector<std::string>{
                "  Základ daně 12% : ", "          Dph 12% : ", "  Základ daně 21% : ", "          Dph 21% : "}));
  EXPECT_EQ(VatPrompts(common::DMYToDate(15, 6, 2012)),
            (std::vector<std::string>{
                "  Základ daně  5% : ", "          Dph  5% : ", "  Základ daně 19% : ", "          Dph 19% : "}));
  // The tax of a base at the rate of the date last selected.
  EXPECT_DOUBLE_EQ(DocumentVatForRateKind(1000.0, 1), 190.00);
  EXPECT_FALSE(invoices::IsVatSettingsFileOpen());
}

}  // namespace
}  // namespace orb::ledger::test
