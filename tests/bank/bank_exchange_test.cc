// The dBASE pair of the bank statements as python3-dbfread reads it (the
// header file raw: its OBDOBI is a numeric column holding "mm-rr"), the
// import of the pair back into empty tables under the same keys, the
// logical columns, the copy of one statement to another station's
// tables, which takes nothing when a line is missing, and the station
// exchange through the diskette: what station 1 sends, station 2 takes in
// under the next free number.
#include "bank/core/bank_exchange.h"

#include <filesystem>

#include "bank/screens/bank_module.h"
#include "bank/screens/bank_station_exchange.h"
#include "base/source_tree.h"
#include "exchange/core/file_utils.h"
#include "recfile/marks.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "recfile/open_close.h"
#include "statement_fixture.h"
#include "exchange/document_exchange_fixture.h"

namespace orb::bank::test {
namespace {

class BankExchangeTest : public TStatementTest {
 protected:
  // The statement has seven lines that add up to its balance: six of 10 and a seventh of 1174.5
  // make 1234.5. The count 7 in the header has to match them, because the copy to another station
  // refuses a statement with a line missing. The period files must be open.
  void AddStatement1234() {
    TBankDocumentHeader h{};
    h.DOKLAD = "1234";
    h.DATZUST = kDate;
    h.PORADOVECI = "7";
    h.KODBANKY = "0100";
    h.UCETBANKY = "19-2000145399";
    h.SUAU = "221000";
    // A foreign currency with a fractional rate sets CIZIMENA and gives the numeric column
    // decimals to keep.
    h.KODMENY = "EUR";
    h.KURZMENY = 25.125;
    h.ZUSTATEK = 1234.5;
    h.KREDIT = 1234.5;
    h.POCETVET = 7;
    NormalizeBankDocumentHeader(h);
    AddTo(GetBankContext().HeaderFile, h);
    for (int n = 1; n <= 7; ++n) {
      TBankDocumentLine l{};
      l.DOKLADPORADI = BankLineKey("1234", n);
      l.VARSYMBOL = "2024001";
      l.FAKTURA = "2024001";
      // Texts are stored in the program's own code page; the dump below reads the exported column
      // as cp852, so the export has to recode it.
      l.TEXTUHR = Utf8ToKamenicky("Úhrada");
      l.SUAU = "311000";
      l.DATUHRADY = kDate;
      l.CASTKA = n == 7 ? 1234.5 - 6 * 10.0 : 10.0;
      // One line out of seven has the flag set, so the logical column holds both values.
      l.TRETIKURZ = n == 7 ? 1 : 0;
      l.TYPDAT = 1;
      NormalizeBankDocumentLine(l);
      AddTo(GetBankContext().LineFile, l);
    }
  }
  // A script that fails is reported with its error output, and what it printed is still returned,
  // so the caller's checks show what is missing.
  std::string Dump(const std::string& file, const char* encoding) {
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
         dir / file, encoding},
        "");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  static std::string Hex(std::string_view text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned, so the shift gives 0 to 15 for bytes above 127 as well and
    // stays within the digits. The letter T, for example, becomes "54".
    for (unsigned char c : text) out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
  }
};

// The pair is exported and checked column by column, then the record files are erased and filled
// from the pair alone. What the last part finds must therefore have passed through the two tables.
TEST_F(BankExchangeTest, ThePairAsDbfreadReadsItAndBackUnderTheSameKeys) {
  AddStatement1234();
  ASSERT_EQ(BankHeaderDbfName(), "UHR0324H.DBF");
  ASSERT_EQ(BankLineDbfName(), "UHR0324R.DBF");
  ExportBankDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);

  const std::string hd = Dump("UHR0324H.DBF", "raw");
  EXPECT_THAT(hd, HasSubstr("F DOKLAD N 6 0\nF OBDOBI N 5 0\nF POCETVET N 5 0\nF ICOZAPOCET N 8 0\nF DATZUST D 8 0\n"));
  // The V that follows the last field starts the next part of the dump, so this also fixes
  // CIZIMENA as the last column.
  EXPECT_THAT(hd, HasSubstr("F KURZMENY N 14 8\nF CISUCETX1 C 6 0\nF CISUCETX2 C 6 0\nF CIZIMENA L 1 0\nV "));
  EXPECT_THAT(hd, HasSubstr("R 0 OBDOBI " + Hex("03-24") + "\n"));
  EXPECT_THAT(hd, HasSubstr("R 0 DOKLAD " + Hex("  1234") + "\n"));
  EXPECT_THAT(hd, HasSubstr("R 0 DATZUST " + Hex("20240314") + "\n"));
  // The column is 14 wide with 8 decimals, which puts three blanks in front of 25.12500000.
  EXPECT_THAT(hd, HasSubstr("R 0 KURZMENY " + Hex("   25.12500000") + "\n"));
  EXPECT_THAT(hd, HasSubstr("R 0 CIZIMENA " + Hex("T") + "\n"));
  // A date that is not set is written as eight blanks and not as zeros.
  EXPECT_THAT(hd, HasSubstr("R 0 DATUZA " + Hex("        ") + "\n"));

