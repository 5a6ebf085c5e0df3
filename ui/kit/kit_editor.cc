#include "ui/kit/kit_editor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "ui/common/codepage.h"
#include "ui/kit/mouse.h"

namespace orb::ui {

using namespace orb::platform;

namespace {

struct TEditorUnit {
  bool insert = true;
  std::function<uint16_t()> reader;
};

TEditorUnit& U() {
  static TEditorUnit u;
  return u;
}

constexpr char kEnd = 26;

std::vector<std::string> SplitLines(const char* buf, size_t size) {
  size_t n = 0;
  while (n < size && buf[n] != kEnd) ++n;
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < n; ++i) {
    if (buf[i] == '\r' && i + 1 < n && buf[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += buf[i];
    }
  }
  return lines;
}

size_t TextLength(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const auto& l : lines) n += l.size();
  return n + 2 * (lines.size() - 1);
}

void Store(const std::vector<std::string>& lines, char* buf, size_t size) {
  std::memset(buf, kEnd, size);
  size_t p = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && p + 2 < size) {
      buf[p++] = '\r';
      buf[p++] = '\n';
    }
    for (char c : lines[i])
      if (p + 1 < size) buf[p++] = c;
  }
}

}  // namespace

TKeyTable& MemoKeyTable() {
  static TKeyTable t = [] {
    TKeyTable k(256);
    auto bind = [&](uint8_t cmd, uint16_t key) { BindCommandKey(k, k.bytes.size(), cmd, 1, key, 0); };
    bind(meLeft, kKeyLeft);
    bind(meRight, kKeyRight);
    bind(meUp, kKeyUp);
    bind(meDown, kKeyDown);
    bind(meHome, kKeyHome);
    bind(meEnd, kKeyEnd);
    bind(mePgUp, kKeyPgUp);
    bind(mePgDn, kKeyPgDn);
    bind(meTextStart, kKeyCtrlPgUp);
    bind(meTextEnd, kKeyCtrlPgDn);
    bind(meBackspace, kKeyBackspace);
    bind(meDelete, kKeyDel);
    bind(meEnter, kKeyEnter);
    bind(meInsert, kKeyIns);
    bind(meDeleteLine, CtrlKeyWordOf('Y'));
    bind(meTab, kKeyTab);
    bind(meEscape, kKeyEsc);
    bind(meSave, KeyF(2));
    return k;
  }();
  return t;
}

void SetMemoKeyReader(std::function<uint16_t()> reader) { U().reader = std::move(reader); }
bool InsertState() { return U().insert; }
void SetInsertState(bool on) { U().insert = on; }

uint8_t EditMemo(char* buffer, size_t size, int left, int top, int right, int bottom, uint8_t attr) {
  if (size == 0 || right < left || bottom < top) return meEscape;
  std::vector<std::string> lines = SplitLines(buffer, size);
  const int width = right - left + 1, height = bottom - top + 1;
  size_t row = 0, col = 0;  // cursor in the text (0-based)
  size_t firstRow = 0, firstCol = 0;
  const size_t room = size - 1;  // characters the buffer can hold
  TCursorState savedCursor = GetCursorState();
  SetButtonChord(true);
  TKeyReader reader = U().reader ? U().reader : TKeyReader(ReadKeyWord);
  for (;;) {
    col = std::min(col, lines[row].size());
    if (row < firstRow) firstRow = row;
    if (row >= firstRow + size_t(height)) firstRow = row - size_t(height) + 1;
    if (col < firstCol) firstCol = col;
    if (col >= firstCol + size_t(width)) firstCol = col - size_t(width) + 1;
    HideMouse();
    for (int r = 0; r < height; ++r) {
      size_t li = firstRow + size_t(r);
      std::string t = li < lines.size() && firstCol < lines[li].size() ? lines[li].substr(firstCol) : "";
      t = ScreenCodePage(t.substr(0, size_t(width)));
      t.append(size_t(width) - t.size(), ' ');
      FastWrite(left, top + r, t, attr);
    }
    ShowMouse();
    GotoXYAbs(left + int(col - firstCol), top + int(row - firstRow));
    SetCursorShape(U().insert ? csNormal : csBlock);
    uint16_t last = 0;
    uint8_t cmd = ReadCommand(MemoKeyTable(), reader, last);
    std::string& line = lines[row];
    switch (cmd) {
      case 1: {
        char ch = ScreenTextToKamenicky(std::string(1, char(last & 0xFF)))[0];
        bool over = !U().insert && col < line.size();
        if (!over && TextLength(lines) >= room) {
          ConsoleBell();
          break;
        }
        if (over) line[col] = ch;
        else line.insert(col, 1, ch);
        ++col;
        break;
      }
      case meTab: {
        size_t n = 8 - col % 8;
        n = std::min(n, room > TextLength(lines) ? room - TextLength(lines) : 0);
        line.insert(col, n, ' ');
        col += n;
        break;
      }
      case meLeft:
        if (col > 0) --col;
        else if (row > 0) col = lines[--row].size();
        break;
      case meRight:
        if (col < line.size()) ++col;
        else if (row + 1 < lines.size()) ++row, col = 0;
        break;
      case meUp:
        if (row > 0) --row;
        break;
      case meDown:
        if (row + 1 < lines.size()) ++row;
        break;
      case meHome: col = 0; break;
      case meEnd: col = line.size(); break;
      case mePgUp: row = row > size_t(height) ? row - size_t(height) : 0; break;
      case mePgDn: row = std::min(lines.size() - 1, row + size_t(height)); break;
      case meTextStart: row = col = 0; break;
      case meTextEnd:
        row = lines.size() - 1;
        col = lines[row].size();
        break;
      case meBackspace:
        if (col > 0) {
          line.erase(--col, 1);
        } else if (row > 0) {
          col = lines[row - 1].size();
          lines[row - 1] += line;
          lines.erase(lines.begin() + long(row));
          --row;
        }
        break;
      case meDelete:
        if (col < line.size()) line.erase(col, 1);
        else if (row + 1 < lines.size()) {
          line += lines[row + 1];
          lines.erase(lines.begin() + long(row) + 1);
        }
        break;
      case meEnter:
        if (TextLength(lines) + 2 > room) {
          ConsoleBell();
          break;
        }
        lines.insert(lines.begin() + long(row) + 1, line.substr(col));
        lines[row].resize(col);
        ++row;
        col = 0;
        break;
      case meInsert: U().insert = !U().insert; break;
      case meDeleteLine:
        if (lines.size() > 1) {
          lines.erase(lines.begin() + long(row));
          row = std::min(row, lines.size() - 1);
        } else {
          lines[0].clear();
        }
        col = 0;
        break;
      default:
        if (cmd >= meEscape) {
          Store(lines, buffer, size);
          RestoreCursorState(savedCursor);
          return cmd;
        }
        break;
    }
  }
}

}  // namespace orb::ui
