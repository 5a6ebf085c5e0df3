// The bank accounts on screen: the list with its two orders, the selection
// sum on the frame, the print, the account form with its field rules and the
// data-link dialog, and menu command 441.
#include <cstring>

#include "records/bank/account_number.h"
#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/normalisers.h"
#include "print/screens/form_files.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// Gives the record to the engine and the list helpers as raw bytes; it is the same memory, so what
// they read in appears at once in the typed record.
uint8_t* Bytes(TBankAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TBankAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TBankAccountRecord*>(p); }

// Order 1 goes by account number and 2 by account name. A missing file, or a current key other
// than 1, counts as the order by name.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 1 ? 1 : 2; }

// Takes out blanks wherever they stand, not just at the ends. The IBAN and BIC pictures show
// groups with gaps, which must not reach the record: "AB12 3456" becomes "AB123456".
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The form's variables.
struct TAccountForm {
  // Most of these mirror the record, but linked, currency, symbol and foreign come from the work
  // block that LoadBankAccountCurrency fills. They are for display and StoreForm leaves them out.
  std::string number, code, name, iban, bic, bank, branch, suau, linked, currency, symbol, foreign;
  std::string lastStatement, lastDocument, single, collective;
  bool offsetting = false, transfer = false;
  TReal48 balance, foreignBalance, rate;
  int32_t date = 0;
};
// The one set of variables behind the account form; the fields are bound to it when the form is
// built, so it has to outlive the form.
TAccountForm gForm;
struct TAccountSearch {
  // Holds what is typed into the search window until BuildAccountSearchKey turns it into a key;
  // the current order decides which of the two is used.
  std::string number, name;
} gSearch;

// These numbers follow from the order of the Add calls in BuildAccountForm, counted from 0. A
// field added or moved there changes them, and with them the hint table and the list of protected
// fields.
enum : int {
  kNumberField = 0,
  kCodeField = 1,
  kSuAuField = 7,
  kOffsettingField = 9,
  kTransferField = 11,
  kButtonField = 12,
  kSingleFormField = 21,
  kCollectiveFormField = 22
};

// Besides the record this reads the currency data of the work block. Where another account has
// been read, LoadBankAccountCurrency must run first, or the form shows the currency of the account
// before.
void LoadForm(void*, uint8_t* record) {
  const TBankAccountRecord& r = Rec(record);
  const TBankAccountWork& w = BankAccounts().Work;
  gForm.number = r.CisloUctu.str();
  gForm.code = r.KodBanky.str();
  gForm.name = r.NazevUctu.str();
  gForm.iban = r.Iban.str();
  gForm.bic = r.Bic.str();
  gForm.bank = r.NazevBanky.str();
  gForm.branch = r.Pobocka.str();
  gForm.suau = r.SuAu.str();
  gForm.linked = w.LinkedAccount;
  gForm.offsetting = r.Zapocet != 0;
  gForm.currency = w.Currency;
  gForm.transfer = r.Prenos != 0;
  gForm.balance = r.Zustatek;
  gForm.symbol = w.CurrencySymbol;
  gForm.foreignBalance = r.ZustatekCM;
  gForm.foreign = w.ForeignCode;
  gForm.rate = r.PrumernyKurz;
  gForm.date = r.DatumZustatku.Get();
  gForm.lastStatement = r.PosledniVypis.str();
  gForm.lastDocument = r.PosledniDoklad.str();
  gForm.single = r.FormJednorazovy.str();
  gForm.collective = r.FormHromadny.str();
}

// Writes to the current record of the bank accounts, whichever record LoadForm was given. The
// average rate and the currency texts are not written back, as their fields are protected.
void StoreForm() {
  TBankAccountRecord& r = BankAccounts().Record;
  r.CisloUctu = Cut(gForm.number, 16);
  r.KodBanky = Cut(common::TrimText(gForm.code), 4);
  r.NazevUctu = Cut(gForm.name, 20);
  // Blanks go out before the cut. The IBAN field is 42 characters wide, 34 of the number and 8
  // gaps; cut to 34 first, a full-length number would lose its end.
  r.Iban = Cut(WithoutBlanks(gForm.iban), 34);
  r.Bic = Cut(WithoutBlanks(gForm.bic), 11);
  r.NazevBanky = Cut(gForm.bank, 30);
  r.Pobocka = Cut(gForm.branch, 30);
  r.SuAu = Cut(gForm.suau, 6);
  r.Zapocet = gForm.offsetting;
  r.Prenos = gForm.transfer;
  r.Zustatek = gForm.balance;
  r.ZustatekCM = gForm.foreignBalance;
  r.DatumZustatku = gForm.date;
  r.PosledniVypis = Cut(gForm.lastStatement, 4);
  r.PosledniDoklad = Cut(gForm.lastDocument, 6);
  r.FormJednorazovy = Cut(common::TrimText(gForm.single), 24);
  r.FormHromadny = Cut(common::TrimText(gForm.collective), 24);
}

