/*
 * Keeps the card file, the movement kinds and location 3 as one static table object each, with
 * their set-ups, opens and look-ups. A look-up puts the code into its table's shared Record
 * buffer, reads by key 1 and leaves the found record there, so the next look-up in the same table
 * overwrites it. OpenSmallAssetCards first chooses the state table; the set-up then derives the
 * file name from that choice. The choice outlives the close, so the name can still be asked for
 * afterwards.
 */
#include "smallassets/core/small_asset_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "common/count_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/table_passes.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_period.h"

namespace orb::smallassets {

namespace {

// Reads the buffer by key 1; a miss resets the engine status.
template <class R>
bool ReadByMainKey(TSmallAssetTable<R>& t) {
  // A table that is not open counts as a miss, so a look-up made without its file returns its
  // fallback instead of reaching the engine.
  if (!t.IsOpen()) return false;
  if (recfile::ReadRecordByMainKey(t.File, t.Bytes())) return true;
  recfile::ResetEngineStatus();
  return false;
}

// The names come without an extension and the .DAT file alone is tested; the error detail is
// dropped.
bool DataFileExists(const std::string& name) {
  platform::TDosError e{};
  return platform::FileExists(name + ".DAT", e);
}

// Binds the location-3 layout to the shared code-list routine, because the key builder's signature
// has no room for a layout argument.
void Location3Key(std::string& result, const uint8_t* record, int keyNumber) {
  assets::BuildCodeListKey(kLocation3Layout, result, record, keyNumber);
}
void Location3Keys(recfile::TKeyDescriptors& keys) { assets::DescribeCodeListKeys(kLocation3Layout, keys); }

// The marking hooks of the movement kinds and of location 3: the counter
// follows every mark and unmark, and the list's frame shows it at once.
void MovementKindMarked(bool marked) {
  // The count is kept by adding and subtracting one, not by recounting the file; the last argument
  // turns false once nothing is marked.
  TSmallAssetTable<TSmallAssetMovementKind>& t = SmallAssetMovementKinds();
  t.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(t.File, SmallAssetMovementKindMarkText(t.MarkCount), t.MarkCount > 0);
}
void MovementKindMarksReset() { SmallAssetMovementKinds().MarkCount = 0; }
void Location3Marked(bool marked) {
  TSmallAssetTable<TLocationRecord>& t = SmallAssetLocations3();
  t.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(t.File, common::BracketedCountText(t.MarkCount), t.MarkCount > 0);
}
void Location3MarksReset() { SmallAssetLocations3().MarkCount = 0; }

}  // namespace

// A function-local static is built at the first call and lives until the program ends, so
// references to it stay valid while opening and closing change its contents.
TSmallAssetTable<TSmallAssetCard>& SmallAssetCards() {
  static TSmallAssetTable<TSmallAssetCard> t;
  return t;
}
TSmallAssetCardWork& SmallAssetCardWork() {
  static TSmallAssetCardWork w;
  return w;
}
TSmallAssetTable<TSmallAssetMovementKind>& SmallAssetMovementKinds() {
  static TSmallAssetTable<TSmallAssetMovementKind> t;
  return t;
}
TSmallAssetTable<TLocationRecord>& SmallAssetLocations3() {
  static TSmallAssetTable<TLocationRecord> t;
  return t;
}

TSmallAssetStateTable& SmallAssetStateTable() {
  static TSmallAssetStateTable t = TSmallAssetStateTable::Live;
  return t;
}

std::string SmallAssetStateTableName() {
  // The live state leaves the switch and shares the last return.
  switch (SmallAssetStateTable()) {
    case TSmallAssetStateTable::NextPeriodState: return SmallAssetNextPeriodStateName();
    case TSmallAssetStateTable::WorkState: return SmallAssetWorkStateName();
    case TSmallAssetStateTable::PeriodState: return SmallAssetPeriodStateName();
    case TSmallAssetStateTable::Live: break;
  }
  return SmallAssetStateFileName();
}

TSmallAssetCardProcs& SmallAssetCardProcs() {
  static TSmallAssetCardProcs p;
  return p;
}

// ---- Cards ----------------------------------------------------------------------------

void SetupSmallAssetCardFile(recfile::PRecordFile& file) {
  // The name is worked out at this moment, so a state chosen later does not reach a file already
  // set up.
  SetupSmallAssetCardFileNamed(file, SmallAssetStateTableName());
}

void SetupSmallAssetCardFileNamed(recfile::PRecordFile& file, std::string name) {
  // Comes first, since the lines below write through the pointer it fills in.
  recfile::InitRecordFile(file);
  file->Description = std::string("Stav drobného majetku"_kam);
  file->Name = name;
  file->CurrentKey = 1;
  file->IndexCount = kSmallAssetCardKeyCount;
  file->RecordLength = kSmallAssetCardLength;
  file->KeyBuilder = BuildSmallAssetCardKey;
  file->DescribeKeys = DescribeSmallAssetCardKeys;
  file->CanDelete = CheckSmallAssetCardDelete;
  file->ConvertRecord = ConvertSmallAssetCard;
  // The screens' procedures are copied into the control record here; a later change of
  // SmallAssetCardProcs takes effect at the next set-up.
  const TSmallAssetCardProcs& p = SmallAssetCardProcs();
  file->ListPageHeader = p.printHeader;
  file->ListPrintRecord = p.printLine;
  file->AfterMark = p.mark;
  file->MarkTest = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, kSmallAssetCardLength); };
  file->AccessArea = kSmallAssetStateAccess;
  file->KeepPlace = 1;
}

