/*
 * Checks how print definitions find and expand variables: &NAME references are replaced inside
 * expressions, missing names set off staged INI imports, and form variables supply choices, column
 * widths, memo files and tables. Tests store records in the user and distribution files, call the
 * functions, then compare the returned text and the side effects the fixture gathers: questions,
 * warnings, file errors and the error protocol. Import steps, form variables and the protocol are
 * shared state reached through functions, so they are reset before and after each test. Czech text
 * is compared either as Kamenicky bytes or after conversion to UTF-8.
 */
#include "print/core/variables_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "exchange/exchange_util.h"
#include "platform/file.h"
#include "print/core/expr_evaluator.h"
#include "print/core/statement_errors.h"
#include "records/shell/folders.h"
#include "print/variables_fixture.h"

namespace orb::print {
namespace {

using namespace orb::exchange::testing;
using namespace orb::print::testing;

// Puts a forms folder and its USR subfolder below the fixture's directory and answers the import
// questions itself. A test steers the outcome through answer and finds the texts that were asked
// in questions.
class DefinitionTest : public VariablesFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the paths below are built from dir. The resets after it
    // clear import steps and form variables an earlier test in the same process may have left.
    VariablesFixture::SetUp();
    ResetDefinitionVariables();
    ResetDefinitionSources();
    StatementProtocol() = TStatementProtocol();
    // The naming record holds the folder without a closing slash, while forms and userForms end in
    // one so that tests can append a file name directly.
    shell::Naming().Folders.InsPathFrm = dir.path() + "/FORMS";
    shell::Naming().Folders.InsPathLst = dir.path();
    forms = dir.path() + "/FORMS/";
    userForms = forms + "USR/";
    // Creates FORMS as well, being the parent of USR.
    std::filesystem::create_directories(userForms);
    // The reply is read at each call, so a test can refuse at first and agree later by changing
    // answer between calls.
    QuestionHook.Set([this](std::string_view q) {
      questions.push_back(KamenickyToUtf8(q));
      return answer;
    });
  }
  void TearDown() override {
    StatementProtocol() = TStatementProtocol();
    ResetDefinitionVariables();
    ResetDefinitionSources();
    VariablesFixture::TearDown();
  }
  // A new protocol run: the next report recreates the protocol file.
  void NewProtocol(std::string_view lineText = "") {
    // A fresh object also clears the report count and firstNoted, so lineText has to be set after
    // the assignment.
    StatementProtocol() = TStatementProtocol();
    StatementProtocol().lineText = std::string(lineText);
  }
  // The entries of the statement error protocol (after its header), in UTF-8.
  std::vector<std::string> Entries() {
    // Reads the file on disk, so an entry must be written by the time the reporting call returns.
    // An entry ends with a blank line, which is why the expected lists close with an empty string.
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(platform::NativeFileName(shell::GetErrorProtocolName())));
    for (std::string line; std::getline(in, line);) {
      // getline cuts at LF only; without this the CR of a CR LF ending would stay in the compared
      // text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(KamenickyToUtf8(line));
    }
    // Three header lines are skipped. The size test comes first because begin() + 3 would pass the
    // end of a shorter list, for example when nothing was reported and no file could be read.
    return lines.size() > 3 ? std::vector<std::string>(lines.begin() + 3, lines.end()) : std::vector<std::string>{};
  }
  std::string forms, userForms;
  std::vector<std::string> questions;
  bool answer = true;
};

