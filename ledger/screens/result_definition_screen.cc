/*
 * Asks for the settings of a result statement and hands back a definition to run, export or save.
 * A new statement goes from the period menu through the defaults and the definition file into a
 * short form of buttons or a full form of fields; a stored one comes from a list that also edits
 * and deletes. The forms share one pattern: setup adds fields over local copies, a hook notes
 * which button ended the form, and EditStatementDefinition loops on that code. The last choice of
 * the period menu stays in gMemory for the next call.
 */
#include "ledger/screens/result_definition_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ledger/reports/result_definition.h"
#include "records/ledger/link_record.h"
#include "ledger/reports/result_statement_levels.h"
#include "print/core/variables_file.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger {

namespace {

constexpr std::string_view kExportTitle = "Export sestavy";

// The pick-list commands of the stored list (F4, F8).
constexpr uint8_t kPickF4 = 24, kPickF8 = 28;

// Dialog button commands past the kit's own (1 accept, 2 first field, 3 back).
enum : uint8_t { bSettings = 10, bExport = 11, bExportParameters = 12, bBack = 13, bDone = 14 };

// Start positions of the two period lists, both counted from 1.
struct TDialogMemory {
  int group = 1;   // 1 year, 2 half-years, 3 quarters, 4 months
  int choice = 1;  // within the group
};
TDialogMemory gMemory;

}  // namespace

void ResetDefinitionDialogs() { gMemory = TDialogMemory{}; }

// Dialogs ---------------------------------------------------------------------

