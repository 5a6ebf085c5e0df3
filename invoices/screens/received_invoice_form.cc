/*
 * Runs the entry form of a received invoice: it prepares the shared header buffer, shows it in
 * numbered fields, applies the rules that follow a field and saves header and cost lines together.
 * Most fields edit text and date copies that LoadVars fills from the header and StoreVars writes
 * back, while rates, amounts, claim kind and supply class are bound to the header itself. The
 * entry screen calls BeforeField and AfterField around a field, and they reach the open form's
 * state through gForm. The edit loop then handles the command that ended editing, such as saving,
 * posting or leaving. The header, its lines and the kind are shared buffers, so a step that
 * changes them has to redraw the form or apply the access again before the user sees the result.
 */
#include "invoices/screens/received_invoice_form.h"
#include "invoices/screens/received_invoice_rules.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_changes.h"
#include "invoices/screens/received_invoice_access.h"
#include "invoices/screens/received_supplies_dialog.h"
#include "invoices/screens/received_invoice_fields_screen.h"
#include "invoices/screens/received_invoice_kind_list.h"
#include "invoices/core/received_invoice_lines.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/screens/received_invoice_posting.h"
#include "invoices/screens/received_print.h"
#include "invoices/core/received_invoice_save.h"
#include "invoices/core/received_invoice_vat.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/services.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/countries.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "shell/users/station_file.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "common/amount_pictures.h"
#include "common/num_picture.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "common/record_access.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "codelists/currencies/exchange_rates_screen.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
// Zero counts as blank here, so a kind code of "000" is treated as no kind at all.
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }
// The number check works on raw record bytes, so the header is handed over as a byte pointer to
// the same buffer and not as a copy.
uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

}  // namespace

namespace {

bool VatPayer() { return shell::UnitIsVatPayer(); }

// The line array is allocated on first use and shared afterwards, so the form and the save routine
// work on the same lines.
TReceivedInvoiceLines& Lines() {
  if (ReceivedInvoiceLineArray() == nullptr) AllocateReceivedInvoiceLines();
  return *ReceivedInvoiceLineArray();
}

}  // namespace

// Works on the shared header, lines and kind, so the caller must have stored the form's variables
// first. A false result with field at 0 or above names the field the cursor should go to. With
// field at -1 the save was stopped by something other than a single field, such as the permission
// check or the cost lines.
bool SaveReceivedInvoiceFromForm(recfile::TRecordFile* headerTable, int mode, TReceivedInvoiceHeader& before,
                                 int& field) {
  field = -1;
  TReceivedInvoiceHeader& h = ReceivedInvoiceHeaderBuffer();
  TReceivedInvoiceLines& a = Lines();
  TReceivedInvoiceKind& kind = CurrentReceivedInvoiceKind();
  if (!common::SaveRecordAllowed(headerTable)) return false;
  // Lines are generated before the checks, so that CheckInvoiceCostLines below already sees what
  // the kind's automatic posting produced.
  if (kind.PostOnEntry != 0) GenerateReceivedInvoiceLines(a, h, kind);
  NormalizeReceivedInvoiceHeader(h);
  if (!CheckReceivedInvoiceBeforeSave(h, mode != emRepairInvoice, headerTable, field)) {
    // The field the cursor goes to becomes editable in the kind's access.
    const int b = KindAccessByteOfFormField(field);
    // This changes the kind buffer in memory, and the form shows it once the caller runs
    // ApplyAccess. Field 30, for example, is governed by byte 324, which becomes editable; field
    // 28 has byte 0, so nothing is changed for it.
    if (b != 0) KindAccess(kind, size_t(b)) = faEditable;
    return false;
  }
  TCostLinesCheck failure;
  if (!CheckInvoiceCostLines(a, h, failure)) {
    // Cost lines that fail the check open the posting step, and the save still ends with false.
    // The user has to give the save command again after correcting the lines.
    PostInvoiceCosts(a, h, kind, true, &before);
    return false;
  }
  ReceivedInvoiceOriginStamp(h);
  // 1 stands for a repaired invoice and 0 for a new or copied one. It must be set before
  // SaveReceivedInvoice uses the table.
  headerTable->UpdateMode = mode == emRepairInvoice ? 1 : 0;
  // Two sets of invoice files can be in use. The lines must come from the set whose header table
  // is being saved, otherwise header and lines would end up in different sets.
  recfile::TRecordFile* lines =
      ReceivedInvoiceFiles().Header == headerTable ? ReceivedInvoiceFiles().Lines : SecondReceivedInvoiceFiles().Lines;
  if (!SaveReceivedInvoice(a, h, before, lines, headerTable)) return false;
  shell::MarkInUseTableChanged();
  ClearAccountNames(a);
  // The own account of the last save is the next invoice's default.
  shell::InstallationRecord().CisUctuVrub = h.UCETVRUB;
  shell::InstallationRecord().KodBankyVrub = h.KODVRUB;
  // A repaired invoice belongs to a number already given, so the number series is stored for new
  // and copied invoices alone.
  if (mode != emRepairInvoice) StoreReceivedInvoiceNumberSeries(h);
  // Cleared after a successful save so that the next invoice does not inherit these lines. The
  // failing paths above return earlier and keep the lines for another attempt.
  ClearReceivedInvoiceLines(a);
  return true;
}

// ---- The screen ---------------------------------------------------------------------

