/*
 * Keeps dated entries with a name and a note in an indexed record file, lets the user browse,
 * search and edit them, and draws a panel of the days from the working date or its week.
 * OpenCalendar creates the table and hangs this module's callbacks on it before opening the file.
 * BrowseCalendar passes the list loop functions for rows, search, sorting and the form. The form
 * works on g_cal.form, which LoadFormVars fills from a record and StoreFormVars copies back into
 * the work buffer. CalendarPanel opens the table itself, looks up each day with ReadCalendarEntry
 * and closes the table when it has drawn.
 */
#include "ui/tools/calendar.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/marks.h"
#include "common/record_access.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/page_header.h"
#include "ui/lists/record_form.h"
#include "common/report_hooks.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TCalendarState g_cal;

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Pads with blanks on the left and never cuts. In keys this makes text order equal number order: "
// 5" sorts before "12".
std::string RightAligned(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string Padded(std::string_view s, size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.resize(width, ' ');
  return r;
}

// Looks at the raw record bytes in place, without a copy, so the result is valid only as long as
// the buffer.
const TCalendarEntry& Entry(const uint8_t* r) { return *reinterpret_cast<const TCalendarEntry*>(r); }

std::string CapitalDayName(int iso) {
  static constexpr std::string_view kNames[7] = {"Pondělí"_kam, "Úterý  "_kam, "Středa "_kam, "Čtvrtek"_kam,
                                                 "Pátek  "_kam, "Sobota "_kam, "NEDĚLE "_kam};
  // The clamp keeps a day number outside 1 to 7 from reading past the table.
  return std::string(kNames[std::clamp(iso, 1, 7) - 1]);
}

}  // namespace

THook<std::string()> CalendarFileNameHook{[] { return std::string("KALENDAR"); }};
THook<void(recfile::TRecordFile*)> CalendarDbfImportHook{
    [](recfile::TRecordFile*) {
      WriteProgramLogLine(
          "Import kalendáře z KALENDAR.DBF - neprovedeno: tato část programu zatím není k dispozici"_kam);
    },
    TStandIn{"CalendarDbfImportHook", "exchange"}};
THook<void(recfile::TRecordFile*)> CalendarDbfExportHook{
    [](recfile::TRecordFile*) {
      WriteProgramLogLine(
          "Export kalendáře do KALENDAR.DBF - neprovedeno: tato část programu zatím není k dispozici"_kam);
    },
    TStandIn{"CalendarDbfExportHook", "exchange"}};

TCalendarState& CalendarState() { return g_cal; }

void ResetCalendar() {
  // The table must be closed while the state still holds its pointer; the next line clears it.
  if (g_cal.table != nullptr) CloseCalendar();
  g_cal = TCalendarState{};
  CalendarFileNameHook.Reset();
  CalendarDbfImportHook.Reset();
  CalendarDbfExportHook.Reset();
}

// Takes the numbers as given, without a range check. Year 0 is a legal value: ReadCalendarEntry
// treats such an entry as valid in every year.
void SetCalendarDate(TCalendarEntry& e, int day, int month, int year) {
  PutLE16(e.Day, uint16_t(day));
  PutLE16(e.Month, uint16_t(month));
  PutLE16(e.Year, uint16_t(year));
}
int CalendarDay(const TCalendarEntry& e) { return GetLE16(e.Day); }
int CalendarMonth(const TCalendarEntry& e) { return GetLE16(e.Month); }
int CalendarYear(const TCalendarEntry& e) { return GetLE16(e.Year); }

void ClearCalendarEntry(TCalendarEntry& e) {
  e = TCalendarEntry{};
  NormalizeCalendarEntry(e);
}

// Fills both texts with blanks to their full width. CalendarListLine relies on it in name order,
// where the date follows the name directly and would otherwise not line up.
void NormalizeCalendarEntry(TCalendarEntry& e) {
  e.Name = Padded(e.Name.view(), 30);
  e.Note = Padded(e.Note.view(), 50);
}

