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
#include "stock/screens/stock_reports_screen.h"
#include "stock/core/sales_posting_groups.h"
#include "records/stock/posting_rules.h"
#include "records/assets/asset_code_lists.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "partners/screens/customer_card.h"
#include "partners/screens/supplier_register.h"
#include "partners/core/countries.h"
#include "common/number_text.h"
#include "trade/books/revenue_posting_checks.h"
#include "trade/screens/revenue_posting_screen.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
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
  scSmallAssetPostingRule,
  scPriceCorrection,
  scPackaging,
  scCustomerCard,
  scStockAnalysis,
  scSupplierCard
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
  slLocation3,
  slMovementKind,
  slMaterialGroup,
  slUnit,
  slSalesPostingGroup,
  slAssetYearLists,  // the classification (SKP 010100, OS 1) and the tax group 1 of the asset year
  slCountries,       // the EU countries the country list offers to fill in when it is empty
  slAccounts         // the accounts 311000 (a customers'), 321000 (a suppliers') and 324000
};

// What a code the list lacks gets: a question or a warning, the pick list
// of the values allowed (left with Esc), nothing at all (a user level
// without the check), the question whether to look into the list with no
// new record offered (a list the user may only read), or the form of a new
// record (left with Esc).
enum TRefusal { rfWord, rfPickList, rfTaken, rfListOnly, rfNewForm };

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
  uint8_t level = 3;    // the user level the screen is built for
  uint8_t command = 0;  // the command the field is left with (0: Enter)
  // A text the screen must not show while the check waits for a key (a
  // window the check must not open).
  const char* screenLacks = nullptr;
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
    {"Doklad pohybu majetku", "S K P (9)", "classification", "leaving the field", "not-found question, refused",
     scAssetMovement, 9, slAssetYearLists, "010100", "99-99-99", rfWord, 1},
    // The new-record key with a code shorter than six digits opens the form
    // of a new classification, not the pick list of the codes it begins.
    {"Doklad pohybu majetku", "S K P (9), new-record key", "classification", "leaving the field",
     "new record's form, refused", scAssetMovement, 9, slAssetYearLists, nullptr, "01", rfNewForm, 1, 39,
     "Klasifikace produktů"},
    // A beginner only reads the groups: no new group is offered.
    {"Doklad pohybu majetku", "OS (12)", "tax depreciation groups", "leaving the field",
     "not-found question without a new record, refused", scAssetMovement, 12, slAssetYearLists, "1", "9", rfListOnly,
     1},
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
    // " Předpis " of the small-asset posting rules (command 278).
    {"Předpis", "Druh pohybu (0)", "small-asset movement kinds", "leaving the field", "list-or-new question, refused",
     scSmallAssetPostingRule, 0, slSmallAssetMovementKind, "12", "98"},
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
    // " Odběratel " (tag = field number): both values go into the trade
    // documents of the customer.
    {"Odběratel", "Sklad (47)", "warehouses", "leaving the field", "list-or-new question, refused", scCustomerCard, 47,
     slWarehouse, "1", "77777"},
    {"Odběratel", "Druh pohybu (48)", "stock movement kinds", "leaving the field", "list-or-new question, refused",
     scCustomerCard, 48, slMovementKind, "12", "99"},
    // " Skladová položka ": the code fields of the card's catalogue.
    {"Skladová položka", "Sklad (1)", "warehouses", "leaving the field", "list-or-new question, refused", scStockCard,
     1, slWarehouse, "1", "99998"},
    {"Skladová položka", "MS (4)", "material groups", "leaving the field", "list-or-new question, refused", scStockCard,
     4, slMaterialGroup, "12", "98"},
    {"Skladová položka", "MJ (7)", "units", "leaving the field", "list-or-new question, refused", scStockCard, 7,
     slUnit, "12", "99"},
    {"Skladová položka", "Účtování (28)", "sales posting groups", "leaving the field", "list-or-new question, refused",
     scStockCard, 28, slSalesPostingGroup, "12", "999998"},
    {"Skladová položka", "KRAJ (46)", "regions", "leaving the field", "empty-list question, refused", scStockCard, 46,
     slNone, nullptr, "98"},
    {"Skladová položka", "CISMJBAL (111)", "units", "leaving the field", "list-or-new question, refused", scStockCard,
     111, slUnit, "12", "99"},
    {"Skladová položka", "CISVMJ (122)", "units", "leaving the field", "list-or-new question, refused", scStockCard,
     122, slUnit, "12", "99"},
    {"Skladová položka", "KOD_ZEME (227)", "country numbers", "leaving the field", "list-or-new question, refused",
     scStockCard, 227, slCountries, "004", "999"},
    {"Skladová položka", "KOD_ZEME_P (228)", "countries", "leaving the field", "list-or-new question, refused",
     scStockCard, 228, slCountries, "DE", "QQ"},
    // The partners' accounts, whichever command opened the card: a card
    // opened from a document's partner pick finds no chart open.
    {"Dodavatel", "SuAu (1)", "suppliers' accounts", "leaving the field", "outside-the-kind warning, refused",
     scSupplierCard, 1, slAccounts, "321000", "311000"},
    {"Dodavatel", "SuAu (1), not in the chart", "suppliers' accounts", "leaving the field",
     "list-or-new question, refused", scSupplierCard, 1, slAccounts, nullptr, "321999"},
    {"Odběratel", "SuAu (6)", "customers' accounts", "leaving the field", "outside-the-kind warning, refused",
     scCustomerCard, 6, slAccounts, "311000", "321000"},
    {"Odběratel", "SuAuZ (7)", "chart of accounts", "leaving the field", "list-or-new question, refused",
     scCustomerCard, 7, slAccounts, "324000", "999991"},
    // The level filters of the stock consumption and sales analyses, checked
    // by the digits of the level's codes (2, 1, ..., 6), whatever the width
    // of the field.
    {"Rozbor spotřeby", "level 1 filter", "set of 2-digit codes", "leaving the field", "warning, refused",
     scStockAnalysis, 1, slNone, "0..99", "100"},
    {"Rozbor spotřeby", "level 2 filter", "set of 1-digit codes", "leaving the field", "warning, refused",
     scStockAnalysis, 2, slNone, "0..9", "10"},
    {"Rozbor spotřeby", "level 8 filter", "set of 6-digit codes", "leaving the field", "warning, refused",
     scStockAnalysis, 8, slNone, "0..999999", "1000000"},
};

