// The card exchange: the own and the general dBASE layout as python3-dbfread
// reads them and back into a card, the general layout's disposal rule, and
// the lines of the old text file of small-asset state.
#include <cstring>
#include <vector>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_card_exchange.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using TCardExchangeTest = SmallAssetsCoreTest;

// Builds a card filled the same way for every test, with only the kind varying, so the expected
// file values can be written as literals. Codes are given unpadded here and reach their stored
// width at the end.
TSmallAssetCard SampleCard(std::string_view kind) {
  TSmallAssetCard c{};
  c.Version = kSmallAssetCardVersion;
  c.DMDRUH = kind;
  c.DMINVCIS = "77";
  c.DMNAZEV = "Lampa stolní"_kam;
  c.DMSKLPOL = "123";
  c.DMUMISTEN1 = "4";
  c.DMUMISTEN2 = "56";
  c.DMUMISTEN3 = "789";
  c.DMODPMISTO = "12";
  c.DMSTREDISK = "10203";
  c.DMMNOZSTVI = 3;
  c.DMJEDNCENA = 1250.5;
  // Kept equal to quantity times unit price, 3 x 1250.5 = 3751.5, because the general layout
  // carries all three values and each is checked.
  c.DMCELKCENA = 3751.5;
  c.DMDZARAZEN = common::DMYToDate(15, 1, 2024);
  c.DMDZMENY = common::DMYToDate(20, 3, 2024);
  // The last document's fields as the application of a document stores them.
  c.DMPOSLPOHY = " 7";
  c.DMPOSLDOKL = "    42";
  c.DMFAKTURA = "   2024001";
  c.DMSTANICE = 3;
  c.DMPOCETDOK = 2;
  c.DMOBDOBIOD = common::PeriodNumber("01-24");
  c.DMOBDOBIDO = kSmallAssetHeldPeriod;
  c.DMINTCIS = 1;
  // Has to come after the fields are filled: it turns "77" into the stored "      77". Without it,
  // the byte comparison of the own layout would set unpadded codes against padded ones.
  NormaliseSmallAssetCard(c);
  return c;
}

// The columns ("name type length decimals") and the first record's raw
// values as python3-dbfread gives them.
struct TDbfView {
  std::vector<std::string> columns, values;
};
// Runs the fixture script on a finished file and splits its output: columns at commas in the first
// line, values at bars in the second. An independent reader catches a mistake that the writer and
// our own reader share. A failed run is recorded as a test failure, but the function still returns
// a view.
TDbfView ReadWithDbfread(const std::string& dosName) {
  const orb::testing::TToolResult t = orb::testing::RunTool(
      {"/usr/bin/python3",
       std::string(orb::test_folders::SourceDir()) + "/tests/smallassets/core/fixtures/dbf_columns.py",
       platform::NativeFileName(dosName)},
      "");
  EXPECT_EQ(t.status, 0) << t.err;
  TDbfView v;
  const std::string header = t.out.substr(0, t.out.find('\n'));
  // The bound is inclusive, so an empty piece after a last comma still counts as a column. For
  // "AB,CD" the start moves 0, 3, 6, and 6 is past the length of 5, which ends the loop.
  for (size_t at = 0; at <= header.size();) {
    const size_t comma = std::min(header.find(',', at), header.size());
    v.columns.push_back(header.substr(at, comma - at));
    at = comma + 1;
  }
  // Clamped because substr throws when it starts beyond the end. Output without a newline makes
  // the header the whole text, and header size + 1 would then be one too far; the row becomes
  // empty instead.
  const std::string row = t.out.substr(std::min(t.out.size(), header.size() + 1));
  for (size_t at = 0; at < row.size();) {
    const size_t bar = std::min(row.find_first_of("|\n", at), row.size());
    v.values.push_back(row.substr(at, bar - at));
    // Stops at the end of the first record, so further lines of output would not be added to its
    // values.
    if (bar < row.size() && row[bar] == '\n') break;
    at = bar + 1;
  }
  return v;
}

