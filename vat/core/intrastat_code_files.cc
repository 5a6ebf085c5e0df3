/*
 * Keeps the six Intrastat code lists behind one set of functions driven by a layout table, so that
 * no list needs code of its own. A lookup puts the code into the list's record buffer, normalizes
 * it, builds key 1 from it and reads the matching record over the same buffer. Each list has one
 * static control block with its file and buffers, so every lookup in an open list replaces what
 * the buffer held before. A list that is not open answers as if the code were unknown.
 */
#include "vat/core/intrastat_code_files.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/codepage.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"

namespace orb::vat {

using codelists::Cut;
using codelists::Pad;

namespace {

// A text field of a record of records/vat/intrastat.h: its offset and width.
#define ORB_FIELD(R, F, form) \
  TIntrastatField { offsetof(R, F), decltype(R::F)::capacity(), form }

// Brings a text to the form in which it is stored and searched. In a field of width 2, "5" becomes
// " 5" with ffRight, "05" with ffZero and "5 " with ffPad.
std::string NormalText(const TIntrastatField& f, std::string_view text) {
  const std::string cut = Cut(text, f.width);
  switch (f.form) {
    case ffRight: return common::RightAlignNumber(cut, int(f.width));
    case ffZero: return common::ZeroPadNumber(cut, int(f.width));
    default: return Pad(cut, f.width);
  }
}

// The record of a key in the list's buffer (false, and the engine's status
// cleared, when there is none).
bool ReadByKey1(TIntrastatList l, const std::string& key) {
  TIntrastatCodeList& s = IntrastatCodeList(l);
  int32_t number = 0;
  if (recfile::FindKeyExact(s.File, key, number, 1) && recfile::ReadRecordAt(s.File, s.Record, number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// Overwrites the list's buffer even when nothing is found; it then holds the normalized code and
// blank texts. Both a hit and a miss return the full width of the name field, so callers can print
// the result in a fixed column.
std::string Lookup(TIntrastatList l, std::string_view code, std::string_view second, bool blanks) {
  const TIntrastatListLayout& k = IntrastatListLayout(l);
  const size_t width = k.fields[k.nameField].width;
  const std::string missing = blanks ? std::string(width, ' ') : Pad("???", width);
  if (!IsIntrastatListOpen(l)) return missing;
  TIntrastatCodeList& s = IntrastatCodeList(l);
  std::memset(s.Record, 0, sizeof s.Record);
  SetIntrastatFieldText(k.fields[0], s.Record, Cut(code, k.fields[0].width));
  if (k.codeFields == 2) SetIntrastatFieldText(k.fields[1], s.Record, Cut(second, k.fields[1].width));
  // Without this step a code typed short would give a key that differs from the stored one in its
  // padding and would not be found.
  NormalizeIntrastatListRecord(l, s.Record);
  if (ReadByKey1(l, IntrastatListKey(l, s.Record, 1))) return Pad(IntrastatListName(l, s.Record), width);
  return missing;
}

}  // namespace

// The list number is the index, so the entries have to stand in the order of the TIntrastatList
// values. The table is built on the first call and its references stay valid afterwards.
const TIntrastatListLayout& IntrastatListLayout(TIntrastatList list) {
  static const std::array<TIntrastatListLayout, ilListCount> layouts{{
      {sizeof(TGoodsCodeRecord),
       {ORB_FIELD(TGoodsCodeRecord, KOD, ffPad), ORB_FIELD(TGoodsCodeRecord, POPIS, ffPad),
        ORB_FIELD(TGoodsCodeRecord, DMJ, ffPad)},
       1,
       1,
       true,
       false,
       "CIS_KN8",
       {"00000000", "", "ZZZ"}},
      {sizeof(TDeliveryTermsRecord),
       {ORB_FIELD(TDeliveryTermsRecord, KOD, ffPad), ORB_FIELD(TDeliveryTermsRecord, NAZEV, ffPad)},
       1,
       1,
       false,
       true,
       "CIS_DODP",
       {"XXX"}},
      {sizeof(TTransportKindRecord),
       {ORB_FIELD(TTransportKindRecord, KOD, ffRight), ORB_FIELD(TTransportKindRecord, NAZEV, ffPad)},
       1,
       1,
       false,
       true,
       "CIS_DR~1",
       {"0"}},
      {sizeof(TAdditionalGoodsCodeRecord),
       {ORB_FIELD(TAdditionalGoodsCodeRecord, KOD, ffPad), ORB_FIELD(TAdditionalGoodsCodeRecord, TRIDA, ffZero),
        ORB_FIELD(TAdditionalGoodsCodeRecord, POPIS, ffPad)},
       2,
       2,
       true,
       true,
       "CIS_ST~1",
       {"00000000", "00"}},
      {sizeof(TMovementCodeRecord),
       {ORB_FIELD(TMovementCodeRecord, KOD, ffPad), ORB_FIELD(TMovementCodeRecord, NAZEV, ffPad)},
       1,
       1,
       true,
       true,
       "CIS_KO~1",
       {"00"}},
      {sizeof(TTransactionCodeRecord),
       {ORB_FIELD(TTransactionCodeRecord, KOD, ffRight), ORB_FIELD(TTransactionCodeRecord, NAZEV, ffPad)},
       1,
       1,
       false,
       true,
       "CIS_TR~1",
       {" 0"}},
  }};
  return layouts[list];
}
#undef ORB_FIELD

// Fields are length-prefixed: the length byte is at f.at and the characters follow. The min keeps
// a damaged length byte from reading into the next field.
std::string IntrastatFieldText(const TIntrastatField& f, const uint8_t* r) {
  return std::string(reinterpret_cast<const char*>(r + f.at + 1), std::min<size_t>(r[f.at], f.width));
}

// Longer text is cut to the width. The field is cleared before the copy, so the text must not
// point into that same field; the zeroed tail leaves no remains of a longer earlier value.
void SetIntrastatFieldText(const TIntrastatField& f, uint8_t* r, std::string_view text) {
  const size_t n = std::min(text.size(), f.width);
  r[f.at] = uint8_t(n);
  std::memset(r + f.at + 1, 0, f.width);
  std::memcpy(r + f.at + 1, text.data(), n);
}

void NormalizeIntrastatListRecord(TIntrastatList list, uint8_t* r) {
  for (const TIntrastatField& f : IntrastatListLayout(list).fields)
    SetIntrastatFieldText(f, r, NormalText(f, IntrastatFieldText(f, r)));
}

std::string IntrastatListName(TIntrastatList list, const uint8_t* r) {
  const TIntrastatListLayout& k = IntrastatListLayout(list);
  return IntrastatFieldText(k.fields[k.nameField], r);
}

std::string IntrastatListCode(TIntrastatList list, const uint8_t* r, std::string_view between) {
  const TIntrastatListLayout& k = IntrastatListLayout(list);
  std::string t = IntrastatFieldText(k.fields[0], r);
  if (k.codeFields == 2) t += std::string(between) + IntrastatFieldText(k.fields[1], r);
  return t;
}

// Expects a normalized record, because padding is part of key 1: " 0" and "0" are different keys.
// Key 2 is the sort form of the first 30 characters of the name, and other numbers give an empty
// key.
std::string IntrastatListKey(TIntrastatList list, const uint8_t* r, int keyNumber) {
  if (keyNumber == 1) {
    const std::string code = IntrastatListCode(list, r, "");
    return IntrastatListLayout(list).upperKey ? common::KamUpCaseText(code) : code;
  }
  if (keyNumber == 2) return common::MakeSortKey(Cut(IntrastatListName(list, r), 30));
  return std::string();
}

void ClearIntrastatListRecord(TIntrastatList l) {
  const TIntrastatListLayout& k = IntrastatListLayout(l);
  TIntrastatCodeList& s = IntrastatCodeList(l);
  std::memset(s.Record, 0, sizeof s.Record);
  // The start values fill the leading fields in layout order, and fields without one stay empty.
  // There must not be more values than fields.
  for (size_t i = 0; i < k.newValues.size(); ++i) SetIntrastatFieldText(k.fields[i], s.Record, k.newValues[i]);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The block is shared by all callers and lives until the program ends, so a record needed across
// another lookup has to be copied out first.
TIntrastatCodeList& IntrastatCodeList(TIntrastatList list) {
  static std::array<TIntrastatCodeList, ilListCount> lists;
  return lists[list];
}

// Does nothing for a list without a control record. An open file is closed before its control
// record is disposed of, and both buffers are wiped so that no old record shows through.
void CloseIntrastatList(TIntrastatList list) {
  TIntrastatCodeList& s = IntrastatCodeList(list);
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  std::memset(s.Record, 0, sizeof s.Record);
  std::memset(s.Saved, 0, sizeof s.Saved);
}

bool IsIntrastatListOpen(TIntrastatList list) {
  const TIntrastatCodeList& s = IntrastatCodeList(list);
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

TIntrastatImportCounts& LastIntrastatImportCounts() {
  static TIntrastatImportCounts c;
  return c;
}

std::string GetDeliveryTermsName(std::string_view code) { return Lookup(ilDeliveryTerms, code, "", false); }
std::string GetTransportKindName(std::string_view code) { return Lookup(ilTransportKinds, code, "", false); }
std::string GetMovementCodeName(std::string_view code) { return Lookup(ilMovementCodes, code, "", false); }
std::string GetTransactionName(std::string_view code) { return Lookup(ilTransactions, code, "", false); }
std::string GetAdditionalGoodsCodeText(std::string_view goodsCode, std::string_view additionalCode) {
  return Lookup(ilAdditionalGoodsCodes, goodsCode, additionalCode, false);
}
std::string GetGoodsCodeText(std::string_view code) { return Lookup(ilGoodsCodes, code, "", true); }
// The same buffer that GetGoodsCodeText fills, so after a hit the rest of the record, such as DMJ,
// can be read here until the next lookup.
TGoodsCodeRecord& GoodsCodeBuffer() {
  return *reinterpret_cast<TGoodsCodeRecord*>(IntrastatCodeList(ilGoodsCodes).Record);
}

bool HasAdditionalGoodsCodes(std::string_view goodsCode) {
  if (!IsIntrastatListOpen(ilAdditionalGoodsCodes)) return false;
  const std::string goods = common::KamUpCaseText(Pad(Cut(goodsCode, 8), 8));
  // Two zero bytes make the lowest key these goods can have, so the search lands on their first
  // entry if there is one. For "01012100" it may land on "0101290000" instead, and comparing the
  // first 8 characters then gives false.
  std::string key = goods + std::string(2, '\0');
  int32_t number = 0;
  const bool found = recfile::SearchKeyAtLeast(IntrastatCodeList(ilAdditionalGoodsCodes).File, key, number, 1);
  recfile::ResetEngineStatus();
  return found && key.compare(0, 8, goods) == 0;
}

// Starts empty and keeps what a caller last assigned; the lookups here neither read nor change it.
std::string& CurrentAdditionalGoodsCode() {
  static std::string code;
  return code;
}

}  // namespace orb::vat
