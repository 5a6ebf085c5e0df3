// The payment of the tax liability: an order per marked return from the
// settings' template into the bank's payment-order file (source 4, the
// liability in all three amounts, the date pictures filled from the
// period's last day), the day of the order noted in the return, the second
// run refused by the order it finds, and a return without liability that
// stops the check before any order is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/core/payment_orders.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/dates.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "vat/core/vat_payment.h"
#include "vat/screens/vat_return_screens.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;

class VatPaymentTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    shell::InstallationRecord().InsEditacePrikazu = 1;
    SetQuarterly(true);
    SetPeriod("06-04");
    common::SetWorkingDate(D(20, 7, 2004));
    LoadVatReturnDph2Settings();
    TVatReturnSettings& s = *CurrentVatReturnSettings();
    s.CisUctuV = "19-123456";
    s.KodBankyV = "0100";
    s.UcetBanky = "7711-77628031";
    s.KodBanky = "0710";
    s.VarSymb = "12345678";
    s.KonstSymb = "1148";
    s.SpecSymb = "  42  ";
    s.SubjPlatby = std::string("Finanční\x07 úřad"_kam);
    s.TextPlatby = "Platba Dph";
    s.SuAu = "343800";
    s.CisFakt10 = "rrrrmm";
    bank::OpenPaymentOrderFiles();
    // No progress window: its key test would take the keys of the script.
    keptProgress = progress::Hooks();
    progress::Hooks() = progress::THooks{};
    warnings.clear();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    progress::Hooks() = keptProgress;
    WarningHook.Reset();
    bank::ClosePaymentOrderFiles();
    SaveVatReturnDph2Settings();
    TVatTest::TearDown();
  }
  int32_t StoreReturn(uint8_t quarter, double liability) {
    auto r = Return<TVatReturnDph2>(2004, quarter);
    Cell(r, Dph2CellNumber("R753C")) = liability;
    EXPECT_TRUE(Store(VatReturnFiles().Dph2, &r));
    return ++stored;
  }
  static void Mark(int32_t n) {
    recfile::ToggleRecordMark(VatReturnFiles().Dph2, n, recfile::SelectionState.Selection);
  }
  static std::vector<bank::TPaymentOrderRecord> Orders() {
    std::vector<bank::TPaymentOrderRecord> out;
    recfile::TRecordFile* f = bank::GetPaymentOrderFile();
    bank::TPaymentOrderRecord r{};
    int32_t n = 0;
    std::string key;
    recfile::ClearKeyPosition(f, 8);  // by internal number
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 8, n, key)) out.push_back(r);
    recfile::ResetEngineStatus();
    return out;
  }
  static TVatReturnDph2 ReturnAt(int32_t n) {
    TVatReturnDph2 r{};
    recfile::ReadRecordAt(VatReturnFiles().Dph2, reinterpret_cast<uint8_t*>(&r), n);
    return r;
  }
  // The parameters dialog confirmed, the bank's list left.
  void Run() {
    Keys().Key(kKeyEnter).Pause(1).Pause(1).Key(kKeyEsc);
    THookScope<bool(std::string_view)> leave(QuestionHook, [](std::string_view) { return true; });
    RunVatPaymentOrdersWork(TVatGeneration::Dph2);
  }
  std::vector<std::string> warnings;
  int32_t stored = 0;
  progress::THooks keptProgress;
};

TEST_F(VatPaymentTest, TwoMarkedReturnsMakeTwoOrdersAndASecondRunIsRefused) {
  const int32_t q2 = StoreReturn(2, 1368), q1 = StoreReturn(1, 1230);
  Mark(q2);
  Mark(q1);
  Run();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const std::vector<bank::TPaymentOrderRecord> orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  struct TExpected {
    double amount;
    const char* invoice;
  };
  // Quarter 2/2004 ends on 30.06.2004, quarter 1 on 31.03.2004.
  const TExpected expected[] = {{1368, "200406"}, {1230, "200403"}};
  for (size_t i = 0; i < 2; ++i) {
    const bank::TPaymentOrderRecord& o = orders[i];
    EXPECT_EQ(o.SOUBOR, 4);
    EXPECT_EQ(double(o.CASTKAN), expected[i].amount);
    EXPECT_EQ(double(o.CASTKA), expected[i].amount);
    EXPECT_EQ(double(o.CASTKAF), expected[i].amount);
    EXPECT_EQ(common::TrimText(o.CISFAKT.view()), expected[i].invoice);
    EXPECT_EQ(o.SUAU.str(), "343800");
    EXPECT_EQ(o.SPECSYMB.str(), "        42");
    EXPECT_EQ(common::TrimText(o.SUBJPLATBY.view()), std::string("Finanční úřad"_kam));  // no control character
    EXPECT_EQ(common::TrimText(o.VARSYMB.view()), "12345678");
    EXPECT_EQ(o.INTDOKLAD.Get(), int32_t(i + 1));
  }
  EXPECT_EQ(ReturnAt(q2).DAT_PRIKAZ.Get(), D(20, 7, 2004));
  EXPECT_EQ(ReturnAt(q1).DAT_PRIKAZ.Get(), D(20, 7, 2004));
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);

  // Again: the order of the same symbol, date and amount is found.
  Mark(q2);
  Keys().Key(kKeyEnter);
  RunVatPaymentOrdersWork(TVatGeneration::Dph2);
  ASSERT_EQ(warnings.size(), 1u) << warnings[0];
  EXPECT_NE(warnings[0].find("Z přiznání byl už příkaz k úhradě vytvořen"_kam), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Přiznání K Dph za : [2004-02]"_kam), std::string::npos) << warnings[0];
  EXPECT_EQ(Orders().size(), 2u);
}

TEST_F(VatPaymentTest, AReturnWithoutLiabilityStopsTheCheckBeforeAnyOrder) {
  const int32_t paid = StoreReturn(2, 1368), zero = StoreReturn(1, 0);
  Mark(paid);
  Mark(zero);
  Keys().Key(kKeyEnter);
  RunVatPaymentOrdersWork(TVatGeneration::Dph2);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Daňová povinnost je nulová"_kam), std::string::npos) << warnings[0];
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(ReturnAt(paid).DAT_PRIKAZ.Get(), 0);
}

TEST_F(VatPaymentTest, ATemplateTheOrderCheckRefusesSchedulesTheSettings) {
  CurrentVatReturnSettings()->UcetBanky.clear();
  const int32_t n = StoreReturn(2, 1368);
  Mark(n);
  Keys().Key(kKeyEnter);
  RunVatPaymentOrdersWork(TVatGeneration::Dph2);
  EXPECT_TRUE(CurrentVatReturnSettings()->OpenSettingsAfterOrders);
  EXPECT_TRUE(Orders().empty());
}

}  // namespace
}  // namespace orb::vat::test
