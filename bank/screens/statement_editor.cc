/*
 * Runs the interactive entry of one bank statement as a loop over three parts: the header form,
 * the line list and the editor of a single line. Each part edits text buffers in the shared state
 * behind gEd, which are loaded from the bank context's header or the current payment item and
 * stored back after editing. The parts change the state value and return, and BankStatementEditor
 * then runs the next one. Save commands are only posted in the pending field, and the main loop
 * carries them out once the part has returned. Totals are recomputed after changes to lines or
 * header.
 */
#include "bank/screens/statement_editor.h"

#include <algorithm>

#include "bank/core/bank_accounts.h"
#include "bank/screens/bank_import.h"
#include "bank/screens/bank_import_screen.h"
#include "bank/core/bank_settings.h"
#include "bank/screens/bank_settings_dialog.h"
#include "bank/screens/import_stack.h"
#include "bank/screens/import_stack_lists.h"
#include "bank/screens/payment_matching_screen.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "bank/screens/statement_documents.h"
#include "bank/core/statement_save.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "platform/console.h"
#include "platform/key_count.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// Commands of the entry screens (the program's function-key bindings).
enum : uint8_t {
  // Each value here is 35 or more, which LeftWithoutValidation relies on to let a function key
  // leave a field without its lookup or check. A new command below 35 would be treated as plain
  // field movement.
  kCmdRates = 37,
  kCmdSave = 38,
  kCmdNew = 39,
  kCmdReceived = 40,
  kCmdIssued = 41,
  kCmdImport = 42,
  kCmdBalance = 43,
  kCmdDeleteLine = 44,
  kCmdSign = 47,
  kCmdSaveContinue = 48,
  kCmdSettings = 52,
  kCmdImportStack = 53
};

// The Enter key's glyph pair of the hint lines.
const std::string kEnter = "\x11\xD9";

// Window rows: the column heading stands on row 8, the seven list rows on 9 to 15 and the line
// editor on row 18.
constexpr int kListTop = 9, kListRows = 7, kLineRow = 18;

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The header screen's fields are bound to these members, so they must be loaded before a draw and
// must outlive the screen. Only account, code, statement, document, ico, date and rate travel back
// to the record; the others are display only.
struct THeaderForm {
  std::string account, code, currency, name, suau, statement, document, lines, ico;
  int32_t date = 0, balanceDate = 0;
  TReal48 rate, opening, credit, debit, closing;
};
// Edit buffers of one line. Kind and side are display text only: StoreLineForm leaves them out,
// and the values behind them change in the payment item itself.
struct TLineForm {
  std::string symbol, invoice, kind, account, side, text;
  int32_t date = 0;
  TReal48 amount;
  // The same values as shown (a blank and a zero text count as one).
  bool SameAs(const TLineForm& o) const {
    // Normalising may turn an empty field into zeros or the reverse, so "" and "0000" must not
    // count as an edit by the user.
    auto same = [](const std::string& a, const std::string& b) {
      const std::string ta = common::TrimText(a), tb = common::TrimText(b);
      return ta == tb || (common::IsBlankOrZero(ta) && common::IsBlankOrZero(tb));
    };
    return same(symbol, o.symbol) && same(invoice, o.invoice) && same(kind, o.kind) && same(account, o.account) &&
           same(side, o.side) && same(text, o.text) && date == o.date && double(amount) == double(o.amount);
  }
};

// Which part of the statement the editor is in: the header, the line
// editor, or the list of the statement's lines.
enum TEditorPart : uint8_t { epHeader = 1, epLineEditor = 2, epLineList = 3 };

// The fields of the line form that a refused line sends the cursor back to.
constexpr int kLineAccountField = 4;
// Both numbers are positions in the order of the Add calls in BuildLineScreen, counted from 0:
// symbol 0, invoice 1, kind 2, date 3, account 4, side 5, text 6, amount 7. Inserting a field
// there shifts these constants, the hints and the tests in OnLineFieldExit.
constexpr int kLineAmountField = 7;

// One instance lives on the stack of BankStatementEditor for the length of a run; everything the
// parts hand to each other goes through it.
struct TEditorState {
  THeaderForm h;
  TLineForm l;
  uint8_t state = epHeader;
  // With 1 the editor skips the fill from the bank account at the start and ends after the first
  // successful save; otherwise a save is followed by the next new statement.
  uint8_t startKind = 0;
  bool exit = false;
  bool linesEditable = true;
  size_t cursor = 0;  // 0-based line under the cursor; == size past the end
  // A save command waiting for the main loop, 0 when there is none. It is cleared before the save
  // runs, so a refused save is not repeated by itself.
  uint8_t pending = 0;
  // A statement built by the import is on screen and unsaved; the key count
  // taken when the whole-file import was confirmed.
  bool importActive = false;
  // The reading of the platform's key counter against which AskContinueImport measures how many
  // keys came since the last document.
  uint32_t keyMark = 0;
  bool closedAtStart = false;  // the period was closed when the editor began
  // Values taken when a field is entered: the first two restore the header after a cancelled
  // account lookup, the last two tell whether the symbol or the account of a line was changed.
  std::string accountOnEntry, codeOnEntry, symbolOnEntry, accountFieldOnEntry;
  ui::TEntryScreen* header = nullptr;  // the header screen, shown while the lines are edited
};
// The field callbacks receive only the screen, so they reach the editor through this pointer. It
// is null outside BankStatementEditor; of the functions here, only PaymentKindCode,
// FormatPaymentItemRow and CopyFieldFromPreviousLine work without it.
TEditorState* gEd = nullptr;

// The same side is shown from two viewpoints. Side 1 reads MD as the side of the document's line,
// or 1 as the bank account's own side, where the field hint gives 1 = DAL. The text is padded to
// three characters because it fills a fixed column of the list.
std::string SideText(uint8_t side) {
  if (Ins().InsBankaTxtStrany) return side == 1 ? "MD " : "DAL";
  return side == 1 ? "1  " : "3  ";
}

std::string EditorKindLetter(uint8_t kind) {
  switch (kind) {
    case 1: return "D";
    case 2: return "O";
    case 3: return "U";
    case 4: return "B";
    default: return " ";
  }
}

void LoadHeaderForm(const TBankDocumentHeader& h) {
  THeaderForm& f = gEd->h;
  f.account = h.UCETBANKY.str();
  f.code = h.KODBANKY.str();
  f.currency = h.KODMENY.str();
  f.name = h.NAZEVBANKY.str();
  f.suau = h.SUAU.str();
  f.statement = h.PORADOVECI.str();
  f.document = h.DOKLAD.str();
  // The count comes from the entered lines, not from the header record, so it is right only after
  // a reload that follows a change of the lines.
  f.lines = common::RightAlignNumber(std::to_string(StatementEntry().Items.size()), 3);
  f.ico = h.ICOZAPOCET.str();
  f.date = h.DATZUST.Get();
  f.rate = h.KURZMENY;
  f.balanceDate = h.SDATZUST.Get();
  f.opening = h.SZUSTATEK;
  f.credit = h.KREDIT;
  f.debit = h.DEBET;
  f.closing = h.ZUSTATEK;
}

