// Shared fixture of the print tests: a private folder, the report output and
// the viewer reset, warnings, reports and file errors collected.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "print/core/report_output.h"
#include "print/report_folders.h"
#include "print/screens/viewer_screen.h"
#include "common/document_services.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/settings/print_helper.h"

namespace orb::print::testing {

using orb::testing::ReadWholeFile;
using orb::testing::TTempDir;

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string SourcePath(const std::string& rel) {
  const char* src = orb::test_folders::SourceDir();
  return std::string(src) + "/" + rel;
}

// No desktop for the time it lives: a finished HTML output is never opened
// in a browser (DISPLAY and WAYLAND_DISPLAY unset, restored at the end).
class TNoDesktop {
 public:
  TNoDesktop() {
    for (size_t i = 0; i < 2; ++i) {
      const char* v = std::getenv(kNames[i]);
      had_[i] = v != nullptr;
      saved_[i] = v ? v : "";
      unsetenv(kNames[i]);
    }
  }
  ~TNoDesktop() {
    for (size_t i = 0; i < 2; ++i)
      if (had_[i]) setenv(kNames[i], saved_[i].c_str(), 1);
  }
  TNoDesktop(const TNoDesktop&) = delete;
  TNoDesktop& operator=(const TNoDesktop&) = delete;

 private:
  static constexpr const char* kNames[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
  bool had_[2] = {false, false};
  std::string saved_[2];
};

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetReportOutput();
    ResetViewer();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ReportHook.Set([this](std::string_view t) { reports.emplace_back(t); });
    common::SmallDialogSources().reportFileError.Set([this](std::string_view d, std::string_view p, int e) {
      fileErrors.push_back(std::string(d) + "|" + std::string(p) + "|" + std::to_string(e));
      return true;
    });
    // No dialogs in these tests: every print takes its whole range.
    ViewerHooks().PrintRange.Set([](int32_t&, int32_t&, int32_t count, uint8_t) { return count > 0; });
    // The viewer's work file lies in the temporary folder, the test's own.
    UseReportFolders(dir.path());
    shell::Naming().Folders.InsPathPrn = dir.path();
    shell::InstallationRecord().InsOutFName = "LPT1";
  }
  void TearDown() override {
    ResetReportFolders();
    shell::InstallationRecord().InsOutFName = "";
    ResetReportOutput();
    ResetViewer();
    WarningHook.Reset();
    ReportHook.Reset();
    common::SmallDialogSources().reportFileError.Reset();
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  // A definition file with the four header lines and the given code lines.
  std::string WriteDfp(const std::string& name, const std::vector<std::string>& codeLines) {
    std::string text = "h1\r\nh2\r\nh3\r\nh4\r\n";
    for (const std::string& l : codeLines) text += l + "\r\n";
    WriteWholeFile(Path(name), text);
    return Path(name);
  }
  // Writes a report through the writers.
  template <typename F>
  std::string Report(const std::string& name, F body) {
    ReportOutput().ReportFileName = Path(name);
    EXPECT_FALSE(OpenReportOutput(EmptyProcedure));
    body();
    EXPECT_FALSE(CloseReportOutput());
    return ReadWholeFile(Path(name));
  }

  TTempDir dir;
  TNoDesktop noDesktop;
  std::vector<std::string> warnings, reports, fileErrors;
};

// Printer slot 1 is the Windows printer `queue`: the viewer hands a print
// to the outside print program orb_print (of the build, ORB_BINARY_DIR),
// which prints it with lp; `folder` takes the files handed over (outdir/)
// and the exchange folder (xchg), the printer definition has no codes.
inline void PrintThroughTheHelper(const std::string& queue, const std::string& folder) {
  const char* bin = orb::test_folders::BinaryDir();
  const std::string helper = std::string(bin) + "/apps/orb_print";
  ASSERT_TRUE(std::filesystem::exists(helper));
  shell::ResetPrintHelper();
  shell::PrintHelperPathHook.Set([helper] { return helper; });
  shell::PrintHelper().WindowsPrinterNames[0] = queue;
  shell::GlobalSettings().AdresarProDocasneSoubory = folder + "/xchg";
  shell::InstallationRecord().VystupSestavy = 1;
  ViewerSettings().WindowsPrinterOutput = true;
  std::filesystem::create_directories(folder + "/outdir");
  shell::Naming().Folders.InsPathPrn = folder + "/outdir";
  ReportOutput().PrinterNumber = 1;
  WriteWholeFile(folder + "/WIN.DFP", "h1\r\nh2\r\nh3\r\nh4\r\n");
  ReportOutput().PrinterDefFileName = folder + "/WIN.DFP";
}

}  // namespace orb::print::testing
