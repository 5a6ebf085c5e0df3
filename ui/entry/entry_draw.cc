/*
 * Draws the fields of an entry screen, scrolls the form inside its window and turns mouse clicks
 * back into fields. ComputeEntryWindow chooses between two ways: a form that fits is drawn
 * straight to the screen (virtualState 0), a larger or forced one into a virtual screen
 * (virtualState 1) from which ShowVirtualScreen copies the visible part. DrawEntryScreen makes
 * that choice when virtualState is still 255, then draws the fields, scrolls to the current one
 * and copies. Form positions count from 1, and viewRow and viewColumn hold how many rows and
 * columns are scrolled off.
 */
#include "ui/entry/entry_draw.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
using namespace orb::common;

namespace {

using platform::FastWrite;
using platform::PutCell;
using platform::TCell;

int WindowRows(const TEntryScreen& s) { return s.windowBottom - s.windowTop + 1; }
int WindowColumns(const TEntryScreen& s) { return s.windowRight - s.windowLeft + 1; }
bool Delimited(const TEntryScreen& s) { return s.leftDelimiter != 0 && s.rightDelimiter != 0; }
bool IsProtected(const TEntryField& f) { return f.options & efoProtected; }
bool IsButton(const TEntryField& f) { return f.flags & (effFlatButton | effShadowButton); }
// Exchanges text and background colour, 0x1F becoming 0xF1.
uint8_t SwapHalves(uint8_t c) { return uint8_t(((c & 0x0F) << 4) | ((c >> 4) & 0x0F)); }

void Put(int col, int row, uint8_t ch, uint8_t attr) { PutCell(col, row, TCell{ch, attr}); }

// Both conditions matter: a form with a virtual screen is also drawn directly on the real one, and
// then window coordinates apply.
bool OutputIsVirtual(const TEntryScreen& s) { return s.virtualState == 1 && platform::VirtualScreenActive(); }

}  // namespace

TEntryDrawSettings& EntryDrawSettings() {
  static TEntryDrawSettings s;
  return s;
}

// On the virtual screen form columns are used unchanged. On the real one, with windowLeft 10 and
// viewColumn 5, form column 8 lands on 10 + 8 - 5 = 13.
int EntryScreenColumn(const TEntryScreen& s, int column) {
  if (OutputIsVirtual(s)) return column;
  return s.windowLeft + column - s.viewColumn;
}
int EntryScreenRow(const TEntryScreen& s, int row) {
  if (OutputIsVirtual(s)) return row;
  if (row <= s.frozenRows) return s.windowTop + row;
  return s.windowTop + row - s.viewRow;
}

bool FitsInWindow(const TEntryScreen& s, int row, int column, int length) {
  const bool frozen = row <= s.frozenRows;
  int r = frozen ? row : row - s.viewRow, c = column - s.viewColumn;
  return r >= (frozen ? 1 : s.frozenRows + 1) && r <= WindowRows(s) && c >= 1 && c + length - 1 <= WindowColumns(s);
}

