// The code fields of the entry screens, held by one table: every field that
// is checked against a code list, a pick list or a setting, with the list,
// when the check runs and what a wrong value gets. The walk runs in the real
// program started on a fresh demo unit: no other command ran before, so each
// check has to open what it needs itself. Each row builds its screen as the
// module builds it, types a code its list does not hold (refused: the
// list-or-new question, the empty-list question or the warning) and, where
// the row seeds its list or names rates in force, the codes the list holds
// (accepted without a question). A field whose check is a pick list offers
// it for a code outside it (left with Esc, the code is refused); a row for a
// user level without the check takes any code as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/core/asset_config.h"
#include "assets/core/asset_state.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_movement_form.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/core/warehouses.h"
#include "common/dates.h"
#include "common/group_totals.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/price_list.h"
#include "partners/core/customers.h"
#include "partners/core/price_corrections.h"
#include "partners/core/suppliers.h"
#include "partners/screens/packaging.h"
#include "partners/screens/price_list_screens.h"
#include "partners/screens/small_lists.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "program_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/movement_document_screens.h"
#include "stock/core/movement_documents.h"
#include "stock/screens/movement_editor.h"
#include "stock/screens/stock_item_card_form.h"
#include "trade/books/revenue_posting_checks.h"
#include "trade/screens/revenue_posting_screen.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/user_forms.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"

