/*
 * Builds the index keys of movement documents and posting rules, brings their codes to fixed-width
 * form and upgrades stored documents to the current 350-byte layout. The builders join field texts
 * as they stand, so keys sort consistently only when the normaliser has run on the record first.
 * The conversion climbs version by version inside a local record: it moves old fields, normalises
 * the codes, then asks the two callbacks of the shared context for card numbers and a name. Those
 * callbacks have to be set before older documents are converted; while unset, the card numbers
 * become 0 and the old name stays empty.
 */
#include "records/smallassets/small_asset_movements.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "records/smallassets/text_fields.h"

namespace orb::smallassets {

namespace {

// Trimming comes first so that no blank is left between the text and the fill: "A12  " in a field
// of 15 becomes "A12" followed by twelve zeros.
template <size_t N>
void FillStockItem(TStr<N>& field) {
  std::string item = common::TrimText(field.view());
  item.resize(N, '0');
  field = item;
}

// An inventory number as the keys begin: 8 characters.
std::string Inventory(const TSmallAssetMovement& m) {
  // The padding keeps the binary numbers that follow in keys 4 and 6 at a fixed position even when
  // the stored text is shorter.
  std::string t = m.DMINVCIS.str();
  t.resize(8, ' ');
  return t;
}

}  // namespace

void BuildSmallAssetMovementKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& m = *reinterpret_cast<const TSmallAssetMovement*>(record);
  switch (keyNumber) {
    case 1: result = m.PODOKLAD.str(); return;
    case 2: result = common::PeriodCodeText(m.POOBDOBI.view()) + m.PODOKLAD.str(); return;
    case 3: result = m.PODDRPO.str() + m.PODOKLAD.str(); return;
    case 4: result = Inventory(m) + recfile::LongKey(m.TargetCard) + recfile::LongKey(m.DMPORADIAK); return;
    case 5: {
      const std::string_view name = m.DMNAZEV.view();
      result = common::MakeSortKey(name.substr(0, std::min<size_t>(name.size(), 25))) + recfile::LongKey(m.DMPORADIAK);
      return;
    }
    case 6: result = Inventory(m) + recfile::LongKey(m.DMPORADIAK); return;
    default: result.clear(); return;
  }
}

// The first number is the key's length and has to agree with what the builder joins: key 4 is 8 +
// 4 + 4 = 16, key 5 is 25 + 4 = 29.
void DescribeSmallAssetMovementKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {6, 0, 1, 0};
  keys[2] = {8, 0, 1, 0};
  keys[3] = {8, 0, 1, 0};
  keys[4] = {16, 1, 0, 0};
  keys[5] = {29, 1, 0, 0};
  keys[6] = {12, 1, 0, 0};
  keys[7] = {20, 1, 0, 0};
}

// Touches the new-state fields only; the old-state codes such as DMSDRUH and DMSINVCIS stay as
// they were stored.
void NormaliseSmallAssetMovement(TSmallAssetMovement& m) {
  RightAlignOrZero(m.PODDRPO);
  RightAlignOrZero(m.PODOKLAD);
  RightAlignOrZero(m.POFAKTURA);
  RightAlignOrZero(m.DMDRUH);
  RightAlignOrZero(m.DMINVCIS);
  RightAlignOrZero(m.DMUMISTEN1);
  RightAlignOrZero(m.DMUMISTEN2);
  RightAlignOrZero(m.DMUMISTEN3);
  RightAlignOrZero(m.DMSTREDISK);
  RightAlignOrZero(m.DMODPOSOBA);
  FillStockItem(m.DMSKLPOL);
  PadTo(m.DMNAZEV);
}

// Padding counts in these comparisons, " 5" and "5" being different kinds, so both records must
// have gone through their normalisers. Quantity and prices take no part.
bool MovementMatchesCard(const TSmallAssetCard& c, const TSmallAssetMovement& m) {
  return c.DMDRUH.view() == m.DMDRUH.view() && c.DMINVCIS.view() == m.DMINVCIS.view() &&
         c.DMSKLPOL.view() == m.DMSKLPOL.view() && c.DMNAZEV.view() == m.DMNAZEV.view() &&
         c.DMUMISTEN1.view() == m.DMUMISTEN1.view() && c.DMUMISTEN2.view() == m.DMUMISTEN2.view() &&
         c.DMUMISTEN3.view() == m.DMUMISTEN3.view() && c.DMODPMISTO.view() == m.DMODPOSOBA.view() &&
         c.DMSTREDISK.view() == m.DMSTREDISK.view();
}

TSmallAssetMovementConversionContext& SmallAssetMovementConversionContext() {
  static TSmallAssetMovementConversionContext c;
  return c;
}

