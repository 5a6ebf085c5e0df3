#include "ui/tools/help_viewer.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/le.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/kit_pick.h"
#include "common/memory.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
using namespace orb::common;

namespace {

THelpState g_state;

struct TKeyTables {
  TKeyTable help{200};
  bool built = false;
};
TKeyTables g_keys;

constexpr uint8_t kLinkColor = 4;  // colour-stack code of a reference's text
constexpr size_t kColorStackDepth = 9;

void BuildHelpKeys(TKeyTable& t) {
  using namespace platform;
  auto one = [&](uint8_t cmd, uint16_t key) { BindCommandKey(t, t.bytes.size(), cmd, 1, key, 0); };
  auto two = [&](uint8_t cmd, uint16_t a, uint16_t b) { BindCommandKey(t, t.bytes.size(), cmd, 2, a, b); };
  one(hcUp, kKeyUp);
  one(hcUp, CtrlKeyWordOf('E'));
  one(hcUp, CtrlKeyWordOf('W'));
  one(hcDown, kKeyDown);
  one(hcDown, CtrlKeyWordOf('X'));
  one(hcDown, CtrlKeyWordOf('Z'));
  one(hcPgUp, kKeyPgUp);
  one(hcPgUp, CtrlKeyWordOf('R'));
  one(hcPgDn, kKeyPgDn);
  one(hcPgDn, CtrlKeyWordOf('C'));
  one(hcLeft, kKeyLeft);
  one(hcLeft, CtrlKeyWordOf('S'));
  one(hcRight, kKeyRight);
  one(hcRight, CtrlKeyWordOf('D'));
  one(hcQuit, kKeyEsc);
  one(hcFollow, kKeyEnter);
  one(hcBack, KeyAltF(1));
  one(hcHome, kKeyHome);
  two(hcHome, CtrlKeyWordOf('Q'), CtrlKeyWordOf('R'));
  one(hcEnd, kKeyEnd);
  two(hcEnd, CtrlKeyWordOf('Q'), CtrlKeyWordOf('C'));
  one(hcTopicList, KeyF(1));
  one(hcMouse, kKeyMousePseudo);
  one(hcMouse, MouseKeyCode(1));      // left click
  one(hcQuit, MouseKeyCode(2));       // the leave event (right button)
  one(hcTopicList, MouseKeyCode(3));  // the help event (both buttons)
}

uint16_t ReadKey() {
  if (g_state.keyReader) return g_state.keyReader();
  const TMouseState& m = MouseState();
  return (m.present && m.eventsInstalled) ? ReadKeyOrMouse() : platform::ReadKeyWord();
}

bool ValidRecord(const THelpFile* h) { return h != nullptr && std::memcmp(h->header.id, kHelpFileId, 4) == 0; }

int Width(const THelpFile& h) { return h.header.width; }

// Colour stack: the same code again returns to the previous colour.
void SwitchColor(std::vector<uint8_t>& stack, uint8_t code) {
  if (!stack.empty() && stack.back() == code) {
    stack.pop_back();
  } else if (stack.size() < kColorStackDepth) {
    stack.push_back(code);
  }
}

uint8_t ColorOf(const THelpFile& h, const std::vector<uint8_t>& stack) {
  if (stack.empty()) return h.colors[1];
  uint8_t c = stack.back();
  if (c == kLinkColor) return h.colors[4];
  return h.colors[size_t(4 + c)];
}

bool ReadNamesAndOrder(THelpFile& h) {
  if (!h.names.empty()) return true;
  const uint16_t n = HelpTopicCount(h);
  const size_t L = h.header.nameSize;
  std::vector<uint8_t> buf(n * L);
  size_t done = 0;
  if (n > 0 && L > 0) {
    if (platform::ReadAt(h.file, 28, buf.data(), buf.size(), done) != platform::deNone || done != buf.size())
      return false;
  }
  h.names.resize(n);
  for (uint16_t i = 0; i < n && L > 0; ++i) {
    const uint8_t* e = buf.data() + i * L;
    size_t len = std::min<size_t>(e[0], L - 1);
    h.names[i].assign(reinterpret_cast<const char*>(e + 1), len);
  }
  const uint16_t count = GetLE16(h.header.listCount);
  std::vector<uint8_t> order(2u * count);
  if (count > 0) {
    if (platform::ReadAt(h.file, 28 + uint64_t(n) * (L + 6), order.data(), order.size(), done) != platform::deNone ||
        done != order.size())
      return false;
  }
  h.listOrder.resize(count);
  for (uint16_t i = 0; i < count; ++i) h.listOrder[i] = GetLE16(order.data() + 2 * i);
  return true;
}

std::vector<int> LinksOnPage(const THelpFile& h, int page) {
  std::vector<int> r;
  for (int i = 0; i < int(h.links.size()); ++i)
    if (h.links[size_t(i)].page == page) r.push_back(i);
  return r;
}

void EnterPage(THelpFile& h, int page, int wanted) {
  h.page = std::clamp(page, 1, std::max(1, h.pageCount));
  std::vector<int> on = LinksOnPage(h, h.page);
  h.selectedLink = on.empty() ? -1 : on.front();
  for (int i : on)
    if (i == wanted) h.selectedLink = i;
}

void MoveSideways(THelpFile& h, int dir) {
  std::vector<int> on = LinksOnPage(h, h.page);
  if (on.empty()) return;
  auto it = std::find(on.begin(), on.end(), h.selectedLink);
  int k = it == on.end() ? 0 : int(it - on.begin());
  k = (k + dir + int(on.size())) % int(on.size());
  h.selectedLink = on[size_t(k)];
}

void MoveVertically(THelpFile& h, int dir) {
  std::vector<int> on = LinksOnPage(h, h.page);
  if (on.empty()) return;
  auto it = std::find(on.begin(), on.end(), h.selectedLink);
  const int n = int(on.size());
  int k = it == on.end() ? 0 : int(it - on.begin());
  const THelpLink old = h.links[size_t(on[size_t(k)])];
  int found = -1;
  for (int step = 1; step < n; ++step) {
    int j = ((k + dir * step) % n + n) % n;
    if (h.links[size_t(on[size_t(j)])].line != old.line) {
      found = j;
      break;
    }
  }
  if (found < 0) return;
  const int line = h.links[size_t(on[size_t(found)])].line;
  int j = found;
  auto before = [&](int col) { return dir > 0 ? col < old.column : col > old.column; };
  while (before(h.links[size_t(on[size_t(j)])].column)) {
    int next = ((j + dir) % n + n) % n;
    if (h.links[size_t(on[size_t(next)])].line != line || next == found) break;
    j = next;
  }
  h.selectedLink = on[size_t(j)];
}

void DrawPageIndicator(const THelpFile& h) {
  const int width = Width(h);
  if (!h.frameOn || !h.pageIndicatorOn || width < 17) return;
  std::string piece(11, char(h.frame.c[4]));
  const bool prev = h.page > 1, next = h.page < h.pageCount;
  if (prev) piece.replace(0, 5, " PgUp");
  if (next) piece.replace(6, 5, "PgDn ");
  if (prev && next) piece[5] = '/';
  platform::FastWrite(h.left + width - 14, h.top + h.height - 1, ScreenCodePage(piece), h.colors[0]);
}

void DrawScrollBar(const THelpFile& h) {
  if (!h.frameOn || !h.scrollBarOn || !MouseState().present) return;
  const int col = h.left + Width(h) - 1;
  const int top = h.top + 1, bottom = h.top + h.height - 2;
  if (bottom - top < 1) return;
  platform::FastWrite(col, top, "\x18", 0xF0);
  platform::FastWrite(col, bottom, "\x19", 0xF0);
  for (int r = top + 1; r < bottom; ++r) platform::FastWrite(col, r, "\xB1", 15);
  const int length = bottom - top - 2;
  if (length <= 0) return;
  int row = top + 1;
  if (h.pageCount > 1) row = top + 1 + (length * (h.page - 1)) / (h.pageCount - 1);
  if (row >= bottom) row = bottom - 1;
  platform::FastWrite(col, row, "\x04", 15);
}

bool RunTopicList(THelpFile& h, bool& leave, uint16_t& chosen) {
  leave = false;
  chosen = 0;
  const uint16_t count = GetLE16(h.header.listCount);
  if (count == 0 || h.listColumns <= 0) return false;
  if (!ReadNamesAndOrder(h)) return false;
  TPickList p;
  p.left = h.left;
  p.top = h.top;
  p.right = h.left + Width(h) - 1;
  p.bottom = h.top + h.height - 1;
  p.framed = true;
  p.title = std::string("\x10 Seznam položek nápovědy \x11"_kam);
  p.colors = TPickColors{h.colors[1], h.colors[0], h.colors[2], h.colors[0],  h.colors[3], h.colors[5],
                         h.colors[8], h.colors[7], h.colors[9], h.colors[10], h.colors[2]};
  p.items = count;
  p.columns = h.listColumns;
  p.line = [&h](int index) {
    TPickItem it;
    uint16_t t = h.listOrder[size_t(index - 1)];
    if (t >= 1 && t <= h.names.size()) it.text = " " + h.names[t - 1];
    return it;
  };
  p.choice = std::clamp(g_state.listChoice, 1, int(count));
  p.firstRow = std::max(1, g_state.listFirstRow);
  int keyCount = 0;
  uint16_t k1 = 0, k2 = 0;
  KeysOfCommand(HelpKeyTable(), hcBack, keyCount, k1, k2);
  TKeyTable& pick = PickListKeyTable();
  if (keyCount > 0) BindCommandKey(pick, pick.bytes.size(), kPickBackCommand, keyCount, k1, k2);
  bool ran = RunPickList(p);
  if (keyCount > 0) BindCommandKey(pick, pick.bytes.size(), 0, keyCount, k1, k2);
  if (!ran) return false;
  g_state.listChoice = p.choice;
  g_state.listFirstRow = p.firstRow;
  if (p.command == pkSelect) {
    chosen = h.listOrder[size_t(p.choice - 1)];
    return true;
  }
  if (p.command == kPickBackCommand) return false;
  leave = true;  // Esc leaves the viewer
  return false;
}

// A click: on the scroll bar the arrows page and the bar moves to its page;
// in the text it selects the reference under the pointer, and a click on
// the selected one follows it (true).
bool HandleClick(THelpFile& h, int column, int row) {
  const int width = Width(h);
  const int barColumn = h.left + width - 1;
  const int top = h.top + 1, bottom = h.top + h.height - 2;
  if (h.frameOn && h.scrollBarOn && MouseState().present && column == barColumn) {
    if (row == top) {
      if (h.page > 1) EnterPage(h, h.page - 1, -1);
    } else if (row == bottom) {
      if (h.page < h.pageCount) EnterPage(h, h.page + 1, -1);
    } else if (row > top && row < bottom && h.pageCount > 1) {
      const int length = std::max(1, bottom - top - 2);
      const int page = 1 + ((row - top - 1) * (h.pageCount - 1) + length / 2) / length;
      EnterPage(h, std::clamp(page, 1, h.pageCount), -1);
    }
    return false;
  }
  const int line = row - h.top;            // text lines start below the frame
  const int textColumn = column - h.left;  // inner columns from 1
  for (int i : LinksOnPage(h, h.page)) {
    const THelpLink& l = h.links[size_t(i)];
    const int visible = std::max(1, l.textLength - 1);
    if (l.line == line && textColumn >= l.column && textColumn < l.column + visible) {
      if (i == h.selectedLink) return true;
      h.selectedLink = i;
      return false;
    }
  }
  return false;
}

}  // namespace

