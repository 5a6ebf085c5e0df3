/*
 * Closes, reopens and recalculates asset periods by replaying movement documents over snapshots of
 * the card table. A recalculation copies a period's opening snapshot over the state table, removes
 * generated movements and applies that period's documents to the cards again; a closing stamps the
 * documents, keeps the state as a snapshot and moves on to the next period. File names depend on
 * the current accounting period, a shared setting, so the order of period switches, flag changes
 * and copies matters, and helpers that look at another period put the old one back. The ledger
 * entry points at the end wrap the same steps with fewer questions.
 */
#include "assets/core/asset_periods.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_posting.h"
#include "assets/core/asset_state.h"
#include "assets/core/asset_year_opening.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/period_closing.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "exchange/core/disk_copies.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/header_check.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets {

// Asks for a period; the first argument carries the suggestion in and the choice out. The default
// accepts the suggestion unchanged, so without a screen the callers go on with the period they
// proposed.
THook<bool(std::string&, std::string_view)> AskAssetPeriodHook([](std::string&, std::string_view) { return true; });

namespace {

// The end code of a state table that cannot be made anew in the
// recalculation from a period.
constexpr int kRecalculationHaltCode = 1;
// The most documents of one period the update applies.
constexpr size_t kMaxUpdateRows = 64000;

std::string Current() { return shell::Naming().UcetniObdobi; }
void SetCurrent(std::string_view p) { closing::SetCurrentPeriod(p); }
bool Exists(const std::string& name) { return shell::FileExists(name); }
std::string M() { return "\x01"; }

// Shared by one update run: UpdateAssetState clears it at the start, hands it to the stamping pass
// as the stop flag, sets it when a document fails and returns its negation.
bool& UpdateError() {
  static bool e = false;
  return e;
}

// The name functions take no period, so the current one is switched for the call and put back
// before returning.
std::string SnapshotOf(std::string_view period) {
  const std::string kept = Current();
  SetCurrent(period);
  const std::string name = AssetPeriodSnapshotName();
  SetCurrent(kept);
  return name;
}

// Changes the setting in memory only; callers follow it with WriteAssetConfiguration to store it.
void SetAssetPeriod(std::string_view period) {
  AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(period));
}

// The callback answers true just for documents it changed, and the stamp counts them on the way.
// The movement table is opened and closed here.
void StampCurrentPeriodDocuments(TClosingStamp& stamp) {
  OpenAssetMovements();
  bool stop = false;
  common::ProcessAllRecords(AssetMovements().File, &stamp, stop, [](uint8_t* record, void* data) {
    return StampMovementClosingDate(*reinterpret_cast<TAssetMovement*>(record), *static_cast<TClosingStamp*>(data));
  });
  CloseAssetMovements();
}

}  // namespace

// An open period yields the live state table. A closed one yields its closing snapshot when the
// .DAT exists, and otherwise the recomputed state table, so a recalculation of a closed period
// does not write over the live state.
std::string CurrentStateTableName() {
  if (!AssetPeriodClosed()) return AssetStateFileName();
  if (Exists(AssetClosingSnapshotName() + ".DAT")) return AssetClosingSnapshotName();
  return AssetRecomputedStateFileName();
}

// True means the protocol is open and the caller has to close it. OpenReportOutput answers the
// other way round, true for a failure. The title is cut to 80 bytes and underlined with one rule
// character per byte.
bool OpenAssetErrorProtocol(std::string_view title) {
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  if (print::OpenReportOutput(print::EmptyProcedure)) return false;
  const std::string t(title.substr(0, 80));
  print::WriteReportLine(t);
  std::string rule;
  for (size_t i = 0; i < t.size(); ++i) rule += "─"_kam;
  print::WriteReportLine(rule);
  return true;
}

// Works on the current period only, so the caller must set that period before a pass. The count
// includes documents that already had the same date.
bool StampMovementClosingDate(TAssetMovement& m, TClosingStamp& stamp) {
  if (m.Period.view() != Current()) return false;
  ++stamp.Count;
  m.ClosingDate = stamp.Date;
  return true;
}

