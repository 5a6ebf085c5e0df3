/*
 * Runs the dialogs that set the conditions of the ledger, journal, account card and saldokonto
 * reports and the monthly checks. The values live in the shared installation record; the dialogs
 * mostly edit local copies and store them on confirmation. Ledger, journal and cards share
 * RunReportDialog, whose button hook opens a check-box dialog through RunOptionDialog, while the
 * saldokonto has its own chain of three nested dialogs. NormalizeReportConditions brings the
 * record into a valid form before and after editing. The monthly checks also write to the global
 * register.
 */
#include "ledger/screens/report_conditions_dialogs.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/global_register.h"
#include "codelists/core/normalisers.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/shell_values.h"
#include "records/shell/folders.h"
#include "common/number_text.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger {

namespace {

// Command codes of the buttons, compared in the button hooks. kPrint is also the code of the save
// button in EditMonthlyCheckSettings, so it does not always mean printing.
constexpr uint8_t kPrint = 1, kBack = 3, kHelp = 4, kMore = 5, kExport = 12;

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The foreign document language whose chart the report dialogs offer; a
// dialog may suspend it (0 while suspended).
bool gLanguageSuspended = false;
int ForeignDocumentLanguage() { return gLanguageSuspended ? 0 : common::DocumentLanguageHook(); }

// Puts back the former value and not simply false, so a guard used inside the scope of another
// does not end the outer suspension early.
struct TSuspendDocumentLanguage {
  bool saved = gLanguageSuspended;
  TSuspendDocumentLanguage() { gLanguageSuspended = true; }
  ~TSuspendDocumentLanguage() { gLanguageSuspended = saved; }
};

// The rows a dialog grows by when it offers the foreign chart.
int ForeignChartRows() { return ForeignDocumentLanguage() != 0 ? 3 : 0; }

// The check box that switches the reports to the chart of accounts of the
// foreign document language.
void AddForeignChartCheckBox(ui::TEntryScreen& s, int& column, int& row) {
  const std::string prompt =
      std::string("Účtová osnova : "_kam) + std::string(common::DocumentLanguageName(ForeignDocumentLanguage()));
  // The box works on the live naming switch and not on a copy, which is why the dialogs that offer
  // it hold a TKeepNamingOnCancel.
  ui::AddCheckBoxField(s, prompt, column, row, shell::Naming().ForeignLanguageMode);
}

// The naming switch as it was before a dialog; a cancelled dialog puts it
// back, so the switch set in it does not outlast the report it was for.
struct TKeepNamingOnCancel {
  bool saved = shell::Naming().ForeignLanguageMode;
  // Starts as false, so leaving the scope without setting it restores the switch.
  bool accepted = false;
  ~TKeepNamingOnCancel() {
    if (!accepted) shell::Naming().ForeignLanguageMode = saved;
  }
};

// The dialog-start setting at 0 for one dialog, restored afterwards.
struct TStartAtFirstField {
  // The initializer reads the setting before the constructor body puts it to 0.
  int16_t saved = ui::DialogState().DialogStartField;
  TStartAtFirstField() { ui::DialogState().DialogStartField = 0; }
  ~TStartAtFirstField() { ui::DialogState().DialogStartField = saved; }
};

// One option of an option dialog: its caption and the installation byte.
struct TOption {
  std::string_view caption;
  // Points at the stored byte itself, which must stay in place until the dialog has ended and the
  // result is written through it.
  uint8_t* value;
};

// Runs an option dialog of check boxes over installation bytes; the bytes
// change only when it is confirmed with "OK". protectAfterFirst: while the
// first option is on, the others are protected.
void RunOptionDialog(std::string_view title, int width, int height, const std::vector<TOption>& options,
                     bool protectAfterFirst) {
  // A plain array of bool, because the check boxes need a reference to a real bool and
  // std::vector<bool> has none to give. It belongs to this function and so outlives the dialog
  // that works on it.
  std::unique_ptr<bool[]> values(new bool[options.size()]);
  for (size_t i = 0; i < options.size(); ++i) values[i] = *options[i].value != 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    for (size_t i = 0; i < options.size(); ++i) ui::AddCheckBoxField(s, options[i].caption, column, row, values[i]);
    if (!protectAfterFirst) return;
    // Takes the array pointer and the count by value, since postEdit still runs after setup has
    // returned. Field numbers start at 1, so with ten options the range 2 to 10 is protected while
    // the first is on. Protection does not change the values of those options.
    auto protect = [v = values.get(), n = int(options.size())](ui::TEntryScreen& sc) {
      ui::ProtectFieldRange(sc, 2, n, v[0]);
      ui::ComputeNavigation(sc);
    };
    // Applied once at the start as well, otherwise the protection would not match the stored first
    // option until the first edit.
    protect(s);
    s.postEdit = [protect](ui::TEntryScreen& sc) {
      protect(sc);
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  TStartAtFirstField start;
  if (!ui::RunDialog(nullptr, setup, bar, width, height, title)) return;
  // Any nonzero byte was read as on, and here it is stored back as 1.
  for (size_t i = 0; i < options.size(); ++i) *options[i].value = values[i] ? 1 : 0;
  // Some options depend on others, so the combination just stored is brought into line at once.
  NormalizeReportConditions();
}

// The common frame of the report dialogs: the account field and the button
// bar "Tisk" ("Export"), "Další podmínky", "Pomoc", "Zpět".
TReportDialogResult RunReportDialog(std::string_view title, TStr<60>& accounts, bool withExport,
                                    const std::function<void()>& moreConditions) {
  // Must come before the account text is copied, so that an empty stored set appears in the field
  // as "0..9".
  NormalizeReportConditions();
  std::string text = accounts.str();
  TReportDialogResult result = rdCancelled;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    row = 2;
    AddAccountSetField(s, text, column, row);
    ui::DialogState().DialogButtonHook = [&](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command == kHelp) {
        ShowAccountSetExamples();
      } else if (command == kMore) {
        // The typed accounts go into the record before the nested dialog opens, because that
        // dialog works on the record and normalises it. The cut at 60 characters matches the size
        // of the record field.
        accounts = std::string_view(text).substr(0, 60);
        moreConditions();
      } else if (command == kExport) {
        // The return skips the reset of the last command below, so this command stands and can end
        // the dialog, while help and further conditions return to it.
        result = rdExport;
        ui::LastEntryCommand() = 63;
        return;
      }
      ui::LastEntryCommand() = 0;  // the nested dialog's end does not end this one
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintMoreConditions(bar, withExport);
  // Both guards last to the end of the function, so they cover the whole run of the dialog,
  // including the dialogs opened from its hook.
  TStartAtFirstField start;
  TKeepNamingOnCancel naming;
  // Six rows, or 6 + 3 = 9 when the foreign chart box is offered. The same language test decides
  // on the box in AddAccountSetField, so the height and the contents agree.
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 70, 6 + ForeignChartRows(), title);
  naming.accepted = accepted;
  if (accepted) {
    accounts = std::string_view(text).substr(0, 60);
    // The hook has already marked an export; any other acceptance counts as printing. If the
    // dialog was not accepted, an earlier export mark is dropped below.
    if (result != rdExport) result = rdPrint;
  } else {
    result = rdCancelled;
  }
  NormalizeReportConditions();
  return result;
}

void DefaultAccounts(TStr<60>& s) {
  // Text made up of blanks counts as empty, and other text is left as it is.
  if (common::TrimText(s.view()).empty()) s = "0..9";
}

}  // namespace

