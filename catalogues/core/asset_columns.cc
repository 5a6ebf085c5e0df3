/*
 * Builds the column descriptions from which the fixed-asset catalogues are made: a builder takes
 * what MakeColumn gives for its kind and then sets the few members its shape needs. A catalogue
 * has to be begun with these columns before ResetAssetBounds runs, since that walks the columns of
 * the current catalogue. FillAssetJob writes into the generator's job and hands it the record
 * buffer and the two callbacks that reset and normalise the bounds.
 */
#include "catalogues/core/asset_columns.h"

#include <string>

#include "assets/core/asset_files.h"
#include "print/core/report_gen.h"
#include "records/shell/folders.h"

namespace orb::catalogues {

TColumnSpec AssetCode(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                      uint8_t width, std::string_view prefix) {
  TColumnSpec c = MakeColumn(kcDigits, field, heading, description, AssetField(offset, width));
  c.prefix = std::string(prefix);
  if (!prefix.empty()) c.sumStyle = ssPrefixKey;
  return c;
}

TColumnSpec AssetDate(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset) {
  return MakeColumn(kcDate, field, heading, description, AssetField(offset));
}

TColumnSpec AssetAmount(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                        uint8_t sum) {
  TColumnSpec c = MakeColumn(kcAmount, field, heading, description, AssetField(offset));
  c.picture = std::string(kAssetAmountPicture);
  c.sum = sum;
  return c;
}

TColumnSpec AssetNumber(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                        uint8_t size, uint8_t width, std::string_view picture) {
  TColumnSpec c = MakeColumn(kcByte, field, heading, description, AssetField(offset));
  c.numberSize = size;
  c.numberWidth = width;
  c.picture = std::string(picture);
  c.groupKey = false;
  return c;
}

TColumnSpec AssetFlag(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                      std::string_view prefix) {
  TColumnSpec c = MakeColumn(kcChoice, field, heading, description, AssetField(offset));
  c.prefix = std::string(prefix);
  return c;
}

void ResetAssetBounds() {
  ResetBounds();
  TCatalogue& cat = *CurrentCatalogue();
  for (TColumnSpec& c : cat.columns) {
    // Bounds are found by the column's field number, not by its place in the list.
    TColumnBounds& b = cat.bounds[c.field];
    // kcByte covers numbers of one, two and four bytes alike, so the kind does not tell which
    // range will be read and all three are set.
    if (c.kind == kcByte) {
      b.byteFrom = 0;
      b.byteTo = 255;
      b.wordFrom = 0;
      b.wordTo = 32767;
      b.longFrom = 0;
      b.longTo = 999999999;
    }
    // A flag passes 0 until the user chooses the other value.
    if (c.kind == kcChoice) b.choice = false;
  }
}

void FillAssetJob(uint16_t command, uint8_t dataSetCode, recfile::TRecordFile* file, uint8_t* record, int sums,
                  void (*reset)(), void (*normalise)()) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = command;
  job.OutputFileName = shell::GetListFolder() + assets::AssetFileName(dataSetCode) + shell::GetPeriodListExt();
  job.MainFile = file;
  job.MainRecord = record;
  job.LineFile = nullptr;
  job.LineRecord = nullptr;
  // The size grows with the number of sums and must fit in 16 bits, or the cast cuts it.
  job.AccumulatorSize = uint16_t(GroupRecordSize(sums));
  job.SetExtremeLimitsProc = reset;
  job.PrepareRecordProc = normalise;
}

}  // namespace orb::catalogues