namespace {

// Edit copies of header fields. A new member needs its line in both LoadVars and StoreVars, or its
// value is lost at the next redraw. The names of the kind, the constant symbol, the supplier's
// account and the own bank are for display and are not written back.
struct TFormVars {
  std::string number, kind, kindName, varSymbol, constSymbol, constName, account, bankCode, specSymbol, name, ico, dic,
      suau, suauName, country, order, ownAccount, ownBankCode, bankName, paymentForm, text, currency, relatedTo,
      cancels, worker, centre, period, vatPeriod;
  bool naturalPerson = false;
  int32_t supplyDate = 0, issueDate = 0, dueDate = 0, rateDate = 0, paymentDate = 0, handedOver = 0, returned = 0,
          entered = 0;
  // These are copies because the header holds more than one claim set: CurrentVatClaimSet picks
  // the set again at each load and store, so the fields cannot be bound to one place in the
  // header.
  TReal48 vat[4];  // the current claim set: reduced base, reduced VAT, basic base, basic VAT
};

// State of one open form, living on the stack of EditReceivedInvoice. The look-up flags are raised
// in AfterField and cleared when the look-up starts; jumpTo is set by a rule and used up by
// BeforeField.
struct TFormState {
  TFormVars v;
  int mode = emNewInvoice;
  bool lookUpSupplier = false, lookUpOwnBank = false;
  int jumpTo = -1;  // the field the cursor goes to instead of the next one
  recfile::TRecordFile* table = nullptr;
  // Points at the caller's local copy of the header, which is refreshed in place after a save, so
  // the pointer stays valid for the whole form.
  const TReceivedInvoiceHeader* before = nullptr;
  // The bank details last settled, as account/code/symbol. LookUpSupplierByBank compares with it
  // so that leaving the group with the same details starts no second search.
  std::string supplierTriple;
  // The names shown beside the constant symbol and the own bank account,
  // looked up when the form opens and after their fields.
  std::string constName, bankName;
};
// The screen's handlers receive just the screen, so the form's state is reached through this
// pointer. It is null while no form is open, and the functions that use it must not be called
// then.
TFormState* gForm = nullptr;

// Cut and padded to 20 characters, the width of field 5, so that a short name also overwrites the
// end of a longer one shown before. An empty name gives 20 blanks.
std::string ConstantSymbolText(std::string_view symbol) {
  return Pad(Cut(ReceivedFormBankHooks().ConstantSymbolName(symbol), 20), 20);
}

TReceivedInvoiceHeader& Header() { return ReceivedInvoiceHeaderBuffer(); }

// Overwrites the edit copies with the header. Text that was typed but not yet passed through
// StoreVars is lost, which AfterField relies on when a field is cancelled.
void LoadVars() {
  TFormVars& v = gForm->v;
  TReceivedInvoiceHeader& h = Header();
  v.number = h.CISLOFA.str();
  v.kind = h.DRUHFAKT.str();
  v.kindName = Pad(CurrentReceivedInvoiceKind().Name.view(), 30);
  v.varSymbol = h.VARSYMB.str();
  v.constSymbol = h.KONSTSYM.str();
  // Bank details are stored right-aligned; they are edited without the
  // padding and the first typed key replaces them.
  v.account = common::TrimText(h.UCTBANKY.view());
  v.bankCode = h.KODBANKY.str();
  v.specSymbol = common::TrimText(h.SPECSYMB.view());
  v.name = h.NAZEDODA.str();
  v.ico = h.ICO.str();
  v.dic = h.DIC_DODA.str();
  v.naturalPerson = h.FYZOSOBA != 0;
  v.suau = h.SUAUDODA.str();
  // The name can be read just while the chart of accounts is open; otherwise 35 blanks fill the
  // field's full width.
  v.suauName = codelists::IsChartOpen() ? Pad(codelists::GetAccountName(common::TrimText(h.SUAUDODA.view())), 35)
                                        : std::string(35, ' ');
  v.country = h.H_KOD_ZEME.str();
  v.order = h.CISLOBJE.str();
  v.ownAccount = common::TrimText(h.UCETVRUB.view());
  v.ownBankCode = h.KODVRUB.str();
  // Taken from the form's state, because this function runs at each redraw while the look-ups
  // behind the two names run when the form opens and after their own fields.
  v.constName = gForm->constName;
  v.bankName = gForm->bankName;
  v.paymentForm = h.FORMAUHR.str();
  v.supplyDate = h.DATUSKUT;
  v.issueDate = h.DENVYSTA;
  v.dueDate = h.DENSPLAT;
  v.text = h.TEXTFAKT.str();
  v.rateDate = h.DATMENY;
  v.currency = h.KODMENY.str();
  const TVatClaimSet s = CurrentVatClaimSet(h);
  v.vat[0] = *s.ReducedBase;
  v.vat[1] = *s.ReducedVat;
  v.vat[2] = *s.BasicBase;
  v.vat[3] = *s.BasicVat;
  v.paymentDate = h.DATUHRAD;
  v.relatedTo = h.ODKAZFA.str();
  v.cancels = h.STORNOFA.str();
  v.worker = h.CISPRAC.str();
  v.centre = h.HSTRED.str();
  v.handedOver = h.DATPREVZ;
  v.returned = h.DATVRACE;
  v.entered = h.DATPORIZ;
  v.period = h.OBDOBI.str();
  v.vatPeriod = h.OBDOBI_DPH.str();
}

// The reverse of LoadVars, cutting texts to the header's field lengths and upper-casing the tax
// number, country, payment form and currency. The variables must have been loaded before, since
// empty ones would wipe the header.
void StoreVars() {
  const TFormVars& v = gForm->v;
  TReceivedInvoiceHeader& h = Header();
  h.CISLOFA = Cut(v.number, 10);
  // The kind code in the form of the kinds' key, "000" for none.
  h.DRUHFAKT = Blank(v.kind) ? std::string("000") : common::RightAlignNumberOrZero(common::TrimText(v.kind), 3);
  h.VARSYMB = Cut(v.varSymbol, 10);
  h.KONSTSYM = Cut(v.constSymbol, 4);
  h.UCTBANKY = Cut(v.account, 16);
  h.KODBANKY = Cut(v.bankCode, 4);
  h.SPECSYMB = Cut(v.specSymbol, 16);
  h.NAZEDODA = Cut(v.name, 25);
  h.ICO = Cut(v.ico, 8);
  h.DIC_DODA = Cut(common::KamUpCaseText(v.dic), 16);
  h.FYZOSOBA = v.naturalPerson ? 1 : 0;
  h.SUAUDODA = Cut(common::TrimText(v.suau), 6);
  h.H_KOD_ZEME = Cut(common::KamUpCaseText(v.country), 2);
  h.CISLOBJE = Cut(v.order, 10);
  h.UCETVRUB = Cut(v.ownAccount, 16);
  h.KODVRUB = Cut(v.ownBankCode, 4);
  h.FORMAUHR = Cut(common::KamUpCaseText(v.paymentForm), 1);
  h.DATUSKUT = v.supplyDate;
  h.DENVYSTA = v.issueDate;
  h.DENSPLAT = v.dueDate;
  h.TEXTFAKT = Cut(v.text, 20);
  h.DATMENY = v.rateDate;
  h.KODMENY = Cut(common::KamUpCaseText(v.currency), 3);
  // The set holds pointers into the header, so the four assignments below write straight into it.
  // It is chosen from the header as it stands now, not as it stood when the variables were loaded.
  const TVatClaimSet s = CurrentVatClaimSet(h);
  *s.ReducedBase = v.vat[0];
  *s.ReducedVat = v.vat[1];
  *s.BasicBase = v.vat[2];
  *s.BasicVat = v.vat[3];
  h.DATUHRAD = v.paymentDate;
  h.ODKAZFA = Cut(v.relatedTo, 10);
  h.STORNOFA = Cut(v.cancels, 10);
  h.CISPRAC = Cut(v.worker, 6);
  h.HSTRED = Cut(v.centre, 5);
  h.DATPREVZ = v.handedOver;
  h.DATVRACE = v.returned;
  h.DATPORIZ = v.entered;
  h.OBDOBI = Cut(v.period, 5);
  h.OBDOBI_DPH = Cut(v.vatPeriod, 5);
}

// The parts are trimmed so that padding does not count as a difference: account "   123", code
// "0100" and a blank symbol give "123/0100/". Details that are wholly blank give "//".
std::string SupplierTriple(const TReceivedInvoiceHeader& h) {
  return common::TrimText(h.UCTBANKY.view()) + "/" + common::TrimText(h.KODBANKY.view()) + "/" +
         common::TrimText(h.SPECSYMB.view());
}

// Indexed by field number, so an inserted or removed field must shift this table as well. The
// blank entries are the names shown beside codes, field 40, and the dates 45 and 46, whose hints
// FieldHint builds.
constexpr std::string_view kHints[kReceivedInvoiceFormFields] = {
    "Číslo faktury pro párování do saldokonta"_kam,
    "Typ faktury - výběr hodnot mezerníkem "_kam,
    "",
    "Variabilní symbol - číslo faktury dodavatele"_kam,
    "Konstantní symbol"_kam,
    "",
    "Účet dodavatele u banky"_kam,
    "Numerický kód banky"_kam,
    "Specifický symbol"_kam,
    "Název firmy dodavatele"_kam,
    "Identifikační číslo organizace"_kam,
    "Daňové identifikační číslo dodavatele"_kam,
    "Fyzická osoba = oznamovací povinnost"_kam,
    "Analytický účet dodavatele"_kam,
    "",
    "Země"_kam,
    "Číslo objednávky"_kam,
    "Číslo účtu, ze kterého se má provést úhrada faktury"_kam,
    "Numerický kód banky"_kam,
    "",
    "[P]-převodním příkazem  [H]-platba v hotovosti  [I]-inkaso  [D]-dobropis"_kam,
    "Datum uskutečnění zdanitelného plnění pro účely DPH"_kam,
    "Datum vystavení faktury"_kam,
    "Datum splatnosti",
    "Text faktury",
    "Den uskutečnění účetního případu pro přepočet cizí měny (datum dojití faktury)"_kam,
    "Kód měny, zadaný pomocí písmen"_kam,
    "Kurz cizí měny"_kam,
    "Přepočítací koeficient : Koeficient = Cizí měna / EURo"_kam,
    "Částka v cizí měně"_kam,
    "Faktura celkem Kč "_kam,
    "Nárok na odpočet DPH: 1-plný, 0-bez nároku, K-krácení nároku), změna mezerníkem"_kam,
    "Typ pro účely DPH (přiznání a sestavy). Změna hodnoty : <Mezerník>, <+>, <->"_kam,
    "Základ pro výpočet daně"_kam,
    "Daň"_kam,
    "Základ pro výpočet daně"_kam,
    "Daň"_kam,
    "Není zdanitelné plnění"_kam,
    "Datum úhrady"_kam,
    "Uhrazená částka"_kam,
    "",
    "Číslo faktury, která s touto fakturou nějak souvisí"_kam,
    "Číslo faktury, která je touto stornována. Pokud je nenulové, přechází do salda"_kam,
    "Číslo pracovníka, kterému byla předána faktura ke kontrole"_kam,
    "Převzal ke kontrole správnosti údajů"_kam,
    "",
    "",
    "Datum pořízení faktury"_kam,
    "Účetní období  [MM-RR]"_kam,
    "Období pro DPH [MM-RR]"_kam,
};

// The hints of 45 and 46 end with the date picture, which is known at run time only, so they are
// put together here. A number outside the table, such as the -1 passed when no field is current,
// gives an empty hint.
std::string FieldHint(int n) {
  if (n == 45 || n == 46) {
    const std::string head(n == 45 ? "Datum předání faktury "_kam : "Datum vrácení faktury "_kam);
    return head + std::string("- <F9> dnešní datum "_kam) + common::LongDatePicture();
  }
  if (n < 0 || n >= kReceivedInvoiceFormFields) return std::string();
  return std::string(kHints[n]);
}

// The hook is read at the moment of the check, so a function stored in it after the form's fields
// were built is still used.
bool ValidateFormConstantSymbol(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return ReceivedFormBankHooks().ValidateConstantSymbol(field, code, message);
}

// A blank or zero kind passes without a look-up, because an invoice may have none;
// AfterInvoiceKind then opens the full access.
bool ValidateFormKind(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (Blank(field.text)) return true;
  return LookupReceivedInvoiceKind(field, code, message);
}

// The states depend on header values as well as on the kind, among them the supply class and the
// amount in currency. Code that changes one of these has to call this again, or fields keep their
// earlier protection.
void ApplyAccess(ui::TEntryScreen& s) {
  ApplyReceivedInvoiceFieldAccess(s, CurrentReceivedInvoiceKind(), Header());
  if (common::TrimText(common::PeriodSettings.homeCurrency) != "SKK") ui::SetFieldHidden(s, 49, true);
}

// The order matters: the variables are loaded first because the screen is drawn from them, and the
// section lines and the VAT status go over the drawn window, where drawing the screen later would
// cover them.
void RedrawForm(ui::TEntryScreen& s) {
  LoadVars();
  ui::DrawEntryScreen(s);
  DrawReceivedInvoiceFrame(s, ui::ColorSets().FormColors, CurrentReceivedInvoiceKind());
  ShowReceivedInvoiceVatStatus(Header());
}

// The VAT labels of the rates in force and both VAT amounts from their
// bases.
void DrawVatLabels(ui::TEntryScreen& s) {
  // The labels show the rates of the current VAT settings, so these must be refreshed for the
  // invoice's date before the labels are set.
  ui::SetFieldPrompt(s, rfReducedBase, FormatReducedBaseLabel());
  ui::SetFieldPrompt(s, rfReducedVat, FormatReducedVatLabel());
  ui::SetFieldPrompt(s, rfBasicBase, FormatBasicBaseLabel());
  ui::SetFieldPrompt(s, rfBasicVat, FormatBasicVatLabel());
  // The amounts change in the header and not in the edit copies. A RedrawForm has to follow before
  // the next StoreVars, or the old amounts are written back.
  ComputeReceivedInvoiceVatFromBase(Header());
}

// The supplier of the bank details typed: a supplier found or chosen fills
// the header and the cursor goes on to the own account; a failed look-up
// keeps the cursor in the field it left.
void LookUpSupplierByBank(int field) {
  TReceivedInvoiceHeader& h = Header();
  // Cleared before the search, so that one leaving of the group causes one look-up even when it
  // fails.
  gForm->lookUpSupplier = false;
  NormalizeReceivedInvoiceHeader(h);
  const std::string triple = SupplierTriple(h);
  if (triple == gForm->supplierTriple) return;
  partners::TSupplierRecord supplier{};
  bool found = false;
  if (!LookUpSupplierOfBankDetails(h.UCTBANKY.view(), h.KODBANKY.view(), h.SPECSYMB.view(), supplier, found)) {
    // The remembered details stay as they were on this path, so the same details are searched
    // again the next time a look-up is asked for.
    gForm->jumpTo = field;
    return;
  }
  if (found) FillReceivedInvoiceFromSupplier(supplier, h);
  NormalizeReceivedInvoiceHeader(h);
  // Taken after the supplier's data were filled in, since these may have altered the bank details.
  // Remembering the typed ones could start another search for a supplier already found.
  gForm->supplierTriple = SupplierTriple(h);
  if (found) gForm->jumpTo = rfOwnAccount;
}

// The invoice's number: an empty number takes the next free one; a number
// another invoice holds is refused (or replaced by a free one the user
// picks).
void AfterInvoiceNumber(TReceivedInvoiceHeader& h) {
  std::string number;
  if (!ui::CheckNewRecordNumber(gForm->table, Bytes(h), reinterpret_cast<const uint8_t*>(gForm->before), 1, number)) {
    gForm->jumpTo = rfNumber;
    return;
  }
  // A non-empty number is the replacement that came out of the check, and it is aligned to the ten
  // places of the header field. An empty one leaves the typed number as it is.
  if (!number.empty()) h.CISLOFA = common::RightAlignNumberOrZero(common::TrimText(number), 10);
  // Runs after a replaced number has been stored, so the document number follows the final invoice
  // number. A repaired invoice keeps the document number it has.
  if (Ir().CisFaDoLikvidace != 0 && gForm->mode != emRepairInvoice) h.DOKLA141 = LastSixOfNumber(h.CISLOFA.view());
}

// The invoice's kind, changed or taken from a series: its settings, its
// supplier and the access to the fields it gives; no kind gives every field.
void AfterInvoiceKind(ui::TEntryScreen& s, TReceivedInvoiceHeader& h, bool changed) {
  TReceivedInvoiceSelectionSummary* m = ReceivedInvoiceFiles().Summary.get();
  // The flag marks a kind that came with a number series and not from typing, which the field
  // itself would not report as a change. It is cleared below so that it acts once.
  const bool fromSeries = m != nullptr && m->KindWithSeries;
  if (!changed && !fromSeries) return;
  if (m != nullptr) m->KindWithSeries = false;
  if (Blank(h.DRUHFAKT.view())) {
    // Replacing the whole buffer drops the settings of the kind chosen before; the full access is
    // then set on the empty kind.
    CurrentReceivedInvoiceKind() = TReceivedInvoiceKind{};
    SetFullItemAccess(CurrentReceivedInvoiceKind());
    ApplyAccess(s);
    return;
  }
  LoadReceivedInvoiceKind(h.DRUHFAKT.view());
  const TReceivedInvoiceKind& k = CurrentReceivedInvoiceKind();
  // A blank name means that the code was not found in the kinds file. The header is then left
  // alone, and just the access is applied again.
  if (!Blank(k.Name.view())) {
    ApplyKindToReceivedInvoice(k, h);
    partners::TSupplierRecord sup{};
    if (FindSupplierOfReceivedInvoice(h, sup)) {
      FillReceivedInvoiceFromSupplier(sup, h);
      // Set after the supplier's data so that the kind's own credit account has the last word over
      // the supplier's.
      if (!Blank(k.CreditAccount.view())) h.SUAUDODA = k.CreditAccount;
    }
    // The bank details that came with the kind and its supplier count as settled, so passing
    // through them later starts no look-up.
    gForm->supplierTriple = SupplierTriple(h);
    RefreshReceivedInvoiceRate(h);
    DrawVatLabels(s);
    ApplyReceivedSupplyClass(h, VatPayer());
  }
  ApplyAccess(s);
}

// The order number's pad names the worker who held it; a number in no pad
// leaves the worker as it was.
void AfterOrderNumber(TReceivedInvoiceHeader& h, bool changed) {
  if (changed && !Blank(h.CISLOBJE.view())) {
    // The number is brought to its ten-place form before the hook searches for it. A search that
    // finds nothing leaves both the worker's number and name untouched.
    h.CISLOBJE = common::RightAlignNumber(common::TrimText(h.CISLOBJE.view()), 10);
    std::string worker, name;
    if (OrderFormBlockWorkerHook(h.CISLOBJE.view(), worker, name)) {
      h.CISPRAC = Cut(worker, 6);
      h.NAZPRAC = Cut(name, 20);
    }
  }
}

// The worker's name from the workers' register (opened for the look-up when
// it is closed).
void AfterWorker(TReceivedInvoiceHeader& h) {
  // True when this function opens the file itself, so a file that was already open for other code
  // is left open at the end.
  const bool open = !partners::IsWorkerFileOpen();
  if (open) partners::OpenWorkerFile();
  if (!Blank(h.CISPRAC.view())) h.NAZPRAC = Cut(partners::GetWorkerName(h.CISPRAC.view()), 20);
  if (open) partners::CloseWorkerFile();
}

// The taxable supply's date, changed: the VAT settings of that date, the
// supplier's data again where the EU mode changed, and the VAT labels.
void AfterSupplyDate(ui::TEntryScreen& s, TReceivedInvoiceHeader& h, bool changed) {
  if (changed) {
    // The mode is read before the refresh because the refresh may switch it. Read afterwards, both
    // values would be equal and the supplier's data would not be renewed.
    const bool afterEu = AfterEuAccession();
    RefreshReceivedInvoiceVatSettings(h);
    if (afterEu != AfterEuAccession()) {
      partners::TSupplierRecord sup{};
      if (FindSupplierOfReceivedInvoice(h, sup)) FillReceivedInvoiceFromSupplier(sup, h);
    }
    DrawVatLabels(s);
  }
}

// The class of the supply: its rules and the access follow when it changed.
void AfterSupplyClass(ui::TEntryScreen& s, TReceivedInvoiceHeader& h, const TReceivedInvoiceHeader& old, uint8_t cmd,
                      bool changed) {
  // Left with an arrow key the class only passes the cursor on: its
  // rules and the access follow on Enter, Tab and the other leaving
  // keys.
  if (cmd == 6 || cmd == 7 || cmd == 27 || cmd == 28) return;
  // "+" steps the class forward like the space bar; the keypad's "+"
  // ends the field as the form's fill key, and the field is entered
  // again.
  if (cmd == kFillKeyCommand) StepSupplyClass(h.TYPFAKT, +1);
  // Stepping the class with the space bar writes into the header while the field is being edited,
  // so old already holds the new class and changed has to report it. The comparison catches the
  // step made just above for the fill key.
  if (old.TYPFAKT != h.TYPFAKT || changed) {
    ApplyReceivedSupplyClass(h, VatPayer());
    // The kind buffer in memory takes over the class chosen in the form, so later steps that read
    // the kind work with it. Nothing is written to the kinds file here.
    CurrentReceivedInvoiceKind().VatClass = h.TYPFAKT;
    ApplyAccess(s);
  }
}

// A VAT base or amount (field n): the fill key fills it; a changed or filled
// one computes the others.
void AfterVatField(TReceivedInvoiceHeader& h, int n, uint8_t cmd, bool changed) {
  bool filled = false;
  if (cmd == kFillKeyCommand) {
    filled = FillReceivedInvoiceVatField(h, n);
    // The fill key leaves the field like Enter.
    ui::LastEntryCommand() = ui::ecEnter;
  }
  // A value put in by the fill key was not typed, so filled is tested beside changed; otherwise
  // the other VAT fields would not be computed from it.
  if (changed || filled) AfterReceivedInvoiceVatField(h, n, VatPayer());
}

// After field n: the supplier looked up by the bank details once their
// group is left, the own bank once its pair is left.
void LookUpBanksAfter(TReceivedInvoiceHeader& h, int n, uint8_t cmd) {
  // The bank details are looked up once the group is left or its last
  // field, so that account and bank code can be typed in either order.
  if (gForm->lookUpSupplier && n != rfAccount && n != rfBankCode) LookUpSupplierByBank(n);
  // The own bank is looked up when the pair is left forward from its bank
  // code or backward from its account; a failed look-up keeps the cursor in
  // place.
  const bool forward = cmd == ui::ecEnter || cmd == ui::ecTab;
  // Enter on the account leaves the flag set and the search waits, so that the bank code can still
  // be typed; Enter on the bank code then runs it. Going back from the account runs it at once.
  if (gForm->lookUpOwnBank && (n == rfOwnBankCode || (n == rfOwnAccount && !forward))) {
    gForm->lookUpOwnBank = false;
    NormalizeReceivedInvoiceHeader(h);
    if (!LookUpOwnBankAccount(h, gForm->bankName)) gForm->jumpTo = n;
  }
}

// Called by the screen when a field is left. The value goes to the header first, then come the
// field's own rule, the waiting bank look-ups, normalising and a redraw. The rules change the
// header and not the edit copies, which the final redraw loads again.
void AfterField(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  const uint8_t cmd = ui::LastEntryCommand();
  const bool kept = cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
  const bool changed = ui::CurrentFieldChanged(s);
  TReceivedInvoiceHeader& h = Header();
  const TReceivedInvoiceHeader old = h;
  // A cancelled field is not stored: the redraw loads the copies from the header again and so
  // brings back the earlier text. No rule or look-up runs.
  if (!kept) {
    RedrawForm(s);
    return;
  }
  StoreVars();
  switch (n) {
    case rfNumber: AfterInvoiceNumber(h); break;
    case rfKind: AfterInvoiceKind(s, h, changed); break;
    case rfAccount:
    case rfBankCode:
    case rfSpecSymbol:
      // Passing an unchanged field with Enter or Tab asks for no look-up. Another leaving key does
      // ask, and the comparison in LookUpSupplierByBank then ends it if the details are already
      // settled.
      if (changed || (cmd != ui::ecEnter && cmd != ui::ecTab)) gForm->lookUpSupplier = true;
      break;
    case rfIco: h.ICO = common::RightAlignNumberOrZero(common::TrimText(h.ICO.view()), 8); break;
    case rfDic: h.DIC_DODA = Pad(h.DIC_DODA.view(), 16); break;
    case rfCountry:
      if (changed) RefreshReceivedInvoiceVatSettings(h);
      break;
    // 16 is the order number and 43 below is the worker, counted in the order in which AddFields
    // creates the fields.
    case 16: AfterOrderNumber(h, changed); break;
    case 43: AfterWorker(h); break;
    case rfConstSymbol: gForm->constName = ConstantSymbolText(h.KONSTSYM.view()); break;
    case rfOwnAccount:
    case rfOwnBankCode: gForm->lookUpOwnBank = true; break;
    case rfPaymentForm: AfterReceivedInvoicePaymentForm(h); break;
    case rfSupplyDate: AfterSupplyDate(s, h, changed); break;
    case rfIssueDate: AfterReceivedInvoiceIssueDate(h, changed); break;
    case rfRateDate:
    case rfCurrency:
    case rfRate:
    case rfAmountInCurrency:
      // The amount to pay is derived again just when the rate refresh reports success: 100.00 in
      // currency at a rate of 24.5 gives 2450.00. Otherwise the amount stays as it was, while the
      // class rules below still run for the changed field.
      if (changed && RefreshReceivedInvoiceRate(h)) h.FAKTKCS = Hundredths(double(h.HODMENY) * double(h.KURZ));
      if (changed) ApplyReceivedSupplyClass(h, VatPayer());
      // Without a kind the access follows the amount in currency (the
      // amount to pay is protected while there is one).
      if (changed && Blank(CurrentReceivedInvoiceKind().Name.view())) ApplyAccess(s);
      break;
    case rfAmount:
      AfterReceivedInvoiceAmount(h);
      if (changed) ApplyReceivedSupplyClass(h, VatPayer());
      break;
    case rfClass: AfterSupplyClass(s, h, old, cmd, changed); break;
    case rfReducedBase:
    case rfReducedVat:
    case rfBasicBase:
    case rfBasicVat:
    case rfNotTaxable: AfterVatField(h, n, cmd, changed); break;
    default: break;
  }
  LookUpBanksAfter(h, n, cmd);
  // The rules above may leave values in another form than the header keeps, so they are normalised
  // before the redraw copies them into the fields.
  NormalizeReceivedInvoiceHeader(h);
  RedrawForm(s);
}

void BeforeField(ui::TEntryScreen& s) {
  if (gForm->jumpTo >= 0) {
    ui::TEntryField* target = ui::FieldByNumber(s, gForm->jumpTo);
    // Cleared before the target is tested, so that a jump acts once. Left set, it would pull the
    // cursor back to the same field again and again.
    gForm->jumpTo = -1;
    if (target != nullptr && target != s.current) {
      s.current = target;
      return;
    }
  }
  const int n = s.current != nullptr ? s.current->number : -1;
  MessageLineHook(FieldHint(n));
}

// The values 0, 1 and 2 give DPH.1, DPH.0 and DPH.K, so the digit shown is not the stored one. The
// remainder keeps an unexpected byte within the table: 5 shows DPH.K.
std::string ClaimText(uint8_t v) {
  static const char* const kTexts[3] = {"DPH.1", "DPH.0", "DPH.K"};
  return kTexts[v % 3];
}

// A field's number is its place in the order of the calls below, starting at 0. The hints, the
// access bytes and the rf constants rely on these numbers, so a field inserted in the middle would
// shift them. Field 49 can be left out because it is the last.
void AddFields(ui::TEntryScreen& s) {
  TFormVars& v = gForm->v;
  TReceivedInvoiceHeader& h = Header();
  const std::string amount = "####,###,###.##";
  const std::string date = common::LongDatePicture();
  // The prompt is placed so that it ends right before the field: " Faktura : " has 11 characters,
  // so with the field in column 12 it starts in column 1. A longer prompt is held at column 1.
  auto str = [&s](std::string_view prompt, int row, int column, std::string_view picture, int width,
                  ui::TFieldValidateProc validate, std::string& var) {
    const std::string p(prompt);
    ui::AddStringField(s, p, row, std::max(1, column - int(p.size())), picture, row, column, width, 0, validate, var);
  };
  // Zero is the lowest value accepted, so a date may stay empty.
  auto dat = [&s, &date](std::string_view prompt, int row, int column, int32_t& var) {
    const std::string p(prompt);
    ui::AddDateField(s, p, row, std::max(1, column - int(p.size())), date, row, column, 0, 0, 0x7fffffff, var);
  };
  auto real = [&s](std::string_view prompt, int row, int column, std::string_view picture, uint8_t decimals,
                   TReal48& var) {
    const std::string p(prompt);
    ui::AddRealField(s, p, row, std::max(1, column - int(p.size())), picture, row, column, 0, -1e12, 1e12, decimals,
                     var);
  };
  str(" Faktura : ", 1, 12, "9999999999", 10, nullptr, v.number);                                 // 0
  str(" Druh FA : ", 2, 12, "999", 3, ValidateFormKind, v.kind);                                  // 1
  str("", 2, 16, std::string(30, 'X'), 30, nullptr, v.kindName);                                  // 2
  str(" Variabilní symbol : "_kam, 1, 54, "9999999999", 10, nullptr, v.varSymbol);                // 3
  str(" Konstantní symbol : "_kam, 2, 54, "9999", 4, ValidateFormConstantSymbol, v.constSymbol);  // 4
  str("", 2, 59, std::string(20, 'X'), 20, nullptr, v.constName);                                 // 5
  str("  Číslo účtu : "_kam, 4, 17, std::string(16, 'X'), 16, nullptr, v.account);                // 6
  str("/", 4, 34, "9999", 4, nullptr, v.bankCode);                                                // 7
  str("/", 4, 39, std::string(16, 'X'), 16, nullptr, v.specSymbol);                               // 8
  str("       Název : "_kam, 5, 17, std::string(25, 'X'), 25, nullptr, v.name);                   // 9
  str("      IČ/DIČ : "_kam, 6, 17, "99999999", 8, nullptr, v.ico);                               // 10
  str("/", 6, 26, std::string(16, '!'), 16, nullptr, v.dic);                                      // 11
  ui::AddYesNoField(s, " FO : ", 4, 56, "X", 4, 62, 0, v.naturalPerson);                          // 12
  str(" SuAu : ", 4, 72, codelists::MaxAccount(), 6, ValidateAccountIfGiven, v.suau);             // 13
  str("", 5, 43, std::string(35, 'X'), 35, nullptr, v.suauName);                                  // 14
  str("Země :"_kam, 6, 51, "!!", 2, partners::PickCountry, v.country);                            // 15
  str(" Objednávka "_kam, 6, 68, "9999999999", 10, nullptr, v.order);                             // 16
  str("  Číslo účtu : "_kam, 8, 17, std::string(16, 'X'), 16, nullptr, v.ownAccount);             // 17
  str("/", 8, 34, "9999", 4, nullptr, v.ownBankCode);                                             // 18
  str("", 8, 39, std::string(20, 'X'), 20, nullptr, v.bankName);                                  // 19
  str(" Forma úhrady : "_kam, 8, 76, "!", 1, nullptr, v.paymentForm);                             // 20
  dat("  Datum uskutečnění : "_kam, 10, 23, v.supplyDate);                                        // 21
  dat("  Datum vystavení   : "_kam, 11, 23, v.issueDate);                                         // 22
  dat("  Datum splatnosti  : ", 12, 23, v.dueDate);                                               // 23
  str("  Popis : ", 13, 11, std::string(20, 'X'), 20, nullptr, v.text);                           // 24
  dat(" Dne : ", 10, 44, v.rateDate);                                                             // 25
  str(" Měna: "_kam, 11, 44, "!!!", 3, ValidateCurrencyIfGiven, v.currency);                      // 26
  // Bound to the header buffer itself, as the other amounts outside the two VAT rates are. An edit
  // takes effect there without StoreVars, and LoadVars does not need to restore it.
  real(" Kurz měny : "_kam, 10, 68, "99.99999999", 8, h.KURZ);                                    // 27
  real(" Koef EURo : ", 11, 68, "9999.999999", 6, h.KOEFEURO);                                    // 28
  real(" Hodnota v cizí měně : "_kam, 12, 60, amount, 2, h.HODMENY);                              // 29
  real("  Částka k úhradě : "_kam, 14, 21, amount, 2, h.FAKTKCS);                                 // 30
  ui::AddCustomField(
      s, "", 15, 6, "XXXXX", 15, 6, 0, 1,
      [](void* var, int, int step, std::string& t) {
        // Step 0 just asks for the text. A step forward goes 0, 1, 2 and back to 0; a step
        // backward adds 2 instead of subtracting 1, so that 0 goes to 2 without the unsigned byte
        // falling below zero.
        uint8_t& c = *static_cast<uint8_t*>(var);
        if (step != 0) c = uint8_t((c + (step > 0 ? 1 : 2)) % 3);
        t = ClaimText(c);
      },
      &h.NAROKDPH);  // 31
  ui::AddCustomField(
      s, "", 15, 12, std::string(24, 'X'), 15, 12, 0, 1,
      [](void* var, int, int step, std::string& t) {
        uint8_t& c = *static_cast<uint8_t*>(var);
        // The text is filled to 24 places with the line character, so a short name runs on into
        // the section line. The field covers columns 12 to 35, and DrawReceivedInvoiceFrame draws
        // the pieces in columns 11 and 36.
        t = step != 0 ? StepSupplyClass(c, step) : ReceivedSupplyClassName(c);
        while (t.size() < 24) t += '\xC4';
      },
      &h.TYPFAKT);                                                                                    // 32
  // The label carries the rate and is replaced by DrawVatLabels when the rates change, so it
  // starts at a fixed column 1 and is not placed by its length.
  ui::AddRealField(s, FormatReducedBaseLabel(), 16, 1, amount, 16, 21, 0, -1e12, 1e12, 2, v.vat[0]);  // 33
  ui::AddRealField(s, FormatReducedVatLabel(), 17, 1, amount, 17, 21, 0, -1e12, 1e12, 2, v.vat[1]);   // 34
  ui::AddRealField(s, FormatBasicBaseLabel(), 18, 1, amount, 18, 21, 0, -1e12, 1e12, 2, v.vat[2]);    // 35
  ui::AddRealField(s, FormatBasicVatLabel(), 19, 1, amount, 19, 21, 0, -1e12, 1e12, 2, v.vat[3]);     // 36
  real("  Není zd. plnění : "_kam, 20, 21, amount, 2, h.ZAKL0DPH);                                    // 37
  dat(" Dne: ", 14, 43, v.paymentDate);                                                               // 38
  // The prompt stands behind the amount: the picture takes 15 places from column 60, so the
  // caption follows at column 75.
  ui::AddRealField(s, " Kč "_kam, 14, 75, amount, 14, 60, 0, -1e12, 1e12, 2, h.UHRADKCS);             // 39
  real(" Úhrada v cizí měně :  "_kam, 15, 60, amount, 2, h.UHRMENY);                                  // 40
  str(" Odkaz : ", 17, 46, "9999999999", 10, nullptr, v.relatedTo);                                   // 41
  str(" Storno k : ", 17, 69, "9999999999", 10, nullptr, v.cancels);                                  // 42
  str(" Ověřil(a): "_kam, 18, 49, "999999", 6, partners::PickWorker, v.worker);                       // 43
  str(" Středisko: "_kam, 18, 69, "99999", 5, codelists::ValidateCostCentreCode, v.centre);           // 44
  dat(" Předáno  : "_kam, 19, 49, v.handedOver);                                                      // 45
  dat(" Vráceno: "_kam, 19, 69, v.returned);                                                          // 46
  dat(" Evidováno: "_kam, 20, 49, v.entered);                                                         // 47
  const bool skk = common::TrimText(common::PeriodSettings.homeCurrency) == "SKK";
  // With a VAT period beside it the period moves one column to the left: it takes columns 68 to
  // 72, the slash column 73, and the VAT period starts at 74.
  str(" Období: "_kam, 20, skk ? 68 : 69, "99-99", 5, ui::ValidatePeriod, v.period);  // 48
  // The VAT period only with the home currency "SKK"; otherwise the form
  // has no such field (a hidden one would still stand beside the period).
  if (skk) str("/", 20, 74, "99-99", 5, nullptr, v.vatPeriod);  // 49
  for (int n : {2, 5, 14, 19}) ui::SetFieldProtection(s, n, true);
  for (int n : {rfAccount, rfSpecSymbol, rfOwnAccount}) ui::FieldByNumber(s, n)->options |= ui::efoClearOnFirstKey;
}

void DrawKeyHint() {
  // The control bytes stand in string pieces of their own because a hex escape takes in all hex
  // digits that follow: "\x01F2" written together would be read as one escape and swallow the F2.
  std::string t = std::string(
      "\x01"
      "F2,Ctrl_F2\x02-Uložení \x01"
      "F5\x02-Zaúčtování "_kam);
  if (common::IsPeriod13())
    t += std::string(
        "\x01"
        "F6\x02-IntraStat "_kam);
  t += std::string(
      "\x01"
      "F10\x02-Kurz \x01"
      "F11\x02-DPH \x01"
      "ESC\x02-Únik"_kam);
  // On the key row, where the list under the form shows its own keys; the
  // bottom row takes the hint of the field.
  ui::ShowKeyHints(t);
}

}  // namespace

