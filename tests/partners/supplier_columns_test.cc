// The supplier catalogue of the report generator: every column answers
// with a text as wide as its heading, the open condition ranges, the
// natural-person check box, the number and type ranges, and a report
// grouped by town through the generator's passes (a town of one supplier
// has no group line unless single-record subtotals are on).
#include <fstream>
#include <sstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "partners/core/supplier_columns.h"
#include "partners_fixture.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "print/core/viewer.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "print/report_folders.h"

namespace orb::partners::test {
namespace {

using print::crAccumulate;
using print::crDescription;
using print::crHeading;
using print::crSortKey;
using print::crTestCondition;
using print::crText;

class SupplierColumnsTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    OpenSupplierFile();
    print::ResetReportGenerator();
    RegisterSupplierColumns();
    ResetSupplierConditions();
    NormaliseSupplierConditions();
  }
  void TearDown() override {
    print::FreeReportGenerator();
    print::ResetReportGenHooks();
    print::ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    TPartnersTest::TearDown();
  }
};

TSupplierRecord Supplier(std::string_view number, std::string_view name, std::string_view town, uint8_t person) {
  TSupplierRecord r{};
  r.CisDoda = number;
  r.NazDoda1 = name;
  r.Adresa2 = town;
  r.FyzOsoba = person;
  r.FormaUhr = "P";
  r.Typ = 1;
  NormalizeSupplierRecord(r);
  return r;
}

TEST_F(SupplierColumnsTest, EveryColumnIsAsWideAsItsHeading) {
  SupplierFile().Record = Supplier("12", "Dodavatel", "Brno", 1);
  for (int slot = 1; slot <= kSupplierColumnCount; ++slot) {
    const std::string heading = SupplierColumn(slot, crHeading);
    EXPECT_FALSE(heading.empty()) << slot;
    EXPECT_EQ(SupplierColumn(slot, crText).size(), heading.size()) << slot;
    EXPECT_EQ(SupplierColumn(slot, crAccumulate), slot == 23 ? "N" : "A") << slot;
  }
  EXPECT_EQ(SupplierColumn(1, crText), "    12 ");
  EXPECT_EQ(SupplierColumn(11, crText), "A ");
  EXPECT_EQ(SupplierColumn(25, crText), "1 ");
  EXPECT_EQ(KamenickyToUtf8(SupplierColumn(26, crText)), "tuzemský neplátce  ");
  EXPECT_EQ(KamenickyToUtf8(SupplierColumn(2, crDescription)), "Název dodavatele 1");
  EXPECT_EQ(SupplierColumn(25, crSortKey), recfile::ByteKey(1));
  EXPECT_EQ(SupplierColumn(23, crSortKey), "X");
}

// The text of the subject type fills its cell of a sum line even when the
// report is grouped by it.
TEST_F(SupplierColumnsTest, TheSubjectTypeTextGivesOnlyTheFillInSumLines) {
  SupplierFile().Record = Supplier("1", "X", "", 0);
  print::ReportGen().CurrentSumLevel = 26;
  EXPECT_EQ(SupplierColumn(26, print::crSumText), std::string(18, print::GetColumnFillChar()));
  print::ReportGen().CurrentSumLevel = 2;
  EXPECT_EQ(SupplierColumn(26, print::crSumText), std::string(18, print::GetColumnFillChar()));
}

TEST_F(SupplierColumnsTest, OpenRangesLetEverySupplierThroughButTheCheckBoxDecides) {
  const TSupplierCatalogue& cat = SupplierCatalogue();
  EXPECT_EQ(cat.From.CisDoda.view(), "     0");
  EXPECT_EQ(cat.To.CisDoda.view(), "999999");
  EXPECT_EQ(cat.From.IcoDoda.view(), "00000000");
  EXPECT_EQ(cat.To.IcoDoda.view(), "99999999");
  EXPECT_EQ(cat.To.NazDoda1.view(), std::string(25, char(254)));
  EXPECT_EQ(cat.From.NazDoda1.view(), std::string(25, ' '));
  EXPECT_EQ(SupplierFile().Record.Adresa2.view(), std::string(25, char(254))) << "the current buffer too";
  for (const char* name : {"Zeman", "žába", "Ďábel", "abc"}) {
    SupplierFile().Record = Supplier("1", Utf8ToKamenicky(name), "", 0);
    for (int slot = 1; slot <= kSupplierColumnCount; ++slot)
      if (slot != 11) {
        EXPECT_EQ(SupplierColumn(slot, crTestCondition), "A") << name << " " << slot;
      }
  }
  const struct {
    uint8_t person;
    bool box;
    const char* passes;
  } cases[] = {{1, true, "A"}, {0, true, "N"}, {1, false, "N"}, {0, false, "A"}};
  for (const auto& c : cases) {
    SupplierFile().Record = Supplier("1", "X", "", c.person);
    SupplierCatalogue().NaturalPerson = c.box;
    EXPECT_EQ(SupplierColumn(11, crTestCondition), c.passes) << int(c.person) << c.box;
  }
}

