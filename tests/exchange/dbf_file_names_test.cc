// File names stored in DBF_EXIM.INI stay inside the exchange folder: a name
// with a folder, "..", a drive or a device name keeps the caller's name.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/exchange_util.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/typed_file_names.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;

// The one rule of a typed file name (common/paths.h), the way the exchange
// settings and dialogs take it.
TEST(DbfFileNames, ANameOutsideTheChosenFolderIsRefused) {
  // A device name is refused in either case, with or without an extension, but only when the whole
  // part before the dot matches: PRN and prn.dbf fail, while AUXX.DBF, LPT10.DBF and COM.DBF pass.
  // Blanks around a name do not count, so " STROJ.DBF " passes and a name of blanks alone fails.
  // Two dots in a row fail even without a folder, as in A..DBF.
  struct {
    std::string_view name;
    bool accepted;
  } cases[] = {{"STROJ.DBF", true},
               {"stroj.dbf", true},
               {"", false},
               {"..\\F.DBF", false},
               {"../F.DBF", false},
               {"C:F.DBF", false},
               {"\\F.DBF", false},
               {"SUB/F.DBF", false},
               {"PRN", false},
               {"prn.dbf", false},
               {"CON.DBF", false},
               {"NUL", false},
               {"COM1.DBF", false},
               {"lpt9", false},
               {"CLOCK$", false},
               {"COM.DBF", true},
               {"LPT10.DBF", true},
               {"AUXX.DBF", true},
               {"KON.DBF", true},
               {"..", false},
               {"..\\..\\PWN1.DBF", false},
               {"../../PWN2.DBF", false},
               {" STROJ.DBF ", true},
               {".", false},
               {"   ", false},
               {"A..DBF", false}};
  for (const auto& c : cases) EXPECT_EQ(common::IsPlainFileName(c.name), c.accepted) << c.name;
}

TEST(DbfFileNames, TheSettingsKeepTheCallersNameForARefusedOne) {
  TTempDir dir;
  ASSERT_TRUE(dir.ok());
  ResetProgramHooks();
  ResetDbfSettings();
  common::IniProgramDirectoryHook.Set([&] { return dir.path(); });
  shell::SetProgramDirectoryOverride(dir.path());
  // The second section uses the header and lines keys, which are read when the caller passes a
  // lines name.
  WriteWholeFile(dir.path() + "/DBF_EXIM.INI",
                 "[Stroje-Export]\r\nSoubor=..\\..\\X.DBF\r\n[Doklady-Import]\r\n" +
                     std::string("Soubor hlaviček=PRN\r\nSoubor řádků=RADKY.DBF\r\n"_kam));
  TDbfExchangeSettings s;
  s.isExport = true;
  ReadDbfExchangeSettings("Stroje-Export", s, "STROJ.DBF", "", "", "", "");
  EXPECT_EQ(s.fileName, "STROJ.DBF");
  TDbfExchangeSettings d;
  d.isExport = false;
  ReadDbfExchangeSettings("Doklady-Import", d, "DOKH.DBF", "DOKR.DBF", "", "", "");
  EXPECT_EQ(d.fileName, "DOKH.DBF");
  EXPECT_EQ(d.linesFileName, "RADKY.DBF");
  // The hook's lambda holds a reference to dir, so it must go before dir does. The checks above
  // are EXPECTs, which carry on after a failure, so this cleanup is still reached.
  common::IniProgramDirectoryHook.Reset();
  shell::SetProgramDirectoryOverride("");
  ResetDbfSettings();
  ResetProgramHooks();
}

}  // namespace
}  // namespace orb::exchange
