// The bank posting codes CIS_UCBA ("Účtování banky"): rules found by a bank
// operation's payment text, variable symbol and amount that give the line
// its SuAu, invoice and analytic dimensions; the list with its form (menu
// command 428) and the search record the statement entry fills.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/bank/posting_codes.h"

namespace orb::bank {

inline constexpr uint16_t kPostingCodeCommand = 428;

using TPostingCodeState = partners::TListState<TBankPostingCodeRecord>;
TPostingCodeState& PostingCodes();

void NormalizeBankPostingCode(TBankPostingCodeRecord& r);
void BuildBankPostingCodeKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeBankPostingCodeKeys(recfile::TKeyDescriptors& keys);
bool ConvertBankPostingCodeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupBankPostingCodeFile(recfile::PRecordFile& file);

// 501 when the file cannot be opened.
void OpenBankPostingCodeFile();
void CloseBankPostingCodeFile();
bool IsBankPostingCodeFileOpen();
// The search record: the buffer cleared with the next free code; 502 when
// the file is not open.
void InitNewBankPostingCodeRecord();

std::string PostingCodeListRow(const TBankPostingCodeRecord& r, int order);
std::string PostingCodeListHeader(int order);
bool BrowseBankPostingCodes(recfile::TRecordFile* file, bool selectMode);
uint8_t EditBankPostingCode(recfile::TRecordFile* file, bool dialog, bool existing);
// Menu command 428.
void RunBankPostingCodesCommand();

}  // namespace orb::bank
