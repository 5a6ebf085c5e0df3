/*
 * Turns orders into delivery notes, invoices, cash sales or stock receipts and books the delivered
 * quantities back into the orders. RunOrderRealisation opens the protocol, settles the target,
 * opens the target's files and passes the selected orders to RealiseOrder. That loads an order,
 * takes the deliveries from the screen or from the import, stores the new document and then stores
 * the order again. The steps share the run state in St(), the trade line buffer, the store images
 * and the current file pair, so the order of swaps, copies and restores matters.
 */
#include "stock/screens/order_realisation.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "platform/clock.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "stock/core/realisation_import.h"
#include "stock/core/movement_documents.h"
#include "trade/core/stock_services.h"
#include "trade/screens/delivery_note_invoicing.h"
#include "trade/screens/document_setup.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

namespace {

// The line arrays have this fixed length, and the loops over an order's lines run through the
// empty ones too.
constexpr int kLines = invoices::kMaxDocumentLines;

std::string Trimmed(std::string_view t) { return common::TrimText(t); }

std::string TargetName(uint8_t target) {
  switch (target) {
    case rtInvoice: return "faktura";
    case rtDeliveryNote: return std::string("dodací list"_kam);
    case rtCashSale: return "prodejka";
    default: return std::string("příjem na sklad"_kam);
  }
}
// The target has three separate codings that must not be mixed: this one picks the number series
// and remembered defaults, TargetModule the module code for the save, SuccessorKind the mark left
// in the order. The value 3 means a delivery note here but a cash sale in SuccessorKind.
uint8_t TargetKind(uint8_t target) { return target == rtDeliveryNote ? 3 : target == rtCashSale ? 4 : 0; }
uint8_t TargetModule(uint8_t target) { return target == rtDeliveryNote ? 11 : target == rtCashSale ? 23 : 0; }
uint8_t SuccessorKind(uint8_t target) { return target == rtDeliveryNote ? 1 : target == rtCashSale ? 3 : 2; }
std::string CreatedText(uint8_t target) {
  switch (target) {
    case rtDeliveryNote: return std::string("vytvořen dodací list : "_kam);
    case rtCashSale: return std::string("vytvořena prodejka : "_kam);
    default: return std::string("vytvořena faktura : "_kam);
  }
}

// The kind's own switch of the stock movement of a new document.
uint8_t* StockSwitchOf(uint8_t target) {
  // The pointer leads into the live installation record, so that RealiseOrder can override the
  // switch for one save and put it back.
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  switch (target) {
    case rtDeliveryNote: return &ins.DodacimListem;
    case rtCashSale: return &ins.OdpisProdejnou;
    default: return &ins.VystavenouFakturou;
  }
}

struct TRealisationState {
  // Target is set once a run; the lines and totals are cleared for each order.
  TRealisationWork Work;
  uint8_t OrderKind = 0;
  // The run realises the orders imported from exchange files.
  bool Import = false;
};
// The state is static because the record pass hands RealiseOrder just the file and the record,
// with no room for the run's settings.
TRealisationState& St() {
  static TRealisationState s;
  return s;
}

// Works on a copy of the document and brings the header and lines back afterwards, so both
// arguments change. The rates are selected from the header's two dates before the recalculation
// that uses them. lines must hold kLines entries.
void RecomputeVat(TTradeDocumentHeader& h, TDocumentLine* lines, uint8_t module, bool partnerRules) {
  invoices::TOpenTradeDocument doc;
  std::memcpy(doc.Header.data(), HeaderBytes(h), sizeof h);
  std::copy(lines, lines + kLines, doc.Lines.begin());
  doc.ModuleCode = module;
  doc.PartnerRules = doc.AmountDiscountRule = partnerRules;
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  invoices::RecalculateDocumentVat(doc);
  std::memcpy(HeaderBytes(h), doc.Header.data(), sizeof h);
  std::copy(doc.Lines.begin(), doc.Lines.end(), lines);
}

// The order stored again as a correction with its new delivered quantities.
bool StoreOrder(recfile::TRecordFile* f, const TTradeDocumentHeader& unchanged, int32_t number,
                TTradeDocumentHeader& order, TDocumentLine* lines) {
  // The order is recomputed under the current module code, so a caller that switched the module
  // for the target must have restored it first.
  RecomputeVat(order, lines, CurrentTradeModuleCode(), false);
  order.SKLADOVAFA = 0;
  NormalizeTradeDocumentHeader(order);
  TTradeStoreImages& images = TradeStoreImages();
  // The save takes its input from the shared images and line buffer: the new header, the header as
  // it was read, and the record number it came from. Whatever the buffer held before is
  // overwritten here.
  images.Current = order;
  images.Old = unchanged;
  images.OldHeaderRecord = number;
  std::copy(lines, lines + kLines, TradeDocumentLineBuffer().Lines.get());
  f->UpdateMode = 1;
  const bool stored = SaveTradeDocument(2, false);
  f->UpdateMode = 0;
  // A failed save clears the engine status, so the error does not stay behind for the next order
  // of the pass.
  if (!stored) recfile::ResetEngineStatus();
  return stored;
}

// The target's header from the order: the kind's number series, today's
// dates, the current period.
void InitRealisationTarget(const TTradeDocumentHeader& order, uint8_t target, TTradeDocumentHeader& h) {
  // Starts as a full copy of the order; the calls below then give it its own number and dates. The
  // due date is today plus the customer's due days, so with 14 days a document of the 1st falls
  // due on the 15th.
  h = order;
  const int32_t today = common::WorkingDate();
  NewTradeDocumentFromSource(h, order.CISLOFA.view(), today,
                             common::IncDate(today, partners::GetCustomerDueDays(order.CISLODBE.view()), 0, 0));
  // The target's files are still the second pair here, because the swap comes later, in
  // RealiseOrder.
  InitTradeDocumentHeader(SecondTradeFiles().Header, TargetKind(target), h);
  // These came over with the copy of the order. Left in place, the new document would carry the
  // order's delivered date and its link to an earlier successor.
  h.DENXPORT = 0;
  h.CISPOTOMKA = "0";
  h.TYPPOTOMKA = 0;
  h.CISDODLIST = "";
}

bool RealiseOrder(recfile::TRecordFile* f, uint8_t* record);

// ---- The realisation screen ---------------------------------------------------------

struct TScreenLine {
  // An edited copy of one order line. TakePage brings just Delivery and Price back; the other
  // figures are for display.
  std::string Item, Name;
  TReal48 Stock, Ordered, Delivered, Remaining, Delivery, Price;
};

// The realisation screen's pages: the order's lines shown (those with an
// item, a text or an ordered quantity), as many a page as the screen holds,
// and below the last page the target's numbers or the receipt's figures.
struct TRealisationPages {
  // The members are initialised in this order: w needs d, and receipt needs w. Moving them would
  // read a reference before it is bound.
  TRealisationScreenData& d;
  TRealisationWork& w = *d.Work;
  const bool receipt = w.Target == rtStockReceipt;
  const bool stockSwitch = shell::InstallationRecord().OdpisObjednavkou != 0;
  // Holds indexes into the order's lines: row k of a page is shown[page * perPage + k].
  // RowsOfPage, AddPageFields and TakePage rely on the same formula.
  std::vector<int> shown;
  int perPage = 1, pages = 1;
  // The last page edits these directly. They live here and not in the page, so a page shown again
  // after a refusal keeps what was typed.
  std::string number, symbol, document;
  TReal48 total{}, sum{}, difference{};

