#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/halt.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"

namespace orb::platform {

namespace {

// Terminal state kept for the restore, which may run in a signal handler.
struct TTerminalGlobals {
  std::atomic<bool> active{false};
  bool termiosSaved = false;
  termios saved{};
  volatile sig_atomic_t resized = 0;
  bool handlersInstalled = false;
  bool exitChained = false;
};

TTerminalGlobals& G() {
  static TTerminalGlobals g;
  return g;
}

constexpr char kRestoreSequence[] =
    "\033[?2004l\033[?1006l\033[?1002l\033[?1000l"  // pastes and mouse reports off
    "\033[0m\033[?25h"                              // plain colours, cursor shown
    "\033[?1049l\r\n";                              // leave the alternate screen

void WriteAll(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= size_t(w);
  }
}

// Mouse reports, and pastes bracketed so that they are not taken for keys.
constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1006h\033[?2004h";
constexpr char kMouseOff[] = "\033[?2004l\033[?1006l\033[?1002l\033[?1000l";

void OnWinch(int) { G().resized = 1; }

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void OnFatal(int sig) {
  RestoreTerminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallHandlers() {
  auto& g = G();
  if (g.handlersInstalled) return;
  g.handlersInstalled = true;
  struct sigaction sa {};
  sa.sa_handler = OnWinch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait ends at once
  sigaction(SIGWINCH, &sa, nullptr);
  for (int s : kFatalSignals) {
    struct sigaction f {};
    f.sa_handler = OnFatal;
    sigemptyset(&f.sa_mask);
    f.sa_flags = SA_RESETHAND;
    sigaction(s, &f, nullptr);
  }
  std::atexit([] { RestoreTerminal(); });
}

// PC colour (bit 0 blue, 1 green, 2 red, 3 bright) to the terminal's.
short CursesColor(int pc) { return short(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8)); }

}  // namespace

void RestoreTerminal() {
  auto& g = G();
  if (!g.active.exchange(false)) return;
  WriteAll(kRestoreSequence, sizeof kRestoreSequence - 1);
  if (g.termiosSaved) tcsetattr(STDIN_FILENO, TCSANOW, &g.saved);
}

TTerminalConsole::TTerminalConsole() {
  for (auto& p : pairOf_) p = -1;
}

TTerminalConsole::~TTerminalConsole() { Shutdown(); }

bool TTerminalConsole::Start(std::string* why) {
  if (started_) return true;
  if (!isatty(STDOUT_FILENO)) {
    if (why) *why = "standard output is not a terminal";
    return false;
  }
  if (!isatty(STDIN_FILENO)) {
    if (why) *why = "standard input is not a terminal";
    return false;
  }
  std::setlocale(LC_ALL, "");
  const char* cs = nl_langinfo(CODESET);
  if (!cs || std::strcmp(cs, "UTF-8") != 0) {
    if (!std::setlocale(LC_ALL, "C.UTF-8")) {
      if (why) *why = "no UTF-8 locale (C.UTF-8 is missing)";
      return false;
    }
  }
  // Only the character set comes from the user's locale: numbers are read
  // and written with the decimal point whatever the language (a Czech
  // locale's decimal comma would misread every amount of the files).
  std::setlocale(LC_NUMERIC, "C");
  auto& g = G();
  g.termiosSaved = tcgetattr(STDIN_FILENO, &g.saved) == 0;
  InstallHandlers();  // before curses, so that curses keeps our SIGWINCH handler
  if (!g.exitChained) {
    g.exitChained = true;
    AddExitProc([] { RestoreTerminal(); });
  }
  if (!initscr()) {
    if (why) *why = "the terminal cannot be started (TERM?)";
    return false;
  }
  g.active = true;
  started_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the decoder reads the raw bytes itself
  intrflush(stdscr, FALSE);
  // Every refresh sends the whole change. With curses' typeahead check a
  // refresh stops short when a key is waiting and leaves the rest for the
  // next one; the console paints only when its screen changed, so a screen
  // drawn while keys were typed ahead could stay half on the terminal.
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    fullColors_ = COLORS >= 16;
    brightBackgrounds_ = fullColors_ && COLOR_PAIRS >= 257;
  }
  fflush(stdout);
  WriteAll(kMouseOn, sizeof kMouseOn - 1);
  getmaxyx(stdscr, lastRows_, lastCols_);
  return true;
}

