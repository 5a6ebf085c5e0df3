// The cost centre and performance that a plot, order or machine names in
// its code list.
#include "codelists/core/linked_dimensions.h"

#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "codelists/core/plots.h"
#include "dimension_lists_fixture.h"

namespace orb::codelists::test {
namespace {

class LinkedDimensionsTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenPlotList();
    OpenOrderList();
    OpenMachineList();
    TPlotRecord plot{};
    plot.CisPozem = "7";
    plot.CisStred = "120";
    plot.Vykon[0] = "31";
    plot.Vykon[1] = "32";
    NormalizePlotRecord(plot);
    AddTo(PlotList().File, plot);
    TOrderRecord order{};
    order.CisZakaz = "15";
    order.CisStred = "200";
    order.CisVykon = "41";
    NormalizeOrderRecord(order);
    AddTo(OrderList().File, order);
    TMachineRecord machine{};
    machine.CisStroj = "3";
    machine.CisStred = "300";
    machine.CisVykon = "51";
    NormalizeMachineRecord(machine);
    AddTo(MachineList().File, machine);
  }
  static std::string Found(TLinkedDimension kind, std::string_view code, bool openWhenClosed = false) {
    TLinkedDimensions d;
    if (!FindLinkedDimensions(kind, code, d, openWhenClosed)) return "-";
    return common::TrimText(d.centre) + "/" + common::TrimText(d.performance);
  }
};

TEST_F(LinkedDimensionsTest, EachCodeBringsTheCentreAndPerformanceOfItsList) {
  using K = TLinkedDimension;
  struct {
    K kind;
    const char* code;
    const char* want;
  } cases[] = {
      {K::Plot, "7", "120/31"},       // a plot's first performance
      {K::Plot, "  007 ", "120/31"},  // the code is right-aligned for the key
      {K::Order, "15", "200/41"},
      {K::Machine, "3", "300/51"},
      {K::Machine, "15", "-"},  // an order's number is no machine
      {K::Plot, "", "-"},
      {K::Order, "0", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.kind, c.code), c.want) << int(c.kind) << " '" << c.code << "'";
}

TEST_F(LinkedDimensionsTest, AClosedListIsOpenedForTheLookUpOnlyWhenAsked) {
  ClosePlotList();
  EXPECT_EQ(Found(TLinkedDimension::Plot, "7"), "-");
  EXPECT_FALSE(IsPlotListOpen());
  EXPECT_EQ(Found(TLinkedDimension::Plot, "7", true), "120/31");
  EXPECT_FALSE(IsPlotListOpen());  // closed again after the look-up
  // An open list stays open.
  EXPECT_EQ(Found(TLinkedDimension::Order, "15", true), "200/41");
  EXPECT_TRUE(IsOrderListOpen());
}

}  // namespace
}  // namespace orb::codelists::test
