/*
 * Checks the calendar from its key and text builders up to the day panel, the search and record
 * forms and the browse list. Entries go through ClearCalendarEntry, SetCalendarDate and
 * NormalizeCalendarEntry before they are stored, since the record's raw bytes are what the record
 * engine gets. A year of 0 stands for every year. The clock is fixed for the first fixture, so the
 * panel and its reminder always see the same working date, while the second fixture runs the list
 * over the browse loop with scripted keys.
 */
#include "ui/tools/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "ui/lists/browse_module_fixture.h"
#include "ui/entry/entry_fixture.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/codepage.h"
#include "common/dates.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using platform::KeyF;

// Gives each test a fresh record engine and an empty calendar directory. Warnings are collected as
// plain text instead of being shown, so a test can count them.
class CalendarTest : public testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array.
    char tmpl[] = "/tmp/orb_cal_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    SetHaltThrows(true);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    // The reset comes before the hooks are set, so that it cannot undo the file name given just
    // below.
    ResetCalendar();
    CalendarFileNameHook.Set([this] { return dir_ + "/KALENDAR"; });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    // The clock hook must be in place before InitDates, which takes the working date from it.
    SystemClockHook.Set([] { return TClockReading{2024, 12, 24, 8, 0, 0}; });  // a Tuesday
    InitDates();
  }
  void TearDown() override {
    ResetCalendar();
    // A test may end with the engine already stopped, for instance when SetUp fails early, so it
    // is only shut down if it runs.
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    // The hook goes first, so that InitDates leaves the real date behind for later tests and not
    // 24.12.2024.
    SystemClockHook.Reset();
    InitDates();
    std::filesystem::remove_all(dir_);
    EntryTest::TearDown();
  }
  // Stores one day; year 0 makes it return every year. The table must be open, so call
  // OpenCalendar first.
  void Add(int day, int month, int year, std::string_view name, std::string_view note = "") {
    TCalendarEntry e;
    ClearCalendarEntry(e);
    SetCalendarDate(e, day, month, year);
    e.Name = name;
    e.Note = note;
    // Pads name and note to their full length; the record is compared and stored as raw bytes, so
    // every entry needs the same form.
    NormalizeCalendarEntry(e);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CalendarState().table, reinterpret_cast<uint8_t*>(&e)));
  }
  std::string Row(int row) { return testing::SnapText(1, row, 80, row)[0]; }
  std::string dir_;
  std::vector<std::string> warnings;
};

TEST_F(CalendarTest, KeysAndTexts) {
  TCalendarEntry e;
  ClearCalendarEntry(e);
  SetCalendarDate(e, 5, 3, 0);
  e.Name = "Bedřich"_kam;
  NormalizeCalendarEntry(e);
  // "Bedřich" has 7 characters; the other 23 are blanks, which return in the row text below.
  EXPECT_EQ(e.Name.size(), 30u);
  EXPECT_EQ(e.Note.size(), 50u);
  std::string key;
  CalendarKeyBuilder(key, reinterpret_cast<uint8_t*>(&e), 1);
  // Year in 4 places, month in 2, day in 2, filled with blanks. A blank sorts before a digit, so
  // the text order is the date order and the entries for every year come before the dated ones.
  EXPECT_EQ(key, "   0 3 5");
  EXPECT_EQ(CalendarDateText(e), " 5. 3.    ");
  EXPECT_EQ(KamenickyToUtf8(CalendarRowText(e, 1)), "  5. 3.     Bedřich" + std::string(23, ' '));
  // A note turns the first column of the row into an exclamation mark.
  e.Note = "pozor";
  // In the second order the name leads, in 25 columns, and the date follows it.
  EXPECT_EQ(KamenickyToUtf8(CalendarRowText(e, 2)), "!Bedřich" + std::string(18, ' ') + "  5. 3.    ");
  EXPECT_EQ(KamenickyToUtf8(CalendarListLine(e, 1)), "  5. 3.     Bedřich");
  SetCalendarDate(e, 28, 10, 2024);
  EXPECT_EQ(CalendarDateText(e), "28.10.2024");
  // Czech has three plural forms here; 1, 3 and 7 take one each.
  EXPECT_EQ(KamenickyToUtf8(CalendarSelectionText(1)), " Výběr : 1    záznam ");
  EXPECT_EQ(KamenickyToUtf8(CalendarSelectionText(3)), " Výběr : 3    záznamy");
  EXPECT_EQ(KamenickyToUtf8(CalendarSelectionText(7)), " Výběr : 7    záznamů");
}

