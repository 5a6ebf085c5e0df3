// The payment-order list of menu command 123: the rows of PRIKAZY with their
// mark characters, the list heading, the marked rows' sum on the frame and
// the row editor for new and changed rows.
#include "bank/screens/payment_order_list.h"

#include "bank/screens/payment_order_actions.h"
#include "bank/screens/payment_order_dialogs.h"
#include "bank/core/bank_accounts.h"
#include "bank/screens/constant_symbols.h"
#include "bank/core/payment_orders.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "partners/screens/supplier_register.h"
#include "partners/core/suppliers.h"
#include "ui/lists/code_lookup.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/normalisers.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "recfile/record_ops.h"
#include "recfile/marks.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// The list hands over rows as plain bytes; the pointer must refer to a complete payment-order
// record.
const TPaymentOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPaymentOrderRecord*>(p); }
uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// A code that is still zero shows as an empty field, ready to be typed.
std::string Shown(std::string_view code) { return common::IsBlankOrZero(code) ? std::string() : std::string(code); }

// An unset date gives ten blanks, as wide as a printed date, so the columns after it stay in line.
std::string Date10(int32_t day) { return day == 0 ? std::string(10, ' ') : common::DateToText("dd.mm.rrrr", day); }

// The row editor's variables.
struct TRowForm {
  // The entry fields are bound to these variables by BuildRowForm, so there is one shared set.
  // LoadRow fills it from a record and StoreRow writes it back; whoever changes the record
  // directly must call LoadRow before the screen is drawn.
  TReal48 invoice, remaining, amount;
  std::string payer, payerCode, recipient, recipientCode, variable, constant, specific, document, reason, subject, suau,
      invoiceNumber, kind, centre, performance, order, machine, plot, oj2;
  int32_t due = 0, processed = 0, paid = 0, issued = 0;
} gRow;

// The browse receives the address of this counter, so it has to live longer than one call;
// BrowsePaymentOrders sets it to zero at each start.
int32_t gMarkCount = 0;

// Codes pass through Shown and lose a bare zero, while the document number and the two texts are
// taken as they stand. The screen argument is not used, so callers may pass null.
void LoadRow(void*, uint8_t* record) {
  const TPaymentOrderRecord& r = Rec(record);
  gRow.invoice = r.CASTKAF;
  gRow.remaining = r.CASTKAN;
  gRow.amount = r.CASTKA;
  gRow.payer = Shown(r.CISUCTUV.view());
  gRow.payerCode = Shown(r.KODBANKYV.view());
  gRow.recipient = Shown(r.UCETBANKY.view());
  gRow.recipientCode = Shown(r.KODBANKY.view());
  gRow.due = r.DATSPLAT.Get();
  gRow.variable = Shown(r.VARSYMB.view());
  gRow.constant = Shown(r.KONSTSYMB.view());
  gRow.specific = Shown(r.SPECSYMB.view());
  gRow.document = r.DOKLAD.str();
  gRow.reason = r.TEXTPLATBY.str();
  gRow.subject = r.SUBJPLATBY.str();
  gRow.suau = Shown(r.SUAU.view());
  gRow.invoiceNumber = Shown(r.CISFAKT.view());
  gRow.processed = r.DATZPRAC.Get();
  static constexpr std::string_view kKinds[] = {"Nový doklad"_kam, "Přijatá FA"_kam,   "Vystavená FA"_kam, "Mzdy",
                                                "Platba DPH",      "Ostatní plat."_kam};
  // SOUBOR picks the name directly for 0 to 4; 5 and anything higher share the last one, which
  // keeps the index inside the table.
  gRow.kind = std::string(kKinds[r.SOUBOR < 5 ? r.SOUBOR : 5]);
  gRow.paid = r.DATUHR.Get();
  gRow.issued = r.DATVYST.Get();
  gRow.centre = Shown(r.ZAVSTRED.view());
  gRow.performance = Shown(r.VYKON.view());
  gRow.order = Shown(r.ZAKAZ.view());
  gRow.machine = Shown(r.STROJ.view());
  gRow.plot = Shown(r.POZEM.view());
  gRow.oj2 = Shown(r.OJ2.view());
}

// CASTKAF and the kind are not written back, because their fields are always protected. Codes that
// Shown emptied return here as blanks, so the row needs normalising before it is used for keys or
// saved.
void StoreRow(TPaymentOrderRecord& r) {
  r.CASTKAN = gRow.remaining;
  r.CASTKA = gRow.amount;
  r.CISUCTUV = Cut(gRow.payer, 16);
  r.KODBANKYV = Cut(common::TrimText(gRow.payerCode), 4);
  r.UCETBANKY = Cut(gRow.recipient, 16);
  r.KODBANKY = Cut(common::TrimText(gRow.recipientCode), 4);
  r.DATSPLAT = gRow.due;
  r.VARSYMB = Cut(gRow.variable, 10);
  r.KONSTSYMB = Cut(gRow.constant, 4);
  r.SPECSYMB = Cut(gRow.specific, 10);
  r.DOKLAD = Cut(gRow.document, 6);
  r.TEXTPLATBY = Cut(gRow.reason, 40);
  r.SUBJPLATBY = Cut(gRow.subject, 40);
  r.SUAU = Cut(gRow.suau, 6);
  r.CISFAKT = Cut(gRow.invoiceNumber, 10);
  r.DATZPRAC = gRow.processed;
  r.DATUHR = gRow.paid;
  r.DATVYST = gRow.issued;
  r.ZAVSTRED = Cut(gRow.centre, 5);
  r.VYKON = Cut(gRow.performance, 4);
  r.ZAKAZ = Cut(gRow.order, 4);
  r.STROJ = Cut(gRow.machine, 4);
  r.POZEM = Cut(gRow.plot, 5);
  r.OJ2 = Cut(gRow.oj2, 6);
}

