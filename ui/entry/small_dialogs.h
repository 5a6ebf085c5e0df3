// Small dialogs and services several modules share: the demand to select
// records before a period change, the closed-period notice, the imported
// invoice question, the data-file check question, the directory hint, the
// special-character and character-code pickers, the chart-language check
// box, the mark character, and the text output to the customer display. The
// lock check of a marked document, the file-open error, the document footer
// and the penalty rate draw nothing and are common/document_services.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/entry/entry_screen.h"
#include "common/document_services.h"
#include "common/devices/serial_ports.h"

namespace orb::ui {
using namespace orb::common;

struct TSmallDialogState {
  bool chartLanguageTexts = false;  // the check box of ChartLanguageCheckBox
};
TSmallDialogState& SmallDialogState();
void ResetSmallDialogs();

bool RequireSelectedRecords();
void ShowPeriodClosed(std::string_view title);
bool AskInvoiceExistsContinue(std::string_view number);
bool AskCheckDataFiles();
// Opens the hint window; the caller closes it (CloseWindowHook).
void ShowDirectoryHint();

// The built-in sets 0..9 (Kamenický); sets 10 and above are empty.
std::string SpecialCharacterSet(int set);
std::string SpecialCharacterFileName(int set);  // "_ZNAKY" + n + ".INS"
uint8_t PickSpecialCharacter(int set);
bool PickCharacterCode(uint8_t first, uint8_t last, uint8_t& code);
void ChartLanguageCheckBox(TEntryScreen& s, int row, int column);
char BoolToChar(bool value);

// Customer display (a serial device).
std::string CustomerDisplayTable();  // 128 characters for the codes 128..255
void InitCustomerDisplay();
void DisplayText(std::string_view text);
void DisplayGreeting();

}  // namespace orb::ui
