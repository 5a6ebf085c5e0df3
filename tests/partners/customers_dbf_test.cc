// ODBERATE.DBF: the structure python3-dbfread reads from an export, the
// values of a new customer as stored bytes, and a raw fixture imported and
// exported again (byte fields kept in their low bits, the IČ zero-padded,
// only an upper-case "T" true, the DIČ trimmed, A_DLZBYVA blank).
#include <fstream>
#include <tuple>
#include <sstream>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_file.h"
#include "partners/core/customers_dbf.h"
#include "partners_fixture.h"
#include "records/shell/install_record.h"

namespace orb::partners::test {
namespace {

// Sends customer records out to ODBERATE.DBF and back, and compares exact field bytes and not just
// parsed values. The tests share the fixture's directory and the one customer file, so a record
// has to be normalised and added before the export can show it. Exported rows are read back by a
// Python script, independently of the C++ code that wrote them.
class CustomersDbfTest : public TPartnersTest {};

// Every value of record 0 as hexadecimal bytes, by field name.
std::map<std::string, std::string> RawRow(const std::string& path) {
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       path, "raw"},
      "");
  // EXPECT is used because gtest's ASSERT macros need a function returning void. If the script
  // fails to produce a row, the map stays empty and the callers' row.at() throws, which gtest
  // reports as a failure.
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::string> row;
  std::istringstream in(r.out);
  std::string tag, number, name, value;
  while (in >> tag) {
    if (tag == "R") {
      in >> number >> name;
      std::getline(in, value);
      // Reading the name leaves the separating blank in front of the value; just that one is
      // removed, and an empty value stays empty.
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      if (number == "0") row[name] = value;
    } else {
      std::getline(in, value);
    }
  }
  return row;
}

std::string Hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string h;
  // The unsigned type matters: a byte above 127 held in a signed char would give a negative index
  // into the digits. "F" (0x46) becomes "46".
  for (unsigned char c : bytes) h += {d[c >> 4], d[c & 15]};
  return h;
}

TEST_F(CustomersDbfTest, TheExportHasTheNinetyFourFieldsInOrder) {
  OpenCustomerFile();
  PrepareNewCustomer();
  AddTo(CustomerFile().File, CustomerFile().Record);
  ExportCustomersDbf(CustomerFile().File);
  const std::string dump = DbfDump(dir / "ODBERATE.DBF");
  std::istringstream in(dump);
  std::string line, fields;
  int count = 0;
  // Field lines of the dump read "F name type length decimals"; dropping the first two characters
  // leaves the text compared below.
  while (std::getline(in, line))
    if (line.rfind("F ", 0) == 0) fields += line.substr(2) + "\n", ++count;
  EXPECT_EQ(count, kCustomerDbfFieldCount);
  // Each fragment spans neighbouring lines, so it fails when a field inside that run is inserted,
  // moved, resized or retyped.
  EXPECT_THAT(fields, HasSubstr("CISLODBE N 6 0\nDEALER N 6 0\nICOODBER C 8 0\nDIC_ODBER C 16 0\n"));
  EXPECT_THAT(fields, HasSubstr("TRASA N 5 0\nPSC N 5 0\nPENALE N 5 3\nSMLSPLAT N 3 0\n"));
  EXPECT_THAT(fields, HasSubstr("ZAKAZSLEVY L 1 0\nPRIRAZKA N 6 3\n"));
  EXPECT_THAT(fields, HasSubstr("DATUMOTEV D 8 0\nDATUMUZAV D 8 0\nABC C 1 0\n"));
  EXPECT_THAT(fields,
              HasSubstr("A_DLVYSTA N 14 2\nA_DLFAKTU N 14 2\nA_DLZBYVA N 14 2\nA_DLNFAKT N 9 0\nVYBER0 L 1 0\n"));
  EXPECT_THAT(fields, HasSubstr("A_PRUMERFA N 12 2\nLIMITON L 1 0\nSTOPEVID L 1 0\nSTOPANAL L 1 0\nSTOPOBCH L 1 0\n"));
  std::ifstream file(dir / "ODBERATE.DBF", std::ios::binary);
  std::string head(12, '\0');
  file.read(head.data(), 12);
  // Bytes 8 and 9 of a DBF header hold its length, low byte first: 32 for the header proper, 94 ×
  // 32 for the field descriptors and 1 for the terminator make 3041.
  EXPECT_EQ(uint8_t(head[8]) | uint8_t(head[9]) << 8, 3041);
  // The record length counts the deletion mark as one byte besides the field widths, so resizing a
  // field changes it.
  EXPECT_EQ(uint8_t(head[10]) | uint8_t(head[11]) << 8, 1171);
}

