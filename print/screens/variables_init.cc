#include "print/screens/variables_init.h"

#include <string>

#include "print/screens/expr_evaluator_screen.h"
#include "print/screens/variables_browse.h"
#include "print/core/variables_definition.h"
#include "print/core/variables_file.h"
#include "print/screens/variables_table.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "common/number_text.h"

namespace orb::print {

void InstallExpressionsAndVariables() {
  InstallExpressionEvaluator();
  InitVariablesUnit();
  // The variables' texts open in the desk's text editor unless the form
  // editor has stored its own.
  if (DefinitionSources().EditTextFile.IsDefault())
    DefinitionSources().EditTextFile.Set([](const std::string& file, std::string_view title, const std::string&) {
      shell::OpenDeskTextFile(file, std::string(title));
    });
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
