// The column shapes the two fixed-asset catalogues (movements and state)
// share: digit texts with blanks before the value, dates, amounts of the
// picture "###########.##", numbers of one, two or four bytes that start no
// group, and flags; the reset of the number and flag bounds, and the job of
// a launcher over one file without lines.
#pragma once
#include <cstdint>
#include <string_view>

#include "catalogues/core/column_kinds.h"
#include "recfile/record_file.h"

namespace orb::catalogues {

inline constexpr std::string_view kAssetAmountPicture = "###########.##";

inline TFieldRef AssetField(uint16_t offset, uint8_t width = 0) { return TFieldRef{rkHeader, offset, width}; }

// A digit text of width characters at offset; prefix: the blanks before
// its value (and before its key in its own group's sum line).
TColumnSpec AssetCode(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                      uint8_t width, std::string_view prefix = {});
TColumnSpec AssetDate(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset);
// A stored amount, summed in the group record's sum (1-based).
TColumnSpec AssetAmount(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                        uint8_t sum);
// A byte (size 1), a signed 16-bit (2) or 32-bit (4) number right-aligned
// in width.
TColumnSpec AssetNumber(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                        uint8_t size, uint8_t width, std::string_view picture);
// A flag 0/1 shown as "N"/"A" after the prefix.
TColumnSpec AssetFlag(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                      std::string_view prefix = {});

// The framework's reset, then the numbers from 0 to their maxima (255,
// 32767, 999999999) and the flags at 0.
void ResetAssetBounds();

// The job of a launcher over the file into the record buffer: the command,
// the output in the list folder under the asset data-set name of the code,
// the group records of sums, the catalogue's reset and normalisation.
void FillAssetJob(uint16_t command, uint8_t dataSetCode, recfile::TRecordFile* file, uint8_t* record, int sums,
                  void (*reset)(), void (*normalise)());

}  // namespace orb::catalogues
