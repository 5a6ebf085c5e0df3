/*
 * Repairs the update order of stock cards, renumbers the movement documents and rebuilds single
 * stock tables. The first two hold write sections on the live files, build the result in work
 * files in the temp folder and put it in place through ReplaceRecordFiles, which puts the live
 * files back when a step fails. For the swap the write sections end and the live files are closed
 * and opened again, so file pointers taken before it must not be used after it. The engine status
 * is shared by the calls and is therefore reset around those that may fail.
 */
#include "stock/core/stock_rebuild.h"

#include <cstdlib>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/number_text.h"
#include "exchange/core/record_file_copy.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/header_check.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/core/stock_checks.h"
#include "stock/core/stock_passes.h"

namespace orb::stock {

namespace {

// The return type follows RecordBytes: a const record gives a const pointer, so one short name
// serves reads, writes and old images.
template <typename T>
auto Bytes(T& r) {
  return RecordBytes(r);
}

// The code given to Halt when the work copies or the sort index cannot be opened.
constexpr int kCopyHalt = 501;

// The network kind of the record layer set to local while copies are made
// and opened.
class TLocalAccess {
 public:
  // The destructor puts the saved kind back when the block is left, the early return after failed
  // copies included.
  TLocalAccess() : saved_(recfile::RecordLayer.NetworkKind) { recfile::RecordLayer.NetworkKind = 0; }
  ~TLocalAccess() { recfile::RecordLayer.NetworkKind = saved_; }

 private:
  uint8_t saved_;
};

// The copy keeps the bare name of the live file, so the temp folder has to be a different folder,
// or the copy would meet its own source.
std::string TempCopyName(uint8_t code) {
  return shell::GetTempFolder() + FileNameWithoutFolder(shell::GetFileName(code));
}

// The write sections of the live files, held while the object lives.
class TWriteSections {
 public:
  // Takes the sections in the given order and stops at the first refusal. Those already taken stay
  // held until End or the destructor, so a caller that finds Held false can simply return.
  explicit TWriteSections(std::initializer_list<recfile::TRecordFile*> files) {
    for (recfile::TRecordFile* f : files) {
      recfile::ResetEngineStatus();
      recfile::BeginRecordFileWrite(f);
      if (!recfile::EngineStatus().ok) {
        ok_ = false;
        break;
      }
      held_.push_back(f);
    }
    recfile::ResetEngineStatus();
  }
  ~TWriteSections() { End(); }
  // Releases in reverse order. It works through the file pointers, so it has to run before the
  // files are closed. The list is emptied, so the destructor after an explicit End releases
  // nothing twice.
  void End() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      recfile::ResetEngineStatus();
      if ((*it)->WriteNesting > 0) recfile::EndRecordFileWrite(*it);
    }
    held_.clear();
    recfile::ResetEngineStatus();
  }
  // Tells whether the constructor got the section of each file; End does not change the answer.
  bool Held() const { return ok_; }

 private:
  std::vector<recfile::TRecordFile*> held_;
  bool ok_ = true;
};

// A copy of the index and data file of a record file that this and other
// stations hold open shared.
bool CopySharedFile(const std::string& from, const std::string& to) {
  platform::TFileHandle src = platform::InvalidFileHandle, dst = platform::InvalidFileHandle;
  if (platform::OpenFile(from, true, true, src) != platform::deNone) return false;
  bool ok = platform::CreateFile(to, dst) == platform::deNone;
  // Copies in pieces of 65536 bytes until a read returns nothing. With full reads, a file of
  // 150000 bytes goes over as 65536, 65536 and 18928 bytes.
  std::vector<char> buffer(1 << 16);
  uint64_t pos = 0;
  while (ok) {
    size_t done = 0, written = 0;
    if (platform::ReadAt(src, pos, buffer.data(), buffer.size(), done) != platform::deNone) ok = false;
    if (!ok || done == 0) break;
    // A short write counts as a failure even when the call itself reports none.
    if (platform::WriteAt(dst, pos, buffer.data(), done, written) != platform::deNone || written != done) ok = false;
    pos += done;
  }
  platform::CloseFile(src);
  if (dst != platform::InvalidFileHandle) platform::CloseFile(dst);
  // A partly written target is removed, so that it cannot be taken for a complete copy.
  if (!ok) platform::DeleteFile(to);
  return ok;
}

