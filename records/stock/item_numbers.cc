/*
 * Shapes stock item numbers and EAN-13 bar codes into the form the records store, and compares the
 * item length in the settings with the stock item file. The length is counted from the mask into
 * the shared installation record, where the normaliser reads it together with the fill settings.
 * The check at opening may rewrite that mask in memory, which changes how later numbers are
 * normalised.
 */
#include "records/stock/item_numbers.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

bool IsMaskPositionChar(char c) {
  switch (c) {
    case '!':
    case '#':
    case '9':
    case 'A':
    case 'L':
    case 'X':
    case 'a':
    case 'l': return true;
    default: return false;
  }
}

int MaskItemLength(std::string_view mask) { return int(std::count_if(mask.begin(), mask.end(), IsMaskPositionChar)); }

// Both fields are derived from the mask, so this has to run after each change of MaskaSklPol. The
// mask "999-9999" gives XLenSklPol 7 and LenMaskSklPol 8.
void ApplyStockItemNumberMask(shell::TInstallationRecord& r) {
  r.XLenSklPol = uint8_t(MaskItemLength(r.MaskaSklPol.view()));
  r.LenMaskSklPol = uint8_t(r.MaskaSklPol.size());
}

void ApplyStockItemNumberMask() { ApplyStockItemNumberMask(shell::InstallationRecord()); }

namespace {

// An empty mask counts 0 positions, so numbers are then stored 15 long, while the field itself
// stays 0.
int ItemLength(const shell::TInstallationRecord& r) {
  return r.XLenSklPol >= kMinItemLength && r.XLenSklPol <= kMaxItemLength ? r.XLenSklPol : kMaxItemLength;
}

}  // namespace

int StockItemNumberLength() { return ItemLength(shell::InstallationRecord()); }

std::string NormalizeStockItemNumber(std::string_view text, const shell::TInstallationRecord& r) {
  const size_t length = size_t(ItemLength(r));
  // A record the loader has not given its defaults yet (no fill character)
  // completes nothing: the number is only trimmed and cut.
  if (r.StockItemFillChar == 0) {
    std::string t = common::TrimText(text);
    if (t.size() > length) t.resize(length);
    return t;
  }
  const char fill = r.StockItemFillChar == ' ' ? ' ' : '0';
  const bool right = r.DoplnitZPrava != 0;
  // The cut comes before any trimming, so leading blanks use up positions. With length 6 and fill
  // "0", "12 4" completed on the right becomes "120400".
  std::string t(text.substr(0, std::min(text.size(), length)));
  if (common::TrimText(t).empty()) {
    const std::string rest(length - 1, fill);
    return right ? "0" + rest : rest + "0";
  }
  if (right) {
    if (fill == '0') std::replace(t.begin(), t.end(), ' ', '0');
    t.resize(length, fill);
    return t;
  }
  return fill == ' ' ? common::RightAlignNumber(t, int(length)) : common::ZeroPadNumber(t, int(length));
}

std::string NormalizeStockItemNumber(std::string_view text) {
  return NormalizeStockItemNumber(text, shell::InstallationRecord());
}

void CheckStockItemNumberLength(recfile::TRecordFile* file) {
  if (file == nullptr || recfile::UsedRecordCount(file) <= 0) return;
  TStockItem first{};
  if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&first), 1)) return;
  if (first.Link[0] | first.Link[1] | first.Link[2] | first.Link[3]) return;  // not a live record
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  const int stored = first.SKLPOL.len;
  if (stored == ins.XLenSklPol) return;
  MessageGlobals.MessageBoxHeightStep = 2;
  const std::string sentence = std::string("~Délka skladové položky v souboru je ["_kam) + '\x01' +
                               std::to_string(stored) + '\x01' + std::string("], v nastavení je ["_kam) + '\x01' +
                               std::to_string(int(ins.XLenSklPol)) + '\x01' + "]. ~~";
  if (shell::StartOptions().StockNameLengthChangeable) {
    ReportHook(BoxedLineHook("Změna délky skladové položky"_kam) + sentence +
               std::string("Proveďte rekonstrukci všech souborů, které obsahují skladovou položku !"_kam));
    return;
  }
  WarningHook(BoxedLineHook("Chybná délka skladové položky"_kam) + sentence +
              std::string("Byla provedena úprava délky položky v"_kam) + '\xFE' +
              std::string("nastavení provozu zásob"_kam) + '\xFE' + "!");
  // A stored length of 8 makes the mask eight "9", from which the next call derives XLenSklPol 8,
  // so both lengths agree again.
  ins.MaskaSklPol = std::string(size_t(std::clamp(stored, 0, 20)), '9');
  ApplyStockItemNumberMask(ins);
}

int InStoreBarcodeClass(std::string_view code) {
  if (code.size() < 2 || code[0] != '2') return 0;
  switch (code[1]) {
    case '0':
    case '2':
    case '3': return 4;
    case '1':
    case '4':
    case '7': return 1;
    case '5':
    case '6': return 2;
    case '8':
    case '9': return 3;
    default: return 0;
  }
}

char Ean13CheckDigit(std::string_view digits) {
  int total = 0;
  for (size_t i = 0; i < digits.size() && i < 12; ++i) {
    const int d = digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0;
    total += (i % 2 == 0) ? d : 3 * d;
  }
  // For "123456789012" the weighted total is 26 + 3 * 22 = 92, which gives "8". The outer
  // remainder turns the 10 of a total ending in 0 into "0".
  return char('0' + (10 - total % 10) % 10);
}

// A 13-digit code loses its own check digit in the cut and gets a computed one. The zeroing must
// precede that computation: "211234512345" is class 1 and becomes "211234000000", then
// "2112340000003".
std::string NormalizeEan13(std::string_view code) {
  std::string t = common::TrimText(code.substr(0, std::min<size_t>(code.size(), 12)));
  t.resize(12, '0');
  const int c = InStoreBarcodeClass(t);
  if (c >= 1 && c <= 3) t.replace(6, 6, "000000");
  return t + Ean13CheckDigit(t);
}

// Needs the code as read, because NormalizeEan13 zeroes these digits. "211234001250" carries
// "01250" and gives 125; the same digits in class 3 give 1.25.
double InStoreBarcodeQuantity(std::string_view code) {
  const int c = InStoreBarcodeClass(code);
  if (c < 1 || c > 3 || code.size() < 12) return 0;
  const double n = common::TextToReal(code.substr(7, 5));
  return c == 1 ? n / 10 : c == 3 ? n / 1000 : n;
}

}  // namespace orb::stock
