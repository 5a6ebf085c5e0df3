// The entry of trade documents: the reader of the screen-definition files,
// the markers and the drawing of the painted rows, the entry screen built
// from a definition and the header rules.
#include <gtest/gtest.h>

#include "document_entry_fixture.h"

namespace orb::trade {
namespace {

using namespace platform;

// ---- the reader ----

struct TReadCase {
  // Shown by SCOPED_TRACE, so a failing expectation names its case instead of only its place in
  // the loop.
  const char* what;
  // The text after the title: Definition writes "Definice" in front of it, so the body begins on
  // the second line of the file.
  std::string body;
  int rows;
  std::string firstRow;  // row 1, trimmed of its padding
};

// The cases reuse one file name and one shared definition, so a row count or a section left over
// from the preceding case would show up here. Rows before any section header count as painted
// rows, which is why plain "A" yields row 1. In the KONEC case A is row 1, reading stops at
// [KONEC] and [FORMULAR_R] starts it again, so B and C make three.
TEST_F(TDocumentEntryTest, ReaderTakesThePaintedRowsByItsSectionRules) {
  const TReadCase cases[] = {
      {"the first line is never interpreted", "Radek jedna\n", 1, "Radek jedna"},
      {"[formular_r switches to the line template", "[PARAMETRY]\n[formular_r\n@CPOL\n", 1, "@CPOL"},
      {"a longer name beginning with FORMULAR_R", "[PARAMETRY]\n[FORMULAR_RX]\n@CPOL\n", 1, "@CPOL"},
      {"!STARTPOLE=5 ends reading at once", "A\n!STARTPOLE=5\nB\n", 1, "A"},
      {"! alone ends at the next ordinary line", "A\n!\n; comment\n\nB\nC\n", 1, "A"},
      {"KONEC then FORMULAR_R reads on", "A\n[KONEC]\n[FORMULAR_R]\nB\nC\n", 3, "A"},
      {"empty and comment lines are skipped", "\n;x\nA\n", 1, "A"},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader hands back the number of the row after the last one read, not the count: for the
    // KONEC case RowCount is 3 and this becomes 4.
    int rowsPlusOne = 0;
    ASSERT_TRUE(ReadScreenDefinition(Definition("SCR_T.F01", c.body), rowsPlusOne));
    EXPECT_EQ(TradeScreenDefinition().RowCount, c.rows);
    EXPECT_EQ(rowsPlusOne, c.rows + 1);
    EXPECT_EQ(common::TrimText(DefRow(1)), c.firstRow);
    EXPECT_TRUE(warnings.empty());
  }
}

// The body has 55 lines: 90 x, 10 y and R3 to R55. The first is cut to 80 characters, the second
// padded to 80 with blanks, and R51 to R55 are dropped without an error, so R50 is the last row
// kept.
TEST_F(TDocumentEntryTest, RowsAreExactlyEightyColumnsAndFiftyRowsAtMost) {
  std::string body = std::string(90, 'x') + "\n" + std::string(10, 'y') + "\n";
  for (int i = 3; i <= 55; ++i) body += "R" + std::to_string(i) + "\n";
  int rowsPlusOne = 0;
  ASSERT_TRUE(ReadScreenDefinition(Definition("SCR_T.F01", body), rowsPlusOne));
  EXPECT_EQ(DefRow(1), std::string(80, 'x'));
  EXPECT_EQ(DefRow(2), std::string(10, 'y') + std::string(70, ' '));
  EXPECT_EQ(TradeScreenDefinition().RowCount, 50);
  EXPECT_EQ(common::TrimText(DefRow(50)), "R50");
  // Row 51 can still be read after a full definition and is blank, so the dropped lines have not
  // run over into it.
  EXPECT_EQ(DefRow(51), std::string(80, ' '));
  // Nothing beyond column 80 is found.
  int row = 0, column = 0;
  EXPECT_FALSE(FindScreenVariable("x", row, column) && column > 80);
}

// The rest of an overlong line must be thrown away up to its line end. If each chunk counted as a
// line of its own, the 100000 characters would fill all the rows and @CISFA would not be row 2.
TEST_F(TDocumentEntryTest, ALineOfAnyLengthIsReadInBoundedChunks) {
  const std::string body = std::string(100000, 'z') + "\n@CISFA\n";
  int rowsPlusOne = 0;
  ASSERT_TRUE(ReadScreenDefinition(Definition("SCR_T.F01", body), rowsPlusOne));
  EXPECT_EQ(TradeScreenDefinition().RowCount, 2);
  EXPECT_EQ(DefRow(1), std::string(80, 'z'));
  EXPECT_EQ(common::TrimText(DefRow(2)), "@CISFA");
}

// STARTPOLE without the exclamation mark is an ordinary parameter and does not end the reading.
// Blanks around the equals sign and the text from the semicolon on are cut, so the allowed kinds
// come out as "1..3,611". A lock is set by the bare name as well as by a value, in either letter
// case: " @cena = 1" and "@MJ" both count.
TEST_F(TDocumentEntryTest, ParametersLocksAndTheirResetAtTheNextReading) {
  int rowsPlusOne = 0;
  ASSERT_TRUE(ReadScreenDefinition(
      Definition("SCR_A.F01",
                 "[PARAMETRY]\nSTARTPOLE=3\nSKLAD=12\nMNOZSTVI=abc\nPOVOLENEPOHYBY = 1..3,611 ; x\n"
                 "[ZAKAZEDITACE]\n @cena = 1\n@MJ\n[FORMULAR_H]\nA\n"),
      rowsPlusOne));
  // A reference to the one shared definition: after the second reading below the same d shows the
  // values of SCR_B, which is how the reset is checked.
  TTradeScreenDefinition& d = TradeScreenDefinition();
  // The store number is kept right-aligned in five positions, the form that the store fields of
  // documents and lines use.
  EXPECT_EQ(d.DefaultStore, "   12");
  // A quantity that is not a number gives 0 and no warning, unlike an unknown identifier.
  EXPECT_EQ(d.DefaultQuantity, 0.0);
  ASSERT_TRUE(d.AllowedMovementKinds.has_value());
  EXPECT_EQ(*d.AllowedMovementKinds, "1..3,611");
  EXPECT_TRUE(d.LockPrice);
  EXPECT_TRUE(d.LockUnit);
  EXPECT_FALSE(d.LockLineText);
  EXPECT_FALSE(d.LockPriceWithVat);
  EXPECT_EQ(d.RowCount, 1);
  EXPECT_TRUE(warnings.empty());

  ASSERT_TRUE(
      ReadScreenDefinition(Definition("SCR_B.F01", "[PARAMETRY]\nMNOZSTVI=  2.5\n[FORMULAR_H]\nB\n"), rowsPlusOne));
  EXPECT_EQ(d.DefaultStore, "");
  EXPECT_EQ(d.DefaultQuantity, 2.5);
  // No value at all, not an empty text: the optional tells a definition that does not name the
  // allowed kinds from one that does.
  EXPECT_FALSE(d.AllowedMovementKinds.has_value());
  EXPECT_FALSE(d.LockPrice || d.LockUnit || d.LockLineText || d.LockPriceWithVat);
  // Released when the editor is left, and a second release does nothing.
  ReleaseScreenDefinition();
  ReleaseScreenDefinition();
}

// An unknown name does not fail the reading: the result stays true, and one warning is raised per
// bad line, in file order. The warning gives the file without its folder. The Sekce line appears
// for the bad entries inside a section, and is left out when the section name itself is unknown.
TEST_F(TDocumentEntryTest, UnknownIdentifiersAreReportedAndSkipped) {
  int rowsPlusOne = 0;
  ASSERT_TRUE(ReadScreenDefinition(
      Definition("SCR_U.F01", "[PARAMETRY]\n x;y=1\n[ZAKAZEDITACE]\n@DPH\n[FORMULAR_H]\n[NECO]\n@CISFA\n"),
      rowsPlusOne));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Neznámý identifikátor\nSoubor : SCR_U.F01\n\nSekce  : [Parametry]\n\nÚdaj   : \n");
  EXPECT_NE(warnings[1].find("Sekce  : [ZakazEditace]"), std::string::npos);
  EXPECT_NE(warnings[1].find("Údaj   : @DPH"), std::string::npos);
  EXPECT_EQ(warnings[2], "Neznámý identifikátor\nSoubor : SCR_U.F01\n\nÚdaj   : [NECO]\n");
  // The unknown section leaves the reader in the header section.
  EXPECT_EQ(TradeScreenDefinition().RowCount, 1);
}

// Both failures return false without a message. The reporting lies with the caller:
// PrepareTradeDocumentScreen turns a missing file into its own warning with the path and the
// cause.
TEST_F(TDocumentEntryTest, AMissingFileOrNoScreenTextReadsNothingAndSaysNothing) {
  int rowsPlusOne = 0;
  EXPECT_FALSE(ReadScreenDefinition(dir.path() + "/NENI.F01", rowsPlusOne));
  // The painted rows live in the allocated screen text. With it released, an existing and correct
  // file is refused as well.
  FreeScreenText();
  EXPECT_FALSE(ReadScreenDefinition(Definition("SCR_T.F01", "A\n"), rowsPlusOne));
  EXPECT_TRUE(warnings.empty());
}

// ---- markers and drawing ----

TEST_F(TDocumentEntryTest, MarkerPositionAndTheCharactersARowDraws) {
  int rowsPlusOne = 0;
  // Four rows of one blank and eight leading blanks put the marker at row 5, column 9. The rows
  // need their blank, because an empty line would be skipped and the marker would move up.
  ASSERT_TRUE(ReadScreenDefinition(Definition("SCR_T.F01", Rows(4) + "        @CISFA\n  @NAZDODA1 [X]\xC4\xB3\n"),
                                   rowsPlusOne));
  // The counter is compared with its earlier value, since finds made before this point also count.
  // A failed search leaves it alone but still records the searched name, as the CISFAX search
  // shows.
  int row = 0, column = 0;
  const int before = TradeScreenDefinition().FoundCount;
  ASSERT_TRUE(FindScreenVariable("CISFA", row, column));
  EXPECT_EQ(row, 5);  // byte position 81 * 4 + 9
  EXPECT_EQ(column, 9);
  EXPECT_EQ(TradeScreenDefinition().FoundCount, before + 1);
  EXPECT_FALSE(FindScreenVariable("CISFAX", row, column));
  EXPECT_EQ(TradeScreenDefinition().FoundCount, before + 1);
  EXPECT_EQ(TradeScreenDefinition().LastSearchedName, "CISFAX");

  // The marker, the @ and the letters after it, is not drawn, but a digit that follows is. In row
  // 6 the @ stands in column 3 and NAZDODA fills 4 to 10, so the 1 is drawn in column 11. Blanks
  // give no cell, which leaves six: 1, [, X, ] and the two box characters.
  const std::vector<TScreenCell> cells = ScreenDefinitionRowCells(DefRow(6));
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0].Column, 11);
  EXPECT_EQ(cells[0].Char, '1');
  EXPECT_EQ(cells[0].Class, sccText);
  EXPECT_EQ(cells[1].Char, '[');
  EXPECT_EQ(cells[1].Class, sccBracket);
  EXPECT_EQ(cells[2].Class, sccText);
  EXPECT_EQ(cells[3].Class, sccBracket);
  EXPECT_EQ(cells[4].Char, 0xC4);
  EXPECT_EQ(cells[4].Class, sccBox);
  EXPECT_EQ(cells[5].Char, 0xB3);
  EXPECT_EQ(cells[5].Class, sccBox);
}

