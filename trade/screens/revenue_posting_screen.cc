/*
 * Runs the form that posts issued invoices to revenue accounts: a header screen and a screen of
 * posting lines, edited in turn over one document. gForm holds the document, its text copies and
 * both screens; the field callbacks reach it there because they receive only the screen. Typed
 * codes stay in the texts until StorePostingTexts moves them into the document, and
 * LoadPostingTexts goes the other way after the document changes. SetUpIssuedInvoicePostingForm
 * must precede PostIssuedInvoice, whose loop acts on the command that ended each screen.
 * RunRevenuePostingCommand wraps the sequence for the dispatcher and opens the code lists.
 */
#include "trade/screens/revenue_posting_screen.h"

#include "trade/screens/document_setup.h"

#include <cstdio>
#include <iterator>
#include <cstring>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/linked_dimensions.h"
#include "codelists/core/machines.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/books/revenue_posting_transfer.h"
#include "closing/core/document_transfer.h"
#include "common/date_text.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/num_picture.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "base/progress.h"
#include "common/record_access.h"
#include "common/table_passes.h"

namespace orb::trade {

namespace {

using invoices::kMaxDocumentLines;
using invoices::TDocumentLine;

// The values are compared with what EditEntryScreen returns; kCmdPastLast and kCmdBeforeFirst are
// also bound to keys by TPagingScope.
constexpr uint8_t kCmdSave = 38, kCmdEnd = 63, kCmdEsc = 64, kCmdAbandon = 66, kCmdPastLast = 29, kCmdBeforeFirst = 30,
                  kCmdInternalInvoices = 40;

// One form exists at a time. Both screens are bound to data inside this object, so it stays at one
// heap address from the set-up to the disposal.
std::unique_ptr<TRevenuePostingForm> gForm;

// The text is trimmed first, and a zero counts as blank, so a code of "0" is treated like an empty
// field throughout the form.
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }
const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
TTradeDocumentHeader& H(TRevenuePostingForm& f) { return HeaderOf(f.Doc.Header); }
recfile::TRecordFile* HeaderFile() { return CurrentTradeFiles().Header; }

// A new invoice of the form: the defaults, then the next number of the
// invoices' series.
void PresetNewInvoiceOfSeries(TRevenuePostingForm& f) {
  PresetNewRevenueInvoice(f);
  InitTradeDocumentHeader(HeaderFile(), 0, H(f));
  NormalizeTradeDocumentHeader(H(f));
  // Taken last, so that Old equals the new header with its defaults and normalised values, before
  // the user has typed anything.
  f.Old = H(f);
}

// The code-list level of a dimension column (plot 7, order 5, machine 6,
// cost centre 3, performance 4) and whether it is kept.
constexpr int kLevelOfColumn[5] = {7, 5, 6, 3, 4};
std::string LineHint(int column) {
  switch (column) {
    case rpStockItem: return std::string("Skladová položka - technologie"_kam);
    case rpQuality: return "Jakost";
    case rpRoute: return std::string("Odbytová cesta"_kam);
    case rpAccount: return std::string(" Účet tržeb "_kam);
    case rpPieces: return "Kusy";
    case rpQuantity: return std::string("Množství"_kam);
    case rpAmount: return std::string("Částka pro zaúčtování, klávesou [+] se doplní zbytek Kč pro doúčtování"_kam);
    // Only the five dimension columns may get here, because kLevelOfColumn has five entries. A
    // further column needs a case of its own, or the index runs past the table.
    default: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(kLevelOfColumn[column]));
  }
}

// Indexed by the field number of the header screen, so the texts must stay in the order in which
// BuildHeaderScreen adds its fields.
const std::string_view kHeaderHints[kPostingHeaderFields] = {"Číslo faktury"_kam,
                                                             "Variabilní symbol"_kam,
                                                             "Číslo účetního dokladu pro zaúčtování tržeb"_kam,
                                                             "Faktura celkem Kč "_kam,
                                                             "Haléřové vyrovnání za fakturu"_kam,
                                                             "",
                                                             "Text popisující fakturované zboží nebo služby"_kam,
                                                             "SuAu odběratele"_kam,
                                                             "Název odběratele"_kam,
                                                             "Datum vystavení faktury"_kam,
                                                             "Datum splatnosti faktury"_kam,
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             ""};