// Both halves must succeed. When the data file fails, the index copy already made stays behind,
// and the caller erases the whole set.
bool CopySharedRecordFile(const std::string& from, const std::string& to) {
  return CopySharedFile(from + ".IX", to + ".IX") && CopySharedFile(from + ".DAT", to + ".DAT");
}

std::vector<int32_t> EntriesOfItem(recfile::TRecordFile* index, const TStockItem& item) {
  std::vector<int32_t> list;
  // The start key is the item with day 0; the nine zero bytes stand for the movement type and the
  // eight characters of CISVETY. The search thus lands on the item's first line, and the walk ends
  // at the first key of another item. The numbers come back in date order, and an item without
  // lines gives an empty list.
  std::string key = item.SKLAD.str() + item.SKLPOL.str() + recfile::LongKey(0) + std::string(9, '\0');
  int32_t n = 0;
  if (recfile::SearchKeyAtLeast(index, key, n, 1) && StockItemMatchesKey(item, key)) {
    do list.push_back(n);
    while (recfile::NextKeyEntry(index, key, n, 1) && StockItemMatchesKey(item, key));
  }
  recfile::ResetEngineStatus();
  return list;
}

void ReorderKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = keyNumber == 1 ? BuildReorderKey(MovementLineOf(record)) : std::string();
}
void DescribeReorderKey(recfile::TKeyDescriptors& keys) {
  // Must equal the length of the string BuildReorderKey returns; a change of a field's width there
  // has to be followed here.
  keys[1].length = 33;
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

}  // namespace

// The default dialog answers false, so RenumberStockDocuments ends without a change until the
// program sets a dialog of its own.
TStockRebuildHooks::TStockRebuildHooks()
    : AskAdminPassword([] { return true; }), RenumberDialog([](std::string&, bool&) { return false; }) {}

TStockRebuildHooks& StockRebuildHooks() {
  // Created at the first call, so hooks can be set during start-up whatever the order in which
  // static objects are built.
  static TStockRebuildHooks h;
  return h;
}

