// Services several modules' computations share: the lock check of a marked
// document (reported and asked through base/program_hooks.h), the file-open
// error, the document footer printed from an editable form file, the penalty
// rate of a document, and what they read of the shell and the settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/progress.h"
#include "common/devices/serial_ports.h"

namespace orb::common {

// Document lock flags of CheckDocumentLock.
enum : uint8_t { dlVatClosing = 1, dlAccountingClosing = 2, dlImport = 4, dlExport = 8 };

// What these services read of the shell and the settings (the shell stores
// the marking switch, the forms folder and the default penalty rate at
// start-up; until then: no marking, the current folder, no rate). A printing
// counts as interrupted while the program-wide break flag is set (the user
// answered the interrupt question with yes). No customer display open.
struct TSmallDialogSources {
  THook<bool()> markImportExport{[] { return false; }, TStandIn{"SmallDialogSources().markImportExport", "shell"}};
  THook<std::string()> formsFolder{[] { return std::string(); }, TStandIn{"SmallDialogSources().formsFolder", "shell"}};
  THook<double()> defaultPenaltyRate{[] { return 0.0; }, TStandIn{"SmallDialogSources().defaultPenaltyRate", "shell"}};
  THook<bool()> printInterrupted{[] { return progress::Interrupted(); }};
  // The file-error box of the data-exchange tools: true when it was shown.
  THook<bool(std::string_view description, std::string_view path, int ioResult)> reportFileError;
  THook<TSerialPort*()> customerDisplayPort{[]() -> TSerialPort* { return nullptr; },
                                            TStandIn{"SmallDialogSources().customerDisplayPort", "servicetools"}};
  TSmallDialogSources();
};
TSmallDialogSources& SmallDialogSources();
// The sources back to their defaults (tests; ui's ResetSmallDialogs too).
void ResetSmallDialogSources();

bool CheckDocumentLock(std::string_view documentNumber, uint8_t flags);
void ReportFileOpenError(std::string_view fileName);
bool CheckPathExists(std::string_view path);

// The document's own penalty rate (6-byte real at offset 530 of the trade
// document header) when not 0, else the settings' default.
double PenaltyRateOfDocument(const uint8_t* tradeDocumentHeader);

// The lines of an editable text file of the forms folder (a footer, a set
// of special characters), without their line ends; false when it cannot be
// opened or written. Written lines end with CR LF.
bool ReadTextFileLines(const std::string& name, std::vector<std::string>& lines);
bool WriteTextFileLines(const std::string& name, const std::vector<std::string>& lines);

std::string DocumentFooterFileName(int kind);
void PrintDocumentFooter(int kind);

}  // namespace orb::common
