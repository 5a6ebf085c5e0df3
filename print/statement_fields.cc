/*
 * Reads the body of a statement form line by line, turning each word after an @ into a field, a
 * row's definition or the cell being described. The parser writes rows to the shared statement
 * state and keeps its own place (current cell, row counter, fields found) in gBody. That place
 * carries over from line to line, so the lines must come in form order, with a reset before a new
 * form. The later functions use the same state to describe and classify cells and to refill and
 * recompute after an edit. Rows and columns count from 1, while the arrays behind them count from
 * 0.
 */
#include "print/statement_fields.h"

#include <cctype>

#include "base/kamenicky.h"
#include "print/expr_formula.h"
#include "print/statement_errors.h"
#include "print/statement_form.h"
#include "ui/common/number_text.h"

namespace orb::print {

using ui::TrimText;

namespace {

struct TKeyword {
  std::string_view name;
  int number;
};

// Spellings with and without the underscore share a number, as NAZEV_1 and NAZEV1 both give 8.
// Numbers 0 to 5 have their own cases in ParseStatementBodyLine, so they must change together with
// it. Names must be in upper case, because the lookup raises the word before comparing.
constexpr TKeyword kKeywords[] = {
    {"ZACATEK", 0},  {"KONEC", 1},     {"RADEK", 2},    {"UCET", 3},     {"TAB", 4},       {"EXP", 5},
    {"KONTRTAB", 6}, {"DATUM", 7},     {"NAZEV_1", 8},  {"NAZEV1", 8},   {"NAZEV_2", 9},   {"NAZEV2", 9},
    {"NAZEV_3", 10}, {"NAZEV3", 10},   {"OBEC", 11},    {"PSC", 12},     {"ICO", 13},      {"DIC", 14},
    {"RR", 15},      {"MM", 16},       {"DATUMOD", 17}, {"ODP_UCET", 18}, {"ODPUCET", 18}, {"ODP_UZAV", 19},
    {"ODPUZAV", 19}, {"TELEFON", 20},  {"OBDS", 21},    {"OBDM", 22},    {"OBD1", 23},     {"OBD2", 24},
    {"OBD3", 25},    {"OBD4", 26},     {"OBD5", 27},    {"OBD6", 28},    {"OBD7", 29},     {"OBD8", 30},
    {"OBD9", 31},    {"OBDA", 32},     {"OBDB", 33},    {"OBDC", 34},    {"OBDD", 35},     {"OBDE", 36},
    {"OBDF", 37},    {"KLC", 38},      {"KLC_TXT", 39}, {"KLCTXT", 39},  {"OKEC", 40},     {"DATSEST", 41},
    {"ULOZ", 42},    {"ULOZQ", 43},    {"ZPET", 44},    {"BTISK", 45},
};

TStatementBodyState gBody;

}  // namespace

int KeywordNumber(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const TKeyword& k : kKeywords)
    if (k.name == upper) return k.number;
  // A word not in the table is no error yet: the parser then tries it as a cell address such as
  // A5.
  return kCellFieldKeyword;
}

TStatementBodyState& StatementBody() { return gBody; }
void ResetStatementBody() { gBody = TStatementBodyState(); }

