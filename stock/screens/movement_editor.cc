/*
 * Runs the full-screen work on one stock movement document: a header pane on top, the list of its
 * lines in the middle and a pane for one line below. StockMovementEditor loops on Work.State,
 * where 1 edits the header, 2 edits a line and 3 browses the list, until Work.Leave is set or a
 * pane is abandoned. The panes' fields write straight into the shared MovementDocument() and into
 * the texts of gEditor, and the pre-edit and post-edit hooks check and complete these values. The
 * movement kind has to be read before ApplyKindFieldAccess, which decides from it what may be
 * typed. Saved lines are read back from the files for each drawing of the list, so the list holds
 * no copy of its own.
 */
#include "stock/screens/movement_editor.h"

#include "stock/screens/movement_field_hints.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/warehouses_screens.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "ledger/screens/document_fields.h"
#include "ledger/screens/document_lines_screen.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "partners/screens/supplier_register.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "stock/screens/stock_item_card.h"
#include "stock/screens/stock_item_list.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/screens/performance_check.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/table_passes.h"
#include "ui/tools/number_series.h"

namespace orb::stock {

// Looks up the card that belongs to the line and returns whether it was found. LinePostEdit takes
// false as a refusal and keeps the cursor in the item field, so a replacement of this hook has to
// fill the item whenever it returns true.
THook<bool(TStockMovementLine&, TStockItem&)> StockItemPickHook{
    [](TStockMovementLine& line, TStockItem& item) {
      int32_t n = 0;
      if (StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, item, line, n)) return true;
      // The failed search leaves its status in the record engine; it is reset before the warning
      // so that later file work does not meet it.
      recfile::ResetEngineStatus();
      WarningHook(BoxedLineHook("Skladová položka"_kam) + std::string("Položka [\x02"_kam) +
                  common::TrimText(line.SKLPOL.view()) + std::string("\x02] ve skladu [\x02"_kam) +
                  common::TrimText(line.SKLAD.view()) + std::string("\x02] není v číselníku."_kam));
      WriteProgramLogLine(
          std::string("StockItemPickHook - neprovedeno: seznam skladových položek pro výběr "
                      "zatím není k dispozici"_kam));
      return false;
    },
    TStandIn{"StockItemPickHook", "stock"}};

namespace {

// Commands that end a pane or reach its post-edit hook. The last two mean that the cursor moved
// off either end of a pane; BindPaging gives the same codes to PgDn and PgUp, so the main loop
// needs no cases of its own for these keys.
constexpr uint8_t kCmdF2 = 38, kCmdF4 = 40, kCmdF5 = 41, kCmdF6 = 42, kCmdF9 = 45, kCmdF10 = 37, kCmdEsc = 64,
                  kCmdAbandon = 66, kCmdPastLast = 29, kCmdBeforeFirst = 30;
// The rows of the list between the panes (heading on the first).
constexpr int kListTop = 8;

// State of one run of the editor. Fields of the panes are bound to kindName, itemName and blocked,
// so the object must stay in place and outlive both screens.
struct TEditor {
  ui::TEntryScreen header;
  ui::TEntryScreen line;
  ui::TWindow* window = nullptr;
  std::string kindName;  // field 3 of the header
  std::string itemName;  // the item's name under the line's item
  bool blocked = false;  // BLOKACEVN of the line
  // The fields at which the panes are entered next. The main loop stores the field last left here,
  // so a return to a pane continues where the user stopped.
  int headerField = 2, lineField = 0;
  // Both count from 1, like the document's lines; DrawLinesList keeps them in range and scrolls.
  int listFirst = 1, listCursor = 1;
  // The commands PgDn and PgUp had before the editor took them over. They are read at the start
  // and bound again at the end.
  uint8_t pageDownCommand = 34, pageUpCommand = 33;
  int rows = 25;
  // The line field a refused value keeps the cursor in (-1: none): the
  // entry loop moves on after Enter, the line's pre-edit brings it back.
  int stayField = -1;
};
std::unique_ptr<TEditor> gEditor;
// Dereferences gEditor without a test, so it may be called only while the editor's work exists.
TEditor& E() { return *gEditor; }
TMovementDocument& D() { return MovementDocument(); }

// The line window is six rows high in either case: rows 18 to 23 on a 25-row screen, rows 42 to 47
// on a 50-row one. Extra rows go to the list above it.
int LineWindowTop() { return E().rows < 26 ? 18 : E().rows - 8; }
int LineWindowBottom() { return E().rows < 26 ? 23 : E().rows - 3; }

uint8_t Colour(int n) { return ui::ColorSets().DocFormColors[size_t(n)]; }

void Write(int column, int row, std::string_view text, uint8_t attr) {
  ledger::WriteScreenText(column, row, text, attr);
}

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks. One
// byte has to be one screen column, which holds for the converted single-byte texts used here.
std::string Padded(std::string_view s, size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}
std::string Money(std::string_view picture, double v) { return common::FormatNumberPicture(picture, v); }

void AddPackedDate(ui::TEntryScreen& s, std::string_view prompt, int pr, int pc, std::string_view picture, int fr,
                   int fc, int32_t* v) {
  // The date field is created on a local number and then redirected to the caller's packed date
  // with its own conversion. Both assignments have to follow the creation at once: s.last is the
  // field just added, and the local number is gone when the function returns.
  int32_t placeholder = 0;
  ui::AddDateField(s, prompt, pr, pc, picture, fr, fc, 0, 0, 0, placeholder);
  s.last->convert = ConvertPackedDate;
  s.last->variable = v;
}
template <size_t N>
void AddText(ui::TEntryScreen& s, std::string_view prompt, int pr, int pc, std::string_view picture, int fr, int fc,
             int width, ui::TFieldValidateProc validate, TStr<N>& v) {
  ledger::AddStoredText(s, prompt, pr, pc, picture, fr, fc, width, 0, std::move(validate), v);
}
std::string Digits(int n) { return std::string(size_t(n), '9'); }

// Goes by the count in the header, not by a search in the lines file. Field access, the steps
// between the states and saving depend on it.
bool HasLines() { return D().Header.POCETPOLOZ > 0; }
// A non-zero closing date makes the document read-only: the panes are entered with this flag, and
// the saving, deleting and side cost commands just beep.
bool Closed() { return D().Header.DATUZA > 0; }
bool Allowed(codelists::TMovementKindFlag f) { return codelists::MovementKindFlag(D().Kind, f) != 0; }
// The kind counts as read once its name is not blank. Until then the kind's flags mean nothing and
// are not applied.
bool KindKnown() { return !common::TrimText(D().Kind.NazDrPoh.view()).empty(); }

// ---- Drawing --------------------------------------------------------------------------

void DrawFrames() {
  const uint8_t frame = Colour(0), title = Colour(2);
  ui::DrawFrame(1, 2, 80, 7, ui::kSingleFrame, frame, title, " Hlavička dokladu pohybu "_kam);
  ui::DrawFrame(1, kListTop, 80, LineWindowTop() - 1, ui::kSingleFrame, frame, title, " Řádky dokladu "_kam);
  std::string t;
  switch (D().Work.LineTitle) {
    case 1: t = std::string(" Nový  řádek : "_kam); break;
    case 2: t = std::string(" Oprava řádku  "_kam); break;
    case 3: t = std::string("  Opis řádku : "_kam); break;
    default: t = std::string(" Řádek dokladu "_kam); break;
  }
  // A new line has no number yet, so the title shows the one after the last: with 4 lines saved it
  // reads 5. In the other cases it is the number TakeListLine took from the line.
  const uint8_t number = D().Work.LineTitle == 1 ? uint8_t(D().Header.POCETPOLOZ + 1) : D().Work.CurrentLineNumber;
  char n[4];
  // The remainder keeps the number to two digits, which with the end mark fit the four-byte
  // buffer.
  std::snprintf(n, sizeof n, "%2u", unsigned(number % 100));
  ui::DrawFrame(1, LineWindowTop(), 80, LineWindowBottom(), ui::kSingleFrame, frame, title, t + "[" + n + "] ");
}

// The totals in the lines' frame.
void DrawTotals() {
  const TStockDocumentWork& w = D().Work;
  const uint8_t title = Colour(2);
  const int row = LineWindowTop() - 1;
  // The totals lie on the bottom border of the list's frame. The border is drawn afresh first, so
  // that a shorter text leaves no rest of a longer one.
  Write(2, row, std::string(78, '\xC4'), Colour(0));
  // The total is the lines' value with the side costs added: 1000 and 50 show as 1050.
  std::string text = "[" + std::string("Řádky : "_kam) + std::to_string(D().Header.POCETPOLOZ) + "]" +
                     "[Celkem : " + common::TrimText(Money("####.###.###,##", w.ValueSum + w.SideCostSum)) + "]" +
                     std::string("[Množství : "_kam) + common::TrimText(common::FormatQuantity(w.QuantitySum)) + "]";
  // Shown only while something remains; a document that comes out even has no such entry.
  if (!common::IsZeroAmount(w.Remaining))
    text += std::string("[Zbývá : "_kam) + common::TrimText(Money("####.###.###,##", w.Remaining)) + "]";
  Write(3, row, text, title);
}

// The widths of the item number and of the name in the lines list: the
// name gives way to a long item number, so that a row fits the window.
size_t ItemColumnWidth() { return size_t(std::max(7, int(StockItemNumberLength()))); }
// The other columns and gaps of a row take 57 of its 78 characters. An item number 7 wide leaves
// 14 for the name, and one 17 wide leaves the minimum of 4.
size_t NameColumnWidth() { return size_t(std::clamp(78 - 57 - int(ItemColumnWidth()), 4, 16)); }

// The parts have the widths of the columns in LineRow, so a change of one must be made in the
// other as well.
std::string LinesHeading() {
  return std::string("  Ř SKLAD "_kam) + Padded(StockItemHeader(), ItemColumnWidth()) + " " +
         Padded(std::string("NÁZEV"_kam), NameColumnWidth()) +
         std::string("   MNOŽSTVÍ    CENA/MJ     CELKEM  VEDL.NÁKL X"_kam);
}

// Reads the card for the name to show. A missing card gives a visible text instead of an error, so
// a line whose card is gone can still be listed.
std::string ItemName(const TStockMovementLine& l) {
  TStockItem item{};
  int32_t n = 0;
  if (StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, item, l, n))
    return common::TrimText(item.NAZEVPOL.view());
  recfile::ResetEngineStatus();
  return std::string("! Chybí karta !"_kam);
}