std::string FileNameWithoutFolder(std::string_view path) {
  // The colon covers a drive without a folder: "C:POHYB" gives "POHYB", as does "C:\DATA\POHYB". A
  // path without a separator is returned whole.
  const size_t slash = path.find_last_of("\\/:");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A file that is not shared passes without a question; a shared one needs the consent of
// ExclusiveAccessHook. A null pointer, as for a file that is not open, refuses the whole rebuild.
bool StockFilesFreeForRebuild(std::initializer_list<recfile::TRecordFile*> files) {
  for (recfile::TRecordFile* f : files) {
    if (f == nullptr) return false;
    if (recfile::IsRecordFileShared(f) && !recfile::ExclusiveAccessHook(f)) return false;
  }
  recfile::ResetEngineStatus();
  return true;
}

// Names come without extension, and the live files must be closed, since they are renamed. The
// work goes in three stages: copy beside the target, move the live files aside, give the copies
// their names. Until the second stage the live files are untouched.
bool ReplaceRecordFiles(const std::vector<std::pair<std::string, std::string>>& sourceToTarget) {
  static const char* const kExtensions[2] = {".IX", ".DAT"};
  std::vector<std::string> staged, kept, targets;
  auto dropStaged = [&] {
    for (const std::string& s : staged) platform::DeleteFile(s);
  };
  // Every copy first, each beside its target.
  for (const auto& [source, target] : sourceToTarget) {
    for (const char* ext : kExtensions) {
      // Target "POHYB" is staged as "POHYB$.IX" and "POHYB$.DAT" and its live files step aside as
      // "POHYB.IX~" and "POHYB.DAT~". Staging in the target's own folder leaves renames within one
      // folder for the swap, while the slow copying, which may run out of space, is done
      // beforehand.
      const std::string stage = target + "$" + ext;
      if (platform::CopyFile(source + ext, stage, false) != platform::deNone) {
        dropStaged();
        // The failed copy is not in the staged list yet, so its partial file is deleted
        // separately.
        platform::DeleteFile(stage);
        return false;
      }
      staged.push_back(stage);
      targets.push_back(target + ext);
    }
  }
  // The live files step aside, then the copies take their names; any
  // failure puts the live files back.
  for (const std::string& t : targets) {
    const std::string aside = t + "~";
    // A file left under the aside name would stand in the way of the rename.
    platform::DeleteFile(aside);
    if (platform::RenameFile(t, aside) != platform::deNone) {
      // kept holds the files already moved, so just those are renamed back.
      for (size_t k = 0; k < kept.size(); ++k) platform::RenameFile(kept[k] + "~", kept[k]);
      dropStaged();
      return false;
    }
    kept.push_back(t);
  }
  for (size_t k = 0; k < targets.size(); ++k) {
    if (platform::RenameFile(staged[k], targets[k]) != platform::deNone) {
      // With four files and a failure at k = 2, the new files 0 and 1 are deleted and all four
      // live files get their names back. The delete has to come first, as the new file occupies
      // the old name.
      for (size_t j = 0; j < targets.size(); ++j) {
        if (j < k) platform::DeleteFile(targets[j]);
        platform::RenameFile(targets[j] + "~", targets[j]);
      }
      dropStaged();
      return false;
    }
  }
  // The old files go last, when the new ones all have their names; until then they are the way
  // back.
  for (const std::string& t : targets) platform::DeleteFile(t + "~");
  return true;
}

// ---- Update-order repair ------------------------------------------------------------

std::string BuildReorderKey(const TStockMovementLine& line) {
  // Sorts the lines by item, then by date, by movement type within a day and by line key within a
  // type. Two lines of one day with types 2 and 1 are thus replayed with type 1 first.
  return line.SKLAD.str() + line.SKLPOL.str() + recfile::LongKey(line.DATPOHYB) + std::string(1, char(line.TYPPOHYBU)) +
         line.CISVETY.str();
}

// Replays one card from its opening state in date order. A dry run on a probe decides first
// whether the new order can be applied, so a card refused there leaves the copies unwritten. After
// that the lines get their new update numbers and are applied to the real card. item, repairable
// and counted carry the outcome back to the caller.
void ReorderStockCard(bool& errors, TStockItem& item, recfile::TRecordFile* lineCopy, recfile::TRecordFile* itemCopy,
                      int32_t number, recfile::TRecordFile* reorderIndex, bool& repairable, bool& counted) {
  repairable = true;
  counted = true;
  recfile::ResetEngineStatus();
  // Kept for two uses: the card is restored from it when the replay fails, and it is the old image
  // for the update at the end.
  const TStockItem asRead = item;
  ResetStockCardToOpening(item);
  // The dry run changes the probe, so item is still at its opening state when the real replay
  // starts.
  TStockItem probe = item;
  const std::vector<int32_t> list = EntriesOfItem(reorderIndex, item);
  if (list.empty()) {
    // A card without lines has nothing to reorder; it is handed back as read and enters neither
    // count.
    counted = false;
    item = asRead;
    return;
  }
  const TEngineSettings settings = CurrentEngineSettings();
  // The dry run in date order.
  const std::string balance("Kartu nelze přesunout - zůstatek : "_kam);
  for (int32_t n : list) {
    TStockMovementLine l{}, image{};
    double quantity = 0;
    if (ApplyCardLine(lineCopy, n, probe, l, image, settings, balance, errors, quantity) == rsRefused) {
      repairable = false;
      item = asRead;
      return;
    }
  }
  // The new update orders in key 2, then the replay.
  for (size_t k = 0; k < list.size(); ++k) {
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(lineCopy, Bytes(l), list[k])) {
      recfile::ResetEngineStatus();
      continue;
    }
    std::string key;
    BuildMovementLineKey(key, Bytes(l), 2);
    recfile::DeleteKeyEntry(lineCopy, key, list[k], 2);
    recfile::ResetEngineStatus();
  }
  for (size_t k = 0; k < list.size(); ++k) {
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(lineCopy, Bytes(l), list[k])) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Numbers run from 1 in date order, so old numbers 3, 1, 2 become 1, 2, 3. A line that cannot
    // be read leaves its number unused.
    l.PORADIAKT = int32_t(k + 1);
    std::string key;
    BuildMovementLineKey(key, Bytes(l), 2);
    // The record is written only when its entry was added, so that data and index do not drift
    // apart.
    if (recfile::AddKeyEntry(lineCopy, key, list[k], 2)) recfile::WriteRecordAt(lineCopy, Bytes(l), list[k]);
    recfile::ResetEngineStatus();
  }
  for (int32_t n : list) {
    TStockMovementLine l{}, image{};
    double quantity = 0;
    const EReplayStep step = ApplyCardLine(lineCopy, n, item, l, image, settings, balance, errors, quantity);
    if (step == rsUnreadable) continue;
    // image is the line as read and l the line with its new values; the update needs both. An
    // unreadable line was skipped above and does not end the card.
    const bool rewritten = step == rsApplied && recfile::UpdateRecord(lineCopy, Bytes(image), Bytes(l), n);
    if (!rewritten) {
      // A line that cannot be applied or rewritten ends the card: the card
      // as read.
      recfile::ResetEngineStatus();
      if (step == rsApplied) {
        // The balance for the report is worked out on a copy of the card, so item itself is not
        // changed by it.
        TStockItem before = item;
        CopyLineValuesToStockItem(before, l);
        errors = true;
        WriteRefusedUpdate(before, image, quantity, balance);
      }
      repairable = false;
      recfile::WriteRecordAt(itemCopy, Bytes(asRead), number);
      recfile::ResetEngineStatus();
      item = asRead;
      return;
    }
  }
  recfile::UpdateRecord(itemCopy, Bytes(asRead), Bytes(item), number);
  recfile::ResetEngineStatus();
}