bool OpenSmallAssetCards(bool post, bool currentState, bool silent) {
  // Runs before this function changes anything, so after a collision the state choice and the
  // table in use stay as they were.
  if (ReportSmallAssetPeriodCollision()) return false;
  TSmallAssetConfig& config = SmallAssetConfig();
  // An open period, or a caller asking for the current state, gets the live cards. A closed period
  // uses the next period's saved state if that file exists, and otherwise the work state.
  if (currentState || !SmallAssetPeriodClosed()) {
    SmallAssetStateTable() = TSmallAssetStateTable::Live;
  } else if (DataFileExists(SmallAssetNextPeriodStateName())) {
    SmallAssetStateTable() = TSmallAssetStateTable::NextPeriodState;
  } else {
    SmallAssetStateTable() = TSmallAssetStateTable::WorkState;
    const int16_t period = common::PeriodNumber(shell::Naming().UcetniObdobi);
    // The work state is reused while the configuration names it as this period's. Another period
    // number means a rebuild, which needs the file of the period's initial state; without it the
    // open is given up with a warning.
    if (config.WorkStatePeriod != period) {
      if (!DataFileExists(SmallAssetPeriodStateName())) {
        WarningHook(BoxedLineHook("Obnova") + std::string("Soubor stavu nelze otevřít. ~Není počáteční stav."_kam));
        return false;
      }
      config.WorkStatePeriod = period;
      if (!RecalculateSmallAssets(silent, post, false)) return false;  // the closed period's work state rebuilt
    }
  }
  // Saved before the open, which can end the program, so a newly rebuilt work state is already
  // recorded by then.
  SaveSmallAssetConfig();
  SmallAssetCardWork() = TSmallAssetCardWork{};
  SmallAssetConversionContext().notesInPeriod =
      SmallAssetConfig().Period == common::PeriodNumber(shell::Naming().UcetniObdobi);
  OpenSmallAssetTable(SmallAssetCards(), SetupSmallAssetCardFile);
  return true;
}

void CloseSmallAssetCards() {
  // Works with nothing open too: the dispose skips a null file and still clears the buffers.
  // Resetting the work area keeps the selection sums from carrying over to the next open.
  DisposeSmallAssetTable(SmallAssetCards());
  SmallAssetCardWork() = TSmallAssetCardWork{};
}

bool CheckSmallAssetCardDelete(const uint8_t* record) {
  const auto& c = *reinterpret_cast<const TSmallAssetCard*>(record);
  // The document count decides: 0 lets the card go, while 3 refuses it and puts the 3 into the
  // warning.
  if (c.DMPOCETDOK <= 0) return true;
  WarningHook(BoxedLineHook("Zrušení zakázáno !"_kam) + std::string("Kartu drobného majetku ["_kam) + "\x01" +
              common::TrimText(c.DMINVCIS.view()) + "\x01" + std::string("] nelze zrušit, protože "_kam) +
              std::string("je na ní evidován pohyb : ["_kam) + "\x01" + std::to_string(c.DMPOCETDOK) + "\x01]" +
              std::string(1, char(254)) + std::string(" dokladů."_kam));
  return false;
}

void NewSmallAssetCardDefaults() {
  TSmallAssetTable<TSmallAssetCard>& t = SmallAssetCards();
  TSmallAssetCard& c = t.Record;
  // Clearing the whole record gives the quantity and the prices their zeros; the lines below fill
  // in what must not stay empty.
  c = TSmallAssetCard{};
  c.Version = kSmallAssetCardVersion;
  c.DMDRUH = " 1";
  c.DMODPMISTO = "0";
  c.DMUMISTEN1 = "0";
  c.DMUMISTEN2 = "0";
  c.DMUMISTEN3 = "0";
  c.DMSTREDISK = "0";
  c.DMINVCIS = NextFreeCode(t.File, 8);
  c.DMSKLPOL = "0";
  c.DMDZARAZEN = common::WorkingDate();
  c.DMDZMENY = common::WorkingDate();
  TSmallAssetCardWork& w = SmallAssetCardWork();
  w.Location1Name.clear();
  w.Location2Name.clear();
  w.Location3Name.clear();
  NormaliseSmallAssetCard(c);
  if (t.File != nullptr) t.File->UpdateMode = 0;
}

