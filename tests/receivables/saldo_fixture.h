// Set-up of the saldokonto tests: the linking-file set-up (a working folder
// of its own, the record engine, period 03-24) with a headless screen for
// the progress windows and the account sets of a small chart: saldokonto
// 311, 315, 321, 324 and 391 (set 13), 324 without totals (14), 321
// suppliers (23), 311 customers (24), 391 allowances (30), 315 in a foreign
// currency (32). Helpers write saldokonto files, the period's linking file
// and the correction file directly and read them back.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/period_processing_hooks.h"
#include "ledger/link_fixture.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_corrections.h"
#include "receivables/core/saldo_processing.h"
#include "records/receivables/saldo_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/mouse.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::receivables::test {

using ledger::TLinkRecord;
using ledger::test::Set;

// A saldokonto entry of the period 03-24 (not normalised).
inline TSaldoRecord Entry(std::string_view account, std::string_view invoice, std::string_view document, char type,
                          double md, double dal, int32_t date = 150000) {
  TSaldoRecord r;
  ClearSaldoRecord(r);
  r.SuAu.Assign(account);
  r.OBDOBI.Assign("03-24");
  r.FAKT.Assign(invoice);
  r.DOKLAD.Assign(document);
  r.TYP = type;
  r.MD = md;
  r.DAL = dal;
  r.DATUM = date;
  return r;
}

// A linking record of the period 03-24 from the source of `type`.
inline TLinkRecord Link(std::string_view account, std::string_view invoice, std::string_view document,
                        std::string_view type, double md, double dal) {
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  Set(r.SUAU_R, account);
  Set(r.SUAU_S, "395999");
  Set(r.TYP, type);
  Set(r.DOKLAD, document);
  Set(r.FAKTURA, invoice);
  Set(r.TEXT, "platba");
  r.MD = md;
  r.DAL = dal;
  r.DATUM = 150000;
  r.DENSPLAT = uint16_t(common::DayNumberToShortDate(150010));
  r.DATUM_VYST = 150000;
  r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  return r;
}

class TSaldoTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
    ResetSaldoFiles();
    ResetSaldoMerge();
    ResetPeriodProcessingHooks();
    const char* sets[][2] = {{"13", "311???,315???,321???,324???,391???"},
                             {"14", "324???"},
                             {"23", "321???"},
                             {"24", "311???"},
                             {"30", "391???"},
                             {"32", "315???"}};
    common::StringCacheState.loading = true;
    for (auto& s : sets) common::StoreCachedString(std::stoi(s[0]), s[1]);
    common::StringCacheState.loading = false;
  }
  void TearDown() override {
    if (IsSaldoOpen()) CloseSaldo();
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ResetSaldoFiles();
    ResetSaldoMerge();
    ResetPeriodProcessingHooks();
    ui::ResetWindows();
    ui::ResetProgressState();
    TLinkTest::TearDown();
  }

  // A saldokonto file made anew with the entries (normalised).
  static void WriteSaldoFile(const std::string& name, std::vector<TSaldoRecord> entries) {
    recfile::PRecordFile f = nullptr;
    SetupSaldoFile(f, name);
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(f)) << name;
    for (TSaldoRecord& e : entries) {
      NormalizeSaldoRecord(e);
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, SaldoBytes(e)));
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  // The live entries of a saldokonto file in key 1 order.
  static std::vector<TSaldoRecord> ReadSaldoFile(const std::string& name) {
    std::vector<TSaldoRecord> out;
    recfile::PRecordFile f = nullptr;
    EXPECT_TRUE(OpenSaldoFileIn(f, name, false)) << name;
    if (f == nullptr) return out;
    std::string key;
    int32_t n = 0;
    if (recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) {
        TSaldoRecord r;
        EXPECT_TRUE(recfile::ReadRecordAt(f, SaldoBytes(r), n));
        out.push_back(r);
      }
    recfile::ResetEngineStatus();
    CloseSaldoFileIn(f, false);
    return out;
  }
  static std::string PeriodSaldo() { return shell::GetPeriodSaldoName(); }
  static std::string InitialState() { return shell::GetPeriodSaldoCopyName(); }

  // The period's linking file with the records, left open as the
  // program-wide linking file (the monthly processing holds it so).
  static void WriteLinkFile(std::vector<TLinkRecord> records) {
    ledger::TLinkFilesState& links = ledger::LinkFiles();
    ledger::CloseLinkFile(links.File);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(links.File, ledger::lfPeriod));
    for (TLinkRecord& r : records) ASSERT_TRUE(ledger::AppendLinkRecord(links.File, r));
  }
  // The period's correction file with the records (closed again).
  static void WriteCorrectionFile(std::vector<TLinkRecord> records) {
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfSaldoCorrections));
    for (TLinkRecord& r : records) ASSERT_TRUE(ledger::AppendLinkRecord(f, r));
    ledger::CloseLinkFile(f);
  }
  // The period's correction file made anew and left open as the
  // program-wide linking file, as the period processing holds it while
  // corrections are recorded.
  static void OpenCorrectionFile() {
    ledger::TLinkFilesState& links = ledger::LinkFiles();
    ledger::CloseLinkFile(links.File);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(links.File, ledger::lfSaldoCorrections));
  }
  // The corrections the period's correction file holds, read back as the
  // replay reads them (the counter-account's mirrors left out), each with
  // its kind (1 an addition, 2 a replacement or removal). The file is
  // opened for the reading when no linking file is open.
  struct TStoredCorrection {
    TSaldoRecord entry;
    uint8_t kind;
  };
  static std::vector<TStoredCorrection> StoredCorrections() {
    std::vector<TStoredCorrection> out;
    recfile::PRecordFile f = ledger::LinkFiles().File;
    const bool opened = f == nullptr;
    if (opened && !ledger::OpenLinkFile(f, ledger::lfSaldoCorrections)) {
      recfile::ResetEngineStatus();
      return out;
    }
    const int32_t last = recfile::FileSizeInRecords(f) - 1;
    for (int32_t n = 1; n <= last; ++n) {
      TLinkRecord r;
      if (!recfile::ReadRecordAt(f, ledger::LinkBytes(r), n) || recfile::IsPointerSet(&r)) continue;
      TSaldoRecord e = BuildSaldoCorrectionFromLink(r);
      if (e.SuAu.view() != kCorrectionCounterAccount) out.push_back({e, r.CorrectionKind});
    }
    recfile::ResetEngineStatus();
    if (opened) ledger::CloseLinkFile(f);
    return out;
  }
  static std::string FileBytes(const std::string& dosName) {
    std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ui::testing::THeadlessScreen screen;
};

// The lines of a report file, print codes stripped, in UTF-8.
inline std::vector<std::string> ReportFileLines(const std::string& dosName) {
  std::vector<std::string> lines;
  std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    print::StripPrintCodes(line);
    lines.push_back(PlainMessageText(line));
  }
  return lines;
}
inline std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}
// The entry screens and dialogs of the headless console in their initial
// state.
inline void ResetEntryScreens() {
  common::ResetCodePageSettings();
  ui::ResetEntryState();
  ui::ResetPictureState();
  ui::ResetDialogState();
  ui::ResetMouse();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
}

inline double Md(const TSaldoRecord& r) { return double(r.MD); }
inline double Dal(const TSaldoRecord& r) { return double(r.DAL); }
inline std::string Text(const TSaldoRecord& r) { return common::TrimText(r.TEXT.view()); }
inline std::string Account(const TSaldoRecord& r) { return r.SuAu.str(); }

}  // namespace orb::receivables::test