// ---- the entry screen ----

TEST_F(TDocumentEntryTest, ALineTemplateOfThreeRowsFromRowTwenty) {
  // Header rows 1 ... 19, the template in rows 20 ... 22.
  std::string body = " @CISFA\n" + Rows(18) + "# @CPOL\n  @TEXTFA\n  @MNOZS\n";
  // The # marks the first row of the line template. One row with CISFA, 18 blank rows and then the
  // # row make it row 20, and the two rows after it belong to the same document line.
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", body)));
  TTradeEntryState& st = TradeEntryState();
  // Header fields are numbered from 0, so a single header field gives 0 here, not 1.
  EXPECT_EQ(st.LastHeaderField, 0);
  EXPECT_EQ(st.FieldsPerLine, 3);
  EXPECT_EQ(st.FirstLineRow, 20);
  EXPECT_EQ(st.LastLineRow, 22);
  EXPECT_EQ(st.LinesOnScreen, 78);
  ui::TEntryScreen& s = *st.Screen;
  EXPECT_EQ(s.fieldCount, 1 + 78 * 3);
  EXPECT_EQ(ui::FieldByNumber(s, LineFieldNumber(1, 0))->fieldRow, 20);
  EXPECT_EQ(ui::FieldByNumber(s, LineFieldNumber(2, 0))->fieldRow, 23);
  EXPECT_EQ(ui::FieldByNumber(s, LineFieldNumber(2, 1))->fieldRow, 24);
  EXPECT_EQ(ui::FieldByNumber(s, LineFieldNumber(78, 2))->fieldRow, 253);
  // CPOL carries the prompt of its line at its marker and starts after it.
  ui::TEntryField* cpol = ui::FieldByNumber(s, LineFieldNumber(2, 0));
  EXPECT_EQ(cpol->prompt, "02. ");
  EXPECT_EQ(cpol->promptColumn, 3);
  // The marker stands in column 3 and the prompt "02. " takes four positions, so the field itself
  // begins in 3 + 4 = 7.
  EXPECT_EQ(cpol->fieldColumn, 7);
  EXPECT_EQ(ui::FieldByNumber(s, LineFieldNumber(2, 1))->prompt, "");
}

// The shipped invoice screen paints its frame over all 80 columns: the
// right edge stands on every row of the window, the top row ends in its
// corner, though the fields end left of it.
TEST_F(TDocumentEntryTest, TheShippedInvoiceScreenStandsWithItsRightFrame) {
  const std::string path = dir.path() + "/SCR_FAKT.F01";
  // Written directly, not through Definition, which would put its own title in front. The reader
  // passes over the first line, so the shipped title would then be painted as a row and push the
  // whole frame down by one.
  std::ofstream(path, std::ios::binary) << DefaultTradeScreenDefinition("SCR_FAKT.F01");
  ASSERT_TRUE(PrepareTradeDocumentScreen(path));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  ui::DrawEntryScreen(s);
  auto cell = [](int column, int row) { return platform::ReadScreenText(column, row, 1); };
  // The expected characters go through the same screen code page that the screen text is read back
  // in. A comparison with the UTF-8 literals would fail for every frame character.
  const std::string corner = common::ScreenCodePage("╗"_kam), edge = common::ScreenCodePage("║"_kam);
  EXPECT_EQ(cell(1, 2), common::ScreenCodePage("╔"_kam));
  EXPECT_EQ(cell(80, 2), corner);
  for (int row = 3; row <= 8; ++row) EXPECT_EQ(cell(80, row), edge) << row;
  // A definition row is painted one screen row lower, and the lines of this definition begin in
  // its row 9, so they fill the window from screen row 10. Screen row 9, just above them, is not
  // compared with the plain edge.
  for (int row = 10; row <= platform::ScreenRows() - 3; ++row) EXPECT_EQ(cell(80, row), edge) << row;
}

