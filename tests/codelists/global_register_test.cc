// The global register F_GLOBAL: its record and keys, the reading of an
// entry with its default, the INI import of an empty register, F_GLOBAL.DBF
// both ways (read by python3-dbfread), two stations in two processes, the
// shell's hooks and the browse behind Alt+W.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/core/machines.h"
#include "codelists/screens/codelists_init.h"
#include "codelists/screens/global_register_screen.h"
#include "codelists/core/selection_limits.h"
#include "codelists_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "common/group_totals.h"
#include "records/shell/folders.h"
#include "common/report_hooks.h"

namespace orb::codelists::test {
namespace {

class GlobalRegisterTest : public TCodeListTest {
 protected:
  recfile::PRecordFile& File() { return GlobalRegister().File; }
  std::string Entry(std::string_view section, std::string_view key, std::string_view def = "",
                    std::string_view description = "", uint8_t type = 0) {
    return WriteGlobalRegisterEntry(File(), type, section, key, def, description);
  }
  // The stored record of section/key (zero when there is none).
  TGlobalRegisterRecord Stored(std::string_view section, std::string_view key) {
    TGlobalRegisterRecord r{};
    r.Sekce = section;
    r.Klic = key;
    NormalizeGlobalRegisterRecord(r);
    if (!recfile::ReadRecordByMainKey(File(), reinterpret_cast<uint8_t*>(&r))) {
      recfile::ResetEngineStatus();
      return TGlobalRegisterRecord{};
    }
    return r;
  }
};

TEST_F(GlobalRegisterTest, TheRegisterLiesInTheProgramFolderWithThreeCaseBlindKeys) {
  EXPECT_EQ(GetGlobalRegisterFileName(), dir.path() + "\\F_GLOBAL");
  OpenGlobalRegister();
  EXPECT_EQ(File()->RecordLength, 274);
  EXPECT_EQ(File()->IndexCount, 3);
  recfile::TKeyDescriptors keys{};
  DescribeGlobalRegisterKeys(keys);
  EXPECT_EQ(keys[1].length, 65);
  EXPECT_EQ(keys[1].complete, 1);
  EXPECT_EQ(keys[2].length, 65);
  EXPECT_EQ(keys[3].length, 30);
  EXPECT_EQ(keys[3].duplicates, 1);

  EXPECT_EQ(Entry("FGlobal", "RocniUcty", "1", "Roční účty"_kam), "1");
  // The section in capitals is the same entry, stored as first written.
  EXPECT_EQ(Entry("FGLOBAL", "rocniucty", "0", "Jiný popis"), "1");
  const TGlobalRegisterRecord r = Stored("fglobal", "ROCNIUCTY");
  EXPECT_EQ(r.Sekce.str(), "FGlobal" + std::string(23, ' '));
  EXPECT_EQ(r.Klic.str(), "RocniUcty" + std::string(26, ' '));
  EXPECT_EQ(r.Hodnota.size(), 1u);
  EXPECT_EQ(r.Hodnota.s[1], ' ');                    // the unused characters are blanks
  EXPECT_EQ(r.Popis.str(), Pad("Jiný popis", 100));  // only the description is refreshed
  std::string k1, k2, k3;
  BuildGlobalRegisterKey(k1, reinterpret_cast<const uint8_t*>(&r), 1);
  BuildGlobalRegisterKey(k2, reinterpret_cast<const uint8_t*>(&r), 2);
  BuildGlobalRegisterKey(k3, reinterpret_cast<const uint8_t*>(&r), 3);
  EXPECT_EQ(k1, "FGLOBAL" + std::string(23, ' ') + "ROCNIUCTY" + std::string(26, ' '));
  EXPECT_EQ(k2, "ROCNIUCTY" + std::string(26, ' ') + "FGLOBAL" + std::string(23, ' '));
  EXPECT_EQ(k3, "1" + std::string(29, ' '));
}

TEST_F(GlobalRegisterTest, AnEntryKeepsItsValueAndGetsTheTypeAndDescriptionOfTheLastReader) {
  OpenGlobalRegister();
  EXPECT_EQ(Entry("Tisk", "Okraj", "  5  ", "Okraj stránky", 0), "5");  // stored trimmed
  EXPECT_EQ(Entry("Tisk", "Okraj", "9", "Levý okraj stránky", 1), "5");
  TGlobalRegisterRecord r = Stored("Tisk", "Okraj");
  EXPECT_EQ(r.Typ, 1);
  EXPECT_EQ(common::TrimText(r.Popis.view()), "Levý okraj stránky");
  EXPECT_EQ(common::TrimText(r.Hodnota.view()), "5");

  // A value replaced keeps type and description; a new one has neither.
  WriteGlobalRegisterValue(File(), "Tisk", "Okraj", "7");
  r = Stored("Tisk", "Okraj");
  EXPECT_EQ(common::TrimText(r.Hodnota.view()), "7");
  EXPECT_EQ(r.Typ, 1);
  EXPECT_EQ(common::TrimText(r.Popis.view()), "Levý okraj stránky");
  WriteGlobalRegisterValue(File(), "Tisk", "Nove", std::string(120, 'x'));
  r = Stored("Tisk", "Nove");
  EXPECT_EQ(r.Typ, 0);
  EXPECT_EQ(r.Hodnota.size(), 100u);  // cut to the field
  EXPECT_EQ(common::TrimText(r.Popis.view()), "");
}

TEST_F(GlobalRegisterTest, AnEmptyRegisterImportsTheIniFileBesideItOnceAndMovesItToTheArchive) {
  Write("F_GLOBAL.INI",
        "; komentar\r\n"
        "[FGlobal]\r\n"
        "RocniUcty=1 ; roční účty\r\n"
        "  Hodnota =   s mezerami  \r\n"
        "=bez klice\r\n"
        "0=nula\r\n"
        "[Stroj]\r\n"
        "PlnyText=traktor\r\n"
        "[Housenka]\r\n"
        "Stupnice=3\r\n"
        "[Globalni_Druh]\r\n"
        "DruhXVlozZnak=1\r\n"
        "[Chybna\r\n"
        "bez rovnitka\r\n");
  OpenGlobalRegister();
  EXPECT_EQ(recfile::UsedRecordCount(File()), 3);
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "RocniUcty").Hodnota.view()), "1");
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "Hodnota").Hodnota.view()), "s mezerami");
  EXPECT_EQ(common::TrimText(Stored("ATxt6_Stroj", "PlnyText").Hodnota.view()), "traktor");
  EXPECT_EQ(Stored("Housenka", "Stupnice").Typ, 0);
  EXPECT_TRUE(common::TrimText(Stored("Housenka", "Stupnice").Sekce.view()).empty());
  EXPECT_TRUE(common::TrimText(Stored("Globalni_Druh", "DruhXVlozZnak").Sekce.view()).empty());
  EXPECT_FALSE(Has("F_GLOBAL.INI"));
  EXPECT_TRUE(shell::test::Exists(dir / "!_ARCHIV/F_GLOBAL.INI"));
  EXPECT_TRUE(LogHas("import z")) << ::testing::PrintToString(log);
  EXPECT_TRUE(LogHas("3 položek"));
  CloseGlobalRegister();

  // A register that holds entries does not import a new INI file.
  Write("F_GLOBAL.INI", "[FGlobal]\r\nRocniUcty=0\r\n");
  OpenGlobalRegister();
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "RocniUcty").Hodnota.view()), "1");
  EXPECT_TRUE(Has("F_GLOBAL.INI"));
  // The sections outside From..To are left out.
  ImportGlobalRegisterIni(File(), dir / "F_GLOBAL.INI", "A", "Cz");
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "RocniUcty").Hodnota.view()), "1");
  // A file that cannot be read is reported and changes nothing.
  EXPECT_FALSE(ImportGlobalRegisterIni(File(), dir / "CHYBI.INI", "", "\xFF"));
  EXPECT_FALSE(warnings.empty());
}

