/*
 * Answers a help request in one of two ways: a form named by ui::HelpFormName is shown in the
 * report viewer, otherwise the help file is opened at the topic numbered like the current menu
 * command. The command is read afresh at each request from the installation record, not from the
 * hook's arguments.
 */
#include "closing/screens/context_help.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "print/screens/form_chooser.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/status_line.h"
#include "ui/lists/record_browser.h"

namespace orb::closing {

uint16_t CurrentMenuCommand() {
  // The main menu keeps the command its cursor comes to in the installation
  // record; a command runs from the item the cursor stood on.
  return shell::InstallationRecord().InsAktualniPoziceMenu.Get();
}

bool OpenProgramHelpFile(ui::THelpFile*& help) {
  // Cleared first and again after a failure, because ShowContextHelp hands the pointer to
  // CloseHelpFile whether or not the opening succeeded.
  help = nullptr;
  const std::string name = shell::GetFileName(0);
  ui::THelpColors colors{};
  const ui::TPickColors& c = ui::ColorSets().HelpColors;
  // The copy runs for the length of the pick-list colours, so THelpColors must have at least as
  // many entries.
  std::copy(c.begin(), c.end(), colors.begin());
  const int e = ui::OpenHelpFile(name, 1, 2, platform::ScreenRows() - 1, 1, colors, help);
  if (e == 0) return true;
  help = nullptr;
  WarningHook(BoxedLineHook(std::string("Nápověda : "_kam) + platform::ShownPath(name)) +
              std::string(ui::HelpOpenErrorText(e)));
  return false;
}

void ShowContextHelp(uint16_t, uint16_t, uint16_t, uint16_t) {
  const uint16_t command = CurrentMenuCommand();
  // A named form wins over the menu topic and returns before the pick-list settings or the screen
  // are touched.
  if (!ui::HelpFormName().empty()) {
    const std::string form = shell::GetFormsFolder() + ui::HelpFormName();
    platform::TDosError e{};
    if (platform::FileExists(form, e)) print::ViewReport(form);
    else print::ShowMissingFormMessage();
    return;
  }
  // The viewer's topic list is a pick list itself, and one may be open
  // beneath: the component's settings come back as they were.
  const ui::TPickListComponent saved = ui::SavePickListComponent();
  // Command 0 has no topic, so no window opens and the settings are just put back.
  if (command != 0) {
    ui::UseStandardPickListComponent();
    ui::TWindow* window = nullptr;
    ui::OpenFullScreenWindow(window);
    ui::WriteHintLine(
        "\x01"
        "F1\x02-Seznam \x01"
        "Alt_F1\x02-Předchozí nápověda \x01PageUp,PageDn\x02-Stránky \x01\x18\x19\x02-Výběr ESC-Zpět"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    ui::THelpFile* help = nullptr;
    if (OpenProgramHelpFile(help)) ui::ShowHelpTopic(help, command);
    ui::CloseTopWindow();
    ui::CloseHelpFile(help);
  }
  ui::RestorePickListComponent(saved);
}

void InstallContextHelp() {
  // The entry and browser hooks have other parameter lists, so small lambdas adapt them; the zeros
  // lose nothing, as ShowContextHelp reads none of its arguments.
  ui::EntryHelpHook.Set([](uint8_t, uint16_t, uint16_t, uint16_t) { ShowContextHelp(0, 0, 0, 0); });
  ui::BrowserState().BrowseHelpHook = [](uint8_t, ui::TFileBlock*, uint16_t) { ShowContextHelp(0, 0, 0, 0); };
  ui::MenuHelpHook.Set(ShowContextHelp);
  ui::PickHelpHook.Set(ShowContextHelp);
  ui::MemoHelpHook.Set(ShowContextHelp);
}

}  // namespace orb::closing
