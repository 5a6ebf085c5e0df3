/*
 * Checks the rules that tie a received supply's VAT class to its subject kind, country and
 * amounts. The allowed classes and kinds live in shared state, which the fixture resets around
 * each test. The amount tests pass one record through the fill, change and move functions in
 * sequence, so each expectation builds on the amounts left by the previous step.
 */
#include "invoices/core/received_supplies.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "invoices/invoices_fixture.h"
#include "common/currency.h"
#include "common/enum_names.h"

namespace orb::invoices::test {
namespace {

class TReceivedSuppliesTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    ReceivedSuppliesState() = TReceivedSuppliesState{};
    common::ResetEnumNamesState();
    InitReceivedSuppliesUnit();
    // The amount tests depend on these rates: 121 splits into a base of 100 and VAT of 21.
    UseRates(12, 21);
  }
  void TearDown() override {
    ReceivedSuppliesState() = TReceivedSuppliesState{};
    common::ResetEnumNamesState();
    TInvoicesTest::TearDown();
  }
  // The trailing space keeps class 10 distinct from classes 1 and 0; the kinds below are single
  // digits and need no separator.
  static std::string Allowed() {
    std::string s;
    for (size_t c = 0; c <= 10; ++c)
      if (ReceivedSuppliesState().AllowedClasses.test(c)) s += std::to_string(c) + " ";
    return s;
  }
  static std::string AllowedKinds() {
    std::string s;
    for (size_t c = 0; c <= 6; ++c)
      if (common::EnumNamesState().allowedVatPayerKinds.test(c)) s += std::to_string(c);
    return s;
  }
};

TEST_F(TReceivedSuppliesTest, ClassNamesByRegime) {
  EXPECT_EQ(ReceivedSupplyClassName(2), std::string("dovoz ze států mimo EU "_kam));
  EXPECT_EQ(ReceivedSupplyClassName(10), std::string("osvobozené zboží o.r.EU"_kam));
  EXPECT_EQ(ReceivedSupplyClassName(11), "???");
  ReceivedSuppliesState().AfterEuAccession = false;
  EXPECT_EQ(ReceivedSupplyClassName(2), "dovoz                  ");
  // The width is counted in Kamenický bytes, one per accented letter, so the names line up in a
  // column.
  for (uint8_t c = 0; c <= 10; ++c) EXPECT_EQ(ReceivedSupplyClassName(c).size(), 23u) << int(c);
}

TEST_F(TReceivedSuppliesTest, AllowedClassesBySubjectKind) {
  ReceivedSuppliesState().RestrictByCountry = true;
  // Indexed by subject kind; class 0 is allowed for all seven.
  const char* expected[] = {"0 1 ", "0 ", "0 2 3 ", "0 4 5 6 8 10 ", "0 7 ", "0 2 9 ", "0 2 "};
  for (uint8_t k = 0; k <= 6; ++k) {
    SetAllowedSupplyClasses("", k);
    EXPECT_EQ(Allowed(), expected[k]) << int(k);
  }
  // With the restriction on, the country narrows the kinds as well: DE leaves 3 and 4, US leaves 5
  // and 6.
  SetAllowedSupplyClasses("DE", 3);
  EXPECT_EQ(AllowedKinds(), "34");
  SetAllowedSupplyClasses("US", 5);
  EXPECT_EQ(AllowedKinds(), "56");
  ReceivedSuppliesState().RestrictByCountry = false;
  SetAllowedSupplyClasses("DE", 3);
  EXPECT_EQ(Allowed(), "0 1 2 3 4 5 6 7 8 9 ");
  ReceivedSuppliesState().AfterEuAccession = false;
  SetAllowedSupplyClasses("DE", 3);
  EXPECT_EQ(Allowed(), "0 1 2 3 ");
  EXPECT_EQ(AllowedKinds(), "0126");

  // A value outside the set shows as the first allowed class and becomes it.
  ReceivedSuppliesState().AfterEuAccession = true;
  ReceivedSuppliesState().RestrictByCountry = true;
  SetAllowedSupplyClasses("", 2);
  uint8_t v = 7;
  // A step of 0 only normalises the value. From the set 0, 2, 3 the walk then goes 0 to 2, back to
  // 0, and wraps round to 3.
  StepSupplyClass(v, 0);
  EXPECT_EQ(v, 0);
  StepSupplyClass(v, 1);
  EXPECT_EQ(v, 2);
  StepSupplyClass(v, -1);
  StepSupplyClass(v, -1);
  EXPECT_EQ(v, 3);
}

