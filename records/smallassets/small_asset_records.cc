/*
 * Defines how small-asset cards and movement kinds are keyed, normalised and given display texts,
 * and how older card images become current ones. A version-0 card is rebuilt piece by piece as
 * version 1, then passes through the version-1 step like a stored card of that version, and is
 * normalised last. The conversion draws on two pieces of state that live for the whole run: a
 * context with callbacks, to be set beforehand, and the counter of internal numbers. For movement
 * kinds, the type decides the default access flags, which are addressed by their byte offset in
 * the record.
 */
#include "records/smallassets/small_asset_records.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "records/smallassets/text_fields.h"

namespace orb::smallassets {

namespace {

std::string SortName(const TSmallAssetCard& c) {
  const std::string_view name = c.DMNAZEV.view();
  return common::MakeSortKey(name.substr(0, std::min<size_t>(name.size(), 25)));
}

// Copies bytes instead of casting the pointer, since fields of a packed image may lie at odd
// addresses. There is no bounds check: offset plus the size of T must lie within the image.
template <class T>
T Take(const uint8_t* image, size_t offset) {
  T v;
  std::memcpy(&v, image + offset, sizeof v);
  return v;
}

// The period (PeriodNumber of "MM-RR") in which a date lies; 0 for no date.
int16_t PeriodOfDate(int32_t date) {
  if (date == common::kNoDate) return 0;
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return common::PeriodNumber(common::PeriodFromMonthYear(m, y));
}

}  // namespace

// ---- The card ------------------------------------------------------------------------

void BuildSmallAssetCardKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& c = *reinterpret_cast<const TSmallAssetCard*>(record);
  switch (keyNumber) {
    case 1: result = c.DMINVCIS.str(); return;
    case 2: result = SortName(c); return;
    case 3: result = c.DMSKLPOL.str(); return;
    // Keys 4 to 8 put a code before the name, so cards sharing a code are listed by name. The code
    // is not padded here, so the name starts at the same place in each key only if the card was
    // normalised: 2 + 25 = 27 for this one.
    case 4: result = c.DMUMISTEN1.str() + SortName(c); return;
    case 5: result = c.DMUMISTEN2.str() + SortName(c); return;
    case 6: result = c.DMUMISTEN3.str() + SortName(c); return;
    case 7: result = c.DMODPMISTO.str() + SortName(c); return;
    case 8: result = c.DMDRUH.str() + SortName(c); return;
    case 9: result = c.DMSTREDISK.str() + c.DMINVCIS.str(); return;
    case 10: result = recfile::LongKey(c.DMINTCIS); return;
    default: result.clear(); return;
  }
}

void DescribeSmallAssetCardKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {8, 1, 0, 0};
  keys[2] = {25, 1, 0, 0};
  keys[3] = {15, 1, 0, 0};
  keys[4] = {27, 1, 0, 0};
  keys[5] = {28, 1, 0, 0};
  keys[6] = {31, 1, 0, 0};
  keys[7] = {31, 1, 0, 0};
  keys[8] = {27, 1, 0, 0};
  keys[9] = {13, 1, 0, 0};
  keys[10] = {8, 0, 1, 0};
  keys[11] = {40, 1, 0, 0};
}

// The invoice and the last document's kind and number are not aligned here, and the total is not
// recalculated.
void NormaliseSmallAssetCard(TSmallAssetCard& c) {
  RightAlignOrZero(c.DMDRUH);
  RightAlignOrZero(c.DMINVCIS);
  RightAlignOrZero(c.DMUMISTEN1);
  RightAlignOrZero(c.DMUMISTEN2);
  RightAlignOrZero(c.DMUMISTEN3);
  RightAlignOrZero(c.DMODPMISTO);
  RightAlignOrZero(c.DMSTREDISK);
  std::string item = common::TrimText(c.DMSKLPOL.view());
  item.resize(15, '0');
  c.DMSKLPOL = item;
  PadTo(c.DMNAZEV);
}

