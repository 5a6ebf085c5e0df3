/*
 * Rewrites a form's condition into a plain expression and computes it, and values ledger records
 * by a form's method. A condition is rewritten from left to right: words become operators or
 * numbers, and an account with "$" and a method digit becomes that method's value on the account's
 * record. The evaluator then gets an empty variable table, so the rewritten text must carry its
 * own figures, while a method reads them from variables filled from one record. False means that
 * no value could be computed, not that a condition fails to hold.
 */
#include "closing/core/posting_conditions.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "closing/core/base_item_file.h"
#include "closing/core/document_transfer.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/report_output.h"
#include "ledger/reports/statement_ledger_source.h"
#include "print/core/statement_compute.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/amount_pictures.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }
// Only ASCII letters are raised, so the bytes of accented letters pass unchanged and are no
// letters to IsLetter.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the evaluator's code and writes no lines itself, so EvaluateMethod and the "$" step can
// each report in their own way. A method number out of range is evaluated as an empty text instead
// of reading outside GM.
uint8_t EvaluateMethodCode(double& result, int n, const TPostingFormGlobals& methods,
                           const ledger::TLedgerRecord& record) {
  result = 0;
  const std::string text = n >= 1 && n <= kFormMethods ? methods.GM[size_t(n - 1)].str() : std::string();
  print::SetExpressionCell(record.PS_UCET.view(), 0);
  print::TExpressionValues table{};
  LedgerRecordToMethodVariables(record, table);
  return print::EvaluateExpression(text, table, print::kLedgerMode, result);
}

// The replacement of a word of the macro language; false for an unknown one.
bool WordReplacement(const std::string& word, std::string& out) {
  if (word == "MESIC") out = std::to_string(common::PeriodMonth(common::PeriodSettings.ucetniObdobi));
  else if (word == "RZMESIC") out = shell::GlobalSettings().RozvahovyMesic;
  else if (word == "NOT" || word == "NE") out = "~";
  else if (word == "AND" || word == "A") out = "*";
  else if (word == "OR" || word == "NEBO") out = "+";
  else if (word == "GET" || word == "DEJ") out = "|";
  else return false;
  return true;
}

}  // namespace

// Errors quote the text as the form has it, not the expanded one. A failed expansion is reported
// as a syntax error, in addition to the line ExpandConditionText may have written.
static bool ExpandAndEvaluate(const TPostingProtocol& protocol, const TPostingFormGlobals& methods,
                              const TBaseItem& item, std::string_view text, std::string& expanded, double& result) {
  result = 0;
  expanded = std::string(text);
  if (!ExpandConditionText(protocol, expanded, methods, item)) {
    ReportExpressionError(protocol, text, print::kExprSyntax);
    return false;
  }
  if (const uint8_t code = print::EvaluateExpression(expanded, print::TExpressionValues{}, print::kLedgerMode, result);
      code != print::kExprOk) {
    ReportExpressionError(protocol, text, code);
    return false;
  }
  return true;
}

void LedgerRecordToMethodVariables(const ledger::TLedgerRecord& r, print::TExpressionValues& table) {
  print::LedgerRecordToVariables(ledger::StatementAmountsOf(r), table);
}

bool EvaluateMethod(const TPostingProtocol& protocol, double& result, int n, const TPostingFormGlobals& methods,
                    const ledger::TLedgerRecord& record, bool report) {
  const uint8_t code = EvaluateMethodCode(result, n, methods, record);
  if (code == print::kExprOk) return true;
  if (report) {
    const std::string text = n >= 1 && n <= kFormMethods ? methods.GM[size_t(n - 1)].str() : std::string();
    ReportExpressionError(protocol, text, code);
  }
  return false;
}

// -12.5 is printed as "-12.50000", cut to "-12.5" and returned as "(-12.5)", so its minus sign
// cannot run into an operator before it. 300 gives "300", as the cutting stops at the point.
std::string FormatMethodValue(double value) {
  char b[64];
  std::snprintf(b, sizeof b, "%.5f", value);
  std::string s = common::TrimText(b);
  if (s.find('.') != std::string::npos) {
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.size() > 1 && s.back() == '.') s.pop_back();
  }
  return value < 0 ? "(" + s + ")" : s;
}

bool FindLevel17Record(const TBaseItem& item, std::string_view account, ledger::TLedgerRecord& record) {
  recfile::TRecordFile* file = ledger::GeneralLedger().File;
  if (file == nullptr) return false;
  const std::string key = ledger::BuildLedgerKey(BaseItemLedgerKeyRecord(item, account), 17);
  int32_t number = 0;
  if (!recfile::FindKeyExact(file, key, number, 17) ||
      !recfile::ReadRecordAt(file, ledger::LedgerBytes(record), number)) {
    // A missing record is a normal outcome here, so the engine's status is reset and does not
    // linger as an error.
    recfile::ResetEngineStatus();
    return false;
  }
  return true;
}

