// The message register: the definition file (written when missing, nine
// registers at most), the fresh register file, ZPRAVY.DBF as python3-dbfread
// reads it, the import of the authors' answers and the renumbering of the
// order.
#include "service/core/message_register.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "recfile/marks.h"
#include "service/screens/message_register_screen.h"
#include "service/service_fixture.h"
#include "ui/kit/kit_editor.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::service::test {
namespace {

using ::testing::HasSubstr;

class MessageRegisterTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 64), 8);
    common::SystemClockHook.Set([] { return common::TClockReading{2024, 3, 14, 10, 0, 0}; });
    common::InitDates();
  }
  void TearDown() override {
    CloseMessageRegister();
    recfile::ResetEngineState();
    common::SystemClockHook.Reset();
    common::InitDates();
    ServiceTest::TearDown();
  }
  static TMessageRecord Message(std::string_view number, std::string_view order, std::string_view name) {
    TMessageRecord r{};
    r.Cislo = std::string(number);
    r.Poradi = std::string(order);
    r.Priorita = 2;
    r.Verze = 17.0;
    r.DatPorizeni = common::DMYToDate(1, 3, 2024);
    r.TypZpravy = 1;
    r.CisDealer = "15";
    r.NazDealer = "Novak";
    r.Nazev = std::string(name);
    SetTextBlockLines(r.Text, {"prvni radek", "druhy radek"});
    SetTextBlockLines(r.Doplneni, {});
    NormaliseMessageRecord(r);
    return r;
  }
  static void Add(const TMessageRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(MessageRegister().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  static TMessageRecord Read(std::string_view number) {
    TMessageRecord r{};
    r.Cislo = std::string(number);
    NormaliseMessageRecord(r);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(MessageRegister().File, reinterpret_cast<uint8_t*>(&r))) << number;
    return r;
  }
  static std::vector<std::string> Orders(int index) {
    std::vector<std::string> orders;
    std::string key;
    int32_t number = 0;
    TMessageRecord r{};
    recfile::ClearKeyPosition(MessageRegister().File, index);
    while (recfile::ReadNextByKey(MessageRegister().File, reinterpret_cast<uint8_t*>(&r), index, number, key))
      orders.push_back(common::TrimText(r.Cislo.view()) + ":" + common::TrimText(r.Poradi.view()));
    recfile::ResetEngineStatus();
    return orders;
  }
  std::string Dump(const std::string& file) {
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
         (dir / file).string(), "latin-1"},
        "");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

TEST_F(MessageRegisterTest, TheDefinitionFileIsWrittenWhenMissingAndGivesNineRegistersAtMost) {
  const std::string name = MessageDefinitionFileName();
  EXPECT_EQ(name, shell::GetWorkingFolderBackslash() + "_ZPRAVY.MNU");
  const std::vector<TMessageRegisterName> defaults = ReadMessageDefinitions(name);
  ASSERT_EQ(defaults.size(), 4u);
  EXPECT_EQ(defaults[0].name, "Programy <DAXO>");
  EXPECT_EQ(defaults[0].path, shell::ExpandPath("_ZPRAVY"));
  EXPECT_EQ(defaults[1].path, shell::ExpandPath("\\MSG\\_ZPRAVY1"));
  EXPECT_EQ(Bytes(name).substr(0, 2), ";\xC4");

  std::string lines = "; registers\r\n  bez cesty ;  ;\r\n";
  for (int i = 1; i <= 10; ++i) lines += " R" + std::to_string(i) + " ; Z" + std::to_string(i) + "; komentar\r\n";
  Write(fs::path(platform::NativeFileName(name)), lines);
  const std::vector<TMessageRegisterName> nine = ReadMessageDefinitions(name);
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine.front().name, "R1");
  EXPECT_EQ(nine.back().name, "R9");
  EXPECT_EQ(nine.back().path, shell::ExpandPath("Z9"));

  Write(fs::path(platform::NativeFileName(name)), "; nothing but comments\r\n;\r\n");
  EXPECT_TRUE(ReadMessageDefinitions(name).empty());
}

