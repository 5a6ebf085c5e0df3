// The movement documents as they are stored: the entries a header and a
// line have in their keys, the stored form and the conversion of records
// of an older length.
#include "records/stock/movement_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recfile/key_encoders.h"
#include "records/shell/install_record.h"
#include "recfile/record_file.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"

namespace orb::stock::test {
namespace {

// Checks movement headers and lines as plain records in memory: they are zeroed, given a few
// fields, normalised, and then passed to the key builders or the converters. The key helpers
// return an entry as text, where an empty text means that the record has no entry in that key. The
// fixture applies an item-number mask first, because normalising a line pads its item number by
// that mask. The last test stands apart from the fixture and looks at the names given to the table
// objects.
std::string HeaderKey(const TStockMovementHeader& h, int n) {
  std::string k;
  BuildMovementHeaderKey(k, reinterpret_cast<const uint8_t*>(&h), n);
  return k;
}
std::string LineKey(const TStockMovementLine& l, int n) {
  std::string k;
  BuildMovementLineKey(k, reinterpret_cast<const uint8_t*>(&l), n);
  return k;
}
// The numbers come out in ascending order, so the result can be compared directly with a written
// list.
std::vector<int> KeysOf(const TStockMovementHeader& h) {
  std::vector<int> keys;
  for (int k = 1; k <= kMovementHeaderKeyCount; ++k)
    if (!HeaderKey(h, k).empty()) keys.push_back(k);
  return keys;
}

// The short texts are padded by the normalising, for example document "17" to "    17"; keys built
// before that step would not have their fixed widths.
TStockMovementHeader Header(uint8_t type, uint8_t origin, std::string_view invoice) {
  TStockMovementHeader h{};
  h.OBDOBI = "03-24";
  h.DOKLAD = "17";
  h.CISDRPOH = "50";
  h.TYPPOHYBU = type;
  h.TYP_EXTDOK = origin;
  h.FAKTURA = invoice;
  NormalizeMovementHeader(h);
  return h;
}

class MovementRecordsTest : public ::testing::Test {
 protected:
  // Fifteen nines give item numbers of 15 characters, and filling on the right turns "123" into
  // "123000000000000". The fields take effect through ApplyStockItemNumberMask, so it must come
  // after them.
  void SetUp() override {
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(15, '9');
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = '0';
    ApplyStockItemNumberMask(r);
  }
};

TEST_F(MovementRecordsTest, TheKeysAHeaderHasEntriesIn) {
  // The movement type picks one of keys 2, 3 and 4: type 1 gives 2, type 2 gives 3, type 3 gives
  // 4, and type 4 gives none. Key 8 needs a non-zero invoice together with origin 1 or 7; origin 5
  // with invoice 2040, or origin 1 with invoice 0, leaves it out.
  struct TCase {
    const char* what;
    TStockMovementHeader header;
    std::vector<int> keys;
  } cases[] = {
      {"receipt of an invoice", Header(1, 1, "2040"), {1, 2, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"issue", Header(2, 0, "2040"), {1, 3, 5, 6, 7, 9, 10, 11, 12}},
      {"value change", Header(3, 0, ""), {1, 4, 5, 6, 7, 9, 10, 11, 12}},
      {"no change of state", Header(4, 0, ""), {1, 5, 6, 7, 9, 10, 11, 12}},
      {"imported transfer with an invoice", Header(2, 5, "2040"), {1, 3, 5, 6, 7, 9, 10, 11, 12}},
      {"invoice origin, invoice 0", Header(2, 1, "0"), {1, 3, 5, 6, 7, 9, 10, 11, 12}},
      {"DBF origin", Header(2, 7, "99"), {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.header), c.keys) << c.what;
  TStockMovementHeader processed = Header(1, 1, "2040");
  // Key 9 lists documents still to be processed, so setting the flag removes the entry.
  processed.ZPRACOVANO = 1;
  EXPECT_TRUE(HeaderKey(processed, 9).empty());
  EXPECT_EQ(HeaderKey(Header(1, 1, "2040"), 9), "!    17");
  // The invoice number is padded to ten characters and followed by the origin as one raw byte.
  EXPECT_EQ(HeaderKey(Header(1, 1, "2040"), 8), "      2040\x01");
  EXPECT_EQ(HeaderKey(Header(1, 1, "2040"), 1), "    17");
  recfile::TKeyDescriptors d{};
  DescribeMovementHeaderKeys(d);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(d[size_t(k)].duplicates, 0) << k;
  EXPECT_EQ(d[11].length, 21);
  // Length 0 marks a key that is not in use; the header's keys end at 12.
  EXPECT_EQ(d[13].length, 0);
}

TEST_F(MovementRecordsTest, TheKeysALineHasEntriesIn) {
  TStockMovementLine l{};
  // Eight characters: the document number padded to six, then the line number padded to two.
  l.CISVETY = "    17 1";
  l.SKLAD = "1";
  l.SKLPOL = "123";
  NormalizeMovementLine(l);
  EXPECT_EQ(LineKey(l, 1), "    17 1");
  EXPECT_TRUE(LineKey(l, 2).empty());  // never applied
  EXPECT_EQ(LineKey(l, 5), "!    17 1");
  EXPECT_TRUE(LineKey(l, 3).empty());
  EXPECT_TRUE(LineKey(l, 4).empty());
  EXPECT_TRUE(LineKey(l, 6).empty());  // IČ "00000000"
  l.PORADIAKT = 3;
  // Store (5 characters), item number (15) and the encoded sequence number (4 bytes) add up to the
  // 24 bytes that the descriptor of key 2 gives below.
  EXPECT_EQ(LineKey(l, 2), "    1123000000000000" + recfile::LongKey(3));
  l.ZPRACOVANO = 1;
  EXPECT_TRUE(LineKey(l, 5).empty());
  l.TYP_EXTDOK = 1;
  l.RAD_EXTDOK = "      2040 3";
  NormalizeMovementLine(l);
  EXPECT_EQ(LineKey(l, 3), "\x01      2040 3");
  // An origin of 5 has no entry in key 3 although the reference text is still filled.
  l.TYP_EXTDOK = 5;
  EXPECT_TRUE(LineKey(l, 3).empty());
  recfile::TKeyDescriptors d{};
  DescribeMovementLineKeys(d);
  EXPECT_EQ(d[2].length, 24);
  EXPECT_EQ(d[6].duplicates, 1);
  EXPECT_EQ(d[7].duplicates, 1);
  EXPECT_EQ(d[1].duplicates + d[2].duplicates + d[3].duplicates + d[5].duplicates, 0);
}

TEST_F(MovementRecordsTest, TheStoredFormIsReachedOnceAndKept) {
  TStockMovementHeader h{};
  // An empty recording date takes over the movement date, and an empty FAKTURA is filled from the
  // shorter FAKTURA6.
  h.DATPOHYB = 5000;
  h.FAKTURA6 = "123";
  NormalizeMovementHeader(h);
  EXPECT_EQ(h.DOKLAD.str(), "     0");
  EXPECT_EQ(h.FAKTURA.str(), "       123");
  EXPECT_EQ(h.FAKTURA6.str(), "   123");
  EXPECT_EQ(int32_t{h.DATPORIZ}, 5000);
  EXPECT_EQ(h.OBDOBI.str(), "     ");
  TStockMovementHeader again = h;
  NormalizeMovementHeader(again);
  // The whole record is compared, including bytes behind the current length of each string, so a
  // second normalising must not disturb even those.
  EXPECT_EQ(std::memcmp(&h, &again, sizeof h), 0);
  // With both fields filled the longer one wins: FAKTURA6 gets the last six characters of 9876543.
  h.FAKTURA = "9876543";
  NormalizeMovementHeader(h);
  EXPECT_EQ(h.FAKTURA6.str(), "876543");

  TStockMovementLine l{};
  l.SKLPOL = "77";
  // The older 8-character reference is widened to 12 by four blanks in front, so its last two
  // characters keep their place at the end.
  l.RAD_EXTDOK8 = "  20403 ";
  NormalizeMovementLine(l);
  EXPECT_EQ(l.DOKLAD.str(), "     0");
  EXPECT_EQ(l.SKLAD.str(), "    0");
  EXPECT_EQ(l.SKLPOL.str(), "770000000000000");
  EXPECT_TRUE(l.NSKLPOL.empty());
  EXPECT_EQ(l.EAN13.str(), "0000000000000");
  EXPECT_EQ(l.ICO.str(), "00000000");
  EXPECT_EQ(l.RAD_EXTDOK.str(), "      20403 ");
  TStockMovementLine line2 = l;
  NormalizeMovementLine(line2);
  EXPECT_EQ(std::memcmp(&l, &line2, sizeof l), 0);
}

TEST_F(MovementRecordsTest, RecordsOfAnOlderLength) {
  // A 200-byte line whose station is its last byte.
  uint8_t old[200] = {};
  // The line type is laid over a buffer shorter than itself just to reach fields by name; a field
  // beyond byte 199 must not be touched through it.
  TStockMovementLine& shape = *reinterpret_cast<TStockMovementLine*>(old);
  // A length byte of 8 followed by the eight characters, as the string is stored at offset 4.
  std::memcpy(old + 4, "\x08    17 1", 9);
  shape.MNOZS = 4.0;
  old[199] = 7;
  uint8_t converted[kMovementLineLength];
  // The length goes in as that of the old record and comes back as that of the converted one.
  uint16_t length = 200;
  ASSERT_TRUE(ConvertMovementLine(old, converted, length));
  EXPECT_EQ(length, kMovementLineLength);
  const TStockMovementLine& l = MovementLineOf(converted);
  EXPECT_EQ(l.STANICE, 7);
  // The station has moved to its field in the longer record, so its old place must not keep the 7.
  EXPECT_EQ(converted[199], 0);
  EXPECT_EQ(double(l.MNOZS), 4.0);
  EXPECT_EQ(l.CISVETY.str(), "    17 1");
  // A line whose CISVETY is not 8 long, and a deleted one, are dropped.
  old[4] = 6;
  // The successful call changed the length to the new one, so it is set back to describe the old
  // record.
  length = 200;
  EXPECT_FALSE(ConvertMovementLine(old, converted, length));
  old[4] = 8;
  // A non-zero value in the leading bytes marks a deleted record; the string length is valid again
  // here, so this alone causes the refusal.
  old[0] = 1;
  EXPECT_FALSE(ConvertMovementLine(old, converted, length));

  uint8_t oldHeader[100] = {};
  oldHeader[99] = 4;  // OLDSTANICE
  uint8_t header[kMovementHeaderLength];
  length = 100;
  ASSERT_TRUE(ConvertMovementHeader(oldHeader, header, length));
  EXPECT_EQ(MovementHeaderOf(header).STANICE, 4);
  EXPECT_EQ(MovementHeaderOf(header).OLDSTANICE, 0);
  EXPECT_EQ(MovementHeaderOf(header).DOKLAD.str(), "     0");
  oldHeader[0] = 1;
  EXPECT_FALSE(ConvertMovementHeader(oldHeader, header, length));
}

TEST_F(MovementRecordsTest, TheDocumentOrigins) {
  EXPECT_EQ(MovementOriginCode(1), "FAKT");
  EXPECT_EQ(MovementOriginLetter(0), '\xFA');
  EXPECT_EQ(MovementOriginLetter(7), 'B');
  EXPECT_EQ(MovementOriginCode(12), "ZASO");
  // Origin 12 has a code but no letter of its own, so it shares the mark of origin 0, and its text
  // is empty.
  EXPECT_EQ(MovementOriginLetter(12), '\xFA');
  EXPECT_TRUE(MovementOriginText(12).empty());
}

}  // namespace
}  // namespace orb::stock::test

namespace orb::stock::test {
namespace {

// A unit's folder may be as long as the start-up accepts: the tables of one
// folder keep their whole names, so two tables never meet in one file.
TEST(StockTableNamesTest, TablesOfALongFolderKeepTheirWholeDistinctNames) {
  // The folder is 165 characters long and the table names differ in their last character. A name
  // cut short would therefore make all three equal.
  const std::string folder = "/srv/" + std::string(150, 'u') + "/DATA0324/";
  recfile::PRecordFile headers = nullptr, lines = nullptr, items = nullptr;
  InitMovementHeaderFile(headers, folder + "SKLADH");
  InitMovementLineFile(lines, folder + "SKLADR");
  InitStockItemFile(items, folder + "SKLADK");
  EXPECT_EQ(headers->Name, folder + "SKLADH");
  EXPECT_EQ(lines->Name, folder + "SKLADR");
  EXPECT_EQ(items->Name, folder + "SKLADK");
  // The Init calls allocated these objects, and they are released here without any table having
  // been opened.
  recfile::DisposeRecordFile(headers);
  recfile::DisposeRecordFile(lines);
  recfile::DisposeRecordFile(items);
}

}  // namespace
}  // namespace orb::stock::test
