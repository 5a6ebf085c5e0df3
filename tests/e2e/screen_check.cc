// A small program for the end-to-end test of the screen layer in a real
// terminal: a double-framed window with a Czech title and text, the colour
// schemes, a status line and a key-hint line, and an echo of every key word
// read, so that the test can check what the terminal's keys decode to.
//
//   screen_check [--codepage=N] [--mode=M]
//     N: the screen code page (0..3), 1 by default; M: the text mode (1..13)
// Mouse clicks show their key code and cell.
// Keys: "q" ends normally, "h" ends by Halt(3), "c" crashes (SIGSEGV),
// "x" runs an outside program (a shell that shows the terminal's modes,
// prints a line and waits for Enter) and takes the screen back after it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/kit/programs.h"
#include "ui/kit/status_line.h"
#include "ui/kit/text_modes.h"

using namespace orb;
using namespace orb::platform;
using namespace orb::ui;
using namespace orb::common;

namespace {

// Text from outside in UTF-8 to Kamenický: the typographic dashes, which
// Kamenický lacks, become the hyphen; other foreign characters "?".
std::string KamenickyFromUtf8(std::string_view utf8) {
  std::string s(utf8);
  for (const char* dash : {"\xE2\x80\x93", "\xE2\x80\x94"}) {
    size_t p;
    while ((p = s.find(dash)) != std::string::npos) s.replace(p, 3, "-");
  }
  return Utf8ToKamenicky(s);
}

}  // namespace

int main(int argc, char** argv) {
  int cp = 1, mode = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--codepage=", 11) == 0) cp = std::atoi(argv[i] + 11);
    if (std::strncmp(argv[i], "--mode=", 7) == 0) mode = std::atoi(argv[i] + 7);
  }
  TTerminalConsole term;
  std::string why;
  if (!term.Start(&why)) {
    std::fprintf(stderr, "screen_check: %s\n", why.c_str());
    return 2;
  }
  InitConsole(&term, 80, 25);
  InitScreenKit();
  SetTextMode(uint8_t(mode));
  CodePageSettings().screen = TCodePage(cp);
  SetCurrentDisplay(3);
  InitColorSchemes();
  InitMouseScreen();
  EnableMouseEvents();
  InstallOutsideProgramHooks();

  FillRect(1, 1, ScreenColumns(), ScreenRows(), 0xB1, 0x17);
  SetFrameChars(kDoubleFrame);
  std::string title = " " + KamenickyFromUtf8("Účetní doklady – Přehled") + " ";
  TWindow* w = MakeWindow(2, 2, 50, 14, true, true, true, 0x1F, 0x1E, 0x1E, title);
  DisplayWindow(w);
  WriteInWindow(2, 1, ScreenCodePage("Příliš žluťoučký kůň úpěl ďábelské ódy"_kam), 0x1F);
  // The nine schemes: each name in its dialog window colour, then its menu
  // colours 0..3 as four marked cells.
  for (TColorScheme s = 0; s <= 8; ++s) {
    TColorScheme v = s;
    TDialogColors d;
    FillDialogColors(v, d);
    TMenuColors m;
    FillMenuColors(s, m);
    std::string label = std::to_string(int(s)) + " " + ColorSchemeName(s);
    WriteInWindow(2, 3 + s, ScreenCodePage(label), d[0]);
    for (int k = 0; k < 4; ++k) WriteInWindow(20 + 2 * k, 3 + s, std::string("#") + char('0' + k), m[size_t(k)]);
  }
  WriteStatusLine("Stav: připraveno"_kam);
  ShowKeyHints("\1q\2-Konec \1h\2-Halt \1c\2-Pád"_kam);
  FastWrite(55, 3, "Klavesa:", 0x70);
  // Numbers written and read as the program's files keep them, with the
  // decimal point, whatever the user's language.
  {
    char number[40];
    std::snprintf(number, sizeof number, "Cislo: %.2f %.2f", 1234.5, std::strtod("2.25", nullptr));
    FastWrite(55, 5, number, 0x70);
  }
  for (;;) {
    uint16_t k = ReadKeyOrMouse();
    char buf[40];
    std::snprintf(buf, sizeof buf, " %04X ", k);
    FastWrite(63, 3, buf, 0x70);
    if (k >= 0xE900 && k <= 0xEF00) {
      std::snprintf(buf, sizeof buf, "Mys: %2d,%2d", MouseState().clickColumn, MouseState().clickRow);
      FastWrite(55, 4, buf, 0x70);
    }
    if (k == 0x1071) break;                // q
    if (k == 0x2368) Halt(3);              // h
    if (k == 0x2E63) std::raise(SIGSEGV);  // c
    if (k == 0x2D78)                       // x
      RunProgram({"sh", "-c",
                  "stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(icanon|echo)$' | tr '\\n' ' '; "
                  "echo; echo 'child: hello'; read line"});
  }
  ResetConsole();
  std::puts("screen_check: normal end");
  return 0;
}
