/*
 * Lets the user edit the dimension conditions of a ledger report and keeps them in an INI file,
 * under a section derived from the report name. EditReportKeyConditions loads the section into a
 * TConditionsDialog, adds the fields of the flagged key parts and runs the dialog on that working
 * copy. The button hook opens the nested options dialog, which edits the same copy. After
 * confirmation the copy goes to the caller's records and then into the file.
 */
#include "ledger/screens/report_conditions_dialog.h"

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "ledger/reports/report_conditions.h"
#include "records/ledger/link_record.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"

namespace orb::ledger {

namespace {

// Type 2 has the print buttons in every month, types 0 and 1 just while CurrentMonthType() is 22,
// and higher types never.
bool ShowsPrintButtons(uint8_t dialogType) { return dialogType == 2 || (dialogType <= 1 && CurrentMonthType() == 22); }

// The dialog-start setting at 0 for one dialog, restored afterwards.
struct TStartAtFirstField {
  // Read by the member initializer, which runs before the constructor body sets the setting to 0.
  int16_t saved = ui::DialogState().DialogStartField;
  TStartAtFirstField() { ui::DialogState().DialogStartField = 0; }
  ~TStartAtFirstField() { ui::DialogState().DialogStartField = saved; }
};

struct TConditionsDialog {
  TKeyFlags flags{};
  TKeyRange from, to;
  TKeyConditionSets sets;
  uint8_t dialogType = 0;
};

// Columns of the range fields: lower field, upper prompt, upper field.
struct TRangeColumns {
  int lower;
  const char* dots;
  int upper;
};
// Indexed by key part, in the same order as the flags, so the rows must follow the numbering of
// the key parts.
constexpr TRangeColumns kRangeColumns[kKeyPartCount] = {
    {22, "......", 32}, {23, "......", 33}, {19, "...", 29}, {20, "....", 30},
    {20, "....", 30},   {20, "....", 30},   {19, "...", 29}, {18, "..", 28},
};

// Indexed by the digit held in orderState, '0' to '3'. The trailing space separates the word from
// the dimension plural appended to it.
const std::string_view kOrderStates[] = {"všechny "_kam, "právě dokončené "_kam, "dokončené "_kam, "nedokončené "_kam};

// The dialog "Další podmínky" of the result-statement options.
void EditMoreConditions(TConditionsDialog& d) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Edited as a bool copy of the record's byte and written back on OK. From then on it stands even
  // if the outer dialog is cancelled, unlike the values in d.sets, which reach the caller through
  // the outer confirmation.
  bool closing = ins.InsUzaverZakaz != 0;
  TKeyConditionSets& s = d.sets;
  const bool order = d.flags[kpOrder];
  const bool centre = d.flags[kpGroup] || d.flags[kpCostCentre];
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    column = 3;
    row = 2;
    if (order)
      ui::AddCheckBoxField(sc, std::string("Výpis podle stavu ["_kam) + codelists::GetDimensionCaption(5) + "]", column,
                           row, closing);
    if (centre)
      ui::AddCheckBoxField(sc, std::string("Stránkování při změně : "_kam) + codelists::GetDimensionCaption(3), column,
                           row, s.pageBreakOnCostCentre);
    // With the order part flagged, this box and the analysis by kind are left out and their values
    // stay as loaded.
    if (!order) ui::AddCheckBoxField(sc, "Výpis MD, DAL"_kam, column, row, s.mdDalColumns);
    ui::AddCheckBoxField(sc, "Výpis jednotlivých účtů (XXXXXX)"_kam, column, row, s.individualAccounts);
    ui::AddCheckBoxField(sc, "Součty za syntet. účty  (XXX)"_kam, column, row, s.sumsBySynthetic);
    ui::AddCheckBoxField(sc, "Součty za skupinu účtů  (XX)"_kam, column, row, s.sumsByGroup);
    ui::AddCheckBoxField(sc, "Součty za účtovou třídu (X)"_kam, column, row, s.sumsByClass);
    ui::AddCheckBoxField(sc, "Naturální účty"_kam, column, row, s.naturalAccounts);
    if (!order) ui::AddCheckBoxField(sc, "Rozbor výsledků podle druhu"_kam, column, row, s.analysisByKind);
    ui::AddCheckBoxField(sc, "Výpis podmínek na konec sestavy"_kam, column, row, s.conditionsAtEnd);
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  TStartAtFirstField start;
  const int height = 13 + (order ? 1 : 0) + (centre ? 1 : 0);
  if (ui::RunDialog(nullptr, setup, bar, 42, height, "Další podmínky"_kam)) ins.InsUzaverZakaz = closing ? 1 : 0;
}

void AddConditionFields(ui::TEntryScreen& sc, TConditionsDialog& d, int& row) {
  const bool setMode = shell::InstallationRecord().InsPodmVyslMnoziny != 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!d.flags[size_t(i)]) continue;
    const std::string prompt = codelists::GetDimensionPrompt(i + 1);
    // In set mode a part is one expression of up to 35 characters kept in sets.part; otherwise it
    // is a pair of numbers kept in from and to. The two forms are stored apart, so editing one
    // does not touch the other.
    if (setMode) {
      // Captured by value below, because the check runs after this round of the loop has ended.
      const int digits = KeyPartWidth(i);
      ui::AddStringField(
          sc, prompt, row, 5, std::string(35, '1'), row, 20, 35, 0,
          [digits](ui::TEntryField& f, uint8_t& code, std::string& message) {
            if (codelists::CheckSetText(f.text, digits, message)) return true;
            code = 4;
            return false;
          },
          d.sets.part[size_t(i)]);
    } else {
      const TRangeColumns& c = kRangeColumns[i];
      // One '9' for each digit of the part, so a width of 4 gives "9999".
      const std::string picture(size_t(KeyPartWidth(i)), '9');
      ui::AddStringField(sc, prompt, row, 1, picture, row, c.lower, KeyPartWidth(i), 0, nullptr,
                         d.from.part[size_t(i)]);
      ui::AddStringField(sc, c.dots, row, 25, picture, row, c.upper, KeyPartWidth(i), 0, nullptr, d.to.part[size_t(i)]);
    }
    ++row;
    if (i == kpOrder && d.dialogType == 1) {
      ui::AddCustomField(
          sc, "  Vypsat", row, 1, std::string(25, 'X'), row, 10, 0, 1,
          [](void* var, int, int step, std::string& text) {
            char& c = *static_cast<char*>(var);
            // A character outside '0' to '3' counts as state 0 and is replaced by '0'.
            int n = c >= '0' && c <= '3' ? c - '0' : 0;
            // Adding 4 keeps the remainder from going negative: from state 0 a step of -1 gives (0
            // - 1 + 4) % 4 = 3, and from state 3 a step of 1 gives 0. Step 0 keeps the state and
            // just builds its text.
            n = (n + step + 4) % 4;
            c = char('0' + n);
            text = std::string(kOrderStates[n]) + codelists::GetDimensionPlural(5);
          },
          &d.sets.orderState);
      // A hidden field still takes up its row, so the parts below it keep their places.
      if (shell::InstallationRecord().InsUzaverZakaz == 0) ui::SetFieldHidden(sc, sc.last->number, true);
      ++row;
    }
  }
}

}  // namespace

