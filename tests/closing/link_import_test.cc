// Import of linking files by prescription: the masks of a period, the
// default prescription, the marks of each source, the copy with its
// protocol, "@VYMAZ", and the sources refused because they are no linking
// files or lead out of their drive's folder.
#include "closing/screens/link_import_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "exchange/core/disk_copies.h"
#include "ledger/link_fixture.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "common/number_text.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::closing {
namespace {

namespace fs = std::filesystem;

// Fixture with drives A: and C: mapped to folders under the test's own directory, so the masks are
// resolved against real files there. A test writes a prescription, places sources with Touch,
// fills s through ReadImportPrescription, and only then imports or runs the list on that same s.
class LinkImportTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    // The drive table is global, so it is reset before the two roots are set. The folder behind A:
    // is not created here: for most tests the diskette drive is empty.
    ResetTransferDrives();
    TransferDrives().Roots['A'] = dir.path() + "/disketa";
    TransferDrives().Roots['C'] = dir.path() + "/disk_c";
    fs::create_directories(dir.path() + "/disk_c/DAXO/COM");
    ASSERT_TRUE(shell::CreateDirectoryPath(shell::GetPeriodDataFolder()));
    ASSERT_TRUE(shell::CreateDirectoryPath(shell::GetFormsFolder()));
    // The native form of the path is kept because the tests pass it straight to std::filesystem
    // and the file streams.
    periodFolder = shell::NativePath(shell::GetPeriodDataFolder());
    // An import ends with a protocol; answering Esc to the viewer's key request keeps a test from
    // waiting for a keyboard.
    print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
    s.Title = "Import spojovacích souborů"_kam;
  }
  void TearDown() override {
    // Hook, report output and drives outlive the test object, so they are undone here before the
    // base fixture takes down its own part.
    print::ViewerHooks().ViewerKey.Reset();
    print::ResetReportOutput();
    ResetTransferDrives();
    TLinkTest::TearDown();
  }
  // Writes the form in the DOS encoding with CRLF ends. The entries stand between "[Zacatek]" and
  // "[Konec]"; an entry is caption;mask;option. The line put after "[Konec]" is bait: if the
  // reader went past the end mark, the line counts asserted in the tests would be one too high.
  void Prescription(const std::vector<std::string>& lines) {
    std::ofstream out(shell::NativePath(shell::GetFormsFolder()) + "/EXT_SPOJ.F01", std::ios::binary);
    out << "hlavicka\r\n[Zacatek]\r\n";
    for (const std::string& l : lines) out << Utf8ToKamenicky(l) << "\r\n";
    out << "[Konec]\r\npo konci;X:\\*.*;\r\n";
  }
  static void Touch(const std::string& path, std::string_view bytes, int ageSeconds = 0) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary and closes at the end of this statement. It must be closed before
    // the time is set, or the late flush would renew the time stamp.
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
  }
  // Decodes the protocol to UTF-8 so that the tests can search it with plain Czech literals.
  std::string ProtocolText() {
    std::ifstream in(shell::NativePath(print::ReportOutput().ReportFileName), std::ios::binary);
    return KamenickyToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // Carries the whole result of reading a prescription; the import and the list change its lines
  // in place, which is what the tests look at afterwards.
  TImportState s;
  std::string periodFolder;
  ui::testing::THeadlessScreen screen;
};