  const std::string ld = Dump("UHR0324R.DBF", "cp852");
  // The nine-character key is split into two numeric columns of 6 and 3 digits. The import has to
  // align both again to get "  1234  7" back.
  EXPECT_THAT(ld, HasSubstr("F DOKLAD N 6 0\nF PORADI N 3 0\nF FAKTURA N 10 0\n"));
  EXPECT_THAT(ld, HasSubstr("F KRSUAUZTRA N 6 0\nF TRETIKURZ L 1 0\nF INTDOKLAD N 9 0\nV "));
  for (const char* v : {"R 6 DOKLAD 1234\n", "R 6 PORADI 7\n", "R 6 TRETIKURZ T\n", "R 0 TRETIKURZ F\n",
                        "R 6 CASTKA 1174.5\n", "R 0 DATUHRADY 2024-03-14\n", "R 0 TEXTUHR Úhrada\n"})
    EXPECT_THAT(ld, HasSubstr(v));

  // Into empty tables: the same 9-character key, the short invoice number
  // rebuilt by the normaliser.
  CloseBankDocumentFiles();
  // The record files have to be closed before they are erased. The two DBF files stay in the
  // folder, and the import reads them from there.
  ASSERT_TRUE(recfile::EraseRecordFileSet(shell::GetFileName(kBankHeaderFileCode)));
  ASSERT_TRUE(recfile::EraseRecordFileSet(shell::GetFileName(kBankLineFileCode)));
  ASSERT_TRUE(OpenBankDocumentFilesIn(dir.path()));
  ImportBankDocumentsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const TBankDocumentHeader h = StoredHeader("1234");
  EXPECT_EQ(h.OBDOBI.str(), "03-24");
  EXPECT_TRUE(h.CIZIMENA);
  EXPECT_DOUBLE_EQ(double(h.KURZMENY), 25.125);
  TBankDocumentLine l{};
  ASSERT_TRUE(StoredLine("  1234  7", l));
  EXPECT_TRUE(l.TRETIKURZ);
  EXPECT_DOUBLE_EQ(double(l.CASTKA), 1174.5);
  // "2024001" stands in ten characters as "   2024001"; the last six are "024001", which as a
  // number is 24001.
  EXPECT_EQ(l.FAKTURA6.str(), " 24001");  // characters 5 to 10, right-aligned as a number
  ASSERT_TRUE(StoredLine("  1234  1", l));
  EXPECT_FALSE(l.TRETIKURZ);
}

// The table has just three columns, so the reader also has to manage without the others.
TEST_F(BankExchangeTest, OnlyAnUpperCaseTReadsTrue) {
  exchange::TDbfFile dbf(dir / "L.DBF");
  dbf.DbfAddField("DOKLAD", 'N', 6, 0);
  dbf.DbfAddField("PORADI", 'N', 3, 0);
  dbf.DbfAddField("TRETIKURZ", 'L', 1, 0);
  dbf.DbfCreate();
  for (const char* text : {"T", "t", "Y", "F", " "}) {
    dbf.DbfSetFieldText("DOKLAD", "1");
    dbf.DbfSetFieldText("PORADI", "2");
    dbf.DbfSetFieldText("TRETIKURZ", text);
    // The record is fresh in each pass, so a flag set by "T" cannot remain for "t".
    TBankDocumentLine l{};
    ReadBankLineDbf(dbf, l);
    EXPECT_EQ(l.TRETIKURZ != 0, std::string(text) == "T") << text;
    EXPECT_EQ(l.DOKLADPORADI.str(), "     1  2");
  }
  dbf.DbfClose();
}

