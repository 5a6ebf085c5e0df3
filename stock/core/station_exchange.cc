/*
 * Moves stock records between stations and the central site, and transfer documents between
 * stores, through sets of three record files: items, headers and lines. File names drive the work:
 * the sixth character tells the record kind, which in turn tells where the station byte lies. A
 * station merge first deletes the station's old records from the local copies and then adds the
 * new ones, stopping at the first step that fails. Transfers are copied into a package, booked
 * from it by store, and the stores booked are then written out as marker files. Failed searches
 * and ended key walks leave an engine status behind, so it is reset after them.
 */
#include "stock/core/station_exchange.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/warehouses.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "stock/core/transfer_documents.h"

namespace orb::stock {

namespace fs = std::filesystem;

namespace {

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string ArchiveExtension() { return common::TrimText(Ins().ExtArc.view()); }

// A live record has four zero bytes at its start; anything else there marks a deleted slot, which
// the loops by record number must skip.
bool IsDeleted(const uint8_t* r) { return std::memcmp(r, "\0\0\0\0", 4) != 0; }

std::string BaseName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// An empty folder stays empty, so the names stay relative; adding a separator would point them at
// the root.
std::string WithSeparator(std::string_view folder) {
  std::string f(folder);
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f;
}

std::string KeyName(uint8_t kind, int key) {
  switch (kind) {
    case 1: return StockItemKeyName(key);
    case 2: return MovementLineKeyCaption(key);
    case 3: return MovementHeaderKeyCaption(key);
    default: return {};
  }
}

}  // namespace

std::string StockExchangeYear() {
  // A period "03-24" gives "24", taken from offset 3; a text shorter than five characters gives
  // "00".
  const std::string& period = shell::Naming().UcetniObdobi;
  return period.size() >= 5 ? period.substr(3, 2) : std::string("00");
}
std::string StockInfoFileName() { return "SK$SET" + StockExchangeYear() + ".DAT"; }
std::string StockArchiveName() { return "SK_ARC" + StockExchangeYear() + "." + ArchiveExtension(); }
std::string TransferArchiveName() { return "SK_EXP" + StockExchangeYear() + "." + ArchiveExtension(); }
std::string StockFilesMask() { return shell::GetStockFilePrefix() + "???" + StockExchangeYear() + ".*"; }
std::string TransferFilesMask() { return "SK$???" + StockExchangeYear() + ".*"; }

std::string ImportMarkerName(std::string_view store) {
  std::string name;
  // Store keys can carry blanks as padding, which must not get into a file name: " 12" gives
  // "12.IMP".
  for (char c : store)
    if (c != ' ') name += c;
  return name + ".IMP";
}

std::string ImportMarkerText(std::string_view store, int32_t workingDate) {
  return common::DateToText("dd.mm.rrrr", workingDate) + "\r\nORBANEX\r\n" +
         std::string("Tento soubor blokuje import převodek pro sklad : "_kam) +
         common::RightAlignNumber(common::TrimText(store), 5) + "\r\n\r\n";
}

// ---- Information file ----

void WriteStockInfoFile(std::string_view name) {
  std::string block(size_t(kStockInfoBlockSize), '\0');
  // The build stops if the installation record changes size: 4100 - 512 - 4 leaves exactly 3584
  // bytes for it. The record is copied as raw memory, so both sides need the same layout.
  static_assert(sizeof(shell::TInstallationRecord) + kStockInfoSettingsOffset + 4 == kStockInfoBlockSize);
  std::memcpy(block.data() + kStockInfoSettingsOffset, &shell::InstallationRecord(),
              sizeof(shell::TInstallationRecord));
  const platform::TDosError e = platform::ReplaceFileContents(name, block);
  if (e != platform::TDosError{}) {
    exchange::ReportFileError("Informační soubor"_kam, name, int(e));
    Halt(501);
  }
}

bool CheckStockInfoFile(std::string_view name) {
  std::string block(size_t(kStockInfoBlockSize), '\0');
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(name, true, true, h);
  size_t done = 0;
  if (e == platform::TDosError{}) {
    e = platform::ReadAt(h, 0, block.data(), block.size(), done);
    platform::CloseFile(h);
    // A short file reads without an error, so the byte count is checked too and turned into a read
    // fault.
    if (e == platform::TDosError{} && done != block.size()) e = platform::TDosError(30);  // read fault
  }
  if (e != platform::TDosError{}) {
    exchange::ReportFileError("Informační soubor"_kam, name, int(e));
    return false;
  }
  // The settings are read at their offsets inside the block, without copying out the whole record.
  const uint8_t* sent = reinterpret_cast<const uint8_t*>(block.data()) + kStockInfoSettingsOffset;
  const shell::TInstallationRecord& r = Ins();
  std::string text;
  // The checks form one chain, so only the first setting that differs is named, even if others
  // differ as well.
  if (sent[offsetof(shell::TInstallationRecord, XLenSklPol)] != r.XLenSklPol)
    text = std::string("Délka čísla skladové položky v nastavení provozu zásob v tomto programu "_kam) +
           std::string("je jiná než na disketě."_kam);
  else if (sent[offsetof(shell::TInstallationRecord, DoplnitZPrava)] != r.DoplnitZPrava)
    text = std::string("Doplnění čísla skladové položky v nastavení provozu zásob v tomto programu "_kam) +
           std::string("je jiné než na disketě."_kam);
  else if (char(sent[offsetof(shell::TInstallationRecord, StockItemFillChar)]) != r.StockItemFillChar)
    text = std::string("Znak pro doplnění čísla skladové položky v nastavení provozu zásob v tomto programu "_kam) +
           std::string("je jiný než na disketě."_kam);
  if (text.empty()) return true;
  WarningHook(BoxedLineHook("Import nelze provést"_kam) + text);
  return false;
}

// ---- Station bytes ----

uint8_t StockFileKind(std::string_view fileName) {
  const std::string base = BaseName(fileName);
  // The kind sits at index 5, after a three-character prefix and two letters: "S03MAT24" gives T
  // and "SK$POR24" gives R. A shorter name has no kind.
  if (base.size() < 6) return 0;
  switch (std::toupper(static_cast<unsigned char>(base[5]))) {
    case 'T': return 1;
    case 'R': return 2;
    case 'H': return 3;
    default: return 0;
  }
}

namespace {
// Offset 0 for an unknown kind is no station byte but the start of the record, so callers must
// rule out kind 0 first, as the two functions below do.
size_t StationOffset(uint8_t kind) {
  switch (kind) {
    case 1: return offsetof(TStockItem, STANICE);
    case 2: return offsetof(TStockMovementLine, STANICE);
    case 3: return offsetof(TStockMovementHeader, STANICE);
    default: return 0;
  }
}
}  // namespace

uint8_t GetRecordStation(uint8_t kind, const uint8_t* record) { return kind == 0 ? 0 : record[StationOffset(kind)]; }

void SetRecordStation(uint8_t kind, uint8_t* record, uint8_t station) {
  if (kind != 0) record[StationOffset(kind)] = station;
}

bool RecordBelongsToStation(uint8_t kind, const uint8_t* record, uint8_t station) {
  // For kind 0 the station reads as 0, so the test of the kind below is needed to keep station 0
  // from matching.
  const uint8_t s = GetRecordStation(kind, record);
  return kind != 0 && (s == station || (kind == 1 && s == kTransferItemStation));
}

uint8_t StationOfStockFileName(std::string_view fileName) {
  const std::string base = BaseName(fileName);
  // Both characters must be digits, so a package name such as "SK$MAT24" gives 0.
  if (base.size() < 3 || !std::isdigit(static_cast<unsigned char>(base[1])) ||
      !std::isdigit(static_cast<unsigned char>(base[2])))
    return 0;
  return uint8_t((base[1] - '0') * 10 + (base[2] - '0'));
}

// ---- The merge ----

bool DeleteStationRecords(uint8_t station, recfile::TRecordFile* file) {
  const uint8_t kind = StockFileKind(file->Name);
  std::vector<uint8_t> buffer(file->RecordLength);
  progress::Open("Zrušení záznamů před importem"_kam);
  progress::SetLine1("Stanice [" + std::to_string(station) + "]");
  progress::SetLine2(BaseName(file->Name));
  const int32_t slots = recfile::FileSizeInRecords(file);
  uint32_t done = 0;
  bool ok = true;
  // Slot 0 is left out and the walk goes by record number, not by key, so removing keys does not
  // disturb it.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(done, uint32_t(slots));
    if (!recfile::ReadRecordAt(file, buffer.data(), n)) {
      ok = false;
      break;
    }
    // For a file of unknown kind no record belongs to the station, so nothing is deleted and the
    // result is still true.
    if (IsDeleted(buffer.data()) || !RecordBelongsToStation(kind, buffer.data(), station)) continue;
    if (!recfile::DeleteRecordWithKeys(file, buffer.data(), n)) {
      ok = false;
      break;
    }
  }
  progress::Close();
  return ok;
}

