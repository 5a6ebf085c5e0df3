// The card view: an asset card's movements or annual depreciation in the
// history window beside the cards' list.
#include "assets/screens/asset_card_screens.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_entry.h"
#include "assets/core/asset_movements.h"
#include "assets/screens/asset_form_fields.h"
#include "assets/screens/asset_report_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/desk_functions.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/hint_lines.h"
#include "assets/screens/asset_card_form.h"

namespace orb::assets {

using namespace card_form;

namespace {

// ---- The card view ----------------------------------------------------------------------

int gView = 0;             // 0 the movements, 1 the annual depreciation (kept in the table's PlaceWord)
std::string gHistory[60];  // the header and the rows of the history window

// The rows below the header that the window holds.
int HistoryRows(int top) { return std::clamp(platform::ScreenRows() - top - 5, 1, 58); }

void LoadHistory(const TAssetCard& card, int rows) {
  gHistory[0] = Fit(CardHistoryHeader(gView), 78);
  for (int n = 1; n <= rows; ++n) gHistory[n] = Fit(CardHistoryRow(card, gView, n), 78);
}

// The history window below the cards: one shown line per row.
void OpenHistoryForm(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  const int top = 13, rows = HistoryRows(top);
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, platform::ScreenColumns(), platform::ScreenRows() - 2,
                                                 gView == 1 ? " Roční odpisy "_kam : " Doklady pohybů "_kam,
                                                 ui::ColorSets().FormColors, 1);
  for (int n = 0; n <= rows; ++n) {
    ui::AddStringField(*s, "", n + 1, 1, std::string(78, 'X'), n + 1, 1, 78, 0, nullptr, gHistory[n]);
    ui::SetFieldProtection(*s, n, true);
  }
  table->Form = s;
  LoadHistory(Card(), rows);
  ui::DrawEntryScreen(*s);
}

void ChooseCardViewKind(recfile::TRecordFile* table) {
  const std::vector<std::string> items = {std::string("1. Měsíční pohyby "_kam), std::string("2. Roční odpisy   "_kam)};
  const int chosen = codelists::ChooseFromMenu(30, 10, " Pohled ", items, gView + 1);
  if (chosen <= 0) return;
  gView = chosen - 1;
  table->PlaceWord = uint16_t(gView);
}

// F6: the current card's history browsed in a list of its own in the
// window below the cards, between the card's first and last key, only the
// records of its inventory number; F6 or Esc goes back to the cards.
// Nothing is edited there.
void BrowseCardHistory() {
  recfile::TRecordFile* file =
      gView == 1 ? (AnnualDepreciationOpen() ? AnnualDepreciationFile() : nullptr) : AssetMovements().File;
  const std::string inventory = Fit(Card().MAINVCIS.view(), 8);
  codelists::TListBrowse b;
  b.left = 1, b.top = 13, b.right = uint8_t(platform::ScreenColumns()), b.bottom = uint8_t(platform::ScreenRows() - 2);
  b.rowText = [](const uint8_t* r, int) {
    return gView == 1 ? CardArchiveLine(r) : CardMovementLine(*reinterpret_cast<const TAssetMovement*>(r), Card());
  };
  b.heading = [](int) { return CardHistoryHeader(gView); };
  codelists::BrowseRecordsOfPrefix(file, gView == 1 ? 1 : 4, inventory, inventory, inventory, b,
                                   gView == 1 ? "Roční odpisy"_kam : "Doklady pohybů"_kam,
                                   AssetKeyHint("F6", "-Karty "_kam) + AssetKeyHint("ESC", "-Únik "_kam));
}

bool CardViewCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 54:
      ChooseCardViewKind(table);
      ui::DisposeRecordForm(table);
      OpenHistoryForm(table, true);
      table->BrowseCommand = 0;
      return false;
    case 38:
      BrowseCardHistory();
      table->BrowseCommand = 0;
      return false;
    case 41:
      PrintAssetCards();
      table->BrowseCommand = 0;
      return false;
    case 32:
    case 35:
    case 36:
    case 37:
    case 40: table->BrowseCommand = 0; return false;
    default: return true;
  }
}

}  // namespace

void ResetAssetCardView() { gView = 0; }

void AssetCardViewCommand() {
  if (!OpenAssetState(1, false, 0)) return;
  OpenAssetMovements();
  OpenAnnualDepreciation();
  recfile::TRecordFile* file = S().File;
  // The view chosen last: kept for the program's run and in the table's
  // remembered word.
  file->PlaceWord = uint16_t(gView);
  if (recfile::UsedRecordCount(file) == 0) {
    ReportHook(BoxedLineHook(" Karta majetku "_kam) +
               std::string("Zařazení nové karty majetku se provádí v akci \x01\"Pohyb majetku\"\x01."_kam));
  } else {
    file->PrepareForm = [](void*, uint8_t*) { LoadHistory(Card(), HistoryRows(13)); };
    UseAssetStateTextFilter(file);
    ui::BrowseCommandHook.Set(CardViewCommand);
    // Held Ctrl shows the key of the view's choice.
    THookScope<std::string()> ctrlHints(shell::ScreenCtrlHintsHook, [] { return CtrlF7Hint("-Pohled"); });
    ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool) {
      ui::ShowKeyHints(AssetKeyHint("F2", "-Filtr") + AssetKeyHint("F6", "-Řádky "_kam) +
                       AssetKeyHint("F7", "-Třídění"_kam) + AssetKeyHint("F9", "-Tisk") +
                       AssetKeyHint("ESC", "-Únik "_kam));
    });
    codelists::TListBrowse b;
    b.form = OpenHistoryForm;
    b.left = 1, b.top = 2, b.right = uint8_t(platform::ScreenColumns()), b.bottom = 12;
    b.rowText = [](const uint8_t* r, int order) { return AssetStateLine(CardAt(r), order); };
    b.heading = AssetStateHeader;
    b.currentRecord = [](int32_t number) {
      codelists::ReadListRecordForForm(S().File, Bytes(Card()), number, [](ui::TEntryScreen&) {
        S().Old = Card();
        LoadHistory(Card(), HistoryRows(13));
      });
    };
    b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { SearchFields(screen, table); };
    b.searchKey = SearchKey;
    b.sort = SortMenu;
    UseAssetStateSelection(b);
    const std::string description = file->Description;
    file->Description = std::string(" Karta majetku "_kam);
    codelists::BrowseCodeList(file, false, b, Bytes(S().Old), Bytes(Card()));
    file->Description = description;
    ui::BrowseHintHook.Reset();
    ui::BrowseCommandHook.Reset();
  }
  CloseAnnualDepreciation();
  CloseAssetMovements();
  CloseAssetState();
}

}  // namespace orb::assets
