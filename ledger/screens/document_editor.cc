/*
 * Runs the full-screen entry of a cash or accounting document: a header screen, a screen of lines,
 * and the loop that moves between them and saves. One TEditor holds the screens and cursor state,
 * while the document lives in DocumentWorkArea() and is edited there in place.
 * EditDocumentFromList allocates the editor, runs EditAccountingDocument and frees it again. In
 * the header, HeaderPreEdit prepares a field and HeaderPostEdit normalises it, recomputes VAT and
 * currency, and then decides which fields are open. F2 goes through SaveFromEditor to
 * SaveDocument, which after a successful write already prepares the next new document.
 */
#include "ledger/screens/document_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/normalisers.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/document_checks.h"
#include "ledger/core/document_currency.h"
#include "ledger/screens/document_currency_screen.h"
#include "ledger/screens/document_fields.h"
#include "ledger/core/document_lines.h"
#include "ledger/screens/document_lines_screen.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_save.h"
#include "ledger/core/document_services.h"
#include "ledger/screens/document_services_screen.h"
#include "ledger/documents/document_vat.h"
#include "ledger/documents/document_validation.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/users/records_in_use.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "common/period_checks.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"
#include "shell/users/station_file.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/key_tables.h"
#include "common/record_access.h"
#include "common/group_totals.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/table_passes.h"
#include "ui/tools/number_series.h"

