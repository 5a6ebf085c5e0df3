#include "print/screens/variables_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/le.h"
#include "print/core/variables_definition.h"
#include "print/screens/variables_fields.h"
#include "print/core/variables_file.h"
#include "print/variables_fixture.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_data.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/screens/statement_window.h"
#include "platform/file.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "base/program_hooks.h"
#include "ui/entry/entry_loop.h"
#include "common/number_text.h"
#include "shell/users/list_screen_fixture.h"

namespace orb::print {
namespace {

using platform::KeyF;

using testing::Var;

TFormVariable Column(std::string_view key, uint8_t type, std::string_view popis, int32_t width,
                     std::string_view hodnota = "") {
  TFormVariable c{};
  c.Variable = Var(key, type, popis, hodnota, width);
  return c;
}

TTableEdit PriceList() {
  TTableEdit t;
  t.FileName = "CENIK.TAB";
  t.Title = "Ceník"_kam;
  t.Columns = {Column("POLOZKA", vtTEXT, "Položka"_kam, 12), Column("CENA", vtRCISLO, "Cena", 8),
               Column("DRUH", vtVYBER_TEXT, "Druh:kus,kg,litr", 4, "kg"), Column("SKLAD", vtANO_NE, "Skladem", 3)};
  t.Header = "Položka|Cena|Druh|Skladem"_kam;
  return t;
}

TEST(TableRows, ValuesListLinesAndPlacing) {
  TTableEdit t = PriceList();
  t.Rows = {"Chleba|25.50|kus|1", std::string("Mléko|19.90||0"_kam)};
  EXPECT_EQ(TableListHeader(t), std::string(" XXX. Položka      Cena     Druh Skl "_kam));
  EXPECT_EQ(TableListLine(t, 0), "   1. Chleba          25.50  kus   1 ");
  // A blank value takes the column's HODNOTA.
  std::vector<TFormVariable> v = RowValues(t, t.Rows[1]);
  EXPECT_EQ(GetLEI32(v[2].Index), 2);  // "kg"
  std::string row;
  ASSERT_TRUE(RowFromValues(v, row));
  EXPECT_EQ(row, std::string("Mléko|   19.90|kg|0"_kam));
  v[0].Text = "a|b";
  EXPECT_FALSE(RowFromValues(v, row));

  // A new row on the end lines is appended; on a row it takes that row's
  // place and the row goes to the end.
  PlaceNewRow(t, 2, "C");
  EXPECT_EQ(t.Rows.back(), "C");
  PlaceNewRow(t, 0, "N");
  EXPECT_EQ(t.Rows, (std::vector<std::string>{"N", std::string("Mléko|19.90||0"_kam), "C", "Chleba|25.50|kus|1"}));
  EXPECT_TRUE(t.Changed);
}

class TableListTest : public shell::test::TListScreenTest {};

TEST_F(TableListTest, NewRowsCopyMoveAndSave) {
  TTableEdit t = PriceList();
  t.Rows = {"Chleba|25.50|kus|1"};
  std::vector<std::string> shot;
  // F3 on the end lines: a new row typed, saved with F2; the next new row
  // is left with Esc.
  Keys().Key(platform::kKeyEnd).Key(KeyF(3));
  Keys().Type("Rohlik").Key(platform::kKeyEnter).Type("3.5").Key(KeyF(2));
  Keys().Key(platform::kKeyEsc);
  // F5 copies the last row after itself, Ctrl+Up moves the copy up, F2
  // saves and leaves.
  Keys().Key(platform::kKeyUp).Key(KeyF(5)).Key(platform::kKeyDown).Key(platform::kKeyCtrlUp).Key(KeyF(2));
  EXPECT_TRUE(EditTableList(t));
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Rows[0], "Chleba|25.50|kus|1");
  EXPECT_EQ(t.Rows[1], "Rohlik|    3.50|kg|0");
  EXPECT_EQ(t.Rows[2], "Rohlik|    3.50|kg|0");
  EXPECT_TRUE(t.Changed);
}

TEST_F(TableListTest, EscWithoutChangesDoesNotAsk) {
  TTableEdit t = PriceList();
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditTableList(t));
  // With a change the question decides.
  Keys().Key(KeyF(3)).Type("X").Key(KeyF(2)).Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  ScriptAnswers({true});
  EXPECT_TRUE(EditTableList(t));
  EXPECT_EQ(t.Rows, (std::vector<std::string>{"X|    0.00|kg|0"}));
}

}  // namespace
}  // namespace orb::print

