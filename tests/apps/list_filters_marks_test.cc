// The lists' function menu, sort, text filter and mark count in the real
// program, headless, one table of lists: each opens from its menu command
// on a unit with two records; F10 opens what the list gives for it, F7 its
// sort menu (or the next order), F2 asks for a text and shows only the
// record that holds it (the frame shows the text), F2 again shows all,
// Enter marks the record under the cursor and the list's frame shows the
// count as the list gives it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "list_records.h"
#include "list_records_assets.h"
#include "list_records_codes.h"
#include "list_records_misc.h"
#include "list_records_stock.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyTab;

// A list of the table: its menu command and its two records, then what its
// description gives for each of the four behaviours, nullptr where it
// gives nothing of it (or where the key does something else there):
// - the text filter: the text, a text of the record that holds it and of
//   the one that does not;
// - the text filter's text on the frame (nullptr: "F(" + the text + ")"; a
//   narrow window leaves it no room right of its title);
// - the mark count: the frame's text for one marked record (in the narrow
//   lists the frame's place text covers the count's end, in the units' list and
//   the price list all of it: nullptr there);
// - F10: a text of what the key opens (the list's function menu, titled
//   "MENU", or the list's own command);
// - F7: a text of the sort menu (its title and first order, the menu is
//   left with Esc) or, where F7 switches the order, of the new order's
//   column heading.
struct TListRow {
  const char* name;
  const char* edition;  // the start switch of the program's edition, nullptr: the full one
  uint32_t command;
  std::function<void()> records;
  const char* filter;
  const char* hit;
  const char* miss;
  const char* filterFrame;
  const char* oneMarked;
  std::vector<const char*> f10;
  std::vector<const char*> f7;
  bool f7IsMenu;
  // The question the list asks when it is left (answered "Ne"), nullptr:
  // none; any other question fails the row.
  const char* leaveQuestion = nullptr;
  // The answer to it: "Ano" where it leaves the list, "Ne" where it leaves
  // the list without the step it offers.
  bool leaveAnswer = false;
  // The keys that reach the list from what its command opens first (a menu
  // of its own, a menu of registers, a dialog), and those that leave that
  // again after the list.
  std::vector<uint16_t> openKeys = {};
  std::vector<uint16_t> closeKeys = {};
  // The list opens filtered (only some of its records shown): F2 first
  // shows every record, and only the next F2 asks for the text.
  bool startsFiltered = false;
};

const char* const kFunctionMenu = "MENU";
const char* const kMenuFilterItem = "2. Filtr                  <F2>";

