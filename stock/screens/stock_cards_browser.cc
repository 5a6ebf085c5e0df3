/*
 * Runs two stacked windows: the browse loop of the code lists draws the items above, and a
 * protected entry form below shows the movements of the current item. The loop reads each current
 * record into StockItems().Current, and the callbacks refill gPane from there. F6 starts a second
 * browse, over the movement lines, in the place of the lower pane. Both browses borrow the
 * settings of a shared table, so each saves the fields it changes and puts them back when its loop
 * ends.
 */
#include "stock/screens/stock_cards_browser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/hooks.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_engine.h"
#include "stock/core/stock_cards.h"
#include "stock/core/stock_list.h"
#include "stock/screens/movement_editor.h"
#include "stock/screens/stock_item_card.h"
#include "stock/screens/stock_item_list.h"
#include "stock/screens/stock_print.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::stock {

namespace {

// The browse loop's command numbers of the keys the browser answers.
constexpr uint8_t kSearch = 1, kMark = 2, kQuitAll = 3, kQuit = 4, kFilterKey = 34, kNew = 35, kEdit = 36,
                  kCopyKey = 37, kF6 = 38, kSort = 39, kDelete = 40, kPrint = 41, kSelectByFilter = 42,
                  kClearSelection = 43, kGrow = 44, kShrink = 45;

constexpr int kDefaultPaneTop = 13;

// Puts byte 1 before the key name and byte 2 between it and the text. The bytes are joined at run
// time because a hex escape takes in all the hex digits that follow: written as one literal, byte
// 1 followed by F2 would be read as a single longer escape.
std::string Key(std::string_view key, std::string_view text) {
  return "\x01" + std::string(key) + "\x02" + std::string(text);
}

// The hint lines of the cards and of the card's movements, drawn again
// after a command that showed its own.
void ShowCardsHints() {
  ui::ShowKeyHints(Key("F2", "-Filtr ") + Key("F5", "-Stav ") + Key("F6", "-Pohyby ") + Key("F7", "-Třídění "_kam) +
                   Key("F9", "-Tisk ") + Key("1..9,A..Z", "-Hledej ") + Key("ESC", "-Únik"_kam));
}
void ShowMovementsHints() { ui::ShowKeyHints(Key("F5", "-Pohyb ") + Key("F6", "-Karty ") + Key("ESC", "-Únik"_kam)); }

// Item and ItemBytes are two views of the same buffer. The cards' browse gets it as its record
// buffer, so what the loop reads is at once what Item returns.
TStockItem& Item() { return StockItems().Current; }
uint8_t* ItemBytes() { return reinterpret_cast<uint8_t*>(&StockItems().Current); }

// ---- The lower pane --------------------------------------------------------------------

// The pane's texts: the heading and one row per update order.
std::vector<std::string> gPane;
// The screen row of the pane's upper frame, chosen anew at the start of each run. The list above
// ends one row higher, and the movements' browse opens at this same row.
int gPaneTop = kDefaultPaneTop;

// The frame takes one column on each side: 80 columns leave 78 for text, which is also the least
// width given.
int PaneWidth() { return std::max(78, platform::ScreenColumns() - 2); }
// The rows inside the pane's frame.
int PaneRows() { return std::max(2, platform::ScreenRows() - 2 - gPaneTop - 1); }

// Pads or cuts to the full pane width, so that a short text also covers the whole of a longer one
// drawn there before.
std::string Fitted(std::string text) {
  text.resize(size_t(PaneWidth()), ' ');
  return text;
}

// The pane's fields hold the texts of gPane: its size is set once, before
// the fields are made, and the texts change in place.
void LoadPane(const TStockItem& item) {
  // With 25 screen rows and the pane at row 13, PaneRows gives 25 - 2 - 13 - 1 = 9: one heading
  // and up to eight movements. The lower limit of two rows keeps gPane[0] valid on a very low
  // screen.
  if (gPane.empty()) gPane.resize(size_t(PaneRows()));
  gPane[0] = Fitted(StockCardMovementHeading());
  // The limit leaves out the heading's row, so index i + 1 below stays inside gPane.
  const std::vector<std::string> lines = StockCardMovementRows(item, int(gPane.size()) - 1);
  for (size_t i = 0; i < lines.size(); ++i) gPane[i + 1] = Fitted(lines[i]);
}

// Makes the pane's form the first time only; a table that already has its Form keeps it. The pane
// is loaded before the fields are added, because they are bound to the elements of gPane.
void OpenPane(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 1, gPaneTop, platform::ScreenColumns(), platform::ScreenRows() - 2,
                               " Doklady pohybu "_kam, ui::ColorSets().FormColors, 1);
  if (s == nullptr) Halt(8);
  LoadPane(Item());
  for (size_t n = 0; n < gPane.size(); ++n) {
    ui::AddStringField(*s, "", int(n) + 1, 1, std::string(size_t(PaneWidth()), 'X'), int(n) + 1, 1, PaneWidth(), 0,
                       nullptr, gPane[n]);
    // The rows are for display, so the cursor must not be able to change their text.
    ui::SetFieldProtection(*s, int(n), true);
  }
  table->Form = s;
  ui::DrawEntryScreen(*s);
}