void DrawTexts(TRevenuePostingForm& f) {
  const ui::TEntryScreen& s = f.Header;
  const uint8_t a = s.promptColor;
  auto text = [&](int col, int row, const std::string& t) {
    platform::FastWrite(s.windowLeft + col, s.windowTop + row, t, a);
  };
  // The VAT columns' heading, its frame line up to the window's edge, and
  // the separators of the two columns on the row under it.
  const size_t room = size_t(std::max(0, s.windowRight - s.windowLeft - 26));
  std::string vat = std::string("┌───────── DPH "_kam) + invoices::FormatReducedVatRate() +
                    std::string(" ───────┬───────── DPH "_kam) + invoices::FormatBasicVatRate() + " ";
  vat += std::string(room > vat.size() ? room - vat.size() : 0, '\xC4');
  text(28, 3, codelists::Cut(vat, room));
  text(28, 4, std::string("│"_kam));
  text(54, 4, std::string("│"_kam));
  // The dimension headings over their columns (plot, order, machine, cost
  // centre, performance).
  constexpr int kWidths[5] = {5, 4, 4, 5, 4};
  // Each heading takes its column's width and one blank, so the pieces start at offsets 0, 6, 11,
  // 16 and 22. Written one place right of the window's edge, they stand over the fields that
  // BuildLineScreen puts at 1, 7, 12, 17 and 23. Changing a width here means changing those
  // positions too.
  std::string heading;
  for (int c = 0; c < 5; ++c)
    heading +=
        codelists::Pad(codelists::Cut(codelists::GetDimensionShortHeading(kLevelOfColumn[c]), size_t(kWidths[c])),
                       size_t(kWidths[c])) +
        " ";
  const ui::TEntryScreen& l = f.Lines;
  platform::FastWrite(l.windowLeft + 1, l.windowTop - 1,
                      codelists::Cut(heading + std::string(" Skl.položka JT O   SuAu   Kusy  Množství "_kam), 78),
                      l.promptColor);
  ShowPostingDifference(f);
}

void DrawAll(TRevenuePostingForm& f) {
  ui::DrawEntryScreen(f.Header);
  ui::DrawEntryScreen(f.Lines);
  DrawTexts(f);
}

// A new screen size while either screen is edited: the whole form inside its
// window at the size the window took, as when it was opened.
void RedrawForm(ui::TEntryScreen&) {
  // The callback can only find the form through gForm, so without a form there is nothing to draw.
  if (!gForm) return;
  TRevenuePostingForm& f = *gForm;
  if (f.Window != nullptr && f.Window->shown) {
    const ui::TWindowArea in = f.Window->Inner();
    // The inside is blanked before drawing, so nothing of the old layout remains between the two
    // screens.
    platform::FillRect(in.left, in.top, in.right, in.bottom, ' ', f.Window->windowAttr);
  }
  DrawAll(f);
}

// The number fields of the header must not be empty or zero; the invoice
// number must also be free as the key of a new record (or stay the number
// of the invoice being corrected).
bool NumberGiven(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (!Blank(field.text)) return true;
  // A code other than zero goes with the message and the false result; InvoiceNumberFree passes
  // both on unchanged when the number is missing.
  code = 1;
  message = std::string("Údaj nesmí být prázdný nebo nulový."_kam);
  return false;
}
bool InvoiceNumberFree(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (!NumberGiven(field, code, message)) return false;
  // The number is brought to the ten places of the key before it is compared or looked up, so
  // "123" typed without leading places still matches the stored form of the same number.
  const std::string number = common::RightAlignNumber(common::TrimText(field.text), 10);
  // Without a header file there is nothing to look in and the number is accepted. A corrected
  // invoice finds its own record under its number, so the unchanged number must pass before the
  // lookup.
  if (HeaderFile() == nullptr || (gForm->Existing && number == gForm->Old.CISLOFA.str())) return true;
  TTradeDocumentHeader probe{};
  probe.CISLOFA = number;
  const bool taken = recfile::ReadRecordByKey(HeaderFile(), HeaderBytes(probe), 1);
  // Not finding the key is the good outcome here, so the engine's status is reset and the failed
  // read is not taken for a file error later.
  recfile::ResetEngineStatus();
  if (!taken) return true;
  code = 1;
  message = std::string("Záznam s tímto číslem už v souboru existuje, musíte použít jiné číslo."_kam);
  return false;
}

constexpr int kCustomerAccountSet = 23;
void RestoreAccountBrowse() {
  // Clears the filter only if it is the customers' one set by this form, so a browse filter of
  // another kind is left as it is.
  if (codelists::Chart().FilterKind == kCustomerAccountSet) codelists::ClearAccountBrowseFilter();
}

void HeaderPreEdit(ui::TEntryScreen& s) {
  TRevenuePostingForm& f = *gForm;
  TTradeDocumentHeader& h = H(f);
  // The dates must be in the header record before the next steps read them, since the user types
  // them into text copies.
  StorePostingTexts(f);
  // An empty DENPOVIN takes over DENODESL before the rates are chosen. DrawTexts follows the
  // choice because the VAT headings show the selected rates.
  if (h.DENPOVIN == 0) h.DENPOVIN = h.DENODESL;
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  DrawTexts(f);
  const int n = s.current != nullptr ? s.current->number : 0;
  // The customer's account is looked up among the customers' accounts.
  if (n == 7) codelists::SetAccountBrowseFilter(kCustomerAccountSet, std::string("SuAu - odběratelé"_kam));
  else RestoreAccountBrowse();
  MessageLineHook(n >= 0 && n < kPostingHeaderFields ? std::string(kHeaderHints[n]) : std::string());
}

