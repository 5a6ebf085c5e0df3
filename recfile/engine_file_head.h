// An engine file mapped for its writes (the data and index files of a
// table held open shared on a disk of this machine): a write of the engine
// file that lies within the mapped bytes the file holds is a store there,
// no system call. Every process of this machine sees a store at once, as it
// sees a write, and a stopped process leaves every store it made, as it
// leaves every write; a commit of the file takes the stores with it.
#pragma once
#include <cstdint>

#include "recfile/engine_file.h"

namespace orb::recfile {

// Maps the file as long as it is now and room bytes more, for the writes
// that make it longer (stores go only to bytes the file holds: as far as it
// reached when mapped, or as the block's own writes made it reach since).
// Nothing happens when the map cannot be made or an installed file system
// must see every write: the writes then go on as system calls. The map goes
// when the file is closed.
void MapEngineFile(TEngineFile& f, uint64_t room);
void UnmapEngineFileHead(TEngineFile& f);
// The bytes from the start of the file that writes store to (0 when none).
uint64_t EngineFileHeadLength(const TEngineFile& f);

}  // namespace orb::recfile
