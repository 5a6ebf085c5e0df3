// The customer file: the stored image of a normalised record against the
// layout's offsets, the nineteen keys (removed customers, empty keys, the
// descending number keys), the lookups, the conversion of 875-byte records
// and the settings file F_ANASUB.INI written at the first open and left
// untouched by an open that changes nothing.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "partners_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/codepage.h"
#include "common/ini_file.h"

namespace orb::partners::test {
namespace {

// Exercises the customer module from the bytes of a single record up to the opened file with its
// indexes and settings. CustomerFile() hands out one shared state with a File and a Record.
// Lookups and the preparation of a new customer overwrite that Record, so the order of calls
// within a test matters. Records are normalised before they are added, because keys and lookups
// work on the padded values.
class CustomersTest : public TPartnersTest {};

TEST_F(CustomersTest, ANormalisedRecordIsStoredAsTheLayoutSays) {
  TCustomerRecord r{};
  r.CislOdbe = "42";
  r.NazOdbe1 = "Novák a syn"_kam;
  r.Adresa1 = "Dlouhá 5"_kam;
  r.Adresa2 = "Brno";
  r.IcoOdber = "1234";
  r.SuAuOdbe = "311";
  r.Psc = "602 00";
  r.STelefon = "  777 123 ";
  r.Zeme = "sk";
  r.Typ = 3;
  r.StopEvid = 1;
  r.SmlSplat = 14.0;
  NormalizeCustomerRecord(r);
  const std::string b25(25, ' '), b20(20, ' '), b80(80, ' '), b40(40, ' ');
  // Each pair is an offset and the bytes expected there. A text field takes one byte more than its
  // characters: the number at 4 with six characters ends where the name begins, 4 + 1 + 6 = 11.
  std::vector<std::pair<size_t, std::string>> pieces = {
      {4, Text("    42", 6)},
      {11, Text(Pad("Novák a syn"_kam, 25), 25)},
      {38, Text(b25, 25)},
      {64, Text(Pad("Dlouhá 5"_kam, 25), 25)},
      {90, Text(Pad("Brno", 25), 25)},
      {116, Text("00001234", 8)},
      {125, Text("311000", 6)},
      {132, Text(b20, 20)},
      {153, Text(b20, 20)},
      {174, Text(b20, 20)},
      {195, Text(b20, 20)},
      {216, Text("60200", 5)},
      {222, Text("               0", 16)},
      {239, std::string("\x84\x00\x00\x00\x00\x60", 6)},  // 14 as a 6-byte real
      {252, Text("0000", 4)},
      {263, Text("0               ", 16)},
      {280, Text("     ", 5)},
      {286, Text(b25, 25)},
      {312, Text(Pad("777 123", 15), 15)},
      {328, Text(b25, 25)},
      {354, Text(std::string(15, ' '), 15)},
      {370, Text(std::string(15, ' '), 15)},
      {390, Text(b25, 25)},
      {416, Text(b80, 80)},
      {497, Text("000000", 6)},
      {504, Text(b80, 80)},
      {741, Text(b25, 25)},
      {767, Text("00000", 5)},
      {773, Text(b40, 40)},
      {814, Text(b40, 40)},
      {856, Text("    0", 5)},
      {862, Text(" 0", 2)},
      {865, Text("     0", 6)},
      {875, Text("SK", 2)},
      {878, std::string(1, '\x03')},
      {879, Text("0  ", 3)},
      {887, Text("0" + std::string(14, ' '), 15)},
      {1019, std::string(1, '\x01')},
  };
  // Six more blank texts, each 26 bytes apart; they end at 585 + 6 × 26 = 741, the offset of the
  // next field listed above.
  for (int i = 0; i < 6; ++i) pieces.emplace_back(585 + 26 * i, Text(b25, 25));
  const std::string expected = Image(kCustomerRecordLength, pieces);
  // Comparing the list of differing offsets with an empty one makes a failure print where the
  // layout moved.
  EXPECT_EQ(Differences(Bytes(r), expected), std::vector<size_t>{});
}

// Pads, never shortens: a normalised record normalised again is unchanged.
TEST_F(CustomersTest, NormalisingTwiceChangesNothing) {
  // Number, name and IČO fill their fields exactly (6, 25 and 8 characters), so any cut would
  // show. The DIČ is shorter than its 16 and must be padded once only.
  TCustomerRecord r = Customer("123456", std::string(25, 'N'));
  r.IcoOdber = "87654321";
  r.DicOdber = "CZ87654321";
  NormalizeCustomerRecord(r);
  const TCustomerRecord once = r;
  NormalizeCustomerRecord(r);
  EXPECT_EQ(Bytes(r), Bytes(once));
  EXPECT_EQ(r.CislOdbe.str(), "123456");
  EXPECT_EQ(r.NazOdbe1.str(), std::string(25, 'N'));
  EXPECT_EQ(r.DicOdber.str(), "CZ87654321      ");
}

TEST_F(CustomersTest, KeysLeaveOutWhatTheirConditionsRefuse) {
  TCustomerRecord live = Customer("7", "Alfa");
  live.Adresa2 = Pad("Brno", 25);
  live.Vyber[2] = 1;
  live.AFaktura = 100.0;
  live.AUhrada = 250.0;  // still to pay: -150
  TCustomerRecord removed = live;
  removed.StopEvid = 1;
  TCustomerRecord noTown = live;
  noTown.Adresa2 = std::string(25, ' ');
  struct Case {
    const TCustomerRecord* record;
    int key;
    bool stored;
  };
  // Key 1 takes both records and key 9 only the removed one, while keys 2, 3, 4, 12 and 16 refuse
  // a removed customer. Key 5 needs a town. Key 12 follows Vyber[2], and key 11 stays empty
  // because its flag is not set.
  const Case cases[] = {
      {&live, 1, true},     {&removed, 1, true},   {&live, 9, false},    {&removed, 9, true}, {&live, 2, true},
      {&removed, 2, false}, {&removed, 3, false},  {&removed, 4, false}, {&live, 5, true},    {&noTown, 5, false},
      {&live, 6, false},    {&live, 7, false},     {&live, 12, true},    {&live, 11, false},  {&removed, 12, false},
      {&live, 16, true},    {&removed, 16, false}, {&live, 19, false},
  };
  for (const Case& c : cases) {
    std::string key;
    // An empty result means that the record is left out of that index.
    BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(c.record), c.key);
    EXPECT_EQ(!key.empty(), c.stored) << "key " << c.key << " removed " << int(c.record->StopEvid);
  }
  // Key 19: a zero difference counts only with uninvoiced delivery notes.
  TCustomerRecord notes = live;
  notes.ADlNFakt = 1;
  std::string key;
  BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(&notes), 19);
  EXPECT_EQ(key.size(), 20u);
  notes.ADlNFakt = -3;
  // The string still holds the previous 20 characters, so the empty result also shows that the
  // builder clears its output. A negative count of notes does not qualify.
  BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(&notes), 19);
  EXPECT_TRUE(key.empty());
  // A difference other than zero is enough by itself, even with the count still at -3.
  notes.ADlVysta = 5.0;
  BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(&notes), 19);
  EXPECT_EQ(key.size(), 20u);
  // Lengths of the descending keys.
  BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(&live), 15);
  EXPECT_EQ(key.size(), 16u);
  BuildCustomerKey(key, reinterpret_cast<const uint8_t*>(&live), 8);
  // Fifteen characters of the field, "0" when nothing was entered, and then the six-character
  // customer number, which keeps customers with equal values apart.
  EXPECT_EQ(key, "0" + std::string(14, ' ') + "     7");
}

