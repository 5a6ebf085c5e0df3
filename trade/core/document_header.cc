/*
 * Keeps one process-wide set of totals for the documents marked in a list and searches a header's
 * text fields. Marking and unmarking pass through the same addition with opposite signs, so the
 * totals hold only if both see the same amount and line count.
 */
#include "trade/core/document_header.h"

#include "trade/core/record_helpers.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::trade {

// ---- Selection totals ------------------------------------------------------------

TTradeSelectionTotals& TradeSelectionTotals() {
  static TTradeSelectionTotals totals;
  return totals;
}

void AddToSelectionTotals(const TTradeDocumentHeader& h, bool marked) {
  // An unmarked document is added with sign -1: with FAKTUKCS 100 and POCRADK 3 it takes back 1
  // from Count, 100 from Sum and 3 from Lines.
  auto& t = TradeSelectionTotals();
  const int sign = marked ? 1 : -1;
  t.Count += sign;
  t.Sum += sign * double(h.FAKTUKCS);
  t.Bytes += sign * TradeDocumentSizeInBytes(h.POCRADK);
  t.Lines += sign * int32_t(h.POCRADK);
}

void ResetTradeDocumentHookState() { TradeSelectionTotals() = {}; }

// ---- Full-text search ---------------------------------------------------------------

bool TradeDocumentHeaderContains(const TTradeDocumentHeader& h, std::string_view text) {
  const std::string_view fields[] = {
      h.DRUHDODA.view(),  h.KONSTSYM.view(), h.CISOBJ.view(),   h.TEXTFAKT.view(), h.VYSTAVIL.view(),
      h.DICODBER.view(),  h.SUAUODBE.view(), h.CISLODBE.view(), h.NAZODBE1.view(), h.NAZODBE2.view(),
      h.ADRESA1.view(),   h.ADRESA2.view(),  h.ICOODBER.view(), h.KONPRIJ1.view(), h.KONPRIJ2.view(),
      h.PRIJEMC1.view(),  h.PRIJEMC2.view(), h.PSCPRIJ.view(),  h.ZPUSDOPR.view(), h.DUVODZKR.view(),
      h.JEDVYSKL.view(),  h.OBLAST.view(),   h.KODMENY.view(),  h.KODBANKY.view(), h.UCTBANKY.view(),
      h.DOKLA143.view(),  h.OBDOBI.view(),   h.STRED.view(),    h.UCTB_ODB.view(), h.KODB_ODB.view(),
      h.CISDEALER.view(), h.NAZODBE3.view(), h.POLE1.view(),    h.POLE2.view(),    h.POLE3.view(),
      h.POLE4.view(),     h.POLE5.view(),    h.POLE6.view(),    h.CISLOFA.view(),  h.VARSYMB.view(),
      h.OBECKPRIJ.view(), h.PSCK.view(),     h.KONTAKT.view()};
  // Only the field is upper-cased, so the caller must pass text already in upper case. An empty
  // text matches at the first field.
  for (std::string_view f : fields)
    if (common::KamUpCaseText(f).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace orb::trade
