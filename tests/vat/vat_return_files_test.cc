// The return files in the working directory, the uniqueness of key 1 and
// the VAT closing of a period as the period checks see it.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/period_checks.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

// Stores hand-made returns, closes the file and then asks the period checks from outside, so the
// check itself has to reach the stored data. The two generations live in separate record files
// behind the shared VatReturnFiles(), whose pointers are null while a file is closed; the tests
// read those pointers to see who opened or closed what. A processed return closes its period
// unless it is cancelled or only corrective, and the second generation is consulted before the
// first.
class VatReturnFilesTest : public TVatTest {};

TEST_F(VatReturnFilesTest, TheFilesLieInTheWorkingFolderAndKeyOneIsUnique) {
  OpenVatReturnFileDph2();
  recfile::TRecordFile* f = VatReturnFiles().Dph2;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Name, shell::GetFileName(kDph2FileCode));
  EXPECT_EQ(f->RecordLength, kVatReturnDph2Length);
  EXPECT_EQ(f->IndexCount, 3);
  auto a = Return<TVatReturnDph2>(2005, 3);
  NormalizeVatReturnDph2(a);
  EXPECT_TRUE(Store(f, &a));
  // The copy keeps every key field and changes only the note, so the refusal can come from nothing
  // but key 1.
  auto b = a;
  b.POZN = "druhé";
  EXPECT_FALSE(Store(f, &b)) << "a second return with the same year, period, type and order";
  // The refused store was expected; its status is reset so that it does not carry over into the
  // next store.
  recfile::ResetEngineStatus();
  // The order is part of key 1: same year, period and type, but order 2, gives a new key.
  b.PORADI = 2;
  EXPECT_TRUE(Store(f, &b));
  CloseVatReturnFileDph2();
  EXPECT_EQ(VatReturnFiles().Dph2, nullptr);
  OpenVatReturnFilePdph();
  EXPECT_EQ(VatReturnFiles().Pdph->IndexCount, 2);
  EXPECT_EQ(VatReturnFiles().Pdph->RecordLength, kVatReturnPdphLength);
}

TEST_F(VatReturnFilesTest, AProcessedRegularReturnClosesItsPeriodForThePeriodChecks) {
  OpenVatReturnFileDph2();
  auto processed = Return<TVatReturnDph2>(2005, 3);
  processed.DAT_ZPRAC = D(10, 4, 2005);
  // This one is processed as well, so April shows that a cancellation date outweighs the
  // processing date.
  auto cancelled = Return<TVatReturnDph2>(2005, 4);
  cancelled.DAT_ZPRAC = D(10, 5, 2005);
  cancelled.DAT_STORNO = D(12, 5, 2005);
  auto unprocessed = Return<TVatReturnDph2>(2005, 5);
  auto corrective = Return<TVatReturnDph2>(2005, 6, 1, 1);  // only a corrective return
  corrective.DAT_ZPRAC = D(10, 7, 2005);
  for (auto* r : {&processed, &cancelled, &unprocessed, &corrective}) ASSERT_TRUE(Store(VatReturnFiles().Dph2, r));
  CloseVatReturnFileDph2();

  // Periods are written month-year: "03-05" meets ROK 2005 and MESIC 3. "07-05" has no return at
  // all, and "03-06" repeats the month in another year, so a match on the month alone would fail
  // here.
  const struct {
    const char* period;
    bool closed;
  } cases[] = {{"03-05", true},  {"04-05", false}, {"05-05", false},
               {"06-05", false}, {"07-05", false}, {"03-06", false}};
  for (const auto& c : cases) EXPECT_EQ(common::IsClosedByVat(c.period), c.closed) << c.period;
  EXPECT_EQ(VatReturnFiles().Dph2, nullptr) << "the test closes what it opened";

  // Opened around a pass, the file stays open between the tests.
  shell::InstallationRecord().InsOznacVetyDphUza = 1;
  common::OpenVatClosingFiles();
  EXPECT_NE(VatReturnFiles().Dph2, nullptr);
  EXPECT_TRUE(common::IsClosedByVat("03-05"));
  // A check leaves open a file that it found open; closing it would end the pass's shared opening
  // after the first question.
  EXPECT_NE(VatReturnFiles().Dph2, nullptr);
  common::CloseVatClosingFiles();
  EXPECT_EQ(VatReturnFiles().Dph2, nullptr);
  EXPECT_EQ(VatReturnFiles().Pdph, nullptr);
}

TEST_F(VatReturnFilesTest, AQuarterlyPayersMonthIsTestedByItsQuarterInEitherGeneration) {
  OpenVatReturnFilePdph();
  auto q1 = Return<TVatReturnPdph>(2004, 1);  // the first quarter of 2004, first generation
  q1.DAT_ZPRAC = D(20, 4, 2004);
  ASSERT_TRUE(Store(VatReturnFiles().Pdph, &q1));
  CloseVatReturnFilePdph();
  SetQuarterly(true);
  // For a quarterly payer February and March both fall into quarter 1, the stored MESIC, while
  // April asks for quarter 2 and finds nothing.
  EXPECT_TRUE(common::IsClosedByVat("02-04"));
  EXPECT_TRUE(common::IsClosedByVat("03-04"));
  EXPECT_FALSE(common::IsClosedByVat("04-04"));
  // The stored return is unchanged; only the payer setting decides whether its 1 means a quarter
  // or January.
  SetQuarterly(false);
  EXPECT_TRUE(common::IsClosedByVat("01-04")) << "monthly, period 1 is January";
  EXPECT_FALSE(common::IsClosedByVat("02-04"));
}

TEST_F(VatReturnFilesTest, TheSecondGenerationIsAskedFirst) {
  OpenVatReturnFileDph2();
  auto r = Return<TVatReturnDph2>(2005, 3);
  r.DAT_ZPRAC = D(10, 4, 2005);
  ASSERT_TRUE(Store(VatReturnFiles().Dph2, &r));
  CloseVatReturnFileDph2();
  int firstAsked = 0;
  // The hook counts the calls and passes them on to the real first-generation test, so the answers
  // stay genuine.
  common::PeriodCheckHooks().VatClosingTestB.Set([&](std::string_view p) {
    ++firstAsked;
    return IsVatReturnClosedPdph(p);
  });
  EXPECT_TRUE(common::IsClosedByVat("03-05"));
  EXPECT_EQ(firstAsked, 0) << "the second generation answered before the first was asked";
  // April 2005 has no second-generation return, so the question falls through to the first
  // generation exactly once.
  EXPECT_FALSE(common::IsClosedByVat("04-05"));
  EXPECT_EQ(firstAsked, 1);
}

}  // namespace
}  // namespace orb::vat::test