// Checks a trimmed copy and leaves the text of the field alone. Acceptance sets code 10 and clears
// the message, refusal sets code 4 with a message. An empty field is accepted too.
bool ValidateAccountSetField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  std::string text = common::TrimText(field.text);
  int position = 0, length = 0;
  if (!text.empty() &&
      codelists::MatchesSetCondition(text, "0", "999999", 0, position, length, "?", true) == codelists::scOk) {
    code = 10;
    message.clear();
    return true;
  }
  if (text.empty()) {  // stored as "0..9" by the normalisation
    code = 10;
    message.clear();
    return true;
  }
  code = 4;
  message = std::string("Chyba v zadání množiny účtů"_kam);
  return false;
}

// Sets the screen's postEdit, so a caller that needs its own handler must install it after this
// call, as the saldokonto dialog does. When the foreign chart is offered, its box is placed first
// and moves the row on for the account field.
void AddAccountSetField(ui::TEntryScreen& screen, std::string& variable, int& column, int& row) {
  screen.postEdit = [](ui::TEntryScreen& s) {
    NormalizeReportConditions();
    ui::DrawEntryScreen(s);
  };
  if (ForeignDocumentLanguage() != 0) {
    column = 3;
    AddForeignChartCheckBox(screen, column, row);
  }
  ui::AddStringField(screen, "Účty"_kam, row, 3, std::string(60, '1'), row, 9, 60, 0, ValidateAccountSetField,
                     variable);
  // The check box works on the caller's column, so it is set back for whatever follows.
  column = 3;
}