// A blank ends a reference but a sign does not: "A5*&X +1" asks for X, while "&X+1" asks for X+1,
// which is not stored. An unknown name is replaced by nothing and reported once, and expansion
// goes on behind it, so "&NEZNAMA a &X" becomes " a 2" and the call still returns true.
TEST_F(DefinitionTest, SubstitutionReplacesReferencesInTurn) {
  ASSERT_TRUE(StoreVariable(User(), Var("UCTY", vtTEXT, "", "311..315")));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("UCTY", vtTEXT, "", "999")));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("SADA", vtTEXT, "", "&UCTY ,321")));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("X", vtTEXT, "", "2")));
  struct {
    const char* in;
    const char* out;
    size_t reports;
  } cases[] = {
      {"&UCTY", "311..315", 0},                           // the user file first
      {"&UCTY + 1", "311..315 + 1", 0},                   // blank and sign stay
      {"A5*&X +1", "A5*2 +1", 0},       {"&X+1", "", 1},  // the sign and digit belong to the name
      {"&SADA", "311..315 ,321", 0},                      // a reference in a value is expanded too
      {"bez odkazu", "bez odkazu", 0},  {"&NEZNAMA a &X", " a 2", 1},
  };
  for (const auto& c : cases) {
    // Starts the report count at zero again, so reports holds the number for one case and not a
    // running total.
    NewProtocol();
    std::string t = c.in;
    EXPECT_TRUE(SubstituteDefinitionVariables(t, 3, 4, 0, false)) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
    EXPECT_EQ(size_t(StatementProtocol().reported), c.reports) << c.in;
  }
  NewProtocol();
  std::string t = "&X+1";
  // Row 3 and column 4 appear in the entry as cell D3. The entry shows the text as it was before
  // the unknown reference was removed.
  SubstituteDefinitionVariables(t, 3, 4, 0, false);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Chyba [!] : Neznámý identifikátor", "Buňka     : D3", "Hodnota   : &X+1", ""}));

  // In line mode the name is marked in the form line, its position noted.
  NewProtocol("Ucty @UCET ucet &NIC");
  t = "ucet &NIC";
  // With row and column 0 the entry has no cell line and shows the whole form line instead of the
  // expression. The 28 blanks of the marker are 12 for the label "Hodnota   : " plus the 16
  // characters in front of &; the three dashes match the length of NIC.
  SubstituteDefinitionVariables(t, 0, 0, 10, true);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Chyba [!] : Neznámý identifikátor", "Hodnota   : Ucty @UCET ucet &NIC",
                                      std::string(28, ' ') + "---", ""}));
  EXPECT_TRUE(StatementProtocol().firstNoted);
}

// A leads to &B and B back to 1+&A, so every two replacements add another "1+" and the text would
// grow without end. Reaching the limit counts as a syntax error: one report, a false result,
// unlike an unknown name, and a reference left in the text.
TEST_F(DefinitionTest, SelfReferenceStopsAfter32Expansions) {
  ASSERT_TRUE(StoreVariable(User(), Var("A", vtTEXT, "", "&B")));
  ASSERT_TRUE(StoreVariable(User(), Var("B", vtTEXT, "", "1+&A")));
  std::string t = "&A";
  EXPECT_FALSE(SubstituteDefinitionVariables(t, 1, 1, 0, false));
  EXPECT_EQ(StatementProtocol().reported, 1);
  const std::vector<std::string> entries = Entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0], "Chyba [!] : " + KamenickyToUtf8(ExpressionErrorText(kExprSyntax)));
  EXPECT_EQ(entries[1], "Buňka     : A1");
  EXPECT_NE(t.find('&'), std::string::npos);
}

