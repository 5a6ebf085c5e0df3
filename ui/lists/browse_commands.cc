/*
 * Carries out the commands of a browse list: search, function menu, filters, marking, resizing and
 * printing. The routines work on the table's control record and change its key, range, record or
 * windows. Some set BrowseCommand to name what is to happen next instead of doing it themselves.
 * The marks, the filter mode and the hidden menu commands are kept outside the table, in shared
 * state, so a change to them reaches beyond the one call.
 */
#include "ui/lists/browse_commands.h"

#include <algorithm>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "recfile/error_report.h"
#include "recfile/header_check.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/report_hooks.h"
#include "common/number_text.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

using recfile::TRecordFile;

TBrowseCommandsState BrowseCommands;
// The rebuild of an open table (close, rebuild when no other station has it
// open, open again); a test puts its own in.
THook<bool(TRecordFile*)> RebuildOpenTableHook{recfile::RebuildOpenTable};
TListReportHooks ListReportHooks;

void ResetBrowseCommands() {
  BrowseCommands = TBrowseCommandsState{};
  RebuildOpenTableHook.Reset();
  ListReportHooks.Open.Reset();
  ListReportHooks.Close.Reset();
  ListReportHooks.View.Reset();
  ListReportHooks.ListFolder.Reset();
  ListReportHooks.PeriodListExt.Reset();
}

namespace {

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }
TWindow* AsWindow(void* w) { return static_cast<TWindow*>(w); }

constexpr std::string_view kKeepHints =
    "\x01"
    "F3\x02-Nový \x01"
    "F4\x02-Oprava \x01"
    "F5\x02-Kopie \x01"
    "F7\x02-Třídění \x01"
    "F8\x02-Zruš \x01"
    "F9\x02-Tisk \x01"
    "F10\x02-Menu \x01"
    "ESC\x02-Únik"_kam;
constexpr std::string_view kSelectHints =
    "\x01\x11─┘\x02-Převzít údaj \x01"
    "F3\x02-Nový \x01"
    "F4\x02-Oprava \x01"
    "F7\x02-Třídění \x01"
    "F8\x02-Zruš \x01"
    "ESC\x02-Únik"_kam;

const std::string& FilterDroppedText() {
  static const std::string t(
      "Nebyly nalezeny záznamy vyhovující podmínkám filtru. ~\x01"
      "Filtr byl vyřazen.\x01"_kam);
  return t;
}

// Gives exactly n characters, cutting or filling, so that the key names which follow in the menu
// line up.
std::string Padded(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  s.resize(n, ' ');
  return s;
}

}  // namespace

std::string_view BrowseKeepHints() { return kKeepHints; }
std::string_view BrowseSelectHints() { return kSelectHints; }

void ShowBrowseHints(TRecordFile*, bool selectMode) { ShowKeyHints(selectMode ? kSelectHints : kKeepHints); }

// Each key of the text begins with byte 1 and ends its name with byte 2.
std::string BrowseHintsWithout(bool selectMode, std::initializer_list<std::string_view> keys) {
  // Cuts the text into pieces at each byte 1 and keeps those whose key is not listed. The whole
  // name has to match: the piece for F10 has the name "F10", so asking for "F1" does not drop it.
  const std::string_view text = selectMode ? kSelectHints : kKeepHints;
  std::string result;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = text.find('\x01', at + 1);
    if (next == std::string_view::npos) next = text.size();
    const std::string_view piece = text.substr(at, next - at);
    const size_t nameEnd = piece.find('\x02');
    const std::string_view name = nameEnd == std::string_view::npos ? std::string_view() : piece.substr(1, nameEnd - 1);
    bool dropped = false;
    for (std::string_view k : keys) dropped = dropped || (piece[0] == '\x01' && name == k);
    if (!dropped) result.append(piece);
    at = next;
  }
  return result;
}

// Holds for one search: SearchDialog takes it and sets it back to 0, which stands for a width of
// 72.
uint8_t SearchDialogWidth = 0;
THook<bool()> QuickSearchSettingHook{[] { return false; }};