  explicit TRealisationPages(TRealisationScreenData& data);
  std::vector<TScreenLine> RowsOfPage(int page) const;
  void AddPageFields(ui::TEntryScreen& s, int page, std::vector<TScreenLine>& rows, int& column, int& row);
  TRealisationChoice RunPage(int page, std::vector<TScreenLine>& rows);
  void TakePage(int page, const std::vector<TScreenLine>& rows);
  bool TargetNumberTaken();
  bool ReceiptAccepted();
};

TRealisationPages::TRealisationPages(TRealisationScreenData& data) : d(data) {
  for (int i = 0; i < kLines; ++i)
    if (!common::IsBlankOrZero(d.Lines[i].SKLPOLOZ.view()) || !Trimmed(d.Lines[i].TEXRADKU.view()).empty() ||
        std::fabs(w.Lines[size_t(i)].Ordered) >= 0.00001)
      shown.push_back(i);
  // A line takes three screen rows, and 13 rows are kept for the rest. On 25 rows that gives (25 -
  // 13) / 3 = 4 lines a page; a very low screen still gets one.
  perPage = std::max(1, (platform::ScreenRows() - 13) / 3);
  // Rounded up: 9 shown lines at 4 a page give (9 + 3) / 4 = 3 pages. An order with nothing to
  // show still has one page, which carries the closing fields.
  pages = std::max<int>(1, int((shown.size() + size_t(perPage) - 1) / size_t(perPage)));
  // A stock receipt has no target header, so the three texts stay empty for it.
  number = Trimmed(d.Target != nullptr ? d.Target->CISLOFA.view() : std::string_view());
  symbol = Trimmed(d.Target != nullptr ? d.Target->VARSYMB.view() : std::string_view());
  document = Trimmed(d.Target != nullptr ? d.Target->DOKLA143.view() : std::string_view());
  total = w.TotalValue;
  sum = w.SumValues;
  difference = w.Difference;
}

// The lines of a page as the screen edits them.
std::vector<TScreenLine> TRealisationPages::RowsOfPage(int page) const {
  // Built afresh from the order's lines at each call, so a repeated page shows the figures
  // TakePage stored.
  std::vector<TScreenLine> rows;
  for (int k = page * perPage; k < std::min<int>(int(shown.size()), (page + 1) * perPage); ++k) {
    const int i = shown[size_t(k)];
    const TRealisationLine& e = w.Lines[size_t(i)];
    TScreenLine r;
    r.Item = FormatStockItemNumberByMask(d.Lines[i].SKLPOLOZ.view());
    // Cut to the 35 characters of the name field.
    r.Name = std::string(d.Lines[i].TEXRADKU.view()).substr(0, 35);
    r.Stock = e.Stock;
    r.Ordered = e.Ordered;
    r.Delivered = e.Delivered;
    r.Remaining = e.Remaining;
    r.Delivery = d.Lines[i].FAKTMNOZ;
    r.Price = e.UnitPrice;
    rows.push_back(r);
  }
  return rows;
}

// A page's fields: each line's figures (only its delivery, and a receipt's
// price, to be typed), and on the last page the target's numbers or the
// receipt's kind, numbers and values.
void TRealisationPages::AddPageFields(ui::TEntryScreen& s, int page, std::vector<TScreenLine>& rows, int& column,
                                      int& row) {
  // The column line is the prompt of the first item number.
  const std::string columns(
      std::string_view(" Položka               Stav   Objednáno      Dodáno       Zbývá     Dodávka"_kam));
  int r = 3;
  for (size_t k = 0; k < rows.size(); ++k) {
    TScreenLine& l = rows[k];
    const int i = shown[size_t(page * perPage) + k];
    // The first row's prompt is the whole column line, placed in row 1 above the figures; later
    // rows have no prompt.
    ui::AddStringField(s, k == 0 ? std::string_view(columns) : std::string_view(), k == 0 ? 1 : r, 1,
                       std::string(15, 'X'), r, 2, 15, 0, nullptr, l.Item);
    // Protection goes by index to the field added last, so these calls must directly follow the
    // field they protect.
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddRealField(s, "", r, 17, "######.###", r, 17, 0, 0, 0, 3, l.Stock);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddRealField(s, "", r, 29, "######.###", r, 29, 0, 0, 0, 3, l.Ordered);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddRealField(s, "", r, 41, "######.###", r, 41, 0, 0, 0, 3, l.Delivered);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddRealField(s, "", r, 53, "######.###", r, 53, 0, 0, 0, 3, l.Remaining);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    // The limit depends on the line, the target and the order's stock switch; a negative one is
    // passed on as 0.
    const double limit = RealisationDeliveryLimit(d.Lines[i], w.Lines[size_t(i)], w.Target, stockSwitch);
    ui::AddRealField(s, "", r, 65, "######.###", r, 65, 0, 0, limit < 0 ? 0 : limit, 3, l.Delivery);
    // A receipt has one more field to a line, so field numbers after the first delivery differ
    // between receipts and other targets. The price goes in after the delivery, which keeps the
    // first delivery at number 5 in both cases.
    if (receipt) ui::AddRealField(s, "Cena:", r + 1, 50, "########.##", r + 1, 56, 0, 0, 0, 2, l.Price);
    ui::AddStringField(s, "", r + 1, 2, std::string(35, 'X'), r + 1, 2, 35, 0, nullptr, l.Name);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    r += 3;
  }
  // The closing fields belong to the last page alone, below its lines.
  if (page + 1 == pages) {
    if (!receipt) {
      const std::string caption = w.Target == rtDeliveryNote ? std::string("Dodací list : "_kam)
                                  : w.Target == rtCashSale   ? std::string("   Prodejka : ")
                                                             : std::string("    Faktura : ");
      ui::AddStringField(s, caption, r, 2, "9999999999", r, 16, 10, 0, nullptr, number);
      ui::AddStringField(s, "Variabilní symbol : "_kam, r, 28, "9999999999", r, 48, 10, 0, nullptr, symbol);
      ui::AddStringField(s, "Doklad : ", r, 60, "999999", r, 69, 6, 0, nullptr, document);
      // Without separate numbering the document number is derived from the target's number in
      // TargetNumberTaken, so it is not open for typing.
      if (shell::InstallationRecord().RozdilneCislovaniFF == 0) ui::SetFieldProtection(s, s.fieldCount - 1, true);
    } else {
      ui::AddStringField(s, "Druh pohybu : "_kam, r, 2, "99", r, 16, 2, 0, nullptr, d.Receipt->Kind);
      ui::AddStringField(s, "Doklad :", r, 22, "999999", r, 31, 6, 0, nullptr, d.Receipt->Number);
      ui::AddStringField(s, "Faktura :", r, 40, "9999999999", r, 50, 10, 0, nullptr, d.Receipt->Invoice);
      // Only the total is typed. The sum and the difference are protected, since ReceiptAccepted
      // computes them from it and from the lines.
      ui::AddRealField(s, "Hodnota celkem :", r + 1, 2, "########.##", r + 1, 19, 0, 0, 0, 2, total);
      ui::AddRealField(s, "Součet řádků :"_kam, r + 1, 32, "########.##", r + 1, 47, 0, 0, 0, 2, sum);
      ui::SetFieldProtection(s, s.fieldCount - 1, true);
      ui::AddRealField(s, "Rozdíl :"_kam, r + 1, 60, "########.##", r + 1, 69, 0, 0, 0, 2, difference);
      ui::SetFieldProtection(s, s.fieldCount - 1, true);
      ++r;
    }
    ++r;
  }
  column = 2;
  row = r;
}

// The page's dialog: Realise when it was confirmed, Skip for the next
// order's button, End when it was left.
TRealisationChoice TRealisationPages::RunPage(int page, std::vector<TScreenLine>& rows) {
  bool skip = false;
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Hotovo", 1);
  ui::AddButton(bar, count, "Další"_kam, 4);
  ui::AddButton(bar, count, "Konec", 3);
  // Three rows a line and nine more for the frame, closing fields and buttons, held within the
  // screen: 4 lines give 21 rows, under the limit of 23 on a 25-row screen.
  const int height = std::min(platform::ScreenRows() - 2, int(rows.size()) * 3 + 9);
  const std::string title = std::string(" Objednávka -> ["_kam) + TargetName(w.Target) + "] ";
  // The dialog puts an empty button hook in place at its start; the skip
  // button's goes in through the setup.
  auto withHook = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    AddPageFields(s, page, rows, column, row);
    ui::DialogState().DialogButtonHook = [&skip](ui::TEntryScreen&, uint8_t command, int&) {
      if (command != 4) return;
      // The flag tells this button apart from the other ways out of the dialog; the command set
      // next is the same for RunDialog whatever the reason.
      skip = true;
      ui::LastEntryCommand() = 63;
    };
  };
  // The cursor starts in the first delivery (after the item number and
  // the four protected figures of the first line).
  const int16_t keptStart = ui::DialogState().DialogStartField;
  // Counted from 0, the item number and four figures are fields 0 to 4, so the first delivery is
  // 5. Without rows there is no such field and the start stays as it was.
  if (!rows.empty()) ui::DialogState().DialogStartField = 5;
  const bool confirmed = ui::RunDialog(nullptr, withHook, bar, 80, height, title);
  // The start field is shared by the program's dialogs, so the former value returns before the
  // result is looked at.
  ui::DialogState().DialogStartField = keptStart;
  // Tested before confirmed, so the skip button wins whatever the dialog answered.
  if (skip) return TRealisationChoice::Skip;
  if (!confirmed) return TRealisationChoice::End;
  return TRealisationChoice::Realise;
}