void ShowAccountSetExamples() {
  static const std::string_view kLines[] = {
      "Účty : 0..9      - výpis všech účtů"_kam,
      "Účty : 343,345   - výpis účtových skupin 343 a 345"_kam,
      "Účty : 211006    - výpis jednoho účtu 211006"_kam,
      "Účty : 1..3,611  - výpis účtových tříd 1 až 3 a účtové skupiny 611 "_kam,
      "Účty : 6??9      - výpis účtů, které začínají číslem 6"_kam,
      "                   a na čtvrtém místě mají devítku"_kam,
  };
  auto setup = [](ui::TEntryScreen&, void*, int& column, int& row) {
    const uint8_t attr = ui::ColorSets().DialogColors[0];
    // The count must match kLines. The lines fill rows 2 to 7, so a longer list also needs the row
    // set below and the window height of 12 to grow.
    for (int i = 0; i < 6; ++i) ui::WriteInWindow(2, 2 + i, common::ScreenCodePage(kLines[i]), attr);
    column = 25;
    row = 9;
  };
  ui::TButtonBar bar;
  ui::ButtonsAcknowledge(bar);
  ui::RunDialog(nullptr, setup, bar, 70, 12, " Příklady zadání účtů "_kam);
}

// Runs before, during and after the dialogs, so a record that is already normal must come out
// unchanged.
void NormalizeReportConditions() {
  shell::TInstallationRecord& r = Ins();
  // With the listing of single items off, the sum for a single row is forced on, so the two cannot
  // both be off.
  if (r.InsSumSA_Line == 0) r.ReportSwitches1535[0] = 1;
  // Account names depend on the listing of single accounts and are switched off with it.
  if (r.InsHK_XXXXXX == 0) r.InsHK_Texty = 0;
  DefaultAccounts(r.UctyHlavniKniha);
  DefaultAccounts(r.UctyKartyADenik);
  DefaultAccounts(r.UctySaldo);
  std::string from = r.VyberFakt_Od10.str(), to = r.VyberFakt_Do10.str();
  // Empty limits open the range at both ends: the lower becomes 0 and the upper ten nines. Both
  // are then right-aligned to the 10 places of the record fields.
  if (common::TrimText(from).empty()) from = "     0";
  if (common::TrimText(to).empty()) to = "9999999999";
  r.VyberFakt_Od10 = common::RightAlignNumber(from, 10);
  r.VyberFakt_Do10 = common::RightAlignNumber(to, 10);
  r.InsDoklSumSaldo = common::RightAlignNumber(r.InsDoklSumSaldo.view(), 6);
  const std::string icoFrom = codelists::NormalizeCompanyId(r.InsSA_IcoOd.view());
  // Blankness is tested before normalising, so that an empty upper limit becomes the highest
  // number. The lower limit needs no such test and goes straight through the normalisation.
  std::string icoTo = common::TrimText(r.InsSA_IcoDo.view()).empty()
                          ? std::string("99999999")
                          : codelists::NormalizeCompanyId(r.InsSA_IcoDo.view());
  // A reversed range shrinks to its lower limit: from 50000000 to 20000000 becomes 50000000 to
  // 50000000. The comparison is between texts and agrees with the numeric order when both have the
  // same length.
  if (icoTo < icoFrom) icoTo = icoFrom;
  r.InsSA_IcoOd = icoFrom;
  r.InsSA_IcoDo = icoTo;
}

