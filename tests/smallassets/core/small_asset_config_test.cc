// DKP.INS: created at the first start, upgraded in memory, saved, the view-
// only register and the disabled closing of an old record, the menu state
// of the closing items, a file that cannot be read, and the collision of
// the small-asset period with the accounting period.
#include "smallassets/core/small_asset_config.h"

#include <cstring>

#include "common/periods.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using SmallAssetConfigTest = SmallAssetsCoreTest;

// Reads the record from the disk, not from memory, which lets a test tell a saved change from one
// held only in memory. The copy is bounded by the shorter size, so a short file fails the check
// and leaves zeros at the end.
TSmallAssetConfig Stored() {
  TSmallAssetConfig c{};
  const std::string b = SmallAssetsCoreTest::Bytes(SmallAssetFileName(23));
  EXPECT_EQ(b.size(), 64u);
  std::memcpy(&c, b.data(), std::min(b.size(), sizeof c));
  return c;
}

// Lays out the 64 bytes by offset, low byte first, independently of the structure: version 1062
// (0x0426) becomes 26 04. Bytes not set here stay zero.
std::string Record(uint16_t version, uint8_t edit, int16_t period, uint8_t closing) {
  std::string b(64, '\0');
  b[0] = char(version & 0xFF);
  b[1] = char(version >> 8);
  b[2] = char(edit);
  b[3] = char(uint16_t(period) & 0xFF);
  b[4] = char(uint16_t(period) >> 8);
  b[7] = char(closing);
  return b;
}

TEST_F(SmallAssetConfigTest, AStartWithoutTheFileCreatesVersion1000AndMemoryReads1062) {
  // The three installation values differ from one another, so the checks below show which one ends
  // up in which field of the new file.
  shell::InstallationRecord().SmallAsset3554 = 1;
  shell::InstallationRecord().SmallAssetPeriod = uint16_t(common::PeriodNumber("02-24"));
  shell::InstallationRecord().SmallAsset3557 = 7;
  SmallAssetsConfigCheck();
  const TSmallAssetConfig s = Stored();
  EXPECT_EQ(int(s.Version), 1000);
  EXPECT_EQ(int(s.EditThroughState), 1);
  EXPECT_EQ(int(s.Period), common::PeriodNumber("02-24"));
  EXPECT_EQ(int(s.WorkStatePeriod), 7);
  EXPECT_EQ(int(s.ClosingAccess), 0);
  // Eight bytes of fields and 56 zeros make up the full 64.
  EXPECT_EQ(Bytes(SmallAssetFileName(23)).substr(8), std::string(56, '\0'));
  EXPECT_EQ(int(SmallAssetConfig().Version), 1062);
  EXPECT_EQ(shell::InstallationRecord().SelectArc[5].view(), "*.DAT *.TXT *.INS");
  // The file keeps 1000 until the record is saved.
  LoadSmallAssetConfig();
  EXPECT_EQ(int(Stored().Version), 1000);
  SaveSmallAssetConfig();
  EXPECT_EQ(int(Stored().Version), 1062);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SmallAssetConfigTest, VersionsAndTheMenuStateOfTheClosingItems) {
  // In a record from 1000 up, a stored 0 means yes and a 1 means no. The first two rows hold zeros
  // as well, yet expect no, because a version below 1000 overrides the bytes.
  struct {
    uint16_t version;
    uint8_t edit, closing;
    bool closed;
    uint8_t wantEdit;
    bool want260, want261;
  } const cases[] = {
      // A record below 1000: both switches Ne, both closing items disabled.
      {999, 0, 0, false, syNo, false, false},
      {0, 0, 0, false, syNo, false, false},
      // Closing allowed: 260 off in a closed period, 261 stays on.
      {1062, 0, 0, false, syYes, true, true},
      {1062, 0, 0, true, syYes, false, true},
      {1056, 1, 1, false, syNo, false, false},
  };
  // The configuration and the closing flag are both written to this folder in the loop, so it has
  // to exist first.
  shell::CreateDirectoryPath(shell::GetSmallAssetExchangeFolder());
  for (const auto& c : cases) {
    Write(SmallAssetFileName(23), Record(c.version, c.edit, common::PeriodNumber("03-24"), c.closing));
    // The flag is a file and outlasts a round, so every row sets or removes it: the fourth leaves
    // the period closed, and the fifth must start open.
    if (c.closed) ASSERT_TRUE(WriteSmallAssetClosingFlag());
    else DeleteSmallAssetClosingFlag();
    LoadSmallAssetConfig();
    EXPECT_EQ(int(SmallAssetConfig().Version), 1062);
    EXPECT_EQ(int(SmallAssetConfig().EditThroughState), c.wantEdit) << c.version;
    const TSmallAssetMenuState m = ComputeSmallAssetMenuState();
    // Closing a period needs both the permission and an open period; cancelling a closing needs
    // the permission alone.
    EXPECT_EQ(m.closePeriod, c.want260) << c.version << c.closed;
    EXPECT_EQ(m.cancelClosing, c.want261) << c.version << c.closed;
  }
}

// Ten bytes stand in place of the 64 of a full record. Loading must not return: it shows one box
// and leaves through ProgramHalt with a nonzero code.
TEST_F(SmallAssetConfigTest, AShortFileEndsTheProgramWithAFailureAfterTheBox) {
  Write(SmallAssetFileName(23), std::string(10, '\0'));
  try {
    LoadSmallAssetConfig();
    ADD_FAILURE();
  } catch (const ProgramHalt& h) {
    EXPECT_NE(h.code, 0);
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Konfigurační soubor drobného majetku"), std::string::npos);
}

TEST_F(SmallAssetConfigTest, APeriodCollisionNamesBothPeriods) {
  std::string title, text;
  // The accounting period is 03-24. An equal or later small-asset period is no collision; only an
  // earlier one is, as 12-23 shows by crossing the year.
  SmallAssetConfig().Period = common::PeriodNumber("03-24");
  EXPECT_FALSE(SmallAssetPeriodCollision(title, text));
  SmallAssetConfig().Period = common::PeriodNumber("04-24");
  EXPECT_FALSE(SmallAssetPeriodCollision(title, text));
  SmallAssetConfig().Period = common::PeriodNumber("12-23");
  ASSERT_TRUE(SmallAssetPeriodCollision(title, text));
  EXPECT_EQ(title, "Kolize období"_kam);
  EXPECT_EQ(PlainMessageText(text),
            "Aktuální účetní období [03-24] je vyšší než období v evidenci drobného majetku [12-23]. \n\n"
            "V evidenci drobného majetku lze pracovat se soubory do období [12-23]. ");
}

}  // namespace
}  // namespace orb::smallassets::test
