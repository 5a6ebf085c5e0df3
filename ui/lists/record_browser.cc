/*
 * Runs a scrolling list over one index of a record file, showing the entries between two prefix
 * limits, and ends with the command and record the user chose. BrowseByKey sets the limits, opens
 * a TBrowseScope for screen and engine settings, has FirstPage fill the rows, then loops: a
 * command is resolved, tried as a move, tried as an ending, and the current row is drawn before
 * the next key is read. TRun holds the rows of one run and reaches the index through four step
 * hooks in gBrowser, which are either plain or filtered by a mark test. That state is global and
 * its limits and screen rows stay set after a run, so a list opened from inside another overwrites
 * them. Row results are passed up as 0 for success, 1 for nothing in range and 2 for an engine
 * error.
 */
#include "ui/lists/record_browser.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/console.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
namespace {

using namespace recfile;

TBrowserState gBrowser;

// Attempts follow each other without a pause here, so the real waiting time depends on how long
// one engine call takes.
constexpr int kLockRetries = 50;
// Limits are cut to this length and upper limits are padded up to it, so the two uses must share
// one value.
constexpr size_t kMaxKeyText = 68;
constexpr uint8_t kArrowUp = 0x1E, kArrowDown = 0x1F, kTrackChar = 0xB1, kSliderChar = 0xFE;
constexpr uint8_t kTrackColour = 0xF0, kSliderColour = 0x0F;

// Repeats f while the engine reports a lock, at most kLockRetries times. Any other failure ends
// the loop at once, and the engine status of the last attempt stays set for the caller to
// classify.
template <typename F>
bool RetryWhileLocked(F&& f) {
  bool ok = false;
  for (int i = 0; i < kLockRetries; ++i) {
    ok = f();
    if (ok || EngineErrorClass() != ecLocked) break;
  }
  return ok;
}

bool StdSearch(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  return RetryWhileLocked([&] {
    // The search works on copies, so each retry starts from the key asked for and a failed search
    // leaves the caller's key and record as they were.
    std::string k = key;
    int32_t r = EngineSearchKey(fb, index, k);
    if (r == 0) return false;
    key = k;
    record = r;
    return true;
  });
}
bool StdNext(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  return RetryWhileLocked([&] { return EngineNextKey(fb, index, key, record); });
}
bool StdPrev(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  return RetryWhileLocked([&] { return EnginePrevKey(fb, index, key, record); });
}
bool StdSearchMode(TFileBlock* fb, int index, int32_t& record, std::string& key, int mode) {
  return RetryWhileLocked([&] {
    std::string k = key;
    int32_t r = record;
    if (!EngineSearchKeyDirected(fb, index, k, r, mode)) return false;
    key = k;
    record = r;
    return true;
  });
}

bool InRangeNow(const std::string& key) { return BrowseKeyInRange(key, gBrowser.lowerKey, gBrowser.upperKey); }

// A key outside the limits is not rejected, even when its mark test would fail. That stops the
// skipping loops at the first entry past the range instead of letting them walk the rest of the
// index; the caller's own range check then ends the list.
bool Rejected(TFileBlock* fb, int index, int32_t record, const std::string& key) {
  return InRangeNow(key) && gBrowser.BrowseMarkTest && !gBrowser.BrowseMarkTest(fb, index, record, key);
}

bool SelSearch(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  bool ok = StdSearch(fb, index, record, key);
  while (ok && Rejected(fb, index, record, key)) ok = StdNext(fb, index, record, key);
  // Skipping may run off the end of the index after a successful search, so every "not found"
  // ending is given the one code 10210.
  if (!ok && EngineErrorClass() == ecNotFound) SetEngineError(10210);
  return ok;
}
bool SelNext(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  bool ok = StdNext(fb, index, record, key);
  while (ok && Rejected(fb, index, record, key)) ok = StdNext(fb, index, record, key);
  return ok;
}
bool SelPrev(TFileBlock* fb, int index, int32_t& record, std::string& key) {
  bool ok = StdPrev(fb, index, record, key);
  while (ok && Rejected(fb, index, record, key)) ok = StdPrev(fb, index, record, key);
  return ok;
}
bool SelSearchMode(TFileBlock* fb, int index, int32_t& record, std::string& key, int mode) {
  bool ok = StdSearchMode(fb, index, record, key, mode);
  while (ok && Rejected(fb, index, record, key)) {
    // The direction of the search is also the direction of skipping. Mode 0 asks for one exact
    // entry, so there is no neighbour to take instead: a rejected entry fails with 10270, and
    // ScrollUp and ScrollDown then search again with a direction.
    if (mode > 0) {
      ok = StdNext(fb, index, record, key);
    } else if (mode < 0) {
      ok = StdPrev(fb, index, record, key);
    } else {
      SetEngineError(10270);
      return false;
    }
  }
  return ok;
}

void InitialKeyTable(TKeyTable& t) {
  t = TKeyTable(260);
  struct B {
    uint8_t cmd;
    int n;
    uint16_t a, b;
  };
  // The first binding: the key word 0 (a key reader that has nothing more
  // to give) quits.
  const B binds[] = {
      {4, 1, 0x0000, 0},         {16, 1, 0x3B00, 0},          {5, 1, 0x4700, 0},         {5, 1, 0x8400, 0},
      {5, 2, 0x0011, 0x0012},    {6, 1, 0x4F00, 0},           {6, 1, 0x7600, 0},         {6, 2, 0x0011, 0x0003},
      {7, 1, 0x4B00, 0},         {7, 1, 0x0013, 0},           {8, 1, 0x7300, 0},         {9, 1, 0x4D00, 0},
      {9, 1, 0x0004, 0},         {10, 1, 0x7400, 0},          {11, 1, 0x4800, 0},        {11, 1, 0x0005, 0},
      {11, 1, 0x0017, 0},        {12, 1, 0x5000, 0},          {12, 1, 0x001A, 0},        {13, 1, 0x4900, 0},
      {13, 1, 0x0012, 0},        {14, 1, 0x5100, 0},          {14, 1, 0x0003, 0},        {15, 1, '+', 0},
      {21, 1, 0x0018, 0},        {2, 1, 0x5200, 0},           {2, 1, 0x000D, 0},         {2, 1, ' ', 0},
      {4, 1, 0x001B, 0},         {3, 1, kBrowsePseudoKey, 0}, {18, 1, kMouseLeftKey, 0}, {4, 1, kMouseRightKey, 0},
      {16, 1, kMouseBothKey, 0},
  };
  // Bindings go in one by one in table order. The size handed over is that of the whole table,
  // which bounds what can be added later through BindBrowserKey as well.
  for (const B& b : binds) BindCommandKey(t, t.bytes.size(), b.cmd, b.n, b.a, b.b);
}

// ---- One run of the browser ---------------------------------------------------

struct TRun {
  TFileBlock* fb;
  int index;
  int rowCount;
  uint8_t* buffer;
  // The length, record, key and text offset are references to the caller's variables, so every
  // rebuild or jump that changes them is seen by the caller at once.
  uint16_t& length;
  int32_t& curRecord;
  std::string& curKey;
  int16_t& textOffset;
  const TBuildRowProc& build;
  const TDrawRowProc& draw;
  // Slot 0 is unused. FirstPage gives the vector its kBrowseRows + 1 slots, and must do so before
  // any other method touches a row.
  std::vector<TBrowseRow> rows;  // 1-based
  int cur = 1;
  int32_t firstRecord = 0, lastRecord = 0;
  std::string firstKey, lastKey;
  bool endsKnown = false;

