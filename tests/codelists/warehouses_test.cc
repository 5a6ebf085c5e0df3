// The warehouses: the stored record and its four indexes, the frame text of
// the marks, the check against the user's permitted warehouses, the working
// indexes of the stock data exchange, and SK_SKLAD.DBF read by
// python3-dbfread and imported back.
#include "codelists/core/warehouses.h"

#include "base/kamenicky.h"
#include "dimension_lists_fixture.h"
#include "shell/users/users.h"

namespace orb::codelists::test {
namespace {

// Builds a record ready to be stored or compared: the numbers are normalized here, so a test may
// give them without blanks. Both marks are off unless asked for.
TWarehouseRecord Store(std::string_view number, std::string_view name, uint8_t import = 0, uint8_t central = 0) {
  TWarehouseRecord r{};
  r.CisSklad = number;
  r.NazSklad = name;
  r.CisStred = "0";
  r.Skladnik = "Novak";
  r.ImportSkl = import;
  r.CentraSkl = central;
  NormalizeWarehouseRecord(r);
  return r;
}

class WarehousesTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenWarehouses();
  }
  // The login values outlive the test, so the permitted set is wiped along with closing the list.
  void TearDown() override {
    CloseWarehouses();
    shell::LoginValues() = shell::TLoginValues{};
    TCodeListTest::TearDown();
  }
};

TEST_F(WarehousesTest, RecordsKeysRowsAndFrameTexts) {
  const TWarehouseRecord r = Store("7", "Hlavni", 1, 1);
  EXPECT_EQ(r.CisSklad.str(), "    7");
  EXPECT_EQ(r.CisStred.str(), "    0");
  EXPECT_EQ(r.NazSklad.str(), Pad("Hlavni", 25));
  // Index 3 takes only stores with the import mark. A store without it gives an empty key, and
  // neither index 3 nor index 4 gets one from the unmarked store 8.
  std::string key;
  BuildWarehouseKey(key, reinterpret_cast<const uint8_t*>(&r), 3);
  EXPECT_EQ(key, "    7");
  const TWarehouseRecord plain = Store("8", "Vedlejsi");
  BuildWarehouseKey(key, reinterpret_cast<const uint8_t*>(&plain), 3);
  EXPECT_EQ(key, "");
  BuildWarehouseKey(key, reinterpret_cast<const uint8_t*>(&plain), 4);
  EXPECT_EQ(key, "");
  // Layout 1 starts with the number, layout 2 with the name. The first store has both marks set
  // and shows them as characters 254 and 251; the second has neither, and blanks keep the columns
  // in place. The names are cut from 25 characters to 24.
  EXPECT_EQ(FormatWarehouseListLine(r, 1),
            std::string(1, char(254)) + "    7" + char(251) + Pad("Hlavni", 24) + " " + Pad("Novak", 20) + "     0");
  EXPECT_EQ(FormatWarehouseListLine(plain, 2), " " + Pad("Vedlejsi", 24) + "     8 " + Pad("Novak", 20) + "     0");
  // Czech needs three word forms, for one, for a few and for many. The shortest carries a blank at
  // its end, so the frame text keeps its width.
  EXPECT_EQ(WarehouseMarkFrameText(1), std::string(" Vybráno : 1    vět "_kam));
  EXPECT_EQ(WarehouseMarkFrameText(3), std::string(" Vybráno : 3    věty"_kam));
  EXPECT_EQ(WarehouseMarkFrameText(7), std::string(" Vybráno : 7    větů"_kam));
  // An unknown store gives blanks of the full width, so columns built from the name stay aligned.
  // The same comes back when the list is closed.
  EXPECT_EQ(GetWarehouseName("7"), std::string(25, ' '));
  AddTo(WarehouseList().File, r);
  EXPECT_EQ(GetWarehouseName("7"), Pad("Hlavni", 25));
  EXPECT_EQ(GetWarehouseName("9"), std::string(25, ' '));
  CloseWarehouses();
  EXPECT_EQ(GetWarehouseName("7"), std::string(25, ' '));
}

