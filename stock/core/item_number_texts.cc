/*
 * Turns stored stock-item numbers into shown text and sizes the column headers, names and range
 * bounds around them. The installation record supplies the mask, its length and the side on which
 * short numbers are padded, so numbers and headers follow the same settings. Nothing is cached
 * from these settings: a changed mask or width takes effect at the next call.
 */
#include "stock/core/item_number_texts.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "stock/core/stock_settings.h"

namespace orb::stock {

namespace {

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
std::string Padded(std::string_view s, size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.resize(width, ' ');
  return r;
}
// The text is cut before the blanks are counted, so width - r.size() cannot drop below zero and
// wrap around.
std::string LeftPadded(std::string_view s, size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.insert(0, width - r.size(), ' ');
  return r;
}
// The entry screens' merge option of an item number into its mask.
constexpr uint16_t kItemNumberMergeOptions = 0x0268;

}  // namespace

bool& StockModuleInUse() {
  static bool inUse = false;
  return inUse;
}

int StockItemMaskLength() { return Ins().LenMaskSklPol; }

// The cut to 20 is made twice: on the number before merging, and on the result, which the mask's
// separators may have lengthened.
std::string StockItemNumberText(std::string_view number) {
  return common::TextPictureFormatHook(Ins().MaskaSklPol.view(), number.substr(0, std::min<size_t>(number.size(), 20)),
                                       kItemNumberMergeOptions)
      .substr(0, 20);
}

std::string StockItemNumberMaskedText(std::string_view number) {
  std::string t = StockItemNumberText(number);
  if (StockItemMaskLength() < 7 && t.size() < 7) t = Ins().DoplnitZPrava ? Padded(t, 7) : LeftPadded(t, 7);
  return t;
}

std::string StockItemNumberHeader() {
  // The clamp keeps a negative length from turning into a huge size_t, and 21 is the full length
  // of the padded header text.
  const size_t width = size_t(std::clamp(StockItemMaskLength(), 0, 21));
  const std::string header = std::string("SK.POLOŽKA           "_kam).substr(0, width);
  if (Ins().DoplnitZPrava) return header;
  return LeftPadded(common::TrimText(header), width);
}

std::string StockItemHeader() {
  return Padded(std::string("POLOŽKA"_kam), size_t(std::clamp(StockItemMaskLength(), 7, 20)));
}

std::string StockItemNameCut(std::string_view name, int width) {
  std::string_view t = name.substr(0, std::min<size_t>(name.size(), 35));
  return std::string(t.substr(0, std::min(t.size(), size_t(std::max(width, 0)))));
}

std::string StockItemNameHeader(int width) {
  if (width <= 0) return {};
  if (width <= 5) return std::string("NÁZEV"_kam).substr(0, size_t(width));
  if (width <= 24) return std::string("NÁZEV "_kam) + std::string(size_t(width - 6), ' ');
  return std::string("NÁZEV POLOŽKY                       "_kam).substr(0, size_t(std::min(width, 36)));
}

// A stored 12 gives 12, a stored 50 gives 35 and a stored 0 gives 35.
int StockItemNameWidth() {
  const int w = StockSettingsOf(Ins()).ItemNameWidth;
  return w < 10 ? 35 : std::min(w, 35);
}

std::string StockItemNoteHeader() { return Padded(std::string("POZNÁMKA"_kam), size_t(StockItemNameWidth())); }

void ClearItemText(std::string& text) { text.clear(); }

// Byte 254 stands above the letter codes in a byte-wise comparison, so the result works as an
// upper bound for letter positions.
std::string HighestStockItemNumber() {
  if (!StockModuleInUse()) return std::string(15, '9');
  std::string r;
  for (char c : Ins().MaskaSklPol.view()) {
    if (!IsMaskPositionChar(c)) continue;  // a literal of the mask
    r += c == '9' || c == '#' ? '9' : '\xFE';
  }
  return r;
}

std::string ZeroStockItemNumber() { return NormalizeStockItemNumber("0"); }

char KeyPrefixChar(uint8_t flag) { return flag != 0 ? ' ' : '!'; }

// JEDNCENA 100 with ODBYTOVAPR 20 and KCPRIRAZKY 5 gives 100 x 1.2 + 5 = 125; the fixed amount is
// added after the percentage.
void ComputeMarkedUpSalePrice(TStockItem& item) {
  double price = double(item.JEDNCENA) * (1 + double(item.ODBYTOVAPR) / 100) + double(item.KCPRIRAZKY);
  common::RoundToHundredths(price);
  item.UPRJEDCENA = price;
}

// PlaceWord is read as a signed offset upwards from the default top. With 25 screen rows, bottom
// is 23 and top may be 5 to 21: default 8 with offset 2 opens at row 6, while offset 4 would give
// row 4, so the default is used and the offset is cleared.
void PickWindowRows(recfile::TRecordFile* table, int screenRows, int defaultTop, int& top, int& bottom) {
  bottom = screenRows - 2;
  const int t = defaultTop - int16_t(table->PlaceWord);
  if (t < 5 || t > bottom - 2) {
    top = defaultTop;
    table->PlaceWord = 0;
  } else {
    top = t;
  }
}

}  // namespace orb::stock
