#include "ui/kit/kit_window.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/codepage.h"
#include "ui/kit/window_followers.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

// What the kit keeps of a window for new screen sizes: its own place (where
// its owner put it, on a screen of that size), where a new size put it last,
// its picture at its own size while a smaller screen cuts it, and the pane
// its owner draws outside it.
struct TWindowOwnPlace {
  TWindowArea own, placed;
  int ownColumns = 0, ownRows = 0;
  TScreenBuffer whole;
  std::function<void()> pane;
};

struct TKitWindowState {
  TFrameChars frame = kDoubleFrame;
  std::vector<TWindow*> stack;
  std::vector<std::unique_ptr<TWindow>> all;
  std::map<const TWindow*, TWindowOwnPlace> places;
  bool shadow = false;
  uint8_t shadowAttr = 0x08;
  bool areaSet = false;
  TWindowArea area;
  uint8_t textAttr = 0x07;
  int barRow = 0;
  uint8_t barAttr = 0x07;
};

TKitWindowState& S() {
  static TKitWindowState s;
  return s;
}

// The window followers outlive the window state: an entry screen kept for
// the whole run leaves them at its end, whatever order the run ends in.
using TFollowers = std::vector<std::pair<const void*, std::function<void(const TWindowMoves&)>>>;
TFollowers& Followers() {
  static TFollowers* f = new TFollowers;
  return *f;
}

void Covered(const TWindow& w, int& l, int& t, int& r, int& b) {
  l = w.left;
  t = w.top;
  r = w.right + (w.shadow ? 2 : 0);
  b = w.bottom + (w.shadow ? 1 : 0);
  r = std::min(r, ScreenColumns());
  b = std::min(b, ScreenRows());
}

void Draw(TWindow& w) {
  int il = w.left, it = w.top, ir = w.right, ib = w.bottom;
  if (w.framed) {
    DrawFrame(w.left, w.top, w.right, w.bottom, w.frame, w.frameAttr, w.headerAttr, w.header);
    ++il, ++it, --ir, --ib;
  }
  if (w.clear && il <= ir && it <= ib) FillRect(il, it, ir, ib, ' ', w.windowAttr);
  if (w.shadow) DrawShadow(w.left, w.top, w.right, w.bottom, w.shadowAttr);
}

bool Same(const TWindowArea& a, const TWindowArea& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Holds(const TWindowArea& outer, const TWindowArea& a) {
  return a.left >= outer.left && a.top >= outer.top && a.right <= outer.right && a.bottom <= outer.bottom;
}

void Shift(TWindowArea& a, int dx, int dy) {
  a.left += dx, a.right += dx;
  a.top += dy, a.bottom += dy;
}

}  // namespace

TWindowArea TWindow::Inner() const {
  if (!framed) return TWindowArea{left, top, right, bottom};
  return TWindowArea{left + 1, top + 1, right - 1, bottom - 1};
}

TFrameChars& FrameChars() { return S().frame; }
void SetFrameChars(const TFrameChars& f) { S().frame = f; }

void SetScreenBarRow(int row, uint8_t attr) {
  S().barRow = row;
  S().barAttr = attr;
}

void SetWindowShadow(bool on, uint8_t attr) {
  S().shadow = on;
  S().shadowAttr = attr;
}
bool WindowShadowOn() { return S().shadow; }

TWindow* MakeWindow(int left, int top, int right, int bottom, bool frame, bool clear, bool save, uint8_t windowAttr,
                    uint8_t frameAttr, uint8_t headerAttr, std::string_view header) {
  if (left < 1 || top < 1 || right > ScreenColumns() || bottom > ScreenRows()) return nullptr;
  if (right < left || bottom < top) return nullptr;
  if (frame && (right - left < 1 || bottom - top < 1)) return nullptr;
  // A framed window is at least as wide as its title: it grows to the right,
  // or to the left where the screen ends (its contents keep their places
  // unless the screen is too narrow).
  if (frame && !header.empty()) {
    const int extra = int(ScreenCodePage(header).size()) - (right - left - 1);
    if (extra > 0) {
      right += extra;
      if (right > ScreenColumns()) {
        left = std::max(1, left - (right - ScreenColumns()));
        right = ScreenColumns();
      }
    }
  }
  auto w = std::make_unique<TWindow>();
  w->left = left;
  w->top = top;
  w->right = right;
  w->bottom = bottom;
  w->framed = frame;
  w->clear = clear;
  w->save = save;
  w->windowAttr = windowAttr;
  w->frameAttr = frameAttr;
  w->headerAttr = headerAttr;
  w->header = std::string(header);
  w->frame = S().frame;
  w->shadow = S().shadow;
  w->shadowAttr = S().shadowAttr;
  TWindowArea in = w->Inner();
  w->cursor = TCursorState{in.left, in.top, CursorShape()};
  TWindow* p = w.get();
  TWindowOwnPlace& place = S().places[p] = TWindowOwnPlace{};
  place.own = place.placed = TWindowArea{left, top, right, bottom};
  place.ownColumns = ScreenColumns();
  place.ownRows = ScreenRows();
  S().all.push_back(std::move(w));
  return p;
}

