// The supplier file: the stored image of a normalised record, the payment
// key (unique, none without an account), the lookups by number and DIČ,
// and the conversion of records written by older versions (country and
// type from the DIČ, the customs-office test, records that already carry
// the new fields).
#include "base/kamenicky.h"
#include "partners_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"

namespace orb::partners::test {
namespace {

// Checks the rules for supplier records at three levels: the bytes of a record in memory, the keys
// and lookups of an open file, and the conversion of old images. The fixture opens nothing itself,
// so a test that stores records calls OpenSupplierFile first, while the image and conversion tests
// do without a file. SupplierFile() hands out shared state: a lookup by number or the preparation
// of a new supplier leaves its result in that state's Record, where the tests read it. Records are
// normalised before they are stored or turned into keys.
class SuppliersTest : public TPartnersTest {};

TSupplierRecord Supplier(std::string_view number, std::string_view name) {
  TSupplierRecord r{};
  r.CisDoda = number;
  r.NazDoda1 = name;
  NormalizeSupplierRecord(r);
  return r;
}

TEST_F(SuppliersTest, ANormalisedRecordIsStoredAsTheLayoutSays) {
  // The values are given as a user might type them, and normalising brings each to its stored
  // form: the number is right-aligned in 6, "321" and "08" are filled with zeros on the right to
  // "321000" and "0800", and the phone loses its outer blanks. Fields left empty get defaults too,
  // such as "CZ" for the country and "0" for the DIČ.
  TSupplierRecord r{};
  r.CisDoda = "7";
  r.SuAuDoda = "321";
  r.FormaUhr = "P";
  r.UcetBa = "1234567";
  r.KodBanky = "08";
  r.NazDoda1 = "Dodavatel";
  r.Psc = "11000";
  r.OTelefon = " 602 ";
  r.Typ = 4;
  NormalizeSupplierRecord(r);
  const std::string b25(25, ' '), b15(15, ' ');
  // Each text field takes one byte more than its characters, so the 6 characters at 4 put the next
  // field at 4 + 7 = 11, and the country at 396 puts the type byte at 399. A change in any field's
  // length moves all offsets after it.
  const std::string expected = Image(kSupplierRecordLength, {
                                                                {4, Text("     7", 6)},
                                                                {11, Text("321000", 6)},
                                                                {18, Text("00000000", 8)},
                                                                {27, Text("0               ", 16)},
                                                                {44, Text("P", 1)},
                                                                {46, Text("     ", 5)},
                                                                {53, Text(b25, 25)},
                                                                {79, Text("         1234567", 16)},
                                                                {96, Text("0800", 4)},
                                                                {101, Text("               0", 16)},
                                                                {118, Text(Pad("Dodavatel", 25), 25)},
                                                                {144, Text(b25, 25)},
                                                                {170, Text(b25, 25)},
                                                                {196, Text("11000", 5)},
                                                                {202, Text(b25, 25)},
                                                                {228, Text(b25, 25)},
                                                                {254, Text(b15, 15)},
                                                                {270, Text(b15, 15)},
                                                                {286, Text(b25, 25)},
                                                                {312, Text(Pad("602", 15), 15)},
                                                                {328, Text(b15, 15)},
                                                                {344, Text(b25, 25)},
                                                                {370, Text(b25, 25)},
                                                                {396, Text("CZ", 2)},
                                                                {399, std::string(1, '\x04')},
                                                            });
  EXPECT_EQ(Differences(Bytes(r), expected), std::vector<size_t>{});
}

TEST_F(SuppliersTest, LookupsFindTheNumberHoweverItIsTyped) {
  OpenSupplierFile();
  TListState<TSupplierRecord>& s = SupplierFile();
  TSupplierRecord a = Supplier("7", "Sedmý"_kam);
  a.DicDoda = "CZ12345678";
  // Normalised again because the DIČ was set after the helper had done it; the number, already
  // padded, stays as it is.
  NormalizeSupplierRecord(a);
  AddTo(s.File, a);
  EXPECT_EQ(GetSupplierName("7"), Pad("Sedmý"_kam, 25));
  EXPECT_EQ(GetSupplierName("007"), Pad("Sedmý"_kam, 25));
  // The typed "007" was brought to the stored form before the search, and the record found is left
  // in the shared state.
  EXPECT_EQ(s.Record.CisDoda.str(), "     7");
  // A miss gives blanks in the full width of the name, not an empty string.
  EXPECT_EQ(GetSupplierName("8"), std::string(25, ' '));
  EXPECT_EQ(GetSupplierNameByVatId("CZ12345678"), Pad("Sedmý"_kam, 25));
  // "CZ1" is the beginning of a stored DIČ, yet it finds nothing: the whole value has to match.
  EXPECT_EQ(GetSupplierNameByVatId("CZ1"), std::string(25, ' '));
  InitNewSupplierRecord();
  // The proposed number is one above the 7 stored.
  EXPECT_EQ(s.Record.CisDoda.str(), "     8");
  EXPECT_EQ(s.Record.FormaUhr.str(), "P");
  EXPECT_EQ(s.Record.Typ, 1);
}

// The payment triple is unique; suppliers without a bank account have none,
// so any number of them can be stored.
TEST_F(SuppliersTest, OnlySuppliersWithAnAccountShareThePaymentKey) {
  OpenSupplierFile();
  TListState<TSupplierRecord>& s = SupplierFile();
  TSupplierRecord a = Supplier("1", "A");
  a.UcetBa = "19-0012345";
  a.KodBanky = "0100";
  a.SpecSymb = "007";
  NormalizeSupplierRecord(a);
  std::string key;
  BuildSupplierKey(key, reinterpret_cast<const uint8_t*>(&a), 3);
  // The key joins account, bank code and specific symbol. The account loses its dash but keeps the
  // zeros after it, "19-0012345" giving "190012345", while "007" is cut to "7".
  EXPECT_EQ(key,
            "190012345"
            "0100"
            "7");
  AddTo(s.File, a);
  TSupplierRecord b = a;
  // Only the number differs, written already padded because the copy is not normalised again. The
  // payment key is thus what makes the add fail.
  b.CisDoda = "     2";
  EXPECT_FALSE(recfile::AddRecordWithKeys(s.File, reinterpret_cast<const uint8_t*>(&b)));
  // Clears the status after the expected refusal, so that the adds below start afresh.
  recfile::ResetEngineStatus();
  for (const char* n : {"3", "4"}) {
    TSupplierRecord c = Supplier(n, "Bez banky");
    BuildSupplierKey(key, reinterpret_cast<const uint8_t*>(&c), 3);
    // An empty key keeps the record out of this index, which is why the second supplier without a
    // bank does not clash with the first.
    EXPECT_TRUE(key.empty());
    AddTo(s.File, c);
  }
  // Suppliers 1, 3 and 4; the refused 2 has left nothing behind.
  EXPECT_EQ(InKeyOrder<TSupplierRecord>(s.File, 1).size(), 3u);
  EXPECT_EQ(InKeyOrder<TSupplierRecord>(s.File, 4).size(), 3u);  // IČ "00000000" for all
}

TEST_F(SuppliersTest, OldRecordsGetCountryAndTypeAndCustomsOfficesAreFound) {
  // The stored values are what the old record carries, the plain country and type what the
  // conversion must give.
  struct Case {
    uint16_t length;
    std::string taxId, name2, storedCountry;
    uint8_t storedType;
    std::string country;
    uint8_t type;
  };
  // With nothing stored, a DIČ with a dash gives type 0 and one without gives 1, but a customs
  // office in the name gives 2 whatever its accents or case. A stored country or type wins over
  // all that: the 404-byte record keeps 5 although its name says customs office, and only its
  // empty country is filled in.
  const Case cases[] = {
      {400, "123-4567890", "", "", 0, "CZ", 0},
      {400, "4567890", "", "", 0, "CZ", 1},
      {400, "4567890", std::string("Celní úřad"_kam), "", 0, "CZ", 2},
      {400, "0", "celni urad Praha", "", 0, "CZ", 2},
      {396, "0", "CELNICE", "", 0, "CZ", 2},
      {400, "123-4567890", "", "DE", 3, "DE", 3},  // already carries the new fields
      {404, "4567890", std::string("Celní úřad"_kam), "", 5, "CZ", 5},
  };
  for (const Case& c : cases) {
    TSupplierRecord probe{};
    probe.CisDoda = "9";
    probe.NazDoda1 = "Ministerstvo";
    probe.NazDoda2 = c.name2;
    probe.DicDoda = c.taxId;
    probe.Zeme = c.storedCountry;
    probe.Typ = c.storedType;
    std::string image(c.length, '\0');
    // Just the first bytes are copied, as an old file would hold them. At 396 the image stops
    // right before the country and type, at 400 it ends with the type byte.
    std::memcpy(image.data(), &probe, c.length);
    TSupplierRecord out{};
    uint16_t length = c.length;
    ASSERT_TRUE(ConvertSupplierRecord(reinterpret_cast<const uint8_t*>(image.data()), reinterpret_cast<uint8_t*>(&out),
                                      length));
    EXPECT_EQ(out.Zeme.str(), c.country) << c.taxId << " " << c.length;
    EXPECT_EQ(out.Typ, c.type) << c.taxId << " " << c.length;
    EXPECT_EQ(out.CisDoda.str(), "     9");
  }
  std::string deleted(400, '\0');
  // The number starts at offset 4, so this byte lies in the four before it; a value other than
  // zero there marks a deleted record, which the conversion turns down.
  deleted[1] = 7;
  TSupplierRecord out{};
  uint16_t length = 400;
  EXPECT_FALSE(ConvertSupplierRecord(reinterpret_cast<const uint8_t*>(deleted.data()), reinterpret_cast<uint8_t*>(&out),
                                     length));
}

TEST_F(SuppliersTest, TheWorkFileOfMarkedSuppliersIsCreatedAndDropped) {
  CreateSupplierWorkFile();
  ASSERT_NE(SupplierWorkFile(), nullptr);
  // The name is copied while the file exists, since after the drop the pointer is null and the
  // name is still needed to look for the data file.
  const std::string name = SupplierWorkFile()->Name;
  EXPECT_THAT(name, ::testing::EndsWith("_DOD00"));
  EXPECT_TRUE(shell::test::Exists(shell::NativePath(name + ".DAT")));
  DropSupplierWorkFile();
  EXPECT_EQ(SupplierWorkFile(), nullptr);
  EXPECT_FALSE(shell::test::Exists(shell::NativePath(name + ".DAT")));
}

}  // namespace
}  // namespace orb::partners::test
