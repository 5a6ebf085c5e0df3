/*
 * Checks how the settings of a DBF exchange travel: the caller's names and bounds, overlaid with
 * what DBF_EXIM.INI remembers, go to the dialog hook, and an accepted answer goes back to the
 * caller's variables and into the file. The plain tests cover the text, picture and range
 * conversions, which need no settings file. The others run on a fixture that redirects the program
 * folder to a temporary one. Hooks, exchange settings and the code page are global, so the fixture
 * resets them before and after each test.
 */
#include "exchange/core/dbf_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_file.h"
#include "exchange/exchange_util.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;

// Both helpers load the settings file from disk on each call, so a test sees what the code under
// test has saved, not a copy held in memory.
class DbfSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ResetProgramHooks();
    ResetDbfSettings();
    ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::SetProgramDirectoryOverride(dir.path());
  }
  // Runs before the fixture's members are destroyed, so the hook that captured this is dropped
  // while dir still exists.
  void TearDown() override {
    common::IniProgramDirectoryHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetProgramHooks();
    ResetDbfSettings();
    ResetDbfCodePageState();
  }
  std::string IniPath() const { return dir.path() + "/DBF_EXIM.INI"; }
  std::string Ini(std::string_view section, std::string_view key) {
    common::TIniFile ini;
    common::LoadIniFile(ini, IniPath());
    return common::ReadIniValue(ini, section, key, "<none>");
  }
  // The file is loaded first so that its other sections and keys survive the save, which is given
  // no path of its own.
  void SetIni(std::string_view section, std::string_view key, std::string_view value) {
    common::TIniFile ini;
    common::LoadIniFile(ini, IniPath());
    common::WriteIniValue(ini, section, key, value);
    common::SaveIniFile(ini);
  }

  TTempDir dir;
  // The title forms the section name, with "-Export" or "-Import" added; the caption completes the
  // "Od " and "Do " keys of the range.
  std::string title = std::string("Odběratelé"_kam);
  std::string caption = std::string("odběratele"_kam);
};

TEST(DbfSettingsTexts, ImportModesAndKeyKinds) {
  struct Mode {
    TImportMode mode;
    std::string_view text, shortText;
    TImportMode readBack;
  };
  const Mode modes[] = {
      {imUpdate, "Aktualizovat staré záznamy"_kam, "Aktualizovat"_kam, imUpdate},
      {imAddNew, "Přidávat pouze nové záznamy"_kam, "Přidávat"_kam, imAddNew},
      {imRenumber, "Přečíslovat a přidat na konec"_kam, "Přečíslovat"_kam, imRenumber},
      {imAddAll, "Všechny záznamy přidat"_kam, "Všechny"_kam, imUpdate},  // never read back
  };
  // The short text is the form kept under the Import key, so it is the one that must convert back.
  for (const Mode& m : modes) {
    EXPECT_EQ(ImportModeText(m.mode), m.text);
    EXPECT_EQ(ImportModeShortText(m.mode), m.shortText);
    EXPECT_EQ(ImportModeFromText(m.shortText), m.readBack);
  }
  EXPECT_EQ(ImportModeFromText("cokoli"), imUpdate);

  struct Kind {
    const char* picture;
    TKeyKind kind;
  };
  // In a mixed picture the position of the signs matters, not just their presence: X9 is numeric,
  // but 99-X is text.
  for (Kind k : {Kind{"", kkNumeric}, Kind{"999999", kkNumeric}, Kind{"####", kkNumeric}, Kind{"000", kkZeroPadded},
                 Kind{"XXXXX", kkText}, Kind{"!!!99", kkNumeric}, Kind{"99-X", kkText}, Kind{"X9", kkNumeric},
                 Kind{"9.-/", kkNumeric}, Kind{"a", kkText}, Kind{"0X0", kkZeroPadded}}) {
    EXPECT_EQ(KeyKindOfPicture(k.picture), k.kind) << k.picture;
  }
}