TEST_F(CalendarTest, AnEntryForTheYearWinsOverEveryYear) {
  OpenCalendar();
  Add(24, 12, 0, "Adam a Eva");
  Add(24, 12, 2024, "Stedry den 2024");
  TCalendarEntry e;
  // The exact year is found first. For 2031 there is no such entry, so the one with year 0
  // answers.
  ASSERT_TRUE(ReadCalendarEntry(DMYToDate(24, 12, 2024), e));
  EXPECT_EQ(std::string(e.Name.view()).substr(0, 15), "Stedry den 2024");
  ASSERT_TRUE(ReadCalendarEntry(DMYToDate(24, 12, 2031), e));
  EXPECT_EQ(std::string(e.Name.view()).substr(0, 10), "Adam a Eva");
  EXPECT_FALSE(ReadCalendarEntry(DMYToDate(23, 12, 2024), e));
  // After a miss the entry still carries the day that was asked for.
  EXPECT_EQ(CalendarDay(e), 23);
  CloseCalendar();
}

TEST_F(CalendarTest, PanelRemindsOnceAndStartsOnMondayInWeekMode) {
  OpenCalendar();
  Add(24, 12, 0, "Adam a Eva", "Koupit kapra");
  Add(25, 12, 0, "Bozi hod");
  // The panel is called with the calendar closed, so it has to open the file on its own.
  CloseCalendar();
  TCalendarSettings& st = CalendarState().settings;
  st.CalendarPanelOn = true;
  st.CalendarByWeeks = true;
  st.CalendarWeeks = 1;
  CalendarPanel();
  // The second call draws again but must not warn again; the list of warnings therefore stays at
  // one.
  CalendarPanel();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Datum : 24.12.2024"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Koupit kapra"), std::string::npos);
  // Seven days from Monday 23 December; the panel ends on row 25 - 10.
  EXPECT_NE(Row(7).find(" Prosinec:2024 "), std::string::npos) << Row(7);
  EXPECT_NE(Row(8).find("23. Pondělí"), std::string::npos) << Row(8);
  // The mark stands on the working date, Tuesday 24. The row is UTF-8, where a frame character
  // takes 3 bytes, so offset 4 counts bytes and not columns.
  EXPECT_EQ(Row(9).substr(4, 1), ">") << Row(9);
  EXPECT_NE(Row(9).find("24. Úterý   Adam a Eva, Koupit kapra"), std::string::npos) << Row(9);
  EXPECT_NE(Row(10).find("25. Středa  Bozi hod"), std::string::npos) << Row(10);
  // Sunday is the seventh day, six rows below Monday on row 8, and the bottom frame follows on row
  // 15.
  EXPECT_NE(Row(14).find("*29. NEDĚLE"), std::string::npos) << Row(14);
  EXPECT_NE(Row(15).find("└"), std::string::npos) << Row(15);
}

TEST_F(CalendarTest, APanelOfMoreDaysThanRowsIsCutAndTheCountKept) {
  TCalendarSettings& st = CalendarState().settings;
  st.CalendarPanelOn = true;
  st.CalendarDays = 40;
  CalendarPanel();
  // 25 rows: at most 10 rows of days and week separators. From Tuesday:
  // 24..29 (6), separator, 30..31, 1.1., 2.1. -> 9 days and 1 separator.
  EXPECT_EQ(st.CalendarDays, 9);
  EXPECT_TRUE(warnings.empty());  // no note on the working date
  // Days without entries over two months: the panel is as wide as its title.
  bool titled = false;
  // The title is looked for on every row, so the test does not depend on where the panel starts.
  for (int r = 1; r <= 25; ++r) titled = titled || Row(r).find(" Prosinec+leden:2025 ") != std::string::npos;
  std::string all;
  for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
  EXPECT_TRUE(titled) << all;
}

TEST_F(CalendarTest, DbfFieldMapping) {
  TCalendarEntry e;
  ClearCalendarEntry(e);
  SetCalendarDate(e, 6, 1, 0);
  e.Name = "Tri kralove";
  NormalizeCalendarEntry(e);
  auto texts = CalendarToDbfTexts(e);
  // Texts come in the order year, month, day, name, note, each number blank-filled to its width.
  EXPECT_EQ(texts[0], "   0");
  EXPECT_EQ(texts[1], " 1");
  EXPECT_EQ(texts[2], " 6");
  EXPECT_EQ(texts[3].size(), 30u);
  TCalendarEntry back;
  // The reader asks for fields by name, as from a DBF file, and this lambda finds the text with
  // the same index. An unknown name gives an empty text.
  CalendarFromDbfTexts(
      [&](std::string_view f) {
        for (int i = 0; i < 5; ++i)
          if (f == kCalendarDbfFields[i].name) return texts[size_t(i)];
        return std::string();
      },
      back);
  // The byte comparison covers string lengths and padding too, so the way back must give the
  // normalized form and not just equal words.
  EXPECT_EQ(std::memcmp(&back, &e, sizeof e), 0);
  EXPECT_STREQ(kCalendarDbfFields[4].name, "POZNAMKA");
}

