// The web shop's script ESHOP.SQL as the export writes it: a golden file of
// a small unit (three languages, a category tree of two nodes, two items
// marked for the shop and one not), the empty tables when no language is on
// and no item is marked, the value forms (numbers, pictures, texts), the
// language rows with their defaults, and a file that cannot be made. The
// Windows code page of the golden file comes from iconv.
#include "internet/core/web_shop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/kinds/kind_tree.h"
#include "common/date_text.h"
#include "internet/core/text_oracles.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"

namespace orb::internet::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The text must follow the picture: day, month and four-digit year, parted by dots. The result is
// the day number that the date fields of the records below take.
int32_t Day(const char* text) { return common::TextToDate("dd.mm.rrrr", text); }

// The export reads its input from process-wide state (settings, user record, open files, handler
// table), so the fixture sets that state up anew for each test and clears it again afterwards. The
// helpers write into the same state, which is why most of them can be static.
class WebShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    shell::ResetUserRecord();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    // mkdtemp writes the unique name over the X's in place, so the template has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/orb_web_shop_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // The script is written to !_SQL below the program directory, so this override brings it into
    // the temporary folder, where Script() looks for it.
    shell::SetProgramDirectoryOverride(dir);
    shell::Naming().UcetniObdobi = "03-24";
    // The hook holds this fixture's address, so TearDown has to reset the hooks before the fixture
    // goes. Warnings are kept as UTF-8 so that the tests can compare them with plain literals.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
    shell::TInstallationRecord& ir = shell::InstallationRecord();
    ir.MaskaSklPol = "999999999999999";
    // The mask is read from the installation record, so it has to be set there first, and both
    // steps come before any item is stored.
    stock::ApplyStockItemNumberMask(ir);
    stock::ResetStockItemFile();
    codelists::KindTree() = codelists::TKindTreeState{};

    shell::TGlobalSettings& g = shell::GlobalSettings();
    g.WebDatabaze = "obchod";
    g.WebImgSlozka = "_img";
    g.WebImgVychozi = "_noimage.gif";
    Languages({std::string(shell::kShopLanguageDefaults[0]), std::string(shell::kShopLanguageDefaults[1]),
               std::string(shell::kShopLanguageDefaults[2])});
    shell::TUserRecord& u = shell::UserRecord();
    // These three fields make up the shop's title in the first statement of the script: the name,
    // a comma, then the postcode and the town.
    u.Nazev1 = "Pekárna U Křupky"_kam;
    u.Psc = "76001";
    u.Obec = "Zlín"_kam;

    // Handlers left by an earlier test are cleared before the two registrations fill the table
    // again. The category writer sits in its own slot, which one test below empties.
    codelists::WebShopSqlHandlers().clear();
    RegisterShopSqlWriters();
    codelists::RegisterCategoryExport();
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave a file open, so both are closed here,
    // before their state is reset and their folder is deleted.
    codelists::CloseKindTree();
    codelists::KindTree() = codelists::TKindTreeState{};
    stock::CloseStockItemFile();
    stock::ResetStockItemFile();
    codelists::WebShopSqlHandlers().clear();
    shell::SetProgramDirectoryOverride("");
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    shell::ResetUserRecord();
    shell::ResetStartOptions();
    ResetProgramHooks();
    std::error_code ec;
    // The overload with an error code does not throw when the folder cannot be removed, so
    // cleaning up cannot fail a test.
    fs::remove_all(dir, ec);
  }
  // The register's three language rows, as its loader hands them on.
  static void Languages(const std::vector<std::string>& rows) {
    // The rows are indexed from 0 but the shop's language positions count from 1. The vector must
    // hold at least three rows, as its size is not checked.
    for (int i = 0; i < 3; ++i) {
      shell::GlobalSettings().ShopLanguageRows[i] = rows[size_t(i)];
      LoadShopLanguage(rows[size_t(i)], i + 1);
    }
  }
  // The category tree must be open. Only the English text can be given; for a language without a
  // text the script falls back to the description, so category 6 appears as 'Rolls' in language 2
  // but as 'Rohlíky' in languages 1 and 3.
  static void AddCategory(std::string_view code, std::string_view text, int32_t id, std::string_view image,
                          std::string_view english = "") {
    codelists::TKindTreeRecord r{};
    r.Code = code;
    r.Description = text;
    r.WebId = id;
    r.OnWeb = 1;
    r.DateAdded = Day("03.02.2024");
    // Seconds since midnight: 3661 is 1 hour, 1 minute and 1 second, which the script shows as
    // 01:01:01.
    r.TimeAdded = 3661;
    r.Image = image;
    r.WebText[1] = english;
    codelists::NormalizeKindTreeRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::KindTree().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // The shop number also decides the mark: a number above 0 marks the item for the shop, and 0
  // leaves it out of the script.
  static stock::TStockItem Item(std::string_view number, std::string_view name, int32_t shopId) {
    stock::TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = number;
    r.NAZEVPOL = name;
    r.W_SHOPXPOL = shopId > 0 ? 1 : 0;
    r.W_IDENTPOL = shopId;
    return r;
  }
  // The record is taken by value because normalizing changes it; the caller's copy stays as it
  // was. The item file must be open.
  static void AddItem(stock::TStockItem r) {
    stock::NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<uint8_t*>(&r)));
  }
  // The unit of the golden script: two categories, two items marked for
  // the shop (the second, entered first, in a category not in the tree)
  // and one item that is not.
  void SmallUnit() {
    // The kind is chosen before the tree is opened, so that the records go into the category tree.
    codelists::KindTree().CurrentTreeKind = codelists::tkCategories;
    codelists::OpenKindTree();
    AddCategory("1", "Pečivo"_kam, 5, "");
    // Code 11 extends code 1, which makes it a child: its row in the script has parent_id 5, the
    // shop number of code 1.
    AddCategory("11", "Rohlíky"_kam, 6, "rohlik", "Rolls");
    codelists::CloseKindTree();

    stock::OpenStockItemFile();
    // Entered first but numbered 2, so the script, which lists item 1 first, shows that its order
    // is not the order of entry.
    stock::TStockItem bread = Item("2", "Chléb Šumava"_kam, 2);
    // A quote and a backslash in one value test the escaping: the script must hold D\'Or\\2.
    bread.W_MODELPOL = "D'Or\\2";
    bread.W_OBRAZPOL = "photo";
    // The shop's own price goes before the unit price: the script has 12.5000 and not 99. The roll
    // has no shop price and so gets its unit price, 2.9000.
    bread.W_CENA_POL = 12.5;
    bread.UPRJEDCENA = 99;
    bread.W_DATNPPOL = Day("01.01.2025");
    bread.W_CASNPPOL = 3600;
    bread.W_HMOTNPOL = 1.2;
    // This flag turns the status round: the bread's products_status is 0, while the roll, without
    // the flag, has 1.
    bread.W_ZAKAZPOL = 1;
    bread.W_ObjedPol = 2.5;
    // No category has the code 9, so the item is linked to category 0 and still keeps its row.
    bread.W_CISDRUHX = "9";
    // The first text replaces the item's name in language 1, giving 'Chléb' instead of 'Chléb
    // Šumava'. The roll leaves it empty and is listed under its name.
    bread.W_POPISPO1 = "Chléb"_kam;
    bread.W_POPISPO2 = "Bread";
    bread.W_POPISPO3 = "Brot";
    AddItem(bread);
    stock::TStockItem roll = Item("1", "Rohlík tukový"_kam, 1);
    roll.W_MNOZSPOL = 2.7;
    roll.W_MODELPOL = "R-40";
    roll.UPRJEDCENA = 2.9;
    // With the time left at 0 the script has NULL as the date added, although the day itself is
    // set.
    roll.W_DATNPPOL = Day("15.03.2024");  // a valid day at midnight
    roll.W_DATOPPOL = Day("16.03.2024");
    // 45296 seconds are 12 hours (43200), 34 minutes (2040) and 56 seconds, written as 12:34:56.
    roll.W_CASOPPOL = 45296;
    roll.W_HMOTNPOL = 0.04;
    roll.W_VYROBCEI = 7;
    roll.W_ObjedPol = 12;
    roll.W_CISDRUHX = "11";
    roll.W_POPISPO2 = "Roll";
    roll.W_POPISPO3 = "Brötchen"_kam;
    // One count for the item, repeated as products_viewed in each of its three language rows.
    roll.W_ZOBRAPOL = 42;
    AddItem(roll);
    stock::TStockItem flour = Item("3", "Mouka"_kam, 0);
    AddItem(flour);
    stock::CloseStockItemFile();
  }
  // A missing script reads as an empty text, so a test that must tell the two apart has to check
  // that the file exists.
  std::string Script() const { return ReadFile(fs::path(dir) / "!_SQL" / "ESHOP.SQL"); }

  std::string dir;
  std::vector<std::string> warnings;
};

