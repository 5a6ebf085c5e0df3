#include "ui/entry/field_editors.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "common/codepage.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "common/number_text.h"
#include "ui/entry/text_editor_field.h"

namespace orb::ui {
using namespace orb::common;

// Number editor ------------------------------------------------------------------

namespace {

class TNumberEditor {
 public:
  TNumberEditor(TEntryScreen& s, TEntryField& f) : s_(s), f_(f) {
    const std::string& pic = f.picture;
    for (char c : pic)
      if (IsPictureLetter(c)) ++digits_;
    hasPoint_ = pic.find('.') != std::string::npos;
    int width = 0;
    PictureNumberGeometry(pic, width, decimals_, f.decimals);
    lastLetter_ = 'X';
    for (char c : pic)
      if (IsPictureLetter(c)) lastLetter_ = c;
  }
  uint8_t Run();

 private:
  int Free() const {
    int k = 0;
    while (k < int(buf_.size()) && buf_[size_t(k)] == ' ') ++k;
    return k;
  }
  int Need() const { return negative_ ? 1 : 0; }
  bool Empty() const { return Free() == int(buf_.size()); }
  void Load(const std::string& text);
  std::string NumberText() const;
  void ShiftIn(char c) {
    buf_.erase(0, 1);
    buf_ += c;
  }

