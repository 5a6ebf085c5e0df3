/*
 * Runs the grid of entry fields over the document's lines and two further windows that edit the
 * same line records. A field is known by one number, (line - 1) * kLineColumns + column, which the
 * hooks split back into line and column. Leaving a field goes through LinePostEdit: ApplyLineEdit
 * completes the record, LineColumnStates decides which columns are open, protected or hidden, then
 * navigation is recomputed and the line redrawn. The records, the header and the screen pointer
 * come from the document work area, so its lines array must exist before the grid is built and
 * must outlive it.
 */
#include "ledger/screens/document_lines_screen.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/cost_centres.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/linked_dimensions.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/core/normalisers.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/document_checks.h"
#include "ledger/screens/document_fields.h"
#include "ledger/core/document_lines.h"
#include "ledger/screens/document_payments_screen.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::ledger {

namespace {

constexpr int kLinesTop = 17;  // the first line's screen row
constexpr int kHeadingRow = 15;
constexpr int kSeparatorRow = 16;
// Thirteen characters wide, so the amounts take columns 7 to 19; the heading and the remaining
// amount are padded to the same width.
constexpr char kAmountPicture[] = "##########.##";

// Null while no work area is allocated, and null as well if the work area holds no lines screen
// yet; callers that can run without the editor test for it.
ui::TEntryScreen* Screen() {
  if (!IsDocumentWorkAreaAllocated()) return nullptr;
  return static_cast<ui::TEntryScreen*>(DocumentWorkArea().LinesScreen);
}

// Dereferences without a check: the work area and its lines array must exist, which the functions
// called from outside test first.
TDocumentLines& Lines() { return *DocumentWorkArea().Lines; }

template <size_t N>
void AddText(ui::TEntryScreen& s, std::string_view prompt, int row, int pc, std::string_view picture, int fc, int width,
             uint16_t help, ui::TFieldValidateProc validate, TStr<N>& v) {
  AddStoredText(s, prompt, row, pc, picture, row, fc, width, help, std::move(validate), v);
}

// A dimension field is checked against its list while the list is open.
ui::TFieldValidateProc WhenOpen(bool open, ui::TFieldValidateProc check) { return open ? check : nullptr; }

bool Blank(std::string_view s) { return common::IsBlankOrZero(s); }

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

// Where the heading of a column starts (its field's screen column).
const int kColumnAt[kLineColumns] = {1, 7, 21, 27, 32, 37, 43, 48, 59, 62, 64, 71, 25, 42};

// What a hidden field shows: blanks, so that a field lying over it stays
// readable; the field's own prompt and conversion come back when shown.
void BlankField(ui::TEntryField& f, bool toVariable) {
  // The other direction does nothing, so a hidden field cannot write its blanks into the record;
  // the stored value survives until the column is shown again.
  if (!toVariable) f.text = std::string(f.picture.size(), ' ');
}
// What a field loses while hidden and gets back when shown.
struct TShownField {
  ui::TFieldConvertProc convert = nullptr;
  std::string prompt;
};
// Keyed by the screen's address and the field number, since the same number occurs in more than
// one screen.
std::map<std::pair<const ui::TEntryScreen*, int>, TShownField>& ShownFields() {
  static std::map<std::pair<const ui::TEntryScreen*, int>, TShownField> fields;
  return fields;
}

// The replaced conversion is itself the mark of a hidden field; there is no separate flag to keep
// in step here.
bool IsHidden(const ui::TEntryField& f) { return f.convert == BlankField; }

// The line's fields in their state; hidden fields first, so that the shown
// ones lying over them are drawn last.
void DrawLineFields(ui::TEntryScreen& s, int line, bool direct) {
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 0; c < kLineColumns; ++c) {
      ui::TEntryField* f = ui::FieldByNumber(s, (line - 1) * kLineColumns + c);
      if (f == nullptr) continue;
      const bool hidden = IsHidden(*f);
      // Pass 0 lets only hidden fields through and pass 1 only shown ones. The invoice fields,
      // columns 12 and 13, share screen cells with columns 2 to 7, so drawing by number alone
      // could leave blanks over readable text.
      if ((pass == 0) != hidden) continue;
      if (direct) ui::DrawField(s, *f);
      else ui::RedrawField(s, f->number);
    }
}