// Formats one row of the list. The line's number is taken from the seventh and eighth characters
// of CISVETY, so 00012307 shows 07; a shorter value shows blanks. The exclamation mark at the end
// marks a line with ZPRACOVANO not set.
std::string LineRow(const TStockMovementLine& l) {
  const std::string number = l.CISVETY.str().size() >= 8 ? l.CISVETY.str().substr(6, 2) : "  ";
  const std::string item = StockItemNumberText(l.SKLPOL.view());
  return " " + number + " " + Padded(l.SKLAD.view(), 5) + " " + Padded(item, ItemColumnWidth()) + " " +
         Padded(ItemName(l), NameColumnWidth()) + Money("###########", double(l.MNOZS)) +
         Money("########,##", double(l.CENA)) + Money("########,##", double(l.HODNOTA)) +
         Money("########,##", double(l.VEDLNAKL)) + " " + (l.ZPRACOVANO ? " " : "!");
}

// The document's lines in key order.
std::vector<TStockMovementLine> DocumentLines() {
  std::vector<TStockMovementLine> lines;
  // A document without lines is answered without touching the file.
  if (!HasLines()) return lines;
  TMovementDocument& d = D();
  // The header's line count is kept over the pass and put back after it, so that drawing the list
  // cannot change the document.
  const uint8_t count = d.Header.POCETPOLOZ;
  ForEachDocumentLine(
      d, nullptr, [&lines](TStockMovementLine& l) { lines.push_back(l); }, nullptr, false);
  d.Header.POCETPOLOZ = count;
  return lines;
}

void DrawLinesList(bool withCursor) {
  TEditor& e = E();
  const int first = kListTop + 2, last = LineWindowTop() - 2;
  const int visible = last - first + 1;
  Write(2, kListTop + 1, Padded(LinesHeading(), 78), Colour(2));
  const std::vector<TStockMovementLine> lines = DocumentLines();
  const int count = int(lines.size());
  // An empty document keeps the cursor at 1, and after a deletion of the last line the cursor
  // falls back to the new last one.
  e.listCursor = std::clamp(e.listCursor, 1, std::max(1, count));
  if (e.listCursor < e.listFirst) e.listFirst = e.listCursor;
  if (e.listCursor >= e.listFirst + visible) e.listFirst = e.listCursor - visible + 1;
  for (int r = 0; r < visible; ++r) {
    const int n = e.listFirst + r;
    const bool current = withCursor && n == e.listCursor;
    // Rows past the last line are written as blanks, which wipes what stood there before.
    const std::string text = n <= count ? LineRow(lines[size_t(n - 1)]) : std::string();
    Write(2, first + r, Padded(text, 78), current ? Colour(1) : Colour(0));
  }
  DrawTotals();
}

// Redraws the fields one by one from the bound variables, needed after a hook has changed values
// other than the field being left. The current number is replaced for the time of the redraw and
// then put back, so the entry goes on in the same field.
void RedrawScreen(ui::TEntryScreen& s) {
  const uint16_t keep = s.currentNumber;
  s.currentNumber = ui::kRedrawFieldNumber;
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next) ui::RedrawField(s, f->number);
  s.currentNumber = keep;
}

// Fills the bound text and marks its field as changed, but draws nothing; the caller has to redraw
// the header pane afterwards.
void ShowKindName() {
  E().kindName = Padded(D().Kind.NazDrPoh.view(), 21);
  ui::TEntryField* f = ui::FieldByNumber(E().header, 3);
  if (f != nullptr) f->flags |= ui::effChanged;
}

// Loads the name and also the block flag from the line. It therefore has to run after BLOKACEVN is
// set in the line, or the older flag would come back to the pane.
void ShowItemName() {
  TEditor& e = E();
  e.itemName = common::IsBlankOrZero(D().Line.SKLPOL.view()) ? std::string() : ItemName(D().Line);
  e.itemName = Padded(e.itemName, 31);
  e.blocked = D().Line.BLOKACEVN != 0;
}

// ---- Field access ------------------------------------------------------------------------

