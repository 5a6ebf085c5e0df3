// The start-up of the expression evaluator and the variables units: the
// program's start-up calls InstallExpressionsAndVariables once, before the
// main loop, to store their routines in the hooks of the lower units and to
// register the variables commands with the dispatcher.
#pragma once

namespace orb::print {

void InstallExpressionsAndVariables();

}  // namespace orb::print