// Sets the field states only. The caller must follow with ComputeNavigation, or the cursor would
// still move by the old states, and then redraw.
void ApplyStates(ui::TEntryScreen& s, int line, const TLineColumnStates& states) {
  for (int c = 0; c < kLineColumns; ++c) {
    const int n = (line - 1) * kLineColumns + c;
    switch (states[size_t(c)]) {
      case TColumnState::Open: HideEntryField(s, n, false); break;
      case TColumnState::Protected:
        HideEntryField(s, n, false);
        ui::SetFieldProtection(s, n, true);
        break;
      case TColumnState::Hidden: HideEntryField(s, n, true); break;
    }
  }
}

bool InvoiceColumnsOff() { return shell::InstallationRecord().UdRadkyBezVS != 0; }

// The heading row in the normal colour, the current column's heading in
// the highlight colour.
void DrawLinesHeading(int column) {
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const std::string row = LinesHeading(DocumentWorkArea().Header);
  WriteScreenText(2, kHeadingRow, row, c[0]);
  const auto [at, width] = LineColumnHeadingSpan(column);
  // The whole row was written just before, which wipes the previous highlight. The row's first
  // character stands in screen column 2, hence the 1 + at: column 6 starts at 43 and is 5 wide, so
  // characters 43 to 47 go to screen column 44. Columns 12 and 13 have width 0 and highlight
  // nothing.
  if (width > 0) WriteScreenText(1 + at, kHeadingRow, row.substr(size_t(at - 1), size_t(width)), c[8]);
}

// Leaving the performance: the limit its pre-edit set goes, the cost
// centre's when the line has no plot, else the plot's.
void ClearPerformanceFilter(const TAccountingDocumentLine& l) {
  const auto& ins = shell::InstallationRecord();
  if (!ins.PovinyVykon) return;
  if (Blank(l.POZEMSTAJ.view()) && ins.PovinyStred) codelists::ClearCostCentreBrowseFilter();
  else if (ins.PovinyPozem) codelists::ClearPlotBrowseFilter();
  // The limit the pre-edit set never outlives the field.
  if (codelists::CostCentreLimit().Limited) codelists::ClearCostCentreBrowseFilter();
}

void LinePreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int line = s.current->number / kLineColumns + 1;
  const int column = s.current->number % kLineColumns;
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  WriteScreenText(3, platform::ScreenRows() - 1, LinePositionText(line, column), c[0]);
  // Columns 0 to 6 are the ones CopyFromLine can fill; further right the key gets its own command
  // back.
  SetGreyPlus(column <= 6);
  DrawLinesHeading(column);
  // The performance offers only what the line's cost centre allows.
  if (column == 6 && shell::InstallationRecord().PovinyVykon)
    codelists::SetCostCentreBrowseFilter(Lines()[size_t(line - 1)].ZAVSTRED.view());
  // The literals are split after each \x01 because a hex escape takes in all hex digits that
  // follow: written together, the F and 6 of F6 would become part of the escape. The same holds
  // for the E of ESC.
  std::string hint = std::string(
      "\x01"
      "F6\x02-FA \x01"
      "F7\x02-Úhrady "_kam);
  hint += InternalInvoicesOn() ? std::string(
                                     "\x01"
                                     "F2\x02-Ulož \x01"
                                     "F4\x02-Interní FA "_kam)
                               : std::string(
                                     "\x01"
                                     "F2\x02-Ulož \x01"
                                     "F10\x02-Text "_kam);
  // In the amount column grey + takes the remaining amount instead of copying from above, so the
  // hint names it differently.
  if (column == 1)
    hint += std::string(
        "\x01<+>\x02Zbývá \x01"
        "ESC\x02-Únik │ "_kam);
  else
    hint += std::string(
        "\x01<+>\x02Opis\x18 \x01"
        "ESC\x02-Únik │ "_kam);
  switch (column) {
    case 0: hint += std::string("Souvztažný účet"_kam); break;
    case 1: hint += "Hodnota"; break;
    case 2: hint += codelists::GetDimensionCaption(7); break;
    case 3: hint += codelists::GetDimensionCaption(5); break;
    case 4: hint += codelists::GetDimensionCaption(6); break;
    case 5: hint += codelists::GetDimensionCaption(3); break;
    case 6: hint += codelists::GetDimensionCaption(4); break;
    case 7: hint += std::string("Skladová položka"_kam); break;
    case 8: hint += "Jakost"; break;
    case 9: hint += std::string("Odbytová cesta"_kam); break;
    case 10: hint += "Kusy"; break;
    case 11: hint += std::string("Množství"_kam); break;
    case 12: hint += std::string("Variabilní symbol"_kam); break;
    case 13: hint += "Faktura"; break;
    default: break;
  }
  ui::ShowKeyHintsAlt(hint);
}