void ApplyKindFieldAccess() {
  TEditor& e = E();
  TMovementDocument& d = D();
  // With no kind read, the protections set when the panes were built stay as they are.
  if (!KindKnown()) return;
  // The type is copied into the header because LinePostEdit decides by it how a line is valued.
  d.Header.TYPPOHYBU = d.Kind.TypPohybu;
  using namespace codelists;
  // Pairs of field number and permission. The numbers are the order in which BuildHeaderPane adds
  // the fields, from 0, so a field added in the middle shifts the pairs after it.
  const std::pair<int, TMovementKindFlag> header[] = {
      {0, mkHObdobi},   {1, mkHDatUza},   {2, mkHCisDrPoh}, {3, mkHNazDrPoh}, {4, mkHDoklad},
      {5, mkHDatPohyb}, {6, mkHFaktura},  {7, mkHPartner},  {8, mkHDodavka},  {9, mkHEvDokla},
      {10, mkHPrevod},  {11, mkHSumCena}, {12, mkHSumVedlN}};
  for (const auto& [n, f] : header) {
    bool open = Allowed(f);
    // Once there are lines, the kind and the document number stay closed even if the kind allows
    // them. HeaderPreEdit and the main loop repeat the rule for the kind, so they have to change
    // together.
    if ((n == 2 || n == 4) && HasLines()) open = false;
    ui::SetFieldProtection(e.header, n, !open);
  }
  ui::SetFieldProtection(e.header, 13, true);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The same for the line pane, in the field order of BuildMovementLinePane. Fields 10 to 15 need
  // two consents: the kind must allow them and the installation must use them. If only one holds,
  // the field stays closed.
  const std::tuple<int, TMovementKindFlag, bool> line[] = {{0, mkRSklad, true},
                                                           {1, mkRSklPol, true},
                                                           {2, mkRNazevPol, true},
                                                           {3, mkRNSklad, true},
                                                           {4, mkRNSklPol, true},
                                                           {5, mkRMnozS, true},
                                                           {6, mkRCena, true},
                                                           {7, mkRHodnota, true},
                                                           {8, mkRVedlNakl, true},
                                                           {9, mkRBlokace, true},
                                                           {10, mkRPozem, bool(ins.PovinyPozem)},
                                                           {11, mkRZakazka, bool(ins.PovinyZakaz)},
                                                           {12, mkRStroj, bool(ins.PovinyStroj)},
                                                           {13, mkROj2, bool(ins.PovinyOJ2)},
                                                           {14, mkRZavStred, bool(ins.PovinyStred)},
                                                           {15, mkRVykon, bool(ins.PovinyVykon)}};
  for (const auto& [n, f, used] : line) ui::SetFieldProtection(e.line, n, !(Allowed(f) && used));
  // A negative quantity opens the price and the value.
  if (double(d.Line.MNOZS) < 0) {
    // This has to follow the loop above, which would otherwise close both fields again by the
    // kind's flags.
    ui::SetFieldProtection(e.line, 6, false);
    ui::SetFieldProtection(e.line, 7, false);
  }
  // The way of the cursor depends on which fields are open, so it is worked out again after the
  // protections are set.
  ui::ComputeNavigation(e.header);
  ui::ComputeNavigation(e.line);
}

// ---- Hooks of the panes --------------------------------------------------------------------

void HeaderPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // Decided again on entering a field, since lines may have been added or the kind changed in the
  // meantime. While the kind is unknown both fields stay open, so that it can be typed at all.
  ui::SetFieldProtection(s, 2, HasLines() || (KindKnown() && !Allowed(codelists::mkHCisDrPoh)));
  ui::SetFieldProtection(s, 4, HasLines() || (KindKnown() && !Allowed(codelists::mkHDoklad)));
  // The key bar above the message line, which holds the field's hint.
  ui::ShowKeyHints(EditorHeaderKeyBar(HasLines() && !D().Work.BackToLine));
  MessageLineHook(HeaderFieldHint(s.current->number));
}

// Completes the header after a field is left. Zeroing the last command cancels the leaving, which
// is how a refused document number holds the user in the pane.
void HeaderPostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const uint8_t command = ui::LastEntryCommand();
  // Leaving the pane by these commands must work even with a half-typed value, so nothing is
  // checked or rewritten.
  if (command == kCmdEsc || command == kCmdAbandon) return;
  TMovementDocument& d = D();
  const int n = s.current->number;
  NormalizeMovementHeader(d.Header);
  // Remembered for Leaving, which asks for confirmation only when something was changed.
  if (ui::CurrentFieldChanged(s)) d.Work.Changed = true;
  if (n == 2) {
    // The order matters: the kind is read first, then its name is shown and its flags applied, and
    // then the line pane is drawn with its new access.
    ReadDocumentKind(d);
    ShowKindName();
    ApplyKindFieldAccess();
    RedrawScreen(E().line);
  } else if (n == 4) {
    std::string text = d.Header.DOKLAD.str();
    // The number is checked against the headers file. The check works on a separate text, and what
    // it leaves there is put back into the header aligned to six places.
    if (!ui::CheckNewRecordNumber(MovementHeaders().File, reinterpret_cast<const uint8_t*>(&d.Header), nullptr, 1,
                                  text))
      ui::LastEntryCommand() = 0;
    d.Header.DOKLAD = common::RightAlignNumber(text, 6);
  } else if (n == 11 && HasLines()) {
    // The sum typed in the header enters the recount, so the totals are worked out and shown again
    // at once.
    RecountDocumentTotals(d);
    DrawTotals();
  }
  RedrawScreen(s);
}

// The line's item by the EAN-13 typed in the bar-code mode (key 7 of the
// items, in the line's store), else the item list of that store to pick
// from.
bool FindItemOfLineByEan(const TStockMovementLine& l, TStockItem& item) {
  // Searches with the store and the normalised code, which together make up key 7; the same code
  // in another store is not accepted.
  item = TStockItem{};
  item.SKLAD = l.SKLAD;
  item.EAN13 = NormalizeEan13(l.EAN13.view());
  if (StockItems().File != nullptr && recfile::ReadRecordByKey(StockItems().File, reinterpret_cast<uint8_t*>(&item), 7))
    return true;
  recfile::ResetEngineStatus();
  // The item is built again after the failed read, this time with the code as it was typed, to
  // give the list its starting point.
  item = TStockItem{};
  item.SKLAD = l.SKLAD;
  item.EAN13 = l.EAN13;
  return PickStockItem(item, true);
}

// A value the line's checks refused after the field was left: the command
// is cancelled and the cursor stays in the field.
void StayInLineField(const ui::TEntryScreen& s) {
  ui::LastEntryCommand() = 0;
  if (s.current != nullptr) E().stayField = s.current->number;
}

void LinePreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  // The request is taken and cleared in one step, so it moves the cursor back once and the next
  // entry runs normally.
  const int stay = std::exchange(E().stayField, -1);
  if (stay >= 0 && stay != s.current->number) {
    if (ui::TEntryField* f = ui::FieldByNumber(s, stay); f != nullptr) {
      s.current = f;  // the loop enters this field anew
      return;
    }
  }
  // The item is searched for in this store, so the store gets its five-place form before the item
  // field is entered.
  if (s.current->number == 1) D().Line.SKLAD = common::RightAlignNumberOrZero(D().Line.SKLAD.view(), 5);
  ui::ShowKeyHints(EditorLineKeyBar(HasLines()));
  MessageLineHook(LineFieldHint(s.current->number, E().blocked));
}

