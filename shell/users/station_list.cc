/*
 * Draws the station list and carries its messages. StationBrowser opens the station file for its
 * whole run, sets its callbacks on the shared record table and hands control to ui::BrowseLoop,
 * which calls back for row texts, the detail window, the search dialog and the sort menu. The key
 * reader put in for that time polls for other stations' changes and returns a redraw key when one
 * is found. gList holds the record under the cursor, which the sort menu and the message functions
 * read; the count of marked stations lives in StationState.
 */
#include "shell/users/station_list.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "recfile/shared_access.h"
#include "records/shell/command_line.h"
#include "shell/main/dispatcher.h"
#include "records/shell/services.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/dates.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/hint_lines.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::shell {
namespace {
std::string K(std::string_view kam) { return std::string(kam); }
uint8_t* B(TStationRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// The text is padded to 30 and then cut to 29, so a long "workplace: operator" pair and a short
// one both fill the same 29 columns, and what follows in the row stays aligned.
std::string NameColumn(const TStationRecord& r) {
  std::string t = PaddedText(common::TrimText(r.Workplace.view()) + ": " + common::TrimText(r.Operator.view()), 30);
  return t.substr(0, 29);
}

// A pending message outranks the login state: a logged-out station with an unread message shows
// '!', not the \xFF of a logged-out one.
char StateChar(const TStationRecord& r) {
  if (r.MessagePending) return '!';
  return r.LoggedIn ? ' ' : '\xFF';
}

std::string TwoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// The list's state while it runs: the records it shows, its mode and the
// search values.
struct TStationListState {
  // work is the browse buffer and also receives the record under the cursor; saved is only handed
  // to BrowseLoop as its second buffer.
  TStationRecord work{}, saved{};
  int mode = 0;
  std::string searchNumber, searchName;
};
TStationListState gList;

recfile::TRecordFile* ListTable() { return StationState().File; }
// Without a table the order by station number, key 1, is assumed, so the headers can still be
// formed.
int ListKey() {
  const recfile::TRecordFile* t = ListTable();
  return t != nullptr ? t->CurrentKey : 1;
}

void DrawMarkedCount(recfile::TRecordFile* t) {
  const int32_t n = StationState().MarkedCount;
  if (t != nullptr && t->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(t, MarkedStationsText(n), n > 0);
}

// Called after each mark or unmark. The count is held at 0 or above, so an unmark that arrives
// after Refresh has zeroed it does not make it negative.
void StationAfterMark(bool marked) {
  int32_t& n = StationState().MarkedCount;
  n = std::max<int32_t>(0, n + (marked ? 1 : -1));
  DrawMarkedCount(ListTable());
}

// The record is copied out of the byte buffer before its fields are used. The test uses the list's
// current filter text and ignores case.
bool StationMarkTest(const uint8_t* record) {
  TStationRecord r;
  std::memcpy(&r, record, sizeof r);
  return StationRowsFilter(r, ui::BrowseRowsState().TextFilterSearch, true);
}

void StationPageHeader() {
  common::PrintPageHeader("", "", "", 70);
  common::SetEmphasis(true);
  common::WriteReportLine(StationListHeader(ListKey()));
  common::SetEmphasis(false);
}

bool StationPrintRecord(recfile::TRecordFile* t, const uint8_t* record) {
  TStationRecord r;
  std::memcpy(&r, record, sizeof r);
  common::WriteReportLine(StationRowText(r, t != nullptr ? t->CurrentKey : 1));
  return true;
}

void SendToMarked(recfile::TRecordFile*) { MessageToMarkedStations(); }

// The detail window " Stanice " below the list.
void BuildDetailWindow(recfile::TRecordFile* table, bool create) {
  // An existing window is kept, so repeated calls do not stack a second one. The result is stored
  // even when it is null, and DrawDetail then draws nothing.
  if (!create || table->FormWindow != nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  const int right = gList.mode == 1 ? 78 : 52;
  ui::TWindow* w = ui::MakeWindow(3, 18, right, 22, true, true, true, c[0], c[1], c[2], K(" Stanice "_kam));
  if (w != nullptr) ui::DisplayWindow(w);
  table->FormWindow = w;
}

// The record comes by value because NormaliseStationRecord changes it; the caller's copy must stay
// as stored.
void DrawDetail(recfile::TRecordFile* table, TStationRecord r) {
  auto* w = static_cast<ui::TWindow*>(table->FormWindow);
  if (w == nullptr) return;
  NormaliseStationRecord(r);
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(r.Date, d, m, y);
  const int32_t secs = r.Time;
  // A record without a date gets ten blanks, the length of "dd.mm.yyyy", so the time behind it
  // keeps its column.
  const std::string date =
      r.Date > 0 ? TwoDigits(d) + "." + TwoDigits(m) + "." + std::to_string(y) : std::string(10, ' ');
  // Time counts seconds since midnight: 45296 gives 45296 / 3600 = 12, 45296 / 60 % 60 = 34 and
  // 45296 % 60 = 56, shown as 12:34:56.
  const std::string time = TwoDigits(secs / 3600) + ":" + TwoDigits(secs / 60 % 60) + ":" + TwoDigits(secs % 60);
  const uint8_t attr = ui::ColorSets().FormColors[0];
  const ui::TWindowArea keep = ui::CurrentWindow();
  // Writing goes to the current window, so the detail window is made current for these lines and
  // the list's own window is put back at the end.
  ui::SetCurrentWindow(w->Inner());
  ui::ClearWindowArea();
  ui::WriteInWindow(1, 1, common::ScreenCodePage(K(" Stanice  : "_kam) + r.Station.str() + " " + r.Workplace.str()),
                    attr);
  ui::WriteInWindow(1, 2, common::ScreenCodePage(K(" Uživatel : "_kam) + r.Operator.str()), attr);
  ui::WriteInWindow(1, 3, common::ScreenCodePage(" Datum    : " + date + K(" Čas : "_kam) + time), attr);
  ui::SetCurrentWindow(keep);
}

void StationSort(recfile::TRecordFile* t) {
  ui::TMenu m;
  ui::InitMenu(m, 22, 8, false, true);
  m.root.title = K(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  ui::AddMenuItem(m, K("1. Číslo stanice - přihlášené "_kam), 1, 1, 1);
  ui::AddMenuItem(m, K("2. Název stanice - přihlášené "_kam), 2, 1, 2);
  ui::AddMenuItem(m, K("3. Číslo stanice - všechny    "_kam), 3, 1, 3);
  // The menu numbers differ from the key numbers: item 3 stands for key 6, every record. This line
  // maps the key to its item, and the assignment after the menu maps it back.
  ui::SetMenuPosition(m, t->CurrentKey == 2 ? 2 : t->CurrentKey == kStationKeyAll ? 3 : 1);
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  // Leaving the menu without a choice keeps the present order and key position.
  if (chosen < 1 || chosen > 3) return;
  t->CurrentKey = uint16_t(chosen == 3 ? kStationKeyAll : chosen);
  // The key text is rebuilt from the record under the cursor under the new key, since a text built
  // for the old key means nothing in the new index.
  StationKeyBuilder(t->CurrentKeyText, B(gList.work), t->CurrentKey);
}

// New, edit, copy and delete have no place in the station list: every
// station writes its own record.
bool StationListCommand(recfile::TRecordFile* t) {
  // Clearing the command together with the false result drops it; every other command passes
  // through unchanged.
  const uint8_t cmd = t->BrowseCommand;
  if (cmd != 35 && cmd != 36 && cmd != 37 && cmd != 40) return true;
  t->BrowseCommand = 0;
  return false;
}

}  // namespace

std::string StationRowText(const TStationRecord& r, int key) {
  const char state = StateChar(r);
  // The own row is found by station number, not by workplace name, which two stations could share.
  const bool own = r.Station.view() == StationSuffix();
  std::string first;
  if (key == 2) first = std::string(1, state) + NameColumn(r) + " " + r.Station.str() + state;
  else first = std::string(1, state) + r.Station.str() + " " + NameColumn(r) + state;
  // This station: "■" in place of the first state character, the text in
  // place of the second, so that it stands under "AKTUÁLNÍ STAV".
  if (own) return K("■"_kam) + first.substr(1, first.size() - 2) + K(" Tento počítač ... "_kam);
  // Up to here a row has 34 characters in either order: state, 29 for the name, 2 for the number,
  // a blank and state again. The activity therefore starts in the same column for both sort
  // orders.
  return first + PaddedText(r.Activity.view(), 40);
}

std::string StationListHeader(int key) {
  if (key == 2) return K(" NÁZEV STANICE                 ST AKTUÁLNÍ STAV                           "_kam);
  return K(" ST NÁZEV STANICE                 AKTUÁLNÍ STAV                           "_kam);
}

std::string MarkedStationsText(int32_t count) {
  // The number is filled to four places and the ending has one character, blank included, so for
  // counts up to 9999 a new text fully covers the one drawn before.
  std::string n = std::to_string(count);
  if (n.size() < 4) n.resize(4, ' ');
  const char* end = count == 1 ? "a" : (count >= 2 && count <= 4) ? "y" : " ";
  return K(" Vybráno : "_kam) + n + K(" vět"_kam) + end;
}

bool StationRowsFilter(const TStationRecord& r, std::string_view filter, bool ignoreCase) {
  // The search runs over the raw record, so it also reaches fields the row does not show, such as
  // Message and Ico. An empty filter matches every record.
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
  std::string f(filter);
  if (ignoreCase) {
    bytes = common::KamUpCaseText(bytes);
    f = common::KamUpCaseText(f);
  }
  return bytes.find(f) != std::string::npos;
}

bool WaitForStationListChange() {
  if (!StationFileOpen()) return false;
  platform::TClock& clock = platform::Clock();
  for (;;) {
    const uint64_t start = clock.MonotonicMs();
    // The interval is read anew on each pass, so a changed setting takes effect during a wait. The
    // sleep is at most 50 ms, which keeps the answer to a key quick even with a long interval.
    while (clock.MonotonicMs() - start < NetworkPollingIntervalHook()) {
      // A key waiting ends the wait, and so does an ended input (the
      // terminal closed): no key will come, and the list's read of the key
      // then gives the ended input's key word.
      if (KeyWaitingHook() || platform::KeyInputEnded()) return false;
      clock.SleepMs(std::min<uint32_t>(50, NetworkPollingIntervalHook()));
    }
    if (StationListChangedSinceLastLook()) return true;
  }
}

int StationBrowser(int mode) {
  if (!StationFileOpen()) return 0;
  // The file stays open for the list's life: the browse reads through it,
  // and its change marks tell the list when another station wrote.
  TStationSession session;
  if (!session.ok()) return 0;
  recfile::TRecordFile* t = ListTable();
  // A fresh state drops the search values and the cursor record of an earlier run.
  gList = TStationListState{};
  gList.mode = mode;
  TStationState& st = StationState();
  st.MarkedCount = 0;
  t->CurrentKey = kStationKeyLoggedIn;
  t->CurrentKeyText.clear();
  t->CurrentRecord = 0;
  t->WindowRow = 1;
  t->WindowHeight = 0;
  t->AfterMark = StationAfterMark;
  t->MarkTest = StationMarkTest;
  t->ListPageHeader = StationPageHeader;
  t->ListPrintRecord = StationPrintRecord;
  t->Procedure38 = SendToMarked;
  t->Caption38 = K("Odeslat zprávu . ."_kam);
  t->Refresh = [] { StationState().MarkedCount = 0; };
  t->Colours = ui::ColorSets().BrowseColors;
  // The list is told of the other stations' changes while it waits for a key.
  ui::TBrowserState& bs = ui::BrowserState();
  const auto keyReader = bs.BrowseReadKey;
  // WaitForStationListChange gives false once a key is waiting or the input has ended, so the
  // reader called next has something to return.
  bs.BrowseReadKey = [keyReader]() -> uint16_t {
    if (!platform::KeyPressed() && WaitForStationListChange()) return kStationListRedrawKey;
    return keyReader ? keyReader() : platform::ReadKeyWord();
  };
  THookScope<bool()> keys(KeyWaitingHook, [] { return platform::KeyPressed(); });
  // Called only for its side effect; without it a change made before the list opened would cause a
  // needless redraw at once.
  StationListChangedSinceLastLook();  // what is shown now counts as seen
  ui::BrowseCommandHook.Set(StationListCommand);
  ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool) {
    ui::ShowKeyHints(
        "\x01"
        "F2\x02-Filtr \x01"
        "F6\x02-Odeslat zprávu \x01"
        "F7\x02-Třídění \x01"
        "F9\x02-Tisk \x01"
        "F10\x02-Menu \x01"
        "ESC\x02-Únik"_kam);
  });
  const bool result = ui::BrowseLoop(
      t, false, BuildDetailWindow, 3, 3, 78, 17, " " + t->Description + " ",
      [t](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        // Record -1 marks a row with no record behind it; its buffer must not be read as a
        // station.
        if (row.record == -1) {
          ui::FormatBrowseRowText(row, "", nullptr);
          return;
        }
        TStationRecord r;
        std::memcpy(&r, buffer, sizeof r);
        row.text = StationRowText(r, t->CurrentKey);
      },
      [t](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(t, StationListHeader(t->CurrentKey), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      [t](int32_t record) {
        if (record <= 0) return;
        TStationRecord r{};
        // A record that cannot be read leaves the detail window and gList.work as they were, and
        // the error status is cleared for the next operation.
        if (!recfile::ReadRecordAt(t, B(r), record)) {
          recfile::ResetEngineStatus();
          return;
        }
        gList.work = r;
        DrawDetail(t, r);
      },
      [](recfile::TRecordFile* table) { DrawMarkedCount(table); },
      [](ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
        gList.searchNumber.clear();
        gList.searchName.clear();
        if (table->CurrentKey == 2)
          ui::AddStringField(s, K("Název : "_kam), 2, 3, std::string(30, 'X'), 2, 11, 30, 0, nullptr, gList.searchName);
        else ui::AddStringField(s, K("Číslo : "_kam), 2, 3, "99", 2, 11, 2, 0, nullptr, gList.searchNumber);
      },
      [](std::string& key, int, recfile::TRecordFile* table) {
        if (table->CurrentKey == 2) {
          // The typed name goes through the same sort-key conversion the name index is built on;
          // comparing the plain text would miss its place in the index.
          key = PaddedText(common::MakeSortKey(PaddedText(gList.searchName, 30)), 30);
        } else {
          // Station numbers are stored with two digits, so a typed 5 has to be searched as 05.
          key = common::ZeroPadNumber(common::TrimText(gList.searchNumber), 2);
        }
      },
      nullptr, [] { gList.work = TStationRecord{}; }, StationSort, B(gList.saved), B(gList.work));
  // The record table and the browser state outlive this call, so the earlier key reader comes back
  // and the list's marking and message callbacks are taken off.
  bs.BrowseReadKey = keyReader;
  st.MarkedCount = 0;
  t->AfterMark = nullptr;
  t->MarkTest = nullptr;
  t->Procedure38 = nullptr;
  t->Refresh = nullptr;
  t->CurrentKey = kStationKeyLoggedIn;
  return result ? 1 : 0;
}

void BrowseStations() {
  if (!StationFileOpen()) return;
  StationBrowser(0);
}

namespace {
// The message dialog " Text zprávy ": the text, or false after "Únik".
bool AskMessageText(std::string& text) {
  text.clear();
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, K("Odeslat zprávu"_kam), 1);
  ui::AddButton(bar, count, "Text", 2);
  ui::AddButton(bar, count, K("Únik"_kam), 3);
  const int16_t savedStart = ui::DialogState().DialogStartField;
  // The start field is shared by all dialogs; it is set to 0 for this one and restored afterwards.
  ui::DialogState().DialogStartField = 0;
  const bool accepted = ui::RunDialog(
      nullptr,
      [&text](ui::TEntryScreen& s, void*, int&, int& row) {
        ui::AddStringField(s, "", 2, 3, std::string(100, 'X'), 2, 3, 70, 0, nullptr, text);
        row += 2;
      },
      bar, 76, 6, K("Text zprávy"_kam));
  ui::DialogState().DialogStartField = savedStart;
  // The right to send an end command is checked last, so a cancelled or blank text never reaches
  // that check.
  return accepted && !common::TrimText(text).empty() && CheckEndCommandRight(text);
}

// The station numbers of the marked records.
std::vector<std::string> gMarkedStations;
bool CollectMarked(recfile::TRecordFile*, uint8_t* record) {
  TStationRecord r;
  std::memcpy(&r, record, sizeof r);
  gMarkedStations.push_back(r.Station.str());
  return true;
}
}  // namespace

void MessageToAllStations() {
  if (!StationFileOpen()) return;
  std::string text;
  if (AskMessageText(text)) NotifyStations(common::TrimText(text));
}

void MessageToMarkedStations() {
  if (!StationFileOpen()) return;
  std::string text;
  if (!AskMessageText(text)) return;
  gMarkedStations.clear();
  recfile::TRecordFile* t = ListTable();
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (t != nullptr && selection != nullptr && recfile::SelectedRecordCount(selection) > 0) {
    // The pass reads into a buffer of its own, so gList.work still names the station under the
    // cursor for the call below.
    TStationRecord buffer{};
    recfile::ForEachSelectedRecord(selection, K("Odesílám zprávu"_kam), t, B(buffer), CollectMarked);
  }
  // Sending starts only after the pass has ended, with the numbers already collected. An empty
  // list makes the cursor's station the receiver.
  SendStationMessage(common::TrimText(text), gMarkedStations, gList.work.Station.view());
  gMarkedStations.clear();
}

void RegisterStationListEntries() {
  RegisterModuleEntry("BrowseStations", [](const TCommandCall&) { BrowseStations(); });
  StationBrowserHook.Set([](int mode) { StationBrowser(mode); });
}

}  // namespace orb::shell