// The defaults let the form work with no bank functions stored: each constant symbol is accepted
// and its name is shown as blanks.
TReceivedFormBankHooks::TReceivedFormBankHooks()
    : ValidateConstantSymbol([](ui::TEntryField&, uint8_t&, std::string&) { return true; }),
      ConstantSymbolName([](std::string_view) { return std::string(); }) {}

TReceivedFormBankHooks& ReceivedFormBankHooks() {
  // Created on the first call, so code that stores its functions during program start does not
  // depend on the order in which static objects are built.
  static TReceivedFormBankHooks hooks;
  return hooks;
}

// Returns false just when the account is unknown and the user leaves the pick without choosing;
// the header is then unchanged and the name is 20 blanks. A blank or zero account is accepted with
// a blank name.
bool LookUpOwnBankAccount(TReceivedInvoiceHeader& h, std::string& name) {
  name = std::string(20, ' ');
  if (common::IsBlankOrZero(h.UCETVRUB.view())) return true;
  std::string found;
  if (!FindOwnBankAccountNameHook(h.KODVRUB.view(), h.UCETVRUB.view(), found)) {
    std::string bankCode, account;
    if (!PickPayingBankAccountHook(bankCode, account)) return false;
    h.KODVRUB = std::string_view(bankCode);
    h.UCETVRUB = std::string_view(account);
    // The picked values are normalised before the second search, so it uses the form in which the
    // header keeps them. If no name is found even then, the account is accepted and shown with
    // blanks.
    NormalizeReceivedInvoiceHeader(h);
    if (!FindOwnBankAccountNameHook(h.KODVRUB.view(), h.UCETVRUB.view(), found)) found.clear();
  }
  name = Pad(Cut(found, 20), 20);
  return true;
}

