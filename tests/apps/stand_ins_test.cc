// Stand-ins that declare themselves, and the comparison of the stand-ins in
// force with the rows of docs/stand-ins.md, over a fixture registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/stand_ins_doc.h"
#include "base/hooks.h"
#include "base/stand_ins.h"

namespace orb {
namespace {

int Zero() { return 0; }
int One() { return 1; }

bool InForce(const std::string& service) {
  const auto all = StandInsInForce();
  return std::any_of(all.begin(), all.end(), [&](const TStandInInForce& s) { return s.service == service; });
}

// A hook counts as a stand-in while it runs its default, known by identity:
// a real routine of the same type (two functions, two lambdas) is real, and
// the default put back through a saved copy is the stand-in again.
TEST(StandIns, AHookIsAStandInWhileItRunsItsDefault) {
  THook<int()> byFunction{Zero, TStandIn{"FixtureByFunction", "stock"}};
  THook<int()> byLambda{[] { return 0; }, TStandIn{"FixtureByLambda", "stock"}};
  EXPECT_TRUE(InForce("FixtureByFunction"));
  EXPECT_TRUE(InForce("FixtureByLambda"));
  const auto saved = byFunction.Get();
  byFunction.Set(One);
  byLambda.Set([] { return 1; });
  EXPECT_FALSE(byFunction.IsDefault());
  EXPECT_FALSE(byLambda.IsDefault());
  EXPECT_FALSE(InForce("FixtureByFunction"));
  EXPECT_FALSE(InForce("FixtureByLambda"));
  {
    THookScope<int()> scope(byFunction, Zero);
    EXPECT_TRUE(InForce("FixtureByFunction"));
  }
  EXPECT_FALSE(InForce("FixtureByFunction"));
  byFunction.Set(saved);
  EXPECT_TRUE(byFunction.IsDefault());
  byLambda.Reset();
  EXPECT_TRUE(InForce("FixtureByLambda"));
  // A copy of a hook (a saved set of hooks) declares nothing of its own.
  {
    THook<int()> copy = byFunction;
    byFunction.Set(One);
    EXPECT_FALSE(InForce("FixtureByFunction"));
  }
  EXPECT_FALSE(InForce("FixtureByFunction"));
}

TEST(StandIns, AHookGoneOrANoteGoneIsNoLongerListed) {
  {
    THook<int()> hook{Zero, TStandIn{"FixtureScoped", "vat"}};
    TStandInNote note{TStandIn{"FixtureNote", "vat"}};
    EXPECT_TRUE(InForce("FixtureScoped"));
    EXPECT_TRUE(InForce("FixtureNote"));
  }
  EXPECT_FALSE(InForce("FixtureScoped"));
  EXPECT_FALSE(InForce("FixtureNote"));
  static bool open = true;
  TStandInNote setting{TStandIn{"FixtureSetting", "vat"}, [] { return open; }};
  EXPECT_TRUE(InForce("FixtureSetting"));
  open = false;
  EXPECT_FALSE(InForce("FixtureSetting"));
}

const char* kDoc =
    "# Stand-ins\n\n"
    "| Key | Service | Stand-in | Replaced by |\n"
    "|---|---|---|---|\n"
    "| `FixtureListed`, `FixtureOther` | two hooks | nothing | stock |\n"
    "| `FixtureNote` | a note | nothing | vat |\n"
    "\nText after the table | with a bar.\n";

std::vector<std::string> Problems(const std::vector<std::string>& built) {
  std::vector<TStandInInForce> inForce;
  for (const auto& s : StandInsInForce())
    if (s.service.rfind("Fixture", 0) == 0) inForce.push_back(s);
  return testing::StandInProblems(testing::StandInRows(kDoc), inForce, built);
}

TEST(StandIns, TheListAndTheStandInsInForceAgreeBothWays) {
  EXPECT_EQ(testing::StandInRows(kDoc),
            (std::vector<std::vector<std::string>>{{"FixtureListed", "FixtureOther"}, {"FixtureNote"}}));
  THook<int()> listed{Zero, TStandIn{"FixtureListed", "stock"}};
  THook<int()> other{Zero, TStandIn{"FixtureOther", "stock"}};
  TStandInNote note{TStandIn{"FixtureNote", "vat"}};
  EXPECT_EQ(Problems({"ledger"}), std::vector<std::string>{});
  // A stand-in added without a row.
  {
    THook<int()> added{Zero, TStandIn{"FixtureAdded", "stock"}};
    EXPECT_EQ(Problems({"ledger"}), std::vector<std::string>{"stand-in in force without a row: FixtureAdded"});
  }
  // A row whose hook is real.
  other.Set(One);
  EXPECT_EQ(Problems({"ledger"}),
            std::vector<std::string>{"row for a stand-in not in force (real, or not declared): FixtureOther"});
  other.Reset();
  // A stand-in whose replacing module has registered itself.
  EXPECT_EQ(Problems({"ledger", "vat"}),
            std::vector<std::string>{"stand-in left in force though its module is built: FixtureNote (vat)"});
}

TEST(StandIns, BuiltModulesAreDeclaredOnce) {
  ResetBuiltModules();
  DeclareBuiltModule("stock");
  DeclareBuiltModule("stock");
  EXPECT_TRUE(ModuleBuilt("stock"));
  EXPECT_FALSE(ModuleBuilt("vat"));
  EXPECT_EQ(BuiltModules(), std::vector<std::string>{"stock"});
  ResetBuiltModules();
}

}  // namespace
}  // namespace orb
