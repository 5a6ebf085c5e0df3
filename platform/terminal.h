// The terminal backend of the console on ncursesw: the cell bytes go out as
// UTF-8 by the console's glyph set, PC attributes as terminal colours (bits 0
// and 2 swapped, bright foregrounds, bright backgrounds where the terminal
// has sixteen colours), keys and mouse reports come in through the decoder of
// platform/keys.h, a resize (SIGWINCH) is taken over, and the terminal is put
// back on every way out: the backend's Shutdown, the exit chain of Halt, the
// end of the process and the signals of a crash or a kill.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace orb::platform {

class TTerminalConsole : public TConsoleBackend {
 public:
  TTerminalConsole();
  ~TTerminalConsole() override;
  TTerminalConsole(const TTerminalConsole&) = delete;
  TTerminalConsole& operator=(const TTerminalConsole&) = delete;

  // Takes over the terminal on standard input and output. The locale comes
  // from the environment, falling back to C.UTF-8 when it is not UTF-8.
  // False (with a reason) when there is no terminal.
  bool Start(std::string* why = nullptr);
  bool Started() const { return started_; }

  void Present(const TScreenBuffer& screen, int cursorCol, int cursorRow, TCursorShape shape) override;
  bool Poll(TConsoleEvent& ev, int waitMs) override;
  void DeviceSize(int& columns, int& rows) override;
  bool HasMouse() override { return started_; }
  bool DeliversLayoutCharacters() override { return true; }
  void Bell() override;
  void ColorChanged(int color, uint8_t r, uint8_t g, uint8_t b) override;
  void Shutdown() override;
  // Leaves curses mode for an outside program: mouse reports off, the
  // normal screen and the terminal's modes as they were before Start; and
  // back: our modes, mouse reports on, the next Present redraws every cell.
  // The text goes to the terminal's clipboard (its clipboard escape; a
  // terminal that does not take it ignores it).
  void PutClipboard(std::string_view utf8) override;
  void WriteHandedOver(std::string_view utf8) override;
  void HandOver() override;
  void TakeBack() override;
  bool HandedOver() const { return handedOver_; }
  // Standard input reached its end and everything read from it was given.
  bool InputClosed() override { return inputClosed_ && input_.empty() && pasted_.empty(); }

  // Milliseconds a lone Esc waits for the rest of a sequence.
  static constexpr int kEscapeWaitMs = 40;

 private:
  bool ReadInput(int waitMs);
  short PairOf(uint8_t attr, int& extra);

  bool started_ = false;
  bool handedOver_ = false;
  bool inputClosed_ = false;
  std::string input_;
  std::vector<uint16_t> pasted_;  // the keys of a paste still to deliver
  uint8_t buttons_ = 0;
  int pairsUsed_ = 0;
  short pairOf_[256];
  bool fullColors_ = false;
  bool brightBackgrounds_ = false;
  int lastCols_ = 0, lastRows_ = 0;
};

// Puts the terminal back as it was before Start (safe in a signal handler).
void RestoreTerminal();

}  // namespace orb::platform