// Takes back exactly the fields that BuildHeaderScreen leaves unprotected. The account is cut to
// its length but not trimmed, unlike the other texts.
void StoreHeaderForm(TBankDocumentHeader& h) {
  const THeaderForm& f = gEd->h;
  h.UCETBANKY = Cut(f.account, 16);
  h.KODBANKY = Cut(common::TrimText(f.code), 4);
  h.PORADOVECI = Cut(common::TrimText(f.statement), 4);
  h.DOKLAD = Cut(common::TrimText(f.document), 6);
  h.ICOZAPOCET = Cut(common::TrimText(f.ico), 8);
  h.DATZUST = f.date;
  h.KURZMENY = f.rate;
}

void LoadLineForm(const TBankPaymentItem& i) {
  TLineForm& f = gEd->l;
  f.symbol = common::TrimText(i.VariableSymbol);
  f.invoice = common::TrimText(i.InvoiceNumber);
  f.kind = EditorKindLetter(i.Kind);
  f.date = i.PaymentDate;
  f.account = i.Account;
  f.side = SideText(i.Side);
  f.text = i.Text;
  f.amount = i.Amount;
}

// Kind and Side are not stored from the form: invoice matching and the posting codes work on the
// item directly, and the side is flipped in OnLineFieldExit. LoadLineForm then renews their text.
void StoreLineForm(TBankPaymentItem& i) {
  const TLineForm& f = gEd->l;
  i.VariableSymbol = f.symbol;
  i.InvoiceNumber = f.invoice;
  i.PaymentDate = f.date;
  i.Account = f.account;
  i.Text = f.text;
  i.Amount = double(f.amount);
}

// The key hints stand on the hint row above the bottom row, the key names in
// the key colour; the bottom row keeps the field hints (the message line).
void ShowStatementKeyHints() {
  // The row depends on the state: F3 is offered for an existing statement only, and F2 takes the
  // place of F6 as soon as there is a line, so it must be shown again whenever the header part is
  // entered.
  const TStatementEntry& e = StatementEntry();
  std::string hints;
  if (e.Existing) hints += std::string("\1F3\2-Nový "_kam);
  if (!e.Items.empty()) hints += std::string("\1F2\2-Ulož "_kam);
  else hints += "\1F6\2-Import ";
  hints += std::string("\1F7\2-Zůstatek "_kam) + std::string("\1F10\2-Kurz \1F11\2-Nastavení \1ESC\2-Konec "_kam);
  ui::ShowKeyHints(hints);
}

void ShowLineKeyHints() {
  ui::ShowKeyHints(std::string("\1F4\2-Přijaté FA \1F5\2-Vystavené FA \1F10\2-Předpisy \1ESC\2-Únik "_kam));
}

// The hint line of each header field, by field number; the protected
// fields have none.
const std::string_view kHeaderHints[16] = {
    "Číslo účtu u peněžního ústavu"_kam,
    "Směrový kód banky"_kam,
    "",
    "Název účtu"_kam,
    "",
    "Pořadové číslo výpisu banky"_kam,
    "Číslo účetního dokladu"_kam,
    "",
    "IČ - firmy, se kterou bude proveden zápočet"_kam,
    "Datum výpisu"_kam,
    "Kurz",
    "Datum posledního zůstatku"_kam,
    "Poslední zůstatek na účtu"_kam,
    "",
    "",
    "",
};

// The hint line of each line-editor field; the side's hint follows the
// setting that shows the sides as MD/DAL.
std::string_view LineFieldHint(int field) {
  switch (field) {
    case 0: return "Variabilní symbol "_kam;
    case 1: return "Číslo faktury"_kam;
    case 3: return "Datum provedení úhrady "_kam;
    case 4: return "Saldokontní účty"_kam;
    case 5:
      return Ins().InsBankaTxtStrany ? "Strana účtu {MD-DAL} řádku dokladu, změna hodnoty mezerníkem ..."_kam
                                     : "Strana účtu banky {1 = DAL}, {3 = MD}, změna hodnoty mezerníkem ..."_kam;
    case 6: return "Popis účetní operace"_kam;
    case 7: return "Částka pro zaúčtování úhrady"_kam;
    default: return "";
  }
}

void DrawLineList() {
  const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
  const uint8_t normal = ui::ColorSets().PickColors[0], current = ui::ColorSets().PickColors[4];
  ui::WriteInWindow(1, kListTop - 1,
                    std::string("Var.Symbol│   Faktura│T│ Datum  │ SuAu │Typ│Text                │  Hodnota ..."_kam),
                    normal);
  size_t first = gEd->cursor >= size_t(kListRows) ? gEd->cursor - kListRows + 1 : 0;
  for (int r = 0; r < kListRows; ++r) {
    const size_t n = first + size_t(r);
    const TBankPaymentItem* item = n < items.size() ? &items[n] : nullptr;
    // The row just past the last line is drawn as a dotted placeholder, the place of a new line;
    // rows beyond it are blank.
    std::string row = n <= items.size() ? FormatPaymentItemRow(item) : std::string(78, ' ');
    row = Pad(Cut(row, 78), 78);
    // The highlight is drawn only while the list itself has the keyboard; under the header or the
    // line editor all rows look alike.
    ui::WriteInWindow(1, kListTop + r, row, gEd->state == epLineList && n == gEd->cursor ? current : normal);
  }
}

void RedrawHeader(ui::TEntryScreen& s) {
  LoadHeaderForm(GetBankContext().Header);
  ui::DrawEntryScreen(s);
}

// The rate has no meaning for a statement in CZK and the company number none outside an offsetting
// statement, so those fields are hidden. To be called again after anything that may change the
// currency or the account.
void ApplyHeaderVisibility(ui::TEntryScreen& s) {
  const TBankDocumentHeader& h = GetBankContext().Header;
  ui::SetFieldHidden(s, 10, h.KODMENY.view() == "CZK");
  ui::SetFieldHidden(s, 8, !IsOffsettingStatement(h));
}