template <class R>
void AddRecord(recfile::TRecordFile* f, R& r, void (*normalize)(R&)) {
  normalize(r);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&r)));
}

// A record of the code into a list opened and closed for it.
template <class R, class C>
void SeedCode(void (*open)(), void (*close)(), recfile::TRecordFile* (*file)(), C R::*field, const char* code,
              void (*normalize)(R&)) {
  open();
  R r{};
  r.*field = code;
  AddRecord(file(), r, normalize);
  close();
}

// Code "12" into a dimension list, the price list, the customers or the
// asset and small-asset lists, code "1" into the warehouses (each opened and
// closed for it).
void Seed(TSeedList list) {
  using namespace codelists;
  switch (list) {
    case slCostCentre:
      SeedCode<TCostCentreRecord>(
          OpenCostCentres, CloseCostCentres, [] { return CostCentreList().File; }, &TCostCentreRecord::CisStred, "12",
          NormalizeCostCentreRecord);
      break;
    case slPerformance:
      SeedCode<TPerformanceRecord>(
          OpenPerformanceList, ClosePerformanceList, [] { return PerformanceList().File; },
          &TPerformanceRecord::CisVykon, "12", NormalizePerformanceRecord);
      break;
    case slMachine:
      SeedCode<TMachineRecord>(
          OpenMachineList, CloseMachineList, [] { return MachineList().File; }, &TMachineRecord::CisStroj, "12",
          NormalizeMachineRecord);
      break;
    case slPlot:
      SeedCode<TPlotRecord>(
          OpenPlotList, ClosePlotList, [] { return PlotList().File; }, &TPlotRecord::CisPozem, "12",
          NormalizePlotRecord);
      break;
    case slOrder:
      SeedCode<TOrderRecord>(
          OpenOrderList, CloseOrderList, [] { return OrderList().File; }, &TOrderRecord::CisZakaz, "12",
          NormalizeOrderRecord);
      break;
    case slOj2:
      SeedCode<TOj2Record>(
          OpenOj2List, CloseOj2List, [] { return Oj2List().File; }, &TOj2Record::CisOj2, "12", NormalizeOj2Record);
      break;
    case slPriceList:
      SeedCode<partners::TPriceListRecord>(
          partners::OpenPriceListFile, partners::ClosePriceListFile, [] { return partners::PriceList().File; },
          &partners::TPriceListRecord::CisCenik, "12", partners::NormalizePriceListRecord);
      break;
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
    case slAssetMovementKind:
      SeedCode<assets::TAssetMovementKind>(
          assets::OpenAssetMovementKinds, assets::CloseAssetMovementKinds,
          [] { return assets::AssetMovementKindFile(); }, &assets::TAssetMovementKind::Number, "12",
          assets::NormalizeAssetMovementKind);
      break;
    case slSmallAssetMovementKind:
      SeedCode<smallassets::TSmallAssetMovementKind>(
          smallassets::OpenSmallAssetMovementKinds, smallassets::CloseSmallAssetMovementKinds,
          [] { return smallassets::SmallAssetMovementKinds().File; }, &smallassets::TSmallAssetMovementKind::Code, "12",
          smallassets::NormaliseSmallAssetMovementKind);
      break;
    case slLocation3: {
      smallassets::OpenLocation3();
      std::vector<uint8_t> r(sizeof(smallassets::TLocationRecord), 0);
      assets::SetCodeListCode(r.data(), smallassets::kLocation3Layout, "12");
      assets::NormalizeCodeListRecord(r.data(), smallassets::kLocation3Layout);
      ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetLocations3().File, r.data()));
      smallassets::CloseLocation3();
      break;
    }
    case slMovementKind:
      SeedCode<TMovementKindRecord>(
          OpenMovementKinds, CloseMovementKinds, [] { return MovementKindList().File; }, &TMovementKindRecord::CisDrPoh,
          "12", NormalizeMovementKindRecord);
      break;
    case slMaterialGroup:
      SeedCode<TMaterialGroupRecord>(
          OpenMaterialGroups, CloseMaterialGroups, [] { return MaterialGroupList().File; },
          &TMaterialGroupRecord::CisMaSku, "12", NormalizeMaterialGroupRecord);
      break;
    case slUnit:
      SeedCode<TUnitRecord>(
          OpenUnitList, CloseUnitList, [] { return UnitList().File; }, &TUnitRecord::CisMerJed, "12",
          NormalizeUnitRecord);
      break;
    case slSalesPostingGroup: {
      stock::OpenStockSalesPostingGroups();
      stock::TStockSalesPostingGroup g{};
      stock::NewStockSalesPostingGroup(g);
      g.CISUCTSKUP = common::RightAlignNumber("12", 6);
      ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockSalesGroups().File, reinterpret_cast<const uint8_t*>(&g)));
      stock::CloseStockSalesPostingGroups();
      break;
    }
    case slAssetYearLists: {
      // The yearly lists of the asset period the movement form opens.
      assets::ReadAssetPeriodSettings();
      assets::ReadAssetConfiguration();
      assets::AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
      assets::OpenAssetList(assets::TAssetListId::Classification);
      assets::TProductClassification c{};
      c.Version = 2;
      c.Skp = "010100";
      c.Name = "Stroje";
      c.Os = "1 ";
      c.CzCc = "      ";
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                             reinterpret_cast<const uint8_t*>(&c)));
      assets::CloseAssetList(assets::TAssetListId::Classification);
      assets::OpenAssetList(assets::TAssetListId::TaxGroups);
      assets::TTaxDepreciationGroup g{};
      g.Version = 1;
      g.Number = assets::TaxGroupNumberOf("00", "1");
      g.Name = "Skupina 1";
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File,
                                             reinterpret_cast<const uint8_t*>(&g)));
      assets::CloseAssetList(assets::TAssetListId::TaxGroups);
      break;
    }
    case slCountries: {
      const auto asked = WarningQuestionHook.Get();
      WarningQuestionHook.Set([](std::string_view) { return true; });
      partners::OpenCountryFile();
      partners::CloseCountryFile();
      WarningQuestionHook.Set(asked);
      break;
    }
    case slAccounts:
      OpenChartOfAccounts();
      for (const char* account : {"311000", "321000", "324000"}) {
        TAccountRecord r{};
        r.SuAu = account;
        r.Name = std::string(120, ' ');
        ASSERT_TRUE(recfile::AddRecordWithKeys(Chart().File, reinterpret_cast<const uint8_t*>(&r)));
      }
      CloseChartOfAccounts();
      break;
    case slNone: break;
  }
}

