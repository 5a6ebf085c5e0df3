// Statement forms checked with the account-set services of the code lists:
// a whole form file, the protocol it writes, the directive errors, cell
// addresses and the account items of statement cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/screens/set_fields.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_methods.h"
#include "statement_fixture.h"

namespace orb::print {
namespace {

// Each test writes a small form into the fixture's folder, runs CheckStatementForm over it, and
// compares the global StatementState, StatementBody and the written protocol with fixed values; a
// few call the services below it directly. Forms start from Base, mostly with one line added by
// FormWith, so that an expected error has a single cause. The protocol opens with three heading
// lines, so the first message is read at index 3. The state outlives a check, so a test that
// checks several forms calls ResetStatementState between them.
class StatementFormTest : public testing::TStatementFolderTest {
 protected:
  // The form with one extra header line before @ZACATEK.
  std::vector<std::string> FormWith(const std::string& extra) {
    std::vector<std::string> lines = Base();
    lines.insert(lines.begin() + 9, extra);
    return lines;
  }
  // The order of these lines is part of the tests: they replace lines[7] (the account filter) and
  // lines[8] (the B12 formula) by index and expect the form line numbers in the protocol. A line
  // added or moved here shifts all of these.
  static std::vector<std::string> Base() {
    return {
        "VYKAZ TEST Rozvaha",            // 1
        "@VYK",                          // 2
        "; columns",                     // 3
        "A|###,###|ZuMD/1000|V|S|OBD1",  // 4
        "B|###,###||V|M",                // 5
        "C|###,###||S|S",                // 6
        "@POPIS 2",                      // 7
        "@FILTR_UCET = 0..999999",       // 8
        "~B12=A12+C12",                  // 9
        "@ZACATEK",                      // 10
        "Rozvaha     @A    @B    @C   @RADEK 1..3",
        "Účty        @A    @B         @UCET #A 311..315 #B -391",
        "Tabulka     @A    @B    @C   @TAB",
        "Celkem      @B12  @TAB",
        "@KONEC",
    };
  }
};

TEST_F(StatementFormTest, FixtureChecksCleanAndIsFoundInAnyCase) {
  // The file is written in lower case and asked for in upper case, so the check passes on a
  // case-sensitive file system only if the name is looked up without regard to case.
  WriteForm("vykaz_01.frm", Base());
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM")) << ::testing::PrintToString(Protocol());
  const TStatementState& s = StatementState();
  EXPECT_EQ(s.title, "VYKAZ TEST Rozvaha");
  EXPECT_EQ(s.columnCount, 3);
  EXPECT_EQ(s.columns[0].type, 1);
  EXPECT_EQ(s.columns[0].formula, "ZuMD/1000");
  EXPECT_EQ(s.columns[1].slot, 2);
  // Column B names M where column A names S, and gets slot 2 with the period a year back: 03-23
  // against the current 03-24 that the fixture sets.
  EXPECT_EQ(s.columns[1].period, "03-23");
  EXPECT_EQ(s.slotPeriod[1], "03-24");
  EXPECT_EQ(s.slotPeriod[2], "03-23");
  EXPECT_EQ(s.protocolLevel, 2);
  // Cells are indexed [row - 1][column - 1], so [11][1] is B12. Kind 2 is a cell with a formula;
  // an account cell has kind 1, as RangesOfCells shows.
  EXPECT_EQ(s.cells[11][1].kind, 2);
  EXPECT_EQ(s.cells[11][1].text, "A12+C12");
  ASSERT_EQ(s.body.size(), 4u);
  // A body line has fixed length, and the @ words are gone from it once their fields are built.
  // Its last place can hold a mark: BodyLinesGiveRowsAndKinds finds 254 there after @EXP.
  EXPECT_EQ(s.body[0].size(), 81u);
  EXPECT_EQ(s.body[0].find('@'), std::string::npos);
  EXPECT_EQ(shown_, 0);
  // A form without errors must leave no protocol file behind, not even one holding just the
  // heading.
  EXPECT_FALSE(std::filesystem::exists(folder_ + ProtocolName()));
}

TEST_F(StatementFormTest, LineErrorWritesTheExactProtocol) {
  // 4 is the first value above the range 0..3. The mark goes under the value itself: 12 characters
  // of the label "Hodnota   : " and 7 of "@POPIS " give 19 blanks before the dash.
  WriteForm("VYKAZ_01.FRM", FormWith("@POPIS 4"));
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  std::vector<std::string> expected = {
      "Formulář : VYKAZ TEST Rozvaha",
      "Soubor   : " + folder_ + "VYKAZ_01.FRM",
      std::string(80, '-'),
      "Chyba [!] : Hodnota mimo rozsah <0..3>.",
      "Řádek     : 10",
      "Hodnota   : @POPIS 4",
      std::string(12 + 7, ' ') + "-",
      "",
  };
  EXPECT_EQ(Protocol(), expected);
  EXPECT_EQ(shown_, 1);
}

TEST_F(StatementFormTest, CellErrorNamesTheCell) {
  StatementProtocol() = TStatementProtocol();
  // Sets the protocol's heading by hand, since no form is checked here and ReportCellError is
  // called directly.
  ResetStatementProtocol(skVykazy, "T", "F.FRM");
  ReportCellError(1, "A1/0", 12, 2);
  std::vector<std::string> p = Protocol();
  // Three heading lines, then message, cell, value and a closing blank line. A cell error has no
  // mark line, so it is one line shorter than the eight of a form line error. Row 12 and column 2
  // are written as B12.
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[4], "Buňka     : B12");
  EXPECT_EQ(p[5], "Hodnota   : A1/0");
  EXPECT_EQ(StatementProtocol().level, 2);
}

// A bad word in a cell formula of the form is marked under the word in its
// line, and the line is the first error of the form.
TEST_F(StatementFormTest, FormulaErrorIsMarkedInTheFormLine) {
  std::vector<std::string> lines = Base();
  lines[8] = "~B12=A12+XYZ";
  WriteForm("VYKAZ_01.FRM", lines);
  // The first errors are kept in a global map by form name, and the fixture does not clear it.
  // Clearing before and after keeps other tests' entries out of this one and this one's out of
  // theirs.
  StatementFirstErrors().clear();
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  const std::vector<std::string> p = Protocol();
  ASSERT_GE(p.size(), 8u) << ::testing::PrintToString(p);
  EXPECT_EQ(p[3], "Chyba [!] : Neznámý identifikátor");
  EXPECT_EQ(p[4], "Řádek     : 9");
  EXPECT_EQ(p[5], "Hodnota   : ~B12=A12+XYZ");
  // XYZ starts at the tenth character of the line, which gives column 10 below. In the protocol
  // the 12 characters of the label come first, so 12 + 9 = 21 blanks precede three dashes, one for
  // each letter of the word.
  EXPECT_EQ(p[6], std::string(21, ' ') + "---");
  ASSERT_EQ(StatementFirstErrors().count("VYKAZ_01.FRM"), 1u);
  EXPECT_EQ(StatementFirstErrors()["VYKAZ_01.FRM"].line, 9);
  EXPECT_EQ(StatementFirstErrors()["VYKAZ_01.FRM"].column, 10);
  StatementFirstErrors().clear();
}

// Each directive's message for a bad value.
// A link planted at the protocol's name, also one leading nowhere, is never
// written through: the protocol's file error is reported instead.
TEST_F(StatementFormTest, ALinkAtTheProtocolsNameIsLeftUntouched) {
  const std::string victim = folder_ + "victim", nowhere = folder_ + "nowhere";
  std::ofstream(victim, std::ios::binary) << "someone else's";
  for (const std::string& target : {victim, nowhere}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, folder_ + ProtocolName());
    // A fresh protocol object for each target, so that the second round has to open the file again
    // instead of going on with the state of the first.
    StatementProtocol() = TStatementProtocol();
    ResetStatementProtocol(skVykazy, "T", "F.FRM");
    // Cleared after the reset and before the report, so a noted error can only come from the
    // attempt to write the cell error.
    fileErrors_.clear();
    ReportCellError(1, "A1/0", 12, 2);
    EXPECT_FALSE(fileErrors_.empty());
    // is_symlink looks at the link itself, so it also holds for the link that leads nowhere. The
    // remove below likewise takes away the link and not its target, which frees the name for the
    // next round.
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ + ProtocolName()));
    std::filesystem::remove(folder_ + ProtocolName());
  }
  EXPECT_EQ(ReadLines("victim"), std::vector<std::string>{"someone else's"});
  // Writing through the dangling link would have created this file, so its absence shows that the
  // link was not followed.
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  StatementProtocol() = TStatementProtocol();
}

