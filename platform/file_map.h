// The head of a file mapped shared: stores there are the file's bytes for
// every process of this machine, as a write would make them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace orb::platform {

// The first length bytes of the file mapped for reading and writing;
// nullptr when another file system than the real one is installed (it
// must see every write), the handle was opened read-only, or the map
// fails. length must not pass the end of the file.
uint8_t* MapFileHead(TFileHandle handle, size_t length);
void UnmapFileHead(uint8_t* head, size_t length);
// The same for reading only (a handle opened read-only will do): the bytes
// as a read would give them, while the file reaches past them.
const uint8_t* MapFileHeadForReading(TFileHandle handle, size_t length);
void UnmapFileHead(const uint8_t* head, size_t length);

// Whether no other file system than the real one is installed.
bool RealFileSystemInUse();

}  // namespace orb::platform