namespace orb::testing {
namespace {

// The screens of the table.
enum TScreen {
  scRevenueLines,
  scAssetCard,
  scStockHeader,
  scStockLine,
  scStockCard,
  scPriceList,
  scAssetMovement,
  scSmallAssetMovement,
  scPriceCorrection,
  scPackaging
};

// The lists a row seeds with the code it expects accepted (slNone: nothing
// seeded; the row holds the refusal only, or codes the demo unit holds).
enum TSeedList {
  slNone,
  slCostCentre,
  slPerformance,
  slMachine,
  slPlot,
  slOrder,
  slOj2,
  slPriceList,
  slWarehouse,
  slCustomer,
  slAssetLists,  // the fixed-asset and small-asset lists of a code and a name
  slAssetMovementKind,
  slSmallAssetMovementKind,
  slLocation3
};

// What a code the list lacks gets: a question or a warning, the pick list
// of the values allowed (left with Esc), or nothing at all (a user level
// without the check).
enum TRefusal { rfWord, rfPickList, rfTaken };

struct TCodeFieldRow {
  const char* screen;  // as its window is titled
  const char* field;   // prompt or column
  const char* list;    // what the value is checked against
  const char* when;    // when the check runs
  const char* wrong;   // what a wrong value gets
  TScreen at;
  int number;  // the field's number on its screen
  TSeedList seed;
  const char* held;     // the codes the list holds, separated by commas
  const char* missing;  // a code no list holds
  TRefusal refusal = rfWord;
  uint8_t level = 3;  // the user level the screen is built for
};

// Written from the descriptions of the screens.
const TCodeFieldRow kCodeFields[] = {
    // The VAT rates of the working date (S1: 12 and 21), which these fields
    // read for themselves: each row starts with no VAT settings selected.
    {"Skladová položka", "DPH (29)", "VAT rates of the working date", "leaving the field",
     "rates-in-force message, refused", scStockCard, 29, slNone, "12,21", "13"},
    {"Skladová položka", "DPH (33)", "VAT rates of the working date", "leaving the field",
     "rates-in-force message, refused", scStockCard, 33, slNone, "12,21", "13"},
    {"Ceník", "Daň z přidané hodnoty (9)", "VAT rates of the working date", "leaving the field",
     "rates-in-force message, refused", scPriceList, 9, slNone, "12,21", "13"},
    // " Zaúčtování tržeb ", line 1 (fields 12 × (line - 1) + column).
    {"Zaúčtování tržeb", "plot", "plots", "leaving the field", "list-or-new question, refused", scRevenueLines,
     trade::rpPlot, slPlot, "12", "1234"},
    {"Zaúčtování tržeb", "order", "orders", "leaving the field", "list-or-new question, refused", scRevenueLines,
     trade::rpOrder, slOrder, "12", "1234"},
    {"Zaúčtování tržeb", "machine", "machines", "leaving the field", "list-or-new question, refused", scRevenueLines,
     trade::rpMachine, slMachine, "12", "1234"},
    {"Zaúčtování tržeb", "cost centre", "cost centres", "leaving the field", "list-or-new question, refused",
     scRevenueLines, trade::rpCentre, slCostCentre, "12", "1234"},
    {"Zaúčtování tržeb", "performance", "performances", "leaving the field", "list-or-new question, refused",
     scRevenueLines, trade::rpPerformance, slPerformance, "12", "1234"},
    {"Zaúčtování tržeb", "revenue account", "chart of accounts", "leaving the field", "list-or-new question, refused",
     scRevenueLines, trade::rpAccount, slNone, nullptr, "999991"},
    // " Položka majetku " (field number = tag), for every user level.
    {"Položka majetku", "cost centre (39)", "cost centres", "leaving the field", "list-or-new question, refused",
     scAssetCard, 39, slCostCentre, "12", "555"},
    {"Položka majetku", "performance (40)", "performances", "leaving the field", "list-or-new question, refused",
     scAssetCard, 40, slPerformance, "12", "555"},
    {"Položka majetku", "machine (41)", "machines", "leaving the field", "list-or-new question, refused", scAssetCard,
     41, slMachine, "12", "555"},
    {"Položka majetku", "OJ2 (42)", "OJ2 units", "leaving the field", "list-or-new question, refused", scAssetCard, 42,
     slOj2, "12", "555"},
    {"Položka majetku", "order (43)", "orders", "leaving the field", "list-or-new question, refused", scAssetCard, 43,
     slOrder, "12", "555"},
    {"Položka majetku", "plot (44)", "plots", "leaving the field", "list-or-new question, refused", scAssetCard, 44,
     slPlot, "12", "555"},
    {"Položka majetku", "Umístění (45)", "asset locations", "leaving the field", "list-or-new question, refused",
     scAssetCard, 45, slAssetLists, "12", "555"},
    {"Položka majetku", "Odp.pracovník (46)", "workers", "leaving the field", "empty-list question, refused",
     scAssetCard, 46, slNone, nullptr, "555"},
    {"Položka majetku", "Výrobce/Dodavatel (47)", "suppliers", "leaving the field", "empty-list question, refused",
     scAssetCard, 47, slNone, nullptr, "999"},
    {"Položka majetku", "Způsob nabytí (13)", "acquisition methods", "leaving the field",
     "list-or-new question, refused", scAssetCard, 13, slAssetLists, "12", "98"},
    {"Položka majetku", "Důvod vyřazení (19)", "disposal reasons", "leaving the field", "list-or-new question, refused",
     scAssetCard, 19, slAssetLists, "12", "98"},
    // The stock movement document's header pane.
    {"Pohyb zásob", "Období (0)", "period check", "leaving the field", "warning, refused", scStockHeader, 0, slNone,
     nullptr, "13-24"},
    {"Pohyb zásob", "DP (2)", "stock movement kinds", "leaving the field", "list-or-new question, refused",
     scStockHeader, 2, slNone, nullptr, "97"},
    {"Pohyb zásob", "Dodava (7)", "suppliers", "leaving the field", "empty-list question, refused", scStockHeader, 7,
     slNone, nullptr, "999"},
    // The line pane.
    {"Pohyb zásob", "Sklad (0)", "warehouses", "leaving the field", "list-or-new question, refused", scStockLine, 0,
     slNone, nullptr, "99998"},
    {"Pohyb zásob", "plot (10)", "plots", "leaving the field", "list-or-new question, refused", scStockLine, 10, slPlot,
     "12", "1234"},
    {"Pohyb zásob", "order (11)", "orders", "leaving the field", "list-or-new question, refused", scStockLine, 11,
     slOrder, "12", "1234"},
    {"Pohyb zásob", "machine (12)", "machines", "leaving the field", "list-or-new question, refused", scStockLine, 12,
     slMachine, "12", "1234"},
    {"Pohyb zásob", "OJ2 (13)", "OJ2 units", "leaving the field", "list-or-new question, refused", scStockLine, 13,
     slOj2, "12", "1234"},
    {"Pohyb zásob", "cost centre (14)", "cost centres", "leaving the field", "list-or-new question, refused",
     scStockLine, 14, slCostCentre, "12", "1234"},
    // " Doklad pohybu majetku " (field numbers of the form): its checks are
    // the immediate ones of the levels Začátečník and Pokročilý.
    {"Doklad pohybu majetku", "DP (2)", "asset movement kinds", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 2, slAssetMovementKind, "12", "98", rfWord, 1},
    {"Doklad pohybu majetku", "Typ majetku (7)", "asset kinds 0..3", "leaving the field", "pick list, refused",
     scAssetMovement, 7, slNone, "0,1,2,3", "7", rfPickList, 1},
    {"Doklad pohybu majetku", "S K P (9)", "classification", "leaving the field", "empty-list question, refused",
     scAssetMovement, 9, slNone, nullptr, "99-99-99", rfWord, 1},
    {"Doklad pohybu majetku", "OS (12)", "tax depreciation groups", "leaving the field", "empty-list question, refused",
     scAssetMovement, 12, slNone, nullptr, "9", rfWord, 1},
    {"Doklad pohybu majetku", "Procento navýšení odpisu (19)", "00, 10, 15, 20", "leaving the field",
     "pick list, refused", scAssetMovement, 19, slNone, "00,10,15,20", "05", rfPickList, 1},
    {"Doklad pohybu majetku", "Způsob nabytí (20)", "acquisition methods", "leaving the field",
     "list-or-new question, refused", scAssetMovement, 20, slAssetLists, "12", "98", rfWord, 1},
    {"Doklad pohybu majetku", "Důvod vyřazení (26)", "disposal reasons", "leaving the field",
     "list-or-new question, refused", scAssetMovement, 26, slAssetLists, "12", "98", rfWord, 1},
    {"Doklad pohybu majetku", "Typ odpisu (28)", "accounting depreciation types 0..4", "leaving the field",
     "pick list, refused", scAssetMovement, 28, slNone, "0,1,2,3,4", "7", rfPickList, 1},
    {"Doklad pohybu majetku", "Odpisový plán (32)", "accounting depreciation plans", "leaving the field",
     "empty-list question, refused", scAssetMovement, 32, slNone, nullptr, "998", rfWord, 1},
    {"Doklad pohybu majetku", "Typ odpisu (37)", "tax depreciation types 0..4", "leaving the field",
     "pick list, refused", scAssetMovement, 37, slNone, "0,1,2,3,4", "7", rfPickList, 1},
    {"Doklad pohybu majetku", "cost centre (46)", "cost centres", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 46, slCostCentre, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "performance (47)", "performances", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 47, slPerformance, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "machine (48)", "machines", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 48, slMachine, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "OJ2 (49)", "OJ2 units", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 49, slOj2, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "order (50)", "orders", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 50, slOrder, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "plot (51)", "plots", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 51, slPlot, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "Umístění (52)", "asset locations", "leaving the field", "list-or-new question, refused",
     scAssetMovement, 52, slAssetLists, "12", "555", rfWord, 1},
    {"Doklad pohybu majetku", "Odp.pracovník (53)", "workers", "leaving the field", "empty-list question, refused",
     scAssetMovement, 53, slNone, nullptr, "555", rfWord, 1},
    {"Doklad pohybu majetku", "Výrobce/Dodavatel (54)", "suppliers", "leaving the field",
     "empty-list question, refused", scAssetMovement, 54, slNone, nullptr, "999", rfWord, 1},
    // The levels Dealer and Expert get only the save checks.
    {"Doklad pohybu majetku", "DP (2), Expert", "none", "-", "taken as typed", scAssetMovement, 2, slNone, nullptr,
     "98", rfTaken, 3},
    {"Doklad pohybu majetku", "cost centre (46), Expert", "none", "-", "taken as typed", scAssetMovement, 46, slNone,
     nullptr, "555", rfTaken, 3},
    // " Doklad pohybu drobného majetku ": its look-ups hold for every level.
    {"Doklad pohybu drobného majetku", "DP (2)", "small-asset movement kinds", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 2, slSmallAssetMovementKind, "12", "98"},
    {"Doklad pohybu drobného majetku", "Druh (9)", "small-asset kinds", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 9, slAssetLists, "12", "98"},
    {"Doklad pohybu drobného majetku", "Odpověd.osoba (15)", "workers", "leaving the field",
     "empty-list question, refused", scSmallAssetMovement, 15, slNone, nullptr, "555"},
    {"Doklad pohybu drobného majetku", "Umístění 1 (17)", "locations 1", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 17, slAssetLists, "12", "98"},
    {"Doklad pohybu drobného majetku", "Umístění 2 (19)", "locations 2", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 19, slAssetLists, "12", "998"},
    {"Doklad pohybu drobného majetku", "Umístění 3 (21)", "locations 3", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 21, slLocation3, "12", "998"},
    {"Doklad pohybu drobného majetku", "cost centre (23)", "cost centres", "leaving the field",
     "list-or-new question, refused", scSmallAssetMovement, 23, slCostCentre, "12", "1234"},
    // " Cenové korekce " (command 419).
    {"Cenové korekce", "Ceník (0)", "invoicing price list", "leaving the field", "list-or-new question, refused",
     scPriceCorrection, 0, slPriceList, "12", "999"},
    {"Cenové korekce", "Sklad (2)", "warehouses", "leaving the field", "list-or-new question, refused",
     scPriceCorrection, 2, slWarehouse, "1", "99998"},
    {"Cenové korekce", "Položka (3)", "stock items", "leaving the field", "empty-list question, refused",
     scPriceCorrection, 3, slNone, nullptr, "999"},
    {"Cenové korekce", "Číslo odběratele (5)", "customers", "leaving the field", "list-or-new question, refused",
     scPriceCorrection, 5, slCustomer, "12", "999"},
    // " Typ obalu " (command 420).
    {"Typ obalu", "Ceník (0)", "invoicing price list", "leaving the field", "list-or-new question, refused",
     scPackaging, 0, slPriceList, "12", "999"},
    {"Typ obalu", "Sklad (1)", "warehouses", "leaving the field", "list-or-new question, refused", scPackaging, 1,
     slWarehouse, "1", "99998"},
    {"Typ obalu", "Položka (2)", "stock items", "leaving the field", "empty-list question, refused", scPackaging, 2,
     slNone, nullptr, "999"},
};

template <class R>
void AddRecord(recfile::TRecordFile* f, R& r, void (*normalize)(R&)) {
  normalize(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&r)));
}