namespace {

struct TBankDetails {
  std::string account, bankCode, symbol;
};

}  // namespace

// The result and found answer different questions. The result tells whether the cursor may go on;
// found tells whether supplier was filled. True with found false therefore means that the look-up
// passed without giving a supplier.
bool LookUpSupplierOfBankDetails(std::string_view account, std::string_view bankCode, std::string_view symbol,
                                 partners::TSupplierRecord& supplier, bool& found) {
  found = false;
  // Own copies of the details, because the callbacks below use them through a pointer while the
  // look-up runs. The views passed in may point into the header buffer.
  TBankDetails details{std::string(account), std::string(bankCode), std::string(symbol)};
  const bool opened = !partners::IsSupplierFileOpen();
  if (opened) partners::OpenSupplierFile();
  // The register's record buffer: the list of the pick reads the chosen
  // supplier into it.
  partners::TSupplierRecord& record = partners::SupplierFile().Record;
  // The test for a found supplier below looks at the number in this buffer, so a supplier left
  // there by earlier work would otherwise count as found.
  record = partners::TSupplierRecord{};
  // Builds the search record from the captured details and ignores the code it is given, since
  // three values make up the key and not one. Normalising gives them the form of the stored
  // suppliers.
  const ui::TCodeToRecordProc toRecord = [&details](std::string_view, uint8_t* r) {
    auto& sup = *reinterpret_cast<partners::TSupplierRecord*>(r);
    sup = partners::TSupplierRecord{};
    sup.UcetBa = codelists::Cut(details.account, 16);
    sup.KodBanky = codelists::Cut(details.bankCode, 4);
    sup.SpecSymb = codelists::Cut(details.symbol, 16);
    partners::NormalizeSupplierRecord(sup);
  };
  const ui::TCodeFieldProc fieldProc = [](std::string& text, int operation, void* item) {
    const auto& d = *static_cast<const TBankDetails*>(item);
    switch (operation) {
      case 0: text.clear(); break;
      // A symbol alone does not count as bank details: the account and the bank code both have to
      // be blank for the "-" answer, whatever the symbol holds.
      case 1: text = Blank(d.account) && Blank(d.bankCode) ? "-" : ""; break;
      case 2:
        text = common::TrimText(d.account) + "/" + common::TrimText(d.bankCode) + "/" + common::TrimText(d.symbol);
        break;
      default: text = std::string("Bankovní účet"_kam); break;
    }
  };
  const ui::TCodePickProc pick = [](recfile::TRecordFile* l, bool select) {
    return partners::BrowseSuppliers(l, select);
  };
  // The pick list has its own key handling and may change the last command. It is put back after
  // the look-up, so that the form still acts on the key that left its field.
  const uint8_t cmd = ui::LastEntryCommand();
  const bool ok = ui::LookupCodeValueAlt(&details, nullptr, partners::SupplierFile().File, toRecord, nullptr, pick, 3,
                                         nullptr, fieldProc, reinterpret_cast<uint8_t*>(&record));
  ui::LastEntryCommand() = cmd;
  // Found by the bank details or chosen: the buffer holds a supplier (the
  // search record has no number).
  found = ok && !Blank(record.CisDoda.view());
  // Copied out before the file is closed, so the caller does not depend on the register's shared
  // buffer.
  if (found) supplier = record;
  if (opened) partners::CloseSupplierFile();
  return ok;
}