// Key 1 is year, month and day in 4, 2 and 2 places: 5 March 2024 gives "2024 3 5". An entry for
// every year starts with "   0" and so sorts before the dated ones. Key 2 is made from the first
// 20 characters of the name, and other numbers give an empty key.
void CalendarKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const TCalendarEntry& e = Entry(record);
  if (keyNumber == 1) {
    result = RightAligned(CalendarYear(e), 4) + RightAligned(CalendarMonth(e), 2) + RightAligned(CalendarDay(e), 2);
  } else if (keyNumber == 2) {
    result = MakeSortKey(e.Name.view().substr(0, std::min<size_t>(20, e.Name.size())));
  } else {
    result.clear();
  }
}

void CalendarDescribeKeys(recfile::TKeyDescriptors& keys) {
  keys = recfile::TKeyDescriptors{};
  keys[1] = {10, 0, 1, 0};
  keys[2] = {20, 1, 0, 0};
}

// Calling it again with the table open just blanks the two record buffers.
void OpenCalendar() {
  g_cal.work.assign(kCalendarRecordLength, '\0');
  g_cal.second.assign(kCalendarRecordLength, '\0');
  if (g_cal.table != nullptr) return;
  recfile::InitRecordFile(g_cal.table);
  recfile::TRecordFile* t = g_cal.table;
  t->Description = std::string("Kalendář"_kam);
  t->Name = CalendarFileNameHook();
  t->RecordLength = kCalendarRecordLength;
  t->IndexCount = 2;
  t->KeyBuilder = CalendarKeyBuilder;
  t->DescribeKeys = CalendarDescribeKeys;
  t->AfterMark = CalendarAfterMark;
  t->Refresh = CalendarRefresh;
  t->ConvertRecord = CalendarConvertRecord;
  t->ListPageHeader = CalendarListPageHeader;
  t->ListPrintRecord = CalendarListPrintRecord;
  // The hook is looked up when the procedure runs, so a function set after the table was opened is
  // still used.
  t->Procedure48 = [](recfile::TRecordFile* table) { CalendarDbfImportHook(table); };
  t->Procedure49 = [](recfile::TRecordFile* table) { CalendarDbfExportHook(table); };
  t->KeepPlace = 1;
  t->Colours = ColorSets().BrowseColors;
  // A calendar that cannot be opened ends the program, after the table has been disposed of.
  if (!recfile::OpenRecordFile(g_cal.table)) {
    recfile::DisposeRecordFile(g_cal.table);
    Halt(kCalendarHalt);
  }
}

