/*
 * Shows the dialogs and menus for production from costings and for the order lists, and hands the
 * confirmed values to the code that does the work. The dialog commands run in a fixed order of
 * preparing a request, editing it on screen, accepting it and then running it. The menus remember
 * their last choice in function-local statics, so it lasts for the run of the program. The
 * protocol menu is a loop that turns a period into a file mask and comes back after each viewing.
 */
#include "stock/screens/production_screens.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ledger/screens/result_statement_settings.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "print/screens/form_files.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "stock/core/realisation_import.h"
#include "stock/screens/stock_document_number_dialog.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::trade {

namespace {

std::string Trimmed(std::string_view t) { return common::TrimText(t); }

bool DimensionInUse() {
  // One flag that is set is enough; the production dialog then gains a check box and a posting
  // button.
  const shell::TInstallationRecord& i = shell::InstallationRecord();
  return i.PovinyStred || i.PovinyVykon || i.PovinyZakaz || i.PovinyStroj || i.PovinyPozem || i.PovinyOJ2;
}

// A kind field: the kind must be of the type (1 receipt, 2 issue) and no
// transfer kind; the warning says otherwise.
void KindField(ui::TEntryScreen& s, int row, int column, uint8_t type, std::string_view title, std::string& kind) {
  // The check runs later, during editing, so it captures its own copy of the title, while kind
  // stays a reference to the caller's value.
  const std::string t(title);
  ui::AddStringField(
      s, "Pohyb [  ]", row, column, "99", row, column + 7, 2, 0,
      [&kind, type, t](ui::TEntryField&, uint8_t&, std::string&) {
        // The lambda returns true whatever the check finds, so a wrong kind brings a warning but
        // does not hold the user in the field. The number is right-aligned to two characters
        // first.
        codelists::CheckMovementKindType(common::RightAlignNumberOrZero(Trimmed(kind), 2), type, t);
        return true;
      },
      kind);
}

void NumberField(ui::TEntryScreen& s, int row, int column, std::string& number) {
  // Unlike the movement kind, the result of the number check decides here whether the value is
  // accepted.
  ui::AddStringField(
      s, "Doklad [      ]", row, column, "999999", row, column + 8, 6, 0,
      [&number](ui::TEntryField&, uint8_t&, std::string&) { return CheckStockDocumentNumber(number); }, number);
}

// The last choices of the menus, offered again in the run.
uint8_t& LastProtocolChoice() {
  // The menu first opens on choice 2, the whole day.
  static uint8_t c = 2;
  return c;
}
bool& HeadingsOnly() {
  static bool b = false;
  return b;
}
uint8_t& LastCorrectionChoice() {
  static uint8_t c = 1;
  return c;
}

}  // namespace

bool FillRequirementsScreen(TFillingRequest& r) {
  // A zero date counts as not set, and either end of the range is filled on its own.
  if (r.DateFrom == 0) r.DateFrom = common::WorkingDate();
  if (r.DateTo == 0) r.DateTo = common::WorkingDate();
  // The radio buttons edit a bool, so the byte of the request is copied out here and back after
  // the dialog.
  bool notes = r.FromDeliveryNotes != 0;
  std::string mask = r.StoresMask;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int c = 3, rr = 2;
    // Both buttons edit the same flag, one standing for true and the other for false. The column
    // is set again between them so that they stand below each other.
    ui::AddRadioTrue(s, "Z dodacích listů"_kam, c, rr, notes);
    c = 3;
    ui::AddRadioFalse(s, "Z přijatých objednávek"_kam, c, rr, notes);
    ui::AddDateField(s, "Datum dodávky  :"_kam, 5, 3, "dd.mm.rrrr", 5, 20, 0, 0, 0x7FFFFFFF, r.DateFrom);
    ui::AddDateField(s, "až"_kam, 5, 32, "dd.mm.rrrr", 5, 35, 0, 0, 0x7FFFFFFF, r.DateTo);
    ui::AddStringField(s, "Sklady :", 7, 3, std::string(30, 'X'), 7, 12, 30, 0, nullptr, mask);
    column = 3;
    row = 9;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool ok = ui::RunDialog(nullptr, setup, bar, 48, 13, "Naplnění požadavků na výrobu"_kam);
  r.FromDeliveryNotes = notes ? 1 : 0;
  // A blank store mask is replaced by the full range instead of being passed on as empty. This
  // also runs when the dialog was not confirmed; the caller goes by the returned flag.
  r.StoresMask = Trimmed(mask).empty() ? std::string("0..99999") : mask;
  return ok;
}

