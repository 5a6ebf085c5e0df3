// The form text editor on the headless console: Ctrl+P tags, the cursor
// place of MEMO.INI, the end question, protected saves, the F3 pick list,
// the printer-code list and the print lines of an edited text.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/form_editor.h"
#include "print/screens/print_choice_screen.h"
#include "print/core/variables_file.h"
#include "print/core/viewer.h"
#include "print_screen.h"
#include "print_util.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "ui/entry/entry_fixture.h"
#include "common/document_services.h"
#include "ui/kit/kit_editor.h"

namespace orb::print {
namespace {

using namespace platform;
using testing::ReadWholeFile;
using testing::TTempDir;
using testing::WriteWholeFile;

// Each test queues its keys first and then calls Edit, which returns only once the editor has
// closed, so whatever must be seen while it is open is caught in a hook. Warnings, reports,
// questions and file errors land in the vectors below instead of waiting for an answer on the
// screen.
class FormEditorScreenTest : public ui::testing::EntryTest {
 protected:
  // The base fixture comes first. InsPathIni has to point at the temporary folder because Memo
  // reads MEMO.INI from there, and the insert mode is set by hand because an edit can leave the
  // editor in overwrite mode.
  void SetUp() override {
    EntryTest::SetUp();
    ResetPrintChoice();
    ui::SetInsertState(true);
    shell::Naming().Folders.InsPathIni = dir.path();
    shell::SetProgramDirectoryOverride(dir.path());  // the folders the forms name are made here
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ReportHook.Set([this](std::string_view t) { reports.emplace_back(t); });
    // The text is stored before questionAsked runs, and the callback runs before the answer is
    // given, so it still sees the editor's screen behind the open question.
    QuestionHook.Set([this](std::string_view t) {
      questions.emplace_back(t);
      if (questionAsked) questionAsked();
      return answer;
    });
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.emplace_back(t);
      return answer;
    });
    // The name dialog of a save: its original and proposed name as it opens
    // (its first key); the tests accept the proposal.
    testing::OnEachDialog([this] { dialogs.push_back(testing::TPrintScreen::FileNameDialog()); });
    // Title and path are joined with a bar so that a test can compare the title alone; the path
    // lies in a temporary folder.
    common::SmallDialogSources().reportFileError.Set([this](std::string_view d, std::string_view p, int) {
      fileErrors.push_back(std::string(d) + "|" + std::string(p));
      return true;
    });
  }
  // VariableLookupHook and the user record are set by single tests that don't undo them, so they
  // are put back here for all.
  void TearDown() override {
    shell::Naming().Folders = {};
    shell::SetProgramDirectoryOverride("");
    VariableLookupHook.Reset();
    common::SmallDialogSources().reportFileError.Reset();
    ResetPrintChoice();
    shell::ResetUserRecord();
    EntryTest::TearDown();
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  void Edit(const std::string& name) { EditTextFile(Path(name), 1, 2, 80, 25, "", false); }
  // The default "?" tells a key that is absent from MEMO.INI apart from a stored 0.
  std::string Memo(const std::string& section, const std::string& key) {
    common::TIniFile ini;
    common::LoadIniFile(ini, Path("MEMO.INI"));
    return common::ReadIniValue(ini, section, key, "?");
  }

  TTempDir dir;
  bool answer = false;
  std::function<void()> questionAsked;
  std::vector<std::string> warnings, reports, questions, dialogs, fileErrors;
};

TEST_F(FormEditorScreenTest, CtrlPBoldIsStoredAsControlBytesAndPrintsAsTheTagPair) {
  // After Ctrl+P the case of the letter does not matter: 'B' and 'b' both store byte 2. The same
  // byte opens and closes bold, so only its place in the text decides between ^28 and ^29.
  Keys().Keys({CtrlKeyWordOf('P'), 'B'}).Type("tucne").Keys({CtrlKeyWordOf('P'), 'b'});
  Keys().Keys({KeyF(2), kKeyEsc});
  Edit("DOPIS.TXT");
  EXPECT_EQ(ReadWholeFile(Path("DOPIS.TXT")), "\x02tucne\x02");
  EXPECT_TRUE(questions.empty()) << "saved: the end asks nothing";
  EXPECT_EQ(EditedTextPrintLines({"\x02tucne\x02"}), std::vector<std::string>{"^28tucne^29"});
  // The print's report file holds the tag pair, not two literal carets.
  shell::Naming().Folders.InsPathLst = dir.path() + "\\LST";
  std::string viewed;
  // With this hook set the viewer only hands over the file name. The name is copied into a string,
  // so it outlives both the reset of the hook and that of the naming.
  ViewerScreen().Show.Set([&](std::string_view f) { viewed = f; });
  PrintEditedText({"\x02tucne\x02", "tag ^18 typed"}, Path("DOPIS.TXT"), "");
  ViewerScreen().Show.Reset();
  shell::ResetNaming();
  ASSERT_FALSE(viewed.empty());
  // The list folder was given with a backslash, so the name is turned into a native one before the
  // file is read. A typed ^18 goes out with its single caret, as a tag and not as data.
  EXPECT_EQ(ReadWholeFile(platform::NativeFileName(viewed)), "^28tucne^29\r\ntag ^18 typed\r\n");
}

// A list folder whose path passes 57 characters: the print of the text goes
// to its whole name, the one the viewer opens.
TEST_F(FormEditorScreenTest, ThePrintOfATextGoesWholeIntoALongListFolder) {
  shell::Naming().Folders.InsPathLst = dir.path() + "\\" + std::string(60, 'L');
  std::string viewed;
  ViewerScreen().Show.Set([&](std::string_view f) { viewed = f; });
  PrintEditedText({"radek"}, Path("DOPIS.TXT"), "");
  ViewerScreen().Show.Reset();
  // The expected name must be built before ResetNaming, while the long list folder is still in
  // force.
  const std::string expected = shell::GetListFolder() + "DOPIS.LST";
  shell::ResetNaming();
  // Guards the test itself: with a shorter name the comparison below would pass without trying a
  // long path.
  ASSERT_GT(expected.size(), 67u);
  EXPECT_EQ(viewed, expected);
  EXPECT_EQ(ReadWholeFile(platform::NativeFileName(expected)), "radek\r\n");
}

TEST_F(FormEditorScreenTest, MemoIniPutsTheCursorBackAndKeepsTheInsertMode) {
  WriteWholeFile(Path("A.TXT"), "one\r\ntwo\r\nthree");
  Keys().Keys({kKeyDown, kKeyDown, kKeyEnd, kKeyEsc});
  Edit("A.TXT");
  EXPECT_EQ(Memo("A.TXT", "CurLine"), "2");
  EXPECT_EQ(Memo("A.TXT", "CurCol"), "5");
  EXPECT_EQ(Memo("A.TXT", "Insert"), "1");
  // Reopened: typing goes where the cursor was left.
  Keys().Type("X").Keys({KeyF(2), kKeyEsc});
  Edit("A.TXT");
  EXPECT_EQ(ReadWholeFile(Path("A.TXT")), "one\r\ntwo\r\nthreeX");
  // "Insert" 0 opens in overwrite mode.
  WriteWholeFile(Path("MEMO.INI"), "[A.TXT]\r\nCurLine=1\r\nCurCol=0\r\nInsert=0\r\n");
  // The cursor opens on the 't' of "two", and overwriting gives "Two"; in insert mode the line
  // would become "Ttwo".
  Keys().Type("T").Keys({KeyF(2), kKeyEsc});
  Edit("A.TXT");
  EXPECT_EQ(ReadWholeFile(Path("A.TXT")), "one\r\nTwo\r\nthreeX");
  EXPECT_EQ(Memo("A.TXT", "Insert"), "0");
}

TEST_F(FormEditorScreenTest, TheEndAsksOnlyAfterAChangeAndTheStatusShowsTheVariable) {
  VariableLookupHook.Set(
      [](std::string& out, std::string_view name, int mode) { out = std::string(name) + "=" + std::to_string(mode); });
  WriteWholeFile(Path("B.TXT"), "x");
  Keys().Key(kKeyEsc);
  Edit("B.TXT");
  EXPECT_TRUE(questions.empty());

  std::string status, variable;
  // The rows are read while the question is open; after Edit returns the editor is gone from the
  // screen.
  questionAsked = [&] {
    status = Row(24, 1, 40);
    variable = Row(25, 1, 20);
  };
  Keys().Keys({kKeyEnd}).Type(" @&ICO").Key(kKeyEsc);  // answered "Ne": nothing saved
  Edit("B.TXT");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Soubor byl upraven."_kam), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("B.TXT")), "x");
  // Row and column are shown from 1: "x" and the six typed characters make seven, so the cursor
  // stands in column 8.
  EXPECT_EQ(status, "     1:  8 100%  Vkládání     Změna (■) ");
  EXPECT_EQ(variable, "@&ICO: @&ICO=0      ");

  answer = true;  // "Ano" saves (typed at the remembered place, the end)
  // The place was remembered behind the discarded text, further right than the one-character line
  // now reaches. It is held to the line's end, so the result is "xy"; a lost place would give
  // "yx".
  Keys().Type("y").Key(kKeyEsc);
  Edit("B.TXT");
  EXPECT_EQ(ReadWholeFile(Path("B.TXT")), "xy");

  // F8 erases the file after its question.
  Keys().Key(KeyF(8));
  // F8 is the only key queued: the answer is still true from above, and the editor closes by
  // itself once the file is erased.
  Edit("B.TXT");
  EXPECT_FALSE(std::filesystem::exists(Path("B.TXT")));
}

TEST_F(FormEditorScreenTest, AFileLargerThanTheBufferIsRefusedAndLeftWhole) {
  const std::string big(6000, 'x');
  WriteWholeFile(Path("BIG.TXT"), big);
  // The small buffer is shared state, so it is switched off right after the edit; 6000 characters
  // are too many for it but fit the full one.
  FormEditor().EditorSmallBuffer = true;
  Edit("BIG.TXT");  // no key is read
  FormEditor().EditorSmallBuffer = false;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("] je příliš velký !"_kam), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Path("BIG.TXT")), big);
  // The full buffer takes it.
  Keys().Keys({kKeyCtrlPgDn}).Type("y").Keys({KeyF(2), kKeyEsc});
  Edit("BIG.TXT");
  EXPECT_EQ(ReadWholeFile(Path("BIG.TXT")), big + "y");
}