void CloseCalendar() {
  if (g_cal.table == nullptr) return;
  // A table that was set up but is not open skips the close and is just disposed of.
  if (g_cal.table->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(g_cal.table);
  recfile::DisposeRecordFile(g_cal.table);
  g_cal.work.clear();
  g_cal.second.clear();
}

// Looks for the exact date first and then for the same day and month with year 0, so a dated entry
// wins over a yearly one. For 24 December 2024 the keys are "20241224" and "   01224". A yearly
// hit keeps its year 0. With no hit the entry is blank but carries the date asked for; without a
// table it has no date either.
bool ReadCalendarEntry(TDayNumber date, TCalendarEntry& entry) {
  ClearCalendarEntry(entry);
  int16_t d, m, y;
  DateToDMY(date, d, m, y);
  if (g_cal.table == nullptr) return false;
  for (int year : {int(y), 0}) {
    TCalendarEntry probe;
    ClearCalendarEntry(probe);
    SetCalendarDate(probe, d, m, year);
    TCalendarEntry found = probe;
    if (recfile::ReadRecordByKey(g_cal.table, reinterpret_cast<uint8_t*>(&found), 1)) {
      entry = found;
      return true;
    }
    // Clears the status left by the failed lookup before the next one, and before returning to the
    // caller.
    recfile::ResetEngineStatus();
  }
  SetCalendarDate(entry, d, m, y);
  return false;
}

// Always 10 characters for a year of up to 4 digits, so columns line up: " 5. 3.2024". A yearly
// entry shows blanks in place of the year.
std::string CalendarDateText(const TCalendarEntry& e) {
  return RightAligned(CalendarDay(e), 2) + "." + RightAligned(CalendarMonth(e), 2) + "." +
         (CalendarYear(e) == 0 ? std::string(4, ' ') : RightAligned(CalendarYear(e), 4));
}

// The columns follow CalendarRowText: one place for the mark, then 10 for the date or 25 for the
// name, and a blank between them.
std::string CalendarColumnHeader(int key) {
  return key == 2 ? std::string(" JMÉNO                     DATUM      "_kam)
                  : std::string(" DATUM      JMÉNO                     "_kam);
}

std::string CalendarRowText(const TCalendarEntry& e, int key) {
  // The first column shows "!" when the entry has a note, which the list itself does not print.
  std::string t = Trim(e.Note.view()).empty() ? " " : "!";
  if (key == 2) t += Padded(e.Name.view(), 25) + " " + CalendarDateText(e);
  else t += CalendarDateText(e) + " " + std::string(e.Name.view());
  return t;
}

std::string CalendarSelectionText(int32_t count) {
  std::string n = std::to_string(count);
  n.resize(std::max<size_t>(n.size(), 4), ' ');
  // Czech has three forms after a number: 1 "záznam", 2 to 4 "záznamy", and 0 or 5 and more
  // "záznamů". The blank for 1 and the number's 4 places keep the text at one length, so a new
  // count covers the old one.
  std::string end = count == 1 ? " " : (count >= 2 && count <= 4) ? "y" : std::string("ů"_kam);
  return std::string(" Výběr : "_kam) + n + std::string(" záznam"_kam) + end;
}

std::string CalendarListLine(const TCalendarEntry& e, int key) {
  if (key == 2) return "   " + std::string(e.Name.view()) + " " + CalendarDateText(e);
  return " " + CalendarDateText(e) + " " + Trim(e.Name.view());
}

void CalendarAfterMark(bool marked) {
  // The count is kept by steps and not recounted, so it is held at 0 if more marks are removed
  // than were counted.
  g_cal.markedCount += marked ? 1 : -1;
  if (g_cal.markedCount < 0) g_cal.markedCount = 0;
  if (g_cal.table != nullptr && g_cal.table->BrowseWindow != nullptr)
    DrawBrowseFrameInfo(g_cal.table, CalendarSelectionText(g_cal.markedCount), g_cal.markedCount > 0);
}
void CalendarRefresh() { g_cal.markedCount = 0; }

bool CalendarListPrintRecord(recfile::TRecordFile* table, const uint8_t* record) {
  // Without a table the line is laid out in date order.
  WriteReportLineHook(CalendarListLine(Entry(record), table ? table->CurrentKey : 1));
  return true;
}

void CalendarListPageHeader() { PrintPageHeaderMedium("", "", ""); }

bool CalendarConvertRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (GetLE32(oldImage) != 0) return false;  // a deleted record is dropped
  TCalendarEntry e{};
  // Copies no more than either side holds: a shorter old record leaves the remaining fields zero,
  // and a longer one is cut. The length is then set to the current one.
  std::memcpy(&e, oldImage, std::min<size_t>(length, sizeof e));
  NormalizeCalendarEntry(e);
  std::memcpy(newImage, &e, sizeof e);
  length = kCalendarRecordLength;
  return true;
}

std::array<std::string, 5> CalendarToDbfTexts(const TCalendarEntry& e) {
  return {RightAligned(CalendarYear(e), 4), RightAligned(CalendarMonth(e), 2), RightAligned(CalendarDay(e), 2),
          std::string(e.Name.view()), std::string(e.Note.view())};
}

// Takes the fields by name through get, so their order in the source does not matter. Texts are
// cut to what the entry holds and then padded.
void CalendarFromDbfTexts(const std::function<std::string(std::string_view)>& get, TCalendarEntry& e) {
  ClearCalendarEntry(e);
  auto number = [&](std::string_view f) {
    std::string t = Trim(get(f));
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // A text that is not wholly a number counts as 0: " 5 " gives 5, but "5a" gives 0.
    return (end != nullptr && *end == '\0' && !t.empty()) ? int(v) : 0;
  };
  SetCalendarDate(e, number("DEN"), number("MESIC"), number("ROK"));
  e.Name = get("JMENO").substr(0, 30);
  e.Note = get("POZNAMKA").substr(0, 50);
  NormalizeCalendarEntry(e);
}