TEST_F(CalendarTest, SortChoiceRebuildsTheKeyText) {
  OpenCalendar();
  TCalendarEntry work;
  ClearCalendarEntry(work);
  SetCalendarDate(work, 5, 3, 0);
  work.Name = "Bedřich"_kam;
  NormalizeCalendarEntry(work);
  recfile::TRecordFile* t = CalendarState().table;
  // Down and Enter take the second order, by name. The current key text has to follow, or the list
  // would go on with a date text in the name index.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  CalendarSortChoice(t, work);
  EXPECT_EQ(t->CurrentKey, 2);
  // Only the first 20 of the name's 30 characters go into the key.
  EXPECT_EQ(t->CurrentKeyText, MakeSortKey(std::string(work.Name.view()).substr(0, 20)));
  // Esc keeps the order that was chosen before.
  Keys().Key(platform::kKeyEsc);
  CalendarSortChoice(t, work);
  EXPECT_EQ(t->CurrentKey, 2);
  Keys().Key(platform::kKeyUp).Key(platform::kKeyEnter);
  CalendarSortChoice(t, work);
  EXPECT_EQ(t->CurrentKey, 1);
  EXPECT_EQ(t->CurrentKeyText, "   0 3 5");
  CloseCalendar();
}

TEST_F(CalendarTest, SearchFieldsOfTheKey) {
  TEntryScreen s;
  Init(s);
  TCalendarSearch search;
  CalendarSearchFields(s, 1, search);
  ASSERT_EQ(s.fieldCount, 2);
  EXPECT_EQ(FieldByNumber(s, 0)->fieldColumn, 9);
  EXPECT_EQ(FieldByNumber(s, 1)->fieldColumn, 22);
  // "24" fills the two-place day field and the cursor moves on by itself, so "12" lands in the
  // month with no Enter between.
  Keys().Type("24").Type("12").Key(KeyF(2));
  EditEntryScreen(s, 0, false);
  TCalendarEntry e;
  ClearCalendarEntry(e);
  CalendarSearchToEntry(search, e);
  EXPECT_EQ(CalendarDay(e), 24);
  EXPECT_EQ(CalendarMonth(e), 12);
  DisposeEntryScreen(s);
}

TEST_F(CalendarTest, RecordFormEditsTheDay) {
  TCalendarEntry e;
  ClearCalendarEntry(e);
  // The text typed after the month goes into the name; the year is not asked for on the way.
  Keys().Type("24").Type("12").Type("Stedry den").Key(KeyF(2));
  EXPECT_TRUE(EditCalendarEntry(e));
  EXPECT_EQ(CalendarDay(e), 24);
  EXPECT_EQ(CalendarMonth(e), 12);
  EXPECT_EQ(std::string(e.Name.view()).substr(0, 11), "Stedry den ");
  // The form works on its own values: after Esc the caller's entry still has day 24, not 1.
  Keys().Type("01").Key(platform::kKeyEsc);
  EXPECT_FALSE(EditCalendarEntry(e));
  EXPECT_EQ(CalendarDay(e), 24);
}