// The rounding works in place; this form lets it stand inside an expression. A price of 3 and a
// quantity of 0.333 give 0.999, which becomes 1.00.
double RoundedValue(double v) {
  common::RoundToHundredths(v);
  return v;
}

// After the target store or item of a transfer: while the global setting
// asks for it, the target item must have its card in the target store; a
// missing card is offered as a new one, and the cursor stays in the field
// either way.
bool TransferTargetHasCard(const TStockMovementLine& l) {
  if (!shell::GlobalSwitch("Zasoby_SkladoveKarty", "KontrolaPrevoduNaSklKarty")) return true;
  const std::string store = common::TrimText(l.NSKLAD.view()), target = common::TrimText(l.NSKLPOL.view());
  // With the store or the item still empty the target is not complete, and there is nothing to
  // look up yet.
  if (common::IsBlankOrZero(store) || common::IsBlankOrZero(target)) return true;
  // The card by key 2 (store, item), quietly: a missing one is what the
  // question asks about.
  TStockItem item{};
  item.SKLAD = l.NSKLAD;
  // The key needs the number in its stored form, so the typed one is normalised for the search
  // while the line keeps its own text.
  item.SKLPOL = NormalizeStockItemNumber(l.NSKLPOL.view());
  if (StockItems().File != nullptr && recfile::ReadRecordByKey(StockItems().File, reinterpret_cast<uint8_t*>(&item), 2))
    return true;
  recfile::ResetEngineStatus();
  const std::string question = std::string("Karta položky pro převod není v číselníku"_kam) + "~Sklad   [\x02" +
                               l.NSKLAD.str() + "\x02]~" + std::string("Položka [\x02"_kam) + l.NSKLPOL.str() +
                               "\x02]~" +
                               std::string(
                                   "~\x03"
                                   "Chcete vytvořit novou skladovou kartu?"_kam);
  if (QuestionHook(question) && StockItems().File != nullptr) {
    // The item buffer is the card's: it is given back as it was.
    const TStockItemFileState kept = StockItems();
    TStockItem card{};
    card.SKLAD = l.NSKLAD;
    card.SKLPOL = l.NSKLPOL;
    if (D().Kind.ExportPrev) card.STANICE = 99;
    EditStockItemCard(scmNew, card);
    StockItems().Current = kept.Current;
    StockItems().Second = kept.Second;
  }
  // False also after a new card was made: the next time the field is left, the card is read from
  // the file, and the line goes on only if it is really there.
  return false;
}

// Checks and completes the line after a field is left. The entered field decides which values are
// worked out from the others, then the transfer targets are filled, and at the end the line is
// normalised and the pane redrawn. A refusal inside the switch only leaves the switch, so the
// closing steps still run.
void LinePostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const uint8_t command = ui::LastEntryCommand();
  if (command == kCmdEsc || command == kCmdAbandon) return;
  // F10 on the item switches how the item is entered: the field is entered
  // again, not looked up now.
  if (command == kCmdF10 && s.current->number == 1) return;
  TMovementDocument& d = D();
  TStockMovementLine& l = d.Line;
  const int n = s.current->number;
  const bool changed = ui::CurrentFieldChanged(s);
  // The block field edits the flag in the editor's state, so it is carried into the line before
  // ShowItemName loads it back from there.
  l.BLOKACEVN = E().blocked ? 1 : 0;
  NormalizeMovementLine(l);
  const uint8_t type = d.Header.TYPPOHYBU;
  switch (n) {
    case 1: {
      TStockItem item{};
      const bool byEan = ItemEntryByEan();
      const std::string entered = common::TrimText(l.EAN13.view());
      // The typed bar code searches by EAN-13, the number goes through the hook. Without an item
      // nothing is copied, and the cursor stays here.
      if (!(byEan ? FindItemOfLineByEan(l, item) : StockItemPickHook(l, item))) {
        StayInLineField(s);
        break;
      }
      // The store comes from the found item too, because an item picked from the list decides
      // both.
      l.SKLPOL = item.SKLPOL;
      l.SKLAD = item.SKLAD;
      l.BLOKACEVN = item.BLOKACEVN;
      if (!byEan) {
        l.EAN13 = item.EAN13;
      } else if (changed && command == ui::ecEnter) {
        // An in-store code with a quantity: the quantity from the code (the
        // cursor goes on to the quantity).
        const int kind = InStoreBarcodeClass(entered);
        // Only codes of classes 2 and 3 with at least 12 characters carry a quantity here. The
        // text was taken before the search, so it is the code as typed.
        if ((kind == 2 || kind == 3) && entered.size() >= 12) l.MNOZS = InStoreBarcodeQuantity(entered);
      }
      if (type == 1) {
        // The card's price is used when the line has none, when the kind does not let the user
        // type one, or when the item was changed. A price typed earlier thus survives a mere pass
        // through an unchanged item.
        if (common::IsZeroAmount(l.CENA) || !Allowed(codelists::mkRCena) || changed) {
          l.CENA = item.AKTUCENA;
          l.HODNOTA = RoundedValue(double(l.CENA) * double(l.MNOZS));
        }
        if (common::IsZeroAmount(item.AKTUCENA)) ui::SetFieldProtection(s, 6, false);
      } else if (type == 2 && changed) {
        // Type 2 proposes the whole stock of the card. With 5 pieces worth 50 at a price of 10,
        // the line starts with these three values, and the user lowers the quantity if less is
        // wanted.
        l.CENA = item.AKTUCENA;
        l.MNOZS = item.AKTUMNOZS;
        l.HODNOTA = item.AKTUHODNOT;
        l.VEDLNAKL = 0.0;
      }
      break;
    }
    case 5:
      // For type 1 the value follows the quantity: a price of 12.50 and 4 pieces give 50.00. With
      // a zero price a value already typed is left alone.
      if (type == 1 && changed && !common::IsZeroAmount(l.CENA)) {
        l.HODNOTA = RoundedValue(double(l.CENA) * double(l.MNOZS));
      } else if (type == 2) {
        TStockItem item{};
        int32_t number = 0;
        if (!FindStockItemOfLine(StockItems().File, item, l, number)) {
          recfile::ResetEngineStatus();
          break;
        }
        // When a saved line is corrected, its old values are put into this local copy of the card
        // before the quantity is checked. The card in the file is not touched here.
        if (d.Work.EditingLine) CopyLineValuesToStockItem(item, d.OldLine);
        // The line is valued from the card only after the quantity has passed; a refused one
        // leaves price and value as they were.
        if (!CheckIssueQuantity(item, l, type)) {
          StayInLineField(s);
          break;
        }
        IssueLineValues(l, item);
      }
      break;
    case 6:
      if (changed) l.HODNOTA = RoundedValue(double(l.CENA) * double(l.MNOZS));
      break;
    case 7:
      if (changed) {
        double q = l.MNOZS;
        // A changed value sets the price from the quantity: 100 for 4 pieces gives 25. If the
        // quantity is practically zero, it is worked out from the price instead, so 100 at a price
        // of 20 gives 5. The limit also keeps the division away from zero.
        if (std::fabs(q) >= 0.00001) {
          l.CENA = double(l.HODNOTA) / q;
        } else if (!common::IsZeroAmount(l.CENA)) {
          q = double(l.HODNOTA) / double(l.CENA);
        }
        common::RoundToHundredths(q);
        l.MNOZS = q;
      }
      break;
    default: break;
  }
  // A transfer kind with one target only: the other is the source's.
  const bool toStore = Allowed(codelists::mkRNSklad), toItem = Allowed(codelists::mkRNSklPol);
  // Done before the card check below, which needs both the target store and the target item.
  if (toItem && !toStore) l.NSKLAD = l.SKLAD;
  if (toStore && !toItem) l.NSKLPOL = l.SKLPOL;
  if ((n == 3 || n == 4) && !TransferTargetHasCard(l)) StayInLineField(s);
  // For such a kind the new lines share one target store. The first line puts its store into the
  // header, and further lines get it back from there: if the first went to 12, the second goes to
  // 12 whatever was typed.
  if (d.Kind.ExportPrev && !d.Work.EditingLine) {
    if (!HasLines()) d.Header.SKLAD = std::atoi(common::TrimText(l.NSKLAD.view()).c_str());
    else l.NSKLAD = common::RightAlignNumberOrZero(std::to_string(d.Header.SKLAD), 5);
  }
  // Normalised a second time because the steps above have written new values into the line.
  NormalizeMovementLine(l);
  ShowItemName();
  ApplyKindFieldAccess();
  RedrawScreen(s);
}