  // Looks from the bottom up for a row with a record. A locked row has record -1 and still counts
  // as filled. Rows are kept without gaps from row 1 down, so the result is also the number of
  // entries shown.
  int Filled() const {
    for (int r = kBrowseRows; r >= 1; --r)
      if (rows[size_t(r)].record != 0) return r;
    return 0;
  }
  void Clear() {
    for (auto& r : rows) r = TBrowseRow{};
  }
  void Put(int r, const std::string& key, int32_t record) {
    TBrowseRow& row = rows[size_t(r)];
    row = TBrowseRow{};
    row.key = key;
    row.record = record;
    // The number is held twice: record may become -1 when the record is locked, while entry keeps
    // the true number for repositioning in the index.
    row.entry = record;
  }
  // Moves the rows down by one and drops the last one. The cursor is not moved along; callers that
  // want it to stay on its entry must add the number inserted.
  void InsertTop(const std::string& key, int32_t record) {
    for (int r = rowCount; r > 1; --r) rows[size_t(r)] = rows[size_t(r - 1)];
    Put(1, key, record);
  }
  bool Search(int32_t& rec, std::string& key) { return gBrowser.searchStep(fb, index, rec, key); }
  bool Next(int32_t& rec, std::string& key) { return gBrowser.nextStep(fb, index, rec, key); }
  bool Prev(int32_t& rec, std::string& key) { return gBrowser.prevStep(fb, index, rec, key); }
  bool Mode(int32_t& rec, std::string& key, int m) { return gBrowser.searchModeStep(fb, index, rec, key, m); }
  // A step that ended without an entry: a hard error ends the browser (2);
  // "not found" is the ordinary end of a list.
  int16_t StepEnd() {
    // Clearing the status on an ordinary end matters because later steps judge a failure by the
    // engine's error class.
    if (EngineErrorClass() >= ecLocked) return 2;
    ResetEngineStatus();
    return 0;
  }

  // Key and record must both match, since several entries can share one key. Without known ends
  // the answer is false, and the commands find the end by trying to scroll.
  bool IsFirstEntry(int r) const {
    return endsKnown && rows[size_t(r)].entry == firstRecord && rows[size_t(r)].key == firstKey;
  }
  bool IsLastEntry(int r) const {
    return endsKnown && r >= 1 && rows[size_t(r)].entry == lastRecord && rows[size_t(r)].key == lastKey;
  }

  int16_t BuildTexts() {
    for (int r = 1; r <= rowCount; ++r) {
      TBrowseRow& row = rows[size_t(r)];
      if (row.record == 0) continue;
      // Undoes a -1 left by an earlier build, so a record that was locked then gets a new chance
      // on each build.
      row.record = row.entry;
      if (!EngineReadRecord(fb, row.entry, buffer)) {
        if (EngineErrorClass() >= ecUndone) return 2;
        // A locked record does not end the page: its row is marked -1 and build still runs for it,
        // with entry holding the number. EndsList later refuses to select such a row.
        if (EngineErrorClass() == ecLocked) row.record = -1;
        ResetEngineStatus();
      }
      build(row, index, buffer, length);
    }
    return 0;
  }
  void DrawRow(int r, bool current) { draw(rows[size_t(r)], index, r, gBrowser.firstScreenRow, current, textOffset); }
  void DrawAll() {
    if (gBrowser.BrowseMouseActive) HideMouse();
    for (int r = 1; r <= rowCount; ++r) DrawRow(r, r == cur);
    if (gBrowser.BrowseMouseActive) ShowMouse();
  }
  int16_t BuildAndDraw() {
    int16_t res = BuildTexts();
    if (res != 0) return res;
    DrawAll();
    return 0;
  }

  // Fills the page downwards from the lower limit. The step after the last row is left out, so a
  // full page does not read one entry too many. With no entry in range the rows stay empty and the
  // result is 1.
  int16_t FillFromStart() {
    Clear();
    std::string key = gBrowser.lowerKey;
    int32_t rec = 0;
    bool ok = Search(rec, key);
    int n = 0;
    while (ok && InRangeNow(key) && n < rowCount) {
      Put(++n, key, rec);
      if (n < rowCount) ok = Next(rec, key);
    }
    if (!ok && StepEnd() != 0) return 2;
    if (n == 0) return 1;
    cur = 1;
    return 0;
  }