// Edits a copy of the entry in f, which the fields are bound to. The entry is changed only when
// the editor ends with 63, 38 or 37; any other command returns false and leaves it as it was.
bool EditCalendarEntry(TCalendarEntry& e) {
  struct TForm {
    TCalendarEntry* entry;
    uint8_t day, month;
    uint16_t year;
    std::string name, note;
  } f{&e,
      uint8_t(CalendarDay(e)),
      uint8_t(CalendarMonth(e)),
      uint16_t(CalendarYear(e)),
      std::string(e.Name.view()),
      std::string(e.Note.view())};
  const TDialogColors& colours = ColorSets().DialogColors;
  TWindow* w = MakeWindow(20, 5, 60, 22, true, true, true, colours[0], colours[1], colours[2], " Den ");
  if (w == nullptr || !DisplayWindow(w)) OutOfMemoryHalt();
  const TWindowArea a = CurrentWindow();
  TEntryScreen s;
  InitEntryScreen(s);
  ApplyEntryColors(s, colours);
  SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  SetWrapMode(s, 1);
  s.errorProc = [](TEntryScreen& sc, uint8_t code, std::string_view m) { EntryErrorHook(sc, code, m); };
  // Set before the fields it is meant for: day and month are added with it on, the year and the
  // texts after it is turned off again.
  SetDefaultRequired(true);
  AddByteField(s, "Datum : ", 2, 2, "99", 2, 10, 0, 1, 31, f.day);
  AddByteField(s, "", 2, 12, "99", 2, 13, 0, 1, 12, f.month);
  SetDefaultRequired(false);
  AddWordField(s, "", 2, 15, "9999", 2, 16, 0, 0, 2050, f.year);
  // The year can be seen but not edited, so a yearly entry stays yearly.
  SetFieldProtection(s, s.last->number, true);
  AddStringField(s, "Jméno : "_kam, 3, 2, std::string(30, 'X'), 3, 10, 30, 0, nullptr, f.name);
  AddStringField(s, " Upozornění "_kam, 4, 15, std::string(50, 'X'), 5, 1, 39, 0, nullptr, f.note);
  s.afterDraw = [](TEntryScreen&) { WriteInWindow(10, 1, "DD MM RRRR", ColorSets().DialogColors[0]); };
  s.preEdit = [](TEntryScreen&) { MessageLineHook(""); };
  s.postEdit = [&f](TEntryScreen& sc) {
    if (LastEntryCommand() == 64 || LastEntryCommand() == 66) return;
    // Pads the texts to the stored width after an edit, then redraws so that the screen shows them
    // in that form.
    f.name = Padded(f.name, 30);
    f.note = Padded(f.note, 50);
    if (LastEntryCommand() != 23 && LastEntryCommand() != 24) DrawEntryScreen(sc);
  };
  const uint8_t cmd = EditEntryScreen(s, 0, false);
  DisposeEntryScreen(s);
  EraseTopWindow();
  DisposeWindow(w);
  const bool done = cmd == 63 || cmd == 38 || cmd == 37;
  if (done) {
    SetCalendarDate(e, f.day, f.month, f.year);
    e.Name = f.name;
    e.Note = f.note;
    NormalizeCalendarEntry(e);
  }
  return done;
}

