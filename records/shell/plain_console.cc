/*
 * Sends the start screen's text and key reads through four replaceable hooks, whose defaults use
 * standard output and input. The functions reach the console through these hooks alone, so
 * replacing one also changes PlainWriteLn and PlainKeyPrompt.
 */
#include "records/shell/plain_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/kamenicky.h"

namespace orb::shell {

THook<void(uint8_t, std::string_view)> PlainWriteHook([](uint8_t, std::string_view text) {
  std::string s = KamenickyToUtf8(text);
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
});
THook<void()> PlainLineEndHook([] {
  std::fputc('\n', stdout);
  std::fflush(stdout);
});
THook<void()> PlainClearHook([] {});
THook<uint16_t()> PlainReadKeyHook([]() -> uint16_t {
  unsigned char c = 0;
  ssize_t n;
  do {
    // A signal can interrupt the read; without the retry that would be taken as the end of input.
    n = read(0, &c, 1);
  } while (n < 0 && errno == EINTR);
  // The low byte is not 0, so PlainKeyPrompt returns at once without ending the line.
  if (n != 1) return 0x1C0D;  // no more input: take it as Enter
  return c;
});

void PlainWrite(uint8_t attr, std::string_view text) { PlainWriteHook(attr, text); }
void PlainWriteLn(uint8_t attr, std::string_view text) {
  PlainWriteHook(attr, text);
  PlainLineEndHook();
}
void PlainLineEnd() { PlainLineEndHook(); }
void PlainClear() { PlainClearHook(); }
uint16_t PlainReadKey() { return PlainReadKeyHook(); }

void PlainKeyPrompt() {
  PlainLineEnd();
  PlainWrite(pcHighlight, "Stisknete jakoukoliv klavesu ...\a");
  uint16_t key = PlainReadKey();
  if ((key & 0xFF) == 0) PlainLineEnd();
}

void ResetPlainConsole() {
  PlainWriteHook.Reset();
  PlainLineEndHook.Reset();
  PlainClearHook.Reset();
  PlainReadKeyHook.Reset();
}

}  // namespace orb::shell