TEST_F(FormEditorScreenTest, AProgramFormIsSavedUnderItsUNameAndTheOriginalStays) {
  WriteWholeFile(Path("PRN_FAKT.F01"), "orig");
  // The first F2 opens the name dialog and Ctrl+Enter takes the proposed name. From then on the
  // editor works on the U01 file, so the second F2 saves "XY" without asking.
  Keys().Type("X").Keys({KeyF(2), kKeyCtrlEnter}).Type("Y").Keys({KeyF(2), kKeyEsc});
  Edit("PRN_FAKT.F01");
  EXPECT_EQ(ReadWholeFile(Path("PRN_FAKT.F01")), "orig");
  EXPECT_EQ(ReadWholeFile(Path("PRN_FAKT.U01")), "XYorig");
  // The dialog proposed the U name once; the second save went there.
  EXPECT_EQ(dialogs, std::vector<std::string>{"PRN_FAKT.F01>PRN_FAKT.U01"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("vlastní formuláře"_kam), std::string::npos);

  // Without the protection F2 writes the form itself.
  PrintChoice().OchranaFrm = false;
  Keys().Type("Z").Keys({KeyF(2), kKeyEsc});
  Edit("PRN_FAKT.F01");
  // Z lands at the very front because no cursor place was kept for the F01 name; a kept column 2
  // would give "orZig".
  EXPECT_EQ(ReadWholeFile(Path("PRN_FAKT.F01")), "Zorig");
  // The cursor place of the first edit went with the text to its copy.
  EXPECT_EQ(Memo("PRN_FAKT.U01", "CurCol"), "2");
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(FormEditorScreenTest, TheFormListNamesTheVariablesFileAndF3InsertsTheChosenOne) {
  WriteWholeFile(Path("__SEZNAM.FRM"), "seznam\r\nFAK.F?\?=SHORT.VAR\r\nFAKTURA.F?\?= FAKT.VAR ;poznamka\r\n");
  struct Case {
    const char* form;
    const char* vars;
  } cases[] = {{"FAKTURA.F05", "FAKT.VAR"},    {"faktura.f17", "FAKT.VAR"},    {"FAK.F01", "SHORT.VAR"},
               {"FAKTURB.F05", "FAKTURB.VAR"}, {"UCETNA.F01", "U$$$$A$$.VAR"}, {"VYKAZ.F01", "VY$RO$KA.VAR"},
               {"ROZBOR.F02", "VY$RO$KA.VAR"}, {"X.F#1", "VY#RO#KA.VAR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Masks match without regard to case and over the whole name, so FAKTURA is not caught by the
    // earlier FAK entry. FAKTURB is not listed and takes its own name with .VAR; the last four
    // fall back to the fixed names for their kind of form.
    EXPECT_EQ(EditorListFileName(Path(c.form), false), Path(c.vars));
  }
  WriteWholeFile(Path("FAKT.VAR"), "promenne\r\n@CISLO; cislo dokladu\r\n~Skupina\r\n&DATUM datum\r\n");
  std::vector<TEditorListItem> items;
  // The first line is a heading and gives no item. A leading ~ marks a group line: it is cut off
  // and the item is highlighted.
  ASSERT_TRUE(DocumentGenerator(Path("FAKT.VAR"), false, items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[1].highlight);
  EXPECT_EQ(items[1].text, "Skupina");

  // End and Enter choose the last item, &DATUM. The second F3 opens on the first item again, so
  // Enter alone adds "@CISLO;" behind it.
  Keys().Keys({KeyF(3), kKeyEnd, kKeyEnter, KeyF(3), kKeyEnter, KeyF(2), kKeyEsc});
  Edit("FAKTURA.F01");
  EXPECT_EQ(ReadWholeFile(Path("FAKTURA.F01")), "&DATUM@CISLO;");
}

TEST_F(FormEditorScreenTest, ThePrinterCodeListSkipsTheFirstCodesAndEndsWithThePorts) {
  // Three heading lines and fifteen code lines come before the first code that is listed, and the
  // included file has to lead in the same way.
  std::string dfp = "h1\r\nh2\r\nh3\r\n";
  for (int i = 1; i <= 15; ++i) dfp += "1 [" + std::to_string(10 + i) + "] left out\r\n";
  dfp += "27,69 [28] Tucne\r\n [77] begins with a blank\r\n\r\n#INCLUDE=MORE.DFP\r\n";
  WriteWholeFile(Path("LASER.DFP"), dfp);
  std::string more = "h1\r\nh2\r\nh3\r\n";
  for (int i = 1; i <= 15; ++i) more += "x\r\n";
  more += "27,45,1 [35] Podtrzeni\r\n";
  WriteWholeFile(Path("MORE.DFP"), more);
  std::vector<TEditorListItem> items;
  ASSERT_TRUE(DocumentGenerator(Path("LASER.DFP"), true, items));
  std::vector<std::string> texts;
  for (const auto& i : items) texts.push_back(i.text);
  // An item starts at the blank before its bracket, so the bytes in front of it are dropped. Lines
  // that are empty or begin with a blank give nothing, and the ports come once, after the included
  // codes.
  EXPECT_EQ(texts,
            (std::vector<std::string>{" [28] Tucne ", " [35] Podtrzeni ", std::string(" [91] - Výstup LPT1"_kam),
                                      std::string(" [92] - Výstup LPT2"_kam), std::string(" [93] - Výstup LPT3"_kam)}));
  // The list of F4 is the definition of the current output.
  shell::TInstallationRecord& r = shell::InstallationRecord();
  // A real copy is needed here, since r refers to the shared record that the lines below change.
  const shell::TInstallationRecord saved = r;
  r.VystupSestavy = 2;
  // Output 2 uses slot index 1: outputs count from 1, the slots from 0. The form's name plays no
  // part in this list.
  r.PrinterSlots[1].LptDefSoubor = "LASER";
  EXPECT_EQ(EditorListFileName("X.F01", true), shell::GetPrinterDefFolder() + "LASER.DFP");
  r = saved;
  // For a printer code the bracketed number is inserted behind a caret; for a variable it is the
  // first word, with leading blanks skipped and a semicolon kept.
  EXPECT_EQ(EditorListInsertion(texts[0], true), "^28");
  EXPECT_EQ(EditorListInsertion(texts[2], true), "^91");
  EXPECT_EQ(EditorListInsertion("@CISLO; cislo", false), "@CISLO;");
  EXPECT_EQ(EditorListInsertion("  &DATUM datum", false), "&DATUM");

  // A file that includes itself stops at the nesting limit; a missing one is
  // the file-error box.
  WriteWholeFile(Path("SELF.VAR"), "h\r\n@A\r\n#INCLUDE=SELF.VAR\r\n");
  // Running into the nesting limit is no failure: the call still returns true with what was read.
  ASSERT_TRUE(DocumentGenerator(Path("SELF.VAR"), false, items));
  EXPECT_EQ(items.size(), 9u);
  EXPECT_FALSE(DocumentGenerator(Path("NONE.VAR"), false, items));
  ASSERT_EQ(fileErrors.size(), 1u);
  EXPECT_EQ(fileErrors[0].substr(0, fileErrors[0].find('|')), std::string("Generátor dokladů"_kam));
}

TEST_F(FormEditorScreenTest, PrintLinesKeepTheRangeAndFillTheFirmsFields) {
  shell::UserRecord().Ico = "12345678";
  shell::UserRecord().Nazev1 = "Firma";
  // Without a range, remark lines are dropped, lines starting with '!' or '[' get " [!]" and
  // fields stay as typed. Inside a range a value overwrites the text in place: the 8 digits cover
  // "@ICO  ko" and leave "nec". A short value is padded to the field's width, an unknown field
  // turns to blanks, and a lone @ stays.
  struct Case {
    const char* name;
    std::vector<std::string> text, printed;
  } cases[] = {
      {"no range", {";poznamka", "a", "!x", "[y", "@ICO"}, {"a", "!x [!]", "[y [!]", "@ICO"}},
      {"range", {"hlava", "[ZacatekTisku]", "b", "[KonecTisku]", "c"}, {"b"}},
      {"range first", {"[ZacatekTisku]", "b", "c", "[KonecTisku]"}, {"b", "c"}},
      {"fields",
       {"[ZacatekTisku]", "ICO: @ICO  konec", "@NAZEV_1", "a @XYZ b", "mail x@"},
       {"ICO: 12345678nec", "Firma   ", "a      b", "mail x@"}},
      {"fonts across lines",
       {"\x13"
        "a",
        "b\x13"},
       {"^35a", "b^36"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EditedTextPrintLines(c.text), c.printed);
  }
}

}  // namespace
}  // namespace orb::print
