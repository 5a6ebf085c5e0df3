/*
 * Holds one text shared by the entry fields and the editor, and passes each new text on to the
 * console backend if there is one.
 */
#include "ui/kit/clipboard.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"

namespace orb::ui {
namespace {

std::string& Text() {
  static std::string text;
  return text;
}

}  // namespace

void PutClipboardText(std::string_view text) {
  Text() = std::string(text);
  if (platform::TConsoleBackend* b = platform::ConsoleBackend()) b->PutClipboard(KamenickyToUtf8(text));
}

const std::string& ClipboardText() { return Text(); }

void ClearClipboard() { Text().clear(); }

// A field with nothing but blanks gives just the line feed.
std::string FieldClipboardText(std::string_view fieldText) {
  size_t first = 0, last = fieldText.size();
  while (first < last && uint8_t(fieldText[first]) <= 32) ++first;
  while (last > first && uint8_t(fieldText[last - 1]) <= 32) --last;
  return std::string(fieldText.substr(first, last - first)) + "\n";
}

std::string FieldPasteText() {
  std::string out;
  // The cut to 255 comes before CR and LF are dropped, so a text with line ends can give fewer
  // than 255 characters even when more follow.
  for (char c : std::string_view(Text()).substr(0, std::min<size_t>(255, Text().size())))
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace orb::ui
