// The list of asset movement documents: its rows and headings, marking,
// search, the edit of marked documents, and the command that opens it.
#include "assets/screens/asset_movement_screens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_entry.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "assets/screens/asset_code_list_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/group_totals.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "recfile/marks.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browser_rows.h"
#include "assets/screens/asset_movement_form.h"

namespace orb::assets {

using namespace movement_form;

namespace {

// ---- The list ----------------------------------------------------------------------------

struct TListState {
  // Raised and lowered by AfterMark; the browser also works with this very counter, through the
  // address given in b.markCount.
  int32_t marked = 0;
  // Total of MACELKUCEN over the marked documents, shown in the frame beside their count.
  double sum = 0;
  std::string search1, search2;
};
// BrowseAssetMovements starts it afresh on entry. Its address must stay the same while the list is
// open, so later resets assign into it.
TListState gList;

// The price comes from the card block stored in the document after the movement, not from the card
// file, so a row shows the value as that document left it.
std::string Price(const TAssetMovement& m) {
  return common::FormatRealByPicture("#########.##", "", double(CardOfBlock(m.After).MAUPORICEN));
}

// The middle columns shared by every order: the name cut or padded to 15 places, the date, and the
// invoice number in 10.
std::string NameGroup(const TAssetMovement& m) {
  return Fit(CardOfBlock(m.After).MANAZEV.view(), 15) + "  " + common::DateToText(common::LongDatePicture(), m.Date) +
         "  " + Fit(m.Invoice.view(), 10);
}

}  // namespace

// The order is the number of the table's key. The columns are the same in each layout; the ones
// that are sorted by move to the front. A change of sequence or width here has to be repeated in
// AssetMovementHeading, or the headings no longer stand over their columns.
std::string AssetMovementLine(const TAssetMovement& m, int order) {
  const std::string number = Fit(m.Number.view(), 6), kind = Fit(m.Kind.view(), 2);
  const std::string inventory = Fit(CardOfBlock(m.After).MAINVCIS.view(), 8),
                    period = "[" + Fit(m.Period.view(), 5) + "]";
  // A zero date means the document has no closing, and the text stays empty. As this is the last
  // column, nothing after it shifts.
  const std::string closing = m.ClosingDate != 0 ? common::DateToText(common::ShortDatePicture(), m.ClosingDate) : "";
  const std::string tail = Price(m) + " " + closing;
  switch (order) {
    case 2: return period + " " + number + " " + kind + " " + NameGroup(m) + " " + inventory + " " + tail;
    // Order 5 sorts by kind and inventory number but shares the layout of order 3, so the
    // inventory number stays further right in the row.
    case 3:
    case 5: return kind + " " + number + " " + NameGroup(m) + " " + inventory + " " + period + " " + tail;
    case 4: return inventory + " " + kind + " " + number + " " + NameGroup(m) + " " + period + " " + tail;
    default: return number + " " + kind + " " + NameGroup(m) + " " + inventory + " " + period + " " + tail;
  }
}

// The cases pair with those of AssetMovementLine: 3 and 5 share one heading, and any unlisted
// order gets the one that begins with the document number.
std::string AssetMovementHeading(int order) {
  switch (order) {
    case 2:
      return std::string(
          " OBDOBÍ DOKLAD DP NÁZEV MAJETKU    D A T U M      FAKTURA INV.ČÍSLO POŘIZOV.CENA UZÁVĚRKA"_kam);
    case 3:
    case 5:
      return std::string(
          " DP DOKLAD NÁZEV MAJETKU    D A T U M      FAKTURA INV.ČÍSLO  OBDOBÍ POŘIZOV.CENA UZÁVĚRKA"_kam);
    case 4:
      return std::string(
          " INV.ČÍSLO DP DOKLAD NÁZEV MAJETKU    D A T U M      FAKTURA  OBDOBÍ POŘIZOV.CENA UZÁVĚRKA"_kam);
    default:
      return std::string(
          "DOKLAD DP NÁZEV MAJETKU    D A T U M      FAKTURA INV.ČÍSLO  OBDOBÍ POŘIZOV.CENA UZÁVĚRKA"_kam);
  }
}

namespace {

// Installed as the table's CanDeleteRecord. It does more than test: DeleteMovementDocument carries
// out the document's own deletion work, and true then lets the browser go on.
bool DeleteTest(const uint8_t* record) {
  TAssetMovement m = DocAt(record);
  uint8_t refusal = mdNone;
  if (DeleteMovementDocument(m, refusal)) {
    // With the flag gone, AssetMovementsCommand recalculates the cards once the list is closed, so
    // the deleted document stops counting in them.
    if (AssetUpdateFlagExists()) DeleteAssetUpdateFlag();
    return true;
  }
  // These two refusals get a message here; with any other the deletion is still refused, but
  // silently.
  if (refusal == mdEarlierPeriod)
    WarningHook(BoxedLineHook("Rušení"_kam) + std::string("Nelze zrušit. Doklad je z jiného období."_kam));
  else if (refusal == mdClosed)
    WarningHook(BoxedLineHook("Rušení"_kam) + std::string("Nelze zrušit. Doklad je uzavřen."_kam));
  return false;
}

// A document about to be changed: the movements it generated are removed
// (its save makes them anew) and its card is held for the form; false, after
// the message, when the card is missing.
bool PrepareDocumentEdit() {
  DeleteGeneratedMovements(Doc());
  TAssetCard card{}, prev{};
  int32_t number = 0;
  if (!ReadMovementCard(Doc(), card, prev, number)) {
    ReportHook(BoxedLineHook("Pohyb majetku"_kam) +
               std::string("K inventárnímu číslu v pohybu neexistuje karta majetku."_kam));
    return false;
  }
  // Both copies start out equal, so differences between them afterwards come from the editing.
  AssetState().Current = card;
  AssetState().Old = card;
  // The hold ends at the latest with DropHeldMovementCard, when BrowseAssetMovements finishes.
  HoldMovementCard(card);
  return true;
}

// F4 over marked documents: each in the order of period and number, read,
// prepared and opened in the form; a document without its card is passed
// over after the message, a form left with Esc ends the sequence.
std::vector<std::pair<std::string, int32_t>> gMarkedDocuments;  // key 2 and record number

// Works in two passes: the marked records are collected first and edited afterwards, so that saves
// which change keys or add generated movements cannot disturb the walk through the selection.
void EditMarkedDocuments(recfile::TRecordFile* table) {
  gMarkedDocuments.clear();
  TAssetMovement read{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, Bytes(read),
                                 [](recfile::TRecordFile* t, uint8_t* record) {
                                   std::string key;
                                   // Key 2 is used whatever order the list is shown in, so the
                                   // editing sequence does not depend on the current sorting.
                                   BuildAssetMovementKey(key, record, 2);
                                   gMarkedDocuments.emplace_back(key, t->CurrentRecord);
                                   return true;
                                 });
  std::vector<std::pair<std::string, int32_t>> documents;
  // The swap moves the collected list into a local and leaves the global one empty before any form
  // opens.
  documents.swap(gMarkedDocuments);
  // Pairs compare by key first and by record number second, so two documents with equal keys, say
  // records 12 and 40, come in that order.
  std::sort(documents.begin(), documents.end());
  const bool dialog = table->Form == nullptr && table->FormWindow == nullptr;
  for (const auto& [key, number] : documents) {
    // A record that can no longer be read is passed over, and the engine's error is cleared so
    // that it does not spill into the next read.
    if (!recfile::ReadRecordAt(table, Bytes(Doc()), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    table->CurrentRecord = number;
    // Asked before PrepareDocumentEdit, because that already deletes generated movements: a
    // document in use elsewhere must not be touched. It ends the whole sequence, not just this
    // document.
    if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(table)) break;
    // Brings the key text into line with CurrentRecord, so both name the document being edited.
    recfile::BuildKeyString(table->CurrentKeyText, table->KeyBuilder, Bytes(Doc()), table->CurrentKey);
    if (!PrepareDocumentEdit()) continue;
    ui::MarkRecordInUseHook(table);
    const uint8_t left =
        ui::EditRecordForm(table, dialog, true, PrepareNewMovement, OpenMovementForm, Bytes(M().Old), Bytes(Doc()));
    ui::ReleaseRecordInUseHook(table);
    // The in-use mark is released before this test, so leaving the sequence early does not keep
    // the record marked.
    if (left != 0) break;
  }
}

// Only a document whose period is not after the current period is marked
// (Enter picks any document when the list is a pick list).
bool gPicking = false;
// Equal periods pass. The single mark in ListCommand and the mass selection both ask here, so the
// two ways of marking keep one rule.
bool MovementMarkAllowed(const TAssetMovement& m) {
  return common::PeriodNumber(common::PeriodSettings.ucetniObdobi) >= common::PeriodNumber(m.Period.view());
}

// Sees a browse command before the browser acts on it. True passes it on; a command refused, or
// already carried out here, is set to 0 and answered with false.
bool ListCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 2: {
      TAssetMovement m{};
      // Reads into a local record, so the document in Doc() that the form works with is not
      // overwritten by the test.
      if (!gPicking && table->CurrentRecord > 0 && recfile::ReadRecordAt(table, Bytes(m), table->CurrentRecord) &&
          !MovementMarkAllowed(m)) {
        table->BrowseCommand = 0;
        return false;
      }
      // A failed read counts as no objection, and its error must not remain for the browser.
      recfile::ResetEngineStatus();
      return true;
    }
    case 35:
    case 37:
      // A new or copied document: not in a closed period.
      if (AssetClosedPeriodLock()) {
        table->BrowseCommand = 0;
        return false;
      }
      M().Editing = false;
      gCopying = table->BrowseCommand == 37;
      return true;
    case 36:
      M().Editing = true;
      gCopying = false;
      // Marked documents take precedence over the one under the cursor. They are all handled here,
      // and the command is then cancelled so that the browser does not open a form of its own as
      // well.
      if (recfile::SelectionState.Selection != nullptr &&
          recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
        EditMarkedDocuments(table);
        table->BrowseCommand = 0;
        return false;
      }
      if (table->CurrentRecord > 0 && recfile::ReadRecordAt(table, Bytes(Doc()), table->CurrentRecord) &&
          !PrepareDocumentEdit()) {
        table->BrowseCommand = 0;
        return false;
      }
      return true;
    default: return true;
  }
}

// The position in the menu is the key number itself, which AssetMovementLine, SearchFields and
// SearchKey also switch on; the items cannot be reordered alone.
void SortMenu(recfile::TRecordFile* table) {
  const std::vector<std::string> items = {std::string("1. Číslo dokladu"_kam), std::string("2. Období + doklad"_kam),
                                          "3. Druh pohybu + doklad", std::string("4. Inventární číslo"_kam),
                                          std::string("5. Druh pohybu + inv.číslo"_kam)};
  const int chosen = codelists::ChooseFromMenu(25, 4, " Třídění "_kam, items, table->CurrentKey);
  // Nothing chosen: the present order stays.
  if (chosen <= 0) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text is rebuilt from the current document, so the list can stay on it in the new
  // order.
  BuildAssetMovementKey(table->CurrentKeyText, Bytes(Doc()), chosen);
}

// Offers the parts of the current key. The typed text lands in gList.search1 and search2, where
// SearchKey reads it; the cases of both must agree.
void SearchFields(ui::TEntryScreen& screen, recfile::TRecordFile* table) {
  gList.search1.clear();
  gList.search2.clear();
  // The entry starts right behind its prompt: " Doklad : " has 10 characters from column 2, so the
  // field begins in column 12.
  auto field = [&screen](int row, std::string_view prompt, std::string_view picture, int width, std::string& v) {
    ui::AddStringField(screen, prompt, row, 2, picture, row, int(2 + prompt.size()), width, 0, nullptr, v);
  };
  switch (table->CurrentKey) {
    case 2:
      field(2, " Období : "_kam, "99-99", 5, gList.search1);
      field(3, " Doklad : ", "999999", 6, gList.search2);
      break;
    case 3:
      field(2, " DP : ", "99", 2, gList.search1);
      field(3, " Doklad : ", "999999", 6, gList.search2);
      break;
    case 4: field(2, " Inv.číslo : "_kam, "XXXXXXXX", 8, gList.search1); break;
    case 5:
      field(2, " DP : ", "99", 2, gList.search1);
      field(3, " Inv.číslo : "_kam, "XXXXXXXX", 8, gList.search2);
      break;
    default: field(2, " Doklad : ", "999999", 6, gList.search1); break;
  }
}

// Fills an empty document with just the searched parts and lets BuildAssetMovementKey make the
// key, so it has the same form as the keys of stored documents.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TAssetMovement m{};
  TAssetCard a{};
  switch (table->CurrentKey) {
    case 2:
      m.Period = codelists::Cut(gList.search1, 5);
      // Numbers are right-aligned to their full width: a typed 42 takes the last two of six
      // places.
      m.Number = common::RightAlignNumber(gList.search2, 6);
      break;
    case 3:
      m.Kind = common::RightAlignNumber(gList.search1, 2);
      m.Number = common::RightAlignNumber(gList.search2, 6);
      break;
    case 4: a.MAINVCIS = common::RightAlignNumber(gList.search1, 8); break;
    case 5:
      m.Kind = common::RightAlignNumber(gList.search1, 2);
      a.MAINVCIS = common::RightAlignNumber(gList.search2, 8);
      break;
    default: m.Number = common::RightAlignNumber(gList.search1, 6); break;
  }
  // The inventory number belongs to the card inside the document, so the card must be packed into
  // the After block before the key is built.
  BlockOfCard(a, m.After);
  BuildAssetMovementKey(key, Bytes(m), table->CurrentKey);
}