bool DisplayWindow(TWindow* w) {
  if (!w || w->shown) return false;
  // Shown again, it is drawn anew: what it showed before is no more its own.
  const auto place = S().places.find(w);
  if (place != S().places.end()) place->second.whole = TScreenBuffer{};
  int l, t, r, b;
  Covered(*w, l, t, r, b);
  w->coveredLeft = l;
  w->coveredTop = t;
  if (w->save) SaveRect(l, t, r, b, w->covered);
  else w->covered = TScreenBuffer{};
  w->barRow = 0;
  w->barCovered = TScreenBuffer{};
  const int bar = S().barRow;
  if (w->save && bar >= w->top && bar <= w->bottom) {
    w->barRow = bar;
    SaveRect(1, bar, ScreenColumns(), bar, w->barCovered);
    if (w->left > 1) FillRect(1, bar, w->left - 1, bar, ' ', S().barAttr);
    if (w->right < ScreenColumns()) FillRect(w->right + 1, bar, ScreenColumns(), bar, ' ', S().barAttr);
  }
  w->previousArea = CurrentWindow();
  w->previousAttr = S().textAttr;
  w->previousCursor = GetCursorState();
  Draw(*w);
  w->shown = true;
  S().stack.push_back(w);
  S().area = w->Inner();
  S().areaSet = true;
  S().textAttr = w->windowAttr;
  GotoXYAbs(w->cursor.col, w->cursor.row);
  return true;
}

TWindow* EraseTopWindow() {
  auto& s = S();
  if (s.stack.empty()) return nullptr;
  TWindow* w = s.stack.back();
  s.stack.pop_back();
  w->cursor = GetCursorState();
  if (w->save) RestoreRect(w->coveredLeft, w->coveredTop, w->covered);
  // The bar row as it was, unless the screen took another width meanwhile
  // (the bar is drawn anew at that width when its menu comes back).
  if (w->barRow != 0 && w->barCovered.columns == ScreenColumns()) RestoreRect(1, w->barRow, w->barCovered);
  w->barRow = 0;
  w->barCovered = TScreenBuffer{};
  w->covered = TScreenBuffer{};
  w->shown = false;
  s.area = w->previousArea;
  s.areaSet = true;
  s.textAttr = w->previousAttr;
  RestoreCursorState(w->previousCursor);
  return w;
}

void DisposeWindow(TWindow*& w) {
  if (!w) return;
  auto& s = S();
  if (w->shown) {
    if (!s.stack.empty() && s.stack.back() == w) EraseTopWindow();
    else s.stack.erase(std::remove(s.stack.begin(), s.stack.end(), w), s.stack.end());
  }
  s.places.erase(w);
  for (auto it = s.all.begin(); it != s.all.end(); ++it)
    if (it->get() == w) {
      s.all.erase(it);
      break;
    }
  w = nullptr;
}

TWindow* TopWindow() { return S().stack.empty() ? nullptr : S().stack.back(); }
int WindowCount() { return int(S().stack.size()); }

bool MoveWindow(int dx, int dy) {
  TWindow* w = TopWindow();
  if (!w) return false;
  int nl = w->left + dx, nt = w->top + dy, nr = w->right + dx, nb = w->bottom + dy;
  if (nl < 1 || nt < 1 || nr > ScreenColumns() || nb > ScreenRows()) return false;
  // Take the window's picture, put back what it covered, show it elsewhere.
  TScreenBuffer picture;
  SaveRect(w->left, w->top, w->right, w->bottom, picture);
  TCursorState cur = GetCursorState();
  if (w->save) RestoreRect(w->coveredLeft, w->coveredTop, w->covered);
  int oldInnerLeft = w->Inner().left, oldInnerTop = w->Inner().top;
  w->left = nl, w->top = nt, w->right = nr, w->bottom = nb;
  int l, t, r, b;
  Covered(*w, l, t, r, b);
  w->coveredLeft = l;
  w->coveredTop = t;
  if (w->save) SaveRect(l, t, r, b, w->covered);
  RestoreRect(nl, nt, picture);
  if (w->shadow) DrawShadow(nl, nt, nr, nb, w->shadowAttr);
  S().area = w->Inner();
  GotoXYAbs(cur.col - oldInnerLeft + w->Inner().left, cur.row - oldInnerTop + w->Inner().top);
  return true;
}