// Most numeric cases take the value just outside the range, such as 16 for 1..15 or 79 for
// 80..250, so a limit moved by one is noticed. @SIRKA_OKNA 20 fails for its order alone: the
// window height must be given before the width.
TEST_F(StatementFormTest, DirectiveErrors) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"@POPIS 4", "Hodnota mimo rozsah <0..3>."},
      {"@MAX_SLOUPEC 16", "@MAX_SLOUPEC je mimo rozsah <1..15>."},
      {"@MAX_RADEK 251", "@MAX_RADEK je mimo rozsah <1..250>."},
      {"@SLOUPEC_TISKU 79", "Číslo sloupce mimo rozsah <80..250>."},
      {"@CISLO_SOUBORU 18", "Číslo MS mimo rozsah <2..17>."},
      {"@KLC_DELKA 9", "Délka textu je mimo rozsah <10..78>."},
      {"@UROVEN_CHYBA x", "Číslo mimo rozsah."},
      {"@UROVEN_POZOR = y", "Číslo mimo rozsah."},
      {"@VYSKA_OKNA 2", "@VYSKA_OKNA je mimo rozsah <3..250>."},
      {"@SIRKA_OKNA 20", "Nejprve musíte definovat výšku okna: @VYSKA_OKNA"},
      {"@SOUBOR_HLAVA HLAVA.TXT", "Soubor HLAVA.TXT nebyl nalezen."},
      {"@METODY TOOLONGNAME.TXT", "Chyba v názvu souboru"},
      {"@METODY NEVER.MET", "Soubor nenalezen"},
      {"@FILTR_UCET 3x1", "Neplatný výraz"},
      {"@PORADI_SOUCTU 1,x", "Chyba v zadání výrazu"},
      {"@NEZNAMY 1", "Neznámý identifikátor..."},
      {"@UPOZORNENI Viz %CHYBI.TXT", "Soubor nenalezen."},
  };
  // Takes the place of the fixture's warning hook here, as some cases name missing files and only
  // the protocol matters.
  THookScope quiet(WarningHook, [](std::string_view) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStatementState(skVykazy);
    WriteForm("VYKAZ_01.FRM", FormWith(c.line));
    EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
    std::vector<std::string> p = Protocol();
    ASSERT_GE(p.size(), 4u);
    // Index 3 holds this case's message in every round, which also shows that each check starts
    // the protocol anew instead of adding to the last one.
    EXPECT_EQ(p[3], std::string("Chyba [!] : ") + c.message);
  }
}

