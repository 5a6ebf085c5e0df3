// The check of a DBF before an import: number texts by dBASE's rules, the
// room a number has in its field, and a file's fields against a layout.
#include "exchange/core/dbf_check.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "exchange/exchange_util.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;

TEST(DbfCheck, NumberTextsByDbaseRules) {
  const struct {
    const char* text;
    uint8_t decimals;
    bool number;
  } cases[] = {
      {"", 2, true},          {"      ", 2, true},  {"   12.50", 2, true}, {"-12.5", 2, true}, {"12", 2, true},
      {"12   ", 0, true},     {".5", 2, true},      {"5.", 2, true},       {"-", 2, false},    {"nan", 2, false},
      {"inf", 2, false},      {"0x10", 0, false},   {"1.2.3", 2, false},   {"--5", 0, false},  {"1e308", 0, false},
      {"+5", 0, false},       {"12.345", 2, false}, {"1.5", 0, false},     {"1 2", 0, false},  {".", 2, false},
      {"\xe9\xe9", 0, false}, {"*****", 0, false},  {"- 5", 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDbfNumberText(c.text, c.decimals), c.number) << "[" << c.text << "]";
}

TEST(DbfCheck, ANumberFitsTheWholePlacesOfItsField) {
  const struct {
    const char* text;
    uint8_t width, decimals;
    bool fits;
  } cases[] = {
      {"999999999.99", 12, 2, true},
      {"-99999999.99", 12, 2, true},
      {"1000000000.00", 12, 2, false},
      {"-999999999.99", 12, 2, false},
      {"00000000000000001.00", 12, 2, true},
      {"255", 3, 0, true},
      {"1000", 3, 0, false},
      {"0.5", 3, 2, true},
      {"", 5, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DbfNumberFits(c.text, c.width, c.decimals), c.fits)
        << c.text << " N(" << int(c.width) << "," << int(c.decimals) << ")";
}

// The file's own fields bound its numbers when no layout is given; the
// file is left on record 0 whatever the check found.
TEST(DbfCheck, TheFaultNamesTheRecordAndTheFileStaysOnItsFirstRecord) {
  TTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.path() + "/N.DBF";
  {
    TDbfFile d(path);
    d.DbfAddField("KOD", 'C', 4, 0);
    d.DbfAddField("CENA", 'N', 6, 2);
    d.DbfCreate();
    ASSERT_EQ(d.DbfTakeError(), 0);
    for (const char* v : {"  1.50", "  2.00", "1.2.3 "}) {
      d.DbfSetFieldText("KOD", "A");
      d.DbfSetFieldText("CENA", v);
      d.DbfAppendRecord();
    }
  }
  TDbfFile d(path);
  d.DbfOpen();
  ASSERT_EQ(d.DbfTakeError(), 0);
  EXPECT_EQ(KamenickyToUtf8(DbfFileFault(d, nullptr)), "záznam 3, pole CENA [1.2.3]");
  EXPECT_EQ(d.CurrentRecord(), 0);
  d.DbfReadNext();
  EXPECT_EQ(d.DbfGetFieldText("CENA"), "  1.50");
  // A layout that knows CENA as N(6,1): the decimals differ.
  EXPECT_EQ(KamenickyToUtf8(DbfFileFault(d, [](TDbfFile& l) { l.DbfAddField("CENA", 'N', 6, 1); })),
            "pole CENA: N(6,2) místo N(6,1)");
  // One that knows it as a text, and one that lacks it: no fault of a field
  // (the record's number still is).
  EXPECT_EQ(KamenickyToUtf8(DbfFileFault(d, [](TDbfFile& l) { l.DbfAddField("CENA", 'C', 6, 0); })),
            "pole CENA: N(6,2) místo C");
  EXPECT_EQ(KamenickyToUtf8(DbfFileFault(d, [](TDbfFile& l) { l.DbfAddField("JINE", 'N', 6, 2); })),
            "záznam 3, pole CENA [1.2.3]");
}

}  // namespace
}  // namespace orb::exchange
