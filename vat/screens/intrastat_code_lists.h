// The Intrastat code lists of the declaration: the goods codes CIS_KN8 and
// the five small lists (delivery terms, transport kinds, additional goods
// codes, movement codes, transactions). One family over a table of what
// each list changes: the set-up of the record file in the working folder,
// its list with the two orders, marking, search and print, the entry form,
// the field check of a code and the import of the customs' text file
// ("Import v TXT tvaru"). The records, their keys and the name lookups are
// vat/core/intrastat_code_files.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"
#include "vat/core/intrastat_code_files.h"
#include "ui/entry/entry_screen.h"

namespace orb::vat {

// Open (run-time error 501 when the file cannot be opened); closed by
// CloseIntrastatList.
void OpenIntrastatList(TIntrastatList list);

// The row of the list and its heading under an order (1 or 2).
std::string IntrastatListRow(TIntrastatList list, const uint8_t* record, int order);
std::string IntrastatListHeading(TIntrastatList list, int order);
bool BrowseIntrastatList(TIntrastatList list, recfile::TRecordFile* file, bool selectMode);
// The import of the list's text file: from the Intrastat folder through the
// exchange dialog, or (UnattendedCodeListImport) from the work-file folder
// in the Windows code page without a question.
void ImportIntrastatListTxt(TIntrastatList list, recfile::TRecordFile* file);
// The list opened, browsed and closed (the menu's items).
void RunIntrastatListCommand(TIntrastatList list);

// The field checks of the entry screens; a closed list is opened for the
// check and closed again.
bool PickGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateDeliveryTermsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTransportKindCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateAdditionalGoodsCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateMovementCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTransactionCode(ui::TEntryField& field, uint8_t& code, std::string& message);

}  // namespace orb::vat
