// The user record: its byte sum, the failures of its file at start-up, its
// save and the seam of the DBF mirror, the UZIVATEL.DBF field values and
// the identity settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/install/install_wiring.h"
#include "platform/keys.h"
#include "shell/install/identity_dialog.h"
#include "shell/settings/settings_fixture.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;

class UserRecordTest : public TSettingsTest {};

TEST_F(UserRecordTest, OneChangedByteIsDamageThatEndsTheStartWith605) {
  TUserRecord u{};
  u.Ico = "12345678";
  u.Nazev1 = "Zemědělské družstvo"_kam;
  WriteUserFile(u);
  std::string bytes = ReadFile(UserFile());
  ASSERT_EQ(bytes.size(), 512u);
  // The 512-byte record ends in a little-endian 32-bit sum over its first 508 bytes, so the sum
  // does not cover itself.
  EXPECT_EQ(GetLE32(bytes.data() + 508), RecordByteSum(bytes.data(), 508));
  // Flipping the lowest bit moves this byte by exactly one, the smallest change a byte sum can
  // notice; the stored sum stays as it was and no longer matches.
  bytes[40] ^= 0x01;
  WriteFile(UserFile(), bytes);
  EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), 605);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Instalační soubor"));
  EXPECT_THAT(warnings[0], HasSubstr("ORB.$NS je poškozen."));
  EXPECT_FALSE(InstallationLoaded());
}

TEST_F(UserRecordTest, RewrittenRecordPassesAndKeepsReservedBytes) {
  TUserRecord u{};
  // A byte without a named meaning gets a recognisable value, so a save that rebuilt the record
  // from its named fields would lose it and fail below.
  u.Reserved242[10] = 0xAB;
  u.DanovaEvidence = 1;
  WriteUserFile(u);
  LoadInstallationFiles();
  UserRecord().Obec = "Brno";
  int saved = 0;
  UserRecordSavedHook.Set([&] { ++saved; });
  SaveUserRecord();
  EXPECT_EQ(saved, 1);
  // Drops the copy in memory, so the values checked afterwards can come from nowhere but the saved
  // file.
  ResetUserRecord();
  LoadUserRecord();
  EXPECT_EQ(UserRecord().Obec.view(), "Brno");
  EXPECT_EQ(UserRecord().Reserved242[10], 0xAB);
  EXPECT_EQ(UserRecord().DanovaEvidence, 1);
}

TEST_F(UserRecordTest, MissingUserFileShowsThePlainMessageAndEndsWith605) {
  // No user file was written in this test, so the open fails with error 2, file not found, and the
  // message goes to the plain screen instead of the warnings.
  EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), 605);
  EXPECT_THAT(screen, HasSubstr("Soubor ["));
  EXPECT_THAT(screen, HasSubstr("ORB.$NS] nelze otevrít."));
  EXPECT_THAT(screen, HasSubstr("Chyba [2] : "));
  EXPECT_THAT(screen, HasSubstr("Stisknete jakoukoliv klavesu ...\a"));
}

// One refused open is answered by clearing the file's attributes and opening again. With one
// refusal the second open succeeds and the load goes through (-1); with two the retry is refused
// as well and the start ends with 605. The attributes are cleared once in both cases.
TEST_F(UserRecordTest, AccessDeniedIsClearedOnceThenEndsWith605Not603) {
  WriteUserFile();
  struct TCase {
    int refusals;  // opens of the user file refused for access
    int endCode;
  };
  for (TCase c : {TCase{1, -1}, TCase{2, 605}}) {
    int refused = 0, cleared = 0;
    SettingsFileOpenHook.Set([&](const std::string& name, bool write, platform::TFileHandle& h) {
      // Refusals are limited to the user file and counted, so other files and later attempts reach
      // the real open.
      if (name.find("ORB.$NS") != std::string::npos && refused < c.refusals) {
        ++refused;
        return platform::deAccessDenied;
      }
      return platform::OpenFile(name, !write, true, h);
    });
    EditFileAttributesHook.Set([&](const std::string&) { return ++cleared, false; });
    // The second case must start like a fresh program, without what the first one loaded; the
    // program folder is then set again for the load.
    ResetStartupState();
    SetProgramDirectoryOverride(dir.path());
    EXPECT_EQ(EndCode([] { LoadInstallationFiles(); }), c.endCode) << c.refusals;
    EXPECT_EQ(cleared, 1) << c.refusals;
  }
}

