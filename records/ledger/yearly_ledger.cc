/*
 * Builds and opens the yearly ledger file so that each level has its own index: kKeys says which
 * dimension fields form the key of a level, and a record yields a key only for the level it
 * carries. Level must be set before NormalizeAnnualLedgerRecord, and that call must come before
 * any key is built, because the keys join fixed-width fields without separators.
 * OpenAnnualLedgerFile hands the key builder, key lengths and record conversion to the record
 * engine as callbacks. The slot functions change amounts only and leave the identifying fields
 * alone.
 */
#include "records/ledger/yearly_ledger.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

enum TPart : uint8_t { pStred, pVykon, pStroj, pZakaz, pPozem, pOj2, pPlant, pGroup };

struct TAnnualKey {
  uint8_t count;
  TPart parts[6];
  int8_t emptyWhen;  // the part whose blank or zero value leaves the key empty, -1 none
};
// Indexed by level, so row 0 is a placeholder; level 1 has no parts and is keyed by account alone.
// The order of parts is the sort order of the index: level 13 puts the plot before the
// performance.
constexpr TAnnualKey kKeys[kLedgerLevels + 1] = {
    {0, {}, -1},
    {0, {}, -1},
    {1, {pStred}, -1},
    {2, {pStred, pVykon}, -1},
    {1, {pVykon}, -1},
    {1, {pZakaz}, pZakaz},
    {1, {pStroj}, pStroj},
    {1, {pPozem}, pPozem},
    {2, {pStred, pStroj}, pStroj},
    {3, {pStred, pVykon, pStroj}, pStroj},
    {2, {pStred, pZakaz}, pZakaz},
    {3, {pStred, pVykon, pZakaz}, pZakaz},
    {2, {pStred, pPozem}, pPozem},
    {3, {pStred, pPozem, pVykon}, pPozem},
    {1, {pPlant}, pPlant},
    {1, {pOj2}, pOj2},
    {1, {pGroup}, pGroup},
    {6, {pStred, pVykon, pZakaz, pStroj, pPozem, pOj2}, -1},
};

// The last two parts are cut from the cost centre: "12345" gives plant "12" and group "3". The
// size test keeps substr from starting beyond the end of a shorter text.
std::string PartText(const TAnnualLedgerRecord& r, TPart p) {
  switch (p) {
    case pStred: return r.XZAVSTRED.str();
    case pVykon: return r.XVYKON.str();
    case pStroj: return r.XSTROJ.str();
    case pZakaz: return r.XZAKAZ.str();
    case pPozem: return r.XPOZEM.str();
    case pOj2: return r.XOJ2.str();
    case pPlant: return r.XZAVSTRED.str().substr(0, 2);
    case pGroup: return r.XZAVSTRED.size() > 2 ? r.XZAVSTRED.str().substr(2, 1) : std::string();
  }
  return {};
}

void AnnualKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = BuildAnnualLedgerKey(*reinterpret_cast<const TAnnualLedgerRecord*>(record), keyNumber);
}

void SetAnnualKeyLengths(recfile::TKeyDescriptors& keys) {
  for (int k = 1; k <= kLedgerLevels; ++k) {
    keys[size_t(k)].length = uint8_t(LedgerKeyLength(k));
    keys[size_t(k)].duplicates = 0;
    keys[size_t(k)].complete = 0;
  }
}

// Refuses images whose link word is a pointer. A shorter image is padded with zeros: 374 bytes
// would fill slots 0..12 and leave slot 13 zero. The length comes in as the old one and is
// replaced only after the copy has used it.
bool ConvertAnnualRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kAnnualLedgerRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kAnnualLedgerRecordLength));
  length = kAnnualLedgerRecordLength;
  return true;
}

template <size_t N>
void AlignPart(TStr<N>& part, bool carried) {
  // Blank, zero and dimensions outside the level all become the same aligned "0", so they give
  // equal key text.
  const std::string text = part.str();
  part = common::RightAlignNumber(!carried || common::IsBlankOrZero(text) ? std::string("0") : text, int(N));
}

}  // namespace

