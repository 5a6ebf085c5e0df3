// The diary: the files as they are made fresh, the moments an action
// computes, the open actions' index, the day's list, the reminders and the
// miscellaneous menu's diary commands through the dispatcher.
#include "service/core/diary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/dates.h"
#include "common/number_text.h"
#include "partners/screens/partners_init.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "service/screens/diary_screens.h"
#include "service/screens/service_init.h"
#include "service/service_fixture.h"
#include "ui/kit/kit_pick.h"
#include "ui/lists/record_browser.h"

namespace orb::service::test {
namespace {

using common::DMYToDate;
using common::HMSToTime;

// The first 21 bytes of a fresh data file: its record length at offset 12
// and its key count at offset 16.
int32_t HeaderField(const std::string& bytes, size_t at) {
  int32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
  return v;
}

class DiaryTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 64), 8);
    common::SystemClockHook.Set([] { return common::TClockReading{2024, 3, 10, 12, 0, 0}; });
    common::InitDates();
  }
  void TearDown() override {
    CloseDiaryFile();
    CloseActionKindsFile();
    recfile::ResetEngineState();
    recfile::ResetSelectionState();  // the station's work folder a list made goes
    common::SystemClockHook.Reset();
    common::InitDates();
    ServiceTest::TearDown();
  }
  // An action due on the day at the time, its moments computed.
  static TDiaryRecord Action(int32_t day, int32_t time, std::string_view text) {
    TDiaryRecord r{};
    r.Pracovnik = "0";
    r.AvizoDny = 0;
    r.TerminDatum = day;
    r.TerminCas = time;
    r.Popis = std::string(text);
    NormaliseDiaryRecord(r);
    ComputeDiaryDates(r);
    return r;
  }
  static void Add(const TDiaryRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(Diary().File, reinterpret_cast<const uint8_t*>(&r)));
  }
};

TEST_F(DiaryTest, FreshFilesHaveTheirRecordLengthsAndKeys) {
  OpenDiaryFile();
  OpenActionKindsFile();
  EXPECT_EQ(Diary().File->Name, shell::GetDiaryFileName());
  EXPECT_EQ(shell::GetDiaryFileName().substr(shell::GetWorkingFolderBackslash().size(), 1), "D");
  CloseDiaryFile();
  CloseActionKindsFile();
  const std::string diary = Bytes(shell::GetDiaryFileName() + ".DAT");
  const std::string kinds = Bytes(shell::GetWorkingFolderBackslash() + "CIS_DRAK.DAT");
  ASSERT_GE(diary.size(), 21u);
  ASSERT_GE(kinds.size(), 21u);
  EXPECT_EQ(HeaderField(diary, 12), 678);
  EXPECT_EQ(HeaderField(diary, 16), 6);
  EXPECT_EQ(HeaderField(kinds, 12), 305);
  EXPECT_EQ(HeaderField(kinds, 16), 2);
}