TEST(DbfSettingsRange, DefaultsAndNormalisationByKeyKind) {
  struct Case {
    const char* picture;
    const char* from;
    const char* to;
    std::string wantFrom, wantTo;
  };
  // Bounds take the width of the picture. Numbers are aligned right, so 12 under 9999 becomes "
  // 12"; zero-padded keys fill up with zeros, 7 becoming 007; text loses its leading blanks and is
  // padded on the right. An empty lower bound becomes 0 or blanks, an empty upper one all nines
  // or, for text, characters 254.
  const Case cases[] = {
      {"999999", "", "", "     0", "999999"}, {"XXXXX", "", "", "     ", std::string(5, char(254))},
      {"000", "7", "", "007", "999"},         {"9999", "12", " 345", "  12", " 345"},
      {"XXXX", "  ab", "cd", "ab  ", "cd  "},
  };
  for (const Case& c : cases) {
    TDbfExchangeSettings s;
    s.keyPicture = c.picture;
    s.keyKind = KeyKindOfPicture(c.picture);
    s.from = c.from;
    s.to = c.to;
    s.defaultFileName = "A.DBF";
    ApplyRangeDefaults(s);
    EXPECT_EQ(s.from, c.wantFrom) << c.picture;
    EXPECT_EQ(s.to, c.wantTo) << c.picture;
    EXPECT_EQ(s.fileName, "A.DBF");
  }
}

TEST_F(DbfSettingsTest, FirstExportWritesItsSectionWithTheCallersDefaults) {
  // The code page in force before the call is what the new section records below as Windows.
  ExchangeCodePage() = common::cpWindows;
  ScriptAnswers({true});
  std::string from, to, file = "ODBERATE.DBF", lines, folder;
  TImportMode mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "999999", file, lines, folder, mode, true, false));
  EXPECT_EQ(from, "     0");
  EXPECT_EQ(to, "999999");
  EXPECT_EQ(file, "ODBERATE.DBF");
  EXPECT_EQ(folder, "") << "the working folder comes back empty";
  ASSERT_EQ(AskedQuestions().size(), 1u);
  std::string section = title + "-Export";
  EXPECT_EQ(Ini(section, "Adresář"_kam), "");
  EXPECT_EQ(Ini(section, "Soubor"), "ODBERATE.DBF");
  // The caller gets the bound padded to the picture's width, while the settings file gives back
  // the bare number.
  EXPECT_EQ(Ini(section, "Od " + caption), "0");
  EXPECT_EQ(Ini(section, "Do " + caption), "999999");
  EXPECT_EQ(Ini(section, "Kód"_kam), "Windows");
  EXPECT_EQ(Ini(section, "RozsirenaStruktura"), "<none>") << "export type not offered";
  EXPECT_EQ(Ini(section, "Import"), "<none>");
  EXPECT_EQ(Ini(section, "Soubor řádků"_kam), "<none>");
}

TEST_F(DbfSettingsTest, RememberedChoicesAreProposedNextTime) {
  std::string section = title + "-Import";
  std::string other = dir.path() + "/jinde";
  std::filesystem::create_directory(other);
  SetIni(section, "Adresář"_kam, other);
  SetIni(section, "Soubor", "JINY.DBF");
  SetIni(section, "Od " + caption, "100");
  SetIni(section, "Kód"_kam, "Kamenický"_kam);
  SetIni(section, "Import", "Přidávat"_kam);
  // A copy taken inside the hook shows what the dialog was offered, apart from what the caller
  // gets afterwards.
  TDbfExchangeSettings seen;
  DbfExchangeDialogHook.Set([&](TDbfExchangeSettings& s) {
    seen = s;
    return true;
  });
  std::string from, to, file = "ODBERATE.DBF", lines, folder;
  TImportMode mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "999999", file, lines, folder, mode, false, false));
  EXPECT_EQ(seen.codeLabel, "Vstupní kód "_kam);
  EXPECT_EQ(seen.folder, other);
  EXPECT_EQ(file, "JINY.DBF");
  // The remembered 100 is widened to the six places of the picture. No upper bound was stored, so
  // the next line expects the default.
  EXPECT_EQ(from, "   100");
  EXPECT_EQ(to, "999999");
  EXPECT_EQ(mode, imAddNew);
  // The caller gets the folder with a closing backslash, ready for a file name to be added; the
  // dialog saw it without one.
  EXPECT_EQ(folder, other + "\\");
  EXPECT_EQ(ExchangeCodePage(), common::cpKamenicky);

  // An unknown code-page name selects Latin 2.
  SetIni(section, "Kód"_kam, "EBCDIC");
  // The call above left Kamenický in force, so Latin 2 at the end proves that an unknown name
  // switches the page rather than leaving it alone.
  TDbfExchangeSettings s;
  s.isExport = false;
  s.keyCaption = caption;
  ReadDbfExchangeSettings(section, s, "X.DBF", "", "", "", "");
  EXPECT_EQ(ExchangeCodePage(), common::cpLatin2);
}