// One hint for each field, found by the field's number, so the 23 entries must stay in the order
// of the form, fields 0 to 22.
const std::string_view kHints[23] = {
    "Číslo účtu u peněžního ústavu"_kam,
    "Numerický směrový kód banky"_kam,
    "Název účtu (např. kontokorentní, FKSP, investiční ...)"_kam,
    "IBAN: formát čísla účtu pro platební styk v rámci EU (max. 34 znaků)"_kam,
    "BIC(Swift): mezinárodní označení banky (max 11. znaků)"_kam,
    "Název peněžního ústavu (např. KB Praha, Spořitelna, Agrobanka...)"_kam,
    "Název pobočky penězního ústavu"_kam,
    "Účty - peněžní ústavy "_kam,
    "Formát pro řízení výpisu"_kam,
    "Účet je určen pro provádění zápočtů [A,N]"_kam,
    "Formát pro řízení výpisu"_kam,
    "Přenos dat na kompatibilních médiích (disketa, modem) [A,N]"_kam,
    "Nastavení parametrů pro přenos dat"_kam,
    "Zůstatek na účtu"_kam,
    "Formát pro řízení výpisu"_kam,
    "Formát pro řízení výpisu"_kam,
    "Formát pro řízení výpisu"_kam,
    "Formát pro řízení výpisu"_kam,
    "Datum posledního zůstatku"_kam,
    "Pořadové číslo výpisu banky"_kam,
    "Poslední účetní doklad"_kam,
    "Formát pro řízení výpisu"_kam,
    "Formát pro řízení výpisu"_kam,
};

void ShowAccountHint(ui::TEntryScreen& s) {
  // The bound matches the last hint; a field added to the form without a text here would otherwise
  // read past the table.
  if (s.current == nullptr || s.current->number > 22) return;
  MessageLineHook(std::string(kHints[s.current->number]));
}

// A form name must exist in the forms folder; an empty one opens the form
// manager on its mask.
bool ValidateFormName(ui::TEntryField& field, std::string_view mask, std::string& message) {
  std::string name = common::TrimText(field.text);
  if (name.empty()) {
    std::string chosen;
    // The manager gets the forms folder with the mask and hands back the chosen file. When nothing
    // is chosen the field stays empty, which is accepted.
    if (print::ManageFormFiles(shell::GetFormsFolder() + std::string(mask), "", chosen, true)) {
      // Just the file name is kept, as the folder is put before it again when the form is looked
      // up: "FORMS\PRIKAZ.F01" gives "PRIKAZ.F01". Both kinds of slash are recognised.
      const size_t slash = chosen.find_last_of("\\/");
      field.text = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    }
    return true;
  }
  if (shell::FileExists(shell::GetFormsFolder() + name)) return true;
  message = "Soubor nenalezen";
  return false;
}

// The code is either left out or has its full four characters; "080" is refused with a message
// that part of a field cannot be filled in.
bool ValidateBankCodeField(ui::TEntryField& field, uint8_t&, std::string& message) {
  const std::string code = common::TrimText(field.text);
  if (code.empty() || code.size() == 4) return true;
  message = std::string("Nelze vyplnit jen část vstupního pole"_kam);
  return false;
}

// The button to the data-link dialog can be reached only while data transfer is switched on. The
// form variable is read here, so it has to be up to date before the call.
void UpdateProtection(ui::TEntryScreen& s) { ui::ChangeFieldProtection(s, kButtonField, !gForm.transfer); }