// Runs the repair over copies and takes them over afterwards. Refused means that no test took
// place, for want of access or of copies. errors is passed through from the caller: if it is set
// at the end, the user is asked before the copies are applied.
TReorderResult ReorderStockCards(std::string_view title, bool& errors) {
  TReorderResult result;
  recfile::ResetEngineStatus();
  recfile::TRecordFile* liveItems = StockItems().File;
  recfile::TRecordFile* liveLines = MovementLines().File;
  recfile::TRecordFile* liveHeaders = MovementHeaders().File;
  if (!StockFilesFreeForRebuild({liveLines, liveHeaders, liveItems})) {
    result.Refused = true;
    return result;
  }
  const std::string lineName = TempCopyName(kMovementLineFileCode);
  const std::string headerName = TempCopyName(kMovementHeaderFileCode);
  const std::string itemName = TempCopyName(kStockItemFileCode);
  // The copies: of shared files under their write sections, read beside
  // the other stations' opens; of files held by this station alone with
  // the files closed for the copy.
  const bool shared = recfile::IsRecordFileShared(liveLines);
  bool copied = true;
  if (!shared) {
    const std::string liveLineName = liveLines->Name, liveHeaderName = liveHeaders->Name,
                      liveItemName = liveItems->Name;
    CloseMovementLines();
    CloseMovementHeaders();
    CloseStockItemFile();
    copied = exchange::CopyRecordFilePair(liveLineName, lineName) &&
             exchange::CopyRecordFilePair(liveHeaderName, headerName) &&
             exchange::CopyRecordFilePair(liveItemName, itemName);
    OpenStockItemFile();
    OpenMovementHeaders();
    OpenMovementLines();
    // Closing and opening again gives new file objects, so the pointers are fetched anew before
    // the write sections are taken on them.
    liveItems = StockItems().File;
    liveLines = MovementLines().File;
    liveHeaders = MovementHeaders().File;
  }
  TWriteSections sections({liveLines, liveHeaders, liveItems});
  if (!sections.Held()) {
    result.Refused = true;
    return result;
  }
  if (shared) {
    // The copy reads the files on disk, so changes still held in the engine's buffers have to be
    // written out first.
    for (recfile::TRecordFile* f : {liveLines, liveHeaders, liveItems}) recfile::FlushRecordFile(f);
    copied = CopySharedRecordFile(liveLines->Name, lineName) && CopySharedRecordFile(liveHeaders->Name, headerName) &&
             CopySharedRecordFile(liveItems->Name, itemName);
  }
  recfile::ResetEngineStatus();
  recfile::PRecordFile lines = nullptr, headers = nullptr, items = nullptr, index = nullptr;
  {
    TLocalAccess local;
    if (!copied) {
      result.Refused = true;
      // One file may have been copied before another failed, so all three names are cleared.
      for (const std::string& n : {lineName, headerName, itemName}) recfile::EraseRecordFileSet(n);
      WarningHook(BoxedLineHook(title) + std::string("Kopie souborů zásob nelze vytvořit ve složce : "_kam) +
                  shell::GetTempFolder());
      return result;
    }
    recfile::InitRecordFile(index);
    index->Description = "Pohyb zásob - řádky dokladů"_kam;
    // The sort index lies beside the line copy under its name with the last two characters
    // replaced: "ABCDEF" gives "ABCDXX".
    index->Name = lineName.substr(0, lineName.size() - 2) + "XX";
    index->IndexCount = 1;
    index->CurrentKey = 1;
    index->RecordLength = kMovementLineLength;
    index->KeyBuilder = ReorderKeyBuilder;
    index->DescribeKeys = DescribeReorderKey;
    recfile::EraseRecordFileSet(index->Name);
    InitMovementLineFile(lines, lineName);
    InitMovementHeaderFile(headers, headerName);
    InitStockItemFile(items, itemName);
    for (recfile::PRecordFile* f : {&lines, &headers, &items}) (*f)->DirectoryList.clear();
    if (!recfile::CreateAndOpenRecordFile(index) || !recfile::OpenRecordFile(lines) ||
        !recfile::OpenRecordFile(headers) || !recfile::OpenRecordFile(items))
      Halt(kCopyHalt);
  }
  progress::Open(title);
  progress::SetLine1("Pohyby položky"_kam);
  ForEachLiveRecord<TStockMovementLine>(lines, [&](TStockMovementLine& l, int32_t n) {
    // The entry holds the record number within the line copy; the index file gets no records of
    // its own. A failed entry sets errors, because the card would be replayed without that line.
    if (!recfile::AddKeyEntry(index, BuildReorderKey(l), n, 1)) errors = true;
    recfile::ResetEngineStatus();
    return true;
  });
  progress::SetLine1("Skladové položky"_kam);
  ForEachLiveRecord<TStockItem>(items, [&](TStockItem& item, int32_t n) {
    progress::SetLine2(std::to_string(item.POCETDOKL) + ": " + item.NAZEVPOL.str());
    bool repairable = false, counted = false;
    ReorderStockCard(errors, item, lines, items, n, index, repairable, counted);
    // The conditional picks the counter to raise. With 10 cards, of which 3 have no lines and 2
    // are refused, the result is 5 repairable and 2 not repairable.
    if (counted) ++(repairable ? result.Repairable : result.NotRepairable);
    return true;
  });
  progress::Close();
  {
    // The copies have to be closed before they are taken over, so that their contents are complete
    // on disk.
    TLocalAccess local;
    recfile::CloseAndEraseRecordFile(index);
    for (recfile::PRecordFile* f : {&lines, &headers, &items}) {
      recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
    }
    recfile::DisposeRecordFile(index);
    recfile::ResetEngineStatus();
  }
  bool apply = true;
  // Without errors the copies are applied at once. With errors the user sees both counts and
  // decides; a refusal leaves the live files in place and the copies are erased below.
  if (errors) {
    apply = WarningQuestionHook(BoxedLineHook("Test opravy skladových karet"_kam) +
                                std::string("Možno opravit [\x01"_kam) + std::to_string(result.Repairable) +
                                std::string("\x01] záznamů. ~"_kam) + std::string("Nelze opravit [\x01"_kam) +
                                std::to_string(result.NotRepairable) + std::string("\x01] záznamů. "_kam) + "~\x01" +
                                std::string("Chcete aktualizovat opravitelné karty ?"_kam));
  }
  if (apply) {
    // The live files are released and closed, the copies take their place
    // and the files are opened again.
    const std::string liveLineName = liveLines->Name, liveHeaderName = liveHeaders->Name,
                      liveItemName = liveItems->Name;
    sections.End();
    CloseMovementLines();
    CloseMovementHeaders();
    CloseStockItemFile();
    result.Applied =
        ReplaceRecordFiles({{lineName, liveLineName}, {headerName, liveHeaderName}, {itemName, liveItemName}});
    // Opened again whether the swap succeeded or not, since the callers expect the files open.
    OpenStockItemFile();
    OpenMovementHeaders();
    OpenMovementLines();
    if (!result.Applied) {
      errors = true;
      WarningHook(BoxedLineHook("Oprava pořadí aktualizace skladových karet"_kam) +
                  std::string("Soubory zásob nebylo možno nahradit, zůstaly beze změny."_kam));
    }
  }
  for (const std::string& n : {lineName, headerName, itemName}) recfile::EraseRecordFileSet(n);
  // A failed swap has set errors, so the success message appears neither then nor after a repair
  // with findings.
  if (!errors)
    ReportHook(BoxedLineHook("Oprava pořadí aktualizace skladových karet"_kam) +
               std::string("Bylo opraveno celkem [\x01"_kam) + std::to_string(result.Repairable) +
               std::string("\x01] záznamů. ~"_kam));
  return result;
}