// ---- The panes ---------------------------------------------------------------------------

void BuildHeaderPane(ui::TEntryScreen& s) {
  // The fields are bound to the shared header, so a document is loaded or cleared in place without
  // building the pane again. They are numbered from 0 in the order they are added, and the hooks
  // and access tables rely on these numbers.
  TStockMovementHeader& h = D().Header;
  ui::InitEntryScreen(s);
  // A refused field shows its check's message (the period check's).
  ui::UseDefaultEditErrorProc(s);
  ui::ApplyEntryColors(s, ui::ColorSets().DocFormColors);
  ui::SetEntryWindow(s, 2, 3, 79, 6, 0, Colour(0), Colour(1));
  ui::SetWrapMode(s, 2);
  AddText(s, "Období"_kam, 1, 2, "99-99", 2, 2, 5, ui::ValidatePeriodField, h.OBDOBI);
  AddPackedDate(s, "Uzávěrka"_kam, 1, 9, common::ShortDatePicture(), 2, 9, &h.DATUZA);
  AddText(s, "DP", 1, 18, "99", 2, 18, 2, codelists::ValidateMovementKindCode, h.CISDRPOH);
  ui::AddStringField(s, "Název pohybu         "_kam, 1, 21, std::string(21, 'X'), 2, 21, 21, 0, nullptr, E().kindName);
  AddText(s, "Doklad", 1, 43, Digits(6), 2, 43, 6, nullptr, h.DOKLAD);
  AddPackedDate(s, "Datum", 1, 50, common::LongDatePicture(), 2, 50, &h.DATPOHYB);
  AddText(s, "Faktura", 1, 61, Digits(10), 2, 61, 10, nullptr, h.FAKTURA);
  AddText(s, "Dodava", 1, 72, Digits(6), 2, 72, 6, partners::ValidateSupplierNumber, h.PARTNER);
  AddText(s, "Číslo dodávky "_kam, 3, 2, std::string(15, 'X'), 4, 2, 15, nullptr, h.DODAVKA);
  AddText(s, "Evid.doklad", 3, 19, Digits(6), 4, 23, 6, nullptr, h.EV_DOKLAD);
  AddText(s, "Převod"_kam, 3, 31, Digits(6), 4, 31, 6, nullptr, h.PAROVACI);
  ui::AddRealField(s, " Hodnota celkem", 3, 39, "###,###,###.##", 4, 39, 0, -1E11, 1E11, 2, h.SUMCENA);
  ui::AddRealField(s, "  Vedl. náklady"_kam, 3, 57, "###,###,###.##", 4, 57, 0, -1E11, 1E11, 2, h.SUMVEDLNAK);
  ui::AddByteField(s, "Řádky "_kam, 3, 72, "99", 4, 76, 0, 0, 99, h.POCETPOLOZ);
  // Closed from the start, before a kind is known. ApplyKindFieldAccess later opens those the kind
  // allows, except the line count, which stays closed.
  for (int n : {0, 1, 3, 12, 13}) ui::SetFieldProtection(s, n, true);
  ui::SetPreEditProc(s, HeaderPreEdit);
  ui::SetPostEditProc(s, HeaderPostEdit);
}

// Sets up the editor's own line pane: position, colours and hooks here, the fields themselves in
// BuildMovementLinePane, which can be used with another line as well.
void BuildLinePane(ui::TEntryScreen& s) {
  ui::InitEntryScreen(s);
  ui::UseDefaultEditErrorProc(s);
  ui::ApplyEntryColors(s, ui::ColorSets().DocFormColors);
  ui::SetEntryWindow(s, 2, LineWindowTop() + 1, 79, LineWindowBottom() - 1, 0, Colour(0), Colour(1));
  ui::SetWrapMode(s, 2);
  BuildMovementLinePane(s, D().Line, E().itemName, E().blocked);
  for (int n : {2, 3, 4, 9}) ui::SetFieldProtection(s, n, true);
  ui::SetPreEditProc(s, LinePreEdit);
  ui::SetPostEditProc(s, LinePostEdit);
}

}  // namespace

// A pane built this way uses gEditor's texts and must not outlive them: StockMovementEditor
// replaces gEditor at its start and releases it at its end.
void BuildMovementHeaderPane(ui::TEntryScreen& s) {
  // The pane's shown texts live in the editor's work, made here when the
  // editor is not running.
  if (!gEditor) gEditor = std::make_unique<TEditor>();
  BuildHeaderPane(s);
}