// The account lookups of the row editor: the payer's pair in the bank
// accounts, the recipient's in the suppliers.
struct TAccountLookup {
  // Account and bank code travel through the lookup as one item, and the flag selects the title
  // shown for it.
  bool payer = true;
  std::string account, code;
};

bool LeavesForward(uint8_t cmd) { return cmd == ui::ecEnter || cmd == ui::ecDown || cmd == ui::ecTab; }
bool LeavesBackward(uint8_t cmd) { return cmd == ui::ecPrevField || cmd == ui::ecUp || cmd == ui::ecShiftTab; }

// The supplier's two name lines, address and town joined by ", ", empty
// parts left out, cut to 40.
std::string SupplierPaymentSubject(const partners::TSupplierRecord& r) {
  // Parts are trimmed before the test, so a line of blanks adds no separator. The cut to 40
  // matches the width of the recipient field that takes the result.
  std::string out;
  for (std::string_view part : {r.NazDoda1.view(), r.NazDoda2.view(), r.Adresa1.view(), r.Adresa2.view()}) {
    const std::string text = common::TrimText(part);
    if (text.empty()) continue;
    if (!out.empty()) out += ", ";
    out += text;
  }
  return Cut(out, 40);
}

// Leaving an account of a pair in another way than to its bank code (or the
// code in another way than back to its account), or leaving either empty,
// looks the pair up; false when the lookup was cancelled.
bool LookupAccountPair(int n, uint8_t cmd) {
  // Fields 3 and 4 are the payer's account and code, 5 and 6 the recipient's. Enter in a filled
  // field 5 goes on to the code and looks nothing up; Enter in field 6, or going back from field
  // 5, does.
  const bool payer = n == 3 || n == 4, accountField = n == 3 || n == 5;
  std::string& account = payer ? gRow.payer : gRow.recipient;
  std::string& bankCode = payer ? gRow.payerCode : gRow.recipientCode;
  const bool blank = common::IsBlankOrZero(common::TrimText(accountField ? account : bankCode));
  if (!blank && (accountField ? LeavesForward(cmd) : LeavesBackward(cmd))) return true;
  TAccountLookup pair;
  pair.payer = payer;
  pair.account = account;
  pair.code = bankCode;
  recfile::TRecordFile* list = payer ? BankAccounts().File : partners::SupplierFile().File;
  uint8_t* buffer = payer ? reinterpret_cast<uint8_t*>(&BankAccounts().Record)
                          : reinterpret_cast<uint8_t*>(&partners::SupplierFile().Record);
  // Without the list open there is nothing to look the pair up in.
  if (!recfile::IsRecordFileAllocated(list)) return true;
  auto split = [](std::string_view text, std::string& account, std::string& bank) {
    // The text is split at its first slash: "123/4567" gives account 123 and code 4567. Without a
    // slash the whole text is the account and the code stays empty.
    const size_t slash = text.find('/');
    account = std::string(text.substr(0, slash));
    bank = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
  };
  ui::TCodeToRecordProc toRecord;
  ui::TRecordToItemProc toItem;
  if (payer) {
    // The search record starts empty, so nothing from the list's previous row can mix into the
    // search, and it is normalised before use.
    toRecord = [split](std::string_view text, uint8_t* record) {
      TBankAccountRecord& r = *reinterpret_cast<TBankAccountRecord*>(record);
      r = TBankAccountRecord{};
      std::string account, bank;
      split(text, account, bank);
      r.CisloUctu = Cut(account, 16);
      r.KodBanky = Cut(bank, 4);
      NormalizeBankAccountRecord(r);
    };
    toItem = [](void* item, void*, const uint8_t* record) {
      const TBankAccountRecord& r = *reinterpret_cast<const TBankAccountRecord*>(record);
      auto& p = *static_cast<TAccountLookup*>(item);
      p.account = r.CisloUctu.str();
      p.code = r.KodBanky.str();
    };
  } else {
    // Works like the payer's conversion, on the supplier's account fields. The supplier number
    // stays without a value here, which lets the step below tell this record from a supplier of
    // the list.
    toRecord = [split](std::string_view text, uint8_t* record) {
      partners::TSupplierRecord& r = *reinterpret_cast<partners::TSupplierRecord*>(record);
      r = partners::TSupplierRecord{};
      std::string account, bank;
      split(text, account, bank);
      r.UcetBa = Cut(account, 16);
      r.KodBanky = Cut(bank, 4);
      partners::NormalizeSupplierRecord(r);
    };
    toItem = [](void* item, void*, const uint8_t* record) {
      const partners::TSupplierRecord& r = *reinterpret_cast<const partners::TSupplierRecord*>(record);
      auto& p = *static_cast<TAccountLookup*>(item);
      p.account = r.UcetBa.str();
      p.code = r.KodBanky.str();
      // A supplier of the list (not the search record) also gives the
      // specific symbol and the recipient's name.
      if (!common::IsBlankOrZero(r.CisDoda.view())) {
        // These two values go straight into the editor's variables, past the pair; the caller's
        // StoreRow then carries them into the record.
        gRow.specific = Shown(Cut(r.SpecSymb.view(), 10));
        gRow.subject = SupplierPaymentSubject(r);
      }
    };
  }
  // The lookup asks for its texts by operation number. Operation 0 gives a dash while either half
  // of the pair is missing, and operation 2 joins the pair in the form that split takes apart.
  auto fieldProc = [](std::string& text, int operation, void* item) {
    const auto& p = *static_cast<const TAccountLookup*>(item);
    switch (operation) {
      case 0:
        text = common::IsBlankOrZero(common::TrimText(p.account)) || common::IsBlankOrZero(common::TrimText(p.code))
                   ? "-"
                   : "";
        break;
      case 1: text.clear(); break;
      case 2: text = common::TrimText(p.account) + "/" + common::TrimText(p.code); break;
      default:
        text = p.payer ? std::string("Bankovní účet plátce"_kam) : std::string("Bankovní účet příjemce"_kam);
        break;
    }
  };
  ui::TCodePickProc pick;
  if (payer) pick = [](recfile::TRecordFile* l, bool select) { return BrowseBankAccounts(l, select); };
  else pick = [](recfile::TRecordFile* l, bool select) { return partners::BrowseSuppliers(l, select); };
  const bool found =
      ui::LookupCodeValueAlt(&pair, nullptr, list, toRecord, toItem, pick, payer ? 1 : 3, nullptr, fieldProc, buffer);
  // The lookup may run screens of its own that leave another command behind. The key that left the
  // field is put back, on success and on cancel, so that the editor moves as the user asked.
  ui::LastEntryCommand() = cmd;
  if (!found) return false;
  // The pair is taken over after a successful lookup only; a cancelled one leaves both fields as
  // typed.
  account = Shown(pair.account);
  bankCode = Shown(pair.code);
  return true;
}