TEST_F(UserRecordTest, DbfFieldsOfBothStructures) {
  TUserRecord u{};
  u.Ico = "12345678";
  u.TypUzivatele = 3;
  u.CisloInstalace = 12;
  u.IdOkresu = 3702;
  TFirmRegisterTexts t;
  t.Misto = "Brno";
  t.TxtPole[1] = "Pole 2";
  // Joins name, type and width into one word, so ICODODAV, C and 8 read as ICODODAVC8 and the
  // whole structure, order included, compares as one string.
  auto names = [](const std::vector<TUserDbfField>& f) {
    std::string s;
    for (auto& x : f) s += std::string(x.name) + x.type + std::to_string(x.width) + " ";
    return s;
  };
  // The period "03-07" is split for the extended structure: AKT_OBDOBI becomes "03-2007",
  // AKT_MESIC "3" without the leading zero and AKT_ROK "2007". Year 98 falls into the previous
  // century and gives 1998.
  auto ext = UserDbfFields(true, u, "03-07", t);
  EXPECT_EQ(names(ext),
            "ICODODAVC8 DICDODAVC16 NAZDODA1C30 NAZDODA2C30 NAZDODA3C30 OBECDODAC20 PSCDODAVC5 TELUZIVC15 "
            "FAXUZIVC15 CISINSTN3 NAZEVSTANC30 AKT_OBDOBIC7 AKT_MESICN2 AKT_ROKN4 MISTOC50 SPISC50 EMAILC40 "
            "WWWC40 TXTPOLE1C20 TXTDATA1C35 TXTPOLE2C20 TXTDATA2C35 TXTPOLE3C20 TXTDATA3C35 ");
  EXPECT_EQ(ext[11].value, "03-2007");
  EXPECT_EQ(ext[12].value, "3");
  EXPECT_EQ(ext[13].value, "2007");
  EXPECT_EQ(ext[14].value, "Brno");
  // Column 20 is TXTPOLE2: the columns count from one, the array from zero, so it takes
  // TxtPole[1].
  EXPECT_EQ(ext[20].value, "Pole 2");
  EXPECT_EQ(UserDbfFields(true, u, "03-98", t)[13].value, "1998");
  auto full = UserDbfFields(false, u, "03-07", t);
  EXPECT_EQ(names(full),
            "ICODODAVC8 DICDODAVC16 NAZDODA1C30 NAZDODA2C30 NAZDODA3C30 OBECDODAC20 PSCDODAVC5 TELUZIVC15 "
            "FAXUZIVC15 TYPUZIVN3 CISINSTN3 NAZEVSTANC30 UZIVDAXOC11 IDOKRESUN5 IDPODNIKUN5 POZNAMKAC40 "
            "CINNOSTC40 VZKAZC40 ");
  EXPECT_EQ(full[9].value, "3");
  EXPECT_EQ(full[13].value, "3702");
}

TEST_F(UserRecordTest, IdentitySettingsStoreRecordAndRegisterTexts) {
  WriteUserFile();
  LoadInstallationFiles();
  std::vector<std::string> written;
  WriteGlobalRegisterValueHook.Set([&](std::string_view s, std::string_view k, std::string_view v) {
    written.push_back(std::string(s) + "/" + std::string(k) + "=" + std::string(v));
  });
  TIdentitySettings s = ReadIdentitySettings();
  s.Ico = "123456789";  // one character too long
  s.Psc = "60200";
  // The largest value of 16 unsigned bits; a signed reading would give it back as -1.
  s.IdPodniku = 65535;
  s.Register.Misto = std::string(60, 'M');
  s.Register.TxtData[2] = "Text 3";
  StoreIdentitySettings(s);
  // The hook refers to the local vector, so it is released as soon as the store is done.
  WriteGlobalRegisterValueHook.Reset();
  // Text that is too long is cut at the field's width: nine characters become eight here, and the
  // 60 letters of Misto become 50 below.
  EXPECT_EQ(UserRecord().Ico.view(), "12345678");
  EXPECT_EQ(UserRecord().IdPodniku.Get(), 65535);
  ResetUserRecord();
  LoadUserRecord();  // saved with a valid sum
  EXPECT_EQ(UserRecord().Psc.view(), "60200");
  // Ten values go to the register, as many as the text columns MISTO to TXTDATA3 of the extended
  // DBF structure. TxtData[2] comes last, under the one-based key TxtData3.
  ASSERT_EQ(written.size(), 10u);
  EXPECT_EQ(written[0], "Registrace/Misto=" + std::string(50, 'M'));
  EXPECT_EQ(written[9], "Firma/TxtData3=Text 3");
  EXPECT_EQ(GlobalSettings().Firm.TxtData[2], "Text 3");
}

// The dialog on a headless screen, driven by keys.
class IdentityDialogTest : public UserRecordTest {
 protected:
  // The user file has to exist before the load, or the load would end with 605. The register hook
  // is set after it, so the list holds what the dialog writes.
  void SetUp() override {
    UserRecordTest::SetUp();
    ui::ResetWindows();
    ui::ResetColorSets();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    TUserRecord u{};
    u.Ico = "11111111";
    u.Obec = "Brno";
    WriteUserFile(u);
    LoadInstallationFiles();
    WriteGlobalRegisterValueHook.Set([this](std::string_view s, std::string_view k, std::string_view v) {
      written.push_back(std::string(s) + "/" + std::string(k) + "=" + std::string(v));
    });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and must be gone before the fixture is destroyed.
    WriteGlobalRegisterValueHook.Reset();
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    UserRecordTest::TearDown();
  }
  std::string Screen() {
    std::string all;
    for (auto& line : ui::testing::SnapText(1, 1, 80, 25)) all += line + "\n";
    return all;
  }
  ui::testing::THeadlessScreen screenKit;
  std::vector<std::string> written;
};

TEST_F(IdentityDialogTest, ConfirmationStoresTheTypedValues) {
  // The first field is the registration number: overwrite it, then confirm.
  screenKit.console.Key(platform::kKeyHome).Type("12345678").Key(platform::KeyF(2));
  EXPECT_TRUE(IdentitySettingsDialog());
  EXPECT_EQ(UserRecord().Ico.view(), "12345678");
  EXPECT_EQ(UserRecord().Obec.view(), "Brno");
  // One field was typed, yet the ten register texts are written: a confirmation stores the whole
  // set, not just the changes.
  EXPECT_EQ(written.size(), 10u);
  ResetUserRecord();
  LoadUserRecord();
  EXPECT_EQ(UserRecord().Ico.view(), "12345678");
}

TEST_F(IdentityDialogTest, EscapeLeavesEverythingUnchanged) {
  // The typing is the same as in a confirmed run, so the unchanged record shows that Esc discards
  // values already entered in the field.
  screenKit.console.Key(platform::kKeyHome).Type("99999999").Key(platform::kKeyEsc);
  EXPECT_FALSE(IdentitySettingsDialog());
  EXPECT_EQ(UserRecord().Ico.view(), "11111111");
  EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace orb::shell::test
