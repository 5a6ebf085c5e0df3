// Status line, message line and the other small screen services: the bottom
// screen row, framed windows opened in a dialog colour set, centring, title
// bars, a box with a shadow, and the stop when memory runs out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

// Window style settings (from the station's settings).
struct TWindowStyle {
  bool raisedFrames = true;
  bool sunken = false;
  bool shadow = false;
};
TWindowStyle& WindowStyle();

void WriteStatusLine(std::string_view text);
void WriteBottomLine(std::string_view text);
void WriteMessageLine(std::string_view text);
void ClearMessageLine();
void ClearHintLine();
uint8_t BottomRowColour();
uint8_t RowEndColour(int row);
bool IsSameBackground();
std::string ScreenPaddingText();

// Opens a framed window in a dialog colour set; the program ends with exit
// code 8 when the window cannot be made or shown. In the raised style the
// window has no kit frame, its usable area is one cell smaller on every side
// and a raised frame with the title is drawn on its edge.
void OpenTitledWindow(TWindow*& window, const TDialogColors& colours, int left, int top, int right, int bottom,
                      std::string_view title, bool withHeader);
// The hook the message unit calls (OpenTitledWindow by default).
extern THook<void(TWindow*& window, const TDialogColors& colours, int left, int top, int right, int bottom,
                  std::string_view title, bool withHeader)>
    TitledWindowHook;
void OpenFullScreenWindow(TWindow*& window);
void CloseTopWindow();
void CloseAllWindows();
// A raised frame: top and left edge in the light colour, bottom and right in
// the shadow colour, the title centred on the top edge (converted).
void DrawRaisedFrame(int left, int top, int right, int bottom, uint8_t light, uint8_t shadow, uint8_t titleColour,
                     std::string_view title);
void DrawShadowedBox(int left, int top, int right, int bottom, uint8_t fillColour, bool withFrame, uint8_t frameColour,
                     uint8_t titleColour, uint8_t shadowColour, std::string_view title);
void DrawCenteredBar(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                     std::string_view text, uint8_t fillCharacter, bool inWindow);
void DrawTitleBar(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                  std::string_view text, uint8_t fillCharacter);
void DrawTitleBarInWindow(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                          std::string_view text, uint8_t fillCharacter);

void CenterBox(int width, int height, int& left, int& top, int& right, int& bottom);
int CenterColumn(int width);
int CenterRow(int height);
uint8_t InvertAttr(uint8_t colour);

[[noreturn]] void OutOfMemoryHalt();
void ShowNoMemoryBox();

// Stores WriteStatusLine, WriteMessageLine, WriteBottomLine, CloseTopWindow
// and OpenTitledWindow into the program-wide hooks.
void InstallScreenLineHooks();
void ResetStatusLine();

}  // namespace orb::ui