// The one report dialog here with an export button, so it returns the three-way result where the
// others return a bool. While the first option, the item listing, is on, the other nine are
// protected.
TReportDialogResult EditLedgerReportConditions() {
  shell::TInstallationRecord& r = Ins();
  return RunReportDialog("Hlavní kniha"_kam, r.UctyHlavniKniha, true, [&r] {
    RunOptionDialog("Hlavní kniha"_kam, 60, 15,
                    {{"Položkový výpis účtů - popis účetních případů"_kam, &r.InsTextHK},
                     {"Vypisovat jednotlivé účty"_kam, &r.InsHK_XXXXXX},
                     {"Vypisovat názvy k účtům"_kam, &r.InsHK_Texty},
                     {"Vypisovat názvy k součtům"_kam, &LedgerNamesOfSums()},
                     {"Volný řádek za součtem"_kam, &LedgerFreeLineAfterSum()},
                     {"Součty za první tři místa účtu (syntetické účty)"_kam, &r.InsSumHK_XXX},
                     {"Součty za první dvě místa účtu (účtové skupiny)"_kam, &r.InsSumHK_XX},
                     {"Součty za první místo účtu (účtové třídy)"_kam, &r.InsSumHK_X},
                     {"Hospodářský výsledek celkem"_kam, &r.VysledekHK},
                     {"Posun názvu účtu"_kam, &r.PosunNazvuHK}},
                    true);
  });
}

bool EditJournalReportConditions() {
  shell::TInstallationRecord& r = Ins();
  // Must exist before RunReportDialog is called: the suspension then covers both the window height
  // and the fields, so neither the foreign chart box nor its extra rows appear.
  const TSuspendDocumentLanguage noForeignChart;
  return RunReportDialog("Účetní deník"_kam, r.UctyKartyADenik, false, [&r] {
           RunOptionDialog("Účetní deník"_kam, 35, 6, {{"Součtovat vstupní položky"_kam, &r.InsSouctovatDenik}}, false);
         }) == rdPrint;
}

bool EditAccountCardConditions() {
  shell::TInstallationRecord& r = Ins();
  // The cards and the journal use the same account field of the record, so a set entered for one
  // is offered for the other.
  return RunReportDialog("Karty účtů"_kam, r.UctyKartyADenik, false, [&r] {
           RunOptionDialog("Karty účtů"_kam, ForeignDocumentLanguage() != 0 ? 51 : 48, 11,
                           {{"Výpis cizí měny"_kam, &CardForeignCurrencyLine()},
                            {"Součtovat vstupní položky"_kam, &r.InsSouctovatKarty},
                            {"Kalkulační jednotky OD..DO"_kam, &r.InsPodminkyKarty},
                            {"Součet celkem za výpis"_kam, &r.InsKarty_Total},
                            {"Vypisovat text k účetním případům"_kam, &r.InsTextUK},
                            {"Třídit karty před každým výpisem"_kam, &r.InsTriditKarty}},
                           false);
         }) == rdPrint;
}