// The deliveries and prices of a confirmed page into the order's lines; a
// line whose figures changed is computed again.
void TRealisationPages::TakePage(int page, const std::vector<TScreenLine>& rows) {
  for (size_t k = 0; k < rows.size(); ++k) {
    const int i = shown[size_t(page * perPage) + k];
    TRealisationLine& e = w.Lines[size_t(i)];
    // The tolerances lie below the smallest step that can be typed: a delivery has three decimals
    // (0.001 against 0.00001), a price two (0.01 against 0.001). A real change is caught and
    // rounding noise is not. The comparison must come before the two assignments.
    if (std::fabs(double(d.Lines[i].FAKTMNOZ) - double(rows[k].Delivery)) >= 0.00001 ||
        std::fabs(e.UnitPrice - double(rows[k].Price)) >= 0.001)
      e.Recompute = true;
    d.Lines[i].FAKTMNOZ = rows[k].Delivery;
    e.UnitPrice = rows[k].Price;
  }
}

// The target document's number, symbol and document number as the last page
// gave them; false when a changed number is refused.
bool TRealisationPages::TargetNumberTaken() {
  // A blank header that carries just the typed number, for the duplicate check in the target's
  // file. An unchanged number skips the check, as it was assigned when the target was prepared.
  TTradeDocumentHeader probe{};
  probe.CISLOFA = common::RightAlignNumberOrZero(number, 10);
  // The check gets this copy and may leave another number in it, so the code below goes on with
  // free and not with number.
  std::string free = number;
  if (Trimmed(number) != Trimmed(d.Target->CISLOFA.view()) &&
      !ui::CheckNewRecordNumber(SecondTradeFiles().Header, HeaderBytes(probe), nullptr, 1, free))
    return false;
  // Compared before the target is overwritten on the next line; afterwards the two would always be
  // equal.
  const bool changed = Trimmed(free) != Trimmed(d.Target->CISLOFA.view());
  d.Target->CISLOFA = common::RightAlignNumberOrZero(Trimmed(free), 10);
  d.Target->VARSYMB = d.Target->CISLOFA;
  // A new number brings a new document number with it. The typed document number counts only when
  // the number stayed the same and separate numbering is on.
  if (changed || shell::InstallationRecord().RozdilneCislovaniFF == 0)
    d.Target->DOKLA143 = common::NormalizeCodeTail6(d.Target->CISLOFA.view());
  else d.Target->DOKLA143 = document;
  return true;
}