// The boxes of a field line with too few fields and of a missing methods
// file carry their headings.
TEST_F(StatementFormTest, WarningBoxesOfTheHeaderCarryTheirHeadings) {
  std::vector<std::string> warnings;
  // This hook stands in for the fixture's NoteWarning, so the file error lands in warnings and not
  // in fileErrors_. The text arrives in the Kamenický code and is converted before it is compared.
  THookScope record(WarningHook, [&](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
  std::vector<std::string> lines = FormWith("@EXPORT VYKAZ.DBF");
  // The field line has to follow its @EXPORT line directly. With the insertions at 10 and 11 the
  // header ends @EXPORT, #POLE, @METODY, @ZACATEK, which also fixes the order of the two warnings.
  lines.insert(lines.begin() + 10, "#POLE,C,10,0");
  lines.insert(lines.begin() + 11, "@METODY NEVER.MET");
  WriteForm("VYKAZ_01.FRM", lines);
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Export DBF: Chyba v definici pole.");
  EXPECT_EQ(warnings[1].rfind("Soubor nenalezen: Adresář : ", 0), 0u) << warnings[1];
  EXPECT_NE(warnings[1].find("Soubor  : NEVER.MET~"), std::string::npos) << warnings[1];
  // The faulty field line must not leave a half-filled field in the export definition.
  EXPECT_TRUE(StatementState().dbfFields.empty());
}

// Unlike the number 18, which DirectiveErrors expects to be refused, a word here is no error: the
// check passes and the level stays 1.
TEST_F(StatementFormTest, WordForLedgerLevelIsIgnored) {
  WriteForm("VYKAZ_01.FRM", FormWith("@CISLO_SOUBORU deset"));
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM"));
  EXPECT_EQ(StatementState().ledgerLevel, 1);
}

// A250 is the last good row and A251 the first bad one. P would be the sixteenth column, while
// @MAX_SLOUPEC allows at most 15, and "~A=1" has no row at all.
TEST_F(StatementFormTest, RowsOutsideOneTo250AreErrors) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {{"~A0=1", false},  {"~A251=1", false}, {"~A1250=1", false},
               {"~A250=1", true}, {"~P1=1", false},   {"~A=1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStatementState(skVykazy);
    WriteForm("VYKAZ_01.FRM", FormWith(c.line));
    EXPECT_EQ(CheckStatementForm("VYKAZ_01.FRM"), c.ok);
    // Never read as row 125.
    EXPECT_TRUE(StatementState().cells[124][0].text.empty());
  }
}

TEST_F(StatementFormTest, RangesOfCells) {
  WriteForm("VYKAZ_01.FRM", FormWith("~C20..C24=A20+B20"));
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM"));
  // The formula is given for the first row and moves with the range: C24 is four rows below C20,
  // so A20+B20 becomes A24+B24.
  EXPECT_EQ(StatementState().cells[23][2].text, "A24+B24");
  EXPECT_FALSE(StatementState().definitionsEditable);

  ResetStatementState(skVykazy);
  WriteForm("VYKAZ_01.FRM", FormWith("~A30..B30=$ 311"));
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM"));
  // An account item is not shifted as a formula is: both cells of the range get the same "$ 311",
  // and their kind is 1.
  EXPECT_EQ(StatementState().cells[29][0].text, "$ 311");
  EXPECT_EQ(StatementState().cells[29][1].kind, 1);

  // Refused are a range running backwards, one that changes both column and row, and one whose
  // expression holds a ~ reference to another cell.
  for (const char* bad : {"~A5..A1=1", "~A1..B2=1", "~A1..A5=B1~A1"}) {
    SCOPED_TRACE(bad);
    ResetStatementState(skVykazy);
    WriteForm("VYKAZ_01.FRM", FormWith(bad));
    EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  }
}

TEST_F(StatementFormTest, SecondDefinitionKeepsTheFirst) {
  // The added line comes after the Base line that defines B12. The later definition is refused,
  // the earlier text stays in the cell, and the message quotes it.
  WriteForm("VYKAZ_01.FRM", FormWith("~B12=7"));
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  EXPECT_EQ(StatementState().cells[11][1].text, "A12+C12");
  EXPECT_EQ(Protocol()[3], "Chyba [!] : Buňka B12 je již naplněna výrazem : ~B12=A12+C12.");
}

TEST_F(StatementFormTest, AccountCellOutsideFilterAndOnPlainColumn) {
  // Column C is of type S, while A and B are of type V; only the latter may hold account items, so
  // the item is refused although 311 lies within the filter.
  WriteForm("VYKAZ_01.FRM", FormWith("~C1=$ 311"));
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  EXPECT_EQ(Protocol()[3], "Chyba [!] : Odkaz na sloupec, který není VykazPčen pro načítání dat z MS");

  ResetStatementState(skVykazy);
  // The mask is tested by its highest account: ? counts as 9 and the missing digits are filled
  // with 9, so 5?1 gives 591999, above the upper limit 499999.
  std::vector<std::string> lines = FormWith("~A1=$ 5?1");
  lines[7] = "@FILTR_UCET 0..499999";
  WriteForm("VYKAZ_01.FRM", lines);
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  EXPECT_EQ(Protocol()[3], "Chyba [!] : Účet 591999 mimo rozsah @FILTR_UCET=0..499999");

  // An empty filter admits no account.
  ResetStatementState(skVykazy);
  lines = FormWith("~A1=$ 311");
  lines[7] = "@FILTR_UCET";
  WriteForm("VYKAZ_01.FRM", lines);
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
}

TEST_F(StatementFormTest, IncludeSwitchesFileAndPathsAreRefused) {
  // The check goes over to the included file and does not come back: the body has this file's
  // single line instead of the four of Base, and the level is 1 from its @POPIS. A bad @POPIS 9
  // after the #INCLUDE therefore does no harm.
  WriteForm("PART2.FRM", {"included title", "@POPIS 1", "@ZACATEK", "x @A @TAB", "@KONEC"});
  std::vector<std::string> lines = FormWith("#INCLUDE=part2.frm");
  lines.insert(lines.begin() + 10, "@POPIS 9");  // never read
  WriteForm("VYKAZ_01.FRM", lines);
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM"));
  EXPECT_EQ(StatementState().protocolLevel, 1);
  EXPECT_EQ(StatementState().body.size(), 1u);

  ResetStatementState(skVykazy);
  WriteForm("VYKAZ_01.FRM", FormWith("#INCLUDE=../PART2.FRM"));
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  // Exactly one error, so the plain include above noted none and the name with a path noted one.
  EXPECT_EQ(fileErrors_.size(), 1u);
}

TEST_F(StatementFormTest, ColumnWithoutSlot) {
  // Column D is of type V like A, but its last field yields no period. The message then names the
  // column in the value line instead of quoting the form line.
  WriteForm("VYKAZ_01.FRM", FormWith("D|###,###|ZuMD/1000|V|O-1"));
  EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
  std::vector<std::string> p = Protocol();
  EXPECT_EQ(p[3], "Chyba [!] : Chybí přiřazení období");
  EXPECT_EQ(p[5], "Hodnota   : Sloupec : D");
}

// An account matches by its leading digits. 315999 still belongs to 311..315 because the upper end
// covers all accounts beginning with 315, and 316000 is the first one outside. In 3?1 only the
// middle digit is free, so 312000 fails on the third. A leading minus does not affect the match.
TEST_F(StatementFormTest, AccountItemsWithTheCodeListsMatcher) {
  struct Case {
    const char* account;
    const char* item;
    bool match;
  } cases[] = {{"343105", "343", true},      {"312000", "3?1", false},     {"301000", "3?1", true},
               {"311000", "311..315", true}, {"315999", "311..315", true}, {"316000", "311..315", false},
               {"391000", "-391", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.item);
    std::vector<TActivePassiveItem> block{{c.item, 0, 0, false}};
    EXPECT_EQ(AddToActivePassiveBlock(block, c.account, 1.0), c.match);
  }
  // 343P counts the credit balance, 343A the debit balance, each only when
  // above zero; plain items count when not zero, "-" items subtract.
  std::vector<TActivePassiveItem> block;
  int count = 0;
  ASSERT_TRUE(BuildActivePassiveBlock("$ 343P, 343A, 311, -391", block, count));
  // The leading "$" and the blanks are not items. Kind 2 stands for the P suffix and kind 1 for A.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(block[0].kind, 2);
  EXPECT_EQ(block[1].kind, 1);
  EXPECT_TRUE(block[3].subtract);
  block[0].amount = 50;   // credit balance of the 343 accounts
  block[1].amount = -50;  // their debit balance: not counted
  block[2].amount = -7;
  block[3].amount = 4;
  // 343P adds 50, 343A is left out as -50 is not above zero, 311 adds -7 as it stands, and -391
  // takes off 4, which makes 39.
  EXPECT_DOUBLE_EQ(ResolveActivePassiveBlock(block), 50 - 7 - 4);
  std::string many;
  // 41 items are too many for a block, yet count still reports them all. The comma after the last
  // one does not count as a further item.
  for (int i = 0; i < 41; ++i) many += "31" + std::to_string(i % 10) + "A,";
  EXPECT_FALSE(BuildActivePassiveBlock(many, block, count));
  EXPECT_EQ(count, 41);
}

}  // namespace
}  // namespace orb::print