TEST_F(CustomersDbfTest, ANewCustomerIsExportedWithItsNormalisedValues) {
  OpenCustomerFile();
  PrepareNewCustomer();
  TCustomerRecord& r = CustomerFile().Record;
  r.NazOdbe1 = "Odběratel"_kam;
  r.KodMeny = "CZK";
  r.Psc = "110 00";
  r.Penale = 0.05;
  r.Prirazka = 5.0;
  NormalizeCustomerRecord(r);
  AddTo(CustomerFile().File, r);
  ExportCustomersDbf(CustomerFile().File);
  const auto row = RawRow(dir / "ODBERATE.DBF");
  char due[8];
  // Three characters, right-aligned, match the width of SMLSPLAT (N 3 0).
  std::snprintf(due, sizeof due, "%3d", int(shell::InstallationRecord().PocetDniSplatnostiFakt));
  EXPECT_EQ(row.at("ICOODBER"), Hex("00000000"));
  EXPECT_EQ(row.at("DIC_ODBER"), Hex("0" + std::string(15, ' ')));
  // The blank inside "110 00" is dropped, which leaves exactly the five characters of PSC.
  EXPECT_EQ(row.at("PSC"), Hex("11000"));
  EXPECT_EQ(row.at("SUAUODBE"), Hex("311000"));
  EXPECT_EQ(row.at("SUAUZALO"), Hex("324000"));
  EXPECT_EQ(row.at("SMLSPLAT"), Hex(due));
  // PENALE is five wide with three decimals, so 0.050 fills it; PRIRAZKA is six wide, so 5.000
  // gets one leading blank.
  EXPECT_EQ(row.at("PENALE"), Hex("0.050"));
  EXPECT_EQ(row.at("PRIRAZKA"), Hex(" 5.000"));
  EXPECT_EQ(row.at("DATUMOTEV"), Hex(std::string(8, ' ')));
  EXPECT_EQ(row.at("VYBER0"), Hex("F"));
  EXPECT_EQ(row.at("A_DLZBYVA"), Hex(std::string(14, ' ')));
}

