// The station list on the screen and its redraw: this test is station 01;
// "another station" is a second open of the station file in this process
// (its own locks and station slot, like a second computer), which writes a
// station's record and the list marker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell/users/list_screen_fixture.h"
#include "recfile/engine_file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/main_loop.h"
#include "shell/users/station_list.h"
#include "shell/startup/workdir_guard.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class StationListTest : public TListScreenTest {
 protected:
  StationListTest() { networkKind = nkMsNet; }
  void SetUp() override {
    TListScreenTest::SetUp();
    StartOptions().NetworkKind = nkMsNet;
    StartOptions().StationNumber = 1;
    StartOptions().StationSuffix = "01";
    recfile::RecordLayer.NetworkKind = nkMsNet;
    StationIdentityHook.Set([] {
      TStationIdentity id;
      id.Station = "01";
      id.Workplace = "Kancelar";
      id.Operator = "Anonym";
      id.Version = 1700;
      return id;
    });
    StationAliveHook.Set([](std::string_view) { return true; });
    NetworkPollingIntervalHook.Set([this] {
      ++polls;
      if (onPoll) std::exchange(onPoll, nullptr)();
      return uint32_t(100);
    });
    CreateDirectoryPath(dir.path() + "\\!_PROVOZ");
    ASSERT_EQ(TakeMarker(SessionFolder() + "ORB_01.TMP", marker), 0);
    InitStationFile();
    ASSERT_TRUE(StationFileOpen());
    ASSERT_TRUE(LoginStation());
    // The other station's open of the file.
    SetupStationFile(other);
    const recfile::TFileExtensionsScope names(StationFileExtensions());
    ASSERT_TRUE(recfile::OpenRecordFile(other));
  }
  void TearDown() override {
    if (other != nullptr) {
      if (other->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(other);
      recfile::DisposeRecordFile(other);
    }
    CloseStationFile();
    ReleaseMarker(marker);
    TListScreenTest::TearDown();
  }
  // The other station writes its record (logged in, with that activity).
  void OtherStationWorks(std::string_view activity) {
    TStationRecord r{};
    r.Station = "02";
    r.Workplace = PaddedText("Sklad", 30);
    r.Operator = PaddedText("Novák"_kam, 25);
    r.Version = 1700;
    r.LoggedIn = 1;
    r.Activity = PaddedText(activity, 40);
    TStationRecord stored = r;
    int32_t n = 0;
    if (recfile::ReadRecordByKeyRef(other, reinterpret_cast<uint8_t*>(&stored), kStationKeyAll, n))
      ASSERT_TRUE(recfile::UpdateRecord(other, reinterpret_cast<uint8_t*>(&stored), reinterpret_cast<uint8_t*>(&r), n));
    else {
      recfile::ResetEngineStatus();
      ASSERT_TRUE(recfile::AddRecordWithKeys(other, reinterpret_cast<uint8_t*>(&r)));
    }
    ASSERT_TRUE(recfile::FlushRecordFile(other));
  }
  // The other station toggles a marker key: the list marker (as
  // MarkStationListChanged) or the in-use marker (MarkInUseTableChanged).
  void OtherStationTogglesMarker(int key) {
    int32_t n = 0;
    if (recfile::FindKeyExact(other, "X", n, key)) ASSERT_TRUE(recfile::DeleteKeyEntry(other, "X", n, key));
    else {
      recfile::ResetEngineStatus();
      ASSERT_TRUE(recfile::AddKeyEntry(other, "X", 0, key));
    }
    ASSERT_TRUE(recfile::FlushRecordFile(other));
  }
  void OtherStationMarksTheList() { OtherStationTogglesMarker(kStationKeyListMarker); }
  // The screen each time the list waits for a key.
  void KeepScreens() {
    ui::BrowserState().BrowseReadKey = [this] {
      screens.push_back(Screen());
      return platform::ReadKeyWord();
    };
  }
  recfile::TEngineFile marker;
  recfile::PRecordFile other = nullptr;
  std::vector<std::string> screens;
  std::function<void()> onPoll;
  int polls = 0;
};

