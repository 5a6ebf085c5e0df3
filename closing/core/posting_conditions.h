// The expressions of posting forms at run time: a method values one
// level-17 ledger record; conditions and the coefficient expression are
// first expanded from the forms' small macro language (words for the
// operators, the period's month, "$" references to a method on another
// account's record) and then evaluated by the expression evaluator.
//
// Every failed evaluation writes its lines to the automatic-posting
// protocol and sets the processing error flag of the run.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "closing/core/posting_form_loader.h"
#include "records/closing/posting_form_records.h"
#include "records/ledger/general_ledger.h"
#include "print/core/expr_evaluator.h"

namespace orb::closing {

// The evaluator's table of a method on a ledger record: 1/2 the opening
// state (PSR), 3/4 the turnovers before the month (PS), 5/6 the month, 7/8
// the cumulative turnovers, 9/10 pieces and quantity with the month's,
// 11/12 the month's pieces and quantity; the rest 0.
void LedgerRecordToMethodVariables(const ledger::TLedgerRecord& record, print::TExpressionValues& table);

// Method n (1..10) of the form on a ledger record; false on an error (with
// report, written by ReportExpressionError).
bool EvaluateMethod(const TPostingProtocol& protocol, double& result, int n, const TPostingFormGlobals& methods,
                    const ledger::TLedgerRecord& record, bool report);

// A method's value as it is put into a condition: 5 decimals, trailing
// zeros and point dropped, in parentheses when negative.
std::string FormatMethodValue(double value);

// The level-17 record of the open general ledger with the item's
// dimensions and the account; false when there is none.
bool FindLevel17Record(const TBaseItem& item, std::string_view account, ledger::TLedgerRecord& record);

// Expands the macro language of a condition in place; false (with its line
// in the protocol, except for a "$" too early in the text) when it cannot.
bool ExpandConditionText(const TPostingProtocol& protocol, std::string& text, const TPostingFormGlobals& methods,
                         const TBaseItem& item);

// A condition of a group guarded by its six dimension sets (in the order of
// TFormDimension): 0 when the item is outside a set given, else the value
// of the expanded text.
bool EvaluateCondition(const TPostingProtocol& protocol, const TPostingFormGlobals& methods, const TBaseItem& item,
                       std::string_view text, const std::array<std::string_view, 6>& sets, double& result);
// A condition without sets (the input and closing conditions).
bool EvaluatePlainCondition(const TPostingProtocol& protocol, const TPostingFormGlobals& methods, const TBaseItem& item,
                            std::string_view text, double& result);
// A condition holds above 0; a blocking or reversal condition above 0.01.
inline bool ConditionHolds(double value) { return value > 0; }
inline bool BlockingConditionHolds(double value) { return value > 0.01; }

// The lines of an expression that cannot be evaluated, to the protocol and
// the print report; sets the processing error flag.
void ReportExpressionError(const TPostingProtocol& protocol, std::string_view text, uint8_t code);

}  // namespace orb::closing
