// The field adders of the asset forms laid out like the card (the card entry
// screen and the movement document entry): texts and digit codes kept in a
// table of strings by field number, dates in a table of day numbers, the
// amounts and bytes in the record itself; the immediate checks attached
// only for the user levels that get them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real48.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"

namespace orb::assets {

struct TAssetFormFields {
  ui::TEntryScreen& screen;
  std::string* texts;
  int32_t* dates;
  bool checks;

  void Text(int n, std::string_view prompt, int pr, int pc, int fr, int fc, int width, std::string_view picture,
            ui::TFieldValidateProc validate = nullptr) {
    ui::AddStringField(screen, prompt, pr, pc, picture.empty() ? std::string(size_t(width), 'X') : std::string(picture),
                       fr, fc, width, 0, checks ? validate : nullptr, texts[n]);
  }
  void Digits(int n, std::string_view prompt, int pr, int pc, int fr, int fc, int width,
              ui::TFieldValidateProc validate = nullptr) {
    Text(n, prompt, pr, pc, fr, fc, width, std::string(size_t(width), '9'), validate);
  }
  void Real(std::string_view prompt, int pr, int pc, int fr, int fc, std::string_view picture, TReal48& v) {
    ui::AddRealField(screen, prompt, pr, pc, picture, fr, fc, 0, -1e12, 1e12, 2, v);
  }
  void Date(int n, std::string_view prompt, int pr, int pc, int fr, int fc, std::string_view picture) {
    ui::AddDateField(screen, prompt, pr, pc, picture, fr, fc, 0, 0, 0x7FFFFFFF, dates[n]);
  }
  void Byte(std::string_view prompt, int pr, int pc, int fr, int fc, std::string_view picture, uint8_t& v,
            ui::TFieldValidateProc validate = nullptr) {
    ui::AddByteField(screen, prompt, pr, pc, picture, fr, fc, 0, 0, 255, v);
    if (validate && checks) ui::SetFieldValidateProc(screen, screen.last->number, validate);
  }
};

// A button of the asset forms: an action field standing on its caption and
// showing the caption as its own text, so that the whole caption stays on
// the screen (drawn as the current field while the cursor is on it); Enter
// or the space key chooses it.
inline void AddAssetButton(ui::TEntryScreen& screen, std::string_view caption, int row, int column) {
  const int width = int(caption.size());
  ui::AddActionField(screen, caption, row, column, std::string(size_t(width), 'X'), row, column, width, 0);
  screen.last->convert = ui::ConvertButtonField;
}

// A key and its text on the key-hint line.
inline std::string AssetKeyHint(std::string_view key, std::string_view label) {
  return "\x01" + std::string(key) + "\x02" + std::string(label) + " ";
}

}  // namespace orb::assets
