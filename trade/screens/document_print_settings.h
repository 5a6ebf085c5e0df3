// How a trade document saved with F9 is printed: the dialog of the form,
// output, copies and preview (for a cash sale the amount received with the
// change in big digits), its settings kept per document kind and station in
// F_TISK_A.INI; the print-output choice the report viewer asks before it
// prints; the window of the change after a cash sale was printed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::trade {

struct TDocumentPrintSettings {
  bool CashSale = false;
  std::string FormBase;     // "PRN-FAKT": 4th character "-" optional, "_" standard
  std::string Section;      // "Tisk-PRN#FAKT.05"
  uint8_t PrintType = 1;    // 0 "Standardní", 1 "Volitelný"
  std::string FormFile;     // 12
  std::string Description;  // 40
  uint8_t Copies = 1;
  bool Preview = true;
  bool ShowChangeAgain = true;  // "UkazZnovu_PV"
  uint8_t Output = 1;           // 1..4
  std::array<std::string, 5> BigDigits;
  double Total = 0, Received = 0;
};
// The settings of the last dialog (the work block of one dialog).
TDocumentPrintSettings& DocumentPrintSettings();

// "Tisk-" + the form base with "#" for its 4th character + "." + the
// station in two digits.
std::string PrintSettingsSection(std::string_view formBase, int station);
// The first line of the form file in the forms folder, at most 255
// characters; "Formulář nebyl nalezen !" when it cannot be read.
std::string ReadFormDescription(std::string_view fileName);
// Loads F_TISK_A.INI, reads the section of the settings' form base and this
// station with the defaults of every missing key, the big-digit rows, and
// saves the file (the missing keys written with their defaults).
void LoadDocumentPrintSettings(TDocumentPrintSettings& s);
// A confirmed dialog: the seven keys of the section written and saved.
void StoreDocumentPrintSettings(const TDocumentPrintSettings& s);
// The five screen lines of an amount in big digits (each at most 56
// characters and a blank).
std::array<std::string, 5> BigAmountLines(double amount, const std::array<std::string, 5>& rows);

// F9 of the editor: false at once for an empty form base; otherwise the
// dialog, and when it is confirmed the installation's output, copies, print
// type, form and preview take its values.
bool SaveAndPrintDialog(bool cashSale, std::string_view formBase, double total, double& received);
// The viewer's print-output choice (its PrintRangeHook): the output and the
// range of lines; false when cancelled.
bool PrintOutputChoice(int32_t& from, int32_t& to, int32_t count, uint8_t needsWindowsPrinter);
// The window of the change after a cash sale was printed.
void CashChangeDisplay(std::string_view number, double total, double received);

}  // namespace orb::trade