namespace orb::print {
namespace {

// Body lines: rows counted by the lines with cell fields, row kinds, and
// the line errors of the field builder.
TEST_F(StatementFormTest, BodyLinesGiveRowsAndKinds) {
  std::vector<std::string> lines = Base();
  // Placed just before @KONEC, these lines follow the four body lines of Base, so "x" is the fifth
  // counted line, "y" the sixth and "z" the seventh. The @EXP line has no cell and is not counted.
  lines.insert(lines.end() - 1, {"x @A @B @TAB", "y @C12 @TAB", "z @A @TAB", "@EXP konec"});
  WriteForm("VYKAZ_01.FRM", lines);
  EXPECT_TRUE(CheckStatementForm("VYKAZ_01.FRM")) << ::testing::PrintToString(Protocol());
  const TStatementState& s = StatementState();
  EXPECT_EQ(s.rows[0].kind, 2);
  EXPECT_EQ(s.rows[0].definition, "1..3");
  EXPECT_EQ(s.rows[1].kind, 1);
  EXPECT_EQ(s.rows[1].definition, "#A 311..315 #B -391");
  EXPECT_EQ(s.rows[2].kind, 3);
  EXPECT_EQ(s.rows[4].kind, 3);  // "x @A @B": both cells row 5
  EXPECT_EQ(s.rows[6].kind, 3);  // after "@C12" on the sixth counted line, a bare "@A" is row 7
  // Only seven lines are counted, but cells such as @C12 name row 12 outright, and the row count
  // has to reach the highest row in use.
  EXPECT_EQ(s.rowCount, 12);
  EXPECT_EQ(static_cast<uint8_t>(s.body.back().back()), 254);  // @EXP marks its line
  // Class 1 is a cell filled from accounts (A2), class 2 a computed one, be it in a sum row (A1)
  // or by its own formula (B12), and class 0 a cell that is typed in (A3).
  EXPECT_EQ(StatementCellClass(2, 1), 1);
  EXPECT_EQ(StatementCellClass(1, 1), 2);
  EXPECT_EQ(StatementCellClass(12, 2), 2);
  EXPECT_EQ(StatementCellClass(3, 1), 0);
  EXPECT_EQ(KeywordNumber("klc_txt"), 39);
  EXPECT_EQ(KeywordNumber("B12"), kCellFieldKeyword);
}

TEST_F(StatementFormTest, BodyLineErrors) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"@RADEK 1", "Chybí definice buňky. Například: @A, @B ..."},
      {"@A", "Chybí definice parametrů. Například : @Ucet , @Radek, @Tab ..."},
      {"@D @TAB", "Sloupec není v záhlaví formuláře definován."},
      {"@Q1 @TAB", "Neznámý idetinfikátor"},
      {"@A0 @TAB", "Číslo řádku je mimo povolený rozsah [1..250]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStatementState(skVykazy);
    std::vector<std::string> lines = Base();
    // Index 10 is right behind @ZACATEK, so the bad line is the first of the body and its message
    // the first in the protocol.
    lines.insert(lines.begin() + 10, c.line);
    WriteForm("VYKAZ_01.FRM", lines);
    EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
    std::vector<std::string> p = Protocol();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[3], std::string("Chyba [!] : ") + c.message);
  }
}

}  // namespace
}  // namespace orb::print