void HeaderPostEdit(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  // Leaving with Esc or End skips the field's follow-up work, so a half-finished entry changes
  // nothing else. The customer filter may then still be set; the next HeaderPreEdit or the end of
  // PostIssuedInvoice clears it.
  if (cmd == kCmdEsc || cmd == kCmdEnd || s.current == nullptr) return;
  TRevenuePostingForm& f = *gForm;
  if (s.current->number == 7) RestoreAccountBrowse();
  // The follow-up may change other header fields as well, which is why the whole screen is drawn
  // again and not just this field.
  PostingHeaderFieldDone(f, s.current->number, ui::CurrentFieldChanged(s));
  ui::DrawEntryScreen(f.Header);
  DrawTexts(f);
}

void LinePreEdit(ui::TEntryScreen& s) {
  TRevenuePostingForm& f = *gForm;
  const int n = s.current != nullptr ? s.current->number : 0;
  f.CurrentLine = n / kPostingLineColumns + 1;
  f.CurrentColumn = n % kPostingLineColumns;
  char number[8];
  std::snprintf(number, sizeof number, "%02d", f.CurrentLine);
  platform::FastWrite(4, platform::ScreenRows() - 1, std::string("[Řádek:"_kam) + number + "]", s.promptColor);
  MessageLineHook(LineHint(f.CurrentColumn));
  // The performance browse shows the performances of the line's cost centre.
  if (f.CurrentColumn == rpPerformance)
    codelists::SetCostCentreBrowseFilter(f.Doc.Lines[size_t(f.CurrentLine - 1)].ZAVSTRED.view());
}

void LinePostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TRevenuePostingForm& f = *gForm;
  const int n = s.current->number;
  const bool changed = ui::CurrentFieldChanged(s);
  PostingLineFieldDone(f, n / kPostingLineColumns + 1, n % kPostingLineColumns, changed);
  // A plot, order or machine can fill the cost centre and performance of the same line, so all
  // five dimension fields are redrawn and not only the edited one.
  if (changed)
    for (int c = 0; c < 5; ++c) ui::RedrawField(f.Lines, PostingLineFieldNumber(n / kPostingLineColumns + 1, c));
  ui::RedrawField(f.Lines, n);
}

