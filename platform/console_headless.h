// The headless console backend that tests drive: scripted input in, cells
// out (read them through platform/console.h), and a virtual clock: a delay or
// a tone costs no real time.
//
// A program that waits for a key when the script has run out does not hang:
// the backend reports it on standard error and ends the program through
// Halt(kKeyScriptRanOut) (in tests with SetHaltThrows a ProgramHalt the test
// sees as a failure). Polling for keys in a loop without the script or the
// clock moving counts too: after kIdlePollLimit empty polls it ends the same.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace orb::platform {

inline constexpr int kKeyScriptRanOut = 254;
inline constexpr int kIdlePollLimit = 100000;
inline constexpr int kCallPollLimit = 1000;

class THeadlessConsole : public TConsoleBackend {
 public:
  THeadlessConsole(int columns = 80, int rows = 25);
  ~THeadlessConsole() override;
  THeadlessConsole(const THeadlessConsole&) = delete;
  THeadlessConsole& operator=(const THeadlessConsole&) = delete;

  // Script -----------------------------------------------------------------
  // A key word (flags: the Shift/Ctrl/Alt bits held with it, FFFF unknown).
  THeadlessConsole& Key(uint16_t key, uint16_t flags = 0xFFFF);
  THeadlessConsole& Keys(std::initializer_list<uint16_t> keys);
  // Each byte as a typed character (with its US keyboard scan code; 0 for
  // bytes above 127).
  THeadlessConsole& Type(std::string_view bytes);
  // The user does nothing for ms milliseconds before the next entry.
  THeadlessConsole& Pause(uint32_t ms);
  // A mouse report: buttons held and pointer cell.
  THeadlessConsole& Mouse(uint8_t buttons, int column, int row);
  // The device changes its size.
  THeadlessConsole& Resize(int columns, int rows);
  // Runs f when the program comes to this place of the script, looking for
  // its next input: a test's look at the screen between two keys.
  THeadlessConsole& Call(std::function<void()> f);
  size_t Pending() const { return script_.size(); }
  // The input ends after the script (end of file): the program then gets
  // the key word 0 where the script would have run out.
  THeadlessConsole& CloseInput() {
    inputClosed_ = true;
    return *this;
  }

  // Observations ----------------------------------------------------------
  uint64_t presents() const { return presents_; }
  uint64_t bells() const { return bells_; }
  uint64_t slept() const { return slept_; }
  TManualClock& clock() { return clock_; }
  void SetMouse(bool present) { mouse_ = present; }
  // The device given to an outside program and taken back, counted; while
  // it is handed over the backend shows nothing and delivers no input.
  uint64_t handOvers() const { return handOvers_; }
  uint64_t takeBacks() const { return takeBacks_; }
  bool handedOver() const { return handedOver_; }
  // Runs when the device is handed over: a test's stand-in for what an
  // outside program does to the device (and through it, to the cells).
  void SetWhileHandedOver(std::function<void()> f) { whileHandedOver_ = std::move(f); }

  // Backend ---------------------------------------------------------------
  void Present(const TScreenBuffer&, int, int, TCursorShape) override {
    if (!handedOver_) ++presents_;
  }
  bool Poll(TConsoleEvent& ev, int waitMs) override;
  bool InputClosed() override { return inputClosed_ && script_.empty(); }
  uint64_t NowMs() override { return clock_.MonotonicMs(); }
  void SleepMs(uint32_t ms) override {
    clock_.SleepMs(ms);
    slept_ += ms;
    emptyPolls_ = 0;
  }
  void DeviceSize(int& columns, int& rows) override {
    columns = columns_;
    rows = rows_;
  }
  bool HasMouse() override { return mouse_; }
  void Bell() override { ++bells_; }
  void HandOver() override {
    ++handOvers_;
    handedOver_ = true;
    if (whileHandedOver_) whileHandedOver_();
  }
  void TakeBack() override {
    ++takeBacks_;
    handedOver_ = false;
  }
  void WriteHandedOver(std::string_view utf8) override { handedOverText_ += utf8; }
  // What was written for the user while the device was handed over (UTF-8).
  const std::string& handedOverText() const { return handedOverText_; }

 private:
  struct TEntry {
    enum Kind : uint8_t { kKey, kPause, kMouse, kResize, kCall } kind;
    uint16_t key = 0, flags = 0xFFFF;
    uint32_t ms = 0;
    uint8_t buttons = 0;
    int column = 0, row = 0;
    std::function<void()> call = nullptr;
  };
  [[noreturn]] void RanOut(const char* why);

  std::deque<TEntry> script_;
  int columns_, rows_;
  TManualClock clock_;
  TClock* savedClock_ = nullptr;
  uint64_t slept_ = 0;
  uint64_t presents_ = 0;
  uint64_t bells_ = 0;
  int emptyPolls_ = 0;
  bool mouse_ = false;
  uint64_t handOvers_ = 0, takeBacks_ = 0;
  bool handedOver_ = false;
  std::string handedOverText_;
  bool inputClosed_ = false;
  std::function<void()> whileHandedOver_;
};

}  // namespace orb::platform
