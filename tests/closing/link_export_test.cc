// Export of linking files: the own form copied under its exchange name, the
// DAXO record files and the dBASE form, each read back by the readers of
// the monthly run's external files (and the dBASE file by dbfread too).
#include "closing/core/link_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "dbfread_dump.h"
#include "closing/core/external_link_files.h"
#include "closing/core/link_export_paths.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/core/link_files.h"
#include "ledger/link_fixture.h"
#include "print/core/report_output.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::closing {
namespace {

using ledger::TLinkRecord;
using ledger::test::Set;
namespace fs = std::filesystem;

// Each test writes a small linking file for the period 12-24, exports it in one of three forms and
// checks the result. Form 0 copies the file as it is, form 1 writes the DAXO files and form 2 the
// dBASE file. ReadBack then sends the exported file through the matching reader, and the record
// count and both sums must equal those of the sample. Installation record, drives, hooks and the
// open linking file are shared program state, so SetUp and TearDown have to leave it in order for
// the next test.
class LinkExportTest : public ledger::test::TLinkTest {
 protected:
  // The base SetUp comes first because dir is used below, and the drives are reset before drive A
  // gets its folder, or the reset would drop the mapping. The 'A' of PlaceOfEntryCode is the
  // letter seen in names such as SP_A1224.DAT; the 'A' of CopyDataDrive picks the drive.
  void SetUp() override {
    TLinkTest::SetUp();
    SetPeriod("12-24");
    ResetTransferDrives();
    shell::InstallationRecord().PlaceOfEntryCode = 'A';
    shell::InstallationRecord().CopyDataDrive = 'A';
    shell::InstallationRecord().InsExtDrive = 0;
    diskette = dir.path() + "/disketa";
    TransferDrives().Roots['A'] = diskette;
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    exchange::InitDbfExchange();
  }
  void TearDown() override {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    // The dBASE test stores the address of a local variable here. That variable is gone once the
    // test body ends, so the pointer must not live on into the next test.
    exchange::DbfExchange().BatchDbfParams = nullptr;
    exchange::ResetDbfCodePageState();
    ResetTransferDrives();
    TLinkTest::TearDown();
  }
  // The period's accounting (or stock) linking file made of the records.
  void WriteLinkFile(uint8_t kind, std::vector<TLinkRecord> records) {
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, kind));
    for (TLinkRecord& r : records) ASSERT_TRUE(ledger::AppendLinkRecord(f, r));
    // The file has to be closed before the export under test works on it by its path.
    ledger::CloseLinkFile(f);
  }
  // A file read back by the reader of its kind into a fresh linking file.
  TExternalFileSums ReadBack(const std::string& path, uint8_t kind, std::vector<TLinkRecord>* appended = nullptr) {
    // The readers are given no target: they append to the shared LinkFiles().File, so it is closed
    // and made anew here. This replaces the period's linking file on disk, which is also the
    // source of most exports; whatever a test wants to compare with the source must be compared
    // before this call.
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    recfile::PRecordFile& target = ledger::LinkFiles().File;
    EXPECT_TRUE(ledger::CreateAndOpenLinkFile(target, ledger::lfPeriod));
    TExternalFileSums sums;
    // The name is passed apart from the path because the DAXO reader tells the class of a file by
    // its name.
    const TExternalFile f{fs::path(path).filename().string(), path, kind};
    switch (kind) {
      case efOwnData: EXPECT_TRUE(ReadOwnLinkFile(f, sums)); break;
      case efDaxo: EXPECT_TRUE(ReadDaxoFile(f, sums)); break;
      default: EXPECT_TRUE(ReadExternalDbf(f, true, sums)); break;
    }
    // Record 0 is not a posting, yet the file size counts it: three postings give a size of 4, and
    // n runs from 1 to 3. Without a list to fill the loop does not run.
    for (int32_t n = 1; appended && n < recfile::FileSizeInRecords(target); ++n) {
      TLinkRecord r;
      if (recfile::ReadRecordAt(target, ledger::LinkBytes(r), n)) appended->push_back(r);
    }
    ledger::CloseLinkFile(target);
    return sums;
  }
  static TLinkRecord Posting(std::string_view account, std::string_view counter, double md, double dal) {
    TLinkRecord r = ledger::test::Posting(account, counter, md);
    r.DAL = dal;
    r.OBDOBI = uint16_t(common::PeriodNumber("12-24"));
    r.DATUM = common::DMYToDate(10, 12, 2024);
    Set(r.DOKLAD, "    17");
    return r;
  }
  // The first two records carry 250.5 on opposite sides, so both sums come to 250.5. The third has
  // no amount and shows that a zero posting is still exported and counted. Tests rely on this
  // order: the sale is records[1], and the only one with quantities.
  std::vector<TLinkRecord> Sample() {
    TLinkRecord sale = Posting("601000", "311000", 0, 250.5);
    Set(sale.STREDISKO, "12345");
    sale.POHYB = 5;
    sale.KUSY = 3.0;
    sale.MNOZSTVI = 7.25;
    return {Posting("311000", "601000", 250.5, 0), sale, Posting("501000", "321000", 0, 0)};
  }
  std::string diskette;
  std::vector<std::string> reports;
  ui::testing::THeadlessScreen screen;
};