void TTerminalConsole::HandOver() {
  if (!started_ || handedOver_) return;
  handedOver_ = true;
  WriteAll(kMouseOff, sizeof kMouseOff - 1);
  def_prog_mode();  // our modes, for TakeBack
  endwin();         // the normal screen, the cursor and the terminal's own modes
  G().active = false;
  if (G().termiosSaved) tcsetattr(STDIN_FILENO, TCSANOW, &G().saved);
}

void TTerminalConsole::TakeBack() {
  if (!started_ || !handedOver_) return;
  handedOver_ = false;
  G().active = true;
  reset_prog_mode();
  // Keys typed for the program and not read by it are not ours.
  tcflush(STDIN_FILENO, TCIFLUSH);
  input_.clear();
  buttons_ = 0;
  fflush(stdout);
  WriteAll(kMouseOn, sizeof kMouseOn - 1);
  // The terminal may have changed its size meanwhile: take it over as a
  // resize, so the console hears of it.
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != lastRows_ || ws.ws_col != lastCols_))
    G().resized = 1;
  // Whatever the program left on the screen: every cell is sent again.
  clearok(stdscr, TRUE);
  refresh();
}

void TTerminalConsole::Shutdown() {
  if (!started_) return;
  started_ = false;
  handedOver_ = false;
  WriteAll(kMouseOff, sizeof kMouseOff - 1);
  endwin();
  G().active = false;
  if (G().termiosSaved) tcsetattr(STDIN_FILENO, TCSANOW, &G().saved);
}

short TTerminalConsole::PairOf(uint8_t attr, int& extra) {
  extra = 0;
  if (!has_colors()) {
    if ((attr & 0x70) >= 0x40) extra |= A_REVERSE;
    if (attr & 0x08) extra |= A_BOLD;
    return 0;
  }
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
  if (!fullColors_) {
    if (fg & 8) extra |= A_BOLD;
    fg &= 7;
    bg &= 7;
  } else if (!brightBackgrounds_) {
    bg &= 7;
  }
  int key = bg * 16 + fg;
  if (pairOf_[key] < 0) {
    short p = short(++pairsUsed_);
    if (p >= COLOR_PAIRS) return 0;
    init_pair(p, CursesColor(fg), CursesColor(bg));
    pairOf_[key] = p;
  }
  return pairOf_[key];
}