// The receipt's values computed from the total typed; false when the
// receipt is refused (a kind that is no receipt, a missing number, a zero
// value) or its difference is neither accepted nor distributed.
bool TRealisationPages::ReceiptAccepted() {
  // The typed total must be in the work record before the recomputation reads it. The sum and
  // difference are then copied back, so that a page shown again has the new figures.
  w.TotalValue = total;
  RecomputeReceiptValues(d.Lines, w);
  sum = w.SumValues;
  difference = w.Difference;
  const std::string title2(std::string_view("Relizace objednávky"_kam));
  const TMovementKind kind = GetMovementKind(common::RightAlignNumberOrZero(d.Receipt->Kind, 2));
  // The checks form one chain, so the user sees the first failure only. Amounts up to 0.0095 count
  // as zero, which lets 0.01, the smallest amount with two decimals, through.
  std::string refusal;
  if (kind.Found && kind.MovementType != 1)
    refusal = std::string("Požadovaný typ pohybu: <\x02Příjem\x02>~Použitý typ pohybu   : <\x01Výdej\x01>"_kam);
  else if (common::IsBlankOrZero(d.Receipt->Number)) refusal = "Číslo dokladu nesmí být nulové"_kam;
  else if (common::IsBlankOrZero(d.Receipt->Invoice)) refusal = "Číslo faktury nesmí být nulové"_kam;
  else if (std::fabs(w.TotalValue) <= 0.0095) refusal = "Celková hodnota za doklad je nulová"_kam;
  else if (std::fabs(w.SumValues) <= 0.0095) refusal = "Součet hodnot všech řádků dokladu je nulový"_kam;
  if (!refusal.empty()) {
    WarningHook(BoxedLineHook(title2) + refusal);
    return false;
  }
  // A difference below one hundredth passes without a question. From 0.01 up the user must agree
  // to have the prices adjusted; a no returns false and the page comes back.
  if (std::fabs(w.Difference) > 0.0095) {
    if (!QuestionHook(
            BoxedLineHook(title2) + std::string("Rozdíl mezi součtem za řádky a celkovou hodnotou za doklad je "_kam) +
            Trimmed(common::FormatRealByPicture("########.##", "########.##", w.Difference)) + " " +
            shell::GlobalSettings().UcetniMena_Znak + "~\x01" + std::string("Doladit ceny automaticky?"_kam) + "\x01"))
      return false;
    DistributeReceiptDifference(d.Lines, w);
  }
  return true;
}