TEST_F(LinkExportTest, ExchangeNamesOfEverySource) {
  struct TCase {
    uint8_t source;
    const char* data;
    const char* own;
    const char* daxo;
    // Null for the two asset sources, which have no quantity file; the loop then skips that check.
    const char* quantity;
  } cases[] = {
      {lxsAccounting, "SPOJ1224.DAT", "SP_A1224.DAT", "F0A00000.CYC", "T0A00000.CYC"},
      {lxsStock, "ZAS_1224.DAT", "SZ_A1224.DAT", "FZA00000.CYC", "TZA00000.CYC"},
      {lxsFixedAssets, "MAJ_1224.DAT", "SM_A1224.DAT", "EC000010.CYC", nullptr},
      {lxsSmallAssets, "DKP_1224.DAT", "SD_A1224.DAT", "EC000020.CYC", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(OwnExchangeName(c.source, c.data, 'A'), c.own);
    EXPECT_EQ(DaxoExchangeName(c.source, 'A'), c.daxo);
    if (c.quantity) {
      EXPECT_EQ(DaxoQuantityExchangeName(c.source, 'A'), c.quantity);
    }
  }
  EXPECT_EQ(DaxoQuantityWorkName('A'), "TA000000.CYC");
  // In the pattern x becomes the given letter, mm the month and rr the year: 'A' with 12-24 gives
  // SP_A1224. The next check passes '7' while the installation record holds 'A', so the argument
  // decides.
  EXPECT_EQ(LinkDbfName("SP_xmmrr.DBF", 'A'), "SP_A1224.DBF");
  EXPECT_EQ(LinkDbfName("SZ_xmmrr.DBF", '7'), "SZ_71224.DBF");
  // Data files kept per year: the name still carries month and year.
  shell::Naming().TaxRecordsMode = true;
  EXPECT_EQ(LinkDbfName("SP_xmmrr.DBF", 'A'), "SP_A1224.DBF");
  // Naming is shared by the whole program, so the mode is put back for the tests that follow.
  shell::Naming().TaxRecordsMode = false;
}

TEST_F(LinkExportTest, OwnFormIsACopyUnderItsExchangeNameAndReadsBackWithTheSameSums) {
  WriteLinkFile(ledger::lfPeriod, Sample());
  ASSERT_TRUE(ExportLinkFiles(0));
  const std::string exported = diskette + "/SP_A1224.DAT";
  ASSERT_TRUE(fs::exists(exported));
  // Compared before ReadBack, which creates the period's file again.
  std::ifstream a(shell::NativePath(ledger::LinkFilePath(ledger::lfPeriod) + ".DAT"), std::ios::binary),
      b(exported, std::ios::binary);
  // With both ends given, std::equal also fails when one file is longer than the other.
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
  const TExternalFileSums sums = ReadBack(exported, efOwnData);
  EXPECT_EQ(sums.appended, 3);
  EXPECT_DOUBLE_EQ(sums.md, 250.5);
  EXPECT_DOUBLE_EQ(sums.dal, 250.5);
}

TEST_F(LinkExportTest, OwnFormOnTheTransferDeviceReportsTheFile) {
  WriteLinkFile(ledger::lfPeriod, Sample());
  // With 1 here the export takes its folder from TransferDevicePathHook instead of from drive A.
  shell::InstallationRecord().InsExtDrive = 1;
  const std::string device = dir.path() + "/zarizeni";
  TransferDevicePathHook.Set([device] { return device; });
  ASSERT_TRUE(ExportLinkFiles(0));
  TransferDevicePathHook.Reset();
  EXPECT_TRUE(fs::exists(device + "/SP_A1224.DAT"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Soubor : SP_A1224.DAT"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Hotovo, akce proběhla bez chyby."), std::string::npos) << reports[0];
}

TEST_F(LinkExportTest, DaxoFormWritesRecordsAndSalesQuantitiesThatReadBack) {
  WriteLinkFile(ledger::lfPeriod, Sample());
  ASSERT_TRUE(ExportLinkFiles(1));
  const std::string main = diskette + "/F0A00000.CYC", quantity = diskette + "/T0A00000.CYC";
  ASSERT_TRUE(fs::exists(main));
  ASSERT_TRUE(fs::exists(quantity));
  // The main work file goes after the copy; the quantity work file stays.
  EXPECT_FALSE(fs::exists(shell::NativePath(shell::GetTempFolder()) + "/F0000000.CYC"));
  // One information record and three postings of 109 bytes each, 436 bytes in all.
  EXPECT_EQ(fs::file_size(main), 4u * 109u);
  std::string bytes;
  {
    std::ifstream in(main, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  int32_t info[5];
  // The information record starts with five 32-bit integers; the third is the number of postings,
  // without this record itself, and the fourth the record length. The bytes are copied out because
  // a char buffer need not be aligned for int32_t.
  std::memcpy(info, bytes.data(), sizeof info);
  EXPECT_EQ(info[0], -1);
  EXPECT_EQ(info[2], 3);
  EXPECT_EQ(info[3], 109);
  EXPECT_EQ(info[4], 1);
  // MD 0 and DAL 0: kind 1 with the amount 0.
  const char* third = bytes.data() + 3 * 109;
  // Starts at -1 so that the 0 expected below can only come from the file. The amount fills the
  // last 8 bytes of the record, 101 to 108.
  double amount = -1;
  std::memcpy(&amount, third + 101, 8);
  EXPECT_EQ(third[4], 1);
  EXPECT_EQ(amount, 0.0);
  EXPECT_EQ(std::string(third + 88, 6), "501000");
  // The sale's cost centre split into its two zero-padded parts.
  const char* second = bytes.data() + 2 * 109;
  // STREDISKO "12345" is cut after two characters: "12" stands at offset 6 and "345" at 9. The
  // document number "    17" has its blanks turned into zeros, "000017".
  EXPECT_EQ(std::string(second + 6, 2), "12");
  EXPECT_EQ(std::string(second + 9, 3), "345");
  EXPECT_EQ(std::string(second + 44, 6), "000017");

  const TExternalFileSums sums = ReadBack(main, efDaxo);
  EXPECT_EQ(sums.appended, 3);
  EXPECT_DOUBLE_EQ(sums.md, 250.5);
  EXPECT_DOUBLE_EQ(sums.dal, 250.5);

  // The quantity file, under a name of the quantity class: one record of the
  // sale, account 999998, the movement kind from its account "000005".
  const std::string asQuantity = diskette + "/ST000010.CYC";
  fs::copy_file(quantity, asQuantity);
  std::vector<TLinkRecord> q;
  const TExternalFileSums qs = ReadBack(asQuantity, efDaxo, &q);
  EXPECT_EQ(qs.appended, 1);
  // The quantity record adds nothing to the sums, although the record itself carries 250.5. That
  // amount comes back in MD, while the sale held it in DAL.
  EXPECT_DOUBLE_EQ(qs.md, 0.0);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::string(q[0].SUAU_R, 6), "999998");
  EXPECT_EQ(q[0].POHYB, 5);
  EXPECT_DOUBLE_EQ(q[0].MD.ToDouble(), 250.5);
  EXPECT_DOUBLE_EQ(q[0].KUSY.ToDouble(), 3.0);
  EXPECT_DOUBLE_EQ(q[0].MNOZSTVI.ToDouble(), 7.25);
}

TEST_F(LinkExportTest, QuantityRecordAccounts) {
  TLinkRecord r = Posting("601000", "311000", 0, 80);
  TDaxoRecord out;
  r.POHYB = 5;
  ASSERT_TRUE(LinkToDaxoQuantityRecord(r, out));
  // Byte 4 holds the record's kind: 128 marks a quantity record, where the main file's zero
  // posting above has 1.
  EXPECT_EQ(out[4], 128);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()) + 88, 6), "000005");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()) + 95, 6), "000000");
  // Without a movement kind the counter account carries quality and channel.
  r.POHYB = 0;
  r.QualityClass = 2;
  r.SalesChannel = 7;
  ASSERT_TRUE(LinkToDaxoQuantityRecord(r, out));
  // Quality 2 and channel 7 become two digits each, followed by "00": "020700". The account at
  // offset 88 is then all zeros, as POHYB is 0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()) + 88, 6), "000000");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()) + 95, 6), "020700");
  double amount = 0;
  std::memcpy(&amount, out.data() + 101, 8);
  EXPECT_EQ(amount, 80.0);
}