THook<void()> DesktopRedrawHook{[] {}};

namespace {

// A redraw of the screen at a new size, in stages: the pictures taken at the
// old size, the desktop drawn anew, each window placed and drawn at its new
// place, and what the kit keeps of the windows following them.
struct TNewSizeRedraw {
  TKitWindowState& s = S();
  const TScreenBuffer shown = RealScreen();
  const int oldColumns = shown.columns, oldRows = shown.rows;
  // The screen as it lies under every window.
  TScreenBuffer under = shown;
  // Each window as it is shown, with its shadow.
  std::vector<TScreenBuffer> pictures;
  TScreenBuffer bottom;
  int bandRows = 0;
  TScreenBuffer desktop;
  int columns = 0, rows = 0;
  size_t n = 0;
  std::vector<TWindowArea> from, to, own;
  std::vector<std::pair<int, int>> ownScreen;

  // A window's picture to draw at its new place: its size at the old one
  // and which of its rows it shows.
  struct TPicture {
    TScreenBuffer p;
    int oldWidth = 0, oldHeight = 0;
    std::vector<bool> shows;
  };

  void TakeWindowPictures();
  void TakeBottomRows();
  void TakeDesktop();
  void RedrawDesktop();
  void PlaceWindows();
  TWindowOwnPlace& PlaceWindow(size_t k, TWindowOwnPlace& unmade);
  TPicture WindowPicture(size_t k, TWindowOwnPlace& place);
  void SaveCovered(TWindow& w, int& left, int& top);
  int DrawPicture(const TWindow& w, const TPicture& picture, int left, int top);
  void MendCutFrame(const TWindow& w, const TPicture& picture, int drawn);
  void BlankGainedColumns(size_t k, const TWindow& w, int oldWidth);
  void ShadowAtNewPlace(const TWindow& w);
  void FollowAreasAndCursors();
};

// Each window as it is shown (with its shadow), from the top one down,
// taking the screen back to what lies under every window.
void TNewSizeRedraw::TakeWindowPictures() {
  pictures.resize(s.stack.size());
  for (size_t k = s.stack.size(); k-- > 0;) {
    const TWindow& w = *s.stack[k];
    const int width = w.save ? w.covered.columns : std::min(w.right, oldColumns) - w.left + 1;
    const int height = w.save ? w.covered.rows : std::min(w.bottom, oldRows) - w.top + 1;
    const int left = w.save ? w.coveredLeft : w.left, top = w.save ? w.coveredTop : w.top;
    TScreenBuffer& p = pictures[k];
    p.Resize(std::max(width, 0), std::max(height, 0));
    for (int r = 1; r <= p.rows; ++r)
      for (int c = 1; c <= p.columns; ++c) {
        if (!under.Inside(left + c - 1, top + r - 1)) continue;
        p.At(c, r) = under.At(left + c - 1, top + r - 1);
        if (w.save) under.At(left + c - 1, top + r - 1) = w.covered.At(c, r);
      }
  }
}

// The two bottom rows (key hints, status or message line) are drawn over
// whatever lies there: they go to the new bottom rows.
void TNewSizeRedraw::TakeBottomRows() {
  bandRows = std::min(2, oldRows);
  bottom.Resize(oldColumns, bandRows);
  for (int r = 1; r <= bandRows; ++r)
    for (int c = 1; c <= oldColumns; ++c) bottom.At(c, r) = shown.At(c, oldRows - bandRows + r);
}

// The desktop as it is drawn at the old size: what a command drew on it
// outside its windows (a pane of a list) is what differs from it.
void TNewSizeRedraw::TakeDesktop() {
  RestoreRect(1, 1, under);
  DesktopRedrawHook();
  desktop = RealScreen();
}

// Above the bottom rows windows and the desktop keep their rows; the
// bottom rows are the new screen's.
void TNewSizeRedraw::RedrawDesktop() {
  const int lastRow = std::min(oldRows, rows) - bandRows;
  FillRect(1, 1, columns, rows, ' ', 0x07);
  for (int r = 1; r <= lastRow; ++r)
    for (int c = 1; c <= std::min(columns, oldColumns); ++c) PutCell(c, r, under.At(c, r));
  DesktopRedrawHook();
  // The status line on row 1 is the desktop's own, drawn at the new width.
  for (int r = 2; r <= lastRow; ++r)
    for (int c = 1; c <= std::min(columns, oldColumns); ++c)
      if (!(under.At(c, r) == desktop.At(c, r))) PutCell(c, r, under.At(c, r));
  // A pane that a window's owner draws outside it is drawn anew from its
  // data at the new size, the panes of the windows above over those below.
  for (TWindow* w : s.stack) {
    const auto place = s.places.find(w);
    if (place != s.places.end() && place->second.pane) {
      const std::function<void()> pane = place->second.pane;
      pane();
    }
  }
  RestoreBottomRows(bottom);
}

// The windows on the new screen, from the bottom one up, each where it
// fits, saving what it covers there.
void TNewSizeRedraw::PlaceWindows() {
  n = s.stack.size();
  from.resize(n), to.resize(n), own.resize(n);
  ownScreen.resize(n);
  for (size_t k = 0; k < n; ++k) {
    TWindow& w = *s.stack[k];
    // A window the kit did not make keeps no place of its own.
    TWindowOwnPlace unmade;
    TWindowOwnPlace& place = PlaceWindow(k, unmade);
    const TPicture picture = WindowPicture(k, place);
    int left, top;
    SaveCovered(w, left, top);
    const int drawn = DrawPicture(w, picture, left, top);
    const int newWidth = w.right - w.left + 1, newHeight = w.bottom - w.top + 1;
    const bool cut = newWidth != picture.oldWidth || newHeight != picture.oldHeight;
    if (cut && w.framed) MendCutFrame(w, picture, drawn);
    BlankGainedColumns(k, w, picture.oldWidth);
    if (w.shadow) ShadowAtNewPlace(w);
  }
}

// A window goes from its own place (a window the program placed anew since
// the last new size has that place as its own), so that a window moved or
// cut on a smaller screen comes back to its place and size on a larger one;
// a window lying inside one below moves with that one first.
TWindowOwnPlace& TNewSizeRedraw::PlaceWindow(size_t k, TWindowOwnPlace& unmade) {
  TWindow& w = *s.stack[k];
  const auto found = s.places.find(&w);
  TWindowOwnPlace& place = found != s.places.end() ? found->second : unmade;
  from[k] = TWindowArea{w.left, w.top, w.right, w.bottom};
  if (place.ownColumns == 0 || !Same(from[k], place.placed)) {
    place.own = from[k];
    place.ownColumns = oldColumns, place.ownRows = oldRows;
    place.whole = TScreenBuffer{};
  }
  own[k] = place.own;
  ownScreen[k] = {place.ownColumns, place.ownRows};
  TWindowArea base = own[k];
  int baseColumns = place.ownColumns, baseRows = place.ownRows;
  for (size_t j = k; j-- > 0;) {
    if (ownScreen[j] == ownScreen[k] && Holds(own[j], own[k])) {
      Shift(base, to[j].left - own[j].left, to[j].top - own[j].top);
      break;
    }
    if (Holds(from[j], from[k])) {
      base = from[k];
      baseColumns = oldColumns, baseRows = oldRows;
      Shift(base, to[j].left - from[j].left, to[j].top - from[j].top);
      break;
    }
  }
  to[k] = FitWindowToScreen(base, w.shadow, baseColumns, baseRows, columns, rows, bandRows);
  w.left = to[k].left, w.top = to[k].top, w.right = to[k].right, w.bottom = to[k].bottom;
  place.placed = to[k];
  return place;
}

// The window's picture: as it was shown, and where a smaller screen cut it,
// what it showed at its own size beyond the cut (its edges as they are now
// standing at the edges of that size).
TNewSizeRedraw::TPicture TNewSizeRedraw::WindowPicture(size_t k, TWindowOwnPlace& place) {
  const TWindow& w = *s.stack[k];
  const int fromWidth = from[k].right - from[k].left + 1, fromHeight = from[k].bottom - from[k].top + 1;
  const int ownWidth = own[k].right - own[k].left + 1, ownHeight = own[k].bottom - own[k].top + 1;
  const bool wider = fromWidth < ownWidth && place.whole.columns == ownWidth;
  const bool taller = fromHeight < ownHeight && place.whole.rows == ownHeight;
  const int oldWidth = wider ? ownWidth : fromWidth, oldHeight = taller ? ownHeight : fromHeight;
  TPicture picture{{}, oldWidth, oldHeight, {}};
  TScreenBuffer& p = picture.p;
  p.Resize(oldWidth, oldHeight, TCell{' ', w.windowAttr});
  // A row of the shown picture that stood on the old screen's bottom rows
  // shows those rows, not the window.
  std::vector<bool>& shows = picture.shows;
  shows.assign(size_t(oldHeight) + 1, true);
  const TScreenBuffer& shownPicture = pictures[k];
  // The cells it shows inside its edges stand where they stood.
  const int keptWidth = w.framed ? fromWidth - 1 : fromWidth, keptHeight = w.framed ? fromHeight - 1 : fromHeight;
  for (int row = 1; row <= oldHeight; ++row)
    for (int c = 1; c <= oldWidth; ++c) {
      if (place.whole.Inside(c, row) && (wider || taller)) p.At(c, row) = place.whole.At(c, row);
      // The cell of the shown picture that stands for this one: its edges
      // for the edges, its inside for the inside; the rest of an edge
      // that the picture at its own size does not hold is the frame's.
      int sc = c, sr = row;
      const bool rightEdge = w.framed && c == oldWidth, bottomEdge = w.framed && row == oldHeight;
      if (wider && rightEdge) sc = fromWidth;
      if (taller && bottomEdge) sr = fromHeight;
      if ((wider && !rightEdge && c > keptWidth) || (taller && !bottomEdge && row > keptHeight)) {
        if (bottomEdge && row != place.whole.rows) p.At(c, row) = TCell{w.frame.c[4], w.frameAttr};
        else if (rightEdge && c != place.whole.columns) p.At(c, row) = TCell{w.frame.c[5], w.frameAttr};
        continue;
      }
      if (sc > fromWidth || sr > fromHeight) continue;
      if (from[k].top + sr - 1 > oldRows - bandRows) shows[size_t(row)] = false;
      if (shownPicture.Inside(sc, sr)) p.At(c, row) = shownPicture.At(sc, sr);
    }
  const int newWidth = w.right - w.left + 1, newHeight = w.bottom - w.top + 1;
  if (newWidth == ownWidth && newHeight == ownHeight) place.whole = TScreenBuffer{};
  else if (oldWidth == ownWidth && oldHeight == ownHeight && (newWidth < ownWidth || newHeight < ownHeight))
    place.whole = p;
  return picture;
}

// What the window covers at its new place, saved where it saves it; left and
// top are where its picture starts.
void TNewSizeRedraw::SaveCovered(TWindow& w, int& left, int& top) {
  int l, t, r, b;
  Covered(w, l, t, r, b);
  left = w.save ? l : w.left, top = w.save ? t : w.top;
  if (!w.save) return;
  const TScreenBuffer oldCovered = w.covered;
  const int oldLeft = w.coveredLeft, oldTop = w.coveredTop;
  SaveRect(l, t, r, b, w.covered);
  w.coveredLeft = l, w.coveredTop = t;
  // On the bottom rows the screen shows them as they were, the window's
  // own part of them too: under the window lies what lay under it there.
  for (int row = std::max(t, rows - bandRows + 1); row <= b; ++row)
    for (int c = l; c <= r; ++c) {
      const int oldCol = c - oldLeft + 1, oldRow = row - rows + oldRows - oldTop + 1;
      if (oldCovered.Inside(oldCol, oldRow)) w.covered.At(c - l + 1, row - t + 1) = oldCovered.At(oldCol, oldRow);
    }
}

// The picture's first cell is the window's top left corner; the last row
// drawn comes back.
int TNewSizeRedraw::DrawPicture(const TWindow& w, const TPicture& picture, int left, int top) {
  const TScreenBuffer& p = picture.p;
  const std::vector<bool>& shows = picture.shows;
  const int newWidth = w.right - w.left + 1, newHeight = w.bottom - w.top + 1;
  const int width = std::min(p.columns, newWidth), height = std::min(p.rows, newHeight);
  int drawn = top - 1;
  for (int row = 1; row <= height && top + row - 1 <= rows - bandRows && shows[size_t(row)]; ++row, ++drawn)
    for (int c = 1; c <= width; ++c) PutCell(left + c - 1, top + row - 1, p.At(c, row));
  // A window that grew with the screen's bottom rows: its rows between
  // the picture and those rows are blank, inside its side edges.
  for (int row = drawn + 1; row <= std::min(w.bottom, rows - bandRows); ++row) {
    FillRect(w.left, row, w.right, row, ' ', w.windowAttr);
    if (!w.framed) continue;
    PutCell(w.left, row, TCell{w.frame.c[5], w.frameAttr});
    PutCell(w.right, row, TCell{w.frame.c[5], w.frameAttr});
  }
  return drawn;
}

// The frame's right and bottom edges as they were (with what the window's
// owner wrote on them) come to the new edges of a framed window cut or grown.
void TNewSizeRedraw::MendCutFrame(const TWindow& w, const TPicture& picture, int drawn) {
  const TScreenBuffer& p = picture.p;
  const int oldWidth = picture.oldWidth, oldHeight = picture.oldHeight;
  const int newWidth = w.right - w.left + 1, newHeight = w.bottom - w.top + 1;
  auto was = [&](int c, int row) { return p.At(std::min(c, p.columns), std::min(row, p.rows)); };
  if (newWidth < oldWidth)
    for (int row = 1; row < newHeight && w.top + row - 1 <= rows - bandRows; ++row)
      PutCell(w.right, w.top + row - 1, was(oldWidth, row));
  if (w.bottom <= rows - bandRows) {
    if (newHeight < oldHeight)
      for (int c = 1; c < newWidth; ++c) PutCell(w.left + c - 1, w.bottom, was(c, oldHeight));
    PutCell(w.right, w.bottom, was(oldWidth, oldHeight));
  }
  // A window that grew below its old bottom edge: that edge is a row of
  // the window now, and the edge stands on the new bottom row.
  const int oldBottom = w.top + oldHeight - 1;
  if (newHeight > oldHeight && oldBottom <= drawn && w.bottom <= rows - bandRows) {
    FillRect(w.left + 1, oldBottom, w.right - 1, oldBottom, ' ', w.windowAttr);
    PutCell(w.left, oldBottom, TCell{w.frame.c[5], w.frameAttr});
    PutCell(w.right, oldBottom, TCell{w.frame.c[5], w.frameAttr});
    for (int c = 1; c <= newWidth; ++c)
      PutCell(w.left + c - 1, w.bottom, was(c == newWidth ? oldWidth : std::min(c, oldWidth - 1), oldHeight));
  }
}

// A window wider than the picture it keeps (not one of the whole old
// screen, which shows the new screen beside it): the columns it gained
// are blank, its right edge on its new right column.
void TNewSizeRedraw::BlankGainedColumns(size_t k, const TWindow& w, int oldWidth) {
  const int newWidth = w.right - w.left + 1;
  const bool wholeScreen = Same(from[k], TWindowArea{1, 1, oldColumns, oldRows});
  if (newWidth <= oldWidth || wholeScreen) return;
  for (int row = w.top; row <= std::min(w.bottom, rows - bandRows); ++row)
    for (int c = w.left + oldWidth - (w.framed ? 1 : 0); c <= w.right; ++c) {
      TCell cell{' ', w.windowAttr};
      if (w.framed) {
        const bool edge = c == w.right;
        if (row == w.top) cell = TCell{edge ? w.frame.c[2] : w.frame.c[4], w.frameAttr};
        else if (row == w.bottom) cell = TCell{edge ? w.frame.c[3] : w.frame.c[4], w.frameAttr};
        else if (edge) cell = TCell{w.frame.c[5], w.frameAttr};
      }
      PutCell(c, row, cell);
    }
}

// The shadow darkens what lies beside the window now.
void TNewSizeRedraw::ShadowAtNewPlace(const TWindow& w) {
  if (w.bottom + 1 <= rows - bandRows) ChangeAttribute(w.right - w.left + 1, w.left + 2, w.bottom + 1, w.shadowAttr);
  for (int row = w.top + 1; row <= std::min(w.bottom, rows - bandRows); ++row)
    ChangeAttribute(2, w.right + 1, row, w.shadowAttr);
}

// The areas and cursors the kit keeps go with their windows: what a window
// keeps of those below it with the windows below it.
void TNewSizeRedraw::FollowAreasAndCursors() {
  const TWindowArea oldFull{1, 1, oldColumns, oldRows}, full{1, 1, columns, rows};
  auto movesBelow = [&](size_t end) {
    TWindowMoves m;
    for (size_t j = end; j-- > 0;)
      if (!Same(from[j], to[j])) m.push_back(TWindowMove{from[j], to[j]});
    return m;
  };
  // The inner area of a window that moved is its inner area at its new
  // place and size (a window back at its own size has its whole inside
  // again); another area is moved and cut with its window.
  auto inner = [&](size_t j, const TWindowArea& a) {
    return s.stack[j]->framed ? TWindowArea{a.left + 1, a.top + 1, a.right - 1, a.bottom - 1} : a;
  };
  auto follow = [&](TWindowArea& a, const TWindowMoves& m, size_t end) {
    if (Same(a, oldFull)) {
      a = full;
      return;
    }
    for (size_t j = end; j-- > 0;)
      if (!Same(from[j], to[j]) && Same(a, inner(j, from[j]))) {
        a = inner(j, to[j]);
        return;
      }
    FollowWindowMoves(m, a);
  };
  for (size_t k = 0; k < n; ++k) {
    TWindow& w = *s.stack[k];
    const TWindowMoves below = movesBelow(k), withIt = movesBelow(k + 1);
    follow(w.previousArea, below, k);
    FollowWindowMoves(below, w.previousCursor.col, w.previousCursor.row);
    FollowWindowMoves(withIt, w.cursor.col, w.cursor.row);
  }
  const TWindowMoves moves = movesBelow(n);
  if (s.areaSet) follow(s.area, moves, n);
  TCursorState cursor = GetCursorState();
  if (FollowWindowMoves(moves, cursor.col, cursor.row)) RestoreCursorState(cursor);
  if (moves.empty()) return;
  const TFollowers followers = Followers();
  for (const auto& f : followers) f.second(moves);
}

}  // namespace