void ReorderStockCardUpdates() {
  if (!StockRebuildHooks().AskAdminPassword()) return;
  const std::string title("Oprava pořadí aktualizace skladových karet"_kam);
  WarningHook(BoxedLineHook(title) + std::string("Tato akce může změnit průměrnou cenu u skladových položek.~~"_kam) +
              "\x01" + std::string("Pokud nemáte možnost zpracovat zásoby do účetnictví od počátku roku, "_kam) +
              std::string("pak opravu raději nepoužívejte."_kam) + "\x01");
  if (!WarningQuestionHook(BoxedLineHook(title) + "\x02" + std::string("Pokračovat v akci ?"_kam))) return;
  // The stock item file stands for all three: if it is closed, the movement files are opened with
  // it and closed again at the end.
  const bool opened = !StockItemFileIsOpen();
  if (opened) {
    OpenStockItemFile();
    OpenMovementHeaders();
    OpenMovementLines();
  }
  OpenCheckProtocol("Změna pořadí pohybů skladových karet"_kam);
  bool errors = false;
  // The protocol has to be open around this call, as refused lines are written into it.
  ReorderStockCards(title, errors);
  CloseCheckProtocol(title, errors);
  if (opened) {
    CloseMovementLines();
    CloseMovementHeaders();
    CloseStockItemFile();
  }
}