// Each failed lookup moves DefinitionImportStep on by one and tries a single source, so the order
// of the lookups below is part of the test. A name that is found leaves the step alone, and once
// step 4 is reached a missing name gives an empty text with no further question.
TEST_F(DefinitionTest, DefinitionImportSequenceOneStepPerFailure) {
  // A form without a definition section, DEFINFRM.INI in the forms folder.
  WriteWholeFile(forms + "DEFINFRM.INI", "[PRVNI]\nHODNOTA=1\n[DRUHA]\nHODNOTA=2\n");
  WriteWholeFile(forms + "VLASTNI.INI", "[TRETI]\nHODNOTA=3\n");
  // A bare file name is enough, as the import looks for it in the forms folder, where VLASTNI.INI
  // was just written.
  DefinitionVariables().DefinFrmName = "VLASTNI.INI";
  EXPECT_EQ(DefinitionVariableValue("PRVNI"), "");  // step 1: no section, ends empty at once
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(DefinitionVariableValue("PRVNI"), "1");  // step 2: the question, then DEFINFRM.INI
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Proměnná nenalezena, zkusit import ze souboru DEFINFRM.INI?"), std::string::npos);
  TVariableRecord r{};
  // The import took in the whole of DEFINFRM.INI and not just PRVNI, so DRUHA is already stored
  // when it is looked up below.
  EXPECT_TRUE(ReadVariable(Distribution(), "DRUHA", r));  // into the distribution file
  EXPECT_FALSE(ReadVariable(User(), "DRUHA", r));
  EXPECT_EQ(DefinitionVariableValue("DRUHA"), "2");  // found: no step used
  EXPECT_EQ(DefinitionVariableValue("TRETI"), "3");  // step 3: the @DEFINFRM file
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(DefinitionVariableValue("CTVRTA"), "");  // step 4: nothing more
  EXPECT_EQ(DefinitionVariables().DefinitionImportStep, 4);
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(DefinitionTest, DefinitionSectionOfTheFormComesFirst) {
  // The form file: lines 3..4 are the section's contents.
  WriteWholeFile(forms + "VYKAZ.F01", "radek\n[Zacatek_DefinFrm]\n[SEKCE]\nHODNOTA=ze sekce\n[Konec_DefinFrm]\n");
  TDefinitionVariablesState& st = DefinitionVariables();
  st.FormFileName = "VYKAZ.F01";
  st.DefinitionFirstLine = 3;
  st.DefinitionLastLine = 4;
  EXPECT_EQ(DefinitionVariableValue("SEKCE"), "ze sekce");
  TVariableRecord r{};
  EXPECT_TRUE(ReadVariable(User(), "SEKCE", r));  // the section goes into the user file
  // Without DEFINFRM.INI the second failure ends empty without a question.
  EXPECT_EQ(DefinitionVariableValue("JINA"), "");
  EXPECT_TRUE(questions.empty());
}

TEST_F(DefinitionTest, UserImportSequenceAndFormVariables) {
  WriteWholeFile(forms + "DEFINUSR.INI", "[POZNAMKA]\nTYP=TEXT\nHODNOTA=x\n");
  WriteWholeFile(forms + "MOJE.INI", "[DALSI]\nTYP=CISLO\n");
  DefinitionVariables().DefinUsrName = "MOJE.INI";
  answer = false;  // the first question is refused: the step is used up
  NewProtocol("Text  @&POZNAMKA");
  // Unlike a definition lookup, one call here runs through the remaining steps until the variable
  // turns up or the sources are used up. That is why a single refused call leaves two questions
  // and step 4. The marker has 12 blanks for the label and 6 for the text before position 7, then
  // 10 dashes for "@&POZNAMKA".
  EXPECT_FALSE(AddFormVariable("POZNAMKA", 7));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Chyba [!] : Neznámý vlastní idetinfikátor", "Hodnota   : Text  @&POZNAMKA",
                                      std::string(18, ' ') + "----------", ""}));
  EXPECT_EQ(DefinitionVariables().UserImportStep, 4);
  EXPECT_EQ(questions.size(), 2u);  // DEFINUSR.INI and the @DEFINUSR file, both refused
  EXPECT_TRUE(DefinitionVariables().FormVariables.empty());

  // The steps were used up by the refusals above; without the reset the next call would have no
  // source left to try. The file name is set again after it.
  ResetDefinitionVariables();
  DefinitionVariables().DefinUsrName = "MOJE.INI";
  answer = true;
  questions.clear();
  EXPECT_TRUE(AddFormVariable("POZNAMKA", 1));  // step 1 (no section), step 2 imports DEFINUSR.INI
  EXPECT_TRUE(AddFormVariable("DALSI", 1));     // step 3: the @DEFINUSR file
  EXPECT_EQ(questions.size(), 2u);
  ASSERT_EQ(DefinitionVariables().FormVariables.size(), 2u);
  EXPECT_EQ(DefinitionVariables().FormVariables[1].Variable.TYP, vtCISLO);

  // The 201st form variable is not taken.
  ASSERT_TRUE(StoreVariable(User(), Var("V", vtTEXT, "", "")));
  // Fills the list up to its limit with empty entries. V is stored in the user file, so the
  // refusal below can come only from the full list and not from a missing variable.
  DefinitionVariables().FormVariables.resize(kMaxFormVariables);
  EXPECT_FALSE(AddFormVariable("V", 1));
  EXPECT_EQ(DefinitionVariables().FormVariables.size(), size_t(kMaxFormVariables));
}

