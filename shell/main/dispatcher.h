// The command dispatcher: every command number chosen in the main menu goes
// to the module entry that serves it. Modules register their entries here by
// name at start-up, so the dispatcher includes no module's header; a command
// whose entry nobody registered is answered "Modul ... není v této verzi
// programu k dispozici." and logged, before any of its files is opened.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

// One command of the dispatcher's lists.
struct TCommandRoute {
  uint16_t command;
  std::string_view entry;  // the module entry's name, as modules register it
  std::string_view args;   // the arguments that select the entry's variant
  std::string_view files;  // the file-set tags opened around the entry
  uint8_t subsystem;       // the subsystem that serves it (for the notice)
};

// Entries the dispatcher calls by name beyond those of its command lists,
// for the modules that will register them:
//   VAT returns (290, 291, 297): VatReturnForm (outcome: 2 the form-2
//     return, 1 the form-1 return, 0 neither), LoadVatReturnSettings (form),
//     ProcessVatReturn (form, mode), SaveVatReturnSettings (form),
//     PrintVatProcessingProtocol, CancelVatClosing, BrowseVatReturnsDph2,
//     BrowseVatReturnsPdph, PrintVatReturnOnForm;
//   processing overview (314): ShowProcessingOverview (outcome: the
//     kOverview... findings), OpenReportOutput (file code),
//     FillSaldoFromInvoices, CloseReportOutput, ViewReportOutput;
//   trade documents: PrintFormSelect (kind, 0) before IssuedInvoicesCommand;
//   web shop (189): StockItemsBrowser and BrowseKindTree with "eshop",
//     WebShopExport.

// What a registered entry receives. The file sets are open while it runs.
// An entry whose answer decides the next step of a command writes it into
// outcome (the VAT return form 0, 1 or 2 of VatReturnForm; the findings of
// ShowProcessingOverview, kOverview...).
struct TCommandCall {
  uint16_t command;
  std::string_view args;
  std::string_view files;
  mutable uint32_t outcome = 0;
};
// One rule for every entry: a call of an entry is one step of its command
// and returns when that step is done; the entry never repeats itself. Its
// answer says whether the command goes on: true runs the command's next
// step (for a command that repeats its step, as 832 runs the action file
// again and again, the same entry once more), false ends the command there.
// An entry registered without an answer (TModuleEntry) cannot end its
// command, so the command goes on to its next step after it but never
// repeats it: only an entry that answers (TModuleStep) is run again.
using TModuleEntry = std::function<void(const TCommandCall&)>;
using TModuleStep = std::function<bool(const TCommandCall&)>;

// The findings of ShowProcessingOverview.
inline constexpr uint32_t kOverviewSaldoDataMissing = 1;  // saldokonto records with missing data
inline constexpr uint32_t kOverviewForeignCurrencyMissing = 2;

// Registers (or replaces) an entry point by name.
void RegisterModuleEntry(std::string_view entryName, TModuleEntry entry);
void RegisterModuleStep(std::string_view entryName, TModuleStep entry);
bool ModuleEntryRegistered(std::string_view entryName);
void ClearModuleEntries();

// The route of a command number, or nullptr for a number the lists lack.
const TCommandRoute* FindCommandRoute(uint16_t command);
// The name of a subsystem as the notice names it.
std::string ModuleNameOf(uint8_t subsystem);

// The notice of a module not built: box and log line.
void ReportModuleNotAvailable(std::string_view moduleName, uint16_t command);

// Runs a command; true only for 830, which ends the main loop.
bool CommandDispatcher(uint16_t command);

// One step of a command: when the entry or one of its file sets is not
// registered, the notice of the module that lacks (nothing is opened);
// else the sets are opened, the entry runs, the sets are closed in reverse
// order. False when the step did not run or its entry failed; outcome gets
// the entry's answer.
bool RunCommandStep(uint16_t command, std::string_view entry, std::string_view args, std::string_view files,
                    uint8_t subsystem, uint32_t* outcome = nullptr);

// A step run again while its entry answers true (an entry without an answer
// runs once); the number of times it ran.
int RepeatCommandStep(uint16_t command, std::string_view entry, std::string_view args, uint8_t subsystem);

// The pull-down of command 189 (the web shop), until Esc.
void InternetShopMenu();

// Handlers the dispatcher falls through, in this order, for numbers its
// lists lack; each answers whether it took the number (the defaults take
// none). A number none of them takes gets the not-available notice of the
// module whose range holds it (the print settings 501-503, the settings
// 496-804, the fixed assets 191-246, the small assets 248-287), any other
// number the text of the numbers reserved for later versions.
extern THook<bool(uint16_t)> SettingsCommandHook;
extern THook<bool(uint16_t)> PrinterSettingsCommandHook;
extern THook<bool(uint16_t)> FixedAssetsCommandHook;
extern THook<bool(uint16_t)> SmallAssetsCommandHook;
// Logs the menu path and asks the station services; true: refused.
extern THook<bool(uint16_t)> LogMenuCommandHook;
// The menu refresh after every command.
extern THook<void()> RefreshMainMenuHook;
// The redraw of the bar and the main screen some commands ask for.
extern THook<void()> RedrawMainMenuHook;
// The bank-document module's mode (1 the documents, 2 the browse of command
// 91); the dispatcher sets it back to 1 after 91. Default: nothing (no bank
// module keeps a mode).
extern THook<void(uint8_t mode)> BankDocumentModeHook;

void ResetDispatcher();

}  // namespace orb::shell
