// Import of the DAXO ledger file: packed keys, the dates of the open items,
// the views a record reaches, sums of one view key, and a file that does
// not read leaving the period's ledger as it was.
#include "closing/core/daxo_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/ini_file.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/link_fixture.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/file_names.h"
#include "records/trade/document_files.h"
#include "recfile/record_ops.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::closing {
namespace {

namespace fs = std::filesystem;

// A key text packed two characters a byte.
std::string Pack(std::string text) {
  // Sixteen characters, so a position fits in four bits: blank is 0, "0" is 6 and "9" is 15. A key
  // may hold no other character, as find would then return no usable position.
  static const std::string kChars = " ()+-.0123456789";
  // An odd key gets a blank at its end: 33 characters become 34, that is 17 bytes.
  if (text.size() % 2) text += ' ';
  // The leading byte counts packed bytes, not characters.
  std::string out(1, char(text.size() / 2));
  // The first character of a pair takes the high half: "17" gives 7 and 13, the byte 0x7D.
  for (size_t i = 0; i < text.size(); i += 2) out += char(kChars.find(text[i]) << 4 | kChars.find(text[i + 1]));
  return out;
}

// Builds the image of a ledger file in memory: records of 92 bytes, the first being the
// information record, with Add appending one data record for each call.
struct TMatrix {
  std::string bytes = std::string(92, '\0');
  TMatrix() { std::memset(bytes.data(), 0xFF, 4); }  // the information record
  // Takes at most six amounts, since they fill bytes 6 to 53 and the next field starts at 54. A
  // packed key must end within the record, or replace would lengthen it and shift all that
  // follows.
  void Add(uint8_t kind, const std::string& key, std::initializer_list<double> amounts, uint16_t first = 0,
           uint16_t second = 0) {
    std::string r(92, '\0');
    r[4] = char(kind);
    size_t at = 6;
    for (double a : amounts) {
      std::memcpy(&r[at], &a, 8);
      at += 8;
    }
    const std::string packed = Pack(key);
    // Kind 1 puts two short dates at 54 and 56 and its key at 74, where 18 bytes remain: the
    // length byte and 17 packed ones. The other kinds have no dates and start the key at 54.
    if (kind == 1) {
      std::memcpy(&r[54], &first, 2);
      std::memcpy(&r[56], &second, 2);
      r.replace(74, packed.size(), packed);
    } else {
      r.replace(54, packed.size(), packed);
    }
    bytes += r;
  }
};

// Fixture that writes a ledger file into the test's folder, imports it and looks at three results:
// the open items caught by a hook, the period ledger read back from disk, and the reported
// messages.
class DaxoImportTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    // Must come before the hook is set below, or it would clear it again.
    ResetDaxoImportHooks();
    common::StringCacheState.loading = true;
    common::StoreCachedString(23, "311???");
    common::StoreCachedString(24, "321???");
    common::StringCacheState.loading = false;
    shell::InstallationRecord().InsVyslStred = 1;
    // Stands in for storing the open items and answers success. Each call replaces the list, so it
    // holds the items of the latest import only.
    DaxoImportHooks.ReplaceSaldo.Set([this](const std::vector<TDaxoOpenItem>& items) {
      saldo = items;
      return true;
    });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    path = dir.path() + "/UA000010.MY3";
  }
  void TearDown() override {
    // The hook set in SetUp holds a pointer to this fixture and must be gone before the object is.
    ResetDaxoImportHooks();
    TLinkTest::TearDown();
  }
  // An issued invoice of the working folder: the text of its open item.
  void StoreIssuedInvoice(std::string_view number, std::string_view account) {
    // The customer's name and the invoice text are what the import is expected to join into
    // "Odberatel, Zbozi".
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = std::string_view(common::RightAlignNumber(number, 10));
    h.SUAUODBE = account;
    h.NAZODBE1 = "Odberatel";
    h.TEXTFAKT = "Zbozi";
    trade::NormalizeTradeDocumentHeader(h);
    // A reference to the program's current trade files, not a pair of its own, so they are closed
    // again before the import runs.
    trade::TTradeDocumentFilePair& pair = trade::CurrentTradeFiles();
    trade::OpenTradeDocumentRecordFiles(pair.Header, pair.Lines, shell::GetFileName(trade::kFileFakturyH),
                                        shell::GetFileName(trade::kFileFakturyR));
    ASSERT_TRUE(recfile::AddRecordWithKeys(pair.Header, trade::HeaderBytes(h)));
    trade::CloseIssuedInvoiceFiles();
  }
  // The temporary stream is destroyed at the end of the statement, so the file is complete and
  // closed before the import reads it. Each call overwrites the previous file.
  void Write(const TMatrix& m) { std::ofstream(path, std::ios::binary) << m.bytes; }
  // The period ledger's records by view and account.
  std::map<std::pair<int, std::string>, ledger::TLedgerRecord> Ledger() {
    std::map<std::pair<int, std::string>, ledger::TLedgerRecord> out;
    // A ledger that does not open gives an empty map, the same as one without records.
    if (!ledger::OpenGeneralLedger()) return out;
    recfile::TRecordFile* f = ledger::GeneralLedger().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLedgerRecord r;
      if (recfile::ReadRecordAt(f, ledger::LedgerBytes(r), n) && !recfile::IsPointerSet(&r))
        out[{r.TYPMATSOUB, r.PS_UCET.str()}] = r;
    }
    ledger::CloseGeneralLedger();
    return out;
  }
  std::string path;
  std::vector<TDaxoOpenItem> saldo;
  std::vector<std::string> reports;
  ui::testing::THeadlessScreen screen;
};