// Opens the list of bank accounts positioned on the typed account and bank code, and fills the
// header from the chosen record. Without a choice, or when the account file is not open, the
// account and code go back to what they were when the field was entered, so a typed but
// unconfirmed account does not stay in the header.
bool LookupStatementBankAccount(ui::TEntryScreen& s) {
  TBankContext& c = GetBankContext();
  TBankAccountFileState& a = BankAccounts();
  bool chosen = false;
  if (IsBankAccountFileOpen()) {
    TBankAccountRecord probe{};
    probe.KodBanky = c.Header.KODBANKY;
    probe.CisloUctu = c.Header.UCETBANKY;
    // The probe is normalised before the key is built, so that the typed values take the same form
    // as those of stored records and the list opens at the right place.
    NormalizeBankAccountRecord(probe);
    a.File->CurrentKey = 1;
    BuildBankAccountKey(a.File->CurrentKeyText, reinterpret_cast<const uint8_t*>(&probe), 1);
    // The list answers false when a record was chosen (true: left with Esc).
    chosen = !BrowseBankAccounts(a.File, true);
  }
  if (chosen) {
    const TBankAccountRecord account = a.Record;
    SetStatementCurrencyFromAccount(account.SuAu.view(), c.Header);
    FillHeaderFromBankAccount(c.Header, account, StatementEntry().Existing);
    DefaultStatementRate(c.Header);
    // The company number's field is hidden for an ordinary statement, so a number left from an
    // earlier offsetting account is reset here, where the user could no longer do it.
    if (!IsOffsettingStatement(c.Header)) c.Header.ICOZAPOCET = "00000000";
  } else {
    c.Header.UCETBANKY = Cut(gEd->accountOnEntry, 16);
    c.Header.KODBANKY = Cut(gEd->codeOnEntry, 4);
  }
  ApplyHeaderVisibility(s);
  return chosen;
}

// Ctrl+F6 of the header: the import stack, browse only, or the report that
// it holds nothing.
void ShowImportStackFromEditor() {
  const std::string name = GetBankImportFileName();
  TImportStackFile stack;
  if (!OpenStackFile(stack, name)) {
    // The path is split for the report: the directory is the full name less as many characters as
    // the file name has.
    const std::string file = shell::FileNamePart(name);
    ReportHook(BoxedLineHook("Import bankovních transakcí"_kam) + std::string("Adresář : "_kam) +
               name.substr(0, name.size() - file.size()) + "\n" + "Soubor  : " + file + "\n" +
               std::string("V zásobníku banky nejsou žádné údaje."_kam));
    return;
  }
  ShowImportStack(stack);
  CloseStackFile(stack);
}

// True for Esc, for leaving without storing and for the function-key commands. A save from the
// middle of the account field therefore passes without the lookup; CheckStatementBeforeSave, which
// SaveAndContinue calls first, is the check that counts then.
bool LeftWithoutValidation(uint8_t cmd) { return cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || cmd >= 35; }

void OnHeaderFieldEnter(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // The hint table has 16 entries, one for each header field.
  if (s.current->number < 16) MessageLineHook(std::string(kHeaderHints[s.current->number]));
  TBankContext& c = GetBankContext();
  gEd->accountOnEntry = c.Header.UCETBANKY.str();
  gEd->codeOnEntry = c.Header.KODBANKY.str();
}

// Stores the form, checks the field being left and redraws everything from the record. A refused
// check keeps the cursor where it is by overwriting the entry loop's command with ecNone; for the
// account, code and document fields the next field is also set to the same one.
void OnHeaderFieldExit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TBankContext& c = GetBankContext();
  // A reference, not a copy: assigning to it changes what the entry loop does next.
  uint8_t& cmd = ui::LastEntryCommand();
  const int field = s.current->number;
  // Asked before RedrawHeader at the end reloads the form buffers from the normalised record.
  const bool changed = ui::CurrentFieldChanged(s);
  StoreHeaderForm(c.Header);
  const bool forward = cmd == ui::ecEnter || cmd == ui::ecTab || cmd == ui::ecRight || cmd == ui::ecDown;
  const bool back = cmd == ui::ecPrevField || cmd == ui::ecShiftTab || cmd == ui::ecLeft || cmd == ui::ecUp;
  if ((field == 0 || field == 1) && !LeftWithoutValidation(cmd)) {
    const bool empty = common::TrimText(field == 0 ? gEd->h.account : gEd->h.code).empty();
    // A filled account left forwards, or a filled code left backwards, only moves between the two
    // halves of one number, so no list opens yet. Typing the account and Enter goes on to the
    // code; Enter there opens the list. An empty field opens it at once.
    const bool skip = (field == 0 && forward) || (field == 1 && back);
    if (empty || !skip) {
      if (LookupStatementBankAccount(s)) {
        // After a choice the cursor jumps over the protected and numbering fields to the company
        // number (8) of an offsetting statement, otherwise to the date (9).
        s.current->explicitNext = IsOffsettingStatement(c.Header) ? 8 : 9;
      } else {
        cmd = ui::ecNone;
        s.current->explicitNext = int16_t(field);
      }
    } else {
      // Drops a jump target left by an earlier exit, which would otherwise still apply to this
      // plain move.
      s.current->explicitNext = -1;
    }
  }
  if (field == 6 && !LeftWithoutValidation(cmd)) {
    // The number is normalised first, so that the check sees it in the form in which it will be
    // stored.
    NormalizeBankDocumentHeader(c.Header);
    if (!CheckStatementNumber(c.Header, true)) {
      cmd = ui::ecNone;
      s.current->explicitNext = 6;
    } else {
      s.current->explicitNext = -1;
    }
  }
  // An unchanged date is not checked again unless RecheckDate asks for it, and that flag falls
  // only after the check has passed.
  if (field == 9 && !LeftWithoutValidation(cmd) && (changed || c.RecheckDate)) {
    if (CheckStatementDate()) c.RecheckDate = false;
    else cmd = ui::ecNone;
  }
  if (field == 10 && !LeftWithoutValidation(cmd) && changed && c.Header.CIZIMENA) {
    TBankAccountRecord account{};
    // The typed rate is compared with the average rate kept at the bank account. When the account
    // cannot be found the rate is compared with itself, so no deviation can arise from a missing
    // average.
    const double average =
        IsBankAccountFileOpen() && FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account)
            ? double(account.PrumernyKurz)
            : double(c.Header.KURZMENY);
    if (!CheckStatementRate(double(c.Header.KURZMENY), average)) cmd = ui::ecNone;
  }
  NormalizeBankDocumentHeader(c.Header);
  RecomputeStatementTotals(c.Header);
  RedrawHeader(s);
}