TEST_F(CustomersTest, NumberSortKeyPutsTheLargestFirstAndNegativesLast) {
  const double values[] = {1e6, 12345.67, 100, 0.01, 0, -0.01, -5, -99999};
  // Neighbours are compared as strings, so the text must ascend while the numbers fall: 0.01
  // before 0, and -5 before -99999.
  for (size_t i = 0; i + 1 < std::size(values); ++i)
    EXPECT_LT(NumberSortKey(values[i], 14, 2), NumberSortKey(values[i + 1], 14, 2)) << values[i];
  // The second argument is the length of the key.
  EXPECT_EQ(NumberSortKey(1.5, 10, 5).size(), 10u);
}

TEST_F(CustomersTest, TheFileOrdersAndFindsCustomers) {
  OpenCustomerFile();
  TListState<TCustomerRecord>& s = CustomerFile();
  TCustomerRecord a = Customer("1", "Alfa");
  a.IcoOdber = "11";
  a.Adresa1 = "Hlavní 1"_kam;
  a.Adresa2 = "Brno";
  a.DicOdber = "CZ11";
  a.AFaktura = 50.0;
  TCustomerRecord b = Customer("2", "Beta");
  // Beta shares its IČO with Alfa on purpose; the lookup by IČO below has to return Alfa, who has
  // the lower number.
  b.IcoOdber = "11";
  b.AFaktura = -20.0;
  TCustomerRecord c = Customer("3", "Gama");
  c.StopEvid = 1;
  c.IcoOdber = "33";
  c.AFaktura = 10.0;
  TCustomerRecord d = Customer("4", "Delta");
  d.AFaktura = 999.0;
  // Normalising comes before adding, since the keys are built from the stored bytes.
  for (TCustomerRecord* r : {&a, &b, &c, &d}) {
    NormalizeCustomerRecord(*r);
    AddTo(s.File, *r);
  }
  std::vector<std::string> names;
  for (const auto& r : InKeyOrder<TCustomerRecord>(s.File, 18)) names.push_back(common::TrimText(r.NazOdbe1.view()));
  // Key 18 runs from the largest amount down: 999, 50, -20. Gama with 10 would stand third, but is
  // left out as removed.
  EXPECT_EQ(names, (std::vector<std::string>{"Delta", "Alfa", "Beta"}));
  ASSERT_EQ(InKeyOrder<TCustomerRecord>(s.File, 9).size(), 1u);
  EXPECT_EQ(InKeyOrder<TCustomerRecord>(s.File, 2).size(), 3u);

  EXPECT_EQ(GetCustomerName("3"), Pad("Gama", 25));  // removed, still found by number
  EXPECT_EQ(GetCustomerName("99"), std::string(25, ' '));
  // A failed lookup still leaves its mark: the shared Record now carries the number searched for,
  // right-aligned.
  EXPECT_EQ(s.Record.CislOdbe.str(), "    99");
  EXPECT_EQ(GetCustomerNameByVatId("CZ11"), Pad("Alfa", 25));
  EXPECT_EQ(FormatCustomerByIco("11"), Pad("Alfa, Hlavní 1, Brno"_kam, 50));
  EXPECT_EQ(FormatCustomerByIco("33"), std::string(50, ' '));  // removed
  // Delta was added without an IČO; a search for 0 must not pick such a customer.
  EXPECT_EQ(FormatCustomerByIco("0"), std::string(50, ' '));
}