TEST_F(DaxoImportTest, KeysUnpackAndOpenItemsTakeTheirDates) {
  // Three packed bytes give six characters; the last, 0x4F, holds "-" in its high half and "9" in
  // its low half.
  const uint8_t packed[] = {3, 0x01, 0x23, 0x4F};
  EXPECT_EQ(UnpackDaxoKey(packed, 17), " ()+-9");
  const uint16_t d1 = common::DayNumberToShortDate(common::DMYToDate(5, 3, 2024));
  const uint16_t d2 = common::DayNumberToShortDate(common::DMYToDate(20, 3, 2024));
  TMatrix m;
  // Reads as plant and centre 01120, OJ2 000000, account 311000, invoice 0000004711 and the start
  // of the document number 00001, which the digit added below completes: 000017 for the first
  // record.
  const std::string key = "01120000000311000000000471100001";
  // Debit and credit amounts alternate: 100 + 20 + 1 gives the debit of 121 and 0 + 5 + 0 the
  // credit of 5.
  m.Add(1, key + "7", {100, 0, 20, 5, 1, 0}, d1, 0);
  // With no first date the item takes the second for both of its dates. Zero amounts do not keep
  // it from becoming an item.
  m.Add(1, key + "8", {0, 0, 0, 0, 0, 0}, 0, d2);
  // 65535 counts as no date, just like 0, so both dates of this item stay empty.
  m.Add(1, key + "9", {0, 0, 0, 0, 0, 0}, 0, 65535);
  m.Add(0, key, {1, 1, 1, 1, 1, 1});  // read and not used
  Write(m);
  StoreIssuedInvoice("4711", "311000");
  ASSERT_TRUE(ImportDaxoLedgerFile(path)) << ::testing::PrintToString(warnings);
  ASSERT_EQ(saldo.size(), 3u);
  EXPECT_EQ(saldo[0].Account, "311000");
  EXPECT_EQ(saldo[0].Invoice, "0000004711");
  EXPECT_EQ(saldo[0].Document, "    17");
  EXPECT_EQ(saldo[0].Type, 'O');
  EXPECT_EQ(common::TrimText(saldo[0].Text), "Odberatel, Zbozi");
  EXPECT_EQ(saldo[0].Date, common::DMYToDate(5, 3, 2024));
  EXPECT_EQ(saldo[0].EvidenceDate, 0);
  EXPECT_DOUBLE_EQ(saldo[0].Md, 121);
  EXPECT_DOUBLE_EQ(saldo[0].Dal, 5);
  EXPECT_EQ(saldo[1].Date, common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(saldo[1].EvidenceDate, common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(saldo[2].Date, 0);
  EXPECT_EQ(saldo[2].EvidenceDate, 0);
  EXPECT_NE(::testing::PrintToString(reports).find("Hotovo."), std::string::npos);
}

TEST_F(DaxoImportTest, ViewsAndSumsOfTheLedger) {
  TMatrix m;
  // Kind 2 keys: plant and centre, OJ2, account, performance, order, ...
  const std::string centre = "01120", oj2 = "000000";
  m.Add(2, centre + oj2 + "501000" + "012" + "00000015" + "0003", {10, 0, 1, 2, 3, 4});
  // The same key again: the two records must be summed into one ledger record per view, not stored
  // side by side.
  m.Add(2, centre + oj2 + "501000" + "012" + "00000015" + "0003", {10, 0, 1, 2, 3, 4});
  m.Add(2, centre + oj2 + "211000", {7, 0, 0, 1, 0, 0});  // a balance-sheet account
  Write(m);
  ASSERT_TRUE(ImportDaxoLedgerFile(path)) << ::testing::PrintToString(warnings);
  const auto ledger = Ledger();
  ASSERT_TRUE(ledger.count({1, "501000"}));
  ASSERT_TRUE(ledger.count({2, "501000"}));
  ASSERT_TRUE(ledger.count({1, "211000"}));
  // The balance-sheet account reaches view 1 only, while the cost account has a record in both.
  EXPECT_FALSE(ledger.count({2, "211000"}));
  const ledger::TLedgerRecord& v1 = ledger.at({1, "501000"});
  // A cost account: the year openings are zeroed in view 1 too.
  EXPECT_DOUBLE_EQ(v1.PSR_MADATI.ToDouble(), 0);
  EXPECT_DOUBLE_EQ(v1.MO_MADATI.ToDouble(), 2);
  EXPECT_DOUBLE_EQ(v1.MO_DAL.ToDouble(), 4);
  // The last two amounts go to this pair: 3 + 3 = 6.
  EXPECT_DOUBLE_EQ(v1.PS_MADATI.ToDouble(), 6);
  // The total adds the month and this opening, 2 + 6 = 8, and on the credit side 4 + 8 = 12. The
  // year opening of 10 + 10 is not in it.
  EXPECT_DOUBLE_EQ(v1.CO_MADATI.ToDouble(), 8);
  EXPECT_DOUBLE_EQ(v1.CO_DAL.ToDouble(), 12);
  const ledger::TLedgerRecord& v2 = ledger.at({2, "501000"});
  EXPECT_NE(common::TrimText(v2.XZAVSTRED.view()).find("1120"), std::string::npos);
  EXPECT_DOUBLE_EQ(v2.MO_MADATI.ToDouble(), 2);
  // A balance-sheet account keeps its year opening, unlike the cost account above.
  EXPECT_DOUBLE_EQ(ledger.at({1, "211000"}).PSR_MADATI.ToDouble(), 7);
  EXPECT_EQ(ledger.size(), 3u);
  EXPECT_TRUE(saldo.empty());
}

TEST_F(DaxoImportTest, AFileThatDoesNotReadLeavesTheLedgerAlone) {
  TMatrix good;
  good.Add(2, "01120000000211000", {7, 0, 0, 0, 0, 0});
  Write(good);
  ASSERT_TRUE(ImportDaxoLedgerFile(path));
  ASSERT_EQ(Ledger().size(), 1u);
  // A short last record, then a key longer than its record.
  std::ofstream(path, std::ios::binary) << good.bytes + "xyz";
  EXPECT_FALSE(ImportDaxoLedgerFile(path));
  TMatrix bad = good;
  // Skips the information record and hits the key's length byte of the first data record. It
  // claims 60 bytes where only 37 are left.
  bad.bytes[92 + 54] = char(60);
  Write(bad);
  EXPECT_FALSE(ImportDaxoLedgerFile(path));
  // Still the record of the first import, after both failures.
  EXPECT_EQ(Ledger().size(), 1u);
  saldo.clear();
  // Only the information record: nothing posted, and done.
  Write(TMatrix());
  // Cleared so that the message of the first, successful import cannot satisfy the check below.
  reports.clear();
  ASSERT_TRUE(ImportDaxoLedgerFile(path));
  // An import replaces the period's ledger, so a file without data records empties it.
  EXPECT_TRUE(Ledger().empty());
  EXPECT_NE(::testing::PrintToString(reports).find("Hotovo."), std::string::npos);
}

TEST_F(DaxoImportTest, TheFolderAndNameComeFromTheExchangeDialog) {
  // The dialog remembers its choices in the unit's DBF_EXIM.INI.
  common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
    EXPECT_EQ(s.keyCaption, "SuAu");
    EXPECT_FALSE(s.isExport);
    EXPECT_EQ(s.fileName, "UA000010.MY3");
    EXPECT_EQ(s.folder, "C:\\DAXO_93\\UC\\MAT\\");
    // Given without a closing backslash, which AskDaxoFile is expected to add.
    s.folder = "C:\\PRENOS";
    s.fileName = "UA000099.MY3";
    return true;
  });
  std::string folder = "C:\\DAXO_93\\UC\\MAT\\", name = "UA000010.MY3";
  ASSERT_TRUE(AskDaxoFile(folder, name));
  EXPECT_EQ(folder, "C:\\PRENOS\\");
  EXPECT_EQ(name, "UA000099.MY3");
  // A dialog that is cancelled makes the question fail.
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return false; });
  EXPECT_FALSE(AskDaxoFile(folder, name));
  exchange::DbfExchangeDialogHook.Reset();
  common::IniProgramDirectoryHook.Reset();
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/DBF_EXIM.INI"));
}

