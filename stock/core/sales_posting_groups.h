// The stock sales posting groups as a code list (SK_UCPRO, command 163):
// the file's set-up, open and close, the name of a group, a new group, the
// list's texts and the exchange as SK_UCTOP.DBF.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/stock/posting_rules.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::stock {

void SetupStockSalesPostingFile(recfile::PRecordFile& file);
// A failed open ends the program with 501.
void OpenStockSalesPostingGroups();
void CloseStockSalesPostingGroups();

// The group's name (30 characters), 30 blanks when there is none.
std::string GetStockSalesPostingGroupName(std::string_view number);
// A new group: the next free number, the dimensions "0".
void NewStockSalesPostingGroup(TStockSalesPostingGroup& g);
// " Vybráno : " + the count padded to 4 + " vět" + "a" / "y" / " ".
std::string StockSalesGroupMarkFrameText(int32_t count);
std::string StockSalesGroupListLine(const TStockSalesPostingGroup& g, int order);
std::string StockSalesGroupListHeader(int order);
bool StockSalesGroupMatchesFilter(const uint8_t* record);

// SK_UCTOP.DBF.
void DefineStockSalesGroupDbfFields(exchange::TDbfFile& dbf);
void WriteStockSalesGroupToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadStockSalesGroupFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void ExportStockSalesPostingDbf(recfile::TRecordFile* file);
void ImportStockSalesPostingDbf(recfile::TRecordFile* file);

}  // namespace orb::stock
