/*
 * Keeps a dBASE III table as a header, a list of field descriptors and one record buffer on top of
 * a stream, with failures left in lastError until DbfTakeError collects them. For a new file the
 * added fields build up the header's lengths, DbfCreate completes and writes them, and each append
 * sends out the buffer and blanks it. Opening checks the header against the file's size before any
 * field is accepted. Sequential reading is served from a read-ahead block in which the current
 * record may stay in place, so whatever changes the buffer or the block must first call
 * TakeRecordIntoBuffer. Closing rewrites the header and end mark only when written_ is set.
 */
#include "exchange/core/dbf_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/le.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/error_texts.h"
#include "common/dates.h"

namespace orb::exchange {
namespace {

// One state shared by every table object, so a change of code page affects files that are already
// open.
TDbfCodePageState g_codePage;

constexpr size_t kMaxNameArgument = 12;
constexpr size_t kMaxValue = 255;
// The read-ahead of a file that is read record by record: at most this many
// bytes of whole records in one transfer.
constexpr uint32_t kReadAheadBytes = 65536;

}  // namespace

TDbfCodePageState& DbfCodePageState() { return g_codePage; }
common::TCodePage& ExchangeCodePage() { return g_codePage.ExchangeCodePage; }
// Looked up at each conversion. The value a reference points to must therefore live until the
// reference is taken back.
common::TCodePage DbfCodePage() { return g_codePage.reference ? *g_codePage.reference : g_codePage.ExchangeCodePage; }
void SetDbfCodePageReference(common::TCodePage* codePage) { g_codePage.reference = codePage; }
void ResetDbfCodePageState() { g_codePage = TDbfCodePageState{}; }

// Ten bytes is the limit, so a name that fills them all needs no zero byte.
std::string TDbfField::Name() const {
  size_t n = 0;
  while (n < 10 && descriptor[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(descriptor), n);
}

// For example 1995 gives 95 and 2024 gives 24.
uint8_t DbfYearByte(int year) { return uint8_t(year < 2000 ? year - 1900 : year - 2000); }

std::string DbfErrorText(int32_t code) {
  if (code == kDbfNotDbaseError) return std::string("Soubor není typu DBASE III."_kam);
  return recfile::DosErrorText(code);
}

// ClearFields is needed here to set up the name table before the first field is added.
TDbfFile::TDbfFile(std::string_view fileName) : recfile::TStreamFile(fileName) { ClearFields(); }

// An error while closing is lost here; a caller that needs it calls DbfDone and DbfTakeError
// first.
TDbfFile::~TDbfFile() {
  DbfDone();
  common::HashTableFree(names_);
}

// The column tables go together with the fields because they hold pointers into them. The header
// is left alone.
void TDbfFile::ClearFields() {
  fields_.clear();
  columns_.clear();
  common::HashTableFree(names_);
  common::HashTableInit(names_, kDbfNameBuckets, 0, 2);
}

uint16_t TDbfFile::HeaderLength() const { return GetLE16(header_.headerLength); }
uint16_t TDbfFile::RecordLength() const { return GetLE16(header_.recordLength); }
uint32_t TDbfFile::DbfRecordCount() const { return GetLE32(header_.recordCount); }

// Records count from 0. With a header of 97 bytes and records of 21, record 3 starts at 97 + 3 *
// 21 = 160. The sum is made in 64 bits and then held within what a 32-bit offset can express.
uint32_t TDbfFile::RecordOffset(int64_t recordNumber) const {
  int64_t at = int64_t(HeaderLength()) + recordNumber * int64_t(RecordLength());
  return uint32_t(std::clamp<int64_t>(at, 0, 0xFFFFFFFFLL));
}

int32_t TDbfFile::DbfTakeError() {
  int32_t e = lastError;
  lastError = 0;
  return e;
}

void TDbfFile::AddFieldDescriptor(std::string_view name, char fieldType, uint8_t length, uint8_t decimals) {
  name = name.substr(0, kMaxNameArgument);
  TDbfField f;
  std::memcpy(f.descriptor, name.data(), std::min<size_t>(name.size(), 10));
  f.descriptor[11] = uint8_t(fieldType);
  f.descriptor[16] = length;
  f.descriptor[17] = decimals;
  // Position 0 of a record is its deletion flag, so the first field starts at 1. Fields of 8 and 5
  // bytes stand at 1 and 9, and a third would stand at 14.
  uint32_t position = 1;
  for (const auto& g : fields_) position += g.Length();
  PutLE16(f.descriptor + 12, uint16_t(position));
  fields_.push_back(f);
  // Adding to the vector may move the fields, so tables pointing into it cannot be kept.
  columns_.clear();
  // The name leads to an index, not a pointer, and so stays right when the vector moves.
  common::HashTableAdd(names_, fields_.back().Name(), uint32_t(fields_.size() - 1));
}

// Sums up only the fields' share of the two lengths: fields of 8 and 5 bytes give 64 and 13, which
// DbfCreate completes to 97 and 14.
void TDbfFile::DbfAddField(std::string_view name, char fieldType, uint8_t length, uint8_t decimals) {
  if (IsOpen()) return;
  AddFieldDescriptor(name, fieldType, length, decimals);
  PutLE16(header_.headerLength, uint16_t(HeaderLength() + 32));
  PutLE16(header_.recordLength, uint16_t(RecordLength() + length));
}

// The pointer holds until the fields change; both adding a field and opening a file end its life.
const TDbfField* TDbfFile::FindField(std::string_view name) const {
  uint32_t index = 0;
  if (!common::HashTableFind(names_, name.substr(0, kMaxNameArgument), index)) return nullptr;
  if (index >= fields_.size()) return nullptr;
  return &fields_[index];
}

void TDbfFile::DbfCreate() {
  DropReadAhead();
  StreamCreate();
  if (lastError != 0) return;
  header_.version = kDbfVersion;
  currentRecord_ = 0;
  common::TClockReading now = common::SystemClockHook();
  header_.year = DbfYearByte(now.year);
  header_.month = uint8_t(now.month);
  header_.day = uint8_t(now.day);
  // The fixed parts are added now: 32 bytes of header with the one-byte terminator, and the
  // deletion flag of each record.
  PutLE16(header_.headerLength, uint16_t(HeaderLength() + 33));
  PutLE16(header_.recordLength, uint16_t(RecordLength() + 1));
  // Set even before any record exists, so that closing an empty new table still writes its end
  // mark.
  written_ = true;
  DbfWriteHeader();
  // The blank in the first byte marks the record as not deleted.
  buffer_.assign(RecordLength(), ' ');
}

// The file itself stays open, and the caller's DbfDone closes it. Since written_ is false by then,
// nothing is written to it.
void TDbfFile::Refuse(std::string detail) {
  ClearFields();
  lastError = kDbfNotDbaseError;
  errorDetail_ = std::move(detail);
}

void TDbfFile::DbfOpen() {
  DropReadAhead();
  ClearFields();
  errorDetail_.clear();
  written_ = false;
  recfile::ResetEngineStatus();
  // Opened for this object alone, which RecordAhead requires before it serves anything from a
  // block.
  recfile::OpenEngineFile(file, /*shared=*/false, /*readOnly=*/false);
  lastError = recfile::EngineStatus().error;
  currentRecord_ = 0;
  if (lastError != 0) return;
  int64_t size = recfile::EngineFileSize(file);
  StreamSeek(0);
  if (lastError == 0) StreamRead(sizeof header_, &header_);
  if (lastError != 0) {
    // Shorter than a header: no dBASE file at all.
    if (size >= 0 && size < int64_t(sizeof header_)) Refuse(std::string("krátký soubor"_kam));
    // Half-read bytes must not pass for lengths, so the header goes back to zeros.
    header_ = TDbfHeader{};
    buffer_.assign(1, ' ');
    return;
  }
  // The header stays as read, so the buffer takes its record length, or one byte where that is
  // zero.
  auto refuse = [&](std::string_view why) {
    Refuse(std::string(why));
    buffer_.assign(std::max<uint16_t>(RecordLength(), 1), ' ');
  };
  if (header_.version != kDbfVersion && header_.version != kDbfVersionMemo) return refuse("neznámá verze"_kam);
  uint32_t headerLength = HeaderLength();
  // A header of 97 bytes gives 97 / 32 - 1 = 2 descriptors, which need 32 + 64 + 1 = 97 and fit.
  // One of 96 also gives 2 but has no room for the terminator and is refused.
  uint32_t descriptorCount = headerLength / 32 >= 1 ? headerLength / 32 - 1 : 0;
  if (headerLength < 33 || 32 + 32 * descriptorCount + 1 > headerLength)
    return refuse("délka hlavičky neodpovídá popisům polí"_kam);
  if (size < 0 || int64_t(headerLength) > size) return refuse("hlavička je delší než soubor"_kam);
  if (RecordLength() == 0) return refuse("nulová délka věty"_kam);
  // Computed in 64 bits, so a huge count cannot wrap round. With a header of 97 and ten records of
  // 21 bytes, a file under 307 bytes is refused here, and the next check refuses one of 329 or
  // more (97 + 11 * 21 + 1).
  if (int64_t(headerLength) + int64_t(DbfRecordCount()) * RecordLength() > size)
    return refuse("počet vět přesahuje soubor"_kam);
  // Whole records beyond the count (the end mark and a few bytes of slack are
  // no record): reading only the counted ones would lose the rest unseen.
  if (int64_t(headerLength) + (int64_t(DbfRecordCount()) + 1) * RecordLength() + 1 <= size)
    return refuse("soubor obsahuje více vět, než udává hlavička"_kam);
  // A 16-bit header length allows at most 2046 descriptors, or 65472 bytes, so the 16-bit transfer
  // count below is enough.
  std::vector<uint8_t> block(32 * size_t(descriptorCount));
  StreamSeek(32);
  if (lastError == 0 && !block.empty()) StreamRead(uint16_t(block.size()), block.data());
  // A failed transfer keeps its own error number and is not turned into 601.
  if (lastError != 0) {
    ClearFields();
    buffer_.assign(RecordLength(), ' ');
    return;
  }
  // Starts at 1 for the deletion flag. In a record of 14 bytes, fields of 8 and 5 fit exactly,
  // while 8 and 6 are refused. All lengths are checked before the first field is added.
  uint32_t used = 1;
  for (uint32_t i = 0; i < descriptorCount; ++i) {
    const uint8_t* d = block.data() + 32 * i;
    used += d[16];
    if (used > RecordLength()) return refuse("délky polí přesahují délku věty"_kam);
  }
  for (uint32_t i = 0; i < descriptorCount; ++i) {
    const uint8_t* d = block.data() + 32 * i;
    size_t n = 0;
    while (n < 10 && d[n] != 0) ++n;
    // Positions stored in the file are not used; they are worked out again from the lengths just
    // checked, so each field lies within the record.
    AddFieldDescriptor(std::string_view(reinterpret_cast<const char*>(d), n), char(d[11]), d[16], d[17]);
  }
  buffer_.assign(RecordLength(), ' ');
  // Reads the first record as a trial, so that an unreadable table shows on opening, then goes
  // back for the caller's own first read. The error is saved across the second seek.
  DbfSeek(0);
  if (DbfRecordCount() > 0) DbfReadRecord(buffer_.data());
  int32_t readError = lastError;
  DbfSeek(0);
  if (readError != 0) lastError = readError;
}

// Leaves the stream just behind the terminator. In a table just created that is where record 0
// begins, so appending can start without a seek.
void TDbfFile::DbfWriteHeader() {
  DropReadAhead();
  StreamSeek(0);
  if (lastError != 0) return;
  std::vector<uint8_t> block(sizeof header_ + 32 * fields_.size());
  std::memcpy(block.data(), &header_, sizeof header_);
  for (size_t i = 0; i < fields_.size(); ++i) std::memcpy(block.data() + 32 + 32 * i, fields_[i].descriptor, 32);
  block.push_back(kDbfHeaderEnd);
  // At most 2047 descriptors fit a 16-bit header length; write in pieces
  // all the same, since a stream transfer counts 16 bits.
  size_t done = 0;
  while (done < block.size() && lastError == 0) {
    size_t part = std::min<size_t>(block.size() - done, 0xFFFF);
    StreamWrite(uint16_t(part), block.data() + done);
    done += part;
  }
}

// Moves the position only; the record in the buffer stays as it was.
void TDbfFile::DbfSeek(int32_t recordNumber) {
  currentRecord_ = recordNumber;
  StreamSeek(RecordOffset(recordNumber));
}

void TDbfFile::AfterRecordTransfer() {
  if (lastError != 0) {
    int32_t e = lastError;
    StreamSeek(RecordOffset(currentRecord_));
    lastError = e;
    return;
  }
  ++currentRecord_;
  // With 10 records, rewriting record 9 moves to 10 and leaves the count; writing record 10 moves
  // to 11 and raises the count to 11.
  if (currentRecord_ > 0 && uint32_t(currentRecord_) > DbfRecordCount())
    PutLE32(header_.recordCount, DbfRecordCount() + 1);
}

// Writes at the stream's present position. The block is dropped first because it would no longer
// match the file, and written_ then keeps RecordAhead from serving this file until it is closed or
// opened anew.
void TDbfFile::DbfWriteRecord(const uint8_t* buffer) {
  DropReadAhead();
  written_ = true;
  StreamWrite(RecordLength(), buffer);
  AfterRecordTransfer();
}

void TDbfFile::DbfReadRecord(uint8_t* buffer) {
  if (!ReadRecordAhead(buffer)) StreamRead(RecordLength(), buffer);
  AfterRecordTransfer();
}

bool TDbfFile::ReadRecordAhead(uint8_t* buffer) {
  const uint8_t* const record = RecordAhead();
  if (record == nullptr) return false;
  std::memcpy(buffer, record, RecordLength());
  return true;
}

// Either delivers the record at the stream position and moves past it, or returns null so that the
// caller does an ordinary transfer. It leaves currentRecord_ to AfterRecordTransfer.
const uint8_t* TDbfFile::RecordAhead() {
  // Only a file that is only read, held by this station alone (no region
  // locks to take per transfer), and only records within the record area
  // the header gives, which the opening found within the file.
  if (written_ || !IsOpen() || !file.exclusive) return nullptr;
  const uint32_t length = RecordLength();
  const uint64_t at = file.position;
  const uint64_t first = HeaderLength();
  const uint64_t end = first + uint64_t(DbfRecordCount()) * length;
  if (length == 0 || at < first || at + length > end) return nullptr;
  // An empty block fails this test too, so the first read loads one.
  if (at < aheadStart_ || at + length > uint64_t(aheadStart_) + ahead_.size()) {
    // A new block from this record on: whole records, up to the end of the
    // area. The record read in place from the old one goes into the buffer
    // first.
    TakeRecordIntoBuffer();
    // Swapping exchanges the storage without copying, so pointers into the old block stay good
    // until the next load. The block's number moves along with it: block 1 becomes the one behind
    // and the new one is 2.
    std::swap(ahead_, behind_);
    behindBlock_ = aheadBlock_++;
    // Records of 21 bytes give 3120 to a block, 65520 bytes in all. The lower limit of one guards
    // against a block of no records.
    const uint64_t records = std::max<uint64_t>(kReadAheadBytes / length, 1);
    const uint64_t bytes = std::min<uint64_t>(records * length, end - at);
    ahead_.resize(size_t(bytes));
    recfile::ResetEngineStatus();
    recfile::ReadEngineFileAt(file, uint32_t(at), uint32_t(bytes), ahead_.data());
    const bool read = recfile::EngineStatus().ok;
    // Set back to the record's start, so that a transfer made after a failed block read begins in
    // the right place.
    file.position = uint32_t(at);
    recfile::ResetEngineStatus();
    if (!read) {
      // The record is read on its own, so that a failure is the one its own
      // transfer reports.
      DropReadAhead();
      return nullptr;
    }
    aheadStart_ = uint32_t(at);
  }
  // As a successful transfer of the record leaves them.
  recfile::ResetEngineStatus();
  lastError = 0;
  file.position = uint32_t(at + length);
  return ahead_.data() + (at - aheadStart_);
}

// A list is recognised by its address alone, not by its names or their number. The array must
// therefore keep its place and contents while the fields stand, or a later list at the same
// address would get the old columns.
TDbfColumnTable& TDbfFile::DbfColumnTable(std::span<const std::string_view> names) const {
  for (TDbfColumnTable& table : columns_)
    if (table.list == names.data()) return table;
  TDbfColumnTable& table = columns_.emplace_back();
  table.list = names.data();
  table.fields.reserve(names.size());
  for (std::string_view name : names) table.fields.push_back(FindField(name));
  return table;
}

std::string TDbfFile::DbfGetFieldText(std::string_view name) const { return DbfGetFieldText(FindField(name)); }

// Nothing is copied, so the view may point into the read-ahead block as well as into the buffer.
std::string_view TDbfFile::DbfFieldBytes(const TDbfField* f) const {
  if (f == nullptr || buffer_.empty() || f->Type() == 'C') return {};
  const size_t pos = f->Position();
  if (pos >= buffer_.size()) return {};
  return std::string_view(reinterpret_cast<const char*>(RecordBytes() + pos),
                          std::min<size_t>(f->Length(), buffer_.size() - pos));
}

std::string TDbfFile::DbfGetFieldText(const TDbfField* f) const {
  if (f == nullptr || buffer_.empty()) return {};
  size_t pos = f->Position();
  size_t len = f->Length();
  if (pos >= buffer_.size()) return {};
  len = std::min(len, buffer_.size() - pos);
  const std::string_view text(reinterpret_cast<const char*>(RecordBytes() + pos), len);
  if (f->Type() == 'C') {
    // Converted in pieces of 255, the longest text a conversion takes.
    if (text.size() <= kMaxValue) return common::ConvertForFileOutput(text, DbfCodePage(), false);
    std::string out;
    for (size_t i = 0; i < text.size(); i += kMaxValue)
      out += common::ConvertForFileOutput(text.substr(i, kMaxValue), DbfCodePage(), false);
    return out;
  }
  return std::string(text);
}

void TDbfFile::DbfSetFieldText(std::string_view name, std::string_view value) {
  DbfSetFieldText(FindField(name), value);
}

// The value is converted before it is cut to the field. In a field of 5, "ABC" becomes "ABC" with
// two blanks and "ABCDEFG" becomes "ABCDE".
void TDbfFile::DbfSetFieldText(const TDbfField* f, std::string_view value) {
  if (f == nullptr || buffer_.empty()) return;
  value = value.substr(0, kMaxValue);
  std::string text(value);
  if (f->Type() == 'C') text = common::ConvertForFileOutput(value, DbfCodePage(), true);
  size_t pos = f->Position();
  size_t len = f->Length();
  if (pos >= buffer_.size()) return;
  len = std::min(len, buffer_.size() - pos);
  // The buffer may still hold an earlier record; without this step the new value would be mixed
  // with that record's other fields.
  TakeRecordIntoBuffer();
  std::memset(buffer_.data() + pos, ' ', len);
  std::memcpy(buffer_.data() + pos, text.data(), std::min(len, text.size()));
}

// Writes at the current position, which is the end only when the caller has got there. The buffer
// is blanked even after a failed write, so a retry has to fill it again.
void TDbfFile::DbfAppendRecord() {
  if (buffer_.empty()) return;
  TakeRecordIntoBuffer();
  DbfWriteRecord(buffer_.data());
  std::fill(buffer_.begin(), buffer_.end(), uint8_t(' '));
}

void TDbfFile::DbfReadNext() {
  if (buffer_.empty()) return;
  // Read on in place where the block serves the record: the buffer takes
  // it only when it is asked for.
  if (buffer_.size() == RecordLength()) {
    if (const uint8_t* record = RecordAhead(); record != nullptr) {
      // Kept as an offset into the block. Overwriting it lets the previous record go without ever
      // having been copied.
      inBlock_ = size_t(record - ahead_.data());
      AfterRecordTransfer();
      return;
    }
  }
  // Otherwise into the buffer, which holds the record read before, as a
  // failed transfer leaves it.
  TakeRecordIntoBuffer();
  DbfReadRecord(buffer_.data());
}

// Judged by the stream position, so an empty table is at its end as soon as it is opened.
bool TDbfFile::DbfAtEnd() const {
  return int64_t(file.position) >= int64_t(HeaderLength()) + int64_t(DbfRecordCount()) * RecordLength();
}

void TDbfFile::DbfClose() {
  DropReadAhead();
  if (written_) {
    // A table opened with the memo version byte is written back with version 3 once a record has
    // been written.
    header_.version = kDbfVersion;
    DbfWriteHeader();
    if (lastError == 0) {
      // Placed behind the last counted record, wherever the stream stood before.
      StreamSeek(RecordOffset(DbfRecordCount()));
      uint8_t end = kDbfFileEnd;
      if (lastError == 0) StreamWrite(1, &end);
    }
  }
  // An earlier error takes precedence over whatever closing the stream reports.
  int32_t e = lastError;
  StreamClose();
  if (e != 0) lastError = e;
  // With an empty buffer the field getters return nothing and the setters do nothing. The field
  // list stays until the next opening.
  buffer_.clear();
  written_ = false;
}

// Lists the fields as they stand in memory, without touching the table file.
void TDbfFile::DbfWriteStructure(std::string_view listingFileName) {
  std::string base = file.name;
  size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  // Cut at the first dot, so a path ending in ITEMS.DBF is listed as ITEMS.
  base = base.substr(0, base.find('.'));
  std::string text = "Soubor: " + base + "\r\n";
  const char* rule = "=================\r\n";
  text += rule;
  text += "Pole       T, L,D \r\n";
  text += rule;
  for (const auto& f : fields_) {
    std::string name = f.Name();
    name.resize(std::max<size_t>(name.size(), 10), ' ');
    char line[64];
    // A character field NAME of length 20 gives the name padded to ten places and then " C,20,0".
    std::snprintf(line, sizeof line, "%2c,%2u,%1u", f.Type(), unsigned(f.Length()), unsigned(f.Decimals()));
    text += name + line + "\r\n";
  }
  text += rule;
  recfile::TStreamFile listing(listingFileName);
  listing.StreamCreate();
  if (listing.lastError == 0) listing.StreamWrite(uint16_t(std::min<size_t>(text.size(), 0xFFFF)), text.data());
  int32_t e = listing.lastError;
  listing.StreamClose();
  // The listing's error goes into this object, where DbfTakeError finds it; a failure to write
  // outranks one on closing.
  lastError = e != 0 ? e : listing.lastError;
}

}  // namespace orb::exchange