// Runs after a field is left and takes the values round: form to record, the rules of the field
// just left, normalising, then record back to form and a redraw. On cancel, or on leaving without
// storing, the form is drawn again and the record stays as it was.
void CompleteAccountField(ui::TEntryScreen& s) {
  // Taken by reference, because the steps below replace the command and so decide where the entry
  // goes next.
  uint8_t& cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) {
    ui::DrawEntryScreen(s);
    return;
  }
  TBankAccountFileState& st = BankAccounts();
  const int field = s.current->number;
  // The change is asked for before the values are stored and loaded again, since LoadForm replaces
  // the variable behind the field.
  const bool suauChanged = field == kSuAuField && ui::CurrentFieldChanged(s);
  // The rules that follow work on the record, so what was typed has to be there first.
  StoreForm();
  if (field == kOffsettingField) LeaveOffsettingFlag(st.Record);
  if (field == kTransferField) LeaveTransferFlag(st.Record);
  // The dialog edits the same current record, which is why the form is stored before it and loaded
  // after it. The command then becomes Enter, so the entry moves on to the next field.
  if (field == kButtonField && (cmd == ui::ecAction || cmd == ui::ecEnter)) {
    EditBankDataLinkParameters();
    cmd = ui::ecEnter;
  }
  // An order form left empty stays empty (the print then takes the
  // default form); the normaliser would put the default name back.
  const bool noSingle = st.Record.FormJednorazovy.empty(), noCollective = st.Record.FormHromadny.empty();
  NormalizeBankAccountRecord(st.Record);
  if (noSingle) st.Record.FormJednorazovy = "";
  if (noCollective) st.Record.FormHromadny = "";
  if (suauChanged) {
    // The currency depends on the SuAu, so it is looked up again only when that has changed. The
    // account counts as foreign when its currency differs from the accounting currency: with CZK
    // in the settings an account in EUR does, one in CZK does not.
    LoadBankAccountCurrency(st.Record, st.Work);
    st.Record.CiziMena = st.Work.Currency != shell::GlobalSettings().UcetniMena_Kod3;
  }
  LoadForm(nullptr, Bytes(st.Record));
  if (field == kNumberField) {
    // A number the user refuses stays for correction: the step out of the
    // field leads back into it. One the user keeps moves on as after Enter.
    const bool kept = common::IsBlankOrZero(st.Record.CisloUctu.view()) || BankAccountCheck(st.Record.CisloUctu.view());
    // A blank number skips the account check and leaves the command alone, so the user can still
    // move in either direction.
    if (!common::IsBlankOrZero(st.Record.CisloUctu.view())) cmd = kept ? ui::ecEnter : ui::ecNone;
    // The value -1 lifts the forced step. It must be set again on success, or a number refused
    // once would hold the user in the field after it was corrected.
    s.current->explicitNext = kept ? -1 : kNumberField;
    s.current->explicitPrev = kept ? -1 : kNumberField;
  }
  // Comes after the reload, because the rule for the transfer flag may have changed the value that
  // decides whether the button is open.
  UpdateProtection(s);
  ui::DrawEntryScreen(s);
}

// Drawn after the fields, in rows 8 and 13, which the form leaves free. The 74 characters fill the
// inside of the window from column 3 to 78, and the titles are written over the finished bars.
void DrawAccountBars(ui::TEntryScreen& s) {
  std::string line;
  for (int i = 0; i < 74; ++i) line += "─"_kam;
  for (int row : {8, 13}) ui::WriteInWindow(1, row, line, s.promptColor);
  ui::WriteInWindow(30, 8, " Zůstatky "_kam, s.promptColor);
  ui::WriteInWindow(25, 13, " Soubory příkazů k úhradě "_kam, s.promptColor);
}