THelpState& HelpState() { return g_state; }
void ResetHelpState() {
  g_state = THelpState{};
  g_keys = TKeyTables{};
}

TKeyTable& HelpKeyTable() {
  if (!g_keys.built) {
    BuildHelpKeys(g_keys.help);
    g_keys.built = true;
  }
  return g_keys.help;
}

uint16_t HelpTopicCount(const THelpFile& h) { return GetLE16(h.header.topics); }

std::string_view HelpOpenErrorText(int code) {
  switch (code) {
    case heHelpNotFound: return "Soubor nenalezen"_kam;
    case heHelpShortHeader: return "Chyba souboru"_kam;
    case heHelpWrongFormat: return "Soubor nemá očekávaný formát"_kam;
    case heHelpNoMemory: return "Nedostatek volné paměti pro zpracování souboru"_kam;
    default: return "Chyba při inicializaci nápovědy."_kam;
  }
}

int OpenHelpFile(std::string_view name, int leftColumn, int topRow, int bottomRow, int listColumns,
                 const THelpColors& colors, THelpFile*& help) {
  help = nullptr;
  platform::TFileHandle f = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(name, true, true, f);
  if (e != platform::deNone) return e == platform::dePathNotFound ? heHelpNotFound : e;
  auto* h = new THelpFile;
  h->file = f;
  auto fail = [&](int code) {
    platform::CloseFile(f);
    delete h;
    return code;
  };
  size_t done = 0;
  e = platform::ReadAt(f, 0, &h->header, sizeof(THelpHeader), done);
  if (e != platform::deNone) return fail(e);
  if (done < sizeof(THelpHeader)) return fail(heHelpShortHeader);
  if (std::memcmp(h->header.id, kHelpFileId, 4) != 0) return fail(heHelpWrongFormat);
  const uint16_t bufferSize = GetLE16(h->header.bufferSize);
  void* probe = nullptr;
  if (!TryGetMem(probe, bufferSize == 0 ? 1 : bufferSize)) return fail(heHelpNoMemory);
  DisposeBlock(probe, bufferSize == 0 ? 1 : bufferSize);
  h->topic.assign(bufferSize, 0);
  h->top = topRow;
  h->left = leftColumn;
  h->height = bottomRow - topRow + 1;
  const int L = h->header.nameSize;
  int fits = L > 1 ? (int(h->header.width) - 4) / (L - 1) : 0;
  h->listColumns = std::max(0, std::min(fits, listColumns));
  h->colors = colors;
  h->frame = FrameChars();
  h->lastColumn = int(h->header.width) - 3;
  help = h;
  return 0;
}