// A unit in a long folder: the definition is read under its whole name
// (cut to 78 characters it was looked for above the unit and not found).
TEST_F(TDocumentEntryTest, ADefinitionInALongFolderIsReadUnderItsWholeName) {
  // Makes the folder path exactly 150 characters, whatever the length of the working folder; the
  // file name then brings the whole path to 163. The working folder must stay shorter than 150
  // characters, because the subtraction is unsigned and would wrap to a huge length.
  const std::string folder = std::string(150 - dir.path().size() - 1, 'd');
  // The folder has to exist before Definition writes into it, since a file stream does not create
  // folders.
  std::filesystem::create_directories(dir.path() + "/" + folder);
  EXPECT_TRUE(PrepareTradeDocumentScreen(Definition(folder + "/SCR_FAKT.F01", "@CISFA\n@SKLAD @TEXTFA\n")));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TDocumentEntryTest, TheLineNumberPromptStandsBeforeTheFirstOfTheLeadingFields) {
  // Both the stock setting and the open list of stores are needed here. Without them the SKLAD and
  // SKLPOL markers are not searched, and the fields tested below would not exist.
  StockItemNumberSettings().StockKept = true;
  codelists::OpenWarehouses();
  ASSERT_TRUE(codelists::IsWarehouseListOpen());
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA\n@CPOL @SKLAD @TEXTFA\n")));
  // The screen belongs to the entry state and goes away with FreeTradeDocumentScreen, so this
  // plain pointer is taken anew after each preparation and must not be used in between.
  ui::TEntryScreen* s = TradeEntryState().Screen.get();
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 0))->prompt, "01. ");
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 1))->prompt, "");
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 1))->fieldColumn, 7);  // SKLAD at its own marker
  FreeTradeDocumentScreen();

  // Without CPOL the store is the leftmost field of the line, so the line number moves to it. The
  // tag 91 confirms that field 0 is now SKLAD.
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA\n@SKLAD @TEXTFA\n")));
  s = TradeEntryState().Screen.get();
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 0))->prompt, "01. ");
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 0))->tag, 91);
  FreeTradeDocumentScreen();

  // The help of a line field: 300 for a text (the stock item's number is
  // one), 206 for a number.
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA\n@SKLAD @SKLPOL @MNOZS\n")));
  s = TradeEntryState().Screen.get();
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 0))->helpNumber, 300);
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 1))->helpNumber, 300);
  EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, 2))->helpNumber, 206);
  FreeTradeDocumentScreen();

  // A quantity is entered in 10 positions with the quantity decimals set.
  const common::TAmountPictureSettings kept = common::AmountPictureSettings;
  // Both pictures are ten characters wide: seven digits, the point and two decimals, or six, the
  // point and three. One more decimal therefore costs one digit before the point.
  for (const auto& [decimals, picture] : {std::pair{2, "#######.##"}, {3, "######.###"}}) {
    common::AmountPictureSettings.pocetMistMnozstvi = uint8_t(decimals);
    ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA\n@MNOZS @PMNOZS @RMNOZS @MNOZVMJ\n")));
    s = TradeEntryState().Screen.get();
    // All four quantities of the line must follow the same setting, not only MNOZS.
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(ui::FieldByNumber(*s, LineFieldNumber(1, column))->picture, picture) << decimals << " " << column;
    FreeTradeDocumentScreen();
  }
  common::AmountPictureSettings = kept;
}

TEST_F(TDocumentEntryTest, APriceListItemIsCheckedAgainstThePriceList) {
  partners::OpenPriceListFile();
  partners::TPriceListRecord item{};
  item.CisCenik = "7";
  item.NazCenik = "Hrebiky";
  partners::NormalizePriceListRecord(item);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::PriceList().File, reinterpret_cast<const uint8_t*>(&item)));
  partners::ClosePriceListFile();
  std::vector<std::string> asked;
  // The hook is replaced only while the scope object lives. The function writes into asked by
  // reference, so asked has to be declared before the scope and outlive it.
  const THookScope<uint8_t(std::string_view)> scope(ui::ListOrNewCodeHook, [&asked](std::string_view text) {
    asked.push_back(std::string(text));
    return uint8_t(0);  // neither the list nor a new item
  });
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA\n@CPOL @TEXTFA\n")));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  // Item 9 is not in the price list: the lookup asks and the cursor stays;
  // item 7 passes and fills the line.
  Keys().Key(kKeyTab).Type("9").Key(kKeyTab).Key(kKeyEnd).Key(kKeyBackspace).Type("7").Key(kKeyTab).Key(kKeyEsc);
  // The first Tab leaves the invoice number. The Tab after 9 is refused, so End and Backspace
  // clear the same field before 7 is typed; had the cursor moved on, the 7 would have landed in
  // the text.
  ui::EditEntryScreen(s, 0, false);
  // Exactly one question: 9 raised it, 7 was found and passed without asking.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("[9]"), std::string::npos) << asked[0];
  EXPECT_EQ(common::TrimText(TradeDocumentLineBuffer().Lines[0].CISLOPOL.view()), "7");
  // The name was not typed by the script. It comes from the price list record when the item number
  // is accepted.
  EXPECT_EQ(common::TrimText(TradeDocumentLineBuffer().Lines[0].TEXRADKU.view()), "Hrebiky");
}

TEST_F(TDocumentEntryTest, StockItemFieldsAreCheckedByTheStockInTheStoreOfTheHeaderOrTheLine) {
  StockItemNumberSettings().StockKept = true;
  codelists::OpenWarehouses();
  ASSERT_TRUE(codelists::IsWarehouseListOpen());
  // Each call of the store hook is kept as a pair of the store number and the flag whether the
  // list is to be filtered by it, because the same store is expected with both values of the flag.
  std::vector<std::pair<std::string, bool>> stores;
  std::vector<std::string> checked;
  TTradeStockFieldChecks& checks = TradeStockFieldChecks();
  const THookScope<void(std::string_view, bool)> store(
      checks.WorkStore, [&stores](std::string_view s, bool filter) { stores.emplace_back(std::string(s), filter); });
  // The stock knows item 5 and no item 9.
  const THookScope<bool(ui::TEntryField&, uint8_t&, std::string&)> item(
      checks.ItemNumber, [&checked](ui::TEntryField& f, uint8_t& code, std::string&) {
        checked.push_back(common::TrimText(f.text));
        code = 10;
        return common::TrimText(f.text) == "5";
      });
  // The header's store is 3 and the line's store is 4. With two different numbers the recorded
  // calls show which of them a field has used.
  TradeStoreImages().Current.SKLADPREVO = "    3";
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA @HSKL @HSKLP\n@SKLAD @SKLPOL\n")));
  // The line is filled after the preparation because the line buffer comes with the prepared
  // screen; a refused preparation leaves it unallocated.
  TradeDocumentLineBuffer().Lines[0].SKLAD = "    4";
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  // CISFA, HSKL, HSKLP "5", SKLAD, SKLPOL "9": refused, the cursor stays.
  Keys().Key(kKeyTab).Key(kKeyTab).Type("5").Key(kKeyTab).Key(kKeyTab).Type("9").Key(kKeyTab).Key(kKeyEsc);
  ui::EditEntryScreen(s, 0, false);
  // The header's product and the line's item go through the same check. The 5 is accepted, so the
  // cursor gets as far as SKLPOL, and the 9 is refused there once.
  EXPECT_EQ(checked, (std::vector<std::string>{"5", "9"}));
  const auto has = [&stores](const std::string& st, bool filter) {
    // Looks only for the pair's presence, so the test does not depend on how often or in what
    // order the stores are set.
    return std::find(stores.begin(), stores.end(), std::pair{st, filter}) != stores.end();
  };
  EXPECT_TRUE(has("    3", true));   // the header's store field: the list filtered
  EXPECT_TRUE(has("    3", false));  // the product: looked for in that store
  EXPECT_TRUE(has("    4", true));   // the line's item: in the line's store
  // Tag 92 is the line's stock item: the refused 9 has kept the cursor in its field until Esc.
  EXPECT_EQ(s.current->tag, 92);
}