// ---- Renumbering ------------------------------------------------------------------

void RebuildHeaderIndex9(recfile::TRecordFile* headers) {
  // Puts index 9 back to its regular contents after RenumberMovementDocuments has used it as a
  // sort order. A header whose key comes out empty gets no entry.
  recfile::ClearIndex(headers, 9);
  ForEachLiveRecord<TStockMovementHeader>(headers, [&](TStockMovementHeader& h, int32_t n) {
    std::string key;
    BuildMovementHeaderKey(key, Bytes(h), 9);
    if (!key.empty()) recfile::AddKeyEntry(headers, key, n, 9);
    recfile::ResetEngineStatus();
    return true;
  });
}

// Writes renumbered headers and lines into new files and swaps them for the live ones; true means
// the swap took place. Documents 5, 9 and 12 with first 5 become 5, 6 and 7. By date, document 9
// of an earlier day comes before document 5, so 9 becomes 5 and 5 becomes 6.
bool RenumberMovementDocuments(std::string_view first, bool byDate) {
  recfile::TRecordFile* liveHeaders = MovementHeaders().File;
  recfile::TRecordFile* liveLines = MovementLines().File;
  if (!StockFilesFreeForRebuild({liveLines, liveHeaders})) return false;
  TWriteSections sections({liveLines, liveHeaders});
  if (!sections.Held()) return false;
  bool ok = true;
  // The order: index 9 by number, or by movement date and number.
  recfile::ClearIndex(liveHeaders, 9);
  recfile::ResetEngineStatus();
  progress::Open("Přečíslování dokladů"_kam);
  progress::SetLine1("Třídění podle čísla dokladu"_kam);
  {
    std::string key;
    int32_t n = 0;
    TStockMovementHeader h{};
    recfile::ClearKeyPosition(liveHeaders, 1);
    while (recfile::ReadNextByKey(liveHeaders, Bytes(h), 1, n, key)) {
      // With byDate the day stands in front and the old number decides within a day.
      const std::string k9 = byDate ? recfile::LongKey(h.DATPOHYB) + h.DOKLAD.str() : h.DOKLAD.str();
      if (!recfile::AddKeyEntry(liveHeaders, k9, n, 9)) ok = false;
    }
    recfile::ResetEngineStatus();
  }
  const std::string headerName = shell::GetTempFolder() + FileNameWithoutFolder(liveHeaders->Name);
  const std::string lineName = shell::GetTempFolder() + FileNameWithoutFolder(liveLines->Name);
  recfile::PRecordFile headers = nullptr, lines = nullptr;
  {
    TLocalAccess local;
    recfile::ResetEngineStatus();
    recfile::EraseRecordFileSet(headerName);
    recfile::EraseRecordFileSet(lineName);
    // The new files start empty and are filled record by record, so the keys are built from the
    // new numbers and do not meet the old ones.
    InitMovementHeaderFile(headers, headerName);
    InitMovementLineFile(lines, lineName);
    headers->DirectoryList.clear();
    lines->DirectoryList.clear();
    if (!recfile::CreateAndOpenRecordFile(headers) || !recfile::CreateAndOpenRecordFile(lines)) ok = false;
  }
  progress::SetLine1("Přečíslování dokladů"_kam);
  int32_t next = std::atoi(common::TrimText(first).c_str());
  bool firstDocument = true;
  if (ok) {
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(liveHeaders, 9);
    while (ok && recfile::NextKeyEntry(liveHeaders, key, n, 9)) {
      // The first document takes the starting number itself; the counter rises from the second one
      // on.
      if (!firstDocument) ++next;
      firstDocument = false;
      const std::string number = common::RightAlignNumber(std::to_string(next), 6);
      TStockMovementHeader h{};
      if (!recfile::ReadRecordAt(liveHeaders, Bytes(h), n)) {
        ok = false;
        break;
      }
      // Lines are reached through their header: numbers 1 to POCETPOLOZ must all exist. A missing
      // one gives up the whole renumbering, and the live files keep their numbers.
      for (int j = 1; j <= h.POCETPOLOZ && ok; ++j) {
        TStockMovementLine l{};
        l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(j));
        int32_t ln = 0;
        if (!recfile::ReadRecordByMainKeyRef(liveLines, Bytes(l), ln)) {
          ok = false;
          break;
        }
        // The line keeps its place in the document and gets the new document number, the same one
        // its header receives below.
        l.CISVETY = AppendTwoDigitNumber(number, uint8_t(j));
        if (!recfile::AddRecordWithKeys(lines, Bytes(l))) ok = false;
      }
      if (!ok) break;
      // Must come before DOKLAD is overwritten. A filled EV_DOKLAD is left alone, so a second
      // renumbering does not replace the number saved by the first.
      if (common::IsBlankOrZero(h.EV_DOKLAD.view())) h.EV_DOKLAD = h.DOKLAD;
      h.DOKLAD = number;
      if (!recfile::AddRecordWithKeys(headers, Bytes(h))) ok = false;
    }
  }
  progress::Close();
  {
    TLocalAccess local;
    if (headers != nullptr) {
      // A failed close may mean that data did not reach the disk, so it also prevents the swap.
      if (!recfile::CloseRecordFile(headers)) ok = false;
      recfile::DisposeRecordFile(headers);
    }
    if (lines != nullptr) {
      if (!recfile::CloseRecordFile(lines)) ok = false;
      recfile::DisposeRecordFile(lines);
    }
  }
  recfile::ResetEngineStatus();
  // Index 9 of the live headers is built again from the headers before the
  // files are released, whether the new files take their place or not.
  RebuildHeaderIndex9(liveHeaders);
  bool replaced = false;
  if (ok) {
    const std::string liveHeaderName = liveHeaders->Name, liveLineName = liveLines->Name;
    sections.End();
    CloseMovementLines();
    CloseMovementHeaders();
    replaced = ReplaceRecordFiles({{headerName, liveHeaderName}, {lineName, liveLineName}});
    OpenMovementHeaders();
    OpenMovementLines();
  }
  recfile::ResetEngineStatus();
  recfile::EraseRecordFileSet(headerName);
  recfile::EraseRecordFileSet(lineName);
  return replaced;
}

