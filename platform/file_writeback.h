// Writing out to the disk ahead of a sync.
#pragma once
#include <cstdint>

#include "platform/file.h"

namespace orb::platform {

// Starts writing len bytes of the file from pos on to the disk without
// waiting for them: a later CommitFile has less left to wait for. A hint
// only; nothing changes when it fails. A length past the largest offset
// reaches the end of the file.
void StartFileWriteback(TFileHandle handle, uint64_t pos, uint64_t len);

}  // namespace orb::platform
