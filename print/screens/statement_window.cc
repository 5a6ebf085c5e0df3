/*
 * Lets the user choose a statement form from a list, fill it in on screen, recompute, store and
 * print it, and change its definitions. StatementForms opens the variables files and runs the
 * list, which hands a form to EditStatementForm or to the form editor. EditStatementForm loads
 * values and form into the shared StatementState, StatementCompute and StatementBody, builds an
 * entry screen over the form's body and then serves commands in a loop until the user leaves.
 * Entry fields write into local texts first, and TextsToValues has to copy these to the shared
 * values before anything computes, stores or prints.
 */
#include "print/screens/statement_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "recfile/rebuild.h"
#include "platform/file.h"
#include "print/screens/form_chooser.h"
#include "print/screens/form_editor.h"
#include "ui/kit/kit_editor.h"
#include "print/core/expr_formula.h"
#include "print/screens/form_files.h"
#include "print/core/form_interp.h"
#include "print/screens/print_choice_screen.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_data.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_methods.h"
#include "print/core/statement_output.h"
#include "print/screens/variables_browse.h"
#include "print/screens/variables_fields.h"
#include "print/screens/variables_table.h"
#include "print/core/variables_file.h"
#include "print/core/viewer.h"
#include "records/shell/global_settings.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "shell/users/access_rights.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::print {

using common::TrimText;

namespace {

// Makes a std::string of a view, so that texts can be joined with +.
std::string Str(std::string_view s) { return std::string(s); }

bool MaskMatches(std::string_view mask, std::string_view name) {
  std::string m = common::KamUpCaseText(mask), n = common::KamUpCaseText(name);
  if (m.size() != n.size()) return false;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i] != '?' && m[i] != n[i]) return false;
  return true;
}

// The commands of the window (the program-wide key bindings of entry
// screens).
enum : uint8_t {
  // The codes do not follow the key order throughout: F2 to F9 run from 38 to 45, while F10 is 37,
  // F11 is 52 and F12 is 47.
  kcF10 = 37,
  kcF11 = 52,
  kcF12 = 47,
  kcF2 = 38,
  kcF3 = 39,
  kcF4 = 40,
  kcF5 = 41,
  kcF6 = 42,
  kcF7 = 43,
  kcF8 = 44,
  kcF9 = 45,
};

// The texts the window edits in place of the values block's short strings.
struct TWindowTexts {
  // The entry fields are bound to these variables by reference, so the structure has to live as
  // long as the entry screen.
  std::string month, year;
  int32_t date = 0, dateFrom = 0;
  // One text for each of the field keywords 8 to 13, at index keyword - 8.
  std::string identity[6];
  // The signature texts (ODP_UCET, ODP_UZAV, TELEFON) while they are edited.
  std::string signature[3];
};

// Called after each field and after each return from the entry screen, so that the values block
// never lags behind what was typed. Signature k belongs to field keyword 18 + k, hence 18 to 20.
void TextsToValues(const TWindowTexts& t) {
  TStatementValues& v = StatementCompute().values;
  v.month = t.month;
  v.year = t.year;
  v.date = t.date;
  v.dateFrom = t.dateFrom;
  for (int k = 0; k < 3; ++k) SetStatementSignatureText(18 + k, t.signature[k]);
}

