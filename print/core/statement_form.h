// Statement form files: the title, the marker line, the header of column
// definitions, directives, DBF field lines and cell definitions, then the
// body between @ZACATEK and @KONEC. CheckStatementForm reads a form from
// the forms folder into the statement state and reports every error into
// the statement error protocol.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_methods.h"

namespace orb::print {

inline constexpr int kStatementColumns = 15;
inline constexpr int kStatementRows = 250;
inline constexpr int kMaxFormulaCells = 1000;
inline constexpr int kMaxFormLineLength = 250;
inline constexpr int kMaxStatementFormLines = 2000;
inline constexpr int kMaxBodyLines = 255;

struct TStatementColumn {
  bool defined = false;
  uint8_t type = 0;  // 0 R plain, 1 V ledger, 2 P plan, 3 S computed per row
  std::string picture;
  std::string formula;
  int slot = 0;        // 1..15, 0 none
  std::string period;  // "MM-RR"
  int monthOffset = 0;
  int line = 0;
};

struct TStatementRow {
  uint8_t kind = 0;  // 0 typed, 1 account row, 2 sum row, 3 table row
  std::string definition;
  bool changed = false;
};

struct TStatementCell {
  uint8_t kind = 0;  // 0 none, 1 account cell, 2 formula cell
  std::string text;
  bool changed = false;  // the definition was edited in the window
};

struct TControlEntry {
  uint8_t tag = 0;  // 1 @KONTROLA, 2 @UROVEN_CHYBA, 3 @CHYBA, 4 @UROVEN_POZOR, 5 @UPOZORNENI
  std::string value;
};

struct TDbfFieldLine {
  std::string name;
  char type = 0;
  int width = 0;
  int decimals = 0;
  int start = 0;
};

struct TStatementState {
  uint8_t kind = kNoStatementKind;
  std::string fileName;  // upper case, as in the forms folder
  std::string title;
  std::array<TStatementColumn, kStatementColumns> columns{};
  std::array<TStatementRow, kStatementRows> rows{};
  std::array<std::array<TStatementCell, kStatementColumns>, kStatementRows> cells{};  // [row-1][column-1]
  // The form variable of each cell of an account row whose "#" part
  // begins with "&" (at most 15 characters).
  std::array<std::array<std::string, kStatementColumns>, kStatementRows> cellVariables{};
  std::vector<std::pair<int, int>> formulaCells;  // row, column in definition order
  std::vector<int> sumRowOrder;
  std::vector<TDbfFieldLine> dbfFields;
  std::string exportTarget;
  std::vector<TControlEntry> controls;
  std::string controlTitle;
  double errorLevel = 1;
  double warningLevel = 0.01;
  // Directives.
  bool noPaging = false;
  std::string headFile, sumFile, footFile, methodsFile, definUsr, definFrm;
  bool rounding = true;
  double roundingUnit = 1;
  uint8_t roundingMode = 1;  // 0 up, 1 half up, 2 down
  bool editComputed = false;
  bool replaceVariables = false;
  std::string accountFilter;
  bool accountFilterGiven = false;
  std::string keyFilter;
  int ledgerLevel = 1;
  int keyTextWidth = 10;
  uint8_t protocolLevel = 0;
  std::string okText;
  bool wholeYear = false;
  int windowHeight = 0;
  int windowWidth = 0;
  int formWidth = 0;
  int minColumns = 0, minRows = 0;
  bool definitionsEditable = true;
  // Counts.
  int columnCount = 0;
  int rowCount = 0;
  // Period slots 1..15 (0 unused): period and source kind.
  std::array<std::string, 16> slotPeriod{};
  std::array<uint8_t, 16> slotSource{};
  // Sections (lines of the current file).
  int definitionFirst = 0, definitionLast = 0, printFirst = 0, printLast = 0;
  // The body as read (each line cut or padded to form width + 1, its last
  // character 254 for a marked line) and its marked lines.
  std::vector<std::string> body;
  int headerEnd = 0, footerStart = 0;
  TMethodTable methods{};
};
TStatementState& StatementState();
// Frees every text and sets the defaults.
void ResetStatementState(uint8_t kind);

// The current period "MM-RR" a statement is filled for: the naming
// state's period.
std::string StatementPeriod();

// Reads and checks the form of the name (found in the forms folder without
// regard to case) into StatementState(); true when no error was reported.
bool CheckStatementForm(std::string_view name);

// One header directive line (the protocol's current line set): applies it
// to the state or reports its error.
void ApplyStatementDirective(std::string_view line);
// One column definition line (the column number is the count + 1).
void ApplyColumnLine(std::string_view line);
// One "~" cell definition line.
void ApplyCellDefinition(std::string_view line);

}  // namespace orb::print
