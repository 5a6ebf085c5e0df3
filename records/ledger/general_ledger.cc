/*
 * Keeps the 17 analytic levels of the ledger in one record file, where a record belongs to a
 * single level and is listed by the index of that number. The kLevels table drives the key
 * lengths, the key texts, the parts that normalisation keeps and the column numbers.
 * SetupGeneralLedgerFile hands the record engine the routines for keys and conversion. Keys are
 * built from the texts as they stand, so NormalizeLedgerKey has to run before a record is stored.
 * Lookups share one unit object and overwrite its record buffer.
 */
#include "records/ledger/general_ledger.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "records/ledger/link_record.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

// The six dimension parts, in the order the normalisation walks them.
enum TPart : uint8_t { pStred, pVykon, pStroj, pZakaz, pPozem, pOj2, pPlant, pGroup };

// What one level needs for its key. The order of the parts is the sort order of the index: level
// 13 sorts by plot before performance.
struct TLevel {
  uint8_t column;
  uint8_t keyLength;
  uint8_t partCount;
  TPart parts[6];  // key order; plant and group are cuts of the cost centre
};

// Entry 0 is a filler, so that level k is entry k. A key length is the widths of the parts plus 6
// for the account and 1 for the level byte: level 13 has 5 + 5 + 4 + 6 + 1 = 21. A changed part
// list needs a new length here and a matching row in kSets. Columns must stay unique, because
// ColumnToMonthType searches by them.
constexpr TLevel kLevels[kLedgerLevels + 1] = {
    {0, 0, 0, {}},
    {0, 7, 0, {}},
    {3, 12, 1, {pStred}},
    {5, 16, 2, {pStred, pVykon}},
    {4, 11, 1, {pVykon}},
    {6, 11, 1, {pZakaz}},
    {9, 11, 1, {pStroj}},
    {12, 12, 1, {pPozem}},
    {10, 16, 2, {pStred, pStroj}},
    {11, 20, 3, {pStred, pVykon, pStroj}},
    {7, 16, 2, {pStred, pZakaz}},
    {8, 20, 3, {pStred, pVykon, pZakaz}},
    {13, 17, 2, {pStred, pPozem}},
    {14, 21, 3, {pStred, pPozem, pVykon}},
    {1, 9, 1, {pPlant}},
    {15, 13, 1, {pOj2}},
    {2, 8, 1, {pGroup}},
    {16, 35, 6, {pStred, pVykon, pZakaz, pStroj, pPozem, pOj2}},
};

// Runs row by row with kLevels. Levels 14 and 16 carry the cost centre, since plant and group are
// cut from it.
constexpr uint8_t kSets[kLedgerLevels + 1] = {
    idZavStred,
    0,
    idZavStred,
    idZavStred | idVykon,
    idVykon,
    idZakaz,
    idStroj,
    idPozem,
    idZavStred | idStroj,
    idZavStred | idVykon | idStroj,
    idZavStred | idZakaz,
    idZavStred | idVykon | idZakaz,
    idZavStred | idPozem,
    idZavStred | idVykon | idPozem,
    idZavStred,
    idOJ2,
    idZavStred,
    idZavStred | idVykon | idStroj | idZakaz | idPozem | idOJ2,
};

bool ValidLevel(int k) { return k >= 1 && k <= kLedgerLevels; }

std::string_view PartText(const TLedgerRecord& r, TPart p) {
  switch (p) {
    case pStred: return r.XZAVSTRED.view();
    case pVykon: return r.XVYKON.view();
    case pStroj: return r.XSTROJ.view();
    case pZakaz: return r.XZAKAZ.view();
    case pPozem: return r.XPOZEM.view();
    case pOj2: return r.XOJ2.view();
    case pPlant: return r.XZAVSTRED.view().substr(0, 2);
    // For cost centre 12345 the plant is 12 and the group 3. The minimum keeps substr within a
    // text shorter than two characters, where it would throw.
    case pGroup: return r.XZAVSTRED.view().substr(std::min<size_t>(2, r.XZAVSTRED.size()), 1);
  }
  return {};
}

// Whether a level keeps a stored part (plant and group keep the cost centre).
bool Keeps(int k, TPart stored) {
  if (!ValidLevel(k)) return false;
  const TLevel& l = kLevels[k];
  for (int i = 0; i < l.partCount; ++i) {
    TPart p = l.parts[i];
    if (p == pPlant || p == pGroup) p = pStred;
    if (p == stored) return true;
  }
  return false;
}

