/*
 * Holds the actions and selections that work on issued documents outside their entry screen.
 * Actions that change a header read or receive its old image, edit a copy and pass both to
 * RewriteTradeDocumentHeader; a change of period then carries the difference on into the
 * micro-saldo. Other functions decide without writing: whether a reminder is refused, what to ask
 * before a payment, and which documents a selection takes. The selection conditions and the
 * write-off date are kept in function-local statics shared by all callers. For the export, pending
 * documents are counted and marked through the same index.
 */
#include "trade/core/document_actions.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "records/invoices/document_line.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/micro_saldo.h"
#include "records/stock/stock_item.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"
#include "records/stock/stock_files.h"

namespace orb::trade {

namespace {

bool ReadLine(recfile::TRecordFile* lines, const TTradeDocumentHeader& h, int n, invoices::TDocumentLine& l) {
  if (lines == nullptr) return false;
  l = invoices::TDocumentLine{};
  // The line's key is made from the document number and the line number, so lines are found
  // without an index over their header.
  l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), n);
  const bool ok = recfile::ReadRecordByMainKey(lines, reinterpret_cast<uint8_t*>(&l));
  recfile::ResetEngineStatus();
  return ok;
}

// The mikrosaldo entry of the header (line 0) or of a line, from the old
// and the new header, and the difference applied.
void FollowInMicroSaldo(const TTradeDocumentHeader& old, const TTradeDocumentHeader& now,
                        const invoices::TDocumentLine* line, int n) {
  // Both entries are built from the same line, so any difference between them comes from the
  // header alone.
  ledger::TMicroSaldoRecord before{}, after{};
  receivables::MakeMicroSaldoFromIssuedInvoice(HeaderBytes(old), line, n, before);
  receivables::MakeMicroSaldoFromIssuedInvoice(HeaderBytes(now), line, n, after);
  receivables::UpdateMicroSaldo(receivables::kMsUpdate, before, after);
}

}  // namespace

THook<bool(recfile::TRecordFile*, bool)> PickIssuedAdvanceInvoiceHook{
    [](recfile::TRecordFile*, bool) { return false; }};

// The edited header is normalised in place, so the caller sees the stored form afterwards. The old
// image must be the record as it was read, since the update receives both.
bool RewriteTradeDocumentHeader(recfile::TRecordFile* header, const TTradeDocumentHeader& old,
                                TTradeDocumentHeader& edited, int32_t number) {
  NormalizeTradeDocumentHeader(edited);
  return recfile::UpdateRecord(header, HeaderBytes(old), HeaderBytes(edited), number);
}

bool ChangeDocumentPeriod(recfile::TRecordFile* header, recfile::TRecordFile* lines, int32_t number,
                          std::string_view period) {
  TTradeDocumentHeader old{};
  if (header == nullptr || !recfile::ReadRecordAt(header, HeaderBytes(old), number)) return false;
  TTradeDocumentHeader now = old;
  now.OBDOBI = period;
  // Any one of the three fields is enough to refuse, and nothing has been written at this point.
  if (old.CISUZ143 != 0 || old.UZAV_DPH != 0 || old.SKLADOVAFA != 0) {
    WarningHook(BoxedLineHook("Zákaz změny období"_kam) + std::string("Faktura číslo : "_kam) +
                common::TrimText(old.CISLOFA.view()) + "~~" +
                std::string("Faktura je uzavřena uzávěrkou nebo je skladová."_kam));
    return false;
  }
  if (!RewriteTradeDocumentHeader(header, old, now, number)) return false;
  // The header is already stored, so a micro-saldo that is not open still counts as success.
  if (!ledger::IsMicroSaldoOpen()) return true;
  FollowInMicroSaldo(old, now, nullptr, 0);
  // Number 0 was the header's own entry, so lines count from 1. A line that cannot be read is left
  // out and does not undo the change.
  for (int n = 1; n <= old.POCRADK; ++n) {
    invoices::TDocumentLine l;
    if (ReadLine(lines, old, n, l)) FollowInMicroSaldo(old, now, &l, n);
  }
  return true;
}

