// Merging monthly document files into yearly ones: the accounting documents
// renumbered in the order of months with their lines following, a missing
// line reported, and the bank statements merged with their lines, a
// statement number met twice reported as a duplicate.
#include "closing/core/data_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/kamenicky.h"
#include "base/hooks.h"
#include "base/progress.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/link_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/bank/bank_document_files.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::closing {
namespace {

using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;

// Fixture that plays both ends of a merge. The write helpers create a month's header and line
// files under that month's period, the test runs the merge, and the read helpers open the yearly
// files and turn them into maps for comparison. The helpers return void because the ASSERT macros
// can only be used in such functions.
class DataMergeTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    // Supplies the year 24 the merge works on. May itself has no files in these tests, so finding
    // this period again afterwards shows that the walk over the months put it back.
    SetPeriod("05-24");
  }
  struct TDoc {
    std::string number, internal;
    int lines, present;  // lines named, lines stored
  };
  // The month's header and line files of the codes, in the accounting layout.
  void WriteMonth(int month, uint8_t headerCode, uint8_t lineCode, const std::vector<TDoc>& docs) {
    // Adding 100 and cutting the first digit pads the month: 3 gives "103", then "03", then
    // "03-24". The scope must stand while the file names are asked for below.
    shell::TPeriodScope scope(std::to_string(100 + month).substr(1) + "-24");
    recfile::PRecordFile h = nullptr, l = nullptr;
    ledger::SetupDocumentHeaderFile(h, shell::GetFileName(headerCode));
    ledger::SetupDocumentLineFile(l, shell::GetFileName(lineCode));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
    for (const TDoc& d : docs) {
      TAccountingDocumentHeader r{};
      r.DOKLAD = common::RightAlignNumber(d.number, 6);
      // The internal number, not the document number, leads the line keys, so a merge that changes
      // it has to change the keys of the lines as well.
      r.CISLOVETY = common::RightAlignNumber(d.internal, 6);
      r.POCETRADKU = uint8_t(d.lines);
      // A period no month has, so the "01-24" found in the yearly file can only have been put
      // there by the merge.
      r.UCETOBDOBI = "00-00";
      ASSERT_TRUE(recfile::AddRecordWithKeys(h, ledger::Bytes(r)));
      for (int j = 1; j <= d.present; ++j) {
        TAccountingDocumentLine line{};
        // January and March both use internal number 5, so their lines carry equal keys and would
        // clash in one yearly file without renumbering.
        line.RADEKCISLO = ledger::DocumentLineKey(r.CISLOVETY.view(), j);
        // The text names the document number, which the merge keeps, so a line can be traced to
        // its document after its key has changed.
        line.TEXTRADKU = d.number + "/" + std::to_string(j);
        ASSERT_TRUE(recfile::AddRecordWithKeys(l, ledger::Bytes(line)));
      }
    }
    recfile::CloseRecordFile(h);
    recfile::CloseRecordFile(l);
    recfile::DisposeRecordFile(h);
    recfile::DisposeRecordFile(l);
  }
  // The yearly files of the codes: headers (number -> internal number and
  // period) and line texts by line key.
  void ReadYear(uint8_t headerCode, uint8_t lineCode, std::map<std::string, std::pair<std::string, std::string>>& heads,
                std::map<std::string, std::string>& lines) {
    // The mode makes GetFileName answer with the yearly names. It is needed only until both names
    // are taken and is switched off before the files are opened.
    shell::Naming().TaxRecordsMode = true;
    recfile::PRecordFile h = nullptr, l = nullptr;
    ledger::SetupDocumentHeaderFile(h, shell::GetFileName(headerCode));
    ledger::SetupDocumentLineFile(l, shell::GetFileName(lineCode));
    shell::Naming().TaxRecordsMode = false;
    ASSERT_TRUE(recfile::OpenRecordFile(h));
    ASSERT_TRUE(recfile::OpenRecordFile(l));
    // Data records start at 1 and the file size counts record 0 too, so three documents give a
    // size of 4 and n runs from 1 to 3.
    for (int32_t n = 1; n < recfile::FileSizeInRecords(h); ++n) {
      TAccountingDocumentHeader r;
      // Records with the pointer set are passed over but still counted by n. The record number is
      // part of the map key because document 10 occurs twice in the year and one entry would
      // overwrite the other.
      if (recfile::ReadRecordAt(h, ledger::Bytes(r), n) && !recfile::IsPointerSet(&r))
        heads[common::TrimText(r.DOKLAD.view()) + "#" + std::to_string(n)] = {common::TrimText(r.CISLOVETY.view()),
                                                                              r.UCETOBDOBI.str()};
    }
    for (int32_t n = 1; n < recfile::FileSizeInRecords(l); ++n) {
      TAccountingDocumentLine r;
      // The line key stays untrimmed so that it equals what DocumentLineKey returns. Equal keys
      // would fall into one entry, so the size of the map also shows that the keys are distinct.
      if (recfile::ReadRecordAt(l, ledger::Bytes(r), n) && !recfile::IsPointerSet(&r))
        lines[r.RADEKCISLO.str()] = common::TrimText(r.TEXTRADKU.view());
    }
    recfile::CloseRecordFile(h);
    recfile::CloseRecordFile(l);
    recfile::DisposeRecordFile(h);
    recfile::DisposeRecordFile(l);
  }
  // The month's statement files: each statement with its lines (the text
  // of a line: number/line).
  void WriteBankMonth(int month, const std::vector<std::pair<std::string, int>>& statements) {
    shell::TPeriodScope scope(std::to_string(100 + month).substr(1) + "-24");
    recfile::PRecordFile h = nullptr, l = nullptr;
    bank::SetupBankDocumentHeaderTable(h, shell::GetFileName(bank::kBankHeaderFileCode));
    bank::SetupBankDocumentLineTable(l, shell::GetFileName(bank::kBankLineFileCode));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
    for (const auto& [number, lineCount] : statements) {
      bank::TBankDocumentHeader r{};
      r.DOKLAD = common::RightAlignNumber(number, 6);
      r.POCETVET = uint16_t(lineCount);
      r.OBDOBI = "00-00";
      ASSERT_TRUE(recfile::AddRecordWithKeys(h, reinterpret_cast<uint8_t*>(&r)));
      // Every line the header counts is stored, so the bank tests meet no missing line.
      for (int j = 1; j <= lineCount; ++j) {
        bank::TBankDocumentLine line{};
        // A statement's lines hang on its own number, with no internal number between. The same
        // statement in two months therefore brings the same line keys.
        line.DOKLADPORADI = bank::BankLineKey(r.DOKLAD.view(), j);
        // The month at the end tells apart lines with equal keys: "7/1/2" came from February,
        // "7/1/4" from April.
        line.TEXTUHR = number + "/" + std::to_string(j) + "/" + std::to_string(month);
        ASSERT_TRUE(recfile::AddRecordWithKeys(l, reinterpret_cast<uint8_t*>(&line)));
      }
    }
    recfile::CloseRecordFile(h);
    recfile::CloseRecordFile(l);
    recfile::DisposeRecordFile(h);
    recfile::DisposeRecordFile(l);
  }
  // The yearly statement files: headers (number#record -> period) and line
  // texts by line key.
  void ReadBankYear(std::map<std::string, std::string>& heads, std::map<std::string, std::string>& lines) {
    // As for the documents, the mode covers only the two name lookups.
    shell::Naming().TaxRecordsMode = true;
    recfile::PRecordFile h = nullptr, l = nullptr;
    bank::SetupBankDocumentHeaderTable(h, shell::GetFileName(bank::kBankHeaderFileCode));
    bank::SetupBankDocumentLineTable(l, shell::GetFileName(bank::kBankLineFileCode));
    shell::Naming().TaxRecordsMode = false;
    ASSERT_TRUE(recfile::OpenRecordFile(h));
    ASSERT_TRUE(recfile::OpenRecordFile(l));
    for (int32_t n = 1; n < recfile::FileSizeInRecords(h); ++n) {
      bank::TBankDocumentHeader r;
      if (recfile::ReadRecordAt(h, reinterpret_cast<uint8_t*>(&r), n) && !recfile::IsPointerSet(&r))
        heads[common::TrimText(r.DOKLAD.view()) + "#" + std::to_string(n)] = r.OBDOBI.str();
    }
    for (int32_t n = 1; n < recfile::FileSizeInRecords(l); ++n) {
      bank::TBankDocumentLine r;
      if (recfile::ReadRecordAt(l, reinterpret_cast<uint8_t*>(&r), n) && !recfile::IsPointerSet(&r))
        lines[r.DOKLADPORADI.str()] = common::TrimText(r.TEXTUHR.view());
    }
    recfile::CloseRecordFile(h);
    recfile::CloseRecordFile(l);
    recfile::DisposeRecordFile(h);
    recfile::DisposeRecordFile(l);
  }
  // As a member it exists before SetUp runs and outlasts TearDown.
  ui::testing::THeadlessScreen screen;
};

