// The range check of the installation record: its log lines, its
// corrections, and the one set of bounds that the editors share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/shell/install_fixture.h"
#include "records/shell/install_vars.h"

namespace orb::shell::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Runs the range check through reading, validating and saving, then compares the fixture's
// collected log and the shared installation record with what is expected. ReadInstallationFiles
// builds the record from a folder holding just a blank user record, so the tests start from known
// defaults. The last test asks for bounds by byte offset and needs no files.
class InstallVarsTest : public TInstallFilesTest {};

// With no installation file in the folder, reading makes a new record, and two of its byte fields
// start at 0, below their minimums. The check raises them to 1 and 6, so a second check finds
// nothing left to log.
TEST_F(InstallVarsTest, NewRecordRaisesUndefaultedMinimumsAndSecondRunIsSilent) {
  WriteUserFile();
  ReadInstallationFiles();
  EXPECT_THAT(log, ElementsAre("[!]-Instal: Proměnná BYTE [PocetKopiiFaktury = 0] mimo rozsah => 1 .. 99",
                               "[!]-Instal: Proměnná BYTE [LenMaskSklPol = 0] mimo rozsah => 6 .. 30"));
  EXPECT_EQ(InstallationRecord().PocetKopiiFaktury, 1);
  // The fixture's log keeps growing, so the lines of the first check must go before the second is
  // judged.
  log.clear();
  ValidateInstallVariables();
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(InstallVarsTest, EachKindIsCorrectedAndLoggedOnce) {
  WriteUserFile();
  ReadInstallationFiles();
  // A reference to the one shared record: the lambdas below spoil and inspect the same bytes that
  // ValidateInstallVariables corrects.
  TInstallationRecord& r = InstallationRecord();
  struct TCase {
    const char* what;
    std::function<void()> spoil;
    std::string line;
    std::function<bool()> fixed;
  };
  // Numbers move to the nearer bound, for example 6000 to 5000 and 1 to 2. A BOOL of 7 becomes 1,
  // and a string with a wrong length byte is replaced by a default text instead of being cut.
  const TCase cases[] = {
      {"BOOL 7", [&] { r.Zvuk = 7; }, "[!]-Instal: Proměnná BOOL [Zvuk] mimo rozsah => 7", [&] { return r.Zvuk == 1; }},
      {"WORD above", [&] { r.VyskaT = 6000; }, "[!]-Instal: Proměnná WORD [VyskaT = 6000] mimo rozsah => 100 .. 5000",
       [&] { return r.VyskaT == 5000; }},
      {"WORD below, second of three names", [&] { r.InsIsamLockTimeOut2 = 1; },
       "[!]-Instal: Proměnná WORD [InsIsamLockTimeOut = 1] mimo rozsah => 2 .. 8",
       [&] { return r.InsIsamLockTimeOut2 == 2; }},
      {"name cut to 20", [&] { r.InsFormaUhrObjednavky = 9; },
       "[!]-Instal: Proměnná BYTE [InsFormaUhrObjednavk = 9] mimo rozsah => 0 .. 6",
       [&] { return r.InsFormaUhrObjednavky == 6; }},
      {"name ending in a blank", [&] { r.InsVideoMode = 0; },
       "[!]-Instal: Proměnná BYTE [InsVideoMode  = 0] mimo rozsah => 1 .. 13", [&] { return r.InsVideoMode == 1; }},
      {"array element under its plain name", [&] { r.PrinterSlots[2].LptReakce = 60; },
       "[!]-Instal: Proměnná BYTE [LptReakce = 60] mimo rozsah => 0 .. 50",
       [&] { return r.PrinterSlots[2].LptReakce == 50; }},
      {"the nameless byte", [&] { r.Byte3147 = 40; }, "[!]-Instal: Proměnná BYTE [ = 40] mimo rozsah => 10 .. 35",
       [&] { return r.Byte3147 == 35; }},
      {"REAL", [&] { r.InsMinMarze = 600.0; },
       "[!]-Instal: Proměnná REAL [InsMinMarze =   600.0000] mimo rozsah =>[ -500.0000 ..   500.0000]",
       [&] { return r.InsMinMarze.ToDouble() == 500.0; }},
      {"STRING too long", [&] { r.OdUctu.len = 9; }, "[!]-Instal: Proměnná STRING [OdUctu] má chybnou délku: 6OK <> 9!",
       [&] { return r.OdUctu.view() == "000000"; }},
  };
  // The cases share one record without a reset. Exactly one line per case therefore also shows
  // that the earlier corrections still hold.
  for (const TCase& c : cases) {
    log.clear();
    c.spoil();
    ValidateInstallVariables();
    EXPECT_THAT(log, ElementsAre(c.line)) << c.what;
    EXPECT_TRUE(c.fixed()) << c.what;
  }
}

TEST_F(InstallVarsTest, SaveValidatesBeforeTheSum) {
  WriteUserFile();
  ReadInstallationFiles();
  InstallationRecord().PocetKopiiFaktury = 0;
  SaveInstallationRecord();
  std::string saved = ReadFile(InstallFile());
  // Byte 851 of the file holds PocetKopiiFaktury; 1 there means the 0 was corrected before the
  // bytes went out.
  EXPECT_EQ(uint8_t(saved[851]), 1);
}

TEST_F(InstallVarsTest, EditorsGetTheBoundsOfTheCheck) {
  struct TCase {
    uint16_t offset;
    double min, max;
  };
  // LptReakce of slot 3, both bytes of VyskaT, DelkaStranyTisku, a string.
  const TCase cases[] = {{274 + 22, 0, 50}, {373, 100, 5000}, {374, 100, 5000}, {1612, 10, 240}, {49, 0, 6}};
  for (const TCase& c : cases) {
    // Starting at -1, which is no bound in the table, shows up an answer of true that leaves the
    // outputs untouched.
    double lo = -1, hi = -1;
    ASSERT_TRUE(InstallVariableBounds(c.offset, lo, hi)) << c.offset;
    EXPECT_EQ(lo, c.min) << c.offset;
    EXPECT_EQ(hi, c.max) << c.offset;
  }
  double lo, hi;
  EXPECT_FALSE(InstallVariableBounds(987, lo, hi));  // the theme number has no check
  // Every check lies inside the record and names a field of its own kind.
  for (const TInstallVariable& v : InstallVariables()) EXPECT_LE(v.offset + (v.count - 1) * v.stride, 3579) << v.name;
}

}  // namespace
}  // namespace orb::shell::test