TEST_F(StationListTest, TwoChangesBetweenTwoLooksAreSeenThroughTheChangeMarks) {
  TStationSession held;  // the list keeps the file open
  ASSERT_TRUE(held.ok());
  StationListChangedSinceLastLook();
  EXPECT_FALSE(StationListChangedSinceLastLook());
  // The marker is back where it was, but the key was written twice.
  OtherStationMarksTheList();
  OtherStationMarksTheList();
  EXPECT_TRUE(StationListChangedSinceLastLook());
  EXPECT_FALSE(StationListChangedSinceLastLook()) << "a change is reported once";
  // This station's own marking does not make its list redraw.
  MarkStationListChanged();
  EXPECT_FALSE(StationListChangedSinceLastLook());

  // The wait: a change of the other station ends it with true, a waiting
  // key with false.
  onPoll = [this] { OtherStationMarksTheList(); };
  KeyWaitingHook.Set([] { return false; });
  EXPECT_TRUE(WaitForStationListChange());
  KeyWaitingHook.Set([] { return true; });
  EXPECT_FALSE(WaitForStationListChange());
}

// The input ends (the terminal closed) while the list waits: the wait ends
// at once, without waiting for another station to change the list, and the
// list ends on the ended input's key word.
TEST_F(StationListTest, AnEndedInputEndsTheWaitAndTheList) {
  Keys().CloseInput();
  // Another station changes the list only after many polls: a wait that
  // missed the ended input would see that change and give true (and a list
  // that missed it gets Esc much later, so that the test ends).
  int left = 40;
  NetworkPollingIntervalHook.Set([this, &left] {
    if (--left == 0) OtherStationMarksTheList();
    if (left == -100) Keys().Key(0x011B);
    return uint32_t(100);
  });
  {
    TStationSession held;
    ASSERT_TRUE(held.ok());
    StationListChangedSinceLastLook();
    KeyWaitingHook.Set([] { return platform::KeyPressed(); });
    EXPECT_FALSE(WaitForStationListChange());
    EXPECT_GT(left, 30) << "the wait went on after the input ended";
  }
  left = 40;
  StationBrowser(0);
  EXPECT_GT(left, 30) << "the list waited after the input ended";
}

// Another station marks a record in use or releases one (it toggles the
// in-use marker): a browse list that waits for its command in the idle loop
// gets its refresh key, Ctrl+X, given to it before the keys typed after it;
// an entry screen waiting meanwhile never gets it, and neither this
// station's own marks nor a change with record protection off give the key.
TEST_F(StationListTest, InUseChangeOfAnotherStationRefreshesTheWaitingBrowseListOnly) {
  constexpr uint16_t kCtrlX = 0x2D18;
  auto otherStationTogglesTheInUseMarker = [this] { OtherStationTogglesMarker(kStationKeyInUseMarker); };
  ResetMainLoop();
  bool protection = true;
  RecordProtectionSettingHook.Set([&protection] { return protection; });
  InUseTableChangedSinceLastLook();  // what the station saw at its start

  otherStationTogglesTheInUseMarker();
  Keys().Pause(500).Key('a');
  EXPECT_EQ(ReadBrowseKey(), kCtrlX);
  EXPECT_EQ(ReadBrowseKey(), 'a');

  // An entry screen waits while the marker changes: its keys are its own.
  otherStationTogglesTheInUseMarker();
  Keys().Pause(500).Key('b').Pause(500).Key('c');
  EXPECT_EQ(MainIdleLoop(), 'b');
  EXPECT_EQ(ReadBrowseKey(), 'c');

  // This station's own marks, and another's change without the protection.
  MarkInUseTableChanged();
  Keys().Pause(500).Key('d');
  EXPECT_EQ(ReadBrowseKey(), 'd');
  protection = false;
  otherStationTogglesTheInUseMarker();
  Keys().Pause(500).Key('e');
  EXPECT_EQ(ReadBrowseKey(), 'e');
  RecordProtectionSettingHook.Reset();
  ResetMainLoop();
}