// Deletes the current period's generated improvement documents, so that a replay starts from the
// entered ones. The walk starts at a fixed place in key 5 and runs to its end; type and period are
// checked on each record, because the starting key limits neither.
void CancelGeneratedMovements() {
  OpenAssetPostingRules();
  OpenAssetMovements();
  recfile::TRecordFile* file = AssetMovements().File;
  progress::Open(" Rušení automaticky generovaných pohybů "_kam);
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(file), 0));
  uint32_t done = 0;
  const int16_t period = common::PeriodNumber(Current());
  std::string key = "9000000000  ";
  int32_t number = 0;
  std::vector<int32_t> doomed;
  bool found = recfile::SearchKeyAtLeast(file, key, number, 5);
  while (found) {
    TAssetMovement m{};
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&m), number)) break;
    progress::Step(done, total);
    if ((m.Type == mtImprovementCancel || m.Type == mtImprovementActivation) &&
        common::PeriodNumber(m.Period.view()) == period)
      doomed.push_back(number);
    found = recfile::NextKeyEntry(file, key, number, 5);
  }
  recfile::ResetEngineStatus();
  // Deleted after the walk, so that the key's position is not disturbed.
  for (int32_t n : doomed) {
    TAssetMovement m{};
    // Read again because the deletion takes the record's image along with its number.
    if (recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&m), n))
      recfile::DeleteRecordWithKeys(file, reinterpret_cast<uint8_t*>(&m), n);
    recfile::ResetEngineStatus();
  }
  progress::Close();
  CloseAssetMovements();
  CloseAssetPostingRules();
}

// Applies the current period's documents to the cards, which must already hold the opening state,
// as nothing is rolled back first. With openTables false the caller must have both tables and the
// code lists open, and recalculationMode has no effect, since it only reaches OpenAssetState.
// Rebuilding, when asked for, happens both before and after the run.
bool UpdateAssetState(bool rebuildTables, bool openTables, uint8_t recalculationMode) {
  UpdateError() = false;
  if (openTables) {
    if (!OpenAssetState(0, false, recalculationMode)) return false;
    OpenAssetMovements();
  }
  recfile::TRecordFile* moves = AssetMovements().File;
  recfile::TRecordFile* cards = AssetState().File;
  auto closeBoth = [&] {
    CloseAssetMovements();
    CloseAssetState();
  };
  if (rebuildTables && (!recfile::RebuildOpenTable(moves) || !recfile::RebuildOpenTable(cards))) {
    closeBoth();
    return false;
  }
  // Removed before the first card changes, so that a run broken off half-way does not leave the
  // flag standing.
  DeleteAssetUpdateFlag();
  TClosingStamp clear{};
  common::ProcessAllRecords(moves, &clear, UpdateError(), [](uint8_t* record, void* data) {
    return StampMovementClosingDate(*reinterpret_cast<TAssetMovement*>(record), *static_cast<TClosingStamp*>(data));
  });
  if (openTables) {
    OpenAssetList(TAssetListId::TaxGroups);
    OpenAssetMovementKinds();
    OpenAssetList(TAssetListId::Plans);
  }
  progress::Open(" Aktualizace stavu majetku "_kam);
  // The record numbers are collected before anything is applied, because splits, separations and
  // classification changes add movements of their own and would disturb a walk along the key.
  std::vector<int32_t> rows;
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(moves, 4)) {
    while (rows.size() < kMaxUpdateRows && recfile::NextKeyEntry(moves, key, number, 4)) rows.push_back(number);
  }
  recfile::ResetEngineStatus();
  TAssetCard card{}, prev{};
  bool isNew = false;
  int32_t cardNumber = 0;
  uint32_t done = 0;
  for (int32_t row : rows) {
    progress::Step(done, uint32_t(rows.size()));
    TAssetMovement m{};
    // The key covers documents of other periods too; they are passed over here, after the read.
    if (!recfile::ReadRecordAt(moves, reinterpret_cast<uint8_t*>(&m), row) || recfile::IsPointerSet(&m) ||
        m.Period.view() != Current()) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Applying a document changes it, and the update further down needs the image as read beside
    // the new one.
    const TAssetMovement asRead = m;
    const TAssetCard after = CardOfBlock(m.After);
    // Key 4 begins with the card's number, so the documents of one card follow each other. The
    // card is read only when the number changes and is otherwise carried in memory from document
    // to document.
    if (!(card.MAINVCIS == after.MAINVCIS)) {
      ClearAssetCard(card, false);
      card.MAINVCIS = after.MAINVCIS;
      isNew = !recfile::ReadRecordByMainKeyRef(cards, reinterpret_cast<uint8_t*>(&card), cardNumber);
      recfile::ResetEngineStatus();
      // A card missing from the table is started from the document's before image, under the after
      // image's number, with an open end period and no record number yet.
      if (isNew) {
        card = CardOfBlock(m.Before);
        card.MAINVCIS = after.MAINVCIS;
        card.R = 0;
        card.MAOBDOBIOD = 0;
        card.MAOBDOBIDO = kOpenEndPeriod;
        card.CardLayoutVersion = kAssetCardLayoutVersion;
        cardNumber = 0;
      }
      prev = card;
    }
    // A failed document is reported and remembered, and the run goes on, so one protocol lists all
    // failures of the run.
    if (!ApplyMovementToCard(card, prev, m, row)) {
      print::WriteReportLineRaw("Chybná aktualizace"_kam);
      UpdateError() = true;
    }
    if (!recfile::UpdateRecord(moves, reinterpret_cast<const uint8_t*>(&asRead), reinterpret_cast<const uint8_t*>(&m),
                               row))
      recfile::ResetEngineStatus();
    // A new card is added after its first document and read back for its record number. With three
    // documents for a new card, the first adds the record and the other two update it.
    if (isNew) {
      recfile::AddRecordWithKeys(cards, reinterpret_cast<const uint8_t*>(&card));
      recfile::ReadRecordByMainKeyRef(cards, reinterpret_cast<uint8_t*>(&card), cardNumber);
      // A card already stored is written only when the document changed it.
      isNew = false;
    } else if (!recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&prev),
                                           reinterpret_cast<const uint8_t*>(&card), sizeof card)) {
      recfile::UpdateRecord(cards, reinterpret_cast<const uint8_t*>(&prev), reinterpret_cast<const uint8_t*>(&card),
                            cardNumber);
    }
    recfile::ResetEngineStatus();
    // The next document of this card compares against, and replaces, the image just stored.
    prev = card;
  }
  progress::Close();
  if (openTables) {
    CloseAssetList(TAssetListId::Plans);
    CloseAssetList(TAssetListId::TaxGroups);
    CloseAssetMovementKinds();
  }
  if (rebuildTables && (!recfile::RebuildOpenTable(moves) || !recfile::RebuildOpenTable(cards))) {
    closeBoth();
    return false;
  }
  if (openTables) closeBoth();
  return !UpdateError();
}