// The field a cancelled lookup keeps the cursor in, taken by the next
// field's pre-edit step; -1 for none.
int gReturnField = -1;

// The fields of the editor by number.
enum : int {
  // The numbers follow the order in which BuildRowForm adds the fields. A field added or moved
  // there shifts those after it, and then these constants, the plain numbers 3 to 7 and the ranges
  // in PaymentOrderFieldProtected must change too.
  kFieldInvoiced = 0,
  kFieldRemaining = 1,
  kFieldVariable = 8,
  kFieldConstant = 9,
  kFieldKind = 12,
  kFieldReason = 13,
  kFieldSubject = 14,
  kFieldAccount = 15,
  kFieldInvoice = 16,
  kFieldFirstDimension = 17,
  kFieldProcessed = 23,
  kFieldPaid = 24,
  kFieldIssued = 25,
};
// F12 in the editor: the access to the remaining amount.
constexpr uint8_t kRemainingAccessCommand = 47;
// The dimension levels of fields 17 to 22.
constexpr int kDimensionLevels[6] = {3, 4, 5, 6, 7, 8};

// The values 1 and 2 are those the conversions from received invoices and issued documents store;
// such rows keep their invoice data locked in the editor.
bool InvoiceRow(const TPaymentOrderRecord& r) { return r.SOUBOR == 1 || r.SOUBOR == 2; }

// The weekday of the due date, padded with middle dots to 7.
std::string WeekdayPrompt(int32_t due) {
  // The table starts with Sunday at index 0. A day outside 0 to 6 gives no name, so the prompt
  // becomes seven dots and keeps its width.
  static constexpr std::string_view kDays[] = {"NEDĚLE"_kam,  "pondělí"_kam, "úterý"_kam, "středa"_kam,
                                               "čtvrtek"_kam, "pátek"_kam,   "SOBOTA"};
  const int day = common::DayOfWeek(due);
  std::string text = day >= 0 && day <= 6 ? std::string(kDays[day]) : std::string();
  while (text.size() < 7) text += "·"_kam;
  return text;
}

// The prompts and the access of the fields by the row: recomputed after
// every field.
void ApplyRowAccess(ui::TEntryScreen& s, const TPaymentOrderRecord& r) {
  // Prompts and locks are read from the record, not from the editor's variables, so typed values
  // must be stored in it first.
  const bool invoice = InvoiceRow(r);
  ui::SetFieldPrompt(s, kFieldInvoiced, invoice ? " Faktura " : std::string(" ·······"_kam) + " ");
  ui::SetFieldPrompt(s, kFieldRemaining, invoice ? " Zbývá ··"_kam : " Návrh ··"_kam);
  ui::SetFieldPrompt(s, 7, WeekdayPrompt(r.DATSPLAT.Get()));
  // In the archive file every field is locked, whatever the rules for the single row say.
  const bool archive = PaymentOrderContext().ShownFile == 1;
  for (int f = 0; f <= kFieldIssued; ++f)
    ui::SetFieldProtection(s, f,
                           archive || PaymentOrderFieldProtected(r, f, PaymentOrderContext().RemainingFieldAccess));
}

