// The stock item list "Stav zásob" in the headless console: the rows of
// items of other stations, the protection of their items on edit and
// delete, the deletion test, the full-text filter, marking with its sums
// and the fall-back of a sort key without entries.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/currency.h"
#include "common/periods.h"
#include "stock/reports/movement_analysis.h"
#include "stock/screens/stock_item_card.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/kit_menu.h"
#include "shell/users/list_screen_fixture.h"
#include "ui/lists/code_lookup.h"
#include "stock/core/stock_list.h"
#include "stock/screens/stock_item_list.h"

namespace orb::stock::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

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
  // Keys the list's forms and menus read, each after the pauses of a user.
  void Typed(std::string_view text) {
    for (char c : text) L(uint16_t(uint8_t(c)));
  }
  std::filesystem::path FormsFolder() {
    const std::filesystem::path forms(shell::NativePath(shell::GetFormsFolder()));
    std::filesystem::create_directories(forms);
    return forms;
  }
  static std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(KamenickyToUtf8(l));
    }
    return lines;
  }
  static std::string NameOf(std::string_view store, std::string_view number) {
    TStockItem probe = Item(std::string(store).c_str(), std::string(number).c_str(), 3);
    int32_t n = 0;
    EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(StockItems().File, reinterpret_cast<uint8_t*>(&probe), n));
    recfile::ResetEngineStatus();
    return common::TrimText(probe.NAZEVPOL.view());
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
  for (const TCase& c :
       {TCase{"10", true, 0, ""}, TCase{"20", false, 11, "patří stanici [5]"}, TCase{"77", false, 10, ""}}) {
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

// Ctrl+F4: the current item is the pattern of a correction form of the
// forms folder; the field the form placed (the name) goes into every marked
// item, each rewritten over the image it was read as, and the item the
// cursor stands on, unmarked, keeps its own.
TEST_F(StockItemListTest, TheGroupCorrectionRewritesTheMarkedItemsOnly) {
  {
    std::ofstream form(FormsFolder() / "SCR_ZAOK.F01", std::ios::binary);
    form << "Oprava\r\n[FORMULAR_H]\r\nNazev @NAZPOL\r\n";
  }
  std::string mask;
  ui::PickFormHook.Set([&mask](std::string_view m, std::string& name) {
    mask = std::string(m);
    name = "SCR_ZAOK.F01";
    return true;
  });
  Add(Item("1", "10", 3));
  Add(Item("1", "20", 3));
  Add(Item("1", "30", 3));
  L(platform::kKeyEnter);  // mark 10
  L(platform::kKeyEnter);  // mark 20; the cursor on 30
  L(platform::KeyCtrlF(4));
  L(0x1519);  // Ctrl+Y clears the name
  Typed("Opraveno");
  L(platform::kKeyEnter);
  L(platform::kKeyEnter);  // the button "Opravit"
  RunList();
  ui::PickFormHook.Reset();
  EXPECT_THAT(mask, HasSubstr("SCR_ZAOK.F"));
  EXPECT_EQ(NameOf("1", "10"), "Opraveno");
  EXPECT_EQ(NameOf("1", "20"), "Opraveno");
  EXPECT_EQ(NameOf("1", "30"), "Polozka 30");
  EXPECT_EQ(recfile::UsedRecordCount(StockItems().File), 3);
  for (const std::string& w : warnings) EXPECT_THAT(w, Not(HasSubstr("není k dispozici"))) << w;
}

// Ctrl+F3: with no card form in the forms folder the four default forms
// are written, each naming its built-in layout; the form picked is the
// card's form from then on.
TEST_F(StockItemListTest, TheCardFormsCommandWritesTheDefaultFormsAndTakesTheChoice) {
  const std::filesystem::path forms = FormsFolder();
  StockCardFormChoice() = TStockCardFormChoice{};
  ui::PickFormHook.Set([](std::string_view, std::string& name) {
    name = "SCR_ZASK.F03";
    return true;
  });
  L(platform::KeyCtrlF(3));
  Add(Item("1", "10", 3));
  RunList();
  ui::PickFormHook.Reset();
  EXPECT_EQ(StockCardFormChoice().formName, "SCR_ZASK.F03");
  const char* titles[] = {"1. Standard - kompletní skladová karta ", "2. Prodej zásob", "3. Tvorba cen",
                          "4. Analýza pohybu zásob"};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::string> lines = FileLines(forms / ("SCR_ZASK.F0" + std::to_string(n)));
    ASSERT_EQ(lines.size(), 5u);
    std::string first = titles[n - 1];
    // Padded to 40 characters (not bytes), then "PRG".
    first += std::string(40 - Utf8ToKamenicky(first).size(), ' ') + "PRG";
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "@PRGFORM=" + std::to_string(n - 1));
    EXPECT_EQ(lines[4], "! - Konec souboru -");
  }
  StockCardFormChoice() = TStockCardFormChoice{};
}

