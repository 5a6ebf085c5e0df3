// The installer's rules without a screen: the switches of its command line
// (a table of parameter lists and what each gives), the lines and words of
// SETUP.INF (a table of list texts and the archives and targets they give),
// and the messages and course after each archive status.
#include "setup/install_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"

namespace orb::setup::test {
namespace {

TEST(SetupSwitches, EachParameterListGivesItsOutcomeAndFolders) {
  struct {
    std::vector<std::string> params;
    TSwitchOutcome outcome;
    const char* offending;
    const char* source;
    char drive;
    const char* program;
    const char* data;
    bool listMode, monochrome;
  } const cases[] = {
      {{}, soGo, "", "", 0, "", "", false, false},
      {{"/?"}, soUsage, "", "", 0, "", "", false, false},
      {{"-m", "/x"}, soGo, "", "", 0, "", "", false, true},
      {{"/ext=a"}, soGo, "", "a:\\", 'A', "", "", true, false},
      {{"/E=C:"}, soGo, "", "C:", 'C', "", "", true, false},
      {{"-e=/media/cd", "/P=/opt/orbanex", "/d=/srv/Data/"},
       soGo,
       "",
       "/media/cd/",
       '/',
       "/opt/orbanex/",
       "/srv/Data/",
       true,
       false},
      {{"/PROGRAM=C:\\ORB", "/DATA=C:\\UZIVATEL"}, soGo, "", "", 0, "C:\\ORB\\", "C:\\UZIVATEL\\", false, false},
      {{"plain", "/M"}, soGo, "", "", 0, "", "", false, true},
      {{"/q"}, soUnknown, "/Q", "", 0, "", "", false, false},
      {{"/M", "/data"}, soUnknown, "/DATA", "", 0, "", "", false, true},
      {{"-Program"}, soUnknown, "-PROGRAM", "", 0, "", "", false, false},
      {{"/M", "/M", "/M", "/M", "/M", "/M", "/M"}, soTooMany, "", "", 0, "", "", false, false},
  };
  for (const auto& c : cases) {
    TInstallState s;
    std::string offending;
    const std::string shown = c.params.empty() ? "(none)" : c.params[0] + " ...";
    EXPECT_EQ(ParseSetupSwitches(c.params, s, offending), c.outcome) << shown;
    EXPECT_EQ(offending, c.offending) << shown;
    EXPECT_EQ(s.sourceFolder, c.source) << shown;
    EXPECT_EQ(s.sourceDrive, c.drive) << shown;
    EXPECT_EQ(s.programFolder, c.program) << shown;
    EXPECT_EQ(s.dataFolder, c.data) << shown;
    EXPECT_EQ(s.listMode, c.listMode) << shown;
    EXPECT_EQ(s.monochrome, c.monochrome) << shown;
  }
  EXPECT_EQ(SetupUsageLines().size(), 10u);
  EXPECT_EQ(SetupUsageLines()[0], "Pouziti: SETUP [Parametry]");
  EXPECT_EQ(SwitchErrorLine(soUnknown, "/Q"), "/Q Neznamy parametr ...");
  EXPECT_EQ(SwitchErrorLine(soTooMany, ""), "Chyba instalace.  Neznamy parametr ...");
}

TEST(SetupSwitches, TheRootAndTheSystemsFoldersAreRefused) {
  struct {
    const char* folder;
    bool refused;
  } const cases[] = {
      {"/", true},
      {"//", true},
      {"/usr/", true},
      {"/usr//bin/.", true},
      {"\\etc\\", true},
      {"/tmp", true},
      {"", false},
      {"/opt/orbanex/", false},
      {"/usr/local/orb/", false},
      {"/home/jana/orbanex/", false},
      {"orbanex/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRefusedInstallFolder(c.folder), c.refused) << c.folder;
}

TEST(SetupComponents, SelectionsFoldersAndTheSequence) {
  bool selected[kComponentCount];
  TInstallFolders f;
  f.program = "/opt/orb";
  f.data = "/srv/orb/";
  DeriveInstallFolders(f);
  EXPECT_EQ(f.program, "/opt/orb/");
  EXPECT_EQ(f.forms, "/srv/orb/FRM/");
  EXPECT_EQ(f.assets, "/srv/orb/MAJ/");
  auto sequence = [&] {
    std::string s;
    for (const TSequenceStep& step : InteractiveSequence(selected, f)) s += step.stem + "@" + step.target + " ";
    return s;
  };
  // An update: the builds, the forms and the documentation, with the four
  // fixed archives in their places.
  SelectUpdateComponents(selected);
  EXPECT_EQ(sequence(),
            "ORB_32@/opt/orb/ ORB_PM@/opt/orb/ VAR@/srv/orb/FRM/ LHA@/opt/orb/ INFO????@/srv/orb/DOC/ "
            "HELP@/srv/orb/ FRM@/srv/orb/FRM/ DOC@/srv/orb/DOC/ ");
  // One component alone: the assets' two archives, or the auxiliary programs.
  struct {
    size_t component;
    const char* adds;
  } const alone[] = {{10, "MAJ@/srv/orb/MAJ/ DKP@/srv/orb/MAJ/ "}, {13, "POMPROG@/srv/orb/ "}, {15, "OLD@/srv/orb/ "}};
  const std::string fixed = "VAR@/srv/orb/FRM/ LHA@/opt/orb/ INFO????@/srv/orb/DOC/ HELP@/srv/orb/ ";
  for (const auto& c : alone) {
    for (bool& b : selected) b = false;
    selected[c.component] = true;
    EXPECT_EQ(sequence(), fixed + c.adds) << c.component;
  }
  SelectAllComponents(selected);
  EXPECT_EQ(InteractiveSequence(selected, f).size(), 21u);
  EXPECT_EQ(KamenickyToUtf8(Component(10).label), " Číselníky majetku ");
}

TEST(SetupInf, LinesGiveArchivesAndTargets) {
  struct TRow {
    const char* archive;
    const char* target;
  };
  struct {
    const char* text;
    std::vector<TRow> rows;
    bool programArchive;
  } const cases[] = {
      // Runs of blanks shrink, a brace comment goes, @PROG and @DATA take
      // their folder plus the rest; a line without a target keeps the last.
      {"ORB_PM.LZH    @PROG   {the program}\r\nZAS.LZH @DATA\\ZAS\nUCET.LZH\n",
       {{"/src/ORB_PM.LZH", "/opt/orb/"}, {"/src/ZAS.LZH", "/srv/data/ZAS"}, {"/src/UCET.LZH", "/srv/data/ZAS"}},
       true},
      // A line beginning with a blank is skipped; the first line's target is
      // empty when it names none.
      {"HELP.LZH\n   FRM.LZH @DATA\nFRM.LZH /srv/data/frm extra words\n",
       {{"/src/HELP.LZH", ""}, {"/src/FRM.LZH", "/srv/data/frm"}},
       false},
      // "@END" anywhere, inside a word too, ends the list.
      {"DOC.LZH @DATA\\DOC\nXX@ENDYY\nOLD.LZH @DATA\n", {{"/src/DOC.LZH", "/srv/data/DOC"}}, false},
      // An empty line ends it as well.
      {"DOC.LZH @DATA\n\nOLD.LZH @DATA\n", {{"/src/DOC.LZH", "/srv/data/"}}, false},
      {"ORB.LZH @PROG/bin\n", {{"/src/ORB.LZH", "/opt/orb/bin"}}, true},
  };
  for (const auto& c : cases) {
    TInstallState s;
    s.sourceFolder = "/src/";
    s.programFolder = "/opt/orb/";
    s.dataFolder = "/srv/data/";
    const std::vector<std::string> lines = SetupInfLines(c.text);
    ASSERT_EQ(lines.size(), c.rows.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) {
      ApplySetupInfLine(s, lines[i]);
      EXPECT_EQ(s.archivePath, c.rows[i].archive) << c.text << " line " << i;
      EXPECT_EQ(s.targetFolder, c.rows[i].target) << c.text << " line " << i;
    }
    EXPECT_EQ(s.programArchive, c.programArchive) << c.text;
  }

  // A target outside the program and data folders is not taken, whichever
  // way the word names it: the target is empty and the word is kept for
  // the installer's warning.
  for (const char* word : {"/etc", "/var/frm", "@prog", "FRM", "@DATA\\..\\..\\etc", "@PROG/../../root/.ssh",
                           "/opt/orbit", "/srv/data/../../etc", "\\\\server\\share"}) {
    TInstallState s;
    s.sourceFolder = "/src/";
    s.programFolder = "/opt/orb/";
    s.dataFolder = "/srv/data/";
    ApplySetupInfLine(s, std::string("FRM.LZH ") + word);
    EXPECT_EQ(s.targetFolder, "") << word;
    EXPECT_FALSE(s.refusedTarget.empty()) << word;
  }
  for (const char* word : {"/opt/orb", "/OPT/ORB/BIN", "\\srv\\data\\FRM", "@DATA\\FRM\\.\\X"}) {
    TInstallState s;
    s.programFolder = "/opt/orb/";
    s.dataFolder = "/srv/data/";
    ApplySetupInfLine(s, std::string("FRM.LZH ") + word);
    EXPECT_TRUE(s.refusedTarget.empty()) << word;
    EXPECT_NE(s.targetFolder, "") << word;
  }

  // At most 50 lines are kept.
  std::string many;
  for (int i = 0; i < 60; ++i) many += "A" + std::to_string(i) + ".LZH @DATA\n";
  const std::vector<std::string> kept = SetupInfLines(many);
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.back(), "A49.LZH @DATA");

  struct {
    const char* in;
    const char* out;
  } const normalised[] = {{"a  b   c ", "a b c"}, {"x{y z", "x"}, {" ", " "}, {"ab  ", "ab"}, {"{c}", ""}};
  for (const auto& n : normalised) {
    std::string line = n.in;
    NormaliseSetupLine(line);
    EXPECT_EQ(line, n.out) << n.in;
  }
}

TEST(SetupArchiveStatus, EachStatusHasItsTextAndCourse) {
  TInstallState s;
  s.sourceDrive = 'A';
  s.targetFolder = "/opt/orb/";
  s.archivePath = "/src/INFO0001.LZH";
  struct {
    uint32_t status;
    const char* text;
    bool goOn, end;
  } const cases[] = {
      {0, "", true, false},
      {10000, "", true, false},
      {3, "Cesta [/opt/orb/] nebyla nalezena ", false, false},
      {8, "Nedostatek volné paměti ...", false, true},
      {15, "Neznámá jednotka ", false, false},
      {101, "Plný disk", false, false},
      {152, "Zařízení [A:] není připraveno", false, false},
      {2926, "Instalace přerušena uživatelem", false, false},
      {9906, "Žádné další soubory /src/INFO0001.LZH", true, false},
      {19906, "Žádné další soubory /src/INFO0001.LZH", true, false},
      {9964, "Vadný formát LZH souboru", false, false},
      {9960, "Instalace ukončena chybou [9960] ~~\x02Kontaktujte dodavatele programu !", false, false},
      {12345, "Instalace ukončena chybou [12345] ~~\x02Kontaktujte dodavatele programu !", false, false},
  };
  for (const auto& c : cases) {
    const TArchiveOutcome o = ArchiveStatusOutcome(c.status, s);
    EXPECT_EQ(KamenickyToUtf8(o.warning), c.text) << c.status;
    EXPECT_EQ(o.goOn, c.goOn) << c.status;
    EXPECT_EQ(o.endProgram, c.end) << c.status;
  }
}

}  // namespace
}  // namespace orb::setup::test
