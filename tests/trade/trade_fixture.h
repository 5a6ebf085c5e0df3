// Set-up of the trade-document tests: the code-list fixture (headless
// screens, a working folder, the installation record at its start values)
// with the mikrosaldo off, stock not kept, the trade documents' hook state
// reset and the current pair closed afterwards.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "codelists/codelists_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/core/record_helpers.h"
#include "codelists/core/text_lines.h"
#include "common/dates.h"
#include "common/group_totals.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "trade/core/document_store.h"
#include "trade/books/issued_micro_saldo.h"

namespace orb::trade::test {

inline common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

// The mikrosaldo kept in period 03-24, the issued invoices' entries on the
// accounts 311??? through the store's routines, no balance refresh; and its
// end. MicroSaldoEntries lists the entries in key-1 order.
inline void StartIssuedMicroSaldo() {
  common::PeriodSettings.ucetniObdobi = "03-24";
  ledger::ResetMicroSaldoState();
  common::StringCacheState.loading = true;
  common::StoreCachedString(21, "311???");
  common::StringCacheState.loading = false;
  common::InsMSaldoHook.Set([] { return true; });
  InstallIssuedInvoiceMicroSaldo();
  ledger::OpenMicroSaldoFile();
}
inline void StopIssuedMicroSaldo() {
  ledger::CloseMicroSaldoFile();
  ledger::ResetMicroSaldoState();
  UpdateIssuedInvoiceMicroSaldo.Reset();
  common::InsMSaldoHook.Reset();
}
inline std::vector<ledger::TMicroSaldoRecord> MicroSaldoEntries() {
  std::vector<ledger::TMicroSaldoRecord> out;
  recfile::TRecordFile* f = ledger::MicroSaldo().File;
  std::string key;
  int32_t n = 0;
  if (f != nullptr && recfile::ClearKeyPosition(f, 1))
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      ledger::TMicroSaldoRecord r;
      if (recfile::ReadRecordAt(f, ledger::MicroSaldoBytes(r), n)) out.push_back(r);
    }
  recfile::ResetEngineStatus();
  return out;
}

// Lines "Radek 1" ... "Radek count" of text block `block` of a document in
// its attached text-line file.
inline bool AddTextBlock(recfile::TRecordFile* textLines, std::string_view number, uint8_t block, uint16_t count) {
  for (uint16_t n = 1; n <= count; ++n) {
    codelists::TTextLineRecord r{};
    r.Typ = block;
    codelists::SetTextLineOwner(reinterpret_cast<uint8_t*>(&r), number);
    r.Poradi = n;
    r.Text = "Radek " + std::to_string(n);
    codelists::NormalizeTextLineKey(r);
    if (!recfile::AddRecordWithKeys(textLines, reinterpret_cast<const uint8_t*>(&r))) return false;
  }
  return true;
}

class TTradeTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    shell::InstallationRecord().InsMSaldo = 0;
    ResetTradeDocumentHookState();
    StockItemNumberSettings() = {};
    // The stock settings of a new installation record: fifteen positions,
    // completed on the right with "0".
    auto& ins = shell::InstallationRecord();
    ins.MaskaSklPol = std::string(15, '9');
    ins.XLenSklPol = 15;
    ins.LenMaskSklPol = 15;
    ins.DoplnitZPrava = 1;
    ins.StockItemFillChar = '0';
  }
  void TearDown() override {
    if (CurrentTradeFiles().Header != nullptr) CloseIssuedInvoiceFiles();
    CloseStockFiles();
    TCodeListTest::TearDown();
  }
  // The three stock files of the year, empty: the documents keep stock
  // records while they are open.
  static void OpenStockFiles() {
    if (!stock::StockItemFileIsOpen()) stock::OpenStockItemFile();
    if (!Open(stock::MovementHeaders().File)) stock::OpenMovementHeaders();
    if (!Open(stock::MovementLines().File)) stock::OpenMovementLines();
  }
  static void CloseStockFiles() {
    if (Open(stock::MovementLines().File)) stock::CloseMovementLines();
    if (Open(stock::MovementHeaders().File)) stock::CloseMovementHeaders();
    if (stock::StockItemFileIsOpen()) stock::CloseStockItemFile();
  }
  static bool Open(const recfile::TRecordFile* f) { return f != nullptr && !recfile::IsRecordFileClosed(f); }
  // A stock item added to the open item file, its store and number in
  // their stored forms.
  static void AddStockItem(stock::TStockItem item) {
    stock::NormalizeStockItemRecord(item);
    ASSERT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<const uint8_t*>(&item)));
  }
  // An issued invoice of 1 March 2024, due 15 March, normalised.
  static TTradeDocumentHeader Invoice(std::string_view number, double total, double paid) {
    TTradeDocumentHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.OBDOBI = "03-24";
    h.DENODESL = D(1, 3, 2024);
    h.DENSPLAT = D(15, 3, 2024);
    h.FAKTUKCS = total;
    h.UHRADKCS = paid;
    h.NAZODBE1 = "Odberatel";
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  static std::string Key(const TTradeDocumentHeader& h, int n) {
    std::string k;
    TradeDocumentHeaderKey(k, HeaderBytes(h), n);
    return k;
  }
  // This station's rewrite over its image h of record `number` after the
  // other station set the total to 300: refused, the record untouched.
  static void ExpectRewriteOverTheOldImageRefused(recfile::TRecordFile* f, const TTradeDocumentHeader& h,
                                                  int32_t number) {
    TTradeDocumentHeader mine = h;
    mine.FAKTUKCS = 200.0;
    EXPECT_FALSE(recfile::UpdateRecord(f, HeaderBytes(h), HeaderBytes(mine), number));
    EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
    recfile::ResetEngineStatus();
    TTradeDocumentHeader stored{};
    ASSERT_TRUE(recfile::ReadRecordAt(f, HeaderBytes(stored), number));
    EXPECT_DOUBLE_EQ(double(stored.FAKTUKCS), 300.0);
  }
  // The other station: a child process with its own pair over the files of
  // the test folder rewrites the document's total over the image h at
  // record `number`, answering "no" to any question. Its end code: 0 done,
  // 3 refused, 4 halted, 9 not run.
  int OtherStationSetsTotal(const TTradeDocumentHeader& h, int32_t number, double total) {
    const pid_t child = fork();
    if (child == 0) {
      answer = false;
      int code = 0;
      try {
        OpenSecondIssuedInvoiceFiles(dir.path() + "/FAKTURYH", dir.path() + "/FAKTURYR");
        TTradeDocumentHeader other = h;
        other.FAKTUKCS = total;
        if (!recfile::UpdateRecord(SecondTradeFiles().Header, HeaderBytes(h), HeaderBytes(other), number)) code = 3;
        CloseSecondIssuedInvoiceFiles();
      } catch (const ProgramHalt&) {
        code = 4;
      }
      _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 9;
    return WEXITSTATUS(status);
  }
  recfile::TRecordFile* OpenPair() {
    OpenIssuedInvoiceFiles(dir.path() + "/FAKTURYH", dir.path() + "/FAKTURYR");
    return CurrentTradeFiles().Header;
  }
};

}  // namespace orb::trade::test