// The calendar's list over the browse loop, on the headless console.
class CalendarBrowseTest : public testing::BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetBrowseLoop();
    ResetBrowseCommands();
    ASSERT_TRUE(SetBrowseKeyCommands());
    recfile::OpenSelectionFile();
    ResetCalendar();
    CalendarFileNameHook.Set([this] { return Path("KALENDAR"); });
    OpenCalendar();
    // The table belongs to the calendar state; the pointer is good only until CloseCalendar.
    cal = CalendarState().table;
    ASSERT_NE(cal, nullptr);
  }
  void TearDown() override {
    CloseCalendar();
    ResetCalendar();
    CalendarFileNameHook.Reset();
    // A test's hook captures its local variables by reference, so it must not outlive the test.
    MarkRecordInUseHook.Reset();
    ResetBrowseLoop();
    ResetBrowseCommands();
    BrowseModuleTest::TearDown();
  }
  void AddDay(int day, int month, int year, std::string_view name, std::string_view note = "") {
    TCalendarEntry e;
    ClearCalendarEntry(e);
    SetCalendarDate(e, day, month, year);
    e.Name = name;
    e.Note = note;
    NormalizeCalendarEntry(e);
    ASSERT_TRUE(recfile::AddRecordWithKeys(cal, reinterpret_cast<uint8_t*>(&e)));
    // Adding moves the table's position. Record, key text and window row are put back so that the
    // list opens on its first entry.
    cal->CurrentRecord = 0;
    cal->CurrentKeyText.clear();
    cal->WindowRow = 1;
  }
  // "Name" of the entry for that day and year, "" when there is none.
  std::string NameOn(int day, int month, int year) {
    TCalendarEntry e;
    ClearCalendarEntry(e);
    SetCalendarDate(e, day, month, year);
    // The entry serves twice: its date gives the key, and the record found is read over it.
    if (!recfile::ReadRecordByKey(cal, reinterpret_cast<uint8_t*>(&e), 1)) {
      // A miss is a normal answer here, so its status is cleared before the next engine call.
      recfile::ResetEngineStatus();
      return "";
    }
    return recfile::testing::TrimRight(std::string(e.Name.view()));
  }

 public:
  // Puts one key into the script with two pauses before it and one after. Returns the fixture so
  // that calls can be chained.
  CalendarBrowseTest& L(uint16_t key) {
    Keys().Pause(1).Pause(1).Key(key).Pause(1);
    return *this;
  }

 protected:
  bool ScreenHas(std::string_view utf8) {
    for (int r = 1; r <= platform::ScreenRows(); ++r)
      if (ScreenRow(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  recfile::TRecordFile* cal = nullptr;
};

TEST_F(CalendarBrowseTest, EmptyCalendarTakesANewDayInTheDialogForm) {
  ScriptAnswers({false, true});  // no import; new records
  Keys().Pause(1).Pause(1).Type("24").Type("12").Type("Stedry den").Key(KeyF(2));
  L(platform::kKeyEsc);
  EXPECT_TRUE(BrowseCalendar(cal, false));
  EXPECT_EQ(NameOn(24, 12, 0), "Stedry den");
  // Nothing left in the script means that each dialog took exactly the keys meant for it.
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(cal->BrowseWindow, nullptr);
  EXPECT_EQ(cal->FormWindow, nullptr);
  EXPECT_EQ(cal->Form, nullptr);
}

TEST_F(CalendarBrowseTest, F4EditsTheDayUnderTheCursorAndTheListShowsItsRow) {
  AddDay(1, 1, 0, "Novy rok");
  AddDay(24, 12, 0, "Stedry den", "darky");
  std::vector<std::string> screens;
  // Takes a picture of the whole screen while the list is up; exactly one is expected, from the
  // single F4.
  MarkRecordInUseHook.Set([&](recfile::TRecordFile*) {
    std::string all;
    for (int r = 1; r <= platform::ScreenRows(); ++r) all += ScreenRow(r) + "\n";
    screens.push_back(all);
  });
  L(platform::kKeyDown).L(KeyF(4));
  // Typing over the day changes the key of the record, so the entry must be found under 25.12. and
  // no longer under 24.12.
  Keys().Pause(1).Pause(1).Type("25").Key(KeyF(2));
  L(platform::kKeyEsc);
  EXPECT_TRUE(BrowseCalendar(cal, false));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0].find(" Kalendář "), std::string::npos);
  EXPECT_NE(screens[0].find(" DATUM      JMÉNO"), std::string::npos);
  EXPECT_NE(screens[0].find("  1. 1.     Novy rok"), std::string::npos) << screens[0];
  EXPECT_NE(screens[0].find("!24.12.     Stedry den"), std::string::npos);
  EXPECT_EQ(NameOn(25, 12, 0), "Stedry den");
  EXPECT_EQ(NameOn(24, 12, 0), "");
  EXPECT_EQ(NameOn(1, 1, 0), "Novy rok");
}

TEST_F(CalendarBrowseTest, SelectModeChoosesADayAndEscChoosesNone) {
  AddDay(1, 1, 0, "Novy rok");
  AddDay(24, 12, 2024, "Stedry den");
  // Year 0 sorts first, so the list opens on 1.1. and one Down reaches the entry of 2024.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  // In select mode false means that a day was chosen, with its record in the work buffer; true
  // means that Esc left the list.
  EXPECT_FALSE(BrowseCalendar(cal, true));
  const auto& e = *reinterpret_cast<const TCalendarEntry*>(CalendarState().work.data());
  EXPECT_EQ(CalendarDay(e), 24);
  EXPECT_EQ(CalendarYear(e), 2024);
  Keys().Key(platform::kKeyEsc);
  EXPECT_TRUE(BrowseCalendar(cal, true));
}

}  // namespace
}  // namespace orb::ui
