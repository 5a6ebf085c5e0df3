// The stock files of a unit with the dBASE exchange set up for a run: the
// DBF files lie in the unit's folder, the dialog takes the import mode the
// test chose, and the outside readers and writers of DBF files (python3-dbf
// and python3-dbfread) are at hand.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/ini_file.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {

class TStockDbfTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    exchange::ExchangeCodePage() = common::cpLatin2;
    common::IniProgramDirectoryHook.Set([this] { return dir; });
    exchange::DbfExchangeDialogHook.Set([this](exchange::TDbfExchangeSettings& s) {
      s.folder = dir + "/";
      if (!s.isExport) s.importMode = importMode;
      return true;
    });
  }
  void TearDown() override {
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Reset();
    exchange::DbfExchangeDialogHook.Reset();
    TStockFilesTest::TearDown();
  }
  static std::string Source(const std::string& relative) {
    const char* src = orb::test_folders::SourceDir();
    return std::string(src) + "/tests/" + relative;
  }
  static std::string RunPython(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/python3"};
    argv.insert(argv.end(), args.begin(), args.end());
    orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
    EXPECT_TRUE(r.started) << "/usr/bin/python3 is missing";
    EXPECT_EQ(r.status, 0) << args[0] << " failed:\n" << r.err;
    return r.out;
  }
  // The DBF as python3-dbfread reads it (tests/exchange/fixtures/dbfread_dump.py).
  std::string Dump(const std::string& file) const {
    return RunPython({Source("exchange/fixtures/dbfread_dump.py"), dir + "/" + file, "cp852"});
  }

  exchange::TImportMode importMode = exchange::imUpdate;
};

}  // namespace orb::stock::test