void RedrawScreenAtNewSize(const std::function<void()>& takeNewSize) {
  TNewSizeRedraw redraw;
  redraw.TakeWindowPictures();
  redraw.TakeBottomRows();
  redraw.TakeDesktop();
  takeNewSize();
  redraw.columns = ScreenColumns(), redraw.rows = ScreenRows();
  if (redraw.columns == redraw.oldColumns && redraw.rows == redraw.oldRows) {
    RealScreen() = redraw.shown;
    return;
  }
  redraw.RedrawDesktop();
  redraw.PlaceWindows();
  redraw.FollowAreasAndCursors();
}

void FollowWindows(const void* owner, std::function<void(const TWindowMoves&)> follow) {
  auto& f = Followers();
  for (auto& e : f)
    if (e.first == owner) {
      e.second = std::move(follow);
      return;
    }
  f.emplace_back(owner, std::move(follow));
}

void SetWindowPane(TWindow* w, std::function<void()> draw) {
  if (w == nullptr) return;
  const auto place = S().places.find(w);
  if (place != S().places.end()) place->second.pane = std::move(draw);
}

void StopFollowingWindows(const void* owner) {
  auto& f = Followers();
  f.erase(std::remove_if(f.begin(), f.end(), [&](const auto& e) { return e.first == owner; }), f.end());
}

