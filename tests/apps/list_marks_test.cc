// The marks of lists in the real program, headless, one table of cases:
// each opens a list from its menu command on a unit seeded by its records
// function, presses its keys and looks at the list's frame: the marked
// records' count as the marks change (by Enter, by the selection of the
// records that pass the filter, by clearing the selection), and records the
// list does not let be marked.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "list_records.h"
#include "list_records_assets.h"
#include "list_records_codes.h"
#include "list_records_misc.h"
#include "list_records_stock.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"
#include "smallassets/core/small_asset_config.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyGreyMinus;
using platform::kKeyGreyPlus;
using platform::kKeyUp;

// The documents 1 of the period after the current one and 2 of the current
// one.
// January of the year after the clock's: a period later than the current one.
std::string LaterPeriod() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[8];
  std::snprintf(text, sizeof text, "01-%02d", (t.tm_year + 1901) % 100);
  return text;
}

// The small-asset cards, with changes allowed through the state.
void AddSmallAssetCardsEditedThroughState() {
  smallassets::LoadSmallAssetConfig();
  smallassets::SmallAssetConfig().EditThroughState = smallassets::syYes;
  smallassets::SaveSmallAssetConfig();
  AddSmallAssetCards();
}

void AddLaterAndCurrentAssetDocuments() { AddAssetMovementDocumentsOfPeriods(LaterPeriod(), ""); }

// The small-asset period a month behind the accounting period.
void SetSmallAssetPeriodBehind() {
  smallassets::LoadSmallAssetConfig();
  smallassets::SmallAssetConfig().Period = common::PeriodNumber(common::PeriodSettings.ucetniObdobi) - 1;
  smallassets::SaveSmallAssetConfig();
}

struct TMarksCase {
  const char* name;
  const char* edition;  // the start switch of the program's edition, nullptr: the full one
  uint32_t command;
  std::function<void()> records;
  std::vector<uint16_t> keys;
  const char* shown;                // a text on the screen after the keys, nullptr: none
  std::vector<const char*> absent;  // texts not on it
  // The keys that leave what the keys opened, after the Esc that follows
  // them.
  std::vector<uint16_t> closeKeys = {};
};