// The order of the Add calls gives the fields their numbers. Other code relies on them: 0 is the
// invoice number that a stock invoice protects, 7 the customer account with its browse filter and
// the place a failed check returns to, and 5, 13 and 16 the protected accounts. A field inserted
// in the middle shifts all the later ones, the hints in kHeaderHints included. Text fields edit
// the copies in f.H, amounts are bound to the header record itself.
void BuildHeaderScreen(TRevenuePostingForm& f) {
  ui::TEntryScreen& s = f.Header;
  TTradeDocumentHeader& h = H(f);
  TPostingHeaderTexts& t = f.H;
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  ui::SetEntryWindow(s, 2, 3, 79, 10, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  const std::string amount = "########.##";
  const std::string account = codelists::MaxAccount();
  ui::AddStringField(s, "Faktura ", 1, 2, "9999999999", 1, 11, 10, 0, InvoiceNumberFree, t.Number);   // 0
  ui::AddStringField(s, "VarSymb ", 2, 2, "9999999999", 2, 11, 10, 0, NumberGiven, t.VarSymbol);      // 1
  ui::AddStringField(s, " Doklad ", 3, 2, "999999", 3, 15, 6, 0, NumberGiven, t.Document);            // 2
  ui::AddRealField(s, " Částka "_kam, 4, 2, amount, 4, 10, 0, -1e10, 1e10, 2, h.FAKTUKCS);            // 3
  ui::AddRealField(s, " Haléře "_kam, 5, 2, "##.##", 5, 18, 0, -99, 99, 2, h.ROZDILFAKT);             // 4
  ui::AddStringField(s, "Ha-SuAu ", 6, 2, "999999", 6, 15, 6, 0, nullptr, t.RoundingAccount);         // 5
  ui::AddStringField(s, "Text faktury", 1, 22, std::string(20, 'X'), 1, 35, 20, 0, nullptr, t.Text);  // 6
  // An empty customer account passes the field; the save asks for it.
  ui::AddStringField(s, "SuAuA", 2, 22, account, 2, 28, 6, 0, codelists::ValidateAccountCodeIfGiven, t.Customer);  // 7
  ui::AddStringField(s, "", 2, 35, std::string(25, 'X'), 2, 35, 20, 0, nullptr, t.CustomerName);                   // 8
  ui::AddDateField(s, "Vystavená"_kam, 1, 58, common::LongDatePicture(), 1, 68, 0, 0, 0x7FFFFFFF, t.Issued);       // 9
  ui::AddDateField(s, "  Splatná"_kam, 2, 58, common::LongDatePicture(), 2, 68, 0, 0, 0x7FFFFFFF, t.Due);          // 10
  ui::AddRealField(s, "Základ daně"_kam, 4, 29, amount, 4, 41, 0, -1e10, 1e10, 2, h.ZAKL05PR);                     // 11
  ui::AddRealField(s, "        daň"_kam, 5, 29, amount, 5, 41, 0, -1e10, 1e10, 2, h.DPH_05PR);                     // 12
  ui::AddStringField(s, "  účet daně"_kam, 6, 29, "999999", 6, 41, 6, 0, nullptr, t.ReducedAccount);               // 13
  ui::AddRealField(s, "Základ daně"_kam, 4, 55, amount, 4, 67, 0, -1e10, 1e10, 2, h.ZAKL23PR);                     // 14
  ui::AddRealField(s, "        daň"_kam, 5, 55, amount, 5, 67, 0, -1e10, 1e10, 2, h.DPH_23PR);                     // 15
  ui::AddStringField(s, "  účet daně"_kam, 6, 55, "999999", 6, 67, 6, 0, nullptr, t.BasicAccount);                 // 16
  // The rounding account and the two VAT accounts are shown but cannot be typed over.
  for (int n : {5, 13, 16}) ui::SetFieldProtection(s, n, true);
  s.preEdit = HeaderPreEdit;
  s.postEdit = HeaderPostEdit;
  s.redraw = RedrawForm;
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
}

// Adds nine code fields and three number fields for each possible line, in column order, so that
// PostingLineFieldNumber and the divisions by kPostingLineColumns find them. All lines are built
// at once; which of them can be edited is decided later by SetPostingFieldProtection.
void BuildLineScreen(TRevenuePostingForm& f) {
  ui::TEntryScreen& s = f.Lines;
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  ui::SetEntryWindow(s, 2, 13, 79, platform::ScreenRows() - 2, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  // Without kept stock the item is plain digits, up to 15 of them, although the field shows only
  // 11 places.
  const std::string stockPicture =
      StockItemNumberSettings().StockKept ? StockItemNumberPicture() : std::string(15, '9');
  struct TColumn {
    int at;
    const char* picture;
    int width;
  };
  const TColumn cols[9] = {{1, "99999", 5},   {7, "9999", 4}, {12, "9999", 4}, {17, "99999", 5}, {23, "9999", 4},
                           {28, nullptr, 11}, {40, "99", 2},  {43, "9", 1},    {45, "999999", 6}};
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    const int row = i + 1;
    TPostingLineTexts& t = f.L[i];
    TDocumentLine& l = f.Doc.Lines[size_t(i)];
    for (int col = 0; col < 9; ++col) {
      const std::string picture = cols[col].picture != nullptr ? std::string(cols[col].picture) : stockPicture;
      // The dimensions in use and the account are looked up in their lists.
      static const ui::TFieldValidateProc kDimensionChecks[5] = {
          codelists::ValidatePlotCode, codelists::ValidateOrderCode, codelists::ValidateMachineCode,
          codelists::ValidateCostCentreCode, codelists::ValidateLinkedPerformanceCode};
      ui::TFieldValidateProc check;
      if (col == rpAccount) check = codelists::ValidateAccountCodeIfGiven;
      // Only a dimension in use is checked against its list. RunRevenuePostingCommand opens the
      // lists of the kept dimensions only, so a check on another column would have no list opened
      // for it.
      if (col <= rpPerformance && PostingColumnKept(col)) check = kDimensionChecks[col];
      ui::AddStringField(s, "", row, cols[col].at, picture, row, cols[col].at, cols[col].width, 0, check, t.Codes[col]);
    }
    ui::AddRealField(s, "", row, 52, "######", row, 52, 0, -1e6, 1e6, 0, l.KUSY);
    ui::AddRealField(s, "", row, 59, "######.##", row, 59, 0, -1e6, 1e6, 2, l.MNOZSTVI);
    ui::AddRealField(s, "", row, 69, "#######.##", row, 69, 0, -1e7, 1e7, 2, l.KCS);
  }
  s.preEdit = LinePreEdit;
  s.postEdit = LinePostEdit;
  s.redraw = RedrawForm;
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
}

// PgDn and PgUp leave the screens at their last and first field.
struct TPagingScope {
  TPagingScope() : kept(ui::EntryKeyTable().bytes) {
    ui::BindEntryKey(kCmdPastLast, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(kCmdBeforeFirst, 1, platform::kKeyPgUp, 0);
  }
  ~TPagingScope() { ui::EntryKeyTable().bytes = kept; }
  std::vector<uint8_t> kept;
};

}  // namespace

TRevenuePostingForm* RevenuePostingForm() { return gForm.get(); }

// Shows how far the header total and the lines are apart, highlighted while they differ. A zero
// difference writes nine blanks and the two letters of the currency, 11 places like the number
// picture, so an earlier number is overwritten completely.
void ShowPostingDifference(TRevenuePostingForm& f) {
  const ui::TEntryScreen& s = f.Header;
  const double d = invoices::InvoiceHeaderLineDifference(f.Doc);
  if (d != 0)
    platform::FastWrite(s.windowLeft + 68, s.windowTop + 8, common::FormatNumberPicture("########.##", d),
                        s.highlightColor);
  else
    platform::FastWrite(s.windowLeft + 68, s.windowTop + 8, std::string(9, ' ') + std::string("Kč"_kam), s.fieldColor);
}

void SetPostingFieldProtection(TRevenuePostingForm& f) {
  const TTradeDocumentHeader& h = H(f);
  for (int n = 1; n <= kMaxDocumentLines; ++n) {
    const bool beyond = n > h.POCRADK && h.TYPFAKT != 2;
    for (int c = 0; c < kPostingLineColumns; ++c) {
      bool protect = beyond;
      if (c <= rpPerformance || c == rpQuality || c == rpRoute) protect = protect || !PostingColumnKept(c);
      // This replaces the value found so far: the stock item is open on all lines for TYPFAKT 2,
      // and otherwise closed for a stock invoice or beyond the last line.
      if (c == rpStockItem) protect = h.TYPFAKT != 2 && (h.SKLADOVAFA != 0 || beyond);
      // Comes last, so a field locked by a linked dimension stays closed whatever the rules above
      // gave.
      if (c <= rpPerformance && f.Locked[n - 1][c]) protect = true;
      ui::SetFieldProtection(f.Lines, PostingLineFieldNumber(n, c), protect);
    }
  }
  // The number of a stock invoice is kept by its stock document.
  ui::SetFieldProtection(f.Header, 0, h.SKLADOVAFA != 0);
}

void LockLinkedDimensionFields(TRevenuePostingForm& f, int line, int column, bool filled, bool centreFilled,
                               bool performanceFilled) {
  // With either switch set, the locks and the protection are left exactly as they are.
  if (Ir().ZakazKontrolyUctovani != 0 || Ir().ZakazVazbyMeziCisel != 0) return;
  bool* locked = f.Locked[line - 1];
  (void)column;
  // The fields the code filled stay locked while the code is set; clearing
  // it opens them all again.
  locked[rpCentre] = filled && (centreFilled || locked[rpCentre]);
  locked[rpPerformance] = filled && (performanceFilled || locked[rpPerformance]);
  for (int c : {rpCentre, rpPerformance})
    ui::ChangeFieldProtection(f.Lines, PostingLineFieldNumber(line, c), locked[c] || !PostingColumnKept(c));
}

// Completes a line after one field has been left: stores the texts, aligns the code, fills the
// linked cost centre and performance, sets their locks and copies the results back to the texts.
// Lines count from 1, columns from 0. Without the accounting checks (ZakazKontrolyUctovani not
// zero) the dimension columns are only stored.
void PostingLineFieldDone(TRevenuePostingForm& f, int line, int column, bool changed) {
  (void)changed;
  TDocumentLine& l = f.Doc.Lines[size_t(line - 1)];
  TPostingLineTexts& t = f.L[line - 1];
  StorePostingTexts(f);
  const bool checks = Ir().ZakazKontrolyUctovani == 0;
  // Copies the linked codes into the line and reports which were set, for the locking. Say a line
  // has performance 40 and the code links to centre 20 and performance 31. From a plot the centre
  // becomes 20 but 40 stays, giving {true, false}; from an order or a machine 31 replaces 40,
  // giving {true, true}. Blank linked codes and columns not kept change nothing.
  auto link = [&](std::string_view centre, std::string_view performance, bool overFilled) {
    bool centreSet = false, performanceSet = false;
    if (!Blank(centre) && PostingColumnKept(rpCentre)) {
      l.ZAVSTRED = common::TrimText(centre);
      centreSet = true;
    }
    if (!Blank(performance) && PostingColumnKept(rpPerformance) && (overFilled || Blank(l.VYKON.view()))) {
      l.VYKON = common::TrimText(performance);
      performanceSet = true;
    }
    return std::pair{centreSet, performanceSet};
  };
  if (column <= rpMachine && checks && PostingColumnKept(column)) {
    std::pair<bool, bool> set{false, false};
    const bool filled = !Blank(t.Codes[column]);
    // The codes are right-aligned to their full width before the lookup, which reads them from the
    // line through PostingCodeOf and not from the text.
    if (column == rpPlot) l.POZSTAJ = common::RightAlignNumber(common::TrimText(l.POZSTAJ.view()), 5);
    if (column == rpOrder) l.ZAKAZKA = common::RightAlignNumber(common::TrimText(l.ZAKAZKA.view()), 4);
    if (column == rpMachine) l.STROJ = common::RightAlignNumber(common::TrimText(l.STROJ.view()), 4);
    codelists::TLinkedDimensions linked;
    // A plot's performance goes only into an empty one; an order's and a
    // machine's replace it.
    if (filled &&
        codelists::FindLinkedDimensions(codelists::TLinkedDimension(column), PostingCodeOf(l, column), linked))
      set = link(linked.centre, linked.performance, column != rpPlot);
    LockLinkedDimensionFields(f, line, column, filled, set.first, set.second);
  } else if (column == rpPerformance && checks && PostingColumnKept(column)) {
    // Undoes the filter that LinePreEdit set, so the next performance browse is not limited to
    // this line's cost centre.
    codelists::ClearCostCentreBrowseFilter();
  } else if (column == rpStockItem) {
    l.SKLPOLOZ = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  }
  // All nine code texts are refreshed, since the alignment and the linking changed the record
  // behind them. Otherwise the next StorePostingTexts would write the old texts back over the
  // filled codes.
  for (int c = 0; c < 9; ++c) t.Codes[c] = common::TrimText(PostingCodeOf(l, c));
  if (column == rpAmount) ShowPostingDifference(f);
}

void PostingFillKey(TRevenuePostingForm& f, int line, int column) {
  StorePostingTexts(f);
  TDocumentLine& l = f.Doc.Lines[size_t(line - 1)];
  if (column == rpAmount) {
    const double d = invoices::InvoiceHeaderLineDifference(f.Doc);
    if (d != 0) {
      l.KCS = invoices::Hundredths(double(l.KCS) + d);
      ShowPostingDifference(f);
    }
  } else if (line > 1 && (column <= rpPerformance || column == rpAccount)) {
    const int c = column == rpAccount ? 8 : column;
    const std::string above = common::TrimText(f.L[line - 2].Codes[c]);
    // A lone "0" above is no code and is not copied; an empty text is, and clears the field.
    if (above != "0") {
      f.L[line - 1].Codes[c] = above;
      StorePostingTexts(f);
    }
  }
}

void InternalInvoiceLines(TRevenuePostingForm& f) {
  // Without the start option the call does nothing, so the form can pass on the command without
  // testing for it.
  if (!shell::StartOptions().InternalInvoices) return;
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  ui::TWindow* window =
      ui::MakeWindow(4, 4, 76, 22, true, true, true, c[0], c[0], c[2], std::string(" Interní faktury "_kam));
  if (window == nullptr || !ui::DisplayWindow(window)) {
    ui::DisposeWindow(window);
    return;
  }
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  const ui::TWindowArea a = window->Inner();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  // The workplace and action numbers are edited in copies (the line record
  // is packed).
  std::vector<int32_t> workplace(kMaxDocumentLines), action(kMaxDocumentLines);
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    TDocumentLine& l = f.Doc.Lines[size_t(i)];
    workplace[size_t(i)] = l.PRACOVISTE;
    action[size_t(i)] = l.AKCE;
    const int row = i + 1;
    ui::AddStringField(
        s, "Účet"_kam, row, 1, "999999", row, 6, 6, 0,
        [](ui::TEntryField& fld, uint8_t& code, std::string& m) {
          // An empty account is accepted here; only a given one is looked up.
          return Blank(fld.text) || codelists::ValidateAccountCode(fld, code, m);
        },
        f.L[i].Codes[rpAccount]);
    ui::AddRealField(s, common::CurrencyPrefix() + " Dal", row, 14, "########.##", row, 22, 0, -1e10, 1e10, 2, l.KCS);
    ui::AddLongIntField(s, "Pracoviště"_kam, row, 35, "#########", row, 46, 0, 0, 0, workplace[size_t(i)]);
    ui::AddLongIntField(s, "Akce", row, 57, "#########", row, 62, 0, 0, 0, action[size_t(i)]);
  }
  for (;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, 0, false);
    if (cmd == kCmdSave || cmd == kCmdEsc || cmd == kCmdEnd || cmd == kCmdAbandon || cmd == 0) break;
  }
  // The copies are written back whichever command ended the view, Esc included. Accounts are
  // edited in the form's texts and need StorePostingTexts, which has to run before the caller goes
  // on with the document.
  for (int i = 0; i < kMaxDocumentLines; ++i) {
    f.Doc.Lines[size_t(i)].PRACOVISTE = workplace[size_t(i)];
    f.Doc.Lines[size_t(i)].AKCE = action[size_t(i)];
  }
  StorePostingTexts(f);
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(window);
}