// Adds the line's fields to a screen already initialised by the caller. The line, the name and the
// flag are bound by reference and must live as long as the screen. The order gives the field
// numbers 0 to 15, used in ApplyKindFieldAccess and the line's hooks.
void BuildMovementLinePane(ui::TEntryScreen& s, TStockMovementLine& l, std::string& itemName, bool& blocked) {
  const int itemWidth = std::max(1, int(StockItemNumberLength()));
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  // The installation's mask sets both the form and the width of the item fields. Without a mask,
  // any characters are taken up to the item number's length, at least one.
  const std::string itemPicture = mask.empty() ? std::string(size_t(itemWidth), 'X') : mask;
  AddText(s, "Sklad", 1, 2, Digits(5), 2, 2, 5, codelists::ValidateWarehouseCode, l.SKLAD);
  // The line's item by its number, or in the bar-code mode by its EAN-13.
  if (ItemEntryByEan()) AddText(s, "Položka"_kam, 1, 8, Digits(13), 2, 8, 13, nullptr, l.EAN13);
  else AddText(s, "Položka"_kam, 1, 8, itemPicture, 2, 8, int(itemPicture.size()), nullptr, l.SKLPOL);
  ui::AddStringField(s, "", 3, 2, std::string(31, 'X'), 3, 2, 31, 0, nullptr, itemName);
  // The target store and item of a transfer have no captions; they stand in the same columns as
  // the source store and item above them.
  AddText(s, "", 4, 2, Digits(5), 4, 2, 5, codelists::ValidateWarehouseCode, l.NSKLAD);
  AddText(s, "", 4, 8, itemPicture, 4, 8, int(itemPicture.size()), nullptr, l.NSKLPOL);
  // The number of decimals of the quantity is set by the installation, while prices and values
  // have two.
  ui::AddRealField(s, "Množství"_kam, 1, 32, common::QuantityPictureWidth(11), 2, 29, 0, -1E11, 1E11,
                   shell::InstallationRecord().PocetMistMnozstvi, l.MNOZS);
  ui::AddRealField(s, "Cena", 1, 48, "########.##", 2, 41, 0, -1E11, 1E11, 2, l.CENA);
  ui::AddRealField(s, "Hodnota", 1, 58, "#########.##", 2, 53, 0, -1E11, 1E11, 2, l.HODNOTA);
  ui::AddRealField(s, "Vedl.nákl"_kam, 1, 68, "#########.##", 2, 66, 0, -1E11, 1E11, 2, l.VEDLNAKL);
  ui::AddYesNoField(s, "", 1, 78, "!", 1, 78, 0, blocked);
  struct Dim {
    int level, width, promptColumn, fieldColumn, size;
    ui::TFieldValidateProc validate;
  };
  // The six dimension fields, with captions read from the code list by level. Their order matches
  // entries 10 to 15 of the access table in ApplyKindFieldAccess.
  const Dim dims[] = {
      {7, 7, 34, 36, 5, codelists::ValidatePlotCode},       {5, 7, 42, 45, 4, codelists::ValidateOrderCode},
      {6, 5, 50, 51, 4, codelists::ValidateMachineCode},    {8, 6, 56, 56, 6, codelists::ValidateOj2Code},
      {3, 9, 63, 67, 5, codelists::ValidateCostCentreCode}, {4, 5, 73, 74, 4, ValidatePerformanceCode}};
  // The two tables run parallel to the one above and split the fields by length, as the text type
  // carries it. An index with no entry in either is the six-character OJ2, so a new row needs a
  // place in both tables.
  TStr<5>* const five[] = {&l.CISPOZEM, nullptr, nullptr, nullptr, &l.CISZAVSTRE, nullptr};
  TStr<4>* const four[] = {nullptr, &l.CISZAKAZ, &l.CISSTROJ, nullptr, nullptr, &l.CISVYKON};
  for (int i = 0; i < 6; ++i) {
    const Dim& d = dims[i];
    const std::string caption = Padded(codelists::GetDimensionColumn(d.level, d.width), size_t(d.width));
    if (five[i] != nullptr)
      AddText(s, caption, 3, d.promptColumn, Digits(5), 4, d.fieldColumn, 5, d.validate, *five[i]);
    else if (four[i] != nullptr)
      AddText(s, caption, 3, d.promptColumn, Digits(4), 4, d.fieldColumn, 4, d.validate, *four[i]);
    else AddText(s, caption, 3, d.promptColumn, Digits(6), 4, d.fieldColumn, 6, d.validate, l.OJ2);
  }
}