bool ProductionScreen(TProductionRun& run) {
  const bool dimensions = DimensionInUse();
  for (;;) {
    // Only the test choice is edited in a local; the other fields are bound straight to run and
    // keep what was typed even when the dialog is left.
    bool test = run.TestOnly;
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      int c = 3, r = 2;
      ui::AddCheckBoxField(s, "Produkce výrobků"_kam, c, r, run.Production);
      // Production books receipts (type 1), while the consumption below books issues (type 2).
      KindField(s, 2, 26, 1, "Produkce výrobků"_kam, run.ProductionKind);
      NumberField(s, 2, 38, run.ProductionNumber);
      c = 3, r = 3;
      ui::AddCheckBoxField(s, "Spotřeba surovin"_kam, c, r, run.Consumption);
      KindField(s, 3, 26, 2, "Spotřeba surovin"_kam, run.ConsumptionKind);
      NumberField(s, 3, 38, run.ConsumptionNumber);
      c = 3, r = 5;
      ui::AddRadioTrue(s, "Kontrola na stav zásob - test"_kam, c, r, test);
      c = 3;
      ui::AddRadioFalse(s, "Vytvoření dokladů pohybu zásob"_kam, c, r, test);
      if (dimensions) {
        c = 3, r = 8;
        ui::AddCheckBoxField(s, "Po provedení vynulovat podnikové jednotky"_kam, c, r, run.ClearKeyAfterRun);
      }
      column = 3;
      row = dimensions ? 10 : 8;
      ui::DialogState().DialogButtonHook = [&run](ui::TEntryScreen&, uint8_t command, int&) {
        // Command 4 is the number given to the posting button below, which is added only when a
        // dimension is in use.
        if (command == 4) ledger::EditPostingKey("_Zauctovani_", "VYROBA", true, run.PostingKey, true);
      };
    };
    ui::TButtonBar bar;
    int count = 0;
    ui::ClearButtonBar(bar, count);
    ui::AddButton(bar, count, "Start", 1);
    ui::AddButton(bar, count, "Nastavení"_kam, 2);
    if (dimensions) ui::AddButton(bar, count, "Zaúčtování"_kam, 4);
    ui::AddButton(bar, count, "Zpět"_kam, 3);
    const bool ok = ui::RunDialog(nullptr, setup, bar, 56, dimensions ? 12 : 10, "Kalkulace : produkce, spotřeba"_kam);
    if (!ok) return false;
    // Stored before the check that follows, because a repeat of the loop reads it back into test.
    run.TestOnly = test;
    // With neither box ticked there is nothing to run, so the dialog opens again with the entered
    // values kept.
    if (!run.Production && !run.Consumption) {
      WarningHook(BoxedLineHook("[ ] Produkce - [ ] Spotřeba "_kam) +
                  std::string("Musí být vybrána alespoň jedna z možností."_kam));
      continue;
    }
    return true;
  }
}

std::string RealisationProtocolMask(int choice, int32_t date, int hour, uint8_t orderKind) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d", int(d) % 100, hour % 100);
  const std::string full = std::string(1, common::DigitChar(y - 1990)) + common::DigitChar(m) + buf;  // 6 characters
  static const size_t kept[] = {0, 6, 4, 2, 1, 0};
  // The choice indexes the table of kept characters; one outside 1 .. 5 keeps none, like "all
  // protocols", and never reads past the table.
  const size_t n = choice >= 1 && choice <= 5 ? kept[choice] : 0;
  // Question marks fill the name up to eight characters. Received orders end in .LPO, the others
  // in .LVO.
  return shell::GetOrdersFolder() + full.substr(0, n) + std::string(8 - n, '?') + ".L" + (orderKind == 0 ? "P" : "V") +
         "O";
}

