// The form chooser: FORMULAR.INI, groups, marks, copy, archive and delete
// on the exact file, rights, and the chooser on the headless screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "print/screens/viewer_screen.h"
#include "platform/keys.h"
#include "print/screens/form_chooser.h"
#include "ui/kit/kit_pick.h"
#include "print/screens/print_choice_screen.h"
#include "print_screen.h"
#include "print_util.h"
#include "shell/users/access_rights.h"
#include "ui/entry/entry_fixture.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/kit_menu.h"

namespace orb::print {
namespace {

using namespace platform;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

class FormChooserTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    StoreViewerScreen();
    ResetPrintFormFiles();
    ResetPrintChoice();
    shell::ResetRightsTable();
    std::filesystem::create_directories(Path("forms"));
    shell::Naming().Folders.InsPathIni = dir.path();
    // The copy and move dialog: its original and proposed name as it opens
    // (the first key it reads), then the new name typed or the proposal
    // taken as it stands.
    testing::OnEachDialog([this] { proposals.push_back(testing::TPrintScreen::FileNameDialog()); });
  }
  void TearDown() override {
    ui::SetMenuKeyReader(nullptr);
    shell::Naming().Folders = {};
    shell::ResetRightsTable();
    ResetPrintChoice();
    PrintFixture::TearDown();
  }
  void WriteForm(const std::string& name, const std::string& title, const std::string& line2 = "[ZAHLAVI]") {
    WriteWholeFile(Path("forms/" + name), title + "\r\n" + line2 + "\r\nx\r\n");
  }
  // The chooser's keys; F5 and F6 in them are followed by the copy dialog's
  // answer: newName typed, or the proposal accepted.
  void Press(std::initializer_list<uint16_t> k) {
    for (uint16_t key : k) {
      screen.Press({key});
      if (key == KeyF(5) || key == KeyF(6)) {
        if (newName.empty()) screen.Press({kKeyCtrlEnter});
        else screen.TypeAndAccept(newName);
      }
    }
  }
  bool Choose(std::initializer_list<uint16_t> k, TChooserMode mode = cmPrint, std::string mask = "") {
    Press(k);
    forms.clear();
    const bool r = FormChooser(mask.empty() ? Path("forms/PRN-BANK") : mask, forms, false, mode, {});
    EXPECT_EQ(screen.Pending(), 0u) << " keys left";
    return r;
  }
  bool Exists(const std::string& rel) { return std::filesystem::exists(Path(rel)); }
  testing::TPrintScreen screen;
  TFormList forms;
  std::vector<std::string> proposals;
  std::string newName;
};