void RenumberStockDocuments() {
  if (!StockRebuildHooks().AskAdminPassword()) return;
  const bool opened = !MovementFilesOpen();
  if (opened) {
    OpenMovementLines();
    OpenMovementHeaders();
  }
  // Closes what this call opened and nothing else; the ways out after the dialog all go through
  // it.
  auto close = [&] {
    if (!opened) return;
    CloseMovementLines();
    CloseMovementHeaders();
  };
  recfile::TRecordFile* headers = MovementHeaders().File;
  std::string first;
  {
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(headers, 1);
    // The lowest document number is offered in the dialog as the start. Without any header the
    // proposal stays empty.
    if (recfile::NextKeyEntry(headers, key, n, 1)) first = key;
    recfile::ResetEngineStatus();
  }
  bool byDate = false;
  if (!StockRebuildHooks().RenumberDialog(first, byDate)) return close();
  first = common::RightAlignNumber(common::TrimText(first), 6);
  const int32_t count = recfile::KeyCount(headers, 1);
  const int32_t places = 999999 - std::atoi(common::TrimText(first).c_str());
  if (count > places) {
    WarningHook(BoxedLineHook("První doklad má příliš vysoké číslo"_kam) +
                std::string("V souboru je celkem [\x01"_kam) + std::to_string(count) +
                std::string("\x01] dokladů. ~"_kam) + "\x03" +
                std::string("Od čísla prvního dokladu se konce číselné řady vejde [\x01"_kam) + std::to_string(places) +
                std::string("\x01] dokladů."_kam) + "\x03");
    return close();
  }
  if (!WarningQuestionHook(BoxedLineHook("Přečíslování dokladů"_kam) +
                           std::string("Číslo prvního dokladu bude ponecháno, ostatní doklady budou přečíslovány tak, "
                                       "aby jejich čísla tvořila nepřerušovanou číselnou řadu."_kam)))
    return close();
  if (RenumberMovementDocuments(first, byDate)) ReportHook(BoxedLineHook("Hotovo"_kam));
  close();
}