// Pads and masks a working copy, then cuts the `width` characters from `offset` out of it. Padding
// comes before the cut because it depends on the position within the whole picture.
void DrawFieldText(std::string_view text, int row, int column, int width, int offset, uint8_t color,
                   uint8_t controlColor, uint8_t pad, uint16_t options, std::string_view picture) {
  std::string t = ScreenCodePage(text);
  if (t.size() < picture.size()) t.resize(picture.size(), ' ');
  const bool masked = options & efoMasked;
  const uint8_t mask = EntryDrawSettings().maskChar;
  if (pad != ' ' || masked) {
    // Other picture positions hold fixed characters, which are neither padded nor masked.
    auto isInput = [&](size_t i) {
      return i < picture.size() && (IsPictureLetter(picture[i]) || picture[i] == '$' || picture[i] == ',');
    };
    // Right-aligned numbers are padded in front: three input places holding "  5" with pad '_'
    // show "__5". The scan passes over fixed characters and stops at the first filled input place;
    // masking covers the input places from there on.
    if (options & efoNumbersRight) {
      size_t i = 0;
      while (i < t.size() && !isInput(i)) ++i;
      for (; i < t.size() && (isInput(i) ? t[i] == ' ' : true); ++i)
        if (isInput(i)) t[i] = char(pad);
      if (masked)
        for (; i < t.size(); ++i)
          if (isInput(i)) t[i] = char(mask);
    } else {
      // Otherwise the trailing blanks of each input run are padded separately: "5 .12" with a
      // fixed point shows "5_.12". Blanks inside a value stay, unless masking covers them with the
      // rest of the run.
      size_t i = t.size();
      while (i > 0) {
        // One run of input positions, scanned from its right end.
        while (i > 0 && !isInput(i - 1)) --i;
        size_t end = i;
        while (i > 0 && isInput(i - 1)) --i;
        size_t k = end;
        while (k > i && t[k - 1] == ' ') t[--k] = char(pad);
        if (masked)
          for (size_t j = i; j < k; ++j) t[j] = char(mask);
      }
    }
  }
  std::string part;
  for (int k = 0; k < width; ++k) {
    size_t i = size_t(offset + k);
    part += i < t.size() ? t[i] : ' ';
  }
  // One write is enough when control characters need no colour of their own.
  if (color == controlColor || masked || !EntryDrawSettings().controlCharsAsLetters) {
    FastWrite(column, row, part, color);
    return;
  }
  for (int k = 0; k < width; ++k) {
    uint8_t c = uint8_t(part[size_t(k)]);
    // A control byte is shown as the character 64 higher, so byte 1 appears as "A" in the control
    // colour.
    if (c < 32) Put(column + k, row, uint8_t(c + 64), controlColor);
    else Put(column + k, row, c, color);
  }
}

// With reload, convert runs first so that f.text is fresh; this happens even for a field out of
// view, which is then not drawn.
void DrawFieldValue(TEntryScreen& s, TEntryField& f, bool reload) {
  const bool virt = OutputIsVirtual(s);
  const bool delim = Delimited(s);
  if (!virt) {
    // The delimiters must fit too. A field at column 5 with width 10 needs 12 columns from column
    // 4; at column 1 there is no place for the left delimiter, so it needs 11 from column 1.
    int col = f.fieldColumn - (delim && f.fieldColumn > 1 ? 1 : 0);
    int len = f.width + (delim ? (f.fieldColumn > 1 ? 2 : 1) : 0);
    if (!FitsInWindow(s, f.fieldRow, col, len)) {
      if (reload && f.convert) f.convert(f, false);
      return;
    }
  }
  if (reload && f.convert) f.convert(f, false);
  const int row = EntryScreenRow(s, f.fieldRow), col = EntryScreenColumn(s, f.fieldColumn);
  if (f.flags & effHidden) {
    // Blanks in the hidden colour where the value and its delimiters go.
    const int from = delim && f.fieldColumn > 1 ? col - 1 : col;
    FastWrite(from, row, std::string(size_t(f.width + (col - from) + (delim ? 1 : 0)), ' '), f.fieldColor);
    return;
  }
  if (delim) {
    uint8_t dc = (s.currentNumber == f.number && s.current == &f) ? s.currentDelimiterColor : s.delimiterColor;
    // Equal colour halves make the protected text invisible, so its delimiters take the same
    // colour and vanish with it.
    if (IsProtected(f) && (f.protectedFieldColor >> 4) == (f.protectedFieldColor & 0x0F)) dc = f.protectedFieldColor;
    if (f.fieldColumn > 1) Put(col - 1, row, s.leftDelimiter, dc);
    Put(col + f.width, row, s.rightDelimiter, dc);
  }
  uint8_t tc, cc;
  // The first matching case wins, so a protected field shows its protected colour even when
  // highlighted. Just the last case gives control characters a separate colour.
  if (IsButton(f)) {
    tc = cc = IsProtected(f) ? SwapHalves(f.protectedFieldColor) : s.buttonColor;
  } else if (IsProtected(f)) {
    tc = cc = f.protectedFieldColor;
  } else if (f.flags & effHighlighted) {
    tc = cc = f.highlightColor;
  } else if (s.highlightedTag >= 0 && f.tag == uint16_t(s.highlightedTag)) {
    tc = cc = s.taggedColor;
  } else {
    tc = f.fieldColor;
    cc = f.controlColor;
  }
  std::string t = f.text;
  t.resize(std::max<size_t>(f.width, f.picture.size()), ' ');
  DrawFieldText(t, row, col, f.width, 0, tc, cc, f.padChar, f.options, f.picture);
}