TEST_F(DataMergeTest, AccountingDocumentsAreRenumberedWithTheirLines) {
  // February is left without files, to show that the walk passes over a gap between months.
  WriteMonth(1, 65, 66, {{"10", "5", 2, 2}, {"11", "9", 1, 1}});
  WriteMonth(3, 65, 66, {{"10", "5", 3, 2}});  // the same numbers in another month, one line missing
  std::string protocol;
  TMergeContext c;
  c.Protocol = &protocol;
  std::vector<std::string> progressLines;
  {
    THookScope shown(progress::Hooks().SetLine, [&](int line, std::string_view t) {
      if (line == 2) progressLines.emplace_back(t);
    });
    MergeMonthlyIntoYear(c, tsPokladna);
  }
  // The month's walk names the header file by its description.
  recfile::PRecordFile described = nullptr;
  // Set up only to read its Description. It is never opened, hence disposed without a close.
  ledger::SetupDocumentHeaderFile(described, "X");
  // Only the two months with files reach the progress line, while the protocol below lists
  // December as well.
  EXPECT_EQ(progressLines,
            (std::vector<std::string>{described->Description + " : 01-24", described->Description + " : 03-24"}));
  recfile::DisposeRecordFile(described);
  // The protocol is in the Kamenický encoding and must be converted before it can be compared with
  // the UTF-8 literals.
  const std::string text = KamenickyToUtf8(protocol);
  EXPECT_NE(text.find("Pokladna, doklady : 01-2024\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Pokladna, doklady : 12-2024\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[!] Doklad 10 : chybí řádek [3] [!]"), std::string::npos) << text;
  // Two documents of January and one of March: the one with a missing line is loaded all the same.
  EXPECT_EQ(c.Loaded, 3);
  std::map<std::string, std::pair<std::string, std::string>> heads;
  std::map<std::string, std::string> lines;
  ReadYear(65, 66, heads, lines);
  // The size is asserted before the lookups, since operator[] adds an empty entry for a key that
  // is not there.
  ASSERT_EQ(heads.size(), 3u);
  // Internal numbers 5, 9 and 5 become 1, 2 and 3 across the months, while the document numbers
  // stay.
  EXPECT_EQ(heads["10#1"], std::make_pair(std::string("1"), std::string("01-24")));
  EXPECT_EQ(heads["11#2"], std::make_pair(std::string("2"), std::string("01-24")));
  EXPECT_EQ(heads["10#3"], std::make_pair(std::string("3"), std::string("03-24")));
  // Two lines and one from January, two from March; the missing third line leaves no record.
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[ledger::DocumentLineKey("1", 2)], "10/2");
  EXPECT_EQ(lines[ledger::DocumentLineKey("2", 1)], "11/1");
  EXPECT_EQ(lines[ledger::DocumentLineKey("3", 1)], "10/1");
  // No work files are left, and the month files are as they were.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("_N"), std::string::npos) << e.path();
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "05-24");
  EXPECT_FALSE(shell::Naming().TaxRecordsMode);
}

