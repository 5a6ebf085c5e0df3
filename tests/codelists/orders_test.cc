// The orders and the OJ2 units: stored records and their upper-cased name
// and description indexes, the frame text of the marked records, the name
// and description lookups, ZAKAZKA.DBF and OJ2.DBF read by python3-dbfread
// and imported back, and the orders list on the screen: the sort menu, a
// new order in its form, the description search and the print in the
// viewer.
#include "dimension_lists_fixture.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "common/report_hooks.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists::test {
namespace {

// Tests the orders and the OJ2 units together, from record normalising and index order up to a
// complete session in the orders list. Order and Oj2 build normalised records that are stored in
// the two lists opened by the fixture, then read back by number, name or description. The screen
// test scripts its keys and hooks first and then runs the list command, which works through them
// until the closing Esc. What it stored or printed is checked only after the command has returned.
TOrderRecord Order(std::string_view number, std::string_view name, std::string_view description = "",
                   std::string_view centre = "", std::string_view performance = "") {
  TOrderRecord r{};
  r.CisZakaz = number;
  r.NazZakaz = name;
  r.PopZakaz = description;
  r.CisStred = centre;
  r.CisVykon = performance;
  NormalizeOrderRecord(r);
  return r;
}

// There is no parameter for the performance, so normalising fills it in as "   0". The number is
// six characters wide here, against four for orders.
TOj2Record Oj2(std::string_view number, std::string_view name, std::string_view centre = "") {
  TOj2Record r{};
  r.CisOj2 = number;
  r.NazOj2 = name;
  r.CisStred = centre;
  NormalizeOj2Record(r);
  return r;
}

class OrdersTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenOrderList();
    OpenOj2List();
  }
};

// The noun form is chosen from the low 16 bits, but the full count is printed: 65537 leaves 1 and
// takes the singular, 65538 leaves 2 and takes the form used for 2 to 4.
TEST_F(OrdersTest, TheFrameTextCountsRecordsByTheLow16BitsOfTheCounter) {
  struct {
    int32_t count;
    std::string text;
  } cases[] = {{0, " Vybráno : 0    vět "},      {1, " Vybráno : 1    věta"},     {3, " Vybráno : 3    věty"},
               {4, " Vybráno : 4    věty"},      {5, " Vybráno : 5    vět "},     {12, " Vybráno : 12   vět "},
               {65537, " Vybráno : 65537 věta"}, {65538, " Vybráno : 65538 věty"}};
  for (const auto& c : cases) EXPECT_EQ(KamenickyToUtf8(SelectedRecordsText(c.count)), c.text) << c.count;
  EXPECT_EQ(MarkCountText(3), " 3  ");  // centres, performances and machines: the bare count
}

