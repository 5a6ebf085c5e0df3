// The number-series register (CIS_RADY in the program folder): per module
// index, station and owner, up to four running numbers kept as texts. The
// modules open it with their own index, read or write a series and close it;
// the rule for the next number belongs to the module.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "ui/lists/record_browser.h"

namespace orb::ui {

#pragma pack(push, 1)
struct TNumberSeries {
  le32 link;                // 0: record-file link
  uint8_t unused = 0;       // 4
  TStr<2> station;          // 5
  lei32 owner;              // 8: the user's access number
  lei32 index;              // 12: the owning module's index
  TStr<6> key;              // 16: 6 digits, zero-padded
  TStr<40> description;     // 23: padded with blanks
  TStr<10> series[4];       // 64, 75, 86, 97: right-aligned numbers
  uint8_t module[10] = {};  // 108: left to the owning module
};
#pragma pack(pop)
static_assert(sizeof(TNumberSeries) == 118);
static_assert(offsetof(TNumberSeries, owner) == 8 && offsetof(TNumberSeries, key) == 16 &&
              offsetof(TNumberSeries, description) == 23 && offsetof(TNumberSeries, series) == 64 &&
              offsetof(TNumberSeries, module) == 108);

inline constexpr uint16_t kNumberSeriesLength = 118;
inline constexpr int kNumberSeriesHalt = 501;

struct TNumberSeriesState {
  recfile::PRecordFile File = nullptr;
  TNumberSeries* Work = nullptr;    // the work record
  TNumberSeries* Search = nullptr;  // the list's search record
  int32_t OpenIndex = 0;            // 0 = all
  int32_t MarkedCount = 0;
  uint8_t FilterMode = 0;  // 0, 1, 2; kept between openings
  // The list's edit form stands below the list and shows the series under
  // the cursor (when the screen leaves room for it); off: the form opens as
  // a dialog over the list for each edit.
  bool FormBelowList = true;
};
extern TNumberSeriesState NumberSeriesState;
// Forgets the state (tests); closes nothing.
void ResetNumberSeriesState();

// The current station ("00"), the current user's access number and whether
// the current user holds the administrator right (the shell's login state).
// Defaults: "00", 0, no.
struct TNumberSeriesHooks {
  THook<std::string()> Station{[] { return std::string("00"); }};
  THook<int32_t()> Owner{[] { return int32_t(0); }};
  THook<bool()> IsAdministrator{[] { return false; }};
};
extern TNumberSeriesHooks NumberSeriesHooks;
void ResetNumberSeriesHooks();

std::string NumberSeriesFileName();
// Opens the register for a module index; a register that cannot be opened
// ends the program with 501.
void OpenNumberSeriesFile(int32_t index);
void CloseNumberSeriesFile();
bool IsNumberSeriesOpen();
// Clears the work record and fills in the open index, station and owner.
void NewNumberSeriesRecord();
void NormalizeNumberSeries(TNumberSeries& rec);
// The key of index 1 (16 characters) or 2 (40 characters).
void NumberSeriesKeys(std::string& result, const uint8_t* record, int keyNumber);
// Rewrites the series with the same key 1, else adds it. False when the
// register is not open or the write failed.
bool WriteNumberSeries(TNumberSeries& rec);
using TNumberSeriesChange = void (*)(TNumberSeries& rec, void* arg);
// Takes the stored copy (when there is one) into rec, applies the change and
// writes the record back; then flushes the register.
bool UpdateNumberSeries(TNumberSeries& rec, TNumberSeriesChange change, void* arg);
// An older record (link zero) copied into a zeroed 118-byte record and
// normalised; deleted records are dropped.
bool ConvertNumberSeries(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The owner code as the lists show it: never in clear.
std::string MaskedOwnerText(int32_t owner);
// The filter mode actually used: the all-users mode needs the administrator
// right (without it, mode 2 counts as mode 1).
uint8_t EffectiveFilterMode();
// The row filter with the filter switch on.
bool NumberSeriesPassesFilter(const TNumberSeries& rec);
// The list's row test: with the filter switch on, NumberSeriesPassesFilter;
// with it off, the browse's text-filter search text anywhere in the record.
bool NumberSeriesRowPasses(const TNumberSeries& rec, bool filterSwitchOn);

// ---- Texts of the selection list ----

// A list row in key order 1 or 2 (index right-aligned in 8).
std::string NumberSeriesRowText(const TNumberSeries& rec, int keyOrder);
// The list row of the record image in buffer; a row whose record another
// user has locked (record -1) shows the record layer's locked message.
void BuildNumberSeriesRow(TBrowseRow& row, const uint8_t* buffer, int keyOrder);
// The column heading of the printed list.
std::string NumberSeriesHeading(int keyOrder);
// " Vybráno : " and the count in 4 characters; "" when nothing is marked.
std::string NumberSeriesMarkedText(int32_t count);
// The key hints of the list (hint colours 1 and 2 around key names and texts).
std::string_view NumberSeriesHints();
// The three entries of the filter menu for the current station.
std::array<std::string, 3> NumberSeriesFilterMenuItems();
// Sets the filter mode from the menu's choice (1 ... 3; anything else keeps
// it); the all-users choice needs the administrator right and is refused
// (false) without it.
bool ChooseNumberSeriesFilter(int choice);

// The selection list over the open register (column 14, row 3, 66 x 18):
// only the series the filter mode lets through, in key order 1 or 2. True
// when the user took a series, which then stands in the work record. F2
// chooses the filter mode, F7 the key order, F3, F4 and F5 edit in the form
// " číselné řady " (below the list, rows up to 23, or as a dialog over it at
// rows 5 to 10), F9 prints the marked series.
bool ChooseNumberSeries(bool selectMode);

}  // namespace orb::ui
