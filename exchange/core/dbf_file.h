// TDbfFile: the one reader and writer of dBASE III table files (.DBF).
//
// The object knows the file's field definitions, holds one record in a
// buffer and moves field values in and out of it as text; callers format
// numbers, dates and flags themselves. Character ("C") fields are converted
// between Kamenický and the exchange code page (DbfCodePage) on the way in
// and out. The layout is in docs/formats.md ("dBASE III files").
//
// Writing: construct (DbfInit), DbfAddField per field, DbfCreate,
// DbfTakeError, then per record DbfSetFieldText ... DbfAppendRecord, and
// finally DbfDone (or destroy the object). Reading: construct, DbfOpen,
// DbfTakeError, then while !DbfAtEnd(): DbfReadNext, DbfGetFieldText.
//
// A file opened from elsewhere is checked before any record is read: a
// version byte other than 3 or 0x83, a header length that does not fit the
// file or cannot hold its descriptors and the 0x0D terminator, field
// lengths that overrun the record length, or a record count the file does
// not hold give error 601 with no fields kept (errorDetail says which).
// A file that was only read is left byte for byte as it was on close; the
// header, descriptors and end marker are written back only after the file
// was created or a record was written.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/le.h"
#include "recfile/file_stream.h"
#include "common/codepage.h"
#include "common/string_hash.h"

namespace orb::exchange {

inline constexpr int32_t kDbfNotDbaseError = 601;  // "Soubor není typu DBASE III."
inline constexpr uint8_t kDbfVersion = 3;
inline constexpr uint8_t kDbfVersionMemo = 0x83;
inline constexpr uint8_t kDbfHeaderEnd = 0x0D;
inline constexpr uint8_t kDbfFileEnd = 0x1A;
inline constexpr uint16_t kDbfNameBuckets = 100;

#pragma pack(push, 1)
// The 32-byte file header at offset 0.
struct TDbfHeader {
  uint8_t version = 0;        // 0: 3 written; 3 and 0x83 accepted on opening
  uint8_t year = 0;           // 1: year - 1900 before 2000, year - 2000 from 2000 on
  uint8_t month = 0;          // 2
  uint8_t day = 0;            // 3
  uint8_t recordCount[4]{};   // 4: 32-bit
  uint8_t headerLength[2]{};  // 8: 32 + 32 x fields + 1
  uint8_t recordLength[2]{};  // 10: 1 + the field lengths
  uint8_t reserved[20]{};     // 12: zero when created, kept as read
};
#pragma pack(pop)
static_assert(sizeof(TDbfHeader) == 32);

// One field: its 32-byte descriptor exactly as written.
struct TDbfField {
  uint8_t descriptor[32]{};  // 0..9 name, 11 type, 12..15 position, 16 length, 17 decimals

  std::string Name() const;  // the name bytes up to the first zero byte
  char Type() const { return char(descriptor[11]); }
  uint32_t Position() const { return GetLE32(descriptor + 12); }  // 1 for the first field
  uint8_t Length() const { return descriptor[16]; }
  uint8_t Decimals() const { return descriptor[17]; }
};

// The exchange code page: ExchangeCodePage is the setting the exchange
// dialog fills (and modules may set before their exports); DbfCodePage is
// what TDbfFile applies, normally ExchangeCodePage itself. An output that
// needs another code page for one run points the reference at its own value
// and restores it afterwards (nullptr = ExchangeCodePage again).
struct TDbfCodePageState {
  common::TCodePage ExchangeCodePage = common::cpLatin2;
  common::TCodePage* reference = nullptr;
};
TDbfCodePageState& DbfCodePageState();
common::TCodePage& ExchangeCodePage();
common::TCodePage DbfCodePage();
void SetDbfCodePageReference(common::TCodePage* codePage);
void ResetDbfCodePageState();

// Whether the exchange code page leaves a text as it stands: its tables
// convert only the characters from 128 on. Eight bytes at a time.
inline bool IsPlainDbfText(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    if (x & 0x8080808080808080ULL) return false;
  }
  for (; i < text.size(); ++i)
    if (uint8_t(text[i]) >= 0x80) return false;
  return true;
}