TEST_F(TDocumentEntryTest, WithoutTheStoresListTheStockMarkersAreNotSearched) {
  StockItemNumberSettings().StockKept = true;
  ASSERT_FALSE(codelists::IsWarehouseListOpen());
  ASSERT_TRUE(PrepareTradeDocumentScreen(
      Definition("SCR_FAKT.F01", "@CISFA @HSKL @SKLD\n@CPOL @SKLAD @CAROVYKOD @SKLPOL @TEXTFA\n")));
  const TTradeEntryState& st = TradeEntryState();
  for (uint8_t id : {tvHSkl, tvSkld, tvSklad, tvCaroVyKod, tvSklPol}) EXPECT_EQ(st.Map.Field[id], kNotOnScreen);
  // The map holds a field number for a header variable but a position within the line for a line
  // variable, both from 0. CISFA and CPOL may therefore both hold 0 without meaning the same
  // field.
  EXPECT_EQ(st.Map.Field[tvCisFa], 0);
  EXPECT_EQ(st.Map.Field[tvCpol], 0);
  EXPECT_EQ(st.Map.Field[tvTextFa], 1);
  EXPECT_EQ(st.FieldsPerLine, 2);
  // CISFA, "#" is absent, CPOL and TEXTFA: three finds.
  EXPECT_EQ(TradeScreenDefinition().FoundCount, 3);
}

TEST_F(TDocumentEntryTest, SkupIsTakenBeforeSoAndPlacedVariablesEndTheirDerivation) {
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA @SKUP @SO @DATUSKUT\n")));
  TTradeEntryState& st = TradeEntryState();
  // Four markers give three fields: once SKUP is found, SO gets no field of its own.
  EXPECT_EQ(st.Screen->fieldCount, 3);
  EXPECT_EQ(ui::FieldByNumber(*st.Screen, st.Map.Field[tvSkup])->fieldColumn, 8);
  // The supply date is on the screen, so the user enters it and it is no longer derived. The
  // variable symbol and the document number have no marker here and stay derived.
  EXPECT_FALSE(st.DeriveSupplyDate);
  EXPECT_TRUE(st.DeriveVariableSymbol);
  EXPECT_TRUE(st.DeriveDocumentNumber);
}

// A refused definition must leave nothing half built: screen, window and line buffer are all gone
// afterwards. This warning carries the full path, while the reader's own warnings give only the
// file name.
TEST_F(TDocumentEntryTest, ADefinitionWithoutTheInvoiceNumberIsRefused) {
  const std::string path = Definition("SCR_FAKT.F01", "@CODBE\n");
  EXPECT_FALSE(PrepareTradeDocumentScreen(path));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Chyba definice formuláře\nSoubor : " + path + "\n\nChybí pole : @CISFA");
  EXPECT_EQ(TradeEntryState().Screen, nullptr);
  EXPECT_EQ(TradeEntryState().Window, nullptr);
  EXPECT_FALSE(TradeDocumentLineBuffer().Allocated);

  // An unreadable definition names its real cause and the path.
  warnings.clear();
  const std::string missing = dir.path() + "/SCR_NENI.F01";
  EXPECT_FALSE(PrepareTradeDocumentScreen(missing));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "Chyba definice formuláře\nSoubor : " + missing + "\n\nDefinice řádku dokladu : soubor neexistuje");
}

TEST_F(TDocumentEntryTest, TheVariableSymbolFollowsTheNumberWhenTheSettingSaysSo) {
  // With this setting the symbol is still derived although its marker is on the screen. The field
  // is therefore shown protected; typing into it would be lost at the next derivation.
  shell::GlobalSettings().VariabilniSymbol = 2;
  TradeStoreImages().Current.CISLOFA = "17";
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA @VARS @FAKTURA_TEXT @KONTAKT\n")));
  TTradeEntryState& st = TradeEntryState();
  ui::TEntryScreen& s = *st.Screen;
  EXPECT_TRUE(st.DeriveVariableSymbol);
  EXPECT_TRUE(ui::FieldByNumber(s, st.Map.Field[tvVars])->options & ui::efoProtected);
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyEsc);
  ui::EditEntryScreen(s, 0, false);
  // The header image already holds the derived symbol although the entry ended with Esc: the
  // fields write into it as they are left. Both numbers are right-aligned in ten positions.
  EXPECT_EQ(TradeStoreImages().Current.VARSYMB.str(), "        17");
  EXPECT_EQ(TradeStoreImages().Current.CISLOFA.str(), "        17");
}

// Esc in the customer's account lifts the account list's limit again.
TEST_F(TDocumentEntryTest, EscInTheAccountFieldLiftsTheAccountListsLimit) {
  codelists::OpenChartOfAccounts();
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA @SUAU\n")));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  // Starts at -1, so a script that never reached the call would fail the comparison with 23
  // instead of passing by chance.
  int limited = -1;
  // The limit exists only while the account field is being edited, so it has to be read between
  // two keys; after the editor returns it is already lifted.
  Keys().Key(kKeyTab).Call([&] { limited = codelists::Chart().FilterKind; }).Key(kKeyEsc);
  ui::EditEntryScreen(s, 0, false);
  EXPECT_EQ(limited, 23);
  EXPECT_EQ(codelists::Chart().FilterKind, 0);
  EXPECT_FALSE(ui::IsSelectionBrowse());
  codelists::CloseChartOfAccounts();
}

TEST_F(TDocumentEntryTest, ADocumentOfAVatClosingShowsItsNumberButKeepsItsTextChangeable) {
  OpenPair();
  TTradeDocumentHeader& h = TradeStoreImages().Current;
  h = Invoice("5", 100.0, 0.0);
  h.UZAV_DPH = 1;
  ASSERT_TRUE(PrepareTradeDocumentScreen(Definition("SCR_FAKT.F01", "@CISFA @FAKTURA_TEXT @KONTAKT\n")));
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  // The 9 goes to the invoice number, which the full lock covers, and is dropped. The Tab still
  // moves on to the text, which that lock leaves open, so "Ab" is taken.
  Keys().Key('9').Key(kKeyTab).Key('A').Key('b').Key(kKeyTab).Key(kKeyEsc);
  ui::EditEntryScreen(s, 0, false);
  EXPECT_EQ(common::TrimText(h.CISLOFA.view()), "5");
  EXPECT_EQ(common::TrimText(h.TEXTFAKT.view()), "Ab");
}

