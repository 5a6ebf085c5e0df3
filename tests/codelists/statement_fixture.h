// The set-up the statement tests share: a private forms folder holding the
// error protocol, the current period 03-24, the account-set services of the
// code lists, and the form files written there in the Kamenický code.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/account_hooks.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_form.h"

namespace orb::print::testing {

class TStatementFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orb_stmt_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    folder_ = dir_.string() + "/";
    TStatementSources& s = StatementSources();
    s.FormsFolder.Set([this] { return folder_; });
    s.ProtocolFileName.Set([this] { return folder_ + "!CHYBY!.L"; });
    s.ShowProtocol.Set([this](const std::string&, std::string_view) { ++shown_; });
    s.ReportFileError.Set([this](std::string_view, std::string_view file) { fileErrors_.emplace_back(file); });
    StatementFormHooks().CurrentPeriod.Set([] { return std::string("03-24"); });
    AccountSetServices.AccountMatchesSet.Set(codelists::AccountMatchesSet);
    AccountSetServices.MatchAccountItem.Set(codelists::MatchAccountItem);
    AccountSetServices.MatchesSetCondition.Set(codelists::MatchesSetCondition);
    // Printed statements go into the private folder too, never into the
    // list folder that tests running at the same time share.
    StatementComputeSources().ListFileName.Set(
        [this](std::string_view form) { return folder_ + std::string(form.substr(0, form.find('.'))) + ".L"; });
    ResetStatementState(skVykazy);
    // No protocol of an earlier test stays open on its (removed) folder.
    StatementProtocol() = TStatementProtocol();
  }
  void TearDown() override {
    StatementProtocol() = TStatementProtocol();
    ResetStatementSources();
    StatementComputeSources().ListFileName.Reset();
    ResetStatementFormHooks();
    ResetAccountSetServices();
    std::filesystem::remove_all(dir_);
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
  std::vector<std::string> Protocol() { return ReadLines("!CHYBY!.L"); }

  std::filesystem::path dir_;
  std::string folder_;
  int shown_ = 0;
  std::vector<std::string> fileErrors_;
};

}  // namespace orb::print::testing