void SearchDialog(TRecordFile* table, const TSearchFormProc& searchForm, const TSearchKeyProc& searchKey,
                  bool fromMenu) {
  if (!Exists(table) || !searchForm || !searchKey) {
    EntryBeep();
    return;
  }
  const int width = SearchDialogWidth != 0 ? SearchDialogWidth : 72;
  SearchDialogWidth = 0;
  const bool quick = QuickSearchSettingHook();
  TButtonBar buttons;
  int count = 0;
  ClearButtonBar(buttons, count);
  int height = 4;
  if (quick) {
    // Quick search has no buttons, so any command must end the dialog. The flag lives in the
    // shared dialog state and is therefore cleared after the dialog on both outcomes, before
    // accepted is looked at.
    DialogState().DialogLeaveOnAnyCommand = true;
  } else {
    AddButton(buttons, count, "Hledat", 1);
    AddButton(buttons, count, std::string("Zpět"_kam), 3);
    height = 6;
  }
  // The typed character becomes the first one of the search field.
  if (!fromMenu && BrowserState().lastKey != 0) platform::PushBackKey(BrowserState().lastKey);
  DialogState().DialogStartField = 0;
  const bool accepted = RunDialog(
      nullptr,
      [&](TEntryScreen& screen, void*, int&, int& row) {
        searchForm(screen, table, fromMenu);
        row += 2;
      },
      buttons, width, height, table->Description);
  DialogState().DialogLeaveOnAnyCommand = false;
  if (!accepted) return;
  std::string key;
  searchKey(key, 0, table);
  int32_t n = 0;
  // The nearest key not below the one entered is taken, so a partial entry still finds a place.
  // When there is none, the table's place stays as it was.
  if (recfile::SearchKeyAtLeast(table, key, n, table->CurrentKey)) {
    table->CurrentRecord = n;
    table->CurrentKeyText = key;
    table->WindowRow = 25;
  } else {
    recfile::ResetEngineStatus();
  }
}

void DrawWindowSizeHint(TRecordFile* table) {
  if (!Exists(table) || table->BrowseWindow == nullptr) return;
  const TWindow* w = AsWindow(table->BrowseWindow);
  // Written over the bottom frame line, in the frame's own colour.
  platform::FastWrite(w->left + 2, w->bottom, ScreenCodePage("[Ctrl\x18\x19]"), w->frameAttr);
}

// Hides commands of one table's menu while this object lives. The destructor removes the last
// entry, whichever it is, so objects must end in the reverse order of their creation, as nested
// scopes do.
TBrowseMenuLeftOut::TBrowseMenuLeftOut(const TRecordFile* table, std::vector<uint8_t> commands) {
  BrowseCommands.MenuLeftOut.emplace_back(table, std::move(commands));
}

TBrowseMenuLeftOut::~TBrowseMenuLeftOut() {
  if (!BrowseCommands.MenuLeftOut.empty()) BrowseCommands.MenuLeftOut.pop_back();
}