std::string BuildAnnualLedgerKey(const TAnnualLedgerRecord& r, int k) {
  if (k < 1 || k > kLedgerLevels || r.Level != k) return {};
  const TAnnualKey& d = kKeys[k];
  // At level 5 a blank or zero order ends here with an empty key; level 17 accepts zeros in all
  // six parts.
  if (d.emptyWhen >= 0 && common::IsBlankOrZero(PartText(r, TPart(d.emptyWhen)))) return {};
  std::string key;
  // Unaligned parts would collide: "1" with "23" and "12" with "3" both give "123".
  for (int i = 0; i < d.count; ++i) key += PartText(r, d.parts[i]);
  key += r.SuAu.view();
  key += recfile::ByteKey(uint8_t(k));
  return key;
}

void NormalizeAnnualLedgerRecord(TAnnualLedgerRecord& r) {
  const uint8_t set = LevelDimensionSet(r.Level);
  AlignPart(r.XZAVSTRED, (set & idZavStred) != 0);
  AlignPart(r.XVYKON, (set & idVykon) != 0);
  AlignPart(r.XSTROJ, (set & idStroj) != 0);
  AlignPart(r.XZAKAZ, (set & idZakaz) != 0);
  AlignPart(r.XPOZEM, (set & idPozem) != 0);
  AlignPart(r.XOJ2, (set & idOJ2) != 0);
}

// The amounts arrive by value, so AddAnnualSlots can compute them from the very slot being
// overwritten.
void FillAnnualSlot(TAnnualSlot& s, double md, double dal, double quantity, double pieces) {
  s.MD = md;
  s.DAL = dal;
  s.MNOZS = quantity;
  s.KUSY = pieces;
}

void ClearAnnualLedgerRecord(TAnnualLedgerRecord& r) { std::memset(static_cast<void*>(&r), 0, sizeof r); }

// Sums all 14 slots, the comparison slot included, without checking that both records share a key.
void AddAnnualSlots(TAnnualLedgerRecord& target, const TAnnualLedgerRecord& source) {
  for (int s = 0; s < kAnnualSlots; ++s) {
    TAnnualSlot& t = target.Slot[s];
    const TAnnualSlot& f = source.Slot[s];
    FillAnnualSlot(t, t.MD.ToDouble() + f.MD.ToDouble(), t.DAL.ToDouble() + f.DAL.ToDouble(),
                   t.MNOZS.ToDouble() + f.MNOZS.ToDouble(), t.KUSY.ToDouble() + f.KUSY.ToDouble());
  }
}

void CopyAnnualSlots(TAnnualLedgerRecord& target, const TAnnualLedgerRecord& source) {
  std::memcpy(static_cast<void*>(target.Slot), source.Slot, sizeof target.Slot);
}

bool OpenAnnualLedgerFile(recfile::PRecordFile& file, std::string_view path, std::string_view description) {
  recfile::InitRecordFile(file);
  file->Description = std::string(description);
  file->Name = std::string(path);
  file->CurrentKey = 1;
  file->IndexCount = kLedgerLevels;
  file->RecordLength = kAnnualLedgerRecordLength;
  file->KeyBuilder = AnnualKeyBuilder;
  file->DescribeKeys = SetAnnualKeyLengths;
  file->ConvertRecord = ConvertAnnualRecord;
  file->Temporary = 0;
  // An empty path fails before the engine is called. On failure the descriptor is disposed of
  // here, so the caller has nothing to close.
  const bool ok = !file->Name.empty() && recfile::OpenRecordFile(file);
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

void CloseAnnualLedgerFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

void EraseAnnualLedgerFile(std::string_view path) {
  // The index is deleted only once the data file is gone.
  if (platform::DeleteFile(std::string(path) + ".DAT") == platform::deNone)
    platform::DeleteFile(std::string(path) + ".IX");
}

}  // namespace orb::ledger
