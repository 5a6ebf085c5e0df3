/*
 * Shows the closing settings as a menu, edits their values on the menu rows and stores them in the
 * installation record. Each value is described by a TClosingValue that binds a command number to a
 * field, its picture and its check, so the menu code handles all of them alike. An edit runs from
 * the menu's chosenInPlace through EditValue to ApplyClosingValue, which converts the text, checks
 * an account and saves. The remaining items end the menu's run, do their work and bring the menu
 * up again. Changing a value needs full access to the overview command.
 */
#include "closing/screens/closing_settings.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/currencies.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/core/synthetic_accounts.h"
#include "ledger/core/link_files.h"
#include "ledger/screens/report_conditions_dialogs.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "platform/console.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "shell/main/main_loop.h"
#include "shell/users/access_rights.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "common/group_totals.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"

namespace orb::closing {
namespace {

// The menu's items.
constexpr uint32_t kRateList = 1, kExchange = 2, kYearEnd = 3, kSaldo = 4;
constexpr uint32_t kSaldoDifferences = 41, kSaldoCorrections = 42, kSaldoZeroing = 43, kSaldoChecks = 44;
// The command whose right decides whether settings may be changed here.
constexpr uint16_t kOverviewCommand = 314;

void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

// The getter and setter keep a reference to the field, so the field must outlive the returned
// value; here the fields belong to the installation record. The size N of the field becomes the
// width used for typing and aligning. Set changes only the field in memory, and ApplyClosingValue
// does the saving.
template <size_t N>
TClosingValue Value(uint32_t command, std::string caption, TClosingValueKind kind, std::string picture, TStr<N>& field,
                    ui::TFieldValidateProc validate = nullptr) {
  return TClosingValue{command,
                       std::move(caption),
                       kind,
                       std::move(picture),
                       int(N),
                       [&field] { return field.str(); },
                       [&field](const std::string& v) { field = v; },
                       std::move(validate)};
}

TClosingValue Account(uint32_t command, std::string caption, TStr<6>& field) {
  return Value(command, std::move(caption), cvAccount, "XXXXXX", field, codelists::ValidateAccountCode);
}
TClosingValue Document(uint32_t command, std::string caption, TStr<6>& field) {
  return Value(command, std::move(caption), cvDocument, "999999", field);
}

std::string DimensionCaption(int level) { return codelists::CapitalizeFirst(codelists::GetDimensionCaption(level)); }

// Any right below full access counts as a refusal.
bool MayChangeSettings() { return shell::GetAccessRight(kOverviewCommand) == shell::atFullAccess; }

// The files a check needs while it runs: the chart with the synthetic
// accounts for an account, the shared code lists for a dimension.
struct TCheckFiles {
  TClosingValueKind kind;
  explicit TCheckFiles(TClosingValueKind k) : kind(k) {
    if (kind == cvAccount) {
      codelists::OpenChartOfAccounts();
      codelists::OpenSyntheticAccounts();
    } else if (kind == cvDimension) {
      common::OpenSharedCodeLists();
    }
  }
  // Closes exactly what the constructor opened, in reverse order; a document number needs no
  // files. Because this happens at the end of the scope, an early return also releases them.
  ~TCheckFiles() {
    if (kind == cvAccount) {
      codelists::CloseSyntheticAccounts();
      codelists::CloseChartOfAccounts();
    } else if (kind == cvDimension) {
      common::CloseSharedCodeLists();
    }
  }
};

// The column of an item's value on its menu row: the caption padded to 30,
// then " [".
int ValueOffset(std::string_view text) { return int(std::max<size_t>(text.size(), 30)) + 2; }

// The value typed over its place on the menu row and stored when it passes
// its check.
void EditValue(const TClosingValue& v, int column, int row) {
  // Checked before the field opens, so that the user gets the message instead of typing in vain;
  // ApplyClosingValue checks again for its other callers.
  if (!MayChangeSettings()) {
    shell::ReportAccessDenied();
    return;
  }
  std::string typed = v.Get();
  bool cancelled = true;
  {
    // The inner block closes the check files before ApplyClosingValue opens the chart for its own
    // lookup.
    TCheckFiles files(v.Kind);
    ui::EditSingleField("", row, column, v.Width, v.Picture, 0, cancelled, typed, v.Validate);
  }
  if (!cancelled) ApplyClosingValue(v, typed);
}

std::string RateListItemText() {
  common::TDayNumber mark = 0;
  codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
  // With no date found the item gets ten blanks, the length of "dd.mm.rrrr", so its width stays
  // the same.
  const bool found = codelists::ReadRateListMarkRecord(mark);
  codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  return std::string("1. Kurzový lístek pro rozvahový den : "_kam) +
         (found ? common::DateToText("dd.mm.rrrr", mark) : std::string(10, ' '));
}

void BrowseBalanceDayRates() {
  // The currencies stay open for as long as the rates are browsed and are closed last.
  codelists::OpenCurrencies();
  codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
  codelists::BrowseExchangeRates(codelists::ExchangeRates().Files[codelists::kBalanceDayRateList], false);
  codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  codelists::CloseCurrencies();
}

std::string ItemWithValue(const std::vector<TClosingValue>& values, uint32_t command, std::string_view text) {
  for (const TClosingValue& v : values)
    if (v.Command == command) {
      std::string t(text);
      // The padding must match ValueOffset, because the edit field is placed by it. A caption of
      // 20 characters is filled to 30 and its value starts at offset 32; one of 35 is not cut, and
      // its value starts at 37.
      t.resize(size_t(ValueOffset(text) - 2), ' ');
      return t + " [" + v.Get() + "]";
    }
  // A command without a value in the list keeps its plain caption.
  return std::string(text);
}

}  // namespace

std::vector<TClosingValue> ExchangeSettingValues() {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  std::vector<TClosingValue> v = {
      Document(21, std::string("Doklad kurzových rozdílů"_kam), r.ClosingAccount928),
      Account(22, std::string("Účet kurzového zisku"_kam), r.ClosingAccount935),
      Account(23, std::string("Účet kurzové ztráty"_kam), r.ClosingAccount942),
      Account(24, std::string("Účet kurzových převodů"_kam), r.ClosingAccount949),
  };
  // The dimensions in use: the switch, the caption's level, the field.
  if (common::DimensionSwitchHook(0))
    v.push_back(Value(25, DimensionCaption(3), cvDimension, "99999", r.KurzStred, codelists::ValidateCostCentreCode));
  if (common::DimensionSwitchHook(1))
    v.push_back(
        Value(26, DimensionCaption(4), cvDimension, "9999", r.KurzVykon, codelists::ValidateLinkedPerformanceCode));
  // Each dimension keeps its command number whichever others are on. With only switches 0 and 2
  // on, the list holds commands 21 to 25 and 27, which the menu numbers 1 to 6. New commands must
  // stay within 21 to 30, or the menu will not show their values.
  if (common::DimensionSwitchHook(2))
    v.push_back(Value(27, DimensionCaption(5), cvDimension, "9999", r.KurzZakazka, codelists::ValidateOrderCode));
  if (common::DimensionSwitchHook(3))
    v.push_back(Value(28, DimensionCaption(6), cvDimension, "9999", r.KurzStroj, codelists::ValidateMachineCode));
  if (common::DimensionSwitchHook(4))
    v.push_back(Value(29, DimensionCaption(7), cvDimension, "99999", r.KurzPozemStaj, codelists::ValidatePlotCode));
  if (common::DimensionSwitchHook(5))
    v.push_back(Value(30, DimensionCaption(8), cvDimension, "999999", r.KurzOJ2, codelists::ValidateOj2Code));
  return v;
}

// These captions carry their own item numbers, so the dialog adds none, unlike for the exchange
// values. The commands must stay within 31 to 36, the range for which the dialog looks up values
// in this list.
std::vector<TClosingValue> YearEndSettingValues() {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  return {
      Account(31, std::string("1. Počáteční účet rozvažný "_kam), r.InsPocatUcRozvazny),
      Account(32, std::string("2. Konečný účet rozvažný "_kam), r.InsKonecUcRozvazny),
      Account(33, std::string("3. Účet zisků a ztrát "_kam), r.InsUcetZiskuAZtrat),
      Account(34, std::string("4. Hospodářský výsledek "_kam), r.InsUcHospodaVysled),
      Document(35, std::string("5. Doklad pro 13. měsíc"_kam), r.InsDokladPro13Mesc),
      Document(36, std::string("6. Doklad pro 14. měsíc "_kam), r.InsDokladPro14Mesc),
  };
}

std::string StoredClosingValue(TClosingValueKind kind, std::string_view typed, int width) {
  if (kind == cvAccount) {
    const size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
    // "  311 " has a = 2 and b = 4 and is stored as "311"; a text of blanks only becomes empty.
    return a == std::string_view::npos ? std::string() : std::string(typed.substr(a, b - a + 1));
  }
  return common::RightAlignNumber(typed, width);
}

bool ApplyClosingValue(const TClosingValue& v, std::string_view typed) {
  if (!MayChangeSettings()) return false;
  const std::string stored = StoredClosingValue(v.Kind, typed, v.Width);
  // An empty account skips the lookup, so an account setting can be cleared.
  if (v.Kind == cvAccount && !stored.empty()) {
    TCheckFiles files(v.Kind);
    codelists::TAccountRecord r{};
    // The record doubles as the search key: only its account is filled in before the read by the
    // main key.
    r.SuAu = stored;
    if (!recfile::ReadRecordByMainKey(codelists::Chart().File, reinterpret_cast<uint8_t*>(&r))) {
      // The failed read leaves its status in the record engine; it is cleared here so that a later
      // operation does not find it.
      recfile::ResetEngineStatus();
      return false;
    }
  }
  v.Set(stored);
  // Each accepted value is saved at once, so leaving the menu needs no saving step.
  shell::SaveInstallationFilesHook();
  return true;
}

TClosingSettingsHooks::TClosingSettingsHooks()
    : EditBalanceDayDifferences([] { LogNotDone("Kurzové rozdíly pro rozvahové dny"_kam); },
                                TStandIn{"ClosingSettingsHooks.EditBalanceDayDifferences", "receivables"}),
      ResetSaldoCorrections([] { ZeroNonAccountingCorrections(); },
                            TStandIn{"ClosingSettingsHooks.ResetSaldoCorrections", "receivables"}) {}

TClosingSettingsHooks ClosingSettingsHooks;
// Assigning a newly constructed object drops every replacement installed so far and brings both
// defaults back.
void ResetClosingSettingsHooks() { ClosingSettingsHooks = TClosingSettingsHooks(); }

void EditMonthlyChecksDialog() { ledger::EditMonthlyCheckSettings(); }

bool ZeroNonAccountingCorrections() {
  // Declining the question returns false before anything is deleted.
  if (!WarningQuestionHook("Chcete opravdu provést nulování neúčetních oprav saldokonta?"_kam)) return false;
  return ledger::DeleteSecondLinkFile();
}

void ClosingSettingsDialog(int row) {
  // Both lists are built once, before the loop. They stay valid across edits because Get reads the
  // field anew each time, but a dimension switched on meanwhile appears only when the dialog is
  // opened again.
  const std::vector<TClosingValue> exchange = ExchangeSettingValues();
  const std::vector<TClosingValue> yearEnd = YearEndSettingValues();
  uint32_t last = 0;  // the menu opens again on the item chosen last
  for (;;) {
    ui::TMenu m;
    // The top row is held at least 8 rows above the screen's last: on 25 rows a request for row 20
    // becomes 17.
    ui::InitMenu(m, 12, std::min(row, platform::ScreenRows() - 8), false, true);
    m.root.title = std::string(" Nastavení "_kam);
    m.root.helpRow = platform::ScreenRows() - 1;
    ui::TMenuColors c = ui::ColorSets().MenuColors;
    // A colour set of zeros only counts as not filled in and is replaced by set 2.
    if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
    m.colors = c;
    // The callbacks refer to the two lists and to m itself, so they are good only within this pass
    // of the loop, in which RunMenu also runs.
    m.itemValue = [&](uint32_t command, std::string_view text) {
      if (command >= 21 && command <= 30) return ItemWithValue(exchange, command, text);
      if (command >= 31 && command <= 36) return ItemWithValue(yearEnd, command, text);
      return std::string(text);
    };
    // Enter or the space bar on a value edits it on its row; the menu stays.
    m.chosenInPlace = [&](uint32_t command, int column, int itemRow) {
      for (const std::vector<TClosingValue>* list : {&exchange, &yearEnd})
        for (const TClosingValue& v : *list)
          if (v.Command == command) {
            // The column is worked out from the item's text as shown, including a number such as
            // "1. " that v.Caption lacks for the exchange values. Using the caption instead would
            // misplace the field as soon as the text exceeds 30 characters.
            const ui::TMenuItem* it = ui::FindMenuItem(m, command);
            EditValue(v, column + ValueOffset(it ? it->text : std::string_view()), itemRow);
            return true;
          }
      // False leaves the command to the normal choice, so that RunMenu returns it to the switch
      // below.
      return false;
    };
    const int top = m.root.top;
    // The text is read from the rate list on every pass, so a date changed while browsing shows
    // when the menu returns.
    ui::AddMenuItem(m, RateListItemText(), 1, 1, kRateList);
    ui::AddMenuItem(m, std::string("2. Přepočet cizích měn"_kam), 2, 1, kExchange);
    ui::OpenSubMenu(m, 16, top + 3, 0, std::string(" Přepočet cizích měn "_kam));
    int n = 1;
    for (const TClosingValue& v : exchange) {
      ui::AddMenuItem(m, std::string(1, common::DigitChar(n)) + ". " + v.Caption, n, 1, v.Command);
      ++n;
    }
    ui::CloseSubMenu(m);
    ui::AddMenuItem(m, std::string("3. Roční uzávěrka"_kam), 3, 1, kYearEnd);
    ui::OpenSubMenu(m, 16, top + 4, 0, std::string(" Roční uzávěrka "_kam));
    n = 1;
    for (const TClosingValue& v : yearEnd) ui::AddMenuItem(m, v.Caption, n++, 1, v.Command);
    ui::CloseSubMenu(m);
    ui::AddMenuItem(m, std::string("4. Saldokonto"_kam), 4, 1, kSaldo);
    ui::OpenSubMenu(m, 16, top + 5, 0, std::string(" Saldokonto "_kam));
    ui::AddMenuItem(m, std::string("1. Kurzové rozdíly pro rozvahové dny"_kam), 1, 1, kSaldoDifferences);
    ui::AddMenuItem(m, std::string("2. Neúčetní opravy"_kam), 2, 1, kSaldoCorrections);
    ui::AddMenuItem(m, std::string("3. Nulování neúčetních oprav"_kam), 3, 1, kSaldoZeroing);
    ui::AddMenuItem(m, std::string("4. Nastavení"_kam), 4, 1, kSaldoChecks);
    ui::CloseSubMenu(m);
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    // On the first pass nothing has been chosen yet, and the menu keeps its own starting position.
    if (last != 0) ui::SetMenuPosition(m, last);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    // Quitting is the only way out of the loop; after any other choice the menu is built again.
    if (exitCommand == ui::mkQuit) return;
    last = chosen;
    switch (chosen) {
      case kRateList: BrowseBalanceDayRates(); break;
      case kSaldoDifferences: ClosingSettingsHooks.EditBalanceDayDifferences(); break;
      case kSaldoCorrections: ApplySaldoCorrectionsFileHook(); break;
      case kSaldoZeroing:
        // The right is checked here because the hook's replacement is not expected to do so.
        if (MayChangeSettings()) ClosingSettingsHooks.ResetSaldoCorrections();
        else shell::ReportAccessDenied();
        break;
      case kSaldoChecks: EditMonthlyChecksDialog(); break;
      default: break;
    }
  }
}

}  // namespace orb::closing
