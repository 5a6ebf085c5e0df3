// The dialog of the price-group corrections and the print of the table.
#include <cstdio>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "codelists/core/code_list.h"
#include "codelists/core/price_groups.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/typed_file_names.h"
#include "exchange/screens/file_picker.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/lists/browse_commands.h"

namespace orb::codelists {

namespace {

constexpr std::string_view kSettingsSection = "CenoveSkupiny";

// The page header procedure takes no arguments, so it finds the table here. Set only while
// PrintPriceGroupTable runs.
const TPriceGroupTable* gPrinted = nullptr;

void PrintPageHeaderOfTable() {
  if (gPrinted == nullptr) return;
  common::PrintPageHeader("Tabulka skupinových korekcí"_kam, "Soubor: " + gPrinted->FileName, gPrinted->Description,
                          80);
}

// One half of a names line, 38 columns: a number of three, a blank and a name of 34. n counts from
// 1 and must not be 0; past the end of the shorter list the half is blank, so the other side keeps
// its place.
std::string Half(size_t n, const std::vector<std::string>& names) {
  if (n > names.size()) return std::string(38, ' ');
  char number[8];
  std::snprintf(number, sizeof number, "%3zu", n);
  return std::string(number) + " " + Pad(names[n - 1], 34);
}

void Emphasised(std::string_view text) {
  common::SetEmphasis(true);
  common::WriteReportLine(text);
  common::SetEmphasis(false);
}

std::string RightIn(std::string_view text, size_t width) {
  // A text that is already too wide is returned whole, not cut.
  return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace

// Prints three parts: the names of both sides next to each other, the matrix with stock groups as
// rows and customer groups as columns, and the stairs that name the columns. The values come from
// the table, so a caller with edits of its own must put them there first.
void PrintPriceGroupTable(const TPriceGroupTable& t) {
  // Set before Open, which receives the header procedure that reads it.
  gPrinted = &t;
  const std::string report = ui::ListReportHooks.ListFolder() + "CEN_KORE.LST";
  if (!ui::ListReportHooks.Open(report, PrintPageHeaderOfTable)) {
    gPrinted = nullptr;
    return;
  }
  const size_t width = t.CorrectionPicture.size();
  Emphasised("CSo CENOVÉ SKUPINY ODBĚRATELŮ         CSz CENOVÉ SKUPINY ZÁSOB               "_kam);
  const size_t rows = std::max(t.CustomerNames.size(), t.StockNames.size());
  for (size_t n = 1; n <= rows; ++n) common::WriteReportLine(Half(n, t.CustomerNames) + Half(n, t.StockNames));
  common::WriteReportLine("");
  Emphasised(std::string("┌─"_kam) + char(17) + std::string(" CENOVÁ SKUPINA ZÁSOB"_kam));
  Emphasised(std::string("│   CENOVÁ SKUPINA ODBĚRATELE ───"_kam) + char(16));
  std::string numbers = "CS ";
  // Each column is one wider than the picture, for the blank before the number; \"CS \" matches
  // the two-digit row number and its blank.
  for (int c = 1; c <= t.CustomerCount; ++c) numbers += RightIn(std::to_string(c), width + 1);
  common::WriteReportLine(numbers);
  for (int s = 1; s <= t.StockCount; ++s) {
    std::string line = RightIn(std::to_string(s), 2) + " ";
    // The matrix is stored customer by customer: with 4 stock groups, stock group 2 of customer
    // group 3 is at 2 + 4 * 2 - 1 = 9.
    for (int c = 1; c <= t.CustomerCount; ++c)
      line += " " + common::FormatNumberPicture(t.CorrectionPicture, t.Matrix[size_t(s + t.StockCount * (c - 1) - 1)]);
    common::WriteReportLine(line + " " + common::TrimText(t.StockNames[size_t(s - 1)]));
  }
  // The stairs: under every customer column a vertical line, each ending
  // in the group's name, from the last group to the first.
  for (int c = t.CustomerCount; c >= 1; --c) {
    std::string line = "   ";
    // A step is a blank, the line and width - 1 blanks, together width + 1 columns, so the lines
    // stand under the matrix columns. With three customers the first line has bars for 1 and 2 and
    // then the name of 3.
    for (int k = 1; k < c; ++k) line += std::string(" │"_kam) + std::string(width - 1, ' ');
    common::WriteReportLine(line + std::string(" │ "_kam) + common::TrimText(t.CustomerNames[size_t(c - 1)]));
  }
  ui::ListReportHooks.Close();
  ui::ListReportHooks.View(report);
  // The table belongs to the caller, so the pointer is not kept after the print.
  gPrinted = nullptr;
}

namespace {

bool SettingsFileExists(std::string_view name) {
  std::string dir = common::IniProgramDirectoryHook();
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  // The test is a real opening for reading, so a file that cannot be opened counts as missing.
  return std::ifstream(shell::NativePath(dir + std::string(name))).good();
}

// The working copy of one dialog run.
struct TDialogRun {
  // The loaded table. The dialog's fields edit the copies below, and TakeValues moves them into
  // it; the group names are the exception and are changed in the table directly.
  PPriceGroupTable table;
  bool on = false;
  std::string fileName, description;
  uint8_t stockCount = 0, customerCount = 0;
  // In the same order as the table's Matrix, but in the number type that the real fields edit.
  std::vector<TReal48> matrix;
  bool changed = false, reload = false;
  bool endAsDone = false;  // a field asked to end the dialog as done (another file, other counts)
};

std::string SettingsMask() {
  // An empty setting falls back to the default mask.
  const std::string& m = shell::GlobalSettings().CenSkMaska;
  return m.empty() ? std::string("CEN_SK??.INI") : m;
}

// The check of the file-name field. An empty name offers the files of the
// mask in the program directory; a name with a blank is refused; another
// existing file, or a missing one the user wants created, ends the dialog
// to load it; anything not taken restores the current name.
bool CheckSettingsFileName(TDialogRun& run, ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Compared with the loaded table's file, not with run.fileName, which is the field's own buffer.
  const std::string current = run.table->FileName;
  std::string name = common::TrimText(field.text);
  // Puts the loaded file's name back and lets the field pass, so the user is not held in it.
  auto restore = [&] {
    field.text = Pad(current, 12);
    run.fileName = current;
    return true;
  };
  if (name.empty()) {
    std::string dir = common::IniProgramDirectoryHook();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    std::string chosen;
    if (!exchange::PickFile(dir + SettingsMask(), chosen, current)) return restore();
    name = shell::FileNamePart(chosen);
    if (name.empty()) return restore();
  }
  // The same file needs no new loading; the comparison is case-sensitive.
  if (name == current) return restore();
  if (name.find(' ') != std::string::npos) {
    code = 1;
    message = ui::FormatBoxedLine("Chyba jména souboru"_kam) + std::string("Jméno souboru nesmí obsahovat mezeru."_kam);
    return false;
  }
  // Unlike a name with a blank, this is not reported: the old name simply comes back.
  if (!common::IsPlainFileName(name)) return restore();
  if (!SettingsFileExists(name) &&
      !WarningQuestionHook(ui::FormatBoxedLine(name) + std::string("Soubor nebyl nalezen.~"_kam) + "\x01" +
                           std::string("Chcete vytvořit nový?"_kam)))
    return restore();
  field.text = Pad(name, 12);
  run.fileName = name;
  // The check cannot close the dialog itself. It leaves a request that the post-edit procedure
  // serves through EndDialogAsDone.
  run.reload = run.endAsDone = true;
  return true;
}

// After a field that asked for it, the dialog ends as done: F2 is read
// next, unless the field was already left with a command that ends it.
void EndDialogAsDone(TDialogRun& run, uint8_t command) {
  if (!run.endAsDone) return;
  // Cleared first, so one request stuffs at most one key.
  run.endAsDone = false;
  if (command == 38 || command == 48 || command == 63 || command == 64 || command == 66) return;
  // The flushing of type-ahead is switched off so that the stuffed F2 is still there when the
  // dialog reads its next key.
  platform::SetFlushTypeAhead(false);
  platform::StuffKey(platform::KeyF(2));
}

void TakeValues(TDialogRun& run) {
  TPriceGroupTable& t = *run.table;
  // Runs over the table's size, so run.matrix must hold at least as many values;
  // EditPriceGroupCorrections fills it from this same Matrix.
  for (size_t i = 0; i < t.Matrix.size(); ++i) t.Matrix[i] = run.matrix[i].ToDouble();
  // The new counts go into the Edited fields, because StockCount and CustomerCount still describe
  // the shape of Matrix. The clamp turns 0 into 1 and 12 into 10.
  t.EditedStockCount = uint8_t(std::clamp<int>(run.stockCount, 1, 10));
  t.EditedCustomerCount = uint8_t(std::clamp<int>(run.customerCount, 1, 10));
  t.Description = run.description;
}

// The names of one side's groups, each in a field of 30.
void EditGroupNames(std::vector<std::string>& names, std::string_view title, bool& changed) {
  // The fields edit a copy, so leaving the dialog without confirming keeps the old names. The
  // fields are bound to its elements, so it must not be resized while the dialog runs.
  std::vector<std::string> work = names;
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&work](ui::TEntryScreen& sc, void*, int& column, int& row) {
    for (size_t i = 0; i < work.size(); ++i) {
      const std::string label = RightIn(std::to_string(i + 1) + ".", 3) + " ";
      ui::AddStringField(sc, label, row, column, std::string(30, 'X'), row, column + 4, 30, 0, nullptr, work[i]);
      ++row;
    }
  };
  if (!ui::RunDialog(nullptr, setup, bar, 40, int(work.size()) + 4, std::string(title) + " - popis")) return;
  names = work;
  // Confirming counts as a change without comparing the names; the caller's own comparison does
  // not look at them.
  changed = true;
}

// The fields before the matrix, in the order the dialog adds them.
enum : uint16_t {
  // These values must follow the order of the Add calls in RunCorrectionsDialog, starting from 0.
  kSwitchField,
  kFileField,
  kDescriptionField,
  kCustomerCountField,
  kStockCountField,
  kFirstMatrixField
};

// The message-line hint of the dialog's field or button.
std::string PriceGroupFieldHint(const TPriceGroupTable& t, const ui::TEntryField& f) {
  // Buttons are recognised by their tag, the same 100 to 102 that AddButton received; what is left
  // is told apart by field number.
  switch (f.tag) {
    case 100: return std::string("Tisk nastavení cenových korekcí."_kam);
    case 101: return std::string("Popis skupin odběratelů."_kam);
    case 102: return std::string("Popis skupin zásob."_kam);
    default: break;
  }
  switch (f.number) {
    case kSwitchField: return std::string("Změna mezerníkem: [X]zapnuto , [ ]vypnuto."_kam);
    case kFileField: return std::string("Jméno souboru. Prázdný údaj (Mezerník + Enter): nabídka seznamu souborů."_kam);
    case kDescriptionField: return std::string("Popis - hlavička souboru."_kam);
    case kCustomerCountField: return std::string("Počet cenových skupin odběratelů {1..10}."_kam);
    case kStockCountField: return std::string("Počet cenových skupin zásob {1..10}."_kam);
    default: break;
  }
  // The matrix goes customer column by customer column.
  const int index = int(f.number) - kFirstMatrixField;
  if (index < 0 || index >= t.CustomerCount * t.StockCount) return {};
  // Reverses the matrix order: with 4 stock groups, index 9 gives customer 2 and stock 1, counted
  // from 0, so the third customer group and the second stock group.
  const size_t customer = size_t(index / t.StockCount), stock = size_t(index % t.StockCount);
  return std::string("Korekce : [ODB] "_kam) + common::TrimText(t.CustomerNames[customer]) + " /[ZAS] " +
         common::TrimText(t.StockNames[stock]);
}

// Returns true when the values are to be saved: after a confirmed dialog, or after Esc with
// changes when the user agrees. The fields write straight into run, whatever the way out.
bool RunCorrectionsDialog(TDialogRun& run) {
  TPriceGroupTable& t = *run.table;
  const size_t width = t.CorrectionPicture.size();
  ui::TButtonBar bar;
  int buttons = 0;
  ui::ClearButtonBar(bar, buttons);
  ui::AddButton(bar, buttons, "OK", 1);
  ui::AddButton(bar, buttons, "Tisk", 100);
  ui::AddButton(bar, buttons, "CS-Odb", 101);
  ui::AddButton(bar, buttons, "CS-Zas", 102);
  // Each customer column takes the picture's width and a blank: a picture of 6 and 5 customers
  // give 7 * 5 + 21 = 56. The minimum of 47 leaves room for the file-name field, which starts at
  // column 34 and is 12 wide.
  const int dialogWidth = std::max<int>(int(width + 1) * t.CustomerCount + 21, 47);
  const int dialogHeight = std::max<int>(t.StockCount + 11, 12);
  auto setup = [&run, &t, width](ui::TEntryScreen& sc, void*, int&, int&) {
    // The dialog's own buttons: the print and the two name dialogs.
    ui::DialogState().DialogButtonHook = [&run, &t](ui::TEntryScreen&, uint8_t command, int&) {
      if (command == 100) {
        // The table gets the values on the screen first, so the print shows edits that are not yet
        // in the file.
        TakeValues(run);
        PrintPriceGroupTable(t);
      } else if (command == 101) {
        EditGroupNames(t.CustomerNames, "Skupiny odběratelů"_kam, run.changed);
      } else if (command == 102) {
        EditGroupNames(t.StockNames, "Skupiny zásob"_kam, run.changed);
      }
    };
    int column = 2, row = 2;
    ui::AddCheckBoxField(sc, "Skupinové ceny"_kam, column, row, run.on);
    ui::AddStringField(
        sc, "Soubor :", 2, 25, std::string(12, 'X'), 2, 34, 12, 0,
        [&run](ui::TEntryField& f, uint8_t& code, std::string& message) {
          return CheckSettingsFileName(run, f, code, message);
        },
        run.fileName);
    ui::AddStringField(sc, "", 3, 5, std::string(40, 'X'), 3, 5, 40, 0, nullptr, run.description);
    ui::AddByteField(sc, "X-CS odběratelů : "_kam, 4, 2, "99", 4, 20, 0, 1, 10, run.customerCount);
    ui::AddByteField(sc, "Y-CS zásob : "_kam, 4, 25, "99", 4, 38, 0, 1, 10, run.stockCount);
    for (int c = 1; c <= t.CustomerCount; ++c)
      for (int s = 1; s <= t.StockCount; ++s) {
        const int column = 6 + int(width + 1) * (c - 1);
        // Only the edge cells carry a label: the first row has X and the customer number above it,
        // the first column has Y and the stock number on its left from the second row on.
        const std::string label = s == 1 ? "X" + std::to_string(c) : c == 1 ? "Y" + std::to_string(s) : "";
        const int labelRow = s == 1 ? 5 : 5 + s;
        const int labelColumn = s == 1 ? column : 2;
        ui::AddRealField(sc, label, labelRow, labelColumn, t.CorrectionPicture, 5 + s, column, 0, 0, 0, 2,
                         run.matrix[size_t(s + t.StockCount * (c - 1) - 1)]);
        // With the prices switched off the matrix is shown but cannot be edited; the post-edit
        // procedure changes this when the switch changes.
        if (!run.on) ui::SetFieldProtection(sc, sc.last->number, true);
      }
    ui::SetPreEditProc(sc, [&t](ui::TEntryScreen& screen) {
      if (screen.current != nullptr) MessageLineHook(PriceGroupFieldHint(t, *screen.current));
    });
    // A changed field marks the form changed; the switch protects the
    // matrix or frees it at once.
    ui::SetPostEditProc(sc, [&run, &t](ui::TEntryScreen& screen) {
      const uint8_t command = ui::LastEntryCommand();
      if (screen.current == nullptr || (screen.current->flags & ui::effChanged) == 0) {
        // The request may come from the file-name check, so it is served for a field without the
        // changed flag too.
        EndDialogAsDone(run, command);
        return;
      }
      run.changed = true;
      // Other counts: the dialog is built again with them.
      if ((screen.current->number == kCustomerCountField && run.customerCount != t.CustomerCount) ||
          (screen.current->number == kStockCountField && run.stockCount != t.StockCount))
        run.reload = run.endAsDone = true;
      EndDialogAsDone(run, command);
      if (screen.current->number != kSwitchField) return;
      // Buttons have a tag other than 0 and the heading fields lie below kFirstMatrixField, so
      // only matrix cells are touched.
      for (ui::TEntryField* f = screen.first; f != nullptr; f = f->next)
        if (f->number >= kFirstMatrixField && f->tag == 0) ui::SetFieldProtection(screen, f->number, !run.on);
      ui::DrawEntryScreen(screen);
    });
  };
  // Taken before the dialog runs, because the fields overwrite run. The table is left out, as only
  // the values are compared.
  const TDialogRun before = {nullptr,    run.on, run.fileName, run.description, run.stockCount, run.customerCount,
                             run.matrix, false,  false};
  const bool done = ui::RunDialog(nullptr, setup, bar, dialogWidth, dialogHeight, "Skupinové korekce"_kam);
  // The flag covers what the comparison cannot see, such as edited group names; the comparison
  // covers values changed without the flag.
  const bool changed = run.changed || run.on != before.on || run.fileName != before.fileName ||
                       run.description != before.description || run.stockCount != before.stockCount ||
                       run.customerCount != before.customerCount || run.matrix != before.matrix;
  if (done || !changed) return done;
  // Left with Esc after changes: saved when the user wants it.
  return QuestionHook(ui::FormatBoxedLine("Změna nastavení"_kam) +
                      std::string("Ve formuláři byly provedeny změny.~~"_kam) + "\x01" +
                      std::string("Uložit nastavení do souboru?"_kam));
}

}  // namespace

// Each pass loads a file, runs the dialog and saves. Another file or other counts need a
// differently shaped table, so the loop then starts again with a new load; otherwise one pass is
// enough.
void EditPriceGroupCorrections() {
  shell::TGlobalSettings& g = shell::GlobalSettings();
  // Kept outside the loop so that the switch carries over from one pass to the next.
  bool on = shell::GlobalSwitch(kSettingsSection, "CenSkZapnuto");
  for (;;) {
    TDialogRun run;
    run.on = on;
    run.fileName = g.CenSkSoubor.empty() ? std::string("CEN_SKUP.INI") : g.CenSkSoubor;
    LoadPriceGroups(run.fileName, run.table);
    if (!run.table) {
      ReportHook(ui::FormatBoxedLine("Chyba jména souboru"_kam) + std::string("Soubor nelze načíst."_kam));
      return;
    }
    TPriceGroupTable& t = *run.table;
    run.description = t.Description;
    run.stockCount = t.StockCount;
    run.customerCount = t.CustomerCount;
    for (double v : t.Matrix) run.matrix.push_back(TReal48(v));
    if (!RunCorrectionsDialog(run)) return;
    // The file-name field has checked the name (and asked for a missing file).
    std::string chosen = common::TrimText(run.fileName);
    // A name that is not a plain file name leaves the current file in use.
    if (!common::IsPlainFileName(chosen)) chosen = t.FileName;
    const bool otherFile = chosen != t.FileName;
    TakeValues(run);
    // Decides afresh instead of trusting the flag from the dialog: a count changed from 4 to 5 and
    // back to 4 needs no new load.
    run.reload = otherFile || t.EditedStockCount != t.StockCount || t.EditedCustomerCount != t.CustomerCount;
    // The table goes back into the file it came from; another file chosen
    // is loaded by the next run.
    SavePriceGroups(run.table, t.FileName);
    on = run.on;
    g.CenSkSoubor = chosen;
    // Stores the mask in use, so the default becomes an explicit setting.
    g.CenSkMaska = SettingsMask();
    shell::WriteGlobalRegisterValueHook(kSettingsSection, "CenSkZapnuto", on ? "1" : "0");
    shell::WriteGlobalRegisterValueHook(kSettingsSection, "CenSkSoubor", g.CenSkSoubor);
    shell::WriteGlobalRegisterValueHook(kSettingsSection, "CenSkMaska", g.CenSkMaska);
    // t refers to this table and must not be used from here on.
    FreePriceGroups(run.table);
    if (!run.reload) return;
  }
}

}  // namespace orb::codelists
