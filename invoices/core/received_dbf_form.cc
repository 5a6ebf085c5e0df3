/*
 * Moves values between record images and DBF field texts as directed by a field table, and sets up
 * the engine for one document import. Writing and reading each switch on the field's form, so a
 * form needs a matching case in both, and they address the record by byte offset through the small
 * get and store helpers. Unreadable input becomes a zero value instead of an error. The import
 * scope changes the engine's shared limit and hooks, so it has to surround the engine call and end
 * after it.
 */
#include "invoices/core/received_dbf_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "ledger/core/micro_saldo.h"
#include "partners/core/customers_dbf.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

constexpr std::string_view kDatePicture = "RRRRmmdd";
constexpr std::string_view kTimePicture = "hh:mm:ss";

// Copied bytewise because a record field may lie at an offset not aligned for a 32-bit integer.
int32_t GetInt32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void SetInt32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
uint16_t GetWord(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void SetWord(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
double GetReal(const uint8_t* p) {
  TReal48 r;
  std::memcpy(r.b.data(), p, 6);
  return r.ToDouble();
}
void SetReal(uint8_t* p, double v) {
  const TReal48 r(v);
  std::memcpy(p, r.b.data(), 6);
}

// Writes the length byte and then the whole capacity, so nothing of a longer earlier text remains:
// "AB" in a string[5] gives length 2, the two letters and three zero bytes. Longer text is cut at
// the capacity.
void StoreText(uint8_t* p, size_t capacity, std::string_view text) {
  const size_t n = std::min(capacity, text.size());
  p[0] = uint8_t(n);
  std::memset(p + 1, 0, capacity);
  std::memcpy(p + 1, text.data(), n);
}

uint64_t LowBits(std::string_view text, int bits) { return partners::DbfNumberLowBits(common::TrimText(text), bits); }

}  // namespace

std::string StoredDbfText(const uint8_t* record, size_t offset, size_t capacity) {
  // The length byte is capped by the capacity, so a damaged one cannot make the read run into the
  // next field.
  const size_t n = std::min<size_t>(record[offset], capacity);
  return std::string(reinterpret_cast<const char*>(record + offset + 1), n);
}

// The width is a minimum: 7 in width 3 gives "  7", but 12345 in width 3 keeps all five digits.
std::string DbfWhole(int64_t value, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(value));
  return b;
}

std::string DbfReal(double value, int width, int decimals) { return common::RealToDecimalText(value, width, decimals); }
std::string FormatDbfAmount(double value) { return DbfReal(value, 11, 2); }
std::string DbfDate(int32_t date) { return date == 0 ? std::string(8, ' ') : common::DateToText(kDatePicture, date); }

double DbfNumber(std::string_view text) {
  const std::string t = common::TrimText(text);
  if (t.empty()) return 0;
  bool ok = false;
  const double v = common::DecimalTextToReal(t, &ok);
  // Infinity and NaN count as unreadable too, so they never reach a record's real field.
  return ok && std::isfinite(v) ? v : 0;
}

bool DbfFilled(std::string_view text) { return !common::TrimText(text).empty(); }