TEST_F(DaxoImportTest, TheCommandIsOffUnlessTheInstallationHasIt) {
  EXPECT_FALSE(DaxoImportAvailable());
  std::string raw;
  // Replaces the fixture's hook, which strips the mark-up this test compares. It refers to a local
  // string and is therefore reset right after the call.
  ReportHook.Set([&](std::string_view t) { raw = t; });
  ImportDaxoLedgerFiles();
  ReportHook.Reset();
  // The notice's mark-up: the sentence in colour 1 with the program's file
  // in colour 4, the thanks in colour 3.
  const std::string notice = "\x01" +
                             std::string(
                                 "Tato služba je dostupná pouze v 16-ti bitové verzi programu "
                                 "Orbanex, soubor "_kam) +
                             "\x04ORB_PM.EXE\x04\x01~~" + std::string("Obraťte se, prosím, na svého dealera."_kam) +
                             "~~\x03" + std::string("Děkujeme"_kam) + "\x03.";
  // Without this a shorter message would make the unsigned difference below wrap, and substr would
  // throw.
  ASSERT_GE(raw.size(), notice.size());
  EXPECT_EQ(raw.substr(raw.size() - notice.size()), notice);
  // Nothing but the boxed title may stand before the notice.
  EXPECT_EQ(raw.substr(0, raw.size() - notice.size()), BoxedLineHook(std::string("Import souborů DAXO"_kam)));
  EXPECT_EQ(DaxoMatrixFileName(), "UA000010.MY3");
}

}  // namespace
}  // namespace orb::closing