std::vector<TBrowseMenuItem> BrowseFunctionMenuItems(TRecordFile* table) {
  struct Raw {
    std::string text;
    uint8_t command;
    bool present;
  };
  const bool t = Exists(table);
  // Command 0 is a separating row. Captions are read only from an allocated table, and an item
  // backed by a procedure of the table is present only when that procedure is set.
  const std::vector<Raw> raw = {
      {std::string("Nápověda               <F1>"_kam), 33, true},
      {"Filtr                  <F2>", 34, true},
      {std::string("Pořízení               <F3>"_kam), 35, true},
      {"Oprava                 <F4>", 36, true},
      {"Kopie                  <F5>", 37, true},
      {std::string("Třídění                <F7>"_kam), 39, true},
      {std::string("Zrušení                <F8>"_kam), 40, true},
      {"Tisk                   <F9>", 41, true},
      {t ? Padded(table->Caption50, 22) + "<F11>" : "", 50, t && table->Procedure50 != nullptr},
      {t ? Padded(table->Caption51, 22) + "<F12>" : "", 51, t && table->Procedure51 != nullptr},
      {"", 0, true},
      {std::string("Výběr  <ENTER><INS><MEZERA>"_kam), 2, true},
      {std::string("Hromadný výběr          <+>"_kam), 42, true},
      {std::string("Zrušení výběru          <->"_kam), 43, true},
      {"", 0, true},
      {std::string("Import dat ve formátu (DBF)"_kam), 48, t && table->Procedure48 != nullptr},
      {std::string("Export dat do formátu (DBF)"_kam), 49, t && table->Procedure49 != nullptr},
      {t ? Padded(table->Caption38, 22) : "", 38, t && table->Procedure38 != nullptr},
      {"Rekonstrukce dat           ", 32, true},
      {"", 0, true},
      {std::string("Návrat                <ESC>"_kam), 4, true},
  };
  std::vector<TBrowseMenuItem> items;
  int number = 0;
  // Entries are matched by table, so a list opened over another one does not take on the other's
  // hidden commands.
  const auto leftOut = [table](uint8_t command) {
    for (const auto& [of, commands] : BrowseCommands.MenuLeftOut)
      if (of == table && std::find(commands.begin(), commands.end(), command) != commands.end()) return true;
    return false;
  };
  for (const Raw& r : raw) {
    if (!r.present || (r.command != 0 && leftOut(r.command))) continue;
    if (r.command == 0) {
      items.push_back({"", 0});
      continue;
    }
    // Numbered after the left-out items are gone, so the keys have no gaps: the ninth item gets
    // '9', the tenth 'A'.
    ++number;
    const char hot = number <= 9 ? char('0' + number) : char('A' + number - 10);
    items.push_back({std::string(1, hot) + ". " + r.text, r.command});
  }
  return items;
}

uint8_t BrowseFunctionMenu(TRecordFile* table) {
  const std::vector<TBrowseMenuItem> items = BrowseFunctionMenuItems(table);
  if (Exists(table)) {
    std::string name = table->Name;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    ShowKeyHints("\x03" + name + ".DAT(IX)");
  }
  int left = 1, top = 1, right = 1, bottom = 1;
  CenterBox(28, 15, left, top, right, bottom);
  const int rows = int(items.size());
  // The centred box assumes 15 rows, and a menu that would run off the screen is moved up. On a
  // 25-row screen 21 rows of items give top 25 - 21 - 1 = 3, and the lower frame falls on row 25.
  if (top + rows + 1 > platform::ScreenRows()) top = std::max(1, platform::ScreenRows() - rows - 1);
  TMenu m;
  InitMenu(m, left, top, false, true);
  m.root.title = "MENU";
  // As wide as its longest item: the items end in their keys.
  m.colors = ColorSets().MenuColors;
  int row = 0;
  for (const TBrowseMenuItem& item : items) {
    // A separator uses up a row without adding an item, which leaves the gap between the groups.
    ++row;
    if (item.command != 0) AddMenuItem(m, item.text, row, 1, item.command);
  }
  uint8_t exit = 0;
  const uint32_t chosen = RunMenu(m, exit);
  // Any other way out of the menu gives 0, which no item has as its command.
  return exit == mkSelect ? uint8_t(chosen) : 0;
}

