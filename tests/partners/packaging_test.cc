// Packaging: the stored record and its key in the order of package sizes,
// the packages of a document line loaded from the index (at most 25), the
// split of a quantity and the summary text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "partners/screens/packaging.h"
#include "records/partners/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners_fixture.h"
#include "platform/keys.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::partners::test {
namespace {

class PackagingTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    ClosePackagingFiles();
    ResetPriceListHooks();
    shell::InstallationRecord().XLenSklPol = 15;
    OpenPackagingFiles();
  }
  void TearDown() override {
    ClosePackagingFiles();
    ClosePriceListFile();
    ResetPriceListHooks();
    TPartnersTest::TearDown();
  }
  void Add(std::string_view item, double perPackage, std::string_view name, std::string_view store = "",
           std::string_view stock = "") {
    TPackagingRecord r{};
    r.CisCenik = item;
    r.Mnozstvi = perPackage;
    r.NazObalu = name;
    r.Sklad = store;
    r.SklPol = stock;
    NormalizePackagingRecord(r);
    AddTo(Packaging().File, r);
  }
  std::vector<double> Numbers() const {
    std::vector<double> n;
    for (int i = 0; i < Packaging().RowCount; ++i) n.push_back(Packaging().Rows[i].Packages);
    return n;
  }
};

TEST_F(PackagingTest, RecordAndKeyInTheOrderOfSizes) {
  TPackagingRecord r{};
  r.CisCenik = "7";
  r.Mnozstvi = 6;
  r.NazObalu = "Krabice";
  NormalizePackagingRecord(r);
  EXPECT_EQ(r.CisCenik.str(), "     7");
  EXPECT_EQ(r.Sklad.str(), "    0");
  EXPECT_EQ(r.SklPol.str(), "0");
  EXPECT_EQ(r.NazObalu.str(), Pad("Krabice", 30));
  std::string key;
  BuildPackagingKey(key, RecordBytes(r), 1);
  EXPECT_EQ(key, "     7    0" + Pad("0", 15) + recfile::RealKey(6.0));
  EXPECT_EQ(key.size(), 15u + 17u);
  // One item cannot have two packages of the same size.
  Add("7", 6, "A");
  TPackagingRecord same = r;
  EXPECT_FALSE(recfile::AddRecordWithKeys(Packaging().File, RecordBytes(same)));
  recfile::ResetEngineStatus();
}

struct TSplitCase {
  std::vector<double> sizes;
  double requested;
  std::vector<double> numbers;  // smallest first
  double total;
  const char* summary;
};

TEST_F(PackagingTest, QuantitiesSplitIntoPackagesLargestFirst) {
  const TSplitCase cases[] = {
      {{1, 6, 10}, 23, {3, 0, 2}, 23, "2 x P10, 3 x P1"},
      {{6, 10}, 25, {1, 2}, 26, "2 x P10, 1 x P6"},  // the remainder 5 adds one smallest package
      {{6, 10}, 20, {0, 2}, 20, "2 x P10"},
      {{0.5, 2}, 3.25, {3, 1}, 3.5, "1 x P2, 3 x P0.5"},
      {{0, 4}, 9, {0, 3}, 12, "3 x P4"},  // a zero package is loaded but never divides
      {{2.5}, 0, {0}, 0, ""},
  };
  int item = 100;
  for (const TSplitCase& c : cases) {
    const std::string number = std::to_string(++item);
    for (double size : c.sizes) {
      std::string name = "P" + common::TrimText(common::RealToDecimalText(size, 1, size == std::floor(size) ? 0 : 1));
      Add(number, size, name);
    }
    Add(number, -3, "negative");  // sorts before the search key: never loaded
    ASSERT_EQ(LoadItemPackaging(number, "", ""), int(c.sizes.size())) << number;
    EXPECT_DOUBLE_EQ(SetPackagingQuantities(c.requested), c.total) << number;
    EXPECT_EQ(Numbers(), c.numbers) << number;
    EXPECT_EQ(FormatPackagingSummary(), c.summary) << number;
  }
}

TEST_F(PackagingTest, LoadingFollowsTheLineAndStopsAtTwentyFiveRows) {
  Add("0", 12, "Paleta", "3", "44");
  Add("0", 24, "Kontejner", "3", "44");
  EXPECT_EQ(LoadItemPackaging("0", "3", "44"), 2);
  EXPECT_EQ(LoadItemPackaging("0", "4", "44"), 0);  // another store finds none
  EXPECT_EQ(LoadItemPackaging("0", "3", "4"), 0);   // nor a shorter stock item
  EXPECT_EQ(LoadItemPackaging("7", "", ""), 0);
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  for (int i = 1; i <= 27; ++i) Add("9", i, "B" + std::to_string(i));
  EXPECT_EQ(LoadItemPackaging("9", "", ""), 25);
  WarningHook.Reset();
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr(std::string(" Překročení max. množství balidel "_kam) + "25"));
  EXPECT_DOUBLE_EQ(Packaging().Rows[24].PerPackage, 25);
  // The summary is cut to 76 characters.
  SetPackagingQuantities(25 * 26 / 2 + 0.0);
  EXPECT_LE(FormatPackagingSummary().size(), 76u);
}

TEST_F(PackagingTest, TheDialogAcceptsAdjustedNumbersOrLeavesWithNothing) {
  Add("7", 1, "Kus");
  Add("7", 6, "Krabice");
  Add("7", 10, "Karton");
  ASSERT_EQ(LoadItemPackaging("7", "", ""), 3);
  SetPackagingQuantities(23);
  L(platform::kKeyEsc);
  EXPECT_EQ(EditPackagingQuantities("Šrouby M6 pozinkované, balené po kusech"_kam), 0);
  // Enter on the first row (the one-piece package) types 5 there; F2 takes
  // the total: 5 × 1 + 2 × 10.
  Keys().Key(platform::kKeyEnter).Type("5").Key(platform::kKeyEnter).Key(platform::KeyF(2));
  EXPECT_DOUBLE_EQ(EditPackagingQuantities("Šrouby"_kam), 25);
  EXPECT_EQ(FormatPackagingSummary(), "2 x Karton, 5 x Kus");
  ClosePackagingFiles();
  OpenPackagingFiles();
  EXPECT_EQ(EditPackagingQuantities("Šrouby"_kam), 0);  // no rows loaded
}

}  // namespace
}  // namespace orb::partners::test