// Adds or takes away the document in Doc(). Marking 1000 and 250 gives 2 and 1250; unmarking the
// 250 gives 1 and 1000.
void AfterMark(bool marked) {
  const int sign = marked ? 1 : -1;
  gList.marked += sign;
  gList.sum += sign * double(CardOfBlock(Doc().After).MACELKUCEN);
  // With no marks left the sum is set to exactly zero, since adding and subtracting doubles can
  // leave a remainder: 0.1 + 0.2 - 0.1 - 0.2 is not 0. The search texts are kept.
  if (gList.marked <= 0) gList = TListState{gList.marked < 0 ? 0 : gList.marked, 0.0, gList.search1, gList.search2};
  recfile::TRecordFile* file = M().File;
  if (file != nullptr && file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, AssetSelectionText(gList.marked, gList.sum), gList.marked > 0);
}

}  // namespace

// Sets up the table's callbacks and the browser's global hooks, runs the list, then puts the
// global settings back.
bool BrowseAssetMovements(bool selectMode) {
  recfile::TRecordFile* file = M().File;
  if (file == nullptr) return true;
  gList = TListState{};
  gPicking = selectMode;
  M().Editing = false;
  file->AfterMark = AfterMark;
  file->PrepareForm = LoadForm;
  file->CanDeleteRecord = DeleteTest;
  // The text filter (F2): the documents that hold the text.
  file->MarkTest = [](const uint8_t* record) {
    return AssetMovementMatchesText(DocAt(record), ui::BrowseRowsState().TextFilterSearch);
  };
  file->ListPageHeader = [] {
    codelists::PrintListHeader(" SOUPIS POHYBU MAJETKU ", 80, AssetMovementHeading(AssetMovements().File->CurrentKey));
  };
  file->ListPrintRecord = [](recfile::TRecordFile* table, const uint8_t* record) {
    common::WriteReportLine(AssetMovementLine(DocAt(record), table->CurrentKey));
    return true;
  };
  if (recfile::UsedRecordCount(file) > 0) {
    ui::BrowseLoopState.BrowseStartStandard = false;
    ui::SetBrowseFilterMode(true, [](recfile::TFileBlock*, int, int32_t, const std::string&) { return true; });
    ui::UseStandardBrowseFilter();
  }
  ui::BrowseCommandHook.Set(ListCommand);
  // The mass selection takes only the documents that may be marked.
  const auto keptSelectFilter = ui::BrowseCommands.BrowseSelectFilter;
  // The previous filter is kept above and restored after the browse, because this setting is
  // shared by all lists.
  ui::BrowseCommands.BrowseSelectFilter = [](const uint8_t* r) { return MovementMarkAllowed(DocAt(r)); };
  // The document's save check is the document table's; a code-list form
  // opened from one of its fields keeps the check it had (its own).
  const auto outerSave = ui::BeforeSaveHook.Get();
  // The earlier check is captured as a value; asking the hook again from inside would call this
  // same function without end.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, [outerSave](recfile::TRecordFile* table) {
    return table == M().File ? SaveDocument(table) : outerSave(table);
  });
  codelists::TListBrowse b;
  b.form = OpenMovementForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 8;
  b.rowText = [](const uint8_t* r, int order) { return AssetMovementLine(DocAt(r), order); };
  b.heading = AssetMovementHeading;
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(AssetMovements().File, Bytes(Doc()), number, [](ui::TEntryScreen& s) {
      TAssetCard card{}, prev{};
      int32_t n = 0;
      // A missing card is tolerated while moving through the list: AssetState().Current then keeps
      // its former value, and the error is cleared.
      if (ReadMovementCard(Doc(), card, prev, n)) AssetState().Current = card;
      recfile::ResetEngineStatus();
      LoadFormFrom(Doc());
      // Comes after the document is loaded, since the protection depends on its kind and card.
      ApplyKindProtection(s, Doc());
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) { SearchFields(screen, table); };
  b.searchKey = SearchKey;
  b.newRecord = PrepareNewMovement;
  b.sort = SortMenu;
  // AfterMark resets gList by assignment, so this address stays valid for the whole browse.
  b.markCount = &gList.marked;
  b.frameText = [](int32_t count) { return AssetSelectionText(count, gList.sum); };
  const bool left = codelists::BrowseCodeList(file, selectMode, b, Bytes(M().Old), Bytes(Doc()));
  ui::BrowseCommands.BrowseSelectFilter = keptSelectFilter;
  ui::BrowseCommandHook.Reset();
  ui::BrowseLoopState.BrowseStartStandard = true;
  ui::UseStandardBrowseFilter();
  DropHeldMovementCard();
  M().Editing = false;
  CreatePeriodStateFileIfMissing();
  return left;
}