void PrintTo(const TMarksCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TMarksCase kMarksCases[] = {
    {"StockCardsSelectByFilter", nullptr, 127, AddStockItems, {KeyF(2)}, " Výběr       2 za ", {}},
    {"StockCardsClearSelection", nullptr, 127, AddStockItems, {kKeyEnter, kKeyGreyMinus}, nullptr, {" Výběr "}},
    {"AssetDocumentOfALaterPeriod", "/MAJ", 192, AddLaterAndCurrentAssetDocuments, {kKeyEnter}, "[later]", {" Výběr "}},
    {"AssetDocumentsMassSelection", "/MAJ", 192, AddLaterAndCurrentAssetDocuments, {kKeyGreyPlus},
     " Výběr     1 za ", {}},
    // Minus takes the whole selection text off the frame, not its middle.
    {"StockItemsClearSelection", nullptr, 125, AddStockItems, {kKeyEnter, kKeyEnter, kKeyGreyMinus}, nullptr,
     {" Výběr ", " za "}},
    // The count shows as each mark is made, and goes with the last one (the
    // order switched between, so that the list was drawn again).
    {"OrderFormBlocksMark", nullptr, 440, AddOrderFormBlocks, {kKeyEnter}, "═[1]═", {}},
    {"OrderFormBlocksUnmark", nullptr, 440, AddOrderFormBlocks, {kKeyEnter, KeyF(7), kKeyUp, kKeyEnter}, nullptr,
     {"═[1]═"}},
    {"BankPostingCodesMark", nullptr, 428, AddBankPostingCodes, {kKeyEnter}, "═ 1  ═", {}},
    {"BankPostingCodesUnmark", nullptr, 428, AddBankPostingCodes, {kKeyEnter, KeyF(7), kKeyUp, kKeyEnter}, nullptr,
     {"═ 1  ═"}},
    // A list drawn again (the order switched) keeps the text the mark gave.
    {"CurrenciesMarkAfterAnOrderSwitch", nullptr, 415, AddCurrencies, {kKeyEnter, KeyF(7)}, " Vybráno :    1 věta", {}},
    {"SmallAssetCardsClearSelection", "/DKP", 248, AddSmallAssetCards, {kKeyEnter, kKeyGreyMinus}, nullptr,
     {" Výběr "}},
    {"AssetCardViewMark", "/MAJ", 193, AddAssetCards, {kKeyEnter}, " Výběr     1 za ", {}},
    // F2 with marks shows the marked records, the frame says so by "(■)",
    // whatever text filter ran before.
    {"MarksFilterAfterATextFilter", nullptr, 412, AddCustomers,
     {KeyF(2), 'A', 'L', 'F', kKeyEnter, KeyF(2), kKeyEnter, KeyF(2)}, "F(■)", {"F(ALF)", "Beta s.r.o."}},
    // The card view: letters search in the current order, F6 browses the
    // current card's documents only.
    {"SmallAssetCardViewSearch", "/DKP", 250, AddSmallAssetCards, {'1'}, " Inventární číslo : 1", {}, {kKeyEsc}},
    {"SmallAssetCardDocuments", "/DKP", 250, AddSmallAssetCardsWithDocuments, {KeyF(6)}, "600002",
     {"600003", "Filtr byl vyřazen"}, {kKeyEsc}},
    // The movement catalogue is a command of the period: a collision
    // answers it.
    {"SmallAssetMovementCatalogueInACollision", "/DKP", 258, SetSmallAssetPeriodBehind, {}, "Kolize období", {}},
    // F11 of the stock list: the movement analysis.
    {"StockItemsAnalysis", nullptr, 125, AddStockItems, {KeyF(11)}, "─ Analýza pohybu zásob ─", {}, {kKeyEsc}},
    // The hint line names no key that the list refuses: the account sets are
    // fixed by their numbers (no new set, no copy).
    // The invoice books' plus marks every invoice.
    {"ReceivedInvoiceBookMassSelection", nullptr, 7, AddReceivedInvoices, {kKeyGreyPlus}, " Výběr : 2", {}},
    {"IssuedInvoiceBookMassSelection", nullptr, 62, AddIssuedInvoices, {kKeyGreyPlus}, " Výběr :    2", {}},
    {"AccountSetsHintsNoNewNorCopy", nullptr, 424, AddAccountSets, {}, "F4-Oprava", {"F3-Nový", "F5-Kopie"}},
    // New small-asset cards come from movement documents only.
    {"SmallAssetCardsHintsNoNew", "/DKP", 248, AddSmallAssetCardsEditedThroughState, {}, "F4-Oprava", {"F3-Nový"}},
    // The stock posting rules have one order.
    {"StockPostingRulesHintsNoSort", nullptr, 162, AddStockPostingRules, {}, "F4-Oprava", {"F7-Třídění"}},
    // The accounting documents copy none; their export names its own keys.
    {"AccountingDocumentsHintsNoCopy", nullptr, 116, AddAccountingDocuments, {}, "F4-Oprava", {"F5-Kopie"}},
    {"AccountingDocumentExportHints", nullptr, 111, AddAccountingDocuments, {}, "F6-Export F7-Třídění <+>-Hromadný",
     {"F3-Nový", "F4-Oprava", "F5-Kopie", "F8-Zruš", "F9-Tisk"}},
};
// clang-format on

class ListMarksTest : public TListProgramTest, public ::testing::WithParamInterface<TMarksCase> {};

TEST_P(ListMarksTest, TheFrameFollowsTheMarks) {
  const TMarksCase& c = GetParam();
  std::string screen;
  std::vector<std::string> questions;
  if (c.edition) extraArgs.push_back(c.edition);
  const int code =
      RunKeysOnList(c.command, c.records, c.keys, c.closeKeys, screen, [&] { RecordQuestions(questions); });
  EXPECT_EQ(code, 0);
  for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
  if (c.shown) {
    const std::string shown = std::string(c.shown) == "[later]" ? "[" + LaterPeriod() + "]" : c.shown;
    EXPECT_NE(screen.find(shown), std::string::npos) << screen;
  }
  for (const char* t : c.absent) EXPECT_EQ(screen.find(t), std::string::npos) << t << "\n" << screen;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListMarksTest, ::testing::ValuesIn(kMarksCases),
                         [](const ::testing::TestParamInfo<TMarksCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