namespace {

// Indexed by the choice 0 to 2. The last one, the unsettled items, is the choice that shows the
// difference limit.
const std::string_view kSaldoChoices[] = {"všechny položky"_kam, "vyrovnané položky"_kam, "nevyrovnané položky"_kam};

// The character dialog of the saldokonto: the fill characters of the sum
// lines and the summing of the items.
void EditSaldoCharacters(bool& sumInput) {
  shell::TInstallationRecord& r = Ins();
  char* chars = r.ReportChars;
  struct TCharField {
    std::string_view prompt;
    char* value;
  };
  // The order is that of the screen and not of the array: chars[6] stands before chars[5], and the
  // eighth character comes from a separate record field. Reading and writing both go through the
  // pointers, so each value returns to its own place.
  const TCharField fields[] = {
      {"Součtovaná položka, levý znak ······ "_kam, &chars[0]},
      {"Součtovaná položka, pravý znak ····· "_kam, &chars[1]},
      {"Znak pro součet za účet a fakturu ·· "_kam, &chars[2]},
      {"Znak pro součet za účet ············ "_kam, &chars[3]},
      {"Znak pro součet za syntet· účet ···· "_kam, &chars[4]},
      {"Znak pro součet účtové skupiny ····· "_kam, &chars[6]},
      {"Znak pro součet celkem ············· "_kam, &chars[5]},
      {"Znak pro součet cizí měny ·········· "_kam, &r.Setting1772},
  };
  // Edited as copies, so that leaving the dialog with "Zpět" keeps the characters in the record.
  // The eight here and in the loops must match the number of fields.
  char values[8];
  for (int i = 0; i < 8; ++i) values[i] = *fields[i].value;
  bool sumUnpaired = r.InsOutSumSaldo != 0;
  std::string document = r.InsDoklSumSaldo.str();
  bool sum = sumInput;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    const uint8_t attr = ui::ColorSets().DialogColors[0];
    ui::WriteInWindow(3, 1, common::ScreenCodePage(" Znaky pro vyplnění řádku mezisoučtů "_kam), attr);
    for (int i = 0; i < 8; ++i)
      ui::AddCharField(s, fields[i].prompt, 2 + i, 4, "X", 2 + i, 41, 0, ' ', '\xFF', values[i]);
    ui::WriteInWindow(3, 11, common::ScreenCodePage(" Nastavení způsobu zpracování "_kam), attr);
    // The eight characters fill rows 2 to 9 and the second heading stands in row 11, so the boxes
    // start in row 12.
    column = 4;
    row = 12;
    ui::AddCheckBoxField(s, "Součtovat vstupní položky"_kam, column, row, sum);
    ui::AddCheckBoxField(s, "Součtovat nespárované položky"_kam, column, row, sumUnpaired);
    ui::AddStringField(s, "Číslo dokladu nespár. položek : "_kam, row, 4, "999999", row, 37, 6, 0, nullptr, document);
    row += 2;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  TStartAtFirstField start;
  if (!ui::RunDialog(nullptr, setup, bar, 46, 20, "Saldokonto")) return;
  for (int i = 0; i < 8; ++i) *fields[i].value = values[i];
  r.InsOutSumSaldo = sumUnpaired ? 1 : 0;
  r.InsDoklSumSaldo = document;
  // Handed back to the caller and not stored here, because the record keeps this switch inverted
  // and EditSaldoReportConditions writes it.
  sumInput = sum;
  NormalizeReportConditions();
}

// The option dialog of the saldokonto.
void EditSaldoOptions(uint8_t variant, bool& sumInput) {
  shell::TInstallationRecord& r = Ins();
  // The order matters: the loop that builds the fields puts its empty rows before the indexes 2
  // and 5. New options belong after these, or those indexes must move too.
  std::vector<TOption> options = {{"Rozbor podle cizí měny"_kam, &r.InsSaCM},
                                  {"Vypsat pouze řádky v cizí měně"_kam, &r.Settings2847[1]},
                                  {"Výpis součtu i pro jeden řádek"_kam, &r.ReportSwitches1535[0]},
                                  {"Volný řádek za součtem"_kam, &r.ReportSwitches1535[1]},
                                  {"Nová stránka po součtu za syntetický účet"_kam, &r.SuNovaStranka},
                                  {"Vypisovat jednotlivé položky"_kam, &r.InsSumSA_Line},
                                  {"Součet za účet"_kam, &r.InsSumSA_SuAu},
                                  {"Součet za párovací znak (účet + faktura)"_kam, &r.InsSumSA_SuAuFa}};
  // Variant 1 leaves out the three sums by account prefix, which gives 8 + 1 = 9 options instead
  // of 8 + 3 + 1 = 12. The window is three rows lower in height to match, 16 instead of 19.
  if (variant != 1) {
    options.push_back({"Součty za první tři místa účtu (syntetické účty)"_kam, &r.InsSumSA_XXX});
    options.push_back({"Součty za první dvě místa účtu (účtové skupiny)"_kam, &r.InsSumSA_XX});
    options.push_back({"Součty za první místo účtu (účtové třídy)"_kam, &r.InsSumSA_X});
  }
  options.push_back({"Součet celkem za výpis"_kam, &r.InsSumSA_Total});
  std::unique_ptr<bool[]> values(new bool[options.size()]);
  for (size_t i = 0; i < options.size(); ++i) values[i] = *options[i].value != 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    for (size_t i = 0; i < options.size(); ++i) {
      if (i == 2 || i == 5) ++row;  // the empty rows between the groups
      ui::AddCheckBoxField(s, options[i].caption, column, row, values[i]);
    }
    ui::DialogState().DialogButtonHook = [&sumInput](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command == kHelp) ShowAccountSetExamples();
      // That dialog stores its own values when confirmed, so they stay even if this one is then
      // left with "Zpět".
      if (command == kMore) EditSaldoCharacters(sumInput);
      ui::LastEntryCommand() = 0;
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkMoreConditionsBack(bar);
  TStartAtFirstField start;
  if (!ui::RunDialog(nullptr, setup, bar, 60, variant == 1 ? 16 : 19, "Saldokonto")) return;
  for (size_t i = 0; i < options.size(); ++i) *options[i].value = values[i] ? 1 : 0;
  NormalizeReportConditions();
}

}  // namespace