// On entry length is the size of the old image; on success it is 350, so newImage needs room for
// that much whatever the old size was. A refused slot leaves both untouched.
bool ConvertSmallAssetMovement(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  uint32_t link = 0;
  std::memcpy(&link, oldImage, 4);
  uint8_t version = oldImage[4];
  if (link != 0) return false;
  const size_t have = std::min<size_t>(length, sizeof(TSmallAssetMovement));
  if (version > kSmallAssetMovementVersion) {
    // Not a layout of this system: kept as it is rather than dropped.
    std::memcpy(newImage, oldImage, have);
    length = kSmallAssetMovementLength;
    return true;
  }
  // Starts zeroed, so fields beyond the end of a shorter old image read as zero.
  TSmallAssetMovement m{};
  auto* image = reinterpret_cast<uint8_t*>(&m);
  if (version <= 1) {
    constexpr size_t kInvoice = offsetof(TSmallAssetMovement, POFAKTURA);
    constexpr size_t kShift = 4;  // the invoice's widening
    std::memcpy(image, oldImage, std::min(have, kInvoice));
    TStr<6> invoice;
    if (have >= kInvoice + sizeof invoice) std::memcpy(&invoice, oldImage + kInvoice, sizeof invoice);
    const size_t from = kInvoice + sizeof invoice, to = std::min<size_t>(have, kSmallAssetMovementLength2 - kShift);
    // With a 291-byte image, bytes 36 to 288 land at 40 to 292: the type goes from 36 to 40 and
    // the station from 283 to 287. The limit of 289 leaves out the two unused bytes at the end.
    if (to > from) std::memcpy(image + from + kShift, oldImage + from, to - from);
    if (version == 0) {
      m.DMSMNOZSTV = 0.0;
      m.DMSJEDNCEN = 0.0;
      m.DMSCELKCEN = 0.0;
    }
    m.POFAKTURA = "    " + invoice.str();
    if (m.POTYPPOHYB == 0) m.POTYPPOHYB = 1;
    // Period "03-24" gives "01-03-24", read as 1 March.
    if (m.PODATUMPO == 0) m.PODATUMPO = common::TextToDate("dd-mm-rr", "01-" + m.POOBDOBI.str());
    if (common::TrimText(m.DMSTREDISK.view()).empty()) m.DMSTREDISK = "0";
    if (common::TrimText(m.DMSSKLPOL.view()).empty()) m.DMSSKLPOL = m.DMSKLPOL;
    // Lets the record run on through the version-2 step below, which in turn hands it to the step
    // for versions 3 and 4.
    version = 2;
  } else {
    std::memcpy(image, oldImage, have);
  }
  // The cards are looked for by the codes in their normal form.
  NormaliseSmallAssetMovement(m);
  const TSmallAssetMovementConversionContext& ctx = SmallAssetMovementConversionContext();
  std::string name;
  if (version == 2) {
    std::memset(image + kSmallAssetMovementLength2, 0, sizeof m - kSmallAssetMovementLength2);
    // The card numbers are found, never read from the unused bytes.
    m.TargetCard = 0;
    m.SourceCard = 0;
    m.TargetCard = ctx.targetCard ? ctx.targetCard(m, name) : 0;
    m.SourceCard = ctx.sourceCard ? ctx.sourceCard(m) : 0;
    version = 4;
  }
  if (version == 3 || version == 4) {
    std::memset(image + kSmallAssetMovementLength4, 0, sizeof m - kSmallAssetMovementLength4);
    // The lookup is repeated because records of versions 3 and 4 enter here without the earlier
    // one. The name is taken only when a card was found; otherwise the zeroed field stays empty.
    name.clear();
    if (ctx.targetCard != nullptr && ctx.targetCard(m, name) != 0) m.OldName = name;
  }
  m.Version = kSmallAssetMovementVersion;
  std::memcpy(newImage, &m, sizeof m);
  length = kSmallAssetMovementLength;
  return true;
}

// ---- Posting rules ---------------------------------------------------------------------------

void BuildSmallAssetPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TSmallAssetPostingRule*>(record);
  auto two = [](const TStr<2>& t) {
    std::string s = t.str();
    s.resize(2, ' ');
    return s;
  };
  switch (keyNumber) {
    case 1: result = two(r.DP) + two(r.KindFrom) + two(r.KindTo) + recfile::ByteKey(r.Order); return;
    case 2: result = two(r.DP) + recfile::ByteKey(r.Order); return;
    default: result.clear(); return;
  }
}

void DescribeSmallAssetPostingRuleKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {7, 0, 1, 0};
  keys[2] = {3, 1, 0, 0};
}

// Right alignment makes the text keys sort by number: " 5" comes before "10", while "5 " would
// come after it.
void NormaliseSmallAssetPostingRule(TSmallAssetPostingRule& r) {
  r.DP = common::RightAlignNumber(r.DP.view(), 2);
  r.KindFrom = common::RightAlignNumber(r.KindFrom.view(), 2);
  r.KindTo = common::RightAlignNumber(r.KindTo.view(), 2);
  PadTo(r.AccountMD);
  PadTo(r.AccountDAL);
}

}  // namespace orb::smallassets