// Shows the pages in turn and answers Realise once the last one passes. Leaving or skipping on a
// later page returns at once; the earlier pages' figures are then already in the lines, but
// RealiseOrder stores nothing in that case.
TRealisationChoice RealisationScreen(TRealisationScreenData& d) {
  TRealisationPages p(d);
  for (int page = 0; page < p.pages; ++page) {
    std::vector<TScreenLine> rows = p.RowsOfPage(page);
    const TRealisationChoice choice = p.RunPage(page, rows);
    if (choice != TRealisationChoice::Realise) return choice;
    p.TakePage(page, rows);
    if (page + 1 < p.pages) continue;
    // The last page stays until its numbers or its receipt pass.
    if (!p.receipt && d.Target != nullptr) {
      // Cancels the loop's increment, so the same page runs again: on page 2 the counter drops to
      // 1 and returns to 2.
      if (!p.TargetNumberTaken()) --page;
    } else if (p.receipt) {
      if (!p.ReceiptAccepted()) --page;
    }
  }
  return TRealisationChoice::Realise;
}

// ---- One order ------------------------------------------------------------------------

void WriteCreated(uint8_t target, std::string_view number) {
  // For stored trade documents. A receipt writes its own line in RealiseOrder, because CreatedText
  // would call it an invoice.
  print::WriteReportLine(" === " + CreatedText(target) + "[" + Trimmed(number) + "] ===");
  print::WriteReportLine("");
  RealisationResult().Documents.push_back(Trimmed(number));
}