// ---- F5 of the cards: the item card, read-only -------------------------------------------

void ShowItemCard(recfile::TRecordFile* table) {
  // A copy of its own, so that showing the card leaves the browse's current record buffer alone.
  TStockItem item{};
  if (table->CurrentRecord <= 0 ||
      !recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&item), table->CurrentRecord)) {
    // The failed read is dealt with by showing nothing; its status is cleared so that later file
    // operations do not find it.
    recfile::ResetEngineStatus();
    return;
  }
  ui::ShowKeyHints(Key("ESC", "-Únik"_kam));
  EditStockItemCard(scmView, item, StockItemCardPlaceBesideList(0, platform::ScreenRows()));
}

// ---- F6: the item's movements --------------------------------------------------------------

// F5 of the movements: the current line in its form, read-only.
void ShowMovementLine(recfile::TRecordFile* lines) {
  // Reads the line anew by its record number into a local copy and builds a temporary window and
  // entry screen for it. The hint line is left changed, so the caller draws its own again.
  TStockMovementLine line{};
  if (lines->CurrentRecord <= 0 ||
      !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&line), lines->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return;
  }
  TStockItem item{};
  int32_t number = 0;
  // Stays empty when the item file is not open or the line's item is not found; the form then
  // shows a blank name instead of failing.
  std::string itemName;
  if (StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, item, line, number))
    itemName = common::TrimText(item.NAZEVPOL.view());
  // A search that found no item is no error here, so its status must not stay behind.
  recfile::ResetEngineStatus();
  itemName.resize(31, ' ');
  bool blocked = line.BLOKACEVN != 0;
  const ui::TDialogColors& colours = ui::ColorSets().DocFormColors;
  ui::TWindow* w =
      ui::MakeWindow(1, 15, 80, 20, true, true, true, colours[0], colours[1], colours[2], " Řádek dokladu "_kam);
  if (w == nullptr || !ui::DisplayWindow(w)) Halt(8);
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  // The entry screen takes its place from the window just displayed, so the window has to be shown
  // first.
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  BuildMovementLinePane(s, line, itemName, blocked);
  ui::DrawEntryScreen(s);
  ui::ShowKeyHints(Key("ESC", "-Únik"_kam));
  ui::EditEntryScreen(s, 0, true);
  // Taken down in the reverse order of building: the entry screen goes first, then the window is
  // erased while it is still the top one, and only then is it disposed of.
  ui::DisposeEntryScreen(s);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
}

std::string MovementRow(const uint8_t* record, int) {
  return StockCardMovementText(*reinterpret_cast<const TStockMovementLine*>(record));
}