// Adds the entry fields of the body to the screen; index maps each field's
// number to its body field.
void AddBodyFields(ui::TEntryScreen& screen, TWindowTexts& texts, std::vector<const TStatementField*>& index) {
  // Each body field becomes at most one entry in the index. The index holds pointers to the
  // elements of StatementBody().fields, so that list must not be rebuilt while the screen is in
  // use.
  TStatementState& s = StatementState();
  TStatementComputeState& c = StatementCompute();
  index.clear();
  for (const TStatementField& f : StatementBody().fields) {
    // The protection is a default that applies to fields added afterwards. It is set for each body
    // field and put back to false below, so that it does not reach fields added later by other
    // code.
    ui::SetDefaultProtected(f.protectedField);
    int row = f.bodyLine, column = f.position;
    // Some keywords add nothing, such as a text of zero width. Comparing the count afterwards
    // shows whether screen.last really belongs to this body field.
    size_t before = screen.fieldCount;
    auto text = [&](std::string& variable, int width) {
      if (width <= 0) return;
      ui::AddStringField(screen, "", 0, 0, std::string(static_cast<size_t>(width), 'X'), row, column, width, 0, nullptr,
                         variable);
    };
    switch (f.keyword) {
      case kCellFieldKeyword: {
        const TStatementColumn& col = s.columns[static_cast<size_t>(f.column - 1)];
        // A column without a picture gets one with two decimals. The decimals are the characters
        // after the last point: the default picture has 14 characters with the point at offset 11,
        // so 14 - 11 - 1 = 2. A picture without a point gives 0.
        std::string picture = col.picture.empty() ? std::string("###########.##") : col.picture;
        size_t dot = picture.find_last_of('.');
        uint8_t decimals = dot == std::string::npos ? 0 : static_cast<uint8_t>(picture.size() - dot - 1);
        // Cells lie row after row in one array, 15 to a row, while rows and columns count from 1.
        // Row 2, column 3 is element 1 * 15 + 2 = 17. The field edits that element directly,
        // without going through TWindowTexts.
        ui::AddRealField(screen, "", 0, 0, picture, row, column, 0, 0, 0, decimals,
                         c.values.cells[static_cast<size_t>((f.row - 1) * 15 + (f.column - 1))]);
        break;
      }
      case 7:
      case 17:
      case 41:
        // Keywords 7 and 17 edit the local dates, which TextsToValues copies later. Keyword 41 is
        // bound straight to the compilation date.
        ui::AddDateField(screen, "", 0, 0, common::LongDatePicture(), row, column, 0, 0, 0,
                         f.keyword == 7    ? texts.date
                         : f.keyword == 17 ? texts.dateFrom
                                           : StatementCompilationDate());
        break;
      case 15: text(texts.year, 2); break;
      case 16: text(texts.month, 2); break;
      case 18:
      case 19:
      case 20: text(texts.signature[f.keyword - 18], f.width); break;
      case 38: {
        std::string& key = StatementBody().currentKey;
        // The key field is kept at least one character wide, so unlike the other texts it appears
        // even when the form gives it no width.
        int width = std::max(f.width, 1);
        ui::AddStringField(screen, "", 0, 0, std::string(static_cast<size_t>(width), '9'), row, column, width, 0,
                           nullptr, key);
        break;
      }
      case 39: text(c.keyText, f.width); break;
      case 40: text(shell::GlobalSettings().Okec, 6); break;
      case kCellFieldKeyword + 1: {
        // "@&" + name: the form variable's own field.
        std::string name = f.word;
        // Removes every "&" in the word, not only a leading one, which leaves the plain name to
        // look up.
        name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
        AddFormVariableField(screen, name, row, column);
        break;
      }
      case 42:
      case 43:
      case 44:
      case 45: {
        static const std::string_view kButtons[] = {" Ulož "_kam, " Ulož + zpět "_kam, " Zpět "_kam, " Tisk "};
        ui::AddButtonField(screen, kButtons[f.keyword - 42], row, column, 0, false);
        break;
      }
      default:
        // Two keyword ranges share the period slots: 21 and 22 give slots 1 and 2, and 23 to 37
        // give slots 1 to 15. Keywords 21 and 23 therefore edit the same text.
        if (f.keyword >= 21 && f.keyword <= 37) {
          int slot = f.keyword <= 22 ? f.keyword - 20 : f.keyword - 22;
          text(s.slotPeriod[static_cast<size_t>(slot)], 5);
        } else if (f.keyword >= 8 && f.keyword <= 13) {
          // The identity texts of the accounting unit are shown protected.
          texts.identity[f.keyword - 8] = StatementIdentityText(f.keyword);
          text(texts.identity[f.keyword - 8], f.width);
        }
        break;
    }
    ui::SetDefaultProtected(false);
    if (screen.fieldCount > before) {
      // A form variable's field keeps the variable's number as its tag: its
      // button opens the variable's editor.
      if (f.keyword != kCellFieldKeyword + 1)
        screen.last->tag = f.tag ? f.tag : static_cast<uint16_t>(f.column | (f.row << 4));
      // The index is stretched up to the number of the field just added. Places in between stay
      // null, so users of the index test both the bound and the pointer.
      index.resize(static_cast<size_t>(screen.last->number) + 1, nullptr);
      index[screen.last->number] = &f;
    }
  }
}

// The statement's values and the values of its form variables, stored
// together by F2, the save buttons and the save question on leaving.
void StoreStatementData(std::string_view formName) {
  StoreStatementValues(formName);
  StoreFormVariableValues();
}

// Gives the user's right for the command that opens this kind of statement. Only full access and
// the right to read, add and change allow storing. Otherwise the user is warned here, so callers
// simply skip the save.
bool MayWrite() {
  uint8_t right = shell::GetAccessRight(StatementKindCommand(StatementState().kind));
  if (right == shell::atFullAccess || right == shell::atReadNewChange) return true;
  WarningHook("Nemáte přístupové právo k uložení formuláře."_kam);
  return false;
}

// Shows the description of the current cell on the status line. For any field other than a cell
// both texts stay empty, which wipes what the previous cell left there.
void ShowStatus(const ui::TEntryScreen& screen, const std::vector<const TStatementField*>& index) {
  const TStatementField* f =
      screen.current && screen.current->number < index.size() ? index[screen.current->number] : nullptr;
  std::string status, position;
  if (f && f->keyword == kCellFieldKeyword) {
    status = StatementCellStatus(f->row, f->column);
    position = "(" + std::to_string(f->column) + ":" + std::to_string(f->row) + ")";
  }
  StatusLineHook(status);
  // Without a window box of its own the window's lower edge shows the
  // cell's position and whether the data was modified.
  if (StatementState().windowWidth == 0) {
    const int rows = platform::ScreenRows(), columns = platform::ScreenColumns();
    const uint8_t attr = ui::ColorSets().FormColors[1];
    // Padded to ten characters, so that a short position such as (2:3) covers a longer one written
    // before it.
    position.resize(10, ' ');
    platform::FastWrite(3, rows - 2, position, attr);
    bool modified = StatementCompute().modified || StatementBody().modified;
    // When nothing is modified, three double-line characters restore the piece of frame where
    // "(*)" may have stood.
    platform::FastWrite(columns - 5, rows - 2, modified ? "(*)" : std::string(3, static_cast<char>(0xCD)), attr);
  }
}

// The help lines of the account syntax under the definition field.
const std::string_view kDefinitionHelp[] = {
    " Lze zadat celý účet, např.: 343105 nebo jen část, např.: 343A,"_kam,
    " Více účtů lze oddělit čárkou,  např. 211,221,263,"_kam,
    " Je také možno použít rozsah,   např. 01..06,311..321,343..343123,"_kam,
    " A - zůstatek MD (MD mínus Dal) účtů položky, jen je-li kladný, 343A,"_kam,
    " P - zůstatek Dal (Dal mínus MD) účtů položky, jen je-li kladný, 343P,"_kam,
    " #A, #B .. oddělují výrazy pro sloupce výkazu např.#A 336A, #B -391,"_kam,
};

}  // namespace