void CalendarSortChoice(recfile::TRecordFile* table, const TCalendarEntry& work) {
  TMenu m;
  InitMenu(m, 35, 10, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.colors = ColorSets().MenuColors;
  AddMenuItem(m, "1. Datum ", 1, 1, 1);
  AddMenuItem(m, std::string("2. Jméno "_kam), 2, 1, 2);
  // The menu opens on the order now in use.
  SetMenuPosition(m, table->CurrentKey == 2 ? 2 : 1);
  uint8_t exitCommand = 0;
  const uint32_t chosen = RunMenu(m, exitCommand);
  // Leaving the menu without a choice keeps the order and the key text.
  if (chosen != 1 && chosen != 2) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text must belong to the chosen order. Building it from the work record lets the list
  // stay at the same entry after the change.
  CalendarKeyBuilder(table->CurrentKeyText, reinterpret_cast<const uint8_t*>(&work), int(chosen));
}

// Offers the fields of the current order, the name for key 2 or else day and month. The fields
// write into search, which must outlive the screen; there is no field for a year.
void CalendarSearchFields(TEntryScreen& s, int key, TCalendarSearch& search) {
  if (key == 2) {
    AddStringField(s, "Jméno : "_kam, 2, 3, std::string(30, 'X'), 2, 11, 30, 0, nullptr, search.name);
    return;
  }
  AddWordField(s, "Den : ", 2, 3, "99", 2, 9, 0, 1, 31, search.day);
  AddWordField(s, "Měsíc : "_kam, 2, 14, "99", 2, 22, 0, 1, 12, search.month);
}

void CalendarSearchToEntry(const TCalendarSearch& search, TCalendarEntry& e) {
  // The year is taken from the entry itself. BrowseCalendar passes a cleared one, so a search for
  // 24 and 12 makes the key "   01224", where the yearly entries lie.
  SetCalendarDate(e, search.day, search.month, CalendarYear(e));
  if (!search.name.empty()) e.Name = search.name;
  NormalizeCalendarEntry(e);
}

void CalendarNewRecord(recfile::TRecordFile* table, TCalendarEntry& e) {
  ClearCalendarEntry(e);
  if (table != nullptr) table->UpdateMode = 0;
}

std::string CalendarBrowseTitle() { return " " + std::string("Kalendář"_kam) + " "; }

namespace {

// Refers into g_cal.work, which must first have been given the record length. Assigning that
// string again can leave old references dangling.
TCalendarEntry& Work() { return *reinterpret_cast<TCalendarEntry*>(g_cal.work.data()); }

// Copies the record into the variables that the form's fields are bound to; StoreFormVars goes the
// other way, into the work buffer.
void LoadFormVars(void*, uint8_t* record) {
  const TCalendarEntry& e = Entry(record);
  TCalendarState::TFormVars& f = g_cal.form;
  f.day = uint8_t(CalendarDay(e));
  f.month = uint8_t(CalendarMonth(e));
  f.year = uint16_t(CalendarYear(e));
  f.name = std::string(e.Name.view());
  f.note = std::string(e.Note.view());
}

void StoreFormVars() {
  TCalendarEntry& e = Work();
  const TCalendarState::TFormVars& f = g_cal.form;
  SetCalendarDate(e, f.day, f.month, f.year);
  e.Name = f.name;
  e.Note = f.note;
  NormalizeCalendarEntry(e);
}

// The list's form. The list ends at row 19, so the form's 18 rows never fit
// below it: the form runs as a dialog, the window " Den " over rows 5 to 22
// in the calendar's colours, built for each edit (create false) and closed
// after it; the loop's own start (create true) builds nothing.
void BuildCalendarForm(recfile::TRecordFile* table, bool create) {
  table->WindowHeight = 0;
  // An existing form is kept, so its fields are not added twice.
  if (create || table->Form != nullptr) return;
  const TCalendarColors& c = g_cal.colors;
  const TFormWindowColors window{c.base, c.frame, c.title};
  TEntryScreen* s = OpenRecordFormScreen(table, 20, 5, 60, 22, " Den ", ColorSets().DialogColors, 1, true, &window);
  TCalendarState::TFormVars& f = g_cal.form;
  SetDefaultRequired(true);
  AddByteField(*s, "Datum : ", 2, 2, "99", 2, 10, 0, 1, 31, f.day);
  AddByteField(*s, "", 2, 12, "99", 2, 13, 0, 1, 12, f.month);
  SetDefaultRequired(false);
  AddWordField(*s, "", 2, 15, "9999", 2, 16, 0, 0, 2050, f.year);
  SetFieldProtection(*s, s->last->number, true);
  AddStringField(*s, "Jméno : "_kam, 3, 2, std::string(30, 'X'), 3, 10, 30, 0, nullptr, f.name);
  AddStringField(*s, " Upozornění "_kam, 4, 15, std::string(50, 'X'), 5, 1, 39, 0, nullptr, f.note);
  s->afterDraw = [](TEntryScreen&) { WriteInWindow(10, 1, "DD MM RRRR", g_cal.colors.base); };
  s->preEdit = [](TEntryScreen&) { MessageLineHook(""); };
  s->postEdit = [](TEntryScreen& sc) {
    if (LastEntryCommand() == 64 || LastEntryCommand() == 66) return;
    // Takes the values into the work record and reads them back, so that the form shows the padded
    // texts just as they will be stored. For 64 and 66 the record is left alone.
    StoreFormVars();
    LoadFormVars(nullptr, reinterpret_cast<uint8_t*>(g_cal.work.data()));
    if (LastEntryCommand() != 23 && LastEntryCommand() != 24) DrawEntryScreen(sc);
  };
  table->Form = s;
}

// New record (35), edit (36) and copy (37) run the form as a dialog; an edit
// with marked records is left to the loop, which edits each marked one.
bool CalendarCommand(recfile::TRecordFile* t, const TNewRecordProc& newRecord, uint8_t* saved, uint8_t* work) {
  const uint8_t cmd = t->BrowseCommand;
  const bool ours =
      cmd == 35 || cmd == 37 || (cmd == 36 && recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0);
  // True leaves the command to the list loop; false tells it that the command was dealt with here.
  if (!ours) return true;
  t->BrowseCommand = 0;  // the list resumes without a command
  if (cmd == 35) {
    if (NewRecordAllowed(t)) {
      RecordFormState.ClearNewRecord = true;
      EditRecordForm(t, true, false, newRecord, BuildCalendarForm, saved, work);
    }
    return false;
  }
  if (cmd == 37) {
    if (NewRecordAllowed(t) && ConfirmRecordCopy(t)) {
      // A copy must keep the contents of the current record, so clearing is switched off for this
      // one call. The flag is shared state and is switched on again at once.
      RecordFormState.ClearNewRecord = false;
      EditRecordForm(t, true, false, newRecord, BuildCalendarForm, saved, work);
      RecordFormState.ClearNewRecord = true;
    }
    return false;
  }
  {
    // With the checks on, a record already in use is not opened and the list simply goes on.
    if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(t)) {
      t->BrowseResult = 0;
      return false;
    }
    recfile::BuildKeyString(t->CurrentKeyText, t->KeyBuilder, work, t->CurrentKey);
    // The mark is set after the check and before the form opens. It must be released once the form
    // is done, or the record would go on counting as in use.
    MarkRecordInUseHook(t);
    EditRecordForm(t, true, true, newRecord, BuildCalendarForm, saved, work);
    ReleaseRecordInUseHook(t);
    return false;
  }
}

}  // namespace

