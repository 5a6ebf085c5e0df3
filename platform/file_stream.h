// An output stream onto a file of the file layer (file.h): it is made or
// emptied by CreateFile, or appended to, and never written through a
// symbolic link standing at its name (the open fails instead, and
// SymbolicLinkRefusedHook is told). For the program's own text outputs
// (lists, protocols, exports) that are written line by line.
#pragma once
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace orb::platform {

class TFileStreamBuffer : public std::streambuf {
 public:
  TFileStreamBuffer() = default;
  ~TFileStreamBuffer() override;
  TFileStreamBuffer(const TFileStreamBuffer&) = delete;
  TFileStreamBuffer& operator=(const TFileStreamBuffer&) = delete;

  TDosError Open(std::string_view dosName, bool append);
  // Writes what is buffered and closes; the first error of the stream's life.
  TDosError Close();
  bool IsOpen() const { return handle_ != InvalidFileHandle; }
  TDosError Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Flush();

  TFileHandle handle_ = InvalidFileHandle;
  uint64_t pos_ = 0;
  TDosError error_ = deNone;
  std::string buffer_;
};

// As std::ofstream for writing: open(name) empties or makes the file,
// open(name, std::ios::app) appends; a failed open or write sets badbit.
class TFileOutStream : public std::ostream {
 public:
  TFileOutStream();
  explicit TFileOutStream(std::string_view dosName, std::ios::openmode mode = std::ios::trunc);
  ~TFileOutStream() override;

  void open(std::string_view dosName, std::ios::openmode mode = std::ios::trunc);
  void close();
  bool is_open() const { return buffer_.IsOpen(); }
  // The DOS error of the failed open or write (deNone while all went well).
  TDosError Error() const { return buffer_.Error(); }

 private:
  TFileStreamBuffer buffer_;
};

// Appends bytes to a file, made when it does not exist, never through a
// link at its name.
TDosError AppendFileContents(std::string_view dosName, std::string_view bytes);

}  // namespace orb::platform