// 1.005 times 1000 is stored as slightly less than 1005 and would be cut to 1004; the small nudge
// gives 1005. Further decimals are cut, not rounded: 2.0019 gives 2001. The result is a 32-bit
// integer, so the quantity has to stay below about 2147483.
int32_t ProductionQuantityThousandths(double quantity) {
  // The entry has three decimals; a binary fraction just below a thousandth
  // must not lose it.
  return int32_t(std::trunc(quantity * 1000.0 + (quantity >= 0 ? 1e-7 : -1e-7)));
}

bool StoreProductionQuantity(recfile::TRecordFile* header, int32_t number, double quantity) {
  TTradeDocumentHeader old{};
  if (header == nullptr || !recfile::ReadRecordAt(header, HeaderBytes(old), number)) return false;
  TTradeDocumentHeader now = old;
  now.POZADAVEK = ProductionQuantityThousandths(quantity);
  return RewriteTradeDocumentHeader(header, old, now, number);
}

// Each later test overwrites the earlier reason, so the last one that applies is given: an invoice
// both unprinted and paid is refused as paid. On the due date itself the second test does not
// apply.
TReminderRefusal ReminderRefusal(const TTradeDocumentHeader& h, int32_t today) {
  TReminderRefusal r;
  if (h.DENTISKU == 0) r = {1, std::string("Faktura nebyla ještě vytisknuta.~"_kam)};
  if (today < h.DENSPLAT)
    r = {2, std::string("U faktury nebyla překročena splatnost.~Datum splatnosti faktury je ["_kam) + "\x01" +
                common::DateToText("dd.mm.rrrr", h.DENSPLAT) + "\x01" + "]."};
  if (common::IsZeroAmount(InvoiceRemainingAmount(h))) r = {3, std::string("Faktura je už uhrazena."_kam)};
  return r;
}

TPaymentPickQuestion AdvanceInvoicePaymentQuestion(const TTradeDocumentHeader& h) {
  TPaymentPickQuestion q;
  // A period beginning with 00 marks an advance invoice, and this question then comes first even
  // when nothing remains to be paid. For an unpaid ordinary invoice the title and text keep their
  // defaults.
  if (h.OBDOBI.view().substr(0, 2) == "00") {
    q.Title = std::string("Úhrada zálohové faktury"_kam);
    q.Text = std::string("Chcete provést úhradu zálohové faktury?"_kam);
  } else if (common::IsZeroAmount(InvoiceRemainingAmount(h))) {
    q.Title = std::string("Faktura je už uhrazena"_kam);
    q.Text = std::string("~Chcete fakturu znovu převzít k provedení úhrady nebo přeplatku ?"_kam);
  }
  // The note is independent of the question above and is passed on only while SPLNENO is 0.
  if (!common::TrimText(h.PRIPOMINKA.view()).empty() && h.SPLNENO == 0)
    q.NoteReport = common::TrimText(h.PRIPOMINKA.view());
  return q;
}

bool SaveAdditionalData(recfile::TRecordFile* header, const TTradeDocumentHeader& old, TTradeDocumentHeader& edited,
                        int32_t number) {
  // DOKLAD_ZAS is kept only on a header with SKLADOVAFA set; it is emptied here, before the header
  // is written.
  if (edited.SKLADOVAFA == 0) edited.DOKLAD_ZAS = "";
  const bool ok = RewriteTradeDocumentHeader(header, old, edited, number);
  // The file is flushed after a failed rewrite too; the answer was taken before and is not
  // affected.
  recfile::FlushRecordFile(header);
  return ok;
}

bool WriteOffSelectionFilter(const TTradeDocumentHeader& h, recfile::TRecordFile* lines, int32_t supplyDate,
                             std::string_view movementKinds, bool stockLinked) {
  // These tests need nothing but the header, so most of the file reading is spared for documents
  // that cannot qualify.
  if (h.SKLADOVAFA != 0 || h.DENPOVIN != supplyDate) return false;
  if (!codelists::AccountInSetExpression(h.DRUHPOHYBU.view(), movementKinds)) return false;
  for (int n = 1; n <= h.POCRADK; ++n) {
    invoices::TDocumentLine l;
    if (!ReadLine(lines, h, n, l) || common::IsBlankOrZero(l.SKLPOLOZ.view())) continue;
    if (!stockLinked) continue;
    TStockItem item{};
    item.SKLAD = l.SKLAD;
    item.SKLPOL = l.SKLPOLOZ;
    stock::NormalizeStockItemRecord(item);
    const bool exists = stock::ReadStockItem(item);
    recfile::ResetEngineStatus();
    // With stockLinked set, the first line whose stock item exists settles the matter and the
    // remaining lines are not read.
    if (exists) return true;
  }
  return false;
}