TEST_F(WebShopTest, TheScriptOfASmallUnit) {
  SmallUnit();
  ASSERT_TRUE(WriteShopSqlFile());
  // Statements are parted by a single line feed, with no semicolons and nothing after the last
  // one. The whole file is compared, so any change in spacing or column order shows up here.
  const std::string expected =
      "UPDATE `configuration` SET `configuration_value` = 'OBCHOD: Pekárna U Křupky, 76001 Zlín' "
      "WHERE `configuration_id` = '1' LIMIT 1\n"
      "TRUNCATE TABLE `obchod`.`languages`\n"
      "INSERT INTO `obchod`.`languages` (`languages_id`, `name`, `code`, `image`, `directory`, `sort_order`) VALUES "
      "(1,'Čeština','cz','icon.gif','czech',1),(2,'English','en','icon.gif','english',2),"
      "(3,'Deutsch','de','icon.gif','german',3)\n"
      "TRUNCATE TABLE `obchod`.`categories`\n"
      "INSERT INTO `obchod`.`categories` "
      "(`categories_id`,`parent_id`,`sort_order`,`date_added`,`last_modified`,`categories_image`) VALUES "
      "(5,0,1,'2024-02-03 01:01:01',NULL,'_img/_noimage.gif'),(6,5,2,'2024-02-03 01:01:01',NULL,'_img/rohlik.gif')\n"
      "TRUNCATE TABLE `obchod`.`categories_description`\n"
      "INSERT INTO `obchod`.`categories_description` (`categories_id`, `language_id`, `categories_name`) VALUES "
      "(5,1,'Pečivo'),(5,2,'Pečivo'),(5,3,'Pečivo'),(6,1,'Rohlíky'),(6,2,'Rolls'),(6,3,'Rohlíky')\n"
      "TRUNCATE TABLE `obchod`.`products`\n"
      "INSERT INTO `obchod`.`products` "
      "(`products_id`,`products_quantity`,`products_model`,`products_image`,`products_price`,`products_date_added`,"
      "`products_last_modified`,`products_date_available`,`products_weight`,`products_status`,"
      "`products_tax_class_id`,`manufacturers_id`,`products_ordered`) VALUES "
      "(1,3,'R-40','_img/_noimage.gif',2.9000,NULL,'2024-03-16 12:34:56',NULL,0.04,1,1,7,12),"
      "(2,0,'D\\'Or\\\\2','_img/photo.gif',12.5000,'2025-01-01 01:00:00',NULL,NULL,1.20,0,1,0,3)\n"
      "TRUNCATE TABLE `obchod`.`products_description`\n"
      "INSERT INTO `obchod`.`products_description` "
      "(`products_id`, `language_id`, `products_name`, `products_description`, `products_url`, `products_viewed`) "
      "VALUES "
      "(1,1,'Rohlík tukový','','',42),(1,2,'Roll','','',42),(1,3,'Brötchen','','',42),"
      "(2,1,'Chléb','','',0),(2,2,'Bread','','',0),(2,3,'Brot','','',0)\n"
      "TRUNCATE TABLE `obchod`.`products_to_categories`\n"
      "INSERT INTO `obchod`.`products_to_categories` (`products_id`, `categories_id`) VALUES (1,6),(2,0)";
  EXPECT_EQ(Script(), Iconv(expected));
  // Other warnings may occur; only the export's own failure message is ruled out. The check also
  // passes when there are no warnings.
  EXPECT_THAT(warnings, ::testing::Each(::testing::Not(HasSubstr("Export do SQL tvaru"))));
  // The files the export opened are closed again.
  EXPECT_FALSE(stock::StockItemFileIsOpen());
  EXPECT_FALSE(codelists::IsKindTreeOpen());
}

