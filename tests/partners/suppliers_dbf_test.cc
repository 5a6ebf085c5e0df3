// DODAVATE.DBF: the 27 fields in their order as python3-dbfread reads them,
// the natural-person flag as "T"/"F", and a file from elsewhere whose
// values need mending (a type that is no number, a short IČ, a lowercase
// flag, an overlong text) read into normalised suppliers; KODFU and
// TYP_POPIS never travel back.
#include "base/kamenicky.h"
#include "exchange/core/dbf_file.h"
#include "partners/core/suppliers_dbf.h"
#include "partners_fixture.h"

#include "base/source_tree.h"

namespace orb::partners::test {
namespace {

// Sends suppliers through DODAVATE.DBF in both directions and checks each side separately. What
// the export writes is read by a Python dump, so a foreign reader judges the file and not the
// program's own; what the import stores is read back from the record file in key order. The
// fixture opens the supplier file before each test, and export and import both work on that shared
// handle. They also share one file name, so a later export replaces whatever DBF an earlier step
// left there.
class SuppliersDbfTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    OpenSupplierFile();
  }
};

// KodFu gets a value on purpose: were it blank, the tests could not show that it stays out of the
// exchange. Normalising comes last because it works on the fields set above.
TSupplierRecord Supplier(std::string_view number, std::string_view name, uint8_t person, uint8_t kind) {
  TSupplierRecord r{};
  r.CisDoda = number;
  r.NazDoda1 = name;
  r.FormaUhr = "P";
  r.FyzOsoba = person;
  r.Typ = kind;
  r.KodFu = "123";
  NormalizeSupplierRecord(r);
  return r;
}

// The dump in the given Python codec ("raw": character fields in hex).
std::string Dump(const std::string& path, const char* encoding) {
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       path, encoding},
      "");
  // A failed run is reported without stopping, since ASSERT_EQ cannot be used in a function that
  // returns a value; the caller goes on with whatever output there is.
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

TEST_F(SuppliersDbfTest, TheExportWritesTheFieldsInTheirOrderAndTheFlagAsTOrF) {
  AddTo(SupplierFile().File, Supplier("1", "Novák"_kam, 1, 1));
  AddTo(SupplierFile().File, Supplier("2", "Firma", 0, 0));
  ExportSuppliersDbf(SupplierFile().File);
  // The exchange code page is Latin 2 unless the dialog chose another.
  const std::string dump = Dump(dir / "DODAVATE.DBF", "cp852");
  // An F line holds name, type, length and decimals. As one unbroken text the list fixes the order
  // and leaves no room for a field in between, and the closing "V " shows that OFAX is the last.
  EXPECT_THAT(dump, HasSubstr("F CIS_DODA N 6 0\nF SUAU_DODA C 6 0\nF ICO_DODA C 8 0\nF DIC_DODA C 16 0\n"
                              "F ZEME C 2 0\nF TYP N 1 0\nF TYP_POPIS C 18 0\nF NAZDODA1 C 25 0\n"
                              "F NAZDODA2 C 25 0\nF ADRESA1 C 25 0\nF ADRESA2 C 25 0\nF PSC C 5 0\n"
                              "F FORMAUHR C 1 0\nF OBLAST C 5 0\nF FINURAD C 25 0\nF FYZOSOBA C 1 0\n"
                              "F UCETBA C 16 0\nF KODBANKY C 4 0\nF SPECSYMB C 16 0\nF NAZBANKY C 25 0\n"
                              "F OBECBANKY C 25 0\nF SZASTUPCE C 25 0\nF STELEFON C 15 0\nF SFAX C 15 0\n"
                              "F OZASTUPCE C 25 0\nF OTELEFON C 15 0\nF OFAX C 15 0\nV "));
  EXPECT_THAT(dump, Not(HasSubstr("KODFU")));
  EXPECT_THAT(dump, HasSubstr("R 0 CIS_DODA 1\n"));
  // The name is stored in Kamenický and read here as cp852, so it only comes out right if the
  // export converted it. TYP_POPIS follows from TYP: 1 gives the non-payer's text, 0 the payer's.
  EXPECT_THAT(dump, HasSubstr("R 0 TYP 1\nR 0 TYP_POPIS tuzemský neplátce\nR 0 NAZDODA1 Novák\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 FYZOSOBA T\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 TYP 0\nR 1 TYP_POPIS tuzemský plátce\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 FYZOSOBA F\n"));
}