// Rebuilds the current period's state from its opening snapshot. False means the snapshot is
// missing or could not be copied. Documents that fail to apply do not change the result: they show
// up in the protocol, which is opened only when quiet is false and writeProtocol is true.
bool RecalculateAssets(bool quiet, bool runDataProcessing, bool writeProtocol) {
  ReadAssetPeriodSettings();
  const std::string s = AssetPeriodSnapshotName(), t = CurrentStateTableName();
  const bool dat = Exists(s + ".DAT"), ix = Exists(s + ".IX");
  if (!dat && !ix) {
    if (!quiet)
      WarningHook(BoxedLineHook("Přepočet majetku"_kam) + std::string("V období ["_kam) + Current() +
                  std::string("] neexistuje počáteční stav. Obnovu z počátečních stavů nelze provést !"_kam));
    return false;
  }
  if (dat && ix) {
    if (!CopyAssetTablePair(s, t)) return false;
  } else if (dat) {
    // With only the data file present, the target's old index is removed, as it would describe the
    // records just replaced.
    if (!exchange::CopyFileTo(s + ".DAT", t + ".DAT", false)) return false;
    platform::DeleteFile(t + ".IX");
  }
  // Must come before the update, which takes every document of the current period and would apply
  // the generated ones again.
  CancelGeneratedMovements();
  const bool protocol =
      !quiet && writeProtocol && OpenAssetErrorProtocol("Závady v dokladech při přepočtu majetku"_kam);
  // Set just around the update, because the flag sits in shared state and also governs ordinary
  // saves.
  AssetMovements().Editing = true;
  const bool updated = UpdateAssetState(false, true, quiet ? 1 : 0);
  AssetMovements().Editing = false;
  if (protocol) {
    const std::string name = print::ReportOutput().ReportFileName;
    print::CloseReportOutput();
    // The protocol is kept and shown only when a document failed; after a run without failures it
    // is deleted.
    if (updated) platform::DeleteFile(name);
    else recfile::ViewReportHook(name);
  }
  if (runDataProcessing) AssetDataProcessing(false, true, false, true);
  return true;
}