TEST_F(SupplierColumnsTest, NumberAndTypeRangesCompareAsNumbers) {
  TSupplierCatalogue& cat = SupplierCatalogue();
  cat.TextFrom[1] = "2";
  cat.TextTo[1] = "5";
  cat.KindFrom = 1;
  cat.KindTo = 3;
  const struct {
    const char* number;
    uint8_t kind;
    const char *number_passes, *kind_passes;
  } cases[] = {{"3", 0, "A", "N"}, {"12", 1, "N", "A"}, {"2", 3, "A", "A"}, {"5", 4, "A", "N"}, {"1", 2, "N", "A"}};
  for (const auto& c : cases) {
    SupplierFile().Record = Supplier(c.number, "X", "", 0);
    SupplierFile().Record.Typ = c.kind;
    EXPECT_EQ(SupplierColumn(1, crTestCondition), c.number_passes) << c.number;
    EXPECT_EQ(SupplierColumn(25, crTestCondition), c.kind_passes) << int(c.kind);
  }
}

// Bounds typed shorter than the field compare in the field's normal form:
// an IČ with its leading zeros, a text padded with blanks.
TEST_F(SupplierColumnsTest, TypedBoundsCompareInTheFieldsNormalForm) {
  TSupplierCatalogue& cat = SupplierCatalogue();
  SupplierFile().Record = Supplier("1", "Alfa", "Brno", 0);
  SupplierFile().Record.IcoDoda = "00000456";
  const struct {
    int slot;
    const char *from, *to, *passes;
  } cases[] = {{7, "123", "99999999", "A"}, {7, "500", "99999999", "N"}, {7, "0", "456", "A"}, {7, "0", "455", "N"},
               {5, "", "Brno", "A"},        {5, "Brno", "Brno", "A"},    {5, "C", "Z", "N"}};
  for (const auto& c : cases) {
    cat.TextFrom[size_t(c.slot)] = c.from;
    cat.TextTo[size_t(c.slot)] = c.to;
    EXPECT_EQ(SupplierColumn(c.slot, crTestCondition), c.passes) << c.slot << " " << c.from << ".." << c.to;
  }
}

TEST_F(SupplierColumnsTest, ThePrintFileIsTheListFolderTheFileAndThePeriodExtension) {
  EXPECT_EQ(SupplierReportFileName(), shell::GetListFolder() + "DODAVATE" + shell::GetPeriodListExt());
}

class SupplierReportTest : public SupplierColumnsTest {
 protected:
  void SetUp() override {
    SupplierColumnsTest::SetUp();
    orb::SetHaltThrows(true);
    const std::string folder = dir.path() + "/";
    ::orb::print::testing::UseReportFolders(dir.path());
    print::ViewerScreen().Show.Set([](std::string_view) {});
    print::GeneratorAllocateWork();
    Write("SESTAVA.F01", "Test\r\nHLAVICKA\r\n!\r\nPATA\r\n!\r\n");
    ASSERT_TRUE(print::ReadReportFormPath(dir.path() + "/SESTAVA.F01"));
    print::ReportHeaderVariables("", "", "", "", "", "");
  }
  void TearDown() override {
    print::EraseSortFile();
    print::DisposeConditionsScreen();
    print::GeneratorFreeWork();
    SupplierColumnsTest::TearDown();
  }
  std::string Run(uint8_t single) {
    print::TReportJob& job = print::ReportJob();
    job.OutputFileName = dir.path() + "/REPORT.TXT";
    job.MainFile = SupplierFile().File;
    job.MainRecord = RecordBytes(SupplierFile().Record);
    job.AccumulatorSize = kSupplierGroupRecordSize;
    print::TReportDefinition d = print::NewReportDefinition(kSupplierReportSource, 1);
    d.Lists[print::rlContents][0] = 5;
    d.Lists[print::rlContents][1] = 23;
    d.Lists[print::rlSortKey][0] = 5;
    d.Lists[print::rlRunningSums][0] = 5;
    d.Options.SingleSubtotal = single;
    d.Options.MarkChar = '#';
    d.Options.SubtotalFill = '-';
    d.Options.TotalFill = '=';
    print::SetReportListCounts(d);
    print::ReportGen().CurrentDefinition = d;
    if (!print::SortReportData()) return "(no sort)";
    print::PrintReportData();
    std::ifstream in(dir / "REPORT.TXT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    print::EraseSortFile();
    return s.str();
  }
};

TEST_F(SupplierReportTest, ATownOfOneSupplierGetsItsGroupLineOnlyWhenSingleSubtotalsAreOn) {
  AddTo(SupplierFile().File, Supplier("1", "A", "Brno", 1));
  AddTo(SupplierFile().File, Supplier("2", "B", "Brno", 0));
  AddTo(SupplierFile().File, Supplier("3", "C", "Praha", 0));
  const std::string brno = "Brno                     #--- 2 ";
  const std::string praha = "Praha                    #--- 1 ";
  const std::string total = std::string(26, '=') + "=== 3 ";
  const std::string off = Run(0);
  EXPECT_THAT(off, HasSubstr(brno));
  EXPECT_THAT(off, Not(HasSubstr(praha)));
  EXPECT_THAT(off, HasSubstr(total));
  const std::string on = Run(1);
  EXPECT_THAT(on, HasSubstr(brno));
  EXPECT_THAT(on, HasSubstr(praha));
  EXPECT_THAT(on, HasSubstr(total));
}

}  // namespace
}  // namespace orb::partners::test