// The body behind the fields, in the entry screen's virtual screen: box
// characters in colour 17 of the window's set, other text in the form's
// text colour; below the control table box characters in colour 18 and
// other text in colour 17.
void DrawStatementBackground(ui::TEntryScreen& screen, const ui::TDialogColors& colours) {
  // Paints into the virtual screen only. The sizes have to be set before ComputeEntryWindow, and
  // if that fails nothing is drawn.
  const TStatementState& s = StatementState();
  screen.forceVirtual = 1;
  screen.minVirtualRows = static_cast<int16_t>(s.body.size());
  // A body line is the form's width and one more character: the line mark
  // (254) of a marked line, drawn after the form.
  screen.minVirtualColumns = static_cast<int16_t>(s.formWidth + 1);
  if (!ui::ComputeEntryWindow(screen)) return;
  int control = StatementBody().controlLine;
  for (size_t r = 0; r < s.body.size(); ++r) {
    const std::string& line = s.body[r];
    for (int k = 0; k <= s.formWidth && k < static_cast<int>(line.size()); ++k) {
      unsigned char ch = static_cast<unsigned char>(line[static_cast<size_t>(k)]);
      // Blanks are skipped, so the screen keeps its own background there. The inside test guards
      // the write, since a body may reach beyond the virtual screen.
      if (ch == ' ' || !screen.virtualScreen.Inside(k + 1, static_cast<int>(r) + 1)) continue;
      bool boxChar = ch >= 179 && ch <= 218;
      bool below = control > 0 && static_cast<int>(r) + 1 > control;
      uint8_t attr = boxChar ? colours[below ? 18 : 17] : below ? colours[17] : colours[0];
      screen.virtualScreen.At(k + 1, static_cast<int>(r) + 1) = {ch, attr};
    }
  }
}

