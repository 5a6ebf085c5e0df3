#include "print/screens/variables_init.h"

#include <string>

#include "print/screens/expr_evaluator.h"
#include "print/screens/variables_browse.h"
#include "print/screens/variables_file.h"
#include "shell/main/dispatcher.h"
#include "common/number_text.h"

namespace orb::print {

void InstallExpressionsAndVariables() {
  InstallExpressionEvaluator();
  InitVariablesUnit();
  InstallVariablesScreens();
  // Commands 675 ("0,1", the distribution file) and 430 ("1,1", the user
  // file): which file, and whether to open and close the files around it.
  shell::RegisterModuleEntry("EditVariablesFile", [](const shell::TCommandCall& call) {
    const std::string args(call.args);
    const size_t comma = args.find(',');
    const int which = common::TextToLongInt(args.substr(0, comma));
    const bool openAndClose = comma == std::string::npos || common::TextToLongInt(args.substr(comma + 1)) != 0;
    EditVariablesFile(which, openAndClose);
  });
}

}  // namespace orb::print
