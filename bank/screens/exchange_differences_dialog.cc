// The dialog " Výpočet kurzových rozdílů ": the rates and amounts of one
// payment, recomputed after every field, the gain, loss and transfer
// accounts with two posting dimensions, and the save check.
#include <cmath>

#include "bank/core/exchange_differences.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/screens/result_statement_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::bank {

namespace {

using codelists::Cut;

// Prompts begin in window column 1 and take 44 characters, so column 45 stays blank and every
// value starts in column 46.
constexpr int kPromptWidth = 44;
constexpr int kValueColumn = 46;

// " " + label + " " + middle dots + " " + text, 44 characters.
std::string Prompt(std::string_view label, std::string_view text) {
  // The 3 stands for the fixed blanks. "K1" with its 29-character text gets 44 - 3 - 2 - 29 = 10
  // dots. Sizes count bytes, which works because the Kamenický code has one byte per character.
  // Too long a text gets no dots and runs past the 44.
  const int dots = kPromptWidth - 3 - int(label.size()) - int(text.size());
  std::string p = " " + std::string(label) + " ";
  for (int i = 0; i < std::max(dots, 0); ++i) p += std::string("·"_kam);
  return p + " " + std::string(text);
}

// The values behind the entry fields. Load refreshes the numbers from the record and Store takes
// the typed ones back; the accounts and dimensions stay here until the dialog is accepted.
struct TDialogValues {
  TReal48 k1, cm1, c1, k2, cm2, k3, cm3, c3, ub, pu, kr;
  std::string gain, loss, transfer, centre, performance, debit, credit;
};

void Load(const TExchangeDifferenceRecord& r, TDialogValues& v) {
  v.k1 = r.K1, v.cm1 = r.CM1, v.c1 = r.C1, v.k2 = r.K2, v.cm2 = r.CM2, v.k3 = r.K3, v.cm3 = r.CM3, v.c3 = r.C3;
  v.ub = r.UB, v.pu = r.PU, v.kr = r.KR;
}

// C1, C3, PU and KR are left out: ComputeExchangeDifferenceCore works them out in the record, and
// their fields are protected.
void Store(const TDialogValues& v, TExchangeDifferenceRecord& r) {
  r.K1 = double(v.k1), r.CM1 = double(v.cm1), r.K2 = double(v.k2), r.CM2 = double(v.cm2);
  r.K3 = double(v.k3), r.CM3 = double(v.cm3), r.UB = double(v.ub);
}

// The prompt of field 10 by the result.
std::string DifferencePrompt(const TExchangeDifferenceRecord& r) {
  // The left part is filled to 21 characters and the right one to 23, together the 44 of the other
  // prompts. The formula shown follows which of UB and PU is larger.
  std::string prefix = r.Result == 0 ? " KR = " : r.UB > r.PU ? " KR = C3-PU" : r.PU > r.UB ? " KR = PU-C3" : " KR = ";
  while (int(prefix.size()) < 21) prefix += std::string("·"_kam);
  const std::string words(r.Result == 1   ? "Kurzový zisk : "_kam
                          : r.Result == 2 ? "Kurzová ztráta : "_kam
                                          : "Kurzový rozdíl : "_kam);
  std::string part = std::string(r.Result == 1 ? "·······"_kam : "·····"_kam) + " " + words;
  while (int(part.size()) < 23) part = std::string("·"_kam) + part;
  return prefix + part;
}

// The general wording is set first, then the rows that differ for the source kind are overwritten;
// kind 1 keeps the general wording. It runs again at each refresh, so field 10 follows the current
// result.
void Relabel(ui::TEntryScreen& s, const TExchangeDifferenceRecord& r) {
  auto set = [&](int n, std::string_view label, std::string_view text) {
    if (ui::TEntryField* f = ui::FieldByNumber(s, n)) f->prompt = Prompt(label, text);
  };
  const std::string currency = common::TrimText(r.Currency);
  set(0, "K1", "Kurz při vystavení faktury : "_kam);
  set(1, "CM1", "Fakturovaná částka v cizí měně : "_kam);
  set(2, "C1 = K1*CM1", "Ocenění fakturované částky : "_kam);
  set(3, "K2", "Kurz při úhradě faktury : "_kam);
  set(4, "CM2", "Uhrazená částka v cizí měně : "_kam);
  set(5, "K3", "Kurz pro ocenění pohybu na účtu : "_kam);
  set(6, "CM3", std::string("Úhrada v "_kam) + currency + " : ");
  set(7, "C3 = K3*CM3", "Úhrada v účetní měně : "_kam);
  set(8, "UB", "Uhrazená částka : "_kam);
  set(9, "PU = K1*CM2", "Přepočtená úhrada : "_kam);
  if (r.SourceKind == 0) {
    set(5, "K3", "Kurz při úhradě faktury : "_kam);
    set(6, "CM3", "Uhrazená částka v cizí měně : "_kam);
  } else if (r.SourceKind == 2) {
    set(0, "K1", "Souvztažný kurz : "_kam);
    set(1, "CM1", "Hodnota v cizí měně : "_kam);
    set(2, "C1", "Hodnota v účetní měně : "_kam);
    set(3, "K2", "Porovnávací kurz : "_kam);
    set(4, "CM2", "Hodnota v cizí měně : "_kam);
    set(5, "K3", "Kurz valutové pokladny : "_kam);
    set(6, "CM3", std::string("Hodnota v "_kam) + currency + " : ");
  } else if (r.SourceKind == 3) {
    set(5, "K3", "Kurz valutové pokladny : "_kam);
  }
  if (ui::TEntryField* f = ui::FieldByNumber(s, 10)) f->prompt = DifferencePrompt(r);
}

// Fields 3 and 4 open only when the payment is valued separately; otherwise the postEdit handler
// keeps copying K3 and CM3 over them. K3 and UB can be typed only for source kind 0.
void Protect(ui::TEntryScreen& s, const TExchangeDifferenceRecord& r) {
  // A currency cash desk's line (kind 2) has its counter rate always open.
  ui::ChangeFieldProtection(s, 0, r.FirstRateProtected && r.SourceKind != 2);
  ui::ChangeFieldProtection(s, 1, r.FirstRateProtected);
  ui::ChangeFieldProtection(s, 3, !r.SeparatelyValued);
  ui::ChangeFieldProtection(s, 4, !r.SeparatelyValued);
  ui::ChangeFieldProtection(s, 5, r.SourceKind != 0);
  ui::ChangeFieldProtection(s, 8, r.SourceKind != 0);
}

}  // namespace