// The order matters: the document is preset first, then its texts are loaded, and only then are
// the screens built over both. Any form already set up is replaced.
void SetUpIssuedInvoicePostingForm() {
  gForm = std::make_unique<TRevenuePostingForm>();
  AllocateTradeDocumentLines();
  PresetNewInvoiceOfSeries(*gForm);
  LoadPostingTexts(*gForm);
  BuildHeaderScreen(*gForm);
  BuildLineScreen(*gForm);
}

void DisposeIssuedInvoicePostingForm() {
  if (!gForm) return;
  // The screens go before the form because their fields are bound to its data. Calling this
  // without a form does nothing.
  ui::DisposeEntryScreen(gForm->Header);
  ui::DisposeEntryScreen(gForm->Lines);
  if (gForm->Window != nullptr) ui::DisposeWindow(gForm->Window);
  FreeTradeDocumentLines();
  gForm.reset();
}

// Needs the form from the set-up and, for an existing invoice, its key already in the form's
// header. After a new invoice is saved the loop goes on with the next number, so the result is
// true only when an existing invoice was saved; entering new ones ends with false even if some
// were stored.
bool PostIssuedInvoice(bool existing) {
  if (!gForm) return false;
  TRevenuePostingForm& f = *gForm;
  TTradeDocumentHeader& h = H(f);
  StatusLineHook("");
  if (!existing) {
    PresetNewInvoiceOfSeries(f);
  } else {
    if (HeaderFile() == nullptr) return false;
    HeaderFile()->UpdateMode = 1;
    if (!recfile::ReadRecordByKey(HeaderFile(), HeaderBytes(h), 1)) {
      recfile::ResetEngineStatus();
      return false;
    }
    // The record as read is kept beside the edited one. The save receives it, and
    // InvoiceNumberFree uses its number to recognise the invoice's own key.
    f.Old = h;
    f.Existing = true;
    // The lines are emptied first, so no line of an earlier document is left behind those that the
    // reload fills.
    for (TDocumentLine& l : f.Doc.Lines) l = TDocumentLine{};
    ReloadDocumentLines(f.Doc, CurrentTradeFiles().Lines);
  }
  // Documents older than 1993 are not posted here.
  if (h.ROK < 1993) return false;
  LoadPostingTexts(f);
  SetPostingFieldProtection(f);
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  if (f.Window == nullptr) {
    f.Window = ui::MakeWindow(1, 2, 80, platform::ScreenRows() - 1, true, true, true, c[0], c[0], c[2],
                              std::string(" Zaúčtování tržeb "_kam));
    if (f.Window != nullptr) ui::DisplayWindow(f.Window);
  }
  const invoices::TFillKeyScope fillKey;
  const TPagingScope paging;
  DrawAll(f);
  bool inHeader = true;
  int headerField = 0, lineField = 0;
  uint8_t cmd = 0;
  for (;;) {
    // Evaluated on every pass, so the screens follow the document now in the form.
    const bool readOnly = h.CISUZ143 != 0;
    if (inHeader) {
      cmd = ui::EditEntryScreen(f.Header, headerField, readOnly);
      if (f.Header.current != nullptr) headerField = f.Header.current->number;
    } else {
      cmd = ui::EditEntryScreen(f.Lines, lineField, readOnly);
      if (f.Lines.current != nullptr) lineField = f.Lines.current->number;
    }
    // Done before any command is handled, so the checks, the save and the fill key all work on
    // what was typed last.
    StorePostingTexts(f);
    if (cmd == kCmdAbandon || cmd == 0) break;
    if (cmd == kCmdEsc || cmd == kCmdEnd) {
      // When the key input has ended nobody can answer, so the question is skipped; otherwise the
      // loop could go round without end.
      if (platform::KeyInputEnded() || QuestionHook(std::string("Chcete opravdu ukončit účtování tržeb?"_kam))) break;
      continue;
    }
    if (cmd == kCmdSave) {
      // A document with DATUZ143 set cannot be saved; the beep returns the user to the form.
      if (h.DATUZ143 != 0) {
        ui::EntryBeep();
        continue;
      }
      int field = 0, line = 0;
      f.Doc.ModuleCode = kModuleRevenuePosting;
      if (!common::SaveRecordAllowed(HeaderFile())) continue;
      if (!CheckIssuedInvoiceBeforePosting(f.Doc, field, true, line, f.Existing)) {
        // A failed check leads the user to the place: a negative field means the customer account,
        // header field 7, any other is a field number of the line screen. The texts are reloaded
        // so that they agree with the document after the check.
        LoadPostingTexts(f);
        if (field < 0) {
          inHeader = true;
          headerField = 7;
        } else {
          inHeader = false;
          lineField = field;
        }
        DrawAll(f);
        continue;
      }
      if (!SaveIssuedInvoicePosting(f.Doc, f.Existing, f.Old)) {
        DrawAll(f);
        continue;
      }
      if (f.Existing) break;
      // The defaults are remembered from the saved header, so this has to come before the preset
      // overwrites it with the next invoice.
      RememberDocumentDefaults(HeaderFile(), 0, H(f), true);
      PresetNewInvoiceOfSeries(f);
      LoadPostingTexts(f);
      SetPostingFieldProtection(f);
      inHeader = true;
      headerField = lineField = 0;
      DrawAll(f);
      continue;
    }
    if (cmd == kCmdInternalInvoices) {
      InternalInvoiceLines(f);
      DrawAll(f);
      continue;
    }
    if (cmd == invoices::kFillKeyCommand) {
      if (!inHeader) {
        PostingFillKey(f, lineField / kPostingLineColumns + 1, lineField % kPostingLineColumns);
        LoadPostingTexts(f);
        ui::DrawEntryScreen(f.Lines);
        ShowPostingDifference(f);
        // Moves on to the next field after filling and stops at the last one; with 99 lines of 12
        // fields that is number 1187. In the header the key fills nothing and only moves on.
        lineField = std::min(lineField + 1, kMaxDocumentLines * kPostingLineColumns - 1);
      } else {
        headerField = std::min(headerField + 1, kPostingHeaderFields - 1);
      }
      continue;
    }
    if (inHeader) {
      // Any other command of the header moves to the lines.
      inHeader = false;
      lineField = 0;
    } else if (cmd == kCmdBeforeFirst) {
      inHeader = true;
    }
  }
  RestoreAccountBrowse();
  MessageLineHook("");
  const bool saved = cmd == kCmdSave;
  f.LastCommand = cmd;
  if (f.Window != nullptr) ui::DisposeWindow(f.Window);
  return saved;
}

