/*
 * Reads and writes text files in one piece, splits text into lines, and opens and closes the
 * windows that dialogs run in. Each file helper opens and closes its own handle, so none stays
 * open between calls. A window from OpenDialogScreen goes back to CloseDialogWindow when the
 * dialog ends.
 */
#include "print/screens/report_files.h"

#include "platform/file.h"
#include "print/screens/report_output.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::print {

std::string FolderWithSeparator(std::string_view folder) {
  std::string f(folder);
  // Either slash counts as a separator, so "C:/A/" stays as it is and "C:\A" becomes "C:\A\".
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

bool ReadWholeTextFile(std::string_view name, std::string& text) {
  text.clear();
  platform::TFileHandle h = -1;
  if (platform::OpenFile(name, true, true, h) != 0) return false;
  uint64_t size = 0;
  bool ok = platform::GetFileSize(h, size) == 0;
  text.assign(size_t(ok ? size : 0), '\0');
  size_t done = 0;
  // A short read counts as failure, while an empty file skips the read and succeeds with empty
  // text.
  if (ok && size > 0) ok = platform::ReadAt(h, 0, text.data(), text.size(), done) == 0 && done == text.size();
  platform::CloseFile(h);
  return ok;
}

bool WriteWholeTextFile(std::string_view name, std::string_view text) {
  platform::TFileHandle h = -1;
  if (!CreateOutputTextFile(h, name)) return false;
  size_t done = 0;
  const bool ok = platform::WriteAt(h, 0, text.data(), text.size(), done) == 0 && done == text.size();
  platform::CloseFile(h);
  return ok;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  // "A\r\n\nB\n" gives "A", "" and "B": blank lines are kept, but a final line end adds no empty
  // line.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string l(text.substr(pos, end - pos));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(std::move(l));
    pos = end + 1;
  }
  return out;
}

ui::TWindow* OpenDialogScreen(ui::TEntryScreen& screen, int width, int height, std::string_view title) {
  int left = 0, top = 0, right = 0, bottom = 0;
  ui::CenterBox(width, height, left, top, right, bottom);
  const ui::TDialogColors colours = ui::ColorSets().DialogColors;
  ui::TWindow* window = nullptr;
  ui::TitledWindowHook(window, colours, left, top, right, bottom, title, false);
  // Read after the window is opened, so that the entry screen gets this window's area.
  const ui::TWindowArea area = ui::CurrentWindow();
  ui::ApplyEntryColors(screen, colours);
  ui::SetEntryWindow(screen, area.left, area.top, area.right, area.bottom, 0, colours[0], colours[1]);
  return window;
}

void CloseDialogWindow(ui::TWindow*& window) {
  if (window == nullptr) return;
  if (ui::TopWindow() == window) {
    ui::TWindow* top = ui::EraseTopWindow();
    ui::DisposeWindow(top);
    window = nullptr;
  } else {
    ui::DisposeWindow(window);
  }
}

}  // namespace orb::print