// ---- Movement kinds ---------------------------------------------------------------------

void SetupSmallAssetMovementKindFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Druhy pohybu"_kam);
  c.fileName = SmallAssetFileName(12);
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kMovementKindLength;
  c.keyBuilder = BuildSmallAssetMovementKindKey;
  c.describeKeys = DescribeSmallAssetMovementKindKeys;
  c.rowFilter = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, kMovementKindLength); };
  c.markCounter = MovementKindMarked;
  c.markCounterReset = MovementKindMarksReset;
  c.accessCommand = kMovementKindAccess;
  codelists::SetupCodeListFile(file, c);
}

void OpenSmallAssetMovementKinds() {
  // A repeated open keeps the buffers and the mark count, which OpenSmallAssetTable would clear.
  if (SmallAssetMovementKinds().File != nullptr) return;  // opens nest
  OpenSmallAssetTable(SmallAssetMovementKinds(), SetupSmallAssetMovementKindFile);
}

void CloseSmallAssetMovementKinds() { DisposeSmallAssetTable(SmallAssetMovementKinds()); }

uint8_t LoadSmallAssetMovementKind(std::string_view code) {
  TSmallAssetTable<TSmallAssetMovementKind>& t = SmallAssetMovementKinds();
  t.Record = TSmallAssetMovementKind{};
  // The code is cut to two characters and right-aligned, so "5" is sought as " 5".
  t.Record.Code = common::RightAlignNumber(code.substr(0, std::min<size_t>(code.size(), 2)), 2);
  if (!ReadByMainKey(t)) {
    // After a miss the buffer keeps nothing but the code sought, so a caller reading its other
    // fields does not get those of an earlier kind.
    const TStr<2> kept = t.Record.Code;
    t.Record = TSmallAssetMovementKind{};
    t.Record.Code = kept;
    return smNone;
  }
  return t.Record.Type;
}

std::string SmallAssetMovementKindMarkText(int32_t count) {
  std::string n = std::to_string(count);
  // The padding is a minimum, not a limit: 3 gives " Vybráno : 3    věty", while 12345 keeps its
  // five digits.
  n.resize(std::max<size_t>(n.size(), 4), ' ');
  const char* ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : " ";
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + ending;
}

std::string SmallAssetMovementKindName(std::string_view code) {
  // The type smNone alone does not prove a miss, since a stored kind can carry it; the blanks are
  // returned when the name is empty as well.
  if (LoadSmallAssetMovementKind(code) == smNone && SmallAssetMovementKinds().Record.Name.view().empty())
    return std::string(35, ' ');
  std::string name = SmallAssetMovementKinds().Record.Name.str();
  name.resize(35, ' ');
  return name;
}

// ---- Location 3 ---------------------------------------------------------------------------

void SetupLocation3File(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string(" Umístění 3 "_kam);
  c.fileName = SmallAssetFileName(15);
  // The list starts in the order of key 2, while Location3Name reads by key 1.
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kLocation3Layout.recordLength;
  c.keyBuilder = Location3Key;
  c.describeKeys = Location3Keys;
  c.rowFilter = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, kLocation3Layout.recordLength); };
  c.markCounter = Location3Marked;
  c.markCounterReset = Location3MarksReset;
  c.accessCommand = kLocation3Access;
  codelists::SetupCodeListFile(file, c);
}

void OpenLocation3() { OpenSmallAssetTable(SmallAssetLocations3(), SetupLocation3File); }
void CloseLocation3() { DisposeSmallAssetTable(SmallAssetLocations3()); }

std::string Location3Name(std::string_view code) {
  TSmallAssetTable<TLocationRecord>& t = SmallAssetLocations3();
  t.Record = TLocationRecord{};
  // "12" is sought as four blanks and "12". The read replaces the table's buffer, so a record
  // being worked on there is lost.
  t.Record.Code = common::RightAlignNumber(code.substr(0, std::min<size_t>(code.size(), 6)), 6);
  if (!ReadByMainKey(t)) return std::string("Neumístěno"_kam);
  return t.Record.Name.str();
}

std::string NextFreeCode(recfile::TRecordFile* file, int width) {
  // Without an open file the numbering starts at 1. The result is padded on the left: "37" in
  // width 8 becomes six blanks and "37".
  std::string next = "1";
  if (file != nullptr && file->Magic == recfile::RecordFileOpenMagic) common::NextFreeNumberText(next, file);
  if (int(next.size()) > width) next.resize(size_t(width));
  return common::RightAlignNumber(next, width);
}

}  // namespace orb::smallassets