// Adds the fields in the order the enum above counts on, hangs the form on the table and fills it
// from the current account record.
void BuildAccountForm(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Bankovní účet "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::AddStringField(*s, "Číslo"_kam, 1, 2, codelists::BankAccountMask(), 1, 12, 16, 0, nullptr, gForm.number);
  ui::AddStringField(*s, "Kód"_kam, 1, 31, codelists::BankCodeMask(), 1, 36, 4, 0, ValidateBankCodeField, gForm.code);
  ui::AddStringField(*s, "Název"_kam, 2, 2, std::string(20, 'X'), 2, 12, 20, 0, nullptr, gForm.name);
  // The picture shows the number in groups of four; the gaps belong to the 42 characters of the
  // field and are taken out by StoreForm.
  ui::AddPictureStringField(*s, "IBAN", 3, 2, "!!!! !!!! !!!! !!!! !!!! !!!! !!!! !!!! !!", 3, 12, 42, 0, nullptr,
                            gForm.iban);
  ui::AddPictureStringField(*s, "BIC", 4, 2, "!!!! !! !! !!!!", 4, 12, 15, 0, nullptr, gForm.bic);
  ui::AddStringField(*s, "Banka", 5, 2, std::string(30, 'X'), 5, 12, 30, 0, nullptr, gForm.bank);
  ui::AddStringField(*s, "Pobočka"_kam, 6, 2, std::string(30, 'X'), 6, 12, 30, 0, nullptr, gForm.branch);
  ui::AddStringField(*s, "SuAu", 7, 2, "999999", 7, 12, 6, 0, codelists::ValidateAccountCode, gForm.suau);
  ui::AddStringField(*s, "»"_kam, 7, 20, "XXXXXX", 7, 22, 6, 0, nullptr, gForm.linked);
  ui::AddYesNoField(*s, "Z", 7, 30, "Y", 7, 32, 0, gForm.offsetting);
  ui::AddStringField(*s, "Měna"_kam, 7, 36, "XXX", 7, 41, 3, 0, nullptr, gForm.currency);
  ui::AddYesNoField(*s, "Přenos"_kam, 7, 46, "Y", 7, 53, 0, gForm.transfer);
  ui::AddButtonField(*s, " X ", 7, 57, 0, false);
  ui::AddRealField(*s, "Účetní měna"_kam, 9, 2, "###,###,###.##", 9, 16, 0, -1e12, 1e12, 2, gForm.balance);
  ui::AddStringField(*s, "", 9, 31, "XXX", 9, 31, 3, 0, nullptr, gForm.symbol);
  ui::AddRealField(*s, "Cizí měna"_kam, 10, 2, "###,###,###.##", 10, 16, 0, -1e12, 1e12, 2, gForm.foreignBalance);
  ui::AddStringField(*s, "", 10, 31, "XXX", 10, 31, 3, 0, nullptr, gForm.foreign);
  ui::AddRealField(*s, "φ kurz"_kam, 11, 2, "99.99999999", 11, 16, 0, 0, 1e12, 8, gForm.rate);
  ui::AddDateField(*s, "Ze dne", 11, 40, "", 11, 47, 0, 0, 0x7fffffff, gForm.date);
  // The prompt is longer than those above it: its field stands after it,
  // with a blank before the delimiter.
  ui::AddStringField(*s, "Poslední výpis"_kam, 12, 2, "9999", 12, 18, 4, 0, nullptr, gForm.lastStatement);
  ui::AddStringField(*s, "Poslední účetní doklad"_kam, 12, 30, "999999", 12, 54, 6, 0, nullptr, gForm.lastDocument);
  ui::AddStringField(
      *s, "Jednorázový"_kam, 14, 2, std::string(12, 'X'), 14, 16, 12, 0,
      [](ui::TEntryField& f, uint8_t&, std::string& m) { return ValidateFormName(f, "PRIKAZ.F??", m); }, gForm.single);
  ui::AddStringField(
      *s, "Hromadný"_kam, 14, 34, std::string(12, 'X'), 14, 45, 12, 0,
      [](ui::TEntryField& f, uint8_t&, std::string& m) { return ValidateFormName(f, "HRPRIKAZ.F??", m); },
      gForm.collective);
  // Linked account, currency, currency symbol, foreign currency code and average rate, by field
  // number: they are worked out elsewhere and only shown.
  for (int shownOnly : {8, 10, 14, 16, 17}) ui::SetFieldProtection(*s, shownOnly, true);
  s->preEdit = ShowAccountHint;
  s->postEdit = CompleteAccountField;
  s->afterDraw = DrawAccountBars;
  table->Form = s;
  // The variables are loaded before the button's protection is set, because that goes by the
  // transfer flag just read.
  LoadForm(nullptr, Bytes(BankAccounts().Record));
  ui::SetFieldProtection(*s, kButtonField, !gForm.transfer);
  ui::DrawEntryScreen(*s);
}

// The form is too tall to stand below the list: each edit opens it as a
// window of its own over the list.
void OpenAccountForm(recfile::TRecordFile* table, bool belowList) {
  if (belowList || table->Form != nullptr) return;
  BuildAccountForm(table, 3, 4, 78, 20, ui::ColorSets().DialogColors);
}

// The order matters: the record is normalised in the caller's buffer, its currency is looked up
// into the work block, and only then is the form loaded, since LoadForm reads both.
void PrepareAccountForm(void* screen, uint8_t* record) {
  TBankAccountFileState& s = BankAccounts();
  NormalizeBankAccountRecord(*reinterpret_cast<TBankAccountRecord*>(record));
  LoadBankAccountCurrency(Rec(record), s.Work);
  LoadForm(screen, record);
}

// A blank or zero SuAu is not saved.
bool CheckAccountBeforeSave(recfile::TRecordFile* table) {
  TBankAccountFileState& s = BankAccounts();
  // The hook may be called for another table while it is set, and such a table is let through.
  if (table != s.File) return true;
  if (!common::IsBlankOrZero(s.Record.SuAu.view())) return true;
  WarningHook(BoxedLineHook("Chyba") + std::string("SuAu nesmí být nulový !"_kam));
  // Sends the form to the field at fault; the false that follows refuses the save.
  table->FormCurrentField = kSuAuField;
  return false;
}

// Reads the account with this number into the current record. The callback looks up its currency
// before loading the form, for the same reason as in PrepareAccountForm.
void ReadAccountForList(int32_t number) {
  TBankAccountFileState& s = BankAccounts();
  codelists::ReadListRecordForForm(s.File, Bytes(s.Record), number, [](ui::TEntryScreen&) {
    LoadBankAccountCurrency(BankAccounts().Record, BankAccounts().Work);
    LoadForm(nullptr, Bytes(BankAccounts().Record));
  });
}

void BuildAccountSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Text from the search before is dropped, so each search starts with an empty field.
  gSearch = TAccountSearch{};
  // The field follows the order of the list: an account number is asked for in order 1, a name in
  // order 2.
  if (CurrentOrder(table) == 1)
    ui::AddStringField(screen, "Číslo účtu : "_kam, 2, 3, codelists::BankAccountMask(), 2, 16, 16, 0, nullptr,
                       gSearch.number);
  else ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(25, 'X'), 2, 16, 25, 0, nullptr, gSearch.name);
}

