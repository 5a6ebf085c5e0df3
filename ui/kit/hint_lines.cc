/*
 * Builds key-hint texts and draws them as one full-width screen row. The shared texts pass through
 * ShowKeyHints, which puts the help prefix in front and hands the result to WriteHintLine; that
 * function fits the text to the screen and writes it with the hint colours. A few texts change
 * with the shared settings, which are read at the moment of the call, so a changed setting shows
 * only when the hint is drawn again.
 */
#include "ui/kit/hint_lines.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

THintSettings& Settings() {
  static THintSettings s;
  return s;
}

std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, std::min(t.size(), n))); }

// In the texts below \1, \2 and \3 are the colour bytes, \21 the
// left-pointing triangle of the Enter key and \30 the up arrow.
void Show(std::string_view text) { ShowKeyHints(text); }

}  // namespace

// The colour bytes are octal escapes on purpose: \1F1 is byte 1 followed by F1, while a hex escape
// would swallow the F and the 1 as further digits. For the same reason a text must not put a digit
// from 0 to 7 straight after a short escape.
std::string_view HintPrefix() { return "\1F1\2-Pomoc "; }

THintSettings& HintSettings() { return Settings(); }

// Counts bytes 0 to 3, which take no screen column; the prefix gives 2. Text length minus this
// count is the visible width.
int CountHintControls(std::string_view text) {
  return int(std::count_if(text.begin(), text.end(), [](char c) { return uint8_t(c) < 4; }));
}

void WriteHintLine(std::string_view text, int row, const THintColors& colours) {
  // The limit of 200 is in bytes and includes the colour bytes.
  std::string t = Cut(text, 200);
  if (row > ScreenRows() || t.empty()) return;
  t = ScreenCodePage(t);
  int width = ScreenColumns();
  int visible = 0;
  size_t end = 0;
  // Finds the cut by visible columns. The prefix alone is 11 bytes but 9 columns, so on an
  // 80-column screen it gets 71 blanks. Colour bytes right after the last visible column are still
  // kept; the loop stops only at the next visible character.
  for (; end < t.size(); ++end) {
    if (uint8_t(t[end]) > 3) {
      if (visible == width) break;
      ++visible;
    }
  }
  t.resize(end);
  if (visible < width) t.append(size_t(width - visible), ' ');
  // The early return stands before this call, so that hiding and showing the mouse stay paired.
  HideMouse();
  FastWriteColors(1, row, t, colours.data());
  ShowMouse();
}

void ShowKeyHints(std::string_view text) {
  WriteHintLine(std::string(HintPrefix()) + std::string(text), ScreenRows() - 1, ColorSets().HintColors);
}

// One blank, since WriteHintLine draws nothing for an empty text; the padding clears the rest.
void ClearKeyHints() { WriteHintLine(" ", ScreenRows() - 1, ColorSets().HintColors); }

void ShowKeyHintsAlt(std::string_view text) {
  WriteHintLine(std::string(HintPrefix()) + std::string(text), ScreenRows(), ColorSets().HintColors);
}

void ShowKeyHintsAbove(std::string_view text) {
  WriteHintLine(std::string(HintPrefix()) + std::string(text), HintRow(), ColorSets().HintColors);
}

int HintRow() {
  // The row is chosen from what is on the screen now: if the first cell of the bottom row has the
  // background of the hint colours, a hint line is taken to be there. With attributes 70h and 7Fh
  // both shifts give 7, and the bottom row is returned; otherwise the row above it.
  uint8_t first = GetCell(1, ScreenRows()).attr;
  return ((first >> 4) == (ColorSets().HintColors[1] >> 4)) ? ScreenRows() : ScreenRows() - 1;
}

std::string PaymentKeyHint() {
  if (Settings().forbidPaymentKeyF6 || Settings().paymentKeySwitchOff) return "";
  return Cut("\1F6\2-Úhrada "_kam, 20);
}

void ShowHintsSelectInvoicesPrint() { Show("\1<+>\2-Výběr \1F6\2-Vytvoření faktur \1F9\2-Tisk \1ESC\2-Únik "_kam); }

void ShowHintsBrowseStandard(std::string_view extra) {
  std::string t("\1F2\2-Filtr \1F3\2-Nový \1F4\2-Oprav \1F5\2-Kopie "_kam);
  t += PaymentKeyHint();
  t += "\1F7\2-Třídění "_kam;
  t += "\1F8\2-Zruš "_kam;
  t += "\1F9\2-Tisk ";
  // The caller's text is cut at 20 bytes, colour bytes included.
  t += Cut(extra, 20);
  Show(t);
}

void ShowHintsDocumentsPosting() {
  Show("\1F3\2-Nový doklad \1F5\2-Zaúčtování \1F7\2-Třídění \1F9\2-Opis zaúčtování \1ESC\2-Únik "_kam);
}