TEST_F(TDocumentEntryTest, ACurrencyWithoutARateOffersTheDialogAndNoKeepsTheRateZero) {
  TTradeDocumentHeader h{};
  h.KODMENY = "USD";
  h.DENPOVIN = test::D(1, 3, 2005);
  h.VYVOZ = 0;
  answer = false;  // "Ne" to writing a rate
  // True means that the document has a foreign currency to deal with, not that a rate was found:
  // the rate is still 0 after the refused dialog. For CZK the function returns false at once.
  EXPECT_TRUE(ComputeEuroCoefficient(h));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Kurz není definován"), std::string::npos);
  EXPECT_EQ(h.KURZ.ToDouble(), 0.0);
  EXPECT_EQ(h.VYVOZ, 0);
  // The home currency has no coefficient to compute.
  TTradeDocumentHeader home{};
  home.KODMENY = "CZK";
  EXPECT_FALSE(ComputeEuroCoefficient(home));
}

// ---- header rules ----

TEST_F(TDocumentEntryTest, DueDateFromTheIssueDate) {
  auto& ins = shell::InstallationRecord();
  ins.PocetDniSplatnostiFakt = 14;
  TTradeDocumentHeader h{};
  // Holds the issue date of the last calculation between the calls. As -1 equals no date used
  // here, the first call always computes: 1 March + 14 days = 15 March.
  int32_t remembered = -1;
  h.DENODESL = test::D(1, 3, 2005);
  DueDateAfterIssueDate(h, 0.0, remembered);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(15, 3, 2005));
  // A hand-edited due date stays when the issue date is left unchanged.
  h.DENSPLAT = test::D(20, 3, 2005);
  DueDateAfterIssueDate(h, 0.0, remembered);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(20, 3, 2005));
  // A customer's own days.
  h.DENODESL = test::D(2, 3, 2005);
  h.SMLUVSPLAT = 30;
  // The issue date has changed, so the date is computed again, now with the customer's 30 days in
  // place of the general 14: 2 March + 30 days = 1 April.
  DueDateAfterIssueDate(h, 30.0, remembered);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(1, 4, 2005));
  // Cash with the setting: due on the issue date, every time.
  ins.DatSplPodleHotov = 1;
  h.FORMAUHR = 4;
  DueDateAfterIssueDate(h, 30.0, remembered);
  EXPECT_EQ(int32_t(h.DENSPLAT), int32_t(h.DENODESL));
  h.SMLUVSPLAT = 10;
  // This rule works from the days stored in the header and needs no remembered date. While payment
  // form 4 and the setting apply, the 10 days are ignored; with form 0 they count, and 2 March +
  // 10 gives 12 March.
  DueDateAfterContractDays(h);
  EXPECT_EQ(int32_t(h.DENSPLAT), int32_t(h.DENODESL));
  h.FORMAUHR = 0;
  DueDateAfterContractDays(h);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(12, 3, 2005));
}

TEST_F(TDocumentEntryTest, EuDataOfTheCustomerBySubjectType) {
  struct TCase {
    uint8_t type;
    uint8_t priceMode, exportMark;
  };
  for (const TCase& c :
       {TCase{3, 0, 1}, TCase{6, 0, 1}, TCase{0, 1, 0}, TCase{1, 1, 0}, TCase{2, 1, 0}, TCase{4, 1, 0}}) {
    SCOPED_TRACE(int(c.type));
    partners::TCustomerRecord customer{};
    customer.NazOdbe1 = "Alfa";
    customer.Typ = c.type;
    customer.Zeme = "DE";
    TTradeDocumentHeader h{};
    h.CISLODBE = "     1";
    h.OBDOBI = "03-05";
    // The 7 is none of the expected results, so a field that the takeover failed to write would be
    // noticed for every type.
    h.PLATPODM = 7;
    h.VYVOZ = 7;
    TDocumentLine lines[invoices::kMaxDocumentLines] = {};
    for (TDocumentLine& l : lines) {
      l.PROCDANE = 19.0;
      l.PRIZNAK = 2;
    }
    // One line starts with a different mark. For type 3 the marks 2 become 8, but this 9 must
    // survive, while its rate is still set to 0 like the others.
    lines[1].PRIZNAK = 9;
    TakeCustomerVatData(h, customer, lines, true);
    EXPECT_EQ(h.PLATPODM, c.priceMode);
    EXPECT_EQ(h.VYVOZ, c.exportMark);
    EXPECT_EQ(h.TYP_SUBJ, c.type);
    EXPECT_EQ(h.ZEME_KOD.str(), "DE");
    // Types 3 and 6 both set the export mark, but the change of the lines is checked for type 3
    // only.
    if (c.type == 3) {
      for (int i = 0; i < invoices::kMaxDocumentLines; ++i) EXPECT_EQ(lines[i].PROCDANE.ToDouble(), 0.0);
      EXPECT_EQ(lines[0].PRIZNAK, 8);
      EXPECT_EQ(lines[98].PRIZNAK, 8);
      EXPECT_EQ(lines[1].PRIZNAK, 9);
    }
    if (c.exportMark == 0) {
      EXPECT_EQ(lines[0].PROCDANE.ToDouble(), 19.0);
    }
  }
}

TEST_F(TDocumentEntryTest, TheLocksOfAClosedOrStockDocument) {
  auto& ins = shell::InstallationRecord();
  TTradeDocumentHeader h{};
  EXPECT_EQ(TradeDocumentLock(h), tdlNone);
  h.UZAV_DPH = 1;
  EXPECT_EQ(TradeDocumentLock(h), tdlFully);
  h.UZAV_DPH = 0;
  h.DENXPORT = 1;
  ins.UserLevel = 0;
  ins.ProtectDataByExport = 1;
  EXPECT_EQ(TradeDocumentLock(h), tdlFully);
  // The lock after an export depends on the user's level: level 0 is locked out, level 3 is not.
  // The export date stays set for the next step, so the partial lock there comes from the stock
  // document alone.
  ins.UserLevel = 3;
  EXPECT_EQ(TradeDocumentLock(h), tdlNone);
  h.SKLADOVAFA = 1;
  ins.ZakazOpravyDZ = 1;
  EXPECT_EQ(TradeDocumentLock(h), tdlPartly);

  // The full lock covers the number, the dates and the prices but leaves the texts open. The
  // partial lock guards the period and the quantity and leaves even the number and the price
  // editable.
  EXPECT_TRUE(LockedFieldOfDocument(tdlFully, tvCisFa));
  EXPECT_TRUE(LockedFieldOfDocument(tdlFully, tvDatUskut));
  EXPECT_FALSE(LockedFieldOfDocument(tdlFully, tvFakturaText));
  EXPECT_TRUE(LockedFieldOfDocument(tdlFully, tvCena));
  EXPECT_FALSE(LockedFieldOfDocument(tdlFully, tvTextFa));
  EXPECT_TRUE(LockedFieldOfDocument(tdlPartly, tvObdo));
  EXPECT_FALSE(LockedFieldOfDocument(tdlPartly, tvCisFa));
  EXPECT_FALSE(LockedFieldOfDocument(tdlPartly, tvCena));
  EXPECT_TRUE(LockedFieldOfDocument(tdlPartly, tvMnozS));
  EXPECT_FALSE(LockedFieldOfDocument(tdlNone, tvCisFa));
}