TEST_F(LinkExportTest, PerformanceOfThousandStopsTheDaxoExportAndCopiesNothing) {
  std::vector<TLinkRecord> records = Sample();
  // 1000 is the first value above the allowed range. It sits in the second record, so the first
  // has already been accepted when the export fails; even so neither the work file nor a copy may
  // remain.
  Set(records[1].VYKON, "1000");
  WriteLinkFile(ledger::lfPeriod, records);
  EXPECT_FALSE(ExportLinkFiles(1));
  EXPECT_FALSE(fs::exists(diskette + "/F0A00000.CYC"));
  EXPECT_FALSE(fs::exists(shell::NativePath(shell::GetTempFolder()) + "/F0000000.CYC"));
  // Two messages are expected, the exact reason and the general failure, so all warnings are
  // searched as one text.
  const std::string all = ::testing::PrintToString(warnings);
  EXPECT_NE(all.find("Výkon je mimo povolený rozsah: 1..999"), std::string::npos) << all;
  EXPECT_NE(all.find("Chyba při exportu."), std::string::npos) << all;
}

TEST_F(LinkExportTest, DbfFormReadsInDbfreadAndBackWithTheSameSums) {
  WriteLinkFile(ledger::lfPeriod, Sample());
  // Must agree with the "cp852" given to DbfreadDump below, as both name the same code page.
  // TearDown resets it.
  exchange::ExchangeCodePage() = common::cpLatin2;
  exchange::TBatchDbfParams batch;
  // The batch parameters name the target folder, so the file lands in the test's directory and not
  // on the diskette.
  batch.Folder = dir.path();
  batch.ShowSummary = false;
  exchange::DbfExchange().BatchDbfParams = &batch;
  ASSERT_TRUE(ExportLinkFiles(2)) << ::testing::PrintToString(warnings);
  const std::string file = dir.path() + "/SP_A1224.DBF";
  ASSERT_TRUE(fs::exists(file));
  const std::string dump = test::DbfreadDump(file, "cp852");
  // The sale is row 2 here although it was appended second: the rows do not keep the order of
  // appending, unlike the DAXO records. Ordered by account, 311000, 501000, 601000, the sale comes
  // last. The period is written year first, "24-12" for 12-24.
  for (const char* line :
       {"F OBDOBI C 5 0\n", "F CM_KURZ N 13 8\n", "F DENSPLAT D 8 0\n", "F TEXT C 50 0\n", "R 0 OBDOBI 24-12\n",
        "R 0 SUAU_R 311000\n", "R 0 MD 250.5\n", "R 0 DATUM 2024-12-10\n", "R 0 DOKLAD 17\n", "R 2 SUAU_R 601000\n",
        "R 2 POHYB 5\n", "R 2 STREDISKO 12345\n", "R 2 MNOZSTVI 7.25\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  const TExternalFileSums sums = ReadBack(file, efOwnDbf);
  EXPECT_EQ(sums.appended, 3);
  EXPECT_DOUBLE_EQ(sums.md, 250.5);
  EXPECT_DOUBLE_EQ(sums.dal, 250.5);
}

}  // namespace
}  // namespace orb::closing