// What a reader that takes the same columns from every record keeps beside
// the file from one record to the next (see DbfColumnTable).
struct TDbfReaderState {
  // Which reader set it: the address of something of the reader's own.
  explicit TDbfReaderState(const void* owner) : reader(owner) {}
  virtual ~TDbfReaderState() = default;
  const void* const reader;
};

// The column table of a list of names: each name's field (nullptr where the
// file has none), and the state its reader keeps (empty until it sets one).
struct TDbfColumnTable {
  const std::string_view* list = nullptr;
  std::vector<const TDbfField*> fields;
  std::unique_ptr<TDbfReaderState> state;
};

class TDbfFile : public recfile::TStreamFile {
 public:
  // DbfInit: name of up to 79 characters, expanded to a full path; the file
  // is not touched.
  explicit TDbfFile(std::string_view fileName);
  // DbfDone: closes the file when it is still open.
  ~TDbfFile() override;
  TDbfFile(const TDbfFile&) = delete;
  TDbfFile& operator=(const TDbfFile&) = delete;

  // The last error number (0 = none), cleared by taking it.
  int32_t DbfTakeError();
  void DbfOpen();
  void DbfClose();
  void DbfDone() {
    if (IsOpen()) DbfClose();
  }
  // A text listing of the structure in a new file of that name.
  void DbfWriteStructure(std::string_view listingFileName);
  void DbfCreate();
  void DbfSeek(int32_t recordNumber);
  void DbfWriteRecord(const uint8_t* buffer);
  void DbfReadRecord(uint8_t* buffer);
  uint32_t DbfRecordCount() const;

  // Only while the file is closed; otherwise nothing happens.
  void DbfAddField(std::string_view name, char fieldType, uint8_t length, uint8_t decimals);
  // The named field's bytes (trailing blanks kept), "C" fields converted to
  // Kamenický; empty for an unknown name (case does not matter).
  std::string DbfGetFieldText(std::string_view name) const;
  // The same for a field of Fields() (empty for nullptr).
  std::string DbfGetFieldText(const TDbfField* field) const;
  // The field's text as DbfGetFieldText gives it, without a copy where the
  // code page leaves it as it stands (no byte of 128 or above): a view into
  // the record buffer, valid until the next read, or into scratch, which
  // then holds the converted text.
  std::string_view DbfFieldView(const TDbfField* field, std::string& scratch) const {
    if (field == nullptr || buffer_.empty()) return {};
    const size_t pos = field->Position();
    if (pos >= buffer_.size()) return {};
    const std::string_view text(reinterpret_cast<const char*>(RecordBytes() + pos),
                                std::min<size_t>(field->Length(), buffer_.size() - pos));
    if (field->Type() != 'C' || IsPlainDbfText(text)) return text;
    scratch = DbfGetFieldText(field);
    return scratch;
  }
  // The bytes of a field that is not a "C" field, as they stand in the
  // current record (no code page applies to digits, dates and flags): a
  // view into the record buffer, valid until the next read. Empty for
  // nullptr and for a "C" field.
  std::string_view DbfFieldBytes(const TDbfField* field) const;
  // The column table of a list of names: each name's field (nullptr where
  // the file has none), resolved once per opened file for the list, which
  // is known by the address of its first name. A reader that takes the
  // same fields from every record reads them by position, not by name.
  const std::vector<const TDbfField*>& DbfColumns(std::span<const std::string_view> names) const {
    return DbfColumnTable(names).fields;
  }
  // The same with the reader state kept beside it; valid until the next
  // look-up of another list or until the fields change.
  TDbfColumnTable& DbfColumnTable(std::span<const std::string_view> names) const;
  // Puts the value into the named field: "C" fields converted to the
  // exchange code page; cut to the field length and padded with blanks.
  // An unknown name changes nothing.
  void DbfSetFieldText(std::string_view name, std::string_view value);
  // The same for a field of Fields() (nothing for nullptr): columns that
  // share a name are told apart by their position.
  void DbfSetFieldText(const TDbfField* field, std::string_view value);
  // Writes the buffer at the current record, then blanks the buffer.
  void DbfAppendRecord();
  void DbfReadNext();
  bool DbfAtEnd() const;
  // Header, descriptors and 0x0D at the start of the file.
  void DbfWriteHeader();

