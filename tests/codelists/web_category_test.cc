// The goods categories as the web shop's SQL: the parents and sort orders
// recomputed, the statements against a golden file, the sort by name, the
// quoting and the refused database name.
#include <fstream>
#include <sstream>

#include "base/source_tree.h"
#include "codelists/screens/kind_tree.h"
#include "codelists/kinds/web_category.h"
#include "codelists_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/date_text.h"

namespace orb::codelists::test {
namespace {

// Binary mode leaves the line ends as they are for an exact comparison. A file that cannot be
// opened gives an empty string, which the caller has to rule out.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every test starts from the same four categories in a closed tree, so the export has to open the
// tree itself. The dates and times are fixed, since the current time would never match the golden
// file.
class WebCategoryTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    KindTree() = TKindTreeState{};
    shell::TGlobalSettings& g = shell::GlobalSettings();
    g.WebDatabaze = "obchod";
    g.WebImgSlozka = "_img";
    g.WebImgVychozi = "_noimage.gif";
    g.ShopLanguageRows[0] = "1;1;Čeština;cz"_kam;
    g.ShopLanguageRows[1] = "0;2;English;en";
    g.ShopLanguageRows[2] = "1;3;Deutsch;de";
    // The kind decides which tree is opened, so it has to be set before OpenKindTree.
    KindTree().CurrentTreeKind = tkCategories;
    OpenKindTree();
    const int32_t added = common::TextToDate("dd.mm.rrrr", "03.02.2024");
    auto add = [&](std::string_view code, std::string_view text, int32_t id, bool onWeb, std::string_view image,
                   std::string_view first = "", std::string_view third = "") {
      TKindTreeRecord r{};
      r.Code = code;
      r.Description = text;
      r.WebId = id;
      r.OnWeb = onWeb ? 1 : 0;
      r.DateAdded = added;
      // 3661 seconds after midnight is 01:01:01, which shows the leading zeros of each part.
      r.TimeAdded = 3661;
      // Order and parent start with a wrong 99, so the right values found later can only have been
      // computed by the export.
      r.WebSortOrder = 99;
      r.WebParentId = 99;
      r.Image = image;
      r.WebText[0] = first;
      r.WebText[2] = third;
      // Only this category has a date of change, so the statements cover both cases. 86399 is the
      // last second of a day, 23:59:59.
      if (code == "11") {
        r.DateChanged = common::TextToDate("dd.mm.rrrr", "31.12.2025");
        r.TimeChanged = 86399;
      }
      NormalizeKindTreeRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(KindTree().File, reinterpret_cast<const uint8_t*>(&r)));
    };
    add("1", "Nářadí"_kam, 5, true, "", "Nářadí"_kam, "Werkzeug");
    add("11", "Vrtáky do kovu a dřeva, sada 40 kusů"_kam, 6, true, "vrtak", "", "Bohrer 'HSS'");
    add("12", "Skryté"_kam, 9, false, "");
    add("131", "Kabely\\", 7, true, "x/y.png");  // its parent 13 is missing
    CloseKindTree();
  }
  void TearDown() override {
    CloseKindTree();
    KindTree() = TKindTreeState{};
    TCodeListTest::TearDown();
  }
  // Reads the stored records back in code order. The tree is opened and closed here, because the
  // export leaves it closed, and the status left by reaching the end is reset.
  std::vector<TKindTreeRecord> Records() {
    KindTree().CurrentTreeKind = tkCategories;
    OpenKindTree();
    std::vector<TKindTreeRecord> out;
    recfile::ClearKeyPosition(KindTree().File, 1);
    TKindTreeRecord r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(KindTree().File, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
    recfile::ResetEngineStatus();
    CloseKindTree();
    return out;
  }
};

TEST_F(WebCategoryTest, TheStatementsMatchTheGoldenFile) {
  std::ostringstream out;
  int32_t counter = 0;
  EXPECT_TRUE(WriteCategoriesSql(out, counter));
  EXPECT_EQ(counter, 4);
  EXPECT_FALSE(IsKindTreeOpen());  // opened for the export and closed again
  const std::string golden =
      ReadFile(std::string(orb::test_folders::SourceDir()) + "/tests/codelists/fixtures/categories.sql");
  // Without this, a fixture that was not found would show up only as a confusing difference of
  // texts.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(out.str(), golden);
  // The parents of the nearest existing ancestor, the orders in code order
  // counting the hidden category too.
  const std::vector<TKindTreeRecord> r = Records();
  ASSERT_EQ(r.size(), 4u);
  // The parents are web numbers, not codes. 11 and 12 belong to code 1, whose web number is 5. 131
  // looks for 13, does not find it and goes on to 1, so it gets 5 too.
  const int32_t parents[] = {0, 5, 5, 5}, orders[] = {1, 2, 3, 4};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(int32_t(r[i].WebParentId), parents[i]) << i;
    EXPECT_EQ(int32_t(r[i].WebSortOrder), orders[i]) << i;
  }
  // A later handler of the same file starts with a line feed.
  std::ostringstream more;
  // The counter still holds 4 from the first call. The stream is new and empty, so the line feed
  // must come from the counter.
  WriteCategoriesSql(more, counter);
  EXPECT_EQ(more.str().substr(0, 16), "\nTRUNCATE TABLE ");
}