namespace {

// Sizes a list for the screen and centres it; the height is the item count, at most the rows less
// 4, plus 2. With 80 columns, 25 rows, width 34 and 30 items the height is 21 + 2 = 23, so the
// window spans columns 24 to 57 and rows 2 to 24.
ui::TPickList CentredPick(int width, int items, std::string_view title) {
  ui::TPickList p;
  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  const int height = std::min(items, rows - 4) + 2;
  p.left = std::max(1, (cols - width) / 2 + 1);
  p.top = std::max(1, (rows - height) / 2 + 1);
  p.right = p.left + width - 1;
  p.bottom = p.top + height - 1;
  p.title = std::string(title);
  p.colors = ui::ColorSets().PickColors;
  p.items = items;
  return p;
}

// The period menu of a new statement: the group, then the kind or month.
bool ChoosePeriod(int level, int& kind, int& month) {
  // The kinds run on across the groups: 1 to 3, 4 to 5, 6 to 9, then 10 for the months. Group 3
  // with item 2 gives 6 + 2 - 1 = 7. Group 4 has no entry in either table, so every lookup below
  // tests for it first.
  static constexpr int kFirstKind[] = {1, 4, 6};
  static constexpr int kKinds[] = {3, 2, 4};
  ui::TPickList groups = CentredPick(34, 4, " " + GetLevelCaption(level) + " ");
  groups.line = [](int i) { return ui::TPickItem{"  " + OutputKindMenuText(i == 4 ? 10 : kFirstKind[i - 1]) + " "}; };
  groups.choice = gMemory.group;
  if (!ui::RunPickList(groups) || groups.command != ui::pkSelect) return false;
  const int g = groups.choice;
  const int count = g == 4 ? 12 : kKinds[g - 1];
  ui::TPickList items =
      CentredPick(g == 4 ? 16 : 52, count, " " + OutputKindMenuText(g == 4 ? 10 : kFirstKind[g - 1]) + " ");
  items.line = [g](int i) {
    return ui::TPickItem{"  " +
                         (g == 4 ? common::TrimText(common::MonthName(i))
                                 : common::TrimText(OutputKindText(kFirstKind[g - 1] + i - 1))) +
                         " "};
  };
  // The remembered item belongs to the remembered group; another group starts at its first item.
  items.choice = g == gMemory.group ? std::clamp(gMemory.choice, 1, count) : 1;
  if (!ui::RunPickList(items) || items.command != ui::pkSelect) return false;
  // Stored only after both lists were confirmed, so a cancel in either leaves the memory as it
  // was.
  gMemory.group = g;
  gMemory.choice = items.choice;
  // A month statement has kind 10 whatever the month and is told apart by month 1 to 12; the other
  // kinds carry month 0.
  kind = g == 4 ? 10 : kFirstKind[g - 1] + items.choice - 1;
  month = g == 4 ? items.choice : 0;
  return true;
}

void ShowTopLine(const TStatementDefinition& d) {
  const std::string text =
      std::string(d.PlanFlag ? "Plán za "_kam : "Výsledek za "_kam) + GetLevelCaption(d.Level) + " ...";
  platform::FastWrite(2, 1, common::ScreenCodePage(text), ui::ColorSets().DialogColors[0]);
}

void MissingFileName() { ReportHook(BoxedLineHook(kExportTitle) + std::string("Chybí název souboru."_kam)); }

// The export file name and extension must be safe names, the folder safe.
bool ExportNamesAccepted(const std::string& folder, const std::string& name, const std::string& ext) {
  if (common::TrimText(name).empty()) {
    MissingFileName();
    return false;
  }
  // Extension and folder may be blank, the name may not; the blank name is handled above because
  // it has a message of its own.
  if (!IsSafeExportName(name) || (!common::TrimText(ext).empty() && !IsSafeExportName(ext)) ||
      (!common::TrimText(folder).empty() && !IsSafeExportFolder(folder))) {
    ReportHook(
        BoxedLineHook(kExportTitle) +
        std::string(
            "Název a přípona souboru smí obsahovat jen písmena A-Z, číslice, _ a -, adresář nesmí obsahovat \"..\"."_kam));
    return false;
  }
  return true;
}

// A choice of count values shown by their texts; the field's step keys
// move through them.
ui::TCustomFieldTextProc Choice(int count, std::string (*text)(int)) {
  // The variable must be a uint8_t. A value past the last choice becomes 0 as soon as the field
  // asks for its text, even without a key. Steps wrap at both ends: with count 3, a step back from
  // 0 gives (0 + 2) % 3 = 2. Count and text are captured by value because the returned function
  // outlives this call.
  return [count, text](void* variable, int, int step, std::string& out) {
    auto* value = static_cast<uint8_t*>(variable);
    if (*value >= count) *value = 0;
    if (step != 0) *value = uint8_t((*value + (step > 0 ? 1 : count - 1)) % count);
    out = text(*value);
  };
}

std::string CodePageText(int code) { return common::CodePageName(common::TCodePage(code)); }

// A button past the kit's own ends the form; pressed tells which.
void CaptureButtons(uint8_t& pressed) {
  // The hook keeps a reference to the caller's local variable, so it is valid only while that form
  // runs. The variable must start at 0, which the forms read as "no button of ours".
  ui::DialogState().DialogButtonHook = [&pressed](ui::TEntryScreen&, uint8_t command, int&) {
    pressed = command;
    ui::LastEntryCommand() = ui::ecDone;
  };
}

// The buttons of the short form (Tisk, Nastavení, Export, Zpět) and of the
// full form (OK, Ulož nastavení, Parametry exportu, Zpět); a plan statement
// has neither saving nor export, a stored one run from the list no saving.
ui::TButtonBar FormButtons(const TStatementDefinition& d, int mode, bool full) {
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, full ? "OK" : "Tisk", 1);
  // One command serves both forms: in the short form it opens the full one, in the full form it
  // saves. EditStatementDefinition tells the two apart by its own flag.
  if (!d.PlanFlag && mode != 1) ui::AddButton(bar, count, full ? "Ulož nastavení"_kam : "Nastavení"_kam, bSettings);
  if (!d.PlanFlag) ui::AddButton(bar, count, full ? "Parametry exportu" : "Export", full ? bExportParameters : bExport);
  ui::AddButton(bar, count, "Zpět"_kam, bBack);
  return bar;
}