TEST_F(CustomersTest, TermsTakeTheDefaultsOnlyWhenZero) {
  // The defaults come from the shared installation record, so they are set before anything reads
  // them.
  shell::InstallationRecord().PocetDniSplatnostiFakt = 21;
  shell::InstallationRecord().PenaltyRatePerDay = 0.05;
  OpenCustomerFile();
  TListState<TCustomerRecord>& s = CustomerFile();
  s.Record = Customer("1", "A");
  s.Record.SmlSplat = 30.0;
  ApplyCustomerDefaults();
  EXPECT_EQ(s.Record.SmlSplat.ToDouble(), 30.0);
  // 0.05 has no exact binary form and a 6-byte real keeps fewer bits than a double. The expected
  // value therefore takes the same conversion; the plain literal would not compare equal.
  EXPECT_EQ(s.Record.Penale.ToDouble(), TReal48(0.05).ToDouble());
  AddTo(s.File, s.Record);
  EXPECT_EQ(GetCustomerDueDays("1"), 30);
  // Customer 2 does not exist, so the installation's 21 days apply; customer 1 has 30 of its own.
  EXPECT_EQ(GetCustomerDueDays("2"), 21);
  EXPECT_EQ(GetCustomerPenaltyRate("1"), TReal48(0.05).ToDouble());
  // This overwrites s.Record. The file holds only customer 1, so the new one is given number 2.
  PrepareNewCustomer();
  EXPECT_EQ(s.Record.CislOdbe.str(), "     2");
  EXPECT_EQ(s.Record.SuAuOdbe.str(), "311000");
  EXPECT_EQ(s.Record.SuAuZalo.str(), "324000");
  EXPECT_EQ(s.Record.SmlSplat.ToDouble(), 21.0);
}

TEST_F(CustomersTest, CopyFieldMovesOneTaggedField) {
  TCustomerRecord from = Customer("5", "Zdroj");
  from.Email = "a@b.cz";
  from.Vyber[3] = 1;
  TCustomerRecord to = Customer("6", "Cil");
  CopyCustomerField(44, from, to);
  CopyCustomerField(79, from, to);
  CopyCustomerField(70, from, to);
  CopyCustomerField(96, from, to);
  EXPECT_EQ(to.Email.str(), "a@b.cz");
  EXPECT_EQ(to.Vyber[3], 1);
  // The name and the number must survive the copying; the number is what identifies the target
  // customer.
  EXPECT_EQ(common::TrimText(to.NazOdbe1.view()), "Cil");
  EXPECT_EQ(to.CislOdbe.str(), "     6");
}