// Each @ is replaced by a blank of the same width, so the positions stay valid and the search
// moves on. The result tells whether a row rule or @EXP was met; after an error it is whatever had
// been reached by then.
bool ParseStatementBodyLine(std::string& line, int bodyLine) {
  TStatementState& s = StatementState();
  bool marked = false, cellSeen = false, rowKeyword = false, counted = false, done = false;
  auto lineError = [&](std::string_view message, std::string_view value, int position, int length) {
    NoteFirstErrorPosition(position);
    ReportLineError(message, value, position, length);
  };
  // The current cell may come from an earlier line, so a row rule can stand on a line below its
  // cell.
  auto needCell = [&](int position) {
    if (gBody.currentRow > 0 && gBody.currentColumn > 0) return true;
    lineError("Chybí definice buňky. Například: @A, @B ..."_kam, line, position, 0);
    return false;
  };
  size_t at;
  // The rest of a line after @RADEK or @UCET is the row's definition.
  while (!done && (at = line.find('@')) != std::string::npos) {
    line[at] = ' ';
    size_t end = at + 1;
    // The first character after the @ is taken whatever it is, which lets '&' begin a word; after
    // it only letters, digits and '_' count.
    if (end < line.size()) ++end;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    std::string word = line.substr(at + 1, end - at - 1);
    int position = static_cast<int>(at) + 1;
    if (!word.empty() && word[0] == '&') {
      // Form variables are fields of the definition variables; the word
      // stays in the picture behind the field.
      gBody.fields.push_back({kCellFieldKeyword + 1, bodyLine, position, 0, 0, word});
      continue;
    }
    int number = KeywordNumber(word);
    std::string rest = TrimText(std::string_view(line).substr(end));
    // The pointer is null until a cell has been met, so the cases that write through it call
    // needCell first.
    TStatementRow* row = gBody.currentRow > 0 ? &s.rows[gBody.currentRow - 1] : nullptr;
    switch (number) {
      case 0: case 1: break;
      case 2:
        if (!needCell(position)) return marked;
        if (!CheckRowList(rest, static_cast<int>(end))) return marked;
        row->kind = 2;
        row->definition = rest;
        rowKeyword = marked = true;
        // The rest of the line now belongs to the row, so an @ inside it is not read as a new
        // word.
        done = true;
        break;
      case 3:
        if (!needCell(position)) return marked;
        if (!CheckAccountText(rest, true, s.columnCount)) return marked;
        if (s.accountFilterGiven && !CheckAccountsInFilter(s.accountFilter, rest)) return marked;
        row->kind = 1;
        row->definition = rest;
        rowKeyword = marked = true;
        done = true;
        break;
      case 4:
        if (!needCell(position)) return marked;
        // Unlike @RADEK and @UCET this takes no definition, so the words after it on the line are
        // still read.
        row->kind = 3;
        rowKeyword = marked = true;
        break;
      case 5: marked = true; break;
      case kCellFieldKeyword: {
        char letter = word.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        if (letter < 'A' || letter > 'O') {
          lineError("Neznámý idetinfikátor"_kam, word, position, static_cast<int>(word.size()));
          return marked;
        }
        int column = 0, cellRow = 0;
        std::string address = word;
        address[0] = letter;
        // A letter alone takes the next row: with the counter at 4, "@B" becomes B5. A following
        // "@C" on the same line gives C5, because the counter has by then moved to 5.
        if (address.size() == 1) address += std::to_string(gBody.rowCounter + (counted ? 0 : 1));
        if (!CheckCellAddress(address, column, cellRow, true, true, position)) return marked;
        // The counter goes up once per line with a cell, also for a full address: "@A7" adds one
        // and does not set it to 7.
        if (!counted) {
          ++gBody.rowCounter;
          counted = true;
        }
        gBody.currentColumn = column;
        gBody.currentRow = cellRow;
        if (column > s.columnCount || !s.columns[column - 1].defined) {
          lineError("Sloupec není v záhlaví formuláře definován."_kam, word, position, static_cast<int>(word.size()));
          return marked;
        }
        if (cellRow > gBody.highestRow) gBody.highestRow = cellRow;
        if (cellRow > s.rowCount) s.rowCount = cellRow;
        cellSeen = true;
        gBody.fields.push_back({number, bodyLine, position, cellRow, column, word});
        break;
      }
      default:
        gBody.fields.push_back({number, bodyLine, position, 0, 0, word});
        break;
    }
  }
  // Clears what the loop left behind, which is any @ inside the definition of a row.
  for (char& c : line)
    if (c == '@') c = ' ';
  // A line with a cell must also have @UCET, @RADEK or @TAB; @EXP alone does not count.
  if (cellSeen && !rowKeyword) {
    NoteFirstErrorPosition(80);
    ReportLineError("Chybí definice parametrů. Například : @Ucet , @Radek, @Tab ..."_kam, line, 0, 0);
  }
  return marked;
}

THook<void(bool allKeys)> StatementFillHook{[](bool) {}};
THook<void()> StatementRecomputeHook{[] {}};

// An empty cell shows what it inherits from its row. With row kind 1, definition "311" and no
// column formula the text is "Účty 311". The brackets stay empty if the column has no slot.
std::string StatementCellStatus(int row, int column) {
  const TStatementState& s = StatementState();
  const TStatementRow& r = s.rows[row - 1];
  std::string text = TrimText(s.cells[row - 1][column - 1].text);
  if (text.empty() && r.kind == 1) {
    text = std::string("Účty "_kam) + r.definition;
    if (!s.columns[column - 1].formula.empty()) text += "; " + s.columns[column - 1].formula;
  } else if (text.empty() && r.kind == 2) {
    text = std::string("Řádky "_kam) + r.definition;
  }
  int slot = s.columns[column - 1].slot;
  return CellName(row, column) + "=" + text + " [" + (slot > 0 ? s.slotPeriod[slot] : std::string()) + "]";
}

void StatementPostEdit(bool changed, bool keyField) {
  if (!changed) return;
  const TStatementState& s = StatementState();
  bool composite = s.ledgerLevel == 3 || (s.ledgerLevel >= 8 && s.ledgerLevel <= 13);
  // The key is remembered before filling, so the same key does not fill twice. For the composite
  // levels, 3 and 8 to 13, it is remembered but nothing is filled. Filling comes before
  // recomputing, so the results are worked out from the new data.
  if (keyField && gBody.keyMode && gBody.currentKey != gBody.lastFilledKey) {
    gBody.lastFilledKey = gBody.currentKey;
    if (!composite) StatementFillHook(false);
  }
  StatementRecomputeHook();
  if (StatementProtocol().errorFlag) FinishStatementProtocol(true);
  gBody.modified = true;
}

int StatementCellClass(int row, int column) {
  const TStatementState& s = StatementState();
  const TStatementColumn& c = s.columns[column - 1];
  const TStatementRow& r = s.rows[row - 1];
  const TStatementCell& cell = s.cells[row - 1][column - 1];
  // This test comes first, so a cell of kind 1 gives 1 even in a column of type 3. Without it, a
  // row of kind 1 in a column of type 3 gives 2.
  if (((c.type == 1 || c.type == 2) && r.kind == 1) || cell.kind == 1) return 1;
  if (c.type == 3 || r.kind == 2 || cell.kind == 2) return 2;
  return 0;
}


}  // namespace orb::print
