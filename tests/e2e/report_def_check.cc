// A small program for the end-to-end test of the report definitions in a
// real terminal: a test build with the test catalogue registered, whose
// settings command 691 (or 692 with "import") asks for the exchange folder
// and opens the list of the definitions in FOLDER's GENER_S.
//
//   report_def_check FOLDER [import]
// Esc in the list ends the program ("report_def_check: normal end").
#include <cstdio>
#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "print/screens/report_def_list.h"
#include "print/core/report_gen.h"
#include "print/screens/report_gen_init.h"
#include "recfile/engine_status.h"
#include "records/shell/install_record.h"
#include "shell/settings/settings_commands.h"
#include "common/codepage.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/text_modes.h"
#include "print/test_catalogue_util.h"
#include "print/report_folders.h"

using namespace orb;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "report_def_check FOLDER [import]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool import = argc > 2 && std::strcmp(argv[2], "import") == 0;
  platform::TTerminalConsole term;
  std::string why;
  if (!term.Start(&why)) {
    std::fprintf(stderr, "report_def_check: %s\n", why.c_str());
    return 2;
  }
  platform::InitConsole(&term, 80, 25);
  ui::InitScreenKit();
  ui::SetTextMode(1);
  common::CodePageSettings().screen = common::TCodePage(1);
  platform::SetCurrentDisplay(3);
  ui::InitColorSchemes();
  ui::InitPictureCharSets();
  ui::BindEntryScreenKeys();
  ui::InstallMessageHooks();
  // The program log goes to a file of the folder, not over the screen.
  const std::string logName = folder + "/ORB.LOG";
  ProgramLogHook.Set([logName](std::string_view line) {
    if (std::FILE* f = std::fopen(logName.c_str(), "ab")) {
      std::fwrite(line.data(), 1, line.size(), f);
      std::fputs("\r\n", f);
      std::fclose(f);
    }
  });
  recfile::EngineInit(recfile::nkNone, 16);
  print::InitReportGenerator();
  ::orb::print::testing::UseReportFolders(folder);
  shell::InstallationRecord().PathExImpoSestav = folder + "/EX";
  if (shell::InstallationRecord().PathExImpoSestav.view() != folder + "/EX") {
    std::fprintf(stderr, "report_def_check: the folder name is too long\n");
    return 2;
  }
  print::RegisterReportCatalogue({print::testing::kTestSourceCode, "Test", [] {
                                    print::ResetReportGenerator();
                                    print::testing::RegisterTestColumns();
                                  }});
  shell::SettingsCommand(import ? 692 : 691);
  recfile::EngineDone();
  platform::ResetConsole();
  std::puts("report_def_check: normal end");
  return 0;
}
