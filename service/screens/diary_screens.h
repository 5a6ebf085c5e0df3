// The diary on screen: the list of actions with its six orders and the
// entry form " Akce ", the list of action kinds with its form, the
// reminders of current actions (after start-up, on demand, timed), the
// planning calendar with the daily schedule, and the menu entry that opens
// the diary with the files it needs.
#pragma once
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "service/core/diary.h"

namespace orb::service {

bool BrowseDiary(recfile::TRecordFile* file, bool selectMode);
bool BrowseActionKinds(recfile::TRecordFile* file, bool selectMode);
// The workers and the kinds opened, the diary unless kept open, the list in
// plain mode, then what was opened closed.
void ShowDiary();
// Mode 0 after start-up, 1 on demand (command 811), 2 timed.
void RemindDiaryActions(int mode);
void ShowPlanningCalendar();

// The rows of the diary list and of the daily schedule (also for tests).
std::string DiaryListRow(const TDiaryRecord& r, int key);
std::string DiaryListHeader(int key);
std::string DayScheduleRow(const TDiaryRecord& r);
// The sort menu's items with their keys: "6. Nesplněné akce" only while
// index 5 has an entry.
std::vector<std::pair<std::string, int>> DiarySortItems(recfile::TRecordFile* file);

// The start-up of the diary: the diary kept open when the running check is
// on, the reminder of mode 0 when the check after start-up is on.
void StartDiary();
// The idle loop's timed check (mode 2) while the running check is on.
void TimedDiaryCheck();

}  // namespace orb::service
