/*
 * Asks for the number and delivery of a stock movement document and starts the write-off of stock.
 * The number is checked in its field and again after the dialog is confirmed. Core code reaches
 * the dialog through a hook, which has to be installed first.
 */
#include "stock/screens/stock_document_number_dialog.h"

#include "base/kamenicky.h"
#include "common/number_text.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_files.h"
#include "stock/core/document_stock.h"
#include "stock/core/stock_write_off.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

// Brings the number to six characters and replaces a blank, zero or already used one with a free
// number of the series. An empty entry becomes "0" and so takes the replacement path. When no free
// number comes back, it returns false and leaves the caller's text alone.
bool CheckStockDocumentNumber(std::string& number) {
  std::string t = common::TrimText(number);
  if (t.empty()) t = "0";
  t = common::RightAlignNumberOrZero(t, 6);
  TStockMovementHeader existing{};
  if (common::IsBlankOrZero(t) || stock::FindMovementHeader(t, existing)) {
    std::string pick;
    if (stock::MovementHeaders().File != nullptr) ui::FreeNumbersInSeries(pick, stock::MovementHeaders().File, 1);
    if (common::TrimText(pick).empty()) return false;
    t = common::RightAlignNumberOrZero(common::TrimText(pick), 6);
  }
  number = t;
  return true;
}

bool StockDocumentNumberDialog(bool withChoice, std::string_view title, std::string& number, std::string& delivery,
                               uint8_t& testChoice) {
  // The dialog edits copies, so cancelling changes none of the caller's values.
  std::string n = common::TrimText(number), d = delivery;
  bool test = testChoice == 1;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(
        s, "Doklad pohybu zásob : "_kam, 2, 3, "999999", 2, 26, 6, 0,
        [&n](ui::TEntryField&, uint8_t&, std::string&) { return CheckStockDocumentNumber(n); }, n);
    ui::AddStringField(s, "Číslo dodávky zásob : "_kam, 3, 3, std::string(15, 'X'), 3, 26, 15, 0, nullptr, d);
    // Five without the choice; eight with it, as the radio lines take rows 5 and 6.
    row = 5;
    if (withChoice) {
      int c = 3, r = 5;
      ui::AddRadioTrue(s, "Kontrola na stav zásob - test"_kam, c, r, test);
      c = 3, r = 6;
      ui::AddRadioFalse(s, "Vytvoření dokladů pohybu zásob"_kam, c, r, test);
      row = 8;
    }
    column = 3;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const std::string t(title.substr(0, std::min<size_t>(title.size(), 20)));
  if (!ui::RunDialog(nullptr, setup, bar, 46, withChoice ? 12 : 8, t)) return false;
  if (!CheckStockDocumentNumber(n)) n = common::RightAlignNumberOrZero(n.empty() ? "0" : n, 6);
  number = n;
  delivery = d;
  // Without the choice the caller's value stays untouched.
  if (withChoice) testChoice = test ? 1 : 0;
  return true;
}

bool WriteOffCommand(recfile::TRecordFile* headerFile) {
  if (headerFile == nullptr) return false;
  TWriteOffStart start = BeginWriteOff();
  // Asks only when BeginWriteOff wants it; a cancelled dialog ends the command before RunWriteOff.
  if (start.Asked &&
      !StockDocumentNumberDialog(true, "Odpis ze stavu zásob"_kam, start.Number, start.Delivery, start.TestChoice))
    return false;
  return RunWriteOff(headerFile, start);
}

void InstallStockDocumentNumberDialog() {
  stock::StockDocumentNumberDialogHook.Set([](std::string_view title, std::string& number, std::string& delivery) {
    uint8_t choice = 0;
    return StockDocumentNumberDialog(false, title, number, delivery, choice);
  });
}

}  // namespace orb::trade