  int16_t FillFromEnd() {
    Clear();
    std::string key = gBrowser.upperKey;
    // Limits are prefixes, so the search has to start behind every key that begins with the upper
    // one. Padding "AB" with 0xFF to 68 characters, together with a very high record number, puts
    // the start after "AB99"; the backward search then lands on the last entry of the range.
    key.resize(kMaxKeyText, char(0xFF));
    int32_t rec = 0x0FFFFFFF;
    bool ok = Mode(rec, key, -1);
    int n = 0;
    while (ok && InRangeNow(key) && n < rowCount) {
      InsertTop(key, rec);
      ++n;
      if (n < rowCount) ok = Prev(rec, key);
    }
    if (!ok && StepEnd() != 0) return 2;
    if (n == 0) return 1;
    // Each entry went in at row 1, so fewer entries than rows already stand
    // from row 1 down.
    cur = Filled();
    return 0;
  }

  // Adds up to n entries before row 1; the number added (or -2 on a hard
  // error).
  int ScrollUp(int n) {
    if (rows[1].record == 0) return 0;
    std::string key = rows[1].key;
    int32_t rec = rows[1].entry;
    bool ok;
    // The engine has to stand on row 1 before Prev can give the entry above it. If that entry has
    // been removed meanwhile, the backward search finds its predecessor directly and no further
    // Prev is needed.
    if (Mode(rec, key, 0)) {
      ok = Prev(rec, key);
    } else {
      if (EngineErrorClass() >= ecLocked) return -2;
      ResetEngineStatus();
      key = rows[1].key;
      rec = rows[1].entry;
      ok = Mode(rec, key, -1);
    }
    int added = 0;
    // Taken before the loop, because afterwards a failed step could also mean that entries were
    // added and then the range began.
    const bool firstFound = ok && InRangeNow(key);
    while (ok && InRangeNow(key) && added < n) {
      InsertTop(key, rec);
      ++added;
      if (added < n) ok = Prev(rec, key);
    }
    if (!ok && StepEnd() != 0) return -2;
    if (!firstFound) {
      // Row 1 is the start of the range: read the rows again around it.
      curKey = rows[1].key;
      curRecord = rows[1].entry;
      // RebuildAround places the cursor itself, so the caller's row is saved and put back. A
      // result of 1 is not passed on: the return value is then simply 0 added.
      int keep = cur;
      int16_t r = RebuildAround(1);
      cur = keep;
      if (r == 2) return -2;
    }
    return added;
  }

  // Mirror of ScrollUp from the last filled row. Free rows are filled before anything moves: with
  // 10 rows, 8 filled and n = 5, two entries go to rows 9 and 10, and three more each push the
  // rows up by one. The result counts all five.
  int ScrollDown(int n) {
    int last = Filled();
    if (last == 0) return 0;
    std::string key = rows[size_t(last)].key;
    int32_t rec = rows[size_t(last)].entry;
    bool ok;
    if (Mode(rec, key, 0)) {
      ok = Next(rec, key);
    } else {
      if (EngineErrorClass() >= ecLocked) return -2;
      ResetEngineStatus();
      key = rows[size_t(last)].key;
      rec = rows[size_t(last)].entry;
      ok = Mode(rec, key, 1);
    }
    int added = 0;
    const bool firstFound = ok && InRangeNow(key);
    while (ok && InRangeNow(key) && added < n) {
      if (last < rowCount) {
        Put(++last, key, rec);
      } else {
        for (int r = 1; r < rowCount; ++r) rows[size_t(r)] = rows[size_t(r + 1)];
        Put(rowCount, key, rec);
      }
      ++added;
      if (added < n) ok = Next(rec, key);
    }
    if (!ok && StepEnd() != 0) return -2;
    if (!firstFound) {
      curKey = rows[size_t(last)].key;
      curRecord = rows[size_t(last)].entry;
      int keep = cur;
      int16_t r = RebuildAround(last);
      // The rebuilt page may hold fewer entries than before, and the cursor must not stand on an
      // empty row.
      cur = std::min(keep, Filled());
      if (r == 2) return -2;
    }
    return added;
  }

  // The rows around the caller's current record, which goes on row a.
  int16_t RebuildAround(int a, bool refill = true) {
    // Fills rows without building texts or drawing; the caller follows with BuildAndDraw. The
    // requested row is remembered because a is moved below when the range begins inside the
    // window.
    const int asked = a;
    Clear();
    std::string key = curKey;
    int32_t rec = curRecord;
    bool ok = Mode(rec, key, 1);
    // The search forward went past the upper limit, so the nearest entry backward is taken. Only
    // when that one is out of range too is there nothing to show.
    if (ok && !InRangeNow(key)) {
      key = curKey;
      rec = curRecord;
      ok = Mode(rec, key, -1);
      if (!ok || !InRangeNow(key)) return StepEnd() != 0 ? 2 : 1;
    } else if (!ok) {
      if (EngineErrorClass() >= ecLocked) return 2;
      // The code must be read before the status is cleared, as it decides how to go on: 10250
      // leads to a backward search, anything else to a plain one.
      const int32_t err = EngineStatus().error;
      ResetEngineStatus();
      key = curKey;
      rec = curRecord;
      ok = err == 10250 ? Mode(rec, key, -1) : Search(rec, key);
      if (!ok || !InRangeNow(key)) return StepEnd() != 0 ? 2 : 1;
    }
    a = std::clamp(a, 1, rowCount);
    Put(a, key, rec);
    int r = a - 1;
    std::string k2 = key;
    int32_t r2 = rec;
    while (r >= 1) {
      if (!Prev(r2, k2)) {
        if (StepEnd() != 0) return 2;
        break;
      }
      if (!InRangeNow(k2)) break;
      Put(r--, k2, r2);
    }
    // Closes the gap at the top. With a = 5 and two entries before it, rows 3 to 5 are filled and
    // d = 2: they move to rows 1 to 3, rows 4 and 5 are cleared, and a becomes 3.
    const int d = r;  // rows 1..d stayed empty: the range began
    if (d > 0) {
      for (int i = d + 1; i <= a; ++i) rows[size_t(i - d)] = rows[size_t(i)];
      for (int i = a - d + 1; i <= a; ++i) rows[size_t(i)] = TBrowseRow{};
      a = std::max(a - d, 1);
    }
    int f = a;
    if (a < rowCount) {
      k2 = rows[size_t(a)].key;
      r2 = rows[size_t(a)].entry;
      curKey = k2;
      curRecord = r2;
      // The upward loop has moved the engine's place in the index, so it is set back on row a
      // before Next goes down from there.
      ok = Mode(r2, k2, 1);
      if (ok) ok = Next(r2, k2);
      while (ok && InRangeNow(k2) && f < rowCount) {
        Put(++f, k2, r2);
        if (f < rowCount) ok = Next(r2, k2);
      }
      if (!ok && StepEnd() != 0) return 2;
    }
    // The range ended inside the window while records stand before its
    // first row: the record goes down by the empty rows, so that those
    // before it fill the window.
    if (refill && d == 0 && f < rowCount) return RebuildAround(std::min(asked + (rowCount - f), rowCount), false);
    cur = std::min(a, kBrowseRows);
    return 0;
  }

