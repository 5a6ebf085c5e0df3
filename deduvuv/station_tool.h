// The station tool: at a branch station, before the stock files go to the
// central site, it writes the station number (characters 2 and 3 of each
// file's name) into the last byte of every record of the station's stock
// movement headers, movement lines and stock items, so that the central
// site's stock import can tell where each record came from. It works on the
// stored layout of the record files alone and links nothing of the
// accounting program; it takes no folder argument and stamps only the files
// of the current folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orb::deduvuv {

// Where the tool writes and how it reads its one key: the real console by
// default, a string and a given answer in tests.
struct TStationToolConsole {
  std::function<void(std::string_view text)> write;
  std::function<int()> readKey;  // a character, or -1 when there is none
  bool colours = false;          // the terminal takes colour sequences
};

// The three masks, in the order they are stamped.
inline constexpr const char* kStationFileMasks[] = {"S??POH??.DAT", "S??POR??.DAT", "S??MAT??.DAT"};

// The record buffer: record lengths from 1 to this are stamped.
inline constexpr uint32_t kMaxStationRecordLength = 2000;

// The program: banner, usage, one key; Enter stamps the three masks. The
// exit code is always 0.
int StationToolMain(const TStationToolConsole& console);
// The console of the process: standard output, one key from standard input
// (raw when it is a terminal).
TStationToolConsole ProcessConsole();

void ShowStationToolBanner(const TStationToolConsole& console);
void ShowStationToolUsage(const TStationToolConsole& console);
// Stamps every file of the current folder that matches the mask, in name
// order. False when no file matched ("Zádne soubory ..."): the tool stops.
bool ProcessStationFiles(std::string_view mask, const TStationToolConsole& console);
// Stamps one file with the station number; a file it cannot stamp whole is
// passed over unchanged and named on the console.
void StampStationNumber(const std::string& fileName, uint8_t station, const TStationToolConsole& console);
// The record length from the file's information record (the 16-bit word at
// offset 12), or -1 when the file is shorter than the record or unreadable.
int32_t ReadStationFileRecordLength(const std::string& fileName);

// Whether a file name matches a DOS mask ("?" is one character or none at
// the end of a part), letters in any case.
bool StationFileMatches(std::string_view mask, std::string_view name);

}  // namespace orb::deduvuv
