// The stock cards browser in the headless console: the cards above with the
// current card's movements below, the card's movements browsed alone (F6),
// the keys that would change a record doing nothing, and the empty file.
#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "shell/users/list_screen_fixture.h"
#include "stock/core/movement_services.h"
#include "stock/core/stock_list.h"
#include "stock/screens/stock_cards_browser.h"
#include "stock/screens/stock_print.h"

#include <filesystem>
#include <fstream>

#include "platform/file.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"

namespace orb::stock::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class StockCardsBrowserTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(6, '9');
    r.DoplnitZPrava = 0;
    r.StockItemFillChar = ' ';
    r.PocetMistMnozstvi = 2;
    ApplyStockItemNumberMask(r);
    ResetStockListState();
    ResetStockItemFile();
    ResetMovementFiles();
    OpenStockItemFile();
    OpenMovementHeaders();
    OpenMovementLines();
    // The screen after each browse step of every list the browser runs:
    // a list takes the hook for itself, so it is stored again for the next.
    snapshot = [this](recfile::TRecordFile*) {
      std::string now = Screen();
      if (screens.empty() || screens.back() != now) screens.push_back(std::move(now));
      ui::BrowseFilterHook.Set(snapshot);
      return true;
    };
    ui::BrowseFilterHook.Set(snapshot);
  }
  void TearDown() override {
    CloseMovementLines();
    CloseMovementHeaders();
    CloseStockItemFile();
    ResetStockListState();
    shell::ResetInstallationState();
    TListScreenTest::TearDown();
  }
  static void AddItem(const char* number, const char* name) {
    TStockItem i{};
    i.SKLAD = "1";
    i.SKLPOL = number;
    i.NAZEVPOL = name;
    NormalizeStockItemRecord(i);
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<const uint8_t*>(&i)));
  }
  static void Move(int document, const char* item, uint8_t type, double quantity, double value) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(common::RightAlignNumber(std::to_string(document), 6), 1);
    l.DOKLAD = std::to_string(document);
    l.TYPPOHYBU = type;
    l.CISDRPOH = type == 1 ? "10" : "50";
    l.SKLAD = "1";
    l.SKLPOL = item;
    l.MNOZS = quantity;
    l.HODNOTA = value;
    l.CENA = quantity != 0 ? value / quantity : 0;
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << document;
  }
  // Item 10 with a receipt of 10 and an issue of 4, item 20 with a
  // receipt of 3 between them.
  static void TwoCards() {
    AddItem("10", "Hrebiky");
    AddItem("20", "Srouby");
    Move(1, "10", 1, 10, 100.00);
    Move(2, "20", 1, 3, 30.00);
    Move(3, "10", 2, 4, 40.00);
  }
  void Run() {
    L(platform::kKeyEsc);
    StockItems().File->CurrentRecord = 0;
    StockItems().File->CurrentKeyText.clear();
    StockCardsBrowser(StockItems().File);
  }
  // The last screen shown that holds the text.
  std::string Shown(const std::string& text) const {
    for (auto s = screens.rbegin(); s != screens.rend(); ++s)
      if (s->find(text) != std::string::npos) return *s;
    return {};
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::vector<std::string> screens;
  std::function<bool(recfile::TRecordFile*)> snapshot;
};