// A form window without a title, at most the screen size less 4. Its key
// hints (F2 and Ctrl+Enter save) replace the dialog's own once the form
// is set up.
bool RunForm(const ui::TDialogSetupProc& setup, const ui::TButtonBar& bar, int width, int height) {
  auto withHints = [&setup](ui::TEntryScreen& s, void* data, int& column, int& row) {
    setup(s, data, column, row);
    ui::ShowKeyHints(
        std::string("\x01"
                    "F2\x02, \x01"
                    "Ctrl+Enter\x02-Ulož \x01"
                    "ESC\x02-Únik"_kam));
  };
  // The less-4 limit lets the full form's 76 columns fit an 80-column screen exactly.
  return ui::RunDialog(nullptr, withHints, bar, std::min(width, platform::ScreenColumns() - 4),
                       std::min(height, platform::ScreenRows() - 4), "");
}

// The full settings form; returns the button that ended it (0 Esc).
uint8_t RunFullForm(TStatementDefinition& d, int mode) {
  // The fields edit local copies, which go back into d when the form ends, after Esc as well. In
  // mode 0 the short form that follows Esc therefore works with the changed settings.
  std::string name = d.Name.str(), h1 = d.Heading1.str(), h2 = d.Heading2.str(), h3 = d.Heading3.str();
  std::string kindText = d.KindText.str();
  uint8_t comparison = d.Comparison, size = d.TextSize;
  // The order is shared by three places: entries 0 to 7 are the left column, 8 to 13 the right
  // one, and the array fields further down writes them back by the same index. A new switch has to
  // be added to all of them at the same position.
  bool sw[14] = {d.Accounts != 0,        d.SumsXXXX != 0,      d.SumsXXX != 0,    d.SumsXX != 0,
                 d.SumsClass != 0,       d.SumOfClasses != 0,  d.GrandTotal != 0, d.ResultAnalysis != 0,
                 d.NaturalAccounts != 0, d.PagePerCentre != 0, d.Rounding != 0,   d.Conditions != 0,
                 d.Underlining != 0,     d.ShowParameters != 0};
  static constexpr std::string_view kLeft[] = {
      "Výpis jednotlivých účtů (XXXXXX)"_kam, "Součty za skupinu SU    (XXXX)"_kam, "Součty za syntet. účty  (XXX)"_kam,
      "Součty za skupinu účtů  (XX)"_kam,     "Součty za účtovou třídu (X)"_kam,    "Součet účtových tříd"_kam,
      "Celkový součet za výpis"_kam,          "Rozbor výsledků podle druhu"_kam};
  static constexpr std::string_view kRight[] = {
      "Naturální účty"_kam,  "Středisko na novou stránku"_kam,     "Zaokrouhlení vstupních hodnot"_kam,
      "Podmínky výpisu"_kam, "Podtržení víceřádkového výpisu"_kam, "Zobrazovat parametry výpisu"_kam};
  uint8_t pressed = 0;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The page break per centre can be set only when the installation record has PovinyStred on and
  // the level is 2, 3 or 8 to 14.
  const bool centres = ins.PovinyStred != 0 && (d.Level == 2 || d.Level == 3 || (d.Level >= 8 && d.Level <= 14));
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    row = 1;
    ui::AddStringField(s, "Název :"_kam, row, 2, std::string(80, 'X'), row, 12, 61, 0, nullptr, name);
    ++row;
    ui::AddStringField(s, "", row, 2, std::string(50, 'X'), row, 12, 50, 0, nullptr, kindText);
    // Protection applies to the field just added, whose index is fieldCount - 1, so it must follow
    // the add call directly.
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ++row;
    ui::AddCustomField(s, "Porovnání "_kam, row, 2, std::string(28, 'X'), row, 12, 0, 1, Choice(3, ComparisonText),
                       &comparison);
    if (d.PlanFlag || !KindAllowsComparison(d.Kind)) ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddCustomField(s, "Text : ", row, 44, std::string(10, 'X'), row, 51, 0, 1, Choice(3, TextSizeText), &size);
    ++row;
    ui::AddStringField(s, "Nadpis 1 :", row, 2, std::string(90, 'X'), row, 13, 61, 0, nullptr, h1);
    ++row;
    ui::AddStringField(s, "Nadpis 2 :", row, 2, std::string(90, 'X'), row, 13, 61, 0, nullptr, h2);
    ++row;
    ui::AddStringField(s, "Nadpis 3 :", row, 2, std::string(90, 'X'), row, 13, 61, 0, nullptr, h3);
    row += 2;
    const int top = row;
    column = 2;
    for (int i = 0; i < 8; ++i) ui::AddCheckBoxField(s, std::string(kLeft[i]), column, row, sw[i]);
    int right = 40, r2 = top;
    for (int i = 0; i < 6; ++i) {
      ui::AddCheckBoxField(s, std::string(kRight[i]), right, r2, sw[8 + i]);
      // The index i refers to kRight: 1 is the new page per centre, 3 the conditions (not at level
      // 1), 4 the underlining (kind 2 only). A protected box keeps its value, and that value is
      // still written back to d.
      const bool off = (i == 1 && !centres) || (i == 3 && d.Level == 1) || (i == 4 && d.Kind != 2);
      if (off) ui::SetFieldProtection(s, s.fieldCount - 1, true);
    }
    CaptureButtons(pressed);
    // A text left blank takes its default again at once.
    s.postEdit = [&](ui::TEntryScreen& sc) {
      // The defaults are worked out on a copy, with level and kind taken from d and the texts from
      // the fields. The results go back to the field variables and the screen is redrawn, since
      // the variables changed behind it.
      TStatementDefinition t = d;
      t.Name = name;
      t.Heading1 = h1;
      t.Heading2 = h2;
      t.Heading3 = h3;
      RefreshDefinitionDefaults(t);
      name = t.Name.str();
      h1 = t.Heading1.str();
      h2 = t.Heading2.str();
      h3 = t.Heading3.str();
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    // The buttons go below the longer of the two check-box columns.
    row = std::max(row, r2);
  };
  const bool accepted = RunForm(setup, FormButtons(d, mode, true), 76, 20);
  d.Name = name;
  d.Heading1 = h1;
  d.Heading2 = h2;
  d.Heading3 = h3;
  // A plan or a kind that allows no comparison stores 0, even if the protected field held another
  // value.
  d.Comparison = KindAllowsComparison(d.Kind) && !d.PlanFlag ? comparison : 0;
  d.TextSize = size;
  uint8_t* fields[14] = {&d.Accounts,     &d.SumsXXXX,   &d.SumsXXX,        &d.SumsXX,          &d.SumsClass,
                         &d.SumOfClasses, &d.GrandTotal, &d.ResultAnalysis, &d.NaturalAccounts, &d.PagePerCentre,
                         &d.Rounding,     &d.Conditions, &d.Underlining,    &d.ShowParameters};
  for (int i = 0; i < 14; ++i) *fields[i] = sw[i] ? 1 : 0;
  RefreshDefinitionDefaults(d);
  if (!accepted) return 0;
  // With pressed still 0 the form was accepted by the kit's own button or key, which counts as
  // command 1.
  return pressed == 0 ? 1 : pressed;
}