// Turns the outcome of a browse into the next step. Result 1 is an empty list: a filter or key
// range is dropped first, and new records are offered only when nothing was dropped, since the
// table itself may still hold records. With KeepFilterWhenEmpty set the filter stays and the offer
// follows at once. Result 2 is an engine error and leads to the offer of a rebuild. A filterHook
// that answers false stops all of this.
void HandleBrowseResult(TRecordFile* table, const std::function<bool(TRecordFile*)>& filterHook) {
  if (!Exists(table) || (filterHook && !filterHook(table))) return;
  if (table->BrowseResult == 1) {
    bool dropped = false;
    if (IsSelectionBrowse()) {
      if (!BrowseAccessState.KeepFilterWhenEmpty) {
        ReportHook(BoxedLineHook(table->Description) + FilterDroppedText());
        UseStandardBrowseFilter();
        dropped = true;
      }
    } else if (!table->LowKey.empty() || table->HighKey != "\xFF") {
      // Reached when the range differs from the unlimited one, "" to "\xFF", that
      // ClearBrowseKeyRange sets.
      ReportHook(BoxedLineHook(table->Description) + FilterDroppedText());
      ClearBrowseKeyRange(table);
      dropped = true;
    }
    if (!dropped) {
      // Import and new records both add records: without that right the
      // list closes after the report.
      if (!MayAddRecords(table)) {
        ReportActionNotAllowed(table, "Nový záznam"_kam);
        table->BrowseCommand = 4;
      } else if (table->Procedure48 != nullptr && AskImportRecords(table)) {
        table->BrowseCommand = 48;
      } else {
        // Also reached after a refused import, so two questions may follow each other; refusing
        // both gives 4, the menu's return command.
        table->BrowseCommand = AskNewRecords(table) ? 35 : 4;
      }
    }
  } else if (table->BrowseResult == 2) {
    const recfile::TRecordFileView view = table->View();
    // The last '~' stands between the error and the question, so a user without the right to
    // rebuild is shown this text cut off there.
    const std::string question = recfile::RecordFileCaption(&view, "IX") + "~" + recfile::EngineErrorLine(true) +
                                 ". ~\x02" + "Zkusit rekonstrukci dat?";
    if (!MayRebuild(table)) {
      // Only full access may rebuild: the others see the error and the list
      // closes without touching the files.
      WarningHook(question.substr(0, question.rfind('~')));
      table->BrowseCommand = 4;
      return;
    }
    if (QuestionHook(question)) {
      RebuildOpenTableHook(table);
    } else {
      Halt(501);
    }
  }
}

// The returned test holds the table pointer and must not outlive the table. Without a MarkTest it
// lets every record through; a record that cannot be read fails.
TBrowseMarkTest TableMarkTest(TRecordFile* table) {
  return [table](TFileBlock*, int, int32_t record, const std::string&) {
    if (!Exists(table) || table->MarkTest == nullptr) return true;
    std::vector<uint8_t> buf(table->RecordLength);
    // The extra read must not change the engine status its caller is working with, so the status
    // is saved and put back.
    const recfile::TEngineStatus kept = recfile::EngineStatus();
    const bool ok = recfile::ReadRecordAt(table, buf.data(), record);
    recfile::EngineStatus() = kept;
    return ok && table->MarkTest(buf.data());
  };
}

namespace {
bool AskFilterText() {
  TWindow* w = MakeWindow(10, 8, 70, 12, true, true, true, ColorSets().DialogColors[0], ColorSets().DialogColors[1],
                          ColorSets().DialogColors[2], " Vyhledej věty obsahující text : "_kam);
  if (w == nullptr) return false;
  DisplayWindow(w);
  // The field edits the shared search text through this reference; the upper-casing and the cut to
  // 50 below are done even when the answer is false.
  std::string& text = BrowseRowsState().TextFilterSearch;
  bool cancelled = false;
  // The field at row 2, column 8 of the window: entry fields stand at
  // screen places.
  const TWindowArea in = w->Inner();
  EditSingleField("", in.top + 1, in.left + 7, 50, std::string(50, 'X'), 0, cancelled, text);
  DisposeWindow(w);
  text = KamUpCaseText(text);
  if (text.size() > 50) text.resize(50);
  // Commands 64 and 66 count as a refusal even when the field does not report a cancel.
  const uint8_t c = LastEntryCommand();
  return !cancelled && c != 64 && c != 66;
}
}  // namespace

// One command switches filtering on and off. If a selection browse is active, the standard filter
// comes back. Otherwise marked records take precedence, and the text question is asked only when
// none is marked and the table has a MarkTest to judge records by.
void ToggleBrowseFilter(TRecordFile* table, const TBrowseMarkTest& markedTest) {
  if (!Exists(table)) return;
  // The frame shows "(■)" while the marked records are the filter, the
  // text filter's text while that is.
  if (IsSelectionBrowse()) {
    UseStandardBrowseFilter();
  } else if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    UseMarkedRecordsBrowseFilter(markedTest);
  } else if (table->MarkTest != nullptr && AskFilterText()) {
    table->SelectionOnly = 0;
    SetBrowseFilterMode(true, TableMarkTest(table));
  }
}