// The order of the Add calls gives the fields their numbers 0 to 15, on which the hint table, the
// exit checks, the visibility rules and the protection list below depend. Add or move a field only
// together with all of those.
void BuildHeaderScreen(ui::TEntryScreen& s, const ui::TWindowArea& area) {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::PrepareDialogEntryScreen(s, colours, area);
  ui::SetWrapMode(s, 2);
  THeaderForm& f = gEd->h;
  ui::AddStringField(s, " Účet   : "_kam, 1, 1, std::string(16, 'X'), 1, 11, 16, 0, nullptr, f.account);
  ui::AddStringField(s, "/", 1, 28, "9999", 1, 29, 4, 0, nullptr, f.code);
  ui::AddStringField(s, "", 1, 34, "XXX", 1, 34, 3, 0, nullptr, f.currency);
  ui::AddStringField(s, " Název  : "_kam, 2, 1, std::string(29, 'X'), 2, 11, 29, 0, nullptr, f.name);
  ui::AddStringField(s, " SuAu   : "_kam, 3, 1, "999999", 3, 11, 6, 0, nullptr, f.suau);
  ui::AddStringField(s, " Výpis  : "_kam, 4, 1, "9999", 4, 11, 4, 0, nullptr, f.statement);
  ui::AddStringField(s, " Doklad : "_kam, 5, 1, "999999", 5, 11, 6, 0, nullptr, f.document);
  ui::AddStringField(s, "Ř:"_kam, 5, 19, "999", 5, 21, 3, 0, nullptr, f.lines);
  ui::AddStringField(s, "IČ : "_kam, 4, 19, "99999999", 4, 24, 8, 0, nullptr, f.ico);
  ui::AddDateField(s, " Datum  : "_kam, 6, 1, "", 6, 11, 0, 0, 0x7fffffff, f.date);
  ui::AddRealField(s, "Kurz : ", 6, 21, "99.99999999", 6, 28, 0, 0, 99, 8, f.rate);
  ui::AddDateField(s, " Datum zůstatku     : "_kam, 1, 40, "", 1, 62, 0, 0, 0x7fffffff, f.balanceDate);
  ui::AddRealField(s, " Počáteční zůstatek : "_kam, 2, 40, "###,###,###.##", 2, 62, 0, -1e12, 1e12, 2, f.opening);
  ui::AddRealField(s, " Ve prospěch účtu   : "_kam, 3, 40, "###,###,###.##", 3, 62, 0, -1e12, 1e12, 2, f.credit);
  ui::AddRealField(s, " Na vrub účtu       : "_kam, 4, 40, "###,###,###.##", 4, 62, 0, -1e12, 1e12, 2, f.debit);
  ui::AddRealField(s, " Konečný zůstatek   : "_kam, 5, 40, "###,###,###.##", 5, 62, 0, -1e12, 1e12, 2, f.closing);
  for (int n : {2, 3, 4, 7, 11, 12, 13, 14, 15}) ui::SetFieldProtection(s, n, true);
  // From the line count on every field must be filled: the date above all.
  for (int n = 7; n <= 15; ++n)
    if (ui::TEntryField* f = ui::FieldByNumber(s, n)) f->options = uint16_t(f->options | ui::efoRequired);
  s.preEdit = OnHeaderFieldEnter;
  s.postEdit = OnHeaderFieldExit;
  // The list lies in the same window below the header, so each draw of the header paints it again.
  s.afterDraw = [](ui::TEntryScreen&) { DrawLineList(); };
  ApplyHeaderVisibility(s);
}

// The dialog " Počáteční zůstatek ": the date and the opening balances of
// the statement (the foreign one for a statement in a currency).
void EditOpeningBalances() {
  // Works on local copies that reach the header only when the dialog is accepted. The caller has
  // to recompute the totals afterwards, since the closing balance depends on the opening one.
  TBankContext& c = GetBankContext();
  TBankDocumentHeader& h = c.Header;
  const bool foreign = h.CIZIMENA != 0;
  const std::string home = "CZK";
  int32_t date = h.SDATZUST.Get();
  // While a foreign statement is edited SZUSTATEK holds the currency.
  TReal48 homeBalance = foreign ? h.CMSZUSTAT : h.SZUSTATEK;
  // The two variables are named by currency while the record's fields swap their roles. A foreign
  // statement opening with 100.00 in its currency and 2,500.00 at home has 100.00 in SZUSTATEK and
  // 2,500.00 in CMSZUSTAT; the store below puts them back the same way round.
  TReal48 foreignBalance = foreign ? h.SZUSTATEK : h.CMSZUSTAT;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(20, 8, 62, foreign ? 13 : 12, true, true, true, colours[0], colours[1], colours[2],
                                  " Počáteční zůstatek "_kam);
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  ui::TEntryScreen s;
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  ui::SetWrapMode(s, 2);
  ui::AddDateField(s, " Datum zůstatku : "_kam, 1, 1, "", 1, 20, 0, 0, 0x7fffffff, date);
  ui::AddRealField(s, " V účetní měně  : "_kam, 2, 1, "###,###,###.##", 2, 20, 0, -1e12, 1e12, 2, homeBalance);
  if (foreign)
    ui::AddRealField(s, " V cizí měně    : "_kam, 3, 1, "###,###,###.##", 3, 20, 0, -1e12, 1e12, 2, foreignBalance);
  s.afterDraw = [&](ui::TEntryScreen&) {
    ui::WriteInWindow(35, 2, home, colours[0]);
    if (foreign) ui::WriteInWindow(35, 3, h.KODMENY.str(), colours[0]);
  };
  ui::DrawEntryScreen(s);
  const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
  // Only passing the last field or the save command accepts the values; any other way out leaves
  // the header as it was.
  if (cmd != ui::ecPastLast && cmd != kCmdSave) return;
  h.SDATZUST = date;
  h.SZUSTATEK = foreign ? foreignBalance : homeBalance;
  h.CMSZUSTAT = foreign ? homeBalance : foreignBalance;
}

// ---- The line editor -----------------------------------------------------------

void OnLineFieldEnter(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(std::string(LineFieldHint(s.current->number)));
  if (s.current->number == 0) gEd->symbolOnEntry = gEd->l.symbol;
  if (s.current->number == 4) gEd->accountFieldOnEntry = gEd->l.account;
}

// Moves the form into the item, applies what follows from the field being left, then normalises
// the item and loads the form from it again, because matching, account names and normalising all
// change the item and not the form.
void OnLineFieldExit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  TBankPaymentItem& item = e.Current;
  uint8_t& cmd = ui::LastEntryCommand();
  const int field = s.current->number;
  StoreLineForm(item);
  const bool imported = IsImportedStatement(c.Header);
  // The invoice is looked up when the symbol was changed, when it is blank, or when the line has
  // no account yet. Passing an unchanged symbol on a line with an account does not overwrite what
  // the user has entered since.
  if (field == 0 && cmd != ui::ecCancel &&
      (common::TrimText(gEd->l.symbol) != common::TrimText(gEd->symbolOnEntry) ||
       common::TrimText(gEd->l.symbol).empty() || common::IsBlankOrZero(item.Account))) {
    if (MatchPaymentToInvoice(item.VariableSymbol, item, imported, c.Header.DATZUST.Get(), 1)) {
      if (Ins().InsBankaTxtStrany && !imported) FlipPaymentItemSigns(item);
      // In a foreign statement Amount is in the currency and SecondAmount in the home currency.
      // The matched values are exchanged to fit that when the invoice supplies the foreign value;
      // otherwise both are zeroed and the user enters the amount.
      if (c.Header.CIZIMENA) {
        if (ForeignValueFromInvoice()) std::swap(item.Amount, item.SecondAmount);
        else item.Amount = item.SecondAmount = 0;
      }
      CheckOffsettingItem(item, c.Header);
    }
    // The matched symbol becomes the new starting value, so that leaving the field again does not
    // count as another change.
    gEd->symbolOnEntry = item.VariableSymbol;
  }
  if (field == 4 && cmd != ui::ecCancel && item.Account != gEd->accountFieldOnEntry) {
    // A new account brings its name as the line's text, but on an imported statement the bank's
    // own text is kept unless it is blank. The branch below fills a blank text even when the
    // account did not change.
    const std::string name = codelists::GetAccountName(item.Account);
    if (!common::TrimText(name).empty() && (!imported || common::TrimText(item.Text).empty()))
      item.Text = Cut(name, 20);
  } else if (field == 4 && common::TrimText(item.Text).empty()) {
    item.Text = Cut(codelists::GetAccountName(item.Account), 20);
  }
  // The side is not typed: Space or any character flips it between 1 and 0, and the reload at the
  // end writes the matching text over the typed character.
  if (field == 5 && (cmd == ui::ecToggle || cmd == ui::ecChar)) item.Side = item.Side == 1 ? 0 : 1;
  NormalizePaymentItem(item);
  // Recomputed whenever a field is left, from the statement's rate: 10.33 at 24.655 makes
  // 254.68615, rounded to 254.69. A zero rate would wipe the second amount, so it is then left
  // alone.
  if (c.Header.CIZIMENA && !common::IsZeroReal(double(c.Header.KURZMENY))) {
    double second = item.Amount * double(c.Header.KURZMENY);
    common::RoundToHundredths(second);
    item.SecondAmount = second;
  }
  LoadLineForm(item);
  ui::DrawEntryScreen(s);
}