void TTerminalConsole::Present(const TScreenBuffer& screen, int cursorCol, int cursorRow, TCursorShape shape) {
  if (!started_ || handedOver_) return;
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  if (rows != lastRows_ || cols != lastCols_) {
    lastRows_ = rows;
    lastCols_ = cols;
    erase();
    clearok(stdscr, TRUE);
  }
  TGlyphSet gs = ConsoleGlyphSet();
  int h = std::min(rows, screen.rows), w = std::min(cols, screen.columns);
  for (int r = 1; r <= h; ++r)
    for (int c = 1; c <= w; ++c) {
      const TCell& cell = screen.At(c, r);
      int extra = 0;
      short pair = PairOf(cell.attr, extra);
      wchar_t wch[2] = {wchar_t(GlyphOf(gs, cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, wch, attr_t(extra), pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  if (shape == csHidden || cursorCol > w || cursorRow > h) {
    curs_set(0);
  } else {
    curs_set(shape == csNormal ? 1 : 2);
    move(cursorRow - 1, cursorCol - 1);
  }
  refresh();
}

bool TTerminalConsole::ReadInput(int waitMs) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int n = ::poll(&p, 1, waitMs);
  if (n <= 0) return false;
  char buf[256];
  ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
  // End of file (or a read that can never succeed): the input has ended.
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) inputClosed_ = true;
  if (got <= 0) return false;
  input_.append(buf, size_t(got));
  return true;
}

bool TTerminalConsole::Poll(TConsoleEvent& ev, int waitMs) {
  if (!started_ || handedOver_) return false;
  for (;;) {
    if (G().resized) {
      G().resized = 0;
      winsize ws{};
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
      ev = TConsoleEvent{};
      ev.kind = TConsoleEvent::kResize;
      return true;
    }
    if (!pasted_.empty()) {
      ev = TConsoleEvent{};
      ev.kind = TConsoleEvent::kKey;
      ev.key = pasted_.front();
      pasted_.erase(pasted_.begin());
      return true;
    }
    if (input_.empty()) {
      if (!ReadInput(waitMs)) {
        if (G().resized) continue;
        return false;
      }
    }
    const TGlyphSet typing = TypingGlyphSet(ConsoleGlyphSet());
    TDecodedInput d = DecodeTerminalInput(input_, false, typing);
    if (d.kind == TDecodedInput::kIncomplete) {
      // The rest of a paste may take longer than the rest of a key.
      const bool pasting = input_.compare(0, kPasteStart.size(), kPasteStart) == 0;
      if (!ReadInput(pasting ? 1000 : kEscapeWaitMs)) d = DecodeTerminalInput(input_, true, typing);
      else continue;
    }
    if (d.length == 0) d.length = 1;
    input_.erase(0, std::min(d.length, input_.size()));
    if (d.kind == TDecodedInput::kKey) {
      ev = TConsoleEvent{};
      ev.kind = TConsoleEvent::kKey;
      ev.key = d.key;
      ev.shiftFlags = d.flags;
      return true;
    }
    if (d.kind == TDecodedInput::kPaste) {
      // Pasted text types its characters as keys, so a field takes or refuses
      // each of them as typed; as a paste into a field, at most 255.
      pasted_ = PastedKeys(d.paste, typing, 255);
      continue;
    }
    if (d.kind == TDecodedInput::kMouse) {
      // Decoder buttons 0 left, 1 middle, 2 right; PC bits 0 left, 1 right, 2 middle.
      static const uint8_t bit[3] = {0x01, 0x04, 0x02};
      if (d.button < 0 && !d.motion) buttons_ = 0;
      else if (d.button >= 0 && !d.motion) {
        if (d.pressed) buttons_ |= bit[d.button];
        else buttons_ &= uint8_t(~bit[d.button]);
      }
      ev = TConsoleEvent{};
      ev.kind = TConsoleEvent::kMouse;
      ev.buttons = buttons_;
      ev.column = d.column;
      ev.row = d.row;
      return true;
    }
    // Skipped bytes: look again without waiting when more are there.
    if (input_.empty() && waitMs == 0) return false;
  }
}

void TTerminalConsole::DeviceSize(int& columns, int& rows) {
  if (started_) {
    getmaxyx(stdscr, rows, columns);
    return;
  }
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
    rows = ws.ws_row;
    columns = ws.ws_col;
  } else {
    rows = columns = 0;
  }
}

void TTerminalConsole::WriteHandedOver(std::string_view utf8) {
  if (!started_ || !handedOver_) return;
  WriteAll(utf8.data(), utf8.size());
}

void TTerminalConsole::PutClipboard(std::string_view utf8) {
  if (!started_ || handedOver_) return;
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string seq = "\033]52;c;";
  for (size_t i = 0; i < utf8.size(); i += 3) {
    const uint32_t a = uint8_t(utf8[i]);
    const uint32_t b = i + 1 < utf8.size() ? uint8_t(utf8[i + 1]) : 0;
    const uint32_t c = i + 2 < utf8.size() ? uint8_t(utf8[i + 2]) : 0;
    const uint32_t v = (a << 16) | (b << 8) | c;
    seq += digits[(v >> 18) & 63];
    seq += digits[(v >> 12) & 63];
    seq += i + 1 < utf8.size() ? digits[(v >> 6) & 63] : '=';
    seq += i + 2 < utf8.size() ? digits[v & 63] : '=';
  }
  seq += '\a';
  fflush(stdout);
  WriteAll(seq.data(), seq.size());
}

void TTerminalConsole::Bell() {
  if (started_) beep();
}

void TTerminalConsole::ColorChanged(int color, uint8_t r, uint8_t g, uint8_t b) {
  if (!started_ || !can_change_color() || color < 0 || color > 15) return;
  auto scale = [](uint8_t v) { return short(int(v) * 1000 / 63); };
  init_color(CursesColor(color), scale(r), scale(g), scale(b));
}

}  // namespace orb::platform
