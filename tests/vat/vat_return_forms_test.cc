// The forms' vocabulary: the names and text words of both generations as
// the form loader and the print look them up, the cell classes, the type
// and subject choices, the print values that stay empty, and the defaults
// of a new return.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/kamenicky.h"
#include "common/string_hash.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

// Checks the lookups and small rules that connect a form's text with the fields of a return. The
// plain tests call functions that need no files or period: name tables, cell classes and choice
// stepping. The tests on TVatTest work with a return and its settings together, first printing
// values from them and then filling a new return for the fixture's current period. Names and their
// numbers belong to one generation, so each lookup is given the generation along with the name.
TEST(VatReturnForms, NameTablesOfBothGenerations) {
  struct TCase {
    TVatGeneration g;
    const char* name;
    int number;
  };
  // Looked up as the loader does, in upper case.
  for (const TCase& c : {TCase{TVatGeneration::Pdph, "R360A", 38}, TCase{TVatGeneration::Pdph, "R302K", 63},
                         TCase{TVatGeneration::Pdph, "R535K", 78}, TCase{TVatGeneration::Pdph, "POZNAMKA", 80},
                         TCase{TVatGeneration::Pdph, "PPOSTAVENI", 106}, TCase{TVatGeneration::Pdph, "ODCH", 109},
                         TCase{TVatGeneration::Pdph, "CISFAKT10", 122}, TCase{TVatGeneration::Dph2, "R550B", 80},
                         TCase{TVatGeneration::Dph2, "RXXXK", 98}, TCase{TVatGeneration::Dph2, "TYPSUBJ", 102},
                         TCase{TVatGeneration::Dph2, "ADRESA", 123}, TCase{TVatGeneration::Dph2, "HTELEFON", 137},
                         TCase{TVatGeneration::Dph2, "KOEFZ", 141}, TCase{TVatGeneration::Dph2, "CISFAKT10", 154}}) {
    common::TStringHashTable t;
    ASSERT_TRUE(BuildVatFormNameTable(t, c.g));
    uint32_t v = 0;
    EXPECT_TRUE(common::HashTableFind(t, c.name, v)) << c.name;
    EXPECT_EQ(int(v), c.number) << c.name;
    EXPECT_TRUE(common::HashTableFind(t, common::KamUpCaseText(c.name), v));
    common::HashTableFree(t);
  }
  // Every name once: the build refuses a duplicate.
  for (TVatGeneration g : {TVatGeneration::Pdph, TVatGeneration::Dph2}) {
    std::set<std::string> names;
    for (const auto& [n, number] : VatFormNames(g)) EXPECT_TRUE(names.insert(n).second) << n;
  }
  EXPECT_EQ(VatFormNameNumber(TVatGeneration::Pdph, "TYPSUBJ"), -1);
  EXPECT_EQ(VatFormTextWordNumber(TVatGeneration::Dph2, "CT"), 9);
  EXPECT_EQ(VatFormTextWordNumber(TVatGeneration::Pdph, "EN"), 7);
}

TEST(VatReturnForms, CellClasses) {
  // Both sets are collected over the whole range and compared complete, so a cell wrongly added to
  // a class fails as surely as one left out.
  std::set<int> computed, notDocument;
  for (int c = 0; c <= 99; ++c) {
    if (IsComputedCell(c)) computed.insert(c);
    // Cells above 96 are kept out of the set; 97 is checked on its own below.
    if (!IsDocumentCell(c) && c <= 96) notDocument.insert(c);
  }
  EXPECT_EQ(computed, (std::set<int>{67, 68, 76, 81, 83, 88, 89, 90, 91, 92}));
  // The two classes overlap without being equal: 76 is computed yet still a document cell, while
  // 74, 75, 80, 82 and 93 are neither computed nor document cells.
  EXPECT_EQ(notDocument, (std::set<int>{67, 68, 74, 75, 80, 81, 82, 83, 88, 89, 90, 91, 92, 93}));
  EXPECT_FALSE(IsDocumentCell(97));
  EXPECT_TRUE(IsFourDecimalCell(80) && IsFourDecimalCell(82) && !IsFourDecimalCell(81));
}