void BuildLineScreen(ui::TEntryScreen& s, const ui::TWindowArea& area) {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  // The line screen covers only the line's row of the window: its fields in
  // the list's columns, with their brackets, are one column wider than the
  // window, so the screen scrolls sideways; over the whole window that
  // scrolling copy would blank the header rows and the list above the line.
  ui::TWindowArea band = area;
  // Rows of the window count from 1, so line row 18 lies 17 below the top: an inner area starting
  // at screen row 3 puts the band on row 20. Inside the band the fields then stand on row 1.
  band.top = area.top + kLineRow - 1;
  band.bottom = band.top;
  ui::PrepareDialogEntryScreen(s, colours, band);
  ui::SetWrapMode(s, 2);
  TLineForm& f = gEd->l;
  const int r = 1;
  // The columns repeat those of FormatPaymentItemRow (1, 12, 23, 25, 34, 41, 45, 66), so that the
  // edited line stands under the list's heading. Change both together.
  ui::AddStringField(s, "", r, 1, "9999999999", r, 1, 10, 0, nullptr, f.symbol);
  ui::AddStringField(s, "", r, 12, "9999999999", r, 12, 10, 0, nullptr, f.invoice);
  ui::AddStringField(s, "", r, 23, "X", r, 23, 1, 0, nullptr, f.kind);
  ui::AddDateField(s, "", r, 25, "", r, 25, 0, 0, 0x7fffffff, f.date);
  ui::AddStringField(s, "", r, 34, "999999", r, 34, 6, 0, codelists::ValidateAccountCode, f.account);
  ui::AddStringField(s, "", r, 41, "XXX", r, 41, 3, 0, nullptr, f.side);
  ui::AddStringField(s, "", r, 45, std::string(20, 'X'), r, 45, 20, 0, nullptr, f.text);
  ui::AddRealField(s, "", r, 66, "##########.##", r, 66, 0, -1e12, 1e12, 2, f.amount);
  ui::SetFieldProtection(s, 2, true);
  // On an imported statement the date, the side and the amount are the bank's data, and they stay
  // locked unless the setting allows imported lines to be corrected.
  if (IsImportedStatement(GetBankContext().Header) && !Ins().InsOpravImpBanky)
    for (int n : {3, 5, 7}) ui::SetFieldProtection(s, n, true);
  s.preEdit = OnLineFieldEnter;
  s.postEdit = OnLineFieldExit;
  s.afterDraw = [](ui::TEntryScreen&) { DrawLineList(); };
}

// A line left by acceptance: the checks, the posting dimensions and the
// exchange-rate difference; false sends the cursor back (field).
bool AcceptLine(TBankPaymentItem& item, int& field, bool existing) {
  TBankContext& c = GetBankContext();
  NormalizePaymentItem(item);
  if (!CheckPaymentItem(field, item)) return false;
  // A cancelled dimensions dialog refuses the line and returns to the account, since it is the
  // account that asks for them.
  if (!EditLinePostingKey(item, c.Header, existing)) {
    field = kLineAccountField;
    return false;
  }
  if (!EditItemExchangeDifference(item, c.Header)) {
    field = kLineAmountField;
    return false;
  }
  return true;
}

// Without lines there is no list to stand in, so the editor falls back to the header. The current
// item is reset as well, so that abandoned input does not turn up in the next line.
void ReturnToHeaderOrList() {
  gEd->state = StatementEntry().Items.empty() ? epHeader : epLineList;
  NewPaymentItem();
}

// The header shown over the lines with its present values (the line
// screen is laid over the whole window, and pick lists cover the header).
void ShowHeaderOverLines() {
  if (gEd->header == nullptr) return;
  ApplyHeaderVisibility(*gEd->header);
  RedrawHeader(*gEd->header);
}

