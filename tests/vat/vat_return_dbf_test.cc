// PRIZ_DPH.DBF of both generations as python3-dbfread reads it, the period
// under the quarterly switch at export and import, and what an import keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/source_tree.h"
#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "vat/core/vat_return_dbf.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

// Takes only text that ends in a newline: a tail without one is dropped, so output ending in a
// newline yields no empty last entry. Three printed lines therefore give exactly three entries,
// which the size checks in the tests rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1)
    out.push_back(text.substr(start, p - start));
  return out;
}

// Unlike Lines, keeps what follows the last separator, so n separators give n + 1 pieces and empty
// text gives one empty piece. The last field of a comma-separated row is thus counted.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find(by, start)) != std::string::npos; start = p + 1)
    out.push_back(text.substr(start, p - start));
  out.push_back(text.substr(start));
  return out;
}

class VatReturnDbfTest : public TVatTest {
 protected:
  std::string DbfPath() const { return Native(shell::GetWorkingFolder() + "PRIZ_DPH.DBF"); }
  // Fields, lengths and the named fields' raw values as dbfread gives them.
  std::vector<std::string> Layout(const std::string& fields = "") {
    // The script's output is used as three lines for a file of one record: the field descriptions
    // joined by commas, the header and record lengths, and the requested raw values joined by "|".
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
         DbfPath(), fields},
        "");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failed run the callers' ASSERT on three lines stops the test before
    // it indexes the result.
    EXPECT_EQ(r.status, 0) << r.err;
    return Lines(r.out);
  }
  // Each value probes one conversion: a name one character longer than its field, a
  // representative's number that has no field, a flag, a date, and amounts needing two or four
  // decimals. The cells are not computed here, so the 0.5 in R210B is still there at export.
  static TVatReturnDph2 SecondGenerationReturn() {
    auto r = Return<TVatReturnDph2>(2005, 3);
    r.DAT_ZPRAC = D(31, 3, 2005);
    r.ZADNEPLNE = 1;
    r.JMENO = "Jaroslavaxy";  // 11 characters
    r.DICZASTUP = "CZ99999999";
    Cell(r, Dph2CellNumber("R210B")) = 1000.5;
    Cell(r, Dph2CellNumber("R325A")) = 12.3456;
    Cell(r, Dph2CellNumber("R550B")) = 0.8333;
    NormalizeVatReturnDph2(r);
    return r;
  }
  // Leaves the return file open, so a test that goes on to import closes it itself. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void ExportSecondGeneration(const TVatReturnDph2& r) {
    OpenVatReturnFileDph2();
    ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
    ExportVatReturnsDbf();
    ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
    ASSERT_TRUE(std::filesystem::exists(DbfPath()));
  }
  // Return supplies a record carrying the key, and the read then fills that same record. If no
  // return has the key, the test is marked failed but continues with the record as built.
  TVatReturnDph2 StoredDph2(int year, uint8_t period) {
    auto r = Return<TVatReturnDph2>(year, period);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(VatReturnFiles().Dph2, reinterpret_cast<uint8_t*>(&r)));
    return r;
  }
};

