/*
 * Prepares what a document list shows around its rows and checks the accounting period against the
 * stored documents. The title and the sort menu are computed from the arguments and the caption of
 * the document number, while the period check reads the current header file, asks the user and may
 * change the shared period setting. The key numbers given out by the menu are the ones the title
 * function later tests for the unpaid-only lists.
 */
#include "trade/core/document_list.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "records/stock/stock_files.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"
#include "common/amount_pictures.h"
#include "common/periods.h"

namespace orb::trade {

namespace {

constexpr int kTitleLength = 60;
// The entries of this key begin with the two-character period code, which is what lets
// CheckSuspiciousPeriod find the latest period from a single entry.
constexpr int kPeriodKey = 8;

std::string S(std::string_view text) { return std::string(text); }

std::string PadLeft(std::string text, size_t width) {
  // A text already longer than the width is kept whole, so large totals widen the title instead of
  // losing digits.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The tail of item 3 and the text of item B of the kinds with export,
// invoicing or realisation dates.
struct TOpenItemTexts {
  std::string_view ItemThree;
  std::string_view ItemB;
};
TOpenItemTexts OpenItemTexts(TTradeDocumentKind kind) {
  switch (kind) {
    case dkDodaciList: return {" (datum fakturace = 0)"_kam, "B. Název odběratele (datum fakturace = 0)"_kam};
    case dkProdejka: return {" (nerealizované)"_kam, "B. Název odběratele (nerealizované)"_kam};
    case dkPrijataObjednavka:
    case dkVystavenaObjednavka: return {" (datum realizace = 0)"_kam, "B. Název odběratele (datum realizace = 0)"_kam};
    default: return {" (datum exportu = 0)"_kam, "B. Název odběratele (datum exportu = 0)"_kam};
  }
}

}  // namespace

bool UnpaidOnlyTradeDocumentKey(int key) { return key == 11 || key == 13; }

std::string TradeDocumentFrameTitle(const TTradeSelectionTotals& totals, int currentKey, uint8_t moduleCode) {
  // One marked document is enough to replace the unpaid-only title by the totals, even under key
  // 11 or 13.
  if (UnpaidOnlyTradeDocumentKey(currentKey) && totals.Count == 0)
    return std::string("<<<  Výpis neuhrazených faktur  >>>"_kam);
  std::string title = std::string(" Výběr : "_kam) + PadLeft(std::to_string(totals.Count), 4);
  if (moduleCode == 4) title += " " + PadLeft(std::to_string(totals.Bytes), 8) + " Byte ";
  else title += " / " + common::FormatAmountForPrint(totals.Sum) + std::string(" Kč "_kam);
  return title.substr(0, kTitleLength);
}

std::vector<TSortOrderItem> TradeDocumentSortItems(TTradeDocumentKind kind) {
  if (kind == dkNabidka) return {{S("1. Číslo nabídky"_kam), 1}, {S("2. Popis nabídky"_kam), 3}};
  if (kind == dkKalkulace)
    return {{S("1. Číslo výrobku"_kam), 1}, {S("2. Název výrobku"_kam), 3}, {S("3. Popis výrobku"_kam), 5}};
  const std::string caption = DocumentNumberCaption();
  const TOpenItemTexts open = OpenItemTexts(kind);
  // The number beside each text is the file key, not the menu position: item 2 selects key 11 and
  // item 5 selects key 2. Reordering the items therefore must not renumber the keys.
  return {
      {S("1. ") + caption + S(" (všechny)"_kam), 1},
      {S("2. ") + caption + S(" (neuhrazené)"_kam), 11},
      {S("3. ") + caption + S(open.ItemThree), 18},
      {S("4. ") + caption + S(" (připomínka úhrady)"_kam), 21},
      {S("5. Variabilní symbol "_kam), 2},
      {S("6. Text"), 3},
      {S("7. Číslo odběratele"_kam), 4},
      {S("8. IČ odběratele"_kam), 10},
      {S("9. IČ odběratele - neuhrazené "_kam), 13},
      {S("A. Název odběratele"_kam), 5},
      {S(open.ItemB), 19},
      {S("C. Datum vystavení"_kam), 20},
      {S("D. Datum splatnosti"_kam), 6},
      {S("E. Celková částka"_kam), 7},
      {S("F. Období + faktura"_kam), 8},
      {S("G. Doklad"), 9},
      {S("H. SuAu + faktura"), 12},
      {S("I. Jejich objednávka (nenulová)"_kam), 14},
      {S("J. Naše objednávka   (nenulová)"_kam), 15},
      {S("K. Druh pohybu + ") + caption, 16},
      {S("L. Potomek (nenulový) + "_kam) + caption, 22},
  };
}

void CheckSuspiciousPeriod() {
  recfile::TRecordFile* header = CurrentTradeFiles().Header;
  if (header == nullptr) return;
  std::string key;
  int32_t number = 0;
  const bool found =
      recfile::ClearKeyPosition(header, kPeriodKey) && recfile::PrevKeyEntry(header, key, number, kPeriodKey);
  // The status is reset before the result is judged, so a search that found nothing, as in an
  // empty file, leaves no engine error for later operations.
  recfile::ResetEngineStatus();
  if (!found || key.size() < 2) return;
  const std::string latestCode = key.substr(0, 2);
  const std::string current = common::PeriodSettings.ucetniObdobi;
  // The codes are compared as text, and the question is asked only when the set period is behind
  // the latest document. An equal or later period passes silently.
  if (common::PeriodCodeText(current) >= latestCode) return;
  const std::string latest = common::PeriodFromCodeText(latestCode);
  const std::string text =
      BoxedLineHook("Podezřelé účetní období !"_kam) + std::string("Aktuální nastavené období : ["_kam) + "\x01" +
      common::PeriodWithCentury(current) + "\x01" + "].~" + std::string("Nejvyšší období z dokladů : ["_kam) + "\x01" +
      common::PeriodWithCentury(latest) + "\x01" + "].~" + "\x02" + std::string("Nastavit období ["_kam) + "\x01" +
      common::PeriodWithCentury(latest) + "\x01" + std::string("] jako aktuální?"_kam) + "\x02";
  if (!QuestionHook(text)) return;
  // The new period must be stored before the stock files are reopened, because they are chosen by
  // it.
  common::PeriodSettings.ucetniObdobi = latest;
  // The stock files of the period follow it.
  if (stock::StockFilesOpen()) stock::ReopenStockFiles();
}

}  // namespace orb::trade
