/*
 * Turns the "@" words of a form's body into entry fields, row kinds and row definitions, and later
 * serves the entry screen those fields make up. ParseStatementBodyLine takes one line at a time;
 * the current cell and the row counter live on in gBody between lines, so ResetStatementBody has
 * to run before the first line of a body. Columns, period slots and cell definitions are looked up
 * in the statement state and must be complete by then. After an edit, StatementPostEdit drives the
 * fill, the recomputation and the protocol, while DescribeStatementKey puts names to the key in
 * gBody.
 */
#include "print/core/statement_fields.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/kamenicky.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_form.h"
#include "print/core/statement_methods.h"
#include "print/core/variables_definition.h"
#include "common/number_text.h"

namespace orb::print {

using common::TrimText;

namespace {

// Several spellings may share one number, so the number, not the name, identifies a keyword after
// the lookup.
struct TKeyword {
  std::string_view name;
  int number;
};

// The numbers are used in arithmetic and cannot be changed alone: 23..37 less 22 give the period
// slots 1..15, 21 and 22 less 20 give slots 1 and 2, and 42..45 become the tags 1000..1003. 46 and
// 47 must stay free, as they mark cell fields and form variables.
constexpr TKeyword kKeywords[] = {
    {"ZACATEK", 0},  {"KONEC", 1},    {"RADEK", 2},    {"UCET", 3},      {"TAB", 4},      {"EXP", 5},
    {"KONTRTAB", 6}, {"DATUM", 7},    {"NAZEV_1", 8},  {"NAZEV1", 8},    {"NAZEV_2", 9},  {"NAZEV2", 9},
    {"NAZEV_3", 10}, {"NAZEV3", 10},  {"OBEC", 11},    {"PSC", 12},      {"ICO", 13},     {"DIC", 14},
    {"RR", 15},      {"MM", 16},      {"DATUMOD", 17}, {"ODP_UCET", 18}, {"ODPUCET", 18}, {"ODP_UZAV", 19},
    {"ODPUZAV", 19}, {"TELEFON", 20}, {"OBDS", 21},    {"OBDM", 22},     {"OBD1", 23},    {"OBD2", 24},
    {"OBD3", 25},    {"OBD4", 26},    {"OBD5", 27},    {"OBD6", 28},     {"OBD7", 29},    {"OBD8", 30},
    {"OBD9", 31},    {"OBDA", 32},    {"OBDB", 33},    {"OBDC", 34},     {"OBDD", 35},    {"OBDE", 36},
    {"OBDF", 37},    {"KLC", 38},     {"KLC_TXT", 39}, {"KLCTXT", 39},   {"OKEC", 40},    {"DATSEST", 41},
    {"ULOZ", 42},    {"ULOZQ", 43},   {"ZPET", 44},    {"BTISK", 45},
};

// Shared by the line parser and the entry screen's routines, so there is one body at a time.
TStatementBodyState gBody;

// The width of a keyword's text field.
int KeywordFieldWidth(int number) {
  // Called for the keywords without a case of their own in TBodyLineReader::Keyword; 6, 21, 22, 38
  // and 39 get their widths there. 0 means that the keyword gives no width.
  switch (number) {
    case 8:
    case 9:
    case 10: return 30;
    case 11: return 20;
    case 12: return 5;
    case 13: return 8;
    case 15:
    case 16: return 2;
    case 18:
    case 19: return 24;
    case 20: return 14;
    case 40: return 6;
    default: return (number >= 21 && number <= 37) ? 5 : 0;
  }
}

}  // namespace

// The whole word has to match: "ucet" gives 3, but "UCET1" falls through to 46 and is then tried
// as a cell address.
int KeywordNumber(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const TKeyword& k : kKeywords)
    if (k.name == upper) return k.number;
  return kCellFieldKeyword;
}

TStatementBodyState& StatementBody() { return gBody; }
// The current key, the last filled key and the modified mark go together with the fields, so the
// next key entered counts as not yet filled.
void ResetStatementBody() { gBody = TStatementBodyState(); }

