/*
 * Edits a table variable's rows in two nested windows: a scrolling list, and a form with the
 * fields of one row. Rows stay text while listed; opening one splits it into a value record per
 * column, and saving joins the records back into text, cells matched to columns by position. The
 * key loop of the list changes the rows in memory only and sets Changed as it goes. Its result
 * tells the caller whether to write the table, so giving up simply drops the loaded copy.
 */
#include "print/screens/variables_table.h"

#include <algorithm>
#include <deque>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/screens/variables_fields.h"
#include "print/core/variables_text_io.h"
#include "common/amounts.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"

namespace orb::print {
namespace {

constexpr char kLine = char(0xC4);  // "─" in the Kamenický code

int32_t WidthOf(const TFormVariable& c) { return ColumnWidth(c.Variable); }

// The fields of the row editor: the values live here while the screen runs.
struct TRowEditor {
  // One record per column in the order of table.Columns, so one index serves both.
  std::vector<TFormVariable> values;
  TVariableFieldValues fields;
};

// The last value also ends the series of new rows in the list; after reBack the caller's row is as
// it was.
enum TRowEditEnd { reBack, reSaved, reSavedAndBack };

// The row editor over the list: reBack after Esc, reSaved after F2 or
// " F2-Ulož ", reSavedAndBack after " Ulož + zpět ".
TRowEditEnd EditRow(TTableEdit& table, std::string& row, bool isNew) {
  TRowEditor e;
  e.values = RowValues(table, row);
  size_t longest = 0;
  // The cap of 60 limits the window only; the field below still gets the full column width.
  int32_t widest = 0;
  for (const TFormVariable& c : table.Columns) {
    longest = std::max(longest, common::TrimText(c.Variable.POPIS.view()).size());
    widest = std::max(widest, std::min<int32_t>(WidthOf(c), 60));
  }
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  // Descriptions up to 10 and values up to 20 characters give 10 + 20 + 8 = 38 columns, or the
  // screen's width if that is less.
  const int width = std::min(C, int(longest) + int(widest) + 6 + 2);
  // With 4 columns the fields take rows 2 to 5 and the buttons row 7, in a window 11 rows high.
  const int height = std::min(R, int(table.Columns.size()) + 5 + 2);
  const int left = (C - width) / 2 + 1, top = (R - height) / 2 + 1;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(left, top, left + width - 1, top + height - 1, true, true, true, colours[0],
                                  colours[1], colours[2], " " + table.Title + " ");
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetWrapMode(s, 0);
  for (size_t i = 0; i < table.Columns.size(); ++i) {
    std::string description = common::TrimText(table.Columns[i].Variable.POPIS.view()).substr(0, longest);
    // Leading blanks align the colons: with longest 8, "Cena" gets four blanks, the prompt is 11
    // characters long and the field starts at column 13.
    const std::string prompt = std::string(longest - description.size(), ' ') + description + " : ";
    AddVariableValueField(s, e.values[i], e.fields, prompt, int(i) + 2, 2, 2 + int(prompt.size()),
                          std::max<int32_t>(1, WidthOf(e.values[i])), false, uint16_t(i + 1));
  }
  const int buttons = int(table.Columns.size()) + 3;
  ui::AddButtonField(s, " F2-Ulož "_kam, buttons, 2, 0, false);
  const int saveButton = s.last != nullptr ? s.last->number : -1;
  // Stays -2 when an existing row is edited, as that form has no such button; it differs from the
  // -1 of a missing save button.
  int saveBackButton = -2;
  if (isNew) {
    ui::AddButtonField(s, " Ulož + zpět "_kam, buttons, 13, 0, false);
    saveBackButton = s.last != nullptr ? s.last->number : -2;
  }
  ui::AddButtonField(s, " Esc-Zpět "_kam, buttons, isNew ? 28 : 13, 0, false);
  TRowEditEnd end = reBack;
  int current = 0;
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, current, false);
    // Remembered so that the form reopens on the same field after a refused save.
    if (s.current != nullptr) current = s.current->number;
    bool save = cmd == 38;
    bool back = false;
    if (cmd == ui::ecAction && s.current != nullptr) {
      if (s.current->number == saveButton) save = true;
      else if (s.current->number == saveBackButton) save = back = true;
      else break;  // " Esc-Zpět "
    }
    if (cmd == ui::ecCancel) break;
    if (!save) continue;
    TakeVariableFieldValues(e.values, e.fields);
    // Built apart from the caller's row, which a refused value must leave unchanged; the loop then
    // goes on with the entered values still in place.
    std::string text;
    if (!RowFromValues(e.values, text)) {
      WarningHook(std::string("Znak \"|\" nelze v hodnotě tabulky použít."_kam));
      continue;
    }
    row = text;
    end = back ? reSavedAndBack : reSaved;
    break;
  }
  ui::DisposeEntryScreen(s);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  return end;
}

}  // namespace

