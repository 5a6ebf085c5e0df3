// The stock posting rules ("Účtování pohybu zásob", SK_UCTOV or the yearly
// SK_UCT<RR>): for a movement kind, a material-group range and a
// performance range, the debit and credit accounts, what is posted and in
// which order; and the stock sales posting groups ("Účtování prodeje
// zásob", SK_UCPRO, data file code 40): the revenue account and the
// analytic dimensions of the sale of an item. Layouts, keys, stored form
// and the conversion of records of an older length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::stock {

#pragma pack(push, 1)
struct TStockPostingRule {
  uint8_t Link[4];     // 0: record-file engine word
  uint8_t Reserved4;   // 4: always 0
  TStr<2> CISDRPOH;    // 5: movement kind, right-aligned
  TStr<2> CISMASKUOD;  // 8: material group from
  TStr<2> CISMASKUDO;  // 11: material group to
  TStr<4> CISVYKONOD;  // 14: performance from
  TStr<4> CISVYKONDO;  // 19: performance to
  TStr<6> SUAUMD;      // 24: debit account; "999999": the material group's
  TStr<6> SUAUDAL;     // 31: credit account; "999999" as above
  uint8_t TYP;         // 38: 1 value, 2 quantity, 3 not posted
  uint8_t PORADI;      // 39: posting order 1 .. 99
};

struct TStockSalesPostingGroup {
  uint8_t Link[4];      // 0
  TStr<6> CISUCTSKUP;   // 4: group number, right-aligned
  TStr<30> NAZUCTSKUP;  // 11: name, padded
  TStr<6> SUAU;         // 42: revenue account, as entered
  TStr<5> CISSTRED;     // 49: cost centre
  TStr<4> CISVYKON;     // 55: performance
  TStr<4> CISZAKAZ;     // 60: order
  TStr<4> CISSTROJ;     // 65: machine
  TStr<5> CISPOZEM;     // 70: plot
  TStr<6> OJ2;          // 76: organisational unit
  TStr<2> JAKOST;       // 83: quality
  TStr<1> ODBYTCESTA;   // 86: sales channel
};
#pragma pack(pop)
static_assert(sizeof(TStockPostingRule) == 40);
static_assert(offsetof(TStockPostingRule, CISDRPOH) == 5 && offsetof(TStockPostingRule, CISMASKUDO) == 11);
static_assert(offsetof(TStockPostingRule, CISVYKONOD) == 14 && offsetof(TStockPostingRule, SUAUMD) == 24);
static_assert(offsetof(TStockPostingRule, SUAUDAL) == 31 && offsetof(TStockPostingRule, TYP) == 38);
static_assert(offsetof(TStockPostingRule, PORADI) == 39);
static_assert(sizeof(TStockSalesPostingGroup) == 88);
static_assert(offsetof(TStockSalesPostingGroup, NAZUCTSKUP) == 11 && offsetof(TStockSalesPostingGroup, SUAU) == 42);
static_assert(offsetof(TStockSalesPostingGroup, CISSTRED) == 49 && offsetof(TStockSalesPostingGroup, CISPOZEM) == 70);
static_assert(offsetof(TStockSalesPostingGroup, OJ2) == 76 && offsetof(TStockSalesPostingGroup, ODBYTCESTA) == 86);

inline constexpr uint16_t kStockPostingRuleLength = 40;
inline constexpr uint16_t kStockSalesGroupLength = 88;
inline constexpr uint8_t kStockSalesGroupFileCode = 40;
inline constexpr uint16_t kStockPostingRuleCommand = 162;
inline constexpr uint16_t kStockSalesGroupCommand = 163;
// The account of a rule that stands for the account of the item's material group.
inline constexpr std::string_view kMaterialGroupAccount = "999999";

// Codes right-aligned (kind and groups to 2, performances to 4), the
// accounts by the chart's account normaliser.
void NormalizeStockPostingRule(TStockPostingRule& r);
// Key 1 (16): kind + group to + group from + performance to + performance
// from + the order in 2; key 2 always empty.
void BuildStockPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeStockPostingRuleKeys(recfile::TKeyDescriptors& keys);
// A deleted record is dropped; a live one over a zeroed record, an order 0
// taking the type's value, then normalised.
bool ConvertStockPostingRule(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The name padded to 30, the codes right-aligned to their widths; the
// account kept as entered.
void NormalizeStockSalesPostingGroup(TStockSalesPostingGroup& g);
// Key 1: the number (6, unique); key 2: the name's sort key (duplicates).
void BuildStockSalesGroupKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeStockSalesGroupKeys(recfile::TKeyDescriptors& keys);
bool ConvertStockSalesPostingGroup(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The file of the sales posting groups while it is open (its set-up, open
// and close are the code list's, stock/core/sales_posting_groups.h).
struct TStockSalesGroupState {
  recfile::PRecordFile File = nullptr;
  TStockSalesPostingGroup Record{};  // the edited group
  TStockSalesPostingGroup Search{};  // the second search buffer
  int32_t MarkCount = 0;
};
TStockSalesGroupState& StockSalesGroups();
bool StockSalesPostingGroupsOpen();
// A group by its number: 1 found, 0 not in the file, -1 when the file is
// not open (the groups' rules are then off).
int FindStockSalesPostingGroup(std::string_view group, TStockSalesPostingGroup& g);

}  // namespace orb::stock
