/*
 * Lets the user browse, search, edit and pick templates of received invoices, and checks that
 * their amounts agree. The first functions work on a record alone: VAT remainder, row sums, the
 * rules after an amount changes and the protection of fields. The form edits texts in gForm, while
 * amounts, the VAT class and the deduction type are bound straight to the shared Record. When a
 * field is left, CompleteKindField stores gForm into Record, applies the rules and loads gForm
 * again; BeforeKindSave checks the sums before a save. The kind file must be open before browsing
 * or editing; the lookup and the menu command open it when needed.
 */
#include "invoices/screens/received_invoice_kind_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "records/codelists/currencies.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/screens/received_invoice_access.h"
#include "invoices/screens/received_invoice_fields_screen.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

double H(double x) { return Hundredths(x); }
bool VatPayer() { return shell::UnitIsVatPayer(); }
TReceivedInvoiceKind& Record() { return ReceivedInvoiceKindFile().Record; }
uint8_t* Bytes(TReceivedInvoiceKind& k) { return reinterpret_cast<uint8_t*>(&k); }
const TReceivedInvoiceKind& Rec(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceKind*>(p); }
// A null file, or a key other than 2, counts as order 1, so callers meet just the orders by code
// and by name.
int CurrentOrder(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }

// The real of each amount field 15..20.
TReal48& KindAmount(TReceivedInvoiceKind& k, int field) {
  // The default branch returns BasicVat for a number not listed, so callers must keep the field
  // within the amount range; the loops and the range test in FillKindVatField do that.
  switch (field) {
    case kfKindAmount: return k.Amount;
    case kfKindNoDeduction: return k.NoDeduction;
    case kfKindReducedBase: return k.ReducedBase;
    case kfKindReducedVat: return k.ReducedVat;
    case kfKindBasicBase: return k.BasicBase;
    default: return k.BasicVat;
  }
}

}  // namespace

// What is left of the invoiced amount after the part without deduction, both bases and both VAT
// amounts. Rounding to hundredths lets callers compare the result with zero exactly. Amount 1210
// with a basic base of 1000 and no VAT yet leaves 210.
double KindVatRemainder(const TReceivedInvoiceKind& k) {
  return H(double(k.Amount) - double(k.NoDeduction) - double(k.ReducedBase) - double(k.BasicBase) - double(k.BasicVat) -
           double(k.ReducedVat));
}

// Zero means that the cost rows are fully distributed; a positive result means they hold too much.
// Amount 1210 with VAT 210 gives a target of 1000, so rows of 600 and 300 return -100.
double KindRowsDifference(const TReceivedInvoiceKind& k) {
  double sum = 0;
  for (const TReceivedInvoiceKindRow& r : k.Rows) sum += double(r.Value);
  // With no amount the rows hold percentages of a future invoice and must add up to 100; otherwise
  // they hold money and must add up to the amount without both VAT amounts.
  const double target = double(k.Amount) == 0 ? 100.0 : double(k.Amount) - double(k.BasicVat) - double(k.ReducedVat);
  return H(sum - target);
}

// Stops at the first failure and returns its field and message. The order is basic VAT, reduced
// VAT, the total, then the rows. The row target is computed from the VAT amounts, so these are
// checked before it.
TKindSumsCheck CheckReceivedInvoiceKindSums(const TReceivedInvoiceKind& k) {
  TKindSumsCheck c;
  auto fail = [&c](int field, std::string message) {
    c.ok = false;
    c.field = field;
    c.message = std::move(message);
    return c;
  };
  // The VAT is recomputed from the base with the rates selected at the moment, so the result
  // depends on which rates were selected before the call. A difference up to the tolerance passes,
  // which leaves room for rounding on the supplier's invoice.
  if (std::fabs(H(ComputeVatForRateKind(double(k.BasicBase), 1) - double(k.BasicVat))) > kReceivedInvoiceVatTolerance)
    return fail(kfKindBasicVat, VatDifferenceMessage());
  if (std::fabs(H(ComputeVatForRateKind(double(k.ReducedBase), 0) - double(k.ReducedVat))) >
      kReceivedInvoiceVatTolerance)
    return fail(kfKindReducedVat, VatDifferenceMessage());
  if (KindVatRemainder(k) != 0)
    return fail(
        kfKindAmount,
        std::string("Součet hodnot DPH (základ DPH a DPH podle sazeb) musí být stejný jako fakturovaná částka"_kam));
  // The rows matter just for kinds posted on entry; without that flag they may stay unfinished.
  if (k.PostOnEntry != 0 && KindRowsDifference(k) != 0) {
    // The cursor goes to the value of the last row with one.
    int last = 0;
    // When no row has a value, last stays 0 and the cursor goes to the value of the first row.
    for (int i = 0; i < 50; ++i)
      if (double(k.Rows[i].Value) != 0) last = i;
    // A row takes kKindRowFields consecutive field numbers with its value last, in the order
    // AddRowFields adds them. The third row has last = 2, so two whole rows are skipped before
    // stepping to the value.
    const int valueField = kfKindFirstRow + last * kKindRowFields + (kKindRowFields - 1);
    if (double(k.Amount) == 0)
      return fail(valueField, std::string("Součet všech hodnot v řádcích musí být  ["_kam) +
                                  "\x02"
                                  "100"
                                  "\x01"
                                  "%" +
                                  "] !");
    return fail(valueField,
                std::string("Součet všech hodnot v řádcích musí být roven fakturované částce snížené o DPH"_kam));
  }
  return c;
}

