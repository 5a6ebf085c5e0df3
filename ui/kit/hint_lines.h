// Key-hint lines: the keys that work in a list or a form, shown on a row at
// the bottom of the screen with key names and meanings in their own colours
// (bytes 1 to 3 in a text choose hint colour 1 to 3, the same byte again
// goes back), and the hint texts that several modules share.
#pragma once
#include <string>
#include <string_view>

#include "ui/kit/colors.h"

namespace orb::ui {

// "\x01F1\x02-Pomoc ": the prefix of every hint line.
std::string_view HintPrefix();

void WriteHintLine(std::string_view text, int row, const THintColors& colours);
void ShowKeyHints(std::string_view text);       // prefix + text on the row above the bottom
void ShowKeyHintsAlt(std::string_view text);    // on the bottom row
void ShowKeyHintsAbove(std::string_view text);  // on HintRow
// Blanks the key-hint row (the row above the bottom) in the hint colours.
void ClearKeyHints();
int HintRow();
int CountHintControls(std::string_view text);

// Settings the shared hint texts depend on (set by the program shell from the
// global register, its settings and its command line).
struct THintSettings {
  bool forbidPaymentKeyF6 = false;   // FGlobal/ZakazatKlavesuUhrad_F6
  bool paymentKeySwitchOff = false;  // the program-wide switch that hides F6 for payments
  bool paymentOrdersByList = false;  // the settings switch of the payment-order hints
  bool internalInvoices = false;     // the command-line switch of the internal invoices
};
THintSettings& HintSettings();

std::string PaymentKeyHint();
void ShowHintsSelectInvoicesPrint();
void ShowHintsBrowseStandard(std::string_view extra);
void ShowHintsDocumentsPosting();
void ShowHintsInvoiceBookPrint();
void ShowHintsPaymentOrders();
void ShowHintsSaveEscape();
void ShowHintsSaveCopyField();
void ShowHintsSaveCopyFieldInternal();
void ShowHintsPostingSortPrintSelect();
void ShowHintsExportSortMark();
void ShowHintsFilterSortPrintMark();
void ShowHintsArchiveTransfer();
void ShowHintsViewPostTransfer();
void ShowHintsNewEditDeletePrintSelect();
void ShowHintsCalculationTable();
void ShowHintsNewEditSortDeletePrint();
void ShowHintsOrdersRealisation();
void ShowHintsFilterNewEditDeletePrintList();
void ShowHintsProductionPrices();
void ShowHintsInvoicing();
void ShowHintsNewEditCopySortDeletePrintLists();

}  // namespace orb::ui