bool ExpandConditionText(const TPostingProtocol& protocol, std::string& text, const TPostingFormGlobals& methods,
                         const TBaseItem& item) {
  // The changes are made in a copy, so a refused text leaves the caller's string as it was.
  std::string t = text;
  size_t i = 0;
  while (i < t.size()) {
    const char c = Upper(t[i]);
    if (c == '#') {
      t.erase(i, 1);
      continue;
    }
    if (c == '$') {
      // The account of six digits stands before the "$".
      if (i < 6) return false;
      // In "221000$3>0" the position is 6. Once the sign and the digit are gone, the six
      // characters before it are the account; it is cut out too, and a value of 1500 gives
      // "1500>0".
      t.erase(i, 1);
      // One digit is read, so a condition can refer to methods 1 to 9 only. A "$" at the end of
      // the text yields a blank, which is refused.
      const char digit = i < t.size() ? t[i] : ' ';
      if (digit < '1' || digit > '9') {
        WriteProtocolLine(protocol, S("[!] Chybné číslo metody ["_kam) + digit + "] ...");
        return false;
      }
      const int n = digit - '0';
      if (methods.GM[size_t(n - 1)].empty()) {
        WriteProtocolLine(protocol, S("[!] Metoda ["_kam) + digit + S("] není definována ..."_kam));
        return false;
      }
      t.erase(i, 1);
      const std::string account = t.substr(i - 6, 6);
      for (char a : account)
        if (!IsDigit(a)) {
          WriteProtocolLine(protocol, S("[!] Chyba v čísle účtu ["_kam) + t + "] ...");
          return false;
        }
      t.erase(i - 6, 6);
      i -= 6;
      // The value stays 0 when the account has no record with the item's dimensions; the condition
      // is then still evaluated.
      double value = 0;
      ledger::TLedgerRecord record{};
      if (FindLevel17Record(item, account, record)) {
        if (const uint8_t code = EvaluateMethodCode(value, n, methods, record); code != print::kExprOk) {
          WriteProtocolLine(protocol, S("[!] Metodu ["_kam) + methods.GM[size_t(n - 1)].str() +
                                          S("] nelze vyhodnotit. "_kam) + print::ExpressionErrorText(code));
          ProcessingRun().ProcessingErrors = true;
          return false;
        }
      }
      const std::string inserted = FormatMethodValue(value);
      t.insert(i, inserted);
      // Going on behind the inserted text keeps it from being expanded again.
      i += inserted.size();
      continue;
    }
    if (IsLetter(c)) {
      std::string word;
      size_t j = i;
      while (j < t.size() && (IsLetter(Upper(t[j])) || t[j] == '_')) {
        // Characters past the tenth are not kept but are still removed from the text. The known
        // words are shorter, so a cut word cannot match one by chance.
        if (word.size() < 10) word += Upper(t[j]);
        ++j;
      }
      t.erase(i, j - i);
      std::string inserted;
      if (!WordReplacement(word, inserted)) {
        WriteProtocolLine(protocol, S("[!] Neznámé jméno proměnné ["_kam) + word + "]  ...");
        return false;
      }
      t.insert(i, inserted);
      i += inserted.size();
      continue;
    }
    ++i;
  }
  text = t;
  return true;
}

bool EvaluatePlainCondition(const TPostingProtocol& protocol, const TPostingFormGlobals& methods, const TBaseItem& item,
                            std::string_view text, double& result) {
  std::string expanded;
  return ExpandAndEvaluate(protocol, methods, item, text, expanded, result);
}

bool EvaluateCondition(const TPostingProtocol& protocol, const TPostingFormGlobals& methods, const TBaseItem& item,
                       std::string_view text, const std::array<std::string_view, 6>& sets, double& result) {
  result = 0;
  for (int d = 0; d < kFormDimensions; ++d) {
    const std::string_view set = sets[size_t(d)];
    // An item outside a set ends here with 0 and no error, before its text is expanded. Blank sets
    // are passed over.
    if (!common::TrimText(set).empty() && !codelists::AccountInSetExpression(BaseItemDimension(item, d), set))
      return true;
  }
  std::string expanded;
  if (!ExpandAndEvaluate(protocol, methods, item, text, expanded, result)) return false;
  if (PostingProtocolOn() && methods.GPOPIS == 3) {
    const std::string value =
        common::TrimText(common::FormatNumberPicture(common::AmountPrintPicture() + "########", result));
    WriteProtocolLine(protocol,
                      S("Podmínka, koeficient := "_kam) + std::string(text) + " := " + expanded + " := " + value);
  }
  return true;
}

void ReportExpressionError(const TPostingProtocol& protocol, std::string_view text, uint8_t code) {
  const std::string error = print::ExpressionErrorText(code);
  WriteProtocolLine(protocol, S("[!] === Výraz ["_kam) + std::string(text) + "] nelze vyhodnotit. " + error);
  WriteProtocolLine(protocol, "  " + error);
  print::WriteReportLine(S("[!] Výraz ["_kam) + std::string(text) + "] nelze vyhodnotit.");
  print::WriteReportLine("  " + error);
  ProcessingRun().ProcessingErrors = true;
}

}  // namespace orb::closing