// The short form: the buttons only.
uint8_t RunShortForm(const TStatementDefinition& d, int mode) {
  uint8_t pressed = 0;
  auto setup = [&](ui::TEntryScreen&, void*, int& column, int& row) {
    CaptureButtons(pressed);
    column = 3;
    row = 1;
  };
  const bool accepted = RunForm(setup, FormButtons(d, mode, false), 53, 6);
  if (!accepted) return 0;
  return pressed == 0 ? 1 : pressed;
}

}  // namespace

// Works on local copies, so a cancel leaves d unchanged. With InsExpDatProGrafy set the form has
// just the check box for the total, and the file fields of d are neither shown nor written.
bool EditExportParameters(TStatementDefinition& d) {
  const bool charts = shell::InstallationRecord().InsExpDatProGrafy != 0;
  std::string folder = d.ExportFolder.str(), name = d.ExportName.str(), ext = d.ExportExt.str();
  bool total = d.ChartTotal != 0;
  uint8_t code = d.OutputCode;
  for (;;) {
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      column = 3;
      row = 2;
      if (charts) {
        ui::AddCheckBoxField(s, "Export součtu za více období"_kam, column, row, total);
        return;
      }
      ui::AddStringField(s, "Adresář : "_kam, row, 3, std::string(67, 'X'), row, 13, 40, 0, nullptr, folder);
      ++row;
      ui::AddStringField(s, "Soubor  : ", row, 3, "!!!!!!!!", row, 13, 8, 0, nullptr, name);
      ui::AddStringField(s, ".", row, 21, "!!!", row, 22, 3, 0, nullptr, ext);
      ++row;
      ui::AddCustomField(s, "Výstupní kód :"_kam, row, 3, std::string(9, 'X'), row, 18, 0, 1, Choice(4, CodePageText),
                         &code);
      row += 1;
    };
    ui::TButtonBar bar;
    int count = 0;
    ui::ClearButtonBar(bar, count);
    ui::AddButton(bar, count, "Hotovo", 1);
    ui::AddButton(bar, count, "Zpět"_kam, 3);
    if (!ui::RunDialog(nullptr, setup, bar, 60, charts ? 6 : 9, std::string(kExportTitle))) return false;
    if (charts) break;
    // Trimmed before the check, so that the names checked are the ones stored. After a refusal the
    // form opens again with what was typed, because the copies live outside the loop.
    name = common::TrimText(name);
    ext = common::TrimText(ext);
    folder = common::TrimText(folder);
    if (ExportNamesAccepted(folder, name, ext)) break;
  }
  d.ChartTotal = total ? 1 : 0;
  if (!charts) {
    d.ExportFolder = folder;
    d.ExportName = name;
    d.ExportExt = ext;
    d.OutputCode = code;
  }
  return true;
}

