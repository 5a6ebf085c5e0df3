// The bank posting codes CIS_UCBA ("Účtování banky"): rules found by a bank
// operation's payment text, variable symbol and amount that give the line
// its SuAu, invoice and analytic dimensions, and the search record the
// statement entry fills; the list with its form is posting_codes_screen.h.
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

}  // namespace orb::bank