void DrawField(TEntryScreen& s, TEntryField& f) {
  const bool virt = OutputIsVirtual(s);
  // For a shadow button the prompt position holds the shadow: upper half blocks (223) along that
  // row and a lower half block (220) at its right end one row higher.
  if (f.flags & effShadowButton) {
    if (virt || FitsInWindow(s, f.promptRow, f.promptColumn, f.width)) {
      int r = EntryScreenRow(s, f.promptRow), c = EntryScreenColumn(s, f.promptColumn);
      FastWrite(c, r, std::string(f.width, char(223)), s.buttonShadowColor);
      Put(c + f.width - 1, r - 1, 220, s.buttonShadowColor);
    }
  } else if (!(f.flags & effFlatButton) && !f.prompt.empty()) {
    if (virt || FitsInWindow(s, f.promptRow, f.promptColumn, int(f.prompt.size()))) {
      // Blanks are written instead of skipping the prompt, so hiding a field also wipes a prompt
      // already on the screen.
      if (f.flags & effHidden)
        FastWrite(EntryScreenColumn(s, f.promptColumn), EntryScreenRow(s, f.promptRow),
                  std::string(f.prompt.size(), ' '), f.promptColor);
      else
        FastWrite(EntryScreenColumn(s, f.promptColumn), EntryScreenRow(s, f.promptRow), ScreenCodePage(f.prompt),
                  IsProtected(f) ? f.protectedPromptColor : f.promptColor);
    }
  }
  DrawFieldValue(s, f, true);
}

void RedrawField(TEntryScreen& s, int number) {
  TEntryField* f = FieldByNumber(s, number);
  if (!f) return;
  // The field goes into the virtual screen first, so that a later scroll copies its new state, and
  // then directly to the real screen if it is in view. An unknown number is ignored.
  if (s.virtualState == 1) {
    platform::ActivateVirtualScreen(&s.virtualScreen);
    DrawField(s, *f);
    platform::ActivateRealScreen();
  }
  DrawField(s, *f);
}

// Measures the furthest row and column used by prompts and fields, the right delimiter included.
// The result is false when a virtual screen would need more than 4096 rows or columns.
bool ComputeEntryWindow(TEntryScreen& s) {
  s.virtualState = 0;
  int maxRow = 0, maxCol = 0;
  const int extra = Delimited(s) ? 1 : 0;
  for (TEntryField* f = s.first; f; f = f->next) {
    if (!f->prompt.empty()) {
      maxRow = std::max<int>(maxRow, f->promptRow);
      maxCol = std::max<int>(maxCol, f->promptColumn + int(f->prompt.size()) - 1);
    }
    maxRow = std::max<int>(maxRow, f->fieldRow);
    maxCol = std::max<int>(maxCol, f->fieldColumn + f->width - 1 + extra);
  }
  if (maxRow <= WindowRows(s) && maxCol <= WindowColumns(s) && !s.forceVirtual) return true;
  s.virtualState = 1;
  // A forced form takes at least the stored minimum size. The larger size is stored back, so later
  // calls can enlarge the minimum but not shrink it.
  if (s.forceVirtual) {
    maxRow = std::max<int>(maxRow, s.minVirtualRows);
    maxCol = std::max<int>(maxCol, s.minVirtualColumns);
    s.minVirtualRows = int16_t(maxRow);
    s.minVirtualColumns = int16_t(maxCol);
  }
  if (maxRow > 4096 || maxCol > 4096) return false;
  s.virtualScreen.Resize(maxCol, maxRow, TCell{' ', s.frameColor});
  return true;
}