// Narrows the movement file to the item's range on key 2 and browses just that range. After the
// settings are changed there is no early return, so the restoring lines at the end are always
// reached; a new exit in between would have to restore them too.
void BrowseItemMovements(const TStockItem& item) {
  recfile::TRecordFile* file = MovementLines().File;
  if (file == nullptr || recfile::IsRecordFileClosed(file)) return;
  // No applied movement: nothing to browse.
  TStockMovementLine first{};
  if (!ReadStockCardMovement(item, 1, first)) return;
  const uint16_t keptKey = file->CurrentKey;
  const std::string keptLow = file->LowKey, keptHigh = file->HighKey, keptText = file->CurrentKeyText;
  const int32_t keptRecord = file->CurrentRecord;
  const std::string keptDescription = file->Description;
  file->CurrentKey = 2;
  file->LowKey = StockCardMovementsLow(item);
  file->HighKey = StockCardMovementsHigh(item);
  // Starts at the low end of the range with no current record, since the place where the file
  // stood before may belong to another item.
  file->CurrentKeyText = file->LowKey;
  file->CurrentRecord = 0;
  file->Description = std::string("Doklady pohybu"_kam);
  // True leaves the command to the browse loop. Other commands are either carried out here or
  // refused, and both end with the command set to zero and false. F6 is turned into the quit
  // command, so the same key that opened the movements closes them.
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, [](recfile::TRecordFile* t) {
    switch (t->BrowseCommand) {
      case kF6: t->BrowseCommand = kQuit; return true;  // back to the cards
      case kCopyKey:                                    // F5: the line
        ShowMovementLine(t);
        ShowMovementsHints();
        break;
      case kSearch:
      case kQuitAll:
      case kQuit:
      case kGrow:
      case kShrink: return true;
      default: break;
    }
    t->BrowseCommand = 0;
    return false;
  });
  THookScope<bool(recfile::TRecordFile*)> menuKey(ui::BrowseMenuKeyHook, [](recfile::TRecordFile*) { return true; });
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook,
                                                      [](recfile::TRecordFile*, bool) { ShowMovementsHints(); });
  codelists::TListBrowse b;
  // Covers exactly the area of the lower pane, so the cards stay visible above.
  b.left = 1, b.top = uint8_t(gPaneTop), b.right = uint8_t(platform::ScreenColumns());
  b.bottom = uint8_t(platform::ScreenRows() - 2);
  b.rowText = MovementRow;
  b.heading = [](int) { return StockCardMovementHeading(); };
  // Separate buffers keep the movement records out of StockItems().Current, which the cards'
  // browse still uses.
  std::vector<uint8_t> record(file->RecordLength), saved(file->RecordLength);
  codelists::BrowseCodeList(file, false, b, saved.data(), record.data());
  file->Description = keptDescription;
  file->CurrentKey = keptKey;
  file->LowKey = keptLow;
  file->HighKey = keptHigh;
  file->CurrentKeyText = keptText;
  file->CurrentRecord = keptRecord;
}

// ---- The cards --------------------------------------------------------------------------------

void ClearSelection(recfile::TRecordFile* table) {
  // The box stays up while the selection is reset and is closed by the hook below, so the two
  // calls must stay paired.
  WaitBoxHook("Ruším výběr ..."_kam);
  recfile::ResetSelection(recfile::SelectionState.Selection, table);
  CloseWindowHook();
}

// Declared ahead because CardsCommand calls it, while its body needs gShownTitle, which is defined
// further down.
void DrawCardsFrame(recfile::TRecordFile* f);

// Follows the same convention as the movements' handler: true passes the command on to the loop,
// while zero with false means nothing is left to do. New, edit and delete fall through to the
// zero, which is what keeps this browser read-only.
bool CardsCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case kSearch:
    case kMark:
    case kQuitAll:
    case kQuit:
    case kSort:
    case kGrow:
    case kShrink: return true;
    case kCopyKey:  // F5 "Stav"
      ShowItemCard(table);
      ShowCardsHints();
      break;
    case kF6:
      // The item is read again into a local copy, because the range of movements is built from it
      // and an empty list has no record to read.
      if (table->CurrentRecord > 0) {
        TStockItem item{};
        if (recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&item), table->CurrentRecord))
          BrowseItemMovements(item);
        recfile::ResetEngineStatus();
      }
      break;
    case kPrint:
      PrintStockCards(table);
      ShowCardsHints();
      break;
    case kFilterKey:
    case kSelectByFilter:
      // The items that pass the list's filter are marked; no further test.
      ui::SelectRecordsByFilter(table, ItemBytes(), [](const uint8_t*) { return true; });
      DrawCardsFrame(table);
      break;
    case kClearSelection:
      ClearSelection(table);
      DrawCardsFrame(table);
      break;
    case kNew:
    case kEdit:
    case kDelete:
    default: break;  // the browser only reads
  }
  table->BrowseCommand = 0;
  return false;
}

// The title line on the frame; a line that goes (the marks cleared) gives
// its place back to the frame.
std::string gShownTitle;

void DrawCardsFrame(recfile::TRecordFile* f) { DrawStockListTitleText(f, gShownTitle); }

}  // namespace