// On failure shows the message and sets field to the place of the error; on success field is left
// untouched.
bool CheckReceivedInvoiceKindSumsOrWarn(const TReceivedInvoiceKind& k, int& field) {
  const TKindSumsCheck c = CheckReceivedInvoiceKindSums(k);
  if (c.ok) return true;
  field = c.field;
  WarningHook(std::string("Nechci se hádat, ale není to správně ..."_kam) + "~~" + c.message);
  return false;
}

// Puts the open remainder into an empty VAT field and returns true when it wrote something. The
// invoiced amount itself, a field that already has a value and a remainder of zero are refused.
// The caller must then run AfterKindAmountChanged, which completes the other half of a base and
// VAT pair.
bool FillKindVatField(TReceivedInvoiceKind& k, int field) {
  if (field < kfKindNoDeduction || field > kfKindBasicVat) return false;
  TReal48& v = KindAmount(k, field);
  const double remainder = KindVatRemainder(k);
  if (double(v) != 0 || remainder == 0) return false;
  if (field == kfKindReducedBase || field == kfKindBasicBase) {
    const double rate = field == kfKindReducedBase ? GetReducedVatRate() : GetBasicVatRate();
    // The remainder is taken as a price including VAT, so the base is separated from it. At a rate
    // of 21 % a remainder of 1210 gives 1210 * 100 / 121 = 1000, and the VAT of 210 follows from
    // AfterKindAmountChanged.
    v = H(DivideOrZero(remainder * 100, 100 + rate));
  } else {
    // A VAT field takes the whole remainder. With its base filled this is the missing tax; with an
    // empty base AfterKindAmountChanged then splits the value into base and VAT.
    v = remainder;
  }
  return true;
}

// Keeps bases and VAT amounts in step after the user changed one of them. It is meant for a real
// change: run on an unchanged base it would replace a VAT amount the user had corrected by hand to
// match the supplier's invoice.
void AfterKindAmountChanged(TReceivedInvoiceKind& k, int field) {
  switch (field) {
    case kfKindAmount:
      // Without an amount the kind works with percentages in its rows, so the VAT breakdown has
      // nothing to divide and is cleared.
      if (double(k.Amount) == 0)
        for (int f = kfKindNoDeduction; f <= kfKindBasicVat; ++f) KindAmount(k, f) = 0.0;
      break;
    case kfKindReducedBase: k.ReducedVat = ComputeVatForRateKind(double(k.ReducedBase), 0); break;
    case kfKindBasicBase: k.BasicVat = ComputeVatForRateKind(double(k.BasicBase), 1); break;
    case kfKindReducedVat:
    case kfKindBasicVat: {
      const int kind = field == kfKindReducedVat ? 0 : 1;
      TReal48& base = kind == 0 ? k.ReducedBase : k.BasicBase;
      TReal48& vat = kind == 0 ? k.ReducedVat : k.BasicVat;
      // A VAT amount typed while its base is zero is treated as a gross amount and split into both
      // fields. With a base present the typed VAT stays as it is, and the check before the save
      // compares it with the base.
      if (double(base) == 0 && double(vat) != 0) {
        double b = 0, t = 0;
        SplitGrossByCoefficientVatRounded(kind, double(vat), b, t);
        base = b;
        vat = t;
      }
      break;
    }
    default: break;
  }
}

// Recomputes the part without deduction wherever the VAT class determines it. Class 0 puts the
// whole amount there and clears bases and VAT; other classes than 0, 2 and 3 keep what the user
// entered.
void ApplyKindClassAmounts(TReceivedInvoiceKind& k, bool vatPayer) {
  // A firm that does not pay VAT is forced to class 0, so the branch below moves its whole amount
  // to the part without deduction.
  if (!vatPayer) k.VatClass = 0;
  if (k.VatClass == 0) {
    k.NoDeduction = double(k.Amount);
    for (int f = kfKindReducedBase; f <= kfKindBasicVat; ++f) KindAmount(k, f) = 0.0;
  } else if (k.VatClass == 2 || k.VatClass == 3) {
    // In classes 2 and 3 this field takes whatever the bases and VAT leave. Amount 1210, base 500
    // and VAT 105 give 605, which brings the remainder to zero.
    k.NoDeduction =
        H(double(k.Amount) - double(k.ReducedBase) - double(k.BasicBase) - double(k.BasicVat) - double(k.ReducedVat));
  }
}