  // The rows from the caller's current key, the cursor kept on its row.
  int16_t RebuildFromKey() {
    // Builds and draws as its last step, unlike RebuildAround, so callers must not draw again. The
    // cursor row is saved first because it is the goal for the scrolling at the end.
    const int c = cur;
    Clear();
    std::string key = curKey;
    int32_t rec = curRecord;
    // An entry at or before the key is preferred; the forward search is used only when the
    // backward one finds nothing in range.
    bool ok = Mode(rec, key, -1);
    if (!ok || !InRangeNow(key)) {
      if (!ok && EngineErrorClass() >= ecLocked) return 2;
      ResetEngineStatus();
      key = curKey;
      rec = curRecord;
      ok = Mode(rec, key, 1);
      if (!ok || !InRangeNow(key)) return StepEnd() != 0 ? 2 : 1;
    }
    int n = 0;
    while (ok && InRangeNow(key) && n < rowCount) {
      Put(++n, key, rec);
      if (n < rowCount) ok = Next(rec, key);
    }
    if (!ok && StepEnd() != 0) return 2;
    cur = 1;
    if (n < rowCount) {
      // A page that ended early is filled from above, and the entry found slides down by the
      // number added: 6 of 10 rows filled and 4 added puts the cursor on row 5.
      int added = ScrollUp(rowCount - n);
      if (added < 0) return 2;
      cur = added + 1;
    }
    // Brings the entry down to its old row. From row 1 with c = 4, three entries are scrolled in
    // above; fewer are added when the range begins, and the cursor then stays higher.
    if (cur < c) {
      int added = ScrollUp(c - cur);
      if (added < 0) return 2;
      cur += added;
    }
    return BuildAndDraw();
  }