// Level is used only in mode 0; the other modes keep the level held in d. The loop turns the
// button code of either form into the next step and ends on run, export, leaving, or a save in
// mode 2.
bool EditStatementDefinition(TStatementDefinition& d, int level, recfile::TRecordFile* file, int mode) {
  if (mode == 0) {
    int kind = 1, month = 0;
    if (!ChoosePeriod(level, kind, month)) return false;
    // The caller sets the plan flag before the call, and the defaults would overwrite it, so it is
    // carried across them.
    const uint8_t plan = d.PlanFlag;
    ApplyDefinitionDefaults(d);
    d.PlanFlag = plan;
    d.Kind = uint8_t(kind);
    d.Level = uint8_t(level);
    d.Variant = 1;
    LoadOrSaveDefinition(file, d, false);
    // Set after the load, so the month just chosen holds whatever the load put into d.
    d.Month = uint8_t(month);
  }
  RefreshDefinitionDefaults(d);
  // Mode 2 starts in the full form, mode 1 in the short one, and mode 0 follows the ShowParameters
  // setting of the definition.
  bool full = mode == 2 || (mode == 0 && d.ShowParameters != 0);
  for (;;) {
    ShowTopLine(d);
    const uint8_t b = full ? RunFullForm(d, mode) : RunShortForm(d, mode);
    if (b == 1) return true;
    if (b == 0 || b == bBack) {
      // Leaving the full form of a new statement goes back to the short form; a second Esc or Zpět
      // there leaves the dialog. In mode 2 there is no short form to return to.
      if (full && mode != 2) {
        full = false;
        continue;
      }
      return false;
    }
    if (b == bSettings) {
      if (!full) {
        full = true;
        continue;
      }
      LoadOrSaveDefinition(file, d, true);
      // In mode 2 a save finishes the edit; a new statement goes back to the short form, where it
      // can be printed or exported.
      if (mode == 2) return true;
      full = false;
      continue;
    }
    if (b == bExport) {
      if (common::TrimText(d.ExportName.view()).empty() || !IsSafeExportName(d.ExportName.view())) {
        MissingFileName();
        // Cancelling the parameters here leaves the whole dialog, not just the export.
        if (!EditExportParameters(d)) return false;
      }
      // The caller tells an export from a print by this flag, since both return true.
      d.ExportFlag = 1;
      return true;
    }
    // The result is not needed: a cancel leaves d unchanged, and the full form opens again in both
    // cases.
    if (b == bExportParameters) EditExportParameters(d);
  }
}

