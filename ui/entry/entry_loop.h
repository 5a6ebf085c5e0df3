// The entry-screen editing loop: picks the field to edit, hands it to the
// editor of its kind, checks and stores the value, calls the screen's
// procedures, moves between fields by the command the editor returned, and
// ends with a command the calling module interprets. Keys reach the editors
// as command numbers through EntryKeyTable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/entry/entry_screen.h"

namespace orb::ui {

// TEntryCommand: the command numbers.
using TEntryCommand = uint8_t;
enum : TEntryCommand {
  ecNone = 0,
  ecChar = 1,
  ecLiteral = 2,
  ecRestore = 3,
  ecHome = 4,
  ecEnd = 5,
  ecLeft = 6,
  ecRight = 7,
  ecWordLeft = 8,
  ecWordRight = 9,
  ecBackspace = 10,
  ecDelete = 11,
  ecClear = 12,
  ecDeleteToEnd = 13,
  ecDeleteToStart = 14,
  ecDeleteWord = 15,
  ecInsertToggle = 16,
  ecNoAction17 = 17,
  ecHelp = 18,
  ecTab = 19,
  ecShiftTab = 20,
  ecCopy = 21,
  ecPaste = 22,
  ecPlus = 23,
  ecMinus = 24,
  ecEnter = 25,
  ecPrevField = 26,
  ecDown = 27,
  ecUp = 28,
  ecPastLast = 29,
  ecBeforeFirst = 30,
  ecFirstField = 31,
  ecLastField = 32,
  ecPageUp = 33,
  ecPageDown = 34,
  ecAction = 35,
  ecShiftUp = 59,
  ecShiftDown = 60,
  ecNoAction = 61,
  ecLeave = 62,
  ecDone = 63,
  ecCancel = 64,
  ecToggle = 65,
  ecLeaveNoStore = 66,
  ecMouse = 67,
};

TKeyTable& EntryKeyTable();
TEntryCommandSets& EntryCommandSets();
// The built-in entries of EntryKeyTable and the four command sets.
void InitEntryKeyTable(TKeyTable& table);
void InitEntryCommandSets(TEntryCommandSets& sets);
// The program's start-up bindings (function keys, PgUp/PgDn paging, ...).
void BindEntryScreenKeys();
bool BindEntryKey(uint8_t command, int keyCount, uint16_t firstKey, uint16_t secondKey);

TEntryCommand ShiftArrowCommand(TEntryCommand command);
bool NavigationAllowed(TEntryCommand command, uint16_t fieldFlags);
void ComputeNavigation(TEntryScreen& s);

TEntryCommand EditEntryScreen(TEntryScreen& s, int start, bool readOnly);
// One field typed where it stands on the screen; the check, when given,
// runs on the field as in a form.
void EditSingleField(std::string_view prompt, int row, int column, int width, std::string_view picture,
                     uint16_t helpNumber, bool& cancelled, std::string& text, TFieldValidateProc validate = nullptr);

}  // namespace orb::ui
