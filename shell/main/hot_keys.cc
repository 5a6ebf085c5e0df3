// The hot keys of the main screen: the global ones (Alt+X, the printers, the
// batch files, the diacritics switch, the screen capture) and those of the
// desk functions, each with the access right of its command.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "shell/users/access_rights.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/phrase_book.h"
#include "records/shell/services.h"
#include "shell/users/station_file.h"
#include "shell/users/station_list.h"
#include "ui/tools/calculators.h"
#include "ui/kit/colors.h"
#include "common/dates.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/main_panels.h"
#include "common/number_text.h"
#include "ui/entry/pickers.h"
#include "shell/main/main_loop.h"
#include "shell/main/main_loop_internal.h"

namespace orb::shell {

using namespace main_loop;

namespace {

constexpr uint16_t kAltX = 0x2D00, kCtrlF1 = 0x5E00, kAltT = 0x1400, kAltW = 0x1100, kAltH = 0x2300;
constexpr uint16_t kAltA = 0x1E00, kCtrlTab = 0x9400, kAltE = 0x1200, kAltGrave = 0x2900, kCtrlPrtSc = 0x7200;
constexpr uint16_t kCtrlF9 = 0x6600, kCtrlF12 = 0x8A00;
constexpr uint16_t kAltY = 0x1500, kAltZ = 0x2C00, kAltC = 0x2E00, kAltB = 0x3000, kAltR = 0x1300;

uint16_t AltFKey(int n) {  // Alt+F1..F12
  return n <= 10 ? uint16_t((0x67 + n) << 8) : uint16_t((0x8A + n - 10) << 8);
}

// Hot keys of the desk functions with the command whose rights they need.
struct TDeskKey {
  uint16_t key;
  uint16_t command;
};
constexpr TDeskKey kDeskKeys[] = {
    {0x1000, 827},
    {0x1700, 820},
    {0x1900, 826},
    {kAltA, 806},
    {kCtrlTab, 806},
    {0x1F00, 828},
    {0x2100, 818},
    {0x2200, 819},
    {0x2500, 821},
    {0x2600, 822},
    {0x2F00, 829},
    {0x3100, 824},
    {0x3200, 823},
    // Keys that change settings or edit shared definitions: the printer
    // definition (Alt+T) with the output settings and the idle switch
    // (Alt+H) with the settings menu.
    {kAltT, 503},
    {kAltH, 496},
    // Keys without a right of their own.
    {kAltR, 0},
    {kAltY, 0},
    {kAltZ, 0},
    {kAltC, 0},
    {kAltB, 0},
    {kCtrlF9, 0},
    {kCtrlF12, 0},
};

bool FullAccess(uint16_t command) { return command == 0 || GetAccessRight(command) == atFullAccess; }

// A desk function that is also a menu command: the dispatcher runs its
// registered entry with the command's arguments and files (or gives its
// module's notice); the main menu is not redrawn over the screen the key
// was pressed in.
void RunDeskCommand(uint16_t command) {
  THookScope<void()> noRefresh(RefreshMainMenuHook, [] {});
  CommandDispatcher(command);
}

}  // namespace

uint16_t HotKeyCommand(uint16_t key) {
  if (key == kAltX) return 0;
  if (key == kCtrlF1) return 522;                  // the diacritics switch
  if (key >= 0x7800 && key <= 0x7B00) return 502;  // printer 1..4
  for (int n = 1; n <= 12; ++n)
    if (key == AltFKey(n)) return 817;  // user batch files
  if (key == kAltE) return 817;         // EXEC.BAT
  if (key == kAltW) return 496;         // the global register (menu exit code 25)
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) return d.command;
  return 0;
}