// Decides which VAT fields are closed to the user, matching what ApplyKindClassAmounts computes
// itself. The class is passed by reference because it is reset to 0 for a firm that does not pay
// VAT, so calling this can change the record.
TKindVatProtection KindVatFieldProtection(uint8_t& vatClass, bool vatPayer) {
  TKindVatProtection p;
  if (!vatPayer) {
    vatClass = 0;
    p.classField = true;
    for (bool& a : p.amounts) a = true;
    return p;
  }
  if (vatClass == 0) {
    for (bool& a : p.amounts) a = true;
  } else if (vatClass == 2 || vatClass == 3) {
    // Index 0 is the part without deduction, the first field after the amount; it is computed in
    // these classes, while bases and VAT stay open.
    p.amounts[0] = true;
  }
  return p;
}

// ---- The list and the editor ---------------------------------------------------

namespace {

// The texts of one cost row. Its value is missing here because that field is bound directly to the
// record.
struct TKindRowForm {
  std::string plot, order, machine, centre, performance, account;
};
// The text side of the form. Entry fields keep references to these strings, so the object has to
// outlive the screen. Amounts, VAT class and deduction type are not copied here.
struct TKindForm {
  std::string code, name, varSymbol, constSymbol, ownAccount, ownBank, paymentForm, account, bank, specSymbol, text,
      credit, currency;
  bool postOnEntry = false;
  TKindRowForm rows[50];
  // Shown only: the VAT remainder, the rows' difference and the headings.
  std::string vatRemainder, rowsDifference, rowsHeading, valueHeading;
};
TKindForm gForm;
// Filled by the search field and read by BuildKindSearchKey; both are cleared each time the search
// form is built.
std::string gSearchCode, gSearchName;

void LoadShownTexts(const TReceivedInvoiceKind& k);

// Copies the texts of a record into gForm and refreshes the computed texts. It has to run after
// each change of the record made outside the form fields, because the next StoreForm writes the
// whole of gForm back.
void LoadForm(void*, uint8_t* record) {
  const TReceivedInvoiceKind& k = Rec(record);
  gForm.code = k.Code.str();
  gForm.name = k.Name.str();
  gForm.varSymbol = k.VarSymbol.str();
  gForm.constSymbol = k.ConstSymbol.str();
  gForm.ownAccount = k.OwnAccount.str();
  gForm.ownBank = k.OwnBankCode.str();
  gForm.paymentForm = k.PaymentForm.str();
  gForm.account = k.Account.str();
  gForm.bank = k.BankCode.str();
  gForm.specSymbol = k.SpecSymbol.str();
  gForm.text = k.Text.str();
  gForm.credit = k.CreditAccount.str();
  gForm.currency = k.Currency.str();
  gForm.postOnEntry = k.PostOnEntry != 0;
  for (int i = 0; i < 50; ++i) {
    const TReceivedInvoiceKindRow& r = k.Rows[i];
    gForm.rows[i] = {r.Plot.str(),       r.Order.str(),       r.Machine.str(),
                     r.CostCentre.str(), r.Performance.str(), r.DebitAccount.str()};
  }
  LoadShownTexts(k);
}

// Writes gForm into Record, cutting each text to the width of its record field. Accounts are
// trimmed and the currency is put in capitals; the amounts need no copying, as their fields write
// to the record themselves.
void StoreForm() {
  TReceivedInvoiceKind& k = Record();
  k.Code = Cut(gForm.code, 3);
  k.Name = Cut(gForm.name, 30);
  k.VarSymbol = Cut(gForm.varSymbol, 10);
  k.ConstSymbol = Cut(gForm.constSymbol, 4);
  k.OwnAccount = Cut(gForm.ownAccount, 16);
  k.OwnBankCode = Cut(gForm.ownBank, 4);
  k.PaymentForm = Cut(gForm.paymentForm, 1);
  k.Account = Cut(gForm.account, 16);
  k.BankCode = Cut(gForm.bank, 4);
  k.SpecSymbol = Cut(gForm.specSymbol, 16);
  k.Text = Cut(gForm.text, 20);
  k.CreditAccount = Cut(common::TrimText(gForm.credit), 6);
  k.Currency = Cut(common::KamUpCaseText(gForm.currency), 3);
  k.PostOnEntry = gForm.postOnEntry ? 1 : 0;
  for (int i = 0; i < 50; ++i) {
    TReceivedInvoiceKindRow& r = k.Rows[i];
    const TKindRowForm& f = gForm.rows[i];
    r.Plot = Cut(f.plot, 5);
    r.Order = Cut(f.order, 4);
    r.Machine = Cut(f.machine, 4);
    r.CostCentre = Cut(f.centre, 5);
    r.Performance = Cut(f.performance, 4);
    r.DebitAccount = Cut(common::TrimText(f.account), 6);
  }
}

// A zero is drawn as a line of 14 characters, the width of the number picture, so a settled
// difference stands out from an open one.
std::string AmountText(double v) {
  if (v == 0) return std::string(14, '\xC4');
  return common::FormatNumberPicture("###,###,###.##", v);
}

// The levels are listed in the order of the row columns: plot, order, machine, cost centre,
// performance. A change of the columns in AddRowFields needs the same change here.
std::string RowsHeading() {
  std::string heading;
  for (int level : {7, 5, 6, 3, 4}) heading += codelists::GetDimensionShortHeading(level) + " ";
  return heading + "  SaAu-B";
}

// The texts of the shown-only fields from the record.
void LoadShownTexts(const TReceivedInvoiceKind& k) {
  gForm.vatRemainder = AmountText(KindVatRemainder(k));
  gForm.rowsDifference = AmountText(KindRowsDifference(k));
  gForm.rowsHeading = RowsHeading();
  gForm.valueHeading = double(k.Amount) == 0 ? std::string("─ Podíl [%] ─"_kam) : std::string("── Hodnota ──"_kam);
}

// Indexed by field number, so the entries must follow the order in which BuildKindForm adds its
// fields, up to the item access field; the rows have their own hint in ShowKindHint.
constexpr std::string_view kKindHints[] = {
    "Druh faktury",
    "Název druhu"_kam,
    "Variabilní symbol"_kam,
    "Konstantní symbol"_kam,
    "Účet banky, ze kterého se má platit"_kam,
    "Kód banky, ze kterého se má platit"_kam,
    "Forma úhrady"_kam,
    "Účet banky, na který se bude převádět platba"_kam,
    "Kód banky, na který se bude převádět platba"_kam,
    "Specifický symbol banky, na který se bude převádět platba"_kam,
    "Text faktury",
    "Typ plnění DPH - změna mezerníkem"_kam,
    "Typ odpočtu DPH - změna mezerníkem"_kam,
    "SuAu - Dal",
    "Kód cizí měny"_kam,
    "Je-li částka nulová, uvádí se do řádků faktury procenta z budoucí faktury"_kam,
    "Částka bez nároku na odpočet DPH"_kam,
    "Základ daně"_kam,
    "Daň"_kam,
    "Základ daně"_kam,
    "Daň"_kam,
    "Zaúčtovat fakturu ihned při pořízení"_kam,
    "Nastavení přístupu k položkám dokladu"_kam,
};

// Must run again whenever the class changes or another record is shown, since the open fields
// depend on the class. It can also reset the class in Record for a firm that does not pay VAT.
void ApplyKindProtection(ui::TEntryScreen& s) {
  TReceivedInvoiceKind& k = Record();
  const TKindVatProtection p = KindVatFieldProtection(k.VatClass, VatPayer());
  ui::ChangeFieldProtection(s, kfKindClass, p.classField);
  for (int f = kfKindNoDeduction; f <= kfKindBasicVat; ++f)
    ui::ChangeFieldProtection(s, f, p.amounts[f - kfKindNoDeduction]);
}

// The field a failed bank look-up keeps the cursor in; -1 for none.
int gKindJumpTo = -1;

// The own account (fields 4, 5) and the supplier's bank details (7 to 9):
// a value is looked up when its field is left, an empty one not while the
// cursor moves on within its group, so that the group can be filled in any
// order.
enum : int { kfKindOwnAccount = 4, kfKindOwnBank = 5, kfKindAccount = 7, kfKindSymbol = 9 };

// Tells whether leaving field n should start a look-up. An empty own account left with Enter is
// not looked up, as the cursor goes on to the bank code; an empty bank code left with Enter is,
// because the cursor leaves the group.
bool BankGroupLookedUp(const TReceivedInvoiceKind& k, int n, uint8_t cmd) {
  const bool own = n == kfKindOwnAccount || n == kfKindOwnBank;
  if (!own && (n < kfKindAccount || n > kfKindSymbol)) return false;
  const std::string_view value = n == kfKindOwnAccount ? k.OwnAccount.view()
                                 : n == kfKindOwnBank  ? k.OwnBankCode.view()
                                 : n == kfKindAccount  ? k.Account.view()
                                 : n == 8              ? k.BankCode.view()
                                                       : k.SpecSymbol.view();
  // A value of zeros counts as empty here, like a blank one.
  if (!common::IsBlankOrZero(common::TrimText(value))) return true;
  const bool forward = cmd == ui::ecEnter || cmd == ui::ecTab || cmd == ui::ecRight || cmd == ui::ecWordRight;
  const bool backward = cmd == ui::ecShiftTab || cmd == ui::ecPrevField || cmd == ui::ecLeft || cmd == ui::ecWordLeft;
  const int first = own ? kfKindOwnAccount : kfKindAccount, last = own ? kfKindOwnBank : kfKindSymbol;
  // Only the listed forward and backward commands can stay within a group; any other command
  // counts as leaving it.
  const bool within = (n != last && forward) || (n != first && backward);
  return !within;
}

// False when the user chose nothing for details of no entry.
bool LookUpKindBankDetails(TReceivedInvoiceKind& k, int n) {
  if (n == kfKindOwnAccount || n == kfKindOwnBank) {
    // LookUpOwnBankAccount works on an invoice header, so an empty one carries the two values
    // there and back. The name it returns is not used here, and the kind changes only after a
    // successful look-up.
    TReceivedInvoiceHeader h{};
    h.UCETVRUB = k.OwnAccount;
    h.KODVRUB = k.OwnBankCode;
    std::string name;
    if (!LookUpOwnBankAccount(h, name)) return false;
    k.OwnAccount = h.UCETVRUB;
    k.OwnBankCode = h.KODVRUB;
    return true;
  }
  partners::TSupplierRecord supplier{};
  bool found = false;
  if (!LookUpSupplierOfBankDetails(k.Account.view(), k.BankCode.view(), k.SpecSymbol.view(), supplier, found))
    return false;
  // Success without a supplier means that account and bank code were blank; the entered details
  // then stay. A found supplier replaces all three, so they belong to the same register entry.
  if (found) {
    k.Account = supplier.UcetBa;
    k.BankCode = supplier.KodBanky;
    k.SpecSymbol = supplier.SpecSymb;
  }
  return true;
}

void ShowKindHint(ui::TEntryScreen& s) {
  // Carries out the return requested by CompleteKindField. The request is cleared before the move,
  // so it works once and does not hold the cursor in the field for good.
  if (gKindJumpTo >= 0) {
    ui::TEntryField* target = ui::FieldByNumber(s, gKindJumpTo);
    gKindJumpTo = -1;
    if (target != nullptr && target != s.current) {
      s.current = target;
      return;
    }
  }
  const int n = s.current != nullptr ? s.current->number : -1;
  if (n >= 0 && n <= kfKindAccess) MessageLineHook(kKindHints[n]);
  else if (n >= kfKindFirstRow && (n - kfKindFirstRow) % kKindRowFields == 5) MessageLineHook("SaAu-B");
  else MessageLineHook("");
}

// Runs after a field was edited. The order matters: the form is stored first, then come the fill
// key, the rules for a changed field, the class amounts and normalisation, and last the bank
// look-up with the normalised values.
void CompleteKindField(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  if (codelists::FieldValueKept()) {
    bool changed = ui::CurrentFieldChanged(s);
    StoreForm();
    TReceivedInvoiceKind& k = Record();
    // The keypad's "+" on an amount fills it with the remainder and leaves
    // the field like Enter: the edit goes on in the next open field.
    if (ui::LastEntryCommand() == kFillKeyCommand) {
      // The cursor moves on even when nothing was filled. The number n was read before that move,
      // so the rules below still apply to the field the key was pressed in.
      if (FillKindVatField(k, n)) changed = true;
      ui::LastEntryCommand() = 0;
      ui::TEntryField* next = s.current->next;
      while (next != nullptr && (next->options & ui::efoProtected) != 0) next = next->next;
      if (next != nullptr) s.current = next;
    }
    if (changed) {
      // A new class opens and closes other amount fields and also changes the preset access to
      // invoice items.
      if (n == kfKindClass) {
        ApplyKindProtection(s);
        AdjustKindItemAccess(k, VatPayer());
      }
      AfterKindAmountChanged(k, n);
    }
    ApplyKindClassAmounts(k, VatPayer());
    NormalizeReceivedInvoiceKind(k);
    const uint8_t cmd = ui::LastEntryCommand();
    // Leaving without storing must not open a supplier or account list, so the cancel commands
    // skip the look-up.
    if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore && BankGroupLookedUp(k, n, cmd)) {
      if (!LookUpKindBankDetails(k, n)) gKindJumpTo = n;
      NormalizeReceivedInvoiceKind(k);
    }
    // Normalisation, the rules and the look-up may have changed the record. Without this reload
    // the old texts in gForm would overwrite those changes at the next StoreForm.
    LoadForm(nullptr, Bytes(k));
  }
  ui::DrawEntryScreen(s);
}