TEST_F(DiaryTest, MomentsOfAnAction) {
  const int32_t d10 = DMYToDate(10, 3, 2024);
  struct TCase {
    const char* what;
    int32_t termin, terminCas, odlozDny, odlozCas, avizoDny, avizoCas;
    int32_t novy, novyCas, avizo, avizoCas_;
  } cases[] = {
      {"seven days' notice, no notice time", d10, HMSToTime(14, 0, 0), 0, 0, 7, 0, d10, HMSToTime(14, 0, 0),
       DMYToDate(3, 3, 2024), HMSToTime(14, 0, 0)},
      {"11 hours' postponement past midnight", d10, HMSToTime(20, 0, 0), 0, HMSToTime(11, 0, 0), 0, 0, d10 + 1,
       HMSToTime(7, 0, 0), d10 + 1, HMSToTime(7, 0, 0)},
      {"3 hours' notice before 01:00, and two days", d10, HMSToTime(1, 0, 0), 0, 0, 2, HMSToTime(3, 0, 0), d10,
       HMSToTime(1, 0, 0), d10 - 1 - 2, HMSToTime(22, 0, 0)},
      {"days and hours together", d10, HMSToTime(23, 30, 0), 2, HMSToTime(1, 0, 0), 1, HMSToTime(0, 45, 0), d10 + 3,
       HMSToTime(0, 30, 0), d10 + 1, HMSToTime(23, 45, 0)},
      {"no required date: no moments", 0, 0, 3, 0, 7, 0, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TDiaryRecord r{};
    r.TerminDatum = c.termin, r.TerminCas = c.terminCas;
    r.OdlozitDny = c.odlozDny, r.OdlozitCas = c.odlozCas;
    r.AvizoDny = c.avizoDny, r.AvizoCas = c.avizoCas;
    ComputeDiaryDates(r);
    EXPECT_EQ(+r.NovyDatum, c.novy) << c.what;
    EXPECT_EQ(+r.NovyCas, c.novyCas) << c.what;
    EXPECT_EQ(+r.AvizoOdDatum, c.avizo) << c.what;
    EXPECT_EQ(+r.AvizoOdCas, c.avizoCas_) << c.what;
  }
  // A new deadline typed by the user stays, and so does the notice.
  TDiaryRecord typed{};
  typed.TerminDatum = d10;
  typed.NovyDatum = d10 + 5;
  typed.AvizoOdDatum = d10 + 4;
  ComputeDiaryDates(typed, true);
  EXPECT_EQ(+typed.NovyDatum, d10 + 5);
  EXPECT_EQ(+typed.AvizoOdDatum, d10 + 4);
}

TEST_F(DiaryTest, KindDefaultsGoIntoTheActionAndItsNotice) {
  TActionKindRecord k{};
  k.Kod = "5";
  k.Nazev = "Porada";
  k.Pracovnik = "12";
  k.AvizoDny = 2;
  k.AvizoCas = HMSToTime(1, 0, 0);
  NormaliseActionKindRecord(k);
  EXPECT_EQ(k.Kod.str(), "  5");
  TDiaryRecord r{};
  r.TerminDatum = DMYToDate(10, 3, 2024);
  r.TerminCas = HMSToTime(9, 0, 0);
  ApplyActionKind(r, k);
  EXPECT_EQ(r.Pracovnik.str(), "    12");
  EXPECT_EQ(common::TrimText(r.Popis.view()), "Porada");
  EXPECT_EQ(+r.AvizoOdDatum, DMYToDate(8, 3, 2024));
  EXPECT_EQ(+r.AvizoOdCas, HMSToTime(8, 0, 0));
}

TEST_F(DiaryTest, ADoneActionLeavesTheOpenActionsAndTheirOrder) {
  OpenDiaryFile();
  const int32_t today = common::WorkingDate();
  TDiaryRecord r = Action(today, HMSToTime(8, 0, 0), "Zavolat");
  Add(r);
  EXPECT_EQ(DiarySortItems(Diary().File).size(), 6u);
  EXPECT_EQ(FindCurrentActions(today, 1, 0).size(), 1u);

  int32_t number = 0;
  TDiaryRecord stored = r;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Diary().File, reinterpret_cast<uint8_t*>(&stored), number));
  TDiaryRecord done = stored;
  done.SplnenoDatum = today;
  ASSERT_TRUE(recfile::UpdateRecord(Diary().File, reinterpret_cast<const uint8_t*>(&stored),
                                    reinterpret_cast<const uint8_t*>(&done), number));
  EXPECT_EQ(DiaryStateMark(done), char(251));
  EXPECT_TRUE(FindCurrentActions(today, 1, 0).empty());
  const auto items = DiarySortItems(Diary().File);
  ASSERT_EQ(items.size(), 5u);
  for (const auto& item : items) EXPECT_NE(item.second, 5);
  // A closed action is no longer open either.
  TDiaryRecord closed = r;
  closed.Uzavreno = 1;
  EXPECT_FALSE(IsOpenAction(closed));
  EXPECT_EQ(DiaryStateMark(closed), 'x');
}

TEST_F(DiaryTest, TheTimedCheckTakesOnlyAnActionWhoseNoticeHasCome) {
  OpenDiaryFile();
  const int32_t today = common::WorkingDate();
  Add(Action(today, HMSToTime(15, 0, 0), "Odpoledne"));
  Add(Action(today, HMSToTime(9, 0, 0), "Dopoledne"));
  Add(Action(today + 1, HMSToTime(9, 0, 0), "Zitra"));
  EXPECT_EQ(FindCurrentActions(today, 0, HMSToTime(12, 0, 0)).size(), 2u);  // the day's, whatever the time
  const std::vector<int32_t> timed = FindCurrentActions(today, 2, HMSToTime(12, 0, 0));
  ASSERT_EQ(timed.size(), 1u);
  TDiaryRecord r{};
  ASSERT_TRUE(recfile::ReadRecordAt(Diary().File, reinterpret_cast<uint8_t*>(&r), timed[0]));
  EXPECT_EQ(common::TrimText(r.Popis.view()), "Dopoledne");
  EXPECT_TRUE(FindCurrentActions(today, 2, HMSToTime(8, 0, 0)).empty());
}

