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

namespace orb::bank {

inline constexpr uint16_t kPostingCodeLength = 132;
inline constexpr uint16_t kPostingCodeCommand = 428;

#pragma pack(push, 1)
struct TBankPostingCodeRecord {
  uint8_t Link[4];       // 0: engine
  TStr<6> Kod;           // 4
  TStr<30> Nazev;        // 11
  TStr<10> VarSymbol;    // 42: search
  TStr<10> Faktura;      // 53: posting
  TReal48 Castka;        // 64: search
  TStr<6> SuAu;          // 70: posting
  TStr<20> TextUhrady;   // 77: search
  TStr<5> Stredisko;     // 98: dimension level 3
  TStr<4> Vykon;         // 104: level 4
  TStr<4> Zakazka;       // 109: level 5
  TStr<4> Stroj;         // 114: level 6
  TStr<5> Pozemek;       // 119: level 7
  TStr<6> Oj2;           // 125: level 8
};
#pragma pack(pop)
static_assert(sizeof(TBankPostingCodeRecord) == kPostingCodeLength);
static_assert(offsetof(TBankPostingCodeRecord, VarSymbol) == 42);
static_assert(offsetof(TBankPostingCodeRecord, Castka) == 64);
static_assert(offsetof(TBankPostingCodeRecord, TextUhrady) == 77);
static_assert(offsetof(TBankPostingCodeRecord, Stredisko) == 98);
static_assert(offsetof(TBankPostingCodeRecord, Oj2) == 125);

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