// Adds seven fields for each of the 50 rows: five dimensions, the account and the value. The
// number and order of these fields give the field numbers used by the sums check and the hints.
void AddRowFields(ui::TEntryScreen& s) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  const bool on[5] = {ir.PovinyPozem != 0, ir.PovinyZakaz != 0, ir.PovinyStroj != 0, ir.PovinyStred != 0,
                      ir.PovinyVykon != 0};
  for (int i = 0; i < 50; ++i) {
    const int row = 14 + i;
    TKindRowForm& f = gForm.rows[i];
    struct {
      std::string* v;
      const char* picture;
      int column, width;
    } cols[6] = {{&f.plot, "99999", 1, 5},    {&f.order, "9999", 7, 4},        {&f.machine, "9999", 12, 4},
                 {&f.centre, "99999", 17, 5}, {&f.performance, "9999", 23, 4}, {&f.account, "999999", 29, 6}};
    for (int c = 0; c < 6; ++c) {
      ui::AddStringField(s, "", row, cols[c].column, cols[c].picture, row, cols[c].column, cols[c].width, 0,
                         c == 5 ? ui::TFieldValidateProc(ValidateAccountIfGiven) : nullptr, *cols[c].v);
      // A dimension switched off in the installation is protected instead of left out, so the
      // numbering of the row fields does not depend on the settings.
      if (c < 5 && !on[c]) ui::SetFieldProtection(s, s.last->number, true);
    }
    ui::AddRealField(s, "", row, 37, "##########.##", row, 37, 0, -1e10, 1e10, 2, Record().Rows[i].Value);
  }
}