TEST_F(BankExchangeTest, AStatementWithAMissingLineIsNotCopiedToTheOtherStation) {
  AddStatement1234();
  recfile::PRecordFile otherHeaders = nullptr, otherLines = nullptr;
  InitBankDocumentHeaderFile(otherHeaders, dir / "OTHERH");
  InitBankDocumentLineFile(otherLines, dir / "OTHERR");
  ASSERT_TRUE(recfile::OpenRecordFile(otherHeaders));
  ASSERT_TRUE(recfile::OpenRecordFile(otherLines));
  TBankDocumentHeader h = StoredHeader("1234");
  int32_t record = 0;
  // The record number is needed besides the contents, because a successful copy stamps the export
  // date into this station's own header.
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), record));

  TBankDocumentLine gone{};
  // The line is read in full before it is deleted, so that the same record can be added again
  // below.
  ASSERT_TRUE(StoredLine("  1234  3", gone));
  int32_t goneRecord = 0;
  ASSERT_TRUE(
      recfile::ReadRecordByMainKeyRef(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone), goneRecord));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone), goneRecord));
  // The call gets a copy, and the second attempt starts from the header as it was read.
  TBankDocumentHeader copy = h;
  EXPECT_FALSE(AppendBankDocumentToExchange(copy, record, otherHeaders, otherLines));
  EXPECT_EQ(recfile::FileSizeInRecords(otherHeaders), 1);  // the information slot only
  EXPECT_EQ(recfile::FileSizeInRecords(otherLines), 1);
  EXPECT_EQ(StoredHeader("1234").DATUMEXPOR.Get(), 0);

  ASSERT_TRUE(recfile::AddRecordWithKeys(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone)));
  copy = h;
  EXPECT_TRUE(AppendBankDocumentToExchange(copy, record, otherHeaders, otherLines));
  EXPECT_EQ(recfile::FileSizeInRecords(otherHeaders), 2);
  // Seven lines and the information slot make eight records.
  EXPECT_EQ(recfile::FileSizeInRecords(otherLines), 8);
  EXPECT_EQ(StoredHeader("1234").DATUMEXPOR.Get(), common::WorkingDate());
  BankModuleMode() = 2;
  EXPECT_FALSE(BankDocumentExportFilter(StoredHeader("1234")));  // "+" in mode 2 passes it by
  // The mode is shared state, so it is set back to 1 before the test ends.
  BankModuleMode() = 1;
  // These two files belong to the test and not to the bank context: it closes them first and then
  // releases their descriptors.
  recfile::CloseRecordFile(otherHeaders);
  recfile::CloseRecordFile(otherLines);
  recfile::DisposeRecordFile(otherHeaders);
  recfile::DisposeRecordFile(otherLines);
}

// Station 1 sends the marked statements; station 2 of the same unit takes
// them in under the next free numbers. A statement with a missing line
// stops the export, and no statement keeps an export stamp of it.
TEST_F(BankExchangeTest, StationTwoImportsWhatStationOneExported) {
  const std::filesystem::path transfer = std::filesystem::path(dir.path()) / "disketa";
  exchange::test::UseExchangeDiskette(transfer);
  // The import asks before it goes on. The hook records the question and answers yes; the recorded
  // text is checked after the import.
  WarningQuestionHook.Set([this](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return true;
  });
  AddStatement1234();
  recfile::TRecordFile* headers = GetBankContext().HeaderFile;
  // The number and the suffix are set together, since they describe the same station: 2 goes with
  // "02".
  auto station = [](uint8_t n) {
    shell::StartOptions().StationNumber = n;
    shell::StartOptions().StationSuffix = "0" + std::to_string(n);
  };
  station(1);
  TBankDocumentLine gone{};
  ASSERT_TRUE(StoredLine("  1234  3", gone));
  int32_t goneRecord = 0;
  ASSERT_TRUE(
      recfile::ReadRecordByMainKeyRef(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone), goneRecord));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone), goneRecord));
  // Record 1 is the only statement in the file. The mark is set once and has to survive the
  // refused export, because the second export relies on it.
  recfile::ToggleRecordMark(headers, 1, recfile::SelectionState.Selection);
  ExportBankDocumentsToStation();
  EXPECT_FALSE(std::filesystem::exists(transfer / "UHR0324H.IDF"));
  EXPECT_EQ(StoredHeader("1234").DATUMEXPOR.Get(), 0);

  ASSERT_TRUE(recfile::AddRecordWithKeys(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&gone)));
  ExportBankDocumentsToStation();
  ASSERT_TRUE(std::filesystem::exists(transfer / "UHR0324H.IDF")) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(StoredHeader("1234").DATUMEXPOR.Get(), common::WorkingDate());
  // The marks live in shared selection state, so they are cleared before the same process acts as
  // station 2.
  recfile::ResetSelection(recfile::SelectionState.Selection, headers);

  station(2);
  ImportBankDocuments();
  // Back into the folder it came from: the user was warned and went on.
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions.back().find("odkud pocházejí"), std::string::npos);
  // Both stations share one set of files here, so 1234 is taken and the import gives the statement
  // 1235. Its lines have to follow under the new number, as the key "  1235  7" shows.
  const TBankDocumentHeader imported = StoredHeader("1235");
  EXPECT_EQ(imported.POCETVET.Get(), 7);
  EXPECT_EQ(imported.UCETBANKY.str(), StoredHeader("1234").UCETBANKY.str());
  TBankDocumentLine last{};
  ASSERT_TRUE(StoredLine("  1235  7", last));
  EXPECT_DOUBLE_EQ(double(last.CASTKA), 1234.5 - 60.0);
  EXPECT_EQ(last.TRETIKURZ, 1);
  // The station options and the folder hook are shared by the process and would otherwise reach
  // the tests that follow.
  station(0);
  exchange::TransferDriveFolderHook.Reset();
}

}  // namespace
}  // namespace orb::bank::test
