// The production dialog on the headless screen refuses a start with neither
// step chosen and stays open; the masks of the realisation protocols follow
// the chosen period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "shell/main/dispatcher.h"
#include "stock/screens/production_screens.h"
#include "trade/trade_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// Runs the production, filling, order correction and protocol dialogs without a user. Each test
// queues its keys with L first and only then calls the screen function, which reads them and
// returns or acts on stored records. The order matters, because the call does not come back until
// the keys have led it out of the dialog. Warnings go through a hook into one list as plain text,
// so a test can count them as well as match their wording.
class ProductionScreensTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    WarningHook.Set([this](std::string_view t) { said.push_back(PlainMessageText(t)); });
  }
  std::vector<std::string> said;
};

TEST_F(ProductionScreensTest, NeitherStepChosenKeepsTheDialogOpen) {
  using namespace platform;
  TProductionRun run;
  run.Consumption = false;
  run.Production = false;
  // Start: refused with the message, the dialog comes again; Esc leaves it.
  L(kKeyEnter).L(kKeyEsc);
  EXPECT_FALSE(ProductionScreen(run)) << Screen();
  // Exactly one message shows that Enter was refused once and that Esc then left without a second
  // complaint.
  ASSERT_EQ(said.size(), 1u) << Screen();
  EXPECT_THAT(said[0], HasSubstr("Musí být vybrána alespoň jedna z možností."));
  // With a step chosen Start is taken at once.
  run.Consumption = true;
  // The refusal from the first run is still in the list and would fail the empty check below.
  said.clear();
  L(kKeyEnter);
  EXPECT_TRUE(ProductionScreen(run)) << Screen();
  EXPECT_TRUE(said.empty());
}

TEST_F(ProductionScreensTest, TheFillingDialogGivesBackAnEmptyMaskAsAllStores) {
  using namespace platform;
  TFillingRequest r;
  r.StoresMask = "";
  L(kKeyEnter);
  EXPECT_TRUE(FillRequirementsScreen(r)) << Screen();
  EXPECT_EQ(r.StoresMask, "0..99999");
  // The test sets only the mask, so this value and the date come from the request's defaults or
  // from the dialog.
  EXPECT_EQ(r.FromDeliveryNotes, 1);
  EXPECT_EQ(r.DateFrom, common::WorkingDate());
}

TEST_F(ProductionScreensTest, TheCorrectionMenuZeroesTheMarkedOrdersAfterTheQuestion) {
  using namespace platform;
  recfile::TRecordFile* orders = OpenPair();
  TTradeDocumentHeader h = Invoice("7", 0, 0);
  h.POCRADK = 1;
  // Non-zero at the start, so that the 0 read back at the end proves the menu reset it.
  h.DENXPORT = 100;
  ASSERT_TRUE(recfile::AddRecordWithKeys(orders, HeaderBytes(h)));
  invoices::TDocumentLine l{};
  l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), 1);
  // Three different amounts tell the fields apart afterwards: 3 and 1 must become 0 while 5 stays.
  l.FAKTMNOZ = 5.0;
  l.POZADMNO = 3.0;
  l.STORNO_MNO = 1.0;
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  // The search writes the record number into CurrentRecord, which the marking and the later read
  // of the header both rely on.
  recfile::FindKeyExact(orders, Key(h, 1), orders->CurrentRecord, 1);
  recfile::ToggleRecordMark(orders, orders->CurrentRecord, recfile::SelectionState.Selection);
  std::vector<std::string> asked;
  QuestionHook.Set([&asked](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return true;
  });
  bool deleted = false;
  // "2. Vynulovat množství: <dodáno>".
  L(kKeyDown).L(kKeyEnter);
  OrderCorrectionMenu(orders, [&deleted] { deleted = true; });
  // The selection is shared state. It is cleared before the first ASSERT, which could end the test
  // early and leave the mark behind.
  recfile::ResetSelection(recfile::SelectionState.Selection, orders);
  EXPECT_FALSE(deleted);
  ASSERT_EQ(asked.size(), 1u) << Screen();
  EXPECT_THAT(asked[0], HasSubstr("Chcete pokračovat?"));
  TTradeDocumentHeader stored{};
  ASSERT_TRUE(recfile::ReadRecordAt(orders, HeaderBytes(stored), orders->CurrentRecord));
  EXPECT_EQ(int32_t(stored.DENXPORT), 0);
  // The copy supplies the key for the read, which then overwrites its amounts with the stored
  // ones.
  invoices::TDocumentLine back = l;
  ASSERT_TRUE(recfile::ReadRecordByMainKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&back)));
  EXPECT_NEAR(double(back.POZADMNO), 0, 1e-9);
  EXPECT_NEAR(double(back.STORNO_MNO), 0, 1e-9);
  EXPECT_NEAR(double(back.FAKTMNOZ), 5, 1e-9);
}

TEST_F(ProductionScreensTest, TheProtocolMaskKeepsThePartsOfTheChosenPeriod) {
  // 15 March 2024 at 9 o'clock: year 2024 − 1990 = 34 is "Y", March "3".
  const int32_t day = common::DMYToDate(15, 3, 2024);
  // Choice 1 keeps everything down to the hour: Y, 3, 15, 09. Each further choice turns the next
  // part from the right into question marks, until 5 matches any name.
  const struct {
    int choice;
    const char* mask;
  } cases[] = {{1, "Y31509??"}, {2, "Y315????"}, {3, "Y3??????"}, {4, "Y???????"}, {5, "????????"}};
  for (const auto& c : cases) {
    EXPECT_EQ(RealisationProtocolMask(c.choice, day, 9, 0), shell::GetOrdersFolder() + c.mask + ".LPO") << c.choice;
  }
  // The last argument selects the extension: 0 gives LPO, 1 gives LVO.
  EXPECT_EQ(RealisationProtocolMask(5, day, 9, 1), shell::GetOrdersFolder() + "????????.LVO");
}

// "6. Seznam" switches to headings only: "5. Všechny protokoly" then lists
// every protocol of the kind in the file list with its 8 description lines.
TEST_F(ProductionScreensTest, TheHeadingsOnlyListShowsTheProtocolsInTheFileList) {
  std::vector<std::string> lists;
  shell::RegisterModuleEntry("ShowFileList",
                             [&lists](const shell::TCommandCall& call) { lists.emplace_back(call.args); });
  L('6').L('5').L(platform::kKeyEsc);
  SelectRealisationProtocols(1);
  // The registered entry refers to the local list, so it must be gone before the test returns,
  // even through a failed ASSERT.
  shell::ClearModuleEntries();
  ASSERT_EQ(lists.size(), 1u) << Screen();
  EXPECT_EQ(lists[0],
            shell::GetOrdersFolder() + "????????.LVO|" + Utf8ToKamenicky("Přehled realizace objednávek") + "|8");
}

}  // namespace
}  // namespace orb::trade::test
