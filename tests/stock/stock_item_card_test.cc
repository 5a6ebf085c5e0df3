// The stock item card on the headless screen: a new item typed into the
// built-in card and stored through the record layer, then edited and
// rewritten; a user form of the forms folder in place of the built-in
// layout with its required fields; the refusals of a confirmed card; and
// two stations, where a refused write leaves no ghost record.
#include "stock/screens/stock_item_card.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "base/kamenicky.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/warehouses.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"
#include "ui/entry/user_forms.h"
#include "shell/users/list_screen_fixture.h"
#include "stock/core/stock_card.h"
#include "stock/core/sale_prices.h"
#include "stock/screens/price_levels_dialog.h"
#include "records/shell/global_settings.h"

namespace orb::stock::test {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using ::testing::HasSubstr;
using ::testing::Not;

class StockItemCardTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    shell::Naming().UcetniObdobi = "03-24";
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(6, 'X');
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = ' ';
    ApplyStockItemNumberMask(r);
    StockCardFormChoice() = TStockCardFormChoice{};
    forms = std::filesystem::path(shell::NativePath(shell::GetFormsFolder()));
    std::filesystem::create_directories(forms);
    ResetStockItemFile();
    OpenStockItemFile();
    // The stores and the material group the cards type: the card checks
    // them against their lists.
    codelists::OpenWarehouses();
    for (const char* store : {"1", "2", "3"}) {
      codelists::TWarehouseRecord w{};
      w.CisSklad = store;
      w.CisStred = "0";
      codelists::NormalizeWarehouseRecord(w);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w)));
    }
    codelists::CloseWarehouses();
    codelists::OpenMaterialGroups();
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = "2";
    codelists::NormalizeMaterialGroupRecord(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g)));
    codelists::CloseMaterialGroups();
    // The keys go through a reader that runs a step of the test before the
    // key of a given number (counted from 0 for each card).
    ui::SetEntryKeyReader([this] {
      const auto step = before.find(keysRead++);
      if (step != before.end()) step->second();
      return platform::ReadKeyWord();
    });
  }
  // Runs `step` before the card reads its key number `key`.
  void Before(int key, std::function<void()> step) { before[key] = std::move(step); }
  void NextCard() {
    keysRead = 0;
    before.clear();
  }
  void TearDown() override {
    ui::SetEntryKeyReader(nullptr);
    if (second != nullptr) {
      if (!recfile::IsRecordFileClosed(second)) recfile::CloseRecordFile(second);
      recfile::DisposeRecordFile(second);
    }
    CloseStockItemFile();
    StockCardFormChoice() = TStockCardFormChoice{};
    shell::ResetInstallationState();
    TListScreenTest::TearDown();
  }
  static TStockItem Item(std::string_view store, std::string_view number, std::string_view name) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = number;
    r.NAZEVPOL = name;
    NormalizeStockItemRecord(r);
    return r;
  }
  // The live records of the file, walked by key 1, and the live slots of
  // the data file: a record without its keys would show in the second.
  static std::vector<TStockItem> Stored(recfile::TRecordFile* f) {
    std::vector<TStockItem> all;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      TStockItem r{};
      EXPECT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n));
      all.push_back(r);
    }
    recfile::ResetEngineStatus();
    return all;
  }
  void WriteForm(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream f(forms / name, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  // The second station's open of the same stock item file.
  recfile::TRecordFile* SecondStation() {
    InitStockItemFile(second, shell::GetFileName(kStockItemFileCode));
    second->DirectoryList = shell::GetArchiveFolder();
    EXPECT_TRUE(recfile::OpenRecordFile(second));
    return second;
  }
  bool Shows(std::string_view utf8) { return Screen().find(std::string(utf8)) != std::string::npos; }

  std::filesystem::path forms;
  recfile::PRecordFile second = nullptr;
  std::map<int, std::function<void()>> before;
  int keysRead = 0;
};

constexpr uint16_t kKeyCtrlY = 0x1519;

// A new item typed into the standard card (store, material group, item
// number, unit, name) and confirmed with F2 is added under its keys; the
// same item edited on its card is rewritten, still one record.
TEST_F(StockItemCardTest, ANewItemIsStoredAndAnEditedOneRewritten) {
  std::string shown;
  Keys().Type("1").Key(kKeyEnter).Type("2").Key(kKeyEnter).Type("A7").Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("Hrebiky").Key(kKeyEnter).Key(KeyF(2));
  Before(16, [&] { shown = Screen(); });
  TStockItem item{};
  ASSERT_TRUE(EditStockItemCard(scmNew, item));
  EXPECT_THAT(shown, HasSubstr("Skladová položka"));
  EXPECT_THAT(shown, HasSubstr("Počáteční stav"));
  EXPECT_THAT(shown, HasSubstr("Spotřební daň"));
  std::vector<TStockItem> stored = Stored(StockItems().File);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].SKLAD.str(), "    1");
  EXPECT_EQ(stored[0].MATSKUP.str(), " 2");
  EXPECT_EQ(common::TrimText(stored[0].SKLPOL.view()), "A7");
  EXPECT_EQ(common::TrimText(stored[0].NAZEVPOL.view()), "Hrebiky");
  EXPECT_EQ(std::memcmp(&stored[0], &item, sizeof(item)), 0);

  // The edit: past the store, group, item and unit, the name typed anew.
  NextCard();
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);
  Keys().Key(kKeyCtrlY).Type("Vruty").Key(kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(EditStockItemCard(scmEdit, item));
  stored = Stored(StockItems().File);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(common::TrimText(stored[0].NAZEVPOL.view()), "Vruty");
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 1);

  // Esc leaves without storing, after the question for the change typed
  // in the field it left.
  NextCard();
  Keys().Type("9").Key(kKeyEsc);
  ScriptAnswers({true});
  TStockItem other{};
  EXPECT_FALSE(EditStockItemCard(scmNew, other));
  EXPECT_EQ(PendingAnswers(), 0u);
  EXPECT_EQ(Stored(StockItems().File).size(), 1u);
}