bool CheckStationRecordKeys(uint8_t kind, uint8_t* record, recfile::TRecordFile* file) {
  if (kind == 0) return false;
  // This changes the caller's record, not just the check: MergeStationFile stores the same buffer
  // afterwards. It must come before the keys are built, so that they are those of the record as
  // stored.
  if (kind == 2) reinterpret_cast<TStockMovementLine*>(record)->TYP_EXTDOK = 0;
  if (kind == 3) reinterpret_cast<TStockMovementHeader*>(record)->TYP_EXTDOK = 0;
  for (int k = 1; k <= file->IndexCount; ++k) {
    // Only unique keys can collide. Keys that allow duplicates are passed over, and so are empty
    // key texts.
    if (recfile::KeyAllowsDuplicates(file, k)) continue;
    std::string key;
    recfile::BuildKeyString(key, file->KeyBuilder, record, k);
    if (key.empty()) continue;
    int32_t n = 0;
    if (!recfile::FindKeyExact(file, key, n, k)) {
      // Not finding the key is the good case, so the status left by the search is cleared.
      recfile::ResetEngineStatus();
      continue;
    }
    const recfile::TRecordFileView view = file->View();
    WarningHook(recfile::RecordFileCaption(&view, "DAT") + std::string("Klíč [\x01"_kam) + std::to_string(k) +
                std::string("\x01] už v souboru existuje.~"_kam) + "\x03" + KeyName(kind, k) + "\x03.~" + key);
    return false;
  }
  return true;
}