TEST_F(VatReturnDbfTest, TheSecondGenerationsFileHasItsFieldsInOrder) {
  ExportSecondGeneration(SecondGenerationReturn());
  const auto out = Layout("ROK,MESIC,CTVRTLETI,DAT_DUVOD,DAT_ZPRAC,ZADNEPLNE,JMENO,R210B,R325A,R550B");
  ASSERT_EQ(out.size(), 3u);
  const auto fields = Split(out[0], ',');
  ASSERT_EQ(fields.size(), 121u);
  const std::vector<std::string> head = {
      "ROK N 5 0",         "MESIC N 2 0",       "CTVRTLETI N 2 0",   "TYP N 1 0",        "PORADI N 2 0",
      "DAT_DUVOD D 8 0",   "DAT_ZPRAC D 8 0",   "DAT_ODESL D 8 0",   "DAT_UHRADY D 8 0", "DAT_PRIKAZ D 8 0",
      "DAT_STORNO D 8 0",  "ZADNEPLNE L 1 0",   "POZN C 40 0",       "DIC C 15 0",       "FINURAD C 30 0",
      "OBCHJMENO1 C 37 0", "OBCHJMENO2 C 25 0", "OBCHJMENO3 C 11 0", "PRIJMENI C 21 0",  "JMENO C 10 0",
      "TITUL C 4 0",       "HLCINNOST1 C 37 0", "HLCINNOST2 C 37 0", "PPRIJMENI C 21 0", "PJMENO C 10 0",
      "PPOSTAVENI C 37 0", "R210B N 14 2"};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(fields[i], head[i]) << i;
  // The 26 leading fields are followed by the cells in order, so cell n sits at index 26 + n - 1.
  // R325A is cell 38; R550B and R560B, cells 80 and 82, also have four decimals instead of two.
  EXPECT_EQ(fields[26 + 37], "R325A N 14 4");
  EXPECT_EQ(fields[26 + 79], "R550B N 14 4");
  EXPECT_EQ(fields[26 + 81], "R560B N 14 4");
  EXPECT_EQ(fields[120], "R815C N 14 2");
  // Header: 32 bytes, 32 for each of 121 fields and a terminator, 3905. Record: the deletion mark,
  // 396 bytes of leading fields and 95 cells of 14, 1 + 396 + 1330 = 1727.
  EXPECT_EQ(out[1], "3905 1727");
  // The unused quarter is a left-aligned "0 " while numbers in use are right-aligned, and an unset
  // date is eight blanks.
  EXPECT_EQ(out[2], " 2005| 3|0 |        |20050331|T|Jaroslavax|       1000.50|       12.3456|        0.8333");
}

TEST_F(VatReturnDbfTest, TheFirstGenerationsFileHasItsOwnFields) {
  OpenVatReturnFilePdph();
  auto r = Return<TVatReturnPdph>(2004, 12);
  r.PLNENI_EU = 1;
  r.ADRESA = "60200 Brno";
  Cell(r, PdphCellNumber("R360A")) = 0.25;
  Cell(r, PdphCellNumber("R780C")) = -5;
  NormalizeVatReturnPdph(r);
  ASSERT_TRUE(Store(VatReturnFiles().Pdph, &r));
  ExportVatReturnsDbfPdph();
  const auto out = Layout("PLNENI_EU,ZADNEPLNE,ADRESA,R360A,R780C");
  ASSERT_EQ(out.size(), 3u);
  const auto fields = Split(out[0], ',');
  ASSERT_EQ(fields.size(), 88u);
  EXPECT_EQ(fields[5], "PLNENI_EU L 1 0");
  EXPECT_EQ(fields[12], "ZADNEPLNE L 1 0");
  EXPECT_EQ(fields[22], "ADRESA C 37 0");
  EXPECT_EQ(fields[28], "R201A N 14 2");
  // Here 28 fields precede the cells, so R360A, cell 38, is at index 28 + 37.
  EXPECT_EQ(fields[28 + 37], "R360A N 14 4");
  // The header length follows from the field count: 32 + 88 x 32 + 1 = 2849.
  EXPECT_EQ(out[1], "2849 1275");
  EXPECT_EQ(out[2], "T|F|60200 Brno                           |        0.2500|         -5.00");
}

TEST_F(VatReturnDbfTest, ThePeriodTravelsInTheFieldOfThePayerKind) {
  // exported quarterly / imported quarterly → the period read back
  const struct {
    bool exportQuarterly, importQuarterly;
    const char* mesic;
    const char* ctvrtleti;
    uint8_t imported;
  } cases[] = {
      {true, true, " 0", " 1", 1},
      {true, false, " 0", " 1", 0},  // a quarterly return read as monthly: MESIC holds 0
      {false, true, " 1", "0 ", 0},  // a monthly return read as quarterly (the text "0")
      {false, false, " 1", "0 ", 1},
  };
  for (const auto& c : cases) {
    SetQuarterly(c.exportQuarterly);
    OpenVatReturnFileDph2();
    auto r = Return<TVatReturnDph2>(2005, 1);
    NormalizeVatReturnDph2(r);
    ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
    ExportVatReturnsDbf();
    const auto out = Layout("MESIC,CTVRTLETI");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2], std::string(c.mesic) + "|" + c.ctvrtleti);
    // Imported into an empty file.
    CloseVatReturnFileDph2();
    // Both the data and its index go, so the single record counted after the import can only have
    // come from the DBF.
    std::filesystem::remove(Native(shell::GetFileName(kDph2FileCode) + ".DAT"));
    std::filesystem::remove(Native(shell::GetFileName(kDph2FileCode) + ".IX"));
    SetQuarterly(c.importQuarterly);
    OpenVatReturnFileDph2();
    ImportVatReturnsDbf();
    ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
    EXPECT_EQ(recfile::UsedRecordCount(VatReturnFiles().Dph2), 1);
    // The key lookup inside StoredDph2 is the real check of the imported period; the record it
    // returns is not needed.
    EXPECT_NO_FATAL_FAILURE(StoredDph2(2005, c.imported));
    CloseVatReturnFileDph2();
    // The next case stores the same key, 2005 and period 1, so it has to start without this case's
    // return.
    std::filesystem::remove(Native(shell::GetFileName(kDph2FileCode) + ".DAT"));
    std::filesystem::remove(Native(shell::GetFileName(kDph2FileCode) + ".IX"));
  }
}