// The item number is required: letters typed into a number of digits (the
// default mask) leave it blank, and a blank number is refused, never stored
// as the zero item 000000000000000.
TEST_F(StockItemCardTest, ABlankItemNumberIsRefusedNotStoredAsZero) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.MaskaSklPol = std::string(15, '9');
  r.DoplnitZPrava = 0;
  r.StockItemFillChar = '0';
  ApplyStockItemNumberMask(r);
  std::string atNumber;
  Keys().Type("1").Key(kKeyEnter).Type("2").Key(kKeyEnter).Type("ABC").Key(kKeyEnter);
  Keys().Key(KeyF(2)).Key(kKeyEsc);
  Before(10, [&] { atNumber = Screen(); });
  ScriptAnswers({true});  // leave the changed card without saving
  TStockItem item{};
  EXPECT_FALSE(EditStockItemCard(scmNew, item));
  EXPECT_EQ(PendingAnswers(), 0u);
  EXPECT_THAT(atNumber, Not(HasSubstr("ABC")));
  EXPECT_TRUE(Stored(StockItems().File).empty());
}

// The card opened without its list on the screen (a new item of an empty
// list) takes rows 2 to 23: the standard layout's sixteen rows fit without
// scrolling; beside the list it starts at row 13.
TEST_F(StockItemCardTest, TheCardWithoutTheListTakesRowsTwoToTwentyThree) {
  EXPECT_EQ(StockItemCardPlace(false, 0, 25).top, 2);
  EXPECT_EQ(StockItemCardPlace(false, 0, 25).bottom, 23);
  EXPECT_EQ(StockItemCardPlace(true, 0, 25).top, 13);
  EXPECT_EQ(StockItemCardPlace(true, 0, 25).bottom, 23);
  std::string shown;
  Keys().Key(kKeyEsc);
  Before(0, [&] { shown = Screen(); });
  TStockItem item{};
  EditStockItemCard(scmNew, item, StockItemCardPlace(false, 0, 25));
  EXPECT_THAT(shown, HasSubstr("Spotřební daň")) << shown;
  std::vector<std::string> rows;
  for (size_t from = 0, to; (to = shown.find('\n', from)) != std::string::npos; from = to + 1)
    rows.push_back(shown.substr(from, to - from));
  ASSERT_GE(rows.size(), 23u);
  EXPECT_THAT(rows[1], HasSubstr("Skladová položka")) << shown;
  EXPECT_THAT(rows[17], HasSubstr("└─")) << shown;  // the bottom of the frames of rows 14-16
  EXPECT_THAT(rows[22], HasSubstr("╚═")) << shown;
}