// What a typed value got: accepted, and whether a question or a warning
// came first.
struct TOutcome {
  bool accepted = false;
  int questions = 0;
  int emptyBoxes = 0;  // boxes shown without a word in them
  int newOffered = 0;  // list-or-new questions (a new record offered)
  std::string screen;  // the screen when the check first waited for a key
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
    for (TSeedList l : {slCostCentre,
                        slPerformance,
                        slMachine,
                        slPlot,
                        slOrder,
                        slOj2,
                        slPriceList,
                        slWarehouse,
                        slCustomer,
                        slAssetLists,
                        slAssetMovementKind,
                        slSmallAssetMovementKind,
                        slLocation3,
                        slMovementKind,
                        slMaterialGroup,
                        slUnit,
                        slSalesPostingGroup,
                        slAssetYearLists,
                        slCountries,
                        slAccounts})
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
    int questions = 0, emptyBoxes = 0, newOffered = 0;
    // A new record's form is left without saving when its question comes.
    bool leaveForm = false;
    ui::ListOrNewCodeHook.Set([&](std::string_view) {
      ++questions;
      ++newOffered;
      return uint8_t(2);  // back: the value is refused
    });
    QuestionHook.Set([&](std::string_view) {
      ++questions;
      return leaveForm;
    });
    auto box = [&](std::string_view text) {
      ++questions;
      if (common::TrimText(text).empty()) ++emptyBoxes;
    };
    WarningHook.Set(box);
    ReportHook.Set(box);
    ui::PickFormHook.Set([](std::string_view, std::string&) { return false; });