TEST_F(WebCategoryTest, SortingByNameWritesEveryOrderAsZero) {
  shell::GlobalSettings().Values["WebShop/Orb.Kategorie.TrideniPodleNazvu"] = "1";
  std::ostringstream out;
  int32_t counter = 0;
  ASSERT_TRUE(WriteCategoriesSql(out, counter));
  // Web number, parent and order. Sorting by name clears only the order; the parents are still
  // computed, as the 5 in the next two shows.
  EXPECT_THAT(out.str(), HasSubstr("(5,0,0,"));
  EXPECT_THAT(out.str(), HasSubstr("(6,5,0,"));
  EXPECT_THAT(out.str(), HasSubstr("(7,5,0,"));
  // The zeros are stored in the tree as well, not just written into the statements.
  for (const TKindTreeRecord& r : Records()) EXPECT_EQ(int32_t(r.WebSortOrder), 0);
}

TEST_F(WebCategoryTest, QuotingAndTheDatabaseNameKeepTheStatementsWhole) {
  // The shop stores what was given: an apostrophe, a backslash and the
  // control characters inside a text arrive as they were.
  EXPECT_EQ(SqlQuote("  it's\\  "), "'it\\'s\\\\'");
  // The zero byte is added as a character of its own, because a string built from a literal would
  // stop at it.
  EXPECT_EQ(SqlQuote(std::string("a\r\nb\x1A") + '\0' + "c"), "'a\\r\\nb\\Z\\0c'");
  // The apostrophe inside is escaped, so the whole text remains one quoted value and the words
  // behind it do not become a statement.
  EXPECT_EQ(SqlQuote("x'); DROP TABLE `a` -- "), "'x\\'); DROP TABLE `a` --'");
  EXPECT_EQ(SqlQuote("Žluťoučký"_kam), common::ConvertForFileOutput("'Žluťoučký'"_kam, common::cpWindows, true));
  struct TNameCase {
    std::string_view name;
    bool valid;
  };
  // Letters, digits and the underscore pass, up to 20 characters: the name of 20 is taken and that
  // of 21 refused. The name goes between backquotes in the statements, so one of its own would end
  // it early.
  const TNameCase cases[] = {{"obchod", true},
                             {"shop_2", true},
                             {"shop$", false},
                             {"", false},
                             {"a`b", false},
                             {"db.x", false},
                             {"12345678901234567890", true},
                             {"123456789012345678901", false},
                             {"n\xA0zev", false}};
  for (const TNameCase& c : cases) EXPECT_EQ(IsValidDatabaseName(c.name), c.valid) << c.name;
  // The name is checked before anything is written: the output stays empty, the counter stays at 0
  // and a single warning is given.
  shell::GlobalSettings().WebDatabaze = "obchod`; DROP";
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  std::ostringstream out;
  int32_t counter = 0;
  EXPECT_FALSE(WriteCategoriesSql(out, counter));
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(counter, 0);
  ASSERT_EQ(warnings.size(), 1u);
  // The hook refers to the local vector, which ends with this test.
  WarningHook.Reset();
}

TEST_F(WebCategoryTest, TheExportSitsInItsSlotOfTheHandlerTable) {
  // The handler table is shared by the program, so it is emptied before and after to see only what
  // this registration puts there.
  WebShopSqlHandlers().clear();
  RegisterCategoryExport();
  // Registering extends the table just far enough to hold its own slot, so the place is fixed and
  // does not depend on who registers first.
  ASSERT_EQ(WebShopSqlHandlers().size(), kCategorySqlSlot + 1);
  ASSERT_TRUE(WebShopSqlHandlers()[kCategorySqlSlot]);
  std::ostringstream out;
  int32_t counter = 0;
  WebShopSqlHandlers()[kCategorySqlSlot](out, counter);
  EXPECT_THAT(out.str(), HasSubstr("TRUNCATE TABLE `obchod`.`categories`"));
  WebShopSqlHandlers().clear();
}

}  // namespace
}  // namespace orb::codelists::test