// The prefix is six characters, as wide as the number part of a list line, so headings stand over
// their columns up to row 999.
std::string TableListHeader(const TTableEdit& table) {
  std::string line = " XXX. ";
  for (const TFormVariable& c : table.Columns)
    line += PadToWidth(common::TrimText(c.Variable.POPIS.view()), size_t(WidthOf(c))) + " ";
  return line;
}

std::string TableListLine(const TTableEdit& table, size_t row) {
  // Rows count from 0 but are shown from 1: row 6 gives "   7. ".
  std::string number = std::to_string(row + 1);
  if (number.size() < 3) number = std::string(3 - number.size(), ' ') + number;
  std::string line = " " + number + ". ";
  const std::vector<std::string> values =
      row < table.Rows.size() ? SplitTableRow(table.Rows[row]) : std::vector<std::string>{};
  for (size_t i = 0; i < table.Columns.size(); ++i) {
    const size_t width = size_t(WidthOf(table.Columns[i]));
    // A missing or blank cell is shown blank here, while the row editor offers the column's
    // HODNOTA for it.
    std::string v = i < values.size() ? common::TrimText(values[i]) : std::string();
    // Must come before the padding: the sizes are unsigned, so a value longer than the column
    // would make width - v.size() wrap to a huge count.
    if (v.size() > width) v.resize(width);
    if (table.Columns[i].Variable.TYP == vtTEXT) line += PadToWidth(v, width);
    else line += std::string(width - v.size(), ' ') + v;
    line += ' ';
  }
  return line;
}

std::vector<TFormVariable> RowValues(const TTableEdit& table, std::string_view row) {
  const std::vector<std::string> texts = SplitTableRow(row);
  // A copy, so that filling in values leaves the column definitions alone.
  std::vector<TFormVariable> values = table.Columns;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string text = i < texts.size() ? texts[i] : std::string();
    // Because of this default, opening a row with a blank cell and saving it can change the row
    // even if nothing was typed.
    if (common::TrimText(text).empty()) text = common::TrimText(values[i].Variable.HODNOTA.view());
    SetValueFromText(values[i], text);
  }
  return values;
}

bool RowFromValues(const std::vector<TFormVariable>& values, std::string& row) {
  std::vector<std::string> texts;
  // The order of the values becomes the order of the cells, so it must stay that of table.Columns.
  for (const TFormVariable& v : values) texts.push_back(ColumnValueText(v));
  return JoinTableRow(texts, row);
}

void PlaceNewRow(TTableEdit& table, size_t cursor, const std::string& row) {
  if (cursor >= table.Rows.size()) {
    table.Rows.push_back(row);
  } else {
    // The current row is copied to the end before its place is overwritten: A, B, C with the
    // cursor on B and new row X become A, X, C, B.
    table.Rows.push_back(table.Rows[cursor]);
    table.Rows[cursor] = row;
  }
  table.Changed = true;
}