  // ---- Scroll bar -----------------------------------------------------------
  void RangePositions() {
    // The defaults span the whole scale and stay in place where a limit is open or its search
    // fails. The upper limit of a single 0xFF counts as open. Errors are cleared at the end, since
    // the scroll bar must not end the list.
    gBrowser.rangeStart = 0;
    gBrowser.rangeEnd = kBrowsePositionScale;
    std::string key = gBrowser.lowerKey;
    int32_t rec = 0;
    if (!gBrowser.lowerKey.empty() && Search(rec, key))
      gBrowser.rangeStart = EngineKeyPosition(fb, index, key, rec, kBrowsePositionScale);
    if (gBrowser.upperKey != std::string(1, char(0xFF))) {
      key = gBrowser.upperKey;
      key.resize(kMaxKeyText, char(0xFF));
      rec = 0x0FFFFFFF;
      if (Mode(rec, key, -1)) gBrowser.rangeEnd = EngineKeyPosition(fb, index, key, rec, kBrowsePositionScale);
    }
    ResetEngineStatus();
  }
  bool BarActive() const { return gBrowser.BrowseMouseActive && gBrowser.BrowseScrollBarShown; }
  int SliderRowFor(int r) {
    // Unknown ends are measured anew for each slider position; known ones were measured once in
    // FirstPage.
    if (!gBrowser.BrowseRangeEndsKnown) RangePositions();
    const TBrowseRow& row = rows[size_t(r)];
    int32_t p = EngineKeyPosition(fb, index, row.key, row.entry, kBrowsePositionScale);
    ResetEngineStatus();
    const int32_t span = gBrowser.rangeEnd - gBrowser.rangeStart;
    // Maps the position to the track: range 200 to 1200, track length 10 and position 700 give 500
    // * 10 / 1000 = 5 rows below the first. The product is taken in 64 bits so it cannot overflow,
    // and an empty span gives 0. The last position would give 10, one too far, which the following
    // minimum catches.
    int offset = span > 0 ? int((int64_t(p) - gBrowser.rangeStart) * gBrowser.trackLength / span) : 0;
    return std::min(gBrowser.firstTrackRow + std::max(offset, 0), gBrowser.lastTrackRow);
  }
  void DrawSlider() {
    const int row = SliderRowFor(cur);
    // An unmoved slider is not redrawn. A drawn row of 0 means there is none yet, so no track cell
    // has to be restored.
    if (row == gBrowser.sliderDrawn) return;
    HideMouse();
    if (gBrowser.sliderDrawn != 0)
      platform::PutCell(gBrowser.barColumn, gBrowser.sliderDrawn, platform::TCell{kTrackChar, kTrackColour});
    platform::PutCell(gBrowser.barColumn, row, platform::TCell{kSliderChar, kSliderColour});
    gBrowser.sliderDrawn = gBrowser.sliderRow = row;
    ShowMouse();
  }
  void DrawScrollBar() {
    const int col = gBrowser.barColumn;
    platform::PutCell(col, gBrowser.barTop, platform::TCell{kArrowUp, kTrackColour});
    for (int i = 0; i < gBrowser.trackLength; ++i)
      platform::PutCell(col, gBrowser.barTop + 1 + i, platform::TCell{kTrackChar, kTrackColour});
    platform::PutCell(col, gBrowser.barTop + 1 + gBrowser.trackLength, platform::TCell{kArrowDown, kTrackColour});
    // The track has just overwritten the slider, so it must count as not drawn; otherwise
    // DrawSlider would skip it when its row is unchanged.
    gBrowser.sliderDrawn = 0;
  }
  // A click on track row r: the key at that position.
  uint8_t JumpTo(int r) {
    // The reverse of SliderRowFor: range 200 to 1200, length 10 and a click 4 rows below the first
    // give position 600. The range positions are those of the last slider drawing.
    const int track = std::max(gBrowser.trackLength, 1);
    const int32_t pos = gBrowser.rangeStart + int32_t(int64_t(r - gBrowser.firstTrackRow) *
                                                      (gBrowser.rangeEnd - gBrowser.rangeStart) / track);
    std::string key;
    int32_t rec = 0;
    if (!EngineKeyAtPosition(fb, index, pos, kBrowsePositionScale, key, rec)) {
      ResetEngineStatus();
      return bcNone;
    }
    curKey = key;
    curRecord = rec;
    // Tells ShowCurrentRow that the key came from the track, so the page is rebuilt from the key
    // rather than around the cursor row.
    gBrowser.sliderPositioned = true;
    return bcJump;
  }
  // The command a click gives; moved is set when it made another row current.
  uint8_t Click(bool& moved) {
    moved = false;
    // Cleared on each click, so that a flag from an earlier track click cannot steer a later jump.
    gBrowser.sliderPositioned = false;
    const int col = platform::MouseDriverColumn(), row = platform::MouseDriverRow();
    if (col == gBrowser.barColumn && row >= gBrowser.barTop && row <= gBrowser.downArrowRow) {
      if (row == gBrowser.barTop) return bcUp;
      if (row == gBrowser.downArrowRow) return bcDown;
      // The two ends of the track stand for the first and last entry outright, as a position
      // computed from the scale need not hit them exactly.
      if (row == gBrowser.firstTrackRow) return bcFirst;
      if (row == gBrowser.lastTrackRow) return bcLast;
      if (gBrowser.BrowseScrollBarShown) return JumpTo(row);
      return bcNone;
    }
    if (row >= gBrowser.firstScreenRow && row <= gBrowser.lastScreenRow && col >= 1 && col <= 79) {
      const int r = row - gBrowser.firstScreenRow + 1;
      // A click on the current row selects it, while a click on another filled row only makes it
      // current. Empty rows are ignored, so the cursor cannot land on one.
      if (r == cur) return bcSelect;
      if (rows[size_t(r)].record != 0) {
        DrawRow(cur, false);
        cur = r;
        moved = true;
        return bcRefresh;
      }
    }
    return bcNone;
  }
};

}  // namespace

TBrowserState& BrowserState() { return gBrowser; }

// Compares only as much of the key as each limit is long, so limits act as prefixes. With both
// limits "AB", "AB12" is in range and "AC01" is not. An empty limit lets every key pass, and so
// does an upper limit of one 0xFF, since characters compare as unsigned.
bool BrowseKeyInRange(std::string_view key, std::string_view lowerKey, std::string_view upperKey) {
  if (key.substr(0, std::min(key.size(), lowerKey.size())).compare(lowerKey) < 0) return false;
  if (key.substr(0, std::min(key.size(), upperKey.size())).compare(upperKey) > 0) return false;
  return true;
}

void SetStandardBrowseHooks() {
  gBrowser.searchStep = StdSearch;
  gBrowser.nextStep = StdNext;
  gBrowser.prevStep = StdPrev;
  gBrowser.searchModeStep = StdSearchMode;
  gBrowser.BrowseMarkTest = nullptr;
  gBrowser.selectionMode = false;
}

// All four steps are replaced together: a mix of plain and filtered steps would show entries in
// one direction that are skipped in the other.
void SetSelectionBrowseHooks(TBrowseMarkTest markTest) {
  gBrowser.searchStep = SelSearch;
  gBrowser.nextStep = SelNext;
  gBrowser.prevStep = SelPrev;
  gBrowser.searchModeStep = SelSearchMode;
  gBrowser.BrowseMarkTest = std::move(markTest);
  gBrowser.selectionMode = true;
}

bool IsSelectionBrowse() { return gBrowser.selectionMode; }

void ResetBrowseHooks() {
  // Must come first, as it discards every hook, limit and binding in the shared state; the steps,
  // key reader and key table are then set up again.
  gBrowser = TBrowserState{};
  SetStandardBrowseHooks();
  gBrowser.BrowseReadKey = [] { return platform::ReadKeyWord(); };
  InitialKeyTable(gBrowser.BrowserKeyTable);
}

// Does nothing without a mouse, leaving the keyboard reader in place. ResetBrowseHooks puts that
// reader back, so this has to be called after it.
void EnableBrowseMouse() {
  if (!MouseState().present) return;
  gBrowser.BrowseReadKey = [] { return ReadKeyOrMouse(); };
  EnableMouseEvents();
  gBrowser.BrowseMouseActive = true;
}

bool BindBrowserKey(uint8_t command, int keyCount, uint16_t firstKey, uint16_t secondKey) {
  return BindCommandKey(gBrowser.BrowserKeyTable, gBrowser.BrowserKeyTable.bytes.size(), command, keyCount, firstKey,
                        secondKey);
}