using TDefine = void (*)(exchange::TDbfFile&);
using TWrite = void (*)(exchange::TDbfFile&, const uint8_t*);
using TRead = void (*)(exchange::TDbfFile&, uint8_t*);

// Writes a file holding a single card. The fields are defined before the file is created, and the
// record is filled before it is appended. The ASSERT needs a void function and leaves only this
// one, so the calling test carries on after a failure here.
void WriteOne(const std::string& name, const TSmallAssetCard& c, TDefine define, TWrite write) {
  exchange::TDbfFile dbf(name);
  define(dbf);
  dbf.DbfCreate();
  ASSERT_EQ(dbf.DbfTakeError(), 0);
  write(dbf, reinterpret_cast<const uint8_t*>(&c));
  dbf.DbfAppendRecord();
  dbf.DbfDone();
}

// Reads the first record back into a card that starts as zeros, so whatever the reader does not
// set shows up as zero. It returns a value, which is why the status is checked with EXPECT and not
// ASSERT.
TSmallAssetCard ReadOne(const std::string& name, TRead read) {
  exchange::TDbfFile in(name);
  in.DbfOpen();
  EXPECT_EQ(in.DbfTakeError(), 0);
  in.DbfReadNext();
  TSmallAssetCard back{};
  read(in, reinterpret_cast<uint8_t*>(&back));
  return back;
}

// Finds a value by column name. The blank added to the name keeps "MISTO" from matching "MISTO1
// ...". Both lengths bound the search, so a row cut short yields "<missing>" and a readable
// mismatch, not an access past the end.
std::string Column(const TDbfView& v, std::string_view name) {
  for (size_t i = 0; i < v.columns.size() && i < v.values.size(); ++i)
    if (v.columns[i].rfind(std::string(name) + " ", 0) == 0) return v.values[i];
  return "<missing>";
}

TEST_F(TCardExchangeTest, OwnLayoutAsDbfreadReadsItAndBack) {
  const TSmallAssetCard c = SampleCard(" 2");
  const std::string name = shell::GetWorkingFolder() + "DM_MADBF";
  WriteOne(name, c, DefineOwnCardDbfFields, WriteOwnCardDbfRecord);
  const TDbfView v = ReadWithDbfread(name);
  // ASSERT, because the lines below index up to column 21.
  ASSERT_EQ(v.columns.size(), 22u);
  EXPECT_EQ(v.columns[0], "DMDRUH C 2 0");
  EXPECT_EQ(v.columns[8], "DMMNOZSTVI N 13 3");
  EXPECT_EQ(v.columns[11], "DMDZARAZEN D 8 0");
  EXPECT_EQ(v.columns[21], "DMOBDOBIDO N 5 0");
  EXPECT_EQ(Column(v, "DMDRUH"), " 2");
  EXPECT_EQ(Column(v, "DMINVCIS"), "      77");
  EXPECT_EQ(Column(v, "DMMNOZSTVI"), "        3.000");
  EXPECT_EQ(Column(v, "DMJEDNCENA"), "      1250.50");
  EXPECT_EQ(Column(v, "DMDZARAZEN"), "20240115");
  EXPECT_EQ(Column(v, "DMDVYRAZEN"), "        ");
  EXPECT_EQ(Column(v, "DMSTANICE"), " 3");
  EXPECT_EQ(Column(v, "DMOBDOBIDO"), "19999");

  // Any value other than the sample's own internal number 1 serves here: the card must come back
  // with 7, taken from the counter, which then moves on to 8.
  SmallAssetImportCounter() = 7;
  TSmallAssetCard back = ReadOne(name, ReadOwnCardDbfRecord);
  EXPECT_EQ(int(back.DMINTCIS), 7);  // the internal number is not exchanged
  EXPECT_EQ(SmallAssetImportCounter(), 8);
  // The one field expected to differ is put back before the comparison, which covers the whole
  // structure byte by byte, string padding included.
  back.DMINTCIS = c.DMINTCIS;
  for (size_t i = 0; i < sizeof c; ++i)
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&back)[i], reinterpret_cast<const uint8_t*>(&c)[i]) << "byte " << i;
}

