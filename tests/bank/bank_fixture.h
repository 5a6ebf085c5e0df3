// Set-up of the bank tests: the code-list screen fixture (headless console,
// a working folder that is the program folder, the installation record and
// register settings at their start values, a confirming exchange dialog),
// the period 03-24, every bank file closed before and after, and the
// python3 oracle.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"
#include "bank/screens/constant_symbols.h"
#include "bank/core/payment_orders.h"
#include "bank/core/posting_codes.h"
#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/codelists_fixture.h"
#include "codelists/dimension_lists_fixture.h"
#include "ledger/core/account_links.h"
#include "records/shell/file_names.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::bank::test {

using codelists::test::AddTo;
using codelists::test::DbfDump;
using codelists::test::InKeyOrder;
using ::testing::HasSubstr;
using ::testing::Not;

class TBankTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-24";
    shell::Naming().UcetniObdobi = "03-24";
    CloseAll();
  }
  void TearDown() override {
    CloseAll();
    common::PeriodSettings = common::TPeriodSettings{};
    TCodeListTest::TearDown();
  }
  static void CloseAll() {
    CloseBankDocumentFiles();
    CloseBankAccountFile();
    CloseConstantSymbolFile();
    CloseBankPostingCodeFile();
    ClosePaymentOrderFiles();
    ledger::CloseAccountLinks();
  }
};

// What python3 prints for a short program given its lines on standard input.
inline std::string Python(const std::string& program, const std::string& input) {
  const orb::testing::TToolResult r = orb::testing::RunTool({"/usr/bin/python3", "-c", program}, input);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// The bank account 221000 written into the chart of accounts, which is left
// closed.
inline void WriteBankChartAccount() {
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord a{};
  a.SuAu = "221000";
  a.Name = "Bankovní účty"_kam;
  codelists::NormalizeAccountRecord(a);
  AddTo(codelists::Chart().File, a);
  codelists::CloseChartOfAccounts();
}

// A row of the payer 2000145399/0100 to 1234567/0800 with its symbols,
// normalised, as the print and export tests use it.
inline TPaymentOrderRecord OrderRow(double amount, int32_t due) {
  TPaymentOrderRecord r{};
  r.CISUCTUV = "2000145399";
  r.KODBANKYV = "0100";
  r.UCETBANKY = "1234567";
  r.KODBANKY = "0800";
  r.VARSYMB = "2024001";
  r.KONSTSYMB = "308";
  r.CASTKA = amount;
  r.DATSPLAT = due;
  NormalizePaymentOrderRecord(r);
  return r;
}

// The payer's account of OrderRow that exports by the form BANKY_EI.F01 to
// "PRddmmx.TXT" in the folder EXPORT of the working folder.
inline TBankAccountRecord ExportAccount() {
  TBankAccountRecord a{};
  a.KodBanky = "0100";
  a.CisloUctu = "2000145399";
  a.Formular = "BANKY_EI.F01";
  a.Prenos = 1;
  a.VystupDisk = 1;
  a.ExportAdresar = "\\EXPORT";
  a.ExportSoubor = "PRddmmx.TXT";
  a.IntervalDo = 999;
  a.MaxVetSkupiny = 999;
  a.SuAu = "221000";
  NormalizeBankAccountRecord(a);
  return a;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace orb::bank::test