// An old file of 875-byte records: country and subject type derived from
// the DIČ when the record is read; a deleted slot is not converted.
TEST_F(CustomersTest, OldRecordsGetCountryAndTypeFromTheirTaxId) {
  struct Case {
    std::string taxId;
    std::string country;
    uint8_t type;
  };
  // Three digits before the hyphen give CZ and type 0, no hyphen gives CZ and type 1, and seven
  // digits before the hyphen give SK and type 3.
  const Case cases[] = {{"123-45678901", "CZ", 0}, {"45678901", "CZ", 1}, {"1234567-890", "SK", 3}};
  for (const Case& c : cases) {
    std::string image(875, '\0');
    TCustomerRecord probe{};
    probe.CislOdbe = "8";
    probe.DicOdber = c.taxId;
    // The old layout is a prefix of the present one. The country starts at offset 875, so neither
    // it nor the type is in the copied bytes and both have to be derived.
    std::memcpy(image.data(), &probe, 875);
    TCustomerRecord out{};
    // The length goes in as the old size and comes back as the new one.
    uint16_t length = 875;
    ASSERT_TRUE(ConvertCustomerRecord(reinterpret_cast<const uint8_t*>(image.data()), reinterpret_cast<uint8_t*>(&out),
                                      length));
    EXPECT_EQ(length, kCustomerRecordLength);
    EXPECT_EQ(out.Zeme.str(), c.country) << c.taxId;
    EXPECT_EQ(out.Typ, c.type) << c.taxId;
    // The number was given as "8" and comes out right-aligned, so converting also pads it.
    EXPECT_EQ(out.CislOdbe.str(), "     8");
  }
  // Longer older records keep their bytes and zeros in the new fields.
  std::string image(900, '\0');
  TCustomerRecord probe{};
  // This DIČ would yield type 0; the 5 must win because a 900-byte record already reaches past the
  // type at offset 878.
  probe.DicOdber = "123-45678901";
  probe.Typ = 5;
  std::memcpy(image.data(), &probe, 900);
  TCustomerRecord out{};
  uint16_t length = 900;
  ASSERT_TRUE(
      ConvertCustomerRecord(reinterpret_cast<const uint8_t*>(image.data()), reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(out.Typ, 5);
  // The bytes before the customer number at offset 4 belong to the record's slot; a nonzero one
  // here marks it as deleted.
  image[0] = 1;
  EXPECT_FALSE(
      ConvertCustomerRecord(reinterpret_cast<const uint8_t*>(image.data()), reinterpret_cast<uint8_t*>(&out), length));
}

std::string Slurp(const std::string& path) {
  // Binary mode keeps the CR LF pairs, which the comparisons below rely on. A file that cannot be
  // opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(CustomersTest, TheFirstOpenWritesTheSettingsFileAndAnUnchangedOneIsLeftAlone) {
  const std::string path = dir / "F_ANASUB.INI";
  ASSERT_FALSE(Has("F_ANASUB.INI"));
  OpenCustomerFile();
  CloseCustomerFile();
  // The file is stored in the Kamenický encoding, while the literals below are UTF-8.
  const std::string text = KamenickyToUtf8(Slurp(path));
  for (const char* line : {"[Subjekt_AnalyzaPohybu]\r\n", "Datum_Zprac=00-00-0000\r\n", "Datum_Od=01-01-1990\r\n",
                           "Datum_Do=31-12-2049\r\n", "Faktury=1\r\n", "FakturyArc=0\r\n", "Prodejky=1\r\n",
                           "ATrida=70.0000\r\n", "BTrida=20.0000\r\n", "CTrida=10.0000\r\n", "[Subjekt_Nastaveni]\r\n",
                           "SuAuOdb=311000\r\n", "SuAuOdbZal=324000\r\n", "NadpisVyberu=Vlastní výběr\r\n",
                           "Vyber0=Výběr\r\n", "Vyber9=Výběr\r\n", "Menu0=1\r\n", "Menu4=1\r\n"})
    EXPECT_THAT(text, HasSubstr(line));
  // Make the file look old, open again: neither its bytes nor its time change.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const std::string before = Slurp(path);
  OpenCustomerFile();
  CloseCustomerFile();
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(Slurp(path), before);
  // A value that is no number falls back on its default and is written so.
  std::string changed = before;
  const size_t at = changed.find("ATrida=70.0000");
  ASSERT_NE(at, std::string::npos);
  // 14 is the length of "ATrida=70.0000", so the line end after it stays in place.
  changed.replace(at, 14, "ATrida=abc");
  Write("F_ANASUB.INI", changed);
  TPartnerAnalysisSettings s;
  ResetPartnerAnalysis(s);
  EXPECT_EQ(s.classLimit[0], 70);
  // Resetting both reads and repairs the file: "abc" is replaced by 70.0000, which restores the
  // earlier bytes exactly.
  EXPECT_EQ(Slurp(path), before);
}

}  // namespace
}  // namespace orb::partners::test