void DefineDbfFieldTable(exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, bool withComputed) {
  for (const TDbfFieldSpec& f : fields)
    if (withComputed || !f.computed) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

void WriteDbfFieldTable(exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, const uint8_t* record) {
  for (const TDbfFieldSpec& f : fields) {
    const uint8_t* p = record + f.offset;
    std::string text;
    switch (f.form) {
      case ffText:
      case ffTextRight10:
      case ffTextZero8: text = StoredDbfText(record, f.offset, f.capacity); break;
      case ffByte:
      case ffCount: text = DbfWhole(*p, f.length); break;
      case ffSignedByte: text = DbfWhole(int8_t(*p), f.length); break;
      case ffWord: text = DbfWhole(GetWord(p), f.length); break;
      case ffLong: text = DbfWhole(GetInt32(p), f.length); break;
      // Any non-zero byte is written as 1, while the import accepts only the number 1 as true.
      case ffFlagNumber: text = DbfWhole(*p != 0 ? 1 : 0, f.length); break;
      case ffReal:
      case ffRealIfFilled: text = DbfReal(GetReal(p), f.length, f.decimals); break;
      // Rounded rather than truncated, since a 6-byte real holds 12.34 only approximately and the
      // product may fall just below 1234.
      case ffHundredths: text = DbfWhole(std::llround(GetReal(p) * 100), f.length); break;
      case ffDate: text = DbfDate(GetInt32(p)); break;
      case ffBool: text = *p ? "T" : "F"; break;
      case ffTime: text = common::TimeToText(kTimePicture, GetInt32(p)); break;
      case ffExportOnly: continue;
    }
    dbf.DbfSetFieldText(f.name, text);
  }
}

void ReadDbfFieldTable(const exchange::TDbfFile& dbf, std::span<const TDbfFieldSpec> fields, uint8_t* record) {
  for (const TDbfFieldSpec& f : fields) {
    if (f.form == ffExportOnly) continue;
    uint8_t* p = record + f.offset;
    const std::string raw = dbf.DbfGetFieldText(f.name);
    switch (f.form) {
      case ffText: {
        // A character field loses its padding, a number field's text the
        // blanks of its alignment.
        std::string text = raw;
        // Only trailing blanks go, so leading ones that belong to a key survive. For an all-blank
        // text the search gives npos, which plus one is 0, and the whole text is erased.
        if (f.type == 'C') text.erase(text.find_last_not_of(' ') + 1);
        else text = common::TrimText(raw);
        StoreText(p, f.capacity, text);
        break;
      }
      case ffTextRight10: {
        // Any text is kept; only its alignment changes.
        std::string text = common::TrimText(raw);
        // "123" gets seven blanks in front; a blank column becomes ten blanks, not an empty
        // string.
        if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
        StoreText(p, f.capacity, text);
        break;
      }
      case ffTextZero8: StoreText(p, f.capacity, common::ZeroPadNumber(common::TrimText(raw), 8)); break;
      case ffByte: *p = uint8_t(LowBits(raw, 8)); break;
      case ffSignedByte: *p = uint8_t(LowBits(raw, 8)); break;
      case ffWord: SetWord(p, uint16_t(LowBits(raw, 16))); break;
      case ffLong: SetInt32(p, int32_t(uint32_t(LowBits(raw, 32)))); break;
      // Held at the range's end instead of keeping the low bits: a count of 300 becomes 255 and is
      // still above the limit of 99, whereas its low eight bits, 44, would pass.
      case ffCount: *p = uint8_t(std::clamp(DbfNumber(raw), 0.0, 255.0)); break;
      case ffFlagNumber: *p = DbfNumber(raw) == 1 ? 1 : 0; break;
      case ffReal: SetReal(p, DbfNumber(raw)); break;
      case ffHundredths:
        // A blank column leaves the value already in the record, so the caller decides the default
        // beforehand.
        if (DbfFilled(raw)) SetReal(p, DbfNumber(raw) / 100);
        break;
      case ffRealIfFilled:
        if (DbfFilled(raw)) SetReal(p, DbfNumber(raw));
        break;
      case ffDate: {
        int16_t d = 0, m = 0, y = 0;
        SetInt32(p, common::ParseDateText(kDatePicture, raw, d, m, y) ? common::DMYToDate(d, m, y) : 0);
        break;
      }
      case ffBool: *p = common::TrimText(raw) == "T" ? 1 : 0; break;
      case ffTime: {
        int16_t h = 0, m = 0, s = 0;
        // Seconds since midnight: "01:02:03" gives 3600 + 120 + 3 = 3723.
        SetInt32(p, common::ParseTimeText(kTimePicture, raw, h, m, s) ? h * 3600 + m * 60 + s : 0);
        break;
      }
      case ffExportOnly: break;
    }
  }
}

std::string DbfLineKeyFromText(std::string_view text) {
  std::string key(text);
  key.erase(key.find_last_not_of(' ') + 1);
  if (key.size() >= 12) return key.substr(0, 12);
  // Fixing the length at eight makes both cuts below valid. "   123 7" splits into "   123" and "
  // 7" and becomes "       123 7".
  key.resize(8, ' ');
  return common::RightAlignNumber(key.substr(0, 6), 10) + key.substr(6, 2);
}

// The old line limit is saved before the body replaces it. The after-import hook is first set to
// its own current value, so that after_ can put that back even though the body may install another
// procedure. The accept procedure captures this, one reason why the scope must not be copied.
TDocumentDbfImportScope::TDocumentDbfImportScope(TKeyText keyText, TLineCount lineCount, TAfterImport afterImport,
                                                 bool openMicroSaldo)
    : savedMax_(exchange::DbfExchange().MaxLinesPerDocument),
      accept_(exchange::DbfImportAcceptHook,
              [this, keyText, lineCount](exchange::TDbfFile&, const uint8_t* record, exchange::TDbfFile*, int32_t,
                                         int32_t) {
                const int32_t n = lineCount(record);
                const int32_t max = exchange::DbfExchange().MaxLinesPerDocument;
                // Exactly 99 lines still pass. Beyond that the document is refused and logged
                // whatever the answer; a no also sets the failed status, while a yes skips just
                // this document.
                if (n <= max) return true;
                ++refused_;
                const std::string q = std::string("Záznam ["_kam) + keyText(record) + std::string("] obsahuje ["_kam) +
                                      std::to_string(n) + std::string("] řádků, maximum je ["_kam) +
                                      std::to_string(max) + "].~" + std::string("Pokračovat v importu?"_kam);
                WriteProgramLogLine(std::string("Import DBF: doklad ["_kam) + keyText(record) +
                                    std::string("] nebyl importován, má "_kam) + std::to_string(n) +
                                    std::string(" řádků"_kam));
                if (!QuestionHook(q)) exchange::DbfExchange().DbfExchangeStatus = exchange::kExchangeFailed;
                return false;
              }),
      after_(exchange::DbfAfterImportHook, exchange::DbfAfterImportHook.Get()) {
  exchange::DbfExchange().MaxLinesPerDocument = kDbfMaxDocumentLines;
  if (afterImport) exchange::DbfAfterImportHook.Set(std::move(afterImport));
  // A file already open is left to whoever opened it; the flag lets the destructor close only what
  // was opened here.
  if (openMicroSaldo && !ledger::IsMicroSaldoOpen()) {
    ledger::OpenMicroSaldoFile();
    openedMicroSaldo_ = true;
  }
}

bool TDocumentDbfImportScope::MicroSaldoKept() { return common::InsMSaldoHook(); }

// The hooks are put back after this body, when after_ and accept_ are destroyed in that order.
TDocumentDbfImportScope::~TDocumentDbfImportScope() {
  if (openedMicroSaldo_) ledger::CloseMicroSaldoFile();
  exchange::DbfExchange().MaxLinesPerDocument = savedMax_;
}

}  // namespace orb::invoices