// Callback of the record pass, run once for each order. It returns false only when the user ended
// the screen; a skipped order, one without deliveries or one whose document was not stored returns
// true.
bool RealiseOrder(recfile::TRecordFile* f, uint8_t* record) {
  TRealisationWork& w = St().Work;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  TTradeDocumentHeader order{};
  std::memcpy(&order, record, sizeof order);
  // Kept as the old image for StoreOrder, while order is changed below.
  const TTradeDocumentHeader unchanged = order;
  const int32_t number = f->CurrentRecord;
  // The work record is shared by the whole run, so the figures of the order before must go. Target
  // stays.
  for (TRealisationLine& e : w.Lines) e = TRealisationLine{};
  w.TotalValue = w.SumValues = w.Difference = 0;
  TDocumentLine* buffer = TradeDocumentLineBuffer().Lines.get();
  ClearTradeDocumentLines();
  if (!LoadTradeDocumentLines(CurrentTradeFiles().Lines, order)) return true;
  // Copied before PrepareRealisationLines works on the buffer. These lines go back into the order
  // later, with its own prices.
  std::vector<TDocumentLine> orderLines(buffer, buffer + kLines);
  const bool stockSwitch = ins.OdpisObjednavkou != 0;
  PrepareRealisationLines(order, buffer, w, stockSwitch);
  // Cleared in the working copy before the target is made from it; unchanged and base still hold
  // the stored value.
  std::memset(order.POCRADTX, 0, sizeof order.POCRADTX);

  TTradeDocumentHeader target{};
  TStockReceiptRequest receipt;
  TRealisationScreenData data;
  data.Order = &order;
  data.Lines = buffer;
  data.Work = &w;
  if (w.Target == rtStockReceipt) {
    TStockMovementHeader m{};
    stock::NewMovementHeader(m);
    stock::AssignStockDocumentNumber(m);
    // Only a proposal for the screen: a blank or zero number from the series becomes 1.
    receipt.Number = common::IsBlankOrZero(m.DOKLAD.view()) ? std::string("1") : Trimmed(m.DOKLAD.view());
    receipt.Kind = Trimmed(ins.PohybPrijem.view());
    receipt.Invoice = Trimmed(ins.InsFakturaRVN.view());
    data.Receipt = &receipt;
  } else {
    // Done before the screen runs, because the last page shows the number prepared here.
    InitRealisationTarget(order, w.Target, target);
    data.Target = &target;
  }
  // The stored order with what an imported realisation brings into it.
  TTradeDocumentHeader base = unchanged;
  // An import shows no screen. A failed match counts as Skip, so the pass goes on with the next
  // order.
  const TRealisationChoice choice = !St().Import ? RealisationScreen(data)
                                    : ApplyImportedRealisation(base, orderLines.data(), buffer, w)
                                        ? TRealisationChoice::Realise
                                        : TRealisationChoice::Skip;
  if (choice != TRealisationChoice::Realise) return choice == TRealisationChoice::Skip;
  // Without a delivery no document is made and the order stays as it was.
  if (!HasDelivery(buffer)) return true;
  // Both return paths after this point close the window again.
  WaitBoxHook("Realizace objednávky"_kam);
  // The order keeps its own prices: only the deliveries go back into it.
  for (int i = 0; i < kLines; ++i) orderLines[size_t(i)].FAKTMNOZ = buffer[i].FAKTMNOZ;
  if (w.Target == rtStockReceipt) {
    // Kept in the installation record as the invoice number offered for the next receipt; an empty
    // one is stored as 0.
    ins.InsFakturaRVN = common::RightAlignNumberOrZero(Trimmed(receipt.Invoice.empty() ? "0" : receipt.Invoice), 10);
    std::vector<bool> received;
    const bool complete = CreateStockReceipt(order, buffer, w, receipt, received);
    // Goods lines with a delivery that did not get into stock are listed in the protocol.
    for (int i = 0; i < kLines; ++i)
      if (!received[size_t(i)] && IsRealisationGoodsLine(buffer[i]) && std::fabs(double(buffer[i].FAKTMNOZ)) >= 0.00001)
        print::WriteReportLine(std::string("Nepřijato na sklad : "_kam) + Trimmed(buffer[i].SKLAD.view()) + "/" +
                               Trimmed(buffer[i].SKLPOLOZ.view()));
    (void)complete;
    // Lines that are not goods have no stock movement, so they count as taken. With a received
    // goods line, a refused one and a text line the marks are true, false, true, and the refused
    // line is not booked as delivered.
    std::vector<bool> took = received;
    for (int i = 0; i < kLines; ++i)
      if (!IsRealisationGoodsLine(buffer[i])) took[size_t(i)] = true;
    TTradeDocumentHeader kept = base;
    UpdateDeliveredQuantities(kept, orderLines.data(), w, &took);
    StoreOrder(f, unchanged, number, kept, orderLines.data());
    // With nothing received there is no receipt to report or count.
    if (std::any_of(received.begin(), received.end(), [](bool b) { return b; })) {
      print::WriteReportLine(std::string(" === vytvořen příjem na sklad : ["_kam) + Trimmed(receipt.Number) + "] ===");
      print::WriteReportLine("");
      RealisationResult().Documents.push_back(Trimmed(receipt.Number));
      ++w.Documents;
    }
    CloseWindowHook();
    return true;
  }
  // The target: the lines with a delivery, each remembering what remained.
  std::vector<TDocumentLine> lines(kLines);
  // Packs the delivered lines together: deliveries 5, 0, 2 fill the first two places, and the rest
  // stay empty.
  int count = 0;
  for (int i = 0; i < kLines; ++i) {
    if (std::fabs(double(buffer[i].FAKTMNOZ)) < 0.00001) continue;
    TDocumentLine l = buffer[i];
    // Taken by the order's line index, not by the packed position.
    l.POZADMNO = w.Lines[size_t(i)].Remaining;
    l.STORNO_MNO = 0.0;
    lines[size_t(count++)] = l;
  }
  // From here to the second swap the current files are the target's. Both outcomes of the save
  // must reach that swap, or the order would be stored into the wrong file.
  SwapTradeDocumentFilePairs();
  recfile::TRecordFile* targetFile = CurrentTradeFiles().Header;
  // Counted ahead of the save and taken back if the save fails.
  ++w.Documents;
  target.CISOBJEDNA = order.CISLOFA;
  RecomputeVat(target, lines.data(), TargetModule(w.Target), ins.SlevaCilovyDoklad != 0);
  NormalizeTradeDocumentHeader(target);
  targetFile->UpdateMode = 0;
  TTradeStoreImages& images = TradeStoreImages();
  // A new document has no earlier state: the old image equals the new one and the record number is
  // 0.
  images.Current = target;
  images.Old = target;
  images.OldHeaderRecord = 0;
  // Replaces the order's lines in the shared buffer. Their deliveries are already in orderLines,
  // which is what the order is stored from.
  std::copy(lines.begin(), lines.end(), buffer);
  const uint8_t keptModule = CurrentTradeModuleCode();
  // For this one save the target's own stock switch follows the order's switch. The user's setting
  // returns right after the save, whether it succeeded or not.
  uint8_t* stock = StockSwitchOf(w.Target);
  const uint8_t keptStock = *stock;
  CurrentTradeModuleCode() = TargetModule(w.Target);
  *stock = stockSwitch ? 1 : 0;
  const bool stored = SaveTradeDocument(1, false);
  *stock = keptStock;
  std::string made;
  if (stored) {
    recfile::FlushRecordFile(targetFile);
    recfile::FlushRecordFile(CurrentTradeFiles().Lines);
    // Read from the image after the save, so the protocol and the order's link name the number as
    // stored.
    made = images.Current.CISLOFA.str();
    WriteCreated(w.Target, made);
    // A copy dated with the working date serves as the pattern for later defaults; the stored
    // document is not touched.
    TTradeDocumentHeader remembered = images.Current;
    remembered.DENPOVIN = common::WorkingDate();
    RememberDocumentDefaults(targetFile, TargetKind(w.Target), remembered, true);
  } else {
    --w.Documents;
    recfile::ResetEngineStatus();
    print::WriteReportLine(std::string(" === doklad nebyl vytvořen : objednávka ["_kam) +
                           Trimmed(order.CISLOFA.view()) + "] ===");
    print::WriteReportLine("");
  }
  // The module code and the file pair return before the order is stored, since StoreOrder depends
  // on both.
  CurrentTradeModuleCode() = keptModule;
  SwapTradeDocumentFilePairs();
  // The order is changed only after its document exists, so a failed save leaves its quantities
  // open for another run.
  if (stored) {
    TTradeDocumentHeader kept = base;
    UpdateDeliveredQuantities(kept, orderLines.data(), w);
    // Links the order to its successor by kind and number.
    kept.TYPPOTOMKA = SuccessorKind(w.Target);
    kept.CISPOTOMKA = made;
    StoreOrder(f, unchanged, number, kept, orderLines.data());
  }
  CloseWindowHook();
  return true;
}

}  // namespace

