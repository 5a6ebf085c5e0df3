// The bank documents' keys as every reader of the period's bank files builds
// them: the line key with the line number right-aligned in three blanks, the
// header's account-date-number key, the key descriptors, and the engine
// set-up that the modules below the bank open the files with.
#include "records/bank/bank_documents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/kamenicky.h"
#include "recfile/record_file.h"

namespace orb::bank::test {
namespace {

const uint8_t* Bytes(const auto& record) { return reinterpret_cast<const uint8_t*>(&record); }

TEST(BankDocumentKeys, TheLineKeyIsTheDocumentNumberAndTheLineNumberInThreeBlankPaddedColumns) {
  struct TCase {
    std::string_view document;
    int line;
    std::string key;
  };
  for (const TCase& c : {TCase{"7", 5, "     7  5"}, TCase{"7", 12, "     7 12"}, TCase{"     7", 1, "     7  1"},
                         TCase{"123456", 123, "123456123"}}) {
    EXPECT_EQ(BankLineKey(c.document, c.line), c.key) << c.document << " " << c.line;
  }
}

TEST(BankDocumentKeys, TheKeysOfTheStoredRecords) {
  TBankDocumentLine l{};
  l.DOKLADPORADI = BankLineKey("7", 2);
  l.FAKTURA = "  20240001";
  std::string key;
  BuildBankLineKey(key, Bytes(l), 1);
  EXPECT_EQ(key, "     7  2");
  BuildBankLineKey(key, Bytes(l), 2);
  EXPECT_EQ(key, "  20240001");

  TBankDocumentHeader h{};
  h.DOKLAD = "     7";
  h.KODBANKY = "0300";
  h.UCETBANKY = "0000000123456789";
  h.DATZUST = 0x00010203;
  BuildBankHeaderKey(key, Bytes(h), 1);
  EXPECT_EQ(key, "     7");
  BuildBankHeaderKey(key, Bytes(h), 2);
  // The date as four bytes, high byte first with its top bit inverted.
  EXPECT_EQ(key, std::string("03000000000123456789") + std::string("\x80\x01\x02\x03", 4) + "     7");
  EXPECT_EQ(key.size(), 30u);
}

TEST(BankDocumentKeys, TheEngineSetUpOfBothTables) {
  recfile::PRecordFile header = nullptr, lines = nullptr;
  SetupBankDocumentHeaderFile(header, "C:\\DATA\\UHR0324H");
  SetupBankDocumentLineFile(lines, "C:\\DATA\\UHR0324R");
  EXPECT_EQ(header->Description, std::string("Doklady banky - hlavičky"_kam));
  EXPECT_EQ(lines->Description, std::string("Doklady banky - řádky"_kam));
  EXPECT_EQ(header->Name, "C:\\DATA\\UHR0324H");
  EXPECT_EQ(header->RecordLength, 304);
  EXPECT_EQ(lines->RecordLength, 188);
  EXPECT_EQ(header->IndexCount, 2);
  EXPECT_EQ(lines->IndexCount, 2);
  recfile::TKeyDescriptors keys{};
  header->DescribeKeys(keys);
  EXPECT_EQ(keys[1].length, 6);
  EXPECT_EQ(keys[1].duplicates, 0);
  EXPECT_EQ(keys[2].length, 30);
  EXPECT_EQ(keys[2].duplicates, 0);
  lines->DescribeKeys(keys);
  EXPECT_EQ(keys[1].length, 9);
  EXPECT_EQ(keys[1].duplicates, 0);
  EXPECT_EQ(keys[2].length, 10);
  EXPECT_EQ(keys[2].duplicates, 1);
  recfile::DisposeRecordFile(header);
  recfile::DisposeRecordFile(lines);
}

TEST(BankDocumentKeys, ThePostingAmountTurnsTheDebitedSide) {
  TBankDocumentLine l{};
  l.CASTKA = 250.5;
  l.STRANA = 0;
  EXPECT_DOUBLE_EQ(BankLinePostingAmount(l), 250.5);
  l.STRANA = 1;
  EXPECT_DOUBLE_EQ(BankLinePostingAmount(l), -250.5);
  l.CASTKA = 0.0;
  EXPECT_FALSE(std::signbit(BankLinePostingAmount(l)));
}

}  // namespace
}  // namespace orb::bank::test