bool BrowseCalendar(recfile::TRecordFile* table, bool selectMode) {
  if (table == nullptr) return false;
  // Both buffers are sized before their addresses are taken below. The command hook and the loop
  // keep those addresses, so the strings must not be assigned again while the list runs.
  g_cal.work.assign(kCalendarRecordLength, '\0');
  g_cal.second.assign(kCalendarRecordLength, '\0');
  g_cal.markedCount = 0;
  table->PrepareForm = LoadFormVars;
  auto* work = reinterpret_cast<uint8_t*>(g_cal.work.data());
  auto* saved = reinterpret_cast<uint8_t*>(g_cal.second.data());
  const TNewRecordProc newRecord = [table] { CalendarNewRecord(table, Work()); };
  BrowseCommandHook.Set(
      [newRecord, saved, work](recfile::TRecordFile* t) { return CalendarCommand(t, newRecord, saved, work); });
  const bool result = BrowseLoop(
      table, selectMode, BuildCalendarForm, 20, 3, 79, 19, CalendarBrowseTitle(),
      [table](TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        // A current key other than 2 is shown in date order, here and in the header, search and
        // key functions below.
        row.text = CalendarRowText(Entry(buffer), table->CurrentKey == 2 ? 2 : 1);
      },
      [table](TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        DrawBrowseRow(table, CalendarColumnHeader(table->CurrentKey == 2 ? 2 : 1), row, index, rowNumber, firstRow,
                      isCurrent, offset);
      },
      nullptr,
      [](recfile::TRecordFile* t) {
        DrawBrowseFrameInfo(t, CalendarSelectionText(g_cal.markedCount), g_cal.markedCount > 0);
      },
      [](TEntryScreen& s, recfile::TRecordFile* t, bool) {
        // Each search starts with empty values, before the fields are bound to them.
        g_cal.search = TCalendarSearch{};
        CalendarSearchFields(s, t->CurrentKey == 2 ? 2 : 1, g_cal.search);
      },
      [](std::string& key, int, recfile::TRecordFile* t) {
        TCalendarEntry e;
        ClearCalendarEntry(e);
        CalendarSearchToEntry(g_cal.search, e);
        // The search values pass through an entry and the table's own key builder, so the key has
        // exactly the form of the stored ones.
        CalendarKeyBuilder(key, reinterpret_cast<const uint8_t*>(&e), t->CurrentKey == 2 ? 2 : 1);
      },
      nullptr, newRecord, [](recfile::TRecordFile* t) { CalendarSortChoice(t, Work()); }, saved, work);
  CloseRecordFormWindow(table);
  DisposeRecordForm(table);
  return result;
}