namespace {

// One line of a statement's body being read: its tags taken one by one into
// the body's fields and the rows' definitions. Each routine that takes a tag
// is false when the line ends there (a fault reported).
struct TBodyLineReader {
  // The caller's own string: tags are blanked in it while reading, and what remains is the picture
  // of the line.
  std::string& line;
  const int bodyLine;
  TStatementState& s = StatementState();
  // marked is the answer for the line; cellSeen and rowKeyword are compared at its end; counted
  // lets the row counter rise once per line; done stops the reading after @RADEK or @UCET.
  bool marked = false, cellSeen = false, rowKeyword = false, counted = false, done = false;

  void LineError(std::string_view message, std::string_view value, int position, int length) {
    NoteFirstErrorPosition(position);
    ReportLineError(message, value, position, length);
  }
  // Must precede any use of the row pointer in Keyword, which is null until a cell tag has set the
  // current row. The current cell outlives its line, so a row keyword may refer to a cell placed
  // on an earlier one.
  bool NeedCell(int position) {
    if (gBody.currentRow > 0 && gBody.currentColumn > 0) return true;
    LineError("Chybí definice buňky. Například: @A, @B ..."_kam, line, position, 0);
    return false;
  }
  // The reference returned points into the vector and holds until the next Add, which may move the
  // fields.
  TStatementField& Add(int number, const std::string& word, int position, int width) {
    TStatementField f;
    f.keyword = number;
    f.bodyLine = bodyLine;
    f.position = position;
    f.word = word;
    f.width = width;
    gBody.fields.push_back(std::move(f));
    return gBody.fields.back();
  }
  bool FormVariable(const std::string& word, int position);
  bool Keyword(int number, const std::string& word, int position, size_t end);
  bool SumRow(TStatementRow* row, const std::string& rest, size_t end, int position);
  bool AccountRow(TStatementRow* row, std::string& rest, size_t end, int position);
  bool CellField(int number, const std::string& word, int position);
};

// A form variable's tag ("@&name"), taken while the line has room for one.
bool TBodyLineReader::FormVariable(const std::string& word, int position) {
  // Counts over the fields of the whole body, not of this line. A variable beyond the limit gets
  // no field and no message.
  const int formVariables =
      static_cast<int>(std::count_if(gBody.fields.begin(), gBody.fields.end(),
                                     [](const TStatementField& f) { return f.keyword == kCellFieldKeyword + 1; }));
  if (formVariables < kMaxFormVariables) {
    // Form variables are fields of the definition variables; the word
    // stays in the picture behind the field. An unknown one ends the
    // line.
    std::string name = word;
    // The name is checked without its "&", while the field keeps the word as written.
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    if (!CheckFormVariable(name, position)) return false;
    Add(kCellFieldKeyword + 1, word, position, 0);
  }
  return true;
}

// A keyword's tag (number), end just after the word: a row's kind and
// definition, a cell, or a field of the keyword.
bool TBodyLineReader::Keyword(int number, const std::string& word, int position, size_t end) {
  // Taken from the line before later tags are blanked, so a definition keeps the text exactly as
  // it stands behind the keyword.
  std::string rest = TrimText(std::string_view(line).substr(end));
  TStatementRow* row = gBody.currentRow > 0 ? &s.rows[gBody.currentRow - 1] : nullptr;
  switch (number) {
    case 0:
    case 1: break;
    case 2: return SumRow(row, rest, end, position);
    case 3: return AccountRow(row, rest, end, position);
    case 4:
      if (!NeedCell(position)) return false;
      row->kind = 3;
      rowKeyword = marked = true;
      break;
    // Marks the line but gives the row no kind, so rowKeyword stays unset.
    case 5: marked = true; break;
    case 6:
      gBody.controlLine = bodyLine;
      Add(number, word, position, 20).readOnly = true;
      break;
    case 14: break;
    case 21:
    case 22: {
      // The first field for the slot accepts input and further ones are read-only: placed is still
      // false when the first is added and true from then on.
      bool& placed = number == 21 ? gBody.slotOneField : gBody.slotTwoField;
      Add(number, word, position, 5).readOnly = placed;
      placed = true;
      // The answer is not used: a slot without a period is reported, but the field stays and the
      // line is read on.
      CheckPeriodSlot(number - 20, position);
      break;
    }
    case 38: {
      gBody.keyMode = true;
      TStatementField& f = Add(number, word, position, LevelKeyLength(s.ledgerLevel));
      // The composite levels, whose key is put together from several codes. The same test stands
      // in StatementPostEdit and DescribeStatementKey, and the three must agree.
      f.readOnly = s.ledgerLevel == 3 || (s.ledgerLevel >= 8 && s.ledgerLevel <= 13);
      f.tag = 2000;
      break;
    }
    case 39: Add(number, word, position, s.keyTextWidth).readOnly = !s.editComputed; break;
    case kCellFieldKeyword: return CellField(number, word, position);
    default: {
      // Numbers 8..13 are shown but skipped by the cursor. For the rest the number is turned into
      // a tag or a slot: 44 gets tag 1002, and 32 (OBDA) checks slot 10.
      TStatementField& f = Add(number, word, position, KeywordFieldWidth(number));
      f.protectedField = number >= 8 && number <= 13;
      if (number >= 42 && number <= 45) f.tag = static_cast<uint16_t>(1000 + number - 42);
      if (number >= 23 && number <= 37) CheckPeriodSlot(number - 22, position);
      break;
    }
  }
  return true;
}

// @RADEK: the current cell's row sums the rows the rest of the line lists.
bool TBodyLineReader::SumRow(TStatementRow* row, const std::string& rest, size_t end, int position) {
  if (!NeedCell(position)) return false;
  // Checked before the row is touched, so a faulty list leaves its kind and definition as they
  // were. end is passed as the offset of the list in the line, for the error marker.
  if (!CheckRowList(rest, static_cast<int>(end))) return false;
  // The loop below finds the fields placed so far, so the cell tags of a sum row have to stand
  // before @RADEK.
  row->kind = 2;
  row->definition = rest;
  // The cells of a sum row are computed: read-only unless @EDIT.
  if (!s.editComputed)
    for (TStatementField& f : gBody.fields)
      if (f.keyword == kCellFieldKeyword && f.row == gBody.currentRow) f.readOnly = true;
  rowKeyword = marked = true;
  done = true;
  return true;
}

// @UCET: the current cell's row takes the accounts the rest of the line
// lists, with the cells' variables written there.
bool TBodyLineReader::AccountRow(TStatementRow* row, std::string& rest, size_t end, int position) {
  if (!NeedCell(position)) return false;
  // The cells' variable names come from the text as written.
  std::vector<std::pair<int, std::string>> cellVariables;
  // Gathered before the replacement below, which would take the "&" names out of the text. A
  // column part that starts with "&" gives up to 15 characters behind it as the name.
  for (int k = 1; k <= std::min(s.columnCount, kStatementColumns); ++k) {
    std::string part = ColumnPart(rest, k);
    if (!part.empty() && part[0] == '&') cellVariables.emplace_back(k, TrimText(part.substr(1, 15)));
  }
  // With @NAHRADA_PROMENNYCH the row's "&" variables are replaced
  // once, here, in the definition itself; otherwise at every fill.
  if (s.replaceVariables && !SubstituteDefinitionVariables(rest, 0, 0, static_cast<int>(line.find(rest, end)), true))
    return false;
  // Runs on the text after any replacement, so the accounts brought in by variables are checked
  // too. Nothing is stored until both checks have passed.
  if (!CheckAccountText(rest, true, s.columnCount)) return false;
  if (s.accountFilterGiven && !CheckAccountsInFilter(s.accountFilter, rest)) return false;
  row->kind = 1;
  row->definition = rest;
  for (auto& [k, name] : cellVariables)
    s.cellVariables[static_cast<size_t>(gBody.currentRow - 1)][static_cast<size_t>(k - 1)] = std::move(name);
  rowKeyword = marked = true;
  done = true;
  return true;
}

// A cell's tag ("@A" or "@A12", the row counted on when it is left out):
// the cell becomes the current one and a field of the body.
bool TBodyLineReader::CellField(int number, const std::string& word, int position) {
  // Lands here for a word that is no keyword. An empty word, from an "@" at the end of the line,
  // gives letter 0 and is reported like an unknown one.
  char letter = word.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  if (letter < 'A' || letter > 'O') {
    LineError("Neznámý idetinfikátor"_kam, word, position, static_cast<int>(word.size()));
    return false;
  }
  int column = 0, cellRow = 0;
  std::string address = word;
  address[0] = letter;
  // With the counter at 3, the first "@A" of a line takes row 4 and raises the counter; a
  // following "@B" finds counted set and takes row 4 as well.
  if (address.size() == 1) address += std::to_string(gBody.rowCounter + (counted ? 0 : 1));
  if (!CheckCellAddress(address, column, cellRow, true, true, position)) return false;
  // A tag with its own row counts too: "@A12" with the counter at 3 makes it 4, not 12.
  if (!counted) {
    ++gBody.rowCounter;
    counted = true;
  }
  gBody.currentColumn = column;
  gBody.currentRow = cellRow;
  // The column count is tested first; a column within it may still be undefined when its header
  // line had too few parts.
  if (column > s.columnCount || !s.columns[column - 1].defined) {
    LineError("Sloupec není v záhlaví formuláře definován."_kam, word, position, static_cast<int>(word.size()));
    return false;
  }
  if (cellRow > gBody.highestRow) gBody.highestRow = cellRow;
  if (cellRow > s.rowCount) s.rowCount = cellRow;
  cellSeen = true;
  TStatementField& f = Add(number, word, position, 0);
  f.row = cellRow;
  f.column = column;
  // Without @EDIT, a field in a type 3 column is skipped by the cursor and a cell with a formula
  // refuses changes. Both facts come from the header, so it has to be read before the body.
  if (!s.editComputed) {
    f.protectedField = s.columns[column - 1].type == 3;
    f.readOnly = s.cells[cellRow - 1][column - 1].kind == 2;
  }
  return true;
}

}  // namespace

