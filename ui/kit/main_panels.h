// The main screen behind the menu bar: the desktop with the emblem digits
// and the version, the note panel with the station's note sheet, the user
// panel with the accounting unit, the operator and the program folder; and
// the start and end lines of the program log with the emblem window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/hooks.h"

namespace orb::ui {

// Frame and colour kinds of the note panel (byte Okraje_Listek of the
// colour theme, 1..7).
enum class TFrame : uint8_t { zadny, uzky, siroky };
enum class TBarvy : uint8_t { zadna, dvojita, prvni, druha };
void NoteFrameKinds(uint8_t okrajeListek, TFrame& frame, TBarvy& colours);

struct TUserPanelData {
  std::string unitName;  // the accounting unit's name
  std::string userNumber;
  std::string userName;
};

// The share the program folder lies on (platform/system_info.h), when it
// lies on a mounted network share.
bool ProgramFolderShareName(std::string& networkName);

// What the main screen reads of the shell, the colour theme and the
// installation record. Each default is that of a fresh station.
struct TMainScreenSources {
  THook<uint8_t()> desktopFillChar{[] { return uint8_t(176); },
                                   TStandIn{"MainScreenSources().desktopFillChar", "shell"}};
  THook<uint8_t()> desktopFillColor{[] { return uint8_t(0x17); },
                                    TStandIn{"MainScreenSources().desktopFillColor", "shell"}};
  THook<bool()> desktopThemeKind{[] { return false; }, TStandIn{"MainScreenSources().desktopThemeKind",
                                                                "shell"}};  // the theme draws the year digits
  THook<bool()> plainDesktop{[] { return false; }, TStandIn{"MainScreenSources().plainDesktop", "shell"}};
  THook<bool()> accountSetsFaulty{[] { return false; }, TStandIn{"MainScreenSources().accountSetsFaulty", "shell"}};
  THook<std::string()> noteSheetFileName{[] { return std::string("LISTEK.T00"); },
                                         TStandIn{"MainScreenSources().noteSheetFileName", "shell"}};
  THook<uint8_t()> noteFrameKind{[] { return uint8_t(5); }, TStandIn{"MainScreenSources().noteFrameKind", "shell"}};
  THook<bool()> calendarPanelLow{[] { return false; }, TStandIn{"MainScreenSources().calendarPanelLow", "shell"}};
  THook<TUserPanelData()> userPanel{[] { return TUserPanelData{}; },
                                    TStandIn{"MainScreenSources().userPanel", "shell"}};
  THook<bool()> operatorLoggedIn{[] { return false; }, TStandIn{"MainScreenSources().operatorLoggedIn", "shell"}};
  THook<bool()> stationTableOpen{[] { return false; }, TStandIn{"MainScreenSources().stationTableOpen", "shell"}};
  THook<uint8_t()> networkKind{[] { return uint8_t(0); }, TStandIn{"MainScreenSources().networkKind", "shell"}};
  // True with the drive's network name when the current drive is redirected.
  THook<bool(std::string& networkName)> driveNetworkName{ProgramFolderShareName};
  THook<bool()> bannerSwitch{[] { return false; }, TStandIn{"MainScreenSources().bannerSwitch", "shell"}};
  THook<bool()> bannerSuppressed{[] { return false; }, TStandIn{"MainScreenSources().bannerSuppressed", "shell"}};
  THook<uint8_t()> exitKeyCode{[] { return uint8_t(0); }};  // 255 after Alt+X
};
TMainScreenSources& MainScreenSources();

// Colours of the main screen's panels.
struct TMainScreenColors {
  uint8_t desktop = 0x70;                                    // rows 2 and R - 1
  uint8_t desktopTheme = 0x1E;                               // the year digits
  std::array<uint8_t, 2> noteWindow{0x70, 0x7F};             // the scheme's two note colours (window, frame)
  std::array<uint8_t, 4> noteLines{0x70, 0x71, 0x74, 0x7E};  // ordinary, ";", "!", "?"
  std::array<uint8_t, 4> userPanel{0x30, 0x3F, 0x3E, 0x31};  // base and colours 1..3
  uint8_t userFrame = 0x3F, userTitle = 0x3E, userShadow = 0x08;
  std::array<uint8_t, 4> emblem{0x1F, 0x1E, 0x1B, 0x1F};  // window, first, second, text
  uint8_t emblemBackground = 0x10;
};
TMainScreenColors& MainScreenColors();

void DrawMainScreen();
// 0, or the I/O result of a note sheet that cannot be opened (nothing drawn).
uint16_t DrawNotePanel();
void DrawUserPanel();
// Draws the 13 emblem lines of the shared texts k + 1 .. k + 13 into the
// current (virtual) screen at the row and column base.
void DrawEmblemRows(int k, int rowBase = 0, int columnBase = 0);
void LogProgramStartEnd(bool starting);

// The note sheet's lines as the panel draws them (for tests): at most
// rows - 9 lines, each at most columns - 8.
struct TNoteSheet {
  std::vector<std::string> lines;
  int width = 0;
};

void ResetMainScreen();

}  // namespace orb::ui
