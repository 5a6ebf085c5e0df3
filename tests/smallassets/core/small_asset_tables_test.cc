// The tables of a command: the movement kinds and location 3 found by their
// codes however typed, the card file opened for the period's state (or
// refused on a collision), and the delete guard of a card with documents.
#include "smallassets/core/small_asset_tables.h"

#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/record_ops.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using SmallAssetTablesCoreTest = SmallAssetTablesTest;

TEST_F(SmallAssetTablesCoreTest, KindsAndLocationsFoundByTheirCodes) {
  OpenSmallAssetMovementKinds();
  OpenSmallAssetMovementKinds();  // opens nest
  auto& kinds = SmallAssetMovementKinds();
  kinds.Record = TSmallAssetMovementKind{};
  kinds.Record.Code = "7";
  kinds.Record.Name = "Nákup"_kam;
  kinds.Record.Type = smReceipt;
  // Brings the code "7" to its stored form before the record and its keys are written, so the
  // searches below can match it.
  NormaliseSmallAssetMovementKind(kinds.Record);
  ASSERT_TRUE(recfile::AddRecordWithKeys(kinds.File, kinds.Bytes()));
  for (std::string_view code : {"7", " 7", "07"}) {
    // The name comes back at its full width of 35: five characters and thirty blanks. A code that
    // is not found gives 35 blanks instead.
    EXPECT_EQ(SmallAssetMovementKindName(code), std::string("Nákup"_kam) + std::string(30, ' ')) << code;
    EXPECT_EQ(LoadSmallAssetMovementKind(code), smReceipt) << code;
  }
  EXPECT_EQ(SmallAssetMovementKindName("8"), std::string(35, ' '));
  EXPECT_EQ(LoadSmallAssetMovementKind("8"), smNone);
  // The failed search leaves the wanted code in the shared record buffer, aligned to two
  // characters. Callers must not expect the earlier record to be still there.
  EXPECT_EQ(kinds.Record.Code.view(), " 8");

  OpenLocation3();
  auto& loc = SmallAssetLocations3();
  loc.Record = TLocationRecord{};
  assets::SetCodeListCode(reinterpret_cast<uint8_t*>(&loc.Record), kLocation3Layout, "7");
  assets::SetCodeListName(reinterpret_cast<uint8_t*>(&loc.Record), kLocation3Layout, "Sklad"_kam);
  assets::NormalizeCodeListRecord(reinterpret_cast<uint8_t*>(&loc.Record), kLocation3Layout);
  ASSERT_TRUE(recfile::AddRecordWithKeys(loc.File, loc.Bytes()));
  // A second room of the same name is allowed.
  assets::SetCodeListCode(reinterpret_cast<uint8_t*>(&loc.Record), kLocation3Layout, "     8");
  ASSERT_TRUE(recfile::AddRecordWithKeys(loc.File, loc.Bytes()));
  for (std::string_view code : {"7", "07", "000007", "     7"})
    EXPECT_EQ(common::TrimText(Location3Name(code)), "Sklad"_kam) << code;
  // Unlike a missing movement kind, a missing location gives a readable text and not blanks.
  EXPECT_EQ(Location3Name("9"), "Neumístěno"_kam);
  // Codes 7 and 8 are taken, so 9 is offered, right-aligned to the six characters asked for.
  EXPECT_EQ(NextFreeCode(loc.File, 6), "     9");
  EXPECT_EQ(int(loc.File->CurrentKey), 2);
}

TEST_F(SmallAssetTablesCoreTest, CardsOpenForTheOpenPeriodOrAreRefused) {
  SmallAssetsConfigCheck();
  // The fixture sets the program's period to 03-24, so 02-24 in the register's settings collides
  // with it. The open is then refused with one report, and the file pointer stays null.
  SmallAssetConfig().Period = common::PeriodNumber("02-24");
  EXPECT_FALSE(OpenSmallAssetCards(true, false, false));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Kolize období"), std::string::npos);
  EXPECT_EQ(SmallAssetCards().File, nullptr);

  SmallAssetConfig().Period = common::PeriodNumber("03-24");
  ASSERT_TRUE(OpenSmallAssetCards(true, false, false));
  EXPECT_EQ(SmallAssetCards().File->Name, SmallAssetStateFileName());
  EXPECT_EQ(SmallAssetCards().File->RecordLength, kSmallAssetCardLength);
  NewSmallAssetCardDefaults();
  TSmallAssetCard& c = SmallAssetCards().Record;
  // The card file is empty, so the first inventory number offered is 1, aligned to eight
  // characters. The date of inclusion is the working date set by the fixture.
  EXPECT_EQ(c.DMINVCIS.view(), "       1");
  EXPECT_EQ(c.DMDRUH.view(), " 1");
  EXPECT_EQ(int(c.DMDZARAZEN), common::WorkingDate());
  // Two documents on the card block its deletion. The warning shows the inventory number without
  // its leading blanks, [1], and the count, [2]; with the count back at 0 the deletion is allowed.
  c.DMPOCETDOK = 2;
  EXPECT_FALSE(CheckSmallAssetCardDelete(SmallAssetCards().Bytes()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Zrušení zakázáno !"), std::string::npos);
  EXPECT_NE(warnings[0].find("Kartu drobného majetku [1] nelze zrušit, protože je na ní evidován pohyb : [2]"),
            std::string::npos);
  c.DMPOCETDOK = 0;
  EXPECT_TRUE(CheckSmallAssetCardDelete(SmallAssetCards().Bytes()));
  // Closed first, so that the next open has to choose the card file again, now with the closing
  // flag set.
  CloseSmallAssetCards();

  // A closed period without a saved state: no card file.
  ASSERT_TRUE(WriteSmallAssetClosingFlag());
  EXPECT_FALSE(OpenSmallAssetCards(true, false, false));
  // The count includes the warning of the refused deletion above, so this one stands at index 1.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("Není počáteční stav."), std::string::npos);
  // The current state still opens for imports and rebuilding.
  EXPECT_TRUE(OpenSmallAssetCards(false, true, false));
}

}  // namespace
}  // namespace orb::smallassets::test
