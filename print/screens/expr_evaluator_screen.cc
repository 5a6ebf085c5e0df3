/*
 * Puts EvaluateExpressionWith behind the calculation table's hook, which gets true for an error
 * and then finds its result variable unchanged.
 */
#include "print/screens/expr_evaluator_screen.h"

#include "ui/tools/calculators.h"

namespace orb::print {

void InstallExpressionEvaluator() {
  ui::EvaluateExpressionWithHook.Set([](std::string_view e, const std::array<double, 26>& v, double& r) {
    double value = 0;
    if (EvaluateExpressionWith(e, v, value) != kExprOk) return true;
    r = value;
    return false;
  });
}

}  // namespace orb::print