// Has to be called again after quantity or unit price changes; 3 pieces at 19.5 give 58.5, with no
// rounding to a currency unit.
void ComputeSmallAssetCardTotal(TSmallAssetCard& c) { c.DMCELKCENA = double(c.DMMNOZSTVI) * double(c.DMJEDNCENA); }

TSmallAssetConversionContext& SmallAssetConversionContext() {
  static TSmallAssetConversionContext c;
  return c;
}

// Returned by reference, so a caller can set the starting number before a conversion.
int32_t& SmallAssetInternalNumberCounter() {
  static int32_t next = 1;
  return next;
}

bool ConvertSmallAssetCard(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (Take<uint32_t>(oldImage, 0) != 0) return false;
  TSmallAssetCard c{};
  const uint8_t version = oldImage[4];
  if (version == 0) {
    auto* t = reinterpret_cast<uint8_t*>(&c);
    std::memcpy(t, oldImage, 4);
    std::memcpy(t + 5, oldImage + 5, 132 - 5);        // texts, quantity and prices
    std::memcpy(t + 132, oldImage + 132, 2);          // the date of classification's word
    // Bytes 134 and 135 are passed over because the old date took two bytes where the new one
    // takes four. From 136 to 149 both layouts agree again.
    std::memcpy(t + 136, oldImage + 136, 150 - 136);  // cost centre and the two dates
    // The old 16-bit form of the date of classification becomes a day number.
    c.DMDZARAZEN = common::ShortDateToDayNumber(Take<uint16_t>(oldImage, 132));
    const TStr<129> note = Take<TStr<129>>(oldImage, 150);
    const TSmallAssetConversionContext& ctx = SmallAssetConversionContext();
    // The new layout has no place for the note, so it is lost unless handed over here. The
    // inventory number is aligned by hand because the card itself is normalised only at the end.
    if (ctx.notesInPeriod && ctx.keepNote != nullptr && !common::TrimText(note.view()).empty())
      ctx.keepNote(common::RightAlignNumberOrZero(c.DMINVCIS.view(), 8), note.view());
    // Fills 160 to 279, up to the byte before the station, which covers the invoice, the internal
    // number and the reserve.
    std::memset(t + 160, '0', 120);
    c.DMPOSLPOHY = "0";
    c.DMPOSLDOKL = "0";
    c.DMSTANICE = oldImage[280];
    // The count grows from two bytes to four, so each later field moves up by two: 283 to 285, 285
    // to 287, 287 to 289 and 291 to 293.
    c.DMPOCETDOK = Take<int16_t>(oldImage, 281);
    c.DMOBDOBIOD = Take<int16_t>(oldImage, 283);
    c.DMOBDOBIDO = Take<int16_t>(oldImage, 285);
    std::memcpy(c.Reserved289, oldImage + 287, 4);
    c.Disposed = oldImage[291];
    // A card with no quantity left and no real end period gets the period of its disposal date.
    // Without such a date PeriodOfDate gives 0, which the next statement turns into 19999, so the
    // card counts as held.
    if ((c.DMOBDOBIDO == 0 || c.DMOBDOBIDO == kSmallAssetHeldPeriod) && double(c.DMMNOZSTVI) == 0.0)
      c.DMOBDOBIDO = (ctx.periodOfDate != nullptr ? ctx.periodOfDate : PeriodOfDate)(c.DMDVYRAZEN);
    if (c.DMOBDOBIDO == 0) c.DMOBDOBIDO = kSmallAssetHeldPeriod;
    c.Version = 1;
  } else {
    std::memcpy(&c, oldImage, std::min<size_t>(length, sizeof c));
  }
  // A version-1 card (also one just brought from version 0, whose invoice
  // and internal number the fill with "0" left unusable) gets its invoice
  // and its internal number.
  if (c.Version == 1) {
    c.Version = kSmallAssetCardVersion;
    c.DMFAKTURA = "0";
    // The card takes the current value and the counter moves on, so a fresh run gives 1, then 2.
    // Raising the version with it means a converted card keeps its number when converted again.
    c.DMINTCIS = SmallAssetInternalNumberCounter()++;
  }
  NormaliseSmallAssetCard(c);
  std::memcpy(newImage, &c, sizeof c);
  length = kSmallAssetCardLength;
  return true;
}

