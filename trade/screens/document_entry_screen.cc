/*
 * Runs the entry screen of a trade document: the fields are built from a text definition, edited
 * in a loop, and the result goes to SaveTradeDocument. EnterTradeDocument sets up the header
 * images, PrepareTradeDocumentScreen resets the state and allocates the lines, and
 * BuildTradeDocumentScreen binds the fields straight to those bytes. During editing
 * TradeDocumentPreEdit works out the current line, hints and locks, and TradeDocumentPostEdit
 * applies the rule of the field's tag, then recalculates and redraws. The functions share gState,
 * the Current header image and the line buffer. A rule refuses a step by setting
 * ui::LastEntryCommand() to 0, so code that runs later has to read the command again.
 */
#include "trade/screens/document_entry_screen.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

#include "bank/core/bank_accounts.h"
#include "bank/screens/constant_symbols.h"
#include "base/kamenicky.h"
#include "base/halt.h"
#include "base/program_hooks.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/payment_forms.h"
#include "codelists/core/warehouses.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "partners/core/customers.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "trade/core/customer_checks.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "common/document_services.h"
#include "trade/books/print_variables.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_movements.h"
#include "records/stock/stock_files.h"
#include "trade/core/stock_services.h"
#include "trade/core/screen_definition.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/period_checks.h"
#include "ui/entry/small_dialogs.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/status_line.h"
#include "ui/lists/table_passes.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/price_list_screens.h"
#include "partners/screens/small_lists.h"

#include "trade/screens/document_entry_variables.h"