namespace orb::print {
namespace {

class FormVariableFieldsTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    ResetVariablesFiles();
    ResetDefinitionVariables();
    ASSERT_TRUE(OpenVariablesFiles());
    Store("FIRMA", vtTEXT, "", "Orbis", 20);
    Store("PLATCE", vtANO_NE, "", "0", 0);
    Store("ZPUSOB", vtVYBER_TEXT, "Způsob:hotově,převodem"_kam, "hotově"_kam, 0);
    Store("POCET", vtCISLO, "", "12", 4);
    Store("LOGO", vtMEMO, "Logo:Upravit logo", "LOGO.TXT", 0);
  }
  void TearDown() override {
    ResetDefinitionVariables();
    ResetVariablesFiles();
    TListScreenTest::TearDown();
  }
  void Store(std::string_view key, uint8_t type, std::string_view popis, std::string_view value, int32_t width) {
    ASSERT_TRUE(StoreVariable(VariablesFiles().UserVariablesFile, testing::Var(key, type, popis, value, width)));
  }
  std::string Value(std::string_view key) {
    TVariableRecord r{};
    EXPECT_TRUE(ReadVariable(VariablesFiles().UserVariablesFile, key, r));
    return common::TrimText(r.HODNOTA.view());
  }
};

TEST_F(FormVariableFieldsTest, FieldsEditTheVariablesAndTheSaveStoresThem) {
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::SetEntryWindow(s, 1, 1, 80, 25, 0, 0x17, 0x1F);
  ASSERT_TRUE(AddFormVariableField(s, "FIRMA", 2, 10));
  ASSERT_TRUE(AddFormVariableField(s, "PLATCE", 3, 10));
  ASSERT_TRUE(AddFormVariableField(s, "ZPUSOB", 4, 10));
  ASSERT_TRUE(AddFormVariableField(s, "POCET", 5, 10));
  ASSERT_TRUE(AddFormVariableField(s, "LOGO", 6, 10));
  EXPECT_FALSE(AddFormVariableField(s, "NEZNAMA", 7, 10));
  ASSERT_EQ(DefinitionVariables().FormVariables.size(), 5u);
  EXPECT_EQ(ui::FindFieldByTag(s, 3) >= 0, true);
  // The text is typed over, the check box and the choice are stepped with
  // the space bar, the number is typed; F2 ends the screen.
  Keys().Key(platform::kKeyEnd).Type(" a.s.").Key(platform::kKeyEnter);
  Keys().Key(platform::kKeySpace).Key(platform::kKeyEnter);
  Keys().Key(platform::kKeySpace).Key(platform::kKeyEnter);
  Keys().Type("7").Key(KeyF(2));
  ui::EditEntryScreen(s, 0, false);
  StoreFormVariableValues();
  ui::DisposeEntryScreen(s);
  EXPECT_EQ(Value("FIRMA"), "Orbis a.s.");
  EXPECT_EQ(Value("PLATCE"), "1");
  EXPECT_EQ(Value("ZPUSOB"), std::string("převodem"_kam));
  EXPECT_EQ(Value("POCET"), "7");
  EXPECT_EQ(Value("LOGO"), "LOGO.TXT");  // the file name of a MEMO stays
}

// The save writes an empty date or time as "0", a given one by its picture.
TEST_F(FormVariableFieldsTest, EmptyDateAndTimeAreStoredAsZero) {
  Store("DNES", vtDATUM, "", "", 0);
  Store("KDY", vtCAS, "", "", 0);
  Store("ZACATEK", vtDATUM, "", "15.03.2024", 0);
  Store("BUDIK", vtCAS, "", "06:30:00", 0);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::SetEntryWindow(s, 1, 1, 80, 25, 0, 0x17, 0x1F);
  int line = 2;
  for (const char* name : {"DNES", "KDY", "ZACATEK", "BUDIK"}) ASSERT_TRUE(AddFormVariableField(s, name, line++, 10));
  StoreFormVariableValues();
  ui::DisposeEntryScreen(s);
  EXPECT_EQ(Value("DNES"), "0");
  EXPECT_EQ(Value("KDY"), "0");
  EXPECT_EQ(Value("ZACATEK"), "15.03.2024");
  EXPECT_EQ(Value("BUDIK"), "06:30:00");
}