void CloseHelpFile(THelpFile*& help) {
  if (!ValidRecord(help)) return;
  platform::CloseFile(help->file);
  delete help;
  help = nullptr;
}

std::string TopicName(THelpFile* help, uint16_t topic) {
  if (!ValidRecord(help) || topic == 0 || topic > HelpTopicCount(*help)) return {};
  if (!ReadNamesAndOrder(*help)) return {};
  return " " + help->names[topic - 1] + " ";
}

std::vector<uint8_t> DecompressHelpText(const uint8_t charTable[15], const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  size_t nibbles = size * 2, k = 0;
  auto next = [&](uint8_t& v) {
    if (k >= nibbles) return false;
    uint8_t b = data[k / 2];
    v = (k % 2 == 0) ? (b & 0x0F) : (b >> 4);
    ++k;
    return true;
  };
  uint8_t c;
  while (next(c)) {
    if (c < 15) {
      out.push_back(charTable[c]);
    } else {
      uint8_t lo, hi;
      if (!next(lo) || !next(hi)) break;
      out.push_back(uint8_t(lo | (hi << 4)));
    }
  }
  return out;
}

bool LoadHelpTopic(THelpFile& h, uint16_t topic) {
  const uint16_t n = HelpTopicCount(h);
  if (topic == 0 || topic > n) return false;
  uint8_t entry[6];
  size_t done = 0;
  uint64_t pos = 28 + uint64_t(n) * h.header.nameSize + uint64_t(topic - 1) * 6;
  if (platform::ReadAt(h.file, pos, entry, 6, done) != platform::deNone || done != 6) return false;
  const uint32_t at = GetLE32(entry);
  const uint16_t size = GetLE16(entry + 4);
  if (at == 0xFFFFFFFFu || size == 0) return false;
  std::vector<uint8_t> packed(size);
  if (platform::ReadAt(h.file, at, packed.data(), size, done) != platform::deNone || done != size) return false;
  std::vector<uint8_t> text = DecompressHelpText(h.header.charTable, packed.data(), size);
  // The text goes into the topic buffer; it always ends with the end byte.
  h.topic.assign(h.topic.size(), 0);
  if (h.topic.empty()) return false;
  size_t len = std::min(text.size(), h.topic.size() - 1);
  std::copy(text.begin(), text.begin() + long(len), h.topic.begin());
  h.currentTopic = topic;
  return true;
}