void SelectRecordsByFilter(TRecordFile* table, uint8_t* record, const std::function<bool(const uint8_t*)>& filter) {
  if (!Exists(table) || record == nullptr) return;
  recfile::ProgressHooks.Open(table->Description);
  recfile::ProgressHooks.SetLine(1, "Výběr záznamů"_kam);
  // Off for the loop and on again after it. An interruption leaves by break, not by return, so
  // that the progress display is closed and the flag restored in that case too.
  BrowseRowsState().FrameInfoEnabled = false;
  bool interrupted = false;
  std::string key;
  int32_t n = 0;
  // The numbers first: toggling marks while walking the index is safe, but
  // the walk must not see the selection file's own changes.
  std::vector<int32_t> numbers;
  recfile::ClearKeyPosition(table, table->CurrentKey);
  while (recfile::NextKeyEntry(table, key, n, table->CurrentKey)) numbers.push_back(n);
  // The walk ends with a step that fails, and its status is cleared before the reads begin.
  recfile::ResetEngineStatus();
  for (int32_t number : numbers) {
    if (recfile::ProgressHooks.Interrupted()) {
      interrupted = true;
      break;
    }
    recfile::ProgressHooks.Step();
    // A record that cannot be read is passed over and does not end the run.
    if (!recfile::ReadRecordAt(table, record, number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!filter || filter(record)) recfile::ToggleRecordMark(table, number, recfile::SelectionState.Selection);
  }
  recfile::ProgressHooks.Close();
  BrowseRowsState().FrameInfoEnabled = true;
  if (interrupted) {
    // An interrupted run keeps nothing: the selection is reset as a whole, marks set earlier
    // included.
    recfile::ResetSelection(recfile::SelectionState.Selection, table);
  } else if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    ReportHook(BoxedLineHook(table->Description) + std::string("Nenašel jsem vyhovující záznam."_kam));
  }
}

void ClearAllMarks(TRecordFile* table) {
  // CloseWindowHook below takes this box down again, so the two calls belong together.
  WaitBoxHook("Ruším výběr u všech položek seznamu"_kam);
  MessageLineHook("");
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
  CloseWindowHook();
}

// Moves the boundary between list and form by one row: command 45 up, 44 down. With the list on
// rows 3 to 12, the form on 13 to 20 and WindowHeight 8, command 45 ends the list at 11, starts
// the form at 12 and makes WindowHeight 9.
void ResizeBrowseWindow(TRecordFile* table) {
  if (!Exists(table)) return;
  TWindow* list = AsWindow(table->BrowseWindow);
  TWindow* form = AsWindow(table->FormWindow);
  if (list == nullptr) return;
  // A form with other side edges than the list does not share a boundary with it, so nothing is
  // moved.
  if (form != nullptr && (form->left != list->left || form->right != list->right)) return;
  const uint8_t cmd = table->BrowseCommand;
  int delta = 0;
  if (cmd == 45 && list->bottom - list->top > 4) delta = -1;  // more than 3 inner rows
  // The form must have at least two inner rows, so that one is left after the move; without a form
  // the list cannot grow.
  if (cmd == 44 && list->bottom < platform::ScreenRows() - kBrowseReservedRows && form != nullptr &&
      form->bottom - form->top - 1 >= 2)
    delta = +1;
  if (delta == 0) return;
  if (!MoveListFormBoundary(table, list->bottom + delta, form != nullptr ? form->top + delta : 0)) {
    // When the windows could not be made, command 74 replaces the resize command and WindowHeight
    // keeps its value.
    table->BrowseCommand = 74;
    return;
  }
  // WindowHeight counts the form's rows, so it changes against the direction of the boundary.
  table->WindowHeight = uint16_t(int(table->WindowHeight) - delta);
}

