// The two layouts of the VAT return, their keys, the padding of the texts
// and the conversion of records of another length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "records/vat/vat_return.h"

namespace orb::vat::test {
namespace {

// Measures the byte distance from the start of a zeroed record to the cell that Cell() returns for
// n. Going through Cell() tests the accessor together with the record layout, so an inserted or
// resized field ahead of the cells shows up here. Cells are numbered from 1.
template <typename R>
size_t CellOffset(int n) {
  R r{};
  return size_t(reinterpret_cast<const uint8_t*>(&Cell(r, n)) - reinterpret_cast<const uint8_t*>(&r));
}

TEST(VatReturnRecord, CellsStandWhereTheFormsPutThem) {
  // Cells are six bytes wide and packed: cell 1 stands at 728 here and at 718 in the second
  // layout.
  for (int n = 1; n <= kPdphCells; ++n) EXPECT_EQ(CellOffset<TVatReturnPdph>(n), size_t(722 + 6 * n)) << n;
  for (int n = 1; n <= kDph2Cells; ++n) EXPECT_EQ(CellOffset<TVatReturnDph2>(n), size_t(712 + 6 * n)) << n;
  EXPECT_EQ(PdphCellNumber("R360A"), 38);
  EXPECT_EQ(PdphCellNumber("R753C"), 58);
  EXPECT_EQ(Dph2CellNumber("R753C"), 90);
  EXPECT_EQ(Dph2CellNumber("R550B"), 80);
  EXPECT_EQ(Dph2CellNumber("R815C"), 95);
  EXPECT_EQ(Dph2CellNumber("R201A"), 0) << "a first-generation cell";
  // By row and column: the same number for every name, 0 off the table.
  for (int n = 1; n <= kDph2Cells; ++n) {
    // The table counts from 0 and cell numbers from 1. A name such as R753C splits into row 753
    // and column C.
    const std::string name = kDph2CellNames[n - 1];
    EXPECT_EQ(Dph2CellAt(std::stoi(name.substr(1, 3)), name[4]), n) << name;
  }
  EXPECT_EQ(Dph2CellAt(201, 'A'), 0);
  // The column letter is matched by case. The calls below try rows outside the three-digit range.
  EXPECT_EQ(Dph2CellAt(210, 'a'), 0);
  EXPECT_EQ(Dph2CellAt(-1, 'A'), 0);
  EXPECT_EQ(Dph2CellAt(1000, 'A'), 0);
}

// Key 1 is ten digits: four for the year, three for the period, one for the type and two for the
// order, so 2005012214 reads 2005, 012, 2, 14. Period 0 is written as 100, which places the
// summary behind every month.
TEST(VatReturnRecord, KeyOneOrdersTheYearsReturnsWithTheSummaryLast) {
  const struct {
    int year;
    uint8_t period, type, order;
    const char* key;
  } cases[] = {
      {2005, 3, 0, 1, "2005003001"},    // March, regular, first
      {2005, 0, 0, 1, "2005100001"},    // the year's summary return
      {2005, 12, 2, 14, "2005012214"},  // December, additional, order 14
      {2005, 4, 1, 99, "2005004199"},   // the highest order
  };
  for (const auto& c : cases) {
    TVatReturnDph2 r{};
    r.ROK = uint16_t(c.year);
    r.MESIC = c.period;
    r.TYP = c.type;
    r.PORADI = c.order;
    std::string key;
    VatReturnDph2Key(key, reinterpret_cast<const uint8_t*>(&r), 1);
    EXPECT_EQ(key, c.key);
    TVatReturnPdph p{};
    p.ROK = r.ROK;
    p.MESIC = r.MESIC;
    p.TYP = r.TYP;
    p.PORADI = r.PORADI;
    VatReturnPdphKey(key, reinterpret_cast<const uint8_t*>(&p), 1);
    EXPECT_EQ(key, c.key) << "the first generation keys alike";
  }
  // The summary sorts after month 12 and quarter 4 of its year, before the next year.
  EXPECT_LT(VatReturnKey1(2005, 12, 2, 99), VatReturnKey1(2005, 0, 0, 1));
  EXPECT_LT(VatReturnKey1(2005, 4, 0, 1), VatReturnKey1(2005, 0, 0, 1));
  EXPECT_LT(VatReturnKey1(2005, 0, 2, 99), VatReturnKey1(2006, 1, 0, 1));

  recfile::TKeyDescriptors pdph{}, dph2{};
  DescribeVatReturnPdphKeys(pdph);
  DescribeVatReturnDph2Keys(dph2);
  // Descriptors are indexed by key number from 1, and a length of 0 means the key does not exist.
  // Key 1 refuses duplicates, so year, period, type and order together identify a return.
  EXPECT_EQ(pdph[1].length, 10);
  EXPECT_EQ(pdph[1].duplicates, 0);
  EXPECT_EQ(pdph[2].length, 40);
  EXPECT_EQ(pdph[2].duplicates, 1);
  EXPECT_EQ(pdph[3].length, 0) << "two keys in the first generation";
  EXPECT_EQ(dph2[3].length, 8);
  EXPECT_EQ(dph2[3].duplicates, 1);
}

TEST(VatReturnRecord, KeyThreeIsTheProcessingDateAndTimeInOrder) {
  // Strings compare byte by byte from the left, so the day has to come before the seconds: second
  // 86399, the last of day 100, still sorts before second 0 of day 101.
  auto key3 = [](int32_t day, int32_t seconds) {
    TVatReturnDph2 r{};
    r.DAT_ZPRAC = day;
    r.CAS_ZPRAC = seconds;
    std::string key;
    VatReturnDph2Key(key, reinterpret_cast<const uint8_t*>(&r), 3);
    return key;
  };
  EXPECT_EQ(key3(100, 5).size(), 8u);
  EXPECT_LT(key3(100, 86399), key3(101, 0));
  EXPECT_LT(key3(100, 5), key3(100, 6));
}

TEST(VatReturnRecord, NormalisingPadsEveryTextToItsWidthAndLeavesTheRest) {
  TVatReturnDph2 r{};
  r.POZN = "Poznámka"_kam;
  r.DIC = "CZ123";
  r.XPSC = "";
  r.DAT_ZPRAC = 4711;
  Cell(r, 3) = 12.5;
  NormalizeVatReturnDph2(r);
  EXPECT_EQ(r.POZN.size(), 40u);
  // The text is eight bytes in the Kamenický code page, one for each letter, hence 32 blanks up to
  // 40.
  EXPECT_EQ(r.POZN.str(), std::string("Poznámka"_kam) + std::string(32, ' '));
  EXPECT_EQ(r.DIC.str(), "CZ123       ");
  EXPECT_EQ(r.XPSC.str(), "     ");
  // A field that was never assigned is filled to its width too.
  EXPECT_EQ(r.HTELEFON.size(), 12u);
  EXPECT_EQ(int32_t(r.DAT_ZPRAC), 4711);
  EXPECT_DOUBLE_EQ(CellValue(r, 3), 12.5);
  const TVatReturnDph2 once = r;
  NormalizeVatReturnDph2(r);
  // The whole record is compared, so a second pass may not alter a single byte, numbers included.
  EXPECT_EQ(std::memcmp(&once, &r, sizeof r), 0) << "normalising twice changes nothing";
  TVatReturnPdph p{};
  p.ADRESA = "Brno";
  NormalizeVatReturnPdph(p);
  EXPECT_EQ(p.ADRESA.size(), 37u);
}

TEST(VatReturnRecord, AnOlderLengthWidensWithZeroCellsAndADeletedSlotIsLeftAlone) {
  // A stored second-generation record of 1000 bytes with its first cells.
  TVatReturnDph2 full{};
  full.ROK = 2005;
  full.MESIC = 3;
  full.PORADI = 1;
  full.POZN = "stará";
  Cell(full, 1) = 100;  // at 718, inside the old length
  std::vector<uint8_t> old(1000);
  std::memcpy(old.data(), &full, old.size());
  // The 0xAA filling exposes any byte the conversion fails to write; a zeroed buffer would hide
  // it.
  std::vector<uint8_t> out(kVatReturnDph2Length, 0xAA);
  // The length goes in as the stored size and comes back as the current one, so it is set again
  // before each call below.
  uint16_t length = uint16_t(old.size());
  ASSERT_TRUE(ConvertVatReturnDph2(old.data(), out.data(), length));
  EXPECT_EQ(length, kVatReturnDph2Length);
  const auto& r = *reinterpret_cast<const TVatReturnDph2*>(out.data());
  EXPECT_EQ(r.ROK.Get(), 2005);
  EXPECT_DOUBLE_EQ(CellValue(r, 1), 100);
  // Cell 48 starts at 712 + 288 = 1000, so from there on nothing was stored and the cells must
  // read as zero.
  for (int n = 49; n <= kDph2Cells; ++n) EXPECT_EQ(CellValue(r, n), 0) << n;
  EXPECT_EQ(r.POZN.size(), 40u) << "normalised";
  for (size_t i = 1000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "byte " << i << " of the widened record";

  std::vector<uint8_t> deleted(1000, 0);
  deleted[0] = 7;  // the free-chain link of a deleted slot
  length = 1000;
  // A false result tells the caller that the slot holds no record to convert.
  EXPECT_FALSE(ConvertVatReturnDph2(deleted.data(), out.data(), length));
  length = 1094 + 20;
  std::vector<uint8_t> longer(length, 0);
  EXPECT_TRUE(ConvertVatReturnPdph(longer.data(), out.data(), length));
  EXPECT_EQ(length, kVatReturnPdphLength) << "a longer record is cut";
}

TEST(VatReturnRecord, TypeNames) {
  EXPECT_EQ(VatReturnTypeName(0), std::string("řádné"_kam));
  EXPECT_EQ(VatReturnTypeName(1), std::string("opravné"_kam));
  EXPECT_EQ(VatReturnTypeName(2), std::string("dodatečné"_kam));
  // A type outside 0 to 2 yields a question mark.
  EXPECT_EQ(VatReturnTypeName(3), "?");
}

}  // namespace
}  // namespace orb::vat::test
