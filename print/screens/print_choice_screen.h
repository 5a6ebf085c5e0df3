// The choice of print output on the screen: the form chooser's entry points
// of a module's print, the print menu "Tisk" and the copies dialog.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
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

// The print menu "Tisk": 0 standard, 1 chosen form, 3 DBF export, 2 none.
int PrintOutputMenu();
// The copies question; true for "Tisk". Default: the dialog.
extern THook<bool()> ConfirmPrintDialogHook;
bool ConfirmPrintDialog();
// The pull-down of the print menu (items, hints) -> index or -1 for Esc.
extern THook<int(std::string_view title, const std::vector<std::string>& items, const std::vector<std::string>& hints)>
    PrintMenuHook;

// The choice's state and the hooks of the menu and the dialog back to their
// start.
void ResetPrintChoice();

}  // namespace orb::print