void PaginateHelpTopic(THelpFile& h) {
  h.pages.clear();
  h.links.clear();
  const int linesPerPage = std::max(1, h.height - 2);
  std::vector<uint8_t> stack;
  int column = h.firstColumn, line = 0;
  int openLink = -1;
  h.pages.push_back({0, stack});
  bool pageEmpty = true;
  auto newPage = [&](int at) -> bool {
    if (int(h.pages.size()) >= kHelpMaxPages) return false;
    h.pages.push_back({at, stack});
    line = 0;
    column = h.firstColumn;
    pageEmpty = true;
    return true;
  };
  const std::vector<uint8_t>& t = h.topic;
  size_t i = 0;
  for (; i < t.size(); ++i) {
    uint8_t b = t[i];
    if (b == 0) break;
    if (b >= 1 && b <= 3) {
      SwitchColor(stack, b);
    } else if (b == 5) {
      SwitchColor(stack, kLinkColor);
      if (openLink >= 0 && int(i) != h.links[size_t(openLink)].textStart) {
        h.links[size_t(openLink)].textLength = int(i) - h.links[size_t(openLink)].textStart;
        openLink = -1;
      }
    } else if (b == 4) {
      if (i + 2 < t.size()) {
        if (h.links.size() < size_t(kHelpMaxLinks)) {
          THelpLink l;
          l.page = int(h.pages.size());
          l.line = line + 1;
          l.column = column;
          l.textStart = int(i) + 3;
          l.target = GetLE16(&t[i + 1]);
          h.links.push_back(l);
          openLink = int(h.links.size()) - 1;
        }
        i += 2;
      }
      pageEmpty = false;
    } else if (b == 13) {
      ++line;
      column = h.firstColumn;
      pageEmpty = false;
      if (line >= linesPerPage && !newPage(int(i) + 1)) break;
    } else if (b == 12) {
      if (!pageEmpty) {
        if (!newPage(int(i) + 1)) break;
      } else {
        h.pages.back().position = int(i) + 1;  // ignored at the very start of a page
      }
    } else {
      ++column;
      pageEmpty = false;
    }
  }
  // A last page that holds nothing (the text ended right after a break)
  // is not counted.
  if (h.pages.size() > 1 && (h.pages.back().position >= int(t.size()) || t[size_t(h.pages.back().position)] == 0))
    h.pages.pop_back();
  h.pageCount = int(h.pages.size());
}