// A part in full width that RightAlignNumber gives back as it stands: blanks
// and then digits from a significant one, or the lone zero.
template <size_t N>
bool AlignedAsItStands(const TStr<N>& part) {
  if (part.len != N) return false;
  size_t i = 0;
  while (i + 1 < N && part.s[i] == ' ') ++i;
  // A zero passes only in the last column; 0012 has to be aligned anew. An all-blank part stops at
  // the last column too and fails the digit test below.
  if (part.s[i] == '0') return i + 1 == N;
  for (; i < N; ++i)
    if (part.s[i] < '0' || part.s[i] > '9') return false;
  return true;
}

// Parts must end up in full width, because BuildLedgerKey joins them without separators and a
// short one would shift the account and the level byte. A kept part that is blank gets the same
// zero text as a dropped one.
template <size_t N>
void AlignPart(TStr<N>& part, bool kept) {
  // A part the level drops becomes the zero text; a kept part mostly stands
  // aligned already.
  if (!kept) {
    part.len = uint8_t(N);
    std::memset(part.s, ' ', N - 1);
    part.s[N - 1] = '0';
    return;
  }
  if (AlignedAsItStands(part)) return;
  const std::string_view text = part.view();
  part = common::RightAlignNumber(common::IsBlankOrZero(text) ? std::string_view("0") : text, int(N));
}

void Round(TReal48& x) { common::RoundToHundredthsIfOn(x); }
double Rounded(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

void LedgerKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  // A record makes the key of its own level alone; a walk asks for every
  // other level's too, of each record it reads, and gets the empty key here.
  const TLedgerRecord& r = AsLedgerRecord(record);
  if (!ValidLevel(keyNumber) || r.TYPMATSOUB != keyNumber) {
    result.clear();
    return;
  }
  result = BuildLedgerKey(r, keyNumber);
}

}  // namespace

TGeneralLedgerUnit& GeneralLedger() {
  static TGeneralLedgerUnit unit;
  return unit;
}

// Does not call CloseRecordFile, so an open ledger has to go through CloseGeneralLedger first.
void InitGeneralLedgerUnit() { GeneralLedger() = TGeneralLedgerUnit{}; }

int LedgerKeyLength(int monthType) { return ValidLevel(monthType) ? kLevels[monthType].keyLength : 0; }

// A level outside 1..17 answers with the cost centre, unlike level 1, which has no dimension.
uint8_t LevelDimensionSet(int level) { return ValidLevel(level) ? kSets[level] : uint8_t(idZavStred); }

int MonthTypeToColumn(int monthType) {
  return monthType >= 2 && monthType <= kLedgerLevels ? kLevels[monthType].column : 0;
}

int ColumnToMonthType(int column) {
  // Starts at 2 because level 1 has column 0 and is the fallback anyway. Column 1 gives level 14.
  for (int k = 2; k <= kLedgerLevels; ++k)
    if (kLevels[k].column == column) return k;
  return 1;
}

std::string BuildLedgerKey(const TLedgerRecord& r, int k) {
  if (!ValidLevel(k) || r.TYPMATSOUB != k) return {};
  const TLevel& l = kLevels[k];
  // These levels have a single part; without it the record gets no key in its index. At level 14
  // cost centre 12345 with account 311000 gives 12311000 and the byte 14, nine characters in all.
  if (k >= 14 && k <= 16 && common::IsBlankOrZero(PartText(r, l.parts[0]))) return {};
  std::string key;
  for (int i = 0; i < l.partCount; ++i) key += PartText(r, l.parts[i]);
  // The account goes in as it stands. NormalizeLedgerKey does not align it, so the caller supplies
  // all six columns.
  key += r.PS_UCET.view();
  key += recfile::ByteKey(uint8_t(k));
  return key;
}

void SetLedgerKeyLengths(recfile::TKeyDescriptors& keys) {
  for (int k = 1; k <= kLedgerLevels; ++k) {
    keys[size_t(k)].length = kLevels[k].keyLength;
    keys[size_t(k)].duplicates = 0;
    keys[size_t(k)].complete = 0;
  }
}

void NormalizeLedgerKey(TLedgerRecord& r) {
  const int k = r.TYPMATSOUB;
  AlignPart(r.XZAVSTRED, Keeps(k, pStred));
  AlignPart(r.XVYKON, Keeps(k, pVykon));
  AlignPart(r.XSTROJ, Keeps(k, pStroj));
  AlignPart(r.XZAKAZ, Keeps(k, pZakaz));
  AlignPart(r.XPOZEM, Keeps(k, pPozem));
  AlignPart(r.XOJ2, Keeps(k, pOj2));
  for (TReal48* x : {&r.PSR_MADATI, &r.PSR_DAL, &r.PS_MADATI, &r.PS_DAL, &r.MO_MADATI, &r.MO_DAL}) Round(*x);
  // Summed after the rounding above, so that CO agrees with the PS and MO values that are stored.
  r.CO_MADATI = Rounded(double(r.PS_MADATI) + double(r.MO_MADATI));
  r.CO_DAL = Rounded(double(r.PS_DAL) + double(r.MO_DAL));
}

