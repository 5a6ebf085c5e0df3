// The small pieces the asset reports' line layouts share: fixed-width
// texts, the classification section and its name, the short date, the
// period text of the page headers, the classification group key and the
// range test of a card.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_report_frame.h"
#include "base/kamenicky.h"
#include "common/date_text.h"
#include "recfile/open_close.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"

namespace orb::assets {

// The characters of a key from pos, empty past its end.
inline std::string KeyPart(const std::string& key, size_t pos, size_t len) {
  return pos >= key.size() ? std::string() : key.substr(pos, len);
}
inline std::string FixedText(std::string_view text, size_t width) {
  return ReportPad(ReportCut(text, width), ' ', width);
}
// The classification section: the first two characters of MASKP.
inline std::string CardSection(const TAssetCard& c) { return ReportCut(c.MASKP.view(), 2); }
// A section's name: the classification entry of the section + "0000".
inline std::string SectionName(std::string_view section) {
  return ClassificationName(std::string(section) + "0000", "", "00", 3);
}
inline std::string ShortDateText(int32_t date) { return common::DateToText(common::ShortDatePicture(), date); }
inline std::string CurrentPeriodText() { return shell::Naming().UcetniObdobi; }
inline std::string ForPeriodText() { return std::string("za období ["_kam) + CurrentPeriodText() + "]"; }
// The caption of a dimension level in 5 columns.
inline std::string L5(int level) { return DimensionColumnText(level, 5); }
// The classification group: MASKP (6) + MACZCC (6) + MAOS (2).
inline std::string SkpGroupKey(const TAssetCard& k) {
  return FixedText(k.MASKP.view(), 6) + FixedText(k.MACZCC.view(), 6) + FixedText(k.MAOS.view(), 2);
}
// The asset type, inventory number, classification, location, state account
// (where the report has it) and the dimensions in use in their ranges.
inline bool CardInReportRanges(const TAssetReportConditions& c, const TAssetCard& k) {
  return InAssetRange(std::to_string(k.MATYPMAJET), c[arType]) && InAssetRange(k.MAINVCIS.view(), c[arInventory]) &&
         InAssetRange(k.MASKP.view(), c[arSkp]) && InAssetRange(k.MAUMISTENI.view(), c[arLocation]) &&
         (!AssetReportUsesRange(c.Kind, arStateAccount) || InAssetRange(k.MAUCETST.view(), c[arStateAccount])) &&
         AssetDimensionRangesMatch(c, k.MASTREDISK.view(), k.MAVYKON.view(), k.MASTROJ.view());
}
inline uint32_t LiveRecords(recfile::TRecordFile* file) {
  return uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
}
// The amounts of a group line in their widths with the fill, each followed
// by a blank.
inline std::string GroupFills(const double* s, const int* widths, int count, char fill) {
  std::string t;
  for (int i = 0; i < count; ++i) t += FormatAmountComma(s[i], widths[i], fill) + " ";
  return t;
}

}  // namespace orb::assets
