/*
 * Keeps an entry form in step with its list and handles the fields of that form.
 * ReadListRecordForForm follows the browse from record to record and redraws the form inside its
 * own window. While a field is edited, the hint functions change and restore its prompt colour,
 * and LookupDimensionCode decides whether its code needs a lookup.
 */
#include "codelists/screens/cost_centres_lists_screen.h"

#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/services.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

void ReadListRecordForForm(recfile::TRecordFile* file, uint8_t* record, int32_t number,
                           const std::function<void()>& load) {
  if (number <= 0 || file == nullptr) return;
  file->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  // After a failed read neither load nor the draw runs, so the form goes on showing the previous
  // record.
  if (recfile::ReadRecordAt(file, record, number)) {
    ui::TEntryScreen* s = ui::RecordFormScreen(file);
    auto* w = static_cast<ui::TWindow*>(file->FormWindow);
    if (s != nullptr && w != nullptr) {
      const ui::TWindowArea keptArea = ui::CurrentWindow();
      ui::SetCurrentWindow(w->Inner());
      // load gets no screen, so it must reach the form's variables by itself, and it must run
      // before the draw.
      load();
      ui::DrawEntryScreen(*s);
      ui::SetCurrentWindow(keptArea);
    }
  }
  recfile::EngineStatus() = kept;
}

void ShowFormFieldHint(ui::TEntryScreen& s, std::string_view hint) {
  if (s.current == nullptr) return;
  MessageLineHook(std::string(hint));
  const uint8_t highlight = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, highlight);
  ui::DrawEntryScreen(s);
}

// Restores the colour without a DrawEntryScreen call, unlike ShowFormFieldHint.
void EndFormFieldHint(ui::TEntryScreen& s) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
}

bool FieldValueKept() {
  const uint8_t cmd = ui::LastEntryCommand();
  return cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
}

// An optional field left blank returns true with code and message untouched; a required one goes
// to the lookup even when empty.
bool LookupDimensionCode(const TDimensionLookup& l, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // An empty field that need not be filled is accepted as it is.
  if ((field.options & ui::efoRequired) == 0 && common::TrimText(field.text).empty()) return true;
  return ui::LookupCodeValue(l.file, l.record, l.setKey, l.keyText, l.pick, l.edit, field, code, message);
}

}  // namespace orb::codelists