TEST_F(DefinitionTest, ChoicesAndWidths) {
  // POPIS holds a title, a colon and the choices. Comma, semicolon and bar all separate choices,
  // so this text gives four, with the blanks around them trimmed.
  const TVariableRecord v = Var("Z", vtVYBER_TEXT, "Způsob:hotově, převodem;dobírkou|jinak"_kam, "");
  const std::vector<std::string> choices = VariableChoices(v);
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(ChoiceFieldText(v, 2), "[" + std::string("převodem"_kam) + "]");
  // Choice numbers start at 1, and one beyond the end shows the last choice: 9 of 4 gives "jinak".
  EXPECT_EQ(ChoiceFieldText(v, 9), "[jinak]");
  EXPECT_EQ(InitialChoice(v, "dobírkou"_kam), 3);
  EXPECT_EQ(InitialChoice(v, "kartou"), 1);  // not among the choices: the first
  // Stepping wraps at both ends: forward from 4 of 4 goes to 1, back from 1 goes to 4.
  EXPECT_EQ(StepChoice(4, 4, true), 1);
  EXPECT_EQ(StepChoice(1, 4, false), 4);
  EXPECT_EQ(StepChoice(2, 4, true), 3);
  // A description that cannot be split shows an error text in the field itself: first for a
  // missing colon, then for a single choice without a separator.
  EXPECT_EQ(ChoiceFieldText(Var("Z", vtVYBER_TEXT, "Bez dvojtečky", ""), 1), std::string("!V popisu chybí <:>!"_kam));
  EXPECT_EQ(ChoiceFieldText(Var("Z", vtVYBER_TEXT, "Jen:jedna", ""), 1), std::string("!V popisu chybí <,>!"_kam));
  // A width in the record cuts the choice inside the brackets, so width 4 leaves "dlou" and the
  // field takes six characters.
  EXPECT_EQ(ChoiceFieldText(Var("Z", vtVYBER_TEXT, "x:dlouhá volba,b"_kam, "", 4), 1), "[dlou]");
  const TVariableRecord poradi = Var("P", vtVYBER_PORADI, "x:a,b,c", "");
  // For this type the value is the number of the choice and not its text. A number too large falls
  // back to the last one, so 7 of 3 gives 3.
  EXPECT_EQ(InitialChoice(poradi, "2"), 2);
  EXPECT_EQ(InitialChoice(poradi, "7"), 3);

  const std::pair<uint8_t, int32_t> widths[] = {{vtDATUM, 10},        {vtCISLO, 10}, {vtVYBER_TEXT, 10},
                                                {vtVYBER_PORADI, 20}, {vtANO_NE, 3}, {vtRCISLO, 15},
                                                {vtCAS, 8},           {vtTEXT, 30},  {vtMEMO, 30}};
  // These records carry no width of their own, so the type decides; a width given in the record
  // wins, as the date with 12 instead of 10 shows.
  for (const auto& [type, width] : widths) EXPECT_EQ(ColumnWidth(Var("C", type, "", "")), width) << int(type);
  EXPECT_EQ(ColumnWidth(Var("C", vtDATUM, "", "", 12)), 12);
  EXPECT_EQ(PopisTitle(Var("M", vtMEMO, " Logo : Upravit logo ", "")), "Logo");
  EXPECT_EQ(PopisCaption(Var("M", vtMEMO, " Logo : Upravit logo ", "")), "Upravit logo");
}