// After a collision the user may go on, and later records without one are still added. A false
// result therefore leaves the target partly merged, and the caller must not put it to use.
bool MergeStationFile(uint8_t station, recfile::TRecordFile* target, recfile::TRecordFile* source) {
  const uint8_t kind = StockFileKind(target->Name);
  std::vector<uint8_t> buffer(target->RecordLength);
  progress::Open("Sloučení dat - import souboru"_kam);
  progress::SetLine1("Stanice [" + std::to_string(station) + "]");
  progress::SetLine2(BaseName(source->Name));
  const int32_t slots = recfile::FileSizeInRecords(source);
  uint32_t done = 0;
  bool ok = true;
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(done, uint32_t(slots));
    // The buffer is shared by all rounds; clearing it keeps bytes of the previous record out of
    // the next one.
    std::fill(buffer.begin(), buffer.end(), uint8_t(0));
    if (!recfile::ReadRecordAt(source, buffer.data(), n)) {
      ok = false;
      break;
    }
    if (IsDeleted(buffer.data()) || GetRecordStation(kind, buffer.data()) == kTransferItemStation) continue;
    // The station must be set before the key check, because the checked buffer is the one that
    // gets added.
    SetRecordStation(kind, buffer.data(), station);
    if (!CheckStationRecordKeys(kind, buffer.data(), target)) {
      ok = false;
      if (QuestionHook(BoxedLineHook("Import zásob"_kam) + std::string("Pokračovat v hledání dalších chyb?"_kam)))
        continue;
      break;
    }
    if (!recfile::AddRecordWithKeys(target, buffer.data())) {
      ok = false;
      break;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  if (!ok)
    ReportHook(BoxedLineHook("Import zásob"_kam) +
               std::string("Chyba při importu zásob, ~akce byla kompletně stornována."_kam));
  return ok;
}

namespace {

// Holds the three open files of one set. It has no destructor, so CloseStockFileSet must be called
// on every path.
struct TStockFileSet {
  recfile::PRecordFile Items = nullptr;
  recfile::PRecordFile Headers = nullptr;
  recfile::PRecordFile Lines = nullptr;
};

void OpenOrHalt(recfile::PRecordFile& f) {
  if (!recfile::OpenRecordFile(f)) Halt(501);
}

// Builds names such as folder + "S03" + "MAT" + "24" for items, with "POH" for headers and "POR"
// for lines. The prefix needs three characters, or StockFileKind would look at the wrong letter.
void OpenStockFileSet(TStockFileSet& s, const std::string& folder, const std::string& prefix, bool create) {
  const std::string yy = StockExchangeYear();
  const uint8_t context = StockItemOpenContext;
  // The item file is set up under context 0 whatever the program has set. The global is put back
  // at once, so later item files see the earlier value.
  StockItemOpenContext = 0;
  InitStockItemFile(s.Items, folder + prefix + "MAT" + yy);
  StockItemOpenContext = context;
  InitMovementHeaderFile(s.Headers, folder + prefix + "POH" + yy);
  InitMovementLineFile(s.Lines, folder + prefix + "POR" + yy);
  for (recfile::PRecordFile* f : {&s.Items, &s.Headers, &s.Lines}) {
    if (create) {
      if (!recfile::CreateAndOpenRecordFile(*f)) Halt(501);
    } else {
      OpenOrHalt(*f);
    }
  }
}

void CloseStockFileSet(TStockFileSet& s) {
  for (recfile::PRecordFile* f : {&s.Lines, &s.Headers, &s.Items}) {
    // A set that is only partly filled can be closed too, as empty places are passed over.
    if (*f == nullptr) continue;
    if (!recfile::IsRecordFileClosed(*f)) recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
  recfile::ResetEngineStatus();
}

}  // namespace

bool MergeStationIntoCopies(std::string_view folderView, uint8_t station) {
  const std::string folder = WithSeparator(folderView);
  TStockFileSet local, remote;
  OpenStockFileSet(local, folder, shell::GetStockFilePrefix(), false);
  char prefix[8];
  // The station takes at least two digits: 3 gives "S03", the form StationOfStockFileName reads
  // back.
  std::snprintf(prefix, sizeof prefix, "S%02u", unsigned(station));
  OpenStockFileSet(remote, folder, prefix, false);
  // All three deletes come before the first merge, so the station's old records cannot collide
  // with its new ones. The chain stops at the first false, but both sets are closed below in
  // either case.
  bool ok = DeleteStationRecords(station, local.Items) && DeleteStationRecords(station, local.Headers) &&
            DeleteStationRecords(station, local.Lines) && MergeStationFile(station, local.Lines, remote.Lines) &&
            MergeStationFile(station, local.Items, remote.Items) &&
            MergeStationFile(station, local.Headers, remote.Headers);
  recfile::ResetEngineStatus();
  CloseStockFileSet(remote);
  CloseStockFileSet(local);
  return ok;
}

// ---- Transfers ----

void OpenTransferPackage(TTransferPackage& p, std::string_view folderView, bool create) {
  const std::string folder = WithSeparator(folderView);
  TStockFileSet s;
  OpenStockFileSet(s, folder, "SK$", create);
  p.Items = s.Items;
  p.Headers = s.Headers;
  p.Lines = s.Lines;
}

void CloseTransferPackage(TTransferPackage& p) {
  // The three pointers have the same type, so only their order ties them to items, headers and
  // lines; a swap would still compile. The package is emptied afterwards because the close works
  // on this local set.
  TStockFileSet s{p.Items, p.Headers, p.Lines};
  CloseStockFileSet(s);
  p = TTransferPackage{};
}

// Nothing is undone on failure: a false result can leave the header and some lines in the package.
bool CopyTransferDocument(const TStockMovementHeader& header, recfile::TRecordFile* stackLines,
                          recfile::TRecordFile* items, const TTransferPackage& package) {
  // The header is copied so that clearing Link does not touch the caller's record.
  TStockMovementHeader h = header;
  std::memset(h.Link, 0, 4);
  if (!recfile::AddRecordWithKeys(package.Headers, reinterpret_cast<uint8_t*>(&h))) return false;
  // Lines are found by key, not by a walk: a document with three items reads the keys ending in 1,
  // 2 and 3, and a missing line ends the copy.
  for (int i = 1; i <= header.POCETPOLOZ; ++i) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(header.DOKLAD.view(), uint8_t(i));
    if (!recfile::ReadRecordByMainKeyOrReport(stackLines, reinterpret_cast<uint8_t*>(&l))) return false;
    std::memset(l.Link, 0, 4);
    if (!recfile::AddRecordWithKeys(package.Lines, reinterpret_cast<uint8_t*>(&l))) return false;
    TStockItem card{};
    // The card is looked up under the line's SKLAD and SKLPOL. If several lines name the same
    // item, the first one adds the card and the rest go on.
    card.SKLAD = l.SKLAD;
    card.SKLPOL = l.SKLPOL;
    std::string key;
    BuildStockItemKey(key, reinterpret_cast<const uint8_t*>(&card), 1);
    int32_t n = 0;
    if (recfile::FindKeyExact(package.Items, key, n, 1)) continue;
    recfile::ResetEngineStatus();
    TStockItem source{};
    // The card is read under the counterpart NSKLAD and NSKLPOL, then renamed to SKLAD and SKLPOL
    // before it is added. The renaming must follow the read, which fills the whole record.
    source.SKLAD = l.NSKLAD;
    source.SKLPOL = l.NSKLPOL;
    if (!recfile::ReadRecordByMainKeyOrReport(items, reinterpret_cast<uint8_t*>(&source))) return false;
    std::memset(source.Link, 0, 4);
    source.SKLAD = l.SKLAD;
    source.SKLPOL = l.SKLPOL;
    if (!recfile::AddRecordWithKeys(package.Items, reinterpret_cast<uint8_t*>(&source))) return false;
  }
  return true;
}

bool StampExportDate(recfile::TRecordFile* stackHeaders, TStockMovementHeader& header, int32_t number,
                     int32_t workingDate) {
  // The date is set in the caller's header before the write and stays there even if the write
  // fails.
  header.DATUMEXPOR = workingDate;
  return recfile::WriteRecordAt(stackHeaders, reinterpret_cast<const uint8_t*>(&header), number);
}

int ApplyImportedTransfers(const TTransferPackage& package, recfile::TRecordFile* headers, recfile::TRecordFile* lines,
                           recfile::TRecordFile* items) {
  // Emptied even when nothing is imported later, so WriteImportMarkers writes no stores of an
  // earlier run.
  codelists::ClearImportedWarehouses();
  TTransferFiles files;
  files.headers = headers;
  files.lines = lines;
  files.items = items;
  files.stackHeaders = package.Headers;
  files.stackLines = package.Lines;
  files.stackItems = package.Items;
  // The record numbers are gathered in key order before any booking, so the walk does not depend
  // on what the import does to the key position.
  std::vector<int32_t> order;
  std::string key;
  int32_t n = 0;
  recfile::ClearKeyPosition(package.Headers, 1);
  while (recfile::NextKeyEntry(package.Headers, key, n, 1)) order.push_back(n);
  recfile::ResetEngineStatus();
  uint32_t done = 0;
  int imported = 0;
  for (int32_t number : order) {
    progress::Step(done, uint32_t(order.size()));
    TStockMovementHeader h{};
    // A header that cannot be read is passed over and not counted; the remaining documents still
    // go through.
    if (!recfile::ReadRecordAt(package.Headers, reinterpret_cast<uint8_t*>(&h), number)) continue;
    std::string store = std::to_string(h.SKLAD);
    store = store.substr(0, std::min<size_t>(store.size(), 5));
    int32_t storeRecord = 0;
    if (!codelists::IsImportWarehouse(store, storeRecord)) continue;
    // A document that fails does not stop the others. Its store is not added to the imported ones
    // unless another of its documents succeeds.
    if (!ImportTransferDocument(h, files)) {
      recfile::ResetEngineStatus();
      continue;
    }
    ++imported;
    codelists::AddImportedWarehouse(store, storeRecord);
  }
  recfile::ResetEngineStatus();
  return imported;
}

void WriteImportMarkers(std::string_view folderView, int32_t workingDate) {
  const std::string folder = WithSeparator(folderView);
  recfile::TRecordFile* stores = codelists::WarehouseList().File;
  if (stores == nullptr) return;
  std::vector<std::string> keys;
  std::string key;
  int32_t n = 0;
  // Index 4 holds the stores just imported, so this has to run after ApplyImportedTransfers. The
  // keys are gathered first and serve as the store numbers.
  recfile::ClearKeyPosition(stores, 4);
  while (recfile::NextKeyEntry(stores, key, n, 4)) keys.push_back(key);
  recfile::ResetEngineStatus();
  progress::Open("Zápis importovaných skladů"_kam);
  uint32_t done = 0;
  for (const std::string& store : keys) {
    const std::string name = folder + ImportMarkerName(store);
    const platform::TDosError e = platform::ReplaceFileContents(name, ImportMarkerText(store, workingDate));
    // A marker that cannot be written is reported, and the remaining stores still get theirs.
    if (e != platform::TDosError{}) exchange::ReportFileError("Import", name, int(e));
    progress::Step(done, uint32_t(keys.size()));
  }
  progress::Close();
}

// A folder that cannot be read gives an empty list and no exception. An error while moving to the
// next entry ends the walk with the names found so far.
std::vector<std::string> FilesMatching(std::string_view folder, std::string_view mask) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::NativeFileName(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // A directory search: "*" any run of characters, "?" one, any case.
    if (::fnmatch(std::string(mask).c_str(), name.c_str(), FNM_CASEFOLD) == 0) names.push_back(name);
  }
  // Directory order is not defined, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool ConfirmRepeatedTransferImport(std::string_view folder) {
  for (const std::string& name : FilesMatching(folder, "*.IMP")) {
    // The store comes back out of the marker name: "12.IMP" gives "12", cut to five characters.
    std::string store = name.substr(0, name.find('.'));
    store = store.substr(0, std::min<size_t>(store.size(), 5));
    int32_t n = 0;
    if (!codelists::IsImportWarehouse(store, n)) continue;
    // The first marker in name order whose store allows import decides the answer; markers of
    // other stores raise no question.
    return WarningQuestionHook(BoxedLineHook("Sklad : " + store) +
                               std::string("Převodky tohoto skladu již byly na tomto počítači importovány.~"_kam) +
                               "\x02" + std::string("Chcete přesto import zopakovat ?"_kam) + "\x02");
  }
  return true;
}

}  // namespace orb::stock