void ShowVirtualScreen(TEntryScreen& s) {
  if (s.virtualState != 1) return;
  const int frozen = std::clamp<int>(s.frozenRows, 0, WindowRows(s));
  if (frozen > 0)
    CopyVirtualToScreen(s.virtualScreen, s.viewColumn + 1, 1, s.windowLeft + 1, s.windowTop + 1, WindowColumns(s),
                        frozen);
  CopyVirtualToScreen(s.virtualScreen, s.viewColumn + 1, s.viewRow + frozen + 1, s.windowLeft + 1,
                      s.windowTop + frozen + 1, WindowColumns(s), WindowRows(s) - frozen);
}

void DrawEntryScreen(TEntryScreen& s) {
  if (!s.first) return;
  HideMouse();
  if (s.virtualState == 255 && !ComputeEntryWindow(s)) EntryScreenFailure(s, 3, "Nedostatek paměti."_kam);
  if (s.virtualState == 1) platform::ActivateVirtualScreen(&s.virtualScreen);
  uint16_t keep = s.currentNumber;
  // With the number replaced, the current field no longer matches in DrawFieldValue and gets the
  // ordinary delimiter colour. The real number is back before afterDraw runs.
  s.currentNumber = kRedrawFieldNumber;
  for (TEntryField* f = s.first; f; f = f->next) DrawField(s, *f);
  s.currentNumber = keep;
  // Runs while the virtual screen, if used, is still active and before it is copied to the window.
  if (s.afterDraw) s.afterDraw(s);
  if (s.virtualState == 1) {
    // Without redraw, because the copy follows right after.
    ScrollToCurrentField(s, false);
    platform::ActivateRealScreen();
    ShowVirtualScreen(s);
  }
  if (MouseState().present) ShowMouse();
}

// Changes the view no more than needed to show the current field, with its prompt where both fit.
// It does nothing for a form drawn directly.
void ScrollToCurrentField(TEntryScreen& s, bool redraw) {
  if (s.virtualState != 1 || !s.current) return;
  TEntryField& f = *s.current;
  const int rows = WindowRows(s), cols = WindowColumns(s);
  const int vrows = s.virtualScreen.rows;
  const bool delim = Delimited(s);
  int target = f.fieldColumn - (delim ? 1 : 0);
  int right = f.fieldColumn + f.width - 1 + (delim ? 1 : 0);
  // The view aims at the prompt when prompt and field fit the window's width
  // together, whether the prompt stands on the field's row or above it; a
  // prompt right of the field keeps the field's own column.
  if (!f.prompt.empty() && f.promptColumn < target &&
      std::max(right, f.promptColumn + int(f.prompt.size()) - 1) - f.promptColumn + 1 <= cols)
    target = f.promptColumn;
  const int oldRow = s.viewRow;
  int vr = s.viewRow;
  // Fields flagged as first or last row bring the top or bottom end of the form into view, along
  // with text beyond the fields there.
  if ((f.flags & effOnFirstRow) && f.fieldRow <= rows) {
    vr = 0;
  } else if (f.flags & effOnLastRow) {
    vr = vrows - rows;
  } else {
    // In a window of 20 rows, a field on row 25 moves viewRow from 0 to 5, showing rows 6 to 25.
    if (f.fieldRow - 1 < vr) vr = f.fieldRow - 1;
    if (f.fieldRow > vr + rows) vr = f.fieldRow - rows;
    if (!f.prompt.empty() && f.promptRow < f.fieldRow && f.promptRow - 1 < vr && f.fieldRow - f.promptRow < rows)
      vr = f.promptRow - 1;
  }
  vr = std::clamp(vr, 0, std::max(0, vrows - rows));
  // Repeated after the clamp, so that the field's own row has the last word over the prompt and
  // the form's ends.
  if (f.fieldRow - 1 < vr) vr = f.fieldRow - 1;
  if (f.fieldRow > vr + rows) vr = f.fieldRow - rows;
  if (s.frozenRows > 0) {
    // A field of the frozen rows is always in view; below them the
    // scrolled rows start after the frozen ones.
    vr = oldRow;
    if (f.fieldRow > s.frozenRows) {
      if (f.fieldRow - s.frozenRows - 1 < vr) vr = f.fieldRow - s.frozenRows - 1;
      if (f.fieldRow > vr + rows) vr = f.fieldRow - rows;
    }
    vr = std::clamp(vr, 0, std::max(0, vrows - rows));
  }
  s.viewRow = int16_t(vr);
  int vc = s.viewColumn;
  const int firstCol = s.first ? s.first->fieldColumn : 1;
  // Returning to the leftmost fields resets the sideways scroll, if the field's right end is
  // visible from there.
  if (target <= firstCol && right <= cols) vc = 0;
  if (target - 1 < vc) vc = target - 1;
  else if (right > vc + cols) vc = right - cols;
  s.viewColumn = int16_t(std::max(0, vc));
  if (redraw && s.viewRow != oldRow) ShowVirtualScreen(s);
  else if (redraw) ShowVirtualScreen(s);
}