// Takes the first "@" left in the line each time round. A fault ends the reading of the line, and
// the answer is then the mark reached so far, so a line whose row already has its kind still
// counts as marked.
bool ParseStatementBodyLine(std::string& line, int bodyLine) {
  TBodyLineReader r{line, bodyLine};
  size_t at;
  // The rest of a line after @RADEK or @UCET is the row's definition.
  while (!r.done && (at = line.find('@')) != std::string::npos) {
    // Blanking the "@" is what moves the loop on, since the next search starts from the beginning
    // of the line again.
    line[at] = ' ';
    size_t end = at + 1;
    // The first character behind "@" is taken whatever it is, which lets "&" into the word; after
    // it only letters, digits and "_" continue the word.
    if (end < line.size()) ++end;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    std::string word = line.substr(at + 1, end - at - 1);
    int position = static_cast<int>(at) + 1;
    if (!word.empty() && word[0] == '&') {
      if (!r.FormVariable(word, position)) return r.marked;
      continue;
    }
    if (!r.Keyword(KeywordNumber(word), word, position, end)) return r.marked;
  }
  // Reached with "@" characters left over when a definition ended the loop; they must not show in
  // the picture.
  for (char& c : line)
    if (c == '@') c = ' ';
  // Cells were placed, but nothing on this line says what their row holds. The fields stay in the
  // body; the report alone makes the form fail.
  if (r.cellSeen && !r.rowKeyword) {
    NoteFirstErrorPosition(80);
    ReportLineError("Chybí definice parametrů. Například : @Ucet , @Radek, @Tab ..."_kam, line, 0, 0);
  }
  return r.marked;
}