TEST_F(TDocumentEntryTest, TheBankAccountPickByTheWayTheFieldIsLeft) {
  TTradeDocumentHeader h{};
  h.UCTBANKY = "123456";
  h.KODBANKY = "0100";
  struct TCase {
    uint16_t tag;
    uint8_t exit;
    bool pick;
  };
  // With an account filled in, stepping between fields 9 and 10 asks for no pick: forward out of
  // 9, or back out of 10. Leaving the pair in the other direction does, for example Down from 9 or
  // Tab from 10.
  for (const TCase& c : {TCase{9, ui::ecTab, false}, TCase{9, ui::ecEnter, false}, TCase{9, ui::ecRight, false},
                         TCase{9, ui::ecDown, true}, TCase{9, ui::ecShiftTab, true}, TCase{10, ui::ecShiftTab, false},
                         TCase{10, ui::ecLeft, false}, TCase{10, ui::ecTab, true}, TCase{10, ui::ecUp, true}}) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.exit));
    EXPECT_EQ(BankAccountPickRequested(c.tag, h, c.exit), c.pick);
  }
  // An account of blanks counts as empty, and then even the step forward from 9 asks for the pick.
  h.UCTBANKY = "  ";
  EXPECT_TRUE(BankAccountPickRequested(9, h, ui::ecTab));
}

TEST_F(TDocumentEntryTest, TheTotalsLineAndTheHints) {
  TTradeDocumentHeader h{};
  h.SUMATRZEB = 338.20;
  h.DPH_05PR = 9.99;
  h.DPH_23PR = 26.30;
  h.FAKTUKCS = 374.49;
  // The tax shown is the sum of the two rates, 9.99 + 26.30 = 36.29. The total is taken from its
  // own field and not added up, as the next change of FAKTUKCS alone shows. The bytes 1 to 3
  // switch the colour and take no column on the screen.
  EXPECT_EQ(KamenickyToUtf8(DocumentTotalsLine(h)),
            "╚══════\x02 Hodnota          338.20 \x02══\x01 DPH           36.29 \x01══\x03 Celkem          374.49 "
            "\x03═╝");
  h.FAKTUKCS = 1234567.5;
  EXPECT_NE(KamenickyToUtf8(DocumentTotalsLine(h)).find(" Celkem    1,234,567.50 "), std::string::npos);

  // The literals are split after each colour byte because a hexadecimal escape in C++ takes every
  // hex digit that follows: "\x01F11" would read the key's name as part of the number.
  EXPECT_EQ(FieldHintKeys(1, true),
            "\x01"
            "F11\x02-Detail \x01"
            "F6\x02-Intras ");
  EXPECT_EQ(FieldHintKeys(22, false),
            "\x01"
            "F10\x02-Kurz \x01"
            "F11\x02-Detail ");
  EXPECT_EQ(KamenickyToUtf8(FieldHintKeys(90, false)),
            "\x01"
            "F8\x02-Zruš \x01"
            "F9\x02-Konec \x01"
            "F11\x02-Detail ");
  EXPECT_EQ(FieldHintKeys(37, true), "");
  // F6 is offered in the year the firm entered the EU, not by the month, and
  // in any year while the user record's switch is on.
  const common::TPeriodSettings kept = common::PeriodSettings;
  common::PeriodSettings.euEntryDate = test::D(1, 5, 2004);
  const struct {
    const char* period;
    bool on, shown;
  } kHints[] = {{"03-04", false, true},  {"13-04", false, true}, {"13-05", false, false},
                {"01-05", false, false}, {"01-05", true, true},  {"13-24", true, true}};
  for (const auto& h : kHints) {
    // The period is month and year, and the month may be 13. "03-04" is shown although March
    // precedes the entry in May 2004, and "13-05" is not, because only the year 04 matches.
    common::PeriodSettings.ucetniObdobi = h.period;
    common::PeriodSettings.euEntryYearSwitch = h.on;
    EXPECT_EQ(IntrastatKeyHint(), h.shown) << h.period << (h.on ? " with the switch" : "");
  }
  common::PeriodSettings = kept;
  EXPECT_EQ(KamenickyToUtf8(FieldHintDescription(11)), "Číslo faktury pro saldokonto");
  EXPECT_EQ(KamenickyToUtf8(FieldHintDescription(112)), "Doplňující text");
  EXPECT_EQ(FieldHintDescription(98), "");
}

TEST_F(TDocumentEntryTest, CustomerTakeoverIntoTheHeader) {
  auto& ins = shell::InstallationRecord();
  ins.PocetDniSplatnostiFakt = 14;
  partners::TCustomerRecord c{};
  c.NazOdbe1 = "Alfa s.r.o.";
  c.Adresa1 = "Dlouha 5";
  c.IcoOdber = "12345678";
  c.SmlSplat = 0.0;
  c.FormaUhr = 2;
  c.KodMeny = "   ";
  c.DpOdb = "12";
  c.Pole[0] = "volno";
  TTradeDocumentHeader h{};
  h.CISLODBE = "1";
  h.DENODESL = test::D(1, 3, 2005);
  h.DENSPLAT = test::D(15, 3, 2005);
  h.KODMENY = "CZK";
  // The customer's second free field is empty, so the header's own text must stay, while the
  // filled first one is copied.
  h.POLE2 = "zustava";
  TakeCustomerIntoHeader(h, c, nullptr, false);
  EXPECT_EQ(h.CISLODBE.str(), "     1");
  EXPECT_EQ(h.NAZODBE1.str(), "Alfa s.r.o.");
  EXPECT_EQ(h.ADRESA1.str(), "Dlouha 5");
  EXPECT_EQ(h.ICOODBER.str(), "12345678");
  EXPECT_EQ(h.FORMAUHR, 2);
  EXPECT_EQ(h.KODMENY.str(), "CZK");  // a blank currency of the customer leaves it
  EXPECT_EQ(h.DRUHPOHYBU.str(), "12");
  EXPECT_EQ(h.POLE1.str(), "volno");
  EXPECT_EQ(h.POLE2.str(), "zustava");
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(15, 3, 2005));  // contractual days 0 change nothing
  EXPECT_EQ(h.ZEME_KOD.str(), "0 ");
  // The contractual days are cut to whole days, not rounded: 21.7 gives 21, and 1 March + 21 days
  // = 22 March.
  c.SmlSplat = 21.7;
  TakeCustomerIntoHeader(h, c, nullptr, false);
  EXPECT_EQ(int32_t(h.SMLUVSPLAT), 21);
  EXPECT_EQ(int32_t(h.DENSPLAT), test::D(22, 3, 2005));
  // A customer without a kind or store of its own stores them as "0": the
  // document keeps the kind and the store it had (the default issue kind).
  c.DpOdb = "";
  c.SkladOdb = "";
  partners::NormalizeCustomerRecord(c);
  h.DRUHPOHYBU = "50";
  h.SKLADPREVO = "    0";
  TakeCustomerIntoHeader(h, c, nullptr, false);
  EXPECT_EQ(h.DRUHPOHYBU.str(), "50");
  EXPECT_EQ(h.SKLADPREVO.str(), "    0");
}

TEST_F(TDocumentEntryTest, TheFieldDescriptionTakesItsColourWithoutShowingTheColourByte) {
  ShowFieldHint(9);
  // Reads the whole bottom row, so a colour byte would be found wherever it was drawn, not only in
  // front of the text.
  const std::string row = platform::ReadScreenText(1, platform::ScreenRows(), platform::ScreenColumns());
  EXPECT_EQ(row.find('\x03'), std::string::npos);
  // The description has 18 characters, one byte each in the screen code page. The UTF-8 form would
  // be longer because of its accented letters.
  EXPECT_EQ(row.substr(0, 18), common::ScreenCodePage("Číslo účtu u banky"_kam));
  ShowFieldHint(37);  // a tag without a hint: the row is blanked
  EXPECT_EQ(platform::ReadScreenText(1, platform::ScreenRows(), 18), std::string(18, ' '));
}

