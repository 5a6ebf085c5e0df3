// The statement window on a headless screen: the form list of command 341,
// a typed cell edited and recomputed, the printout as text, and FORMULAR.INI
// keeping the print-form sections beside its statement sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_set_expr.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "print/screens/form_chooser.h"
#include "print/screens/form_editor.h"
#include "print/screens/form_files.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_data.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_output.h"
#include "print/core/variables_file.h"
#include "print/screens/statement_window.h"
#include "recfile/engine_status.h"
#include "recfile/record_file.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "statement_fixture.h"

namespace orb::print {
namespace {

using platform::KeyF;

class StatementWindowTest : public testing::TStatementFolderTest {
 protected:
  void SetUp() override {
    TStatementFolderTest::SetUp();
    ui::ResetWindows();
    ui::ResetColorSets();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    ui::ResetKeyTables();
    ui::BindPickListKeys();
    recfile::ViewReportHook.Set([this](std::string_view file) {
      if (file == folder_ + ProtocolName()) {
        ++shown_;
        return;
      }
      shot_ = ui::testing::SnapText(1, 1, 80, 25);
      std::ifstream in(std::string(file), std::ios::binary);
      std::string line;
      while (std::getline(in, line)) printed_.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
    });
    shell::Naming().Folders.InsPathIni = dir_.string();
    QuestionHook.Set([](std::string_view) { return false; });
    ResetStatementCompute();
    InitStatementsUnit();
    // The engine opens the unit's variables files in the test's folder.
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    ResetVariablesFiles();
  }
  void TearDown() override {
    ResetStatementComputeSources();
    ResetVariablesFiles();
    recfile::ResetEngineState();
    QuestionHook.Reset();
    ResetStatementCompute();
    ui::ResetWindows();
    ui::ResetEntryState();
    TStatementFolderTest::TearDown();
  }
  // The form VYKAZ_03.FRM (with a further body line when given) and a file
  // without the statement mark.
  void WriteForms(const std::string& lastBodyLine = "") {
    std::vector<std::string> lines = {
        "Prodej za mesic",
        "@VYK",
        "A|######.##||R|S",
        "B|######.##|A*2|S|S",
        "@PORADI_SOUCTU = 2",
        "@ZACATEK",
        "Prodej    @A         @B         @TAB",
        "Celkem    @A         @B         @RADEK 1",
    };
    if (!lastBodyLine.empty()) lines.push_back(lastBodyLine);
    lines.push_back("@KONEC");
    WriteForm("VYKAZ_03.FRM", lines);
    WriteForm("vykaz_04.frm", {"Bez znacky", "nic"});
  }
  platform::THeadlessConsole& Keys() { return screen_.console; }