// Repair and copy start from the invoice already held in the header buffer, while a new one is
// prepared here. A repair or copy ends with its first successful save; a new invoice is followed
// by the next one until the user leaves. In that mode false can therefore come back after invoices
// have been saved.
bool EditReceivedInvoice(recfile::TRecordFile* headerTable, int mode) {
  TFormState state;
  // The earlier state is put back at the end, so a form opened from within another one does not
  // leave the outer form without its state.
  TFormState* const kept = gForm;
  gForm = &state;
  state.mode = mode;
  TReceivedInvoiceHeader& h = Header();
  TReceivedInvoiceLines& a = Lines();
  // The file counts as closed when it has no record file or its mark is not the open one. Just a
  // file opened here is closed again at the end.
  const bool kindsOpened = ReceivedInvoiceKindFile().File == nullptr ||
                           ReceivedInvoiceKindFile().File->Magic != recfile::RecordFileOpenMagic;
  if (kindsOpened) OpenReceivedInvoiceKindFile();
  MessageLineHook("");
  std::string modeText;
  recfile::TRecordFile* lines =
      ReceivedInvoiceFiles().Header == headerTable ? ReceivedInvoiceFiles().Lines : SecondReceivedInvoiceFiles().Lines;
  if (mode == emNewInvoice) {
    modeText = "pořízení"_kam;
    PrepareNewReceivedInvoice(h, headerTable);
    headerTable->UpdateMode = 0;
  } else if (mode == emRepairInvoice) {
    modeText = "oprava";
    ClearReceivedInvoiceLines(a);
    LoadReceivedInvoiceLines(a, h, lines);
    headerTable->UpdateMode = 1;
  } else {
    modeText = "kopie ";
    ClearReceivedInvoiceLines(a);
    // The lines are read before the header is turned into a copy, while it still identifies the
    // source invoice.
    LoadReceivedInvoiceLines(a, h, lines);
    PrepareReceivedInvoiceCopy(h, headerTable);
    partners::TSupplierRecord sup{};
    if (FindSupplierOfReceivedInvoice(h, sup)) FillReceivedInvoiceFromSupplier(sup, h);
    headerTable->UpdateMode = 0;
  }
  // Refreshed before the copy below is taken, so that changes made by the settings do not look
  // like the user's own.
  RefreshReceivedInvoiceVatSettings(h);
  TReceivedInvoiceHeader before = h;
  state.table = headerTable;
  state.before = &before;
  state.supplierTriple = SupplierTriple(h);
  state.constName = ConstantSymbolText(h.KONSTSYM.view());
  if (!FindOwnBankAccountNameHook(h.KODVRUB.view(), h.UCETVRUB.view(), state.bankName)) state.bankName.clear();
  state.bankName = Pad(Cut(state.bankName, 20), 20);
  LoadReceivedInvoiceKind(h.DRUHFAKT.view());
  // An unknown or blank kind gives no access bytes to go by, so the fields are opened in full.
  if (Blank(CurrentReceivedInvoiceKind().Name.view())) SetFullItemAccess(CurrentReceivedInvoiceKind());
  const TFillKeyScope fillKey;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(headerTable, 1, 2, 80, 23, std::string(" Přijatá faktura"_kam) + " - " + modeText + " ",
                               ui::ColorSets().FormColors, 1);
  headerTable->Form = s;
  // The fields are bound to variables that are still empty. They are filled by the RedrawForm
  // below, so StoreVars must not run before it.
  AddFields(*s);
  s->preEdit = BeforeField;
  s->postEdit = AfterField;
  ApplyAccess(*s);
  DrawVatLabels(*s);
  RedrawForm(*s);
  // The header as the form's fields store it before any key: the fields pad and normalise what they
  // show, so an untouched form is told by this copy, not by the header as it was prepared.
  const auto asStored = [&h] {
    // StoreVars writes into the shared header, so the prepared contents are kept and put back; the
    // stored form leaves this function just as a copy.
    const TReceivedInvoiceHeader prepared = h;
    StoreVars();
    const TReceivedInvoiceHeader stored = h;
    h = prepared;
    return stored;
  };
  TReceivedInvoiceHeader untouched = asStored();
  bool result = true;
  int current = 0;
  for (;;) {
    DrawKeyHint();
    const uint8_t cmd = ui::EditEntryScreen(*s, current, false);
    // The number is remembered so that editing resumes in the same field after a command has been
    // handled.
    if (s->current != nullptr) current = s->current->number;
    // The commands below read the header, so the edit copies are written there first, whatever
    // ended the editing.
    StoreVars();
    if (cmd == 38 || cmd == 48) {
      int field = -1;
      if (SaveReceivedInvoiceFromForm(headerTable, mode, before, field)) {
        current = 0;
        if (mode != emNewInvoice) break;
        if (cmd == 38) PrepareNewReceivedInvoice(h, headerTable);
        else PrepareNextReceivedInvoice(h, headerTable);
        // The comparison copies start afresh with the next invoice, so that leaving right after a
        // save asks no question. The redraw must come before asStored, which would otherwise store
        // the previous invoice's variables into the new header.
        before = h;
        state.supplierTriple = SupplierTriple(h);
        RedrawForm(*s);
        untouched = asStored();
        continue;
      } else if (field >= 0) {
        current = field;
        // The failed save may have opened the field in the kind's access, and this brings the
        // change to the screen so that the cursor can enter it.
        ApplyAccess(*s);
      }
      RedrawForm(*s);
      continue;
    }
    if (cmd == 41) {
      PostInvoiceCosts(a, h, CurrentReceivedInvoiceKind(), true, &before);
      RedrawForm(*s);
      continue;
    }
    if (cmd == 42) {
      // The Intrastat data belong to the VAT and EU reporting.
      ReceivedInvoiceIntrastatHook(h);
      RedrawForm(*s);
      continue;
    }
    if (cmd == 45) {
      // The date goes into the header, and the redraw carries it to the edit copy. In fields other
      // than 45 and 46 the command changes nothing.
      if (current == 45) h.DATPREVZ = common::TodayDate();
      if (current == 46) h.DATVRACE = common::TodayDate();
      RedrawForm(*s);
      continue;
    }
    if (cmd == 37) {
      codelists::RunExchangeRateList(codelists::RateListOfDocumentType(codelists::rdReceivedInvoices));
      RedrawForm(*s);
      continue;
    }
    if (cmd == 52) {
      const uint8_t cls = h.TYPFAKT;
      // The access is applied again just when the dialog was accepted with another class, because
      // the protection of the VAT fields depends on it.
      if (EditReceivedInvoiceVatClassification(h) && cls != h.TYPFAKT) ApplyAccess(*s);
      RedrawForm(*s);
      continue;
    }
    if (cmd == ui::ecCancel || cmd == ui::ecDone) {
      result = false;
      // Either copy proves an unchanged invoice: the header as prepared, or as the fields store it
      // without typing. Text typed into the field being left may not have reached the header, so
      // leftWithTypedChange is tested beside them.
      const bool same = std::memcmp(&h, &before, sizeof h) == 0 || std::memcmp(&h, &untouched, sizeof h) == 0;
      if ((same && !s->leftWithTypedChange) || QuestionHook(BoxedLineHook(std::string("Hotovo ?")) +
                                                            std::string("Ukončit pořizování přijaté faktury ?"_kam)))
        break;
      continue;
    }
    // Command 0 ends the form without a question.
    if (cmd == 0) {
      result = false;
      break;
    }
  }
  MessageLineHook("");
  StatusLineHook("");
  // The form is removed while state still exists, because its fields refer to the variables held
  // there.
  ui::DisposeRecordForm(headerTable);
  if (kindsOpened) CloseReceivedInvoiceKindFile();
  gForm = kept;
  return result;
}

