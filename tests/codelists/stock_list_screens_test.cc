// The stock code lists on the screen: a unit added from the menu command
// through the list and its form (its Intrastat code checked against the
// closed Intrastat list) and printed; a movement kind whose type gives its
// field access and whose taken number is refused; the warehouse field
// against the user's permitted warehouses; the type check of the
// production module; and the print of the price-group table.
#include <filesystem>

#include "base/kamenicky.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/core/price_groups.h"
#include "codelists/screens/stock_lists_module.h"
#include "codelists/core/units.h"
#include "codelists/screens/warehouses_screens.h"
#include "dimension_lists_fixture.h"
#include "records/shell/global_settings.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/users/users.h"
#include "ui/lists/browse_commands.h"

namespace orb::codelists::test {
namespace {

// A test here stores the records it needs, closes the lists again, queues keystrokes and then runs
// a screen by its command number, such as 158 for the units or 159 for the movement kinds. The
// screen works off the queued keys, and the test reopens the list to read what was really stored.
// Field errors are collected from SetUp on, while opened, viewed and printed fill only after
// CapturePrint.
class StockListScreensTest : public TCodeListTest {
 protected:
  // The module entries and file sets are emptied before InitStockLists and once more in TearDown,
  // so that what one test leaves behind does not meet the next.
  void SetUp() override {
    TCodeListTest::SetUp();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    InitStockLists();
    // An error is kept as its decimal code, a space and its plain text. std::to_string is what
    // makes the uint8_t code come out as digits; appended as it is, it would be a single
    // character.
    ui::EntryErrorHook.Set([this](ui::TEntryScreen&, uint8_t code, std::string_view text) {
      fieldErrors.push_back(std::to_string(code) + " " + PlainMessageText(text));
    });
  }
  // The lists are closed whether or not the test opened them: a failed ASSERT leaves a test body
  // early, and the price group tests open none at all. The login values are shared by the whole
  // program, so the permitted warehouses set by one test have to be wiped here.
  void TearDown() override {
    CloseUnitList();
    CloseIntrastatUnits();
    CloseMovementKinds();
    CloseWarehouses();
    CloseCostCentres();
    shell::LoginValues() = shell::TLoginValues{};
    // The hook's lambda holds this fixture's address, so it must not stay set once the fixture is
    // gone.
    ui::EntryErrorHook.Reset();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    TCodeListTest::TearDown();
  }
  // The report lines of the list print, and the reports shown.
  void CapturePrint() {
    // The header procedure runs inside the hook, so its lines reach printed before the rows do. A
    // print without a header hands over an empty procedure, which must not be called.
    ui::ListReportHooks.Open.Set([this](std::string_view name, recfile::TPlainProc header) {
      opened.emplace_back(name);
      if (header) header();
      return true;
    });
    ui::ListReportHooks.View.Set([this](std::string_view name) { viewed.emplace_back(name); });
    // The lines are converted to UTF-8 as they arrive, so the expectations can be written as plain
    // literals with accents and frame characters.
    common::WriteReportLineHook.Set([this](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  }
  // Looks for the text anywhere within a line, so an expectation may leave out the columns before
  // and after it.
  bool Printed(std::string_view text) const {
    for (const std::string& l : printed)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // A list with a record: an empty one would first offer an import.
  static void AddFirstMovementKind() {
    // Leaves the list closed, so the command under test has to open it itself. Number 1 sorts
    // before the kinds 12 and 7 which the tests add, and that is why they find theirs at got[1].
    OpenMovementKinds();
    TMovementKindRecord first{};
    first.CisDrPoh = "1";
    first.NazDrPoh = "Prijem";
    first.TypPohybu = 1;
    // Numbers are keyed as right-aligned text: " 7" sorts before "12", while a bare "7" would sort
    // after it. A record therefore has to be normalized before it is added.
    NormalizeMovementKindRecord(first);
    AddTo(MovementKindList().File, first);
    CloseMovementKinds();
  }
  std::vector<std::string> printed, opened, viewed, fieldErrors;
};

TEST_F(StockListScreensTest, AUnitIsAddedFromTheMenuCommandCheckedAgainstIntrastatAndPrinted) {
  using namespace platform;
  OpenIntrastatUnits();
  // The one code that the typed "kus" can be matched with. Without this record the form would have
  // nothing to accept it against.
  TIntrastatUnitRecord kus{};
  kus.Kod = "KUS";
  kus.Nazev = "kus";
  NormalizeIntrastatUnitRecord(kus);
  AddTo(IntrastatUnitList().File, kus);
  // Closed before the command runs, so the later check that this list is closed tells whether the
  // form's own lookup closed it again.
  CloseIntrastatUnits();
  OpenUnitList();
  // A unit already stored keeps the list from being empty, and its number 1 puts it ahead of the
  // new unit 3 in key order.
  TUnitRecord metr{};
  metr.CisMerJed = "1";
  metr.NazMerJed = "Metr";
  NormalizeUnitRecord(metr);
  AddTo(UnitList().File, metr);
  CloseUnitList();
  CapturePrint();
  std::vector<std::string> screens;
  // Takes a picture of the screen at each browse command. The first picture, screens[0], is the
  // one the headings are checked on.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));  // a new unit in the form below the list
  // Number, name and Intrastat code, each field ended with Enter. The code is typed in small
  // letters on purpose: it is expected back as the stored "KUS".
  Keys().Type("3").Key(kKeyEnter);
  Keys().Type("Kusy").Key(kKeyEnter);
  Keys().Type("kus").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new unit, left unchanged
  L(KeyF(9));
  L(kKeyEsc);
  // Every key is queued before this call, because the command returns only after the list has been
  // left with Esc.
  EXPECT_FALSE(shell::CommandDispatcher(158));
  EXPECT_FALSE(IsUnitListOpen());
  EXPECT_FALSE(IsIntrastatUnitListOpen());  // opened for the check only
  EXPECT_TRUE(fieldErrors.empty()) << ::testing::PrintToString(fieldErrors);
  // The list is opened afresh, so the comparison reads the stored records and not what the form
  // still held.
  OpenUnitList();
  const std::vector<TUnitRecord> got = InKeyOrder<TUnitRecord>(UnitList().File, 1);
  ASSERT_EQ(got.size(), 2u);
  // The stored forms: the number right-aligned in two characters, "3" becoming " 3", and the name
  // filled with blanks to ten.
  EXPECT_EQ(got[1].CisMerJed.str(), " 3");
  EXPECT_EQ(got[1].NazMerJed.str(), Pad("Kusy", 10));
  EXPECT_EQ(got[1].ICisMerJed.str(), "KUS");
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(screens[0], HasSubstr(" Měrné jednotky "));
  EXPECT_THAT(screens[0], HasSubstr("  NÁZEV       MJ"));
  EXPECT_THAT(screens[0], HasSubstr("MJ :"));
  EXPECT_TRUE(Printed("  NÁZEV       MJ")) << ::testing::PrintToString(printed);
  EXPECT_TRUE(Printed("  Kusy         3")) << ::testing::PrintToString(printed);
  ASSERT_EQ(viewed.size(), 1u);
}

TEST_F(StockListScreensTest, AMovementKindTakesTheAccessOfItsTypeAndATakenNumberIsRefused) {
  using namespace platform;
  AddFirstMovementKind();
  L(KeyF(3));
  // Two digits fill the field completely, so no Enter follows. An Enter here would go to the name
  // field; the one-digit "7" of the next test does need it.
  Keys().Type("12");  // a full field moves on by itself
  Keys().Type("Vydej").Key(kKeyEnter);
  Keys().Type("2");  // on to the access table's action field
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new kind, left unchanged
  L(KeyF(3));
  Keys().Type("12");  // refused: the field keeps the proposed number
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  shell::CommandDispatcher(159);
  EXPECT_FALSE(IsMovementKindListOpen());
  // Exactly one error: the first "12" was free and passed, and only its second use was refused.
  ASSERT_EQ(fieldErrors.size(), 1u) << ::testing::PrintToString(fieldErrors);
  EXPECT_THAT(fieldErrors[0], HasSubstr("Záznam s tímto číslem už existuje"));
  OpenMovementKinds();
  const std::vector<TMovementKindRecord> got = InKeyOrder<TMovementKindRecord>(MovementKindList().File, 1);
  // The kind stored beforehand and the one saved with F2. Neither the unchanged new form nor the
  // refused one left with Esc has added a record.
  ASSERT_EQ(got.size(), 2u);
  const TMovementKindRecord& r = got[1];
  EXPECT_EQ(r.CisDrPoh.str(), "12");
  EXPECT_EQ(r.TypPohybu, 2);
  // The form is saved without entering the access table, so these values follow from type 2 alone.
  // A failure names the flag by its number.
  struct {
    TMovementKindFlag flag;
    uint8_t value;
  } expected[] = {{mkHCisDrPoh, 1}, {mkHNazDrPoh, 0}, {mkHPartner, 0}, {mkRMnozS, 1}, {mkRCena, 0},
                  {mkRHodnota, 0},  {mkRZavStred, 1}, {mkROj2, 1},     {mkROj2X, 1},  {mkRNSklad, 0}};
  for (const auto& e : expected) EXPECT_EQ(MovementKindFlag(r, e.flag), e.value) << int(e.flag);
  // Not a transfer kind: no warehouses and no mirror.
  EXPECT_EQ(r.Sklady.str(), std::string(35, ' '));
  EXPECT_EQ(r.CisDrPohPr.str(), " 0");
}

TEST_F(StockListScreensTest, AllowingTheTargetWarehouseInTheAccessTableMakesATransferKindWithAllStores) {
  using namespace platform;
  AddFirstMovementKind();
  L(KeyF(3));
  Keys().Type("7");
  Keys().Key(kKeyEnter);
  Keys().Type("Prevod").Key(kKeyEnter);
  Keys().Type("2");                                    // on to the access table's action field
  Keys().Key(kKeyEnter);                               // the table
  // The 18 steps depend on the order of the boxes in the table: a box added or removed before this
  // one changes the count.
  for (int i = 0; i < 18; ++i) Keys().Key(kKeyEnter);  // to the target warehouse's box
  // Type 2 alone leaves this flag at 0, as the test before shows, so a single press of the space
  // bar turns it to 1.
  Keys().Key(' ');
  Keys().Key(KeyF(2));  // the table left, the flags kept
  Keys().Key(KeyF(2));  // the kind saved
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  shell::CommandDispatcher(159);
  OpenMovementKinds();
  const std::vector<TMovementKindRecord> got = InKeyOrder<TMovementKindRecord>(MovementKindList().File, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].CisDrPoh.str(), " 7");
  EXPECT_EQ(MovementKindFlag(got[1], mkRNSklad), 1);
  EXPECT_TRUE(IsTransferKind(got[1]));
  // Nobody typed this range. Saving a transfer kind fills it in, covering every number of up to
  // five digits and padded to the field's 35 characters.
  EXPECT_EQ(got[1].Sklady.str(), Pad("0..99999", 35));
}

TEST_F(StockListScreensTest, TheProductionTypeCheckWarnsOfATransferKindAndOfAnotherType) {
  OpenMovementKinds();
  TMovementKindRecord receipt{};
  receipt.CisDrPoh = "5";
  receipt.NazDrPoh = "Prijem prevodem";
  receipt.TypPohybu = 1;
  // The type of this kind is the wanted one, so its warning can come only from the mirror number.
  // No kind 12 is stored, which shows that the number alone is enough.
  receipt.CisDrPohPr = "12";
  NormalizeMovementKindRecord(receipt);
  AddTo(MovementKindList().File, receipt);
  // The copy keeps the name and turns both conditions round: the type is now a different one, and
  // the mirror number 0 makes it an ordinary kind. Its warning can therefore only be about the
  // type.
  TMovementKindRecord issue = receipt;
  issue.CisDrPoh = "6";
  issue.TypPohybu = 2;
  issue.CisDrPohPr = "0";
  // The copied record was normalized once, but the new numbers are raw text again and need the
  // same treatment before they are keyed.
  NormalizeMovementKindRecord(issue);
  AddTo(MovementKindList().File, issue);
  // The second argument is the wanted type. Kind 5 agrees with 1 and is a transfer; kind 6 has
  // type 2 and disagrees.
  CheckMovementKindType("5", 1, "Produkce výrobků"_kam);
  CheckMovementKindType("6", 1, "Produkce výrobků"_kam);
  CheckMovementKindType("9", 1, "Produkce výrobků"_kam);  // missing: nothing
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("Pohyb [ 5]-Prijem prevodem"));
  EXPECT_THAT(warnings[0], HasSubstr("Použitý druh pohybu je určen pro převody."));
  EXPECT_THAT(warnings[1], HasSubstr("Požadovaný typ pohybu: <Příjem>"));
  EXPECT_THAT(warnings[1], HasSubstr("Použitý typ pohybu   : <Výdej>"));
  EXPECT_THAT(warnings[1], HasSubstr("Vyberte jiný druh pohybu"));
}

TEST_F(StockListScreensTest, AWarehouseFieldRefusesAStoreOutsideThePermittedOnes) {
  OpenWarehouses();
  // Both stores exist, so the refusal of 7 cannot come from a missing record.
  for (std::string_view n : {"7", "9"}) {
    TWarehouseRecord r{};
    r.CisSklad = n;
    r.NazSklad = "Sklad";
    r.CisStred = "0";
    NormalizeWarehouseRecord(r);
    AddTo(WarehouseList().File, r);
  }
  CloseWarehouses();
  // A range and a single number: 9 belongs to the set, 7 falls into the gap between them.
  shell::LoginValues().AllowedWarehouses = "1..5,9";
  struct {
    std::string_view typed;
    bool changed, ok;
  } cases[] = {{"7", true, false}, {"9", true, true}, {"7", false, true}, {"0", true, true}, {"", true, true}};
  // The field is checked only when it was changed: a changed 7 is refused, while the same 7 left
  // untouched passes. 0 and an empty field pass too, though neither lies in 1..5,9, so leaving the
  // store out is not a breach.
  for (const auto& c : cases) {
    ui::TEntryField field = Typed(c.typed);
    // Typed gives a field marked as changed; clearing the flags turns it into one the user only
    // passed through.
    if (!c.changed) field.flags = 0;
    uint8_t code = 0;
    std::string message;
    EXPECT_EQ(ValidateWarehouseCode(field, code, message), c.ok) << c.typed << " " << c.changed;
    // The expected texts name store 7 outright, which works because it is the only refused case in
    // the table.
    if (!c.ok) {
      EXPECT_EQ(code, kWarehouseRefusedError);
      EXPECT_THAT(PlainMessageText(message), HasSubstr("Přístup ke skladu [7] je zakázán."));
      EXPECT_THAT(PlainMessageText(message), HasSubstr("Přístup povolen pro sklady : [1..5,9]"));
    }
    // Holds after accepted and refused values alike: the check must not leave the list open behind
    // it.
    EXPECT_FALSE(IsWarehouseListOpen());
  }
}

TEST_F(StockListScreensTest, ThePriceGroupTablePrintsIntoCenKore) {
  CapturePrint();
  // The folder is put in front of the report name as it stands, so it has to bring its own
  // backslash.
  ui::ListReportHooks.ListFolder.Set([] { return std::string("LST\\"); });
  // Two customer groups and two stock groups, with one correction: customer group 2 gets -5.5 on
  // stock group 1. The three other pairs are left out of the file and have to print as zero.
  Write("CEN_T.INI",
        "[CenoveSkupiny]\r\nMaxCenSkZas=2\r\nMaxCenSkOdb=2\r\nVerze=1\r\n"
        "[CenSkOdb_Txt]\r\nTxt1=Velkoobchod\r\nTxt2=Maloobchod\r\n"
        "[CenSkZas_Txt]\r\nTxt1=Potraviny\r\nTxt2=Drogerie\r\n"
        "[CenSkOdb_2]\r\nCenSkZas_1=-5.5\r\n");
  PPriceGroupTable t;
  LoadPriceGroups("CEN_T.INI", t);
  // The table is a pointer and is dereferenced next, so a failed load has to end the test here.
  ASSERT_TRUE(t);
  PrintPriceGroupTable(*t);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "LST\\CEN_KORE.LST");
  ASSERT_EQ(viewed.size(), 1u);
  // Rows are stock groups and columns customer groups, so the single correction stands in row 1,
  // column 2 as -5.50%. The column names follow below, the last column first, each at the foot of
  // its own line. The bytes 0x11 and 0x10 are arrowheads which the conversion leaves as they are.
  const std::vector<std::string> want = {
      "CSo CENOVÉ SKUPINY ODBĚRATELŮ         CSz CENOVÉ SKUPINY ZÁSOB               ",
      "  1 " + Pad("Velkoobchod", 34) + "  1 " + Pad("Potraviny", 34),
      "  2 " + Pad("Maloobchod", 34) + "  2 " + Pad("Drogerie", 34),
      "",
      "┌─\x11 CENOVÁ SKUPINA ZÁSOB",
      "│   CENOVÁ SKUPINA ODBĚRATELE ───\x10",
      "CS        1       2",
      " 1    0.00%  -5.50% Potraviny",
      " 2    0.00%   0.00% Drogerie",
      "    │       │ Maloobchod",
      "    │ Velkoobchod",
  };
  // The page header comes first; the table follows it.
  ASSERT_GE(printed.size(), want.size());
  // Only the last lines are compared, however many the page header took. The size check before
  // this keeps the subtraction from reaching past the start of the vector.
  const std::vector<std::string> tail(printed.end() - long(want.size()), printed.end());
  EXPECT_EQ(tail, want);
}

TEST_F(StockListScreensTest, MoreStockGroupsSaveTheFileAndTheDialogComesBackWithTheirRows) {
  using namespace platform;
  std::vector<std::string> written;
  shell::WriteGlobalRegisterValueHook.Set([&](std::string_view section, std::string_view key, std::string_view v) {
    written.push_back(std::string(section) + "." + std::string(key) + "=" + std::string(v));
  });
  Write("CEN_SKUP.INI", "[CenoveSkupiny]\r\nVerze=1\r\n");
  ui::DialogState().DialogStartField = 4;  // "Y-CS zásob"
  // Changing the number of groups changes the rows of the dialog, so the first F2 brings it up
  // again with eight of them. The second F2 is needed to finish it.
  Keys().Type("8").Key(KeyF(2));           // saved, and the dialog built again
  Keys().Key(KeyF(2));                     // the eight rows saved
  EditPriceGroupCorrections();
  // The start field is shared dialog state and is put back, or the next dialog would begin on a
  // field of this one.
  ui::DialogState().DialogStartField = -1;
  shell::WriteGlobalRegisterValueHook.Reset();
  common::TIniFile ini;
  common::LoadIniFile(ini, "CEN_SKUP.INI");
  // The default "?" tells a key missing from the file from one with a stored value.
  EXPECT_EQ(common::ReadIniValue(ini, "CenoveSkupiny", "MaxCenSkZas", "?"), "8");
  // The last stock group within customer group 4. Nobody typed a correction, so a zero is written
  // out rather than the key being left away.
  EXPECT_EQ(common::ReadIniValue(ini, "CenSkOdb_4", "CenSkZas_8", "?"), "0.00");
  EXPECT_EQ(common::ReadIniValue(ini, "CenSkZas_Txt", "Txt8", "?"), "Skupina zásob"_kam);
  EXPECT_THAT(written, ::testing::Contains("CenoveSkupiny.CenSkSoubor=CEN_SKUP.INI"));
  // The switch was not touched, and its value 0 is registered all the same.
  EXPECT_THAT(written, ::testing::Contains("CenoveSkupiny.CenSkZapnuto=0"));
}

// The switch toggled and the dialog left with Esc: the question offers to
// save; yes stores the switch, no leaves everything as it was. The message
// line names the field the cursor is on.
TEST_F(StockListScreensTest, EscAfterAChangeOfThePriceGroupsAsksToSave) {
  using namespace platform;
  // Both answers go through the same keys. The file is written anew in each round, so what the
  // first round saves cannot reach the second.
  for (const bool save : {true, false}) {
    std::vector<std::string> written, asked, hints;
    shell::WriteGlobalRegisterValueHook.Set([&](std::string_view section, std::string_view key, std::string_view v) {
      written.push_back(std::string(section) + "." + std::string(key) + "=" + std::string(v));
    });
    QuestionHook.Set([&](std::string_view t) {
      asked.push_back(PlainMessageText(t));
      return save;
    });
    MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
    Write("CEN_SKUP.INI", "[CenoveSkupiny]\r\nVerze=1\r\n");
    ui::DialogState().DialogStartField = 0;                    // "Skupinové ceny"
    Keys().Pause(1).Key(kKeySpace).Key(kKeyTab).Key(kKeyEsc);  // toggled, left, Esc
    EditPriceGroupCorrections();
    ui::DialogState().DialogStartField = -1;
    // The hooks refer to vectors that end with this round of the loop. They are reset before the
    // first ASSERT, which could leave the function.
    shell::WriteGlobalRegisterValueHook.Reset();
    QuestionHook.Reset();
    MessageLineHook.Reset();
    ASSERT_EQ(asked.size(), 1u) << save;
    EXPECT_THAT(asked[0], HasSubstr("Změna nastavení"));
    EXPECT_THAT(asked[0], ::testing::EndsWith("\nVe formuláři byly provedeny změny.\n\nUložit nastavení do souboru?"));
    EXPECT_THAT(hints, ::testing::Contains("Změna mezerníkem: [X]zapnuto , [ ]vypnuto."));
    // The file says nothing of the switch, so it starts as off and one press of the space bar
    // makes it 1. In the other round even one register entry would be an error, and the first of
    // them is shown.
    if (save) EXPECT_THAT(written, ::testing::Contains("CenoveSkupiny.CenSkZapnuto=1"));
    else EXPECT_TRUE(written.empty()) << written[0];
  }
}

}  // namespace
}  // namespace orb::codelists::test