TEST_F(WarehousesTest, AUserIsRefusedStoresOutsideThePermittedSet) {
  shell::LoginValues().AllowedWarehouses = "1..5,9";
  std::string message;
  struct {
    std::string_view number;
    bool allowed;
  } cases[] = {{"1", true}, {"    5", true}, {"9", true}, {"7", false}, {"10", false}, {"0", true}, {"", true}};
  // Numbers are compared by value: as text, "10" would fall between "1" and "5", yet it is
  // refused. Leading blanks do not matter, and 0 or nothing at all passes though neither is in the
  // set.
  for (const auto& c : cases) {
    message.clear();
    EXPECT_EQ(CheckPermittedWarehouse(c.number, message), c.allowed) << c.number;
  }
  ASSERT_FALSE(CheckPermittedWarehouse("    7", message));
  EXPECT_THAT(message, HasSubstr(std::string("Přístup ke skladu [7] je zakázán."_kam)));
  // The message is taken raw here, with its control bytes 1 and 2 around the set. The literal is
  // split because a hexadecimal escape takes every hex digit that follows, so "\x01" and the "1"
  // after it would run into one.
  EXPECT_THAT(message, HasSubstr(std::string("Přístup povolen pro sklady : [\x01"
                                             "1..5,9]\x02"_kam)));
  EXPECT_THAT(message, HasSubstr(std::string("Použijte, prosím, jiné číslo skladu."_kam)));
  shell::LoginValues().AllowedWarehouses = "0..99999";
  EXPECT_TRUE(CheckPermittedWarehouse("7", message));
}

TEST_F(WarehousesTest, ImportIndexesListOnlyTheirStores) {
  EXPECT_FALSE(AnyImportWarehouse());
  AddTo(WarehouseList().File, Store("1", "A"));
  AddTo(WarehouseList().File, Store("2", "B", 1));
  int32_t n = 0;
  EXPECT_TRUE(AnyImportWarehouse());
  EXPECT_TRUE(IsImportWarehouse("2", n));
  EXPECT_FALSE(IsImportWarehouse("1", n));
  EXPECT_FALSE(AnyImportedWarehouse());
  // Asked again to get the record number of store 2, since the question about store 1 used the
  // same variable in between.
  ASSERT_TRUE(IsImportWarehouse("2", n));
  AddImportedWarehouse("2", n);
  // The same store a second time, now with its blanks. It must not make a second entry, and the
  // size checked below shows that.
  AddImportedWarehouse("    2", n);
  EXPECT_TRUE(AnyImportedWarehouse());
  std::vector<TWarehouseRecord> imported = InKeyOrder<TWarehouseRecord>(WarehouseList().File, 4);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0].CisSklad.str(), "    2");
  ClearImportedWarehouses();
  EXPECT_FALSE(AnyImportedWarehouse());
}

TEST_F(WarehousesTest, SkSkladDbfComesBack) {
  // Store 12 is added first but exported second: as right-aligned keys, 3 comes before 12, so it
  // is record 0 of the dump and 12 is record 1.
  AddTo(WarehouseList().File, Store("12", "Sklad materialu", 1));
  AddTo(WarehouseList().File, Store("3", "Sklad výrobků"_kam, 0, 1));
  ExportWarehouseDbf(WarehouseList().File);
  const std::string dump = DbfDump(dir / "SK_SKLAD.DBF");
  EXPECT_THAT(dump, HasSubstr("F CISSKLAD N 5 0\nF NAZSKLAD C 25 0\nF CISSTRED N 5 0\nF SKLADNIK C 25 0\n"
                              "F IMPORT_SKL L 1 0\nF CENTRA_SKL L 1 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISSKLAD 12\nR 1 NAZSKLAD Sklad materialu\nR 1 CISSTRED 0\nR 1 SKLADNIK Novak\n"
                              "R 1 IMPORT_SKL T\nR 1 CENTRA_SKL F\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 IMPORT_SKL F\nR 0 CENTRA_SKL T\n"));
  ExpectRoundTrip<TWarehouseRecord>(WarehouseList().File, ExportWarehouseDbf, ImportWarehouseDbf, OpenWarehouses,
                                    CloseWarehouses, dir / "SK_SKLAD");
  int32_t n = 0;
  // Index 3 depends on the import mark, so finding store 12 there shows that the mark came back
  // from the DBF and the index was built from it.
  EXPECT_TRUE(IsImportWarehouse("12", n));
}

}  // namespace
}  // namespace orb::codelists::test
