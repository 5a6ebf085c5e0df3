/*
 * Gives keyed access to the open stock item, movement header and movement line files through the
 * control records held in their shared states. A read finds a record number by an exact key and
 * then loads that record; an update looks the record up again to learn its number and hands the
 * engine the old and the new image together. The functions do not open a file themselves, apart
 * from the reopening of those already open, so StockFilesOpen should hold before the others are
 * used.
 */
#include "records/stock/stock_files.h"

#include <string>

#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/stock/item_numbers.h"
#include "common/number_text.h"

namespace orb::stock {

namespace {

uint8_t* Bytes(TStockMovementHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
const uint8_t* Bytes(const TStockMovementHeader& h) { return reinterpret_cast<const uint8_t*>(&h); }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }
recfile::TRecordFile* Items() { return StockItems().File; }
recfile::TRecordFile* Lines() { return MovementLines().File; }

// A record read by an exact key; a miss is no error.
template <typename R>
bool ReadByKey(recfile::TRecordFile* f, std::string_view key, int index, R& record, int32_t& number) {
  number = 0;
  const bool found = recfile::FindKeyExact(f, key, number, index) &&
                     recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&record), number);
  // Clears the status whether the key was missing or the record could not be read, so the failed
  // lookup does not linger as an error for later engine calls.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// A header read by an exact key; a miss is no error.
bool ReadHeaderByKey(std::string_view key, int index, TStockMovementHeader& header, int32_t& number) {
  number = 0;
  const bool found =
      recfile::FindKeyExact(Headers(), key, number, index) && recfile::ReadRecordAt(Headers(), Bytes(header), number);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

}  // namespace

bool StockFilesOpen() { return StockItemFileIsOpen() && MovementFilesOpen(); }

// A file that is closed on entry stays closed. Closing the item file also clears the Current and
// Second buffers of StockItems(), so an edit held there does not survive. Its reopening takes
// PlaceVariant from StockItemOpenContext, which is 0 unless the caller has set it again.
void ReopenStockFiles() {
  if (MovementHeaders().File != nullptr && !recfile::IsRecordFileClosed(MovementHeaders().File)) {
    CloseMovementHeaders();
    OpenMovementHeaders();
  }
  if (MovementLines().File != nullptr && !recfile::IsRecordFileClosed(MovementLines().File)) {
    CloseMovementLines();
    OpenMovementLines();
  }
  if (StockItemFileIsOpen()) {
    CloseStockItemFile();
    OpenStockItemFile();
  }
}

bool MovementLineKeysCollide(const TStockMovementLine& line) {
  return !recfile::CheckUniqueKeys(MovementLines().File, reinterpret_cast<const uint8_t*>(&line), false);
}

bool FindMovementHeader(std::string_view doklad, TStockMovementHeader& header) {
  int32_t n = 0;
  return ReadHeaderByKey(doklad, 1, header, n);
}

bool FindMovementHeaderOfDocument(std::string_view document10, uint8_t sourceType, TStockMovementHeader& header) {
  int32_t n = 0;
  // The source type goes in as one raw byte, not as a digit: type 3 adds the character with code
  // 3, not "3". The document number is not padded here and must come in its stored ten characters.
  return ReadHeaderByKey(std::string(document10) + char(sourceType), 8, header, n);
}

bool AddMovementHeader(const TStockMovementHeader& header) {
  return recfile::AddRecordWithKeys(Headers(), Bytes(header));
}

// The record is located by the old DOKLAD, so the new header may carry another one. The copy read
// into stored serves only to get the record number; the engine is given the caller's old image.
bool UpdateMovementHeader(const TStockMovementHeader& oldHeader, const TStockMovementHeader& newHeader) {
  TStockMovementHeader stored{};
  int32_t n = 0;
  if (!ReadHeaderByKey(oldHeader.DOKLAD.view(), 1, stored, n)) return false;
  return recfile::UpdateRecord(Headers(), Bytes(oldHeader), Bytes(newHeader), n);
}

// Only DOKLAD of the passed header matters: the image handed to the engine is the one just read,
// so the keys to remove come from what is really stored.
bool DeleteMovementHeader(const TStockMovementHeader& header) {
  TStockMovementHeader stored{};
  int32_t n = 0;
  if (!ReadHeaderByKey(header.DOKLAD.view(), 1, stored, n)) return false;
  return recfile::DeleteRecordWithKeys(Headers(), Bytes(stored), n);
}

// The item is both question and answer: SKLPOL and SKLAD must be filled in their stored form
// before the call, and a hit overwrites the whole record.
bool ReadStockItem(TStockItem& item) {
  int32_t n = 0;
  const bool found = recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&item), n);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool WriteStockItem(const TStockItem& oldItem, const TStockItem& newItem) {
  // A copy supplies the main key and then receives the stored record, which leaves oldItem
  // unchanged as the old image for UpdateRecord.
  TStockItem stored = oldItem;
  int32_t n = 0;
  if (!recfile::ReadRecordByMainKeyRefOrReport(Items(), reinterpret_cast<uint8_t*>(&stored), n)) return false;
  return recfile::UpdateRecord(Items(), reinterpret_cast<const uint8_t*>(&oldItem),
                               reinterpret_cast<const uint8_t*>(&newItem), n);
}

bool FindStockItemByBarcode(std::string_view code, std::string_view store, TStockItem& item) {
  const std::string ean = NormalizeEan13(code);
  const std::string where = common::RightAlignNumberOrZero(common::TrimText(store), 5);
  int32_t n = 0;
  // Key 7 is the 13-character code followed by the 5-character warehouse, so a known store allows
  // an exact search on all 18 characters.
  if (!common::IsBlankOrZero(store)) return ReadByKey(Items(), ean + where, 7, item, n);
  // Without a store the first item that carries the code.
  std::string key = ean;
  // The search stops at the first key not below the code, which may belong to a higher code when
  // this one is absent; comparing the first characters of the key it returns rules that out.
  const bool found = recfile::SearchKeyAtLeast(Items(), key, n, 7) && key.compare(0, ean.size(), ean) == 0 &&
                     recfile::ReadRecordAt(Items(), reinterpret_cast<uint8_t*>(&item), n);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool FindMovementLineOfDocumentLine(uint8_t sourceType, std::string_view lineKey12, TStockMovementLine& line) {
  int32_t n = 0;
  // Here the source type byte leads the key, whereas in header key 8 it comes last.
  return ReadByKey(Lines(), char(sourceType) + std::string(lineKey12), 3, line, n);
}

bool AddMovementLine(const TStockMovementLine& line, bool overwrite) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&line);
  if (overwrite) return recfile::SaveRecord(Lines(), bytes);
  return recfile::AddRecordWithKeys(Lines(), bytes);
}

bool UpdateMovementLine(const TStockMovementLine& oldLine, const TStockMovementLine& newLine) {
  TStockMovementLine stored{};
  int32_t n = 0;
  if (!ReadByKey(Lines(), oldLine.CISVETY.view(), 1, stored, n)) return false;
  return recfile::UpdateRecord(Lines(), reinterpret_cast<const uint8_t*>(&oldLine),
                               reinterpret_cast<const uint8_t*>(&newLine), n);
}

}  // namespace orb::stock
