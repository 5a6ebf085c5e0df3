// Set-up of the accounting-document and account-link tests: the code-list
// screen fixture (headless console, a working folder that is the program
// folder, the exchange settings at their start values and a confirming
// exchange dialog), the period 03-24, and small builders of documents.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "codelists/screens/account_services.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/codelists_fixture.h"
#include "codelists/core/synthetic_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/core/account_links.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/screens/documents_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "platform/keys.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger::test {

using ::testing::HasSubstr;

class TDocumentsTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    common::ResetAmountSettings();
    // The unit is a VAT payer unless a test says otherwise.
    shell::InstallationRecord().PlatceSpotDane = 1;
    common::PeriodSettings.ucetniObdobi = "03-24";
    shell::Naming().UcetniObdobi = "03-24";
    ResetDocumentWorkArea();
    ResetInvoiceServices();
  }
  void TearDown() override {
    CloseAccountingDocumentFiles();
    CloseAccountLinks();
    ResetDocumentWorkArea();
    ResetInvoiceServices();
    common::PeriodSettings = common::TPeriodSettings{};
    TCodeListTest::TearDown();
  }

  // A saved document: header with its number, side amount and lines of
  // the given amounts on account 518000; normalised as the editor saves.
  static TAccountingDocumentHeader Header(int internal, std::string_view doklad, double md, double dal, int lines) {
    TAccountingDocumentHeader h{};
    h.CISLOVETY = std::to_string(internal);
    h.DOKLAD = doklad;
    h.SUAUR = "211";
    h.KC_MADATI = md;
    h.KC_DAL = dal;
    h.POCETRADKU = uint8_t(lines);
    h.DATVYST = common::DMYToDate(15, 3, 2024);
    h.TEXTPLATBY = "Nákup kancelářských potřeb"_kam;
    h.JMENO = "Papírnictví U Lípy"_kam;
    NormalizeDocumentHeader(h);
    return h;
  }
  static TAccountingDocumentLine Line(const TAccountingDocumentHeader& h, int n, double amount) {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
    l.SUAUS = "518";
    l.CASTKA = amount;
    l.TEXTRADKU = "Papír A4"_kam;
    NormalizeDocumentLine(l);
    return l;
  }
  // Adds a header and its lines to the open pair.
  void AddDocument(TAccountingDocumentHeader h, const std::vector<double>& amounts) {
    TDocumentWorkArea& w = DocumentWorkArea();
    h.POCETRADKU = uint8_t(amounts.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(w.HeaderFile, Bytes(h)));
    for (size_t i = 0; i < amounts.size(); ++i) {
      TAccountingDocumentLine l = Line(h, int(i + 1), amounts[i]);
      ASSERT_TRUE(recfile::AddRecordWithKeys(w.LineFile, Bytes(l)));
    }
  }
  template <typename R>
  static std::vector<R> All(recfile::TRecordFile* f, int key) {
    std::vector<R> out;
    recfile::ClearKeyPosition(f, key);
    R r{};
    int32_t n = 0;
    std::string k;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), key, n, k)) out.push_back(r);
    recfile::ResetEngineStatus();
    return out;
  }
  std::vector<TAccountingDocumentHeader> Headers(int key = 3) {
    return All<TAccountingDocumentHeader>(DocumentWorkArea().HeaderFile, key);
  }
  std::vector<TAccountingDocumentLine> Lines() { return All<TAccountingDocumentLine>(DocumentWorkArea().LineFile, 1); }
  void OpenPair() { ASSERT_EQ(OpenAccountingDocumentFiles(), 0); }
  // The chart of accounts and the synthetic accounts as the table sets CA
  // and SA of a command run through the dispatcher.
  static void RegisterChartSets() {
    shell::RegisterFileSet(
        "CA",
        [](const shell::TFileSetRef&) {
          codelists::OpenChartOfAccounts();
          return true;
        },
        [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
    shell::RegisterFileSet(
        "SA",
        [](const shell::TFileSetRef&) {
          codelists::OpenSyntheticAccounts();
          return true;
        },
        [](const shell::TFileSetRef&) { codelists::CloseSyntheticAccounts(); });
  }
};

// The entry of documents: the account kinds from the default account sets,
// the installation record put back afterwards.
class TDocumentEntryTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    ins = shell::InstallationRecord();
    codelists::ResetAccountSets();
    common::ResetStringCache();
    codelists::InitAccountSetServices();
  }
  void TearDown() override {
    codelists::CloseAccountSets();
    codelists::ResetAccountSets();
    common::ResetStringCache();
    common::ResetAccountSetHooks();
    shell::InstallationRecord() = ins;
    TDocumentsTest::TearDown();
  }
  // Command 116 on the keys queued, after that many more Esc keys (each
  // leaves one level: the editor, the list); a stop of the program fails.
  void RunDocumentsCommand(int escapes) {
    for (int i = 0; i < escapes; ++i) L(platform::kKeyEsc);
    try {
      shell::CommandDispatcher(116);
    } catch (...) {
      ADD_FAILURE() << Screen();
    }
  }
  shell::TInstallationRecord ins;
};

template <size_t N>
std::string Text(const TStr<N>& s) {
  return s.str();
}

}  // namespace orb::ledger::test