// Numbers a file holds outside their card field's range are held to it,
// not wrapped round (99999 would wrap to -31073 as a 16-bit period).
TEST_F(TCardExchangeTest, OwnLayoutNumbersOutsideTheirFieldsAreHeld) {
  const TSmallAssetCard c = SampleCard(" 2");
  const std::string name = shell::GetWorkingFolder() + "WILD.DBF";
  {
    // WriteOne cannot be used, since fields are overwritten between filling and appending the
    // record. The enclosing block ends the writer's life before ReadOne opens the same file.
    exchange::TDbfFile dbf(name);
    DefineOwnCardDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    WriteOwnCardDbfRecord(dbf, reinterpret_cast<const uint8_t*>(&c));
    // These texts must follow the normal write, which would otherwise put the card's valid values
    // back over them.
    dbf.DbfSetFieldText("DMSTANICE", "-1");
    dbf.DbfSetFieldText("DMOBDOBIOD", "99999");
    dbf.DbfSetFieldText("DMOBDOBIDO", "70000");
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  const TSmallAssetCard back = ReadOne(name, ReadOwnCardDbfRecord);
  EXPECT_EQ(int(back.DMSTANICE), 0);
  EXPECT_EQ(int(back.DMOBDOBIOD), 32767);
  // Wrapping would be harder to notice here than for 99999: 70000 - 65536 = 4464, a positive
  // number that gives no sign of the overflow.
  EXPECT_EQ(int(back.DMOBDOBIDO), 32767);
}

TEST_F(TCardExchangeTest, GeneralLayoutKeepsAOneDigitKind) {
  const TSmallAssetCard c = SampleCard(" 2");
  const std::string name = shell::GetWorkingFolder() + "EMA00020.DBF";
  WriteOne(name, c, DefineGeneralCardDbfFields, WriteGeneralCardDbfRecord);
  const TDbfView v = ReadWithDbfread(name);
  ASSERT_EQ(v.columns.size(), 65u);
  EXPECT_EQ(v.columns[0], "INVCTYP C 1 0");
  EXPECT_EQ(v.columns[64], "TYPOFADD C 2 0");
  // Codes are filled with zeros to the column width, so "77" becomes "00000077". The cost centre
  // "10203" is split into ZAVOD "10" and STRED "203".
  const struct {
    const char* column;
    const char* value;
  } cases[] = {
      {"INVCTYP", "2"},
      {"INVCDRUH", "000"},
      {"INVCISLO", "00000077"},
      {"MISTO1", "04"},
      {"MISTO2", "056"},
      {"MISTO3", "000789"},
      {"ODPPRAC", "00012"},
      {"CICESA", "000000000"},
      {"ROKVYR", "   0"},
      {"DATZARAZ", "20240115"},
      {"DATUCODP", "20240115"},
      {"JDVSTCEN", "      1250.50"},
      {"MNOZSTVI", "         3.00"},
      {"CDVSTCEN", "      3751.50"},
      {"PROCVYUZ", "       100.00"},
      {"DATPOHYB", "20240320"},
      {"ZAVOD", "10"},
      {"STRED", "203"},
      {"DODPSTOP", "A"},
      {"TYPOFADD", "0 "},
      {"DATVYRAZ", "        "},
  };
  for (const auto& k : cases) EXPECT_EQ(Column(v, k.column), k.value) << k.column;

  // Read back: the kind, codes, prices and dates; a card without a disposal
  // date is held (period to 19999).
  SmallAssetImportCounter() = 1;
  const TSmallAssetCard back = ReadOne(name, ReadGeneralCardDbfRecord);
  EXPECT_EQ(back.DMDRUH.str(), " 2");
  // The leading zeros of the file turn back into blanks of the stored form; the cost centre below
  // is joined again from its two columns.
  EXPECT_EQ(back.DMINVCIS.str(), "      77");
  EXPECT_EQ(back.DMSTREDISK.str(), "10203");
  EXPECT_EQ(back.DMUMISTEN3.str(), "   789");
  EXPECT_EQ(back.DMODPMISTO.str(), "    12");
  EXPECT_DOUBLE_EQ(double(back.DMJEDNCENA), 1250.5);
  EXPECT_DOUBLE_EQ(double(back.DMCELKCENA), 3751.5);
  EXPECT_DOUBLE_EQ(double(back.DMMNOZSTVI), 3);
  EXPECT_EQ(int(back.DMDZARAZEN), int(c.DMDZARAZEN));
  EXPECT_EQ(int(back.DMDZMENY), int(c.DMDZMENY));
  EXPECT_EQ(int(back.DMOBDOBIDO), int(kSmallAssetHeldPeriod));
  // The card was zeroed before reading, so the version can only come from the reader.
  EXPECT_EQ(int(back.Version), int(kSmallAssetCardVersion));
}

TEST_F(TCardExchangeTest, GeneralLayoutDisposalSetsTheQuantityAndThePeriod) {
  const std::string name = shell::GetWorkingFolder() + "EMA00020.DBF";
  // Each row goes through a full write and read, with the expected card on the right. The three
  // quantities differ, so the quantity printed with a failure identifies its row.
  struct {
    double quantity;
    int32_t disposal;
    double wantQuantity;
    int32_t wantDisposal;
    int16_t wantPeriodTo;
  } const cases[] = {
      // A disposal date empties the card and ends it in that month.
      {3, common::DMYToDate(10, 5, 2024), 0, common::DMYToDate(10, 5, 2024), common::PeriodNumber("05-24")},
      // No disposal date and nothing left: disposed on the working date.
      {0, 0, 0, common::DMYToDate(20, 3, 2024), kSmallAssetHeldPeriod},
      {2, 0, 2, 0, kSmallAssetHeldPeriod},
  };
  for (const auto& k : cases) {
    TSmallAssetCard c = SampleCard(" 2");
    c.DMMNOZSTVI = k.quantity;
    c.DMDVYRAZEN = k.disposal;
    WriteOne(name, c, DefineGeneralCardDbfFields, WriteGeneralCardDbfRecord);
    const TSmallAssetCard back = ReadOne(name, ReadGeneralCardDbfRecord);
    EXPECT_DOUBLE_EQ(double(back.DMMNOZSTVI), k.wantQuantity) << k.quantity;
    EXPECT_EQ(int(back.DMDVYRAZEN), k.wantDisposal) << k.quantity;
    EXPECT_EQ(int(back.DMOBDOBIDO), int(k.wantPeriodTo)) << k.quantity;
  }
}

// Neither value survives the round trip unchanged: kind 0 comes back as " 3", and an empty cost
// centre comes back as a zero.
TEST_F(TCardExchangeTest, GeneralLayoutEmptyKindAndCostCentre) {
  TSmallAssetCard c = SampleCard(" 0");
  c.DMSTREDISK = "";
  const std::string name = shell::GetWorkingFolder() + "EMA00020.DBF";
  WriteOne(name, c, DefineGeneralCardDbfFields, WriteGeneralCardDbfRecord);
  const TSmallAssetCard back = ReadOne(name, ReadGeneralCardDbfRecord);
  EXPECT_EQ(back.DMDRUH.str(), " 3");
  EXPECT_EQ(back.DMSTREDISK.str(), "    0");  // "00000" in its stored form
}

// Positions from 1: kind 5, cost centre 7-8 and 10-12, person 14-18, stock
// item 20-34, inventory number 36-40, person's name 42-56, name 58-69,
// inclusion 71-76, unit price in hundredths 78-87, quantity 89-94, last
// change 122-127.
std::string OldLine() {
  std::string l(130, ' ');
  // Takes positions counted from 1 and overwrites exactly as many characters as it is given, so
  // the line keeps its length of 130. For example, "00777" at 36 fills indexes 35 to 39.
  auto put = [&l](size_t at, std::string_view s) { l.replace(at - 1, s.size(), s); };
  put(5, "2");
  put(7, "01");
  put(10, "234");
  put(14, "  417");
  put(20, "000000000012345");
  put(36, "00777");
  put(42, "Novák Jan      "_kam);
  put(58, "Psací stůl  "_kam);
  put(71, "230115");
  put(78, "  12 345 0");
  put(89, "    12");
  put(122, "240320");
  return l;
}

TEST_F(TCardExchangeTest, OldFormatLine) {
  // The second argument becomes the card's internal number, checked below as 5.
  const TOldStateLine p = ParseOldSmallAssetLine(OldLine(), 5);
  const TSmallAssetCard& c = p.card;
  EXPECT_EQ(c.DMDRUH.str(), " 2");
  EXPECT_EQ(c.DMSTREDISK.str(), " 1234");  // "01" + "234" right-aligned as stored
  EXPECT_EQ(c.DMODPMISTO.str(), "   417");
  EXPECT_EQ(c.DMINVCIS.str(), "     777");
  EXPECT_EQ(common::TrimText(c.DMNAZEV.view()), std::string("Psací stůl"_kam));
  // The old line has no location, so the three codes become zeros, each padded to its own stored
  // width of 2, 3 and 6.
  EXPECT_EQ(c.DMUMISTEN1.str(), " 0");
  EXPECT_EQ(c.DMUMISTEN2.str(), "  0");
  EXPECT_EQ(c.DMUMISTEN3.str(), "     0");
  EXPECT_DOUBLE_EQ(double(c.DMJEDNCENA), 1234.5);  // 123450 hundredths, blanks removed
  EXPECT_DOUBLE_EQ(double(c.DMMNOZSTVI), 12);
  // The line holds no total; it is computed as 12 x 1234.5 = 14814.
  EXPECT_DOUBLE_EQ(double(c.DMCELKCENA), 14814);
  EXPECT_EQ(int(c.DMDZARAZEN), common::DMYToDate(15, 1, 2023));
  EXPECT_EQ(int(c.DMDZMENY), common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(int(c.DMDVYRAZEN), 0);
  EXPECT_EQ(int(c.DMINTCIS), 5);
  // Stamped as a current card held in the register, so that a later
  // conversion of the card file does not read it as the oldest layout.
  EXPECT_EQ(int(c.Version), int(kSmallAssetCardVersion));
  EXPECT_EQ(int(c.DMOBDOBIDO), int(kSmallAssetHeldPeriod));
  // The person travels beside the card: the number in the same six-character form as DMODPMISTO,
  // the name with its trailing blanks kept.
  EXPECT_EQ(p.workerNumber, "   417");
  EXPECT_EQ(p.workerName, std::string("Novák Jan      "_kam));

  // A line that ends inside the name: the fields behind it are empty.
  const TOldStateLine shortLine = ParseOldSmallAssetLine(OldLine().substr(0, 62), 1);
  // The name starts at position 58, so 62 characters leave five letters of it.
  EXPECT_EQ(common::TrimText(shortLine.card.DMNAZEV.view()), std::string("Psací"_kam));
  EXPECT_EQ(int(shortLine.card.DMDZARAZEN), 0);
  EXPECT_DOUBLE_EQ(double(shortLine.card.DMMNOZSTVI), 0);
}

}  // namespace
}  // namespace orb::smallassets::test
