// The line record of the trade documents: its keys, the conversion of a
// line stored with an older, shorter length and the set-up of a line file.
#include "records/invoices/document_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "recfile/record_file.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"

namespace orb::invoices::records_test {
namespace {

class TDocumentLineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DocumentLineHooks().RemainingQuantity.Reset();
    DocumentLineHooks().HeaderRate.Reset();
    DocumentLineHooks().Normalize.Reset();
  }
  static TDocumentLine OrderLine() {
    TDocumentLine l{};
    l.CISRADKU = "      1234 7";
    l.SKLAD = "S1";
    l.SKLPOLOZ = "ITEM-42";
    l.ICO = "12345678";
    l.FAKTMNOZ = 4.0;
    l.JEDNCENA = 250.0;
    l.UPRJCENA = 250.0;
    l.KCS = 1000.0;
    l.KCSDANE = 190.0;
    l.HODN_S_DPH = 1190.0;
    return l;
  }
  static std::string Key(const TDocumentLine& l, int k) {
    std::string key;
    BuildDocumentLineKey(key, reinterpret_cast<const uint8_t*>(&l), k);
    return key;
  }
};

TEST_F(TDocumentLineTest, KeysAndTheOpenOrderKey) {
  TDocumentLine l = OrderLine();
  EXPECT_EQ(Key(l, 1), "      1234 7");
  EXPECT_EQ(Key(l, 2), "S1   ITEM-42        ");
  // Nothing left to deliver (the trade documents answer 0 until they keep
  // the delivered quantities): no key-3 entry.
  EXPECT_EQ(Key(l, 3), "");
  double remaining = 2;
  DocumentLineHooks().RemainingQuantity.Set([&](const TDocumentLine&) { return remaining; });
  EXPECT_EQ(Key(l, 3), "12345678ITEM-42        S1   ");
  remaining = 0;  // fully delivered
  EXPECT_EQ(Key(l, 3), "");
  remaining = 1;  // the delivered quantity reduced again
  EXPECT_EQ(Key(l, 3).size(), 28u);
  // No partner: blank, or the zeros a normalised line holds for none.
  for (const char* none : {"        ", "00000000", "       0"}) {
    l.ICO = none;
    EXPECT_EQ(Key(l, 3), "") << none;
  }
  EXPECT_EQ(Key(l, 4), "");
}

TEST_F(TDocumentLineTest, ShorterLineGainsTheOtherCurrencyBlock) {
  TDocumentLine l = OrderLine();
  std::vector<uint8_t> old(449);
  std::memcpy(old.data(), &l, old.size());
  std::string asked;
  DocumentLineHooks().HeaderRate.Set([&](std::string_view number) {
    asked = std::string(number);
    return 25.0;
  });
  TDocumentLine out{};
  uint16_t length = uint16_t(old.size());
  ASSERT_TRUE(ConvertDocumentLineRecord(old.data(), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(length, 517);
  EXPECT_EQ(asked, "      1234");
  EXPECT_NEAR(out.CMJEDNCENA.ToDouble(), 10.0, 1e-6);
  EXPECT_NEAR(out.CMTRZBY.ToDouble(), 40.0, 1e-6);
  EXPECT_NEAR(out.CMDPHRADEK.ToDouble(), 7.6, 1e-6);
  EXPECT_NEAR(out.CMHODN_S_D.ToDouble(), 47.6, 1e-6);
  EXPECT_DOUBLE_EQ(out.KCS.ToDouble(), 1000.0);

  // A document in the accounting currency leaves the block zero.
  DocumentLineHooks().HeaderRate.Set([](std::string_view) { return 0.0; });
  length = uint16_t(old.size());
  out = TDocumentLine{};
  ASSERT_TRUE(ConvertDocumentLineRecord(old.data(), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_TRUE(out.CMJEDNCENA.IsZero());
  EXPECT_TRUE(out.CMTRZBY.IsZero());

  // A full-length line is copied as it is, and a bad line key is refused.
  length = 517;
  DocumentLineHooks().HeaderRate.Set([](std::string_view) { return 25.0; });
  ASSERT_TRUE(
      ConvertDocumentLineRecord(reinterpret_cast<const uint8_t*>(&l), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_TRUE(out.CMTRZBY.IsZero());
  l.CISRADKU = "1234 7";
  length = 517;
  EXPECT_FALSE(
      ConvertDocumentLineRecord(reinterpret_cast<const uint8_t*>(&l), reinterpret_cast<uint8_t*>(&out), length));
}

TEST(TDocumentLineFileTest, FileSetUp) {
  // The file's set-up makes the archive folder: in a program folder of the test's own.
  const shell::test::TTempFolder programFolder;
  shell::SetProgramDirectoryOverride(programFolder.path());
  recfile::PRecordFile f = nullptr;
  InitIssuedInvoiceLineFile(f, "FAKTURYR");
  EXPECT_EQ(f->Name, "FAKTURYR");
  EXPECT_EQ(f->Description, std::string("Řádky vystavených faktur"_kam));
  EXPECT_EQ(f->RecordLength, 517);
  EXPECT_EQ(f->IndexCount, 3);
  recfile::TKeyDescriptors keys{};
  f->DescribeKeys(keys);
  EXPECT_EQ(keys[1].length, 12);
  EXPECT_EQ(keys[1].duplicates, 0);
  EXPECT_EQ(keys[2].length, 21);
  EXPECT_EQ(keys[3].length, 28);
  EXPECT_EQ(f->ConvertRecord, &ConvertDocumentLineRecord);
  recfile::DisposeRecordFile(f);
  shell::SetProgramDirectoryOverride("");
}

}  // namespace
}  // namespace orb::invoices::records_test