// A user form "SCR_ZASK.F01" in the forms folder replaces the built-in
// layout: only its fields, names found in any case; its required field
// left blank stops F2 with the field's description.
TEST_F(StockItemCardTest, AUserFormReplacesTheBuiltInLayout) {
  WriteForm("SCR_ZASK.F01", {"Karta", "[POVINNEVYPLNENIPOLE]", "@nazpol", "[FORMULAR_H]",
                             "Sklad @SKLD  Polozka @sklpol", "Nazev @NAZPOL"});
  std::string shown;
  Keys().Type("3").Key(kKeyEnter).Type("B1").Key(kKeyEnter);
  Keys().Key(KeyF(2)).Type("Matice").Key(KeyF(2));
  Before(5, [&] { shown = Screen(); });
  TStockItem item{};
  ASSERT_TRUE(EditStockItemCard(scmNew, item));
  EXPECT_THAT(shown, HasSubstr("Polozka"));
  EXPECT_THAT(shown, Not(HasSubstr("Počáteční stav")));
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings[0], HasSubstr("Povinné vyplnění pole"));
  EXPECT_THAT(warnings[0], HasSubstr("Název skladové položky"));
  EXPECT_EQ(common::TrimText(item.NAZEVPOL.view()), "Matice");
  EXPECT_EQ(item.SKLAD.str(), "    3");

  // A form naming a built-in layout gets that layout.
  WriteDefaultStockCardForms();  // the folder has a form already: nothing written
  EXPECT_FALSE(std::filesystem::exists(forms / "SCR_ZASK.F02"));
  WriteForm("SCR_ZASK.F02", {"Prodej", "@PRGFORM=1"});
  ASSERT_TRUE(SetStockCardFormName("SCR_ZASK.F02"));
  EXPECT_FALSE(SetStockCardFormName("../SCR_ZASK.F02"));
  EXPECT_FALSE(SetStockCardFormName("JINY.F01"));
  NextCard();
  Before(0, [&] { shown = Screen(); });
  Keys().Key(kKeyEsc);
  TStockItem again = item;
  EXPECT_FALSE(EditStockItemCard(scmView, again));
  EXPECT_THAT(shown, HasSubstr("Aktuální stav - prodej"));
}

// Confirming refuses an item that goes to the web shop without a category;
// an item with movements keeps its store, group and number.
TEST_F(StockItemCardTest, ConfirmingChecksTheWebCategoryAndMovedItemsKeepTheirKeys) {
  TStockItem shop = Item("1", "C1", "Zbozi");
  shop.W_SHOPXPOL = 1;
  NormalizeStockItemRecord(shop);
  ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&shop)));
  Keys().Key(KeyF(2)).Key(kKeyEsc);
  ScriptAnswers({true});  // the confirmation stamped the card: leave it unsaved
  EXPECT_FALSE(EditStockItemCard(scmEdit, shop));
  EXPECT_EQ(PendingAnswers(), 0u);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings.back(), HasSubstr("Chybí kategorie zboží"));

  TStockItem moved = Item("1", "D1", "Pohyby");
  moved.POCETDOKL = 3;
  ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&moved)));
  // The store, group and number are passed over: the unit is the first
  // field, the name the next.
  NextCard();
  Keys().Key(kKeyEnter).Key(kKeyCtrlY).Type("Nove").Key(kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(EditStockItemCard(scmEdit, moved));
  EXPECT_EQ(moved.SKLAD.str(), "    1");
  EXPECT_EQ(common::TrimText(moved.SKLPOL.view()), "D1");
  EXPECT_EQ(common::TrimText(moved.NAZEVPOL.view()), "Nove");
}

// With PocatecniStav the opening state is entered on the card and the
// current state follows it: -5 pieces at 2.50 become 5 / 12.50 in both.
TEST_F(StockItemCardTest, TheOpeningStateEnteredOnTheCardIsTheCurrentState) {
  shell::InstallationRecord().PocatecniStav = 1;
  TStockItem item = Item("1", "E1", "Start");
  item.POCETDOKL = 0;
  ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&item)));
  for (int k = 0; k < 5; ++k) Keys().Key(kKeyEnter);  // store, group, item, unit, name
  Keys().Key(kKeyCtrlY).Type("-5").Key(kKeyEnter).Key(kKeyCtrlY).Type("2.50").Key(kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(EditStockItemCard(scmEdit, item));
  EXPECT_NEAR(double(item.POCMNOZS), 5, 1e-9);
  EXPECT_NEAR(double(item.AKTUMNOZS), 5, 1e-9);
  EXPECT_NEAR(double(item.POCHODNOTA), 12.50, 1e-9);
  EXPECT_NEAR(double(item.AKTUHODNOT), 12.50, 1e-9);
}

