// The Intrastat code lists of the declaration: the goods codes CIS_KN8 and
// the five small lists (delivery terms, transport kinds, additional goods
// codes, movement codes, transactions). One family over a table of what
// each list changes: the record file in the working folder, its list with
// the two orders, marking, search and print, the entry form, the field check
// of a code, the name lookup and the import of the customs' text file
// ("Import v TXT tvaru").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"
#include "ui/entry/entry_screen.h"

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

// Open (run-time error 501 when the file cannot be opened) and close.
void OpenIntrastatList(TIntrastatList list);
void CloseIntrastatList(TIntrastatList list);
bool IsIntrastatListOpen(TIntrastatList list);
void NormalizeIntrastatListRecord(TIntrastatList list, uint8_t* record);
// The row of the list and its heading under an order (1 or 2).
std::string IntrastatListRow(TIntrastatList list, const uint8_t* record, int order);
std::string IntrastatListHeading(TIntrastatList list, int order);
bool BrowseIntrastatList(TIntrastatList list, recfile::TRecordFile* file, bool selectMode);
// The import of the list's text file: from the Intrastat folder through the
// exchange dialog, or (UnattendedCodeListImport) from the work-file folder
// in the Windows code page without a question.
void ImportIntrastatListTxt(TIntrastatList list, recfile::TRecordFile* file);
struct TIntrastatImportCounts {
  int added = 0, replaced = 0, skipped = 0, refused = 0;
};
TIntrastatImportCounts& LastIntrastatImportCounts();
// The list opened, browsed and closed (the menu's items).
void RunIntrastatListCommand(TIntrastatList list);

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

// The field checks of the entry screens; a closed list is opened for the
// check and closed again.
bool PickGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateDeliveryTermsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTransportKindCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateAdditionalGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateMovementCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTransactionCode(ui::TEntryField& field, uint8_t& code, std::string& message);

}  // namespace orb::vat
