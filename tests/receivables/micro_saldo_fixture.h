// Set-up of the mikrosaldo update, fill and check tests: the saldokonto
// set-up (working folder, engine, period 03-24, headless screen) with the
// mikrosaldo accounts 311 and 321 (set 21), the cash account 211 (set 15),
// the mikrosaldo kept, and helpers that write the source records (received
// invoices, accounting-document rows) in their own layouts.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/micro_saldo_update.h"
#include "receivables/saldo_fixture.h"
#include "records/shell/file_names.h"
#include "records/trade/document_files.h"
#include "common/shell_values.h"

namespace orb::receivables::test {

using ledger::TMicroSaldoRecord;

inline int32_t Day(int d, int m) { return common::DMYToDate(d, m, 2024); }

inline invoices::TReceivedInvoiceHeader ReceivedInvoice(std::string_view number, std::string_view suau, double amount,
                                                        double paid = 0) {
  invoices::TReceivedInvoiceHeader h{};
  h.CISLOFA.Assign(number);
  h.SUAUDODA.Assign(suau);
  h.FAKTKCS = amount;
  h.UHRADKCS = paid;
  h.OBDOBI.Assign("03-24");
  h.DOKLA141.Assign("41");
  h.DENVYSTA = Day(1, 3);
  h.ICO.Assign("12345678");
  h.TEXTFAKT.Assign("material");
  return h;
}

// An issued invoice of the period 03-24 (not normalised).
inline trade::TTradeDocumentHeader IssuedInvoice(std::string_view number, std::string_view suau, double amount,
                                                 double paid = 0) {
  trade::TTradeDocumentHeader h{};
  h.CISLOFA.Assign(number);
  h.SUAUODBE.Assign(suau);
  h.FAKTUKCS = amount;
  h.UHRADKCS = paid;
  h.OBDOBI.Assign("03-24");
  h.ICOODBER.Assign("87654321");
  return h;
}

// The issued invoices written, in their normal form, into the working
// folder's pair FAKTURYH/FAKTURYR, which is closed again.
inline void WriteIssuedInvoices(std::vector<trade::TTradeDocumentHeader> headers) {
  trade::TTradeDocumentFilePair pair;
  trade::OpenTradeDocumentRecordFiles(pair.Header, pair.Lines, shell::GetFileName(trade::kFileFakturyH),
                                      shell::GetFileName(trade::kFileFakturyR));
  for (auto& h : headers) {
    trade::NormalizeTradeDocumentHeader(h);
    EXPECT_TRUE(recfile::AddRecordWithKeys(pair.Header, trade::HeaderBytes(h))) << h.CISLOFA.str();
  }
  trade::CloseTradeDocumentFiles(pair.Header, pair.Lines);
}

inline invoices::TReceivedInvoiceLine ReceivedLine(std::string_view invoice, int n, std::string_view suau, double kcs,
                                                   std::string_view refersTo = "") {
  invoices::TReceivedInvoiceLine l{};
  l.CISRADKU.Assign(invoices::ReceivedInvoiceLineKey(invoice, n));
  l.SUAUB.Assign(suau);
  l.KCS = kcs;
  l.RCISLOFA.Assign(refersTo);
  return l;
}

// The received invoices and their lines written into the working folder's
// pair, in their normal form with their line counts; the files are closed.
inline void WriteReceivedInvoices(std::vector<invoices::TReceivedInvoiceHeader> headers,
                                  std::vector<invoices::TReceivedInvoiceLine> lines) {
  recfile::PRecordFile h = nullptr, l = nullptr;
  invoices::InitReceivedInvoiceHeaderFile(h, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
  invoices::InitReceivedInvoiceLineFile(l, shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
  for (auto& r : headers) {
    invoices::NormalizeReceivedInvoiceHeader(r);
    r.VETYB141 = 0;
    for (const auto& line : lines)
      if (line.CISRADKU.view().substr(0, 10) == r.CISLOFA.view()) ++r.VETYB141;
    ASSERT_TRUE(recfile::AddRecordWithKeys(h, reinterpret_cast<uint8_t*>(&r)));
  }
  for (auto& r : lines) ASSERT_TRUE(recfile::AddRecordWithKeys(l, reinterpret_cast<uint8_t*>(&r)));
  for (recfile::PRecordFile* f : {&h, &l}) {
    recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
}

class TMicroSaldoUpdateTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    ledger::ResetMicroSaldoState();
    ResetMicroSaldoUpdateHooks();
    common::StringCacheState.loading = true;
    common::StoreCachedString(21, "311???,321???");
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
    common::InsMSaldoHook.Set([] { return true; });
    InstallMicroSaldoUpdateHooks();
    BankLineExchangeDifferenceHook.Set([](const bank::TBankDocumentHeader&, const bank::TBankDocumentLine&) {
      return TMicroSaldoExchangeDifference{};
    });
  }
  void TearDown() override {
    if (invoices::AreReceivedInvoiceFilesOpen()) invoices::CloseReceivedInvoiceFiles();
    ledger::CloseMicroSaldoFile();
    ledger::ResetMicroSaldoState();
    ResetMicroSaldoUpdateHooks();
    common::InsMSaldoHook.Reset();
    TSaldoTest::TearDown();
  }
  // The received-invoice files of the period made anew with the records.
  // The stored headers in key 1 order (files opened and closed here).
  static std::vector<invoices::TReceivedInvoiceHeader> ReceivedInvoices() {
    std::vector<invoices::TReceivedInvoiceHeader> out;
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    recfile::TRecordFile* f = invoices::ReceivedInvoiceFiles().Header;
    std::string key;
    int32_t n = 0;
    if (recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        invoices::TReceivedInvoiceHeader h{};
        EXPECT_TRUE(recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n));
        out.push_back(h);
      }
    recfile::ResetEngineStatus();
    invoices::CloseReceivedInvoiceFiles();
    return out;
  }
  static void AddEntries(std::vector<TMicroSaldoRecord> entries) {
    ledger::OpenMicroSaldoFile();
    for (TMicroSaldoRecord& e : entries) {
      ledger::NormalizeMicroSaldoRecord(e);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, ledger::MicroSaldoBytes(e)));
    }
  }
  static std::vector<TMicroSaldoRecord> Entries() {
    std::vector<TMicroSaldoRecord> out;
    recfile::TRecordFile* f = ledger::MicroSaldo().File;
    std::string key;
    int32_t n = 0;
    if (f != nullptr && recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        TMicroSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, ledger::MicroSaldoBytes(r), n));
        out.push_back(r);
      }
    recfile::ResetEngineStatus();
    return out;
  }
};

// An entry of the period 03-24 with its source key (not normalised).
inline TMicroSaldoRecord Ms(std::string_view invoice, std::string_view suau, char type, double md, double dal,
                            std::string_view key = "", int32_t date = 0) {
  TMicroSaldoRecord r;
  ledger::ClearMicroSaldoRecord(r);
  r.FAKTURA.Assign(invoice);
  r.SuAu.Assign(suau);
  r.TYP = type;
  r.MD = md;
  r.DAL = dal;
  r.KLIC.Assign(key.empty() ? invoice : key);
  r.OBDOBI.Assign("03-24");
  r.DOKLAD.Assign("41");
  r.DATUM = date == 0 ? Day(1, 3) : date;
  return r;
}

}  // namespace orb::receivables::test
