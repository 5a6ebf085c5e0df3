// The stock item list "Stav zásob" in the headless console: the rows of
// items of other stations, the protection of their items on edit and
// delete, the deletion test, the full-text filter, marking with its sums
// and the fall-back of a sort key without entries.
#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "shell/users/list_screen_fixture.h"
#include "ui/lists/code_lookup.h"
#include "stock/core/stock_list.h"
#include "stock/screens/stock_item_list.h"

namespace orb::stock::test {
namespace {

using ::testing::HasSubstr;

class StockItemListTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(6, '9');
    r.DoplnitZPrava = 0;
    r.StockItemFillChar = ' ';
    r.PocetMistMnozstvi = 2;
    r.InsStanice = 3;
    ApplyStockItemNumberMask(r);
    shell::LoginValues() = shell::TLoginValues{};
    ResetStockListState();
    ResetStockItemFile();
    OpenStockItemFile();
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
  }
  void TearDown() override {
    CloseStockItemFile();
    ResetStockListState();
    shell::LoginValues() = shell::TLoginValues{};
    shell::ResetInstallationState();
    TListScreenTest::TearDown();
  }
  static TStockItem Item(const char* store, const char* number, uint8_t station, double quantity = 0,
                         int32_t lines = 0) {
    TStockItem i{};
    i.SKLAD = store;
    i.SKLPOL = number;
    i.NAZEVPOL = "Polozka " + std::string(number);
    i.STANICE = station;
    i.AKTUMNOZS = quantity;
    i.AKTUCENA = 10.0;
    i.AKTUHODNOT = quantity * 10.0;
    i.POCETDOKL = lines;
    NormalizeStockItemRecord(i);
    return i;
  }
  static void Add(const TStockItem& i) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<const uint8_t*>(&i)));
  }
  // The raw byte of a screen cell (the row's first text column is 2).
  static uint8_t Cell(int column, int row) { return uint8_t(platform::ReadScreenText(column, row, 1)[0]); }
  // Runs the list over the keys typed so far; Esc ends it.
  void RunList() {
    L(platform::kKeyEsc);
    // The list opens on its first row.
    StockItems().File->CurrentRecord = 0;
    StockItems().File->CurrentKeyText.clear();
    StockItemsBrowser(StockItems().File, false);
  }
  // The screen at the first warning, which the list shows over itself.
  void CaptureFirstScreen() {
    WarningHook.Set([this](std::string_view t) {
      if (firstScreen.empty()) {
        firstScreen = Screen();
        firstCell = Cell(2, 4);
      }
      warnings.push_back(PlainMessageText(t));
    });
  }
  std::string firstScreen;
  uint8_t firstCell = 0;
  bool answer = false;
  std::vector<std::string> questions;
};

TEST_F(StockItemListTest, ItemsOfOtherStationsAreMarkedAndProtected) {
  shell::LoginValues().AllowedWarehouses = "1..5";
  struct TCase {
    const char* store;
    uint8_t station;
    bool answer;
    char first;
    bool refused;
    const char* message;
  };
  const TCase cases[] = {
      {"1", 3, false, ' ', false, ""},
      {"1", 5, false, char(255), true, "patří stanici [5]."},
      {"1", 99, true, char(255), false, ""},
      {"1", 99, false, char(255), true, "Zákaz použití cizí skladové položky"},
      {"9", 3, false, char(255), true, "Přístup ke skladu [9] je zakázán."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.store) + "/" + std::to_string(c.station));
    const TStockItem i = Item(c.store, "10", c.station);
    EXPECT_EQ(StockListLine(i, 1)[0], c.first);
    answer = c.answer;
    questions.clear();
    std::string message;
    EXPECT_EQ(ProtectForeignStockItem(i, message), c.refused);
    EXPECT_THAT(KamenickyToUtf8(message), HasSubstr(c.message));
    EXPECT_EQ(questions.size(), c.station == 99 ? 1u : 0u);
  }
  const TStockItem flagged = [] {
    TStockItem i = Item("1", "11", 3);
    i.CHYBAAKTU = 1;
    return i;
  }();
  EXPECT_EQ(StockListLine(flagged, 1)[0], '!');
}