void ShowHintsInvoiceBookPrint() {
  Show("\1F9\2-Tisk knihy vybraných faktur \1<+>\2,\1\21─┘\2-Výběr \1ESC\2-Únik "_kam);
}

void ShowHintsPaymentOrders() {
  if (Settings().paymentOrdersByList)
    Show("\1F7\2-Třídění \1F8\2-Datum \1F9\2-Příkaz \1F10\2-Výpis \1<+>\2-Hromadný výběr \1\21─┘\2-Výběr "_kam);
  else
    Show("\1F6\2-Export \1F8\2-Datum \1F9\2-Tisk \1F10\2-Výpis \1<+>\2,\1\21─┘\2-Výběr \1Ctrl_\21─┘\2-Změna účtu "_kam);
}

void ShowHintsSaveEscape() { Show("\1F2\2-Uložení \1ESC\2-Únik "_kam); }

void ShowHintsSaveCopyField() { Show("\1F2\2-Uložení \1<+>\2-Opis [\30] údaje \1ESC\2-Únik "_kam); }

void ShowHintsSaveCopyFieldInternal() {
  std::string t("\1F2\2-Ulož \1<+>\2-Opis [\30] údaje "_kam);
  if (Settings().internalInvoices) t += "\1F4\2-Interní faktury  "_kam;
  t += "\1ESC\2-Únik "_kam;
  Show(t);
}

void ShowHintsPostingSortPrintSelect() {
  Show("\1F5\2-Zaúčtování \1F7\2-Třídění \1F9\2-Tisk \1<+>\2,\1\21─┘\2-Výběr \1ESC\2-Únik "_kam);
}

void ShowHintsExportSortMark() {
  Show("\1F6\2-Export \1F7\2-Třídění \1<+>\2-Hromadný výběr \1<->\2-Zruš výběr \1ESC\2-Únik "_kam);
}

void ShowHintsFilterSortPrintMark() {
  Show("\1F2\2-Filtr \1F7\2-Třídení \1F9\2-Tisk \1<+>\2-Hromadný výběr \1<->\2-Zruš výběr \1ESC\2-Únik "_kam);
}

void ShowHintsArchiveTransfer() {
  // The third colour sets off the transfer's direction, and \2 before the closing bracket goes
  // back to the colour of the meanings.
  Show("\1F6\2-Převod [\3evidence -> archív\2] \1<+>\2-Výběr \1<->\2-Zruš výběr \1ESC\2-Únik "_kam);
}

void ShowHintsViewPostTransfer() {
  Show("\1F4\2-Prohlížení \1F5\2-Zaúčtování \1F6\2-Převod \1F8\2-Zrušení \1F9\2-Tisk \1F10\2-Výpis "_kam);
}

void ShowHintsNewEditDeletePrintSelect() {
  Show("\1F3\2-Nový \1F4\2-Oprava \1F8\2-Zrušení \1F9\2-Tisk \1<+>\2,\1\21─┘\2-Výběr "_kam);
}

void ShowHintsCalculationTable() { Show("\1Alt_K\2-Kalkulační tabulka \1ESC,F2\2-Únik do pořízení faktury "_kam); }

void ShowHintsNewEditSortDeletePrint() {
  Show("\1F3\2-Nový \1F4\2-Oprava \1F7\2-Třídění \1F8\2-Zrušení \1F9\2-Tisk \1ESC\2-Únik"_kam);
}

void ShowHintsOrdersRealisation() {
  Show("\1F3\2-Nová \1F4\2-Oprava \1F5\2-Kopie \1F6\2-Realizace \1F8\2-Zrušení \1F9\2-Tisk \1F10\2-Výpis \1+\2"_kam);
}

void ShowHintsFilterNewEditDeletePrintList() {
  Show("\1F2\2-Filtr \1F3\2-Nový \1F4\2-Oprava \1F8\2-Zrušení \1F9\2-Tisk \1F10\2-Výpis \1ESC\2-Únik "_kam);
}

void ShowHintsProductionPrices() {
  // With the prefix this text takes 79 columns, so a longer word here would lose its end on an
  // 80-column screen.
  Show("\1F3\2-Nový \1F4\2-Oprav \1F5\2-Kopie \1F6\2-Výroba \1F8\2-Zruš \1F9\2-Tisk \1F10\2-Výpis \1F11\2-Ceny"_kam);
}

void ShowHintsInvoicing() {
  Show("\1F3\2-Nový \1F4\2-Oprava \1F5\2-Kopie \1F6\2-Fakturace \1F8\2-Zrušení \1F9\2-Tisk \1F10\2-Výpis"_kam);
}

void ShowHintsNewEditCopySortDeletePrintLists() {
  Show("\1F3\2-Nová \1F4\2-Oprava \1F5\2-Kopie \1F7\2-Třídění \1F8\2-Zruš \1F9\2-Tisk \1F10\2-Výpisy "_kam);
}

}  // namespace orb::ui