// The cell's own text goes before the row's definition. For an account row the column's formula is
// added after "; ". Slot 0 gives empty brackets. Row and column are 1-based and are not checked
// here.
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
  // For a composite level the key is still recorded as filled, but the ledger fill is left out.
  bool composite = s.ledgerLevel == 3 || (s.ledgerLevel >= 8 && s.ledgerLevel <= 13);
  if (keyField && gBody.keyMode && gBody.currentKey != gBody.lastFilledKey) {
    gBody.lastFilledKey = gBody.currentKey;
    if (!composite) FillStatement(false);
  }
  // Comes after the fill, so that the computed cells work with the values just read, and runs for
  // a change in any field, not just the key.
  RecomputeStatement();
  if (StatementProtocol().errorFlag) FinishStatementProtocol(true);
  gBody.modified = true;
}

// The ledger test comes first and wins: a cell with its own account text is class 1 even in a type
// 3 column or on a sum row. An account row crossing a type 1 or 2 column is filled without any
// definition of the cell itself.
int StatementCellClass(int row, int column) {
  const TStatementState& s = StatementState();
  const TStatementColumn& c = s.columns[column - 1];
  const TStatementRow& r = s.rows[row - 1];
  const TStatementCell& cell = s.cells[row - 1][column - 1];
  if (((c.type == 1 || c.type == 2) && r.kind == 1) || cell.kind == 1) return 1;
  if (c.type == 3 || r.kind == 2 || cell.kind == 2) return 2;
  return 0;
}

