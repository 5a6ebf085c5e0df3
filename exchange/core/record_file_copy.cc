#include "exchange/core/record_file_copy.h"

#include <string>

#include "platform/dos_error.h"
#include "platform/file.h"

namespace orb::exchange {

bool CopyRecordFilePair(std::string_view source, std::string_view target) {
  const std::string from(source), to(target);
  if (platform::CopyFile(from + ".IX", to + ".IX", false) != platform::deNone) return false;
  if (platform::CopyFile(from + ".DAT", to + ".DAT", false) == platform::deNone) return true;
  platform::DeleteFile(to + ".IX");
  return false;
}

}  // namespace orb::exchange
