/*
 * Evaluates a text in one pass by operator precedence, without building a tree. ParseExpression
 * asks EvaluateFactor for a token, compares it with the top of the operator stack and lets Apply
 * work off stacked operators on the operand stack until the new token binds tighter and can be
 * pushed. The first failure ends the pass through Fail, which leaves the code in the context and
 * the position in g_state. That shared state also carries the account and side from
 * SetExpressionCell to BySide.
 */
#include "print/core/expr_evaluator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "records/codelists/account_kinds.h"

namespace orb::print {
namespace {

constexpr char kEndMark = char(0xFE);

// The values index both precedence tables, and Apply takes tkNot to tkRound as one range of prefix
// functions, so a new token must respect this order and extend both tables.
enum : uint8_t {
  tkStart = 0,
  tkEnd = 1,
  tkOperand = 2,
  tkAdd = 3,
  tkSubtract = 4,
  tkMultiply = 5,
  tkDivide = 6,
  tkSign = 7,
  tkPower = 8,
  tkGreater = 9,
  tkLess = 10,
  tkEqual = 11,
  tkNot = 12,
  tkGet = 13,
  tkAbs = 14,
  tkRound = 15,
  tkOpen = 16,
  tkClose = 17,
};
// A token is pushed when its input precedence is above the stack precedence of the top; otherwise
// the top is worked off first. In 2+3*4 the * (3) goes over the + (2), giving 14; in 8/4/2 the
// second / (3) is not above the first, giving 1.
constexpr uint8_t kInputPrecedence[18] = {0, 0, 6, 2, 2, 3, 3, 3, 4, 3, 3, 3, 5, 5, 5, 5, 9, 1};
// Only the parentheses differ from the input table. "(" enters at 9 over anything but then weighs
// 1, so what follows stacks on it until ")", also 1, meets it.
constexpr uint8_t kStackPrecedence[18] = {0, 0, 6, 2, 2, 3, 3, 3, 4, 3, 3, 3, 5, 5, 5, 5, 1, 0};

// Equals the size of the operators and operands arrays in TExpressionContext; raised alone, it
// would let pushes write past them.
constexpr size_t kMaxStack = 18;
constexpr size_t kMaxNumberDigits = 20;
// The longest known name has 7 letters, so a word cut to ten cannot turn into a valid one.
constexpr size_t kMaxWord = 10;

// After these characters the next one must not be an operator character.
constexpr std::string_view kNoOperatorAfter = "\x01\x02)*+-/<=>^|~";

// EvaluateExpression clears only errorPosition; account and side stay until the next
// SetExpressionCell or reset.
struct TEvaluatorState {
  uint8_t errorPosition = 0;
  std::string account;
  uint8_t side = 0;
};
TEvaluatorState g_state;

// The one evaluation that runs.
TExpressionContext* g_context = nullptr;

double Amount(double v) { return TReal48(v).ToDouble(); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

char CharAt(const TExpressionContext& c, int position) {
  if (position < 1 || size_t(position) > c.text.size()) return kEndMark;
  return AsciiUpper(c.text[size_t(position) - 1]);
}

// The position stops one past the text, where CharAt keeps answering the end mark.
void ReadChar(TExpressionContext& c) {
  if (size_t(c.position) <= c.text.size()) ++c.position;
  c.current = CharAt(c, c.position);
}

// Callers have to return at once, because the next EvaluateFactor sets ok back to true. The
// position is clamped to fit its one byte.
void Fail(TExpressionContext& c, uint8_t code, int position) {
  c.ok = false;
  c.errorCode = code;
  g_state.errorPosition = uint8_t(position < 0 ? 0 : (position > 255 ? 255 : position));
}

double Slot(const TExpressionContext& c, int slot) { return c.values[size_t(slot) - 1]; }

// The value of a side decision: debit minus credit for an asset account,
// credit minus debit for a liability account.
double BySide(double debit, double credit) {
  uint8_t side = codelists::AccountSide(g_state.account);
  if (side != 1 && side != 2) side = g_state.side;
  if (side == 1) return Amount(debit - credit);
  if (side == 2) return Amount(credit - debit);
  // The expression goes on with 0 and no error code; only the hook reports the undecided side.
  AccountSideErrorHook(g_state.account);
  return 0;
}

// The 21 names of ledger mode; false for another word.
bool LedgerNameValue(const TExpressionContext& c, std::string_view word, double& value) {
  // The order matters: the place of a name is its number in the switch below and, for 1-6 and
  // 9-12, also its ledger slot.
  static constexpr std::string_view kNames[21] = {
      "PSRMD",   "PSRDAL", "PSMD",  "PSDAL",   "MOMD",    "MODAL",   "COMD",    "CODAL", "KUSY",  "MNOZS", "MOKUSY",
      "MOMNOZS", "ZUMD",   "ZUDAL", "ZUMDDAL", "ZUDALMD", "BRMDDAL", "BRDALMD", "ZUST",  "RZUST", "NULA"};
  int number = 0;
  for (int i = 0; i < 21; ++i)
    if (kNames[i] == word) number = i + 1;
  if (number == 0) return false;
  // With PSRMD 100, PSMD 50, MOMD 30 and PSRDAL 20, PSDAL 10, MODAL 40: COMD is 80, CODAL 50, ZUMD
  // 180, ZUDAL 70, ZUMDDAL 110 and BRMDDAL 30.
  const double comd = Amount(Slot(c, lsPSMD) + Slot(c, lsMOMD));
  const double codal = Amount(Slot(c, lsPSDAL) + Slot(c, lsMODAL));
  const double zumd = Amount(Amount(Slot(c, lsPSRMD) + Slot(c, lsPSMD)) + Slot(c, lsMOMD));
  const double zudal = Amount(Amount(Slot(c, lsPSRDAL) + Slot(c, lsPSDAL)) + Slot(c, lsMODAL));
  switch (number) {
    case 7: value = comd; break;
    case 8: value = codal; break;
    case 13: value = zumd; break;
    case 14: value = zudal; break;
    case 15: value = Amount(zumd - zudal); break;
    case 16: value = Amount(zudal - zumd); break;
    case 17: value = Amount(comd - codal); break;
    case 18: value = Amount(codal - comd); break;
    case 19: value = BySide(zumd, zudal); break;
    case 20: value = BySide(Slot(c, lsPSRMD), Slot(c, lsPSRDAL)); break;
    case 21: value = 0; break;
    default: value = Slot(c, number); break;  // 1-6 and 9-12: the slot itself
  }
  return true;
}

// A single-character operator token; an operator character must not follow.
void OperatorToken(TExpressionContext& c, uint8_t token) {
  c.token = token;
  // Only the directly adjoining character is tested: "2*~3" fails at position 3, while "2* ~3"
  // reads on. The end mark is not in the set, so the missing operand of "5*" shows up later, in
  // Apply.
  if (kNoOperatorAfter.find(CharAt(c, c.position + 1)) != std::string_view::npos) {
    Fail(c, kExprBadCharacter, c.position + 1);
    return;
  }
  ReadChar(c);
}

// Reads one token into c.token (EvaluateFactor).
void EvaluateFactor(TExpressionContext& c) {
  // Taken before the token is overwritten; it refuses a number after an operand, as in "2 3" or
  // "A5".
  const bool afterOperand = c.token == tkOperand;
  c.ok = true;
  for (;;) {
    while (c.current == ' ') ReadChar(c);
    const char ch = c.current;
    if (IsDigit(ch)) {
      if (afterOperand) return Fail(c, kExprSyntax, c.position);
      const int start = c.position;
      std::string number;
      while (IsDigit(c.current) || c.current == '.') {
        // Longer numbers are refused rather than cut.
        if (number.size() >= kMaxNumberDigits) return Fail(c, kExprSyntax, c.position);
        number += c.current;
        ReadChar(c);
      }
      char* end = nullptr;
      const double v = std::strtod(number.c_str(), &end);
      // strtod stops at a second point, so "1.2.3" is refused at its first digit.
      if (end == nullptr || *end != '\0' || number == ".") return Fail(c, kExprBadNumber, start);
      c.operand = Amount(v);
      c.token = tkOperand;
      c.expectingOperand = false;
      return;
    }
    switch (ch) {
      case '+':
        // expectingOperand is set at the start and after "(" and lasts until an operand is read;
        // elsewhere + and - are binary.
        if (c.expectingOperand) {  // a sign: skipped
          OperatorToken(c, tkAdd);
          if (!c.ok) return;
          continue;
        }
        return OperatorToken(c, tkAdd);
      case '-': return OperatorToken(c, c.expectingOperand ? tkSign : tkSubtract);
      case '*': return OperatorToken(c, tkMultiply);
      case '/': return OperatorToken(c, tkDivide);
      case '^': return OperatorToken(c, tkPower);
      case '>': return OperatorToken(c, tkGreater);
      case '<': return OperatorToken(c, tkLess);
      case '=': return OperatorToken(c, tkEqual);
      case '~': return OperatorToken(c, tkNot);
      case '|': return OperatorToken(c, tkGet);
      case '\x01': return OperatorToken(c, tkAbs);
      case '\x02': return OperatorToken(c, tkRound);
      case '(': {
        c.token = tkOpen;
        c.expectingOperand = true;
        const char next = CharAt(c, c.position + 1);
        if (next == ')' || next == '*' || next == '/' || next == '^') return Fail(c, kExprBadCharacter, c.position + 1);
        ReadChar(c);
        return;
      }
      case ')': {
        c.token = tkClose;
        const char next = CharAt(c, c.position + 1);
        if (next == '(' || IsLetter(next)) return Fail(c, kExprMissingRightParenthesis, c.position + 1);
        ReadChar(c);
        return;
      }
      case kEndMark: c.token = tkEnd; return;
      default: break;
    }
    if (!IsLetter(ch)) return Fail(c, kExprBadCharacter, c.position);
    const int start = c.position;
    std::string word;
    while (IsLetter(c.current)) {
      if (word.size() < kMaxWord) word += c.current;
      ReadChar(c);
    }
    while (c.current == ' ') ReadChar(c);
    if (c.current == '(') {
      // The "(" stays the current character and comes as the next token, so the function lies
      // beneath its parenthesis on the stack. A ledger name before "(" ends here too, with code 2.
      if (word == "ABS") c.token = tkAbs;
      else if (word == "ROUND") c.token = tkRound;
      else if (word == "NOT") c.token = tkNot;
      else if (word == "GET") c.token = tkGet;
      else Fail(c, kExprUnknownIdentifier, start);
      return;
    }
    if (c.mode == kLedgerMode) {
      double v = 0;
      if (!LedgerNameValue(c, word, v)) return Fail(c, kExprUnknownIdentifier, start);
      c.operand = Amount(v);
    } else {
      if (word.size() != 1) return Fail(c, kExprSyntax, c.position);
      // The word holds only A to Z, so the index stays within the 26 values.
      c.operand = c.values[size_t(word[0] - 'A')];
    }
    c.token = tkOperand;
    c.expectingOperand = false;
    return;
  }
}

// Applies an operator taken off the stack.
void Apply(TExpressionContext& c, uint8_t op) {
  if (op == tkOperand) {
    // More operands than the stack holds: refused, not written past it.
    if (c.operandCount >= kMaxStack) return Fail(c, kExprSyntax, c.position);
    // The value has waited in c.operand while its tkOperand mark lay on the operator stack;
    // reading an operator does not touch it.
    c.operands[c.operandCount++] = c.operand;
    return;
  }
  const bool prefix = op == tkSign || (op >= tkNot && op <= tkRound);
  if (prefix) {
    if (c.operandCount < 1) return Fail(c, kExprSyntax, c.position);
    double& v = c.operands[c.operandCount - 1u];
    switch (op) {
      case tkSign: v = -v; break;
      // Truth means above zero: NOT(-3) is 1 and GET(-3) is 0. GET also brings a sum of conditions
      // back to 1, as in GET(1+1).
      case tkNot: v = v <= 0 ? 1 : 0; break;
      case tkGet: v = v > 0 ? 1 : 0; break;
      case tkAbs: v = std::fabs(v); break;
      default: v = Amount(std::round(v)); break;
    }
    return;
  }
  if (c.operandCount < 2) return Fail(c, kExprSyntax, c.position);
  const double right = c.operands[--c.operandCount];
  double& left = c.operands[c.operandCount - 1u];
  double r = 0;
  switch (op) {
    case tkAdd: r = left + right; break;
    case tkSubtract: r = left - right; break;
    case tkMultiply: r = left * right; break;
    case tkDivide:
      // The position is where reading has got to, not the divisor: "1/0+2" reports 5, since the +
      // was already consumed.
      if (right == 0) return Fail(c, kExprDivisionByZero, c.position);
      r = left / right;
      break;
    case tkPower:
      // The power is computed through the logarithm, so (-2)^2 and 0^2 end with code 10.
      if (left <= 0) return Fail(c, kExprSyntax, c.position);  // no logarithm
      r = std::exp(right * std::log(left));
      if (!std::isfinite(r)) return Fail(c, kExprSyntax, c.position);
      break;
    case tkGreater: r = left > right ? 1 : 0; break;
    case tkLess: r = left < right ? 1 : 0; break;
    default: r = left == right ? 1 : 0; break;
  }
  left = Amount(r);
}

void ParseExpression(TExpressionContext& c) {
  c.operandCount = 0;
  c.position = 0;
  // The bottom mark is never popped, so the stack always has a top to compare with.
  c.operators[0] = tkStart;
  c.operatorHeight = 1;
  c.expectingOperand = true;
  c.token = tkStart;
  ReadChar(c);
  for (;;) {
    EvaluateFactor(c);
    if (!c.ok) return;
    for (;;) {
      const uint8_t top = c.operators[c.operatorHeight - 1u];
      if (kInputPrecedence[c.token] > kStackPrecedence[top]) break;
      // Only tkEnd weighs as little as tkStart, so the whole text is worked off here. An empty
      // text arrives at once and gives 0 with code 0.
      if (top == tkStart) {
        c.ok = true;
        return;
      }
      if (top == tkOpen) {
        // An unclosed "(1+2" ends here with code 10 when the end mark meets the "(".
        if (c.token != tkClose) return Fail(c, kExprSyntax, c.position);
        --c.operatorHeight;  // the pair is dropped
        // The token after ")" is compared with the operator below the pair: in 2*(1+2)^2 the ^
        // goes over the *, giving 18.
        EvaluateFactor(c);
        if (!c.ok) return;
        continue;
      }
      // In "1)" the ")" outweighs tkStart and is pushed; the end mark then finds it here.
      if (top == tkClose) return Fail(c, kExprSyntax, c.position);  // ")" without its "("
      --c.operatorHeight;
      Apply(c, top);
      if (!c.ok) return;
    }
    if (c.operatorHeight >= kMaxStack) return Fail(c, kExprSyntax, c.position);
    c.operators[c.operatorHeight++] = c.token;
  }
}

}  // namespace

uint8_t& ExpressionErrorPosition() { return g_state.errorPosition; }

void SetExpressionCell(std::string_view account, uint8_t side) {
  g_state.account = std::string(account.substr(0, 6));
  g_state.side = side;
}

THook<void(std::string_view)> AccountSideErrorHook{ReportAccountSideError};

void ReportAccountSideError(std::string_view account) {
  WarningHook(std::string("Pro účet ["_kam) + std::string(account) +
              std::string("] (aktivní i pasívní) chyba v definici výkazu !"_kam));
}

uint8_t EvaluateExpression(std::string_view text, const TExpressionValues& values, uint8_t mode, double& result) {
  TExpressionContext context;
  TExpressionContext* const outer = g_context;
  g_context = &context;
  context.values = values;
  // 254 characters and the end mark make 255, so the positions fit the one-byte error position.
  context.text = std::string(text.substr(0, 254)) + kEndMark;
  context.mode = mode;
  // Cleared only after the values are copied, so result may refer to an element of the caller's
  // table.
  result = 0;
  g_state.errorPosition = 0;
  ParseExpression(context);
  if (context.ok) result = context.operands[0];
  g_context = outer;
  return context.errorCode;
}

uint8_t EvaluateExpressionPlain(std::string_view text, double& result) {
  return EvaluateExpression(text, TExpressionValues{}, kLetterMode, result);
}

uint8_t EvaluateExpressionWith(std::string_view text, const TExpressionValues& values, double& result) {
  return EvaluateExpression(text, values, kLetterMode, result);
}

// Codes 5, 6 and 7 come from PrepareFormula, not from the evaluator; code 10 and unlisted codes
// share the default message.
std::string ExpressionErrorText(uint8_t code) {
  switch (code) {
    case 0: return std::string("Výraz vyhodnocen"_kam);
    case 1: return std::string("Dělení nulou"_kam);
    case 2: return std::string("Neznámý identifikátor"_kam);
    case 3: return std::string("Nepovolený znak"_kam);
    case 4: return std::string("Chybí pravá závorka"_kam);
    case 5: return std::string("Sloupec mimo rozsah"_kam);
    case 6: return std::string("Řádek mimo rozsah"_kam);
    case 7: return std::string("Přílíš dlouhý výraz"_kam);
    case 8: return std::string("Chyba v zadání čísla"_kam);
    case 9: return std::string("Obsah buňky není definován"_kam);
    default: return std::string("Chyba v zadání výrazu"_kam);
  }
}

void ResetExpressionEvaluator() {
  g_state = TEvaluatorState{};
  AccountSideErrorHook.Reset();
}

}  // namespace orb::print