TWindowArea FitWindowToScreen(const TWindowArea& from, bool shadow, int oldColumns, int oldRows, int columns, int rows,
                              int bandRows) {
  if (Same(from, TWindowArea{1, 1, oldColumns, oldRows})) return TWindowArea{1, 1, columns, rows};
  TWindowArea a = from;
  // A shadow counts where the old screen showed it whole.
  const int shadowColumns = shadow && a.right + 2 <= oldColumns ? 2 : 0;
  const int shadowRows = shadow && a.bottom + 1 <= oldRows ? 1 : 0;
  const bool inBottomRows = a.bottom + shadowRows > oldRows - bandRows;
  const int lastRow = inBottomRows ? rows : rows - bandRows;
  const int firstRow = a.top >= 2 ? 2 : 1;
  if (inBottomRows) {
    // A window reaching into the bottom rows keeps its distance to the
    // screen's bottom, as those rows do: on a smaller screen it moves up as
    // far as there is room and is cut below that, on a larger one it grows;
    // one wholly in them moves with them.
    const int d = rows - oldRows;
    if (a.top > oldRows - bandRows) a.top += d;
    else if (d < 0) a.top = std::max(std::min(a.top, firstRow), a.top + d);
    a.bottom = std::max(a.bottom + d, a.top + std::min(1, from.bottom - from.top));
  }
  if (a.right + shadowColumns > columns) {
    const int d = std::max(0, std::min(a.right + shadowColumns - columns, a.left - 1));
    a.left -= d, a.right -= d;
  }
  if (a.bottom + shadowRows > lastRow) {
    const int d = std::max(0, std::min(a.bottom + shadowRows - lastRow, a.top - firstRow));
    a.top -= d, a.bottom -= d;
  }
  a.right = std::max(a.left, std::min(a.right, columns));
  a.bottom = std::max(a.top, std::min(a.bottom, lastRow));
  return a;
}