TEST_F(OrdersTest, RecordsKeysAndLookupsOfOrdersAndOj2Units) {
  const TOj2Record unit = Oj2("12", "Pobočka"_kam);
  EXPECT_EQ(unit.CisOj2.str(), "    12");
  EXPECT_EQ(unit.CisStred.str(), "    0");
  EXPECT_EQ(unit.CisVykon.str(), "   0");
  AddTo(Oj2List().File, unit);
  AddTo(Oj2List().File, Oj2("3", "alfa"));
  AddTo(Oj2List().File, Oj2("4", "Beta"));
  // The typed number is normalised before the search, so both spellings look for "    12".
  for (std::string_view typed : {"12", "000012"})
    EXPECT_EQ(common::TrimText(GetOj2Name(typed)), "Pobočka"_kam) << typed;
  EXPECT_EQ(GetOj2Name("99"), std::string(30, ' '));
  // The name index holds the upper-cased text: character-code order.
  const std::vector<TOj2Record> byName = InKeyOrder<TOj2Record>(Oj2List().File, 2);
  // The keys are ALFA, BETA and POBOČKA. Without the upper-casing, "alfa" would come last, because
  // small letters have higher codes than capitals.
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(common::TrimText(byName[0].NazOj2.view()), "alfa");
  EXPECT_EQ(common::TrimText(byName[2].NazOj2.view()), "Pobočka"_kam);
  std::string key;
  BuildOj2Key(key, reinterpret_cast<const uint8_t*>(&byName[0]), 2);
  EXPECT_EQ(key, "ALFA" + std::string(26, ' '));

  // The description index holds 45 characters, so these two descriptions, which differ only in the
  // 46th, have equal keys. The index must allow duplicates or the second order could not be
  // stored.
  const std::string same(45, 'x');
  AddTo(OrderList().File, Order("1", "Most", same + "A"));
  AddTo(OrderList().File, Order("2", "Silnice", same + "B"));
  AddTo(OrderList().File, Order("3", "Dům"_kam));
  EXPECT_EQ(InKeyOrder<TOrderRecord>(OrderList().File, 3).size(), 3u);  // equal beginnings both kept
  EXPECT_EQ(common::TrimText(GetOrderName("0001")), "Most");
  // The lookup goes by number and returns the full description, including the part that the index
  // cuts off.
  EXPECT_EQ(common::TrimText(GetOrderDescription("2")), same + "B");
  EXPECT_EQ(GetOrderDescription("77"), std::string(80, ' '));
  EXPECT_EQ(FormatOrderRow(Order("1", "Most", "Popis"), 3), " " + Pad("Popis", 45) + "     1 " + Pad("Most", 20));
  EXPECT_EQ(OrderList().File->CurrentKey, 1);
  EXPECT_EQ(Oj2List().File->CurrentKey, 2);
  // Esc in the sort menu keeps the order and its key; a choice takes it.
  recfile::TRecordFile* f = OrderList().File;
  // The key is set by hand to one the list did not open with, so that a change made by Esc would
  // show.
  f->CurrentKey = 2;
  f->CurrentKeyText = "MOST";
  Keys().Key(platform::kKeyEsc);
  SelectOrderSortOrder(f);
  EXPECT_EQ(f->CurrentKey, 2);
  EXPECT_EQ(f->CurrentKeyText, "MOST");
  // The menu builds the new key text from the list's Record, so the list can stay on the same
  // order after the change. The 11 characters of POPIS MOSTU plus 34 blanks make the 45 of the
  // index.
  OrderList().Record = Order("1", "Most", "Popis mostu");
  // The menu starts on the current order: one Down from index 2 reaches 3. In the screen test,
  // which starts from index 1, it takes two.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  SelectOrderSortOrder(f);
  EXPECT_EQ(f->CurrentKey, 3);
  EXPECT_EQ(f->CurrentKeyText, "POPIS MOSTU" + std::string(34, ' '));
  EXPECT_EQ(OrderList().File->AccessArea, 437);
  EXPECT_EQ(Oj2List().File->AccessArea, 438);
}

TEST_F(OrdersTest, ZakazkaAndOj2DbfKeepTheirFieldOrderAndComeBack) {
  AddTo(OrderList().File, Order("7", "Most", "Oprava mostu", "101", "3"));
  ExportOrderDbf(OrderList().File);
  const std::string dump = DbfDump(dir / "ZAKAZKA.DBF");
  // The closing "V" begins the line after the last field, which proves that no further field
  // follows CISVYKON.
  EXPECT_THAT(dump, HasSubstr("F CISZAKAZ N 4 0\nF NAZZAKAZ C 20 0\nF POPZAKAZ C 80 0\nF CISSTRED N 5 0\n"
                              "F CISVYKON N 4 0\nV"));
  EXPECT_THAT(dump, HasSubstr("R 0 CISZAKAZ 7\nR 0 NAZZAKAZ Most\nR 0 POPZAKAZ Oprava mostu\nR 0 CISSTRED 101\n"
                              "R 0 CISVYKON 3\n"));
  ExpectRoundTrip<TOrderRecord>(OrderList().File, ExportOrderDbf, ImportOrderDbf, OpenOrderList, CloseOrderList,
                                dir / "ZAKAZKY");

  // A number of six digits fills its field completely, leaving no blank for the alignment.
  AddTo(Oj2List().File, Oj2("123456", "Pobočka Brno"_kam, "5"));
  ExportOj2Dbf(Oj2List().File);
  EXPECT_THAT(DbfDump(dir / "OJ2.DBF"), HasSubstr("F CISOJ2 N 6 0\nF NAZOJ2 C 30 0\nF CISSTRED N 5 0\n"
                                                  "F CISVYKON N 4 0\nV"));
  ExpectRoundTrip<TOj2Record>(Oj2List().File, ExportOj2Dbf, ImportOj2Dbf, OpenOj2List, CloseOj2List, dir / "OJ2");
}