// Emptied at the start of a run and filled while it goes on; it stays readable after the run until
// the next one starts.
TRealisationResult& RealisationResult() {
  static TRealisationResult r;
  return r;
}

// Year and month take one character each, then two digits each for day, hour and minute. On the
// 5th at 50850 seconds the digits are 051407: 50850 / 3600 is 14, and 847 minutes leave 7. The
// seconds do not enter the name.
std::string RealisationProtocolName(int32_t date, int32_t seconds, uint8_t orderKind) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", int(d) % 100, int(seconds / 3600) % 100, int(seconds / 60 % 60));
  return std::string(1, common::DigitChar(y - 1990)) + common::DigitChar(m) + buf + ".L" +
         (orderKind == 0 ? "P" : "V") + "O";
}

uint8_t RealisationTargetMenu() {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  for (;;) {
    // An unset choice (0) is treated as 2, delivery notes. The stored values do not follow the
    // menu rows: value 2 is row 1 and value 1 is row 2, hence the mapping in current and again in
    // target.
    const uint8_t t = ins.InsCilRealizaceObj == 0 ? 2 : ins.InsCilRealizaceObj;
    const auto mark = [t](uint8_t v) { return std::string(t == v ? "[X] " : "[ ] "); };
    const std::vector<std::string> items = {
        mark(2) + std::string("1. Dodací listy"_kam), mark(1) + "2. Faktury", mark(3) + "3. Prodejky",
        std::string("4. Prodejní ceny "_kam) + (ins.InsTypCeny == 2 ? std::string(" ze skladových karet  "_kam)
                                                                    : std::string(" podle objednávky     "_kam))};
    const int current = t == 2 ? 1 : t == 1 ? 2 : 3;
    const int left = std::max(1, (platform::ScreenColumns() - 50) / 2 + 1);
    const int top = std::max(1, (platform::ScreenRows() - 8) / 2 + 1);
    const std::vector<std::string> hints = {std::string("Z objednávek budou vytvořeny dodací listy"_kam),
                                            std::string("Z objednávek budou vytvořeny faktury"_kam),
                                            std::string("Z objednávek budou vytvořeny prodejky"_kam)};
    const int chosen = codelists::ChooseFromMenu(left, top, " Realizace objednávek"_kam, items, current, hints);
    // Leaving the menu returns 0, which the caller takes as no target.
    if (chosen <= 0) return 0;
    // The price choice is no target: it changes the setting and the menu is drawn again with the
    // new text. The setting stays changed even if the menu is then left.
    if (chosen == 4) {
      const std::vector<std::string> prices = {
          std::string(ins.InsTypCeny != 2 ? "[X] " : "[ ] ") + std::string("1. Historické, podle objednávky"_kam),
          std::string(ins.InsTypCeny == 2 ? "[X] " : "[ ] ") + std::string("2. Aktuální, ze skladových karet"_kam)};
      const int p = codelists::ChooseFromMenu(
          left + 4, top + 4, std::string(" Prodejní ceny "_kam), prices, ins.InsTypCeny == 2 ? 2 : 1,
          {std::string("Historické, z objednávky"_kam), std::string("Aktuální, ze skladové karty"_kam)});
      // Leaving the price menu keeps the former setting.
      if (p > 0) ins.InsTypCeny = uint8_t(p);
      continue;
    }
    const uint8_t target = chosen == 1 ? rtDeliveryNote : chosen == 2 ? rtInvoice : rtCashSale;
    // Remembered as the row preselected next time.
    ins.InsCilRealizaceObj = target;
    return target;
  }
}