namespace orb::trade {

using namespace entry_vars;

namespace {

using invoices::TDocumentLine;

// A single instance, so one document screen exists at a time; building another disposes of the one
// before.
TTradeEntryState gState;

// Entry commands the rules look at.
enum : uint8_t {
  // These numbers are compared with what ui::LastEntryCommand() and ui::EditEntryScreen return, so
  // they have to stay equal to the entry loop's own codes.
  kCmdLeft = 6,
  kCmdRight = 7,
  kCmdTab = 19,
  kCmdShiftTab = 20,
  kCmdPlus = 23,
  kCmdMinus = 24,
  kCmdEnter = 25,
  kCmdBackEnter = 26,
  kCmdNextRow = 27,
  kCmdSave = 38,
  kCmdF3 = 39,
  kCmdIntrastat = 42,
  kCmdSaveStock = 48,
  kCmdEsc = 64,
  kCmdMouseLeave = 66,
};

// The header fields are bound to the bytes of this image, so a value written through H() shows on
// the screen after the next redraw.
TTradeDocumentHeader& H() { return TradeStoreImages().Current; }
// Can be null, hence the tests before the lines are indexed.
TDocumentLine* Lines() { return TradeDocumentLineBuffer().Lines.get(); }

// Takes down whatever was built so far before it shows the message. The screen is tested because
// an unreadable definition fails before one is created. A caller must return at once: references
// into the disposed screen are dead afterwards.
void Fail(std::string_view fileName, std::string_view detail) {
  TTradeEntryState& st = gState;
  FreeTradeDocumentLines();
  FreeScreenText();
  if (st.Screen) ui::DisposeEntryScreen(*st.Screen);
  st.Screen.reset();
  ui::DisposeWindow(st.Window);
  WarningHook(BoxedLineHook("Chyba definice formuláře"_kam) + "Soubor : \x02" + std::string(fileName) + "\x02~~" +
              std::string(detail));
}

// Paints the fixed text and frame of the definition beneath the fields. It needs the screen text,
// so it has to run before FreeScreenText; without the text it draws nothing.
void DrawScreenDefinition(ui::TEntryScreen& s) {
  const TTradeScreenDefinition& d = TradeScreenDefinition();
  if (!d.Text) return;
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  // A virtual screen is painted over its full height, a plain one only as far as the window
  // reaches.
  const int rows = s.virtualState == 1 ? s.virtualScreen.rows : s.windowBottom - s.windowTop + 1;
  for (int i = 1; i <= rows && i <= kScreenTextRows; ++i) {
    for (const TScreenCell& cell : ScreenDefinitionRowCells(d.Text->Row(i))) {
      const uint8_t attr = cell.Class == sccBox ? c[0] : cell.Class == sccBracket ? c[11] : s.promptColor;
      const std::string ch = common::ScreenCodePage(std::string(1, char(cell.Char)));
      platform::FastWrite(ui::EntryScreenColumn(s, cell.Column), ui::EntryScreenRow(s, i), ch, attr);
    }
  }
}

// The totals line lies one row below the entry window, so drawing the fields does not refresh it
// and it is written again here.
void Redraw(ui::TEntryScreen& s) {
  ui::DrawEntryScreen(s);
  ShowDocumentTotals();
}

// The customer's record into the work record (the customer file's buffer).
bool ReadCustomer(std::string_view number) {
  if (!partners::IsCustomerFileOpen() || common::IsBlankOrZero(number)) return false;
  // The lookup by name leaves the whole record in the customer file's buffer, and that buffer is
  // what gets copied. An empty name counts as not found and leaves gState.Customer as it was.
  const std::string name = partners::GetCustomerName(number);
  if (common::TrimText(name).empty()) return false;
  gState.Customer = partners::CustomerFile().Record;
  return true;
}

// Meant for header variables, whose map entry is a field number. For a line variable the map holds
// the position within a line, which is turned into a field number by LineFieldNumber instead.
int FieldOf(uint8_t id) { return gState.Map.Field[id] == kNotOnScreen ? -1 : gState.Map.Field[id]; }

// The pick over the bank-accounts list: an account that is there stands;
// otherwise the list is offered and a chosen account is taken.
void PickBankAccount(ui::TEntryScreen& s) {
  TTradeDocumentHeader& h = H();
  // Only a file opened here is closed again at the end; a list the caller already had open stays
  // open.
  const bool opened = !bank::IsBankAccountFileOpen();
  if (opened) bank::OpenBankAccountFile();
  bank::TBankAccountFileState& a = bank::BankAccounts();
  bank::TBankAccountRecord found{};
  if (!bank::FindBankAccount(h.KODBANKY.view(), h.UCTBANKY.view(), found)) {
    // The result of the browse is negated: false means that a record was chosen, and it then
    // stands in the file's buffer.
    const bool chosen = a.File != nullptr && !bank::BrowseBankAccounts(a.File, true);
    if (chosen) {
      h.UCTBANKY = a.Record.CisloUctu.view();
      h.KODBANKY = a.Record.KodBanky.view();
      gState.BankName = a.Record.NazevBanky.str();
      Redraw(s);
    } else {
      // Nothing was chosen, so the command that left the field is withdrawn and the account
      // remains as typed.
      ui::LastEntryCommand() = 0;
    }
  } else {
    gState.BankName = found.NazevBanky.str();
  }
  if (opened) bank::CloseBankAccountFile();
}

// The VAT rates of the document's date; a change of the EU mode takes the
// customer's VAT data again; then the zero-VAT texts of the regime.
void RefreshVatRates() {
  TTradeDocumentHeader& h = H();
  // Has to be read before the rates are selected, because the selection by the document's dates
  // may switch the EU mode that is compared below.
  const bool euBefore = invoices::AfterEuAccession();
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  if (invoices::AfterEuAccession() != euBefore)
    TakeCustomerVatData(h, gState.Customer, Lines(), invoices::AfterEuAccession());
  // Comes last since the texts depend on the regime just selected.
  invoices::SelectZeroVatTexts();
}

// A customer that cannot be read leaves the header untouched. Otherwise the header is filled first
// and the warnings follow; each of them can withdraw the command, but the data taken over remain.
void CustomerTakeover(ui::TEntryScreen& s) {
  TTradeEntryState& st = gState;
  TTradeDocumentHeader& h = H();
  if (!ReadCustomer(h.CISLODBE.view())) return;
  const partners::TCustomerRecord& c = st.Customer;
  TakeCustomerIntoHeader(h, c, Lines(), invoices::AfterEuAccession());
  ProtectCustomerFields(s, true);
  // The protection lasts for one step only: the next TradeDocumentPostEdit not left by Esc or the
  // mouse lifts it. Until then the cursor passes over the customer's fields that were just filled.
  st.CustomerFieldsProtected = true;
  if (!common::TrimText(c.Varovani.view()).empty()) {
    WarningHook(BoxedLineHook("! Varování !"_kam) + std::string("Odběratel : "_kam) + "\x01" +
                common::TrimText(c.NazOdbe1.view()) + "\x01\x02~~" + c.Varovani.str());
    ui::LastEntryCommand() = 0;
  }
  if (shell::InstallationRecord().InsHlidatNeuhrFA != 0 &&
      CheckCustomerCreditLimit(c, st.ModuleCode, h.FAKTUKCS.ToDouble()))
    ui::LastEntryCommand() = 0;
  if (CheckCustomerTradeBan(c)) ui::LastEntryCommand() = 0;
}

// The header's product (tag 13, or its store 12): a product typed in names
// the document by its card and gives its store; one that a line holds
// already is refused.
void HeaderProductTag(uint16_t tag, bool changed) {
  TTradeDocumentHeader& h = H();
  if (!StockItemNumberSettings().StockKept) return;
  if (tag == 13 && changed && !common::IsBlankOrZero(h.SKLPOLKALK.view())) {
    // The product's card names the document and gives its store.
    TStockItem item{};
    // Store and item are brought to their stored form, the store right-aligned to 5 characters, so
    // that the key matches the card. If no card is found, the header keeps its text and store.
    item.SKLAD = common::RightAlignNumberOrZero(common::TrimText(h.SKLADPREVO.view()), 5);
    item.SKLPOL = NormalizeStockItemNumber(h.SKLPOLKALK.view());
    stock::NormalizeStockItemRecord(item);
    if (stock::StockFilesOpen() && stock::ReadStockItem(item)) {
      h.TEXTFAKT = item.NAZEVPOL.view().substr(0, 20);
      h.SKLADPREVO = common::RightAlignNumberOrZero(common::TrimText(item.SKLAD.view()), 5);
    }
  }
  // Checked for both tags and even without a change, because a new store alone can make the
  // header's product equal to one already on a line. The refused product becomes "0", which
  // IsBlankOrZero takes as none given.
  if (!common::IsBlankOrZero(h.SKLPOLKALK.view()) &&
      HeaderStockItemInLines(h.SKLADPREVO.view(), h.SKLPOLKALK.view(), invoices::kMaxDocumentLines)) {
    ui::LastEntryCommand() = 0;
    h.SKLPOLKALK = "0";
  }
}

// Tag 18: a stock document number typed by hand must be free in the
// movement headers.
void StockDocumentNumberTag(bool changed) {
  TTradeDocumentHeader& h = H();
  if (StockItemNumberSettings().StockKept && changed) {
    // With the stock files closed there is nothing to compare with, and the typed number stands
    // unchecked.
    recfile::TRecordFile* headers = stock::StockFilesOpen() ? stock::MovementHeaders().File : nullptr;
    if (headers == nullptr) return;
    // Two otherwise empty records carry just the numbers: the one typed now and the one the
    // document had when editing began.
    TStockMovementHeader now{}, before{};
    now.DOKLAD = common::RightAlignNumberOrZero(common::TrimText(h.DOKLAD_ZAS.view()), 6);
    before.DOKLAD = TradeStoreImages().Old.DOKLAD_ZAS;
    std::string number = now.DOKLAD.str();
    if (ui::CheckNewRecordNumber(headers, reinterpret_cast<const uint8_t*>(&now),
                                 reinterpret_cast<const uint8_t*>(&before), 1, number))
      h.DOKLAD_ZAS = number;
  }
}

// Tag 11: the document's number, free in its file (the next free one
// offered), and the document number and variable symbol derived from it.
void DocumentNumberTag(ui::TEntryScreen& s, bool changed) {
  TTradeDocumentHeader& h = H();
  h.CISLOFA = common::RightAlignNumberOrZero(h.CISLOFA.view(), 10);
  std::string text = h.CISLOFA.str();
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  // A refused number returns before anything is derived from it. When it is accepted, text may
  // hold another number than the one typed, so it is written back before the derivations below use
  // it.
  if (file != nullptr && !ui::CheckNewRecordNumber(file, HeaderBytes(h), HeaderBytes(TradeStoreImages().Old), 1, text))
    return;
  if (!text.empty()) h.CISLOFA = text;
  // Runs even without a change of the field, while the variable symbol below follows only a
  // changed number.
  if (shell::InstallationRecord().RozdilneCislovaniFF == 0) DeriveDocumentNumber(h);
  if (changed && shell::GlobalSettings().VariabilniSymbol == 1) DeriveVariableSymbol(h);
  Redraw(s);
}

// Tags 16 (the variable symbol) and 17 (the document number): an empty one
// takes the next free number of its series.
void SeriesNumberTag(ui::TEntryScreen& s, uint16_t tag) {
  TTradeDocumentHeader& h = H();
  TStr<10>* vars = &h.VARSYMB;
  // The variable symbol is right-aligned to 10 characters, the document number to 6.
  const int width = tag == 16 ? 10 : 6;
  std::string text = tag == 16 ? vars->str() : h.DOKLA143.str();
  // Only an empty field gets a number from the series; a typed one is merely aligned and checked.
  if (common::TrimText(text).empty() && CurrentTradeFiles().Header != nullptr) {
    ui::FreeNumbersInSeries(text, CurrentTradeFiles().Header, tag == 16 ? 2 : 9);
    Redraw(s);
  }
  text = common::RightAlignNumberOrZero(text, width);
  if (tag == 16) h.VARSYMB = text;
  else h.DOKLA143 = text;
  ui::CheckNumberNotEmpty(text);
}

// Tag 57 left with F3: the print forms of the invoices offered, the chosen
// file's number taken.
void InvoiceFormTag(uint8_t exit) {
  TTradeDocumentHeader& h = H();
  if (exit == kCmdF3) {
    // The print forms of the invoices: the chosen file's number.
    std::string name;
    if (ui::PickFormHook(shell::GetFormsFolder() + "PRN_FAKT.F??", name) && name.size() >= 2) {
      // The last two characters of the file name are the form's number: "PRN_FAKT.F07" gives "07"
      // and FORMULAR becomes 7. A name whose last two characters are not both digits is ignored,
      // which also keeps std::stoi from throwing.
      const std::string digits = name.substr(name.size() - 2);
      if (std::isdigit(uint8_t(digits[0])) && std::isdigit(uint8_t(digits[1]))) {
        h.FORMULAR = uint8_t(std::stoi(digits));
        // Replaces F3 as the command, so the cursor moves on after a successful choice.
        ui::LastEntryCommand() = kCmdNextRow;
      }
    }
  }
}

// Tag 85: the movement kind, which must be an issue; only a transfer takes
// a target store.
void MovementKindTag(ui::TEntryScreen& s) {
  TTradeDocumentHeader& h = H();
  codelists::TMovementKindRecord kind{};
  // Without a movement kind found for the header there is nothing to judge, and the field is left
  // as it is.
  if (!HeaderMovementKind(h, kind)) return;
  const std::string warning = MovementKindNotAnIssue(kind);
  if (!warning.empty()) {
    WarningHook(warning);
    ui::LastEntryCommand() = 0;
  }
  const bool transfer = codelists::IsTransferKind(kind);
  // The target store can be edited only for a transfer. For other kinds it is locked and reset to
  // zero, so that a store typed earlier for a transfer does not stay in the document.
  if (FieldOf(tvSkld) >= 0) ui::ChangeFieldProtection(s, FieldOf(tvSkld), !transfer);
  if (!transfer) h.SKLADPREVO = "    0";
}

// Tag 86: a transfer's target store must be given.
void TransferTargetTag() {
  TTradeDocumentHeader& h = H();
  codelists::TMovementKindRecord kind{};
  if (!HeaderMovementKind(h, kind)) return;
  const std::string warning = TransferTargetMissing(h, kind);
  if (!warning.empty()) {
    WarningHook(warning);
    ui::LastEntryCommand() = 0;
  }
}

// Applies the rule of one header field, chosen by its tag. Most rules act only when the field
// changed; those without that test run on each leaving of the field. Clearing recompute makes
// TradeDocumentPostEdit stop after this call.
void HeaderTagAction(ui::TEntryScreen& s, uint16_t tag, bool changed, bool& recompute) {
  TTradeEntryState& st = gState;
  TTradeDocumentHeader& h = H();
  // Read once at the start, because rules such as DocumentNumberTag may overwrite the command
  // while they run.
  const uint8_t exit = ui::LastEntryCommand();
  switch (tag) {
    case 2:
      if (common::IsBlankOrZero(st.FirmDic)) st.FirmDic = FirmEuVatNumber();
      break;
    // The list is not opened here. The request is only noted, and TradeDocumentPostEdit opens the
    // list once the tag's rule has finished.
    case 9: st.BankPickRequested = BankAccountPickRequested(9, h, exit); break;
    case 12:
    case 13: HeaderProductTag(tag, changed); break;
    case 18: StockDocumentNumberTag(changed); break;
    case 10: st.BankPickRequested = BankAccountPickRequested(10, h, exit); break;
    case 11:
      DocumentNumberTag(s, changed);
      // Ends the post-edit after this field: the header is not normalised, the VAT is not
      // recalculated and the customer checks of a save do not follow.
      recompute = false;
      return;
    case 16:
    case 17: SeriesNumberTag(s, tag); break;
    case 21:
    case 22:
      if (changed) {
        // The rates are selected before the currency is worked out; tag 21 leaves them alone.
        if (tag == 22) RefreshVatRates();
        ComputeEuroCoefficient(h);
        SetForeignPricePicture(s);
      }
      break;
    case 23:
      if (changed) ApplyNoVatToLines(h, Lines(), invoices::AfterEuAccession());
      break;
    case 24:
      // Acts only while the document has no valid line yet, so lines already entered are not
      // switched by a later change of this field.
      if (changed && LastValidLine(Lines()) == 0) {
        if (h.KURZ.ToDouble() != 0) h.VYVOZ = 1;
        ApplyNoVatToLines(h, Lines(), invoices::AfterEuAccession());
      }
      break;
    case 28:
      if (changed) {
        // VYVOZ is set to the opposite of PLATPODM: 0 gives 1, anything else gives 0. The lines
        // must follow at once, since their VAT depends on it.
        h.VYVOZ = h.PLATPODM == 0 ? 1 : 0;
        ApplyNoVatToLines(h, Lines(), invoices::AfterEuAccession());
      }
      break;
    case 41:
      if (changed && !common::IsBlankOrZero(h.CISLODBE.view())) CustomerTakeover(s);
      break;
    case 43:
      if (changed) DueDateAfterContractDays(h);
      break;
    case 52:
      if (changed && shell::InstallationRecord().PovinyPSC != 0 && partners::IsPostalCodeFileOpen()) {
        // Takes the town from the record on which the postal code list stands after the field's
        // own lookup; an empty town does not overwrite ADRESA2.
        const std::string town = common::TrimText(partners::PostalCodeList().Record.Obec.view());
        if (!town.empty()) h.ADRESA2 = town;
      }
      break;
    case 57: InvoiceFormTag(exit); break;
    case 69:
      if (shell::InstallationRecord().InsCopyStred != 0 && !common::IsBlankOrZero(h.STRED.view()) && Lines()) {
        // Fills all lines of the buffer, unused ones too, so that a line entered later starts with
        // the header's value. A line with its own ZAVSTRED keeps it.
        for (int i = 0; i < invoices::kMaxDocumentLines; ++i)
          if (common::IsBlankOrZero(Lines()[i].ZAVSTRED.view())) Lines()[i].ZAVSTRED = h.STRED.view();
      }
      break;
    case 74:
      if (changed) RefreshVatRates();
      break;
    // Called without testing for a change; the issue date remembered when the editor was opened
    // lets the function compare for itself.
    case 75: DueDateAfterIssueDate(h, st.Customer.SmlSplat.ToDouble(), st.RememberedIssueDate); break;
    case 76:
      if (DueOnIssueDate(h)) h.DENSPLAT = h.DENODESL;
      break;
    case 85: MovementKindTag(s); break;
    case 86: TransferTargetTag(); break;
    default: break;
  }
}

}  // namespace

TTradeEntryState& TradeEntryState() { return gState; }

TTradeStockFieldChecks& TradeStockFieldChecks() {
  static TTradeStockFieldChecks checks;
  return checks;
}

void RedrawTradeDocumentScreen(ui::TEntryScreen& s) { Redraw(s); }

int LineFieldNumber(int line, int column) {
  return gState.LastHeaderField + (line - 1) * gState.FieldsPerLine + column + 1;
}

namespace {
// The line fields the definition's ZAKAZEDITACE section locks.
bool LockedByDefinition(const TTradeScreenDefinition& d, uint8_t id) {
  return (id == tvTextFa && d.LockLineText) || (id == tvMj && d.LockUnit) || (id == tvCena && d.LockPrice) ||
         (id == tvCnasDph && d.LockPriceWithVat);
}
}  // namespace

// Brings the state back to that of an unbuilt screen and then builds it. ModuleCode and
// NewDocument are inputs and must be set by the caller beforehand.
bool PrepareTradeDocumentScreen(std::string_view fileName) {
  ResetTradeLineRules();
  TTradeEntryState& st = gState;
  const uint8_t module = st.ModuleCode;
  const bool isNew = st.NewDocument;
  st.Map.Field.fill(kNotOnScreen);
  // Field numbers start at 0, so -1 stands for no header field.
  st.LastHeaderField = -1;
  st.FieldsPerLine = 0;
  st.FirstLineRow = st.LastLineRow = 0;
  st.LinesOnScreen = 0;
  st.CurrentLine = 1;
  // PreviousLine starts at 0, which is no line's number, so the first post-edit sees a change of
  // line and applies the line locks.
  st.CurrentColumn = st.CurrentField = st.PreviousLine = 0;
  st.CustomerFieldsReleased = st.LineLocksApplied = false;
  st.CustomerFieldsProtected = false;
  st.BankPickRequested = false;
  st.ModuleCode = module;
  st.NewDocument = isNew;
  TradeScreenDefinition().FoundCount = 0;
  TradeScreenDefinition().LastSearchedName.clear();
  // Must precede the build, because each line field is given an address inside this buffer.
  AllocateTradeDocumentLines();
  st.BankName.clear();
  return BuildTradeDocumentScreen(fileName);
}

// Turns the definition into a window, the header fields and as many repeated lines as the text has
// room for. On false, Fail has already reported the reason and released everything.
bool BuildTradeDocumentScreen(std::string_view fileName) {
  TTradeEntryState& st = gState;
  TTradeScreenDefinition& d = TradeScreenDefinition();
  // A screen built before (the editor builds it again for the next
  // document) gives way.
  if (st.Screen) ui::DisposeEntryScreen(*st.Screen);
  st.Screen.reset();
  ui::DisposeWindow(st.Window);
  AllocateScreenText();
  int rowsPlusOne = 0;
  if (!ReadScreenDefinition(fileName, rowsPlusOne)) {
    // The reason named is the real one: the file is missing or unreadable.
    Fail(fileName, std::string("Definice řádku dokladu : \x01"_kam) +
                       (shell::FileExists(fileName) ? std::string("soubor nelze přečíst"_kam)
                                                    : std::string("soubor neexistuje"_kam)) +
                       "\x01");
    return false;
  }
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const int screenRows = platform::ScreenRows();
  // The definition paints its own frame; the bottom row of the window
  // carries the totals line.
  st.Window = ui::MakeWindow(1, 2, 80, screenRows - 2, false, true, true, c[0], c[0], c[2], "");
  if (st.Window == nullptr) Halt(8);
  st.Screen = std::make_unique<ui::TEntryScreen>();
  ui::TEntryScreen& s = *st.Screen;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  // One row shorter than the window, to leave its bottom row for the totals. With 25 screen rows
  // the window covers rows 2 to 23, the fields use 2 to 22 and the totals stand in 23.
  ui::SetEntryWindow(s, 1, 2, 80, screenRows - 3, 0, c[0], c[1]);
  ui::SetPreEditProc(s, TradeDocumentPreEdit);
  ui::SetPostEditProc(s, TradeDocumentPostEdit);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  ui::SetWrapMode(s, 0);

  const auto identity = shell::ReadIdentitySettings();
  st.FirmIco = identity.Ico;
  // The firm's EU VAT number from its DIČ and the home country (the unit
  // keeps no number of its own for it).
  st.FirmDic = FirmEuVatNumber();
  st.FirmName1 = identity.Nazev1;
  st.FirmName2 = identity.Nazev2;
  st.FirmStreet = identity.Adresa;
  st.FirmPostCode = identity.Psc;
  st.FirmTown = identity.Obec;

  uint8_t* header = HeaderBytes(H());
  // The three values are derived from other fields until a field of their own turns up in the
  // definition; the loop below then switches the derivation off.
  st.DeriveVariableSymbol = st.DeriveDocumentNumber = st.DeriveSupplyDate = true;
  // Later conditions depend on whether tvSkup was placed, so the order of kHeaderVariables
  // matters.
  bool skupFound = false;
  for (const TVariable& v : kHeaderVariables) {
    if (!ConditionHolds(v.Condition, skupFound)) continue;
    int row = 0, column = 0;
    // A variable the definition does not name simply gets no field. Only the document's number is
    // required, and the build fails without it.
    if (!FindScreenVariable(v.Name, row, column)) {
      if (v.Id == tvCisFa) {
        Fail(fileName, "Chybí pole : \x01@CISFA\x01"_kam);
        return false;
      }
      continue;
    }
    if (v.Id == tvSkup) skupFound = true;
    AddVariableField(s, v, "", column, row, column, header, 0);
    st.Map.Field[v.Id] = uint8_t(s.last->number);
    if (v.Id == tvVars) {
      // With setting 2 the symbol is shown but protected and goes on being derived; with other
      // settings the user types it and the derivation stops.
      if (shell::GlobalSettings().VariabilniSymbol == 2) ui::SetFieldProtection(s, s.last->number, true);
      else st.DeriveVariableSymbol = false;
    }
    if (v.Id == tvDoklad) st.DeriveDocumentNumber = false;
    if (v.Id == tvDatUskut) st.DeriveSupplyDate = false;
  }
  // Has to be taken before the first line field is added, since all later code tells header from
  // line fields by this number.
  st.LastHeaderField = int16_t(s.fieldCount - 1);

  // The line template: "#" marks a row, then the line variables in the
  // order of their columns.
  int firstRow = 0;
  int row = 0, column = 0;
  if (FindScreenVariable("#", row, column)) firstRow = row;
  struct TPlaced {
    const TVariable* Var;
    int Row, Column;
  };
  std::vector<TPlaced> placed;
  for (uint8_t id : kLineSearchOrder) {
    const TVariable* v = nullptr;
    for (const TVariable& l : kLineVariables)
      if (l.Id == id) v = &l;
    if (v == nullptr || !ConditionHolds(v->Condition, false)) continue;
    if (!FindScreenVariable(v->Name, row, column)) continue;
    // FieldsPerLine serves as both counter and position: the first variable found gets 0, and
    // after the loop it holds the number of fields in one line.
    st.Map.Field[id] = uint8_t(st.FieldsPerLine++);
    // A variable above the "#" row, or a definition without "#", moves the start of the block up
    // to the topmost variable found.
    if (firstRow == 0 || row < firstRow) firstRow = row;
    placed.push_back({v, row, column});
  }
  const int lastRow = d.RowCount;
  st.FirstLineRow = uint8_t(firstRow);
  st.LastLineRow = uint8_t(lastRow);
  // A definition without line variables, or with a block that starts below its last row, gives a
  // screen with header fields only.
  if (!placed.empty() && firstRow > 0 && firstRow <= lastRow) {
    const int height = lastRow - firstRow + 1;
    int offset = 0;
    for (int line = 1; line <= invoices::kMaxDocumentLines; ++line) {
      // The fields keep this address, so the line buffer may be overwritten in place but not
      // reallocated while the screen lives.
      uint8_t* lineBase = reinterpret_cast<uint8_t*>(&Lines()[line - 1]);
      char prompt[8];
      std::snprintf(prompt, sizeof prompt, "%02d. ", line);
      bool promptUsed = false;
      for (const TVariable& listed : kLineVariables) {
        const auto p = std::find_if(placed.begin(), placed.end(), [&](const TPlaced& x) { return x.Var == &listed; });
        if (p == placed.end()) continue;
        // A copy, so that the locks of this definition do not stay in the shared table of
        // variables.
        TVariable v = listed;
        v.Protected = v.Protected || LockedByDefinition(d, v.Id);
        // The first code field of a line carries the line number as its prompt, for example "03.
        // ". The prompt is 4 characters long, hence the field begins 4 columns further right.
        const bool lead = !promptUsed && (v.Id == tvCpol || v.Id == tvSklad || v.Id == tvCaroVyKod || v.Id == tvSklPol);
        const uint16_t help = v.Kind == vkText || v.Kind == vkStockItem ? 300 : 206;
        if (lead) {
          AddVariableField(s, v, prompt, p->Column, p->Row + offset, p->Column + 4, lineBase, help);
          promptUsed = true;
        } else {
          AddVariableField(s, v, "", p->Column, p->Row + offset, p->Column, lineBase, help);
        }
      }
      // Counted before the next block is tried, as the fields of this line are already in place.
      st.LinesOnScreen = line;
      // The template rows copied below the block for the next line.
      bool fits = true;
      for (int j = 0; j < height; ++j) {
        const int target = lastRow + offset + j + 1;
        // The text holds kScreenTextRows rows at most. If the next block does not fit whole, the
        // loop ends and that line gets no fields.
        if (target > kScreenTextRows) {
          fits = false;
          break;
        }
        d.Text->SetRow(target, d.Text->Row(firstRow + j));
      }
      if (!fits) break;
      offset += height;
    }
  }

  s.viewColumn = 0;
  // The screen scrolls over the definition's whole width: its frame stands
  // right of the last field.
  s.forceVirtual = 1;
  s.minVirtualColumns = kScreenTextColumns;
  if (ui::ComputeEntryWindow(s)) {
    // A scrolling screen is painted into its own buffer before the window is shown, and output
    // must be switched back to the real screen right after.
    if (s.virtualState == 1) {
      platform::ActivateVirtualScreen(&s.virtualScreen);
      DrawScreenDefinition(s);
      platform::ActivateRealScreen();
    }
  }
  if (!ui::DisplayWindow(st.Window)) Halt(8);
  // Without a virtual screen the text goes directly onto the window, so the window must be
  // displayed first.
  if (s.virtualState != 1) DrawScreenDefinition(s);
  FreeScreenText();
  return true;
}

// The counterpart of a successful build. It also releases the definition and closes the payment
// form panel, which the post-edit leaves open when its field is left with plus or minus.
void FreeTradeDocumentScreen() {
  TTradeEntryState& st = gState;
  if (st.Screen) ui::DisposeEntryScreen(*st.Screen);
  st.Screen.reset();
  ui::DisposeWindow(st.Window);
  FreeTradeDocumentLines();
  FreeScreenText();
  ReleaseScreenDefinition();
  codelists::ClosePaymentFormPanel();
}

// F2 and F4 are shown for each field; FieldHintKeys adds the keys that belong to the tag.
void ShowFieldHint(uint16_t tag) {
  const std::string keys = FieldHintKeys(tag, IntrastatKeyHint());
  const std::string description = FieldHintDescription(tag);
  ui::ShowKeyHints(std::string("\x01"
                               "F2\x02-Ulož \x01"
                               "F4\x02-Text "_kam) +
                   keys);
  // The description begins with the colour byte 3, which the hint writer
  // turns into the colour; the plain bottom-line writer would show it.
  if (description.empty()) ui::WriteBottomLine("");
  else ui::WriteHintLine("\x03" + description, platform::ScreenRows(), ui::ColorSets().HintColors);
}

void ShowStockLineMark(bool lineField) {
  const TTradeEntryState& st = gState;
  // The order of the tests matters: the line is indexed only after the buffer is known to exist.
  const bool mark = lineField && Lines() != nullptr && StockWriteOffApplies(st.ModuleCode) &&
                    !common::IsBlankOrZero(Lines()[st.CurrentLine - 1].SKLPOLOZ.view());
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  // The mark is three characters wide, and without it three frame characters are written in the
  // same place, which wipes a mark left by the line before.
  platform::FastWrite(3, platform::ScreenRows() - 2, mark ? "[M]" : common::ScreenCodePage("═══"_kam),
                      mark ? uint8_t(240) : c[0]);
}

void ShowDocumentTotals() {
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  // The second colour is the frame colour with its halves swapped, so text and background change
  // places: 0x1F becomes 0xF1.
  const uint8_t colours[4] = {c[0], uint8_t(((c[0] & 0x0F) << 4) | (c[0] >> 4)), c[0], c[1]};
  platform::FastWriteColors(1, platform::ScreenRows() - 2, common::ScreenCodePage(DocumentTotalsLine(H())), colours);
}

// Builds 40 characters, two halves of 20. A header field gives the customer's name and a blank
// second half; a line field gives its number and text, then the amount with VAT aligned to the
// right.
std::string CustomerDisplayLine(bool headerField, int line, const TTradeDocumentHeader& h, const TDocumentLine& l) {
  std::string first, second;
  if (headerField) {
    first = std::string(h.NAZODBE1.view().substr(0, 20));
  } else {
    first = std::to_string(line) + "." + std::string(l.TEXRADKU.view().substr(0, 17));
    second = common::TrimText(common::FormatRealByPicture("###,###.##", "###,###.##", double(l.HODN_S_DPH))) + " Kc";
    if (second.size() < 20) second.insert(0, 20 - second.size(), ' ');
  }
  first.resize(20, ' ');
  second.resize(20, ' ');
  return first + second;
}

void ShowLineOnCustomerDisplay(ui::TEntryScreen& s) {
  if (common::SmallDialogSources().customerDisplayPort() == nullptr || s.current == nullptr) return;
  const TTradeEntryState& st = gState;
  const bool header = s.current->number <= st.LastHeaderField || Lines() == nullptr;
  // Stands in for the line when the cursor is in the header or no lines are allocated, so that the
  // buffer is not indexed then.
  const TDocumentLine empty{};
  ui::DisplayText(CustomerDisplayLine(header, st.CurrentLine, H(), header ? empty : Lines()[st.CurrentLine - 1]));
}

// Sets the colours both ways, so a field hidden earlier appears again once its line qualifies. It
// must run before the redraw to have an effect.
void HideSupplyCodeFields(ui::TEntryScreen& s) {
  if (Lines() == nullptr) return;
  // The window's background in both halves makes a field invisible.
  const uint8_t background = uint8_t(ui::ColorSets().DocFormColors[0] >> 4);
  // With a window colour of 0x1F the background is 1 and the field gets 0x11, text in the colour
  // of its background.
  const uint8_t hidden = uint8_t(background << 4 | background);
  int line = 0;
  for (ui::TEntryField* f = s.first; f != nullptr && line < invoices::kMaxDocumentLines; f = f->next) {
    if (f->tag != 98) continue;
    const TDocumentLine& l = Lines()[line++];
    // Stays visible only for a line with a zero VAT rate and a quantity; the small limits absorb
    // rounding in the stored reals.
    const bool hide = std::fabs(double(l.PROCDANE)) >= 0.005 || std::fabs(double(l.FAKTMNOZ)) < 0.00001;
    f->promptColor = hide ? hidden : s.promptColor;
    f->protectedPromptColor = hide ? hidden : s.protectedPromptColor;
    f->fieldColor = hide ? hidden : s.fieldColor;
    f->protectedFieldColor = hide ? hidden : s.protectedFieldColor;
  }
}

// Works on a copy of the whole document, because the VAT arithmetic takes a TOpenTradeDocument,
// and copies the result back into the same memory. The addresses held by the fields therefore stay
// valid.
void RecomputeDocumentDisplay(ui::TEntryScreen& s) {
  invoices::TOpenTradeDocument doc;
  // A raw copy of bytes, so doc.Header must have the layout of TTradeDocumentHeader.
  std::memcpy(doc.Header.data(), HeaderBytes(H()), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(Lines(), Lines() + invoices::kMaxDocumentLines, doc.Lines.begin());
  doc.ModuleCode = gState.ModuleCode;
  invoices::RecalculateDocumentVat(doc);
  std::memcpy(HeaderBytes(H()), doc.Header.data(), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(doc.Lines.begin(), doc.Lines.end(), Lines());
  HideSupplyCodeFields(s);
  Redraw(s);
}

void ProtectCustomerFields(ui::TEntryScreen& s, bool protect) {
  // Goes by the order of the ids: a new one placed between these two is protected as well unless
  // it is excepted below.
  for (uint8_t id = tvCodbe; id <= tvKonPrij2; ++id) {
    if (id == tvFakturaText || id == tvKontakt || id == tvStornoFa) continue;
    const int f = FieldOf(id);
    if (f >= 0) ui::ChangeFieldProtection(s, f, protect);
  }
  // Protection changes which fields the cursor can reach, so the navigation is worked out again
  // once, after all the changes.
  ui::ComputeNavigation(s);
}

// Uses the rate list set for issued invoices whatever the kind of document. ComputeEuroCoefficient
// makes sure that list is open before it calls.
double CurrencyRateAtDocumentDate(std::string_view code, int32_t date) {
  const uint8_t list = shell::GlobalSettings().TypKurzu[codelists::rdIssuedInvoices];
  return codelists::FindExchangeRate(list, code, date);
}

// Sets KURZ and KOEFEURO from the rate list for the date in DENPOVIN. The home currency returns
// false and leaves the header alone.
bool ComputeEuroCoefficient(TTradeDocumentHeader& h) {
  TStr<3> code = h.KODMENY;
  if (!common::IsForeignCurrency(code)) return false;
  const uint8_t list = shell::GlobalSettings().TypKurzu[codelists::rdIssuedInvoices];
  const bool ratesOpened = !codelists::IsRateListOpen(list);
  if (ratesOpened) codelists::OpenExchangeRateList(list);
  const bool currenciesOpened = !codelists::IsCurrencyListOpen();
  if (currenciesOpened) codelists::OpenCurrencies();
  double rate = CurrencyRateAtDocumentDate(code.view(), h.DENPOVIN);
  const double kurz = h.KURZ.ToDouble();
  // Asks when the list has no rate, or when the header holds a different one. With 25.10 in the
  // list, a KURZ of 25.30 brings the question, while a KURZ of 0 takes 25.10 without asking.
  if (std::fabs(rate) < 0.00001 || (std::fabs(kurz) >= 0.00001 && std::fabs(kurz - rate) >= 0.00001)) {
    if (codelists::AskAddExchangeRate(code.view(), h.DENPOVIN, kurz))
      rate = CurrencyRateAtDocumentDate(code.view(), h.DENPOVIN);
  }
  h.KURZ = rate;
  if (std::fabs(rate) >= 0.00001) h.VYVOZ = 1;
  double quantity = 0, coefficient = 0;
  codelists::FindCurrency(code.view(), quantity, coefficient);
  const double euro = CurrencyRateAtDocumentDate("EUR", h.DENPOVIN);
  // A currency with a fixed coefficient stores it directly and, if the installation asks for it,
  // gets its rate from the euro. Otherwise the coefficient is the ratio of the rates: euro 25 and
  // KURZ 20 give 1.25. Both divisors are tested against zero first.
  if (std::fabs(coefficient) >= 0.00001) {
    if (shell::InstallationRecord().InsPrepEuroKoef != 0) h.KURZ = euro / coefficient;
    h.KOEFEURO = coefficient;
  } else if (std::fabs(h.KURZ.ToDouble()) >= 0.00001) {
    h.KOEFEURO = euro / h.KURZ.ToDouble();
  }
  // Only the lists opened by this call are closed, so a caller working with them keeps them open.
  if (currenciesOpened) codelists::CloseCurrencies();
  if (ratesOpened) codelists::CloseExchangeRateList(list);
  return true;
}

void SetForeignPricePicture(ui::TEntryScreen& s) {
  TStr<3> code = H().KODMENY;
  const auto& g = shell::GlobalSettings();
  std::string picture = common::IsForeignCurrency(code)
                            ? (g.Maska_CenaZaJednotku_CM.empty() ? "#######.###" : g.Maska_CenaZaJednotku_CM)
                            : (g.Maska_CenaZaJednotku_UM.empty() ? "########.##" : g.Maska_CenaZaJednotku_UM);
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next) {
    if (f->tag != 110) continue;
    f->picture = picture;
    // The width can only shrink to fit the picture. Both default pictures have 11 characters: a
    // field of width 14 becomes 11, one of width 9 stays 9 and does not run into its neighbour.
    if (f->width == 0 || f->width > picture.size()) f->width = uint8_t(picture.size());
  }
}

// Runs as the pre-edit procedure of the screen and sets CurrentLine, CurrentColumn and
// CurrentField, on which the line rules and the post-edit rely.
void TradeDocumentPreEdit(ui::TEntryScreen& s) {
  TTradeEntryState& st = gState;
  if (s.current == nullptr) return;
  const int f = s.current->number;
  if (f <= st.LastHeaderField || st.FieldsPerLine == 0) {
    // In the header the line falls back to 1, so that Lines()[CurrentLine - 1] remains a valid
    // index everywhere.
    st.CurrentLine = 1;
  } else {
    const int k = f - st.LastHeaderField - 1;
    st.CurrentColumn = int16_t(k % st.FieldsPerLine);
    st.CurrentLine = uint8_t(k / st.FieldsPerLine + 1);
  }
  if (TradeDocumentLineBuffer().Allocated) {
    ShowFieldHint(s.current->tag);
    st.CurrentField = int16_t(f);
    ShowStockLineMark(f > st.LastHeaderField);
  }
  const uint16_t tag = s.current->tag;
  if (f > st.LastHeaderField && TradeDocumentLineBuffer().Allocated) TradeLinePreEditAction(s, tag);
  // The product of a costing is looked for in the header's store, the
  // item list filtered by it from its store field on.
  if ((tag == 12 || tag == 13) && StockItemNumberSettings().StockKept)
    TradeStockFieldChecks().WorkStore(H().SKLADPREVO.view(), tag == 12);
  if (tag == 77) codelists::PickPaymentFormAndRounding(H().FORMAUHR);
  if (tag == 54) codelists::SetAccountBrowseFilter(23, "SuAu - odběratelé"_kam);
  // The lock of a closed or exported document: its fields are shown and
  // visited but not changed.
  const TTradeDocumentLock lock = TradeDocumentLock(H());
  if (lock != tdlNone) {
    // Looks up the variable behind the field. Header field numbers and line positions overlap in
    // the map, a 5 may be either, so ids below tvCaroVyKod are searched for the header and the
    // rest for a line.
    uint8_t id = kNotOnScreen;
    if (f <= st.LastHeaderField) {
      for (uint8_t v = 0; v < kTradeScreenVariables && id == kNotOnScreen; ++v)
        if (v < tvCaroVyKod && st.Map.Field[v] == f) id = v;
    } else {
      for (uint8_t v = tvCaroVyKod; v < kTradeScreenVariables && id == kNotOnScreen; ++v)
        if (st.Map.Field[v] == st.CurrentColumn) id = v;
    }
    s.readOnly = id != kNotOnScreen && LockedFieldOfDocument(lock, id) ? 1 : 0;
  } else {
    // Must be cleared explicitly, since the flag belongs to the screen and would otherwise carry
    // over from the field before.
    s.readOnly = 0;
  }
}

// Runs as the post-edit procedure. The order is fixed: leaving without a save first, then derived
// values, the stock checks, the rule of the tag, and the recalculation, so that the totals reflect
// what the rules changed.
void TradeDocumentPostEdit(ui::TEntryScreen& s) {
  TTradeEntryState& st = gState;
  if (s.current == nullptr) return;
  const uint16_t tag = s.current->tag;
  // The command as it was on leaving the field; rules below may withdraw it, which is why it is
  // read once more near the end.
  const uint8_t exit = ui::LastEntryCommand();
  if (tag == 77 && exit != kCmdPlus && exit != kCmdMinus) codelists::ClosePaymentFormPanel();
  // The account list's limit ends with the SUAU field, however it was left
  // (Esc included), so that no later list stays limited by it.
  if (tag == 54) codelists::ClearAccountBrowseFilter();
  // Esc and the mouse leave without any rule being applied, so a half-filled field cannot hold the
  // user back.
  if (exit == kCmdEsc || exit == kCmdMouseLeave) return;
  if (st.CustomerFieldsProtected) {
    ProtectCustomerFields(s, false);
    st.CustomerFieldsProtected = false;
    Redraw(s);
  }
  // The locks depend on the content of a line, so they are set again only when the cursor has
  // moved to another one.
  if (st.CurrentLine != st.PreviousLine) {
    ApplyLineEditLocks(s, false);
    st.PreviousLine = st.CurrentLine;
    Redraw(s);
  }
  TTradeDocumentHeader& h = H();
  if (st.DeriveVariableSymbol) DeriveVariableSymbol(h);
  if (st.DeriveDocumentNumber) DeriveDocumentNumber(h);
  // Without a field of its own the supply date follows the issue date, and the VAT rates have to
  // be selected again because they depend on it.
  if (st.DeriveSupplyDate && h.DENPOVIN != h.DENODESL) {
    h.DENPOVIN = h.DENODESL;
    RefreshVatRates();
  }
  // The stock checks of a save that writes stock off.
  if (exit == kCmdSaveStock || (exit == kCmdSave && StockWriteOffApplies(st.ModuleCode))) {
    codelists::TMovementKindRecord kind{};
    if (HeaderMovementKind(h, kind)) {
      // The checks run one after another and the first one with a text is shown. A warning cancels
      // the save and puts the cursor on the target store, if the screen has it, without running
      // the rule of the field just left.
      std::string warning = TransferTargetMissing(h, kind);
      if (warning.empty()) warning = TransferTargetRefused(h, kind);
      const auto& allowed = TradeScreenDefinition().AllowedMovementKinds;
      if (warning.empty() && allowed) warning = MovementKindNotAllowed(h, *allowed);
      if (!warning.empty()) {
        WarningHook(warning);
        ui::LastEntryCommand() = 0;
        if (FieldOf(tvSkld) >= 0) s.current = ui::FieldByNumber(s, FieldOf(tvSkld));
        return;
      }
    }
  }
  if (shell::InstallationRecord().InsBerVypocitCenu != 0 && Lines() != nullptr) {
    TDocumentLine& l = Lines()[st.CurrentLine - 1];
    if (std::fabs(l.OPRIRAZKA.ToDouble()) >= 0.005) l.ZAKAZSLEVY = 1;
  }
  // Determined before the tag's rule runs, as the rule may rewrite the field itself.
  const bool changed = ui::CurrentFieldChanged(s);
  bool recompute = true;
  if (s.current->number <= st.LastHeaderField) {
    HeaderTagAction(s, tag, changed, recompute);
  } else {
    // True means that the command dealt with the line completely; neither the rule of the tag nor
    // the recalculation follows.
    if (TradeLineCommand(s, exit)) return;
    TradeLineTagAction(s, tag, changed);
  }
  if (!recompute) return;
  if (st.BankPickRequested) {
    // Cleared before the list opens, so one request leads to one offer.
    st.BankPickRequested = false;
    PickBankAccount(s);
  }
  if (changed) {
    // The header is normalised and the edited line computed first, because the document's VAT and
    // totals are built from them.
    NormalizeTradeDocumentHeader(h);
    if (s.current->number > st.LastHeaderField && Lines() != nullptr)
      RecomputeTradeDocumentLine(Lines()[st.CurrentLine - 1]);
    RecomputeDocumentDisplay(s);
  }
  // Placed after the recalculation so that the customer sees the new amount.
  switch (tag) {
    case 41:
    case 48:
    case 88:
    case 89:
    case 99:
    case 103:
    case 104:
    case 105:
    case 106:
    case 110: ShowLineOnCustomerDisplay(s); break;
    default: break;
  }
  // Read again, since a rule above may have withdrawn the save. The customer is read afresh too,
  // and only a new document is checked.
  const uint8_t now = ui::LastEntryCommand();
  if ((now == kCmdSave || now == kCmdSaveStock) && st.NewDocument && ReadCustomer(h.CISLODBE.view())) {
    const partners::TCustomerRecord& c = st.Customer;
    if (shell::InstallationRecord().InsHlidatNeuhrFA != 0 && c.LimitOn != 0 &&
        CheckCustomerCreditLimit(c, st.ModuleCode, h.FAKTUKCS.ToDouble()))
      ui::LastEntryCommand() = 0;
    if (CheckCustomerTradeBan(c)) ui::LastEntryCommand() = 0;
  }
}

// A kind without a case of its own uses the invoice screen. The setting holds a bare file name,
// which is joined to the forms folder.
std::string TradeScreenDefinitionPath(uint8_t moduleCode) {
  const auto& ins = shell::InstallationRecord();
  // The kind's name from the settings; its default while none is set.
  auto name = [](const TStr<12>& setting, std::string_view fallback) {
    const std::string n = common::TrimText(setting.view());
    return n.empty() ? std::string(fallback) : n;
  };
  std::string file;
  switch (moduleCode) {
    case 7: file = name(ins.InsFrmPorizeniPena, "SCR_PENA.F01"); break;
    case 11: file = name(ins.InsFrmPorizeniDodList, "SCR_DODL.F01"); break;
    case 15: file = name(ins.InsFrmPorizeniPrijateObjed, "SCR_OBJE.F01"); break;
    case 19: file = name(ins.InsFrmPorizeniVystaveneObjed, "SCR_OBJV.F01"); break;
    case 23: file = name(ins.InsFrmPorizeniProdejna, "SCR_PROD.F01"); break;
    case 28: file = name(ins.InsFrmPorizeniNabidka, "SCR_NBKY.F01"); break;
    case 29: file = name(ins.InsFrmPorizeniKalkulace, "SCR_KALK.F01"); break;
    default: file = name(ins.InsFrmPorizeniFakt, "SCR_FAKT.F01"); break;
  }
  return shell::GetFormsFolder() + file;
}

// Edits the prepared Current image, or the file's current record for a correction, until it is
// stored or left. Returns true only after a successful save.
bool EnterTradeDocument(uint8_t moduleCode, bool newDocument) {
  TTradeEntryState& st = gState;
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  TTradeStoreImages& images = TradeStoreImages();
  // The module code is shared with the store and the line rules; it is replaced for the time of
  // the editor and put back on each way out.
  const uint8_t savedModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = moduleCode;
  if (!newDocument) {
    if (file == nullptr || file->CurrentRecord <= 0 ||
        !recfile::ReadRecordAt(file, HeaderBytes(images.Current), file->CurrentRecord)) {
      // A failed read must not leave its error behind for the caller's next file operation.
      recfile::ResetEngineStatus();
      CurrentTradeModuleCode() = savedModule;
      return false;
    }
    // Old keeps the document as it was loaded, and the number checks compare against it.
    images.Old = images.Current;
    images.OldHeaderRecord = file->CurrentRecord;
  } else {
    images.Old = images.Current;
    // Record 0 marks that there is no stored document behind this one.
    images.OldHeaderRecord = 0;
  }
  st.ModuleCode = moduleCode;
  st.NewDocument = newDocument;
  st.Customer = {};
  // The customers are taken over and checked from their register.
  const bool customersOpened = !partners::IsCustomerFileOpen();
  if (customersOpened) partners::OpenCustomerFile();
  st.RememberedIssueDate = images.Current.DENODESL;
  if (!PrepareTradeDocumentScreen(TradeScreenDefinitionPath(moduleCode))) {
    if (customersOpened) partners::CloseCustomerFile();
    CurrentTradeModuleCode() = savedModule;
    return false;
  }
  // Can only come after the screen is prepared, because that allocates the line buffer. The fields
  // pick the values up at the first redraw.
  if (!newDocument && file != nullptr) ReadTradeDocumentLines(CurrentTradeFiles().Lines, images.Current, Lines());
  // Fills gState.Customer for the later rules, such as the due date by contract days, without
  // touching the header.
  ReadCustomer(images.Current.CISLODBE.view());
  invoices::SelectVatRatesForDocument(images.Current.DENPOVIN, images.Current.DENODESL);
  ui::TEntryScreen& s = *st.Screen;
  bool stored = false;
  int start = 0;
  for (;;) {
    Redraw(s);
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    // Remembers where the cursor was, so that after a refused save or the Intrastat data the
    // editing goes on in the same field.
    if (s.current != nullptr) start = s.current->number;
    if (cmd == kCmdSave || cmd == kCmdSaveStock) {
      // Set before the save because the store writes through this file; a new document and a
      // change need different modes.
      if (file != nullptr) file->UpdateMode = newDocument ? 0 : 1;
      NormalizeTradeDocumentHeader(images.Current);
      // A refused save keeps the screen and everything entered and returns to editing.
      if (SaveTradeDocument(newDocument ? 1 : 2, cmd == kCmdSaveStock)) {
        stored = true;
        break;
      }
      continue;
    }
    if (cmd == kCmdEsc || cmd == kCmdMouseLeave) break;
    if (cmd == kCmdIntrastat) IssuedInvoiceIntrastatHook(images.Current);
  }
  // The reference s is invalid from here on.
  FreeTradeDocumentScreen();
  if (customersOpened) partners::CloseCustomerFile();
  CurrentTradeModuleCode() = savedModule;
  return stored;
}

// Until the VAT module stores its dialog, F6 reports that the Intrastat data are not available;
// nothing is stored.
THook<bool(TTradeDocumentHeader& h)> IssuedInvoiceIntrastatHook{
    [](TTradeDocumentHeader&) {
      ReportHook(std::string("IntraStat - tato část programu zatím není k dispozici."_kam));
      return false;
    },
    TStandIn{"IssuedInvoiceIntrastat", "vat"}};

}  // namespace orb::trade
