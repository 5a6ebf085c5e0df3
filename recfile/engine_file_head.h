// The head of an engine file mapped for its writes (the headers of a table
// held open shared on a disk of this machine): a write of the engine file
// that lies within the mapped head is a store there, no system call. Every
// process of this machine sees a store at once, as it sees a write, and a
// stopped process leaves every store it made, as it leaves every write.
#pragma once
#include <cstdint>

#include "recfile/engine_file.h"

namespace orb::recfile {

// Maps the file's first bytes, up to length and never past the end of the
// file. Nothing happens when the map cannot be made or an installed file
// system must see every write: the writes then go on as system calls. The
// map goes when the file is closed.
void MapEngineFileHead(TEngineFile& f, uint32_t length);
void UnmapEngineFileHead(TEngineFile& f);
// The bytes mapped of the file (0 when none).
uint32_t EngineFileHeadLength(const TEngineFile& f);

}  // namespace orb::recfile