namespace orb::ledger {

namespace {

// The entry command under which the exchange-difference table runs.
constexpr uint8_t kCmdExchangeTable = 7;
// The main loop relies on these values: commands 36 to 64 keep the cursor in the header, while
// those outside may move it to the lines. Abandon (66) lies outside and is therefore tested before
// the range.
constexpr uint8_t kCmdF10 = 37, kCmdF2 = 38, kCmdF3 = 39, kCmdF4 = 40, kCmdF5 = 41, kCmdF6 = 42, kCmdF7 = 43,
                  kCmdPlus = 46, kCmdF12 = 47, kCmdF11 = 52, kCmdEsc = 64, kCmdAbandon = 66, kCmdPastLast = 29,
                  kCmdBeforeFirst = 30;

// The editor's state while it is allocated.
struct TEditor {
  ui::TEntryScreen header;
  ui::TEntryScreen lines;
  ui::TWindow* window = nullptr;
  TVatFieldBinding vat;
  // Turned off by NewDocument, and so also by a successful save; code that needs the earlier value
  // has to copy it before saving.
  bool existing = false;
  // On only while EditAccountingDocument has the document open. BindVatFields redraws, and
  // DocumentEntryAmounts answers, just during that time.
  bool running = false;
  bool hooked = false;
  // The field edits this bool and not the record, so it is copied to HLASENIFU after editing and
  // back from it before drawing.
  bool hlasenifu = false;      // the yes/no field of HLASENIFU
  bool closedAtStart = false;  // the period was closed when the document was begun
  // The field on which each screen is entered next. A line field is numbered (line - 1) *
  // kLineColumns + column.
  int headerField = 0, lineField = 0;
  // VAT rates in percent for the selected tax date, used in the prompts and when a VAT amount is
  // split.
  double reduced = 0, basic = 0;
  // What PgDn and PgUp did before the editor bound them; BindEditorPaging(false) puts these
  // commands back.
  uint8_t pageDownCommand = 34, pageUpCommand = 33;
};
std::unique_ptr<TEditor> gEditor;

// Dereferences gEditor without a test, so it may be used only between AllocDocumentEditor and
// FreeDocumentEditor.
TEditor& E() { return *gEditor; }

// ---- Fields over stored records ---------------------------------------------

template <size_t N>
ui::TEntryField* AddText(ui::TEntryScreen& s, std::string_view prompt, int pr, int pc, std::string_view picture, int fr,
                         int fc, int width, uint16_t help, ui::TFieldValidateProc validate, TStr<N>& v) {
  return AddStoredText(s, prompt, pr, pc, picture, fr, fc, width, help, std::move(validate), v);
}

// The date converter works on a plain int32_t, while the record keeps a lei32. The field is
// pointed at a local copy for the call and must be pointed back before the return, since the copy
// ends with the function.
void ConvertStoredDate(ui::TEntryField& f, bool toVariable) {
  auto* v = static_cast<lei32*>(f.variable);
  int32_t d = *v;
  f.variable = &d;
  ui::ConvertDateField(f, toVariable);
  f.variable = v;
  if (toVariable) *v = d;
}

void AddStoredDate(ui::TEntryScreen& s, std::string_view prompt, int pr, int pc, int fr, int fc, uint16_t help,
                   lei32& v) {
  // Just gives AddDateField something to bind to. The field is moved to the stored date below,
  // before this local goes out of scope.
  int32_t placeholder = 0;
  ui::AddDateField(s, prompt, pr, pc, common::LongDatePicture(), fr, fc, help, 0, 0, placeholder);
  s.last->convert = ConvertStoredDate;
  s.last->variable = &v;
}

std::string Digits(int n) { return std::string(size_t(n), '9'); }
// Cuts or fills to exactly n characters: "abc" with n = 5 gains two blanks, "abcdef" becomes
// "abcde".
std::string Padded(std::string_view s, size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}

// Either closing mark is enough to make the document read-only in the main loop.
bool Locked(const TAccountingDocumentHeader& h) { return h.CISUZA != 0 || h.UZAVERKADP != 0; }

std::string RateText(double rate) {
  // Whole percents, at least two characters wide: 21 gives "21%" and 5 gives " 5%", which keeps
  // the prompts aligned.
  char t[16];
  std::snprintf(t, sizeof t, "%2.0f%%", rate);
  return t;
}

// ---- Header screen -------------------------------------------------------------

std::string_view HeaderHintText(int field, uint8_t mode, const TAccountingDocumentHeader& h) {
  // The cases are the field numbers that come from the order in which BuildHeaderScreen adds its
  // fields.
  switch (field) {
    case 0: return "Číslo účetního dokladu"_kam;
    case 1: return common::IsDoubleEntry() ? "Evidenční číslo dokladu"_kam : "Období pro DPH"_kam;
    case 2: return "Datum vystavení "_kam;
    case 3:
      // The literal is split after \x01 because a hex escape takes in all hex digits that follow
      // it; joined, the F and the 3 would become part of the escape.
      return "\x01"
             "F3\x02-Úhrada faktury Variabilní symbol"_kam;
    case 4: return "Číslo faktury"_kam;
    case 5: return "Datum datum splatnosti nebo úhrady"_kam;
    case 6: return "Text - zboží nebo služby"_kam;
    case 7:
      return mode == 1 ? "\x01"
                         "F6\x02-Stav účtu Řídící účet"_kam
                       : "Řídící účet"_kam;
    case 8:
      return HasDocumentCurrency(h) ? "\x01"
                                      "F6\x02-Tabulka \x01"
                                      "F10\x02-Kurzy Kurz zahraniční měny"_kam
                                    : "Kurz zahraniční měny"_kam;
    case 9: return "Text řídícího účtu"_kam;
    case 10: return "Částka na straně má dáti, věta 143"_kam;
    case 11: return "Částka na straně dal, věta 141"_kam;
    case 12: return "Datum uskutečnění zdanitelného plnění"_kam;
    case 13: return "Typ dokladu DPH"_kam;
    case 14: return "Typ odpočtu DPH, změna mezerníkem"_kam;
    case 15: return "Základ daně"_kam;
    case 16: return "Daň "_kam;
    case 17: return "Základ daně "_kam;
    case 18: return "Daň "_kam;
    case 19: return "Nákup nebo prodej bez DPH"_kam;
    case 20: return "Typ plnění"_kam;
    case 21: return "Jméno a příjmení"_kam;
    case 22: return "Adresa"_kam;
    case 23: return "[A,N]  Zařadit do hlášení FÚ ?"_kam;
    case 24: return "Finanční úřad"_kam;
    default: return {};
  }
}

std::string HeaderHint(int field) {
  const uint8_t mode = DocumentMode();
  const TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  std::string hint = InternalInvoicesOn() ? std::string(
                                                "\x01"
                                                "F2\x02-Ulož \x01"
                                                "F4\x02-Interní FA \x01"
                                                "F5\x02-Řady "_kam)
                                          : std::string(
                                                "\x01"
                                                "F2\x02-Ulož \x01"
                                                "F5\x02-Řady "_kam);
  hint += std::string(
      "\x01"
      "F11\x02-DPH \x01"
      "ESC\x02-Únik │ "_kam);
  // The partner list depends on the side: suppliers for side 1, customers otherwise.
  if (mode == 1 && field >= 21 && field <= 24 && field != 23)
    hint += DocumentSide(h) == 1 ? std::string(
                                       "\x01"
                                       "F3\x02-Dodavatelé "_kam)
                                 : std::string(
                                       "\x01"
                                       "F3\x02-Odběratelé "_kam);
  hint += HeaderHintText(field, mode, h);
  return hint;
}

// Indexed by TYPODPOCTU, not by the character in the name: 0 shows DPH.1 and 1 shows DPH.0.
// SelectVatAmountFields uses the same numbering.
const char* const kDeductionGroups[3] = {"DPH.1", "DPH.0", "DPH.K"};

void SetVatPrompts(ui::TEntryScreen& s) {
  const TEditor& e = E();
  ui::SetFieldPrompt(s, 15, std::string("  Základ daně "_kam) + RateText(e.reduced) + " : ");
  ui::SetFieldPrompt(s, 16, "          Dph " + RateText(e.reduced) + " : ");
  ui::SetFieldPrompt(s, 17, std::string("  Základ daně "_kam) + RateText(e.basic) + " : ");
  ui::SetFieldPrompt(s, 18, "          Dph " + RateText(e.basic) + " : ");
}

// Selects the rates valid on the date (the working date for 0) and sets the
// prompts of the VAT fields.
void SetDocumentVatDate(int32_t date) {
  // This changes rates and prompts but no amounts. After a new tax date it has to run before
  // ApplyVatFieldEdit, which recomputes the tax.
  const TVatRateSelection r = SelectDocumentVatRates(date != 0 ? date : common::WorkingDate());
  E().reduced = r.reduced;
  E().basic = r.basic;
  SetVatPrompts(E().header);
}

void BindVatFields() {
  TEditor& e = E();
  TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  // Which four record fields stand behind screen fields 15 to 18 depends on the side and the
  // deduction group, so this must be repeated when either changes. The pointers lead into the work
  // area's header, which is overwritten in place and keeps its address.
  e.vat = SelectVatAmountFields(h, h.TYPODPOCTU);
  for (int i = 0; i < 4; ++i) {
    ui::TEntryField* f = ui::FieldByNumber(e.header, 15 + i);
    if (f == nullptr) continue;
    f->variable = e.vat.field[i];
    f->flags |= ui::effChanged;
    // The first binding happens before the editor window is opened, when there is nothing to
    // redraw yet.
    if (e.running) ui::RedrawField(e.header, 15 + i);
  }
}

void SetHeaderFieldStates() {
  TEditor& e = E();
  ui::TEntryScreen& s = e.header;
  const TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  const uint8_t mode = DocumentMode();
  HideEntryField(s, 8, h.CIZIMENA == 0);
  ui::SetFieldProtection(s, 9, true);
  ui::SetFieldProtection(s, 5, common::IsBlankOrZero(h.CISLOFA.view()));
  // An amount on one side closes the field of the other, so the user has to clear the credit
  // amount before entering a debit amount, and the reverse.
  ui::SetFieldProtection(s, 10, !common::IsZeroAmount(h.KC_DAL));
  ui::SetFieldProtection(s, 11, !common::IsZeroAmount(h.KC_MADATI));
  // VAT entry is closed for a cash document that pays an invoice, for a currency document and for
  // a period closed by VAT.
  const bool vatClosed = (mode == 1 && !common::IsBlankOrZero(h.VARSYMBOL.view())) || HasDocumentCurrency(h) ||
                         common::IsClosedByVat(common::PeriodSettings.ucetniObdobi);
  const bool payer = UnitIsVatPayer();
  ui::SetFieldProtection(s, 12, !payer || vatClosed);
  // Without a tax date the amounts stay closed. Field 12 does not depend on the date, so entering
  // one there is what opens them.
  for (int n : {13, 15, 16, 17, 18, 19}) ui::SetFieldProtection(s, n, !payer || vatClosed || h.DATUSKUTZP == 0);
  HideEntryField(s, 14,
                 !payer || vatClosed || h.DATUSKUTZP == 0 || common::IsZeroAmount(h.KC_DAL) || h.TYPUNIVDOK == 7);
  HideEntryField(s, 20, common::IsZeroAmount(h.ZAKL_DPH_0) || !common::IsZeroAmount(h.KC_DAL));
  for (int n = 21; n <= 24; ++n) HideEntryField(s, n, mode != 1);
  if (mode == 1) ui::SetFieldProtection(s, 24, !h.HLASENIFU);
  // Comes last, after all the protection and hiding above, so that cursor movement is worked out
  // from the final field states.
  ui::ComputeNavigation(s);
}

void RedrawHeader() {
  TEditor& e = E();
  // Taken from the record first, so an edited value has to be stored in HLASENIFU before this runs
  // or it would be lost.
  e.hlasenifu = DocumentWorkArea().Header.HLASENIFU != 0;
  ui::TEntryScreen& s = e.header;
  // The current field number is replaced just for the drawing pass and restored afterwards, so the
  // cursor keeps its place.
  const uint16_t keep = s.currentNumber;
  s.currentNumber = ui::kRedrawFieldNumber;
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next) ui::RedrawField(s, f->number);
  s.currentNumber = keep;
}

// The selectable VAT document types by the side of the document.
void AllowVatDocumentTypes(const TAccountingDocumentHeader& h) {
  // This set is shared state outside the editor. A document without a side leaves the previous
  // selection standing; side 0 allows kinds 0 to 7, and side 1 has kind 8 in place of 5.
  auto& allowed = common::EnumNamesState().AllowedTaxDocumentKinds;
  const uint8_t side = DocumentSide(h);
  if (side == 2) return;
  allowed.reset();
  if (side == 0)
    for (int k = 0; k <= 7; ++k) allowed.set(size_t(k));
  else
    for (int k : {0, 1, 2, 3, 4, 6, 7, 8}) allowed.set(size_t(k));
}

bool DocumentNumberAccepted(TAccountingDocumentHeader& h) {
  const auto& ins = shell::InstallationRecord();
  // The check through CheckNewRecordNumber applies to new documents when the installation asks for
  // it. An existing document skips it and merely needs a number that is not blank or zero.
  if (ins.InsZakazDuplDoklPokl && !E().existing) {
    std::string text = h.DOKLAD.str();
    TAccountingDocumentHeader before = DocumentWorkArea().Saved;
    const bool ok = ui::CheckNewRecordNumber(DocumentWorkArea().HeaderFile, Bytes(h), Bytes(before), 1, text);
    // The text is written back even when the number is refused, because the check works on it and
    // may have changed it.
    h.DOKLAD = common::RightAlignNumber(text, 6);
    return ok;
  }
  if (common::IsBlankOrZero(h.DOKLAD.view())) {
    ui::CheckNumberNotEmpty(h.DOKLAD.view());
    return false;
  }
  return true;
}

void HeaderPostEdit(ui::TEntryScreen& s) {
  TEditor& e = E();
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  if (s.current == nullptr) return;
  const int n = s.current->number;
  const bool changed = ui::CurrentFieldChanged(s);
  // Read once, because LastEntryCommand() may be set to 0 below to hold the cursor, while the
  // later tests still need the key that was pressed.
  const uint8_t command = ui::LastEntryCommand();
  // Must precede RedrawHeader at the end, which reloads the bool from the record.
  h.HLASENIFU = e.hlasenifu;
  CompleteInvoiceNumbers(h.CISLOFA, h.CISLOFA6);
  NormalizeDocumentHeader(h);
  AllowVatDocumentTypes(h);
  if (command == kCmdF11) {
    EditDocumentVatTable(h, e.existing);
    BindVatFields();
    ui::LastEntryCommand() = 0;  // the header stays in its field
  }
  // Grey plus on a base or tax field puts the outstanding VAT difference there, provided the field
  // is still empty.
  if (command == kCmdPlus && n >= 15 && n <= 19 && TakeVatDifference(h, e.vat, n, e.reduced, e.basic))
    s.current->flags |= ui::effChanged;
  switch (n) {
    case 0:
      h.DOKLAD = common::RightAlignNumber(h.DOKLAD.view(), 6);
      // Command 0 keeps the cursor in the number field. Esc and abandon pass unchecked, otherwise
      // a user without a valid number could not leave.
      if (command != kCmdEsc && command != kCmdAbandon && !DocumentNumberAccepted(h)) ui::LastEntryCommand() = 0;
      break;
    case 1:
      if (common::IsDoubleEntry()) h.EVIDOKLAD = common::RightAlignNumber(h.EVIDOKLAD.view(), 10);
      break;
    case 3:
      h.VARSYMBOL = common::RightAlignNumber(h.VARSYMBOL.view(), 10);
      // A new variable symbol looks for the invoice it pays.
      if (changed && command != kCmdEsc && command != kCmdAbandon && !common::IsBlankOrZero(h.VARSYMBOL.view()))
        PayInvoiceFromHeader(h);
      // A new cash document of a VAT payer that pays no invoice takes its issue date as the tax
      // date; while the date is zero, the VAT fields would stay closed.
      if (DocumentMode() == 1 && !e.existing && UnitIsVatPayer() && common::IsBlankOrZero(h.VARSYMBOL.view()) &&
          h.DATUSKUTZP == 0 && !HasDocumentCurrency(h)) {
        h.DATUSKUTZP = int32_t(h.DATVYST);
        SetDocumentVatDate(h.DATUSKUTZP);
      }
      break;
    case 6: h.TEXTPLATBY = Padded(h.TEXTPLATBY.view(), 30); break;
    case 9: h.TEXTSUAUR = Padded(h.TEXTSUAUR.view(), 20); break;
    case 7:
      // An existing document keeps its stored account name unless the account itself is edited.
      if (changed || !e.existing) {
        h.SUAUR = codelists::NormalizeAccount(h.SUAUR.view());
        FillAccountName();
      }
      break;
    case 10:
    case 11:
      // An amount can give the document its side or change it, and the side selects the VAT
      // fields, so they are bound again here. The remembered deduction group is used only for a
      // new side 1 document that has no VAT amounts yet.
      if (changed || h.DRUHFAKTURY != 0) {
        if (!e.existing && DocumentSide(h) == 1 && !HasVatAmounts(h)) h.TYPODPOCTU = DocumentMemory().deductionGroup;
        BindVatFields();
        SetLineFieldStates();
        ShowRemainingAmount();
      }
      break;
    case 14: BindVatFields(); break;
    case 20: InvoiceServices.ReleaseZeroVatType(); break;
    case 12:
      // The new rates are selected before the amounts are recomputed. With the date cleared, the
      // zero-rate base is emptied too, and ApplyVatFieldEdit empties the rest.
      if (changed) {
        if (h.DATUSKUTZP == 0) {
          h.ZAKL_DPH_0 = 0.0;
        } else {
          SetDocumentVatDate(h.DATUSKUTZP);
        }
        ApplyVatFieldEdit(h, e.vat, 12, e.reduced, e.basic);
      }
      break;
    case 15:
    case 16:
    case 17:
    case 18:
      if (changed) ApplyVatFieldEdit(h, e.vat, n, e.reduced, e.basic);
      break;
    default: break;
  }
  // Follows the switch so that it sees the account already normalised. The field states come after
  // it in turn, because the currency it takes decides whether the rate and VAT fields are open.
  ApplyHeaderCurrencyAfterField(h, n, changed, !e.existing, w.HeaderFile->UpdateMode);
  NormalizeDocumentHeader(h);
  SetHeaderFieldStates();
  RedrawHeader();
}

void HeaderPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  // The same range, 15 to 19, is tested in HeaderPostEdit and limits TakeVatDifference; the three
  // have to change together.
  SetGreyPlus(n >= 15 && n <= 19);
  ui::ShowKeyHintsAlt(HeaderHint(n));
  if (n == 20) InvoiceServices.PickZeroVatType(DocumentWorkArea().Header.PRIZNAKPLN);
}