TEST_F(OrdersTest, TheOrderAndOj2ChecksFollowTheirSwitches) {
  AddTo(OrderList().File, Order("5", "Most"));
  AddTo(Oj2List().File, Oj2("5", "Jih"));
  // The answer 2 turns the offer down, so a missing code fails at once and no list or form is
  // opened.
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(2); });
  uint8_t code = 0;
  std::string message;
  ui::TEntryField f = Typed("5");
  EXPECT_TRUE(ValidateOrderCode(f, code, message));
  f.text = "6";
  EXPECT_FALSE(ValidateOrderCode(f, code, message));
  EXPECT_FALSE(ValidateOj2Code(f, code, message));
  // This switch lets any code through in both lists. PovinyZakaz then brings back the check for
  // orders only, so "6" fails as an order but still passes as an OJ2 unit.
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  EXPECT_TRUE(ValidateOrderCode(f, code, message));
  EXPECT_TRUE(ValidateOj2Code(f, code, message));
  shell::InstallationRecord().PovinyZakaz = 1;
  EXPECT_FALSE(ValidateOrderCode(f, code, message));
  EXPECT_TRUE(ValidateOj2Code(f, code, message));
}

TEST_F(OrdersTest, TheListAddsAnOrderFindsItByItsDescriptionAndPrintsItIntoTheViewer) {
  using namespace platform;
  AddTo(OrderList().File, Order("2", "Silnice", "Oprava silnice"));
  std::vector<std::string> printed, viewed;
  std::vector<bool> emphasised;
  // Holds the latest state set by the print. Each written line stores a copy of it, so printed and
  // emphasised keep the same index.
  bool emphasis = false;
  ui::ListReportHooks.Open.Set([](std::string_view, recfile::TPlainProc header) {
    if (header) header();
    return true;
  });
  ui::ListReportHooks.View.Set([&](std::string_view name) { viewed.emplace_back(name); });
  common::SetEmphasisHook.Set([&](bool on) { emphasis = on; });
  common::WriteReportLineHook.Set([&](std::string_view t) {
    printed.push_back(KamenickyToUtf8(t));
    emphasised.push_back(emphasis);
  });
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));  // a new order
  Keys().Type("7").Key(kKeyEnter);
  Keys().Type("Most").Key(kKeyEnter);
  Keys().Type("Stavba mostu").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  // Saving one order opens the form for the next, so a further Esc is needed before the list takes
  // keys again.
  Keys().Key(kKeyEsc);  // the next new record, left unchanged
  L(KeyF(7));           // the sort menu: the description
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  L(kKeyEsc);
  // All the keys above are consumed by this call; the final Esc is what lets it return.
  RunOrderListCommand();
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr(" Zakázky "));
  EXPECT_THAT(screens[0], HasSubstr(" ČÍSLO NÁZEV                POPIS"));
  EXPECT_THAT(screens[0], HasSubstr("... P o p i s ..."));
  const std::vector<TOrderRecord> got = InKeyOrder<TOrderRecord>(OrderList().File, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].CisZakaz.str(), "   7");
  EXPECT_EQ(common::TrimText(got[1].PopZakaz.view()), "Stavba mostu");
  // Found by the description index.
  const std::vector<TOrderRecord> byDescription = InKeyOrder<TOrderRecord>(OrderList().File, 3);
  ASSERT_EQ(byDescription.size(), 2u);
  EXPECT_EQ(byDescription[0].CisZakaz.str(), "   2");
  EXPECT_EQ(byDescription[1].CisZakaz.str(), "   7");
  // The search accepts the beginning of a key and stops at the first one not below it: "STAVBA"
  // passes over OPRAVA SILNICE and lands on STAVBA MOSTU. It has to be typed in capitals, as the
  // index holds them.
  std::string key = "STAVBA";
  int32_t number = 0;
  ASSERT_TRUE(recfile::SearchKeyAtLeast(OrderList().File, key, number, 3));
  TOrderRecord found{};
  ASSERT_TRUE(recfile::ReadRecordAt(OrderList().File, reinterpret_cast<uint8_t*>(&found), number));
  EXPECT_EQ(found.CisZakaz.str(), "   7");

  // The print: the description emphasised before its order's line.
  screens.clear();
  L(KeyF(9));
  L(kKeyEsc);
  RunOrderListCommand();
  // The size serves as the value for not found. The check below then fails in that case, and it
  // also ensures that the line after the description exists before it is read.
  size_t description = printed.size();
  for (size_t i = 0; i < printed.size(); ++i)
    if (printed[i].find("Stavba mostu") != std::string::npos) description = i;
  ASSERT_LT(description + 1, printed.size()) << ::testing::PrintToString(printed);
  EXPECT_TRUE(emphasised[description]);
  EXPECT_THAT(printed[description + 1], HasSubstr("Most"));
  // The emphasis must be switched off again after the description, or the order's own line would
  // be printed emphasised too.
  EXPECT_FALSE(emphasised[description + 1]);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_THAT(viewed[0], HasSubstr("ZAKAZKY"));
}

}  // namespace
}  // namespace orb::codelists::test