TEST_F(TDocumentEntryTest, TheStockChecksOfTheMovementKind) {
  codelists::TMovementKindRecord transfer{};
  transfer.CisDrPoh = "31";
  transfer.NazDrPoh = "Prevod";
  transfer.TypPohybu = 1;
  codelists::MovementKindFlag(transfer, codelists::mkRNSklad) = 1;
  TTradeDocumentHeader h{};
  h.DRUHPOHYBU = "31";
  // No target store: blanks, the header as its normaliser leaves an empty
  // one ("    0"), and the "    0" the kind field sets for a kind that is
  // not a transfer, kept when a transfer kind is typed over it.
  TTradeDocumentHeader normalised = h;
  NormalizeTradeDocumentHeader(normalised);
  for (const std::string& target : {std::string("     "), normalised.SKLADPREVO.str(), std::string("    0")}) {
    h.SKLADPREVO = target;
    // The stock checks return the message to show, or an empty text when the document may go on.
    // The caller decides by emptiness, so a check that passes must return no text at all.
    EXPECT_EQ(PlainMessageText(TransferTargetMissing(h, transfer)),
              "DP [31]-Prevod\nCílový sklad převodu nesmí být nulový.")
        << "[" << target << "]";
  }
  h.SKLADPREVO = "    7";
  EXPECT_EQ(TransferTargetMissing(h, transfer), "");
  // The kind limits its target stores.
  transfer.HPrevod = 1;
  transfer.Sklady = "1..5,9";
  EXPECT_EQ(PlainMessageText(TransferTargetRefused(h, transfer)),
            "Cílový sklad není pro tento pohyb povolen\nPřevod povolen na sklady : [1..5,9]");
  h.SKLADPREVO = "    9";
  EXPECT_EQ(TransferTargetRefused(h, transfer), "");
  // The definition's allowed kinds.
  EXPECT_EQ(MovementKindNotAllowed(h, "1..40"), "");
  EXPECT_EQ(PlainMessageText(MovementKindNotAllowed(h, "1..3,611")),
            "Zakázaný druh pohybu : 31\nDruh pohybu musí být v rozsahu : [1..3,611]");
  // A list of blanks sets no limit, so any kind passes.
  EXPECT_EQ(MovementKindNotAllowed(h, "  "), "");
  // The header's kind must be an issue.
  EXPECT_EQ(PlainMessageText(MovementKindNotAnIssue(transfer)),
            "[31]-Prevod\nPožadovaný typ pohybu: <Výdej>\nPoužitý typ pohybu   : <Příjem>\nVyberte jiný druh pohybu.");
  transfer.TypPohybu = 2;
  EXPECT_EQ(MovementKindNotAnIssue(transfer), "");
}

// ---- the entry of a document ----

class TDocumentEntryPathTest : public TDocumentEntryTest {
 protected:
  // The forms folder is created before the definition is written into it, and the customer is
  // stored before any key is played. The current header then stands for a new invoice with number
  // 1 in March 2005, which the tests enter and save.
  void SetUp() override {
    TDocumentEntryTest::SetUp();
    std::filesystem::create_directories(shell::NativePath(shell::GetFormsFolder()));
    std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary)
        << "Faktura\r\n"
           "\xC9\xCD Faktura @CISFA \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
           "\xBA Odberatel @CODBE  @NAZEVOD1                  \xBA\r\n"
           "\xBA Kontakt @KONTAKT                             \xBA\r\n";
    OpenPair();
    partners::OpenCustomerFile();
    partners::TCustomerRecord r{};
    r.CislOdbe = "1";
    r.NazOdbe1 = "Alfa s.r.o.";
    r.IcoOdber = "12345678";
    r.SuAuOdbe = "311000";
    partners::NormalizeCustomerRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<const uint8_t*>(&r)));
    TTradeDocumentHeader& h = TradeStoreImages().Current;
    h = TTradeDocumentHeader{};
    h.CISLOFA = "1";
    h.OBDOBI = "03-05";
    h.DENODESL = test::D(1, 3, 2005);
    h.KODMENY = "CZK";
  }
  // The customer file is closed first, while the working folder and the rest of the base fixture
  // still stand.
  void TearDown() override {
    partners::CloseCustomerFile();
    TDocumentEntryTest::TearDown();
  }
  // The ban is written as an update of the stored record: the key is normalised to its stored
  // form, the full record and its number are read, and both the old and the changed image are
  // passed on. An ASSERT here ends only this helper, not the test that calls it.
  void BanCustomer() {
    partners::TCustomerRecord r{};
    r.CislOdbe = "1";
    partners::NormalizeCustomerRecord(r);
    recfile::TRecordFile* f = partners::CustomerFile().File;
    int32_t number = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&r), number));
    partners::TCustomerRecord banned = r;
    banned.StopObch = 1;
    ASSERT_TRUE(recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&r), reinterpret_cast<uint8_t*>(&banned), number));
  }
  int32_t StoredInvoices() { return recfile::UsedRecordCount(CurrentTradeFiles().Header); }
};

TEST_F(TDocumentEntryPathTest, ThePaintedDefinitionWithItsFieldsOverTheMarkers) {
  ASSERT_TRUE(PrepareTradeDocumentScreen(TradeScreenDefinitionPath(0)));
  ui::DrawEntryScreen(*TradeEntryState().Screen);
  // Row 1 of the definition on screen row 2; the marker lies under its field.
  EXPECT_EQ(Row(2).rfind("╔═ Faktura ", 0), 0u) << Row(2);
  EXPECT_EQ(Row(2).find("@"), std::string::npos);
  // The marker's @ is in column 12 of the definition row, after the frame, the blanks and the word
  // Faktura, and the field with the number 1 is drawn over it.
  EXPECT_NE(Row(2).find("Faktura 1 "), std::string::npos);  // the field at column 12
  EXPECT_EQ(Row(3).rfind("║ Odberatel ", 0), 0u) << Row(3);
  EXPECT_EQ(Row(3).find("CODBE"), std::string::npos);
  // The hint of the invoice number: its keys above the bottom row, its
  // description on it.
  ui::TEntryScreen& s = *TradeEntryState().Screen;
  // The editor does not run in this test, so the current field is set by hand; the hint is chosen
  // from it.
  s.current = ui::FieldByNumber(s, 0);
  TradeDocumentPreEdit(s);
  EXPECT_NE(Row(24).find("F2-Ulož F4-Text F11-Detail"), std::string::npos) << Row(24);
  EXPECT_NE(Row(25).find("Číslo faktury pro saldokonto"), std::string::npos) << Row(25);
  // The totals line over the bottom row of the window: 83 columns, so an
  // 80-column screen cuts its closing corner.
  ShowDocumentTotals();
  EXPECT_EQ(Row(23), "╚══════ Hodnota            0.00 ══ DPH            0.00 ══ Celkem            0.00");
}