// Builds the screen in field number order. The kfKind constants, the hints and the protection
// refer to fields by position, so a field inserted in the middle shifts all of them. Texts are
// loaded and protection is set only after the fields exist.
void BuildKindForm(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, " Druh přijaté faktury "_kam, colours, 1);
  TReceivedInvoiceKind& k = Record();
  // Only the code and the name are required; the default is switched back right after them.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Druh faktury : "_kam, 1, 1, "999", 1, 17, 3, 0, nullptr, gForm.code);
  ui::AddStringField(*s, " Popis : ", 1, 22, std::string(30, 'X'), 1, 31, 30, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Variabilní s.: "_kam, 2, 1, "9999999999", 2, 17, 10, 0, nullptr, gForm.varSymbol);
  ui::AddStringField(
      *s, " Konstantní symbol : "_kam, 2, 30, "9999", 2, 51, 4, 0,
      [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return ReceivedFormBankHooks().ValidateConstantSymbol(f, code, message);
      },
      gForm.constSymbol);
  ui::AddStringField(*s, " Na vrub účtu : "_kam, 3, 1, std::string(16, 'X'), 3, 17, 16, 0, nullptr, gForm.ownAccount);
  ui::AddStringField(*s, "/", 3, 33, "9999", 3, 34, 4, 0, nullptr, gForm.ownBank);
  ui::AddStringField(*s, " Forma úhrady : "_kam, 3, 40, "!", 3, 56, 1, 0, nullptr, gForm.paymentForm);
  ui::AddStringField(*s, " Ve prospěch  : "_kam, 4, 1, std::string(16, '9'), 4, 17, 16, 0, nullptr, gForm.account);
  ui::AddStringField(*s, "/", 4, 33, "9999", 4, 34, 4, 0, nullptr, gForm.bank);
  ui::AddStringField(*s, "/", 4, 38, std::string(16, '9'), 4, 39, 16, 0, nullptr, gForm.specSymbol);
  ui::AddStringField(*s, " Text faktury : ", 5, 1, std::string(20, 'X'), 5, 17, 20, 0, nullptr, gForm.text);
  ui::AddCustomField(
      *s, " Typ pro DPH  : ", 6, 1, std::string(24, 'X'), 6, 17, 0, 1,
      [](void*, int, int step, std::string& text) {
        uint8_t& v = Record().VatClass;
        if (step != 0) text = StepSupplyClass(v, step);
        else text = ReceivedSupplyClassName(v);
      },
      &k.VatClass);
  ui::AddCustomField(
      *s, "", 6, 42, "XXXX", 6, 42, 0, 1,
      [](void*, int, int step, std::string& text) {
        uint8_t& v = Record().DeductionType;
        // Stepping back adds 2 instead of subtracting 1, which keeps the unsigned value from
        // wrapping: from 0 it goes to (0 + 2) % 3 = 2.
        if (step != 0) v = uint8_t((v + (step > 0 ? 1 : 2)) % 3);
        static const char* const kNames[3] = {"DPH1", "DPH0", "DPHK"};
        // The modulo keeps the index within the three names even if the record holds a larger
        // number.
        text = kNames[v % 3];
      },
      &k.DeductionType);
  ui::AddStringField(*s, " SuAu : ", 6, 48, codelists::MaxAccount(), 6, 56, 6, 0, ValidateAccountIfGiven, gForm.credit);
  ui::AddStringField(*s, " Měna : "_kam, 6, 63, "!!!", 6, 71, 3, 0, ValidateCurrencyIfGiven, gForm.currency);
  ui::AddRealField(*s, " Částka k úhradě : "_kam, 8, 1, "###,###,###.##", 8, 20, 0, -1e10, 1e10, 2, k.Amount);
  ui::AddRealField(*s, " DPH 00% : ", 9, 1, "###,###,###.##", 9, 20, 0, -1e10, 1e10, 2, k.NoDeduction);
  ui::AddRealField(*s, FormatReducedBaseLabel(), 10, 1, "###,###,###.##", 10, 22, 0, -1e10, 1e10, 2, k.ReducedBase);
  ui::AddRealField(*s, FormatReducedVatLabel(), 10, 38, "###,###,###.##", 10, 60, 0, -1e10, 1e10, 2, k.ReducedVat);
  ui::AddRealField(*s, FormatBasicBaseLabel(), 11, 1, "###,###,###.##", 11, 22, 0, -1e10, 1e10, 2, k.BasicBase);
  ui::AddRealField(*s, FormatBasicVatLabel(), 11, 38, "###,###,###.##", 11, 60, 0, -1e10, 1e10, 2, k.BasicVat);
  ui::AddYesNoField(*s, " Zaúčtovat při vystavení : "_kam, 12, 1, "X", 12, 28, 0, gForm.postOnEntry);
  ui::AddCustomField(
      *s, "", 12, 31, std::string(28, 'X'), 12, 31, 0, 1,
      [](void*, int, int step, std::string& text) {
        // The field serves as a button: a forward step opens the access editor, and the text shown
        // stays the same.
        if (step > 0) EditReceivedInvoiceKindAccess(Record());
        text = std::string(" Přístup k položkám faktury "_kam);
      },
      &k.Access[0]);
  AddRowFields(*s);
  // Shown only, after the rows so the rows keep their numbers.
  const struct {
    std::string* v;
    int row, column, width;
  } shown[4] = {{&gForm.vatRemainder, 8, 60, 14},
                {&gForm.rowsDifference, 12, 60, 14},
                {&gForm.rowsHeading, 13, 1, 35},
                {&gForm.valueHeading, 13, 37, 13}};
  for (const auto& f : shown) {
    ui::AddStringField(*s, "", f.row, f.column, std::string(size_t(f.width), 'X'), f.row, f.column, f.width, 0, nullptr,
                       *f.v);
    ui::SetFieldProtection(*s, s->last->number, true);
  }
  s->preEdit = ShowKindHint;
  s->postEdit = CompleteKindField;
  table->Form = s;
  LoadForm(nullptr, Bytes(k));
  ApplyKindProtection(*s);
  ui::DrawEntryScreen(*s);
}