// clang-format off
const TListRow kLists[] = {
    {"ChartOfAccounts", nullptr, 425, AddAccounts, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" TEXT   "}, false},
    {"CostCentres", nullptr, 433, AddCostCentres, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV                ░ "}, false},
    {"Customers", nullptr, 412, AddCustomers, "ALF", "Alfa a.s.", "Beta s.r.o.", nullptr, "Výběr [      1]",
     {kFunctionMenu, kMenuFilterItem}, {"Klíč třídění", "1. IČ", "3. Číslo, všichni odběratelé"}, true},
    {"Suppliers", nullptr, 411, AddSuppliers, "ALF", "Alfa a.s.", "Beta s.r.o.", nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. IČ dodavatele", "4. Číslo dodavatele "}, true},
    {"Countries", nullptr, 417, AddCountries, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    vět═",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód - všechny země", "4. Název země"}, true},
    {"IntrastatReceipts", nullptr, 408, AddIntrastatReceipts, nullptr, nullptr, nullptr, nullptr,
     " Vybráno : 1           100.00", {kFunctionMenu, kMenuFilterItem},
     {" Klíč třídění ", "1. Kód zboží   ", "2. Popis zboží  "}, true, nullptr, false, {'2', '1'}, {kKeyEsc, kKeyEsc}},
    {"IntrastatDispatches", nullptr, 408, AddIntrastatDispatches, nullptr, nullptr, nullptr, nullptr,
     " Vybráno : 1           100.00", {kFunctionMenu, kMenuFilterItem},
     {" Klíč třídění ", "1. Kód zboží   ", "2. Popis zboží  "}, true, nullptr, false, {'2', '2'}, {kKeyEsc, kKeyEsc}},
    {"GoodsCodes", nullptr, 408, AddGoodsCodes, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód zboží   ", "2. Popis zboží  "}, true, nullptr,
     false, {'4', '1'}, {kKeyEsc, kKeyEsc}},
    {"IntrastatRegions", nullptr, 942, AddRegions, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód kraje     ", "2. Název kraje   "}, true},
    {"IntrastatUnits", nullptr, 943, AddIntrastatUnits, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód měrné jednotky ", "2. Název měrné jednotky "},
     true},
    {"TransactionCodes", nullptr, 408, AddTransactionCodes, nullptr, nullptr, nullptr, nullptr,
     " Vybráno : 1    věta", {kFunctionMenu, kMenuFilterItem},
     {" Klíč třídění ", "1. Kód transkace     ", "2. Název transakce "}, true, nullptr, false, {'4', '5'},
     {kKeyEsc, kKeyEsc}},
    {"DeliveryTerms", nullptr, 408, AddDeliveryTerms, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód dodací podmínky ", "2. Název dodací podmínky "},
     true, nullptr, false, {'4', '6'}, {kKeyEsc, kKeyEsc}},
    {"TransportKinds", nullptr, 408, AddTransportKinds, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód druhu dopravy ", "2. Název druhu dopravy "}, true,
     nullptr, false, {'4', '7'}, {kKeyEsc, kKeyEsc}},
    {"AdditionalGoodsCodes", nullptr, 408, AddAdditionalGoodsCodes, nullptr, nullptr, nullptr, nullptr,
     " Vybráno : 1    věta", {kFunctionMenu, kMenuFilterItem},
     {" Klíč třídění ", "1. Kód zboží   ", "2. Popis zboží "}, true, nullptr, false, {'4', '8'}, {kKeyEsc, kKeyEsc}},
    {"MovementCodes", nullptr, 408, AddMovementCodes, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Kód pohybu     ", "2. Název pohybu "}, true, nullptr,
     false, {'4', '9'}, {kKeyEsc, kKeyEsc}},
    {"StockKinds", nullptr, 160, AddStockKinds, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Druh - úroveň (1),  2 vět."}, true},
    {"GoodsCategories", nullptr, 189, AddGoodsCategories, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem},
     {" Třídění ", "1. Druh - úroveň (1),  2 vět.", "7. Dynamický strom druhů", "8. Popis druhu"}, true, nullptr,
     false, {'2', '2'}, {kKeyEsc, kKeyEsc}},
    {"AccountSets", nullptr, 424, AddAccountSets, "ALF", "Alfa rozvaha", "Beta aktiva", nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Kód množiny účtů", "2. Název množiny účtů"}, true},
    {"Currencies", nullptr, 415, AddCurrencies, nullptr, nullptr, nullptr, nullptr, " Vybráno :    1 věta",
     {kFunctionMenu, kMenuFilterItem}, {" MĚNA KÓD NÁZEV MĚNY                     "}, false},
    {"VatSettings", nullptr, 613, AddVatSettings, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1 vět",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. kód země  + datum <OD>"}, true, nullptr, false,
     {kKeyTab, kKeyTab, kKeyEnter}, {kKeyEsc}},
    {"StockItems", nullptr, 125, AddStockItems, "ŠRO", "Šrouby", "Hřebíky", nullptr, " Výběr       1 za ",
     {kFunctionMenu, kMenuFilterItem, "Analýza pohybu zásob  <F11>", "Import dat ve formátu (DBF)",
      "Export dat do formátu (DBF)"},
     {" Třídění ", "1. Položka + sklad ", "3. Název položky "}, true},
    {"MovementDocuments", nullptr, 126, AddMovementDocuments, "5822", "5822", "4711", nullptr, "[1]",
     {}, {" Třídění ", "1. Doklad", "3. Doklad {pouze výdej}"}, true},
    {"Warehouses", nullptr, 156, AddWarehouses, "ALF", "Alfa sklad", "Beta sklad", nullptr, " Vybráno : 1    vět ",
     {kFunctionMenu, kMenuFilterItem}, {" SKLAD NÁZEV                    SKLADNÍK             STŘED"}, false},
    {"MaterialGroups", nullptr, 157, AddMaterialGroups, "ALF", "Alfa kovy", "Beta plasty", nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {"  NÁZEV MATERIÁLOVÉ SKUPINY       ČÍSLO    ÚČET"}, false},
    {"Units", nullptr, 158, AddUnits, "ALF", "Alfa", "Beta", "═F()═", nullptr,
     {kFunctionMenu, kMenuFilterItem}, {"  MJ  NÁZEV"}, false},
    {"MovementKinds", nullptr, 159, AddMovementKinds, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    v═",
     {kFunctionMenu, kMenuFilterItem}, {"  DRUH POHYBU                        ČÍSLO "}, false},
    {"StockCards", nullptr, 127, AddStockItems, nullptr, nullptr, nullptr, nullptr, " Výběr       1 za ",
     {}, {" Třídění ", "1. Položka + sklad ", "3. Název položky "}, true},
    {"StockPostingRules", nullptr, 162, AddStockPostingRules, "504", "504000", "321000", nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem}, {}, false},
    {"AssetPostingRules", "/MAJ", 234, AddAssetPostingRules, "551", "551000", "042000", nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem},
     {" DP TYPOD TYPDO  S K P OD  S K P DO      MD     DAL  POŘ. ÚČTUJE SE "}, false},
    {"SmallAssetPostingRules", "/DKP", 278, AddSmallAssetPostingRules, "501", "501000", "321000", nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. DP + DruhOD + Pořadí ", "2. DP + Pořadí "}, true},
    {"AssetMovementDocuments", "/MAJ", 192, AddAssetMovementDocuments, "ALF", "Alfa soustruh", "Beta lis", nullptr,
     " Výběr     1 za ", {kFunctionMenu, kMenuFilterItem},
     {" Třídění ", "1. Číslo dokladu", "5. Druh pohybu + inv.číslo"}, true},
    {"AssetCards", "/MAJ", 191, AddAssetCards, "ALF", "Alfa soustruh", "Beta lis", nullptr, " Výběr     1 za ",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Inventární číslo", "2. Název majetku"}, true},
    {"AssetMovementKinds", "/MAJ", 233, AddAssetMovementKinds, "ALF", "Alfa nákup", "Beta prodej", nullptr,
     " Vybráno : 1 věta", {kFunctionMenu, kMenuFilterItem},
     {" NÁZEV DRUHU POHYBU                 ČÍSLO  ÚČTOVAT JAKO"}, false},
    {"SmallAssetDocuments", "/DKP", 249, AddSmallAssetDocuments, nullptr, nullptr, nullptr, nullptr,
     " Vybráno : 1    věta", {" MENU ", "2. Filtr - výběr . . . <F2>", "8. Jednotlivý výběr <ENTER>"},
     {" Třídění ", "1. Číslo dokladu", "6. Pořadí aktualizace"}, true,
     "Chcete provést aktualizaci drobného majetku?"},
    {"TaxDepreciationGroups", "/MAJ", 235, AddTaxDepreciationGroups, "ALF", "Alfa stroje", "Beta budovy", nullptr,
     "═[1]═", {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Číslo odpis.skupiny "}, true},
    {"AccountingDepreciationPlans", "/MAJ", 239, AddAccountingDepreciationPlans, "P", "Alfa plán", "Beta",
     nullptr, "═[1]═", {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO NÁZEV   ", "     1 Alfa plán"}, false},
    {"AssetLocations", "/MAJ", 236, AddAssetLocations, "ALF", "Alfa sklad", "Beta dílna", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO  NÁZEV", "      1  Alfa sklad"}, false},
    {"AcquisitionMethods", "/MAJ", 237, AddAcquisitionMethods, "ALF", "Alfa nákup", "Beta dar", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV", "     1  Alfa nákup"}, false},
    {"DisposalReasons", "/MAJ", 238, AddDisposalReasons, "ALF", "Alfa prodej", "Beta likvidace", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO  NÁZEV", "      1  Alfa prodej"}, false},
    {"SmallAssetKinds", "/DKP", 276, AddSmallAssetKinds, "ALF", "Alfa nábytek", "Beta technika", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV                 OD KORUN", "     1  Alfa nábytek  "}, false},
    {"SmallAssetMovementKinds", "/DKP", 277, AddSmallAssetMovementKinds, "ALF", "Alfa příjem", "Beta výdej", nullptr,
     " Vybráno : 1    věta", {kFunctionMenu, kMenuFilterItem},
     {" NÁZEV DRUHU POHYBU                 ČÍSLO  ÚČTOVAT JAKO", " Alfa příjem                            1             1"},
     false},
    {"SmallAssetLocations1", "/DKP", 279, AddSmallAssetLocations1, "ALF", "Alfa budova", "Beta hala", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV", "     1  Alfa budova"}, false},
    {"SmallAssetLocations2", "/DKP", 280, AddSmallAssetLocations2, "ALF", "Alfa patro", "Beta suterén", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV", "     1  Alfa patro"}, false},
    {"SmallAssetLocations3", "/DKP", 281, AddSmallAssetLocations3, "ALF", "Alfa kancelář", "Beta sklad", nullptr, "═[1]═",
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO  NÁZEV", "      1  Alfa kancelář"}, false},
    {"SmallAssetCards", "/DKP", 248, AddSmallAssetCards, "ALF", "Alfa stůl", "Beta židle", nullptr,
     " Výběr 1    ,       1.00 ks        1,500.00 Kč ", {kFunctionMenu, kMenuFilterItem},
     {" Třídění ", "1. Inventární číslo       ", "A. Interní číslo          "}, true, nullptr, false, {}, {}, true},
    // The card view takes the card list's filter, search, sort and sums.
    {"SmallAssetCardView", "/DKP", 250, AddSmallAssetCards, "ALF", "Alfa stůl", "Beta židle", nullptr,
     " Výběr 1    ,       1.00 ks        1,500.00 Kč ", {},
     {" Třídění ", "1. Inventární číslo       ", "A. Interní číslo          "}, true},
    {"BankAccounts", nullptr, 441, AddBankAccounts, nullptr, nullptr, nullptr, nullptr, " Výběr :1   účet za",
     {kFunctionMenu, kMenuFilterItem}, {"       ČÍSLO ÚČTU/ KÓD  NÁZEV ÚČTU           NÁZEV BANKY"}, false},
    {"ReceivedInvoices", nullptr, 3, AddReceivedInvoices, "ALF", "Alfa a.s.", "Beta s.r.o.", nullptr, " Výběr : 1    faktura za ",
     {"Vyberte záznamy pro změnu období"}, {" Klíč třídění ", "1. Číslo faktury", "6. IČ dodavatele"}, true},
    {"ReceivedInvoiceKinds", nullptr, 427, AddReceivedInvoiceKinds, "ALF", "Alfa služby", "Beta materiál", nullptr, " Vybráno :    ",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Druh faktury ", "2. Název druhu faktury"}, true},
    {"Machines", nullptr, 435, AddMachines, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO   NÁZEV "}, false},
    {"Oj2Units", nullptr, 438, AddOj2Units, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO NÁZEV                         "}, false},
    {"Orders", nullptr, 437, AddOrders, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Číslo zakázky", "3. Popis zakázky"}, true},
    {"Plots", nullptr, 436, AddPlots, nullptr, nullptr, nullptr, nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV                "}, false},
    {"Performances", nullptr, 434, AddPerformances, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV                      ║"}, false},
    {"SyntheticAccounts", nullptr, 423, AddSyntheticAccounts, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" TEXT                                                         ÚČET"}, false},
    {"Workers", nullptr, 439, AddWorkers, nullptr, nullptr, nullptr, nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO  NÁZEV                      ║"}, false},
    {"PostalCodes", nullptr, 413, AddPostalCodes, nullptr, nullptr, nullptr, nullptr, "[1]",
     {kFunctionMenu, kMenuFilterItem}, {" OBEC                           PSČ"}, false},
    {"Plants", nullptr, 432, AddPlants, nullptr, nullptr, nullptr, nullptr, "═ 1  ═",
     {kFunctionMenu, kMenuFilterItem}, {" ČÍSLO NÁZEV                          "}, false},
    {"PriceList", nullptr, 418, AddPriceListItems, nullptr, nullptr, nullptr, nullptr, nullptr,
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO NÁZEV"}, false},
    {"PriceCorrections", nullptr, 419, AddPriceCorrections, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Položka ceníku fakturace", "5. Cenová skupina {CS > 0}"}, true},
    {"Packaging", nullptr, 420, AddPackaging, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {"  ČÍSLO NÁZEV POLOŽKY CENÍKU      MNOŽSTVÍ NÁZEV OBALU "}, false},
    {"ConstantSymbols", nullptr, 414, AddConstantSymbols, "308", "Alfa služby", "Beta platba", "F(3)", "═[1═",
     {kFunctionMenu, kMenuFilterItem}, {"  NÁZEV SYMBOLU          KS "}, false},
    {"IssuedInvoices", nullptr, 58, AddIssuedInvoices, "ALF", "Alfa a.s.", "Beta s.r.o.", nullptr, " Výběr :    1 / ",
     {"Ve vybraných dokladech nastavit období"}, {" Třídění ", "1. Číslo faktury (všechny)", "6. Text"}, true},
    {"AccountingDocuments", nullptr, 116, AddAccountingDocuments, nullptr, nullptr, nullptr, nullptr,
     "[Výběr:1    doklad /", {kFunctionMenu, kMenuFilterItem},
     {" Třídění ", "1. Doklad                ", "8. Vnitřní číslo dokladu "}, true},
    {"BankStatements", nullptr, 88, AddBankStatements, nullptr, nullptr, nullptr, nullptr, " Výběr :    1 doklad ",
     {kFunctionMenu, kMenuFilterItem}, {}, false},
    {"PaymentOrders", nullptr, 123, AddPaymentOrders, nullptr, nullptr, nullptr, nullptr, " Vybráno :    1 za ",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Splatnost, všechny záznamy ...", "D. Do banky -> číslo účtu"},
     true, "Zůstaly ještě označeny některé položky příkazu k úhradě", true},
    {"Saldokonto", nullptr, 684, AddSaldoEntries, "ALF", "Alfa a.s.", "Beta s.r.o.", nullptr, "  1x         100.00MD",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. SuAu + Faktura", "4. Měna + SuAu + Faktura"}, true},
    {"PhraseBook", nullptr, 806, AddPhrases, "ALF", "Alfa pozdrav", "Beta podpis", nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem}, {" Třídění ", "1. Kód fráze  ", "2. Text fráze "}, true},
    {"MessageRegister", nullptr, 487, AddMessages, "ALF", "Alfa chyba tisku", "Beta námět", nullptr, nullptr,
     {kFunctionMenu, kMenuFilterItem, "Přečíslování pořadí"},
     {" Klíč třídění : ", "1. Číslo zprávy", "B. Klíč"}, true, nullptr, false, {kKeyEnter}, {kKeyEsc}},
    {"Diary", nullptr, 810, AddDiaryActions, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1 vět",
     {kFunctionMenu, kMenuFilterItem}, {" Klíč třídění ", "1. Termín splnění akce  ", "6. Nesplněné akce"}, true},
    {"ActionKinds", nullptr, 813, AddActionKinds, nullptr, nullptr, nullptr, nullptr, " Vybráno : 1 vět",
     {kFunctionMenu, kMenuFilterItem}, {" NÁZEV AKCE                               KÓD"}, false},
    // The planning calendar is a pick list of days that gives none of the
    // four: Enter opens the day's schedule, Esc goes back, Esc leaves.
    {"PlanningCalendar", nullptr, 812, AddDiaryActions, nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}, false,
     nullptr, false, {}, {kKeyEsc}},
    {"StationList", nullptr, 779, AddStations, "ALF", "Alfa sklad", "Beta kancelář", nullptr, " Vybráno : 1    věta",
     {kFunctionMenu, kMenuFilterItem, "Odeslat zprávu . ."},
     {" Třídění ", "1. Číslo stanice - přihlášené ", "3. Číslo stanice - všechny    "}, true},
};
// clang-format on

// A row is named by its list in the test's messages.
void PrintTo(const TListRow& row, std::ostream* os) { *os << row.name; }

// One run of the program a list.
class ListFiltersMarksTest : public TListProgramTest, public ::testing::WithParamInterface<TListRow> {};

// The texts of a behaviour missing from a screen.
void ExpectTexts(const char* what, const std::vector<const char*>& texts, const std::string& screen) {
  for (const char* t : texts) EXPECT_NE(screen.find(t), std::string::npos) << what << ": " << t << "\n" << screen;
}

TEST_P(ListFiltersMarksTest, FilterMarksMenuAndSort) {
  const TListRow& row = GetParam();
  std::string menu, sort, dialog, filtered, marked;
  std::vector<std::string> questions;
  if (row.edition) extraArgs.push_back(row.edition);
  const int code = Run([&] {
    row.records();
    RecordQuestions(questions);
    for (uint16_t k : row.openKeys) Press({k});
    if (row.leaveQuestion) {
      QuestionHook.Set([&questions, &row](std::string_view t) {
        const std::string q = PlainMessageText(t);
        if (q.find(row.leaveQuestion) != std::string::npos) return row.leaveAnswer;
        questions.push_back(q);
        return true;
      });
    }
    if (!row.f10.empty()) {
      Press({KeyF(10)});
      con.Call([&] { menu = ScreenText(); });
      Press({kKeyEsc});
    }
    if (!row.f7.empty()) {
      Press({KeyF(7)});
      con.Call([&] { sort = ScreenText(); });
      if (row.f7IsMenu) Press({kKeyEsc});
    }
    if (row.filter) {
      if (row.startsFiltered) Press({KeyF(2)});
      Press({KeyF(2)});
      PressText(Utf8ToKamenicky(row.filter));
      con.Call([&] { dialog = ScreenText(); });
      Press({kKeyEnter});
      con.Call([&] { filtered = ScreenText(); });
      Press({KeyF(2)});
    }
    Press({kKeyEnter});
    con.Call([&] { marked = ScreenText(); });
    Press({kKeyEsc});
    for (uint16_t k : row.closeKeys) Press({k});
    shell::CommandDispatcher(row.command);
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  ExpectTexts("F10", row.f10, menu);
  ExpectTexts("F7", row.f7, sort);
  if (row.filter) {
    // The text is typed into the dialog's field, inside its window.
    EXPECT_NE(dialog.find(std::string("║       ") + row.filter), std::string::npos) << dialog;
    EXPECT_NE(filtered.find(row.hit), std::string::npos) << filtered;
    EXPECT_EQ(filtered.find(row.miss), std::string::npos) << filtered;
    const std::string frame = row.filterFrame ? row.filterFrame : std::string("F(") + row.filter + ")";
    EXPECT_NE(filtered.find(frame), std::string::npos) << filtered;
    EXPECT_NE(marked.find(row.miss), std::string::npos) << marked;
  }
  if (row.oneMarked) {
    EXPECT_NE(marked.find(row.oneMarked), std::string::npos) << marked;
  }
  for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
}

// The account sets mark their rows as every list does: the marked set's row
// begins with the marker.
class AccountSetListTest : public TListProgramTest {};

TEST_F(AccountSetListTest, AMarkedSetCarriesTheMarker) {
  std::string marked;
  std::vector<std::string> questions;
  const int code = Run([&] {
    AddAccountSets();
    RecordQuestions(questions);
    Press({kKeyEnter});
    con.Call([&] { marked = ScreenText(); });
    Press({kKeyEsc});
    shell::CommandDispatcher(424);
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(marked.find("║►  1 Alfa rozvaha"), std::string::npos) << marked;
  EXPECT_NE(marked.find("║   2 Beta aktiva"), std::string::npos) << marked;
  EXPECT_TRUE(questions.empty()) << questions.front();
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFiltersMarksTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<TListRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
