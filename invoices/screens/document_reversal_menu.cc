/*
 * Shows a two-item menu and runs the callback that belongs to the chosen item; the work itself
 * stays with the caller.
 */
#include "invoices/screens/document_reversal_menu.h"

#include <cstdint>
#include <string>

#include "base/kamenicky.h"
#include "ui/kit/kit_menu.h"

namespace orb::invoices {

void CancelOrReverseDocument(const std::function<void()>& deleteDocuments,
                             const std::function<void()>& reverseDocuments) {
  ui::TMenu m;
  ui::InitMenu(m, 25, 10, false, true);
  m.root.title = std::string("Zrušení/storno"_kam);
  ui::AddMenuItem(m, "1. Zrušení dokladu          "_kam, 1, 1, 1, "Odstraní vybraný doklad z pevného disku"_kam);
  ui::AddMenuItem(m, "2. Vytvoření storno dokladu "_kam, 2, 1, 2,
                  "K původnímu dokladu bude vytvořen nový doklad s mínusovým množstvím"_kam);
  uint8_t exitCommand = 0;
  uint32_t chosen = ui::RunMenu(m, exitCommand);
  // An empty callback is skipped, as calling an empty std::function throws. Other results, such as
  // that of Esc, run nothing.
  if (chosen == 1 && deleteDocuments) deleteDocuments();
  else if (chosen == 2 && reverseDocuments) reverseDocuments();
}

}  // namespace orb::invoices