std::string SmallAssetPostingAmountText(uint8_t value) {
  static constexpr std::string_view kTexts[] = {"Neúčtuje se"_kam, "Změna celkové ceny "_kam, "Celková cena"_kam};
  if (value > paTotal) return "???";
  std::string t(kTexts[value]);
  t.resize(50, ' ');
  return t;
}

// ---- Movement kinds --------------------------------------------------------------------

size_t KindAccessScreenOffset(int n) {
  // Screen order differs from record order: screen number 7 is offset 53 and number 9 is offset
  // 52. Each offset from 45 to 67 occurs once, and a number out of range yields 45, so the result
  // always suits KindFlag.
  static constexpr uint8_t kOffsets[kKindAccessFlagCount] = {45, 46, 47, 48, 49, 50, 51, 53, 54, 52, 62, 63,
                                                             64, 55, 60, 56, 57, 58, 59, 61, 65, 66, 67};
  return n >= 0 && n < kKindAccessFlagCount ? kOffsets[n] : kKindAccessOffset;
}

std::string SmallAssetMovementTypeText(uint8_t type) {
  static constexpr std::string_view kTexts[] = {"Příjem "_kam,          "Výdej  "_kam,          "Změna  "_kam,
                                                "Storno příjem   "_kam, "Storno výdej    "_kam, "Generovaný pohyb"_kam,
                                                "Změna jedn.ceny "_kam, "Převod "_kam};
  std::string t = type >= 1 && type <= 8 ? std::string(kTexts[type - 1]) : std::string();
  t.resize(30, ' ');
  return t;
}

void DefaultKindAccess(TSmallAssetMovementKind& k) {
  KindFlag(k, 45) = faReadOnly;
  KindFlag(k, 46) = faReadOnly;
  KindFlag(k, 47) = faFull;
  KindFlag(k, 48) = faReadOnly;
  KindFlag(k, 49) = faFull;
  KindFlag(k, 50) = faFull;
  // Sets 51 to 67 to v and then gives the listed offsets the opposite access. The list therefore
  // means open fields for a read-only base but locked ones for a full base: a receipt has
  // everything open except 67.
  auto all = [&k](uint8_t v, std::initializer_list<size_t> open) {
    for (size_t o = 51; o <= 67; ++o) KindFlag(k, o) = v;
    for (size_t o : open) KindFlag(k, o) = uint8_t(v == faFull ? faReadOnly : faFull);
  };
  switch (k.Type) {
    case smReceipt: all(faFull, {67}); break;
    case smIssue:
    case smTransfer: all(faReadOnly, {53, 62, 66, 67}); break;
    case smChange: all(faFull, {62, 63}); break;
    case smCancelledReceipt:
    case smCancelledIssue:
    case smGenerated: all(faReadOnly, {53}); break;
    case smUnitPriceChange: all(faReadOnly, {53, 63, 66}); break;
    default: break;
  }
  // These two hold for every type and must come after the switch, which overwrites the whole
  // range. For a type outside the switch, the other flags from 51 up keep their previous values.
  KindFlag(k, 61) = faFull;
  KindFlag(k, 64) = faReadOnly;
}

void NormaliseSmallAssetMovementKind(TSmallAssetMovementKind& k) {
  k.Code = common::RightAlignNumber(k.Code.view(), 2);
  k.PostAs = common::RightAlignNumber(k.PostAs.view(), 2);
  PadTo(k.Name);
}

void BuildSmallAssetMovementKindKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& k = *reinterpret_cast<const TSmallAssetMovementKind*>(record);
  if (keyNumber == 1) result = k.Code.str();
  else if (keyNumber == 2) result = common::MakeSortKey(k.Name.view());
  else result.clear();
}

void DescribeSmallAssetMovementKindKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {2, 0, 1, 0};
  // Here the key covers the full 35 characters of the padded name, not the first 25 as for cards.
  keys[2] = {35, 0, 1, 0};
}

}  // namespace orb::smallassets