bool MoveListFormBoundary(TRecordFile* table, int listBottom, int formTop) {
  if (!Exists(table) || table->BrowseWindow == nullptr) return false;
  TWindow* list = AsWindow(table->BrowseWindow);
  TWindow* form = AsWindow(table->FormWindow);
  const bool hadForm = form != nullptr;
  // Copies, since the corners, colours and headers are still needed for the new windows after the
  // old ones have been disposed of.
  const TWindow l = *list;
  TWindow f;
  if (hadForm) f = *form;
  // Both windows are made anew with the new corners (the list on top).
  DisposeWindow(list);
  if (hadForm) DisposeWindow(form);
  if (hadForm)
    form = MakeWindow(f.left, formTop, f.right, f.bottom, f.framed, true, true, f.windowAttr, f.frameAttr, f.headerAttr,
                      f.header);
  list = MakeWindow(l.left, l.top, l.right, listBottom, l.framed, true, true, l.windowAttr, l.frameAttr, l.headerAttr,
                    l.header);
  // Stored even when null, so that the table does not keep pointers to the disposed windows.
  table->BrowseWindow = list;
  table->FormWindow = form;
  if (list == nullptr || (hadForm && form == nullptr)) return false;
  if (form != nullptr) {
    DisplayWindow(form);
    if (TEntryScreen* s = static_cast<TEntryScreen*>(table->Form); s != nullptr && s->fieldCount > 0) {
      // The entry screen still has the old corners; it must take the new inner area before it is
      // drawn.
      const TWindowArea in = form->Inner();
      SetEntryWindow(*s, in.left, in.top, in.right, in.bottom, 0, s->frameColor, s->windowSecondColor);
      DrawEntryScreen(*s);
    }
  }
  DisplayWindow(list);
  // The list is shown last and its inner area made the current window, since it is the list that
  // goes on being used.
  SetCurrentWindow(list->Inner());
  return true;
}

// Looks for a key that begins with text, either from the start of the index or at the entry after
// the current position. CurrentRecord and CurrentKeyText change only on success, after the record
// has been read.
bool SearchByField(TRecordFile* table, uint8_t* record, std::string_view text, int index, bool fromStart) {
  if (!Exists(table) || table->Magic != recfile::RecordFileOpenMagic) return false;
  std::string key(text);
  const int l = recfile::KeyLength(table, index);
  // Zero is the lowest byte, so the filled key does not sort after the longer keys with the same
  // beginning: "AB" in a key of 5 becomes "AB" and three zeros.
  if (int(key.size()) < l) key.resize(size_t(l), '\0');
  int32_t n = 0;
  bool found = false;
  if (fromStart) {
    found = recfile::SearchKeyAtLeast(table, key, n, index);
  } else {
    found = recfile::NextKeyEntry(table, key, n, index);
    if (!found) {
      recfile::ResetEngineStatus();
      // With no next entry, one step back keeps the position at the end of the index instead of
      // beyond it; the answer stays false.
      std::string back;
      int32_t bn = 0;
      recfile::PrevKeyEntry(table, back, bn, index);
    }
  }
  if (!found) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The entry found need not begin with the text: looking for "AB" can give "AC", which counts as
  // not found.
  if (key.compare(0, text.size(), text) != 0) return false;
  if (!recfile::ReadRecordAt(table, record, n)) {
    recfile::ResetEngineStatus();
    return false;
  }
  table->CurrentRecord = n;
  table->CurrentKeyText = key;
  return true;
}

void SetBrowseKeyRange(TRecordFile* table, std::string_view lower, std::string_view upper) {
  if (!Exists(table)) return;
  // Each bound keeps at most 20 bytes, so keys that differ only after the twentieth cannot be told
  // apart by the range.
  table->LowKey = std::string(lower.substr(0, std::min<size_t>(lower.size(), 20)));
  table->HighKey = std::string(upper.substr(0, std::min<size_t>(upper.size(), 20)));
}

void ClearBrowseKeyRange(TRecordFile* table) { SetBrowseKeyRange(table, "", "\xFF"); }

