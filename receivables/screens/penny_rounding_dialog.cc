// The dialog and the command of the penny rounding: the settings of one run
// asked in "SALDO - haléřové vyrovnání", the run over the period saldokonto
// with its protocol in the list file "_SALDO_X", and the protocol shown.
#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "receivables/core/penny_rounding.h"
#include "records/receivables/saldo_files.h"
#include "records/shell/folders.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"

namespace orb::receivables {

// The default handler compares nothing: it logs that the number was not checked and returns an
// empty text, which CheckPennyDocumentNumber takes as acceptance. The number is passed by
// reference, so a handler may also replace it.
THook<std::string(std::string&)> PennyDocumentNumberCheckHook{[](std::string& document) {
  WriteProgramLogLine(std::string("ChangeNumberSeries - neprovedeno: číslo dokladu "_kam) + common::TrimText(document) +
                      std::string(" nebylo porovnáno s bankovními doklady, nejsou k dispozici"_kam));
  return std::string();
}};

namespace {

// The settings of the run whose protocol is being written (the page-header
// procedure of the report output takes no argument).
const TPennyRoundingSettings* gProtocolSettings = nullptr;

// Runs as a callback without arguments, so the settings come from gProtocolSettings; while that is
// null nothing is printed. Three texts are read, so PennyProtocolHeader must return at least
// three.
void PennyProtocolPageHeader() {
  if (gProtocolSettings == nullptr) return;
  const std::vector<std::string> h = PennyProtocolHeader(*gProtocolSettings);
  common::PrintPageHeaderWide(h[0], h[1], "");
  print::WriteReportLineEmphasized(h[2]);
}

// Gives the account-set check the signature of a field validator; a refusal's text comes back
// through message.
bool CheckAccountSetField(ui::TEntryField& field, uint8_t&, std::string& message) {
  return codelists::CheckAccountSetText(field.text, message);
}

}  // namespace

// An empty answer from the hook accepts the number; any other answer is shown as a warning and
// refuses it. The hook may have changed document in both cases, so the caller must take the value
// back.
bool CheckPennyDocumentNumber(std::string& document) {
  const std::string message = PennyDocumentNumberCheckHook(document);
  if (message.empty()) return true;
  WarningHook(BoxedLineHook("Záznam nelze uložit"_kam) + message);
  return false;
}

// Replaces s by the defaults before asking, so values set by the caller are lost. Texts, accounts,
// the filter and the check boxes are bound directly to s, while the values in v reach it only
// after confirmation. After false, s must not be taken as the settings of a run.
bool EditPennyRoundingSettings(TPennyRoundingSettings& s) {
  s = DefaultPennyRoundingSettings();
  struct TValues {
    std::string document;
    TReal48 deviation;
    int32_t lines = 0;
  } v{common::TrimText(s.FirstDocument), TReal48(s.MaximumDeviation), s.MaximumLines};
  // The chart stays open while the dialog with its account fields runs. It is closed again only if
  // it was opened here, so a caller that had it open keeps it.
  const bool chartWasOpen = codelists::IsChartOpen();
  if (!chartWasOpen) codelists::OpenChartOfAccounts();
  auto setup = [&s, &v](ui::TEntryScreen& screen, void*, int& column, int& row) {
    ui::AddStringField(screen, "Číslo prvního dokladu    :"_kam, 1, 3, "999999", 1, 30, 6, 0, nullptr, v.document);
    ui::AddStringField(screen, "Text zaúčtování rozdílu  :"_kam, 2, 3, std::string(20, 'X'), 2, 30, 20, 0, nullptr,
                       s.DifferenceText);
    ui::AddStringField(screen, "Text zaúčtování skupiny  :"_kam, 3, 3, std::string(20, 'X'), 3, 30, 20, 0, nullptr,
                       s.GroupText);
    ui::AddStringField(screen, "SuAu vnitřního zůčtování :"_kam, 4, 3, "999999", 4, 30, 6, 0,
                       codelists::ValidateAccountCode, s.SettlementAccount);
    ui::AddStringField(screen, "SuAu pro ostatní výnosy  :"_kam, 5, 3, "999999", 5, 30, 6, 0,
                       codelists::ValidateAccountCode, s.RevenueAccount);
    ui::AddStringField(screen, "SuAu pro ostatní náklady :"_kam, 6, 3, "999999", 6, 30, 6, 0,
                       codelists::ValidateAccountCode, s.CostAccount);
    ui::AddRealField(screen, "Maximální odchylka salda :"_kam, 7, 3, "##.## Kč "_kam, 7, 30, 0, 0.01, 99.99, 2,
                     v.deviation);
    ui::AddLongIntField(screen, "Maximální počet řádků BA :"_kam, 8, 3, "999", 8, 30, 0, 10, 999, v.lines);
    ui::AddStringField(screen, "Filtr pro výběr účtů-SuAu:"_kam, 9, 3, std::string(40, 'X'), 9, 30, 30, 0,
                       CheckAccountSetField, s.AccountFilter);
    column = 3;
    row = 11;
    ui::AddCheckBoxField(screen, "Vyrovnání rozdílů - tuzemsko ..."_kam, column, row, s.HomeDifferences);
    ui::AddCheckBoxField(screen, "Vyrovnání rozdílů - cizina (pouze účetní měna) ..."_kam, column, row,
                         s.ForeignDifferences);
    ui::AddCheckBoxField(screen, "Generovat bankovní doklady + záznamy saldokonta ..."_kam, column, row, s.Generate);
    ui::AddCheckBoxField(screen, "Generovat výstupní sestavu ..."_kam, column, row, s.Report);
    // The number is checked as soon as it was edited.
    ui::SetPostEditProc(screen, [&v](ui::TEntryScreen& sc) {
      // Field number 0 is the document number, the first field added. The check gets it aligned to
      // six characters; the value it leaves is trimmed back into the field and drawn, also when it
      // was refused.
      if (sc.current == nullptr || sc.current->number != 0 || !ui::CurrentFieldChanged(sc)) return;
      std::string number = common::RightAlignNumber(v.document, 6);
      const bool accepted = CheckPennyDocumentNumber(number);
      v.document = common::TrimText(number);
      ui::DrawEntryScreen(sc);
      // A refusal clears the command that ended the edit.
      if (!accepted) ui::LastEntryCommand() = 0;
    });
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 66, 19, "SALDO - haléřové vyrovnání"_kam);
  // Done before the answer is tested, so that a cancelled dialog closes the chart too.
  if (!chartWasOpen) codelists::CloseChartOfAccounts();
  if (!confirmed) return false;
  s.FirstDocument = common::RightAlignNumber(v.document, 6);
  s.MaximumDeviation = double(v.deviation);
  // Repeats the range of the field, so the run gets 10 to 999 lines whatever v holds.
  s.MaximumLines = std::clamp<int32_t>(v.lines, 10, 999);
  return true;
}

std::string PennyProtocolName() { return shell::GetListFolder() + "_SALDO_X" + shell::GetPeriodListExt(); }

void PostSaldoPennyDifferencesCommand() {
  TPennyRoundingSettings s;
  if (!EditPennyRoundingSettings(s)) return;
  const std::string protocol = PennyProtocolName();
  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = protocol;
  out.AppendOutput = false;
  // The page header reads the settings through this pointer to a local variable, so each way out
  // below has to set it back to null.
  gProtocolSettings = &s;
  // The run writes its lines under the page header of the protocol.
  TPennyRoundingSettings run = s;
  // The lines of the run come back in result.Protocol and are written below; s.Report still
  // decides whether there is a protocol.
  run.Report = false;
  // True from OpenReportOutput means that the output could not be opened. Because this comes
  // before the run, nothing is posted in that case.
  if (s.Report && print::OpenReportOutput(PennyProtocolPageHeader)) {
    gProtocolSettings = nullptr;
    return;
  }
  // A saldokonto that was already open is used as it is and left open. If opening it fails, the
  // protocol opened above is closed before leaving.
  const bool opened = !IsSaldoOpen();
  if (opened && !OpenSaldo()) {
    if (s.Report) print::CloseReportOutput();
    gProtocolSettings = nullptr;
    return;
  }
  const TPennyRoundingRun result = PostSaldoPennyDifferences(run);
  if (opened) CloseSaldo();
  if (s.Report) {
    for (const std::string& line : result.Protocol) print::WriteReportLine(line);
    print::WriteReportLine("");
    print::CloseReportOutput();
  }
  // Cleared only after the output is closed, since writing the lines may still call the page
  // header.
  gProtocolSettings = nullptr;
  if (s.Report) print::ViewReport(protocol);
  ReportHook(BoxedLineHook("Zaúčtování haléřových rozdílů"_kam) + std::string("Vyrovnáno skupin : "_kam) +
             std::to_string(result.SettledGroups));
}

}  // namespace orb::receivables
