/*
 * Checks how GroupRecords folds a table's records into groups, then how the shared code list
 * hooks, the cached account set texts and the document totals behave. In the first half five
 * callbacks log into the fixture's vectors: a same-group test for a record, then either an add to
 * the open group or a finish of the old group and a start of the new one, then an after-record
 * step. The second half works on global hooks and a global cache, so its fixture resets them
 * around each test.
 */
#include "common/group_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/lists/browse_module_fixture.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::ui::testing {
using namespace orb::ui;
using namespace orb::common;
namespace {

// Groups are made of partners whose code starts with the same letter; the
// group record's name holds the codes added to it.
class GroupRecordsTest : public BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetProgressState();
  }
  void TearDown() override {
    ResetProgressState();
    BrowseModuleTest::TearDown();
  }
  // The code is the eight bytes from offset 4. A cleared record has eight zero bytes there, and
  // the tests expect empty text for it, so the trimming has to drop zeros as well as blanks.
  std::string Code(const uint8_t* r) { return TrimRight(std::string(reinterpret_cast<const char*>(r) + 4, 8)); }
  // Both buffers start with filler that is not zero, so a test can tell whether GroupRecords
  // cleared them or left them alone.
  void Run(uint8_t& stop) {
    rec.assign(kPartnerLength, 'x');
    grp.assign(kPartnerLength, 'y');
    GroupRecords(
        t, "Saldo", Img(rec), Img(grp),
        [this](uint8_t* r, uint8_t* g) {
          calls.push_back("same " + Code(r));
          // The test for zero keeps a cleared record out of every group. Without it, a cleared
          // record would match a cleared group (0 == 0), and the add step would call back() on an
          // empty members vector.
          return r[4] != 0 && r[4] == g[4];
        },
        [this](uint8_t* r, uint8_t* g) {
          std::string& s = members.back();
          s += "+" + Code(r);
          g[12] = uint8_t(g[12] + 1);
        },
        [this](uint8_t* r, uint8_t* g) {
          std::memcpy(g, r, kPartnerLength);
          // The finish step reads members.back(), so it must run before this push: "A1+A2 before
          // B1" would otherwise begin with B1.
          members.push_back(Code(r));
        },
        [this](uint8_t* r, uint8_t*) { finished.push_back(members.back() + " before " + Code(r)); },
        [this](uint8_t* r, uint8_t*) { calls.push_back("after " + Code(r)); }, stop);
  }
  std::string rec, grp;
  std::vector<std::string> calls, members, finished;
};

// The records are added as A1, B1, A2 but visited in code order, which puts A1 and A2 side by
// side. The closing "same " is the test on the cleared record, which finishes group B and has no
// after step.
TEST_F(GroupRecordsTest, FoldsConsecutiveRecordsAndFinishesLastGroupOnClearedRecord) {
  Add(t, Partner("A1", "a"));
  Add(t, Partner("B1", "b"));
  Add(t, Partner("A2", "c"));
  uint8_t stop = 0;
  Run(stop);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(finished, (std::vector<std::string>{"A1+A2 before B1", "B1 before "}));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"same A1", "after A1", "same A2", "after A2", "same B1", "after B1", "same "}));
  EXPECT_EQ(rec, std::string(kPartnerLength, '\0'));
  EXPECT_FALSE(IsProgressWindowOnTop());
}

// No group is open yet when the cleared record arrives, so nothing is finished, but the start step
// still runs.
TEST_F(GroupRecordsTest, EmptyTableRunsFinalStepOnceWithoutFinishing) {
  uint8_t stop = 0;
  Run(stop);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"same "}));
  EXPECT_EQ(grp, std::string(kPartnerLength, '\0'));
  EXPECT_EQ(members, (std::vector<std::string>{""}));  // the group started from the cleared record
}

TEST_F(GroupRecordsTest, StopFlagEndsWalkWithoutFinalStep) {
  Add(t, Partner("A1", "a"));
  uint8_t stop = 1;
  Run(stop);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rec, std::string(kPartnerLength, 'x'));  // not even opened

  // The same-group test below is always false, so going on to A2 would finish A1 and add a second
  // member. One member and no finished group show that the walk ended after the first record.
  stop = 0;
  progress::Interrupted() = false;
  Add(t, Partner("A2", "a"));
  // The user interrupts the progress window while the first record is counted.
  rec.clear();
  GroupRecords(
      t, "Saldo", Img(rec = std::string(kPartnerLength, 0)), Img(grp = std::string(kPartnerLength, 0)),
      [](uint8_t*, uint8_t*) { return false; }, [](uint8_t*, uint8_t*) {},
      [this](uint8_t* r, uint8_t*) { members.push_back(Code(r)); },
      [this](uint8_t* r, uint8_t*) { finished.push_back(Code(r)); },
      [](uint8_t*, uint8_t*) { progress::Interrupted() = true; }, stop);
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(members, (std::vector<std::string>{"A1"}));
  EXPECT_TRUE(finished.empty());
}

class SharedServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedCodeListHooks();
    ResetAccountSetHooks();
    ResetStringCache();
    AccountingDocumentEntryStateHook.Reset();
  }
  // The hooks hold references to locals of the test body, so they must be dropped before another
  // test could run them.
  void TearDown() override { SetUp(); }
};

TEST_F(SharedServicesTest, CodeListsOpenInOrderAndCloseInReverse) {
  std::string log;
  for (int i = 0; i < kSharedCodeLists; ++i) {
    // The index is captured by value because the hooks run after the loop has ended.
    SharedCodeListHooks.Open[i].Set([&log, i] { log += "o" + std::to_string(i); });
    SharedCodeListHooks.Close[i].Set([&log, i] { log += "c" + std::to_string(i); });
    SharedCodeListHooks.ClearRecord[i].Set([&log, i] { log += "x" + std::to_string(i); });
  }
  OpenSharedCodeLists();
  ClearSharedCodeListRecords();
  CloseSharedCodeLists();
  EXPECT_EQ(log, "o0o1o2o3o4o5x0x1x2x3x4x5c5c4c3c2c1c0");
  ResetSharedCodeListHooks();
  OpenSharedCodeLists();  // the defaults do nothing
  CloseSharedCodeLists();
}

TEST_F(SharedServicesTest, AccountSetTextsLoadOnceOnFirstUse) {
  int opens = 0, closes = 0;
  AccountSetHooks.Open.Set([&] {
    ++opens;
    return true;
  });
  AccountSetHooks.Load.Set([](bool store) {
    ASSERT_TRUE(store);
    // Stores one text below and one above the range 1 to 32 that GetCachedString hands out, so the
    // empty results for 0 and 33 come from the range check.
    for (int n = 0; n <= 33; ++n) StoreCachedString(n, "Sada " + std::to_string(n));
  });
  AccountSetHooks.Close.Set([&] { ++closes; });
  StoreCachedString(1, "outside a load");  // ignored
  struct Case {
    int n;
    std::string text;
  } cases[] = {{0, ""}, {33, ""}, {1, "Sada 1"}, {32, "Sada 32"}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(GetCachedString(c.n), c.text) << c.n;
  // Five reads, one load.
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1);
  CloseStringCache();
  EXPECT_FALSE(StringCacheState.loaded);
  EXPECT_EQ(StringCacheState.texts[1], nullptr);
  // Closing dropped the texts, so this read opens the account sets a second time.
  EXPECT_EQ(GetCachedString(2), "Sada 2");
  EXPECT_EQ(opens, 2);
}

TEST_F(SharedServicesTest, AccountSetsNotAvailableGiveEmptyTexts) {
  EXPECT_EQ(GetCachedString(1), "");
  // The cache counts as loaded even though no text came in.
  EXPECT_TRUE(StringCacheState.loaded);
}

TEST_F(SharedServicesTest, DocumentTotalsAddThreePartialAmounts) {
  TDocumentPartialAmounts a;
  a.debit = {TReal48(100.10), TReal48(0.20), TReal48(-50.05)};
  a.credit = {TReal48(1.0), TReal48(2.0), TReal48(3.5)};
  // 100.10 + 0.20 - 50.05 = 50.25, compared with a tolerance because binary reals cannot hold
  // these decimals exactly.
  EXPECT_NEAR(DocumentDebitTotal(a), 50.25, 1e-9);
  EXPECT_NEAR(DocumentCreditTotal(a), 6.5, 1e-9);
  EXPECT_EQ(CurrentDocumentDebitTotal(), 0.0);  // no document entry in this build
  AccountingDocumentEntryStateHook.Set([a](TDocumentPartialAmounts& out) {
    out = a;
    return true;
  });
  EXPECT_NEAR(CurrentDocumentCreditTotal(), 6.5, 1e-9);
}

}  // namespace
}  // namespace orb::ui::testing