bool EditReportKeyConditions(std::string_view reportName, TKeyRange& from, TKeyRange& to, uint8_t dialogType,
                             TKeyConditionSets& sets) {
  TConditionsDialog d;
  d.dialogType = dialogType;
  LoadReportKeyFlags(d.flags);
  const std::string section = ReportConditionSection(reportName);
  {
    common::TIniFile ini;
    common::LoadIniFile(ini, shell::GetFileName(114));
    LoadKeyConditions(ini, section, d.from, d.to, dialogType, d.flags, d.sets);
  }
  // Parts without a flag get no field in the dialog, so whatever they hold is reset before the
  // ranges are completed.
  ResetUnflaggedKeyParts(d.flags, d.from, d.to);
  // Five rows plus one for each flagged part, and two more when the order part is among them:
  // three flagged parts including the order give 5 + 3 + 2 = 10.
  int rows = 5;
  for (bool f : d.flags) rows += f ? 1 : 0;
  if (d.flags[kpOrder]) rows += 2;
  CompleteKeyRanges(d.from, d.to);

  const bool printButtons = ShowsPrintButtons(dialogType);
  auto setup = [&d](ui::TEntryScreen& sc, void*, int& column, int& row) {
    column = 3;
    row = 2;
    // The width is shared by other users of the prompts, so it is narrowed just while the fields
    // are built.
    const int savedWidth = codelists::PromptWidth;
    codelists::PromptWidth = 13;
    AddConditionFields(sc, d, row);
    codelists::PromptWidth = savedWidth;
    sc.postEdit = [&d](ui::TEntryScreen& s) {
      CompleteKeyRanges(d.from, d.to);
      ui::DrawEntryScreen(s);
    };
    ui::DialogState().DialogButtonHook = [&d](ui::TEntryScreen& s, uint8_t command, int&) {
      // Other commands return before the last command is reset, so they keep their usual effect.
      if (command != 5) return;
      EditMoreConditions(d);
      ui::LastEntryCommand() = 0;  // the nested dialog's end does not end this one
      ui::DrawEntryScreen(s);
    };
  };
  ui::TButtonBar bar;
  if (printButtons) ui::ButtonsPrintConditionsBack(bar);
  else ui::ButtonsOkMoreConditionsBack(bar);
  const bool setMode = shell::InstallationRecord().InsPodmVyslMnoziny != 0;
  // Set mode needs the wider window: its 35-character field starts at column 20 and reaches column
  // 54.
  if (!ui::RunDialog(nullptr, setup, bar, setMode ? 60 : 42, rows, "Podmínky výpisu"_kam)) return false;

  CompleteKeyRanges(d.from, d.to);
  from = d.from;
  to = d.to;
  sets = d.sets;
  // The file is read again, so the conditions are put into its present contents and not into those
  // read before the dialog ran.
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetFileName(114));
  SaveKeyConditions(ini, section, from, to, dialogType, d.flags, sets);
  common::SaveIniFile(ini);
  return true;
}

}  // namespace orb::ledger