// One set of conditions lives as long as the program runs, so what was entered last is offered
// again to the next caller.
TInvoiceSelectionConditions& InvoiceSelectionConditions() {
  static TInvoiceSelectionConditions c;
  return c;
}

namespace {
// Zeros on the left make a comparison of texts agree with one of numbers: "123" becomes "00000123"
// and sorts below "00000200". A blank gives eight zeros, and a longer text keeps its first eight
// characters.
std::string Ico8(std::string_view ico) {
  std::string t = common::TrimText(ico);
  if (t.size() < 8) t.insert(0, 8 - t.size(), '0');
  return t.substr(0, 8);
}
}  // namespace

// field tells which of the four limits was just entered. That one is kept where possible and its
// partner is moved, so the range does not end before it begins.
void NormalizeInvoiceSelectionConditions(TInvoiceSelectionConditions& c, int field) {
  // Must be noted before the padding, which turns a blank IČ into zeros.
  const bool fromEmpty = common::TrimText(c.IcoFrom).empty();
  c.IcoFrom = Ico8(c.IcoFrom);
  c.IcoTo = Ico8(c.IcoTo);
  switch (field) {
    case 0:
      if (fromEmpty) {
        c.IcoFrom = "00000000";
        c.IcoTo = "99999999";
      } else if (c.IcoFrom > c.IcoTo) {
        // From 00000500 to 00000300 becomes 00000500 to 00000500 here; entered through field 1,
        // the same pair becomes 00000300 to 00000300.
        c.IcoTo = c.IcoFrom;
      }
      break;
    case 1:
      if (c.IcoFrom == "99999999") c.IcoFrom = "00000000";
      if (c.IcoTo < c.IcoFrom) c.IcoFrom = c.IcoTo;
      break;
    case 2:
      // With no start date the end is overwritten by a fixed value, whatever was entered there
      // before.
      if (c.IssuedFrom == 0) c.IssuedTo = 876581;
      else if (c.IssuedTo < c.IssuedFrom) c.IssuedTo = c.IssuedFrom;
      break;
    case 3:
      if (c.IssuedTo < c.IssuedFrom) c.IssuedFrom = c.IssuedTo;
      break;
    default: break;
  }
}

// Both ends of each range are included. The conditions must have been normalised first, because
// the IČ is compared as text of eight characters. An unprinted invoice has DENTISKU 0 and passes
// only when PrintedFrom is not above 0.
bool InvoiceSelectionPasses(const TTradeDocumentHeader& h, const TInvoiceSelectionConditions& c) {
  const std::string ico = Ico8(h.ICOODBER.view());
  return ico >= c.IcoFrom && ico <= c.IcoTo && h.DENODESL >= c.IssuedFrom && h.DENODESL <= c.IssuedTo &&
         h.DENTISKU >= c.PrintedFrom && h.DENTISKU <= c.PrintedTo;
}

int32_t& WriteOffSelectionDate() {
  static int32_t date = 0;
  return date;
}

int32_t PendingExportCount(recfile::TRecordFile* header) {
  return header == nullptr ? 0 : recfile::KeyCount(header, 18);
}

int32_t MarkPendingExport(recfile::TRecordFile* header) {
  if (header == nullptr || recfile::SelectionState.Selection == nullptr) return 0;
  TTradeDocumentHeader h{};
  std::string key;
  int32_t number = 0, marked = 0;
  // The walk must start at the beginning of index 18, not where an earlier reading left it.
  recfile::ClearKeyPosition(header, 18);
  while (recfile::ReadNextByKey(header, HeaderBytes(h), 18, number, key)) {
    // The call below toggles, so a record already marked would lose its mark. The count therefore
    // covers new marks alone, and a second run over the same selection returns 0.
    if (recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) continue;
    recfile::ToggleRecordMark(header, number, recfile::SelectionState.Selection);
    ++marked;
  }
  recfile::ResetEngineStatus();
  return marked;
}

std::string PendingExportQuestion(int32_t count) {
  return std::string("Počet dokladů k exportu : ["_kam) + std::to_string(count) + "] " +
         std::string("~~Chcete provést export dokladů?"_kam);
}

}  // namespace orb::trade