TEST_F(WebShopTest, NoLanguageOnAndNoItemMarkedLeaveTheInsertsWithoutRows) {
  // An empty slot is skipped, so the products statements follow directly on those of the
  // languages, as the first check below expects.
  codelists::WebShopSqlHandlers()[codelists::kCategorySqlSlot] = nullptr;
  // A leading 0 turns a language off, whether the other fields are filled in or absent.
  Languages({std::string("0;1;Čeština;cz"_kam), "0;2;English;en", "0"});
  stock::OpenStockItemFile();
  AddItem(Item("3", "Mouka"_kam, 0));
  stock::CloseStockItemFile();
  ASSERT_TRUE(WriteShopSqlFile());
  const std::string s = Script();
  EXPECT_THAT(s, HasSubstr("`sort_order`) VALUES \nTRUNCATE TABLE `obchod`.`products`\n"));
  EXPECT_THAT(s, HasSubstr("`products_ordered`) VALUES \nTRUNCATE TABLE `obchod`.`products_description`\n"));
  EXPECT_THAT(s, HasSubstr("`products_viewed`) VALUES \nTRUNCATE TABLE `obchod`.`products_to_categories`\n"));
  // The last statement keeps the space after VALUES, even without rows and at the very end of the
  // file.
  EXPECT_THAT(s, EndsWith("(`products_id`, `categories_id`) VALUES "));
  EXPECT_EQ(s.find('\r'), std::string::npos);
}

