#include "shell/install/new_version.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/dispatcher.h"

namespace orb::shell {

void InstallNewVersion(bool) {
  ReportHook(BoxedLineHook("ORBANEX") +
             std::string("Tato akce je vyhrazena pro využití v dalších verzích programu."_kam));
}

void RegisterNewVersion() {
  RegisterModuleEntry("InstallNewVersion", [](const TCommandCall& call) { InstallNewVersion(call.args == "1"); });
}

}  // namespace orb::shell