TEST_F(DiaryTest, ADayOfSixtyActionsListsFifty) {
  OpenDiaryFile();
  const int32_t day = DMYToDate(12, 3, 2024);
  for (int i = 0; i < 60; ++i) Add(Action(day, HMSToTime(uint8_t(8 + i / 60), uint8_t(i % 60), 0), "Akce"));
  Add(Action(day - 1, HMSToTime(23, 0, 0), "Den predtim"));
  Add(Action(day + 1, 0, "Den potom"));
  const std::vector<TDiaryRecord> listed = CollectDayActions(day);
  ASSERT_EQ(listed.size(), kDayActionsMax);
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(+listed[i].TerminDatum, day);
    EXPECT_EQ(+listed[i].TerminCas, HMSToTime(8, uint8_t(i), 0));  // in key 1 order
  }
  EXPECT_EQ(CollectDayActions(day + 1).size(), 1u);
}

TEST_F(DiaryTest, TheTimedReminderAsksAgainAfterANo) {
  shell::InstallationRecord().AutOznamAkceMenu = 1;
  OpenDiaryFile();
  Add(Action(common::WorkingDate(), HMSToTime(6, 0, 0), "Ranni"));
  int asked = 0;
  QuestionHook.Set([&](std::string_view) {
    ++asked;
    return false;
  });
  TimedDiaryCheck();
  TimedDiaryCheck();
  EXPECT_EQ(asked, 2);
  // The check on demand asks nothing; with no current action it says so.
  recfile::ResetSelectionState();
  CloseDiaryFile();
  shell::InstallationRecord().AutOznamAkceMenu = 0;
  TimedDiaryCheck();
  EXPECT_EQ(asked, 2);
}

