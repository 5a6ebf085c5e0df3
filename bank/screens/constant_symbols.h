// The constant symbols KSYMB ("Konstantní symboly"): four-digit payment
// codes with their names; the lookups and the entry-field check other
// modules attach to their constant-symbol fields, the list with its form,
// and the KSYMB.DBF exchange. Menu command 414.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/bank/constant_symbols.h"
#include "ui/entry/entry_screen.h"

namespace orb::bank {

inline constexpr uint16_t kConstantSymbolCommand = 414;

using TConstantSymbolState = partners::TListState<TConstantSymbolRecord>;
TConstantSymbolState& ConstantSymbols();

void NormalizeConstantSymbol(TConstantSymbolRecord& r);
void BuildConstantSymbolKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeConstantSymbolKeys(recfile::TKeyDescriptors& keys);
bool ConvertConstantSymbolRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupConstantSymbolFile(recfile::PRecordFile& file);

// 501 when the file cannot be opened.
void OpenConstantSymbolFile();
void CloseConstantSymbolFile();
bool IsConstantSymbolFileOpen();
// The buffer cleared with the file's next free number proposed.
void InitNewConstantSymbolRecord();
// The name of the symbol (right-aligned to 4 first); 20 blanks when unknown.
std::string GetConstantSymbolName(std::string_view symbol);
bool ValidateConstantSymbol(ui::TEntryField& field, uint8_t& code, std::string& message);

void ImportConstantSymbolsDbf(recfile::TRecordFile* file);
void ExportConstantSymbolsDbf(recfile::TRecordFile* file);

std::string ConstantSymbolListRow(const TConstantSymbolRecord& r, int order);
std::string ConstantSymbolListHeader(int order);
bool BrowseConstantSymbols(recfile::TRecordFile* file, bool selectMode);
uint8_t EditConstantSymbol(recfile::TRecordFile* file, bool dialog, bool existing);
// Menu command 414 (the dispatcher opens the file around it).
void RunConstantSymbolsCommand();

}  // namespace orb::bank
