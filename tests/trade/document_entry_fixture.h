// The fixture of the trade documents' entry tests: the trade fixture with the
// screen text of the entry allocated, and the definition files they write.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/dimension_lists_fixture.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/warehouses.h"
#include "common/amount_pictures.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "records/codelists/movement_kinds.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "ui/lists/record_browser.h"
#include "partners/core/customers.h"
#include "partners/core/price_list.h"
#include "ui/lists/code_lookup.h"
#include "records/shell/global_settings.h"
#include "invoices/core/vat_settings.h"
#include "trade/core/customer_checks.h"
#include "trade/core/document_store.h"
#include "trade/core/header_rules.h"
#include "trade/core/screen_definition.h"
#include "trade/screens/document_entry_screen.h"
#include "ui/entry/entry_draw.h"
#include "trade_fixture.h"

namespace orb::trade {

class TDocumentEntryTest : public test::TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    AllocateScreenText();
  }
  void TearDown() override {
    FreeTradeDocumentScreen();
    TradeStoreImages() = {};
    invoices::ResetVatSettings();
    codelists::CloseWarehouses();
    TTradeTest::TearDown();
  }
  // A definition file of the working folder; the first line is its title.
  std::string Definition(const std::string& name, const std::string& body) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << "Definice\r\n" << body;
    return path;
  }
  static std::string DefRow(int n) { return std::string(TradeScreenDefinition().Text->Row(n)); }
  // n painted rows of one blank (an empty line is skipped).
  static std::string Rows(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += " \n";
    return r;
  }
};

}  // namespace orb::trade