bool HandleGlobalHotKey(uint16_t key) {
  if (key == kAltX) {
    if (!DotazPredUkoncenimHook() ||
        QuestionHook(Boxed("O R B A N E X --> stisk Alt_X", "Chcete opravdu ukončit práci s programem?"_kam))) {
      RememberCurrentCommand();
      ui::MainScreenSources().exitKeyCode.Set([] { return uint8_t(255); });
      platform::FlushKeyboard();
      Halt(500);
    }
    return true;
  }
  if (key == kAltGrave || key == kCtrlPrtSc) {
    CaptureScreen();
    return true;
  }
  const bool ctrlF1 = key == kCtrlF1, printer = key >= 0x7800 && key <= 0x7B00;
  bool batch = key == kAltE;
  int batchNo = 0;
  for (int n = 2; n <= 12; ++n)
    if (key == AltFKey(n)) batch = true, batchNo = n;
  if (!ctrlF1 && !printer && !batch) return false;
  if (!FullAccess(HotKeyCommand(key))) return true;  // consumed without effect
  TInstallationRecord& r = InstallationRecord();
  if (ctrlF1) {
    r.InsKeyb_WordType = r.InsKeyb_WordType == 1 ? 0 : 1;
  } else if (printer) {
    r.VystupSestavy = uint8_t((key >> 8) - 0x77);
    ApplyInstallationRecordHook();
  } else {
    RunBatchFileHook(batchNo ? "ALT_F" + std::to_string(batchNo) + ".BAT" : std::string("EXEC.BAT"));
  }
  return true;
}

namespace {

// The desk functions of keys that have no menu command of their own.
bool RunOwnDeskKey(uint16_t key) {
  switch (key) {
    case kAltT: {  // the current printer's definition file
      const TInstallationRecord& r = InstallationRecord();
      const int slot = std::clamp(int(r.VystupSestavy), 1, 4) - 1;
      const std::string name = common::TrimText(r.PrinterSlots[slot].LptDefSoubor.str()) + ".DFP";
      OpenDeskTextFile(GetPrinterDefFolder() + name, name);
      return true;
    }
    case kAltR:
      if (ClearSelectionLimitsHook()) ReportHook(std::string("Vypnuto omezení výběru..."_kam));
      return true;
    case kAltY: ui::PriceWithoutVatCalculator(0); return true;
    case kAltZ: ui::PriceWithoutVatCalculator(1); return true;
    case kAltC: TypePickedDate(); return true;
    case kAltB: ui::EditPalette(5, 22); return true;
    // In a network: a message to every other station, the list of stations.
    case kCtrlF9:
      if (StationFileOpen()) MessageToAllStations();
      return true;
    case kCtrlF12:
      if (StationFileOpen()) BrowseStations();
      return true;
    case kAltH: {
      const bool on = S().idleRelease;
      const std::string state = on ? "[\x02ZAPNUTO\x02]" : "[\x02VYPNUTO\x02]";
      const std::string other = on ? "[\x02VYPNUTO\x02]" : "[\x02ZAPNUTO\x02]";
      if (QuestionHook(Boxed(
              std::string("Snížit zatížení procesoru : "_kam) + state,
              std::string("\x03Při čekání na stisk klávesy...\x03~~Nastavit přepínač do polohy: "_kam) + other + " ?")))
        S().idleRelease = !on;
      return true;
    }
    default: return false;
  }
}

}  // namespace

void TypePickedDate() {
  const common::TDayNumber d = ui::PickDate();
  if (d == 0) return;
  int16_t day, month, year;
  common::DateToDMY(d, day, month, year);
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d%02d", day % 100, month % 100, year % 100);
  for (const char* c = text; *c; ++c) platform::StuffKey(uint8_t(*c));
}

bool IdleTimeSliceRelease() { return S().idleRelease; }

bool HandleDeskHotKey(uint16_t key) {
  uint16_t command = 0;
  bool known = key == AltFKey(1);
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) known = true, command = d.command;
  if (!known) return false;
  if (!FullAccess(key == AltFKey(1) ? 817 : command)) return true;
  TDeskFunctionScope desk;
  if (key == AltFKey(1)) {
    RunBatchFileHook("ALT_F1.BAT");
  } else if (key == kAltA || key == kCtrlTab) {
    // The phrase is typed into the field of the command that runs.
    if (!S().inMainMenu) return true;
    RunCommandStep(command, "TypePhrase", "", "", 3);
  } else if (RunOwnDeskKey(key)) {
  } else if (FindCommandRoute(command)) {
    RunDeskCommand(command);
  } else {
    LogStandIn("Klávesová funkce"_kam);
  }
  return true;
}

}  // namespace orb::shell