// The callbacks reach the table through StockItems(), not through the parameter, so items must be
// that same file. A file that is not open is left silently; an open one without records gets a
// message.
void StockCardsBrowser(recfile::TRecordFile* items) {
  if (items == nullptr || items->Magic != recfile::RecordFileOpenMagic) return;
  if (!recfile::HasRecords(items)) {
    WarningHook("V souboru nejsou žádné záznamy"_kam);
    return;
  }
  // The list's place, its filter of marked records and its form are the
  // item list's; they come back as they were.
  const uint16_t keptKey = items->CurrentKey;
  const std::string keptText = items->CurrentKeyText, keptDescription = items->Description;
  const std::string keptLow = items->LowKey, keptHigh = items->HighKey;
  const int32_t keptRecord = items->CurrentRecord;
  const uint16_t keptRow = items->WindowRow;
  const uint8_t keptSelectionOnly = items->SelectionOnly;
  const auto keptPrepare = items->PrepareForm;
  const auto keptAfterMark = items->AfterMark;
  const auto keptRefresh = items->Refresh;
  // The browse begins with all items, even if the list was last limited to the marked ones.
  items->SelectionOnly = 0;
  // A mark counts the item into the selection's sums and the title line
  // shows them at once.
  items->AfterMark = [](bool marked) {
    MarkStockItem(Item(), marked);
    DrawCardsFrame(StockItems().File);
  };
  items->Refresh = ClearStockItemMarks;
  // Every item on the current key.
  items->LowKey.clear();
  // Together with the empty low key this bounds every key that does not itself begin with byte
  // 255: a key "A12" sorts after the empty text and before that byte.
  items->HighKey = std::string(1, char(0xFF));
  // Emptied before the layout is chosen, so that the first LoadPane sizes it for this run's screen
  // and pane position.
  gPane.clear();
  gShownTitle.clear();
  int paneBottom = 0;
  // Must come before the windows are described, since gPaneTop sets the edges of both. At the
  // default of 13 the list takes rows 2 to 12 and the pane starts at 13.
  PickWindowRows(items, platform::ScreenRows(), kDefaultPaneTop, gPaneTop, paneBottom);
  const int kept = CheckStockListSort(items, items->CurrentKey);
  if (kept != items->CurrentKey) {
    items->CurrentKey = uint16_t(kept);
    // The remembered text belongs to the former key and would be no valid place in the order of
    // the new one.
    items->CurrentKeyText.clear();
  }
  items->PrepareForm = [](void*, uint8_t*) { LoadPane(Item()); };
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, CardsCommand);
  THookScope<bool(recfile::TRecordFile*)> menuKey(ui::BrowseMenuKeyHook, [](recfile::TRecordFile*) { return true; });
  THookScope<void(recfile::TRecordFile*, bool)> hints(ui::BrowseHintHook,
                                                      [](recfile::TRecordFile*, bool) { ShowCardsHints(); });
  codelists::TListBrowse b;
  b.form = OpenPane;
  b.left = 1, b.top = 2, b.right = uint8_t(platform::ScreenColumns()), b.bottom = uint8_t(gPaneTop - 1);
  // Formats the record it is handed, not Item(), because the rows drawn are mostly not the current
  // one.
  b.rowText = [](const uint8_t* r, int order) { return StockListLine(ItemOf(r), order); };
  b.heading = [](int order) { return StockListHeader(order); };
  // Reads the given record into the current buffer first and then refills the pane, so the
  // movements below follow the cursor.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(StockItems().File, ItemBytes(), number,
                                     [](ui::TEntryScreen&) { LoadPane(Item()); });
  };
  b.searchForm = StockListSearchForm;
  b.searchKey = StockListSearchKey;
  b.sort = StockListSort;
  b.frame = DrawCardsFrame;
  items->Description = std::string("Karty skladových položek"_kam);
  codelists::BrowseCodeList(items, false, b, reinterpret_cast<uint8_t*>(&StockItems().Second), ItemBytes());
  items->Description = keptDescription;
  // The callbacks set above work on this browser's pane and title, so the item list must get its
  // own back before it runs again.
  items->PrepareForm = keptPrepare;
  items->AfterMark = keptAfterMark;
  items->Refresh = keptRefresh;
  items->SelectionOnly = keptSelectionOnly;
  items->CurrentKey = keptKey;
  items->CurrentKeyText = keptText;
  items->LowKey = keptLow;
  items->HighKey = keptHigh;
  items->CurrentRecord = keptRecord;
  items->WindowRow = keptRow;
  gPane.clear();
}

}  // namespace orb::stock