// Works through the comma-separated list in order: "ST,ML" rebuilds the stock items and then the
// movement lines. An unknown code, a closed table or a failed rebuild ends it with false, and
// tables rebuilt before that stay rebuilt. An empty list gives true.
bool ExtendStockRecordLength(std::string_view fileSets) {
  auto rebuilt = [](recfile::TRecordFile* table) {
    return table != nullptr && !recfile::IsRecordFileClosed(table) && recfile::RebuildOpenTable(table);
  };
  while (!fileSets.empty()) {
    const size_t comma = fileSets.find(',');
    const std::string set = common::TrimText(fileSets.substr(0, comma));
    // The last code has no comma behind it, so the rest becomes empty and the loop ends. A
    // trailing comma has the same effect, while two commas in a row give an empty code, which is
    // refused.
    fileSets = comma == std::string_view::npos ? std::string_view() : fileSets.substr(comma + 1);
    bool ok = true;
    if (set == "ST") ok = rebuilt(StockItems().File);
    else if (set == "ML") ok = rebuilt(MovementLines().File);
    else if (set == "MH") ok = rebuilt(MovementHeaders().File);
    else if (set == "TR") ok = rebuilt(TransferStackFiles().Headers) && rebuilt(TransferStackFiles().Lines);
    else ok = false;
    if (!ok) return false;
  }
  return true;
}

}  // namespace orb::stock