// An already built form is kept. The pane starts at row 9, just below the list, which ends at row
// 8; the separate window uses the height from row 2.
void OpenKindForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildKindForm(table, 1, 9, 80, 23, ui::ColorSets().FormColors);
  else BuildKindForm(table, 1, 2, 80, 23, ui::ColorSets().DialogColors);
}

// Fills Record with defaults and, when a file exists, proposes the next free code aligned to three
// places, the same form the search and the lookup use. The access is adjusted last, as it depends
// on the defaults.
void NewKindRecord() {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  InitReceivedInvoiceKind(f.Record);
  if (f.File != nullptr) {
    std::string next;
    common::NextFreeNumber(f.File, 1, next);
    f.Record.Code = common::RightAlignNumberOrZero(common::TrimText(next), 3);
    f.File->UpdateMode = 0;
  }
  AdjustKindItemAccess(f.Record, VatPayer());
}

// Moving in the list changes the record under an open form, so both its texts and its protected
// fields are renewed; the next kind may have another VAT class.
void ReadKindForList(int32_t number) {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  codelists::ReadListRecordForForm(f.File, Bytes(f.Record), number, [](ui::TEntryScreen& s) {
    LoadForm(nullptr, Bytes(Record()));
    ApplyKindProtection(s);
  });
}

void BuildKindSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearchCode.clear();
  gSearchName.clear();
  if (CurrentOrder(table) == 2)
    ui::AddStringField(screen, "Název druhu faktury : "_kam, 2, 3, std::string(30, 'X'), 2, 25, 30, 0, nullptr,
                       gSearchName);
  else ui::AddStringField(screen, "Druh faktury : ", 2, 3, "999", 2, 18, 3, 0, nullptr, gSearchCode);
}

// The typed text must get the same shape as the stored key: a sort key for names, a code aligned
// to three places otherwise.
void BuildKindSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (CurrentOrder(table) == 2) key = common::MakeSortKey(common::TrimText(gSearchName));
  else key = common::RightAlignNumberOrZero(common::TrimText(gSearchCode), 3);
}

void ChooseKindOrder(recfile::TRecordFile* file) {
  const int choice = codelists::ChooseFromMenu(
      20, 6, " Třídění "_kam, {std::string("1. Druh faktury "), std::string("2. Název druhu faktury"_kam)},
      CurrentOrder(file));
  // Zero means that nothing was chosen, so the present order stays.
  if (choice == 0) return;
  file->CurrentKey = uint16_t(choice);
  // The key text is rebuilt from the current record, because a text made for the former key would
  // not fit the new order.
  BuildReceivedInvoiceKindKey(file->CurrentKeyText, Bytes(Record()), choice);
}