// Until the VAT module stores its dialog, F6 reports that the Intrastat data are not available;
// nothing is stored.
THook<bool(TReceivedInvoiceHeader& h)> ReceivedInvoiceIntrastatHook{
    [](TReceivedInvoiceHeader&) {
      ReportHook(std::string("IntraStat - tato část programu zatím není k dispozici."_kam));
      return false;
    },
    TStandIn{"ReceivedInvoiceIntrastat", "vat"}};

// Until the trade documents store their register's lookup, no pad holds any number.
THook<bool(std::string_view, std::string&, std::string&)> OrderFormBlockWorkerHook{
    [](std::string_view, std::string&, std::string&) { return false; },
    TStandIn{"OrderFormBlockWorker", "trade-documents"}};

// Writes into row 23, the bottom row of the form's window: the claim kind from column 3 and the
// VAT difference from column 22. The remainder keeps the colour index within its three entries.
void ShowReceivedInvoiceVatStatus(const TReceivedInvoiceHeader& h) {
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  const uint8_t claimColours[3] = {c[0], c[12], c[3]};
  platform::FastWrite(3, 23, VatClaimKindText(h.NAROKDPH), claimColours[h.NAROKDPH % 3]);
  const std::string picture = common::AmountPrintPicture();
  const double d = ReceivedInvoiceVatDifference(h);
  // No difference draws the double frame line over the full width of the picture, which wipes out
  // a number shown earlier.
  if (d == 0) platform::FastWrite(22, 23, std::string(picture.size(), '\xCD'), c[0]);
  else platform::FastWrite(22, 23, common::FormatNumberPicture(picture, d), c[12]);
}

}  // namespace orb::invoices