TEST_F(FormChooserTest, IniRemembersTheFormAndTheGroupAndKeepsOtherSections) {
  WriteForm("PRN-BANK.F01", "B first");
  WriteForm("PRN-BANK.F02", "C second");
  WriteForm("PRN-BANK.FMU", std::string(1, char(16)) + "Z own forms", "@MASKA=PRN-BANK.U??;");
  WriteForm("PRN-BANK.U01", "Own");
  WriteWholeFile(Path("FORMULAR.INI"), "[Jine]\r\nKlic=hodnota\r\n");
  // The group entry sorts first (byte 16): Down, Down, Enter takes F02.
  ASSERT_TRUE(Choose({kKeyDown, kKeyDown, kKeyEnter}));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F02");
  EXPECT_EQ(PrintChoice().ChosenFormName, "PRN-BANK.F02");
  EXPECT_EQ(PrintChoice().FormVariantLetter, 'F');
  // Next time the remembered form is current.
  ASSERT_TRUE(Choose({kKeyEnter}));
  EXPECT_EQ(forms[0].name, "PRN-BANK.F02");
  // Into the group and its form.
  ASSERT_TRUE(Choose({kKeyHome, kKeyEnter, kKeyEnter}));
  EXPECT_EQ(forms[0].name, "PRN-BANK.U01");
  EXPECT_EQ(PrintChoice().FormVariantLetter, 'U');
  // The group opens again by itself.
  ASSERT_TRUE(Choose({kKeyEnter}));
  EXPECT_EQ(forms[0].name, "PRN-BANK.U01");
  std::string ini = ReadWholeFile(Path("FORMULAR.INI"));
  EXPECT_NE(ini.find("[Jine]\r\nKlic=hodnota"), std::string::npos);
  EXPECT_NE(ini.find("[PRN-BANK]\r\nSkupina=PRN-BANK.U??"), std::string::npos) << ini;
  // The entry current when the mask was left: the group entry itself.
  EXPECT_NE(ini.find("[PRN-BANK.F??]\r\nFormular=PRN-BANK.FMU"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[PRN-BANK.U??]\r\nFormular=PRN-BANK.U01"), std::string::npos) << ini;
  // A remembered group whose files are gone is forgotten.
  std::filesystem::remove(Path("forms/PRN-BANK.U01"));
  reports.clear();
  EXPECT_FALSE(Choose({kKeyEsc}));
  EXPECT_TRUE(PrintChoice().ChosenFormName.empty());
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports[0].find("Změna masky pro hlednání formulářů"_kam), std::string::npos);
  ini = ReadWholeFile(Path("FORMULAR.INI"));
  EXPECT_NE(ini.find("Skupina=\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Jine]\r\nKlic=hodnota"), std::string::npos);
  // Entering a group whose files are gone: the file error, the report in
  // the switch's own words, the caller's list stays open.
  reports.clear();
  fileErrors.clear();
  ASSERT_TRUE(Choose({kKeyHome, kKeyEnter, kKeyDown, kKeyEnter}));
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
  ASSERT_EQ(fileErrors.size(), 1u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::string("Změna masky pro hledání formulářů~"_kam) + Path("forms/PRN-BANK.F??"));
  // Without NavratDoSkupFrm no group is written.
  WriteForm("PRN-BANK.U01", "Own");
  PrintChoice().NavratDoSkupFrm = false;
  ASSERT_TRUE(Choose({kKeyHome, kKeyEnter, kKeyEnter}));
  EXPECT_NE(ReadWholeFile(Path("FORMULAR.INI")).find("Skupina=\r\n"), std::string::npos);
}

TEST_F(FormChooserTest, MarksGoOutInListOrderAtMostAHundred) {
  for (int i = 1; i <= 99; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    WriteForm("PRN-BANK.F" + n, "Form " + n);
  }
  WriteForm("PRN-BANK.U01", "Form 99b");
  WriteForm("PRN-BANK.U02", "Form 99c");
  WriteForm("PRN-BANK.U03", "%Fixed one");
  ASSERT_TRUE(Choose({kKeyGreyPlus, kKeyEnter}, cmPrint, Path("forms/PRN-BANK.*")));
  ASSERT_EQ(forms.size(), 100u);  // 101 marked, the fixed form never
  // The fixed form sorts first but is never marked; the 101st mark (U02)
  // is left out.
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
  EXPECT_EQ(forms.back().name, "PRN-BANK.U01");
  EXPECT_EQ(PrintChoice().ChosenFormName, "PRN-BANK.U01");
}

// The group entries of a fresh unit: the own forms' entry with a separator
// line below it, the distribution forms' entry with one above it. The
// cursor never rests on a separator line, so Enter never takes the group
// file behind it as a form to print.
TEST_F(FormChooserTest, TheCursorStepsOverSeparatorLines) {
  WriteForm("PRN-BANK.FMU", std::string("\x10\xFE. Own forms ...") + char(25), "@MASKA=PRN-BANK.U??;");
  WriteForm("PRN-BANK.UMF", std::string("\xFE. Distribution forms ...") + char(24), "@MASKA=PRN-BANK.F??;");
  WriteForm("PRN-BANK.F01", "Form one");
  // Into the own forms (only the way back is there), back to the
  // distribution forms, then Down over the separator to the form.
  ASSERT_TRUE(Choose({kKeyEnter, kKeyEnter, kKeyDown, kKeyEnter}));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
  // End and Up step over it as well; Ins moves on to an entry.
  ASSERT_TRUE(Choose({kKeyEnd, kKeyUp, kKeyUp, kKeyEnter, kKeyEnter, kKeyIns, kKeyEnter}));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
}

// F1, named by the hint line's prefix, opens the program's help; the
// choice goes on.
TEST_F(FormChooserTest, F1OpensTheHelpAndTheChoiceGoesOn) {
  WriteForm("PRN-BANK.F01", "Form one");
  WriteForm("PRN-BANK.F02", "Form two");
  int helped = 0;
  ui::PickHelpHook.Set([&](uint16_t, uint16_t, uint16_t, uint16_t) { ++helped; });
  ASSERT_TRUE(Choose({KeyF(1), kKeyEnter}));
  ui::PickHelpHook.Reset();
  EXPECT_EQ(helped, 1);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
}

TEST_F(FormChooserTest, InsToggleGreyMinusAndTheSingleFormTakenAtOnce) {
  WriteForm("PRN-BANK.F01", "A");
  WriteForm("PRN-BANK.F02", "B");
  WriteForm("PRN-BANK.F03", "C");
  // Ins marks A and moves on; Space marks B; Space on C and back to A.
  ASSERT_TRUE(Choose({kKeyIns, kKeySpace, kKeyEnter}));
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
  EXPECT_EQ(forms[1].name, "PRN-BANK.F02");
  ASSERT_TRUE(Choose({kKeyGreyPlus, kKeyGreyMinus, kKeyEnd, KeyF(9)}));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].name, "PRN-BANK.F03");
  std::filesystem::remove(Path("forms/PRN-BANK.F02"));
  std::filesystem::remove(Path("forms/PRN-BANK.F03"));
  PrintChoice().AutoChooseSingleForm = true;
  ASSERT_TRUE(Choose({}));
  EXPECT_EQ(forms[0].name, "PRN-BANK.F01");
}

