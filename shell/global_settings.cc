/*
 * Holds the one settings object of the process and the hooks for the global register. The default
 * routines touch no file.
 */
#include "shell/global_settings.h"

#include "base/program_hooks.h"
#include "shell/services.h"
#include "ui/number_text.h"

namespace orb::shell {

THook<std::string()> GlobalRegisterFileNameHook([] { return std::string("F_GLOBAL"); });
THook<void()> OpenGlobalRegisterHook([] {});
// The default stores nothing: it hands back the fourth argument, trimmed, as the entry's value.
THook<std::string(uint8_t, std::string_view, std::string_view, std::string_view, std::string_view)>
    WriteGlobalRegisterEntryHook([](uint8_t, std::string_view, std::string_view, std::string_view def,
                                    std::string_view) { return ui::TrimText(def); });
THook<void(std::string_view, std::string_view, std::string_view)> WriteGlobalRegisterValueHook(
    [](std::string_view, std::string_view, std::string_view) {});
THook<void()> CloseGlobalRegisterHook([] {});
THook<void()> WriteDefaultPrintFormsHook([] {});

TGlobalSettings& GlobalSettings() {
  static TGlobalSettings g;
  return g;
}
// Assigns into the existing object, so references obtained from GlobalSettings stay valid and see
// the reset values.
void ResetGlobalSettings() { GlobalSettings() = TGlobalSettings{}; }

}  // namespace orb::shell
