/*
 * Builds the keys of the mikrosaldo entries, holds the one shared file slot and writes single
 * changes to it. A change usually runs through three steps: the action is resolved from the old
 * and new state, the stored entry is found by key 3, and the write then uses the record number
 * found. The lookup and the write take the file from the shared slot, so it must be open by then.
 * Engine errors are cleared here, and callers learn the outcome from return values or the last
 * action.
 */
#include "records/ledger/micro_saldo.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/periods.h"

namespace orb::ledger {

namespace {

// Takes all N characters whatever the length byte says, so that each key part keeps its fixed
// width and the parts behind it stay in place.
template <size_t N>
std::string_view Full(const TStr<N>& field) {
  return {field.s, N};
}

}  // namespace

std::string MicroSaldoKindName(int32_t kind) {
  switch (kind) {
    case mskSaldo: return std::string("Saldokonto");
    case mskNote: return std::string("Poznámka"_kam);
    case mskReminder: return std::string("Upomínka"_kam);
    case mskPenalty: return std::string("Penalizace");
    default: return {};
  }
}

void ClearMicroSaldoRecord(TMicroSaldoRecord& r) { std::memset(MicroSaldoBytes(r), 0, sizeof r); }

std::string MicroSaldoKey(const TMicroSaldoRecord& r, int keyNumber) {
  std::string k;
  const std::string date = recfile::LongKey(r.DATUM.Get());
  switch (keyNumber) {
    case 1:
      k.append(Full(r.FAKTURA)).append(Full(r.SuAu)).append(date);
      k += r.TYP;
      k.append(Full(r.DOKLAD));
      break;
    case 2:
      k.append(Full(r.ICO)).append(Full(r.SuAu)).append(Full(r.FAKTURA)).append(date).append(Full(r.DOKLAD));
      break;
    case 3:
      k += r.TYP;
      k.append(recfile::WordKey(uint16_t(r.ZDROJ.Get()))).append(Full(r.KLIC));
      k.append(recfile::LongKey(r.RADEK.Get())).append(common::PeriodCodeText(Full(r.OBDOBI))).append(Full(r.DOKLAD));
      break;
    case 4: k.append(Full(r.DOKLAD)).append(Full(r.FAKTURA)); break;
    // Only entries of type "R" get this key. The empty result for others goes with the complete
    // flag of 0 that DescribeMicroSaldoKeys sets for key 5.
    case 5:
      if (r.TYP == 'R') k.append(common::PeriodCodeText(Full(r.OBDOBI))).append(Full(r.FAKTURA)).append(Full(r.SuAu));
      break;
    default: break;
  }
  return k;
}

void BuildMicroSaldoKey(std::string& result, const uint8_t* record, int keyNumber) {
  result = MicroSaldoKey(AsMicroSaldoRecord(record), keyNumber);
}

void DescribeMicroSaldoKeys(recfile::TKeyDescriptors& keys) {
  // The lengths must equal what MicroSaldoKey builds. Key 1 is 10 + 6 + 4 + 1 + 6 = 27: invoice,
  // account, date, type, document. Index 0 is unused.
  constexpr uint8_t lengths[kMicroSaldoKeyCount + 1] = {0, 27, 34, 25, 16, 18};
  for (int i = 1; i <= kMicroSaldoKeyCount; ++i) {
    keys[size_t(i)].length = lengths[i];
    keys[size_t(i)].duplicates = 1;
    keys[size_t(i)].complete = i == 5 ? 0 : 1;
  }
}

// ---- The file ----

TMicroSaldoState& MicroSaldo() {
  static TMicroSaldoState s;
  return s;
}

void ResetMicroSaldoState() {
  TMicroSaldoState& s = MicroSaldo();
  s.File = nullptr;
  s.Record.reset();
  s.Old.reset();
}

void CloseMicroSaldoFile() {
  TMicroSaldoState& s = MicroSaldo();
  if (s.File == nullptr) return;
  s.Record.reset();
  s.Old.reset();
  recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.File = nullptr;
}

bool IsMicroSaldoOpen() { return MicroSaldo().File != nullptr; }

int32_t MicroSaldoRecordCount() {
  // A negative count from the engine is reported as 0.
  return IsMicroSaldoOpen() ? std::max<int32_t>(recfile::UsedRecordCount(MicroSaldo().File), 0) : 0;
}

// ---- Writing one entry ----

uint8_t& LastMicroSaldoAction() {
  static uint8_t action = 0;
  return action;
}

uint8_t ResolveMicroSaldoAction(bool oldIs, bool newIs) {
  if (oldIs && newIs) return kMsUpdate;
  if (newIs) return kMsInsert;
  if (oldIs) return kMsDelete;
  return kMsNone;
}

// The stored image is read into a local first, so r keeps its contents when nothing is found. The
// number is meaningful only when the answer is true.
bool FindStoredMicroSaldoEntry(TMicroSaldoRecord& r, int32_t& number) {
  recfile::TRecordFile* f = MicroSaldo().File;
  const std::string key = MicroSaldoKey(r, 3);
  TMicroSaldoRecord stored;
  if (recfile::FindKeyExact(f, key, number, 3) && recfile::ReadRecordAt(f, MicroSaldoBytes(stored), number)) {
    r = stored;
    return true;
  }
  recfile::ResetEngineStatus();
  return false;
}

// The last action is set only after a successful write. A failed write or an update without a
// difference leaves the earlier value, so a caller who needs to tell them apart sets it to kMsNone
// beforehand. The number is not used for an insert.
void WriteMicroSaldoChange(uint8_t action, TMicroSaldoRecord& old, TMicroSaldoRecord& now, int32_t number) {
  recfile::TRecordFile* f = MicroSaldo().File;
  switch (action) {
    case kMsInsert:
      if (recfile::AddRecordWithKeys(f, MicroSaldoBytes(now))) LastMicroSaldoAction() = kMsInsert;
      break;
    case kMsUpdate:
      // All 159 bytes are compared, the link word and the time of entry included.
      if (std::memcmp(&old, &now, sizeof now) == 0) break;
      if (recfile::UpdateRecord(f, MicroSaldoBytes(old), MicroSaldoBytes(now), number))
        LastMicroSaldoAction() = kMsUpdate;
      break;
    case kMsDelete:
      if (recfile::DeleteRecordWithKeys(f, MicroSaldoBytes(old), number)) LastMicroSaldoAction() = kMsDelete;
      break;
    default: break;
  }
  recfile::ResetEngineStatus();
}

bool ReadSlot(recfile::TRecordFile* file, uint8_t* image, int32_t number) {
  if (recfile::ReadRecordAt(file, image, number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// A live record has link word 0 at its start, so a set one marks a deleted slot.
bool IsDeletedSlotImage(const uint8_t* image) { return recfile::IsPointerSet(image); }

// No file counts as 0 slots, which lets WalkRecordSlots end at once with swDone. The count
// includes slot 0, which the walk leaves out: a count of 5 visits slots 1 to 4.
int32_t SlotCount(recfile::TRecordFile* file) { return file == nullptr ? 0 : recfile::FileSizeInRecords(file); }

}  // namespace orb::ledger
