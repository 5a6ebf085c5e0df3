// Set-up of the tax-records tests: the ledger-report fixture (working
// folder, period 03-24, the account sets at their defaults, real report
// files) with the received invoices (647/136 bytes) in their own tables of
// the working folder and the files of the modules above the ledger made
// here in their layouts: issued invoices (1307/517), keyed as their module
// keys them and registered as the run's source, and the bank statements
// (304/188) in the working folder's own tables, which the run opens itself. Builders write the records field by
// field at the offsets of those layouts.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "codelists/core/chart_of_accounts.h"
#include "ledger/ledger_reports_fixture.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/core/tax_records.h"
#include "print/core/viewer.h"
#include "recfile/key_encoders.h"
#include "records/bank/bank_document_files.h"
#include "records/invoices/received_invoice_files.h"
#include "records/ledger/accounting_documents.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger::test {

// ---- Record images ----
inline void PutText(std::vector<uint8_t>& r, size_t offset, size_t width, std::string_view text) {
  const size_t n = std::min(text.size(), width);
  r[offset] = uint8_t(n);
  std::memcpy(r.data() + offset + 1, text.data(), n);
}
inline void PutReal(std::vector<uint8_t>& r, size_t offset, double v) {
  const TReal48 x(v);
  std::memcpy(r.data() + offset, &x, 6);
}
inline void PutLong(std::vector<uint8_t>& r, size_t offset, int32_t v) { PutLE32(r.data() + offset, uint32_t(v)); }
inline std::string Right(std::string_view text, size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + std::string(text);
}

template <size_t Offset, size_t Width>
void FixtureTextKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  if (keyNumber != 1) return;
  result.assign(reinterpret_cast<const char*>(record) + Offset + 1, std::min<size_t>(record[Offset], Width));
  result.resize(Width, ' ');
}
template <int Length>
void FixtureOneKey(recfile::TKeyDescriptors& keys) {
  keys[1].length = Length;
  keys[1].duplicates = 0;
  keys[1].complete = 1;
}

struct TFixtureLine {
  std::string account;
  double amount;
  std::string text = "";
};

class TTaxRecordsTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
    ResetMicroSaldoState();
    FreeTaxJournalWork();
    ResetTaxRecordSources();
    TaxSessionSettings() = {};
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.ReportDateFrom = common::DMYToDate(1, 1, 2024);
    ins.ReportDateTo = common::DMYToDate(31, 12, 2024);
    ins.InsMSaldo = 1;
    ins.JU_Special = 0;
    ins.InsUctyJU = "0..9";
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    print::ViewerHooks().ViewerKey.Set([this] {
      ++viewed;
      return platform::kKeyEsc;
    });
    Make(tradeH, "FXFAKTH", 1307, FixtureTextKey<838, 10>, FixtureOneKey<10>);
    Make(tradeL, "FXFAKTR", 517, FixtureTextKey<358, 12>, FixtureOneKey<12>);
    MakeBankFiles();
    Register(tsIssuedInvoices, tradeH, tradeL);
    codelists::OpenChartOfAccounts();
    for (const auto& [account, name] :
         std::vector<std::pair<const char*, const char*>>{{"211000", "Pokladna"},
                                                          {"221000", "Běžný účet"},
                                                          {"311000", "Odběratelé"},
                                                          {"321000", "Dodavatelé"},
                                                          {"395000", "Vnitřní zúčtování"},
                                                          {"501000", "Spotřeba materiálu"},
                                                          {"513000", "Náklady na reprezentaci"},
                                                          {"518000", "Ostatní služby"},
                                                          {"602000", "Tržby z prodeje služeb"},
                                                          {"654000", "Tržby z prodeje majetku"}}) {
      codelists::TAccountRecord r{};
      r.SuAu = account;
      r.Name = Utf8ToKamenicky(name);
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&r)));
    }
    OpenMicroSaldoFile();
  }
  void TearDown() override {
    FreeTaxJournalWork();
    ResetTaxRecordSources();
    bank::CloseBankDocumentFiles();
    TaxSessionSettings() = {};
    CloseMicroSaldoFile();
    ResetMicroSaldoState();
    codelists::CloseChartOfAccounts();
    for (recfile::PRecordFile* f : {&tradeH, &tradeL})
      if (*f != nullptr) recfile::CloseAndEraseRecordFile(*f);
    ReportHook.Reset();
    print::ViewerHooks().ViewerKey.Reset();
    ui::ResetProgressState();
    ui::ResetWindows();
    TLedgerReportsTest::TearDown();
  }

  static void Make(recfile::PRecordFile& f, std::string_view name, uint16_t length, recfile::TKeyBuilderProc keys,
                   recfile::TDescribeKeysProc describe) {
    recfile::InitRecordFile(f);
    f->Name = shell::GetWorkingFolder() + std::string(name);
    f->Description = std::string(name);
    f->CurrentKey = 1;
    f->IndexCount = 1;
    f->RecordLength = length;
    f->KeyBuilder = keys;
    f->DescribeKeys = describe;
    recfile::EraseRecordFileSet(f->Name);
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(f));
  }
  // The working folder's bank statements, which the run opens (and closes)
  // itself: made empty here through the bank's own table set-up; the
  // builders and checks reach them through the bank's open context.
  static void MakeBankFiles() {
    const std::string folder = shell::GetWorkingFolder();
    recfile::PRecordFile headers = nullptr, lines = nullptr;
    bank::SetupBankDocumentHeaderFile(headers, folder + DocumentFileBareName(bank::kBankHeaderFileCode));
    bank::SetupBankDocumentLineFile(lines, folder + DocumentFileBareName(bank::kBankLineFileCode));
    for (recfile::PRecordFile* f : {&headers, &lines}) {
      recfile::EraseRecordFileSet((*f)->Name);
      ASSERT_TRUE(recfile::CreateAndOpenRecordFile(*f));
      recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
    }
  }
  static bank::TBankContext& BankFiles() {
    if (!bank::BankDocumentFilesOpen()) {
      EXPECT_TRUE(bank::OpenBankDocumentFiles());
    }
    return bank::GetBankContext();
  }
  static recfile::TRecordFile* BankHeaders() { return BankFiles().HeaderFile; }
  static recfile::TRecordFile* BankLines() { return BankFiles().LineFile; }
  static void Register(uint8_t kind, recfile::PRecordFile& header, recfile::PRecordFile& lines) {
    SetTaxRecordSource(kind, {[&header, &lines](TTaxSourceFiles& f) {
                                f.header = header;
                                f.lines = lines;
                                return true;
                              },
                              [] {}});
  }
  static void Add(recfile::TRecordFile* f, const std::vector<uint8_t>& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, r.data()));
  }

  // A received invoice (supplier's account, total, lines).
  void AddReceived(std::string_view number, std::string_view supplier, double total,
                   const std::vector<TFixtureLine>& lines, std::string_view doklad = "     9",
                   int32_t date = common::DMYToDate(5, 1, 2024), std::string_view text = "Nákup") {
    std::vector<uint8_t> h(647);
    h[8] = uint8_t(lines.size());
    PutText(h, 22, 6, doklad);
    PutText(h, 29, 10, Right(number, 10));
    PutText(h, 73, 20, Utf8ToKamenicky(text));
    PutReal(h, 94, total);
    PutText(h, 186, 6, supplier);
    PutLong(h, 282, date);
    PutText(h, 516, 10, Right(number, 10));
    // The received invoices' own tables of the working folder, which the
    // run opens itself.
    invoices::TReceivedInvoiceFilesScope received;
    Add(invoices::ReceivedInvoiceFiles().Header, h);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::vector<uint8_t> l(136);
      PutText(l, 48, 6, lines[i].account);
      PutReal(l, 55, lines[i].amount);
      PutText(l, 112, 12, common::MakeCodeWithSuffix(number, int(i + 1)));
      Add(invoices::ReceivedInvoiceFiles().Lines, l);
    }
  }
  // An issued invoice with its lines and, in the header, the bases, the
  // taxes and the rounding.
  void AddIssued(std::string_view number, std::string_view customer, double total,
                 const std::vector<TFixtureLine>& lines, double baseBasic = 0, double vatBasic = 0, double rounding = 0,
                 std::string_view doklad = "     8", int32_t date = common::DMYToDate(5, 1, 2024)) {
    std::vector<uint8_t> h(1307);
    h[19] = uint8_t(lines.size());
    PutReal(h, 20, total);
    PutText(h, 57, 20, "Faktura");
    PutText(h, 122, 6, customer);
    PutLong(h, 415, date);
    PutReal(h, 457, baseBasic);
    PutText(h, 505, 6, doklad);
    PutReal(h, 555, vatBasic);
    PutText(h, 838, 10, Right(number, 10));
    PutText(h, 849, 10, Right(number, 10));
    PutReal(h, 1203, rounding);
    Add(tradeH, h);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::vector<uint8_t> l(517);
      PutText(l, 33, 35, Utf8ToKamenicky(lines[i].text));
      PutText(l, 221, 6, lines[i].account);
      PutReal(l, 240, lines[i].amount);
      PutText(l, 358, 12, common::MakeCodeWithSuffix(number, int(i + 1)));
      Add(tradeL, l);
    }
  }
  // A bank-statement line: kind of linked document, invoice, counter-
  // account, signed amount (negative: money paid), text.
  struct TBankLine {
    uint8_t kind;
    std::string invoice, account;
    double amount;
    std::string text;
  };
  void AddStatement(std::string_view doklad, std::string_view bankAccount, int32_t date,
                    const std::vector<TBankLine>& lines) {
    std::vector<uint8_t> h(304);
    PutText(h, 4, 6, Right(doklad, 6));
    PutLong(h, 11, date);
    PutLE16(h.data() + 38, uint16_t(lines.size()));
    PutText(h, 84, 20, "Výpis"_kam);
    PutText(h, 167, 6, bankAccount);
    Add(BankHeaders(), h);
    for (size_t i = 0; i < lines.size(); ++i) {
      const TBankLine& b = lines[i];
      std::vector<uint8_t> l(188);
      PutText(l, 4, 9, Right(doklad, 6) + Right(std::to_string(i + 1), 3));
      l[14] = b.kind;
      PutText(l, 15, 10, b.invoice.empty() ? "" : Right(b.invoice, 10));
      PutText(l, 26, 20, Utf8ToKamenicky(b.text));
      PutText(l, 47, 6, b.account);
      PutLong(l, 61, date);
      PutReal(l, 65, b.amount);
      l[71] = b.amount < 0 ? 1 : 0;
      PutText(l, 166, 10, b.invoice.empty() ? "" : Right(b.invoice, 10));
      Add(BankLines(), l);
    }
  }
  // A cash document on 211000 (md: money received, else paid) with lines.
  void AddCashDocument(int internal, std::string_view doklad, int32_t date, double md, double dal,
                       const std::vector<TFixtureLine>& lines, std::string_view text) {
    if (!IsDocumentWorkAreaAllocated()) {
      ASSERT_EQ(OpenAccountingDocumentFiles(), 0);
    }
    TAccountingDocumentHeader h{};
    h.CISLOVETY = common::RightAlignNumber(std::to_string(internal), 6);
    h.DOKLAD = Right(doklad, 6);
    h.SUAUR = "211000";
    h.TEXTSUAUR = "Pokladna";
    h.KC_MADATI = md;
    h.KC_DAL = dal;
    h.DATVYST = date;
    h.POCETRADKU = uint8_t(lines.size());
    h.TEXTPLATBY = Utf8ToKamenicky(text);
    ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), int(i + 1));
      l.SUAUS = lines[i].account;
      l.CASTKA = lines[i].amount;
      ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(l)));
    }
  }
  // A small year: a statement of 10 January paying an issued invoice of
  // 1000 and a fee of 300, a cash purchase of 200 the same day, a transfer
  // of 500 from the bank to the cash on 5 February (transit account 395);
  // with ledgerStates the cash and bank accounts start at 1000 and 5000.
  void FixtureYear(bool ledgerStates) {
    const int32_t jan10 = common::DMYToDate(10, 1, 2024), feb5 = common::DMYToDate(5, 2, 2024);
    if (ledgerStates) {
      AddLedger("211000", 0, 0, 0, 0, 1000, 0);
      AddLedger("221000", 0, 0, 0, 0, 5000, 0);
    }
    AddIssued("2401", "311000", 1000, {{"602000", 1000, "Služby"}});
    AddStatement("1", "221000", jan10,
                 {{2, "2401", "311000", 1000, "Úhrada FA 2401"}, {0, "", "518000", -300, "Poplatky"}});
    AddCashDocument(2, "2", jan10, 0, 200, {{"501000", 200}}, "Nákup materiálu");
    AddStatement("3", "221000", feb5, {{0, "", "395000", -500, "Převod do pokladny"}});
    AddCashDocument(4, "4", feb5, 500, 0, {{"395000", 500}}, "Příjem z banky");
  }
  // The files the fixture opened for writing are closed before a run opens
  // them itself.
  void CloseWrittenFiles() {
    if (IsDocumentWorkAreaAllocated()) CloseAccountingDocumentFiles();
    CloseGeneralLedger();
  }

  // One run of a mode with the open files of the fixture; the work state
  // stays for inspection.
  void Run(uint8_t mode) {
    CloseWrittenFiles();
    FreeTaxJournalWork();
    AllocTaxJournalWork();
    TaxWork().mode = mode;
    ASSERT_TRUE(OpenTaxJournalFiles());
    if (mode == tmCashJournal) RunTaxJournal();
    else RunTaxCards();
    CloseTaxJournalFiles();
  }
  TTaxColumns Totals() { return TaxWork().totals; }

  // The lines of a list file as UTF-8, print tags stripped; each page header
  // (five lines, the first one carrying the page-break tag after the first
  // page) is left out, as are trailing empty lines of end codes.
  static std::vector<std::string> ListLines(const std::string& dosName) {
    const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(dosName));
    std::vector<std::string> lines;
    size_t at = 0;
    int skip = 5;
    while (at < bytes.size()) {
      size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      at = end + 2;
      if (line.find("^15") != std::string::npos) skip = 5;
      print::StripPrintCodes(line);
      if (skip > 0) --skip;
      else lines.push_back(KamenickyToUtf8(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  // The error protocol's lines after its two heading lines.
  static std::vector<std::string> ProtocolLines() {
    std::vector<std::string> lines;
    const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(shell::GetErrorProtocolName()));
    size_t at = 0;
    while (at < bytes.size()) {
      size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(KamenickyToUtf8(bytes.substr(at, end - at)));
      at = end + 2;
    }
    if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }

  recfile::PRecordFile tradeH = nullptr, tradeL = nullptr;
  std::vector<std::string> reports;
  int viewed = 0;
};

// Amounts as the print pictures show them: "##.###.###,##" (13),
// "####.###.###,##" (15) and "#####.###.###,##" (16).
inline std::string A13(std::string_view t) { return Right(t, 13); }
inline std::string A15(std::string_view t) { return Right(t, 15); }
inline std::string H16(std::string_view t) { return Right(t, 16); }
// A UTF-8 text padded with blanks to a width in characters.
inline std::string PadU(std::string_view t, size_t width) {
  size_t chars = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) ++chars;
  return std::string(t) + std::string(width > chars ? width - chars : 0, ' ');
}
// The account caption of the journal: the name in 25, the letter, the account.
inline std::string Caption(std::string_view name, std::string_view letter, std::string_view account) {
  return PadU(name, 25) + " " + std::string(letter) + std::string(account);
}

}  // namespace orb::ledger::test