TEST_F(VatReturnDbfTest, AnImportReplacesTheReturnButKeepsTheRepresentativeAndReadsOnlyTAsSet) {
  const TVatReturnDph2 original = SecondGenerationReturn();
  ExportSecondGeneration(original);
  CloseVatReturnFileDph2();
  // The file as another program changed it: another note, a flag "X".
  {
    // The fields are defined before the file is created. The record is first filled from the
    // original, then two fields are overwritten, and only the append comes after that, so the
    // changes are part of the written record. The block ends the object's life before the import
    // opens the file.
    exchange::TDbfFile dbf(DbfPath());
    DefineVatReturnDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    WriteVatReturnDbfRecord(dbf, original);
    dbf.DbfSetFieldText("POZN", "Opraveno");
    dbf.DbfSetFieldText("ZADNEPLNE", "X");
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  OpenVatReturnFileDph2();
  ImportVatReturnsDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  const TVatReturnDph2 r = StoredDph2(2005, 3);
  EXPECT_EQ(r.POZN.str().substr(0, 8), "Opraveno");
  // The stored return had the flag set, so 0 shows that the import overwrote it and did not merely
  // leave it alone.
  EXPECT_EQ(r.ZADNEPLNE, 0) << "only \"T\" is set";
  EXPECT_EQ(r.JMENO.str(), "Jaroslavax  ") << "cut to 10 by the file";
  EXPECT_EQ(r.DICZASTUP.str(), "CZ99999999  ") << "the representative does not travel and is kept";
  EXPECT_EQ(int32_t(r.DAT_ZPRAC), D(31, 3, 2005));
  EXPECT_EQ(int32_t(r.DAT_DUVOD), 0);
  EXPECT_DOUBLE_EQ(CellValue(r, Dph2CellNumber("R210B")), 1000.5);
  EXPECT_NEAR(CellValue(r, Dph2CellNumber("R325A")), 12.3456, 1e-9);
  EXPECT_NEAR(CellValue(r, Dph2CellNumber("R550B")), 0.8333, 1e-9) << "four decimals both ways";
  // The imported return has the key of the stored one, 2005 and period 3, so it takes its place
  // instead of adding a second record.
  EXPECT_EQ(recfile::UsedRecordCount(VatReturnFiles().Dph2), 1);
}

TEST(VatDbfFieldNames, NumbersNameTheFieldsOfTheTable) {
  const struct {
    // These numbers are not positions in the exported file: DICZASTUP has number 15 but no field
    // there, and 4 has no name. Cell n has number 27 + n, so R325A, cell 38, is 65, and 123 lies
    // just past the last cell.
    int number;
    const char* name;
  } cases[] = {{0, "TYP"},    {1, "PORADI"},     {2, "MESIC"},      {3, "CTVRTLETI"},   {4, ""},
               {5, "ROK"},    {12, "ZADNEPLNE"}, {15, "DICZASTUP"}, {27, "PPOSTAVENI"}, {28, "R210B"},
               {65, "R325A"}, {122, "R815C"},    {123, ""}};
  for (const auto& c : cases) EXPECT_EQ(VatDbfFieldName(c.number), c.name) << c.number;
}

}  // namespace
}  // namespace orb::vat::test
