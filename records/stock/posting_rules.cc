/*
 * Brings stock posting rules and stock sales posting groups to their stored form, builds their
 * index keys and carries over records of an older length. The keys join the text fields just as
 * they stand, so a record has to be normalised before its key is built; both conversions therefore
 * normalise the copied record before they answer true. The sales groups also share one file state,
 * which the lookup by number tests for being open before it searches.
 */
#include "records/stock/posting_rules.h"

#include <cstring>

#include "common/codepage.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"

namespace orb::stock {

namespace {

std::string Right(std::string_view text, int width) { return common::RightAlignNumber(text, width); }

}  // namespace

void NormalizeStockPostingRule(TStockPostingRule& r) {
  r.CISDRPOH = Right(r.CISDRPOH.view(), 2);
  r.CISMASKUOD = Right(r.CISMASKUOD.view(), 2);
  r.CISMASKUDO = Right(r.CISMASKUDO.view(), 2);
  r.CISVYKONOD = Right(r.CISVYKONOD.view(), 4);
  r.CISVYKONDO = Right(r.CISVYKONDO.view(), 4);
  r.SUAUMD = codelists::NormalizeAccount(common::TrimText(r.SUAUMD.view()));
  r.SUAUDAL = codelists::NormalizeAccount(common::TrimText(r.SUAUDAL.view()));
}

// Expects a normalised record, for the parts are joined without separators: 2 + 2 + 2 + 4 + 4 + 2
// characters make the 16 of key 1. Each range's upper end stands before its lower end, so rules of
// one kind sort by where their group range ends. Right-aligning PORADI puts order 9 ahead of 10.
void BuildStockPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TStockPostingRule*>(record);
  result.clear();
  if (keyNumber != 1) return;
  result = r.CISDRPOH.str() + r.CISMASKUDO.str() + r.CISMASKUOD.str() + r.CISVYKONDO.str() + r.CISVYKONOD.str() +
           Right(std::to_string(r.PORADI), 2);
}

void DescribeStockPostingRuleKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {16, 0, 1, 0};
  // Key 2's text is always empty: the record layer stores no empty key, so
  // the index never holds every record.
  keys[2] = {2, 1, 0, 0};
}

bool ConvertStockPostingRule(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kStockPostingRuleLength)) return false;
  auto& r = *reinterpret_cast<TStockPostingRule*>(newImage);
  // TYP is already in the new image here: a rule of type 2 without an order gets order 2, so two
  // such rules that differ only in type still have different keys.
  if (r.PORADI == 0) r.PORADI = r.TYP;
  NormalizeStockPostingRule(r);
  return true;
}

void NormalizeStockSalesPostingGroup(TStockSalesPostingGroup& g) {
  g.NAZUCTSKUP = codelists::Pad(g.NAZUCTSKUP.view(), 30);
  g.CISUCTSKUP = Right(g.CISUCTSKUP.view(), 6);
  g.CISSTRED = Right(g.CISSTRED.view(), 5);
  g.CISVYKON = Right(g.CISVYKON.view(), 4);
  g.CISZAKAZ = Right(g.CISZAKAZ.view(), 4);
  g.CISSTROJ = Right(g.CISSTROJ.view(), 4);
  g.CISPOZEM = Right(g.CISPOZEM.view(), 5);
  g.OJ2 = Right(g.OJ2.view(), 6);
  g.JAKOST = Right(g.JAKOST.view(), 2);
  g.ODBYTCESTA = Right(g.ODBYTCESTA.view(), 1);
}

void BuildStockSalesGroupKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& g = *reinterpret_cast<const TStockSalesPostingGroup*>(record);
  result.clear();
  if (keyNumber == 1) result = g.CISUCTSKUP.str();
  else if (keyNumber == 2) result = common::MakeSortKey(g.NAZUCTSKUP.view());
}

void DescribeStockSalesGroupKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

bool ConvertStockSalesPostingGroup(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kStockSalesGroupLength)) return false;
  NormalizeStockSalesPostingGroup(*reinterpret_cast<TStockSalesPostingGroup*>(newImage));
  return true;
}

TStockSalesGroupState& StockSalesGroups() {
  static TStockSalesGroupState s;
  return s;
}

bool StockSalesPostingGroupsOpen() {
  const TStockSalesGroupState& s = StockSalesGroups();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// With the file closed g is left untouched; otherwise it is cleared first, so a key miss leaves no
// fields of an earlier group in it.
int FindStockSalesPostingGroup(std::string_view group, TStockSalesPostingGroup& g) {
  if (!StockSalesPostingGroupsOpen()) return -1;
  g = TStockSalesPostingGroup{};
  // The search text needs the stored shape of CISUCTSKUP, so "12" is right-aligned to six
  // characters as NormalizeStockSalesPostingGroup does.
  g.CISUCTSKUP = common::RightAlignNumber(common::TrimText(group), 6);
  int32_t n = 0;
  const bool found = recfile::FindKeyExact(StockSalesGroups().File, g.CISUCTSKUP.view(), n, 1) &&
                     recfile::ReadRecordAt(StockSalesGroups().File, reinterpret_cast<uint8_t*>(&g), n);
  if (!found) recfile::ResetEngineStatus();
  return found ? 1 : 0;
}

}  // namespace orb::stock