bool EditTableList(TTableEdit& table) {
  int32_t widths = 0;
  // Columns of 10 and 20 need 13 + 23 = 36, and with the 9 added below the window is 45 wide; a
  // list line itself takes 38.
  for (const TFormVariable& c : table.Columns) widths += WidthOf(c) + 3;
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  const int width = std::min(C, int(widths) + 3 + 6);
  const int height = std::min(R, 20);
  const int left = (C - width) / 2 + 1, top = (R - height) / 2 + 1;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(left, top, left + width - 1, top + height - 1, true, true, true, colours[0],
                                  colours[1], colours[2], " " + table.Title + " ");
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  platform::TScreenBuffer hintRow;
  platform::SaveRect(1, R, C, R, hintRow);
  ui::WriteHintLine(
      "\x01"
      "F2\x02-Uložit \x01"
      "F3\x02-Nový \x01"
      "F4\x02-Opravit \x01"
      "F5\x02-Kopírovat \x01"
      "F8\x02-Vymazat \x01"
      "ESC\x02-Únik"_kam,
      R, ui::ColorSets().HintColors);
  MessageLineHook("+ \x01šipka\x01 [nahoru/dolů] = změna pořadí ..."_kam);
  const ui::TWindowArea area = ui::CurrentWindow();
  const int inner = area.right - area.left + 1;
  // Two rows go to the heading and the line under it, so an area of 18 rows lists 16; at least one
  // row is kept for the scrolling sums.
  const int listRows = std::max(1, area.bottom - area.top + 1 - 2);
  const uint8_t normal = colours[0], highlight = ui::ColorSets().DialogColors[1];
  // The cursor runs from 0 to Rows.size(); that last position is the end line, which holds no row.
  size_t cursor = 0, first = 0;
  bool save = false;
  auto draw = [&] {
    ui::WriteInWindow(1, 1, PadToWidth(TableListHeader(table), size_t(inner)), normal);
    ui::WriteInWindow(1, 2, std::string(size_t(inner), kLine), normal);
    const size_t endLine = table.Rows.size();
    if (cursor < first) first = cursor;
    // Scrolls just far enough: with 16 list rows, moving to index 16 sets first to 1.
    if (cursor >= first + size_t(listRows)) first = cursor - size_t(listRows) + 1;
    for (int r = 0; r < listRows; ++r) {
      const size_t i = first + size_t(r);
      std::string text;
      if (i < endLine) text = TableListLine(table, i);
      else if (i == endLine) text = std::string(size_t(inner), kLine);
      else if (i == endLine + 1) text = ">>> Konec seznamu <<<";
      // Padding to the full width wipes what an earlier drawing left there, for instance after a
      // row was deleted.
      ui::WriteInWindow(1, 3 + r, PadToWidth(text, size_t(inner)), i == cursor ? highlight : normal);
    }
  };
  for (;;) {
    draw();
    const uint16_t key = platform::ReadKeyWord();
    const size_t last = table.Rows.size();  // the end lines
    // Guards the commands that index Rows, as the cursor may stand on the end line or the table
    // may be empty.
    const bool onRow = cursor < table.Rows.size();
    if (key == platform::kKeyUp && cursor > 0) --cursor;
    else if (key == platform::kKeyDown && cursor < last) ++cursor;
    else if (key == platform::kKeyHome) cursor = 0;
    else if (key == platform::kKeyEnd) cursor = last;
    else if (key == platform::kKeyPgUp) cursor = cursor > size_t(listRows) ? cursor - size_t(listRows) : 0;
    else if (key == platform::kKeyPgDn) cursor = std::min(last, cursor + size_t(listRows));
    else if (key == platform::kKeyCtrlUp && onRow && cursor > 0) {
      std::swap(table.Rows[cursor], table.Rows[cursor - 1]);
      // The cursor follows the moved row, so repeated presses carry it further.
      --cursor;
      table.Changed = true;
    } else if (key == platform::kKeyCtrlDown && onRow && cursor + 1 < table.Rows.size()) {
      std::swap(table.Rows[cursor], table.Rows[cursor + 1]);
      ++cursor;
      table.Changed = true;
    } else if (key == platform::KeyF(5) && onRow) {
      // The copy goes right below, and the cursor stays on the original.
      table.Rows.insert(table.Rows.begin() + long(cursor) + 1, table.Rows[cursor]);
      table.Changed = true;
    } else if (key == platform::KeyF(8) && onRow) {
      // The cursor then stands on the following row, or on the end line if the last row was
      // deleted.
      table.Rows.erase(table.Rows.begin() + long(cursor));
      table.Changed = true;
    } else if ((key == platform::KeyF(4) || key == platform::kKeyEnter) && onRow) {
      std::string row = table.Rows[cursor];
      // Saving a row whose text came out the same does not mark the table as changed.
      if (EditRow(table, row, false) != reBack && row != table.Rows[cursor]) {
        table.Rows[cursor] = row;
        table.Changed = true;
      }
    } else if (key == platform::KeyF(3) || key == platform::kKeyEnter) {
      // New rows, one after another, until Esc or " Ulož + zpět ".
      for (;;) {
        // Starts empty, so each column begins with its HODNOTA. Enter gets here only from the end
        // line, F3 from anywhere.
        std::string row;
        const TRowEditEnd end = EditRow(table, row, true);
        if (end == reBack) break;
        PlaceNewRow(table, cursor, row);
        // Moving on keeps new rows in the order of entry: after A, X, C, B the next row Y gives A,
        // X, Y, B, C. From the end line the cursor moves to the new end line, so rows go on being
        // appended.
        if (cursor < table.Rows.size()) ++cursor;
        draw();
        if (end == reSavedAndBack) break;
      }
    } else if (key == platform::KeyF(2)) {
      // F2 asks for saving even when nothing was changed.
      save = true;
      break;
    } else if (key == platform::kKeyEsc) {
      // The question appears only if something changed; otherwise Esc leaves at once.
      save = table.Changed &&
             QuestionHook(HighlightedLineHook("Změny v tabulce"_kam) + std::string("Uložit změny na disk ?"_kam));
      break;
    }
  }
  MessageLineHook("");
  platform::RestoreRect(1, R, hintRow);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  return save;
}

void EditTableVariable(const TVariableRecord& variable) {
  // Lives only for this call; when the list returns false, its edits go with it.
  TTableEdit table;
  if (!LoadTableVariable(variable, table)) return;
  if (EditTableList(table)) SaveTableVariable(table);
}

void EditFormVariable(int number) {
  TDefinitionVariablesState& st = DefinitionVariables();
  // Numbers start at 1, and fewer variables may exist than the maximum, so both limits are checked
  // before indexing.
  if (number < 1 || number > kMaxFormVariables || size_t(number) > st.FormVariables.size()) return;
  const TVariableRecord& v = st.FormVariables[size_t(number) - 1].Variable;
  // Variables of other types have no editor here, and the call does nothing for them.
  if (v.TYP == vtMEMO) EditMemoVariable(v);
  else if (v.TYP == vtTABULKA) EditTableVariable(v);
}

}  // namespace orb::print
