// The list of the bank posting codes CIS_UCBA with its form (menu command 428).
#pragma once
#include <cstdint>

#include "bank/core/posting_codes.h"
#include "recfile/record_file.h"

namespace orb::bank {

bool BrowseBankPostingCodes(recfile::TRecordFile* file, bool selectMode);
uint8_t EditBankPostingCode(recfile::TRecordFile* file, bool dialog, bool existing);
// Menu command 428.
void RunBankPostingCodesCommand();

}  // namespace orb::bank