// Mode 0 sets the closing: the current period's documents get the working date. Any other mode
// cancels it: the closed flag goes, the period is recalculated and the dates are cleared. From the
// ledger the current period is the one to reopen; otherwise it is the period after it, and the
// user is offered the previous one. A successful cancelling leaves the reopened period current, a
// refused one restores the old.
bool CancelAssetClosingFlag(uint8_t mode, bool fromLedger, TClosingStamp& stamp) {
  if (mode == 0) {
    if (fromLedger && AssetPeriodClosed()) return false;
    if (!fromLedger) {
      stamp = TClosingStamp{};
      stamp.Mode = 0;
    }
    stamp.Date = common::WorkingDate();
    stamp.Status = 255;
    if (common::IsOrdinaryPeriod()) StampCurrentPeriodDocuments(stamp);
    return true;
  }
  const std::string before = Current();
  const std::string next = common::NextPeriod(before, 12);
  if (fromLedger) {
    SetCurrent(next);
    const bool nextClosed = AssetPeriodClosed();
    SetCurrent(before);
    if (nextClosed) {
      // The ledger must not take a refused cancelling as done.
      const std::string text = std::string("Zrušení uzávěrky majetku za období ["_kam) + before +
                               std::string("] nelze provést: následující období majetku ["_kam) + next +
                               std::string("] je uzavřeno."_kam);
      WarningHook(BoxedLineHook("Majetek") + text);
      WriteProgramLogLine("CancelAssetClosingFlag - " + text);
      return false;
    }
  } else {
    stamp = TClosingStamp{};
    stamp.Mode = 1;
  }
  // Either way the update flag removed belongs to the later period, whose state rests on the one
  // being reopened. From the ledger that is the next period, otherwise the current one before
  // stepping back.
  if (fromLedger) {
    SetCurrent(next);
    DeleteAssetUpdateFlag();
    SetCurrent(before);
  } else {
    DeleteAssetUpdateFlag();
    std::string p = common::PreviousPeriod(before, 12);
    SetCurrent(p);
    if (!AskAssetPeriodHook(p, "Zrušit příznak uzávěrky za"_kam)) {
      SetCurrent(before);
      return false;
    }
    // Set again, because the question may have changed the period.
    SetCurrent(p);
  }
  // Has to go before the recalculation, which asks CurrentStateTableName for its target and gets
  // the live table only for a period that is not closed.
  DeleteAssetClosedFlag();
  if (!RecalculateAssets(fromLedger, true, true)) {
    SetCurrent(before);
    return false;
  }
  stamp.Date = 0;
  stamp.Status = 0;
  if (common::IsOrdinaryPeriod()) StampCurrentPeriodDocuments(stamp);
  if (!fromLedger)
    ReportHook(BoxedLineHook("Hotovo") + std::string("Zrušení příznaku uzávěrky provedeno pro ["_kam) + M() +
               std::to_string(stamp.Count) + M() + std::string("] vět."_kam));
  SetAssetPeriod(Current());
  // The last closed period moves back by one: reopening 05-25 leaves 04-25 here.
  shell::InstallationRecord().PoslUzaObdobi = common::PreviousPeriod(Current(), 12);
  WriteAssetConfiguration();
  // Raised only after the message, which shows the true number of documents.
  if (stamp.Count == 0) stamp.Count = 1;
  return true;
}