// The line editor until the editor leaves it.
void RunLineEditor(const ui::TWindowArea& area) {
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  ShowLineKeyHints();
  const bool existing = gEd->cursor < e.Items.size();
  // The user edits a copy; the statement's line is replaced only on acceptance, so Esc leaves it
  // as it was.
  if (existing) e.Current = e.Items[gEd->cursor];
  else NewPaymentItem();
  int start = 0;
  // The new line as offered; it stays "offered" until a pick or a key of
  // the editor changes the item behind the form.
  TBankPaymentItem blank = e.Current;
  while (gEd->state == epLineEditor && !gEd->exit) {
    // Tested before the editing: it catches changes made to the item between passes, such as an
    // invoice picked from a list, which the comparison of the form with its first display cannot
    // see.
    const bool blankOffered = !existing && e.Current.Kind == blank.Kind &&
                              e.Current.InvoiceNumber == blank.InvoiceNumber &&
                              e.Current.VariableSymbol == blank.VariableSymbol && e.Current.Amount == blank.Amount;
    ui::TEntryScreen s;
    BuildLineScreen(s, area);
    ShowHeaderOverLines();
    LoadLineForm(e.Current);
    const TLineForm shown = gEd->l;
    ui::DrawEntryScreen(s);
    const uint8_t cmd = ui::EditEntryScreen(s, start, !gEd->linesEditable);
    const int current = s.currentNumber;
    // Compares the form with what was shown at the start of this pass, so it speaks for this pass
    // alone; blankOffered covers the earlier ones.
    const bool untouched = !existing && gEd->l.SameAs(shown) && e.Current.Kind == 0 && blank.Kind == 0;
    StoreLineForm(e.Current);
    ui::DisposeEntryScreen(s);
    start = 0;
    // A save from a new line left as it was offered: the line is no line
    // of the statement; the statement is saved with the lines it has.
    if (untouched && blankOffered && (cmd == kCmdSave || cmd == kCmdSaveContinue)) {
      NewPaymentItem();
      if (e.Items.empty()) {
        gEd->state = epHeader;  // nothing to save: back to the header
      } else {
        // The save is only posted; the change of state ends this part and the main loop carries it
        // out.
        gEd->pending = cmd;
        gEd->state = epLineList;
      }
      break;
    }
    if (cmd == ui::kPlusKeyExitCommand) {
      // The plus key copies the field from the line above and moves on: from the invoice (1) to
      // the date (3), because the kind between them is protected, otherwise to the next field, and
      // no further than the amount (7).
      CopyFieldFromPreviousLine(current, e.Current, gEd->cursor);
      start = std::min(current == 1 ? 3 : current + 1, 7);
      continue;
    }
    if (cmd == ui::ecCancel) {
      ReturnToHeaderOrList();
      break;
    }
    if (cmd == ui::ecLeaveNoStore) {
      gEd->exit = true;
      break;
    }
    if (cmd == kCmdReceived || cmd == kCmdIssued) {
      const bool imported = IsImportedStatement(c.Header);
      const bool chosen = cmd == kCmdReceived
                              ? PayReceivedInvoiceFromList(e.Current, imported, c.Header.DATZUST.Get(), 1)
                              : PayIssuedInvoiceFromList(e.Current, imported, c.Header.DATZUST.Get(), 1);
      if (chosen) {
        if (cmd == kCmdReceived && Ins().InsBankaTxtStrany) FlipPaymentItemSigns(e.Current);
        // With the invoice taken over, the cursor goes on to the invoice number, so that the
        // symbol is not entered again at once.
        start = 1;
      }
      continue;
    }
    // The command that opens the exchange rates in the header picks a posting code here; both
    // screens offer it as F10.
    if (cmd == kCmdRates) {
      PickPostingCodeForItem(e.Current, c.Header.DATZUST.Get());
      continue;
    }
    if (cmd == kCmdSign) {
      // Makes the amount negative rather than switching its sign: 500 becomes -500, and -500 stays
      // so.
      if (!common::IsZeroAmount(e.Current.Amount)) e.Current.Amount = -std::abs(e.Current.Amount);
      continue;
    }
    const bool accept = cmd == ui::ecPastLast || cmd == kCmdSave || cmd == kCmdSaveContinue;
    // Any other command only rebuilds the screen and begins at the first field.
    if (!accept) continue;
    int field = 0;
    if (!AcceptLine(e.Current, field, existing)) {
      // The next pass opens on the field that AcceptLine refused.
      start = field;
      continue;
    }
    if (!existing) {
      OfferAccountingDocumentForLine(e.Current);
      e.Items.push_back(e.Current);
      RecomputeStatementTotals(c.Header);
      // The cursor goes past the end, so that the next new line is again an append and the plus
      // key finds the line just added as the previous one.
      gEd->cursor = e.Items.size();
      NewPaymentItem();
      // The offered line is remembered anew, because its defaults may differ from those of the
      // first one.
      blank = e.Current;
      if (cmd == kCmdSave || cmd == kCmdSaveContinue) {
        gEd->pending = cmd;
        gEd->state = epLineList;
      }
    } else {
      e.Items[gEd->cursor] = e.Current;
      RecomputeStatementTotals(c.Header);
      // Moves to the next line; after the last one this is the place of a new line.
      gEd->cursor = std::min(gEd->cursor + 1, e.Items.size());
      gEd->state = epLineList;
      if (cmd == kCmdSave || cmd == kCmdSaveContinue) gEd->pending = cmd;
    }
  }
}

// The line list: cursor keys, Enter to edit, Esc to the header, F2 save,
// F8 deletes, F4/F5 the invoice lists for the line under the cursor, F3 the
// accounting documents, F10 a posting code from a line of an imported
// statement.
void RunLineList() {
  // Handles one key after another until a part change or a save is due. It returns with the state
  // unchanged for a save, so that the main loop saves and, if the save is refused, comes back to
  // this list.
  TBankContext& c = GetBankContext();
  TStatementEntry& e = StatementEntry();
  using namespace platform;
  ShowHeaderOverLines();
  // The list's keys are on its status line: the hint row above is cleared.
  ui::WriteHintLine(" ", platform::ScreenRows() - 1, ui::ColorSets().HintColors);
  // The whole-file import saves each imported statement by itself.
  if (c.WholeFileImport && gEd->importActive) platform::StuffKey(KeyCtrlF(2));
  for (;;) {
    StatusLineHook((IsImportedStatement(c.Header) ? std::string(" F10-Ulož vzor"_kam) : std::string()) +
                   (gEd->cursor >= e.Items.size()
                        ? kEnter + std::string("-Nový řádek "_kam)
                        : std::string("F8-Zruš řádek "_kam) + kEnter + std::string("-Oprav řádek "_kam)) +
                   std::string("ESC-Hlavička F2-Ulož F3-Účetní doklady "_kam) + "[" + std::to_string(gEd->cursor + 1) +
                   ":" + std::to_string(e.Items.size()) + "]");
    DrawLineList();
    const uint16_t key = ui::ReadKeyOrMouse();
    if (key == kKeyEsc) {
      gEd->state = epHeader;
      return;
    }
    // Down may reach the place after the last line only when lines can be added there. With 3
    // lines the cursor goes up to 3 in an editable statement and stops at 2 otherwise.
    if (key == kKeyUp && gEd->cursor > 0) --gEd->cursor;
    else if (key == kKeyDown && gEd->cursor < e.Items.size() - (gEd->linesEditable ? 0 : 1)) ++gEd->cursor;
    else if (key == kKeyEnter && gEd->linesEditable) {
      gEd->state = epLineEditor;
      return;
    } else if (key == KeyF(2)) {
      gEd->pending = kCmdSave;
      return;
    } else if (key == KeyCtrlF(2) || key == kKeyCtrlEnter) {
      gEd->pending = kCmdSaveContinue;
      return;
    } else if (key == KeyF(3)) {
      RunStatementAccountingDocuments();
      ShowHeaderOverLines();
    } else if (key == KeyF(10) && IsImportedStatement(c.Header) && gEd->cursor < e.Items.size()) {
      SaveLinePostingPattern(e.Items[gEd->cursor]);
    } else if ((key == KeyF(4) || key == KeyF(5)) && gEd->cursor < e.Items.size()) {
      // A reference to the statement's own line: the invoice chosen here is written straight into
      // it, without the copy and the acceptance of the line editor, so the totals are recomputed
      // at once.
      TBankPaymentItem& item = e.Items[gEd->cursor];
      const bool imported = IsImportedStatement(c.Header);
      if (key == KeyF(4)) PayReceivedInvoiceFromList(item, imported, c.Header.DATZUST.Get(), 1);
      else PayIssuedInvoiceFromList(item, imported, c.Header.DATZUST.Get(), 1);
      RecomputeStatementTotals(c.Header);
    } else if (key == KeyF(8) && gEd->linesEditable && gEd->cursor < e.Items.size()) {
      e.Items.erase(e.Items.begin() + std::ptrdiff_t(gEd->cursor));
      RecomputeStatementTotals(c.Header);
      // Deleting the last remaining line leaves nothing to list, so the editor goes back to the
      // header with a fresh item.
      if (e.Items.empty()) {
        gEd->cursor = 0;
        NewPaymentItem();
        gEd->state = epHeader;
        return;
      }
      // After the bottom line was deleted the cursor would point past the end; it is drawn back to
      // the new last line.
      gEd->cursor = std::min(gEd->cursor, e.Items.size() - 1);
    }
  }
}