TEST_F(DataMergeTest, BankDocumentMetTwiceIsReportedAsDuplicate) {
  WriteBankMonth(2, {{"7", 1}});
  WriteBankMonth(4, {{"7", 1}, {"8", 2}});
  std::string protocol;
  MergeYearDataFiles(protocol);
  const std::string text = KamenickyToUtf8(protocol);
  // rfind from position 0 can match only at the start, so the title has to be the first text of
  // the protocol.
  EXPECT_EQ(text.rfind("Sloučení datových souborů - rok [2024]:\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("[!] Duplicitní doklad : 7[!]"), std::string::npos) << text;
  std::map<std::string, std::string> heads, lines;
  ReadBankYear(heads, lines);
  // Three headers were written and two remain. Statement 8 is record 2, so the refused statement
  // took no record in between.
  EXPECT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads["7#1"], "02-24");
  EXPECT_EQ(heads["8#2"], "04-24");
  // The statement met first keeps its lines; the lines keep their keys.
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[bank::BankLineKey("7", 1)], "7/1/2");
  EXPECT_EQ(lines[bank::BankLineKey("8", 2)], "8/2/4");
}

TEST_F(DataMergeTest, BankStatementsAreMergedMonthByMonth) {
  // The statements are the bank's own files: every month is listed, a month
  // without files gives nothing.
  WriteBankMonth(3, {{"12", 1}});
  std::string protocol;
  TMergeContext c;
  c.Protocol = &protocol;
  MergeMonthlyIntoYear(c, tsBanka);
  const std::string text = KamenickyToUtf8(protocol);
  EXPECT_NE(text.find("Banka : 01-2024\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Banka : 12-2024\r\n"), std::string::npos) << text;
  // Eleven of the twelve months have no files, and none of them may produce an error line.
  EXPECT_EQ(text.find("[!] BANKA"), std::string::npos) << text;
  EXPECT_EQ(c.Loaded, 1);
  std::map<std::string, std::string> heads, lines;
  ReadBankYear(heads, lines);
  EXPECT_EQ(heads["12#1"], "03-24");
  EXPECT_EQ(lines[bank::BankLineKey("12", 1)], "12/1/3");
}

}  // namespace
}  // namespace orb::closing