  bool IsOpen() const { return file.handle != -1; }
  const TDbfHeader& Header() const { return header_; }
  const std::vector<TDbfField>& Fields() const { return fields_; }
  const TDbfField* FindField(std::string_view name) const;
  int32_t CurrentRecord() const { return currentRecord_; }
  uint16_t HeaderLength() const;
  uint16_t RecordLength() const;
  // The record buffer (record-length bytes while open; empty otherwise).
  const std::vector<uint8_t>& RecordBuffer() const {
    TakeRecordIntoBuffer();
    return buffer_;
  }
  // The same bytes without a copy: where a record read on from the
  // read-ahead block stands in the block, which the buffer takes only when
  // it is asked for or changed. Valid until the next read, seek, write or
  // change of the buffer; RecordBuffer().size() bytes.
  const uint8_t* RecordBytes() const { return inBlock_ != kNotInBlock ? ahead_.data() + inBlock_ : buffer_.data(); }
  size_t RecordBufferSize() const { return buffer_.size(); }
  // Where RecordBytes() stands in the read-ahead block, the block's number
  // (0 where they are the buffer's): the bytes stay as they are while
  // ReadAheadHolds(number), through the next block read on and until the
  // file is written, opened or closed.
  uint64_t RecordBytesBlock() const { return inBlock_ != kNotInBlock ? aheadBlock_ : 0; }
  bool ReadAheadHolds(uint64_t block) const { return block != 0 && (block == aheadBlock_ || block == behindBlock_); }
  // Why the last opening was refused with 601 (empty otherwise).
  const std::string& ErrorDetail() const { return errorDetail_; }

 private:
  void ClearFields();
  void AddFieldDescriptor(std::string_view name, char fieldType, uint8_t length, uint8_t decimals);
  void Refuse(std::string detail);
  uint32_t RecordOffset(int64_t recordNumber) const;
  // After a record is read or written: a failed transfer goes back to the
  // record's start with its error kept; a done one moves to the next record,
  // and the header's record count follows a position past its end.
  void AfterRecordTransfer();
  // A record read out of the read-ahead block: false where the block
  // cannot serve it (the caller then reads the file itself).
  bool ReadRecordAhead(uint8_t* buffer);
  // The same without the copy: where the record stands in the block
  // (nullptr where the block cannot serve it).
  const uint8_t* RecordAhead();
  void DropReadAhead() {
    TakeRecordIntoBuffer();
    ahead_.clear();
    behind_.clear();
    ++aheadBlock_;
    behindBlock_ = 0;
  }
  // The record read in place into the buffer, before the buffer is changed
  // or the block it stands in is.
  void TakeRecordIntoBuffer() const {
    if (inBlock_ == kNotInBlock) return;
    std::memcpy(buffer_.data(), ahead_.data() + inBlock_, buffer_.size());
    inBlock_ = kNotInBlock;
  }

  TDbfHeader header_{};
  int32_t currentRecord_ = 0;
  std::vector<TDbfField> fields_;
  common::TStringHashTable names_{};
  // Column tables by the address of their name list; dropped whenever the
  // fields change (they point into fields_).
  mutable std::vector<TDbfColumnTable> columns_;
  // The current record: the buffer, or where it stands in the read-ahead
  // block (inBlock_), the buffer then holding an earlier one.
  static constexpr size_t kNotInBlock = ~size_t(0);
  mutable std::vector<uint8_t> buffer_;
  mutable size_t inBlock_ = kNotInBlock;
  bool written_ = false;  // created, or a record written: the header goes back on close
  // Read-ahead of a file that is only read: the bytes of the record area
  // from aheadStart_ on, as one transfer read them. The file is held by this
  // station alone and nothing but this object writes it, so the block stays
  // valid across seeks; it is dropped on opening, creating, writing and
  // closing.
  std::vector<uint8_t> ahead_;
  uint32_t aheadStart_ = 0;
  uint64_t aheadBlock_ = 1;  // the block's number, counted on whenever its bytes change or go
  // The block before it, kept as it was until the next one is read, so
  // that bytes a reader holds of its last record stay for one block more.
  std::vector<uint8_t> behind_;
  uint64_t behindBlock_ = 0;
  std::string errorDetail_;
};

// The text of an error number: 601 "Soubor není typu DBASE III.", any other
// number the DOS error text.
std::string DbfErrorText(int32_t code);

// The header's year byte for a calendar year.
uint8_t DbfYearByte(int year);

}  // namespace orb::exchange