TEST_F(DefinitionTest, FileNameOfMemoAndTable) {
  // HODNOTA holds a file name, an equals sign and free text. The name is what stands before the
  // sign, trimmed; a value without a dot gives no name and one warning that quotes the value.
  EXPECT_EQ(FormVariableFileName(Var("M", vtMEMO, "", " LOGO.TXT = obrázek"_kam)), "LOGO.TXT");
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(FormVariableFileName(Var("M", vtMEMO, "", "bez tecky")), "");
  ASSERT_EQ(warnings.size(), 1u);
  const std::string w = KamenickyToUtf8(warnings[0]);
  EXPECT_NE(w.find("Proměnná : [\x01M\x01]"), std::string::npos) << w;
  EXPECT_NE(w.find("\x03Není definováno jméno souboru.\x03"), std::string::npos) << w;
  EXPECT_NE(w.find("\x04????????.???\x04 = bez tecky"), std::string::npos) << w;

  // The MEMO editor gets the file of the user forms folder and the example.
  std::string edited, title, example;
  DefinitionSources().EditTextFile.Set([&](const std::string& f, std::string_view t, const std::string& e) {
    edited = f;
    title = std::string(t);
    example = e;
  });
  EditMemoVariable(Var("M", vtMEMO, "Poznámka k výkazu:Upravit"_kam, "POZN.TXT=text"));
  EXPECT_EQ(platform::NativeFileName(edited), userForms + "POZN.TXT");
  EXPECT_EQ(platform::NativeFileName(example), forms + "POZN.TXT");
  EXPECT_EQ(title, std::string("Poznámka k výkazu"_kam));
}