TEST_F(SuppliersDbfTest, ExportedSuppliersComeBackAsTheyWereButForKodfu) {
  AddTo(SupplierFile().File, Supplier("1", "Novák"_kam, 1, 4));
  AddTo(SupplierFile().File, Supplier("2", "Firma", 0, 0));
  ExportSuppliersDbf(SupplierFile().File);
  CloseSupplierFile();
  // Without erasing the set, the records found later could be the ones added above instead of
  // imported ones. It must be closed first and opened again before the import.
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "DODAVATE"));
  OpenSupplierFile();
  ImportSuppliersDbf(SupplierFile().File);
  const auto after = InKeyOrder<TSupplierRecord>(SupplierFile().File, 1);
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    TSupplierRecord expected = i == 0 ? Supplier("1", "Novák"_kam, 1, 4) : Supplier("2", "Firma", 0, 0);
    EXPECT_EQ(after[i].KodFu.view(), "") << "KODFU is not exchanged";
    // The helper put "123" into KodFu, so it is emptied here; otherwise the byte comparison would
    // list this field's offsets.
    expected.KodFu = "";
    EXPECT_EQ(Differences(Bytes(after[i]), Bytes(expected)), std::vector<size_t>{}) << i;
  }
}

TEST_F(SuppliersDbfTest, ARawFileIsMendedOnItsWayIn) {
  {
    exchange::TDbfFile dbf(dir / "DODAVATE.DBF");
    // Only six fields, in another order than the export's and with NAZDODA1 40 wide instead of 25,
    // so the import cannot go by position or by the export's widths.
    dbf.DbfAddField("CIS_DODA", 'N', 6, 0);
    dbf.DbfAddField("ICO_DODA", 'C', 8, 0);
    dbf.DbfAddField("TYP", 'N', 1, 0);
    dbf.DbfAddField("TYP_POPIS", 'C', 18, 0);
    dbf.DbfAddField("FYZOSOBA", 'C', 1, 0);
    dbf.DbfAddField("NAZDODA1", 'C', 40, 0);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    const struct {
      const char *number, *ico, *kind, *person;
    } rows[] = {{"5", "123", "x", "a"}, {"6", "", "7", "n"}, {"7", "1", "3", "T"}};
    for (const auto& r : rows) {
      dbf.DbfSetFieldText("CIS_DODA", r.number);
      dbf.DbfSetFieldText("ICO_DODA", r.ico);
      dbf.DbfSetFieldText("TYP", r.kind);
      dbf.DbfSetFieldText("TYP_POPIS", "nic");
      dbf.DbfSetFieldText("FYZOSOBA", r.person);
      dbf.DbfSetFieldText("NAZDODA1", "Dodavatel s velmi dlouhym nazvem firmy");
      dbf.DbfAppendRecord();
    }
    dbf.DbfDone();
  }
  ImportSuppliersDbf(SupplierFile().File);
  const auto in = InKeyOrder<TSupplierRecord>(SupplierFile().File, 1);
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0].Typ, 0) << "a type that is no number";
  EXPECT_EQ(in[0].IcoDoda.view(), "00000123");
  EXPECT_EQ(in[0].FyzOsoba, 1) << "\"a\" upper-cased is A";
  // The 25 characters end exactly after "dlouhym": 9 + 1 + 1 + 1 + 5 + 1 + 7.
  EXPECT_EQ(in[0].NazDoda1.view(), "Dodavatel s velmi dlouhym") << "cut to the field";
  EXPECT_EQ(in[1].Typ, 7);
  EXPECT_EQ(in[1].IcoDoda.view(), "00000000");
  EXPECT_EQ(in[1].FyzOsoba, 0);
  EXPECT_EQ(in[2].Typ, 3);
  EXPECT_EQ(in[2].FyzOsoba, 1);

  ExportSuppliersDbf(SupplierFile().File);
  const std::string raw = Dump(dir / "DODAVATE.DBF", "raw");
  // The raw dump shows the bytes in hexadecimal: "0", "00000123", "T".
  EXPECT_THAT(raw, HasSubstr("R 0 TYP 30\n"));
  EXPECT_THAT(raw, HasSubstr("R 0 ICO_DODA 3030303030313233\n"));
  EXPECT_THAT(raw, HasSubstr("R 0 FYZOSOBA 54\n"));
  // Raw mode keeps the padding: 18 blanks, each 20 in hexadecimal. The "nic" of the incoming file
  // is gone, as the text is made anew from the type.
  EXPECT_THAT(raw, HasSubstr("R 1 TYP_POPIS 202020202020202020202020202020202020\n")) << "type 7 has no text";
}

}  // namespace
}  // namespace orb::partners::test
