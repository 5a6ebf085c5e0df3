/*
 * Draws the selection frame and runs the sort-order menu over the header file of a trade list. The
 * menu stores a key number as the value of its items, so the number RunMenu returns becomes
 * CurrentKey directly. A result of zero leaves the file unchanged.
 */
#include "trade/screens/document_list_screen.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "trade/core/record_helpers.h"
#include "ui/kit/kit_menu.h"
#include "ui/lists/browser_rows.h"

namespace orb::trade {

namespace {

constexpr int kMenuWidth = 32;
constexpr int kMenuHeight = 18;

}  // namespace

void DrawTradeDocumentFrameInfo(recfile::TRecordFile* header) {
  if (header == nullptr) return;
  const TTradeSelectionTotals& totals = TradeSelectionTotals();
  const int key = header->CurrentKey;
  ui::DrawBrowseFrameInfo(header, TradeDocumentFrameTitle(totals, key, CurrentTradeModuleCode()),
                          totals.Count != 0 || UnpaidOnlyTradeDocumentKey(key));
}

void ChooseTradeDocumentSortOrder(recfile::TRecordFile* header, const TTradeDocumentHeader& current) {
  if (header == nullptr) return;
  const std::vector<TSortOrderItem> items = TradeDocumentSortItems(CurrentDocumentKind());
  // Centred on the screen; a list of more items than the 16 inner rows
  // grows downwards as far as the screen allows.
  const int height = std::max(kMenuHeight, int(items.size()) + 2);
  // On a screen of 80 by 25 a menu of 18 rows starts at column 25 and row 4; max keeps the corner
  // on the screen when the menu is larger.
  const int left = std::max(1, (platform::ScreenColumns() - kMenuWidth) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - height) / 2 + 1);
  ui::TMenu m;
  ui::InitMenu(m, left, top, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.root.width = kMenuWidth - 2;
  m.colors = ui::ColorSets().MenuColors;
  const std::string hint = std::string("Vyberte kritérium pro třídění faktur, potvrzení klávesou ENTER"_kam);
  for (size_t i = 0; i < items.size(); ++i)
    ui::AddMenuItem(m, items[i].Text, int(i + 1), 1, uint32_t(items[i].Key), hint);
  ui::SetMenuPosition(m, header->CurrentKey);
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  if (chosen == 0) return;
  header->CurrentKey = uint16_t(chosen);
  // The key text has to follow the key number, or the list would keep a position built for the
  // previous key.
  TradeDocumentHeaderKey(header->CurrentKeyText, HeaderBytes(current), int(chosen));
}

}  // namespace orb::trade