TEST_F(LinkImportTest, MasksExpandForThePeriodOnTheirDrive) {
  // "rm" in the extension becomes one character for the year and one hexadecimal digit for the
  // month: 03-24 gives Y3, 12-24 gives YC, 10-99 gives 9A. "mmrr" becomes two digits each, 0324. A
  // mask without a drive gets the one passed in, with no second backslash if it already starts
  // with one; a drive written in the mask stays.
  struct {
    const char* mask;
    const char* period;
    const char* expanded;
  } cases[] = {
      {"DAXO\\COM\\M??????0.Crm", "03-24", "C:\\DAXO\\COM\\M??????0.CY3"},
      {"\\DAXO\\SKH????0.Crm", "12-24", "C:\\DAXO\\SKH????0.CYC"},
      {"A:\\SKH???20.Crm", "10-99", "A:\\SKH???20.C9A"},
      {"D:\\MZDY\\SP_Ammrr.DAT", "03-24", "D:\\MZDY\\SP_A0324.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandImportMask(c.mask, c.period, 'C'), c.expanded) << c.mask;
}

TEST_F(LinkImportTest, DefaultPrescriptionIsWrittenAndListsItsSources) {
  // No prescription was placed, so this call has to create the default one before it can read it.
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  const std::string file = shell::NativePath(shell::GetFormsFolder()) + "/EXT_SPOJ.F01";
  ASSERT_TRUE(fs::exists(file));
  ASSERT_EQ(s.Lines.size(), 11u);
  EXPECT_TRUE(s.Lines[0].Heading);
  EXPECT_TRUE(s.Lines[1].Heading);
  EXPECT_EQ(s.Lines[2].Caption, " 1. Mzdy");
  EXPECT_EQ(s.Lines[2].Mask, "C:\\DAXO\\COM\\M??????0.CY3");
  // Nothing lies on the fixed drive: shown with "!", not choosable; the
  // diskette source is proposed.
  EXPECT_TRUE(s.Lines[2].Disabled);
  EXPECT_FALSE(s.Lines[2].Selected);
  EXPECT_EQ(ImportLineText(s, s.Lines[2]).find('!'), 10u) << ImportLineText(s, s.Lines[2]);
  // The diskette line is selected although A: is empty, since a diskette may be inserted later; a
  // missing source disables a line only on the fixed drive.
  EXPECT_EQ(s.Lines[4].Mask, "A:\\SKH???20.CY3");
  EXPECT_TRUE(s.Lines[4].Removable);
  EXPECT_TRUE(s.Lines[4].Selected);
  EXPECT_FALSE(s.Lines[4].Disabled);
  for (const TImportLine& l : s.Lines) EXPECT_FALSE(l.Refused) << l.Mask;
}

TEST_F(LinkImportTest, MarksFollowWhatIsThereAndWhatWasImported) {
  Prescription({" 1. Mzdy;DAXO\\COM\\M??????0.Crm;", "--- nadpis ---;text;@NADPIS",
                " 2. Zasoby;DAXO\\COM\\SKH????0.Crm;", " 3. Majetek;DAXO\\COM\\E??????0.Crm;"});
  const std::string com = dir.path() + "/disk_c/DAXO/COM/";
  // The ages decide the proposal. The M source is 0 seconds old against a copy of 100 seconds, so
  // it is offered again; the SKH source is 100 seconds old against a copy of 0, so it counts as
  // done.
  Touch(com + "M1234560.CY3", "new", 0);
  Touch(periodFolder + "/M1234560.CY3", "old", 100);  // imported before, the source is newer
  Touch(com + "SKH12340.CY3", "same", 100);
  Touch(periodFolder + "/SKH12340.CY3", "same", 0);  // imported and not older
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  ASSERT_EQ(s.Lines.size(), 4u);
  EXPECT_TRUE(s.Lines[0].Found && s.Lines[0].Imported && s.Lines[0].Selected);
  EXPECT_TRUE(s.Lines[1].Heading);
  EXPECT_FALSE(s.Lines[1].Selected);
  // The mask of a heading is kept as written: no drive is put before it and nothing is expanded.
  EXPECT_EQ(s.Lines[1].Mask, "text");
  EXPECT_TRUE(s.Lines[2].Found && s.Lines[2].Imported);
  EXPECT_FALSE(s.Lines[2].Selected);
  // The mark of an imported source is sought as a raw byte, because the line text is in the DOS
  // encoding and has not been converted.
  EXPECT_NE(ImportLineText(s, s.Lines[2]).find(char(251)), std::string::npos);
  EXPECT_TRUE(s.Lines[3].Disabled);
}

TEST_F(LinkImportTest, SelectedSourcesAreCopiedAndMovedWithAProtocol) {
  Prescription({" 1. Mzdy;DAXO\\COM\\M??????0.Crm;@VYMAZ", " 2. Zasoby;DAXO\\COM\\SKH????0.Crm;",
                " 3. Vlastni;DAXO\\SP_?mmrr.DAT;"});
  const std::string com = dir.path() + "/disk_c/DAXO/COM/";
  Touch(com + "M1234560.CY3", "payroll");
  Touch(com + "SKH12340.CY3", "stock");
  Touch(dir.path() + "/disk_c/DAXO/SP_B0324.DAT", "own");
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  // All three sources exist and none has a copy in the period folder yet, so reading alone must
  // propose each of them.
  for (const TImportLine& l : s.Lines) ASSERT_TRUE(l.Selected) << l.Mask;
  ImportSelectedFiles(s, "03-24");
  EXPECT_TRUE(fs::exists(periodFolder + "/M1234560.CY3"));
  EXPECT_TRUE(fs::exists(periodFolder + "/SKH12340.CY3"));
  EXPECT_TRUE(fs::exists(periodFolder + "/SP_B0324.DAT"));
  // "@VYMAZ" leaves no source behind; the others stay.
  EXPECT_FALSE(fs::exists(com + "M1234560.CY3"));
  EXPECT_TRUE(fs::exists(com + "SKH12340.CY3"));
  // The import updates the lines itself; the prescription is not read again before this check.
  for (const TImportLine& l : s.Lines) {
    EXPECT_TRUE(l.Imported);
    EXPECT_FALSE(l.Selected);
  }
  const std::string protocol = ProtocolText();
  EXPECT_NE(protocol.find("Popis souboru  : 1. Mzdy"), std::string::npos) << protocol;
  // The protocol names the source by its expanded mask with the drive, not by the single files
  // that matched.
  EXPECT_NE(protocol.find("Název souboru  : C:\\DAXO\\COM\\M??????0.CY3"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Výsledek akce  : Import proveden ..."), std::string::npos) << protocol;
}

// The diskette line comes first and its question is answered no. That stops the whole run, so the
// stock file on C:, though present and selected, must not arrive.
TEST_F(LinkImportTest, DisketteQuestionDeclinedInterruptsTheImport) {
  Prescription({" 1. Disketa;A:\\SKH???20.Crm;", " 2. Zasoby;DAXO\\COM\\SKH????0.Crm;"});
  Touch(dir.path() + "/disk_c/DAXO/COM/SKH12340.CY3", "stock");
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  ScriptAnswers({false});
  ImportSelectedFiles(s, "03-24");
  EXPECT_FALSE(fs::exists(periodFolder + "/SKH12340.CY3"));
  EXPECT_NE(ProtocolText().find("Kopírování souborů přerušeno uživatelem ... "), std::string::npos);
}

// The export spreads a large own linking file over several diskettes: the
// first holds part 1 and its SAVEINFO, which names the whole file. The import
// finds the file by that name, asks for the second diskette and joins the
// parts into the period folder.
TEST_F(LinkImportTest, AnOwnLinkingFileSpreadOverTwoDiskettesIsJoinedBack) {
  const std::string disk = dir.path() + "/disketa";
  std::string whole;
  // The pattern repeats every 23 characters and 5000 is no multiple of 23, so the second part
  // starts with J rather than A. Parts joined in the wrong order or a part taken twice would
  // therefore differ from the whole.
  for (int i = 0; i < 9000; ++i) whole += char('A' + i % 23);
  const std::string info = exchange::SaveInfoRecord("SP_A0324.DAT", int64_t(whole.size()), 3600);
  // Inserting a diskette wipes the previous one, so the two parts are never present together and
  // the import cannot finish without asking. Both diskettes carry the same record, under the
  // number of their part.
  auto insert = [&](int part) {
    fs::remove_all(disk);
    Touch(disk + "/SP_A0324.00" + std::to_string(part), part == 1 ? whole.substr(0, 5000) : whole.substr(5000));
    Touch(disk + "/SAVEINFO.00" + std::to_string(part), info);
  };
  insert(1);
  Prescription({" 1. Mzdy z diskety;A:\\SP_Ammrr.DAT;"});
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  ASSERT_EQ(s.Lines.size(), 1u);
  ASSERT_TRUE(s.Lines[0].Selected);
  std::vector<std::string> asked;
  // The diskette is changed inside the question, before the yes is returned, as a user would do
  // it. Apart from the first question, anything else that is asked gets a no.
  THookScope<bool(std::string_view)> question(QuestionHook, [&](std::string_view q) {
    asked.push_back(KamenickyToUtf8(q));
    const bool second = asked.back().find("vložte disketu číslo") != std::string::npos;
    if (second) insert(2);
    return second || asked.size() == 1;  // the first question: the diskette is in
  });
  ImportSelectedFiles(s, "03-24");
  std::ifstream in(periodFolder + "/SP_A0324.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), whole);
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                          [](const std::string& q) { return q.find("vložte disketu číslo") != std::string::npos; }));
  EXPECT_NE(ProtocolText().find("Import proveden ..."), std::string::npos);
  EXPECT_FALSE(fs::exists(periodFolder + "/SP_A0324.TMP"));
}

TEST_F(LinkImportTest, SourcesThatAreNoLinkingFilesOrLeaveTheirDriveAreRefused) {
  fs::create_directories(dir.path() + "/mimo");
  Touch(dir.path() + "/mimo/SP_A0324.DAT", "secret");
  Touch(dir.path() + "/disk_c/DAXO/COM/PASSWD", "x");
  fs::create_symlink(dir.path() + "/mimo", dir.path() + "/disk_c/odkaz");
  // Each line fails in its own way: a mask wide enough to take PASSWD, a climb out of the drive
  // with "..", a folder link that leads out without any ".." in the mask, and a plain name that is
  // no linking file. The second and third would match SP_A0324.DAT in the outside folder.
  Prescription({" 1. Vse;DAXO\\COM\\*.*;", " 2. Ven;..\\mimo\\SP_?mmrr.DAT;", " 3. Odkaz;odkaz\\SP_?mmrr.DAT;",
                " 4. Jmeno;DAXO\\COM\\PASSWD;"});
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  ASSERT_EQ(s.Lines.size(), 4u);
  for (TImportLine& l : s.Lines) {
    EXPECT_TRUE(l.Refused) << l.Mask;
    EXPECT_TRUE(l.Disabled) << l.Mask;
    EXPECT_FALSE(l.Selected) << l.Mask;
    // Forcing the selection shows that the import refuses by itself and does not rely on the list
    // having disabled the line.
    l.Selected = true;  // even when forced, nothing is taken
  }
  ImportSelectedFiles(s, "03-24");
  // is_empty throws for a missing folder; this works because SetUp has created the period folder.
  EXPECT_TRUE(fs::is_empty(periodFolder));
  // The copy routine is also called directly, past the prescription and its marks, and must refuse
  // the wide mask on its own.
  EXPECT_EQ(CopyLinkFiles("C:\\DAXO\\COM\\*.*", periodFolder, true), false);
  EXPECT_TRUE(fs::exists(dir.path() + "/disk_c/DAXO/COM/PASSWD"));
}

// A source that is itself a link (the linking file's own name pointing
// elsewhere) is never copied: a line in the log names it.
TEST_F(LinkImportTest, ASourceFileThatIsALinkIsRefusedWithALogLine) {
  fs::create_directories(dir.path() + "/mimo");
  Touch(dir.path() + "/mimo/secret", "secret");
  const std::string com = dir.path() + "/disk_c/DAXO/COM/";
  fs::create_symlink(dir.path() + "/mimo/secret", com + "SKH12340.CY3");
  Touch(com + "SKH56780.CY3", "stock");
  std::vector<std::string> logged;
  THookScope<void(std::string_view)> log(ProgramLogHook, [&](std::string_view t) { logged.emplace_back(t); });
  // The mask matches both the link and the ordinary file. Skipping the link is no failure: the
  // call still returns true and the other file is copied.
  EXPECT_TRUE(CopyLinkFiles("C:\\DAXO\\COM\\SKH????0.C??", periodFolder, true));
  EXPECT_TRUE(fs::exists(periodFolder + "/SKH56780.CY3"));
  // symlink_status looks at the name itself without following it, so neither a copy of the
  // contents nor a copied link may lie there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(periodFolder + "/SKH12340.CY3")));
  EXPECT_TRUE(fs::is_symlink(com + "SKH12340.CY3"));
  // Text and file name must occur in the same log line; two separate lines would not satisfy this.
  bool named = false;
  for (const std::string& l : logged)
    named = named || (KamenickyToUtf8(l).find("Symbolický odkaz") != std::string::npos &&
                      l.find("SKH12340.CY3") != std::string::npos);
  EXPECT_TRUE(named);
}

// A link left at the prescription's name, also one that leads nowhere, is
// neither written through nor replaced: the default prescription is not
// written and the import says so.
TEST_F(LinkImportTest, ALinkAtThePrescriptionsNameIsNeverWrittenThrough) {
  const std::string file = shell::NativePath(shell::GetFormsFolder()) + "/EXT_SPOJ.F01";
  fs::create_directories(dir.path() + "/mimo");
  // The first pass points the link at a missing file, the second at an existing one with foreign
  // contents.
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling);
    const std::string target = dir.path() + "/mimo/" + (dangling ? "nikde" : "cizi");
    if (!dangling) Touch(target, "someone else's");
    fs::create_symlink(target, file);
    if (dangling) EXPECT_FALSE(ReadImportPrescription(s, "03-24"));
    else ReadImportPrescription(s, "03-24");  // read through the link, as any source
    EXPECT_TRUE(fs::is_symlink(file));
    // Opening a dangling link for writing would create its target, so a target that is still
    // missing proves nothing was written through it.
    if (dangling) EXPECT_FALSE(fs::exists(target));
    else {
      std::ifstream in(target, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    }
    // Removes the link, not its target. Without this the next create_symlink would throw because
    // the name is taken.
    fs::remove(file);
  }
}

}  // namespace
}  // namespace orb::closing

