// The time stamp in the first line of a processing protocol: a run that
// wrote a protocol (the monthly processing, a statement fill) writes the
// time it took over the first line's time field.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/hooks.h"

namespace orb::common {

// The file-error box of the protocol stamp (title, message).
extern THook<void(std::string_view title, std::string_view message)> ProcessingLogErrorHook;

// Stamps the time as "hh:mm:ss" at byte 35 of the protocol's first 80
// bytes; nothing for an empty name. A protocol shorter than 80 bytes, or
// any other error, is reported and leaves the file as it was.
void WriteProcessingLogLine(std::string_view protocolFile, int32_t seconds);

}  // namespace orb::common
