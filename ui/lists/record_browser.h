// The record browser: the records of one table in the order of one index,
// one screen row per record, between a lower and an upper key prefix. It
// never edits: a key that means something to the caller reads the record
// under the cursor into the caller's buffer and returns with a command; the
// caller acts and calls BrowseByKey again, which finds its place from the
// record number and key left in the caller's variables.
//
// What a row shows is the caller's: three procedures build a row's text
// from the record, draw a row and hear of the record under the cursor.
// Only one browser runs at a time (its state is program-wide).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/file_block.h"
#include "ui/kit/key_tables.h"

namespace orb::ui {

using recfile::TFileBlock;

struct TBrowseRow {
  std::string key;     // at most 68
  int32_t record = 0;  // 0 empty row, -1 locked by another station
  std::string text;    // at most 250
  int32_t entry = 0;   // the index entry's record number, kept while record is -1
};

inline constexpr int kBrowseRows = 70;
inline constexpr int32_t kBrowsePositionScale = 10000;

// Command numbers of the browser.
enum : uint8_t {
  bcNone = 0,
  bcLetter = 1,
  bcSelect = 2,
  bcQuitAll = 3,
  bcQuit = 4,
  bcFirst = 5,
  bcLast = 6,
  bcLeft = 7,
  bcLeft10 = 8,
  bcRight = 9,
  bcRight10 = 10,
  bcUp = 11,
  bcDown = 12,
  bcPgUp = 13,
  bcPgDn = 14,
  bcRefresh = 15,
  bcHelp = 16,
  bcJump = 17,
  bcMouse = 18,
  bcFarRight = 19,
  bcFarLeft = 20,
  bcRefresh2 = 21,
  bcNoMemory = 74,
};

// Key words of the mouse unit's button events and of the pseudo key that
// closes every enclosing list.
inline constexpr uint16_t kBrowsePseudoKey = 0xFF00;
inline constexpr uint16_t kMouseLeftKey = 0xEF00, kMouseRightKey = 0xEE00, kMouseBothKey = 0xED00;

using TBrowseStep = std::function<bool(TFileBlock* fb, int index, int32_t& record, std::string& key)>;
using TBrowseModeStep = std::function<bool(TFileBlock* fb, int index, int32_t& record, std::string& key, int mode)>;
using TBrowseMarkTest = std::function<bool(TFileBlock* fb, int index, int32_t record, const std::string& key)>;
using TBuildRowProc = std::function<void(TBrowseRow& row, int index, uint8_t* buffer, uint16_t length)>;
using TDrawRowProc =
    std::function<void(TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& textOffset)>;
using TCurrentRecordProc = std::function<void(int32_t record)>;

struct TBrowserState {
  // Settings and hooks.
  int16_t BrowseJumpRows = 0;
  bool BrowseRangeEndsKnown = true;
  bool BrowseMouseActive = false;
  bool BrowseScrollBarShown = true;
  uint16_t BrowseHelpContext = 0;
  TBrowseStep searchStep, nextStep, prevStep;
  TBrowseModeStep searchModeStep;
  TBrowseMarkTest BrowseMarkTest;
  std::function<uint16_t()> BrowseReadKey;
  std::function<void(uint8_t context, TFileBlock* fb, uint16_t helpContext)> BrowseHelpHook;
  std::function<bool(TFileBlock* fb, int index)> BrowseIndexChangedHook;
  // After the rows are read again (the refresh key, or another station's
  // change): the list's frame is drawn again, its record count with it.
  std::function<void()> BrowseRefreshed;
  bool selectionMode = false;
  TKeyTable BrowserKeyTable{260};
  // State of the running browser.
  std::string lowerKey, upperKey;
  int currentRow = 1;
  int firstScreenRow = 1, lastScreenRow = 1;
  uint16_t lastKey = 0;
  bool waitingForKey = false;
  // Scroll bar.
  int barColumn = 80, barTop = 1, trackLength = 0, firstTrackRow = 1, lastTrackRow = 1, downArrowRow = 1;
  int sliderRow = 0, sliderDrawn = 0;
  bool sliderPositioned = false;
  int32_t rangeStart = 0, rangeEnd = kBrowsePositionScale;
};
TBrowserState& BrowserState();

// The unit's start: help hook none, the standard steps, the kit's key read,
// the initial key table.
void ResetBrowseHooks();
void SetStandardBrowseHooks();
void SetSelectionBrowseHooks(TBrowseMarkTest markTest);
bool IsSelectionBrowse();
void EnableBrowseMouse();
bool BindBrowserKey(uint8_t command, int keyCount, uint16_t firstKey, uint16_t secondKey);
bool SetBrowseKeyCommands();

// Whether a key lies between the two prefix limits.
bool BrowseKeyInRange(std::string_view key, std::string_view lowerKey, std::string_view upperKey);

// The browser. Result: 0 ended with a command (the record under the cursor
// read), 1 no entry in the key range, 2 an engine error (the engine status
// holds it), -1 no memory for the rows (command 74).
int16_t BrowseByKey(TFileBlock* fb, bool variableLength, int index, std::string_view lowerKey,
                    std::string_view upperKey, int firstRow, int rowCount, int16_t& currentRow, int16_t& textOffset,
                    uint8_t* buffer, uint16_t& recordLength, int32_t& currentRecord, std::string& currentKey,
                    uint8_t& command, const std::function<void()>& action, const TBuildRowProc& buildRow,
                    const TDrawRowProc& drawRow, const TCurrentRecordProc& currentRecordProc);

// The page the browser would show first, drawn and left: the rows around
// the current record (kept on its row where the window has it), built and
// drawn with the caller's procedures. No key is read or thrown away, and
// the caller's place, offset and buffer length stay as they are (the rows
// are read into buffer). Result as for BrowseByKey; 0 when drawn.
int16_t DrawBrowsePage(TFileBlock* fb, int index, std::string_view lowerKey, std::string_view upperKey, int firstRow,
                       int rowCount, int16_t currentRow, int16_t textOffset, uint8_t* buffer, uint16_t recordLength,
                       int32_t currentRecord, std::string currentKey, const TBuildRowProc& buildRow,
                       const TDrawRowProc& drawRow);

}  // namespace orb::ui