namespace orb::closing {
namespace {

class LinkImportChoiceTest : public LinkImportTest {};

TEST_F(LinkImportChoiceTest, KeysOfTheListSelectClearToggleAndLeave) {
  Prescription({"--- nadpis ---;;@NADPIS", " 1. Mzdy;DAXO\\COM\\M??????0.Crm;", " 2. Chybi;DAXO\\COM\\E??????0.Crm;",
                " 3. Disketa;A:\\SKH???20.Crm;"});
  Touch(dir.path() + "/disk_c/DAXO/COM/M1234560.CY3", "payroll");
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  const auto selected = [this] {
    std::string out;
    for (const TImportLine& l : s.Lines) out += l.Selected ? '1' : '0';
    return out;
  };
  // The heading and the line with no file on C: cannot be taken; the present file and the diskette
  // are proposed.
  ASSERT_EQ(selected(), "0101");
  // Key codes hold the scan code in the high byte and the character in the low byte: Enter is 1C
  // with 0D.
  constexpr uint16_t kPlus = 0x0D2B, kMinus = 0x0C2D, kEnter = 0x1C0D, kEsc = 0x011B;
  // Nothing selected: Enter leaves.
  screen.console.Keys({kMinus, kEnter});
  // The result tells the caller how to go on: 0 leaves, 3 imports, 2 asks for a redraw, and 1
  // follows the choice of another prescription.
  EXPECT_EQ(ChooseImportFiles(s), 0);
  EXPECT_EQ(selected(), "0000");
  // "+" takes every line that can be taken; Enter imports.
  screen.console.Keys({kPlus, kEnter});
  EXPECT_EQ(ChooseImportFiles(s), 3);
  EXPECT_EQ(selected(), "0101");
  // Ins toggles the line under the cursor (the first choosable one) and
  // moves on; F10 shows the paths and asks for a redraw.
  screen.console.Keys({platform::kKeyIns, platform::KeyF(10)});
  EXPECT_EQ(ChooseImportFiles(s), 2);
  EXPECT_EQ(selected(), "0001");
  EXPECT_TRUE(s.ShowPaths);
  screen.console.Keys({kEsc});
  // Esc leaves even though the diskette line is still selected.
  EXPECT_EQ(ChooseImportFiles(s), 0);
}

TEST_F(LinkImportChoiceTest, AnotherPrescriptionChosenWithF4IsSavedInTheInstallation) {
  Prescription({" 1. Mzdy;DAXO\\COM\\M??????0.Crm;"});
  std::ofstream(shell::NativePath(shell::GetFormsFolder()) + "/EXT_SPOJ.F02", std::ios::binary)
      << "druhy\r\n[Zacatek]\r\n[Konec]\r\n";
  // The record names F01, so the list opened with F4 needs one Down to reach F02.
  shell::InstallationRecord().InsFrmExtSpoj = "EXT_SPOJ.F01";
  ASSERT_TRUE(ReadImportPrescription(s, "03-24"));
  int saves = 0;
  std::string savedName;
  // The name is captured at the moment of saving, so the test fails if the record were saved
  // before the new choice was stored in it.
  THookScope<void()> save(shell::SaveInstallationFilesHook, [&] {
    ++saves;
    savedName = common::TrimText(shell::InstallationRecord().InsFrmExtSpoj.view());
  });
  constexpr uint16_t kDown = 0x5000, kEnter = 0x1C0D;
  screen.console.Keys({platform::KeyF(4), kDown, kEnter});
  EXPECT_EQ(ChooseImportFiles(s), 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedName, "EXT_SPOJ.F02");
}

}  // namespace
}  // namespace orb::closing