// Edits local copies of the conditions and stores them on acceptance. Variant 1 adds the range of
// company numbers and marks the record as sorted out by them before the dialog opens, whatever its
// result.
bool EditSaldoReportConditions(uint8_t variant) {
  shell::TInstallationRecord& r = Ins();
  if (variant == 1) r.InsSaldoPodleICO = 1;
  NormalizeReportConditions();
  bool sumInput = r.InsInpSumSaldo == 0;  // stored inverted
  std::string accounts = r.UctySaldo.str();
  // A stored value above 2 falls back to 0, since the choice is used as an index into the three
  // texts.
  uint8_t choice = r.SaldoDruh_Vy <= 2 ? r.SaldoDruh_Vy : 0;
  TReal48 limit = shell::SaldoDifferenceLimitReal(r);
  // The limit goes into a numeric field, so a stored value that is not a finite number is replaced
  // by 0.
  if (!std::isfinite(double(limit))) limit = 0.0;
  // The record holds these right-aligned; they are trimmed for editing and aligned again by the
  // normalisation at the end.
  std::string invoiceFrom = common::TrimText(r.VyberFakt_Od10.view()),
              invoiceTo = common::TrimText(r.VyberFakt_Do10.view());
  std::string icoFrom = r.InsSA_IcoOd.str(), icoTo = r.InsSA_IcoDo.str();
  // Filled in when the field is added, but kept outside setup because the handlers read it by
  // reference after setup has returned.
  int limitField = 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    row = 2;
    {
      // Suspended just while the account field is added, so that the foreign chart box does not
      // land above it. The block has to end before the test further down, which places the box
      // below the other fields.
      const TSuspendDocumentLanguage accountsOnly;
      AddAccountSetField(s, accounts, column, row);
    }
    ++row;
    ui::AddCustomField(
        s, "Vypsat", row, 3, std::string(19, 'X'), row, 10, 0, 1,
        [](void* var, int, int step, std::string& text) {
          uint8_t& c = *static_cast<uint8_t*>(var);
          // Any nonzero step moves forward, whatever its sign: 0, 1, 2 and then (2 + 1) % 3 = 0.
          // Step 0 just builds the text.
          c = uint8_t((c + (step != 0 ? 1 : 0)) % 3);
          text = std::string(kSaldoChoices[c]);
        },
        &choice);
    ui::AddRealField(s, "do rozdílu : "_kam, row, 30, "###,###,###.##", row, 41, 0, 0, 1e11, 2, limit);
    limitField = s.last->number;
    ++row;
    ui::AddStringField(s, " Faktura od : ", row, 2, "9999999999", row, 16, 10, 0, nullptr, invoiceFrom);
    ui::AddStringField(s, " do :", row, 27, "9999999999", row, 33, 10, 0, nullptr, invoiceTo);
    if (variant == 1) {
      ++row;
      ui::AddStringField(s, "      IČ od : "_kam, row, 2, "99999999", row, 18, 8, 0, nullptr, icoFrom);
      ui::AddStringField(s, " do :", row, 30, "99999999", row, 35, 8, 0, nullptr, icoTo);
    }
    if (ForeignDocumentLanguage() != 0) {
      ++row;
      column = 3;
      AddForeignChartCheckBox(s, column, row);
    }
    auto visibility = [&choice, &limitField](ui::TEntryScreen& sc) {
      // The difference limit applies to unsettled items, choice 2, and is hidden otherwise.
      // Navigation is computed afterwards, since it depends on which fields can be reached.
      ui::SetFieldHidden(sc, limitField, choice != 2);
      ui::ComputeNavigation(sc);
    };
    visibility(s);
    // Replaces the handler set by AddAccountSetField, so it must be installed after that call. The
    // record is therefore not normalised after each edit here; the fields hold copies until the
    // end.
    s.postEdit = [visibility](ui::TEntryScreen& sc) {
      visibility(sc);
      ui::DrawEntryScreen(sc);
    };
    ui::DialogState().DialogButtonHook = [variant, &sumInput](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command == kHelp) ShowAccountSetExamples();
      else if (command == kMore) EditSaldoOptions(variant, sumInput);
      ui::LastEntryCommand() = 0;
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintMoreConditions(bar, false);
  TStartAtFirstField start;
  TKeepNamingOnCancel naming;
  const bool accepted =
      ui::RunDialog(nullptr, setup, bar, 70, 10 + (variant == 1 ? 1 : 0) + ForeignChartRows(), "Saldokonto");
  naming.accepted = accepted;
  // Written after a cancel as well: sumInput changes when the character dialog is confirmed, and
  // the other values of that dialog are in the record by then. A stored 0 reads as true and goes
  // back as 0.
  r.InsInpSumSaldo = sumInput ? 0 : 1;
  if (accepted) {
    r.UctySaldo = std::string_view(accounts).substr(0, 60);
    r.SaldoDruh_Vy = choice;
    shell::SetSaldoDifferenceLimitReal(r, limit);
    r.VyberFakt_Od10 = invoiceFrom;
    r.VyberFakt_Do10 = invoiceTo;
    r.InsSA_IcoOd = icoFrom;
    r.InsSA_IcoDo = icoTo;
  }
  // Aligns the trimmed invoice numbers again, fills in empty limits and puts a reversed range of
  // company numbers right.
  NormalizeReportConditions();
  return accepted;
}