// Narrows the list to one key of the given index, which serves as both bounds. Record 0 drops the
// old place, whose number belonged to the former key.
void SetBrowseKeyAndRange(TRecordFile* table, std::string_view key, int index) {
  if (!Exists(table)) return;
  table->CurrentKey = uint16_t(index);
  SetBrowseKeyRange(table, key, key);
  table->CurrentKeyText = std::string(key);
  table->CurrentRecord = 0;
}

std::string MarkText(bool on) { return on ? "X" : ""; }

bool IsBlankText(std::string_view text) { return TrimText(text).empty(); }

namespace {
// The table whose ListPrintRecord PrintOne calls; set only while PrintBrowseList prints its
// records.
TRecordFile* gPrintTable = nullptr;

// The record layer's default print procedures (a fresh control record's).
struct TPrintDefaults {
  recfile::TPlainProc printCommand = nullptr;
  recfile::TListPrintProc listPrint = nullptr;
};
const TPrintDefaults& PrintDefaults() {
  static const TPrintDefaults d = [] {
    // A throwaway control record shows which procedures a fresh one is given; comparing with them
    // tells whether a table has its own. It is made once, on first use.
    recfile::PRecordFile probe = nullptr;
    recfile::InitRecordFile(probe);
    TPrintDefaults r{probe->PrintCommand, probe->ListPrintRecord};
    recfile::DisposeRecordFile(probe);
    return r;
  }();
  return d;
}
bool PrintOne(TRecordFile* table, uint8_t* record) {
  return gPrintTable != nullptr && gPrintTable->ListPrintRecord != nullptr &&
         gPrintTable->ListPrintRecord(table, record);
}
}  // namespace

// Runs the table's own PrintCommand if it has one; otherwise lists the marked records, or the
// current one when none is marked. False means that there was nothing to print with, that the
// output did not open, or that the printing was interrupted.
bool PrintBrowseList(TRecordFile* table, uint8_t* record, bool marksAllowed) {
  if (!Exists(table)) return false;
  if (table->PrintCommand != nullptr && table->PrintCommand != PrintDefaults().printCommand) {
    table->PrintCommand();
    return true;
  }
  if (table->ListPrintRecord == nullptr || table->ListPrintRecord == PrintDefaults().listPrint || !marksAllowed)
    return false;
  TRecordFile* selection = recfile::SelectionState.Selection;
  const int32_t marked = recfile::SelectedRecordCount(selection);
  // The footer's count: without marks one record, the current one, is printed.
  const int32_t m = marked > 0 ? marked : 1;
  const int32_t total = recfile::UsedRecordCount(table);
  std::string name = table->Name;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  std::string report = ListReportHooks.ListFolder() + name + ListReportHooks.PeriodListExt();
  // The output could not be opened: its service has reported why, and
  // nothing is printed or shown.
  if (!ListReportHooks.Open(report, table->ListPageHeader)) return false;
  SetCondenseCode(true);
  bool cancelled = false;
  gPrintTable = table;
  if (marked > 0) {
    cancelled = !recfile::ForEachSelectedRecord(selection, "Tisk sestavy", table, record, PrintOne);
  } else {
    recfile::ProgressHooks.Open("Tisk sestavy");
    if (recfile::ReadRecordAt(table, record, table->CurrentRecord)) PrintOne(table, record);
    else recfile::ResetEngineStatus();
    cancelled = recfile::ProgressHooks.Interrupted();
    recfile::ProgressHooks.Close();
  }
  gPrintTable = nullptr;
  // The footer is written and the report closed even after an interruption; only the viewing is
  // left out then. With 3 records marked out of 120 it shows "[3 z 120]".
  WriteReportLine(std::string(80, '='));
  WriteReportLine(std::string("Výpis : ["_kam) + std::to_string(m) + " z " + std::to_string(total) +
                  std::string("] záznamů."_kam));
  SetCondenseCode(false);
  ListReportHooks.Close();
  if (!cancelled) ListReportHooks.View(report);
  return !cancelled;
}

}  // namespace orb::ui