bool FollowWindowMoves(const TWindowMoves& moves, TWindowArea& a) {
  for (const TWindowMove& m : moves) {
    if (!Holds(m.from, a)) continue;
    // An area inside the window's edges stays inside them.
    const int right = m.to.right - (a.right < m.from.right ? 1 : 0);
    const int bottom = m.to.bottom - (a.bottom < m.from.bottom ? 1 : 0);
    Shift(a, m.to.left - m.from.left, m.to.top - m.from.top);
    a.right = std::min(a.right, right);
    a.bottom = std::min(a.bottom, bottom);
    a.left = std::min(a.left, a.right);
    a.top = std::min(a.top, a.bottom);
    return true;
  }
  return false;
}

bool FollowWindowMoves(const TWindowMoves& moves, int& col, int& row) {
  TWindowArea a{col, row, col, row};
  if (!FollowWindowMoves(moves, a)) return false;
  col = a.left, row = a.top;
  return true;
}

void DrawFrame(int left, int top, int right, int bottom, const TFrameChars& f, uint8_t frameAttr, uint8_t headerAttr,
               std::string_view title) {
  if (right <= left || bottom <= top) return;
  PutCell(left, top, TCell{f.c[0], frameAttr});
  PutCell(left, bottom, TCell{f.c[1], frameAttr});
  PutCell(right, top, TCell{f.c[2], frameAttr});
  PutCell(right, bottom, TCell{f.c[3], frameAttr});
  for (int c = left + 1; c < right; ++c) {
    PutCell(c, top, TCell{f.c[4], frameAttr});
    PutCell(c, bottom, TCell{f.c[4], frameAttr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    PutCell(left, r, TCell{f.c[5], frameAttr});
    PutCell(right, r, TCell{f.c[5], frameAttr});
  }
  if (title.empty()) return;
  std::string t = ScreenCodePage(title);
  int width = right - left - 1;
  if (int(t.size()) > width) t.resize(size_t(std::max(width, 0)));
  int col = left + 1 + (width - int(t.size())) / 2;
  FastWrite(col, top, t, headerAttr);
}

void DrawShadow(int left, int top, int right, int bottom, uint8_t shadowAttr) {
  ChangeAttribute(right - left + 1, left + 2, bottom + 1, shadowAttr);
  for (int r = top + 1; r <= bottom; ++r) ChangeAttribute(2, right + 1, r, shadowAttr);
}

TWindowArea CurrentWindow() {
  auto& s = S();
  if (!s.areaSet) return TWindowArea{1, 1, ScreenColumns(), ScreenRows()};
  return s.area;
}
void SetCurrentWindow(const TWindowArea& a) {
  S().area = a;
  S().areaSet = true;
}
void FullScreenWindow() { S().areaSet = false; }
uint8_t TextAttr() { return S().textAttr; }
void SetTextAttr(uint8_t a) { S().textAttr = a; }

void WriteInWindow(int col, int row, std::string_view text, uint8_t attr) {
  TWindowArea a = CurrentWindow();
  if (VirtualScreenActive()) {
    FastWrite(col, row, text, attr);
    return;
  }
  int r = a.top + row - 1;
  if (r < a.top || r > a.bottom) return;
  int c0 = a.left + col - 1;
  int room = a.right - c0 + 1;
  if (room <= 0) return;
  FastWrite(c0, r, text.substr(0, size_t(room)), attr);
}

void WriteColorsInWindow(int col, int row, std::string_view text, const uint8_t colors[4]) {
  TWindowArea a = CurrentWindow();
  if (VirtualScreenActive()) {
    FastWriteColors(col, row, text, colors);
    return;
  }
  int r = a.top + row - 1;
  if (r < a.top || r > a.bottom) return;
  int c0 = a.left + col - 1;
  // Cut after the last visible character that fits.
  int room = a.right - c0 + 1;
  if (room <= 0) return;
  size_t end = 0;
  int visible = 0;
  while (end < text.size()) {
    unsigned char b = uint8_t(text[end]);
    if (b < 1 || b > 3) {
      if (visible == room) break;
      ++visible;
    }
    ++end;
  }
  FastWriteColors(c0, r, text.substr(0, end), colors);
}

void ClearWindowArea() {
  TWindowArea a = CurrentWindow();
  FillRect(a.left, a.top, a.right, a.bottom, ' ', S().textAttr);
}

void GotoXY(int col, int row) {
  TWindowArea a = CurrentWindow();
  int c = a.left + col - 1, r = a.top + row - 1;
  if (c < a.left || c > a.right || r < a.top || r > a.bottom) return;
  GotoXYAbs(c, r);
}
int WhereX() { return WhereXAbs() - CurrentWindow().left + 1; }
int WhereY() { return WhereYAbs() - CurrentWindow().top + 1; }

void CopyVirtualToScreen(const TScreenBuffer& vs, int srcCol, int srcRow, int dstCol, int dstRow, int width,
                         int height) {
  TScreenBuffer& real = RealScreen();
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      int sc = srcCol + c, sr = srcRow + r, dc = dstCol + c, dr = dstRow + r;
      if (vs.Inside(sc, sr) && real.Inside(dc, dr)) real.At(dc, dr) = vs.At(sc, sr);
    }
}

void InitScreenKit() {
  SetConsoleGlyphSource([] {
    TCodePage cp = CodePageSettings().screen;
    return cp <= 3 ? TGlyphSet(cp) : gsKamenicky;
  });
}

void ResetWindows() { S() = TKitWindowState{}; }

}  // namespace orb::ui
