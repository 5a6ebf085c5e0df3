// Set-up of the revenue-posting tests: the trade-document fixture with the
// default account sets (classes 5 and 6 profit and loss), no dimension,
// quality class or customer route kept, the rounding account 648000, the
// working date 1.3.2024 in the period 03-24, amounts printed as
// "############,##", the chart of accounts open with the accounts given and
// the VAT settings closed afterwards.
#pragma once
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "base/kamenicky.h"
#include "codelists/screens/account_services.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/dimension_lists_fixture.h"
#include "invoices/core/document_reversal.h"
#include "invoices/screens/received_posting_documents.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/viewer.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "recfile/rebuild.h"
#include "trade/screens/revenue_posting_documents.h"
#include "trade/screens/revenue_posting_documents_screen.h"
#include "common/number_text.h"
#include "trade_fixture.h"
#include "common/amount_pictures.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::trade::test {

class TRevenueTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    shell::TInstallationRecord& ir = shell::InstallationRecord();
    for (uint8_t* f : {&ir.PovinyPozem, &ir.PovinyZakaz, &ir.PovinyStroj, &ir.PovinyStred, &ir.PovinyVykon,
                       &ir.PovinyJaTri, &ir.PovinyOdCes, &ir.PovinyOJ2})
      *f = 0;
    ir.SuAuZaokrVynosy = "648000";
    ir.PocetDniSplatnostiFakt = 14;
    invoices::LoadRoundingLineSettings();
    common::SetWorkingDate(D(1, 3, 2024));
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::AmountPictureSettings.insTypMasky = 3;
    common::AmountPictureSettings.pocetMistMnozstvi = 2;
    codelists::ResetAccountSets();
    common::ResetStringCache();
    codelists::InitAccountSetServices();
    invoices::ResetPostingDocumentConditions();
  }
  void TearDown() override {
    print::ViewerHooks().ViewerKey.Reset();
    invoices::CloseVatSettingsFile();
    invoices::ResetVatSettings();
    if (codelists::IsChartOpen()) codelists::CloseChartOfAccounts();
    codelists::CloseAccountSets();
    codelists::ResetAccountSets();
    common::ResetStringCache();
    common::ResetAccountSetHooks();
    common::ResetAmountPictureSettings();
    TTradeTest::TearDown();
  }
  // The chart open with these accounts and names (UTF-8).
  void OpenChart(std::initializer_list<std::pair<const char*, const char*>> accounts) {
    codelists::OpenChartOfAccounts();
    for (const auto& [suau, name] : accounts) {
      codelists::TAccountRecord a{};
      a.SuAu = suau;
      a.Name = Utf8ToKamenicky(name);
      codelists::NormalizeAccountRecord(a);
      codelists::test::AddTo(codelists::Chart().File, a);
    }
  }
  // "Tisk dokladu" from its dialog ("Tisk" chosen) over the current pair:
  // the report TRZBY_OF as it is handed to the viewer.
  std::string PrintRevenueDocuments() {
    std::string report;
    const std::string file = shell::GetListFolder() + shell::GetFileName(13);
    THookScope<void(std::string_view)> view(recfile::ViewReportHook, [&](std::string_view name) {
      EXPECT_EQ(name, file);
      report = ReadFile(file);
    });
    Keys().Key(platform::kKeyEnter);
    PrintIssuedInvoiceDocuments(CurrentTradeFiles().Header, CurrentTradeFiles().Lines);
    return report;
  }
  TTradeDocumentHeader Stored(std::string_view number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    EXPECT_TRUE(recfile::ReadRecordByKey(CurrentTradeFiles().Header, HeaderBytes(h), 1));
    return h;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(platform::NativeFileName(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return KamenickyToUtf8(s.str());
  }
};

}  // namespace orb::trade::test