// The order matters: the record is completed before the states are computed from it, and the
// states are applied before navigation and drawing use them.
void LinePostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int line = s.current->number / kLineColumns + 1;
  const int column = s.current->number % kLineColumns;
  TAccountingDocumentLine& l = Lines()[size_t(line - 1)];
  // Asked before ApplyLineEdit, which may itself rewrite the field's value in the record.
  const bool changed = ui::CurrentFieldChanged(s);
  if (column == 6) ClearPerformanceFilter(l);
  ApplyLineEdit(l, column);
  TLineColumnStates states = LineColumnStates(l, InvoiceColumnsOff());
  if (column >= 2 && column <= 4) {
    const std::string_view code = column == 2 ? l.POZEMSTAJ.view() : column == 3 ? l.ZAKAZKA.view() : l.STROJ.view();
    // Column 2, 3 or 4 has just been left; whether its code is blank adjusts the line's states on
    // top of what LineColumnStates gave.
    ApplyDimensionEntry(states, column, Blank(code));
  }
  if (column == 1) ShowRemainingAmount();
  // The account column refreshes the line even when unchanged; elsewhere an unchanged field spares
  // the redraw.
  if (changed || column == 0) {
    ApplyStates(s, line, states);
    ui::ComputeNavigation(s);
    DrawLineFields(s, line, false);
  }
  // A new variable symbol finds its invoice without the dialog.
  if (column == 12 && changed && !Blank(l.RVARSYMBOL.view())) PayDocumentInvoiceFromLine(line, false);
}

}  // namespace

void WriteScreenText(int column, int row, std::string_view text, uint8_t attr) {
  const ui::TWindowArea keep = ui::CurrentWindow();
  // Makes column and row absolute screen cells. The caller's window is put back afterwards, since
  // the hooks call this in the middle of field editing and later drawing depends on that window.
  ui::FullScreenWindow();
  ui::WriteInWindow(column, row, common::ScreenCodePage(text), attr);
  ui::SetCurrentWindow(keep);
}

// Hiding swaps the conversion for BlankField and the prompt for blanks of equal length; showing
// restores both. Only a change of state touches them: a second hide would otherwise save
// BlankField as the original and the field could not be shown again. The hidden flag is set on
// each call.
void HideEntryField(ui::TEntryScreen& s, int number, bool hide) {
  ui::TEntryField* f = ui::FieldByNumber(s, number);
  if (f == nullptr) return;
  auto& shown = ShownFields();
  const auto key = std::make_pair(static_cast<const ui::TEntryScreen*>(&s), number);
  if (hide && !IsHidden(*f)) {
    shown[key] = TShownField{f->convert, f->prompt};
    f->convert = BlankField;
    f->prompt = std::string(f->prompt.size(), ' ');
  } else if (!hide && IsHidden(*f)) {
    const auto it = shown.find(key);
    if (it != shown.end()) {
      f->convert = it->second.convert;
      f->prompt = it->second.prompt;
      shown.erase(it);
    }
  }
  ui::SetFieldHidden(s, number, hide);
}

// To be called when a screen goes away: the map holds only its address, so the entries would
// otherwise stay behind after the screen itself is gone.
void ForgetHiddenFields(const ui::TEntryScreen& s) {
  auto& shown = ShownFields();
  for (auto it = shown.begin(); it != shown.end();) it = it->first.first == &s ? shown.erase(it) : std::next(it);
}

