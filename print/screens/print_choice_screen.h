// The choice of print output on the screen: the form chooser's entry points
// of a module's print, the print menu "Tisk" and the copies dialog.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/core/print_choice.h"
#include "print/screens/form_chooser.h"

namespace orb::print {

// ---- Entry points ----
bool MarkAndPrintRecords(bool hasSelection, std::string_view mask, std::string_view outputFile, IPrintModule& module,
                         bool printItems);
bool ChooseFormAndPrint(std::string_view mask, std::string_view outputFile, IPrintModule& module, bool view);
void PrintDocumentsWithForm(bool hasSelection, std::string_view formFile, std::string_view outputFile,
                            IPrintModule& module, bool printItems, int32_t record);
bool PickFormAndPrint(std::string_view mask, std::string& formName);
bool PickFormForBatch(std::string_view mask, std::string& formName);
// Modes "výpočty" and "nastavení".
bool PrintFormFromSettings(std::string_view mask, const std::function<void(std::vector<TFormChooserItem>&)>& listProc);
bool PickScreenForm(std::string& mask);

// The print menu "Tisk" (a pull-down in the middle of the screen): 0
// standard, 1 chosen form, 3 DBF export, 2 none (also for Esc).
int PrintOutputMenu();
// The copies dialog ("Počet výtisků :"); true for "Tisk", which stores the
// number of copies.
bool ConfirmPrintDialog();

// The choice's state back to its start.
void ResetPrintChoice();

}  // namespace orb::print