bool PostIssuedInvoiceWithBuffer(bool existing) {
  // The header is copied by value before the set-up, which replaces the form it lives in. Without
  // a form an empty header is taken.
  const TTradeDocumentHeader current = gForm ? H(*gForm) : TTradeDocumentHeader{};
  SetUpIssuedInvoicePostingForm();
  if (existing) H(*gForm) = current;
  const bool saved = PostIssuedInvoice(existing);
  DisposeIssuedInvoicePostingForm();
  return saved;
}

void RunRevenuePostingCommand() {
  if (HeaderFile() == nullptr || !common::NewRecordAllowed(HeaderFile())) return;
  // The module code is shared by the trade screens, so the old value is kept and put back after
  // the form ends.
  const uint8_t kept = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = kModuleRevenuePosting;
  // The accounts and the kept dimensions are checked against their lists,
  // open for the time of the form.
  struct TList {
    bool kept;
    bool (*isOpen)();
    void (*open)();
    void (*close)();
  };
  const shell::TInstallationRecord& ir = Ir();
  const TList lists[] = {
      {true, codelists::IsChartOpen, codelists::OpenChartOfAccounts, codelists::CloseChartOfAccounts},
      {ir.PovinyStred != 0, codelists::IsCostCentreListOpen, codelists::OpenCostCentres, codelists::CloseCostCentres},
      {ir.PovinyVykon != 0, codelists::IsPerformanceListOpen, codelists::OpenPerformanceList,
       codelists::ClosePerformanceList},
      {ir.PovinyZakaz != 0, codelists::IsOrderListOpen, codelists::OpenOrderList, codelists::CloseOrderList},
      {ir.PovinyStroj != 0, codelists::IsMachineListOpen, codelists::OpenMachineList, codelists::CloseMachineList},
      {ir.PovinyPozem != 0, codelists::IsPlotListOpen, codelists::OpenPlotList, codelists::ClosePlotList},
  };
  // Remembers which lists were opened here. A list that was already open belongs to someone else
  // and stays open afterwards.
  bool opened[std::size(lists)] = {};
  for (size_t i = 0; i < std::size(lists); ++i)
    if (lists[i].kept && !lists[i].isOpen()) {
      lists[i].open();
      opened[i] = true;
    }
  PostIssuedInvoiceWithBuffer(false);
  for (size_t i = 0; i < std::size(lists); ++i)
    if (opened[i]) lists[i].close();
  CurrentTradeModuleCode() = kept;
}

// Has to run before the dispatcher is asked for "RevenuePostingNewInvoice", because the name is
// registered here.
void RevenuePostingInit() {
  // The currency of a paid invoice: the issued ones here, the received ones
  // through the invoices' own lookup.
  closing::TransferHooks.FindInvoiceCurrency.Set(FindTransferInvoiceCurrency);
  shell::RegisterModuleEntry("RevenuePostingNewInvoice",
                             [](const shell::TCommandCall&) { RunRevenuePostingCommand(); });
}

}  // namespace orb::trade