std::string LinePositionText(int line, int column) {
  char t[16];
  std::snprintf(t, sizeof t, "[%02d:%02d]", line, column);
  return t;
}

bool InternalInvoicesOn() { return shell::StartOptions().InternalInvoices; }

// Finds the command an entry key is bound to now, or 0 when the table has no complete match. A key
// whose low byte is 0 is looked up as two bytes, 0 and the high byte: 0x3C00 becomes 0, 0x3C. Any
// other key is looked up by its low byte alone.
uint8_t KeyCommand(uint16_t key) {
  uint8_t bytes[2];
  int n = 1;
  if ((key & 0xFF) == 0) {
    bytes[0] = 0;
    bytes[1] = uint8_t(key >> 8);
    n = 2;
  } else {
    bytes[0] = uint8_t(key & 0xFF);
  }
  uint8_t command = 0;
  size_t position = 0;
  return ui::MatchKeySequence(ui::EntryKeyTable(), bytes, n, command, position) == 2 ? command : 0;
}

// Lends the grey + key to command 46 and gives it back. The command it had before is read at the
// moment of switching on; a repeated call with the same state returns early, otherwise that
// reading would find 46 and the former command would be lost.
void SetGreyPlus(bool on) {
  static bool bound = false;
  static uint8_t own = 0;
  if (on == bound) return;
  if (on) own = KeyCommand(platform::kKeyGreyPlus);
  ui::BindEntryKey(on ? 46 : own, 1, platform::kKeyGreyPlus, 0);
  bound = on;
}

// The lines stand on the side opposite to the header's amount: a header with KC_MADATI gives the
// currency code and "-DAL", one with KC_DAL gives "-MD". KC_MADATI is tested first. With neither,
// the neutral word stands without a currency. Shorter texts are padded on the left to 13
// characters, so "Hodnota " gets 5 blanks.
std::string LinesAmountHeading(const TAccountingDocumentHeader& h) {
  std::string side = "Hodnota ";
  if (std::fabs(double(h.KC_MADATI)) > 0.01) side = "-DAL";
  else if (std::fabs(double(h.KC_DAL)) > 0.01) side = "-MD";
  std::string amount = side == "Hodnota " ? side : GetDocumentCurrencyCode(h) + side;
  if (amount.size() < 13) amount.insert(0, 13 - amount.size(), ' ');
  return amount;
}

// Six characters, a 13-character amount and one blank put the description's heading at column 21,
// where EditLineDescriptions places its field.
std::string LineDescriptionsHeading(const TAccountingDocumentHeader& h) {
  return "  SuAu" + LinesAmountHeading(h) + " " + std::string("Popis účetního případu "_kam);
}

// Start and width of a column's heading, the width reaching to the next column's start: column 6
// gives 43 and 48 - 43 = 5, the last one, 11, gives 71 and 80 - 71 = 9. Columns 12 and 13 lie over
// others and have no heading, so they return a zero width.
std::pair<int, int> LineColumnHeadingSpan(int column) {
  if (column < 0 || column >= 12) return {0, 0};
  const int next = column == 11 ? 80 : kColumnAt[column + 1];
  return {kColumnAt[column], next - kColumnAt[column]};
}

std::string LinesHeading(const TAccountingDocumentHeader& h) {
  const std::string amount = LinesAmountHeading(h);
  std::string row(79, ' ');
  // Writes over the blank row from a 1-based column and drops what would pass its end, so the row
  // stays 79 characters long. One byte is one screen cell here, which is why the texts stay in
  // Kamenický until WriteScreenText converts them.
  auto put = [&row](int column, std::string_view text) {
    for (size_t i = 0; i < text.size() && size_t(column - 1) + i < row.size(); ++i)
      row[size_t(column - 1) + i] = text[i];
  };
  put(1, "  SuAu");
  put(7, amount);
  // The dimension numbers of columns 2 to 6 in screen order; LinePreEdit uses the same order for
  // its hints, so both must change together.
  const int levels[5] = {7, 5, 6, 3, 4};
  for (int i = 0; i < 5; ++i) put(kColumnAt[2 + i], Cut(codelists::GetDimensionShortHeading(levels[i]), 5));
  put(kColumnAt[7], "Skl.položka"_kam);
  put(kColumnAt[8], "J");
  put(kColumnAt[9], "O");
  put(kColumnAt[10], "   Kusy ");
  put(kColumnAt[11], " Množství"_kam);
  return row;
}