TEST_F(StationListTest, ListShowsTheStationsMarksThemAndSendsAMessageToTheMarkedOne) {
  using namespace platform;
  OtherStationWorks("Nečinnost ..."_kam);
  KeepScreens();
  L(kKeyDown).L(kKeyEnter);  // marks station 02
  L(KeyF(6));
  Keys().Type("Ahoj").Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_EQ(StationBrowser(0), 1);
  ASSERT_GE(screens.size(), 4u);
  const std::string& first = screens[0];
  EXPECT_THAT(first, HasSubstr(" Uživatelé programu Orbanex "));
  EXPECT_THAT(first, HasSubstr(" ST NÁZEV STANICE                 AKTUÁLNÍ STAV"));
  EXPECT_THAT(first, HasSubstr("■01 Kancelar: Anonym"));
  EXPECT_THAT(first, HasSubstr(" Tento počítač ... "));
  EXPECT_THAT(first, HasSubstr(" 02 Sklad: Novák                  Nečinnost ..."));
  EXPECT_THAT(first, HasSubstr("F6-Odeslat zprávu"));
  EXPECT_THAT(first, Not(HasSubstr("F3-Nový")));
  EXPECT_THAT(first, HasSubstr(" Stanice "));
  EXPECT_THAT(first, HasSubstr(" Stanice  : 01 Kancelar"));
  EXPECT_THAT(screens[2], HasSubstr(" Vybráno : 1    věta")) << screens[2];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Zpráva odeslána, počet adresátů : 1"));
  TStationRecord r{};
  ASSERT_TRUE(ReadStationRecord("02", kStationKeyAll, r));
  EXPECT_EQ(r.MessagePending, 1);
  EXPECT_EQ(r.Message.view(), "Ahoj");
  EXPECT_EQ(StationState().MarkedCount, 0) << "closing the list resets the count";
  EXPECT_EQ(StationState().SessionDepth, 0) << "the file is closed again";
}

TEST_F(StationListTest, ListRedrawsWhenAnotherStationChangesIt) {
  using namespace platform;
  OtherStationWorks("Nečinnost ..."_kam);
  KeepScreens();
  // While the list waits, the other station starts a command.
  onPoll = [this] {
    screens.push_back(Screen());
    OtherStationWorks("Faktury vydané"_kam);
    OtherStationMarksTheList();
  };
  Keys().Pause(1).Pause(1).Pause(1).Key(kKeyEsc);
  EXPECT_EQ(StationBrowser(0), 1);
  ASSERT_GE(screens.size(), 2u);
  EXPECT_THAT(screens.front(), HasSubstr("Nečinnost ..."));
  EXPECT_THAT(screens.back(), HasSubstr(" 02 Sklad: Novák                  Faktury vydané"));
  EXPECT_THAT(screens.back(), Not(HasSubstr("Nečinnost ...")));
}

TEST_F(StationListTest, SortMenuShowsEveryStationByNumberAndTheListRefusesEdits) {
  using namespace platform;
  OtherStationWorks("Nečinnost ..."_kam);
  // Station 03 logged out earlier: only the third sort shows it.
  TStationRecord r{};
  r.Station = "03";
  r.Workplace = PaddedText("Dilna", 30);
  r.Operator = PaddedText("Anonym", 25);
  r.Activity = PaddedText("Stanice odhlášena ..."_kam, 40);
  ASSERT_TRUE(recfile::AddRecordWithKeys(other, reinterpret_cast<uint8_t*>(&r)));
  ASSERT_TRUE(recfile::FlushRecordFile(other));
  KeepScreens();
  L(KeyF(8)).L(KeyF(3)).L(KeyF(4));  // nothing: every station writes its own record
  L(KeyF(7));
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  L(kKeyEsc);
  EXPECT_EQ(StationBrowser(0), 1);
  ASSERT_GE(screens.size(), 5u);
  EXPECT_THAT(screens[0], Not(HasSubstr("Dilna")));
  EXPECT_THAT(screens.back(), HasSubstr("Dilna: Anonym"));
  EXPECT_EQ(recfile::UsedRecordCount(other), 3);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
}

}  // namespace
}  // namespace orb::shell::test
