// The command line: the program as a process for the ends it makes (help,
// root folder, missing working folder, station numbers), and the parser
// in-process for the table of switches.
#include "records/shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "records/shell/shell_util.h"
#include "common/paths.h"

namespace orb::shell {
namespace {

using test::RunOrb32;
using test::TTempFolder;

// One run of the program as a process. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct TProcessCase {
  const char* name;
  std::vector<std::string> args;  // "@" is replaced by the temporary folder
  // The full code as the program reports it. The process status keeps just its low byte: 601
  // arrives as 89, 600 as 88 and 503 as 247.
  int endCode;
  std::vector<std::string> stdoutHas;  // UTF-8
  std::vector<std::string> stdoutLacks;
};

class CommandLineProcess : public ::testing::TestWithParam<TProcessCase> {};

// Runs the program in a fresh temporary folder and checks its status, its error output and the
// texts that must and must not appear.
TEST_P(CommandLineProcess, EndsWithItsCodeAndMessage) {
  const TProcessCase& c = GetParam();
  TTempFolder dir;
  std::vector<std::string> args;
  for (std::string a : c.args) {
    // Replaces the first "@" of an argument only. The loop works on a copy, so the shared row
    // stays unchanged.
    if (auto p = a.find('@'); p != std::string::npos) a.replace(p, 1, dir.path());
    args.push_back(a);
  }
  test::WriteBlankUserRecords(dir.path());
  auto r = RunOrb32(args, dir.path());
  // The status and output mean something only for a run that started and ended by itself, so these
  // two checks stop the test.
  ASSERT_TRUE(r.started) << "orb_32 not built at " << test::Orb32Path();
  ASSERT_FALSE(r.timedOut) << r.out;
  EXPECT_EQ(r.status, c.endCode % 256) << r.out << r.err;
  // The status alone can't tell 601 from 89, so the full code is looked for in the error output. A
  // run that ends with 0 must not mention an end code at all.
  if (c.endCode != 0) EXPECT_NE(r.err.find("end code " + std::to_string(c.endCode)), std::string::npos) << r.err;
  else EXPECT_EQ(r.err.find("end code"), std::string::npos) << r.err;
  for (const auto& s : c.stdoutHas) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n--\n" << r.out;
  for (const auto& s : c.stdoutLacks) EXPECT_EQ(r.out.find(s), std::string::npos) << s << "\n--\n" << r.out;
}

// The last two rows fix the limit of eleven parameters: "/Q" in twelfth place is ignored and the
// program ends with 0, while in eleventh place it is still refused with 601.
INSTANTIATE_TEST_SUITE_P(
    Ends, CommandLineProcess,
    ::testing::Values(
        TProcessCase{"UnknownSwitchShowsHelp",
                     {"/Q"},
                     601,
                     {"Neznámy parametr : [/Q]", "Prípustné parametry : ", "   /B=? ... pracovní adresár <?>",
                      "   ORB /L15   ... stanice c. 15 pod MS-Net", "Stisknete jakoukoliv klavesu ...\a"},
                     {"Stanice : ["}},
        TProcessCase{"MissingWorkingFolder",
                     {"/B=@/nowhere"},
                     600,
                     {"] neexistuje, nebo uzivatel nemá právo jej otevrít. ;-)", "/nowhere]"},
                     {"Prípustné parametry"}},
        // A /B= folder that is, or leads up to, the root is refused before
        // anything is made in it.
        TProcessCase{"RootAsWorkingFolder", {"/B=/"}, 603, {"Pracovní adresár nesmí byt korenovy [ROOT]."}, {}},
        TProcessCase{"UpToTheRoot",
                     {"/B=@/../../../../../../../../../../../../../../../.."},
                     603,
                     {"Pracovní adresár nesmí byt korenovy [ROOT]."},
                     {}},
        TProcessCase{"ThreeDigitsAreOutOfRange",
                     {"/L123"},
                     601,
                     {"Císlo stanice [123]\a, musí být v rozsahu od 1..50", "Prípustné parametry"},
                     {"Stanice : [12]"}},
        TProcessCase{"NovellIsNotInThisBuild", {"/N12"}, 503, {"Stanice : [12]"}, {}},
        TProcessCase{"StationAboveFiftyNamesFifty",
                     {"/N51"},
                     601,
                     {"Císlo stanice [51]\a, musí být v rozsahu od 1..50", "Prípustné parametry"},
                     {}},
        TProcessCase{"BareEIsStationZero", {"/E"}, 0, {"Na shledanou"}, {"Stanice : ["}},
        TProcessCase{"TwelfthParameterIgnored",
                     {"/C", "/I", "/K", "/S", "/X", "/Y", "/Z", "/R1", "/G1", "/E", "/C", "/Q"},
                     0,
                     {"Na shledanou"},
                     {"Neznámy parametr"}},
        TProcessCase{"EleventhParameterStillChecked",
                     {"/C", "/I", "/K", "/S", "/X", "/Y", "/Z", "/R1", "/G1", "/E", "/Q"},
                     601,
                     {"Neznámy parametr : [/Q]"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test beside the table: the rows are registered under Ends/CommandLineProcess, this one
// under CommandLineProcess. The status 89 is the low byte of 601, and the refusal has to come
// before either of the two names is created.
TEST(CommandLineProcess, HelpEndsBeforeAnythingIsWrittenToTheFolder) {
  TTempFolder dir;
  auto r = RunOrb32({"/Q"}, dir.path());
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.status, 89);
  EXPECT_FALSE(test::Exists(dir / "!_PROVOZ"));
  EXPECT_FALSE(test::Exists(dir / "ORB.LOG"));
}

// The process is started in the root while /B= names a usable folder. The current folder is thus
// judged whatever the switch says, and the folder named by the switch stays untouched.
TEST(CommandLineProcess, RootFolderRefusedEvenWithWorkingFolderSwitch) {
  TTempFolder dir;
  auto r = RunOrb32({"/B=" + dir.path()}, "/");
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.status, 603 % 256) << r.out;
  EXPECT_NE(r.err.find("end code 603"), std::string::npos);
  EXPECT_NE(r.out.find("Pracovní adresár nesmí byt korenovy [ROOT]."), std::string::npos) << r.out;
  EXPECT_FALSE(test::Exists(dir / "!_PROVOZ"));
}

// In-process: the parser's options and refusals.
struct TParseCase {
  // The switches alone; Parse puts the program's name in front.
  std::vector<std::string> args;
  int halt;            // 0: returns normally
  const char* outHas;  // UTF-8, or nullptr
  // This field and the two after it are compared only when halt is 0. In the refused rows they are
  // mere fillers.
  uint8_t networkKind;
  uint8_t station;
  // The station in two digits, so station 5 has "05" and no station "00".
  const char* suffix;
};

// Runs the parser inside the test process. Options, parameters and console hooks are global there,
// so SetUp and TearDown have to frame every test.
class ParseCommandLineTest : public ::testing::TestWithParam<TParseCase> {
 protected:
  void SetUp() override {
    // A halt then arrives as a ProgramHalt exception, which Parse turns back into a number.
    SetHaltThrows(true);
    // Converts the program's Kamenicky text to UTF-8, so the expected texts can be written as
    // ordinary literals.
    PlainWriteHook.Set([this](uint8_t, std::string_view t) { out_ += KamenickyToUtf8(t); });
    // Line ends are kept, which lets the bare "/N" row check that no empty line stands above its
    // message.
    PlainLineEndHook.Set([this] { out_ += "\n"; });
    // Answers a wait for a key at once; otherwise a prompt such as the one of /P would hold up the
    // test.
    PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture, so they must go before it is destroyed.
    ResetPlainConsole();
    ResetStartOptions();
    SetProcessParameters({});
  }
  // Returns the halt code, or 0 when the parser came back normally. Output is appended to out_,
  // not replaced, so a test that parses several times clears it wherever old text could satisfy a
  // search.
  int Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "orb_32");
    SetProcessParameters(args);
    try {
      ParseCommandLine();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return 0;
  }
  std::string out_;
};

TEST_P(ParseCommandLineTest, Switches) {
  const TParseCase& c = GetParam();
  EXPECT_EQ(Parse(c.args), c.halt) << out_;
  if (c.outHas) {
    EXPECT_NE(out_.find(c.outHas), std::string::npos) << out_;
  }
  if (c.halt == 0) {
    EXPECT_EQ(StartOptions().NetworkKind, c.networkKind);
    EXPECT_EQ(StationNumber(), c.station);
    EXPECT_EQ(StationSuffix(), c.suffix);
  }
}

// Order and form matter. "/N0" alone is out of range, but after "/E" station 0 is accepted and the
// network kind stays nkNone; "/E" before "/L7" likewise keeps nkNone. If a digit follows the
// letter, the refusal quotes only the rest, as [1X]; otherwise it quotes the whole switch, as
// [/NX].
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLineTest,
    ::testing::Values(TParseCase{{"/n5"}, 0, "Stanice : [5]", nkNovell, 5, "05"},
                      TParseCase{{"/L05"}, 0, "Stanice : [5]", nkMsNet, 5, "05"},
                      TParseCase{{"/L50"}, 0, "Stanice : [50]", nkMsNet, 50, "50"},
                      // A third digit is never dropped: each is out of range.
                      TParseCase{{"/L500"}, 601, "Císlo stanice [500]", 0, 0, "00"},
                      TParseCase{{"/L050"}, 601, "Císlo stanice [050]", 0, 0, "00"},
                      TParseCase{{"/E", "/L123"}, 601, "Císlo stanice [123]", 0, 0, "00"},
                      TParseCase{{"/N12X"}, 601, "Neznámy parametr : [12X]", 0, 0, "00"},
                      // Right below the banner's last line, with no empty line between.
                      TParseCase{{"/N"}, 601, "]\nChybí císlo stanice !\n\nPrípustné", 0, 0, "00"},
                      TParseCase{{"/N0"}, 601, "Císlo stanice [00]", 0, 0, "00"},
                      TParseCase{{"/E", "/N0"}, 0, "Stanice : [0]", nkNone, 0, "00"},
                      TParseCase{{"/E5"}, 0, "Stanice : [5]", nkNone, 5, "05"},
                      TParseCase{{"/E", "/L7"}, 0, nullptr, nkNone, 7, "07"},
                      TParseCase{{"/NX"}, 601, "Neznámy parametr : [/NX]", 0, 0, "00"},
                      TParseCase{{"/N1X"}, 601, "Neznámy parametr : [1X]", 0, 0, "00"},
                      TParseCase{{"/T5"}, 601, "Neznámy parametr : [/T5]", 0, 0, "00"},
                      TParseCase{{"/MX"}, 601, "Neznámy parametr : [/MX]", 0, 0, "00"},
                      TParseCase{{"Q"}, 601, "Neznámy parametr : [Q]", 0, 0, "00"},
                      TParseCase{{"/Rcokoliv"}, 0, nullptr, nkNone, 0, "00"},
                      TParseCase{
                          {"/A=AKCE.F01"}, 0, "Dávkovy rezim - zpracování souboru [AKCE.F01]", nkNone, 0, "00"}));

// A working folder whose name the file names cannot carry is refused with
// the reason, not met later as a missing folder or file.
TEST_F(ParseCommandLineTest, WorkingFolderWhoseNameFileNamesCannotCarryIsRefusedWithTheReason) {
  TTempFolder dir;
  const std::string semicolon = dir / "firma;2026";
  const std::string backslash = dir / "firma\\2026";
  const std::string deep = dir / std::string(220, 'd');
  // The folders really exist, so a refusal can come only from their names.
  for (const std::string& f : {semicolon, backslash, deep}) std::filesystem::create_directory(f);
  EXPECT_EQ(Parse({"/B=" + semicolon}), 600);
  EXPECT_NE(out_.find("firma;2026] nelze použít jako pracovní: jeho jméno obsahuje znak [;]"), std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("neexistuje"), std::string::npos) << out_;
  // Too long for the file names in it, or too long outright.
  for (const std::string& f : {deep, deep + "/" + std::string(20, 'e')}) {
    // Without this, the message of the first pass would satisfy the search in the second. The
    // second folder was never created, yet the answer is still its length, so that reason takes
    // precedence over a missing folder.
    out_.clear();
    EXPECT_EQ(Parse({"/B=" + f}), 600);
    EXPECT_NE(out_.find("jeho jméno je příliš dlouhé"), std::string::npos) << out_;
  }
  // A "\\" in the name of the current folder (a /B= folder names its
  // levels with it).
  const std::string before = std::filesystem::current_path().string();
  // The current folder belongs to the whole process. It is put back right after the parse, ahead
  // of the checks, so that nothing later runs in the temporary folder.
  std::filesystem::current_path(backslash);
  out_.clear();
  const int halt = Parse({});
  std::filesystem::current_path(before);
  EXPECT_EQ(halt, 600);
  EXPECT_NE(out_.find("obsahuje znak [\\]"), std::string::npos) << out_;
  out_.clear();
  // The parent folder itself is accepted, which shows that the refusals above were due to the
  // added names and not to the place.
  EXPECT_EQ(Parse({"/B=" + dir.path()}), 0) << out_;
}

// These are exactly eleven switches, as many as the parser reads, so one more added here would be
// ignored. Numbers are stored from zero: "/T2" gives port 1 and "/G2" mode 1, while "/G9" falls
// back to mode 0. "/K" turns record protection off.
TEST_F(ParseCommandLineTest, OptionsOfTheSwitches) {
  ASSERT_EQ(Parse({"/G9", "/T2", "/K", "/M", "/c", "/x", "/y", "/z", "/i", "/s", "/P"}), 0) << out_;
  const TStartOptions& o = StartOptions();
  EXPECT_TRUE(o.ScreenPictures);
  EXPECT_EQ(o.PictureMode, 0);
  EXPECT_TRUE(o.CustomerDisplay);
  EXPECT_EQ(o.CustomerDisplayPort, 1);
  EXPECT_FALSE(o.RecordProtection);
  EXPECT_TRUE(o.Monochrome);
  EXPECT_FALSE(o.PaletteChangesAllowed);
  EXPECT_TRUE(o.NoReturnToLastCommand && o.NoMouse && o.StockNameLengthChangeable);
  EXPECT_TRUE(o.InternalInvoices && o.DuplicateStockItemAllowed && o.PauseBeforeMainScreen);
  EXPECT_NE(out_.find("Pokracování po stisku jakékoliv klávesy ..."), std::string::npos);
  ASSERT_EQ(Parse({"/G2"}), 0);
  EXPECT_EQ(StartOptions().PictureMode, 1);
}

// The second parse also shows that the edition is reset: had "/maj" survived, it would win over
// "/DKP". The titles pad the edition's name to eight characters, so the number starts at the same
// column.
TEST_F(ParseCommandLineTest, EditionSwitchesRenameTheTitle) {
  ASSERT_EQ(Parse({"/maj"}), 0) << out_;
  EXPECT_EQ(StartOptions().Edition, edFixedAssets);
  EXPECT_EQ(StartOptions().ProgramTitle, " Majetek 17.00");
  ASSERT_EQ(Parse({"/DKP"}), 0) << out_;
  EXPECT_EQ(StartOptions().Edition, edSmallAssets);
  EXPECT_EQ(StartOptions().ProgramTitle, " DKP     17.00");
  // Both given: the fixed-assets edition wins in either order.
  for (const auto& order : {std::vector<std::string>{"/MAJ", "/DKP"}, std::vector<std::string>{"/DKP", "/MAJ"}}) {
    ASSERT_EQ(Parse(order), 0) << out_;
    EXPECT_EQ(StartOptions().Edition, edFixedAssets) << order[0];
    EXPECT_EQ(StartOptions().ProgramTitle, " Majetek 17.00") << order[0];
  }
}

// The common utilities build their names on the same working folder: the
// /B= folder reaches them without its trailing separator, and names that
// begin with one backslash go under it in both layers.
TEST_F(ParseCommandLineTest, WorkingFolderSwitchReachesTheCommonPathRules) {
  TTempFolder dir;
  ASSERT_EQ(Parse({"/B=" + dir.path() + "/"}), 0) << out_;
  EXPECT_EQ(ProgramDirectory(), dir.path());
  EXPECT_EQ(common::ProgramDirectory(), dir.path());
  // The trailing backslash is dropped, and the folder's own slashes stay as they are.
  EXPECT_EQ(common::ExpandPath("\\FRM\\"), dir.path() + "\\FRM");
  EXPECT_EQ(ExpandPath("\\FRM\\"), common::ExpandPath("\\FRM\\"));
  // Without /B= the common layer returns to the current folder too, so the two layers can't drift
  // apart between parses.
  ASSERT_EQ(Parse({}), 0);
  EXPECT_EQ(common::ProgramDirectory(), common::CurrentDirectory());
}

// The first parse moves the station, network kind, record protection and folder away from their
// defaults; the bare second one must bring all four back without a call to ResetStartOptions in
// between.
TEST_F(ParseCommandLineTest, NothingSurvivesFromAnEarlierParse) {
  TTempFolder dir;
  ASSERT_EQ(Parse({"/L9", "/K", "/B=" + dir.path()}), 0) << out_;
  EXPECT_EQ(ProgramDirectory(), dir.path());
  ASSERT_EQ(Parse({}), 0);
  EXPECT_EQ(StationSuffix(), "00");
  EXPECT_TRUE(StartOptions().RecordProtection);
  EXPECT_EQ(StartOptions().NetworkKind, nkNone);
  EXPECT_NE(ProgramDirectory(), dir.path());
}

}  // namespace
}  // namespace orb::shell