TEST_F(StockItemListTest, EditAndDeleteOfAnotherStationsItemAreRefusedOnTheList) {
  Add(Item("1", "10", 5));
  Add(Item("1", "20", 99));
  L(platform::KeyF(4));  // edit the first row: station 5
  L(platform::KeyF(8));  // delete it
  L(platform::kKeyDown);
  L(platform::KeyF(4));  // station 99, the question answered no
  CaptureFirstScreen();
  RunList();
  EXPECT_EQ(firstCell, 255) << firstScreen;
  EXPECT_THAT(firstScreen, HasSubstr(" Stav zásob - stanice [3] "));
  ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0], HasSubstr("Zákaz použití položky jiné stanice"));
  EXPECT_THAT(warnings[1], HasSubstr("patří stanici [5]"));
  EXPECT_THAT(warnings[2], HasSubstr("Zákaz použití cizí skladové položky"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("je připravena pro export na jiné stanice."));
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 2);
}

TEST_F(StockItemListTest, AnItemWithMovementsOrABalanceIsNotDeleted) {
  struct TCase {
    double quantity;
    int32_t lines;
    uint8_t openingEditable;
    bool deleted;
    const char* reason;
  };
  const TCase cases[] = {
      {0, 2, 1, false, "V souboru pohybů má položka [2] záznamů."},
      {5, 0, 0, false, "Položka má zůstatek : 5.00"},
      {5, 0, 1, true, ""},
      {0, 0, 0, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reason);
    shell::InstallationRecord().PocatecniStav = c.openingEditable;
    warnings.clear();
    const TStockItem i = Item("1", "30", 3, c.quantity, c.lines);
    EXPECT_EQ(CheckStockItemDelete(reinterpret_cast<const uint8_t*>(&i)), c.deleted);
    if (!c.deleted) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("Položku [1/30] nelze zrušit."));
      EXPECT_THAT(warnings[0], HasSubstr(c.reason));
    }
  }
  // Through the list: the refused delete leaves the item.
  shell::InstallationRecord().PocatecniStav = 0;
  Add(Item("1", "30", 3, 5));
  warnings.clear();
  L(platform::KeyF(8));
  Keys().Key(platform::kKeyEnter);  // the delete question, if one is asked
  RunList();
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 1);
}

TEST_F(StockItemListTest, TheFilterFindsABatchInLowerCase) {
  TStockItem i = Item("1", "10", 3);
  i.SARZE = "lot-abcxyz-2";
  TStockListState& s = StockListState();
  for (auto [filter, found] : {std::pair{"BCX", true}, {"ABD", false}, {"", true}}) {
    s.FilterText = filter;
    EXPECT_EQ(StockListFilterTest(i), found) << filter;
  }
  s.FilterText.clear();
  // The store filter of a lookup: only the line's warehouse, unless switched off.
  s.StoreFilterOn = true;
  s.StoreFilterWarehouse = "2";
  shell::InstallationRecord().InsFiltrSklad = 1;
  EXPECT_FALSE(StockListFilterTest(i));
  shell::InstallationRecord().InsFiltrSklad = 0;
  EXPECT_TRUE(StockListFilterTest(i));
}

TEST_F(StockItemListTest, MarkingAndUnmarkingBringTheSumsBack) {
  Add(Item("1", "10", 3, 4));
  Add(Item("1", "20", 3, 6));
  L(platform::kKeyEnter);  // mark the first: 4 x 10.00
  L(platform::kKeyEnter);  // and the second
  L(platform::kKeyUp);
  L(platform::kKeyUp);
  L(platform::kKeyEnter);  // unmark the first
  RunList();
  EXPECT_EQ(StockListState().MarkedCount, 1);
  EXPECT_DOUBLE_EQ(StockListState().MarkedValue, 60.0);
  MarkStockItem(Item("1", "20", 3, 6), false);
  EXPECT_EQ(StockListState().MarkedCount, 0);
  EXPECT_DOUBLE_EQ(StockListState().MarkedValue, 0.0);
}