TEST_F(StockCardsBrowserTest, TheCardsWithTheCurrentCardsMovementsBelowAndKeysThatChangeNothing) {
  TwoCards();
  std::vector<uint8_t> before(StockItems().File->RecordLength);
  ASSERT_TRUE(recfile::ReadRecordAt(StockItems().File, before.data(), 1));
  // New, edit, copy's neighbour delete: nothing; then Esc.
  L(platform::KeyF(3));
  L(platform::KeyF(4));
  L(platform::KeyF(8));
  Run();
  const std::string shown = Shown(" Doklady pohybu ");
  EXPECT_THAT(shown, HasSubstr(" Karty skladových položek "));
  EXPECT_THAT(shown, HasSubstr(" Doklady pohybu "));
  EXPECT_THAT(shown, HasSubstr(" POŘADÍ DOKLAD -- DATUM DP NÁZEV POHYBU        MNOŽSTVÍ       CENA    HODNOTA"));
  // Item 10's two movements, the issue negated; item 20's receipt is not
  // among them.
  EXPECT_THAT(shown, HasSubstr("      1      1 "));
  EXPECT_THAT(shown, HasSubstr("      2      3 "));
  EXPECT_THAT(shown, HasSubstr("-4.00      10,00     -40,00"));
  EXPECT_THAT(shown, Not(HasSubstr("      1      2 ")));
  EXPECT_THAT(shown, HasSubstr("F5-Stav F6-Pohyby F7-Třídění F9-Tisk"));
  // Nothing was asked, stored or deleted.
  EXPECT_TRUE(warnings.empty());
  std::vector<uint8_t> after(StockItems().File->RecordLength);
  ASSERT_TRUE(recfile::ReadRecordAt(StockItems().File, after.data(), 1));
  EXPECT_EQ(before, after);
  EXPECT_EQ(recfile::KeyCount(StockItems().File, 1), 2);
  EXPECT_EQ(recfile::KeyCount(MovementLines().File, 1), 3);
}

TEST_F(StockCardsBrowserTest, F6BrowsesTheCardsMovementsAloneAndF6GoesBack) {
  TwoCards();
  L(platform::KeyF(6));
  L(platform::KeyF(3));  // nothing in the movements either
  L(platform::KeyF(6));  // back to the cards
  Run();
  const std::string movements = Shown("F5-Pohyb F6-Karty ESC-Únik");
  ASSERT_FALSE(movements.empty());
  EXPECT_THAT(movements, HasSubstr(" Doklady pohybu "));
  EXPECT_EQ(Count(movements, "      1      1 "), 1) << movements;
  EXPECT_EQ(Count(movements, "      2      3 "), 1) << movements;
  EXPECT_THAT(movements, Not(HasSubstr("      1      2 ")));
  // Back on the cards after the movements.
  EXPECT_THAT(screens.back(), HasSubstr("F5-Stav F6-Pohyby"));
  EXPECT_TRUE(warnings.empty());
}

// A card or document form of the report generator's print types runs the
// generator under the form's name (its catalogue is chosen by that name).
TEST_F(StockCardsBrowserTest, FormsOfTheReportGeneratorReachItUnderTheirName) {
  TwoCards();
  const std::string forms = platform::NativeFileName(shell::GetFormsFolder());
  std::filesystem::create_directories(forms);
  std::vector<std::pair<int, std::string>> ran;
  print::ReportGeneratorHook.Set([&ran](print::TOutputKind kind, std::string_view form) {
    ran.emplace_back(int(kind), std::string(form));
    return true;
  });
  struct TCase {
    const char* form;
    const char* section;
    void (*print)();
    int kind;
  } cases[] = {
      {"SK_KARTY.F01", "[_GSR_TISK]", [] { PrintStockCards(StockItems().File); }, print::okGenLines},
      {"SK_POHYB.F01", "[_GSH_TISK]", [] { PrintStockDocuments(MovementHeaders().File); }, print::okGenHeaders},
  };
  TStockMovementHeader h{};
  h.DOKLAD = "1";
  h.CISDRPOH = "10";
  NormalizeMovementHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
  StockItems().File->CurrentRecord = 1;
  MovementHeaders().File->CurrentRecord = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.form);
    std::ofstream(forms + "/" + c.form, std::ios::binary) << "Sestava\r\n" << c.section << "\r\n";
    ran.clear();
    // The one form of the chooser, "Tisk" in the copies dialog.
    Keys().Key(platform::kKeyEnter).Key(platform::kKeyCtrlEnter);
    c.print();
    EXPECT_EQ(Keys().Pending(), 0u);
    ASSERT_EQ(ran.size(), 1u) << Screen();
    EXPECT_EQ(ran[0].first, c.kind);
    EXPECT_NE(ran[0].second.find(c.form), std::string::npos) << ran[0].second;
  }
  print::ReportGeneratorHook.Reset();
}

TEST_F(StockCardsBrowserTest, AnEmptyItemFileSaysSoAndCloses) {
  StockCardsBrowser(StockItems().File);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "V souboru nejsou žádné záznamy");
  EXPECT_TRUE(screens.empty());
}

}  // namespace
}  // namespace orb::stock::test