// Runs after a field is left. Typed values go into the record, the lookup and the defaults work on
// it, and the completed record is loaded back into the fields.
void CompleteRowField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  // A cancelled edit must not reach the record, so the screen is drawn again and nothing is
  // stored.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) {
    ui::DrawEntryScreen(s);
    return;
  }
  TPaymentOrderRecord& r = PaymentOrderContext().Current;
  // Asked before the steps below reload the field variables, since the answer concerns what the
  // user has just typed.
  const bool constantChanged = s.current->number == kFieldConstant && ui::CurrentFieldChanged(s);
  StoreRow(r);
  // F12 opens or closes the remaining amount; the editor stays open.
  if (cmd == kRemainingAccessCommand) {
    PaymentOrderContext().RemainingFieldAccess = !PaymentOrderContext().RemainingFieldAccess;
    ApplyRowAccess(s, r);
    // With the command cleared the entry loop does not act on the key a second time. The lookup
    // and the defaults below are skipped for this key.
    ui::LastEntryCommand() = 0;
    ui::DrawEntryScreen(s);
    return;
  }
  const int edited = s.current->number;
  if (edited >= 3 && edited <= 6) {
    // A cancelled lookup does not stop the loop here; it notes the field, and the next pre-edit
    // step brings the cursor back to it.
    if (!LookupAccountPair(edited, cmd)) gReturnField = edited;
    // The second store takes over what the lookup changed: the pair and, from a supplier, the
    // specific symbol and the recipient.
    StoreRow(r);
  }
  // An empty amount takes the whole remainder: with 600 remaining and 0 to pay the row gets 600. A
  // zero amount therefore does not last while a remainder is set.
  if (r.CASTKA.IsZero() && !r.CASTKAN.IsZero()) r.CASTKA = r.CASTKAN;
  // A changed constant symbol names an empty reason.
  if (constantChanged && common::TrimText(r.TEXTPLATBY.view()).empty())
    r.TEXTPLATBY = Cut(GetConstantSymbolName(r.KONSTSYMB.view()), 40);
  // Normalising restores the stored form of codes that the fields showed as empty. Loading must
  // follow it, and the access rules come after both, because they depend on the account and the
  // dates of the finished row.
  NormalizePaymentOrderRecord(r);
  LoadRow(nullptr, Bytes(r));
  ApplyRowAccess(s, r);
  ui::DrawEntryScreen(s);
}

// The frames around the groups of the row editor's fields, in the window's
// own rows and columns.
void DrawRowFrames(ui::TEntryScreen& e) {
  // Corners are given inclusively: the right column and the bottom row belong to the frame.
  struct TFrame {
    int left, top, right, bottom;
    std::string_view title;
  };
  static const TFrame kFrames[] = {
      {1, 1, 27, 5, " Částka "_kam},
      {29, 1, 53, 3, " Na vrub účtu "_kam},
      {55, 1, 74, 3, " Datum splatnosti "_kam},
      {29, 4, 53, 6, " Ve prospěch účtu "_kam},
      {1, 6, 27, 10, " Symboly platby "},
      {29, 7, 38, 9, " Doklad "},
      {40, 7, 56, 9, " Typ "},
      {1, 11, 74, 14, " Ostatní údaje platby"_kam},
      {1, 15, 74, 19, " Zaúčtování "_kam},
  };
  const uint8_t attr = e.promptColor;
  // Positions are relative to the window and are converted for each piece. The text changes its
  // code page only here, so the lengths used for the lines are counted before that.
  auto put = [&](int column, int row, const std::string& text) {
    platform::FastWrite(ui::EntryScreenColumn(e, column), ui::EntryScreenRow(e, row), common::ScreenCodePage(text),
                        attr);
  };
  const std::string line = std::string("─"_kam), side = std::string("│"_kam);
  for (const TFrame& f : kFrames) {
    std::string top = std::string("┌"_kam) + std::string(f.title), bottom = std::string("└"_kam);
    // The line fills what the title leaves free. For the title " Typ " at column 40 the five
    // characters take columns 41 to 45, the line runs from 46 to 55 and the corner stands at 56.
    for (int c = f.left + 1 + int(f.title.size()); c < f.right; ++c) top += line;
    for (int c = f.left + 1; c < f.right; ++c) bottom += line;
    put(f.left, f.top, top + std::string("┐"_kam));
    put(f.left, f.bottom, bottom + std::string("┘"_kam));
    for (int r = f.top + 1; r < f.bottom; ++r) {
      put(f.left, r, side);
      put(f.right, r, side);
    }
  }
}

