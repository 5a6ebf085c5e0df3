// Drives, volumes and the machine's name over a mount table and a sysfs
// root of the test's own.
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scratch_folder.h"

namespace orb::platform {
namespace {

namespace fs = std::filesystem;

// The file system id as `stat -f` prints it (16 hex digits), folded to 32
// bits by joining its two halves with exclusive or.
uint32_t SerialByStat(const std::string& path) {
  // The single quotes keep a path with a space, such as "usb stick", one argument for the shell.
  const std::string command = "stat -f -c %i '" + path + "'";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return 0;
  char buf[64] = {};
  const bool read = std::fgets(buf, sizeof buf, p) != nullptr;
  ::pclose(p);
  if (!read) return 0;
  // Parsing stops at the line end that fgets keeps in buf. An id of 0000001200000034 gives 0x12 ^
  // 0x34 = 0x26.
  const unsigned long long id = std::stoull(buf, nullptr, 16);
  return uint32_t(id >> 32) ^ uint32_t(id);
}

// Each test gets a new scratch folder holding both the mount table and the sysfs tree, and the two
// hooks send the code under test there. The folders named in the table are plain folders and
// nothing is really mounted, so a type such as vfat can only come from the table's text.
class SystemInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "work" gets a folder but no mount line, and "nodisc" gets a mount line but no folder; the
    // cases below rely on both gaps.
    for (const char* f : {"usb stick", "net", "smb", "cd", "ram", "work"}) dir.MakeFolder(f);
    dir.MakeFolder("sys/class/block/sda");
    dir.MakeFolder("sys/class/block/sdb");
    // The flags belong to whole disks while the table names partitions, so /dev/sdb1 has to be
    // traced to sdb to be found removable.
    dir.Put("sys/class/block/sda/removable", "0\n");
    dir.Put("sys/class/block/sdb/removable", "1\n");
    const std::string& s = dir.Path();
    // A space separates the fields of a mount table, so one inside a path is written as \040. The
    // tests expect it decoded back to "usb stick".
    dir.Put("mounts",
            "/dev/sda1 / ext4 rw 0 0\n"
            "proc /proc proc rw 0 0\n"
            "/dev/sdb1 " +
                s +
                "/usb\\040stick vfat rw 0 0\n"
                "server:/export " +
                s +
                "/net nfs4 rw 0 0\n"
                "//host/share " +
                s +
                "/smb cifs rw 0 0\n"
                "/dev/sr0 " +
                s +
                "/cd iso9660 ro 0 0\n"
                "/dev/sr1 " +
                s +
                "/nodisc iso9660 ro 0 0\n"
                "tmpfs " +
                s + "/ram tmpfs rw 0 0\n");
    MountTableHook.Set([this] { return dir / "mounts"; });
    SysfsRootHook.Set([this] { return dir / "sys"; });
  }
  void TearDown() override {
    // The hooks' lambdas hold this fixture's address, so they must be taken out before the fixture
    // is destroyed.
    MountTableHook.Reset();
    SysfsRootHook.Reset();
  }
  orb::testing::TScratchFolder dir;
};

TEST_F(SystemInfoTest, DrivesAreTheMountedDevicesAndShares) {
  const std::string& s = dir.Path();
  // The drives come in table order, each closed by a semicolon. proc and tmpfs are left out, while
  // nodisc is listed although its folder is missing.
  EXPECT_EQ(GetLogicalDriveList(), "/;" + s + "/usb stick;" + s + "/net;" + s + "/smb;" + s + "/cd;" + s + "/nodisc;");

  // exists is true only for a path that is itself a listed drive; the other columns describe the
  // mount that holds the path. So DATA/../X, which was never made, still answers as the vfat
  // stick.
  struct {
    std::string path;
    bool exists, local, removable;
    uint32_t type;
    std::string fileSystem, connection;
  } cases[] = {
      {"/", true, true, false, dtFixed, "ext4", ""},
      {s + "/work", false, true, false, dtFixed, "ext4", ""},  // a folder on the root's disk
      {s + "/usb stick", true, true, true, dtRemovable, "vfat", ""},
      {s + "/usb stick/DATA/../X", false, true, true, dtRemovable, "vfat", ""},
      {s + "/net", true, false, false, dtRemote, "nfs4", "server:/export"},
      {s + "/smb/UCTO", false, false, false, dtRemote, "cifs", "//host/share"},
      {s + "/cd", true, true, false, dtCdRom, "iso9660", ""},
      {s + "/nodisc", true, false, false, dtUnknown, "", ""},  // its folder is not there: not local
      {s + "/ram", false, true, false, dtRamDisk, "tmpfs", ""},
      {"/proc", false, true, false, dtFixed, "proc", ""},
      {s + "/usb", false, true, false, dtFixed, "ext4", ""},  // a name's prefix is no mount point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DriveExists(c.path), c.exists);
    EXPECT_EQ(IsDriveLocal(c.path), c.local);
    EXPECT_EQ(IsDriveRemovable(c.path), c.removable);
    EXPECT_EQ(GetDriveConnectionName(c.path), c.connection);
    TDriveInfo info;
    // The preset value shows that driveType is written even when the call returns false, as for
    // nodisc.
    info.driveType = 99;
    const bool answered = GetDriveInfo(c.path, info);
    EXPECT_EQ(answered, c.type != dtUnknown);
    EXPECT_EQ(info.driveType, c.type);
    EXPECT_EQ(info.fileSystemName, c.fileSystem);
    EXPECT_TRUE(info.volumeName.empty());
    EXPECT_EQ(info.maxComponentLength > 0, answered);
  }
  EXPECT_FALSE(DriveExists(""));
  TDriveInfo info;
  EXPECT_FALSE(GetDriveInfo("", info));
}

TEST_F(SystemInfoTest, TheVolumeSerialIsTheFileSystemsId) {
  // The stick's folder really lies on the file system under /tmp, so its serial is that file
  // system's id, whatever the table says.
  for (const std::string& path : {std::string("/"), dir / "usb stick"}) {
    TDriveInfo info;
    ASSERT_TRUE(GetDriveInfo(path, info));
    EXPECT_EQ(info.serialNumber, SerialByStat(path)) << path;
  }
}

TEST(SystemInfo, TheMachineAndThePlatform) {
  std::ifstream f("/proc/sys/kernel/hostname");
  std::string host;
  // getline drops the line end that the kernel's file carries, so the bare name is compared.
  std::getline(f, host);
  EXPECT_EQ(GetComputerNameText(), host);
  EXPECT_FALSE(IsWindowsNT());
  EXPECT_FALSE(IsWindows9x());
  EXPECT_EQ(BatchFileExtension(), "BAT");
}

}  // namespace
}  // namespace orb::platform