// The typed text is brought to the form of the current index. A number goes through the record's
// normaliser and then the account number's own; a name is trimmed and turned into a sort key, so
// it compares by sorting rules and not by raw characters.
void BuildAccountSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TBankAccountRecord r{};
  r.CisloUctu = Cut(gSearch.number, 16);
  r.NazevUctu = Cut(gSearch.name, 20);
  NormalizeBankAccountRecord(r);
  key.clear();
  if (CurrentOrder(table) == 1) key = NormalizeBankAccountNumber(r.CisloUctu.view());
  else key = common::MakeSortKey(common::TrimText(gSearch.name));
}

// Changes between the two orders and rebuilds the key text from the current account. A text made
// for the other index would not fit the new one.
void SwitchAccountOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = CurrentOrder(file) == 1 ? 2 : 1;
  BuildBankAccountKey(file->CurrentKeyText, Bytes(BankAccounts().Record), file->CurrentKey);
}

// Dot leaders after a prompt, to the value column.
std::string Leader(std::string_view prompt) {
  std::string p(prompt);
  // Dots fill the prompt to 34 characters and one blank follows, 35 in all: a prompt of 5
  // characters gets 29 dots. Longer prompts are not cut and would run into the value column.
  if (p.size() < 34) p += std::string(34 - p.size(), '.');
  return p + " ";
}

std::string CodePageName(uint8_t cp) {
  switch (cp) {
    case 0: return "ASCII";
    case 1: return std::string("Kamenický"_kam);
    case 2: return "Latin 2";
    default: return "Windows";
  }
}

}  // namespace

bool BrowseBankAccounts(recfile::TRecordFile* file, bool selectMode) {
  TBankAccountFileState& s = BankAccounts();
  // A file that is missing or not open is not listed, and the result is true all the same.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = PrepareAccountForm;
  gForm = TAccountForm{};
  // The count and the sum of marked accounts start from zero with the list, as marks from an
  // earlier run do not carry over.
  s.Work.MarkCount = 0;
  s.Work.MarkSum = 0;
  codelists::TListBrowse b;
  b.form = OpenAccountForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 20;
  b.rowText = [](const uint8_t* r, int order) { return BankAccountListRow(Rec(r), order); };
  b.heading = [](int order) { return BankAccountListHeader(order); };
  b.currentRecord = ReadAccountForList;
  b.searchForm = BuildAccountSearchField;
  b.searchKey = BuildAccountSearchKey;
  b.newRecord = InitNewBankAccountRecord;
  b.sort = SwitchAccountOrder;
  b.markCount = &s.Work.MarkCount;
  b.frame = [](recfile::TRecordFile* f) {
    // With accounts marked, the frame shows their number and sum; without marks it shows the total
    // balance of the file. Marking the first account thus changes the meaning of the figure.
    const TBankAccountWork& w = BankAccounts().Work;
    if (f == nullptr || f->BrowseWindow == nullptr) return;
    if (w.MarkCount > 0)
      ui::DrawBrowseFrameInfo(f, BankAccountSelectionText(w.MarkCount, w.MarkSum, w.CurrencySymbol), true);
    else ui::DrawBrowseFrameInfo(f, BankAccountTotalText(TotalBankAccountBalance(f), w.CurrencySymbol), true);
  };
  // The SuAu check is tied to a local object, so it is meant for this run of the list and not for
  // other lists.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckAccountBeforeSave);
  return codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

// Edits one account without the list, with the same preparation, form, new-record routine and save
// check. The file must not be null, and the check for a zero SuAu applies only when it is the file
// held by BankAccounts.
uint8_t EditBankAccount(recfile::TRecordFile* file, bool dialog, bool existing) {
  TBankAccountFileState& s = BankAccounts();
  file->PrepareForm = PrepareAccountForm;
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckAccountBeforeSave);
  return ui::EditRecordForm(file, dialog, existing, InitNewBankAccountRecord, OpenAccountForm, Bytes(s.Saved),
                            Bytes(s.Record));
}