void DrawHelpPage(THelpFile& h) {
  ClearWindowArea();
  if (h.pages.empty()) return;
  const THelpPageStart& ps = h.pages[size_t(h.page - 1)];
  const int end = h.page < h.pageCount ? h.pages[size_t(h.page)].position : int(h.topic.size());
  std::vector<uint8_t> stack = ps.colorStack;
  int column = h.firstColumn, row = 1;
  int inLink = -1;  // index into links of the reference whose text is being drawn
  const std::vector<uint8_t>& t = h.topic;
  // A page that starts inside a reference's text.
  for (int li = 0; li < int(h.links.size()); ++li) {
    const THelpLink& l = h.links[size_t(li)];
    if (l.textStart < ps.position && l.textStart + l.textLength > ps.position) inLink = li;
  }
  for (int i = ps.position; i < end && i < int(t.size()); ++i) {
    uint8_t b = t[size_t(i)];
    if (b == 0) break;
    if (b >= 1 && b <= 3) {
      SwitchColor(stack, b);
    } else if (b == 5) {
      SwitchColor(stack, kLinkColor);
      if (inLink < 0) {
        for (int li = 0; li < int(h.links.size()); ++li)
          if (h.links[size_t(li)].textStart == i) inLink = li;
      } else if (i == h.links[size_t(inLink)].textStart + h.links[size_t(inLink)].textLength) {
        inLink = -1;
      }
    } else if (b == 4) {
      i += 2;
    } else if (b == 13) {
      ++row;
      column = h.firstColumn;
    } else if (b == 12) {
      // nothing to draw
    } else {
      if (column <= h.lastColumn) {
        uint8_t ch = b;
        uint8_t attr = ColorOf(h, stack);
        if (inLink >= 0) {
          const THelpLink& l = h.links[size_t(inLink)];
          if (inLink == h.selectedLink) {
            attr = h.colors[3];
            if (i == l.textStart + 1) ch = 0x10;
            if (i == l.textStart + l.textLength - 1) ch = 0x11;
          } else {
            attr = h.colors[4];
          }
        }
        std::string s(1, char(ch));
        WriteInWindow(column, row, (ch == 0x10 || ch == 0x11) ? s : ScreenCodePage(s), attr);
      }
      ++column;
    }
  }
  DrawPageIndicator(h);
  DrawScrollBar(h);
}

void PushHelpHistory(THelpFile& h, const THelpHistoryEntry& e) {
  h.history[size_t(h.historyHead)] = e;
  h.historyHead = (h.historyHead + 1) % kHelpHistorySize;
  if (h.historyHead == h.historyTail) h.historyTail = (h.historyTail + 1) % kHelpHistorySize;
}

THelpHistoryEntry PopHelpHistory(THelpFile& h) {
  if (h.historyHead == h.historyTail) return {};
  h.historyHead = (h.historyHead - 1 + kHelpHistorySize) % kHelpHistorySize;
  return h.history[size_t(h.historyHead)];
}

