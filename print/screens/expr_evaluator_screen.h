// The expression evaluator in the desk's calculation table.
#pragma once

#include "print/core/expr_evaluator.h"

namespace orb::print {

// Stores the evaluator into the calculation table's hook.
void InstallExpressionEvaluator();

}  // namespace orb::print
