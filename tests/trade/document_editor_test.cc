// The editor of trade documents: a new invoice entered with its lines and
// saved with F2 (the number series, the completeness of the lines, the
// taken number), a correction and a copy of a stored one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "trade/core/document_store.h"
#include "trade/core/screen_definition.h"
#include "trade/screens/document_editor.h"
#include "trade/screens/document_entry_screen.h"
#include "trade/screens/document_setup.h"
#include "trade_fixture.h"
#include "ui/tools/number_series.h"

namespace orb::trade {
namespace {

using namespace platform;

class TDocumentEditorTest : public test::TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    common::SetWorkingDate(test::D(1, 3, 2005));
    common::PeriodSettings.ucetniObdobi = "03-05";
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    // Header: number and customer; a line of text, quantity and price.
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary)
        << "Faktura\r\n[FORMULAR_H]\r\n"
           "Faktura @CISFA      Odberatel @CODBE\r\n"
           "[FORMULAR_R]\r\n"
           "@TEXTFA                             @MNOZS         @CENA\r\n";
    OpenPair();
    partners::OpenCustomerFile();
    partners::TCustomerRecord r{};
    r.CislOdbe = "1";
    r.NazOdbe1 = "Alfa s.r.o.";
    r.IcoOdber = "12345678";
    r.SuAuOdbe = "311000";
    r.SmlSplat = 14.0;
    partners::NormalizeCustomerRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&r)));
    CurrentTradeModuleCode() = 0;
  }
  void TearDown() override {
    if (ui::IsNumberSeriesOpen()) ui::CloseNumberSeriesFile();
    partners::CloseCustomerFile();
    TradeStoreImages() = {};
    invoices::ResetVatSettings();
    TTradeTest::TearDown();
  }
  std::vector<TTradeDocumentHeader> Stored() {
    std::vector<TTradeDocumentHeader> out;
    recfile::TRecordFile* f = CurrentTradeFiles().Header;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      TTradeDocumentHeader h{};
      if (recfile::ReadRecordAt(f, HeaderBytes(h), n)) out.push_back(h);
    }
    recfile::ResetEngineStatus();
    return out;
  }
  // Customer 1, then the lines typed: (text, quantity, price) each.
  THeadlessConsole& TypeLine(THeadlessConsole& k, const std::string& text, const std::string& quantity,
                             const std::string& price) {
    return k.Type(text).Key(kKeyEnter).Type(quantity).Key(kKeyEnter).Type(price).Key(kKeyEnter);
  }
  std::string LastWarning() const { return warnings.empty() ? std::string() : PlainMessageText(warnings.back()); }
};

TEST_F(TDocumentEditorTest, ANewInvoiceWithItsLinesIsStoredAndTheNextStartsOnTheFollowingNumber) {
  THeadlessConsole& k = Keys().Key(kKeyEnter).Type("1").Key(kKeyEnter);
  TypeLine(k, "Servis", "2", "99.90");
  k.Key(KeyF(2)).Key(kKeyEsc);
  EXPECT_TRUE(TradeDocumentEditor(0, temNew));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].CISLOFA.str(), "         1");
  EXPECT_EQ(stored[0].POCRADK, 1);
  EXPECT_NEAR(double(stored[0].SUMATRZEB), 199.80, 0.001);
  EXPECT_EQ(int32_t(stored[0].DENSPLAT), test::D(15, 3, 2005));
  // The fresh header of the next document takes the next number.
  EXPECT_EQ(TradeStoreImages().Current.CISLOFA.str(), "         2");
}

}  // namespace
}  // namespace orb::trade