bool ShowHelpTopic(THelpFile* help, uint16_t topic) {
  if (!ValidRecord(help)) return false;
  THelpFile& h = *help;
  if (topic == 0 || topic > HelpTopicCount(h)) return false;
  if (!LoadHelpTopic(h, topic)) return false;
  PaginateHelpTopic(h);
  EnterPage(h, 1, -1);

  const int width = Width(h);
  TWindow* w = MakeWindow(h.left, h.top, h.left + width - 1, h.top + h.height - 1, h.frameOn, true, true, h.colors[1],
                          h.colors[0], h.colors[2], TopicName(help, topic));
  if (w == nullptr || !DisplayWindow(w)) {
    DisposeWindow(w);
    return false;
  }
  const platform::TCursorState cursor = platform::GetCursorState();
  if (g_state.hideCursor) platform::SetCursorShape(platform::csHidden);
  const TFrameChars savedFrame = FrameChars();
  const TMouseState savedMouse = MouseState();
  if (MouseState().present) SetMouseWindow(h.left, h.top, h.left + width - 1, h.top + h.height - 1);

  auto retitle = [&] {
    w->header = TopicName(help, h.currentTopic);
    EraseTopWindow();
    DisplayWindow(w);
  };
  auto showTopic = [&](uint16_t t, int page, int link) -> bool {
    if (!LoadHelpTopic(h, t)) return false;
    PaginateHelpTopic(h);
    EnterPage(h, page, link);
    retitle();
    return true;
  };
  auto current = [&] {
    return THelpHistoryEntry{h.currentTopic, uint16_t(h.page), uint16_t(h.selectedLink < 0 ? 0 : h.selectedLink)};
  };

  bool result = true;
  bool running = true;
  // Follows the selected reference; one without a target opens the topic list.
  auto followSelected = [&] {
    const uint16_t target = h.links[size_t(h.selectedLink)].target;
    uint16_t next = target;
    if (target == 0) {
      bool leave = false;
      if (!RunTopicList(h, leave, next)) {
        if (leave) running = false;
        return;
      }
    }
    PushHelpHistory(h, current());
    if (!showTopic(next, 1, -1)) {
      result = false;
      running = false;
    }
  };
  while (running) {
    DrawHelpPage(h);
    uint16_t lastKey = 0;
    uint8_t cmd = ReadCommand(HelpKeyTable(), ReadKey, lastKey);
    // The key word 0: the key reader has nothing more to give (no input
    // device); the viewer is left as with Esc.
    if (cmd == 0 && lastKey == 0) cmd = hcQuit;
    switch (cmd) {
      case hcUp: MoveVertically(h, -1); break;
      case hcDown: MoveVertically(h, +1); break;
      case hcLeft: MoveSideways(h, -1); break;
      case hcRight: MoveSideways(h, +1); break;
      case hcPgUp:
        if (h.page > 1) EnterPage(h, h.page - 1, -1);
        break;
      case hcPgDn:
        if (h.page < h.pageCount) EnterPage(h, h.page + 1, -1);
        break;
      case hcHome: EnterPage(h, 1, -1); break;
      case hcEnd: EnterPage(h, h.pageCount, -1); break;
      case hcQuit:
        PushHelpHistory(h, current());
        running = false;
        break;
      case hcFollow: {
        if (h.selectedLink < 0) break;
        followSelected();
        break;
      }
      case hcBack: {
        THelpHistoryEntry e = PopHelpHistory(h);
        if (e.topic == 0) break;
        if (!showTopic(e.topic, e.page, e.link)) {
          result = false;
          running = false;
        }
        break;
      }
      case hcMouse: {
        const TMouseState& m = MouseState();
        if (!HandleClick(h, m.winLeft + m.clickColumn, m.winTop + m.clickRow) || h.selectedLink < 0) break;
        followSelected();
        break;
      }
      case hcTopicList: {
        bool leave = false;
        uint16_t chosen = 0;
        if (RunTopicList(h, leave, chosen)) {
          PushHelpHistory(h, current());
          if (!showTopic(chosen, 1, -1)) {
            result = false;
            running = false;
          }
        } else if (leave) {
          running = false;
        }
        break;
      }
      default: break;
    }
  }
  EraseTopWindow();
  DisposeWindow(w);
  platform::RestoreCursorState(cursor);
  SetFrameChars(savedFrame);
  if (savedMouse.present) {
    SetMouseWindow(savedMouse.winLeft + 1, savedMouse.winTop + 1, savedMouse.winRight, savedMouse.winBottom);
  }
  return result;
}

}  // namespace orb::ui