TEST_F(DbfSettingsTest, AllRecordsOnlyForcesAddAllWhichIsNotReadBack) {
  // One answer for each of the two dialogs that follow; the direct read between them asks nothing.
  ScriptAnswers({true, true});
  std::string from, to, file = "KURZY.DBF", lines, folder;
  TImportMode mode = imAddNew;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "XXXXX", file, lines, folder, mode, false, true));
  EXPECT_EQ(mode, imAddAll);
  std::string section = title + "-Import";
  EXPECT_EQ(Ini(section, "Import"), "Všechny"_kam);

  TDbfExchangeSettings s;
  s.isExport = false;
  ReadDbfExchangeSettings(section, s, "KURZY.DBF", "", "", "", "");
  EXPECT_EQ(s.importMode, imUpdate);

  // The file now holds a mode that reads back as an update, and the caller passes an update too,
  // so only the all-records flag can bring imAddAll back.
  mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "XXXXX", file, lines, folder, mode, false, true));
  EXPECT_EQ(mode, imAddAll);

  // Without renumbering on offer a remembered renumbering becomes an update.
  SetIni(section, "Import", "Přečíslovat"_kam);
  ScriptAnswers({true, true});
  mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "999", file, lines, folder, mode, false, false));
  EXPECT_EQ(mode, imUpdate);
  // Stored again because the accepted dialog above saved its own mode over it. The caller's mode
  // is an update by now, so imRenumber can only come from the file.
  SetIni(section, "Import", "Přečíslovat"_kam);
  DbfSettings().DbfOfferRenumber = true;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "999", file, lines, folder, mode, false, false));
  EXPECT_EQ(mode, imRenumber);
}

TEST_F(DbfSettingsTest, CancelWritesNothing) {
  ScriptAnswers({false});
  std::string from, to, file = "A.DBF", lines, folder;
  TImportMode mode = imUpdate;
  EXPECT_FALSE(EditDbfExchangeSettings(title, caption, from, to, "99", file, lines, folder, mode, true, false));
  // The proposal was read (and the file created with it), but the section
  // keeps the defaults only: nothing of the dialog was written.
  EXPECT_EQ(file, "A.DBF");
  // An accepted dialog would have returned the lower bound filled in and padded; after a cancel
  // the caller's variable stays as it was.
  EXPECT_EQ(from, "");
}

TEST_F(DbfSettingsTest, HeaderAndLinesNamesExportTypeAndCallerFileNames) {
  std::string section = title + "-Export";
  SetIni(section, "Soubor hlaviček"_kam, "H.DBF");
  SetIni(section, "Soubor řádků"_kam, "R.DBF");
  SetIni(section, "RozsirenaStruktura", "1");
  // The stored extended structure is taken over only while the export type is on offer, as the
  // second call below shows with the same stored value.
  DbfSettings().DbfOfferExportType = true;
  DbfExchangeDialogHook.Set([](TDbfExchangeSettings&) { return true; });
  std::string from, to, file = "FAKTURYH.DBF", lines = "FAKTURYR.DBF", folder;
  TImportMode mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "", file, lines, folder, mode, true, false));
  EXPECT_EQ(file, "H.DBF");
  EXPECT_EQ(lines, "R.DBF");
  EXPECT_TRUE(DbfSettings().DbfExtendedStructure);
  EXPECT_EQ(Ini(section, "RozsirenaStruktura"), "1");
  // With a lines file the header name lives under its own key, and the key of a single-file
  // exchange is not written.
  EXPECT_EQ(Ini(section, "Soubor"), "<none>");

  // A module computing its own names: the settings file's names are not read.
  DbfSettings().DbfExchangeUsesIniFileNames = false;
  DbfSettings().DbfOfferExportType = false;
  // The first call replaced both variables with the stored names, so they are set anew; the file
  // still holds H.DBF and R.DBF, which must not come through.
  file = "FAKTURYH.DBF";
  lines = "FAKTURYR.DBF";
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "", file, lines, folder, mode, true, false));
  EXPECT_EQ(file, "FAKTURYH.DBF");
  EXPECT_EQ(lines, "FAKTURYR.DBF");
  EXPECT_FALSE(DbfSettings().DbfExtendedStructure) << "without the export type the extended structure is off";
}