namespace orb::print {
namespace {

TEST_F(StatementFormTest, PostEditFillsForANewKeyAndRecomputes) {
  WriteForm("VYKAZ_01.FRM", Base());
  ASSERT_TRUE(CheckStatementForm("VYKAZ_01.FRM"));
  // The status of an account cell joins the text of its body line, the formula of its column and
  // the column's period. A formula cell shows its own expression instead.
  EXPECT_EQ(KamenickyToUtf8(StatementCellStatus(2, 1)), "A2=Účty #A 311..315 #B -391; ZuMD/1000 [03-24]");
  EXPECT_EQ(StatementCellStatus(12, 2), "B12=A12+C12 [03-23]");
  // Each fill makes its ledger source; a recomputation puts the formula
  // cell B12 (A12 + C12 over an empty ledger) back to 0.
  int fills = 0, recomputes = 0;
  // A fill is counted by the ledger source it asks for, so the hook must hand out a new source at
  // each call.
  THookScope<std::unique_ptr<ILedgerSource>()> ledger(StatementLedgerSourceHook, [&] {
    ++fills;
    return std::make_unique<testing::TEmptyLedger>();
  });
  auto postEdit = [&](bool changed) {
    // 999 is planted so that a recomputation can be seen: it turns B12 back into 0, and without
    // one the 999 stays.
    SetStatementCellValue(StatementCompute().values, 12, 2, 999);
    StatementPostEdit(changed, true);
    if (StatementCellValue(StatementCompute().values, 12, 2) == 0) ++recomputes;
  };
  StatementBody().keyMode = true;
  StatementBody().currentKey = "00012";
  postEdit(true);
  postEdit(true);  // the same key: no second fill
  // With nothing changed there is neither a fill nor a recomputation, so three calls leave one
  // fill and two recomputations.
  postEdit(false);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(recomputes, 2);
  EXPECT_TRUE(StatementBody().modified);
  // A new key at level 3 still recomputes, but does not start a second fill.
  StatementState().ledgerLevel = 3;  // composite keys are not filled per key
  StatementBody().currentKey = "00013";
  postEdit(true);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(recomputes, 3);
}

TEST_F(StatementFormTest, BodyFieldMarksFollowEdit) {
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "@EDIT" : "without @EDIT");
    ResetStatementState(skVykazy);
    std::vector<std::string> lines = FormWith(edit ? "@EDIT" : "; no edit");
    // @OBD5 asks for a period the form does not define, so the check fails on purpose. It stands
    // last, so the fields of the lines before it are already built and can be examined.
    lines.insert(lines.end() - 1, {"@OBDS @OBDM @OBDS @KLC @KLC_TXT @ULOZ", "@OBD5"});
    WriteForm("VYKAZ_01.FRM", lines);
    EXPECT_FALSE(CheckStatementForm("VYKAZ_01.FRM"));
    std::vector<std::string> p = Protocol();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[3], "Chyba [!] : Období není definováno, proměnná : 5");
    // The pointers lead into StatementBody().fields and hold only until the next check rebuilds
    // it, so both containers are made anew in each round.
    std::map<std::string, const TStatementField*> byWord;
    std::vector<const TStatementField*> slotOne;
    for (const TStatementField& f : StatementBody().fields) {
      // The key is the field's word followed by its row: a bare @A in row 1 gives "A1", while @B12
      // has the row in its word already and gives "B1212". Equal keys overwrite each other, which
      // is why the two OBDS fields are gathered in a vector.
      byWord[f.word + (f.row ? std::to_string(f.row) : std::string())] = &f;
      if (f.keyword == 21) slotOne.push_back(&f);
    }
    ASSERT_TRUE(byWord.count("A1") && byWord.count("C3") && byWord.count("B1212") && byWord.count("A3"));
    EXPECT_EQ(byWord["A1"]->readOnly, !edit) << "a sum row's cells";
    EXPECT_EQ(byWord["C3"]->protectedField, !edit) << "an S column's cells";
    EXPECT_EQ(byWord["B1212"]->readOnly, !edit) << "a formula cell";
    EXPECT_FALSE(byWord["A3"]->readOnly || byWord["A3"]->protectedField) << "a typed cell";
    ASSERT_EQ(slotOne.size(), 2u);
    EXPECT_FALSE(slotOne[0]->readOnly);
    EXPECT_TRUE(slotOne[1]->readOnly) << "the second OBDS field";
    EXPECT_EQ(byWord["KLC"]->tag, 2000);
    EXPECT_EQ(byWord["KLC_TXT"]->readOnly, !edit);
    EXPECT_EQ(byWord["ULOZ"]->tag, 1000);
    EXPECT_TRUE(StatementBody().keyMode);
  }
}

