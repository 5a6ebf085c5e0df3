// What the stored records of the code-list family share: the text helpers
// of their fixed-width fields and the conversion of an old record image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::codelists {

// The text cut to n characters.
std::string Cut(std::string_view s, size_t n);
// The text cut to n characters and right-padded with blanks to n.
std::string Pad(std::string_view s, size_t n);
// The text centred in n characters (cut when longer).
std::string Centre(std::string_view s, size_t n);

// The record's first four bytes are not zero: a deleted slot.
bool IsDeletedSlot(const uint8_t* record);
// The family's record conversion before the list normalises the result:
// false for a deleted slot; otherwise the old record (at most recordLength
// of its bytes) over a zero-filled one, and length becomes recordLength.
bool CopyListRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length, uint16_t recordLength);

// A new control record of a table that is read and written but not browsed
// as such: its title, name, keys, length and conversion, the first key
// current, and no colours, marks, list print or exchange slots.
void SetUpPlainTable(recfile::PRecordFile& file, std::string_view title, std::string_view name, uint16_t keyCount,
                     uint16_t length, recfile::TKeyBuilderProc keys, recfile::TDescribeKeysProc describe,
                     recfile::TConvertRecordProc convert);

}  // namespace orb::codelists
