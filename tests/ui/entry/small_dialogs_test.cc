/*
 * Drives the small dialogs with scripted answers and queued keys, while hooks collect what they
 * would warn, print, report or send. The hooks and dialog state are global, so the fixture resets
 * them before and after a test. Several functions read or write files by bare name in the current
 * directory, so a test runs inside its own temporary directory.
 */
#include "ui/entry/small_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "platform/keys.h"
#include "common/devices/device_output.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/period_checks.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyRight;

class SmallDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSmallDialogs();
    ResetPeriodChecks();
    ResetProgramHooks();
    ResetShellValueHooks();
    ResetWindows();
    // Installed after the resets so that none of them can drop the collector. The text is stored
    // as plain message text, so the tests can compare it without markup.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // The process id and the test name keep test processes that run at the same time out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() / ("dlg_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The process has to leave the directory before it is deleted, or its working directory would
    // no longer exist.
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
    ResetSmallDialogs();
    ResetPeriodChecks();
    ResetProgramHooks();
    ResetShellValueHooks();
    ResetWindows();
    ResetSerialState();
  }
  // The hook outlives this call, so it captures the level by value.
  void Level(int8_t level) {
    LoggedInUserHook.Set([level] {
      TLoggedInUserView u;
      u.loggedIn = true;
      u.level = level;
      return u;
    });
  }
  std::vector<std::string> warnings;
  std::filesystem::path dir_, saved_;
};

