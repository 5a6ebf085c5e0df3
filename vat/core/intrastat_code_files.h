// The record files of the Intrastat code lists of the declaration: the goods
// codes CIS_KN8 and the five small lists (delivery terms, transport kinds,
// additional goods codes, movement codes, transactions), their records'
// fields as records/vat/intrastat.h lays them out, the lists' state, their
// keys and the name lookups.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"

namespace orb::vat {

enum TIntrastatList : uint8_t {
  ilGoodsCodes,
  ilDeliveryTerms,
  ilTransportKinds,
  ilAdditionalGoodsCodes,
  ilMovementCodes,
  ilTransactions,
  ilListCount
};

// The state of an open list; the buffers are as long as the longest record.
struct TIntrastatCodeList {
  recfile::PRecordFile File = nullptr;
  uint8_t Record[128]{};
  uint8_t Saved[128]{};
  int32_t MarkCount = 0;
};
TIntrastatCodeList& IntrastatCodeList(TIntrastatList list);
bool IsIntrastatListOpen(TIntrastatList list);
void CloseIntrastatList(TIntrastatList list);

// How a text field is normalised: blank-padded, a right-aligned number, a
// zero-padded number.
enum TIntrastatFieldForm : uint8_t { ffPad, ffRight, ffZero };

// One text field of a record: the offset of its length byte and its width.
struct TIntrastatField {
  size_t at, width;
  TIntrastatFieldForm form;
};

// The record of a list: its length, its text fields (the code field(s)
// first, the name last), its key 1 (the code fields, upper-cased when
// upperKey, unique when uniqueKey), its file's name in the working folder
// and the codes of a new record.
struct TIntrastatListLayout {
  uint16_t recordLength;
  std::vector<TIntrastatField> fields;
  size_t codeFields;  // 1, or 2 (goods code + additional code)
  size_t nameField;
  bool upperKey, uniqueKey;
  std::string_view fileStem;
  std::vector<std::string_view> newValues;
};
const TIntrastatListLayout& IntrastatListLayout(TIntrastatList list);

std::string IntrastatFieldText(const TIntrastatField& f, const uint8_t* record);
void SetIntrastatFieldText(const TIntrastatField& f, uint8_t* record, std::string_view text);
// Every text field normalised by its form.
void NormalizeIntrastatListRecord(TIntrastatList list, uint8_t* record);
std::string IntrastatListName(TIntrastatList list, const uint8_t* record);
// The code field(s), the two joined by between.
std::string IntrastatListCode(TIntrastatList list, const uint8_t* record, std::string_view between);
// Key 1 (the code) or key 2 (the sort key of the name's first 30
// characters); another key number gives nothing.
std::string IntrastatListKey(TIntrastatList list, const uint8_t* record, int keyNumber);
// The list's buffer cleared to a new record (its codes), update mode new.
void ClearIntrastatListRecord(TIntrastatList list);

struct TIntrastatImportCounts {
  int added = 0, replaced = 0, skipped = 0, refused = 0;
};
TIntrastatImportCounts& LastIntrastatImportCounts();

// Name lookups ("???" padded to the name's width when the code is unknown
// or the list is closed).
std::string GetDeliveryTermsName(std::string_view code);  // 50
std::string GetTransportKindName(std::string_view code);  // 40
std::string GetMovementCodeName(std::string_view code);   // 40
std::string GetTransactionName(std::string_view code);    // 60
// The 110-character text of an additional code of a goods code.
std::string GetAdditionalGoodsCodeText(std::string_view goodsCode, std::string_view additionalCode);
// Whether the additional-code list holds a code of the goods code.
bool HasAdditionalGoodsCodes(std::string_view goodsCode);
// The goods code whose additional codes the field check and the pick list
// serve (empty: all); the movement entry screen sets it.
std::string& CurrentAdditionalGoodsCode();
// The description of a goods code (80 characters, blanks when unknown); the
// found record stays in the list's buffer.
std::string GetGoodsCodeText(std::string_view code);
TGoodsCodeRecord& GoodsCodeBuffer();

}  // namespace orb::vat