// The command numbers here all lie between 32 and 73, the span EndsList hands back to the caller
// with the current record. The first binding that fails stops the rest, but those already made
// stay.
bool SetBrowseKeyCommands() {
  struct B {
    uint8_t cmd;
    uint16_t key;
  };
  const B binds[] = {
      {32, 0x4400}, {34, 0x3C00}, {35, 0x3D00}, {36, 0x3E00}, {37, 0x3F00}, {38, 0x4000}, {39, 0x4100}, {40, 0x4200},
      {41, 0x4300}, {42, '+'},    {43, '-'},    {44, 0x9100}, {45, 0x8D00}, {46, 0x000A}, {47, 0x6100}, {50, 0x8500},
      {51, 0x8600}, {52, 0x6200}, {53, 0x6300}, {54, 0x6400}, {55, 0x9000}, {56, 0x5F00}, {57, 0x007F}, {58, 0x8E00},
      {59, 0x6000}, {64, 0x0010}, {65, 0x6500}, {69, 0x6700}, {70, 0x8900}, {71, 0x8A00},
  };
  for (const B& b : binds)
    if (!BindBrowserKey(b.cmd, 1, b.key, 0)) return false;
  return true;
}

namespace {

// What the browser changes while it runs (the cursor, the mouse's pointer and
// chord, the file's key resume), set for the list and put back at its end.
struct TBrowseScope {
  // There is no destructor to put things back: every return after construction has to go through
  // Finish.
  TFileBlock* fb;
  int index;
  platform::TCursorState savedCursor;
  bool pointerWasShown = false, savedChord = false, savedResume = false;