// The statement window over the variables files: the forms folder, the
// period and the statement data files in the test's folder.
class StatementVariablesWindowTest : public FormVariableFieldsTest {
 protected:
  void SetUp() override {
    FormVariableFieldsTest::SetUp();
    folder = dir.path() + "/";
    shell::Naming().Folders.InsPathFrm = dir.path();
    shell::Naming().Folders.InsPathLst = dir.path();
    recfile::ViewReportHook.Set([](std::string_view) {});
    shell::Naming().UcetniObdobi = "03-24";
    QuestionHook.Set([this](std::string_view text) {
      asked.emplace_back(text);
      return true;
    });
    ResetStatementCompute();
    InitStatementsUnit();
    StatementState().kind = skVykazy;
  }
  void TearDown() override {
    QuestionHook.Reset();
    recfile::ViewReportHook.Reset();
    ResetDefinitionSources();
    ResetStatementCompute();
    StatementProtocol() = TStatementProtocol();
    shell::ResetNaming();
    FormVariableFieldsTest::TearDown();
  }
  void WriteForm(std::initializer_list<const char*> lines) {
    std::ofstream out(folder + "VYKAZ_07.FRM", std::ios::binary);
    for (const char* l : lines) out << l << "\r\n";
  }
  std::string folder;
  std::vector<std::string> asked;
};

// A MEMO variable's button opens its text, and the save on leaving stores
// the form variables with the statement's values.
TEST_F(StatementVariablesWindowTest, MemoButtonOpensTheTextAndLeavingSavesTheVariables) {
  WriteForm(
      {"Promenne", "@VYK", "A|######.##||R|S", "@ZACATEK", "Firma @&FIRMA", "Logo  @&LOGO", "Radek @A @TAB", "@KONEC"});
  std::vector<std::string> edited;
  DefinitionSources().EditTextFile.Set(
      [&](const std::string& file, std::string_view, const std::string&) { edited.push_back(file); });
  // " s.r.o." after the firm's name, Enter to the button, the space bar
  // presses it, Esc leaves the window and the save question is answered yes.
  Keys().Key(platform::kKeyEnd).Type(" s.r.o.").Key(platform::kKeyEnter).Key(platform::kKeySpace);
  Keys().Key(platform::kKeyEsc);
  ASSERT_TRUE(EditStatementForm("VYKAZ_07.FRM"));
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_NE(edited[0].find("LOGO.TXT"), std::string::npos) << edited[0];
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(std::string("Data fomuláře byla upravena"_kam)), std::string::npos);
  EXPECT_EQ(Value("FIRMA"), "Orbis s.r.o.");
  EXPECT_TRUE(std::filesystem::exists(platform::NativeFileName(shell::GetStatementExportName("VYKAZ_07.FRM"))));
}

// F4 on an account-row cell bound to a form variable edits the variable's
// value in the dialog titled with its description and stores it.
TEST_F(StatementVariablesWindowTest, F4OnAVariableCellEditsTheVariable) {
  Store("UCTY", vtSLOVO, "Účty pohledávek"_kam, "311", 20);
  WriteForm({"Ucty", "@VYK", "A|######.##||V|S", "@ZACATEK", "Pohledavky @A @UCET #A &UCTY", "@KONEC"});
  // F4 on A1, End, "5" after the accounts, Enter confirms; Esc leaves and
  // the form-rewrite question is answered yes.
  Keys().Key(KeyF(4)).Key(platform::kKeyEnd).Type("5").Key(platform::kKeyEnter).Key(platform::kKeyEsc);
  ASSERT_TRUE(EditStatementForm("VYKAZ_07.FRM"));
  EXPECT_EQ(Value("UCTY"), "3115");
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.back().find(std::string("Formulář byl upraven"_kam)), std::string::npos);
}

}  // namespace
}  // namespace orb::print
