// The field forms of the invoices' dBASE files: a table of fields (name,
// type, length, decimals, record offset and form) that one routine turns
// into descriptors, another fills from a record (export) and a third reads
// back into a record (import). The received invoices (DOFAKTUH/DOFAKTUR)
// and the trade documents (their header and line pairs) describe their
// files through it.
//
// Export: numbers right-aligned in the field width with the field's
// decimals, dates "RRRRmmdd" (eight blanks for none), flags T or F, times
// "hh:mm:ss", texts as stored. Import: every number is read after trimming
// and a text that does not read as a number gives 0; whole numbers are
// clamped in a 64-bit integer before the record field's low bits are taken,
// line counts are held at 0..255 so that a count never wraps below the
// limit its caller checks; dates give 0 when blank or not a date; a flag is
// set only by the letter T.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"

namespace orb::invoices {

enum TDbfFieldForm : uint8_t {
  ffText,         // string[n] both ways, cut to the record field
  ffTextRight10,  // string[10]; import right-aligned in 10
  ffTextZero8,    // string[8]; import zero-padded to 8
  ffByte,         // whole numbers of 1, 1 (signed), 2 and 4 bytes
  ffSignedByte,
  ffWord,
  ffLong,
  ffCount,         // a byte count: import held at 0..255
  ffFlagNumber,    // a boolean byte written as 0/1, imported true for 1
  ffReal,          // 6-byte real in the field's width and decimals
  ffHundredths,    // 6-byte real written x 100 whole; import / 100 when filled
  ffRealIfFilled,  // 6-byte real; import only when filled
  ffDate,          // TDayNumber
  ffBool,          // boolean byte, T/F
  ffTime,          // TTimeOfDay, "hh:mm:ss"
  ffExportOnly,    // filled by the caller; never read
};

// The most lines a document of the exchange may bring.
inline constexpr int32_t kDbfMaxDocumentLines = 99;

struct TDbfFieldSpec {
  const char* name;
  char type;
  uint8_t length;
  uint8_t decimals;
  uint16_t offset;   // in the record
  uint8_t capacity;  // string[n]: n
  TDbfFieldForm form;
  bool computed = false;  // present only with the computed fields
};

// The n of a string[n] record field (0 for any other field), for the
// capacity column of a table.
template <class R, size_t N>
constexpr uint8_t DbfCapacity(TStr<N> R::*) {
  return uint8_t(N);
}
template <class R, class M>
constexpr uint8_t DbfCapacity(M R::*) {
  return 0;
}

// The descriptors in table order; the computed fields only when asked.
void DefineDbfFieldTable(exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, bool withComputed);
// Fills the DBF record buffer from the record image (export-only fields
// are left to the caller).
void WriteDbfFieldTable(exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, const uint8_t* record);
// Reads every field but the export-only ones into the record image.
void ReadDbfFieldTable(const exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, uint8_t* record);

// Formats and readings shared with the callers' own fields.
std::string DbfWhole(int64_t value, int width);
std::string DbfReal(double value, int width, int decimals);
// "########.##": the 11-character amount text.
std::string FormatDbfAmount(double value);
std::string DbfDate(int32_t date);
// The trimmed text as a number; 0 when it does not read as one.
double DbfNumber(std::string_view text);
bool DbfFilled(std::string_view text);

// The stored string[n] at an offset of a record image.
std::string StoredDbfText(const uint8_t* record, size_t offset, size_t capacity);

// The line key read from a DBF: a 12-character key as it stands; a
// shorter one is the older 8-character form (six characters of document
// number, two of line number) and becomes the number right-aligned in 10
// followed by the two line characters.
std::string DbfLineKeyFromText(std::string_view text);

// One document import of the engine: its maximum line count at 99, an
// accept procedure that refuses a header claiming more lines (the engine's
// question "... obsahuje [n] řádků, maximum je [99]" decides whether the
// import goes on), the caller's after-import procedure (when given) and,
// when asked, the mikrosaldo file open. Everything is put back when the
// scope ends.
class TDocumentDbfImportScope {
 public:
  using TKeyText = std::function<std::string(const uint8_t* header)>;
  using TLineCount = std::function<int32_t(const uint8_t* header)>;
  using TAfterImport = std::function<void(int kind, const uint8_t* newHeader, const uint8_t* storedHeader,
                                          const uint8_t* newLine, const uint8_t* storedLine, int32_t line)>;
  TDocumentDbfImportScope(TKeyText keyText, TLineCount lineCount, TAfterImport afterImport, bool openMicroSaldo);
  // Whether the mikrosaldo is kept (the installation's setting).
  static bool MicroSaldoKept();
  ~TDocumentDbfImportScope();
  TDocumentDbfImportScope(const TDocumentDbfImportScope&) = delete;
  TDocumentDbfImportScope& operator=(const TDocumentDbfImportScope&) = delete;
  // The headers refused for their line count.
  int32_t Refused() const { return refused_; }

 private:
  int32_t savedMax_;
  bool openedMicroSaldo_ = false;
  int32_t refused_ = 0;
  THookScope<bool(exchange::TDbfFile&, const uint8_t*, exchange::TDbfFile*, int32_t, int32_t)> accept_;
  THookScope<void(int, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t)> after_;
};

}  // namespace orb::invoices