void SelectOpenOrders(recfile::TRecordFile* f) {
  TTradeDocumentHeader buffer{};
  // The filter gets raw record bytes and copies them into a header before reading the field. An
  // order is open while DENXPORT is zero; SelectDeliveredOrders takes those above zero.
  ui::SelectRecordsByFilter(f, HeaderBytes(buffer), [](const uint8_t* r) {
    TTradeDocumentHeader h{};
    std::memcpy(&h, r, sizeof h);
    return h.DENXPORT == 0;
  });
}

void SelectDeliveredOrders(recfile::TRecordFile* f) {
  TTradeDocumentHeader buffer{};
  ui::SelectRecordsByFilter(f, HeaderBytes(buffer), [](const uint8_t* r) {
    TTradeDocumentHeader h{};
    std::memcpy(&h, r, sizeof h);
    return h.DENXPORT > 0;
  });
}

void RunOrderRealisation(recfile::TRecordFile* f, uint8_t orderKind, bool import) {
  if (f == nullptr) return;
  // Checked before the protocol is opened, so a run without its import files leaves no output
  // behind.
  if (import && !RealisationImportFilesReady()) return;
  RealisationResult() = TRealisationResult{};
  const platform::TLocalTime now = platform::Clock().Now();
  const std::string name =
      shell::GetOrdersFolder() +
      RealisationProtocolName(common::WorkingDate(), now.hour * 3600 + now.minute * 60 + now.second, orderKind);
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  // A true answer means the output did not open; the run ends before it has touched the run state
  // or the files.
  if (print::OpenReportOutput(print::EmptyProcedure)) return;
  RealisationResult().ProtocolFile = name;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Held for the whole run and put back at the end, whichever way the steps between went.
  const uint8_t keptEvid = ins.InsEvidObjedNaSklKarte;
  St() = TRealisationState{};
  St().OrderKind = orderKind;
  St().Import = import;
  bool go = true;
  // Without a selection the current order is realised alone, provided it can be read and the query
  // about full delivery agrees. With a selection that query is not asked here.
  if (!import && recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    TTradeDocumentHeader h{};
    go = f->CurrentRecord > 0 && recfile::ReadRecordAt(f, HeaderBytes(h), f->CurrentRecord) &&
         OrderFullyDeliveredQuery(h);
    recfile::ResetEngineStatus();
  }
  uint8_t target = 0;
  // Order kind 1 goes straight to a stock receipt; the other kinds ask for the target. A refused
  // start leaves target at 0, which skips the work below.
  if (go) target = orderKind == 1 ? uint8_t(rtStockReceipt) : RealisationTargetMenu();
  bool imported = false;
  // Runs after the target is chosen, so leaving the menu does not start the import. imported stays
  // false unless the preparation succeeded, and the closing steps depend on it.
  if (go && target != 0 && import) go = imported = PrepareRealisationImport(f);
  if (go && target != 0) {
    St().Work.Target = target;
    // A line buffer the caller already holds is used and left alone; one allocated here is freed
    // here.
    const bool allocated = TradeDocumentLineBuffer().Allocated;
    if (!allocated) AllocateTradeDocumentLines();
    // A stock receipt needs no second file pair, so there is none to open or close.
    const bool pair = target != rtStockReceipt;
    if (target == rtInvoice)
      OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
    if (target == rtDeliveryNote)
      OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileDodlistH), shell::GetFileName(kFileDodlistR));
    if (target == rtCashSale)
      OpenSecondIssuedInvoiceFiles(shell::GetFileName(kFileProdejH), shell::GetFileName(kFileProdejR));
    TTradeDocumentHeader buffer{};
    // An import realises the orders it paired, never the current one alone.
    if (!import || recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0)
      recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", f, HeaderBytes(buffer), RealiseOrder);
    recfile::ResetEngineStatus();
    if (pair) CloseSecondIssuedInvoiceFiles();
    recfile::FlushRecordFile(f);
    if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
    if (!allocated) FreeTradeDocumentLines();
    // The selection is dropped after the pass, so the same orders are not taken again by the next
    // run.
    if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, f);
    if (!import)
      ReportHook(BoxedLineHook("Realizace objednávek"_kam) + std::string("Realizace objednávek byla ukončena."_kam));
  }
  // Reached on each path after a successful open, and before the import shows the finished
  // protocol from its file.
  print::CloseReportOutput();
  ins.InsEvidObjedNaSklKarte = keptEvid;
  if (imported) {
    FinishRealisationImport(f, name);
    recfile::ViewReportHook(name);
  }
}

}  // namespace orb::trade