TEST_F(FormChooserTest, DeleteMovesTheExactFileUnderTheNextFreeNumber) {
  WriteForm("PRN-BANK.F03", "A three");
  WriteForm("PRN-BANK.F07", "B seven");
  std::filesystem::create_directories(Path("forms/DEL"));
  WriteWholeFile(Path("forms/DEL/PRN-BANK.F04"), "older\r\n");
  ScriptAnswers({true});
  EXPECT_FALSE(Choose({KeyF(8), kKeyEsc}));
  EXPECT_FALSE(Exists("forms/PRN-BANK.F03"));
  EXPECT_EQ(ReadWholeFile(Path("forms/DEL/PRN-BANK.F05")).substr(0, 7), "A three");
  EXPECT_EQ(ReadWholeFile(Path("forms/DEL/PRN-BANK.F04")), "older\r\n");
  // The last form of a list stays.
  warnings.clear();
  EXPECT_FALSE(Choose({KeyF(8), kKeyEsc}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("S posledním formulářem"_kam), std::string::npos);
  // No free number: the form is kept and no archived form is overwritten.
  WriteForm("PRN-BANK.F98", "C ninety-eight");
  WriteWholeFile(Path("forms/DEL/PRN-BANK.F99"), "archived\r\n");
  warnings.clear();
  ScriptAnswers({true});
  EXPECT_FALSE(Choose({kKeyEnd, KeyF(8), kKeyEsc}));
  EXPECT_TRUE(Exists("forms/PRN-BANK.F98"));
  EXPECT_EQ(ReadWholeFile(Path("forms/DEL/PRN-BANK.F99")), "archived\r\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Formulář nebyl zrušen"_kam), std::string::npos);
  // "Ne" keeps it too.
  ScriptAnswers({false});
  EXPECT_FALSE(Choose({KeyF(8), kKeyEsc}));
  EXPECT_TRUE(Exists("forms/PRN-BANK.F07"));
}

TEST_F(FormChooserTest, AWildCardInANameDeletesNothingElse) {
  WriteForm("A*.F01", "1 star");
  WriteForm("AB.F01", "2 b");
  WriteForm("AC.F01", "3 c");
  WriteForm("A?.F02", "4 question");
  ScriptAnswers({true, true});
  EXPECT_FALSE(Choose({KeyF(8), kKeyEnd, KeyF(8), kKeyEsc}, cmPrint, Path("forms/A*")));
  EXPECT_TRUE(Exists("forms/AB.F01"));
  EXPECT_TRUE(Exists("forms/AC.F01"));
  EXPECT_FALSE(Exists("forms/A*.F01"));
  EXPECT_FALSE(Exists("forms/A?.F02"));
  EXPECT_TRUE(Exists("forms/DEL/A*.F02"));
  EXPECT_TRUE(Exists("forms/DEL/A?.F03"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("forms/DEL")), {}), 2);
}

