// The start-up wiring: the lower units' report hooks and the printer slot
// reach the report output and the viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "print_util.h"
#include "recfile/rebuild.h"
#include "shell/settings/apply_settings.h"
#include "ui/lists/browse_commands.h"
#include "common/codepage.h"
#include "common/report_hooks.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::ReadWholeFile;

class ReportInitTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    InitReportOutput();
    PrintFixture::SetUp();  // the fixture's own hooks over the start-up ones
  }
  void TearDown() override {
    common::ResetReportHooks();
    ui::ListReportHooks.Open.Reset();
    ui::ListReportHooks.Close.Reset();
    ui::ListReportHooks.View.Reset();
    ui::ListReportHooks.ListFolder.Reset();
    ui::ListReportHooks.PeriodListExt.Reset();
    recfile::ViewReportHook.Reset();
    shell::PrinterSettingsHook.Reset();
    PrintFixture::TearDown();
  }
};

TEST_F(ReportInitTest, ListReportsWriteThroughTheReportOutput) {
  const std::string name = Path("LIST.LST");
  ASSERT_TRUE(ui::ListReportHooks.Open(name, nullptr));
  EXPECT_FALSE(common::PrintFailed());
  common::SetCondenseCode(true);
  common::WriteReportLine("Kód ^ 1"_kam);
  common::WriteReportTitleLine("Součet"_kam);
  EXPECT_EQ(common::ReportPageNumber(), 1);
  EXPECT_EQ(common::CurrentReportName(), name);
  ui::ListReportHooks.Close();
  EXPECT_EQ(ReadWholeFile(name), std::string("^18Kód ^^ 1\r\n^28Součet^29\r\n"_kam));
  // An output that cannot be opened answers no, and the list stops.
  EXPECT_FALSE(ui::ListReportHooks.Open(Path("no/such/LIST.LST"), nullptr));
  EXPECT_TRUE(common::PrintFailed());
  EXPECT_EQ(fileErrors.size(), 1u);
}

// Names longer than the old 67 characters go whole to the report output:
// the list is written where the viewer will look for it, and the printer
// definition is read from the folder it stands in.
TEST_F(ReportInitTest, LongNamesReachTheOutputWhole) {
  const std::string folder = Path(std::string(60, 'L'));
  std::filesystem::create_directories(folder);
  const std::string name = folder + "/SETNET.LST";
  ASSERT_GT(name.size(), 67u);
  ASSERT_TRUE(ui::ListReportHooks.Open(name, nullptr));
  EXPECT_EQ(common::CurrentReportName(), name);
  common::WriteReportLine("radek");
  ui::ListReportHooks.Close();
  EXPECT_EQ(ReadWholeFile(name), "radek\r\n");
  shell::TPrinterSettings p;
  p.slot = 1;
  p.definitionFile = "C:\\" + std::string(70, 'D') + "\\PN_EPSON.DFP";
  shell::PrinterSettingsHook(p);
  EXPECT_EQ(ReportOutput().PrinterDefFileName, p.definitionFile);
}

TEST_F(ReportInitTest, PrinterSlotReachesTheOutputAndTheViewer) {
  shell::TPrinterSettings p;
  p.pageLength = 72;
  p.slot = 2;
  p.slotOption = 1;  // through the outside print program
  p.definitionFile = "C:\\ORB\\DFP\\PN_EPSON.DFP";
  p.outputKind = common::cpWindows;
  p.externalOutput = true;
  shell::PrinterSettingsHook(p);
  EXPECT_EQ(ReportOutput().PageLength, 72);
  EXPECT_EQ(ReportOutput().PrinterNumber, 2);
  EXPECT_EQ(ReportOutput().PrinterDefFileName, p.definitionFile);
  EXPECT_EQ(common::CodePageSettings().printer, common::cpWindows);
  EXPECT_TRUE(ViewerSettings().WindowsPrinterOutput);
  EXPECT_TRUE(ViewerSettings().RunOutputProgram);
  // Slot 4 never prints through the outside print program.
  p.slot = 4;
  shell::PrinterSettingsHook(p);
  EXPECT_FALSE(ViewerSettings().WindowsPrinterOutput);
}

TEST_F(ReportInitTest, RebuildErrorLogOpensTheViewer) {
  testing::WriteWholeFile(Path("B.ERR"), "rejected\r\n");
  std::vector<std::string> seen;
  ViewerHooks().ViewerKey.Set([&] {
    seen.push_back(ViewerLine(1));
    return uint16_t(0x011B);
  });
  recfile::ViewReportHook(Path("B.ERR"));
  EXPECT_EQ(seen, std::vector<std::string>{"rejected"});
}

}  // namespace
}  // namespace orb::print
