// A file stream over one engine file variable: create, open, close, seek,
// position, read and write, each through one engine file call, keeping the
// engine error number of its last operation in lastError (0 = none). No
// operation shows a message or stops the program; the engine status holds
// the failure of the last call as well. A stream is a list node, so streams
// can be kept in a TNodeList. The dBASE file object and the writer of the
// external-accounting blocks derive from it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/engine_file.h"
#include "recfile/containers/linked_list.h"

namespace orb::recfile {

// A name completed to a full path as the program's path expansion does:
// a drive letter dropped, a relative name put under the current folder,
// "." and ".." parts resolved; "\" and "/" both separate, the result uses
// "/". Never cut.
std::string ExpandFileName(std::string_view name);

class TStreamFile : public TListNode {
 public:
  // Resets the engine status and assigns the fully qualified name; no file
  // is opened or created.
  explicit TStreamFile(std::string_view name);
  // A stream destroyed while its file is open closes it (the engine status
  // is kept as it was).
  ~TStreamFile() override;

  void StreamCreate();  // creates or empties the file, read-write, exclusive
  void StreamOpen();    // an existing file, read-only, exclusive
  void StreamClose();   // on a closed stream fails as closing handle -1 does
  void StreamSeek(uint32_t position);
  int32_t StreamGetPos();  // -1 on failure
  // Exactly count bytes at the current position. Both answer the count
  // asked for, whether or not the transfer succeeded: lastError tells.
  // A write of 0 bytes cuts the file at the current position.
  uint16_t StreamRead(uint16_t count, void* buffer);
  uint16_t StreamWrite(uint16_t count, const void* buffer);

  TEngineFile file;
  int32_t lastError = 0;

 private:
  void TakeLastError();
};

}  // namespace orb::recfile