// Returning false refuses the save and names the field for the cursor. Normalisation comes first,
// so the sums are checked on the values that would be stored.
bool BeforeKindSave(recfile::TRecordFile* table) {
  TReceivedInvoiceKind& k = Record();
  NormalizeReceivedInvoiceKind(k);
  int field = 0;
  if (CheckReceivedInvoiceKindSumsOrWarn(k, field)) return true;
  table->FormCurrentField = int16_t(field);
  return false;
}

}  // namespace

// Returns true at once when the file is not open. Otherwise it starts with an empty form and no
// marks, and hands the list its callbacks.
bool BrowseReceivedInvoiceKinds(recfile::TRecordFile* file, bool selectMode) {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  gForm = TKindForm{};
  ReceivedInvoiceKindMarkCount() = 0;
  codelists::TListBrowse b;
  b.form = OpenKindForm;
  b.left = 20, b.top = 2, b.right = 60, b.bottom = 8;
  b.rowText = [](const uint8_t* r, int order) { return KindRowText(Rec(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return KindHeading(order == 2 ? 2 : 1); };
  b.currentRecord = ReadKindForList;
  b.searchForm = BuildKindSearchField;
  b.searchKey = BuildKindSearchKey;
  b.newRecord = NewKindRecord;
  b.sort = ChooseKindOrder;
  b.markCount = &ReceivedInvoiceKindMarkCount();
  b.frameText = ReceivedInvoiceKindMarkText;
  // The hook is shared by record forms, so it is set just for the run of this list and released
  // afterwards; otherwise the check of kinds would run on records of other lists.
  ui::BeforeSaveHook.Set(BeforeKindSave);
  const TFillKeyScope fillKey;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, Bytes(f.Saved), Bytes(f.Record));
  ui::BeforeSaveHook.Reset();
  MessageLineHook("");
  return result;
}

uint8_t EditReceivedInvoiceKind(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  file->PrepareForm = LoadForm;
  ui::BeforeSaveHook.Set(BeforeKindSave);
  const TFillKeyScope fillKey;
  const uint8_t r =
      ui::EditRecordForm(file, separateWindow, existing, NewKindRecord, OpenKindForm, Bytes(f.Saved), Bytes(f.Record));
  ui::BeforeSaveHook.Reset();
  return r;
}

// Validates a kind code typed in another form and offers the list through LookupCodeValue. The
// search uses the Work buffer, and an accepted code is written back as stored in the record. A
// file opened here is closed again; one that was already open stays open for its owner.
bool LookupReceivedInvoiceKind(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const bool opened = ReceivedInvoiceKindFile().File == nullptr ||
                      ReceivedInvoiceKindFile().File->Magic != recfile::RecordFileOpenMagic;
  if (opened) OpenReceivedInvoiceKindFile();
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  const bool accepted = ui::LookupCodeValue(
      f.File, Bytes(f.Work),
      [](std::string_view text, uint8_t* record) {
        auto& k = *reinterpret_cast<TReceivedInvoiceKind*>(record);
        InitReceivedInvoiceKind(k);
        k.Code = common::RightAlignNumberOrZero(common::TrimText(text), 3);
        // A kind created from the lookup starts from the defaults and the code.
        Record() = k;
      },
      [](std::string& text, const uint8_t* record) { text = Rec(record).Code.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseReceivedInvoiceKinds(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) {
        return EditReceivedInvoiceKind(list, dialog, existing);
      },
      field, code, message);
  if (opened) CloseReceivedInvoiceKindFile();
  return accepted;
}

void RunReceivedInvoiceKindsCommand() {
  // The editor's VAT labels and amounts use the rates of the working date.
  const bool vatOpen = IsVatSettingsFileOpen();
  // Without a working date today's date decides the rates.
  SelectVatRatesForDate(common::WorkingDate() > 0 ? common::WorkingDate() : common::TodayDate());
  // Closes the VAT settings only if they were closed before, so a caller that has them open keeps
  // them.
  if (!vatOpen) CloseVatSettingsFile();
  // The dispatcher opens the file with its set; a call without it opens and
  // closes the file itself.
  const recfile::TRecordFile* f = ReceivedInvoiceKindFile().File;
  const bool opened = f == nullptr || f->Magic != recfile::RecordFileOpenMagic;
  if (opened) OpenReceivedInvoiceKindFile();
  BrowseReceivedInvoiceKinds(ReceivedInvoiceKindFile().File, false);
  if (opened) CloseReceivedInvoiceKindFile();
}

}  // namespace orb::invoices
