#include "shell/startup/demo_unit.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shell/startup/file_names.h"
#include "shell/install/user_record.h"

namespace orb::shell {

bool PrepareDemoUnit(const std::string& folder, std::string_view unitName, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || chdir(folder.c_str()) != 0) {
    if (why) *why = folder + ": " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return false;
  }
  if (std::filesystem::exists(std::filesystem::path(folder) / "ORB.$NS")) return true;
  ResetUserRecord();
  TUserRecord& u = UserRecord();
  u.Nazev1 = std::string(unitName.substr(0, 30));
  SaveUserRecord();
  return true;
}

}  // namespace orb::shell