// Sets each remaining card's first prices to its current ones as the new period's opening values.
// Cancelled cards (MAZRUSEN not zero) are left alone, and unchanged cards are not written. An
// interruption ends the pass but keeps the cards already done.
void CreatePeriodOpeningState() {
  if (!OpenAssetState(0, true, 0)) return;
  recfile::TRecordFile* cards = AssetState().File;
  progress::Open("Vytvoření počátečního stavu majetku."_kam);
  const int32_t size = recfile::FileSizeInRecords(cards);
  uint32_t done = 0;
  // Record 0 is left out: a size of 5 visits records 1 to 4.
  for (int32_t n = 1; n < size; ++n) {
    TAssetCard card{};
    progress::Step(done, uint32_t(std::max(size - 1, 0)));
    if (!recfile::ReadRecordAt(cards, reinterpret_cast<uint8_t*>(&card), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(&card) || card.MAZRUSEN != 0) continue;
    const TAssetCard asRead = card;
    card.FirstAccountingPrice = card.MAUPORICEN;
    card.FirstTaxPrice = card.MADPORICEN;
    if (!recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&asRead), reinterpret_cast<const uint8_t*>(&card),
                                    sizeof card))
      recfile::UpdateRecord(cards, reinterpret_cast<const uint8_t*>(&asRead), reinterpret_cast<const uint8_t*>(&card),
                            n);
    if (progress::Interrupted() || !recfile::EngineStatus().ok) break;
  }
  recfile::ResetEngineStatus();
  progress::Close();
  CloseAssetState();
}

// The flag and copies must come first, while the closed period is still current, since the names
// are taken from it. The switch to the next period is lasting: callers learn from it that the
// closing moved on.
void TakeClosingSnapshot() {
  WriteAssetClosedFlag();
  exchange::CopyFileTo(AssetFileName(30), AssetFileName(31), false);
  CopyAssetTablePair(AssetStateFileName(), AssetClosingSnapshotName());
  SetCurrent(common::NextPeriod(Current(), 12));
  CreatePeriodOpeningState();
  DeleteAssetClosedFlag();
}

void FinishAssetPeriodClosing() {
  if (!common::IsOrdinaryPeriod()) return;
  const std::string closed = Current();
  // Opening the new year may leave another period current, so the closed one is set again before
  // the snapshot.
  if (common::PeriodMonth(closed) == 12) {
    OpenNewAssetYear();
    SetCurrent(closed);
  }
  // Without an opening snapshot and without documents up to this period there is nothing to keep,
  // and the current period stays where it is.
  const int first = FirstMovementPeriod();
  if (Exists(AssetPeriodSnapshotName() + ".DAT") || (first != 0 && first <= common::PeriodNumber(closed)))
    TakeClosingSnapshot();
  const std::string after = Current();
  SetCurrent(common::PreviousPeriodToMonth14(after));
  const TAssetPeriodSettings& s = AssetPeriodSettings();
  if (s.InLiquidation == 1 && s.LiquidationDate != 0) {
    int16_t d = 0, m = 0, y = 0;
    common::DateToDMY(s.LiquidationDate, d, m, y);
    // The liquidation date is turned into period text, 15 June 2024 giving "06-24", so that it can
    // be compared as a period number.
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d", int(m) % 100, int(y) % 100);
    if (common::PeriodNumber(Current()) == common::PeriodNumber(text)) OpenAfterLiquidation();
  }
  SetCurrent(after);
}

// The stamping comes first, because it works on the current period and FinishAssetPeriodClosing
// may move that on.
bool CloseAssetPeriodStep(bool fromLedger) {
  TClosingStamp stamp{};
  CancelAssetClosingFlag(0, fromLedger, stamp);
  shell::InstallationRecord().PoslUzaObdobi = Current();
  SetAssetPeriod(common::NextPeriod(Current(), 12));
  FinishAssetPeriodClosing();
  return true;
}

bool CloseAssetPeriod(bool fromLedger) {
  if (!common::IsOrdinaryPeriod()) return false;
  if (!fromLedger) {
    if (!QuestionHook(std::string(" Uzavřít období majetku ["_kam) + Current() + "] ? ")) return false;
    // An old closed flag is dropped, so the user can close a period again; the ledger path below
    // treats a closed period as done.
    DeleteAssetClosedFlag();
  } else {
    if (AssetPeriodClosed()) return true;
    if (!Exists(AssetPeriodSnapshotName() + ".DAT")) return false;
  }
  CloseAssetPeriodStep(fromLedger);
  // In January the freshly opened year's state becomes the period's opening snapshot, which
  // RecalculateAssets needs as its source. The user may decline the recalculation here; the ledger
  // is not asked.
  if (common::PeriodMonth(Current()) == 1) {
    CopyAssetTablePair(AssetStateFileName(), AssetPeriodSnapshotName());
    SetAssetPeriod(Current());
    if (fromLedger) {
      RecalculateAssets(true, true, true);
    } else if (QuestionHook(
                   std::string("Provést aktualizaci stavů nalezenými doklady a výpočet odpisů v období ["_kam) +
                   Current() + "] ?")) {
      RecalculateAssets(false, true, true);
    }
  } else {
    RecalculateAssets(fromLedger, true, true);
  }
  WriteAssetConfiguration();
  return true;
}