TEST_F(TDocumentEntryPathTest, ACustomerTakenOverAndTheNewInvoiceStoredWithF2) {
  Keys().Key(kKeyTab).Key('1').Key(kKeyTab).Key(KeyF(2));
  // The first Tab leaves the invoice number, 1 and Tab take the customer over, and F2 saves from
  // the next field. True is returned only because the invoice was stored.
  EXPECT_TRUE(EnterTradeDocument(0, true));
  ASSERT_EQ(StoredInvoices(), 1);
  TTradeDocumentHeader stored{};
  int32_t number = 0;
  std::string key;
  // The position of key 1 is cleared first, so the following read starts at its beginning and
  // finds the only invoice.
  recfile::ClearKeyPosition(CurrentTradeFiles().Header, 1);
  ASSERT_TRUE(recfile::ReadNextByKey(CurrentTradeFiles().Header, HeaderBytes(stored), 1, number, key));
  EXPECT_EQ(stored.CISLOFA.str(), "         1");
  EXPECT_EQ(stored.CISLODBE.str(), "     1");
  EXPECT_EQ(common::TrimText(stored.NAZODBE1.view()), "Alfa s.r.o.");
  EXPECT_EQ(stored.ICOODBER.str(), "12345678");
  EXPECT_EQ(stored.SUAUODBE.str(), "311000");
  // Derived while their variables are not on the screen.
  EXPECT_EQ(stored.VARSYMB.str(), "         1");
  EXPECT_EQ(int32_t(stored.DENPOVIN), test::D(1, 3, 2005));
}

TEST_F(TDocumentEntryPathTest, ANameTypedIntoTheCustomerFieldIsStoredWhole) {
  // No customer number: the name is typed into its own field.
  Keys().Key(kKeyTab).Key(kKeyTab).Type("Odberatel Alfa s.r.o.").Key(kKeyTab).Key(KeyF(2));
  // Two Tabs pass over the empty customer number. An empty number must neither stop the cursor nor
  // overwrite the name typed after it.
  EXPECT_TRUE(EnterTradeDocument(0, true));
  ASSERT_EQ(StoredInvoices(), 1);
  TTradeDocumentHeader stored{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(CurrentTradeFiles().Header, 1);
  ASSERT_TRUE(recfile::ReadNextByKey(CurrentTradeFiles().Header, HeaderBytes(stored), 1, number, key));
  EXPECT_EQ(common::TrimText(stored.NAZODBE1.view()), "Odberatel Alfa s.r.o.");
}

TEST_F(TDocumentEntryPathTest, ACustomerUnderATradeBanKeepsTheNewInvoiceOpen) {
  BanCustomer();
  // The takeover warns and stays; F2 is refused again; Esc leaves unsaved.
  Keys().Key(kKeyTab).Key('1').Key(kKeyTab).Key(KeyF(2)).Key(kKeyEsc);
  EXPECT_FALSE(EnterTradeDocument(0, true));
  EXPECT_EQ(StoredInvoices(), 0);
  // At least one warning comes from the takeover and one from the refused F2; each of them must
  // speak of the ban, so an unrelated warning would fail the test too.
  ASSERT_GE(warnings.size(), 2u);
  for (const std::string& w : warnings) EXPECT_NE(w.find("Zákaz obchodování"), std::string::npos) << w;
}

TEST_F(TDocumentEntryTest, TheDefaultDefinitionFitsEightyColumnsWithoutOverlaps) {
  const std::vector<std::string> written = WriteDefaultTradeScreenDefinitions(dir.path());
  EXPECT_EQ(written.size(), 8u);
  // The result lists the files written by this call, so it is empty when all eight already exist.
  EXPECT_TRUE(WriteDefaultTradeScreenDefinitions(dir.path()).empty());  // nothing is overwritten
  int rowsPlusOne = 0;
  ASSERT_TRUE(ReadScreenDefinition(dir.path() + "/SCR_DODL.F01", rowsPlusOne));
  for (int r = 1; r <= TradeScreenDefinition().RowCount; ++r) {
    SCOPED_TRACE(r);
    const std::string row = DefRow(r);
    // DefRow is padded to 80 characters, so a row painted too short would end in a blank here.
    EXPECT_NE(row.back(), ' ');  // every painted row is 80 characters wide
  }
  // Without stock records the line holds CPOL, D%, TEXTFA, MNOZS, MJ, CENA
  // and CELK; with them and the stores open also the store and the stock
  // item, so a line can name a stock item.
  for (const bool stock : {false, true}) {
    SCOPED_TRACE(stock);
    StockItemNumberSettings().StockKept = stock;
    if (stock) codelists::OpenWarehouses();
    ASSERT_TRUE(PrepareTradeDocumentScreen(dir.path() + "/SCR_FAKT.F01"));
    const TTradeEntryState& st = TradeEntryState();
    EXPECT_EQ(st.FieldsPerLine, stock ? 9 : 7);
    EXPECT_EQ(st.Map.Field[tvSklad] != kNotOnScreen, stock);
    EXPECT_EQ(st.Map.Field[tvSklPol] != kNotOnScreen, stock);
    EXPECT_EQ(st.FirstLineRow, 9);
    EXPECT_EQ(st.LinesOnScreen, 99);
    // Fields lie inside the frame and never cover one another.
    std::map<int, std::vector<std::pair<int, int>>> spans;
    for (ui::TEntryField* f = st.Screen->first; f != nullptr; f = f->next) {
      // The span of a field begins at its prompt if it has one; otherwise a line number such as
      // "01. " could cover its neighbour unnoticed.
      const int from = f->prompt.empty() ? f->fieldColumn : f->promptColumn;
      const int to = f->fieldColumn + f->width - 1;
      // Columns 1 and 80 belong to the frame, which leaves 2 to 79 for the fields.
      EXPECT_GE(from, 2) << f->number;
      EXPECT_LE(to, 79) << f->number << " tag " << f->tag;
      // A field is compared with those already placed in its row and added only afterwards, so
      // each pair is tested once and no field is compared with itself.
      for (const auto& [a, b] : spans[f->fieldRow]) EXPECT_TRUE(to < a || from > b) << f->number << " tag " << f->tag;
      spans[f->fieldRow].push_back({from, to});
    }
    // Released inside the loop, so the second pass builds the screen anew with stock records on
    // and finds the two additional fields.
    FreeTradeDocumentScreen();
  }
  codelists::CloseWarehouses();
}

TEST_F(TDocumentEntryPathTest, TheDueDateFollowsTheIssueDate) {
  shell::InstallationRecord().PocetDniSplatnostiFakt = 14;
  // Replaces the definition written by SetUp, which has no field for either date.
  std::ofstream(shell::NativePath(TradeScreenDefinitionPath(0)), std::ios::binary)
      << "Faktura\r\n@CISFA     @CODBE   @DATVYSTA   @DATSPLAT   @KONTAKT\r\n";
  TTradeDocumentHeader& h = TradeStoreImages().Current;
  // The header starts with another issue date, so typing 1 March is a real change; an unchanged
  // date would leave the due date as it was.
  h.DENODESL = test::D(28, 2, 2005);
  // Customer 1 (contractual days 0), issued 01.03.2005: due 14 days later.
  // The cursor goes by the order of the variables (CISFA, CODBE, KONTAKT,
  // DATVYSTA, DATSPLAT); a full date moves on by itself.
  Keys().Key(kKeyTab).Key('1').Key(kKeyTab).Key(kKeyTab).Type("01032005").Key(KeyF(2));
  ASSERT_TRUE(EnterTradeDocument(0, true));
  TTradeDocumentHeader stored{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(CurrentTradeFiles().Header, 1);
  ASSERT_TRUE(recfile::ReadNextByKey(CurrentTradeFiles().Header, HeaderBytes(stored), 1, number, key));
  EXPECT_EQ(int32_t(stored.DENODESL), test::D(1, 3, 2005));
  EXPECT_EQ(int32_t(stored.DENSPLAT), test::D(15, 3, 2005));
}

}  // namespace
}  // namespace orb::trade