  TEntryScreen& s_;
  TEntryField& f_;
  int digits_ = 0;
  int decimals_ = 0;
  bool hasPoint_ = false;
  char lastLetter_ = 'X';
  std::string buf_;
  bool negative_ = false;
};

void TNumberEditor::Load(const std::string& text) {
  std::string t = MergePictureText(f_.picture, text);
  TrimBlanks(t);
  negative_ = false;
  if (!t.empty() && t[0] == '-') {
    negative_ = true;
    t.erase(0, 1);
    TrimBlanks(t);
  }
  if (hasPoint_) {
    size_t p = t.find('.');
    if (p != std::string::npos) {
      std::string dec = t.substr(p + 1);
      dec.resize(size_t(decimals_), '0');
      t = t.substr(0, p) + dec;
    } else {
      t += std::string(size_t(decimals_), '0');
    }
  }
  size_t z = 0;
  while (z < t.size() && t[z] == '0') ++z;
  t.erase(0, z);
  if (!t.empty() && t[0] == '.') t.insert(t.begin(), '0');
  if (int(t.size()) > digits_) t = t.substr(t.size() - size_t(digits_));
  buf_ = std::string(size_t(digits_) - t.size(), ' ') + t;
}

std::string TNumberEditor::NumberText() const {
  std::string b = buf_;
  if (hasPoint_ && decimals_ > 0) {
    int n = int(b.size());
    for (int i = std::max(0, n - decimals_ - 1); i < n; ++i)
      if (b[size_t(i)] == ' ') b[size_t(i)] = '0';
    b.insert(b.size() - size_t(std::min(decimals_, n)), 1, '.');
  }
  TrimBlanks(b);
  if (b.empty()) b = "0";
  if (negative_) b.insert(b.begin(), '-');
  return b;
}

uint8_t TNumberEditor::Run() {
  const std::string entry = f_.text;
  f_.flags &= uint16_t(~(effChanged | effTypedOnCancel));
  Load(entry);
  uint8_t preset = LastEntryCommand();
  const TCommandSet& set = s_.readOnly ? EntryCommandSets().readOnly : EntryCommandSets().numeric;
  TEditorScope scope(f_, true);
  const char dc = PictureState().DecimalChar;
  int lastInput = 0;
  for (size_t i = 0; i < f_.picture.size(); ++i)
    if (IsPictureLetter(f_.picture[i])) lastInput = int(i);
  bool firstKey = true;
  uint8_t result = 0;
  std::string shown;
  int offset = 0;
  const TEditingViewScope view([&] {
    DrawEditingText(s_, f_, shown, offset);
    PlaceFieldCursor(s_, f_, lastInput, offset);
  });
  for (;;) {
    shown = FormatNumberByPicture(f_.picture, NumberText(), f_.options);
    offset = std::max(0, lastInput + 1 - f_.width);
    DrawEditingText(s_, f_, shown, offset);
    PlaceFieldCursor(s_, f_, lastInput, offset, false);
    uint16_t key = 0;
    uint8_t cmd = NextEditorCommand(set, preset, key);
    if ((cmd == ecPlus || cmd == ecMinus) && key != 0 && set.test(1)) cmd = 1;
    int end = 0;
    if (cmd == 1) {
      char ch = TypedChar(key);
      bool ok = ch != ' ';
      if (ok) {
        char c = ch;
        ok = CharFitsPicture(lastLetter_, c, true);
        ch = c;
      }
      if (ok && firstKey && (f_.options & efoClearOnFirstKey)) {
        buf_.assign(size_t(digits_), ' ');
        negative_ = false;
      }
      if (!ok) {
        EditorRefusal(s_);
      } else if (ch == '-') {
        if (Free() > 0) negative_ = !negative_;
        else negative_ = false;
      } else if (EntryState().insertState && Free() > Need() && digits_ > 1) {
        if (ch == '0' && Empty()) {
          // a leading zero is ignored
        } else if (ch == dc || ch == '.') {
          if (!hasPoint_ && decimals_ > 0 && buf_.find('.') == std::string::npos) {
            if (Empty()) ShiftIn('0');
            if (Free() > Need()) ShiftIn('.');
          } else {
            EditorRefusal(s_);
          }
        } else {
          ShiftIn(ch);
        }
      } else if (!EntryState().insertState || digits_ == 1) {
        if (ch != '0' && ch != dc && ch != '.') buf_.back() = ch;
      } else {
        EditorRefusal(s_);
      }
      if (Free() <= Need() && (f_.options & efoAutoAdvance) && !(f_.flags & effLastReachable)) end = 25;
    } else {
      switch (cmd) {
        case 10:
        case 11:
          buf_.pop_back();
          buf_.insert(buf_.begin(), ' ');
          if (Free() == int(buf_.size()) - 1 && buf_.back() == '0') buf_.assign(size_t(digits_), ' ');
          if (Empty()) negative_ = false;
          break;
        case 12:
          buf_.assign(size_t(digits_), ' ');
          negative_ = false;
          break;
        case 16:
          EntryState().insertState = !EntryState().insertState;
          SetInsertCursor();
          break;
        case 3: Load(entry); break;
        case 64:
        case 66:
          if (cmd == 64 && FormatNumberByPicture(f_.picture, NumberText(), f_.options) != entry)
            f_.flags |= effTypedOnCancel;
          Load(entry);
          end = cmd;
          break;
        case 18: EditorHelp(f_); break;
        case 67: {
          int m = EditorMouseClick(s_, f_);
          if (m > 0) end = m;
          break;
        }
        default:
          if ((cmd >= 6 && cmd <= 9) || cmd == 19 || cmd == 20 || (cmd >= 25 && cmd <= 63)) end = cmd;
          else EditorRefusal(s_);
          break;
      }
    }
    firstKey = false;
    if (end == 0) continue;
    if (end != 64 && end != 66 && !EditorMayEnd(s_, f_, uint8_t(end))) continue;
    if (end == 64 || end == 66 || s_.readOnly) {
      if (end == 64 || end == 66) f_.text = entry;
      result = uint8_t(end);
      break;
    }
    f_.text = FormatNumberByPicture(f_.picture, NumberText(), f_.options);
    if (f_.validate) {
      uint8_t code = 0;
      std::string message;
      if (f_.text != entry) f_.flags |= effValueDiffers;
      LastEntryCommand() = uint8_t(end);  // the check sees the leaving command
      bool ok = f_.validate(f_, code, message);
      f_.flags &= uint16_t(~effValueDiffers);
      if (!ok) {
        LastEntryCommand() = 0;
        f_.text = entry;
        Load(entry);
        ReportFieldError(s_, code, message);
        if (s_.preEdit) s_.preEdit(s_);
        continue;
      }
      end = CommandAfterCheck(uint8_t(end));
    }
    result = uint8_t(end);
    break;
  }
  if (result != 64 && f_.text != entry) f_.flags |= effChanged;
  if (result != 64 && result != 66) {
    f_.flags |= ForcedFieldFlags();
    ForcedFieldFlags() = 0;
  }
  LastEntryCommand() = result;
  return result;
}

}  // namespace

uint8_t EditNumberField(TEntryScreen& s, TEntryField& f) {
  TNumberEditor e(s, f);
  return e.Run();
}

// Button editor -------------------------------------------------------------------

namespace {

void DrawButtonText(TEntryScreen& s, TEntryField& f, int dx, uint8_t color, bool pointers) {
  std::string t = f.prompt;
  if (pointers && !t.empty()) {
    t.front() = char(16);
    t.back() = char(17);
  }
  int row = EntryScreenRow(s, f.fieldRow), col = EntryScreenColumn(s, f.fieldColumn);
  platform::FastWrite(col + dx, row, ScreenCodePage(t), color);
}

}  // namespace

void DrawButtonPressed(TEntryScreen& s, TEntryField& f, bool pressed) {
  int row = EntryScreenRow(s, f.fieldRow), col = EntryScreenColumn(s, f.fieldColumn);
  if (pressed) {
    platform::FastWrite(col + 1, row + 1, std::string(f.width, ' '), s.promptColor);
    platform::FastWrite(col, row, " ", s.promptColor);
    DrawButtonText(s, f, 1, f.editColor, true);
  } else {
    platform::FastWrite(col + 1, row + 1, std::string(f.width, char(223)), s.buttonShadowColor);
    platform::FastWrite(col + f.width, row, std::string(1, char(220)), s.buttonShadowColor);
    DrawButtonText(s, f, 0, f.editColor, true);
  }
}

namespace {

void PressAnimation(TEntryScreen& s, TEntryField& f, bool flush) {
  DrawButtonPressed(s, f, true);
  platform::Delay(EntryState().buttonDelayMs);
  if (flush) platform::FlushKeyboard();
  DrawButtonPressed(s, f, false);
  if (flush) platform::Delay(EntryState().buttonDelayMs);
}

}  // namespace

uint8_t EditButtonField(TEntryScreen& s, TEntryField& f) {
  platform::TCursorState cursor = platform::GetCursorState();
  platform::SetCursorShape(platform::csHidden);
  f.flags &= uint16_t(~(effChanged | effTypedOnCancel));
  DrawButtonText(s, f, 0, f.editColor, true);
  platform::GotoXYAbs(EntryScreenColumn(s, f.fieldColumn) + 2, EntryScreenRow(s, f.fieldRow));
  uint8_t preset = LastEntryCommand();
  uint8_t result = 0;
  for (;;) {
    uint16_t key = 0;
    uint8_t cmd;
    if (preset) {
      cmd = preset;
      preset = 0;
    } else {
      cmd = ReadCommand(EntryKeyTable(), ReadEntryKey, key);
      // The key word 0 (no input device to read): the button is left as with Esc.
      if (cmd == 0 && key == 0) cmd = ecCancel;
    }
    if (cmd == 1) {
      char up = KamUpCase(TypedChar(key));
      TEntryField* hit = nullptr;
      for (TEntryField* g = s.first; g && !hit; g = g->next)
        if ((g->flags & effShadowButton) && g->prompt.size() > 2 && KamUpCase(g->prompt[2]) == up &&
            !(g->options & efoProtected))
          hit = g;
      if (!hit) {
        result = 1;
        break;
      }
      if (hit == &f) PressAnimation(s, f, false);
      else s.current = hit;
      result = 35;
      break;
    }
    if (cmd == 18) {
      EditorHelp(f);
      continue;
    }
    if (cmd == 23) {
      result = 35;
      break;
    }
    if (cmd == 25) {
      if (f.flags & effFlatButton) {
        result = 25;
      } else {
        PressAnimation(s, f, true);
        result = 35;
      }
      break;
    }
    if (cmd == 67) {
      if (s.fieldCount == 1) {
        result = 25;
        break;
      }
      uint8_t hit = MouseHitTest(s);
      if (hit == 27 || hit == 28) {
        result = hit;
        break;
      }
      if (hit == 67 && s.mouseTarget == f.number) {
        if (f.flags & effShadowButton) PressAnimation(s, f, true);
        result = 35;
        break;
      }
      continue;
    }
    result = cmd;
    break;
  }
  platform::RestoreCursorState(cursor);
  LastEntryCommand() = result;
  return result;
}

// Custom editor ----------------------------------------------------------------------

uint8_t EditCustomField(TEntryScreen& s, TEntryField& f) {
  const size_t size = std::min<size_t>(f.decimals, 10);
  uint8_t saved[10] = {};
  if (f.variable && size) std::memcpy(saved, f.variable, size);
  f.flags &= uint16_t(~(effChanged | effTypedOnCancel));
  auto textOf = [&](int step) {
    std::string t;
    if (f.customText) f.customText(f.variable, f.number, step, t);
    f.text = FormatTextByPicture(f.picture, t, f.options);
  };
  textOf(0);
  uint8_t preset = LastEntryCommand();
  const TCommandSet& set = s.readOnly ? EntryCommandSets().readOnly : EntryCommandSets().custom;
  TEditorScope scope(f, false);
  int firstInput = 0;
  for (size_t i = 0; i < f.picture.size(); ++i)
    if (IsPictureLetter(f.picture[i])) {
      firstInput = int(i);
      break;
    }
  uint8_t result = 0;
  for (;;) {
    DrawEditingText(s, f, f.text, 0);
    PlaceFieldCursor(s, f, firstInput, 0);
    uint16_t key = 0;
    uint8_t cmd = NextEditorCommand(set, preset, key);
    int end = 0;
    auto step = [&](int dir) {
      textOf(dir);
      if (s.postEdit) s.postEdit(s);
    };
    switch (cmd) {
      case 23:
        if (!s.readOnly) step(+1);
        break;
      case 24:
        if (!s.readOnly) step(-1);
        break;
      case 3:
      case 64:
      case 66:
        if (cmd == 64 && f.variable && size && std::memcmp(saved, f.variable, size) != 0) f.flags |= effTypedOnCancel;
        if (f.variable && size) std::memcpy(f.variable, saved, size);
        textOf(0);
        if (s.postEdit) s.postEdit(s);
        if (cmd != 3) end = cmd;
        break;
      case 18: EditorHelp(f); break;
      case 67: {
        int m = EditorMouseClick(s, f);
        if (m > 0) end = m;
        else if (m < 0 && !s.readOnly) step(+1);
        break;
      }
      default:
        if ((cmd >= 6 && cmd <= 9) || cmd == 19 || cmd == 20 || (cmd >= 25 && cmd <= 63)) end = cmd;
        else EditorRefusal(s);
        break;
    }
    if (end == 0) continue;
    if (end != 64 && end != 66 && !EditorMayEnd(s, f, uint8_t(end))) continue;
    result = uint8_t(end);
    break;
  }
  if (result != 64 && result != 66 && f.variable && size && std::memcmp(saved, f.variable, size) != 0)
    f.flags |= effChanged;
  DrawFieldValue(s, f, false);
  LastEntryCommand() = result;
  return result;
}

}  // namespace orb::ui