// CheckCellReferences replaces each ~ reference within the text it is given by that cell's
// definition, so the text itself is compared afterwards. A definition without a method, like 343A,
// goes in unchanged.
TEST_F(StatementFormTest, CellReferencesTakeTheDefinitionIn) {
  TStatementState& s = StatementState();
  s.cells[0][0].text = "$3 311";
  s.cells[1][0].text = "$4 321";
  s.cells[2][0].text = "343A";
  struct TCase {
    const char* text;
    bool ok;
    const char* result;
  } cases[] = {
      {"$3 ~A1,312", true, "$3 311,,312"},  // the same method: its "$3" dropped, a "," closing it
      {"~A3,-391", true, "343A,-391"},
      {"$3 ~A2", false, nullptr},  // method 4 into a text of method 3
      {"~A7", false, nullptr},     // no definition there
      {"~P1", false, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    StatementProtocol().lineText = text;
    EXPECT_EQ(CheckCellReferences(text, 5, 1, 0, true), c.ok);
    if (c.ok) {
      EXPECT_EQ(text, c.result);
    }
  }
  // The protocol is not reset between the cases, so their errors gather in one file and are
  // searched for by content rather than at a fixed index.
  std::vector<std::string> p = Protocol();
  auto has = [&](const std::string& line) { return std::find(p.begin(), p.end(), line) != p.end(); };
  EXPECT_TRUE(has("Chyba [!] : Ve výrazu : $3 ~A2, je použita jiná metoda")) << ::testing::PrintToString(p);
  EXPECT_TRUE(has("Hodnota   : Buňka [A2] = $4 321"));
  EXPECT_TRUE(has("Chyba [!] : Obsah buňky není definován")) << ::testing::PrintToString(p);
}

// At level 14 two-character values, ranges and masks pass, while the three digits of 100 are
// refused. Level 13 takes a key of 14 characters, made up as in KeyDescriptionByLevel.
TEST_F(StatementFormTest, KeyConditionByLevel) {
  std::string message;
  EXPECT_TRUE(ValidateKeyCondition("10,20..30,3?", 14, message));
  EXPECT_FALSE(ValidateKeyCondition("100", 14, message));
  EXPECT_EQ(KamenickyToUtf8(message), "Chyba v zadání výrazu");
  EXPECT_TRUE(ValidateKeyCondition("00100000010000", 13, message));
}

TEST_F(StatementFormTest, KeyDescriptionByLevel) {
  THookScope names(StatementKeyNameHook, [](int list, std::string_view code) {
    TStatementKeyName n;
    n.name = std::to_string(list) + ":" + std::string(code);
    n.coefficient = list == 2 ? 1.5 : 0;
    return n;
  });
  StatementBody().keyMode = true;
  StatementState().ledgerLevel = 13;
  // At level 13 the key is cut into 5, 5 and 4 characters: 00100 for list 1, PLOT1 for list 5 and
  // 0042 for list 2. The coefficient 1.5 comes from list 2, the only one that gives any.
  StatementBody().currentKey = "00100PLOT10042";
  DescribeStatementKey();
  EXPECT_EQ(StatementCompute().keyText, "1:00100, 5:PLOT1, 2:0042");
  EXPECT_DOUBLE_EQ(StatementCompute().keyCoefficient, 1.5);
  StatementState().ledgerLevel = 2;
  StatementBody().currentKey = "12";
  DescribeStatementKey();
  // A short key is padded with blanks on the left to five characters, in currentKey itself and
  // before the name is looked up.
  EXPECT_EQ(StatementBody().currentKey, "   12");
  EXPECT_EQ(StatementCompute().keyText, "1:   12");
  StatementBody().currentKey = "000";
  StatementCompute().keyText = "kept";
  DescribeStatementKey();
  EXPECT_EQ(StatementCompute().keyText, "kept") << "a key without a digit 1..9 is not described";
  // The key and its text live in global objects that the fixture's TearDown does not reset, so the
  // test does it here.
  ResetStatementCompute();
  ResetStatementBody();
}

TEST_F(StatementFormTest, WindowBoxAndMemory) {
  TStatementState& s = StatementState();
  TStatementWindowBox full = StatementWindowBox(80, 25);
  // With no window size set, the box takes the full width and leaves free the top row and the two
  // bottom rows of the 25.
  EXPECT_EQ((std::vector<int>{full.left, full.top, full.right, full.bottom}), (std::vector<int>{1, 2, 80, 23}));
  s.windowHeight = 10;
  s.windowWidth = s.formWidth = 40;
  TStatementWindowBox box = StatementWindowBox(80, 25);
  // The box is centred in that area: (80 - 40) / 2 = 20 columns are left before column 21, and of
  // the 22 rows from 2 to 23 the 12 spare ones are halved, so it starts at 2 + 6 = 8.
  EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{21, 8, 60, 17}));
  s.body.assign(10, std::string(41, ' '));
  // The need is two bytes for each of the 40 x 10 places plus 8000, that is 8800; the 41st
  // character of a line is not counted. Exactly 8800 is enough, and one byte less is reported with
  // the needed amount.
  EXPECT_TRUE(CheckStatementMemory(40 * 10 * 2 + 8000));
  EXPECT_FALSE(CheckStatementMemory(40 * 10 * 2 + 7999));
  std::vector<std::string> p = Protocol();
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[p.size() - 1], "Požadavek   : 8800B");
}

}  // namespace
}  // namespace orb::print