TEST_F(StockItemListTest, ASortKeyWithoutEntriesFallsBackToKeyOne) {
  Add(Item("1", "10", 3, 0));
  StockItems().File->CurrentKey = 4;  // items with a balance: none
  RunList();
  ASSERT_FALSE(reports.empty());
  EXPECT_THAT(reports[0], HasSubstr("Vybraný klíč třídění s filtrem neobsahuje žádné údaje."));
  EXPECT_THAT(reports[0], HasSubstr("Bude nastaveno třídění podle skladové položky."));
  EXPECT_EQ(StockItems().File->CurrentKey, 1);
  Add(Item("1", "11", 3, 2));
  EXPECT_EQ(CheckStockListSort(StockItems().File, 4), 4);
}

TEST_F(StockItemListTest, ThePickListTakesAnItemOfTheLinesWarehouse) {
  Add(Item("1", "10", 3));
  Add(Item("1", "20", 3));
  Add(Item("2", "30", 3));
  Add(Item("2", "40", 3));
  shell::InstallationRecord().InsFiltrSklad = 1;
  // With the store filter the list holds only warehouse 2 and opens on the
  // line's item.
  TStockItem wanted = Item("2", "30", 3);
  L(platform::kKeyDown);
  L(platform::kKeyDown);  // past the last row of warehouse 2: stays on 40
  L(platform::kKeyEnter);
  ASSERT_TRUE(PickStockItem(wanted, true));
  EXPECT_EQ(common::TrimText(wanted.SKLPOL.view()), "40");
  EXPECT_EQ(common::TrimText(wanted.SKLAD.view()), "2");
  EXPECT_EQ(StockItems().File->CurrentKey, 1) << "the list's own order comes back";
  EXPECT_FALSE(StockListState().StoreFilterOn);
  // Without it every warehouse; Esc picks nothing.
  TStockItem first = Item("1", "10", 3);
  L(platform::kKeyDown);
  L(platform::kKeyDown);
  L(platform::kKeyEnter);
  ASSERT_TRUE(PickStockItem(first, false));
  EXPECT_EQ(common::TrimText(first.SKLPOL.view()), "30");
  L(platform::kKeyEsc);
  TStockItem none = Item("1", "10", 3);
  EXPECT_FALSE(PickStockItem(none, true));
  EXPECT_EQ(common::TrimText(none.SKLPOL.view()), "10");
}

TEST_F(StockItemListTest, AnEnteredItemNumberIsLookedUpAndProtected) {
  Add(Item("1", "10", 3));
  Add(Item("1", "20", 5));
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(2); });  // back to the field
  struct TCase {
    const char* typed;
    bool ok;
    uint8_t code;
    const char* message;
  };
  for (const TCase& c : {TCase{"10", true, 0, ""}, TCase{"20", false, 11, "patří stanici [5]"},
                         TCase{"77", false, 10, ""}}) {
    SCOPED_TRACE(c.typed);
    StockItems().Current = Item("1", "0", 3);
    ui::TEntryField field;
    field.flags = ui::effValueDiffers;
    field.text = c.typed;
    uint8_t code = 0;
    std::string message;
    EXPECT_EQ(ValidateStockItemNumber(field, code, message), c.ok);
    if (!c.ok) {
      EXPECT_EQ(code, c.code);
    }
    EXPECT_THAT(KamenickyToUtf8(message), HasSubstr(c.message));
  }
  // The kept record: the caller's buffer back, the warehouse of the item allowed.
  StockItems().Current = Item("1", "0", 3);
  StockItems().Current.NAZEVPOL = "rozepsano";
  ui::TEntryField field;
  field.flags = ui::effValueDiffers;
  field.text = "10";
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateStockItemKeepRecord(field, code, message));
  EXPECT_EQ(common::TrimText(StockItems().Current.NAZEVPOL.view()), "rozepsano");
  EXPECT_EQ(common::TrimText(StockListState().LastStockItemWarehouse), "1");
  ui::ListOrNewCodeHook.Reset();
}

}  // namespace
}  // namespace orb::stock::test