// Code "12" into a dimension list, the price list, the customers or the
// asset and small-asset lists, code "1" into the warehouses (each opened and
// closed for it).
void Seed(TSeedList list) {
  using namespace codelists;
  switch (list) {
    case slCostCentre: {
      OpenCostCentres();
      TCostCentreRecord r{};
      r.CisStred = "12";
      AddRecord(CostCentreList().File, r, NormalizeCostCentreRecord);
      CloseCostCentres();
      break;
    }
    case slPerformance: {
      OpenPerformanceList();
      TPerformanceRecord r{};
      r.CisVykon = "12";
      AddRecord(PerformanceList().File, r, NormalizePerformanceRecord);
      ClosePerformanceList();
      break;
    }
    case slMachine: {
      OpenMachineList();
      TMachineRecord r{};
      r.CisStroj = "12";
      AddRecord(MachineList().File, r, NormalizeMachineRecord);
      CloseMachineList();
      break;
    }
    case slPlot: {
      OpenPlotList();
      TPlotRecord r{};
      r.CisPozem = "12";
      AddRecord(PlotList().File, r, NormalizePlotRecord);
      ClosePlotList();
      break;
    }
    case slOrder: {
      OpenOrderList();
      TOrderRecord r{};
      r.CisZakaz = "12";
      AddRecord(OrderList().File, r, NormalizeOrderRecord);
      CloseOrderList();
      break;
    }
    case slOj2: {
      OpenOj2List();
      TOj2Record r{};
      r.CisOj2 = "12";
      AddRecord(Oj2List().File, r, NormalizeOj2Record);
      CloseOj2List();
      break;
    }
    case slPriceList: {
      partners::OpenPriceListFile();
      partners::TPriceListRecord r{};
      r.CisCenik = "12";
      AddRecord(partners::PriceList().File, r, partners::NormalizePriceListRecord);
      partners::ClosePriceListFile();
      break;
    }
    case slWarehouse: {
      OpenWarehouses();
      TWarehouseRecord r{};
      r.CisSklad = "1";
      r.CisStred = "0";
      AddRecord(WarehouseList().File, r, NormalizeWarehouseRecord);
      CloseWarehouses();
      break;
    }
    case slCustomer: {
      ASSERT_TRUE(partners::OpenCustomerFile());
      partners::TCustomerRecord r{};
      r.CislOdbe = "12";
      AddRecord(partners::CustomerFile().File, r, partners::NormalizeCustomerRecord);
      partners::CloseCustomerFile();
      break;
    }
    case slAssetLists:
      for (assets::TAssetListId id :
           {assets::TAssetListId::Locations, assets::TAssetListId::Acquisition, assets::TAssetListId::Disposal,
            assets::TAssetListId::Location1, assets::TAssetListId::Location2, assets::TAssetListId::Kinds}) {
        const assets::TCodeListLayout& layout = assets::SimpleListInfo(id).layout;
        std::vector<uint8_t> r(layout.recordLength, 0);
        assets::SetCodeListCode(r.data(), layout, "12");
        assets::NormalizeCodeListRecord(r.data(), layout);
        assets::OpenAssetList(id);
        ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(id).File, r.data()));
        assets::CloseAssetList(id);
      }
      break;
    case slAssetMovementKind: {
      assets::OpenAssetMovementKinds();
      assets::TAssetMovementKind r{};
      r.Number = "12";
      AddRecord(assets::AssetMovementKindFile(), r, assets::NormalizeAssetMovementKind);
      assets::CloseAssetMovementKinds();
      break;
    }
    case slSmallAssetMovementKind: {
      smallassets::OpenSmallAssetMovementKinds();
      smallassets::TSmallAssetMovementKind r{};
      r.Code = "12";
      AddRecord(smallassets::SmallAssetMovementKinds().File, r, smallassets::NormaliseSmallAssetMovementKind);
      smallassets::CloseSmallAssetMovementKinds();
      break;
    }
    case slLocation3: {
      smallassets::OpenLocation3();
      std::vector<uint8_t> r(sizeof(smallassets::TLocationRecord), 0);
      assets::SetCodeListCode(r.data(), smallassets::kLocation3Layout, "12");
      assets::NormalizeCodeListRecord(r.data(), smallassets::kLocation3Layout);
      ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetLocations3().File, r.data()));
      smallassets::CloseLocation3();
      break;
    }
    case slNone: break;
  }
}