// Binds the fields directly to the records of the lines array, so edits land there without a
// copying step. The order of the calls below gives the columns their numbers; moving one would
// shift the column numbers used in the hooks, ApplyLineEdit and CopyFromLine.
void BuildLinesScreen(ui::TEntryScreen& s) {
  TDocumentLines& lines = Lines();
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  // The window shows only part of the lines and scrolls over the rest: with 25 screen rows it
  // covers rows 17 to 23, seven lines at a time.
  ui::SetEntryWindow(s, 2, kLinesTop, 80, platform::ScreenRows() - 2, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  ui::SetDefaultNumericAlign(true);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  // The quantity in 9 columns with the installation's quantity decimals.
  const std::string quantityPicture = common::QuantityPictureWidth(9);
  const size_t dot = quantityPicture.find('.');
  // Counts the characters behind the point: "#####.###" has its point at 5, so 9 - 5 - 1 = 3
  // decimals. A picture without a point means whole numbers.
  const int quantityDecimals = dot == std::string::npos ? 0 : int(quantityPicture.size() - dot - 1);
  // The stock item by the installation's item mask when one is set.
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  const std::string itemPicture = mask.size() >= 6 ? mask : std::string(15, 'X');
  // Read once, while the screen is built: a list opened later adds no check to its column until
  // the screen is built again.
  const bool plots = codelists::IsPlotListOpen(), orders = codelists::IsOrderListOpen(),
             machines = codelists::IsMachineListOpen(), centres = codelists::IsCostCentreListOpen(),
             performances = codelists::IsPerformanceListOpen();
  for (int i = 1; i <= kMaxDocumentLines; ++i) {
    TAccountingDocumentLine& l = lines[size_t(i - 1)];
    AddText(s, "", i, 1, "999999", 1, 6, 218, codelists::ValidateAccountCode, l.SUAUS);
    ui::AddRealField(s, "", i, 7, kAmountPicture, i, 7, 221, -1E11, 1E11, 2, l.CASTKA);
    AddText(s, "", i, 21, "99999", 21, 5, 210, WhenOpen(plots, codelists::ValidatePlotCode), l.POZEMSTAJ);
    AddText(s, "", i, 27, "9999", 27, 4, 211, WhenOpen(orders, codelists::ValidateOrderCode), l.ZAKAZKA);
    AddText(s, "", i, 32, "9999", 32, 4, 212, WhenOpen(machines, codelists::ValidateMachineCode), l.STROJ);
    AddText(s, "", i, 37, "99999", 37, 5, 213, WhenOpen(centres, codelists::ValidateCostCentreCode), l.ZAVSTRED);
    AddText(s, "", i, 43, "9999", 43, 4, 214, WhenOpen(performances, codelists::ValidateLinkedPerformanceCode),
            l.VYKON);
    AddText(s, "", i, 48, itemPicture, 48, 11, 0, nullptr, l.SKLPOLOZKA);
    AddText(s, "", i, 59, "99", 59, 2, 216, nullptr, l.JAKOST);
    AddText(s, "", i, 62, "9", 62, 1, 217, nullptr, l.ODBYTCESTA);
    ui::AddRealField(s, "", i, 64, "######", i, 64, 219, 0, 0, 0, l.KUSY);
    ui::AddRealField(s, "", i, 71, quantityPicture, i, 71, 220, 0, 0, quantityDecimals, l.MNOZSTVI);
    // The two invoice fields reach from column 21 to 51, across the dimensions and the start of
    // the stock item. A line is readable only because ApplyStates hides what is not in use.
    AddText(s, "VS=>", i, 21, "9999999999", 25, 10, 0, nullptr, l.RVARSYMBOL);
    AddText(s, "FA=>", i, 38, "9999999999", 42, 10, 0, nullptr, l.RCISLOFA);
  }
  // The numeric alignment is a default outside this screen, so it is switched off again for
  // screens built later.
  ui::SetDefaultNumericAlign(false);
  s.preEdit = LinePreEdit;
  s.postEdit = LinePostEdit;
  // A full draw is followed by each line in hidden-first order, so that shown fields end up on top
  // of the blanks.
  s.afterDraw = [](ui::TEntryScreen& sc) {
    for (int i = 1; i <= kMaxDocumentLines; ++i) DrawLineFields(sc, i, true);
  };
}

// Brings all lines into the states their records ask for, with one navigation pass at the end.
// Nothing is drawn; callers redraw the screen themselves.
void SetLineFieldStates() {
  ui::TEntryScreen* s = Screen();
  if (s == nullptr || DocumentWorkArea().Lines == nullptr) return;
  const bool off = InvoiceColumnsOff();
  for (int i = 1; i <= kMaxDocumentLines; ++i) ApplyStates(*s, i, LineColumnStates(Lines()[size_t(i - 1)], off));
  ui::ComputeNavigation(*s);
}

// Writes into the separator row above the amount column. When nothing remains, 13 rule characters
// cover the old number and close the line again; an amount appears in the highlight colour.
void ShowRemainingAmount() {
  if (!IsDocumentWorkAreaAllocated() || DocumentWorkArea().Lines == nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  const double r = RemainingAmount(DocumentWorkArea().Header, Lines());
  const std::string text = common::IsZeroAmount(r) ? std::string(13, '\xC4')
                                                   : common::FormatRealByPicture(kAmountPicture, kAmountPicture, r);
  WriteScreenText(8, kSeparatorRow, text, common::IsZeroAmount(r) ? c[0] : c[8]);
}

void DrawLinesArea() {
  ui::TEntryScreen* s = Screen();
  if (s == nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  WriteScreenText(2, kHeadingRow, LinesHeading(DocumentWorkArea().Header), c[0]);
  ShowRemainingAmount();
  ui::DrawEntryScreen(*s);
}

// Works on the records alone, without the screen. The amount column takes the remainder on any
// line; the other columns need a line above and end at column 6.
void CopyFromLine(TDocumentLines& lines, const TAccountingDocumentHeader& h, int field) {
  const int line = field / kLineColumns + 1;
  const int column = field % kLineColumns;
  TAccountingDocumentLine& l = lines[size_t(line - 1)];
  if (column == 1) {
    const double r = RemainingAmount(h, lines);
    // The line takes what is left, so that the lines balance the header.
    if (!common::IsZeroAmount(r)) l.CASTKA = double(l.CASTKA) + r;
    return;
  }
  if (line < 2 || column > 6) return;
  const TAccountingDocumentLine& above = lines[size_t(line - 2)];
  auto copy = [](auto& to, const auto& from) {
    // A blank or zero code above leaves the line's own code as it is.
    if (!Blank(from.view())) to = from;
  };
  switch (column) {
    case 0: copy(l.SUAUS, above.SUAUS); break;
    case 2: copy(l.POZEMSTAJ, above.POZEMSTAJ); break;
    case 3: copy(l.ZAKAZKA, above.ZAKAZKA); break;
    case 4: copy(l.STROJ, above.STROJ); break;
    case 5: copy(l.ZAVSTRED, above.ZAVSTRED); break;
    case 6: copy(l.VYKON, above.VYKON); break;
    default: break;
  }
}

// The value goes straight into the record, past the field editor, so this repeats the steps of
// LinePostEdit: linked values, states, navigation, redraw. The remaining amount is refreshed
// whichever column was filled.
void CopyFromLineAbove(int field) {
  if (!IsDocumentWorkAreaAllocated() || DocumentWorkArea().Lines == nullptr) return;
  CopyFromLine(Lines(), DocumentWorkArea().Header, field);
  ui::TEntryScreen* s = Screen();
  if (s == nullptr) return;
  const int line = field / kLineColumns + 1;
  TAccountingDocumentLine& l = Lines()[size_t(line - 1)];
  ApplyLineEdit(l, field % kLineColumns);
  ApplyStates(*s, line, LineColumnStates(l, InvoiceColumnsOff()));
  ui::ComputeNavigation(*s);
  DrawLineFields(*s, line, false);
  ShowRemainingAmount();
}

// Completes a record after one of its columns was edited, and may change other columns of the same
// line. It touches no screen, so CopyFromLineAbove can use it too.
void ApplyLineEdit(TAccountingDocumentLine& l, int column) {
  const auto& ins = shell::InstallationRecord();
  const bool checks = !ins.ZakazKontrolyUctovani;
  // A linked cost centre replaces the line's own, while a linked performance fills only a blank
  // one unless overFilled is set. If the list gives performance 5 and the line has 7, a plot or a
  // machine leaves 7 and an order makes it 5. A blank linked value erases nothing, and each half
  // needs its installation switch.
  auto link = [&l, &ins](std::string_view centre, std::string_view performance, bool overFilled) {
    if (!Blank(centre) && ins.PovinyStred) l.ZAVSTRED = common::TrimText(centre);
    if (!Blank(performance) && ins.PovinyVykon && (overFilled || Blank(l.VYKON.view())))
      l.VYKON = common::TrimText(performance);
  };
  codelists::TLinkedDimensions linked;
  switch (column) {
    case 0:
      if (!Blank(l.SUAUS.view())) l.SUAUS = codelists::NormalizeAccount(l.SUAUS.view());
      break;
    case 2:
      if (checks && ins.PovinyPozem &&
          codelists::FindLinkedDimensions(codelists::TLinkedDimension::Plot, l.POZEMSTAJ.view(), linked))
        link(linked.centre, linked.performance, false);
      break;
    case 3:
      if (ins.PovinyZakaz &&
          codelists::FindLinkedDimensions(codelists::TLinkedDimension::Order, l.ZAKAZKA.view(), linked))
        link(linked.centre, linked.performance, true);
      break;
    case 4:
      if (ins.PovinyStroj &&
          codelists::FindLinkedDimensions(codelists::TLinkedDimension::Machine, l.STROJ.view(), linked))
        link(linked.centre, linked.performance, false);
      break;
    case 7: l.SKLPOLOZKA = NormalizeStockItemNumber(l.SKLPOLOZKA.view()); break;
    default: break;
  }
  // Runs after an edit of any column: an empty stock item is stored as "0" and 14 blanks, 15
  // characters in all, and an empty account as "0". Blank() counts the zero account as blank, so
  // column 0 does not normalise it.
  if (common::TrimText(l.SKLPOLOZKA.view()).empty()) l.SKLPOLOZKA = "0" + std::string(14, ' ');
  if (common::TrimText(l.SUAUS.view()).empty()) l.SUAUS = "0";
}

// Flips the switch in the shared installation record, so InvoiceColumnsOff gives the new answer to
// every later state computation, not just for this document.
void ToggleInvoiceColumns() {
  auto& ins = shell::InstallationRecord();
  ins.UdRadkyBezVS = ins.UdRadkyBezVS ? 0 : 1;
  SetLineFieldStates();
  if (ui::TEntryScreen* s = Screen()) ui::DrawEntryScreen(*s);
}

// A second entry screen over the same records with three fields per line: account, amount and
// description. Edits take effect at once, so the main grid must be recomputed and redrawn on the
// way out.
void EditLineDescriptions() {
  if (!IsDocumentWorkAreaAllocated() || DocumentWorkArea().Lines == nullptr) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  ui::TWindow* window = ui::MakeWindow(1, 14, 80, platform::ScreenRows() - 1, true, true, true, c[0], c[0], c[2], "");
  if (window == nullptr || !ui::DisplayWindow(window)) {
    ui::DisposeWindow(window);
    return;
  }
  WriteScreenText(2, 15, LineDescriptionsHeading(w.Header), c[0]);
  WriteScreenText(2, 16, std::string(78, '\xC4'), c[0]);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  ui::SetEntryWindow(s, 2, 17, 79, platform::ScreenRows() - 2, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  for (int i = 1; i <= kMaxDocumentLines; ++i) {
    TAccountingDocumentLine& l = (*w.Lines)[size_t(i - 1)];
    AddText(s, "", i, 1, "999999", 1, 6, 0, codelists::ValidateAccountCode, l.SUAUS);
    ui::AddRealField(s, "", i, 7, "##########.##", i, 7, 0, -1E11, 1E11, 2, l.CASTKA);
    AddText(s, "", i, 21, std::string(35, 'X'), 21, 35, 0, nullptr, l.TEXTRADKU);
  }
  // Screen row 16 is this window's rule as well and its amounts stand in the same columns, so the
  // remaining amount fits here unchanged.
  s.postEdit = [](ui::TEntryScreen&) { ShowRemainingAmount(); };
  s.preEdit = [](ui::TEntryScreen&) {
    ui::ShowKeyHintsAlt(
        "\x01"
        "F2\x02-Ulož \x01"
        "ESC\x02-Zpět do pořízení"_kam);
  };
  ui::TEntryScreen* lines = Screen();
  // Zero-based here, unlike elsewhere. From grid field 31 the line is 31 / 14 = 2, and with
  // description column 2 the view opens on field 2 * 3 + 2 = 8.
  const int line = lines != nullptr && lines->current != nullptr ? lines->current->number / kLineColumns : 0;
  const int column = std::min<int>(w.DescriptionColumn, 2);
  // Another command goes on where the view stood.
  for (int start = line * 3 + column;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    if (cmd == 38 || cmd == 64 || cmd == 66 || cmd == 63 || cmd == 29 || cmd == 30) break;
    if (s.current != nullptr) start = s.current->number;
  }
  if (s.current != nullptr) {
    w.DescriptionColumn = uint8_t(s.current->number % 3);
    if (lines != nullptr)
      lines->current = ui::FieldByNumber(*lines, (s.current->number / 3) * kLineColumns +
                                                     (lines->current ? lines->current->number % kLineColumns : 0));
  }
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(window);
  // Accounts and amounts may have changed without LinePostEdit, so the states of all lines are
  // computed afresh before drawing.
  SetLineFieldStates();
  DrawLinesArea();
}

// Shows the lines with their workplace and action numbers. Account and amount are edited in the
// records themselves, the two numbers through copies.
void EditInternalInvoices() {
  if (!IsDocumentWorkAreaAllocated() || DocumentWorkArea().Lines == nullptr) return;
  TDocumentWorkArea& w = DocumentWorkArea();
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  ui::TWindow* window = ui::MakeWindow(4, 4, 79, 25 - 1, true, true, true, c[0], c[0], c[2], " Interní faktury "_kam);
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
  // The integer fields edit 32-bit variables that must live as long as the screen. They are filled
  // from the records on each entry, so nothing carries over from the previous call.
  static std::array<int32_t, kMaxDocumentLines> workplace{}, action{};
  for (int i = 1; i <= kMaxDocumentLines; ++i) {
    TAccountingDocumentLine& l = (*w.Lines)[size_t(i - 1)];
    workplace[size_t(i - 1)] = l.PRACOVISTE;
    action[size_t(i - 1)] = l.AKCE;
    AddText(s, "Účet"_kam, i, 1, "999999", 6, 6, 218, codelists::ValidateAccountCode, l.SUAUS);
    ui::AddRealField(s, common::CurrencyPrefix() + " Dal", i, 14, "########.##", i, 22, 221, 0, 0, 2, l.CASTKA);
    ui::AddLongIntField(s, "Pracoviště"_kam, i, 35, "#########", i, 46, 0, 0, 0, workplace[size_t(i - 1)]);
    ui::AddLongIntField(s, "Akce", i, 57, "#########", i, 62, 0, 0, 0, action[size_t(i - 1)]);
  }
  for (int start = 0;;) {
    const uint8_t cmd = ui::EditEntryScreen(s, start, false);
    if (cmd == 64 || cmd == 66 || cmd == 63) break;
    if (s.current != nullptr) start = s.current->number;
  }
  // Reached by every command that ends the loop, so the numbers go back into all lines whichever
  // key closed the window.
  for (int i = 1; i <= kMaxDocumentLines; ++i) {
    TAccountingDocumentLine& l = (*w.Lines)[size_t(i - 1)];
    l.PRACOVISTE = workplace[size_t(i - 1)];
    l.AKCE = action[size_t(i - 1)];
  }
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(window);
  DrawLinesArea();
}

}  // namespace orb::ledger