TEST_F(SmallDialogsTest, DocumentLockByFlagsSettingsAndLevel) {
  // Import marking off: no lock at all.
  Level(1);
  EXPECT_TRUE(CheckDocumentLock("FA001", dlImport));
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(AskedQuestions().empty());

  // The VAT closing is a hard lock for every level.
  PeriodCheckHooks().InsOznacVetyDphUza.Set([] { return true; });
  for (int8_t level : {0, 1, 3}) {
    Level(level);
    // Cleared in each round so that index 0 is the warning for the level under test.
    warnings.clear();
    // The number is passed with spaces around it and is expected as [FA001], so the message trims
    // it. dlImport is set too, but import marking is still off and the reason names just the VAT
    // closing.
    EXPECT_FALSE(CheckDocumentLock(" FA001 ", dlVatClosing | dlImport)) << int(level);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Doklad [FA001] je uzamčen."), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Uzamčeno: uzávěrkou DPH."), std::string::npos) << warnings[0];
  }

  // An export lock: level 3 passes, level 1 is asked, level 0 is refused.
  SmallDialogSources().markImportExport.Set([] { return true; });
  // Emptied here so that the count at the end covers the whole export part.
  warnings.clear();
  Level(3);
  EXPECT_TRUE(CheckDocumentLock("7", dlExport));
  EXPECT_TRUE(AskedQuestions().empty());
  Level(1);
  // One answer per question: the refusal goes to the export check, the consent to the check with
  // both flags. Level 3 has already passed without using up an answer.
  ScriptAnswers({false, true});
  EXPECT_FALSE(CheckDocumentLock("7", dlExport));
  EXPECT_TRUE(CheckDocumentLock("7", dlExport | dlImport));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  // The flags are combined with a bitwise or, so the order "importem, exportem" comes from the
  // function and not from the caller.
  EXPECT_NE(PlainMessageText(AskedQuestions()[1]).find("Uzamčeno: importem, exportem.\nPokračovat v akci?"),
            std::string::npos)
      << PlainMessageText(AskedQuestions()[1]);
  Level(0);
  EXPECT_FALSE(CheckDocumentLock("7", dlExport));
  // The one warning belongs to level 0. A refusal by level 1 ends with the question and adds no
  // warning of its own.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SmallDialogsTest, SpecialCharacterSetFile) {
  testing::THeadlessScreen screen;
  EXPECT_EQ(KamenickyToUtf8(SpecialCharacterSet(4)), "┌┐│─└┘");
  EXPECT_EQ(SpecialCharacterSet(12), "");
  // Right moves from the first character to the second, which is why index 1 is expected.
  screen.console.Keys({kKeyRight, kKeyEnter});
  EXPECT_EQ(PickSpecialCharacter(4), uint8_t(SpecialCharacterSet(4)[1]));
  // The first pick leaves the offered set behind as a file, the set itself followed by CR LF.
  std::ifstream in("_ZNAKY4.INS", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(file, SpecialCharacterSet(4) + "\r\n");
  // An edited first line changes the set offered next time.
  std::ofstream("_ZNAKY4.INS", std::ios::binary) << "xyz\r\n";
  // Two steps right from 'x' reach 'z', the last character of the edited line. The temporary
  // stream above is closed at the end of its statement, so the text is on disk before the picker
  // reads it.
  screen.console.Keys({kKeyRight, kKeyRight, kKeyEnter});
  EXPECT_EQ(PickSpecialCharacter(4), 'z');
  screen.console.Keys({kKeyEsc});
  // Esc gives 0, so 0 means that no character was chosen.
  EXPECT_EQ(PickSpecialCharacter(4), 0);
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(SmallDialogsTest, CharacterCodePicker) {
  testing::THeadlessScreen screen;
  uint8_t code = 66;
  std::string frame;
  // The counter lives in the lambda: the first read gives Right, which moves 66 to 67, and the
  // second gives Enter. The frame is overwritten at each read, so it ends up showing the state
  // after the move.
  SetPickKeyReader([&, n = 0]() mutable -> uint16_t {
    frame = testing::SnapText(62, 6, 67, 6)[0];  // column 53 of the window's top frame
    return n++ == 0 ? kKeyRight : kKeyEnter;
  });
  EXPECT_TRUE(PickCharacterCode(65, 90, code));
  // The reader refers to local variables and would also keep the queued Esc below from being read.
  SetPickKeyReader(nullptr);
  EXPECT_EQ(code, 67);
  EXPECT_EQ(frame, "[#67 ]");  // the code padded to 3
  screen.console.Keys({kKeyEsc});
  EXPECT_FALSE(PickCharacterCode(65, 90, code));
  EXPECT_EQ(code, 67);
}

TEST_F(SmallDialogsTest, ChartLanguageCheckBoxAndDirectoryHint) {
  testing::THeadlessScreen screen;
  ChartLanguageHook.Set([] { return uint8_t(1); });
  TEntryScreen s;
  InitEntryScreen(s);
  int before = s.fieldCount;
  ChartLanguageCheckBox(s, 4, 3);
  ASSERT_EQ(s.fieldCount, before + 1);
  EXPECT_NE(KamenickyToUtf8(s.last->prompt).find("Účtová osnova : "), std::string::npos);
  // The field points straight at the shared dialog state, so what the user enters needs no copying
  // back.
  EXPECT_EQ(s.last->variable, &SmallDialogState().chartLanguageTexts);
  DisposeEntryScreen(s);
  ShowDirectoryHint();
  EXPECT_NE(testing::SnapText(1, 4, 80, 4)[0].find("Adresář, který začíná <\\> doplní program"), std::string::npos)
      << testing::SnapText(1, 4, 80, 4)[0];
  CloseWindowHook();
  CloseAllWindows();
}

TEST_F(SmallDialogsTest, FooterFileIsCreatedAndPrintedUpToTheEnd) {
  std::vector<std::string> printed;
  WriteReportLineHook.Set([&](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  // The file does not exist yet: this call creates it with the default text and then prints it.
  // Neither the title line nor the ";[Konec]" line appears in the output.
  PrintDocumentFooter(1);
  ASSERT_TRUE(std::filesystem::exists("!PA_FAKT.F01"));
  std::vector<std::string> want = {"",
                                   "",
                                   "                   Podpisové záznamy osob zodpovědných za :",
                                   "",
                                   "             účetní případ                          zaúčtování",
                                   "",
                                   "",
                                   "",
                                   "  ....................................  ....................................",
                                   ""};
  EXPECT_EQ(printed, want);
  // Removing the ";" of the second line switches the footer off.
  std::ifstream in("!PA_FAKT.F01", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Closed before the same file is rewritten below.
  in.close();
  EXPECT_EQ(KamenickyToUtf8(text.substr(0, text.find('\r'))), "01. Pata dokladů [vystavených faktur] ...");
  // The offset 2 skips CR LF, so just the ";" goes. The second line then reads as the end mark and
  // nothing is left to print.
  text.erase(text.find("\r\n;[Konec]") + 2, 1);
  std::ofstream("!PA_FAKT.F01", std::ios::binary) << text;
  printed.clear();
  PrintDocumentFooter(1);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(DocumentFooterFileName(7), "!PA_XXXX.F01");
}

TEST_F(SmallDialogsTest, PenaltyRateAndMarkCharacter) {
  // All zero, so the rate stored in the document is 0 and the default of 0.05 is taken.
  uint8_t header[1307] = {};
  SmallDialogSources().defaultPenaltyRate.Set([] { return 0.05; });
  EXPECT_EQ(PenaltyRateOfDocument(header), 0.05);
  TReal48 own(0.1);
  std::memcpy(header + 530, &own, 6);
  // Compared with the converted value and not with 0.1, because a 48-bit real holds 0.1 with less
  // precision than a double.
  EXPECT_EQ(PenaltyRateOfDocument(header), own.ToDouble());
  EXPECT_EQ(BoolToChar(true), char(127));
  EXPECT_EQ(BoolToChar(false), ' ');
}

TEST_F(SmallDialogsTest, MessagesOfTheSmallDialogs) {
  // The two-digit year is written out in the message: 03-24 becomes 03-2024.
  PeriodSettings.ucetniObdobi = "03-24";
  ShowPeriodClosed("Účetní doklady"_kam);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Období [03-2024] je uzavřeno.\n\nMusíte nejdříve provést zrušení uzávěrky."),
            std::string::npos)
      << warnings[0];
  EXPECT_FALSE(RequireSelectedRecords());
  // Index 1, because the warning about the closed period is still in the list.
  EXPECT_NE(warnings[1].find("Můžete použít klávesy :\n\n<Enter> nebo <Mezerník> nebo <Insert> "), std::string::npos)
      << warnings[1];
  ScriptAnswers({true});
  // The message shows the first six characters of the number, so 123456789 appears as [123456].
  EXPECT_TRUE(AskInvoiceExistsContinue("123456789"));
  EXPECT_EQ(PlainMessageText(AskedQuestions()[0]),
            "Faktura [123456] už existuje, proto nebude převzata.\nChcete ještě pokračovat ve zpracování ?");
  std::vector<std::string> errors;
  SmallDialogSources().reportFileError.Set([&](std::string_view d, std::string_view p, int io) {
    errors.push_back(KamenickyToUtf8(d) + "|" + std::string(p) + "|" + std::to_string(io));
    return true;
  });
  // The result is false even though the error hook returns true. The existing path "." adds no
  // error, so the list keeps the single entry with code 2.
  EXPECT_FALSE(CheckPathExists("NENI.TXT"));
  EXPECT_TRUE(CheckPathExists("."));
  EXPECT_EQ(errors, std::vector<std::string>{"Chyba při otevření souboru|NENI.TXT|2"});
}

TEST_F(SmallDialogsTest, CustomerDisplaySendsPlainLetters) {
  InitPortInterface();
  std::string sent;
  // Replaced after the port interface is initialised, so that the initialisation cannot overwrite
  // the two test functions.
  PortInterface().PortCanSend = [](TSerialPort*) { return true; };
  PortInterface().PortPutChar = [&](TSerialPort*, char c) { sent += c; };
  TSerialPort port;
  DisplayText("Čaj"_kam);  // no display open: nothing
  EXPECT_EQ(sent, "");
  SmallDialogSources().customerDisplayPort.Set([&] { return &port; });
  LastDeviceError() = 0;
  DisplayText("Čaj a káva"_kam);
  // Six control bytes go before the text, and the letters lose their accents: "Čaj a káva" is sent
  // as "Caj a kava".
  EXPECT_EQ(sent, std::string("\x04\x01\x43\x31\x58\x17", 6) + "Caj a kava");
  sent.clear();
  LastDeviceError() = kDeviceTimeOut;  // a failed display is skipped
  DisplayGreeting();
  EXPECT_EQ(sent, "");
  LastDeviceError() = 0;
  DisplayGreeting();
  EXPECT_EQ(sent, std::string("\x04\x01\x43\x31\x58\x17", 6) + "Dobry den ...");
}

}  // namespace
}  // namespace orb::ui