// An existing snapshot is never overwritten, as later recalculations start from it.
bool EnsurePeriodOpeningSnapshot() {
  if (Exists(AssetPeriodSnapshotName() + ".DAT")) return true;
  return CopyAssetTablePair(AssetStateTableName(), AssetPeriodSnapshotName());
}

// Makes an empty opening table for a unit's first period. It is made only when the earliest
// document is not later than the current period: with 03-25 current, a first document in 02-25
// creates it, one in 05-25 does not.
bool CreateFirstPeriodSnapshot() {
  const std::string name = AssetPeriodSnapshotName();
  if (Exists(name + ".DAT")) return true;
  const int first = FirstMovementPeriod();
  if (first == 0 || first > common::PeriodNumber(Current())) return false;
  AssetStateTable() = TAssetStateTable::PeriodSnapshot;
  recfile::PRecordFile table = nullptr;
  SetUpAssetCardFile(table, name);
  const bool made = recfile::CreateRecordFile(table);
  recfile::DisposeRecordFile(table);
  // The table kind is Live afterwards, whatever it was before the call.
  AssetStateTable() = TAssetStateTable::Live;
  if (!made) Halt(kRecalculationHaltCode);
  return true;
}

// The backups also serve as the mark of an unfinished recalculation, so they are deleted only when
// the run succeeded or was given up.
void DeleteRecalculationBackups() {
  for (int code : {1, 2}) {
    const std::string name = AssetFileName(code);
    if (Exists(name + ".DAT")) shell::DeleteFilesByMask(name + ".*");
  }
}