// The slot is the index into slotPeriod, so its range is tested first, and a slot outside 1..15 is
// reported like an empty one. CheckStatementForm fills the periods before it reads the body.
bool CheckPeriodSlot(int slot, int position) {
  if (slot >= 1 && slot <= 15 && !StatementState().slotPeriod[static_cast<size_t>(slot)].empty()) return true;
  NoteFirstErrorPosition(position);
  ReportLineError(std::string("Období není definováno, proměnná : "_kam) + std::to_string(slot),
                  StatementProtocol().lineText, position, 0);
  return false;
}

// With the default answer each part of a key is nameless, so the key text comes out empty and the
// coefficient 0.
THook<TStatementKeyName(int list, std::string_view code)> StatementKeyNameHook{
    [](int, std::string_view) { return TStatementKeyName(); }, TStandIn{"StatementKeyNameHook", "codelists"}};

// Cuts the key at the fixed positions of the ledger level, asks the hook for each part's name and
// joins the names with ", ".
void DescribeStatementKey() {
  const TStatementState& s = StatementState();
  TStatementComputeState& c = StatementCompute();
  std::string& key = gBody.currentKey;
  // Leaving here keeps the previous text and coefficient: a key of blanks and zeros does not clear
  // them.
  if (!gBody.keyMode || key.find_first_of("123456789") == std::string::npos) return;
  c.keyText.clear();
  c.keyCoefficient = 0;
  int level = s.ledgerLevel;
  bool composite = level == 3 || (level >= 8 && level <= 13);
  // key refers to gBody.currentKey, so the aligned form becomes the key itself, the one
  // StatementPostEdit compares with the last filled. A composite key is left alone, because
  // trimming would move its parts off their positions.
  if (!composite) key = common::RightAlignNumber(TrimText(key), LevelKeyLength(level));
  // The values are the list numbers StatementKeyNameHook takes, so they cannot be renumbered here
  // alone.
  enum { kCentre = 1, kPerformance = 2, kOrder = 3, kMachine = 4, kPlot = 5, kPlant = 6, kUnit = 7 };
  struct TPart {
    int list, from, length;
  };
  std::vector<TPart> parts;
  // from is 1-based and the parts adjoin: at level 9 the key is read as characters 1..5, 6..9 and
  // 10..13.
  switch (level) {
    case 2: parts = {{kCentre, 1, 5}}; break;
    case 3: parts = {{kCentre, 1, 5}, {kPerformance, 6, 4}}; break;
    case 4: parts = {{kPerformance, 1, 4}}; break;
    case 5: parts = {{kOrder, 1, 4}}; break;
    case 6: parts = {{kMachine, 1, 4}}; break;
    case 7: parts = {{kPlot, 1, 5}}; break;
    case 8: parts = {{kCentre, 1, 5}, {kMachine, 6, 4}}; break;
    case 9: parts = {{kCentre, 1, 5}, {kPerformance, 6, 4}, {kMachine, 10, 4}}; break;
    case 10: parts = {{kCentre, 1, 5}, {kOrder, 6, 4}}; break;
    case 11: parts = {{kCentre, 1, 5}, {kPerformance, 6, 4}, {kOrder, 10, 4}}; break;
    case 12: parts = {{kCentre, 1, 5}, {kPlot, 6, 5}}; break;
    case 13: parts = {{kCentre, 1, 5}, {kPlot, 6, 5}, {kPerformance, 11, 4}}; break;
    case 14: parts = {{kPlant, 1, 2}}; break;
    case 15: parts = {{kUnit, 1, 6}}; break;
    case 16: c.keyText = "Skupina středisek"_kam; return;
    default: return;
  }
  std::string text;
  for (const TPart& p : parts) {
    // substr throws when it starts beyond the end, so a short key gives an empty code: with 5
    // characters at level 3, the second part starts at offset 5 and is empty.
    std::string code = static_cast<size_t>(p.from - 1) < key.size()
                           ? key.substr(static_cast<size_t>(p.from - 1), static_cast<size_t>(p.length))
                           : std::string();
    TStatementKeyName n = StatementKeyNameHook(p.list, code);
    // The comma depends on the text so far, so nameless leading parts leave no comma in front.
    if (!text.empty()) text += ", ";
    text += n.name;
    if (p.list == kPerformance) c.keyCoefficient = n.coefficient;
  }
  // 78 is also the largest width @KLC_DELKA allows for the field that shows this text.
  c.keyText = text.substr(0, 78);
}