void SelectRealisationProtocols(uint8_t orderKind) {
  int32_t date = common::WorkingDate();
  // The hour comes from the clock, whereas the date is the program's working date.
  int hour = platform::Clock().Now().hour;
  // The labels are rebuilt in each round, so a changed date, hour or display mode shows at once.
  // Leaving the menu without a choice is the way out.
  for (;;) {
    char h[8];
    std::snprintf(h, sizeof h, "%02d", hour);
    const std::string day = common::DateToText("dd-mm-rrrr", date);
    const std::vector<std::string> items = {
        "1. Hodina : " + day + ", " + h + "hod.",
        "2. Den    : " + day,
        std::string("3. Měsíc  : "_kam) + common::DateToText("mm-rrrr", date),
        "4. Rok    : " + common::DateToText("rrrr", date),
        std::string("5. Všechny protokoly"_kam),
        "6. Seznam : [" + (HeadingsOnly() ? std::string("pouze nadpisy") : std::string("s náhledem obsahu"_kam)) + "]",
        std::string("7. Výběr  : ["_kam) + day + "-" + h + "hod.]"};
    const int left = std::max(1, (platform::ScreenColumns() - 44) / 2 + 1);
    const int top = std::max(1, (platform::ScreenRows() - 11) / 2 + 1);
    const int chosen =
        codelists::ChooseFromMenu(left, top, std::string(" Výběr protokolů za "_kam), items, LastProtocolChoice());
    if (chosen <= 0) return;
    LastProtocolChoice() = uint8_t(chosen);
    if (chosen == 6) {
      // Choice 6 only flips the display mode and returns to the menu.
      HeadingsOnly() = !HeadingsOnly();
      continue;
    }
    if (chosen == 7) {
      // The dialog edits copies, so going back leaves the date and hour as they were.
      int32_t d = date;
      std::string hh = h;
      auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
        ui::AddDateField(s, "Datum : ", 2, 3, "dd.mm.rrrr", 2, 12, 0, 0, 0x7FFFFFFF, d);
        ui::AddStringField(s, "Hodina : ", 3, 3, "99", 3, 12, 2, 0, nullptr, hh);
        column = 3;
        row = 5;
      };
      ui::TButtonBar bar;
      ui::ButtonsOkBack(bar);
      if (ui::RunDialog(nullptr, setup, bar, 30, 8, std::string(" Výběr "_kam))) {
        date = d;
        // An hour above the range is pulled in, so 25 becomes 23.
        hour = std::clamp(int(common::TextToReal(Trimmed(hh))), 0, 23);
      }
      continue;
    }
    const std::string mask = RealisationProtocolMask(chosen, date, hour, orderKind);
    // Headings only: the file list with the protocols' first lines, which
    // shows the chosen one itself; else the file manager with its preview.
    if (HeadingsOnly()) {
      shell::RunCommandStep(0, "ShowFileList", mask + "|" + std::string("Přehled realizace objednávek"_kam) + "|8", "",
                            18);
      continue;
    }
    std::string name;
    // An empty name means that no protocol was picked, and the menu comes back.
    if (print::ManageFormFiles(mask, "Realizace objednávek"_kam, name, false) && !name.empty())
      recfile::ViewReportHook(name);
  }
}

void OrderCorrectionMenu(recfile::TRecordFile* orders, const std::function<void()>& deleteCurrent) {
  const std::vector<std::string> items = {
      std::string("1. Zrušit objednávku"_kam), std::string("2. Vynulovat množství: <dodáno>"_kam),
      std::string("3. Vynulovat množství: <zbývá dodat>"_kam), std::string("X. ESC - návrat ..."_kam)};
  const int left = std::max(1, (platform::ScreenColumns() - 42) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - 8) / 2 + 1);
  const std::vector<std::string> hints = {
      std::string("Objednávka bude odstraněna z disku"_kam),
      std::string("Ve všech řádcích objednávky bude provedeno vynulování položky dodané množství"_kam),
      std::string("Ve všech řádcích objednávky bude provedeno vynulování položky zbývá dodat"_kam)};
  const int chosen =
      codelists::ChooseFromMenu(left, top, std::string("Objednávky"_kam), items, LastCorrectionChoice(), hints);
  // The fourth item is the visible way out and is treated like leaving the menu; neither is
  // remembered as the last choice.
  if (chosen <= 0 || chosen == 4) return;
  LastCorrectionChoice() = uint8_t(chosen);
  if (chosen == 1) {
    // Deleting goes through the callback and concerns the current order, while the zeroing below
    // walks the selection.
    deleteCurrent();
    return;
  }
  const std::string what = chosen == 2 ? std::string("dodáno"_kam) : std::string("zbývá dodat"_kam);
  const std::string title = std::string("Vynulovat množství: <"_kam) + what + ">";
  if (!QuestionHook(BoxedLineHook(title) + std::string("Program ve všech řádcích objednávky vynuluje hodnotu <"_kam) +
                    "\x02" + what + "\x02>. ~\x01" + std::string("Chcete pokračovat?"_kam) + "\x01"))
    return;
  // The walk reads the selected orders into this buffer, and the chosen routine zeroes either the
  // delivered or the remaining quantities.
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", orders, HeaderBytes(buffer),
                                 chosen == 2 ? ZeroDeliveredQuantities : CloseRemainingQuantities);
  // A status left over from the walk is cleared before the flush, so later file work does not meet
  // it.
  recfile::ResetEngineStatus();
  recfile::FlushRecordFile(orders);
}

// The result of the screen goes to FinishFillingRequest in both cases, so the request is also
// finished when the user declined.
bool FillRequirementsDialog() { return FinishFillingRequest(FillRequirementsScreen(PrepareFillingRequest())); }

bool FillProductionRequirementsCommand(recfile::TRecordFile* costings) {
  // Without a costing list the dialog is not even opened.
  if (costings == nullptr || !FillRequirementsDialog()) return false;
  return FillProductionRequirements(costings);
}

bool ProductionDialog(TProductionRun& run) {
  PrepareProductionDialog(run);
  if (!ProductionScreen(run)) return false;
  // Reached only after Start, so a dialog that was left does not accept its values.
  AcceptProductionDialog(run);
  return true;
}

void ProductionCommand(recfile::TRecordFile* costings) {
  TProductionRun run;
  if (!ProductionDialog(run)) return;
  RunProductionWithPostingRules(costings, run);
}

}  // namespace orb::trade
