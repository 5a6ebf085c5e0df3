/*
 * Prepares a folder as an accounting unit and makes it the current folder. The steps build on each
 * other: the folder, the unit's user record, then the station's copy of that record. Records that
 * already exist are kept, so a repeated call does not rename the unit.
 */
#include "shell/startup/demo_unit.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/file.h"
#include "records/shell/file_names.h"
#include "records/shell/user_record.h"

namespace orb::shell {

bool PrepareDemoUnit(const std::string& folder, std::string_view unitName, std::string* why, int station) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || chdir(folder.c_str()) != 0) {
    if (why) *why = folder + ": " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return false;
  }
  const fs::path unitRecord = fs::path(folder) / "ORB.$NS";
  if (!fs::exists(unitRecord)) {
    ResetUserRecord();
    TUserRecord& u = UserRecord();
    // A longer name is cut to its first 30 bytes.
    u.Nazev1 = std::string(unitName.substr(0, 30));
    SaveUserRecord();
  }
  if (station <= 0) return true;
  if (station > 50) {
    if (why) *why = "station " + std::to_string(station) + " is not in 1..50";
    return false;
  }
  // A station reads the user record of its own number: the unit's, copied
  // once; one the station already has stays as it is.
  char suffix[3];
  // The range check above keeps this to two digits and the terminator: station 7 gives ORB.$07.
  std::snprintf(suffix, sizeof suffix, "%02d", station);
  const fs::path stationRecord = fs::path(folder) / (std::string("ORB.$") + suffix);
  // symlink_status does not follow links, so a dangling link also counts as an existing record and
  // is left alone.
  if (!fs::exists(fs::symlink_status(stationRecord, ec)) &&
      platform::CopyFile(unitRecord.string(), stationRecord.string(), true) != platform::deNone) {
    if (why) *why = stationRecord.string() + ": cannot be made";
    return false;
  }
  return true;
}

}  // namespace orb::shell