  TBrowseScope(TFileBlock* f, int i, int firstRow, int& rowCount);
  int16_t Finish(int16_t result) const;
};

TBrowseScope::TBrowseScope(TFileBlock* f, int i, int firstRow, int& rowCount) : fb(f), index(i) {
  TBrowserState& B = gBrowser;
  savedCursor = platform::GetCursorState();
  platform::SetCursorShape(platform::csHidden);
  B.firstScreenRow = firstRow;
  B.lastScreenRow = firstRow + rowCount - 1;
  // rowCount is a reference, so the limited value reaches the caller. The TRun must therefore be
  // made after the scope, or it would work with more rows than it holds.
  rowCount = std::clamp(rowCount, 1, kBrowseRows);
  pointerWasShown = MouseState().visible;
  if (B.BrowseMouseActive) {
    // With the list starting at row 5 and 10 rows, the up arrow is on row 4, the track covers rows
    // 5 to 13 and the down arrow is on row 14, level with the last entry.
    B.barTop = firstRow == 1 ? 1 : firstRow - 1;
    B.trackLength = rowCount - 1;
    B.firstTrackRow = B.barTop + 1;
    B.lastTrackRow = B.firstTrackRow + B.trackLength - 1 - (firstRow == 1 ? 1 : 0);
    B.downArrowRow = B.lastTrackRow + 1;
    B.sliderRow = B.firstTrackRow;
    HideMouse();
  }
  savedChord = MouseState().chordSwitch;
  if (B.BrowseMouseActive) SetButtonChord(true);
  savedResume = GetEngineKeyResume(fb, index);
  SetEngineKeyResume(fb, index, true);
  ResetEngineStatus();
}

int16_t TBrowseScope::Finish(int16_t result) const {
  // The error is kept aside while the key resume is restored and is then set again, so the caller
  // still finds the reason for a result of 2.
  const int32_t err = EngineStatus().error;
  SetEngineKeyResume(fb, index, savedResume);
  if (err != 0) SetEngineError(err);
  else ResetEngineStatus();
  platform::RestoreCursorState(savedCursor);
  if (gBrowser.BrowseMouseActive) {
    SetButtonChord(savedChord);
    if (pointerWasShown) ShowMouse();
    else HideMouse();
  }
  return result;
}

// The prefix limits of the keys shown.
void SetBrowseRange(std::string_view lowerKey, std::string_view upperKey) {
  // Cutting to kMaxKeyText ensures that the later padding of the upper limit only ever lengthens
  // it.
  gBrowser.lowerKey = std::string(lowerKey.substr(0, std::min<size_t>(lowerKey.size(), kMaxKeyText)));
  gBrowser.upperKey = std::string(upperKey.substr(0, std::min<size_t>(upperKey.size(), kMaxKeyText)));
}

// The first page: the current row kept where it can be, the ends of the
// range found where the list knows them, the rows built and drawn; 0, or the
// result the browser ends with.
int16_t FirstPage(TRun& run, int16_t currentRow) {
  TBrowserState& B = gBrowser;
  std::string& currentKey = run.curKey;
  const int rowCount = run.rowCount;
  run.rows.assign(kBrowseRows + 1, TBrowseRow{});
  int cur = currentRow;
  // From here on 0 means that no cursor row is to be kept, which selects RebuildFromKey below.
  if (cur < 0 || cur > rowCount) cur = 0;
  if (!BrowseKeyInRange(currentKey, B.lowerKey, B.upperKey)) {
    // A key outside the limits is replaced by the nearer one, in the caller's variable too. The
    // old row has no meaning for it, so it is dropped.
    currentKey = currentKey.compare(B.lowerKey) < 0 ? B.lowerKey : B.upperKey;
    cur = 0;
  }
  run.endsKnown = B.BrowseRangeEndsKnown;
  if (B.BrowseRangeEndsKnown) {
    std::string key = B.lowerKey;
    int32_t rec = 0;
    // Both end searches separate an engine error, given as 2, from an empty range, given as 1 with
    // the status cleared.
    if (!run.Search(rec, key) || !InRangeNow(key)) return EngineErrorClass() >= ecLocked ? 2 : (ResetEngineStatus(), 1);
    run.firstKey = key;
    run.firstRecord = rec;
    key = B.upperKey;
    key.resize(kMaxKeyText, char(0xFF));
    rec = 0x0FFFFFFF;
    if (!run.Mode(rec, key, -1) || !InRangeNow(key))
      return EngineErrorClass() >= ecLocked ? 2 : (ResetEngineStatus(), 1);
    run.lastKey = key;
    run.lastRecord = rec;
    if (run.BarActive()) run.RangePositions();
  }
  int16_t res;
  if (cur == 0) {
    run.cur = 1;
    res = run.RebuildFromKey();
  } else {
    run.cur = std::min(cur, kBrowseRows);
    res = run.RebuildAround(run.cur);
    if (res == 0) res = run.BuildAndDraw();
  }
  if (res != 0) return res;
  if (run.BarActive()) {
    run.DrawScrollBar();
    run.DrawSlider();
  }
  return 0;
}

// A click and the far left and right moves come to the command they stand for.
uint8_t ResolveCommand(TRun& run, uint8_t cmd) {
  // A click can itself give a jump or a refresh, so it is resolved before the other commands are
  // looked at.
  TBrowserState& B = gBrowser;
  if (cmd == bcMouse) {
    if (B.BrowseMouseActive) {
      bool moved = false;
      cmd = run.Click(moved);
    } else {
      cmd = bcNone;
    }
  }
  if (cmd == bcFarRight || cmd == bcFarLeft) {
    run.textOffset = cmd == bcFarRight ? 32767 : 0;
    // The current entry is handed to the jump, which builds the page around it again on the same
    // row with the new text offset.
    run.curRecord = run.rows[size_t(run.cur)].entry;
    run.curKey = run.rows[size_t(run.cur)].key;
    B.sliderPositioned = false;
    cmd = bcJump;
  }
  return cmd;
}

// The moves within the list, and its refresh and help: false for another
// command; res is 0, or the result the browser ends with.
bool MoveInList(TRun& run, uint8_t cmd, int16_t& res) {
  TBrowserState& B = gBrowser;
  // The rows an arrow scrolls at the edge of the page. A setting of 0 or more than the page falls
  // back to half a page, so 15 rows give 7.
  const int jump = (B.BrowseJumpRows != 0 && B.BrowseJumpRows <= run.rowCount) ? B.BrowseJumpRows : run.rowCount / 2;
  const int filled = run.Filled();
  res = 0;
  switch (cmd) {
    case bcFirst:
      if (run.IsFirstEntry(1)) {
        // When the page already shows the end, only the highlight moves: the old row is drawn as
        // not current here, and ShowCurrentRow draws the new one.
        run.DrawRow(run.cur, false);
        run.cur = 1;
      } else {
        res = run.FillFromStart();
        if (res == 0) res = run.BuildAndDraw();
      }
      break;
    case bcLast:
      if (run.IsLastEntry(filled)) {
        run.DrawRow(run.cur, false);
        run.cur = filled;
      } else {
        res = run.FillFromEnd();
        if (res == 0) res = run.BuildAndDraw();
      }
      break;
    case bcPgUp:
      if (run.IsFirstEntry(1)) {
        run.DrawRow(run.cur, false);
        run.cur = 1;
      } else {
        int added = run.ScrollUp(run.rowCount);
        if (added < 0) res = 2;
        else {
          // Nothing was added, so the range begins at this page and the cursor goes to its first
          // row. Otherwise it keeps its screen row while the entries move under it.
          if (added == 0) run.cur = 1;
          res = run.BuildAndDraw();
        }
      }
      break;
    case bcPgDn:
      if (run.IsLastEntry(filled)) {
        run.DrawRow(run.cur, false);
        run.cur = filled;
      } else {
        int added = run.ScrollDown(run.rowCount);
        if (added < 0) res = 2;
        else {
          if (added == 0) run.cur = run.Filled();
          run.cur = std::min(run.cur, run.Filled());
          res = run.BuildAndDraw();
        }
      }
      break;
    case bcUp:
      if (run.cur > 1) {
        run.DrawRow(run.cur, false);
        --run.cur;
      } else if (!run.IsFirstEntry(1)) {
        int added = run.ScrollUp(jump);
        if (added < 0) res = 2;
        else {
          // The cursor goes to the entry just above the old first row: with 5 added, that row is
          // now row 6 and the cursor stands on 5.
          if (added > 0) run.cur = added;
          res = run.BuildAndDraw();
        }
      }
      break;
    case bcDown:
      if (run.cur < filled) {
        run.DrawRow(run.cur, false);
        ++run.cur;
      } else if (!run.IsLastEntry(filled)) {
        int added = run.ScrollDown(jump);
        if (added < 0) res = 2;
        else {
          // The first of the new entries becomes current, directly below the old last one: 10
          // filled rows with 5 added give row 6.
          if (added > 0) run.cur = run.Filled() + 1 - added;
          res = run.BuildAndDraw();
        }
      }
      break;
    case bcLeft:
    case bcLeft10:
      run.textOffset = int16_t(std::max(0, run.textOffset - (cmd == bcLeft ? 1 : 10)));
      run.DrawAll();
      break;
    case bcRight:
    case bcRight10:
      // The offset wraps at 32000, which keeps it within int16_t: 31995 moved by 10 becomes 5.
      run.textOffset = int16_t((run.textOffset + (cmd == bcRight ? 1 : 10)) % 32000);
      run.DrawAll();
      break;
    case bcRefresh:
      // RebuildFromKey starts from the caller's record and key, so the current row is copied there
      // first.
      run.curRecord = run.rows[size_t(run.cur)].entry;
      run.curKey = run.rows[size_t(run.cur)].key;
      res = run.RebuildFromKey();
      if (res == 0 && B.BrowseRefreshed) B.BrowseRefreshed();
      break;
    case bcHelp:
      if (B.BrowseHelpHook) B.BrowseHelpHook(7, run.fb, B.BrowseHelpContext);
      break;
    default: return false;
  }
  return true;
}

// The commands that end the list (leaving it, or a command on its current
// record, read into the buffer): the result the browser ends with, or none.
std::optional<int16_t> EndsList(TRun& run, uint8_t cmd, uint8_t& command) {
  switch (cmd) {
    case bcQuit: command = bcQuit; return 0;
    case bcQuitAll:
      command = bcQuit;
      // The pseudo key is put back for whichever reader comes next; InitialKeyTable binds it to
      // command 3.
      platform::PushBackKey(kBrowsePseudoKey);
      return 0;
    case bcNoMemory: command = bcNoMemory; return -1;
    default: break;
  }
  if (cmd != bcLetter && cmd != bcSelect && !(cmd >= 32 && cmd <= 73)) return std::nullopt;
  command = cmd;
  TBrowseRow& row = run.rows[size_t(run.cur)];
  run.curRecord = row.record;
  run.curKey = row.key;
  if (row.record == -1) {
    // The caller gets the true record number rather than the -1 mark, along with error 10399.
    run.curRecord = row.entry;
    SetEngineError(10399);
    return 2;
  }
  // The record is read again, because the buffer holds whichever row was built last. One whose
  // first four bytes are not all zero is refused with 8102. The command is already set by then, so
  // the caller must look at the result before acting on it.
  if (!EngineReadRecord(run.fb, row.record, run.buffer)) return 2;
  if (run.buffer[0] != 0 || run.buffer[1] != 0 || run.buffer[2] != 0 || run.buffer[3] != 0) {
    SetEngineError(8102);
    return 2;
  }
  return 0;
}

// The current row shown as current (after a jump, the rows built around it
// first); 0, or the result the browser ends with.
int16_t ShowCurrentRow(TRun& run, uint8_t cmd, const TCurrentRecordProc& currentRecordProc) {
  TBrowserState& B = gBrowser;
  // A jump takes two rounds: the first rebuilds the page, the second reports and highlights the
  // row that is now current. The callback therefore runs before the rebuild and again after it.
  for (;;) {
    if (currentRecordProc) currentRecordProc(run.rows[size_t(run.cur)].record);
    if (cmd != bcJump) {
      run.DrawRow(run.cur, true);
      return 0;
    }
    int16_t res = B.sliderPositioned ? run.RebuildFromKey() : run.RebuildAround(run.cur);
    // Only the RebuildAround path still needs building and drawing, as RebuildFromKey has done
    // both.
    if (res == 0 && !B.sliderPositioned) res = run.BuildAndDraw();
    if (res != 0) return res;
    cmd = bcNone;
  }
}

}  // namespace