void BuildRowForm(recfile::TRecordFile* table, bool belowList) {
  // The form is built once per table; a later call finds it in place and leaves it alone. No form
  // is made for the place below the list.
  if (belowList || table->Form != nullptr) return;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 3, 3, 78, 23, std::string(" Řádek příkazu k úhradě "_kam), colours, 1);
  const std::string amount = common::AmountEntryPicture();
  // The fields stand in the frames of their groups (DrawRowFrames).
  ui::AddRealField(*s, " Faktury ", 2, 2, amount, 2, 11, 0, -1e12, 1e12, 2, gRow.invoice);
  ui::AddRealField(*s, " Návrh ··"_kam, 3, 2, amount, 3, 11, 0, -1e12, 1e12, 2, gRow.remaining);
  ui::AddRealField(*s, " Uhradit ", 4, 2, amount, 4, 11, 0, -1e12, 1e12, 2, gRow.amount);
  ui::AddStringField(*s, "", 2, 30, codelists::BankAccountMask(), 2, 30, 16, 0, nullptr, gRow.payer);
  ui::AddStringField(*s, " / ", 2, 46, codelists::BankCodeMask(), 2, 49, 4, 0, nullptr, gRow.payerCode);
  ui::AddStringField(*s, "", 5, 30, codelists::BankAccountMask(), 5, 30, 16, 0, nullptr, gRow.recipient);
  ui::AddStringField(*s, " / ", 5, 46, codelists::BankCodeMask(), 5, 49, 4, 0, nullptr, gRow.recipientCode);
  ui::AddDateField(*s, WeekdayPrompt(gRow.due), 2, 56, common::LongDatePicture(), 2, 64, 0, 0, 0x7fffffff, gRow.due);
  ui::AddStringField(*s, " Variabilní : "_kam, 7, 2, std::string(10, '9'), 7, 16, 10, 0, nullptr, gRow.variable);
  ui::AddStringField(*s, " Konstantní :       "_kam, 8, 2, "9999", 8, 22, 4, 0, ValidateConstantSymbol, gRow.constant);
  ui::AddStringField(*s, " Specifický : "_kam, 9, 2, std::string(10, '9'), 9, 16, 10, 0, nullptr, gRow.specific);
  ui::AddStringField(*s, "", 8, 31, "999999", 8, 31, 6, 0, nullptr, gRow.document);
  ui::AddStringField(*s, "", 8, 41, std::string(14, 'X'), 8, 41, 14, 0, nullptr, gRow.kind);
  ui::AddStringField(*s, " Důvod    : "_kam, 12, 2, std::string(40, 'X'), 12, 14, 40, 0, nullptr, gRow.reason);
  ui::AddStringField(*s, " Příjemce : "_kam, 13, 2, std::string(40, 'X'), 13, 14, 40, 0, nullptr, gRow.subject);
  ui::AddStringField(*s, " SuAu ···· "_kam, 16, 2, "999999", 16, 13, 6, 0, codelists::ValidateAccountCode, gRow.suau);
  ui::AddStringField(*s, " Fakt · "_kam, 16, 24, std::string(10, '9'), 16, 32, 10, 0, nullptr, gRow.invoiceNumber);
  // The dimensions of a cost or revenue account: cost centre, performance,
  // order, machine, plot, OJ2.
  struct TDimensionField {
    // Each entry ties a dimension to its width, its check and its variable, in the same order as
    // kDimensionLevels. The two tables must be changed together.
    int width;
    ui::TFieldValidateProc validate;
    std::string* value;
  } const dimensions[6] = {
      {5, codelists::ValidateCostCentreCode, &gRow.centre},
      {4, codelists::ValidateLinkedPerformanceCode, &gRow.performance},
      {4, codelists::ValidateOrderCode, &gRow.order},
      {4, codelists::ValidateMachineCode, &gRow.machine},
      {5, codelists::ValidatePlotCode, &gRow.plot},
      {6, codelists::ValidateOj2Code, &gRow.oj2},
  };
  for (int i = 0; i < 6; ++i) {
    // Three dimensions stand on a line, 24 columns apart: index 4 falls on row 18, column 26. The
    // prompt is cut to 12 characters so that it leaves room for the value before the next column.
    const int row = 17 + i / 3, column = 2 + (i % 3) * 24;
    const std::string prompt = codelists::GetDimensionPrompt(kDimensionLevels[i]).substr(0, 12) + " ";
    ui::AddStringField(*s, prompt, row, column, std::string(size_t(dimensions[i].width), '9'), row,
                       column + int(prompt.size()), dimensions[i].width, 0, dimensions[i].validate,
                       *dimensions[i].value);
  }
  ui::AddDateField(*s, "Do banky : ", 4, 54, "", 4, 65, 0, 0, 0x7fffffff, gRow.processed);
  ui::AddDateField(*s, "Uhrazeno : ", 5, 54, "", 5, 65, 0, 0, 0x7fffffff, gRow.paid);
  ui::AddDateField(*s, "Vystaveno: ", 6, 54, "", 6, 65, 0, 0, 0x7fffffff, gRow.issued);
  // The frames are not fields, so they have to be drawn again after each drawing of the screen.
  s->afterDraw = DrawRowFrames;
  ApplyRowAccess(*s, PaymentOrderContext().Current);
  s->preEdit = [](ui::TEntryScreen& sc) {
    // Back to the account of a cancelled lookup.
    if (gReturnField >= 0) {
      // The cursor is sent back once and the note is cleared at once, otherwise the user could not
      // leave that field any more.
      if (ui::TEntryField* f = ui::FieldByNumber(sc, gReturnField)) sc.current = f;
      gReturnField = -1;
    }
    ui::ShowKeyHints("F12-Přístup na položku <Zbývá>"_kam);
  };
  s->postEdit = CompleteRowField;
  // The form is attached to the table before the first row is loaded and drawn; from then on the
  // test at the top of this function stops a second build.
  table->Form = s;
  LoadRow(nullptr, Bytes(PaymentOrderContext().Current));
  ui::DrawEntryScreen(*s);
}

// The row is normalised before it is loaded, so that fields and access rules see the same values.
// Without a screen the variables are still filled, but there are no fields to lock.
void PrepareRowForm(void* screen, uint8_t* record) {
  TPaymentOrderRecord& r = *reinterpret_cast<TPaymentOrderRecord*>(record);
  NormalizePaymentOrderRecord(r);
  LoadRow(screen, record);
  if (screen != nullptr) ApplyRowAccess(*static_cast<ui::TEntryScreen*>(screen), r);
}

// The internal number of the new row just saved, marked in the list when
// its frame is drawn next.
int32_t gNewRowInternal = 0;

