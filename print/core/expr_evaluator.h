// The expression evaluator behind statement formulas, ledger methods,
// control tables, posting conditions and the calculation table.
//
// An expression is a text of numbers, operators, parentheses, the prefix
// functions NOT, GET, ABS and ROUND and names; it is evaluated by operator
// precedence into one amount and an error code. Two modes:
//   - letter mode (0): a one-letter name stands for the caller's value of
//     that letter (A the first of the 26 values, Z the last);
//   - ledger mode (1): the names are the 21 ledger names (PSRMD ... NULA)
//     computed from the ledger slots of the value table.
//
// Precedence, from weakest: + and - (2); * / > < = and the sign (3); ^ (4);
// the prefix functions (5). Operators of one level apply from left to right,
// the power too (2^3^2 = 64); 1+2>2 = 1 + (2 > 2).
//
// Every value is an amount: each intermediate result is rounded to the
// 6-byte real, as a stored amount is.
//
// A division by zero ends with code 1 and a missing operand (a binary or a
// prefix operator without its values, "5*") with code 10; the result is 0
// whenever the code is not 0.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::print {

using TExpressionValues = std::array<double, 26>;

inline constexpr uint8_t kLetterMode = 0;
inline constexpr uint8_t kLedgerMode = 1;

// Error codes.
inline constexpr uint8_t kExprOk = 0;
inline constexpr uint8_t kExprDivisionByZero = 1;
inline constexpr uint8_t kExprUnknownIdentifier = 2;
inline constexpr uint8_t kExprBadCharacter = 3;
inline constexpr uint8_t kExprMissingRightParenthesis = 4;
inline constexpr uint8_t kExprColumnOutOfRange = 5;
inline constexpr uint8_t kExprRowOutOfRange = 6;
inline constexpr uint8_t kExprTooLong = 7;
inline constexpr uint8_t kExprBadNumber = 8;
inline constexpr uint8_t kExprCellUndefined = 9;
inline constexpr uint8_t kExprSyntax = 10;

// The ledger slots (1-based) of the value table in ledger mode.
enum TLedgerSlot : uint8_t {
  lsPSRMD = 1,
  lsPSRDAL = 2,
  lsPSMD = 3,
  lsPSDAL = 4,
  lsMOMD = 5,
  lsMODAL = 6,
  lsKUSY = 9,
  lsMNOZS = 10,
  lsMOKUSY = 11,
  lsMOMNOZS = 12,
};

// The work record of one evaluation.
struct TExpressionContext {
  uint8_t token = 0;
  std::array<uint8_t, 18> operators{};
  std::array<double, 18> operands{};
  double operand = 0;  // the value of the operand just read
  uint8_t operandCount = 0;
  uint8_t operatorHeight = 0;
  int position = 0;  // 1-based index of the current character
  std::string text;  // the expression followed by the end mark 0xFE
  bool ok = false;
  bool expectingOperand = false;
  char current = 0;  // the current character in upper case (ASCII)
  TExpressionValues values{};
  uint8_t mode = kLetterMode;
  uint8_t errorCode = 0;
};

// The position at which the last evaluation stopped with an error (0 when it
// did not); the statement checker marks the character there.
uint8_t& ExpressionErrorPosition();

// The account of ledger mode: its text (at most 6 characters) and the side
// the caller gives (1 asset, 2 liability, other values none). ZUST and RZUST
// read them; set them before every evaluation in ledger mode. The account's
// side by its kinds in the chart of accounts (codelists::AccountSide) goes
// before the side given.
void SetExpressionCell(std::string_view account, uint8_t side);

// Called by ZUST and RZUST when the side of the account cannot be told.
// Default: ReportAccountSideError.
extern THook<void(std::string_view account)> AccountSideErrorHook;
// The warning "Pro účet [account] (aktivní i pasívní) chyba v definici
// výkazu !".
void ReportAccountSideError(std::string_view account);

// Evaluates a text of at most 254 characters (longer ones are cut) with the
// value table and the mode; answers the error code, result 0 unless it is 0.
uint8_t EvaluateExpression(std::string_view text, const TExpressionValues& values, uint8_t mode, double& result);
// An all-zero table, letter mode.
uint8_t EvaluateExpressionPlain(std::string_view text, double& result);
// Letter mode with the caller's table.
uint8_t EvaluateExpressionWith(std::string_view text, const TExpressionValues& values, double& result);

// The message of an error code (Kamenický, at most 30 characters).
std::string ExpressionErrorText(uint8_t code);

void ResetExpressionEvaluator();

}  // namespace orb::print