TEST_F(CustomersDbfTest, ARawFixtureComesBackAsTheRulesSay) {
  {
    // The block ends the writer's life before the import opens the same path.
    exchange::TDbfFile dbf(dir / "ODBERATE.DBF");
    // Wider number fields than the export's, as another program may write.
    const std::tuple<const char*, char, int, int> fields[] = {
        {"CISLODBE", 'N', 6, 0},   {"NAZODBE1", 'C', 25, 0}, {"FORMULAR", 'N', 3, 0},  {"SKUPINA", 'N', 6, 0},
        {"ICOODBER", 'C', 8, 0},   {"VYBER3", 'L', 1, 0},    {"VYBER4", 'L', 1, 0},    {"VYBER5", 'L', 1, 0},
        {"DIC_ODBER", 'C', 16, 0}, {"DATUMOTEV", 'D', 8, 0}, {"DATUMUZAV", 'D', 8, 0}, {"A_DLVYSTA", 'N', 14, 2}};
    // Just these 12 fields exist in the fixture, so the import also has to cope with the export's
    // other fields being absent.
    for (const auto& [name, type, length, decimals] : fields)
      dbf.DbfAddField(name, type, uint8_t(length), uint8_t(decimals));
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    dbf.DbfSetFieldText("CISLODBE", "     7");
    dbf.DbfSetFieldText("NAZODBE1", "Dovoz");
    dbf.DbfSetFieldText("FORMULAR", "300");
    dbf.DbfSetFieldText("SKUPINA", " 70000");
    dbf.DbfSetFieldText("ICOODBER", "1234");
    dbf.DbfSetFieldText("VYBER3", "t");
    dbf.DbfSetFieldText("VYBER4", "Y");
    dbf.DbfSetFieldText("VYBER5", "T");
    dbf.DbfSetFieldText("DIC_ODBER", " CZ12345678");
    dbf.DbfSetFieldText("DATUMOTEV", "20240131");
    dbf.DbfSetFieldText("DATUMUZAV", "20241399");
    dbf.DbfSetFieldText("A_DLVYSTA", "1500.25");
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  OpenCustomerFile();
  ImportCustomersDbf(CustomerFile().File);
  const std::vector<TCustomerRecord> in = InKeyOrder<TCustomerRecord>(CustomerFile().File, 1);
  ASSERT_EQ(in.size(), 1u);
  // 300 does not fit a byte: 300 - 256 = 44. In the same way the group 70000 becomes 70000 - 65536
  // = 4464.
  EXPECT_EQ(in[0].Formular, 44);
  EXPECT_EQ(uint16_t(in[0].Skupina), 70000 & 0xFFFF);
  EXPECT_EQ(in[0].IcoOdber.str(), "00001234");
  EXPECT_EQ(in[0].Vyber[3], 0);
  EXPECT_EQ(in[0].Vyber[4], 0);
  EXPECT_EQ(in[0].Vyber[5], 1);
  EXPECT_NE(int32_t(in[0].DatumOtev), 0);
  // "20241399" has month 13 and day 99; such a date is stored as zero, the empty date.
  EXPECT_EQ(int32_t(in[0].DatumUzav), 0);
  // With the fixture gone, the row read below can only come from the new export.
  std::filesystem::remove(dir / "ODBERATE.DBF");
  ExportCustomersDbf(CustomerFile().File);
  const auto row = RawRow(dir / "ODBERATE.DBF");
  EXPECT_EQ(row.at("FORMULAR"), Hex("44"));
  EXPECT_EQ(row.at("ICOODBER"), Hex("00001234"));
  EXPECT_EQ(row.at("VYBER3"), Hex("F"));
  EXPECT_EQ(row.at("VYBER5"), Hex("T"));
  // The leading blank is gone and the ten characters left are padded on the right to sixteen.
  EXPECT_EQ(row.at("DIC_ODBER"), Hex("CZ12345678      "));
  EXPECT_EQ(row.at("DATUMOTEV"), Hex("20240131"));
  EXPECT_EQ(row.at("A_DLVYSTA"), Hex("       1500.25"));
  EXPECT_EQ(row.at("A_DLZBYVA"), Hex(std::string(14, ' ')));
}

// The number is clamped first and then cut to its low bits: -1 gives 255 in a byte, 1e30 ends at
// an upper limit whose low bits are all ones, and -1e30 at a lower limit whose low bits are zero.
// Text that is not wholly a number, such as "12x", counts as 0.
TEST(CustomerDbfNumbers, ByteAndWordFieldsKeepTheLowBitsOfAClampedNumber) {
  struct TCase {
    const char* text;
    int bits;
    uint64_t expected;
  };
  const TCase cases[] = {
      {"300", 8, 44},   {"  300 ", 8, 44}, {"70000", 16, 4464}, {"-1", 8, 255}, {"1e30", 8, 255},
      {"-1e30", 16, 0}, {"abc", 8, 0},     {"", 16, 0},         {"12x", 8, 0},  {"65535", 16, 65535},
  };
  for (const TCase& c : cases) EXPECT_EQ(DbfNumberLowBits(c.text, c.bits), c.expected) << c.text;
}

// VYBERn sits at index 20 + n. Valid indexes run from 0 to 39; on either side of them the name is
// empty, not an error.
TEST(CustomerDbfNames, TheIndexesNameTheFieldsFromTheKindOnwards) {
  EXPECT_EQ(CustomerDbfFieldName(0), "CISDRUHX");
  EXPECT_EQ(CustomerDbfFieldName(19), "LIMITFAKTU");
  EXPECT_EQ(CustomerDbfFieldName(20), "VYBER0");
  EXPECT_EQ(CustomerDbfFieldName(29), "VYBER9");
  EXPECT_EQ(CustomerDbfFieldName(30), "A_POCETFA");
  EXPECT_EQ(CustomerDbfFieldName(32), "LIMITON");
  EXPECT_EQ(CustomerDbfFieldName(35), "STOPOBCH");
  EXPECT_EQ(CustomerDbfFieldName(38), "A_DLZBYVA");
  EXPECT_EQ(CustomerDbfFieldName(39), "A_DLNFAKT");
  EXPECT_EQ(CustomerDbfFieldName(40), "");
  EXPECT_EQ(CustomerDbfFieldName(-1), "");
}

}  // namespace
}  // namespace orb::partners::test