TEST_F(DiaryTest, NotesWrapAtTheWidthAndStopAtTheLineCount) {
  TDiaryRecord r{};
  const std::string notes =
      "Zavolat panu Novakovi a domluvit termin schuzky u nej v kancelari\r\n"
      "\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\r\n\x1A";
  std::memcpy(r.Poznamky, notes.data(), notes.size());
  EXPECT_EQ(DiaryNoteLines(r, 42, 9),
            (std::vector<std::string>{"Zavolat panu Novakovi a domluvit termin", "schuzky u nej v kancelari", "",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}));
  EXPECT_EQ(DiaryNoteLines(r, 10, 3), (std::vector<std::string>{"Zavolat", "panu", "Novakovi a"}));
  EXPECT_EQ(DiaryNoteLines(r, 42, 9).size(), 4u);  // trailing empty lines dropped
  const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::memcpy(r.Poznamky, word.data(), word.size() + 1);
  EXPECT_EQ(DiaryNoteLines(r, 10, 9), (std::vector<std::string>{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ"}));
}

// The planning calendar keeps the right window " Denní rozvrh " beside
// the days; the daily schedule opens there and shows the entry form of the
// highlighted action, read-only, beside the list, with its notes, and names
// the keys that row offers; the empty row shows no form.
// The reminder lists the current actions marked and filtered by their
// marks: the list's frame shows the marks filter "(■)", as after F2.
TEST_F(DiaryTest, TheReminderListShowsTheMarksFilterOnItsFrame) {
  ui::ResetBrowseHooks();
  recfile::OpenSelectionFile();
  OpenDiaryFile();
  Add(Action(common::WorkingDate(), HMSToTime(9, 0, 0), "Porada"));
  std::vector<std::string> screen;
  Keys()
      .Call([&] {
        for (int row = 1; row <= 25; ++row) screen.push_back(ScreenRow(row));
      })
      .Key(platform::kKeyEsc);
  RemindDiaryActions(1);
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(std::any_of(screen.begin(), screen.end(),
                          [](const std::string& row) { return row.find("Porada") != std::string::npos; }));
  bool marks = false, empty = false;
  for (const std::string& row : screen) {
    marks = marks || row.find("(■)") != std::string::npos;
    empty = empty || row.find("()") != std::string::npos;
  }
  EXPECT_TRUE(marks);
  EXPECT_FALSE(empty);
  recfile::CloseSelectionFile();
  ui::ResetBrowseHooks();
}

TEST_F(DiaryTest, TheDailyScheduleShowsTheHighlightedActionsForm) {
  partners::InitPartners();
  OpenDiaryFile();
  const int32_t today = common::TodayDate();
  TDiaryRecord first = Action(today, HMSToTime(9, 0, 0), "Porada u reditele");
  first.Poznamka = std::string("Zasedacka");
  const std::string notes = "Zavolat panu Novakovi a domluvit termin schuzky u nej v kancelari\r\n\x1A";
  std::memcpy(first.Poznamky, notes.data(), notes.size());
  Add(first);
  Add(Action(today, HMSToTime(14, 0, 0), "Obed"));
  struct TSeen {
    std::vector<std::string> panel;
    std::string hints, right;
    uint8_t keyColour = 0, textColour = 0;  // of "F3" and of "-Nový" after the prefix "F1-Pomoc "
  };
  std::vector<TSeen> seen;
  ui::SetPickKeyReader([&] {
    TSeen v;
    for (int row = 3; row <= 23; ++row) v.panel.push_back(Row(row, 1, 44));
    v.hints = Row(24, 1, 80);
    v.right = Row(3, 45, 36);
    v.keyColour = platform::GetCell(10, 24).attr;
    v.textColour = platform::GetCell(12, 24).attr;
    seen.push_back(v);
    return platform::ReadKeyWord();
  });
  // The calendar on today, Enter: the schedule on its first action; down to
  // the second and to the row for a new one; Esc back and Esc out.
  Keys().Keys({kKeyEnter, kKeyDown, kKeyDown, kKeyEsc, kKeyEsc});
  ShowPlanningCalendar();
  ui::SetPickKeyReader(nullptr);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NE(seen[0].right.find("►    Denní rozvrh    ◄"), std::string::npos) << seen[0].right;
  const std::vector<std::string>& a = seen[1].panel;
  EXPECT_NE(a[0].find(" Akce "), std::string::npos) << a[0];
  EXPECT_EQ(a[1], "║ Doklad ····· :          0                ║");
  EXPECT_EQ(a[4], "║ Porada u reditele                        ║");
  EXPECT_EQ(a[5].substr(0, a[5].find(" v ") + 8), "║ Termín ····· : 10.03.24 v 09:00");
  EXPECT_EQ(a[12], "║ Zasedacka                                ║");
  EXPECT_EQ(a[15], "║──────────────── Poznámka ────────────────║");
  EXPECT_EQ(a[16], "║Zavolat panu Novakovi a domluvit termin   ║");
  EXPECT_EQ(a[17], "║schuzky u nej v kancelari                 ║");
  EXPECT_NE(seen[1].hints.find("F1-Pomoc F3-Nový F4,Enter-Oprava F8-Zruš ESC,Tab-Zpět kalendáře"), std::string::npos)
      << seen[1].hints;
  EXPECT_NE(seen[1].keyColour, seen[1].textColour);  // the keys in their own colour
  EXPECT_EQ(seen[2].panel[4], "║ Obed                                     ║");
  EXPECT_EQ(seen[2].panel[16], "║                                          ║");
  EXPECT_EQ(seen[3].panel[4], "║                                          ║");
  EXPECT_EQ(seen[3].panel[1], "║                                          ║");
  EXPECT_NE(seen[3].hints.find("F3,Enter-Nový"), std::string::npos) << seen[3].hints;
  EXPECT_EQ(seen[3].hints.find("F4,Enter"), std::string::npos) << seen[3].hints;
}

TEST_F(DiaryTest, TheMiscellaneousMenuReachesTheDiary) {
  partners::InitPartners();
  InitServiceModule();
  struct TRoute {
    uint16_t command;
    const char* entry;
  } routes[] = {{810, "BrowseDiary"},
                {811, "RemindDiaryActions"},
                {812, "ShowPlanningCalendar"},
                {813, "BrowseActionKinds"},
                {487, "ShowMessageRegister"}};
  for (const TRoute& r : routes) {
    const shell::TCommandRoute* route = shell::FindCommandRoute(r.command);
    ASSERT_NE(route, nullptr) << r.command;
    EXPECT_EQ(route->entry, r.entry);
    EXPECT_TRUE(shell::ModuleEntryRegistered(r.entry)) << r.entry;
  }
  // 811 on demand with nothing current: the warning, no question.
  int asked = 0;
  QuestionHook.Set([&](std::string_view) { return ++asked, true; });
  shell::CommandDispatcher(811);
  EXPECT_EQ(asked, 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Žádná z akcí není aktuální."), std::string::npos);
  EXPECT_FALSE(IsDiaryFileOpen());

  // 814 toggles the check after start-up; 815 the running check, which
  // keeps the diary open while it is on.
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  const uint8_t atStart = ins.AutOznamAkce;
  shell::CommandDispatcher(814);
  EXPECT_NE(ins.AutOznamAkce, atStart);
  ins.AutOznamAkceMenu = 0;
  shell::CommandDispatcher(815);
  EXPECT_EQ(ins.AutOznamAkceMenu, 1);
  EXPECT_TRUE(IsDiaryFileOpen());
  shell::CommandDispatcher(815);
  EXPECT_EQ(ins.AutOznamAkceMenu, 0);
  EXPECT_FALSE(IsDiaryFileOpen());
  shell::ClearModuleEntries();
}

}  // namespace
}  // namespace orb::service::test