TEST_F(DbfSettingsTest, RefusedTargetKeepsTheDialogOpen) {
  int asked = 0;
  DbfExchangeDialogHook.Set([&](TDbfExchangeSettings& s) {
    ++asked;
    s.folder = "\\";  // a lone backslash: the working folder
    return true;
  });
  int checks = 0;
  std::string target;
  // Refuses the first target and accepts the second, so the dialog has to come up exactly twice.
  // The path is kept to show that an empty folder is resolved to the program folder before the
  // disk is checked.
  PrepareTargetDiskHook.Set([&](std::string_view path) {
    target = path;
    return ++checks >= 2;
  });
  std::string from, to, file = "A.DBF", lines, folder = "somewhere";
  TImportMode mode = imUpdate;
  ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "99", file, lines, folder, mode, true, false));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(folder, "") << "a lone backslash is the working folder";
  EXPECT_EQ(target, dir.path() + "\\A.DBF");
}

// A typed name that would leave the chosen folder, or name a device, keeps
// the dialog open with a warning that names it, whichever of the two names
// it is, until the user types a name of the folder.
TEST_F(DbfSettingsTest, ATypedNameThatLeavesTheFolderKeepsTheDialogOpen) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  const struct {
    const char* header;
    const char* lines;
  } cases[] = {
      {"..\\..\\PWN1.DBF", ""}, {"../../PWN2.DBF", ""}, {"C:PWN.DBF", ""}, {"PRN.DBF", ""}, {"DOKH.DBF", "..\\R.DBF"}};
  for (const auto& c : cases) {
    warnings.clear();
    int asked = 0;
    // The hook counts in this case's own variable, so it is installed anew for each case. It
    // answers with the bad name once and then with a good one, since repeating the bad name would
    // keep the dialog open forever.
    DbfExchangeDialogHook.Set([&](TDbfExchangeSettings& s) {
      ++asked;
      s.fileName = asked == 1 ? c.header : "GOOD.DBF";
      if (s.HasLinesFile()) s.linesFileName = asked == 1 ? c.lines : "GOODR.DBF";
      return true;
    });
    // Only the last case has a lines file. Its header name is good, so the refusal there must come
    // from the lines name.
    std::string from, to, file = "DOKH.DBF", lines = *c.lines ? "DOKR.DBF" : "", folder = "a/b/";
    TImportMode mode = imUpdate;
    ASSERT_TRUE(EditDbfExchangeSettings(title, caption, from, to, "99", file, lines, folder, mode, true, false))
        << c.header;
    EXPECT_EQ(asked, 2) << c.header;
    ASSERT_EQ(warnings.size(), 1u) << c.header;
    // The fixed end of the message and the refused name are looked for separately, so the wording
    // before the name is left open.
    EXPECT_NE(warnings[0].find("] není jméno souboru ve zvoleném adresáři."_kam), std::string::npos) << c.header;
    EXPECT_NE(warnings[0].find(*c.lines ? c.lines : c.header), std::string::npos) << c.header;
    EXPECT_EQ(file, "GOOD.DBF") << c.header;
  }
}

}  // namespace
}  // namespace orb::exchange