TEST(VatReturnForms, ChoicesStepRound) {
  struct TCase {
    uint8_t value;
    int select;
    uint8_t last, result;
  };
  // The values run from 0 to last inclusive and wrap at both ends: 2 + 1 with last 2 gives 0, and
  // 0 - 1 with last 3 gives 3, not the 255 of a wrapped uint8_t. A step of 0 keeps the value.
  for (const TCase& c : {TCase{0, 1, 2, 1}, TCase{2, 1, 2, 0}, TCase{0, -1, 2, 2}, TCase{1, 0, 2, 1}, TCase{3, 1, 3, 0},
                         TCase{0, -1, 3, 3}})
    EXPECT_EQ(StepChoice(c.value, c.select, c.last), c.result);
  EXPECT_EQ(VatSubjectTypeName(1), std::string("identifikovaná osoba"_kam));
  // A number outside the known subject types yields "?" instead of a name.
  EXPECT_EQ(VatSubjectTypeName(4), "?");
}

class VatReturnFormsTest : public TVatTest {};

TEST_F(VatReturnFormsTest, PrintValuesThatStayEmptyAndTheSubjectMarks) {
  TVatReturnSettings s;
  TVatReturnDph2 r{};
  r.TYPSUBJ = 2;
  r.DIC = "CZ1234";
  std::string v;
  for (const char* name : {"@TYPSUBJ", "@ADRESA", "@KOEFZ", "@VA", "@UCETBANKY", "@CISFAKT10"}) {
    // True means that the name was recognised, even though its text is empty; the result and the
    // text have to be checked separately.
    EXPECT_TRUE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, name, "", v)) << name;
    EXPECT_EQ(v, "") << name;
  }
  // Subject type 2 puts the cross at @ND and the dash at @PD, so a mark that does not apply still
  // prints something.
  EXPECT_TRUE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@ND", "", v));
  EXPECT_EQ(v, " X ");
  EXPECT_TRUE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@PD", "", v));
  EXPECT_EQ(v, " - ");
  EXPECT_TRUE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@XDIC", "", v));
  EXPECT_EQ(v, "CZ1234");
  // Only TYPSUBJ and DIC were set in the return, so this percentage does not come from it.
  EXPECT_TRUE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@ODCH", "", v));
  EXPECT_EQ(v, " 0.10%");
  // False is kept for names this generation does not answer. @EA is one that the first generation
  // does print.
  EXPECT_FALSE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@EA", "", v));
  EXPECT_FALSE(VatPrintValue(TVatGeneration::Dph2, reinterpret_cast<uint8_t*>(&r), s, "@NIC", "", v));
}

TEST_F(VatReturnFormsTest, ANewReturnOfTheCurrentPeriod) {
  TVatReturnSettings s;
  s.Dic = "CZ12345678";
  s.Obec = "Brno";
  s.TypSubj = 0;
  s.KoefZal = 0.8;
  // Set beforehand so that the check below can tell that the initialisation cleared it.
  s.SavePending = true;
  SetQuarterly(true);
  TVatReturnDph2 r{};
  // A leftover amount in the record: the new return must start with this cell at zero, whatever
  // the buffer held.
  Cell(r, 5) = 7.0;
  InitVatReturnDph2(r, s);
  EXPECT_EQ(r.MESIC, 1);  // March 2005: the first quarter
  EXPECT_EQ(r.ROK.Get(), 2005);
  EXPECT_EQ(r.PORADI, 1);
  EXPECT_EQ(CellValue(r, 5), 0);
  // The coefficient is the cell that does not start at zero; it is taken over from KoefZal of the
  // settings.
  EXPECT_NEAR(CellValue(r, Dph2CellNumber("R550B")), 0.8, 1e-9);
  // The note carries the number stored in MESIC, so for a quarterly payer "2005-01" means the
  // first quarter, not January.
  EXPECT_EQ(common::TrimText(r.POZN.view()), std::string("Přiznání k DPH za 2005-01"_kam));
  EXPECT_EQ(common::TrimText(r.DIC.view()), "CZ12345678");
  EXPECT_EQ(common::TrimText(r.XOBEC.view()), "Brno");
  EXPECT_EQ(r.TYPSUBJ, 0);
  EXPECT_FALSE(s.SavePending);
  // The same current period, now for a monthly payer: MESIC becomes the month 3 instead of quarter
  // 1, and the note follows it.
  SetQuarterly(false);
  TVatReturnPdph p{};
  InitVatReturnPdph(p, s);
  EXPECT_EQ(p.MESIC, 3);
  EXPECT_EQ(common::TrimText(p.POZN.view()), std::string("Přiznání k DPH za 2005-03"_kam));
}

}  // namespace
}  // namespace orb::vat::test