TEST_F(WebShopTest, NumbersPicturesAndLanguageRows) {
  // Halves round away from zero (2.5 to 3, -2.5 to -3), and by the decimal value: 2.675 gives 2.68
  // although its binary form lies slightly below. A value rounded to nothing loses its minus sign.
  // The longest result stops at 20 characters, with the point but no decimals.
  struct {
    double value;
    int decimals;
    const char* text;
  } const numbers[] = {
      {2.7, 0, "3"},
      {12.5, 4, "12.5000"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.000001, 2, "0"},
      {2.675, 2, "2.68"},
      {1.2, 2, "1.20"},
      {-0.001, 2, "0.00"},
      {9.996, 2, "10.00"},
      {-99.5, 0, "-100"},
      {1e18, 4, "1000000000000000000."},
  };
  for (const auto& c : numbers) EXPECT_EQ(FormatShopNumber(c.value, c.decimals), c.text) << c.value;

  // Zeros alone count as no picture, and outer spaces are dropped. The ending .gif is added only
  // if the last part of the path has no dot, so a.b/pic gets one and pic.png does not. A blank
  // folder adds no slash.
  struct {
    const char* folder;
    const char* stored;
    const char* shown;
  } const pictures[] = {
      {"_img", "", "_img/_noimage.gif"},     {"_img", "000", "_img/_noimage.gif"},
      {"_img", " photo ", "_img/photo.gif"}, {"_img", "a.b/pic", "_img/a.b/pic.gif"},
      {"_img", "pic.png", "_img/pic.png"},   {"", "photo", "photo.gif"},
      {"  ", "photo.jpg", "photo.jpg"},
  };
  for (const auto& c : pictures) {
    shell::GlobalSettings().WebImgSlozka = c.folder;
    EXPECT_EQ(codelists::WebImageName(c.stored), c.shown) << c.folder << "|" << c.stored;
  }
  // No default picture: an empty name stays empty.
  shell::GlobalSettings().WebImgSlozka = "";
  shell::GlobalSettings().WebImgVychozi = " ";
  // The default is blanked both in the field and under its key in the table of values, so that
  // neither place still holds a picture name.
  shell::GlobalSettings().Values["WebShop/Web.Kategorie.Img.Vychozi"] = " ";
  EXPECT_EQ(codelists::WebImageName(""), "");

  // Missing or unusable fields take the defaults of the row's position: x is no number, so the id
  // becomes 3. An empty row counts as on, 10 is on as well, and 2 is off. A negative id is kept.
  struct {
    const char* row;
    int position;
    bool on;
    int32_t id;
    const char* name;
    const char* code;
    int32_t order;
  } const rows[] = {
      {"1;7;Slovenčina;sk;sk.gif;slovak;4;Slovensky", 1, true, 7, "Slovenčina", "sk", 4},
      {"0;x;;deu;;;;", 3, false, 3, "Deutsch", "de", 3},
      {"", 2, true, 2, "English", "en", 2},
      {"10", 2, true, 2, "English", "en", 2},
      {"2;-1", 1, false, -1, "Čeština", "cz", 1},
  };
  for (const auto& c : rows) {
    // The parser works on Kamenický text, so the row is converted going in and the name coming
    // out; the codes are plain ASCII and need no conversion.
    const codelists::TShopLanguage l = codelists::ParseShopLanguage(Utf8ToKamenicky(c.row), c.position);
    EXPECT_EQ(l.on, c.on) << c.row;
    EXPECT_EQ(l.id, c.id) << c.row;
    EXPECT_EQ(KamenickyToUtf8(l.name), c.name) << c.row;
    EXPECT_EQ(l.code, c.code) << c.row;
    EXPECT_EQ(l.sortOrder, c.order) << c.row;
  }
}

TEST_F(WebShopTest, AScriptThatCannotBeMadeIsReportedAndNotWritten) {
  // A database name that could end its backticks: nothing is written.
  shell::GlobalSettings().WebDatabaze = "obchod`; DROP";
  EXPECT_FALSE(WriteShopSqlFile());
  EXPECT_FALSE(fs::exists(fs::path(dir) / "!_SQL" / "ESHOP.SQL"));
  // Exactly one warning, which quotes the refused name in brackets.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("[obchod`; DROP]"));
  // With a valid name again, the second attempt can fail only at making the file.
  shell::GlobalSettings().WebDatabaze = "obchod";

  // A folder of that name stops the file from being created even for root, whom file permissions
  // would not hold back.
  fs::create_directories(fs::path(dir) / "!_SQL" / "ESHOP.SQL");  // a folder in the file's place
  EXPECT_FALSE(WriteShopSqlFile());
  ASSERT_FALSE(warnings.empty());
  // The warning of the first attempt is still in the list, so only the latest one is examined.
  EXPECT_THAT(warnings.back(), HasSubstr("Export do SQL tvaru"));
}

}  // namespace
}  // namespace orb::internet::test
