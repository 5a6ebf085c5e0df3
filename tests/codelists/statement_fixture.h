// The set-up the statement tests share: a private folder that is the
// program folder, the forms folder and the list folder (which holds the
// error protocol, the fill protocol and the printed lists), the current
// period 03-24, and the form files written there in the Kamenický code.
// Whatever the engine shows in the viewer is noted: the error protocol as
// shown_, any other file in shownLists_; the file errors it warns of in
// fileErrors_.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_form.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/program_log.h"

namespace orb::print::testing {

// A ledger that opens every period and holds no record (a fill over it
// leaves the ledger cells 0).
class TEmptyLedger : public ILedgerSource {
 public:
  bool Open(std::string_view, uint8_t, int) override { return true; }
  bool Next(TStatementLedgerRecord&) override { return false; }
  void Close() override {}
};

class TStatementFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orb_stmt_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    folder_ = dir_.string() + "/";
    shell::SetProgramDirectoryOverride(dir_.string());
    shell::ProgramLogNameHook.Set([this] { return (dir_ / "PROGRAM.LOG").string(); });  // not in the current folder
    shell::Naming().Folders.InsPathFrm = dir_.string();
    shell::Naming().Folders.InsPathLst = dir_.string();
    shell::Naming().Folders.InsPathIni = dir_.string();
    shell::Naming().UcetniObdobi = "03-24";
    ASSERT_EQ(StatementFormsFolder(), folder_);
    recfile::ViewReportHook.Set([this](std::string_view file) {
      if (file == folder_ + ProtocolName()) ++shown_;
      else shownLists_.emplace_back(file);
    });
    WarningHook.Set([this](std::string_view text) { NoteWarning(text); });
    ResetStatementState(skVykazy);
    // No protocol of an earlier test stays open on its (removed) folder.
    StatementProtocol() = TStatementProtocol();
  }
  void TearDown() override {
    StatementProtocol() = TStatementProtocol();
    WarningHook.Reset();
    recfile::ViewReportHook.Reset();
    shell::ResetNaming();
    shell::SetProgramDirectoryOverride("");
    shell::ProgramLogNameHook.Reset();
    std::filesystem::remove_all(dir_);
  }
  // A warning of the engine: its file errors ("caption: chyba souboru
  // file") are noted by file.
  void NoteWarning(std::string_view text) {
    const std::string marker = Utf8ToKamenicky(": chyba souboru ");
    if (const size_t at = text.find(marker); at != std::string_view::npos)
      fileErrors_.emplace_back(text.substr(at + marker.size()));
  }
  // Lines given in UTF-8, written in the Kamenický code with CR LF.
  void WriteForm(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(folder_ + name, std::ios::binary);
    for (const std::string& l : lines) out << Utf8ToKamenicky(l) << "\r\n";
  }
  // A file of the folder as UTF-8 lines.
  std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream in(folder_ + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(KamenickyToUtf8(line));
    }
    return lines;
  }
  // The names the list folder gives the error protocol, the fill protocol
  // and the printed list of a form in the period 03-24.
  static std::string ProtocolName() { return "!CHYBY!" + shell::GetPeriodListExt(); }
  static std::string FillProtocolName() { return "_P000010" + shell::GetPeriodListExt(); }
  static std::string ListName(const std::string& stem) { return stem + shell::GetPeriodListExt(); }
  std::vector<std::string> Protocol() { return ReadLines(ProtocolName()); }

  std::filesystem::path dir_;
  std::string folder_;
  int shown_ = 0;
  std::vector<std::string> shownLists_;
  std::vector<std::string> fileErrors_;
};

}  // namespace orb::print::testing
