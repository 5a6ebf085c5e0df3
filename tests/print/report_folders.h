// The folders the report generator reads, pointed at a test's own folder:
// the program folder and the temporary folder are that folder, the
// generator's own folder its subfolder GS; the station suffix as given.
// The reset puts every folder setting back to its default.
#pragma once
#include <string>

#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::print::testing {

inline void UseReportFolders(const std::string& dir, const std::string& station = "00") {
  shell::SetProgramDirectoryOverride(dir);
  shell::Naming().Folders.InsPathTmp = dir;
  shell::StartOptions().StationSuffix = station;
}

inline void ResetReportFolders() {
  shell::SetProgramDirectoryOverride("");
  shell::Naming().Folders = {};
  shell::StartOptions().StationSuffix = "00";
}

}  // namespace orb::print::testing