// The bar stands on the right frame, so it needs a framed window, a mouse and a virtual screen. It
// is left out when the rows from firstRow to lastRow fit its track, which is the window height
// less two arrows.
void DrawScrollBar(TEntryScreen& s) {
  s.scrollBarShown = 0;
  if (!MouseState().present || s.virtualState != 1 || s.frameWidth == 0) return;
  const int rows = WindowRows(s);
  if (s.lastRow - s.firstRow + 1 <= rows - 2 || rows < 3) return;
  const int col = s.windowRight + 2, top = s.windowTop + 1;
  Put(col, top, 24, 15);
  for (int r = 1; r < rows - 1; ++r) Put(col, top + r, 177, 15);
  Put(col, top + rows - 1, 25, 15);
  int row = s.current ? s.current->fieldRow : s.firstRow;
  // Whole-number scaling, with span as form rows per track cell times 10000. For rows 1 to 40 in a
  // window of 20, span is 400000 / 18 = 22222, and row 20 gives 190000 / 22222 = 8. The cap rows -
  // 3 is the last track cell.
  int span = (s.lastRow - s.firstRow + 1) * 10000 / (rows - 2);
  int pos = span > 0 ? std::min((row - s.firstRow) * 10000 / span, rows - 3) : 0;
  pos = std::max(pos, 0);
  Put(col, top + 1 + pos, 254, 15);
  s.thumbPosition = uint8_t(pos);
  s.scrollBarShown = 1;
}