TEST_F(FormChooserTest, CopyProtectsTheProgramsFormsAndArchiveMovesBothWays) {
  WriteForm("PRN-BANK.F01", "A bank");
  WriteForm("PRN-BANK.F02", "B bank");
  ASSERT_FALSE(Choose({KeyF(5), kKeyEsc}));
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], "PRN-BANK.F01>PRN-BANK.U01");
  EXPECT_EQ(ReadWholeFile(Path("forms/PRN-BANK.U01")), ReadWholeFile(Path("forms/PRN-BANK.F01")));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("vlastní formuláře"_kam), std::string::npos);
  // Without OchranaFrm the name is proposed as it is.
  PrintChoice().OchranaFrm = false;
  newName = "MOJE.F01";
  ASSERT_FALSE(Choose({KeyF(5), kKeyEsc}));
  EXPECT_EQ(proposals[1], "PRN-BANK.F01>PRN-BANK.F01");
  EXPECT_TRUE(Exists("forms/MOJE.F01"));
  // F6 into the archive, F10 opens it, F6 there brings it back.
  newName.clear();
  ASSERT_FALSE(Choose({KeyF(6), kKeyEsc}, cmPrint, Path("forms/PRN-BANK.F??")));
  EXPECT_TRUE(Exists("forms/STK/PRN-BANK.F01"));
  EXPECT_FALSE(Exists("forms/PRN-BANK.F01"));
  ASSERT_FALSE(Choose({KeyF(10), kKeyEnter, KeyF(6), kKeyEsc}, cmPrint, Path("forms/PRN-BANK.F??")));
  EXPECT_TRUE(Exists("forms/PRN-BANK.F01"));
  EXPECT_FALSE(Exists("forms/STK/PRN-BANK.F01"));
  // A target that exists is replaced only on "Ano".
  WriteWholeFile(Path("forms/KEEP.F01"), "keep\r\n");
  newName = "KEEP.F01";
  ScriptAnswers({false});
  ASSERT_FALSE(Choose({KeyF(5), kKeyEsc}, cmPrint, Path("forms/PRN-BANK.F??")));
  EXPECT_EQ(ReadWholeFile(Path("forms/KEEP.F01")), "keep\r\n");
  EXPECT_TRUE(IsProtectedFormName("SK_POHYB.F_1"));
  EXPECT_FALSE(IsProtectedFormName("PRN-BANK.U01"));
  EXPECT_FALSE(IsProtectedFormName("PRN-BANK.FMU"));
  EXPECT_FALSE(IsProtectedFormName("MOJE.F01"));
}

TEST_F(FormChooserTest, RightsOfTheCommandGuardEditCopyMoveAndDelete) {
  WriteForm("PRN-BANK.F01", "A bank");
  WriteForm("PRN-BANK.F02", "B bank");
  std::vector<uint8_t> rights(1000, 0);
  rights[299] = rights[300] = shell::atReadOnly;
  shell::SetRightsTableSize(838);
  shell::AllocRightsTable();
  shell::LoadRightsTable(rights.data());
  PrintChoice().RightsCommand = 300;
  // The form editor keeps the cursor place of a file it closed in MEMO.INI.
  const auto edited = [&] { return ReadWholeFile(Path("MEMO.INI")).find("[PRN-BANK.F01]") != std::string::npos; };
  // Refused: no dialog opens, so the keys go to the chooser alone.
  screen.Press({KeyF(4), KeyF(5), KeyF(6), KeyF(8)});
  ASSERT_FALSE(Choose({kKeyEsc}));
  EXPECT_EQ(warnings.size(), 4u);
  for (const auto& w : warnings) EXPECT_NE(w.find("Přístup zakázán"_kam), std::string::npos);
  EXPECT_FALSE(edited());
  EXPECT_TRUE(proposals.empty());
  EXPECT_TRUE(Exists("forms/PRN-BANK.F01"));
  EXPECT_FALSE(Exists("forms/STK"));
  EXPECT_FALSE(Exists("forms/DEL"));
  PrintChoice().RightsCommand = 0;
  // F4 opens the form in the editor (Esc leaves it), Esc the chooser.
  ASSERT_FALSE(Choose({KeyF(4), kKeyEsc, kKeyEsc}));
  EXPECT_TRUE(edited());
}

