// Small dialogs and services several modules share: the demand to select
// records before a period change, the closed-period notice, the imported
// invoice question, the lock check of a marked document, the data-file check
// question, the file-open error, the directory hint, the special-character
// and character-code pickers, the chart-language check box, the document
// footer from an editable form file, the penalty rate of a document, the
// mark character, and the text output to the customer display.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/entry/entry_screen.h"
#include "common/serial_ports.h"

namespace orb::ui {
using namespace orb::common;

// Document lock flags of CheckDocumentLock.
enum : uint8_t { dlVatClosing = 1, dlAccountingClosing = 2, dlImport = 4, dlExport = 8 };

// What these services read of the shell and the settings. Defaults: no
// marking of imported and exported documents, the forms folder is the
// current folder, no default penalty rate, no printing interrupted, no
// customer display open.
struct TSmallDialogSources {
  THook<bool()> markImportExport{[] { return false; }, TStandIn{"SmallDialogSources().markImportExport", "shell"}};
  THook<std::string()> formsFolder{[] { return std::string(); }, TStandIn{"SmallDialogSources().formsFolder", "shell"}};
  THook<double()> defaultPenaltyRate{[] { return 0.0; }, TStandIn{"SmallDialogSources().defaultPenaltyRate", "shell"}};
  THook<bool()> printInterrupted{[] { return false; }, TStandIn{"SmallDialogSources().printInterrupted", "ui"}};
  // The file-error box of the data-exchange tools: true when it was shown.
  THook<bool(std::string_view description, std::string_view path, int ioResult)> reportFileError;
  THook<TSerialPort*()> customerDisplayPort{[]() -> TSerialPort* { return nullptr; },
      TStandIn{"SmallDialogSources().customerDisplayPort", "servicetools"}};
  TSmallDialogSources();
};
TSmallDialogSources& SmallDialogSources();

struct TSmallDialogState {
  bool chartLanguageTexts = false;  // the check box of ChartLanguageCheckBox
};
TSmallDialogState& SmallDialogState();
void ResetSmallDialogs();

bool RequireSelectedRecords();
void ShowPeriodClosed(std::string_view title);
bool AskInvoiceExistsContinue(std::string_view number);
bool CheckDocumentLock(std::string_view documentNumber, uint8_t flags);
bool AskCheckDataFiles();
void ReportFileOpenError(std::string_view fileName);
bool CheckPathExists(std::string_view path);
// Opens the hint window; the caller closes it (CloseWindowHook).
void ShowDirectoryHint();

// The built-in sets 0..9 (Kamenický); sets 10 and above are empty.
std::string SpecialCharacterSet(int set);
std::string SpecialCharacterFileName(int set);  // "_ZNAKY" + n + ".INS"
uint8_t PickSpecialCharacter(int set);
bool PickCharacterCode(uint8_t first, uint8_t last, uint8_t& code);
void ChartLanguageCheckBox(TEntryScreen& s, int row, int column);
// The document's own penalty rate (6-byte real at offset 530 of the trade
// document header) when not 0, else the settings' default.
double PenaltyRateOfDocument(const uint8_t* tradeDocumentHeader);
char BoolToChar(bool value);

std::string DocumentFooterFileName(int kind);
void PrintDocumentFooter(int kind);

// Customer display (a serial device).
std::string CustomerDisplayTable();  // 128 characters for the codes 128..255
void InitCustomerDisplay();
void DisplayText(std::string_view text);
void DisplayGreeting();

}  // namespace orb::ui