TEST_F(MessageRegisterTest, TheFreshRegisterHasItsLengthAndTwelveKeys) {
  OpenMessageRegister("\\MSG\\_ZPRAVY1", "Poznamky");
  EXPECT_TRUE(fs::is_directory(dir / "MSG"));
  CloseMessageRegister();
  const std::string bytes = Bytes(shell::ExpandPath("\\MSG\\_ZPRAVY1") + ".DAT");
  ASSERT_GE(bytes.size(), 21u);
  EXPECT_EQ(uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, 2311);
  EXPECT_EQ(uint8_t(bytes[16]), 12);
}

TEST_F(MessageRegisterTest, ABlankOrderTakesTheNumber) {
  TMessageRecord r = Message("7", "", "Chyba tisku");
  EXPECT_EQ(r.Poradi.str(), "     7");
  EXPECT_EQ(r.Cislo.str(), "     7");
}

TEST_F(MessageRegisterTest, TheExportAsDbfreadReadsItAndTheImportTakesOnlyTheAnswers) {
  OpenMessageRegister("_ZPRAVY", "Programy");
  Add(Message("1", "1", "Chyba tisku"));
  const std::string dbf = shell::GetWorkingFolderBackslash() + "ZPRAVY.DBF";
  int32_t count = 0, error = 0;
  ASSERT_TRUE(ExportMessagesToDbf(dbf, "", "", {}, count, error));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(+Read("1").DatExportu, common::DMYToDate(14, 3, 2024));

  const std::string out = Dump("ZPRAVY.DBF");
  EXPECT_THAT(out, HasSubstr("F CIS_ZPRAVY N 6 0\nF CISZPRAVYX N 6 0\nF PRIORITAZP N 1 0\nF TYP_MODULU N 1 0\n"
                             "F CISLOVERZE N 5 2\nF SITOVVERZE L 1 0\nF DATPORIZEN D 8 0\nF DATODESLAN D 8 0\n"
                             "F DAT_HOTOVO D 8 0\nF TYP_ZPRAVY N 3 0\nF CIS_DEALER N 6 0\nF NAZ_DEALER C 25 0\n"
                             "F NAZ_ZPRAVY C 61 0\nF VYJADRENI C 76 0\nF NZPRACOVAL C 25 0\nF CZPRACOVAL C 6 0\n"
                             "F TEXTZPRA01 C 80 0\n"));
  EXPECT_THAT(out, HasSubstr("F POZNAMKA12 C 80 0\nF KLIC C 64 0\n"));
  EXPECT_THAT(out, HasSubstr("R 0 CIS_ZPRAVY 1\n"));
  EXPECT_THAT(out, HasSubstr("R 0 CISLOVERZE 17.0\n"));
  EXPECT_THAT(out, HasSubstr("R 0 DATPORIZEN 2024-03-01\n"));
  EXPECT_THAT(out, HasSubstr("R 0 DATODESLAN None\n"));  // the message gets its export date after it is written
  EXPECT_THAT(out, HasSubstr("R 0 DAT_HOTOVO None\n"));
  EXPECT_THAT(out, HasSubstr("R 0 SITOVVERZE F\n"));
  EXPECT_THAT(out, HasSubstr("R 0 TEXTZPRA02 druhy radek\n"));
  EXPECT_THAT(out, HasSubstr("R 0 NAZ_ZPRAVY Chyba tisku\n"));
  EXPECT_TRUE(fs::exists(dir / "ZPRAVY.TXT"));

  // The authors' side answers message 1 (and changes what it may not) and
  // sends a new message 2.
  {
    TMessageRecord theirs = Message("1", "40", "Jiny nazev");
    theirs.Priorita = 5;
    theirs.DatHotovo = common::DMYToDate(20, 3, 2024);
    theirs.Vyjadreni = "Opraveno ve verzi 17.01";
    theirs.NZpracoval = "Autor";
    theirs.CZpracoval = "9";
    SetTextBlockLines(theirs.Text, {"cizi text"});
    SetTextBlockLines(theirs.Doplneni, {"doplnek"});
    TMessageRecord fresh = Message("2", "", "Novy namet");
    // Their file as their export writes it.
    CloseMessageRegister();
    OpenMessageRegister("_ODPOVED", "Odpovedi");
    Add(theirs);
    Add(fresh);
    ASSERT_TRUE(ExportMessagesToDbf(shell::GetWorkingFolderBackslash() + "ODPOVED.DBF", "", "", {}, count, error));
    CloseMessageRegister();
  }
  OpenMessageRegister("_ZPRAVY", "Programy");
  ASSERT_TRUE(ImportMessagesFromDbf(shell::GetWorkingFolderBackslash() + "ODPOVED.DBF", "", "", count, error));
  EXPECT_EQ(count, 2);
  const TMessageRecord mine = Read("1");
  EXPECT_EQ(common::TrimText(mine.Nazev.view()), "Chyba tisku");
  EXPECT_EQ(+mine.Priorita, 2);
  EXPECT_EQ(mine.Poradi.str(), "     1");
  EXPECT_EQ(+mine.DatPorizeni, common::DMYToDate(1, 3, 2024));
  EXPECT_EQ(+mine.DatExportu, common::DMYToDate(14, 3, 2024));
  EXPECT_EQ(TextBlockLines(mine.Text), (std::vector<std::string>{"prvni radek", "druhy radek"}));
  EXPECT_EQ(+mine.DatHotovo, common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(common::TrimText(mine.Vyjadreni.view()), "Opraveno ve verzi 17.01");
  EXPECT_EQ(common::TrimText(mine.NZpracoval.view()), "Autor");
  EXPECT_EQ(mine.CZpracoval.str(), "     9");
  EXPECT_EQ(TextBlockLines(mine.Doplneni), (std::vector<std::string>{"doplnek"}));
  // The new message takes the next order of the open ones.
  EXPECT_EQ(Read("2").Poradi.str(), "     2");
}

TEST_F(MessageRegisterTest, RenumberingCloseTheGapsAndGivesDoneMessagesNines) {
  OpenMessageRegister("_ZPRAVY", "Programy");
  Add(Message("1", "9", "B"));
  Add(Message("2", "5", "A"));
  Add(Message("3", "12", "C"));
  TMessageRecord done = Message("4", "3", "D");
  done.DatHotovo = common::DMYToDate(2, 3, 2024);
  Add(done);
  ASSERT_TRUE(RenumberMessageOrder());
  EXPECT_EQ(Orders(1), (std::vector<std::string>{"1:2", "2:1", "3:3", "4:999999"}));
  // Key 3 holds the open messages only.
  EXPECT_EQ(Orders(3), (std::vector<std::string>{"2:1", "1:2", "3:3"}));
}

TEST_F(MessageRegisterTest, TheTextBlockRoundTrip) {
  char block[1000];
  SetTextBlockLines(block, {"a", "", "c"});
  EXPECT_EQ(std::string(block, 10), std::string("a\r\n\r\nc\r\n\x1A", 10));
  EXPECT_EQ(TextBlockLines(block), (std::vector<std::string>{"a", "", "c"}));
  block[20] = 'x';  // left behind the end mark by an editor
  ClearBehindBlockEnd(block);
  EXPECT_EQ(block[20], 0);
  EXPECT_EQ(MessageTypeName(7), "????? ");
  EXPECT_EQ(MessageTypeMark(4), "[Z]");
}

// The register's list shows the current message's text in the area below
// it, with the key hint F11 while the message has a supplement; in the
// form the program and the message type step with the space bar, round
// their codes, and the form shows the text in its middle.
class MessageRegisterScreenTest : public MessageRegisterTest {
 protected:
  void SetUp() override {
    MessageRegisterTest::SetUp();
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseRowsState();
    ui::ResetBrowseHooks();
    ui::SetStandardBrowseHooks();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ASSERT_TRUE(ui::SetBrowseKeyCommands());
    recfile::ResetSelectionState();
    recfile::ResetSelectionHooks();
    recfile::SelectionFileHook.Set([this] { return dir / "VYBER"; });
    recfile::OpenSelectionFile();
  }
  void TearDown() override {
    if (recfile::SelectionState.SelectionOpen) recfile::CloseSelectionFile();
    recfile::ResetSelectionState();
    recfile::ResetSelectionHooks();
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ui::ResetBrowseHooks();
    MessageRegisterTest::TearDown();
  }
  // A key read by the list or the form: around a form the list flushes
  // type-ahead, so each key comes after a pause of the user.
  void L(uint16_t key) { Keys().Pause(1).Pause(1).Key(key).Pause(1); }
  std::string Screen() {
    std::string text;
    for (int r = 1; r <= 25; ++r) text += Row(r, 1, 80) + "\n";
    return text;
  }
};

TEST_F(MessageRegisterScreenTest, TheListShowsTheTextAndTheFormStepsProgramAndTypeWithTheSpace) {
  using namespace platform;
  OpenMessageRegister((dir / "_ZPRAVY").string(), "Programy");
  TMessageRecord m = Message("1", "1", "Tisk faktur");
  m.Modul = 9;
  m.TypZpravy = 4;
  SetTextBlockLines(m.Doplneni, {"opraveno ve verzi 18"});
  Add(m);
  std::vector<std::string> listed, formed;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    listed.push_back(Screen());
    return true;
  });
  ui::SetEntryKeyReader([&] {
    formed.push_back(Screen());
    return ReadKeyWord();
  });
  L(KeyF(4));
  for (int i = 0; i < 4; ++i) L(kKeyEnter);  // number, order, priority, date entered
  L(uint16_t(' '));                          // the program: 9 steps round to 0
  L(uint16_t(' '));                          // and on to 1
  for (int i = 0; i < 2; ++i) L(kKeyEnter);  // program, version, network
  L(kKeyEnter);
  L(uint16_t(' '));  // the type: 4 steps round to 0
  L(KeyF(2));
  L(kKeyEsc);
  BrowseMessages(MessageRegister().File);
  ui::SetEntryKeyReader(nullptr);
  ASSERT_FALSE(listed.empty());
  EXPECT_THAT(listed[0], HasSubstr("prvni radek"));
  EXPECT_THAT(listed[0], HasSubstr("druhy radek"));
  EXPECT_THAT(listed[0], HasSubstr("F11-Vyjádření"));
  ASSERT_FALSE(formed.empty());
  EXPECT_THAT(formed[0], HasSubstr("prvni radek"));  // in the form's middle area
  bool steppedName = false;
  for (const std::string& f : formed) steppedName = steppedName || f.find("Orbanex Mzdy") != std::string::npos;
  EXPECT_TRUE(steppedName);
  const TMessageRecord stored = Read("1");
  EXPECT_EQ(stored.Modul, 1);
  EXPECT_EQ(stored.TypZpravy, 0);
}