TEST_F(GlobalRegisterTest, FGlobalDbfCarriesTheKeyInHodnotaAndTheValueInKlicBothWays) {
  OpenGlobalRegister();
  Entry("FGlobal", "RocniUcty", "1", "Roční účty"_kam, 1);
  Entry("Tisk", "Okraj", "5", "Okraj");
  exchange::ExchangeCodePage() = common::cpWindows;
  ExportGlobalRegisterDbf(File());
  ASSERT_TRUE(Has("F_GLOBAL.DBF"));
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "F_GLOBAL.DBF", "cp1250"},
      "");
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F TYP C 1 0\nF SEKCE C 30 0\nF HODNOTA C 35 0\nF KLIC C 100 0\nF POPIS C 100 0\n"));
  EXPECT_THAT(r.out,
              HasSubstr("R 0 TYP 1\nR 0 SEKCE FGlobal\nR 0 HODNOTA RocniUcty\nR 0 KLIC 1\nR 0 POPIS Roční účty"));
  EXPECT_THAT(r.out, HasSubstr("R 1 SEKCE Tisk\nR 1 HODNOTA Okraj\nR 1 KLIC 5\n"));

  // Back into an empty register: the same entries.
  CloseGlobalRegister();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "F_GLOBAL"));
  OpenGlobalRegister();
  ASSERT_EQ(recfile::UsedRecordCount(File()), 0);
  ImportGlobalRegisterDbf(File());
  EXPECT_EQ(recfile::UsedRecordCount(File()), 2);
  const TGlobalRegisterRecord back = Stored("FGlobal", "RocniUcty");
  EXPECT_EQ(common::TrimText(back.Hodnota.view()), "1");
  EXPECT_EQ(back.Typ, 1);
  EXPECT_EQ(common::TrimText(back.Popis.view()), "Roční účty"_kam);
}