// While the whole-file import runs: more than the program's own two keys
// (F6 and Ctrl+F2) read since the last document ask whether to go on.
// False when the import is to stop.
bool AskContinueImport() {
  TBankContext& c = GetBankContext();
  if (!c.WholeFileImport) return true;
  bool goOn = true;
  // With a mark of 100, F6 and Ctrl+F2 bring the counter to 102 and the import runs on; a single
  // further key makes 103 and the question is asked.
  if (platform::KeysReadCount() - gEd->keyMark > 2) {
    goOn = QuestionHook(BoxedLineHook("Import bankovních transakcí - přerušen"_kam) +
                        std::string("Pokračovat v importu dalšího dokladu?"_kam));
    c.WholeFileImport = goOn;
  }
  // Taken after the question, so that its answer does not count as an interruption of the next
  // document.
  gEd->keyMark = platform::KeysReadCount();
  return goOn;
}

// The save command: checks, the save, the next statement. During an import
// Ctrl+F2 offers to save every further document of the file as well, and
// save-and-continue goes on with the import of the next document.
void SaveAndContinue(ui::TEntryScreen& header, int& headerStart, uint8_t command) {
  // Each refusal on the way returns with the statement still on screen and also ends the
  // whole-file import, which would otherwise keep stuffing its save key into the same failing
  // statement.
  TBankContext& c = GetBankContext();
  const TStatementCheck check = CheckStatementBeforeSave();
  if (check.Result != 0) {
    c.WholeFileImport = false;
    if (check.Result == 1) {
      gEd->state = epHeader;
      headerStart = check.Field;
    } else if (check.Result == 2) {
      gEd->cursor = check.Line - 1;
      gEd->state = epLineList;
    }
    return;
  }
  // The key itself is asked for, not the command, because Ctrl+Enter in the list posts the same
  // command and must save without offering the whole file.
  if (gEd->importActive && !c.WholeFileImport && platform::LastKeyRead() == platform::KeyCtrlF(2)) {
    c.WholeFileImport = QuestionHook(
        BoxedLineHook("Import bankovních transakcí - celý soubor"_kam) +
        std::string("Po uložení tohoto dokladu bude proveden hromadný import všech dalších dokladů.~"_kam) +
        std::string("Uložit a pokračovat v importu?"_kam));
    // Counted after the answer: the keys of the question are no interruption.
    gEd->keyMark = platform::KeysReadCount();
    // Answering no cancels this save as well; the document stays on screen unsaved.
    if (!c.WholeFileImport) return;
  }
  // Another station may have closed the period since the editor began: its
  // closing is read again now, last before the writes.
  if (common::CheckPeriodOpenAtSave(common::PeriodSettings.ucetniObdobi, gEd->closedAtStart)) {
    c.WholeFileImport = false;
    return;
  }
  // From here on the lines stand in their sorted order, on the screen too if the save then fails.
  SortPaymentItems(c.Header.ICOZAPOCET.view());
  if (!SaveStatement()) {
    c.WholeFileImport = false;
    return;
  }
  recfile::MarkInUseTableChangedHook(c.HeaderFile);
  // An editor started for one statement is done after its save; the rest prepares the next new
  // statement.
  if (gEd->startKind == 1) {
    gEd->exit = true;
    return;
  }
  StartStatement(0);
  gEd->cursor = 0;
  gEd->state = epHeader;
  // The account is filled in again below, so the entry begins at the date.
  headerStart = 9;
  TBankAccountRecord account{};
  if (IsBankAccountFileOpen() && FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account)) {
    SetStatementCurrencyFromAccount(account.SuAu.view(), c.Header);
    FillHeaderFromBankAccount(c.Header, account, false);
  }
  RecomputeStatementTotals(c.Header);
  LoadHeaderForm(c.Header);
  ApplyHeaderVisibility(header);
  if (gEd->importActive) {
    const bool goOn = AskContinueImport();
    // Cleared before the next import: the new statement on screen is an empty one until
    // ImportStatement builds another.
    gEd->importActive = false;
    // The stuffed F6 closes the circle of the whole-file import: the header reads it and imports
    // the next document, RunLineList stuffs Ctrl+F2, and that comes back here. It ends when the
    // import supplies no further document or the user declines. A plain F2 save stops after the
    // one document.
    if (goOn && command == kCmdSaveContinue) platform::StuffKey(platform::KeyF(6));
  }
}

}  // namespace

std::string PaymentKindCode(uint8_t kind) {
  if (kind == 4) return "B";
  if (kind >= 1 && kind <= 3) return EditorKindLetter(kind);
  return " ";
}

// The widths 10, 10, 1, 8, 6, 3, 20 and 13 with seven separators make 78 characters, the width
// that DrawLineList cuts and pads to. A null item gives the dotted row of a line not yet entered.
std::string FormatPaymentItemRow(const TBankPaymentItem* item) {
  if (item == nullptr)
    return std::string("··········│··········│·│········│······│···│····················│··············"_kam);
  const std::string bar = std::string("│"_kam);
  // An exclamation mark takes the place of the separator after the invoice number when the line
  // carries an advance invoice, so the columns do not move.
  return Pad(common::RightAlignNumber(common::TrimText(item->VariableSymbol), 10), 10) + bar +
         common::RightAlignNumber(common::TrimText(item->InvoiceNumber), 10) +
         (common::IsBlankOrZero(item->AdvanceInvoice) ? bar : std::string("!")) + PaymentKindCode(item->Kind) + bar +
         common::DateToText("dd.mm.rr", item->PaymentDate) + bar + Pad(item->Account, 6) + bar + SideText(item->Side) +
         bar + Pad(Cut(item->Text, 20), 20) + bar + common::RealToDecimalText(item->Amount, 13, 2);
}

