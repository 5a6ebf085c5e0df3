// Entry fields of the document screens over the stored records' short
// strings, and the writes of the screens' fixed texts (titles, frame lines,
// headings) at screen cells.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"

namespace orb::ledger {

// The edit buffer of a field over a string[N] of a record.
template <size_t N>
void ConvertStoredText(ui::TEntryField& f, bool toVariable) {
  auto* v = static_cast<TStr<N>*>(f.variable);
  std::string text = v->str();
  f.variable = &text;
  ui::ConvertStringField(f, toVariable);
  f.variable = v;
  if (toVariable) *v = text;
}

template <size_t N>
ui::TEntryField* AddStoredText(ui::TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                               std::string_view picture, int fieldRow, int fieldColumn, int width, uint16_t help,
                               ui::TFieldValidateProc validate, TStr<N>& v) {
  return ui::AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, width, help,
                      std::move(validate), ConvertStoredText<N>, &v);
}

// A Kamenický text at a screen cell (1-based), the current window kept.
void WriteScreenText(int column, int row, std::string_view text, uint8_t attr);

}  // namespace orb::ledger