    // Types the value into the field of the row's screen, as left by Enter.
    using assets::TAssetListId;
    const TAssetListId movementLists[] = {TAssetListId::Classification, TAssetListId::TaxGroups,
                                          TAssetListId::Plans,          TAssetListId::Locations,
                                          TAssetListId::Acquisition,    TAssetListId::Disposal};
    const TAssetListId smallAssetLists[] = {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds};
    auto type = [&](const TCodeFieldRow& row, std::string_view value) {
      TOutcome out;
      questions = emptyBoxes = newOffered = 0;
      leaveForm = row.refusal == rfNewForm;
      ir.UserLevel = row.level;
      ui::TEntryScreen local;
      ui::TEntryScreen* s = nullptr;
      stock::TStockMovementLine line{};
      std::string itemName;
      bool blocked = false;
      recfile::TRecordFile* cards = nullptr;
      recfile::TRecordFile* table = nullptr;
      shell::TFileSetList sets;
      stock::TStockAnalysisWork analysis;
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
          ui::UseDefaultEditErrorProc(local);  // as the editor's line pane has
          stock::BuildMovementLinePane(local, line, itemName, blocked);
          s = &local;
          break;
        case scStockCard:
          invoices::ResetVatSettings();
          stock::card_form::InitCardScreen(local);
          stock::card_form::AddCardField(local, row.number, "", 1, 1, 1, 10);
          s = &local;
          number = local.last != nullptr ? local.last->number : -1;
          break;
        case scCustomerCard:
          // The card stands on its record form's screen.
          ui::InitEntryScreen(local);
          ui::UseDefaultEditErrorProc(local);  // as a record form's screen and a dialog have
          partners::AddCustomerCardField(local, row.number, "", 1, 1, 1, 10, 0);
          s = &local;
          number = local.last != nullptr ? local.last->number : -1;
          break;
        case scStockAnalysis: {
          // The conditions dialog of the analyses with every level in use.
          analysis.Levels.fill(true);
          ui::InitEntryScreen(local);
          ui::UseDefaultEditErrorProc(local);  // as a record form's screen and a dialog have
          int column = 0, lastRow = 0;
          stock::BuildStockAnalysisForm(local, analysis, column, lastRow);
          s = &local;
          number = ui::FindFieldByTag(local, uint16_t(row.number));
          break;
        }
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
        case scSmallAssetPostingRule:
          // What command 278 opens, and a new rule in the form.
          smallassets::OpenSmallAssetPostingRules();
          smallassets::OpenSmallAssetMovementKinds();
          assets::OpenAssetList(TAssetListId::Kinds);
          codelists::OpenChartOfAccounts();
          codelists::OpenSyntheticAccounts();
          smallassets::NewSmallAssetPostingRuleDefaults(smallassets::SmallAssetPostingRules().Record);
          table = smallassets::SmallAssetPostingRules().File;
          smallassets::OpenSmallAssetPostingRuleForm(table);
          s = ui::RecordFormScreen(table);
          break;
        case scSupplierCard: {
          // The supplier file alone, as the documents' partner pick opens
          // it, and the card of a new supplier with the field's preparation
          // done.
          partners::OpenSupplierFile();
          partners::InitNewSupplierRecord();
          table = partners::SupplierFile().File;
          partners::OpenSupplierCardForm(table);
          s = ui::RecordFormScreen(table);
          if (s != nullptr && (s->current = ui::FieldByNumber(*s, number)) != nullptr && s->preEdit) s->preEdit(*s);
          break;
        }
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
        ui::LastEntryCommand() = row.command != 0 ? row.command : uint8_t(ui::ecEnter);
        // A pick list or a form opened for a value outside the list is left
        // with Esc; the screen is taken while it waits for the key.
        const bool window = (row.refusal == rfPickList || row.refusal == rfNewForm) && value == row.missing;
        if (window) con.Call([&out] { out.screen = ScreenText(); }).Key(platform::kKeyEsc);
        const size_t keys = con.Pending();
        uint8_t c = 0;
        std::string message;
        out.accepted = f->validate(*f, c, message);
        // A refusal goes to the screen's error procedure, as the entry loop
        // hands it over (a screen without one only beeps).
        if (!out.accepted && s->errorProc) s->errorProc(*s, c, message);
        if (con.Pending() < keys) ++questions;
      } else {
        out.accepted = true;  // no check at all: anything passes
      }
      out.questions = questions;
      out.emptyBoxes = emptyBoxes;
      out.newOffered = newOffered;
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
        case scStockCard:
        case scCustomerCard:
        case scStockAnalysis: ui::DisposeEntryScreen(local); break;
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
        case scSmallAssetPostingRule:
          ui::CloseRecordFormWindow(table);
          ui::DisposeRecordForm(table);
          codelists::CloseSyntheticAccounts();
          codelists::CloseChartOfAccounts();
          assets::CloseAssetList(TAssetListId::Kinds);
          smallassets::CloseSmallAssetMovementKinds();
          smallassets::CloseSmallAssetPostingRules();
          break;
        case scSupplierCard:
          if (s != nullptr && s->postEdit) {
            ui::LastEntryCommand() = ui::ecCancel;  // left: only the account list's limit ends
            s->postEdit(*s);
          }
          [[fallthrough]];
        case scPriceCorrection:
        case scPackaging:
          ui::CloseRecordFormWindow(table);
          ui::DisposeRecordForm(table);
          if (row.at == scSupplierCard) partners::CloseSupplierFile();
          else shell::CloseFileSets(sets);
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
      if (wrong.emptyBoxes != 0) failures.push_back(name + ": refused " + row.missing + " with an empty box");
      if (row.refusal == rfListOnly && wrong.newOffered != 0)
        failures.push_back(name + ": offered a new record for " + row.missing);
      if (row.refusal == rfNewForm && wrong.screen.empty())
        failures.push_back(name + ": opened no form for " + row.missing);
      if (row.screenLacks != nullptr && wrong.screen.find(row.screenLacks) != std::string::npos)
        failures.push_back(name + ": opened \"" + row.screenLacks + "\" for " + row.missing);
      for (std::string_view held = row.held != nullptr ? row.held : ""; !held.empty();) {
        const size_t comma = std::min(held.find(','), held.size());
        const std::string code(held.substr(0, comma));
        held.remove_prefix(std::min(comma + 1, held.size()));
        const TOutcome out = type(row, code);
        if (!out.accepted || out.questions != 0 || out.emptyBoxes != 0) failures.push_back(name + ": refused " + code);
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