// F11 in the list edits the supplement: F8 clears the text and opens the
// editor again on the empty block, Esc keeps what was typed; the status
// line names the keys.
TEST_F(MessageRegisterScreenTest, F8ClearsTheSupplementAndTheEditorOpensAgain) {
  using namespace platform;
  OpenMessageRegister((dir / "_ZPRAVY").string(), "Programy");
  TMessageRecord m = Message("1", "1", "Tisk faktur");
  SetTextBlockLines(m.Doplneni, {"opraveno ve verzi 18"});
  Add(m);
  L(KeyF(11));
  Keys().Type("X");
  Keys().Key(KeyF(8));
  Keys().Type("novy");
  Keys().Key(KeyF(1));  // the help key: the status line is read then
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  std::string status;
  ui::MemoHelpHook.Set([&](uint16_t, uint16_t, uint16_t, uint16_t) { status = Row(24, 1, 80); });
  BrowseMessages(MessageRegister().File);
  EXPECT_EQ(TextBlockLines(Read("1").Doplneni), (std::vector<std::string>{"novy"}));
  EXPECT_EQ(TextBlockLines(Read("1").Text), (std::vector<std::string>{"prvni radek", "druhy radek"}));
  EXPECT_THAT(status, HasSubstr("ESC-Návrat F8-Zrušit text  [1:5] (0%)"));
}

}  // namespace
}  // namespace orb::service::test