TEST_F(FormChooserTest, PickFormHookAndTheMissingFormsNotice) {
  WriteForm("KARTA.F01", "A card");
  WriteForm("KARTA.F02", "B card");
  InstallPrintForms();
  Press({kKeyEnter});
  std::string chosen = "KARTA.F02";
  // The given name is current; the entry mode writes no FORMULAR.INI.
  ASSERT_TRUE(ui::PickFormHook(Path("forms/KARTA.F??"), chosen));
  EXPECT_EQ(chosen, "KARTA.F02");
  EXPECT_TRUE(CurrentPrintForm().name.empty());
  EXPECT_FALSE(Exists("FORMULAR.INI"));
  ui::ShowMissingFormHook();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Chybí formulář"_kam), std::string::npos);
  // No file for the mask: the file error, then the notice.
  reports.clear();
  EXPECT_FALSE(ui::PickFormHook(Path("forms/NIC.F??"), chosen));
  ASSERT_EQ(fileErrors.size(), 1u);
  EXPECT_NE(fileErrors[0].find("|2"), std::string::npos);
  ASSERT_EQ(reports.size(), 1u);
  ui::PickFormHook.Reset();
  ui::ShowMissingFormHook.Reset();
}

class TOneItemModule : public IPrintModule {
 public:
  int documents = 0;
  bool Field(std::string_view, int32_t, std::string_view, std::string&) override { return false; }
  bool Document(int32_t, std::string&, int32_t& items) override {
    ++documents;
    items = 1;
    return true;
  }
  std::vector<TMarkedRecord> MarkedRecords() override { return {{1, 0}, {2, 0}}; }
};

