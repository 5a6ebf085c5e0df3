// The document exchange in the modules' tests: Debian's archivers (jlha
// packs, lhasa unpacks the LZH archive) in the installation record and the
// transfer diskette A: in a folder of the test.
#pragma once
#include <filesystem>
#include <string>

#include "base/tool_run.h"
#include "exchange/core/file_utils.h"
#include "records/shell/install_record.h"

namespace orb::exchange::test {

inline void UseExchangeDiskette(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  orb::testing::KeepJavaOutOfTmp();
  TransferDriveFolderHook.Set([folder](char) { return folder.string() + "/"; });
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.InsExtDrive = 0, r.CopyDataDrive = 'A';
  r.ProgAr = "jlha", r.ComAr = "a", r.ProgDeArc = "lhasa", r.ComDeArc = "e", r.ExtArc = "LZH";
}

}  // namespace orb::exchange::test