// Edits one line of text in a dialog of its own. The caller's text changes only when the dialog is
// confirmed and viewOnly is false. In view mode the result is false in every case, so callers take
// it as no change and mark nothing.
bool EditDefinitionText(std::string& text, std::string_view title, bool viewOnly) {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  // The window is shorter in view mode because the rule and the six help lines are left out.
  ui::TWindow* w = ui::MakeWindow(5, 9, 75, viewOnly ? 11 : 18, true, true, true, colours[0], colours[1], colours[2],
                                  " " + std::string(title) + " ");
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  const ui::TWindowArea a = ui::CurrentWindow();
  if (!viewOnly) {
    ui::WriteInWindow(1, 2, std::string(69, static_cast<char>(0xC4)), colours[0]);
    for (int i = 0; i < 6; ++i) {
      std::string line(kDefinitionHelp[i]);
      line.resize(70, ' ');
      ui::WriteInWindow(1, 3 + i, line, colours[0]);
    }
  }
  ui::TEntryScreen screen;
  ui::InitEntryScreen(screen);
  ui::ApplyEntryColors(screen, colours);
  ui::SetEntryWindow(screen, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  // The field works on a copy, so that leaving with cancel keeps the caller's text. It takes up to
  // 255 characters and shows 67 of them at a time.
  std::string edited = text;
  ui::AddStringField(screen, "", 0, 0, std::string(255, 'X'), 1, 5, 67, 0, nullptr, edited);
  uint8_t cmd = ui::EditEntryScreen(screen, 0, viewOnly);
  ui::DisposeEntryScreen(screen);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  if (cmd == ui::ecCancel || viewOnly) return false;
  // An emptied field gives back the text the dialog started with.
  if (!TrimText(edited).empty()) text = TrimText(edited);
  return true;
}

// Asks for the key condition and the totals switch before a fill. Both parameters are written only
// after confirmation. The condition is given back untrimmed and may be blank, and the caller then
// falls back to the form's key filter.
bool EditKeyCondition(std::string& condition, bool& onlyTotals) {
  const TStatementState& s = StatementState();
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(5, 10, 75, 18, true, true, true, colours[0], colours[1], colours[2],
                                  " " + LevelCaption(s.ledgerLevel) + Str(" - podmínka pro načtení dat "_kam));
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  const ui::TWindowArea a = ui::CurrentWindow();
  // The window spans columns 5 to 75, that is 71 characters, and without the two borders 69 remain
  // for the rule.
  const std::string rule(69, static_cast<char>(0xC4));
  ui::WriteInWindow(1, 2, rule, colours[0]);
  ui::WriteInWindow(1, 4, rule, colours[0]);
  ui::WriteInWindow(2, 5, "Do řádku lze uvést jeden údaj, např.: 100 nebo jen část, např.: 10?"_kam, colours[0]);
  ui::WriteInWindow(2, 6, "Více údajů lze ze oddělit čárkou, např. 100,101,200,"_kam, colours[0]);
  ui::WriteInWindow(2, 7, "Je také možno použít rozsah, např. 100..200,400..699,"_kam, colours[0]);
  // The total adds whole values blocks, typed cells included: they come out
  // multiplied by the number of keys.
  ui::WriteInWindow(2, 8, "Součet celkem sečte i ručně zapsané buňky za každý klíč."_kam, colours[0]);
  ui::TEntryScreen screen;
  ui::InitEntryScreen(screen);
  ui::ApplyEntryColors(screen, colours);
  ui::SetEntryWindow(screen, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  std::string edited = condition;
  int level = s.ledgerLevel;
  ui::AddStringField(
      screen, "", 0, 0, std::string(255, 'X'), 1, 2, 67, 0,
      [level](ui::TEntryField& f, uint8_t& code, std::string& message) {
        // A blank condition is accepted without a check. Any other text goes to
        // ValidateKeyCondition with the ledger level, and a refused one leaves its reason in
        // message.
        code = 1;
        return TrimText(f.text).empty() || ValidateKeyCondition(TrimText(f.text), level, message);
      },
      edited);
  bool totals = onlyTotals;
  ui::AddYesNoField(screen, "Pouze součet celkem za podmínky výpisu ..."_kam, 3, 2, "X", 3, 47, 0, totals);
  uint8_t cmd = ui::EditEntryScreen(screen, 0, false);
  ui::DisposeEntryScreen(screen);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  if (cmd == ui::ecCancel) return false;
  condition = edited;
  onlyTotals = totals;
  return true;
}

// Finds what stands behind a cell and edits the first of these that exists: the cell's own
// definition, the form variable bound to it, or the definition of its row. The row and column
// count from 1. True means that something changed, and the caller must then recompute and offer to
// save the form.
bool EditDefinitionBehindField(int row, int column) {
  TStatementState& s = StatementState();
  // View mode also makes EditDefinitionText return false, so none of the branches below can change
  // the form.
  bool viewOnly = s.replaceVariables || !s.definitionsEditable;
  TStatementCell& cell = s.cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  TStatementRow& r = s.rows[static_cast<size_t>(row - 1)];
  std::string text;
  if (!TrimText(cell.text).empty()) {
    text = TrimText(cell.text);
    if (!EditDefinitionText(text, "Definice", viewOnly) || text == cell.text) return false;
    // A "$" anywhere in the text makes the cell kind 1, any other text makes it kind 2.
    bool account = text.find('$') != std::string::npos;
    // Tested against the old kind, before it is overwritten below: a cell that already is kind 2
    // is not added to formulaCells again.
    if (!account && cell.kind != 2) s.formulaCells.emplace_back(row, column);
    cell.kind = account ? 1 : 2;
    cell.text = text;
    cell.changed = true;
    r.changed = true;
    return true;
  }
  // A cell of an account row bound to a form variable edits the variable's
  // value; the old value in the row text gives way to the new one.
  const std::string& variable = s.cellVariables[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  TVariableRecord v{};
  if (r.kind == 1 && !variable.empty() && ReadVariable(VariablesFiles().UserVariablesFile, variable, v)) {
    const std::string old = TrimText(v.HODNOTA.view());
    text = old;
    if (!EditDefinitionText(text, TrimText(v.POPIS.view()), viewOnly)) return false;
    // The variable is stored in the user variables file at once. It does not wait for the question
    // about saving the form.
    v.HODNOTA = text;
    NormaliseVariableRecord(v);
    StoreVariable(VariablesFiles().UserVariablesFile, v);
    // An empty old value cannot be searched for, so the row definition then stays as it is.
    if (text != old && !old.empty()) {
      // The added blank lets the last word match too, as the search text is the old value plus a
      // blank. With old 221 and new 222, "211 221" becomes "211 221 ", then "211 222 ", and the
      // blank is taken off again at the end.
      std::string definition = r.definition + " ";
      const std::string from = old + " ", to = text + " ";
      size_t at = 0;
      for (int n = 0; n < 10 && (at = definition.find(from, at)) != std::string::npos; ++n) {
        definition.replace(at, from.size(), to);
        // The search goes on behind the inserted text, so a new value that contains the old one is
        // not replaced again. At most ten places are changed.
        at += to.size();
      }
      definition.pop_back();
      r.definition = definition;
    }
    r.changed = true;
    return true;
  }
  // Changing a row definition affects every cell computed from that row, not only the one the
  // cursor was on.
  if ((r.kind == 1 || r.kind == 2) && !TrimText(r.definition).empty()) {
    text = TrimText(r.definition);
    if (!EditDefinitionText(text, r.kind == 1 ? "Filtr" : "Součtový řádek"_kam, viewOnly) || text == r.definition)
      return false;
    r.definition = text;
    r.changed = true;
    return true;
  }
  WarningHook(std::string(" Pozice : "_kam) + CellName(row, column) + " \n" +
              std::string("\x01Nelze upravovat obsah buňky."_kam));
  return false;
}

// The position in the table is the kind, 0 to 4. This table, the command table below and the
// digits accepted in InitStatementsUnit have to agree. A higher kind gives an empty mask, which
// finds no form.
std::string StatementKindMask(uint8_t kind) {
  static const char* const kMasks[] = {"VYKAZ_??.FRM", "KALKUL??.FRM", "ROZBOR??.FRM", "VYSLED??.FRM", "SETUP???.FRM"};
  return kind <= 4 ? kMasks[kind] : "";
}

// The command number under which the kind's access right is looked up by MayWrite. Kinds above 4
// give 0.
uint16_t StatementKindCommand(uint8_t kind) {
  static const uint16_t kCommands[] = {341, 387, 388, 339, 804};
  return kind <= 4 ? kCommands[kind] : 0;
}

// Reads only the first two lines of each matching file: the title, and the marker that decides the
// type. Files without a known marker stay in the list with the type they were created with and a
// note in the title, so the user can still open them in the editor.
std::vector<TStatementListEntry> ReadStatementList(std::string_view mask) {
  std::vector<TStatementListEntry> list;
  std::string folder = StatementFormsFolder();
  // With an error code the iterator does not throw for a missing folder but is empty at once, so
  // the result is an empty list.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (!e.is_regular_file() || !MaskMatches(mask, name)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string title, marker;
    std::getline(in, title);
    std::getline(in, marker);
    // The file is opened in binary mode, so a carriage return stays at the end of the line. It has
    // to go before the last character of the title is examined.
    for (std::string* t : {&title, &marker})
      if (!t->empty() && t->back() == '\r') t->pop_back();
    TStatementListEntry entry;
    entry.fileName = name;
    entry.title = title.substr(0, 80);
    if (marker.find("@VYK") != std::string::npos || marker.find("@FORM") != std::string::npos) {
      entry.type = 1;
    } else if (marker.find("@TEXT") != std::string::npos) {
      entry.type = 2;
    } else if (marker.find("@MASKA") != std::string::npos) {
      entry.type = 3;
      size_t eq = marker.find('=');
      // The mask stands behind "=": a marker "@MASKA = vykaz_1?.frm" gives VYKAZ_1?.FRM. Without
      // "=" the mask is empty, and choosing such an entry does nothing.
      entry.mask = eq == std::string::npos ? std::string() : common::KamUpCaseText(TrimText(marker.substr(eq + 1)));
    } else {
      entry.title += Str(" (neplatný)"_kam);
    }
    char last = entry.title.empty() ? 0 : entry.title.back();
    // A title ending in character 24 asks for a separator line above the entry, one ending in 25
    // for a line below. The character is removed before the copy, so the entry and its separator
    // carry the same title.
    if (last == 24 || last == 25) {
      entry.title.pop_back();
      TStatementListEntry separator = entry;
      separator.entryKind = last == 24 ? 0 : 2;
      list.push_back(std::move(separator));
    }
    list.push_back(std::move(entry));
  }
  // The entry kind decides last, between an entry and its own separator: kind 0 sorts before the
  // entry and kind 2 after it. The title and file name are equal for both, so no other file comes
  // between them.
  std::sort(list.begin(), list.end(), [](const TStatementListEntry& a, const TStatementListEntry& b) {
    if (a.title != b.title) return a.title < b.title;
    if (a.fileName != b.fileName) return a.fileName < b.fileName;
    return a.entryKind < b.entryKind;
  });
  return list;
}

namespace {

// The statement as the print-form interpreter sees it: its variables and
// the count of its non-zero cells.
class TStatementPrintModule : public IPrintModule {
 public:
  // The name is accepted with or without a leading "@". An unknown name returns false, which
  // leaves the decision to the interpreter.
  bool Field(std::string_view name, int32_t, std::string_view picture, std::string& value) override {
    std::string word(name);
    if (!word.empty() && word[0] == '@') word.erase(0, 1);
    bool found = false;
    value = StatementPrintVariable(word, picture, found);
    return found;
  }
  // The document number is ignored, as the whole statement is the one document here.
  bool Document(int32_t, std::string&, int32_t& items) override {
    items = StatementRecordCount();
    return true;
  }
};

// The viewer opens only when the list was really written, so a failed print does not show an older
// list.
bool PrintAsTextAndShow(const std::string& list) {
  if (!PrintStatementAsText(list)) return false;
  recfile::ViewReportHook(list);
  return true;
}

// The standard printout chosen in the chooser is the plain text.
class TStatementPrintRoutes : public IPrintRoutes {
 public:
  explicit TStatementPrintRoutes(std::string list) : list_(std::move(list)) {}
  bool StandardPrint(bool) override { return PrintAsTextAndShow(list_); }

 private:
  std::string list_;
};

// The lines of the form's print section (empty ones and ";" ones left out).
std::vector<std::string> PrintSectionLines(std::string_view formName) {
  const TStatementState& s = StatementState();
  std::vector<std::string> lines;
  // A first line of 0 or a reversed range means that the form has no print section. The empty
  // result sends PrintStatement on to its other ways of printing.
  if (s.printFirst <= 0 || s.printFirst > s.printLast) return lines;
  std::optional<std::string> path = FindFormFile(formName);
  if (!path) return lines;
  std::ifstream in(*path, std::ios::binary);
  std::string line;
  // Lines are counted from 1 and both ends belong to the section: a range of 40 to 44 takes up to
  // five lines. Reading stops behind the last one.
  for (int n = 1; std::getline(in, line) && n <= s.printLast; ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A ";" marks a comment only in the first column. An indented one is kept as text.
    if (n < s.printFirst || TrimText(line).empty() || line[0] == ';') continue;
    lines.push_back(line);
  }
  return lines;
}

// Print forms of the statement: its name with the extension "F", a digit
// and any character.
bool HasStatementPrintForms(const std::string& stem) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(StatementFormsFolder(), ec)) {
    std::string file = common::KamUpCaseText(e.path().filename().string());
    if (file.size() == stem.size() + 5 && file.rfind(stem + ".F", 0) == 0 &&
        std::isdigit(static_cast<unsigned char>(file[stem.size() + 2])))
      return true;
  }
  return false;
}

}  // namespace

