// Settings command 667 "1. Formuláře pro výpočty": the form chooser over the
// calculation forms of the forms folder, those in force for the current
// period marked.
#pragma once
#include <vector>

#include "print/screens/form_chooser.h"

namespace orb::closing {

// The chooser's list procedure over "U???????": the forms in force marked.
void MarkEffectiveChooserItems(std::vector<print::TFormChooserItem>& items);
void ChooseCalculationForms();
// Stores command 667 into the settings dialogs.
void InstallCalculationFormsCommand();

}  // namespace orb::closing