// The order of the Add calls gives the fields their numbers 0 to 24. Hints, field states,
// post-edit and the main loop refer to those numbers, so a field inserted in the middle shifts all
// the later ones.
void BuildHeaderScreen(ui::TEntryScreen& s) {
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  const uint8_t mode = DocumentMode();
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  ui::SetEntryWindow(s, 2, 3, 79, 13, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  ui::SetFieldDelimiters(s, '[', ']', c[0], c[1]);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  AddText(s, "      Doklad : ", 1, 1, Digits(6), 1, 17, 6, 0, nullptr, h.DOKLAD);
  // Both branches add exactly one field, which keeps the numbering the same in either kind of
  // bookkeeping.
  if (common::IsDoubleEntry()) AddText(s, "/", 1, 24, Digits(10), 1, 26, 10, 0, nullptr, h.EVIDOKLAD);
  else AddText(s, "/", 1, 24, "99-99", 1, 26, 5, 0, ui::ValidatePeriodField, h.UCETOBDOBI);
  // Applies to fields added while it is on, so of the fields here only the issue date is required.
  ui::SetDefaultRequired(true);
  AddStoredDate(s, "      Ze dne : ", 2, 1, 2, 17, 0, h.DATVYST);
  ui::SetDefaultRequired(false);
  AddText(s, "    Var.symb : ", 3, 1, Digits(10), 3, 17, 10, 0, nullptr, h.VARSYMBOL);
  AddText(s, "     Faktura : ", 4, 1, Digits(10), 4, 17, 10, 0, nullptr, h.CISLOFA);
  AddStoredDate(s, "     Splatná : "_kam, 5, 1, 5, 17, 0, h.DATSPLAT);
  AddText(s, mode == 1 ? " Účel platby : "_kam : "    Poznámka : "_kam, 6, 1, std::string(30, 'X'), 6, 17, 20, 0,
          nullptr, h.TEXTPLATBY);
  AddText(s, "        Účet : "_kam, 8, 1, Digits(6), 8, 17, 6, 0, codelists::ValidateAccountCode, h.SUAUR);
  ui::AddRealField(s, "", 8, 26, "99.99999999", 8, 26, 0, 0, 0, 8, h.KURZMENY3);
  AddText(s, "  Název účtu : "_kam, 9, 1, std::string(20, 'X'), 9, 17, 20, 0, nullptr, h.TEXTSUAUR);
  ui::AddRealField(s, mode == 1 ? " Příjem - MD : "_kam : "     Má dáti : "_kam, 10, 1, "####,###,###.##", 10, 17, 0,
                   -1E11, 1E11, 2, h.KC_MADATI);
  ui::AddRealField(s, mode == 1 ? " Výdej - DAL : "_kam : "         Dal : "_kam, 11, 1, "####,###,###.##", 11, 17, 0,
                   -1E11, 1E11, 2, h.KC_DAL);
  AddStoredDate(s, "", 1, 40, 1, 40, 0, h.DATUSKUTZP);
  // Step 0 just shows the kind, any other step moves to a neighbouring one. The text fits the 17
  // characters of the field: one digit, a blank and at most 15 characters of the name.
  ui::AddCustomField(
      s, "", 1, 54, std::string(17, 'X'), 1, 54, 0, 1,
      [](void* v, int, int step, std::string& text) {
        uint8_t& kind = *static_cast<uint8_t*>(v);
        const std::string_view name =
            step != 0 ? common::CycleTaxDocumentKind(kind, step) : common::TaxDocumentKindName(kind);
        text = std::to_string(kind % 10) + " " + std::string(name.substr(0, std::min<size_t>(name.size(), 15)));
      },
      &h.TYPUNIVDOK);
  ui::AddCustomField(
      s, "", 1, 73, "XXXXX", 1, 73, 0, 1,
      [](void* v, int, int step, std::string& text) {
        uint8_t& group = *static_cast<uint8_t*>(v);
        // Adding 3 keeps the sum from going negative when stepping back: from group 0 with step -1
        // it is (0 + 3 - 1) % 3 = 2.
        if (step != 0) group = uint8_t((group + 3 + step) % 3);
        text = kDeductionGroups[group % 3];
      },
      &h.TYPODPOCTU);
  // All four start on the same variable as a placeholder. BindVatFields gives each its own amount
  // and SetVatPrompts its prompt, so neither may be left out before editing.
  for (int i = 0; i < 4; ++i) ui::AddRealField(s, "", 2 + i, 39, "##,###,###.##", 2 + i, 60, 0, 0, 0, 2, h.ZAKL_DPH_5);
  ui::AddRealField(s, "Nulová sazba : "_kam, 6, 44, "##,###,###.##", 6, 60, 0, 0, 0, 2, h.ZAKL_DPH_0);
  ui::AddCustomField(
      s, "", 6, 75, "XXX", 6, 75, 0, 1,
      [](void* v, int, int step, std::string& text) {
        text = InvoiceServices.ZeroVatTypeText(*static_cast<uint8_t*>(v), step, ZeroVatTypeWidth());
      },
      &h.PRIZNAKPLN);
  AddText(s, "        Jméno : "_kam, 8, 39, std::string(22, 'X'), 8, 56, 22, 0, nullptr, h.JMENO);
  AddText(s, "       Adresa : ", 9, 39, std::string(40, 'X'), 9, 56, 22, 0, nullptr, h.ADRESA);
  ui::AddYesNoField(s, "   Fyz. osoba : ", 10, 39, "!", 10, 56, 0, E().hlasenifu);
  AddText(s, " Finanční úřad "_kam, 11, 39, std::string(20, 'X'), 11, 56, 20, 0, nullptr, h.FINURAD);
  s.postEdit = HeaderPostEdit;
  s.preEdit = HeaderPreEdit;
}

// ---- The editor window -----------------------------------------------------------

void DrawEditorFrame() {
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const uint8_t frame = c[0];
  const int width = 80;
  // The lines between the header's halves and above the lines.
  for (int r = 3; r <= 13; ++r) WriteScreenText(39, r, "\xB3", frame);
  WriteScreenText(2, 9, std::string(size_t(width - 2), '\xC4'), frame);
  // The horizontal line has just overwritten the vertical one at this spot, so the crossing has to
  // be drawn after both.
  WriteScreenText(39, 9, "\xC5", frame);
  WriteScreenText(2, 14, std::string(size_t(width - 2), '\xCD'), frame);
  WriteScreenText(2, 16, std::string(size_t(width - 2), '\xC4'), frame);
}

void DrawTitles() {
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  const uint8_t title = c[2];
  const uint8_t mode = DocumentMode();
  if (mode == 1) {
    WriteScreenText(13, 2, " Pokladní doklad "_kam, title);
    // A piece of frame line as long as the two labels, so that a label from an earlier amount is
    // wiped when no amount is left.
    std::string who = std::string(16, '\xC4');
    if (!common::IsZeroAmount(h.KC_MADATI)) who = std::string(" Přijato od     "_kam);
    else if (!common::IsZeroAmount(h.KC_DAL)) who = std::string(" Vyplaceno komu "_kam);
    WriteScreenText(41, 9, who, title);
  } else {
    WriteScreenText(13, 2, " Účetní doklad "_kam, title);
  }
  WriteScreenText(48, 2, " Daň z přidané hodnoty "_kam, title);
  // The VAT difference still to be assigned is shown in the frame, or a plain stretch of line when
  // it is zero.
  const double d = VatDifference(h);
  const std::string text = common::IsZeroAmount(d)
                               ? std::string(15, '\xC4')
                               : common::FormatRealByPicture("[##.###.###,&&]", "[##.###.###,&&]", d);
  WriteScreenText(60, 9, text, title);
}

void RedrawEditorWhole() {
  DrawEditorFrame();
  DrawTitles();
  ui::DrawEntryScreen(E().header);
  DrawLinesArea();
}

void OpenEditorWindow() {
  TEditor& e = E();
  // A second call leaves the open window as it is.
  if (e.window != nullptr) return;
  // The lines take the rows down to the window's bottom edge at the size
  // the screen has now.
  e.lines.windowBottom = uint8_t(platform::ScreenRows() - 3);
  e.lines.virtualState = 255;
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  e.window = ui::MakeWindow(1, 2, 80, platform::ScreenRows() - 1, true, true, true, c[0], c[0], c[2], "");
  if (e.window == nullptr || !ui::DisplayWindow(e.window)) {
    ui::DisposeWindow(e.window);
    ui::OutOfMemoryHalt();
  }
}

void CloseEditorWindow() {
  TEditor& e = E();
  if (e.window != nullptr) ui::DisposeWindow(e.window);
}

// PgDn and PgUp leave the editor's screens (29, 30) while it runs.
void BindEditorPaging(bool on) {
  TEditor& e = E();
  if (on) {
    // The old commands are read before the keys are bound anew; in the other order the editor's
    // own commands would be saved and later restored. For the same reason, calls with true and
    // false have to alternate.
    e.pageDownCommand = KeyCommand(platform::kKeyPgDn);
    e.pageUpCommand = KeyCommand(platform::kKeyPgUp);
    ui::BindEntryKey(kCmdPastLast, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(kCmdBeforeFirst, 1, platform::kKeyPgUp, 0);
  } else {
    ui::BindEntryKey(e.pageDownCommand, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(e.pageUpCommand, 1, platform::kKeyPgUp, 0);
    SetGreyPlus(false);
  }
}

// ---- Number series and partner ---------------------------------------------------

void ChooseDocumentSeries() {
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  ui::OpenNumberSeriesFile(kCashSeriesKind);
  if (ui::ChooseNumberSeries(true)) {
    const TDocumentNumberSeries series = ReadDocumentNumberSeries(*ui::NumberSeriesState.Work);
    h.SUAUR = codelists::NormalizeAccount(series.account);
    // The series keeps the last number used, so the document takes the one after it: 41 becomes
    // 42, aligned to six places.
    std::string next = common::TrimText(series.lastNumber);
    common::IncrementNumberText(next);
    h.DOKLAD = common::RightAlignNumber(common::TrimText(next), 6);
    if (DocumentSide(h) == 1) DocumentMemory().deductionGroup = series.deductionGroup;
    FillAccountName();
    // Remembered in the work area until the save; NewDocument clears both again.
    w.SeriesCode = series.code;
    w.SeriesValue = series.value;
  }
  // Closes the file after a cancelled choice as well, and leaves no engine status behind for later
  // record operations.
  ui::CloseNumberSeriesFile();
  recfile::ResetEngineStatus();
}

// ---- Main loop -----------------------------------------------------------------

bool BothSides(const TAccountingDocumentHeader& h) {
  return !common::IsZeroAmount(h.KC_MADATI) && !common::IsZeroAmount(h.KC_DAL);
}

bool AskSaveQuestion(std::string_view title, std::string_view message) {
  return QuestionHook(BoxedLineHook(title) + std::string(message));
}

// F2: the rights, the checks, the number series and the save. True when
// the document was written.
bool SaveFromEditor(bool& inHeader) {
  TEditor& e = E();
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  const uint8_t mode = DocumentMode();
  if (!common::SaveRecordAllowed(w.HeaderFile)) return false;
  h.HLASENIFU = e.hlasenifu;
  NormalizeDocumentHeader(h);
  // The checks can put questions to the user through AskSaveQuestion, so this call may stop and
  // wait for an answer.
  const TDocumentCheck c = ValidateDocument(h, *w.Lines, common::PeriodSettings.ucetniObdobi, AskSaveQuestion);
  if (!c.ok) {
    if (!c.message.empty()) {
      std::string text = BoxedLineHook(c.title.empty() ? std::string("Chyba"_kam) : c.title);
      for (char ch : c.message) text += ch == '\n' ? '~' : ch;
      WarningHook(text);
    }
    if (c.exchangeTable) {
      // The command has to be set first, because the table runs only under certain entry commands
      // and the last one here was F2.
      ui::LastEntryCommand() = kCmdExchangeTable;
      ShowExchangeDifferenceTable(h);
    }
    // Moves the cursor to the field at fault; the main loop enters the chosen screen there on its
    // next pass.
    if (c.screen == TCheckScreen::Header) {
      inHeader = true;
      e.headerField = c.field;
    } else if (c.screen == TCheckScreen::Lines) {
      inHeader = false;
      e.lineField = (c.line - 1) * kLineColumns + c.field;
    }
    return false;
  }
  // The period may have been closed by another station since the document
  // was begun: its closing is read again now, last before the writes.
  if (common::CheckPeriodOpenAtSave(common::PeriodSettings.ucetniObdobi, e.closedAtStart)) return false;
  // Has to come before SaveDocument, which on success empties the header and the series code this
  // update works from. Existing and hooked documents do not move the series on.
  if (!e.existing && !e.hooked && mode == 1 && codelists::IsCashAccount(h.SUAUR.view())) UpdateCashDocumentSeries(w);
  if (!SaveDocument(mode, e.existing)) return false;
  shell::MarkInUseTableChanged();
  e.headerField = 0;
  e.lineField = 0;
  inHeader = true;
  return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------

TDocumentEntryProc& DocumentEntryHook() {
  // Empty until someone assigns it; EditAccountingDocument tests this to decide whether the
  // document is hooked.
  static TDocumentEntryProc hook;
  return hook;
}

bool IsDocumentEditorAllocated() { return gEditor != nullptr; }

void AllocDocumentEditor() {
  TDocumentWorkArea& w = DocumentWorkArea();
  // A repeated call changes nothing, so the screens and lines in use are kept.
  if (gEditor != nullptr) return;
  gEditor = std::make_unique<TEditor>();
  if (w.Lines == nullptr) w.Lines = new TDocumentLines{};
  for (TAccountingDocumentLine& l : *w.Lines) ClearDocumentLine(l);
  // gEditor must already be set here, since building the header binds a field to E().hlasenifu.
  BuildHeaderScreen(gEditor->header);
  BuildLinesScreen(gEditor->lines);
  // A new screen size draws the whole editor (its frame lines, titles, both
  // screens) at the size it took.
  gEditor->header.redraw = gEditor->lines.redraw = [](ui::TEntryScreen&) { RedrawEditorWhole(); };
  w.HeaderScreen = &gEditor->header;
  w.LinesScreen = &gEditor->lines;
  SetDocumentVatDate(common::WorkingDate());
  // Lets code outside the editor see the amounts of the document being entered. While no document
  // is open it answers false and leaves the argument untouched.
  common::AccountingDocumentEntryStateHook.Set([](common::TDocumentPartialAmounts& a) {
    double md = 0, dal = 0;
    if (!DocumentEntryAmounts(md, dal)) return false;
    a = common::TDocumentPartialAmounts{};
    a.debit[0] = md;
    a.credit[0] = dal;
    return true;
  });
}

void FreeDocumentEditor() {
  if (gEditor == nullptr) return;
  // Removed first, so nobody asks for entry amounts while the editor is being taken apart.
  common::AccountingDocumentEntryStateHook.Reset();
  // Done while the fields still exist; the screens that own them are disposed of right after.
  ForgetHiddenFields(gEditor->header);
  ForgetHiddenFields(gEditor->lines);
  ui::DisposeEntryScreen(gEditor->header);
  ui::DisposeEntryScreen(gEditor->lines);
  CloseEditorWindow();
  if (IsDocumentWorkAreaAllocated()) {
    TDocumentWorkArea& w = DocumentWorkArea();
    // The work area outlives the editor, so its pointers to the screens and window are cleared to
    // keep them from dangling.
    w.HeaderScreen = w.LinesScreen = w.EditorWindow = nullptr;
    delete w.Lines;
    w.Lines = nullptr;
  }
  // Comes last because CloseEditorWindow still reaches the editor through E().
  gEditor.reset();
}

bool DocumentEntryAmounts(double& md, double& dal) {
  // When it returns false, md and dal keep the values the caller gave them.
  if (gEditor == nullptr || !gEditor->running || !IsDocumentWorkAreaAllocated()) return false;
  const TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  md = h.KC_MADATI;
  dal = h.KC_DAL;
  return true;
}

void FillAccountName() {
  TAccountingDocumentHeader& h = DocumentWorkArea().Header;
  const std::string account = common::TrimText(h.SUAUR.view());
  std::string name;
  if (!account.empty() && codelists::IsChartOpen() && AccountExists(account)) name = codelists::GetAccountName(account);
  else name = "???";
  h.TEXTSUAUR = Padded(name, 20);
}

void NewDocument() {
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  const auto& ins = shell::InstallationRecord();
  const uint8_t mode = DocumentMode();
  // Mode 0 marks a new record; opening an existing document sets it to 1.
  w.HeaderFile->UpdateMode = 0;
  h = TAccountingDocumentHeader{};
  if (mode == 1 || mode == 2) {
    // The cash and the accounting documents share the header file: a file
    // that holds only the other mode's documents has no remembered number
    // of this mode, which starts at 1 as an empty file does.
    std::string number = common::TrimText(mode == 1 ? ins.PosledniDoklad_UD_P.view() : ins.PosledniDoklad_UD.view());
    if (recfile::HasRecords(w.HeaderFile) && !number.empty()) {
      // The remembered number is that of the last document, so 128 proposes 129.
      common::IncrementNumberText(number);
      h.DOKLAD = common::TrimText(number);
    } else {
      h.DOKLAD = "1";
    }
    h.DOKLAD = common::RightAlignNumber(h.DOKLAD.view(), 6);
    h.SUAUR = mode == 1 ? ins.SuAuR_UD_P.view() : ins.SuAuR_UD.view();
  }
  recfile::ResetEngineStatus();
  FillAccountName();
  h.HLASENIFU = 0;
  const int32_t today = common::WorkingDate();
  h.DATPORIZ = today;
  h.DATVYST = today;
  h.DATSPLAT = today;
  h.VARSYMBOL = "0";
  h.CISLOFA = "0";
  h.SUBJEKT = "0";
  h.UCETOBDOBI = common::PeriodSettings.ucetniObdobi;
  NormalizeDocumentHeader(h);
  // Taken after all the defaults and the normalising, so that the saved copy matches the untouched
  // new document.
  w.Saved = h;
  w.SeriesCode.clear();
  w.SeriesValue = 0;
  if (w.Lines != nullptr)
    for (TAccountingDocumentLine& l : *w.Lines) ClearDocumentLine(l);
  // Also works without an allocated editor; the screen state is then simply left out.
  if (gEditor != nullptr) {
    gEditor->existing = false;
    gEditor->hlasenifu = false;
    BindVatFields();
  }
}

void LoadDocumentLines() {
  TDocumentWorkArea& w = DocumentWorkArea();
  if (w.Lines == nullptr) w.Lines = new TDocumentLines{};
  for (TAccountingDocumentLine& l : *w.Lines) ClearDocumentLine(l);
  const TAccountingDocumentHeader& h = w.Header;
  // POCETRADKU comes from the stored record, so the array size limits the loop as well.
  for (int n = 1; n <= h.POCETRADKU && n <= kMaxDocumentLines; ++n) {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
    // A line that cannot be read leaves its cleared slot empty, and later lines keep their own
    // positions instead of moving up.
    if (!recfile::ReadRecordByKey(w.LineFile, Bytes(l), 1)) continue;
    for (auto* code : {&l.ZAKAZKA, &l.STROJ, &l.VYKON}) *code = common::TrimText(code->view());
    l.POZEMSTAJ = common::TrimText(l.POZEMSTAJ.view());
    l.ZAVSTRED = common::TrimText(l.ZAVSTRED.view());
    (*w.Lines)[size_t(n - 1)] = l;
  }
  recfile::ResetEngineStatus();
}

bool SaveDocument(uint8_t mode, bool existing) {
  TDocumentWorkArea& w = DocumentWorkArea();
  WaitBoxHook("Ukládám doklad na disk"_kam);
  // The result is held back until both files are flushed and the wait box is closed, so these
  // happen after a failed write too.
  const bool ok = WriteDocument(w, mode, existing);
  recfile::FlushRecordFile(w.HeaderFile);
  recfile::FlushRecordFile(w.LineFile);
  recfile::ResetEngineStatus();
  CloseWindowHook();
  if (!ok) return false;
  // Reached only after a successful write. On failure the document stays in the work area and the
  // user can correct it and try again.
  NewDocument();
  if (gEditor != nullptr) SetLineFieldStates();
  return true;
}

bool EditAccountingDocument(bool existing) {
  TEditor& e = E();
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader& h = w.Header;
  recfile::TRecordFile* file = w.HeaderFile;
  // The file's selection setting belongs to the list that called the editor; it is kept here and
  // restored at the end.
  const uint8_t keptSelection = file->SelectionOnly;
  file->SelectionOnly = 0;
  ui::UseStandardBrowseFilter();
  MessageLineHook("");
  e.existing = existing;
  e.hooked = static_cast<bool>(DocumentEntryHook());
  e.closedAtStart = common::IsClosedByAccounting(common::PeriodSettings.ucetniObdobi);
  if (existing) {
    file->UpdateMode = 1;
    // Remembers the document before the next steps fill in a tax date and swap currency amounts,
    // so the remembered state is the one that was read.
    RememberDocumentAsRead(w, h);
    LoadDocumentLines();
    // A stored document with VAT but no tax date gets its issue date, since a zero date would keep
    // its VAT amounts closed.
    if (h.DATUSKUTZP == 0 && HasVatAmounts(h)) h.DATUSKUTZP = int32_t(h.DATVYST);
    SwapDocumentCurrencyAmounts(h, *w.Lines);
  } else {
    NewDocument();
  }
  e.hlasenifu = h.HLASENIFU != 0;
  BindVatFields();
  SetDocumentVatDate(h.DATUSKUTZP);
  e.running = true;
  OpenEditorWindow();
  BindEditorPaging(true);
  DrawEditorFrame();
  SetHeaderFieldStates();
  SetLineFieldStates();
  e.headerField = 0;
  e.lineField = 0;
  ui::DrawEntryScreen(e.header);
  DrawLinesArea();
  bool inHeader = true;
  if (e.hooked) {
    // The hook may change the document, so the field states and both screens are refreshed
    // afterwards. In double-entry bookkeeping the user then starts in the lines.
    DocumentEntryHook()(w);
    SetHeaderFieldStates();
    SetLineFieldStates();
    RedrawHeader();
    DrawLinesArea();
    if (common::IsDoubleEntry()) inHeader = false;
  }
  bool result = false;
  bool leave = false;
  while (!leave) {
    DrawTitles();
    uint8_t cmd = 0;
    const bool readOnly = Locked(h);
    if (inHeader) {
      cmd = ui::EditEntryScreen(e.header, e.headerField, readOnly);
      // The user may have moved, so the field where editing ended is kept as the next starting
      // point.
      if (e.header.current != nullptr) e.headerField = e.header.current->number;
      h.HLASENIFU = e.hlasenifu;
      if (cmd == kCmdAbandon) break;
      // Leaving the header normally, for example with PgDn (29), leads to the lines, but only once
      // an amount is entered. PgUp (30) stays in the header, as nothing comes before it.
      if (cmd < 36 || cmd > 64) {
        if (cmd != kCmdBeforeFirst && (!common::IsZeroAmount(h.KC_MADATI) || !common::IsZeroAmount(h.KC_DAL)))
          inHeader = false;
      } else if (cmd == kCmdF3) {
        if (e.headerField == 3) PayInvoiceFromHeader(h);
        else if (DocumentMode() == 1 && e.headerField >= 21 && e.headerField <= 24) PickDocumentPartner();
      } else if (cmd == kCmdF5) {
        if (!e.existing) ChooseDocumentSeries();
      } else if (cmd == kCmdF6) {
        if (DocumentMode() == 1 && e.headerField == 7) ShowCashBalance();
        else if (HasDocumentCurrency(h) && (e.headerField == 8 || e.headerField == 10 || e.headerField == 11)) {
          ui::LastEntryCommand() = kCmdExchangeTable;
          ShowExchangeDifferenceTable(h);
        }
      } else if (cmd == kCmdPlus) {
        ++e.headerField;
      } else if (cmd == kCmdF12) {
        PlayEditorMacro();
      }
      // With both a debit and a credit amount the user is warned and returned to field 10. Esc is
      // exempt, so such a document can still be abandoned.
      if (cmd != kCmdEsc && BothSides(h)) {
        WarningHook("Chybí "_kam);
        e.headerField = 10;
        inHeader = true;
      }
      SetHeaderFieldStates();
      RedrawHeader();
    } else {
      // While the first line has no amount, the lines are prefilled from the header each time the
      // line screen is entered.
      if (double((*w.Lines)[0].CASTKA) == 0) {
        PrefillDocumentLines(h, *w.Lines);
        SetLineFieldStates();
        DrawLinesArea();
      }
      cmd = ui::EditEntryScreen(e.lines, e.lineField, readOnly);
      if (e.lines.current != nullptr) e.lineField = e.lines.current->number;
      if (cmd == kCmdAbandon) break;
      if (cmd == kCmdBeforeFirst) {
        e.headerField = 10;
        inHeader = true;
      } else if (cmd == kCmdF6) {
        ToggleInvoiceColumns();
      } else if (cmd == kCmdF7) {
        PayInvoiceFromLine(e.lineField / kLineColumns + 1);
      } else if (cmd == kCmdPlus) {
        CopyFromLineAbove(e.lineField);
        ++e.lineField;
      } else if (cmd == kCmdF12) {
        PlayEditorMacro();
      }
    }
    // Commands that work the same from both screens are handled here, after each screen has dealt
    // with its own.
    switch (cmd) {
      case kCmdEsc:
        // An ended input answers nothing: the unsaved document is left.
        if (platform::KeyInputEnded() || QuestionHook("Ukončit zpracování dokladů ?"_kam)) leave = true;
        break;
      case kCmdF2: {
        // A document marked by a closing is only viewed: its save is refused
        // with the reason, and nothing is deleted or written.
        if (readOnly) {
          WarningHook(BoxedLineHook(std::string("Doklad číslo : "_kam) + common::TrimText(h.DOKLAD.view())) +
                      std::string("Doklad je uzavřena daňovou nebo účetní uzávěrkou."_kam));
          break;
        }
        // The save prepares the next new document (existing goes off): an
        // edited or hooked document leaves by what it was before the save.
        const bool leaves = e.existing || e.hooked;
        if (SaveFromEditor(inHeader)) {
          if (leaves) {
            result = true;
            leave = true;
          } else {
            SetHeaderFieldStates();
            RedrawHeader();
            DrawLinesArea();
          }
        }
        break;
      }
      case kCmdF4:
        if (InternalInvoicesOn()) EditInternalInvoices();
        break;
      case kCmdF10:
        EditLineDescriptions();
        // Picks up the line screen's current field again, in case the descriptions moved it.
        if (e.lines.current != nullptr) e.lineField = e.lines.current->number;
        break;
      default: break;
    }
  }
  // Turned off before the keys and the window go, so DocumentEntryAmounts stops answering for a
  // document that is being closed.
  e.running = false;
  BindEditorPaging(false);
  CloseEditorWindow();
  MessageLineHook("");
  file->UpdateMode = 0;
  file->SelectionOnly = keptSelection;
  RestoreDocumentListFilter();
  return result;
}

bool EditDocumentFromList(bool existing) {
  const uint8_t width = ZeroVatTypeWidth();
  // A shared setting: the zero-rate field on this screen is three characters wide, and the earlier
  // width is put back after the editor is freed.
  ZeroVatTypeWidth() = 3;
  AllocDocumentEditor();
  const bool result = EditAccountingDocument(existing);
  FreeDocumentEditor();
  ZeroVatTypeWidth() = width;
  return result;
}

// ---- VAT field rules -----------------------------------------------------------

TVatFieldBinding SelectVatAmountFields(TAccountingDocumentHeader& h, uint8_t group) {
  TVatFieldBinding b;
  const uint8_t side = DocumentSide(h);
  // The choice of deduction group counts only for side 1; other documents use the third set
  // whatever TYPODPOCTU holds. Each set lists base and tax at the reduced rate, then base and tax
  // at the basic rate, matching fields 15 to 18.
  const uint8_t g = side == 0 || side == 2 ? 2 : group;
  if (g == 0) b = {{&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1}};
  else if (g == 1) b = {{&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0}};
  else b = {{&h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23}};
  return b;
}

void ApplyVatFieldEdit(TAccountingDocumentHeader& h, const TVatFieldBinding& b, int field, double reduced,
                       double basic) {
  auto tax = [](double base, int kind) { return DocumentVatForRateKind(base, kind); };
  switch (field) {
    case 12:
      // Only the bases are cleared here; the taxes follow, being recomputed from them below.
      if (h.DATUSKUTZP == 0) {
        h.ZAKL_DPH_0 = 0.0;
        *b.field[0] = 0.0;
        *b.field[2] = 0.0;
      }
      *b.field[1] = tax(*b.field[0], 0);
      *b.field[3] = tax(*b.field[2], 1);
      break;
    case 15: *b.field[1] = tax(*b.field[0], 0); break;
    case 17: *b.field[3] = tax(*b.field[2], 1); break;
    case 16:
    case 18: {
      TReal48& base = *b.field[field == 16 ? 0 : 2];
      TReal48& value = *b.field[field == 16 ? 1 : 3];
      // A tax typed while its base is empty is taken as an amount including VAT and split into
      // base and tax. If a base is present, the typed tax stands.
      if (common::IsZeroAmount(base) && !common::IsZeroAmount(value)) {
        const TVatSplit s = SplitGrossVat(value, field == 16 ? reduced : basic);
        value = s.tax;
        base = s.base;
      }
      break;
    }
    default: break;
  }
}

bool TakeVatDifference(TAccountingDocumentHeader& h, const TVatFieldBinding& b, int field, double reduced,
                       double basic) {
  const double d = VatDifference(h);
  if (common::IsZeroAmount(d)) return false;
  // Callers must pass a field from 15 to 19: 15 gives index 0 and 18 gives index 3, while 19 has
  // its own target.
  TReal48* target = field == 19 ? &h.ZAKL_DPH_0 : b.field[field - 15];
  // An amount already entered is never overwritten.
  if (!common::IsZeroAmount(*target)) return false;
  double value = d;
  // A base takes only its share without tax: a difference of 121 at 21 percent gives 121 * 100 /
  // 121 = 100. Tax fields and the zero-rate base take the whole difference.
  if (field == 15 || field == 17) {
    value = d * 100 / (100 + (field == 15 ? reduced : basic));
    common::RoundToHundredths(value);
  }
  *target = value;
  return true;
}

}  // namespace orb::ledger
