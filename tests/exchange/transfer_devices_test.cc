// Transfer devices: the definition file DRIVE_EX.Fnn, its headings and its
// 50 entries, the row kept in ADRESAR.INI, the form number's range, the
// file built from the transfer drives and the mount table, and the device
// list on the headless console.
#include "exchange/core/transfer_devices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "common/document_services.h"
#include "common/ini_file.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/file_tools.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "exchange/media_fixture.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

// Builds a definition file with one line before "[Zacatek]" and one after "[Konec]", neither of
// which may become an entry. With entries = 3 it returns 8 lines, of which the parser keeps 4: the
// heading and three disks.
std::vector<std::string> DefinitionLines(int entries) {
  std::vector<std::string> lines{"Soubor pro definici", "[Zacatek]",
                                 std::string("    Zařízení ;Adresář ; @NADPIS"_kam)};
  for (int i = 1; i <= entries; ++i)
    lines.push_back("Disk " + std::to_string(i) + " ; /media/d" + std::to_string(i) + " ;");
  lines.push_back("[Konec]");
  lines.push_back("Po konci ; /nikdy ;");
  return lines;
}

// Puts the forms, the settings and ADRESAR.INI into the temporary folder of the base fixture, and
// collects warnings for the tests to compare. The installation record is global, so it is saved
// before a test changes it and put back afterwards.
class TransferDevicesTest : public testing::MediaScreenTest {
 protected:
  void SetUp() override {
    MediaScreenTest::SetUp();
    // The program folder is redirected before the forms and settings folders are asked for and
    // created, so that they land in the temporary folder.
    shell::SetProgramDirectoryOverride(dir.path());
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::CreateDirectoryPath(shell::GetFormsFolder());
    shell::CreateDirectoryPath(shell::GetIniFolder());
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    saved = shell::InstallationRecord();
  }
  // Undone before the base class tears down its own part. The hooks capture this fixture and must
  // not outlive it.
  void TearDown() override {
    shell::InstallationRecord() = saved;
    TransferDriveFolderHook.Reset();
    common::IniProgramDirectoryHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetProgramHooks();
    MediaScreenTest::TearDown();
  }
  void WriteDefinition(int form, const std::vector<std::string>& lines) {
    ASSERT_TRUE(common::WriteTextFileLines(shell::NativePath(TransferDeviceFileName(form)), lines));
  }
  std::string Position(const std::string& section) {
    common::TIniFile ini;
    common::LoadIniFile(ini, shell::GetIniFolder() + "\\ADRESAR.INI");
    return common::ReadIniValue(ini, section, "Pozice", "<none>");
  }

  std::vector<std::string> warnings;
  shell::TInstallationRecord saved{};
};

TEST_F(TransferDevicesTest, TheFileGivesHeadingsAndAtMostFiftyEntries) {
  TTransferDeviceList list;
  ParseTransferDevices(DefinitionLines(60), list);
  // The heading counts towards the limit: of 61 candidates the first 50 stay, so index 49 is "Disk
  // 49".
  ASSERT_EQ(list.entries.size(), 50u);
  EXPECT_TRUE(list.entries[0].heading);
  // The caption keeps the blank before the semicolon, while the path is trimmed on both sides.
  EXPECT_EQ(list.entries[1].caption, "Disk 1 ");
  EXPECT_EQ(list.entries[1].path, "/media/d1");
  EXPECT_FALSE(list.entries[1].heading);
  EXPECT_EQ(list.entries[49].path, "/media/d49");
  // The same list is passed again on purpose: parsing replaces the former 50 entries and does not
  // add to them.
  ParseTransferDevices(DefinitionLines(3), list);
  EXPECT_EQ(list.entries.size(), 4u);  // nothing after "[Konec]"
}

TEST_F(TransferDevicesTest, AFormNumberOutOfRangeIsRefused) {
  for (int number : {0, 20}) {
    // The first number is the slot that LoadTransferDevices is asked for below, the second the
    // form number kept for it.
    SetTransferFormNumber(2, number);
    TTransferDeviceList list;
    warnings.clear();
    EXPECT_FALSE(LoadTransferDevices(2, false, list)) << number;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Načti předpis - hodnota mimo rozsah");
  }
}

