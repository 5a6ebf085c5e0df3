// The small-asset tables while a command has them open: the card file
// "Stav drobného majetku" (opened for the period's state: the year's cards
// in an open period, the saved or rebuilt state in a closed one), the
// movement kinds "Druhy pohybu" and the location-3 list "Umístění 3", each
// with its control record, its current and old images and its mark count;
// their set-ups, the look-ups other forms call and the card's delete guard.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/halt.h"
#include "base/hooks.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "records/smallassets/small_asset_records.h"

namespace orb::smallassets {

template <class R>
struct TSmallAssetTable {
  recfile::PRecordFile File = nullptr;
  R Record{}, Saved{};
  int32_t MarkCount = 0;
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(&Record); }
  uint8_t* SavedBytes() { return reinterpret_cast<uint8_t*>(&Saved); }
  bool IsOpen() const { return File != nullptr && File->Magic == recfile::RecordFileOpenMagic; }
};

// A table's file set up and opened with its buffers cleared (a file that
// cannot be opened ends the program with code 1), and closed and freed.
template <class R>
void OpenSmallAssetTable(TSmallAssetTable<R>& t, void (*setup)(recfile::PRecordFile&)) {
  t.Record = R{};
  t.Saved = R{};
  t.MarkCount = 0;
  if (t.File != nullptr) recfile::DisposeRecordFile(t.File);
  setup(t.File);
  if (!recfile::OpenRecordFile(t.File)) Halt(1);
}
template <class R>
void DisposeSmallAssetTable(TSmallAssetTable<R>& t) {
  if (t.File != nullptr) {
    if (!recfile::IsRecordFileClosed(t.File)) recfile::CloseRecordFile(t.File);
    recfile::DisposeRecordFile(t.File);
    t.File = nullptr;
  }
  t.Record = R{};
  t.Saved = R{};
  t.MarkCount = 0;
}

// The register's work area: the selection sums and the names of the card.
struct TSmallAssetCardWork {
  int32_t MarkedCount = 0;
  double MarkedTotal = 0, MarkedQuantity = 0;
  bool ImportChanged = false;
  bool ForcedEdit = false;  // browser command 64: edit regardless of the settings
  std::string Location1Name, Location2Name, Location3Name, CostCentreName, PersonName, KindName;
  uint8_t MenuChoice = 0;
};

TSmallAssetTable<TSmallAssetCard>& SmallAssetCards();
TSmallAssetCardWork& SmallAssetCardWork();
TSmallAssetTable<TSmallAssetMovementKind>& SmallAssetMovementKinds();
TSmallAssetTable<TLocationRecord>& SmallAssetLocations3();

// The state table the card file opens under: the live state (the default,
// until OpenSmallAssetCards chooses another), the saved state of the next
// period, the rebuilt work state or the period's initial state; its name.
enum class TSmallAssetStateTable : uint8_t { Live, NextPeriodState, WorkState, PeriodState };
TSmallAssetStateTable& SmallAssetStateTable();
std::string SmallAssetStateTableName();
// The procedures of the card file that the screens bring (print, marks).
struct TSmallAssetCardProcs {
  recfile::TPlainProc printHeader = nullptr;
  recfile::TListPrintProc printLine = nullptr;
  recfile::TAfterMarkProc mark = nullptr;
};
TSmallAssetCardProcs& SmallAssetCardProcs();

void SetupSmallAssetCardFile(recfile::PRecordFile& file);
// The card file set up under another name (a state file of its own).
void SetupSmallAssetCardFileNamed(recfile::PRecordFile& file, std::string name);
// Checks the period, chooses and opens the card file; false (after the
// message) when no card file was opened. A failure to open ends the
// program.
bool OpenSmallAssetCards(bool post, bool currentState, bool silent);
void CloseSmallAssetCards();
// A card with documents is not deleted (the warning "Zrušení zakázáno !").
bool CheckSmallAssetCardDelete(const uint8_t* record);
// The new card's defaults (quantity and prices 0, the next free inventory
// number, the working date), normalised.
void NewSmallAssetCardDefaults();

// Movement kinds: opens nest; a failure to open ends the program.
void SetupSmallAssetMovementKindFile(recfile::PRecordFile& file);
void OpenSmallAssetMovementKinds();
void CloseSmallAssetMovementKinds();
// The name (35) of a code right-aligned in 2; 35 blanks when missing.
std::string SmallAssetMovementKindName(std::string_view code);
// The kind into the buffer; its type, 0 when missing.
uint8_t LoadSmallAssetMovementKind(std::string_view code);
// The list frame's text of the marked kinds: " Vybráno : ", the count
// left-aligned in 4, " vět" and "a" for 1, "y" for 2 to 4, else a blank.
std::string SmallAssetMovementKindMarkText(int32_t count);

// Location 3.
void SetupLocation3File(recfile::PRecordFile& file);
void OpenLocation3();
void CloseLocation3();
// The name (30) of a code right-aligned in 6; "Neumístěno" when missing.
std::string Location3Name(std::string_view code);

// The next free number of a table's key 1 (the highest plus one,
// right-aligned in the width).
std::string NextFreeCode(recfile::TRecordFile* file, int width);

}  // namespace orb::smallassets