namespace {

// Makes PgDn and PgUp act like leaving a pane past its last or before its first field: in the line
// pane PgDn saves the line and PgUp goes to the header. The binding belongs to the entry system,
// not to a pane, so the editor has to undo it before it ends.
void BindPaging(bool on) {
  TEditor& e = E();
  if (on) {
    ui::BindEntryKey(kCmdPastLast, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(kCmdBeforeFirst, 1, platform::kKeyPgUp, 0);
  } else {
    ui::BindEntryKey(e.pageDownCommand, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(e.pageUpCommand, 1, platform::kKeyPgUp, 0);
  }
}

// ---- Commands -----------------------------------------------------------------------------

void DrawAll() {
  // Frames come first, since the panes are drawn inside them, and the two texts are filled before
  // the panes that show them. The list has a highlighted row only in state 3.
  DrawFrames();
  ShowKindName();
  ShowItemName();
  ui::DrawEntryScreen(E().header);
  ui::DrawEntryScreen(E().line);
  DrawLinesList(D().Work.State == 3);
}

// Empties the document and gives it its proposed numbers. It also runs after a new document is
// saved, so whatever must not pass from one document to the next has to be reset here.
void NewStockDocument() {
  TMovementDocument& d = D();
  NewMovementLine(d, true);
  NewMovementHeader(d, true);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The proposal is the last used number plus one, aligned to six places: after 122 comes 123.
  // With no last number kept, the header stays as NewMovementHeader left it.
  if (!common::TrimText(ins.PosledniDoklad_ZA.view()).empty()) {
    std::string n = common::TrimText(ins.PosledniDoklad_ZA.view());
    common::IncrementNumberText(n);
    d.Header.DOKLAD = common::RightAlignNumber(n, 6);
  }
  if (!common::TrimText(ins.PosledniEvDoklad_ZA.view()).empty()) {
    std::string n = common::TrimText(ins.PosledniEvDoklad_ZA.view());
    common::IncrementNumberText(n);
    d.Header.EV_DOKLAD = common::RightAlignNumber(n, 6);
  }
  // Comes after the proposals, so it works with a header that already holds them.
  AssignStockDocumentNumber(d.Header);
  NormalizeMovementHeader(d.Header);
  // The old copies belong to the previous document and are cleared.
  d.OldHeader = TStockMovementHeader{};
  d.OldLine = TStockMovementLine{};
  TStockDocumentWork& w = d.Work;
  w.LineSaved = w.Changed = w.ExistingDocument = w.EditingLine = false;
  w.LineTitle = 0;
  w.State = 1;
  w.BackToLine = false;
  w.ValueSum = w.QuantitySum = w.SideCostSum = w.Remaining = 0;
  w.SeriesChosen = false;
  // Entry begins at the movement kind, on which the access to the other fields depends.
  E().headerField = 2;
  E().lineField = 0;
  E().listFirst = E().listCursor = 1;
  MovementHeaders().File->UpdateMode = 0;
  DrawAll();
}

// F5 in the header of a document without lines: the stock number series.
void ChooseSeries() {
  // Proposes the numbers following the last ones of the chosen series. Only copies are raised
  // here; the station and the owner are noted in Work so that the series can be identified later.
  // The values are copied before the file is closed.
  TMovementDocument& d = D();
  ui::OpenNumberSeriesFile(5000);
  if (ui::IsNumberSeriesOpen() && ui::ChooseNumberSeries(true)) {
    const ui::TNumberSeries& r = *ui::NumberSeriesState.Work;
    std::string first = common::TrimText(r.series[0].view()), second = common::TrimText(r.series[1].view());
    common::IncrementNumberText(first);
    common::IncrementNumberText(second);
    d.Header.DOKLAD = common::RightAlignNumber(first, 6);
    d.Header.EV_DOKLAD = common::RightAlignNumber(second, 6);
    d.Work.SeriesChosen = true;
    d.Work.ChosenSeriesStation = r.station.str();
    d.Work.ChosenSeriesOwner = int32_t(r.owner);
    NormalizeMovementHeader(d.Header);
  }
  ui::CloseNumberSeriesFile();
  RedrawScreen(E().header);
}

bool MaySave() { return common::SaveRecordAllowed(MovementHeaders().File); }

// Saves the whole document. A document without lines is not saved, and a failed save leaves the
// user where they were. After success an existing document ends the editor, while a new one makes
// room for the next blank document.
void SaveDocument() {
  TMovementDocument& d = D();
  if (Closed()) {
    ui::EntryBeep();
    return;
  }
  if (!HasLines() || !MaySave()) return;
  // The header is saved with sums that agree with the lines, so they are counted before saving.
  RecountDocumentTotals(d);
  if (!SaveMovementDocument(d)) return;
  if (d.Work.ExistingDocument) d.Work.Leave = true;
  else NewStockDocument();
}

void SideCosts() {
  TMovementDocument& d = D();
  if (Closed()) {
    ui::EntryBeep();
    return;
  }
  if (!MaySave()) return;
  const std::vector<std::string> items = {std::string("1. Rozdělení na položky dokladu "_kam),
                                          std::string("2. Vynulování u všech položek"_kam)};
  const std::vector<std::string> hints = {
      std::string("Provede poměrné rozdělení vedlejších nákladů pro všechny řádky dokladu "_kam),
      std::string("Vynuluje vedlejší náklady ve všech řádcích dokladu"_kam)};
  const int chosen = codelists::ChooseFromMenu(20, 6, std::string(" Vedlejší náklady "_kam), items, 1, hints);
  // Leaving the menu without a choice changes no line; the recount and redraw below then show the
  // same figures.
  if (chosen == 1) DistributeSideCosts(d);
  else if (chosen == 2) ZeroSideCosts(d);
  RecountDocumentTotals(d);
  DrawLinesList(false);
  RedrawScreen(E().header);
}

// Switches to entry of a new line but does not prepare its contents: the callers run
// NewMovementLine first. Clearing the old line cuts the tie to the one browsed before.
void StartNewLine() {
  TMovementDocument& d = D();
  d.Work.EditingLine = false;
  d.Work.LineTitle = 1;
  d.Work.State = 2;
  d.OldLine = TStockMovementLine{};
  E().lineField = 0;
}

// The line under the list's cursor into the line pane.
bool TakeListLine() {
  // The lines are read afresh, so the pane gets the saved state and not values typed earlier.
  // False means that there is no line to take.
  const std::vector<TStockMovementLine> lines = DocumentLines();
  if (lines.empty()) return false;
  const TStockMovementLine& l = lines[size_t(std::clamp(E().listCursor, 1, int(lines.size())) - 1)];
  // Two copies are made: one to be edited, the other kept as the saved state, which the quantity
  // check needs when the line is corrected.
  D().Line = l;
  D().OldLine = l;
  // The number is what follows the sixth character of CISVETY: 00012307 gives 7.
  D().Work.CurrentLineNumber = uint8_t(std::atoi(l.CISVETY.str().substr(6).c_str()));
  ShowItemName();
  return true;
}

// Saves the line in the pane with the headers, lines and items files locked together. If the lock
// is not obtained, nothing is written and the line stays in the pane.
void SaveLine() {
  TMovementDocument& d = D();
  if (Closed()) {
    ui::EntryBeep();
    return;
  }
  if (!MaySave()) return;
  const bool editing = d.Work.EditingLine;
  recfile::TRecordFile *h = MovementHeaders().File, *l = MovementLines().File, *i = StockItems().File;
  if (!LockStockFiles(h, l, i)) return;
  const bool stored = SaveMovementLine(d);
  // Unlocked before the result is looked at, so that the files are released after a failure too.
  UnlockStockFiles(h, l, i);
  if (!stored) {
    // The flag from before the attempt is put back, so that a repeated save again treats the line
    // as a correction or as a new one.
    d.Work.EditingLine = editing;
    return;
  }
  // A corrected line returns to the list. A new one leaves the state at 2, so lines can be entered
  // one after another, and the list moves to the line just added.
  if (editing) {
    d.Work.State = 3;
  } else {
    d.Work.LineTitle = 1;
    E().listCursor = d.Header.POCETPOLOZ;
  }
  E().lineField = 0;
  ApplyKindFieldAccess();
  DrawAll();
}

void DeleteLine() {
  TMovementDocument& d = D();
  if (Closed()) {
    ui::EntryBeep();
    return;
  }
  // The line under the cursor is loaded into the document first, because DeleteMovementLine works
  // on the document's current line.
  if (!MaySave() || !TakeListLine()) return;
  if (!QuestionHook("Zrušit vybraný řádek dokladu ?"_kam)) return;
  DeleteMovementLine(d);
  // Puts a blank line into the pane in place of the deleted one.
  NewMovementLine(d, true);
  DrawAll();
}

// State 3: the lines list; the line under the cursor in the line pane.
void RunLinesList() {
  // Handles one key and returns; the main loop calls it again while state 3 lasts. The pane and
  // the list are refreshed before the key is read, so they show the result of the previous one.
  TEditor& e = E();
  TMovementDocument& d = D();
  ui::ShowKeyHintsAlt(
      std::string("\x01"
                  "F2\x02-Ulož doklad \x01"
                  "F3\x02-Nový řádek \x01"
                  "F4,\x11┘\x02-Oprava \x01"
                  "F5\x02-Okno \x01"
                  "F8\x02-Zruš \x01"
                  "ESC\x02-Hlavička"_kam));
  TakeListLine();
  DrawLinesList(true);
  RedrawScreen(e.line);
  const uint16_t key = platform::ReadKeyWord();
  const int count = d.Header.POCETPOLOZ;
  switch (key) {
    case platform::kKeyUp: e.listCursor = std::max(1, e.listCursor - 1); break;
    case platform::kKeyDown: e.listCursor = std::min(std::max(1, count), e.listCursor + 1); break;
    case platform::kKeyHome: e.listCursor = 1; break;
    case platform::kKeyEnd: e.listCursor = std::max(1, count); break;
    case platform::kKeyEnter:
    case platform::KeyF(4):
      // An empty list leaves the state alone. Otherwise the line goes to the pane as a correction,
      // with its saved form already in OldLine.
      if (TakeListLine()) {
        d.Work.State = 2;
        d.Work.LineTitle = 2;
        d.Work.EditingLine = true;
        e.lineField = 0;
      }
      break;
    case platform::KeyF(2): SaveDocument(); break;
    case platform::KeyF(3):
      // The tests go from the closed document, which beeps, over the missing right to save to the
      // full document, which gets a message. Only then is the current line replaced by a blank
      // one.
      if (Closed()) ui::EntryBeep();
      else if (!MaySave()) break;
      else if (count >= kMaxDocumentLines)
        WarningHook(BoxedLineHook("Akci nelze provést."_kam) + std::string("Maximální počet položek  dokladu je [\x01"
                                                                           "99\x01]."_kam));
      else {
        NewMovementLine(d, true);
        StartNewLine();
      }
      break;
    case platform::KeyF(8): DeleteLine(); break;
    case platform::kKeyEsc: d.Work.State = 1; break;
    default: break;
  }
}

void Leaving() {
  TMovementDocument& d = D();
  // Only sets the flag that ends the main loop. An unchanged document leaves without a question;
  // after a refusal the editing goes on.
  if (!d.Work.Changed ||
      QuestionHook(std::string("V dokladu byly zjištěny změny. "_kam) +
                   std::string("Chcete opravdu ukončit práci s dokladem, bez uložení na■disk■?"_kam)))
    d.Work.Leave = true;
}

// F10 of the line: the item entered by its number or by its bar code; the
// line pane built anew on the same field.
void ToggleItemEntryMode() {
  // The item field is bound to another variable and has another picture in each mode, so the pane
  // is built again instead of being adjusted. The new pane has its initial protections, hence the
  // access is applied anew. The remembered field number is left as it is.
  TEditor& e = E();
  ItemEntryByEan() = !ItemEntryByEan();
  ui::DisposeEntryScreen(e.line);
  BuildLinePane(e.line);
  ApplyKindFieldAccess();
  RedrawScreen(e.line);
}

}  // namespace

// Entry point. For an existing document the caller must have its header in MovementDocument()
// already; for a new one the kind may be given in advance, or be empty. The call returns when the
// user leaves, and the editor's state is then released.
void StockMovementEditor(bool existing, std::string_view kind) {
  gEditor = std::make_unique<TEditor>();
  TEditor& e = E();
  TMovementDocument& d = D();
  e.rows = platform::ScreenRows();
  // Read before BindPaging(true), which overwrites these bindings.
  e.pageDownCommand = ledger::KeyCommand(platform::kKeyPgDn);
  e.pageUpCommand = ledger::KeyCommand(platform::kKeyPgUp);
  recfile::TRecordFile* headers = MovementHeaders().File;
  e.window = ui::MakeWindow(1, 2, 80, e.rows - 1, false, true, true, Colour(0), Colour(0), Colour(2), "");
  if (e.window == nullptr || !ui::DisplayWindow(e.window)) Halt(8);
  BuildHeaderPane(e.header);
  BuildLinePane(e.line);
  BindPaging(true);
  d.Work = TStockDocumentWork{};
  if (existing) {
    headers->UpdateMode = 1;
    // The copy is taken before the recount, which may change the sums in the header.
    d.OldHeader = d.Header;
    ReadDocumentKind(d);
    RecountDocumentTotals(d);
    d.Work.ExistingDocument = true;
    d.Work.State = 1;
    // Starts at the date, as the kind and the number are closed once the document has lines.
    e.headerField = 5;
    NewMovementLine(d, true);
    ApplyKindFieldAccess();
    DrawAll();
  } else {
    CheckSuspiciousPeriod();
    NewStockDocument();
    if (!kind.empty()) {
      // The kind is set after NewStockDocument, which would clear it. With it decided, entry
      // starts at the document number.
      d.Header.CISDRPOH = kind;
      NormalizeMovementHeader(d.Header);
      ReadDocumentKind(d);
      ApplyKindFieldAccess();
      e.headerField = 4;
      DrawAll();
    }
  }
  // Counts returns from a pane without a handled command. If the kind closes all fields, the pane
  // cannot hold the user and would return without end; past 10000 such rounds the loop steps in. A
  // handled command sets the count back to zero.
  int idle = 0;
  while (!d.Work.Leave) {
    uint8_t cmd = 0;
    if (d.Work.State == 1) {
      ui::SetFieldProtection(e.header, 2, HasLines() || (KindKnown() && !Allowed(codelists::mkHCisDrPoh)));
      cmd = ui::EditEntryScreen(e.header, e.headerField, Closed());
      if (e.header.current != nullptr) e.headerField = e.header.current->number;
      // Abandoning ends the editor at once, without the question about unsaved changes.
      if (cmd == kCmdAbandon) break;
      if (e.header.leftWithTypedChange) d.Work.Changed = true;
      if (HasLines()) RecountDocumentTotals(d);
      switch (cmd) {
        case kCmdPastLast:
        case kCmdF6:
          // Tested first: the user came here from an unfinished line and returns to it, even if
          // the document has saved lines to list.
          if (d.Work.BackToLine) {
            d.Work.BackToLine = false;
            d.Work.State = 2;
          } else if (HasLines()) {
            d.Work.State = 3;
          } else {
            std::string text = d.Header.DOKLAD.str();
            // The number is checked here as well, because a proposed number can pass without its
            // field being visited, and the hook checks it only on leaving that field.
            if (ui::CheckNewRecordNumber(headers, reinterpret_cast<const uint8_t*>(&d.Header), nullptr, 1, text)) {
              d.Header.DOKLAD = common::RightAlignNumber(text, 6);
              if (KindKnown()) {
                NewMovementLine(d, true);
                StartNewLine();
              }
            }
          }
          break;
        case kCmdEsc:
          Leaving();
          // When the user decides to stay after all, an unfinished line is taken up again.
          if (!d.Work.Leave && d.Work.BackToLine) {
            d.Work.BackToLine = false;
            d.Work.State = 2;
          }
          break;
        case kCmdF2: SaveDocument(); break;
        case kCmdF4:
          if (HasLines()) SideCosts();
          break;
        case kCmdF5:
          if (!HasLines()) ChooseSeries();
          break;
        case kCmdF9:
          if (HasLines()) RenumberDocumentLines(d);
          break;
        default:
          if (++idle > 10000) {
            WarningHook(std::string("V číselníku [\x01"
                                    "Druh pohybu\x01] je pro druh pohybu [\x01"_kam) +
                        common::TrimText(d.Header.CISDRPOH.view()) +
                        std::string("\x01] zakázán přístup do všech položek řádku dokladu. "
                                    "\x02Jakmile chybu opravíte, můžete pokračovat v pořizování dokladu."_kam));
            Leaving();
          }
          continue;
      }
      idle = 0;
    } else if (d.Work.State == 2) {
      // Drawn on each entry, because the title and number of the line window change between a new
      // and a corrected line.
      DrawFrames();
      DrawTotals();
      ApplyKindFieldAccess();
      cmd = ui::EditEntryScreen(e.line, e.lineField, Closed());
      if (e.line.current != nullptr) e.lineField = e.line.current->number;
      if (cmd == kCmdAbandon) break;
      if (e.line.leftWithTypedChange) d.Work.Changed = true;
      switch (cmd) {
        case kCmdF2:
        case kCmdPastLast: SaveLine(); break;
        case kCmdF6:
        case kCmdBeforeFirst:
          d.Work.State = 1;
          // The line keeps its contents while the header is visited, and this flag brings the user
          // back to it.
          d.Work.BackToLine = true;
          break;
        case kCmdF9:
          // Both copies are changed: the post-edit hook writes the editor's flag over the line's
          // one, so a change in the line alone would be lost.
          e.blocked = !e.blocked;
          d.Line.BLOKACEVN = e.blocked ? 1 : 0;
          RedrawScreen(e.line);
          break;
        case kCmdF10: ToggleItemEntryMode(); break;
        case kCmdEsc:
          // The typed values are given up. With lines saved the list opens; otherwise the header,
          // from which the line can still be reached.
          d.Work.EditingLine = false;
          if (HasLines()) {
            d.Work.State = 3;
          } else {
            d.Work.State = 1;
            d.Work.BackToLine = true;
          }
          break;
        default:
          if (++idle > 10000) {
            // With no open field in the line, control moves to the list or to the header, where a
            // way out exists.
            d.Work.State = HasLines() ? 3 : 1;
            idle = 0;
          }
          continue;
      }
      idle = 0;
    } else {
      RunLinesList();
    }
  }
  // Needs the saved commands in the editor's state, so it comes before the release. The screens
  // are disposed before gEditor too, since their fields refer to its texts.
  BindPaging(false);
  ui::DisposeEntryScreen(e.header);
  ui::DisposeEntryScreen(e.line);
  ui::DisposeWindow(e.window);
  headers->UpdateMode = 0;
  MessageLineHook("");
  gEditor.reset();
}

}  // namespace orb::stock
