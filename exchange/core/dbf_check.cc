/*
 * Decides whether an opened DBF can be imported and words the first fault found. DbfFileFault
 * first holds the file's fields against the layout, then walks the records and puts each number or
 * date field through the text predicates, stopping at the first value that fails. The predicates
 * look only at the text and sizes passed in, while the walk moves the file's record position.
 */
#include "exchange/core/dbf_check.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"

namespace orb::exchange {
namespace {

std::string FieldShape(const TDbfField& f) {
  std::string s(1, f.Type());
  if (f.Type() == 'N') s += "(" + std::to_string(f.Length()) + "," + std::to_string(f.Decimals()) + ")";
  return s;
}

// The text of a value for the fault: its bytes without the blanks around
// them, a byte outside printable ASCII as "?".
std::string Shown(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  std::string out(text.substr(a, b - a));
  for (char& c : out)
    if (uint8_t(c) < 32 || uint8_t(c) > 126) c = '?';
  return out;
}

}  // namespace

bool IsDbfNumberText(std::string_view text, uint8_t decimals) {
  size_t p = 0, n = text.size();
  while (p < n && text[p] == ' ') ++p;
  while (n > p && text[n - 1] == ' ') --n;
  // An empty text ends here too, since both trims leave p equal to n.
  if (p == n) return true;  // blank: no value
  if (text[p] == '-') ++p;
  size_t whole = 0, fraction = 0;
  while (p < n && text[p] >= '0' && text[p] <= '9') ++p, ++whole;
  if (p < n && text[p] == '.') {
    ++p;
    while (p < n && text[p] >= '0' && text[p] <= '9') ++p, ++fraction;
    // Digits are counted as written, so "1.230" fails with 2 decimals, while "5." passes even with
    // 0.
    if (fraction > decimals) return false;
  }
  // Leftover characters such as the second half of "1 2" fail, and so do a lone "-" or ".".
  return p == n && whole + fraction > 0;
}

bool DbfNumberFits(std::string_view text, uint8_t width, uint8_t decimals) {
  size_t p = 0, n = text.size();
  while (p < n && text[p] == ' ') ++p;
  bool negative = false;
  if (p < n && text[p] == '-') negative = true, ++p;
  while (p < n && text[p] == '0') ++p;
  int whole = 0;
  while (p < n && text[p] >= '0' && text[p] <= '9') ++p, ++whole;
  // N(8,2) leaves 8 - 2 - 1 = 5 places: "-1234.50" needs 4 digits and a sign and fits, "-12345.00"
  // needs 6 and does not.
  const int room = decimals == 0 ? int(width) : int(width) - int(decimals) - 1;
  return whole + (negative ? 1 : 0) <= std::max(room, 0);
}

bool IsDbfDateText(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos || text == "00000000") return true;
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  auto number = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // "20240229" passes because 2024 is leap (28 + 1), "19000229" fails because 1900 divides by 100
  // but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string DbfFileFault(TDbfFile& dbf, const TDbfLayoutProc& layout, bool values) {
  // Each number field of the file with the room its value has (the
  // layout's field of that name, else its own), and each date field.
  struct TChecked {
    const TDbfField* field;
    uint8_t width, decimals;
  };
  std::vector<TChecked> checked;
  std::vector<TDbfField> expected;
  if (layout) {
    TDbfFile shape("");
    layout(shape);
    // Kept outside the block because shape ends with it, and want points into this list later.
    expected = shape.Fields();
  }
  for (const TDbfField& f : dbf.Fields()) {
    const std::string name = f.Name();
    const TDbfField* want = nullptr;
    for (const TDbfField& e : expected)
      if (e.Name() == name) {
        want = &e;
        break;
      }
    // A differing width is no fault here; the values are measured against the layout's width
    // below.
    if (want != nullptr && (want->Type() != f.Type() || (f.Type() == 'N' && want->Decimals() != f.Decimals())))
      return std::string("pole "_kam) + name + ": " + FieldShape(f) + std::string(" místo "_kam) + FieldShape(*want);
    // The entry points at the file's own field, so the field list must stay unchanged until the
    // records are read.
    if (values && (f.Type() == 'N' || f.Type() == 'D'))
      checked.push_back({&f, want ? want->Length() : f.Length(), want ? want->Decimals() : f.Decimals()});
  }
  std::string fault;
  if (!checked.empty()) {
    dbf.DbfSeek(0);
    for (uint32_t record = 1; fault.empty() && !dbf.DbfAtEnd(); ++record) {
      dbf.DbfReadNext();
      if (dbf.DbfTakeError() != 0) break;  // the import reports the read error itself
      for (const TChecked& c : checked) {
        const std::string_view text = dbf.DbfFieldBytes(c.field);
        if (c.field->Type() == 'D'
                ? IsDbfDateText(text)
                : IsDbfNumberText(text, c.field->Decimals()) && DbfNumberFits(text, c.width, c.decimals))
          continue;
        fault = std::string("záznam "_kam) + std::to_string(record) + ", pole " + c.field->Name() + " [" + Shown(text) +
                "]";
        break;
      }
    }
  }
  // Also reached after a bad value or a read error, so the caller starts from the first record
  // either way.
  dbf.DbfSeek(0);
  return fault;
}

}  // namespace orb::exchange