// On entry length is the size of the old image, on success that of the new one. A record with its
// link word set is refused, with newImage and length untouched.
bool ConvertLedgerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  // Clearing first leaves fields beyond a shorter old image at zero: one of 119 bytes gets an
  // empty TECHNOL. A longer image is cut at 135.
  std::memset(newImage, 0, kLedgerRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kLedgerRecordLength));
  NormalizeLedgerKey(*reinterpret_cast<TLedgerRecord*>(newImage));
  length = kLedgerRecordLength;
  return true;
}

void SetupGeneralLedgerFile(recfile::PRecordFile& file, std::string_view name) {
  // Comes first, because the lines below write through file.
  recfile::InitRecordFile(file);
  file->Temporary = 0;
  file->Description = std::string("Hlavní kniha"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kLedgerLevels;
  file->RecordLength = kLedgerRecordLength;
  file->KeyBuilder = LedgerKeyBuilder;
  file->DescribeKeys = SetLedgerKeyLengths;
  file->ConvertRecord = ConvertLedgerRecord;
  file->AccessArea = kLedgerAccessAction;
}

bool OpenGeneralLedgerIn(recfile::PRecordFile& file, std::string_view name) {
  // Runs before the name is checked, so that the failure branch has a control record to free. An
  // empty name fails without an attempt to open.
  SetupGeneralLedgerFile(file, name);
  const bool ok = !file->Name.empty() && recfile::OpenRecordFile(file);
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

void CloseGeneralLedger() {
  TGeneralLedgerUnit& u = GeneralLedger();
  if (u.File == nullptr) return;
  recfile::CloseRecordFile(u.File);
  recfile::DisposeRecordFile(u.File);
}

void ResetLedgerRecord() {
  TGeneralLedgerUnit& u = GeneralLedger();
  std::memset(static_cast<void*>(&u.Record), 0, sizeof u.Record);
  std::memset(static_cast<void*>(&u.Previous), 0, sizeof u.Previous);
  if (u.File != nullptr) u.File->UpdateMode = 0;
  u.Record.TYPMATSOUB = CurrentMonthType();
  // Needs the level set just above; it turns the cleared parts into full-width zero texts.
  NormalizeLedgerKey(u.Record);
}

bool FindLedgerAccount(std::string_view account) {
  TGeneralLedgerUnit& u = GeneralLedger();
  std::memset(static_cast<void*>(&u.Record), 0, sizeof u.Record);
  // The buffer and the month type change even when no ledger is open.
  SetCurrentMonthType(1);
  u.Record.PS_UCET = account.substr(0, 6);
  // The key builder gives an empty key when the record's level differs from the index, so the
  // level has to be in place before the read.
  u.Record.TYPMATSOUB = 1;
  if (u.File == nullptr) return false;
  const bool found = recfile::ReadRecordByMainKey(u.File, LedgerBytes(u.Record));
  // An account without a record is a normal answer, so the miss leaves no error status behind.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// Replaces the unit's Record. The sides are not netted: PSR 1000 and PS 250 on MD give 1250 there,
// whatever DAL holds.
void GetLedgerOpeningBalance(std::string_view account, double& md, double& dal) {
  md = 0;
  dal = 0;
  if (!FindLedgerAccount(account)) return;
  const TLedgerRecord& r = GeneralLedger().Record;
  md = Rounded(double(r.PS_MADATI) + double(r.PSR_MADATI));
  dal = Rounded(double(r.PS_DAL) + double(r.PSR_DAL));
}

// Each amount is tested alone, so 100 on MD and 100 on DAL still count as an opening state.
bool HasLedgerOpeningState(const TLedgerRecord& r) {
  return !(common::IsZeroAmount(r.PSR_MADATI) && common::IsZeroAmount(r.PSR_DAL) && common::IsZeroAmount(r.PS_MADATI) &&
           common::IsZeroAmount(r.PS_DAL));
}

// Leaves the balance on the heavier side: 1200 and 500 become 700 and 0, 500 and 1200 become 0 and
// 700.
void NetBalance(double& md, double& dal) {
  const double d = md - dal;
  if (d > 0) {
    md = d;
    dal = 0;
  } else {
    md = 0;
    // Equal sides take the plain 0, since negating a zero difference would give minus zero.
    dal = d == 0 ? 0 : -d;
  }
}

}  // namespace orb::ledger
