// Set-up of the transfer tests: the accounting-document fixture (period
// 03-24, the document pair open) with the month's linking file created and
// open as the global one, the source letters of a fresh installation
// ("D", "O", "B", "U", "P", place code "A"), cash accounts 211, the
// processing protocol written to a file of the working folder, and the
// run flags and transfer hooks at their defaults.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "closing/core/document_transfer.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/documents_fixture.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/receivables/saldo_record.h"
#include "records/shell/install_record.h"
#include "common/group_totals.h"

namespace orb::closing::test {

using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;
using ledger::TLinkRecord;

template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return KamenickyToUtf8(std::string(field, N));
}

// A linking record with its accounts, type and amounts, the rest at the
// defaults.
inline TLinkRecord MakeLinkRecord(std::string_view account, std::string_view counter, std::string_view type, double md,
                                  double dal) {
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  ledger::SetLinkRecordField(r, 1, account);
  ledger::SetLinkRecordField(r, 2, counter);
  ledger::SetLinkRecordField(r, 3, type);
  r.MD = md;
  r.DAL = dal;
  return r;
}

class TTransferTest : public ledger::test::TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    std::memcpy(ins.DocKindLetters, "DOBUP", 5);
    ins.PlaceOfEntryCode = 'A';
    ins.SuAuKurzovniPrevod = "395100";
    common::ResetStringCache();
    common::StringCacheState.loading = true;
    common::StoreCachedString(15, "211???");
    common::StringCacheState.loading = false;
    common::StringCacheState.loaded = true;
    ResetProcessingRun();
    ResetTransferHooks();
    ledger::ResetLinkFiles();
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    OpenPair();
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = dir.path() + "/PROTOKOL.TXT";
    ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  }
  void TearDown() override {
    print::ResetReportOutput();
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ledger::ResetLinkFiles();
    ResetTransferHooks();
    ResetProcessingRun();
    common::ResetStringCache();
    TDocumentsTest::TearDown();
  }

  // A header as the editor stores it, on the side of the amount.
  static TAccountingDocumentHeader Doc(int internal, std::string_view doklad, std::string_view account, double md,
                                       double dal) {
    TAccountingDocumentHeader h = Header(internal, doklad, md, dal, 0);
    h.SUAUR = account;
    h.DATSPLAT = common::DMYToDate(29, 3, 2024);
    h.VARSYMBOL = "2024015";
    ledger::NormalizeDocumentHeader(h);
    return h;
  }
  static TAccountingDocumentLine DocLine(const TAccountingDocumentHeader& h, int n, std::string_view account,
                                         double amount, std::string_view text = "Papír A4") {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), n);
    l.SUAUS = account;
    l.CASTKA = amount;
    l.TEXTRADKU = Utf8ToKamenicky(text);
    ledger::NormalizeDocumentLine(l);
    return l;
  }
  // Stores a header with its line count and the lines given.
  void Store(TAccountingDocumentHeader h, int lineCount, const std::vector<TAccountingDocumentLine>& lines) {
    ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
    h.POCETRADKU = uint8_t(lineCount);
    ASSERT_TRUE(recfile::AddRecordWithKeys(w.HeaderFile, ledger::Bytes(h)));
    for (TAccountingDocumentLine l : lines) ASSERT_TRUE(recfile::AddRecordWithKeys(w.LineFile, ledger::Bytes(l)));
  }
  void Store(const TAccountingDocumentHeader& h, const std::vector<TAccountingDocumentLine>& lines) {
    Store(h, int(lines.size()), lines);
  }

  // An account with its name (UTF-8) added to the open chart of accounts.
  static void AddChartAccount(std::string_view account, std::string_view name) {
    codelists::TAccountRecord a{};
    a.SuAu = account;
    a.Name = Utf8ToKamenicky(name);
    codelists::NormalizeAccountRecord(a);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&a)));
  }
  // A file's bytes; "<none>" when it cannot be opened.
  static std::string ReadFileBytes(const std::string& dosName) {
    platform::TFileHandle h = -1;
    if (platform::OpenFile(dosName, true, true, h) != 0) return "<none>";
    uint64_t size = 0;
    platform::GetFileSize(h, size);
    std::string bytes(size, '\0');
    size_t done = 0;
    platform::ReadAt(h, 0, bytes.data(), size, done);
    platform::CloseFile(h);
    return bytes;
  }
  // The linking file's records in the order they were appended.
  static std::vector<TLinkRecord> LinkRecords() {
    recfile::TRecordFile* f = ledger::LinkFiles().File;
    std::vector<TLinkRecord> out;
    const int32_t last = recfile::FileSizeInRecords(f) - 1;
    for (int32_t n = 1; n <= last; ++n) {
      TLinkRecord r;
      if (recfile::ReadRecordAt(f, ledger::LinkBytes(r), n)) out.push_back(r);
    }
    return out;
  }
  // The protocol's lines as UTF-8 (the emphasis tags kept).
  // An empty saldokonto opening state of the period (a record file of the
  // saldokonto's length and keys, as the period closing leaves it for an
  // empty month): the run's saldokonto step restores it and succeeds.
  static void WriteEmptySaldoInitialState(const std::string& period) {
    const std::string kept = common::PeriodSettings.ucetniObdobi;
    common::PeriodSettings.ucetniObdobi = period;
    shell::Naming().UcetniObdobi = period;
    recfile::PRecordFile f = nullptr;
    recfile::InitRecordFile(f);
    f->Description = std::string(" Saldokonto - měsíční data "_kam);
    f->Name = shell::GetPeriodSaldoCopyName();
    f->CurrentKey = 1;
    f->IndexCount = receivables::kSaldoKeyCount;
    f->RecordLength = receivables::kSaldoRecordLength;
    f->Temporary = 0;
    f->DescribeKeys = receivables::DescribeSaldoKeys;
    EXPECT_TRUE(recfile::CreateAndOpenRecordFile(f)) << period;
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    common::PeriodSettings.ucetniObdobi = kept;
    shell::Naming().UcetniObdobi = kept;
  }
  std::vector<std::string> Protocol() {
    print::CloseReportOutput();
    const std::string text = KamenickyToUtf8(ReadFileBytes(print::ReportOutput().ReportFileName));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

}  // namespace orb::closing::test
