// The web-shop export in the real program, headless, against a shop server
// of the test's own on 127.0.0.1: the shop menu of command 189, "3. Export
// dat", the question answered with Enter. The script with the unit's marked
// item is written as ESHOP.SQL and posted to _orb_sql.php under the shop
// address's folder; the window shows the transfer time. A server that
// answers another status shows the failure and then its answer, ESHOP.LOG,
// in the viewer; a database name that could end its backticks stops the
// export before anything is written or posted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/kinds/kind_tree.h"
#include "internet/core/local_http_server.h"
#include "internet/core/web_shop.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "records/stock/stock_item.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

using internet::test::TLocalHttpServer;
using internet::test::TSeenRequest;
using platform::kKeyEnter;
using platform::kKeyEsc;
using ::testing::HasSubstr;

std::string ReadNative(const std::string& dosName) {
  std::ifstream in(shell::NativePath(dosName), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ScreenText() {
  std::string all;
  for (int r = 1; r <= platform::ScreenRows(); ++r)
    all += platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, r, platform::ScreenColumns())) +
           "\n";
  return all;
}

// The headless console of a user who presses a key only when the program
// waits for one (a look for a pressed key meanwhile finds none), keeping
// the screen each time it waits.
class TWatchedConsole : public platform::THeadlessConsole {
 public:
  bool Poll(platform::TConsoleEvent& ev, int waitMs) override {
    if (waitMs == 0) return false;
    std::string s = ScreenText();
    if (screens.empty() || screens.back() != s) screens.push_back(std::move(s));
    return THeadlessConsole::Poll(ev, waitMs);
  }
  std::vector<std::string> screens;
};

class WebShopProgramTest : public TProgramTest {
 protected:
  void SetUp() override {
    TProgramTest::SetUp();
    platform::InitConsole(&watched, 80, 25);
    ui::InitScreenKit();
    ui::InitColorSchemes();
  }
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  // One item of warehouse 1 marked for the shop, in category 1 (web ID 5).
  static void AddShopItem() {
    codelists::KindTree().CurrentTreeKind = codelists::tkCategories;
    codelists::OpenKindTree();
    codelists::TKindTreeRecord node{};
    node.Code = "1";
    node.Description = "Pečivo"_kam;
    node.WebId = 5;
    node.OnWeb = 1;
    codelists::NormalizeKindTreeRecord(node);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::KindTree().File, reinterpret_cast<const uint8_t*>(&node)));
    codelists::CloseKindTree();
    stock::OpenStockItemFile();
    stock::TStockItem item{};
    item.SKLAD = "1";
    item.SKLPOL = "1";
    item.NAZEVPOL = "Rohlík tukový"_kam;
    item.W_SHOPXPOL = 1;
    item.W_IDENTPOL = 17;
    item.W_MNOZSPOL = 40;
    item.W_CENA_POL = 2.5;
    item.W_CISDRUHX = "1";
    stock::NormalizeStockItemRecord(item);
    ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<uint8_t*>(&item)));
    stock::CloseStockItemFile();
  }
  // Command 189, item 3, Enter to the question and to the window's last
  // line, then afterKeys, then Esc out of the shop menu.
  void Export(const std::vector<uint16_t>& afterKeys) {
    watched.Type("3").Key(kKeyEnter).Key(kKeyEnter);
    for (uint16_t k : afterKeys) watched.Key(k);
    watched.Key(kKeyEsc);
    shell::CommandDispatcher(189);
    EXPECT_EQ(watched.Pending(), 0u) << Screens();
  }
  bool Shown(const std::string& text) const {
    for (const std::string& s : watched.screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Screens() const {
    std::string all;
    for (const std::string& s : watched.screens) all += s + "----\n";
    return all;
  }
  TWatchedConsole watched;
};

TEST_F(WebShopProgramTest, ExportDatWritesTheScriptPostsItAndShowsTheTransfer) {
  TLocalHttpServer shop(
      [](const TSeenRequest&) { return TLocalHttpServer::Answer("HTTP/1.1 200 OK", "", "SQL: 9 dotazů OK"); });
  std::string script, log;
  const int code = Run([&] {
    AddShopItem();
    shell::GlobalSettings().WebServer = "http://" + shop.Host() + "/eshop";
    Export({});
    script = ReadNative(internet::ShopSqlFilePath());
    log = ReadNative(internet::ShopLogFilePath());
  });
  EXPECT_EQ(code, 0) << Screens();
  EXPECT_TRUE(Shown("Pokračovat v exportu ?"));
  EXPECT_TRUE(Shown(" WEB obchod "));
  EXPECT_TRUE(Shown(" Doba přenosu dat na server : 0 sekund."));
  EXPECT_TRUE(Shown(" Stiskni cokoliv ..."));
  EXPECT_FALSE(Shown("Služba serveru není dostupná"));
  EXPECT_THAT(script, ::testing::StartsWith("UPDATE `configuration` SET `configuration_value` = 'OBCHOD: "));
  EXPECT_THAT(script, HasSubstr("VALUES (17,40,'','_img/_noimage.gif',2.5000,NULL,NULL,NULL,0,1,1,0,0)\n"));
  EXPECT_THAT(script, HasSubstr("`categories_id`) VALUES (17,5)"));
  const auto requests = shop.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/eshop/_orb_sql.php");
  EXPECT_THAT(requests[0].body, HasSubstr("\n\n" + script + "\n--"));
  EXPECT_THAT(log, ::testing::StartsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(WebShopProgramTest, AFailedUploadShowsTheServersAnswerAndABadDatabaseNameStopsTheExport) {
  TLocalHttpServer shop([](const TSeenRequest&) {
    return TLocalHttpServer::Answer("HTTP/1.1 500 Internal Server Error", "", "SQL error at line 4");
  });
  std::string log;
  bool failureShown = false, answerShown = false;
  const int code = Run([&] {
    AddShopItem();
    shell::GlobalSettings().WebServer = "http://" + shop.Host();
    Export({kKeyEsc});  // the key after the failure, then Esc out of the viewer
    log = ReadNative(internet::ShopLogFilePath());
    failureShown = Shown(" Služba serveru není dostupná nebo chyba přenosu dat.");
    answerShown = Shown("SQL error at line 4");

    watched.screens.clear();
    shell::GlobalSettings().WebDatabaze = "obchod`.x";
    watched.Type("3").Key(kKeyEnter).Key(kKeyEsc);
    shell::CommandDispatcher(189);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shop.Requests().size(), 1u);  // the second export posted nothing
  EXPECT_THAT(log, ::testing::StartsWith("HTTP/1.1 500 Internal Server Error\r\n"));
  EXPECT_TRUE(failureShown);
  EXPECT_TRUE(answerShown);  // ESHOP.LOG in the viewer
  EXPECT_TRUE(Shown("Název databáze WEB-shopu [obchod`.x]"));
  EXPECT_FALSE(Shown("Pokračovat v exportu ?"));
}

}  // namespace
}  // namespace orb::testing
