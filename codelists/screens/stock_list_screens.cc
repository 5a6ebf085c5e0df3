/*
 * Holds steps that the list screens call from their browse and form hooks. ShowListFieldHint and
 * CompleteListField are a pair around one field: the first may colour the prompt, the second gives
 * it the normal colour back. The functions keep no state of their own and work on the file, the
 * screen and the callbacks they are given.
 */
#include "codelists/screens/stock_list_screens.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"

namespace orb::codelists {

void ChooseListOrder(recfile::TRecordFile* file, const uint8_t* record, const std::vector<std::string>& items,
                     const std::vector<int>& rows) {
  if (file == nullptr) return;
  const int chosen = ChooseFromMenu(25, 8, " Klíč třídění "_kam, items, ListOrder(file), {}, rows);
  // 0 means that nothing was chosen; the order and its key stay.
  if (chosen == 0) return;
  file->CurrentKey = uint16_t(chosen);
  // The key text must belong to the new order, so it is rebuilt from the given record.
  if (file->KeyBuilder != nullptr) file->KeyBuilder(file->CurrentKeyText, record, file->CurrentKey);
}

void ShowListFieldHint(ui::TEntryScreen& s, std::string_view hint, bool highlight) {
  if (s.current == nullptr) return;
  MessageLineHook(hint);
  if (!highlight) return;
  // A screen without a highlight colour uses its prompt colour inverted.
  const uint8_t colour = s.highlightColor != 0 ? s.highlightColor : ui::InvertAttr(s.promptColor);
  ui::SetPromptAttr(s, s.current->number, colour);
  ui::DrawEntryScreen(s);
}

void CompleteListField(ui::TEntryScreen& s, const std::function<void()>& store) {
  if (s.current != nullptr) ui::SetPromptAttr(s, s.current->number, s.promptColor);
  const uint8_t cmd = ui::LastEntryCommand();
  // After a cancelled field the record must keep its old value, so store is not called.
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) store();
  ui::DrawEntryScreen(s);
}

int PaneFormTop(recfile::TRecordFile* table, int bottom) {
  // The reset is written back to the table, not just used for this result.
  if (table->WindowHeight > 8) table->WindowHeight = 0;
  return bottom - int(table->WindowHeight);
}

bool TextsHaveSearchText(const std::vector<std::string_view>& texts) {
  return TextsHaveText(texts, ui::BrowseRowsState().TextFilterSearch);
}

bool StartListBrowse(recfile::TRecordFile* file, recfile::TPrepareFormProc load, int32_t& markCount) {
  // The null test has to come before the file is read.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return false;
  file->PrepareForm = load;
  markCount = 0;
  return true;
}

bool ValidateListCode(ui::TEntryField& field, uint8_t& code, std::string& message, const TListLookup& l) {
  // An empty field that is required still goes to the lookup.
  if ((field.options & ui::efoRequired) == 0 && common::TrimText(field.text).empty()) return true;
  return ui::LookupCodeValue(
      l.file, l.record, l.setKey, [&l](std::string& text, const uint8_t* record) { text = l.keyText(record); },
      l.browse, l.edit, field, code, message);
}

}  // namespace orb::codelists