// Two characters become one, so "^AF2^B" shrinks from 6 to 4. A "^" before another letter is
// stepped over and stays, as does one at the very end.
std::string ExpandHintMarks(std::string_view marked) {
  std::string text(marked);
  for (size_t at = 0; (at = text.find('^', at)) != std::string::npos && at + 1 < text.size();)
    if (text[at + 1] == 'A' || text[at + 1] == 'B') text.replace(at, 2, 1, text[at + 1] == 'A' ? '\x01' : '\x02');
    else ++at;
  return text;
}

std::string StatementEditHints() {
  return ExpandHintMarks(
      "^AF2^B-Ulož ^AF4^B-Definice ^AF5^B-Načti ^AF6^B-Export ^AF7^B-Test ^AF8^B-Nul ^AF9^B-Tisk ^AF10^B-Opravy "
      "^AESC^B-Únik"_kam);
}

// On a screen of 80 x 25, a width of 60 and a height of 15 give columns 11..70 and rows 6..20;
// without a window width the box is columns 1..80 and rows 2..23. windowWidth just switches the
// box on: the width used is formWidth, which a later @SLOUPEC_TISKU can change.
TStatementWindowBox StatementWindowBox(int screenWidth, int screenRows) {
  const TStatementState& s = StatementState();
  TStatementWindowBox b;
  if (s.windowWidth > 0) {
    int width = std::min(s.formWidth > 0 ? s.formWidth : screenWidth, screenWidth);
    int height = std::min(s.windowHeight, screenRows);
    b.left = (screenWidth - width) / 2 + 1;
    b.top = (screenRows - height) / 2 + 1;
    b.right = b.left + width - 1;
    b.bottom = b.top + height - 1;
  } else {
    b = {1, 2, screenWidth, screenRows - 2};
  }
  return b;
}

bool CheckStatementMemory(size_t largestFreeBlock) {
  const TStatementState& s = StatementState();
  // A form 80 wide with 25 body lines needs 80 x 25 x 2 + 8000 = 12000 bytes. The body must have
  // been read before, as its line count enters here.
  size_t needed = static_cast<size_t>(s.formWidth) * s.body.size() * 2 + 8000;
  if (largestFreeBlock >= needed) return true;
  WriteStatementProtocolLine("Chyba ***   : Nedostatek volné paměti RAM. "_kam);
  WriteStatementProtocolLine(std::string("Volné paměť : "_kam) + std::to_string(largestFreeBlock) + "B");
  WriteStatementProtocolLine(std::string("Požadavek   : "_kam) + std::to_string(needed) + "B");
  StatementProtocol().errorFlag = true;
  return false;
}

}  // namespace orb::print