// The group-correction form refuses the variables it may not place (the
// item number, the current quantity, the first price level) and gives the
// numbers it placed; the correction copies exactly those into an item.
TEST_F(StockItemCardTest, TheGroupCorrectionFormRefusesForbiddenVariables) {
  WriteForm("SCR_ZAOK.F01",
            {"Oprava", "[FORMULAR_H]", "Polozka @SKLPOL Stav @amnoz", "Cena @CE1", "Nazev @NAZPOL  Popis @POPISPOLOZ"});
  ui::PickFormHook.Set([](std::string_view, std::string& name) {
    name = "SCR_ZAOK.F01";
    return true;
  });
  Keys().Key(kKeyCtrlY).Type("Opraveno").Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);
  TStockItem pattern = Item("1", "G1", "Puvodni");
  TStockCardFieldSet placed;
  ASSERT_TRUE(EditStockGroupCorrectionForm(pattern, placed));
  ui::PickFormHook.Reset();
  int refused = 0;
  for (const std::string& w : warnings) refused += w.find("Použití proměnné je zakázáno") != std::string::npos;
  EXPECT_EQ(refused, 3);
  TStockCardFieldSet expected;
  expected.set(14);
  expected.set(134);
  EXPECT_EQ(placed, expected);
  EXPECT_EQ(common::TrimText(pattern.NAZEVPOL.view()), "Opraveno");

  TStockItem target = Item("2", "H1", "Jiny");
  target.POPISPOLOZ = "Popis zustava";
  target.VMJKOEF = 3;
  NormalizeStockItemRecord(target);
  pattern.POPISPOLOZ = "Jiny popis";
  pattern.VMJKOEF = 7;
  TStockItem corrected = target;
  ASSERT_TRUE(ApplyStockGroupCorrection(pattern, placed, corrected));
  EXPECT_EQ(common::TrimText(corrected.NAZEVPOL.view()), "Opraveno");
  EXPECT_EQ(corrected.POPISPOLOZ.str(), target.POPISPOLOZ.str());
  EXPECT_EQ(double(corrected.VMJKOEF), 3.0);
  EXPECT_EQ(corrected.SKLPOL.str(), target.SKLPOL.str());
  TStockCardFieldSet none;
  TStockItem untouched = target;
  EXPECT_FALSE(ApplyStockGroupCorrection(pattern, none, untouched));
}

// The card's action "C" is the price-levels dialog of the levels shown
// ("MaxPocetCenSklKarty" 2): over the sale price 100 and the stock price
// 80, a correction of 10 % on level 1 gives the price 110.00 and the margin
// 37.5 %; the price 90 typed on level 2 gives the correction -10 % and the
// margin 12.5 %.
TEST_F(StockItemCardTest, ThePriceLevelsDialogRecomputesTheEditedLevels) {
  ResetStockCardPriceHooks();
  StoreStockPriceLevelsDialog();
  shell::GlobalSettings().Values["Zasoby_SkladoveKarty/MaxPocetCenSklKarty"] = "2";
  TStockItem item = Item("1", "P1", "Ceny");
  item.UPRJEDCENA = 100.0;
  item.AKTUCENA = 80.0;
  TStockCardValues values;
  std::string shown;
  Keys().Key(kKeyCtrlY).Type("10").Key(kKeyEnter);  // level 1: the correction
  Keys().Key(kKeyEnter).Key(kKeyEnter);             // its price and margin
  Keys().Key(kKeyEnter);                            // level 2: the correction
  Keys().Key(kKeyCtrlY).Type("90").Key(kKeyEnter);  // its price
  Keys().Key(kKeyEsc);
  Before(8, [&] { shown = Screen(); });
  StockCardPriceHooks().EditPriceLevels(item, values);
  shell::GlobalSettings().Values.erase("Zasoby_SkladoveKarty/MaxPocetCenSklKarty");
  ResetStockCardPriceHooks();
  EXPECT_THAT(shown, HasSubstr(" Prodejní ceny "));
  EXPECT_THAT(shown, HasSubstr("Korekce"));
  EXPECT_THAT(shown, HasSubstr("Marže"));
  EXPECT_NEAR(double(item.CENA[0]), 110.0, 1e-6);
  EXPECT_NEAR(double(item.CENA[1]), 90.0, 1e-6);
  EXPECT_EQ(double(item.CENA[2]), 0.0);
  EXPECT_NEAR(values.number[158], 10.0, 1e-6);
  EXPECT_NEAR(values.number[178], 37.5, 1e-6);
  EXPECT_NEAR(values.number[159], -10.0, 1e-6);
  EXPECT_NEAR(values.number[179], 12.5, 1e-6);
  EXPECT_NEAR(values.number[25], 25.0, 1e-6);  // the sale price's own margin
}