void AssetMovementsCommand() {
  // The dimensions, the workers and the suppliers that the document's
  // fields look their codes up in.
  common::OpenSharedCodeLists();
  // On failure the shared code lists opened just above are the one thing to close again.
  if (!OpenAssetState(1, false, 0)) {
    common::CloseSharedCodeLists();
    return;
  }
  partners::OpenWorkerFile();
  partners::OpenSupplierFile();
  OpenAssetMovements();
  using Id = TAssetListId;
  const Id lists[] = {Id::Classification, Id::TaxGroups, Id::Plans, Id::Locations, Id::Acquisition, Id::Disposal};
  for (Id id : lists) OpenAssetList(id);
  BrowseAssetMovements(false);
  // All these tables are closed before the snapshot and the recalculation below start.
  for (Id id : lists) CloseAssetList(id);
  CloseAssetMovements();
  partners::CloseSupplierFile();
  partners::CloseWorkerFile();
  CloseAssetState();
  common::CloseSharedCodeLists();
  // The first period with documents gets its (empty) opening snapshot, from
  // which its recalculations start. Without a snapshot no document was ever
  // saved: there is nothing to catch up with.
  if (!CreateFirstPeriodSnapshot()) return;
  // The card state catches up with the documents saved, and the period's
  // data processing follows, with the protocol of faults.
  if (!AssetUpdateFlagExists()) RecalculateAssets(false, true, true);
}

}  // namespace orb::assets