TEST_F(FormChooserTest, CopiesQuestionAndThePrintMenu) {
  WriteForm("PRN-BANK.F01", "%Quick", "[RADEK]");
  WriteForm("PRN-BANK.F02", "Asked", "[RADEK]");
  // The copies dialog: counted as it opens (its first key).
  int asked = 0;
  testing::OnEachDialog([&] { ++asked; });
  uint8_t copies = 4;
  BindPrintCopies(&copies);
  // The finished print opens the viewer: it is left at once.
  int viewed = 0;
  ViewerHooks().ViewerKey.Set([&] {
    ++viewed;
    return uint16_t(kKeyEsc);
  });
  TOneItemModule m;
  // The "%" form sorts after "Asked": End, Enter. No question, one copy.
  Press({kKeyEnd, kKeyEnter});
  EXPECT_TRUE(MarkAndPrintRecords(true, Path("forms/PRN-BANK"), Path("O.LST"), m, true));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(m.documents, 2);
  EXPECT_EQ(viewed, 1);
  // "Zpět" in the copies question prints nothing.
  copies = 3;
  Press({kKeyHome, kKeyEnter, kKeyEsc});
  EXPECT_FALSE(MarkAndPrintRecords(true, Path("forms/PRN-BANK"), Path("O.LST"), m, true));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(m.documents, 2);
  // The module routes by the chosen form: after "Zpět" none is left.
  EXPECT_TRUE(PrintChoice().ChosenFormName.empty());
  // Nor after the warning that nothing is marked, nor after a chooser
  // that found no form, whatever an earlier print chose.
  struct TNoMarks : TOneItemModule {
    std::vector<TMarkedRecord> MarkedRecords() override { return {}; }
  } unmarked;
  PrintChoice().ChosenFormName = "PRN-BANK.F01";
  EXPECT_FALSE(MarkAndPrintRecords(true, Path("forms/PRN-BANK"), Path("O.LST"), unmarked, true));
  EXPECT_TRUE(PrintChoice().ChosenFormName.empty());
  PrintChoice().ChosenFormName = "PRN-BANK.F01";
  EXPECT_FALSE(ChooseFormAndPrint(Path("forms/NIC"), Path("O.LST"), m, false));
  EXPECT_TRUE(PrintChoice().ChosenFormName.empty());
  warnings.clear();
  reports.clear();
  fileErrors.clear();
  // A print of one document: one copy, the setting back afterwards.
  Press({kKeyEnter, kKeyCtrlEnter});
  EXPECT_TRUE(ChooseFormAndPrint(Path("forms/PRN-BANK"), Path("O.LST"), m, false));
  EXPECT_EQ(m.documents, 3);
  EXPECT_EQ(copies, 3);
  // Esc: nothing chosen.
  Press({kKeyEsc});
  EXPECT_FALSE(ChooseFormAndPrint(Path("forms/PRN-BANK"), Path("O.LST"), m, false));
  EXPECT_TRUE(PrintChoice().ChosenFormName.empty());
  // The print menu: the screen as it waits for its first key.
  std::string shown;
  ui::SetMenuKeyReader([&] {
    if (shown.empty()) shown = testing::TPrintScreen::Text();
    return platform::ReadKeyWord();
  });
  EXPECT_EQ(PrintOutputMenu(), 1);  // off: never shown
  EXPECT_TRUE(shown.empty());
  PrintChoice().OfferPrintMenu = true;
  Press({kKeyDown, kKeyEnter});  // the second item
  EXPECT_EQ(PrintOutputMenu(), 1);
  EXPECT_NE(shown.find("1. Standardní"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2. Volitelný"), std::string::npos) << shown;
  EXPECT_NE(shown.find("3. Žádný ················ <ESC>"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("4. "), std::string::npos) << shown;
  PrintChoice().DbfExportMode = true;
  shown.clear();
  Press({kKeyDown, kKeyDown, kKeyEnter});  // the third item, the export
  EXPECT_EQ(PrintOutputMenu(), 3);
  EXPECT_NE(shown.find("3. Export do DBF souboru"), std::string::npos) << shown;
  EXPECT_NE(shown.find("4. Žádný"), std::string::npos) << shown;
  Press({kKeyEsc});
  EXPECT_EQ(PrintOutputMenu(), 2);
  ui::SetMenuKeyReader(nullptr);
  EXPECT_EQ(screen.Pending(), 0u);
}

// The chooser on the headless screen.
class FormChooserScreenTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::InitColorSchemes();
    ResetPrintChoice();
    std::filesystem::create_directories(dir.path() + "/forms");
    shell::Naming().Folders.InsPathIni = dir.path();
    // The delete question (answered "Ne") looks at the chooser's screen.
    WarningQuestionHook.Set([this](std::string_view) {
      for (int r = 1; r <= 25; ++r) rows.push_back(Row(r, 1, 80));
      return false;
    });
  }
  void TearDown() override {
    WarningQuestionHook.Reset();
    shell::Naming().Folders = {};
    EntryTest::TearDown();
  }
  testing::TTempDir dir;
  std::vector<std::string> rows;
};

TEST_F(FormChooserScreenTest, ShowsTheTitledListWithMarksAndGroups) {
  WriteWholeFile(dir.path() + "/forms/PRN-BANK.F01", "%Standard\r\n[_STD_TISK]\r\n");
  WriteWholeFile(dir.path() + "/forms/PRN-BANK.F02", "Vypis banky\r\n[ZAHLAVI]\r\n");
  WriteWholeFile(dir.path() + "/forms/PRN-BANK.FMU", "\x10Vlastni\x19\r\n@MASKA=PRN-BANK.U??;\r\n");
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyDown).Key(kKeyIns).Key(KeyF(8)).Key(kKeyEsc);
  TFormList forms;
  EXPECT_FALSE(FormChooser(dir.path() + "/forms/PRN-BANK", forms, false, cmPrint, {}));
  std::string screen;
  for (const auto& r : rows) screen += r + "\n";
  EXPECT_NE(screen.find(" Formuláře pro tisk "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Vlastni"), std::string::npos) << screen;
  EXPECT_NE(screen.find("»"), std::string::npos) << screen;
  EXPECT_NE(screen.find("─────"), std::string::npos) << screen;         // the separator below the group
  EXPECT_NE(screen.find("►Vypis banky"), std::string::npos) << screen;  // marked
  EXPECT_NE(screen.find("Standard"), std::string::npos) << screen;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/forms/PRN-BANK.F02"));
}

}  // namespace
}  // namespace orb::print