// What a typed value got: accepted, and whether a question or a warning
// came first.
struct TOutcome {
  bool accepted = false;
  int questions = 0;
};

class CodeFieldsTest : public TProgramTest {};

TEST_F(CodeFieldsTest, EveryCodeFieldRefusesWhatItsListLacksAndTakesWhatItHolds) {
  std::vector<std::string> failures;
  const int code = Run([&] {
    shell::TInstallationRecord& ir = shell::InstallationRecord();
    for (uint8_t* on :
         {&ir.PovinyPozem, &ir.PovinyZakaz, &ir.PovinyStroj, &ir.PovinyStred, &ir.PovinyVykon, &ir.PovinyOJ2})
      *on = 1;
    ir.ZakazKontrolyUctovani = 0;
    // The highest user level: the card's checks hold for it too.
    ir.UserLevel = 3;
    for (TSeedList l : {slCostCentre, slPerformance, slMachine, slPlot, slOrder, slOj2, slPriceList, slWarehouse,
                        slCustomer, slAssetLists, slAssetMovementKind, slSmallAssetMovementKind, slLocation3})
      Seed(l);
    // The rates of the unit's country since 2024: 12 and 21.
    invoices::OpenVatSettingsFile();
    invoices::TVatSettingsRecord vat{};
    vat.Country = invoices::HomeCountryCode();
    vat.ValidFrom = common::DMYToDate(1, 1, 2024);
    vat.ReducedRate = 12;
    vat.BasicRate = 21;
    ASSERT_TRUE(recfile::AddRecordWithKeys(invoices::VatSettings().File, reinterpret_cast<const uint8_t*>(&vat)));
    invoices::CloseVatSettingsFile();
    int questions = 0;
    ui::ListOrNewCodeHook.Set([&](std::string_view) {
      ++questions;
      return uint8_t(2);  // back: the value is refused
    });
    QuestionHook.Set([&](std::string_view) {
      ++questions;
      return false;
    });
    WarningHook.Set([&](std::string_view) { ++questions; });
    ReportHook.Set([&](std::string_view) { ++questions; });
    ui::PickFormHook.Set([](std::string_view, std::string&) { return false; });

    // Types the value into the field of the row's screen, as left by Enter.
    using assets::TAssetListId;
    const TAssetListId movementLists[] = {TAssetListId::Classification, TAssetListId::TaxGroups,
                                          TAssetListId::Plans,          TAssetListId::Locations,
                                          TAssetListId::Acquisition,    TAssetListId::Disposal};
    const TAssetListId smallAssetLists[] = {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds};
    auto type = [&](const TCodeFieldRow& row, std::string_view value) {
      TOutcome out;
      questions = 0;
      ir.UserLevel = row.level;
      ui::TEntryScreen local;
      ui::TEntryScreen* s = nullptr;
      stock::TStockMovementLine line{};
      std::string itemName;
      bool blocked = false;
      recfile::TRecordFile* cards = nullptr;
      recfile::TRecordFile* table = nullptr;
      shell::TFileSetList sets;
      int number = row.number;
      switch (row.at) {
        case scRevenueLines:
          trade::SetUpIssuedInvoicePostingForm();
          s = &trade::RevenuePostingForm()->Lines;
          number = trade::PostingLineFieldNumber(1, row.number);
          break;
        case scAssetCard:
          // The asset data standing in the current period.
          assets::ReadAssetPeriodSettings();
          assets::ReadAssetConfiguration();
          assets::AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
          if (!assets::OpenAssetState(0, true, 0)) return out;
          cards = assets::AssetState().File;
          assets::ChooseAssetCardForm(cards);
          s = ui::RecordFormScreen(cards);
          break;
        case scStockHeader:
          stock::OpenMovementHeaders();
          stock::BuildMovementHeaderPane(local);
          s = &local;
          break;
        case scStockLine:
          stock::OpenMovementHeaders();
          ui::InitEntryScreen(local);
          stock::BuildMovementLinePane(local, line, itemName, blocked);
          s = &local;
          break;
        case scStockCard:
          invoices::ResetVatSettings();
          ui::InitEntryScreen(local);
          stock::card_form::AddCardField(local, row.number, "DPH", 1, 1, 1, 10);
          s = &local;
          number = local.last != nullptr ? local.last->number : -1;
          break;
        case scPriceList:
          invoices::ResetVatSettings();
          partners::OpenPriceListFile();
          partners::OpenPriceListForm(partners::PriceList().File, true);
          s = ui::RecordFormScreen(partners::PriceList().File);
          number = -1;
          for (ui::TEntryField* p = s != nullptr ? s->first : nullptr; p != nullptr && number < 0; p = p->next)
            if (p->prompt == " Daň z přidané hodnoty : "_kam) number = p->number;
          break;
        case scAssetMovement:
          // What command 192 opens, and a new document in the form.
          assets::ReadAssetPeriodSettings();
          assets::ReadAssetConfiguration();
          assets::AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
          common::OpenSharedCodeLists();
          if (!assets::OpenAssetState(1, false, 0)) {
            common::CloseSharedCodeLists();
            return out;
          }
          partners::OpenWorkerFile();
          partners::OpenSupplierFile();
          assets::OpenAssetMovements();
          for (TAssetListId id : movementLists) assets::OpenAssetList(id);
          assets::movement_form::PrepareNewMovement();
          table = assets::AssetMovements().File;
          assets::movement_form::OpenMovementForm(table, false);
          s = ui::RecordFormScreen(table);
          break;
        case scSmallAssetMovement:
          // What command 249 opens, and a new document in the form.
          smallassets::LoadSmallAssetConfig();
          if (!smallassets::OpenSmallAssetCards(true, false, false)) return out;
          for (TAssetListId id : smallAssetLists) assets::OpenAssetList(id);
          smallassets::OpenLocation3();
          smallassets::OpenSmallAssetMovementKinds();
          partners::OpenWorkerFile();
          codelists::OpenCostCentres();
          codelists::OpenChartOfAccounts();
          codelists::OpenSyntheticAccounts();
          ui::OpenNotesFile(smallassets::SmallAssetFileName(19));
          smallassets::OpenSmallAssetPostingRules();
          smallassets::OpenSmallAssetMovements();
          smallassets::NewSmallAssetMovementDefaults(smallassets::SmallAssetMovements().Record);
          table = smallassets::SmallAssetMovements().File;
          smallassets::OpenSmallAssetMovementForm(table, false);
          s = ui::RecordFormScreen(table);
          break;
        case scPriceCorrection:
        case scPackaging: {
          // The file sets of the command, and a new record in the form.
          const bool corrections = row.at == scPriceCorrection;
          const shell::TCommandRoute* route = shell::FindCommandRoute(corrections ? 419 : 420);
          if (route == nullptr) return out;
          sets = shell::ParseFileSets(route->files);
          if (!shell::OpenFileSets(sets)) return out;
          if (corrections) {
            partners::NewPriceCorrectionRecord();
            table = partners::PriceCorrections().File;
            partners::OpenPriceCorrectionForm(table, false);
          } else {
            partners::NewPackagingRecord();
            table = partners::Packaging().File;
            partners::OpenPackagingForm(table, false);
          }
          s = ui::RecordFormScreen(table);
          break;
        }
      }
      ui::TEntryField* f = s != nullptr && number >= 0 ? ui::FieldByNumber(*s, number) : nullptr;
      if (f != nullptr && f->validate) {
        f->text = std::string(value);
        f->flags |= ui::effValueDiffers;
        ui::LastEntryCommand() = ui::ecEnter;
        // A pick list offered for a value outside it is left with Esc.
        const bool pickList = row.refusal == rfPickList && value == row.missing;
        if (pickList) con.Key(platform::kKeyEsc);
        const size_t keys = con.Pending();
        uint8_t c = 0;
        std::string message;
        out.accepted = f->validate(*f, c, message);
        // A refusal the screen's error procedure shows.
        if (!out.accepted && !message.empty()) ++questions;
        if (con.Pending() < keys) ++questions;
      } else {
        out.accepted = true;  // no check at all: anything passes
      }
      out.questions = questions;
      switch (row.at) {
        case scRevenueLines: trade::DisposeIssuedInvoicePostingForm(); break;
        case scAssetCard:
          ui::CloseRecordFormWindow(cards);
          ui::DisposeRecordForm(cards);
          assets::CloseAssetState();
          break;
        case scStockHeader:
        case scStockLine:
          ui::DisposeEntryScreen(local);
          stock::CloseMovementHeaders();
          break;
        case scStockCard: ui::DisposeEntryScreen(local); break;
        case scPriceList:
          ui::CloseRecordFormWindow(partners::PriceList().File);
          ui::DisposeRecordForm(partners::PriceList().File);
          partners::ClosePriceListFile();
          break;
        case scAssetMovement:
          ui::CloseRecordFormWindow(table);
          ui::DisposeRecordForm(table);
          for (TAssetListId id : movementLists) assets::CloseAssetList(id);
          assets::CloseAssetMovements();
          partners::CloseSupplierFile();
          partners::CloseWorkerFile();
          assets::CloseAssetState();
          common::CloseSharedCodeLists();
          break;
        case scSmallAssetMovement:
          ui::CloseRecordFormWindow(table);
          ui::DisposeRecordForm(table);
          smallassets::CloseSmallAssetMovements();
          smallassets::CloseSmallAssetPostingRules();
          ui::FreeNoteBuffers();
          codelists::CloseSyntheticAccounts();
          codelists::CloseChartOfAccounts();
          codelists::CloseCostCentres();
          partners::CloseWorkerFile();
          smallassets::CloseSmallAssetMovementKinds();
          smallassets::CloseLocation3();
          for (TAssetListId id : smallAssetLists) assets::CloseAssetList(id);
          smallassets::CloseSmallAssetCards();
          break;
        case scPriceCorrection:
        case scPackaging:
          ui::CloseRecordFormWindow(table);
          ui::DisposeRecordForm(table);
          shell::CloseFileSets(sets);
          break;
      }
      ir.UserLevel = 3;
      return out;
    };

    for (const TCodeFieldRow& row : kCodeFields) {
      const std::string name = std::string(row.screen) + " / " + row.field;
      const TOutcome wrong = type(row, row.missing);
      if (row.refusal == rfTaken) {
        if (!wrong.accepted || wrong.questions != 0) failures.push_back(name + ": checked " + row.missing);
      } else if (wrong.accepted) {
        failures.push_back(name + ": took " + row.missing + " (" + row.list + ")");
      } else if (wrong.questions == 0) {
        failures.push_back(name + ": refused " + row.missing + " without a word");
      }
      for (std::string_view held = row.held != nullptr ? row.held : ""; !held.empty();) {
        const size_t comma = std::min(held.find(','), held.size());
        const std::string code(held.substr(0, comma));
        held.remove_prefix(std::min(comma + 1, held.size()));
        const TOutcome out = type(row, code);
        if (!out.accepted || out.questions != 0) failures.push_back(name + ": refused " + code);
      }
    }
  });
  EXPECT_EQ(code, 0);
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << all;
}

}  // namespace
}  // namespace orb::testing
