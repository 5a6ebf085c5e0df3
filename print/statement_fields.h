// The body lines of a statement form: every "@" word is a keyword, a cell
// field or a form variable. ParseStatementBodyLine reads the words of one
// line into field descriptions and row kinds of the statement state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

// The number of a body keyword (without regard to case); 46 for any other
// word (a cell field).
int KeywordNumber(std::string_view word);
inline constexpr int kCellFieldKeyword = 46;

// One field of the statement's entry screen as the body describes it.
struct TStatementField {
  int keyword = 0;      // KeywordNumber of its word
  int bodyLine = 0;     // 1-based
  int position = 0;     // 1-based column of its "@"
  int row = 0, column = 0;  // cell fields
  std::string word;
};

// The field builder's state over one body.
struct TStatementBodyState {
  std::vector<TStatementField> fields;
  int rowCounter = 0;
  int currentRow = 0, currentColumn = 0;
  int highestRow = 0;
};
TStatementBodyState& StatementBody();
void ResetStatementBody();

// Reads the "@" words of a body line (each "@" becomes a blank) into the
// body state and the statement state's rows; true when the line is marked
// (its row got a kind or it carries @EXP). Errors go to the protocol.
bool ParseStatementBodyLine(std::string& line, int bodyLine);

// 0 typed, 1 filled from the ledger, 2 computed.
int StatementCellClass(int row, int column);

}  // namespace orb::print
