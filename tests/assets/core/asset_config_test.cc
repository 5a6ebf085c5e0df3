// The module's two settings files: created with their defaults, upgraded in
// memory only, written by WriteAssetConfiguration, an older unit record of
// the current directory moved into the asset folder, and a file that cannot
// be read ending the program with a failure.
#include "assets/core/asset_config.h"

#include <cstring>

#include "assets/core/asset_files.h"
#include "assets_core_fixture.h"
#include "common/periods.h"

namespace orb::assets::test {
namespace {

using AssetConfigTest = AssetsCoreTest;

template <typename T>
T RecordOf(const std::string& bytes) {
  T r{};
  EXPECT_EQ(bytes.size(), sizeof r);
  std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  return r;
}

double RealAt(const std::string& bytes, size_t offset) {
  TReal48 r;
  std::memcpy(&r, bytes.data() + offset, sizeof r);
  return double(r);
}

// An asset command's reads: the period record first, then the unit record.
void ReadLikeACommand() {
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
}

TEST_F(AssetConfigTest, MissingFilesAreCreatedAndTheUpgradeStaysInMemory) {
  ReadLikeACommand();
  const std::string period = Bytes(AssetFileName(30));
  const std::string unit = Bytes(AssetFileName(29));
  ASSERT_EQ(period.size(), 128u);
  ASSERT_EQ(unit.size(), 128u);
  // The period record as created: version 1000, monthly, "Ano" for the
  // price check, the planned mode and the suppression, 50 %, 40000, 60000.
  const auto p = RecordOf<TAssetPeriodSettings>(period);
  EXPECT_EQ(int(p.Version), 1000);
  EXPECT_EQ(period.substr(2, 4), std::string(4, '\0'));
  EXPECT_DOUBLE_EQ(RealAt(period, 6), 50);
  EXPECT_DOUBLE_EQ(RealAt(period, 12), 40000);
  EXPECT_DOUBLE_EQ(RealAt(period, 18), 60000);
  EXPECT_EQ(period.substr(24), std::string(104, '\0'));
  // The unit record: the current period and the state loaded one earlier.
  const auto u = RecordOf<TAssetUnitSettings>(unit);
  EXPECT_EQ(int(u.AssetPeriod), common::PeriodNumber("03-24"));
  EXPECT_EQ(int(u.LoadedStatePeriod), common::PeriodNumber("03-24") - 1);

  // In memory the steps 1027, 1029 and 1060 ran.
  const TAssetPeriodSettings& m = AssetPeriodSettings();
  EXPECT_EQ(int(m.Version), 1062);
  EXPECT_EQ(m.InLiquidation, ynNo);
  EXPECT_EQ(m.FiscalYear, ynNo);
  EXPECT_EQ(shell::InstallationRecord().SelectArc[4].view(), "*.DAT *.TXT *.INS");
  // The file keeps 1000 until the next write.
  ReadLikeACommand();
  EXPECT_EQ(int(RecordOf<TAssetPeriodSettings>(Bytes(AssetFileName(30))).Version), 1000);
  WriteAssetConfiguration();
  const std::string written = Bytes(AssetFileName(30));
  EXPECT_EQ(int(RecordOf<TAssetPeriodSettings>(written).Version), 1062);
  EXPECT_EQ(uint8_t(written[36]), ynNo);
  EXPECT_EQ(uint8_t(written[45]), ynNo);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AssetConfigTest, APeriodReadLeavesTheUnitRecordAsItIs) {
  // A unit record that allows the closing and a period record of version
  // 1000 (a period read of its own, as the recalculation of a period whose
  // record is new does it): the unit record in memory keeps "Ano", and the
  // write that follows stores "Ano".
  TAssetUnitSettings u = NewAssetUnitSettings();
  u.ClosingAccessAllowed = ynYes;
  TAssetPeriodSettings p = NewAssetPeriodSettings();
  AssetUnitSettings() = u;
  AssetPeriodSettings() = p;
  WriteAssetConfiguration();
  ReadAssetPeriodSettings();
  EXPECT_EQ(AssetUnitSettings().ClosingAccessAllowed, ynYes);
  EXPECT_EQ(int(AssetPeriodSettings().Version), 1062);
  WriteAssetConfiguration();
  EXPECT_EQ(RecordOf<TAssetUnitSettings>(Bytes(AssetFileName(29))).ClosingAccessAllowed, ynYes);
  ReadLikeACommand();
  EXPECT_EQ(AssetUnitSettings().ClosingAccessAllowed, ynYes);

  // A unit read with no period record read before it still runs the step.
  ResetAssetConfiguration();
  ReadAssetConfiguration();
  EXPECT_EQ(AssetUnitSettings().ClosingAccessAllowed, ynNo);
}

TEST_F(AssetConfigTest, AnOlderUnitRecordInTheCurrentDirectoryMovesIntoTheAssetFolder) {
  TAssetUnitSettings u{};
  u.AssetPeriod = uint16_t(common::PeriodNumber("01-24"));
  u.LoadedStatePeriod = 7;
  Write((fs::path(dir) / "MAJETEK.INS").string(), std::string(reinterpret_cast<const char*>(&u), sizeof u));
  ReadLikeACommand();
  EXPECT_EQ(int(AssetUnitSettings().AssetPeriod), common::PeriodNumber("01-24"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "MAJETEK.INS"));
  EXPECT_EQ(int(RecordOf<TAssetUnitSettings>(Bytes(AssetFileName(29))).LoadedStatePeriod), 7);
}

TEST_F(AssetConfigTest, ASettingsFileThatCannotBeReadEndsTheProgramWithAFailure) {
  ReadLikeACommand();
  Write(platform::NativeFileName(AssetFileName(29)), "short");
  try {
    ReadAssetConfiguration();
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 1);
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Konfigurační soubor majetku"), std::string::npos);
  EXPECT_NE(warnings[0].find("Soubor  : MAJETEK.INS"), std::string::npos);
  EXPECT_NE(warnings[0].find("Chyba   : [100]"), std::string::npos);
}

TEST_F(AssetConfigTest, TextsOfTheSettings) {
  struct {
    uint8_t value;
    const char* text;
  } const intervals[] = {{0, "Měsíční"}, {1, "Čtvrtletní"}, {2, "Pololetní"}, {3, "Roční"}, {4, "keep"}};
  for (const auto& i : intervals) {
    std::string text = "keep";
    DepreciationIntervalName(i.value, text);
    EXPECT_EQ(KamenickyToUtf8(text), i.text) << int(i.value);
  }
  EXPECT_EQ(AssetYesNoText(0), "Ano");
  EXPECT_EQ(AssetYesNoText(1), "Ne");
  EXPECT_EQ(AssetYesNoText(2), "");
}

}  // namespace
}  // namespace orb::assets::test