// Replays all periods from the chosen one up to the current one. State and movements are backed up
// first; backups of both found at the start mean that an earlier run did not finish.
void RecalculateAssetsFromPeriod() {
  const std::string m = M(), q = "\x02";
  ReportHook(BoxedLineHook("Upozornění"_kam) + std::string("Akce "_kam) + m + std::string("Přepočet stavů"_kam) + m +
             std::string(" může v uzavřených obdobích změnit hodnotu odpisů i zaúčtování."_kam));
  const std::string origin = Current();
  std::string chosen = origin;
  if (!AskAssetPeriodHook(chosen, "Přepočítat stav majetku od období "_kam)) {
    SetCurrent(origin);
    return;
  }
  SetCurrent(origin);
  const std::string backupState = AssetFileName(1), backupMoves = AssetFileName(2);
  if (Exists(backupState + ".DAT") && Exists(backupMoves + ".DAT")) {
    const bool goOn = WarningQuestionHook(BoxedLineHook("Dotaz") +
                                          std::string("Minulý přepočet stavu skončil s chybou nebo byl přerušen."_kam) +
                                          "~" + q + std::string("Přejete si pokračovat ve zpracování ?"_kam));
    // The tables are restored whichever answer was given; the answer only decides whether a new
    // run follows.
    CopyAssetTablePair(backupState, AssetStateFileName());
    CopyAssetTablePair(backupMoves, AssetMovementFileName());
    if (!goOn) {
      DeleteRecalculationBackups();
      SetCurrent(origin);
      return;
    }
  }
  if (!CopyAssetTablePair(AssetStateFileName(), backupState))
    WarningHook(std::string("Nelze zkopírovat aktuální stav majetku do zálohy."_kam));
  if (!CopyAssetTablePair(AssetMovementFileName(), backupMoves))
    WarningHook(std::string("Nelze zkopírovat aktuální pohyby do zálohy."_kam));

  std::string p = chosen;
  bool found = false;
  // Looks for the first opening snapshot from the chosen period on, at most 12 periods ahead, and
  // starts there: if 03-25 has none, 04-25 is tried next.
  for (int i = 0; i < 12 && !found; ++i) {
    const std::string snapshot = SnapshotOf(p);
    if (Exists(snapshot + ".DAT")) {
      SetCurrent(p);
      found = CopyAssetTablePair(snapshot, AssetStateFileName());
      if (!found) SetCurrent(origin);
    }
    if (!found) p = common::NextPeriod(p, 12);
  }
  if (!found) {
    if (!WarningQuestionHook(BoxedLineHook("Dotaz") + std::string("Počáteční stavy zadaného období neexistují."_kam) +
                             "~" + q + std::string("Přejete si pokračovat ve zpracování ?"_kam))) {
      DeleteRecalculationBackups();
      SetCurrent(origin);
      return;
    }
    // With no snapshot, the replay starts from an empty card table in January of the original
    // period's year.
    SetCurrent("01-" + origin.substr(3, 2));
    recfile::PRecordFile table = nullptr;
    SetUpAssetCardFile(table, AssetStateFileName());
    if (!recfile::CreateRecordFile(table)) Halt(kRecalculationHaltCode);
    recfile::DisposeRecordFile(table);
  }
  const bool protocol = OpenAssetErrorProtocol("Závady v dokladech při přepočtu majetku"_kam);
  AssetMovements().Editing = true;
  bool failed = false;
  const int16_t from = common::PeriodNumber(chosen), until = common::PeriodNumber(origin);
  for (int guard = 0; guard < 240; ++guard) {
    DeleteAssetClosedFlag();
    CancelGeneratedMovements();
    if (!UpdateAssetState(true, true, 0)) failed = true;
    // Periods before the chosen one only bring the state forward. With 05-25 chosen, 08-25 current
    // and a start in 01-25, periods 01 to 04 are applied and closed, while 05 to 08 also go
    // through data processing. The last is not closed.
    if (common::PeriodNumber(Current()) >= from) AssetDataProcessing(false, false, true, true);
    if (common::PeriodNumber(Current()) >= until) break;
    const std::string before = Current();
    CloseAssetPeriodStep(false);
    // A period that the closing does not move on (no snapshot and no
    // document up to it) is stepped over here, so that the loop ends.
    if (Current() == before) SetCurrent(common::NextPeriod(before, 12));
  }
  AssetMovements().Editing = false;
  if (protocol) {
    const std::string name = print::ReportOutput().ReportFileName;
    print::CloseReportOutput();
    // After a failure the backups stay, so the next start can restore the tables.
    if (failed) {
      recfile::ViewReportHook(name);
      return;
    }
    platform::DeleteFile(name);
  }
  if (!failed) DeleteRecalculationBackups();
}

// The stamp is the file's modification time in local time, such as "07.03.2025 14:05:09", or the
// blank picture when the file is missing.
std::string AssetUpdateStampOf(std::string_view period) {
  const std::string kept = Current();
  SetCurrent(period);
  const std::string name = AssetFileName(5);
  SetCurrent(kept);
  struct stat st {};
  if (::stat(platform::NativeFileName(name).c_str(), &st) != 0) return std::string(kBlankStampPicture);
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string AssetClosingStampOf(std::string_view period) {
  const std::string kept = Current();
  SetCurrent(period);
  const std::string name = AssetFileName(6);
  SetCurrent(kept);
  std::ifstream in(platform::NativeFileName(name), std::ios::binary);
  if (!in) return std::string(kBlankStampPicture);
  std::string line;
  std::getline(in, line);
  // The file is read in binary mode, so a carriage return at the line's end is still there and is
  // removed. The result is cut to 50 bytes.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.substr(0, 50);
}

void CloseAssetPeriodFromLedger() {
  if (!UnitKeepsFixedAssets()) return;
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
  // Closing moves the current period on; the ledger gets its own back, whether or not the asset
  // period was closed.
  const std::string kept = Current();
  CloseAssetPeriod(true);
  SetCurrent(kept);
}

bool CancelAssetClosingFromLedger(int16_t firstPeriodNumber) {
  if (!UnitKeepsFixedAssets()) return false;
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
  const std::string kept = Current();
  // The cancelling works on the current period, so the ledger's period number is set as current
  // for the call and the old one is restored even after a refusal.
  SetCurrent(common::PeriodNumberToText(firstPeriodNumber));
  TClosingStamp stamp{};
  stamp.Mode = 1;
  const bool done = CancelAssetClosingFlag(1, true, stamp);
  SetCurrent(kept);
  return done;
}

}  // namespace orb::assets