// The card type "Tvorba cen" edits the price levels shown on the card
// itself, each row led by its letter: a correction of 10 % on level A over
// the sale price 100 is stored as the price 110.00.
TEST_F(StockItemCardTest, ThePricingLayoutEditsThePriceLevelsOnTheCard) {
  ResetStockCardPriceHooks();
  shell::GlobalSettings().Values["Zasoby_SkladoveKarty/MaxPocetCenSklKarty"] = "3";
  ChooseBuiltInStockCardForm(2);
  TStockItem item = Item("1", "Q1", "Ceny");
  item.JEDNCENA = 100.0;
  item.UPRJEDCENA = 100.0;
  item.AKTUCENA = 80.0;
  ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&item)));
  std::string shown;
  Before(0, [&] { shown = Screen(); });
  // The head, the sale price and its rates and the rescale ban, then level A.
  for (int k = 0; k < 13; ++k) Keys().Key(kKeyEnter);
  Keys().Key(kKeyCtrlY).Type("10").Key(kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(EditStockItemCard(scmEdit, item));
  shell::GlobalSettings().Values.erase("Zasoby_SkladoveKarty/MaxPocetCenSklKarty");
  ResetStockCardPriceHooks();
  EXPECT_THAT(shown, HasSubstr("Kategorie cen"));
  EXPECT_THAT(shown, HasSubstr("(A)"));
  EXPECT_THAT(shown, HasSubstr("(C)"));
  EXPECT_THAT(shown, Not(HasSubstr("(D)")));
  EXPECT_NEAR(double(item.CENA[0]), 110.0, 1e-6);
  EXPECT_EQ(double(item.CENA[1]), 0.0);
}

class StockItemCardStationsTest : public StockItemCardTest {
 protected:
  StockItemCardStationsTest() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    StockItemCardTest::SetUp();
    kept = recfile::RecordLayer.NetworkKind;
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    // The file is shared from its first open on.
    CloseStockItemFile();
    OpenStockItemFile();
  }
  void TearDown() override {
    StockItemCardTest::TearDown();
    recfile::RecordLayer.NetworkKind = kept;
  }
  uint8_t kept = 0;
};

// Station 1 types a new item while station 2 stores one under the same
// key, and rewrites an item station 2 has changed since it was read: both
// writes are refused and reported, the card stays open until Esc, and the
// file holds exactly station 2's records, no ghost beside them.
TEST_F(StockItemCardStationsTest, ARefusedWriteLeavesNoGhostRecord) {
  recfile::TRecordFile* other = SecondStation();
  ASSERT_TRUE(recfile::IsRecordFileShared(StockItems().File));
  Keys().Type("1").Key(kKeyEnter).Type("2").Key(kKeyEnter).Type("F1").Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("Stanice 1").Key(kKeyEnter).Key(KeyF(2)).Key(kKeyEsc);
  Before(18, [&] {
    const TStockItem theirs = Item("1", "F1", "Stanice 2");
    ASSERT_TRUE(recfile::AddRecordWithKeys(other, reinterpret_cast<const uint8_t*>(&theirs)));
  });
  ScriptAnswers({true});  // leave the changed card without saving
  TStockItem mine{};
  EXPECT_FALSE(EditStockItemCard(scmNew, mine));
  EXPECT_EQ(PendingAnswers(), 0u);
  EXPECT_FALSE(warnings.empty());
  std::vector<TStockItem> stored = Stored(StockItems().File);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(common::TrimText(stored[0].NAZEVPOL.view()), "Stanice 2");
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 1);

  // The edit of a record changed meanwhile at the other station.
  warnings.clear();
  NextCard();
  TStockItem asRead = stored[0];
  for (int k = 0; k < 4; ++k) Keys().Key(kKeyEnter);
  Keys().Key(kKeyCtrlY).Type("Moje oprava").Key(kKeyEnter).Key(KeyF(2)).Key(kKeyEsc);
  Before(17, [&] {
    TStockItem changed = asRead;
    changed.NAZEVPOL = "Jejich oprava";
    NormalizeStockItemRecord(changed);
    int32_t n = 0;
    TStockItem probe = asRead;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(other, reinterpret_cast<uint8_t*>(&probe), n));
    ASSERT_TRUE(recfile::UpdateRecord(other, reinterpret_cast<const uint8_t*>(&asRead),
                                      reinterpret_cast<const uint8_t*>(&changed), n));
  });
  TStockItem edited = asRead;
  ScriptAnswers({true});  // leave the refused edit without saving
  EXPECT_FALSE(EditStockItemCard(scmEdit, edited));
  EXPECT_EQ(PendingAnswers(), 0u);
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log.back(), HasSubstr("[8101]"));
  EXPECT_FALSE(warnings.empty());
  stored = Stored(StockItems().File);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(common::TrimText(stored[0].NAZEVPOL.view()), "Jejich oprava");
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 1);
}

}  // namespace
}  // namespace orb::stock::test