// Works on a copy: record, posting and the transfer account of the installation record change only
// after an accepted save. False means that the window could not be made or the user left.
bool RunExchangeDifferenceDialog(std::string_view documentAccount, std::string_view sourceName, uint8_t,
                                 uint8_t sourceKind, TExchangeDifferenceRecord& record, TExchangePosting& posting) {
  TExchangeDifferenceRecord r = record;
  // The first rate starts locked whatever the passed record says; F5 opens it.
  r.FirstRateProtected = true;
  r.SourceKind = sourceKind;
  // A missing second rate or amount is taken from the third pair, and from the first only when the
  // third is zero too. With K2 = 0, K3 = 0 and K1 = 25 the dialog starts with K2 = 25. Rate and
  // amount are filled independently of each other.
  if (sourceKind >= 1 && sourceKind <= 3) {
    if (common::IsZeroReal(r.K2)) r.K2 = r.K3;
    if (common::IsZeroAmount(r.CM2)) r.CM2 = r.CM3;
    if (common::IsZeroReal(r.K2)) r.K2 = r.K1;
    if (common::IsZeroAmount(r.CM2)) r.CM2 = r.CM1;
  }
  // Computed before Load, so the fields are created with C1, C3, PU and KR already filled.
  ComputeExchangeDifferenceCore(r);
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  TDialogValues v;
  Load(r, v);
  // Blank or zero accounts get a default. Gain and loss come from the posting, the transfer
  // account from the installation record, where it is also stored back.
  v.gain = common::IsBlankOrZero(posting.GainAccount) ? "663100" : posting.GainAccount;
  v.loss = common::IsBlankOrZero(posting.LossAccount) ? "563100" : posting.LossAccount;
  v.transfer = common::IsBlankOrZero(ins.SuAuKurzovniPrevod.view()) ? "395100" : ins.SuAuKurzovniPrevod.str();
  v.centre = posting.CostCentre;
  v.performance = posting.Performance;
  // The other dimensions of the posting key (asked with F4).
  TExchangePosting dimensions = posting;
  v.debit = r.DebitAccount;
  v.credit = r.CreditAccount;

  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(9, 2, 70, 22, true, true, true, colours[0], colours[1], colours[2],
                                  " Výpočet kurzových rozdílů "_kam);
  if (w == nullptr) return false;
  ui::DisplayWindow(w);
  StatusLineHook("F2-Ulož F4-Zaúčtování F5-První kurz F6-Druhý kurz ESC-Únik"_kam);
  ui::TEntryScreen s;
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  const std::string rate = "9999.99999999", amount = "##,###,###.##";
  const int c = kValueColumn;
  // The order must match the field numbers 0 to 10, which Relabel, Protect and the postEdit
  // handler rely on.
  TReal48* values[] = {&v.k1, &v.cm1, &v.c1, &v.k2, &v.cm2, &v.k3, &v.cm3, &v.c3, &v.ub, &v.pu, &v.kr};
  for (int n = 0; n <= 10; ++n) {
    // Fields 0, 3 and 5 are K1, K2 and K3, with 8 decimals; the others are amounts with 2.
    const bool isRate = n == 0 || n == 3 || n == 5;
    ui::AddRealField(s, "", n + 1, 1, isRate ? rate : amount, n + 1, c, 0, -1e12, 1e12, isRate ? 8 : 2, *values[n]);
  }
  // Fields are numbered in the order they are added: 11 to 13 the accounts, 14 and 15 the
  // dimensions, 16 and 17 the buttons, 18 and 19 debit and credit. A field inserted here shifts
  // the numbers tested below.
  ui::AddStringField(s, " Zisk   : "_kam, 14, 2, "999999", 14, 13, 6, 0, nullptr, v.gain);
  ui::AddStringField(s, " Ztráta : "_kam, 15, 2, "999999", 15, 13, 6, 0, nullptr, v.loss);
  ui::AddStringField(s, " Převod : "_kam, 16, 2, "999999", 16, 13, 6, 0, nullptr, v.transfer);
  ui::AddStringField(s, " Středisko : "_kam, 14, 24, "99999", 14, 37, 5, 0, nullptr, v.centre);
  ui::AddStringField(s, " Výkon : "_kam, 15, 24, "9999", 15, 37, 4, 0, nullptr, v.performance);
  ui::AddButtonField(s, " Další údaje "_kam, 17, 24, 0, false);
  ui::AddButtonField(s, "F2-Ulož"_kam, 18, 24, 0, false);
  ui::AddStringField(s, "MD  : ", 17, 2, "XXXXXX", 17, 8, 6, 0, nullptr, v.debit);
  ui::AddStringField(s, "DAL : ", 18, 2, "XXXXXX", 18, 8, 6, 0, nullptr, v.credit);
  // The computed values and the two account displays are locked once for the whole dialog; Protect
  // never touches these numbers.
  for (int n : {2, 7, 9, 10, 18, 19}) ui::SetFieldProtection(s, n, true);
  ui::SetFieldHidden(s, 16, true);
  ui::SetFieldHidden(s, 8, r.SourceKind != 0);
  Relabel(s, r);
  Protect(s, r);
  // Recomputes and redraws everything from r. Load overwrites the field values, so whatever was
  // typed must have gone through Store first.
  auto refresh = [&] {
    ComputeExchangeDifferenceCore(r);
    Load(r, v);
    Relabel(s, r);
    Protect(s, r);
    ui::DrawEntryScreen(s);
    // Row 12 is free below the eleven value rows. It is written after the screen is drawn and
    // shows how far the valued payment is from the amount paid.
    if (r.SourceKind == 0) {
      double d = r.C3 - r.UB;
      if (common::IsZeroAmount(d)) d = 0;
      r.ValuationDifference = d;
      std::string line = Prompt("C3-UB", "Ocenění úhrady - uhrazeno : "_kam);
      line += common::RealToDecimalText(d, 13, 2);
      // A difference over 1.00 either way gets the other colour: 1.00 keeps the normal one, 1.01
      // does not.
      const uint8_t colour = std::fabs(d) > 1.0 ? colours[5] : colours[0];
      // A zero difference writes blanks of the same length, which wipes the line left by an
      // earlier value.
      ui::WriteInWindow(1, 12, d == 0 ? std::string(line.size(), ' ') : line, colour);
    }
  };
  // Runs after a field is edited: takes the values over, keeps the second pair tied to the third,
  // rounds the amounts and refreshes the rest.
  s.postEdit = [&](ui::TEntryScreen& sc) {
    if (sc.current == nullptr) return;
    const int n = sc.current->number;
    const bool changed = ui::CurrentFieldChanged(sc);
    Store(v, r);
    // Without separate valuation the second pair follows the third, so a change of K3 or CM3
    // carries over to K2 and CM2.
    if (!r.SeparatelyValued) {
      r.K2 = r.K3;
      r.CM2 = r.CM3;
    }
    if (changed && (n == 3 || n == 4)) {
      r.CM2 = RoundedAmount(r.CM2);
      // Separate valuation lasts only while both rates are filled and differ. K2 = 25.10 against
      // K3 = 25.30 keeps it; typing 25.30 ends it, and the refresh locks fields 3 and 4 again.
      r.SeparatelyValued = !common::IsZeroReal(r.K2) && !common::IsZeroReal(r.K3) && r.K2 != r.K3;
    }
    if (changed && (n == 5 || n == 6)) r.CM3 = RoundedAmount(r.CM3);
    refresh();
  };
  refresh();
  bool accepted = false;
  int start = 0;
  for (;;) {
    // Each round resumes on the field where the last one stopped, unless a command below picks
    // another.
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    start = s.currentNumber;
    // Needed before any command is handled: the save check reads r, and refresh reloads the fields
    // from it.
    Store(v, r);
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || cmd == ui::ecDone) break;
    const bool saveButton = cmd == ui::ecAction && s.current != nullptr && s.current->number == 17;
    // The function keys arrive as their number plus 36: 38 is F2, 40 F4, 41 F5 and 42 F6.
    if (cmd == 38 || saveButton) {
      const TExchangeSaveCheck check = CheckExchangeDifferenceForSave(r, ExchangeRateTolerance());
      if (check == escAccepted) {
        accepted = true;
        break;
      }
      // Stays -1 when the check points to no field; the cursor then remains where it was.
      int field = -1;
      const std::string message = ExchangeSaveCheckMessage(check, r, field);
      if (!message.empty()) WarningHook(BoxedLineHook("Chyba zaúčtování"_kam) + message);
      if (field >= 0) start = field;
      refresh();
      continue;
    }
    if (cmd == 40 || (cmd == ui::ecAction && s.current != nullptr && s.current->number == 16)) {
      // The posting key over the six dimension codes, taken back when it is
      // confirmed.
      ledger::TPostingKey key{v.centre,           v.performance,   dimensions.Order,
                              dimensions.Machine, dimensions.Plot, dimensions.Oj2};
      if (ledger::EditPostingKey(std::string(documentAccount) + std::string(" - kurzové rozdíly"_kam), sourceName, true,
                                 key)) {
        // Centre and performance return to their visible fields, the other four codes to the local
        // dimensions, which reach posting only on acceptance.
        v.centre = key.stred;
        v.performance = key.vykon;
        dimensions.Order = key.zakaz;
        dimensions.Machine = key.stroj;
        dimensions.Plot = key.pozem;
        dimensions.Oj2 = key.oj2;
      }
    } else if (cmd == 41) {
      r.FirstRateProtected = !r.FirstRateProtected;
      start = 0;
    } else if (cmd == 42) {
      // The second pair is emptied for new entry. The flag must be set before the refresh, or
      // Protect would keep fields 3 and 4 locked and the next edit would copy K3 over K2.
      r.K2 = r.CM2 = r.C2 = 0;
      r.SeparatelyValued = true;
      start = 3;
    }
    refresh();
  }
  // Both ways out of the loop pass here, so screen and window are released before the result is
  // decided.
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
  if (!accepted) return false;
  record = r;
  posting.GainAccount = codelists::NormalizeAccount(v.gain);
  posting.LossAccount = codelists::NormalizeAccount(v.loss);
  // Written straight into the installation record, so the next dialog proposes this account.
  ins.SuAuKurzovniPrevod = Cut(codelists::NormalizeAccount(v.transfer), 6);
  // Right-aligned to the widths of the entry fields, 5 for the centre and 4 for the performance.
  posting.CostCentre = common::RightAlignNumber(common::TrimText(v.centre), 5);
  posting.Performance = common::RightAlignNumber(common::TrimText(v.performance), 4);
  posting.Order = dimensions.Order;
  posting.Machine = dimensions.Machine;
  posting.Plot = dimensions.Plot;
  posting.Oj2 = dimensions.Oj2;
  return true;
}

}  // namespace orb::bank