bool CheckRowBeforeSave(recfile::TRecordFile* table) {
  // The save hook is shared, and lists opened from this editor may save rows of their own; rows of
  // other tables pass unchecked.
  if (!PaymentOrdersOpen() || table != PaymentOrderContext().File) return true;
  TPaymentOrderContext& c = PaymentOrderContext();
  int field = 0;
  if (!CheckPaymentOrder(c.Current, field)) {
    // The check reports the number of the field that failed, and the form is told to stand on it
    // when the save is refused.
    table->FormCurrentField = field;
    return false;
  }
  // Mode 0 is a new row. Its record number is not known before the save, so its internal number is
  // kept and DrawListFrame finds the record by it.
  if (table->UpdateMode == 0) {
    c.MarkNewRow = true;
    gNewRowInternal = c.Current.INTDOKLAD.Get();
  }
  return true;
}

// A new row from the parameters the list's F3 set.
void NewRow() { InitNewPaymentOrder(PaymentOrderContext().Current); }

// The list's frame: first the new row just saved is marked, then the
// selection's count and sum, then the list goes to the row a selection
// remembered.
void DrawListFrame(recfile::TRecordFile* f) {
  if (f == nullptr || f->BrowseWindow == nullptr) return;
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (c.MarkNewRow && selection != nullptr) {
    // The request is cleared first, so a row that cannot be found is not looked for again at every
    // redraw.
    c.MarkNewRow = false;
    TPaymentOrderRecord row{};
    int32_t number = 0;
    // A row that is already marked is left alone, because the toggle would take the mark away.
    if (FindPaymentOrderByInternalNumber(gNewRowInternal, number, row) && !recfile::IsRecordMarked(selection, number)) {
      // The mark hook adds up the amount of the context's current row, so the new row stands in
      // for it during the call. The list's own row is put back, since the list goes on working
      // with it.
      const TPaymentOrderRecord kept = c.Current;
      c.Current = row;
      recfile::ToggleRecordMark(f, number, selection);
      c.Current = kept;
    }
    recfile::ResetEngineStatus();
  }
  // Counted after the new row was marked, so that the count and the sum on the frame agree.
  const int32_t count = selection == nullptr ? 0 : recfile::SelectedRecordCount(selection);
  ui::DrawBrowseFrameInfo(f, PaymentOrderSelectionText(count, c.SelectionSum), true);
  if (c.ReturnRecord != 0) {
    TPaymentOrderRecord row{};
    // Record number and key text are set together, as the list needs its place in the file and in
    // the current order. A record that cannot be read leaves the place as it is, and the request
    // is dropped in both cases.
    if (recfile::ReadRecordAt(f, Bytes(row), c.ReturnRecord)) {
      f->CurrentRecord = c.ReturnRecord;
      BuildPaymentOrderKey(f->CurrentKeyText, Bytes(row), f->CurrentKey);
    }
    c.ReturnRecord = 0;
  }
}

// The hint line; after a change by another module it first marks the rows
// due on the payment date.
void ShowListHints(recfile::TRecordFile* f, bool) {
  TPaymentOrderContext& c = PaymentOrderContext();
  if (c.Changed) {
    // The marking replaces the whole selection. The frame is drawn again afterwards, because the
    // count and the sum on it no longer fit.
    MarkPaymentOrdersDueOnPaymentDate(f);
    c.Changed = false;
    DrawListFrame(f);
  }
  ui::ShowKeyHints(PaymentOrderListHints(c.ShownFile == 1));
}

void ReadRowForList(int32_t number) {
  // The row is read into the context, and the callback refreshes the editor's variables from
  // there.
  codelists::ReadListRecordForForm(PaymentOrderContext().File, Bytes(PaymentOrderContext().Current), number,
                                   [](ui::TEntryScreen&) { LoadRow(nullptr, Bytes(PaymentOrderContext().Current)); });
}

}  // namespace

// True means locked. The tests run from the general to the special and the first that applies
// decides; a field that none of them catches is open.
bool PaymentOrderFieldProtected(const TPaymentOrderRecord& r, int f, bool remainingAccess) {
  const bool invoice = InvoiceRow(r), processed = r.DATZPRAC.Get() != 0;
  const bool profitLoss = codelists::IsProfitLossAccount(r.SUAU.view());
  if (f == kFieldInvoiced || f == kFieldKind) return true;
  // A processed row locks nearly everything, but the processing date itself stays open: clearing
  // it makes the row unprocessed, and the next ApplyRowAccess opens the other fields again.
  if (processed &&
      ((f >= 1 && f <= 11) || (f >= kFieldReason && f <= kFieldInvoice) || f == kFieldPaid || f == kFieldIssued))
    return true;
  // The remaining amount is the invoice's; it opens only by its access key.
  if (f == kFieldRemaining && !remainingAccess) return true;
  // The variable symbol, reason, recipient, account and invoice number of such a row are fixed;
  // its amount to pay and the accounts can still be changed until it is processed.
  if (invoice && (f == kFieldVariable || (f >= kFieldReason && f <= kFieldInvoice))) return true;
  if (f == kFieldInvoice && profitLoss) return true;
  // A dimension opens when its level is in use, the row is unprocessed and not from an invoice,
  // and its account is a cost or revenue one. Field 19 reads entry 2 of the table, which is level
  // 5.
  if (f >= kFieldFirstDimension && f < kFieldProcessed)
    return !codelists::IsDimensionUsed(kDimensionLevels[f - kFieldFirstDimension]) || processed || !profitLoss ||
           invoice;
  return false;
}