// Position is the index of the line being edited, or the number of lines for a new one: with 3
// lines a new line copies from index 2. The first line has nothing above it and stays unchanged.
// Symbol, kind and amount are not copied.
void CopyFieldFromPreviousLine(int field, TBankPaymentItem& item, size_t position) {
  const std::vector<TBankPaymentItem>& items = StatementEntry().Items;
  if (items.empty() || position == 0) return;
  const TBankPaymentItem& before = items[std::min(position, items.size()) - 1];
  switch (field) {
    case 1: item.InvoiceNumber = before.InvoiceNumber; break;
    case 3: item.PaymentDate = before.PaymentDate; break;
    case 4: item.Account = before.Account; break;
    case 5: item.Side = before.Side; break;
    case 6: item.Text = before.Text; break;
    default: break;
  }
}

// Owns the editor's state, the window and the header screen for the whole run. Once the window
// exists, the loop can be left only through the exit flag, so that the clean-up at the end is
// always reached.
void BankStatementEditor(uint8_t startKind) {
  TEditorState ed;
  gEd = &ed;
  ed.startKind = startKind;
  ed.closedAtStart = common::IsClosedByAccounting(common::PeriodSettings.ucetniObdobi);
  TBankContext& c = GetBankContext();
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  // Across the screen between the top status line and the hint lines.
  ui::TWindow* w =
      ui::MakeWindow(1, 2, 80, 23, true, true, true, colours[0], colours[1], colours[2], " Výpis banky "_kam);
  if (w == nullptr) {
    gEd = nullptr;
    return;
  }
  ui::DisplayWindow(w);
  const ui::TWindowArea area = w->Inner();
  StartStatement(startKind);
  // Holds for the whole run and is undone by UnbindPlusKey at the end.
  ui::BindPlusKeyExit();
  // Decided by the kind of statement on screen, so it is worked out again after an import has
  // replaced that statement.
  ed.linesEditable = !IsImportedStatement(c.Header) || Ins().InsOpravImpBanky;
  TBankAccountRecord account{};
  // A new statement takes currency, name and balances from its bank account; a stored one, start
  // kind 1, keeps its own values.
  if (startKind != 1 && IsBankAccountFileOpen() &&
      FindBankAccount(c.Header.KODBANKY.view(), c.Header.UCETBANKY.view(), account)) {
    SetStatementCurrencyFromAccount(account.SuAu.view(), c.Header);
    FillHeaderFromBankAccount(c.Header, account, false);
    RecomputeStatementTotals(c.Header);
  }
  // A stored statement with its closing date set can be looked through but not saved: the header
  // opens read-only and a posted save is answered with a warning.
  const bool locked = startKind == 1 && c.StoredHeader.DATUZA.Get() != 0;
  ui::TEntryScreen header;
  BuildHeaderScreen(header, area);
  ed.header = &header;
  LoadHeaderForm(c.Header);
  ui::DrawEntryScreen(header);
  int headerStart = 0;
  while (!ed.exit) {
    if (ed.state == epHeader) {
      ShowStatementKeyHints();
      ApplyHeaderVisibility(header);
      LoadHeaderForm(c.Header);
      ui::DrawEntryScreen(header);
      const uint8_t cmd = ui::EditEntryScreen(header, headerStart, locked);
      // Coming back to the header continues on the field that was left, unless a refused save or
      // an import sets another one.
      headerStart = header.currentNumber;
      StoreHeaderForm(c.Header);
      NormalizeBankDocumentHeader(c.Header);
      RecomputeStatementTotals(c.Header);
      // The whole-file import goes on only through its own keys.
      if (cmd != kCmdImport && cmd != kCmdSave && cmd != kCmdSaveContinue) c.WholeFileImport = false;
      if (cmd == ui::ecCancel) {
        // When the key input has ended nobody can answer the question, and asking it would keep
        // the loop from finishing.
        if (platform::KeyInputEnded() || QuestionHook(std::string("Chcete ukončit práci s bankovními doklady ?"_kam)))
          ed.exit = true;
        continue;
      }
      if (cmd == ui::ecLeaveNoStore) {
        ed.exit = true;
        continue;
      }
      if (cmd == kCmdSave || cmd == kCmdSaveContinue) {
        // Without lines there is nothing to save, so the command is dropped and the header stays.
        if (!StatementEntry().Items.empty()) ed.pending = cmd;
      } else if (cmd == kCmdBalance) {
        EditOpeningBalances();
        RecomputeStatementTotals(c.Header);
        continue;
      } else if (cmd == kCmdRates) {
        if (c.Header.CIZIMENA) {
          // The rate list is closed again only if it was opened here; a list that was already open
          // stays open for its user.
          const bool wasOpen = codelists::IsRateListOpen(codelists::kMainRateList);
          if (!wasOpen) codelists::OpenExchangeRateList(codelists::kMainRateList);
          codelists::BrowseExchangeRates(codelists::ExchangeRates().Files[codelists::kMainRateList], false);
          if (!wasOpen) codelists::CloseExchangeRateList(codelists::kMainRateList);
        }
        continue;
      } else if (cmd == kCmdSettings) {
        BankOperationSettingsDialog();
        continue;
      } else if (cmd == kCmdImportStack) {
        ShowImportStackFromEditor();
        continue;
      } else if (cmd == kCmdImport) {
        // A successful import goes to the list for checking and saving; otherwise the whole-file
        // run ends and the cursor waits on the date.
        ed.importActive = ImportStatement();
        if (ed.importActive) {
          ed.state = epLineList;
          ed.cursor = 0;
          ed.linesEditable = !IsImportedStatement(c.Header) || Ins().InsOpravImpBanky;
        } else {
          c.WholeFileImport = false;
          headerStart = 9;
        }
        continue;
      } else if (cmd == ui::ecPageUp) {
        continue;
      } else {
        // Any other way out of the header leads to the lines: straight into the line editor when
        // there are none, else to the list, with the cursor on the place for a new line. A locked
        // statement gets the list even when empty.
        ed.state = StatementEntry().Items.empty() ? epLineEditor : epLineList;
        ed.cursor = StatementEntry().Items.size();
        if (locked) ed.state = epLineList;
      }
    } else if (ed.state == epLineEditor) {
      RunLineEditor(area);
    } else {
      RunLineList();
    }
    if (ed.pending == kCmdSave || ed.pending == kCmdSaveContinue) {
      const uint8_t command = ed.pending;
      // Taken and cleared first, because SaveAndContinue may return without saving and the loop
      // would otherwise try again at once.
      ed.pending = 0;
      if (locked) {
        WarningHook(std::string("Doklad je blokován účetní uzávěrkou."_kam));
        continue;
      }
      SaveAndContinue(header, headerStart, command);
    }
  }
  EndStatementImport();
  ui::UnbindPlusKey();
  ui::DisposeEntryScreen(header);
  ui::DisposeWindow(w);
  // The account and bank code are noted before the run ends, while the lines are dropped so that
  // they do not appear in the next statement.
  StatementEntry().LastAccount = c.Header.UCETBANKY.str();
  StatementEntry().LastBankCode = c.Header.KODBANKY.str();
  StatementEntry().Items.clear();
  // The state is a local of this function, so the pointer must not outlive it.
  gEd = nullptr;
}

}  // namespace orb::bank