// The file is read again on each pass, so the list shows edits and deletions at once. Choosing and
// editing work on a copy of the entry, and d is filled only when a statement is to run.
bool ChooseStoredStatement(recfile::TRecordFile* file, TStatementDefinition& d) {
  for (;;) {
    const std::vector<TStatementDefinition> stored = ReadStoredDefinitions(file);
    if (stored.empty()) {
      ReportHook(
          std::string(
              "V souboru není uložena žádná výsledovka. ~V předcházející nabídce si vyberte výsledovku a■v■nastavení pak zvolte "_kam) +
          "\x03" + std::string("<Ulož■nastavení>"_kam) + "\x03" +
          std::string(". ~Výsledovka pak bude uložena do souboru."_kam));
      return false;
    }
    // CentredPick adds 2 to the item count for the window height, so 2 is taken off here; the real
    // number of items is set on the next line.
    ui::TPickList p = CentredPick(70, StoredListWindowHeight(int(stored.size())) - 2, " Seznam výsledovek "_kam);
    p.items = int(stored.size());
    p.line = [&stored](int i) { return ui::TPickItem{"  " + stored[size_t(i - 1)].Name.str()}; };
    ui::ShowKeyHints(
        "\x01"
        "F4\x01-Oprava \x01"
        "F8\x01-" +
        std::string("Zrušení \x01"_kam) + "Enter\x01-Tisk \x01" + "ESC\x01-" + std::string("Únik"_kam));
    if (!ui::RunPickList(p) || p.command == ui::pkQuit) return false;
    auto storedAt = [&stored](int choice) { return stored[size_t(choice - 1)]; };
    TStatementDefinition chosen = storedAt(p.choice);
    SanitizeExportNames(chosen);
    if (p.command == ui::pkSelect) {
      // A flag left in the stored record would turn a print into an export, so it is cleared
      // before the form.
      chosen.ExportFlag = 0;
      SetCurrentMonthType(chosen.Level);
      if (EditStatementDefinition(chosen, chosen.Level, file, 1) || chosen.ExportFlag) {
        d = chosen;
        return true;
      }
      continue;
    }
    if (p.command == kPickF4) {
      // The edit reaches the file through the form's save button; the changed copy itself is
      // dropped here.
      EditStatementDefinition(chosen, chosen.Level, file, 2);
      continue;
    }
    if (p.command == kPickF8) {
      // The record file's own deletion tests apply.
      int32_t at = 0;
      // Taken from the list again because chosen has been through SanitizeExportNames, while the
      // deletion is given the record as it was read. The name hides the outer list inside this
      // block; storedAt still reads the list.
      TStatementDefinition stored = storedAt(p.choice);
      if (recfile::FindKeyExact(file, StatementDefinitionKey(stored, 1), at, 1)) {
        file->CurrentRecord = at;
        recfile::DeleteOneRecord(file, DefinitionBytes(stored), false);
      }
      // Clears the engine's status so that a failed search or deletion does not carry over into
      // the next read.
      recfile::ResetEngineStatus();
      // After the last entry is deleted the list closes without the message about an empty file.
      if (recfile::UsedRecordCount(file) == 0) return false;
    }
  }
}

}  // namespace orb::ledger