void InitNewPaymentOrder(TPaymentOrderRecord& r) {
  TPaymentOrderContext& c = PaymentOrderContext();
  r = TPaymentOrderRecord{};
  // These defaults apply where the parameters were not set yet: the next free document, payment on
  // the day after the working date and issue on the working date. They stay in the context, so
  // further new rows share them.
  if (c.DocumentNumber.empty()) c.DocumentNumber = NextPaymentOrderDocumentNumber(c.File);
  if (c.PaymentDate == 0) c.PaymentDate = common::WorkingDate() + 1;
  if (c.IssueDate == 0) c.IssueDate = common::WorkingDate();
  r.DOKLAD = Cut(c.DocumentNumber, 6);
  r.DATSPLAT = c.PaymentDate;
  r.DATVYST = c.IssueDate;
  // The internal number is fetched for each row, unlike the document number, which several rows
  // may share. CheckRowBeforeSave later uses it to recognise the row.
  r.INTDOKLAD = NextPaymentOrderInternalNumber(c.File);
  NormalizePaymentOrderRecord(r);
}

// The letters follow the kinds named in LoadRow: both sorts of invoice share one letter, and 5 or
// more falls to x. The result is always one character wide, as the list columns need.
std::string PaymentOrderKindLetter(uint8_t source) {
  switch (source) {
    case 0: return " ";
    case 1:
    case 2: return "f";
    case 3: return "m";
    case 4: return "d";
    default: return "x";
  }
}

namespace {

std::string Amount14(const TReal48& amount) {
  return common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", double(amount));
}
// Two characters in both cases, because the recipient follows directly without a blank between.
std::string PaidMark(const TPaymentOrderRecord& r) { return r.DATUHR.Get() != 0 ? "U " : std::string("· "_kam); }
// Cut and then padded, so that long and short names both take exactly 30 columns.
std::string Recipient30(const TPaymentOrderRecord& r) { return Pad(Cut(r.SUBJPLATBY.view(), 30), 30); }
std::string Reason20(const TPaymentOrderRecord& r) { return Pad(Cut(r.TEXTPLATBY.view(), 20), 20); }
std::string RecipientAccount(const TPaymentOrderRecord& r) { return r.UCETBANKY.str() + "/" + r.KODBANKY.str(); }

// The row of the due-date orders after its mark character.
std::string DueOrderRow(const TPaymentOrderRecord& r) {
  // One character in either case, placed right after the due date without a separator.
  const std::string processed = r.DATZPRAC.Get() != 0 ? std::string(1, char(251)) : " ";
  // A row without a batch number shows five blanks instead of a zero, which keeps the width.
  const std::string archive =
      r.ARCDOKLAD.Get() == 0 ? std::string(5, ' ') : common::RightAlignNumber(std::to_string(r.ARCDOKLAD.Get()), 5);
  // The order and widths of these pieces must match the text in PaymentOrderListHeading; a change
  // here needs the same change there.
  return PaymentOrderKindLetter(r.SOUBOR) + " " + Date10(r.DATSPLAT.Get()) + processed + " " + Amount14(r.CASTKA) +
         " " + PaidMark(r) + Recipient30(r) + " " + Reason20(r) + " " + r.CISUCTUV.str() + "/" + r.KODBANKYV.str() +
         " " + RecipientAccount(r) + " " + common::RightAlignNumber(std::to_string(r.INTDOKLAD.Get()), 6) + " " +
         Date10(r.ARCDATUM.Get()) + " " + archive + " ";
}

}  // namespace

std::string PaymentOrderListRow(const TPaymentOrderRecord& r, int order) {
  // The mark stays blank for a processed row that is not yet paid and for an unprocessed one that
  // is not overdue. A row due today is not overdue: the exclamation mark needs a due date before
  // the working date.
  std::string mark = " ";
  if (r.DATUHR.Get() != 0 && r.DATZPRAC.Get() != 0) mark = std::string(1, char(255));
  else if (r.DATZPRAC.Get() == 0 && r.DATSPLAT.Get() < common::WorkingDate()) mark = "!";
  // Orders 5 to 7 put their sort value in front of the due-date layout. Orders 10 to 13 use a
  // shorter layout that starts with the sorted column.
  switch (order) {
    case 5: return mark + r.DOKLAD.str() + " " + DueOrderRow(r);
    case 6: return mark + r.VARSYMB.str() + " " + DueOrderRow(r);
    case 7: return mark + r.CISFAKT.str() + " " + DueOrderRow(r);
    case 10:
      return mark + Amount14(r.CASTKA) + "  " + PaidMark(r) + Recipient30(r) + " " + RecipientAccount(r) + " " +
             Reason20(r);
    case 11:
      return mark + Recipient30(r) + " " + RecipientAccount(r) + " " + Amount14(r.CASTKA) + "  " + PaidMark(r) +
             Reason20(r);
    case 12:
      return mark + Recipient30(r) + " " + Amount14(r.CASTKA) + "  " + PaidMark(r) + RecipientAccount(r) + " " +
             Reason20(r);
    case 13:
      return mark + RecipientAccount(r) + " " + Amount14(r.CASTKA) + "  " + PaidMark(r) + Recipient30(r) + " " +
             Reason20(r);
    default: return mark + DueOrderRow(r);
  }
}

