// Set-up of the received-invoice tests: a VAT payer on 20 March 2006 with
// the default VAT settings (5 % and 19 %, VAT in hundredths half up), the
// installation's VAT accounts, the two received-invoice tables in the test
// folder with the line array, and the warning questions answered from a
// list and recorded.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "invoices/invoices_fixture.h"
#include "invoices/core/received_invoice.h"
#include "invoices/screens/received_invoice_access.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/received_invoice_lines.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "common/group_totals.h"
#include "common/number_text.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"

namespace orb::invoices::test {

class TReceivedTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    common::SystemClockHook.Set([] { return common::TClockReading{2006, 3, 20, 10, 0, 0}; });
    shell::TInstallationRecord& ir = shell::InstallationRecord();
    ir.PlatceSpotDane = 1;
    ir.UcDPH_Tuz5in = "343005";
    ir.SuAuDphTuz23in = "343019";
    ir.SuAuDphZah5in = "343105";
    ir.SuAuDphZah23in = "343119";
    ir.PocetDniSplatnostiDofa = 14;
    OpenVatSettingsFile();
    SelectVatRatesForDate(D(15, 3, 2006));
    ReceivedSuppliesState().AfterEuAccession = true;
    InitReceivedSuppliesUnit();
    WarningQuestionHook.Set([this](std::string_view t) {
      warningQuestions.push_back(PlainMessageText(t));
      if (warningAnswers.empty()) return false;
      const bool a = warningAnswers.front();
      warningAnswers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    // A test that filled the chart leaves it open; the next one starts
    // without it.
    if (codelists::IsChartOpen()) codelists::CloseChartOfAccounts();
    if (ledger::IsMicroSaldoOpen()) ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    common::ResetStringCache();
    if (ReceivedInvoiceFiles().Header != nullptr) CloseReceivedInvoiceFiles();
    FreeReceivedInvoiceLines();
    CloseReceivedInvoiceKindFile();
    CloseVatSettingsFile();
    ReceivedInvoiceHeaderBuffer() = TReceivedInvoiceHeader{};
    CurrentReceivedInvoiceKind() = TReceivedInvoiceKind{};
    ReceivedSuppliesState() = TReceivedSuppliesState{};
    common::SystemClockHook.Reset();
    TInvoicesTest::TearDown();
  }
  // The suppliers' account 321 and the costs (5) kept in the mikrosaldo
  // (account set 21).
  static void MicroSaldoAccounts() {
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "321???,5?????");
    common::StringCacheState.loading = false;
  }
  // The live mikrosaldo entries in key 1 order as "invoice account period
  // MD DAL" (the file opened for the read when it is closed).
  static std::vector<std::string> MicroSaldoEntries() {
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    std::vector<std::string> out;
    recfile::TRecordFile* f = ledger::MicroSaldo().File;
    std::string key;
    int32_t n = 0;
    if (recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        ledger::TMicroSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, ledger::MicroSaldoBytes(r), n));
        const auto amount = [](double v) { return std::to_string(std::lround(v * 100)); };
        out.push_back(common::TrimText(r.FAKTURA.view()) + " " + r.SuAu.str() + " " + r.OBDOBI.str() + " " +
                      amount(double(r.MD)) + " " + amount(double(r.DAL)));
      }
    recfile::ResetEngineStatus();
    if (opened) ledger::CloseMicroSaldoFile();
    return out;
  }
  // Accounts of the chart that a typed account is checked against; the
  // chart stays open until the test ends.
  static void AddChartAccounts(std::initializer_list<std::pair<const char*, const char*>> accounts) {
    codelists::OpenChartOfAccounts();
    for (auto [suau, name] : accounts) {
      codelists::TAccountRecord r{};
      r.SuAu = suau;
      r.Name = name;
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&r)));
    }
  }
  void OpenTables() {
    OpenReceivedInvoiceFiles(dir.path() + "/DOFAKTUH", dir.path() + "/DOFAKTUR");
    AllocateReceivedInvoiceLines();
  }
  static uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
  // A normalised domestic invoice of a supplier with a bank account.
  static TReceivedInvoiceHeader Invoice(std::string_view number, double amount) {
    TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = "2006001";
    h.KONSTSYM = "0308";
    h.SUAUDODA = "321";
    h.UCTBANKY = "1234567";
    h.KODBANKY = "0800";
    h.DIC_DODA = "CZ12345678";
    h.DENVYSTA = D(15, 3, 2006);
    h.DATUSKUT = D(15, 3, 2006);
    h.DENSPLAT = D(29, 3, 2006);
    h.DATPORIZ = D(20, 3, 2006);
    h.OBDOBI = "03-06";
    h.FAKTKCS = amount;
    h.TYPFAKT = 1;
    h.VERZE = 1;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  // A header added with its keys; its record number.
  int32_t StoreHeader(TReceivedInvoiceHeader h) {
    EXPECT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, Bytes(h)));
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindRecordByKey(ReceivedInvoiceFiles().Header, Bytes(h), n, 1));
    recfile::ResetEngineStatus();
    return n;
  }
  // The stored lines of an invoice number in key order.
  std::vector<TReceivedInvoiceLine> StoredLines() {
    std::vector<TReceivedInvoiceLine> out;
    recfile::TRecordFile* f = ReceivedInvoiceFiles().Lines;
    recfile::ClearKeyPosition(f, 1);
    TReceivedInvoiceLine l{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&l), 1, n, key)) out.push_back(l);
    recfile::ResetEngineStatus();
    return out;
  }
  bool ReadStored(std::string_view number, TReceivedInvoiceHeader& h) {
    h = TReceivedInvoiceHeader{};
    h.CISLOFA = number;
    NormalizeReceivedInvoiceHeader(h);
    const bool found = recfile::ReadRecordByKey(ReceivedInvoiceFiles().Header, Bytes(h), 1);
    recfile::ResetEngineStatus();
    return found;
  }
  // A stored 6-byte real in hundredths.
  static long long Cents(const TReal48& r) { return std::llround(double(r) * 100); }
  static long long Cents(double x) { return std::llround(x * 100); }
  std::deque<bool> warningAnswers;
  std::vector<std::string> warningQuestions;
};

// The received-invoice screens: period 03-06; every warning and question
// recorded, the questions answered from a list (no when it runs out).
class TReceivedScreenTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-06";
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      said.push_back(PlainMessageText(t));
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  std::deque<bool> answers;
  std::vector<std::string> said;
};

}  // namespace orb::invoices::test
