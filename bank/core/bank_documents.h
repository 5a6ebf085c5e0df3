// The bank documents of a period as the bank's lists work with them (the
// layouts and keys are records/bank/bank_documents.h, the open files and
// their context records/bank/bank_document_files.h): the table procedures of
// the statement list (its colours, the selection counter on its frame and
// the delete that takes a statement's lines back).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/bank/bank_document_files.h"
#include "records/bank/bank_documents.h"

namespace orb::bank {

// The set-up of the tables with the procedures of the statement list: the
// list's colours, the selection counter, the deletion check and the delete
// that takes the lines back.
void InitBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
void InitBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name);
// The working folder's files opened through these set-ups, as the
// statement list and the bank's commands over it work with them.
bool OpenBankDocumentList();

// The colours of the statement list: the document lists' browse colours,
// which the screen layer stores at the bank's start-up (InitBankModule);
// until it does, the code lists' colours.
extern THook<std::array<uint8_t, 17>()> BankDocumentListColoursHook;

}  // namespace orb::bank