TEST_F(GlobalRegisterTest, TheShellReadsItsSettingsThroughTheRegister) {
  InitCodeLists();
  EXPECT_TRUE(shell::GlobalRegisterPresentHook());
  EXPECT_EQ(shell::GlobalRegisterFileNameHook(), GetGlobalRegisterFileName());
  shell::OpenGlobalRegisterHook();
  EXPECT_EQ(shell::WriteGlobalRegisterEntryHook(0, "FGlobal", "RocniUcty", "0", "popis"), "0");
  shell::WriteGlobalRegisterValueHook("FGlobal", "RocniUcty", "1");
  shell::CloseGlobalRegisterHook();
  EXPECT_FALSE(File());
  // A caller that did not open the register gets it opened for one entry.
  EXPECT_EQ(shell::WriteGlobalRegisterEntryHook(0, "FGlobal", "RocniUcty", "0", "popis"), "1");
  EXPECT_FALSE(File());
  // Alt+R fills the selection limits; machines are the third shared list.
  SelectionLimits() = TSelectionLimits{};
  EXPECT_FALSE(SelectionLimitsOff());
  EXPECT_TRUE(shell::ClearSelectionLimitsHook());
  EXPECT_TRUE(SelectionLimitsOff());
  EXPECT_TRUE(SelectionLimits().AllowedClasses.all());
  common::OpenSharedCodeLists();
  EXPECT_TRUE(IsMachineListOpen());
  common::CloseSharedCodeLists();
  EXPECT_FALSE(IsMachineListOpen());
  EXPECT_TRUE(shell::ModuleEntryRegistered("BrowseMachineList"));
  common::ResetSharedCodeListHooks();
  shell::ResetDeskFunctions();
  shell::ResetMenuTree();
  shell::ClearModuleEntries();
}

TEST_F(GlobalRegisterTest, ARegisterThatCannotBeOpenedEndsTheProgramWith503) {
  Write("F_GLOBAL.DAT", "nesmysl");  // not a record file, and no rebuild wanted
  answer = false;
  int code = 0;
  try {
    OpenGlobalRegister();
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, 503);
}

TEST_F(GlobalRegisterTest, TheBrowseShowsTheEntriesInEachOrderAndEditsOnlyTheValue) {
  using namespace platform;
  OpenGlobalRegister();
  Entry("FGlobal", "RocniUcty", "1", "Roční účty"_kam, 1);
  Entry("Tisk", "Okraj", "5", "Okraj");
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(kKeyHome);
  L(KeyF(4));  // edit the first entry (FGlobal)
  Keys().Key(kKeyDel).Type("0").Key(KeyF(2));
  L(kKeyEsc);
  BrowseGlobalRegister(File(), false);
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr(" Globální registr programu Orbanex "));
  EXPECT_THAT(screens[0], HasSubstr(" SEKCE                KLÍČ                      HODNOTA"));
  EXPECT_THAT(screens[0], HasSubstr("FGlobal              RocniUcty                 1"));
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "RocniUcty").Hodnota.view()), "0");
  EXPECT_EQ(common::TrimText(Stored("FGlobal", "RocniUcty").Popis.view()), "Roční účty"_kam);
  EXPECT_EQ(GlobalRegisterListLine(Stored("Tisk", "Okraj"), 3),
            " " + Pad("5", 30) + " " + Pad("Tisk", 20) + " " + Pad("Okraj", 25));
  EXPECT_EQ(GlobalRegisterListLine(Stored("FGlobal", "RocniUcty"), 2)[0], '\xFF');  // owner's mark
}

// Two stations in two processes on one program folder: what one writes the
// other reads while it keeps the register open.
class GlobalRegisterStationsTest : public GlobalRegisterTest {
 protected:
  GlobalRegisterStationsTest() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    GlobalRegisterTest::SetUp();
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
  }
};

TEST_F(GlobalRegisterStationsTest, AValueWrittenByOneStationIsReadByTheOther) {
  OpenGlobalRegister();
  EXPECT_EQ(Entry("FGlobal", "Spolecne", "puvodni", ""), "puvodni");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other station: its own open of the register.
    recfile::PRecordFile other = nullptr;
    try {
      OpenGlobalRegister(other, GetGlobalRegisterFileName());
    } catch (const ProgramHalt&) {
      _exit(2);
    }
    WriteGlobalRegisterValue(other, "FGlobal", "Spolecne", "zmeneno");
    const bool ok = recfile::EngineStatus().ok;
    CloseGlobalRegister(other);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // (The child ends with _exit: nothing of it is run twice.)
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Entry("FGlobal", "Spolecne", "puvodni", ""), "zmeneno");
}

}  // namespace
}  // namespace orb::codelists::test
