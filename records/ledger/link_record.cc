/*
 * Gives the text fields of a linking record access by number and puts the record into its default
 * state. The field table drives the numbered getters and the setter, while the number writer works
 * on a bare field pointer and width. The linking files' shared state lives in one function-local
 * object, made on first use, which the month type accessors read and write.
 */
#include "records/ledger/link_record.h"

#include <algorithm>
#include <cstring>

#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

// Entry 0 is a filler so that the field number is the index. Positions count from 1, hence the
// base of 35: field 1 lies at 35 + 1 = 36 (SUAU_R), field 15 at 35 + 77 = 112 (TEXT).
constexpr TLinkField kFields[kLinkFieldCount + 1] = {
    {0, 0},  {1, 6},  {7, 6},  {13, 3}, {16, 6},  {22, 6},  {28, 4},   {32, 4},   {36, 4},  {40, 5},
    {45, 5}, {50, 6}, {56, 5}, {61, 1}, {62, 15}, {77, 50}, {127, 10}, {137, 10}, {147, 1}, {148, 1}};

constexpr size_t kFieldBase = 35;

char* FieldAt(TLinkRecord& r, int n) { return reinterpret_cast<char*>(&r) + kFieldBase + kFields[n].Position; }
const char* FieldAt(const TLinkRecord& r, int n) {
  return reinterpret_cast<const char*>(&r) + kFieldBase + kFields[n].Position;
}

}  // namespace

TLinkField LinkField(int n) { return n >= 1 && n <= kLinkFieldCount ? kFields[n] : TLinkField{0, 0}; }

TLinkFilesState& LinkFiles() {
  static TLinkFilesState s;
  return s;
}

void ResetLinkFiles() { LinkFiles() = TLinkFilesState{}; }
uint8_t CurrentMonthType() { return LinkFiles().MonthType; }
void SetCurrentMonthType(uint8_t monthType) { LinkFiles().MonthType = monthType; }

std::string GetLinkRecordField(const TLinkRecord& r, int n) { return std::string(LinkRecordFieldView(r, n)); }

std::string_view LinkRecordFieldView(const TLinkRecord& r, int n) {
  if (n < 1 || n > kLinkFieldCount) return {};
  return std::string_view(FieldAt(r, n), kFields[n].Width);
}

// A number outside 1..19 leaves the record untouched. The field is blanked before the copy, so the
// text must not be a view of that same field.
void SetLinkRecordField(TLinkRecord& r, int n, std::string_view text) {
  if (n < 1 || n > kLinkFieldCount) return;
  char* f = FieldAt(r, n);
  const size_t w = kFields[n].Width;
  std::memset(f, ' ', w);
  std::memcpy(f, text.data(), std::min(w, text.size()));
}

// The text is laid in from the left, cut to the width, and realigned in place only when needed:
// "12 " in width 6 becomes "12    ", then "    12".
void PutLinkNumberText(char* f, size_t width, std::string_view text) {
  // Blanks alone (or nothing) give the zero text.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) {
    std::memset(f, ' ', width - 1);
    f[width - 1] = '0';
    return;
  }
  std::memset(f, ' ', width);
  std::memcpy(f, text.data(), std::min(width, text.size()));
  const std::string_view put(f, width);
  if (!common::IsRightAlignedNumberOrZero(put)) common::RightAlignNumberOrZeroInto(f, put, int(width));
}

void SetLinkRecordDefaults(TLinkRecord& r) {
  PutLinkText(r.SUAU_R, "000000");
  PutLinkText(r.SUAU_S, "000000");
  PutLinkText(r.TYP, "???");
  PutLinkText(r.DOKLAD, "     0");
  PutLinkText(r.InvoiceShort, "     0");
  PutLinkText(r.ZAKAZKA, "   0");
  PutLinkText(r.STROJ, "   0");
  PutLinkText(r.VYKON, "   0");
  PutLinkText(r.POZEMEK, "    0");
  PutLinkText(r.STREDISKO, "    0");
  PutLinkText(r.OJ2, "     0");
  PutLinkText(r.SKLAD, "    0");
  r.POHYB = 0;
  // All fifteen characters are zeros here, unlike the number fields, which hold one zero behind
  // blanks.
  std::memset(r.TECHNOL, '0', sizeof r.TECHNOL);
  PutLinkText(r.TEXT, "");
  PutLinkText(r.VARSYMBOL, "         0");
  PutLinkText(r.FAKTURA, "         0");
  r.QualityClass = 0;
  r.SalesChannel = 0;
  r.ICO = "00000000";
}

void ClearLinkRecord(TLinkRecord& r) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  SetLinkRecordDefaults(r);
}

std::string GetLinkRecordSourceCode(const TLinkRecord& r) {
  // Two positions always: the code is a fixed-width part of sort keys and
  // of the exported column, so a kind above 99 keeps its first two digits.
  std::string s = std::to_string(unsigned(r.POHYB));
  if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
  return s.substr(0, 2);
}

}  // namespace orb::ledger