// Tries three ways in a fixed order: the print section inside the form, print forms in separate
// files, and plain text. In the first two the chooser runs first and the routes object then
// handles the output that was chosen there.
void PrintStatement(std::string_view formName) {
  std::string name = common::KamUpCaseText(formName);
  std::string stem = name.substr(0, name.find('.'));
  std::string list = StatementListFileName(name);
  TStatementPrintModule module;
  TStatementPrintRoutes routes(list);
  std::vector<std::string> section = PrintSectionLines(formName);
  if (!section.empty()) {
    // The built-in print form: its first line is the print form's title.
    std::string temp = StatementFormsFolder() + stem + ".#00";
    std::string text;
    for (const std::string& line : section) text += line + "\r\n";
    platform::ReplaceFileContents(temp, text);
    ChooseFormAndPrint(stem + ".#00", list, module, true);
    platform::DeleteFile(temp);
    RouteChosenOutput(routes);
    return;
  }
  if (HasStatementPrintForms(stem)) {
    ChooseFormAndPrint(stem + ".F??", list, module, true);
    RouteChosenOutput(routes);
    return;
  }
  PrintAsTextAndShow(list);
}

// Runs one form from loading to leaving. The caller has to set StatementState().kind first, as the
// kind is read from there. False means that the form did not pass its check and no window was
// opened.
bool EditStatementForm(std::string_view formName) {
  TStatementState& s = StatementState();
  // Kept in a local, so that it is at hand for the reset here and for the one at the end.
  uint8_t kind = s.kind;
  ResetStatementState(kind);
  ResetStatementCompute();
  LoadStatementValues(formName);
  if (StatementCompilationDate() == 0) StatementCompilationDate() = LastDayOfPeriod();
  TWindowTexts texts;
  TStatementValues& v = StatementCompute().values;
  std::string period = StatementPeriod();
  // Stored values come first, and the current period only fills the gaps. The period text holds
  // the month at offset 0 and the year at offset 3, so 05/24 gives 05 and 24. The character
  // between them is skipped.
  texts.month = v.month.empty() ? period.substr(0, 2) : v.month.str();
  texts.year = v.year.empty() && period.size() >= 5 ? period.substr(3, 2) : v.year.str();
  // A stored date of zero counts as missing and is shown as the working date.
  texts.date = v.date ? v.date.Get() : common::WorkingDate();
  texts.dateFrom = v.dateFrom ? v.dateFrom.Get() : common::WorkingDate();
  for (int k = 0; k < 3; ++k) texts.signature[k] = StatementSignatureText(18 + k);
  if (!CheckStatementForm(formName)) return false;
  MethodsForStatement(kind, s.methodsFile, s.methods);
  TStatementBodyState& body = StatementBody();
  THookScope<void(std::string_view)> sideError(
      AccountSideErrorHook, [](std::string_view account) { ReportCellError(kExprSyntax, account, 0, 0); });

  const int columns = platform::ScreenColumns(), rows = platform::ScreenRows();
  TStatementWindowBox box = StatementWindowBox(columns, rows);
  const ui::TDialogColors& colours = ui::ColorSets().FormColors;
  std::string title = " " + s.title + " ";
  if (s.windowWidth > 0) {
    size_t blank = s.title.find(' ');
    // With a window box of its own the first word of the title is left out of the frame: "AB
    // Rozvaha" shows as "Rozvaha". A title of one word leaves the frame without text.
    title = " " + (blank == std::string::npos ? std::string() : TrimText(s.title.substr(blank))) + " ";
  }
  ui::TWindow* w = ui::MakeWindow(box.left, box.top, box.right, box.bottom, true, true, true, colours[0], colours[1],
                                  colours[2], title);
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  ui::TEntryScreen screen;
  ui::InitEntryScreen(screen);
  ui::ApplyEntryColors(screen, colours);
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(screen, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetWrapMode(screen, 0);
  // The callbacks below capture index, texts and noChange by reference, so these have to live
  // until the screen is disposed of.
  std::vector<const TStatementField*> index;
  AddBodyFields(screen, texts, index);
  DrawStatementBackground(screen, colours);
  bool noChange = false;
  ui::SetPreEditProc(screen, [&](ui::TEntryScreen& sc) {
    const TStatementField* f = sc.current && sc.current->number < index.size() ? index[sc.current->number] : nullptr;
    // A read-only field can still be entered, but the screen is switched to read-only for as long
    // as the cursor is on it. The flag is kept for the post-edit step.
    noChange = f && f->readOnly;
    sc.readOnly = noChange ? 1 : 0;
    ShowStatus(sc, index);
  });
  ui::SetPostEditProc(screen, [&](ui::TEntryScreen& sc) {
    const TStatementField* f = sc.current && sc.current->number < index.size() ? index[sc.current->number] : nullptr;
    // The order matters: the change is noted first, then the texts go to the shared values, and
    // only then does StatementPostEdit work with them. A change is not passed on for a read-only
    // field.
    bool changed = ui::CurrentFieldChanged(sc);
    TextsToValues(texts);
    DescribeStatementKey();
    StatementPostEdit(changed && !noChange, f && f->tag == 2000);
    // The edit may have altered other cells too, so the whole screen is redrawn and not only the
    // field.
    if (changed) ui::DrawEntryScreen(sc);
    sc.readOnly = 0;
    noChange = false;
  });
  if (screen.fieldCount == 0) ui::AddButtonField(screen, " Zpět "_kam, 1, 1, 0, false);
  int current = 0;
  bool definitionsEdited = false;
  for (;;) {
    // Errors gathered since the last round are dealt with here, at one place for all commands,
    // before the user gets the cursor back.
    if (StatementProtocol().errorFlag) FinishStatementProtocol(true);
    ui::ShowKeyHints(StatementEditHints());
    uint8_t cmd = ui::EditEntryScreen(screen, current, false);
    // Remembered, so that the next round starts on the field where the command was given.
    if (screen.current != nullptr) current = screen.current->number;
    const TStatementField* f =
        screen.current && screen.current->number < index.size() ? index[screen.current->number] : nullptr;
    // Done before the test for cancel, so that the question about saving on leaving covers the
    // last typed text as well.
    TextsToValues(texts);
    if (cmd == ui::ecCancel) break;
    uint16_t tag = cmd == ui::ecAction && f ? f->tag : 0;
    if (tag == 1002) break;
    // The number of the variable is in the tag of the screen's field, not in that of the body
    // field. AddBodyFields leaves that tag alone for this reason.
    if (cmd == ui::ecAction && f && f->keyword == kCellFieldKeyword + 1) {
      EditFormVariable(screen.current->tag);
    } else if (cmd == kcF2 || tag == 1000 || tag == 1001) {
      if (MayWrite()) StoreStatementData(s.fileName);
      if (tag == 1001) break;
    } else if (cmd == kcF3) {
      // Replaces the entered values with test ones and recomputes the form from them.
      ClearStatementValues();
      FillTestOnes();
      RecomputeStatement();
    } else if (cmd == kcF5) {
      const uint64_t started = platform::Clock().MonotonicMs();
      // Level 1 is filled without a question. Other levels ask for the keys first, and cancelling
      // goes back to editing with the condition and values as they were.
      if (s.ledgerLevel != 1) {
        std::string condition = s.keyFilter;
        bool onlyTotals = StatementCompute().onlyTotals;
        if (!EditKeyCondition(condition, onlyTotals)) continue;
        StatementCompute().keyCondition = TrimText(condition).empty() ? s.keyFilter : TrimText(condition);
        StatementCompute().onlyTotals = onlyTotals;
      }
      FillStatement(s.ledgerLevel != 1);
      // How long the fill took, on the window's lower edge.
      const uint64_t seconds = (platform::Clock().MonotonicMs() - started) / 1000;
      char duration[16];
      // The minutes wrap at 100, which keeps them to two digits and the text within the buffer:
      // 125 seconds show as [02:05].
      std::snprintf(duration, sizeof duration, "[%02u:%02u]", static_cast<unsigned>(seconds / 60 % 100),
                    static_cast<unsigned>(seconds % 60));
      platform::FastWrite(columns - 15, rows - 2, duration, colours[1]);
    } else if (cmd == kcF6) {
      ExportStatementDbf();
    } else if (cmd == kcF7) {
      RunControlTable();
      // Reports success only. When errors were found, the flag brings up the protocol at the top
      // of the next round.
      if (!StatementProtocol().errorFlag)
        StatementReport(Str("Test naplnění formulář"_kam) + ": " + Str("V pořádku ..."_kam));
    } else if (cmd == kcF8) {
      ClearStatementValues();
    } else if (cmd == kcF9 || tag == 1003) {
      PrintStatement(s.fileName);
    } else if ((cmd == kcF10 || cmd == kcF11 || cmd == kcF12) && f && f->keyword == kCellFieldKeyword) {
      // The form variable behind the cell: the user file (F10), the
      // distribution file (F11), or only looked up (F12).
      const std::string& name = s.cellVariables[static_cast<size_t>(f->row - 1)][static_cast<size_t>(f->column - 1)];
      if (!name.empty()) {
        if (cmd == kcF12) PickVariableReference(1, name);
        else EditVariableByKey(cmd == kcF10 ? 1 : 0, name);
      }
    } else if (cmd == kcF4 && f && f->keyword == kCellFieldKeyword) {
      // The form is only marked as edited here, and the values follow at once through the
      // recompute. The file is written after the loop, if the user agrees.
      if (EditDefinitionBehindField(f->row, f->column)) {
        definitionsEdited = true;
        RecomputeStatement();
      }
    }
    ui::DrawEntryScreen(screen);
  }
  StatusLineHook("");
  // Evaluated from left to right: the question comes only for modified data, and the access right
  // is tested only after a yes, so its warning does not appear needlessly.
  if ((StatementCompute().modified || body.modified) &&
      QuestionHook(Str("Data fomuláře byla upravena\n\x02"_kam) + Str("Chcete je raději uložit na disk"_kam) +
                   "\x02?") &&
      MayWrite())
    StoreStatementData(s.fileName);
  // Asked apart from the data, because the definitions go into the form file and the values do
  // not.
  if (definitionsEdited &&
      QuestionHook(Str("Formulář byl upraven\n\x02"_kam) + Str("Chcete formulář uložit na disk"_kam) + "\x02?") &&
      MayWrite())
    SaveStatementForm(s.fileName);
  ui::DisposeEntryScreen(screen);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  // Clears the form but keeps the kind, as the list still runs for it.
  ResetStatementState(kind);
  return true;
}

namespace {
// Declared ahead because StatementForms calls it before its definition.
void RunStatementList(uint8_t kind);
}  // namespace

// Serves the form editor: the word under the cursor, without its prefix, is the variable. With
// which 0 or 1 a reference is picked from that file. With any other value the variable is edited,
// in file 0 when the word starts with "&" and otherwise in file 1.
void ReadVariableForEntry(ui::TTextEditor& editor, std::string& pending, int which) {
  const std::string word = editor.WordAtCursor();
  const std::string name = StripVariablePrefix(word);
  std::string result;
  if (which == 0 || which == 1) result = PickVariableReference(which, name);
  else result = EditVariableByKey(!word.empty() && word[0] == '&' ? 0 : 1, name);
  // The editor types the pending text as it stands: the reference alone.
  pending = TrimText(result).substr(0, 22);
}

namespace {
bool g_statementFormsRunning = false;
}  // namespace

// True only while a StatementForms call is active.
bool StatementFormsRunning() { return g_statementFormsRunning; }

// The variables files are open for the whole run of the list, since editing, printing and the form
// editor all may need them. The state is left with no kind afterwards.
void StatementForms(uint8_t kind) {
  // The form editor's F10..F12 pick or edit variables while the engine runs.
  struct TRunning {
    // The member initialiser runs before the constructor's body, so it saves the old flag before
    // it is set. A nested call thus puts back true, and only the outermost one ends with false.
    bool outer = g_statementFormsRunning;
    TRunning() { g_statementFormsRunning = true; }
    ~TRunning() { g_statementFormsRunning = outer; }
  } running;
  OpenVariablesFiles();
  RunStatementList(kind);
  CloseVariablesFiles();
  ResetStatementState(kNoStatementKind);
}

namespace {

// The editor's remembered place of a file (MEMO.INI) set to a line and a
// column of the file (1-based), so that the editor opens there.
void PlaceEditorAt(const std::string& fullName, int line, int column) {
  std::string folder, name;
  SplitFormMask(fullName, folder, name);
  common::TIniFile ini;
  common::LoadIniFile(ini, MemoIniName());
  // Without a loaded settings file nothing is written, and the remembered place stays as it was.
  if (!ini.Loaded()) return;
  const std::string section = name.substr(0, 12);
  const std::string at = std::to_string(std::max(line, 1) - 1);
  common::WriteIniValue(ini, section, "LineAtTop", at);
  common::WriteIniValue(ini, section, "CurLine", at);
  common::WriteIniValue(ini, section, "ColDelta", "0");
  common::WriteIniValue(ini, section, "CurCol", std::to_string(std::max(column, 1) - 1));
  common::SaveIniFile(ini);
}

// Shows the list again after each action until the user leaves it. The folder is read anew in
// every round, so new or renamed forms and changed titles appear at once.
void RunStatementList(uint8_t kind) {
  ResetStatementState(kind);
  // The first error of a form that failed its check, by file name: marked
  // "!" in the list, and F4 opens the editor at it.
  std::map<std::string, TFirstErrorPosition>& firstErrors = StatementFirstErrors();
  // The map is shared with the code that checks forms, so marks from an earlier run are removed
  // first.
  firstErrors.clear();
  std::string mask = StatementKindMask(kind);
  std::string iniName = FormularIniName();
  {
    // Only the statement sections are rewritten: the print-form settings
    // of the same file stay.
    common::TIniFile ini;
    common::LoadIniFile(ini, iniName);
    if (common::ReadIniValue(ini, "VYKAZY", "VERZE", "") != "1") common::WriteIniValue(ini, "VYKAZY", "VERZE", "1");
    common::SaveIniFile(ini);
  }
  for (;;) {
    std::vector<TStatementListEntry> list = ReadStatementList(mask);
    if (list.empty()) {
      StatementWarning("Soubor nenalezen", Str("Adresář : "_kam) + StatementFormsFolder().substr(0, 50) + "\n" +
                                               "Maska   : " + mask + "\n" + TrimText(StatementKindTitle(kind)) +
                                               Str(" : chybí formuláře"_kam));
      StatementReport(
          Str("Protože si vážím našich uživatelů, pokusím se ještě vyčistit zásobník naposled použitých formulářů. "
              "\x01Jestliže však ani to nepomůže\x01, nemáte soubory formulářů na správném místě. "
              "\x03Zkuste pak tuto akci provést ještě jednou.\x03"_kam));
      return;
    }
    std::string last;
    {
      common::TIniFile ini;
      common::LoadIniFile(ini, iniName);
      last = common::ReadIniValue(ini, mask, "Formular", "");
      common::SaveIniFile(ini);
    }
    // The longest title sets the width of the window, up to that of the screen. Titles and
    // separator lines are padded to the same length below.
    size_t longest = 0;
    for (const TStatementListEntry& e : list) longest = std::max(longest, e.title.size());
    ui::TPickList p;
    const int columns = platform::ScreenColumns(), rows = platform::ScreenRows();
    int width = std::min(columns, static_cast<int>(longest) + 4);
    int height = std::min(rows - 2, static_cast<int>(list.size()) + 2);
    // Centred, counting from 1: a width of 40 on 80 columns gives left 21 and right 60.
    p.left = (columns - width) / 2 + 1;
    p.top = (rows - height) / 2 + 1;
    p.right = p.left + width - 1;
    p.bottom = p.top + height - 1;
    p.title = StatementKindTitle(kind);
    p.colors = ui::ColorSets().PickColors;
    p.items = static_cast<int>(list.size());
    p.line = [&](int i) {
      // The pick list counts its lines from 1, the vector from 0.
      const TStatementListEntry& e = list[static_cast<size_t>(i - 1)];
      ui::TPickItem item;
      if (e.entryKind != 1) {
        item.text = std::string(longest + 1, static_cast<char>(0xC4));
        item.selectable = false;
        return item;
      }
      std::string title = e.title;
      title.resize(longest, ' ');
      // Names in the map are in upper case, so the file name has to be converted for each lookup.
      const bool recorded = firstErrors.count(common::KamUpCaseText(e.fileName)) > 0;
      item.text = std::string(e.type == 0 ? "?" : recorded ? "!" : " ") + title;
      item.alternate = e.type == 0 || recorded;
      return item;
    };
    p.choice = 1;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].entryKind == 1 && common::KamUpCaseText(list[i].fileName) == common::KamUpCaseText(last))
        p.choice = static_cast<int>(i) + 1;
    // The default choice 1 may be a separator line. Its own entry always follows it, because a
    // separator of kind 0 sorts just before its entry and one of kind 2 cannot be first.
    if (list[static_cast<size_t>(p.choice - 1)].entryKind != 1 && p.choice < static_cast<int>(list.size())) ++p.choice;
    ui::ShowKeyHints(ExpandHintMarks("^AF4^B-Oprava formuláře ^AEnter^B-Otevření formuláře"_kam));
    if (!ui::RunPickList(p) || p.command == ui::pkQuit) return;
    const TStatementListEntry& e = list[static_cast<size_t>(p.choice - 1)];
    {
      common::TIniFile ini;
      common::LoadIniFile(ini, iniName);
      // Stored under the current mask before the form is opened, so the next round places the
      // cursor on it again.
      common::WriteIniValue(ini, mask, "Formular", e.fileName);
      common::SaveIniFile(ini);
    }
    std::string full = StatementFormsFolder() + e.fileName;
    if (p.command == 24 || (p.command == ui::pkSelect && e.type == 2)) {
      auto recorded = firstErrors.find(common::KamUpCaseText(e.fileName));
      // The place has to be written before the editor starts, as the editor reads it when it
      // opens. The mark is dropped at the same time and returns only if a later check fails again.
      if (recorded != firstErrors.end()) {
        PlaceEditorAt(full, recorded->second.line, recorded->second.column);
        firstErrors.erase(recorded);
      }
      EditFormFile(full);
    } else if (p.command == ui::pkSelect && e.type == 1) {
      // EditStatementForm takes the kind from the shared state, so it is set anew before each
      // form.
      StatementState().kind = kind;
      EditStatementForm(e.fileName);
    } else if (p.command == ui::pkSelect && e.type == 3 && !e.mask.empty()) {
      // The entry leads to another list: the next round reads the forms of the new mask. Leaving
      // that list ends the whole function and does not go back to the previous mask.
      mask = e.mask;
    } else if (p.command == ui::pkSelect && e.type == 0) {
      StatementWarning("@VYK", e.fileName + "~\x01" + Str("Formulář není aktuální !"_kam) + "\x01~");
    }
  }
}

}  // namespace

void InitStatementsUnit() {
  shell::RegisterModuleEntry("StatementForms", [](const shell::TCommandCall& call) {
    // The first character of the arguments chooses the kind, so "3" gives 3. Missing arguments or
    // any other character give kind 0.
    uint8_t kind = !call.args.empty() && call.args[0] >= '0' && call.args[0] <= '4' ? call.args[0] - '0' : 0;
    StatementForms(kind);
  });
}

}  // namespace orb::print