TEST_F(TransferDevicesTest, TheChosenRowIsTheResultAndIsKeptInAdresarIni) {
  shell::InstallationRecord().InsExtDrive = 1;
  shell::InstallationRecord().InsExtDriveFMode = 1;
  // Slot 4 is given form 3, so the definition is read from DRIVE_EX.F03 and the chosen row is
  // stored under that name, not under the slot's number.
  SetTransferFormNumber(4, 3);
  WriteDefinition(3, DefinitionLines(5));
  std::vector<std::string> shown;
  std::vector<uint16_t> keys{platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter};
  ui::SetPickKeyReader([&]() -> uint16_t {
    // The first request for a key comes when the list is already drawn, so the whole screen is
    // copied then, before a key moves the cursor or closes the list.
    if (shown.empty())
      for (int r = 1; r <= 25; ++r) shown.push_back(Row(r, 1, 80));
    // Once the planned keys are used up, Esc closes the list, so a wrong count of keys fails the
    // test and does not hang it.
    if (keys.empty()) return platform::kKeyEsc;
    const uint16_t k = keys.front();
    keys.erase(keys.begin());
    return k;
  });
  // Row 1 is the heading the cursor cannot stand on: from row 2 two rows
  // down is "Disk 3".
  const std::string path = TransferDevicePath("Úhrady faktur"_kam, 4);
  EXPECT_EQ(path, "/media/d3");
  // The stored position counts from 1 and includes the heading: heading 1, "Disk 1" 2, "Disk 2" 3,
  // "Disk 3" 4.
  EXPECT_EQ(Position("DRIVE_EX.F03"), "4");
  bool titled = false, withPath = false;
  for (const std::string& r : shown) {
    titled = titled || r.find(" Úhrady faktur ") != std::string::npos;
    // Caption and path must stand in the same screen row, not merely somewhere on the screen.
    withPath = withPath || (r.find("Disk 2 ") != std::string::npos && r.find("/media/d2") != std::string::npos);
  }
  EXPECT_TRUE(titled);
  EXPECT_TRUE(withPath);
  // A row remembered beyond the list is row 1.
  TTransferDeviceList list;
  ASSERT_TRUE(LoadTransferDevices(4, false, list));
  // The list holds 6 entries, the heading and five disks, so 40 lies well past its end.
  WriteTransferPosition(list, 40);
  EXPECT_EQ(ReadTransferPosition(list), 1);
}

TEST_F(TransferDevicesTest, TheBuiltFileNamesTheDrivesAndTheMountPoints) {
  fs::create_directories(root / "usb");
  TransferDriveFolderHook.Set([this](char c) { return c == 'A' ? (root / "usb").string() : std::string(); });
  // A made-up sysfs tree that marks the whole disk sdc as removable. The mount table names the
  // partition sdc1, so the builder has to get from the partition to its disk.
  fs::create_directories(root / "sys" / "class" / "block" / "sdc");
  std::ofstream(root / "sys" / "class" / "block" / "sdc" / "removable") << "1\n";
  SysfsRootHook.Set([this] { return (root / "sys").string(); });
  // Replaces the empty table of the base fixture. sda1 has no removable mark in the tree and must
  // not be listed, which the count of three entries below confirms.
  std::ofstream(root / "mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sdc1 /media/klic vfat rw 0 0\n";
  // Answers yes to whatever the builder asks, so that it runs without a user.
  QuestionHook.Set([](std::string_view) { return true; });
  const std::string name = TransferDeviceFileName(2);
  ASSERT_TRUE(BuildTransferDeviceFile(2, name));
  std::vector<std::string> lines;
  ASSERT_TRUE(common::ReadTextFileLines(shell::NativePath(name), lines));
  // Stops the test before the fixed indexes below could reach past the end of a shorter file.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::string(78, '\xCD'));
  EXPECT_EQ(lines[3], "[Zacatek]");
  EXPECT_NE(lines[5].find(std::string(" 1. Disketová mechanika [A:] "_kam)), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find("; " + (root / "usb").string() + ";"), std::string::npos) << lines[5];
  EXPECT_NE(lines[6].find(std::string(" 2. Výměnný disk        [/media/klic]"_kam)), std::string::npos) << lines[6];
  // A mount point gets "/COM" added to its path, while the folder of drive A above is written as
  // the hook gives it.
  EXPECT_NE(lines[6].find("; /media/klic/COM;"), std::string::npos) << lines[6];
  EXPECT_EQ(lines.back(), "[Konec]");
  TTransferDeviceList list;
  // The built file is read back with the parser the program itself uses, which shows that both
  // agree on the format: one heading and two devices.
  ParseTransferDevices(lines, list);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_TRUE(list.entries[0].heading);
  EXPECT_EQ(list.entries[2].path, "/media/klic/COM");
}

}  // namespace
}  // namespace orb::exchange