// Returns 0 for no action, 28 or 27 for the bar's upper or lower arrow, and 67 when mouseTarget
// holds the number of the field to go to.
uint8_t MouseHitTest(TEntryScreen& s) {
  if (!MouseState().present) return 0;
  const int scol = MouseState().winLeft + MouseState().clickColumn;
  const int srow = MouseState().winTop + MouseState().clickRow;
  const int rows = WindowRows(s);
  if (s.scrollBarShown && scol == s.windowRight + 2 && srow >= s.windowTop + 1 && srow <= s.windowTop + rows) {
    int cell = srow - (s.windowTop + 1);
    TEntryField* cur = s.current;
    if (!cur) return 0;
    if (cell == 0) return (cur->flags & effOnFirstRow) ? 0 : 28;
    if (cell == rows - 1) return (cur->flags & effOnLastRow) ? 0 : 27;
    int track = cell - 1;
    if (track == s.thumbPosition) return 0;
    // The scaling must match DrawScrollBar, so that a click picks the first row whose thumb would
    // stand in that cell: in its example, track cell 8 gives row 19. The bottom cell stands for
    // lastRow.
    int span = (s.lastRow - s.firstRow + 1) * 10000 / std::max(1, rows - 2);
    int target = s.lastRow;
    if (track < rows - 3) {
      for (int r = s.firstRow; r <= s.lastRow; ++r)
        if (span > 0 && std::min((r - s.firstRow) * 10000 / span, rows - 3) == track) {
          target = r;
          break;
        }
    }
    bool down = track > s.thumbPosition;
    // Rounding could give a row on the wrong side of the current one, so the target moves at least
    // one row in the clicked direction.
    if (down && target <= cur->fieldRow) target = cur->fieldRow + 1;
    if (!down && target >= cur->fieldRow) target = cur->fieldRow - 1;
    target = std::clamp<int>(target, s.firstRow, s.lastRow);
    if (target == cur->fieldRow) return 0;
    TEntryField* hit = nullptr;
    if (down) {
      for (TEntryField* f = s.first; f && !hit; f = f->next)
        if (!IsProtected(*f) && f->fieldRow >= target) hit = f;
    } else {
      // Upwards, the first unprotected field on the exact row is preferred; failing that, the last
      // one in the list above it is taken.
      for (TEntryField* f = s.first; f && !hit; f = f->next)
        if (!IsProtected(*f) && f->fieldRow == target) hit = f;
      for (TEntryField* f = s.last; f && !hit; f = f->prev)
        if (!IsProtected(*f) && f->fieldRow <= target) hit = f;
    }
    if (!hit) return 0;
    s.mouseTarget = int16_t(hit->number);
    return 67;
  }
  // Reverses EntryScreenColumn and EntryScreenRow: scrolling is added back, except on the frozen
  // rows.
  const int fcol = scol - s.windowLeft + s.viewColumn;
  const int frow = srow - s.windowTop <= s.frozenRows ? srow - s.windowTop : srow - s.windowTop + s.viewRow;
  if (scol < s.windowLeft + 1 || scol > s.windowRight + 1 || srow < s.windowTop + 1 || srow > s.windowBottom + 1)
    return 0;
  const bool delim = Delimited(s);
  for (TEntryField* f = s.first; f; f = f->next) {
    if (IsProtected(*f)) continue;
    bool onPrompt = !f->prompt.empty() && frow == f->promptRow && fcol >= f->promptColumn &&
                    fcol < f->promptColumn + int(f->prompt.size());
    // A click on a delimiter counts as a click on the value: column 5 with width 10 accepts
    // columns 4 to 15.
    int vleft = f->fieldColumn - (delim ? 1 : 0);
    int vlen = f->width + (delim ? 2 : 0);
    bool onValue = frow == f->fieldRow && fcol >= vleft && fcol < vleft + vlen;
    if (onPrompt || onValue) {
      s.mouseTarget = int16_t(f->number);
      return 67;
    }
  }
  return 0;
}

// `position` counts within the value and `offset` is the part scrolled off its left side. With
// dialogShift, DialogActive moves the cursor one more column while a dialog runs.
void PlaceFieldCursor(TEntryScreen& s, TEntryField& f, int position, int offset, bool dialogShift) {
  int col = EntryScreenColumn(s, f.fieldColumn) + position - offset + (dialogShift ? DialogActive() : 0);
  platform::GotoXYAbs(col, EntryScreenRow(s, f.fieldRow));
}

void DrawEditingText(TEntryScreen& s, TEntryField& f, std::string_view text, int offset) {
  if (!FitsInWindow(s, f.fieldRow, f.fieldColumn, f.width)) return;
  std::string t(text);
  // The text is resized to reach at least the end of the visible part, so positions past the typed
  // text can be padded by the picture's rules. With width 10 and offset 5, characters 5 to 14 are
  // shown, counted from 0.
  t.resize(std::max<size_t>(f.picture.size(), size_t(offset + f.width)), ' ');
  DrawFieldText(t, EntryScreenRow(s, f.fieldRow), EntryScreenColumn(s, f.fieldColumn), f.width, offset, f.editColor,
                f.controlColor, f.padChar, f.options, f.picture);
}

}  // namespace orb::ui