void CalendarPanel() {
  TCalendarSettings& st = g_cal.settings;
  if (!st.CalendarPanelOn) return;
  OpenCalendar();
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  // The bottom row of the panel: 5 or 10 rows above the last screen row.
  const int B = st.CalendarPanelLow ? R - 5 : R - 10, L = 5;
  const TDayNumber working = WorkingDate();
  TDayNumber S = working;
  int N;
  if (st.CalendarByWeeks) {
    // Goes back to the Monday of the working week: on a Thursday, day 4, it subtracts 3.
    S = working - (IsoDayOfWeek(working) - 1);
    if (st.CalendarWeeks == 0) st.CalendarWeeks = 1;
    N = st.CalendarWeeks * 7;
  } else {
    if (st.CalendarDays == 0) st.CalendarDays = 1;
    N = st.CalendarDays;
  }
  // Counts the rules drawn between weeks, one before each Monday except a Monday on the first row.
  // Fourteen days from a Monday need one.
  auto separators = [&](int n) {
    int k = 0;
    for (int i = 2; i <= n; ++i)
      if (IsoDayOfWeek(S + i - 1) == 1) ++k;
    return k;
  };
  while (N > 1 && N + separators(N) > B - 5) --N;
  // Stores the count that fitted the screen for the next drawing. With 25 rows and the higher
  // position B is 15, so two weeks shrink to 9 days and one rule; this drawing shows 9 days, and 9
  // / 7 stores one week.
  if (st.CalendarByWeeks) st.CalendarWeeks = uint8_t(N / 7);
  else st.CalendarDays = uint8_t(N);

  // First pass: texts, the reminder and the months.
  std::vector<TCalendarEntry> entries(static_cast<size_t>(N));
  size_t longest = 0;
  std::string months;
  int lastMonth = 0;
  // The text is limited to what the screen leaves beside the fixed columns, 57 on 80 columns, and
  // to 120 at most.
  const size_t maxText = std::min<size_t>(120, size_t(std::max(0, C - 23)));
  for (int i = 0; i < N; ++i) {
    const TDayNumber d = S + i;
    TCalendarEntry& e = entries[size_t(i)];
    ReadCalendarEntry(d, e);
    const std::string name = Trim(e.Name.view()), note = Trim(e.Note.view());
    std::string text = name + (!name.empty() && !note.empty() ? ", " : (!note.empty() ? " " : "")) + note;
    longest = std::max(longest, std::min(text.size(), maxText));
    // The reminder appears once, for a note on the working date. The flag is set before the
    // warning, so a panel drawn while the warning is up does not repeat it.
    if (d == working && !g_cal.reminderShown && !note.empty()) {
      g_cal.reminderShown = true;
      WarningHook(BoxedLineHook(std::string("Datum : ") + DateToText(LongDatePicture(), working)) +
                  std::string(e.Note.view()));
    }
    int16_t dd, mm, yy;
    DateToDMY(d, dd, mm, yy);
    // A month name is added when the month changes, joined by "+", so a span over a month's end
    // names both.
    if (mm != lastMonth) {
      lastMonth = mm;
      std::string m = Trim(MonthName(mm));
      months += (months.empty() ? "" : "+") + m;
    }
  }
  if (months.size() > 20) months.resize(20);
  if (!months.empty()) {
    // Capital first letter (the Czech months begin with plain letters but "ú" and "č").
    if (months[0] >= 'a' && months[0] <= 'z') months[0] = char(months[0] - 32);
    else if (months[0] == "ú"_kam[0]) months.replace(0, 1, "Ú"_kam);
    else if (months[0] == "č"_kam[0]) months.replace(0, 1, "Č"_kam);
  }
  int16_t ld, lm, ly;
  // The title takes the year of the last day shown: a panel from 30 December to 5 January shows
  // the new year.
  DateToDMY(S + N - 1, ld, lm, ly);
  // The panel is at least as wide as its title (the months and the year),
  // with room beside it for the week number on the top row.
  const std::string title = " " + months + ":" + std::to_string(ly) + " ";
  const int W = std::max(int(longest) + 13, int(title.size()) + 4);
  const int seps = separators(N);
  // Leaves exactly N + seps rows between the top and bottom frame lines.
  const int top = B - N - seps - 1;
  const TCalendarColors& c = g_cal.colors;
  DrawShadowedBox(L - 1, top, L + W + 4, B, c.base, false, c.frame, c.title, c.shadow, "");
  DrawFrame(L, top, L + W + 3, B, kSingleFrame, c.frame, c.title, title);
  auto weekNumberAt = [&](int row, TDayNumber d) {
    const std::string wn = std::to_string(WeekNumber(d));
    // Right-aligned, so that the last digit falls in column L + W + 1 whatever the length.
    platform::FastWrite(L + W + 1 - int(wn.size()) + 1, row, wn, c.frame);
  };
  // The first week has no rule above it, so its number goes on the top frame line, if the panel is
  // wide enough.
  if (W > 15) weekNumberAt(top, S);
  // Second pass: one row per day.
  int row = top + 1;
  for (int i = 0; i < N; ++i) {
    const TDayNumber d = S + i;
    const int iso = IsoDayOfWeek(d);
    // Must agree with separators above, which gave the panel its height; an additional rule here
    // would push the last day onto the frame.
    if (i > 0 && iso == 1) {
      platform::FastWrite(L + 1, row, std::string(size_t(W + 2), char(196)), c.frame);
      weekNumberAt(row, d);
      ++row;
    }
    const TCalendarEntry& e = entries[size_t(i)];
    const bool isWorking = d == working;
    platform::FastWrite(L + 1, row, iso == 7 ? "*" : " ", c.base);
    uint8_t nameByte = 1;
    if (isWorking) {
      // The marks of the working date replace the frame characters on both sides of its row.
      platform::FastWrite(L, row, ">", c.highlight);
      platform::FastWrite(L + W + 3, row, "<", c.highlight);
      nameByte = 3;
    }
    int16_t dd, mm, yy;
    DateToDMY(d, dd, mm, yy);
    // The working date comes first. In the week view Monday to Saturday have their own colour,
    // while Sunday, and every day in the plain view, take the base colour.
    const uint8_t dayColour = isWorking ? c.highlight : (st.CalendarByWeeks && iso <= 6) ? c.day : c.base;
    platform::FastWrite(L + 2, row, ScreenCodePage(RightAligned(dd, 2) + ". " + CapitalDayName(iso)), dayColour);
    const std::string name = Trim(e.Name.view()), note = Trim(e.Note.view());
    std::string t = " ";
    // The bytes 1, 2 and 3 in the text select the colour at that index in the array below: 1 for a
    // name, 3 for the name on the working date and 2 for a note.
    t += char(nameByte);
    t += name;
    t += char(nameByte);
    if (!name.empty() && !note.empty()) t += ", ";
    t += "\x02" + note + "\x02";
    // The colour bytes count in the size but take no place on the screen. When the longest text
    // sets the width, a name with a note is one byte over the limit and loses just its closing
    // colour byte.
    if (int(t.size()) > W - 9) t.resize(size_t(std::max(0, W - 9)));
    const uint8_t colours[4] = {c.base, c.name1, c.note, c.name3};
    platform::FastWriteColors(L + 13, row, ScreenCodePage(t), colours);
    ++row;
  }
  CloseCalendar();
}

}  // namespace orb::ui
