// The body lines of a statement form: every "@" word is a keyword, a cell
// field or a form variable. ParseStatementBodyLine reads the words of one
// line into field descriptions and row kinds of the statement state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::print {

// The number of a body keyword (without regard to case); 46 for any other
// word (a cell field).
int KeywordNumber(std::string_view word);
inline constexpr int kCellFieldKeyword = 46;

// One field of the statement's entry screen as the body describes it.
struct TStatementField {
  int keyword = 0;          // KeywordNumber of its word
  int bodyLine = 0;         // 1-based
  int position = 0;         // 1-based column of its "@"
  int row = 0, column = 0;  // cell fields
  std::string word;
  bool protectedField = false;  // shown, skipped by the cursor
  bool readOnly = false;        // reachable, but no change is accepted
  int width = 0;                // text and number fields
  uint16_t tag = 0;             // 1000..1003 buttons, 2000 the key field
};

// The field builder's state over one body.
struct TStatementBodyState {
  std::vector<TStatementField> fields;
  int rowCounter = 0;
  int currentRow = 0, currentColumn = 0;
  int highestRow = 0;
  // The key of a multi-key statement and the window's marks.
  bool keyMode = false;
  std::string currentKey, lastFilledKey;
  bool modified = false;
  // Fields placed for period slots 1 and 2 (the second is read-only).
  bool slotOneField = false, slotTwoField = false;
  int controlLine = 0;  // the body line of @KONTRTAB
};
TStatementBodyState& StatementBody();
void ResetStatementBody();

// Reads the "@" words of a body line (each "@" becomes a blank) into the
// body state and the statement state's rows; true when the line is marked
// (its row got a kind or it carries @EXP). Errors go to the protocol.
bool ParseStatementBodyLine(std::string& line, int bodyLine);

// The status text of the pre-edit procedure for a cell field: the cell
// name, "=", its text (or "Účty "/"Řádky " and the row's definition) and
// the period of its column's slot in brackets.
std::string StatementCellStatus(int row, int column);
// The post-edit procedure after a field: a changed key field in key mode
// that differs from the last filled key fills the statement for it (not
// for composite levels); every change recomputes, finishes the protocol
// with the question when errors were reported and marks the data modified.
void StatementPostEdit(bool changed, bool keyField);

// 0 typed, 1 filled from the ledger, 2 computed.
int StatementCellClass(int row, int column);

// Reports "Období není definováno, proměnná : " + slot when the period slot
// (1..15) has no period; false then.
bool CheckPeriodSlot(int slot, int position);

// The names behind the parts of a multi-key statement's key: the code list
// of the kind (1 cost centre, 2 performance, 3 order, 4 machine, 5 plot, 6
// plant, 7 second organisational unit) answers the name of the code and,
// for performances, its coefficient. Default: no name, coefficient 0.
struct TStatementKeyName {
  std::string name;
  double coefficient = 0;
};
extern THook<TStatementKeyName(int list, std::string_view code)> StatementKeyNameHook;
// The key text (at most 78) and the key coefficient for the current key
// (nothing unless the key mode is on and the key holds a digit 1..9).
void DescribeStatementKey();

// The statement window's key-hint line (^A and ^B the mark-up bytes).
std::string StatementEditHints();
// "^A" and "^B" of a text turned into the mark-up bytes 1 and 2.
std::string ExpandHintMarks(std::string_view marked);

// The window of the statement: with @SIRKA_OKNA a box of form width x
// window height centred on the screen (at most the screen), else the
// columns 1..screen width and rows 2..screen rows - 2 (1-based).
struct TStatementWindowBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
TStatementWindowBox StatementWindowBox(int screenWidth, int screenRows);
// The memory the screen copy of the body needs: form width x body lines x
// 2 + 8000 bytes; false (three lines logged, the error flag set) when the
// largest free block is smaller.
bool CheckStatementMemory(size_t largestFreeBlock);

}  // namespace orb::print