// Works on values from two places: the installation record, and the global settings, whose new
// values are written to the register file. The dialog edits one local structure, and the two
// groups are stored separately afterwards.
bool EditMonthlyCheckSettings() {
  shell::TInstallationRecord& r = Ins();
  struct TValues {
    bool saldoToLedger, ledgerToSaldo, sides, rateCheck, differences, conversion, complement;
    TReal48 tolerance, rateTolerance;
  } v{};
  v.saldoToLedger = r.Setting363 != 0;
  v.ledgerToSaldo = r.Setting364 != 0;
  v.sides = shell::SidesCheckSwitch(r) != 0;
  v.rateCheck = r.Setting957 != 0;
  v.tolerance = shell::BookCheckToleranceReal(r);
  if (!std::isfinite(double(v.tolerance))) v.tolerance = 0.0;
  v.differences = shell::GlobalSwitch("Ucetnictvi", "Saldo_KurzoveRozdily");
  v.conversion = shell::GlobalSwitch("Ucetnictvi", "Saldo_PrepocitatMeny");
  v.complement = shell::GlobalSwitch("Ucetnictvi", "Saldo_Doplnit_CM_BankaPokladna");
  v.rateTolerance = shell::GlobalSettings().Saldo_ToleranceKurzMeny;
  const std::string sides = std::string("Kontrola [Vyrovnání stran \x10 "_kam) + codelists::GetAccountSetText(29) + "]";
  auto setup = [&v, &sides](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    ui::AddCheckBoxField(s, "Kontrola [Saldokonto   ──\x10 Hlavní kniha]"_kam, column, row, v.saldoToLedger);
    ui::AddCheckBoxField(s, "Kontrola [Hlavní kniha ──\x10   Saldokonto]"_kam, column, row, v.ledgerToSaldo);
    ui::AddCheckBoxField(s, sides, column, row, v.sides);
    ui::AddRealField(s, "Povolená tolerance rozdílu [+/-] "_kam, row, column + 6, "99.99", row, column, 0, 0, 99.99, 2,
                     v.tolerance);
    row += 2;
    ui::AddCheckBoxField(s, "Kurzové rozdíly ke konci rozvahového dne [RD]"_kam, column, row, v.differences);
    // A column of its own indents the two rate fields by 4 and leaves the column of the later
    // boxes alone.
    int inner = column + 4;
    ui::AddCheckBoxField(s, "Kontrola tolerance kurzu měny k [RD]"_kam, inner, row, v.rateCheck);
    ui::AddRealField(s, "Povolená tolerance kurzu měny [+/-] "_kam, row, inner + 7, "99.99%", row, inner, 0, 0, 99.99,
                     2, v.rateTolerance);
    row += 2;
    ui::AddCheckBoxField(s, "Přepočet měn (přímé pořízení salda)"_kam, column, row, v.conversion);
    ui::AddCheckBoxField(s, "Doplnit cizí měnu do záznamů z banky a pokladny"_kam, column, row, v.complement);
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Uložit nastavení"_kam, kPrint);
  ui::AddButton(bar, count, "Zpět"_kam, kBack);
  const bool save = ui::RunDialog(nullptr, setup, bar, 60, 16, "Kontroly pro měsíční zpracování"_kam);
  // The installation-record fields change however the dialog is left.
  r.Setting363 = v.saldoToLedger ? 1 : 0;
  r.Setting364 = v.ledgerToSaldo ? 1 : 0;
  shell::SidesCheckSwitch(r) = v.sides ? 1 : 0;
  r.Setting957 = v.rateCheck ? 1 : 0;
  shell::SetBookCheckToleranceReal(r, v.tolerance);
  // What follows belongs to the global register and is written just when the settings are saved.
  if (!save) return false;
  // Noted before the register is opened, so that a register already in use by others is left open
  // at the end. The pointer is tested before its Magic is read.
  const bool wasOpen = codelists::GlobalRegister().File != nullptr &&
                       codelists::GlobalRegister().File->Magic == recfile::RecordFileOpenMagic;
  codelists::OpenGlobalRegister();
  recfile::PRecordFile& file = codelists::GlobalRegister().File;
  // The register holds texts, so switches are written as "1" or "0" and the tolerance as a decimal
  // text with two places, like its field on the screen.
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  codelists::WriteGlobalRegisterValue(file, "Ucetnictvi", "Saldo_KurzoveRozdily", flag(v.differences));
  codelists::WriteGlobalRegisterValue(file, "Ucetnictvi", "Saldo_ToleranceKurzMeny",
                                      common::RealToDecimalText(double(v.rateTolerance), 0, 2));
  codelists::WriteGlobalRegisterValue(file, "Ucetnictvi", "Saldo_Doplnit_CM_BankaPokladna", flag(v.complement));
  codelists::WriteGlobalRegisterValue(file, "Ucetnictvi", "Saldo_PrepocitatMeny", flag(v.conversion));
  if (!wasOpen) codelists::CloseGlobalRegister();
  return true;
}

}  // namespace orb::ledger