  ui::testing::THeadlessScreen screen_;
  std::vector<std::string> printed_, shot_;
};

TEST_F(StatementWindowTest, ListOpensTheFormATypedCellRecomputesAndF9Prints) {
  WriteForms();
  WriteForm("FORMULAR.INI", {"[TISK_FAKTURY]", "Formular=FAKTURA.F01"});
  std::vector<TStatementListEntry> list = ReadStatementList(StatementKindMask(skVykazy));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Bez znacky (neplatný)"_kam);
  EXPECT_EQ(list[0].type, 0);
  EXPECT_EQ(list[1].type, 1);
  // The list starts on the first entry: Down to the form, Enter opens it;
  // 12 into A1, Enter recomputes, F9 prints, Esc leaves window and list.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  Keys().Type("12").Key(platform::kKeyEnter).Key(KeyF(9)).Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  StatementForms(skVykazy);
  ASSERT_EQ(printed_.size(), 2u);
  // The window at F9: the body behind the fields, the recomputed cells.
  ASSERT_GE(shot_.size(), 4u);
  EXPECT_EQ(shot_[2].rfind("║Prodej        12.00      24.00   TAB  ", 0), 0u) << shot_[2];
  EXPECT_EQ(shot_[3].rfind("║Celkem        12.00      24.00   RADEK 1  ", 0), 0u) << shot_[3];
  // The lower edge: the current cell A2 and the mark of modified data.
  ASSERT_EQ(shot_.size(), 25u);
  EXPECT_EQ(shot_[22].rfind("╚═(1:2)", 0), 0u) << shot_[22];
  EXPECT_NE(shot_[22].find("(*)"), std::string::npos) << shot_[22];
  EXPECT_EQ(printed_[0], "Prodej        12.00      24.00   TAB");
  EXPECT_EQ(printed_[1], "Celkem        12.00      24.00   RADEK 1");
  std::ifstream in(folder_ + "FORMULAR.INI", std::ios::binary);
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("[TISK_FAKTURY]\r\nFormular=FAKTURA.F01"), std::string::npos) << ini;
  EXPECT_NE(ini.find("VERZE=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Formular=VYKAZ_03.FRM"), std::string::npos) << ini;
}

// The signature texts are the station's settings: shown from the
// installation record, an edit goes back into it (saved with the record at
// the normal end), and the header and footer keywords read them too.
TEST_F(StatementWindowTest, SignatureTextsAreKeptInTheInstallationRecord) {
  WriteForms("Sestavil  @ODP_UCET                Tel. @TELEFON");
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.OdpZaUcetnic = "";
  r.Telefon = "777 111";
  // Enter from A1 over A2 to the signature, a name typed, F9 to see the
  // window.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter).Type("Novak").Key(platform::kKeyEnter);
  Keys().Key(KeyF(9)).Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  StatementForms(skVykazy);
  EXPECT_EQ(r.OdpZaUcetnic.str(), "Novak");
  EXPECT_EQ(r.Telefon.str(), "777 111");
  ASSERT_GE(shot_.size(), 5u);
  EXPECT_NE(shot_[4].find("Sestavil  Novak"), std::string::npos) << shot_[4];
  EXPECT_NE(shot_[4].find("Tel. 777 111"), std::string::npos) << shot_[4];
  bool found = false;
  EXPECT_EQ(StatementKeywordValue("ODP_UCET", found), "Novak");
  EXPECT_TRUE(found);
  EXPECT_EQ(StatementKeywordValue("TELEFON", found), "777 111");
  r.OdpZaUcetnic = "";
  r.Telefon = "";
}

// The body is drawn behind the fields as the check wrote it, the line mark
// of a marked row (254, after the form's width) included.
TEST_F(StatementWindowTest, TheBackgroundKeepsTheLineMarkOfMarkedRows) {
  WriteForms();
  ASSERT_TRUE(CheckStatementForm("VYKAZ_03.FRM"));
  const TStatementState& s = StatementState();
  ui::TEntryScreen screen;
  ui::InitEntryScreen(screen);
  ui::SetEntryWindow(screen, 2, 3, 79, 22, 0, 7, 7);
  DrawStatementBackground(screen, ui::ColorSets().FormColors);
  ASSERT_TRUE(screen.virtualScreen.Inside(s.formWidth + 1, 1));
  EXPECT_EQ(screen.virtualScreen.At(s.formWidth + 1, 1).ch, 254);  // "@TAB" marks its line
  EXPECT_EQ(screen.virtualScreen.At(s.formWidth + 1, 2).ch, 254);  // and so does "@RADEK"
  EXPECT_EQ(screen.virtualScreen.At(1, 1).ch, 'P');
}

TEST_F(StatementWindowTest, F4EditsTheSumRowAndLeavingRewritesTheForm) {
  WriteForms();
  std::vector<std::string> asked;
  QuestionHook.Set([&](std::string_view text) {
    asked.push_back(KamenickyToUtf8(text));
    return asked.back().find("Formulář byl upraven") != std::string::npos;
  });
  // 12 into A1; Enter goes on to A2 (B1 of the S column is skipped); F4
  // there edits the sum row "1" into "1,1".
  Keys().Type("12").Key(platform::kKeyEnter).Key(KeyF(4)).Key(platform::kKeyEnd).Type(",1").Key(platform::kKeyEnter);
  Keys().Key(KeyF(9)).Key(platform::kKeyEsc);
  StatementState().kind = skVykazy;
  ASSERT_TRUE(EditStatementForm("VYKAZ_03.FRM"));
  ASSERT_EQ(printed_.size(), 2u);
  EXPECT_EQ(printed_[1], "Celkem        24.00      48.00   RADEK 1");
  ASSERT_EQ(asked.size(), 2u);
  std::vector<std::string> form = ReadLines("VYKAZ_03.FRM");
  ASSERT_EQ(form.size(), 9u);
  EXPECT_EQ(form[7], "Celkem    @A         @B         @RADEK 1,1");
  EXPECT_EQ(form[6], "Prodej    @A         @B         @TAB");
}

TEST_F(StatementWindowTest, F5FillsAtOnceOnLevelOneAndAsksForTheKeysAbove) {
  for (const char* level : {"; level 1", "@CISLO_SOUBORU = 14"}) {
    SCOPED_TRACE(level);
    WriteForm("VYKAZ_05.FRM", {"Klice", "@VYK", "A|######.##||R|S", level, "@ZACATEK", "Klic @KLC  @A @TAB", "@KONEC"});
    // Each fill makes its ledger source; a run over the keys first sorts
    // the ledger for them.
    int fills = 0;
    bool sorted = false;
    THookScope<std::unique_ptr<ILedgerSource>()> ledger(StatementLedgerSourceHook, [&] {
      ++fills;
      return std::make_unique<testing::TEmptyLedger>();
    });
    THookScope<void(std::string_view)> progress(progress::Hooks().Open, [&](std::string_view title) {
      sorted = sorted || title == std::string_view("Třídění hlavní knihy"_kam);
    });
    // F5, then Esc: on level 1 it leaves the window, above it it cancels
    // the key-condition dialog and a second one leaves.
    Keys().Key(KeyF(5)).Key(platform::kKeyEsc);
    if (level[0] != ';') Keys().Key(platform::kKeyEsc);
    StatementState().kind = skVykazy;
    ASSERT_TRUE(EditStatementForm("VYKAZ_05.FRM"));
    if (level[0] == ';') {
      EXPECT_EQ(fills, 1);
      EXPECT_FALSE(sorted) << "one fill, not a run over the keys";
    } else {
      EXPECT_EQ(fills, 0);
    }
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

// The time a fill took stands on the window's lower edge.
TEST_F(StatementWindowTest, F5ShowsHowLongTheFillTook) {
  WriteForm("VYKAZ_05.FRM", {"Klice", "@VYK", "A|######.##||R|S", "@ZACATEK", "Radek @A  @TAB", "@KONEC"});
  platform::TManualClock clock;
  platform::SetClock(&clock);
  THookScope<std::unique_ptr<ILedgerSource>()> ledger(StatementLedgerSourceHook, [&] {
    clock.SleepMs(75 * 1000 + 400);
    return std::make_unique<testing::TEmptyLedger>();
  });
  Keys().Key(KeyF(5)).Key(KeyF(9)).Key(platform::kKeyEsc);
  StatementState().kind = skVykazy;
  ASSERT_TRUE(EditStatementForm("VYKAZ_05.FRM"));
  platform::SetClock(nullptr);
  ASSERT_EQ(shot_.size(), 25u);
  // Column 65 of the edge: eight characters follow up to the corner, the
  // mark of the data the fill changed "(*)" among them.
  const std::string frame = "═";
  EXPECT_NE(shot_[22].find("[01:15]" + frame + frame + frame + "(*)" + frame + frame + "╝"), std::string::npos)
      << shot_[22];
}

TEST_F(StatementWindowTest, AnEmptyPrintSectionPrintsAsText) {
  WriteForm("VYKAZ_06.FRM", {"Tisk", "@VYK", "A|######.##||R|S", "[Zacatek_Tisku]", "[Konec_Tisku]", "@ZACATEK",
                             "Radek @A @TAB", "@KONEC"});
  ASSERT_TRUE(CheckStatementForm("VYKAZ_06.FRM"));
  PrintStatement("VYKAZ_06.FRM");
  EXPECT_EQ(printed_, std::vector<std::string>{"Radek      0.00"});
  EXPECT_FALSE(std::filesystem::exists(folder_ + "VYKAZ_06.#00"));
}

// A header file named with its own path is checked and printed from there;
// a plain name is the forms folder's.
TEST_F(StatementWindowTest, HeaderAndFooterFilesMayCarryTheirOwnPath) {
  // A short folder of its own: the name is kept to 67 characters.
  const std::string own = "/tmp/orbh" + std::to_string(::getpid());
  std::filesystem::create_directories(own);
  std::ofstream(own + "/HLAVA.TXT", std::ios::binary) << "Hlavicka z vlastni cesty\r\n; not printed\r\n";
  WriteForm("PATA.TXT", {"Pata"});
  WriteForm("VYKAZ_06.FRM", {"Tisk", "@VYK", "A|######.##||R|S", "@SOUBOR_HLAVA = " + own + "\\hlava.txt",
                             "@SOUBOR_PATA = PATA.TXT", "@ZACATEK", "Radek @A @TAB", "@KONEC"});
  const bool checked = CheckStatementForm("VYKAZ_06.FRM");
  PrintStatement("VYKAZ_06.FRM");
  std::filesystem::remove_all(own);
  EXPECT_TRUE(checked) << ::testing::PrintToString(Protocol());
  EXPECT_EQ(printed_, (std::vector<std::string>{"Hlavicka z vlastni cesty", "Radek      0.00", "Pata"}));
}

TEST_F(StatementWindowTest, ListTypesMarkersAndSeparators) {
  WriteForm("VYKAZ_01.FRM", {"A rozvaha\x19", "@VYK"});
  WriteForm("VYKAZ_02.FRM", {"B navod", "@TEXT"});
  WriteForm("VYKAZ_03.FRM", {"C skupina\x18", "@MASKA = rozbor??.frm"});
  WriteForm("VYKAZ_04.FRM", {"D stary", "nic"});
  WriteForm("KALKUL01.FRM", {"jina maska", "@VYK"});
  std::vector<std::string> got;
  for (const TStatementListEntry& e : ReadStatementList("VYKAZ_??.FRM"))
    got.push_back(std::to_string(e.entryKind) + std::to_string(e.type) + " " + KamenickyToUtf8(e.title) + " " + e.mask);
  EXPECT_EQ(got, (std::vector<std::string>{"11 A rozvaha ", "21 A rozvaha ", "12 B navod ", "03 C skupina ROZBOR??.FRM",
                                           "13 C skupina ROZBOR??.FRM", "10 D stary (neplatný) "}));
}

// F4 in the list edits the form file with the editor's variable keys bound
// to the statement's own procedure; outside the engine they are not active.
TEST_F(StatementWindowTest, TheFormEditorPicksVariablesOnlyWhileTheEngineRuns) {
  WriteForms();
  // A changed text left with Esc asks whether to save ("Ne"): the editor's
  // key line then tells whether F10..F12 are offered.
  std::vector<bool> bound;
  THookScope<bool(std::string_view)> asked(QuestionHook, [&](std::string_view) {
    bound.push_back(ui::testing::SnapText(1, 25, 80, 25)[0].find("F10,F11,F12") != std::string::npos);
    return false;
  });
  Keys().Key(platform::kKeyDown).Key(KeyF(4)).Type("x").Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  StatementForms(skVykazy);
  EXPECT_EQ(bound, std::vector<bool>{true});
  EXPECT_FALSE(StatementFormsRunning());
  Keys().Type("x").Key(platform::kKeyEsc);
  EditFormFile(StatementFormsFolder() + "VYKAZ_03.FRM");
  EXPECT_EQ(bound, (std::vector<bool>{true, false}));
  EXPECT_EQ(Keys().Pending(), 0u);
}

// A form that fails its check keeps its first error in the list: F4 then
// opens the editor at that line and column.
TEST_F(StatementWindowTest, F4AfterAFailedCheckOpensTheEditorAtTheFirstError) {
  WriteForm("VYKAZ_03.FRM", {"Chybny", "@VYK", "A|######.##||R|S", "@POPIS 4", "@ZACATEK", "Radek @A @TAB", "@KONEC"});
  // The editor's place of the file as it stands while the editor runs (the
  // end question after a change).
  std::vector<std::string> places;
  THookScope<bool(std::string_view)> asked(QuestionHook, [&](std::string_view) {
    std::vector<std::string> ini = ReadLines("MEMO.INI");
    places.push_back(ini.empty() ? std::string() : ini[0] + " " + ini[2] + " " + ini[4]);
    return false;
  });
  // Enter opens the form (the check fails), F4 edits it, Esc ends the list.
  Keys().Key(platform::kKeyEnter).Key(KeyF(4)).Type("x").Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  StatementForms(skVykazy);
  EXPECT_EQ(places, std::vector<std::string>{"[VYKAZ_03.FRM] CurLine=3 CurCol=7"});
}

TEST_F(StatementWindowTest, CommandReachesTheEngineAndAnEmptyFolderSaysSo) {
  std::vector<std::string> warnings;
  THookScope<void(std::string_view)> warned(WarningHook, [&](std::string_view text) { warnings.emplace_back(text); });
  std::vector<std::string> reports;
  THookScope<void(std::string_view)> reported(ReportHook, [&](std::string_view text) { reports.emplace_back(text); });
  StatementForms(skKalkulace);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("KALKUL??.FRM"), std::string::npos);
  EXPECT_NE(warnings[0].find(std::string(" : chybí formuláře"_kam)), std::string::npos);
  ASSERT_EQ(reports.size(), 1u) << "the warning is followed by the advice box";
  EXPECT_EQ(reports[0].rfind(std::string("Protože si vážím našich uživatelů"_kam), 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "FORMULAR.INI")) << "the file is never deleted";
}

}  // namespace
}  // namespace orb::print