namespace {

// The data link's parameters as the dialog edits them.
struct TLinkForm {
  // The dialog works on this copy, which StoreLinkForm writes to the account record after each
  // field and at the end. The form's title is kept here just to be shown.
  std::string form, title, branch, client, clientName, fixed, table, exportName, exportFolder, importMask, importFolder,
      program, address, browser;
  uint16_t maxRecords = 0, from = 0, to = 0;
  bool disk = false, counter = false, start = false;
  uint8_t codePage = 0, batch = 0;
  int32_t exportDate = 0;
};

// The title is not part of the record, so the caller passes it in, as read for the current form
// name.
void LoadLinkForm(TLinkForm& f, const TBankAccountRecord& r, const std::string& title) {
  f.form = r.Formular.str();
  f.title = title;
  f.branch = r.CisloPobocky.str();
  f.client = r.CisloKlienta.str();
  f.clientName = r.NazevKlienta.str();
  f.fixed = r.PevnaCastKodu.str();
  f.table = r.TabulkaKodu.str();
  f.exportName = r.ExportSoubor.str();
  f.exportFolder = r.ExportAdresar.str();
  f.importMask = r.ImportMaska.str();
  f.importFolder = r.ImportAdresar.str();
  f.program = r.ProgramZpracovani.str();
  f.maxRecords = r.MaxVetSkupiny.Get();
  f.from = r.IntervalOd.Get();
  f.to = r.IntervalDo.Get();
  f.disk = r.VystupDisk != 0;
  f.codePage = r.Kodovani;
  f.counter = r.CislovaniDavky != 0;
  f.exportDate = r.DatumExportu.Get();
  f.batch = r.CisloDavky;
  f.start = r.SpustitProhlizec != 0;
  f.address = r.InternetAdresa.str();
  f.browser = r.Prohlizec.str();
}

// The reverse of LoadLinkForm, without the title. The kind of the form is not written here either;
// it follows from the form's name and is worked out separately.
void StoreLinkForm(const TLinkForm& f, TBankAccountRecord& r) {
  r.Formular = Cut(common::TrimText(f.form), 12);
  r.CisloPobocky = Cut(f.branch, 3);
  r.CisloKlienta = Cut(f.client, 10);
  r.NazevKlienta = Cut(f.clientName, 20);
  r.PevnaCastKodu = Cut(f.fixed, 6);
  r.TabulkaKodu = Cut(f.table, 35);
  r.ExportSoubor = Cut(f.exportName, 35);
  r.ExportAdresar = Cut(f.exportFolder, 60);
  r.ImportMaska = Cut(f.importMask, 35);
  r.ImportAdresar = Cut(f.importFolder, 60);
  r.ProgramZpracovani = Cut(f.program, 35);
  r.MaxVetSkupiny = f.maxRecords;
  r.IntervalOd = f.from;
  r.IntervalDo = f.to;
  r.VystupDisk = f.disk;
  r.Kodovani = f.codePage;
  r.CislovaniDavky = f.counter;
  r.DatumExportu = f.exportDate;
  r.CisloDavky = f.batch;
  r.SpustitProhlizec = f.start;
  r.InternetAdresa = Cut(f.address, 80);
  r.Prohlizec = Cut(f.browser, 80);
}

// The numbers of the fields whose protection follows the form's kind.
struct TLinkFormFields {
  // Each number is taken from the count of fields just before the field is added. The size of a
  // group is the first of three in a row, so ProtectLinkFormFields reaches the two ends of the
  // interval as max + 1 and max + 2.
  int fixed = 0, table = 0, max = 0;
};

// A prompt starts in column 1 and Leader makes it 35 characters wide, so the values begin in
// column 36. The two have to change together.
constexpr int kLinkValueColumn = 36;

// The fields of the bank's codes and files, from the form to the program
// that goes on with the data (the first five required); row is the next row.
void AddLinkFileFields(ui::TEntryScreen& s, TLinkForm& f, int& row, TLinkFormFields& fields) {
  constexpr int v = kLinkValueColumn;
  // The setting applies to fields added from here on and stays until it is changed; it is switched
  // off again below so that the later fields may be left empty.
  ui::SetDefaultRequired(true);
  ui::AddStringField(
      s, Leader("Formulář"_kam), row, 1, std::string(12, 'X'), row, v, 12, 0,
      [](ui::TEntryField& fl, uint8_t&, std::string& m) { return ValidateFormName(fl, "BANKY_EI.F??", m); }, f.form);
  // The title stands in the row of the form's name and is field 1, the number by which it is
  // protected at the end of AddLinkRunFields.
  ui::AddStringField(s, "", row, v + 14, std::string(25, 'X'), row, v + 14, 25, 0, nullptr, f.title);
  ++row;
  ui::AddStringField(s, Leader("Číslo pobočky"_kam), row, 1, "999", row, v, 3, 0, nullptr, f.branch), ++row;
  ui::AddStringField(s, Leader("Číslo klienta"_kam), row, 1, std::string(10, '9'), row, v, 10, 0, nullptr, f.client),
      ++row;
  ui::AddStringField(s, Leader("Název klienta"_kam), row, 1, std::string(20, 'X'), row, v, 20, 0, nullptr,
                     f.clientName),
      ++row;
  // The count before adding is the number the next field will get: fields 0 to 4 exist by now, so
  // this one is 5.
  fields.fixed = s.fieldCount;
  ui::AddStringField(s, Leader("Pevná část kódu"_kam), row, 1, "999999", row, v, 6, 0, nullptr, f.fixed), ++row;
  ui::SetDefaultRequired(false);
  fields.table = s.fieldCount;
  ui::AddStringField(s, Leader("Název souboru tabulky kódů"_kam), row, 1, std::string(35, 'X'), row, v, 35, 0, nullptr,
                     f.table),
      ++row;
  ui::AddStringField(s, Leader("Export dat : název souboru"_kam), row, 1, std::string(35, 'X'), row, v, 35, 0, nullptr,
                     f.exportName),
      ++row;
  ui::AddStringField(s, Leader("Export dat : adresář"_kam), row, 1, std::string(60, 'X'), row, v, 35, 0, nullptr,
                     f.exportFolder),
      ++row;
  ui::AddStringField(s, Leader("Import dat : maska souboru"_kam), row, 1, std::string(35, 'X'), row, v, 35, 0, nullptr,
                     f.importMask),
      ++row;
  ui::AddStringField(s, Leader("Import dat : adresář"_kam), row, 1, std::string(60, 'X'), row, v, 35, 0, nullptr,
                     f.importFolder),
      ++row;
  ui::AddStringField(s, Leader("Program pro další zpracování"_kam), row, 1, std::string(35, 'X'), row, v, 35, 0,
                     nullptr, f.program),
      ++row;
}

// The fields of a run, from the size of a group to the browser; the form's
// title is protected.
void AddLinkRunFields(ui::TEntryScreen& s, TLinkForm& f, int& row, TLinkFormFields& fields) {
  // Must follow AddLinkFileFields on the same screen, because it goes on from its row and relies
  // on field 1 being the title.
  constexpr int v = kLinkValueColumn;
  fields.max = s.fieldCount;
  ui::AddWordField(s, Leader("Maximální počet vět ve skupině"_kam), row, 1, "999", row, v, 0, 0, 999, f.maxRecords),
      ++row;
  ui::AddWordField(s, Leader("Interval účetních souborů od"_kam), row, 1, "999", row, v, 0, 0, 999, f.from);
  ui::AddWordField(s, "do", row, v + 5, "999", row, v + 8, 0, 0, 999, f.to), ++row;
  ui::AddCustomField(
      s, Leader("Výstup dat"_kam), row, 1, "XXXXXXXXXX", row, v, 0, 1,
      [](void* var, int, int step, std::string& text) {
        // The pointer leads to the flag in the dialog's copy. A step in either direction flips it,
        // while step 0 just gives the text; both texts are ten characters, so the shorter one
        // covers the longer.
        bool& on = *static_cast<bool*>(var);
        if (step != 0) on = !on;
        text = on ? std::string("pevný disk"_kam) : std::string("disketa   ");
      },
      &f.disk),
      ++row;
  ui::AddCustomField(
      s, Leader("Kódování diakritiky"_kam), row, 1, "XXXXXXXXXXXX", row, v, 0, 1,
      [](void* var, int, int step, std::string& text) {
        uint8_t& cp = *static_cast<uint8_t*>(var);
        // The choice runs round the four code pages: from 0 a step of -1 gives 3, and from 3 a
        // step of +1 gives 0. Adding 4 first keeps the remainder from going negative.
        if (step != 0) cp = uint8_t((cp + 4 + step) % 4);
        text = Pad(CodePageName(cp), 12);
      },
      &f.codePage),
      ++row;
  ui::AddCustomField(
      s, Leader("Číslování dávky počítadlem"_kam), row, 1, "XXX", row, v, 0, 1,
      [](void* var, int, int step, std::string& text) {
        bool& on = *static_cast<bool*>(var);
        if (step != 0) on = !on;
        text = ui::CheckBoxText(on);
      },
      &f.counter),
      ++row;
  ui::AddDateField(s, Leader("Datum posledního exportu"_kam), row, 1, "", row, v, 0, 0, 0x7fffffff, f.exportDate),
      ++row;
  ui::AddByteField(s, Leader("Číslo poslední dávky"_kam), row, 1, "9", row, v, 0, 0, 9, f.batch), ++row;
  ui::AddCustomField(
      s, Leader("Spustit internetovy prohlízeč"_kam), row, 1, "XXX", row, v, 0, 1,
      [](void* var, int, int step, std::string& text) {
        bool& on = *static_cast<bool*>(var);
        if (step != 0) on = !on;
        text = ui::CheckBoxText(on);
      },
      &f.start),
      ++row;
  ui::AddStringField(s, Leader("Internetová adresa serveru banky"_kam), row, 1, std::string(80, 'X'), row, v, 35, 0,
                     nullptr, f.address),
      ++row;
  ui::AddStringField(s, Leader("Program pro přístup k internetu"_kam), row, 1, std::string(80, 'X'), row, v, 35, 0,
                     nullptr, f.browser);
  ui::SetFieldProtection(s, 1, true);
}

// The fields that the form's kind leaves out protected (initial: while the
// screen is built), and the prompt of the fixed part of the code.
void ProtectLinkFormFields(ui::TEntryScreen& sc, const TBankAccountRecord& r, const TLinkFormFields& fields,
                           bool initial) {
  // The kind is read from the record, so it has to be brought in line with the form's name before
  // this call.
  const uint8_t kind = r.DruhFormulare;
  // The same rules serve a screen still being built and one already shown, which take different
  // protection calls.
  auto set = [&](int n, bool on) {
    initial ? ui::SetFieldProtection(sc, n, on) : ui::ChangeFieldProtection(sc, n, on);
  };
  // Fields 2 and 3 are the branch and the client number; kind 2 uses neither of them, nor the
  // fixed part of the code.
  for (int n : {2, 3, fields.fixed}) set(n, kind == 2);
  set(fields.table, kind == 2 || kind == 4);
  // For kinds 2 to 4 the group size and both ends of the interval are closed to typing.
  for (int n : {fields.max, fields.max + 1, fields.max + 2}) set(n, kind >= 2 && kind <= 4);
  // Kind 4 uses the same field for a workstation number and so changes its prompt. For kind 2 the
  // prompt becomes 35 blanks, the full width Leader gives, so that no rest of the old text stays
  // on the screen.
  if (ui::TEntryField* fixed = ui::FieldByNumber(sc, fields.fixed))
    fixed->prompt =
        kind == 2 ? std::string(35, ' ') : Leader(kind == 4 ? "Číslo pracovní stanice"_kam : "Pevná část kódu"_kam);
}

}  // namespace

