// The stock posting rules as a code list: the file's set-up, open and
// close, the lookup that finds the rules of a movement (kind, material
// group, performance), the test of the table, the list's texts, the checks
// of an edited rule and the exchange as SK_UCTOZ.DBF.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/stock/posting_rules.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::stock {

struct TStockPostingRuleState {
  recfile::PRecordFile File = nullptr;
  TStockPostingRule Record{};  // the edited rule
  TStockPostingRule Search{};  // the search form's rule
  int32_t MarkCount = 0;
};
TStockPostingRuleState& StockPostingRules();

// Description "Účtování pohybu zásob", the base name of the year's or the
// unit's file, keys, conversion, DBF exchange, the test as the list's own
// procedure and the access-rights command 162.
void SetupStockPostingRuleFile(recfile::PRecordFile& file);
// A failed open ends the program with 501; a yearly file offers the rules
// of the previous year when it is empty.
void OpenStockPostingRules();
void CloseStockPostingRules();
bool StockPostingRulesOpen();
// Opens the rules for a run unless they are open: true when this call
// opened them (the caller closes them again).
bool OpenStockPostingRulesForRun();

// Calls deliver for every rule of the open file that covers the movement,
// in key order, with the ordinals 1, 2, ...; false when none does. The
// arguments are the stored forms (cut to 2, 2 and 4). Only the first rule
// whose upper group bound reaches the group is tried, so a wider range
// that sorts later is never looked at (the test reports such a table).
using TStockRuleDeliver = std::function<void(const TStockPostingRule& rule, int ordinal)>;
bool FindStockPostingRule(std::string_view kind, std::string_view group, std::string_view performance,
                          const TStockRuleDeliver& deliver);
// The first rule that covers the movement; false when none does.
bool FindFirstStockPostingRule(std::string_view kind, std::string_view group, std::string_view performance,
                               TStockPostingRule& rule);

// The test "Test zaúčtování": the lines of its protocol (heading and rule
// line, then a block for each corner of a rule the lookup does not find
// and for each rule that sorts out of order); only the heading when the
// table is sound.
std::vector<std::string> StockPostingRuleTestLines();
// The test run: its protocol written into the period's error protocol and
// shown when it found an error. The number of findings.
int TestStockPostingRules();

// "Hodnota  ", "Množství ", "Neúčtuje " padded to 30; empty otherwise.
std::string StockPostingTypeName(uint8_t type);
std::string StockPostingRuleListLine(const TStockPostingRule& r);
std::string StockPostingRuleListHeader();
// The first failing check of a rule being saved: the message and the field
// (1 kind, 3 group to, 2 group from, 5 performance to, 4 performance from);
// true when the rule may be stored.
bool CheckStockPostingRule(const TStockPostingRule& r, std::string& message, int& field);
// A new rule: type 1, order 1, every performance.
void NewStockPostingRule(TStockPostingRule& r);
bool StockPostingRuleMatchesFilter(const uint8_t* record);

// SK_UCTOZ.DBF.
void DefineStockPostingRuleDbfFields(exchange::TDbfFile& dbf);
void WriteStockPostingRuleToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadStockPostingRuleFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void ExportStockPostingRulesDbf(recfile::TRecordFile* file);
void ImportStockPostingRulesDbf(recfile::TRecordFile* file);

// The dimensions a movement line must carry for a rule that posts onto a
// revenue or cost account (PovinyStred, PovinyVykon; nothing under
// ZakazKontrolyUctovani): "Chybí středisko." or "Chybí výkon." (the latter
// wins), empty when the line may be posted by the rule.
std::string MissingPostingDimension(const TStockPostingRule& rule, std::string_view costCentre,
                                    std::string_view performance);

}  // namespace orb::stock