// Returns 0 when a command ended the list, 1 when the range is empty, 2 on an error left in the
// engine status, and -1 for bcNoMemory. The command parameter works both ways: its value on entry
// is carried out before any key is read, and on a result of 0 it holds the command that ended the
// list.
int16_t BrowseByKey(TFileBlock* fb, bool variableLength, int index, std::string_view lowerKey,
                    std::string_view upperKey, int firstRow, int rowCount, int16_t& currentRow, int16_t& textOffset,
                    uint8_t* buffer, uint16_t& recordLength, int32_t& currentRecord, std::string& currentKey,
                    uint8_t& command, const std::function<void()>& action, const TBuildRowProc& buildRow,
                    const TDrawRowProc& drawRow, const TCurrentRecordProc& currentRecordProc) {
  (void)action;  // no caller passes an action procedure
  if (variableLength) {
    // No caller reads chained records through the browser.
    SetEngineError(10425);
    return 2;
  }
  TBrowserState& B = gBrowser;
  SetBrowseRange(lowerKey, upperKey);
  const TBrowseScope scope(fb, index, firstRow, rowCount);
  TRun run{fb, index, rowCount, buffer, recordLength, currentRecord, currentKey, textOffset, buildRow, drawRow, {},
           1,  0,     0,        {},     {},           false};
  platform::FlushKeysIfOn();
  int16_t res = FirstPage(run, currentRow);
  if (res != 0) return scope.Finish(res);
  uint8_t cmd = command;
  for (;;) {
    run.cur = std::min(run.cur, kBrowseRows);
    // Stored on every round, so the caller can open the list again on the row where it was left.
    currentRow = int16_t(run.cur);
    cmd = ResolveCommand(run, cmd);
    if (!MoveInList(run, cmd, res))
      if (const std::optional<int16_t> end = EndsList(run, cmd, command)) return scope.Finish(*end);
    if (res != 0) return scope.Finish(res);
    res = ShowCurrentRow(run, cmd, currentRecordProc);
    if (res != 0) return scope.Finish(res);
    if (run.BarActive()) run.DrawSlider();
    // Asked whenever it is set: only a list of a shared table sets it, and
    // a table opened shared is not reported as such until the stations'
    // shared access is in place.
    if (B.BrowseIndexChangedHook && B.BrowseIndexChangedHook(fb, index)) {
      // The refresh runs without a key press and the hook is asked again afterwards. It has to
      // give false once the list is up to date, or the loop never gets to read a key.
      cmd = bcRefresh;
      continue;
    }
    B.waitingForKey = true;
    cmd = ReadCommand(B.BrowserKeyTable, B.BrowseReadKey, B.lastKey);
    B.waitingForKey = false;
    if (cmd == bcRefresh2) cmd = bcRefresh;
    platform::FlushKeysIfOn();
  }
}

// Draws the first page and returns without reading a key. Record, key, length and text offset are
// copies here, so whatever the rebuild changes in them stays out of the caller's variables; only
// the buffer is shared.
int16_t DrawBrowsePage(TFileBlock* fb, int index, std::string_view lowerKey, std::string_view upperKey, int firstRow,
                       int rowCount, int16_t currentRow, int16_t textOffset, uint8_t* buffer, uint16_t recordLength,
                       int32_t currentRecord, std::string currentKey, const TBuildRowProc& buildRow,
                       const TDrawRowProc& drawRow) {
  SetBrowseRange(lowerKey, upperKey);
  const TBrowseScope scope(fb, index, firstRow, rowCount);
  TRun run{fb, index, rowCount, buffer, recordLength, currentRecord, currentKey, textOffset, buildRow, drawRow, {},
           1,  0,     0,        {},     {},           false};
  return scope.Finish(FirstPage(run, currentRow));
}

}  // namespace orb::ui
