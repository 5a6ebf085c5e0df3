// The user menu of a station: every menu command started is counted in a
// record file of the station (command, description, moment of the last
// start, number of starts), which the user menu lists by command, by last
// use, by frequency or by description. Here: the record, its keys, the
// file's set-up and the count of a start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "service/core/service_files.h"

namespace orb::service {

#pragma pack(push, 1)
struct TUserMenuRecord {
  uint8_t Link[4];   // 0
  uint16_t Akce;     // 4: menu command 1 .. 600
  int32_t Datum;     // 6: day of the last start
  int32_t Cas;       // 10: its time in seconds
  TStr<50> Popis;    // 14: padded with blanks
  int32_t Pocet;     // 65: number of starts
  uint8_t Rest[86];  // 69
};
#pragma pack(pop)
static_assert(sizeof(TUserMenuRecord) == 155);
static_assert(offsetof(TUserMenuRecord, Datum) == 6);
static_assert(offsetof(TUserMenuRecord, Popis) == 14);
static_assert(offsetof(TUserMenuRecord, Pocet) == 65);

inline constexpr int kUserMenuKeyCount = 4;
inline constexpr uint16_t kUserMenuCommand = 775;

using TUserMenuState = TServiceFileState<TUserMenuRecord>;
TUserMenuState& UserMenu();

void BuildUserMenuKey(std::string& result, const uint8_t* record, int keyNumber);

// The station's file "MNU15_" + station in the environment folder, current
// key 2; a failure to open ends the program with 503. Open twice is once.
void OpenUserMenuFile();
void CloseUserMenuFile();
bool IsUserMenuFileOpen();

// One start of a command: a new record with the count 1, or the count of
// the command's record raised by one with today's moment (its description
// stays). Nothing while InsAutZapisNabidky is off or the file is closed;
// false when the record layer refused the write.
bool RecordMenuItemUse(uint16_t command, std::string_view description);

void NewUserMenuRecord();

}  // namespace orb::service