// Edits the data-link part of the current account record in a window of its own. After each field
// the values pass from the copy to the record, are adjusted to the form's kind and come back, and
// the protection follows. Writing the account to its file is not done here.
void EditBankDataLinkParameters() {
  TBankAccountFileState& st = BankAccounts();
  TBankAccountRecord& r = st.Record;
  // Without a file, or with its update mode at 0, the account counts as new; ApplyDataLinkFormKind
  // is told so.
  const bool newAccount = st.File == nullptr || st.File->UpdateMode == 0;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(2, 2, 78, 25, true, true, true, colours[0], colours[1], colours[2],
                                  " Parametry pro datové spojení "_kam);
  // When no window can be made, the record stays as it is.
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  TLinkForm f;
  LoadLinkForm(f, r, st.Work.FormTitle);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::PrepareDialogEntryScreen(s, colours, w->Inner());
  int row = 1;
  TLinkFormFields fields;
  AddLinkFileFields(s, f, row, fields);
  AddLinkRunFields(s, f, row, fields);
  // The kind is worked out from the stored form name before the first protection, which depends on
  // it.
  r.DruhFormulare = DataLinkFormKind(r.Formular.view());
  ProtectLinkFormFields(s, r, fields, true);
  // The handler holds references to the local copy, the field numbers and the record, so the
  // screen must not be used after this method returns.
  s.postEdit = [&](ui::TEntryScreen& sc) {
    const uint8_t cmd = ui::LastEntryCommand();
    if (cmd == ui::ecCancel || sc.current == nullptr) return;
    StoreLinkForm(f, r);
    // The kind follows the form's name; kinds 2 to 4 keep their fixed limits
    // after every field (a value only stepped through leaves them).
    ApplyDataLinkFormKind(r, newAccount, cmd == ui::ecPlus || cmd == ui::ecMinus);
    // The title is read from the form file again only after the name field, number 0, is left; the
    // other fields reuse the title in the work block.
    if (sc.current->number == 0) st.Work.FormTitle = ReadBankFormTitle(r.Formular.view());
    // The adjustment to the kind may have changed values in the record, so the copy is filled
    // again before the protection and the redraw.
    LoadLinkForm(f, r, st.Work.FormTitle);
    ProtectLinkFormFields(sc, r, fields, false);
    ui::DrawEntryScreen(sc);
  };
  ui::DrawEntryScreen(s);
  int start = 0;
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    // A command that does not end the dialog leads back to the field where the entry stopped, not
    // to the first one.
    start = s.currentNumber;
    if (cmd == 38 || cmd == ui::ecCancel || cmd == ui::ecDone || cmd == ui::ecLeaveNoStore || cmd == ui::ecPastLast)
      break;
  }
  StoreLinkForm(f, r);
  // The screen was laid out inside the window, so it is released first and the window after it.
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(w);
}

// Opens the list for maintenance, not for choosing an account; with the file not open it returns
// at once.
void RunBankAccountsCommand() { BrowseBankAccounts(BankAccounts().File, false); }

}  // namespace orb::bank
