#include "platform/file_stream.h"

namespace orb::platform {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

TFileStreamBuffer::~TFileStreamBuffer() { Close(); }

TDosError TFileStreamBuffer::Open(std::string_view dosName, bool append) {
  Close();
  error_ = deNone;
  pos_ = 0;
  TDosError e = deNone;
  if (append) {
    // An existing file is opened for writing (a link is refused there); a
    // missing one is made only as a new file.
    e = OpenFile(dosName, false, true, handle_);
    if (e == deFileNotFound) e = CreateNewFile(dosName, handle_);
    if (e == deNone) e = GetFileSize(handle_, pos_);
  } else {
    e = CreateFile(dosName, handle_);
  }
  if (e != deNone && handle_ != InvalidFileHandle) {
    CloseFile(handle_);
    handle_ = InvalidFileHandle;
  }
  error_ = e;
  return e;
}

bool TFileStreamBuffer::Flush() {
  if (buffer_.empty()) return error_ == deNone;
  if (handle_ == InvalidFileHandle) {
    if (error_ == deNone) error_ = deInvalidHandle;
  } else if (error_ == deNone) {
    size_t done = 0;
    error_ = WriteAt(handle_, pos_, buffer_.data(), buffer_.size(), done);
    if (error_ == deNone && done != buffer_.size()) error_ = deDiskFull;
    pos_ += done;
  }
  buffer_.clear();
  return error_ == deNone;
}

TDosError TFileStreamBuffer::Close() {
  if (handle_ == InvalidFileHandle) return error_;
  Flush();
  const TDosError e = CloseFile(handle_);
  handle_ = InvalidFileHandle;
  if (error_ == deNone) error_ = e;
  return error_;
}

TFileStreamBuffer::int_type TFileStreamBuffer::overflow(int_type c) {
  if (handle_ == InvalidFileHandle || error_ != deNone) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) buffer_ += traits_type::to_char_type(c);
  if (buffer_.size() >= kBufferSize && !Flush()) return traits_type::eof();
  return traits_type::not_eof(c);
}

std::streamsize TFileStreamBuffer::xsputn(const char* s, std::streamsize n) {
  if (handle_ == InvalidFileHandle || error_ != deNone) return 0;
  buffer_.append(s, size_t(n));
  if (buffer_.size() >= kBufferSize && !Flush()) return 0;
  return n;
}

int TFileStreamBuffer::sync() { return Flush() ? 0 : -1; }

TFileOutStream::TFileOutStream() : std::ostream(&buffer_) {}

TFileOutStream::TFileOutStream(std::string_view dosName, std::ios::openmode mode) : std::ostream(&buffer_) {
  open(dosName, mode);
}

TFileOutStream::~TFileOutStream() { buffer_.Close(); }

void TFileOutStream::open(std::string_view dosName, std::ios::openmode mode) {
  clear();
  if (buffer_.Open(dosName, (mode & std::ios::app) != 0) != deNone) setstate(std::ios::badbit);
}

void TFileOutStream::close() {
  if (!buffer_.IsOpen()) return;
  if (buffer_.Close() != deNone) setstate(std::ios::badbit);
}

TDosError AppendFileContents(std::string_view dosName, std::string_view bytes) {
  TFileStreamBuffer out;
  TDosError e = out.Open(dosName, true);
  if (e == deNone) out.sputn(bytes.data(), std::streamsize(bytes.size()));
  e = out.Close();
  return e;
}

}  // namespace orb::platform