std::string PaymentOrderListHeading(int order) {
  // The leading blank stands over the mark character. Behind an added column it stands over the
  // separating blank instead, so the one text serves both cases: " DOKLAD" covers the mark and the
  // six digits.
  const std::string due = std::string(" T  SPLATNOST          ČÁSTKA Uh PŘÍJEMCE PLATBY      "_kam) +
                          std::string(10, ' ') + std::string("DŮVOD PLATBY         "_kam) +
                          std::string("    NA VRUB ÚČTU KÓDb "_kam) + std::string("VE PROSPĚCH ÚČTU KÓDb "_kam) +
                          "PORADI " + " ARCHIVACE/" + std::string("DÁVKA "_kam);
  switch (order) {
    case 5: return " DOKLAD" + due;
    case 6: return " VAR.SYMBOL" + due;
    case 7: return "    FAKTURA" + due;
    case 10:
      return std::string(
          "         ČÁSTKA Uh PŘÍJEMCE PLATBY                VE PROSPĚCH ÚČTU KÓDb DŮVOD PLATBY         "_kam);
    case 11:
      return std::string(
          " PŘÍJEMCE PLATBY                VE PROSPĚCH ÚČTU KÓDb         ČÁSTKA Uh DŮVOD PLATBY         "_kam);
    case 12:
      return std::string(
          " PŘÍJEMCE PLATBY                        ČÁSTKA Uh VE PROSPĚCH ÚČTU KÓDb DŮVOD PLATBY         "_kam);
    case 13:
      return std::string(
          " VE PROSPĚCH ÚČTU KÓDb         ČÁSTKA Uh PŘÍJEMCE PLATBY                DŮVOD PLATBY         "_kam);
    default: return due;
  }
}

std::string PaymentOrderListHints(bool archive) {
  // Each hint puts byte 1 before the key name and byte 2 before its label, and ShowKeyHints
  // receives the joined text with these bytes in it.
  auto k = [](std::string_view key, std::string_view label) {
    return "\x01" + std::string(key) + "\x02" + std::string(label);
  };
  // The archive offers no new row and no copy, and F4 is named as viewing, in line with the locks
  // that ApplyRowAccess sets there.
  if (archive)
    return k("F4", "-Prohlížení "_kam) + k("F6", "-Akce ") + k("F7", "-Třídění "_kam) + k("F8", "-Zruš "_kam) +
           k("F9", "-Příkaz "_kam) + k("F10", "-Menu");
  return k("F3", "-Nový "_kam) + k("F4", "-Oprav ") + k("F5", "-Kopie ") + k("F6", "-Akce ") +
         k("F7", "-Třídění "_kam) + k("F8", "-Zruš "_kam) + k("F9", "-Příkaz "_kam) + k("F10", "-Menu");
}

void MarkPaymentOrdersDueOnPaymentDate(recfile::TRecordFile* file) {
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (file == nullptr || selection == nullptr) return;
  // Old marks go first; the toggle below can then only set marks, so no test for marked rows is
  // needed.
  recfile::ResetSelection(selection, file);
  TPaymentOrderRecord r{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(file, 1);
  while (recfile::ReadNextByKey(file, Bytes(r), 1, number, key)) {
    // The day must match exactly, and processed rows are left out. The walk goes through the whole
    // index, and ReturnRecord is not set, so the list does not jump to a marked row.
    if (r.DATSPLAT.Get() != c.PaymentDate || r.DATZPRAC.Get() != 0) continue;
    // The mark hook sums the amount of the context's current row.
    c.Current = r;
    recfile::ToggleRecordMark(file, number, selection);
  }
  recfile::ResetEngineStatus();
}

bool BrowsePaymentOrders() {
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* file = c.File;
  // Without an open file there is nothing to browse, and the call ends before any hook is set.
  if (file == nullptr) return true;
  file->PrepareForm = PrepareRowForm;
  gMarkCount = 0;
  // The browse knows nothing of payment orders; row text, heading, form, search and sort reach it
  // through these members. Row text and heading receive the same order number, which keeps their
  // columns together.
  codelists::TListBrowse b;
  b.form = BuildRowForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 22;
  b.rowText = [](const uint8_t* r, int order) { return PaymentOrderListRow(Rec(r), order); };
  b.heading = [](int order) { return PaymentOrderListHeading(order); };
  b.currentRecord = ReadRowForList;
  b.newRecord = NewRow;
  b.searchForm = BuildPaymentOrderSearchField;
  b.searchKey = BuildPaymentOrderSearchKey;
  b.sort = ChoosePaymentOrderSortOrder;
  b.markCount = &gMarkCount;
  b.frame = DrawListFrame;
  // Done before the list opens, so that it does not start on an order without entries.
  CheckPaymentOrderSortOrder(file);
  // The two scope objects hold their hooks until this function returns, so they must stay named
  // variables that live through the browse below.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckRowBeforeSave);
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook, ShowListHints);
  ui::BrowseCommandHook.Set(PaymentOrderListCommand);
  // The context's current row is the buffer the list works in, which is why the form, the mark
  // hook and the frame can all read it from there.
  return codelists::BrowseCodeList(file, false, b, Bytes(c.Saved), Bytes(c.Current));
}

// The order files must be open before the call. The action menu cannot change files under a
// running list, so it leaves a request, the list ends, and the loop starts it again on the other
// file.
void RunPaymentOrderList() {
  for (;;) {
    BrowsePaymentOrders();
    TPaymentOrderContext& c = PaymentOrderContext();
    if (!c.SwitchFileRequest) return;
    // The request is cleared before the next round, or leaving the list would switch files again
    // without end.
    c.SwitchFileRequest = false;
    ClosePaymentOrderFile(c.File);
    // The flag is turned between closing and opening: 0 is the orders file, 1 the archive. The
    // list reads the file from the context at its next start, so it picks up the newly opened one.
    c.ShownFile = c.ShownFile == 0 ? 1 : 0;
    OpenPaymentOrderFile(c.File, c.ShownFile == 1);
  }
}

}  // namespace orb::bank
