// The calendar: a small table of named days with a note (name days,
// holidays, anniversaries, reminders), each for one date or for the same day
// of every year; the calendar panel of the main screen, which lists the
// coming days or weeks and shows the note of the working date once per run;
// the table's row, list and selection texts, its record form and the field
// mapping of its dBASE exchange file KALENDAR.DBF.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "common/dates.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/record_browser.h"

namespace orb::ui {
using namespace orb::common;

#pragma pack(push, 1)
struct TCalendarEntry {
  uint8_t prefix[4];  // 0 the record-file layer's
  uint8_t Day[2];     // 4
  uint8_t Month[2];   // 6
  uint8_t Year[2];    // 8; 0 every year
  TStr<30> Name;      // 10
  TStr<50> Note;      // 41
};
#pragma pack(pop)
static_assert(sizeof(TCalendarEntry) == 92);
static_assert(offsetof(TCalendarEntry, Name) == 10 && offsetof(TCalendarEntry, Note) == 41);

inline constexpr uint16_t kCalendarRecordLength = 92;
inline constexpr int kCalendarHalt = 503;

void SetCalendarDate(TCalendarEntry& e, int day, int month, int year);
int CalendarDay(const TCalendarEntry& e);
int CalendarMonth(const TCalendarEntry& e);
int CalendarYear(const TCalendarEntry& e);
// Clears to day, month and year 0 with blank texts.
void ClearCalendarEntry(TCalendarEntry& e);
// Pads the name to 30 and the note to 50 with blanks.
void NormalizeCalendarEntry(TCalendarEntry& e);

void CalendarKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
void CalendarDescribeKeys(recfile::TKeyDescriptors& keys);

// The panel settings (installation record) and the reminder flag.
struct TCalendarSettings {
  bool CalendarPanelOn = false;
  bool CalendarPanelLow = false;
  bool CalendarByWeeks = false;
  uint8_t CalendarWeeks = 1;
  uint8_t CalendarDays = 7;
};
struct TCalendarColors {
  uint8_t base = 0x30, frame = 0x3F, title = 0x3E, shadow = 0x08;
  uint8_t highlight = 0x4F;  // the working date's marks and day part
  uint8_t day = 0x31;        // week mode: Monday to Saturday
  uint8_t name1 = 0x30, name3 = 0x3E, note = 0x31;
};
struct TCalendarSearch {
  uint16_t day = 0, month = 0;
  std::string name;
};
struct TCalendarState {
  recfile::PRecordFile table = nullptr;
  std::string work, second;  // two record buffers
  bool reminderShown = false;
  int32_t markedCount = 0;
  TCalendarSettings settings;
  TCalendarColors colors;
  // The list's record form: the fields edit these, stored into work.
  struct TFormVars {
    uint8_t day = 0, month = 0;
    uint16_t year = 0;
    std::string name, note;
  } form;
  TCalendarSearch search;
};
TCalendarState& CalendarState();
void ResetCalendar();

// The calendar table's file name (the shell's GetCalendarFileName).
// Default: "KALENDAR" in the current folder.
extern THook<std::string()> CalendarFileNameHook;
// dBASE import and export of the table (the data-exchange tools install
// routines that run their import and export with the field mapping below).
// Default: nothing is exchanged; the log says so.
extern THook<void(recfile::TRecordFile* table)> CalendarDbfImportHook;
extern THook<void(recfile::TRecordFile* table)> CalendarDbfExportHook;

// Opens the table (created when missing); a table that cannot be opened
// ends the program with exit code 503.
void OpenCalendar();
void CloseCalendar();
// The entry of that exact date, else the one for every year.
bool ReadCalendarEntry(TDayNumber date, TCalendarEntry& entry);
std::string CalendarDateText(const TCalendarEntry& e);

// Texts of the calendar's list.
std::string CalendarColumnHeader(int key);
std::string CalendarRowText(const TCalendarEntry& e, int key);
std::string CalendarSelectionText(int32_t count);
std::string CalendarListLine(const TCalendarEntry& e, int key);
void CalendarAfterMark(bool marked);
void CalendarRefresh();
bool CalendarListPrintRecord(recfile::TRecordFile* table, const uint8_t* record);
void CalendarListPageHeader();
bool CalendarConvertRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The exchange file's fields in their order.
struct TDbfFieldSpec {
  const char* name;
  char type;
  uint8_t length, decimals;
};
inline constexpr TDbfFieldSpec kCalendarDbfFields[5] = {
    {"ROK", 'N', 4, 0}, {"MESIC", 'N', 2, 0}, {"DEN", 'N', 2, 0}, {"JMENO", 'C', 30, 0}, {"POZNAMKA", 'C', 50, 0}};
inline constexpr char kCalendarDbfName[] = "KALENDAR.DBF";
// Record-writing: the five texts of an entry (numbers right-aligned).
std::array<std::string, 5> CalendarToDbfTexts(const TCalendarEntry& e);
// Record-reading: an entry from the field texts (get(name) gives a field).
void CalendarFromDbfTexts(const std::function<std::string(std::string_view)>& get, TCalendarEntry& e);

// The record form: edits the entry in the window " Den " (rows 5 to 22 as a
// dialog); true when it was left with the done command.
bool EditCalendarEntry(TCalendarEntry& e);

// Parts of the calendar's list for the browse loop: the sort choice (menu
// " Třídění "; the choice becomes the current key and its key text is
// rebuilt from the work record; Esc keeps the key), the search fields of
// the current key and the new record.
void CalendarSortChoice(recfile::TRecordFile* table, const TCalendarEntry& work);
void CalendarSearchFields(TEntryScreen& s, int key, TCalendarSearch& search);
void CalendarSearchToEntry(const TCalendarSearch& search, TCalendarEntry& e);
void CalendarNewRecord(recfile::TRecordFile* table, TCalendarEntry& e);
std::string CalendarBrowseTitle();  // " " + description + " "

// The calendar's list: the browse loop over the open table (window at
// column 20, row 3, 60 x 17) with the parts above; the record form takes
// rows 5 to 22. Answers the browse loop's result (false: a record chosen in
// select mode, its image in CalendarState().work).
bool BrowseCalendar(recfile::TRecordFile* table, bool selectMode);

// The main-screen panel (only while CalendarPanelOn).
void CalendarPanel();

}  // namespace orb::ui