// F7 offers the orders over the movement analysis's results once it has
// run in the year of the period: "X", then "2" sorts by the margin percent
// (key 15), and the title shows the analysed period with its falling dates.
// Without a run of this year the orders stay disabled and the list keeps
// its order.
TEST_F(StockItemListTest, TheAnalysisSortOrdersFollowTheLastRunOfTheYear) {
  common::PeriodSettings.ucetniObdobi = "03-24";
  auto writeSettings = [](std::string_view year) {
    std::ofstream ini(platform::NativeFileName(StockAnalysisSettingsPath()), std::ios::binary);
    ini << "[Zasoby_AnalyzaPohybuZasob]\r\nDatum_Zprac=15-03-" << year << "\r\nObdobi_Zprac=" << year
        << "\r\nDatum_Od=01-01-2024\r\nDatum_Do=10-01-2024\r\nKlesajiciDatum=3\r\n"
        << "TextZas_Vydej_DP=Prodej\r\n";
  };
  TStockItem analysed = Item("1", "10", 3, 2);
  analysed.ABC_OK = 1;
  analysed.SUMNAKUPH = 80.0;
  analysed.SUMPRODEH = 100.0;
  Add(analysed);
  std::vector<std::string> menus;
  ui::SetMenuKeyReader([this, &menus] {
    menus.push_back(Screen());
    return platform::ReadKeyWord();
  });
  struct TCase {
    const char* year;
    int key;
    const char* runItem;
  };
  for (const TCase& c : {TCase{"2023", 1, "X. Naplnění položek pro analýzu pohybu"},
                         TCase{"2024", 15, "X. Zpracování provedeno dne : 15.03.2024"}}) {
    SCOPED_TRACE(c.year);
    writeSettings(c.year);
    menus.clear();
    StockItems().File->CurrentKey = 1;
    L(platform::KeyF(7));
    L('X');
    L('2');
    if (c.key == 1) {
      L(platform::kKeyEsc);  // the disabled order is not taken: out of the submenu
      L(platform::kKeyEsc);  // and of the menu
    }
    RunList();
    EXPECT_EQ(StockItems().File->CurrentKey, c.key);
    // The analysis submenu as it was shown.
    std::string shown;
    for (const std::string& m : menus)
      if (m.find("2. Procento marže [%]") != std::string::npos) shown = m;
    EXPECT_THAT(shown, HasSubstr("8. Průměr : Prodej [Mj] / den"));
    EXPECT_THAT(shown, HasSubstr(c.runItem));
  }
  EXPECT_EQ(KamenickyToUtf8(StockListTitleText(15)), " Od 01.01.24 do 10.01.24 => 10 dnů ");
  EXPECT_EQ(StockListState().FallingDateCount, 3);
  ui::SetMenuKeyReader(nullptr);
}

}  // namespace
}  // namespace orb::stock::test

namespace orb::stock::test {
namespace {

// The heads of the analysis measures stand over their columns: the class
// letter, the measure, then the item's name where the line has it.
TEST_F(StockItemListTest, TheMeasureHeadsOfTheAnalysisKeysStandOverTheirColumns) {
  TStockItem i = Item("1", "10", 3, 2);
  const std::string efficiency = " T EFEKTIVN [" + KamenickyToUtf8(common::CurrencyPrefix()) + "]";
  struct TCase {
    int key;
    std::string head;
  };
  for (const TCase& c : {TCase{17, " T PR.ZÁSOBA[Mj] "}, TCase{23, " T P.OBRÁTEK[Mj] "}, TCase{24, " T DO.OBRATU[Mj] "},
                         TCase{25, " T VÁZANOST [Mj] "}, TCase{26, efficiency}, TCase{18, " T MÍRA          "}}) {
    SCOPED_TRACE(c.key);
    const std::string header = StockListHeader(c.key);
    EXPECT_EQ(KamenickyToUtf8(header).rfind(c.head, 0), 0u) << KamenickyToUtf8(header);
    // One byte a character: the name starts in the line where its head does
    // (a measure that cannot be computed shows the shorter marker "???").
    const std::string line = StockListLine(i, c.key);
    if (line.find("???") == std::string::npos) {
      EXPECT_EQ(line.find("Polozka 10"), header.find(std::string("NÁZEV"_kam))) << KamenickyToUtf8(header) << "\n"
                                                                                << line;
    }
  }
}

}  // namespace
}  // namespace orb::stock::test