TEST_F(TReceivedSuppliesTest, AmountRules) {
  TReceivedSuppliesData d{};
  d.SubjectKind = 0;
  d.VatClass = 1;
  d.Total = 121.0;
  // The fill key on the basic base: the remainder without its VAT.
  ASSERT_TRUE(FillSuppliesAmount(d, gsFullClaim, gaBasicBase));
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicBase]), 100.0);
  AfterSuppliesAmountChanged(d, gsFullClaim, gaBasicBase);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicVat]), 21.0);
  EXPECT_DOUBLE_EQ(SuppliesRemainder(d), 0.0);
  // The 100 base and its 21 VAT use up the total, so there is nothing left to fill.
  EXPECT_FALSE(FillSuppliesAmount(d, gsFullClaim, gaReducedBase));

  // Three F6 presses bring every amount back to its group.
  d.Groups[gsNoClaim][gaReducedBase] = 5.0;
  const TReceivedSuppliesData before = d;
  MoveSuppliesClaimGroups(d);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsNoClaim][gaBasicBase]), 100.0);
  EXPECT_DOUBLE_EQ(double(d.Groups[gsCoefficient][gaReducedBase]), 5.0);
  MoveSuppliesClaimGroups(d);
  MoveSuppliesClaimGroups(d);
  EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);

  // Declared on input: VAT is computed and left out of the remainder.
  d.DeclareOnInput = 1;
  d.VatClass = 4;
  // 121 less the bases 100 and 5; counting the VAT of 21 would give -5.
  EXPECT_DOUBLE_EQ(SuppliesRemainder(d), 16.0);
  EXPECT_TRUE(SuppliesProtection(d).vat);

  // Class 3 keeps only the VAT amounts, and the fill key does nothing.
  d.VatClass = 3;
  AfterSuppliesField(d, true);
  EXPECT_EQ(d.DeclareOnInput, 0);
  EXPECT_TRUE(d.Groups[gsFullClaim][gaBasicBase].IsZero());
  EXPECT_DOUBLE_EQ(double(d.Groups[gsFullClaim][gaBasicVat]), 21.0);
  EXPECT_FALSE(FillSuppliesAmount(d, gsFullClaim, gaBasicBase));

  // Class 0 moves the total to the non-taxable part.
  d.VatClass = 0;
  AfterSuppliesField(d, true);
  EXPECT_DOUBLE_EQ(double(d.NonTaxable), 121.0);
  EXPECT_TRUE(d.Groups[gsFullClaim][gaBasicVat].IsZero());
  d.VatClass = 1;
  // The whole total is still non-taxable here, and the call with false turns class 1 back to 0.
  AfterSuppliesField(d, false);
  EXPECT_EQ(d.VatClass, 0);
}

TEST_F(TReceivedSuppliesTest, DomesticNonPayerProtectsEveryAmountAndClass) {
  TReceivedSuppliesData d{};
  d.SubjectKind = 1;
  d.VatClass = 1;
  const TSuppliesProtection p = SuppliesProtection(d);
  EXPECT_TRUE(p.bases);
  EXPECT_TRUE(p.vat);
  EXPECT_TRUE(p.classAndDocument);
  EXPECT_FALSE(p.subject);
  d.SubjectKind = 0;
  EXPECT_FALSE(SuppliesProtection(d).bases);
  d.SubjectProtected = 1;
  EXPECT_TRUE(SuppliesProtection(d).subject);
  // The call takes no record: d still has SubjectProtected set, but the flag no longer protects
  // the subject.
  SwitchOffSupplyChoiceRestriction();
  EXPECT_FALSE(SuppliesProtection(d).subject);
}

}  // namespace
}  // namespace orb::invoices::test