TEST_F(DefinitionTest, TableFilesSplitAtBarsAndAreReplacedWhole) {
  // Only the bar separates cells here, unlike in choice and column lists. Three bars make four
  // cells, so empty cells at the end are kept and a row always shows its column count.
  EXPECT_EQ(SplitTableRow("a, b|c;d||"), (std::vector<std::string>{"a, b", "c;d", "", ""}));
  std::string row = "stary";
  EXPECT_TRUE(JoinTableRow({"1,5", "x;y", ""}, row));
  EXPECT_EQ(row, "1,5|x;y|");
  // A bar inside a value would read back as two cells, so the row is refused.
  EXPECT_FALSE(JoinTableRow({"a|b", "c"}, row));
  EXPECT_EQ(row, "1,5|x;y|");  // refused: unchanged

  ASSERT_TRUE(StoreVariable(User(), Var("POLOZKA", vtTEXT, "Položka"_kam, "")));
  ASSERT_TRUE(StoreVariable(User(), Var("CENA", vtRCISLO, "Cena", "")));
  ASSERT_TRUE(StoreVariable(User(), Var("DATUM", vtDATUM, "Datum", "", 12)));
  // The value names the file and then the columns, with the same mixed separators as choices. Each
  // column is itself a variable of the user file, which is why three are stored above; CHYBI is
  // left out on purpose.
  const TVariableRecord cenik = Var("CENIK", vtTABULKA, "Ceník:Upravit"_kam, "CENIK.TAB = POLOZKA, CENA;DATUM|CHYBI");

  // A missing file opens an empty table; the missing column is warned
  // about and keeps an empty definition.
  TTableEdit t;
  ASSERT_TRUE(LoadTableVariable(cenik, t));
  EXPECT_TRUE(t.Rows.empty());
  ASSERT_EQ(t.Columns.size(), 4u);
  EXPECT_EQ(VariableWidth(t.Columns[1].Variable), 15);  // the type's default written into the column
  EXPECT_EQ(VariableWidth(t.Columns[2].Variable), 12);
  // Four column titles are joined by three bars; the last title is empty because CHYBI has no
  // definition, so the text ends in a bar.
  EXPECT_EQ(t.Header, std::string("Položka|Cena|Datum|"_kam));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(KamenickyToUtf8(warnings[0]).find("Neznámý vlastní idetinfikátor ..."), std::string::npos);
  EXPECT_EQ(t.Title, std::string("Ceník"_kam));
  EXPECT_FALSE(std::filesystem::exists(userForms + "CENIK.TAB"));

  t.Rows = {"Chleba|25.50|01.02.2026|", std::string("Rohlík, tmavý|3.00||"_kam)};
  ASSERT_TRUE(SaveTableVariable(t));
  // The header is written as the first line and left out of Rows on loading, otherwise back.Rows
  // would have one row more than t.Rows.
  EXPECT_EQ(ReadWholeFile(userForms + "CENIK.TAB"),
            std::string("Položka|Cena|Datum|\r\nChleba|25.50|01.02.2026|\r\nRohlík, tmavý|3.00||\r\n"_kam));
  TTableEdit back;
  ASSERT_TRUE(LoadTableVariable(cenik, back));
  EXPECT_EQ(back.Rows, t.Rows);
  EXPECT_EQ(SplitTableRow(back.Rows[1])[0], std::string("Rohlík, tmavý"_kam));  // a comma stays in its value
  for (const auto& e : std::filesystem::directory_iterator(userForms))
    EXPECT_EQ(e.path().filename(), "CENIK.TAB");  // no temporary file left

  // A write error is reported and the old file stays: the user forms
  // folder of another forms folder is a file there, so nothing can be
  // created in it.
  std::filesystem::create_directories(dir.path() + "/BAD");
  WriteWholeFile(dir.path() + "/BAD/USR", "x");
  // The target folder is worked out when saving and not kept in t from loading, so changing it
  // here is enough to make the write fail.
  shell::Naming().Folders.InsPathFrm = dir.path() + "/BAD";
  t.Rows = {"jiny"};
  EXPECT_FALSE(SaveTableVariable(t));
  ASSERT_EQ(fileErrors.size(), 1u);
  EXPECT_EQ(fileErrors[0].first, std::string("Výstup sestav"_kam));
  shell::Naming().Folders.InsPathFrm = dir.path() + "/FORMS";
  EXPECT_EQ(ReadWholeFile(userForms + "CENIK.TAB").find("jiny"), std::string::npos);
}

TEST_F(DefinitionTest, ColumnValueTexts) {
  TFormVariable c{};
  c.Variable = Var("V", vtVYBER_TEXT, "x:a, bb ,c", "");
  // Index counts choices from 1, so 2 picks " bb " and trims it. The same Index under
  // vtVYBER_PORADI prints the number itself.
  PutLE32(c.Index, 2);
  EXPECT_EQ(ColumnValueText(c), "bb");
  c.Variable.TYP = vtVYBER_PORADI;
  EXPECT_EQ(ColumnValueText(c), "2");
  c.Variable = Var("V", vtCAS, "", "");
  // A time is held as seconds since midnight: 46800 + 300 + 9 = 47109 reads as 13:05:09.
  PutLE32(c.Whole, 3600 * 13 + 60 * 5 + 9);
  EXPECT_EQ(ColumnValueText(c), "13:05:09");
  c.Variable = Var("V", vtRCISLO, "", "", 8);
  c.Real = TReal48(1234.5);
  // Two decimals, right-aligned: "1234.50" has seven characters, so width 8 puts one blank in
  // front.
  EXPECT_EQ(ColumnValueText(c), " 1234.50");
  c.Variable = Var("V", vtCISLO, "", "");
  // Whole also holds integers, as 32 bits in little-endian order. The cast keeps the two's
  // complement pattern of -42, which is read back as a signed number.
  PutLE32(c.Whole, uint32_t(-42));
  EXPECT_EQ(ColumnValueText(c), "-42");
  c.Variable = Var("V", vtTEXT, "", "");
  c.Text = "volný text";
  EXPECT_EQ(ColumnValueText(c), "volný text");
}

}  // namespace
}  // namespace orb::print
